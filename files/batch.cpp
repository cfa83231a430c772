/*
 * Fixes a batch's settings once, then derives each product's path from the plan, which the path
 * functions only read.
 */
#include "files/batch.h"

#include <algorithm>
#include <utility>

#include "engine/product/product_name.h"
#include "files/output_file.h"

namespace zorel {

Destination DestinationInRange(std::int32_t saveType) {
  // A stored 7 becomes 2 (kChosenFolder) and -1 becomes 0, so the cast gives a named destination.
  return static_cast<Destination>(
      std::clamp(saveType, std::int32_t{0}, static_cast<std::int32_t>(Destination::kChosenFolder)));
}

BatchPlan MakeBatchPlan(Conversion conversion, Destination destination, const std::string& folder) {
  BatchPlan plan;
  plan.conversion = std::move(conversion);
  plan.conversion.options = plan.conversion.options.InRange();
  plan.destination = DestinationInRange(static_cast<std::int32_t>(destination));
  if (plan.destination != Destination::kBesideInput) plan.folder = folder;
  return plan;
}

std::string ProductFolder(const std::string& input, const BatchPlan& plan) {
  switch (plan.destination) {
    case Destination::kDesktop:
      return plan.folder;
    case Destination::kChosenFolder:
      // Looked up again for each input, so if the folder vanishes during a batch, later products
      // go beside their inputs.
      return IsDirectory(plan.folder) ? plan.folder : FolderOf(input);
    case Destination::kBesideInput:
      break;
  }
  return FolderOf(input);
}

std::string ProductStemPath(const std::string& input, const BatchPlan& plan) {
  return ProductFolder(input, plan) + ProductStem(input);
}

}  // namespace zorel
