#!/usr/bin/env python3
"""Generates the GBK, GB18030 and Big5 tables of src/core/text/encoding.cpp from glibc iconv.

Usage: python3 tools/gen_gbk_tables.py resources/tables

Writes gbk_tables.inc (two-byte GBK codes, GB18030 four-byte ranges of the BMP) and
big5_table.inc. The tables come from the C library's own iconv converters (called through ctypes),
so they match `iconv -f GBK`, `iconv -f GB18030`, `iconv -f CP950` and `iconv -f BIG5-HKSCS` of
the machine that runs this.

The reader's GBK maps byte sequences to Unicode scalar values one to one, but for the euro sign:
  - one byte 0x00..0x7F: ASCII; 0x80: U+20AC, as glibc "GBK" reads it;
  - two bytes: glibc "GBK" first, then glibc "GB18030" for the codes GBK lacks (user-defined areas
    to the Private Use Area, vertical forms, ...), with
      A2E3, which GB18030 reads as U+20AC: it reads as the euro sign too, which is written 0x80;
      FE51 FE52 FE53 FE6C FE76 FE91, which glibc reads as supplementary characters that also have
      their own four-byte codes: these keep the code points of the GB18030 mapping table
      (U+E816 U+E817 U+E818 U+E831 U+E83B U+E855);
  - four bytes 81 30 81 30 .. 84 31 A4 39: the BMP characters without a shorter code, from glibc
    "GB18030"; the 18 codes glibc leaves empty there hold the Private Use characters whose two-byte
    codes GB18030-2005 gave to real characters (as GB18030-2022 does);
  - four bytes from 90 30 81 30: U+10000 onwards, linear (no table needed).
"""
import ctypes
import ctypes.util
import os
import platform
import sys

libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
libc.iconv_open.restype = ctypes.c_void_p
libc.iconv_open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
libc.iconv.restype = ctypes.c_size_t
libc.iconv.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_char_p),
                       ctypes.POINTER(ctypes.c_size_t), ctypes.POINTER(ctypes.c_char_p),
                       ctypes.POINTER(ctypes.c_size_t)]
FAIL = ctypes.c_size_t(-1).value


def opener(to, frm):
    cd = libc.iconv_open(to, frm)
    if cd == FAIL or cd is None:
        sys.exit(f"iconv_open {frm} -> {to} failed")
    return cd


def run(cd, data):
    libc.iconv(cd, None, None, None, None)
    inb = ctypes.create_string_buffer(data, len(data))
    outb = ctypes.create_string_buffer(32)
    ip = ctypes.c_char_p(ctypes.addressof(inb))
    il = ctypes.c_size_t(len(data))
    op = ctypes.c_char_p(ctypes.addressof(outb))
    ol = ctypes.c_size_t(32)
    r = libc.iconv(cd, ctypes.byref(ip), ctypes.byref(il), ctypes.byref(op), ctypes.byref(ol))
    if r == FAIL or il.value != 0:
        return None
    return outb.raw[:32 - ol.value]


def decoder(name):
    cd = opener(b"UTF-32LE", name)

    def dec(data):
        out = run(cd, data)
        if out is None or len(out) != 4:
            return None
        return int.from_bytes(out, "little")
    return dec


def encoder(name):
    cd = opener(name, b"UTF-32LE")
    return lambda cp: run(cd, cp.to_bytes(4, "little"))


TRAILS = [t for t in range(0x40, 0xFF) if t != 0x7F]
BMP_FOUR = 39420  # four-byte codes 81308130..8431A439


