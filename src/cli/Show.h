#pragma once
// "vexa-cli show": the position as a picture in text, or every grid point as JSON.

#include <ostream>
#include <string>
#include <vector>

#include "board/Fields.h"
#include "board/RasterField.h"

namespace vexa {

// Runs the subcommand on the arguments after its name; returns the exit code.
int RunShow(const std::vector<std::string>& args);

// Writes the board in characters: a grid point is "+" when free, "0" or "1" for its owner and
// blank when it is no grid point; a cell that is no square shows "."; drawn lines run
// between their points as "-", "|", "/" and "\" ("X" where two diagonals cross). The
// players' lines are told apart by the owners of their points. Coordinates label the
// grid-point columns and rows.
void WriteBoardPicture(std::ostream& out, const TRaster& raster, const TField& field);

}  // namespace vexa
