// Whole-day date serials of the town lexicon: days since 30 December 1899,
// so 1 is 31 December 1899 and 38061 is 15 March 2004.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lexikon {

// The serial of a calendar date; 0 when the date is not valid or lies before
// 31 December 1899 or after 31 December 9999.
std::uint32_t SerialFromDate(int year, int month, int day);

// The calendar date of a serial (1 .. 2958465); false outside that range.
bool DateFromSerial(std::uint32_t serial, int& year, int& month, int& day);

// Today by the local clock.
std::uint32_t TodaySerial();

// Reads "YYYY-MM-DD"; false when the text is not such a date.
bool ParseIsoDate(std::string_view text, std::uint32_t& serial);

// "D.M.YYYY", as the program writes dates.
std::string FormatSerial(std::uint32_t serial);

// The last serial the lexicon accepts (31 December 9999).
constexpr std::uint32_t kLastSerial = 2958465;

}  // namespace lexikon
