// The object window and the multi-building item dialog.
#include "shell/FObjekt.h"

#include <memory>
#include <vector>

#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/controls/KaWinControl.h"
#include "Kalix/core/Kaappstatut.h"
#include "Kalix/core/Kacomdef.h"
#include "Kalix/core/Kaconsistlist.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaDataSeq.h"
#include "Kalix/lists/KaGrid.h"
#include "Kalix/lists/KaListView.h"
#include "methods/BudovyRamce.h"
#include "methods/BytyVBudovach.h"
#include "model/DecreeIndex.h"
#include "model/MethodPriceResult.h"
#include "model/Posudek.h"
#include "model/ReviewView.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/Streams.h"
#include "shell/FHeaderFrame.h"
#include "shell/ObjectValuation.h"
#include "shell/ShellServices.h"
#include "shell/ShellSplitter.h"
#include "Kalix/lists/KaActiveControl.h"
#include "shell/SideBar.h"

namespace {
TKaObject* g_pendingObject = nullptr;
TKaObject* g_pendingMultiObject = nullptr;

TKaDataSeq* dataSeqOf(TListItem* item)
{
    if (!item || !item->Owner())
        return nullptr;
    return dynamic_cast<TKaDataSeq*>(item->Owner()->Owner());
}

// The side bar pictures: a check mark for closing, a calculator-like sheet
// for valuing.
void drawSideBarImages(TImageList* list)
{
    for (int kind = 0; kind < 2; ++kind) {
        TBitmap bmp;
        bmp.SetSize(32, 32);
        TCanvas* c = bmp.Canvas();
        c->Brush()->SetColor(clWhite);
        c->FillRect(Rect(0, 0, 32, 32));
        c->Pen()->SetWidth(3);
        if (kind == 0) {
            c->Pen()->SetColor(TColor(0x00008000));
            c->MoveTo(6, 17);
            c->LineTo(13, 25);
            c->LineTo(26, 7);
        } else {
            c->Pen()->SetColor(TColor(0x00803000));
            c->Pen()->SetWidth(2);
            c->Brush()->SetColor(TColor(0x00F0E0D0));
            c->Rectangle(7, 3, 25, 29);
            c->MoveTo(10, 10);
            c->LineTo(22, 10);
            c->MoveTo(10, 16);
            c->LineTo(22, 16);
            c->MoveTo(10, 22);
            c->LineTo(18, 22);
        }
        list->Add(&bmp, nullptr);
    }
}

// An object window's side bar on its left, with its pictures and
// "OK-Zavřít" (tag 0) as the first item of its one group, which is given
// back for the window's further items.
TSideBarGroup* makeSideBar(TComponent* window, TWinControl* parent, TShellSideBar*& bar, TImageList*& images)
{
    images = new TImageList(window);
    images->SetWidth(32);
    images->SetHeight(32);
    drawSideBarImages(images);
    bar = new TShellSideBar(window);
    bar->SetName("dxSideBar1");
    bar->SetParent(parent);
    bar->SetAlign(alLeft);
    bar->SetWidth(96);
    bar->ShowGroups = false;
    bar->CanSelected = false;
    bar->LargeImages = images;
    bar->SmallImages = images;
    TSideBarGroup* group = bar->AddGroup("");
    TSideBarItem* close = group->Add();
    close->Caption = "OK-Zavřít";
    close->LargeImage = close->SmallImage = 0;
    close->Tag = reinterpret_cast<void*>(0);
    return group;
}

bool objectWindowObject(TComponent* component, TKaObject*& object)
{
    auto* w = dynamic_cast<TObjectWindowBase*>(component);
    if (!w)
        return false;
    object = w->Object();
    return true;
}

void setOwnerDecree(TKaForm* owner, unsigned char code)
{
    if (owner)
        owner->NextFrameDecree = code;
}

// Builds the consistency list of the object, and its price when the check
// finds nothing, on a view of its review (gone before the closing asks
// anything): what the calculations leave never reaches the document. An
// object the review does not hold is checked as a copy of its own; one of no
// review belongs to no document.
void checkObject(TKaObject* object, TKaConsistList& list, double* price = nullptr)
{
    if (!object)
        return;
    TKaReview* review = object->GetReview();
    std::unique_ptr<TReviewView> view;
    std::unique_ptr<TKaBasic> alone;
    TKaObject* seen = object;
    if (review) {
        view = std::make_unique<TReviewView>(TReviewView::Of(*review));
        seen = view->Counterpart(object);
        if (!seen) {
            alone.reset(TKaObject::CopyObj(object));
            seen = dynamic_cast<TKaObject*>(alone.get());
        }
    }
    if (!seen)
        return;
    // An object kept in a method's data (a flat's accessory, a building's
    // part) is bound to its review by its owner's check, which the copy has
    // not run: it is bound here as the live one is, so that what it takes
    // from the review (the municipality's KP, K5, the decree) is the same.
    if (review && view && !seen->GetReview() && object->GetReview() == review) {
        seen->AttachToReview(&view->Review());
        for (unsigned short i = 0; i < review->GetAlternativeCount(); ++i)
            if (review->GetAlternative(i) == object->GetAlternative())
                seen->Alternative = view->Review().GetAlternative(i);
    }
    seen->IsConsistent(list);
    // An object with warnings only is priced all the same: the calculations
    // that sum the rows (a building's parts, a flat's accessories) count it.
    if (price && !list.IsError()) {
        MethodPriceResult record;
        *price = seen->GetPrice(record);
    }
}

// What a data object stores, as bytes.
std::vector<char> storedBytesOf(TKaDataClassObject& data)
{
    TMemoryStream stream;
    data.Write(&stream);
    return stream.Bytes();
}

// Whether the data object stores just what a new object of its class does
// (each taken through a copy, so that both are written alike).
bool holdsOnlyDefaults(TKaDataClassObject* data)
{
    TKaDataClass* cls = data ? data->GetDataClass() : nullptr;
    if (!cls)
        return true;
    TKaDataClassObject fresh(cls);
    TKaDataClassObject a(data);
    TKaDataClassObject b(&fresh);
    return storedBytesOf(a) == storedBytesOf(b);
}
}  // namespace

