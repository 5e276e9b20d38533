// The editing frame of the decree comparison method.
#include "frames/buildings/FPorovAdminFrame.h"
#include "Kalix/controls/KaControlMake.h"

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaExpEdit.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPageControl.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaRadioGroup.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/controls/KaTabPages.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaCellEnable.h"
#include "Kalix/lists/KaGrid.h"
#include "Kalix/lists/KaSheet.h"
#include "Kalix/richtext/KaRichText.h"
#include "frames/buildings/FBytPodlaziFrame.h"
#include "frames/buildings/FNedostavbaFrame.h"
#include "frames/buildings/FPodlaziFrame.h"
#include "frames/buildings/FPorovAdminItem.h"
#include "frames/buildings/FVPodilFrame.h"
#include "methods/PorovnavaciMetoda.h"
#include "methods/PorovnavaciTabulky.h"
#include "model/DecreeIndex.h"
#include "model/Posudek.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/Forms.h"
#include "shell/FObjekt.h"
#include "shell/FPosudek.h"
#include "shell/MTextEditorFrame.h"

namespace {

TKaMethod* g_adminPendingMethod = nullptr;

using kacontrols::Make;
using kacontrols::MakeLabel;

// A sub-frame on the classification page, narrowed to the item of its hint
// (none: the frame's own data).
template <class T>
T* adminSubFrame(TComponent* owner, TWinControl* parent, const char* name, const char* hint, int top)
{
    auto* f = new T(owner);
    f->SetName(name);
    f->Hint = hint;
    f->SetParent(parent);
    f->SetTop(top);
    f->SetAlign(alTop);
    return f;
}

TKaIntEdit* intEdit(TComponent* owner, TWinControl* parent, const char* name, const char* item, int x, int y,
                    eIntType type)
{
    auto* e = Make<TKaIntEdit>(owner, parent, name, x, y, 80, 20);
    e->SetReference(item);
    e->SetIntType(type);
    return e;
}

const SelItem kFlatGarage[] = {
    {1, "Byt", nullptr, 0},
    {0, "Garáž", nullptr, 0},
    {SEL_END, nullptr, nullptr, 0},
};
const SelItem kChalets[] = {
    {SEL_GROUP, "Rekreační chaty", nullptr, 0},
    {2, "Rekreační chaty - typ A,B (zděné nad 15 cm)", nullptr, 0},
    {3, "Rekreační chaty - typ C,D,I (dřevěné srubové a jednostranně obíjené)", nullptr, 0},
    {4, "Rekreační chaty - typ E,F,G,H (zděné do 15 cm, dřevěné obostranně obíjené, montované)", nullptr, 0},
    {SEL_GROUP_END, nullptr, nullptr, 0},
    {5, "Zahrádkářské chaty", nullptr, 0},
    {SEL_END, nullptr, nullptr, 0},
};

const char* const kWearGrades[] = {
    "neovlivňující cenu",
    "částečně snižující cenu (zpravidla 10 % - 25 %)",
    "středně snižující cenu (zpravidla 25 % - 50 %)",
    "výrazně snižující cenu (zpravidla nad 50 %)",
};

}  // namespace

void TFPorovAdminFrame::SetPendingMethod(TKaMethod* method) { g_adminPendingMethod = method; }

unsigned TFPorovAdminFrame::CriteriaCount(unsigned type) { return ComparisonCriteriaCount(type); }

unsigned short TFPorovAdminFrame::DescriptionContext(unsigned type)
{
    if (type == ckGarage)
        return 9;
    if (type == ckFlat)
        return 3;
    if (type >= ckChalet2 && type <= ckAllotment)
        return 8;
    return 0;
}

const SelItem* TFPorovAdminFrame::TypeChoices(unsigned type) { return type <= ckFlat ? kFlatGarage : kChalets; }

