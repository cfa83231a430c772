#pragma once

#include <string>
#include <vector>

#include "engine/convert.h"

namespace zorel {

// What every reader makes of a checked product, in the words every front
// end shows: the viewer's four LODs, the physics mesher, then the upload
// when the product is stored lossy.
std::vector<std::string> ReaderReportLines(const Result& result);

// One plain verdict a newcomer understands: "fine", or what goes wrong and
// where ("from far away it breaks up; in OpenSim it collides as a blob").
std::string ReaderVerdict(const Result& result);

// The one action that mends what keeping the shape mends.
inline constexpr char kKeepShapeRemedy[] = "Convert again keeping the shape";

}  // namespace zorel