def four_bytes(linear):
    b4 = 0x30 + linear % 10
    linear //= 10
    b3 = 0x81 + linear % 126
    linear //= 126
    return bytes([0x81 + linear // 10, 0x30 + linear % 10, b3, b4])


def build_gbk():
    gbk, g18 = decoder(b"GBK"), decoder(b"GB18030")
    enc18 = encoder(b"GB18030")
    assert gbk(b"\x80") == 0x20AC and gbk(b"\xff") is None
    two = {}
    for lead in range(0x81, 0xFF):
        for trail in TRAILS:
            code = bytes([lead, trail])
            cp = gbk(code)
            if cp is None:
                cp = g18(code)
            if cp is not None:
                two[(lead << 8) | trail] = cp
    assert two[0xA2E3] == 0x20AC
    # glibc reads these six as supplementary characters whose linear four-byte codes it also reads;
    # the GB18030 mapping table gives them these Private Use code points.
    pua = {0xFE51: 0xE816, 0xFE52: 0xE817, 0xFE53: 0xE818, 0xFE6C: 0xE831, 0xFE76: 0xE83B,
           0xFE91: 0xE855}
    for code, cp in pua.items():
        assert two[code] > 0xFFFF
        two[code] = cp
    assert len(set(two.values())) == len(two), "two-byte codes must be one-to-one"
    assert all(cp != 0x20AC for code, cp in two.items() if code != 0xA2E3)
    assert all(cp <= 0xFFFF for cp in two.values())

    four = {}
    holes = []
    for linear in range(BMP_FOUR):
        cp = g18(four_bytes(linear))
        if cp is None:
            holes.append(linear)
        else:
            assert enc18(cp) == four_bytes(linear)
            four[linear] = cp
    # The Private Use characters that GB18030-2005 moved off their two-byte codes: glibc cannot
    # encode them. Each takes the old four-byte code of the character that took its two-byte code.
    taken = set(two.values()) | set(four.values()) | {0x20AC}
    orphans = sorted(cp for cp in range(0x80, 0x10000)
                     if not 0xD800 <= cp <= 0xDFFF and cp not in taken)
    assert len(orphans) == len(holes) == 18, (len(orphans), len(holes))
    # Code order of the moved two-byte codes matches the order of their old Private Use values, and
    # the holes are in the code-point order of the characters that now hold those two-byte codes.
    moved_codes = sorted(code for code, cp in two.items() if cp in _HOLE_OWNERS)
    by_cp = sorted(moved_codes, key=lambda code: two[code])
    for code_rank, code in enumerate(moved_codes):
        four[holes[by_cp.index(code)]] = orphans[code_rank]
    assert len(four) == BMP_FOUR
    short = set(two.values()) | {0x20AC}
    assert len(set(four.values())) == BMP_FOUR and not set(four.values()) & short
    assert len(short) + BMP_FOUR == 0x10000 - 0x80 - 0x800, "every BMP character has one code"
    ranges = []
    for linear in range(BMP_FOUR):
        cp = four[linear]
        if ranges and ranges[-1][1] + (linear - ranges[-1][0]) == cp:
            continue
        ranges.append((linear, cp))
    # The supplementary planes run linearly from 90 30 81 30 = U+10000; glibc agrees (sampled).
    for cp in list(range(0x10000, 0x110000, 997)) + [0x10FFFF]:
        linear = (0x90 - 0x81) * 12600 + cp - 0x10000
        assert g18(four_bytes(linear)) == cp
    return two, ranges, four


# Characters that glibc "GB18030" reads from two-byte codes which GB18030-2000 gave to Private Use
# code points: the vertical forms U+FE10..U+FE19 and the ideographs U+9FB4..U+9FBB.
_HOLE_OWNERS = set(range(0xFE10, 0xFE1A)) | set(range(0x9FB4, 0x9FBC))


def sequence_decoder(name):
    cd = opener(b"UTF-32LE", name)

    def dec(data):
        out = run(cd, data)
        if not out:
            return None
        return [int.from_bytes(out[i:i + 4], "little") for i in range(0, len(out), 4)]
    return dec


def is_private_use(cp):
    return 0xE000 <= cp <= 0xF8FF


BIG5_TRAILS = list(range(0x40, 0x7F)) + list(range(0xA1, 0xFF))
BIG5_SEQUENCE_BASE = 0x110000  # a table value from here on names a sequence of two code points


def build_big5():
    """Big5 as Windows writes it (CP950), with the Big5-HKSCS codes that CP950 lacks or reads as
    Private Use characters (the HKSCS characters of C6A1..C8FE, and of the lead bytes 87..A0 and
    FA..FE). Returns {code: [code points]} and the single bytes glibc reads."""
    cp950, hkscs = sequence_decoder(b"CP950"), sequence_decoder(b"BIG5-HKSCS")
    table = {}
    for lead in range(0x81, 0xFF):
        for trail in BIG5_TRAILS:
            code = bytes([lead, trail])
            windows, hk = cp950(code), hkscs(code)
            if windows and len(windows) == 1 and not is_private_use(windows[0]):
                table[(lead << 8) | trail] = windows
            elif hk:
                table[(lead << 8) | trail] = hk
            elif windows and len(windows) == 1:
                table[(lead << 8) | trail] = windows
    for code, cps in table.items():
        assert 1 <= len(cps) <= 2 and all(0 < cp < 0x110000 for cp in cps), hex(code)
    singles = [b for b in range(0x80, 0x100) if cp950(bytes([b])) == [b]]
    return table, singles


def c_array(values, per_line=12, digits=4):
    lines = []
    for i in range(0, len(values), per_line):
        lines.append("    " + ", ".join(f"0x{v:0{digits}X}" for v in values[i:i + per_line]) + ",")
    return "\n".join(lines)


def header(what):
    return (f"// Generated by tools/gen_gbk_tables.py from {what} of "
            f"{' '.join(platform.libc_ver())}; do not edit.\n"
            "// Regenerate: python3 tools/gen_gbk_tables.py resources/tables\n")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out_dir = sys.argv[1]
    two, ranges, four = build_gbk()
    flat = [0] * (126 * 192)
    for code, cp in two.items():
        flat[((code >> 8) - 0x81) * 192 + (code & 0xFF) - 0x40] = cp
    with open(os.path.join(out_dir, "gbk_tables.inc"), "w", encoding="ascii", newline="\n") as f:
        f.write(header('iconv "GBK" and "GB18030"'))
        f.write("// Two-byte codes: kGbkTwoByte[(lead - 0x81) * 192 + (trail - 0x40)] is the code point, 0\n"
                f"// where the pair is not decodable ({len(two)} codes).\n")
        f.write("inline constexpr std::uint16_t kGbkTwoByte[126 * 192] = {\n")
        f.write(c_array(flat) + "\n};\n\n")
        f.write("// Four-byte codes 81 30 81 30 .. 84 31 A4 39 (linear number 0..39419): from each `linear` on,\n"
                "// code points run on from `cp` up to the next entry.\n")
        f.write("struct Gb18030Range {\n  std::uint16_t linear;\n  std::uint16_t cp;\n};\n")
        f.write(f"inline constexpr Gb18030Range kGb18030Ranges[{len(ranges)}] = {{\n")
        for i in range(0, len(ranges), 5):
            f.write("    " + ", ".join(f"{{{lin}, 0x{cp:04X}}}" for lin, cp in ranges[i:i + 5]) + ",\n")
        f.write("};\n")
    big5, singles = build_big5()
    assert singles == [0x80]
    sequences = sorted({tuple(cps) for cps in big5.values() if len(cps) == 2})
    flat = [0] * (126 * 192)
    for code, cps in big5.items():
        value = cps[0] if len(cps) == 1 else BIG5_SEQUENCE_BASE + sequences.index(tuple(cps))
        flat[((code >> 8) - 0x81) * 192 + (code & 0xFF) - 0x40] = value
    with open(os.path.join(out_dir, "big5_table.inc"), "w", encoding="ascii", newline="\n") as f:
        f.write(header('iconv "CP950" and "BIG5-HKSCS"'))
        f.write("// kBig5Codes[(lead - 0x81) * 192 + (trail - 0x40)] is the code point of a Big5 pair, 0 where\n"
                f"// the pair is not decodable ({len(big5)} codes): CP950 first, then Big5-HKSCS for the codes\n"
                "// CP950 lacks or reads as Private Use characters. A value kBig5SequenceBase + k stands for the\n"
                "// two code points kBig5Sequences[k]. glibc also reads the single byte 0x80 as U+0080.\n")
        f.write(f"inline constexpr std::uint32_t kBig5SequenceBase = 0x{BIG5_SEQUENCE_BASE:X};\n")
        f.write(f"inline constexpr char32_t kBig5Sequences[{len(sequences)}][2] = {{\n")
        f.write("    " + ", ".join(f"{{0x{a:04X}, 0x{b:04X}}}" for a, b in sequences) + ",\n};\n")
        f.write("inline constexpr std::uint32_t kBig5Codes[126 * 192] = {\n")
        f.write(c_array(flat, 10, 6) + "\n};\n")
    print(f"{len(two)} two-byte GBK codes, {len(ranges)} four-byte ranges, {len(big5)} Big5 codes")


if __name__ == "__main__":
    main()
