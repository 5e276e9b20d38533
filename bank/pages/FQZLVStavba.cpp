/*
 * Runs the dialog for one building of a title deed, together with the list of parcels linked to
 * it. OpenLVBuildingDialog creates the form, gives it the frame and calls Prepare, which loads the
 * municipality parts, the parcels and the state of the controls. ApplyRules recomputes from the
 * building's data what is enabled and visible, and the handlers for type, use, registration and
 * hand entry all lead to it. Edits of the number, type or parts reach ResetVerification, which
 * drops the verified state outside hand entry. CloseQuery holds back an incomplete hand-entered
 * building and stores the final number text.
 */
#include "bank/pages/FQZLVStavba.h"

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaControlMake.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/core/Validate.h"
#include "Kalix/lists/KaSheet.h"
#include "bank/model/QZLVRules.h"
#include "bank/model/QZTitleDeeds.h"
#include "bank/model/QZVazby.h"
#include "bank/pages/FQZLVFrame.h"
#include "bank/pages/LVDialogs.h"
#include "bank/pages/QZLVPlace.h"
#include "bank/services/KatastrVerify.h"
#include "bank/services/KatastrViewer.h"
#include "model/Posudek.h"
#include "platform/lexicon/Lexikon.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/ListView.h"

using KaValidate::ValidateStringPNUM5;
using kacontrols::Make;

namespace {

// Turns the parcels delivered by FillLinkedParcelsList into rows of a list view. It only borrows
// the view, so it must not outlive it; FillParcels creates one on the stack for each refill.
class TParcelSink : public TQZParcelListSink {
public:
    explicit TParcelSink(TListView* list) : FList(list) {}
    void Clear() override { FList->Items()->Clear(); }
    void AddItem(const TKaString& caption, std::uint32_t index) override
    {
        TListItem* line = FList->Items()->Add();
        line->Caption = AnsiString(caption.c_str());
        // The parcel's index travels in the row's Data pointer and is never used as an address.
        // RemoveParcel casts it back the same way to learn which parcel to unlink.
        line->Data = reinterpret_cast<void*>(static_cast<std::intptr_t>(index));
    }

private:
    TListView* FList;
};

}  // namespace

