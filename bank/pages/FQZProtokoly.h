// Page 11 of the bank estimate, "Protokoly o stavu stavby": the inspection
// protocols of a building under construction in a data sequence. A new
// protocol is pre-filled from the estimate and from the constructions of its
// cost-value method; a protocol opens in the protocol editor, a modeless
// child window of the estimate's window.
#pragma once

#include "Kalix/controls/KaForm.h"
#include "Kalix/lists/KaDataSeq.h"
#include "platform/vcl/StdCtrls.h"

class TKaDataObject;
class TKaDataClassObject;
class TKaReview;
class TFQZProtokolyItem;

// The protocols' data sequence: its clipboard commands (of its context menu
// or the main window's) create pasted copies, which keep the copied
// protocol's data whole.
class TQZProtocolSeq : public TKaDataSeq {
public:
    explicit TQZProtocolSeq(TComponent* AOwner) : TKaDataSeq(AOwner) {}
    void ClipboardCommand(TClipboardCommand command) override;
    // True while a clipboard command runs (a paste makes its element).
    bool Pasting() const { return FPasting; }

private:
    bool FPasting = false;
};

class TFQZProtokoly : public TKaFrame, public TKaComputedFields {
public:
    explicit TFQZProtokoly(TComponent* AOwner);

    TLabel* Label1 = nullptr;  // "Seznam protokolů o stavu stavby:"
    TQZProtocolSeq* KaDataSeq1 = nullptr;

    // Attaches the list "Protokoly" with the estimate as context.
    void UpdateFrame(int A, int B) override;

    void KaDataSeq1SetColumns(TObject* Sender, void* Data);
    void KaDataSeq1FillItems(TObject* Sender, TListItems* Items, TKaList* Objects, void* Data);
    void KaDataSeq1UpdateItem(TObject* Sender, TListItem* Line, void* Data);
    void KaDataSeq1CreateItem(TObject* Sender, TKaList* Objects, TKaBasic* Src, TKaBasic*& Dest);
    void KaDataSeq1CreateInterface(TObject* Sender, TKaBasic* Item);

    // The editor opened last from this page (none when it was closed).
    TFQZProtokolyItem* LastEditor() const;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TKaDataObject* Estimate() const;
    TComponent* FLastEditor = nullptr;
    // The protocol the list made last, until its editor opens.
    TKaBasic* FMade = nullptr;
};

// A new protocol of the estimate (steps of "Vložte další protokol ..."): a
// fresh DC_QZ_PROTOKOLY_ITEM with the estimate's parcel number, e-mail,
// branch and INEX; with a source all of the source's data; otherwise the
// constructions of the first cost-value method ("Vecna THU") of the first
// building object. None (after the information box) when the protocol then
// has exactly one construction. Without takeConstructions (the blank a
// paste fills) neither the method's constructions nor the refusal apply.
TKaDataClassObject* NewQZProtocol(TKaReview* review, TKaDataObject* estimate, TKaDataObject* source,
                                  bool takeConstructions = true);
// The texts of a protocol's line: caption, inspection date, usual price
// in whole crowns ("1250000 Kč"), note.
struct TQZProtocolLine {
    TKaString Caption, Date, Price, Note;
};
TQZProtocolLine QZProtocolLineOf(TKaDataObject* protocol, unsigned index);
// The question before a protocol of the list is deleted (Delete, "Odstranit
// objekt", a cut), naming it by its place, number and inspection date; true
// when the valuer answers Ano.
bool ConfirmProtocolRemoval(TKaList* protocols, TKaDataObject* protocol, bool cut = false);

// The page factory of the review type's slot, and its installation.
TFrame* CreateQZProtokolyPage(TComponent* Owner, TWinControl* Parent);
void InstallQZProtokolyPage();
