// Board files that the loader must refuse, with the reason, without reading more than it
// needs; and the temporary files that interrupted saves leave behind.

#include "board/RasterField.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vexa {

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// Gives each test an empty folder of its own as the current directory, because the loader and the
// tests name board files relative to it, as in Fields/good.VEXA.
class LoaderFolder : public ::testing::Test {
protected:
  void SetUp() override {
    Previous = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "vexa-load-XXXXXX").string();
    // mkdtemp writes the unique name over the X's in place, so pattern has to be a writable string
    // and holds the real path only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    Scratch = pattern;
    fs::current_path(Scratch);
    fs::create_directory("Fields");
  }
  void TearDown() override {
    // The working directory moves back first, so that the process does not stand in a folder that
    // is being deleted. The error code keeps a failed removal from throwing out of the teardown.
    fs::current_path(Previous);
    std::error_code ec;
    fs::remove_all(Scratch, ec);
  }

  static void Write(const std::string& path, const std::string& bytes) {
    // Binary mode keeps CR LF and NUL bytes as given; the temporary stream closes at the end of
    // the statement, so the file is complete when Write returns.
    std::ofstream(path, std::ios::binary) << bytes;
  }

  fs::path Previous;
  fs::path Scratch;
};

std::string Lines(int count, const std::string& line) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line + "\r\n";
  return text;
}

// A process id that belonged to a process that has ended.
pid_t EndedProcess() {
  const pid_t child = fork();
  // _exit ends the child at once, without running the exit handlers or flushing the buffers it
  // copied from the test process.
  if (child == 0) _exit(0);
  // Until it is waited for, an ended child remains a zombie whose id still counts as existing.
  waitpid(child, nullptr, 0);
  return child;
}

}  // namespace

TEST_F(LoaderFolder, EveryRefusedBoardHasItsReason) {
  // A row of exactly the permitted width: the good board sits on both limits, and one more
  // character or one more row breaks them.
  const std::string widest(size_t(MaxRasterSide), '#');
  struct TCase {
    const char* Name;
    std::string Bytes;  // written to Fields/<Name>.VEXA
    TFieldFault Fault;
  } cases[] = {
      {"good", Lines(MaxRasterSide, widest), TFieldFault::None},
      {"empty", "", TFieldFault::NoLine},
      {"nul first", "\0##\r\n"s, TFieldFault::NoLine},
      {"blank first line", "\r\n##\r\n", TFieldFault::EmptyFirstLine},
      {"too wide", widest + "#\r\n", TFieldFault::TooWide},
      {"too high", Lines(MaxRasterSide + 1, "#"), TFieldFault::TooHigh},
      {"too many empty lines", "#\n" + std::string(1000, '\n'), TFieldFault::TooHigh},
      {"too long", "#\r\n" + std::string(MaxFieldFileBytes, '.'), TFieldFault::TooLong},
  };
  for (const TCase& c : cases) Write("Fields/"s + c.Name + ".VEXA", c.Bytes);
  // A plain open of a pipe for reading waits for a writer, and /dev/zero never ends, so a loader
  // that simply read these would hang the test.
  ASSERT_EQ(mkfifo("Fields/pipe.VEXA", 0600), 0);
  fs::create_directory("Fields/folder.VEXA");
  fs::create_symlink("/dev/zero", "Fields/device.VEXA");

  std::vector<std::pair<std::string, TFieldFault>> expected;
  for (const TCase& c : cases) expected.push_back({c.Name, c.Fault});
  // No file is made for the names from "deleted" on. The one with ".." leads to the existing good
  // board, so its refusal comes from the name alone.
  expected.insert(expected.end(), {{"pipe", TFieldFault::NotAFile},
                                   {"folder", TFieldFault::NotAFile},
                                   {"device", TFieldFault::NotAFile},
                                   {"deleted", TFieldFault::Missing},
                                   {"", TFieldFault::NoName},
                                   {" ", TFieldFault::BadName},
                                   {"../Fields/good", TFieldFault::BadName}});
  for (const auto& [name, fault] : expected) {
    TFieldLoad load;
    const TRaster raster = TRaster::CreateFromFile(name, load);
    EXPECT_EQ(load.Fault, fault) << name;
    if (fault != TFieldFault::None) {
      // A refused load still returns a usable raster, a single square that is not set.
      EXPECT_EQ(raster.Width * raster.Height, 1) << name;
      EXPECT_FALSE(raster.GetSquare(0, 0)) << name;
    }
  }
  TRaster raster(1, 1);
  EXPECT_EQ(TRaster::LoadFieldFile("Fields/good.VEXA", raster).Fault, TFieldFault::None);
  EXPECT_EQ(raster.Width, MaxRasterSide);
  EXPECT_EQ(raster.Height, MaxRasterSide);
}

