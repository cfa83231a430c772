#include "files/file_convert.h"

#include <sys/stat.h>

#include <exception>
#include <new>

#include "base/error.h"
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

}  // namespace

Result ConvertFile(const std::string& path, const Conversion& conversion,
                   const std::string& productStem, ByteSink* sink) {
  try {
    RequireFile(path);
    RequireStamp(conversion);
    Input input;
    input.name = path;
    input.productStem = productStem;
    FileBytes file;
    const LoadStatus opened = OpenForReader(path, file, input.ends);
    if (!opened.Ok()) throw Error(opened.detail);
    input.bytes = file.Bytes();
    // The file's bytes are given back as the reader leaves them behind.
    input.progress = [&file](std::size_t offset) { file.ReleaseBefore(offset); };
    return Convert(input, conversion, sink);
  } catch (const std::bad_alloc&) {
    return NotConverted("out of memory");
  } catch (const std::exception& e) {
    return NotConverted(e.what());
  }
}

}  // namespace zorel
