/*
 * Builds the title page of a bank estimate and keeps the estimate, the review's other pages and
 * the side bar in step with what the valuer enters there. Build makes the panels and then connects
 * the handlers; from there a change of a field runs its handler, which reads the estimate again
 * rather than trusting the passed value in most of the choices. The property type, building type
 * and methodology decide which panels, pages and page parameters apply, while the dates and the
 * parties copy from one another. Handlers take a FromLoaded flag: a stored estimate being shown
 * sets up the controls and pages, and the larger rewrites of data and the side bar rebuild wait
 * for a change by the valuer. The validators at the top hold no state and return false with a
 * message for the user.
 */
#include "bank/pages/FQZTitulniStrana.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaControlMake.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaPicture.h"
#include "Kalix/controls/KaRadioGroup.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kadate.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kafile.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/core/Validate.h"
#include "bank/model/CodeBooks.h"
#include "bank/model/QZLVCopy.h"
#include "bank/model/QZOdhad.h"
#include "bank/model/QZSupervision.h"
#include "bank/model/QZTitleDeeds.h"
#include "photo/FFotoEditor.h"
#include "bank/pages/FQZNalez.h"
#include "bank/pages/FQZSupervize.h"
#include "bank/pages/FotoLayouts.h"
#include "bank/pages/QZPageSupport.h"
#include "model/Posudek.h"
#include "model/ReviewTypeQuorvia.h"
#include "model/ReviewTypes.h"
#include "platform/lexicon/Lexikon.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Pictures.h"
#include "platform/win/FileNameFit.h"
#include "Kalix/core/Kastream.h"
#include "shell/FMainWindow.h"
#include "Kalix/controls/KaOwnerDocument.h"

using kacontrols::Make;
using qzpage::CopyItem;
using qzpage::DeleteNativeFile;
using qzpage::FindPlaces;
using qzpage::OG_QUORVIA_GROUP;
using qzpage::PageEdit;
using qzpage::PageLabel;
using qzpage::PagePanel;
using qzpage::PlaceOfAnswer;
using qzpage::QZDistrictCode;
using qzpage::QZRegionCode;
using qzpage::SetBoolIfDiffers;
using qzpage::SetByteIfDiffers;
using qzpage::SetDwordIfDiffers;
using qzpage::SetPageCaption;
using qzpage::SetPageParams;
using qzpage::SetPageVisible;
using qzpage::SetStringIfDiffers;
using qzpage::ShowStatusNote;

// ---------------------------------------------------------------------------
// Tables and validations

namespace {

// The keys are what "Vypracovat jako" stores, as a byte, so renumbering the rows would change the
// meaning of saved estimates. The SEL_END row closes the table.
SelItem kPrepareAs[] = {
    {0, "Posudek se znaleckou doložkou", nullptr, 0},
    {1, "Odhad s koncesní listinou", nullptr, 0},
    {SEL_END, nullptr, nullptr, 0},
};

// The keys go into "Typ pozemku" as a byte. A new kind needs a new key placed before the SEL_END
// row; the existing keys have to keep their meaning for stored estimates.
SelItem kLandKinds[] = {
    {0, "RD - individ. (max. 2)", nullptr, 0}, {1, "RD - hromadné (3 a více)", nullptr, 0},
    {2, "Bytové domy", nullptr, 0},            {3, "Komerční", nullptr, 0},
    {4, "Průmysl, výroba", nullptr, 0},        {5, "Zemědělský", nullptr, 0},
    {6, "Lesní", nullptr, 0},                  {7, "Vodní plochy", nullptr, 0},
    {8, "Ostatní", nullptr, 0},                {SEL_END, nullptr, nullptr, 0},
};

// Appended to the position message for an internal estimate, where the first number has exactly
// two digits and no supplement mark is read.
const char* const kInternalNumberHelp =
    "Číslo odhadu musí být ve formátu 99/99/99. První číslo může být 2 místné, druhé císlo musí být 2 místné, "
    "třetí číslo 2, 3 nebo čtyřmístné.";
// The external counterpart: the first number may have three digits and a "-D" supplement may
// follow the last one.
const char* const kExternalNumberHelp =
    "Číslo odhadu musí být ve formátu 99/99/99 eventuelně s označením dodatku -D9. První číslo může být 2 či 3 "
    "místné, druhé císlo musí být 2 místné, třetí číslo 2, 3 nebo čtyřmístné. Označení dodatku musí být "
    "jednomístné nebo dvojmístné.";

// Compares plain characters instead of calling std::isdigit, so the result does not depend on the
// locale and a negative char from a UTF-8 byte is simply not a digit.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The one place where the folder is kept. A static inside the function is built at the first call,
// so setting it does not depend on the order in which source files initialise their globals.
TKaString& graphicsFolderSetting()
{
    static TKaString folder;
    return folder;
}

// An empty setting means the "Graphics/" folder by the program. Callers append a bare file name,
// so the result has to end with a separator.
TKaString GraphicsFolder()
{
    const TKaString& set = graphicsFolderSetting();
    return set.Length() ? set : GetExeDir() + "Graphics/";
}

// The page's own posted message and its two kinds.
constexpr UINT kPageMessage = WM_USER + 0x151;
// Both kinds travel in the message's WParam and are told apart in WndProc.
constexpr WPARAM kRereadDitto = 1;
constexpr WPARAM kShowNote = 2;

}  // namespace

// Stores the folder with a closing separator, because GraphicsFolder's callers join the file name
// directly: "C:/logos" becomes "C:/logos/". An empty text stays empty and so brings back the
// default folder.
void SetQZGraphicsFolder(const TKaString& folder)
{
    std::string f(folder.c_str(), folder.Length());
    if (!f.empty() && f.back() != '/' && f.back() != '\\')
        f += '/';
    graphicsFolderSetting() = TKaString(f.c_str());
}


// Reads the text from left to right with one cursor, i, shared by the two lambdas; the first part
// that does not fit records its place in failAt. For "12/3/2020" the second group takes one digit
// where two are needed, so failAt is 4 and the message names position 5.
bool ValidateQZEstimateNumber(const TKaString& text, bool external, std::uint32_t methodology, TKaString& message)
{
    const std::string s(text.c_str(), text.Length());
    // An empty number is not an error here, and methodology 1027 accepts whatever text was typed.
    if (s.empty() || methodology == 1027)
        return true;
    std::size_t i = 0;
    std::size_t failAt = std::string::npos;
    // A run of digits whose length lies in [lo, hi]; a wrong length fails at
    // the character after the run.
    const auto group = [&](std::size_t lo, std::size_t hi) {
        // The run is read to its end before its length is judged, so a group that is too long
        // fails behind its last digit and not at the first surplus one.
        const std::size_t start = i;
        while (i < s.size() && isDigit(s[i]))
            ++i;
        const std::size_t n = i - start;
        if (n < lo || n > hi) {
            failAt = i;
            return false;
        }
        return true;
    };
    const auto slash = [&]() {
        if (i < s.size() && s[i] == '/') {
            ++i;
            return true;
        }
        failAt = i;
        return false;
    };
    // The && chain stops at the first part that fails, which keeps failAt at the earliest fault.
    // Digit counts are 2 (or 3 when external), then 2, then 2 to 4.
    bool ok = group(2, external ? 3 : 2) && slash() && group(2, 2) && slash() && group(2, 4);
    // The supplement is optional and read for external estimates: "-", a capital "D" and a digit.
    // In "12/34/2020-X1" the dash is at index 10 and the "X" at 11, so position 12 is reported.
    if (ok && external && i < s.size() && s[i] == '-') {
        ++i;
        if (i >= s.size() || s[i] != 'D') {
            failAt = i;
            ok = false;
        } else if (++i >= s.size() || !isDigit(s[i])) {
            failAt = i;
            ok = false;
        }
    }
    if (ok)
        return true;
    // failAt counts from zero and the user counts from one. What precedes the failure is digits,
    // slashes and the like, one byte each, so the byte index is also the character position. A
    // text that ends too early reports the place just behind its end.
    message = TKaString("Číslo odhadu není v platném tvaru. Na pozici ") +
              TKaString(std::to_string(failAt + 1).c_str()) + " je zapsán chybný znak.\r\n\r\n" +
              (external ? kExternalNumberHelp : kInternalNumberHelp);
    return false;
}

// Accepts an empty text, otherwise a readable date from 1 January 2000, that day included, up to
// 14 days after today. The parser's own ErrorText is passed on when the text cannot be read. The
// limits are compared as whole day numbers, so the time of day plays no part.
bool ValidateQZDate(const TKaString& text, TKaString& message)
{
    if (text.Length() == 0)
        return true;
    TKaDateTime date;
    if (!date.DateFromString(text, dfDot)) {
        message = date.ErrorText;
        return false;
    }
    const int day = date.GetVCLDate();
    if (day > TKaDateTime::Today().GetVCLDate() + 14) {
        message = "Chybně zadané datum. Uvedené datum ještě nenastalo!";
        return false;
    }
    TKaDateTime first;
    first.EncodeDate(2000, 1, 1);
    if (day < first.GetVCLDate()) {
        message = "Chybně zadané datum. Zadané datum musí být po 1.1.2000";
        return false;
    }
    return true;
}

