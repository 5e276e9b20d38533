/*
 * Shows the rooms of one floor in a dialog: the button and status bar are built in the
 * constructor, the room list itself only when the window handle is made. The list reports changed
 * totals through a callback, and the form then sums the "Jednotky" list of its data object afresh
 * for the status bar. Closing passes through a query that refuses while a row is incomplete and
 * moves the cursor to it.
 */
#include "bank/pages/FMistnostiForm.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaControlMake.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/lists/KaSheet.h"
#include "bank/model/RoomAreas.h"
#include "bank/pages/FMistnostiFrame.h"
#include "methods/Rounding.h"
#include "platform/vcl/BarControls.h"
#include "platform/vcl/NumberFormat.h"

using kacontrols::Make;

namespace {

// An area as the rooms' sheet shows it: square metres to hundredths.
AnsiString areaText(double v) { return FormatNumber(std::isnan(v) ? 0.0 : RoundHundredths(v), 2, 0, true); }

}  // namespace

TFMistnostiForm::TFMistnostiForm(TComponent* AOwner) : TKaForm(AOwner)
{
    SetName("FMistnostiForm");
    SetCaption("Výčet místností");
    SetBorderStyle(bsDialog);
    Position = poScreenCenter;
    SetClientWidth(836);
    SetClientHeight(430);

    KaPanel1 = Make<TKaPanel>(this, this, "KaPanel1", 0, 370, 836, 38);
    KaPanel1->SetBevelOuter(bvNone);
    KaPanel1->SetAlign(alBottom);
    KaButton1 = Make<TKaButton>(this, KaPanel1, "KaButton1", 740, 6, 80, 26);
    KaButton1->SetCaption("Ok");
    KaButton1->OnClick = [this](TObject*) { SetModalResult(mrOk); };

    // Made after the button's panel, so that it lies below it.
    StatusBar1 = new TStatusBar(this);
    StatusBar1->SetName("StatusBar1");
    StatusBar1->SetParent(this);
    StatusBar1->SetAlign(alBottom);
    StatusBar1->Panels()->Add()->SetWidth(300);
    StatusBar1->Panels()->Add()->SetWidth(300);

    OnCloseQuery = [this](TObject* s, bool& can) { FormCloseQuery(s, can); };
}

TFMistnostiForm::~TFMistnostiForm() = default;

// A handle can be made more than once, so a frame that already exists is kept. The callback is set
// after the frame is built, so totals shown before that go unheard, and the last UpdateStatus
// fills the bar for the first time.
void TFMistnostiForm::CreateWindowHandle(const TCreateParams& Params)
{
    TKaForm::CreateWindowHandle(Params);
    if (FMistnostiFrame1)
        return;
    // The frame binds the data object the form took over.
    PrepareFrame(this, this, DataObject(), ExtraDataObject());
    FMistnostiFrame1 = CreateComponent<TFMistnostiFrame>(static_cast<TComponent*>(this));
    FMistnostiFrame1->SetParent(this);
    FMistnostiFrame1->SetAlign(alClient);
    FMistnostiFrame1->OnTotalsChanged = [this] { UpdateStatus(); };
    UpdateStatus();
}

void TFMistnostiForm::SetMode(int Mode)
{
    // Makes the handle and with it the frame; until then FMistnostiFrame1 is null.
    HandleNeeded();
    FMistnostiFrame1->SetMode(Mode);
}

void TFMistnostiForm::UpdateStatus()
{
    TKaDataObject* floor = DataObject();
    // Without a floor or a list both sums stay 0 and are shown as such.
    double area = 0.0, counted = 0.0;
    if (floor && floor->TestData("Jednotky") == DT_LIST)
        roomareas::RoomSums(floor->GetList("Jednotky"), area, counted);
    StatusBar1->Panels()->Items(0)->SetText("Součet ploch: " + areaText(area));
    StatusBar1->Panels()->Items(1)->SetText("Součet upravených ploch: " + areaText(counted));
}

// The early returns leave CanClose as the caller set it, so a form without data or frame does not
// hold the close back.
void TFMistnostiForm::FormCloseQuery(TObject*, bool& CanClose)
{
    TKaDataObject* floor = DataObject();
    if (!floor || floor->TestData("Jednotky") != DT_LIST || !FMistnostiFrame1)
        return;
    TKaString message;
    const int row = roomareas::FirstIncompleteRow(floor->GetList("Jednotky"), FMistnostiFrame1->Counted(), message);
    if (row < 0)
        return;
    CanClose = false;
    KaMessageBox(message, "Upozornění", KaBox::IconWarning);
    // The column is told from the message's wording: a text containing "Plocha." leads to the area
    // column, any other to the type column. Rewording the message can therefore move the cursor.
    const bool area = std::string(message.c_str()).find("Plocha.") != std::string::npos;
    FMistnostiFrame1->JednotkySheet->FocusOnColRow(area ? TFRoomListFrame::colArea : TFRoomListFrame::colType, row);
}
