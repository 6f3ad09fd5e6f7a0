/*
 * Holds each step back until the next report shows whether both end the same node.
 */
#include "SearchCounter.h"

#include "game/Game.h"

void TSearchCounter::BeginThinking() {
  BaseIndex = Game->HistoryIndex;
  NodeCount = 0;
  Units = 0;
  PendingStep = false;
}

int32_t TSearchCounter::CurrentPly() const { return Game->HistoryIndex - BaseIndex; }

void TSearchCounter::StepProgress(int32_t n) {
  Units += n;
  if (PendingStep) ++NodeCount;
  PendingStep = true;
  PendingPly = CurrentPly();
}

void TSearchCounter::ProcessEvents() {
  const bool sameNode = PendingStep && PendingPly == CurrentPly();
  // An event at another ply ends two nodes, the pending one and its own.
  if (PendingStep && !sameNode) ++NodeCount;
  ++NodeCount;
  PendingStep = false;
}
