#include "engine/formats/image_format.h"

#include <array>
#include <cctype>
#include <utility>

namespace zorel {

std::string PathExtension(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot == std::string_view::npos) return {};
  return std::string(name.substr(dot + 1));
}

ImageFormat FormatForPath(std::string_view path) {
  std::string ext = PathExtension(path);
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  static constexpr std::array<std::pair<std::string_view, ImageFormat>, 14> kTable{{
      {"JPG", ImageFormat::kJpeg},
      {"JPEG", ImageFormat::kJpeg},
      {"JPE", ImageFormat::kJpeg},
      {"JIF", ImageFormat::kJpeg},
      {"BMP", ImageFormat::kBmp},
      {"DIB", ImageFormat::kBmp},
      {"RLE", ImageFormat::kBmp},
      {"PNG", ImageFormat::kPng},
      {"TGA", ImageFormat::kTga},
      {"TARGA", ImageFormat::kTga},
      {"VDA", ImageFormat::kTga},
      {"ICB", ImageFormat::kTga},
      {"VST", ImageFormat::kTga},
      {"PIX", ImageFormat::kTga},
  }};
  for (const auto& [name, format] : kTable) {
    if (ext == name) return format;
  }
  return ImageFormat::kNone;
}

}  // namespace zorel
