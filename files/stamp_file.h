#pragma once

#include <string>

#include "engine/options.h"
#include "engine/product/mask.h"

namespace zorel {

// Builds a mask for a TgaSize and ProtectMethod from the stamp picture at
// `alphaImage`, or from the built-in one when that names no existing file;
// throws zorel::Error when the stamp picture exists but cannot be read. The
// last stamp picture read is kept for the next call while its file stays the
// same.
ProtectionMask MakeMask(int tgaSize, int protectMethod, const std::string& alphaImage);
// The same for the size and method of `options`, brought into range.
ProtectionMask MakeMask(const Options& options, const std::string& alphaImage);

// Why the existing file at `path` gives no stamp picture ("Permission
// denied", "not a supported picture type"), or "" when it gives one; the
// picture read is kept for MakeMask as above.
std::string StampPictureProblem(const std::string& path);

}  // namespace zorel
