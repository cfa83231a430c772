#include "engine/readers/reader_list.h"

#include <exception>
#include <new>
#include <utility>

#include "engine/readers/legacy_physics.h"
#include "engine/readers/older_viewers.h"
#include "engine/readers/prim_mesher.h"
#include "engine/readers/surface_check.h"
#include "engine/readers/upload.h"
#include "engine/readers/vertex_surface.h"

namespace zorel {

// A new reader is its own file here, and a line in AllReaders and in
// CheckReaders (or AddWholePictureFindings for one that takes the picture as
// a whole); CheckReadersAsIs walks whatever AllReaders lists.

std::vector<const Reader*> AllReaders() {
  std::vector<const Reader*> readers;
  for (const Reader& lod : kLodReaders) readers.push_back(&lod);
  readers.push_back(&kPhysicsReader);
  readers.push_back(&kLegacyPhysicsReader);
  readers.push_back(&kUploadReader);
  readers.push_back(&kOlderViewersReader);
  readers.push_back(&kPrimMesherReader);
  return readers;
}

namespace {

// Runs `step`; the first thing thrown is said in `check.error`.
template <class Step>
void Guarded(ReaderCheck& check, Step&& step) {
  try {
    step();
  } catch (const std::bad_alloc&) {
    if (check.error.empty()) check.error = "out of memory";
  } catch (const std::exception& e) {
    if (check.error.empty()) check.error = e.what();
  }
}

// The readers that take the picture as a whole, each with a finding of its
// own: the upload, and the readers of a smaller copy.
void AddWholePictureFindings(ReaderCheck& check, const Raster& product, const GrayRaster& alpha,
                             const Raster& source, UploadDepth upload) {
  Guarded(check, [&] { check.findings.push_back(UploadFinding(product, alpha, upload)); });
  Guarded(check, [&] {
    ReaderFinding older = OlderViewersFinding(product, source);
    ReaderFinding primMesher = PrimMesherFinding(product, source);
    check.findings.push_back(std::move(older));
    check.findings.push_back(std::move(primMesher));
  });
}

}  // namespace

ReaderCheck CheckReaders(const Raster& product, const GrayRaster& alpha, const Raster& source,
                         UploadDepth upload) {
  ReaderCheck check;
  Guarded(check, [&] {
    check.lod = CompareLods(product, source);
    check.findings = LodFindings(*check.lod);
    check.physics = ComparePhysics(product, source);
    check.findings.push_back(PhysicsFinding(*check.physics));
    check.findings.push_back(LegacyPhysicsFinding(product, source));
  });
  AddWholePictureFindings(check, product, alpha, source, upload);
  return check;
}

ReaderCheck CheckReadersAsIs(const Raster& picture) {
  ReaderCheck check;
  Guarded(check, [&] {
    const VertexSurface surface(picture);
    for (const Reader* reader : AllReaders()) {
      // Those that take the picture as a whole have findings of their own.
      if (reader->mesh.kind == ReadMesh::Kind::kNone) continue;
      check.findings.push_back(SurfaceFinding(*reader, picture, surface));
    }
  });
  // No map: the copies' reads are held against the picture's own vertices.
  AddWholePictureFindings(check, picture, GrayRaster(), Raster(), UploadDepth::kLossyFigures);
  return check;
}

}  // namespace zorel