// What the valuer has entered in the method's input, told from what the
// frame of its variant fills in by itself (the standard rows of the
// equipment, say). Taking another variant re-types the input to that
// variant's class, which keeps only the items both classes have; whatever
// else the valuer entered would go.
class TVariantEntries {
public:
    // Before the frame of the method's next variant is placed: whether the
    // input holds nothing entered (a new object's, or what the last frame
    // filled in and nothing since).
    void BeforePlacing(TKaMethod* method)
    {
        TKaDataClassObject* input = method ? method->GetInputData() : nullptr;
        FUntyped = input && (holdsOnlyDefaults(input) || (FBaseline && sameAsBaseline(input)));
    }
    // Once the frame is placed: what the input holds now counts as the
    // frame's own when nothing was entered; otherwise only a new object's
    // values do.
    void AfterPlacing(TKaMethod* method)
    {
        TKaDataClassObject* input = method ? method->GetInputData() : nullptr;
        FBaseline.reset();
        if (!input || !input->GetDataClass())
            return;
        if (FUntyped) {
            FBaseline = std::make_unique<TKaDataClassObject>(input);
        } else {
            TKaDataClassObject fresh(input->GetDataClass());
            FBaseline = std::make_unique<TKaDataClassObject>(&fresh);
        }
    }
    // Whether taking the variant would drop what was entered: the input
    // keeps, of the items both classes have, its own values and, of the
    // rest, the baseline's; what that stores is compared with what the
    // input stores. A class of its own drops nothing.
    bool WouldDrop(TKaMethod* method, TKaMVariant* variant) const
    {
        if (!method || !variant || variant == method->GetVariant())
            return false;
        TKaDataClassObject* input = method->GetInputData();
        TKaDataClass* own = input ? input->GetDataClass() : nullptr;
        if (!own || variant->InputClass == own)
            return false;
        try {
            TKaDataClassObject kept(input);
            kept.SetDataClass(variant->InputClass);
            TKaDataClassObject fresh(own);
            TKaDataClassObject left(FBaseline && FBaseline->GetDataClass() == own ? FBaseline.get() : &fresh);
            left.Assign(&kept);
            TKaDataClassObject now(input);
            return storedBytesOf(left) != storedBytesOf(now);
        } catch (...) {
            // What cannot be compared is asked about.
            return true;
        }
    }

private:
    bool sameAsBaseline(TKaDataClassObject* input) const
    {
        if (!FBaseline || FBaseline->GetDataClass() != input->GetDataClass())
            return false;
        TKaDataClassObject now(input);
        TKaDataClassObject then(FBaseline.get());
        return storedBytesOf(now) == storedBytesOf(then);
    }
    std::unique_ptr<TKaDataClassObject> FBaseline;
    bool FUntyped = false;
};

