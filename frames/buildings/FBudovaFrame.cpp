// The building and hall frames and the frames of the flats in them.
#include "frames/buildings/FBudovaFrame.h"

#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaRadioGroup.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/core/Kadataobject.h"
#include "frames/buildings/FBytPodlaziFrame.h"
#include "frames/buildings/FKPamatkaFrame.h"
#include "frames/buildings/FKorekceKPFrame.h"
#include "frames/buildings/FOpotrebeniFrame.h"
#include "frames/buildings/FPodlaziFrame.h"
#include "frames/buildings/FPristavbyFrame.h"
#include "frames/buildings/FRadonFrame.h"
#include "frames/buildings/FVPodilFrame.h"
#include "frames/buildings/FVynosAdminFrame.h"
#include "frames/buildings/DescriptionEditor.h"
#include "frames/buildings/NestedObjects.h"
#include "Kalix/lists/KaListView.h"
#include "Kalix/controls/KaPageControl.h"
#include "Kalix/controls/KaTabPages.h"
#include "methods/BytyVBudovach.h"
#include "platform/vcl/ExtCtrls.h"
#include "frames/buildings/FrameControls.h"
#include "methods/BudovyHalyTabulky.h"
#include "model/DecreeIndex.h"
#include "platform/vcl/ComCtrls.h"

using framebuild::CheckBox;
using framebuild::IntEdit;
using framebuild::Label;
using framebuild::Panel;

namespace {

// The sub-frames' modes by decree index 1..10: monument, Kp correction,
// income, radon.
struct KindModes {
    // Each number is the mode handed as first argument to the UpdateFrame of the sub-frame it is
    // named after; what a mode shows is decided in that sub-frame.
    int monument, correction, income, radon;
};
// Row d - 1 belongs to decree index d. Index 3 takes kModes[2] = {1, 0, 2, 1}: monument mode 1,
// correction 0, income 2, radon 1. A new decree needs a row here before DECREE_COUNT may let its
// index through.
constexpr KindModes kModes[10] = {
    {2, 0, 1, 0}, {1, 0, 1, 0}, {1, 0, 2, 1}, {0, 0, 2, 1}, {0, 0, 2, 1},
    {0, 1, 0, 1}, {0, 1, 0, 1}, {0, 2, 0, 1}, {0, 2, 0, 1}, {0, 3, 0, 1},
};

// Creates one adjustment frame in the scroll box and moves top down by its height, so the order of
// the calls in the constructor is the order on screen. The owner passed to the constructor frees
// the frame.
template <class T>
T* subFrame(TFBudovaKindFrame* owner, const char* name, const char* hint, int& top)
{
    auto* f = new T(owner);
    f->SetName(name);
    f->Hint = hint;
    f->SetParent(owner->KaScrollBox1);
    // Top is set before Align because the VCL orders alTop siblings by their Top; aligned first,
    // the new frame could land above those already placed.
    f->SetTop(top);
    f->SetAlign(alTop);
    top += f->Height();
    return f;
}

// The left edge and width are fixed so that the selections line up under each other; just y
// differs between calls.
TKaSelection* selection(TComponent* owner, TWinControl* parent, const char* name, const char* ref, int y)
{
    auto* s = new TKaSelection(owner);
    s->SetName(name);
    s->SetParent(parent);
    s->SetReference(ref);
    s->SetBounds(180, y, 380, 21);
    return s;
}

}  // namespace

