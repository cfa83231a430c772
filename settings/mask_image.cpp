#include "settings/mask_image.h"

#include "files/stamp_file.h"
#include "settings/settings.h"

namespace zorel {

ProtectionMask MaskImage;

void BuildMask() {
  // Assigned only once the new mask is complete, so a failure keeps the old one.
  MaskImage = MakeMask(GlobalSettings().ToOptions(), AlphaImage);
}

}  // namespace zorel
