#include "board/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace vexa {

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
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes.data(), bytes.size());
  // A file system that cannot sync (a pipe-like target, a read-only mount) still wrote.
  ok = ok && (fsync(fd) == 0 || errno == EINVAL || errno == EROFS);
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
