// The storeys and built-up volume sub-frame.
#include "frames/buildings/FPodlaziFrame.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaExpEdit.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/core/Kacomdef.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaGrid.h"
#include "frames/buildings/FrameControls.h"
#include "methods/BuildingElements.h"
#include "platform/vcl/NumberFormat.h"

using framebuild::DoubleEdit;
using framebuild::Label;
using framebuild::Panel;
using framebuild::RefuseNegative;
using framebuild::StringEdit;

namespace {

// Stored in a row's Pristavba byte for the original part of the building. Other values are
// positions in the annex list, so this one has to stay out of their range; ExtensionTable offers
// at most 254 annexes (keys 0 to 253) for that reason.
constexpr unsigned char ORIGINAL_PART = 255;

// Gives nullptr for a missing list and for a row outside it, below zero included. The callers
// count on this: the grids show one blank line past the end of the list, and IsFirstOfStorey asks
// for the row above row 0.
TKaDataObject* rowOf(TKaList* list, int i)
{
    if (!list || i < 0 || i >= list->GetSize())
        return nullptr;
    return list->GetItem(static_cast<unsigned short>(i))->GetInternalData();
}

// A type other than 1 or 2 reads as above ground, so the blank last line, which FillGrid passes as
// 0, gets that caption too.
const char* typeCaption(unsigned char t)
{
    switch (t) {
    case 1: return "podkroví";
    case 2: return "podzemní";
    default: return "nadzemní";
    }
}

// The position and height are only starting values: fitColumns replaces the width, and FitPanels
// lays the panels out by the height the grid has later.
TKaGrid* makeGrid(TComponent* owner, TWinControl* parent, const char* name, const char* ref, int top, int cols)
{
    auto* g = new TKaGrid(owner);
    g->SetName(name);
    g->SetParent(parent);
    g->SetBounds(4, top, 760, 110);
    g->SetGridLineWidth(0);
    g->SetColCount(cols);
    g->SetDefaultRowHeight(22);
    g->SetReference(ref);
    g->SetReferenceType(rtSeqEditor);
    return g;
}

// The list as wide as its columns and its frame.
void fitColumns(TKaGrid* g)
{
    // With a grid line width of 0 the columns add up without gaps. The storey grid's starting
    // widths sum to 950, which makes it 954 wide; the volume grid's 975 make it 979.
    int width = 0;
    for (int i = 0; i < g->ColCount(); ++i)
        width += g->ColWidths(i);
    g->SetWidth(width + 4);
}

// Pattern controls stay hidden on the panel. The grid finds them by the names listed in its
// ColControls, so a name given here must match its entry there exactly.
TKaButton* patternButton(TComponent* owner, TWinControl* parent, const char* name, const char* caption)
{
    auto* b = new TKaButton(owner);
    b->SetName(name);
    b->SetParent(parent);
    b->SetCaption(caption);
    b->SetControlFunction(cfGridPattern);
    b->SetVisible(false);
    return b;
}

TKaSelection* patternSelection(TComponent* owner, TWinControl* parent, const char* name)
{
    auto* s = new TKaSelection(owner);
    s->SetName(name);
    s->SetParent(parent);
    s->SetReference("Pristavba");
    s->SetControlFunction(cfGridPattern);
    s->SetVisible(false);
    return s;
}

TKaExpEdit* patternExp(TComponent* owner, TWinControl* parent, const char* name, const char* ref, const char* result)
{
    auto* e = new TKaExpEdit(owner);
    e->SetName(name);
    e->SetParent(parent);
    e->SetReference(ref);
    e->SetEditWidth(120);
    e->SetResultText(result);
    e->SetDecimalPlaces(2);
    e->SetControlFunction(cfGridPattern);
    e->SetVisible(false);
    return e;
}

// The question before a line goes, the line named; true for Yes.
bool ConfirmLineRemoval(const char* question, TKaDataObject* item)
{
    // Without a row there is nothing to name or remove, so the answer is no and the question isn't
    // shown.
    if (!item)
        return false;
    std::string text = question;
    // The question passed in already ends with the opening quotation mark; only the name and the
    // closing mark are added here.
    text += item->GetString("Nazev").c_str();
    text += "“?";
    return KaMessageBox(text.c_str(), "Potvrzení", KaBox::YesNo | KaBox::IconQuestion) == KaBox::IdYes;
}

}  // namespace

