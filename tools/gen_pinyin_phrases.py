#!/usr/bin/env python3
"""Generates the reader's phrase table: words whose characters read otherwise than alone.

A character's first reading in the reader comes from the longest word around it that this table
holds (银行 gives 行 háng, 长江 gives 长 cháng); a character in no word keeps the first reading of
the character table (tools/gen_pinyin_table.py). The table holds, from the phrase dictionary of
the npm package PACKAGE@VERSION (json/complete.json, word -> readings and frequency):
  1. every word of 2 to 8 characters, all in GBK, with one reading per character, in which some
     character reads otherwise than its first reading ("differing" words, at any frequency);
  2. the other words (every character reads its first reading) that some differing word can
     overlap, when they are common (frequency >= MIN_RATE): in a text holding one, the longer
     word keeps the shorter differing word from changing its characters.
Changes made to the package's data:
  - the tone sandhi the package writes for 一 and 不 (一下 yí xià, 不要 bú yào) is undone: the
    table gives the dictionary tones yī and bù, as the character table does;
  - EXTRA below adds words the package lacks and chooses the reading most novels mean where a word
    has two (each with its reason).
A character of a word whose reading is its first reading is written "=" (so 天地 "= ="), any other
reading with tone marks as the character table writes them.

The package's licence is ISC (its package.json); the package ships no licence file, so the text
of the ISC licence is written into the table's header with the package's name and version.

Regenerate (from the repository root):
    npm pack @pinyin-pro/data@1.3.1          # writes pinyin-pro-data-1.3.1.tgz
    apt-get install unicode-data
    python3 tools/gen_pinyin_phrases.py --package pinyin-pro-data-1.3.1.tgz --out resources/tables
"""

import argparse
import json
import os
import sys
import tarfile
import unicodedata
from collections import defaultdict

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_pinyin_table import SUPPLEMENT, read_unihan, readings_of  # noqa: E402

PACKAGE = "@pinyin-pro/data"
VERSION = "1.3.1"
DICTIONARY = "package/json/complete.json"
MIN_RATE = 2e-11  # frequency of the rarest overlapping word kept (1e-8 is a very common word)
MAX_CHARS = 8
CHUNK_BYTES = 60000  # each C string literal stays below 64 KiB

# Words the package lacks, and words of two readings where novels mostly mean the other one.
EXTRA = {
    "还钱": "huán qián",  # to pay back money (the package has 还债 and 还账, not this)
    "还书": "huán shū",  # to return a book
    "朝阳": "zhāo yáng",  # the morning sun; the package gives cháo yáng (facing the sun)
}

# Undone tone sandhi: the reading the package writes -> the dictionary reading.
SANDHI = {"一": {"yí": "yī", "yì": "yī"}, "不": {"bú": "bù"}}

ISC_LICENSE = """ISC License

Copyright (c) the authors of the pinyin-pro-data project

Permission to use, copy, modify, and/or distribute this software for any
purpose with or without fee is hereby granted, provided that the above
copyright notice and this permission notice appear in all copies.

THE SOFTWARE IS PROVIDED "AS IS" AND THE AUTHOR DISCLAIMS ALL WARRANTIES
WITH REGARD TO THIS SOFTWARE INCLUDING ALL IMPLIED WARRANTIES OF
MERCHANTABILITY AND FITNESS. IN NO EVENT SHALL THE AUTHOR BE LIABLE FOR
ANY SPECIAL, DIRECT, INDIRECT, OR CONSEQUENTIAL DAMAGES OR ANY DAMAGES
WHATSOEVER RESULTING FROM LOSS OF USE, DATA OR PROFITS, WHETHER IN AN
ACTION OF CONTRACT, NEGLIGENCE OR OTHER TORTIOUS ACTION, ARISING OUT OF
OR IN CONNECTION WITH THE USE OR PERFORMANCE OF THIS SOFTWARE."""


def read_package(path):
    """(package.json, the dictionary) of the npm package, a .tgz or an unpacked folder."""
    if os.path.isdir(path):
        with open(os.path.join(path, "package.json"), encoding="utf-8") as f:
            meta = json.load(f)
        with open(os.path.join(path, DICTIONARY.removeprefix("package/")), encoding="utf-8") as f:
            return meta, json.load(f)
    with tarfile.open(path) as tar:
        meta = json.load(tar.extractfile("package/package.json"))
        return meta, json.load(tar.extractfile(DICTIONARY))


def gbk_text(word):
    try:
        word.encode("gbk")
        return True
    except UnicodeEncodeError:
        return False