namespace {
// Asked before the variant at the position replaces the method's current
// one: a change that would drop entries goes ahead only when the valuer
// says so; one that drops nothing asks nothing.
bool mayChangeVariant(const TVariantEntries* entries, TKaMethod* method, std::int32_t position)
{
    TKaMethodDesc* d = method ? method->GetDescriptor() : nullptr;
    if (!entries || !d || position < 0 || static_cast<std::size_t>(position) >= d->Variants.size())
        return true;
    if (!entries->WouldDrop(method, d->Variants[static_cast<std::size_t>(position)]))
        return true;
    return KaMessageBox("Změnou varianty se ztratí zadané údaje. Pokračovat?", "Upozornění",
                        KaBox::YesNo | KaBox::IconWarning) == KaBox::IdYes;
}

// The closing of every object window asks nothing while set.
int g_askedForAll = 0;

// The findings the valuer can mend in the window: the errors and warnings
// that are neither a table gap nor beyond the windows of this edition.
TKaConsistList mendableFindings(const TKaConsistList& list)
{
    TKaConsistList mendable;
    for (const TKaConsistItem& item : list.Items)
        if ((item.Type == ciError || item.Type == ciWarning) && item.Kind == cikOrdinary)
            mendable.Items.push_back(item);
    return mendable;
}

// The reference a control edits, empty for one that edits none (and for a
// grid's pattern control, which only stands for a cell).
AnsiString editedReference(TControl* control)
{
    if (auto* k = dynamic_cast<TKaWinControl*>(control))
        return k->ControlFunction() == cfGridPattern ? AnsiString() : k->Reference();
    if (auto* g = dynamic_cast<TKaGrid*>(control))
        return g->Reference();
    if (auto* l = dynamic_cast<TKaListView*>(control))
        return l->Reference;
    return AnsiString();
}

TWinControl* controlOfReference(TWinControl* parent, const AnsiString& reference)
{
    for (int i = 0; parent && i < parent->ControlCount(); ++i) {
        auto* w = dynamic_cast<TWinControl*>(parent->Controls(i));
        if (!w)
            continue;
        if (editedReference(w) == reference)
            return w;
        if (TWinControl* inner = controlOfReference(w, reference))
            return inner;
    }
    return nullptr;
}

// After "Ano" in a box about what the window can mend: the focus goes to
// the field of the first finding (an error before a warning) that names
// one, its tab shown and the field scrolled into view, so that the next key
// mends it.
void focusFinding(TWinControl* window, const TKaConsistList& findings)
{
    TWinControl* target = nullptr;
    AnsiString named;
    for (int pass = 0; pass < 2 && !target; ++pass)
        for (const TKaConsistItem& item : findings.Items) {
            if (item.Type != (pass == 0 ? ciError : ciWarning) || item.Reference.IsEmpty())
                continue;
            named = AnsiString(item.Reference.c_str());
            target = controlOfReference(window, named);
            if (target)
                break;
        }
    if (!target)
        return;
    for (TWinControl* p = target->Parent(); p && p != window; p = p->Parent())
        if (auto* sheet = dynamic_cast<TTabSheet*>(p))
            if (sheet->PageControl())
                sheet->PageControl()->SetActivePage(sheet);
    for (TWinControl* p = target->Parent(); p && p != window; p = p->Parent())
        if (auto* box = dynamic_cast<TScrollingWinControl*>(p))
            box->ScrollInView(target);
    if (target->CanFocus())
        target->SetFocus();
    // A grid of the list the finding names: once it has the focus, its
    // editor in the column of the item of that name (the volume of a line
    // of the enclosed spaces), not on the cell it last edited. The editor
    // moves with the cell: the column alone would leave the editor, and the
    // keys typed next, on the old cell (the split button a Tab had reached)
    // and the named cell drawn empty.
    if (auto* grid = dynamic_cast<TKaGrid*>(target))
        for (int c = 0; c < grid->ColCount(); ++c)
            if (auto* column = dynamic_cast<TKaWinControl*>(grid->ColumnObject(c));
                column && column->Reference() == named) {
                if (grid->AllowedCell(c, grid->Row()) == 0)
                    grid->NewSelection(c, grid->Row());
                break;
            }
}

// How "Konec" names an object window: by its caption, the object's name; an
// object not named yet by what its method values.
TKaString windowNameAtEnd(TKaForm* window, TKaMethod* method)
{
    const TKaString caption(window->Caption().c_str());
    if (!caption.IsEmpty())
        return TKaString("Okno „") + caption + "“";
    return UnnamedObjectText("Okno objektu", method);
}
}  // namespace

TObjectWindowsAsked::TObjectWindowsAsked() { ++g_askedForAll; }
TObjectWindowsAsked::~TObjectWindowsAsked() { --g_askedForAll; }
bool TObjectWindowsAsked::Active() { return g_askedForAll > 0; }

