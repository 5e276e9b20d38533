// Building a review's report: the review type's template is filled by the
// main window's report engine and the result is loaded into the main
// window's hidden rich text, laid out as an A4 page with the margins,
// headers and footers of the options group "Page".
#pragma once

#include "Kalix/core/Kaconsistlist.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kastring.h"

class TFMainWindow;
class TKaReporter;
class TKaObject;
class TKaReview;
class TKaRichText;
class TReviewView;

// "Posudek" (Pointer, not streamed): the review whose report is built.
extern TKaDataClass DC_POSUDEK;
// Flags the valuation templates share ("idx", "index1", "FIRST_NUM",
// "TISK_POPIS", "IS_VYPOCET_K4", "IS_NOT_VYNOS338"); found by name.
extern TKaDataClass DC_TEMPORARY;
void DC_TEMPORARY_Defaults(TKaDataClassObject* object);

// Centimetres of the page options in whole twips (566.929 a centimetre,
// rounded to the nearest).
int CentimetresToTwips(double cm);

// A4 and the margins of the options group "Page".
void ApplyReportPageSize(TKaRichText* text);
// The headers and footers of the options group "Page": "HeaderFirst" heads
// the first page, "HeaderAll" the odd and even pages (the first included
// when there is no first-page header); the same for footers.
void ApplyReportHeadersFooters(TKaRichText* text);

// The report engine made ready for a run: the profile of the "Print" option
// "Profil" and the number symbols of the print options. Every report of
// the main window goes through it, whichever command asks, so that a PDF
// made before any preview prints money as the preview does.
void PrepareReporter(TKaReporter* reporter);

// The report of the viewed review in the main window's rich text
// KaRichText1, or none when the engine produced nothing (the rich text is
// then untouched). The report is built on the view: what its calculations
// leave stays there. The template is the one the review's window chose.
TKaRichText* BuildReportText(TFMainWindow* main, TReviewView& view);
// The same on a view made for this report alone.
TKaRichText* BuildReportText(TFMainWindow* main, TReviewView&& view);
// The same for the program's main window.
TKaRichText* BuildReportText(TReviewView& view);

// The check of a review as the boxes before its report and its print show
// it: each object's findings under the object's name ("Objekt „Dům“:"), as
// "Konec" names the windows, so that two objects' equal findings are told
// apart. `list` receives every finding of the check. A review type with a
// check of its own (the bank's estimate) is shown as that check says.
TKaString ReviewFindingsText(TKaReview& review, TKaConsistList& list);
