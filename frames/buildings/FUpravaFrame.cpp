// The outdoor-works frame.
#include "frames/buildings/FUpravaFrame.h"

#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaExpEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kadataobject.h"
#include "frames/buildings/FKPFrame.h"
#include "frames/buildings/FKPamatkaFrame.h"
#include "frames/buildings/FKorekceKPFrame.h"
#include "frames/buildings/FNedostavbaFrame.h"
#include "frames/buildings/FOpotrebeniFrame.h"
#include "frames/buildings/FRadonFrame.h"
#include "frames/buildings/FVPodilFrame.h"
#include "frames/buildings/FrameControls.h"
#include "methods/VenkovniUpravyTabulky.h"
#include "model/DecreeIndex.h"
#include "platform/vcl/ComCtrls.h"

using framebuild::DoubleEdit;
using framebuild::Label;
using framebuild::RefuseNegative;
using framebuild::StringEdit;

namespace {

// Drives the entry of one outdoor-works item: the kind picked in the selection decides the unit
// texts, the unit price, the life range and whether the unit row shows. Picking or loading a kind
// runs KaSelection1ChangeData, which keeps the unit in FUnit and lets ShowUnit put the matching
// kUnits texts on the controls. ShowUnit also runs when the typed unit changes, so it relies on
// FUnit set earlier. UpdateFrame sets the sub-frames from kOutdoorModes by decree index. The list
// of choices belongs to FChoices while the selection holds a bare pointer into it, so the list has
// to outlive that use.
struct UnitTexts {
    const char* caption;
    const char* result;
    const char* price;
};
// Indexed directly by the unit number. Entry 0 holds null pointers and stands for no unit, so a
// reader has to check for 1 to 9 first.
const UnitTexts kUnits[10] = {
    {nullptr, nullptr, nullptr},
    {"Délka:", "= % m", "Kč/m"},
    {"Výměra:", "= % m3 obestavěného prostoru", "Kč/m3"},
    {"Výměra:", "= % ks", "Kč/kus"},
    {"Výměra:", "= % m2", "Kč/m2"},
    {"Plocha:", "= % m2 zastavěné plochy", "Kč/m2"},
    {"Plocha:", "= % m2 pohledové plochy", "Kč/m2"},
    {"Výměra:", "= % m3 obestavěného prostoru nadzemní části", "Kč/m3"},
    {"Počet:", "= % jednotek", "Kč/jedn."},
    {"Výměra:", "= % jednotek", "Kč/jedn."},
};

// Monument, saleability, Kp correction, radon by decree index.
constexpr int kOutdoorModes[10][4] = {{2, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 1}, {0, 1, 0, 1}, {0, 2, 0, 1},
                               {0, 2, 1, 1}, {0, 2, 1, 1}, {0, 2, 2, 1}, {0, 2, 2, 1}, {0, 2, 3, 1}};

}  // namespace

