// Rows of nested valued objects.
#include "frames/buildings/NestedObjects.h"

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaListView.h"
#include "methods/BytyVBudovach.h"
#include "model/Posudek.h"
#include "shell/FObjekt.h"

namespace {

TKaForm* owningForm(TComponent* c)
{
    for (; c; c = c->Owner())
        if (auto* f = dynamic_cast<TKaForm*>(c))
            return f;
    return nullptr;
}

}  // namespace

TKaMethod* OwningWindowMethod(TComponent* frame)
{
    for (TComponent* c = frame; c; c = c->Owner()) {
        if (auto* w = dynamic_cast<TFObjekt*>(c))
            return w->CurrentMethod();
        if (auto* w = dynamic_cast<TFObjekt4Multi*>(c))
            return w->CurrentMethod();
    }
    return nullptr;
}

TKaObject* AddNestedObject(TComponent* frame, TKaDataObject* row, TKaMethodDesc* descriptor)
{
    if (!row || row->TestData("Object") != DT_BASIC)
        return nullptr;
    TKaMethod* owner = OwningWindowMethod(frame);
    TKaObject* ownerObject = owner ? owner->GetObject() : nullptr;
    auto* object = new TKaObject(ownerObject ? ownerObject->Alternative : nullptr);
    TKaBasic*& slot = row->GetBasic("Object");
    delete slot;
    slot = object;
    if (owner)
        AttachNestedObject(object, owner);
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
