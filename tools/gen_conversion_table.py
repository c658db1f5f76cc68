#!/usr/bin/env python3
"""Generates the GBK -> GBK simplified/traditional character tables of the reader.

The tables come from OpenCC's character dictionaries (STCharacters: simplified -> traditional,
TSCharacters: traditional -> simplified). For every double-byte GBK code (lead 0x81..0xFE, trail
0x40..0xFE without 0x7F) that decodes to one character with an entry in the dictionary, the first
candidate of the entry is taken; when GBK can encode that candidate as a double-byte code, the pair
goes into the table. A character without entry, or whose candidate GBK cannot encode, stays as it
is, so a conversion never changes the byte length of a text.

GBK is glibc iconv's "GBK" (the table the reader's own GBK/UTF-8 conversion is generated from),
called through ctypes.

OpenCC: https://github.com/BYVoid/OpenCC, Copyright 2010-2022 BYVoid, Apache License 2.0. The
dictionaries are read from the Debian package "opencc" (binary .ocd2 files in /usr/share/opencc,
dumped to text with its tool opencc_dict) or from the text dictionaries of an OpenCC source tree.

Regenerate (from the repository root):
    apt-get install opencc
    python3 tools/gen_conversion_table.py --out resources/tables
"""

import argparse
import ctypes
import ctypes.util
import os
import subprocess
import sys
import tempfile

OUTPUTS = {
    "conversion_to_simplified.inc": ("TSCharacters", "traditional -> simplified"),
    "conversion_to_traditional.inc": ("STCharacters", "simplified -> traditional"),
}


class Iconv:
    """One direction of glibc iconv."""

    def __init__(self, to_code, from_code):
        self._libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
        self._libc.iconv_open.restype = ctypes.c_void_p
        self._libc.iconv_open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
        self._libc.iconv.restype = ctypes.c_size_t
        self._libc.iconv.argtypes = [
            ctypes.c_void_p,
            ctypes.POINTER(ctypes.c_char_p),
            ctypes.POINTER(ctypes.c_size_t),
            ctypes.POINTER(ctypes.c_char_p),
            ctypes.POINTER(ctypes.c_size_t),
        ]
        self._cd = self._libc.iconv_open(to_code.encode(), from_code.encode())
        if self._cd in (None, ctypes.c_void_p(-1).value):
            raise RuntimeError(f"iconv_open({to_code}, {from_code}) failed")

    def convert(self, data):
        """The converted bytes, or None when iconv rejects any part of `data`."""
        self._libc.iconv(self._cd, None, None, None, None)  # reset the shift state
        src_buf = ctypes.create_string_buffer(data, len(data))
        out_buf = ctypes.create_string_buffer(64)
        src = ctypes.c_char_p(ctypes.addressof(src_buf))
        dst = ctypes.c_char_p(ctypes.addressof(out_buf))
        src_left = ctypes.c_size_t(len(data))
        dst_left = ctypes.c_size_t(64)
        rc = self._libc.iconv(self._cd, ctypes.byref(src), ctypes.byref(src_left),
                              ctypes.byref(dst), ctypes.byref(dst_left))
        if rc == ctypes.c_size_t(-1).value or src_left.value != 0:
            return None
        return out_buf.raw[: 64 - dst_left.value]


def read_dictionary(folder, name):
    """{source character: first candidate} of an OpenCC character dictionary."""
    text_path = os.path.join(folder, name + ".txt")
    if os.path.exists(text_path):
        with open(text_path, encoding="utf-8") as f:
            lines = f.read().splitlines()
    else:
        ocd2 = os.path.join(folder, name + ".ocd2")
        with tempfile.TemporaryDirectory() as tmp:
            out = os.path.join(tmp, name + ".txt")
            subprocess.run(["opencc_dict", "-i", ocd2, "-o", out, "-f", "ocd2", "-t", "text"],
                           check=True)
            with open(out, encoding="utf-8") as f:
                lines = f.read().splitlines()
    table = {}
    for line in lines:
        if not line.strip() or line.startswith("#"):
            continue
        source, _, candidates = line.partition("\t")
        first = candidates.split(" ")[0] if candidates else ""
        if len(source) == 1 and len(first) == 1:
            table[source] = first
    return table


def gbk_codes():
    for lead in range(0x81, 0xFF):
        for trail in range(0x40, 0xFF):
            if trail != 0x7F:
                yield lead, trail


def build_pairs(dictionary, decoder, encoder):
    pairs = []
    for lead, trail in gbk_codes():
        decoded = decoder.convert(bytes([lead, trail]))
        if decoded is None:
            continue
        char = decoded.decode("utf-8")
        if len(char) != 1 or char not in dictionary:
            continue
        target = dictionary[char]
        if target == char:
            continue
        encoded = encoder.convert(target.encode("utf-8"))
        if encoded is None or len(encoded) != 2:
            continue  # GBK cannot encode the candidate: the character stays
        to_code = encoded[0] << 8 | encoded[1]
        from_code = lead << 8 | trail
        if to_code != from_code:
            pairs.append((from_code, to_code, char, target))
    return pairs


def write_table(path, dictionary_name, direction, pairs, source_note):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("// Generated by tools/gen_conversion_table.py; do not edit.\n")
        f.write(f"// GBK -> GBK, {direction}: {{from code, to code}}, sorted by from code.\n")
        f.write(f"// Source: OpenCC {dictionary_name} ({source_note}), first candidate of each\n")
        f.write("// entry; Copyright 2010-2022 BYVoid, Apache License 2.0.\n")
        f.write("// Regenerate: python3 tools/gen_conversion_table.py --out resources/tables\n")
        for from_code, to_code, char, target in pairs:
            f.write(f"{{0x{from_code:04X}, 0x{to_code:04X}}},  // {char} -> {target}\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--dict-dir", default="/usr/share/opencc",
                        help="folder with STCharacters/TSCharacters (.txt or .ocd2)")
    parser.add_argument("--out", default="resources/tables", help="folder of the generated tables")
    args = parser.parse_args()

    decoder = Iconv("UTF-8", "GBK")
    encoder = Iconv("GBK", "UTF-8")
    source_note = "OpenCC dictionaries of " + args.dict_dir
    version = subprocess.run(["dpkg-query", "-W", "-f", "${Version}", "opencc"],
                             capture_output=True, text=True)
    if version.returncode == 0 and version.stdout:
        source_note = "Debian package opencc " + version.stdout
    for file_name, (dictionary_name, direction) in OUTPUTS.items():
        dictionary = read_dictionary(args.dict_dir, dictionary_name)
        pairs = build_pairs(dictionary, decoder, encoder)
        write_table(os.path.join(args.out, file_name), dictionary_name, direction, pairs,
                    source_note)
        print(f"{file_name}: {len(pairs)} pairs", file=sys.stderr)


if __name__ == "__main__":
    main()
