#!/usr/bin/env python3
"""Finds the characters a program's C++ sources can show: those of its string and character
literals, and the code points that one named function tests for (the line input's table of
typed characters), so that a build can carry glyphs for these alone.

    program_characters.py [--code-points-in FILE:FUNCTION] SOURCE...

prints every character found outside ASCII with where it was first seen. make_font_tables.py
imports the same functions for its --subset options.
"""

import argparse
import re
import sys

IDENT_START = re.compile(r"[A-Za-z_]")
IDENT = re.compile(r"[A-Za-z_0-9]*")
# A preprocessing number: digits, letters, points, digit separators and exponent signs.
PP_NUMBER = re.compile(r"\.?[0-9](?:[eEpP][+-]|[0-9A-Za-z_.]|'(?=[0-9A-Za-z_]))*")
PREFIXES = {"u8", "u", "U", "L"}
SIMPLE_ESCAPES = {"n": 10, "t": 9, "r": 13, "a": 7, "b": 8, "f": 12, "v": 11, "0": 0,
                  "\\": 92, "'": 39, '"': 34, "?": 63}


class SourceError(Exception):
    """A source the scanner cannot read, with the place it stopped."""


def line_of(text, pos):
    return text.count("\n", 0, pos) + 1


def read_escape(text, i):
    """Value of the escape sequence after the backslash at text[i], and where it ends."""
    c = text[i + 1] if i + 1 < len(text) else ""
    if c == "x":
        m = re.compile(r"[0-9A-Fa-f]+").match(text, i + 2)
        if not m:
            raise SourceError(f"line {line_of(text, i)}: \\x without digits")
        return int(m.group(0), 16), m.end(), True
    if c in "uU":
        n = 4 if c == "u" else 8
        digits = text[i + 2:i + 2 + n]
        if not re.fullmatch(r"[0-9A-Fa-f]{%d}" % n, digits):
            raise SourceError(f"line {line_of(text, i)}: malformed \\{c} escape")
        return int(digits, 16), i + 2 + n, False
    m = re.compile(r"[0-7]{1,3}").match(text, i + 1)
    if m:
        return int(m.group(0), 8), m.end(), True
    if c in SIMPLE_ESCAPES:
        return SIMPLE_ESCAPES[c], i + 2, False
    raise SourceError(f"line {line_of(text, i)}: unknown escape \\{c}")


def literal_text(text, i, quote, narrow):
    """The characters of the literal whose opening quote is at text[i], and where it ends.

    A narrow literal's \\x and octal escapes are bytes: bytes that are not UTF-8 are read as
    Shift-JIS, the code the screen's texts are in."""
    units = []  # (value, is_byte)
    j = i + 1
    while True:
        if j >= len(text) or text[j] == "\n":
            raise SourceError(f"line {line_of(text, i)}: literal not closed")
        c = text[j]
        if c == quote:
            break
        if c == "\\":
            value, j, is_byte = read_escape(text, j)
            units.append((value, is_byte and narrow))
        else:
            units.append((ord(c), False))
            j += 1
    out, raw = [], bytearray()
    for value, is_byte in units + [(None, False)]:
        if is_byte:
            raw.append(value & 0xFF)
            continue
        if raw:
            try:
                out.append(raw.decode("utf-8"))
            except UnicodeDecodeError:
                try:
                    out.append(raw.decode("cp932"))
                except UnicodeDecodeError:
                    raise SourceError(f"line {line_of(text, i)}: bytes {raw.hex()} are neither "
                                      "UTF-8 nor Shift-JIS") from None
            raw = bytearray()
        if value is not None:
            out.append(chr(value))
    return "".join(out), j + 1


def raw_literal(text, i):
    """The characters of the raw literal R"d(...)d" whose quote is at text[i], and its end."""
    m = re.compile(r'"([^()\\\s]{0,16})\(').match(text, i)
    if not m:
        raise SourceError(f"line {line_of(text, i)}: malformed raw literal")
    close = ")" + m.group(1) + '"'
    end = text.find(close, m.end())
    if end < 0:
        raise SourceError(f"line {line_of(text, i)}: raw literal not closed")
    return text[m.end():end], end + len(close)


def blank(segment):
    """The segment as blanks of the same length, its line breaks kept."""
    return re.sub(r"[^\n]", " ", segment)


