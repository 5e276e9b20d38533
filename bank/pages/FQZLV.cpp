/*
 * Builds and runs two modal dialogs of the title deeds: one shows a single deed in the embedded
 * title-deed frame, the other lists parcels and gives back the chosen one's index. Both are
 * created without an owner, held by a unique_ptr and run through LVRunDialog. For the deed dialog
 * the order counts: the form data is set first, because the constructor already reads it, then
 * Review and PreviousDeed, and ShowDeed last, which hands them to the frame and fits the window to
 * it. The parcel dialog has to be filled before it runs, and its result is read while it still
 * exists.
 */
#include "bank/pages/FQZLV.h"

#include <algorithm>
#include <string>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaControlMake.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/lists/KaSheet.h"
#include "bank/model/QZTitleDeeds.h"
#include "bank/model/QZVazby.h"
#include "bank/pages/FQZLVFrame.h"
#include "bank/pages/LVDialogs.h"
#include "model/Posudek.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/ListView.h"

using kacontrols::Make;

namespace {

// The overview's list: a change of the selection reaches the dialog.
class TParcelList : public TListView {
public:
    using TListView::TListView;
    // May be empty: both handlers test it before the call, so the list also works before the
    // dialog sets it.
    std::function<void()> SelectionChanged;

protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override
    {
        // The base class handles the press first, so Selected() already gives the new line when
        // the dialog asks for it.
        TListView::MouseDown(Button, Shift, X, Y);
        if (SelectionChanged)
            SelectionChanged();
    }
    void KeyDown(Word& Key, TShiftState Shift) override
    {
        // Same order as for the mouse: the arrow keys move the selection in the base class before
        // the dialog looks at it.
        TListView::KeyDown(Key, Shift);
        if (SelectionChanged)
            SelectionChanged();
    }
};

}  // namespace

TFQZLV::TFQZLV(TComponent* AOwner) : TKaForm(AOwner)
{
    SetName("FQZLV");
    SetCaption("List vlastnictví - LV");
    Position = poMainFormCenter;
    SetClientWidth(960);
    SetClientHeight(760);
    KaScrollBox1 = Make<TKaScrollBox>(this, this, "KaScrollBox1", 0, 0, 960, 760);
    KaScrollBox1->SetAlign(alClient);
    // Stands before the creation of the frame, as in CreateQZLVPage, with the deed as the frame's
    // data.
    TKaForm::PrepareFrame(this, KaScrollBox1, DataObject(), nullptr);
    FQZLVFrame1 = CreateComponent<TFQZLVFrame>(this);
    FQZLVFrame1->SetName("FQZLVFrame1");
    // Creation may already have given the frame a parent; it gets the scroll box just when it has
    // none.
    if (!FQZLVFrame1->Parent())
        FQZLVFrame1->SetParent(KaScrollBox1);
    FQZLVFrame1->SetAlign(alClient);
    FQZLVFrame1->KaButton1->OnClick = [this](TObject*) { CloseForm(); };
    // The dialog's own headings of the owners' name and share.
    TGridColumns* owners = FQZLVFrame1->KaSheet1->Columns();
    // The indexes follow the owners' column table in BuildSheets: 2 is the name, 4 the numerator
    // of the share.
    owners->GetItem(2)->SetCaption("  Jméno a přímení / SJM / Společnost");
    owners->GetItem(4)->SetCaption("VP čitatel");
}

void TFQZLV::ShowDeed(bool unitMode, int layout)
{
    // Review, previous deed and PlaceShown go in before UpdateFrame, which reads them to show the
    // copy button and to stack the panels.
    FQZLVFrame1->SetReview(Review);
    FQZLVFrame1->SetPreviousDeed(PreviousDeed);
    FQZLVFrame1->PlaceShown = layout != 1;
    FQZLVFrame1->UpdateFrame(unitMode ? 1 : 0, layout);
    FQZLVFrame1->KaButton1->SetVisible(true);
    // Sized to the frame's panels, as far as the screen allows.
    int bottom = 0;
    // These are the panels that modes 0 and 1 use. Hidden ones are skipped, as they keep an old
    // position. In mode 0 without the place panel the heights as built give 34 + 154 + 154 + 154 +
    // 40 = 536, so the client height becomes 540; anything above 760 is left to scrolling.
    for (TKaPanel* p : {FQZLVFrame1->KaPanel9, FQZLVFrame1->KaPanel1, FQZLVFrame1->KaPanel2, FQZLVFrame1->KaPanel3,
                        FQZLVFrame1->KaPanel4, FQZLVFrame1->KaPanel5, FQZLVFrame1->KaPanel6})
        if (p->Visible())
            bottom = std::max(bottom, p->Top() + p->Height());
    SetClientWidth(FQZLVFrame1->KaPanel6->Width() + 24);
    SetClientHeight(std::min(bottom + 4, 760));
}

