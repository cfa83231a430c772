#pragma once

#include <string>

namespace zorel {

// A difference of colour levels with its scale: a level is 1/255 of the
// object's size along one axis, so "11 levels (4 %)" says how far a vertex
// moves on the object, not only in the picture.
std::string Levels(int levels);

}  // namespace zorel
