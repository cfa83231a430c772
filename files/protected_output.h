#pragma once

#include <memory>
#include <string>

#include "engine/formats/byte_sink.h"
#include "files/output_file.h"

namespace zorel {

// How the core tells a person something while it works: the GUI shows a
// modal box, the CLI prints a line.
class Notifier {
 public:
  virtual ~Notifier() = default;
  // "FileName is Renamed to \"<path>\"."
  virtual void RenameWarning(const std::string& text) = 0;
};

struct SaveResult {
  int code = -1;            // 0 or -1
  std::string writtenPath;  // the product's path on success
  std::string error;        // why, on failure
};

// A product written to a hidden temporary file beside its destination, not
// yet named: the product's bytes do not depend on the name it gets. Several
// can be prepared at once on different threads; publishing them in order
// gives the names and messages that saving them one after another gives.
struct PreparedProduct {
  PreparedProduct();
  ~PreparedProduct();
  PreparedProduct(PreparedProduct&&) noexcept;
  PreparedProduct& operator=(PreparedProduct&&) noexcept;

  std::string stem;  // the output path without its extension
  // Why writing failed (reported under the name it would have had).
  std::string writeError;
  std::unique_ptr<PendingFile> file;  // the written product, when no error
};

// Where the file batch has a product written: its temporary file, created
// with the first byte. A failure is kept in the product's writeError, and
// later bytes are dropped, so that it is reported when the product is
// published, under the name it would have had.
class ProductFileSink final : public ByteSink {
 public:
  // With `flushToDisk` false the product is never flushed (see PendingFile).
  ProductFileSink(PreparedProduct& product, bool flushToDisk)
      : product_(product), flushToDisk_(flushToDisk) {}
  void Write(const void* data, std::size_t size) override;
  // The last byte is written: the file is finished, flushed now or later.
  void Finish(FlushTiming flush);

 private:
  template <class Body>
  void Guarded(const Body& body);

  PreparedProduct& product_;
  bool flushToDisk_;
};

// Chooses the free name (warning through `notifier` when it numbers) and
// moves the product there. Never overwrites a file and never leaves a
// partial one.
SaveResult PublishProtectedTga(PreparedProduct& product, Notifier& notifier);

// name + ext when no file is there, else the next free numbered name; warns
// through `notifier` when it numbers.
std::string MakeUniqueFileName(const std::string& name, const std::string& ext, Notifier& notifier);

}  // namespace zorel
