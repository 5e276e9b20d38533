// The output view of a bank estimate: before a report, the XML export, the
// e-filing or a protocol output, the estimate is completed in one pass. The
// view (DC_QZ_ODHAD_V) receives ready texts and flags that the report
// templates read instead of codes; the estimate's own data (DC_QZ_ODHAD)
// receives its derived texts, totals, unit prices and the person, title-deed,
// parcel, building, unit and attachment lists in the shape of the bank's XML
// schema.
//
// Every derived item is rebuilt from scratch on each run, so running the view
// twice over an unchanged estimate gives the same data, and a run never marks
// the review as changed: what it writes is rebuilt from the estimate's own
// items on every output.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kastring.h"

class TKaReview;

// Fills the view for the review. When *view is none a new DC_QZ_ODHAD_V
// object is made and stored there (the caller owns it); an object given is
// filled as it is. Always answers 0. A review that is not a bank estimate
// gets the empty view and is left alone.
double BuildQZOutputView(TKaReview* review, TKaDataObject** view);

// The slot the bank review type calls (reports, "Výstup do XML"): builds a
// fresh view and keeps it until the next call for the same review, so the
// callers, which do not free what the review type hands back, leak nothing.
// An object given in *view is filled and stays the caller's.
double QZOutputViewSlot(TKaReview* review, TKaDataObject** view);

// The program's version as the estimate records it ("Vestora version" and
// the "Version" record of the XML header). The application sets the running
// version at start-up; the default is this build's.
struct QZProgramVersion {
    std::uint32_t Major = 1;
    std::uint32_t Minor = 5;
    std::uint32_t Revision = 76;
    std::uint32_t Build = 0;
    // "Major.Minor.Revision.Build".
    TKaString Text() const;
};
QZProgramVersion& QZProgramVersionSettings();

// The street and town lines of the bank and of the building society printed
// for an internal estimate (the bank's technician instead of a valuer). Empty
// until the application sets them: a report prints what is entered, never a
// made-up address.
struct QZInternalContact {
    TKaString BankStreet;
    TKaString BankTown;
    TKaString SocietyStreet;
    TKaString SocietyTown;
};
QZInternalContact& QZInternalContactSettings();

// The number of attachment pages that are not photo pages, set by the last
// run of the view (the page count of report headers and footers adds it).
int QZAttachmentPageCount();

// A rich text of one plain paragraph (paragraphs at CR LF or LF), font size 9,
// left aligned.
TKaRichTextStorage QZPlainRichText(const TKaString& text);

// The pieces of an e-mail text: cut at every "," and ";", each piece trimmed,
// empty pieces dropped, in text order.
std::vector<TKaString> SplitEmailAddresses(const TKaString& text);

// ---------------------------------------------------------------------------
// Pieces of the view the pages and the tests use on their own

// The printed lines of an address: line 1, line 2 (written only when a
// salutation is given), the company line, the street (written only when
// there is a street) and the town line.
struct QZPersonLines {
    TKaString Line1, Line2, Company, Street, Town;
    bool HasLine2 = false, HasStreet = false;
};
// `client` falls back to the company for an empty name.
QZPersonLines FormatQZPersonLines(TKaDataObject* address, bool client);

// The completion of a flat of a family house in one of the flat layouts
// 0 "1+0" ... 15 "jiný"; empty for other codes.
TKaString QZFlatLayoutName(std::uint32_t code);
