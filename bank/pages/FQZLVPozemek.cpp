/*
 * Builds and runs the dialog for one parcel of a title deed. OpenLVParcelDialog creates the form,
 * sets its frame and deed and calls Prepare, which derives the building link and the state of the
 * controls from the parcel's data object. From then on the change handlers take over: an edited
 * number goes through ResetVerification, which blanks the looked-up values, while Registered and
 * ManualChanged decide what is shown and enabled. LayOutRows closes the gaps that hidden rows
 * would leave. The data object is the shared state, and GetData refreshes the controls from it.
 */
#include "bank/pages/FQZLVPozemek.h"

#include <vector>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaControlMake.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Validate.h"
#include "bank/model/QZLVRules.h"
#include "bank/model/QZTitleDeeds.h"
#include "bank/model/QZVazby.h"
#include "bank/pages/FQZLVFrame.h"
#include "bank/pages/LVDialogs.h"
#include "bank/pages/QZLVPlace.h"
#include "bank/services/KatastrVerify.h"
#include "bank/services/KatastrViewer.h"
#include "model/Posudek.h"
#include "platform/vcl/Component.h"

using KaValidate::ValidateStringPNUM1;
using KaValidate::ValidateStringPNUM3;
using KaValidate::ValidateStringPNUM5;

namespace {
// Stands for "no value" in the DWORD fields that ResetVerification blanks. The "Není" row in
// Buildings has the same number as its key, so a blanked StavbaIdx selects that row.
constexpr std::uint32_t kNoParcelValue = 0xFFFFFFFFu;
}