TFPorovAdminFrame::TFPorovAdminFrame(TComponent* AOwner) : TKaMainFrame(AOwner), FMethod(g_adminPendingMethod)
{
    g_adminPendingMethod = nullptr;
    SetBounds(0, 0, 760, 640);
    // The pages are built inside the place the frame will take, so that they
    // are windows of that place from the start.
    if (auto* form = dynamic_cast<TKaForm*>(AOwner); form && form->FrameParent())
        SetParent(form->FrameParent());
    const int w = 740;

    PageControl1 = Make<TKaPageControl>(this, this, "PageControl1", 0, 0, 760, 640);
    PageControl1->SetAlign(alClient);
    TabSheet1 = kacontrols::AddTabSheet(this, PageControl1, "TabSheet1", "Zatřídění");
    TabSheet2 = kacontrols::AddTabSheet(this, PageControl1, "TabSheet2", "Porovnání");
    TabSheet3 = kacontrols::AddTabSheet(this, PageControl1, "TabSheet3", "Popis");
    KaScrollBox1 = kacontrols::AddClientScrollBox(this, TabSheet1, "KaScrollBox1");
    SubFrameContainer = KaScrollBox1;
    TWinControl* const box = KaScrollBox1;

    KaPanel6 = Make<TKaPanel>(this, box, "KaPanel6", 0, 0, w, 30);
    MakeLabel(this, KaPanel6, "KaLabel6", "Typ:", 8, 6, 60);
    KaSelection1 = Make<TKaSelection>(this, KaPanel6, "KaSelection1", 80, 4, 560, 20);
    KaSelection1->SetReference("Typ porov");
    KaSelection1->AlwaysSetParams = true;
    KaSelection1->OnSetParams = [this](TObject*) {
        TKaDataObject* in = Input();
        KaSelection1->SetParams(const_cast<SelItem*>(TypeChoices(in ? in->GetByte("Typ porov") : 0)));
    };
    KaSelection1->OnChangeData = [this](TObject*, std::int32_t v, bool loading) {
        TypeChanged(static_cast<unsigned char>(v), loading);
    };

    KaPanel4 = Make<TKaPanel>(this, box, "KaPanel4", 0, 30, w, 98);
    MakeLabel(this, KaPanel4, "KaLabel1", "Opotřebení:", 8, 6, 200);
    // The edits stand clear of the longest caption ("Předpokládaná další
    // životnost:").
    KaDoubleEdit1 = Make<TKaDoubleEdit>(this, KaPanel4, "KaDoubleEdit1", 236, 4, 80, 20);
    KaDoubleEdit1->SetReference("Opotrebeni");
    KaDoubleEdit1->SetDecimalPlaces(2);
    MakeLabel(this, KaPanel4, "KaLabel1m", "%", 320, 6, 20);
    MakeLabel(this, KaPanel4, "KaLabel2", "Stáří objektu:", 8, 28, 200);
    KaIntEdit1 = intEdit(this, KaPanel4, "KaIntEdit1", "Stari", 236, 26, itWord);
    MakeLabel(this, KaPanel4, "KaLabel3", "Předpokládaná další životnost:", 8, 50, 220);
    KaIntEdit2 = intEdit(this, KaPanel4, "KaIntEdit2", "Zivotnost", 236, 48, itWord);
    MakeLabel(this, KaPanel4, "KaLabel4", "Celková životnost:", 8, 72, 200);
    KaIntEdit3 = intEdit(this, KaPanel4, "KaIntEdit3", "Celkova zivotnost", 236, 70, itWord);
    for (TKaIntEdit* e : {KaIntEdit1, KaIntEdit2, KaIntEdit3})
        e->allowedNaN = true;
    for (const auto& [name, top] : {std::pair{"KaLabel2m", 28}, {"KaLabel3m", 50}, {"KaLabel4m", 72}})
        MakeLabel(this, KaPanel4, name, "let", 320, top, 30);

    KaPanel5 = Make<TKaPanel>(this, box, "KaPanel5", 0, 128, w, 112);
    KaGroupBox1 = Make<TKaGroupBox>(this, KaPanel5, "KaGroupBox1", 8, 2, 500, 106);
    KaGroupBox1->SetCaption(" Technické a morální opotřebení: ");
    KaGroupBox1->SetReference("Opotrebeni ID");
    for (int i = 0; i < 4; ++i) {
        const std::string name = "KaRadioButton" + std::to_string(i + 1);
        KaRadioButton[i] = Make<TKaRadioButton>(this, KaGroupBox1, name.c_str(), 12, 18 + i * 21, 470, 20);
        KaRadioButton[i]->Index = i + 1;
        KaRadioButton[i]->SetTransparent(false);
        KaRadioButton[i]->SetCaption(kWearGrades[i]);
    }

    KaPanel1 = Make<TKaPanel>(this, box, "KaPanel1", 0, 240, w, 28);
    KaCheckBox1 = Make<TKaCheckBox>(this, KaPanel1, "KaCheckBox1", 8, 4, 260, 20);
    KaCheckBox1->SetTransparent(false);
    KaCheckBox1->SetCaption("Převzít zatřídění automaticky");
    KaCheckBox1->SetReference("Take zatrideni");
    KaCheckBox1->OnChangeData = [this](TObject*, bool v, bool loading) { AutomaticClass(v, loading); };

    KaPanel2 = Make<TKaPanel>(this, box, "KaPanel2", 0, 268, w, 28);
    MakeLabel(this, KaPanel2, "KaLabel7", "Zatřídění:", 8, 6, 100);
    KaSelection7 = Make<TKaSelection>(this, KaPanel2, "KaSelection7", 110, 4, 600, 20);
    KaSelection7->SetReference("Zatrideni");
    KaSelection7->AlwaysSetParams = true;
    // The classes of the decree of the review shown, each with its region.
    KaSelection7->EnableFullText = true;
    KaSelection7->OnSetParams = [this](TObject*) {
        // The method's decree is known before the frame reads its data.
        unsigned char decree = 0;
        if (FMethod)
            ComparisonKind(FMethod, &decree);
        if (decree == 0)
            decree = GetDecreeIndexOfControl(this);
        KaSelection7->SetParams(const_cast<SelItem*>(ComparisonLocationTable(decree)));
    };
    PorZatrideniLabel = MakeLabel(this, KaPanel2, "PorZatrideniLabel", "", 110, 6, 600);
    PorZatrideniLabel->SetVisible(false);

    FBytPodlaziFrame1 = adminSubFrame<TFBytPodlaziFrame>(this, box, "FBytPodlaziFrame1", "", 296);

    KaPanel3 = Make<TKaPanel>(this, box, "KaPanel3", 0, 296, w, 100);
    MakeLabel(this, KaPanel3, "KaLabel8", "Obestavěný prostor:", 8, 4, 200);
    // The volume parts as sentences: "název <name> výměra: <formula>;= <m3>".
    KaStringEdit2 = Make<TKaStringEdit>(this, KaPanel3, "KaStringEdit2", 0, 0, 200, 21);
    KaStringEdit2->SetReference("Nazev");
    KaStringEdit2->SetControlFunction(cfGridPattern);
    KaStringEdit2->SetVisible(false);
    KaExpEdit2 = Make<TKaExpEdit>(this, KaPanel3, "KaExpEdit2", 0, 0, 300, 21);
    KaExpEdit2->SetReference("OP");
    KaExpEdit2->SetEditWidth(160);
    KaExpEdit2->SetResultText("= % m3");
    KaExpEdit2->SetDecimalPlaces(2);
    KaExpEdit2->SetControlFunction(cfGridPattern);
    KaExpEdit2->SetVisible(false);
    KaGrid3 = Make<TKaGrid>(this, KaPanel3, "KaGrid3", 8, 22, 700, 74);
    KaGrid3->SetGridLineWidth(0);
    KaGrid3->SetColCount(4);
    KaGrid3->SetDefaultRowHeight(22);
    KaGrid3->SetReference("OP");
    KaGrid3->SetReferenceType(rtSeqEditor);
    {
        const int widths[4] = {50, 200, 60, 330};
        for (int i = 0; i < 4; ++i)
            KaGrid3->SetColWidths(i, widths[i]);
        for (const char* c : {"*název", "KaStringEdit2", "*výměra:", "KaExpEdit2"})
            KaGrid3->ColControls()->Add(c);
    }
    KaGrid3->OnGetData = [this](TObject*, bool& custom) {
        custom = true;
        FillVolumeGrid();
    };
    KaGrid3->OnEnableCell = [](TObject*, int col, int, eEnableCell& enabled) {
        enabled = col % 2 == 1 ? ecEditable : ecReadOnly;
    };
    // The grid grows with its rows; the panel follows it.
    KaGrid3->OnResize = [this](TObject*) {
        KaPanel3->SetHeight(KaGrid3->Top() + KaGrid3->Height() + 4);
        Relayout();
    };

    SPPanel = Make<TKaPanel>(this, box, "SPPanel", 0, 396, w, 30);
    KaCheckBox2 = Make<TKaCheckBox>(this, SPPanel, "KaCheckBox2", 8, 4, 250, 20);
    KaCheckBox2->SetTransparent(false);
    KaCheckBox2->SetCaption("Spoluvlastnický podíl na pozemku");
    KaCheckBox2->SetReference("SPodil.Is vpodil");
    KaCheckBox2->OnChangeData = [this](TObject*, bool v, bool loading) {
        ShareShown(v);
        // Unticked by the valuer: the share counts no more under either of
        // its names.
        if (!loading && !v)
            if (TKaDataObject* in = Input()) {
                in->SetBool("SPodil.Is vpodil", false);
                in->SetBool("Is SPodil", false);
            }
    };
    ShareLabel = MakeLabel(this, SPPanel, "KaLabel9", "Spoluvlastnický podíl:", 270, 6, 150);
    KaIntEdit6 = intEdit(this, SPPanel, "KaIntEdit6", "SPodil.Podil 1", 420, 4, itDWord);
    KaIntEdit6->SetAlignment(almRight);
    ShareSlash = MakeLabel(this, SPPanel, "KaLabel10", "/", 504, 6, 10);
    KaIntEdit7 = intEdit(this, SPPanel, "KaIntEdit7", "SPodil.Podil 2", 516, 4, itDWord);
    KaIntEdit7->SetMinValue(1);
    KaIntEdit7->SetMaxValue(10000000);
    KaIntEdit6->OnValidate = [](TObject*, int value, TKaString& message, bool& ok) {
        if (value < 0) {
            message = "Podíl nemůže být záporný";
            ok = false;
        }
    };
    KaIntEdit7->OnValidate = [](TObject*, int value, TKaString& message, bool& ok) {
        if (value <= 0) {
            message = "Podíl musí být větší než 0";
            ok = false;
        }
    };

    FNedostavbaFrame1 = adminSubFrame<TFNedostavbaFrame>(this, box, "FNedostavbaFrame1", "Nedostavba", 426);
    FVPodilFrame1 = adminSubFrame<TFVPodilFrame>(this, box, "FVPodilFrame1", "VPodil", 576);

    KaGrid1 = Make<TKaSheet>(this, TabSheet2, "KaGrid1", 8, 8, 690, 300);
    KaGrid1->SetReference("Porovnani");
    KaGrid1->SetShowExtraLine(false);
    {
        struct Col {
            const char* caption;
            const char* item;
            TGridColumnType type;
            int width;
        } cols[] = {
            {"Znak:", "", gctStatic, 420},         {"Hodnota:", "", gctButton, 90}, {"", "Hodnota", gctStatic, 54},
            {"Váha:", "Vaha", gctStatic, 51},       {"Korekce:", "Korekce", gctStatic, 61},
        };
        for (const Col& col : cols) {
            TGridColumn* c = KaGrid1->Columns()->Add();
            c->SetCaption(col.caption);
            c->SetReference(col.item);
            c->SetColumnType(col.type);
            c->SetWidth(col.width);
        }
        KaGrid1->Columns()->GetItem(1)->StaticText = "Nastav";
        // The criterion's name is no item of the row (nothing writes it
        // when the window is shown): the column's own text stands in, and
        // the cell text handler below gives each line its criterion's name.
        KaGrid1->Columns()->GetItem(0)->StaticText = " ";
    }
    KaGrid1->OnCellSetText = [this](TObject*, int row, int col, const AnsiString&, AnsiString& text) {
        TKaDataObject* in = Input();
        TKaList* list = in ? in->GetList("Porovnani") : nullptr;
        auto* r = list && row >= 0 && row < list->GetSize()
                      ? dynamic_cast<TKaDataObject*>(list->GetItem(static_cast<unsigned short>(row)))
                      : nullptr;
        if (!r)
            return;
        if (col == 0) {
            // The name of the method's table; without the method, the name
            // the last calculation wrote into the row.
            const char* name = FMethod ? ComparisonCriterionName(FMethod, static_cast<unsigned>(row)) : nullptr;
            text = name ? AnsiString(name) : AnsiString(r->GetString("Text znak").c_str());
        } else if (col == 1) {
            text = "Nastav";
        } else if (col == 2) {
            const unsigned stored = r->GetByte("Hodnota");
            const char* c = ComparisonClassName(
                FMethod ? ComparisonCriterionStep(FMethod, static_cast<unsigned>(row), stored) : stored);
            text = c ? c : "";
        } else if (col == 3) {
            const unsigned weight =
                FMethod ? ComparisonCriterionWeight(FMethod, static_cast<unsigned>(row)) : r->GetByte("Vaha");
            text = std::to_string(weight).c_str();
        } else if (col == 4) {
            const int k = r->GetInt8("Korekce");
            text = (k > 0 ? "+" + std::to_string(k) : std::to_string(k)).c_str();
        }
    };
    KaGrid1->OnEditControlEnable = [](TObject*, int, int col, const AnsiString&, int& enabled) {
        if (col != 1)
            enabled = ecReadOnly;
    };
    KaGrid1->OnButtonClick = [this](TObject*, int row, int, const AnsiString&) { OpenCriterion(row); };

    FTextEditorFrame1 = new TFTextEditorFrame(this);
    FTextEditorFrame1->SetName("FTextEditorFrame1");
    FTextEditorFrame1->SetParent(TabSheet3);
    FTextEditorFrame1->SetAlign(alClient);
    KaRichText1 = FTextEditorFrame1->KaRichText1;
    // The description belongs to the object (the frame's second data object).
    KaRichText1->DataObjectType = dotExtra;
    KaRichText1->SetReference("Description");
    KaRichText1->OnGetContext = [this](TObject*, unsigned short& context) {
        TKaDataObject* in = Input();
        context = DescriptionContext(in ? in->GetByte("Typ porov") : 255);
    };
}

