/*
 * Lets the user edit one unit of a title deed and keeps its verification in step with the edits.
 * The unit's data object is the shared state: controls are bound to its items, and handlers write
 * further items and have the controls read them again. A user's edit of a number or share drops
 * the verification of a unit not entered by hand; loading values into the controls does not. The
 * chosen building and the check boxes for registration and manual entry decide together what can
 * be edited. Prepare has to run before the dialog is shown, since it fills the building choice and
 * sets those states.
 */
#include "bank/pages/FQZLVJednotka.h"

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaControlMake.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kalist.h"
#include "bank/model/QZLVRules.h"
#include "bank/model/QZTitleDeeds.h"
#include "bank/pages/FQZLVFrame.h"
#include "bank/pages/LVDialogs.h"
#include "bank/pages/QZLVPlace.h"
#include "bank/services/KatastrVerify.h"
#include "bank/services/KatastrViewer.h"
#include "model/Posudek.h"
#include "platform/vcl/Component.h"

using kacontrols::Make;

namespace {

constexpr std::uint32_t kNone = 0xFFFFFFFFu;

// Walks the "Stavby" of all parts of the review, not just those of the unit's own deed; a null
// review gives no turns. The walk cannot be stopped early: a return in fn ends only the turn of
// that building.
template <class Fn>
void eachBuilding(TKaReview* review, Fn&& fn)
{
    for (unsigned short i = 0; review && i < review->GetPartCount(); ++i) {
        TKaDataObject* deed = review->GetPart(i)->GetData();
        EachLVItem(deed, "Stavby", [&](TKaDataObject* b) { fn(deed, b); });
    }
}

}  // namespace

