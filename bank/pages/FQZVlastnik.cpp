/*
 * Builds the dialog that edits one owner of a title deed, and keeps the owner's record, the fields
 * and the verified state in step. Fields are bound to record items by name, so the code changes
 * the record and then reloads the controls. The type code (0 a person, 1 a company, 2 spouses)
 * decides which panels are stacked. A change of type, number or share goes through ResetOwner,
 * which drops the verified state unless the owner is entered by hand; OveritClick asks the
 * cadastre for the data. OpenLVOwnerDialog hands over the record before the form is created and
 * calls SetContext before the dialog runs.
 */
#include "bank/pages/FQZVlastnik.h"

#include <string>

#include "Kalix/controls/KaBars.h"
#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaControlMake.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexception.h"
#include "bank/model/QZLVRules.h"
#include "bank/model/QZTitleDeeds.h"
#include "bank/pages/FQZLVFrame.h"
#include "bank/pages/LVDialogs.h"
#include "bank/pages/VerificationEdit.h"
#include "Kalix/controls/KaOwnerDocument.h"
#include "model/Posudek.h"
#include "bank/services/KatastrVerify.h"
#include "platform/vcl/Component.h"

using kacontrols::Make;

namespace {

constexpr int kVlastnikRow = 26;
// A person's field is 210 wide, so the first column ends at 150 + 210 = 360 and leaves 12 pixels
// before the second column at 372. A wider field would run into the second person's.
constexpr int kFirst = 150;   // first person's column
constexpr int kSecond = 372;  // second person's column
constexpr int kVlastnikWidth = 600;

// The label sits 2 pixels below the given y: at 18 high it spans y + 2 to y + 20, inside the 21
// high field of the same row. Callers can therefore pass one y for both.
TKaLabel* label(TComponent* owner, TWinControl* parent, const char* name, const char* text, int x, int y, int w)
{
    auto* l = Make<TKaLabel>(owner, parent, name, x, y + 2, w, 18);
    l->SetCaption(text);
    return l;
}

// A choice table of the building types with the given codes, in the table's order.
SelItem* buildingTypes(bool numberedOnly)
{
    // The table ends at the entry whose CadastreCode is null. The rows are collected first because
    // the filter makes their number unknown; the array then gets one more place for the SEL_END
    // row that closes the list.
    std::vector<SelItem> rows;
    for (const LVCodeEntry* e = BuildingTypeTable; e->CadastreCode; ++e)
        if (!numberedOnly || e->Code == 1 || e->Code == 2)
            rows.push_back({static_cast<std::uint32_t>(e->Code), e->LongText, e->ShortText, 0});
    SelItem* items = new SelItem[rows.size() + 1];
    std::copy(rows.begin(), rows.end(), items);
    items[rows.size()] = SelItem{SEL_END, nullptr, nullptr, 0};
    return items;
}

}  // namespace

// The frame is the component's owner whichever panel is the parent, so FindComponent on the frame
// finds the edit by this name. The item is a path into the owner's record, such as "Vlastnik
// 2.Jmeno".
TKaStringEdit* TFQZVlastnikFrame::Edit(TWinControl* parent, const char* name, const char* item, int x, int y, int w)
{
    auto* e = Make<TKaStringEdit>(this, parent, name, x, y, w, 21);
    e->SetReference(item);
    return e;
}

