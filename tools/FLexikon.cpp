/*
 * Shows the lexicon of towns and municipalities as it stood on a chosen day. SetDatum gives the
 * day to FServer, reloads the name list and selects its first entry; SelectEntry then reads that
 * entry's change dates and lists its cadastral areas, and FocusArea makes one area current in the
 * server before RefreshDetails copies its data into the labels. The server therefore holds the
 * date and code that the details depend on, and both must be set before the details are read.
 * FFrom and FTo bound the period shown, and the step buttons move from one period to the next.
 */
#include "tools/FLexikon.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPageControl.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kaappstatut.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/lists/KaTreeView.h"
#include "model/DecreeIndex.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "shell/ToolCommands.h"
#include "tools/FKalendar.h"

TFLexikon* FLexikon = nullptr;
TFLexikon* WLexikon = nullptr;
// When set, this supplies the server in place of TCOMILexikonT::Create; the constructor consults
// it once for each window.
std::function<TCOMILexikonT()> TFLexikon::CreateServer;

namespace {

// The lexicon cannot be created: no window.
struct ELexikonMissing : std::exception {};

constexpr std::uint32_t kOpenEnd = kLexikonOpenEnd;

TKaLabel* label(TComponent* owner, TWinControl* parent, const char* caption, int x, int y, int w, bool bold = false)
{
    auto* l = new TKaLabel(owner);
    l->SetParent(parent);
    l->SetCaption(caption);
    l->SetBounds(x, y, w, 18);
    if (bold)
        l->Font()->SetStyle(TFontStyles() << fsBold);
    return l;
}

AnsiString number(std::uint32_t v)
{
    // The largest 32-bit value has ten digits, so 16 bytes hold it with the closing zero.
    char b[16];
    std::snprintf(b, sizeof b, "%u", static_cast<unsigned>(v));
    return b;
}

int lexikonTodaySerial()
{
    const std::time_t now = std::time(nullptr);
    // Whole days since 1 January 1970, whose serial is 25569.
    return static_cast<int>(now / 86400) + 25569;
}

const char* const kAmenities[8] = {"pošta",   "škola (pouze 1. stupeň)", "základní škola", "zdravotnické zařízení",
                                   "policie", "kanalizace",              "vodovod",        "plynofikace"};

}  // namespace

std::string TFLexikon::DateText(std::uint32_t serial)
{
    // Civil date of the days since 30 December 1899.
    long z = static_cast<long>(serial) - 25569 + 719468;
    // Works in eras of 400 years (146097 days) with years that begin in March. Serial 37257 gives
    // z = 731156, era 5, doe 671, yoe 1 and doy 306; then mp = 10, d = 1 and m = 1, and as m is at
    // most 2 the year moves from 2001 to 2002: "1.1.2002".
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long y = yoe + era * 400;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const long d = doy - (153 * mp + 2) / 5 + 1;
    const long m = mp + (mp < 10 ? 3 : -9);
    y += m <= 2;
    char b[64];
    std::snprintf(b, sizeof b, "%ld.%ld.%ld", d, m, y);
    return b;
}

const char* TFLexikon::PriceCaption(double d)
{
    // Each limit is the first day of a year and belongs to the later decree: 37621 still gives
    // 380/01, 37622 already 463/02. The tests must stay in rising order, since the first that
    // holds decides.
    if (d < 37257)  // 1 January 2002
        return "Prům. cena zem. poz. dle vyhl. 215/95 ve znění pozdějších předpisů:";
    if (d < 37622)  // 2003
        return "Prům. cena zem. poz. dle vyhl. 380/01 Sb. :";
    if (d < 37987)  // 2004
        return "Prům. cena zem. poz. dle vyhl. 463/02 Sb. :";
    if (d < 38353)  // 2005
        return "Prům. cena zem. poz. dle vyhl. 463/02 a 387/03 Sb. :";
    if (d < 38718)  // 2006
        return "Prům. cena zem. poz. dle vyhl. 463/02, 387/03 a 570/04 Sb. :";
    return "Prům. cena zem. poz. dle vyhl. 456/05 Sb. :";
}