TFQZLVJednotka::TFQZLVJednotka(TComponent* AOwner)
    : TLVItemDialog(AOwner, "FQZLVJednotka", "LV - Jednotka", kLVViewerUnit)
{
    Text(this, "KaLabel1", "Číslo vchodu / číslo jednotky:", 8, 8, 300);
    CisloStavby = StringEdit(this, "CisloStavby", "CisloStavby", 312, 8, 80);
    Text(this, "KaLabel2", "/", 396, 8, 10);
    CisloJednotky = StringEdit(this, "CisloJednotky", "CisloJednotky", 408, 8, 80);
    Text(this, "KaLabel3", "Spoluvlastnický podíl na spol. částech domu:", 8, 36, 300);
    SPodil1 = IntEdit(this, "SPodil1", "SPodil 1", 312, 36, 80);
    Text(this, "KaLabel4", "/", 396, 36, 10);
    SPodil2 = IntEdit(this, "SPodil2", "SPodil 2", 408, 36, 80);
    Dtto = Check(this, "Dtto", "dtto", "SPodil dtto", 500, 62, 60);
    Text(this, "KaLabel5", "Spoluvlastnický podíl na pozemku:", 8, 62, 300);
    SPodilP1 = IntEdit(this, "SPodilP1", "SPodil P1", 312, 62, 80);
    Text(this, "KaLabel6", "/", 396, 62, 10);
    SPodilP2 = IntEdit(this, "SPodilP2", "SPodil P2", 408, 62, 80);
    Text(this, "KaLabel7", "Jednotka v budově:", 8, 96, 300);
    Stavba = Make<TKaSelection>(this, this, "Stavba", 312, 96, 300, 21);
    Stavba->SetReference("StavbaIdx");
    Stavba->IntType = TKaSelection::itDWord;
    Stavba->AutoEraseData = true;
    Stavba->AlwaysSetParams = true;
    // The tick is bit 0 of the byte "IsPomocnaIdent", and a set bit means the unit is registered.
    // The auxiliary identification is shown only while the bit is clear.
    Zapsana = Check(this, "Zapsana", "Jednotka je zapsána v KN", "IsPomocnaIdent", 8, 124, 300);
    Zapsana->IntType = TKaCheckBox::itByte;
    Registration = Zapsana;
    Zapsana->BitNr = 0;
    KaLabelPomocna = Text(this, "KaLabel8", "Pomocná identifikace:", 8, 150, 300);
    PomocnaIdent = StringEdit(this, "PomocnaIdent", "PomocnaIdent", 312, 150, 300);
    Text(this, "KaLabel9", "Typ jednotky:", 8, 180, 300);
    TypJednotky = CodeChoice(this, "TypJednotky", "TypJednotkyCode", "TypJednotky", UnitTypeTable, 312, 180, 300);
    Text(this, "KaLabel10", "Způsob využití:", 8, 206, 300);
    ZpusobVyuziti = CodeChoice(this, "ZpusobVyuziti", "ZpusobVyuzitiCode", "ZpusobVyuziti",
                               UnitUseTable, 312, 206, 300);
    PlaceButtons(244);

    const auto share = [](TObject*, int v, TKaString& message, bool& result) {
        result = v > 0;
        if (!result)
            message = "Zadaná hodnota musí být větší než 1.";
    };
    for (TKaIntEdit* e : {SPodil1, SPodil2, SPodilP1, SPodilP2})
        e->OnValidate = share;
    // The loading flag matters: without the test, filling the fields from a verified unit would
    // already reset it.
    const auto edited = [this](TObject*, const TKaString&, bool loading) {
        if (!loading)
            ResetVerification();
    };
    CisloStavby->OnChangeData = edited;
    CisloJednotky->OnChangeData = edited;
    // Works on the data, not on the controls: it reads the item just edited, writes the land item
    // and has the land field read it back. With "SPodil dtto" set and "SPodil 1" holding 25,
    // "SPodil P1" becomes 25 too; without it nothing happens.
    const auto copyShare = [this](const char* from, const char* to, TKaIntEdit* shown) {
        TKaDataObject* unit = Item();
        if (unit && unit->GetBool("SPodil dtto")) {
            unit->SetDword(to, unit->GetDword(from));
            shown->GetData();
        }
    };
    SPodil1->OnChangeData = [this, copyShare](TObject*, int, bool loading) {
        if (loading)
            return;
        ResetVerification();
        copyShare("SPodil 1", "SPodil P1", SPodilP1);
    };
    SPodil2->OnChangeData = [this, copyShare](TObject*, int, bool loading) {
        if (loading)
            return;
        ResetVerification();
        copyShare("SPodil 2", "SPodil P2", SPodilP2);
    };
    const auto landEdited = [this](TObject*, int, bool loading) {
        if (!loading)
            ResetVerification();
    };
    SPodilP1->OnChangeData = landEdited;
    SPodilP2->OnChangeData = landEdited;
    // Runs while loading too, so an opened unit gets the right fields enabled. Ticked, the land
    // share follows the share in the common parts and is closed to editing.
    Dtto->OnChangeData = [this, copyShare](TObject*, bool d, bool) {
        TKaDataObject* unit = Item();
        // The same rule as in Registered: the land share is open only for a registered unit whose
        // building has a number. Without a unit it stays closed.
        const bool v =
            unit && (unit->GetByte("IsPomocnaIdent") & 1) && !IsLVUnitInBuildingWithoutNumber(Review(), unit);
        SPodilP1->SetEnabled(v && !d);
        SPodilP2->SetEnabled(v && !d);
        if (d) {
            copyShare("SPodil 1", "SPodil P1", SPodilP1);
            copyShare("SPodil 2", "SPodil P2", SPodilP2);
        }
    };
    // The table is built anew at each request, so it follows the buildings the review holds at
    // that moment.
    Stavba->OnSetParams = [this](TObject*) { Stavba->SetParams(Buildings()); };
    Stavba->OnChangeData = [this](TObject*, std::int32_t b, bool loading) {
        BuildingChosen(static_cast<std::uint32_t>(b), loading);
    };
    Zapsana->OnChangeData = [this](TObject*, bool v, bool loading) { Registered(v, loading); };
    Manual->OnChangeData = [this](TObject*, bool m, bool loading) { ManualChanged(m, loading); };
}

// Collects the buildings from the deeds whose "KU" equals the unit's: for a unit with 5 and deeds
// with 5, 7 and 5, those of the first and third deed. Each row carries the building's "Index" as
// its value. Without a unit or a review the table has no rows.
SelItem* TFQZLVJednotka::Buildings()
{
    TKaDataObject* unit = Item();
    TKaReview* review = Review();
    std::vector<std::pair<std::uint32_t, TKaString>> rows;
    if (unit)
        for (unsigned short i = 0; review && i < review->GetPartCount(); ++i) {
            TKaDataObject* deed = review->GetPart(i)->GetData();
            if (deed->GetDword("KU") != unit->GetDword("KU"))
                continue;
            const TKaString name = LVBuildingName(review, deed);
            EachLVItem(deed, "Stavby", [&](TKaDataObject* b) {
                rows.emplace_back(b->GetDword("Index"), LVBuildingChoiceText(b, name));
            });
        }
    // Each call ends the life of the texts the previous table was built on, so the result has to
    // replace that table at once, as both callers do through SetParams.
    FTexts.clear();
    // All texts are stored before the first pointer is taken below. Taking c_str in this loop
    // would leave dangling pointers, because a growing vector moves its strings and short ones
    // hold their characters inside themselves.
    for (auto& r : rows)
        FTexts.emplace_back(r.second.c_str(), r.second.Length());
    std::vector<SelItem> items;
    for (size_t i = 0; i < rows.size(); ++i)
        items.push_back(SelItem{rows[i].first, FTexts[i].c_str(), nullptr, 0});
    return LVChoiceTable(items);
}

