/*
 * Tallies how far one vertex grid lies from another and puts the tally in words.
 */
#include "engine/readers/vertex_moves.h"

#include <algorithm>

#include "base/error.h"
#include "engine/readers/levels.h"

namespace zorel {

VertexMoves CompareVertices(const SculptGrid& read, const SculptGrid& upClose) {
  // Both loops run over the bounds of `read` alone, so unequal grids must be turned away before
  // `upClose` is indexed with them.
  if (read.columns != upClose.columns || read.rows != upClose.rows)
    throw Error("The reader's vertex grid is not the map's");
  VertexMoves moves;
  for (int c = 0; c < read.columns; ++c) {
    for (int j = 0; j < read.rows; ++j) {
      const int difference =
          ChannelDifference(VertexColor(read.Vertex(c, j)), VertexColor(upClose.Vertex(c, j)));
      ++moves.points;
      moves.largest = std::max(moves.largest, difference);
      // Strictly more: a vertex off by 4 levels counts as still, one off by 5 as moved.
      if (difference > kMovedLevels) ++moves.moved;
    }
  }
  return moves;
}

std::string VertexMovesWords(const VertexMoves& moves) {
  return "vertices move up to " + Levels(moves.largest) + ", " + std::to_string(moves.moved) +
         " of " + std::to_string(moves.points) + " by more than " + std::to_string(kMovedLevels);
}

}  // namespace zorel
