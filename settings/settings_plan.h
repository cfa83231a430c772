#pragma once

#include <memory>

#include "engine/product/mask.h"
#include "files/batch.h"
#include "settings/settings.h"

namespace zorel {

// The batch plan the settings choose, with `stamp` as the stamp. The desktop
// folder is looked up here, once per batch.
BatchPlan PlanFromSettings(const Settings& settings, std::shared_ptr<const ProtectionMask> stamp);

// The plan of the global settings and MaskImage as they stand now, for the
// desktop program: a batch keeps it while the setup dialog changes them.
BatchPlan TakeBatchPlan();

}  // namespace zorel
