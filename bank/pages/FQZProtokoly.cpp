/*
 * Shows an estimate's inspection protocols as lines of a list and creates, opens, pastes and
 * removes them through the list's callbacks. UpdateFrame attaches the estimate's list; filling and
 * updating both take a line's texts from QZProtocolLineOf, so the two agree. A new protocol comes
 * from NewQZProtocol and is remembered in FMade, which lets the callback that opens its editor
 * report the edit first, and once. The flag that TQZProtocolSeq holds during a clipboard command
 * tells the creating callback not to take constructions from the cost-value method.
 */
#include "bank/pages/FQZProtokoly.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "Kalix/core/Kaappstatut.h"
#include "Kalix/core/Kacomdef.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kalist.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/QZOdhad.h"
#include "bank/pages/DataSeqPage.h"
#include "bank/pages/FQZProtokolyItem.h"
#include "model/Posudek.h"
#include "model/ReviewTypeQuorvia.h"
#include "shell/StatusPanels.h"
#include "Kalix/controls/KaOwnerDocument.h"
#include "bank/model/VecnaTHU.h"

namespace {


// The type test comes before the read, so an item that is absent or of another type gives nullptr,
// as does a null object; callers need only one check.
TKaDataObject* Sub(TKaDataObject* o, const char* item)
{
    return o && o->TestData(item) == DT_DATA_OBJECT ? o->GetDataObject(item) : nullptr;
}

// The input of the first cost-value method of the first building object of
// the current state.
TKaDataObject* CostValueInput(TKaReview* review)
{
    TKaObject* object = review ? review->FindObjectBySection("SG_OBJEKTY", false) : nullptr;
    if (!object)
        return nullptr;
    for (unsigned short i = 0; i < object->GetMethodCount(); ++i) {
        TKaMethod* m = object->GetMethod(i);
        // The first method of this kind ends the search, and a method without a variant is passed
        // over. TakeConstructions accepts the null returned when there is none.
        if (m && m->GetVariant() && m->GetVariant()->Kind == kCostKind)
            return m->GetInputData();
    }
    return nullptr;
}

// Rebuilds the protocol's constructions from the method's list "Vybaveni". Both lists are checked
// before the target is cleared, so without usable input the protocol keeps the list it had.
void TakeConstructions(TKaDataObject* protocol, TKaDataObject* input)
{
    if (!input || input->TestData("Vybaveni") != DT_LIST || protocol->TestData("Konstrukce") != DT_LIST)
        return;
    TKaList* target = protocol->GetList("Konstrukce");
    target->Clear();
    TKaList* elements = input->GetList("Vybaveni");
    for (unsigned short i = 0; elements && i < elements->GetSize(); ++i) {
        auto* element = dynamic_cast<TKaDataObject*>(elements->GetItem(i));
        if (!element)
            continue;
        auto* c = new TKaDataClassObject(&DC_QZ_KONSTRUKCE);
        // Assign has to run first, because the three items set below have other names in the
        // source and a later Assign could overwrite them. An element with "ZP" 8.2 and
        // "Rozestavenost" 50 becomes a construction with "Podíl" 8.2 and "Rozestavěnost" 50.
        c->Assign(element);
        c->SetString("Název", element->GetString("Název konstrukce"));
        c->SetDouble("Podíl", element->GetDouble("ZP"));
        c->SetDouble("Rozestavěnost", element->GetDouble("Rozestavenost"));
        target->Insert(c);
    }
}

}  // namespace

TKaDataClassObject* NewQZProtocol(TKaReview* review, TKaDataObject* estimate, TKaDataObject* source,
                                  bool takeConstructions)
{
    auto protocol = std::make_unique<TKaDataClassObject>(&DC_QZ_PROTOKOLY_ITEM);
    // Each value is taken only when the estimate holds the item with the expected type, so an
    // estimate without, say, "INEX" leaves the fresh protocol's own value.
    if (estimate) {
        if (TKaDataObject* pc = Sub(protocol.get(), "Parcelní číslo"))
            if (TKaDataObject* from = Sub(estimate, "Parcelní číslo"))
                pc->Assign(from);
        if (estimate->TestData("Email") == DT_STRING)
            protocol->SetString("Email", estimate->GetString("Email"));
        if (estimate->TestData("Pobočka") == DT_BOOK_CODE)
            protocol->SetBookCode("Pobočka", estimate->GetBookCode("Pobočka").c_str());
        if (estimate->TestData("Pobočka P1") == DT_STRING)
            protocol->SetString("Pobočka P1", estimate->GetString("Pobočka P1"));
        if (estimate->TestData("INEX") == DT_BOOL)
            protocol->SetBool("INEX", estimate->GetBool("INEX"));
    }
    if (source) {
        // The source is applied after the estimate's values, so its data wins over them, and the
        // cost-value method is not consulted at all.
        protocol->Assign(source);
    } else if (takeConstructions) {
        TakeConstructions(protocol.get(), CostValueInput(review));
    }
    TKaList* constructions = protocol->GetList("Konstrukce");
    // Exactly one construction is the refused case: a list of two or more passes, and so does an
    // empty one. On refusal the unique_ptr destroys the half-made protocol.
    if (!source && takeConstructions && constructions && constructions->GetSize() == 1) {
        KaMessageBox(TKaString("Protokol nelze otevřít, protože dosud nejsou nastaveny konstrukce. Na stránce „") +
                         QZCostPageName(review ? review->GetReviewData() : nullptr, false) +
                         "“ zvolte na záložce „Zatřídění“ položku „Typ stavby“.",
                     "Informace", KaBox::Ok | KaBox::IconInformation);
        return nullptr;
    }
    return protocol.release();
}

