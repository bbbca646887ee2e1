#!/usr/bin/env python3
"""Makes the C++ glyph and Shift-JIS tables that the runtime compiles in.

Reads a PSF 8 x 8 console font (one-byte characters of magnified text) and a .hex font with
8 x 16 and 16 x 16 glyphs (the text layer, and two-byte characters everywhere), keys every glyph
by its Shift-JIS code through the CP932 codec, and writes one C++ source file.

    make_font_tables.py --psf8 Uni2-VGA8.psf.gz --hex unifont_jp.hex --out font_tables.cpp
        [--subset SOURCE... [--subset-code-points FILE:FUNCTION]] [--namespace NAME]

With --subset, the two-byte glyphs and the code-page tables hold only the characters that the
given C++ sources can show (see program_characters.py; the one-byte tables stay whole): a
character of theirs without a Shift-JIS code or a glyph stops the build rather than showing as
a box.
"""

import argparse
import gzip
import os
import sys

import program_characters

# One-byte codes that CP932 leaves undefined, or maps only to private-use or C1 code points.
UNDEFINED_SINGLE = {0x80, 0xA0, 0xFD, 0xFE, 0xFF}


# The tables as runtime/font_tables.h declares them: type, name, extent.
DECLARATIONS = [
    ("std::array<std::uint8_t, 8>", "kGlyph8x8", "[256]"),
    ("std::array<std::uint8_t, 16>", "kGlyph8x16", "[256]"),
    ("std::size_t", "kWideCount", ""),
    ("std::uint16_t", "kWideCodes", "[]"),
    ("std::array<std::uint16_t, 16>", "kWideGlyphs", "[]"),
    ("char32_t", "kSingleToUnicode", "[256]"),
    ("std::size_t", "kDoubleCount", ""),
    ("std::uint16_t", "kDoubleCodes", "[]"),
    ("char32_t", "kDoubleToUnicode", "[]"),
    ("std::size_t", "kFromUnicodeCount", ""),
    ("char32_t", "kFromUnicodePoints", "[]"),
    ("std::uint16_t", "kFromUnicodeCodes", "[]"),
]


def single_byte_unicode():
    """Code point of every one-byte Shift-JIS code (0 where there is none)."""
    table = [0] * 256
    for b in range(256):
        if b in UNDEFINED_SINGLE or (0x81 <= b <= 0x9F) or (0xE0 <= b <= 0xFC):
            continue
        table[b] = ord(bytes([b]).decode("cp932"))
    return table


def double_byte_unicode():
    """(code, code point) for every two-byte Shift-JIS code that CP932 defines."""
    pairs = []
    leads = list(range(0x81, 0xA0)) + list(range(0xE0, 0xFD))
    trails = list(range(0x40, 0x7F)) + list(range(0x80, 0xFD))
    for lead in leads:
        for trail in trails:
            try:
                ch = bytes([lead, trail]).decode("cp932")
            except UnicodeDecodeError:
                continue
            if len(ch) != 1 or 0xE000 <= ord(ch) <= 0xF8FF:
                continue  # user-defined area: no glyphs and nothing the drill writes
            pairs.append((lead << 8 | trail, ord(ch)))
    return pairs


def unicode_to_sjis(double_pairs, single):
    """Sorted (code point, code) with the codec's own choice where several codes share a point."""
    points = {cp for _, cp in double_pairs} | {cp for cp in single if cp}
    out = []
    for cp in sorted(points):
        encoded = chr(cp).encode("cp932")
        code = encoded[0] if len(encoded) == 1 else (encoded[0] << 8 | encoded[1])
        out.append((cp, code))
    return out


def read_psf(path):
    """Glyph rows by code point from a PSF1 or PSF2 font with a Unicode table."""
    with open(path, "rb") as f:
        data = f.read()
    if path.endswith(".gz"):
        data = gzip.decompress(data)
    glyphs = {}
    if data[:2] == b"\x36\x04":
        mode, height = data[2], data[3]
        count = 512 if mode & 1 else 256
        offset, size, width = 4, height, 8
        table = data[offset + count * size:]
        pos = 0
        for index in range(count):
            while pos + 1 < len(table):
                value = table[pos] | table[pos + 1] << 8
                pos += 2
                if value == 0xFFFF:
                    break
                if value == 0xFFFE:
                    continue
                glyphs.setdefault(value, data[offset + index * size: offset + (index + 1) * size])
    else:
        sys.exit(f"{path}: not a PSF1 font")
    if height != 8 or width != 8:
        sys.exit(f"{path}: expected 8 x 8 glyphs, found {width} x {height}")
    return glyphs


