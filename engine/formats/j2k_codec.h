#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zorel {

// A picture as JPEG 2000 codes it: 8-bit unsigned samples, `components`
// (1 to 4) interleaved per pixel, rows top first.
struct J2kPicture {
  int width = 0;
  int height = 0;
  int components = 0;
  std::vector<std::uint8_t> samples;
};

// How a picture is coded into a J2K codestream (no JP2 box), resolution
// first (RLCP), rates allocated by distortion, no size cap.
struct J2kCoding {
  bool reversible = false;  // 5/3 wavelet, else 9/7
  // One compression ratio per quality layer, the coarsest first; 0 alone
  // means lossless.
  std::vector<float> rates;
  int resolutions = 0;           // 0: the library's default
  bool colourTransform = false;  // needs 3 components or more
  std::string comment;           // the COM marker's text; empty for none
};

// Both throw zorel::Error with the library's own words when it refuses.
std::vector<std::uint8_t> EncodeJ2k(const J2kPicture& picture, const J2kCoding& coding);
// Every layer, at full resolution.
J2kPicture DecodeJ2k(std::span<const std::uint8_t> codestream);

}  // namespace zorel