// Builds one frame for four uses, told apart by hall and flat. Controls that a variant lacks keep
// their null pointers from the header, so later code must test the pointer or FFlat before using
// them.
TFBudovaKindFrame::TFBudovaKindFrame(TComponent* AOwner, unsigned char kind, unsigned char count, bool hall,
                                     bool flat)
    : TFKVAMainFrame(AOwner), FKind(kind), FStandard(count), FHall(hall), FFlat(flat)
{
    int top = 0;
    // Flats get 20 pixels more because their share edits start at y = 83 and are set lower than
    // the checkbox which buildings and halls have at 82.
    KaPanel4 = Panel(this, KaScrollBox1, "KaPanel4", top, 760, flat ? 130 : 110);
    KaPanel4->SetAlign(alTop);
    top += KaPanel4->Height();
    KaLabel1 = Label(this, KaPanel4, "KaLabel1", "Účel užití:", 8, 6, 160);
    KaSelection1 = selection(this, KaPanel4, "KaSelection1", "Typ", 4);
    // The purpose code is handled as a DWord, unlike the construction code below, which stays with
    // the control's default integer type.
    KaSelection1->IntType = TKaSelection::itDWord;
    KaLabel2 = Label(this, KaPanel4, "KaLabel2", "Konstrukce:", 8, 32, 160);
    KaSelection2 = selection(this, KaPanel4, "KaSelection2", "Konstrukce", 30);
    KaCheckBox2 = CheckBox(this, KaPanel4, "KaCheckBox2", "Stavba bez základů", "Stavba movita", 4, 58, 300);
    if (!flat) {
        KaCheckBox3 = CheckBox(this, KaPanel4, "KaCheckBox3", "Sloučit s následujícím objektem", "Keep next", 4, 82,
                               300);
    } else {
        Label(this, KaPanel4, "KaLabel3",
              "Spoluvlastnický podíl na společných částech stavby a příslušenství:", 8, 86, 520);
        // The share is kept as two whole numbers, numerator in "SPodil 1" and denominator in
        // "SPodil 2", so that a fraction such as 1/3 stays exact. The two validators differ
        // because just the numerator may be 0.
        KaIntEdit2 = IntEdit(this, KaPanel4, "KaIntEdit2", "SPodil 1", itDWord, 530, 83, 80);
        Label(this, KaPanel4, "KaLabel4", "/", 614, 86, 10);
        KaIntEdit3 = IntEdit(this, KaPanel4, "KaIntEdit3", "SPodil 2", itDWord, 626, 83, 80);
        KaIntEdit2->OnValidate = [this](TObject* s, int v, TKaString& m, bool& r) { KaIntEdit2Validate(s, v, m, r); };
        KaIntEdit3->OnValidate = [this](TObject* s, int v, TKaString& m, bool& r) { KaIntEdit3Validate(s, v, m, r); };
    }

    if (!flat)
        FPristavbyFrame1 = subFrame<TFPristavbyFrame>(this, "FPristavbyFrame1", "", top);
    FKPamatkaFrame1 = subFrame<TFKPamatkaFrame>(this, "FKPamatkaFrame1", "Pamatka", top);
    FOpotrebeniFrame1 = subFrame<TFOpotrebeniFrame>(this, "FOpotrebeniFrame1", "Opotrebeni", top);
    FVynosAdminFrame1 = subFrame<TFVynosAdminFrame>(this, "FVynosAdminFrame1", "Vynos", top);
    FRadonFrame1 = subFrame<TFRadonFrame>(this, "FRadonFrame1", "Radon", top);
    FVPodilFrame1 = subFrame<TFVPodilFrame>(this, "FVPodilFrame1", "VPodil", top);
    // Exactly one of the two area frames exists: storeys for buildings and halls, floor areas for
    // flats. UpdateFrame relies on this when it tests FBytPodlaziFrame1.
    if (!flat)
        FPodlaziFrame1 = subFrame<TFPodlaziFrame>(this, "FPodlaziFrame1", "", top);
    else
        FBytPodlaziFrame1 = subFrame<TFBytPodlaziFrame>(this, "FBytPodlaziFrame1", "", top);
    FKorekceKPFrame1 = subFrame<TFKorekceKPFrame>(this, "FKorekceKPFrame1", "KP", top);

    // The context is passed as a callback, so the editor asks for it when it needs it and gets the
    // answer for this frame's kind.
    FTextEditorFrame1 = PlaceDescriptionEditor(this, DescriptionHost,
                                               [this] { return FTextEditorFrame1KaRichText1GetContext(); });
    if (flat) {
        TabSheet6 = kacontrols::AddTabSheet(this, PageControl1, "TabSheet6", "Příslušenství bytu");
        // The new tab takes the position that TabSheet5 holds at this moment instead of staying
        // where it was added.
        TabSheet6->SetPageIndex(TabSheet5->PageIndex());
        TKaScrollBox* box = kacontrols::AddClientScrollBox(this, TabSheet6, "KaScrollBox6");
        // The three arrays run in parallel: index i gives the caption, the data list and the
        // button text of one accessory group. The same i later picks the valuation method, so the
        // order must not change in one place alone.
        const char* captions[4] = {"Ocenění staveb:", "Ocenění pozemků:", "Ocenění porostů:",
                                   "Ocenění věcných břemen:"};
        const char* lists[4] = {"Prislusenstvi objekty", "Prislusenstvi pozemky", "Prislusenstvi porosty",
                                "Prislusenstvi bremena"};
        const char* adds[4] = {"Přidat objekt", "Přidat pozemek", "Přidat porost", "Přidat věcné břemeno"};
        // The accessories' prices as the flat's calculation counts them.
        auto* prices = new TNestedPrices(this);
        for (int i = 0; i < 4; ++i) {
            // Names count from 1 and positions from 0: i = 2 gives "PrislPanel3" at y = 300, below
            // the panels at 0 and 150.
            TKaPanel* p = Panel(this, box, (AnsiString("PrislPanel") + AnsiString(i + 1)).c_str(), 150 * i, 760, 150);
            p->SetAlign(alTop);
            Label(this, p, (AnsiString("PrislLabel") + AnsiString(i + 1)).c_str(), captions[i], 8, 4, 300);
            auto* v = NestedObjectListView(this, p, (AnsiString("KaListView") + AnsiString(i + 1)).c_str(), lists[i], 8,
                                           24, 700, 120, "Název", 500, adds[i]);
            // i is captured by value, since the handler runs long after the loop has ended and
            // must still know its own list.
            v->OnInsertItem = [this, i](TObject*, TKaList* l, TKaDataObject* item) { KaListViewInsertItem(i, l, item); };
            v->OnCreateInterface = [this](TObject* s, TKaList* l, TKaDataObject* item) {
                KaListViewCreateInterface(s, l, item);
            };
            KaListView[i] = v;
            // Each list is registered with the one price helper, which is owned by the frame and
            // so lives as long as the lists do.
            prices->Watch(v);
        }
    }

    KaSelection1->OnSetParams = [this](TObject* s) { KaSelection1SetParams(s); };
    KaSelection2->OnSetParams = [this](TObject* s) { KaSelection2SetParams(s); };
    KaSelection1->OnChangeData = [this](TObject* s, std::int32_t v, bool l) { KaSelection1ChangeData(s, v, l); };
    // The assignment takes the place of whatever handler the sub-frame gave its selection. The new
    // handler therefore has to pass the event on to the sub-frame itself.
    FOpotrebeniFrame1->KaSelection1->OnChangeData = [this](TObject* s, std::int32_t v, bool l) {
        FOpotrebeniFrame1KaSelection1ChangeData(s, v, l);
    };
}