AnsiString FormulaCellText(const AnsiString& formula, double value, const char* unit, int precision)
{
    AnsiString text = formula;
    text += ";= ";
    if (std::isnan(value) || std::isinf(value))
        text += "???";
    else
        text += FormatNumber(value, 2, precision, true);
    text += " ";
    text += unit;
    return text;
}

// Builds the pattern controls first, then each grid, whose ColControls refer to them by name, and
// connects the events last. Column numbers are fixed by the order of those names and used again in
// FillGrid, the EnableCell and ButtonClicked handlers and FitExtensionColumns. Moving or adding a
// column means changing all of these together.
TFPodlaziFrame::TFPodlaziFrame(TComponent* AOwner) : TKaFrame(AOwner)
{
    SetName("FPodlaziFrame1");
    SetBounds(0, 0, 780, 300);
    KaPanel1 = Panel(this, this, "KaPanel1", 0, 780, 140);
    KaLabel1 = Label(this, KaPanel1, "KaLabel1", "Podlaží:", 4, 4, 200);

    NazevEdit = StringEdit(this, KaPanel1, "NazevEdit", "Nazev", 0, 0, 150);
    NazevEdit->SetControlFunction(cfGridPattern);
    NazevEdit->SetVisible(false);
    VyskaEdit = DoubleEdit(this, KaPanel1, "VyskaEdit", "Vyska", 2, 0, 0, 60);
    VyskaEdit->SetControlFunction(cfGridPattern);
    VyskaEdit->SetVisible(false);
    PlochaEdit = patternExp(this, KaPanel1, "PlochaEdit", "Plocha", "= % m2");
    RefuseNegative(VyskaEdit);
    RefuseNegative(PlochaEdit);
    SplitButton = patternButton(this, KaPanel1, "SplitButton", "Rozdělit podlaží");
    SplitButton->SetBounds(0, 0, 120, 22);   // the whole caption in its column
    PristavbaSelection = patternSelection(this, KaPanel1, "PristavbaSelection");

    PodlaziGrid = makeGrid(this, KaPanel1, "PodlaziGrid", "Podlazi", 24, 10);
    const int widths[10] = {50, 150, 45, 60, 20, 50, 230, 125, 90, 130};
    for (int i = 0; i < 10; ++i)
        PodlaziGrid->SetColWidths(i, widths[i]);
    // One entry per column, ten in all, in step with the widths above. An entry with an asterisk
    // is a fixed caption, the others name a pattern control.
    for (const char* s : {"*Název:", "NazevEdit", "*Výška:", "VyskaEdit", "*m", "*Plocha:", "PlochaEdit",
                          "SplitButton", "*Příst. a nást.:", "PristavbaSelection"})
        PodlaziGrid->ColControls()->Add(s);
    fitColumns(PodlaziGrid);

    KaPanel2 = Panel(this, this, "KaPanel2", 140, 780, 160);
    KaLabel2 = Label(this, KaPanel2, "KaLabel2", "Obestavěný prostor:", 4, 4, 200);
    KaButton3 = new TKaButton(this);
    KaButton3->SetName("KaButton3");
    KaButton3->SetParent(KaPanel2);
    KaButton3->SetCaption("zastavěná plocha X výška => obestavěný prostor");
    KaButton3->SetBounds(220, 0, 330, 24);
    TypButton = patternButton(this, KaPanel2, "TypButton", "nadzemní");
    TypButton->SetBounds(0, 0, 68, 22);   // within its column
    OPNazevEdit = StringEdit(this, KaPanel2, "OPNazevEdit", "Nazev", 0, 0, 150);
    OPNazevEdit->SetControlFunction(cfGridPattern);
    OPNazevEdit->SetVisible(false);
    OPEdit = patternExp(this, KaPanel2, "OPEdit", "OP", "= % m3");
    RefuseNegative(OPEdit);
    OPSplitButton = patternButton(this, KaPanel2, "OPSplitButton", "Rozdělit podlaží");
    OPSplitButton->SetBounds(0, 0, 120, 22);
    OPPristavbaSelection = patternSelection(this, KaPanel2, "OPPristavbaSelection");

    OPGrid = makeGrid(this, KaPanel2, "OPGrid", "OP", 28, 8);
    const int opWidths[8] = {70, 50, 150, 130, 230, 125, 90, 130};
    for (int i = 0; i < 8; ++i)
        OPGrid->SetColWidths(i, opWidths[i]);
    // Eight entries for eight columns. The type button comes first, so the name sits in column 2
    // here and in column 1 of the storey grid.
    for (const char* s : {"TypButton", "*Název:", "OPNazevEdit", "*Obestavěný prostor:", "OPEdit", "OPSplitButton",
                          "*Příst. a nást.:", "OPPristavbaSelection"})
        OPGrid->ColControls()->Add(s);
    fitColumns(OPGrid);
    FitWidth();

    // A field asking for the table (the pattern or a grid's copy of it)
    // takes the current one.
    auto setParams = [this](TObject* sender) {
        // Asking through ExtensionTable also rebuilds the table when the annex names have changed
        // since the last time.
        const SelItem* table = ExtensionTable();
        if (auto* s = dynamic_cast<TKaSelection*>(sender))
            s->SetParams(const_cast<SelItem*>(table));
    };
    PristavbaSelection->OnSetParams = setParams;
    OPPristavbaSelection->OnSetParams = setParams;
    PodlaziGrid->OnGetData = [this](TObject* s, bool& c) { PodlaziGridGetData(s, c); };
    PodlaziGrid->OnEnableCell = [this](TObject* s, int c, int r, eEnableCell& e) { PodlaziGridEnableCell(s, c, r, e); };
    PodlaziGrid->OnButtonClicked = [this](TObject* s, int c, int r) { PodlaziGridButtonClicked(s, c, r); };
    PodlaziGrid->OnInsertLine = [this](TObject*, TKaDataObject* s, TKaDataObject*& d) { GridInsertLine(PodlaziGrid, s, d); };
    OPGrid->OnGetData = [this](TObject* s, bool& c) { OPGridGetData(s, c); };
    OPGrid->OnEnableCell = [this](TObject* s, int c, int r, eEnableCell& e) { OPGridEnableCell(s, c, r, e); };
    OPGrid->OnButtonClicked = [this](TObject* s, int c, int r) { OPGridButtonClicked(s, c, r); };
    OPGrid->OnInsertLine = [this](TObject*, TKaDataObject* s, TKaDataObject*& d) { GridInsertLine(OPGrid, s, d); };
    // Ctrl+Delete on a line asks before the line goes.
    PodlaziGrid->OnCanDelete = [](TObject*, TKaDataObject* item, int, bool& ok) {
        ok = ConfirmLineRemoval("Odstranit podlaží „", item);
    };
    OPGrid->OnCanDelete = [](TObject*, TKaDataObject* item, int, bool& ok) {
        ok = ConfirmLineRemoval("Odstranit řádek obestavěného prostoru „", item);
    };
    KaButton3->OnClick = [this](TObject* s) { KaButton3Click(s); };
    // The two lists grow and shrink with their rows; the frame follows.
    PodlaziGrid->OnResize = [this](TObject*) { FitPanels(); };
    OPGrid->OnResize = [this](TObject*) { FitPanels(); };
}