TFQZLVStavba::TFQZLVStavba(TComponent* AOwner) : TLVItemDialog(AOwner, "FQZLVStavba", "LV - Stavba", kLVViewerBuilding)
{
    Text(this, "KaLabel1", "Část obce:", 8, 8, 130);
    CastObce = Make<TKaSelection>(this, this, "CastObce", 140, 8, 300, 21);
    CastObce->SetReference("CastObceCode");
    CastObce->IntType = TKaSelection::itDWord;
    CastObce->AutoEraseData = true;
    CastObce->AlwaysSetParams = true;
    Text(this, "KaLabel2", "Typ budovy:", 8, 34, 130);
    TypStavby = Make<TKaSelection>(this, this, "TypStavby", 140, 34, 300, 21);
    TypStavby->SetReference("TypStavbyCode");
    TypStavby->IntType = TKaSelection::itDWord;
    TypStavby->AutoEraseData = true;
    TypStavby->SetParams(SelItemsFromCodeTable(BuildingTypeTable));
    KaLabelCP = Text(this, "KaLabel3", "Číslo popisné:", 8, 60, 130);
    CP = StringEdit(this, "CP", "CP", 140, 60, 90);
    Zapsana = Check(this, "Zapsana", "Stavba je zapsána v KN", "IsPomocnaIdent", 250, 60, 190);
    Zapsana->IntType = TKaCheckBox::itByte;
    Registration = Zapsana;
    // Bit 0 of the byte IsPomocnaIdent holds the registration, and set means registered.
    // ApplyRules and CloseQuery test the same bit.
    Zapsana->BitNr = 0;
    KaLabelPomocna = Text(this, "KaLabel4", "Pomocná identifikace:", 8, 86, 130);
    PomocnaIdent = StringEdit(this, "PomocnaIdent", "PomocnaIdent", 140, 86, 300);

    KaPanelParts = Make<TKaPanel>(this, this, "KaPanel2", 8, 112, 432, 110);
    Casti = Make<TKaSheet>(this, KaPanelParts, "Casti", 0, 0, 432, 110);
    Casti->SetReference("CastiBudovy");
    Casti->ExtraLineText = "Přidat další část budovy ...";
    TGridColumn* c = Casti->Columns()->Add();
    c->SetCaption("");
    c->SetColumnType(gctStatic);
    c->StaticText = "č.p.:";
    c->SetWidth(50);
    c = Casti->Columns()->Add();
    c->SetCaption("Části budovy");
    c->SetReference("Název");
    c->SetColumnType(gctEdit);
    c->SetWidth(200);
    // Only column 1, the part's number, is checked; column 0 is a fixed caption and leaves result
    // as it was. For the edit column value points to a C string pointer, hence the cast.
    Casti->OnValidateField = [](TObject*, int col, int, void* value, const AnsiString&, TKaString& message,
                                bool& result) {
        if (col == 1)
            result = ValidateStringPNUM5(*static_cast<const char**>(value), message);
    };
    // Inserting, deleting and editing a line can each change which part comes first or what it
    // says, and the first part supplies CP. So all three lead to PartsChanged.
    Casti->OnLineInserted = [this](TObject*, TKaDataObject*, TKaDataObject*, int) { PartsChanged(); };
    Casti->OnLineDeleted = [this](TObject*, int, TKaDataObject*) { PartsChanged(); };
    Casti->OnDataChanged = [this](TObject*, int, int, const AnsiString&) { PartsChanged(); };

    Text(this, "KaLabel5", "Způsob využití:", 8, 230, 130);
    ZpusobVyuziti = Make<TKaSelection>(this, this, "ZpusobVyuziti", 140, 230, 300, 21);
    ZpusobVyuziti->SetReference("ZpusobVyuzitiCode");
    ZpusobVyuziti->IntType = TKaSelection::itDWord;
    ZpusobVyuziti->AutoEraseData = true;
    ZpusobVyuziti->SetParams(SelItemsFromCodeTable(BuildingUseTable));
    Text(this, "KaLabel6", "Budova na pozemcích", 8, 258, 200);
    Pozemky = Make<TListView>(this, this, "Pozemky", 8, 278, 432, 90);
    Pozemky->AddColumn()->Caption = "Pozemek";
    Pozemky->Column(0)->Width = 400;
    Pridat = Make<TKaButton>(this, this, "Pridat", 450, 278, 150, 26);
    Pridat->SetCaption("Přidat pozemek");
    Pridat->OnClick = [this](TObject*) { AddParcel(); };
    Smazat = Make<TKaButton>(this, this, "Smazat", 450, 310, 150, 26);
    Smazat->SetCaption("Smazat pozemek");
    Smazat->OnClick = [this](TObject*) { RemoveParcel(); };
    Smazat->SetVisible(false);
    // "Smazat pozemek" belongs to a selected parcel: shown while a row is
    // selected (where parcels may be unlinked), hidden when the list is left.
    Pozemky->OnSelectItem = [this](TObject*, TListItem*, bool) { ApplyRules(); };
    // Clicking Smazat takes the focus away from the list. The button must stay visible in that
    // case, or it would vanish before its click arrives; any other move of the focus hides it.
    Pozemky->OnExit = [this](TObject*) {
        TCustomForm* form = GetParentForm(Pozemky);
        if (!form || form->ActiveControl() != Smazat)
            Smazat->SetVisible(false);
    };
    PlaceButtons(380);

    CastObce->OnSetParams = [this](TObject*) {
        TKaReview* review = Review();
        TKaDataObject* b = Item();
        // Stays empty when there is no review, no building or no bound lexicon, so the choice then
        // offers at most the building's own part.
        std::vector<TStrCode> parts;
        if (review && b && review->GetLexikon().IsBound())
            parts = LVMunicipalityParts(review->GetLexikon(), b->GetDword("Obec"));
        // The building's own part stays offered (the cadastre's, say).
        if (b)
            parts = LVPartsWithBuildings(std::move(parts), {b});
        CastObce->SetParams(LVChoiceTable(parts));
    };
    CastObce->OnChangeData = [this](TObject*, std::int32_t key, bool loading) {
        TKaDataObject* b = Item();
        if (!b)
            return;
        // The text is stored even while loading, so that it agrees with the code; the reset below
        // is left to real edits. A key that matches no row leaves the text unchanged.
        if (const SelItem* row = FindSelItem(static_cast<std::uint32_t>(key), CastObce->Params()))
            b->SetString("CastObce", row->text ? row->text : "");
        if (!loading)
            ResetVerification();
    };
    TypStavby->OnChangeData = [this](TObject*, std::int32_t key, bool loading) {
        TypeChanged(static_cast<std::uint32_t>(key), loading);
    };
    CP->OnChangeData = [this](TObject*, const TKaString&, bool loading) {
        if (!loading)
            ResetVerification();
    };
    ZpusobVyuziti->OnChangeData = [this](TObject*, std::int32_t, bool) { ApplyRules(); };
    // The rules are applied while loading too, since they only set the state of controls.
    // Resetting the verification and clearing data are kept for a change by the user.
    Zapsana->OnChangeData = [this](TObject*, bool v, bool loading) {
        ApplyRules();
        TKaDataObject* b = Item();
        if (loading || !b)
            return;
        ResetVerification();
        // An unregistered building has neither a number nor parts with numbers. The data is
        // cleared first, then CP and the grid read it again.
        if (!v) {
            b->SetString("CP", "");
            b->GetList("CastiBudovy")->Clear();
            CP->GetData();
            Casti->GetData();
            Casti->Refresh();
            Casti->SetEnabled(false);
        }
    };
    Manual->OnChangeData = [this](TObject*, bool m, bool loading) {
        ApplyRules();
        if (!loading)
            ManualByUser(m, {"Id", "IdLV", "IdParcela"});
    };
}

