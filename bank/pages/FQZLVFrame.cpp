/*
 * Shows and edits one title deed: its number and place, and four sheets with its owners,
 * buildings, parcels and units, which can be verified in the cadastre line by line or together.
 * The constructor builds the panels and BuildSheets the sheets with their handlers; UpdateFrame
 * then picks the panels for a mode and Stack lays them out. Edits that matter to the cadastre
 * clear the verified marks through SetValidated, which also empties the cached building choice of
 * the units. Lines refer to one another by the number in "Index", which NewLine gives out across
 * all deeds of the review. At the end stand the function that creates the page, for one deed or
 * several, and its registration.
 */
#include "bank/pages/FQZLVFrame.h"

#include <algorithm>

#include <cstring>
#include <string>
#include <vector>

#include "Kalix/controls/KaBars.h"
#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaControlMake.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/core/Validate.h"
#include "Kalix/lists/KaCellEnable.h"
#include "Kalix/lists/KaSheet.h"
#include "bank/model/QZLVRules.h"
#include "bank/model/QZOdhad.h"
#include "bank/model/QZTitleDeeds.h"
#include "bank/model/QZLVReferences.h"
#include "bank/model/QZVazby.h"
#include "bank/pages/FQZLVMultiFrame.h"
#include "bank/pages/LVDialogs.h"
#include "bank/pages/LVClipboardReferences.h"
#include "bank/pages/QZLVPlace.h"
#include "bank/services/KatastrVerify.h"
#include "bank/pages/VerificationEdit.h"
#include "bank/services/KatastrViewer.h"
#include "bank/services/QZLVCheck.h"
#include "model/Posudek.h"
#include "model/ReviewTypeQuorvia.h"
#include "platform/lexicon/Lexikon.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/Graphics.h"
#include "Kalix/controls/KaOwnerDocument.h"
#include "bank/pages/QZPageControls.h"

using KaValidate::ValidateNonZeroInt;
using KaValidate::ValidateStringPNUM1;
using KaValidate::ValidateStringPNUM3;
using KaValidate::ValidateStringPNUM5;

const char* const kLVVerifyCaption = "Ověřit v katastru nemovitostí";
const char* const kLVVerifiedCaption = "Úspěšně ověřeno v katastru nemovitostí";

namespace {

using kacontrols::Make;

// One column of a sheet. Item names the item of the line's data the column edits; it is empty for
// the static and button columns.
struct LVColumn {
    const char* Caption;
    const char* Item;
    TGridColumnType Type;
    int Width;
    TAlignment Align;
};

// Wide enough for the sheets' columns side by side, each as wide as its
// heading and its longest choice text.
constexpr int kLVFrameWidth = 910;
// The sheet panels are 24 higher than this: the sheet starts at 20 under its heading and ends at
// 150 of the panel's 154.
constexpr int kSheetHeight = 130;

// Makes a sheet bound to the named list of the deed. The count has to equal the length of the
// column array, since the loop reads that many entries.
TKaSheet* sheet(TComponent* owner, TWinControl* parent, const char* name, const char* list, const char* extra,
                const LVColumn* columns, int count)
{
    auto* s = Make<TKaSheet>(owner, parent, name, 8, 20, kLVFrameWidth - 20, kSheetHeight);
    s->SetReference(list);
    s->ExtraLineText = extra;
    for (int i = 0; i < count; ++i) {
        TGridColumn* c = s->Columns()->Add();
        c->SetCaption(columns[i].Caption);
        c->SetReference(columns[i].Item);
        c->SetColumnType(columns[i].Type);
        c->SetWidth(columns[i].Width);
        c->SetContentAlignment(columns[i].Align);
    }
    return s;
}

// Gives null for a row that holds no data: a negative one, such as the row above the first, one
// past the last line, or one that would not fit the 16-bit row number.
TKaDataObject* row(TKaSheet* s, int r)
{
    return r >= 0 && r < static_cast<int>(s->GetLineCnt()) && r <= 0xFFFF
               ? s->GetRowDataObject(static_cast<unsigned short>(r))
               : nullptr;
}

// The caption of a line's verification button.
AnsiString verifyCaption(TKaDataObject* line, const char* verified)
{
    // A manual line is not verified in the cadastre, so its button stays without a caption.
    if (!line || line->GetBool("IsManual"))
        return "";
    return line->GetBool("IsValidated") ? verified : "Ověřit v KN";
}

// Takes the line's verified mark away and empties the named text items. The line must not be null;
// the handlers test it before they call.
void clear(TKaDataObject* line, std::initializer_list<const char*> items)
{
    line->SetBool("IsValidated", false);
    for (const char* item : items)
        line->SetString(item, "");
}


bool unitEstimate(TKaReview* review)
{
    // Without a review the class is 0, which makes the answer false.
    const int c = review ? QZPropertyClass(review->GetReviewData()->GetWord("Typ nemovitosti")) : 0;
    return c == 4 || c == 5;
}

// Every deed of the review, counted or not.
template <class Fn>
void eachDeed(TKaReview* review, Fn&& fn)
{
    // The test of the review stands in the loop condition, so callers can pass Review() unchecked;
    // with null nothing is visited.
    for (unsigned short i = 0; review && i < review->GetPartCount(); ++i)
        fn(review->GetPart(i)->GetData());
}

}  // namespace

// Draws the pictures instead of loading them. Their order is their image index: 0 the tick, 1 the
// cross, 2 the sheet with the glass, so a new picture belongs at the end.
TKaImageList* CreateLVButtonImages(TComponent* owner)
{
    auto* list = new TKaImageList(owner);
    list->SetName("KaImageList1");
    list->SetWidth(16);
    list->SetHeight(16);
    // Magenta fills the background and AddMasked makes it transparent, so no picture may draw with
    // this colour.
    const TColor transparent = TColor(0x00FF00FF);
    for (int kind = 0; kind < 3; ++kind) {
        TBitmap bmp;
        bmp.SetSize(16, 16);
        TCanvas* c = bmp.Canvas();
        c->Brush()->SetColor(transparent);
        c->FillRect(Rect(0, 0, 16, 16));
        if (kind == 0) {
            // A green tick.
            c->Pen()->SetColor(TColor(0x00008000));
            c->Pen()->SetWidth(3);
            c->MoveTo(2, 8);
            c->LineTo(6, 12);
            c->LineTo(14, 3);
        } else if (kind == 1) {
            // A red cross.
            c->Pen()->SetColor(TColor(0x000000C0));
            c->Pen()->SetWidth(3);
            c->MoveTo(3, 3);
            c->LineTo(13, 13);
            c->MoveTo(13, 3);
            c->LineTo(3, 13);
        } else {
            // A sheet of the deed under a magnifying glass.
            c->Pen()->SetWidth(1);
            c->Pen()->SetColor(TColor(0x00808080));
            c->Brush()->SetColor(clWhite);
            c->Rectangle(1, 1, 11, 14);
            c->Pen()->SetColor(TColor(0x00A0A0A0));
            // Three lines of text, at heights 4, 7 and 10.
            for (int y = 4; y <= 10; y += 3) {
                c->MoveTo(3, y);
                c->LineTo(9, y);
            }
            // TColor keeps blue in the high byte and red in the low one, so this rim is dark blue
            // and the fill below it light blue.
            c->Pen()->SetColor(TColor(0x00804000));
            c->Pen()->SetWidth(2);
            c->Brush()->SetColor(TColor(0x00FFE8C0));
            c->Ellipse(6, 5, 13, 12);
            c->Pen()->SetWidth(3);
            c->MoveTo(12, 11);
            c->LineTo(15, 14);
        }
        list->AddMasked(&bmp, transparent);
    }
    return list;
}

