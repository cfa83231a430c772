#include "conversion/job.h"

#include <sys/stat.h>

#include <exception>
#include <memory>
#include <new>

#include "conversion/mask.h"
#include "conversion/renderers.h"
#include "imagefiles/image_loader.h"
#include "settings/settings.h"

namespace zorel {

namespace {

// Why `fn` names no file to convert; empty when it does.
std::string NotAFile(const std::string& fn) {
  struct stat st {};
  if (::stat(fn.c_str(), &st) != 0) return "no such file";
  if (S_ISDIR(st.st_mode)) return "is a folder, not a picture";
  return {};
}

// Loads `fn`; on failure returns why and leaves `picture` empty.
std::string LoadInput(const std::string& fn, Raster& picture) {
  const LoadStatus status = LoadPicture(fn, picture);
  if (status.raised || picture.Empty()) {
    picture.Clear();
    return status.detail.empty() ? "the file holds no picture" : status.detail;
  }
  return {};
}

// The grey alpha source the mask gives; a colour mask by the grey rule.
const GrayRaster& MaskAlpha(const ProtectionMask& mask, GrayRaster& scratch) {
  if (!mask.colour) return mask.grey;
  scratch = mask.AsGrey();
  return scratch;
}

void Report(const std::string& fn, const SaveResult& saved, JobHost& host) {
  if (saved.code == 0) {
    host.Converted(fn, saved.writtenPath);
  } else {
    host.Skipped(fn, saved.error);
  }
}

void KeepSize(const std::string& fn, JobHost& host) {
  Raster picture;
  if (std::string why = LoadInput(fn, picture); !why.empty()) return host.Skipped(fn, why);
  GrayRaster scratch;
  Report(fn, SaveProtectedTga(OutputPathFor(fn), picture, MaskAlpha(MaskImage, scratch), host),
         host);
}

void Rebuild(const std::string& fn, JobHost& host) {
  Raster picture;
  if (std::string why = LoadInput(fn, picture); !why.empty()) return host.Skipped(fn, why);
  // One grid per file, on the heap: it is large, and nothing else needs it.
  auto grid = std::make_unique<SculptGrid>();
  if (ReadSculptGrid(picture, *grid) != 0) {
    return host.Skipped(fn, std::to_string(picture.Width()) + "x" +
                                std::to_string(picture.Height()) +
                                " is not a supported sculpt-map size");
  }
  picture.Clear();

  const int tgaSize = TgaSize;
  const int d = 2 * tgaSize;
  Raster raster((grid->columns - 1) * d, (grid->rows - 1) * d, 24);
  SaveResult saved;
  if (ProtectMethod == 0) {
    RenderAlphaBlend(raster, *grid, tgaSize);
    GrayRaster scratch;
    saved = SaveProtectedTga(OutputPathFor(fn), raster, MaskAlpha(MaskImage, scratch), host);
  } else {
    GrayRaster alpha(raster.Width(), raster.Height());
    RenderMeshTransparent(raster, alpha, *grid, tgaSize, MaskImage);
    saved = SaveProtectedTga(OutputPathFor(fn), raster, alpha, host);
  }
  if (saved.code == 0) {
    if (std::string problem = host.CheckProduct(saved.writtenPath, *grid); !problem.empty()) {
      return host.Skipped(fn, problem);
    }
  }
  Report(fn, saved, host);
}

}  // namespace

void ExecuteOne(const std::string& fn, JobHost& host) {
  if (std::string why = NotAFile(fn); !why.empty()) return host.Skipped(fn, why);
  // Without a stamp a product would carry no protection at all.
  if (MaskImage.Empty()) return host.Skipped(fn, "no stamp picture: the stamp could not be read");
  try {
    if (TgaSize == 0) {
      KeepSize(fn, host);
    } else {
      Rebuild(fn, host);
    }
  } catch (const std::bad_alloc&) {
    host.Skipped(fn, "out of memory");
  } catch (const std::exception& e) {
    host.Skipped(fn, e.what());
  }
}

void Execute(const std::vector<std::string>& files, JobHost& host) {
  if (isDispSetupDlg && !host.ShowSetupDialog()) return;
  const std::size_t count = files.size();
  for (std::size_t i = 0; i < count; ++i) ExecuteOne(files[i], host);
}

}  // namespace zorel
