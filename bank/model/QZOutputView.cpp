// The output view of a bank estimate: the frame of the run, the header, the
// parties, the values and the future state, the supervision, the risks, the
// routing and the attachments.
#include "bank/model/QZOutputView.h"

#include "bank/model/QZPodklady.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>

#include "Kalix/core/Kaexpression.h"
#include "bank/model/CodeBooks.h"
#include "bank/model/PriceIndicators.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/QZIdentificationCheck.h"
#include "bank/model/QZOdhad.h"
#include "bank/model/QZOutputViewSteps.h"
#include "bank/model/QZSupport.h"
#include "bank/model/QZTitleDeeds.h"
#include "Kalix/core/Kafile.h"
#include "bank/model/VecnaTHU.h"
#include "methods/Rounding.h"
#include "model/Posudek.h"
#include "platform/lexicon/Lexikon.h"

namespace qzview {

// Stands for "no value" in the double items. NaN compares unequal even to itself, so callers have
// to test for it with std::isnan; a comparison with == would miss it.
double NaN() { return std::numeric_limits<double>::quiet_NaN(); }

// Tests the kind of the item before fetching it, so a null owner, an absent path or an item of
// another kind gives null. A null result can be passed straight into another Sub, Str, Rows or
// FormatQZPersonLines call, which is why the steps below chain lookups without checks in between.
TKaDataObject* Sub(TKaDataObject* o, const char* path)
{
    return o && o->TestData(path) == DT_DATA_OBJECT ? o->GetDataObject(path) : nullptr;
}

// Same guard as Sub, for list items: null for a null owner or for an item that is not a list.
// Rows, Emptied and AppendNew accept that null.
TKaList* ListOf(TKaDataObject* o, const char* path)
{
    return o && o->TestData(path) == DT_LIST ? o->GetList(path) : nullptr;
}

// Takes a snapshot of the row pointers, skipping list items that are not data objects. The rows
// still belong to the list, so they must not be used after that list has been cleared. A null list
// gives an empty vector, and the loops over it simply do not run.
std::vector<TKaDataObject*> Rows(TKaList* list)
{
    std::vector<TKaDataObject*> rows;
    for (unsigned short i = 0; list && i < list->GetSize(); ++i)
        if (auto* row = dynamic_cast<TKaDataObject*>(list->GetItem(i)))
            rows.push_back(row);
    return rows;
}

std::vector<TKaDataObject*> Rows(TKaDataObject* o, const char* path) { return Rows(ListOf(o, path)); }

// Reads a string or a book code as text. A null owner, an absent item or an item of another kind
// gives an empty string, which callers treat the same as an item left blank.
TKaString Str(TKaDataObject* o, const char* path)
{
    if (!o)
        return TKaString();
    switch (o->TestData(path)) {
    case DT_STRING: return o->GetString(path);
    case DT_BOOK_CODE: return o->GetBookCode(path);
    default: return TKaString();
    }
}

// Like Str, but also reduces rich texts and rich strings to their plain text. Book codes are not
// handled here, so a book code item read through this function comes back empty.
TKaString PlainOf(TKaDataObject* o, const char* path)
{
    if (!o)
        return TKaString();
    switch (o->TestData(path)) {
    case DT_RICH_TEXT: {
        TKaRichTextStorage* rich = o->GetRichText(path);
        return rich ? rich->GetPlainText() : TKaString();
    }
    case DT_RICH_STRING: {
        TKaRichTextStorage* rich = o->GetRichString(path);
        return rich ? rich->GetPlainText() : TKaString();
    }
    case DT_STRING: return o->GetString(path);
    default: return TKaString();
    }
}

// Clears a derived list before it is refilled. Without this a second run on the same estimate
// would append its rows after those of the first. The result is null when the item is missing, and
// AppendCopy and AppendNew both cope with that.
TKaList* Emptied(TKaDataObject* o, const char* path)
{
    TKaList* list = ListOf(o, path);
    if (list)
        list->Clear();
    return list;
}

// Appends a copy, so the print list and the edited list hold separate rows and a later change to
// one does not show in the other. Null is returned, and nothing appended, when the list is
// missing, the source is not a data class object, or the list already holds 0xFFFE items.
TKaDataObject* AppendCopy(TKaList* list, TKaDataObject* source)
{
    auto* dco = dynamic_cast<TKaDataClassObject*>(source);
    if (!list || !dco || list->GetSize() == 0xFFFE)
        return nullptr;
    auto* copy = new TKaDataClassObject(dco);
    list->Insert(copy);
    return copy;
}

// Holds the rows that AppendNew could not put in a list. The vector owns them until fill clears it
// as its last action.
std::vector<std::unique_ptr<TKaDataClassObject>>& Spares()
{
    // Elements for a missing or full list: written to, then dropped at the
    // end of the run. Never destroyed at exit, when the classes may be gone.
    static auto* spares = new std::vector<std::unique_ptr<TKaDataClassObject>>();
    return *spares;
}

// The result is non-null even when there is no list to add to, so callers can chain a setter on it
// without a check. A row without a list goes to Spares and is dropped at the end of the run, which
// means the pointer must not be kept beyond the run.
TKaDataObject* AppendNew(TKaList* list, TKaDataClass* cls)
{
    auto* row = new TKaDataClassObject(cls);
    // The limit of 0xFFFE rows keeps the size within reach of the unsigned short index in Rows.
    // With more than 65535 items that index would wrap to 0 and the loop would not end.
    if (!list || list->GetSize() == 0xFFFE) {
        Spares().emplace_back(row);
        return row;
    }
    list->Insert(row);
    return row;
}

// A missing source writes an empty text instead of leaving the target alone, so a text from an
// earlier run cannot survive in it. A target that is absent or not a rich text is left untouched.
void CopyRich(TKaDataObject* target, const char* targetPath, TKaDataObject* source, const char* sourcePath)
{
    if (!target || target->TestData(targetPath) != DT_RICH_TEXT)
        return;
    TKaRichTextStorage empty;
    TKaRichTextStorage* from = nullptr;
    if (source && source->TestData(sourcePath) == DT_RICH_TEXT)
        from = source->GetRichText(sourcePath);
    target->SetRichText(targetPath, from ? from : &empty);
}

// Adds the separator between two non-empty parts and skips empty ones, so the result has no
// leading, trailing or doubled comma. Joining "a", "" and "b" gives "a, b".
void JoinComma(TKaString& text, const TKaString& part)
{
    if (part.IsEmpty())
        return;
    if (!text.IsEmpty())
        text += ", ";
    text += part;
}

TKaString Decimal(std::uint32_t value)
{
    TKaString out;
    out.PrintF("%u", value);
    return out;
}

// Turns a missing number into zero for sums and products. One NaN among the terms would otherwise
// make the whole result NaN.
double Or0(double v) { return std::isnan(v) ? 0.0 : v; }

// Looks the code up by value, not by position, so the tables may have gaps or negative codes. A
// code the table lacks gives an empty text, and that line is then printed blank.
TKaString TextOf(const CodeText* table, std::size_t count, long code)
{
    for (std::size_t i = 0; i < count; ++i)
        if (table[i].Code == code)
            return TKaString(table[i].Text);
    return TKaString();
}

// Selects the code in the review's lexicon and reads the names of that entry. An unset code, an
// unbound lexicon or an entry without valid data gives a result whose Valid was not set here.
// SelectCode changes the current entry of the shared lexicon object, so the names are read
// immediately after it.
LexiconNames LexiconNamesOf(TKaReview* review, std::uint32_t code)
{
    LexiconNames names;
    if (!review || code == kDwordNone)
        return names;
    TCOMILexikonT& lexicon = review->GetLexikon();
    if (!lexicon.IsBound())
        return names;
    try {
        lexicon.SelectCode(code);
        if (!lexicon.get_ValidData())
            return names;
        names.Region = lexicon.get_NazevKraje();
        names.District = lexicon.get_NazevOkresu();
        names.Municipality = lexicon.get_NazevObce();
        names.CadastralArea = lexicon.get_NazevKU();
        names.Status = lexicon.get_StatutText();
        names.Valid = true;
    } catch (...) {
        // A lookup that throws midway may already have filled some names. A fresh object is
        // returned so that the caller gets either the full set or none of it.
        return LexiconNames();
    }
    return names;
}

TKaString BuildingKindText(long code)
{
    static const CodeText kinds[] = {{0, "volně stojící"}, {1, "řadová vnitřní"}, {2, "řadová krajní"}};
    return TextOf(kinds, code);
}

}  // namespace qzview

using qzview::AppendCopy;
using qzview::AppendNew;
using qzview::BuildingKindText;
using qzview::BuildingLists;
using qzview::CodeText;
using qzview::Context;
using qzview::CopyRich;
using qzview::DeedIndexLists;
using qzview::DeedTexts;
using qzview::Emptied;
using qzview::HouseNumber;
using qzview::JoinComma;
using qzview::kByteNone;
using qzview::kDwordNone;
using qzview::kWordNone;
using qzview::LandTotals;
using qzview::ListOf;
using qzview::NaN;
using qzview::Or0;
using qzview::PlainOf;
using qzview::Rows;
using qzview::Spares;
using qzview::Str;
using qzview::Sub;
using qzview::TextOf;
using qzview::UnitAreas;

// ---------------------------------------------------------------------------
// Settings

TKaString QZProgramVersion::Text() const
{
    TKaString out;
    out.PrintF("%u.%u.%u.%u", Major, Minor, Revision, Build);
    return out;
}

// Returns a reference to one object for the whole program. The application changes the version by
// assigning through it, and header and documentKind read the same object on the next run.
QZProgramVersion& QZProgramVersionSettings()
{
    static QZProgramVersion version;
    return version;
}

// One shared object as well, filled by assigning through the reference. The header step reads it
// when the estimate is an internal one.
QZInternalContact& QZInternalContactSettings()
{
    static QZInternalContact contact;
    return contact;
}

namespace {

// Attachment pages without the photo pages, as left by the latest run of attachmentCounts. It is
// one number for the program, not one per review: building the view of another estimate replaces
// it.
int g_attachmentPages = 0;

}  // namespace

// Meaningful after a view has been built; before the first run it is 0. Read it before another
// review's view is built.
int QZAttachmentPageCount() { return g_attachmentPages; }