// The index counts from zero and the caption from one, so index 0 reads "1.". Without a protocol
// only the caption is filled.
TQZProtocolLine QZProtocolLineOf(TKaDataObject* protocol, unsigned index)
{
    TQZProtocolLine line;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%u.", index + 1);
    line.Caption = buf;
    if (!protocol)
        return line;
    line.Date = protocol->GetString("Datum prohlídky");
    // The price in whole crowns with its thousands grouped, as every other
    // amount of the program reads.
    const double price = protocol->GetDouble("Obvyklá cena");
    // NaN, infinities and amounts of 1e15 or more either way are shown as "0 Kč" instead of being
    // handed to the formatter.
    line.Price = std::isfinite(price) && std::fabs(price) < 1e15 ? TKaString(CzechMoneyText(price).c_str())
                                                                  : TKaString("0 Kč");
    line.Note = protocol->GetString("Poznámka");
    return line;
}

// With nothing to remove there is no question and the answer is true. For the second protocol of
// the list, numbered 12/34/56-P1 and with no inspection date, the text reads "Odstranit 2.
// protokol o stavu stavby (číslo 12/34/56-P1) se všemi jeho údaji?".
bool ConfirmProtocolRemoval(TKaList* protocols, TKaDataObject* protocol, bool cut)
{
    if (!protocol)
        return true;
    const unsigned short at = protocols ? protocols->IndexOf(protocol) : 0xFFFF;
    std::string text = cut ? "Vyjmout " : "Odstranit ";
    if (at != 0xFFFF)
        text += std::to_string(at + 1) + ". ";
    text += "protokol o stavu stavby";
    std::string details;
    const TKaString number = protocol->GetString("Číslo protokolu");
    if (!number.IsEmpty())
        details += "číslo " + std::string(number.c_str(), number.Length());
    const TKaString date = protocol->GetString("Datum prohlídky");
    if (!date.IsEmpty())
        details += (details.empty() ? "" : ", ") + std::string("prohlídka ") + std::string(date.c_str(), date.Length());
    if (!details.empty())
        text += " (" + details + ")";
    text += " se všemi jeho údaji?";
    if (cut)
        text += " Protokol přejde do schránky a lze ho vložit zpět (Vložit objekt).";
    return KaMessageBox(text.c_str(), "Potvrzení", KaBox::YesNo | KaBox::IconQuestion) == KaBox::IdYes;
}

// The flag is lowered on both ways out. Were it left up after an exception, protocols added
// normally afterwards would be created without their constructions.
void TQZProtocolSeq::ClipboardCommand(TClipboardCommand command)
{
    FPasting = true;
    try {
        TKaDataSeq::ClipboardCommand(command);
    } catch (...) {
        FPasting = false;
        throw;
    }
    FPasting = false;
}

TFQZProtokoly::TFQZProtokoly(TComponent* AOwner) : TKaFrame(AOwner)
{
    SetName("FQZProtokoly");
    SetBounds(0, 0, 640, 420);
    Label1 = bankpages::MakeListHeading(this, "Seznam protokolů o stavu stavby:");

    KaDataSeq1 = new TQZProtocolSeq(this);
    KaDataSeq1->ItemName = "protokol o stavu stavby";
    KaDataSeq1->SetParent(this);
    KaDataSeq1->SetBounds(8, 32, 624, 380);
    KaDataSeq1->Anchors = TAnchors{akLeft, akTop, akRight, akBottom};
    KaDataSeq1->LastLineText = "Vložte další protokol ...";
    bankpages::BindDataSeqEvents(this, KaDataSeq1);
    // A protocol goes with everything entered in it (its progress, photos
    // and outputs' data) only when the valuer says so.
    KaDataSeq1->OnCanDeleteItem = [this](TObject*, TKaBasic* item, bool& can) {
        can = ConfirmProtocolRemoval(KaDataSeq1->List(), dynamic_cast<TKaDataObject*>(item), KaDataSeq1->IsCutting());
    };
    // The protocol deleted is an edit of the estimate (saved with it, asked
    // for when it closes).
    KaDataSeq1->OnDeleteItem = [this](TObject*, TListItem*) { NotifyEdit(KaDataSeq1); };
    // A pasted protocol takes all of the copied one's data.
    KaDataSeq1->OnPasteItem = [](TObject*, TKaBasic* dest, TKaBasic* src) {
        auto* d = dynamic_cast<TKaDataObject*>(dest);
        auto* s = dynamic_cast<TKaDataObject*>(src);
        if (d && s)
            d->Assign(s);
    };
}

