#pragma once
// A set of lines of one solve, as bits over the solve's line numbers. Plain words, so a
// position is copied, compared and hashed without allocation.

#include <bit>
#include <cstdint>

namespace vexa {

// Lines one solve can number: every line of the largest board the game accepts (the
// empty 50 x 50 board has 9024). The search works with as few words as the solve's lines
// need (WordsFor): every operation on a set goes over all its words, and a smaller
// board's sets fit in two. The empty 10 x 10 board has 224 lines, the Ring 284; a search
// of more than a few hundred lines rarely ends in a time anyone waits, but it runs and
// gives up like any other rather than being refused.
constexpr int32_t SearchWordsMost = 144;
constexpr int32_t MaxSolveLines = 64 * SearchWordsMost;

// The words of the sets of a region that is valued (RegionValues), and of the tests'
// positions: the small regions' own numbering, never more than four words.
constexpr int32_t LineSetWords = 4;

// The widths the search is built for, each the fewest words for its lines.
constexpr int32_t WordsFor(int32_t lines) {
  return lines <= 128    ? 2
         : lines <= 192  ? 3
         : lines <= 256  ? 4
         : lines <= 512  ? 8
         : lines <= 1024 ? 16
         : lines <= 2048 ? 32
                         : SearchWordsMost;
}

// Bits set in a word. Written out because without a popcount instruction in the target
// the compiler calls a library routine, which is several times slower; where the target
// has one (MostMoves), the compiler sees what this is and uses the instruction.
inline int32_t BitCount(uint64_t x) {
  x = x - ((x >> 1) & 0x5555555555555555ull);
  x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
  x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0full;
  return int32_t((x * 0x0101010101010101ull) >> 56);
}

template <int32_t WordCount>
struct TLineSetOf {
  // The lines a set of these words can hold, for the tables kept by line.
  static constexpr int32_t Capacity = 64 * WordCount;

  uint64_t Words[WordCount] = {};

  // A set whose first words are these (count of them, at most WordCount), the rest empty.
  static TLineSetOf FromWords(const uint64_t* words, int32_t count) {
    TLineSetOf set;
    for (int32_t w = 0; w < count && w < WordCount; ++w) set.Words[w] = words[w];
    return set;
  }

  bool Has(int32_t line) const { return (Words[line >> 6] >> (line & 63)) & 1u; }
  void Add(int32_t line) { Words[line >> 6] |= uint64_t(1) << (line & 63); }
  void Remove(int32_t line) { Words[line >> 6] &= ~(uint64_t(1) << (line & 63)); }

  bool Empty() const {
    uint64_t any = 0;
    for (int32_t w = 0; w < WordCount; ++w) any |= Words[w];
    return any == 0;
  }
  int32_t Count() const {
    int32_t count = 0;
    for (int32_t w = 0; w < WordCount; ++w) count += BitCount(Words[w]);
    return count;
  }
  // Whether the set holds two lines or fewer.
  bool AtMostTwo() const {
    TLineSetOf rest = *this;
    for (int i = 0; i < 2 && !rest.Empty(); ++i) rest.Remove(rest.First());
    return rest.Empty();
  }
  bool Intersects(const TLineSetOf& other) const {
    uint64_t any = 0;
    for (int32_t w = 0; w < WordCount; ++w) any |= Words[w] & other.Words[w];
    return any != 0;
  }
  // The lowest line of the set, which must not be empty.
  int32_t First() const {
    int32_t w = 0;
    while (Words[w] == 0) ++w;
    return 64 * w + std::countr_zero(Words[w]);
  }

  TLineSetOf& operator|=(const TLineSetOf& other) {
    for (int32_t w = 0; w < WordCount; ++w) Words[w] |= other.Words[w];
    return *this;
  }
  TLineSetOf& operator&=(const TLineSetOf& other) {
    for (int32_t w = 0; w < WordCount; ++w) Words[w] &= other.Words[w];
    return *this;
  }
  // Removes every line of other.
  TLineSetOf& operator-=(const TLineSetOf& other) {
    for (int32_t w = 0; w < WordCount; ++w) Words[w] &= ~other.Words[w];
    return *this;
  }
  // Every line numbered one higher (the last word's top line drops out) or one lower.
  TLineSetOf ShiftedUp() const {
    TLineSetOf shifted;
    uint64_t carry = 0;
    for (int32_t w = 0; w < WordCount; ++w) {
      shifted.Words[w] = (Words[w] << 1) | carry;
      carry = Words[w] >> 63;
    }
    return shifted;
  }
  TLineSetOf ShiftedDown() const {
    TLineSetOf shifted;
    uint64_t carry = 0;
    for (int32_t w = WordCount - 1; w >= 0; --w) {
      shifted.Words[w] = (Words[w] >> 1) | (carry << 63);
      carry = Words[w] & 1u;
    }
    return shifted;
  }

  friend TLineSetOf operator|(TLineSetOf a, const TLineSetOf& b) { return a |= b; }
  friend TLineSetOf operator&(TLineSetOf a, const TLineSetOf& b) { return a &= b; }
  friend TLineSetOf operator-(TLineSetOf a, const TLineSetOf& b) { return a -= b; }
  friend bool operator==(const TLineSetOf& a, const TLineSetOf& b) {
    for (int32_t w = 0; w < WordCount; ++w)
      if (a.Words[w] != b.Words[w]) return false;
    return true;
  }
};

// The sets of a valued region's line numbers.
using TLineSet = TLineSetOf<LineSetWords>;

// Calls visit(line) for every line of the set, lowest first.
template <int32_t WordCount, typename Visit>
inline void ForEachLine(const TLineSetOf<WordCount>& set, Visit visit) {
  for (int32_t w = 0; w < WordCount; ++w) {
    uint64_t bits = set.Words[w];
    while (bits) {
      visit(64 * w + std::countr_zero(bits));
      bits &= bits - 1;
    }
  }
}

}  // namespace vexa
