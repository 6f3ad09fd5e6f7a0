/*
 * Implements the render subcommand: it checks the options, sets up the position, paints it into an
 * image in memory and saves that as PNG. The position travels through the global Game, which
 * SetUpGame fills and DrawPosition reads, so drawing must come between SetUpGame and FreeGame.
 * Drawing also needs the QGuiApplication alive, and the platform choice and message handler must
 * be in place before that is constructed. Errors in the options, board or moves are thrown before
 * Qt starts.
 */
#include "RenderCommand.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "Args.h"
#include "Position.h"
#include "game/Game.h"
#include "render/Render.h"

const char* const RenderHelp =
    "usage: vexa-cli render BOARD [--moves MOVES] [--cell-size C] [--possible-owner] -o FILE.png\n"
    "\n"
    "Draws the position after MOVES on BOARD with the game's own board renderer and\n"
    "writes it as a PNG picture of (board width x C) x (board height x C) pixels.\n"
    "\n"
    "  BOARD             WxH (1 to 50 each) for a new board of that size, or a board file\n"
    "  --moves MOVES     lines X,Y,D separated by blanks or ';', D one of h v r f;\n"
    "                    the players alternate, player 0 first\n"
    "  --cell-size C     pixels per cell, 8 to 200 (default 24)\n"
    "  --possible-owner  colour free grid points by who can still claim them\n"
    "  -o, --output FILE the PNG file to write\n";

namespace {

constexpr int64_t MinCellSize = 8;
constexpr int64_t MaxCellSize = 200;
constexpr int64_t DefaultCellSize = 24;
// Far beyond any board of the game, but keeps a hand-made board file from asking for a
// picture larger than memory.
constexpr int64_t MaxPictureSide = 20000;

struct TRenderSettings {
  int32_t CellSize = DefaultCellSize;
  bool PossibleOwner = false;
  std::string Output;
};

TRenderSettings ReadSettings(const TParsedArgs& parsed) {
  if (parsed.Positional.size() != 1) throw TCliError("render needs exactly one BOARD argument");
  if (!parsed.Has("--output")) throw TCliError("render needs -o FILE.png");
  TRenderSettings settings;
  // The default goes through the same parser and range check as a given value.
  settings.CellSize = int32_t(ParseInteger(parsed.Value("--cell-size", std::to_string(DefaultCellSize)),
                                           MinCellSize, MaxCellSize, "cell size"));
  settings.PossibleOwner = parsed.Has("--possible-owner");
  settings.Output = parsed.Value("--output");
  if (settings.Output.empty()) throw TCliError("the output file name is empty");
  return settings;
}

// The renderer needs a GUI application; the offscreen platform needs no display.
void EnsureOffscreenPlatform() {
  // A platform already chosen in the environment is kept.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

// Qt's start-up notes (a missing XDG_RUNTIME_DIR and the like) would make stderr, which
// carries the tool's one-line reasons, noisy; only Qt's errors get through.
void QuietQtMessages(QtMsgType type, const QMessageLogContext& /*context*/, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "vexa-cli: %s\n", qPrintable(message));
}

QImage DrawPosition(const TRenderSettings& settings) {
  TFieldRenderer renderer;
  renderer.SetCellSize(settings.CellSize);
  renderer.ShowPossibleOwner = settings.PossibleOwner;
  const TRaster& raster = *Game->Raster;
  // Sized from the renderer's own cell size, so picture and painting agree; a 10x5 board at 24
  // gives 240 by 120 pixels.
  QImage image(raster.Width * renderer.CellSize, raster.Height * renderer.CellSize, QImage::Format_RGB32);
  QPainter painter(&image);
  renderer.Paint(Game->Field.get(), raster, painter);
  // Ends painting before the image is returned, since no painter may be active on it while it is
  // copied or moved out.
  painter.end();
  return image;
}

}  // namespace

int RunRender(const std::vector<std::string>& args) {
  const TParsedArgs parsed = ParseArgs(
      args, {{"--moves", "", true}, {"--cell-size", "", true}, {"--possible-owner", "", false}, {"--output", "-o", true}},
      "render");
  if (parsed.Help) {
    std::fputs(RenderHelp, stdout);
    return ExitOk;
  }
  const TRenderSettings settings = ReadSettings(parsed);
  const TRaster raster = LoadBoard(parsed.Positional[0]);
  // Widened to 64 bits so that the product cannot overflow. At 24 pixels a side of 833 cells gives
  // 19992 and passes, while 834 gives 20016 and is refused.
  if (int64_t(std::max(raster.Width, raster.Height)) * settings.CellSize > MaxPictureSide)
    throw TCliError("the picture would be larger than " + std::to_string(MaxPictureSide) + " pixels on a side");
  SetUpGame(raster, ParseMoves(parsed.Value("--moves")));

  EnsureOffscreenPlatform();
  qInstallMessageHandler(QuietQtMessages);
  int argc = 1;
  // Qt keeps using argc and argv, so they are declared before the application and outlive it.
  char name[] = "vexa-cli";
  char* argv[] = {name, nullptr};
  QGuiApplication app(argc, argv);
  const QImage image = DrawPosition(settings);
  // The image holds its own pixels, so the game can go before the file is written.
  FreeGame();
  if (!image.save(QFile::decodeName(settings.Output.c_str()), "PNG"))
    throw TCliError("cannot write '" + settings.Output + "'");
  return ExitOk;
}
