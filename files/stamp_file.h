#pragma once

#include <string>

#include "engine/mask.h"

namespace zorel {

// Builds a mask for a TgaSize and ProtectMethod from the stamp picture at
// `alphaImage`, or from the built-in one when that names no existing file;
// throws zorel::Error when the stamp picture exists but cannot be read. The
// last stamp picture read is kept for the next call while its file stays the
// same.
ProtectionMask MakeMask(int tgaSize, int protectMethod, const std::string& alphaImage);

}  // namespace zorel
