/*
 * Lists the estimate's valued objects for one state, current or future, and can refill the future
 * state with copies of the current one. UpdateFrame picks the bundle by its second parameter and
 * attaches it to KaDataSeq1, which then calls back here for its columns, lines and new objects.
 * Filling and updating both build their texts in QZCompoundLineOf and write them with ShowLine.
 * Line numbers come from an object's place in the whole bundle, so Renumber has to run after the
 * list is attached. The parameters are kept so that the copy button can repeat the last
 * UpdateFrame.
 */
#include "bank/pages/FQZOceneni3.h"

#include <cmath>
#include <cstring>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaControlMake.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaDataSeq.h"
#include "bank/model/VecnaTHU.h"
#include "bank/pages/QZPageControls.h"
#include "methods/Rounding.h"
#include "model/Posudek.h"
#include "platform/vcl/NumberFormat.h"
#include "shell/FObjekt.h"

using qzpage::Double;
using qzpage::Heading;
using qzpage::Label;
using qzpage::ReviewOf;
using qzpage::StringField;
using kacontrols::Make;

namespace {

// The same id chooses the section given to a new object and the objects that the copy button
// replaces, so both sides must keep using it.
constexpr const char* kObjectsGroupId = "SG_OBJEKTY";

// The input of the object's first cost method "Vecna THU"; none without one.
TKaDataObject* CostInput(TKaObject* object)
{
    // Stops at the first method of the cost kind and hands on its input as it is; later methods
    // are not looked at. A null object skips the loop, so callers need only test the result.
    for (unsigned short i = 0; object && i < object->GetMethodCount(); ++i) {
        TKaMethod* m = object->GetMethod(i);
        if (m && m->GetVariant() && m->GetVariant()->Kind == kCostKind)
            return m->GetInputData();
    }
    return nullptr;
}

// One NaN would turn a whole sum or product into NaN, so optional values pass through here first.
double Or0(double v) { return std::isnan(v) ? 0.0 : v; }

std::string Fixed(double v, int decimals) { return FormatNumber(v, decimals, 15, false).c_str(); }
// Asks for no decimals, so a price rounded to hundredths still appears in the list as a whole
// number.
std::string Currency(double v) { return FormatNumber(v, 0, 15, true).c_str(); }

bool InObjectsGroup(TKaObject* o)
{
    return o && o->IsOfGroup(kObjectsGroupId);
}

}  // namespace

double QZCompoundVolume(TKaObject* object)
{
    // A missing "OP" list gives NaN, while a list that is there but empty gives 0. Rows of 120.5,
    // no value and 30 add up to 150.5.
    TKaDataObject* input = CostInput(object);
    if (!input || input->TestData("OP") != DT_LIST)
        return std::nan("");
    double volume = 0.0;
    TKaList* rows = input->GetList("OP");
    for (unsigned short i = 0; rows && i < rows->GetSize(); ++i)
        if (TKaDataObject* row = rows->GetItem(i)->GetInternalData())
            volume += Or0(row->GetExpression("OP").Evaluate());
    return volume;
}

double QZCompoundPrice(TKaObject* object)
{
    TKaDataObject* input = CostInput(object);
    if (!input)
        return std::nan("");
    // The unit price is the one factor not passed through Or0, so that a missing one stays visible
    // as NaN. With unit price 5000, volume 200, wear 20 and progress 50 the result is 5000 x 200 x
    // 0.8 x 0.5 = 400000. A missing progress makes the price 0, not the full price.
    const double unit = Double(input, "Jedn_cena");
    const double wear = Or0(Double(input, "Opotrebeni.Opotrebeni"));
    const double progress = Or0(Double(input, "Rozestavenost"));
    return RoundHundredths(unit * QZCompoundVolume(object) * (100.0 - wear) * 0.01 * progress * 0.01);
}