// Rows and sub-frames stack in the order they are created here, and Restack keeps that order, so
// moving a creation call moves the row on screen.
TFUpravaFrame::TFUpravaFrame(TComponent* AOwner) : TFStructureFrameBase(AOwner)
{
    SetName("FUpravaFrame");
    TabSheet1->SetCaption("Zatřídění");
    TabSheet2->SetCaption("Popis");
    TKaPanel* p = Row("KaPanel1", 28);
    Label(this, p, "KaLabel1", "Typ:", 8, 6, 120);
    KaSelection1 = new TKaSelection(this);
    KaSelection1->SetName("KaSelection1");
    KaSelection1->SetParent(p);
    KaSelection1->SetReference("Druh");
    KaSelection1->IntType = TKaSelection::itWord;
    KaSelection1->SetBounds(130, 4, 600, 21);
    JednotkaPanel = Row("JednotkaPanel", 28);
    Label(this, JednotkaPanel, "KaLabel2", "Jednotka:", 8, 6, 120);
    KaStringEdit1 = StringEdit(this, JednotkaPanel, "KaStringEdit1", "Jednotka", 130, 4, 160);
    // Hidden until an item with unit 8 or 9 is chosen. It is created between the type and quantity
    // rows, so that is where it appears when shown.
    JednotkaPanel->SetVisible(false);
    TKaPanel* q = Row("KaPanel2", 84);
    VymeraLabel = Label(this, q, "VymeraLabel", "Výměra:", 8, 6, 120);
    VymeraExpEdit = new TKaExpEdit(this);
    VymeraExpEdit->SetName("VymeraExpEdit");
    VymeraExpEdit->SetParent(q);
    VymeraExpEdit->SetReference("Mnozstvi");
    VymeraExpEdit->SetEditWidth(120);
    VymeraExpEdit->SetDecimalPlaces(2);
    VymeraExpEdit->SetResultText("= %");
    VymeraExpEdit->SetBounds(130, 4, 520, 21);
    Label(this, q, "KaLabel3", "Jednotková cena:", 8, 32, 120);
    KaDoubleEdit1 = DoubleEdit(this, q, "KaDoubleEdit1", "Jed cena", 2, 130, 30, 100);
    RefuseNegative(VymeraExpEdit);
    RefuseNegative(KaDoubleEdit1);
    // Wide enough for a unit the valuer names himself ("Kč/m2 pohl. plochy").
    JCLabel = Label(this, q, "JCLabel", "Kč/jedn.", 234, 32, 400);
    Label(this, q, "KaLabel4", "Předpokládaná životnost:", 8, 58, 180);
    StariLabel = Label(this, q, "StariLabel", "", 190, 58, 200);

    FKPamatkaFrame1 = SubFrame<TFKPamatkaFrame>("FKPamatkaFrame1", "Pamatka");
    FNedostavbaFrame1 = SubFrame<TFNedostavbaFrame>("FNedostavbaFrame1", "Nedostavba");
    // This sub-frame and the correction frame below are bound to the same "KP" data, while
    // UpdateFrame gives each its own mode.
    FKPFrame1 = SubFrame<TFKPFrame>("FKPFrame1", "KP");
    FKorekceKPFrame1 = SubFrame<TFKorekceKPFrame>("FKorekceKPFrame1", "KP");
    FOpotrebeniFrame1 = SubFrame<TFOpotrebeniFrame>("FOpotrebeniFrame1", "Opotrebeni");
    FRadonFrame1 = SubFrame<TFRadonFrame>("FRadonFrame1", "Radon");
    FVPodilFrame1 = SubFrame<TFVPodilFrame>("FVPodilFrame1", "VPodil");

    // The handlers are attached last, once the labels, edits and panels they use exist.
    KaSelection1->OnSetParams = [this](TObject* s) { KaSelection1SetParams(s); };
    KaSelection1->OnChangeData = [this](TObject* s, std::int32_t v, bool l) { KaSelection1ChangeData(s, v, l); };
    KaStringEdit1->OnChangeData = [this](TObject*, const TKaString&, bool) { ShowUnit(); };
}

// The body runs before the members are destroyed, so FChoices still holds the list while the
// selection is detached from it.
TFUpravaFrame::~TFUpravaFrame()
{
    // The selection must not keep a pointer to the list freed with us.
    if (KaSelection1)
        KaSelection1->SetParams(nullptr);
}

void TFUpravaFrame::KaSelection1SetParams(TObject*)
{
    // The new list is handed over before the old one is freed.
    std::unique_ptr<SelItem[]> list = OutdoorItemChoiceList(GetDecreeIndexOfControl(this));
    // The selection gets only the address. Ownership stays with the local pointer and then passes
    // to FChoices, which leaves the address unchanged.
    KaSelection1->SetParams(list.get());
    FChoices = std::move(list);
}

