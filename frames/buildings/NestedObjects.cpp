// Rows of nested valued objects.
#include "frames/buildings/NestedObjects.h"

#include <cmath>

#include "Kalix/controls/KaForm.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaListView.h"
#include "platform/vcl/NumberFormat.h"
#include "methods/BytyVBudovach.h"
#include "model/Posudek.h"
#include "shell/FObjekt.h"

namespace {

// Gives list rows their own valued objects, opens them in the item dialog and shows their
// calculated prices. AddNestedObject fills a row's "Object" slot, and OpenNestedObject turns a row
// into its position in the list, which the dialog call takes. TNestedPrices hooks a view's text
// event and swaps the "Cena" text for the price of the same row in a calculated copy of the
// frame's input. That copy is handed in through ShowCalculatedFigures or taken when the view reads
// row 0.
TKaForm* owningForm(TComponent* c)
{
    for (; c; c = c->Owner())
        if (auto* f = dynamic_cast<TKaForm*>(c))
            return f;
    return nullptr;
}

}  // namespace

TKaObject* AddNestedObject(TComponent* frame, TKaDataObject* row, TKaMethodDesc* descriptor)
{
    if (!row || row->TestData("Object") != DT_BASIC)
        return nullptr;
    TKaMethod* owner = ObjectWindowMethod(frame);
    TKaObject* ownerObject = owner ? owner->GetObject() : nullptr;
    auto* object = new TKaObject(ownerObject ? ownerObject->Alternative : nullptr);
    // The slot is a reference into the row, so the assignment below stores the new object there.
    // The old object is deleted first, since its pointer is about to be overwritten.
    TKaBasic*& slot = row->GetBasic("Object");
    delete slot;
    slot = object;
    if (owner)
        AttachNestedObject(object, owner);
    // Without a descriptor, or with one that has no variants, the object is returned without a
    // method.
    if (descriptor && !descriptor->Variants.empty()) {
        auto* method = new TKaMethod(object);
        object->Methods.Insert(method);
        method->SetDescriptor(descriptor);
    }
    return object;
}

void OpenNestedObject(TKaListView* view, TKaList* list, TKaDataObject* row)
{
    if (!view || !list || !row)
        return;
    // Rows are matched by the identity of their data object, so two rows with equal contents stay
    // distinct.
    for (unsigned short i = 0; i < list->GetSize(); ++i)
        if (list->GetItem(i) && list->GetItem(i)->GetInternalData() == row) {
            OpenMultiObjectWindow(view, i, owningForm(view));
            return;
        }
}

TKaListView* NestedObjectListView(TComponent* owner, TWinControl* parent, const char* name, const char* reference,
                                  int left, int top, int width, int height, const char* nameCaption, int nameWidth,
                                  const char* addText)
{
    auto* v = new TKaListView(owner);
    v->SetName(name);
    v->SetParent(parent);
    v->SetBounds(left, top, width, height);
    v->RowSelect = true;
    v->ReadOnly = true;
    TListColumn* nameColumn = v->AddColumn();
    nameColumn->Caption = nameCaption;
    nameColumn->Width = nameWidth;
    TListColumn* price = v->AddColumn();
    price->Caption = "Cena";
    price->Width = 150;
    price->Alignment = taRightJustify;
    // These follow the order of the AddColumn calls: index 0 is the name, index 1 the price.
    // ColumnText finds the price column by the reference "Cena", not by its caption.
    v->ColumnReferences()->Add("Nazev");
    v->ColumnReferences()->Add("Cena");
    v->Reference = reference;
    v->Icon1Reference = "Status";
    v->EnableAdding = true;
    v->LastLineText = addText;
    v->LastLineColor = clBlue;
    v->LastLineIcon1Index = 1;
    return v;
}

TNestedPrices::TNestedPrices(TKaCustomFrame* frame) : TComponent(frame), FFrame(frame)
{
    SetName("NestedPrices");
}

void TNestedPrices::Watch(TKaListView* view)
{
    if (!view)
        return;
    FViews.push_back(view);
    view->OnColumnText = [this, view](TObject*, int index, int column, AnsiString& text) {
        ColumnText(view, index, column, text);
    };
}

void TNestedPrices::ShowCalculatedFigures(const TKaDataObject* input, std::shared_ptr<TKaDataObject> calculated)
{
    if (!FFrame || !KeepHandedCopy(input, FFrame->DataObject(), std::move(calculated)))
        return;
    // While the views reread, ColumnText would clear FCalculatedTaken at row 0 and take a fresh
    // copy; the flag keeps the one just handed in.
    FHanded = true;
    for (TKaListView* view : FViews)
        view->GetData();
    FHanded = false;
}

// Each early return leaves the text as the view passed it in.
void TNestedPrices::ColumnText(TKaListView* view, int index, int column, AnsiString& text)
{
    // The price column is the view's column of "Cena".
    TStringList* references = view->ColumnReferences();
    if (!FFrame || index < 0 || column < 0 || column >= references->Count() ||
        references->Strings(column).Trim() != "Cena")
        return;
    TKaDataObject* input = FFrame->DataObject();
    if (!input)
        return;
    // The view reads its rows from the first on: the copy is taken then,
    // unless F9 has just handed one in.
    if (index == 0 && !FHanded)
        FCalculatedTaken = false;
    if (!FCalculatedTaken)
        TakeCalculatedFigures(FFrame, input);
    if (!FCalculated)
        return;
    const char* name = view->Reference.c_str();
    TKaList* live = input->TestData(name) == DT_LIST ? input->GetList(name) : nullptr;
    TKaList* copy = FCalculated->TestData(name) == DT_LIST ? FCalculated->GetList(name) : nullptr;
    // Rows are paired by index alone, so both lists must have the same length: with 3 live rows
    // and 2 in the copy, the passed text stays.
    if (!live || !copy || live->GetSize() != copy->GetSize() || index >= copy->GetSize())
        return;
    TKaBasic* item = copy->GetItem(static_cast<unsigned short>(index));
    TKaDataObject* row = item ? item->GetInternalData() : nullptr;
    if (!row || row->TestData("Cena") != DT_DOUBLE)
        return;
    const double price = row->GetDouble("Cena");
    if (std::isfinite(price))
        text = FormatNumber(price, 2, 15, true);
}
