#pragma once
// The per-user folder that a start from the desktop menu plays in. A launcher starts
// programs in the home folder, where the game's Fields folder would neither hold the
// example boards nor be a sensible place for the user's own; so such a start moves into
// a data folder of its own first and offers the installed examples there.

#include <string>

namespace vexa {

// $XDG_DATA_HOME/vexa, or HOME/.local/share/vexa when XDG_DATA_HOME is unset, empty or
// relative (a relative one is to be ignored). Empty when HOME does not help either.
// Either argument may be null.
std::string UserFolderPath(const char* xdgDataHome, const char* home);

// How entering the user folder went. Problem is a German sentence for the user, empty
// when all went well; the game starts either way, in the user folder when Entered.
struct TUserFolderResult {
  bool Entered = false;
  std::string Problem;
};

// Creates the folder (with its parents) and makes it the working directory, creates
// its Fields folder and copies each board of boardsDir into it that was never offered
// before; a file already there is never replaced. What was offered is noted in the
// folder, so that an example the user deleted stays deleted.
TUserFolderResult EnterUserFolder(const std::string& folder, const std::string& boardsDir);

// Copies the boards NAME.VEXA of boardsDir that the record (one name a line) does not
// name into fieldsDir and adds them to the record. Only regular files are copied, never
// through a symbolic link on either side. Returns the problem text or an empty string.
std::string OfferInstalledBoards(const std::string& boardsDir, const std::string& fieldsDir,
                                 const std::string& recordFile);

}  // namespace vexa