TFQZLVFrame::TFQZLVFrame(TComponent* AOwner) : TKaFrame(AOwner)
{
    SetName("FQZLVFrame");
    SetBounds(0, 0, kLVFrameWidth, 900);
    // Both tables are made once and belong to the frame. The sheets get the bare pointers, so the
    // tables must last as long as the sheets ask for them.
    FOwnerTypes.reset(SelItemsFromCodeTable(OwnerTypeTable));
    FBuildingTypes.reset(SelItemsFromCodeTable(LVBuildingKindTable()));
    KaImageList1 = CreateLVButtonImages(this);

    KaScrollBox1 = Make<TKaScrollBox>(this, this, "KaScrollBox1", 0, 0, kLVFrameWidth, 900);
    KaScrollBox1->SetAlign(alClient);
    TWinControl* const box = KaScrollBox1;

    KaPanel9 = Make<TKaPanel>(this, box, "KaPanel9", 0, 0, kLVFrameWidth - 16, 34);
    qzpage::Label(this, KaPanel9, "KaLabel19", "Číslo LV:", 8, 9, 70);
    KaStringEdit1 = Make<TKaStringEdit>(this, KaPanel9, "KaStringEdit1", 80, 7, 100, 20);
    KaStringEdit1->SetReference("Název");

    Place = std::make_unique<TQZLVPlace>(this, box, 34, kLVFrameWidth - 16, "KU TXT");
    // The place brings its own panel; held here, it is stacked and hidden together with the
    // others.
    KaPanel1 = Place->KaPanel;
    Place->SingleAreaOf536032 = true;
    // Asked at each use and not stored, because the frame can be given its review after it is
    // built.
    Place->Data = [this] { return Deed(); };
    Place->Review = [this] { return Review(); };
    Place->AreaChosen = [this] {
        if (TKaDataObject* deed = Deed()) {
            // The reset clears the buildings' parts; each gets back its part
            // of the municipality, or the default one, never none.
            const auto kept = LVBuildingParts(deed);
            // Runs after the parts were read into kept; the other way round there would be nothing
            // left to give back.
            ResetDeedValidation(deed, true);
            LVGiveBuildingsParts(deed, PartsOf(deed->GetDword("Obec")), kept);
        }
        // Repainted once, when the cascade is over.
        for (TKaSheet* s : {KaSheet2, KaSheet3, KaSheet4})
            s->Invalidate();
        // The choice of buildings lists the deeds of one cadastral area, so a new area makes the
        // rows kept for it wrong.
        FUnitBuildings.clear();
        SetValidated(false);
    };

    KaPanel2 = Make<TKaPanel>(this, box, "KaPanel2", 0, 0, kLVFrameWidth - 16, kSheetHeight + 24);
    KaLabel11 = qzpage::Label(this, KaPanel2, "KaLabel11", "VLASTNÍCI", 8, 2, 90);
    // Visible just while a previous deed is set; UpdateFrame decides it.
    KaButton3 = Make<TKaButton>(this, KaPanel2, "KaButton3", kLVFrameWidth - 360, 0, 330, 19);
    KaButton3->SetCaption("Zkopírovat vlastníky z předcházejícího LV");
    KaButton3->SetImages(KaImageList1);
    KaButton3->SetImageIndex(2);
    KaButton3->OnClick = [this](TObject*) { KaButton3Click(); };

    // This panel, KaPanel10 and KaPanel8 are heading bars with a deed number of their own for the
    // buildings, units and parcels. They appear in the layout for modes other than 0 and 1, where
    // KaPanel9 is hidden.
    KaPanel7 = Make<TKaPanel>(this, box, "KaPanel7", 0, 0, kLVFrameWidth - 16, 68);
    qzpage::Label(this, KaPanel7, "KaLabel7", "STAVBY", 8, 6, 70);
    qzpage::Label(this, KaPanel7, "KaLabel8", "Číslo LV:", 80, 6, 70);
    KaStringEdit4 = Make<TKaStringEdit>(this, KaPanel7, "KaStringEdit4", 150, 4, 100, 20);
    KaStringEdit4->SetReference("LVStavba");
    // The note, in two lines.
    qzpage::Label(this, KaPanel7, "KaLabel20",
          "Poznámka: v případě budov, které mají více částí (vchodů) je nutno do položky Číslo budovy ", 8, 28,
          kLVFrameWidth - 32);
    qzpage::Label(this, KaPanel7, "KaLabel23", "zadat všechny části budovy. Lze použít zápis 123,124,125,126 nebo 123-126.  ",
          8, 46, kLVFrameWidth - 32);
    KaPanel3 = Make<TKaPanel>(this, box, "KaPanel3", 0, 0, kLVFrameWidth - 16, kSheetHeight + 24);
    KaLabel12 = qzpage::Label(this, KaPanel3, "KaLabel12", "STAVBY", 8, 2, 90);

    KaPanel10 = Make<TKaPanel>(this, box, "KaPanel10", 0, 0, kLVFrameWidth - 16, 30);
    qzpage::Label(this, KaPanel10, "KaLabel21", "JEDNOTKY", 8, 6, 70);
    qzpage::Label(this, KaPanel10, "KaLabel22", "Číslo LV:", 80, 6, 70);
    KaStringEdit7 = Make<TKaStringEdit>(this, KaPanel10, "KaStringEdit7", 150, 4, 100, 20);
    // The same item as in KaStringEdit1. The two edits are not on screen together: one sits in the
    // panel of modes 0 and 1, the other in a panel of the remaining layout.
    KaStringEdit7->SetReference("Název");
    KaPanel5 = Make<TKaPanel>(this, box, "KaPanel5", 0, 0, kLVFrameWidth - 16, kSheetHeight + 24);
    KaLabel14 = qzpage::Label(this, KaPanel5, "KaLabel14", "JEDNOTKY", 8, 2, 90);

    KaPanel8 = Make<TKaPanel>(this, box, "KaPanel8", 0, 0, kLVFrameWidth - 16, 30);
    qzpage::Label(this, KaPanel8, "KaLabel9", "POZEMKY", 8, 6, 70);
    qzpage::Label(this, KaPanel8, "KaLabel10", "Číslo LV:", 80, 6, 70);
    KaStringEdit5 = Make<TKaStringEdit>(this, KaPanel8, "KaStringEdit5", 150, 4, 100, 20);
    KaStringEdit5->SetReference("LVPozemek");
    KaCheckBox1 = Make<TKaCheckBox>(this, KaPanel8, "KaCheckBox1", 262, 5, 120, 20);
    KaCheckBox1->SetTextAlignment(taRight);
    KaCheckBox1->SetCaption("dtto stavba");
    KaCheckBox1->SetReference("DttoLV");
    KaPanel4 = Make<TKaPanel>(this, box, "KaPanel4", 0, 0, kLVFrameWidth - 16, kSheetHeight + 24);
    KaLabel13 = qzpage::Label(this, KaPanel4, "KaLabel13", "POZEMKY", 8, 2, 90);

    KaPanel6 = Make<TKaPanel>(this, box, "KaPanel6", 0, 0, kLVFrameWidth - 16, 40);
    KaButton2 = Make<TKaButton>(this, KaPanel6, "KaButton2", 8, 7, 340, 26);
    KaButton2->SetCaption(kLVVerifyCaption);
    KaButton2->SetImages(KaImageList1);
    KaButton2->SetImageIndex(kLVImageToVerify);
    KaButton2->OnClick = [this](TObject*) { KaButton2Click(); };
    KaButton1 = Make<TKaButton>(this, KaPanel6, "KaButton1", kLVFrameWidth - 140, 7, 110, 26);
    KaButton1->SetCaption("OK");
    KaButton1->SetImages(KaImageList1);
    KaButton1->SetImageIndex(0);
    // A page needs no closing button; the deed dialog shows it in ShowDeed and attaches the
    // closing to it.
    KaButton1->SetVisible(false);

    // A sheet wider than its panel (its columns) widens the panel, and the
    // frame's scroll box scrolls sideways to it.
    for (TKaPanel* p : {KaPanel2, KaPanel3, KaPanel4, KaPanel5})
        p->GrowToContent = true;

    // One check serves all four deed numbers, so the page and the dialog accept the same forms.
    const auto validateNumber = [](TObject*, const TKaString& value, TKaString& message, bool& result) {
        result = ValidateLVNumber(value, message);
    };
    for (TKaStringEdit* e : {KaStringEdit1, KaStringEdit4, KaStringEdit5, KaStringEdit7})
        e->OnValidate = validateNumber;
    // The loading flag tells a value read from the data from one typed by the user. Without the
    // test, opening a verified deed would take its mark away.
    const auto edited = [this](TObject*, const TKaString&, bool loading) {
        if (!loading)
            SetValidated(false);
    };
    KaStringEdit1->OnChangeData = edited;
    KaStringEdit5->OnChangeData = edited;
    KaStringEdit7->OnChangeData = edited;
    KaStringEdit4->OnChangeData = [this](TObject*, const TKaString& value, bool loading) {
        TKaDataObject* deed = Deed();
        // While the parcels share the buildings' deed number, a change here is written to their
        // item as well, and the disabled edit is read again to show it.
        if (deed && deed->GetBool("DttoLV")) {
            deed->SetString("LVPozemek", value);
            KaStringEdit5->GetData();
        }
        if (!loading)
            SetValidated(false);
    };
    KaCheckBox1->OnChangeData = [this](TObject*, bool dtto, bool) {
        // Runs for loaded values too, so a deed opened with the box ticked has its parcel number
        // locked from the start.
        KaStringEdit5->SetEnabled(!dtto);
        TKaDataObject* deed = Deed();
        if (dtto && deed) {
            deed->SetString("LVPozemek", deed->GetString("LVStavba"));
            KaStringEdit5->GetData();
        }
    };
    // The sheets have to exist before UpdateFrame, which moves them. Mode -1 gives the layout with
    // the three heading bars until a caller sets another.
    BuildSheets();
    UpdateFrame(-1, -1);
}

