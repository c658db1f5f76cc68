#!/usr/bin/env python3
"""Generates the reader's pinyin table: every double-byte GBK hanzi with its readings.

For every double-byte GBK code (lead 0x81..0xFE, trail 0x40..0xFE without 0x7F) that decodes to
one character with a Mandarin reading in the Unihan database, the table holds the character's
readings with tone marks (zhōng, lǜ), most common first:
  1. kMandarin (the customary reading; a second value is the reading customary in Taiwan);
  2. kHanyuPinlu, by its frequency count, highest first;
  3. kXHC1983, kTGHZ2013 and kHanyuPinyin, in the order those dictionaries give them.
A reading that occurs more than once is kept at its first place. Traditional forms have their own
Unihan entries, so they get their own readings (國 guó, 書 shū). The few hanzi-like characters of
GBK that Unihan has no readings for are supplemented below (SUPPLEMENT); a compatibility ideograph
takes the readings of the unified ideograph it decomposes to.

GBK is glibc iconv's "GBK" (the table the reader's own GBK/UTF-8 conversion is generated from).

Unihan: Unihan_Readings.txt of the Unicode Character Database, Copyright © 1991-2022 Unicode, Inc.,
distributed under the Unicode License (https://www.unicode.org/license.txt). Read from the Debian
package "unicode-data" (/usr/share/unicode/Unihan_Readings.txt.bz2).

Regenerate (from the repository root):
    apt-get install unicode-data
    python3 tools/gen_pinyin_table.py --out resources/tables
"""

import argparse
import bz2
import os
import re
import subprocess
import sys
import unicodedata

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_conversion_table import Iconv, gbk_codes  # noqa: E402

FIELDS = ("kMandarin", "kHanyuPinlu", "kXHC1983", "kTGHZ2013", "kHanyuPinyin")

# Hanzi-like characters of GBK without Unihan readings.
SUPPLEMENT = {
    "〇": ["líng"],  # the circle zero of Chinese numerals (二〇一二)
}

GB2312_HANZI_LEADS = range(0xB0, 0xF8)  # levels 1 and 2; trails 0xA1..0xFE


def readings_of(fields):
    """The readings of one character from its Unihan fields, most common first."""
    ordered = []
    ordered += fields.get("kMandarin", "").split()
    pinlu = []
    for item in fields.get("kHanyuPinlu", "").split():
        match = re.fullmatch(r"(.+)\((\d+)\)", item)
        if match:
            pinlu.append((-int(match.group(2)), len(pinlu), match.group(1)))
    ordered += [reading for _, _, reading in sorted(pinlu)]
    for name in ("kXHC1983", "kTGHZ2013", "kHanyuPinyin"):
        for item in fields.get(name, "").split():
            _, _, values = item.rpartition(":")
            ordered += values.split(",")
    result = []
    for reading in ordered:
        reading = unicodedata.normalize("NFC", reading)
        if reading and reading not in result:
            result.append(reading)
    return result


def read_unihan(path):
    """{character: {field: value}} for the fields the table uses."""
    opener = bz2.open if path.endswith(".bz2") else open
    table = {}
    with opener(path, "rt", encoding="utf-8") as f:
        for line in f:
            if not line.startswith("U+"):
                continue
            code, field, value = line.rstrip("\n").split("\t", 2)
            if field in FIELDS:
                table.setdefault(chr(int(code[2:], 16)), {})[field] = value
    return table


def c_string(text):
    """A C string literal of UTF-8 text (the readings are letters with tone marks)."""
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--unihan", default="/usr/share/unicode/Unihan_Readings.txt.bz2",
                        help="Unihan_Readings.txt (or .txt.bz2)")
    parser.add_argument("--out", default="resources/tables", help="folder of the generated table")
    args = parser.parse_args()

    unihan = read_unihan(args.unihan)
    decoder = Iconv("UTF-8", "GBK")
    rows = []
    hanzi = missing = gb2312 = gb2312_missing = 0
    for lead, trail in gbk_codes():
        decoded = decoder.convert(bytes([lead, trail]))
        if decoded is None:
            continue
        char = decoded.decode("utf-8")
        if len(char) != 1:
            continue
        # A compatibility ideograph reads as the unified one it stands for (郎 U+F92C as 郎).
        unified = unicodedata.normalize("NFC", char)
        readings = SUPPLEMENT.get(char) or readings_of(unihan.get(char) or unihan.get(unified, {}))
        is_hanzi = unicodedata.name(char, "").startswith("CJK ") and "IDEOGRAPH" in \
            unicodedata.name(char, "")
        in_gb2312 = lead in GB2312_HANZI_LEADS and trail >= 0xA1
        if is_hanzi:
            hanzi += 1
            missing += not readings
            if in_gb2312:
                gb2312 += 1
                gb2312_missing += not readings
        if readings:
            rows.append((lead << 8 | trail, " ".join(readings), char))

    source_note = args.unihan
    version = subprocess.run(["dpkg-query", "-W", "-f", "${Version}", "unicode-data"],
                             capture_output=True, text=True)
    if version.returncode == 0 and version.stdout:
        source_note = "Debian package unicode-data " + version.stdout
    path = os.path.join(args.out, "pinyin_table.inc")
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("// Generated by tools/gen_pinyin_table.py; do not edit.\n")
        f.write("// GBK code -> readings with tone marks (UTF-8, separated by one space), most\n")
        f.write("// common first; sorted by GBK code.\n")
        f.write(f"// Source: Unihan_Readings.txt ({source_note}): kMandarin, kHanyuPinlu,\n")
        f.write("// kXHC1983, kTGHZ2013, kHanyuPinyin. Copyright (c) 1991-2022 Unicode, Inc.,\n")
        f.write("// Unicode License (https://www.unicode.org/license.txt). Modified: readings\n")
        f.write("// merged and ordered per character, keyed by GBK code.\n")
        f.write("// Regenerate: python3 tools/gen_pinyin_table.py --out resources/tables\n")
        for code, readings, char in rows:
            f.write(f"{{0x{code:04X}, {c_string(readings)}}},  // {char}\n")
    print(f"pinyin_table.inc: {len(rows)} characters; GBK hanzi {hanzi}, {missing} without "
          f"reading; GB2312 hanzi {gb2312}, {gb2312_missing} without reading", file=sys.stderr)


if __name__ == "__main__":
    main()
