/*
 * Builds the room list of a floor on top of the sheet from the base frame, with a note below the
 * rooms and a bottom panel for the two sums. One mode number decides the captions, the help icon
 * and the table of types offered, and the constructor ends by applying mode 1. When the totals are
 * shown, the edits are refreshed first and a listener is told afterwards.
 */
#include "bank/pages/FMistnostiFrame.h"

#include "Kalix/controls/KaControlMake.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaSheet.h"
#include "bank/model/CodeBooks.h"
#include "bank/model/RoomAreas.h"
#include "bank/pages/QZControls.h"
#include "platform/vcl/Pictures.h"
#include "platform/vcl/StdCtrls.h"

using kacontrols::Make;
using qzcontrols::Label;

namespace {

// The controls across the frame take their sizes from this width: the sheet and the note are 820 -
// 16 = 804 wide, the help icon starts at 820 - 32 = 788.
constexpr int kMistnostiFrameWidth = 820;

// "Obytné prostory" alone (mode 0).
SelItem g_dwelling[] = {{100, "Obytné prostory", nullptr, 0xFFFF}, {SEL_END, nullptr, nullptr, 0xFFFF}};

}  // namespace

TFMistnostiFrame::TFMistnostiFrame(TComponent* AOwner) : TFRoomListFrame(AOwner)
{
    SetName("FMistnostiFrame");
    SetBounds(0, 0, kMistnostiFrameWidth, 360);
    // The frame owns this table, and SetMode(2) hands out a bare pointer to it, so it has to be
    // filled before that mode is chosen.
    FAreaTypes.reset(ChoicesFromCodeTable(RoomKindsTable()));
    FDefaultNames = &roomareas::FloorRoomNames();

    KaScrollBox1 = Make<TKaScrollBox>(this, this, "KaScrollBox1", 0, 0, kMistnostiFrameWidth, 290);
    KaScrollBox1->SetAlign(alClient);
    // A local name for the scroll box, so the controls parented to it below scroll together with
    // the rooms.
    TWinControl* const KaPanel1 = KaScrollBox1;
    KaLabel1 = Label(this, KaPanel1, "KaLabel1", "Seznam podlahových ploch podlaží", 8, 6, 300);
    BuildHelpIcon(KaPanel1, kMistnostiFrameWidth - 32, 2);
    BuildSheet(KaPanel1, "Vložte další místnost ...", 8, 26, kMistnostiFrameWidth - 16, 216, 0);
    KaLabel2 = Make<TLabel>(this, KaPanel1, "KaLabel2", 8, 248, kMistnostiFrameWidth - 16, 36);
    KaLabel2->SetWordWrap(true);
    // The note stays right below the rooms, however many there are.
    JednotkySheet->OnResize = [this](TObject*) {
        // Gives the same place as the starting layout: a sheet at 26 with height 216 puts the note
        // at 26 + 216 + 6 = 248. The gap of 6 stays when the sheet grows.
        KaLabel2->SetTop(JednotkySheet->Top() + JednotkySheet->Height() + 6);
    };
    KaLabel2->SetCaption("Hodnota započitatelné plochy u typu plochy balkon, lodžie, terasa se může měnit v závislosti "
                         "na uplatnění omezení na max. 20 % z podlahových ploch bytu.");

    KaPanel2 = Make<TKaPanel>(this, this, "KaPanel2", 0, 290, kMistnostiFrameWidth, 34);
    KaPanel2->SetBevelOuter(bvNone);
    KaPanel2->SetAlign(alBottom);
    Label(this, KaPanel2, "KaLabel3", "Podlahová plocha celkem:", 8, 8, 186);
    KaDoubleEdit1 = Make<TKaDoubleEdit>(this, KaPanel2, "KaDoubleEdit1", 196, 6, 90, 21);
    KaDoubleEdit1->SetReference("PPlocha");
    KaDoubleEdit1->SetDecimalPlaces(2);
    KaLabel4 = Label(this, KaPanel2, "KaLabel4", "Započitatelná plocha:", 306, 8, 156);
    KaDoubleEdit2 = Make<TKaDoubleEdit>(this, KaPanel2, "KaDoubleEdit2", 464, 6, 90, 21);
    KaDoubleEdit2->SetReference("UPlocha");
    KaDoubleEdit2->SetDecimalPlaces(2);
    Label(this, KaPanel2, "KaLabel5", "m2", 558, 8, 24);
    KaDoubleEdit1->SetEnabled(false);
    KaDoubleEdit2->SetEnabled(false);
    // Comes last because SetMode reaches into the sheet's columns, the icon and KaLabel4, which
    // must exist by then.
    SetMode(1);
}

TFMistnostiFrame::~TFMistnostiFrame() = default;

// A mode other than 0 or 2 behaves as 1. Captions and types change together, so the column
// heading, the label of the lower sum and the choices offered keep to the same meaning of the
// second area.
void TFMistnostiFrame::SetMode(int Mode)
{
    FMode = Mode;
    const bool counted = Mode == 2;
    KaLabel4->SetCaption(counted ? "Započitatelná plocha:" : "       Užitná plocha:");
    JednotkySheet->Columns()->GetItem(colCounted)->SetCaption(counted ? "Započit. plocha  [m2]" : "Užitná plocha  [m2]");
    Image1->SetVisible(counted);
    SetTypes(counted, counted ? FAreaTypes.get() : Mode == 0 ? g_dwelling : roomareas::PremisesKinds());
}

// The listener may be unset, as it is while the constructor runs. It is called after both edits
// are refreshed.
void TFMistnostiFrame::ShowTotals()
{
    ShowComputedItem(KaDoubleEdit1);
    ShowComputedItem(KaDoubleEdit2);
    if (OnTotalsChanged)
        OnTotalsChanged();
}
