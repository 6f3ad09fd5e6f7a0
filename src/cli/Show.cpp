/*
 * Prints a position either as a text picture with a few summary lines or as JSON. The picture is
 * built on a character canvas: cells that are no squares first, then drawn lines, then grid
 * points, after which the rows are written with their labels and without trailing blanks. The JSON
 * goes straight to the stream piece by piece, with a check for lost output between the long lists.
 * RunShow builds the whole position before it writes, so refused input leaves no partial report.
 */
#include "Show.h"

#include <cstdio>
#include <iostream>

#include "Args.h"
#include "Json.h"
#include "Lines.h"
#include "Output.h"
#include "Commands.h"
#include "Position.h"
#include "board/Tables.h"
#include "game/Game.h"

namespace vexa {

namespace {

// Grid point (j, i) sits at character column 4 (j + 1), row 2 (i + 1) of a canvas that
// spans the whole raster; cell (x, y) has its centre at column 4 x + 2, row 2 y + 1.
constexpr int ColumnsPerCell = 4;
constexpr int RowsPerCell = 2;
// Two places for the row number and one blank.
constexpr int LabelWidth = 3;

// A grid of characters addressed as column, row. Put and At check no bounds, so the drawing code
// must keep to the size given at construction.
class TCanvas {
public:
  TCanvas(int columns, int rows) : Rows(size_t(rows), std::string(size_t(columns), ' ')) {}

