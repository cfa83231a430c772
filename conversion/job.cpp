/*
 * Runs the file batch one file at a time, in list order. ConvertOne does the work without touching
 * the host and leaves either a prepared product or a reason in a FileOutcome; PublishOne then
 * publishes the product or reports the reason. This split lets conversions run on several threads
 * while one thread does the talking.
 */
#include "conversion/job.h"

#include <sys/stat.h>

#include <exception>
#include <new>
#include <utility>

#include "base/error.h"
#include "conversion/product_check.h"
#include "conversion/product_name.h"
#include "conversion/protected_product.h"
#include "imagefiles/image_loader.h"

namespace zorel {

namespace {

// Checked before loading, so that a missing path or a folder gets its own reason instead of a
// decoder's message.
void RequireFile(const std::string& fn) {
  struct stat st {};
  if (::stat(fn.c_str(), &st) != 0) throw Error("no such file");
  if (S_ISDIR(st.st_mode)) throw Error("is a folder, not a picture");
}

void Report(const std::string& fn, const SaveResult& saved, JobHost& host) {
  if (saved.code == 0) {
    host.Converted(fn, saved.writtenPath);
  } else {
    host.Skipped(fn, saved.error);
  }
}

// A rebuilt product is small: it is written to memory first, checked there,
// and only then goes to its file.
PreparedProduct PrepareRebuilt(const std::string& stem, const DrawnProduct& drawn,
                               const ConversionSnapshot& snapshot, FlushTiming flush) {
  VectorSink tga;
  // Running out of memory here is returned as a product carrying earlyError, not thrown, so
  // ConvertOne still has a product and PublishOne takes its publishing path.
  try {
    WriteProductTga(tga, drawn.picture, drawn.alpha, stem, TgaDate::Today());
  } catch (const std::bad_alloc&) {
    PreparedProduct failed;
    failed.stem = stem;
    failed.earlyError = "out of memory";
    return failed;
  }
  // Dereferences the grid, so the caller must have one. A refusal is thrown on to ConvertOne,
  // before any file is prepared.
  if (snapshot.checkProducts) CheckProductBytes(tga.bytes, *drawn.grid, stem + kProductExtension);
  return PrepareProductFile(stem, tga.bytes, flush, snapshot.flushProducts);
}

}  // namespace

FileOutcome::FileOutcome() = default;
FileOutcome::~FileOutcome() = default;
FileOutcome::FileOutcome(FileOutcome&&) noexcept = default;
FileOutcome& FileOutcome::operator=(FileOutcome&&) noexcept = default;

FileOutcome ConvertOne(const std::string& fn, const ConversionSnapshot& snapshot,
                       FlushTiming flush) {
  FileOutcome outcome;
  try {
    RequireFile(fn);
    RequireStamp(snapshot);
    Raster picture;
    RequirePicture(LoadPicture(fn, picture), picture);
    const DrawnProduct drawn = DrawProduct(std::move(picture), snapshot);
    const std::string stem = ProductStemPath(fn, snapshot);
    // A grid marks a rebuilt product, which can be checked in memory; a product at the original
    // size goes straight to PrepareProductTga.
    if (drawn.grid) {
      outcome.product = PrepareRebuilt(stem, drawn, snapshot, flush);
    } else {
      outcome.product =
          PrepareProductTga(stem, drawn.picture, drawn.alpha, flush, snapshot.flushProducts);
    }
  } catch (const std::bad_alloc&) {
    // Starts from a fresh outcome so that a reason and a product are not both set.
    outcome = FileOutcome{};
    outcome.skipped = "out of memory";
  } catch (const std::exception& e) {
    outcome = FileOutcome{};
    outcome.skipped = e.what();
  }
  return outcome;
}

void PublishOne(const std::string& fn, FileOutcome& outcome, JobHost& host) {
  try {
    if (!outcome.product) return host.Skipped(fn, outcome.skipped);
    Report(fn, PublishProtectedTga(*outcome.product, host), host);
  } catch (const std::bad_alloc&) {
    host.Skipped(fn, "out of memory");
  } catch (const std::exception& e) {
    host.Skipped(fn, e.what());
  }
}

void ExecuteOne(const std::string& fn, const ConversionSnapshot& snapshot, JobHost& host) {
  FileOutcome outcome = ConvertOne(fn, snapshot);
  PublishOne(fn, outcome, host);
}

// Takes a new snapshot on each call, copying the mask; a batch should share one through the other
// overload.
void ExecuteOne(const std::string& fn, JobHost& host) {
  ExecuteOne(fn, TakeSnapshot(), host);
}

void Execute(const std::vector<std::string>& files, const ConversionSnapshot& snapshot,
             JobHost& host) {
  const std::size_t count = files.size();
  // A file that fails is reported as skipped and the loop goes on to the next.
  for (std::size_t i = 0; i < count; ++i) ExecuteOne(files[i], snapshot, host);
}

void Execute(const std::vector<std::string>& files, JobHost& host) {
  if (SetupDialogBeforeBatch() && !host.ShowSetupDialog()) return;
  // Taken after the dialog, so that changes made there apply to this batch.
  Execute(files, TakeSnapshot(), host);
}

}  // namespace zorel