TFQZVlastnikFrame::TFQZVlastnikFrame(TComponent* AOwner) : TKaFrame(AOwner)
{
    SetName("FQZVlastnikFrame");
    SetBounds(0, 0, kVlastnikWidth, 600);
    // KaSelection1 gets only the raw pointer of this table, so the frame holds the array as long
    // as it lives.
    FOwnerTypes.reset(SelItemsFromCodeTable(OwnerTypeTable));
    KaImageList1 = CreateLVButtonImages(this);

    // The panels are all created at top 0. Layout gives them their places by adding up the heights
    // set here, so a panel that gains a row needs a greater height and nothing else moved.
    KaPanel1 = Make<TKaPanel>(this, this, "KaPanel1", 0, 0, kVlastnikWidth, 60);
    label(this, KaPanel1, "KaLabel1", "Typ vlastníka:", 8, 6, 130);
    KaSelection1 = Make<TKaSelection>(this, KaPanel1, "KaSelection1", kFirst, 6, 220, 21);
    KaSelection1->SetReference("TypVlastnictviCode");
    KaSelection1->IntType = TKaSelection::itDWord;
    KaSelection1->SetParams(FOwnerTypes.get());
    KaButton2 = Make<TKaButton>(this, KaPanel1, "KaButton2", kFirst, 32, 360, 24);
    KaButton2->SetCaption("Zkopírovat údaje od předcházejícího vlastníka");
    KaButton2->SetImages(KaImageList1);
    KaButton2->SetImageIndex(2);

    KaPanel2 = Make<TKaPanel>(this, this, "KaPanel2", 0, 0, kVlastnikWidth, 30);
    label(this, KaPanel2, "KaLabel3", "IČ:", 8, 4, 130);
    // The company number and the first birth number are the same record item, "Vlastnik.ICO".
    // Layout shows either this panel or KaPanel6, not both, and ReloadOwnerControls refreshes the
    // two edits together.
    KaStringEdit3 = Edit(KaPanel2, "KaStringEdit3", "Vlastnik.ICO", kFirst, 4, 120);

    KaPanel6 = Make<TKaPanel>(this, this, "KaPanel6", 0, 0, kVlastnikWidth, 30);
    label(this, KaPanel6, "KaLabel4", "Rodné číslo:", 8, 4, 130);
    KaStringEdit5 = Edit(KaPanel6, "KaStringEdit5", "Vlastnik.ICO", kFirst, 4, 120);
    KaStringEdit12 = Edit(KaPanel6, "KaStringEdit12", "Vlastnik 2.ICO", kSecond, 4, 120);

    KaPanel8 = Make<TKaPanel>(this, this, "KaPanel8", 0, 0, kVlastnikWidth, 30);
    label(this, KaPanel8, "KaLabel5", "Název SJM:", 8, 4, 130);
    KaStringEdit13 = Edit(KaPanel8, "KaStringEdit13", "NazevSJM", kFirst, 4, 450);

    KaPanel5 = Make<TKaPanel>(this, this, "KaPanel5", 0, 0, kVlastnikWidth, 30);
    label(this, KaPanel5, "KaLabel6", "Vlastnický podíl:", 8, 4, 130);
    KaIntEdit1 = Make<TKaIntEdit>(this, KaPanel5, "KaIntEdit1", kFirst, 4, 70, 21);
    KaIntEdit1->SetReference("Podil 1");
    KaIntEdit1->SetIntType(itDWord);
    label(this, KaPanel5, "KaLabel7", "/", kFirst + 76, 4, 10);
    KaIntEdit2 = Make<TKaIntEdit>(this, KaPanel5, "KaIntEdit2", kFirst + 90, 4, 70, 21);
    KaIntEdit2->SetReference("Podil 2");
    KaIntEdit2->SetIntType(itDWord);

    // The persons: one column each.
    KaPanel4 = Make<TKaPanel>(this, this, "KaPanel4", 0, 0, kVlastnikWidth, 10 * kVlastnikRow + 8);
    // One line of the person grid: the caption, the item name without its person prefix, and the
    // component names of the two edits. The names are looked up again by FindComponent further
    // down, so a renamed edit must be renamed there too.
    struct Row {
        const char* Label;
        const char* Item;
        const char* First;
        const char* Second;
    };
    // Nine rows here and the building type below them make the ten rows the panel's height counts
    // on: 10 * 26 + 8 = 268. After the loop y is 4 + 9 * 26 = 238, the top of the tenth row.
    static const Row rows[] = {
        {"Titul:", "Titul pred", "KaStringEdit10", "KaStringEdit7"},
        {"Jméno:", "Jmeno", "KaStringEdit4", "KaStringEdit8"},
        {"Příjmení:", "Prijmeni", "KaStringEdit6", "KaStringEdit9"},
        {"Ulice č.p./č.o.", "Ulice", "KaStringEdit1", "KaStringEdit11"},
        {"Obec:", "Mesto", "KaStringEdit16", "KaStringEdit18"},
        {"PSČ:", "PSC", "KaStringEdit17", "KaStringEdit19"},
        {"Část obce:", "CastObce", "KaStringEdit32", "KaStringEdit33"},
        {"Okres:", "Okres", "KaStringEdit30", "KaStringEdit31"},
        {"Stát:", "Stat", "KaStringEdit27", "KaStringEdit28"},
    };
    int y = 4;
    int n = 0;
    for (const Row& r : rows) {
        TKaLabel* l = label(this, KaPanel4, ("KaLabelP" + std::to_string(n++)).c_str(), r.Label, 8, y, 140);
        // The street caption is kept because it changes with the first person's building type.
        if (std::string(r.Item) == "Ulice")
            KaLabel2 = l;
        // The street row shares its column with the two house numbers. For the first person the
        // street ends at 150 + 110 = 260, the next edit spans 264 to 308, the slash 310 to 318 and
        // the last edit 318 to 360, flush with the 210 wide fields of the other rows.
        const bool street = std::string(r.Item) == "Ulice";
        const int w = street ? 110 : 210;
        FNameEdits.push_back(Edit(KaPanel4, r.First, (std::string("Vlastnik.") + r.Item).c_str(), kFirst, y, w));
        TKaStringEdit* second = Edit(KaPanel4, r.Second, (std::string("Vlastnik 2.") + r.Item).c_str(), kSecond, y, w);
        // An edit goes into FNameEdits to follow hand entry and be reloaded; one of the second
        // person also goes into FSecondPerson, to be hidden for other types. A new field has to be
        // added to the lists that apply, or it stays editable or visible when its neighbours are
        // not.
        FNameEdits.push_back(second);
        FSecondPerson.push_back(second);
        if (street) {
            FNameEdits.push_back(Edit(KaPanel4, "KaStringEdit14", "Vlastnik.CP", kFirst + 114, y, 44));
            label(this, KaPanel4, "KaLabel15", "/", kFirst + 160, y, 8);
            FNameEdits.push_back(Edit(KaPanel4, "KaStringEdit15", "Vlastnik.CO", kFirst + 168, y, 42));
            TKaStringEdit* cp2 = Edit(KaPanel4, "KaStringEdit20", "Vlastnik 2.CP", kSecond + 114, y, 44);
            TKaLabel* slash = label(this, KaPanel4, "KaLabel16", "/", kSecond + 160, y, 8);
            TKaStringEdit* co2 = Edit(KaPanel4, "KaStringEdit21", "Vlastnik 2.CO", kSecond + 168, y, 42);
            FNameEdits.push_back(cp2);
            FNameEdits.push_back(co2);
            // The slash is a label and has no data to load, so it is listed for visibility only.
            // That is why FSecondPerson holds plain controls.
            FSecondPerson.insert(FSecondPerson.end(), {cp2, slash, co2});
        }
        y += kVlastnikRow;
    }
    label(this, KaPanel4, "KaLabelP9", "Typ budovy:", 8, y, 140);
    KaSelection2 = Make<TKaSelection>(this, KaPanel4, "KaSelection2", kFirst, y, 210, 21);
    KaSelection2->SetReference("Vlastnik.TypBudovy");
    KaSelection2->IntType = TKaSelection::itDWord;
    KaSelection2->AutoEraseData = true;
    KaSelection2->SetParams(buildingTypes(true));
    KaSelection3 = Make<TKaSelection>(this, KaPanel4, "KaSelection3", kSecond, y, 210, 21);
    KaSelection3->SetReference("Vlastnik 2.TypBudovy");
    KaSelection3->IntType = TKaSelection::itDWord;
    KaSelection3->AutoEraseData = true;
    KaSelection3->SetParams(buildingTypes(false));
    FNameEdits.push_back(KaSelection2);
    FNameEdits.push_back(KaSelection3);
    FSecondPerson.push_back(KaSelection3);

    // The company.
    KaPanel7 = Make<TKaPanel>(this, this, "KaPanel7", 0, 0, kVlastnikWidth, 5 * kVlastnikRow + 8);
    label(this, KaPanel7, "KaLabel20", "Společnost:", 8, 4, 130);
    // The company's address edits are bound to the same "Vlastnik." items as the first person's.
    // Both sets are in FNameEdits, so a reload brings the hidden set up to date as well.
    KaStringEdit2 = Edit(KaPanel7, "KaStringEdit2", "Vlastnik.Spolecnost", kFirst, 4, 440);
    label(this, KaPanel7, "KaLabel21", "Ulice č.p./č.o.", 8, 4 + kVlastnikRow, 130);
    FNameEdits.push_back(KaStringEdit2);
    FNameEdits.push_back(Edit(KaPanel7, "KaStringEdit22", "Vlastnik.Ulice", kFirst, 4 + kVlastnikRow, 220));
    FNameEdits.push_back(Edit(KaPanel7, "KaStringEdit23", "Vlastnik.CP", kFirst + 226, 4 + kVlastnikRow, 50));
    label(this, KaPanel7, "KaLabel22", "/", kFirst + 280, 4 + kVlastnikRow, 8);
    FNameEdits.push_back(Edit(KaPanel7, "KaStringEdit24", "Vlastnik.CO", kFirst + 290, 4 + kVlastnikRow, 50));
    label(this, KaPanel7, "KaLabel23", "PSČ:", 8, 4 + 2 * kVlastnikRow, 130);
    FNameEdits.push_back(Edit(KaPanel7, "KaStringEdit25", "Vlastnik.PSC", kFirst, 4 + 2 * kVlastnikRow, 80));
    label(this, KaPanel7, "KaLabel24", "Obec:", 8, 4 + 3 * kVlastnikRow, 130);
    FNameEdits.push_back(Edit(KaPanel7, "KaStringEdit26", "Vlastnik.Mesto", kFirst, 4 + 3 * kVlastnikRow, 220));
    label(this, KaPanel7, "KaLabel25", "Stát:", 8, 4 + 4 * kVlastnikRow, 130);
    FNameEdits.push_back(Edit(KaPanel7, "KaStringEdit29", "Vlastnik.Stat", kFirst, 4 + 4 * kVlastnikRow, 220));
    // The joint property's name lies on a panel of its own but counts as a name: it opens with
    // hand entry and is reloaded with the rest.
    FNameEdits.push_back(KaStringEdit13);

    KaPanel3 = Make<TKaPanel>(this, this, "KaPanel3", 0, 0, kVlastnikWidth, 40);
    Used = Make<TKaCheckBox>(this, KaPanel3, "Used", 8, 10, 130, 20);
    Used->SetTextAlignment(taRight);
    Used->SetCaption("Použít v ocenění");
    Used->SetReference("IsUsed");
    Used->SetEnabled(false);
    Used->SetVisible(false);
    Overeno = Make<TKaCheckBox>(this, KaPanel3, "Overeno", 8, 10, 80, 20);
    Overeno->SetTextAlignment(taRight);
    Overeno->SetCaption("Ověřeno");
    Overeno->SetReference("IsValidated");
    // The tick only shows the record's state. The code writes "IsValidated" and then reloads the
    // box.
    Overeno->SetEnabled(false);
    Manual = Make<TKaCheckBox>(this, KaPanel3, "Manual", 96, 10, 170, 20);
    Manual->SetTextAlignment(taRight);
    Manual->SetCaption("Zadat údaje manuálně");
    Manual->SetReference("IsManual");
    Overit = Make<TKaButton>(this, KaPanel3, "Overit", 280, 7, 110, 26);
    Overit->SetCaption("Ověřit");
    Overit->SetImages(KaImageList1);
    Overit->SetImageIndex(2);
    KaButton1 = Make<TKaButton>(this, KaPanel3, "KaButton1", 400, 7, 110, 26);
    KaButton1->SetCaption("OK");
    KaButton1->SetImages(KaImageList1);
    KaButton1->SetImageIndex(0);

    // Handlers.
    KaSelection1->OnChangeData = [this](TObject*, std::int32_t v, bool loading) {
        // A negative selection value becomes a very large unsigned one here, for example -1
        // becomes 4294967295. Layout leaves the panels alone for it, and the handler stops at its
        // check for types above 2.
        KaSelection1ChangeData(static_cast<std::uint32_t>(v), loading);
    };
    Manual->OnChangeData = [this](TObject*, bool m, bool loading) { ManualChangeData(m, loading); };
    // What the valuer typed goes only when he says so: the cadastre fills
    // it again only once the owner is verified.
    Manual->OnCanChange = [this](TObject*, bool manual, bool& can) {
        TKaDataObject* owner = DataObject();
        // The tests run from left to right, so the question appears only when the tick is being
        // taken off, a record is bound and it holds entries that would be lost. In the other cases
        // the change goes through unasked.
        can = manual || !owner || !LVOwnerHoldsEntries(owner) ||
              KaMessageBox("Po zrušení volby „Zadat údaje manuálně“ se ručně zadané údaje vlastníka (jméno a adresa) "
                           "smažou; doplní je až ověření v katastru nemovitostí tlačítkem „Ověřit“.\n\n"
                           "Chcete ručně zadané údaje smazat?",
                           "Dotaz", KaBox::YesNo | KaBox::IconQuestion) == KaBox::IdYes;
    };
    KaButton2->OnClick = [this](TObject*) { KaButton2Click(); };
    KaButton1->OnClick = [this](TObject*) { KaButton1Click(); };
    Overit->OnClick = [this](TObject*) { OveritClick(); };
    // A typed company or birth number means another owner, so what was verified for the old number
    // no longer holds. The loading flag keeps the filling of the fields from the record from being
    // taken for such a change.
    const auto unvalidated = [this](TObject*, const TKaString&, bool loading) {
        if (!loading)
            ResetOwner();
    };
    KaStringEdit3->OnChangeData = unvalidated;
    KaStringEdit5->OnChangeData = unvalidated;
    KaStringEdit12->OnChangeData = unvalidated;
    // The share edits need a handler of their own because their event carries an int. A changed
    // share drops the verification just as a changed number does.
    const auto share = [this](TObject*, int, bool loading) {
        if (!loading)
            ResetOwner();
    };
    KaIntEdit1->OnChangeData = share;
    KaIntEdit2->OnChangeData = share;
    KaIntEdit1->OnValidate = [](TObject*, int v, TKaString& message, bool& result) {
        result = v > 0;
        if (!result)
            message = "Zadaná hodnota musí být větší než 1.";
    };
    // While a name is being typed, the owner's display name follows it and the built address is
    // emptied, so that no address made from older data stays beside the new name. KaButton1Click
    // builds both texts again from the finished entries.
    const auto name = [this](TObject*, const TKaString&, bool loading) {
        TKaDataObject* owner = DataObject();
        if (loading || !owner)
            return;
        owner->SetString("Nazev", LVOwnerTypingName(owner));
        owner->SetString("Adresa", "");
    };
    // The edits are found by component name, as most of them have no member of their own. A name
    // that matches no string edit is passed over silently and that edit then does not update
    // "Nazev".
    for (const char* e : {"KaStringEdit13", "KaStringEdit10", "KaStringEdit7", "KaStringEdit4", "KaStringEdit8",
                          "KaStringEdit6", "KaStringEdit9", "KaStringEdit2"})
        if (auto* edit = dynamic_cast<TKaStringEdit*>(FindComponent(e)))
            edit->OnChangeData = name;
    // This runs during loading too, so the caption already suits a record that has just been
    // opened. Values other than 0 to 4 leave the caption as it was.
    KaSelection2->OnChangeData = [this](TObject*, std::int32_t v, bool) {
        if (v == 1)
            KaLabel2->SetCaption("Ulice č.e./č.o.:");
        else if (v == 0 || v == 2 || v == 3 || v == 4)
            KaLabel2->SetCaption("Ulice č.p./č.o.:");
    };
    // Until UpdateFrame reads the real type from a record, the frame is laid out for a single
    // person.
    Layout(0);
}

