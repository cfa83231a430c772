/*
 * Publishes a product made again to mend an earlier one, over the old file or under a free name,
 * and words the result for the user. The WrittenProducts record links the calls: its state for the
 * old file decides whether that may be replaced, and each successful save is noted in it.
 */
#include "files/mended_output.h"

#include <exception>
#include <new>

#include "engine/product/product_name.h"

namespace zorel {

SaveResult PublishNoted(PreparedProduct& product, WrittenProducts& written, Notifier& notifier) {
  SaveResult saved = PublishProtectedTga(product, notifier);
  if (saved.code == 0) written.Note(saved.writtenPath);
  return saved;
}

MendedSave PublishMended(PreparedProduct& product, const std::string& mends,
                         WrittenProducts& written, Notifier& notifier) {
  MendedSave mended;
  mended.found = written.StateOf(mends);
  // The temporary file beside the product is renamed over the old one, which
  // works within one folder only.
  const bool replace = mended.found == WrittenState::kUnchanged && product.writeError.empty() &&
                       product.file && FolderOf(mends) == FolderOf(product.stem);
  // A product whose writing failed also goes this way: PublishNoted turns it into an error and the
  // old file stays.
  if (!replace) {
    mended.saved = PublishNoted(product, written, notifier);
    return mended;
  }
  SaveResult& saved = mended.saved;
  try {
    // Flushes before renaming and throws if that fails, so the old product is still in place on an
    // error.
    if (product.file->PublishReplacing(mends) != PublishOutcome::kPublished) {
      saved.error = "cannot write " + mends + ": a folder has that name";
      return mended;
    }
    product.file.reset();
    saved.code = 0;
    saved.writtenPath = mends;
    mended.replaced = true;
    // Noted again although the name is known, since the file there now has new content.
    written.Note(mends);
  } catch (const std::bad_alloc&) {
    saved.error = "cannot write " + mends + ": out of memory";
  } catch (const std::exception& e) {
    saved.error = "cannot write " + mends + ": " + e.what();
  }
  return mended;
}

std::string MendedLine(const std::string& mends, const MendedSave& how) {
  const std::string& path = how.saved.writtenPath;
  if (how.saved.code != 0) return {};
  if (how.replaced) return "replaced " + mends + " with the mended product";
  if (path == mends) return "wrote the mended product as " + path;
  std::string why;
  switch (how.found) {
    case WrittenState::kGone:
      return mends + " is gone; the mended product is " + path;
    case WrittenState::kChanged:
      why = " was changed after this program wrote it";
      break;
    case WrittenState::kNotWritten:
      why = " is not a product this program wrote";
      break;
    // Only the folder can be the reason here: a write error or a missing file would have given a
    // nonzero code above.
    case WrittenState::kUnchanged:
      why = " is in another folder";
      break;
  }
  return mends + why + ", so it stays; the mended product is " + path;
}

}  // namespace zorel