void TFPodlaziFrame::FitWidth()
{
    // Both lists show every column: the panels and the frame are as wide as
    // the wider list, and a window narrower than that scrolls sideways.
    const int width = std::max(PodlaziGrid->Left() + PodlaziGrid->Width(), OPGrid->Left() + OPGrid->Width()) + 4;
    KaPanel1->SetWidth(width);
    KaPanel2->SetWidth(width);
    Constraints()->MinWidth = width;
    SetWidth(width);
}

void TFPodlaziFrame::FitExtensionColumns(const std::vector<AnsiString>& names)
{
    // The annex column shows the longest name whole, in the field's own
    // font, with the field's arrow beside it.
    TKaSelection* pattern = PristavbaSelection;
    // Without a canvas the text can't be measured, and the columns keep the width they have.
    TCanvas* c = pattern ? pattern->Canvas() : nullptr;
    if (!c)
        return;
    c->SetFont(pattern->Font());
    int text = 0;
    for (const AnsiString& name : names)
        text = std::max(text, c->TextWidth(name));
    // The field's height stands in for the width of its arrow, with 12 more as a margin.
    // ExtensionFieldWidth is the lower limit, so short names never shrink the field below it,
    // while a long name's removal lets it narrow again.
    const int field = std::max(ExtensionFieldWidth, text + pattern->Height() + 12);
    for (TKaSelection* s : {PristavbaSelection, OPPristavbaSelection})
        s->SetWidth(field);
    // The column keeps the same surplus over the field as the two constants have between them.
    const int column = field + ExtensionColumnWidth - ExtensionFieldWidth;
    bool changed = false;
    // The annex field is the last column of each list: 9 for the storeys, 7 for the volumes. A
    // column that already has the width is skipped, and the frame is fitted again only when one
    // has changed.
    for (auto [grid, col] : {std::pair<TKaGrid*, int>{PodlaziGrid, 9}, {OPGrid, 7}}) {
        if (grid->ColWidths(col) == column)
            continue;
        grid->SetColWidths(col, column);
        fitColumns(grid);
        changed = true;
    }
    if (changed)
        FitWidth();
}

