/*
 * Builds the dialog for one unit in code: a scrolled column of panels and two embedded frames,
 * with the OK panel fixed below it. Most controls are bound to the unit's items by name, and the
 * handlers keep the dependent parts in step: texts that go with a code, controls that appear or
 * wake with a choice, and the caption. The caller creates the form with the unit as its data, then
 * calls SetUnit and UnitMode before showing it. The row and list from SetUnit serve the button
 * that copies the preceding unit. Stack lays the column out again when the rooms frame changes its
 * height.
 */
#include "bank/pages/FQZJednotkyItem.h"

#include <string>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaControlMake.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaRadioGroup.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/richtext/KaRichText.h"
#include "bank/model/VecnaEdits.h"
#include "bank/model/CodeBooks.h"
#include "bank/model/QZUnitTables.h"
#include "bank/pages/FJednotkyFrame.h"
#include "bank/pages/QZControls.h"
#include "frames/buildings/FOpotrebeniFrame.h"

using kacontrols::Make;

namespace {

constexpr int kJednotkyItemWidth = 830;

// The position in this array is also the bit number in "Rekonstrukce jednotky", so reordering the
// texts would change the meaning of stored data.
const char* const kReconstructions[5] = {"sociální zařízení", "kuchyňská linka", "podlahy", "okna", "ostatní"};

TKaPanel* unitPanel(TComponent* owner, TWinControl* parent, const char* name, int height)
{
    return qzcontrols::Panel(owner, parent, name, kJednotkyItemWidth, height);
}

using qzcontrols::Check;
using qzcontrols::Label;
using qzcontrols::RadioRow;

// A bit of 0 or more is used where several boxes share one item; -1 is passed for boxes that have
// an item to themselves, such as "Kuchyňský kout".
TKaCheckBox* unitCheck(TComponent* owner, TWinControl* parent, const char* name, const char* text, const char* item,
                   int bit, int x, int y, int w)
{
    return Check(owner, parent, name, text, item, bit, x, y, w);
}

// Fixes the accepted years of this dialog to 1900 to 2100.
TKaIntEdit* year(TComponent* owner, TWinControl* parent, const char* name, const char* item, int x, int y)
{
    return qzcontrols::Year(owner, parent, name, item, 1900, 2100, x, y);
}

TKaGroupBox* radioRow(TComponent* owner, TWinControl* parent, const char* name, const SelItem* table, int x, int y,
                      int itemWidth)
{
    return RadioRow(owner, parent, name, table, x, y, itemWidth);
}

}  // namespace

TFQZJednotkyItem::TFQZJednotkyItem(TComponent* AOwner) : TKaForm(AOwner)
{
    SetName("FQZJednotkyItem");
    SetCaption("Informace o \"jednotce\"");
    Position = poMainFormCenter;
    SetBorderStyle(bsDialog);
    SetClientWidth(kJednotkyItemWidth + 20);
    SetClientHeight(720);
    Build();
}

TFQZJednotkyItem::~TFQZJednotkyItem() = default;

