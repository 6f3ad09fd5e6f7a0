#pragma once
// The board as the user sees and edits it: a rectangle of cells, each a square or not,
// and the small text files it is kept in ("Fields/<name>.VEXA").

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vexa {

// The largest board, in cells on a side, for boards of a chosen size and board files
// alike. Everything the program does grows with the board: a history entry holds three
// grid-point fields (about 115 KB at 50 x 50, one entry per move) and every computer
// strength walks all open lines; at 50 x 50 a whole game stays near 100 MB of history
// and a look-ahead choice in the tenths of a second.
constexpr int32_t MaxRasterSide = 50;
// A board file whose text before its first NUL byte is longer than this is refused.
// The largest board takes 2,600 bytes; the rest leaves room for lines edited by hand.
constexpr size_t MaxFieldFileBytes = 64u << 10;

// Why a board file was refused.
enum class TFieldFault {
  None,
  NoName,          // the name is empty: no board was chosen
  BadName,         // the name is no plain file name
  Missing,         // there is no such file
  NotAFile,        // a folder, a device or a named pipe
  Unreadable,      // opening or reading failed otherwise
  NoLine,          // no text before the end or a NUL byte
  EmptyFirstLine,  // the text begins with a line break
  TooWide,         // the first line is longer than MaxRasterSide
  TooHigh,         // more than MaxRasterSide lines
  TooLong,         // more than MaxFieldFileBytes before a NUL byte
};

struct TFieldLoad {
  TFieldFault Fault = TFieldFault::None;
  int SystemError = 0;  // errno for Missing, NotAFile and Unreadable
  bool Ok() const { return Fault == TFieldFault::None; }
};

class TRaster {
public:
  int32_t Width = 1;
  int32_t Height = 1;
  std::vector<uint8_t> Squares;  // row-major, 0 or 1

  // A board of the given size, squares everywhere but the outer ring of cells.
  TRaster(int32_t width, int32_t height);
  // Loads "Fields/" + name + ".VEXA"; any failure gives 1 x 1 without a square.
  static TRaster CreateFromFile(const std::string& name);
  // The same, and load tells why the file was refused.
  static TRaster CreateFromFile(const std::string& name, TFieldLoad& load);
  // Loads the board file at any path with the same rules; out is untouched on failure.
  static TFieldLoad LoadFieldFile(const std::string& path, TRaster& out);

  bool GetSquare(int32_t x, int32_t y) const;
  void SetSquare(int32_t x, int32_t y, bool value);

  // False when the name is no board name, or the file could not be written completely;
  // an existing board of that name then stays as it was.
  bool SaveToFile(const std::string& name) const;

  // Parses the bytes of a board file with the loader's rules. Returns false for an
  // invalid text: no line, an empty first line, more than MaxRasterSide lines or
  // columns, or more than MaxFieldFileBytes before the first NUL byte.
  static bool ParseFieldText(const std::string& bytes, TRaster& out);
  // The exact bytes that SaveToFile writes.
  std::string FieldText() const;
};

// Reads a board file's text in pieces, in one pass, and stops at the first byte that
// breaks a rule, so that neither time nor memory grows with what follows it.
class TFieldTextReader {
public:
  // Takes the next bytes; false once no further byte can change the outcome (the text
  // was refused, or a NUL byte ended it).
  bool Feed(const char* data, size_t size);
  // After the last byte: the fault, or None with the board in out.
  TFieldFault Finish(TRaster& out);

private:
  TFieldFault Fault = TFieldFault::None;
  bool Ended = false;                                 // a NUL byte was read
  bool AfterCR = false;                               // the last byte was a CR, so an LF now is part of its break
  size_t Bytes = 0;                                   // bytes of text so far
  int32_t Width = 0;                                  // 0 until the first line has ended
  int32_t Rows = 0;                                   // lines ended so far
  int32_t Column = 0;                                 // characters of the line being read
  uint8_t Cells[MaxRasterSide * MaxRasterSide] = {};  // cell (x, y) at x + y * MaxRasterSide

  void EndLine();
  void Character(char c);
};

// "Fields/" + name + ".VEXA", or an empty string when the name is no board name.
std::string FieldFilePath(const std::string& name);
// A board name is a plain file name that can be shown and typed: not empty, not blanks
// only, no control character, no "/" or "\", and neither "." nor "..".
bool IsValidFieldName(const std::string& name);

// Replaces list with the names of the saved boards, in directory order; files whose
// name is no board name are left out.
void ListFieldFiles(std::vector<std::string>& list);

}  // namespace vexa
