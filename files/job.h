#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/convert.h"
#include "files/batch.h"
#include "files/protected_output.h"
#include "files/taken_name.h"

namespace zorel {

// The file batch: reads each input file, converts it with Convert and
// publishes the product under a free name.

// What a front end gives the batch: messages, and what it hears about each
// file.
class JobHost : public Notifier {
 public:
  // A product was published as `product`; `result` holds what the checks
  // found and any notices.
  virtual void Converted(const std::string& input, const std::string& product,
                         const Result& result) {
    (void)input;
    (void)product;
    (void)result;
  }
  // A file that was not converted, and why.
  virtual void Skipped(const std::string& input, const std::string& reason) {
    (void)input;
    (void)reason;
  }
  // Names and publishes `input`'s product as `when` says, before Converted,
  // UpToDate, Replaced or Skipped tells of it; a host that mends products may
  // publish one over the product it mends.
  virtual Publication Publish(const std::string& input, PreparedProduct& product, WhenTaken when) {
    (void)input;
    return PublishWhenTaken(product, when, *this);
  }
  // Nothing was written: `product` holds this very product already.
  virtual void UpToDate(const std::string& input, const std::string& product,
                        const Result& result) {
    Converted(input, product, result);
  }
  // The product was published over an earlier product of ours at `product`.
  virtual void Replaced(const std::string& input, const std::string& product,
                        const Result& result) {
    Converted(input, product, result);
  }
  // The input is itself a product of ours and was not converted (see
  // Conversion::skipOwnProducts); `reason` says so.
  virtual void NotProtectedAgain(const std::string& input, const std::string& reason) {
    Skipped(input, reason);
  }
};

// Converts every path in order; failures are reported to host.Skipped,
// never thrown.
void Execute(const std::vector<std::string>& files, const BatchPlan& plan, JobHost& host);
// ConvertOne followed by PublishOne.
void ExecuteOne(const std::string& fn, const BatchPlan& plan, JobHost& host);

// What converting one file gave before anything is told or published.
struct FileOutcome {
  FileOutcome();
  ~FileOutcome();
  FileOutcome(FileOutcome&&) noexcept;
  FileOutcome& operator=(FileOutcome&&) noexcept;

  std::string skipped;                     // why, when there is no product
  std::optional<PreparedProduct> product;  // written, not yet named
  Result result;                           // the checks' findings and notices
  // The plan's, for publishing.
  WhenTaken whenTaken = WhenTaken::kNumber;
};

// The part of ExecuteOne that tells the host nothing and depends on `fn` and
// the plan alone: safe to run for several files at once. Never throws. With
// FlushTiming::kLater the product awaits its flush.
FileOutcome ConvertOne(const std::string& fn, const BatchPlan& plan,
                       FlushTiming flush = FlushTiming::kNow);
// Names and publishes the product and tells the host, as ExecuteOne does.
void PublishOne(const std::string& fn, FileOutcome& outcome, JobHost& host);

// Asked, on the publishing thread, before each file is published: true ends
// the batch there.
using StopRequest = std::function<bool()>;

// Execute with up to `jobs` files converted at once, on worker threads and
// the calling thread. The calling thread publishes them in list order and
// alone talks to the host, so products, names and messages are those of
// Execute, except where the disk fills up: the files written at the same
// moment share the room left, so which of them fail can differ. Products are
// flushed to disk in groups before they are named, with one job too. At most
// 32 x jobs files (4 x jobs without the flush), and no more than the
// open-file limit allows, are between conversion and publishing. Gives the
// number of files published (and reported): all of them unless `stop` ended
// the batch early, in which case the files converted ahead leave nothing
// behind.
std::size_t ExecuteInParallel(const std::vector<std::string>& files, const BatchPlan& plan,
                              JobHost& host, int jobs, const StopRequest& stop = {});

}  // namespace zorel
