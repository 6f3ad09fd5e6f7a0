#include "RenderCommand.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "Args.h"
#include "Commands.h"
#include "Output.h"
#include "Position.h"
#include "board/SafeFile.h"
#include "game/Game.h"
#include "render/Render.h"

namespace vexa {

namespace {

constexpr int64_t MinCellSize = 8;
constexpr int64_t MaxCellSize = 200;
constexpr int64_t DefaultCellSize = 24;
// A picture this wide takes about 100 MB while it is drawn and encoded; the largest
// board at the largest cell size would take 800 MB and many seconds.
constexpr int64_t MaxPictureSide = 5000;

enum class TPictureTarget { StandardOutput, File };

struct TRenderSettings {
  int32_t CellSize = DefaultCellSize;
  bool PossibleOwner = false;
  std::string Output;
};

TRenderSettings ReadSettings(const TParsedArgs& parsed) {
  if (!parsed.Has("--output")) throw TCliError("render needs -o FILE.png");
  TRenderSettings settings;
  settings.CellSize = int32_t(ParseInteger(parsed.Value("--cell-size", std::to_string(DefaultCellSize)), MinCellSize,
                                           MaxCellSize, "cell size"));
  settings.PossibleOwner = parsed.Has("--possible-owner");
  settings.Output = parsed.Value("--output");
  if (settings.Output.empty()) throw TCliError("the output file name is empty");
  return settings;
}

// The renderer needs a GUI application; the offscreen platform needs no display.
void EnsureOffscreenPlatform() {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

// Qt's start-up notes (a missing XDG_RUNTIME_DIR and the like) would make stderr, which
// carries the tool's one-line reasons, noisy; only Qt's errors get through.
void QuietQtMessages(QtMsgType type, const QMessageLogContext& /*context*/, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "vexa-cli: %s\n", qPrintable(message));
}

QImage DrawPosition(const TGame& game, const TRenderSettings& settings) {
  TFieldRenderer renderer;
  renderer.SetCellSize(settings.CellSize);
  renderer.ShowPossibleOwner = settings.PossibleOwner;
  const TRaster& raster = *game.Raster;
  QImage image(raster.Width * renderer.CellSize, raster.Height * renderer.CellSize, QImage::Format_RGB32);
  QPainter painter(&image);
  renderer.Paint(game.Field.get(), raster, painter);
  painter.end();
  return image;
}

QByteArray EncodePng(const QImage& image) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) throw TCliFailure("cannot encode the picture as PNG");
  return png;
}

bool IsStandardOutput(const struct stat& info) {
  struct stat output {};
  return fstat(STDOUT_FILENO, &output) == 0 && output.st_dev == info.st_dev && output.st_ino == info.st_ino;
}

bool EndsWithPng(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ending = path.substr(path.size() - 4);
  for (char& c : ending) c = char(std::tolower(static_cast<unsigned char>(c)));
  return ending == ".png";
}

// Where the picture goes: standard output for "-" and for a name of standard output
// (/dev/stdout), else a regular file named *.png that is replaced whole. Anything else
// (a named pipe, which would block the tool, a device, a folder) is refused before any
// work, and so is a name that promises another format than the PNG written.
TPictureTarget TargetOf(const std::string& path) {
  if (path == "-") return TPictureTarget::StandardOutput;
  struct stat info {};
  const bool exists = stat(path.c_str(), &info) == 0;
  if (exists && IsStandardOutput(info)) return TPictureTarget::StandardOutput;
  if (exists && !S_ISREG(info.st_mode)) {
    throw TCliError("cannot write '" + Echo(path) +
                    "': " + (S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file"));
  }
  if (!EndsWithPng(path))
    throw TCliError("the picture is written as PNG: give -o a name ending in .png (or - for standard output), not '" +
                    Echo(path) + "'");
  return TPictureTarget::File;
}

// Through the tool's standard output, so that a failed write, flush or close ends it
// with the usual one line and exit code 1.
void WriteToStandardOutput(const QByteArray& bytes) {
  std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
  CheckStandardOutput();
}

// A new picture reaches a regular file only whole: it is written beside the file (the
// file a link points to) and renamed over it, so a full disk leaves the old picture.
// The temporary file is named after the picture and this process, so that one left by
// a render that was killed is removed by the next render into that folder.
void ReplaceWithPicture(const std::string& path, const QByteArray& bytes) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path target = fs::is_symlink(path, ec) && fs::exists(path, ec) ? fs::canonical(path, ec) : fs::path(path);
  if (ec) target = path;
  const std::string folder = target.parent_path().string();
  const std::string prefix = "." + target.filename().string() + ".";
  RemoveLeftoverTemporaries(folder, prefix);
  if (!ReplaceFile(target.string(), TemporaryPath(folder, prefix),
                   std::string(bytes.constData(), size_t(bytes.size()))))
    throw TCliError("cannot write '" + Echo(path) + "': " + std::strerror(errno));
}

}  // namespace

int RunRender(const std::vector<std::string>& args) {
  const std::optional<TParsedArgs> parsed = ParseCommand(args, CommandInfo("render"));
  if (!parsed) return ExitOk;
  const TRenderSettings settings = ReadSettings(*parsed);
  const TPictureTarget target = TargetOf(settings.Output);
  const TRaster raster = LoadBoard(parsed->Positional[0]);
  if (int64_t(std::max(raster.Width, raster.Height)) * settings.CellSize > MaxPictureSide)
    throw TCliError("the picture would be larger than " + std::to_string(MaxPictureSide) +
                    " pixels on a side; choose a smaller --cell-size");
  const TCommandGame position(raster, MovesFromOptions(*parsed));

  EnsureOffscreenPlatform();
  qInstallMessageHandler(QuietQtMessages);
  int argc = 1;
  char name[] = "vexa-cli";
  char* argv[] = {name, nullptr};
  QGuiApplication app(argc, argv);
  const QByteArray png = EncodePng(DrawPosition(position.Game(), settings));
  if (target == TPictureTarget::StandardOutput) WriteToStandardOutput(png);
  else ReplaceWithPicture(settings.Output, png);
  return ExitOk;
}

}  // namespace vexa
