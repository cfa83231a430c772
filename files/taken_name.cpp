#include "files/taken_name.h"

#include <sys/stat.h>

#include <exception>
#include <new>
#include <optional>

#include "base/error.h"
#include "engine/product/product_mark.h"
#include "engine/product/product_name.h"
#include "files/file_bytes.h"

namespace zorel {

namespace {

// The size of the regular file at `path`, or nothing: a missing name, a
// folder, a dangling link.
std::optional<std::uint64_t> RegularFileSize(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_size);
}

// Anything but a directory occupies a name, as for the numbering.
bool NameTaken(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && !IsDirectory(path);
}

// The name among the product's own (the plain one, then the numbered ones
// while they are taken) that already holds its bytes; empty when none does.
// Sizes are compared first: the product is read back only for a likely twin.
std::string SameProductName(const PreparedProduct& product) {
  const std::uint64_t size = product.file->Size();
  std::optional<FileBytes> written;
  for (std::uint64_t n = 0;; ++n) {
    const std::string name = NumberedProductName(product.stem, kProductExtension, n);
    if (!NameTaken(name)) return {};
    if (RegularFileSize(name) != size) continue;
    if (!written) {
      written.emplace();
      const LoadStatus read = written->Open(product.file->TempPath());
      if (!read.Ok()) throw Error(read.detail);
    }
    FileBytes there;
    if (there.Open(name).Ok() && SameProduct(there.Bytes(), written->Bytes())) return name;
  }
}

bool IsOurProduct(const std::string& path) {
  if (!RegularFileSize(path)) return false;
  FileBytes there;
  return there.Open(path).Ok() && IsProtectedProduct(there.Bytes());
}

Publication Failed(const std::string& target, const std::string& why) {
  Publication publication;
  publication.save.error = "cannot write " + target + ": " + why;
  return publication;
}

}  // namespace

Publication PublishWhenTaken(PreparedProduct& product, WhenTaken when, Notifier& notifier) {
  if (when == WhenTaken::kNumber || !product.writeError.empty() || !product.file) {
    return Publication{PublishProtectedTga(product, notifier), Saved::kWritten};
  }
  const std::string plain = product.stem + kProductExtension;
  try {
    if (std::string same = SameProductName(product); !same.empty()) {
      product.file.reset();
      Publication publication;
      publication.save.code = 0;
      publication.save.writtenPath = std::move(same);
      publication.saved = Saved::kUpToDate;
      return publication;
    }
    if (when == WhenTaken::kReplaceProduct && IsOurProduct(plain) &&
        product.file->PublishReplacing(plain) == PublishOutcome::kPublished) {
      product.file.reset();
      Publication publication;
      publication.save.code = 0;
      publication.save.writtenPath = plain;
      publication.saved = Saved::kReplaced;
      return publication;
    }
  } catch (const std::bad_alloc&) {
    return Failed(plain, "out of memory");
  } catch (const std::exception& e) {
    return Failed(plain, e.what());
  }
  return Publication{PublishProtectedTga(product, notifier), Saved::kWritten};
}

}  // namespace zorel
