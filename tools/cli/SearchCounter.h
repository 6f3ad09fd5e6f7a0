#pragma once
// A view that counts what one look-ahead does: the progress units it steps and the
// search nodes it visits.
//
// The search reports nothing per node on entry, so nodes are counted when they end.
// Every node pushes one history entry on entry and pops it before it reports, so a
// report from a node at ply d comes while the game's HistoryIndex stands d entries above
// where it stood when the search began (the root pushes one entry per candidate). A node
// ends with exactly one of:
//   - StepProgress alone (a leaf, a node whose side to move has no candidate, a cut-off);
//   - ProcessEvents, right after a StepProgress of its own ply when it searched fewer
//     than five children or its line was refused, and otherwise after its children's
//     reports, which come from the ply below.
// A sibling that ends with ProcessEvents has either reported children or stepped first,
// so a StepProgress followed at once by ProcessEvents of the same ply is one node, and
// every other report ends a node of its own.

#include <cstdint>

#include "game/Globals.h"

class TSearchCounter : public TGameView {
public:
  int64_t Nodes() const { return NodeCount + (PendingStep ? 1 : 0); }
  int64_t ProgressUnits() const { return Units; }

  void BeginThinking() override;
  void StepProgress(int32_t n) override;
  void ProcessEvents() override;

private:
  int32_t BaseIndex = 0;
  int64_t NodeCount = 0;
  int64_t Units = 0;
  bool PendingStep = false;  // a StepProgress that may still be followed by its node's ProcessEvents
  int32_t PendingPly = 0;

  int32_t CurrentPly() const;
};
