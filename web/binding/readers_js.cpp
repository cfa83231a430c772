/*
 * Flattens an engine Result into one plain JavaScript object. The LOD comparison, the physics
 * figures and the error are optional, and their keys are set only when the Result holds them; the
 * reader lines, the verdict and its two flags are set every time. SetComparison writes its keys
 * straight into the caller's object, while PhysicsOf builds an object of its own that goes under
 * "physics".
 */
#include "web/binding/readers_js.h"

#include <array>
#include <string>

#include "engine/readers/lod_compare.h"
#include "engine/readers/reader.h"
#include "engine/readers/verdict.h"

namespace zorel::web {

using emscripten::val;

namespace {

val ArrayOf(const std::array<int, kStitchTypeCount>& numbers) {
  // Order is kept: entry i of the JavaScript array is entry i of `numbers`.
  val array = val::array();
  for (const int n : numbers) array.call<void>("push", n);
  return array;
}

// The viewer's reads at each LOD against the map's, as `lod` gives them.
void SetComparison(val& js, const LodComparison& comparison) {
  val lods = val::array();
  for (const LodPointsOff& off : comparison.lods) {
    val lod = val::object();
    lod.set("points", off.points);
    lod.set("differing", off.differing);
    lod.set("largest", off.largest);
    lod.set("stampReads", off.stampReads);
    lod.set("differingByType", ArrayOf(off.differingByType));
    lod.set("stampReadsByType", ArrayOf(off.stampReadsByType));
    lods.call<void>("push", lod);
  }
  val lines = val::array();
  for (const std::string& line : LodReportLines(comparison)) lines.call<void>("push", line);
  js.set("lods", lods);
  js.set("lines", lines);
  js.set("readsStamp", comparison.ReadsStamp());
}

val PhysicsOf(const PhysicsPointsOff& physics) {
  val js = val::object();
  js.set("points", physics.points);
  js.set("differing", physics.differing);
  js.set("largest", physics.largest);
  js.set("productOff", physics.productOff);
  return js;
}

}  // namespace

val ReadersOf(const Result& converted) {
  val js = val::object();
  // Without a comparison, "lods", "lines" and "readsStamp" are all absent, so they read as
  // undefined in JavaScript rather than as empty or false.
  if (converted.lod) SetComparison(js, *converted.lod);
  if (converted.physics) js.set("physics", PhysicsOf(*converted.physics));
  // A picture checked as it is has neither, and no error.
  if (!converted.lodError.empty()) js.set("error", converted.lodError);
  val lines = val::array();
  for (const std::string& line : ReaderReportLines(converted.readers))
    lines.call<void>("push", line);
  js.set("readerLines", lines);
  js.set("verdict", converted.verdict.words);
  // True for this one kind; a verdict of another kind gives false, whatever its words say.
  js.set("readersFail", converted.verdict.kind == VerdictKind::kShapeLost);
  js.set("storedLossy", converted.StoredLossy());
  return js;
}

}  // namespace zorel::web