TKaDataObject* TFQZProtokoly::Estimate() const
{
    // Data without a list "Protokoly" counts as no estimate; UpdateFrame then attaches nothing and
    // leaves the list control as it is.
    TKaDataObject* o = ::GetDataObject(this);
    return o && o->TestData("Protokoly") == DT_LIST ? o : nullptr;
}

void TFQZProtokoly::UpdateFrame(int, int)
{
    if (TKaDataObject* est = Estimate())
        KaDataSeq1->AttachedData(est->GetList("Protokoly"), est, nullptr);
}

void TFQZProtokoly::KaDataSeq1SetColumns(TObject*, void*)
{
    // The column order is the order in which showProtocolLine writes: the caption first, then the
    // three subitems. Change both together.
    KaDataSeq1->AddColumn("č.", 30, false);
    KaDataSeq1->AddColumn("datum", 120, false);
    KaDataSeq1->AddColumn("obvyklá cena", 250, false);
    KaDataSeq1->AddColumn("poznámka", 120, true);
}

namespace {

void showProtocolLine(TListItem* line, const TQZProtocolLine& l)
{
    line->Caption = l.Caption.c_str();
    line->SubItems()->Clear();
    line->SubItems()->Add(l.Date.c_str());
    line->SubItems()->Add(l.Price.c_str());
    line->SubItems()->Add(l.Note.c_str());
}

}  // namespace

void TFQZProtokoly::KaDataSeq1FillItems(TObject*, TListItems* Items, TKaList* Objects, void*)
{
    for (unsigned short i = 0; Objects && i < Objects->GetSize(); ++i) {
        auto* protocol = dynamic_cast<TKaDataObject*>(Objects->GetItem(i));
        if (!protocol)
            continue;
        TListItem* line = Items->Add();
        line->Data = protocol;
        // The place in the list numbers the line, even past skipped elements: if the second is no
        // data object, the third still shows "3.".
        showProtocolLine(line, QZProtocolLineOf(protocol, i));
    }
}

void TFQZProtokoly::KaDataSeq1UpdateItem(TObject*, TListItem* Line, void*)
{
    auto* protocol = dynamic_cast<TKaDataObject*>(TKaDataSeq::ObjectOf(Line));
    if (!protocol)
        return;
    TKaList* list = KaDataSeq1->List();
    const unsigned short index = list ? list->IndexOf(protocol) : 0xFFFF;
    // A line not yet in the list is numbered by its place in the view.
    showProtocolLine(Line, QZProtocolLineOf(protocol, index == 0xFFFF ? static_cast<unsigned>(Line->Index()) : index));
}

void TFQZProtokoly::KaDataSeq1CreateItem(TObject*, TKaList*, TKaBasic* Src, TKaBasic*& Dest)
{
    // The paste command makes a plain protocol and copies the pasted one
    // into it; the estimate's constructions do not matter then.
    const bool pasting = KaDataSeq1->Pasting();
    // A refused protocol leaves Dest null, and FMade with it. During a paste the refusal cannot
    // occur, since it applies only when constructions are to be taken.
    Dest = NewQZProtocol(FindOwnerDocument<TKaReview>(this), Estimate(), dynamic_cast<TKaDataObject*>(Src), !pasting);
    FMade = Dest;
}

void TFQZProtokoly::KaDataSeq1CreateInterface(TObject*, TKaBasic* Item)
{
    auto* protocol = dynamic_cast<TKaDataObject*>(Item);
    if (!protocol)
        return;
    // A protocol just added to the list is an edit: the estimate computes
    // what follows (its completion from the constructions) before it shows.
    if (Item == FMade) {
        // Cleared before the notification so that one new protocol is reported once, even if the
        // notification leads back here; opening the protocol again later reports nothing.
        FMade = nullptr;
        NotifyEdit(KaDataSeq1);
    }
    TFQZProtokolyItem* editor = OpenProtocolEditor(FindOwnerDocument<TKaReview>(this), protocol, KaDataSeq1, KaDataSeq1->ItemFocused());
    FLastEditor = editor;
    // The editor frees itself when closed, so the page asks to be told and drops its pointer in
    // Notification.
    if (editor)
        editor->FreeNotification(this);
}

void TFQZProtokoly::Notification(TComponent* AComponent, TOperation Operation)
{
    TKaFrame::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FLastEditor)
        FLastEditor = nullptr;
}

TFQZProtokolyItem* TFQZProtokoly::LastEditor() const { return dynamic_cast<TFQZProtokolyItem*>(FLastEditor); }

TFrame* CreateQZProtokolyPage(TComponent* Owner, TWinControl* Parent)
{
    auto* page = new TFQZProtokoly(Owner);
    page->SetParent(Parent);
    return page;
}

void InstallQZProtokolyPage() { QuorviaServices().CreateQZProtokolyPage = &CreateQZProtokolyPage; }