// Creates the controls from top to bottom and ends with Stack, since the heights of the embedded
// frames are needed for the tops. Apart from that final pass the scrolled panels have no vertical
// position of their own.
void TFQZJednotkyItem::Build()
{
    // The OK panel belongs to the form and not to the scroll box, so it stays in view while the
    // content scrolls: 680 for the box and 40 for the panel make up the client height of 720.
    KaPanel6 = Make<TKaPanel>(this, this, "KaPanel6", 0, 680, kJednotkyItemWidth + 20, 40);
    KaPanel6->SetBevelOuter(bvNone);
    KaPanel6->SetAlign(alBottom);
    KaButton3 = Make<TKaButton>(this, KaPanel6, "KaButton3", kJednotkyItemWidth - 90, 7, 90, 26);
    KaButton3->SetCaption("OK");
    KaButton3->OnClick = [this](TObject* s) { KaButton3Click(s); };

    KaScrollBox1 = Make<TKaScrollBox>(this, this, "KaScrollBox1", 0, 0, kJednotkyItemWidth + 20, 680);
    KaScrollBox1->SetAlign(alClient);
    TWinControl* box = KaScrollBox1;

    // The older summary panel: never shown by this dialog.
    KaPanel1 = unitPanel(this, box, "KaPanel1", 10);
    KaPanel1->SetVisible(false);

    // Detail.
    KaPanel2 = unitPanel(this, box, "KaPanel2", 136);
    Label(this, KaPanel2, "KaLabel1", "Podlaží:", 8, 8, 60);
    KaSelection1 = Make<TKaSelection>(this, KaPanel2, "KaSelection1", 70, 6, 120, 21);
    KaSelection1->SetReference("Podlaží kód");
    // The choices are supplied when the control asks for them, not here; the same holds for the
    // other selections of the dialog.
    KaSelection1->OnSetParams = [this](TObject*) { KaSelection1->SetParams(qzunits::Floors()); };
    KaSelection1->OnChangeData = [this](TObject* s, std::int32_t v, bool l) { KaSelection1ChangeData(s, v, l); };
    Label(this, KaPanel2, "KaLabel2", "Orientace hlavních místností:", 220, 8, 200);
    KaGroupBox1 = radioRow(this, KaPanel2, "KaGroupBox1", qzcontrols::Orientations(), 420, 4, 48);
    KaGroupBox1->IntType = TKaGroupBox::itDWord;
    KaGroupBox1->SetReference("Orientace kód");
    Label(this, KaPanel2, "KaLabel3", "Vytápění:", 8, 38, 66);
    KaSelection2 = Make<TKaSelection>(this, KaPanel2, "KaSelection2", 76, 36, 300, 21);
    KaSelection2->IntType = TKaSelection::itBookCode;
    KaSelection2->SetReference("Vytápění kód");
    KaSelection2->OnSetParams = [this](TObject*) { KaSelection2->SetSpecParams(CodeBookTable(cbVytapeniNem)); };
    Label(this, KaPanel2, "KaLabel4", "Převažující užívání:", 400, 38, 140);
    KaStringEdit1 = Make<TKaStringEdit>(this, KaPanel2, "KaStringEdit1", 542, 36, 270, 21);
    KaStringEdit1->SetReference("Převažující užívání");
    Label(this, KaPanel2, "KaLabel5", "Nabídková (kupní) cena:", 8, 68, 170);
    KaDoubleEdit8 = Make<TKaDoubleEdit>(this, KaPanel2, "KaDoubleEdit8", 270, 66, 110, 21);
    KaDoubleEdit8->SetReference("Nabídková cena");
    Label(this, KaPanel2, "KaLabel6", "Kč", 384, 68, 30);
    Label(this, KaPanel2, "KaLabel7", "Jednotková cena započitatelné plochy:", 8, 98, 260);
    KaDoubleEdit9 = Make<TKaDoubleEdit>(this, KaPanel2, "KaDoubleEdit9", 270, 96, 110, 21);
    KaDoubleEdit9->SetReference("JC jednotka");
    KaDoubleEdit9->SetDecimalPlaces(2);
    KaDoubleEdit9->OnChangeData = [this](TObject* s, double v, bool l) { KaDoubleEdit9ChangeData(s, v, l); };
    Label(this, KaPanel2, "KaLabel8", "Kč/m2", 384, 98, 50);
    // The unit's number: the dialog's caption and the report's column.
    Label(this, KaPanel2, "KaLabelCislo", "Číslo jednotky:", 440, 68, 120);
    KaStringEditCislo = Make<TKaStringEdit>(this, KaPanel2, "KaStringEditCislo", 562, 66, 140, 21);
    KaStringEditCislo->SetReference("Číslo");
    // The caption follows the number as it changes, so it agrees with the box even before the
    // dialog is closed.
    KaStringEditCislo->OnChangeData = [this](TObject*, const TKaString& v, bool) { ShowNumberInCaption(v); };

    // Type.
    KaPanel3 = unitPanel(this, box, "KaPanel3", 206);
    Label(this, KaPanel3, "KaLabel9", "Typ:", 8, 8, 60);
    KaSelection3 = Make<TKaSelection>(this, KaPanel3, "KaSelection3", 70, 6, 90, 21);
    KaSelection3->IntType = TKaSelection::itDWord;
    KaSelection3->SetReference("Typ bytu kód");
    KaSelection3->OnSetParams = [this](TObject*) { KaSelection3->SetParams(qzunits::FlatTypes()); };
    KaSelection3->OnChangeData = [this](TObject* s, std::int32_t v, bool l) { KaSelection3ChangeData(s, v, l); };
    Label(this, KaPanel3, "KaLabel12", "Popis netradičního typu bytu:", 190, 8, 200);
    KaStringEdit2 = Make<TKaStringEdit>(this, KaPanel3, "KaStringEdit2", 392, 6, 420, 21);
    KaStringEdit2->SetReference("Dispozice jednotek");
    KaLabel10 = Label(this, KaPanel3, "KaLabel10", "Počet místností:", 8, 38, 110);
    KaIntEdit1 = Make<TKaIntEdit>(this, KaPanel3, "KaIntEdit1", 120, 36, 50, 21);
    KaIntEdit1->SetReference("Počet místností");
    KaIntEdit1->SetIntType(itWord);
    KaIntEdit1->SetMinValue(1);
    KaIntEdit1->SetMaxValue(1000);
    KaLabel11 = Label(this, KaPanel3, "KaLabel11", "Počet kuchyní:", 190, 38, 100);
    KaIntEdit2 = Make<TKaIntEdit>(this, KaPanel3, "KaIntEdit2", 292, 36, 50, 21);
    KaIntEdit2->SetReference("Počet kuchyní");
    KaIntEdit2->SetIntType(itWord);
    KaCheckBox2 = unitCheck(this, KaPanel3, "KaCheckBox2", "Kuchyňský kout", "Kuchyňský kout", -1, 362, 37, 150);
    KaButton4 = Make<TKaButton>(this, KaPanel3, "KaButton4", 532, 34, 280, 26);
    KaButton4->SetCaption("Převzít data z předcházející jednotky");
    KaButton4->OnClick = [this](TObject* s) { KaButton4Click(s); };
    Label(this, KaPanel3, "KaLabel13", "Popis / dispozice:", 8, 66, 200);
    KaRichText1 = Make<TKaRichText>(this, KaPanel3, "KaRichText1", 8, 86, kJednotkyItemWidth - 16, 112);
    KaRichText1->SetReference("Popis");

    // Rooms and counted areas.
    FJednotkyFrame1 = new TFJednotkyFrame(this);
    FJednotkyFrame1->SetParent(box);
    // After any change the edit reads its value from the data again, so it shows what is stored
    // there.
    FJednotkyFrame1->KaDoubleEdit3->OnChangeData = [this](TObject*, double, bool) {
        FJednotkyFrame1->KaDoubleEdit3->GetData();
    };

    // State.
    KaPanel4 = unitPanel(this, box, "KaPanel4", 250);
    KaCheckBox3 = unitCheck(this, KaPanel4, "KaCheckBox3", "Závady jednotky", "IsZávadyJednotky", -1, 8, 6, 200);
    KaCheckBox3->OnChangeData = [this](TObject* s, bool v, bool l) { KaCheckBox3ChangeData(s, v, l); };
    KaRichText2 = Make<TKaRichText>(this, KaPanel4, "KaRichText2", 8, 30, kJednotkyItemWidth - 16, 80);
    KaRichText2->SetReference("Závady jednotky");
    Label(this, KaPanel4, "KaLabel14", "Stav jednotky:", 8, 120, 100);
    KaSelection4 = Make<TKaSelection>(this, KaPanel4, "KaSelection4", 110, 118, 300, 21);
    KaSelection4->IntType = TKaSelection::itBookCode;
    KaSelection4->SetReference("Stav jednotky");
    KaSelection4->OnSetParams = [this](TObject*) { KaSelection4->SetSpecParams(CodeBookTable(cbTechStavN)); };
    Label(this, KaPanel4, "KaLabel15", "Rekonstrukce:", 8, 150, 100);
    const int lefts[5] = {110, 260, 400, 490, 570};
    const int widths[5] = {148, 138, 88, 78, 100};
    for (int b = 0; b < 5; ++b) {
        // The five boxes are one array but have separate component names, KaCheckBox5 to
        // KaCheckBox9. For b = 2 the name is KaCheckBox7, the text "podlahy", the bit 2 and the
        // left edge 400.
        const std::string name = "KaCheckBox" + std::to_string(5 + b);
        KaCheckBox5[b] = unitCheck(this, KaPanel4, name.c_str(), kReconstructions[b], "Rekonstrukce jednotky", b, lefts[b],
                               148, widths[b]);
        // The parts start disabled; they are handed to the shared helper in
        // KaCheckBox17ChangeData, which deals with the partial reconstruction.
        KaCheckBox5[b]->SetEnabled(false);
    }
    // This box and KaCheckBox17 share "Druh rekonstrukce" as bit 1 and bit 0, so the complete one
    // alone stores 2, the partial one alone 1, and both together 3.
    KaCheckBox4 = unitCheck(this, KaPanel4, "KaCheckBox4", "celková", "Druh rekonstrukce", 1, 8, 176, 90);
    KaCheckBox4->OnChangeData = [this](TObject* s, bool v, bool l) { KaCheckBox4ChangeData(s, v, l); };
    KaLabel20 = Label(this, KaPanel4, "KaLabel20", "Poslední rekonstrukce v roce:", 110, 178, 220);
    KaIntEdit3 = year(this, KaPanel4, "KaIntEdit3", "Rekonstrukce jednotky rok", 332, 176);
    KaCheckBox17 = unitCheck(this, KaPanel4, "KaCheckBox17", "dílčí", "Druh rekonstrukce", 0, 8, 204, 90);
    KaCheckBox17->OnChangeData = [this](TObject* s, bool v, bool l) { KaCheckBox17ChangeData(s, v, l); };
    KaLabel21 = Label(this, KaPanel4, "KaLabel21", "Popis dílčí rekonstrukce:", 110, 206, 180);
    KaStringEdit3 = Make<TKaStringEdit>(this, KaPanel4, "KaStringEdit3", 282, 204, 200, 21);
    KaStringEdit3->SetReference("Popis dílčí rekonstrukce");
    KaLabel22 = Label(this, KaPanel4, "KaLabel22", "Poslední dílčí rekonstrukce v roce:", 490, 206, 252);
    KaIntEdit4 = year(this, KaPanel4, "KaIntEdit4", "Dílčí rekonstrukce jednotky rok", 744, 204);

    // Use.
    KaPanel5 = unitPanel(this, box, "KaPanel5", 34);
    Label(this, KaPanel5, "KaLabel23", "Nemovitost je běžně užívána:", 8, 8, 200);
    KaGroupBox2 = radioRow(this, KaPanel5, "KaGroupBox2", qzcontrols::UseChoices(), 210, 4, 80);
    KaGroupBox2->AllowUncheck = true;
    KaGroupBox2->SetReference("Užívání nemovitosti");
    // The handler reaches KaDoubleEdit10 and KaLabel24, which are created only below, so nothing
    // may change the choice before they exist. Only value 3 opens the share for typing; unchecking
    // or any other value closes it.
    KaGroupBox2->OnChangeData = [this](TObject*, std::int32_t v, bool) {
        KaDoubleEdit10->SetEnabled(v == 3);
        KaLabel24->SetEnabled(v == 3);
    };
    // "pouze z" reads with its share beside it, which is typed once it is
    // chosen.
    const int share = std::max(480, KaGroupBox2->Left() + KaGroupBox2->Width() + 8);
    KaDoubleEdit10 = Make<TKaDoubleEdit>(this, KaPanel5, "KaDoubleEdit10", share, 6, 60, 21);
    KaDoubleEdit10->SetReference("Procento užívání nemovitosti");
    KaDoubleEdit10->SetMaxValue(100);
    KaLabel24 = Label(this, KaPanel5, "KaLabel24", "%", share + 64, 8, 20);
    // Starts closed like the case without a choice; the handler above opens it once the value 3
    // arrives.
    KaDoubleEdit10->SetEnabled(false);
    KaLabel24->SetEnabled(false);

    // Wear.
    FOpotrebeniFrame1 = new TFOpotrebeniFrame(this);
    FOpotrebeniFrame1->SetParent(box);
    FOpotrebeniFrame1->UpdateFrame(vecnaedits::kWearFrameMode, -1);

    // Connected only after all the panels and frames exist, so a change in the number of rooms
    // moves everything below the rooms frame.
    FJednotkyFrame1->OnHeightChanged = [this] { Stack(); };
    Stack();
}

