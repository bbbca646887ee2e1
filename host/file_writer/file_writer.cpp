// Writes files whole or not at all: a new temporary file beside the target, checked at every
// step, then renamed over it. Linux works relative to the folder's descriptor (openat, renameat,
// unlinkat); Windows by path, replacing the target with MoveFileEx.
#include "host/file_writer/file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#include <process.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "host/open_flags.h"
#include "host/printable.h"

namespace file_writer {
namespace {

// What ends a folder's name in a path.
#ifdef _WIN32
constexpr char kSeparators[] = "/\\";
#else
constexpr char kSeparators[] = "/";
#endif

// The target's name as the temporary file's name carries it: cut to 100 bytes (at a character's
// start), so that a target whose name is as long as a folder allows still gets a temporary file.
std::string name_for_temporary(const std::string& name) {
  std::size_t end = std::min<std::size_t>(name.size(), 100);
  while (end < name.size() && end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) {
    --end;
  }
  return name.substr(0, end);
}

// The next temporary name for `name`: ".NAME.PID-N.tmp".
std::string temporary_name(const std::string& name) {
  static std::atomic<unsigned> counter{0};
#ifdef _WIN32
  const long pid = _getpid();
#else
  const long pid = static_cast<long>(getpid());
#endif
  std::string temp = ".";
  temp += name_for_temporary(name);
  temp += '.';
  temp += std::to_string(pid);
  temp += '-';
  temp += std::to_string(counter.fetch_add(1));
  temp += ".tmp";
  return temp;
}

// Past a file-size limit (ulimit -f) the system sends SIGXFSZ, which ends the process with half a
// file written; ignored, the write fails with EFBIG and is reported. A handler of the program's
// own is left alone. Looked at before every file, as anything may have set the signal back.
void ignore_size_limit_signal() {
#ifdef SIGXFSZ
  struct sigaction now {};
  if (sigaction(SIGXFSZ, nullptr, &now) == 0 && now.sa_handler == SIG_DFL) {
    std::signal(SIGXFSZ, SIG_IGN);
  }
#endif
}

#ifndef _WIN32
// Why something that is not a file or a link cannot be written over, or nullptr.
const char* not_a_file(mode_t mode) {
  if (S_ISREG(mode) || S_ISLNK(mode)) return nullptr;
  if (S_ISFIFO(mode)) return "a FIFO, not a file";
  if (S_ISSOCK(mode)) return "a socket, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a file";
  return "not a file";
}
#endif

}  // namespace

NewFile::~NewFile() {
  abandon();
}

bool NewFile::refuse(const std::string& reason) {
  error_ = "cannot write " + host::printable(path_) + ": " + reason;
  failed_ = true;
  abandon();
  return false;
}

bool NewFile::refuse_errno(int error_number) {
  return refuse(std::strerror(error_number));
}

void NewFile::fail(const std::string& reason) {
  refuse(reason);
}

bool NewFile::open(const std::string& path, Access access, Durability durability) {
  abandon();
  error_.clear();
  failed_ = false;
  path_ = path;
  durability_ = durability;
  ignore_size_limit_signal();
  if (path.empty() || std::strchr(kSeparators, path.back()) != nullptr) {
    return refuse("not a file name");
  }
  const std::size_t slash = path.find_last_of(kSeparators);
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  name_ = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name_ == "." || name_ == "..") return refuse("not a file name");
#ifdef _WIN32
  static_cast<void>(access);
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return refuse_errno(EISDIR);
  }
  folder_prefix_ = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp_name_ = temporary_name(name_);
    fd_ = ::_open((folder_prefix_ + temp_name_).c_str(),
                  _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
    if (fd_ >= 0 || errno != EEXIST) break;
  }
#else
  folder_fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
#ifdef O_PATH
  // A folder that may be written but not listed is still a folder to write in.
  if (folder_fd_ < 0 && errno == EACCES) {
    folder_fd_ = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  }
