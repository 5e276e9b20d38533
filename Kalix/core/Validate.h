// Checks of values typed into edits, in the form the controls' validate
// events use: the value and a message text; true means valid, false means
// invalid and the Czech message has been written into the message text
// (replacing it, putting it in front or appending lines, as each function
// says).
//
// These are the program's one set of input checks: the frames call them as
// KaValidate::..., and shell/Validators.h brings the forms' checks into the
// global namespace for the shell's code. Numbers are whole signed 32-bit
// numbers; dates are read in the system's short date format, d.M.yyyy
// (KaStrToDate below), whatever the locale says.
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

// A date in the system's short date format (d.M.yyyy, see KaStrToDate); an
// empty text passes ("Chybně zadané datum.").
bool ValidateDate(const char* text, TKaString& message);
// The whole text is one e-mail address (or several joined by ";" and one
// more character); an empty text passes.
bool ValidateEmail(const char* text, TKaString& message);
// A list of addresses separated by ";", as the forms check it: every part is
// checked (blanks and control characters around it ignored, an empty part
// passes) and each bad part adds the line
// "<n>. emailová adresa je v nesprávném tvaru." CR LF to the emptied message.
bool ValidateEmails(const char* text, TKaString& message);
// Greater than 0.
bool ValidateNonZeroInt(int value, TKaString& message);
// 0.0 or more; a negative value and the no-value sentinel (NaN) fail.
bool ValidatePositiveDouble(double value, TKaString& message);
// An empty text or a positive whole number.
bool ValidateNonZeroString(const char* text, TKaString& message);

// The library's own checks, which no form of the program uses.

// The list check that stops at the first bad address: the message becomes
// only that part's line ("2. emailová adresa je v nesprávném tvaru.\r\n");
// the parts after it are not looked at.
bool ValidateEmailsUpToFirstBad(const char* text, TKaString& message);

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