// Checks for 15 characters, ten digits and then five capitals A to Z, on a copy without
// surrounding spaces; the field's own text is not altered. An empty text passes. The external and
// required flags choose the wording of the message and do not change what is accepted.
bool ValidateQZWorkflowId(const TKaString& text, TKaString& message, bool external, bool required)
{
    std::string s(text.c_str(), text.Length());
    while (!s.empty() && s.front() == ' ')
        s.erase(s.begin());
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    if (s.empty())
        return true;
    // The first rule broken, and with it the whole form at once, so that
    // one box tells all there is to know.
    const char* broken = nullptr;
    // The length is tested first because the loops below index characters 0 to 14 without looking
    // at the size again.
    if (s.size() != 15) {
        broken = external ? "Identifikátor zakázky musí obsahovat 15 znaků."
                          : "Hash Id workflow musí obsahovat 15 znaků.";
    } else {
        // The test of broken ends the loops at the first bad character, so one rule is reported.
        // "123456789XABCDE" fails here at index 9, and the loop over the letters is then skipped.
        for (std::size_t i = 0; i < 10 && !broken; ++i)
            if (!isDigit(s[i]))
                broken = external ? "Prvních 10 znaků identifikátoru zakázky musí obsahovat pouze číslice."
                                  : "Prvních 10 znaků Hash Id workflow musí obsahovat pouze číslice.";
        for (std::size_t i = 10; i < 15 && !broken; ++i)
            if (s[i] < 'A' || s[i] > 'Z')
                broken = external ? "Posledních 5 znaků identifikátoru zakázky musí obsahovat velká písmena."
                                  : "Posledních 5 znaků Hash Id workflow musí obsahovat velká písmena.";
    }
    if (!broken)
        return true;
    // An external order without the requirement gets the general description of the form; an
    // internal estimate, or an external one that requires the identifier, gets the text about the
    // XML below.
    if (external && !required) {
        message = TKaString(broken) + "\r\n\r\n" + kQZWorkflowIdForm;
        return false;
    }
    // A field the bank's XML demands: no word of leaving it empty.
    message = TKaString(broken) + "\r\n\r\n" + (external ? "Identifikátor zakázky" : "Hash Id workflow") +
              " má 15 znaků: nejprve 10 číslic, za nimi 5 velkých písmen A až Z (například 1234567890ABCDE). Bez "
              "něj nelze odhad převést do XML ani odeslat.";
    return false;
}