TFLexikon::TFLexikon(TComponent* AOwner) : TKaForm(AOwner)
{
    try {
        // An Exception raised here is swallowed, so a failed creation and an unbound server both
        // end in the one message below.
        FServer = CreateServer ? CreateServer() : TCOMILexikonT::Create();
    } catch (const Exception&) {
    }
    if (!FServer.IsBound()) {
        KaMessageBox("Nelze nalézt lexikon měst a obcí. Program nebyl asi správně nainstalován.", "Chyba",
                     KaBox::IconWarning);
        // Leaves the constructor before any control exists. ShowLexikon catches this and returns
        // with WLexikon still empty, so the next call tries again.
        throw ELexikonMissing();
    }
    SetCaption("Lexikon měst a obcí");
    Position = poMainFormCenter;
    Menu = new TMainMenu(this);
    auto item = [this](const char* caption, TNotifyEvent click) {
        auto* m = new TMenuItem(this);
        m->Caption = caption;
        m->OnClick = std::move(click);
        Menu->Items()->Add(m);
        return m;
    };
    SeznamKDatu = item("Seznam k datu", [this](TObject*) { SeznamKDatuClick(); });
    PrenestData = item("Přenést data do posudku", nullptr);
    PrenestData->Visible = false;
    PrenestData->Enabled = false;
    Konec = item("Konec", [this](TObject*) { CloseForm(); });

    Pages = new TKaPageControl(this);
    Pages->SetParent(this);
    Pages->SetBounds(4, 4, 230, 552);
    Obce = new TTabSheet(this);
    Obce->SetPageControl(Pages);
    Obce->SetCaption("Obce");
    Katastry = new TTabSheet(this);
    Katastry->SetPageControl(Pages);
    Katastry->SetCaption("Katastry");
    Katastry->SetTabVisible(false);
    label(this, Obce, "hledej:", 4, 6, 50);
    Hledej = new TKaStringEdit(this);
    Hledej->SetParent(Obce);
    Hledej->SetBounds(56, 4, 160, 22);
    // Each change of the text searches anew, so the selection follows the typing.
    Hledej->OnChange = [this](TObject*) { Search(Hledej->Text()); };
    Seznam = new TListView(this);
    Seznam->SetParent(Obce);
    Seznam->SetBounds(4, 32, 214, 488);
    Seznam->ShowColumnHeaders = false;
    Seznam->HideSelection = false;
    Seznam->AddColumn()->Width = 190;
    Seznam->OnClick = [this](TObject*) {
        if (TListItem* it = Seznam->Selected())
            SelectEntry(it->Index());
    };
    Strom = new TKaTreeView(this);
    Strom->SetParent(Katastry);
    Strom->SetAlign(alClient);
    Pages->OnChange = [this](TObject*) {
        // The tree is filled when its page is first shown. An empty FTreeItems means "not built
        // yet"; BuildTree leaves at least the end mark in it, so even a tree without regions is
        // not built twice.
        if (Pages->ActivePage() == Katastry && FTreeItems.empty())
            BuildTree();
    };
    Pages->SetActivePage(Obce);

    Detail = new TScrollBox(this);
    Detail->SetParent(this);
    Detail->SetBounds(240, 4, 520, 552);
    label(this, Detail, "Lexikon měst a obcí", 8, 6, 300, true);
    label(this, Detail, "Platnost:", 8, 30, 60);
    Zpet = new TKaButton(this);
    Zpet->SetParent(Detail);
    Zpet->SetCaption("<<");
    Zpet->SetBounds(70, 27, 30, 22);
    Zpet->OnClick = [this](TObject*) { StepBack(); };
    Od = label(this, Detail, "", 106, 30, 80);
    label(this, Detail, "-", 188, 30, 10);
    Do = label(this, Detail, "", 200, 30, 80);
    Vpred = new TKaButton(this);
    Vpred->SetParent(Detail);
    Vpred->SetCaption(">>");
    Vpred->SetBounds(284, 27, 30, 22);
    Vpred->OnClick = [this](TObject*) { StepForward(); };

    int y = 58;
    // A caption and its value; the value is found by its key (the caption
    // unless two groups share one).
    auto field = [&](const char* caption, int x, int w, const char* key = nullptr) {
        label(this, Detail, caption, x, y, 200);
        // A key used twice would overwrite the first label in FFields, and the earlier one could
        // no longer be filled.
        FFields[key ? key : caption] = label(this, Detail, "", x + 205, y, w - 40);
    };
    for (const char* c : {"část obce:", "obec:", "statut obce:", "kraj:", "okres:", "PSČ:", "kód obce:", "výměra:",
                          "počet obyvatel:", "počet obyv. v produkt. věku:"}) {
        field(c, 8, 320);
        y += 20;
    }
    label(this, Detail, "Vybavení obce:", 8, y, 160, true);
    y += 20;
    for (int i = 0; i < 8; ++i) {
        Vybaveni[i] = new TKaCheckBox(this);
        Vybaveni[i]->SetParent(Detail);
        Vybaveni[i]->SetCaption(kAmenities[i]);
        // Two columns and four rows: i = 5 lands in the right column (x = 248), 40 below the first
        // row. The four rows take 80, hence the step of 84 after the loop.
        Vybaveni[i]->SetBounds(8 + (i % 2) * 240, y + (i / 2) * 20, 230, 18);
        Vybaveni[i]->SetEnabled(false);
    }
    y += 84;
    label(this, Detail, "Katastrální území obce", 8, y, 200, true);
    y += 20;
    Oblasti = new TListView(this);
    Oblasti->SetParent(Detail);
    Oblasti->SetBounds(8, y, 480, 90);
    Oblasti->ShowColumnHeaders = false;
    Oblasti->HideSelection = false;
    Oblasti->AddColumn()->Width = 440;
    Oblasti->OnClick = [this](TObject*) {
        if (TListItem* it = Oblasti->Selected())
            FocusArea(it->Index());
    };
    // Double click and Enter on an area transfer nothing into a review.
    y += 96;
    label(this, Detail, "Katastrální území:", 8, y, 200, true);
    y += 20;
    for (const char* c : {"název:", "kód:", "poloha stav. poz.:", "poloha zem. poz.:"}) {
        // This value can need more than one line, so it gets a word-wrapped TLabel below its
        // caption and stays out of FFields; SetField and Field treat its key apart.
        if (std::string(c) == "poloha stav. poz.:") {
            label(this, Detail, c, 8, y, 200);
            PolohaSP = new TLabel(this);
            PolohaSP->SetParent(Detail);
            PolohaSP->SetWordWrap(true);
            PolohaSP->SetBounds(24, y + 18, 470, 30);
            y += 52;
            continue;
        }
        field(c, 8, 320);
        y += 20;
    }
    // The caption names the decrees in force and may be long: the price
    // stands below it.
    CenaPopis = label(this, Detail, PriceCaption(0), 8, y, 480);
    y += 20;
    FFields["cena"] = label(this, Detail, "", 213, y, 200);
    y += 20;
    FFields["satelit"] = label(this, Detail, "", 8, y, 480);
    y += 22;
    label(this, Detail, "Cenová mapa stavebních pozemků:", 8, y, 300, true);
    y += 20;
    // "název:" is already the key of the cadastral area's name, so the price map's name is kept
    // under "název mapy:".
    field("název:", 8, 320, "název mapy:");
    y += 20;
    for (const char* c : {"vyhláška:", "cenový věstník:", "platnost:"}) {
        field(c, 8, 320);
        y += 20;
    }
    CenaMapaPoznamka = label(this, Detail, "Pro tuto obec není platná cenová mapa stavebních pozemků", 8, y, 480);
    y += 22;
    label(this, Detail, "Katastrální pracoviště:", 8, y, 300, true);
    y += 20;
    // "Název:" differs from the area's "název:" only by its capital letter; the keys are compared
    // exactly, so SetField calls must keep the case.
    for (const char* c : {"Název:", "Adresa:", "tel/fax/email:"}) {
        field(c, 8, 320);
        y += 20;
    }
    SetClientWidth(764);
    SetClientHeight(560);
    Realign();
}

