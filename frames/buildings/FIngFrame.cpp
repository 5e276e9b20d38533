// The engineering-structure frame.
#include "frames/buildings/FIngFrame.h"

#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaExpEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/core/Kadataobject.h"
#include "frames/buildings/FKPFrame.h"
#include "frames/buildings/FKPamatkaFrame.h"
#include "frames/buildings/FKorekceKPFrame.h"
#include "frames/buildings/FOpotrebeniFrame.h"
#include "frames/buildings/FRadonFrame.h"
#include "frames/buildings/FVPodilFrame.h"
#include "frames/buildings/FrameControls.h"
#include "frames/buildings/UnitLabel.h"
#include "methods/InzenyrskeStavbyTabulky.h"
#include "model/DecreeIndex.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ComCtrls.h"

using framebuild::CheckBox;
using framebuild::DoubleEdit;
using framebuild::Label;

namespace {

// Monument, saleability, Kp correction, radon by decree index 1..10 (as the
// well).
constexpr int kIngModes[10][4] = {{2, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 1}, {0, 1, 0, 1}, {0, 2, 0, 1},
                               {0, 2, 1, 1}, {0, 2, 1, 1}, {0, 2, 2, 1}, {0, 2, 2, 1}, {0, 2, 3, 1}};
// Saleability and Kp correction of a main structure and of an accessory by
// decree index 1..10.
constexpr int kMainModes[10][2] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {2, 1}, {2, 1}, {2, 2}, {2, 2}, {2, 3}};
// Differs from kMainModes just at indexes 3 to 5, where an accessory gets saleability mode 1, 1
// and 2 and a main structure 0. These pairs equal the middle two columns of kIngModes, so a change
// here belongs there too.
constexpr int kAccessoryModes[10][2] = {{0, 0}, {0, 0}, {1, 0}, {1, 0}, {2, 0},
                                        {2, 1}, {2, 1}, {2, 2}, {2, 2}, {2, 3}};

// Gives the selection its owner, parent, data item and a fixed height of 21. The choices are not
// set here; they come from the OnSetParams handlers.
TKaSelection* ingSelection(TComponent* owner, TWinControl* parent, const char* name, const char* ref, int x, int y,
                        int w)
{
    auto* s = new TKaSelection(owner);
    s->SetName(name);
    s->SetParent(parent);
    s->SetReference(ref);
    s->SetBounds(x, y, w, 21);
    return s;
}

}  // namespace

