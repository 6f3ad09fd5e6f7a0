/*
 * Looks after the standard streams for the tool's whole run: closed descriptors have to be filled
 * before other files are opened, writes are checked while a report is made, and the last flush and
 * close settle the exit code. OneLine keeps messages to a single line.
 */
#include "Output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "Args.h"

namespace vexa {

namespace {

std::string LostOutput(int error) { return std::string("cannot write to standard output: ") + std::strerror(error); }

}  // namespace

void HoldStandardStreams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // Standard input is held write-only and the outputs read-only: every use fails.
    const int held = open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
    // open takes the lowest free descriptor, so held is normally fd itself and must then stay
    // open.
    if (held >= 0 && held != fd) {
      dup2(held, fd);
      close(held);
    }
  }
}

void CheckStandardOutput() {
  if (std::cout.fail() || std::ferror(stdout)) throw TCliFailure(LostOutput(errno));
}

int FinishStandardOutput(int code) {
  std::cout.flush();
  bool lost = std::cout.fail() || std::fflush(stdout) != 0 || std::ferror(stdout);
  // Saved here because fclose may change errno.
  int error = errno;
  if (std::fclose(stdout) != 0 && !lost) {
    lost = true;
    error = errno;
  }
  if (!lost || code != ExitOk) return code;
  std::fprintf(stderr, "vexa-cli: %s\n", LostOutput(error).c_str());
  return ExitFailure;
}

std::string OneLine(const std::string& message) {
  std::string line;
  for (unsigned char c : message) {
    if (c == '\n') {
      line += "\\n";
    } else if (c == '\r') {
      line += "\\r";
    } else if (c == '\t') {
      line += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02x", c);
      line += escape;
    } else {
      // Bytes from 0x80 up pass unchanged, so UTF-8 text survives.
      line += char(c);
    }
  }
  return line;
}

}  // namespace vexa