// Does nothing without a building. The type is applied with loading as true, so opening the dialog
// does not reset a verified building.
void TFQZLVStavba::Prepare()
{
    TKaDataObject* b = Item();
    if (!b)
        return;
    const std::uint32_t type = b->GetDword("TypStavbyCode");
    // The parts of the municipality come from the deed's lexicon, known
    // once the dialog has its frame: the list asked for while the dialog
    // was made had no review to ask.
    CastObce->UpdateParams();
    CastObce->GetData();
    TypeChanged(type, true);
    FillParcels();
    // Runs after FillParcels, because the visibility of Smazat depends on the row selected in the
    // refilled list.
    ApplyRules();
    SetVerifyCaption();
}

void TFQZLVStavba::FillParcels()
{
    TKaDataObject* b = Item();
    TKaReview* review = Review();
    if (!b || !review)
        return;
    TParcelSink sink(Pozemky);
    FillLinkedParcelsList(review, sink, b->GetDword("Index"));
}

// Derives the state of the controls from the data object and changes no data, so it can be called
// at any time and as often as needed.
void TFQZLVStavba::ApplyRules()
{
    TKaDataObject* b = Item();
    if (!b)
        return;
    const bool m = b->GetBool("IsManual");
    const bool registered = (b->GetByte("IsPomocnaIdent") & 1) != 0;
    // True for a building in hand entry that is not registered. It is then described by
    // PomocnaIdent alone, so the type, number and parts are locked.
    const bool a = m && !registered;
    const std::uint32_t type = b->GetDword("TypStavbyCode");
    // Types without a number have nothing to enter in CP. Such a building is verified through its
    // parcels, which is why use and parcels stay editable below even outside hand entry.
    const bool n = IsLVBuildingWithoutNumber(type);
    Zapsana->SetEnabled(m);
    TypStavby->SetEnabled(!a);
    KaLabelCP->SetEnabled(!n && !a);
    const bool parts = b->GetList("CastiBudovy")->GetSize() > 0;
    // A registered building of type 1 or 2 takes CP from its first part, so the field is locked as
    // soon as there is one. For example, type 2 with two parts locks CP, while type 2 with an
    // empty list lets the user type it.
    CP->SetEnabled(!n && !a && !((type == 1 || type == 2) && registered && parts));
    KaLabelPomocna->SetVisible(a);
    PomocnaIdent->SetVisible(a);
    Casti->SetEnabled(!a);
    ZpusobVyuziti->SetEnabled(m || n);
    Pozemky->SetColor(m ? clWhite : clMenu);
    Pridat->SetVisible(m || n);
    // Removing needs both the right to change parcels and a selected row to act on.
    Smazat->SetVisible((m || n) && Pozemky->Selected());
    Overit->SetEnabled(!m);
}

// Brings the caption, number, parts panel and rules in line with the building type. With loading
// set it skips the parts and the verification; a type without a number loses its CP in either
// case.
void TFQZLVStavba::TypeChanged(std::uint32_t type, bool loading)
{
    TKaDataObject* b = Item();
    if (!b)
        return;
    KaLabelCP->SetCaption(type == 1 ? "Číslo evidenční:" : "Číslo popisné:");
    if (IsLVBuildingWithoutNumber(type))
        b->SetString("CP", "");
    // The parts panel belongs to types 1 and 2. A type above 3, including the no-value 0xFFFFFFFF,
    // leaves the panel as it was.
    if (type <= 3)
        KaPanelParts->SetVisible(type == 1 || type == 2);
    // Types 1 and 2 may already have parts, so CP is taken from the first one again.
    if (!loading && (type == 1 || type == 2))
        PartsChanged();
    ApplyRules();
    CP->GetData();
    SetVerifyCaption();
    if (!loading)
        ResetVerification();
}

// Follows each change in the parts: the rules come first because the number of parts decides
// whether CP is locked, then the verification is dropped and CP is copied from the first part.
void TFQZLVStavba::PartsChanged()
{
    TKaDataObject* b = Item();
    if (!b)
        return;
    ApplyRules();
    ResetVerification();
    TKaList* parts = b->GetList("CastiBudovy");
    // With an empty list CP keeps its last value, and ApplyRules may open the field for typing.
    if (parts->GetSize())
        if (auto* first = dynamic_cast<TKaDataObject*>(parts->GetItem(0)))
            b->SetString("CP", first->GetString("Název"));
    CP->GetData();
}

