#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zorel::testing {

// What a hostile file must give, where the loader's rules fix it.
enum class Expect {
  kAnyClean,  // any outcome, as long as it is clean
  kPicture,   // 0 and a picture
  kRejected,  // 0 and a 0 x 0 raster
  kError,     // -1
};

struct HostileFile {
  std::string name;  // file name with its extension, naming the bug class
  std::vector<std::uint8_t> bytes;
  Expect expect = Expect::kAnyClean;
  bool large = false;  // decodes to a picture near the pixel limit: slow under the sanitizers
};

// Files of every bug class known in TGA and BMP readers, each built in code,
// and every truncated prefix of a few well-formed files.
std::vector<HostileFile> HostileTgaFiles();
std::vector<HostileFile> HostileBmpFiles();

// Every prefix of `whole` shorter than it, named "<stem>-cut<length>.<ext>".
void AddPrefixes(std::vector<HostileFile>& files, const std::string& stem, const std::string& ext,
                 const std::vector<std::uint8_t>& whole);

}  // namespace zorel::testing