// The three dependent selections run from kind to object to construction. Their lists depend on
// the decree and on the keys stored before them, so the constructor just places the controls and
// leaves the filling to the handlers wired at its end.
TFIngFrame::TFIngFrame(TComponent* AOwner) : TFStructureFrameBase(AOwner)
{
    SetName("FIngFrame");
    TabSheet1->SetCaption("Zatřídění");
    TabSheet2->SetCaption("Popis");
    TKaPanel* p = Row("KaPanel1", 110);
    Label(this, p, "KaLabel1", "Inženýrská stavba:", 8, 6, 140);
    IngMainSelection = ingSelection(this, p, "IngMainSelection", "MainTyp", 150, 4, 260);
    IngMainSelection->AlwaysChange = true;
    Label(this, p, "KaLabel2", "Typ stavby:", 8, 32, 140);
    IngSelection1 = ingSelection(this, p, "IngSelection1", "Typ", 150, 30, 560);
    // The caption changes with the kind of structure, so its width is not fixed and the selection
    // beside it is moved by FitCaption and IngLabel1AutoWidth.
    IngLabel1 = Label(this, p, "IngLabel1", "Objekt:", 8, 58, 60);
    IngLabel1->SetAutoWidth(true);
    IngSelection2 = ingSelection(this, p, "IngSelection2", "Objekt", 80, 56, 500);
    IngLabel2 = Label(this, p, "IngLabel2", "Konstrukční charakteristika:", 8, 84, 200);
    IngLabel2->SetAutoWidth(true);
    IngSelection3 = ingSelection(this, p, "IngSelection3", "Konstrukce", 220, 82, 500);
    // Object and construction 0 stand for the first of their lists: a key
    // the list does not hold is kept, never replaced by "no value".
    IngSelection2->ResetData4Unknown = false;
    IngSelection3->ResetData4Unknown = false;
    HloubkaPanel = Row("HloubkaPanel", 28);
    IngLabel3 = Label(this, HloubkaPanel, "IngLabel3", "Hloubka uložení potrubí:", 8, 6, 180);
    IngDoubleEdit1 = DoubleEdit(this, HloubkaPanel, "IngDoubleEdit1", "Hloubka", 2, 190, 4, 90);
    IngLabel4 = Label(this, HloubkaPanel, "IngLabel4", "m", 284, 6, 20);
    // Stays hidden until IngSelection1ChangeData meets kind 11 or 12.
    HloubkaPanel->SetVisible(false);
    TKaPanel* q = Row("KaPanel2", 82);
    KaCheckBox13 = CheckBox(this, q, "KaCheckBox13", "Stavba bez základů", "Stavba movita", 4, 2, 260);
    Label(this, q, "KaLabel3", "Jednotková cena:", 8, 30, 140);
    IngCena = DoubleEdit(this, q, "IngCena", "Jed cena", 2, 150, 28, 110);
    IngLabel = new TUnitLabel(this);
    IngLabel->SetName("IngLabel");
    IngLabel->SetParent(q);
    IngLabel->SetBounds(264, 28, 420, 20);
    // A starting text, replaced by the unit of the chosen kind in IngSelection1ChangeData.
    IngLabel->SetUnitText("Kč/m3 zastavěné plochy");
    Label(this, q, "KaLabel4", "Množství:", 8, 56, 140);
    KaExpEdit9 = new TKaExpEdit(this);
    KaExpEdit9->SetName("KaExpEdit9");
    KaExpEdit9->SetParent(q);
    KaExpEdit9->SetReference("Mnozstvi");
    KaExpEdit9->SetEditWidth(120);
    KaExpEdit9->SetDecimalPlaces(2);
    KaExpEdit9->SetResultText("= % jedn.");
    KaExpEdit9->SetBounds(150, 54, 520, 21);

    FKPamatkaFrame1 = SubFrame<TFKPamatkaFrame>("FKPamatkaFrame1", "Pamatka");
    FKPFrame1 = SubFrame<TFKPFrame>("FKPFrame1", "KP");
    FKorekceKPFrame1 = SubFrame<TFKorekceKPFrame>("FKorekceKPFrame1", "KP");
    FOpotrebeniFrame1 = SubFrame<TFOpotrebeniFrame>("FOpotrebeniFrame1", "Opotrebeni");
    FRadonFrame1 = SubFrame<TFRadonFrame>("FRadonFrame1", "Radon");
    FVPodilFrame1 = SubFrame<TFVPodilFrame>("FVPodilFrame1", "VPodil");

    IngMainSelection->OnSetParams = [this](TObject* s) { IngMainSelectionSetParams(s); };
    IngMainSelection->OnChangeData = [this](TObject* s, std::int32_t v, bool l) { IngMainSelectionChangeData(s, v, l); };
    IngSelection1->OnSetParams = [this](TObject* s) { IngSelection1SetParams(s); };
    IngSelection1->OnChangeData = [this](TObject* s, std::int32_t v, bool l) { IngSelection1ChangeData(s, v, l); };
    IngSelection2->OnSetParams = [this](TObject* s) { IngSelection2SetParams(s); };
    IngSelection2->OnChangeData = [this](TObject* s, std::int32_t v, bool l) { IngSelection2ChangeData(s, v, l); };
    IngSelection3->OnSetParams = [this](TObject* s) { IngSelection3SetParams(s); };
    IngSelection3->OnChangeData = [this](TObject* s, std::int32_t v, bool l) { IngSelection3ChangeData(s, v, l); };
    IngLabel1->OnAutoWidth = [this](TObject* s, DWORD w) { IngLabel1AutoWidth(s, w); };
    IngLabel2->OnAutoWidth = [this](TObject* s, DWORD w) { IngLabel2AutoWidth(s, w); };
}

