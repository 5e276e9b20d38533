/*
 * Shows the deeds of a bank estimate as a list and carries place and verified state between the
 * review and its deeds. UpdateFrame has to run before the list is of use: it stores the layout,
 * attaches the review's parts and rebuilds the columns, which depend on the layout. Opening a line
 * edits its deed in the single-deed dialog, after which the review counts as unverified.
 * Verification runs over the deeds once or twice and writes its outcome to the review. With layout
 * 1 the place is edited here and copied down after a change and again before a deed is opened or
 * verified.
 */
#include "bank/pages/FQZLVMultiFrame.h"

#include <algorithm>
#include <string>

#include "Kalix/controls/KaBars.h"
#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaControlMake.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaDataSeq.h"
#include "bank/model/QZOdhad.h"
#include "bank/model/QZTitleDeeds.h"
#include "bank/pages/FQZLVFrame.h"
#include "bank/pages/LVDialogs.h"
#include "bank/pages/QZLVPlace.h"
#include "bank/services/KatastrVerify.h"
#include "bank/pages/VerificationEdit.h"
#include "bank/services/QZLVCheck.h"
#include "model/Posudek.h"
#include "Kalix/controls/KaOwnerDocument.h"

using kacontrols::Make;

namespace {

// Gives null for a null item, which the callers test for.
TKaDataObject* deedOf(TKaBasic* item)
{
    return item ? item->GetInternalData() : nullptr;
}

}  // namespace

TFQZLVMultiFrame::TFQZLVMultiFrame(TComponent* AOwner) : TKaFrame(AOwner)
{
    SetName("FQZLVMultiFrame");
    SetBounds(0, 0, 780, 600);
    Place = std::make_unique<TQZLVPlace>(this, this, 0, 780, "Katastrální území txt");
    KaPanel2 = Place->KaPanel;
    KaPanel2->SetName("KaPanel2");
    // Data and review are fetched at each use, not captured now, because SetReview can still
    // change the review after construction.
    Place->Data = [this] { return DataObject(); };
    Place->Review = [this] { return Review(); };
    Place->AreaChosen = [this] { PropagatePlace(Review()); };
    Place->StreetEdited = [this] { PropagatePlace(Review()); };

    KaLabel6 = Make<TKaLabel>(this, this, "KaLabel6", 8, 96, 120, 18);
    KaLabel6->SetCaption("Seznam LV:");
    KaDataSeq2 = Make<TKaDataSeq>(this, this, "KaDataSeq2", 8, 116, 560, 300);
    KaDataSeq2->LastLineText = "Vložte další list vlastnictví ...";
    KaDataSeq2->ItemName = "list vlastnictví";
    KaButton2 = Make<TKaButton>(this, this, "KaButton2", 8, 426, 340, 28);
    KaButton2->SetCaption(kLVVerifyCaption);
    KaImageList1 = CreateLVButtonImages(this);
    KaButton2->SetImages(KaImageList1);
    KaButton2->SetImageIndex(kLVImageToVerify);
    KaButton2->OnClick = [this](TObject*) { KaButton2Click(); };

    KaDataSeq2->OnSetColumns = [this](TObject*, void*) {
        KaDataSeq2->AddColumn("Poř. č.", 50, false);
        KaDataSeq2->AddColumn("Číslo LV", 200, true);
        if (FLayout == 2) {
            KaDataSeq2->AddColumn("Katastrální území", 150, true);
            KaDataSeq2->AddColumn("Okres", 150, true);
        }
        KaDataSeq2->AddColumn("Ověřeno v KN", 150, true);
        // The list is as wide as its columns, with room for its frame and a
        // vertical scroll bar: the last column is never cut.
        const int columns = FLayout == 2 ? 50 + 200 + 150 + 150 + 150 : 50 + 200 + 150;
        // With layout 2 the columns add up to 700, giving a width of 724; otherwise 400 + 24 stays
        // below the minimum and the list is 560 wide. The sum above has to follow any change of a
        // column width.
        KaDataSeq2->SetWidth(std::max(560, columns + 24));
    };
    // Fills one line from its deed. The texts must be added in the order of the columns, with the
    // same test for layout 2, or they would land under the wrong headings.
    const auto show = [this](TListItem* line) {
        TKaBasic* part = TKaDataSeq::ObjectOf(line);
        TKaDataObject* deed = deedOf(part);
        TKaList* list = KaDataSeq2->List();
        if (!deed || !list)
            return;
        const unsigned short index = list->IndexOf(part);
        // The number shown counts from 1, so index 0 gives "1."; 0xFFFF, a part not found in the
        // list, gives "0.".
        line->Caption = AnsiString((std::to_string(index == 0xFFFF ? 0 : index + 1) + ".").c_str());
        line->SubItems()->Clear();
        line->SubItems()->Add(AnsiString(deed->GetString("Název").c_str()));
        if (FLayout == 2) {
            line->SubItems()->Add(AnsiString(deed->GetString("KU TXT").c_str()));
            line->SubItems()->Add(AnsiString(deed->GetString("Okres txt").c_str()));
        }
        line->SubItems()->Add(deed->GetBool("IsValidated") ? "ano" : "ne");
    };
    KaDataSeq2->OnFillItems = [show](TObject*, TListItems* items, TKaList* objects, void*) {
        for (unsigned short i = 0; objects && i < objects->GetSize(); ++i) {
            TListItem* line = items->Add();
            // Set before show, which finds the part through the line.
            line->Data = objects->GetItem(i);
            show(line);
        }
    };
    KaDataSeq2->OnUpdateItem = [show](TObject*, TListItem* line, void*) { show(line); };
    // A given part is copied; a null or other source makes the cast null and leads to a new part
    // of the review.
    KaDataSeq2->OnCreateItem = [this](TObject*, TKaList*, TKaBasic* src, TKaBasic*& dest) {
        if (auto* part = dynamic_cast<TKaPart*>(src))
            dest = new TKaPart(*part);
        else
            dest = new TKaPart(Review());
    };
    KaDataSeq2->OnCreateInterface = [this](TObject*, TKaBasic* item) { OpenDeed(deedOf(item)); };
}

