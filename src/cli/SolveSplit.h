#pragma once
// "vexa-cli solve --split DEPTH": the work units of a proof, listed without solving them.

#include "Args.h"

namespace vexa {

// Lists the units for the command line RunSolve parsed; returns the exit code.
int RunSolveSplit(const TParsedArgs& parsed);

}  // namespace vexa
