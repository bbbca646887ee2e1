// The desktop program: opens the window and runs the drill in it; the exit code is the drill's
// (0 after its end or a close, 1 after a fault), 1 when no window can be opened, and 2 for an
// option it does not know. On Windows, where a program started from its icon has no console, a
// failure to start is shown in a box too.
#include <SDL.h>

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "drill/drill.h"
#include "host/desktop/desktop_host.h"
#include "host/file_writer/file_writer.h"
#include "host/sheet/sheet.h"
#include "runtime/runtime.h"

#ifndef FACTOR_DRILL_VERSION
#define FACTOR_DRILL_VERSION "unknown"
#endif

namespace {

constexpr char kUsage[] =
    "usage: factor-drill [--mute] [--set N] [--help] [--version]\n"
    "       factor-drill --sheet FILE --level L --count N --set N\n"
    "Practice in factoring: find the two numbers from their sum and their product.\n"
    "  --mute     no beeps\n"
    "  --set N    the same exercises as everyone given N (0 to 86399), in place of the clock's\n"
    "  --sheet F  write the exercises of level L (1 to 4), count N (1 to 40) and set N, with\n"
    "             their answers, as a page F to print from a browser, and exit\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "In the window: 1 to 4 choose a level at the menu; F11 or Alt+Enter switches between the\n"
    "window and the full screen; closing the window ends the drill.\n";

// Writes `text` to `stream`; false when it could not be written whole.
bool write_all(std::FILE* stream, std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
         std::fflush(stream) == 0;
}

}  // namespace

// Writes the worksheet page to `path`, or to standard output for "-"; false, with the reason on
// standard error, when it cannot.
bool write_sheet(const std::string& path, const sheet::Request& request) {
  const std::string page = sheet::html(request, sheet::exercises(request));
  std::string error;
  const bool written = path == "-" ? file_writer::write_standard_output(page, error)
                                   : file_writer::write_file(path, page, error);
  if (!written) std::fprintf(stderr, "factor-drill: %s\n", error.c_str());
  return written;
}

// A whole number given to an option, or nothing.
std::optional<int> whole_number(std::string_view text) {
  int value = 0;
  const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (problem != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Refuses a wrong command line: the message, then the usage; exit code 2.
int refuse(const std::string& problem) {
  std::fprintf(stderr, "factor-drill: %s\n%s", problem.c_str(), kUsage);
  return 2;
}

int main(int argc, char* argv[]) {
  desktop::DesktopHost::Options options;
  std::optional<std::string> sheet_path;
  std::optional<int> level;
  std::optional<int> count;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--set" || arg == "--sheet" || arg == "--level" || arg == "--count") {
      if (i + 1 == argc) return refuse(std::string(arg) + " needs a value");
      const std::string value = argv[++i];
      if (arg == "--sheet") {
        sheet_path = value;
        continue;
      }
      const std::optional<int> number =
          arg == "--set" ? sheet::parse_set(value) : whole_number(value);
      if (!number) {
        return refuse(std::string(arg) + " takes a whole number" +
                      (arg == "--set" ? " from 0 to 86399" : "") + ", not \"" +
                      value.substr(0, 20) + "\"");
      }
      if (arg == "--set") {
        options.set = number;
      } else if (arg == "--level") {
        level = number;
      } else {
        count = number;
      }
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      return write_all(stdout, kUsage) ? 0 : 1;
    }
    if (arg == "--version") {
      return write_all(stdout, "factor-drill " FACTOR_DRILL_VERSION "\n") ? 0 : 1;
    }
    if (arg == "--mute") {
      options.mute = true;
      continue;
    }
    // Everything else is refused, named as given but cut short and with control characters
    // shown as "?": a window program started from a menu has no use for stray arguments, and a
    // typo should not pass unseen.
    std::string shown(arg.substr(0, 80));
    for (char& c : shown) {
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    }
    std::fprintf(stderr, "factor-drill: unknown option \"%s\"%s\n%s", shown.c_str(),
                 arg.size() > shown.size() ? "..." : "", kUsage);
    return 2;
  }
  if (sheet_path) {
    if (!level || !count || !options.set) return refuse("--sheet needs --level, --count and --set");
    const sheet::Request request{*level, *count, *options.set};
    if (const std::optional<std::string> problem = sheet::problem(request)) return refuse(*problem);
    return write_sheet(*sheet_path, request) ? 0 : 1;
  }
  if (level || count) return refuse("--level and --count belong to --sheet");
  // The user's character set, for the X input methods; numbers keep the C locale's point.
  std::setlocale(LC_CTYPE, "");
  std::string error;
  std::unique_ptr<desktop::DesktopHost> host = desktop::DesktopHost::start(options, error);
  if (!host) {
    std::fprintf(stderr, "factor-drill: %s\n", error.c_str());
#ifdef _WIN32
    const std::string text = "factor-drill could not start.\n\n" + error;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, desktop::kTitle, text.c_str(), nullptr);
#endif
    return 1;
  }
  rt::Runtime runtime(*host);
  drill::Drill drill(runtime);
  return runtime.run([&] { drill.BAS_MAIN(); });
}
