#pragma once

#include <string>

#include "engine/convert.h"
#include "engine/formats/byte_sink.h"

namespace zorel {

// Reads the file at `path` and converts it with Convert, giving a file's
// reasons as the batch words them ("no such file", "is a folder, not a
// picture", the loader's). The product goes to `sink` when one is given, else
// into the Result; `productStem` names it as Input::productStem does. A file
// whose extension no reader takes is not read, only its ends looked at.
// Never throws.
Result ConvertFile(const std::string& path, const Conversion& conversion,
                   const std::string& productStem = {}, ByteSink* sink = nullptr);

// Reads the file at `path` and checks the picture as it is with CheckAsIs:
// nothing is converted or written. A file's reasons as ConvertFile gives
// them. Never throws.
Result CheckFile(const std::string& path, const Checks& checks = {});

// The reason for a path where there is no file.
inline constexpr char kNoSuchFile[] = "no such file";

}  // namespace zorel