void TFQZJednotkyItem::Stack()
{
    // From the top in this order, the rooms frame as high as its rows.
    int top = -KaScrollBox1->VertScrollBar()->Position();
    // The list type is spelled out because the panels and frames are pointers to different classes
    // and need the common base TControl. The hidden KaPanel1 is left out and takes no room.
    for (TControl* c : std::initializer_list<TControl*>{KaPanel2, KaPanel3, FJednotkyFrame1, KaPanel4, KaPanel5,
                                                        FOpotrebeniFrame1}) {
        // Layout stops at the first part that does not exist yet, leaving the later ones where
        // they are.
        if (!c)
            return;
        c->SetTop(top);
        top += c->Height();
    }
}

// Adds nothing to the base class; the parameters go through unchanged.
void TFQZJednotkyItem::CreateWindowHandle(const TCreateParams& Params)
{
    TKaForm::CreateWindowHandle(Params);
}

// Only remembers the two values. The list is not copied, so it must outlive the dialog, and the
// row counts from zero in that list.
void TFQZJednotkyItem::SetUnit(int Row, TKaList* List)
{
    FRow = Row;
    FList = List;
}

// Must follow SetUnit, because the last line depends on the row. Without a bound unit the caption
// is shown with an empty number.
void TFQZJednotkyItem::UnitMode()
{
    TKaDataObject* unit = Unit();
    ShowNumberInCaption(unit ? unit->GetString("Číslo") : TKaString());
    KaPanel1->SetVisible(false);
    KaPanel2->SetVisible(true);
    FJednotkyFrame1->SetMode(1);
    FJednotkyFrame1->ShowPanels(true);
    // The totals of the rooms as the estimate computed them.
    FJednotkyFrame1->ShowTotals();
    // The first line, row 0, has no preceding unit to copy from.
    KaButton4->SetVisible(FRow > 0);
}