TFQZLVPozemek::TFQZLVPozemek(TComponent* AOwner) : TLVItemDialog(AOwner, "FQZLVPozemek", "LV - Pozemek", kLVViewerParcel)
{
    KaLabel1 = Text(this, "KaLabel1", "Parcelní číslo:", 8, 8, 100);
    KaLabelSt = Text(this, "KaLabel2", "st.", 110, 8, 22);
    PCKmen = StringEdit(this, "PCKmen", "PCKmen", 134, 8, 70);
    Text(this, "KaLabel3", "/", 208, 8, 10);
    PCPoddeleni = StringEdit(this, "PCPoddeleni", "PCPoddeleni", 220, 8, 50);
    Text(this, "KaLabel4", "díl", 276, 8, 22);
    PCDil = StringEdit(this, "PCDil", "PCDil", 300, 8, 36);
    PCDil->SetEnabled(false);
    Zapsan = Check(this, "Zapsan", "Pozemek je zapsán v KN", "IsPomocnaIdent", 360, 8, 200);
    // The box is kept in bit 0 of the byte IsPomocnaIdent, and a set bit means the parcel is
    // registered. Prepare reads the same bit with & 1.
    Zapsan->IntType = TKaCheckBox::itByte;
    Registration = Zapsan;
    Zapsan->BitNr = 0;
    KaLabelPomocna = Text(this, "KaLabel5", "Pomocná identifikace:", 8, 36, 150);
    PomocnaIdent = StringEdit(this, "PomocnaIdent", "PomocnaIdent", 160, 36, 400);

    Text(this, "KaLabel6", "Typ parcely:", 8, 70, 180);
    TypParcely = CodeChoice(this, "TypParcely", "TypParcelyCode", "TypParcely", ParcelRegisterTable, 190, 70, 370);
    KaLabelPuvod = Text(this, "KaLabel7", "Původ parcely:", 8, 96, 180);
    PuvodParcely = CodeChoice(this, "PuvodParcely", "PuvodParcelyCode", "PuvodParcely", ParcelOriginTable, 190, 96, 370);
    KaLabelPuvodKU = Text(this, "KaLabel8", "Původní katastrální území:", 8, 122, 180);
    Puvod = IntEdit(this, "Puvod", "Původ", 190, 122, 90);

    Text(this, "KaLabel9", "Na pozemku budova:", 8, 156, 180);
    Stavba = kacontrols::Make<TKaSelection>(this, this, "Stavba", 190, 156, 370, 21);
    Stavba->SetReference("StavbaIdx");
    Stavba->IntType = TKaSelection::itDWord;
    Stavba->AutoEraseData = true;
    Stavba->OnSetParams = [this](TObject*) { Stavba->SetParams(Buildings()); };
    Stavba->OnChangeData = [this](TObject*, std::int32_t key, bool loading) {
        // Values that arrive while loading are already in the data, so only a choice made by the
        // user is written and linked.
        TKaDataObject* parcel = Item();
        if (loading || !parcel)
            return;
        // A choice is stored in two places: the row's text in the parcel and the link by index in
        // the review. "Není" is a row too, so choosing it passes 0xFFFFFFFF as the building index.
        if (const SelItem* row = FindSelItem(static_cast<std::uint32_t>(key), Stavba->Params())) {
            parcel->SetString("Stavba", row->text ? row->text : "");
            LinkParcelToBuilding(Review(), static_cast<std::uint32_t>(key), parcel->GetDword("Index"), true);
        }
    };
    Text(this, "KaLabel10", "Druh číslování:", 8, 182, 180);
    Cislovani = CodeChoice(this, "Cislovani", "CislovaniCode", "Cislovani", ParcelNumberingTable, 190, 182, 370);
    Text(this, "KaLabel11", "Druh pozemku:", 8, 208, 180);
    DruhPozemku = CodeChoice(this, "DruhPozemku", "DruhPozemkuCode", "DruhPozemku", LandKindTable, 190, 208, 370);
    Text(this, "KaLabel12", "Výměra:", 8, 234, 180);
    Vymera = IntEdit(this, "Vymera", "Vymera", 190, 234, 90);
    Vymera->SetMinValue(0);
    Vymera->SetMaxValue(1000000000);
    Text(this, "KaLabel13", "m2", 286, 234, 24);
    Text(this, "KaLabel14", "Způsob využití pozemku:", 8, 260, 180);
    ZpusobVyuziti = CodeChoice(this, "ZpusobVyuziti", "ZpusobVyuzitiCode", "ZpusobVyuziti", LandUseTable, 190, 260, 370);
    Text(this, "KaLabel15", "Způsob určení výměry:", 8, 286, 180);
    UrceniVymery = CodeChoice(this, "UrceniVymery", "UrceniVymeryCode", "UrceniVymery", AreaDeterminationTable, 190, 286, 370);
    PlaceButtons(322);

    // The numbering shows "st." for a building parcel; the register the origin.
    const auto numbering = Cislovani->OnChangeData;
    // The handler already installed on the choice is saved and called first, because assigning a
    // new one replaces it. Only key 0 hides "st."; the no-value 0xFFFFFFFF arrives here as -1 and
    // leaves it visible.
    Cislovani->OnChangeData = [this, numbering](TObject* s, std::int32_t key, bool loading) {
        numbering(s, key, loading);
        KaLabelSt->SetVisible(key != 0);
    };
    const auto registerKind = TypParcely->OnChangeData;
    // Key 1 reveals the four origin controls and other keys hide them. LayOutRows has to come
    // after the visibility changes, since it tests PuvodParcely to decide whether these rows take
    // up space.
    TypParcely->OnChangeData = [this, registerKind](TObject* s, std::int32_t key, bool loading) {
        registerKind(s, key, loading);
        for (TControl* c : std::initializer_list<TControl*>{KaLabelPuvod, KaLabelPuvodKU, PuvodParcely, Puvod})
            c->SetVisible(key == 1);
        LayOutRows();
    };
    PCKmen->OnValidate = [](TObject*, const TKaString& v, TKaString& m, bool& r) { r = ValidateStringPNUM5(v.c_str(), m); };
    PCPoddeleni->OnValidate = [](TObject*, const TKaString& v, TKaString& m, bool& r) { r = ValidateStringPNUM3(v.c_str(), m); };
    PCDil->OnValidate = [](TObject*, const TKaString& v, TKaString& m, bool& r) { r = ValidateStringPNUM1(v.c_str(), m); };
    // Shared by PCKmen and PCPoddeleni: values looked up for the old number no longer fit the new
    // one. Without the loading test, merely showing a stored parcel could wipe its verified
    // values.
    const auto unvalidate = [this](TObject*, const TKaString&, bool loading) {
        if (loading)
            return;
        SetVerifyCaption();
        ResetVerification();
    };
    PCKmen->OnChangeData = unvalidate;
    PCPoddeleni->OnChangeData = unvalidate;
    Zapsan->OnChangeData = [this](TObject*, bool v, bool loading) { Registered(v, loading); };
    Manual->OnChangeData = [this](TObject*, bool m, bool loading) { ManualChanged(m, loading); };

}

