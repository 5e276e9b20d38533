// The input checks that the program's frames share, in the form of the
// controls' validate events: each takes the entered value and the control's
// message text, answers whether the value is acceptable and, when it is not,
// writes its Czech message into the message text (replacing it, putting it
// in front or appending lines, as each function says). A frame's handler
// only forwards its arguments.
//
// Numbers are whole signed 32-bit numbers; dates are read as d.M.yyyy
// whatever the system's locale says.
#pragma once

#include "Kalix/core/Kastring.h"
#include "platform/vcl/System.h"

class TKaRichTextStorage;

// Whole numbers from 1 to 9, 999, 9 999, 99 999 and 999 999; an empty text
// passes. PNUM1 and PNUM3 replace the message; PNUM4, 5 and 6 put their
// message directly in front of what the message text holds.
bool ValidateStringPNUM1(const char* text, TKaString& message);
bool ValidateStringPNUM3(const char* text, TKaString& message);
bool ValidateStringPNUM4(const char* text, TKaString& message);
bool ValidateStringPNUM5(const char* text, TKaString& message);
bool ValidateStringPNUM6(const char* text, TKaString& message);

// A date written d.M.yyyy; an empty text passes ("Chybně zadané datum.").
bool ValidateDate(const char* text, TKaString& message);
// The whole text is one e-mail address (or several joined by ";" and one
// more character); an empty text passes.
bool ValidateEmail(const char* text, TKaString& message);
// A list of addresses separated by ";": every part is checked (blanks around
// it ignored, an empty part passes) and each bad part adds the line
// "<n>. emailová adresa je v nesprávném tvaru." CR LF to the emptied message.
bool ValidateEmails(const char* text, TKaString& message);
// Greater than 0.
bool ValidateNonZeroInt(int value, TKaString& message);
// 0.0 or more; a negative value and the no-value sentinel fail.
bool ValidatePositiveDouble(double value, TKaString& message);
// An empty text or a positive whole number.
bool ValidateNonZeroString(const char* text, TKaString& message);

// The plain text of a stored rich text (paragraphs joined by CR LF); empty
// for none.
AnsiString RtfStorageToText(const TKaRichTextStorage* storage);
