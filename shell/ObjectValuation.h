// Valuing the object shown in an object window: the check of its current
// method's variant, the variant's calculation into a fresh result record and
// the variant's own report template run through the main window's report
// engine. The value-object command of the main window ("&Ocenit objekt", F9)
// and the object window's side bar reach these through ObjectValuation(),
// which InstallObjectWindow fills.
#pragma once

class TFMainWindow;
class TKaConsistList;
class TKaForm;
class TKaMethod;

// The object window's current method (none for any other window or an
// object without methods).
TKaMethod* ObjectWindowMethod(TKaForm* window);

// The check of the method's variant into the list.
void CheckObjectWindowMethod(TKaForm* window, TKaConsistList& list);

// Calculates the window's method (the status bar's summary record filled and
// shown) and runs its variant's template with the "Print" options, the
// object and method record, the object's record, the method's input and the
// result on the engine's stack; the report is loaded into the main window's
// KaRichText1 as the template made it (no page set-up of the review
// reports). False when there is no method, no template or the engine gave
// nothing; the rich text is then untouched.
bool BuildObjectWindowReport(TFMainWindow* main, TKaForm* window);

// Values a method of a page of the review window ("Ocenit objekt" of the
// market comparison page): its variant's check (an error is shown with
// "Nelze zobrazit výpočet objektu. " and stops), the calculation into a
// fresh result record, the variant's template run as for the object window
// and the report, laid out on the options' page as the review's report,
// opened as a new text document. False when nothing was opened.
bool ValueMethodIntoDocument(TFMainWindow* main, TKaMethod* method);

// Fills ObjectValuation() and the object window's side bar hook.
void InstallObjectValuation();
