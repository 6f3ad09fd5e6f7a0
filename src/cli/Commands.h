#pragma once
// Every command of the tool in one place: its name, the options it parses and the help
// that describes them, so that the help, the manual page and the parser cannot drift.

#include <optional>
#include <string>
#include <vector>

#include "Args.h"

namespace vexa {

struct TCommandInfo {
  std::string Name;
  std::string Usage;                 // what follows "vexa-cli NAME" on the usage line
  std::string Summary;               // one line for the tool's list of commands
  std::string About;                 // what the command does, a paragraph
  std::string OptionsHelp;           // its own options, one aligned entry each
  std::vector<TOptionRule> Options;  // every option it parses, the move options included
  bool WorksOnPosition = true;       // takes BOARD and the move options
};

// show, analyse, match, render and solve, in that order.
const std::vector<TCommandInfo>& Commands();
// The command of that name; throws TCliError for an unknown one.
const TCommandInfo& CommandInfo(const std::string& name);

// The help of one command (vexa-cli NAME --help).
std::string CommandHelp(const TCommandInfo& command);
// The tool's whole help (vexa-cli --help): every command with all of its options.
std::string ToolHelp();

// The command's arguments after the help and version requests were answered: nothing
// when ParseArgs saw --help or --version (the answer is then on stdout).
std::optional<TParsedArgs> ParseCommand(const std::vector<std::string>& args, const TCommandInfo& command);

// The version lines (vexa-cli --version).
void PrintVersion();

}  // namespace vexa
