/*
 * Lays out the room list of a unit with its front garden, garage and totals panels, and keeps them
 * stacked as the list grows. A resize of the sheet runs FitSheet, which sets the height of the
 * first panel, and Stack then moves the visible panels below it and tells the owner of a new frame
 * height. SetMode chooses the captions, the area kinds and the panels shown, and ends in the same
 * Stack. Edits of the front garden record in the sheet which figure was typed, and ShowTotals
 * brings the computed figures back into the edits.
 */
#include "bank/pages/FJednotkyFrame.h"

#include <algorithm>

#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaControlMake.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/lists/KaSheet.h"
#include "bank/model/CodeBooks.h"
#include "bank/model/RoomAreas.h"
#include "bank/pages/QZControls.h"
#include "platform/vcl/Pictures.h"

using kacontrols::Make;
using qzcontrols::Label;

namespace {

constexpr int kJednotkyFrameWidth = 820;

// Makes a number edit bound to a sheet item. The calls below use two decimals for areas and unit
// prices and none for whole prices.
TKaDoubleEdit* number(TComponent* owner, TWinControl* parent, const char* name, const char* item, int decimals, int x,
                      int y, int w)
{
    auto* e = Make<TKaDoubleEdit>(owner, parent, name, x, y, w, 21);
    e->SetReference(item);
    e->SetDecimalPlaces(decimals);
    return e;
}

}  // namespace