// Fills the form without counting it as an edit: Registered and ManualChanged get loading as true,
// so neither resets nor rewrites the parcel. Without a parcel only the layout and the verify
// caption are brought up to date.
void TFQZLVPozemek::Prepare()
{
    // The building choice always shows the recorded link.
    if (TKaDataObject* parcel = Item()) {
        parcel->SetDword("StavbaIdx", static_cast<std::uint32_t>(BuildingOfParcel(Review(), parcel->GetDword("Index"))));
        // The rows have to be in place before GetData looks for the one whose key equals
        // StavbaIdx.
        Stavba->SetParams(Buildings());
        Stavba->GetData();
        Registered(parcel->GetByte("IsPomocnaIdent") & 1, true);
        // Registered and ManualChanged both set the enabling of PCDil. In this order hand entry
        // has the last word, so a registered parcel outside hand entry opens with PCDil disabled.
        ManualChanged(parcel->GetBool("IsManual"), true);
        const auto* c = FindSelItem(parcel->GetDword("CislovaniCode"), Cislovani->Params());
        // A code missing from the table leaves "st." visible, which matches the change handler,
        // where only key 0 hides it.
        KaLabelSt->SetVisible(!c || c->key != 0);
        const bool pze = parcel->GetDword("TypParcelyCode") == 1;
        for (TControl* c2 : std::initializer_list<TControl*>{KaLabelPuvod, KaLabelPuvodKU, PuvodParcely, Puvod})
            c2->SetVisible(pze);
    }
    LayOutRows();
    SetVerifyCaption();
}

// Stacks the rows from the top in steps of 26, with small extra gaps between groups. With all rows
// visible TypParcely lands at 70, Stavba at 156 and the buttons at 322, the positions the
// constructor uses. With the identification and origin rows hidden these become 44, 78 and 244.
void TFQZLVPozemek::LayOutRows()
{
    // Labels without a member of their own are found by component name, so the names here must
    // match those given in the constructor. A name that is not found yields null, and row skips
    // it.
    const auto named = [this](const char* name) { return dynamic_cast<TControl*>(FindComponent(name)); };
    int y = 8;
    const auto row = [&y](std::initializer_list<TControl*> controls) {
        for (TControl* c : controls)
            if (c)
                c->SetTop(y);
        y += 26;
    };
    row({KaLabel1, KaLabelSt, PCKmen, named("KaLabel3"), PCPoddeleni, named("KaLabel4"), PCDil, Zapsan});
    y += 2;
    if (PomocnaIdent->Visible())
        row({KaLabelPomocna, PomocnaIdent});
    y += 8;
    row({named("KaLabel6"), TypParcely});
    if (PuvodParcely->Visible()) {
        row({KaLabelPuvod, PuvodParcely});
        row({KaLabelPuvodKU, Puvod});
    }
    y += 8;
    row({named("KaLabel9"), Stavba});
    row({named("KaLabel10"), Cislovani});
    row({named("KaLabel11"), DruhPozemku});
    row({named("KaLabel12"), Vymera, named("KaLabel13")});
    row({named("KaLabel14"), ZpusobVyuziti});
    row({named("KaLabel15"), UrceniVymery});
    PlaceButtons(y + 10);
}

// Collects the buildings of the review's title deeds as rows keyed by the building's Index, the
// number that links a parcel to its building.
SelItem* TFQZLVPozemek::Buildings()
{
    TKaReview* review = Review();
    // The first row lets the user choose no building.
    std::vector<SelItem> rows{{0xFFFFFFFFu, "Není", nullptr, 0}};
    for (TKaDataObject* deed : CountedTitleDeeds(review)) {
        const TKaString name = LVBuildingName(review, deed);
        EachLVItem(deed, "Stavby", [&](TKaDataObject* b) {
            const TKaString text = LVBuildingChoiceText(b, name);
            // The row holds only a pointer to its text, so the string itself is kept in FTexts. A
            // std::set does not move its elements on insertion, so pointers from earlier rows and
            // earlier calls stay valid as long as the dialog lives.
            rows.push_back({b->GetDword("Index"), FTexts.insert(std::string(text.c_str(), text.Length())).first->c_str(),
                            nullptr, 0});
        });
    }
    return LVChoiceTable(rows);
}

