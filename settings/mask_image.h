#pragma once

#include "engine/product/mask.h"

namespace zorel {

// The desktop program's one protection mask, made from the settings' TgaSize,
// ProtectMethod and AlphaImage; empty until the first BuildMask.
extern ProtectionMask MaskImage;

// Refills MaskImage from TgaSize, ProtectMethod and AlphaImage; on an error
// MaskImage keeps its content and the error goes to the caller.
void BuildMask();

}  // namespace zorel
