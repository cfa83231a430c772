#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "conversion/conversion_snapshot.h"
#include "conversion/mask.h"
#include "conversion/product_name.h"
#include "imagefiles/tga_writer.h"

namespace zorel {

// The in-memory conversion: no file is read or written, no setting is read.
// The file batch, the CLI, the desktop program and the browser edition all
// convert through it.

struct ConvertedBytes {
  // The product's file name, e.g. "dome_Protected.tga" (no folder, not numbered).
  std::string product;
  std::vector<std::uint8_t> bytes;  // the TGA when converted
  std::string reason;               // why it was not converted (then product and bytes are empty)
};

// Converts one input file held in memory. `name` is the input's file name
// (a path does as well); its extension chooses the reader. When the snapshot
// says to check products, a rebuilt product is read back and refused unless
// it gives back its source's vertex grid. Never throws.
ConvertedBytes ConvertBytes(const std::string& name, std::span<const std::uint8_t> bytes,
                            const ConversionSnapshot& snapshot,
                            const TgaDate& date = TgaDate::Today());

// The mask for a size and method from a stamp picture held in memory, chosen
// by `stampName`'s extension; an empty name and no bytes give the built-in
// picture. Throws zorel::Error "Cannot read the stamp picture \"<name>\":
// <reason>" when the stamp gives no picture.
ProtectionMask MakeMaskFromBytes(OutputSize size, Protection method, const std::string& stampName,
                                 std::span<const std::uint8_t> stampBytes);

}  // namespace zorel
