/*
 * Opens, writes and replaces files through POSIX descriptors, with a temporary file named after
 * the writing process. A save takes that name from TemporaryPath and hands it to ReplaceFile,
 * which fills the file, syncs it and renames it over the target. RemoveLeftoverTemporaries takes
 * the same name pattern apart to find files whose process has ended, so building and parsing the
 * name must stay in step.
 */
#include "board/SafeFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace vexa {

namespace {

const std::string TemporarySuffix = ".tmp";

// The process id in a temporary file's name, or 0 when the name is no such file's.
pid_t TemporaryOwner(const std::string& fileName, const std::string& prefix) {
  // At least one character must remain between prefix and suffix, which keeps std::stol from
  // getting an empty string.
  if (fileName.size() <= prefix.size() + TemporarySuffix.size()) return 0;
  if (fileName.compare(0, prefix.size(), prefix) != 0) return 0;
  if (fileName.compare(fileName.size() - TemporarySuffix.size(), TemporarySuffix.size(), TemporarySuffix) != 0)
    return 0;
  const std::string digits = fileName.substr(prefix.size(), fileName.size() - prefix.size() - TemporarySuffix.size());
  // Nine digits at most keep the number within a 32-bit pid_t: 999999999 fits, while ten digits
  // could overflow.
  if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
  return pid_t(std::stol(digits));
}

// Signal 0 delivers nothing and only tests for the process. EPERM means it exists under another
// user, so ESRCH alone counts as gone.
bool ProcessIsGone(pid_t pid) { return kill(pid, 0) != 0 && errno == ESRCH; }

}  // namespace

std::string TemporaryPath(const std::string& folder, const std::string& prefix) {
  const std::string name = prefix + std::to_string(getpid()) + TemporarySuffix;
  return folder.empty() ? name : folder + "/" + name;
}

void RemoveLeftoverTemporaries(const std::string& folder, const std::string& prefix) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::directory_iterator it(folder.empty() ? "." : folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const pid_t owner = TemporaryOwner(it->path().filename().string(), prefix);
    std::error_code typeError;
    if (owner > 0 && ProcessIsGone(owner) && it->symlink_status(typeError).type() == fs::file_type::regular) {
      std::error_code removeError;
      fs::remove(it->path(), removeError);
    }
  }
}

int OpenRegularFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat info {};
  int problem = 0;
  if (fstat(fd, &info) != 0) problem = errno;
  else if (S_ISDIR(info.st_mode)) problem = EISDIR;
  else if (!S_ISREG(info.st_mode)) problem = ENODEV;
  if (problem != 0) {
    close(fd);
    errno = problem;
    return -1;
  }
  return fd;
}

bool ReadUpTo(int fd, size_t limit, std::string& bytes) {
  bytes.clear();
  char buffer[4096];
  while (bytes.size() <= limit) {
    const ssize_t count = read(fd, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return false;
    if (count == 0) break;
    bytes.append(buffer, size_t(count));
  }
  // The last read can overshoot by most of a buffer. With limit 100 and a 5000-byte file, one full
  // read gives 4096 bytes and the cut leaves 101; a size above limit tells the caller that the
  // file is longer.
  if (bytes.size() > limit + 1) bytes.resize(limit + 1);
  return true;
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return false;
    data += written;
    size -= size_t(written);
  }
  return true;
}

bool ReplaceFile(const std::string& target, const std::string& temp, const std::string& bytes) {
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes.data(), bytes.size());
  // A file system that cannot sync (a pipe-like target, a read-only mount) still wrote.
  ok = ok && (fsync(fd) == 0 || errno == EINVAL || errno == EROFS);
  // errno is saved here because close and std::remove may overwrite it before the caller looks.
  int failure = ok ? 0 : errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    failure = errno;
  }
  if (ok && std::rename(temp.c_str(), target.c_str()) != 0) {
    ok = false;
    failure = errno;
  }
  if (!ok) {
    std::remove(temp.c_str());
    errno = failure;
  }
  return ok;
}

}  // namespace vexa
