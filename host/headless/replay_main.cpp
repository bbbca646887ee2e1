// factor-drill-replay: runs the drill with no window from a key script and prints the screen at
// every wait as one JSON line.
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "host/headless/headless_host.h"
#include "host/headless/png.h"
#include "host/headless/snapshot.h"
#include "runtime/frame.h"

namespace {

constexpr char kUsage[] =
    "usage: factor-drill-replay [--clock S] [--png DIR] [--final] [--keys-file F] [KEY ...]\n"
    "  KEY: a character, a longer token typed character by character, or one of {Enter} {Esc}\n"
    "       {BS} {Tab} {Space} {Up} {Down} {Left} {Right} {Close}\n"
    "  --clock S      seconds since midnight that seed the random generator\n"
    "  --png DIR      also write DIR/wait-NNNN.png at every wait\n"
    "  --final        print only the last wait\n"
    "  --keys-file F  more keys from F, separated by white space, after the arguments\n";

int usage(const std::string& problem) {
  std::cerr << "factor-drill-replay: " << problem << "\n" << kUsage;
  return 2;
}

// What the last wait showed, kept in --final mode until the run ends.
struct LastWait {
  int number = 0;
  rt::Wait kind = rt::Wait::key;
  int beeps = 0;
  rt::TextLayer text{};
  std::vector<std::uint8_t> frame;
};

struct Options {
  std::optional<double> clock;
  std::string png_dir;
  bool final_only = false;
};

bool write_frame(const std::string& dir, int number, const std::vector<std::uint8_t>& frame) {
  char name[32];
  std::snprintf(name, sizeof name, "/wait-%04d.png", number);
  if (headless::write_png(dir + name, rt::kWidthPx, rt::kHeightPx, frame, rt::palette())) {
    return true;
  }
  std::cerr << "factor-drill-replay: cannot write " << dir << name << "\n";
  return false;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  // The JSON lines end in "\n" alone on every system, so that the output is the same bytes
  // everywhere; Windows' text mode would add "\r" before each.
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  Options options;
  std::vector<std::string> tokens;
  std::string keys_file;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "--clock") {
      if (!has_value) return usage("--clock needs a number of seconds");
      char* end = nullptr;
      const double s = std::strtod(argv[++i], &end);
      if (end == argv[i] || *end != '\0' || !(s >= 0 && s < 86400)) {
        return usage("--clock takes seconds since midnight, 0 to 86399");
      }
      options.clock = s;
    } else if (arg == "--png") {
      if (!has_value) return usage("--png needs a folder");
      options.png_dir = argv[++i];
    } else if (arg == "--final") {
      options.final_only = true;
    } else if (arg == "--keys-file") {
      if (!has_value) return usage("--keys-file needs a file");
      keys_file = argv[++i];
    } else if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
      return usage("unknown option " + arg);
    } else {
      tokens.push_back(arg);
    }
  }
  std::vector<headless::ScriptKey> keys;
  std::string error;
  if (!headless::parse_script(tokens, keys, error)) return usage(error);
  // The key file is checked whole first, then read again token by token as the drill asks, so
  // that a script of a million exercises costs no memory.
  std::ifstream file;
  if (!keys_file.empty()) {
    file.open(keys_file, std::ios::binary);
    if (!file) return usage("cannot read " + keys_file);
    std::vector<headless::ScriptKey> scratch;
    for (std::string token; file >> token; scratch.clear()) {
      if (!headless::parse_script({token}, scratch, error)) return usage(keys_file + ": " + error);
    }
    file.clear();
    file.seekg(0);
  }
  std::deque<headless::ScriptKey> pending(keys.begin(), keys.end());
  headless::HeadlessHost host(
      [&]() -> std::optional<headless::ScriptKey> {
        std::string token;
        while (pending.empty() && file.is_open() && file >> token) {
          std::vector<headless::ScriptKey> more;
          headless::parse_script({token}, more, error);
          pending.insert(pending.end(), more.begin(), more.end());
        }
        if (pending.empty()) return std::nullopt;
        headless::ScriptKey key = std::move(pending.front());
        pending.pop_front();
        return key;
      },
      options.clock);
  LastWait last;
  bool write_failed = false;
  std::vector<std::uint8_t> frame;
  host.set_observer([&](const headless::WaitView& view) {
    if (options.final_only) {
      last.number = view.number;
      last.kind = view.kind;
      last.beeps = view.beeps;
      last.text = view.screen.text_layer();
      if (!options.png_dir.empty()) rt::compose(view.screen, last.frame);
      return;
    }
    std::cout << headless::wait_json(view.number, view.kind, view.beeps, view.screen.text_layer(),
                                     view.number == 1)
              << "\n";
    if (!options.png_dir.empty() && !write_failed) {
      rt::compose(view.screen, frame);
      write_failed = !write_frame(options.png_dir, view.number, frame);
    }
  });

  const headless::RunResult result = headless::run_drill(host);
  if (options.final_only && last.number > 0) {
    std::cout << headless::wait_json(last.number, last.kind, last.beeps, last.text, true) << "\n";
    if (!options.png_dir.empty())
      write_failed = !write_frame(options.png_dir, last.number, last.frame);
  }
  switch (result.end) {
    case headless::RunResult::End::exit:
      std::cout << "{\"end\": \"exit\", \"code\": " << result.exit_code << "}\n";
      break;
    case headless::RunResult::End::keys:
      std::cout << "{\"end\": \"keys\"}\n";
      break;
    case headless::RunResult::End::fault:
      std::cout << "{\"end\": \"fault\", \"message\": " << headless::json_string(host.fault_text())
                << "}\n";
      std::cerr << host.fault_text();
      break;
  }
  std::cout.flush();
  if (write_failed) return 1;
  return result.exit_code;
}
