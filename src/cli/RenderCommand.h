#pragma once
// "vexa-cli render": the position drawn by the game's own renderer, saved as PNG.

#include <string>
#include <vector>

namespace vexa {

// Runs the subcommand on the arguments after its name; returns the exit code.
int RunRender(const std::vector<std::string>& args);

}  // namespace vexa
