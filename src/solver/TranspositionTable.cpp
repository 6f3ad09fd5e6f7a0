#include "solver/TranspositionTable.h"

#include <algorithm>

namespace vexa {

namespace {

template <int32_t WordCount>
bool SamePosition(const TSolvePositionOf<WordCount>& a, const TSolvePositionOf<WordCount>& b) {
  return a.Spare == b.Spare && a.Mover == b.Mover && a.Other == b.Other;
}

}  // namespace

template <int32_t WordCount>
TTranspositionTable<WordCount>::TTranspositionTable(size_t bytes) : Locks(new std::mutex[LockCount]) {
  size_t buckets = 1;
  while (2 * buckets * BucketSize * sizeof(TEntry) <= bytes) buckets *= 2;
  Entries.reset(static_cast<TEntry*>(std::calloc(buckets * BucketSize, sizeof(TEntry))));
  if (!Entries) throw std::bad_alloc();
  BucketMask = buckets - 1;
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
  target->Position = position;
  target->Work = workKept;
  target->State = moverWins ? 1 : 2;
}

template class TTranspositionTable<2>;
template class TTranspositionTable<3>;
template class TTranspositionTable<4>;

}  // namespace vexa