bool AskAboutObjectWindowsAtEnd()
{
    if (!Screen)
        return true;
    TKaString text;
    bool error = false;
    TKaForm* first = nullptr;
    TKaConsistList firstFindings;
    for (int i = 0; i < Screen->FormCount(); ++i) {
        auto* window = dynamic_cast<TKaForm*>(Screen->Forms(i));
        if (!window || !window->Visible())
            continue;
        auto* shown = dynamic_cast<TObjectWindowBase*>(window);
        TKaObject* object = shown ? shown->Object() : nullptr;
        TKaMethod* method = shown ? shown->CurrentMethod() : nullptr;
        if (!object)
            continue;
        // What is being typed counts, as when the window closes by itself.
        CommitActiveControl(window);
        TKaConsistList list;
        checkObject(object, list);
        const TKaConsistList mendable = mendableFindings(list);
        if (mendable.IsEmpty())
            continue;
        error = error || mendable.IsError();
        if (!first) {
            first = window;
            firstFindings = mendable;
        }
        text += windowNameAtEnd(window, method) + ":\r\n";
        text += mendable.AsText();
        text += "\r\n\r\n";
    }
    if (!first)
        return true;
    text += error ? "Chcete chybu hned napravit?" : "Chcete toto upravit?";
    if (KaMessageBox(text, error ? "Chyba" : "Upozornění",
                     KaBox::YesNo | (error ? KaBox::IconWarning : KaBox::IconInformation)) != KaBox::IdYes)
        return true;
    if (KalixBasedApplication)
        KalixBasedApplication->ChangeActiveWnd(first);
    first->BringToFront();
    focusFinding(first, firstFindings);
    return false;
}

void SetPendingObject(TKaObject* object)
{
    g_pendingObject = object;
    SetPendingFormData(object ? object->GetData() : nullptr, nullptr);
}

void SetPendingMultiObject(TKaObject* object)
{
    g_pendingMultiObject = object;
    SetPendingFormData(object ? object->GetData() : nullptr, nullptr);
}

TObjectWindowHooks& ObjectWindowHooks()
{
    static TObjectWindowHooks hooks;
    return hooks;
}

void InstallObjectWindow()
{
    ShellServices().IsObjectWindow = &IsObjectWindow;
    DecreeWindowHooks().ObjectWindowObject = &objectWindowObject;
    BuildingFrameHooks().SetOwnerDecree = &setOwnerDecree;
    InstallObjectValuation();
}

TFObjekt* OpenObjectWindow(TKaObject* object, TKaForm* caller, TListItem* line)
{
    if (!object)
        return nullptr;
    // Opening only shows the object: its controls report nothing while they
    // load, and the document stays as it is.
    SetPendingObject(object);
    TComponent* owner = Application ? static_cast<TComponent*>(Application) : nullptr;
    TFObjekt* window = CreateComponent<TFObjekt>(owner);
    window->ListItem = line;
    if (KalixBasedApplication) {
        if (caller)
            KalixBasedApplication->InsertChildWnd(window, caller);
        KalixBasedApplication->ChangeActiveWnd(window);
    }
    window->Show();
    window->ShowHeader();
    return window;
}

TFObjekt4Multi* OpenMultiObjectWindow(TKaListView* listView, int row, TKaForm* caller)
{
    TKaDataObject* data = listView ? GetDataObject(listView->Owner()) : nullptr;
    TKaList* list = data ? data->GetList(listView->Reference.c_str()) : nullptr;
    if (!list || row < 0 || row >= list->GetSize())
        return nullptr;
    TKaBasic* element = list->GetItem(static_cast<unsigned short>(row));
    TKaDataObject* rowData = element ? element->GetInternalData() : nullptr;
    if (!rowData)
        return nullptr;
    auto* object = dynamic_cast<TKaObject*>(rowData->GetBasic("Object"));
    if (!object)
        return nullptr;
    // A row read from a file has its object bound to the review only by the
    // owner's check: bound here, so that its frame knows the decree.
    if (!object->GetReview())
        AttachNestedObject(object, ObjectWindowMethod(caller));
    SetPendingMultiObject(object);
    TComponent* owner = Application ? static_cast<TComponent*>(Application) : nullptr;
    TFObjekt4Multi* window = CreateComponent<TFObjekt4Multi>(owner);
    window->ListView = listView;
    window->ListIndex = row;
    if (KalixBasedApplication) {
        if (caller)
            KalixBasedApplication->InsertChildWnd(window, caller);
        KalixBasedApplication->ChangeActiveWnd(window);
    }
    window->Show();
    window->ShowHeader();
    return window;
}

// ---------------------------------------------------------------------------
// TObjectWindowBase

void TObjectWindowBase::Notification(TComponent* AComponent, TOperation Operation)
{
    TKaForm::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FFrame)
        FFrame = nullptr;
}

bool IsObjectWindow(TKaForm* window) { return dynamic_cast<TFObjekt*>(window) != nullptr; }

TKaMethod* ObjectWindowMethod(TComponent* component)
{
    for (TComponent* c = component; c; c = c->Owner())
        if (auto* window = dynamic_cast<TObjectWindowBase*>(c))
            return window->CurrentMethod();
    return nullptr;
}

// ---------------------------------------------------------------------------
// TFObjekt

