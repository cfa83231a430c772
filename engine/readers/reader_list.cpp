#include "engine/readers/reader_list.h"

#include <exception>
#include <new>

#include "engine/readers/legacy_physics.h"
#include "engine/readers/surface_check.h"
#include "engine/readers/upload.h"
#include "engine/readers/vertex_surface.h"

namespace zorel {

// A new reader is its own file here, and a line in each of AllReaders and
// CheckReaders; CheckReadersAsIs walks whatever AllReaders lists.

std::vector<const Reader*> AllReaders() {
  std::vector<const Reader*> readers;
  for (const Reader& lod : kLodReaders) readers.push_back(&lod);
  readers.push_back(&kPhysicsReader);
  readers.push_back(&kLegacyPhysicsReader);
  readers.push_back(&kUploadReader);
  return readers;
}

ReaderCheck CheckReaders(const Raster& product, const Raster& source) {
  ReaderCheck check;
  try {
    check.lod = CompareLods(product, source);
    check.findings = LodFindings(*check.lod);
    check.physics = ComparePhysics(product, source);
    check.findings.push_back(PhysicsFinding(*check.physics));
    check.findings.push_back(LegacyPhysicsFinding(product, source));
  } catch (const std::bad_alloc&) {
    check.error = "out of memory";
  } catch (const std::exception& e) {
    check.error = e.what();
  }
  check.findings.push_back(UploadFinding(product.Width(), product.Height()));
  return check;
}

ReaderCheck CheckReadersAsIs(const Raster& picture) {
  ReaderCheck check;
  try {
    const VertexSurface surface(picture);
    for (const Reader* reader : AllReaders()) {
      // The upload takes the picture as a whole: its finding is its own.
      if (reader->mesh.kind == ReadMesh::Kind::kNone) continue;
      check.findings.push_back(SurfaceFinding(*reader, picture, surface));
    }
  } catch (const std::bad_alloc&) {
    check.error = "out of memory";
  } catch (const std::exception& e) {
    check.error = e.what();
  }
  check.findings.push_back(UploadFinding(picture.Width(), picture.Height()));
  return check;
}

}  // namespace zorel
