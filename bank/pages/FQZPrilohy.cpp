/*
 * Shows the estimate's list "Podklady" in a data sequence, with a bar and a label for the size of
 * its embedded files. UpdateFrame attaches the list; from then on the sequence calls the handlers
 * here to set its columns, fill and update its lines, create entries and open one in the dialog.
 * The handlers that change lines end in UpdateSize, which adds nothing up itself: it reads
 * "Podklady size" from the same data object. An edit therefore has to be reported before the size
 * is read again.
 */
#include "bank/pages/FQZPrilohy.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "Kalix/core/Kacomdef.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/QZPodklady.h"
#include "bank/pages/DataSeqPage.h"
#include "bank/pages/FQZPrilohyItem.h"
#include "model/ReviewTypeQuorvia.h"
#include "platform/vcl/Graphics.h"


namespace {

constexpr int kPodkladImage = 3;
constexpr int kPrilohaImage = 4;

// The page's pictures, in the order the lines name them: the first three are
// not used by this page's lines and stay empty; 3 is a written sheet with a
// turned corner ("Podklad"), 4 a paper clip ("Příloha").
void DrawDocumentIcons(TImageList* list)
{
    // A picture is added for each index from 0 to 4, also the unused ones, because a line names
    // its picture by position; leaving one out would shift 3 and 4. The fuchsia ground is the mask
    // colour, so an index with nothing drawn on it is fully transparent.
    for (int index = 0; index <= kPrilohaImage; ++index) {
        TBitmap bmp;
        bmp.SetSize(16, 16);
        TCanvas* c = bmp.Canvas();
        c->Brush()->SetColor(clFuchsia);
        c->FillRect(Rect(0, 0, 16, 16));
        c->Pen()->SetWidth(1);
        if (index == kPodkladImage) {
            c->Pen()->SetColor(TColor(0x00404040));
            c->Brush()->SetColor(clWhite);
            c->Polygon({Point(3, 1), Point(10, 1), Point(13, 4), Point(13, 14), Point(3, 14)});
            c->MoveTo(10, 1);
            c->LineTo(10, 4);
            c->LineTo(13, 4);
            c->Pen()->SetColor(TColor(0x00A06020));
            for (int y = 6; y <= 12; y += 2) {
                c->MoveTo(5, y);
                c->LineTo(12, y);
            }
        } else if (index == kPrilohaImage) {
            c->Pen()->SetColor(TColor(0x00606060));
            c->Pen()->SetWidth(2);
            c->MoveTo(10, 4);
            c->LineTo(10, 12);
            c->LineTo(8, 14);
            c->LineTo(6, 12);
            c->LineTo(6, 3);
            c->LineTo(8, 1);
            c->LineTo(12, 1);
            c->LineTo(13, 3);
            c->LineTo(13, 12);
        }
        list->AddMasked(&bmp, clFuchsia);
    }
}

}  // namespace

// Counts in whole hundredths of a megabyte, so the rounding happens once and the two parts agree:
// 4173332 bytes give 398, shown as "3,98". The remainder is padded to two digits, so 105 reads
// "1,05" and not "1,5". The comma is written by hand and does not depend on the locale.
std::string AttachmentSizeText(std::uint64_t bytes)
{
    constexpr double kMegabyte = 1024.0 * 1024.0;
    const long long hundredths = std::llround(static_cast<double>(bytes) / kMegabyte * 100.0);
    char text[64];
    std::snprintf(text, sizeof text, "%lld,%02lld MB z %lld MB", hundredths / 100, hundredths % 100,
                  static_cast<long long>(qzpodklady::kRecommendedSize / (1024u * 1024u)));
    return text;
}

TFQZPrilohy::TFQZPrilohy(TComponent* AOwner) : TKaFrame(AOwner)
{
    SetName("FQZPrilohy");
    SetBounds(0, 0, 640, 420);
    Label1 = bankpages::MakeListHeading(this, "Seznam podkladů/příloh:");

    Panel1 = new TPanel(this);
    Panel1->SetParent(this);
    Panel1->SetBounds(0, 350, 640, 70);
    Label2 = new TLabel(Panel1);
    Label2->SetParent(Panel1);
    Label2->SetCaption("Ukazatel využítí maximální doporučené velikosti příloh:");
    Label2->SetBounds(8, 8, 560, 20);
    ProgressBar1 = new TProgressBar(Panel1);
    ProgressBar1->SetParent(Panel1);
    ProgressBar1->SetBounds(8, 34, 480, 20);
    ProgressBar1->SetMin(0);
    // The bar counts in bytes, so UpdateSize can pass the size to it unscaled.
    ProgressBar1->SetMax(static_cast<int>(qzpodklady::kRecommendedSize));
    LabelSize = new TLabel(Panel1);
    LabelSize->SetParent(Panel1);
    LabelSize->SetName("LabelSize");
    LabelSize->SetBounds(496, 36, 136, 20);

    KaDataSeq1 = new TKaDataSeq(this);
    KaDataSeq1->SetParent(this);
    KaDataSeq1->SetBounds(8, 32, 624, 310);
    KaDataSeq1->LastLineText = "Vložte další objekt ...";
    bankpages::BindDataSeqEvents(this, KaDataSeq1);
    ImageList1 = new TImageList(this);
    ImageList1->SetName("ImageList1");
    DrawDocumentIcons(ImageList1);
    KaDataSeq1->SmallImages = ImageList1;
    KaDataSeq1->StateImages = ImageList1;
    // Assigned after the common binding, so this handler is the one in force for deletions.
    KaDataSeq1->OnDeleteItem = [this](TObject* s, TListItem* l) { KaDataSeq1DeleteItem(s, l); };
}