// Besides returning the kind it sets the inherited FCount, so a caller that needs the count must
// call this first.
unsigned char TFBudovaKindFrame::GetBuildingKind()
{
    FCount = FStandard;
    return FKind;
}

void TFBudovaKindFrame::UpdateFrame(Byte)
{
    // The parameter is ignored; the decree is looked up from the control, so the frame follows its
    // surroundings and not what the caller passes.
    const unsigned char d = GetDecreeIndexOfControl(this);
    FDecree = d;
    InitTables();
    // The guard keeps d - 1 inside kModes: 0 would index before the array, and 16, which stands
    // for no decree, behind it. In those cases the sub-frames below keep the modes they had.
    if (d >= 1 && d <= DECREE_COUNT) {
        const KindModes& m = kModes[d - 1];
        FKPamatkaFrame1->UpdateFrame(m.monument, d);
        FKorekceKPFrame1->UpdateFrame(m.correction, d);
        FVynosAdminFrame1->UpdateFrame(m.income, d);
        FRadonFrame1->UpdateFrame(m.radon, d);
        // This frame has no column in kModes: it gets a constant mode and works from the decree
        // alone.
        FVPodilFrame1->UpdateFrame(-1, d);
        // The line is shown up to index 8. The 24 is the step from this checkbox at y = 58 to the
        // line below it at 82.
        framebuild::ShowPanelLine(KaPanel4, KaCheckBox2, d < 9, 24);
        // Both flats (in a building and in a hall) switch their floor-area
        // captions by decree.
        if (FBytPodlaziFrame1)
            FBytPodlaziFrame1->UpdateFrame(d, 0);
    }
    // Depreciation has the same mode under each decree, so it stands outside the guard and is
    // updated even when no valid decree is found.
    FOpotrebeniFrame1->UpdateFrame(2, d);
    KaGroupBox1->GetData();
    // The analytic tab follows the depreciation method.
    TabSheet4->SetTabVisible(FOpotrebeniFrame1->DataObject() &&
                             FOpotrebeniFrame1->DataObject()->GetByte("Opotrebeni typ") == 2);
}