TFObjekt::TFObjekt(TComponent* AOwner) : TObjectWindowBase(AOwner)
{
    SetName("FObjekt");
    SetFormStyle(fsMDIChild);
    Position = poDefault;
    SetBounds(0, 0, 900, 620);
    SetCaption("");
    FObject = g_pendingObject;
    g_pendingObject = nullptr;
    // The record's choice of method is the window's state, not the
    // document's: set before the controls read it.
    if (FObject && FObject->GetMethodCount() > 0) {
        FMethod = FObject->GetMethod(0);
        FObject->GetData()->SetWord("Method index", 0);
    }

    TSideBarGroup* group = makeSideBar(this, this, dxSideBar1, KaImageList1);
    TSideBarItem* value = group->Add();
    value->Caption = "Ocenit objekt";
    value->LargeImage = value->SmallImage = 1;
    value->Tag = reinterpret_cast<void*>(1);
    dxSideBar1->OnItemClick = [this](TObject* s, TSideBarItem* i) { dxSideBar1ItemClick(s, i); };

    Splitter1 = new TShellSplitter(this);
    Splitter1->SetName("Splitter1");
    Splitter1->SetParent(this);
    Splitter1->SetBounds(96, 0, 3, 100);
    Splitter1->Target = dxSideBar1;

    KaPanel1 = new TKaPanel(this);
    KaPanel1->SetName("KaPanel1");
    KaPanel1->SetParent(this);
    KaPanel1->SetAlign(alClient);
    KaPanel1->SetBevelOuter(bvNone);

    FHeaderFrame1 = new TFHeaderFrame(this);
    FHeaderFrame1->SetParent(KaPanel1);
    TFHeaderFrame* h = FHeaderFrame1;
    h->LVSelection->AutoEraseData = true;
    h->LVSelection->OnSetParams = [this](TObject* s) { FHeaderFrameLVSelectionSetParams(s); };
    h->LVSelection->OnEraseData = &EraseCopiedChoices;
    h->MetSelection->OnSetParams = [this](TObject* s) { FHeaderFrame1MetSelectionSetParams(s); };
    h->MetSelection->OnChangeData = [this](TObject* s, std::int32_t v, bool l) {
        FHeaderFrame1MetSelectionChangeData(s, v, l);
    };
    h->VarSelection->OnSetParams = [this](TObject* s) { FHeaderFrame1VarSelectionSetParams(s); };
    h->VarSelection->OnCanChange = [this](TObject*, std::int32_t v, bool& can) {
        can = mayChangeVariant(FEntries.get(), FMethod, v);
    };
    h->VarSelection->OnChangeData = [this](TObject* s, std::int32_t v, bool l) {
        FHeaderFrame1VarSelectionChangeData(s, v, l);
    };
    h->KaStringEdit1->OnChangeData = [this](TObject* s, const TKaString& v, bool l) {
        FHeaderFrame1KaStringEdit1ChangeData(s, v, l);
    };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnCloseQuery = [this](TObject* s, bool& c) { FormCloseQuery(s, c); };
    // F9 values the object from wherever the focus is in the window, also
    // while the main window's menu offers no "Ocenit objekt" to take it.
    KeyPreview = true;
    OnKeyDown = [this](TObject*, Word& key, TShiftState shift) {
        if (key == VK_F9 && shift.Empty() && ObjectWindowHooks().ValueObject) {
            key = 0;
            ObjectWindowHooks().ValueObject(this);
        }
    };
    SetActiveControl(h->KaStringEdit1);
}

TFObjekt::~TFObjekt() { FFrame = nullptr; }

void TFObjekt::ShowHeader() { FHeaderFrame1->SetMethod(FMethod, true); }

void TFObjekt::FHeaderFrameLVSelectionSetParams(TObject*)
{
    FHeaderFrame1->LVSelection->SetParams(HeaderPartChoices(FObject ? FObject->GetReview() : nullptr, false));
}

void TFObjekt::FHeaderFrame1MetSelectionSetParams(TObject*)
{
    FHeaderFrame1->MetSelection->SetParams(HeaderMethodChoices(FObject));
}

void TFObjekt::FHeaderFrame1VarSelectionSetParams(TObject*)
{
    SetHeaderVariantChoices(FHeaderFrame1->VarSelection, FMethod);
}

void TFObjekt::FHeaderFrame1MetSelectionChangeData(TObject* Sender, int Value, bool FromLoaded)
{
    if (!FromLoaded) {
        // The position comes from the document's record: checked before use.
        if (!FObject || Value < 0 || Value >= FObject->GetMethodCount())
            return;
        FMethod = FObject->GetMethod(static_cast<unsigned short>(Value));
        FHeaderFrame1->SetMethod(FMethod, true);
    }
    if (!FMethod)
        return;
    int position = FMethod->GetDescriptor() ? FMethod->GetDescriptor()->IndexOfVariant(FMethod->GetVariant()) : -1;
    if (position < 0)
        position = 0;
    FHeaderFrame1->MetSelectionChangeData(Sender, Value, FromLoaded);
    if (FOpening) {
        // Opening the window only shows the object: the choice is written
        // silently and the frame placed without touching the document.
        std::int32_t v = position;
        FHeaderFrame1->VarSelection->SetData(&v, sopRestore);
        PlaceVariant(position);
        FHeaderFrame1->MetSelectionChangeData(Sender, position, false);
        FOpening = false;
        return;
    }
    std::int32_t v = position;
    FHeaderFrame1->VarSelection->SetData(&v, sopWrite);
}

