// The texts of the header and footer fields of reports and text documents:
// the copy number ("VYHOTOVENI"), the review number ("POSUDEK"), today's
// date ("DATUM") and the page counts in Czech ("NP", "NPM2"). The rich-text
// layer asks PageFieldGetText whenever it lays out, prints or writes a page;
// start-up installs it in place of the layer's field hook, which keeps
// answering every other field (page number, page count, unknown names).
#pragma once

#include <string>

#include "platform/richedit/RichObject.h"

// The text of "VYHOTOVENI": the print command sets "1", "2" ... per copy,
// preview and edit "1", the file outputs empty.
extern std::string CopyNumberText;
// The text of "POSUDEK": the review number ("Číslo odhadu") of the report
// built last; empty at first.
extern std::string ReviewNumberText;
// Pages of attachments added to "NPM2" (the bank's output view sets it).
extern int AttachmentPageCount;
// Raised while a report is written as RTF for another program.
extern bool FieldRenderFlag;

// "1 stranu", "3 strany", "5 stran" (0, negative numbers and 5 and above
// take "stran").
std::string CzechPagesText(long long n);

// The field-text hook (names compared exactly, upper case).
std::string PageFieldGetText(const std::string& name, const richedit::TFieldContext& ctx);

// Installs PageFieldGetText, keeping the hook it replaces for the fields it
// passes on. Installing twice keeps the first saved hook.
void InstallPageFieldHook();
// Puts the saved hook back (tests, the program's end).
void UninstallPageFieldHook();
