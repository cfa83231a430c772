#include "base/error.h"
#include "settings/file_io.h"
#include "settings/key_store.h"
#include "settings/reg_file.h"
#include "settings/settings.h"
#include "settings/utf16.h"

namespace zorel {
namespace {

// Settings are a handful of short values; anything this large is not ours.
constexpr std::size_t kMaxFileSize = std::size_t{1} << 20;

std::u16string SectionPath(std::string_view section) {
  return std::u16string(kProductKeyPath) + u"\\" + Utf8ToUtf16(section);
}

// Every write that changes something rewrites the whole file, so that each
// value is stored (or not) by itself, as in the registry.
class FileKeyStore final : public KeyStore {
 public:
  // `unsaved`: the file on disk differs from `file` already.
  FileKeyStore(std::string path, RegFile file, bool unsaved)
      : path_(std::move(path)), file_(std::move(file)), unsaved_(unsaved) {}

  Read ReadValue(std::string_view section, std::string_view name, RegValue& value) override {
    const RegKey* key = file_.FindKey(SectionPath(section));
    const RegValue* found = key ? FindRegValue(*key, Utf8ToUtf16(name)) : nullptr;
    if (!found) return Read::kMissing;
    value = *found;
    return Read::kFound;
  }

  bool CreateSection(std::string_view section) override {
    const std::u16string path = SectionPath(section);
    if (!file_.FindKey(path)) {
      file_.AddKey(path);
      unsaved_ = true;
    }
    return true;
  }

  bool WriteValue(std::string_view section, std::string_view name, const RegValue& value) override {
    RegKey* key = file_.FindKey(SectionPath(section));
    if (!key) return false;
    unsaved_ = SetRegValue(*key, Utf8ToUtf16(name), value) || unsaved_;
    return Store().empty();
  }

  std::string Store() {
    if (!unsaved_) return {};
    if (path_.empty()) return "no settings file";
    std::string reason = ReplaceFile(path_, FormatRegFile(file_));
    unsaved_ = !reason.empty();
    return reason;
  }

 private:
  std::string path_;
  RegFile file_;
  bool unsaved_;
};

bool HasProductKey(const RegFile& file) {
  for (const RegKey& key : file.keys) {
    const std::u16string_view path = key.path;
    if (path.size() >= kProductKeyPath.size() &&
        SameRegName(path.substr(0, kProductKeyPath.size()), kProductKeyPath) &&
        (path.size() == kProductKeyPath.size() || path[kProductKeyPath.size()] == u'\\')) {
      return true;
    }
  }
  return false;
}

// Before a save replaces a file it could not read: an empty file is simply
// replaced, a file the user named that is no registry file is refused, and any
// other is first kept beside under another name.
void KeepUnreadable(const std::string& path, bool named) {
  std::error_code error;
  if (std::filesystem::file_size(PathFromUtf8(path), error) == 0 && !error) return;
  if (named && !HasRegFileHeader(ReadFileStart(path, 256))) {
    throw Error("Cannot save the settings to " + path +
                ": it is not a settings file, so it is left as it is");
  }
  std::string copy;
  if (const std::string reason = KeepCopyBeside(path, ".unreadable", copy); !reason.empty()) {
    throw Error("Cannot save the settings to " + path +
                ": no copy of the unreadable file could be kept (" + reason + ")");
  }
  AddSettingsNote({"", "the settings file " + path + " could not be read; it is kept as " + copy});
}

}  // namespace

std::unique_ptr<KeyStore> OpenFileKeyStore(const std::string& path, KeyStoreUse use, bool named) {
  const bool saving = use == KeyStoreUse::kSave;
  if (path.empty() && saving) {
    throw Error("Cannot save the settings: no home folder to keep them in");
  }
  RegFile file;
  bool unsaved = true;  // until the file has been read
  const SmallFile read = ReadSmallFile(path, kMaxFileSize);
  switch (read.status) {
    case SmallFile::Status::kMissing:
      break;
    case SmallFile::Status::kFailed:
      throw Error("Cannot read the settings file " + path + ": " + read.reason);
    case SmallFile::Status::kTooLarge:
      // A save replaces a file that cannot be read; a load leaves it alone.
      if (!saving) throw Error(path + ": larger than 1 MiB, so not read as settings");
      KeepUnreadable(path, named);
      break;
    case SmallFile::Status::kRead:
      try {
        file = ParseRegFile(read.bytes, path);
        unsaved = false;
      } catch (const Error&) {
        if (!saving) throw;
        KeepUnreadable(path, named);
      }
      break;
  }
  const bool hadProductKey = HasProductKey(file);
  if (!file.FindKey(kProductKeyPath)) {
    file.AddKey(kProductKeyPath);
    unsaved = true;
  }
  auto store = std::make_unique<FileKeyStore>(path, std::move(file), unsaved);
  if (saving) {
    const std::string reason = PrepareFolderFor(path);
    if (!reason.empty()) throw Error("Cannot save the settings to " + path + ": " + reason);
  } else if (use == KeyStoreUse::kLoad && !hadProductKey && !path.empty()) {
    // The first run leaves the product key behind. Where nothing can be
    // written the settings keep their defaults, and the save reports it.
    if (PrepareFolderFor(path).empty()) store->Store();
  }
  return store;
}

}  // namespace zorel
