#pragma once
// Command-line parsing shared by every subcommand: options with and without values,
// positional arguments, and the one error type that ends the tool with exit code 2.

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace vexa {

// Bad input of any kind. The tool prints the message on one line of stderr and exits
// with ExitBadInput; nothing has been written to stdout by then.
class TCliError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Something went wrong that no input explains (a game of a match failed, the engine
// contradicted itself). The tool exits with ExitFailure.
class TCliFailure : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

constexpr int ExitOk = 0;
constexpr int ExitFailure = 1;
constexpr int ExitBadInput = 2;

// One option a subcommand accepts, e.g. {"--moves", "", true} or {"--output", "-o", true}.
struct TOptionRule {
  std::string Name;   // long form, "--name"; the parsed value is kept under it
  std::string Alias;  // another name for the same option ("-o", "--jobs") or empty
  bool TakesValue = false;
};

struct TParsedArgs {
  bool Help = false;     // "--help" or "-h" stood where an option may; nothing else counts then
  bool Version = false;  // "--version" stood there (and no help request); nothing else counts
  std::vector<std::string> Positional;
  std::map<std::string, std::string> Values;  // by long name; flags map to ""

  bool Has(const std::string& name) const { return Values.count(name) != 0; }
  // The option's value, or fallback when it was not given.
  std::string Value(const std::string& name, const std::string& fallback = "") const;
};

// Parses the arguments that follow the subcommand's name. Accepts "--name value",
// "--name=value" and "-x value"; "--" ends the options. Throws TCliError for an
// unknown option, a missing value, a value given to a flag and a repeated option.
TParsedArgs ParseArgs(const std::vector<std::string>& args, const std::vector<TOptionRule>& options,
                      const std::string& command);

// User input as an error message quotes it: cut to a few dozen characters with "…", so a
// huge argument or move token cannot flood the terminal.
std::string Echo(const std::string& text);

// A whole decimal number within [min, max]; what names the value in the error message.
int64_t ParseInteger(const std::string& text, int64_t min, int64_t max, const std::string& what);
// A whole decimal number from 0 to 2^64 - 1.
uint64_t ParseUnsigned(const std::string& text, const std::string& what);

}  // namespace vexa
