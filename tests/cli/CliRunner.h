#pragma once
// Runs the built vexa-cli as a user would and captures what it says.

#include <string>
#include <vector>

struct TCliRun {
  int ExitCode = -1;  // -1 when the tool did not exit normally
  std::string Out;
  std::string Err;
};

// Runs VEXA_CLI_PATH with the arguments (no shell involved).
TCliRun RunCli(const std::vector<std::string>& args);

// A file in the test's working directory with the given bytes; returns its path.
std::string WriteTestFile(const std::string& name, const std::string& bytes);

// Whether each key appears as "key": in text, in the order given.
bool KeysInOrder(const std::string& text, const std::vector<std::string>& keys);