TFPorovAdminFrame::~TFPorovAdminFrame() = default;

TKaDataObject* TFPorovAdminFrame::Input() const
{
    return FMethod ? FMethod->GetInputData() : DataObject();
}

namespace {

// The method whose input is the data object, among the objects of the
// reviews open in windows.
TKaMethod* methodOfInput(TKaDataObject* input)
{
    if (!input || !Screen)
        return nullptr;
    for (int f = 0; f < Screen->FormCount(); ++f) {
        auto* window = dynamic_cast<TFPosudek*>(Screen->Forms(f));
        TKaReview* review = window ? window->Review() : nullptr;
        for (unsigned short a = 0; review && a < review->GetAlternativeCount(); ++a) {
            TKaAlternative* alternative = review->GetAlternative(a);
            for (unsigned short o = 0; alternative && o < alternative->GetObjectCount(); ++o) {
                TKaObject* object = alternative->GetObject(o);
                for (unsigned short m = 0; object && m < object->GetMethodCount(); ++m)
                    if (TKaMethod* method = object->GetMethod(m); method && method->GetInputData() == input)
                        return method;
            }
        }
    }
    return nullptr;
}

}  // namespace

void TFPorovAdminFrame::FindMethod()
{
    // The object window that shows the frame knows its method.
    TKaMethod* located = ObjectWindowMethod(this);
    if (located && located->GetInputData() != DataObject())
        located = nullptr;
    if (!located && !FMethod)
        located = methodOfInput(DataObject());
    if (located)
        FMethod = located;
}