TFLexikon::~TFLexikon()
{
    // Undoes the InsertPopupWnd of ShowLexikon. Clearing the two pointers below makes the next
    // ShowLexikon create a new window instead of using a destroyed one.
    if (KalixBasedApplication)
        KalixBasedApplication->DeletePopupWnd(this);
    if (WLexikon == this)
        WLexikon = nullptr;
    if (FLexikon == this)
        FLexikon = nullptr;
}

void TFLexikon::SetField(const std::string& caption, const AnsiString& value)
{
    if (caption == "poloha stav. poz.:" && PolohaSP) {
        PolohaSP->SetCaption(value);
        return;
    }
    // An unknown key is ignored here, and Field answers an empty text for it, so a mistyped key
    // shows up only as a label that stays blank.
    auto it = FFields.find(caption);
    if (it != FFields.end())
        it->second->SetCaption(value);
}

AnsiString TFLexikon::Field(const std::string& caption) const
{
    if (caption == "poloha stav. poz.:" && PolohaSP)
        return PolohaSP->Caption();
    auto it = FFields.find(caption);
    return it != FFields.end() ? it->second->Caption() : AnsiString();
}

AnsiString TFLexikon::FromText() const { return Od->Caption(); }
AnsiString TFLexikon::ToText() const { return Do->Caption(); }

