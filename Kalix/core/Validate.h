// Checks of values typed into edits, in the form the controls' validate
// events use: the value and a message text; true means valid, false means
// invalid and the Czech message has been written into the message text.
//
// The functions live in the namespace KaValidate so that the application
// shell's own validators of the same names can sit beside them.
#pragma once

#include "Kalix/core/Kastring.h"
#include "platform/vcl/System.h"

namespace KaValidate {

// Whole numbers from 1 to 9, 999, 9 999, 99 999 and 999 999; an empty text
// passes. PNUM1 and PNUM3 replace the message; PNUM4, 5 and 6 put their
// message in front of what the message text holds.
bool ValidateStringPNUM1(const char* text, TKaString& message);
bool ValidateStringPNUM3(const char* text, TKaString& message);
bool ValidateStringPNUM4(const char* text, TKaString& message);
bool ValidateStringPNUM5(const char* text, TKaString& message);
bool ValidateStringPNUM6(const char* text, TKaString& message);

// A date in the system's short date format; an empty text passes.
bool ValidateDate(const char* text, TKaString& message);
// One e-mail address (or several joined by ";" and one more character); an
// empty text passes.
bool ValidateEmail(const char* text, TKaString& message);
// A list of addresses separated by ";": stops at the first bad one and
// reports only that one ("2. emailová adresa je v nesprávném tvaru.\r\n").
bool ValidateEmails(const char* text, TKaString& message);
// Greater than 0.
bool ValidateNonZeroInt(int value, TKaString& message);
// Greater than or equal to 0 (NaN fails).
bool ValidatePositiveDouble(double value, TKaString& message);
// An empty text or a positive whole number.
bool ValidateNonZeroString(const char* text, TKaString& message);

// Birth number or company identification number: digits and "/" only.
bool ValidateRCICO(const char* text, TKaString& message);
// Any value but 0.
bool ValidateNonZeroDword(unsigned value, TKaString& message);
// An order identifier: empty, or exactly 15 characters.
bool ValidateHashId(const char* text, TKaString& message);

// Converts a date text in the system's short date format. Returns "" for an
// empty text (out untouched), null for a valid date (out set to it) and
// "Chybně zadané datum!" otherwise (out set to today). out may be null.
const char* ValidateAndConvertStrToDate(TDateTime* out, const char* text);
const char* ValidateAndConvertStrToDate(TDateTime* out, const TKaString& text);
const char* ValidateAndConvertStrToDate(TDateTime* out, const AnsiString& text);

// The system's short date format ("d.M.yyyy"): day, month and optional year
// separated by "." (blanks allowed around the numbers); a year of one or two
// digits lies within 50 years of the current one; a missing year is the
// current one. True with the VCL date (days since 30 December 1899).
bool KaStrToDate(const char* text, TDateTime& date);
// Today on the VCL's calendar (whole days).
TDateTime KaToday();

}  // namespace KaValidate
