#include "conversion/job.h"

#include <sys/stat.h>

#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "conversion/keep_lod.h"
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

// Grids are large (800 KB): finished ones are kept for the next file, whose
// writes then land on pages already in place.
class GridStore {
 public:
  SculptGridPtr Take() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      if (!free_.empty()) {
        SculptGridPtr grid = std::move(free_.back());
        free_.pop_back();
        return grid;
      }
    }
    return NewSculptGrid();
  }
  void Give(SculptGridPtr grid) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (grid && free_.size() < kKept) free_.push_back(std::move(grid));
  }

 private:
  static constexpr std::size_t kKept = 64;
  std::mutex mutex_;
  std::vector<SculptGridPtr> free_;
};

GridStore& Grids() {
  static GridStore store;
  return store;
}

void Report(const std::string& fn, const SaveResult& saved, JobHost& host) {
  if (saved.code == 0) {
    host.Converted(fn, saved.writtenPath);
  } else {
    host.Skipped(fn, saved.error);
  }
}

void KeepSize(const std::string& fn, FlushTiming flush, FileOutcome& outcome) {
  Raster picture;
  if (std::string why = LoadInput(fn, picture); !why.empty()) {
    outcome.skipped = std::move(why);
    return;
  }
  GrayRaster scratch;
  outcome.product =
      PrepareProtectedTga(OutputPathFor(fn), picture, MaskAlpha(MaskImage, scratch), flush);
}

void Rebuild(const std::string& fn, FlushTiming flush, FileOutcome& outcome) {
  Raster picture;
  if (std::string why = LoadInput(fn, picture); !why.empty()) {
    outcome.skipped = std::move(why);
    return;
  }
  // One grid per file, on the heap: it is large, and nothing else needs it.
  SculptGridPtr grid = Grids().Take();
  if (ReadSculptGrid(picture, *grid) != 0) {
    Grids().Give(std::move(grid));
    outcome.skipped = std::to_string(picture.Width()) + "x" + std::to_string(picture.Height()) +
                      " is not a supported sculpt-map size";
    return;
  }
  // Keeping the levels of detail reads the map again after drawing.
  const bool keepLod = KeepLod;
  if (!keepLod) picture.Clear();

  const int tgaSize = TgaSize;
  const int d = 2 * tgaSize;
  Raster raster((grid->columns - 1) * d, (grid->rows - 1) * d, 24);
  if (ProtectMethod == 0) {
    RenderAlphaBlend(raster, *grid, tgaSize);
    if (keepLod) KeepLodPixels(raster, nullptr, picture);
    GrayRaster scratch;
    outcome.product =
        PrepareProtectedTga(OutputPathFor(fn), raster, MaskAlpha(MaskImage, scratch), flush);
  } else {
    GrayRaster alpha(raster.Width(), raster.Height());
    RenderMeshTransparent(raster, alpha, *grid, tgaSize, MaskImage);
    if (keepLod) KeepLodPixels(raster, &alpha, picture);
    outcome.product = PrepareProtectedTga(OutputPathFor(fn), raster, alpha, flush);
  }
  outcome.grid = std::move(grid);
}

}  // namespace

FileOutcome::FileOutcome() = default;
FileOutcome::~FileOutcome() = default;
FileOutcome::FileOutcome(FileOutcome&&) noexcept = default;
FileOutcome& FileOutcome::operator=(FileOutcome&&) noexcept = default;

FileOutcome ConvertOne(const std::string& fn, FlushTiming flush) {
  FileOutcome outcome;
  try {
    if (std::string why = NotAFile(fn); !why.empty()) {
      outcome.skipped = std::move(why);
    } else if (MaskImage.Empty()) {
      // Without a stamp a product would carry no protection at all.
      outcome.skipped = "no stamp picture: the stamp could not be read";
    } else if (TgaSize == 0) {
      KeepSize(fn, flush, outcome);
    } else {
      Rebuild(fn, flush, outcome);
    }
  } catch (const std::bad_alloc&) {
    outcome = FileOutcome{};
    outcome.skipped = "out of memory";
  } catch (const std::exception& e) {
    outcome = FileOutcome{};
    outcome.skipped = e.what();
  }
  return outcome;
}

void PublishOne(const std::string& fn, FileOutcome& outcome, JobHost& host) {
  struct GiveBack {
    FileOutcome& outcome;
    ~GiveBack() { Grids().Give(std::move(outcome.grid)); }
  } giveBack{outcome};
  try {
    if (!outcome.product) return host.Skipped(fn, outcome.skipped);
    const SaveResult saved = PublishProtectedTga(*outcome.product, host);
    if (saved.code == 0 && outcome.grid) {
      if (std::string problem = host.CheckProduct(saved.writtenPath, *outcome.grid);
          !problem.empty()) {
        return host.Skipped(fn, problem);
      }
    }
    Report(fn, saved, host);
  } catch (const std::bad_alloc&) {
    host.Skipped(fn, "out of memory");
  } catch (const std::exception& e) {
    host.Skipped(fn, e.what());
  }
}

void ExecuteOne(const std::string& fn, JobHost& host) {
  FileOutcome outcome = ConvertOne(fn);
  PublishOne(fn, outcome, host);
}

void Execute(const std::vector<std::string>& files, JobHost& host) {
  if (isDispSetupDlg && !host.ShowSetupDialog()) return;
  const std::size_t count = files.size();
  for (std::size_t i = 0; i < count; ++i) ExecuteOne(files[i], host);
}

}  // namespace zorel
