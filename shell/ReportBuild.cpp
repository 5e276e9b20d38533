/*
 * Fills a review's template through the report engine and lays the result out by the page options;
 * it also gathers the findings of a review's consistency check. In a build the number symbols and
 * profile are set first, then the review's objects are pushed on the engine's data stack, the
 * template runs into an RTF stream, and the stream is loaded into the rich text. Margins, headers
 * and footers follow the load, and the reformatting comes last. AttachmentPageCount and
 * ReviewNumberText are shared globals, set anew before the template runs.
 */
#include "shell/ReportBuild.h"

#include "shell/FPosudek.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "Kalix/core/Kalist.h"
#include "Kalix/richtext/KaReporter.h"
#include "Kalix/richtext/KaRichText.h"
#include "bank/model/QZOutputView.h"
#include "platform/richedit/RtfReader.h"
#include "model/Posudek.h"
#include "model/ReviewView.h"
#include "reports/ReportContext.h"
#include "shell/FMainWindow.h"
#include "shell/ObjectValuation.h"
#include "shell/Options.h"
#include "shell/PageFields.h"
#include "shell/StartupMainWindow.h"

namespace {

DataItem DC_POSUDEK_items[] = {
    {"Posudek", DT_POINTER, 0, 0, 0, 0, "Posudek"},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};

DataItem DC_TEMPORARY_items[] = {
    {"idx", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"index1", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"FIRST_NUM", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"TISK_POPIS", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"IS_VYPOCET_K4", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"IS_NOT_VYNOS338", DT_BOOL, 0, 0, 0, 1, nullptr},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};

// The symbol tables of the "Print" options (code page 1250).
const char kMultiply[] = {'*', '\x95', '\xD7', '\xB7'};
// The print options store a position in these tables, not the character, so reordering or
// inserting entries changes what saved options mean; new symbols belong at the end.
const char kDivide[] = {'/', ':', '\xF7'};
const char kDecimal[] = {',', '.'};
const char kThousands[] = {' ', '\0', '.', ','};
// Each text follows the decimal sign in the money suffix: with ',' chosen, position 0 gives ",-"
// and position 4 gives ",00".
const char* const kCurrency[] = {"-", "\x96", "\x96\x96", "\x96  ", "00"};

// An index of N or more returns false and leaves `out` as it was. N comes from the array's type,
// so kDecimal, with 2 entries, accepts 0 and 1 and refuses 2.
template <class T, size_t N>
bool Pick(const T (&table)[N], unsigned index, T& out)
{
    if (index >= N)
        return false;
    out = table[index];
    return true;
}

richedit::TTextHeader& ReportEditorHeader(TKaRichText* text) { return text->Editor()->Header(); }

void ReportEditorSetHeaderFooter(TKaRichText* text, bool header, richedit::THeaderFooterKind kind,
                                 const richedit::TRichDocument* doc)
{
    if (header)
        text->Editor()->AssignToHeader(doc, kind);
    else
        text->Editor()->AssignToFooter(doc, kind);
}

richedit::TRichDocument ReportStoredToDocument(const std::string& stored)
{
    richedit::TRichDocument doc;
    richedit::TRtfReader::ReadStored(stored, doc);
    return doc;
}

void ReportEditorClear(TKaRichText* text)
{
    text->Editor()->Clear();
    text->Editor()->Header().decimalTabChar = ',';
}

void ReportEditorLoad(TKaRichText* text, TStream* rtf) { text->Editor()->BaseLoadFromStream(rtf); }

void ReportEditorRefresh(TKaRichText* text) { text->Editor()->ReformatAll(); }

}  // namespace

void DC_TEMPORARY_Defaults(TKaDataClassObject* object)
{
    if (!object)
        return;
    object->SetByte("idx", 1);
    object->SetByte("index1", 1);
    object->SetBool("FIRST_NUM", false);
    object->SetBool("TISK_POPIS", true);
    object->SetBool("IS_VYPOCET_K4", true);
    object->SetBool("IS_NOT_VYNOS338", true);
}

TKaDataClass DC_POSUDEK("DC_POSUDEK", 0, DC_POSUDEK_items);
TKaDataClass DC_TEMPORARY("DC_TEMPORARY", 0, DC_TEMPORARY_items, 0, &DC_TEMPORARY_Defaults);

