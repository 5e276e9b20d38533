/*
 * Runs the life of a title-deed item dialog: a copy of the item before it opens, the shared
 * controls and verification while it is open, and the copy put back when it closes without
 * acceptance. LVRunItemDialog frames the whole run, and LVAcceptAndClose sets the flag it reads
 * afterwards. In between, OveritClick and ManualByUser change the item and call the derived
 * dialog's hooks, with IsValidated and IsManual in the item as the shared state. Controls are
 * bound to item fields by reference name, so code that writes a field calls GetData on the control
 * that shows it.
 */
#include "bank/pages/LVItemDialog.h"

#include <memory>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaControlMake.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexception.h"
#include "bank/model/QZTitleDeeds.h"
#include "bank/pages/FQZLVFrame.h"
#include "bank/pages/LVDialogs.h"
#include "bank/pages/VerificationEdit.h"
#include "bank/services/KatastrViewer.h"
#include "Kalix/controls/KaOwnerDocument.h"
#include "model/Posudek.h"

using kacontrols::Make;

TLVItemDialog::TLVItemDialog(TComponent* AOwner, const char* name, const char* caption, const char* viewerKind)
    : TKaForm(AOwner), FViewerKind(viewerKind)
{
    SetName(name);
    SetCaption(caption);
    Position = poMainFormCenter;
    SetBorderStyle(bsDialog);
    Used = Check(this, "Used", "Použít v ocenění", "IsUsed", 8, 0, 150);
    Overeno = Check(this, "Overeno", "Ověřeno", "IsValidated", 166, 0, 90);
    // Display only: the state comes from the verification, and GetData brings it into the box
    // after the item has changed.
    Overeno->SetEnabled(false);
    Manual = Check(this, "Manual", "Zadat údaje manuálně", "IsManual", 264, 0, 190);
    Overit = Make<TKaButton>(this, this, "Overit", 464, 0, 130, 26);
    Overit->SetCaption("Ověřit");
    Overit->OnClick = [this](TObject*) { OveritClick(); };
    OK = Make<TKaButton>(this, this, "OKButton", 604, 0, 80, 26);
    OK->SetCaption("OK");
    OK->OnClick = [this](TObject*) { LVAcceptAndClose(this, Accepted); };
}

void LVRunItemDialog(TKaForm* dialog, TKaDataObject* item, const bool& accepted)
{
    auto* held = dynamic_cast<TKaDataClassObject*>(item);
    // Only a class object can be copied. For an item of another kind, before stays null and a
    // cancelled dialog leaves its edits in the item.
    const std::unique_ptr<TKaDataClassObject> before(held ? new TKaDataClassObject(held) : nullptr);
    LVRunDialog()(dialog);
    if (before && dialog->ModalResult() != mrNone && !accepted)
        item->Assign(before.get());
}

void LVAcceptAndClose(TKaForm* dialog, bool& accepted)
{
    accepted = true;
    // Closing may destroy the dialog, and accepted can be its own member, so the token is taken
    // before the close and tested before either is touched. A refused close leaves mrNone, and the
    // flag is then withdrawn so that a later cancel still restores the item.
    const std::weak_ptr<int> alive = dialog->AliveToken();
    dialog->QueryCloseForm();
    if (!alive.expired() && dialog->ModalResult() == mrNone)
        accepted = false;
}

TKaReview* TLVItemDialog::Review() const
{
    if (Frame)
        return Frame->Review();
    return FindOwnerDocument<TKaReview>(const_cast<TLVItemDialog*>(this));
}

void TLVItemDialog::PlaceButtons(int y)
{
    // The boxes are 20 high and the buttons 26, so 3 down centres them: with y = 200 the boxes
    // start at 203 and the buttons at 200.
    for (TControl* c : std::initializer_list<TControl*>{Used, Overeno, Manual})
        c->SetTop(y + 3);
    Overit->SetTop(y);
    OK->SetTop(y);
    // The client width ends a button's height right of "Ověřit"'s neighbour.
    SetClientWidth(OK->Left() + OK->Width() + Overit->Height());
    SetClientHeight(y + 36);
}

void TLVItemDialog::NotifyFrame()
{
    if (Frame)
        Frame->SetValidated(false);
}

