#pragma once
// The board as the user sees and edits it: a rectangle of cells, each a square or not,
// and the small text files it is kept in ("Fields/<name>.VEXA").

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Largest width or height a board file may have. The new-game dialog offers 1 to 50;
// the bound only keeps an absurd file from eating the machine's memory.
constexpr int MaxFileRasterSide = 1000;
// A board file whose text before its first NUL byte is longer than this is invalid.
constexpr size_t MaxFieldFileBytes = 16u << 20;

class TRaster {
public:
  int32_t Width = 1;
  int32_t Height = 1;
  std::vector<uint8_t> Squares;  // row-major, 0 or 1

  // A board of the given size, squares everywhere but the outer ring of cells.
  TRaster(int32_t width, int32_t height);
  // Loads "Fields/" + name + ".VEXA"; any failure gives 1 x 1 without a square.
  static TRaster CreateFromFile(const std::string& name);

  bool GetSquare(int32_t x, int32_t y) const;
  void SetSquare(int32_t x, int32_t y, bool value);

  // False when the name is no plain file name, or the file could not be written
  // completely; an existing board of that name then stays as it was.
  bool SaveToFile(const std::string& name) const;

  // Parses the bytes of a board file with the loader's rules. Returns false for an
  // invalid text: no line, an empty first line, more than MaxFileRasterSide lines or
  // columns, or more than MaxFieldFileBytes before the first NUL byte.
  static bool ParseFieldText(const std::string& bytes, TRaster& out);
  // The exact bytes that SaveToFile writes.
  std::string FieldText() const;
};

// "Fields/" + name + ".VEXA", or an empty string when the name is not a plain file name.
std::string FieldFilePath(const std::string& name);
bool IsValidFieldName(const std::string& name);

// Replaces list with the names of the saved boards, in directory order.
void ListFieldFiles(std::vector<std::string>& list);
