/*
 * Picks a picture reader from a path's extension alone; the content is not looked at. One table
 * serves both the lookup and the list of accepted extensions, so a new row reaches both, while the
 * shorter stamp list has to be kept in step by hand. The lists hand out views of string literals,
 * which stay valid after the vector is gone.
 */
#include "engine/formats/image_format.h"

#include <array>
#include <cctype>

namespace zorel {

std::string PathExtension(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // Searching the last path element alone keeps "a.b/c" without an extension. A leading dot
  // counts, so ".png" gives "png", and "x." gives an empty string, which matches no table row.
  const std::size_t dot = name.find_last_of('.');
  if (dot == std::string_view::npos) return {};
  return std::string(name.substr(dot + 1));
}

namespace {

struct ExtensionFormat {
  std::string_view extension;
  ImageFormat format;
};

// Every extension a reader takes, in lower case.
constexpr std::array<ExtensionFormat, 14> kExtensions{{
    {"jpg", ImageFormat::kJpeg},
    {"jpeg", ImageFormat::kJpeg},
    {"jpe", ImageFormat::kJpeg},
    {"jif", ImageFormat::kJpeg},
    {"bmp", ImageFormat::kBmp},
    {"dib", ImageFormat::kBmp},
    {"rle", ImageFormat::kBmp},
    {"png", ImageFormat::kPng},
    {"tga", ImageFormat::kTga},
    {"targa", ImageFormat::kTga},
    {"vda", ImageFormat::kTga},
    {"icb", ImageFormat::kTga},
    {"vst", ImageFormat::kTga},
    {"pix", ImageFormat::kTga},
}};

// The stamp dialog's file types: the common extensions of each reader.
constexpr std::array<std::string_view, 5> kStampExtensions{"tga", "png", "jpg", "jpeg", "bmp"};

}  // namespace

ImageFormat FormatForPath(std::string_view path) {
  std::string ext = PathExtension(path);
  // tolower is undefined for negative values, which a plain char above 127 can have, hence the
  // cast.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const auto& [extension, format] : kExtensions) {
    if (ext == extension) return format;
  }
  return ImageFormat::kNone;
}

std::vector<std::string_view> PictureExtensions() {
  std::vector<std::string_view> extensions;
  for (const ExtensionFormat& entry : kExtensions) extensions.push_back(entry.extension);
  return extensions;
}

std::vector<std::string_view> StampExtensions() {
  return {kStampExtensions.begin(), kStampExtensions.end()};
}

}  // namespace zorel