TFJednotkyFrame::TFJednotkyFrame(TComponent* AOwner) : TFRoomListFrame(AOwner)
{
    SetName("FJednotkyFrame");
    SetBounds(0, 0, kJednotkyFrameWidth, 420);
    // The frame owns this array and SetMode passes its plain pointer on, so it has to be filled
    // before the SetMode call at the end.
    FFlatTypes.reset(ChoicesFromCodeTable(FlatRoomKindsTable()));

    KaPanel1 = Make<TKaPanel>(this, this, "KaPanel1", 0, 0, kJednotkyFrameWidth, 182);
    KaPanel1->SetBevelOuter(bvNone);
    KaLabel1 = Label(this, KaPanel1, "KaLabel1", "Seznam podlahových ploch jednotky", 8, 6, 300);
    BuildHelpIcon(KaPanel1, kJednotkyFrameWidth - 32, 2);
    // The list's box: the sheet's lines and, below them, the room the next
    // lines take, in the list's own colour.
    KaPanelBox = Make<TKaPanel>(this, KaPanel1, "KaPanelBox", 8, 26, kJednotkyFrameWidth - 16, 150);
    KaPanelBox->SetBevelOuter(bvLowered);
    KaPanelBox->SetColor(clWindow);
    // The sheet takes the same rectangle as the box and is made after it, so that it stands in
    // front.
    BuildSheet(KaPanel1, "Vložte další plochu ...", 8, 26, kJednotkyFrameWidth - 16, 150, 1000000);
    JednotkySheet->Columns()->GetItem(colArea)->SetMaxValue(1000000);

    // The tops given to this panel and the ones below are only provisional; Stack computes them
    // from the heights of the visible panels.
    KaPanel2 = Make<TKaPanel>(this, this, "KaPanel2", 0, 232, kJednotkyFrameWidth, 56);
    KaPanel2->SetBevelOuter(bvNone);
    Label(this, KaPanel2, "KaLabel6", "Plocha předzahrádek", 8, 4, 300);
    Label(this, KaPanel2, "KaLabel7", "Popis:", 8, 30, 44);
    KaStringEdit1 = Make<TKaStringEdit>(this, KaPanel2, "KaStringEdit1", 54, 28, 180, 21);
    KaStringEdit1->SetReference("Predzahradka nazev");
    Label(this, KaPanel2, "KaLabel8", "Plocha:", 244, 30, 50);
    KaDoubleEdit4 = number(this, KaPanel2, "KaDoubleEdit4", "Predzahradka vymera", 2, 296, 28, 80);
    Label(this, KaPanel2, "KaLabel9", "m2    Jedn. cena:", 380, 30, 112);
    KaDoubleEdit5 = number(this, KaPanel2, "KaDoubleEdit5", "Predzahradka jcena", 2, 494, 28, 80);
    Label(this, KaPanel2, "KaLabel10", "Kč/m2   Cena celkem:", 578, 30, 146);
    KaDoubleEdit6 = number(this, KaPanel2, "KaDoubleEdit6", "Predzahradka cena", 0, 724, 28, 70);
    Label(this, KaPanel2, "KaLabel11", "Kč", 798, 30, 20);

    KaPanel3 = Make<TKaPanel>(this, this, "KaPanel3", 0, 288, kJednotkyFrameWidth, 78);
    KaPanel3->SetBevelOuter(bvNone);
    Label(this, KaPanel3, "KaLabel12", "Garáže a garážová stání", 8, 4, 300);
    KaCheckBox1 = qzcontrols::Check(this, KaPanel3, "KaCheckBox1", "garážové stání", "IsGStani", -1, 8, 26, 150);
    KaCheckBox2 = qzcontrols::Check(this, KaPanel3, "KaCheckBox2", "uzamykatelné gar. stání", "IsGUzamcena", -1, 162, 26, 200);
    KaCheckBox3 = qzcontrols::Check(this, KaPanel3, "KaCheckBox3", "garáž (samostatný objekt)", "IsGSamostatna", -1, 366, 26, 220);
    KaCheckBox4 = qzcontrols::Check(this, KaPanel3, "KaCheckBox4", "venkovní stání", "IsGVenkStani", -1, 590, 26, 150);
    Label(this, KaPanel3, "KaLabel13", "Počet:", 8, 54, 44);
    KaIntEdit1 = Make<TKaIntEdit>(this, KaPanel3, "KaIntEdit1", 54, 52, 50, 21);
    KaIntEdit1->SetReference("Počet stání");
    KaIntEdit1->SetIntType(itWord);
    KaIntEdit1->SetMaxValue(20);
    Label(this, KaPanel3, "KaLabel14", "ks  Cena celkem:", 108, 54, 126);
    KaDoubleEdit7 = number(this, KaPanel3, "KaDoubleEdit7", "Cena garáže", 0, 236, 52, 100);
    Label(this, KaPanel3, "KaLabel15", "Kč", 340, 54, 20);

    KaPanel4 = Make<TKaPanel>(this, this, "KaPanel4", 0, 366, kJednotkyFrameWidth, 56);
    KaPanel4->SetBevelOuter(bvNone);
    Label(this, KaPanel4, "KaLabel2", "Podlahová plocha celkem:", 8, 8, 186);
    KaDoubleEdit1 = number(this, KaPanel4, "KaDoubleEdit1", "Podlahova plocha", 2, 196, 6, 90);
    KaLabel3 = Label(this, KaPanel4, "KaLabel3", "Započitatelná plocha:", 306, 8, 156);
    KaDoubleEdit2 = number(this, KaPanel4, "KaDoubleEdit2", "Zapocitatelna plocha", 2, 464, 6, 90);
    Label(this, KaPanel4, "KaLabel4", "m2", 558, 8, 24);
    KaLabel5 = Label(this, KaPanel4, "KaLabel5", "Cena podlahových ploch celkem:", 8, 34, 226);
    KaDoubleEdit3 = number(this, KaPanel4, "KaDoubleEdit3", "Cena plochy jednotky", 0, 236, 32, 110);
    // The totals are results of the estimate, so the user can read but not type them.
    for (TKaDoubleEdit* e : {KaDoubleEdit1, KaDoubleEdit2, KaDoubleEdit3})
        e->SetEnabled(false);
    KaLabel5->SetVisible(false);
    KaDoubleEdit3->SetVisible(false);

    // Front garden: what the valuer types decides which figure follows (the
    // estimate computes it after the edit): area or unit price give the
    // price, the price the unit price.
    const auto typed = [this](unsigned char what) {
        TKaDataObject* flat = DataObject();
        // Writes only when the item exists as a byte and holds another value, so typing on in the
        // same field does not set the item again.
        if (flat && flat->TestData("Predzahradka zadani") == DT_BYTE && flat->GetByte("Predzahradka zadani") != what)
            flat->SetByte("Predzahradka zadani", what);
    };
    // The helper is captured by value, because the handlers live on after the constructor's local
    // variables are gone.
    const auto areaOrUnitPrice = [typed](TObject*, double, bool loading) {
        // Filling the edit from the sheet also raises this event. Without the test, merely loading
        // a price would change which figure counts as the typed one.
        if (!loading)
            typed(roomareas::kFrontGardenByArea);
    };
    KaDoubleEdit4->OnChangeData = areaOrUnitPrice;
    KaDoubleEdit5->OnChangeData = areaOrUnitPrice;
    KaDoubleEdit6->OnChangeData = [typed](TObject*, double, bool loading) {
        if (!loading)
            typed(roomareas::kFrontGardenByPrice);
    };
    // Comes after all panels and labels are made, since SetMode reaches into them.
    SetMode(1);
    // Hooked up only now, so the first fitting is called by hand on the next line.
    JednotkySheet->OnResize = [this](TObject*) { FitSheet(); };
    FitSheet();
}

