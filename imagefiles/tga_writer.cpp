/*
 * Builds a TgaDate from the local calendar day; the three write functions throw std::logic_error
 * before touching any argument.
 */
#include "imagefiles/tga_writer.h"

#include <ctime>
#include <stdexcept>

namespace zorel {

TgaDate TgaDate::Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
  return TgaDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, 0, 0, 0};
}

void WriteTga32(ByteSink&, int, int, const TgaRowSource&, TgaParams&) {
  throw std::logic_error("TGA writer not built yet");
}

void WriteTga(ByteSink&, const Raster&, const GrayRaster&, TgaParams&) {
  throw std::logic_error("TGA writer not built yet");
}

void WriteTga24(ByteSink&, const Raster&, TgaParams&) {
  throw std::logic_error("TGA writer not built yet");
}

std::string ToWindows1252(const std::string& utf8) {
  return utf8;
}

}  // namespace zorel
