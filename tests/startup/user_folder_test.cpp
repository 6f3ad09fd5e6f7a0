// The per-user folder of a start from the desktop menu: where it is, how the example
// boards get there, what is refused, and the game started as its launcher entry says.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "board/RasterField.h"
#include "startup/UserFolder.h"

namespace fs = std::filesystem;
using vexa::EnterUserFolder;
using vexa::OfferInstalledBoards;
using vexa::UserFolderPath;

namespace {

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A scratch folder per test; the working directory is restored, as entering the user
// folder changes it.
class UserFolderTest : public testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vexa-user-folder-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    Scratch = pattern;
    Before = fs::current_path();
  }
  void TearDown() override {
    fs::current_path(Before);
    fs::remove_all(Scratch);
  }
  fs::path Scratch, Before;
};

TEST(UserFolderPathTest, FollowsXdgDataHomeOnlyWhenAbsolute) {
  struct Case {
    const char* xdg;
    const char* home;
    std::string expected;
  };
  for (const Case& c : std::vector<Case>{{"/data", "/home/a", "/data/vexa"},
                                         {"data", "/home/a", "/home/a/.local/share/vexa"},
                                         {"", "/home/a", "/home/a/.local/share/vexa"},
                                         {nullptr, "/home/a", "/home/a/.local/share/vexa"},
                                         {nullptr, "home", ""},
                                         {nullptr, nullptr, ""}})
    EXPECT_EQ(UserFolderPath(c.xdg, c.home), c.expected) << (c.xdg ? c.xdg : "(unset)");
}

// The installed folder holds odd entries beside two boards; the user's folder already
// has a board of the same name and a link where the other would go.
TEST_F(UserFolderTest, CopiesOnlyNewRegularBoardsAndNeverThroughLinks) {
  const fs::path boards = Scratch / "boards", fields = Scratch / "Fields", record = Scratch / "offered";
  fs::create_directories(boards / "Folder.VEXA");
  fs::create_directories(fields);
  Write(boards / "Mine.VEXA", "installed\n");
  Write(boards / "Linked.VEXA", "installed\n");
  Write(boards / "New.VEXA", "11\n11\n");
  Write(boards / "notes.txt", "no board\n");
  Write(Scratch / "secret", "not to be copied\n");
  fs::create_symlink(Scratch / "secret", boards / "Secret.VEXA");
  ASSERT_EQ(mkfifo((boards / "Pipe.VEXA").c_str(), 0644), 0);
  Write(fields / "Mine.VEXA", "the user's own\n");
  fs::create_symlink(Scratch / "elsewhere", fields / "Linked.VEXA");

  EXPECT_EQ(OfferInstalledBoards(boards.string(), fields.string(), record.string()), "");

  EXPECT_EQ(ReadAll(fields / "Mine.VEXA"), "the user's own\n");
  EXPECT_FALSE(fs::exists(Scratch / "elsewhere")) << "wrote through the link";
  EXPECT_EQ(ReadAll(fields / "New.VEXA"), "11\n11\n");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(fields)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Linked.VEXA", "Mine.VEXA", "New.VEXA"}));

  // An example the user deleted is not brought back by the next start.
  fs::remove(fields / "New.VEXA");
  EXPECT_EQ(OfferInstalledBoards(boards.string(), fields.string(), record.string()), "");
  EXPECT_FALSE(fs::exists(fields / "New.VEXA"));
}

TEST_F(UserFolderTest, ReportsWhatBlocksTheBoardsInGerman) {
  const fs::path boards = Scratch / "boards";
  fs::create_directories(boards);
  Write(boards / "Ring.VEXA", "11\n");
  Write(Scratch / "file", "");

  // Fields is a file: the folder is used, the problem named.
  fs::create_directories(Scratch / "a");
  Write(Scratch / "a/Fields", "");
  const vexa::TUserFolderResult fieldsIsFile = EnterUserFolder((Scratch / "a").string(), boards.string());
  EXPECT_TRUE(fieldsIsFile.Entered);
  EXPECT_NE(fieldsIsFile.Problem.find("Fields ist kein Ordner"), std::string::npos) << fieldsIsFile.Problem;

  // The folder itself cannot be made: the game stays where it was started.
  fs::current_path(Before);
  const vexa::TUserFolderResult underFile = EnterUserFolder((Scratch / "file/vexa").string(), boards.string());
  EXPECT_FALSE(underFile.Entered);
  EXPECT_NE(underFile.Problem.find("lässt sich nicht verwenden"), std::string::npos) << underFile.Problem;
  EXPECT_EQ(fs::current_path(), Before);

  EXPECT_FALSE(EnterUserFolder("", boards.string()).Problem.empty());

  // Copying into a Fields that is gone.
  const std::string missing = OfferInstalledBoards(boards.string(), (Scratch / "gone").string(), "");
  EXPECT_NE(missing.find("lassen sich nicht nach"), std::string::npos) << missing;
}

// The Exec line of the launcher entry with the built game in place of its program name.
std::vector<std::string> LauncherCommand() {
  std::ifstream desktop(VEXA_DESKTOP_FILE);
  std::string line;
  while (std::getline(desktop, line) && line.rfind("Exec=", 0) != 0) {
  }
  std::istringstream words(line.substr(5));
  std::vector<std::string> command;
  for (std::string word; words >> word;)
    if (word[0] != '%') command.push_back(command.empty() ? VEXA_GAME_PATH : word);
  return command;
}

pid_t Start(const std::vector<std::string>& command, const fs::path& dataHome) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
  setenv("VEXA_BOARDS_DIR", VEXA_SOURCE_BOARDS, 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  execv(argv[0], argv.data());
  _exit(127);
}

bool Running(pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == 0; }

// The game is up in its folder once its working directory is there and the examples
// are in place; it has no other sign to give without a window to look at.
bool WaitForGameIn(pid_t pid, const fs::path& folder, size_t boards) {
  for (int tries = 0; tries < 200 && Running(pid); ++tries) {
    std::error_code ec;
    const bool there = fs::read_symlink("/proc/" + std::to_string(pid) + "/cwd", ec) == folder;
    size_t count = 0;
    for (const auto& entry : fs::directory_iterator(folder / "Fields", ec)) count += entry.is_regular_file();
    if (there && count == boards) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

TEST_F(UserFolderTest, LauncherStartListsTheExamplesInTheUserFolder) {
  const std::vector<std::string> command = LauncherCommand();
  ASSERT_EQ(command, (std::vector<std::string>{VEXA_GAME_PATH, "--user-folder"}));
  const fs::path folder = Scratch / "data/vexa";
  fs::create_directories(folder / "Fields");
  Write(folder / "Fields/Ring.VEXA", "111\n111\n");

  const pid_t game = Start(command, Scratch / "data");
  ASSERT_GT(game, 0);
  const bool up = WaitForGameIn(game, folder, 5);
  const bool stillRunning = Running(game);
  kill(game, SIGTERM);
  waitpid(game, nullptr, 0);
  ASSERT_TRUE(up) << "the game did not settle in " << folder;
  EXPECT_TRUE(stillRunning);

  fs::current_path(folder);
  std::vector<std::string> listed;
  vexa::ListFieldFiles(listed);
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<std::string>{"Inseln", "Kreuz", "Ring", "Sanduhr", "Treppe"}));
  EXPECT_EQ(ReadAll("Fields/Ring.VEXA"), "111\n111\n") << "the user's board was replaced";
  EXPECT_EQ(ReadAll("Fields/Kreuz.VEXA"), ReadAll(fs::path(VEXA_SOURCE_BOARDS) / "Kreuz.VEXA"));
}

}  // namespace