// The deed's items reach the valuation when the estimate computes itself
// after each edit of the deed; leaving the page copies nothing.
TFQZLVFrame::~TFQZLVFrame() = default;

// Creates the four sheets and ties their events to the deed. The handlers name columns by their
// position in the tables below, so a column added or moved there means going through the numbers
// in the enabling, checking, change and button handlers, and in the dialog that renames two
// headings.
void TFQZLVFrame::BuildSheets()
{
    // Positions used below: 0 type, 1 identification number, 2 name, 4 and 6 the share, 8 Detail,
    // 9 verification.
    static const LVColumn owners[] = {
        {"Typ", "TypVlastnictviCode", gctSelection, 160, taCenter},
        {"RČ / IČO", "Vlastnik.ICO", gctEdit, 80, taLeftJustify},
        {"  Jméno a příjmení / SJM / Společnost", "Nazev", gctEdit, 215, taLeftJustify},
        {"Adresa", "Adresa", gctEdit, 95, taLeftJustify},
        {"Vlastnický podíl", "Podil 1", gctEdit, 50, taCenter},
        {"/", "", gctStatic, 12, taCenter},
        {"VP jmenovatel", "Podil 2", gctEdit, 50, taCenter},
        {"Ověřeno", "IsValidated", gctCheck, 55, taCenter},
        {"Detail", "", gctButton, 45, taCenter},
        {"", "", gctButton, 100, taCenter},
    };
    // Positions used below: 0 part of the municipality, 1 type, 2 number, 4 verified, 5 Detail, 6
    // verification.
    static const LVColumn buildings[] = {
        {"  Část obce", "CastObceCode", gctSelection, 200, taLeftJustify},
        {"Typ stavby", "TypStavbyCode", gctSelection, 280, taCenter},
        {"Číslo budovy", "CPAll", gctEdit, 120, taLeftJustify},
        {"Použít", "IsUsed", gctCheck, 50, taCenter},
        {"Ověřeno", "IsValidated", gctCheck, 55, taCenter},
        {"Detail", "", gctButton, 45, taCenter},
        {"", "", gctButton, 100, taCenter},
    };
    // Positions used below: 0, 2 and 3 the parts of the parcel number, 8 use, 10 Detail, 11
    // verification.
    static const LVColumn parcels[] = {
        {"PČ kmen", "PCKmen", gctEdit, 60, taLeftJustify},
        {" ", "", gctStatic, 12, taCenter},
        {"PČ poddělení", "PCPoddeleni", gctEdit, 80, taLeftJustify},
        {"PČ díl", "PCDil", gctEdit, 45, taLeftJustify},
        {"Druh číslování", "Cislovani", gctEdit, 120, taLeftJustify},
        {"Původ pozemku", "TypParcely", gctEdit, 105, taLeftJustify},
        {"Výměra", "Vymera", gctEdit, 60, taRightJustify},
        {"Druh pozemku", "DruhPozemku", gctEdit, 130, taLeftJustify},
        {"Použít", "IsUsed", gctCheck, 50, taCenter},
        {"Ověřeno", "IsValidated", gctCheck, 55, taCenter},
        {"Detail", "", gctButton, 45, taCenter},
        {"", "", gctButton, 100, taCenter},
    };
    // Positions used below: 0 building, 1 and 2 the numbers, 3 and 5 the share, 9 Detail, 10
    // verification.
    static const LVColumn units[] = {
        {"  Jednotka v budově", "StavbaIdx", gctSelection, 170, taLeftJustify},
        {"Č. p.", "CisloStavby", gctEdit, 50, taLeftJustify},
        {"Číslo jednotky", "CisloJednotky", gctEdit, 90, taLeftJustify},
        {"Spoluvlastnický podíl", "SPodil 1", gctEdit, 65, taCenter},
        {"/", "", gctStatic, 12, taCenter},
        {"SP jmenovatel", "SPodil 2", gctEdit, 65, taCenter},
        {"Způsob využití", "ZpusobVyuziti", gctEdit, 100, taLeftJustify},
        {"Použít", "IsUsed", gctCheck, 50, taCenter},
        {"Ověřeno", "IsValidated", gctCheck, 55, taCenter},
        {"Detail", "", gctButton, 45, taCenter},
        {"", "", gctButton, 100, taCenter},
    };
    // The last argument repeats the length of each column table and has to change with it.
    KaSheet1 = sheet(this, KaPanel2, "KaSheet1", "Vlastnici", "Přidat dalšího vlastníka ...", owners, 10);
    KaSheet2 = sheet(this, KaPanel3, "KaSheet2", "Stavby", "Přidat další stavbu ...", buildings, 7);
    KaSheet3 = sheet(this, KaPanel4, "KaSheet3", "Pozemky", "Přidat další pozemek ...", parcels, 12);
    KaSheet4 = sheet(this, KaPanel5, "KaSheet4", "Jednotky", "Přidat další jednotku ...", units, 11);
    // The question before a line goes names it as the valuer knows it.
    KaSheet1->LineName = "vlastníka";
    // Column 2 holds the owner's name, which the question can quote.
    KaSheet1->NameColumn = 2;
    KaSheet2->LineName = "stavbu";
    KaSheet3->LineName = "pozemek";
    KaSheet4->LineName = "jednotku";
    // What every new line is given (its identity, the part of the
    // municipality, the first building) is no entry of the valuer's: a line
    // added and left as it came goes without a question.
    KaSheet1->NotEntries = {"Index"};
    KaSheet2->NotEntries = {"Index", "CastObce", "CastObceCode"};
    KaSheet3->NotEntries = {"Index"};
    KaSheet4->NotEntries = {"Index", "StavbaIdx", "CastObce", "CastObceCode"};
    // A sheet that grows with its columns widens every panel alike.
    for (TKaSheet* s : {KaSheet1, KaSheet2, KaSheet3, KaSheet4})
        s->OnResize = [this](TObject*) { EvenPanelWidths(); };
    // These two columns get a table made for the single request, which the cell has to free. The
    // other choice columns hand out tables the frame owns and must not have this set.
    KaSheet2->Columns()->GetItem(0)->SelEraseData = true;
    KaSheet4->Columns()->GetItem(0)->SelEraseData = true;
    // The share's heading spans its numerator, the stroke and its denominator.
    KaSheet1->Columns()->GetItem(4)->HeaderColSpan = 2;
    KaSheet4->Columns()->GetItem(3)->HeaderColSpan = 2;

    // Column 0 gets the frame's own table, the same for cells and editor.
    KaSheet1->OnSelectionSetParams = [this](TObject*, int, int col, const AnsiString&, SelItem*& table) {
        if (col == 0)
            table = FOwnerTypes.get();
    };
    // A cell asks for its text and frees the table it was given (the
    // column's SelEraseData); the column's editor asks at every painting of
    // the sheet and keeps the table without freeing it (it frees only a
    // byte item's tables), so it is given one the frame keeps.
    const auto forEditor = [](TObject* sender) { return dynamic_cast<TGridCell*>(sender) == nullptr; };
    // Column 0 depends on who asks, since cell and editor treat the table differently; the
    // building types in column 1 belong to the frame and serve both.
    KaSheet2->OnSelectionSetParams = [this, forEditor](TObject* sender, int, int col, const AnsiString&,
                                                       SelItem*& table) {
        if (col == 0)
            table = MunicipalityParts(forEditor(sender));
        else if (col == 1)
            table = FBuildingTypes.get();
    };
    KaSheet4->OnSelectionSetParams = [this, forEditor](TObject* sender, int, int col, const AnsiString&,
                                                       SelItem*& table) {
        if (col == 0)
            table = UnitBuildings(forEditor(sender));
    };

    // Which cells can be edited; a verified line's viewer button only with
    // a viewer to open.
    const auto viewer = [](TKaDataObject* line, int col, int last, int& enabled) {
        if (col == last && line->GetBool("IsValidated") && !LVViewerAvailable())
            enabled = ecReadOnly;
    };
    // A manual owner opens in the detail dialog alone. With type 2 the type, Detail and the
    // verification stay usable; with other types also the identification number and the share,
    // while name, address and the verified mark are read-only.
    KaSheet1->OnEditControlEnable = [this](TObject*, int r, int col, const AnsiString&, int& enabled) {
        TKaDataObject* line = row(KaSheet1, r);
        if (!line)
            return;
        if (line->GetBool("IsManual"))
            enabled = col == 8 ? 0 : ecReadOnly;
        else if (line->GetDword("TypVlastnictviCode") == 2)
            enabled = col == 0 || col == 8 || col == 9 ? 0 : ecReadOnly;
        else
            enabled = col == 2 || col == 3 || col == 5 || col == 7 ? ecReadOnly : 0;
    };
    // The number can be typed for type codes 1 and 2 alone, the same two for which a change of
    // type keeps it. The verified mark cannot be ticked by hand.
    KaSheet2->OnEditControlEnable = [this, viewer](TObject*, int r, int col, const AnsiString&, int& enabled) {
        TKaDataObject* line = row(KaSheet2, r);
        if (!line)
            return;
        const std::uint32_t type = line->GetDword("TypStavbyCode");
        if (line->GetBool("IsManual"))
            enabled = col == 5 ? 0 : ecReadOnly;
        else if (col == 4 || (col == 2 && type != 1 && type != 2))
            enabled = ecReadOnly;
        else
            viewer(line, col, 6, enabled);
    };
    // The two parts of the number, the use mark and the two buttons can be used; the remaining
    // columns just show what the line holds.
    KaSheet3->OnEditControlEnable = [this, viewer](TObject*, int r, int col, const AnsiString&, int& enabled) {
        TKaDataObject* line = row(KaSheet3, r);
        if (!line)
            return;
        if (line->GetBool("IsManual"))
            enabled = col == 10 ? 0 : ecReadOnly;
        else if (col == 0 || col == 2 || col == 8 || col == 10 || col == 11) {
            enabled = 0;
            viewer(line, col, 11, enabled);
        } else
            enabled = ecReadOnly;
    };
    // A unit in a building without a number is treated like a manual one: it opens in its dialog
    // and nothing is edited in the sheet.
    KaSheet4->OnEditControlEnable = [this, viewer](TObject*, int r, int col, const AnsiString&, int& enabled) {
        TKaDataObject* line = row(KaSheet4, r);
        if (!line)
            return;
        if (line->GetBool("IsManual") || IsLVUnitInBuildingWithoutNumber(Review(), line))
            enabled = col == 9 ? 0 : ecReadOnly;
        else if (col == 4 || col == 6 || col == 8)
            enabled = ecReadOnly;
        else
            viewer(line, col, 10, enabled);
    };

    // Checks of typed values.
    KaSheet1->OnValidateField = [](TObject*, int col, int, void* value, const AnsiString&, TKaString& message,
                                   bool& result) {
        // The value points to a char pointer in a text column and to an int in a number column, so
        // each cast has to match the column's item. Columns without a check leave the result as it
        // came.
        if (col == 1)
            result = ValidateOwnerIdNumber(*static_cast<const char**>(value), message);
        else if (col == 4 || col == 6)
            result = ValidateNonZeroInt(*static_cast<int*>(value), message);
    };
    KaSheet2->OnValidateField = [](TObject*, int col, int, void* value, const AnsiString&, TKaString& message,
                                   bool& result) {
        const char* text = col == 2 ? *static_cast<const char**>(value) : nullptr;
        // A list or range such as 123,124 or 123-126 would fail the check for a single number; it
        // is left to ExpandBuildingNumbers once the cell has changed.
        if (text && !std::strchr(text, ',') && !std::strchr(text, '-'))
            result = ValidateStringPNUM5(text, message);
    };
    KaSheet3->OnValidateField = [](TObject*, int col, int, void* value, const AnsiString&, TKaString& message,
                                   bool& result) {
        if (col == 0)
            result = ValidateStringPNUM5(*static_cast<const char**>(value), message);
        else if (col == 2)
            result = ValidateStringPNUM3(*static_cast<const char**>(value), message);
        else if (col == 3)
            result = ValidateStringPNUM1(*static_cast<const char**>(value), message);
    };
    KaSheet4->OnValidateField = [](TObject*, int col, int, void* value, const AnsiString&, TKaString& message,
                                   bool& result) {
        if (col == 2) {
            const char* text = *static_cast<const char**>(value);
            // As with the buildings, a text with a comma or a dash is not put to the check for a
            // single number.
            if (!std::strchr(text, ',') && !std::strchr(text, '-'))
                result = ValidateStringPNUM5(text, message);
        } else if (col == 3 || col == 5) {
            result = ValidateNonZeroInt(*static_cast<int*>(value), message);
        }
    };

    // What a changed cell resets.
    KaSheet1->OnDataChanged = [this](TObject*, int r, int col, const AnsiString&) {
        TKaDataObject* line = row(KaSheet1, r);
        if (!line)
            return;
        // Another type means another kind of owner: the identification number goes and a share of
        // 1/2 returns to 1/1. The next condition covers this column too, so name and address are
        // emptied as well.
        if (col == 0) {
            clear(line, {"Id", "Vlastnik.ICO"});
            line->SetDword("Podil 1", 1);
            line->SetDword("Podil 2", 1);
        }
        // The name and address belong to the old identification number and may not stay beside a
        // new one.
        if (col == 0 || col == 1)
            clear(line, {"Id", "Nazev", "Adresa", "Vlastnik 2.ICO", "Vlastnik.Spolecnost"});
        // A changed share goes on to unverify the deed, yet the owner's own mark stays, since
        // nothing above cleared it.
        if (col != 0 && col != 1 && col != 4 && col != 6)
            return;
        SetValidated(false);
        KaSheet1->Refresh();
    };
    KaSheet2->OnDataChanged = [this](TObject*, int r, int col, const AnsiString&) {
        TKaDataObject* line = row(KaSheet2, r);
        // Beyond column 2 come the use mark, the verified mark and the buttons, which leave the
        // building's identity as it is.
        if (!line || col > 2)
            return;
        // The links point to the record found for the old entry, so they go together with the
        // verified mark.
        clear(line, {"Id", "IdLV", "IdParcela"});
        const std::uint32_t type = line->GetDword("TypStavbyCode");
        // The sheet writes the code; the name is added here from FParts, the copy of the last
        // choice that MunicipalityParts keeps. A code not found there leaves the old name.
        if (col == 0)
            if (const SelItem* part = FindSelItem(line->GetDword("CastObceCode"), FParts.get()))
                line->SetString("CastObce", part->text ? part->text : "");
        // For the other types the number cannot be edited, so an old one would stay without a way
        // to remove it in the sheet.
        if (col == 1 && type != 1 && type != 2)
            clear(line, {"CP", "CPAll"});
        if (col == 2) {
            // Works on the typed text stored in the line and reports through Box whether there is
            // an error or a warning to show.
            const LVNumberListResult r2 = ExpandBuildingNumbers(line);
            if (r2.Box == LVNumberListResult::Error)
                KaMessageBox(r2.Text, "Chyba", KaBox::Ok | KaBox::IconError);
            else if (r2.Box == LVNumberListResult::Warning)
                KaMessageBox(r2.Text, "Upozornění", KaBox::Ok | KaBox::IconWarning);
        }
        FUnitBuildings.clear();
        // The units carry a copy of the building's part of the municipality and were verified
        // against the old building, so they follow here.
        UpdateUnitsOfBuilding(line->GetDword("Index"), line->GetString("CastObce"));
        SetValidated(false);
        KaSheet2->Refresh();
    };
    KaSheet3->OnDataChanged = [this](TObject*, int r, int col, const AnsiString&) {
        TKaDataObject* line = row(KaSheet3, r);
        if (!line || (col != 0 && col != 2))
            return;
        // Reached for the two columns that can be typed into as the parcel number; the use mark
        // returns earlier and keeps the verification.
        clear(line, {"Id", "IdLV", "IdStavba"});
        SetValidated(false);
        KaSheet3->Refresh();
    };
    KaSheet4->OnDataChanged = [this](TObject*, int r, int col, const AnsiString&) {
        TKaDataObject* line = row(KaSheet4, r);
        // The building, both numbers and the two halves of the share count as a change; the use
        // mark in column 7 does not.
        if (!line || !(col <= 3 || col == 5))
            return;
        clear(line, {"Id", "IdLV", "IdStavba", "IdParcela"});
        if (col == 0) {
            const std::uint32_t chosen = line->GetDword("StavbaIdx");
            // The chosen building may stand in another deed, so all are searched. A verified one
            // passes on its cadastral id and part of the municipality; from an unverified one
            // nothing is taken and the id stays empty.
            eachDeed(Review(), [&](TKaDataObject* deed) {
                EachLVItem(deed, "Stavby", [&](TKaDataObject* b) {
                    if (b->GetDword("Index") != chosen)
                        return;
                    if (b->GetBool("IsValidated")) {
                        line->SetString("IdStavba", b->GetString("Id"));
                        line->SetString("CastObce", b->GetString("CastObce"));
                    }
                });
            });
        }
        // A typed numerator is written to both items: 45 in column 3 leaves 45 in "SPodil 1" and
        // "SPodil P1". Column 5 does the same for the denominator.
        if (col == 3)
            line->SetDword("SPodil P1", line->GetDword("SPodil 1"));
        if (col == 5)
            line->SetDword("SPodil P2", line->GetDword("SPodil 2"));
        SetValidated(false);
        KaSheet4->Refresh();
    };

    // Captions of the button columns.
    KaSheet1->OnButtonTextChanged = [this](TObject*, int col, int r, AnsiString& text) {
        // This event gives the column before the row, while the click event gives the row first.
        text = col == 8 ? AnsiString("Detail") : verifyCaption(row(KaSheet1, r), "Ověřeno");
    };
    for (TKaSheet* s : {KaSheet2, KaSheet3, KaSheet4}) {
        // The second column from the end: 5 of 7 for buildings, 10 of 12 for parcels, 9 of 11 for
        // units.
        const int detail = s->GetColCnt() - 2;
        s->OnButtonTextChanged = [s, detail](TObject*, int col, int r, AnsiString& text) {
            text = col == detail ? AnsiString("Detail") : verifyCaption(row(s, r), "Nahlížení do KN");
        };
    }

    for (TKaSheet* s : {KaSheet1, KaSheet2, KaSheet3, KaSheet4}) {
        s->OnLineInserted = [this, s](TObject*, TKaDataObject* line, TKaDataObject* source, int) {
            NewLine(s, line, source);
        };
        s->OnButtonClick = [this, s](TObject*, int r, int col, const AnsiString&) { SheetButtonClick(s, r, col); };
    }
    // Owners have no links to release, so removing one just takes the verification away.
    KaSheet1->OnLineDeleted = [this](TObject*, int, TKaDataObject*) { SetValidated(false); };
    // A building, parcel or unit taken out of the deed takes its links
    // along; what named it (links, the cost object that values it, the
    // estimate's row of it) travels with the clipboard's copy of it: a cut
    // line pasted back takes it all back. The question before it goes says
    // so.
    struct Words {
        TKaSheet* Sheet;
        const char* Noun;
        const char* Back;
    };
    for (const Words& w : {Words{KaSheet2, "stavbu", "stavba vložena"}, Words{KaSheet3, "pozemek", "pozemek vložen"},
                           Words{KaSheet4, "jednotku", "jednotka vložena"}}) {
        w.Sheet->OnLineDeleted = [this](TObject*, int, TKaDataObject* removed) {
            // The links are released before the marks, and without a review there is nothing to
            // search for them.
            if (removed && Review())
                LVItemLeftDeed(Review(), removed);
            SetValidated(false);
        };
        // w is captured by value, since the list it comes from is gone when the question is asked.
        w.Sheet->OnRemovalQuestion = [this, w](TObject*, int r, AnsiString& question) {
            TKaDataObject* line = row(w.Sheet, r);
            if (!line || !Review())
                return;
            // An item nothing refers to keeps the plain question.
            const TKaString refs = LVReferencesText(Review(), LVReferencesOf(Review(), line->GetDword("Index")));
            if (refs.IsEmpty())
                return;
            question += AnsiString("\n\nNa ") + w.Noun + " odkazuje: " + AnsiString(refs.c_str()) + ". ";
            // After a cut NewLine can bring the links back on pasting, so the text promises it;
            // after a plain removal it cannot.
            question += w.Sheet->IsCutting()
                            ? AnsiString("To se obnoví, bude-li ") + w.Back + " zpět (Vložit objekt); jinak to zanikne."
                            : AnsiString("To odstraněním zanikne.");
        };
    }
}