void TFObjekt::PlaceVariant(int position)
{
    TKaMethodDesc* d = FMethod ? FMethod->GetDescriptor() : nullptr;
    if (!d || position < 0 || static_cast<std::size_t>(position) >= d->Variants.size() || !d->Variants[position])
        return;
    TKaMVariant* variant = d->Variants[position];
    if (!FEntries)
        FEntries = std::make_unique<TVariantEntries>();
    FEntries->BeforePlacing(FMethod);
    if (FMethod->GetVariant() != variant)
        FMethod->SetVariant(variant);
    if (FFrame) {
        TControl* old = FFrame;
        FFrame = nullptr;
        delete old;
    }
    TKaForm::PrepareFrame(this, this, FMethod->GetInputData(), FObject ? FObject->GetData() : nullptr);
    TFrame* frame = variant->FrameFactory ? variant->FrameFactory(FMethod, this) : nullptr;
    // A frame the factory did not make leaves nothing pending for the next.
    TKaForm::TakeFrameDataObject(this);
    TKaForm::TakeFrameExtraDataObject(this);
    if (frame) {
        frame->SetLeft(0);
        frame->SetTop(FHeaderFrame1->Top() + FHeaderFrame1->Height());
        frame->SetParent(KaPanel1);
        frame->SetAlign(alClient);
        frame->SetVisible(true);
        FFrame = frame;
        frame->FreeNotification(this);
    }
    FEntries->AfterPlacing(FMethod);
}

void TFObjekt::FHeaderFrame1VarSelectionChangeData(TObject* Sender, int Value, bool FromLoaded)
{
    if (FromLoaded || !FMethod)
        return;
    PlaceVariant(Value);
    FHeaderFrame1->MetSelectionChangeData(Sender, Value, FromLoaded);
}

void TFObjekt::FHeaderFrame1KaStringEdit1ChangeData(TObject*, const TKaString& Value, bool)
{
    if (TKaDataSeq* seq = dataSeqOf(ListItem))
        seq->UpdateName(ListItem, AnsiString(Value.c_str()));
    SetCaption(AnsiString(Value.c_str()));
}

void TFObjekt::FormClose(TObject*, TCloseAction& Action)
{
    CommitActiveControl(this);
    if (TKaDataSeq* seq = dataSeqOf(ListItem))
        seq->UpdateLine(ListItem);
    Action = caFree;
}

void TFObjekt::FormCloseQuery(TObject*, bool& CanClose)
{
    CanClose = true;
    if (!FObject || TObjectWindowsAsked::Active())
        return;
    CommitActiveControl(this);
    TKaConsistList list;
    checkObject(FObject, list);
    // The box lists only what the window can mend, as "Konec" does: an
    // error no window of this edition can mend (the municipality's prices,
    // say) stays in the check and the report; it is no reason to ask on
    // every closing either, nor a line beside what is asked about.
    const TKaConsistList mendable = mendableFindings(list);
    TKaString text = mendable.AsText();
    if (list.IsErrorToCorrect()) {
        text += "\r\n";
        text += "Chcete chybu hned napravit?";
        if (KaMessageBox(text, "Chyba", KaBox::YesNo | KaBox::IconWarning) == KaBox::IdYes) {
            CanClose = false;
            focusFinding(this, mendable);
            return;
        }
    }
    // A finding the valuer cannot mend here (a gap of a table, a value no
    // window of this edition enters; both stay in the check and the
    // report) is no reason to ask on every closing.
    if (list.IsWarningToCorrect()) {
        text += "\r\n";
        text += "Chcete toto upravit?";
        if (KaMessageBox(text, "Upozornění", KaBox::YesNo | KaBox::IconInformation) == KaBox::IdYes) {
            CanClose = false;
            focusFinding(this, mendable);
        }
    }
}

void TFObjekt::dxSideBar1ItemClick(TObject*, TSideBarItem* Item)
{
    if (!Item)
        return;
    if (reinterpret_cast<std::intptr_t>(Item->Tag) == 0) {
        QueryCloseForm();
        return;
    }
    if (ObjectWindowHooks().ValueObject)
        ObjectWindowHooks().ValueObject(this);
}

// ---------------------------------------------------------------------------
// TFObjekt4Multi

