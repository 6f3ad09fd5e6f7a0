#pragma once
// "vexa-cli match": many games between two computer strengths, with win rates and move
// times.

#include <string>
#include <vector>

namespace vexa {

// Runs the subcommand on the arguments after its name; returns the exit code.
int RunMatch(const std::vector<std::string>& args);

}  // namespace vexa
