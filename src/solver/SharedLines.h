#pragma once
// How the threads proving one position together share out its lines.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "solver/LineTables.h"

namespace vexa {

// The lines of a position that the threads proving it together have taken up, by line,
// and how far their proof has got, for a progress display.
class TSharedLines {
public:
  // For a position of so many numbered lines.
  explicit TSharedLines(int32_t lines)
      : Taken(new std::atomic<bool>[size_t(lines)]()), Listed(size_t(lines), false), Refuted(size_t(lines), false) {}

  // By line: taken up by a thread.
  std::unique_ptr<std::atomic<bool>[]> Taken;

  // The lines left to prove refuted once those refuted at once are gone. Every thread
  // calls this before it proves any of them; the first call counts, as the threads' lists
  // may differ a little (each has its own killer lines).
  void ListLinesToRefute(const int32_t* lines, int32_t count);
  // A line proven refuted, by any thread; counted once, and only when listed.
  void NoteRefuted(int32_t line);
  // The listed lines and how many of them are proven refuted; -1 lines before the list.
  int32_t LinesToRefute() const { return ListedCount.load(std::memory_order_relaxed); }
  int32_t LinesRefuted() const { return RefutedCount.load(std::memory_order_relaxed); }

private:
  std::mutex Lock;  // taken once for each line proven, which is rare next to the search
  std::vector<bool> Listed;
  std::vector<bool> Refuted;
  std::atomic<int32_t> ListedCount{-1};
  std::atomic<int32_t> RefutedCount{0};
};

}  // namespace vexa