// The body of a destructor runs before the members are destroyed, so the lists are still alive
// while the selections let go of them.
TFIngFrame::~TFIngFrame()
{
    // The selections must not keep pointers to the lists freed with us.
    for (TKaSelection* s : {IngSelection1, IngSelection2, IngSelection3})
        if (s)
            s->SetParams(nullptr);
}

// Looked up anew on each call instead of taken from FDecree, so the handlers do not depend on
// UpdateFrame having run first.
unsigned char TFIngFrame::Decree() const { return GetDecreeIndexOfControl(const_cast<TFIngFrame*>(this)); }

std::int64_t TFIngFrame::Stored(const char* item) const
{
    // Without a data object the key is 0, which the lists treat as their first entry.
    return DataObject() ? DataObject()->GetByte(item) : 0;
}

void TFIngFrame::UpdateFrame(Byte)
{
    const unsigned char d = Decree();
    FDecree = d;
    // Guards the d - 1 row access. The modes set here are those of an accessory; a stored main
    // structure replaces them below. At index 4 the saleability frame thus first gets 1 and then
    // 0.
    if (d >= 1 && d <= DECREE_COUNT) {
        const int* m = kIngModes[d - 1];
        FKPamatkaFrame1->UpdateFrame(m[0], -1);
        FKPFrame1->UpdateFrame(m[1], -1);
        FKorekceKPFrame1->UpdateFrame(m[2], -1);
        FRadonFrame1->UpdateFrame(m[3], -1);
        FVPodilFrame1->UpdateFrame(-1, -1);
    }
    FOpotrebeniFrame1->UpdateFrame(1, d);
    // The stored main structure or accessory has the last word on the
    // saleability and the Kp correction (the controls were read first).
    if (DataObject())
        IngMainSelectionChangeData(IngMainSelection, DataObject()->GetByte("MainTyp"), true);
    // Needed although the handler above restacks too: it is skipped without data and returns early
    // for an index or a value out of range.
    Restack();
}

void TFIngFrame::IngMainSelectionSetParams(TObject*)
{
    IngMainSelection->SetParams(const_cast<SelItem*>(EngineeringPartKinds()));
}

void TFIngFrame::IngMainSelectionChangeData(TObject*, int Value, bool)
{
    const unsigned char d = Decree();
    // A value other than 0 (main structure) or 1 (accessory) has no row in either table and leaves
    // the modes as they are.
    if (d < 1 || d > DECREE_COUNT || (Value != 0 && Value != 1))
        return;
    const int* m = Value == 0 ? kMainModes[d - 1] : kAccessoryModes[d - 1];
    FKPFrame1->UpdateFrame(m[0], -1);
    FKorekceKPFrame1->UpdateFrame(m[1], -1);
    // The saleability panels follow the mode just set.
    if (FKPFrame1->DataObject())
        FKPFrame1->KaCheckBox1ChangeData(FKPFrame1->KaCheckBox1, FKPFrame1->DataObject()->GetBool("No automaticky KP"), false);
    Restack();
}

void TFIngFrame::IngSelection1SetParams(TObject*)
{
    // The order matters here and in the two list methods below. The selection gets the new list
    // before the old one is freed by the assignment to the member, so it does not point at freed
    // memory in between. The move does not relocate the array, so the pointer passed stays valid.
    std::unique_ptr<SelItem[]> list = EngineeringKindChoiceList(Decree());
    IngSelection1->SetParams(list.get());
    FKinds = std::move(list);
}

void TFIngFrame::SetObjectList()
{
    // Built from the stored "Typ", so the kind must be in the data before this is called.
    std::unique_ptr<SelItem[]> list = EngineeringObjectChoiceList(Decree(), Stored("Typ"));
    IngSelection2->SetParams(list.get());
    FObjects = std::move(list);
}

void TFIngFrame::SetConstructionList()
{
    // Depends on the stored object as well as the kind; a change of either makes this list stale.
    std::unique_ptr<SelItem[]> list =
        EngineeringConstructionChoiceList(Decree(), Stored("Typ"), Stored("Objekt"));
    IngSelection3->SetParams(list.get());
    FConstructions = std::move(list);
}

void TFIngFrame::IngSelection2SetParams(TObject*) { SetObjectList(); }
void TFIngFrame::IngSelection3SetParams(TObject*) { SetConstructionList(); }

