// fuzz-corpus-replay: plays every file of a fuzzing corpus through the same checks as the
// fuzzers, without libFuzzer, so that the corpus and every finding in it stay regression tests.
// It also writes seeds from key scripts.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/key_stream.h"
#include "fuzz/sessions.h"
#include "host/headless/headless_host.h"

namespace {

constexpr char kUsage[] =
    "usage: fuzz-corpus-replay keys|line PATH...    play every file (folders: every file in them)\n"
    "       fuzz-corpus-replay encode FILE TOKEN...  write a seed from a key script\n"
    "  TOKEN: as factor-drill-replay takes keys; #HH (two hex digits) is that byte as it is\n";

// A file that cannot be opened yields an empty vector, the same as an empty file, so replay()
// plays it as a zero-length input.
std::vector<std::uint8_t> read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gathers the files first, then plays them all, going on after a finding so that one run lists
// every failing input. An empty string from the play function means the input passed. Returns 0 if
// all passed, 1 if some failed, 2 if nothing was played.
int replay(bool keys, const std::vector<std::string>& paths) {
  std::vector<std::filesystem::path> files;
  for (const std::string& p : paths) {
    // With an error code passed, a path that does not exist gives false instead of an exception
    // and ends in the message below.
    std::error_code ec;
    if (std::filesystem::is_directory(p, ec)) {
      for (const auto& entry : std::filesystem::recursive_directory_iterator(p)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
      }
    } else if (std::filesystem::is_regular_file(p, ec)) {
      files.emplace_back(p);
    } else {
      std::cerr << "fuzz-corpus-replay: no file or folder " << p << "\n";
      return 2;
    }
  }
  // Folders without regular files count as an error, so a run that checked nothing does not report
  // success.
  if (files.empty()) {
    std::cerr << "fuzz-corpus-replay: no inputs to play\n";
    return 2;
  }
  // Directory iteration has no specified order; sorting makes the report repeatable. A file
  // reached through two arguments stays in twice.
  std::sort(files.begin(), files.end());
  int failed = 0;
  for (const auto& file : files) {
    const std::vector<std::uint8_t> bytes = read_bytes(file);
    const std::string finding = keys ? fuzz::play_keys(bytes.data(), bytes.size())
                                     : fuzz::play_line(bytes.data(), bytes.size());
    if (!finding.empty()) {
      std::cout << file.string() << ": " << finding << "\n";
      ++failed;
    }
  }
  std::cout << files.size() << " inputs played, " << failed << " failed\n";
  return failed == 0 ? 0 : 1;
}

// The value 0 to 15, or -1 for any other character; encode() tests for -1 before it combines two
// digits.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

int encode(const std::string& out_path, const std::vector<std::string>& tokens) {
  std::vector<std::uint8_t> bytes;
  for (const std::string& token : tokens) {
    // "#1B" becomes the single byte 1 * 16 + 11 = 27. A token of any other length or with a
    // non-hex digit goes to the script parser.
    if (token.size() == 3 && token[0] == '#' && hex_digit(token[1]) >= 0 &&
        hex_digit(token[2]) >= 0) {
      bytes.push_back(static_cast<std::uint8_t>(hex_digit(token[1]) * 16 + hex_digit(token[2])));
      continue;
    }
    // Each token is parsed on its own, so raw bytes and encoded keys keep the order of the command
    // line.
    std::vector<headless::Arrival> keys;
    std::string error;
    if (!headless::parse_script({token}, keys, error)) {
      std::cerr << "fuzz-corpus-replay: " << error << "\n";
      return 2;
    }
    const std::vector<std::uint8_t> more = fuzz::encode(keys);
    bytes.insert(bytes.end(), more.begin(), more.end());
  }
  // Opened only once every token has parsed, so a bad token leaves an existing file as it was.
  std::ofstream out(out_path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::cerr << "fuzz-corpus-replay: cannot write " << out_path << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() >= 2 && (args[0] == "keys" || args[0] == "line")) {
    return replay(args[0] == "keys", {args.begin() + 1, args.end()});
  }
  // FILE without tokens is accepted and writes an empty seed.
  if (args.size() >= 2 && args[0] == "encode")
    return encode(args[1], {args.begin() + 2, args.end()});
  std::cerr << kUsage;
  return 2;
}