// The table is looked up again on each request, so the choices follow a change of decree. The cast
// is there because SetParams takes a pointer to non-const items.
void TFBudovaKindFrame::KaSelection1SetParams(TObject*)
{
    const unsigned char d = GetDecreeIndexOfControl(this);
    KaSelection1->SetParams(const_cast<SelItem*>(FHall ? HallKindTable(d) : BuildingKindTable(d, false)));
}

void TFBudovaKindFrame::KaSelection2SetParams(TObject*)
{
    KaSelection2->SetParams(const_cast<SelItem*>(BuildingConstructionKinds()));
}

void TFBudovaKindFrame::KaSelection1ChangeData(TObject*, int, bool FromLoaded)
{
    // Loading shows the stored shares; a type chosen gives new ones.
    if (!FromLoaded)
        UpdateBasicShares(false);
}

// The sub-frame reacts first, as it would without this frame, and then the tab is matched to the
// new value.
void TFBudovaKindFrame::FOpotrebeniFrame1KaSelection1ChangeData(TObject* Sender, int Value, bool FromLoaded)
{
    FOpotrebeniFrame1->KaSelection1ChangeData(Sender, Value, FromLoaded);
    TabSheet4->SetTabVisible(Value == 2);
}

// Checks the numerator: 0 and 1 pass, -1 is refused with a message. Message is left alone when the
// value is accepted.
void TFBudovaKindFrame::KaIntEdit2Validate(TObject*, int Value, TKaString& Message, bool& Result)
{
    Result = Value >= 0;
    if (!Result)
        Message = "Podíl nemůže být záporný";
}

// Checks the denominator, where 0 is refused too because a share divided by 0 has no value.
void TFBudovaKindFrame::KaIntEdit3Validate(TObject*, int Value, TKaString& Message, bool& Result)
{
    Result = Value > 0;
    if (!Result)
        Message = "Podíl musí být větší než 0";
}

// Kinds 0, 1 and 101 have contexts of their own; the flat in a hall, kind 102, falls to the
// default 6.
int TFBudovaKindFrame::FTextEditorFrame1KaRichText1GetContext() const
{
    switch (FKind) {
    case 0: return 1;
    case 1: return 2;
    case 101: return 3;
    default: return 6;
    }
}

void TFBudovaKindFrame::KaListViewInsertItem(int i, TKaList*, TKaDataObject* Item)
{
    // The flats from 279/1997 on have an accessory method for each list.
    AddNestedObject(this, Item, FlatAccessoryDesc(GetDecreeIndexOfControl(this), static_cast<unsigned>(i)));
}

// One handler serves the four lists, so the list view that raised the event is taken from Sender.
void TFBudovaKindFrame::KaListViewCreateInterface(TObject* Sender, TKaList* List, TKaDataObject* Item)
{
    OpenNestedObject(dynamic_cast<TKaListView*>(Sender), List, Item);
}