// Wraps plain text in a minimal RTF document: one Arial font, left aligned, \fs18, which is 9
// points because RTF counts half points. Empty input returns an empty storage, not an RTF frame
// without content. The bytes are taken to be in code page 1250, the one named in the RTF header.
TKaRichTextStorage QZPlainRichText(const TKaString& text)
{
    TKaRichTextStorage rich;
    if (text.IsEmpty())
        return rich;
    std::string rtf = "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\r\n\\pard\\plain\\ql\\f0\\fs18 ";
    const char* p = text.c_str();
    for (std::uint32_t i = 0; i < text.Length(); ++i) {
        const unsigned char ch = static_cast<unsigned char>(p[i]);
        // The CR of a CR LF pair is dropped and its LF writes the paragraph mark, so a Windows
        // line end gives one \par, not two. A lone CR or a lone LF gives one as well.
        if (ch == '\r' && i + 1 < text.Length() && p[i + 1] == '\n')
            continue;
        if (ch == '\r' || ch == '\n') {
            rtf += "\\par ";
        } else if (ch == '\t') {
            // Backslash and braces are RTF syntax. Unescaped, a brace in the text would open or
            // close a group and damage the rest of the document.
            rtf += "\\tab ";
        } else if (ch == '\\' || ch == '{' || ch == '}') {
            rtf += '\\';
            rtf += static_cast<char>(ch);
        } else if (ch >= 0x80 || ch < 0x20) {
            // Other control bytes and those from 0x80 up are written as \'hh, which the reader
            // decodes through the code page in the header. The byte 0xE1, for example, becomes
            // \'e1 and shows as "á". The cast to unsigned char above matters here: a negative char
            // would give a wrong index into the hex digits.
            static const char hex[] = "0123456789abcdef";
            rtf += "\\'";
            rtf += hex[ch >> 4];
            rtf += hex[ch & 15];
        } else {
            rtf += static_cast<char>(ch);
        }
    }
    rtf += "\r\n}";
    rich.SetStoredForm(rtf);
    return rich;
}

// Splits at commas and semicolons, trims each piece and drops the empty ones. "one; two,," gives
// the two pieces "one" and "two". The pieces are not checked for being well-formed addresses.
std::vector<TKaString> SplitEmailAddresses(const TKaString& text)
{
    std::vector<TKaString> pieces;
    TKaString all = text;
    all.Trim();
    std::string piece;
    auto flush = [&] {
        TKaString t(piece.c_str());
        t.Trim();
        if (!t.IsEmpty())
            pieces.push_back(t);
        piece.clear();
    };
    for (std::uint32_t i = 0; i < all.Length(); ++i) {
        const char ch = all[i];
        if (ch == ',' || ch == ';')
            flush();
        else
            piece += ch;
    }
    // The last piece has no separator behind it, so it has to be flushed once more after the loop.
    flush();
    return pieces;
}

// Lays out an address as up to five lines. The Has flags tell writeLines which of the optional
// lines exist, so an absent line is not written at all. A null address is allowed: every item then
// reads as empty and the lines come out blank.
QZPersonLines FormatQZPersonLines(TKaDataObject* address, bool client)
{
    QZPersonLines lines;
    TKaString name;
    for (const char* item : {"Titul pred", "Jmeno", "Prijmeni", "Titul za"}) {
        const TKaString part = Str(address, item);
        if (part.IsEmpty())
            continue;
        if (!name.IsEmpty())
            name += ' ';
        name += part;
    }
    // For a client without a personal name the company takes the name's place. For the orderer the
    // name stays empty, and the company appears in the Company line alone.
    if (client && name.IsEmpty())
        name = Str(address, "Spolecnost");
    // With a salutation the name moves down to the second line; without one it takes the first
    // line, and there is no second.
    const TKaString salutation = Str(address, "Osloveni");
    if (!salutation.IsEmpty()) {
        lines.Line1 = salutation;
        lines.Line2 = name;
        lines.HasLine2 = true;
    } else {
        lines.Line1 = name;
    }
    const TKaString company = Str(address, "Spolecnost");
    const TKaString ico = Str(address, "ICO");
    lines.Company = company;
    if (!company.IsEmpty() && !ico.IsEmpty())
        lines.Company += ", ";
    if (!ico.IsEmpty())
        lines.Company += "IČ:" + ico;
    const TKaString cp = Str(address, "CP");
    const TKaString co = Str(address, "CO");
    // The two house numbers are joined with a slash if both are there: "12" and "3" give "12/3",
    // while a single one stands alone without the slash.
    TKaString number = cp;
    if (!cp.IsEmpty() && !co.IsEmpty())
        number += "/";
    number += co;
    const TKaString psc = Str(address, "PSC");
    TKaString town = psc;
    if (!psc.IsEmpty())
        town += " ";
    town += Str(address, "Mesto");
    const TKaString street = Str(address, "Ulice");
    if (!street.IsEmpty()) {
        lines.Street = street;
        if (!number.IsEmpty())
            lines.Street += " " + number;
        lines.HasStreet = true;
        lines.Town = town;
    } else {
        // Without a street the house number follows the town, as in a village without street
        // names: postcode, town, number. HasStreet then keeps its default, and the street line is
        // left out.
        lines.Town = town;
        if (!number.IsEmpty())
            lines.Town += " " + number;
    }
    return lines;
}

// The code is the position in the table, so the order of the names must not change: 3 gives
// "2+kk". Codes from 16 up, the unset value among them, give an empty text. Code 15 is the
// catch-all "jiný", which futureState replaces with a layout made from the counts of rooms and
// kitchens.
TKaString QZFlatLayoutName(std::uint32_t code)
{
    static const char* const names[] = {"1+0",  "1+kk", "1+1",  "2+kk", "2+1",  "3+kk", "3+1",  "4+kk",
                                        "4+1",  "5+kk", "5+1",  "6+kk", "6+1",  "7+kk", "7+1",  "jiný"};
    return code < 16 ? TKaString(names[code]) : TKaString();
}

