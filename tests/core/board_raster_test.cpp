// The square raster and its board files in "Fields/". Every test that touches the disk runs
// in a fresh scratch folder of its own.

#include "board/RasterField.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace vexa {

namespace fs = std::filesystem;

namespace {

using namespace std::string_literals;

// The raster as rows of "#" and ".", for readable comparisons.
std::vector<std::string> RowsOf(const TRaster& raster) {
  std::vector<std::string> rows;
  for (int32_t y = 0; y < raster.Height; ++y) {
    std::string row;
    for (int32_t x = 0; x < raster.Width; ++x) row += raster.GetSquare(x, y) ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

// What a missing, refused or invalid board loads as: a raster of one cell without a square.
const std::vector<std::string> InvalidRows = {"."};

// The fatal assertion needs a void function and leaves only this helper, so a calling test carries
// on after a failed write. An existing file is truncated, but the parent folder must already
// exist.
void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  ASSERT_TRUE(out.good()) << path;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Lists one level only and sorts, because directory iteration has no fixed order. The folder must
// exist, otherwise the iterator throws.
std::vector<std::string> FolderContents(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TRaster RandomRaster(std::mt19937& rng) {
  std::uniform_int_distribution<int32_t> side(1, 30);
  TRaster raster(side(rng), side(rng));
  // The share of squares is drawn once per raster, so the boards range from nearly empty to nearly
  // full.
  std::bernoulli_distribution square(std::uniform_real_distribution<double>(0, 1)(rng));
  // Sets every cell, including the outer ring that the constructor leaves empty.
  for (int32_t y = 0; y < raster.Height; ++y)
    for (int32_t x = 0; x < raster.Width; ++x) raster.SetSquare(x, y, square(rng));
  return raster;
}

// Runs the test inside a new empty folder and removes it afterwards.
class ScratchFolder : public ::testing::Test {
protected:
  void SetUp() override {
    Previous = fs::current_path();
    // mkdtemp replaces the six X's in place, so it needs a writable buffer; afterwards the string
    // holds the real folder name.
    std::string pattern = (fs::temp_directory_path() / "vexa-board-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    Scratch = pattern;
    // The board paths are relative ("Fields/..."), so changing the working directory is what keeps
    // each test's files apart.
    fs::current_path(Scratch);
  }
  void TearDown() override {
    // Leave the folder before deleting it: with its working directory gone, the process would fail
    // at current_path() in the next SetUp.
    fs::current_path(Previous);
    // With an error code, a failed clean-up does not throw out of TearDown.
    std::error_code ec;
    fs::remove_all(Scratch, ec);
  }

  // Loads the bytes as a board file through the real loader.
  static TRaster LoadBytes(const std::string& bytes) {
    // An already existing folder is no error here, so a test can call this once per case; each
    // call overwrites the same board file.
    fs::create_directory("Fields");
    WriteBytes("Fields/board.VEXA", bytes);
    return TRaster::CreateFromFile("board");
  }

  fs::path Previous;
  fs::path Scratch;
};

}  // namespace

// The expected count is (Width - 2) * (Height - 2) when both sides are at least 3, as in 4 x 3
// with 2 * 1 = 2 squares. With a side of 1 or 2 no cell lies inside the ring.
TEST(RasterTest, DefaultBoardHasSquaresInsideTheOuterRing) {
  struct TCase {
    int32_t Width, Height, Squares;
  } cases[] = {{10, 10, 64}, {3, 3, 1}, {1, 1, 0}, {2, 50, 0}, {50, 2, 0}, {4, 3, 2}, {50, 50, 48 * 48}};
  for (const TCase& c : cases) {
    TRaster raster(c.Width, c.Height);
    ASSERT_EQ(raster.Width, c.Width);
    ASSERT_EQ(raster.Height, c.Height);
    ASSERT_EQ(raster.Squares.size(), size_t(c.Width * c.Height));
    int32_t count = 0;
    for (int32_t y = 0; y < c.Height; ++y)
      for (int32_t x = 0; x < c.Width; ++x) {
        bool inside = x >= 1 && x <= c.Width - 2 && y >= 1 && y <= c.Height - 2;
        EXPECT_EQ(raster.GetSquare(x, y), inside) << c.Width << " x " << c.Height << " at " << x << ", " << y;
        // Pins the storage layout too: row by row, one element per cell, holding exactly 0 or 1.
        // In the 4 x 3 raster, cell (2, 1) is element 2 + 1 * 4 = 6.
        EXPECT_EQ(raster.Squares[x + y * c.Width], inside ? 1 : 0);
        count += raster.GetSquare(x, y);
      }
    EXPECT_EQ(count, c.Squares) << c.Width << " x " << c.Height;
  }
}

TEST(RasterTest, ReadsAndWritesOutsideAreNeutral) {
  TRaster raster(4, 3);
  const std::vector<uint8_t> before = raster.Squares;
  // Some of these would still give a valid element index: (4, 1) maps to 4 + 1 * 4 = 8, which is
  // cell (0, 2), and (-1, 1) maps to 3, which is cell (3, 0). Each coordinate therefore has to be
  // checked by itself, not just the index.
  const std::pair<int32_t, int32_t> outside[] = {{-1, 1}, {4, 1}, {1, -1}, {1, 3}, {-1, -1}, {INT32_MIN, 0}};
  for (auto [x, y] : outside) {
    EXPECT_FALSE(raster.GetSquare(x, y)) << x << ", " << y;
    raster.SetSquare(x, y, true);
  }
  // Comparing the whole vector also catches a write that landed in some other cell.
  EXPECT_EQ(raster.Squares, before);
  raster.SetSquare(0, 0, true);
  raster.SetSquare(1, 1, false);
  // The default squares were (1, 1) and (2, 1); the first is now cleared and the ring cell (0, 0)
  // is set, so the ring is only a default and can be edited.
  EXPECT_EQ(RowsOf(raster), (std::vector<std::string>{"#...", "..#.", "...."}));
}

TEST_F(ScratchFolder, SavesFourByThreeAsEighteenBytes) {
  // Three rows of four cells plus CR LF each: 3 * (4 + 2) = 18 bytes. The last row has its break
  // as well.
  const std::string expected = "....\r\n.##.\r\n....\r\n";
  ASSERT_EQ(expected.size(), 18u);
  EXPECT_EQ(TRaster(4, 3).FieldText(), expected);
  ASSERT_FALSE(fs::exists("Fields"));
  ASSERT_TRUE(TRaster(4, 3).SaveToFile("small"));  // creates the folder
  EXPECT_EQ(ReadBytes("Fields/small.VEXA"), expected);
  EXPECT_EQ(FolderContents("Fields"), (std::vector<std::string>{"small.VEXA"}));
}

TEST_F(ScratchFolder, SaveThenLoadGivesTheSameRaster) {
  // The fixed seed makes the generator deliver the same sequence on every run.
  std::mt19937 rng(42);
  for (int i = 0; i < 60; ++i) {
    // The first round pins the smallest board, which random sizes might never produce.
    TRaster raster = i == 0 ? TRaster(1, 1) : RandomRaster(rng);
    const std::string name = "board " + std::to_string(i);
    ASSERT_TRUE(raster.SaveToFile(name));
    TRaster loaded = TRaster::CreateFromFile(name);
    EXPECT_EQ(loaded.Width, raster.Width) << name;
    EXPECT_EQ(loaded.Height, raster.Height) << name;
    EXPECT_EQ(loaded.Squares, raster.Squares) << name;
  }
  // Squares on every cell, the outer ring included, come back as they went.
  TRaster full(7, 5);
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 7; ++x) full.SetSquare(x, y, true);
  ASSERT_TRUE(full.SaveToFile("full"));
  EXPECT_EQ(TRaster::CreateFromFile("full").Squares, full.Squares);
}

TEST_F(ScratchFolder, ReaderRules) {
  // An empty Rows marks a text that must be rejected. In the valid cases the first line sets the
  // width: later lines are cut or padded to it, so "##", "#", "###" becomes "##", "#.", "##".
  struct TCase {
    const char* What;
    std::string Bytes;
    std::vector<std::string> Rows;
  } cases[] = {
      {"CR LF", "##\r\n#.\r\n", {"##", "#."}},
      {"LF only", "##\n#.\n", {"##", "#."}},
      {"CR only", "##\r#.\r", {"##", "#."}},
      {"mixed breaks", "##\r\n#.\n.#\r", {"##", "#.", ".#"}},
      {"LF CR is two breaks", "##\n\r#.", {"##", "..", "#."}},
      {"last line without break", "##\r\n.#", {"##", ".#"}},
      {"two breaks at the end", "##\r\n#.\r\n\r\n", {"##", "#.", ".."}},
      {"two lone breaks at the end", "##\n\n", {"##", ".."}},
      {"long and short lines", "##\r\n#\r\n###\r\n", {"##", "#.", "##"}},
      {"NUL ends the text", "#.#\0###"s, {"#.#"}},
      {"NUL after a line break", "#.#\r\n\0###\r\n"s, {"#.#"}},
      {"NUL inside a later line", "###\r\n#\0##\r\n"s, {"###", "#.."}},
      {"spaces make width", "   \r\n", {"..."}},
      {"other bytes are no square", "\t#a \xff.\x80#\r\n", {".#.....#"}},
      {"one cell without square", ".", {"."}},
      // Invalid texts: no rows expected, loaded as one cell without a square.
      {"empty file", "", {}},
      {"empty first line", "\r\n####\r\n", {}},
      {"lone LF first", "\n##\n##", {}},
      {"nothing before NUL", "\0####"s, {}},
  };
  for (const TCase& c : cases) {
    const bool valid = !c.Rows.empty();
    TRaster loaded = LoadBytes(c.Bytes);
    EXPECT_EQ(RowsOf(loaded), valid ? c.Rows : InvalidRows) << c.What;
    EXPECT_EQ(loaded.Squares.size(), size_t(loaded.Width) * size_t(loaded.Height)) << c.What;

    TRaster parsed(5, 5);
    // The text "." is valid yet gives the same single empty cell as a rejected text, so only this
    // return value tells the two apart.
    EXPECT_EQ(TRaster::ParseFieldText(c.Bytes, parsed), valid) << c.What;
  }
}

TEST_F(ScratchFolder, SizeLimits) {
  const std::string fullRow(size_t(MaxRasterSide), '#');
  std::string fullHeight;
  // Each row ends with a break, and the last break opens no further row. That is why this text is
  // still accepted, while one more break or one more "#" makes a row too many.
  for (int i = 0; i < MaxRasterSide; ++i) fullHeight += "#\r\n";
  const size_t limit = MaxFieldFileBytes;
  // A first line of one square, then one very long line: only the byte count limits it.
  auto longText = [](size_t bytes) { return "#\r\n" + std::string(bytes - 3, '.'); };

  struct TCase {
    const char* What;
    std::string Bytes;
    int32_t Width, Height;  // 1 x 1 for an invalid file
  } cases[] = {
      {"widest first line", fullRow + "\r\n#", MaxRasterSide, 2},
      {"first line one too wide", fullRow + "#\r\n#", 1, 1},
      {"a longer second line is cut", "#\r\n" + fullRow + "#", 1, 2},
      {"most rows", fullHeight, 1, MaxRasterSide},
      {"most rows and an empty one", fullHeight + "\r\n", 1, 1},
      {"one row too many", fullHeight + "#", 1, 1},
      {"text at the byte limit", longText(limit), 1, 2},
      {"one byte over the limit", longText(limit + 1), 1, 1},
      {"a NUL within the limit of a longer file", "#\r\n#\0"s + std::string(limit + 10, '#'), 1, 2},
      {"a NUL after the limit", longText(limit + 1) + "\0"s, 1, 1},
  };
  for (const TCase& c : cases) {
    TRaster loaded = LoadBytes(c.Bytes);
    EXPECT_EQ(loaded.Width, c.Width) << c.What;
    EXPECT_EQ(loaded.Height, c.Height) << c.What;
    // A 1 x 1 result stands for a rejected file, whose only cell must be empty as well.
    if (c.Width == 1 && c.Height == 1) {
      EXPECT_FALSE(loaded.GetSquare(0, 0)) << c.What;
    }
  }
}

TEST_F(ScratchFolder, SavingReplacesAnExistingBoardAndLeavesNoTemporaryFile) {
  ASSERT_TRUE(TRaster(10, 10).SaveToFile("x"));
  // The second board is much shorter, 18 bytes against 10 * 12 = 120, so leftovers of the first
  // would show in the comparison below.
  ASSERT_TRUE(TRaster(4, 3).SaveToFile("x"));
  EXPECT_EQ(ReadBytes("Fields/x.VEXA"), TRaster(4, 3).FieldText());
  EXPECT_EQ(FolderContents("Fields"), (std::vector<std::string>{"x.VEXA"}));
}

TEST_F(ScratchFolder, NamesThatAreNoPlainFileNameAreRefused) {
  const std::string refused[] = {".",     "..", "a/b", "a\\b", "../x", "/tmp/x", "sub/",  "\\",
                                 "a\0b"s, "",   " ",   "   ",  "a\nb", "\tx",    "a\x7f", "\x1b[1m"};
  for (const std::string& name : refused) {
    EXPECT_FALSE(IsValidFieldName(name)) << name;
    EXPECT_EQ(FieldFilePath(name), "") << name;
    EXPECT_FALSE(TRaster(4, 3).SaveToFile(name)) << name;
  }
  // A successful save creates the folder, so its absence shows that the names were refused before
  // any disk access.
  EXPECT_FALSE(fs::exists("Fields")) << "a refused save touched the disk";

  // Files that those names would reach exist and hold boards; none of them is loaded.
  fs::create_directories("Fields/sub");
  // The name "." plus the extension gives "..VEXA", and ".." gives "...VEXA"; "../x" leads out of
  // the folder to the "x.VEXA" written below.
  WriteBytes("Fields/..VEXA", "##\r\n");
  WriteBytes("Fields/...VEXA", "##\r\n");
  WriteBytes("Fields/sub/x.VEXA", "##\r\n");
  WriteBytes("x.VEXA", "##\r\n");
  for (const std::string& name : {"."s, ".."s, "sub/x"s, "sub\\x"s, "../x"s}) {
    TRaster loaded = TRaster::CreateFromFile(name);
    // The planted boards are two cells wide, so loading one by mistake could not pass for the
    // single empty cell.
    EXPECT_EQ(RowsOf(loaded), InvalidRows) << name;
  }

  // Dots and blanks are accepted once the name holds something else, and so are bytes outside
  // ASCII.
  for (const std::string& name : {"a.b"s, "..a"s, " x "s, "...x"s, "Größe 10"s}) {
    EXPECT_TRUE(IsValidFieldName(name)) << name;
    EXPECT_EQ(FieldFilePath(name), "Fields/" + name + ".VEXA");
  }
}

// The empty name would be the hidden file ".VEXA", listed as a blank entry.
TEST_F(ScratchFolder, EmptyNameIsNoBoard) {
  EXPECT_FALSE(TRaster(4, 3).SaveToFile(""));
  fs::create_directory("Fields");
  WriteBytes("Fields/.VEXA", "##\r\n");
  std::vector<std::string> list;
  ListFieldFiles(list);
  EXPECT_TRUE(list.empty());
  TFieldLoad load;
  EXPECT_EQ(RowsOf(TRaster::CreateFromFile("", load)), InvalidRows);
  // The raster looks the same for every failed load; the fault in the load record gives the
  // reason.
  EXPECT_EQ(load.Fault, TFieldFault::NoName);
}

TEST_F(ScratchFolder, MissingOrUnreadableFileLoadsAsOneEmptyCell) {
  EXPECT_EQ(RowsOf(TRaster::CreateFromFile("nothing")), InvalidRows);  // no folder
  // A folder whose name matches a board file exactly; it must not be read as one.
  fs::create_directories("Fields/folder.VEXA");
  WriteBytes("Fields/lower.vexa", "##\r\n");
  EXPECT_EQ(RowsOf(TRaster::CreateFromFile("nothing")), InvalidRows);
  EXPECT_EQ(RowsOf(TRaster::CreateFromFile("folder")), InvalidRows);
  EXPECT_EQ(RowsOf(TRaster::CreateFromFile("lower")), InvalidRows);  // the extension's case counts
}

TEST_F(ScratchFolder, ListingFindsFieldFilesOnly) {
  std::vector<std::string> list = {"stale", "entries"};
  ListFieldFiles(list);
  EXPECT_TRUE(list.empty()) << "folder missing: list must still be cleared";

  fs::create_directories("Fields/folder.VEXA");
  // A board one level down, to show that the listing does not descend into folders.
  WriteBytes("Fields/folder.VEXA/inner.VEXA", "#\r\n");
  for (const char* file :
       {"a.VEXA", ".hidden.VEXA", ".VEXA", "two.dots.VEXA", "b.vexa", "c.VEXA.bak", "VEXA", "d.Vexa", "notes.txt"})
    WriteBytes("Fields/"s + file, "#\r\n");
  list = {"stale"};
  ListFieldFiles(list);
  // The listing promises no order, so sort before comparing.
  std::sort(list.begin(), list.end());
  // Only the final extension is removed: "two.dots.VEXA" is listed as "two.dots".
  EXPECT_EQ(list, (std::vector<std::string>{".hidden", "a", "two.dots"}));
  // Each listed name must load back. The square at (0, 0) proves it, since a failed load has none.
  for (const std::string& name : list) EXPECT_TRUE(TRaster::CreateFromFile(name).GetSquare(0, 0)) << name;
}

// Failed saves: the answer is false, nothing is left behind in Fields/, and a board that
// was there keeps its bytes. This runs as root, so permissions cannot make a save fail.
TEST_F(ScratchFolder, SaveFailsWhenTheFolderIsAFile) {
  WriteBytes("Fields", "not a folder");
  EXPECT_FALSE(TRaster(4, 3).SaveToFile("x"));
  EXPECT_TRUE(fs::is_regular_file("Fields"));
  EXPECT_EQ(ReadBytes("Fields"), "not a folder");
}

TEST_F(ScratchFolder, SaveFailsWhenTheTargetIsAFolder) {
  fs::create_directories("Fields/x.VEXA");
  // Content inside the folder makes it visible if a failed save had removed or replaced it.
  WriteBytes("Fields/x.VEXA/keep", "kept");
  EXPECT_FALSE(TRaster(4, 3).SaveToFile("x"));
  EXPECT_EQ(ReadBytes("Fields/x.VEXA/keep"), "kept");
  EXPECT_EQ(FolderContents("Fields"), (std::vector<std::string>{"x.VEXA"}));
}

// The file size limit makes the write itself fail part way, as a full disk would.
TEST_F(ScratchFolder, SaveFailingWhileWritingKeepsTheOldBoard) {
  ASSERT_TRUE(TRaster(4, 3).SaveToFile("x"));
  const std::string old = ReadBytes("Fields/x.VEXA");

  rlimit previous{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
  // The default action of SIGXFSZ ends the process. Ignored, the oversized write returns an error
  // that the save can report.
  auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = previous;
  // The new board needs 120 bytes, so the write hits the limit after 10. Only the soft limit
  // changes, which lets the process raise it again afterwards.
  small.rlim_cur = 10;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // Keep the result and check it later: the limit holds for the whole process and would also hit
  // files the test framework writes.
  const bool saved = TRaster(10, 10).SaveToFile("x");
  // Lift the limit before the signal handler returns, so that no write can meet the limit with the
  // default action in place.
  setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_FALSE(saved);
  // The old board survives only if the save does not write into the existing file directly.
  EXPECT_EQ(ReadBytes("Fields/x.VEXA"), old);
  EXPECT_EQ(FolderContents("Fields"), (std::vector<std::string>{"x.VEXA"}));
}

}  // namespace vexa