void TFQZJednotkyItem::ShowNumberInCaption(const TKaString& Number)
{
    SetCaption(AnsiString("Informace o jednotce č. ") + AnsiString(Number.c_str()));
}

// The floor is stored twice, as a code by the control itself and as text here. This runs on
// loading as well, so the text is compared first and written only when it differs; merely opening
// the dialog then changes nothing that already agrees. A negative code or one without a text
// stores an empty string.
void TFQZJednotkyItem::KaSelection1ChangeData(TObject*, std::int32_t Value, bool)
{
    TKaDataObject* unit = Unit();
    if (!unit)
        return;
    const char* text = Value >= 0 ? qzunits::FloorText(static_cast<std::uint32_t>(Value)) : nullptr;
    const TKaString floor(text ? text : "");
    if (unit->GetString("Podlaží") != floor)
        unit->SetString("Podlaží", floor);
}

// Visibility follows the type on loading and on editing alike: the room and kitchen controls show
// only for the "other" type. The data is written only for an edit.
void TFQZJednotkyItem::KaSelection3ChangeData(TObject*, std::int32_t Value, bool FromLoaded)
{
    const bool other = Value == static_cast<std::int32_t>(qzunits::kOtherFlatType);
    for (TControl* c : std::initializer_list<TControl*>{KaLabel10, KaIntEdit1, KaLabel11, KaIntEdit2, KaCheckBox2})
        c->SetVisible(other);
    TKaDataObject* unit = Unit();
    if (FromLoaded || !unit)
        return;
    // A type without a text clears "Typ" instead of leaving the former one. The layout helper then
    // sets the room count, the kitchen count and the kitchenette box to fit the new type.
    const char* text = Value >= 0 ? qzunits::FlatTypeText(static_cast<std::uint32_t>(Value)) : nullptr;
    unit->SetString("Typ", TKaString(text ? text : ""));
    qzcontrols::WriteFlatLayout(static_cast<std::uint32_t>(Value), KaIntEdit1, KaIntEdit2, KaCheckBox2);
}