// Brings the frame in line with the bound record: the layout from its type, the enabled fields
// from its hand entry flag. Passing true as loading makes ManualChangeData set only the enabled
// states; with false, opening the dialog would clear the owner's ids and could reset verified
// data.
void TFQZVlastnikFrame::UpdateFrame(int, int)
{
    KaButton2->SetVisible(PreviousOwner != nullptr);
    if (TKaDataObject* owner = DataObject()) {
        Layout(owner->GetDword("TypVlastnictviCode"));
        ManualChangeData(owner->GetBool("IsManual"), true);
    }
}

// Stacks the panels of the type from the top down and sizes the frame to them. A person gives 60 +
// 30 + 30 + 268 + 40 = 428 pixels, a company 298 and spouses 458. An unknown type returns before
// anything is hidden, so the last layout stays.
void TFQZVlastnikFrame::Layout(std::uint32_t type)
{
    std::vector<TKaPanel*> order;
    if (type == 0)
        order = {KaPanel1, KaPanel6, KaPanel5, KaPanel4, KaPanel3};
    else if (type == 1)
        order = {KaPanel1, KaPanel2, KaPanel5, KaPanel7, KaPanel3};
    else if (type == 2)
        order = {KaPanel1, KaPanel6, KaPanel5, KaPanel8, KaPanel4, KaPanel3};
    else
        return;
    // KaPanel1 is missing here because it heads every order and holds the type selection itself.
    for (TKaPanel* p : {KaPanel2, KaPanel3, KaPanel4, KaPanel5, KaPanel6, KaPanel7, KaPanel8})
        p->SetVisible(false);
    int y = 0;
    for (TKaPanel* p : order) {
        p->SetTop(y);
        p->SetVisible(true);
        y += p->Height();
    }
    // The birth number panel serves both a person and spouses, so its second edit is switched
    // apart from the panel. It is not in FSecondPerson and needs this line.
    KaStringEdit12->SetVisible(type == 2);
    for (TControl* c : FSecondPerson)
        c->SetVisible(type == 2);
    // The dialog takes its client height from this value in SetContext.
    SetHeight(y);
}