std::uint32_t TFLexikon::LatestChangeBefore(std::uint32_t date, bool inclusive) const
{
    // The dates need not be sorted, as the whole list is scanned. With 100, 200 and 300, the date
    // 200 gives 200 when inclusive and 100 when not. A result of 0 or 1 counts as "no known start"
    // and is answered as 0.
    std::uint32_t best = 0;
    for (const TChangeDate& c : FDates)
        if ((inclusive ? c.Date <= date : c.Date < date) && c.Date > best)
            best = c.Date;
    return best <= 1 ? 0 : best;
}

std::uint32_t TFLexikon::EarliestChangeAfter(std::uint32_t date) const
{
    // Strictly later dates only; 0 means that no change follows.
    std::uint32_t best = 0;
    for (const TChangeDate& c : FDates)
        if (c.Date > date && (best == 0 || c.Date < best))
            best = c.Date;
    return best;
}

void TFLexikon::ComputePeriod(double date)
{
    const std::uint32_t d = static_cast<std::uint32_t>(date);
    // A change on the day itself opens the period, and the period ends the day before the next
    // change. With changes on 100, 200 and 300, day 250 gives 200 to 299; day 350 gives 300 with
    // FTo = 0, an open end. A zero on either side shows as an empty label.
    FFrom = LatestChangeBefore(d, true);
    const std::uint32_t next = EarliestChangeAfter(d);
    FTo = next == 0 || next == kOpenEnd ? 0 : next - 1;
    Od->SetCaption(FFrom ? DateText(FFrom).c_str() : "");
    Do->SetCaption(FTo ? DateText(FTo).c_str() : "");
}

void TFLexikon::SetDatum(double date)
{
    FDatum = date == 0 ? lexikonTodaySerial() : date;
    // The server must have the date before the lists are read, since the queries below carry no
    // date of their own.
    FServer.put_Datum(FDatum);
    SetCaption(AnsiString(("Lexikon měst a obcí (ke dni " + DateText(static_cast<std::uint32_t>(FDatum)) + ")").c_str()));
    FNames.clear();
    // The server's lists are read in two calls: one without a buffer for the number of entries,
    // then one that fills a buffer of that size. The number includes the closing entry, so n = 3
    // means two names.
    const int n = FServer.GetNameList(nullptr);
    if (n > 0) {
        FNames.resize(n);
        FServer.GetNameList(FNames.data(), n);
        FNames.resize(n - 1);  // the closing entry
    }
    Seznam->Items()->BeginUpdate();
    Seznam->Items()->Clear();
    for (const TStrCode& s : FNames)
        Seznam->Items()->Add()->Caption = s.Text ? s.Text : "";
    Seznam->Items()->EndUpdate();
    // Drops the state of the old list first; an empty new list then leaves no entry current and no
    // change dates behind.
    FCurrent = -1;
    FDates.clear();
    if (!FNames.empty())
        SelectEntry(0);
    // Must follow SelectEntry, which loads the FDates this reads. With an empty list both period
    // labels become blank.
    ComputePeriod(FServer.get_Datum());
}