void TFPorovAdminFrame::UpdateFrame(Byte Decree)
{
    FDecree = Decree & 0x7F;
    FVPodilFrame1->UpdateFrame(-1, -1);
    // The unfinished construction is valued here only under 540/2002.
    FNedostavbaFrame1->UpdateFrame(FDecree == 8 ? 1 : 0, -1);
    FindMethod();
    // Wear by age and life under 540/2002, by grade under the later decrees.
    KaPanel4->SetVisible(FDecree == 8);
    KaPanel5->SetVisible(FDecree != 8);
    FKind = FMethod ? ComparisonKind(FMethod) : (Input() ? Input()->GetByte("Typ porov") : 0);
    const bool chalet = FKind >= ckChalet2;
    KaPanel6->SetVisible(chalet);
    SPPanel->SetVisible(FKind == ckFlat);
    KaPanel3->SetVisible(FKind != ckFlat);
    FBytPodlaziFrame1->SetVisible(FKind == ckFlat);
    if (FKind == ckFlat)
        FBytPodlaziFrame1->UpdateFrame(FDecree, 0);
    // Showing writes nothing: the criteria rows are made when the method is
    // chosen and when the valuer chooses another type; the criteria's names,
    // weights and the steps they count with come from the method's tables.
    if (TKaDataObject* in = Input()) {
        AutomaticClass(in->GetBool("Take zatrideni"), true);
        // The box shows the share as the calculation counts it: a file that
        // ticks it only under the data's other name, "Is SPodil", shows that item.
        const char* share = !in->GetBool("SPodil.Is vpodil") && in->GetBool("Is SPodil") ? "Is SPodil"
                                                                                           : "SPodil.Is vpodil";
        if (KaCheckBox2->Reference() != share) {
            KaCheckBox2->SetReference(share);
            KaCheckBox2->GetData();
        }
        ShareShown(ComparisonLandShareTicked(in));
    }
    RefreshCriteria();
}