// The reader decides at the first byte that breaks a rule, so a huge file costs no more
// than its first few bytes; and a CR LF split between two reads is still one break.
TEST(FieldTextReader, StopsAtTheFirstByteThatDecides) {
  const std::string widest(size_t(MaxRasterSide), '#');
  struct TCase {
    const char* What;
    std::string Text;
    size_t Decided;  // bytes taken before Feed says no further byte matters
    TFieldFault Fault;
  } cases[] = {
      {"a line break too many", "#\n" + std::string(100000, '\n'), 2 + size_t(MaxRasterSide), TFieldFault::TooHigh},
      {"a character too many", widest + std::string(100000, '#'), size_t(MaxRasterSide) + 1, TFieldFault::TooWide},
      {"a row too many", Lines(MaxRasterSide, "#") + "#" + std::string(100000, '#'), 3 * size_t(MaxRasterSide) + 1,
       TFieldFault::TooHigh},
      {"a blank first line", "\n" + std::string(100000, '#'), 1, TFieldFault::EmptyFirstLine},
      {"a NUL byte", "##\0"s + std::string(100000, '\n'), 3, TFieldFault::None},
  };
  for (const TCase& c : cases) {
    TFieldTextReader reader;
    size_t taken = 0;
    while (taken < c.Text.size() && reader.Feed(&c.Text[taken], 1)) ++taken;
    // The byte at which Feed returns false is not counted in taken, hence the one added. For the
    // blank first line the very first byte decides: taken stays 0 and Decided is 1.
    EXPECT_EQ(taken + 1, c.Decided) << c.What;
    TRaster raster(1, 1);
    EXPECT_EQ(reader.Finish(raster), c.Fault) << c.What;
  }

  TFieldTextReader split;
  const std::string parts[] = {"#.#\r", "\n.#", "#\r", "\n"};
  for (const std::string& part : parts) split.Feed(part.data(), part.size());
  TRaster raster(1, 1);
  ASSERT_EQ(split.Finish(raster), TFieldFault::None);
  EXPECT_EQ(raster.Height, 2);
  // The second row, ".#", is one short of the width 3 and is filled up with a 1, giving 0, 1, 1.
  // The break at the end starts no third row.
  EXPECT_EQ(raster.Squares, (std::vector<uint8_t>{1, 0, 1, 0, 1, 1}));
}

TEST_F(LoaderFolder, LeftoversOfEndedSavesGoButALiveSaveStays) {
  const std::string ended = "Fields/.save-" + std::to_string(EndedProcess()) + ".tmp";
  // The parent process is sure to be another one than the test itself, and it normally outlives
  // it.
  const std::string live = "Fields/.save-" + std::to_string(getppid()) + ".tmp";
  Write(ended, "half a board");
  Write(live, "a board being saved");
  Write("Fields/.save-x.tmp", "not ours");

  std::vector<std::string> names;
  // Called for its side effect: listing the boards also clears away leftovers whose process id has
  // ended. A name without a process id, such as .save-x.tmp, is kept.
  ListFieldFiles(names);
  EXPECT_FALSE(fs::exists(ended));
  EXPECT_TRUE(fs::exists(live));
  EXPECT_TRUE(fs::exists("Fields/.save-x.tmp"));

  // The listing has removed this file, so it is written again to show that a save clears leftovers
  // too.
  Write(ended, "half a board");
  ASSERT_TRUE(TRaster(4, 3).SaveToFile("saved"));
  EXPECT_FALSE(fs::exists(ended));
  EXPECT_TRUE(fs::exists(live));
}

}  // namespace vexa
