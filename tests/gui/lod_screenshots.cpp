// Draws the 3-D preview of a "Mesh transparent" product at LOD 1, without and
// with "Keep the shape for every reader", and as OpenSim's physics mesher
// builds it without, into PNG files for the README:
// zorel_lod_screenshots MAP STITCH OUTPUT_FOLDER (under xvfb-run for real
// fonts). STITCH is sphere, torus, plane or cylinder. The built-in stamp is
// used; the user's settings are untouched.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "settings/settings.h"
#include "settings/settings_plan.h"
#include "ui/lod_preview.h"
#include "ui/lod_view.h"
#include "ui/ui_font.h"

namespace {

void Settle() {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setStyle(QStringLiteral("Fusion"));
  QApplication::setFont(zorel::ui::UiFont(11));
  if (argc != 4) {
    std::fprintf(stderr, "usage: zorel_lod_screenshots MAP STITCH OUTPUT_FOLDER\n");
    return 2;
  }
  const std::string map = argv[1];
  const std::string stitch = argv[2];
  const QString folder = QString::fromLocal8Bit(argv[3]);
  zorel::StitchType type = zorel::StitchType::kSphere;
  for (const zorel::StitchType t : zorel::kStitchTypes) {
    if (stitch == zorel::StitchTypeName(t)) type = t;
  }

  zorel::Settings settings;
  settings.options.size = zorel::OutputSize::kTwoPerStep;
  settings.options.method = zorel::Protection::kMeshTransparent;
  struct Shot {
    bool keep;
    int lod;
    const char* name;
  };
  const Shot shots[] = {{false, 1, "lod-preview-mesh.png"},
                        {true, 1, "lod-preview-keep-lod.png"},
                        {false, zorel::ui::TLodView::kPhysics, "lod-preview-physics.png"}};
  bool ok = true;
  for (const Shot& shot : shots) {
    settings.options.keepLod = shot.keep;
    zorel::ui::PreviewPictures pictures;
    try {
      const zorel::BatchPlan plan = zorel::PlanFromSettings(
          settings, std::make_shared<const zorel::ProtectionMask>(zorel::MaskOf(settings)));
      pictures = zorel::ui::MakePreview(map, plan.conversion);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s: %s\n", map.c_str(), e.what());
      return 1;
    }
    zorel::ui::TLodPreview preview;
    preview.SetPictures(QString::fromStdString(map.substr(map.find_last_of('/') + 1)), pictures);
    preview.SetMesh(type, shot.lod);
    preview.resize(640, 520);
    preview.show();
    Settle();
    const QString path = QDir(folder).filePath(QString::fromLatin1(shot.name));
    const bool saved = preview.grab().save(path, "PNG");
    std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(path));
    ok = ok && saved;
  }
  return ok ? 0 : 1;
}
