#include "Args.h"

#include <charconv>

namespace vexa {

namespace {

const TOptionRule* FindOption(const std::vector<TOptionRule>& options, const std::string& name) {
  for (const TOptionRule& option : options)
    if (option.Name == name || (!option.Alias.empty() && option.Alias == name)) return &option;
  return nullptr;
}

bool IsHelp(const std::string& arg) { return arg == "--help" || arg == "-h"; }

// Whether text is a whole decimal number at all; value is set when it also fits Number,
// and tooLarge tells when it does not.
template <typename Number>
bool ParseWhole(const std::string& text, Number& value, bool& tooLarge) {
  const char* first = text.data();
  const char* last = first + text.size();
  // from_chars takes a minus sign but no plus sign; take neither on unsigned values.
  if (text.empty() || text[0] == '+') return false;
  auto [end, error] = std::from_chars(first, last, value);
  tooLarge = error == std::errc::result_out_of_range;
  return (error == std::errc() || tooLarge) && end == last;
}

}  // namespace

std::string TParsedArgs::Value(const std::string& name, const std::string& fallback) const {
  auto it = Values.find(name);
  return it == Values.end() ? fallback : it->second;
}

// One pass over the arguments. A help request wins over every other mistake, so the first
// error is only kept until the end; "-h" given as an option's value is that value.
TParsedArgs ParseArgs(const std::vector<std::string>& args, const std::vector<TOptionRule>& options,
                      const std::string& command) {
  TParsedArgs parsed;
  std::string firstError;
  const auto fail = [&firstError](const std::string& message) {
    if (firstError.empty()) firstError = message;
  };
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      parsed.Positional.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (IsHelp(arg)) {
      parsed.Help = true;
      continue;
    }
    if (arg == "--version") {
      parsed.Version = true;
      continue;
    }
    std::string name = arg, value;
    size_t equals = arg.find('=');
    bool inlineValue = arg.rfind("--", 0) == 0 && equals != std::string::npos;
    if (inlineValue) {
      name = arg.substr(0, equals);
      value = arg.substr(equals + 1);
    }
    const TOptionRule* option = FindOption(options, name);
    if (!option) {
      fail("unknown option '" + Echo(name) + "' for " + command);
      continue;
    }
    if (parsed.Has(option->Name)) fail("option " + option->Name + " given twice");
    if (option->TakesValue && !inlineValue) {
      if (i + 1 >= args.size()) {
        fail("option " + option->Name + " needs a value");
        continue;
      }
      value = args[++i];
    } else if (!option->TakesValue && inlineValue) {
      fail("option " + option->Name + " takes no value");
    }
    parsed.Values[option->Name] = value;
  }
  if (parsed.Help) return TParsedArgs{true, false, {}, {}};
  if (parsed.Version) return TParsedArgs{false, true, {}, {}};
  if (!firstError.empty()) throw TCliError(firstError);
  return parsed;
}

std::string Echo(const std::string& text) {
  constexpr size_t Kept = 40;
  if (text.size() <= Kept) return text;
  size_t cut = Kept;
  // Never in the middle of a UTF-8 character: back up over its continuation bytes.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut) + "\u2026";
}

int64_t ParseInteger(const std::string& text, int64_t min, int64_t max, const std::string& what) {
  int64_t value = 0;
  bool tooLarge = false;
  if (!ParseWhole(text, value, tooLarge)) throw TCliError(what + " must be a whole number, not '" + Echo(text) + "'");
  if (tooLarge || value < min || value > max)
    throw TCliError(what + " must be " + std::to_string(min) + " to " + std::to_string(max) + ", not " + Echo(text));
  return value;
}

uint64_t ParseUnsigned(const std::string& text, const std::string& what) {
  uint64_t value = 0;
  bool tooLarge = false;
  if (!ParseWhole(text, value, tooLarge) || tooLarge)
    throw TCliError(what + " must be a whole number from 0 to 18446744073709551615, not '" + Echo(text) + "'");
  return value;
}

}  // namespace vexa