void TFPorovAdminFrame::RefillCriteria(unsigned count, bool force)
{
    TKaDataObject* in = Input();
    if (!in)
        return;
    TKaList* list = in->GetList("Porovnani");
    if (!force && list->GetSize() == count)
        return;
    RefillComparisonCriteria(FMethod, in, FKind);
}

void TFPorovAdminFrame::RefreshCriteria()
{
    TKaDataObject* in = Input();
    TKaList* list = in ? in->GetList("Porovnani") : nullptr;
    // The sheet shows every criterion.
    const int lines = list ? list->GetSize() : 0;
    KaGrid1->SetHeight(24 + 25 * lines);
    KaGrid1->GetData();
    Relayout();
}

void TFPorovAdminFrame::TypeChanged(unsigned char type, bool loading)
{
    if (type == ckChalet3) {
        KaRadioButton[0]->SetEnabled(false);
        KaRadioButton[1]->SetCaption("částečně snižující cenu (zpravidla do 25 %)");
    } else if (type == ckChalet2 || type == ckChalet4 || type == ckAllotment) {
        KaRadioButton[0]->SetEnabled(true);
        KaRadioButton[1]->SetCaption(kWearGrades[1]);
    }
    // The type is read while the frame loads, before UpdateFrame: the rows
    // are filled from the method's criteria, so the method is found first.
    if (!FMethod)
        FindMethod();
    TKaDataObject* in = Input();
    if (!in)
        return;
    FKind = FMethod ? ComparisonKind(FMethod) : type;
    // The valuer's choice of another type makes the rows for it; loading
    // the stored type writes nothing.
    const unsigned expected = CriteriaCount(type);
    if (!loading && in->GetList("Porovnani")->GetSize() != expected) {
        FKind = type;
        RefillCriteria(expected, true);
        FKind = FMethod ? ComparisonKind(FMethod) : type;
    }
    RefreshCriteria();
}