def read_hex(path):
    """Glyph hex strings by code point from a .hex font (32 digits: 8 x 16, 64: 16 x 16)."""
    glyphs = {}
    with open(path, encoding="ascii") as f:
        for line in f:
            line = line.strip()
            if not line or ":" not in line:
                continue
            cp, bits = line.split(":", 1)
            glyphs[int(cp, 16)] = bits
    return glyphs


def rows_8x16(bits):
    return [int(bits[i:i + 2], 16) for i in range(0, 32, 2)]


def rows_16x16(bits):
    if len(bits) == 64:
        return [int(bits[i:i + 4], 16) for i in range(0, 64, 4)]
    # A narrow glyph in a two-byte code (Greek, Cyrillic, some symbols): centred in 16 dots.
    return [row << 4 for row in rows_8x16(bits)]


def c_glyphs(rows, per_glyph, fmt):
    lines = []
    for i in range(0, len(rows), per_glyph):
        lines.append("    {{" + ", ".join(fmt.format(v) for v in rows[i:i + per_glyph]) + "}},")
    return "\n".join(lines)


def c_array(values, per_line, fmt):
    lines = []
    for i in range(0, len(values), per_line):
        lines.append("    " + ", ".join(fmt.format(v) for v in values[i:i + per_line]) + ",")
    return "\n".join(lines)