void TFIngFrame::TakeUnitPrice()
{
    if (!DataObject())
        return;
    // Overwrites whatever price is stored, including one typed by hand. Callers therefore skip
    // this method while loading, so that a saved price survives opening the record. The edit is
    // then refreshed from the data.
    DataObject()->SetDouble("Jed cena",
                            EngineeringUnitPrice(Decree(), Stored("Typ"), Stored("Objekt"), Stored("Konstrukce")));
    IngCena->GetData();
}

void TFIngFrame::FitCaption(TKaLabel* label, TKaSelection* beside)
{
    // The canvas must carry the label's font before measuring, or the width would be that of
    // another font. A text 54 wide in IngLabel1, at left 8, gives a label width of 60 and puts the
    // selection at 8 + 60 + 10 = 78.
    label->Canvas()->SetFont(label->Font());
    const int w = label->Canvas()->TextWidth(label->Caption()) + 6;
    if (w != label->Width())
        label->SetWidth(w);
    beside->SetLeft(label->Left() + w + 10);
}

// Keeps the same gap of 10 as FitCaption; change them together.
void TFIngFrame::IngLabel1AutoWidth(TObject*, DWORD Width) { IngSelection2->SetLeft(IngLabel1->Left() + int(Width) + 10); }
void TFIngFrame::IngLabel2AutoWidth(TObject*, DWORD Width) { IngSelection3->SetLeft(IngLabel2->Left() + int(Width) + 10); }

void TFIngFrame::IngSelection1ChangeData(TObject*, int Value, bool FromLoaded)
{
    const unsigned char d = Decree();
    const bool pipes = Value == 11 || Value == 12;
    // The laying depth applies to kinds 11 and 12. The panel's visibility changes the height of
    // the tab, hence the Restack at the end.
    HloubkaPanel->SetVisible(pipes);
    const char* objectTitle = EngineeringKindObjectCaption(d, Value);
    IngLabel1->SetCaption(AnsiString(objectTitle ? objectTitle : "") + ":");
    const char* constructionTitle = EngineeringKindConstructionTitle(d, Value);
    IngLabel2->SetCaption(constructionTitle && *constructionTitle
                              ? AnsiString("Konstrukční charakteristika (") + constructionTitle + "):"
                              : AnsiString("Konstrukční charakteristika:"));
    FitCaption(IngLabel1, IngSelection2);
    FitCaption(IngLabel2, IngSelection3);
    // The old object and construction keys belong to the lists of the former kind, so a change by
    // the user puts both back to 0. Loaded keys are kept. This has to come before the lists are
    // rebuilt, because the construction list reads the stored object.
    if (!FromLoaded && DataObject()) {
        DataObject()->SetByte("Objekt", 0);
        DataObject()->SetByte("Konstrukce", 0);
    }
    SetObjectList();
    SetConstructionList();
    // The selections read their values again once the new lists are in place, so that the keys are
    // shown with the texts of the current kind.
    IngSelection2->GetData();
    IngSelection3->GetData();
    if (!FromLoaded)
        TakeUnitPrice();
    // Also covers loading, when TakeUnitPrice is skipped and the stored price still has to be
    // shown.
    IngCena->GetData();
    IngLabel->SetUnitText(EngineeringKindShownLongUnit(d, Value));
    Restack();
}

void TFIngFrame::IngSelection2ChangeData(TObject*, int, bool FromLoaded)
{
    // A construction key is meaningful just within its object. It is cleared before the list and
    // the price are worked out, since both read stored keys: the price after a change is that of
    // construction 0 of the new object.
    if (!FromLoaded && DataObject())
        DataObject()->SetByte("Konstrukce", 0);
    SetConstructionList();
    if (!FromLoaded)
        TakeUnitPrice();
    IngSelection3->GetData();
    IngCena->GetData();
}

void TFIngFrame::IngSelection3ChangeData(TObject*, int, bool FromLoaded)
{
    // No list depends on the construction, so a new price is the whole effect, and loading changes
    // nothing.
    if (!FromLoaded)
        TakeUnitPrice();
}
