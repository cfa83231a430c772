#pragma once

#include <optional>
#include <string>

#include "engine/formats/load_status.h"
#include "engine/formats/picture_kind.h"
#include "engine/pixels/raster.h"
#include "engine/product/sculpt_grid.h"
#include "files/file_bytes.h"

namespace zorel {

// Reads `path` for a reader into `file`, whole; for an extension no reader
// takes only its ends are read, into `ends`. A file that cannot be read gives
// its status (kCannotOpen, kTooLarge).
LoadStatus OpenForReader(const std::string& path, FileBytes& file, std::optional<FileEnds>& ends);

// Reads the picture at `path` with the reader its extension selects, as
// DecodePicture decodes bytes. A file whose extension no reader takes is not
// read, only its ends looked at.
LoadStatus LoadPicture(const std::string& path, Raster& raster);

// The loader's plain contract: 0 with the picture (or a 0 x 0 raster when the
// file gives none), -1 when loading raised an error.
int LoadImageFile(const std::string& path, Raster& raster);

// Loads the picture at `path` and fills `grid`; 0 or -1.
int ReadSculptMap(SculptGrid& grid, const std::string& path);

// The first and last bytes of the file at `path`; empty when it cannot be read.
FileEnds EndsOfFile(const std::string& path);

}  // namespace zorel
