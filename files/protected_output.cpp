/*
 * Gathers a product in a temporary file through ProductFileSink, then PublishProtectedTga moves it
 * to a free name. Both work on one PreparedProduct, whose writeError decides what follows: once it
 * is set, the sink ignores further calls and publishing fails with that text. Standard exceptions
 * are turned into text on both sides.
 */
#include "files/protected_output.h"

#include <exception>
#include <new>

#include "engine/product/product_name.h"

namespace zorel {

namespace {

// Another program taking each name we pick, again and again, is not a race
// worth winning forever.
constexpr int kMaxPublishAttempts = 1000;

// Leaves `code` at its default, which callers take as failure; only success sets it to 0.
SaveResult Failure(const std::string& target, const std::string& why) {
  SaveResult result;
  result.error = "cannot write " + target + ": " + why;
  return result;
}

}  // namespace

PreparedProduct::PreparedProduct() = default;
PreparedProduct::~PreparedProduct() = default;
PreparedProduct::PreparedProduct(PreparedProduct&&) noexcept = default;
PreparedProduct& PreparedProduct::operator=(PreparedProduct&&) noexcept = default;

template <class Body>
void ProductFileSink::Guarded(const Body& body) {
  // The first error is the one kept; later rows are dropped without an exception reaching the
  // converter.
  if (!product_.writeError.empty()) return;
  try {
    body();
  } catch (const std::bad_alloc&) {
    product_.writeError = "out of memory";
  } catch (const std::exception& e) {
    product_.writeError = e.what();
  }
  // A file that failed is removed at once, not at publishing.
  if (!product_.writeError.empty()) product_.file.reset();
}

void ProductFileSink::Write(const void* data, std::size_t size) {
  Guarded([&] {
    // The file is created at the first write, so a conversion that fails before any output leaves
    // nothing to remove.
    if (!product_.file) {
      product_.file = std::make_unique<PendingFile>(FolderOf(product_.stem),
                                                    FileNameOf(product_.stem), flushToDisk_);
    }
    product_.file->Write(data, size);
  });
}

void ProductFileSink::Finish(FlushTiming flush) {
  Guarded([&] {
    if (product_.file) product_.file->Finish(flush);
  });
}

SaveResult PublishProtectedTga(PreparedProduct& product, Notifier& notifier) {
  // A provisional name, so that the handlers below can name a target even if choosing a free one
  // throws.
  std::string target = product.stem + kProductExtension;
  try {
    target = MakeUniqueFileName(product.stem, kProductExtension, notifier);
    if (!product.writeError.empty() || !product.file) return Failure(target, product.writeError);
    for (int attempt = 0; attempt < kMaxPublishAttempts; ++attempt) {
      // Never replaces anything. A taken name leaves the temporary file as it was, already flushed
      // and closed, so the next attempt only renames it.
      switch (product.file->Publish(target)) {
        case PublishOutcome::kPublished: {
          product.file.reset();
          SaveResult result;
          result.code = 0;
          result.writtenPath = target;
          return result;
        }
        case PublishOutcome::kFolderHasName:
          return Failure(target, "a folder has that name");
        case PublishOutcome::kNameTaken:
          // Another program took the name after we chose it: choose again.
          target = MakeUniqueFileName(product.stem, kProductExtension, notifier);
          break;
      }
    }
    return Failure(target, "every name tried was taken meanwhile");
  } catch (const std::bad_alloc&) {
    return Failure(target, "out of memory");
  } catch (const std::exception& e) {
    return Failure(target, e.what());
  }
}

}  // namespace zorel
