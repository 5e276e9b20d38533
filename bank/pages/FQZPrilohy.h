// Page 6 of the bank estimate, "Podklady a přílohy": the documents and
// attachments of the estimate in a data sequence, and how much of the
// recommended maximum size of embedded files they use.
#pragma once

#include <cstdint>
#include <string>

#include "Kalix/controls/KaForm.h"
#include "Kalix/lists/KaDataSeq.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/StdCtrls.h"

class TKaDataObject;

class TFQZPrilohy : public TKaFrame, public TKaComputedFigures {
public:
    explicit TFQZPrilohy(TComponent* AOwner);

    TLabel* Label1 = nullptr;       // "Seznam podkladů/příloh:"
    TKaDataSeq* KaDataSeq1 = nullptr;
    TPanel* Panel1 = nullptr;       // the size panel
    TLabel* Label2 = nullptr;       // "Ukazatel využítí maximální doporučené velikosti příloh:"
    TProgressBar* ProgressBar1 = nullptr;
    TLabel* LabelSize = nullptr;    // the size against the maximum: "3,98 MB z 4 MB"
    // The lines' pictures: image 3 marks a "Podklad", image 4 (as the state
    // picture) a "Příloha".
    TImageList* ImageList1 = nullptr;

    // Attaches the list "Podklady" and recomputes the size.
    void UpdateFrame(int A, int B) override;

    void KaDataSeq1SetColumns(TObject* Sender, void* Data);
    void KaDataSeq1FillItems(TObject* Sender, TListItems* Items, TKaList* Objects, void* Data);
    void KaDataSeq1UpdateItem(TObject* Sender, TListItem* Line, void* Data);
    void KaDataSeq1CreateItem(TObject* Sender, TKaList* Objects, TKaBasic* Src, TKaBasic*& Dest);
    void KaDataSeq1CreateInterface(TObject* Sender, TKaBasic* Item);
    void KaDataSeq1DeleteItem(TObject* Sender, TListItem* Line);

    // The bar shows the size of the embedded files the estimate computed.
    void ShowComputed() override;

private:
    TKaDataObject* Documents() const;
    void UpdateSize();
};

// The attachments' size as the page shows it beside its bar: megabytes with
// two decimals against the recommended maximum ("3,98 MB z 4 MB").
std::string AttachmentSizeText(std::uint64_t bytes);


// The page factory of the review type's slot.
TFrame* CreateQZPrilohyPage(TComponent* Owner, TWinControl* Parent);
// The bank review type's page "Podklady a přílohy" (the program installs
// it with the other bank pages); its entries open in the attachment dialog.
void InstallQZPrilohyPage();