// The layout follows the type on loading as well, while the record is changed only for a user's
// choice of type 0, 1 or 2. ChangeLVOwnerType comes first so that the reset and the reloads work
// on the record of the new type.
void TFQZVlastnikFrame::KaSelection1ChangeData(std::uint32_t type, bool loading)
{
    Layout(type);
    TKaDataObject* owner = DataObject();
    if (loading || !owner || type > 2)
        return;
    ChangeLVOwnerType(owner, type);
    ResetOwner();
    // The fields show what the change cleared, also on an owner entered by
    // hand (whose names the reset keeps).
    ReloadOwnerControls();
    // The two share edits are not among the controls ReloadOwnerControls covers, so they are
    // reloaded here.
    for (TKaWinControl* c : std::initializer_list<TKaWinControl*>{KaIntEdit1, KaIntEdit2})
        c->GetData();
}

// Takes back a verification. A record entered by hand keeps its contents, and without a record
// there is nothing to clear, but the deed's frame is marked as not validated in both cases,
// because the deed as a whole has changed.
void TFQZVlastnikFrame::ResetOwner()
{
    if (TKaDataObject* owner = DataObject())
        if (!owner->GetBool("IsManual")) {
            ResetLVOwner(owner);
            owner->SetBool("IsValidated", false);
            // Clearing the record does not by itself change the fields; without the reload they
            // could go on showing the old names and the old tick.
            ReloadOwnerControls();
        }
    if (DeedFrame)
        DeedFrame->SetValidated(false);
}

