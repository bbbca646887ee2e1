#!/usr/bin/env python3
"""Makes the page's icon: the words 因数 over 分解 in the screen's 16 x 16 glyphs, magnified, on
black, as a square PNG.

    make_icon.py --hex unifont_jp.hex --size 512 --out icon.png
"""

import argparse
import struct
import sys
import zlib

# The four characters in two rows, each in its colour (the screen's light yellow and light cyan).
WORDS = [("因数", (0xFF, 0xFF, 0x55)), ("分解", (0x55, 0xFF, 0xFF))]
GLYPH_DOTS = 16


def read_glyphs(path, wanted):
    """16 x 16 glyph rows (16-bit ints, leftmost dot highest) for each wanted code point."""
    glyphs = {}
    with open(path, encoding="ascii") as f:
        for line in f:
            code, _, bits = line.strip().partition(":")
            cp = int(code, 16)
            if cp in wanted and len(bits) == 64:
                glyphs[cp] = [int(bits[i:i + 4], 16) for i in range(0, 64, 4)]
    missing = [chr(cp) for cp in wanted if cp not in glyphs]
    if missing:
        sys.exit(f"make_icon.py: no 16 x 16 glyph for {''.join(missing)} in {path}")
    return glyphs


def draw(glyphs, size_px):
    """Rows of RGB bytes: the words centred, each dot a square block."""
    dots = GLYPH_DOTS * 2
    dot_px = size_px * 7 // (8 * dots)
    margin_px = (size_px - dot_px * dots) // 2
    rows = [bytearray(size_px * 3) for _ in range(size_px)]
    for word_row, (word, rgb) in enumerate(WORDS):
        for word_col, ch in enumerate(word):
            for gy, bits in enumerate(glyphs[ord(ch)]):
                for gx in range(GLYPH_DOTS):
                    if not bits >> (GLYPH_DOTS - 1 - gx) & 1:
                        continue
                    x0 = margin_px + (word_col * GLYPH_DOTS + gx) * dot_px
                    y0 = margin_px + (word_row * GLYPH_DOTS + gy) * dot_px
                    for y in range(y0, y0 + dot_px):
                        rows[y][x0 * 3:(x0 + dot_px) * 3] = bytes(rgb) * dot_px
    return rows


def png(rows, size_px):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    header = struct.pack(">IIBBBBB", size_px, size_px, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--hex", required=True, help=".hex font with 16 x 16 glyphs")
    parser.add_argument("--size", type=int, default=512, help="width and height in pixels")
    parser.add_argument("--out", required=True, help="PNG file to write")
    args = parser.parse_args()
    wanted = {ord(ch) for word, _ in WORDS for ch in word}
    rows = draw(read_glyphs(args.hex, wanted), args.size)
    with open(args.out, "wb") as f:
        f.write(png(rows, args.size))


if __name__ == "__main__":
    main()
