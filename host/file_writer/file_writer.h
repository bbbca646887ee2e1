// The one way the programs write a file (a worksheet, a picture, a record): into a new hidden
// file beside the target, which takes the target's name only once it is whole, so that a reader,
// a full disk or a size limit never leaves half a file, and an old file stays as it was until its
// replacement is complete. Linux and Windows alike.
#pragma once

#include <string>
#include <string_view>

namespace file_writer {

// Who may read a file made anew (a replaced file keeps the permissions it had).
enum class Access {
  shared,      // as the user's umask allows, as files usually are
  owner_only,  // the owner alone (0600 on Linux), for what is the user's own
};

// How sure a commit is that the bytes are on the disk.
enum class Durability {
  synced,  // flushed to the disk before the rename, so a power cut leaves the old or the new file
  cached,  // left to the system, for output that is made again at will (the replay's pictures)
};

// A file being written. open() creates a temporary file beside `path` named after it, the process
// and a counter ("dir/.sheet.html.4711-0.tmp"): always a new name, made without following a
// symbolic link. write() appends; commit() flushes, checks, closes and renames it over `path`,
// replacing a file or a symbolic link there as a name (a link's target is never written). A file
// that is not committed is removed, by abandon() or when the object goes. On Linux the temporary
// file is made, renamed and removed relative to its folder as opened, so a folder moved away
// while a file is written still loses its temporary file. A path that names something other than
// a file or a link (a folder, a FIFO, a device) is refused. open() ignores SIGXFSZ (unless the
// program handles it), so that passing a file-size limit is an error with a message.
//
// Each failure leaves `path` as it was and sets error() to "cannot write PATH: REASON", the path
// shown as host::printable shows it.
class NewFile {
 public:
  NewFile() = default;
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;
  ~NewFile();

  // Creates the temporary file for `path`; false, with error(), when it cannot.
  bool open(const std::string& path, Access access = Access::shared,
            Durability durability = Durability::synced);
  // Appends `bytes`; false, with error(), when they cannot all be written.
  bool write(std::string_view bytes);
  // Puts the file in place of `path`; false, with error(), when any step fails.
  bool commit();
  // Removes the temporary file; `path` stays as it was.
  void abandon();
  // Abandons the file with `reason` as the error, for a failure of what was to be written.
  void fail(const std::string& reason);

  // Why the last step failed, as a message; empty while all went well.
  const std::string& error() const { return error_; }

 private:
  bool refuse(const std::string& reason);
  bool refuse_errno(int error_number);

  std::string path_;
  std::string name_;       // the target's name in its folder
  std::string temp_name_;  // the temporary file's name in the same folder
  std::string error_;
  std::string folder_prefix_;  // Windows: the folder part of the path, "" or ending in a separator
  int folder_fd_ = -1;         // Linux: the folder, as opened
  int fd_ = -1;
  Durability durability_ = Durability::synced;
  bool failed_ = false;
};

// Writes `bytes` as the whole file `path` (see NewFile); false, with `error`, when it cannot.
bool write_file(const std::string& path, std::string_view bytes, std::string& error,
                Access access = Access::shared);

// Writes `bytes` to standard output, unchanged (no "\r" added on Windows), and flushes it; false,
// with "cannot write to standard output: REASON" in `error`, when any of it was not written.
bool write_standard_output(std::string_view bytes, std::string& error);

}  // namespace file_writer