void TFQZVlastnikFrame::ReloadOwnerControls()
{
    for (TKaWinControl* c : FNameEdits)
        c->GetData();
    // The numbers and the verified tick are left out of FNameEdits because hand entry must not
    // enable or disable them, so they are listed separately.
    for (TKaWinControl* c : std::initializer_list<TKaWinControl*>{KaStringEdit3, KaStringEdit5, KaStringEdit12, Overeno})
        c->GetData();
}

// Hand entry and verification exclude each other: the verify button is enabled exactly when the
// name fields are not. With loading set, or without a record, only these enabled states change and
// no data is touched.
void TFQZVlastnikFrame::ManualChangeData(bool manual, bool loading)
{
    Overit->SetEnabled(!manual);
    for (TKaWinControl* c : FNameEdits)
        c->SetEnabled(manual);
    TKaDataObject* owner = DataObject();
    if (!owner || loading)
        return;
    if (manual) {
        owner->SetBool("IsValidated", false);
        Overeno->GetData();
    } else {
        // ResetOwner reads "IsManual" from the record, so the names are cleared here only if the
        // checkbox has stored its new value before this event.
        ResetOwner();
    }
    // In both directions the indexes and ids are dropped, since they belong to the data the owner
    // had before the switch.
    for (const char* idx : {"Idx", "SJMIdx1", "SJMIdx2"})
        owner->SetDword(idx, 0xFFFFFFFFu);
    for (const char* id : {"Id", "Id Vlastnik 1", "Id Vlastnik 2", "IdSJM"})
        owner->SetString(id, "");
}