// Brings the controls in line with the unit before the dialog opens. The table is set before
// Stavba reads its value, so the stored index is looked up among the current buildings. Both state
// methods are called as loading, otherwise merely opening the dialog would reset the unit.
void TFQZLVJednotka::Prepare(bool hideManual)
{
    TKaDataObject* unit = Item();
    if (!unit)
        return;
    Manual->SetVisible(!hideManual);
    Stavba->SetParams(Buildings());
    Stavba->GetData();
    Registered(unit->GetByte("IsPomocnaIdent") & 1, true);
    ManualChanged(unit->GetBool("IsManual"), true);
    SetVerifyCaption();
}

// Clears what the verification gave, but leaves the type, use and building of a manually entered
// unit alone, as there they are the user's own input. The building goes too unless keepBuilding is
// set. The frame is notified in either case.
void TFQZLVJednotka::ResetVerification(bool keepBuilding)
{
    TKaDataObject* unit = Item();
    if (unit && !unit->GetBool("IsManual")) {
        unit->SetDword("ZpusobVyuzitiCode", kNone);
        unit->SetDword("TypJednotkyCode", kNone);
        if (!keepBuilding)
            unit->SetDword("StavbaIdx", kNone);
        unit->SetBool("IsValidated", false);
        SetVerifyCaption();
        TypJednotky->GetData();
        ZpusobVyuziti->GetData();
        Overeno->GetData();
    }
    NotifyFrame();
}

// Takes over the building the user picked. Any earlier verification is dropped first, then the
// index and the row's text are stored, and then the building's own properties decide about manual
// entry and registration.
void TFQZLVJednotka::BuildingChosen(std::uint32_t b, bool loading)
{
    SetVerifyCaption();
    TKaDataObject* unit = Item();
    if (loading || !unit)
        return;
    ResetVerification(true);
    // Stored before the walk, because ManualChanged and Registered below judge the unit by the
    // building it lies in.
    unit->SetDword("StavbaIdx", b);
    if (const SelItem* row = FindSelItem(b, Stavba->Params()))
        unit->SetString("Stavba", row->text ? row->text : "");
    eachBuilding(Review(), [&](TKaDataObject*, TKaDataObject* building) {
        if (building->GetDword("Index") != b)
            return;
        // Only a verified building hands down its "Id" and "CastObce". For one verified later,
        // Verify fetches the "Id".
        if (building->GetBool("IsValidated")) {
            unit->SetString("IdStavba", building->GetString("Id"));
            unit->SetString("CastObce", building->GetString("CastObce"));
        }
        // A unit in a building without a number is always entered by hand.
        Manual->SetVisible(!IsLVBuildingWithoutNumber(building->GetDword("TypStavbyCode")));
        ManualChanged(unit->GetBool("IsManual"), false);
        // For a building without a number Registered turns the value to false, so picking such a
        // building empties both unit numbers and sets the shares to 1/1.
        Registered(unit->GetByte("IsPomocnaIdent") & 1, false);
    });
    // Written once more after the handlers above, so the unit ends with the chosen building
    // whatever they reset.
    unit->SetDword("StavbaIdx", b);
}