namespace {

// ---------------------------------------------------------------------------
// Header

const CodeText kLandKinds[] = {{0, "RD - individ. (max. 2)"}, {1, "RD - hromadné (3 a více)"},
                               {2, "Bytové domy"},            {3, "Komerční"},
                               {4, "Průmysl, výroba"},        {5, "Zemědělský"},
                               {6, "Lesní"},                  {7, "Vodní plochy"},
                               {8, "Ostatní"}};
const CodeText kMarketability[] = {{0, "výborně"}, {1, "dobře"}, {2, "obtížně"}};

// The entry of a code book whose code text reads as the number.
const BookCodeItem* viewEntryOfNumber(std::uint32_t code, const BookCodeItem* table)
{
    // The unset value is turned away before the loop, and entries whose code text reads as -1 are
    // skipped inside it. Cast to unsigned, -1 would become the largest number and could match such
    // an entry by accident. The table ends at the first entry with a null P1.
    if (code == kDwordNone || !table)
        return nullptr;
    for (const BookCodeItem* e = table; e->P1; ++e)
        if (CodeBookCodeOf(e->P1) != -1 && static_cast<std::uint32_t>(CodeBookCodeOf(e->P1)) == code)
            return e;
    return nullptr;
}

TKaString nameOf(const BookCodeItem* e) { return e && e->Name ? TKaString(e->Name) : TKaString(); }

// The name of the entry with the code text.
TKaString bookName(eCodeBook book, const TKaString& code)
{
    if (code.IsEmpty())
        return TKaString();
    return BookCodeNameByCodeText(code.c_str(), CodeBookTable(book));
}

// Finds an entry of the estimators' table by its code text. An entry found with a null or empty P1
// counts as not found, so callers may use P1 of the result without testing it.
const BookCodeItem* technician(const TKaString& code)
{
    if (code.IsEmpty())
        return nullptr;
    const BookCodeItem* e = FindBookCodeByCodeText(code.c_str(), EstimatorsTable());
    return e && e->P1 && *e->P1 ? e : nullptr;
}

// The text of the branch with the code; empty for none.
TKaString branchName(const TKaString& code)
{
    if (code.IsEmpty())
        return TKaString();
    const BookCodeItem* e = FindBookCodeByCodeText(code.c_str(), BranchTable());
    return e && e->P1 && *e->P1 ? nameOf(e) : TKaString();
}

// The first step of the run, because later ones read what it writes: documentKind uses "Typ
// odhadu", and recapCleanUp and costValueFlags use "IsJednotka". It writes into both the view and
// the estimate itself.
void header(Context& c)
{
    TKaDataObject* est = c.est;
    TKaDataObject* view = c.view;
    const QZProgramVersion& version = QZProgramVersionSettings();
    est->SetString("Vestora version", version.Text());
    view->SetBool("IsSupervize", est->GetByte("Typ odhadu") == 0);

    // An unknown property type has no long text, so the null pointer is replaced with an empty
    // string before it reaches SetString.
    const char* longText = QZPropertyTypeLongText(c.type);
    view->SetString("Předmět ocenění txt", longText ? longText : "");
    view->SetString("Typ ocenění txt", nameOf(viewEntryOfNumber(est->GetDword("Typ stavby"), CodeBookTable(cbTypOceneni))));
    view->SetString("Typ pozemku txt", TextOf(kLandKinds, est->GetByte("Typ pozemku")));
    view->SetBool("IsNemovitostPronajata", est->GetByte("Místopis a rizika.Nemovitost pronajata") == 1);

    // The recipient.
    const std::uint32_t methodology = est->GetDword("Metodika");
    // The methodology decides who receives the estimate and which recipient flag is set. With the
    // shipped methodology, 1025, the text is the name of the chosen branch. An unrecognised
    // methodology sets the same flag as 1025 but leaves the text empty.
    switch (methodology) {
    case 1025:
        view->SetString("Pobočka txt", branchName(Str(est, "Pobočka")));
        view->SetBool("IsTovra", true);
        break;
    case 1026:
        view->SetString("Pobočka txt", "Příjemce: Belmar ostatní");
        view->SetBool("IsBelmar", true);
        view->SetString("TypOdhaduTxt", "Belmar komerční úvěr");
        break;
    case 1027:
    case 1033:
        view->SetString("Pobočka txt", "Příjemce: LNDR");
        view->SetBool("IsLNDR", true);
        break;
    case 1028:
        view->SetString("Pobočka txt", "Příjemce: Belmar hypotéka");
        view->SetBool("IsBelmar", true);
        view->SetString("TypOdhaduTxt", "Belmar hypoteční úvěr");
        break;
    case 1029:
    case 1030:
    case 1031:
    case 1032: {
        view->SetString("Pobočka txt", "");
        // The four methodologies are consecutive, so subtracting 1029 gives the index: 1030 sets
        // flags[1], "IsBanka2". Another case label in this group needs a matching entry in the
        // array.
        static const char* const flags[] = {"IsBanka1", "IsBanka2", "IsBanka3", "IsBanka4"};
        view->SetBool(flags[methodology - 1029], true);
        break;
    }
    default:
        view->SetString("Pobočka txt", "");
        view->SetBool("IsTovra", true);
        break;
    }

    // Stored as a yes/no item of its own beside the byte it derives from, and rewritten from that
    // byte on each run.
    est->SetBool("Ocenění.Is jiný druh konstrukce", est->GetByte("Ocenění.Druh konstrukce") == 2);
    view->SetString("Obchodovatelnost txt", TextOf(kMarketability, est->GetByte("Rekapitulace.Obchodovatelnost")));

    // Property-type flags (only true values are written).
    switch (c.group) {
    // The group is the property type divided by ten, so type 102 falls in group 10 and counts as a
    // unit. Groups without a case of their own take the default and are treated as a house.
    case 6:
        view->SetBool("IsAreál", true);
        view->SetBool("IsBudovaAreál", true);
        break;
    case 10:
    case 11:
        view->SetBool("IsJednotka", true);
        view->SetBool("IsTypBudovy", true);
        if (c.IsSetOfUnits())
            view->SetBool("IsSouborJednotek", true);
        break;
    case 13:
    case 14: view->SetBool("IsPozemek", true); break;
    case 1:
        for (const char* f : {"IsBudova", "IsBudovaAreál", "IsDomek", "IsTypBudovy"})
            view->SetBool(f, true);
        break;
    case 9:
    case 12:
        for (const char* f : {"IsBudova", "IsBudovaAreál", "IsChata"})
            view->SetBool(f, true);
        break;
    default:
        for (const char* f : {"IsBudova", "IsBudovaAreál", "IsDum", "IsTypBudovy"})
            view->SetBool(f, true);
        break;
    }

    // The clause of the valuer's authorisation.
    TKaDataObject* user = QZOptionGroup(5);
    // Either option group can be null when the application installed no provider. A null bank
    // group leads to the internal branch below, and CopyRich then writes an empty clause for a
    // null user.
    TKaDataObject* bank = QZOptionGroup(9);
    // Chooses between the two clauses of the valuer's own options. In the internal branch further
    // down, "Koncese doložka txt" is written again and replaces the text copied here.
    if (est->GetByte("Vypracovat jako") == 0) {
        view->SetString("Koncese doložka typ text", "Znalecká doložka");
        CopyRich(view, "Koncese doložka txt", user, "Znalecká doložka");
    } else {
        view->SetString("Koncese doložka typ text", "Koncesní listina");
        CopyRich(view, "Koncese doložka txt", user, "Zivnostensky list");
    }

    // The valuer, or the bank's technician.
    if (bank && bank->GetBool("External")) {
        // An external valuer's name, address and contacts come from the program options. The name
        // and id are also stored in the estimate, and "Typ odhadu" becomes 1, which documentKind
        // later turns into document type 500.
        TKaDataObject* expert = Sub(user, "Znalec");
        view->SetString("Jmeno znalce", FormatPersonOrCompany(expert));
        view->SetString("Ulice znalce", FormatAddressStreet(expert));
        view->SetString("Mesto znalce", FormatAddressTown(expert));
        view->SetString("Telefon", Str(user, "Telefon"));
        view->SetString("Fax", Str(user, "Fax"));
        view->SetString("E-mail", Str(user, "e-mail"));
        est->SetString("Jméno odhadce", Str(expert, "Jmeno"));
        est->SetString("Příjmení odhadce", Str(expert, "Prijmeni"));
        est->SetDword("Id odhadce", static_cast<std::uint32_t>(TranslateBookCode(Str(user, "Os cislo").c_str())));
        est->SetByte("Typ odhadu", 1);
    } else {
        const QZInternalContact& contact = QZInternalContactSettings();
        TKaString prefix;
        TKaString clause;
        // Stays true unless a technician is found whose Text3 is neither "i" nor "c". In that one
        // case the clause is written as an empty text.
        bool hasClause = true;
        // This brand takes its address from the society lines of the contact settings and does not
        // look up the technician. Other brands use the bank lines, with the prefix and the clause
        // following from the technician's entry.
        if (bank && bank->GetDword("Brand") == 1) {
            prefix = "LNDR, a. s. - ";
            clause = "Interní odhad - slouží pouze pro potřebu Lindra, a.s.";
            view->SetString("Ulice znalce", contact.SocietyStreet);
            view->SetString("Mesto znalce", contact.SocietyTown);
        } else {
            const TKaString code = Str(bank, "Technik ičo");
            const BookCodeItem* entry = technician(code);
            if (!entry) {
                clause = "Interní odhad";
            } else if (entry->Text3 && std::strcmp(entry->Text3, "i") == 0) {
                // Text3 of the estimators' entry picks the name prefix and the clause. It may be
                // null, so it is tested before strcmp.
                prefix = "Quorvia, a. s. - ";
                clause = "Interní odhad - slouží pouze pro potřebu Quorvia.";
            } else if (entry->Text3 && std::strcmp(entry->Text3, "c") == 0) {
                prefix = "Belmar, a. s. - ";
                clause = "Interní odhad - slouží pouze pro potřebu Belmar, a.s.";
            } else {
                hasClause = false;
            }
            view->SetString("Ulice znalce", contact.BankStreet);
            view->SetString("Mesto znalce", contact.BankTown);
            view->SetBookCode("Technik ičo", code);
        }
        const TKaString name = Str(bank, "Technik");
        view->SetString("Jmeno znalce", prefix + name);
        view->SetString("Technik", name);
        // The telephone, fax and e-mail of an internal estimate are blanked explicitly, so values
        // from an external run into the same view object do not remain.
        view->SetString("Telefon", "");
        view->SetString("Fax", "");
        view->SetString("E-mail", "");
        const TKaRichTextStorage rich = QZPlainRichText(hasClause ? clause : TKaString());
        view->SetRichText("Koncese doložka txt", &rich);
        // Without a bank option group there is no id to store, so the unset value is written and
        // an id from an earlier run is replaced.
        est->SetDword("Id odhadce", bank ? bank->GetDword("IdOdh") : kDwordNone);
    }

    view->SetString("Verze", version.Text());
    if (TKaDataObject* objects = c.review->FindObjectDataInBundle("SG_OBJEKTY", "Objects"))
        CopyRich(view, "Dispozice", objects, "Description");
}

// ---------------------------------------------------------------------------
// Values (comparison list, price indicators, other structures, yield method)

const CodeText kCostKinds[] = {{0, "celkové"}, {1, "na dokončení"}};

// Rebuilds the list of comparables from the comparison method's rows. Without that method's data
// both the list and its flag stay as they are, and just the text of the cost kind is refreshed.
void comparison(Context& c)
{
    TKaDataObject* recap = Sub(c.est, "Rekapitulace");
    if (TKaDataObject* data = c.review->FindObjectMethodData("SG_POROVNANI", false)) {
        // If the recapitulation is missing, this list is null and the rows made below go to
        // Spares, so the loop needs no special case.
        TKaList* list = Emptied(recap, "Srovnatelné nemovitosti");
        for (TKaDataObject* row : Rows(data, "Seznam")) {
            TKaDataObject* e = AppendNew(list, &DC_QZ_SN);
            e->SetString("Název", Str(row, "Nazev"));
            e->SetString("Popis", Str(row, "Lokalita"));
            e->SetDouble("Cena", row->GetDouble("Cena"));
            // The justification of the comparable's price is its note (the
            // source of the price the bank reads), as an import hands it.
            const TKaString note = PlainOf(row, "Zduvodneni KC");
            if (!note.IsEmpty())
                e->SetString("Poznámka", note);
        }
        // The bank receives the comparables when the comparison method
        // gives a value (present or future state) from them.
        if (recap) {
            const double now = recap->GetDouble("Porovnávací hodnota");
            const double future = recap->GetDouble("Porovnávací hodnota budoucí");
            // One valued state is enough. A missing value is NaN and an untouched one may be 0;
            // both count as not valued. The flag also needs at least one row, so a value typed
            // without comparables does not set it.
            const bool valued = (!std::isnan(now) && now > 0.0) || (!std::isnan(future) && future > 0.0);
            recap->SetBool("Is porovnávací hodnota", valued && list && list->GetSize() > 0);
        }
    }
    if (recap)
        recap->SetString("Typ nákladů txt", TextOf(kCostKinds, recap->GetByte("Typ nákladů")));
}

// The price indicators read the land total that the land step completes, so
// they follow it: a second run then finds what the first one left.
void priceIndicators(Context& c)
{
    TKaDataObject* recap = Sub(c.est, "Rekapitulace");
    // A negative mode means that the property type has no price indicators, and the computation is
    // skipped.
    const int mode = PriceIndicatorMode(c.type);
    if (recap && mode >= 0)
        ComputePriceIndicators(c.review, recap, mode);
}

void otherStructuresAndYield(Context& c)
{
    TKaDataObject* est = c.est;
    TKaDataObject* recap = Sub(est, "Rekapitulace");
    const int cls = QZPropertyClass(c.type);
    // The low 16 bits of "Typ stavby" are the choice itself; the upper ones are masked off before
    // the state is derived from it. Mode 1 directs the sums below to the present-state items,
    // other modes to the future ones.
    const unsigned char usage = ValuationStateMode(est->GetDword("Typ stavby") & 0xFFFFu, cls);
    double r = 0.0, v = 0.0;
    for (TKaDataObject* item : Rows(est, "Ocenění pozemku.Příslušenství")) {
        // One accessory without a price counts as 0 instead of turning the whole sum into NaN.
        // With no accessories the sums are 0.0, which recapNoValues later changes to "no value" so
        // that no zero is printed.
        r += Or0(item->GetDouble("Reprodukční cena"));
        v += Or0(item->GetDouble("Věcná hodnota"));
    }
    // Flats, non-residential spaces and land (classes 4, 5 and 7) have no value of other
    // structures in the recapitulation, so their items are not written here.
    if (recap && cls != 4 && cls != 5 && cls != 7) {
        if (usage == 1) {
            recap->SetDouble("Reprodukční hodnota ostatní", r);
            recap->SetDouble("VH ostatní", v);
        } else {
            recap->SetDouble("Reprodukční hodnota ostatní budoucí", r);
            recap->SetDouble("VH ostatní budoucí", v);
        }
    }
    // The income figures themselves come from the recapitulation, which the
    // program keeps current after every edit; here only the print list.
    for (const char* income : {"Výnosová metoda", "Výnosová metoda F"}) {
        TKaDataObject* data = Sub(est, income);
        TKaList* print = Emptied(data, "Výnosy tisk");
        std::uint16_t index = 1;
        for (TKaDataObject* row : Rows(data, "Výnosy")) {
            // The number is set on the source row first, because the copy made on the next line
            // has to carry it. Numbering restarts at 1 for each of the two yield methods.
            row->SetWord("Index", index++);
            AppendCopy(print, row);
        }
    }
    // std::pair deduces const char* for both members although the literals differ in length, so
    // the entries share one type and can form a braced list. Each pair names the edited list and
    // its print copy.
    for (const auto& [from, to] : {std::pair{"Tabulka jednotek.Jednotky", "Tabulka jednotek.Jednotky tisk"},
                                   std::pair{"Tabulka jednotek.Jednotky B", "Tabulka jednotek.Jednotky B tisk"}}) {
        TKaList* print = Emptied(est, to);
        for (TKaDataObject* row : Rows(est, from))
            AppendCopy(print, row);
    }
}

// ---------------------------------------------------------------------------
// Parties

void writeLines(TKaDataObject* view, const char* prefix, const QZPersonLines& lines)
{
    const TKaString p(prefix);
    view->SetString((p + " jmeno1").c_str(), lines.Line1);
    // The optional lines are written just when they exist; the other three are written even if
    // they are empty.
    if (lines.HasLine2)
        view->SetString((p + " jmeno2").c_str(), lines.Line2);
    view->SetString((p + " spolecnost").c_str(), lines.Company);
    if (lines.HasStreet)
        view->SetString((p + " ulice").c_str(), lines.Street);
    view->SetString((p + " mesto").c_str(), lines.Town);
}

void ordererLines(Context& c) { writeLines(c.view, "Objednatel", FormatQZPersonLines(Sub(c.est, "Objednatel"), false)); }

void clientLines(Context& c)
{
    // The client here is the one inside "Supervize". If the client is marked as the orderer, the
    // orderer's record is copied over it first, so the printed lines and the stored client agree.
    // The estimate's own "Klient" is handled separately by clientCopy.
    TKaDataObject* supervision = Sub(c.est, "Supervize");
    if (supervision && supervision->GetBool("Klient je objednatel"))
        if (TKaDataObject* client = Sub(supervision, "Klient"))
            client->Assign(Sub(c.est, "Objednatel"));
    writeLines(c.view, "Klient", FormatQZPersonLines(Sub(supervision, "Klient"), true));
}

void documentKind(Context& c)
{
    // Reads "Typ odhadu" after header has had the chance to set it to 1 for an external valuer, so
    // this step has to follow header. An internal estimate gets 100 and 1, an external one 500 and
    // 0.
    const bool internal = c.est->GetByte("Typ odhadu") == 0;
    c.est->SetDword("TypDokladu", internal ? 100 : 500);
    c.est->SetByte("TypVystupu", internal ? 1 : 0);
    // The nested record is created when it is absent, because the paths "Version.Major" and so on
    // lead through it.
    if (!Sub(c.est, "Version"))
        c.est->CreateDataObject("Version");
    const QZProgramVersion& v = QZProgramVersionSettings();
    c.est->SetDword("Version.Major", v.Major);
    c.est->SetDword("Version.Minor", v.Minor);
    c.est->SetDword("Version.Revision", v.Revision);
    c.est->SetDword("Version.Build", v.Build);
}

void emailList(Context& c)
{
    // Breaks the single "Email" text into one row per address. The list is cleared first, so
    // removing an address from the text also removes its row.
    TKaList* list = Emptied(c.est, "Emaily");
    for (const TKaString& address : SplitEmailAddresses(Str(c.est, "Email")))
        AppendNew(list, &DC_QZ_EMAIL)->SetString("Email", address);
}

void clientCopy(Context& c)
{
    // The flag is negative: as long as it is not set, the orderer's record overwrites the
    // estimate's "Klient" on each run. A client entered by hand is kept once the flag is set.
    if (!c.est->GetBool("Klient neni objednatel"))
        if (TKaDataObject* client = Sub(c.est, "Klient"))
            client->Assign(Sub(c.est, "Objednatel"));
}

TKaString concat(const TKaString& a, const TKaString& b) { return a + b; }

// Collects the owners of the counted title deeds into one list without duplicates and writes each
// person's number back into the owner row as "Idx". A joint owner (type 2) yields up to three
// entries: the two members and the pair. DeedIndexLists is called after this step, when the
// numbers are in place.
void persons(Context& c)
{
    TKaList* persons = Emptied(c.est, "Osoby");
    if (!persons)
        return;
    // Numbers start at 1 and go up once for each new entry, in the order of the list. Anyone who
    // adds another way to append a person must advance the counter too, or the numbers and the
    // list drift apart.
    std::uint32_t counter = 1;
    // Returns the number of one member of a joint pair, adding the person if the pair of id and
    // company number is not known yet. The new entry is a plain owner with a share of 1/1 and no
    // partners, since the share in the property belongs to the pair.
    auto addMember = [&](TKaDataObject* owner, const char* idItem, const char* addressItem) -> std::uint32_t {
        const TKaString id = Str(owner, idItem);
        const TKaString ico = Str(owner, (TKaString(addressItem) + ".ICO").c_str());
        const int found = FindOwnerIdx(persons, id, ico);
        if (found >= 0)
            return static_cast<std::uint32_t>(found);
        TKaDataObject* p = AppendNew(persons, &DC_LV_VLASTNIK);
        p->SetDword("TypVlastnictviCode", 0);
        p->SetDword("Idx", counter);
        p->SetString("Id", id);
        // The unset value marks an entry that is not a pair. Only joint entries, made further
        // down, hold real numbers in these two items.
        p->SetDword("SJMIdx1", kDwordNone);
        p->SetDword("SJMIdx2", kDwordNone);
        p->SetDword("Podil 1", 1);
        p->SetDword("Podil 2", 1);
        if (!Sub(p, "Vlastnik"))
            p->CreateDataObject("Vlastnik");
        if (TKaDataObject* address = Sub(p, "Vlastnik"))
            address->Assign(Sub(owner, addressItem));
        return counter++;
    };
    for (TKaDataObject* deed : c.deeds) {
        for (TKaDataObject* owner : Rows(deed, "Vlastnici")) {
            if (owner->GetDword("TypVlastnictviCode") == 2) {
                // The members go in before the pair, so their numbers exist when the pair refers
                // to them. For a first deed with one couple the members become 1 and 2 and the
                // pair 3, with "SJMIdx1" = 1 and "SJMIdx2" = 2.
                const std::uint32_t first = addMember(owner, "Id Vlastnik 1", "Vlastnik");
                const std::uint32_t second = addMember(owner, "Id Vlastnik 2", "Vlastnik 2");
                const TKaString ico1 = Str(owner, "Vlastnik.ICO");
                const TKaString ico2 = Str(owner, "Vlastnik 2.ICO");
                const TKaString id = Str(owner, "IdSJM");
                // A pair is recognised by its id and the two company numbers joined together.
                // Another deed may list the partners the other way round, so both orders are
                // tried: a pair stored with "111" and "222" as "111222" is also found from a deed
                // that gives "222" first.
                int found = FindOwnerIdx(persons, id, concat(ico1, ico2));
                if (found < 0)
                    found = FindOwnerIdx(persons, id, concat(ico2, ico1));
                if (found >= 0) {
                    // The pair is already listed, perhaps from an earlier deed: the row just takes
                    // its number. The share and the name stored with the entry remain those of the
                    // first occurrence.
                    owner->SetDword("Idx", static_cast<std::uint32_t>(found));
                    continue;
                }
                TKaDataObject* p = AppendNew(persons, &DC_LV_VLASTNIK);
                p->SetDword("TypVlastnictviCode", 2);
                p->SetDword("Idx", counter);
                p->SetString("Id", id);
                if (!Sub(p, "Vlastnik"))
                    p->CreateDataObject("Vlastnik");
                // Stores the joined numbers in the order of this row. The two searches above
                // depend on this form, so it must change together with them.
                p->SetString("Vlastnik.ICO", concat(ico1, ico2));
                p->SetDword("SJMIdx1", first);
                p->SetDword("SJMIdx2", second);
                p->SetDword("Podil 1", owner->GetDword("Podil 1"));
                p->SetDword("Podil 2", owner->GetDword("Podil 2"));
                p->SetString("Nazev", Str(owner, "NazevSJM"));
                owner->SetDword("Idx", counter++);
            } else {
                const int found = FindOwnerIdx(persons, Str(owner, "Id"), Str(owner, "Vlastnik.ICO"));
                if (found >= 0) {
                    owner->SetDword("Idx", static_cast<std::uint32_t>(found));
                    continue;
                }
                // The number is written into the row before the row is copied, so the person in
                // the list carries the same "Idx" as the owner in the deed.
                owner->SetDword("Idx", counter++);
                AppendCopy(persons, owner);
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Future state

// The future values of an estimate without a future state: all of them, the
// total cost value too (the recapitulation carries the land into it when only
// the current state is valued).
void clearFutureValues(TKaDataObject* est)
{
    // Works on the recapitulation alone; the land's future price and utilities are reset by
    // futureState. It runs before supervision, so the pledge values derived from future prices
    // find no price and become empty too.
    TKaDataObject* recap = Sub(est, "Rekapitulace");
    if (!recap)
        return;
    for (const char* item :
         {"Reprodukční hodnota budoucí", "Reprodukční hodnota ostatní budoucí", "VH stavby budoucí",
          "VH ostatní budoucí", "VH pozemku budoucí", "Věcná hodnota budoucí", "Výnosová hodnota budoucí",
          "Obvyklá cena budoucí", "Varianta cena budoucí", "Minimální cena budoucí"})
        recap->SetDouble(item, NaN());
    for (const char* item : {"Poznámka budoucí", "Poznámka budoucí varianta", "Poznámka budoucí minimální"})
        recap->SetString(item, "");
}

void utilitiesAndFutureReset(Context& c)
{
    TKaDataObject* est = c.est;
    const bool future = HasFutureState(est);
    TKaDataObject* land = Sub(est, "Ocenění pozemku");
    if (!future)
        clearFutureValues(est);
    // Reads a utility for the state being valued: with a future state the items ending in " BS",
    // otherwise the plain ones. Without a land record the answer is false for each of them.
    auto flag = [&](const char* name) {
        const TKaString path = future ? TKaString(name) + " BS" : TKaString(name);
        return land && land->GetBool(path.c_str());
    };
    // Packs the utilities into one number, where a public and an own connection share a bit. With
    // "Elektřina", "Vodovod vlastní" and "Přístup" set the result is 1 + 2 + 0x20 = 0x23. The bit
    // values are stored in the estimate, so they must not be renumbered.
    std::uint32_t mask = 0;
    if (flag("Elektřina"))
        mask |= 1;
    if (flag("Vodovod") || flag("Vodovod vlastní"))
        mask |= 2;
    if (flag("Kanalizace") || flag("Kanalizace vlastní"))
        mask |= 4;
    if (flag("Plynovod") || flag("Plynovod vlastní"))
        mask |= 8;
    if (flag("Přístup"))
        mask |= 0x20;
    if (flag("Kabel"))
        mask |= 0x10;
    est->SetDword("IngSite", mask);
}

const CodeText kRebuildBits[] = {{1, "střecha"}, {2, "fasáda, zateplení"}, {4, "okna, dveře"},
                                 {8, "rekonstrukce v interiéru domu"}};
const CodeText kUnitRebuildBits[] = {
    {1, "sociální zařízení"}, {2, "kuchyňská linka"}, {4, "podlahy"}, {8, "okna"}, {0x10, "ostatní"}};

template <std::size_t N>
TKaString bitNames(const CodeText (&table)[N], std::uint32_t bits)
{
    // Lists the names of the set bits in table order: 5 is 1 + 4 and gives "střecha, okna, dveře".
    // The unset value is turned away first, because tested as a mask its bits would print names
    // nobody chose.
    TKaString out;
    if (bits == kDwordNone)
        return out;
    for (const CodeText& e : table)
        if (bits & static_cast<std::uint32_t>(e.Code))
            JoinComma(out, e.Text);
    return out;
}

// Fills the view's "BS" record, the summary of the future state. It follows supervision, whose
// risk texts it copies, and precedes costValueFlags, which reads the "IsBS" and "IsFullBS" written
// here. In an estimate without a future state the step mostly empties the items that belong to
// one.
void futureState(Context& c)
{
    TKaDataObject* est = c.est;
    TKaDataObject* view = c.view;
    TKaDataObject* bs = Sub(view, "BS");
    if (!bs) {
        view->CreateDataObject("BS");
        bs = Sub(view, "BS");
    }
    if (!bs)
        return;
    bs->Assign(nullptr);
    const bool future = HasFutureState(est);
    const bool full = UsesFutureStateObjects(est);
    view->SetBool("IsBS", future);
    view->SetBool("IsFullBS", full);
    // Reset on each run and set further down when a future state is valued without objects of its
    // own.
    view->SetBool("IsNovostavba", false);
    TKaDataObject* land = Sub(est, "Ocenění pozemku");
    TKaDataObject* recap = Sub(est, "Rekapitulace");
    if (!future) {
        est->SetDouble("Supervize.Zástavní hodnota budoucí", NaN());
        if (!view->GetBool("IsPozemek")) {
            if (land) {
                land->SetDouble("Jednotková cena B", NaN());
                for (const char* f : {"Elektřina BS", "Vodovod BS", "Vodovod vlastní BS", "Kanalizace BS",
                                      "Kanalizace vlastní BS", "Plynovod BS", "Plynovod vlastní BS", "Přístup BS",
                                      "Kabel BS"})
                    land->SetBool(f, false);
            }
            if (recap) {
                recap->SetDouble("Obvyklá cena budoucí", NaN());
                recap->SetString("Poznámka budoucí", "");
            }
        }
    } else {
        if (TKaDataObject* objectsF = c.review->FindObjectDataInBundle("SG_OBJEKTY", "ObjectsF"))
            CopyRich(view, "Dispozice BS", objectsF, "Description");
        // m is the method data of the future object and exists just for a full future state.
        // Without such objects the summary is taken from the present method and m stays null, so
        // the write-backs guarded by m leave the present data alone.
        TKaDataObject* m = nullptr;
        TKaDataObject* source = nullptr;
        if (full) {
            m = c.review->FindObjectMethodData("SG_OBJEKTY", true);
            source = m;
        } else {
            view->SetBool("IsNovostavba", true);
            source = c.current;
        }
        if (source) {
            // The records are copied before the single items are set, so the values written below
            // replace the copied ones and not the other way round.
            bs->Assign(source);
            // The bank's building details of the method live in its
            // "AdditionalQZ" under the names the summary uses.
            if (TKaDataObject* details = Sub(source, "AdditionalQZ"))
                bs->Assign(details);
        }
        // The future state is the finished building, so the completion is set to 100 % over
        // whatever was copied. The method's own item is spelled differently, without the háček,
        // and both names are needed. costValueFlags calculates the future value afterwards, with
        // this completion in place.
        bs->SetDouble("Rozestavěnost", 100.0);
        if (m)
            m->SetDouble("Rozestavenost", 100.0);
        if (full && m) {
            // The view's building kind was written by buildingTexts from the present object. With
            // a full future state it is replaced here by the kind of the future one, and the same
            // text goes into the summary and the method.
            const TKaString kind = BuildingKindText(m->GetByte("AdditionalQZ.Typ budovy"));
            bs->SetString("Typ budovy txt", kind);
            view->SetString("Typ budovy txt", kind);
            m->SetString("AdditionalQZ.Typ budovy txt", kind);
        }
        if (land) {
            bs->SetString("Název BS", Str(land, "Název"));
            bs->SetDouble("Jednotková cena pozemku", land->GetDouble("Jednotková cena"));
            bs->SetDouble("Výměra celkem", land->GetDouble("Výměra celkem"));
            for (const char* f : {"Elektřina", "Vodovod", "Vodovod vlastní", "Kanalizace", "Kanalizace vlastní",
                                  "Plynovod", "Plynovod vlastní", "Přístup"})
                bs->SetBool(f, land->GetBool(f));
        }
        if (TKaDataObject* site = Sub(est, "Místopis a rizika")) {
            // "Is Omezení práv" and the rating text are made by supervision and the flood flag by
            // riskFlags, both earlier in the run. Moving this step before them would copy the
            // texts of the previous run.
            bs->SetByte("Is Omezení práv", site->GetBool("Is Omezení práv") ? 1 : 0);
            bs->SetString("Rating rizika txt", Str(site, "Rating rizika txt"));
            bs->SetByte("Záplavové území", site->GetByte("Záplavové území"));
            bs->SetString("Rok poškození", Str(site, "Rok poškození"));
            bs->SetByte("Pojištění proti povodni", site->GetByte("Pojištění proti povodni"));
            bs->SetByte("Omezení zahrnutá v ceně", site->GetByte("Omezení zahrnutá v ceně"));
            bs->SetString("Poznámka omezení zahrnutá v ceně", Str(site, "Poznámka omezení zahrnutá v ceně"));
        }
        // Writes a text into the summary and, if there is a future method, into its "AdditionalQZ"
        // under the same name, so the two places cannot differ.
        auto both = [&](const char* item, const TKaString& text) {
            bs->SetString(item, text);
            if (m)
                m->SetString((TKaString("AdditionalQZ.") + item).c_str(), text);
        };
        both("Stav stavby txt", bookName(cbTechStavN, Str(bs, "Stav stavby")));
        both("Vytápění", bookName(cbVytapeniNem, Str(bs, "Vytápění kód")));
        const TKaString construction = Str(bs, "Typ konstrukce kód");
        // Code "06" is the free choice: its text is the entered description after "jiná: ". The
        // other codes take their name from the code book.
        both("Typ konstrukce txt", construction == "06" ? "jiná: " + Str(bs, "Popis konstrukce")
                                                        : bookName(cbKonstrukceN, construction));
        if (m) {
            m->SetString("AdditionalQZ.Dílčí rekonstrukce txt",
                         bitNames(kRebuildBits, m->GetDword("AdditionalQZ.Rekonstrukce stavby")));
            m->SetString("AdditionalQZ.Dílčí rekonstrukce jednotky txt",
                         bitNames(kUnitRebuildBits, m->GetDword("AdditionalQZ.Rekonstrukce jednotky")));
        }
        both("Podlaží txt", FloorText(bs->GetByte("Podlaží")));
        TKaString layout;
        // The flat's layout comes from the future method if there is one, otherwise from the
        // present one. With neither, the code is the unset value and the layout name is empty.
        TKaDataObject* layoutSource = m ? m : c.current;
        const std::uint32_t code = layoutSource ? layoutSource->GetDword("AdditionalQZ.Typ bytu kód") : kDwordNone;
        // Code 15 is "jiný" in QZFlatLayoutName, which says nothing about the flat, so the text is
        // built from the entered numbers of rooms and kitchens and the kitchenette flag.
        if (code == 15 && layoutSource) {
            const std::uint16_t rooms = layoutSource->GetWord("AdditionalQZ.Počet místností bytu1");
            const std::uint16_t kitchens = layoutSource->GetWord("AdditionalQZ.Počet kuchyní bytu1");
            layout = FormatFlatLayout(rooms, kitchens, layoutSource->GetBool("AdditionalQZ.Kuchyňský kout bytu1"));
        } else {
            layout = QZFlatLayoutName(code);
        }
        const TKaString layoutText = Str(bs, "Dispozice jednotek");
        if (!layoutText.IsEmpty())
            layout += ", " + layoutText;
        bs->SetString("Dispozice jednotek txt", layout);
        if (m) {
            // Rows without a description are left out, and the rest are joined as "name -
            // description". The print pairs below are still built from the full list.
            TKaString constructions;
            for (TKaDataObject* row : Rows(m, "Vybaveni"))
                if (!Str(row, "Popis").IsEmpty())
                    JoinComma(constructions, Str(row, "Název konstrukce") + " - " + Str(row, "Popis"));
            bs->SetString("Popis konstrukcí", constructions);
            BuildConstructionPrintPairs(ListOf(view, "Konstrukce tisk BS"), ListOf(m, "Vybaveni"));
        }
        // The overview of areas makes sense from two rows up; a single area would just repeat
        // itself.
        if (c.IsUnit())
            view->SetBool("IsPlochyPrehled", Rows(bs, "Plocha").size() > 1);
    }
    // Land has no built volume, wear or completion. This block stands after the copying, so it
    // also clears what came into the summary from a method and the 100 % set above. The estimate's
    // own items are cleared along with it.
    if (c.IsLand()) {
        for (const char* item : {"Obestavěný prostor celkem", "Jednotková cena", "Opotřebení", "Rozestavěnost"}) {
            est->SetDouble((TKaString("Ocenění.") + item).c_str(), NaN());
            bs->SetDouble(item, NaN());
        }
        est->SetString("Ocenění.Opotrebeni.Rok", "");
        bs->SetString("Opotrebeni.Rok", "");
        est->SetWord("Ocenění.Opotrebeni.Stari", kWordNone);
        bs->SetWord("Opotrebeni.Stari", kWordNone);
    }
}

// The values of the recapitulation that the bank's documents leave empty:
// zeros, and for a unit the reproduction values and other structures.
void recapNoValues(TKaDataObject* recap, bool unit)
{
    // Changes an exact zero to "no value". An item that is already NaN does not compare equal to
    // 0.0 and stays as it is.
    auto zeroToNone = [&](const char* item) {
        if (recap->GetDouble(item) == 0.0)
            recap->SetDouble(item, NaN());
    };
    for (const char* item : {"Věcná hodnota", "VH stavby", "VH pozemku", "Věcná hodnota budoucí", "VH stavby budoucí",
                             "VH pozemku budoucí"})
        zeroToNone(item);
    // For a unit these items are cleared whatever they hold, since its report shows no
    // reproduction value and no other structures. The general pass below would clear just the
    // zeros.
    if (unit)
        for (const char* item : {"VH ostatní", "VH ostatní budoucí", "Reprodukční hodnota",
                                 "Reprodukční hodnota budoucí", "Reprodukční hodnota ostatní",
                                 "Reprodukční hodnota ostatní budoucí"})
            recap->SetDouble(item, NaN());
    for (const char* item : {"Reprodukční hodnota", "Reprodukční hodnota ostatní", "Reprodukční hodnota budoucí",
                             "Reprodukční hodnota ostatní budoucí", "VH ostatní", "VH ostatní budoucí",
                             "Výnosová hodnota", "Výnosová hodnota budoucí", "Srovnávací hodnota"})
        zeroToNone(item);
}

// Whether the cost value of the state is printed: a used object of the
// buildings whose cost method has a unit price and gives a value. A method
// without one (a flat valued by comparison and yield alone) gives no value
// to print.
bool costValuePrinted(Context& c, const char* bundleName)
{
    // The item is tested to be a bundle first, so an estimate without it gives false. One method
    // that qualifies is enough, and the search ends there.
    TKaList* bundle = c.est->TestData(bundleName) == DT_BUNDLE ? c.est->GetBundle(bundleName) : nullptr;
    for (unsigned short i = 0; bundle && i < bundle->GetSize(); ++i) {
        auto* object = dynamic_cast<TKaObject*>(bundle->GetItem(i));
        if (!object || !object->GetData() || !object->GetData()->GetBool("Is used") || !object->IsOfGroup("SG_OBJEKTY"))
            continue;
        for (unsigned short m = 0; m < object->GetMethodCount(); ++m) {
            TKaMethod* method = object->GetMethod(m);
            if (!method || !method->GetVariant() || method->GetVariant()->Kind != kCostKind ||
                !method->GetInputData())
                continue;
            // A price that is missing or zero rules out this method, and the search goes on with
            // the next one, also in other objects.
            const double price = method->GetInputData()->GetDouble("Jedn_cena");
            if (std::isnan(price) || price == 0.0)
                continue;
            // A building's unit price that gives no value (a completion of
            // 0 %) values nothing either; a unit's cost method gives no
            // value of its own (its value is its unit price's), and prints
            // with its unit price.
            if (c.view->GetBool("IsJednotka"))
                return true;
            MethodPriceResult record;
            // The value is calculated anew instead of being read from the recapitulation. The
            // record is needed for the call but is not used afterwards.
            const double value = method->Calculate(record);
            if (!std::isnan(value) && value != 0.0)
                return true;
        }
    }
    return false;
}

// A value of the recapitulation that a method gave: a number, not zero.
bool recapValued(Context& c, const char* item)
{
    // The kind of the item is checked before it is read, so a missing recapitulation or item
    // counts as not valued. NaN needs its own test, since NaN != 0.0 is true and would pass for a
    // value.
    TKaDataObject* recap = Sub(c.est, "Rekapitulace");
    const double value = recap && recap->TestData(item) == DT_DOUBLE ? recap->GetDouble(item) : NaN();
    return !std::isnan(value) && value != 0.0;
}

// The chapters of the report print only what was valued: a state's cost
// value, its yield and the comparison that gave no value (a state with
// nothing entered, a completion of 0 %) leave their chapters out, as their
// lines in the recapitulation are left out.
void costValueFlags(Context& c)
{
    c.view->SetBool("Is věcná hodnota", costValuePrinted(c, "Objects"));
    c.view->SetBool("Is věcná hodnota budoucí", costValuePrinted(c, "ObjectsF"));
    // The page "Výnosová metoda" values the current state, or the future
    // one of a building valued in its future state alone; the second page
    // the future state beside the current one.
    const bool income = c.est->GetBool("Is Výnosová metoda");
    const bool both = c.view->GetBool("IsFullBS");
    // For a building with "Typ stavby" 2 a future state is valued without objects of its own:
    // "IsBS" is true and "IsFullBS" false, so the first page is judged by the future yield and the
    // second stays off. With 4 or 5 both flags are true and each page is judged by its own state.
    const bool futureOnly = c.view->GetBool("IsBS") && !both;
    c.view->SetBool("Is výnosová hodnota",
                    income && recapValued(c, futureOnly ? "Výnosová hodnota budoucí" : "Výnosová hodnota"));
    c.view->SetBool("Is výnosová hodnota budoucí", income && both && recapValued(c, "Výnosová hodnota budoucí"));
    c.view->SetBool("Is porovnávací hodnota",
                    recapValued(c, "Porovnávací hodnota") || recapValued(c, "Porovnávací hodnota budoucí"));
}

// Stands late in the run because it empties zeros in the estimate's recapitulation, which the
// earlier steps still read or write as numbers.
void recapCleanUp(Context& c)
{
    TKaDataObject* recap = Sub(c.est, "Rekapitulace");
    if (!recap)
        return;
    recapNoValues(recap, c.view->GetBool("IsJednotka"));
    for (TKaDataObject* doc : Rows(recap, "Nabývací doklady"))
        doc->SetString("Druh dokladu", bookName(cbKupniCenaN, Str(doc, "Druh dokladu code")));
}

// ---------------------------------------------------------------------------
// Supervision, risks, routing, attachments

void floodInsurance(Context& c)
{
    TKaDataObject* site = Sub(c.est, "Místopis a rizika");
    if (!site)
        return;
    const unsigned char v = site->GetByte("Pojištění proti povodni");
    if (v == 1)
        site->SetString("Pojištění proti povodni txt", "doporučuji");
    else if (v == 2)
        site->SetString("Pojištění proti povodni txt", "není nutné");
}

// Splits the mask "Druhy rizik" into single items. supervision reads two of them for its list of
// restrictions and futureState copies the flood flag, so this step has to come before both. An
// unset mask counts as no risks.
void riskFlags(Context& c)
{
    TKaDataObject* site = Sub(c.est, "Místopis a rizika");
    if (!site)
        return;
    const std::uint32_t bits = site->GetDword("Druhy rizik");
    const std::uint32_t b = bits == kDwordNone ? 0 : bits;
    site->SetByte("Záplavové území", (b & 0x1) ? 1 : 0);
    site->SetBool("Ostatní omezení", (b & 0x400) != 0);
    site->SetBool("Předkupní právo", (b & 0x800) != 0);
    site->SetBool("Ostatní FP omezení", (b & 0x1000) != 0);
}

void routing(Context& c)
{
    TKaDataObject* est = c.est;
    // Derived from the text: a non-empty description of risks left out of the price turns the flag
    // on, and deleting the description turns it off.
    if (TKaDataObject* site = Sub(est, "Místopis a rizika"))
        site->SetBool("Nezohledněná rizika", !Str(site, "Nezohledněná rizika v OC").IsEmpty());
    // Without a workflow id the route follows from the branch; with one, the choice is 1 and the
    // branch is not looked at. An empty, unknown or codeless branch takes the ordinary route, like
    // a known one whose value is not 22.
    if (Str(est, "ID Workflow").IsEmpty()) {
        est->SetDword("SmerovaniChoice", 0);
        const TKaString branch = Str(est, "Pobočka");
        const BookCodeItem* entry = branch.IsEmpty() ? nullptr : FindBookCodeByCodeText(branch.c_str(), BranchTable());
        if (entry && entry->P1 && *entry->P1 && entry->Value == 22) {
            est->SetDword("SmerovaniWF", 1);
        } else {
            est->SetDword("SmerovaniWF", 0);
            est->SetString("Pobočka P1", branch);
        }
    } else {
        est->SetDword("SmerovaniChoice", 1);
    }
}

// The file name without its folder.
TKaString bareName(const TKaString& path)
{
    // Remembers the place after the last separator seen. "C:\docs\plan.pdf" gives "plan.pdf", and
    // the colon also covers "C:plan.pdf". A text without separators comes back whole, one that
    // ends in a separator comes back empty.
    const char* p = path.c_str();
    const char* cut = p;
    for (const char* q = p; *q; ++q)
        if (*q == '/' || *q == '\\' || *q == ':')
            cut = q + 1;
    return TKaString(cut);
}

// Builds the separate tree "ToXML" with the documents marked "Podatelna": document, its sheets,
// and the file names of each sheet. It copies names and counts, not the content of the files.
void attachmentsForXml(Context& c)
{
    TKaDataObject* docs = Sub(c.est, "Podklady");
    TKaList* toXml = Emptied(docs, "ToXML");
    // One mask per file slot, where bit n says that a sheet of layout n uses the slot. For layout
    // 6 the bit is 0x40: it is set in 0x3EC, 0x3E8 and 0x3C0 but not in 0x380, so Soubor1 to
    // Soubor4 go out. A new layout needs its bit in the mask of each slot it uses.
    static const std::uint32_t kLayouts[8] = {0xFFFFFFFFu, 0x3EC, 0x3E8, 0x3C0, 0x380, 0x300, 0x200, 0x200};
    for (TKaDataObject* doc : Rows(docs, "Podklady")) {
        if (!doc->GetBool("Podatelna"))
            continue;
        TKaDataObject* record = AppendNew(toXml, &DC_QZ_PODKLAD);
        record->SetBool("Podklad", doc->GetBool("Podklad"));
        record->SetBool("Příloha", doc->GetBool("Příloha"));
        record->SetBool("Podatelna", doc->GetBool("Podatelna"));
        record->SetDword("Počet stran", doc->GetDword("Počet stran"));
        record->SetDword("Počet stran foto", doc->GetDword("Počet stran foto"));
        record->SetDword("Počet souboru", doc->GetDword("Počet souboru"));
        record->SetString("Text", Str(doc, "Text"));
        TKaList* files = ListOf(record, "Soubory");
        for (TKaDataObject* sheet : Rows(doc, "Soubory")) {
            TKaDataObject* f = AppendNew(files, &DC_QZ_SOUBOR);
            f->SetString("Titulek", Str(sheet, "Titulek"));
            const unsigned char layout = sheet->GetByte("Druh podkladu");
            f->SetByte("Druh podkladu", layout);
            f->SetDword("Počet stran", sheet->GetDword("Počet stran"));
            f->SetDword("Počet stran foto", sheet->GetDword("Počet stran foto"));
            f->SetDword("Počet souboru", sheet->GetDword("Počet souboru"));
            TKaList* names = ListOf(f, "Soubory");
            for (int i = 0; i < 8; ++i) {
                // Soubor1 goes out for every layout; the others for the
                // layouts whose bit is set.
                if (i > 0 && (layout >= 32 || !(kLayouts[i] & (1u << layout))))
                    continue;
                TKaString item;
                item.PrintF("Soubor%d", i + 1);
                if (sheet->TestData(item.c_str()) != DT_FILE)
                    continue;
                TKaFile* file = sheet->GetFile(item.c_str());
                // An empty slot is an item without a file or with a file of zero length. It gets
                // no row, so the rows may be fewer than the slots of the layout.
                if (!file || file->GetSize() == 0)
                    continue;
                TKaDataObject* name = AppendNew(names, &DC_QZ_XMLSOUBOR);
                name->SetString("Nazev", bareName(TKaString(file->GetFileName())));
                TKaString caption;
                caption.PrintF("Popis%d", i + 1);
                // A document sheet's description is the path the file was
                // chosen from on this computer: only its name goes to the bank.
                const TKaString description = Str(sheet, caption.c_str());
                name->SetString("Popis", qzpodklady::IsDocumentKind(layout) ? bareName(description) : description);
            }
        }
    }
}

struct Purpose {
    // The number handed to BitIsSet, not a mask. The same number is written out with two digits as
    // the key of the purpose, so 7 becomes "07".
    unsigned bit;
    // The item of "Supervize" to turn on. Several purposes share one flag, and null means that the
    // purpose has none and appears just in the text and the keys.
    const char* flag;
    const char* text;
};
const Purpose kPurposes[] = {
    {1, "Účel koupě", "nákup nemovitosti"},
    {2, "Účel výstavba", "výstavba nemovitosti"},
    {3, "Účel rekonstrukce", "rekonstrukce nemovitosti"},
    {7, "Účel vypořádání", "vypořádání dědického podílu na nemovitosti"},
    {8, "Účel vypořádání", "vypořádání úvěru na investice do nemovitosti"},
    {9, "Účel vypořádání", "vypořádání půjčky na investice do nemovitosti"},
    {10, nullptr, "jiné"},
    {11, "Účel vypořádání", "vypořádání SJM na nemovitosti"},
    {12, "Účel rekonstrukce", "neúčelový"},
    {13, "Bez účelu", "úhrada členského podílu"},
    {14, "Účel koupě bytu", "úhrada za převod členských práv a povinností"},
};

const CodeText kUsePosition[] = {{0, "výborná"}, {1, "dobrá"}, {2, "neutrální"}, {3, "nevhodná"}};
const CodeText kRating[] = {{-1, "bez vlivu na OC"},
                            {0, "A - dopad na snížení OC do 15 %"},
                            {1, "B - dopad na snížení OC do 15-30 %"},
                            {2, "C - dopad na snížení OC nad 30 %"}};

// Completes the supervision record and the risk texts of the site. It reads the flags made by
// riskFlags, and futureState afterwards copies some of its results.
void supervision(Context& c)
{
    TKaDataObject* est = c.est;
    TKaDataObject* sup = Sub(est, "Supervize");
    if (sup) {
        // The flags are cleared as a group first, because the loop below just turns them on. A
        // purpose that is no longer chosen would otherwise keep its flag.
        for (const char* f : {"Účel výstavba", "Účel koupě", "Účel koupě bytu", "Účel rekonstrukce", "Účel vypořádání",
                              "Bez účelu"})
            sup->SetBool(f, false);
        TKaList* purposes = Emptied(sup, "Účel úvěru");
        TKaString text;
        const std::uint32_t bits = sup->GetDword("Účel úvěru code");
        for (const Purpose& p : kPurposes) {
            if (bits == kDwordNone || !BitIsSet(bits, p.bit))
                continue;
            if (p.flag)
                sup->SetBool(p.flag, true);
            JoinComma(text, p.text);
            TKaDataObject* key = AppendNew(purposes, &DC_OLIN_KEY);
            key->SetDword("Key", 0x39FF);
            TKaString number;
            number.PrintF("%02u", p.bit);
            key->SetString("P1", number);
        }
        sup->SetString("Účel txt", text);
        sup->SetString("Typ úvěru txt", bookName(cbTypUverSup, Str(sup, "Typ úvěru")));
        sup->SetString("Forma užívání txt", bookName(cbFormUziv, Str(est, "Ocenění.Forma užívání")));
    }

    TKaDataObject* site = Sub(est, "Místopis a rizika");
    if (site) {
        site->SetString("Poloha vzhledem k užívání txt",
                        TextOf(kUsePosition, site->GetByte("Poloha vzhledem k užívání")));
        site->SetString("Poloha v obci txt", bookName(cbPolohaNem, Str(site, "Poloha v obci kód")));
        static const CodeText walk[] = {{1, "MHD"}, {2, "železnice"}, {4, "autobus"}};
        static const CodeText car[] = {{1, "dálnice / silnice I. třídy"}, {2, "silnice II. třídy"}};
        site->SetString("Dostupnost pesky txt", bitNames(walk, site->GetDword("DostupnostPesky")));
        site->SetString("Dostupnost autem txt", bitNames(car, site->GetDword("DostupnostAutem")));
    }
    est->SetString("Rekapitulace.Obchodovatelnost txt",
                   TextOf(kMarketability, est->GetByte("Rekapitulace.Obchodovatelnost")));

    if (sup) {
        const bool land = c.type >= 130 && c.type <= 150;
        // Land types give 2. For other properties the value is 1 without a row in the list of
        // parcels and 0 with at least one.
        sup->SetByte("Typ nemovitosti", land ? 2 : (Rows(est, "Ocenění pozemku.Pozemky").empty() ? 1 : 0));
        // A missing coefficient counts as 0, so the pledge values become 0 and not empty. An empty
        // pledge value therefore means that the price itself is missing.
        const double k = Or0(sup->GetDouble("Koeficient nemovitosti"));
        static const std::pair<const char*, const char*> pledges[] = {
            {"Obvyklá cena stávající", "Zástavní hodnota stávající"},
            {"Varianta cena stávající", "Zástavní hodnota stávající varianta"},
            {"Obvyklá cena budoucí", "Zástavní hodnota budoucí"},
            {"Varianta cena budoucí", "Zástavní hodnota budoucí varianta"},
            {"Minimální cena budoucí", "Zástavní hodnota minimální"}};
        for (const auto& [from, to] : pledges) {
            const double price = est->GetDouble((TKaString("Rekapitulace.") + from).c_str());
            // Rounds to whole thousands by rounding price * k / 1000 and multiplying back. A price
            // of 2 345 678 with k = 0.7 gives 1641.97, rounded to 1642, hence 1 642 000.
            sup->SetDouble(to, std::isnan(price) ? NaN() : RoundInt(price * k * 0.001) * 1000.0);
        }
        TKaDataObject* bank = QZOptionGroup(9);
        const TKaString tech = Str(bank, "Technik ičo");
        sup->SetBookCode("Prohlídku provedl ID", tech);
        sup->SetBookCode("Supervizi provedl ID", tech);
        sup->SetString("Prohlídku provedl datum", Str(est, "Datum prohlídky"));
        sup->SetString("Supervizi provedl datum", Str(est, "Datum vyhotovení"));
        // Zero means that the technician from the options approves as well. Any other value takes
        // the person in "Supervizi schválí ID", and just then is the approver's name written to
        // the view. If the person is not in the estimators' table, neither item is changed.
        const unsigned char approves = sup->GetByte("Supervizi schválí");
        const BookCodeItem* entry = technician(approves != 0 ? Str(sup, "Supervizi schválí ID") : tech);
        if (entry) {
            if (approves != 0)
                c.view->SetString("Schvalovatel", nameOf(entry));
            sup->SetDword("Supervizi schválí VAL", static_cast<std::uint32_t>(CodeBookCodeOf(entry->P1)));
        }
    }

    if (site) {
        TKaString limits;
        bool any = false;
        // "Předkupní právo" and "Ostatní omezení" were set by riskFlags in this run, while "Věcné
        // břemeno" is read as it is stored. The joined text and the yes/no flag come from the same
        // loop, so they agree.
        for (const auto& [item, name] : {std::pair{"Věcné břemeno", "věcné břemeno"},
                                         std::pair{"Předkupní právo", "předkupní právo"},
                                         std::pair{"Ostatní omezení", "ostatní omezení"}})
            if (site->GetBool(item)) {
                JoinComma(limits, name);
                any = true;
            }
        site->SetString("Omezení vlastnických práv txt", limits);
        site->SetBool("Is Omezení práv", any);
        const std::uint32_t rating = site->GetDword("Rating rizika");
        // The rating is stored unsigned but the table uses -1 for "bez vlivu na OC". The cast to a
        // signed 32-bit number makes the stored 0xFFFFFFFF match it; without the cast, a 64-bit
        // long would hold 4294967295 and find nothing.
        site->SetString("Rating rizika txt", TextOf(kRating, static_cast<std::int32_t>(rating)));
        struct Risk {
            std::uint32_t bit;
            const char* name;
            const char* text;
            // True for a risk that by its mere presence sets "Is titul rizika", whether or not it
            // is included in the price.
            bool title;
        };
        static const Risk risks[] = {
            {0x1, "Záplavová oblast", "Záplavová oblast popis", false},
            {0x2, "Zánik stavby", "Zánik stavby popis", true},
            {0x4, "Nedořešený přístup", "Nedořešený přístup popis", true},
            {0x8, "Věcná břemena", "Věcné břemeno popis", true},
            {0x20, "Riziko hluku / vibrací", "Hluk popis", false},
            {0x40, "Riziko znečištění", "Znecisteni popis", false},
            {0x80, "Ostatní přírodní rizika", "Prirodni rizika popis", false},
            {0x100, "Sociální riziko", "Socialni riziko popis", true},
            {0x200, "Stavba na cizím pozemku", "Cizi pozemek popis", true},
            {0x400, "Ostatní omezení", "Ostatní omezení popis", false},
            {0x800, "Předkupní právo", "Předkupní právo popis", false},
            {0x1000, "Ostatní finanční / právní omezení", "Ostatní FP omezení popis", false},
        };
        std::uint32_t bits = site->GetDword("Druhy rizik");
        std::uint32_t included = site->GetDword("Druhy rizik ano");
        // An unset mask is taken as no bits; used directly, it would list risks that nobody chose.
        if (bits == kDwordNone)
            bits = 0;
        if (included == kDwordNone)
            included = 0;
        TKaList* list = Emptied(site, "Seznam omezení");
        // Position 3, "nevhodná", sets the flag even if no risk is listed.
        bool title = site->GetByte("Poloha vzhledem k užívání") == 3;
        for (const Risk& r : risks) {
            if (!(bits & r.bit))
                continue;
            TKaDataObject* e = AppendNew(list, &DC_QZ_SEZNAM_OMEZENI_ITEM);
            e->SetString("Název omezení", r.name);
            // The second mask says which of the listed risks the price already covers. With "Druhy
            // rizik" 0x9 and "Druhy rizik ano" 0x8 the list has two rows: the flood area not
            // included and the easements included. The easements also turn on the title flag.
            e->SetBool("Zahrnuto v ceně", (included & r.bit) != 0);
            CopyRich(e, "Popis", site, r.text);
            title = title || r.title;
        }
        site->SetBool("Is titul rizika", title);
    }
}

void attachmentCounts(Context& c)
{
    std::uint32_t pages = 0, photos = 0, files = 0;
    // An unset count is the reserved "none" value, not zero, and would swamp the sum if it were
    // added.
    auto count = [](std::uint32_t v) { return v == kDwordNone ? 0u : v; };
    for (TKaDataObject* doc : Rows(c.est, "Podklady.Podklady")) {
        // Pages and photos are summed over the documents marked "Příloha", files over those marked
        // "Podatelna". The two marks are independent, so one document may count in both sums or in
        // neither.
        if (doc->GetBool("Příloha")) {
            pages += count(doc->GetDword("Počet stran"));
            photos += count(doc->GetDword("Počet stran foto"));
        }
        if (doc->GetBool("Podatelna"))
            files += count(doc->GetDword("Počet souboru"));
    }
    c.view->SetWord("Počet stran příloh", static_cast<std::uint16_t>(pages));
    c.view->SetWord("Počet souboru", static_cast<std::uint16_t>(files));
    // Subtracted as signed numbers: with unsigned ones, more photo pages than pages would wrap to
    // a huge count. Twelve pages with five of them photos give 7.
    g_attachmentPages = static_cast<int>(pages) - static_cast<int>(photos);
}

void photoFlags(Context& c)
{
    for (TKaDataObject* doc : Rows(c.est, "Podklady.Podklady"))
        for (TKaDataObject* sheet : Rows(doc, "Soubory")) {
            const unsigned char layout = sheet->GetByte("Druh podkladu");
            // Each flag is written on each run, so a sheet whose layout was changed loses its old
            // flag. The conditions exclude one another, so at most one is true. Layouts 1 and 30
            // share the first, and a layout not named here leaves them all false.
            sheet->SetBool("IsDruhFoto1", layout == 1 || layout == 30);
            sheet->SetBool("IsDruhFoto2", layout == 2);
            sheet->SetBool("IsDruhFoto3", layout == 3);
            sheet->SetBool("IsDruhFoto33", layout == 5);
            sheet->SetBool("IsDruhFoto4", layout == 6);
            sheet->SetBool("IsDruhFoto5", layout == 7);
            sheet->SetBool("IsDruhFoto6", layout == 8);
            sheet->SetBool("IsDruhFoto8", layout == 9);
        }
}

void buildingTexts(Context& c)
{
    if (!c.current)
        return;
    c.view->SetString("Typ budovy txt", BuildingKindText(c.current->GetByte("AdditionalQZ.Typ budovy")));
    BuildConstructionPrintPairs(ListOf(c.view, "Konstrukce tisk"), ListOf(c.current, "Vybaveni"));
}

// Collects what the steps share and runs them in a fixed order. The steps pass results to one
// another through items of the estimate and the view, so the order is part of the logic. The
// caller must pass a review with estimate data, since est is used here without a test.
void fill(TKaReview* review, TKaDataObject* view)
{
    Context c;
    c.review = review;
    c.est = review->GetReviewData();
    c.view = view;
    c.type = c.est->GetWord("Typ nemovitosti");
    // Integer division drops the last digit: types 100 to 109 are group 10.
    c.group = c.type / 10;
    const unsigned char multi = c.est->GetByte("Multi LV");
    // An unset byte is a value of its own and not zero, so both have to be excluded before the
    // estimate counts as having several title deeds.
    c.multiLV = multi != 0 && multi != kByteNone;
    c.deeds = CountedTitleDeeds(review);
    // Null when the estimate has no present object with a method. The steps that use it test for
    // that, and the valued building is then the unset value.
    c.current = review->FindObjectMethodData("SG_OBJEKTY", false);
    c.valued = c.current ? c.current->GetDword("IdStavbaLV") : kDwordNone;
    ClearUnitAreaFlags();

    header(c);
    comparison(c);
    ordererLines(c);
    DeedTexts(c);
    buildingTexts(c);
    UnitAreas(c);
    LandTotals(c);
    priceIndicators(c);
    otherStructuresAndYield(c);
    floodInsurance(c);
    clientLines(c);
    HouseNumber(c);
    documentKind(c);
    emailList(c);
    riskFlags(c);
    clientCopy(c);
    utilitiesAndFutureReset(c);
    persons(c);
    DeedIndexLists(c);
    BuildingLists(c);
    routing(c);
    attachmentsForXml(c);
    supervision(c);
    futureState(c);
    attachmentCounts(c);
    recapCleanUp(c);
    costValueFlags(c);
    photoFlags(c);
    // Destroys the rows made for missing or full lists. It has to stay behind the last step,
    // because the steps still write into those rows.
    Spares().clear();
}

}  // namespace

// Creates the view before checking the review, so the caller gets an object even when there is
// nothing to fill it with. A created view belongs to the caller. The result is 0.0 in each case
// and does not tell whether the view was filled.
double BuildQZOutputView(TKaReview* review, TKaDataObject** view)
{
    if (!view)
        return 0.0;
    if (!*view)
        *view = new TKaDataClassObject(&DC_QZ_ODHAD_V);
    // The steps address items by name that belong to this data class, so a review of another class
    // is turned away with the view left as it was.
    if (!review || !review->GetReviewData() || review->GetReviewData()->GetDataClass() != &DC_QZ_ODHAD)
        return 0.0;
    // Everything the view writes is rebuilt from the estimate's own items
    // on every output, so a run never asks for the estimate to be saved: an
    // estimate saved with older derived items is exported, and closed,
    // without a question, and an estimate with unsaved edits is marked by
    // the edits themselves.
    fill(review, *view);
    return 0.0;
}

// Fills the caller's object if there is one; otherwise it makes a new view, which this function
// keeps. The caller must not delete a view received that way.
double QZOutputViewSlot(TKaReview* review, TKaDataObject** view)
{
    // The views handed out, one per review; intentionally never destroyed at
    // exit (the data classes may be gone by then).
    static auto* views = new std::map<TKaReview*, std::unique_ptr<TKaDataObject>>();
    if (view && *view)
        return BuildQZOutputView(review, view);  // the caller's own object
    // The new view is built completely before it replaces the kept one of the same review. The
    // replacement destroys the older view, so a pointer from an earlier call for that review must
    // not be used after this one. With a null view argument the run still takes place and
    // refreshes the derived items of the estimate.
    TKaDataObject* made = nullptr;
    BuildQZOutputView(review, &made);
    if (view)
        *view = made;
    (*views)[review].reset(made);
    return 0.0;
}