void TFPorovAdminFrame::OpenCriterion(int row)
{
    TKaDataObject* in = Input();
    TKaList* list = in ? in->GetList("Porovnani") : nullptr;
    if (!list || row < 0 || row >= list->GetSize())
        return;
    SetPendingFormData(dynamic_cast<TKaDataObject*>(list->GetItem(static_cast<unsigned short>(row))), nullptr);
    // The dialog belongs to the object window it is opened from.
    auto* dialog = CreateComponent<TFPorovAdminItem>(static_cast<TComponent*>(GetParentForm(this)));
    std::weak_ptr<int> alive = dialog->AliveToken();
    dialog->SetCriteria(FMethod, list);
    dialog->ShowCriterion(row);
    if (TFPorovAdminItem::ModalRunner)
        TFPorovAdminItem::ModalRunner(dialog);
    else
        dialog->ShowModal();
    if (!alive.expired())
        delete dialog;
    KaGrid1->GetData();
    // The sheet's lines are made anew, the button that had the focus with
    // them: the focus goes back to the criterion's button, so that the
    // object window keeps it and stays in front (a focus lost to another
    // window would bring that one up when the program is active again).
    if (TCustomForm* form = GetParentForm(this))
        form->BringToFront();
    if (!KaGrid1->SelectCell(1, row) && KaGrid1->CanFocus())
        KaGrid1->SetFocus();
}

