#pragma once
// Solving a position region by region: how positions of any number of open lines are
// solved, as long as the regions that must be searched together fit the search's sets.

#include <cstdint>
#include <vector>

#include "board/Fields.h"
#include "solver/Solver.h"

namespace vexa {

class TRaster;
class TPlayer;

// A position as two RemainingFields (only the lines open there count) and spare moves
// for the mover (negative: for the other).
struct TRootFields {
  const TField& Mover;
  const TField& Other;
  int32_t MoverId = 0;
  int32_t Spare = 0;
};

// The search on the lines open in either field, which must fit its sets (else
// TTooManyLines). With a spare move the report's Line may stay empty on a win.
TSolveReport SolveFields(const TRaster& raster, const TRootFields& root, const TSolveOptions& options);

// A copy of the field where only these lines are open.
TField OnlyOpen(const TField& field, const std::vector<TMove>& lines);

// The lines open in either field.
int32_t OpenLineCount(const TField& open0, const TField& open1);

// Whether the position falls apart into two or more regions where both players can move,
// each small enough to be valued (itemsValued, as TSolveOptions::ItemsValued): then their
// values decide it, most often at once, where the search would take them all together.
bool SplitsIntoValuedRegions(const TRaster& raster, const TField& mover, const TField& other, int32_t itemsValued);

// SolvePosition by independent regions (see the definition).
TSolveReport SolveByRegions(const TRaster& raster, const TPlayer& mover, const TPlayer& other,
                            const TSolveOptions& options);

}  // namespace vexa
