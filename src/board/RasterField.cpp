#include "board/RasterField.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "board/SafeFile.h"

namespace vexa {

namespace fs = std::filesystem;

namespace {

const char* const FieldFolder = "Fields";
const char* const FieldExtension = ".VEXA";
// A save writes "Fields/.save-<process id>.tmp" first and renames it over the board.
const char* const SaveFilePrefix = ".save-";

// A save killed part-way leaves its temporary file behind; a file whose process has
// ended is of no use to anyone.
void RemoveLeftoverSaveFiles() { RemoveLeftoverTemporaries(FieldFolder, SaveFilePrefix); }

TFieldFault FaultOfOpenError(int error) {
  if (error == ENOENT || error == ENOTDIR) return TFieldFault::Missing;
  if (error == EISDIR || error == ENODEV) return TFieldFault::NotAFile;
  return TFieldFault::Unreadable;
}

bool IsControlCharacter(unsigned char c) { return c < 0x20 || c == 0x7F; }

}  // namespace

TRaster::TRaster(int32_t width, int32_t height)
    : Width(width < 1 ? 1 : width), Height(height < 1 ? 1 : height), Squares(size_t(Width) * size_t(Height), 0) {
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

// ---------------------------------------------------------------------------------------
// Reading board text

bool TFieldTextReader::Feed(const char* data, size_t size) {
  for (size_t i = 0; i < size && !Ended && Fault == TFieldFault::None; ++i) {
    const char c = data[i];
    if (c == '\0') {
      Ended = true;
      break;
    }
    if (++Bytes > MaxFieldFileBytes) {
      Fault = TFieldFault::TooLong;
      break;
    }
    const bool lfOfCRLF = c == '\n' && AfterCR;
    AfterCR = c == '\r';
    if (lfOfCRLF) continue;
    if (c == '\r' || c == '\n') EndLine();
    else Character(c);
  }
  return !Ended && Fault == TFieldFault::None;
}

void TFieldTextReader::EndLine() {
  if (Rows == MaxRasterSide) {
    Fault = TFieldFault::TooHigh;
    return;
  }
  if (Rows == 0) {
    if (Column == 0) {
      Fault = TFieldFault::EmptyFirstLine;
      return;
    }
    Width = Column;
  }
  ++Rows;
  Column = 0;
}

void TFieldTextReader::Character(char c) {
  // The first character of a line past the last allowed row makes one row too many.
  if (Column == 0 && Rows == MaxRasterSide) {
    Fault = TFieldFault::TooHigh;
    return;
  }
  if (Rows == 0 && Column == MaxRasterSide) {
    Fault = TFieldFault::TooWide;
    return;
  }
  if (Rows > 0 && Column == Width) return;  // a line longer than the first is cut
  Cells[Column + Rows * MaxRasterSide] = c == '#' ? 1 : 0;
  ++Column;
}

TFieldFault TFieldTextReader::Finish(TRaster& out) {
  if (Fault != TFieldFault::None) return Fault;
  if (Column > 0) EndLine();  // a last line without a break is a row all the same
  if (Rows == 0) return TFieldFault::NoLine;
  TRaster raster(Width, Rows);
  for (int32_t y = 0; y < Rows; ++y)
    for (int32_t x = 0; x < Width; ++x) raster.Squares[size_t(x + y * Width)] = Cells[x + y * MaxRasterSide];
  out = std::move(raster);
  return TFieldFault::None;
}

bool TRaster::ParseFieldText(const std::string& bytes, TRaster& out) {
  TFieldTextReader reader;
  reader.Feed(bytes.data(), bytes.size());
  return reader.Finish(out) == TFieldFault::None;
}

TFieldLoad TRaster::LoadFieldFile(const std::string& path, TRaster& out) {
  TFieldLoad load;
  const int fd = OpenRegularFile(path);
  if (fd < 0) {
    load.SystemError = errno;
    load.Fault = FaultOfOpenError(errno);
    return load;
  }
  TFieldTextReader reader;
  char buffer[4096];
  for (;;) {
    const ssize_t count = read(fd, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      load.SystemError = errno;
      load.Fault = TFieldFault::Unreadable;
      break;
    }
    if (count == 0 || !reader.Feed(buffer, size_t(count))) break;
  }
  close(fd);
  if (load.Ok()) load.Fault = reader.Finish(out);
  return load;
}

TRaster TRaster::CreateFromFile(const std::string& name) {
  TFieldLoad load;
  return CreateFromFile(name, load);
}

TRaster TRaster::CreateFromFile(const std::string& name, TFieldLoad& load) {
  TRaster raster(1, 1);  // what every failure gives: one cell without a square
  load = TFieldLoad();
  if (name.empty()) load.Fault = TFieldFault::NoName;
  else if (!IsValidFieldName(name)) load.Fault = TFieldFault::BadName;
  else load = LoadFieldFile(FieldFilePath(name), raster);
  return raster;
}

// ---------------------------------------------------------------------------------------
// Writing and listing board files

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
  RemoveLeftoverSaveFiles();
  // Written beside the target and renamed over it only once everything is on disk, so
  // a failed save never destroys the board that was there.
  return ReplaceFile(path, TemporaryPath(FieldFolder, SaveFilePrefix), FieldText());
}

bool IsValidFieldName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  if (name.find_first_not_of(' ') == std::string::npos) return false;
  for (unsigned char c : name)
    if (IsControlCharacter(c) || c == '/' || c == '\\') return false;
  return true;
}

std::string FieldFilePath(const std::string& name) {
  if (!IsValidFieldName(name)) return std::string();
  return std::string(FieldFolder) + "/" + name + FieldExtension;
}

void ListFieldFiles(std::vector<std::string>& list) {
  list.clear();
  RemoveLeftoverSaveFiles();
  std::error_code ec;
  fs::directory_iterator it(FieldFolder, ec), end;
  // The extension matches with its letter case, as the loader opens it.
  const std::string ext = FieldExtension;
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    std::string fileName = it->path().filename().string();
    if (fileName.size() < ext.size() || fileName.compare(fileName.size() - ext.size(), ext.size(), ext) != 0) continue;
    std::string name = fileName.substr(0, fileName.size() - ext.size());
    if (IsValidFieldName(name)) list.push_back(name);
  }
}

}  // namespace vexa