void TFPorovAdminFrame::AutomaticClass(bool automatic, bool loading)
{
    KaSelection7->SetVisible(!automatic);
    PorZatrideniLabel->SetVisible(automatic);
    if (!FMethod)
        return;
    if (!automatic) {
        // The valuer takes the class over: the selection starts from the
        // class that was taken automatically.
        if (!loading && Input()) {
            std::int32_t taken = static_cast<std::int32_t>(ComparisonMunicipalityClass(FMethod));
            KaSelection7->SetData(&taken, sopWrite);
        }
        return;
    }
    // The class the calculation takes, shown with its region; nothing is
    // written.
    TKaString text;
    if (!KaSelection7->CreateText(&text, ComparisonMunicipalityClass(FMethod)))
        text = "";
    PorZatrideniLabel->SetCaption(text.c_str());
}

void TFPorovAdminFrame::ShareShown(bool shown)
{
    for (TControl* c : {static_cast<TControl*>(ShareLabel), static_cast<TControl*>(ShareSlash),
                        static_cast<TControl*>(KaIntEdit6), static_cast<TControl*>(KaIntEdit7)})
        c->SetVisible(shown);
}

void TFPorovAdminFrame::FillVolumeGrid()
{
    TKaDataObject* input = Input();
    TKaList* parts = input && input->TestData("OP") == DT_LIST ? input->GetList("OP") : nullptr;
    const int count = parts ? parts->GetSize() : 0;
    KaGrid3->SetRowCount(count + 1);
    for (int r = 0; r <= count; ++r) {
        TKaBasic* item = r < count ? parts->GetItem(static_cast<unsigned short>(r)) : nullptr;
        TKaDataObject* part = item ? item->GetInternalData() : nullptr;
        KaGrid3->SetCell(0, r, "název:");
        KaGrid3->SetCell(1, r, part ? AnsiString(part->GetString("Nazev").c_str()) : AnsiString());
        KaGrid3->SetCell(2, r, "výměra:");
        if (part) {
            const TKaExpression& e = part->GetExpression("OP");
            KaGrid3->SetCell(3, r, FormulaCellText(AnsiString(e.c_str()), e.Evaluate(), "m3", 8));
        } else {
            KaGrid3->SetCell(3, r, FormulaCellText(AnsiString(), NAN, "m3"));
        }
    }
}

void TFPorovAdminFrame::Relayout()
{
    // The classification page stacks its visible parts from the top in this
    // order; the scroll box scrolls what does not fit.
    int top = 0;
    for (TControl* c : std::initializer_list<TControl*>{KaPanel6, KaPanel4, KaPanel5, KaPanel1, KaPanel2,
                                                        FBytPodlaziFrame1, KaPanel3, SPPanel, FNedostavbaFrame1,
                                                        FVPodilFrame1})
        if (c->Visible()) {
            c->SetTop(top);
            c->SetAlign(alTop);
            top += c->Height();
        }
}

namespace {

TFrame* createPorovAdminFrame(TKaForm* owner)
{
    return CreateComponent<TFPorovAdminFrame>(static_cast<TComponent*>(owner));
}

[[maybe_unused]] const bool g_porovAdminFrameInstalled = [] {
    PorovAdminFrameCreator() = createPorovAdminFrame;
    // The owner window learns the variant's decree before the frame is made.
    if (!BuildingFrameHooks().SetOwnerDecree)
        BuildingFrameHooks().SetOwnerDecree = [](TKaForm* owner, unsigned char decree) {
            owner->NextFrameDecree = decree;
        };
    return true;
}();

}  // namespace
