// The editing frame of the bank's market comparison.
#include "frames/buildings/FPorovTrhFrame.h"
#include "frames/buildings/FPorovTrhItem.h"
#include "Kalix/controls/KaControlMake.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPageControl.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaTabPages.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaCellEnable.h"
#include "Kalix/lists/KaSheet.h"
#include "Kalix/richtext/KaRichText.h"
#include "bank/model/PorovnavaciHodnota.h"
#include "Kalix/controls/KaForm.h"
#include "model/Posudek.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/Streams.h"
#include "shell/MTextEditorFrame.h"
#include "shell/Options.h"

namespace {

// The width of the panels on the tab "Zatřídění".
constexpr int kPanelWidth = 740;

const SelItem kExternalKinds[] = {
    {0, "na základě užitné plochy", nullptr, 0},
    {SEL_END, nullptr, nullptr, 0},
};

// The comparison by floor area named by the area the frame shows: where the
// field reads "Započitatelná plocha:" (a flat, a non-residential unit, a
// family house) the comparison is made on the counted area.
const char* const kCountedAreaKind = "na základě započitatelné plochy";

const SelItem kExternalKindsCounted[] = {
    {0, kCountedAreaKind, nullptr, 0},
    {SEL_END, nullptr, nullptr, 0},
};

// The kinds of the estimate's list with the floor-area kind so named.
const SelItem* countedAreaKinds(const SelItem* kinds)
{
    static std::vector<SelItem> named;
    if (named.empty() && kinds) {
        for (const SelItem* k = kinds; k->key != SEL_END; ++k) {
            SelItem row = *k;
            if (row.key == 0)
                row.text = kCountedAreaKind;
            named.push_back(row);
        }
        named.push_back({SEL_END, nullptr, nullptr, 0});
    }
    return named.empty() ? kinds : named.data();
}

bool countedAreaGroup(unsigned group) { return group == 1 || group == 10 || group == 11; }

TKaMethod* g_pendingMethod = nullptr;

using kacontrols::Make;
using kacontrols::MakeLabel;

TKaDoubleEdit* doubleEdit(TComponent* owner, TWinControl* parent, const char* name, const char* item, int x, int y,
                          int decimals)
{
    auto* e = Make<TKaDoubleEdit>(owner, parent, name, x, y, 110, 20);
    e->SetReference(item);
    e->SetDecimalPlaces(decimals);
    return e;
}

TKaDataObject* element(TKaList* list, int i)
{
    return list && i >= 0 && i < list->GetSize() ? dynamic_cast<TKaDataObject*>(list->GetItem(static_cast<unsigned short>(i)))
                                                 : nullptr;
}

TKaString idOf(int position) { return TKaString(("K" + std::to_string(position)).c_str()); }

// A coefficient taken out of the definitions (cut or deleted): its values
// in the comparables, kept beside the estimate's window (the page goes when
// the valuer moves to another) until the coefficient is pasted back.
class TCutCoefficient : public TComponent {
public:
    explicit TCutCoefficient(TComponent* owner) : TComponent(owner) { SetName("PorovCutCoefficient"); }
    static TCutCoefficient* Of(TKaReview* review, bool make)
    {
        TComponent* window = review ? review->Window : nullptr;
        if (!window)
            return nullptr;
        if (auto* kept = dynamic_cast<TCutCoefficient*>(window->FindComponent("PorovCutCoefficient")))
            return kept;
        return make ? new TCutCoefficient(window) : nullptr;
    }
    // The comparison the coefficient was taken from and what it was (its
    // definition as stored), with each comparable's value of it.
    const TKaDataObject* Input = nullptr;
    std::string Definition;
    std::vector<std::pair<const TKaDataObject*, std::shared_ptr<TKaDataClassObject>>> Values;
};

std::string storedBytes(TKaDataObject* o)
{
    TMemoryStream stream;
    o->Write(&stream);
    return std::string(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
}

// The definition's stored bytes but its Id (which follows its place).
std::string definitionKey(TKaDataObject* def)
{
    TKaDataClassObject copy(&DC_KOEFICIENT_ITEM);
    copy.Assign(def);
    copy.SetString("Id", "");
    return storedBytes(&copy);
}

unsigned char groupOfReview(TKaReview* review)
{
    if (!review)
        return 0;
    if (TKaReviewInterfaceItem* page = review->FindPage(14); page && page->Param1 >= 0 && page->Param1 < 256)
        return static_cast<unsigned char>(page->Param1);
    if (TKaDataObject* data = review->GetReviewData())
        return static_cast<unsigned char>(data->GetWord("Typ nemovitosti") / 10 & 0xFF);
    return 0;
}

}  // namespace

TFPorovTrhFrame::TComparableDialogOpener& TFPorovTrhFrame::ComparableDialogOpener()
{
    static TComparableDialogOpener opener;
    return opener;
}

std::function<int(const std::string&)>& TFPorovTrhFrame::SpellCheckWord()
{
    static std::function<int(const std::string&)> speller;
    return speller;
}

std::function<bool()>& TFPorovTrhFrame::ExternalOption()
{
    static std::function<bool()> option;
    return option;
}

void TFPorovTrhFrame::SetPendingMethod(TKaMethod* method) { g_pendingMethod = method; }

TFPorovTrhFrame::TFPorovTrhFrame(TComponent* AOwner) : TKaMainFrame(AOwner), FMethod(g_pendingMethod)
{
    g_pendingMethod = nullptr;
    SetBounds(0, 0, 760, 640);
    // The pages are built inside the place the frame will take, so that they
    // are windows of that place from the start.
    if (auto* form = dynamic_cast<TKaForm*>(AOwner); form && form->FrameParent())
        SetParent(form->FrameParent());

    PageControl1 = Make<TKaPageControl>(this, this, "PageControl1", 0, 0, 760, 640);
    PageControl1->SetAlign(alClient);
    TabSheet1 = kacontrols::AddTabSheet(this, PageControl1, "TabSheet1", "Zatřídění");
    TabSheet2 = kacontrols::AddTabSheet(this, PageControl1, "TabSheet2", "Popis");
    // The valuation's description is not offered in this edition.
    TabSheet2->SetTabVisible(false);
    KaScrollBox1 = kacontrols::AddClientScrollBox(this, TabSheet1, "KaScrollBox1");

    // The tab "Zatřídění", panel by panel from the top.
    buildKindPanel(KaScrollBox1);
    buildAreasPanel(KaScrollBox1);
    buildCoefficientsPanel(KaScrollBox1);
    buildComparablesPanel(KaScrollBox1);
    buildComparableButtons(KaScrollBox1);
    buildPricePanels(KaScrollBox1);
    buildJustificationPanel(KaScrollBox1);
    buildResultPanels(KaScrollBox1);
}

// The kind of the comparison.
void TFPorovTrhFrame::buildKindPanel(TWinControl* box)
{
    KaPanel9 = Make<TKaPanel>(this, box, "KaPanel9", 0, 0, kPanelWidth, 32);
    KaLabel9 = MakeLabel(this, KaPanel9, "KaLabel9", "Srovnání provádět:", 8, 8, 130);
    KaSelection1 = Make<TKaSelection>(this, KaPanel9, "KaSelection1", 140, 6, 300, 20);
    KaSelection1->SetReference("Typ srovnani");
    KaSelection1->AlwaysSetParams = true;
    KaSelection1->OnSetParams = [this](TObject*) { KaSelection1->SetParams(const_cast<SelItem*>(KindChoices())); };
    KaSelection1->OnChangeData = [this](TObject*, std::int32_t value, bool) {
        ApplyComparisonKind(static_cast<unsigned char>(value));
    };
}

// The valued property's areas and volume, taken from the estimate or typed.
void TFPorovTrhFrame::buildAreasPanel(TWinControl* box)
{
    KaPanel2 = Make<TKaPanel>(this, box, "KaPanel2", 0, 32, kPanelWidth, 96);
    KaLabel4 = MakeLabel(this, KaPanel2, "KaLabel4", "Užitná plocha stavby:", 8, 4, 150);
    KaDoubleEdit1 = doubleEdit(this, KaPanel2, "KaDoubleEdit1", "Plocha", 160, 2, 2);
    KaUnit1 = MakeLabel(this, KaPanel2, "KaLabel4m", "m2", 274, 4, 30);
    KaLabel2 = MakeLabel(this, KaPanel2, "KaLabel2", "Plocha pozemku:", 8, 26, 150);
    KaDoubleEdit2 = doubleEdit(this, KaPanel2, "KaDoubleEdit2", "Vymera", 160, 24, 2);
    KaUnit2 = MakeLabel(this, KaPanel2, "KaLabel2m", "m2", 274, 26, 30);
    KaLabel3 = MakeLabel(this, KaPanel2, "KaLabel3", "Zastavěná plocha:", 8, 48, 150);
    KaDoubleEdit3 = doubleEdit(this, KaPanel2, "KaDoubleEdit3", "Zastavena plocha", 160, 46, 2);
    KaUnit3 = MakeLabel(this, KaPanel2, "KaLabel3m", "m2", 274, 48, 30);
    KaLabel5 = MakeLabel(this, KaPanel2, "KaLabel5", "Obestavěný prostor:", 8, 70, 150);
    KaDoubleEdit4 = doubleEdit(this, KaPanel2, "KaDoubleEdit4", "OP", 160, 68, 2);
    KaUnit4 = MakeLabel(this, KaPanel2, "KaLabel5m", "m3", 274, 70, 30);
    KaCheckBox2 = Make<TKaCheckBox>(this, KaPanel2, "KaCheckBox2", 320, 4, 320, 20);
    KaCheckBox2->SetTransparent(false);
    KaCheckBox2->SetCaption("Přebírat plochy z odhadu automaticky");
    KaCheckBox2->SetReference("Plochy automaticky");
    KaCheckBox2->OnChangeData = [this](TObject*, bool value, bool) { AreasAutomatic(value); };

    KaPanel4 = Make<TKaPanel>(this, box, "KaPanel4", 0, 150, kPanelWidth, 6);
    KaPanel4->SetBevelOuter(bvLowered);
}

// The coefficients used for the comparison.
void TFPorovTrhFrame::buildCoefficientsPanel(TWinControl* box)
{
    // The sheet holds every coefficient the method allows and the line that
    // adds one: a header of 16 and lines of 21 pixels.
    const int coefficientsHeight = 16 + (kMaxComparisonCoefficients + 1) * 21 + 4;
    KaPanel5 = Make<TKaPanel>(this, box, "KaPanel5", 0, 156, kPanelWidth, 24 + coefficientsHeight + 6);
    MakeLabel(this, KaPanel5, "KaLabel6", "Definice koeficientů použitých pro srovnání", 8, 4, 400);
    KaSheet1 = Make<TKaSheet>(this, KaPanel5, "KaSheet1", 8, 24, 340, coefficientsHeight);
    KaSheet1->SetReference("Koeficienty");
    KaSheet1->ExtraLineText = "Poklepáním přidáte další koeficient...";
    KaSheet1->LineName = "koeficient";
    KaSheet1->NameColumn = 1;
    {
        TGridColumn* c = KaSheet1->Columns()->Add();
        c->SetCaption("K");
        c->SetReference("Id");
        c->SetColumnType(gctStatic);
        c->SetWidth(30);
        c->SetContentAlignment(taCenter);
        c = KaSheet1->Columns()->Add();
        c->SetCaption("Název koeficientu");
        c->SetReference("Nazev");
        c->SetColumnType(gctEdit);
        c->SetWidth(300);
    }
    KaSheet1->OnCanInsertLine = [this](TObject*, int, bool& can) {
        TKaDataObject* in = Input();
        can = in && in->GetList("Koeficienty")->GetSize() < kMaxComparisonCoefficients;
    };
    KaSheet1->OnLineInserted = [this](TObject*, TKaDataObject* added, TKaDataObject* source, int position) {
        TKaDataObject* in = Input();
        if (!in || !added)
            return;
        TKaList* defs = in->GetList("Koeficienty");
        // A new coefficient counts 1; a copied or pasted one keeps its value
        // and its reasoning. Each takes the Id of its place.
        if (!source)
            added->SetDouble("Hodnota", 1.0);
        for (int i = 0; i < defs->GetSize(); ++i)
            element(defs, i)->SetString("Id", idOf(i + 1));
        // Each comparable's value of it: a coefficient cut and pasted back
        // takes back the values it had, a copy those of the coefficient
        // copied (while it is there), a new one 1.
        const int at = position < 0 ? defs->GetSize() - 1 : position;
        TCutCoefficient* cut = source ? TCutCoefficient::Of(Review(), false) : nullptr;
        if (cut && (cut->Input != in || cut->Definition != definitionKey(source)))
            cut = nullptr;
        int copied = -1;
        if (source && !cut)
            for (int i = 0; i < defs->GetSize() && copied < 0; ++i)
                if (i != at && element(defs, i)->GetString("Nazev") == source->GetString("Nazev") &&
                    definitionKey(element(defs, i)) == definitionKey(source))
                    copied = i;
        TKaList* rows = in->GetList("Seznam");
        for (int r = 0; r < rows->GetSize(); ++r) {
            TKaList* values = element(rows, r)->GetList("Koeficienty");
            auto* v = new TKaDataClassObject(&DC_KOEFICIENT_ITEM);
            if (cut) {
                for (const auto& kept : cut->Values)
                    if (kept.first == element(rows, r))
                        v->Assign(kept.second.get());
            } else if (const int from = copied < at ? copied : copied - 1; copied >= 0 && from < values->GetSize()) {
                // (The values have no place for the new one yet.)
                v->Assign(element(values, from));
            }
            v->SetString("Id", added->GetString("Id"));
            values->Insert(v, position < 0 ? 0xFFFF : static_cast<unsigned short>(position));
        }
        delete cut;
        for (int r = 0; r < rows->GetSize(); ++r)
            SyncComparableCoefficients(in, element(rows, r));
        FCoefficientCount = static_cast<unsigned char>(defs->GetSize());
        KaSheet2->GetData();
        NotifyEdit(KaSheet1);
    };
    KaSheet1->OnLineDeleted = [this](TObject*, int row, TKaDataObject* removed) {
        TKaDataObject* in = Input();
        if (!in)
            return;
        // What the comparables held of it is kept for its return.
        if (TCutCoefficient* cut = removed ? TCutCoefficient::Of(Review(), true) : nullptr) {
            cut->Input = in;
            cut->Definition = definitionKey(removed);
            cut->Values.clear();
            TKaList* rows = in->GetList("Seznam");
            for (int r = 0; r < rows->GetSize(); ++r) {
                TKaList* values = element(rows, r)->GetList("Koeficienty");
                if (row < 0 || row >= values->GetSize())
                    continue;
                auto value = std::make_shared<TKaDataClassObject>(&DC_KOEFICIENT_ITEM);
                value->Assign(element(values, row));
                cut->Values.emplace_back(element(rows, r), value);
            }
        }
        TKaList* defs = in->GetList("Koeficienty");
        for (int i = 0; i < defs->GetSize(); ++i)
            element(defs, i)->SetString("Id", idOf(i + 1));
        TKaList* rows = in->GetList("Seznam");
        for (int r = 0; r < rows->GetSize(); ++r) {
            TKaList* values = element(rows, r)->GetList("Koeficienty");
            if (row >= 0 && row < values->GetSize())
                delete values->Extract(static_cast<unsigned short>(row));
            SyncComparableCoefficients(in, element(rows, r));
        }
        FCoefficientCount = static_cast<unsigned char>(defs->GetSize());
        KaSheet1->GetData();
        KaSheet2->GetData();
        NotifyEdit(KaSheet1);
    };
    KaSheet1->OnDataChanged = [this](TObject*, int, int, const AnsiString&) {
        TKaDataObject* in = Input();
        if (!in)
            return;
        TKaList* rows = in->GetList("Seznam");
        for (int r = 0; r < rows->GetSize(); ++r)
            SyncComparableCoefficients(in, element(rows, r));
    };

    KaPanel8 = Make<TKaPanel>(this, box, "KaPanel8", 0, 286, kPanelWidth, 6);
    KaPanel8->SetBevelOuter(bvLowered);
}

// The comparable properties.
void TFPorovTrhFrame::buildComparablesPanel(TWinControl* box)
{
    KaPanel6 = Make<TKaPanel>(this, box, "KaPanel6", 0, 292, kPanelWidth, 150);
    MakeLabel(this, KaPanel6, "KaLabel7", "Srovnatelné nemovitosti", 8, 4, 300);
    KaSheet2 = Make<TKaSheet>(this, KaPanel6, "KaSheet2", 8, 24, 720, 120);
    KaSheet2->SetReference("Seznam");
    KaSheet2->SetShowExtraLine(false);
    KaSheet2->HeaderFont()->SetStyle(TFontStyles() << fsBold);
    {
        struct Col {
            const char* caption;
            const char* item;
            TGridColumnType type;
            int width;
            int decimals;
            bool right;
        } cols[] = {
            // As the report prints a comparable: its area to hundredths, its
            // prices (the unit prices are whole crowns) in whole crowns.
            {"Název", "Nazev", gctEdit, 150, 0, false}, {"Lokalita", "Lokalita", gctEdit, 150, 0, false},
            {"Cena", "Cena", gctEdit, 80, 0, true},     {"Plocha", "Plocha", gctEdit, 60, 2, true},
            {"JC", "JCena", gctEdit, 70, 0, true},      {"Kc", "KC", gctEdit, 50, 2, true},
            {"UJC", "UCena", gctAuto, 80, 0, true},     {"", "", gctButton, 22, 0, false},
            {"", "", gctButton, 22, 0, false},
        };
        for (const Col& col : cols) {
            TGridColumn* c = KaSheet2->Columns()->Add();
            c->SetCaption(col.caption);
            c->SetReference(col.item);
            c->SetColumnType(col.type);
            c->SetWidth(col.width);
            c->DblDecimalPlaces = col.decimals;
            if (col.right)
                c->SetContentAlignment(taRightJustify);
        }
        KaSheet2->Columns()->GetItem(5)->SetMaxValue(10);
    }
    KaSheet2->OnEditControlEnable = [](TObject*, int, int col, const AnsiString&, int& enabled) {
        if (col <= 6)
            enabled = ecReadOnly;
    };
    KaSheet2->OnButtonClick = [this](TObject*, int row, int col, const AnsiString&) {
        if (col == 7)
            EditComparable(row);
        else if (col == 8)
            DeleteComparable(row);
    };
    KaSheet2->OnCanDeleteLine = [this](TObject*, int row, bool& can) {
        TKaDataObject* in = Input();
        if (TKaDataObject* comparable = in ? element(in->GetList("Seznam"), row) : nullptr; comparable && can)
            TFPorovTrhItem::CloseDialogsOf(comparable);
    };
    KaSheet2->OnLineDeleted = [this](TObject*, int, TKaDataObject*) { NotifyEdit(KaSheet2); };
}

// The buttons of the comparables and the variation coefficients.
void TFPorovTrhFrame::buildComparableButtons(TWinControl* box)
{
    KaPanel7 = Make<TKaPanel>(this, box, "KaPanel7", 0, 442, kPanelWidth, 64);
    AddButton = Make<TKaButton>(this, KaPanel7, "AddButton", 8, 4, 130, 24);
    AddButton->SetCaption("Přidat nemovitost");
    AddButton->OnClick = [this](TObject*) { AddComparable(); };
    AddDBButton = Make<TKaButton>(this, KaPanel7, "AddDBButton", 144, 4, 200, 24);
    AddDBButton->SetCaption("Přidat nemovitost z databáze");
    AddDBButton->SetEnabled(false);  // the store of comparables is not read back
    DelButton = Make<TKaButton>(this, KaPanel7, "DelButton", 350, 4, 140, 24);
    DelButton->SetCaption("Odebrat nemovitost");
    DelButton->OnClick = [this](TObject*) { DeleteComparable(KaSheet2->CurrentLineIndex()); };
    EditButton = Make<TKaButton>(this, KaPanel7, "EditButton", 496, 4, 140, 24);
    EditButton->SetCaption("Upravit nemovitost");
    EditButton->OnClick = [this](TObject*) { EditComparable(KaSheet2->CurrentLineIndex()); };
    MakeLabel(this, KaPanel7, "KaLabel8", "Variační koeficient před úpravami:", 8, 36, 222);
    KaDoubleEdit8 = doubleEdit(this, KaPanel7, "KaDoubleEdit8", "VK1", 234, 34, 2);
    KaDoubleEdit8->DecimalPlacesFixed = true;
    KaDoubleEdit8->SetEnabled(false);
    MakeLabel(this, KaPanel7, "KaLabel8b", "Variační koeficient po úpravách:", 370, 36, 210);
    KaDoubleEdit9 = doubleEdit(this, KaPanel7, "KaDoubleEdit9", "VK2", 584, 34, 2);
    KaDoubleEdit9->DecimalPlacesFixed = true;
    KaDoubleEdit9->SetEnabled(false);
}

// The unit comparison price, computed or set by hand, and the value from it.
void TFPorovTrhFrame::buildPricePanels(TWinControl* box)
{
    KaPanel1 = Make<TKaPanel>(this, box, "KaPanel1", 0, 506, kPanelWidth, 50);
    MakeLabel(this, KaPanel1, "KaLabel10", "Jednotková porovnávací cena:", 8, 4, 222);
    KaDoubleEdit10 = doubleEdit(this, KaPanel1, "KaDoubleEdit10", "JCena", 234, 2, 2);
    MakeLabel(this, KaPanel1, "KaLabel10m", "Kč/jedn.", 348, 4, 60);
    MakeLabel(this, KaPanel1, "KaLabel11", "Vypočtená porovnávací hodnota:", 8, 26, 222);
    KaDoubleEdit11 = doubleEdit(this, KaPanel1, "KaDoubleEdit11", "Porovnavaci hodnota", 234, 24, 0);
    KaDoubleEdit11->SetEnabled(false);
    MakeLabel(this, KaPanel1, "KaLabel11m", "Kč", 348, 26, 30);

    KaPanel12 = Make<TKaPanel>(this, box, "KaPanel12", 0, 556, kPanelWidth, 74);
    KaCheckBox1 = Make<TKaCheckBox>(this, KaPanel12, "KaCheckBox1", 8, 2, 400, 20);
    KaCheckBox1->SetTransparent(false);
    KaCheckBox1->SetCaption("Stanovit jednotkovou porovnávací cenu  ručně");
    KaCheckBox1->SetReference("IsJCenaManual");
    MakeLabel(this, KaPanel12, "KaLabel12", "Jednotková porovnávací cena:", 8, 26, 222);
    KaDoubleEdit6 = doubleEdit(this, KaPanel12, "KaDoubleEdit6", "JCena", 234, 24, 2);
    MakeLabel(this, KaPanel12, "KaLabel12m", "Kč/jedn.", 348, 26, 60);
    MakeLabel(this, KaPanel12, "KaLabel13", "Vypočtená porovnávací hodnota:", 8, 50, 222);
    KaDoubleEdit7 = doubleEdit(this, KaPanel12, "KaDoubleEdit7", "Porovnavaci hodnota", 234, 48, 0);
    KaDoubleEdit7->SetEnabled(false);
    MakeLabel(this, KaPanel12, "KaLabel13m", "Kč", 348, 50, 30);
    KaCheckBox1->OnChangeData = [this](TObject*, bool value, bool) { KaDoubleEdit6->SetEnabled(value); };
}

// The justification of the value and, on the tab "Popis", the valuation's
// description.
void TFPorovTrhFrame::buildJustificationPanel(TWinControl* box)
{
    KaPanel10 = Make<TKaPanel>(this, box, "KaPanel10", 0, 630, kPanelWidth, 130);
    MakeLabel(this, KaPanel10, "KaLabel14", "Zdůvodnění stanovené porovnávací hodnoty", 8, 4, 400);
    KaRichText2 = Make<TKaRichText>(this, KaPanel10, "KaRichText2", 8, 24, 720, 100);
    KaRichText2->SetReference("Zduvodneni");
    KaRichText2->OnGetContext = [](TObject*, unsigned short& context) { context = kPorovTrhTextContext; };
    // The speller checks the justification word by word.
    KaRichText2->Editor()->OnSpellCheckWord = [](TObject*, const std::string& word, int& result) {
        if (SpellCheckWord())
            result = SpellCheckWord()(word);
    };
    // The valuation's description on the tab "Popis".
    FTextEditorFrame1 = new TFTextEditorFrame(this);
    FTextEditorFrame1->SetName("FTextEditorFrame1");
    FTextEditorFrame1->SetParent(TabSheet2);
    FTextEditorFrame1->SetAlign(alClient);
    KaRichText1 = FTextEditorFrame1->KaRichText1;
    KaRichText1->SetReference("RTFPopis");
    KaRichText1->OnGetContext = [](TObject*, unsigned short& context) { context = kPorovTrhTextContext; };
}

// The value set and the button that stores the property among the
// comparables; the panels this edition does not show are hidden.
void TFPorovTrhFrame::buildResultPanels(TWinControl* box)
{
    KaPanel11 = Make<TKaPanel>(this, box, "KaPanel11", 0, 760, kPanelWidth, 30);
    MakeLabel(this, KaPanel11, "KaLabel15", "Stanovená porovnávací hodnota:", 8, 6, 222);
    KaDoubleEdit5 = doubleEdit(this, KaPanel11, "KaDoubleEdit5", "Porovnavaci hodnota", 234, 4, 0);
    MakeLabel(this, KaPanel11, "KaLabel15m", "Kč", 348, 6, 30);

    KaPanel13 = Make<TKaPanel>(this, box, "KaPanel13", 0, 790, kPanelWidth, 30);
    Add2DBButton = Make<TKaButton>(this, KaPanel13, "Add2DBButton", 8, 2, 500, 24);
    Add2DBButton->SetCaption("Přidat tuto oceňovanou nemovitost do databáce porovnatelných nemovitostí");
    Add2DBButton->SetVisible(false);
    KaPanel13->SetVisible(false);
    KaPanel1->SetVisible(false);
    KaPanel10->SetVisible(false);
    KaPanel11->SetVisible(false);
}

TFPorovTrhFrame::~TFPorovTrhFrame() = default;

TKaDataObject* TFPorovTrhFrame::Input() const
{
    if (FMethod)
        return FMethod->GetInputData();
    return DataObject();
}

TKaReview* TFPorovTrhFrame::Review() const { return FMethod ? FMethod->GetReview() : nullptr; }

const SelItem* TFPorovTrhFrame::KindChoices() const
{
    bool external = false;
    if (ExternalOption()) {
        external = ExternalOption()();
    } else if (TKaDataObject* bank = GetOptionGroup(OG_QUORVIA)) {
        external = bank->GetBool("External");
    }
    if (countedAreaGroup(FGroup))
        return external ? kExternalKindsCounted : countedAreaKinds(ComparisonKindChoices());
    return external ? kExternalKinds : ComparisonKindChoices();
}

void TFPorovTrhFrame::UpdateFrame(Byte)
{
    // The coefficients (the group's defaults when the valuer has none) and
    // the areas are the estimate's: the frame shows them.
    FGroup = groupOfReview(Review());
    const bool unit = FGroup == 10 || FGroup == 11;
    const bool land = FGroup == 13 || FGroup == 14;
    if (unit) {
        KaPanel9->SetVisible(true);
        KaLabel4->SetCaption("Započitatelná plocha:");
    } else if (land) {
        KaPanel9->SetVisible(false);
    } else {
        KaPanel9->SetVisible(true);
        KaLabel4->SetCaption(FGroup == 1 ? "Započitatelná plocha:" : "Užitná plocha stavby:");
    }
    const bool floorRow = !land;
    for (TControl* c : {static_cast<TControl*>(KaLabel4), static_cast<TControl*>(KaDoubleEdit1),
                        static_cast<TControl*>(KaUnit1)})
        c->SetVisible(floorRow);
    for (TControl* c : {static_cast<TControl*>(KaLabel3), static_cast<TControl*>(KaDoubleEdit3),
                        static_cast<TControl*>(KaUnit3), static_cast<TControl*>(KaLabel5),
                        static_cast<TControl*>(KaDoubleEdit4), static_cast<TControl*>(KaUnit4)})
        c->SetVisible(!unit && !land);
    for (TControl* c : {static_cast<TControl*>(KaLabel2), static_cast<TControl*>(KaDoubleEdit2),
                        static_cast<TControl*>(KaUnit2)})
        c->SetVisible(!unit);
    if (land) {
        // The land row moves to the top of its panel.
        KaLabel2->SetTop(4);
        KaUnit2->SetTop(4);
        KaDoubleEdit2->SetTop(2);
    }
    if (TKaDataObject* in = Input())
        FCoefficientCount = static_cast<unsigned char>(in->GetList("Koeficienty")->GetSize());
    // The kind's name follows the area the group is compared on.
    KaSelection1->UpdateParams();
    KaSelection1->GetData();
    // The panels follow the stored kind, as after a choice.
    ApplyComparisonKind(ComparisonKind(Input()));
}

void TFPorovTrhFrame::SetFutureMode(bool future)
{
    FFuture = future;
    TKaDataObject* in = Input();
    AreasAutomatic(in && in->GetBool("Plochy automaticky"));
}

void TFPorovTrhFrame::AreasAutomatic(bool automatic)
{
    // Taken from the estimate, the areas are shown and not typed.
    for (TKaDoubleEdit* e : {KaDoubleEdit1, KaDoubleEdit2, KaDoubleEdit3, KaDoubleEdit4})
        e->SetEnabled(!automatic);
}

void TFPorovTrhFrame::ApplyComparisonKind(unsigned char kind)
{
    if (kind >= POROV_KIND_COUNT)
        kind = POROV_PLOCHA;
    TGridColumn* area = KaSheet2->Columns()->GetItem(3);
    const char* areaItem = kind == POROV_PLOCHA ? "Plocha" : kind == POROV_VYMERA ? "Vymera" : "OP";
    area->SetCaption(areaItem);
    area->SetReference(areaItem);
    const bool list = kind == POROV_PLOCHA || kind == POROV_OP || kind == POROV_VYMERA;
    for (TKaPanel* p : {KaPanel5, KaPanel8, KaPanel6, KaPanel7, KaPanel12})
        p->SetVisible(list);
    KaPanel1->SetVisible(kind == POROV_SLOVNE_JC);
    KaPanel10->SetVisible(kind == POROV_SLOVNE || kind == POROV_SLOVNE_JC);
    KaPanel11->SetVisible(kind == POROV_SLOVNE);
    Relayout();
    ShowComputed();
}

void TFPorovTrhFrame::Relayout()
{
    // The panels lie in the box's scrolled content: a box scrolled down keeps
    // its place and its bar tells where the view is.
    int top = -KaScrollBox1->VertScrollBar()->Position();
    for (TKaPanel* p : {KaPanel9, KaPanel2, KaPanel4})
        if (p->Visible()) {
            p->SetTop(top);
            top += p->Height();
        }
    const unsigned char kind = ComparisonKind(Input());
    std::vector<TKaPanel*> order = {KaPanel5, KaPanel8, KaPanel6, KaPanel7, KaPanel12};
    if (kind == POROV_SLOVNE)
        order = {KaPanel10, KaPanel11};
    else if (kind == POROV_SLOVNE_JC)
        order = {KaPanel1, KaPanel10};
    for (TKaPanel* p : order) {
        p->SetTop(top);
        top += p->Height();
    }
}

void TFPorovTrhFrame::ShowComputed()
{
    // The areas, the comparables' unit prices and the results as the
    // estimate computed them.
    KaSheet1->GetData();
    KaSheet2->GetData();
    ShowComputedFields(this);
}

bool TFPorovTrhFrame::InsertCoefficient()
{
    TKaDataObject* in = Input();
    if (!in)
        return false;
    const unsigned short n = in->GetList("Koeficienty")->GetSize();
    if (!AddComparisonCoefficient(in, ""))
        return false;
    (void)n;
    FCoefficientCount = static_cast<unsigned char>(in->GetList("Koeficienty")->GetSize());
    KaSheet1->GetData();
    KaSheet2->GetData();
    NotifyEdit(KaSheet1);
    return true;
}

bool TFPorovTrhFrame::DeleteCoefficient(int index)
{
    TKaDataObject* in = Input();
    if (!in || index < 0 || !DeleteComparisonCoefficient(in, static_cast<unsigned short>(index)))
        return false;
    FCoefficientCount = static_cast<unsigned char>(in->GetList("Koeficienty")->GetSize());
    KaSheet1->GetData();
    KaSheet2->GetData();
    NotifyEdit(KaSheet1);
    return true;
}

void TFPorovTrhFrame::AddComparable()
{
    TKaDataObject* in = Input();
    if (!in)
        return;
    auto* row = new TKaDataClassObject(&DC_POROV_TRH_ITEM);
    in->GetList("Seznam")->Insert(row);
    SyncComparableCoefficients(in, row);
    // A comparable added makes the comparison count.
    UseComparison(FMethod);
    if (ComparableDialogOpener())
        ComparableDialogOpener()(row, FGroup, ComparisonKind(in), this);
    KaSheet2->GetData();
    NotifyEdit(KaSheet2);
}

void TFPorovTrhFrame::EditComparable(int line)
{
    TKaDataObject* in = Input();
    TKaDataObject* row = in ? element(in->GetList("Seznam"), line) : nullptr;
    if (!row)
        return;
    if (ComparableDialogOpener())
        ComparableDialogOpener()(row, FGroup, ComparisonKind(in), this);
    KaSheet2->GetData();
    NotifyEdit(KaSheet2);
}

void TFPorovTrhFrame::ComparableEdited()
{
    KaSheet2->GetData();
    NotifyEdit(KaSheet2);
}

void TFPorovTrhFrame::ComparableEdited(TKaDataObject* comparable)
{
    ComparableEdited();
    // The window comes back on the comparable's line of the list (its first
    // column, which only shows), not on whatever button the focus falls to.
    TKaDataObject* in = Input();
    TKaList* rows = in ? in->GetList("Seznam") : nullptr;
    for (unsigned short r = 0; rows && r < rows->GetSize(); ++r)
        if (element(rows, r) == comparable && KaSheet2->CanFocus()) {
            KaSheet2->FocusOnColRow(0, r);
            return;
        }
}

void TFPorovTrhFrame::DeleteComparable(int line)
{
    TKaDataObject* in = Input();
    TKaDataObject* row = in ? element(in->GetList("Seznam"), line) : nullptr;
    if (!row)
        return;
    // A dialog open on the comparable goes with it.
    TFPorovTrhItem::CloseDialogsOf(row);
    // The line's deletion is the edit (the sheet's event tells it).
    KaSheet2->DeleteLine(line);
    KaSheet2->GetData();
}

namespace {

TFrame* createPorovTrhFrame(TKaMethod* method, TKaForm* owner)
{
    // The frame reads the variant's decree code from its owner as it loads.
    if (owner) {
        TKaMVariant* variant = PorovTrhVariant();
        owner->NextFrameDecree = variant ? variant->DecreeIndex : 2;
    }
    TFPorovTrhFrame::SetPendingMethod(method);
    auto* frame = CreateComponent<TFPorovTrhFrame>(static_cast<TComponent*>(owner));
    frame->SetFutureMode(method && method->GetInputData()->GetBool("IsFuture"));
    return frame;
}

[[maybe_unused]] const bool g_porovFrameInstalled = [] {
    SetPorovTrhFrameCreator(createPorovTrhFrame);
    return true;
}();

}  // namespace
