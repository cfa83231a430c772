#pragma once

#include <string>

#include "imagefiles/image_format.h"

namespace zorel {

// What the content of the file at `path` looks like, whatever its name says:
// "PNG", "JPEG", "BMP", "TGA", "GIF", "WebP" or "TIFF"; empty when it looks
// like none of them or cannot be read. Only for messages: TGA has no magic
// number, so a TGA without footer is recognised by a plausible header.
std::string PictureKindOf(const std::string& path);

// "; the file looks like a PNG picture" when the content looks like another
// kind than `expected` (the reader its extension chose); otherwise empty.
std::string LooksLikeNote(const std::string& path, ImageFormat expected);

}  // namespace zorel