void OpenLVDeedDialog(TKaReview* review, TKaDataObject* deed, TKaDataObject* previous, bool unitMode, int layout)
{
    // Has to come before the dialog is created, whose constructor passes DataObject() on to the
    // frame.
    SetPendingFormData(deed, nullptr);
    std::unique_ptr<TFQZLV> dialog(CreateComponent<TFQZLV>(static_cast<TComponent*>(nullptr)));
    dialog->Review = review;
    dialog->PreviousDeed = previous;
    dialog->ShowDeed(unitMode, layout);
    LVRunDialog()(dialog.get());
}

TFQZPrehledParcel::TFQZPrehledParcel(TComponent* AOwner) : TKaForm(AOwner)
{
    SetName("FQZPrehledParcel");
    SetCaption("Přehled parcel");
    Position = poMainFormCenter;
    SetClientWidth(240);
    SetClientHeight(280);
    auto* list = Make<TParcelList>(this, this, "KaListView1", 0, 0, 240, 240);
    KaListView1 = list;
    KaListView1->ReadOnly = true;
    KaListView1->RowSelect = true;
    TListColumn* c = KaListView1->AddColumn();
    c->Caption = "List vlastnictví";
    c->Width = 100;
    c = KaListView1->AddColumn();
    c->Caption = "Parcelní číslo";
    c->Width = 100;
    c->Alignment = taCenter;
    KaButton1 = Make<TKaButton>(this, this, "KaButton1", 80, 246, 80, 26);
    KaButton1->SetCaption("OK");
    KaButton1->SetEnabled(false);
    list->SelectionChanged = [this] { KaButton1->SetEnabled(KaListView1->Selected() != nullptr); };
    KaButton1->OnClick = [this](TObject*) {
        TListItem* line = KaListView1->Selected();
        // Data holds the parcel's index itself, not an address, so nothing is to be freed with the
        // line.
        FResult = line ? static_cast<int>(reinterpret_cast<std::intptr_t>(line->Data)) : -1;
        SetModalResult(line ? mrOk : mrCancel);
        Close();
    };
}

// Skips the parcels already tied to the building and resets the result, so a dialog closed without
// OK gives -1.
void TFQZPrehledParcel::FillParcelOverview(TKaReview* review, std::uint32_t buildingIndex)
{
    KaListView1->Items()->Clear();
    FResult = -1;
    for (TKaDataObject* deed : CountedTitleDeeds(review)) {
        TKaString name = LVBuildingName(review, deed);
        if (name.IsEmpty())
            name = "LV bez čísla";
        EachLVItem(deed, "Pozemky", [&](TKaDataObject* parcel) {
            const std::uint32_t index = parcel->GetDword("Index");
            if (BuildingOfParcel(review, index) == static_cast<int>(buildingIndex))
                return;
            std::string number;
            if (parcel->GetByte("IsPomocnaIdent")) {
                const TKaString kmen = parcel->GetString("PCKmen"), sub = parcel->GetString("PCPoddeleni");
                number = std::string(kmen.c_str(), kmen.Length());
                // Kmen 123 with poddělení 4 reads 123/4; an empty second part leaves 123 without
                // the stroke.
                if (!sub.IsEmpty())
                    number += "/" + std::string(sub.c_str(), sub.Length());
            } else {
                const TKaString aux = parcel->GetString("PomocnaIdent");
                number = std::string(aux.c_str(), aux.Length());
            }
            TListItem* line = KaListView1->Items()->Add();
            line->Caption = AnsiString(name.c_str());
            line->SubItems()->Add(number.c_str());
            line->Data = reinterpret_cast<void*>(static_cast<std::intptr_t>(index));
        });
    }
}

int ChooseLVParcel(TKaReview* review, unsigned buildingIndex)
{
    std::unique_ptr<TFQZPrehledParcel> dialog(CreateComponent<TFQZPrehledParcel>(static_cast<TComponent*>(nullptr)));
    dialog->FillParcelOverview(review, buildingIndex);
    LVRunDialog()(dialog.get());
    // Read before the unique_ptr destroys the dialog at the end of the function.
    return dialog->Result();
}