// Unticking only hides the description; the text itself is not erased here.
void TFQZJednotkyItem::KaCheckBox3ChangeData(TObject*, bool Value, bool)
{
    KaRichText2->SetVisible(Value);
}

// The shared helper does the work; this method supplies the unit's own year item and the controls
// that go with it. The loaded flag is passed on so that the helper can tell loading from an edit.
void TFQZJednotkyItem::KaCheckBox4ChangeData(TObject*, bool Value, bool FromLoaded)
{
    qzcontrols::CompleteReconstructionChanged(Unit(), "Rekonstrukce jednotky rok", KaIntEdit3, KaLabel20, Value,
                                              FromLoaded);
}

// The counterpart for the partial reconstruction, which has more to look after: the five part
// boxes, its own year, and the description with its labels.
void TFQZJednotkyItem::KaCheckBox17ChangeData(TObject*, bool Value, bool FromLoaded)
{
    qzcontrols::PartialReconstructionChanged(
        Unit(), "Rekonstrukce jednotky", "Dílčí rekonstrukce jednotky rok",
        {KaCheckBox5[0], KaCheckBox5[1], KaCheckBox5[2], KaCheckBox5[3], KaCheckBox5[4]}, KaIntEdit4,
        {KaLabel21, KaStringEdit3, KaLabel22}, Value, FromLoaded);
}