void TFLexikon::SelectEntry(int index)
{
    if (FNames.empty())
        return;
    // An index outside the list falls back to the first entry, which exists because the empty list
    // has returned above.
    if (index < 0 || index >= static_cast<int>(FNames.size()))
        index = 0;
    FCurrent = index;
    if (TListItem* it = Seznam->Items()->Item(index)) {
        Seznam->SetSelected(it);
        Seznam->SetItemFocused(it);
    }
    const std::uint32_t code = FNames[index].Code;
    const int n = FServer.GetChangeDates(code, nullptr);
    FDates.clear();
    if (n > 0) {
        FDates.resize(n);
        FServer.GetChangeDates(code, FDates.data(), n);
        // Entries of kind 0 at the end are cut off so that their dates cannot act as changes in
        // the period search; the loop stops at the first other kind from the back.
        while (!FDates.empty() && FDates.back().Kind == 0)
            FDates.pop_back();
    }
    LoadAreas();
}

void TFLexikon::LoadAreas()
{
    Oblasti->Items()->Clear();
    if (FCurrent < 0)
        return;
    const std::uint32_t code = FNames[FCurrent].Code;
    const int n = FServer.GetCadastralAreas(code, nullptr);
    std::vector<TStrCode> areas(n > 0 ? n : 0);
    if (n > 0)
        FServer.GetCadastralAreas(code, areas.data(), n);
    for (const TStrCode& a : areas) {
        // An entry without a text closes the list, even if the count reached further.
        if (!a.Text)
            break;
        TListItem* it = Oblasti->Items()->Add();
        it->Caption = a.Text;
        // The area's code travels in the item's data pointer as a plain number, not an address;
        // FocusArea casts it back the same way.
        it->Data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(a.Code));
    }
    if (Oblasti->Items()->Count() > 0) {
        const char* name = FNames[FCurrent].Text ? FNames[FCurrent].Text : "";
        SetField("část obce:", name);
        // The entry's own area when the municipality has one of that name
        // (its data, the post code among them, are what the entry stands
        // for), else the first.
        int row = 0;
        for (int i = 0; i < Oblasti->Items()->Count(); ++i)
            if (Oblasti->Items()->Item(i)->Caption == AnsiString(name)) {
                row = i;
                break;
            }
        FocusArea(row);
    }
}

void TFLexikon::FocusArea(int row)
{
    TListItem* it = Oblasti->Items()->Item(row);
    if (!it)
        return;
    Oblasti->SetSelected(it);
    Oblasti->SetItemFocused(it);
    Oblasti->MakeVisible(it, false);
    // Must come before RefreshDetails, because the server's getters take no code and answer for
    // the one selected here.
    FServer.SelectCode(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(it->Data)));
    RefreshDetails();
}

