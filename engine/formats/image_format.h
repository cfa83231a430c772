#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zorel {

enum class ImageFormat { kNone, kTga, kBmp, kPng, kJpeg };

// The part of the last path element after its last "."; empty when it has
// none. A "." in a folder name does not count.
std::string PathExtension(std::string_view path);

// The reader the extension selects, compared without case.
ImageFormat FormatForPath(std::string_view path);

// Every extension FormatForPath takes, in lower case without the ".".
std::vector<std::string_view> PictureExtensions();
// Those the stamp picture is picked by, as the setup dialog's file types.
std::vector<std::string_view> StampExtensions();

}  // namespace zorel