void TFMainWindow::SetReporterSymbols(TKaReporter* reporter)
{
    if (!reporter)
        return;
    TKaDataObject* print = GetOptionGroup(OG_PRINT);
    if (!print)
        return;
    TKaRepNumberChars& chars = reporter->NumberChars;
    // An index outside its table (a damaged store) keeps the symbol as it was.
    Pick(kMultiply, print->GetByte("Symbol mul"), chars.Multiply);
    Pick(kDivide, print->GetByte("Symbol div"), chars.Divide);
    Pick(kDecimal, print->GetByte("Symbol dec"), chars.Decimal);
    Pick(kThousands, print->GetByte("Symbol tis"), chars.Thousands);
    const char* currency = nullptr;
    // Comes after the decimal sign is picked, because the suffix starts with it.
    if (Pick(kCurrency, print->GetByte("Symbol cur"), currency)) {
        TKaString suffix;
        suffix += chars.Decimal;
        suffix += currency;
        chars.MoneySuffix = suffix;
    }
}

void PrepareReporter(TKaReporter* reporter)
{
    if (!reporter)
        return;
    TKaDataObject* print = GetOptionGroup(OG_PRINT);
    reporter->SetIdProfilu(print ? print->GetInt32("Profil") : 0);
    TFMainWindow::SetReporterSymbols(reporter);
}

int CentimetresToTwips(double cm)
{
    // NaN needs the isfinite test: it would pass the comparison with 0 and has no defined
    // conversion to int.
    if (!std::isfinite(cm) || cm < 0)
        return 0;
    // 2.5 cm gives 1417.32, rounded to 1417. The cap is tested on the double before the cast, so a
    // huge value cannot overflow int.
    const double tw = std::round(cm * 566.929);
    return tw > 1e6 ? 1000000 : static_cast<int>(tw);
}

void ApplyReportPageSize(TKaRichText* text)
{
    if (!text)
        return;
    TKaDataObject* page = GetOptionGroup(OG_PAGE);
    richedit::TTextHeader& h = ReportEditorHeader(text);
    h.pageSize = richedit::wp_DinA4;
    h.defaultPageSize = richedit::wp_DinA4;
    // A4 in twips: 21.0 cm gives 11905.5 and 29.7 cm gives 16837.8, rounded to whole twips.
    h.pageWidth = 11906;
    h.pageHeight = 16838;
    h.landscape = false;
    if (page) {
        h.marginLeft = CentimetresToTwips(page->GetDouble("Stranka LO"));
        h.marginRight = CentimetresToTwips(page->GetDouble("Stranka PO"));
        h.marginTop = CentimetresToTwips(page->GetDouble("Stranka HO"));
        h.marginBottom = CentimetresToTwips(page->GetDouble("Stranka DO"));
    }
}

void ApplyReportHeadersFooters(TKaRichText* text)
{
    if (!text)
        return;
    TKaDataObject* page = GetOptionGroup(OG_PAGE);
    ReportEditorSetHeaderFooter(text, true, richedit::hfAllPages, nullptr);
    ReportEditorSetHeaderFooter(text, false, richedit::hfAllPages, nullptr);
    if (!page)
        return;
    struct Slot {
        const char* item;
        bool header;
        bool first;
    };
    const Slot slots[] = {{"HeaderFirst", true, true},
                          {"HeaderAll", true, false},
                          {"FooterFirst", false, true},
                          {"FooterAll", false, false}};
    for (const Slot& s : slots) {
        // The type is tested first, so an item that is absent or of another type counts as an
        // empty slot.
        TKaRichTextStorage* stored = page->TestData(s.item) == DT_RICH_TEXT ? page->GetRichText(s.item) : nullptr;
        if (!stored || stored->IsEmpty())
            continue;
        const richedit::TRichDocument doc = ReportStoredToDocument(stored->GetStoredForm());
        if (doc.IsEmpty())
            continue;
        if (s.first) {
            ReportEditorSetHeaderFooter(text, s.header, richedit::hfFirstPage, &doc);
        } else {
            // An "All" slot fills two kinds, odd and even. With "HeaderAll" alone filled, nothing
            // is assigned as a first-page header.
            ReportEditorSetHeaderFooter(text, s.header, richedit::hfOddPages, &doc);
            ReportEditorSetHeaderFooter(text, s.header, richedit::hfEvenPages, &doc);
        }
    }
}

