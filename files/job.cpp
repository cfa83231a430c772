/*
 * Takes each file through two halves: ConvertOne writes the converted product to a temporary file
 * and tells the host nothing, then PublishOne names it and reports. A FileOutcome carries the
 * state between them, with either a product or the reason there is none; a failed write travels
 * inside the product. Standard exceptions from converting or publishing become a reason given to
 * Skipped, so the batch goes on.
 */
#include "files/job.h"

#include <exception>
#include <new>
#include <utility>

#include "files/file_convert.h"
#include "files/taken_name.h"

namespace zorel {

FileOutcome::FileOutcome() = default;
FileOutcome::~FileOutcome() = default;
FileOutcome::FileOutcome(FileOutcome&&) noexcept = default;
FileOutcome& FileOutcome::operator=(FileOutcome&&) noexcept = default;

FileOutcome ConvertOne(const std::string& fn, const BatchPlan& plan, FlushTiming flush) {
  FileOutcome outcome;
  outcome.whenTaken = plan.whenTaken;
  try {
    PreparedProduct product;
    product.stem = ProductStemPath(fn, plan);
    ProductFileSink sink(product, plan.flushProducts);
    outcome.result = ConvertFile(fn, plan.conversion, product.stem, &sink);
    // A write that failed is told when the product is published, under its name.
    if (!outcome.result.Converted() && outcome.result.writeError.empty()) {
      outcome.skipped = outcome.result.reason;
      return outcome;
    }
    // An error the sink noted itself is kept; one that only the result holds is copied, so that
    // publishing refuses the product.
    if (product.writeError.empty()) product.writeError = outcome.result.writeError;
    // Must come before the move below, because the sink works on this local product.
    sink.Finish(flush);
    outcome.product = std::move(product);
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
  try {
    if (!outcome.product && outcome.result.isOwnProduct) {
      return host.NotProtectedAgain(fn, outcome.skipped);
    }
    if (!outcome.product) return host.Skipped(fn, outcome.skipped);
    const Publication published = host.Publish(fn, *outcome.product, outcome.whenTaken);
    const SaveResult& saved = published.save;
    if (saved.code != 0) return host.Skipped(fn, saved.error);
    switch (published.saved) {
      case Saved::kWritten:
        return host.Converted(fn, saved.writtenPath, outcome.result);
      case Saved::kUpToDate:
        return host.UpToDate(fn, saved.writtenPath, outcome.result);
      case Saved::kReplaced:
        return host.Replaced(fn, saved.writtenPath, outcome.result);
    }
  } catch (const std::bad_alloc&) {
    host.Skipped(fn, "out of memory");
  } catch (const std::exception& e) {
    host.Skipped(fn, e.what());
  }
}

void ExecuteOne(const std::string& fn, const BatchPlan& plan, JobHost& host) {
  FileOutcome outcome = ConvertOne(fn, plan);
  PublishOne(fn, outcome, host);
}

void Execute(const std::vector<std::string>& files, const BatchPlan& plan, JobHost& host) {
  // Each file is published before the next is read, so a later path may name the product of an
  // earlier one.
  for (const std::string& file : files) ExecuteOne(file, plan, host);
}

}  // namespace zorel
