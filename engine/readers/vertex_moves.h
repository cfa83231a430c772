#pragma once

#include <string>

#include "engine/product/sculpt_grid.h"

namespace zorel {

// A vertex that moves by more than this many levels (1/255 of the object's
// size each) is counted as moved.
inline constexpr int kMovedLevels = 4;

// How far a reader's vertices lie from those the viewer reads up close.
struct VertexMoves {
  int points = 0;   // vertices compared
  int largest = 0;  // the largest difference of one channel, 0..255
  int moved = 0;    // vertices off by more than kMovedLevels
};

// Compares two grids of one size vertex by vertex; throws zorel::Error when
// their sizes differ.
VertexMoves CompareVertices(const SculptGrid& read, const SculptGrid& upClose);

// "vertices move up to N levels (P %), K of M by more than 4".
std::string VertexMovesWords(const VertexMoves& moves);

// What the readers that build a shape from a blended, smaller copy of a
// product have in common: keeping the shape cannot hold a blend, and the
// one size none of them scales is 64.
inline constexpr char kEveryReaderAlike[] = "64 is the size every known reader reads alike";
inline constexpr char kBlendedCopyFault[] =
    "where it is read from a blended smaller copy (viewers before 7.1.10, LibreMetaverse) its "
    "shape moves; 64 is the size every known reader reads alike";

}  // namespace zorel
