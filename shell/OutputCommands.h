// The output commands of the main window: preview and edit of the report
// in a text document window, the report as an RTF file (and opened in the
// desktop's program for it), the report as a PDF file, and the valuation of
// the active object (F9). Handlers are members of TFMainWindow; the main
// window wires them with InstallOutputCommands.
#pragma once

#include <functional>

#include "Kalix/core/Kastring.h"

class TFMainWindow;
class TKaForm;
class TKaRichText;
class TKaConsistList;

// The report file beside a document: everything from the last "." of the
// file-name part replaced by the extension (".rtf", ".pdf"); appended when
// the file name has no dot. A dot in a folder name changes nothing.
TKaString ReportTargetName(const TKaString& fileName, const char* extension);

// Writes the text as RTF (line breaks as paragraph ends, the page count
// known to the fields) through a temporary file renamed into place; false
// when the file could not be written (nothing half-written is left), with
// the system's reason in `reason` when one is known (a full disk).
bool WriteReportRtf(TKaRichText* text, const TKaString& target, TKaString* reason = nullptr);
// The same as PDF with the document information of the program.
bool WriteReportPdf(TKaRichText* text, const TKaString& target, TKaString* reason = nullptr);
// The box of an output file that could not be written: the file, then the
// system's reason when one is known (a full disk), else what most often
// keeps a file from being written (another program holding it).
TKaString CannotWriteOutputText(const TKaString& target, const TKaString& reason);

// A new unnamed text document holding a copy of the text, opened in its
// window (read-only for a preview), registered and made active.
void OpenTextDocumentWindow(TKaRichText* text, bool preview);

// Wires "&Prohlédnout odhad", "&Upravit odhad", "Otevřít &externě",
// "Výstup do &RTF ...", "Výstup do P&DF ...", "&Ocenit objekt" and "&Tisk ...".
void InstallOutputCommands(TFMainWindow* main);
// Enables the output and print commands (menu items and tool buttons) by the
// active window and document: none of them without an active document.
// Called whenever the active window changes or a window closes.
void UpdateOutputCommands(TFMainWindow* main);

// The value-object command works on an object window; the object window's
// module installs how it is valued (method check, calculation and report
// run into the main window's report engine).
struct TObjectValuation {
    // True when the window is an object window this module can value.
    std::function<bool(TKaForm* window)> IsObjectWindow;
    // The check of the window's current method (its variant's check) into
    // the list and, when it finds no error, the method calculated and its
    // report built into the main window's KaRichText1 (cleared first); both
    // on a view of the review, gone when it returns. False: nothing to show.
    std::function<bool(TFMainWindow* main, TKaForm* window, TKaConsistList& list)> ValueObject;
};
TObjectValuation& ObjectValuation();

// The value-object command on the window ("&Ocenit objekt", F9, takes the
// active window; the object window's side bar item gives its own): the wait
// window, the pending edit committed, the check (an error stops with
// "Nelze zobrazit výpočet objektu. ", a warning is shown and the command
// goes on), the calculation and the method's report opened as a new text
// document. Anything but an object window: nothing happens.
void ValueObjectWindow(TFMainWindow* main, TKaForm* window);
