/*
 * Rates the choices of the player to move with the computer strengths 1 to 6 and prints the
 * outcome as text or JSON. RunAnalyse sets up the position, Analyse fills one TAnalysis from it,
 * and TextReport or JsonReport turns that into a string. The scoring and searching steps work one
 * after another on the same TGame, so each relies on the one before leaving the position as it
 * was. The report functions do no analysis of their own.
 */
#include "Analyse.h"

#include <chrono>
#include <cstdio>

#include "Args.h"
#include "Json.h"
#include "Lines.h"
#include "Commands.h"
#include "Position.h"
#include "StrongOptions.h"
#include "game/Game.h"
#include "players/StrongSearch.h"
#include "game/Globals.h"

namespace vexa {

namespace {

// Collects the best lines of one greedy strength as scores are offered one at a time, so no list
// of all scores is kept.
struct TGreedyResult {
  TGreedyResult(int strength, const char* name) : Strength(strength), Name(name) {}

  int Strength;
  const char* Name;
  bool Any = false;  // false when the player has no open line
  int32_t BestScore = 0;
  std::vector<TMove> Lines;  // every open line with the best score, in enumeration order

  // A better score drops the lines gathered so far and an equal one joins them. With scores 3, 5,
  // 5, 4 the first 5 drops the line with 3, the second 5 is added and the 4 is ignored. Any makes
  // the first offer count even when its score is below the initial 0.
  void Offer(const TMove& line, int32_t score) {
    if (!Any || score > BestScore) {
      Any = true;
      BestScore = score;
      Lines.clear();
    }
    if (score == BestScore) Lines.push_back(line);
  }
};

struct TSearchReport {
  int Strength;
  const char* Name;
  TMove Line{0, 0, 0, 0};  // all zero when the player has no candidate
  int32_t Value = ValueMax;
  int64_t Nodes = 0;
  int64_t ProgressUnits = 0;
  double Seconds = 0;
};

// Holds what the reports need besides the game itself, which they still read for the remaining
// moves.
struct TAnalysis {
  int32_t ToMove;
  std::vector<TGreedyResult> Greedy;
  TCandidateList Candidates;
  std::vector<TSearchReport> Searches;
  TStrongChoice Strong;
};

// Scores every open line the way strengths 1, 2 and 3 do.
std::vector<TGreedyResult> ScoreGreedy(TGame& game, TPlayer& player) {
  std::vector<TGreedyResult> results{{1, "defensive"}, {2, "offensive"}, {3, "balanced"}};
  // The lines are enumerated once and offered to all three strengths, so ties come out in the same
  // order for each.
  for (const TMove& line : OpenLines(player))
    for (TGreedyResult& result : results) result.Offer(line, player.GreedyScore(game, result.Strength, line));
  return results;
}

// Times the LookAhead call alone, without the setup of its context, on a steady clock that changes
// to the system time can't disturb. The strength is both label and switch: 5 passes true to
// LookAhead, 4 passes false.
TSearchReport RunSearch(TGame& game, TPlayer& player, int strength, const char* name) {
  TSearchReport result{strength, name};
  TSearchContext context(game);
  const auto start = std::chrono::steady_clock::now();
  const TSearchResult found = LookAhead(context, player, strength == 5);
  result.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Without a found line, Line keeps its zeros, and direction 0 is how the text and JSON reports
  // recognise that case.
  if (found.Found) result.Line = found.Line;
  result.Value = found.Value;
  result.Nodes = found.Nodes;
  result.ProgressUnits = found.ProgressUnits;
  return result;
}

TAnalysis Analyse(TGame& game, const TStrongSettings& strong) {
  TAnalysis analysis;
  analysis.ToMove = game.Current;
  TPlayer& player = *game.Players[analysis.ToMove];
  analysis.Greedy = ScoreGreedy(game, player);
  // Players are numbered 0 and 1, so ^ 1 turns either into the other.
  player.TopCandidates(*game.Players[analysis.ToMove ^ 1], analysis.Candidates);
  analysis.Searches.push_back(RunSearch(game, player, 4, "minimax"));
  analysis.Searches.push_back(RunSearch(game, player, 5, "alpha-beta"));
  TStrongPlayer strongPlayer(strong);
  analysis.Strong = strongPlayer.Choose(game, player);
  return analysis;
}

std::string LineList(const std::vector<TMove>& lines) {
  std::string text;
  for (const TMove& line : lines) {
    text += ' ';
    text += FormatLine(line);
  }
  return text;
}

// What strength 6's value rests on: the solver's proof or the search's rating.
std::string StrongValue(const TStrongChoice& choice) {
  // A proven win replaces the rating, while a proven loss only goes in front of it, as in "loss
  // (solved), search value -40" when -40 lies above -StrongDecided. From StrongDecided upwards,
  // and from its negative downwards, words take the place of the number.
  if (choice.Exact == TSolveResult::Win) return "win (solved)";
  std::string text = choice.Exact == TSolveResult::Loss ? "loss (solved), search value " : "value ";
  if (choice.Value >= StrongDecided) return text + "win in the lines searched";
  if (choice.Value <= -StrongDecided) return text + "loss in the lines searched";
  return text + std::to_string(choice.Value);
}

std::string StrongText(const TStrongChoice& choice) {
  std::string text = "Strength 6 (strong): ";
  if (!choice.Found) return text + "no line\n";
  char figures[200];
  std::snprintf(figures, sizeof figures, "; depth %d, %lld search nodes, %lld solver nodes, %.3f s", choice.Depth,
                (long long)choice.SearchNodes, (long long)choice.SolverNodes, choice.Seconds);
  return text + FormatLine(choice.Line) + ", " + StrongValue(choice) + figures + "\n";
}

TJson StrongJson(const TStrongChoice& choice) {
  // An empty string stands for no proof and makes the solved field a default TJson instead of a
  // text.
  const char* exact = choice.Exact == TSolveResult::Win ? "win" : choice.Exact == TSolveResult::Loss ? "loss" : "";
  return TJson::Object()
      .Set("strength", StrongLevel)
      .Set("name", "strong")
      .Set("line", LineJson(choice.Found ? choice.Line : TMove{0, 0, 0, 0}))
      .Set("solved", *exact ? TJson(exact) : TJson())
      .Set("value", choice.Found ? TJson(choice.Value) : TJson())
      .Set("depth", choice.Depth)
      .Set("search_nodes", choice.SearchNodes)
      .Set("solver_nodes", choice.SolverNodes)
      .Set("seconds", choice.Seconds);
}

std::string TextReport(const TGame& game, const TAnalysis& analysis) {
  const int32_t toMove = analysis.ToMove;
  std::string text = "Player to move: " + std::to_string(toMove) + " (remaining moves " +
                     std::to_string(game.Players[toMove]->RemainingMoves) + ", opponent " +
                     std::to_string(game.Players[toMove ^ 1]->RemainingMoves) + ")\n";
  for (const TGreedyResult& greedy : analysis.Greedy) {
    text += "Strength " + std::to_string(greedy.Strength) + " (" + greedy.Name + "): ";
    if (!greedy.Any) {
      text += "no open line\n";
      continue;
    }
    text += "best score " + std::to_string(greedy.BestScore) + ", " + std::to_string(greedy.Lines.size());
    text += greedy.Lines.size() == 1 ? " line:" : " lines:";
    text += LineList(greedy.Lines) + "\n";
  }
  text += "Top candidates:";
  for (const TCandidate& candidate : analysis.Candidates.Candidates())
    text += ' ' + FormatLine(candidate.Move) + " (" + std::to_string(candidate.Score) + ")";
  text += analysis.Candidates.Count == 0 ? " none\n" : "\n";
  for (const TSearchReport& search : analysis.Searches) {
    char figures[160];
    // The casts match %lld, since int64_t is long on some platforms and long long on others.
    std::snprintf(figures, sizeof figures, "%lld nodes, %lld progress units, %.3f s", (long long)search.Nodes,
                  (long long)search.ProgressUnits, search.Seconds);
    text += "Strength " + std::to_string(search.Strength) + " (" + search.Name + "): ";
    text += search.Line.Direction == 0 ? std::string("no line")
                                       : FormatLine(search.Line) + ", value " + std::to_string(search.Value);
    text += "; " + std::string(figures) + "\n";
  }
  return text + StrongText(analysis.Strong);
}

TJson GreedyJson(const TGreedyResult& greedy) {
  TJson lines = TJson::Array();
  for (const TMove& line : greedy.Lines) lines.Push(LineJson(line));
  return TJson::Object()
      .Set("strength", greedy.Strength)
      .Set("name", greedy.Name)
      .Set("best_score", greedy.Any ? TJson(greedy.BestScore) : TJson())
      .Set("lines", lines);
}

TJson SearchJson(const TSearchReport& search) {
  // A value is given only together with a line; the node counts and the time are reported either
  // way.
  const bool found = search.Line.Direction != 0;
  return TJson::Object()
      .Set("strength", search.Strength)
      .Set("name", search.Name)
      .Set("line", LineJson(search.Line))
      .Set("value", found ? TJson(search.Value) : TJson())
      .Set("nodes", search.Nodes)
      .Set("progress_units", search.ProgressUnits)
      .Set("seconds", search.Seconds);
}

TJson JsonReport(const TGame& game, const TAnalysis& analysis) {
  TJson greedy = TJson::Array();
  for (const TGreedyResult& result : analysis.Greedy) greedy.Push(GreedyJson(result));
  TJson candidates = TJson::Array();
  for (const TCandidate& candidate : analysis.Candidates.Candidates())
    candidates.Push(TJson::Object().Set("score", candidate.Score).Set("line", LineJson(candidate.Move)));
  TJson searches = TJson::Array();
  for (const TSearchReport& result : analysis.Searches) searches.Push(SearchJson(result));
  return TJson::Object()
      .Set("to_move", analysis.ToMove)
      .Set("remaining_moves",
           TJson::Array().Push(game.Players[0]->RemainingMoves).Push(game.Players[1]->RemainingMoves))
      .Set("greedy", greedy)
      .Set("top_candidates", candidates)
      .Set("search", searches)
      .Set("strong", StrongJson(analysis.Strong));
}

}  // namespace

int RunAnalyse(const std::vector<std::string>& args) {
  // An empty result from ParseCommand ends the command at once with ExitOk and without a report.
  const std::optional<TParsedArgs> parsed = ParseCommand(args, CommandInfo("analyse"));
  if (!parsed) return ExitOk;
  // The report is built into out inside the block below, so position is destroyed before anything
  // is printed.
  std::string out;
  {
    const TCommandGame position(*parsed);
    TGame& game = position.Game();
    const TAnalysis analysis = Analyse(game, StrongSettingsFromOptions(*parsed).Sides[game.Current]);
    out = parsed->Has("--json") ? JsonReport(game, analysis).Dump() : TextReport(game, analysis);
  }
  std::fputs(out.c_str(), stdout);
  return ExitOk;
}

}  // namespace vexa
