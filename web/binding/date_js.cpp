/*
 * Checks a JavaScript date in stages: an array, its length, whole numbers, then ranges. The first
 * failure fills the error and returns before the output is written, so a refused date leaves it as
 * it was. DateError runs the same check and keeps only the message, so both give the same words.
 */
#include "web/binding/date_js.h"

#include <array>
#include <cstddef>

namespace zorel::web {

using emscripten::val;

namespace {

constexpr std::array<const char*, 6> kDateParts = {"year", "month",  "day",
                                                   "hour", "minute", "second"};

// The month must be 1 to 12, since it indexes the table. February has 29 days in 2000, which 400
// divides, but 28 in 1900.
int DaysOf(int year, int month) {
  static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  return kDays[static_cast<std::size_t>(month - 1)] + (month == 2 && leap ? 1 : 0);
}

}  // namespace

bool DateOf(const val& date, TgaDate& out, std::string& error) {
  if (date.isNull() || date.isUndefined()) {
    out = TgaDate::Today();
    return true;
  }
  const std::string form = "date must be [year, month, day, hour, minute, second] of whole numbers";
  if (!val::global("Array").call<bool>("isArray", date)) {
    error = form;
    return false;
  }
  const int given = date["length"].as<int>();
  if (given != static_cast<int>(kDateParts.size())) {
    error = form + ": " + std::to_string(given) + " given";
    return false;
  }
  // Held as doubles until the ranges are checked, because a whole number such as 1e20 does not fit
  // an int.
  std::array<double, 6> parts{};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const val part = date[i];
    if (!part.isNumber() || !val::global("Number").call<bool>("isInteger", part)) {
      error = form + ": the " + kDateParts[i] + " is not a whole number";
      return false;
    }
    parts[i] = part.as<double>();
  }
  // The day's 31 gives way to the month's length in the loop: 29 February 2023 is refused as not 1
  // to 28.
  std::array<std::array<int, 2>, 6> ranges = {
      {{1, 9999}, {1, 12}, {1, 31}, {0, 23}, {0, 59}, {0, 59}}};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // The year and the month are in range by the day's turn.
    if (i == 2) ranges[i][1] = DaysOf(static_cast<int>(parts[0]), static_cast<int>(parts[1]));
    if (parts[i] < ranges[i][0] || parts[i] > ranges[i][1]) {
      // JavaScript's String writes 13 as "13", where std::to_string of the double would give
      // "13.000000".
      error = form + ": the " + kDateParts[i] + " " +
              val::global("String")(date[i]).as<std::string>() + " is not " +
              std::to_string(ranges[i][0]) + " to " + std::to_string(ranges[i][1]);
      return false;
    }
  }
  out = TgaDate{static_cast<int>(parts[0]), static_cast<int>(parts[1]), static_cast<int>(parts[2]),
                static_cast<int>(parts[3]), static_cast<int>(parts[4]), static_cast<int>(parts[5])};
  return true;
}

std::string DateError(const val& date) {
  TgaDate unused;
  std::string error;
  return DateOf(date, unused, error) ? std::string() : error;
}

}  // namespace zorel::web