void TFQZVlastnikFrame::KaButton2Click()
{
    TKaDataObject* owner = DataObject();
    if (!owner || !PreviousOwner)
        return;
    // The previous owner's type, hand entry and addresses; this owner keeps
    // its own names and numbers. Nothing that follows clears them again.
    CopyLVOwnerFrom(owner, PreviousOwner);
    // The copy writes straight to the record, so the controls, the layout and the enabled fields
    // are brought up to it in turn. ManualChangeData gets true as loading, otherwise it would
    // clear the ids or run the reset on what was just copied.
    TKaCustomFrame::RefreshControls(this);
    Layout(owner->GetDword("TypVlastnictviCode"));
    ManualChangeData(owner->GetBool("IsManual"), true);
    if (DeedFrame)
        DeedFrame->SetValidated(false);
}

// The texts are built before the form is asked to close, so CloseQuery already checks the finished
// record. Spouses get an empty address text, as each of the two has an address of its own.
void TFQZVlastnikFrame::KaButton1Click()
{
    TKaDataObject* owner = DataObject();
    if (!owner)
        return;
    owner->SetString("Nazev", LVOwnerNameText(owner));
    owner->SetString("Adresa", owner->GetDword("TypVlastnictviCode") == 2 ? TKaString("") : LVOwnerAddressText(owner));
    if (auto* form = dynamic_cast<TKaForm*>(GetParentForm(this)))
        LVAcceptAndClose(form, Accepted);
}

