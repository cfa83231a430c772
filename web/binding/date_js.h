#pragma once

// The date a product is written with, as JavaScript gives it.
#include <emscripten/val.h>

#include <string>

#include "engine/formats/tga_writer.h"

namespace zorel::web {

// `date` as [year, month, day, hour, minute, second] of whole numbers and a
// day that exists, or today when null; else false and why, in the words
// zorel.convert gives with its TypeError.
bool DateOf(const emscripten::val& date, TgaDate& out, std::string& error);

// Why `date` cannot be written, or "" when it can: zorel.convert's check.
std::string DateError(const emscripten::val& date);

}  // namespace zorel::web