void TFPodlaziFrame::FitPanels()
{
    // Goes from top to bottom, since each step uses the one before. With both grids 110 high the
    // first panel gets 24 + 110 + 6 = 140, the second starts at 140 with a height of 28 + 110 + 6
    // = 144, and the frame ends at 284.
    KaPanel1->SetHeight(PodlaziGrid->Top() + PodlaziGrid->Height() + 6);
    KaPanel2->SetTop(KaPanel1->Top() + KaPanel1->Height());
    KaPanel2->SetHeight(OPGrid->Top() + OPGrid->Height() + 6);
    SetHeight(KaPanel2->Top() + KaPanel2->Height());
}

TKaList* TFPodlaziFrame::ListOf(const char* name) { return DataObject() ? DataObject()->GetList(name) : nullptr; }

bool TFPodlaziFrame::ShowAnnexes() { return DataObject() && DataObject()->GetBool("Is pristavba"); }

// Parts of a divided storey share its Idx and lie directly below one another. With Idx values 0,
// 1, 1, 2 the third row is a further part and the other three are first. Row 0 has nothing above
// it and counts as first.
bool TFPodlaziFrame::IsFirstOfStorey(TKaList* list, int row)
{
    TKaDataObject* r = rowOf(list, row);
    if (!r)
        return true;  // the trailing line
    TKaDataObject* above = rowOf(list, row - 1);
    return !above || above->GetByte("Idx") != r->GetByte("Idx");
}