def program_subset(sources, code_point_specs, doubles, single, hexfont):
    """The two-byte (code, code point) pairs and the code points to carry for the characters
    that the sources can show; exits naming the first character that cannot be carried."""
    carried = {code for code, _ in doubles}
    try:
        wanted = {}  # character: (where, True when a literal must have it)
        for path in sources:
            for ch, where in program_characters.literal_characters(path).items():
                wanted.setdefault(ch, (where, True))
        for spec in code_point_specs:
            path, _, function = spec.rpartition(":")
            for ch, where in program_characters.function_code_points(path, function).items():
                wanted.setdefault(ch, (where, False))
    except (program_characters.SourceError, OSError) as e:
        sys.exit(f"make_font_tables.py: {e}")
    codes, points = set(), {cp for cp in single if cp}
    for ch, (where, from_literal) in sorted(wanted.items()):
        try:
            encoded = ch.encode("cp932")
        except UnicodeEncodeError:
            if not from_literal:
                continue  # a typed character that has no code converts in no build
            sys.exit(f"{where}: U+{ord(ch):04X} {ch} has no Shift-JIS code")
        points.add(ord(ch))
        if len(encoded) == 1:
            continue
        code = encoded[0] << 8 | encoded[1]
        if code not in carried or ord(bytes(encoded).decode("cp932")) not in hexfont:
            sys.exit(f"{where}: U+{ord(ch):04X} {ch} (Shift-JIS {code:04X}) has no glyph")
        codes.add(code)
    pairs = [(code, cp) for code, cp in doubles if code in codes]
    points |= {cp for _, cp in pairs}
    return pairs, points


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--psf8", required=True, help="8 x 8 PSF font for magnified one-byte text")
    ap.add_argument("--hex", required=True, help=".hex font with 8 x 16 and 16 x 16 glyphs")
    ap.add_argument("--out", required=True, help="C++ source to write")
    ap.add_argument("--namespace", default="font_tables", help="C++ namespace of the tables")
    ap.add_argument("--header", help="also write a header declaring the tables (beside --out)")
    ap.add_argument("--subset", nargs="+", metavar="SOURCE",
                    help="carry only the characters of these C++ sources' literals")
    ap.add_argument("--subset-code-points", action="append", default=[],
                    metavar="FILE:FUNCTION", help="and the code points that FUNCTION names")
    args = ap.parse_args()
    if args.subset_code_points and not args.subset:
        ap.error("--subset-code-points needs --subset")

    single = single_byte_unicode()
    doubles = double_byte_unicode()
    psf = read_psf(args.psf8)
    hexfont = read_hex(args.hex)
    to_sjis = unicode_to_sjis(doubles, single)
    if args.subset:
        doubles, points = program_subset(args.subset, args.subset_code_points, doubles, single,
                                         hexfont)
        to_sjis = [(cp, code) for cp, code in to_sjis if cp in points]

    box8 = [0xFF, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0xFF]
    box16 = [0x00, 0x00, 0xFF, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0xFF,
             0x00, 0x00]
    g8x8, g8x16 = [], []
    for b in range(256):
        cp = single[b]
        if b < 0x20 or b == 0x7F:  # control codes print as blanks
            g8x8 += [0] * 8
            g8x16 += [0] * 16
            continue
        if cp and cp in psf:
            g8x8 += list(psf[cp])
        else:
            g8x8 += box8
        if cp and cp in hexfont and len(hexfont[cp]) == 32:
            g8x16 += rows_8x16(hexfont[cp])
        else:
            g8x16 += box16

    wide_codes, wide_rows = [], []
    for code, cp in doubles:
        if cp in hexfont:
            wide_codes.append(code)
            wide_rows += rows_16x16(hexfont[cp])

    out = []
    made = "// Made by tools/make_font_tables.py from the system's font files; do not edit."
    out.append(made)
    if args.header:
        # A second set of tables under its own name declares itself, in runtime/font_tables.h's
        # layout.
        decls = [made, "#pragma once\n", "#include <array>\n#include <cstddef>\n#include <cstdint>\n",
                 f"namespace {args.namespace} {{\n"]
        decls += [f"extern const {kind} {name}{size};" for kind, name, size in DECLARATIONS]
        decls.append(f"\n}}  // namespace {args.namespace}")
        with open(args.header, "w", encoding="ascii") as f:
            f.write("\n".join(decls) + "\n")
        out.append(f'#include "{os.path.basename(args.header)}"\n')
    else:
        out.append('#include "runtime/font_tables.h"\n')
    out.append(f"namespace {args.namespace} {{\n")
    out.append("const std::array<std::uint8_t, 8> kGlyph8x8[256] = {\n"
               f"{c_glyphs(g8x8, 8, '0x{:02X}')}\n}};\n")
    out.append("const std::array<std::uint8_t, 16> kGlyph8x16[256] = {\n"
               f"{c_glyphs(g8x16, 16, '0x{:02X}')}\n}};\n")
    out.append(f"const std::size_t kWideCount = {len(wide_codes)};")
    out.append(f"const std::uint16_t kWideCodes[] = {{\n{c_array(wide_codes, 12, '0x{:04X}')}\n}};\n")
    out.append("const std::array<std::uint16_t, 16> kWideGlyphs[] = {\n"
               f"{c_glyphs(wide_rows, 16, '0x{:04X}')}\n}};\n")
    out.append(f"const char32_t kSingleToUnicode[256] = {{\n{c_array(single, 12, '0x{:04X}')}\n}};\n")
    out.append(f"const std::size_t kDoubleCount = {len(doubles)};")
    out.append("const std::uint16_t kDoubleCodes[] = {\n"
               f"{c_array([c for c, _ in doubles], 12, '0x{:04X}')}\n}};\n")
    out.append("const char32_t kDoubleToUnicode[] = {\n"
               f"{c_array([u for _, u in doubles], 12, '0x{:04X}')}\n}};\n")
    out.append(f"const std::size_t kFromUnicodeCount = {len(to_sjis)};")
    out.append("const char32_t kFromUnicodePoints[] = {\n"
               f"{c_array([u for u, _ in to_sjis], 12, '0x{:04X}')}\n}};\n")
    out.append("const std::uint16_t kFromUnicodeCodes[] = {\n"
               f"{c_array([c for _, c in to_sjis], 12, '0x{:04X}')}\n}};\n")
    out.append(f"}}  // namespace {args.namespace}")
    with open(args.out, "w", encoding="ascii") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