// SelItem rows hold bare text pointers. The set keeps its own copy of the text, so the pointer
// outlasts the string passed in, and equal texts share one entry.
const char* TFQZLVFrame::Intern(const TKaString& text)
{
    return FTexts.insert(std::string(text.c_str(), text.Length())).first->c_str();
}

const std::vector<TStrCode>& TFQZLVFrame::PartsOf(std::uint32_t municipality)
{
    // Every cell of the buildings' first column asks; the lexicon is asked
    // once per municipality.
    TKaReview* review = Review();
    // A separate flag marks the list as filled, because a municipality of 0 could not be told from
    // the starting state. The reference returned shows the new list after a call with another
    // municipality, so callers should not keep it.
    if (!FPartsCached || FPartsMunicipality != municipality) {
        FPartsList.clear();
        if (review && review->GetLexikon().IsBound())
            FPartsList = LVMunicipalityParts(review->GetLexikon(), municipality);
        FPartsMunicipality = municipality;
        FPartsCached = true;
    }
    return FPartsList;
}

// Makes up to three tables from one list: FParts for looking up the name after a change, one the
// cell frees, or one the frame keeps for the editor. Without a deed the choice is empty.
SelItem* TFQZLVFrame::MunicipalityParts(bool forEditor)
{
    TKaDataObject* deed = Deed();
    std::vector<TKaDataObject*> buildings;
    EachLVItem(deed, "Stavby", [&buildings](TKaDataObject* b) { buildings.push_back(b); });
    const std::vector<TStrCode> parts =
        deed ? LVPartsWithBuildings(PartsOf(deed->GetDword("Obec")), buildings) : std::vector<TStrCode>();
    FParts.reset(LVChoiceTable(parts));
    if (!forEditor)
        return LVChoiceTable(parts);
    // The editor takes the new table at once; the one it held goes.
    FPartsOfEditor.reset(LVChoiceTable(parts));
    return FPartsOfEditor.get();
}