TFObjekt4Multi::TFObjekt4Multi(TComponent* AOwner) : TObjectWindowBase(AOwner)
{
    SetName("FObjekt4Multi");
    SetFormStyle(fsMDIChild);
    Position = poDefault;
    SetBounds(0, 0, 916, 560);
    FObject = g_pendingMultiObject;
    g_pendingMultiObject = nullptr;
    if (FObject && FObject->GetMethodCount() > 0)
        FMethod = FObject->GetMethod(0);
    ShowCaption(FObject ? FObject->GetData()->GetString("Name") : TKaString());

    makeSideBar(this, this, dxSideBar1, KaImageList1);
    dxSideBar1->OnItemClick = [this](TObject*, TSideBarItem* item) {
        if (item)
            QueryCloseForm();
    };

    // As in the object window: the header and the frame share a client
    // panel, which lays the frame out under the header.
    KaPanel1 = new TKaPanel(this);
    KaPanel1->SetName("KaPanel1");
    KaPanel1->SetParent(this);
    KaPanel1->SetAlign(alClient);
    KaPanel1->SetBevelOuter(bvNone);

    FHeaderFrame1 = new TFHeaderFrame(this);
    FHeaderFrame1->SetParent(KaPanel1);
    TFHeaderFrame* h = FHeaderFrame1;
    h->LVSelection->AutoEraseData = true;
    h->LVSelection->OnSetParams = [this](TObject* s) { FHeaderFrame1KaSelection1SetParams(s); };
    h->LVSelection->OnEraseData = &EraseCopiedChoices;
    h->MetSelection->OnChangeData = nullptr;
    h->VarSelection->OnSetParams = [this](TObject* s) { FHeaderFrame1KaSelection2SetParams(s); };
    h->VarSelection->OnCanChange = [this](TObject*, std::int32_t v, bool& can) {
        can = mayChangeVariant(FEntries.get(), FMethod, v);
    };
    h->VarSelection->OnChangeData = [this](TObject* s, std::int32_t v, bool l) {
        FHeaderFrame1KaSelection2ChangeData(s, v, l);
    };
    h->KaStringEdit1->OnChangeData = [this](TObject* s, const TKaString& v, bool l) {
        FHeaderFrame1KaStringEdit1ChangeData(s, v, l);
    };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnCloseQuery = [this](TObject* s, bool& c) { FormCloseQuery(s, c); };
}

TFObjekt4Multi::~TFObjekt4Multi()
{
    FFrame = nullptr;
    FFrameHolder = nullptr;
}

void TFObjekt4Multi::ShowCaption(const TKaString& name)
{
    if (!name.IsEmpty()) {
        SetCaption(AnsiString(name.c_str()));
        return;
    }
    TKaMethodDesc* d = FMethod ? FMethod->GetDescriptor() : nullptr;
    SetCaption(AnsiString(d && d->Caption ? d->Caption : ""));
}

void TFObjekt4Multi::FHeaderFrame1KaStringEdit1ChangeData(TObject*, const TKaString& Value, bool)
{
    ShowCaption(Value);
}

void TFObjekt4Multi::Notification(TComponent* AComponent, TOperation Operation)
{
    TObjectWindowBase::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FFrameHolder)
        FFrameHolder = nullptr;
}

void TFObjekt4Multi::ShowHeader()
{
    FHeaderFrame1->LVLabel->SetVisible(false);
    FHeaderFrame1->LVSelection->SetVisible(false);
    FHeaderFrame1->MetLabel->SetVisible(false);
    FHeaderFrame1->MetSelection->SetVisible(false);
    FHeaderFrame1->VarLabel->SetVisible(true);
    FHeaderFrame1->VarSelection->SetVisible(true);
    FHeaderFrame1->VarLabel->SetLeft(FHeaderFrame1->NameLabel->Left());
    FHeaderFrame1->VarSelection->SetLeft(FHeaderFrame1->KaStringEdit1->Left());
    // The frame of the method's variant, placed once the dialog has loaded
    // (opening only shows the object: nothing of the document is written).
    if (!FFrame && FMethod && FMethod->GetDescriptor()) {
        const int position = FMethod->GetDescriptor()->IndexOfVariant(FMethod->GetVariant());
        std::int32_t v = position < 0 ? 0 : position;
        FHeaderFrame1->VarSelection->SetData(&v, sopRestore);
        PlaceVariant(v);
    }
}

void TFObjekt4Multi::FHeaderFrame1KaSelection1SetParams(TObject*)
{
    FHeaderFrame1->LVSelection->SetParams(HeaderPartChoices(FObject ? FObject->GetReview() : nullptr, true));
}