QZCompoundLine QZCompoundLineOf(TKaObject* object, int position, bool refreshed)
{
    QZCompoundLine line;
    TKaDataObject* input = CostInput(object);
    line.Caption = std::to_string(position + 1) + ".";
    if (!input)
        return line;
    // Set only once an input was found; without one the line goes back with its number alone, and
    // the object's data is not read.
    line.Valued = true;
    line.Name = object->GetData()->GetString("Name").c_str();
    line.Volume = Fixed(QZCompoundVolume(object), 3);
    const double unit = Double(input, "Jedn_cena");
    line.UnitPrice = std::isnan(unit) ? "0.00" : Currency(unit);
    // A value of 12.5 gets three decimals and no sign when the list is filled, but two decimals
    // and a percent sign once its line is updated.
    auto percent = [&](double v) {
        if (refreshed)
            return Fixed(Or0(v), 2) + "%";
        return std::isnan(v) ? std::string("0.00") : Fixed(v, 3);
    };
    line.Wear = percent(Double(input, "Opotrebeni.Opotrebeni"));
    line.Progress = percent(Double(input, "Rozestavenost"));
    // Without a unit price the object has no price yet: it shows 0.
    line.Price = Currency(Or0(QZCompoundPrice(object)));
    return line;
}

TFQZOceneni3::TFQZOceneni3(TComponent* AOwner) : TKaFrame(AOwner)
{
    SetName("FQZOceneni3");
    SetBounds(0, 0, 900, 480);
    Heading(this, this, "KaLabel1", "Seznam objektů:", 8, 8, 300);
    Label(this, this, "KaLabel2", "Název:", 8, 34, 60);
    StringField(this, this, "KaStringEdit1", "Ocenění.Název", 70, 32, 500);
    KaButton1 = Make<TKaButton>(this, this, "KaButton1", 590, 30, 290, 26);
    KaButton1->SetCaption("Převzít stavby ze stávajícího stavu");
    KaButton1->OnClick = [this](TObject* s) { KaButton1Click(s); };

    KaDataSeq1 = Make<TKaDataSeq>(this, this, "KaDataSeq1", 8, 64, 884, 400);
    KaDataSeq1->LastLineText = "Vložte další objekt";
    KaDataSeq1->ItemName = "objekt";
    KaDataSeq1->OnSetColumns = [this](TObject* s, void* d) { KaDataSeq1SetColumns(s, d); };
    KaDataSeq1->OnFillItems = [this](TObject* s, TListItems* i, TKaList* o, void* d) { KaDataSeq1FillItems(s, i, o, d); };
    KaDataSeq1->OnUpdateItem = [this](TObject* s, TListItem* l, void* d) { KaDataSeq1UpdateItem(s, l, d); };
    KaDataSeq1->OnCreateItem = [this](TObject* s, TKaList* o, TKaBasic* src, TKaBasic*& dest) {
        KaDataSeq1CreateItem(s, o, src, dest);
    };
    KaDataSeq1->OnCreateInterface = [this](TObject* s, TKaBasic* i) { KaDataSeq1CreateInterface(s, i); };
}

TKaReview* TFQZOceneni3::Review() { return FReview ? FReview : ReviewOf(this); }

void TFQZOceneni3::UpdateFrame(int P1, int P2)
{
    // Stored before the early return, so the parameters are known even when the estimate or its
    // bundle is missing; in that case the list keeps what it had attached.
    FP1 = P1;
    FP2 = P2;
    TKaDataObject* estimate = DataObject();
    const char* bundle = P2 == 3 ? "ObjectsF" : "Objects";
    KaButton1->SetVisible(P2 == 3);
    if (!estimate || estimate->TestData(bundle) != DT_BUNDLE)
        return;
    KaDataSeq1->AttachedData(estimate->GetBundle(bundle), estimate, nullptr);
    Renumber();
}

void TFQZOceneni3::Renumber()
{
    // The list numbers its lines one by one; an object's number is its place
    // among all objects of the state, valued or not, and the add line's the
    // next one.
    TKaList* list = KaDataSeq1->List();
    TListItems* items = KaDataSeq1->Items();
    if (!list)
        return;
    for (int i = 0; i < items->Count(); ++i) {
        TListItem* item = items->Item(i);
        const unsigned short index = TKaDataSeq::IsAddLine(item) ? list->GetSize() : list->IndexOf(TKaDataSeq::ObjectOf(item));
        if (index != 0xFFFF)
            item->Caption = AnsiString::Format("%d.", index + 1);
    }
}

void TFQZOceneni3::KaDataSeq1SetColumns(TObject*, void*)
{
    // The column order must match ShowLine: the caption fills the first column and the six
    // sub-items the rest.
    KaDataSeq1->AddColumn("Číslo", 60, false);
    KaDataSeq1->AddColumn("Název objektu", 200, true);
    for (const char* c : {"Obestavěný prostor", "Jednotková cena", "Opotřebení", "Rozestavěnost", "Cena"})
        KaDataSeq1->AddColumn(c, 120, false);
}