// Limits the length alone: an empty or shorter IČO passes, and the characters are not examined.
bool ValidateQZIco(const TKaString& text, TKaString& message)
{
    if (text.Length() > 8) {
        message = "Hodnota IČO může obsahovat maximálně 8 znaků.";
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Building the page

namespace {

// Makes a check box bound through its reference to the named boolean item; the item's name is the
// link to the data, so it must match the name the handlers read from the estimate.
TKaCheckBox* check(TComponent* owner, TWinControl* parent, const char* name, const char* item, const char* caption,
                   int x, int y, int w)
{
    auto* c = Make<TKaCheckBox>(owner, parent, name, x, y, w, 20);
    c->SetReference(item);
    c->SetCaption(caption);
    return c;
}

// Makes a selection bound to the named item. The type must match how the item is stored, since the
// handlers read it with the getter of that width, for instance GetWord for "Typ nemovitosti" and
// GetDword for "Metodika".
TKaSelection* selection(TComponent* owner, TWinControl* parent, const char* name, const char* item,
                        TKaSelection::eSelectionIntType type, int x, int y, int w)
{
    auto* s = Make<TKaSelection>(owner, parent, name, x, y, w, 20);
    s->SetReference(item);
    s->IntType = type;
    s->SetAutoWidth(false);
    return s;
}

using S = TKaSelection;

// A field of the parties' panels: its label, its item and its place.
struct Field {
    const char* caption;
    const char* item;
    int x, y, w;
};

// Fields that start a row at x 8 have the wider label. The edit begins where the label ends, so a
// first-column edit stands at 88 and one whose label is at 250 stands at 320.
int labelWidth(const Field& f) { return f.x == 8 ? 80 : 70; }

}  // namespace

// FBuildingTypes has to exist before Build, which hands it to KaSelection2 as its list of choices.
TFQZTitulniStrana::TFQZTitulniStrana(TComponent* AOwner) : TKaFrame(AOwner)
{
    SetName("FQZTitulniStrana");
    SetBounds(0, 0, 1000, 760);
    FBuildingTypes = NumberedChoices(CodeBookTable(cbTypOceneni));
    Build();
}

// The page owns the array that NumberedChoices made for it, and it is freed here once for the
// page's whole life.
TFQZTitulniStrana::~TFQZTitulniStrana() { delete[] FBuildingTypes; }

void TFQZTitulniStrana::Build()
{
    // The left column.
    buildSubjectPanel();
    // Build the remaining panels of the column. Their tops are provisional, because
    // ArrangeLeftColumn works out the final ones below.
    buildLandPanel();
    buildDeedsPanel();
    buildDatesPanel();
    buildPicturePanel();
    // The right column.
    buildPartiesPanel();
    buildDispatchPanel();
    buildLogoPanel();
    // Gives the sales representative's rows their places, as they are built with top 0. It reads
    // the branch row's position, so the dispatch panel has to be built already.
    PlaceDispatch(true);
    // Land's panel starts hidden, and this must come before the arranging, which leaves room for
    // it when it is visible.
    KaPanel6->SetVisible(false);
    ArrangeLeftColumn();
    // Comes last because the connection dereferences controls from several panels, including the
    // list of client edits.
    connectHandlers();
}

// The subject: property type, valuation kind, methodology, number, the
// estimate's kind, the workflow id and the methods used.
void TFQZTitulniStrana::buildSubjectPanel()
{
    KaPanel1 = PagePanel(this, this, "KaPanel1", 0, 0, 470, 218);
    PageLabel(this, KaPanel1, "Typ nemovitosti:", 8, 10, 150);
    KaSelection1 = selection(this, KaPanel1, "KaSelection1", "Typ nemovitosti", S::itWord, 160, 8, 300);
    KaSelection1->SetParams(const_cast<SelItem*>(QZPropertyTypeTable()));
    KaSelection1->AlwaysChange = true;
    KaLabel22 = PageLabel(this, KaPanel1, "Typ ocenění:", 8, 36, 150);
    // The numbered choices are stored as a double word, of which BuildingType uses the low 16
    // bits.
    KaSelection2 = selection(this, KaPanel1, "KaSelection2", "Typ stavby", S::itDWord, 160, 34, 300);
    KaSelection2->SetParams(FBuildingTypes);
    KaSelection2->AlwaysChange = true;
    PageLabel(this, KaPanel1, "Metodika:", 8, 62, 150);
    KaSelection5 = selection(this, KaPanel1, "KaSelection5", "Metodika", S::itDWord, 160, 60, 300);
    KaSelection5->SetParams(const_cast<SelItem*>(QZMethodologyTable()));
    PageLabel(this, KaPanel1, "Číslo odhadu:", 8, 88, 150);
    KaStringEdit16 = PageEdit(this, KaPanel1, "KaStringEdit16", "Číslo odhadu", 160, 86, 160);
    KaLabel10 = PageLabel(this, KaPanel1, "Vypracovat jako:", 8, 114, 150);
    KaSelection10 = selection(this, KaPanel1, "KaSelection10", "Vypracovat jako", S::itByte, 160, 112, 300);
    KaSelection10->SetParams(kPrepareAs);
    // The caption, and with it the check's wording, depends on the kind of estimate;
    // KaSelection5ChangeData sets it anew for the bank's methodology.
    KaLabel14 = PageLabel(this, KaPanel1, "Hash Id workflow", 8, 140, 150);
    KaStringEdit27 = PageEdit(this, KaPanel1, "KaStringEdit27", "ID Workflow", 160, 138, 160);
    KaLabel47 = PageLabel(this, KaPanel1, "*", 324, 140, 10);
    INEX = check(this, KaPanel1, "INEX", "INEX", "INEX", 360, 138, 70);
    UsedVynosovaMetoda = check(this, KaPanel1, "UsedVynosovaMetoda", "Is Výnosová metoda",
                               "Použít v ocenění výnosovou  metodu", 8, 168, 280);
    UsedPrehledJednotek = check(this, KaPanel1, "UsedPrehledJednotek", "Is Přehled jednotek",
                                "Použít přehled jednotek", 8, 192, 280);
}

// Land: the access and the kind of the land.
void TFQZTitulniStrana::buildLandPanel()
{
    KaPanel6 = PagePanel(this, this, "KaPanel6", 0, 218, 470, 58);
    PageLabel(this, KaPanel6, "Přístup z ulice/silnice:", 8, 6, 150);
    KaStringEdit15 = PageEdit(this, KaPanel6, "KaStringEdit15", "Přístup ze silnice", 160, 4, 300);
    PageLabel(this, KaPanel6, "Typ pozemku:", 8, 32, 150);
    KaSelection9 = selection(this, KaPanel6, "KaSelection9", "Typ pozemku", S::itByte, 160, 30, 300);
    KaSelection9->SetParams(kLandKinds);
}

// How many title deeds, in how many cadastral areas.
void TFQZTitulniStrana::buildDeedsPanel()
{
    KaGroupBox2 = Make<TKaGroupBox>(this, this, "KaGroupBox2", 0, 310, 470, 96);
    // The group stores the index of the ticked button in "Multi LV": 0 for one deed, 1 for several
    // in one cadastral area, 2 for several in different areas. KaGroupBox2ChangeData and the
    // property type's handler depend on these numbers.
    KaGroupBox2->SetReference("Multi LV");
    KaGroupBox2->SetCaption("Nemovitosti jsou zapsány na:");
    const char* deedTexts[] = {"jednom listě vlastnictví", "více listech vlastnictví v jednom k.ú.",
                               "více listech vlastnictví v různých k.ú."};
    for (int i = 0; i < 3; ++i) {
        // The buttons lie 24 apart, at 20, 44 and 68 inside the group.
        auto* b = Make<TKaRadioButton>(this, KaGroupBox2, "", 12, 20 + 24 * i, 440, 20);
        b->Index = i;
        b->SetCaption(deedTexts[i]);
    }
}

// The dates of the inspection, of the state and of the estimate.
void TFQZTitulniStrana::buildDatesPanel()
{
    auto* dates = KaPanel4 = PagePanel(this, this, "KaPanel4", 0, 410, 470, 86);
    PageLabel(this, dates, "Datum místního šetření:", 8, 8, 170);
    KaStringEdit6 = PageEdit(this, dates, "KaStringEdit6", "Datum prohlídky", 180, 6, 110);
    CheckDotaznikByt = check(this, dates, "CheckDotaznikByt", "Dotaznik byt", "Dotazník - byt", 300, 6, 130);
    // Stays hidden until UpdateDotaznikVisibility finds an estimate that has the questionnaire.
    CheckDotaznikByt->SetVisible(false);
    PageLabel(this, dates, "Podle stavu ke dni:", 8, 34, 170);
    KaStringEdit13 = PageEdit(this, dates, "KaStringEdit13", "Datum započtení", 180, 32, 110);
    KaCheckBox5 = check(this, dates, "KaCheckBox5", "Datum započtení dtto", "dtto", 300, 32, 60);
    PageLabel(this, dates, "Datum vyhotovení:", 8, 60, 170);
    KaStringEdit7 = PageEdit(this, dates, "KaStringEdit7", "Datum vyhotovení", 180, 58, 110);
    KaCheckBox4 = check(this, dates, "KaCheckBox4", "Datum vyhotovení dtto", "dtto", 300, 58, 60);
}

// The picture of the title page.
void TFQZTitulniStrana::buildPicturePanel()
{
    auto* picture = KaPanel5 = PagePanel(this, this, "KaPanel5", 0, 520, 470, 230);
    PageLabel(this, picture, "Aktuální foto nemovitosti:", 8, 4, 300);
    PageLabel(this, picture, "(Informační obrázek na titulní stranu)", 8, 22, 300);
    KaImage1 = Make<TKaImage>(this, picture, "KaImage1", 8, 44, 260, 180);
    KaImage1->SetReference("Titulní obrázek");
}

// The orderer and the client.
void TFQZTitulniStrana::buildPartiesPanel()
{
    KaPanel3 = PagePanel(this, this, "KaPanel3", 480, 0, 520, 310);
    PageLabel(this, KaPanel3, "Objednatel:", 8, 4, 200)->Font()->SetStyle(TFontStyles() << fsBold);
    // Coordinates are relative to the panel, and x is that of the label. The item names double as
    // search keys in the loop below, so a renamed item must be renamed there too.
    const Field orderer[] = {
        {"Titul:", "Objednatel.Titul pred", 8, 28, 60},   {"Jméno:", "Objednatel.Jmeno", 150, 28, 110},
        {"Příjmení:", "Objednatel.Prijmeni", 8, 52, 150}, {"Oslovení:", "Objednatel.Osloveni", 250, 52, 120},
        {"Společnost:", "Objednatel.Spolecnost", 8, 76, 360}, {"Ulice:", "Objednatel.Ulice", 8, 100, 150},
        {"č. p.:", "Objednatel.CP", 250, 100, 50},        {"č. o.:", "Objednatel.CO", 380, 100, 50},
        {"Město:", "Objednatel.Mesto", 8, 124, 150},     {"PSČ:", "Objednatel.PSC", 250, 124, 70},
        {"IČO:", "Objednatel.ICO", 8, 148, 100},         {"Telefon:", "Objednatel.Telefon", 250, 148, 120},
    };
    for (const Field& f : orderer) {
        PageLabel(this, KaPanel3, f.caption, f.x, f.y + 2, labelWidth(f));
        auto* e = PageEdit(this, KaPanel3, "", f.item, f.x + labelWidth(f), f.y, f.w);
        // Three of the edits are remembered, as they are needed later: the town fills in the
        // postcode, and the IČO has a check of its own.
        if (std::strcmp(f.item, "Objednatel.Mesto") == 0)
            KaStringEdit19 = e;
        else if (std::strcmp(f.item, "Objednatel.PSC") == 0)
            KaStringEdit20 = e;
        else if (std::strcmp(f.item, "Objednatel.ICO") == 0)
            OrdererICO = e;
    }
    // The table's edits are made with empty names, so these two receive theirs once they have been
    // picked out.
    KaStringEdit19->SetName("KaStringEdit19");
    KaStringEdit20->SetName("KaStringEdit20");
    KaCheckBox9 = check(this, KaPanel3, "KaCheckBox9", "Klient neni objednatel", "Klient různý objednatele", 8, 176,
                        200);
    // "Klient.ICO" has to remain the last row: connectHandlers attaches the IČO check to
    // ClientEdits.back().
    const Field client[] = {
        {"Titul:", "Klient.Titul pred", 8, 202, 60},      {"Jméno:", "Klient.Jmeno", 150, 202, 110},
        {"Příjmení:", "Klient.Prijmeni", 8, 226, 150},    {"Společnost:", "Klient.Spolecnost", 8, 250, 360},
        {"IČO:", "Klient.ICO", 8, 274, 100},
    };
    for (const Field& f : client) {
        // Labels and edits are collected so that KaCheckBox9ChangeData can show or hide the client
        // as a whole and reread its fields.
        ClientLabels.push_back(PageLabel(this, KaPanel3, f.caption, f.x, f.y + 2, labelWidth(f)));
        ClientEdits.push_back(PageEdit(this, KaPanel3, "", f.item, f.x + labelWidth(f), f.y, f.w));
    }
}

// The data for sending the estimate and the sales representative.
void TFQZTitulniStrana::buildDispatchPanel()
{
    KaPanel8 = PagePanel(this, this, "KaPanel8", 480, 310, 520, 230);
    KaLabel40 = PageLabel(this, KaPanel8, "Údaje pro odeslání ocenění:", 8, 4, 300);
    KaLabel40->Font()->SetStyle(TFontStyles() << fsBold);
    KaLabel41 = PageLabel(this, KaPanel8, "Příslušná pobočka Quorvia:", 8, 30, 240);
    // The choices are not set here. They come from the branch table when the bank's methodology
    // applies, through OnSetParams or KaSelection5ChangeData.
    KaSelection11 = selection(this, KaPanel8, "KaSelection11", "Pobočka", S::itBookCode, 250, 28, 250);
    KaLabel42 = PageLabel(this, KaPanel8, "E-mail pro příjem kopie ocenění:", 8, 56, 240);
    KaStringEdit25 = PageEdit(this, KaPanel8, "KaStringEdit25", "Email", 250, 54, 250);
    KaLabel43 = PageLabel(this, KaPanel8, "(pokud je zapotřebí zadat více emailových adres oddělte je středníkem)", 8, 78,
                      510);
    KaLabel44 = PageLabel(this, KaPanel8, "Obchodní zástupce:", 8, 104, 200);
    KaLabel44->Font()->SetStyle(TFontStyles() << fsBold);
    // The y of 0 is a placeholder; PlaceDispatch moves both sales rows below the e-mail field.
    const Field sales1[] = {{"Titul:", "Obchodní zástupce.Titul pred", 8, 0, 50},
                            {"Jméno:", "Obchodní zástupce.Jmeno", 110, 0, 110},
                            {"Příjmení:", "Obchodní zástupce.Prijmeni", 296, 0, 140}};
    for (const Field& f : sales1) {
        // Narrower labels than in the parties' panel let three fields share a row: the last edit
        // starts at 296 + 66 = 362 and ends at 502, within the panel's 520.
        const int lw = f.x == 8 ? 40 : 66;
        SalesRow1.push_back(PageLabel(this, KaPanel8, f.caption, f.x, 0, lw));
        SalesRow1.push_back(PageEdit(this, KaPanel8, "", f.item, f.x + lw, 0, f.w));
    }
    SalesRow2.push_back(PageLabel(this, KaPanel8, "Společnost:", 8, 0, 80));
    SalesRow2.push_back(PageEdit(this, KaPanel8, "", "Obchodní zástupce.Spolecnost", 90, 0, 360));
}

// The bank's logo (hidden).
void TFQZTitulniStrana::buildLogoPanel()
{
    // Remains hidden until KaSelection5ChangeData meets the bank's methodology, which also colours
    // the shape and loads the picture.
    KaPanel9 = PagePanel(this, this, "KaPanel9", 480, 560, 520, 110);
    Shape1 = Make<TShape>(this, KaPanel9, "Shape1", 8, 4, 300, 100);
    Image1 = Make<TImage>(this, KaPanel9, "Image1", 18, 14, 280, 80);
    Image1->SetStretch(true);
    Image1->SetCenter(true);
    KaPanel9->SetVisible(false);
}

namespace {

// "1 jednotka", "2 jednotky", "5 jednotek".
std::string unitCount(int n)
{
    // Czech has one form for 1, another for 2 to 4 and a third for the rest, zero and numbers such
    // as 22 included.
    const char* word = n == 1 ? "jednotka" : n >= 2 && n <= 4 ? "jednotky" : "jednotek";
    return std::to_string(n) + " " + word;
}

// The question before units of the overview go: `opening` (what the valuer
// does) followed by the units it takes away, how many of each state's
// overview, and `closing`; true when answered "Ano" or when none would go.
bool unitsDroppedConfirmed(const TUnitRowsDropped& dropped, const std::string& opening, const char* closing)
{
    // Nothing would be lost, so the change goes through without a question.
    if (dropped.Current == 0 && dropped.Future == 0)
        return true;
    // With two current and five future units the middle reads "2 jednotky z přehledu jednotek a 5
    // jednotek z přehledu jednotek budoucího stavu"; a state that loses nothing is left out, along
    // with the " a ".
    std::string text = opening + " se odstraní ";
    if (dropped.Current > 0)
        text += unitCount(dropped.Current) + " z přehledu jednotek";
    if (dropped.Current > 0 && dropped.Future > 0)
        text += " a ";
    if (dropped.Future > 0)
        text += unitCount(dropped.Future) + " z přehledu jednotek budoucího stavu";
    text += closing;
    // Agreement is the explicit "Ano"; whatever other result the box gives counts as a refusal.
    return KaMessageBox(text.c_str(), "Potvrzení", KaBox::YesNo | KaBox::IconQuestion) == KaBox::IdYes;
}

// The units the valuer entered in the units overview that a change of the
// property type to `type` would take away (the overview of a set of units
// holds only the units used on the title deeds): the valuer is asked first,
// naming how many; true when the type may change.
bool typeChangeConfirmed(TKaReview* review, unsigned type)
{
    std::string name;
    // Looks up the caption of the new type for the question. A type that the table lacks leaves
    // the name empty and the question is still asked.
    for (const SelItem* t = QZPropertyTypeTable(); t && t->key != SEL_END; ++t)
        if (t->key == type && t->text)
            name = t->text;
    return unitsDroppedConfirmed(UnitRowsDroppedByType(review, type), "Změnou typu nemovitosti na „" + name + "“",
                                 " i s jejich místnostmi a cenami: přehled jednotek souboru obsahuje jen jednotky "
                                 "použité na listu vlastnictví. Chcete typ nemovitosti přesto změnit?");
}

// The units the valuer entered that unticking "Použít přehled jednotek"
// would take away (a set of units keeps its overview only while the box is
// ticked): asked first, naming how many; true when the box may change.
bool overviewChangeConfirmed(TKaReview* review, bool overview)
{
    // The same question as for the type, with its own count of the units lost and its own wording.
    return unitsDroppedConfirmed(UnitRowsDroppedByOverview(review, overview), "Zrušením přehledu jednotek",
                                 " i s jejich místnostmi a cenami. Chcete přehled jednotek přesto zrušit?");
}

}  // namespace

// The handlers of the choices, boxes and edits, the checks of the fields and
// the picture's conversion.
void TFQZTitulniStrana::connectHandlers()
{
    // Sets can to false when the valuer declines, so the units are named while they still exist.
    // The consequences of an accepted change are in KaSelection1ChangeData.
    KaSelection1->OnCanChange = [this](TObject*, std::int32_t v, bool& can) {
        can = typeChangeConfirmed(Review(), static_cast<unsigned>(v));
    };
    KaSelection1->OnChangeData = [this](TObject* s, std::int32_t v, bool l) { KaSelection1ChangeData(s, v, l); };
    KaSelection2->OnChangeData = [this](TObject* s, std::int32_t v, bool l) { KaSelection2ChangeData(s, v, l); };
    KaSelection5->OnChangeData = [this](TObject* s, std::int32_t v, bool l) { KaSelection5ChangeData(s, v, l); };
    KaSelection11->OnChangeData = [this](TObject* s, std::int32_t v, bool l) { KaSelection11ChangeData(s, v, l); };
    // Offers the branches under the bank's methodology. Without an estimate, or under another
    // methodology, the list is left as it is.
    KaSelection11->OnSetParams = [this](TObject*) {
        if (Estimate() && Estimate()->GetDword("Metodika") == QZ_METHODOLOGY_QUORVIA)
            KaSelection11->SetSpecParams(const_cast<BookCodeItem*>(BranchTable()));
    };
    KaGroupBox2->OnChangeData = [this](TObject* s, std::int32_t v, bool l) { KaGroupBox2ChangeData(s, v, l); };
    UsedVynosovaMetoda->OnChangeData = [this](TObject* s, bool v, bool l) { UsedVynosovaMetodaChangeData(s, v, l); };
    UsedPrehledJednotek->OnCanChange = [this](TObject*, bool v, bool& can) {
        can = overviewChangeConfirmed(Review(), v);
    };
    UsedPrehledJednotek->OnChangeData = [this](TObject* s, bool v, bool l) { UsedPrehledJednotekChangeData(s, v, l); };
    CheckDotaznikByt->OnChangeData = [this](TObject* s, bool v, bool l) { CheckDotaznikBytChangeData(s, v, l); };
    KaCheckBox4->OnChangeData = [this](TObject* s, bool v, bool l) { KaCheckBox4ChangeData(s, v, l); };
    KaCheckBox5->OnChangeData = [this](TObject* s, bool v, bool l) { KaCheckBox5ChangeData(s, v, l); };
    KaCheckBox9->OnChangeData = [this](TObject* s, bool v, bool l) { KaCheckBox9ChangeData(s, v, l); };
    KaStringEdit6->OnChangeData = [this](TObject* s, const TKaString& v, bool l) { KaStringEdit6ChangeData(s, v, l); };
    KaStringEdit13->OnChangeData = [this](TObject* s, const TKaString& v, bool l) {
        KaStringEdit13ChangeData(s, v, l);
    };
    KaStringEdit19->OnChangeData = [this](TObject* s, const TKaString& v, bool l) {
        KaStringEdit19ChangeData(s, v, l);
    };
    // The kind and the methodology are read at the moment of the check, so a number is judged by
    // the estimate's present settings. Without an estimate the methodology counts as 0 and the
    // normal form applies.
    KaStringEdit16->OnValidate = [this](TObject*, const TKaString& v, TKaString& m, bool& r) {
        TKaDataObject* e = Estimate();
        r = ValidateQZEstimateNumber(v, External(), e ? e->GetDword("Metodika") : 0, m);
    };
    // Ticking INEX makes the identifier required, which changes the message an external estimate
    // receives.
    KaStringEdit27->OnValidate = [this](TObject*, const TKaString& v, TKaString& m, bool& r) {
        TKaDataObject* e = Estimate();
        r = ValidateQZWorkflowId(v, m, External(), e && e->GetBool("INEX"));
    };
    KaStringEdit25->OnValidate = [](TObject*, const TKaString& v, TKaString& m, bool& r) {
        r = KaValidate::ValidateEmails(v.c_str(), m);
    };
    const auto ico = [](TObject*, const TKaString& v, TKaString& m, bool& r) { r = ValidateQZIco(v, m); };
    OrdererICO->OnValidate = ico;
    // The last client edit is the IČO because the client table in buildPartiesPanel ends with it.
    ClientEdits.back()->OnValidate = ico;
    const auto date = [](TObject*, const TKaString& v, TKaString& m, bool& r) { r = ValidateQZDate(v, m); };
    for (TKaStringEdit* e : {KaStringEdit6, KaStringEdit7, KaStringEdit13})
        e->OnValidate = date;
    // Turns whatever picture was inserted into a JPEG at the configured quality and gives its name
    // the matching ending. An empty picture is left alone together with its name.
    KaImage1->OnConvert = [](TImage* image, AnsiString& name, TObject*) {
        TPicture* picture = image->Picture();
        if (picture->Empty())
            return;
        auto jpeg = std::make_unique<TJPEGImage>();
        jpeg->Assign(picture->Graphic());
        // The resolution is taken from the old graphic, which must happen before SetGraphic puts
        // the new one in its place. release() hands the JPEG over to the picture.
        jpeg->XDpi = picture->Graphic()->XDpi;
        jpeg->YDpi = picture->Graphic()->YDpi;
        jpeg->CompressionQuality = fotolayout::JpegQuality();
        picture->SetGraphic(jpeg.release());
        std::string n = name.c_str();
        // A dot counts as the start of an ending when it stands after the last folder separator:
        // "dir/foto.png" becomes "dir/foto.jpg", while "a.b/foto" keeps its folder and becomes
        // "a.b/foto.jpg".
        const std::size_t dot = n.rfind('.');
        const std::size_t sep = n.find_last_of("/\\");
        if (dot != std::string::npos && (sep == std::string::npos || dot > sep))
            n.erase(dot);
        name = AnsiString((n + ".jpg").c_str());
    };
    KaImage1->OnGetPictureMatrix = [](TObject*, TPictureMatrix& m) { m.Resolution = fotolayout::PrintDpi(); };
    KaImage1->OnImageEdit = [this](TObject* s) { KaImage1ImageEdit(s); };
}

// ---------------------------------------------------------------------------
// State

TKaReview* TFQZTitulniStrana::Review() const { return FReview ? FReview : FindOwnerDocument<TKaReview>(const_cast<TFQZTitulniStrana*>(this)); }

// 0xFFFF stands for no estimate. Divided by ten it gives 6553, which matches none of the groups
// tested below, and it is too large for the building and multi-unit tests.
unsigned TFQZTitulniStrana::PropertyType() const
{
    return Estimate() ? Estimate()->GetWord("Typ nemovitosti") : 0xFFFFu;
}

// Keeps the low 16 bits of the stored double word, so 0x00010004 gives 4. Without an estimate the
// result is 0xFFFF, which is none of the values the handlers compare with.
std::uint32_t TFQZTitulniStrana::BuildingType() const
{
    return Estimate() ? Estimate()->GetDword("Typ stavby") & 0xFFFFu : 0xFFFFu;
}

// Any nonzero "Typ odhadu" counts as external; without an estimate the answer is false.
bool TFQZTitulniStrana::External() const { return Estimate() && Estimate()->GetByte("Typ odhadu") != 0; }

// Does nothing for a review without a window or when the window service is not installed, so the
// handlers may call it without checking. They call it after the pages' visibility is set, as the
// bar would otherwise be rebuilt from the earlier state.
void TFQZTitulniStrana::RebuildSideBar()
{
    TKaReview* review = Review();
    if (review && review->Window && ReviewWindowServices().UpdateSideBar)
        ReviewWindowServices().UpdateSideBar(review->Window, false);
}

namespace {

// A group is the property type divided by ten, so these are the types 130 to 149.
bool isLandGroup(unsigned g) { return g == 13 || g == 14; }
// The types 100 to 119.
bool isUnitGroup(unsigned g) { return g == 10 || g == 11; }
// The range is tested before the cast, because the narrowing would fold large numbers onto real
// types: 357 would become 101.
bool buildingType(unsigned c) { return c <= 0xFF && IsBuildingType(static_cast<unsigned char>(c)); }
bool multiUnitType(unsigned c) { return c <= 0xFF && IsMultiUnitType(static_cast<unsigned char>(c)); }

}  // namespace

// Brings the page's controls and the review's pages into line with the property type now in the
// estimate. The handlers of the yield method, the units and the deeds are called with FromLoaded
// true: they set up their pages without rebuilding the side bar or trimming deeds, and the one
// rebuild comes at the end when the valuer made the change.
void TFQZTitulniStrana::KaSelection1ChangeData(TObject*, std::int32_t, bool FromLoaded)
{
    TKaDataObject* e = Estimate();
    if (!e)
        return;
    TKaReview* review = Review();
    const unsigned c = PropertyType();
    const unsigned g = c / 10;
    // 1. The XML's codes of the property type, and land's state (its
    // future), are the estimate's: computed once the type's edit is told.
    // 2. The panels by group.
    const bool land = isLandGroup(g);
    // The variant of the land page is 3 for the unit groups, 4 for land and 5 otherwise. Type 101,
    // for example, has group 10 and so gets 3.
    int landPage = 5, deedPage = 0;
    if (isUnitGroup(g)) {
        landPage = 3;
        deedPage = e->GetByte("Multi LV") == 0 ? 2 : 1;
    } else if (land) {
        landPage = 4;
    }
    // Must precede ArrangeLeftColumn, which reads the panel's visibility to decide where the deeds
    // begin.
    KaPanel6->SetVisible(land);
    ArrangeLeftColumn();
    KaLabel22->SetVisible(!land);
    KaSelection2->SetVisible(!land);
    // 3. The flat questionnaire.
    UpdateDotaznikVisibility();
    // 4. The yield and units check boxes.
    if (buildingType(c)) {
        UsedVynosovaMetoda->SetVisible(true);
        // Applies the stored tick to the pages, since the box has just been shown for this type.
        // The tick itself is not rewritten when the type hides the box.
        UsedVynosovaMetodaChangeData(UsedVynosovaMetoda, e->GetBool("Is Výnosová metoda"), true);
    } else {
        UsedVynosovaMetoda->SetVisible(false);
        SetPageVisible(review, QZ_PAGE_VYNOSOVA, false);
        SetPageVisible(review, QZ_PAGE_VYNOSOVA_F, false);
    }
    if (multiUnitType(c)) {
        UsedPrehledJednotek->SetVisible(true);
        UsedPrehledJednotekChangeData(UsedPrehledJednotek, e->GetBool("Is Přehled jednotek"), true);
    } else {
        UsedPrehledJednotek->SetVisible(false);
        SetPageVisible(review, QZ_PAGE_JEDNOTKY, false);
        SetPageVisible(review, QZ_PAGE_JEDNOTKY_F, false);
    }
    // 5. to 9. The pages' captions, parameters and visibility (land values
    // its future state).
    const std::uint32_t b = land ? 4 : BuildingType();
    // Land was given 4 above and is therefore treated as having a future state, whatever its "Typ
    // stavby" holds.
    const bool future = b == 4 || b == 5;
    // Covers 2, 4 and 5; the land page gets 1 for these and 0 for the other building types.
    const bool changes = b == 2 || future;
    SetPageParams(review, QZ_PAGE_IDENTIFIKACE, deedPage, e->GetByte("Multi LV"));
    SetPageParams(review, QZ_PAGE_MISTOPIS, land ? 2 : 0, -1);
    SetPageCaption(review, QZ_PAGE_VECNA, QZCostPageCaption(e, false));
    SetPageCaption(review, QZ_PAGE_VECNA_F, QZCostPageCaption(e, true));
    // With a future state the two cost pages share the property type and differ in the second
    // parameter, 1 for the current and 3 for the future one. Without it the single page gets 2 for
    // building type 2 and 0 otherwise.
    if (future) {
        SetPageParams(review, QZ_PAGE_VECNA, static_cast<std::int32_t>(c), 1);
        SetPageParams(review, QZ_PAGE_VECNA_F, static_cast<std::int32_t>(c), 3);
    } else {
        SetPageParams(review, QZ_PAGE_VECNA, static_cast<std::int32_t>(c), b == 2 ? 2 : 0);
    }
    SetPageVisible(review, QZ_PAGE_VECNA, !land);
    // The test for land is needed here because land counts as future, which would otherwise show a
    // cost page that land does not have.
    SetPageVisible(review, QZ_PAGE_VECNA_F, future && !land);
    SetPageParams(review, QZ_PAGE_POZEMKY, landPage, changes ? 1 : 0);
    SetPageParams(review, QZ_PAGE_POROVNAVACI, static_cast<std::int32_t>(g), static_cast<std::int32_t>(b));
    SetPageParams(review, QZ_PAGE_REKAPITULACE, static_cast<std::int32_t>(c), static_cast<std::int32_t>(b));
    // 10. Supervision: internal estimates of an internal installation only.
    TKaDataObject* options = QZOptionGroup(OG_QUORVIA_GROUP);
    // The type is tested before the value is read, so an option that is absent or not a boolean
    // counts as not external.
    const bool externalOption = options && options->TestData("External") == DT_BOOL && options->GetBool("External");
    SetPageVisible(review, QZ_PAGE_SUPERVIZE, !externalOption && e->GetByte("Typ odhadu") != 1);
    // 11. The title deeds' page parameters.
    KaGroupBox2ChangeData(KaGroupBox2, e->GetByte("Multi LV"), true);
    // 12.
    if (!FromLoaded) {
        // Runs when the valuer changed the type: the deeds' earlier validation is reset first,
        // then the side bar is rebuilt from the visibility set above.
        if (review)
            ResetLVValidation(review);
        RebuildSideBar();
    }
}

// Rereads the building type while its field is visible, that is, not for land, and then lets the
// general routine show the page's computed fields.
void TFQZTitulniStrana::ShowComputed()
{
    if (KaSelection2->Visible())
        KaSelection2->GetData();
    ShowComputedFields(this);
}

// Updates what depends on the building type: the second pages for the future state, their captions
// and parameters. It repeats a part of KaSelection1ChangeData, so a rule changed in one of the two
// has to be checked in the other.
void TFQZTitulniStrana::KaSelection2ChangeData(TObject*, std::int32_t, bool FromLoaded)
{
    TKaDataObject* e = Estimate();
    if (!e)
        return;
    TKaReview* review = Review();
    const std::uint32_t v = BuildingType();
    // The type's code-book entry follows the valuer's choice; showing the
    // page leaves the stored one as it is.
    const BookCodeItem* entry =
        FromLoaded ? nullptr : FindBookCodeByCode(static_cast<std::int32_t>(v), CodeBookTable(cbTypOceneni));
    // There is no entry when the page is being loaded or when the code is not in the book; the
    // stored key and P1 then stay as they are.
    if (entry) {
        SetDwordIfDiffers(e, "Typ stavby Key", static_cast<std::uint32_t>(entry->Key));
        SetStringIfDiffers(e, "Typ stavby P1", entry->P1 ? entry->P1 : "");
    }
    const unsigned c = PropertyType();
    const unsigned g = c / 10;
    const bool land = isLandGroup(g);
    // The yield and units pages have a second page for building types 4 and 5, so their handlers
    // run again with the stored ticks.
    if (buildingType(c))
        UsedVynosovaMetodaChangeData(UsedVynosovaMetoda, e->GetBool("Is Výnosová metoda"), FromLoaded);
    if (multiUnitType(c))
        UsedPrehledJednotekChangeData(UsedPrehledJednotek, e->GetBool("Is Přehled jednotek"), FromLoaded);
    const bool future = v == 4 || v == 5;
    // Either page may be absent from the review, hence the separate null checks below.
    TKaReviewInterfaceItem* p15 = review ? review->FindPage(QZ_PAGE_VECNA) : nullptr;
    TKaReviewInterfaceItem* p16 = review ? review->FindPage(QZ_PAGE_VECNA_F) : nullptr;
    SetPageCaption(review, QZ_PAGE_VECNA, QZCostPageCaption(e, false));
    SetPageCaption(review, QZ_PAGE_VECNA_F, QZCostPageCaption(e, true));
    if (future) {
        if (p15)
            p15->Param2 = 1;
        // The future page takes the property type from the current one, where
        // KaSelection1ChangeData put it, so both pages are needed for the copy.
        if (p16 && p15) {
            p16->Param1 = p15->Param1;
            p16->Param2 = 3;
        }
    } else {
        if (p15)
            p15->Param2 = v == 2 ? 2 : 0;
    }
    SetPageVisible(review, QZ_PAGE_VECNA_F, future && !land);
    SetPageParams(review, QZ_PAGE_POROVNAVACI, static_cast<std::int32_t>(g), static_cast<std::int32_t>(v));
    // Sets the second parameter alone and leaves the land page's variant, which follows the
    // property type, untouched.
    if (TKaReviewInterfaceItem* p7 = review ? review->FindPage(QZ_PAGE_POZEMKY) : nullptr)
        p7->Param2 = v == 2 || v == 4 || v == 5 ? 1 : 0;
    SetPageParams(review, QZ_PAGE_REKAPITULACE, static_cast<std::int32_t>(c), static_cast<std::int32_t>(v));
    if (!FromLoaded)
        RebuildSideBar();
}

// Shows the yield page and, for building types 4 and 5, its future twin. It is also called
// directly by the two type handlers, which pass the stored tick as Value.
void TFQZTitulniStrana::UsedVynosovaMetodaChangeData(TObject*, bool Value, bool FromLoaded)
{
    TKaReview* review = Review();
    // Land has no yield page, so a tick stored under an earlier type is ignored here without being
    // erased.
    if (isLandGroup(PropertyType() / 10))
        Value = false;
    SetPageVisible(review, QZ_PAGE_VYNOSOVA, Value);
    const std::uint32_t b = BuildingType();
    // Two pages need captions that tell the states apart. With one page the plain caption is put
    // back, as the earlier building type may have left the longer one.
    if (b == 4 || b == 5) {
        SetPageCaption(review, QZ_PAGE_VYNOSOVA, "Výnosová metoda -\r\nstávající stav");
        SetPageVisible(review, QZ_PAGE_VYNOSOVA_F, Value);
        SetPageCaption(review, QZ_PAGE_VYNOSOVA_F, "Výnosová metoda -\r\nbudoucí stav");
    } else {
        SetPageCaption(review, QZ_PAGE_VYNOSOVA, "Výnosová metoda");
        SetPageVisible(review, QZ_PAGE_VYNOSOVA_F, false);
    }
    if (!FromLoaded)
        RebuildSideBar();
}

// The counterpart for the units overview. Besides the visibility it gives the pages the property
// type as their first parameter.
void TFQZTitulniStrana::UsedPrehledJednotekChangeData(TObject*, bool Value, bool FromLoaded)
{
    TKaReview* review = Review();
    const unsigned c = PropertyType();
    // Types without several units hide both pages whatever the tick says, and return before the
    // side bar is rebuilt; the caller that changed the type does that itself.
    if (!multiUnitType(c)) {
        SetPageVisible(review, QZ_PAGE_JEDNOTKY, false);
        SetPageVisible(review, QZ_PAGE_JEDNOTKY_F, false);
        return;
    }
    SetPageVisible(review, QZ_PAGE_JEDNOTKY, Value);
    if (TKaReviewInterfaceItem* p = review ? review->FindPage(QZ_PAGE_JEDNOTKY) : nullptr)
        p->Param1 = static_cast<std::int32_t>(c);
    const std::uint32_t b = BuildingType();
    if (b == 4 || b == 5) {
        SetPageCaption(review, QZ_PAGE_JEDNOTKY, "Přehled jednotek -\r\nstávající stav");
        SetPageVisible(review, QZ_PAGE_JEDNOTKY_F, Value);
        SetPageCaption(review, QZ_PAGE_JEDNOTKY_F, "Přehled jednotek -\r\nbudoucí stav");
        if (TKaReviewInterfaceItem* p = review ? review->FindPage(QZ_PAGE_JEDNOTKY_F) : nullptr)
            p->Param1 = static_cast<std::int32_t>(c);
    } else {
        SetPageCaption(review, QZ_PAGE_JEDNOTKY, "Přehled jednotek");
        SetPageVisible(review, QZ_PAGE_JEDNOTKY_F, false);
    }
    if (!FromLoaded)
        RebuildSideBar();
}

// Sets the title deeds' page parameters and, after a change by the valuer, fits the deeds
// themselves to the new choice. When called as loaded it stops after the parameters and no deed is
// touched.
void TFQZTitulniStrana::KaGroupBox2ChangeData(TObject*, std::int32_t, bool FromLoaded)
{
    TKaDataObject* e = Estimate();
    TKaReview* review = Review();
    if (!e)
        return;
    const int m = e->GetByte("Multi LV");
    const int cls = QZPropertyClass(PropertyType());
    // For property classes 4 and 5 the page gets 1 with several deeds and 2 with one; the other
    // classes get 0. KaSelection1ChangeData calls this after setting the same page, so the values
    // set here are the ones that remain.
    const int p1 = cls == 4 || cls == 5 ? (m != 0 ? 1 : 2) : 0;
    SetPageParams(review, QZ_PAGE_IDENTIFIKACE, p1, m);
    if (FromLoaded || !review)
        return;
    ResetLVValidation(review);
    // Back to a single deed: the parts are removed from the end until the first is left, so the
    // first deed is the one whose data survive.
    if (m == 0) {
        while (review->GetPartCount() > 1)
            review->Parts.Remove(review->Parts.GetItem(static_cast<unsigned short>(review->GetPartCount() - 1)));
        const unsigned g = PropertyType() / 10;
        // A unit on one deed keeps one building and one unit, the first of each list. Other
        // property types keep their lists whole.
        if (review->GetPartCount() == 1 && isUnitGroup(g)) {
            TKaDataObject* deed = review->GetPart(0)->GetData();
            // A deed that does not hold the item as a list is passed over instead of being read as
            // one.
            for (const char* list : {"Stavby", "Jednotky"})
                if (deed->TestData(list) == DT_LIST)
                    if (TKaList* l = deed->GetList(list))
                        while (l->GetSize() > 1)
                            l->Remove(l->GetItem(static_cast<unsigned short>(l->GetSize() - 1)));
        }
    } else if (m == 1 && review->GetPartCount() > 0) {
        // Several deeds in one cadastral area share the location: the first deed's values go to
        // the estimate and from there to the other deeds. Choice 2, deeds in different areas,
        // copies nothing.
        static const char* const kLocation[] = {"Region",    "Okres",      "Obec",      "KU",        "Kód KU", "Kód obce",
                                                "Kód okres", "Kód region", "Okres txt", "Ulice",     "ČO"};
        TKaDataObject* first = review->GetPart(0)->GetData();
        for (const char* item : kLocation)
            CopyItem(e, item, first, item);
        // Starts at 1 because deed 0 is the source.
        for (unsigned short i = 1; i < review->GetPartCount(); ++i) {
            TKaDataObject* deed = review->GetPart(i)->GetData();
            for (const char* item : kLocation)
                CopyItem(deed, item, e, item);
            // The area's name has a different item name in the estimate than in the deeds, so it
            // cannot go through the list above.
            CopyItem(deed, "KU TXT", e, "Katastrální území txt");
        }
    }
}

// Stacks the column by running a bottom edge downwards. As built, the subject panel ends at 218;
// with land hidden the deeds stand at 222, the dates at 322 and the picture at 412. A visible land
// panel takes 58 more, which puts the deeds at 280. Call it after changing the land panel's
// visibility.
void TFQZTitulniStrana::ArrangeLeftColumn()
{
    // The land panel shows between the subject and the title deeds.
    int top = KaPanel1->Top() + KaPanel1->Height();
    if (KaPanel6->Visible()) {
        KaPanel6->SetTop(top);
        top += KaPanel6->Height();
    }
    for (TControl* c : std::initializer_list<TControl*>{KaGroupBox2, KaPanel4, KaPanel5}) {
        c->SetTop(top + 4);
        top = c->Top() + c->Height();
    }
}

// The flat questionnaire is offered for the bank's methodology, an internal estimate and property
// type 101 or 103; all three conditions must hold. It is called when the property type or the
// methodology changes.
void TFQZTitulniStrana::UpdateDotaznikVisibility()
{
    TKaDataObject* e = Estimate();
    if (!e)
        return;
    const unsigned c = PropertyType();
    const bool shown =
        e->GetDword("Metodika") == QZ_METHODOLOGY_QUORVIA && e->GetByte("Typ odhadu") == 0 && (c == 101 || c == 103);
    CheckDotaznikByt->SetVisible(shown);
    // A hidden questionnaire must not go on steering the dates, so its tick is cleared in the
    // estimate, and the box is reread if that changed anything.
    if (!shown && SetBoolIfDiffers(e, "Dotaznik byt", false))
        CheckDotaznikByt->GetData();
    // Run even when nothing changed, so that the inspection date and the ditto box match the
    // questionnaire's present state.
    CheckDotaznikBytChangeData(CheckDotaznikByt, e->GetBool("Dotaznik byt"), false);
}

// Shows the external estimate's fields and closes the gap when they are hidden. Positions are
// measured from the branch row, which does not move, so repeated calls give the same layout.
void TFQZTitulniStrana::PlaceDispatch(bool external)
{
    const int branchTop = KaLabel41->Top();
    const int branchFieldTop = KaSelection11->Top();
    KaLabel10->SetVisible(external);
    KaSelection10->SetVisible(external);
    INEX->SetVisible(external);
    KaLabel41->SetVisible(external);
    KaSelection11->SetVisible(external);
    int emailTop;
    if (external) {
        // With the branch field at 28, the e-mail stands at 54, its hint at 78, the sales heading
        // at 102 and the two sales rows at 126 and 150.
        KaLabel42->SetTop(branchTop + 26);
        KaStringEdit25->SetTop(branchFieldTop + 26);
        KaLabel43->SetTop(KaStringEdit25->Top() + 24);
        emailTop = KaStringEdit25->Top();
        KaLabel44->SetTop(emailTop + 48);
        for (TControl* c : SalesRow1)
            c->SetTop(emailTop + 72);
        for (TControl* c : SalesRow2)
            c->SetTop(emailTop + 96);
    } else {
        // An internal estimate has no branch row, so the e-mail moves up into its place at 28 and
        // the hint to 52.
        KaLabel42->SetTop(branchTop);
        KaStringEdit25->SetTop(branchFieldTop);
        KaLabel43->SetTop(branchFieldTop + 24);
    }
    KaLabel44->SetVisible(external);
    for (TControl* c : SalesRow1)
        c->SetVisible(external);
    for (TControl* c : SalesRow2)
        c->SetVisible(external);
}

// Fits the page to the methodology. The questionnaire is updated before the test for the bank,
// because leaving the bank's methodology must hide it too; the dispatch and logo panels are set up
// after the test.
void TFQZTitulniStrana::KaSelection5ChangeData(TObject*, std::int32_t, bool FromLoaded)
{
    TKaDataObject* e = Estimate();
    if (!e)
        return;
    UpdateDotaznikVisibility();
    const bool bank = e->GetDword("Metodika") == QZ_METHODOLOGY_QUORVIA;
    KaPanel9->SetVisible(bank);
    KaPanel8->SetVisible(bank);
    if (!bank)
        return;
    Shape1->Brush()->SetColor(static_cast<TColor>(kQuorviaLogoColor));
    Shape1->Pen()->SetColor(static_cast<TColor>(kQuorviaLogoColor));
    // The logo is loaded while the picture is empty, so later changes of the methodology do not
    // read the file again.
    if (Image1->Picture()->Empty()) {
        const TKaString logo = GraphicsFolder() + kQuorviaLogoFile;
        try {
            Image1->Picture()->LoadFromFile(AnsiString(logo.c_str()));
        } catch (const Exception&) {
            // Without the logo file the bank's colour stays on its own.
        }
    }
    // "Odeslat na Vuvivir" serves only once its command is wired.
    if (FMainWindow && FMainWindow->ExportdoXML1)
        FMainWindow->ExportdoXML1->Enabled = static_cast<bool>(FMainWindow->ExportdoXML1->OnClick);
    // The branches are set before the field is reread, so the stored code is shown against the
    // right list.
    KaSelection11->SetSpecParams(const_cast<BookCodeItem*>(BranchTable()));
    KaSelection11->GetData();
    KaLabel42->SetCaption("E-mail pro příjem kopie ocenění:");
    for (TControl* c : std::initializer_list<TControl*>{KaLabel40, KaLabel42, KaStringEdit25, KaLabel43})
        c->SetVisible(true);
    const bool external = External();
    KaLabel14->SetCaption(external ? "Identifikátor zakázky:" : "Hash Id workflow");
    PlaceDispatch(external);
    KaStringEdit27->SetEnabled(true);
    KaLabel47->SetVisible(true);
    // Choosing the bank's methodology clears the e-mail for the copies; a stored estimate being
    // loaded keeps its address.
    if (!FromLoaded && SetStringIfDiffers(e, "Email", ""))
        KaStringEdit25->GetData();
}

// Copies the chosen branch's P1 into the estimate beside the branch code. Loading changes nothing,
// so an estimate keeps the value saved with it.
void TFQZTitulniStrana::KaSelection11ChangeData(TObject*, std::int32_t, bool FromLoaded)
{
    TKaDataObject* e = Estimate();
    if (FromLoaded || !e)
        return;
    const BookCodeItem* entry = FindBookCodeEntry(e->GetBookCode("Pobočka"), BranchTable());
    if (entry && entry->P1 && *entry->P1)
        SetStringIfDiffers(e, "Pobočka P1", entry->P1);
}

// ---------------------------------------------------------------------------
// Dates and parties

void TFQZTitulniStrana::KaCheckBox4ChangeData(TObject*, bool Value, bool)
{
    // While the ditto box is ticked the completion date is locked and follows "Datum započtení".
    // The field is reread when the stored text really changed. Unticking unlocks the field and
    // leaves the last date in it.
    KaStringEdit7->SetEnabled(!Value);
    TKaDataObject* e = Estimate();
    if (Value && e && SetStringIfDiffers(e, "Datum vyhotovení", e->GetString("Datum započtení")))
        KaStringEdit7->GetData();
}

// Makes "Datum započtení" follow the inspection date. The dates form a chain, inspection to state
// to completion, so after taking the date over this runs the rule of the next ditto box as well.
void TFQZTitulniStrana::KaCheckBox5ChangeData(TObject*, bool Value, bool FromLoaded)
{
    TKaDataObject* e = Estimate();
    KaStringEdit13->SetEnabled(!Value);
    if (!Value || !e)
        return;
    const TKaString inspection = e->GetString("Datum prohlídky");
    TKaDateTime date;
    // The parsed date serves as a test; what is copied is the text as the valuer typed it.
    if (date.DateFromString(inspection, dfDot)) {
        if (SetStringIfDiffers(e, "Datum započtení", inspection))
            KaStringEdit13->GetData();
        KaCheckBox4ChangeData(KaCheckBox4, e->GetBool("Datum vyhotovení dtto"), FromLoaded);
        return;
    }
    // An empty or unreadable inspection date is not taken over. A page that
    // shows a stored estimate keeps what it holds.
    if (FromLoaded) {
        // The inspection date cannot be used, but the completion date may still follow the stored
        // state date, so its rule is applied all the same.
        KaCheckBox4ChangeData(KaCheckBox4, e->GetBool("Datum vyhotovení dtto"), FromLoaded);
        return;
    }
    KaMessageBox("Datum nelze převzít, protože je uvedeno v chybném tvaru", "Upozornění", KaBox::Ok);
    // The tick is withdrawn in the data and the field unlocked at once; the box itself catches up
    // through the posted message.
    e->SetBool("Datum započtení dtto", false);
    KaStringEdit13->SetEnabled(true);
    // The box shows its new state once its own click is handled.
    Post(kRereadDitto);
}

// Queues the work so that it runs after the current click has been handled. A page without a
// window handle has no queue to use, so the ditto box is then reread directly.
void TFQZTitulniStrana::Post(unsigned what)
{
    if (HandleAllocated())
        PostMessage(Handle(), kPageMessage, what, 0);
    else
        KaCheckBox5->GetData();
}

// Handles the page's own message itself and passes the others to the base class.
void TFQZTitulniStrana::WndProc(TMessage& Message)
{
    if (Message.Msg == kPageMessage) {
        if (Message.WParam == kRereadDitto) {
            KaCheckBox5->GetData();
            // The lock is derived again from the box after it was reread, so the two agree even if
            // the data changed between posting and handling.
            KaStringEdit13->SetEnabled(!KaCheckBox5->GetChecked());
        } else if (Message.WParam == kShowNote && FNote.Length()) {
            ShowStatusNote(FNote);
            // Emptied once shown, so a second message still waiting in the queue does not repeat
            // the note.
            FNote = "";
        }
        return;
    }
    TKaFrame::WndProc(Message);
}

// Passes a new inspection date on while "Datum započtení dtto" is ticked; otherwise the dates are
// independent and nothing happens.
void TFQZTitulniStrana::KaStringEdit6ChangeData(TObject*, const TKaString& Value, bool FromLoaded)
{
    TKaDataObject* e = Estimate();
    if (!e || !e->GetBool("Datum započtení dtto"))
        return;
    if (SetStringIfDiffers(e, "Datum započtení", Value))
        KaStringEdit13->GetData();
    // Hands over the stored state date, so a ticked completion date follows in the same step.
    KaStringEdit13ChangeData(KaStringEdit13, e->GetString("Datum započtení"), FromLoaded);
}

// A changed state date goes to the completion date when that is a ditto, and to the inspection
// date when the flat questionnaire is used. The questionnaire thus reverses the first link of the
// chain; CheckDotaznikBytChangeData clears the state date's ditto so that the two dates do not
// feed each other.
void TFQZTitulniStrana::KaStringEdit13ChangeData(TObject*, const TKaString& Value, bool FromLoaded)
{
    TKaDataObject* e = Estimate();
    if (!e)
        return;
    if (e->GetBool("Datum vyhotovení dtto") && SetStringIfDiffers(e, "Datum vyhotovení", Value))
        KaStringEdit7->GetData();
    // The box must be visible as well as ticked, as in CheckDotaznikBytChangeData, where a hidden
    // questionnaire counts as unticked.
    if (e->GetBool("Dotaznik byt") && CheckDotaznikByt->Visible() && SetStringIfDiffers(e, "Datum prohlídky", Value))
        KaStringEdit6->GetData();
    // Loading stops here, so the municipality's data are not looked up again just because a stored
    // estimate is shown.
    if (FromLoaded)
        return;
    KaCheckBox4ChangeData(KaCheckBox4, e->GetBool("Datum vyhotovení dtto"), false);
    // The municipality's population (and with it its class) as at the new
    // valuation date.
    QZKeepMunicipality(Review());
}

// With the questionnaire the inspection date is locked and taken from the state date; without it
// the field and the ditto box return to the valuer.
void TFQZTitulniStrana::CheckDotaznikBytChangeData(TObject*, bool Value, bool FromLoaded)
{
    TKaDataObject* e = Estimate();
    if (!e)
        return;
    // A hidden questionnaire counts as unticked whatever value the caller passes.
    if (!CheckDotaznikByt->Visible())
        Value = false;
    if (Value) {
        KaStringEdit6->SetEnabled(false);
        if (SetStringIfDiffers(e, "Datum prohlídky", e->GetString("Datum započtení")))
            KaStringEdit6->GetData();
        // The ditto would copy the inspection date back into the state date, the opposite
        // direction, so it is cleared before its box is hidden.
        if (SetBoolIfDiffers(e, "Datum započtení dtto", false))
            KaCheckBox5->GetData();
        // Called with false to unlock the state date, which the ditto may have locked and which is
        // now the date to be entered.
        KaCheckBox5ChangeData(KaCheckBox5, false, FromLoaded);
        KaCheckBox5->SetVisible(false);
    } else {
        KaStringEdit6->SetEnabled(true);
        KaCheckBox5->SetVisible(true);
    }
}

// The client's fields are shown when the client differs from the orderer. Ticking empties them for
// new entries, unticking fills them from the orderer; while loading, the visibility is set and the
// stored client is left alone.
void TFQZTitulniStrana::KaCheckBox9ChangeData(TObject*, bool Value, bool FromLoaded)
{
    for (TKaStringEdit* c : ClientEdits)
        c->SetVisible(Value);
    for (TKaLabel* l : ClientLabels)
        l->SetVisible(Value);
    TKaDataObject* e = Estimate();
    if (FromLoaded || !e)
        return;
    // The endings are shared by the two parties, so "Klient.ICO" takes its value from
    // "Objednatel.ICO". They have to cover the rows of the client table in buildPartiesPanel.
    static const char* const kItems[] = {"Titul pred", "Jmeno", "Prijmeni", "Spolecnost", "ICO"};
    for (const char* item : kItems) {
        const std::string client = std::string("Klient.") + item;
        const std::string orderer = std::string("Objednatel.") + item;
        SetStringIfDiffers(e, client.c_str(), Value ? TKaString("") : TKaString(e->GetString(orderer.c_str())));
    }
    // The items were written past the edits, so the edits are reread to show them.
    for (TKaStringEdit* c : ClientEdits)
        c->GetData();
}

// Looks the orderer's town up in the lexicon and fills in its postcode, then refreshes the deeds'
// locations from the area the lexicon was on. It does nothing while loading, for an empty town or
// without a bound lexicon, and a town that is not found leaves the postcode alone.
void TFQZTitulniStrana::KaStringEdit19ChangeData(TObject*, const TKaString& Value, bool FromLoaded)
{
    TKaReview* review = Review();
    if (FromLoaded || !review || !review->GetLexikon().IsBound() || Value.Length() == 0)
        return;
    TCOMILexikonT& lex = review->GetLexikon();
    try {
        // The lexicon is shared with the review and holds a current selection. The area's code is
        // kept because the search may move that selection, and the deeds must be filled from the
        // original area, not from the orderer's town.
        const std::uint32_t remembered = lex.get_KodKU();
        std::vector<TObceList> places;
        if (!FindPlaces(lex, Value, places) || places.empty())
            return;
        const TObceList* chosen = &places[0];
        TKaString note;
        // Several places have the same name, so the valuer picks one if a picker is installed;
        // failing that, the first is used and a note says so.
        if (places.size() > 1) {
            std::vector<TObceList> list = places;
            // The picker receives a plain array without a length, so a row of nulls and zeros
            // marks its end. It is added to a copy, which keeps places free of it for
            // PlaceOfAnswer.
            list.push_back(TObceList{nullptr, nullptr, nullptr, 0, nullptr, 0});
            if (QuorviaServices().PickMunicipality) {
                const int answer = QuorviaServices().PickMunicipality(list.data());
                chosen = PlaceOfAnswer(places, answer);
                // No place was picked, so the postcode keeps its present value.
                if (!chosen)
                    return;
            } else {
                note = TKaString("Nalezeno více obcí „") + Value + "“, použita první: " +
                       (places[0].CastObce ? places[0].CastObce : "");
            }
        }
        // Pads the number to five digits with leading zeros, so 1234 would give "01234"; the
        // remainder keeps a larger number from printing more than five.
        char psc[16];
        std::snprintf(psc, sizeof psc, "%05u", static_cast<unsigned>(chosen->PSC % 100000));
        TKaString text(psc);
        FormatPostCode(text);
        // Through the field, as one step of the undo stack.
        KaStringEdit20->CreateUndo(uikGroupBegin);
        KaStringEdit20->SetText(AnsiString(text.c_str()));
        KaStringEdit20->SetData(nullptr, sopWrite);
        KaStringEdit20->CreateUndo(uikGroupEnd);
        // After the edit's status update, which would replace it.
        if (note.Length()) {
            // The message carries a number and no text, so the note waits in the page until
            // WndProc shows it.
            FNote = note;
            if (HandleAllocated())
                PostMessage(Handle(), kPageMessage, kShowNote, 0);
            else
                ShowStatusNote(note);
        }
        // Returns the lexicon to the area it was on before the search. If that area is not valid,
        // the deeds keep the locations they have.
        lex.SelectCode(remembered);
        if (lex.get_ValidData())
            FillDeedLocations();
    } catch (const Exception&) {
        // A lexicon that fails leaves the estimate as it was.
    }
}

// Writes the lexicon's current area to the deeds, so the caller must have selected the right one
// beforehand. Values that already agree are not written again.
void TFQZTitulniStrana::FillDeedLocations()
{
    TKaReview* review = Review();
    TKaDataObject* e = Estimate();
    if (!review || !e)
        return;
    TCOMILexikonT& lex = review->GetLexikon();
    // The district's code is worked out from the region's, so the region comes first.
    const TKaString region = QZRegionCode(lex.get_KodKraje());
    const TKaString district = QZDistrictCode(region, lex.get_KodOkresu());
    // The names with the codes, as the title-deed page writes them: the
    // land rows and the report print the area's name.
    const TKaString areaName = lex.get_NazevKU().c_str();
    const TKaString districtName = lex.get_NazevOkresu().c_str();
    for (unsigned short i = 0; i < review->GetPartCount(); ++i) {
        TKaDataObject* deed = review->GetPart(i)->GetData();
        // Region and district are kept twice, as the lexicon's numbers and as the text codes made
        // above; the two forms have to be written together so that they do not disagree.
        SetByteIfDiffers(deed, "Region", lex.get_KodKraje());
        SetByteIfDiffers(deed, "Okres", lex.get_KodOkresu());
        SetDwordIfDiffers(deed, "Obec", lex.get_KodObce());
        SetDwordIfDiffers(deed, "KU", lex.get_KodKU());
        SetStringIfDiffers(deed, "Kód region", region);
        SetStringIfDiffers(deed, "Kód okres", district);
        SetDwordIfDiffers(deed, "Kód obce", lex.get_KodObce());
        SetDwordIfDiffers(deed, "Kód KU", lex.get_KodKU());
        SetStringIfDiffers(deed, "KU TXT", areaName);
        SetStringIfDiffers(deed, "Okres txt", districtName);
    }
    // The estimate keeps what its municipality gives the supervision.
    QZKeepMunicipality(review);
}

// ---------------------------------------------------------------------------
// Title picture

void TFQZTitulniStrana::KaImage1ImageEdit(TObject*)
{
    // Lets the valuer edit the title picture through a temporary file: the stored picture is saved
    // out, edited, and read back if the editor ends with OK.
    TKaDataObject* e = Estimate();
    if (!e)
        return;
    // A reference to the estimate's own pointer. The edited picture is later assigned into the
    // object it points to, so the estimate goes on holding the same object.
    TKaFile*& file = e->GetFile("Titulní obrázek");
    if (!file || !file->GetFile() || file->GetFile()->Size() == 0)
        return;
    // The stored name without folders.
    std::string name = file->GetFileName().c_str();
    // Both kinds of separator are recognised, since the stored name may come from either way of
    // writing paths: "C:\foto\dum.jpg" gives "dum.jpg".
    const std::size_t sep = name.find_last_of("/\\");
    if (sep != std::string::npos)
        name.erase(0, sep + 1);
    // An empty name, "." or ".." would point to a folder and not to a file, so a fixed name is
    // used.
    if (name.empty() || name == "." || name == "..")
        name = "TitulniObrazek.jpg";
    // The file system takes 255 bytes of UTF-8, where a Czech letter is two.
    name = FitFileName(name);
    const TKaString path = TKaString(PrivateTempFolder().c_str()) + name.c_str();
    try {
        file->SaveFile(path);
        if (EditPictureFile(path) == mrOk) {
            TKaFile edited(path);
            // The temporary file may have a shortened or replaced name, so the picture gets its
            // stored name back before it is taken over.
            edited.ChangeName(file->GetFileName());
            *file = edited;
            KaImage1->GetData();
            KaImage1->Invalidate();
        }
    } catch (const Exception& ex) {
        KaMessageBox(TKaString(ex.Message.c_str()), "Chyba", KaBox::Ok | KaBox::IconError);
    }
    // Placed after the try block so that the temporary file is removed after OK, after a cancelled
    // edit and after a reported error alike.
    DeleteNativeFile(path);
}

// ---------------------------------------------------------------------------
// The page factory

TFrame* CreateQZTitulniStranaPage(TComponent* Owner, TWinControl* Parent)
{
    // The component is created with its owner, which governs its lifetime; the visual parent is
    // set when creation has not already given it one.
    auto* page = CreateComponent<TFQZTitulniStrana>(Owner);
    if (!page->Parent())
        page->SetParent(Parent);
    return page;
}

// Enters the factories of three pages in the shared service table. It has to run before those
// pages are requested through QuorviaServices().
void InstallQZTitlePages()
{
    TKaQuorviaServices& s = QuorviaServices();
    s.CreateQZTitulniStranaPage = &CreateQZTitulniStranaPage;
    s.CreateQZNalezPage = &CreateQZNalezPage;
    s.CreateQZSupervizePage = &CreateQZSupervizePage;
}