// Shows and enables the fields that fit the registration state; unless loading, it also changes
// the data. A unit in a building without a number counts as unregistered whatever v says. The land
// share stays closed while "SPodil dtto" is set, even for a registered unit.
void TFQZLVJednotka::Registered(bool v, bool loading)
{
    TKaDataObject* unit = Item();
    if (!unit)
        return;
    if (IsLVUnitInBuildingWithoutNumber(Review(), unit))
        v = false;
    KaLabelPomocna->SetVisible(!v);
    PomocnaIdent->SetVisible(!v);
    for (TControl* c : std::initializer_list<TControl*>{CisloStavby, CisloJednotky, SPodil1, SPodil2, Dtto})
        c->SetEnabled(v);
    const bool d = unit->GetBool("SPodil dtto");
    SPodilP1->SetEnabled(v && !d);
    SPodilP2->SetEnabled(v && !d);
    if (loading)
        return;
    // The building is kept, since the registration state says nothing against it and
    // BuildingChosen calls this right after storing one.
    ResetVerification(true);
    if (!v) {
        unit->SetString("CisloStavby", "");
        unit->SetString("CisloJednotky", "");
        // The shares become 1/1 rather than 0/0, because the fields' own check accepts only values
        // above zero.
        for (const char* s : {"SPodil 1", "SPodil 2", "SPodil P1", "SPodil P2"})
            unit->SetDword(s, 1);
        for (TKaWinControl* c : std::initializer_list<TKaWinControl*>{CisloStavby, CisloJednotky, SPodil1, SPodil2,
                                                                      SPodilP1, SPodilP2})
            c->GetData();
    }
}

// Swaps who supplies the type and use: by hand, the choices and the registration box open and the
// verify button closes; otherwise the reverse. A building without a number forces manual entry.
// Only a user's change goes on to ManualByUser.
void TFQZLVJednotka::ManualChanged(bool m, bool loading)
{
    TKaDataObject* unit = Item();
    if (!unit)
        return;
    if (IsLVUnitInBuildingWithoutNumber(Review(), unit))
        m = true;
    Overit->SetEnabled(!m);
    TypJednotky->SetEnabled(m);
    ZpusobVyuziti->SetEnabled(m);
    Zapsana->SetEnabled(m);
    if (!loading)
        ManualByUser(m, {"Id", "IdLV", "IdStavba", "IdParcela"});
}

// Goes through Registered as a user's change, so the verification is reset as well. "CP" is then
// taken from the first entry of "CastiBudovy" alone; an empty list leaves it as it was.
void TFQZLVJednotka::RegisteredAgain()
{
    Registered(true, false);
    TKaDataObject* unit = Item();
    TKaList* parts = unit->GetList("CastiBudovy");
    if (parts->GetSize())
        if (auto* first = dynamic_cast<TKaDataObject*>(parts->GetItem(0)))
            unit->SetString("CP", first->GetString("Název"));
}

// Refreshes "IdStavba" before asking, since the building may have been verified after it was
// chosen for this unit, and BuildingChosen copies the id only from a building verified by then.
bool TFQZLVJednotka::Verify(TKaString& message)
{
    TKaDataObject* unit = Item();
    eachBuilding(Review(), [&](TKaDataObject*, TKaDataObject* b) {
        if (b->GetDword("Index") == unit->GetDword("StavbaIdx") && b->GetBool("IsValidated"))
            unit->SetString("IdStavba", b->GetString("Id"));
    });
    return VerifyLVUnit(unit, message, true);
}

void TFQZLVJednotka::Verified()
{
    TypJednotky->GetData();
    ZpusobVyuziti->GetData();
}

// Returning false keeps the dialog open, with the refusal shown to the user. "CPAll" is derived
// only once the shares have passed, so a refused close leaves it untouched.
bool TFQZLVJednotka::CloseQuery()
{
    TKaDataObject* unit = Item();
    if (!unit)
        return TKaForm::CloseQuery();
    if (unit->GetByte("IsPomocnaIdent") == 1) {
        const TKaString refusal = LVUnitShareCheck(unit);
        if (!refusal.IsEmpty()) {
            KaMessageBox(refusal, "Upozornění", KaBox::Ok | KaBox::IconWarning);
            return false;
        }
    }
    unit->SetString("CPAll", LVPartsNumberText(unit));
    return TKaForm::CloseQuery();
}

// The unit is made pending before the dialog is constructed, and Frame is set before Prepare. The
// dialog has no owner component, so the unique_ptr alone frees it.
void OpenLVUnitDialog(TFQZLVFrame* frame, TKaDataObject* unit, bool hideManual)
{
    SetPendingFormData(unit, nullptr);
    std::unique_ptr<TFQZLVJednotka> dialog(CreateComponent<TFQZLVJednotka>(static_cast<TComponent*>(nullptr)));
    dialog->Frame = frame;
    dialog->Prepare(hideManual);
    LVRunItemDialog(dialog.get(), unit, dialog->Accepted);
}