void TFLexikon::RefreshDetails()
{
    if (!FServer.get_ValidData())
        return;
    SetField("obec:", FServer.get_NazevObce());
    SetField("kraj:", FServer.get_NazevKraje());
    SetField("okres:", FServer.get_NazevOkresu());
    SetField("statut obce:", FServer.get_StatutText());
    SetField("PSČ:", number(FServer.get_PSC()));
    SetField("kód obce:", number(FServer.get_KodObce()));
    SetField("výměra:", number(FServer.get_Vymera()) + " ha");
    // A municipality the lexicon has no figure for shows so, not 0.
    SetField("počet obyvatel:", FServer.get_MaPocetObyvatel() ? number(FServer.get_PocetObyvatel()) : AnsiString("neuvedeno"));
    SetField("počet obyv. v produkt. věku:", number(FServer.get_PocetPracujicich()));
    SetField("název:", FServer.get_NazevKU());
    SetField("kód:", number(FServer.get_KodKU()));
    const AnsiString map = FServer.get_CMNazev();
    SetField("název mapy:", map);
    SetField("vyhláška:", FServer.get_CMVyhlaska());
    SetField("cenový věstník:", FServer.get_CMVestnik());
    // The note about a missing price map shows exactly when the server has no map name.
    CenaMapaPoznamka->SetVisible(map.IsEmpty());
    std::string valid;
    const std::uint32_t from = FServer.get_CMPlatnostOd(), to = FServer.get_CMPlatnostDo();
    if (from != 0)
        valid = "od " + DateText(from);
    // The open-end mark is a number that must not be printed as a date. From 37257 with an open
    // end, the field reads "od 1.1.2002".
    if (to != 0 && to != kOpenEnd)
        valid += " do " + DateText(to);
    SetField("platnost:", valid.c_str());
    SetField("Název:", FServer.get_KPNazev());
    SetField("Adresa:", FServer.get_KPAdresa());
    SetField("tel/fax/email:",
             FServer.get_KPTelefon() + " / " + FServer.get_KPFax() + " / " + FServer.get_KPEmail());
    const std::uint8_t bits = FServer.get_Vybaveni();
    // The first school box covers the lower grades only, so it is ticked by bit 2 or bit 4, while
    // the full school needs bit 4. Bits = 4 ticks both boxes, bits = 2 just the first. The order
    // matches kAmenities.
    const bool ticks[8] = {(bits & 1) != 0,  (bits & 6) != 0,  (bits & 4) != 0,  (bits & 8) != 0,
                           (bits & 16) != 0, (bits & 32) != 0, (bits & 64) != 0, (bits & 128) != 0};
    for (int i = 0; i < 8; ++i)
        Vybaveni[i]->SetChecked(ticks[i]);
    // Asks the server, not FDatum: StepBack and StepForward move the server's date and leave
    // FDatum at the day of the list. The position text and the price caption both depend on the
    // decree of that day.
    const double date = FServer.get_Datum();
    SetField("poloha stav. poz.:",
             FServer.GetBuildingLandPositionText(FServer.get_KodCenySP(), GetDecreeIndexForDate(date)));
    SetField("poloha zem. poz.:", FServer.get_TextPrirazkyZP());
    char price[64];
    std::snprintf(price, sizeof price, "%.2f Kč/m2", FServer.get_PrumCenaZem());
    // Czech notation: a decimal comma.
    for (char* c = price; *c; ++c)
        if (*c == '.')
            *c = ',';
    SetField("cena", price);
    CenaPopis->SetCaption(PriceCaption(date));
    SetField("satelit", FServer.get_IsSatelit() ? "k.ú. územně odděleno od sídelní části obce územím jiné obce" : "");
}

void TFLexikon::Search(const AnsiString& typed)
{
    if (FNames.empty())
        return;
    std::string text(typed.c_str());
    if (text.size() > 255)
        text.resize(255);
    // A binary search, so the names must be sorted in the order of CompareNames. Entries from lo
    // up to but not including hi remain. For A, C, E, G and the text "D": E is greater (hi = 2), C
    // is smaller (lo = 1), and C is taken.
    int lo = 0, hi = static_cast<int>(FNames.size()), mid = 0;
    while (hi - lo >= 2) {
        mid = lo + (hi - lo) / 2;
        const int c = FServer.CompareNames(FNames[mid].Text ? FNames[mid].Text : "", text.c_str());
        if (c == 0)
            break;
        if (c < 0)
            lo = mid;
        else
            hi = mid;
    }
    // Without an exact hit the last entry before the text is taken, or entry 0 when the text sorts
    // before all the others. After a hit the range is still two or wider, so mid is kept.
    if (hi - lo < 2)
        mid = lo;
    SelectEntry(mid);
    // The found entry heads the visible part of the list.
    Seznam->SetTopIndex(mid);
}

void TFLexikon::StepBack()
{
    // 0 means that no earlier change is known, so there is no older period to show.
    if (FFrom == 0)
        return;
    const std::uint32_t s = FFrom;
    // The older period ends the day before this one starts. From 200 to 299, with changes on 100,
    // 200 and 300, this gives FTo = 199 and FFrom = 100. The search must exclude s, or it would
    // find the same start again.
    FTo = s - 1;
    FFrom = LatestChangeBefore(s, false);
    FServer.put_Datum(s - 1);
    Od->SetCaption(FFrom ? DateText(FFrom).c_str() : "");
    // Needs no test for 0: LatestChangeBefore never answers 1, so s is at least 2 and FTo at least
    // 1.
    Do->SetCaption(DateText(FTo).c_str());
    // Reads the areas again for the server's new date and, through FocusArea, the details; the
    // selected entry and the name list stay.
    LoadAreas();
}

