#include "files/file_convert.h"

#include <sys/stat.h>

#include <exception>
#include <new>

#include "base/error.h"
#include "engine/convert.h"
#include "engine/protected_product.h"
#include "files/file_loader.h"

namespace zorel {

namespace {

void RequireFile(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) throw Error(kNoSuchFile);
  if (S_ISDIR(st.st_mode)) throw Error("is a folder, not a picture");
}

Result NotConverted(std::string reason) {
  Result result;
  result.reason = std::move(reason);
  return result;
}

// Reads the file at `path` into `input` and gives it to `use`, once `ready`
// has said nothing stands in the way.
template <class Ready, class Use>
Result WithFile(const std::string& path, Input& input, Ready&& ready, Use&& use) {
  try {
    RequireFile(path);
    ready();
    input.name = path;
    FileBytes file;
    const LoadStatus opened = OpenForReader(path, file, input.ends);
    if (!opened.Ok()) throw Error(opened.detail);
    input.bytes = file.Bytes();
    // The file's bytes are given back as the reader leaves them behind.
    input.progress = [&file](std::size_t offset) { file.ReleaseBefore(offset); };
    return use(input);
  } catch (const std::bad_alloc&) {
    return NotConverted("out of memory");
  } catch (const std::exception& e) {
    return NotConverted(e.what());
  }
}

}  // namespace

Result ConvertFile(const std::string& path, const Conversion& conversion,
                   const std::string& productStem, ByteSink* sink) {
  Input input;
  input.productStem = productStem;
  return WithFile(
      path, input, [&] { RequireStamp(conversion); },
      [&](const Input& in) { return Convert(in, conversion, sink); });
}

Result CheckFile(const std::string& path, const Checks& checks) {
  Input input;
  return WithFile(
      path, input, [] {}, [&](const Input& in) { return CheckAsIs(in, checks); });
}

}  // namespace zorel
