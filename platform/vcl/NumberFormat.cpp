/*
 * Turns numbers into text with chosen rounding and separators. FormatNumber works on decimal
 * digits printed by snprintf rather than on the binary value, then groups and joins them with the
 * current settings. Those settings are one shared object, built from the Czech locale on first
 * use, replaced by SetNumberFormatSettings and rebuilt at the next use after a reset.
 */
#include "platform/vcl/NumberFormat.h"

#include <QLocale>
#include <QString>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool g_loaded = false;
TNumberFormatSettings g_settings;

// The evaluator skips these between digits.
bool SafeThousandSeparator(const AnsiString& s) {
  return s.IsEmpty() || s == " " || s == "\xA0";
}

TNumberFormatSettings MadeSafe(TNumberFormatSettings s) {
  if (s.DecimalSeparator != '.' && s.DecimalSeparator != ',') s.DecimalSeparator = ',';
  if (!SafeThousandSeparator(s.ThousandSeparator)) s.ThousandSeparator = AnsiString("\xA0");
  return s;
}

TNumberFormatSettings FromLocale() {
  TNumberFormatSettings s;
  // The program's language, not the desktop's: a valuer on an English
  // desktop still reads "2,80".
  const QLocale locale(QLocale::Czech, QLocale::CzechRepublic);
  QString point = locale.decimalPoint();
  s.DecimalSeparator = point == QStringLiteral(".") ? '.' : ',';
  QString group = locale.groupSeparator();
  if (group == QStringLiteral(" "))
    s.ThousandSeparator = AnsiString(" ");
  else
    // A no-break space, a narrow or thin space, or anything the evaluator
    // would misread.
    s.ThousandSeparator = AnsiString("\xA0");
  return MadeSafe(s);
}

// The first snprintf only measures. The buffer has one byte more than the text because the second
// call also writes a terminating zero, which the last resize drops.
std::string Printf(const char* format, int decimals, double value) {
  int n = std::snprintf(nullptr, 0, format, decimals, value);
  if (n <= 0) return std::string();
  std::string out(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(out.data(), out.size(), format, decimals, value);
  out.resize(static_cast<size_t>(n));
  return out;
}

// Puts the separator between groups of three digits of a digit string.
std::string Group(const std::string& digits, const std::string& sep) {
  if (sep.empty() || digits.size() <= 3) return digits;
  std::string out;
  // The first group takes what is left over: 7 digits split 1-3-3, while 6 give a remainder of 0
  // and so start with a full group of 3.
  size_t first = digits.size() % 3;
  if (first == 0) first = 3;
  out.append(digits, 0, first);
  for (size_t i = first; i < digits.size(); i += 3) {
    out += sep;
    out.append(digits, i, 3);
  }
  return out;
}

}  // namespace

const TNumberFormatSettings& NumberFormatSettings() {
  if (!g_loaded) {
    g_settings = FromLocale();
    g_loaded = true;
  }
  return g_settings;
}

TNumberFormatSettings SetNumberFormatSettings(const TNumberFormatSettings& Settings) {
  // Read through the getter so that the locale's settings are loaded before they are copied as the
  // previous ones.
  TNumberFormatSettings previous = NumberFormatSettings();
  g_settings = MadeSafe(Settings);
  g_loaded = true;
  return previous;
}

void ResetNumberFormatSettings() { g_loaded = false; }

AnsiString FormatNumber(double Value, int Decimals, int Precision, bool Thousands) {
  if (!std::isfinite(Value)) return AnsiString();
  if (Decimals < 0) Decimals = 0;
  if (Decimals > 20) Decimals = 20;
  if (Precision <= 0 || Precision > 17) Precision = 17;
  // The significant digits and the exponent: |Value| = d.ddd × 10^exp.
  std::string e = Printf("%.*e", Precision - 1, std::fabs(Value));
  size_t ePos = e.find('e');
  if (ePos == std::string::npos) return AnsiString();
  std::string digits;
  for (size_t i = 0; i < ePos; ++i)
    if (e[i] >= '0' && e[i] <= '9') digits += e[i];
  int intDigits = std::atoi(e.c_str() + ePos + 1) + 1;
  // Rounded half away from zero at the last decimal shown.
  int keep = intDigits + Decimals;
  // The first dropped digit lies beyond the leading one, so nothing can round up: 0.0004 with 2
  // decimals has intDigits -3 and keep -1, and the zeros that remain give 0,00.
  if (keep < 0) {
    digits.clear();
    intDigits = -Decimals;
  } else if (keep < static_cast<int>(digits.size())) {
    // 1.005 to 2 decimals keeps 3 digits and looks at the fourth: at Precision 15 it is 5, giving
    // 1,01; at 17 it is 4, giving 1,00.
    bool up = digits[static_cast<size_t>(keep)] >= '5';
    digits.resize(static_cast<size_t>(keep));
    if (up) {
      int i = static_cast<int>(digits.size()) - 1;
      while (i >= 0 && digits[static_cast<size_t>(i)] == '9') digits[static_cast<size_t>(i--)] = '0';
      if (i >= 0)
        ++digits[static_cast<size_t>(i)];
      else {
        // The carry ran through nines, or no digit was kept: 9.996 to 2 decimals becomes 1000 with
        // intDigits 2, shown as 10,00.
        digits.insert(0, 1, '1');
        ++intDigits;
      }
    }
  } else {
    digits.append(static_cast<size_t>(keep) - digits.size(), '0');
  }
  std::string intPart, fracPart;
  if (intDigits <= 0) {
    intPart = "0";
    fracPart = std::string(static_cast<size_t>(-intDigits), '0') + digits;
  } else {
    intPart = digits.substr(0, static_cast<size_t>(intDigits));
    fracPart = digits.substr(static_cast<size_t>(intDigits));
  }
  const TNumberFormatSettings& s = NumberFormatSettings();
  std::string out = Group(intPart, Thousands ? s.ThousandSeparator.str() : std::string());
  if (!fracPart.empty()) {
    out += s.DecimalSeparator;
    out += fracPart;
  }
  // A value that rounds to zero shows no sign.
  if (Value < 0 && digits.find_first_not_of('0') != std::string::npos) out.insert(0, 1, '-');
  return AnsiString(out);
}

AnsiString FormatInteger(long long Value, bool Thousands) {
  std::string digits = std::to_string(Value);
  bool negative = Value < 0;
  // Cutting the sign from the text avoids negating Value, which would overflow for the smallest
  // long long.
  if (negative) digits.erase(0, 1);
  std::string out = Group(digits, Thousands ? NumberFormatSettings().ThousandSeparator.str() : std::string());
  if (negative) out.insert(0, 1, '-');
  return AnsiString(out);
}