// Offers the buildings of all deeds in this deed's cadastral area, so a unit can lie in a building
// of another deed.
SelItem* TFQZLVFrame::UnitBuildings(bool forEditor)
{
    // Every cell of the units' first column asks; the rows are kept until a
    // building, a deed number or the place changes.
    TKaReview* review = Review();
    TKaDataObject* own = Deed();
    // An empty vector stands for "not built yet", so clearing it is enough to have the rows made
    // again at the next request.
    if (FUnitBuildings.empty() && review && own) {
        const std::uint32_t ku = own->GetDword("KU");
        eachDeed(review, [&](TKaDataObject* deed) {
            if (deed->GetDword("KU") != ku)
                return;
            const TKaString name = LVBuildingName(review, deed);
            EachLVItem(deed, "Stavby", [&](TKaDataObject* b) {
                // The text is interned because the row keeps just the pointer and the string made
                // here ends with the statement.
                FUnitBuildings.push_back(
                    SelItem{b->GetDword("Index"), Intern(LVBuildingChoiceText(b, name)), nullptr, 0});
            });
        });
    }
    if (!forEditor)
        return LVChoiceTable(FUnitBuildings);
    // The rows stay in FUnitBuildings; the editor gets a table of its own, which replaces the one
    // it had.
    FUnitBuildingsOfEditor.reset(LVChoiceTable(FUnitBuildings));
    return FUnitBuildingsOfEditor.get();
}

