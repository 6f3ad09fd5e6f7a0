#include "board/RasterField.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char* const FieldFolder = "Fields";
const char* const FieldExtension = ".VEXA";

// Splits text into lines: CR LF is one break, every other CR or LF a break of its own,
// and a break at the very end starts no further line.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
    } else {
      line.push_back(c);
      ++i;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Reads at most MaxFieldFileBytes + 1 bytes; ParseFieldText refuses anything longer.
bool ReadWholeFile(const std::string& path, std::string& bytes) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.resize(MaxFieldFileBytes + 1);
  in.read(bytes.data(), std::streamsize(bytes.size()));
  bytes.resize(size_t(in.gcount()));
  return !in.bad();
}

}  // namespace

TRaster::TRaster(int32_t width, int32_t height)
    : Width(width < 1 ? 1 : width), Height(height < 1 ? 1 : height),
      Squares(size_t(Width) * size_t(Height), 0) {
  for (int32_t y = 1; y <= Height - 2; ++y)
    for (int32_t x = 1; x <= Width - 2; ++x) Squares[x + y * Width] = 1;
}

bool TRaster::GetSquare(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= Width || y >= Height) return false;
  return Squares[x + y * Width] != 0;
}

void TRaster::SetSquare(int32_t x, int32_t y, bool value) {
  if (x < 0 || y < 0 || x >= Width || y >= Height) return;
  Squares[x + y * Width] = value ? 1 : 0;
}

bool TRaster::ParseFieldText(const std::string& bytes, TRaster& out) {
  std::string text = bytes.substr(0, bytes.find('\0'));
  if (text.size() > MaxFieldFileBytes) return false;
  std::vector<std::string> lines = SplitLines(text);
  if (lines.empty() || lines[0].empty()) return false;
  if (lines[0].size() > size_t(MaxFileRasterSide) || lines.size() > size_t(MaxFileRasterSide))
    return false;
  TRaster raster(int32_t(lines[0].size()), int32_t(lines.size()));
  std::fill(raster.Squares.begin(), raster.Squares.end(), 0);
  for (int32_t y = 0; y < raster.Height; ++y) {
    const std::string& line = lines[y];
    for (size_t x = 0; x < line.size() && x < size_t(raster.Width); ++x)
      raster.SetSquare(int32_t(x), y, line[x] == '#');
  }
  out = std::move(raster);
  return true;
}

TRaster TRaster::CreateFromFile(const std::string& name) {
  TRaster invalid(1, 1);  // "Ungültige Spielfelddatei": never shown, just this raster
  std::string path = FieldFilePath(name);
  std::string bytes;
  if (path.empty() || !ReadWholeFile(path, bytes)) return invalid;
  TRaster raster(1, 1);
  if (!ParseFieldText(bytes, raster)) return invalid;
  return raster;
}

std::string TRaster::FieldText() const {
  std::string text;
  text.reserve(size_t(Width + 2) * size_t(Height));
  for (int32_t y = 0; y < Height; ++y) {
    for (int32_t x = 0; x < Width; ++x) text.push_back(GetSquare(x, y) ? '#' : '.');
    text += "\r\n";
  }
  return text;
}

bool TRaster::SaveToFile(const std::string& name) const {
  std::string path = FieldFilePath(name);
  if (path.empty()) return false;
  std::error_code ec;
  fs::create_directory(FieldFolder, ec);  // usually exists already

  // Write beside the target and rename over it only once everything is on disk,
  // so a failed save never destroys the board that was there.
  std::string temp = std::string(FieldFolder) + "/.save-" + std::to_string(getpid()) + ".tmp";
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return false;
  std::string text = FieldText();
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  ok = (std::fflush(f) == 0) && ok;
  ok = (fsync(fileno(f)) == 0 || errno == EINVAL || errno == EROFS) && ok;
  ok = (std::fclose(f) == 0) && ok;
  if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(temp.c_str());
  return ok;
}

bool IsValidFieldName(const std::string& name) {
  if (name == "." || name == "..") return false;
  return name.find_first_of("/\\") == std::string::npos && name.find('\0') == std::string::npos;
}

std::string FieldFilePath(const std::string& name) {
  if (!IsValidFieldName(name)) return std::string();
  return std::string(FieldFolder) + "/" + name + FieldExtension;
}

void ListFieldFiles(std::vector<std::string>& list) {
  list.clear();
  std::error_code ec;
  fs::directory_iterator it(FieldFolder, ec), end;
  // The extension matches with its letter case, as the loader opens it.
  const std::string ext = FieldExtension;
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    std::string fileName = it->path().filename().string();
    if (fileName.size() < ext.size() || fileName.compare(fileName.size() - ext.size(), ext.size(), ext) != 0)
      continue;
    list.push_back(fileName.substr(0, fileName.size() - ext.size()));
  }
}