// Replaces the data of this unit with that of the line above, apart from its index and number. The
// row must lie within 1 to the size of the list; for row 3 the source is item 2.
void TFQZJednotkyItem::KaButton4Click(TObject*)
{
    TKaDataObject* unit = Unit();
    if (!unit || !FList || FRow <= 0 || FRow > FList->GetSize())
        return;
    TKaBasic* item = FList->GetItem(static_cast<unsigned short>(FRow - 1));
    TKaDataObject* above = item ? item->GetInternalData() : nullptr;
    // Assigning a unit to itself is ruled out along with a missing source.
    if (!above || above == unit)
        return;
    // Assign overwrites these two as well, so they are saved first and put back after it;
    // otherwise two lines would carry the same index and number.
    const std::uint32_t index = unit->GetDword("Index");
    const TKaString number = unit->GetString("Číslo");
    unit->Assign(above);
    unit->SetDword("Index", index);
    unit->SetString("Číslo", number);
    // The form is bound to the unit again once the index and number are back, so the controls show
    // the copied values together with the unit's own number.
    TKaForm::SetDataObjects(this, unit, ExtraDataObject());
    // Passing false treats the type as edited, so KaSelection3ChangeData also writes "Typ" and the
    // layout. It has to come after the binding, when the control already holds the copied type.
    KaSelection3->ChangeData(false);
    // The wear frame's selection is checked for null first, then treated as edited in the same
    // way.
    if (FOpotrebeniFrame1->KaSelection1)
        FOpotrebeniFrame1->KaSelection1->ChangeData(false);
}

// A modal result other than zero ends ShowModal, so this is what closes the dialog.
void TFQZJednotkyItem::KaButton3Click(TObject*) { SetModalResult(mrOk); }

// A unit price typed prices the unit by it: a price typed on the list no
// longer stands. The estimate's computation after the edit prices it.
void TFQZJednotkyItem::KaDoubleEdit9ChangeData(TObject*, double, bool FromLoaded)
{
    TKaDataObject* unit = Unit();
    // The flag is the one set on the list page when a price is typed there. Loading leaves it
    // alone, and a unit where it is already false is not written to.
    if (FromLoaded || !unit || !unit->GetBool("IsCenaJednotkyMan"))
        return;
    unit->SetBool("IsCenaJednotkyMan", false);
}