// Verifies the owner at the cadastre and shows the outcome. An owner entered by hand or already
// verified is left alone, so a repeated click does nothing until a change has reset the state.
void TFQZVlastnikFrame::OveritClick()
{
    TKaDataObject* owner = DataObject();
    if (!owner || owner->GetBool("IsManual") || owner->GetBool("IsValidated"))
        return;
    TKaString message;
    // The name the owner's line showed: one the cadastre puts another in
    // place of is told.
    const std::vector<TLVOwnerName> before = {{owner, owner->GetString("Nazev")}};
    // The name has to be saved above before VerifyLVOwner runs, because the verification may write
    // a new one into the same record.
    TVerificationEdit edit(FindOwnerDocument<TKaReview>(this), Overit);
    const bool verified = VerifyLVOwner(owner, message, true);
    if (verified)
        ReloadOwnerControls();
    // The edit is finished after the fields are reloaded and before either message is shown. The
    // message text is used only when the verification failed.
    edit.Done();
    if (!verified)
        KaMessageBox(message, "Ověření v KN", KaBox::Ok | KaBox::IconInformation);
    else
        TellLVOwnersRenamed(before);
}

TFQZVlastnik::TFQZVlastnik(TComponent* AOwner) : TKaForm(AOwner)
{
    SetName("FQZVlastnik");
    SetCaption("LV - Vlastník");
    Position = poMainFormCenter;
    SetBorderStyle(bsDialog);
    KaScrollBox1 = Make<TKaScrollBox>(this, this, "KaScrollBox1", 0, 0, kVlastnikWidth, 500);
    KaScrollBox1->SetAlign(alClient);
    // The frame takes its record from what is prepared here, so this call has to stay ahead of the
    // frame's creation.
    TKaForm::PrepareFrame(this, KaScrollBox1, DataObject(), nullptr);
    FQZVlastnikFrame1 = CreateComponent<TFQZVlastnikFrame>(this);
    FQZVlastnikFrame1->SetName("FQZVlastnikFrame1");
    // The parent is set only if the creation has not given the frame one already.
    if (!FQZVlastnikFrame1->Parent())
        FQZVlastnikFrame1->SetParent(KaScrollBox1);
    FQZVlastnikFrame1->KaStringEdit5->OnValidate = [](TObject*, const TKaString& v, TKaString& m, bool& r) {
        r = ValidateOwnerIdNumber(v, m);
    };
    // Wide enough for the second person's column.
    SetClientWidth(kVlastnikWidth + 20);
}

