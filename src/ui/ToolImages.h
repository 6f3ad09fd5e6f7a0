#pragma once
// The eight 16 x 16 pictures of the tool bar and the menu, drawn by the program.

#include <QIcon>
#include <QVector>

namespace vexa {

enum TToolImage {
  imgNewGame = 0,
  imgPlay = 1,
  imgUndo = 2,
  imgRedo = 3,
  imgSaveBoard = 4,
  imgStop = 5,
  imgPause = 6,
  imgContinue = 7,
};

// Indices 0 to 7 as above.
QVector<QIcon> MakeToolImages();

}  // namespace vexa