// Settles a line's identity, its building and its part of the municipality. A null source means a
// new line; otherwise the line was made from the source by copying or pasting.
void TFQZLVFrame::NewLine(TKaSheet* sheet, TKaDataObject* line, TKaDataObject* source)
{
    TKaReview* review = Review();
    // Buildings, parcels and units name one another by their identity: a
    // line pasted back after a cut keeps its own (no other line holds it),
    // a new line and a copy take the next one.
    bool taken = !source;
    if (source && review) {
        const std::uint32_t own = source->GetDword("Index");
        eachDeed(review, [&](TKaDataObject* deed) {
            for (const char* list : {"Vlastnici", "Stavby", "Pozemky", "Jednotky"})
                EachLVItem(deed, list, [&](TKaDataObject* other) {
                    // The line itself is left out, as it may already stand in its list with the
                    // same number. For a copy the original is still found and the number counts as
                    // taken; after a cut nobody holds it.
                    if (other != line && other->GetDword("Index") == own)
                        taken = true;
                });
        });
    }
    bool back = false;
    if (line && review && taken) {
        // Above every identity in use (a counter stored too low gives none
        // twice) and above the one the clipboard keeps for a cut item.
        TKaDataObject* estimate = review->GetReviewData();
        std::uint32_t last = estimate->GetDword("Last LV ID");
        const auto above = [&last](std::uint32_t index) {
            // 0xFFFFFFFF stands for no identity; counted in, it would make the next number wrap to
            // 0.
            if (index != 0xFFFFFFFFu && index > last)
                last = index;
        };
        eachDeed(review, [&](TKaDataObject* deed) {
            for (const char* list : {"Vlastnici", "Stavby", "Pozemky", "Jednotky"})
                EachLVItem(deed, list, [&](TKaDataObject* other) {
                    if (other != line)
                        above(other->GetDword("Index"));
                });
        });
        above(LVIndexOnClipboard(review));
        // With a stored counter of 5, a highest index of 8 and 9 on the clipboard, the line gets
        // 10, and 10 is stored as the new counter.
        const std::uint32_t next = last + 1;
        estimate->SetDword("Last LV ID", next);
        line->SetDword("Index", next);
    } else if (line && review && source) {
        // Its own identity again (cut and pasted back, or pasted from another
        // estimate): no new item may take it later, and what named it here
        // names it again.
        TKaDataObject* estimate = review->GetReviewData();
        // The counter is raised and not lowered: an own number of 12 moves a counter of 10 to 12,
        // while 7 leaves it at 10.
        const std::uint32_t own = line->GetDword("Index");
        if (own != 0xFFFFFFFFu && own > estimate->GetDword("Last LV ID"))
            estimate->SetDword("Last LV ID", own);
        // Owners are not referred to by number, so there is nothing to tie to them again.
        if (sheet != KaSheet1)
            LVItemPastedBack(review, own);
        back = true;
    }
    // A copy keeps its building and part of the municipality; a new line,
    // and a copy of a line without them, takes the first building and the
    // part of the deed's cadastral area.
    if (line && sheet == KaSheet4 && (!source || line->GetDword("StavbaIdx") == 0xFFFFFFFFu)) {
        TKaDataObject* first = nullptr;
        // Looks in the first deed of the review. All its buildings are visited and the test keeps
        // the first; without one the unit gets 0xFFFFFFFF, no building.
        if (review && review->GetPartCount())
            EachLVItem(review->GetPart(0)->GetData(), "Stavby", [&first](TKaDataObject* b) {
                if (!first)
                    first = b;
            });
        line->SetDword("StavbaIdx", first ? first->GetDword("Index") : 0xFFFFFFFFu);
    }
    // An item with its own identity (pasted back) keeps its part as it was.
    if (line && !back && (sheet == KaSheet2 || sheet == KaSheet4) &&
        (!source || line->GetString("CastObce").IsEmpty())) {
        TKaDataObject* deed = Deed();
        if (deed) {
            const std::vector<TStrCode>& parts = PartsOf(deed->GetDword("Obec"));
            const TKaString ku = deed->GetString("KU TXT");
            // The first part is the default, replaced by the one named like the cadastral area if
            // there is one. With no parts known both items stay as they are.
            const TStrCode* chosen = parts.empty() ? nullptr : &parts.front();
            for (const TStrCode& p : parts)
                if (p.Text && ku == TKaString(p.Text)) {
                    chosen = &p;
                    break;
                }
            if (chosen) {
                line->SetDword("CastObceCode", chosen->Code);
                line->SetString("CastObce", chosen->Text ? chosen->Text : "");
            }
        }
    }
    SetValidated(false);
}

// Goes through all deeds, since a unit can name a building of another one. The new part is written
// to the units, and their verified marks go because they were checked with the old building.
void TFQZLVFrame::UpdateUnitsOfBuilding(std::uint32_t buildingIndex, const TKaString& part)
{
    FUnitBuildings.clear();
    eachDeed(Review(), [&](TKaDataObject* deed) {
        EachLVItem(deed, "Jednotky", [&](TKaDataObject* unit) {
            if (unit->GetDword("StavbaIdx") != buildingIndex)
                return;
            unit->SetBool("IsValidated", false);
            unit->SetString("CastObce", part);
        });
    });
    // The data changed behind the sheet's back, so it reads its lines again before it repaints.
    KaSheet4->GetData();
    KaSheet4->Refresh();
}