  void Put(int column, int row, char c) { Rows[size_t(row)][size_t(column)] = c; }
  char At(int column, int row) const { return Rows[size_t(row)][size_t(column)]; }
  const std::string& Row(int row) const { return Rows[size_t(row)]; }
  int RowCount() const { return int(Rows.size()); }

private:
  std::vector<std::string> Rows;
};

// Neighbouring points lie 4 columns and 2 rows apart, both even, so the middle between two of them
// is a whole column and row.
int PointColumn(int j) { return ColumnsPerCell * (j + 1); }
int PointRow(int i) { return RowsPerCell * (i + 1); }

char PointChar(const TGridPoint& point) {
  switch (point.Owner) {
    case -1: return '+';
    case 0: return '0';
    case 1: return '1';
    default: return ' ';
  }
}

void DrawCells(const TRaster& raster, TCanvas& canvas) {
  for (int y = 0; y < raster.Height; ++y)
    for (int x = 0; x < raster.Width; ++x)
      if (!raster.GetSquare(x, y)) canvas.Put(ColumnsPerCell * x + 2, RowsPerCell * y + 1, '.');
}

// The segment between two neighbouring grid points.
void DrawSegment(int j1, int i1, int j2, int i2, TCanvas& canvas) {
  // Points (0, 0) and (1, 0) are at columns 4 and 8 of row 2: the middle is column 6, and the
  // dashes fill 5 to 7. For (0, 0) and (1, 1) the one character goes to column 6, row 3.
  const int column = (PointColumn(j1) + PointColumn(j2)) / 2;
  const int row = (PointRow(i1) + PointRow(i2)) / 2;
  if (i1 == i2) {
    for (int c = column - 1; c <= column + 1; ++c) canvas.Put(c, row, '-');
  } else if (j1 == j2) {
    canvas.Put(column, row, '|');
  } else {
    // On screen y grows downward: a segment whose x and y grow together falls.
    const char diagonal = (j2 - j1) == (i2 - i1) ? '\\' : '/';
    const char present = canvas.At(column, row);
    // An X stays an X, and drawing the same diagonal again is no crossing. Any other character
    // there, such as the dot of a missing square, is overwritten.
    const bool crossing = present == 'X' || ((present == '/' || present == '\\') && present != diagonal);
    canvas.Put(column, row, crossing ? 'X' : diagonal);
  }
}

// A line runs from its centre to each of its two end points, as the line table gives them.
void DrawLine(int x, int y, int32_t direction, TCanvas& canvas) {
  for (const TGridXY& end : LineEnds(TMove{x, y, direction, 0})) DrawSegment(x, y, end.X, end.Y, canvas);
}

void DrawLinesAndPoints(const TField& field, TCanvas& canvas) {
  // Lines holds one bit for each direction drawn through the point as centre; the inner loop needs
  // the direction values to be single bits, with horizontal lowest and falling highest.
  for (int i = 0; i < field.Height; ++i)
    for (int j = 0; j < field.Width; ++j)
      for (int32_t d = dirHorizontal; d <= dirFalling; d <<= 1)
        if (field.PointAt(j, i)->Lines & d) DrawLine(j, i, d, canvas);
  for (int i = 0; i < field.Height; ++i)
    for (int j = 0; j < field.Width; ++j) canvas.Put(PointColumn(j), PointRow(i), PointChar(*field.PointAt(j, i)));
}

std::string ColumnLabels(const TField& field) {
  std::string labels(size_t(LabelWidth + PointColumn(field.Width)), ' ');
  for (int j = 0; j < field.Width; ++j) {
    const std::string number = std::to_string(j);
    // The 1 taken off matches the canvas column that WriteBoardPicture drops: point 0 is at canvas
    // column 4, and its label and its character both land at index 6 of the printed line.
    labels.replace(size_t(LabelWidth + PointColumn(j) - 1), number.size(), number);
  }
  return labels;
}

std::string RowLabel(int row) {
  // Grid points lie on even rows only: row 2 is labelled 0 and row 4 is labelled 1. Odd rows get
  // blanks of the same width to keep the picture aligned.
  if (row % RowsPerCell != 0) return std::string(size_t(LabelWidth), ' ');
  char label[16];
  std::snprintf(label, sizeof label, "%*d ", LabelWidth - 1, row / RowsPerCell - 1);
  return label;
}

std::string StripRight(std::string text) {
  // For a text of blanks only, the search gives npos, and adding 1 wraps to 0, so the whole text
  // is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

void WriteTextReport(std::ostream& out, const TGame& game) {
  const TPlayer& first = *game.Players[0];
  const TPlayer& second = *game.Players[1];
  const int32_t toMove = game.Current;
  WriteBoardPicture(out, *game.Raster, *game.Field);
  out << "Board: " << game.Raster->Width << "x" << game.Raster->Height << " cells, " << game.Field->Width << "x"
      << game.Field->Height << " grid points\n";
  out << "Player to move: " << toMove << "\n";
  out << "Remaining moves: player 0: " << first.RemainingMoves << ", player 1: " << second.RemainingMoves << "\n";
  // The player who is to move and cannot has lost; toMove ^ 1 is the other player, as 0 and 1
  // swap.
  if (!game.Players[toMove]->HasMoves())
    out << "Player " << toMove << " has no move left: player " << (toMove ^ 1) << " has won.\n";
}

// The lines value is written as the raw mask of direction bits, not as a list of lines.
TJson PointJson(const TGridPoint& point) {
  return TJson::Object()
      .Set("owner", point.Owner)
      .Set("possible_owner", point.PossibleOwner)
      .Set("lines", point.Lines)
      .Set("free_lines", point.FreeLines);
}

// Streamed: the open lines and points of a big board are the bulk of the output.
void WriteJsonReport(std::ostream& out, const TGame& game) {
  TJsonStream json(out);
  json.BeginObject();
  json.Key("width");
  json.Value(game.Field->Width);
  json.Key("height");
  json.Value(game.Field->Height);
  json.Key("to_move");
  json.Value(game.Current);
  json.Key("remaining_moves");
  json.Value(TJson::Array().Push(game.Players[0]->RemainingMoves).Push(game.Players[1]->RemainingMoves));
  json.Key("open_lines");
  json.BeginArray();
  // open_lines holds two arrays, and the index of each is the player's number.
  for (int32_t player = 0; player < 2; ++player) {
    json.BeginArray();
    TMove cursor{0, 0, dirHorizontal, player};
    while (NextMove(game.Players[player]->RemainingField, cursor)) json.Value(LineJson(cursor));
    json.End();
    // Checked once per player rather than per line, so a failed write ends the report before the
    // next long list.
    CheckStandardOutput();
  }
  json.End();
  json.Key("points");
  json.BeginArray();
  // The points form one flat array in the field's own order, without coordinates.
  for (const TGridPoint& point : game.Field->Points) json.Value(PointJson(point));
  json.End();
  json.End();
}

}  // namespace

void WriteBoardPicture(std::ostream& out, const TRaster& raster, const TField& field) {
  // The extra column and row hold the far edge: 10 cells need columns 0 to 40, which is 41.
  TCanvas canvas(ColumnsPerCell * raster.Width + 1, RowsPerCell * raster.Height + 1);
  DrawCells(raster, canvas);
  DrawLinesAndPoints(field, canvas);
  // The canvas's outermost rows and columns lie on the board's frame and stay empty.
  out << StripRight(ColumnLabels(field)) << "\n";
  for (int row = 1; row + 1 < canvas.RowCount(); ++row)
    out << StripRight(RowLabel(row) + canvas.Row(row).substr(1)) << "\n";
}

int RunShow(const std::vector<std::string>& args) {
  const std::optional<TParsedArgs> parsed = ParseCommand(args, CommandInfo("show"));
  if (!parsed) return ExitOk;
  {
    // The scope ends the game's life before the final check of the output.
    const TCommandGame position(*parsed);
    if (parsed->Has("--json")) WriteJsonReport(std::cout, position.Game());
    else WriteTextReport(std::cout, position.Game());
  }
  // Catches a failed write that came after the last check in the JSON report, or anywhere in the
  // text report.
  CheckStandardOutput();
  return ExitOk;
}

}  // namespace vexa