bool TLVItemDialog::HandEntered() const
{
    // The type test spares items without a boolean IsStavbaRozestav the building lookup; without
    // an item the answer is false.
    TKaDataObject* item = Item();
    // A unit in a building without a number is always entered by hand.
    return item && (item->GetBool("IsManual") ||
                    (item->TestData("IsStavbaRozestav") == DT_BOOL && IsLVUnitInBuildingWithoutNumber(Review(), item)));
}

void TLVItemDialog::SetVerifyCaption()
{
    TKaDataObject* item = Item();
    Overit->SetCaption(item && item->GetBool("IsValidated") ? "Nahlížení do KN" : "Ověřit");
    // A verified item needs the viewer to be available, an unverified one only needs not to be
    // entered by hand. Without an item the button stays enabled and OveritClick returns at once.
    Overit->SetEnabled(!HandEntered() && !(item && item->GetBool("IsValidated") && !LVViewerAvailable()));
}

void TLVItemDialog::OveritClick()
{
    TKaDataObject* item = Item();
    if (!item || HandEntered())
        return;
    if (item->GetBool("IsValidated")) {
        OpenLVViewer(FViewerKind, item->GetString("Id"));
        return;
    }
    TKaString message;
    TVerificationEdit edit(Review(), Overit);
    const bool verified = Verify(message);
    if (verified) {
        SetVerifyCaption();
        Overeno->GetData();
        Verified();
    }
    // Finished before the message box opens, so the modal message does not run inside the edit.
    edit.Done();
    if (!verified)
        KaMessageBox(message, "Ověření v KN", KaBox::Ok | KaBox::IconInformation);
}

void TLVItemDialog::ManualByUser(bool manual, std::initializer_list<const char*> ids)
{
    TKaDataObject* item = Item();
    if (!item)
        return;
    if (manual) {
        item->SetBool("IsValidated", false);
        Overeno->GetData();
        SetVerifyCaption();
    } else {
        ResetItemVerification();
        item->SetByte("IsPomocnaIdent", 1);
        if (Registration)
            Registration->GetData();
        RegisteredAgain();
    }
    // Last, so that nothing the hooks above put into the identifiers survives.
    for (const char* id : ids)
        item->SetString(id, "");
}

TKaSelection* TLVItemDialog::CodeChoice(TWinControl* parent, const char* name, const char* item,
                                        const char* textItem, const LVCodeEntry* table, int x, int y, int w)
{
    auto* s = Make<TKaSelection>(this, parent, name, x, y, w, 21);
    s->SetReference(item);
    s->IntType = TKaSelection::itDWord;
    s->AutoEraseData = true;
    s->SetParams(SelItemsFromCodeTable(table));
    // The code table is held by pointer and must outlive the dialog.
    s->OnChangeData = [this, textItem, table](TObject*, std::int32_t key, bool) {
        if (TKaDataObject* i = Item())
            i->SetString(textItem, FindLVCodeByCode(table, key).ShortText);
    };
    return s;
}

TKaLabel* TLVItemDialog::Text(TWinControl* parent, const char* name, const char* text, int x, int y, int w)
{
    auto* l = Make<TKaLabel>(this, parent, name, x, y + 2, w, 18);
    l->SetCaption(text);
    return l;
}

TKaStringEdit* TLVItemDialog::StringEdit(TWinControl* parent, const char* name, const char* item, int x, int y, int w)
{
    auto* e = Make<TKaStringEdit>(this, parent, name, x, y, w, 21);
    e->SetReference(item);
    return e;
}

TKaIntEdit* TLVItemDialog::IntEdit(TWinControl* parent, const char* name, const char* item, int x, int y, int w)
{
    auto* e = Make<TKaIntEdit>(this, parent, name, x, y, w, 21);
    e->SetReference(item);
    e->SetIntType(itDWord);
    return e;
}

TKaCheckBox* TLVItemDialog::Check(TWinControl* parent, const char* name, const char* caption, const char* item, int x,
                                  int y, int w)
{
    auto* c = Make<TKaCheckBox>(this, parent, name, x, y, w, 20);
    // The box before its own caption: in a row of boxes each caption
    // belongs plainly to the box left of it.
    c->SetTextAlignment(taRight);
    c->SetCaption(caption);
    c->SetReference(item);
    return c;
}
