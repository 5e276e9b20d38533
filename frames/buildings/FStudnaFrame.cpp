// The well, the other building priced in another way, and the demolition.
#include "frames/buildings/FStudnaFrame.h"

#include "Kalix/lists/KaGrid.h"

#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPageControl.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaTabPages.h"
#include "Kalix/core/Kadataobject.h"
#include "frames/buildings/FKPFrame.h"
#include "frames/buildings/FKPamatkaFrame.h"
#include "frames/buildings/FKorekceKPFrame.h"
#include "frames/buildings/FOpotrebeniFrame.h"
#include "frames/buildings/FRadonFrame.h"
#include "frames/buildings/FVPodilFrame.h"
#include "frames/buildings/FVynosAdminFrame.h"
#include "frames/buildings/DescriptionEditor.h"
#include "frames/buildings/FrameControls.h"
#include "methods/Depreciation.h"
#include "methods/JineStavby.h"
#include "methods/Rounding.h"
#include "methods/Studny.h"
#include "model/DecreeIndex.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/NumberFormat.h"

using framebuild::CheckBox;
using framebuild::DoubleEdit;
using framebuild::IntEdit;
using framebuild::Label;
using framebuild::Panel;

namespace {

// Holds the base of the structure forms and three forms built on it: the well, the building priced
// in another way and the demolition. The base makes the two tabs, the description editor and a
// list of rows, which Restack packs from the top. Derived constructors add their rows and
// sub-frames; the UpdateFrame of the first two turns the decree index into sub-frame modes through
// a table and restacks. The well also keeps two sets of age, remaining life and total life
// consistent: an edit goes through TripleChanged to ApplyTriple and ends in ShowWear. EMPTY marks
// a year that is not given.
constexpr unsigned EMPTY = 0xFFFF;

// Monument, saleability, Kp correction, income, radon by decree index.
struct StructureModes {
    // Each number is passed as the mode to the UpdateFrame of one sub-frame: kp goes to FKPFrame1,
    // correction to FKorekceKPFrame1. For radon, 0 hides the sub-frame.
    int monument, kp, correction, income, radon;
};
// The row for decree index d is at d - 1, so index 3 reads {1, 1, 0, 0, 1}. There are ten rows,
// and DECREE_COUNT must not exceed that. The well has no income sub-frame, so its income column is
// not read.
constexpr StructureModes kWellModes[10] = {
    {2, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {1, 1, 0, 0, 1}, {0, 1, 0, 0, 1}, {0, 2, 0, 0, 1},
    {0, 2, 1, 0, 1}, {0, 2, 1, 0, 1}, {0, 2, 2, 0, 1}, {0, 2, 2, 0, 1}, {0, 2, 3, 0, 1},
};
// Same layout as the well's table, but the income mode is used: 1 for indexes 1 and 2, 2 for 3 to
// 5, then 0. The correction also differs at index 8, where it is 1 here and 2 for the well.
constexpr StructureModes kOtherModes[10] = {
    {2, 0, 0, 1, 0}, {1, 0, 0, 1, 0}, {1, 1, 0, 2, 1}, {0, 1, 0, 2, 1}, {0, 2, 0, 2, 1},
    {0, 2, 1, 0, 1}, {0, 2, 1, 0, 1}, {0, 2, 1, 0, 1}, {0, 2, 2, 0, 1}, {0, 2, 3, 0, 1},
};

// KaSelection1ChangeData tests these codes as plain numbers: 0 has no profile field and 3 is the
// combined well. Changing a code means changing the tests there.
SelItem kWellKinds[] = {
    {0, "Kopaná", nullptr, 0},
    {1, "Vrtaná", nullptr, 0},
    {2, "Narážená", nullptr, 0},
    {3, "Kombinovaná", nullptr, 0},
    {SEL_END, nullptr, nullptr, 0},
};

// The wear as the figure the price counts ("33,333"); "???" while its age or
// life is not given.
AnsiString wearText(bool known, double wear)
{
    AnsiString t = "Opotřebení: ";
    t += known ? FormatNumber(wear, DepreciationShownDecimals(wear), 0, false) : AnsiString("???");
    t += " %";
    return t;
}

}  // namespace

TFStructureFrameBase::TFStructureFrameBase(TComponent* AOwner) : TKaMainFrame(AOwner)
{
    SetBounds(0, 0, 800, 560);
    PageControl1 = new TKaPageControl(this);
    PageControl1->SetName("PageControl1");
    PageControl1->SetParent(this);
    PageControl1->SetAlign(alClient);
    TabSheet1 = kacontrols::AddTabSheet(this, PageControl1, "TabSheet1", "Zatřídění");
    TabSheet2 = kacontrols::AddTabSheet(this, PageControl1, "TabSheet2", "Popis");
    KaScrollBox1 = kacontrols::AddClientScrollBox(this, TabSheet1, "KaScrollBox1");
    // Has to be set in this constructor, which runs before those of the derived frames, because
    // they place their sub-frames straight away.
    SubFrameContainer = KaScrollBox1;
    DescriptionHost = new TPanel(this);
    DescriptionHost->SetName("DescriptionHost");
    DescriptionHost->SetParent(TabSheet2);
    DescriptionHost->SetAlign(alClient);
    // The context number is handed over as a callback because the method is virtual: during this
    // constructor a call would not reach the derived class, later it does.
    FTextEditorFrame1 = PlaceDescriptionEditor(this, DescriptionHost,
                                               [this] { return FTextEditorFrame1KaRichText1GetContext(); });
}

void TFStructureFrameBase::CreateWindowHandle(const TCreateParams& Params)
{
    // The frame's own window comes first, since it is the parent of the page control's window. The
    // test below covers a window made before the page control exists.
    TKaMainFrame::CreateWindowHandle(Params);
    if (PageControl1)
        PageControl1->HandleNeeded();
}

// Adds a panel under the rows made so far. The order of the calls is the order on screen, because
// Restack walks FRows in the same order.
TKaPanel* TFStructureFrameBase::Row(const char* name, int height)
{
    TKaPanel* p = Panel(this, KaScrollBox1, name, FTop, 760, height);
    p->SetAlign(alTop);
    FTop += height;
    FRows.push_back(p);
    return p;
}

void TFStructureFrameBase::GrowWithGrid(TKaPanel* panel, TKaGrid* grid)
{
    if (!panel || !grid)
        return;
    // Takes over the grid's OnResize. When the grid changes height, the panel follows with a
    // margin of 6 pixels, and the rows below have to be moved as well. Both pointers are kept in
    // the handler, so panel and grid must live as long as it can fire.
    grid->OnResize = [this, panel, grid](TObject*) {
        panel->SetHeight(grid->Top() + grid->Height() + 6);
        Restack();
    };
}

// Gives the visible rows new tops one after another, so a row shown again returns to its place in
// FRows and not to the position it had when hidden. For a dug well the kind is at 0, the depth at
// 28 and the pumps at 56, as the two panels between are hidden. Call it after a row changes its
// height or visibility.
void TFStructureFrameBase::Restack()
{
    int top = 0;
    for (TControl* c : FRows) {
        if (!c->Visible())
            continue;
        c->SetTop(top);
        top += c->Height();
    }
}

// ---------------------------------------------------------------------------
// Well

TFStudnaFrame::TFStudnaFrame(TComponent* AOwner) : TFStructureFrameBase(AOwner)
{
    SetName("FStudnaFrame");
    TypPanel = Row("TypPanel", 28);
    Label(this, TypPanel, "KaLabel1", "Druh:", 8, 6, 200);
    KaSelection1 = new TKaSelection(this);
    KaSelection1->SetName("KaSelection1");
    KaSelection1->SetParent(TypPanel);
    KaSelection1->SetReference("Typ");
    KaSelection1->MenuBreakCount = 25;
    KaSelection1->SetBounds(220, 4, 200, 21);
    HloubkaPanel = Row("HloubkaPanel", 28);
    Label(this, HloubkaPanel, "KaLabel2", "Hloubka studny:", 8, 6, 200);
    KaDoubleEdit1 = DoubleEdit(this, HloubkaPanel, "KaDoubleEdit1", "Hloubka", 2, 220, 4, 90);
    Label(this, HloubkaPanel, "KaLabel3", "m", 314, 6, 20);
    KombiPanel = Row("KombiPanel", 54);
    Label(this, KombiPanel, "KaLabel4", "Hloubka studny celkem:", 8, 6, 200);
    // Bound to the same "Hloubka" as KaDoubleEdit1. The kind decides which of the two panels is
    // seen, so the depth survives a change of kind.
    KaDoubleEdit2 = DoubleEdit(this, KombiPanel, "KaDoubleEdit2", "Hloubka", 2, 220, 4, 90);
    Label(this, KombiPanel, "KaLabel5", "m", 314, 6, 20);
    Label(this, KombiPanel, "KaLabel6", "Hloubka kopané části:", 8, 32, 200);
    KaDoubleEdit3 = DoubleEdit(this, KombiPanel, "KaDoubleEdit3", "Hloubka kop", 2, 220, 30, 90);
    Label(this, KombiPanel, "KaLabel7", "m", 314, 32, 20);
    ProfilPanel = Row("ProfilPanel", 28);
    ProfilLabel = Label(this, ProfilPanel, "ProfilLabel", "Profil studny:", 8, 6, 200);
    KaIntEdit3 = IntEdit(this, ProfilPanel, "KaIntEdit3", "Prumer", itWord, 220, 4, 90);
    Label(this, ProfilPanel, "KaLabel8", "mm", 314, 6, 30);
    PumpyPanel = Row("PumpyPanel", 56);
    Label(this, PumpyPanel, "KaLabel9", "Ruční čerpadlo:", 8, 6, 200);
    KaIntEdit4 = IntEdit(this, PumpyPanel, "KaIntEdit4", "Man pumpa", itByte, 220, 4, 60);
    Label(this, PumpyPanel, "KaLabel10", "ks", 284, 6, 20);
    Label(this, PumpyPanel, "KaLabel11", "Elektrické čerpadlo:", 320, 6, 150);
    KaIntEdit5 = IntEdit(this, PumpyPanel, "KaIntEdit5", "El pumpa", itByte, 470, 4, 60);
    Label(this, PumpyPanel, "KaLabel12", "ks", 534, 6, 20);
    KaCheckBox1 = CheckBox(this, PumpyPanel, "KaCheckBox1", "Studna slouží trvale svému účelu", "Slouzi trvale", 4,
                           30, 320);

    // The sub-frames are created in the order they are to stand in. FKPFrame1 and FKorekceKPFrame1
    // both work on "KP".
    FKPamatkaFrame1 = SubFrame<TFKPamatkaFrame>("FKPamatkaFrame1", "Pamatka");
    FKPFrame1 = SubFrame<TFKPFrame>("FKPFrame1", "KP");
    FKorekceKPFrame1 = SubFrame<TFKorekceKPFrame>("FKorekceKPFrame1", "KP");
    FOpotrebeniFrame1 = SubFrame<TFOpotrebeniFrame>("FOpotrebeniFrame1", "Opotrebeni");
    FRadonFrame1 = SubFrame<TFRadonFrame>("FRadonFrame1", "Radon");
    FVPodilFrame1 = SubFrame<TFVPodilFrame>("FVPodilFrame1", "VPodil");

    // Builds one block of age, remaining life, total life and wear, used for the pumps and for the
    // bored part. The controls are handed back through the reference parameters, and the prefix
    // keeps their names apart: "PEA" for the pumps, "KEA" for the bored part.
    auto triple = [this](TKaPanel* parent, const char* heading, const char* a, const char* r, const char* t,
                         TKaIntEdit*& ea, TKaIntEdit*& er, TKaIntEdit*& et, TKaLabel*& wear, const char* prefix) {
        Label(this, parent, (AnsiString(prefix) + "H").c_str(), heading, 8, 2, 520);
        Label(this, parent, (AnsiString(prefix) + "A").c_str(), "Stáří:", 24, 26, 60);
        ea = IntEdit(this, parent, (AnsiString(prefix) + "EA").c_str(), a, itWord, 90, 24, 60);
        Label(this, parent, (AnsiString(prefix) + "R").c_str(), "Předpokládaná další životnost:", 160, 26, 200);
        er = IntEdit(this, parent, (AnsiString(prefix) + "ER").c_str(), r, itWord, 360, 24, 60);
        Label(this, parent, (AnsiString(prefix) + "T").c_str(), "Celková životnost:", 430, 26, 130);
        et = IntEdit(this, parent, (AnsiString(prefix) + "ET").c_str(), t, itWord, 560, 24, 60);
        // Years not given yet show as an empty field, and may be emptied.
        for (TKaIntEdit* e : {ea, er, et})
            e->allowedNaN = true;
        // The text is a placeholder that ShowWear replaces once there is a data object.
        wear = Label(this, parent, (AnsiString(prefix) + "W").c_str(), "Opotřebení: 100.00 %", 24, 50, 300);
    };
    CerpadlaOpotPanel = Row("CerpadlaOpotPanel", 26);
    KaCheckBox3 = CheckBox(this, CerpadlaOpotPanel, "KaCheckBox3", "Stanovit opotřebení čerpadel samostatně",
                           "Is opotrebeni pumpy", 4, 2, 360);
    CerpadlaValuePanel = Row("CerpadlaValuePanel", 74);
    triple(CerpadlaValuePanel, "Opotřebení čerpadel:", "Pumpy stari", "Pumpy predpokl ziv", "Pumpy celk ziv",
           KaIntEdit1, KaIntEdit2, KaIntEdit6, OpotrebeniPumpLabel, "P");
    OpotrebeniPumpLabel->SetName("OpotrebeniPumpLabel");
    VrtOpotPanel = Row("VrtOpotPanel", 26);
    KaCheckBox2 = CheckBox(this, VrtOpotPanel, "KaCheckBox2", "Stanovit opotřebení vrtané části samostatně",
                           "Is opotrebeni kombi", 4, 2, 360);
    VrtValuePanel = Row("VrtValuePanel", 74);
    triple(VrtValuePanel, "Opotřebení vrtané části studny u kombinovaných studen:", "Kombi stari",
           "Kombi predpokl ziv", "Kombi celk ziv", KaIntEdit7, KaIntEdit8, KaIntEdit9, OpotrebeniKombiLabel, "K");
    OpotrebeniKombiLabel->SetName("OpotrebeniKombiLabel");

    KaSelection1->OnSetParams = [this](TObject* s) { KaSelection1SetParams(s); };
    KaSelection1->OnChangeData = [this](TObject* s, std::int32_t v, bool l) { KaSelection1ChangeData(s, v, l); };
    // The loading flag is ignored on purpose in both check-box handlers, so the values panel also
    // opens or closes when a document is loaded.
    KaCheckBox3->OnChangeData = [this](TObject*, bool v, bool) {
        CerpadlaValuePanel->SetVisible(v);
        ShowWear(true);
        Restack();
    };
    KaCheckBox2->OnChangeData = [this](TObject*, bool v, bool) {
        VrtValuePanel->SetVisible(v);
        ShowWear(false);
        Restack();
    };
    // The number says which field was edited: 0 the age, 1 the remaining life, 2 the total.
    // ApplyTriple switches on it, so the two must agree.
    KaIntEdit1->OnChangeData = [this](TObject*, int, bool l) { TripleChanged(true, 0, l); };
    KaIntEdit2->OnChangeData = [this](TObject*, int, bool l) { TripleChanged(true, 1, l); };
    KaIntEdit6->OnChangeData = [this](TObject*, int, bool l) { TripleChanged(true, 2, l); };
    KaIntEdit7->OnChangeData = [this](TObject*, int, bool l) { TripleChanged(false, 0, l); };
    KaIntEdit8->OnChangeData = [this](TObject*, int, bool l) { TripleChanged(false, 1, l); };
    KaIntEdit9->OnChangeData = [this](TObject*, int, bool l) { TripleChanged(false, 2, l); };
}

void TFStudnaFrame::KaSelection1SetParams(TObject*) { KaSelection1->SetParams(kWellKinds); }

void TFStudnaFrame::KaSelection1ChangeData(TObject*, int Value, bool)
{
    // A kind outside the table leaves the rows as they are.
    if (Value < 0 || Value > 3)
        return;
    const bool combined = Value == 3;
    HloubkaPanel->SetVisible(!combined);
    KombiPanel->SetVisible(combined);
    // A dug well has no profile to fill in; a bored, driven or combined one has.
    ProfilPanel->SetVisible(Value != 0);
    ProfilLabel->SetCaption(combined ? "Profil vrtané části:" : "Profil studny:");
    VrtOpotPanel->SetVisible(combined);
    // The values of the bored part need both a combined well and the ticked box. For other kinds
    // the panel is hidden whatever the box says, and the stored flag is left alone, so it is read
    // again when the kind returns to combined.
    if (!combined)
        VrtValuePanel->SetVisible(false);
    else if (DataObject())
        VrtValuePanel->SetVisible(DataObject()->GetBool("Is opotrebeni kombi"));
    // Both fields show the same stored depth. The one just uncovered may hold an older figure, so
    // both are read again.
    KaDoubleEdit1->GetData();
    KaDoubleEdit2->GetData();
    Restack();
}

// Completes age, remaining life and total life so that age + remaining = total, keeping the field
// just edited and adjusting the others, then stores all three and the wear in per cent. It returns
// false and writes nothing when there is no data object, when the edited field is empty, or when
// both others are.
bool TFStudnaFrame::ApplyTriple(TKaDataObject* d, const char* age, const char* remaining, const char* total,
                                const char* wear, int which)
{
    if (!d)
        return false;
    // Held as unsigned, which is wider than the stored Word, so a sum of two of them does not wrap
    // before it is limited below.
    unsigned A = d->GetWord(age), R = d->GetWord(remaining), T = d->GetWord(total);
    switch (which) {
    case 0:
        // Edited age: a known total is kept and the remaining life follows, so 30 of 100 leaves
        // 70. An age of 120 with a total of 100 raises the total to 120 and leaves 0. Without a
        // total, 30 and 50 remaining give 80.
        if (A == EMPTY)
            return false;
        if (T == EMPTY) {
            if (R == EMPTY)
                return false;
            T = A + R;
        } else {
            if (T < A)
                T = A;
            R = T - A;
        }
        break;
    case 1:
        // Edited remaining life: a known age is kept and the total follows, so 30 and 70 give 100.
        // Without an age it comes from the total: 80 less 50 gives 30, while a total of 40 is
        // first raised to 50 and the age becomes 0.
        if (R == EMPTY)
            return false;
        if (A == EMPTY) {
            if (T == EMPTY)
                return false;
            if (T < R)
                T = R;
            A = T - R;
        } else {
            T = A + R;
        }
        break;
    case 2:
        // Edited total: it is kept and the others give way. A total of 60 with an age of 80 cuts
        // the age to 60 and leaves 0 remaining. Without an age, 60 less 20 remaining gives 40.
        if (T == EMPTY)
            return false;
        if (A == EMPTY) {
            if (R == EMPTY)
                return false;
            if (T < R)
                R = T;
            A = T - R;
        } else {
            if (T < A)
                A = T;
            R = T - A;
        }
        break;
    default:
        return false;
    }
    // A sum beyond the Word range is kept at its largest value.
    if (T >= EMPTY)
        T = EMPTY - 1;
    d->SetWord(age, static_cast<std::uint16_t>(A));
    d->SetWord(remaining, static_cast<std::uint16_t>(R));
    d->SetWord(total, static_cast<std::uint16_t>(T));
    // A total of 0 counts as fully worn, which also avoids dividing by zero. Otherwise an age of
    // 30 in a total of 90 gives 33.333.
    double w = 100.0;
    if (T > 0)
        w = RoundDecimals(A * 100.0 / T, 3);
    d->SetDouble(wear, w);
    return true;
}

void TFStudnaFrame::TripleChanged(bool pumps, int which, bool FromLoaded)
{
    // While a document is loading, the stored years must stay as they are, so just the label is
    // brought up to date.
    if (FromLoaded) {
        ShowWear(pumps);
        return;
    }
    const bool done = pumps ? ApplyTriple(DataObject(), "Pumpy stari", "Pumpy predpokl ziv", "Pumpy celk ziv",
                                          "Opotrebeni pump", which)
                            : ApplyTriple(DataObject(), "Kombi stari", "Kombi predpokl ziv", "Kombi celk ziv",
                                          "Opotrebeni kombi", which);
    if (!done)
        return;
    // The first index is 1 for the pumps and 0 for the bored part; within a row the order is age,
    // remaining life, total. ApplyTriple may have changed the fields that were not edited, so all
    // three are read again.
    TKaIntEdit* const edits[2][3] = {{KaIntEdit7, KaIntEdit8, KaIntEdit9}, {KaIntEdit1, KaIntEdit2, KaIntEdit6}};
    for (TKaIntEdit* e : edits[pumps ? 1 : 0])
        e->GetData();
    ShowWear(pumps);
}

void TFStudnaFrame::ShowWear(bool pumps)
{
    if (!DataObject())
        return;
    double w = 0.0;
    const bool known = WellSeparateWear(DataObject(), pumps ? wwpPumps : wwpBored, w);
    (pumps ? OpotrebeniPumpLabel : OpotrebeniKombiLabel)->SetCaption(wearText(known, w));
}

// The argument is ignored and the decree is looked up through the control. With an index outside
// the table the five sub-frames keep their modes, but the wear sub-frame is still updated and the
// rows restacked.
void TFStudnaFrame::UpdateFrame(Byte)
{
    const unsigned char d = GetDecreeIndexOfControl(this);
    FDecree = d;
    if (d >= 1 && d <= DECREE_COUNT) {
        const StructureModes& m = kWellModes[d - 1];
        FKPamatkaFrame1->UpdateFrame(m.monument, -1);
        FKPFrame1->UpdateFrame(m.kp, -1);
        FKorekceKPFrame1->UpdateFrame(m.correction, -1);
        FRadonFrame1->UpdateFrame(m.radon, -1);
        FVPodilFrame1->UpdateFrame(-1, -1);
    }
    // Unlike the others, the wear sub-frame gets the decree index itself as its second value.
    FOpotrebeniFrame1->UpdateFrame(1, d);
    Restack();
}

// ---------------------------------------------------------------------------
// Other building

TFJinaStavbaFrame::TFJinaStavbaFrame(TComponent* AOwner) : TFStructureFrameBase(AOwner)
{
    SetName("FJinaStavbaFrame");
    TKaPanel* p = Row("KaPanel1", 110);
    FKaPanel1 = p;
    Label(this, p, "KaLabel1", "Cena stavby určená jiným způsobem:", 8, 6, 260);
    KaDoubleEdit1 = DoubleEdit(this, p, "KaDoubleEdit1", "Vychozi cena", 2, 270, 4, 120);
    Label(this, p, "KaLabel2", "Kč", 394, 6, 20);
    Label(this, p, "KaLabel3", "Koeficient změny cen staveb Ki:", 8, 32, 260);
    KaDoubleEdit2 = DoubleEdit(this, p, "KaDoubleEdit2", "Ki", 3, 270, 30, 80);
    Label(this, p, "KaLabel4", "Koefiient prodejnosti Kp:", 8, 58, 260);
    KaDoubleEdit3 = DoubleEdit(this, p, "KaDoubleEdit3", "Kp", 3, 270, 56, 80);
    KaCheckBox1 = CheckBox(this, p, "KaCheckBox1", "Sloučit s následujícím objektem", "Keep next", 4, 84, 300);
    // What the decree in force does not apply of the entries below and of
    // the Kp sub-frames (set by UpdateFrame).
    UnappliedLabel = Label(this, p, "UnappliedLabel", "", 8, 108, 740);
    UnappliedLabel->SetVisible(false);
    FKPamatkaFrame1 = SubFrame<TFKPamatkaFrame>("FKPamatkaFrame1", "Pamatka");
    FKPFrame1 = SubFrame<TFKPFrame>("FKPFrame1", "KP");
    FKorekceKPFrame1 = SubFrame<TFKorekceKPFrame>("FKorekceKPFrame1", "KP");
    FOpotrebeniFrame1 = SubFrame<TFOpotrebeniFrame>("FOpotrebeniFrame1", "Opotrebeni");
    FVynosAdminFrame1 = SubFrame<TFVynosAdminFrame>("FVynosAdminFrame1", "Vynos");
    FRadonFrame1 = SubFrame<TFRadonFrame>("FRadonFrame1", "Radon");
    FVPodilFrame1 = SubFrame<TFVPodilFrame>("FVPodilFrame1", "VPodil");
}

// Works like the well's UpdateFrame with its own table, and also sets the income sub-frame and the
// note on entries that do not count.
void TFJinaStavbaFrame::UpdateFrame(Byte)
{
    const unsigned char d = GetDecreeIndexOfControl(this);
    FDecree = d;
    if (d >= 1 && d <= DECREE_COUNT) {
        const StructureModes& m = kOtherModes[d - 1];
        FKPamatkaFrame1->UpdateFrame(m.monument, -1);
        FKPFrame1->UpdateFrame(m.kp, -1);
        FKorekceKPFrame1->UpdateFrame(m.correction, -1);
        FVynosAdminFrame1->UpdateFrame(m.income, -1);
        FRadonFrame1->UpdateFrame(m.radon, -1);
        FVPodilFrame1->UpdateFrame(-1, -1);
    }
    // Ki and Kp that count for nothing under the older decrees, the
    // automatic Kp and its correction under all: said beside them.
    const TKaString unapplied = OtherStructureUnappliedText(d);
    UnappliedLabel->SetCaption(AnsiString(unapplied.c_str()));
    UnappliedLabel->SetVisible(!unapplied.IsEmpty());
    // The note starts at 108, so a panel of 110 would cut it off; with a text the panel grows to
    // 130. The Restack at the end then moves the sub-frames down, or back up when the note is
    // empty.
    FKaPanel1->SetHeight(unapplied.IsEmpty() ? 110 : 130);
    FOpotrebeniFrame1->UpdateFrame(1, d);
    Restack();
}

// ---------------------------------------------------------------------------
// Demolition

TFDemoliceFrame::TFDemoliceFrame(TComponent* AOwner) : TFStructureFrameBase(AOwner)
{
    SetName("FDemoliceFrame");
    // One fixed panel with two amounts, followed by the ownership share; the demolition has no
    // rows that depend on a kind or a decree.
    TKaPanel* p = Row("KaPanel1", 60);
    Label(this, p, "KaLabel1", "Zůstatková cena materiálu:", 8, 6, 260);
    KaDoubleEdit1 = DoubleEdit(this, p, "KaDoubleEdit1", "Zbyt cena materialu", 2, 270, 4, 120);
    Label(this, p, "KaLabel2", "Kč", 394, 6, 20);
    Label(this, p, "KaLabel3", "Náklady nutné na odstranění stavby:", 8, 32, 260);
    KaDoubleEdit2 = DoubleEdit(this, p, "KaDoubleEdit2", "Naklady na odstraneni", 2, 270, 30, 120);
    Label(this, p, "KaLabel4", "Kč", 394, 32, 20);
    FVPodilFrame1 = SubFrame<TFVPodilFrame>("FVPodilFrame1", "VPodil");
}

// The demolition is the same under all decrees, so the index is neither looked up nor stored.
void TFDemoliceFrame::UpdateFrame(Byte) { FVPodilFrame1->UpdateFrame(-1, -1); }