// Both fields are tested for presence and type, so a caller that gets an object may read them
// without a further test. Null means that the page has no such data.
TKaDataObject* TFQZPrilohy::Documents() const
{
    TKaDataObject* o = ::GetDataObject(this);
    return o && o->TestData("Podklady") == DT_LIST && o->TestData("Podklady size") == DT_DWORD ? o : nullptr;
}

void TFQZPrilohy::UpdateFrame(int A, int B)
{
    (void)A;
    (void)B;
    // Without the data the page is left as it stands: nothing is attached and the size is not
    // redrawn.
    TKaDataObject* docs = Documents();
    if (!docs)
        return;
    KaDataSeq1->AttachedData(docs->GetList("Podklady"), docs, nullptr);
    UpdateSize();
}

void TFQZPrilohy::UpdateSize()
{
    // The size the estimate computed of its embedded files.
    TKaDataObject* docs = Documents();
    // Without data the size counts as zero and the label reads "0,00 MB".
    const std::uint32_t size = docs ? docs->GetDword("Podklady size") : 0;
    // The bar ends at the recommended maximum; a larger total fills it.
    ProgressBar1->SetPosition(static_cast<int>(size > qzpodklady::kRecommendedSize ? qzpodklady::kRecommendedSize : size));
    // Beside it the size itself against the maximum of 4 MB, in MB with two
    // decimals: two sizes near the end of the bar read apart.
    LabelSize->SetCaption(AttachmentSizeText(size).c_str());
}

// The order must match showAttachmentLine: the first column shows the line's caption, the other
// three its subitems in the order they are added.
void TFQZPrilohy::KaDataSeq1SetColumns(TObject*, void*)
{
    KaDataSeq1->AddColumn("Číslo", 60, false);
    KaDataSeq1->AddColumn("Název", 200, true);
    KaDataSeq1->AddColumn("Počet stran", 120, false);
    KaDataSeq1->AddColumn("Elektronická příloha", 120, false);
}

namespace {

void showAttachmentLine(TListItem* line, const qzpodklady::ListLine& l)
{
    line->Caption = l.caption.c_str();
    line->ImageIndex = l.imageIndex;
    line->StateIndex = l.stateIndex;
    // An update comes with a line that already has its subitems; without the clearing, the new
    // texts would be appended behind the old ones and stay out of the columns.
    line->SubItems()->Clear();
    line->SubItems()->Add(l.name.c_str());
    line->SubItems()->Add(l.pages.c_str());
    line->SubItems()->Add(l.electronic.c_str());
}

}  // namespace

void TFQZPrilohy::KaDataSeq1FillItems(TObject*, TListItems* Items, TKaList* Objects, void*)
{
    // The index also counts objects that are skipped, so the position given to LineOf is the one
    // in the list and not the one among the lines.
    for (unsigned short i = 0; i < Objects->GetSize(); ++i) {
        auto* entry = dynamic_cast<TKaDataObject*>(Objects->GetItem(i));
        if (!entry)
            continue;
        TListItem* line = Items->Add();
        line->Data = entry;
        showAttachmentLine(line, qzpodklady::LineOf(entry, i, false));
    }
    UpdateSize();
}

void TFQZPrilohy::KaDataSeq1UpdateItem(TObject*, TListItem* Line, void*)
{
    auto* entry = dynamic_cast<TKaDataObject*>(TKaDataSeq::ObjectOf(Line));
    if (!entry)
        return;
    TKaList* list = KaDataSeq1->List();
    // IndexOf answers 0xFFFF for an entry not in the list; that case and a missing list both fall
    // back to position 0.
    const unsigned short index = list ? list->IndexOf(entry) : 0;
    showAttachmentLine(Line, qzpodklady::LineOf(entry, index == 0xFFFF ? 0 : index, true));
    UpdateSize();
}

// A source of the data class type is copied; with no source, or one of another type, a blank entry
// of DC_QZ_PODKLAD is made, so Dest is set in either case.
void TFQZPrilohy::KaDataSeq1CreateItem(TObject*, TKaList*, TKaBasic* Src, TKaBasic*& Dest)
{
    auto* source = dynamic_cast<TKaDataClassObject*>(Src);
    Dest = source ? new TKaDataClassObject(source) : new TKaDataClassObject(&DC_QZ_PODKLAD);
}

void TFQZPrilohy::KaDataSeq1CreateInterface(TObject*, TKaBasic* Item)
{
    auto* entry = dynamic_cast<TKaDataObject*>(Item);
    if (!entry)
        return;
    // Returns only after the modal dialog has closed, so the line updated next shows what was
    // changed in it. If no line has the focus, none is updated.
    OpenPrilohyItem(this, entry);
    if (TListItem* line = KaDataSeq1->ItemFocused())
        KaDataSeq1->UpdateLine(line);
}

void TFQZPrilohy::KaDataSeq1DeleteItem(TObject*, TListItem*)
{
    // The entry removed is an edit: the estimate computes its size again.
    NotifyEdit(KaDataSeq1);
    UpdateSize();
}

void TFQZPrilohy::ShowComputed()
{
    // The bar and the label are set by code and have no field of their own, so they are refreshed
    // here beside the computed fields.
    UpdateSize();
    ShowComputedFields(this);
}

TFrame* CreateQZPrilohyPage(TComponent* Owner, TWinControl* Parent)
{
    auto* page = new TFQZPrilohy(Owner);
    page->SetParent(Parent);
    return page;
}

void InstallQZPrilohyPage()
{
    QuorviaServices().CreateQZPrilohyPage = CreateQZPrilohyPage;
}
