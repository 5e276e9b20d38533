/*
 * Converts between calendar dates and day serials by counting days in 400-year Gregorian cycles of
 * 146097 days, with years that start in March. SerialFromDate does the range checks that parsing
 * relies on, and 0 stands for no date throughout.
 */
#include "platform/lexicon/LexikonDate.h"

#include <ctime>

namespace lexikon {
namespace {

// Days from 1 January 1970 of a proleptic Gregorian date.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  // January and February belong to the year before, which puts the leap day at the year's end.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // For 15 March 2004 doy is 14 and doe 1475, so the result is 5 * 146097 + 1475 - 719468 = 12492;
  // less kEpoch (-25569) that is serial 38061.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

const long long kEpoch = DaysFromCivil(1899, 12, 30);

}  // namespace

std::uint32_t SerialFromDate(int year, int month, int day) {
  // The month is checked before DaysInMonth uses it as an index. Of 1899 only 31 December passes
  // the later test for s < 1.
  if (year < 1899 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month))
    return 0;
  const long long s = DaysFromCivil(year, static_cast<unsigned>(month),
                                    static_cast<unsigned>(day)) - kEpoch;
  if (s < 1 || s > kLastSerial) return 0;
  return static_cast<std::uint32_t>(s);
}

// Undoes DaysFromCivil; the outputs stay untouched on false.
bool DateFromSerial(std::uint32_t serial, int& year, int& month, int& day) {
  if (serial < 1 || serial > kLastSerial) return false;
  long long z = static_cast<long long>(serial) + kEpoch + 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days before dividing by 365: 1475 gives 1474 / 365 = 4.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long y = static_cast<long long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  year = static_cast<int>(y + (m <= 2));
  month = static_cast<int>(m);
  day = static_cast<int>(d);
  return true;
}

std::uint32_t TodaySerial() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // Without a local time the answer is still a valid serial.
  if (!localtime_r(&now, &local)) return SerialFromDate(2000, 1, 1);
  return SerialFromDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

bool ParseIsoDate(std::string_view text, std::uint32_t& serial) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  int parts[3] = {0, 0, 0};
  const size_t starts[3] = {0, 5, 8};
  const size_t lengths[3] = {4, 2, 2};
  for (int i = 0; i < 3; ++i) {
    for (size_t k = 0; k < lengths[i]; ++k) {
      const char c = text[starts[i] + k];
      if (c < '0' || c > '9') return false;
      parts[i] = parts[i] * 10 + (c - '0');
    }
  }
  // An impossible date such as 2003-02-29 sets serial to 0, while malformed text leaves it
  // unchanged.
  serial = SerialFromDate(parts[0], parts[1], parts[2]);
  return serial != 0;
}

// Gives an empty string for 0 or a serial past kLastSerial.
std::string FormatSerial(std::uint32_t serial) {
  int y = 0, m = 0, d = 0;
  if (!DateFromSerial(serial, y, m, d)) return std::string();
  return std::to_string(d) + "." + std::to_string(m) + "." + std::to_string(y);
}

}  // namespace lexikon
