// The input checks that the program's frames share, in the form of the
// controls' validate events. They are the class library's one set
// (Kalix/core/Validate.h, where each says what it accepts and which message
// it writes); this header brings them into the global namespace for the
// shell's code, beside the shell's own rich-text helper.
#pragma once

#include "Kalix/core/Kastring.h"
#include "Kalix/core/Validate.h"
#include "platform/vcl/System.h"

class TKaRichTextStorage;

using KaValidate::ValidateDate;
using KaValidate::ValidateEmail;
using KaValidate::ValidateEmails;
using KaValidate::ValidateNonZeroInt;
using KaValidate::ValidateNonZeroString;
using KaValidate::ValidatePositiveDouble;
using KaValidate::ValidateStringPNUM1;
using KaValidate::ValidateStringPNUM3;
using KaValidate::ValidateStringPNUM4;
using KaValidate::ValidateStringPNUM5;
using KaValidate::ValidateStringPNUM6;

// The plain text of a stored rich text (paragraphs joined by CR LF); empty
// for none.
AnsiString RtfStorageToText(const TKaRichTextStorage* storage);
