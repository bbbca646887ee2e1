// Reading, setting aside and writing the records file.
#include "host/answers/records_file.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "host/answers/records.h"
#include "host/file_writer/file_writer.h"
#include "host/printable.h"

namespace answers {
namespace {

namespace fs = std::filesystem;

// A path as the file writer takes it: bytes on Linux, the program's code page (UTF-8, by its
// manifest) on Windows.
fs::path path_of(const std::string& path) {
  return fs::path(path);
}

// A name beside `path` for a damaged file, one that is not taken.
std::string aside_name(const std::string& path) {
  const LocalTime t = local_time_now();
  const std::string stamp = ".damaged-" + zero_padded(t.year, 4) + zero_padded(t.month, 2) +
                            zero_padded(t.day, 2) + "-" + zero_padded(t.hour, 2) +
                            zero_padded(t.minute, 2) + zero_padded(t.second, 2);
  std::string name = path + stamp;
  std::error_code error;
  for (int n = 2; fs::exists(path_of(name), error) && n < 1000; ++n) {
    name = path + stamp + "-" + std::to_string(n);
  }
  return name;
}

}  // namespace

LoadedRecords load_records(const std::string& path) {
  LoadedRecords out;
  std::error_code error;
  const fs::file_status status = fs::status(path_of(path), error);
  if (status.type() == fs::file_type::not_found) return out;
  if (status.type() != fs::file_type::regular) {
    out.problem = "it is not a file";
    return out;
  }
  std::ifstream in(path_of(path), std::ios::binary);
  if (!in) {
    out.problem = "it cannot be read";
    return out;
  }
  // One byte more than the most that is read tells a file that is too large.
  std::string text(kMostFileBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.bad()) {
    out.problem = "it cannot be read";
    return out;
  }
  text.resize(static_cast<std::size_t>(in.gcount()));
  ReadRecords read = read_records(text);
  out.rounds = std::move(read.rounds);
  out.problem = std::move(read.problem);
  return out;
}

bool keep_round(const std::string& path, const RoundRecord& round, std::string& message) {
  message.clear();
  LoadedRecords loaded = load_records(path);
  const std::string shown = host::printable(path);
  if (loaded.problem) {
    const std::string aside = aside_name(path);
    std::error_code error;
    fs::rename(path_of(path), path_of(aside), error);
    if (error) {
      // Not to be overwritten: the learner's rounds may still be in it.
      message = "the records file " + shown + " is damaged (" + *loaded.problem +
                ") and cannot be set aside (" + error.message() + "); this round is not kept";
      return false;
    }
    message = "the records file " + shown + " was damaged (" + *loaded.problem +
              "); it is kept as " + host::printable(aside) + ", and the " +
              std::to_string(loaded.rounds.size()) + " rounds read from it stay in the new file";
  }
  std::error_code error;
  const fs::path folder = path_of(path).parent_path();
  if (!folder.empty() && !fs::exists(folder, error)) {
    fs::create_directories(folder, error);
    if (!error) {
      fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
      error.clear();
    }
  }
  add_round(loaded.rounds, round);
  std::string problem;
  if (!file_writer::write_file(path, records_text(loaded.rounds), problem,
                               file_writer::Access::owner_only)) {
    message += (message.empty() ? "" : "; ") + problem + "; this round is not kept";
    return false;
  }
  return true;
}

}  // namespace answers
