#include "engine/readers/levels.h"

namespace zorel {

std::string Levels(int levels) {
  const int percent = (levels * 100 + 127) / 255;
  // A level or two would round to nothing, which reads as no move at all.
  const std::string scale = levels > 0 && percent == 0 ? "under 1" : std::to_string(percent);
  return std::to_string(levels) + (levels == 1 ? " level (" : " levels (") + scale + " %)";
}

}  // namespace zorel
