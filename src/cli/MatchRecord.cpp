/*
 * Checks the folder for match records, builds the text of each record and writes it under a
 * numbered name. The folder is checked once before play; the other steps run per game on worker
 * threads, which share no state here and write to different names.
 */
#include "MatchRecord.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Args.h"
#include "Lines.h"
#include "board/SafeFile.h"

namespace vexa {

namespace {

constexpr int LinesPerTextLine = 10;

// A board file's name may hold a line break, which would end the comment early.
std::string OneLine(std::string text) {
  // The cast matters where char is signed: the bytes of UTF-8 letters would be negative there and
  // be replaced too.
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  return text;
}

}  // namespace

void CheckRecordFolder(const std::string& folder) {
  const std::string what = "--record folder '" + Echo(folder) + "'";
  struct stat info {};
  // lstat describes a link itself, where stat would describe its target and the next test could
  // not see the link.
  if (lstat(folder.c_str(), &info) != 0) throw TCliError("cannot use " + what + ": " + std::strerror(errno));
  if (S_ISLNK(info.st_mode)) throw TCliError("cannot use " + what + ": it is a link; name the folder itself");
  if (!S_ISDIR(info.st_mode)) throw TCliError("cannot use " + what + ": it is not a folder");
  // Creating a file in a folder takes search permission as well as write permission.
  if (access(folder.c_str(), W_OK | X_OK) != 0) throw TCliError("cannot use " + what + ": " + std::strerror(errno));
}

std::string RecordName(int32_t index) {
  char name[32];
  std::snprintf(name, sizeof name, "game-%04d.moves", index + 1);
  return name;
}

std::string RecordText(const TRecordHeader& header, int32_t index, const std::vector<TMove>& lines) {
  std::string text = "# board " + OneLine(header.Board) + " first " + std::to_string(header.Strengths[0]) + " second " +
                     std::to_string(header.Strengths[1]) + " seed " + std::to_string(header.Seed) + " game " +
                     std::to_string(index + 1) + "\n";
  for (size_t i = 0; i < lines.size(); ++i) {
    text += FormatLine(lines[i]);
    text += (i + 1) % LinesPerTextLine == 0 || i + 1 == lines.size() ? '\n' : ' ';
  }
  return text;
}

void WriteRecord(const std::string& folder, int32_t index, const std::string& text) {
  const std::string name = RecordName(index);
  const std::string target = folder + "/" + name;
  struct stat info {};
  if (lstat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
    throw TCliFailure("cannot write " + target + ": the name is taken by something other than a file");
  if (!ReplaceFile(target, TemporaryPath(folder, "." + name + "."), text))
    throw TCliFailure("cannot write " + target + ": " + std::strerror(errno));
}

}  // namespace vexa
