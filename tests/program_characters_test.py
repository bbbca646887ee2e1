#!/usr/bin/env python3
"""What the web build's font subset is cut by: the characters that tools/program_characters.py
finds in C++ sources, and make_font_tables.py stopping on a character it cannot carry.

    program_characters_test.py PSF8-FONT   (run by CTest)
"""

import os
import subprocess
import sys
import tempfile
import unittest

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools")
sys.path.insert(0, TOOLS)

import program_characters  # noqa: E402

PSF8 = None  # set from the command line


def source_file(directory, text):
    path = os.path.join(directory, "source.cpp")
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return path


class LiteralCharactersTest(unittest.TestCase):
    def found(self, text):
        with tempfile.TemporaryDirectory() as d:
            return "".join(sorted(program_characters.literal_characters(source_file(d, text))))

    def test_literals_and_what_is_not_one(self):
        cases = [
            ('auto a = "因数";', "因数"),
            ('// "日" in a comment\n/* "月"\n "火" */ auto a = "x";', ""),
            ('auto a = "\\x82\\xa0";', "あ"),  # Shift-JIS bytes
            ('auto a = u8"\\xE6\\x97\\xA5";', "日"),  # UTF-8 bytes
            ('auto a = U"\\u4E00"; auto b = L"\\U00004E8C";', "一二"),
            ('auto a = R"d(水 ")" )d";', "水"),
            ("int n = 1'000'000; char c = '\\''; auto s = \"木\";", "木"),
            ("char32_t c = U'金'; auto s = u8\"土\"_x;", "土金"),
            ('auto a = "\\"日\\"";', "日"),
        ]
        for text, want in cases:
            with self.subTest(text=text):
                self.assertEqual(self.found(text), "".join(sorted(want)))

    def test_unreadable_sources_are_refused(self):
        for text in ['auto a = "open;\n', 'auto a = "\\q";', 'auto a = "\\x82";',
                     "/* open", 'auto a = R"d(open)";']:
            with self.subTest(text=text):
                with self.assertRaises(program_characters.SourceError):
                    self.found(text)
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "shift_jis.cpp")
            with open(path, "wb") as f:
                f.write('auto a = "因";'.encode("cp932"))
            with self.assertRaises(program_characters.SourceError):
                program_characters.literal_characters(path)


class FunctionCodePointsTest(unittest.TestCase):
    SOURCE = """
char other(char32_t cp) { return cp == 0x4E00 ? 1 : 0; }
// number_char(cp) in a comment
char number_char(char32_t cp) {
  if (cp >= 0x20 && cp < 0x7F) return 1;  // ASCII is left out
  if (cp >= 0xFF10 && cp <= 0xFF12) return 2;
  if (cp >= 0xFF21 && cp < 0xFF23) return 3;
  switch (cp) {
    case 0x3002:
    case 0xFF41 ... 0xFF42:
    case U'＋':
      return "}"[0];
  }
  return 0;
}
char after(char32_t cp) { return cp == 0x4E8C; }
"""

    def found(self, text, function="number_char"):
        with tempfile.TemporaryDirectory() as d:
            found = program_characters.function_code_points(source_file(d, text), function)
            return sorted(ord(ch) for ch in found)

    def test_numbers_ranges_and_literals_of_the_body_alone(self):
        want = [0x3002, 0xFF0B, 0xFF10, 0xFF11, 0xFF12, 0xFF21, 0xFF22, 0xFF41, 0xFF42]
        self.assertEqual(self.found(self.SOURCE), want)

    def test_a_missing_function_or_a_plane_wide_range_is_refused(self):
        with self.assertRaises(program_characters.SourceError):
            self.found(self.SOURCE, "typed_char")
        with self.assertRaises(program_characters.SourceError):
            self.found("char number_char(char32_t cp) { return cp >= 0x80 && cp <= 0xFFFF; }")


class SubsetBuildTest(unittest.TestCase):
    HEX = "65E5:" + "0" * 63 + "1\n"  # a font with one glyph: 日

    def make(self, text):
        with tempfile.TemporaryDirectory() as d:
            hex_font = os.path.join(d, "font.hex")
            with open(hex_font, "w", encoding="ascii") as f:
                f.write(self.HEX)
            out = os.path.join(d, "tables.cpp")
            run = subprocess.run(
                [sys.executable, os.path.join(TOOLS, "make_font_tables.py"), "--psf8", PSF8,
                 "--hex", hex_font, "--out", out, "--subset", source_file(d, text)],
                capture_output=True, text=True)
            if run.returncode != 0:
                return run, ""
            with open(out, encoding="ascii") as f:
                return run, f.read()

    def test_a_character_that_cannot_be_carried_stops_the_build(self):
        cases = [('auto a = "€";', "U+20AC € has no Shift-JIS code"),
                 ('auto a = "日月";', "U+6708 月 (Shift-JIS 8C8E) has no glyph")]
        for text, message in cases:
            with self.subTest(text=text):
                run, _ = self.make(text)
                self.assertNotEqual(run.returncode, 0)
                self.assertIn(message, run.stderr)

    def test_the_subset_holds_the_characters_found(self):
        run, tables = self.make('auto a = "日";')
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertIn("const std::size_t kWideCount = 1;", tables)
        self.assertIn("const std::size_t kDoubleCount = 1;", tables)
        self.assertIn("0x93FA", tables)  # 日 in Shift-JIS


if __name__ == "__main__":
    PSF8 = sys.argv.pop(1)
    unittest.main()
