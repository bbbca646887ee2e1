// factor-drill-replay: runs the drill with no window from a key script and prints the screen at
// every wait as one JSON line.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "host/headless/answer_host.h"
#include "host/headless/headless_host.h"
#include "host/headless/key_source.h"
#include "host/headless/snapshot.h"
#include "host/png/png_writer.h"
#include "runtime/frame.h"
#include "runtime/reading.h"

namespace {

constexpr char kUsage[] =
    "usage: factor-drill-replay [--clock S] [--png DIR] [--final] [--reading] [--keys-file F]\n"
    "                           [--answers] [KEY ...]\n"
    "  KEY: a character, a longer token typed character by character, or one of {Enter} {Esc}\n"
    "       {BS} {Tab} {Space} {Up} {Down} {Left} {Right} {Close} {GiveUp}\n"
    "  --clock S      seconds since midnight that seed the random generator, a plain decimal\n"
    "                 from 0 to below 86400 (12, 12.5)\n"
    "  --png DIR      also write DIR/wait-NNNN.png at every wait\n"
    "  --final        print only the last wait\n"
    "  --reading      add the screen in words, a line of text each, as \"reading\"\n"
    "  --keys-file F  more keys from F, separated by white space, after the arguments; F may be\n"
    "                 a pipe or a FIFO, and - is standard input\n"
    "  --answers      answer mode: at the hint line the keys type the two numbers, {Enter}\n"
    "                 submits them and {GiveUp} is わからない; the waits gain the score, the\n"
    "                 entry and its mark, and at the end prompt the round\n"
    "exit status: 0 the drill ended, 1 it faulted, 2 wrong arguments or keys, 3 the keys ran out,\n"
    "             4 an output could not be written\n";

// The process's exit statuses beside the drill's own 0 and 1.
constexpr int kExitUsage = 2;
constexpr int kExitKeysSpent = 3;
constexpr int kExitWriteFailed = 4;

// Standard output and error with every write checked: the first failure is kept, and nothing more
// is written to a stream that has failed.
class Output {
 public:
  // Writes `text` and a line break to standard output.
  void line(std::string_view text) {
    if (out_failed_) return;
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fputc('\n', stdout) == EOF) {
      out_failed("cannot write the output");
    }
  }
  // Writes a message, as it is, to standard error.
  void message(std::string_view text) {
    if (err_failed_) return;
    if (std::fwrite(text.data(), 1, text.size(), stderr) != text.size() ||
        std::fflush(stderr) == EOF) {
      err_failed_ = true;
    }
  }
  // Writes what standard output still holds; false when any write failed.
  bool finish() {
    if (!out_failed_ && (std::fflush(stdout) == EOF || std::ferror(stdout))) {
      out_failed("cannot write the output");
    }
    return !failed();
  }
  bool out_failed() const { return out_failed_; }
  bool failed() const { return out_failed_ || err_failed_; }

 private:
  void out_failed(const char* what) {
    const int error = errno;
    out_failed_ = true;
    message(std::string("factor-drill-replay: ") + what + ": " + std::strerror(error) + "\n");
  }

  bool out_failed_ = false;
  bool err_failed_ = false;
};

struct Options {
  std::optional<double> clock;
  std::string png_dir;
  bool final_only = false;
  bool reading = false;
  bool answers = false;
  std::optional<std::string> keys_file;
  std::vector<std::string> tokens;
  std::vector<int> token_args;  // where each token stands among the arguments, from 1
  bool help = false;
};

// The seconds since midnight of --clock: plain decimal text ("12", "12.5", ".5"; "-0" is 0), as
// the drill's clock holds them, a single, from 0 to below 86400. Exponents, hexadecimal, blanks,
// signs on other values and "inf" are refused, and so is a value that rounds to 86400 as a single
// (86399.999), which no set number names; nothing, with the reason in `problem`.
std::optional<double> parse_clock(const std::string& text, std::string& problem) {
  const std::string shown = headless::printable_token(text, 20);
  std::size_t at = text[0] == '-' ? 1 : 0;
  const std::size_t digits = std::min(text.find_first_not_of("0123456789", at), text.size()) - at;
  std::size_t fraction = 0;
  if (at + digits < text.size() && text[at + digits] == '.') {
    const std::size_t from = at + digits + 1;
    fraction = std::min(text.find_first_not_of("0123456789", from), text.size()) - from;
    at = from + fraction;
  } else {
    at += digits;
  }
  if (digits + fraction == 0 || at != text.size()) {
    problem =
        "--clock takes seconds since midnight as a plain decimal, 0 to 86399 (12 or 12.5), "
        "not \"" +
        shown + "\"";
    return std::nullopt;
  }
  // Plain decimal text is what strtod reads in the C locale, which the tool never changes.
  const double seconds = std::strtod(text.c_str(), nullptr) + 0.0;  // -0 becomes 0
  const float held = static_cast<float>(seconds);
  if (!(seconds >= 0 && held >= 0 && held < 86400)) {
    problem = "--clock takes seconds since midnight, 0 to 86399, not \"" + shown + "\"";
    if (seconds >= 0 && seconds < 86400) {
      problem += ", which the drill's clock (a single) holds as 86400";
    }
    return std::nullopt;
  }
  return seconds;
}

