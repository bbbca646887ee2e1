// The desktop program: opens the window and runs the drill in it; the exit code is the drill's
// (0 after its end or a close, 1 after a fault), 1 when no window can be opened or a file not
// written, and 2 for a wrong command line. On Windows, where a program started from its icon has no
// console, a failure to start is shown in a box too.
#include <SDL.h>

#include <clocale>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "drill/drill.h"
#include "host/answers/record_page.h"
#include "host/answers/records.h"
#include "host/answers/records_file.h"
#include "host/desktop/desktop_host.h"
#include "host/desktop/options.h"
#include "host/file_writer/file_writer.h"
#include "host/printable.h"
#include "host/sheet/sheet.h"
#include "runtime/runtime.h"

#ifndef FACTOR_DRILL_VERSION
#define FACTOR_DRILL_VERSION "unknown"
#endif

namespace {

// Writes `text` to standard output; false, with the reason on standard error, when it cannot.
bool write_out(std::string_view text) {
  std::string error;
  const bool written = file_writer::write_standard_output(text, error);
  if (!written) std::fprintf(stderr, "factor-drill: %s\n", error.c_str());
  return written;
}

// Writes a page to `path`, or to standard output for "-"; false, with the reason on standard
// error, when it cannot.
bool write_page(const std::string& path, const std::string& page) {
  if (path == "-") return write_out(page);
  std::string error;
  const bool written = file_writer::write_file(path, page, error);
  if (!written) std::fprintf(stderr, "factor-drill: %s\n", error.c_str());
  return written;
}

// Writes the worksheet page.
bool write_sheet(const std::string& path, const sheet::Request& request) {
  return write_page(path, sheet::html(request, sheet::exercises(request)));
}

// The exercises of a missed sheet and their level: the list the command line gives, or the last
// round's missed ones from the records file; false, with the reason on standard error, when there
// are none to print (no records, a last round with none missed, a damaged one).
bool missed_exercises(const desktop::CommandLine& line, int& level,
                      std::vector<sheet::Exercise>& out) {
  if (*line.missed != desktop::kLastRound) {
    level = *line.level;
    out = sheet::read_list(level, *line.missed).exercises;
    return true;
  }
  const std::optional<std::string> records = answers::records_path();
  if (!records) {
    std::fprintf(stderr,
                 "factor-drill: no data folder (XDG_DATA_HOME, HOME or APPDATA), so no rounds "
                 "are kept to print\n");
    return false;
  }
  const answers::LoadedRecords loaded = answers::load_records(*records);
  const std::string where = host::printable(*records);
  if (loaded.problem) {
    // Which round was the last cannot be told from a damaged file.
    std::fprintf(stderr, "factor-drill: the records file %s is damaged (%s); no sheet is made\n",
                 where.c_str(), loaded.problem->c_str());
    return false;
  }
  if (loaded.rounds.empty()) {
    std::fprintf(stderr,
                 "factor-drill: no rounds are kept in %s: play a round with --answers first\n",
                 where.c_str());
    return false;
  }
  const answers::RoundRecord& round = loaded.rounds.back();
  const std::string named_round = answers::result_line(round);
  if (round.missed.empty()) {
    std::fprintf(stderr, "factor-drill: the last round kept missed no exercise (%s)\n",
                 named_round.c_str());
    return false;
  }
  std::vector<sheet::Listed> listed;
  for (const answers::Missed& m : round.missed) {
    listed.push_back({m.sum, m.product, m.pair[0], m.pair[1]});
  }
  sheet::ListRead read = sheet::read_listed(round.level, listed);
  if (read.problem) {
    std::fprintf(stderr,
                 "factor-drill: the records file %s holds a round that the drill did not "
                 "play (%s): %s\n",
                 where.c_str(), named_round.c_str(), read.problem->c_str());
    return false;
  }
  level = round.level;
  out = std::move(read.exercises);
  return true;
}

// Writes the worksheet page of a round's missed exercises.
bool write_missed_sheet(const std::string& path, const desktop::CommandLine& line) {
  int level = 1;
  std::vector<sheet::Exercise> list;
  if (!missed_exercises(line, level, list)) return false;
  sheet::Request request = desktop::sheet_request(line, static_cast<int>(list.size()));
  request.level = level;
  return write_page(path, sheet::html(request, list));
}

// Writes the きろく page of the rounds kept on this device. A damaged records file is named on
// standard error, and the rounds that read from it are shown.
bool write_record(const std::string& path) {
  const std::optional<std::string> records = answers::records_path();
  answers::LoadedRecords loaded;
  if (records) loaded = answers::load_records(*records);
  if (loaded.problem) {
    std::fprintf(stderr,
                 "factor-drill: the records file %s is damaged (%s); the page shows the "
                 "%zu rounds that read\n",
                 host::printable(*records).c_str(), loaded.problem->c_str(), loaded.rounds.size());
  }
  return write_page(path, answers::record_page(loaded.rounds));
}

// Refuses a wrong command line: the message, then the usage; exit code 2.
int refuse(const std::string& problem) {
  std::fprintf(stderr, "factor-drill: %s\n%s", problem.c_str(), desktop::kUsage);
  return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  desktop::CommandLine line;
  if (const std::optional<std::string> problem =
          desktop::parse_command_line(argc - 1, argv + 1, line)) {
    return refuse(*problem);
  }
  if (line.help) return write_out(desktop::kUsage) ? 0 : 1;
  if (line.version) return write_out("factor-drill " FACTOR_DRILL_VERSION "\n") ? 0 : 1;
  if (line.sheet && line.missed) return write_missed_sheet(*line.sheet, line) ? 0 : 1;
  if (line.sheet) return write_sheet(*line.sheet, desktop::sheet_request(line)) ? 0 : 1;
  if (line.record) return write_record(*line.record) ? 0 : 1;
  desktop::DesktopHost::Options options;
  options.mute = line.mute;
  options.set = line.set;
  options.answers = line.answers;
  if (line.answers) {
    options.records = answers::records_path();
    if (!options.records) {
      std::fprintf(stderr,
                   "factor-drill: no data folder (XDG_DATA_HOME, HOME or APPDATA): the "
                   "rounds are not kept\n");
    }
  }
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
