/*
 * Makes a per-user data folder the working directory and puts in it the installed example boards
 * that were not offered there before. EnterUserFolder first creates and enters the folder, then
 * checks its board folder, and copies boards only if that check finds no problem. The copying
 * reads a record of names, skips those listed, and appends the names it has dealt with at the end.
 * Failures travel upwards as errno values and become sentences for the user on the way, with an
 * empty string meaning success.
 */
#include "startup/UserFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>
#include <vector>

namespace vexa {

namespace fs = std::filesystem;

namespace {

const char* const FieldFolder = "Fields";
const char* const OfferedRecord = "offered-boards";
const std::string BoardExtension = ".VEXA";
// Boards are a few hundred bytes; anything much larger is no board of ours.
const off_t MaxBoardBytes = 1 << 20;

std::string Reason(int error) {
  switch (error) {
    case EACCES:
    case EPERM: return "keine Berechtigung";
    case ENOSPC:
    case EDQUOT: return "kein Platz mehr";
    case EROFS: return "nur lesbares Dateisystem";
    case ENOTDIR:
    case EEXIST: return "dort liegt eine Datei statt eines Ordners";
    default: return std::strerror(error);
  }
}

// The length test comes first because it keeps the subtraction from wrapping. "A.VEXA" has 6
// characters against 5, so the comparison starts at index 1 and matches; ".VEXA" alone fails.
bool IsBoardName(const std::string& name) {
  return name.size() > BoardExtension.size() && name[0] != '.' &&
         name.compare(name.size() - BoardExtension.size(), BoardExtension.size(), BoardExtension) == 0;
}

// A file descriptor closed when it goes out of scope.
class TFile {
public:
  explicit TFile(int fd) : Fd(fd) {}
  ~TFile() {
    if (Fd >= 0) close(Fd);
  }
  // A copy would close the same descriptor a second time, perhaps after its number had been
  // reused.
  TFile(const TFile&) = delete;
  TFile& operator=(const TFile&) = delete;
  int Fd;
};

// The contents of a regular file of board size; false for anything else, a symbolic
// link included (O_NOFOLLOW), and without blocking on a named pipe (O_NONBLOCK).
bool ReadBoard(const fs::path& source, std::string& contents) {
  TFile in(open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat info {};
  // The checks use the open descriptor rather than the path, so they apply to the very file read
  // below, even if the name is replaced meanwhile.
  if (in.Fd < 0 || fstat(in.Fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > MaxBoardBytes) return false;
  contents.resize(size_t(info.st_size));
  size_t done = 0;
  while (done < contents.size()) {
    const ssize_t n = read(in.Fd, contents.data() + done, contents.size() - done);
    // Zero here means the file became shorter after fstat; contents then holds only part of a
    // board and must not be used.
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

enum class TCopy { Copied, AlreadyThere, Failed };

// O_EXCL refuses any existing name, a dangling symbolic link included, so the copy
// can neither replace the user's file nor write where a link points.
TCopy WriteNewBoard(const fs::path& target, const std::string& contents, int& error) {
  TFile out(open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
  if (out.Fd < 0) {
    error = errno;
    return error == EEXIST ? TCopy::AlreadyThere : TCopy::Failed;
  }
  const ssize_t n = write(out.Fd, contents.data(), contents.size());
  if (n == ssize_t(contents.size())) return TCopy::Copied;
  // A short write sets no errno, so it is reported as a full disk. The code is saved before
  // unlink, which may change errno.
  error = n < 0 ? errno : ENOSPC;
  unlink(target.c_str());  // a cut board would look like the user's own next time
  return TCopy::Failed;
}

std::set<std::string> ReadRecord(const std::string& recordFile) {
  std::set<std::string> names;
  std::ifstream in(recordFile);
  for (std::string line; std::getline(in, line);) names.insert(line);
  return names;
}

// A record that cannot be written only means the examples are offered again next time.
void AddToRecord(const std::string& recordFile, const std::vector<std::string>& names) {
  // Without this, opening for append would create an empty record.
  if (names.empty()) return;
  std::ofstream out(recordFile, std::ios::app);
  for (const std::string& name : names) out << name << '\n';
}

std::string FieldsProblem(const fs::path& fields) {
  struct stat info {};
  if (mkdir(fields.c_str(), 0777) == 0) return {};
  if (errno != EEXIST) return "Der Ordner " + fields.string() + " lässt sich nicht anlegen: " + Reason(errno) + ".";
  // stat follows links, so a link to a folder is accepted, while a dangling one, for which mkdir
  // also reports EEXIST, is refused.
  if (stat(fields.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
    return fields.string() + " ist kein Ordner: dort lassen sich keine Spielfelder laden oder speichern.";
  // Creating a file in a folder needs both write and search permission.
  if (access(fields.c_str(), W_OK | X_OK) != 0)
    return "In " + fields.string() + " lassen sich keine Spielfelder speichern: " + Reason(errno) + ".";
  return {};
}

}  // namespace

std::string UserFolderPath(const char* xdgDataHome, const char* home) {
  // The test for a leading slash also rules out empty and relative values: "data" with home
  // "/home/u" gives "/home/u/.local/share/vexa".
  if (xdgDataHome && xdgDataHome[0] == '/') return (fs::path(xdgDataHome) / "vexa").string();
  if (home && home[0] == '/') return (fs::path(home) / ".local/share/vexa").string();
  return {};
}

std::string OfferInstalledBoards(const std::string& boardsDir, const std::string& fieldsDir,
                                 const std::string& recordFile) {
  const std::set<std::string> offered = ReadRecord(recordFile);
  std::vector<std::string> newlyOffered;
  std::string problem;
  std::error_code ec;
  // With an error code the iterator does not throw; a boards folder that cannot be opened ends the
  // loop at once and is not reported as a problem.
  for (fs::directory_iterator it(boardsDir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::string contents;
    if (!IsBoardName(name) || offered.count(name) || !ReadBoard(it->path(), contents)) continue;
    int error = 0;
    const TCopy result = WriteNewBoard(fs::path(fieldsDir) / name, contents, error);
    if (result == TCopy::Failed) {
      problem = "Die Beispielfelder lassen sich nicht nach " + fieldsDir + " kopieren: " + Reason(error) + ".";
      break;
    }
    // A name already present in the target counts as offered too. A board that failed to copy is
    // not noted, so the next start tries it again, while those before it are still recorded after
    // the break.
    newlyOffered.push_back(name);
  }
  AddToRecord(recordFile, newlyOffered);
  return problem;
}

TUserFolderResult EnterUserFolder(const std::string& folder, const std::string& boardsDir) {
  TUserFolderResult result;
  if (folder.empty()) {
    result.Problem = "Der Ordner für die Spielfelder ist unbekannt, weil HOME nicht gesetzt ist.";
    return result;
  }
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec || chdir(folder.c_str()) != 0) {
    // chdir is not tried when creating the folder failed, so errno is meaningful only if ec is
    // clear.
    const int error = ec ? ec.value() : errno;
    result.Problem = "Der Ordner " + folder + " lässt sich nicht verwenden: " + Reason(error) + ".";
    return result;
  }
  result.Entered = true;
  // The working directory has already changed, so folder must be absolute, as UserFolderPath
  // returns it; a relative one would now be looked up inside itself.
  const fs::path fields = fs::path(folder) / FieldFolder;
  result.Problem = FieldsProblem(fields);
  if (result.Problem.empty())
    result.Problem = OfferInstalledBoards(boardsDir, fields.string(), (fs::path(folder) / OfferedRecord).string());
  return result;
}

}  // namespace vexa