// In hand entry the building's values stay as they are and only the frame is told. Otherwise the
// text of the use and the validated flag are cleared before the controls re-read them.
void TFQZLVStavba::ResetVerification()
{
    TKaDataObject* b = Item();
    if (b && !b->GetBool("IsManual")) {
        b->SetString("ZpusobVyuziti", "");
        b->SetBool("IsValidated", false);
        SetVerifyCaption();
        CastObce->GetData();
        ZpusobVyuziti->GetData();
        Overeno->GetData();
    }
    NotifyFrame();
}

void TFQZLVStavba::AddParcel()
{
    TKaDataObject* b = Item();
    TKaReview* review = Review();
    if (!b || !review)
        return;
    const int parcel = ChooseLVParcel(review, b->GetDword("Index"));
    // A negative result means that no parcel was chosen, while 0 is a valid index. The list is
    // refilled only after a link was made.
    if (parcel >= 0) {
        LinkParcelToBuilding(review, b->GetDword("Index"), static_cast<std::uint32_t>(parcel), true);
        FillParcels();
    }
    // Runs even when the choice was cancelled, so opening the chooser is enough to drop the
    // verified state outside hand entry.
    ResetVerification();
}

// Unlinks the selected parcel from its building and reads the list again. With no row selected
// only the verification is reset.
void TFQZLVStavba::RemoveParcel()
{
    TListItem* line = Pozemky->Selected();
    TKaReview* review = Review();
    if (line && review) {
        UnlinkParcel(review, static_cast<std::uint32_t>(reinterpret_cast<std::intptr_t>(line->Data)));
        FillParcels();
    }
    ResetVerification();
}

// Takes one of two paths: a building without a number is checked through its linked parcels,
// others by their number. It needs a building, since Item is read without a test.
bool TFQZLVStavba::Verify(TKaString& message)
{
    TKaDataObject* b = Item();
    if (IsLVBuildingWithoutNumber(b->GetDword("TypStavbyCode"))) {
        if (VerifyLVBuildingByParcels(Review(), b, message))
            return true;
        // The cause reported by the parcel check is kept and follows the general sentence.
        message = TKaString("Budovu bez čísla nelze oveřit: ") + message;
        return false;
    }
    const bool ok = VerifyLVBuilding(b, message, true);
    // CP is read again whether or not the verification succeeded.
    CP->GetData();
    return ok;
}

void TFQZLVStavba::Verified()
{
    CastObce->GetData();
    ZpusobVyuziti->GetData();
    Overeno->GetData();
}

// Returning false keeps the dialog open. With no building to check the decision is left to the
// base form.
bool TFQZLVStavba::CloseQuery()
{
    TKaDataObject* b = Item();
    if (!b)
        return TKaForm::CloseQuery();
    const std::uint32_t type = b->GetDword("TypStavbyCode");
    // The number and the municipality part are demanded only of a registered building of type 1 or
    // 2 in hand entry. The number is tested first, so if both are missing the user sees only that
    // message.
    if ((b->GetByte("IsPomocnaIdent") & 1) && b->GetBool("IsManual") && (type == 1 || type == 2)) {
        const char* refusal = nullptr;
        if (b->GetString("CP").IsEmpty())
            refusal = type == 2 ? "Číslo popisné musí být zadáno." : "Číslo evidenční musí být zadáno.";
        else if (b->GetDword("CastObceCode") == 0xFFFFFFFFu)
            refusal = "Část obce musí být zadána.";
        if (refusal) {
            KaMessageBox(refusal, "Upozornění", KaBox::Ok | KaBox::IconWarning);
            return false;
        }
    }
    // Done once closing is no longer refused here, so CPAll reflects the last edits.
    SetLVBuildingNumberText(b);
    return TKaForm::CloseQuery();
}

// Fills CPAll, the number as text. For types 1 and 2 it is composed from the parts, for other
// types it is simply CP. A null building is ignored.
void SetLVBuildingNumberText(TKaDataObject* building)
{
    if (!building)
        return;
    const std::uint32_t type = building->GetDword("TypStavbyCode");
    TKaString all = building->GetString("CP");
    if (type == 1 || type == 2)
        all = LVPartsNumberText(building);
    building->SetString("CPAll", all);
}

void OpenLVBuildingDialog(TFQZLVFrame* frame, TKaDataObject* building)
{
    // The building is announced before the dialog is created, and Prepare waits until the frame is
    // set, because the list of municipality parts is built from the review.
    SetPendingFormData(building, nullptr);
    std::unique_ptr<TFQZLVStavba> dialog(CreateComponent<TFQZLVStavba>(static_cast<TComponent*>(nullptr)));
    dialog->Frame = frame;
    dialog->Prepare();
    LVRunItemDialog(dialog.get(), building, dialog->Accepted);
}