// Serves the last two columns of all four sheets: Detail opens the line's dialog, the last one
// verifies the line or, when it is verified, opens the viewer.
void TFQZLVFrame::SheetButtonClick(TKaSheet* sheet, int r, int col)
{
    TKaDataObject* line = row(sheet, r);
    TKaDataObject* deed = Deed();
    TKaReview* review = Review();
    if (!line || !deed)
        return;
    const int last = sheet->GetColCnt() - 1;
    if (col == last - 1) {
        // "Detail".
        if (sheet == KaSheet1) {
            // The row above goes along as the preceding owner; on the first row the index is -1
            // and row() gives null.
            OpenLVOwnerDialog(this, line, row(sheet, r - 1));
        } else if (sheet == KaSheet2) {
            // The dialog gets the line, not the deed's place, so the municipality is written into
            // the line first; a unit gets the cadastral area too.
            line->SetDword("Obec", deed->GetDword("Obec"));
            OpenLVBuildingDialog(this, line);
        } else if (sheet == KaSheet3) {
            line->SetDword("Obec", deed->GetDword("Obec"));
            OpenLVParcelDialog(this, line, deed);
        } else {
            line->SetDword("Obec", deed->GetDword("Obec"));
            line->SetDword("KU", deed->GetDword("KU"));
            OpenLVUnitDialog(this, line, IsLVUnitInBuildingWithoutNumber(review, line));
        }
        // A line that comes back unverified cannot stand in a verified deed.
        if (!line->GetBool("IsValidated"))
            SetValidated(false);
        sheet->GetData();
        sheet->Refresh();
        // The dialog can change the part of the municipality, of which the units hold copies.
        if (sheet == KaSheet2)
            UpdateUnitsOfBuilding(line->GetDword("Index"), line->GetString("CastObce"));
        return;
    }
    if (col != last || line->GetBool("IsManual"))
        return;
    TKaString message;
    bool ok = false;
    // An owner's name the cadastre replaces is told.
    std::vector<TLVOwnerName> renamed;
    // Opened before anything is written to the line and ended by Done after the sheet has been
    // refreshed, whether the verification succeeded or not.
    TVerificationEdit edit(review, sheet);
    if (sheet == KaSheet1) {
        // A verified owner has nothing further to do here; the viewer is for the other three
        // sheets.
        if (line->GetBool("IsValidated"))
            return;
        // The name is remembered before the verification, which may replace it, so that the two
        // can be compared afterwards.
        renamed = {{line, line->GetString("Nazev")}};
        ok = VerifyLVOwner(line, message, true);
    } else if (line->GetBool("IsValidated")) {
        const char* kind = sheet == KaSheet2 ? kLVViewerBuilding : sheet == KaSheet3 ? kLVViewerParcel : kLVViewerUnit;
        OpenLVViewer(kind, line->GetString("Id"));
        return;
    } else if (sheet == KaSheet2) {
        if (IsLVBuildingWithoutNumber(line->GetDword("TypStavbyCode"))) {
            // Without a number there is nothing to search by, so such a building is verified
            // through its parcels.
            ok = VerifyLVBuildingByParcels(review, line, message);
            if (!ok)
                message = TKaString("Budovu bez čísla nelze oveřit: ") + message;
        } else {
            ok = VerifyLVBuilding(line, message, true);
        }
        // The cadastre's number shows in the sheet as in the dialog.
        if (ok)
            SetLVBuildingNumberText(line);
    } else if (sheet == KaSheet3) {
        ok = VerifyLVParcel(line, deed, message, true);
    } else {
        // The unit's verification can use the id of its building, so a verified building's id is
        // copied into the line first. An unverified one leaves the item untouched.
        const std::uint32_t building = line->GetDword("StavbaIdx");
        eachDeed(review, [&](TKaDataObject* d) {
            EachLVItem(d, "Stavby", [&](TKaDataObject* b) {
                if (b->GetDword("Index") == building && b->GetBool("IsValidated"))
                    line->SetString("IdStavba", b->GetString("Id"));
            });
        });
        ok = VerifyLVUnit(line, message, true);
    }
    // Success marks the line and not the deed: the deed's mark is set by KaButton2Click, which
    // checks it as a whole.
    if (ok) {
        sheet->GetData();
        sheet->Refresh();
    }
    edit.Done();
    if (!ok)
        KaMessageBox(message, "Ověření v KN", KaBox::Ok | KaBox::IconInformation);
    else
        TellLVOwnersRenamed(renamed);
}

void TFQZLVFrame::SetReview(TKaReview* review)
{
    FReview = review;
    // The deed was read before the review was known: without its lexicon the
    // place's choices had no tables and named nothing.
    if (Place)
        Place->ReadAgain();
}

// A review set from outside, as by the deed dialog, comes first. Otherwise the owners are searched
// at each call, so the result can be null and callers test it.
TKaReview* TFQZLVFrame::Review() const
{
    return FReview ? FReview : FindOwnerDocument<TKaReview>(const_cast<TFQZLVFrame*>(this));
}

TKaDataObject* TFQZLVFrame::Deed() const { return DataObject(); }

// Hides all ten panels and shows the given ones from top to bottom in the order of the list, so
// the order of the arguments is the order on screen.
void TFQZLVFrame::Stack(std::initializer_list<TKaPanel*> shown)
{
    for (TKaPanel* p : {KaPanel9, KaPanel1, KaPanel2, KaPanel3, KaPanel4, KaPanel5, KaPanel6, KaPanel7, KaPanel8,
                        KaPanel10})
        p->SetVisible(false);
    int y = 0;
    for (TKaPanel* p : shown) {
        // A left-out place takes no height, and the next panel moves up.
        if (p == KaPanel1 && !PlaceShown)
            continue;
        p->SetTop(y);
        p->SetVisible(true);
        y += p->Height();
    }
    // Needs the visible flags just set, and has to come before the width is measured for the page.
    EvenPanelWidths();
    // As a page (not filling a dialog) the frame is as high as its panels:
    // the page's own box scrolls it, and its inner box has nothing to
    // scroll, so the page shows one scroll bar.
    const bool page = Align() == alNone;
    KaScrollBox1->VertScrollBar()->SetVisible(!page);
    KaScrollBox1->HorzScrollBar()->SetVisible(!page);
    if (page) {
        int right = Width();
        for (TKaPanel* p : shown)
            if (p->Visible())
                right = std::max(right, p->Left() + p->Width());
        // The difference between the outer and the client size is what the box's border takes; it
        // is added so that the panels fit inside without scrolling.
        const int borderX = KaScrollBox1->Width() - KaScrollBox1->ClientWidth();
        const int borderY = KaScrollBox1->Height() - KaScrollBox1->ClientHeight();
        SetBounds(Left(), Top(), right + std::max(borderX, 0), std::max(y, 1) + std::max(borderY, 0));
    }
    // Done for page and dialog alike, after the frame has its final size.
    KaScrollBox1->SetBounds(0, 0, Width(), Height());
}

// Gives all shown panels one width, that of the one needing most. It also runs when a sheet is
// resized by its columns.
void TFQZLVFrame::EvenPanelWidths()
{
    // The widest of what the shown panels hold, with the room on its left
    // kept on its right.
    std::vector<TKaPanel*> shown;
    for (TKaPanel* p : {KaPanel9, KaPanel1, KaPanel2, KaPanel3, KaPanel4, KaPanel5, KaPanel6, KaPanel7, KaPanel8,
                        KaPanel10})
        if (p->Visible())
            shown.push_back(p);
    // The lower limit, 894, is the width the panels are built with.
    int width = kLVFrameWidth - 16;
    for (TKaPanel* p : shown) {
        // An inset of -1 means that no child has counted yet; a panel without visible, unaligned
        // children has no say in the width.
        int right = 0, inset = -1;
        for (int i = 0; i < p->ControlCount(); ++i)
            if (TControl* c = p->Controls(i); c->Visible() && c->Align() == alNone) {
                right = std::max(right, c->Left() + c->Width());
                inset = inset < 0 ? std::max(0, c->Left()) : std::min(inset, std::max(0, c->Left()));
            }
        // A sheet at 8 with a width of 890 ends at 898; with the inset of 8 the panel needs 906,
        // plus what its own border takes.
        if (inset >= 0)
            width = std::max(width, right + inset + p->Width() - p->ClientWidth());
    }
    for (TKaPanel* p : shown)
        if (p->Width() != width)
            p->SetWidth(width);
}