#endif
  if (folder_fd_ < 0) return refuse_errno(errno);
  mode_t mode = access == Access::owner_only ? 0600 : 0666;
  bool keep_mode = false;
  struct stat existing {};
  if (::fstatat(folder_fd_, name_.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISDIR(existing.st_mode)) return refuse_errno(EISDIR);
    if (const char* kind = not_a_file(existing.st_mode)) return refuse(kind);
    if (S_ISREG(existing.st_mode)) {
      mode = existing.st_mode & 0777;
      keep_mode = true;
    }
  } else if (errno != ENOENT) {
    return refuse_errno(errno);
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp_name_ = temporary_name(name_);
    fd_ = ::openat(folder_fd_, temp_name_.c_str(),
                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd_ >= 0 || errno != EEXIST) break;
  }
  // The replaced file's permissions, which the umask would otherwise narrow.
  if (fd_ >= 0 && keep_mode) static_cast<void>(::fchmod(fd_, mode));
#endif
  if (fd_ < 0) {
    const int error_number = errno;
    temp_name_.clear();
    return refuse_errno(error_number);
  }
  return true;
}

bool NewFile::write(std::string_view bytes) {
  if (fd_ < 0) return failed_ ? false : refuse("the file is not open");
  while (!bytes.empty()) {
#ifdef _WIN32
    const unsigned chunk = static_cast<unsigned>(std::min<std::size_t>(bytes.size(), 1u << 30));
    const int n = ::_write(fd_, bytes.data(), chunk);
#else
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
#endif
    if (n < 0 && errno == EINTR) continue;
    // A write that takes only part (the disk filled up) is continued; the next one says why.
    if (n <= 0) return refuse_errno(n < 0 ? errno : EIO);
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool NewFile::commit() {
  if (fd_ < 0) return failed_ ? false : refuse("the file is not open");
    // A disk may report that it is full only when the file is flushed or closed.
#ifdef _WIN32
  if (durability_ == Durability::synced && ::_commit(fd_) != 0) return refuse_errno(errno);
  const int closed = ::_close(fd_);
#else
  if (durability_ == Durability::synced && ::fsync(fd_) != 0 && errno != EINVAL) {
    return refuse_errno(errno);
  }
  const int closed = ::close(fd_);
#endif
  fd_ = -1;
  if (closed != 0 && errno != EINTR) return refuse_errno(errno);
#ifdef _WIN32
  const std::string temp = folder_prefix_ + temp_name_;
  if (!MoveFileExA(temp.c_str(), path_.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return refuse(std::system_category().message(static_cast<int>(GetLastError())));
  }
#else
  if (::renameat(folder_fd_, temp_name_.c_str(), folder_fd_, name_.c_str()) != 0) {
    return refuse_errno(errno);
  }
  // The rename itself on the disk; a folder opened only as a path cannot be synced, nor need be.
  if (durability_ == Durability::synced) static_cast<void>(::fsync(folder_fd_));
#endif
  temp_name_.clear();
  abandon();
  return true;
}

void NewFile::abandon() {
#ifdef _WIN32
  if (fd_ >= 0) ::_close(fd_);
  if (!temp_name_.empty()) ::_unlink((folder_prefix_ + temp_name_).c_str());
#else
  if (fd_ >= 0) ::close(fd_);
  if (!temp_name_.empty()) ::unlinkat(folder_fd_, temp_name_.c_str(), 0);
  if (folder_fd_ >= 0) ::close(folder_fd_);
  folder_fd_ = -1;
#endif
  fd_ = -1;
  temp_name_.clear();
}

bool write_file(const std::string& path, std::string_view bytes, std::string& error,
                Access access) {
  NewFile file;
  const bool written = file.open(path, access) && file.write(bytes) && file.commit();
  if (!written) error = file.error();
  return written;
}

bool write_standard_output(std::string_view bytes, std::string& error) {
#ifdef _WIN32
  std::fflush(stdout);
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  errno = 0;
  // Each step is checked: stdio on Windows may report a full disk only at the flush, and
  // fclose's result cannot be relied on there.
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() &&
                       std::fflush(stdout) == 0 && !std::ferror(stdout);
  if (!written) {
    error = std::string("cannot write to standard output: ") +
            (errno != 0 ? std::strerror(errno) : "a write failed");
  }
  return written;
}

}  // namespace file_writer
