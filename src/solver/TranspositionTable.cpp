#include "solver/TranspositionTable.h"

#include <algorithm>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace vexa {

namespace {

template <int32_t WordCount>
bool SamePosition(const TSolvePositionOf<WordCount>& a, const TSolvePositionOf<WordCount>& b) {
  return a.Spare == b.Spare && a.Mover == b.Mover && a.Other == b.Other;
}

// Asks the system to back this memory with large pages (2 MiB on Linux) where it can.
// Entries are stored all over the table, so even a solve of a hundred thousand positions
// touches nearly every small page of it, and taking each of those on first touch cost a
// fifth of the time of an 8 x 8 solve, and more with two threads, which wait for each
// other there. Only a hint: without it, or where the system declines, nothing changes
// but the speed.
void AskForLargePages(void* memory, size_t bytes) {
#ifdef __linux__
  constexpr uintptr_t LargePage = uintptr_t(2) << 20;
  const uintptr_t begin = (reinterpret_cast<uintptr_t>(memory) + LargePage - 1) & ~(LargePage - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(memory) + bytes) & ~(LargePage - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
  (void)memory;
  (void)bytes;
#endif
}

// The part of the table in use at first: 64 Ki buckets, a few MiB.
constexpr size_t FirstActiveBuckets = size_t(1) << 16;

}  // namespace

template <int32_t WordCount>
TTranspositionTable<WordCount>::TTranspositionTable(size_t bytes) : Locks(new std::mutex[LockCount]) {
  size_t buckets = 1;
  while (2 * buckets * BucketSize * sizeof(TEntry) <= bytes) buckets *= 2;
  Entries.reset(static_cast<TEntry*>(std::calloc(buckets * BucketSize, sizeof(TEntry))));
  if (!Entries) throw std::bad_alloc();
  WholeMask = buckets - 1;
  ActiveMask = std::min(buckets, FirstActiveBuckets) - 1;
  // Not for the first part: a large page is cleared whole when first touched, which for
  // a solve of a few nodes would take longer than the solve.
  const size_t firstEntries = (ActiveMask + 1) * BucketSize;
  AskForLargePages(Entries.get() + firstEntries, (buckets * BucketSize - firstEntries) * sizeof(TEntry));
}

// The part in use doubles when the stores so far outnumber its buckets: half its entries
// would be taken if they went to empty ones. An entry then stays in its bucket, where the
// look-ups of its position still go when the new bit of its hash is nought, and is lost
// otherwise: a result missed is only found again, never wrong. Threads may meanwhile use
// either part; a bucket's lock goes with the bucket, whichever part it was reached by.
template <int32_t WordCount>
void TTranspositionTable<WordCount>::NoteStored() {
  const size_t stored = Stored.fetch_add(1, std::memory_order_relaxed) + 1;
  size_t mask = ActiveMask.load(std::memory_order_relaxed);
  if (mask < WholeMask && stored > mask + 1) ActiveMask.compare_exchange_strong(mask, 2 * mask + 1);
}

template <int32_t WordCount>
bool TTranspositionTable<WordCount>::Find(const TPosition& position, uint64_t hash, bool& moverWins) const {
  const size_t bucket = BucketOf(hash);
  std::lock_guard<std::mutex> lock(LockOf(bucket));
  for (size_t i = 0; i < BucketSize; ++i) {
    const TEntry& entry = Entries[bucket * BucketSize + i];
    if (entry.State != 0 && SamePosition(entry.Position, position)) {
      moverWins = entry.State == 1;
      return true;
    }
  }
  return false;
}

template <int32_t WordCount>
void TTranspositionTable<WordCount>::Store(const TPosition& position, uint64_t hash, bool moverWins, int64_t work) {
  const size_t bucket = BucketOf(hash);
  const uint32_t workKept = uint32_t(std::min<int64_t>(work, UINT32_MAX));
  std::lock_guard<std::mutex> lock(LockOf(bucket));
  // The first entry keeps the dearest proof seen here, the second takes whatever comes,
  // so cheap fresh results still find a place without pushing out expensive ones.
  TEntry* target = &Entries[bucket * BucketSize];
  const bool firstTaken = target->State != 0 && !SamePosition(target->Position, position);
  if (firstTaken && target->Work > workKept) target = &Entries[bucket * BucketSize + 1];
  NoteStored();
  target->Position = position;
  target->Work = workKept;
  target->State = moverWins ? 1 : 2;
}

template class TTranspositionTable<2>;
template class TTranspositionTable<3>;
template class TTranspositionTable<4>;
template class TTranspositionTable<8>;
template class TTranspositionTable<16>;
template class TTranspositionTable<32>;
template class TTranspositionTable<144>;

}  // namespace vexa