// Mode 0 shows a deed without units, mode 1 puts the units before the parcels, and another value
// gives the layout with heading bars. The panels carry the deed's data either way; the mode
// changes what is seen. Call it again after the previous deed or PlaceShown changes.
void TFQZLVFrame::UpdateFrame(int mode, int)
{
    KaButton3->SetVisible(FPreviousDeed != nullptr);
    FMode = mode;
    const bool headings = mode == 0 || mode == 1;
    if (mode == 0)
        Stack({KaPanel9, KaPanel1, KaPanel2, KaPanel3, KaPanel4, KaPanel6});
    else if (mode == 1)
        Stack({KaPanel9, KaPanel1, KaPanel2, KaPanel3, KaPanel5, KaPanel4, KaPanel6});
    else
        Stack({KaPanel1, KaPanel2, KaPanel7, KaPanel3, KaPanel10, KaPanel5, KaPanel8, KaPanel4, KaPanel6});
    // With the heading bars the sheets need no label of their own and move up from 20 to 2. The
    // owners have no bar, so their label and sheet stay as built.
    for (TKaLabel* l : {KaLabel12, KaLabel13, KaLabel14})
        l->SetVisible(headings);
    const int sheetTop = headings ? 20 : 2;
    for (TKaSheet* s : {KaSheet2, KaSheet3, KaSheet4})
        s->SetTop(sheetTop);
    TKaDataObject* deed = Deed();
    if (deed)
        KaStringEdit5->SetEnabled(!deed->GetBool("DttoLV"));
    // The button takes its look from the stored mark, so a deed verified earlier opens as
    // verified. Without a deed it offers the verification.
    const bool verified = deed && deed->GetBool("IsValidated");
    KaButton2->SetImageIndex(verified ? kLVImageVerified : kLVImageToVerify);
    KaButton2->SetCaption(verified ? kLVVerifiedCaption : kLVVerifyCaption);
    KaButton2->Invalidate();
}

// Writes the deed's mark and brings the button in line with it.
void TFQZLVFrame::SetValidated(bool validated)
{
    // Whatever was edited may show in the units' building choice.
    FUnitBuildings.clear();
    if (TKaDataObject* deed = Deed())
        deed->SetBool("IsValidated", validated);
    // One unverified deed makes the whole estimate unverified. The reverse is not done here: a
    // verified deed says nothing about the others, so true leaves the estimate's mark alone.
    if (!validated)
        if (TKaReview* review = Review())
            review->GetReviewData()->SetBool("IsValidated", false);
    KaButton2->SetImageIndex(validated ? kLVImageVerified : kLVImageToVerify);
    KaButton2->SetCaption(validated ? kLVVerifiedCaption : kLVVerifyCaption);
    KaButton2->Invalidate();
}

// Verifies the shown deed when the estimate has several, otherwise the deeds that count in it, and
// brings the sheets, the marks and the button up to date.
void TFQZLVFrame::KaButton2Click()
{
    TKaDataObject* deed = Deed();
    TKaReview* review = Review();
    // FVerifying stops a second start while the first is still running, in addition to the
    // disabled button. A verified deed has to be edited before it can be checked again.
    if (!deed || !review || FVerifying || deed->GetBool("IsValidated"))
        return;
    // One verification at a time: the button waits for the cadastre.
    FVerifying = true;
    KaButton2->SetEnabled(false);
    TVerificationEdit edit(review, KaButton2);
    std::vector<TKaString> problems;
    bool verified = true;
    IKatastrEval* window = KatastrEvalWindow();
    const bool multi = review->GetReviewData()->GetByte("Multi LV") != 0;
    // The owners' names as their lines show them: those the cadastre
    // replaces are told once the verification is over.
    const std::vector<TLVOwnerName> names =
        LVOwnerNames(multi ? std::vector<TKaDataObject*>{deed} : CountedTitleDeeds(review));
    if (multi) {
        // The number of lines in all four lists is what the window is told to expect; without a
        // window the check runs just the same.
        int count = 0;
        for (const char* list : {"Vlastnici", "Stavby", "Pozemky", "Jednotky"})
            EachLVItem(deed, list, [&count](TKaDataObject*) { ++count; });
        if (window)
            window->StartVerification(count);
        int counter = 1;
        verified = CheckLVDeed(review, deed, counter, problems, false, 2, unitEstimate(review));
    } else {
        verified = CheckLVDeeds(review, problems);
    }
    // The problems are shown before the window is told that the verification has ended.
    if (!verified)
        ShowLVProblems(problems);
    if (window)
        window->EndVerification();
    // The verified buildings show the cadastre's numbers.
    eachDeed(review, [](TKaDataObject* d) {
        EachLVItem(d, "Stavby", [](TKaDataObject* b) {
            // Manual buildings and those without a number are left out, since they have no number
            // from the cadastre to show.
            if (b->GetBool("IsValidated") && !b->GetBool("IsManual") && !IsLVBuildingWithoutNumber(b->GetDword("TypStavbyCode")))
                SetLVBuildingNumberText(b);
        });
    });
    // The check writes into the data directly, so all four sheets read it again.
    for (TKaSheet* s : {KaSheet1, KaSheet2, KaSheet3, KaSheet4}) {
        s->GetData();
        s->Refresh();
    }
    KaButton2->SetEnabled(true);
    FVerifying = false;
    // Follows the result either way: a failed check also takes the estimate's mark away.
    SetValidated(verified);
    edit.Done();
    // Comes after Done, so the edit is closed before the changed names are told.
    TellLVOwnersRenamed(names);
}

void TFQZLVFrame::KaButton3Click()
{
    TKaDataObject* deed = Deed();
    // The comparison with the deed itself matters: with both the same, Clear would empty the list
    // that is to be copied.
    if (!FPreviousDeed || !deed || FPreviousDeed == deed)
        return;
    TKaList* target = deed->GetList("Vlastnici");
    TKaList* source = FPreviousDeed->GetList("Vlastnici");
    // The owners entered so far are replaced, not added to.
    target->Clear();
    // New objects are made from the previous deed's owners, so that later edits here do not reach
    // that deed. An item of another class is passed over.
    for (unsigned short i = 0; i < source->GetSize(); ++i)
        if (auto* owner = dynamic_cast<TKaDataClassObject*>(source->GetItem(i)))
            target->Insert(new TKaDataClassObject(owner));
    KaSheet1->GetData();
    KaSheet1->Refresh();
}

// Chooses the page by the estimate's "Multi LV" item and prepares its data before the frame is
// created, as the deed dialog does. Without a review or a form the single-deed frame is created
// with no data prepared.
TFrame* CreateQZLVPage(TComponent* owner, TWinControl* parent)
{
    TKaReview* review = FindOwnerDocument<TKaReview>(parent);
    auto* form = dynamic_cast<TKaForm*>(owner);
    if (review && review->GetReviewData()->GetByte("Multi LV")) {
        // The page for several deeds works on the estimate's own data, while the single one below
        // gets the data of one deed.
        if (form)
            TKaForm::PrepareFrame(form, parent, review->GetReviewData(), nullptr);
        // The page asks its window for the review each time: a closing
        // window has none to give.
        auto* multi = CreateComponent<TFQZLVMultiFrame>(owner);
        if (!multi->Parent())
            multi->SetParent(parent);
        return multi;
    }
    // The page edits the review's first title deed, which the estimate's
    // computation gives it from the start; a review not yet computed gets
    // one here, which later openings reuse.
    if (review && form) {
        TKaPart* part = review->GetPartCount() ? review->GetPart(0) : review->AddPart();
        TKaForm::PrepareFrame(form, parent, part->GetData(), nullptr);
    }
    auto* frame = CreateComponent<TFQZLVFrame>(owner);
    // As in the dialog, a parent that the creation already set is kept.
    if (!frame->Parent())
        frame->SetParent(parent);
    return frame;
}

// Puts the function into the services' table, from which the page is created; it has to run before
// the page is first asked for.
void InstallQZLVPage() { QuorviaServices().CreateQZLVPage = &CreateQZLVPage; }
