#pragma once
// "vexa-cli analyse": what each computer strength makes of the position, for the
// player to move.

#include <string>
#include <vector>

namespace vexa {

// Runs the subcommand on the arguments after its name; returns the exit code.
int RunAnalyse(const std::vector<std::string>& args);

}  // namespace vexa
