#include "engine/readers/reader_list.h"

#include <exception>
#include <new>

#include "engine/readers/upload.h"

namespace zorel {

// A new reader is its own file here, and a line in each of these two.

std::vector<const Reader*> AllReaders() {
  std::vector<const Reader*> readers;
  for (const Reader& lod : kLodReaders) readers.push_back(&lod);
  readers.push_back(&kPhysicsReader);
  readers.push_back(&kUploadReader);
  return readers;
}

namespace {

// Runs one reader's part; a failure is said in `error` and the others go on.
template <class Part>
void Try(ReaderCheck& check, Part&& part) {
  try {
    part();
  } catch (const std::bad_alloc&) {
    if (check.error.empty()) check.error = "out of memory";
  } catch (const std::exception& e) {
    if (check.error.empty()) check.error = e.what();
  }
}

}  // namespace

ReaderCheck CheckReaders(const Raster& product, const GrayRaster& alpha, const Raster& source) {
  ReaderCheck check;
  Try(check, [&] {
    check.lod = CompareLods(product, source);
    check.findings = LodFindings(*check.lod);
    check.physics = ComparePhysics(product, source);
    check.findings.push_back(PhysicsFinding(*check.physics));
  });
  Try(check, [&] { check.findings.push_back(UploadFinding(product, alpha)); });
  return check;
}

}  // namespace zorel
