#pragma once
// A set of lines of one solve, as bits over the solve's line numbers. Plain words, so a
// position is copied, compared and hashed without allocation.

#include <bit>
#include <cstdint>

namespace vexa {

// Lines one solve can number: four 64-bit words. The empty default board of 8 x 8
// squares has 224 lines; a position with more open lines is beyond exact solving anyway.
constexpr int32_t LineSetWords = 4;
constexpr int32_t MaxSolveLines = 64 * LineSetWords;

// Bits set in a word. Written out because without a popcount instruction in the target
// the compiler calls a library routine, which is several times slower; where the target
// has one (MostMoves), the compiler sees what this is and uses the instruction.
inline int32_t BitCount(uint64_t x) {
  x = x - ((x >> 1) & 0x5555555555555555ull);
  x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
  x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0full;
  return int32_t((x * 0x0101010101010101ull) >> 56);
}

struct TLineSet {
  uint64_t Words[LineSetWords] = {};

  bool Has(int32_t line) const { return (Words[line >> 6] >> (line & 63)) & 1u; }
  void Add(int32_t line) { Words[line >> 6] |= uint64_t(1) << (line & 63); }
  void Remove(int32_t line) { Words[line >> 6] &= ~(uint64_t(1) << (line & 63)); }

  bool Empty() const {
    uint64_t any = 0;
    for (int32_t w = 0; w < LineSetWords; ++w) any |= Words[w];
    return any == 0;
  }
  int32_t Count() const {
    int32_t count = 0;
    for (int32_t w = 0; w < LineSetWords; ++w) count += BitCount(Words[w]);
    return count;
  }
  // Whether the set holds two lines or fewer.
  bool AtMostTwo() const {
    TLineSet rest = *this;
    for (int i = 0; i < 2 && !rest.Empty(); ++i) rest.Remove(rest.First());
    return rest.Empty();
  }
  bool Intersects(const TLineSet& other) const {
    uint64_t any = 0;
    for (int32_t w = 0; w < LineSetWords; ++w) any |= Words[w] & other.Words[w];
    return any != 0;
  }
  // The lowest line of the set, which must not be empty.
  int32_t First() const {
    int32_t w = 0;
    while (Words[w] == 0) ++w;
    return 64 * w + std::countr_zero(Words[w]);
  }

  TLineSet& operator|=(const TLineSet& other) {
    for (int32_t w = 0; w < LineSetWords; ++w) Words[w] |= other.Words[w];
    return *this;
  }
  TLineSet& operator&=(const TLineSet& other) {
    for (int32_t w = 0; w < LineSetWords; ++w) Words[w] &= other.Words[w];
    return *this;
  }
  // Removes every line of other.
  TLineSet& operator-=(const TLineSet& other) {
    for (int32_t w = 0; w < LineSetWords; ++w) Words[w] &= ~other.Words[w];
    return *this;
  }
  friend TLineSet operator|(TLineSet a, const TLineSet& b) { return a |= b; }
  friend TLineSet operator&(TLineSet a, const TLineSet& b) { return a &= b; }
  friend TLineSet operator-(TLineSet a, const TLineSet& b) { return a -= b; }
  friend bool operator==(const TLineSet& a, const TLineSet& b) {
    for (int32_t w = 0; w < LineSetWords; ++w)
      if (a.Words[w] != b.Words[w]) return false;
    return true;
  }
};

// Calls visit(line) for every line of the set, lowest first.
template <typename Visit>
inline void ForEachLine(const TLineSet& set, Visit visit) {
  for (int32_t w = 0; w < LineSetWords; ++w) {
    uint64_t bits = set.Words[w];
    while (bits) {
      visit(64 * w + std::countr_zero(bits));
      bits &= bits - 1;
    }
  }
}

}  // namespace vexa