TFJednotkyFrame::~TFJednotkyFrame() = default;

void TFJednotkyFrame::FitSheet()
{
    // The list grows inside its own box: the box has room for the lines in
    // blocks of ten (the trailing line counted), so that a row added moves
    // none of the fields below it from under the pointer; only the row that
    // opens a new block grows the box, by ten lines at once.
    constexpr int kBlock = 10;
    TKaSheet* sheet = JednotkySheet;
    // An empty list still counts as one line, which gives it a full block of ten.
    const int lines = std::max(sheet->GetLineCnt(), 1);
    // Each line of the box as high as the highest (the edited one's editors
    // are the highest).
    int lineHeight = sheet->ControlHeight() + 4;
    for (int i = 0; i < sheet->GetLineCnt(); ++i)
        lineHeight = std::max(lineHeight, sheet->GetLine(i)->Height());
    ++lineHeight;
    // The integer division rounds up to whole blocks: 10 lines give 10, 11 give (11 + 9) / 10 * 10
    // = 20. At a line height of 26, twenty lines take 520 plus the header and 4.
    const int room = sheet->HeaderHeight() + (lines + kBlock - 1) / kBlock * kBlock * lineHeight + 4;
    // The panel holds the sheet as it stands, the room of the block and at least 120, whichever is
    // greatest. The first term covers a sheet that is higher than the computed room.
    const int height = std::max({sheet->Top() + sheet->Height() + 6, sheet->Top() + room + 6, 120});
    // The box ends 6 above the panel's bottom; with the sheet's top at 26 and a height of 120 it
    // is 88 high. It is set before the early return, so a new sheet width reaches it even when the
    // height stays.
    KaPanelBox->SetBounds(sheet->Left(), sheet->Top(), sheet->Width(), height - 6 - sheet->Top());
    if (KaPanel1->Height() == height)
        return;
    KaPanel1->SetHeight(height);
    Stack();
}

// Mode 0 switches both captions and the list of kinds to usable areas; every other value takes the
// counted ones. Only mode 1 shows the front garden and the garages.
void TFJednotkyFrame::SetMode(int Mode)
{
    FMode = Mode;
    const bool counted = Mode != 0;
    KaLabel3->SetCaption(counted ? "Započitatelná plocha:" : "       Užitná plocha:");
    JednotkySheet->Columns()->GetItem(colCounted)->SetCaption(counted ? "Započit. plocha  [m2]" : "Užitná plocha  [m2]");
    SetTypes(counted, counted ? FFlatTypes.get() : roomareas::PremisesKinds());
    ShowPanels(Mode == 1);
}

void TFJednotkyFrame::ShowPanels(bool Show)
{
    KaPanel2->SetVisible(Show);
    KaPanel3->SetVisible(Show);
    Image1->SetVisible(Show);
    // A hidden panel gives up its room, so the totals have to move at once.
    Stack();
}

// Hidden panels are skipped. With heights of 182, 56, 78 and 56 the frame is 372 high, and 238
// without the two middle panels.
void TFJednotkyFrame::Stack()
{
    int top = KaPanel1->Height();
    for (TKaPanel* p : {KaPanel2, KaPanel3, KaPanel4})
        if (p->Visible()) {
            p->SetTop(top);
            top += p->Height();
        }
    // The owner is told only of a real change, and after SetHeight, so it reads the new height
    // when it lays out what follows.
    if (Height() == top)
        return;
    SetHeight(top);
    if (OnHeightChanged)
        OnHeightChanged();
}

// The front garden's area (KaDoubleEdit4) is left out because it is an input and is not computed
// from the others; its unit price and price can each be a result.
void TFJednotkyFrame::ShowTotals()
{
    // By the refresh's focus rule: one the focus only rests on (the front
    // garden's price after Tab from its unit price) shows the computed
    // figure.
    for (TKaDoubleEdit* e : {KaDoubleEdit1, KaDoubleEdit2, KaDoubleEdit3, KaDoubleEdit5, KaDoubleEdit6})
        ShowComputedItem(e);
}
