#pragma once
// Proven results by position, shared by every thread of a solve. An entry keeps the
// whole position, so a hash collision can never hand out a wrong result.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <new>
#include <type_traits>

#include "solver/Symmetries.h"

namespace vexa {

template <int32_t WordCount>
class TTranspositionTable {
public:
  using TPosition = TSolvePositionOf<WordCount>;

  // Uses about this many bytes at most (at least one bucket).
  explicit TTranspositionTable(size_t bytes);

  // The stored result of the position (true: the mover wins); false when none is stored.
  bool Find(const TPosition& position, uint64_t hash, bool& moverWins) const;
  // Stores a result; work (nodes its proof took) decides which entry a full bucket drops.
  void Store(const TPosition& position, uint64_t hash, bool moverWins, int64_t work);

private:
  struct TEntry {
    TPosition Position;
    uint32_t Work = 0;
    uint8_t State = 0;  // 0 empty, 1 the mover wins, 2 the mover loses
  };
  static_assert(std::is_trivially_copyable_v<TEntry>, "entries live in calloc memory; all zero is empty");
  static constexpr size_t BucketSize = 2;
  static constexpr size_t LockCount = 1024;

  // Zeroed memory from calloc: the system hands out its pages only when they are first
  // written, so a large table costs nothing for a small solve. Large pages are asked for
  // (see AskForLargePages).
  struct TFree {
    void operator()(TEntry* entries) const { std::free(entries); }
  };
  std::unique_ptr<TEntry[], TFree> Entries;
  // The table in use is its first part, which doubles as it fills (NoteStored), up to the
  // whole. A solve of a hundred thousand positions stores them all over whatever part is
  // in use, so it touches every page of it, and the system has to clear each page it
  // hands out: for the whole of a large table that took up to a fifth of such a solve on
  // one thread, and most of it on two. The first part is ActiveMask + 1 buckets.
  size_t WholeMask = 0;
  std::atomic<size_t> ActiveMask{0};
  std::atomic<size_t> Stored{0};  // results ever stored
  std::unique_ptr<std::mutex[]> Locks;

  size_t BucketOf(uint64_t hash) const { return size_t(hash) & ActiveMask.load(std::memory_order_relaxed); }
  void NoteStored();
  std::mutex& LockOf(size_t bucket) const { return Locks[bucket % LockCount]; }
};

}  // namespace vexa