// As the single deed's page: the valuation follows the deeds after each
// edit, not when the page is left.
TFQZLVMultiFrame::~TFQZLVMultiFrame() = default;

// A review set explicitly wins over the one found through the owners.
TKaReview* TFQZLVMultiFrame::Review() const
{
    return FReview ? FReview : FindOwnerDocument<TKaReview>(const_cast<TFQZLVMultiFrame*>(this));
}

// Adapts the page to the layout and can be called repeatedly. The place panel shows only with
// layout 1; otherwise top is 0 and the rest moves up into its room.
void TFQZLVMultiFrame::UpdateFrame(int, int layout)
{
    FLayout = layout;
    KaPanel2->SetVisible(layout == 1);
    const int top = layout == 1 ? KaPanel2->Height() : 0;
    KaLabel6->SetTop(top + 8);
    KaDataSeq2->SetTop(top + 28);
    KaButton2->SetTop(top + 338);
    TKaReview* review = Review();
    // Attached only once, but tried again at each call while there was no review yet.
    if (review && !KaDataSeq2->List())
        KaDataSeq2->AttachedData(&review->Parts, review, nullptr);
    const bool verified = review && review->GetReviewData()->GetBool("IsValidated");
    KaButton2->SetImageIndex(verified ? kLVImageVerified : kLVImageToVerify);
    KaButton2->SetCaption(verified ? kLVVerifiedCaption : kLVVerifyCaption);
    KaButton2->Invalidate();
    // Must follow the change of FLayout, which the column handler reads; the lines are then filled
    // to match the new columns.
    KaDataSeq2->ResetColumns();
    RefreshLines();
}

void TFQZLVMultiFrame::RefreshLines() { KaDataSeq2->UpdateAllLines(); }

void TFQZLVMultiFrame::SetValidated(bool validated)
{
    if (TKaReview* review = Review())
        review->GetReviewData()->SetBool("IsValidated", validated);
    KaButton2->SetImageIndex(validated ? kLVImageVerified : kLVImageToVerify);
    KaButton2->SetCaption(validated ? kLVVerifiedCaption : kLVVerifyCaption);
    KaButton2->Invalidate();
}

