/*
 * Reads the per-move time and node budgets for both sides from the command line and hands a budget
 * to a player that needs it. Both options share one splitting rule, then check each side's value
 * separately.
 */
#include "StrongOptions.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "players/Player.h"

namespace vexa {

namespace {

// "A" or "A,B": the one value twice, or both.
std::vector<std::string> OneOrTwo(const std::string& text) {
  // Only the first comma splits: "1,2,3" gives "1" and "2,3", and the time parser then refuses the
  // second.
  const size_t comma = text.find(',');
  if (comma == std::string::npos) return {text, text};
  return {text.substr(0, comma), text.substr(comma + 1)};
}

double ParseMoveSeconds(const std::string& text) {
  double value = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  // Requiring the parse to stop at the end refuses "5s"; the finite test is needed because
  // from_chars also accepts "inf" and "nan".
  if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value) || value <= 0 ||
      value > MaxMoveSeconds)
    throw TCliError("--move-time must be seconds above 0 and at most 3600 (one value, or two as A,B), not '" +
                    Echo(text) + "'");
  return value;
}

}  // namespace

TStrongSides StrongSettingsFromOptions(const TParsedArgs& parsed) {
  TStrongSides sides;
  if (parsed.Has("--move-time")) {
    const std::vector<std::string> values = OneOrTwo(parsed.Value("--move-time"));
    for (int side = 0; side < 2; ++side) sides.Sides[side].MoveSeconds = ParseMoveSeconds(values[size_t(side)]);
  }
  if (parsed.Has("--move-nodes")) {
    const std::vector<std::string> values = OneOrTwo(parsed.Value("--move-nodes"));
    for (int side = 0; side < 2; ++side)
      sides.Sides[side].MoveNodes = ParseInteger(values[size_t(side)], 1, MaxMoveNodes, "--move-nodes");
  }
  return sides;
}

// Each call makes a new chooser, replacing the previous one; TGame::StartGame carries it over to
// the remade player.
void EquipPlayer(TPlayer& player, const TStrongSettings& settings) {
  if (player.Level == StrongLevel) player.Chooser = std::make_shared<TStrongPlayer>(settings);
}

}  // namespace vexa