def first_readings():
    """{character: its first reading} of the character table."""
    unihan = read_unihan("/usr/share/unicode/Unihan_Readings.txt.bz2")
    first = {}
    for char, fields in unihan.items():
        readings = readings_of(fields)
        if readings:
            first[char] = readings[0]
    first.update({char: readings[0] for char, readings in SUPPLEMENT.items()})
    return first


def candidate_words(dictionary):
    """{word: [reading per character]} of the usable words, with their frequencies."""
    words, rates = {}, {}
    for word, value in dictionary.items():
        if not 2 <= len(word) <= MAX_CHARS or not gbk_text(word):
            continue
        readings = [unicodedata.normalize("NFC", r) for r in value[0].split()]
        if len(readings) != len(word):
            continue
        words[word] = [SANDHI.get(c, {}).get(r, r) for c, r in zip(word, readings)]
        rates[word] = value[1] if len(value) > 1 else 0
    for word, reading in EXTRA.items():
        words[word] = reading.split()
        rates[word] = 1.0
    return words, rates


def overlaps(word, other, j):
    """True when `other`, with its character j on some character of `word`, can stand in a text
    together with `word`: every character they share agrees."""
    for k, char in enumerate(word):
        if char != other[j]:
            continue
        offset = k - j
        if all(not 0 <= offset + t < len(word) or word[offset + t] == other[t]
               for t in range(len(other))):
            return True
    return False


def select(words, rates, first):
    differing = {}
    index = defaultdict(list)  # character -> (differing word, position of a differing reading)
    for word, readings in words.items():
        changed = [j for j, (c, r) in enumerate(zip(word, readings)) if first.get(c) != r]
        if changed:
            differing[word] = readings
            for j in changed:
                index[word[j]].append((word, j))
    kept = dict(differing)
    for word, readings in words.items():
        if word in differing or rates[word] < MIN_RATE:
            continue
        if any(len(other) <= len(word) and overlaps(word, other, j)
               for c in set(word) for other, j in index.get(c, ())):
            kept[word] = readings
    return kept


def c_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--package", required=True,
                        help=f"{PACKAGE}@{VERSION} as npm pack writes it (.tgz) or unpacked")
    parser.add_argument("--out", default="resources/tables", help="folder of the generated table")
    args = parser.parse_args()

    meta, dictionary = read_package(args.package)
    if meta.get("name") != PACKAGE or meta.get("version") != VERSION:
        sys.exit(f"expected {PACKAGE}@{VERSION}, got {meta.get('name')}@{meta.get('version')}")
    if meta.get("license") != "ISC":
        sys.exit(f"the licence changed to {meta.get('license')}: check it before using the data")
    first = first_readings()
    words, rates = candidate_words(dictionary)
    kept = select(words, rates, first)
    differing = sum(1 for w in kept if any(first.get(c) != r for c, r in zip(w, kept[w])))

    # Sorted by GBK bytes: the reader searches the table in that order.
    lines = []
    for word in sorted(kept, key=lambda w: w.encode("gbk")):
        marks = ["=" if first.get(c) == r else r for c, r in zip(word, kept[word])]
        lines.append(word + "\t" + " ".join(marks) + "\n")
    chunks, current = [], []
    size = 0
    for line in lines:
        length = len(line.encode("utf-8"))
        if current and size + length > CHUNK_BYTES:
            chunks.append(current)
            current, size = [], 0
        current.append(line)
        size += length
    if current:
        chunks.append(current)

    path = os.path.join(args.out, "pinyin_phrases.inc")
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("// Generated by tools/gen_pinyin_phrases.py; do not edit.\n")
        f.write("// Words and the reading of each of their characters (\"=\": the character's\n")
        f.write("// first reading), one word a line (WORD TAB READINGS LF), sorted by GBK bytes,\n")
        f.write("// in string literals of at most 60000 bytes.\n")
        f.write(f"// Source: the npm package {PACKAGE} {VERSION} ({DICTIONARY}), under the ISC\n")
        f.write("// licence below. Modified: words selected, tone sandhi of 一 and 不 undone,\n")
        f.write("// a few words added or changed (EXTRA in the generator).\n")
        f.write("// Regenerate: see tools/gen_pinyin_phrases.py.\n//\n")
        for line in ISC_LICENSE.split("\n"):
            f.write(("// " + line).rstrip() + "\n")
        for chunk in chunks:
            f.write("\n")
            for i, line in enumerate(chunk):
                end = ",\n" if i == len(chunk) - 1 else "\n"
                f.write(c_string(line).replace("\t", "\\t").replace("\n", "\\n") + end)
    print(f"pinyin_phrases.inc: {len(lines)} words, {differing} of them differing, in "
          f"{len(chunks)} literals", file=sys.stderr)


if __name__ == "__main__":
    main()