void TFUpravaFrame::KaSelection1ChangeData(TObject*, int Value, bool FromLoaded)
{
    const unsigned char d = GetDecreeIndexOfControl(this);
    const unsigned unit = OutdoorItemUnit(d, Value);
    // A unit outside 1 to 9 leaves FUnit, the captions and the unit row as they were. FUnit must
    // be set before ShowUnit, which reads it, and Restack comes after the row's visibility has
    // changed.
    if (unit >= 1 && unit <= 9) {
        FUnit = unit;
        VymeraLabel->SetCaption(kUnits[unit].caption);
        JednotkaPanel->SetVisible(unit == 8 || unit == 9);
        ShowUnit();
        Restack();
    }
    // Only a choice made by the user writes the price, because on loading it would overwrite a
    // price the valuer had changed. The edit is then read again from the data to show the new
    // value.
    if (!FromLoaded && DataObject()) {
        DataObject()->SetDouble("Jed cena", OutdoorItemUnitPrice(d, Value));
        KaDoubleEdit1->GetData();
    }
    // ShowUnit has already refreshed the quantity for a unit from 1 to 9; this call also covers a
    // value without such a unit.
    VymeraExpEdit->GetData();
    unsigned from = 0, to = 100;
    // Fills the life range in years: 30 and 50 give "30 až 50 let", while 0 and 0 together mean
    // that no range is known.
    OutdoorItemByteParams(d, Value, from, to);
    // The items "other" have no life in the decree's table; a row whose
    // life the program's tables do not hold yet says so.
    if (from == 0 && to == 0)
        StariLabel->SetCaption(Value == OUTDOOR_OTHER_COUNT || Value == OUTDOOR_OTHER_AREA
                                   ? "vyhláškou neurčena"
                                   : "není v tabulkách programu");
    else
        StariLabel->SetCaption(AnsiString(static_cast<int>(from)) + " až " + AnsiString(static_cast<int>(to)) +
                               " let");
}

void TFUpravaFrame::ShowUnit()
{
    // FUnit is 0 until an item with a known unit has been chosen, and entry 0 of kUnits has no
    // texts to show.
    if (FUnit < 1 || FUnit > 9)
        return;
    AnsiString result = kUnits[FUnit].result, price = kUnits[FUnit].price;
    // The typed unit counts only for units 8 and 9, the same two that show its row. With "bm"
    // typed, the texts become "= % bm" and "Kč/bm"; a blank entry keeps the table's texts.
    if ((FUnit == 8 || FUnit == 9) && DataObject()) {
        TKaString own = DataObject()->GetString("Jednotka");
        own.Trim();
        if (!own.IsEmpty()) {
            result = AnsiString("= % ") + own.c_str();
            price = AnsiString("Kč/") + own.c_str();
        }
    }
    VymeraExpEdit->SetResultText(result);
    JCLabel->SetCaption(price);
    VymeraExpEdit->GetData();
}

void TFUpravaFrame::UpdateFrame(Byte)
{
    // The decree is looked up from the control, so the argument passed in is ignored.
    const unsigned char d = GetDecreeIndexOfControl(this);
    FDecree = d;
    if (d >= 1 && d <= DECREE_COUNT) {
        // Decree indexes start at 1 and table rows at 0. Index 3 reads the row {1, 1, 0, 1}:
        // monument 1, saleability 1, Kp correction 0, radon 1.
        const int* m = kOutdoorModes[d - 1];
        FKPamatkaFrame1->UpdateFrame(m[0], -1);
        FNedostavbaFrame1->UpdateFrame(1, -1);
        FKPFrame1->UpdateFrame(m[1], -1);
        FKorekceKPFrame1->UpdateFrame(m[2], -1);
        FRadonFrame1->UpdateFrame(m[3], -1);
        FVPodilFrame1->UpdateFrame(-1, -1);
    }
    // Stands outside the range check, so the wear frame is updated for an index without a row in
    // the table too.
    FOpotrebeniFrame1->UpdateFrame(1, d);
    Restack();
}