// Gives the choices of the annex fields: the original part, then the annexes by position, then the
// end mark. Two annexes give the keys 255, 0, 1 and SEL_END. While the names are unchanged the
// last table is returned again, so its pointer stays the same.
const SelItem* TFPodlaziFrame::ExtensionTable()
{
    TKaList* annexes = ListOf("Pristavba");
    const int count = annexes ? std::min<int>(annexes->GetSize(), 254) : 0;
    std::vector<AnsiString> texts;
    texts.reserve(count + 1);
    texts.push_back("Původní část");
    for (int i = 0; i < count; ++i)
        texts.push_back(AnsiString(rowOf(annexes, i)->GetString("Nazev").c_str()));
    if (!FExtensionTables.empty() && FExtensionTables.back()->texts == texts)
        return FExtensionTables.back()->items.data();
    auto choices = std::make_unique<TExtensionChoices>();
    choices->texts = std::move(texts);
    // The items point into the strings of choices->texts, so the texts must be in place before
    // this and must not change afterwards. The object lives on the heap, so those pointers hold
    // when FExtensionTables grows.
    choices->items.push_back({ORIGINAL_PART, choices->texts[0].c_str(), nullptr, 0});
    for (int i = 0; i < count; ++i)
        choices->items.push_back({static_cast<std::uint32_t>(i), choices->texts[i + 1].c_str(), nullptr, 0});
    choices->items.push_back({SEL_END, nullptr, nullptr, 0});
    SelItem* table = choices->items.data();
    FitExtensionColumns(choices->texts);
    // Earlier tables are kept, not replaced: a field that still holds an older one would otherwise
    // point at freed items and names.
    FExtensionTables.push_back(std::move(choices));
    ShareExtensionTable(table);
    return table;
}

// Hands a new table to the patterns and to the editor a grid has open at the moment. An editor
// that is missing or is not a selection is passed over.
void TFPodlaziFrame::ShareExtensionTable(SelItem* table)
{
    for (TKaSelection* s : {PristavbaSelection, OPPristavbaSelection})
        if (s)
            s->SetParams(table);
    for (TKaGrid* g : {PodlaziGrid, OPGrid})
        if (auto* editor = g ? dynamic_cast<TKaSelection*>(g->Editor()) : nullptr)
            editor->SetParams(table);
}

AnsiString TFPodlaziFrame::ExtensionName(unsigned key)
{
    if (key == ORIGINAL_PART)
        return "Původní část";
    TKaList* annexes = ListOf("Pristavba");
    // A stored index beyond the annex list shows nothing rather than a
    // neighbour's name.
    if (TKaDataObject* a = rowOf(annexes, static_cast<int>(key)))
        return AnsiString(a->GetString("Nazev").c_str());
    return AnsiString();
}

// Fills both grids cell by cell. ExtensionTable runs first so that the annex fields have the
// current choices and width before the names go in. One row more than the list holds is shown, and
// for it rowOf gives nullptr, which leads to the blank values.
void TFPodlaziFrame::FillGrid(TKaGrid* grid, const char* listName, bool volume)
{
    ExtensionTable();
    TKaList* list = ListOf(listName);
    const int count = list ? list->GetSize() : 0;
    grid->SetRowCount(count + 1);
    const char* unit = volume ? "m3" : "m2";
    const char* formulaItem = volume ? "OP" : "Plocha";
    const int o = volume ? 1 : 0;  // the volume grid has the type button first
    for (int r = 0; r <= count; ++r) {
        TKaDataObject* row = rowOf(list, r);
        if (volume)
            grid->SetCell(0, r, typeCaption(row ? row->GetByte("Typ") : 0));
        grid->SetCell(o + 0, r, "Název:");
        grid->SetCell(o + 1, r, row ? AnsiString(row->GetString("Nazev").c_str()) : AnsiString());
        if (!volume) {
            grid->SetCell(2, r, "Výška:");
            grid->SetCell(3, r, row && !std::isnan(row->GetDouble("Vyska")) ? FormatNumber(row->GetDouble("Vyska"), 2, 0, false)
                                                                      : AnsiString());
            grid->SetCell(4, r, "m");
            grid->SetCell(5, r, "Plocha:");
        } else {
            grid->SetCell(3, r, "Obestavěný prostor:");
        }
        // Column of the formula; the others are counted from it. The split button at fc + 1 gets
        // no text here, the annex caption is at fc + 2 and the annex name at fc + 3, which is 6
        // and 7 for volumes, 8 and 9 for storeys.
        const int fc = volume ? 4 : 6;
        if (row) {
            const TKaExpression& e = row->GetExpression(formulaItem);
            grid->SetCell(fc, r, FormulaCellText(AnsiString(e.c_str()), e.Evaluate(), unit));
        } else {
            grid->SetCell(fc, r, FormulaCellText(AnsiString(), NAN, unit));
        }
        grid->SetCell(fc + 2, r, "Příst. a nást.:");
        grid->SetCell(fc + 3, r, ExtensionName(row ? row->GetByte("Pristavba") : ORIGINAL_PART));
    }
}

