/*
 * Loads pictures from disk, choosing by extension whether the whole file is read or only its ends.
 * Both routes meet in LoadPicture, which hands the decoder the bytes and the ends; the simpler
 * loaders build on it.
 */
#include "files/file_loader.h"

#include <fstream>

#include "engine/formats/image_format.h"
#include "engine/formats/image_loader.h"
#include "engine/formats/tga_header.h"

namespace zorel {

LoadStatus OpenForReader(const std::string& path, FileBytes& file, std::optional<FileEnds>& ends) {
  // The extension is judged before the file is opened.
  if (FormatForPath(path) == ImageFormat::kNone) {
    ends = EndsOfFile(path);
    return LoadStatus::Picture();
  }
  return file.Open(path);
}

LoadStatus LoadPicture(const std::string& path, Raster& raster) {
  // Declared here to outlive the decoding, which reads its bytes and calls back into it.
  FileBytes file;
  std::optional<FileEnds> ends;
  const LoadStatus status = OpenForReader(path, file, ends);
  if (!status.Ok()) return status;
  // The file's bytes are given back as the reader leaves them behind.
  return DecodePicture(path, file.Bytes(), raster, ends ? *ends : EndsOf(file.Bytes()),
                       [&file](std::size_t offset) { file.ReleaseBefore(offset); });
}

int LoadImageFile(const std::string& path, Raster& raster) {
  return LoadPicture(path, raster).raised ? -1 : 0;
}

int ReadSculptMap(SculptGrid& grid, const std::string& path) {
  Raster picture;
  // Success can still mean a 0 x 0 raster, which goes on to ReadSculptGrid.
  if (LoadImageFile(path, picture) != 0) return -1;
  return ReadSculptGrid(picture, grid);
}

FileEnds EndsOfFile(const std::string& path) {
  FileEnds ends;
  std::ifstream in(path, std::ios::binary);
  if (!in) return ends;
  in.read(reinterpret_cast<char*>(ends.head.data()), FileEnds::kHeadSize);
  ends.headSize = static_cast<std::size_t>(in.gcount());
  // A file shorter than the head sets the fail state, which would make the seek fail.
  in.clear();
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  // Too short a file, or a size of -1 from a failed tellg, leaves hasTail unset.
  if (size >= static_cast<std::streamoff>(kTgaHeaderSize + FileEnds::kTailSize)) {
    in.seekg(size - static_cast<std::streamoff>(FileEnds::kTailSize));
    in.read(reinterpret_cast<char*>(ends.tail.data()), FileEnds::kTailSize);
    ends.hasTail = static_cast<bool>(in);
  }
  return ends;
}

}  // namespace zorel