void TFLexikon::StepForward()
{
    // An open end has no later period. Otherwise the next one starts the day after FTo: from 100
    // to 199 the step goes to 200, and a following change on 300 ends it at 299.
    if (FTo == 0)
        return;
    const std::uint32_t s = FTo + 1;
    FFrom = s;
    FServer.put_Datum(s);
    const std::uint32_t next = EarliestChangeAfter(s);
    FTo = next == 0 || next == kOpenEnd ? 0 : next - 1;
    Od->SetCaption(DateText(FFrom).c_str());
    Do->SetCaption(FTo ? DateText(FTo).c_str() : "");
    LoadAreas();
}

void TFLexikon::SeznamKDatuClick()
{
    if (!WKalendar) {
        FKalendar = CreateComponent<TFKalendar>(Application);
        if (KalixBasedApplication)
            KalixBasedApplication->InsertPopupWnd(FKalendar);
        WKalendar = FKalendar;
    }
    // The calendar is shared with ShowCalendar and may still hold an older choice, so it is set to
    // today before each use.
    WKalendar->SetToday();
    const int result = RunToolModal(WKalendar);
    // Values this small are button results such as mrCancel, not dates; the lexicon then keeps its
    // present date.
    if (result < 100)
        return;
    SetDatum(result);
    Pages->SetActivePage(Obce);
    // A tree that was never shown stays unbuilt. One already built is filled again, after SetDatum
    // has given the server the new date.
    if (!FTreeItems.empty()) {
        FTreeItems.clear();
        BuildTree();
    }
}

void TFLexikon::BuildTree()
{
    FTreeItems.clear();
    FTreeTable.clear();
    auto list = [](const std::function<int(TStrCode*, int)>& get) {
        std::vector<TStrCode> v;
        // The same two-call reading as for the names: a null buffer with -1 asks for the number,
        // the second call fills. Closing entries without a text are then cut from the end.
        const int n = get(nullptr, -1);
        if (n > 0) {
            v.resize(n);
            get(v.data(), n);
        }
        while (!v.empty() && !v.back().Text)
            v.pop_back();
        return v;
    };
    // The tree is written as one flat list in which a group mark opens a level and an end mark
    // closes it. One region with one district of two areas gives seven items: two groups, two
    // areas, two group ends and the final end.
    for (const TStrCode& region : list([this](TStrCode* b, int c) { return FServer.GetRegions(b, c); })) {
        FTreeItems.push_back({SEL_GROUP, region.Text, nullptr, 0});
        const std::uint8_t r = static_cast<std::uint8_t>(region.Code);
        for (const TStrCode& district :
             list([this, r](TStrCode* b, int c) { return FServer.GetDistricts(r, b, c); })) {
            FTreeItems.push_back({SEL_GROUP, district.Text, nullptr, 0});
            const std::uint8_t d = static_cast<std::uint8_t>(district.Code);
            for (const TStrCode& area :
                 list([this, r, d](TStrCode* b, int c) { return FServer.GetDistrictCadastralAreas(r, d, b, c); }))
                FTreeItems.push_back({area.Code, area.Text, nullptr, area.Code});
            FTreeItems.push_back({SEL_GROUP_END, nullptr, nullptr, 0});
        }
        FTreeItems.push_back({SEL_GROUP_END, nullptr, nullptr, 0});
    }
    FTreeItems.push_back({SEL_END, nullptr, nullptr, 0});
    // Passed on only when the list is complete, because a push_back may move the storage that
    // data() points to.
    Strom->SetParams(FTreeItems.data());
    Strom->FillByParams();
}

void ShowLexikon()
{
    if (!WLexikon) {
        try {
            FLexikon = CreateComponent<TFLexikon>(Application);
        } catch (const ELexikonMissing&) {
            return;
        }
        // 0 stands for today. Only a new window is set to it; a reused one keeps its date and
        // selected entry.
        FLexikon->SetDatum(0);
        if (KalixBasedApplication)
            KalixBasedApplication->InsertPopupWnd(FLexikon);
        // Set last, so WLexikon refers only to a window that has been filled and registered.
        WLexikon = FLexikon;
    }
    RunToolModal(WLexikon);
}