def scan(text):
    """The source with its comments and literals blanked (so that positions and lines stay
    those of the source), and its literals as (position, text)."""
    code, literals = [], []
    i = 0
    while i < len(text):
        c = text[i]
        if text.startswith("//", i):
            end = text.find("\n", i)
            end = len(text) if end < 0 else end
            code.append(blank(text[i:end]))
            i = end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            if end < 0:
                raise SourceError(f"line {line_of(text, i)}: comment not closed")
            code.append(blank(text[i:end + 2]))
            i = end + 2
        elif c == '"' or c == "'":
            value, end = literal_text(text, i, c, narrow=True)
            literals.append((i, value))
            code.append(blank(text[i:end]))
            i = end
        elif IDENT_START.match(c):
            word = IDENT.match(text, i).group(0)
            after = i + len(word)
            quote = text[after] if after < len(text) else ""
            if word.endswith("R") and word[:-1] in PREFIXES | {""} and quote == '"':
                value, end = raw_literal(text, after)
            elif word in PREFIXES and quote in ("'", '"'):
                value, end = literal_text(text, after, quote, narrow=word == "u8")
            else:
                code.append(word)
                i = after
                continue
            literals.append((i, value))
            code.append(blank(text[i:end]))
            i = end
        elif PP_NUMBER.match(text, i):
            number = PP_NUMBER.match(text, i).group(0)
            code.append(number)
            i += len(number)
        else:
            code.append(c)
            i += 1
    return "".join(code), literals


def read_source(path):
    """The text of a UTF-8 source."""
    try:
        with open(path, encoding="utf-8") as f:
            return f.read()
    except UnicodeDecodeError as e:
        raise SourceError(f"{path}: not UTF-8 (byte {e.start})") from None


def literal_characters(path):
    """{character: "path:line"} for every character outside ASCII in the literals of a source."""
    text = read_source(path)
    try:
        _, literals = scan(text)
    except SourceError as e:
        raise SourceError(f"{path}: {e}") from None
    found = {}
    for pos, value in literals:
        for ch in value:
            if ord(ch) >= 0x80:
                found.setdefault(ch, f"{path}:{line_of(text, pos)}")
    return found


HEX = r"0[xX][0-9A-Fa-f]+"
RANGE = re.compile(rf"\w+\s*>=\s*({HEX})\s*&&\s*\w+\s*(<=?)\s*({HEX})|({HEX})\s*\.\.\.\s*({HEX})")


def function_code_points(path, function):
    """{character: "path:line"} for the code points outside ASCII that a function's body names
    as hexadecimal numbers, alone or as ranges (c >= A && c <= B, c < B, case A ... B)."""
    text = read_source(path)
    try:
        code, literals = scan(text)
    except SourceError as e:
        raise SourceError(f"{path}: {e}") from None
    m = re.search(rf"\b{re.escape(function)}\s*\([^()]*\)\s*(?:const\s*)?(?:noexcept\s*)?\{{",
                  code)
    if not m:
        raise SourceError(f"{path}: no definition of {function}()")
    depth, end = 0, m.end() - 1
    for end in range(m.end() - 1, len(code)):
        depth += {"{": 1, "}": -1}.get(code[end], 0)
        if depth == 0:
            break
    body_start, body = m.end(), code[m.end():end]
    found = {}

    def add(cp, pos):
        if 0x80 <= cp <= 0x10FFFF and not 0xD800 <= cp <= 0xDFFF:
            found.setdefault(chr(cp), f"{path}:{line_of(code, body_start + pos)}")

    taken = []
    for r in RANGE.finditer(body):
        if r.group(1):
            low, high = int(r.group(1), 16), int(r.group(3), 16) - (r.group(2) == "<")
        else:
            low, high = int(r.group(4), 16), int(r.group(5), 16)
        if high - low > 0x400:
            raise SourceError(f"{path}:{line_of(code, body_start + r.start())}: range of "
                              f"{high - low + 1} code points in {function}() is too wide to carry")
        for cp in range(low, high + 1):
            add(cp, r.start())
        taken.append((r.start(), r.end()))
    for h in re.finditer(HEX, body):
        if not any(a <= h.start() < b for a, b in taken):
            add(int(h.group(0), 16), h.start())
    for pos, value in literals:
        if body_start <= pos < end:
            for ch in value:
                add(ord(ch), pos - body_start)
    return found


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--code-points-in", action="append", default=[], metavar="FILE:FUNCTION")
    ap.add_argument("sources", nargs="*")
    args = ap.parse_args()
    found = {}
    try:
        for path in args.sources:
            for ch, where in literal_characters(path).items():
                found.setdefault(ch, where)
        for spec in args.code_points_in:
            path, _, function = spec.rpartition(":")
            for ch, where in function_code_points(path, function).items():
                found.setdefault(ch, where)
    except (SourceError, OSError) as e:
        sys.exit(f"program_characters.py: {e}")
    for ch in sorted(found):
        print(f"U+{ord(ch):04X} {ch} {found[ch]}")


if __name__ == "__main__":
    main()
