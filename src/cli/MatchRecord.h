#pragma once
// match --record DIR: every game's lines in a file of its own, in the moves-file format
// that --moves-file reads, so that any game of a match can be replayed and studied.

#include <cstdint>
#include <string>
#include <vector>

#include "board/Fields.h"

namespace vexa {

// What the first line of each record says about its game.
struct TRecordHeader {
  std::string Board;  // the BOARD argument as given
  int32_t Strengths[2] = {0, 0};
  uint64_t Seed = 0;  // the match's seed
};

// Throws TCliError unless folder is a directory (not a link to one) this process may
// write in.
void CheckRecordFolder(const std::string& folder);

// "game-0001.moves" for game index 0: numbered from 1, as the record's comment counts.
std::string RecordName(int32_t index);

// The record: a comment line ("# board 10x10 first 6 second 5 seed 1 game 1"), then the
// lines, ten to a line of text.
std::string RecordText(const TRecordHeader& header, int32_t index, const std::vector<TMove>& lines);

// Writes the record of game index into folder, replacing an earlier record of that name
// only once the new one is complete. Throws TCliFailure when it cannot be written or the
// name is taken by something other than a regular file.
void WriteRecord(const std::string& folder, int32_t index, const std::string& text);

}  // namespace vexa
