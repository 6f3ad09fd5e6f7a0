/*
 * Tallies refuted lines under a lock, while readers load the two atomic counts without it.
 */
#include "solver/SharedLines.h"

namespace vexa {

void TSharedLines::ListLinesToRefute(const int32_t* lines, int32_t count) {
  std::lock_guard<std::mutex> guard(Lock);
  // Only -1 means unlisted: a first list of 0 lines also shuts out later ones.
  if (ListedCount.load(std::memory_order_relaxed) >= 0) return;
  for (int32_t i = 0; i < count; ++i) Listed[size_t(lines[i])] = true;
  ListedCount.store(count, std::memory_order_relaxed);
}

void TSharedLines::NoteRefuted(int32_t line) {
  std::lock_guard<std::mutex> guard(Lock);
  if (!Listed[size_t(line)] || Refuted[size_t(line)]) return;
  Refuted[size_t(line)] = true;
  RefutedCount.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace vexa