void TFObjekt4Multi::FHeaderFrame1KaSelection2SetParams(TObject*)
{
    if (!FMethod || !FMethod->GetDescriptor())
        return;
    TKaMethodDesc* d = FMethod->GetDescriptor();
    SelItem* table = new SelItem[d->Variants.size() + 1]();
    for (std::size_t i = 0; i < d->Variants.size(); ++i) {
        table[i].key = static_cast<std::uint32_t>(i);
        table[i].text = d->VariantCaption(i);
    }
    table[d->Variants.size()].key = SEL_END;
    FHeaderFrame1->VarSelection->AutoEraseData = true;
    FHeaderFrame1->VarSelection->SetParams(table);
}

void TFObjekt4Multi::FHeaderFrame1KaSelection2ChangeData(TObject*, int Value, bool FromLoaded)
{
    if (FromLoaded || !FMethod)
        return;
    PlaceVariant(Value);
}

void TFObjekt4Multi::PlaceVariant(int position)
{
    TKaMethodDesc* d = FMethod ? FMethod->GetDescriptor() : nullptr;
    if (!d || position < 0 || static_cast<std::size_t>(position) >= d->Variants.size() || !d->Variants[position])
        return;
    TKaMVariant* variant = d->Variants[position];
    if (!FEntries)
        FEntries = std::make_unique<TVariantEntries>();
    FEntries->BeforePlacing(FMethod);
    if (FMethod->GetVariant() != variant)
        FMethod->SetVariant(variant);
    if (FFrame) {
        TControl* old = FFrame;
        FFrame = nullptr;
        delete old;
    }
    if (FFrameHolder) {
        TControl* old = FFrameHolder;
        FFrameHolder = nullptr;
        delete old;
    }
    // The frame is built on a holder that is not yet on the dialog and the
    // holder placed under the header once the frame is complete, as the
    // object window builds its frame before it first shows: a frame built
    // into the shown dialog would leave its pages empty.
    auto* holder = new TKaPanel(this);
    holder->SetBevelOuter(bvNone);
    holder->SetAlign(alClient);
    TKaForm::PrepareFrame(this, holder, FMethod->GetInputData(), FObject ? FObject->GetData() : nullptr);
    TFrame* frame = variant->FrameFactory ? variant->FrameFactory(FMethod, this) : nullptr;
    TKaForm::TakeFrameDataObject(this);
    TKaForm::TakeFrameExtraDataObject(this);
    if (frame) {
        frame->SetLeft(0);
        frame->SetTop(0);
        if (frame->Parent() != holder)
            frame->SetParent(holder);
        frame->SetAlign(alClient);
        frame->SetVisible(true);
        FFrame = frame;
        frame->FreeNotification(this);
    }
    holder->SetTop(FHeaderFrame1->Top() + FHeaderFrame1->Height());
    holder->SetParent(KaPanel1);
    FFrameHolder = holder;
    holder->FreeNotification(this);
    FEntries->AfterPlacing(FMethod);
}

void TFObjekt4Multi::FormClose(TObject*, TCloseAction& Action)
{
    Action = CommitActiveControl(this) ? caFree : caNone;
}

void TFObjekt4Multi::FormCloseQuery(TObject*, bool& CanClose)
{
    CanClose = true;
    signed char status = -1;
    double price = 0.0;
    if (!FObject)
        return;
    CommitActiveControl(this);
    TKaConsistList list;
    double consistentPrice = 0.0;
    checkObject(FObject, list, &consistentPrice);
    if (list.IsError() || list.IsWarning()) {
        // Only what the valuer can mend here is offered for mending; a
        // finding beyond the window (a table gap, a value no window enters)
        // still marks the row.
        if ((list.IsErrorToCorrect() || list.IsWarningToCorrect()) && !TObjectWindowsAsked::Active()) {
            const TKaConsistList mendable = mendableFindings(list);
            TKaString text = mendable.AsText();
            text += "\r\n";
            text += "Chcete chybu hned napravit?";
            if (KaMessageBox(text, "Upozornění", KaBox::YesNo | KaBox::IconInformation) == KaBox::IdYes) {
                CanClose = false;
                focusFinding(this, mendable);
                return;
            }
        }
        status = list.IsWarning() ? 1 : 0;
    }
    // The row shows what the sums count: the price of an object without an
    // error, warned or not; 0 for one with an error.
    if (!list.IsError())
        price = consistentPrice;
    TKaDataObject* data = ListView ? GetDataObject(ListView->Owner()) : nullptr;
    TKaList* rows = data ? data->GetList(ListView->Reference.c_str()) : nullptr;
    if (!rows || ListIndex < 0 || ListIndex >= rows->GetSize())
        return;
    TKaBasic* element = rows->GetItem(static_cast<unsigned short>(ListIndex));
    TKaDataObject* row = element ? element->GetInternalData() : nullptr;
    if (!row)
        return;
    row->SetString("Nazev", FObject->GetData()->GetString("Name"));
    row->SetDouble("Cena", price);
    row->SetInt8("Status", status);
    ListView->GetData();
}
