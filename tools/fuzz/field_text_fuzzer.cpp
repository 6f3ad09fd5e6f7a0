// libFuzzer target for the board-file parser. Every input must give either the invalid
// result or a raster that agrees cell by cell with a second, deliberately naive reading
// of the same bytes; read in pieces it must give the same; a valid raster must also
// survive being written and read again. Inputs reach past the byte limit (run -max_len).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "board/RasterField.h"

namespace vexa {

namespace {

void Fail(const char* what) {
  std::fprintf(stderr, "field text fuzzer: %s\n", what);
  std::abort();
}

void Check(bool condition, const char* what) {
  if (!condition) Fail(what);
}

// The loader's rules read straight off the format: cut at the first NUL byte; CR LF is
// one break, any other CR or LF is a break; a break at the very end opens no new line.
std::vector<std::string> ReferenceLines(const std::string& bytes) {
  std::string text = bytes.substr(0, bytes.find('\0'));
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;  // the LF ends it
    if (text[i] == '\r' || text[i] == '\n') {
      lines.emplace_back();
    } else {
      lines.back().push_back(text[i]);
    }
  }
  if (lines.back().empty()) lines.pop_back();  // nothing after the last break
  return lines;
}

bool ReferenceIsValid(const std::string& bytes, const std::vector<std::string>& lines) {
  if (bytes.substr(0, bytes.find('\0')).size() > MaxFieldFileBytes) return false;
  if (lines.empty() || lines.front().empty()) return false;
  return lines.front().size() <= size_t(MaxRasterSide) && lines.size() <= size_t(MaxRasterSide);
}

void CheckCellsMatch(const TRaster& raster, const std::vector<std::string>& lines) {
  Check(raster.Width == int32_t(lines.front().size()), "width is not the first line's length");
  Check(raster.Height == int32_t(lines.size()), "height is not the number of lines");
  Check(raster.Squares.size() == size_t(raster.Width) * size_t(raster.Height), "cell count");
  for (int32_t y = 0; y < raster.Height; ++y) {
    const std::string& line = lines[size_t(y)];
    for (int32_t x = 0; x < raster.Width; ++x) {
      bool expected = size_t(x) < line.size() && line[size_t(x)] == '#';
      Check(raster.GetSquare(x, y) == expected, "a cell disagrees with its character");
      Check(raster.Squares[size_t(x + y * raster.Width)] <= 1, "a cell holds neither 0 nor 1");
    }
  }
  Check(!raster.GetSquare(-1, 0) && !raster.GetSquare(raster.Width, 0) && !raster.GetSquare(0, raster.Height),
        "a read outside the raster gave a square");
}

void CheckRoundTrip(const TRaster& raster) {
  const std::string written = raster.FieldText();
  Check(written.size() == size_t(raster.Height) * size_t(raster.Width + 2), "written size");
  TRaster again(1, 1);
  Check(TRaster::ParseFieldText(written, again), "a written raster does not read back");
  Check(again.Width == raster.Width && again.Height == raster.Height && again.Squares == raster.Squares,
        "a written raster reads back differently");
}

// The same bytes fed in pieces whose sizes come from the bytes themselves, so that line
// breaks, CR LF pairs and NUL bytes fall on every kind of boundary.
void CheckPiecewise(const std::string& bytes, bool parsed, const TRaster& whole) {
  TFieldTextReader reader;
  size_t at = 0;
  while (at < bytes.size()) {
    const size_t piece = 1 + size_t(static_cast<unsigned char>(bytes[at])) % 7;
    const size_t size = std::min(piece, bytes.size() - at);
    if (!reader.Feed(bytes.data() + at, size)) break;
    at += size;
  }
  TRaster raster(1, 1);
  const bool piecewise = reader.Finish(raster) == TFieldFault::None;
  Check(piecewise == parsed, "read in pieces, the text is judged differently");
  if (parsed)
    Check(raster.Width == whole.Width && raster.Height == whole.Height && raster.Squares == whole.Squares,
          "read in pieces, the raster differs");
}

}  // namespace

int FuzzFieldText(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> lines = ReferenceLines(bytes);
  TRaster raster(1, 1);
  const bool parsed = TRaster::ParseFieldText(bytes, raster);
  Check(parsed == ReferenceIsValid(bytes, lines), "valid and invalid texts told apart wrongly");
  CheckPiecewise(bytes, parsed, raster);
  if (!parsed) return 0;
  CheckCellsMatch(raster, lines);
  CheckRoundTrip(raster);
  return 0;
}

}  // namespace vexa

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return vexa::FuzzFieldText(data, size); }
