/*
 * Turns a size and a protection method into ready inputs, casting both to int for Options::Make.
 * BuiltInMask returns its stamp by value, while ConversionFor takes one by shared pointer. PlanFor
 * wraps such a conversion in a batch plan.
 */
#pragma once

// Conversions and batch plans for tests, made the way the front ends make
// them.

#include <memory>
#include <string>

#include "engine/convert.h"
#include "files/batch.h"

namespace zorel::testing {

inline ProtectionMask BuiltInMask(OutputSize size, Protection method) {
  return MakeStamp(Options::Make(static_cast<int>(size), static_cast<int>(method)), "", {});
}

inline Conversion ConversionFor(OutputSize size, Protection method,
                                std::shared_ptr<const ProtectionMask> mask) {
  Conversion conversion;
  conversion.options = Options::Make(static_cast<int>(size), static_cast<int>(method));
  // The pointer is moved, not the mask copied, so several conversions can share one stamp.
  conversion.stamp = std::move(mask);
  return conversion;
}

inline BatchPlan PlanFor(OutputSize size, Protection method,
                         std::shared_ptr<const ProtectionMask> mask,
                         Destination destination = Destination::kBesideInput,
                         const std::string& folder = {}) {
  return MakeBatchPlan(ConversionFor(size, method, std::move(mask)), destination, folder);
}

}  // namespace zorel::testing