// Reads the command line into `options`; the problem when it is wrong, else nothing.
std::optional<std::string> parse_options(int argc, char** argv, Options& options) {
  std::vector<std::string> seen;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool is_option = arg.size() > 2 && arg.compare(0, 2, "--") == 0;
    if (!is_option && arg != "-h") {
      options.tokens.push_back(arg);
      options.token_args.push_back(i);
      continue;
    }
    for (const std::string& before : seen) {
      if (before == arg) return arg + " is given twice";
    }
    seen.push_back(arg);
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (arg == "--clock") {
      if (!value) return "--clock needs a number of seconds";
      std::string problem;
      options.clock = parse_clock(argv[++i], problem);
      if (!options.clock) return problem;
    } else if (arg == "--png") {
      if (!value || !*value) return "--png needs a folder";
      options.png_dir = argv[++i];
    } else if (arg == "--final") {
      options.final_only = true;
    } else if (arg == "--reading") {
      options.reading = true;
    } else if (arg == "--answers") {
      options.answers = true;
    } else if (arg == "--keys-file") {
      if (!value || !*value) return "--keys-file needs a file";
      options.keys_file = argv[++i];
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else {
      return "unknown option " + headless::printable_token(arg);
    }
  }
  return std::nullopt;
}

// The key file named on the command line, "-" being standard input; nullptr, with `error` set,
// when it cannot be read.
std::unique_ptr<headless::KeyFile> open_key_file(const std::string& path, std::string& error) {
  if (path != "-") return headless::KeyFile::open(path, error);
  const int fd = ::dup(STDIN_FILENO);
  if (fd < 0) {
    error = std::string("cannot read standard input: ") + std::strerror(errno);
    return nullptr;
  }
  return std::make_unique<headless::KeyFile>(fd, "standard input");
}

// Watches the run: prints every wait, or only the last one in --final mode, and writes the
// pictures. The first picture that cannot be written stops the run.
class Observer {
 public:
  Observer(const Options& options, Output& out) : options_(options), out_(out) {}

  // Adds answer mode's fields from `session` to every wait's line.
  void show_answers(const answers::Session& session) { session_ = &session; }

  void see(const headless::WaitView& view) {
    last_number_ = view.number;
    last_kind_ = view.kind;
    last_beeps_ = view.beeps;
    last_offer_ = view.offer;
    last_prompt_ = view.prompt;
    if (session_) last_answers_ = headless::answer_fields(*session_);
    if (options_.reading) last_reading_ = view.words.lines();
    if (!options_.png_dir.empty()) {
      const std::uint8_t* pixels = view.frame.pixels();
      frame_.assign(pixels, pixels + rt::kWidthPx * rt::kHeightPx);
    }
    if (options_.final_only) {
      last_text_ = view.words.text();
      return;
    }
    out_.line(
        with_answers(headless::wait_json(view.number, view.kind, view.beeps, view.words.text(),
                                         view.number == 1, &view.offer, reading(), view.prompt)));
    if (!options_.png_dir.empty()) write_picture(view.number);
  }

  // In --final mode, prints the last wait and writes its picture.
  void finish() {
    if (!options_.final_only || last_number_ == 0) return;
    out_.line(with_answers(headless::wait_json(last_number_, last_kind_, last_beeps_, last_text_,
                                               true, &last_offer_, reading(), last_prompt_)));
    if (!options_.png_dir.empty()) write_picture(last_number_);
  }

  // True once an output failed: the run goes no further.
  bool stopped() const { return out_.out_failed() || !picture_problem_.empty(); }
  // The picture that could not be written, as a message; empty when all were.
  const std::string& picture_problem() const { return picture_problem_; }

 private:
  // The last wait's screen in words, when asked for.
  const std::vector<std::string>* reading() const {
    return options_.reading ? &last_reading_ : nullptr;
  }

  // A wait's line with answer mode's fields, if any, before its closing brace.
  std::string with_answers(std::string line) const {
    if (!last_answers_.empty()) line.insert(line.size() - 1, last_answers_);
    return line;
  }

  void write_picture(std::uint64_t number) {
    char name[48];
    std::snprintf(name, sizeof name, "/wait-%04" PRIu64 ".png", number);
    const std::string path = options_.png_dir + name;
    std::string error;
    if (!png_writer::write_png(path, {rt::kWidthPx, rt::kHeightPx, frame_, &rt::palette()},
                               error)) {
      picture_problem_ = error;
    }
  }