// Both pointers must be set on the form before this call: UpdateFrame decides from PreviousOwner
// whether the copy button shows. The height is read last, when the layout is done; a single person
// gives 428 + 8 = 436.
void TFQZVlastnik::SetContext(std::uint32_t type)
{
    FQZVlastnikFrame1->PreviousOwner = PreviousOwner;
    FQZVlastnikFrame1->DeedFrame = DeedFrame;
    FQZVlastnikFrame1->UpdateFrame(static_cast<int>(type), -1);
    SetClientHeight(FQZVlastnikFrame1->Height() + 8);
}

// An empty text from the check means the dialog may close. Any other text is shown and the dialog
// stays open with the entries as they are.
bool TFQZVlastnik::CloseQuery()
{
    if (TKaDataObject* owner = DataObject()) {
        const TKaString refusal = LVOwnerCloseCheck(owner);
        if (!refusal.IsEmpty()) {
            KaMessageBox(refusal, "Upozornění", KaBox::Ok | KaBox::IconWarning);
            return false;
        }
    }
    return TKaForm::CloseQuery();
}

// Edits the given owner in a modal dialog. The owner must not be null, as its type is read here;
// previous may be null for the first owner, which hides the copy button.
void OpenLVOwnerDialog(TFQZLVFrame* frame, TKaDataObject* owner, TKaDataObject* previous)
{
    // The form's constructor already asks for its record, so the record has to be waiting before
    // the form is created.
    SetPendingFormData(owner, nullptr);
    // The dialog has no owner component, so the smart pointer alone destroys it, after
    // LVRunItemDialog has returned.
    std::unique_ptr<TFQZVlastnik> dialog(CreateComponent<TFQZVlastnik>(static_cast<TComponent*>(nullptr)));
    dialog->PreviousOwner = previous;
    dialog->DeedFrame = frame;
    dialog->SetContext(owner->GetDword("TypVlastnictviCode"));
    // The fields store as the valuer leaves them, and a birth number typed
    // clears the names and address the cadastre gave: a dialog left by
    // Escape or its close box gives the owner back as it was.
    LVRunItemDialog(dialog.get(), owner, dialog->FQZVlastnikFrame1->Accepted);
}