void TFPodlaziFrame::PodlaziGridGetData(TObject*, bool& Custom)
{
    Custom = true;
    FillGrid(PodlaziGrid, "Podlazi", false);
}

void TFPodlaziFrame::OPGridGetData(TObject*, bool& Custom)
{
    Custom = true;
    FillGrid(OPGrid, "OP", true);
}

void TFPodlaziFrame::PodlaziGridEnableCell(TObject*, int Col, int Row, eEnableCell& Enabled)
{
    // The name can be edited only on a storey's first line; the further parts show it read-only.
    // The annex columns appear only when the record has "Is pristavba" set.
    switch (Col) {
    case 1: Enabled = IsFirstOfStorey(ListOf("Podlazi"), Row) ? ecEditable : ecReadOnly; break;
    case 3: case 6: Enabled = ecEditable; break;
    // The empty last line has nothing to divide.
    case 7: Enabled = rowOf(ListOf("Podlazi"), Row) ? ecEditable : ecHidden; break;
    case 8: Enabled = ShowAnnexes() ? ecReadOnly : ecHidden; break;
    case 9: Enabled = ShowAnnexes() ? ecEditable : ecHidden; break;
    default: Enabled = ecReadOnly;
    }
}

void TFPodlaziFrame::OPGridEnableCell(TObject*, int Col, int Row, eEnableCell& Enabled)
{
    switch (Col) {
    case 2: Enabled = IsFirstOfStorey(ListOf("OP"), Row) ? ecEditable : ecReadOnly; break;
    // The type button is enabled on the blank last line as well; OPGridButtonClicked ignores it
    // there, as no row exists yet.
    case 0: case 4: Enabled = ecEditable; break;
    case 5: Enabled = rowOf(ListOf("OP"), Row) ? ecEditable : ecHidden; break;
    case 6: Enabled = ShowAnnexes() ? ecReadOnly : ecHidden; break;
    case 7: Enabled = ShowAnnexes() ? ecEditable : ecHidden; break;
    default: Enabled = ecReadOnly;
    }
}

void TFPodlaziFrame::GridInsertLine(TKaGrid* Grid, TKaDataObject* Src, TKaDataObject*& Dest)
{
    // Only a new line made without a source gets starting values; one with a source is left as it
    // came.
    if (!Dest || Src)
        return;
    TKaList* list = ListOf(Grid == OPGrid ? "OP" : "Podlazi");
    Dest->SetByte("Idx", static_cast<unsigned char>(list ? list->GetSize() : 0));
    // Must be set explicitly, because 0 would mean the first annex.
    Dest->SetByte("Pristavba", ORIGINAL_PART);
}

// Puts a full copy of the row directly below it. The copy has the same Idx, which is how
// IsFirstOfStorey knows it as a further part, and the same formula, so both lines carry the whole
// figure until the user divides it.
void TFPodlaziFrame::SplitLine(const char* listName, int row)
{
    TKaList* list = ListOf(listName);
    TKaDataObject* src = rowOf(list, row);
    // The size limit keeps row + 1 within the unsigned short that Insert is given.
    if (!src || list->GetSize() >= 0xFFFE)
        return;
    auto* copy = new TKaDataClassObject(std::string(listName) == "OP" ? &DC_OP : &DC_PODLAZI);
    copy->Assign(src);
    list->Insert(copy, static_cast<unsigned short>(row + 1));
}

