#pragma once
// What the tool writes and whether it arrived: a report goes to standard output as it is
// made, and a write that fails there, at the final flush or at the close ends the tool
// with ExitFailure instead of a silent success.

#include <string>

namespace vexa {

// Puts /dev/null in the place of a closed standard stream, opened the wrong way round
// so that writes to a closed standard output still fail, while no file the tool opens
// later can take that descriptor and receive the report.
void HoldStandardStreams();

// Throws TCliFailure once a write to standard output (std::cout or stdout) has failed,
// so that a long report stops at the first lost line.
void CheckStandardOutput();

// Flushes and closes standard output. Returns code, or ExitFailure with one line on
// stderr when anything written there was lost and code was ExitOk.
int FinishStandardOutput(int code);

// The message with every control character written as an escape (\n, \t, \x1b), so that
// a reason that quotes user input stays one line.
std::string OneLine(const std::string& message);

}  // namespace vexa