  const Options& options_;
  Output& out_;
  std::uint64_t last_number_ = 0;
  rt::Wait last_kind_ = rt::Wait::key;
  std::uint64_t last_beeps_ = 0;
  rt::TextLayer last_text_{};
  rt::KeyOffer last_offer_{};
  rt::Prompt last_prompt_ = rt::Prompt::none;
  const answers::Session* session_ = nullptr;
  std::string last_answers_;
  std::vector<std::string> last_reading_;
  std::vector<std::uint8_t> frame_;
  std::string picture_problem_;
};

// Prints the run's last line and gives the exit status. A problem that stopped the run (a bad key,
// an unwritten picture) ends it with {"end": "error", ...} and its message on standard error.
int report_end(const headless::RunResult& result, const headless::HeadlessHost& host,
               const headless::KeyScript& keys, const Observer& observer, Output& out) {
  int status = result.exit_code;
  std::string problem;
  if (!observer.picture_problem().empty()) {
    problem = observer.picture_problem();
    status = kExitWriteFailed;
  } else if (!keys.error().empty() && result.end == headless::RunResult::End::keys) {
    problem = keys.error();
    status = kExitUsage;
  }
  if (!problem.empty()) {
    out.line("{\"end\": \"error\", \"message\": " + headless::json_string(problem) + "}");
    out.message("factor-drill-replay: " + problem + "\n");
    if (status == kExitUsage) out.message(kUsage);
  } else if (result.end == headless::RunResult::End::exit) {
    out.line("{\"end\": \"exit\", \"code\": " + std::to_string(result.exit_code) + "}");
  } else if (result.end == headless::RunResult::End::keys) {
    out.line("{\"end\": \"keys\"}");
    status = kExitKeysSpent;
  } else {
    out.line("{\"end\": \"fault\", \"message\": " + headless::json_string(host.fault_text()) + "}");
    out.message(host.fault_text());
  }
  return out.finish() ? status : kExitWriteFailed;
}

// A usage message on standard error, and the status for it.
int usage(Output& out, const std::string& problem) {
  out.message("factor-drill-replay: " + problem + "\n" + kUsage);
  return out.finish() ? kExitUsage : kExitWriteFailed;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  // The JSON lines end in "\n" alone on every system, so that the output is the same bytes
  // everywhere; Windows' text mode would add "\r" before each.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stdin), _O_BINARY);
#endif
#ifdef SIGXFSZ
  // Past a file-size limit (ulimit -f) a write then fails with EFBIG, which is reported, instead
  // of the signal ending the program with a picture half written.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  // A wait's line is about 4 KB: a larger buffer than stdio's own writes in fewer calls. A
  // terminal still gets each line as it is printed.
  static char out_buffer[1 << 16];
  if (!isatty(STDOUT_FILENO)) std::setvbuf(stdout, out_buffer, _IOFBF, sizeof out_buffer);
  Output out;
  Options options;
  if (const std::optional<std::string> problem = parse_options(argc, argv, options)) {
    return usage(out, *problem);
  }
  if (options.help) {
    out.line(std::string_view(kUsage, sizeof kUsage - 2));
    return out.finish() ? 0 : kExitWriteFailed;
  }
  std::vector<headless::Arrival> first_keys;
  std::string error;
  for (std::size_t i = 0; i < options.tokens.size(); ++i) {
    if (!headless::parse_script({options.tokens[i]}, first_keys, error)) {
      return usage(out, "argument " + std::to_string(options.token_args[i]) + ": " +
                            headless::printable_token(error));
    }
  }
  std::unique_ptr<headless::KeyFile> file;
  if (options.keys_file) {
    file = open_key_file(*options.keys_file, error);
    if (!file) return usage(out, error);
  }
  headless::KeyScript keys(std::move(first_keys), std::move(file));
  Observer observer(options, out);
  const headless::HeadlessHost::KeySource source = [&]() -> std::optional<headless::Arrival> {
    if (observer.stopped()) return std::nullopt;
    return keys.next();
  };
  std::unique_ptr<headless::HeadlessHost> host;
  if (options.answers) {
    auto answer_host = std::make_unique<headless::AnswerHost>(source, options.clock);
    // A whole --clock is a set, as the desktop's --set is.
    if (options.clock && *options.clock == static_cast<int>(*options.clock)) {
      answer_host->use_set(static_cast<int>(*options.clock));
    }
    observer.show_answers(answer_host->session());
    host = std::move(answer_host);
  } else {
    host = std::make_unique<headless::HeadlessHost>(source, options.clock);
  }
  host->set_observer([&](const headless::WaitView& view) { observer.see(view); });
  const headless::RunResult result = headless::run_drill(*host);
  observer.finish();
  return report_end(result, *host, keys, observer, out);
}
