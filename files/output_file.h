#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/error.h"
#include "engine/formats/byte_sink.h"
#include "engine/product/product_name.h"

namespace zorel {

// Why writing a product failed, as the system tells it ("No space left on
// device"); the caller names the file.
class WriteError : public Error {
 public:
  using Error::Error;
};

// True for a directory (or a link to one).
bool IsDirectory(const std::string& path);

// When PendingFile::Finish flushes: at once, or later together with other
// products through FlushTogether (one flush of the disk for many files).
enum class FlushTiming { kNow, kLater };

enum class PublishOutcome {
  kPublished,
  kNameTaken,      // something other than a directory is there already
  kFolderHasName,  // a directory has that very name
};

// Moves the finished file `from` to `to` unless anything is at `to` already;
// `from` is gone only when the result is kPublished. Throws WriteError for
// anything but a taken name.
PublishOutcome PublishNoReplace(const std::string& from, const std::string& to);

// A product on its way to disk: a hidden temporary file next to where it will
// be published, so that no reader ever sees it half-written. The temporary
// file is removed unless it was published.
class PendingFile final : public ByteSink {
 public:
  // Creates ".<stem>.XXXXXX.tmp" in `folder` ("" is the current one). With
  // `flushToDisk` Finish waits for the data to reach the disk before the file
  // is named (zorel-cli --no-sync clears it).
  PendingFile(const std::string& folder, const std::string& stem, bool flushToDisk = true);
  ~PendingFile() override;
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  // Stores every byte or throws WriteError; bytes are gathered into larger
  // writes, so an error may show only at a later Write or at Finish.
  void Write(const void* data, std::size_t size) override;
  // Flushes the data to the disk (with flushToDisk) and closes the file;
  // throws WriteError. With kLater the file stays open, unflushed, until
  // FlushTogether or Publish flushes it.
  void Finish(FlushTiming when = FlushTiming::kNow);
  // Publishes the finished file as `path` (see PublishNoReplace), flushing it
  // first if it still awaits its flush; throws WriteError when the flush failed.
  PublishOutcome Publish(const std::string& path);
  // Publishes the finished file as `path`, replacing a file already there in
  // one step (a reader sees the old product or the new, never neither); a
  // directory of that name is kept (kFolderHasName). The caller decides that
  // the old file may go. Throws WriteError.
  PublishOutcome PublishReplacing(const std::string& path);
  bool AwaitsFlush() const { return awaitsFlush_; }
  // Bytes written so far.
  std::size_t Size() const { return written_ + buffer_.size(); }

  const std::string& TempPath() const { return tempPath_; }

 private:
  friend void FlushTogether(const std::vector<PendingFile*>& files);

  void CloseQuietly();
  // Flushes and closes the file before it is named; throws WriteError.
  void MakeSafeBeforePublishing();
  void Flush();
  // Closes the file, first making its data safe when it awaits its flush:
  // checked after a flush of the whole file system, else flushed here. Any
  // error goes to flushError_.
  void FlushAndClose(bool fileSystemFlushed);
  void WriteOut(const std::uint8_t* data, std::size_t size);

  int fd_ = -1;
  std::vector<std::uint8_t> buffer_;
  bool flushToDisk_ = true;
  bool published_ = false;
  bool awaitsFlush_ = false;
  std::size_t written_ = 0;
  std::size_t handedToDisk_ = 0;  // bytes already sent on their way to the disk
  int flushError_ = 0;
  std::string tempPath_;
};

// Flushes the finished files that await it with one flush of each file
// system they are on, rather than one per file; each file still learns of its
// own write errors, which its Publish then reports.
void FlushTogether(const std::vector<PendingFile*>& files);

}  // namespace zorel