// Does not touch the values of a parcel in hand entry, since the user typed them. Otherwise the
// data is blanked first and the controls re-read it afterwards; the other way round they would go
// on showing the old values.
void TFQZLVPozemek::ResetVerification()
{
    TKaDataObject* parcel = Item();
    if (parcel && !parcel->GetBool("IsManual")) {
        for (const char* code : {"TypParcelyCode", "PuvodParcelyCode", "CislovaniCode", "DruhPozemkuCode",
                                 "ZpusobVyuzitiCode", "UrceniVymeryCode", "Původ", "StavbaIdx", "Vymera"})
            parcel->SetDword(code, kNoParcelValue);
        parcel->SetString("PCDil", "");
        parcel->SetBool("IsValidated", false);
        SetVerifyCaption();
        for (TKaWinControl* c : std::initializer_list<TKaWinControl*>{TypParcely, PuvodParcely, Cislovani, DruhPozemku,
                                                                      ZpusobVyuziti, UrceniVymery, Puvod, Stavba,
                                                                      Vymera, PCDil, Overeno})
            c->GetData();
    }
    // The frame is told in both cases, because an edit in hand entry changes the parcel as well.
    NotifyFrame();
}

// Swaps between the parcel number and the auxiliary identification: a registered parcel has its
// number fields enabled, an unregistered one shows PomocnaIdent instead. The loading flag ends the
// method before anything in the data changes.
void TFQZLVPozemek::Registered(bool v, bool loading)
{
    KaLabelPomocna->SetVisible(!v);
    PomocnaIdent->SetVisible(!v);
    LayOutRows();
    for (TControl* c : std::initializer_list<TControl*>{KaLabel1, KaLabelSt, PCKmen, PCPoddeleni, PCDil})
        c->SetEnabled(v);
    KaLabelSt->Repaint();
    if (loading)
        return;
    ResetVerification();
    TKaDataObject* parcel = Item();
    // An unregistered parcel keeps no number, so its three parts are emptied in the data and then
    // re-read by the edits.
    if (!v && parcel) {
        for (const char* item : {"PCKmen", "PCPoddeleni", "PCDil"})
            parcel->SetString(item, "");
        for (TKaStringEdit* e : {PCKmen, PCPoddeleni, PCDil})
            e->GetData();
    }
}

// In hand entry the user fills in what a verification would otherwise supply, so these controls
// and the Overit button are enabled in opposition to each other. Zapsan is among them, so
// registration can be changed only in hand entry.
void TFQZLVPozemek::ManualChanged(bool m, bool loading)
{
    Overit->SetEnabled(!m);
    for (TControl* c : std::initializer_list<TControl*>{PCDil, TypParcely, PuvodParcely, Stavba, Cislovani, DruhPozemku,
                                                        ZpusobVyuziti, UrceniVymery, Puvod, Vymera, Zapsan})
        c->SetEnabled(m);
    if (!loading)
        ManualByUser(m, {"Id", "IdLV", "IdStavba"});
}

bool TFQZLVPozemek::Verify(TKaString& message) { return VerifyLVParcel(Item(), Deed, message, true); }

// Shows the values that the verification wrote into the parcel. Item must not be null here, as it
// is read without a test.
void TFQZLVPozemek::Verified()
{
    for (TKaWinControl* c : std::initializer_list<TKaWinControl*>{TypParcely, PuvodParcely, Cislovani, DruhPozemku,
                                                                  ZpusobVyuziti, UrceniVymery, Stavba, PCDil, Puvod,
                                                                  Vymera})
        c->GetData();
    // The numbering and the register kind are also passed to their selectors as ints; these are
    // the two controls whose change handlers show or hide "st." and the origin rows.
    int numbering = static_cast<int>(Item()->GetDword("CislovaniCode"));
    Cislovani->SetData(&numbering, sopWrite);
    int kind = static_cast<int>(Item()->GetDword("TypParcelyCode"));
    TypParcely->SetData(&kind, sopWrite);
}

// The order matters: the parcel is announced as form data before the dialog is created, and the
// frame and the deed are set before Prepare and the run. Verify later hands the deed to the parcel
// look-up.
void OpenLVParcelDialog(TFQZLVFrame* frame, TKaDataObject* parcel, TKaDataObject* deed)
{
    SetPendingFormData(parcel, nullptr);
    // The dialog gets no owner component, so the unique_ptr alone destroys it when the function
    // returns.
    std::unique_ptr<TFQZLVPozemek> dialog(CreateComponent<TFQZLVPozemek>(static_cast<TComponent*>(nullptr)));
    dialog->Frame = frame;
    dialog->Deed = deed;
    dialog->Prepare();
    LVRunItemDialog(dialog.get(), parcel, dialog->Accepted);
}