// Copies the place item by item, each with the getter and setter of its type. The area's name is
// stored under different names: "Katastrální území txt" in the estimate becomes "KU TXT" in the
// deed.
void TFQZLVMultiFrame::CopyPlace(TKaDataObject* deed, bool withDistrictText)
{
    TKaReview* review = Review();
    if (!review || !deed)
        return;
    TKaDataObject* r = review->GetReviewData();
    deed->SetByte("Region", r->GetByte("Region"));
    deed->SetByte("Okres", r->GetByte("Okres"));
    for (const char* item : {"Obec", "KU", "Kód KU", "Kód obce"})
        deed->SetDword(item, r->GetDword(item));
    for (const char* item : {"Kód okres", "Kód region", "Ulice", "ČO"})
        deed->SetString(item, r->GetString(item));
    deed->SetString("KU TXT", r->GetString("Katastrální území txt"));
    if (withDistrictText)
        deed->SetString("Okres txt", r->GetString("Okres txt"));
}

// Order matters here: the building parts are saved, the verification is reset, the new place is
// copied, and only then are parts given back. They are looked up by the deed's "Obec", which
// CopyPlace has just replaced.
void TFQZLVMultiFrame::PropagatePlace(TKaReview* review)
{
    if (!review)
        return;
    // The reset clears the buildings' parts; each gets back its part of the
    // municipality, or the default one, never none.
    std::vector<std::vector<TLVBuildingPart>> kept;
    // One entry for each deed, in the order of the parts; kept[i] below relies on that.
    for (unsigned short i = 0; i < review->GetPartCount(); ++i)
        kept.push_back(LVBuildingParts(review->GetPart(i)->GetData()));
    ResetLVValidation(review, 1);
    SetValidated(false);
    for (unsigned short i = 0; i < review->GetPartCount(); ++i) {
        TKaDataObject* deed = review->GetPart(i)->GetData();
        CopyPlace(deed, true);
        std::vector<TStrCode> parts;
        // Without a bound lexicon the list of parts stays empty and LVGiveBuildingsParts has only
        // the saved ones to work with.
        if (review->GetLexikon().IsBound())
            parts = LVMunicipalityParts(review->GetLexikon(), deed->GetDword("Obec"));
        LVGiveBuildingsParts(deed, parts, kept[i]);
    }
    RefreshLines();
}

// Opens one deed together with its predecessor, from which owners can be copied. Afterwards the
// review loses its verified state whatever was done in the dialog.
void TFQZLVMultiFrame::OpenDeed(TKaDataObject* deed)
{
    TKaReview* review = Review();
    if (!deed || !review)
        return;
    const int c = QZPropertyClass(review->GetReviewData()->GetWord("Typ nemovitosti"));
    // With layout 1 the place belongs to the estimate, so the deed gets the current one before it
    // is shown.
    if (FLayout == 1)
        CopyPlace(deed, false);
    TKaDataObject* previous = nullptr;
    // Starts at 1 because the first deed has no predecessor; for it previous stays null.
    for (unsigned short i = 1; i < review->GetPartCount(); ++i)
        if (review->GetPart(i)->GetData() == deed)
            previous = review->GetPart(static_cast<unsigned short>(i - 1))->GetData();
    OpenLVDeedDialog(review, deed, previous, c == 4 || c == 5, FLayout);
    RefreshLines();
    SetValidated(false);
}

// Verifies all deeds and records one result for the whole review. FVerifying and the disabled
// button keep a second click from starting another run inside this one.
void TFQZLVMultiFrame::KaButton2Click()
{
    TKaReview* review = Review();
    if (!review || FVerifying)
        return;
    FVerifying = true;
    KaButton2->SetEnabled(false);
    // Spans the whole run: created before CopyPlace changes the first deed, and told Done only
    // after the result is stored and the lines are redrawn.
    TVerificationEdit edit(review, KaButton2);
    std::vector<TKaString> problems;
    if (FLayout == 1)
        for (unsigned short i = 0; i < review->GetPartCount(); ++i)
            CopyPlace(review->GetPart(i)->GetData(), false);
    // The owners' names the cadastre replaces are told at the end.
    const std::vector<TLVOwnerName> names = LVOwnerNames(CountedTitleDeeds(review));
    bool verified = CheckLVDeeds(review, problems);
    if (!verified) {
        // A second run over what the first verified and repaired (a unit
        // whose building lies on a later deed passes now).
        problems.clear();
        // Only what this run still finds is reported, as the problems of the first were cleared.
        verified = CheckLVDeeds(review, problems);
        if (!verified)
            ShowLVProblems(problems);
    }
    if (IKatastrEval* window = KatastrEvalWindow())
        window->EndVerification();
    KaButton2->SetEnabled(true);
    FVerifying = false;
    SetValidated(verified);
    RefreshLines();
    edit.Done();
    TellLVOwnersRenamed(names);
}
