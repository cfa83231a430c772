// The surfaces the viewer builds from a product and from its map at each
// level of detail, and OpenSim's physics mesher's, for the page's 3-D
// preview. (The comparison of the two comes with the product, from the same
// conversion.) Errors come back as {error}.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <exception>
#include <new>
#include <span>
#include <string>
#include <vector>

#include "engine/formats/image_loader.h"
#include "engine/protected_product.h"
#include "engine/readers/lod_surface.h"
#include "engine/samples/lod_samples.h"
#include "web/binding/js_bytes.h"
#include "web/binding/kept_pictures.h"

namespace zorel::web {

namespace {

using emscripten::val;

// Every product is a TGA, whatever its map was.
constexpr char kProductName[] = "product.tga";

struct MapAndProduct {
  Raster source;
  Raster product;
};

// Throws zorel::Error when either gives no picture.
MapAndProduct Decode(const std::string& name, const val& sourceBytes, const val& productBytes) {
  MapAndProduct pictures;
  const std::vector<std::uint8_t> source = BytesOf(sourceBytes);
  RequirePicture(DecodePicture(name, source, pictures.source), pictures.source);
  const std::vector<std::uint8_t> product = BytesOf(productBytes);
  RequirePicture(DecodePicture(kProductName, product, pictures.product), pictures.product);
  return pictures;
}

// [LOD 1 ... 4] of {rows, columns, types: [sphere, torus, plane, cylinder]},
// each type's points as x, y, z row by row in a Float32Array.
val SurfacesOf(const Raster& map) {
  val lods = val::array();
  for (int lod = 1; lod <= kLodCount; ++lod) {
    val types = val::array();
    LodMesh mesh;
    for (const StitchType type : kStitchTypes) {
      const LodSurface surface = LodSurfaceOf(map, lod, type);
      mesh = surface.mesh;
      types.call<void>("push", ToJs(std::span<const float>(surface.xyz), "Float32Array"));
    }
    val entry = val::object();
    entry.set("rows", mesh.Rows());
    entry.set("columns", mesh.Columns());
    entry.set("types", types);
    lods.call<void>("push", entry);
  }
  return lods;
}

// {rows, columns, points}: the surface OpenSim's physics mesher builds, its
// points as x, y, z row by row in a Float32Array; the stitching joins them
// differently but does not move them.
val PhysicsOf(const Raster& map) {
  const LodSurface surface = PhysicsSurfaceOf(map);
  val entry = val::object();
  entry.set("rows", surface.Rows());
  entry.set("columns", surface.Columns());
  entry.set("points", ToJs(std::span<const float>(surface.xyz), "Float32Array"));
  return entry;
}

template <typename Body>
val Answer(Body body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    val result = val::object();
    result.set("error", "out of memory");
    return result;
  } catch (const std::exception& e) {
    val result = val::object();
    result.set("error", std::string(e.what()));
    return result;
  }
}

// {product, source, physics: {product, source}}: the surfaces the viewer
// builds from each, and the physics mesher's.
val SurfacesAnswer(const Raster& product, const Raster& source) {
  val result = val::object();
  result.set("product", SurfacesOf(product));
  result.set("source", SurfacesOf(source));
  val physics = val::object();
  physics.set("product", PhysicsOf(product));
  physics.set("source", PhysicsOf(source));
  result.set("physics", physics);
  val names = val::array();
  for (const StitchType type : kStitchTypes)
    names.call<void>("push", std::string(StitchTypeName(type)));
  result.set("types", names);
  return result;
}

val LodSurfaces(const std::string& name, const val& sourceBytes, const val& productBytes) {
  return Answer([&] {
    const MapAndProduct pictures = Decode(name, sourceBytes, productBytes);
    return SurfacesAnswer(pictures.product, pictures.source);
  });
}

// The same from the pictures a conversion kept (its `kept` id), without
// decoding; null once they were let go.
val KeptLodSurfaces(int id) {
  const KeptPictures* kept = PictureKeeper::Instance().Find(id);
  if (kept == nullptr) return val::null();
  return Answer([&] { return SurfacesAnswer(kept->product, kept->map); });
}

}  // namespace

}  // namespace zorel::web

EMSCRIPTEN_BINDINGS(zorel_lod) {
  using namespace zorel::web;
  emscripten::function("lodSurfaces", &LodSurfaces);
  emscripten::function("keptLodSurfaces", &KeptLodSurfaces);
}
