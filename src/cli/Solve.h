#pragma once
// "vexa-cli solve": who wins the position with perfect play, and with which lines.

#include <string>
#include <vector>

namespace vexa {

// Runs the subcommand on the arguments after its name; returns the exit code.
int RunSolve(const std::vector<std::string>& args);

}  // namespace vexa
