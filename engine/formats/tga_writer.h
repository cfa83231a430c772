#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/formats/byte_sink.h"
#include "engine/pixels/color.h"

namespace zorel {

struct TgaDate {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  // Today's local date at 00:00:00.
  static TgaDate Today();
};

// The writer's parameter set; a fresh one holds the defaults.
struct TgaParams {
  int xPos = 0;
  int yPos = 0;
  bool compressed = true;  // cleared by the writer when an alpha plane is written
  std::string descriptor;  // image ID, 8-bit text
  std::string author;      // 8-bit (Windows-1252) text, cut to 40 bytes
  TgaDate date = TgaDate::Today();
  std::string imageName;  // 8-bit (Windows-1252) text, cut to 40 bytes
  Color background = 0;
  double aspectRatio = 1.0;
  double gamma = 2.2;
};

// Fills one row of the product as W pixels of blue, green, red, alpha.
using TgaRowSource = std::function<void(int y, std::uint8_t* bgra)>;

// Writes a 32-bit uncompressed TGA with extension area and footer, rows from
// the top; rows are asked for one at a time, top row first, and each goes to
// the sink before the next is asked for. Sets params.compressed to false.
// Width and height must be 1 to 65535 (std::invalid_argument otherwise, and
// std::length_error when the file would outgrow the footer's 32-bit offset);
// errors of the sink pass through.
void WriteTga32(ByteSink& sink, int width, int height, const TgaRowSource& rows, TgaParams& params);

// UTF-8 to Windows-1252; each character it lacks, and each byte that is not
// UTF-8, becomes "?".
std::string ToWindows1252(const std::string& utf8);

}  // namespace zorel
