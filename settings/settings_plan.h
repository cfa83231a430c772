#pragma once

#include <memory>

#include "engine/product/mask.h"
#include "files/batch.h"
#include "settings/settings.h"

namespace zorel {

// The batch plan the settings choose, with `stamp` as the stamp. The desktop
// folder is looked up here, once per batch.
BatchPlan PlanFromSettings(const Settings& settings, std::shared_ptr<const ProtectionMask> stamp);

// The mask `settings` choose: their size, method and stamp picture (the
// built-in stamp when it names no file). Throws as MakeMask does.
ProtectionMask MaskOf(const Settings& settings);

}  // namespace zorel
