#include "GameMemory.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "Position.h"
#include "game/Game.h"
#include "players/Search.h"

namespace vexa {

namespace {

// Lines of three points on a straight run of n grid points that share no segment.
int64_t LinesOnRun(int64_t points) { return points < 3 ? 0 : (points - 1) / 2; }

// The bound by segments on a rectangle of columns x rows grid points.
int64_t SegmentBound(int64_t columns, int64_t rows) {
  int64_t lines = rows * LinesOnRun(columns) + columns * LinesOnRun(rows);
  // Each diagonal direction: the runs of points with the same x - y (or x + y).
  for (int64_t d = -(rows - 1); d <= columns - 1; ++d) {
    const int64_t first = std::max<int64_t>(0, d), last = std::min(columns - 1, rows - 1 + d);
    lines += 2 * LinesOnRun(last - first + 1);
  }
  return lines;
}

int64_t LongestMoves(const TGame& started) {
  const int64_t open = std::max(started.Players[0]->RemainingMoves, started.Players[1]->RemainingMoves);
  return std::min(open, SegmentBound(started.Field->Width, started.Field->Height));
}

}  // namespace

size_t HistoryBytesPerMove(const TRaster& raster) {
  const TCommandGame position(raster, {});
  return size_t(position.Game().EntrySize);
}

int64_t LongestGameMoves(const TRaster& raster) { return LongestMoves(TCommandGame(raster, {}).Game()); }

// One game started on the board gives both the entry size and the open lines.
size_t WorstGameHistoryBytes(const TRaster& raster) {
  const TCommandGame position(raster, {});
  const TGame& started = position.Game();
  return size_t(started.EntrySize) * size_t(LongestMoves(started) + 1 + SearchLevels + 8);
}

size_t AvailableMemory() {
  std::ifstream meminfo("/proc/meminfo");
  std::string line;
  while (std::getline(meminfo, line)) {
    std::istringstream fields(line);
    std::string key;
    size_t kilobytes = 0;
    if (fields >> key >> kilobytes && key == "MemAvailable:") return kilobytes * 1024;
  }
  const long pages = sysconf(_SC_AVPHYS_PAGES), pageSize = sysconf(_SC_PAGE_SIZE);
  return pages > 0 && pageSize > 0 ? size_t(pages) * size_t(pageSize) : 0;
}

int32_t GamesThatFit(int32_t wanted, size_t perGame, size_t available) {
  if (available == 0 || perGame == 0) return wanted;
  return int32_t(std::clamp<size_t>(available / perGame, 1, size_t(std::max(wanted, 1))));
}

}  // namespace vexa