void TFPodlaziFrame::PodlaziGridButtonClicked(TObject*, int Col, int Row)
{
    if (Col != 7)
        return;
    SplitLine("Podlazi", Row);
    PodlaziGrid->GetData();
}

void TFPodlaziFrame::OPGridButtonClicked(TObject*, int Col, int Row)
{
    TKaList* list = ListOf("OP");
    if (Col == 0) {
        TKaDataObject* r = rowOf(list, Row);
        if (!r)
            return;
        const unsigned char t = r->GetByte("Typ");
        // Steps from above ground to attic to underground and back: 0, 1, 2, 0. Any other value
        // returns to 0.
        r->SetByte("Typ", t == 0 ? 1 : t == 1 ? 2 : 0);
    } else if (Col == 5) {
        SplitLine("OP", Row);
    } else {
        return;
    }
    OPGrid->GetData();
}

// Replaces the whole volume list with one row per storey row, so lines entered or divided there by
// hand are lost. Idx, name and annex are carried over, which keeps divided storeys grouped in the
// volume grid too.
void TFPodlaziFrame::KaButton3Click(TObject*)
{
    TKaList* storeys = ListOf("Podlazi");
    TKaList* volume = ListOf("OP");
    if (!storeys || !volume)
        return;
    volume->Clear();
    for (int i = 0; i < storeys->GetSize(); ++i) {
        TKaDataObject* s = rowOf(storeys, i);
        auto* row = new TKaDataClassObject(&DC_OP);
        row->SetByte("Idx", s->GetByte("Idx"));
        row->SetString("Nazev", s->GetString("Nazev"));
        row->SetByte("Pristavba", s->GetByte("Pristavba"));
        const double h = s->GetDouble("Vyska");
        // The brackets keep a sum together: an area of 10+5 and a height of 2.8 give 42, where
        // 10+5*2.8 would give 24. A height not filled in becomes 0.00, which keeps the formula
        // readable and makes the volume zero.
        AnsiString text = "(";
        text += s->GetExpression("Plocha").c_str();
        text += ")*(";
        text += std::isnan(h) ? AnsiString("0.00") : FormatNumber(h, 2, 0, false);
        text += ")";
        row->SetExpression("OP", TKaExpression(text));
        volume->Insert(row);
    }
    OPGrid->GetData();
    // Other frames on the form learn of the new volumes through code 2, the one on which
    // FrameNotify here reloads its own grids.
    if (TComponent* form = GetOwnerForm(this))
        NotifyFrames(form, this, 2, 0);
}

// Keeps the stored annex positions in step after one is removed. Rows of that annex fall back to
// the original part and higher positions move down by one: with index 1 removed, the values 0, 1,
// 2 and 255 become 0, 255, 1 and 255.
void TFPodlaziFrame::AnnexRemoved(int index)
{
    for (const char* name : {"Podlazi", "OP"}) {
        TKaList* list = ListOf(name);
        for (int i = 0; list && i < list->GetSize(); ++i) {
            TKaDataObject* r = rowOf(list, i);
            const unsigned char p = r->GetByte("Pristavba");
            // Has to come before the comparisons, since 255 is greater than any annex position and
            // would be lowered to 254.
            if (p == ORIGINAL_PART)
                continue;
            if (p == index)
                r->SetByte("Pristavba", ORIGINAL_PART);
            else if (p > index)
                r->SetByte("Pristavba", static_cast<unsigned char>(p - 1));
        }
    }
}

void TFPodlaziFrame::FrameNotify(TKaCustomFrame* Sender, int A, int B)
{
    TKaFrame::FrameNotify(Sender, A, B);
    // The positions are corrected before the grids reload, or the rows would show a neighbouring
    // annex's name. Code 3 with a negative B only reloads.
    if (A == 3 && B >= 0)
        AnnexRemoved(B);
    if (A == 2 || A == 3) {
        PodlaziGrid->GetData();
        OPGrid->GetData();
    }
}