// Returns the main window's own rich text, not a new one, so the caller must not delete it and the
// next build overwrites it. The review's type is among the things tested first because its name is
// read further down.
TKaRichText* BuildReportText(TFMainWindow* main, TReviewView& view)
{
    TKaReview* review = &view.Review();
    if (!main || !main->KaReporter1 || !main->KaRichText1 || !review->GetReviewType())
        return nullptr;
    TKaReporter* reporter = main->KaReporter1;
    TKaDataObject* result = review->GetResultData();
    // The bank's title page counts the attachment pages that are no photo
    // sheets with the report's own ("NPM2"); the view just built set them.
    AttachmentPageCount = std::strcmp(review->GetReviewType()->Name, "REV_QUORVIA") == 0 ? QZAttachmentPageCount() : 0;
    TKaDataObject* print = GetOptionGroup(OG_PRINT);
    PrepareReporter(reporter);

    // "POSUDEK" in headers and footers is the number of this review.
    TKaDataObject* data = review->GetReviewData();
    // Cleared first, so a review without a text number does not show the number of the report
    // built before.
    ReviewNumberText.clear();
    if (data->TestData("Číslo odhadu") == DT_STRING) {
        const TKaString& number = data->GetString("Číslo odhadu");
        ReviewNumberText.assign(number.c_str(), number.Length());
    }

    // A local object: it must be off the engine's stack before this function returns, which the
    // unwinding below sees to on both ways out.
    TKaDataClassObject posudek(&DC_POSUDEK);
    posudek.SetPointer("Posudek", review);
    // What is pushed for this report leaves the stack with it: the next run
    // never finds this review's objects.
    TDataStack& stack = reporter->DataStack();
    const size_t depth = stack.Depth();
    reporter->InsertDataObj(&posudek);
    reporter->InsertDataObj(data);
    reporter->InsertDataObj(review->GetStaticData());
    if (print)
        reporter->InsertDataObj(print);
    if (result)
        reporter->InsertDataObj(result);
    std::unique_ptr<TMemoryStream> rtf;
    try {
        // The template is looked up for the view's source, while the data pushed above comes from
        // the view's own review. The unique_ptr owns the returned stream.
        rtf.reset(RunReport(*reporter, ReviewReportTemplate(const_cast<TKaReview*>(&view.Source()))));
    } catch (...) {
        // UnwindTo is never asked for more than the present depth. With 2 objects before and 5
        // pushed, 7 goes back to 2; if the run itself left just 1, it stays at 1.
        stack.UnwindTo(std::min(depth, stack.Depth()));
        throw;
    }
    stack.UnwindTo(std::min(depth, stack.Depth()));
    if (!rtf)
        return nullptr;

    TKaRichText* text = main->KaRichText1;
    rtf->SetPosition(0);
    ReportEditorClear(text);
    ApplyReportPageSize(text);
    ReportEditorLoad(text, rtf.get());
    rtf.reset();
    // The template's own page settings give way to the options.
    ApplyReportPageSize(text);
    ApplyReportHeadersFooters(text);
    // Last, so that the reformatting takes in the final margins, headers and footers.
    ReportEditorRefresh(text);
    return text;
}

// A named rvalue reference is an lvalue, so this calls the overload above and not itself.
TKaRichText* BuildReportText(TFMainWindow* main, TReviewView&& view) { return BuildReportText(main, view); }

TKaRichText* BuildReportText(TReviewView& view) { return BuildReportText(StartupMainWindow(), view); }

namespace {

// An object as the check's box names it: by its name; an object not named
// yet by what its method values.
TKaString objectNameInFindings(TKaObject* object)
{
    const TKaString name = object->GetData()->GetString("Name");
    if (!name.IsEmpty())
        return TKaString("Objekt „") + name + "“";
    return UnnamedObjectText("Objekt", object->GetMethod(0));
}

}  // namespace

// Works in one of two ways. For a type with CheckCallback the review fills `list`, and the text is
// made from that whole list. Otherwise each object is checked into a list of its own, which allows
// a heading per object; the returned text then holds the objects' findings, while the parts add
// theirs to `list` alone.
TKaString ReviewFindingsText(TKaReview& review, TKaConsistList& list)
{
    TKaMReview* type = review.GetReviewType();
    if (type && type->CheckCallback) {
        review.IsConsistent(list);
        return list.AsText();
    }
    // The review's own check, object by object.
    TKaString text;
    for (unsigned short a = 0; a < review.GetAlternativeCount(); ++a) {
        TKaAlternative* alternative = review.GetAlternative(a);
        for (unsigned short o = 0; alternative && o < alternative->GetObjectCount(); ++o) {
            TKaObject* object = alternative->GetObject(o);
            if (!object)
                continue;
            TKaConsistList own;
            object->CheckConsistency(own);
            if (own.IsEmpty())
                continue;
            // The empty line goes only before the second and later blocks; objects without
            // findings leave no gap.
            if (!text.IsEmpty())
                text += "\r\n\r\n";
            text += objectNameInFindings(object) + ":\r\n" + own.AsText();
            list.Items.insert(list.Items.end(), own.Items.begin(), own.Items.end());
        }
    }
    for (unsigned short i = 0; i < review.GetPartCount(); ++i)
        if (TKaPart* part = review.GetPart(i))
            part->IsConsistent(list);
    return text;
}