namespace {

void ShowLine(TListItem* item, const QZCompoundLine& l)
{
    // The old sub-items are cleared first, otherwise each update would append six more texts to
    // the line.
    item->Caption = l.Caption.c_str();
    item->SubItems()->Clear();
    for (const std::string* s : {&l.Name, &l.Volume, &l.UnitPrice, &l.Wear, &l.Progress, &l.Price})
        item->SubItems()->Add(s->c_str());
}

}  // namespace

void TFQZOceneni3::KaDataSeq1FillItems(TObject*, TListItems* Items, TKaList* Objects, void*)
{
    for (unsigned short i = 0; Objects && i < Objects->GetSize(); ++i) {
        // An entry that is no TKaObject becomes null here, gets an unvalued line and is skipped
        // like an object without a cost method.
        auto* object = dynamic_cast<TKaObject*>(Objects->GetItem(i));
        const QZCompoundLine l = QZCompoundLineOf(object, i, false);
        // Objects without a cost method keep their place in the numbering.
        if (!l.Valued)
            continue;
        TListItem* item = Items->Add();
        item->Data = object;
        ShowLine(item, l);
    }
}

void TFQZOceneni3::KaDataSeq1UpdateItem(TObject*, TListItem* Line, void*)
{
    auto* object = dynamic_cast<TKaObject*>(TKaDataSeq::ObjectOf(Line));
    TKaList* list = KaDataSeq1->List();
    if (!object || !list)
        return;
    // The position is looked up anew, since the line's own index leaves out the unvalued objects.
    const unsigned short index = list->IndexOf(object);
    if (index == 0xFFFF)
        return;
    ShowLine(Line, QZCompoundLineOf(object, index, true));
}

void TFQZOceneni3::KaDataSeq1CreateItem(TObject*, TKaList*, TKaBasic* Src, TKaBasic*& Dest)
{
    TKaReview* review = Review();
    auto* source = dynamic_cast<TKaObject*>(Src);
    auto* object = source ? new TKaObject(*source) : new TKaObject();
    // The review type's section of the valued objects gives the object its methods.
    const TKaMReview* type = review ? review->GetReviewType() : nullptr;
    for (TKaMSection* section : type ? type->Sections : std::vector<TKaMSection*>{})
        if (section && section->GroupId && std::strcmp(section->GroupId, kObjectsGroupId) == 0) {
            // The first matching section wins. Its id is written before AttachToReview, so the
            // object already carries it when it is attached.
            object->GetData()->SetString("Section id", section->UniqueName);
            break;
        }
    if (review)
        object->AttachToReview(review);
    Dest = object;
}

void TFQZOceneni3::KaDataSeq1CreateInterface(TObject*, TKaBasic* Item)
{
    auto* object = dynamic_cast<TKaObject*>(Item);
    if (!object)
        return;
    OpenObjectWindow(object, dynamic_cast<TKaForm*>(GetParentForm(this)), KaDataSeq1->ItemFocused());
}

void TFQZOceneni3::KaButton1Click(TObject*)
{
    TKaDataObject* estimate = DataObject();
    if (!estimate || estimate->TestData("Objects") != DT_BUNDLE || estimate->TestData("ObjectsF") != DT_BUNDLE)
        return;
    TKaList* current = estimate->GetBundle("Objects");
    TKaList* future = estimate->GetBundle("ObjectsF");
    // Runs backwards because each removal shifts the entries behind it, and a forward loop would
    // skip the next one. The signed index lets an empty list start at -1 and end at once. Clearing
    // the group first means that a second click replaces the copies and does not double them;
    // objects outside the group stay.
    for (int i = static_cast<int>(future->GetSize()) - 1; i >= 0; --i)
        if (InObjectsGroup(dynamic_cast<TKaObject*>(future->GetItem(static_cast<unsigned short>(i)))))
            future->Remove(future->GetItem(static_cast<unsigned short>(i)));
    TKaReview* review = Review();
    for (unsigned short i = 0; i < current->GetSize(); ++i) {
        auto* object = dynamic_cast<TKaObject*>(current->GetItem(i));
        if (!InObjectsGroup(object))
            continue;
        // The future state gets its own copy, so it is a separate object from the one in the
        // current state.
        auto* copy = new TKaObject(*object);
        future->Insert(copy);
        if (review)
            copy->AttachToReview(review);
    }
    UpdateFrame(FP1, FP2);
}
