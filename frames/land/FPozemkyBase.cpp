// The land frames' common design.
#include "frames/land/FPozemkyBase.h"

#include "Kalix/core/Validate.h"
#include "frames/land/GridNumbers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaMemo.h"
#include "Kalix/controls/KaPageControl.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaRadioGroup.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/controls/KaTabPages.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaGrid.h"
#include "Kalix/richtext/KaRichText.h"
#include "frames/buildings/FKPFrame.h"
#include "frames/buildings/FKorekceKPFrame.h"
#include "frames/buildings/FVPodilFrame.h"
#include "frames/land/LandTexts.h"
#include "methods/BPEJTables.h"
#include "methods/PozemkyTables.h"
#include "model/DecreeIndex.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/NumberFormat.h"
#include "platform/vcl/StringList.h"
#include "shell/MTextEditorFrame.h"

using landframe::AdjRow;
using landframe::ClassRow;
using landframe::Col;
using landframe::Column;
using landframe::Layout;
using landframe::LesColumns;
using landframe::TypedColumns;
using landframe::ZemColumns;

namespace landframe {

// The positions count, not only the order: the price is column 10, and columns appended to these
// twelve start at 12. LaterCellRule tests those numbers directly, so inserting a column here means
// changing it too.
std::vector<Column> TypedColumns()
{
    return {{Col::Label, "Typ:", 34},     {Col::Type, nullptr, 118},    {Col::Label, "Název:", 46},
            {Col::Name, nullptr, 120},    {Col::Label, "P.č.:", 34},    {Col::Parcel, nullptr, 70},
            {Col::Label, "Výměra:", 52},  {Col::Area, nullptr, 80},     {Col::Label, "m2", 24},
            {Col::Label, "Cena:", 38},    {Col::Price, nullptr, 70},    {Col::Label, "Kč/m2", 40}};
}

// The code editor is column 8, the number GridDataChanged compares with before it looks up a
// price. The price is column 10, as in TypedColumns.
std::vector<Column> ZemColumns()
{
    return {{Col::Label, "Název:", 46},  {Col::Name, nullptr, 120},  {Col::Label, "P.č.:", 34},
            {Col::Parcel, nullptr, 70},  {Col::Label, "Výměra:", 52}, {Col::Area, nullptr, 80},
            {Col::Label, "m2", 24},      {Col::Label, "BPEJ:", 40},   {Col::Bpej, nullptr, 56},
            {Col::Label, "Cena:", 38},   {Col::Price, nullptr, 70},   {Col::Label, "Kč/m2", 40}};
}

std::vector<Column> LesColumns()
{
    std::vector<Column> c = ZemColumns();
    // The label and editor of the code are exchanged in place, so the forest grid keeps its code
    // in column 8 and its price in column 10.
    c[7] = {Col::Label, "SLT:", 40};
    c[8] = {Col::Slt, nullptr, 56};
    return c;
}

// The shared starting point of the later frames. The caller still has to set the class rows, the
// adjustment rows of both building-land tabs and the water title before it calls Build.
Layout LandLayout5()
{
    Layout l;
    l.kp = true;
    l.correction = true;
    l.stav1Title = "Stavební pozemky dle § 23 odstavec 1 a pozemky od této ceny odvozené";
    l.stav2Title = "Stavební pozemky dle § 23 odstavec 5 a pozemky od této ceny odvozené";
    l.zemTitle = "Zemědelské pozemky dle § 29";
    l.lesTitle = "Lesní pozemky dle § 30";
    l.stav1Columns = TypedColumns();
    // These become columns 12 to 15 of the grid: 13 is the built-up area and 15 the check box, the
    // two that LaterCellRule can make editable.
    for (const Column& c : {Column{Col::Label, "Zastavěnost:", 76}, Column{Col::Zastavenost, nullptr, 70},
                            Column{Col::Label, "m2", 24}, Column{Col::Min, "skutečná zast.", 110}})
        l.stav1Columns.push_back(c);
    // A copy, so a frame may change the columns of one building-land grid without touching the
    // other.
    l.stav2Columns = l.stav1Columns;
    l.jineColumns = TypedColumns();
    // The deduction becomes column 13, between its label in 12 and the percent sign in 14;
    // LaterCellRule relies on this.
    for (const Column& c :
         {Column{Col::Label, "Srážka:", 48}, Column{Col::Srazka, nullptr, 40}, Column{Col::Label, "%", 16}})
        l.jineColumns.push_back(c);
    l.zemRows = ZemRows(5);
    l.lesRows = LesRows(5);
    l.contextHandler = false;
    l.topFirst = "TKPFrame1->KaCheckBox1";
    return l;
}

}  // namespace landframe

namespace {

// The table is passed on without a length, so the SEL_END entry has to stay last.
SelItem kPosition[] = {
    {1, "Pozemek je umístěn v zastavěné části obce nebo je vzdálen do 200 m od souvisle zastavěné části obce",
     nullptr, 0},
    {0, "Pozemek je umístěn nad 200 m od souvisle zastavěné části obce", nullptr, 0},
    {SEL_END, nullptr, nullptr, 0}};

const char* const kStav1HeadingText = "Úprava základních cen stavebních pozemků:";
const char* const kStav1ClassCaptionText =
    "Jde-li o samostatné sídlo nebo část obce. které nejsou s obcí stavebně srostlé:";
// AddRadioGroup reads exactly four texts; the text at position 0 goes to the button with index 1.
const char* const kStav1ClassTexts[4] = {
    "V hlavním městě Praze", "Ve statutárnách městech, Františkových Lázních a Mariánských Lázních",
    "V Českém Krumlově, Jáchymově, Jeseníku, Luhačovicích, Poděbradech, Teplicích a Karviné",
    "V ostatních městech a obcích"};
const char* const kZemDistanceTexts[4] = {"2 - 3 km:", "3 - 4 km:", "4 - 5 km:", "nad 5 km:"};
const char* const kZemDistanceTextLines =
    "Pozemky, jejichž vzdálenost od nejbližších míst souvisle\nzastavěné části obce nebo města je:";

// The position in this array is the tab number that AddPanel, AddGrid and the other building
// methods take, so a caption can't be moved without moving the contents as well.
const char* const kTabCaptions[8] = {"&Zatřídění",      "Stavební poz. I.", "Stavební poz. II.", "Ostatní st. poz.",
                                     "Zemědělské poz.", "Lesní poz.",       "Ostatní poz.",      "&Popis"};

// The height of a line of text on the frame.
constexpr int kLine = 18;

// Counts the line breaks and adds one, so an empty text is still one line and a break at the very
// end adds an empty one. The text must not be null. The distance text above has one break and
// counts as 2.
int lineCount(const char* text)
{
    int n = 1;
    for (const char* p = text; *p; ++p)
        if (*p == '\n')
            ++n;
    return n;
}

// A text of the frame: a label for one line, a memo (one row a line) for
// several.
TKaWinControl* makeLabel(TComponent* owner, TWinControl* parent, const AnsiString& name, const char* text, int x,
                         int y, int w)
{
    const int lines = lineCount(text);
    if (lines == 1) {
        auto* l = new TKaLabel(owner);
        l->SetName(name);
        l->SetParent(parent);
        l->SetCaption(text);
        l->SetBounds(x, y, w, 18);
        return l;
    }
    auto* m = new TKaMemo(owner);
    m->SetName(name);
    m->SetParent(parent);
    TStringList list;
    std::string all(text);
    std::size_t start = 0;
    // Cuts the text at each break and takes the rest as the last line. This adds exactly as many
    // rows as lineCount found, so the height set below fits the memo.
    for (;;) {
        const std::size_t end = all.find('\n', start);
        list.Add(AnsiString(all.substr(start, end == std::string::npos ? std::string::npos : end - start).c_str()));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    m->Font()->SetSize(10);
    m->SetLines(&list);
    m->SetBounds(x, y, w, kLine * lines + 2);
    return m;
}

// Names the item of a row's data object that belongs to a column kind, or nullptr for a label,
// which has no data. AddGrid binds the cell editors with these names and FillRow reads the same
// items by name, so the two must agree.
const char* patternReference(Col kind)
{
    switch (kind) {
    case Col::Type: return "Typ";
    case Col::Name: return "Jmeno";
    case Col::Parcel: return "Parcela";
    case Col::Area: return "Rozloha";
    case Col::Price: return "Jedn cena";
    case Col::Bpej: return "Kod BPEJ";
    case Col::Slt: return "Kod SLT";
    case Col::Zastavenost: return "Zastavenost";
    case Col::Min: return "Min";
    case Col::Srazka: return "Srazka";
    default: return nullptr;
    }
}

}  // namespace

// Makes only the empty pages. The contents come from Build, which the derived constructor calls
// once its layout is ready.
TFPozemkyFrameBase::TFPozemkyFrameBase(TComponent* AOwner) : TKaMainFrame(AOwner)
{
    SetBounds(0, 0, 980, 600);
    KaPageControl1 = new TKaPageControl(this);
    KaPageControl1->SetName("KaPageControl1");
    KaPageControl1->SetParent(this);
    KaPageControl1->SetAlign(alClient);
    for (int i = 0; i < 8; ++i) {
        TabSheet[i] = kacontrols::AddTabSheet(this, KaPageControl1, ("TabSheet" + std::to_string(i + 1)).c_str(),
                                              kTabCaptions[i]);
        // The eighth page gets no scroll box, because AddDescription fills the whole of it with
        // the text editor. Tab numbers passed to AddPanel must therefore be 0 to 6.
        if (i < 7)
            ScrollBox[i] =
                kacontrols::AddClientScrollBox(this, TabSheet[i], ("KaScrollBox" + std::to_string(i + 1)).c_str());
    }
    SubFrameContainer = ScrollBox[0];
}

void TFPozemkyFrameBase::CreateWindowHandle(const TCreateParams& Params)
{
    TKaMainFrame::CreateWindowHandle(Params);
    // Creates the page control's window along with the frame's own instead of waiting until
    // something first needs it.
    if (KaPageControl1)
        KaPageControl1->HandleNeeded();
}

unsigned char TFPozemkyFrameBase::Decree() const
{
    // Looked up on each call and not kept, so a changed decree takes effect with the next
    // question. The cast is needed because the look-up takes a control that isn't const.
    return GetDecreeIndexOfControl(const_cast<TFPozemkyFrameBase*>(this));
}

// ---------------------------------------------------------------------------
// Building blocks

TKaPanel* TFPozemkyFrameBase::AddPanel(int tab, const char* name, int height)
{
    auto* p = new TKaPanel(this);
    // Component names must be unique within their owner. The counter is shared with the adjustment
    // editors, so the numbers of the LandRow panels don't repeat but may have gaps.
    p->SetName(name ? AnsiString(name) : AnsiString("LandRow") + AnsiString(++FRowCount));
    p->SetParent(ScrollBox[tab]);
    p->SetBevelOuter(bvNone);
    // Rows are stacked in the order they are made: each new one goes below
    // everything the tab holds.
    p->SetBounds(0, 100000, 940, height);
    p->SetAlign(alTop);
    return p;
}

TKaWinControl* TFPozemkyFrameBase::AddTitle(int tab, const char* text)
{
    TKaPanel* p = AddPanel(tab, nullptr, kLine * lineCount(text) + 8);
    // The panel height and the text fit together: for two lines the panel is 18 * 2 + 8 = 44 high,
    // and the memo starts at 6 and is 38 high.
    return makeLabel(this, p, AnsiString(p->Name()) + "L", text, 8, 6, 900);
}

// The first two sub-frames are made only on request, while the ownership-share frame is always
// there. A derived frame whose UpdateFrame uses FKPFrame1 and FKorekceKPFrame1 without a test must
// ask for both in its layout.
void TFPozemkyFrameBase::AddSubFrames(bool kp, bool correction)
{
    auto place = [this](TKaFrame* f, const char* name, const char* hint) {
        f->SetName(name);
        f->Hint = hint;
        f->SetParent(ScrollBox[0]);
        // The large top puts the sub-frame below everything already on the tab, so the order of
        // the place calls is the order on the screen. It has to be set before the alignment.
        f->SetTop(100000);
        f->SetAlign(alTop);
    };
    if (kp) {
        FKPFrame1 = new TFKPFrame(this);
        place(FKPFrame1, "FKPFrame1", "KP");
    }
    if (correction) {
        FKorekceKPFrame1 = new TFKorekceKPFrame(this);
        place(FKorekceKPFrame1, "FKorekceKPFrame1", "KP");
    }
    FVPodilFrame1 = new TFVPodilFrame(this);
    place(FVPodilFrame1, "FVPodilFrame1", "VPodil");
}

void TFPozemkyFrameBase::AddClassRows(const std::vector<ClassRow>& rows)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const char* text = rows[i].text;
        const std::size_t length = std::strlen(text);
        // Only a text without line breaks and longer than 100 bytes is wrapped; the number of
        // lines is then estimated at 85 bytes a line. A sentence of 120 bytes gives 120 / 85 + 1 =
        // 2 lines and a panel 18 * 2 + 10 = 46 high.
        const bool wrapped = lineCount(text) == 1 && length > 100;
        const int lines = wrapped ? static_cast<int>(length / 85 + 1) : lineCount(text);
        TKaPanel* p = AddPanel(0, nullptr, kLine * lines + 10);
        if (wrapped) {
            // One long sentence: wrapped to the width of the column.
            auto* m = new TKaMemo(this);
            m->SetName(AnsiString(p->Name()) + "L");
            m->SetParent(p);
            m->SetAutoWrap(true);
            TStringList one;
            one.Add(text);
            m->Font()->SetSize(10);
            m->SetLines(&one);
            m->SetBounds(8, 4, 720, kLine * lines + 2);
        } else {
            makeLabel(this, p, AnsiString(p->Name()) + "L", text, 8, 4, 720);
        }
        auto* b = new TKaButton(this);
        b->SetName(rows[i].button);
        b->SetParent(p);
        b->SetCaption(rows[i].caption);
        b->SetBounds(740, 3, 180, 23);
        // Copied for the click handler, which runs long after this loop, when the rows may no
        // longer exist.
        const int target = rows[i].target;
        b->OnClick = [this, target](TObject*) { ShowTab(target); };
    }
}

// Makes one grid bound to a list of the data object. The columns decide the widths, the cell
// editors and, through the stored copy, how FillRow and GridEnableCell treat each cell later.
TKaGrid* TFPozemkyFrameBase::AddGrid(int tab, const char* name, const char* list, const std::vector<Column>& columns,
                                     bool firstManual)
{
    // The hidden pattern controls the grid edits the cells with; they live
    // on the frame, named after the grid and the column.
    auto* holder = AddPanel(tab, nullptr, 0);
    holder->SetVisible(false);
    auto* g = new TKaGrid(this);
    g->SetName(name);
    g->SetParent(ScrollBox[tab]);
    g->SetBounds(4, 100000, 930, 44);
    g->SetAlign(alTop);
    g->SetGridLineWidth(0);
    g->SetColCount(static_cast<int>(columns.size()));
    g->SetDefaultRowHeight(20);
    g->AutoHeight = true;
    if (firstManual)
        g->SkipOrder = soFirstManual;
    // The same name is used by GridList to find the rows and by ShownPrice to find the list in the
    // calculated copy.
    g->SetReference(list);
    g->SetReferenceType(rtSeqEditor);
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        const Column& col = columns[static_cast<std::size_t>(c)];
        g->SetColWidths(c, col.width);
        // A label has no editor, but it still adds an entry, its text behind a star. ColControls
        // thus keeps one entry a column, and an entry's position equals the column number.
        if (col.kind == Col::Label) {
            g->ColControls()->Add(AnsiString("*") + col.text);
            continue;
        }
        const AnsiString pname = AnsiString(name) + "P" + AnsiString(c);
        // Each kind other than a label must be given an editor in the switch: the pointer is used
        // right after it without a test. A new column kind needs a case here as well as in
        // patternReference and FillRow.
        TKaWinControl* pattern = nullptr;
        switch (col.kind) {
        case Col::Type: {
            auto* s = new TKaSelection(this);
            s->ResetData4Unknown = false;
            // The choice fills its cell, on a new row as on a filled one,
            // and never covers the "Název:" beside it.
            s->SetAutoWidth(false);
            // The kinds are asked for when the event comes, not when the grid is made. TypeTable
            // is virtual and compares the grid with members such as KaGrid2, which Build assigns
            // only after AddGrid has returned.
            s->OnSetParams = [this, g](TObject* sender) {
                auto* sel = dynamic_cast<TKaSelection*>(sender);
                if (!sel)
                    return;
                // A stored kind the table lacks stays stored.
                sel->ResetData4Unknown = false;
                sel->SetParams(const_cast<SelItem*>(TypeTable(g)));
            };
            pattern = s;
            break;
        }
        case Col::Name:
        case Col::Parcel:
        case Col::Slt: pattern = new TKaStringEdit(this); break;
        case Col::Area:
        case Col::Price:
        case Col::Zastavenost: {
            auto* e = new TKaDoubleEdit(this);
            // The agricultural grid's area keeps the editor's default.
            if (!(col.kind == Col::Area && std::strcmp(list, "Zem") == 0))
                e->SetDecimalPlaces(2);
            // Of the decimal numbers, only the built-up area is expressly allowed to be blank
            // here.
            if (col.kind == Col::Zastavenost)
                e->allowedNaN = true;
            // Areas and prices are never negative.
            e->OnValidate = [](TObject*, double v, TKaString& message, bool& ok) {
                ok = KaValidate::ValidatePositiveDouble(v, message);
            };
            pattern = e;
            break;
        }
        case Col::Bpej: {
            auto* e = new TKaIntEdit(this);
            e->SetIntType(itDWord);
            e->FixedDigits = 5;
            // A cleared code is stored as no code.
            e->allowedNaN = true;
            pattern = e;
            break;
        }
        case Col::Srazka: {
            auto* e = new TKaIntEdit(this);
            // The deduction is a byte from 0 to 50 percent, or blank. FillRow takes the byte 255
            // for a blank, a number the upper limit keeps from being typed.
            e->SetIntType(itByte);
            e->SetMinValue(0);
            e->SetMaxValue(50);
            e->allowedNaN = true;
            pattern = e;
            break;
        }
        case Col::Min: {
            auto* b = new TKaCheckBox(this);
            b->SetCaption(col.text);
            pattern = b;
            break;
        }
        default: break;
        }
        pattern->SetName(pname);
        pattern->SetParent(holder);
        pattern->SetReference(patternReference(col.kind));
        // This mark is also what makes AdjustmentEdit and AdjustmentCheck pass over the cell
        // editors when they search the frame's components by reference.
        pattern->SetControlFunction(cfGridPattern);
        pattern->SetBounds(0, 0, col.width, 20);
        pattern->SetVisible(false);
        g->ColControls()->Add(pname);
    }
    // The columns are copied, since the caller often passes a temporary. This must come before the
    // first event of the grid, as the handlers find the columns through ColumnsOf.
    FGridColumns.emplace_back(g, columns);
    g->OnGetData = [this, g](TObject*, bool& custom) { GridGetData(g, custom); };
    g->OnEnableCell = [this, g](TObject*, int c, int r, eEnableCell& e) { GridEnableCell(g, c, r, e); };
    g->OnDataChanged = [this, g](TObject*, int c, int r) { GridDataChanged(g, c, r); };
    g->OnGetDecimalPlaces = [this, g](TObject*, int c, int r, Byte& places) {
        // The editor shows the whole number, also where the cell shows the
        // exponent form.
        places = 2;
        // Only one cell at a time shows its plain number, so the one edited before goes back to
        // the grid's format first.
        RestorePlainCell();
        if (TKaDataObject* e = GridElement(g, r)) {
            const std::vector<Column>* cols = ColumnsOf(g);
            if (!cols || c < 0 || c >= static_cast<int>(cols->size()))
                return;
            const char* ref = patternReference((*cols)[static_cast<std::size_t>(c)].kind);
            // The row's own stored number is read here, not the calculated price that ShownPrice
            // may put in the cell. A blank number leaves the cell as it is, and nothing is
            // remembered.
            const double v = ref ? e->GetDouble(ref) : NAN;
            if (!std::isnan(v)) {
                g->SetCells(c, r, FormatNumber(v, 2, 0, false));
                // Remembers the one cell that differs from the grid's format. RestorePlainCell
                // puts it back; a refill of the grid or a change of this very cell simply forgets
                // it.
                FPlainGrid = g;
                FPlainCol = c;
                FPlainRow = r;
            }
        }
    };
    return g;
}

// The sign picks the form of the row: 'h' is a heading without data, 'c' a check box, '+' a
// percentage shown with a plus; any other sign shows a minus. The index only makes the names of
// the editors unique.
TKaPanel* TFPozemkyFrameBase::AdjustmentRow(int tab, const AdjRow& row, int index)
{
    const int lines = lineCount(row.text);
    // A one-line text needs 18 + 8 = 26, the same height as a heading.
    TKaPanel* p = AddPanel(tab, row.panel, row.sign == 'h' ? 26 : kLine * lines + 8);
    const AnsiString base = AnsiString(p->Name());
    if (row.sign == 'h') {
        makeLabel(this, p, base + "L", row.text, 8, 4, 900);
        return p;
    }
    if (row.sign == 'c') {
        auto* c = new TKaCheckBox(this);
        c->SetName(AnsiString("LandCheck") + AnsiString(index));
        c->SetParent(p);
        c->SetCaption(row.text);
        c->SetReference(row.ref);
        c->SetTextAlignment(taRight);
        c->SetBounds(4, 2, 700, 20);
        return p;
    }
    makeLabel(this, p, base + "L", row.text, 8, 4, 720);
    // The sign is only a label. The editor beside it holds a number from 0 up to the row's
    // maximum, so whoever uses the value has to know whether it is added or taken off.
    makeLabel(this, p, base + "S", row.sign == '+' ? "+" : "-", 740, 4, 12);
    auto* e = new TKaIntEdit(this);
    e->SetName(AnsiString("LandEdit") + AnsiString(index));
    e->SetParent(p);
    e->SetReference(row.ref);
    e->SetIntType(itByte);
    e->SetMinValue(0);
    // The maximum has to fit in a byte, the type set for the editor.
    e->SetMaxValue(row.max);
    e->SetBounds(756, 2, 50, 21);
    makeLabel(this, p, base + "P", "%", 810, 4, 20);
    return p;
}

void TFPozemkyFrameBase::AddAdjustments(int tab, const std::vector<AdjRow>& rows)
{
    // The index and the name of an unnamed panel come from the same counter. If the index is 5,
    // the panel made next is LandRow6 and its editor LandEdit5.
    for (const AdjRow& row : rows)
        AdjustmentRow(tab, row, ++FRowCount);
}

TKaGroupBox* TFPozemkyFrameBase::AddRadioGroup(int tab, const char* name, const char* ref, const char* caption,
                                               const char* const texts[4])
{
    // A null or empty caption means a group without a border. The buttons then start at 2 instead
    // of 18, and the panel is 4 * 22 + 8 = 96 high instead of 114.
    const bool captioned = caption && *caption;
    TKaPanel* p = AddPanel(tab, nullptr, 4 * 22 + (captioned ? 26 : 8));
    auto* g = new TKaGroupBox(this);
    g->SetName(name);
    g->SetParent(p);
    g->SetReference(ref);
    // The user can take the choice back, so having no button chosen is a valid state of the group.
    g->AllowUncheck = true;
    if (captioned)
        g->SetCaption(caption);
    else
        g->SetHideBorder(true);
    g->SetBounds(4, 0, 900, p->Height());
    for (int i = 0; i < 4; ++i) {
        auto* b = new TKaRadioButton(this);
        b->SetName(AnsiString(name) + "R" + AnsiString(i + 1));
        b->SetParent(g);
        // The indexes run from 1 to 4 while the texts are counted from 0.
        b->Index = i + 1;
        b->SetCaption(texts[i]);
        b->SetBounds(12, (captioned ? 18 : 2) + 22 * i, 860, 20);
    }
    return g;
}

// A percentage to be taken off, like a '-' row of AdjustmentRow, but with its text given as an
// array of lines. It returns the memo and not the panel, so the caller can keep hold of the text.
// The array must hold at least as many entries as the count says.
TKaMemo* TFPozemkyFrameBase::AddMemoAdjustment(int tab, const char* name, const char* ref, int max,
                                               const char* const* lines, int count)
{
    TKaPanel* p = AddPanel(tab, nullptr, kLine * count + 10);
    auto* m = new TKaMemo(this);
    m->SetName(name);
    m->SetParent(p);
    TStringList text;
    for (int i = 0; i < count; ++i)
        text.Add(lines[i]);
    m->Font()->SetSize(10);
    m->SetLines(&text);
    m->SetBounds(8, 4, 720, kLine * count + 4);
    makeLabel(this, p, AnsiString(p->Name()) + "S", "-", 740, 4, 12);
    auto* e = new TKaIntEdit(this);
    // The panel has already taken a number from the counter, so the editor's number is one higher
    // than its panel's. Other code finds the editor by its reference, not by this name.
    e->SetName(AnsiString("LandEdit") + AnsiString(++FRowCount));
    e->SetParent(p);
    e->SetReference(ref);
    e->SetIntType(itByte);
    e->SetMinValue(0);
    e->SetMaxValue(max);
    e->SetBounds(756, 2, 50, 21);
    makeLabel(this, p, AnsiString(p->Name()) + "P", "%", 810, 4, 20);
    return m;
}

void TFPozemkyFrameBase::AddDescription(bool contextHandler)
{
    FTextEditorFrame1 = new TFTextEditorFrame(this);
    FTextEditorFrame1->SetParent(TabSheet[7]);
    FTextEditorFrame1->SetAlign(alClient);
    TKaRichText* rt = FTextEditorFrame1->KaRichText1;
    // The description belongs to the valued object (the second data object).
    rt->DataObjectType = dotExtra;
    rt->SetReference("Description");
    // The handler is set only if the layout asks for it. It calls the virtual DescriptionContext
    // at the time of the event, so a derived frame can supply its own number.
    if (contextHandler)
        rt->OnGetContext = [this](TObject*, unsigned short& context) { context = DescriptionContext(); };
}

void TFPozemkyFrameBase::SetTopControls(const char* const names[9])
{
    TStringList* list = KaPageControl1->TopControlsNames();
    // Emptied first, so that a second call replaces the names instead of adding to them.
    list->Clear();
    for (int i = 0; i < 9; ++i)
        list->Add(names[i]);
}

// Turns the layout into controls, tab by tab. Rows are stacked in the order they are made, so the
// order of the calls below is the order on the screen. It is meant to be called once, from the
// derived constructor, because component names such as KaGrid2 may exist only once on the frame.
void TFPozemkyFrameBase::Build(const Layout& l)
{
    AddSubFrames(l.kp, l.correction);
    // Empty hook of the base or the derived frame's own rows: they land between the sub-frames and
    // the class rows.
    AddFirstTabExtras();
    AddClassRows(l.classRows);

    AddTitle(1, l.stav1Title);
    // An empty column list in the layout stands for the plain typed columns; the same holds for
    // the other typed grids below.
    KaGrid2 = AddGrid(1, "KaGrid2", "Stav1", l.stav1Columns.empty() ? TypedColumns() : l.stav1Columns);
    // A derived frame can put its own rows here, between the first grid and the adjustments of
    // that tab.
    AddStav1Prefix();
    if (l.stav1Classes) {
        AddTitle(1, kStav1HeadingText);
        AddRadioGroup(1, "KaGroupBox1", "Stav1 srazky B", kStav1ClassCaptionText, kStav1ClassTexts);
    }
    AddAdjustments(1, l.stav1Rows);

    AddTitle(2, l.stav2Title);
    KaGrid4 = AddGrid(2, "KaGrid4", "Stav2", l.stav2Columns.empty() ? TypedColumns() : l.stav2Columns);
    AddAdjustments(2, l.stav2Rows);

    AddTitle(3, "Ostatní stavební pozemky");
    KaGrid3 = AddGrid(3, "KaGrid3", "Stav3", l.stav3Columns.empty() ? TypedColumns() : l.stav3Columns);

    AddTitle(4, l.zemTitle);
    KaGrid1 = AddGrid(4, "KaGrid1", "Zem", ZemColumns(), true);
    AddTitle(4, kZemDistanceTextLines);
    AddRadioGroup(4, "KaGroupBox2", "Zem srazky B2", nullptr, kZemDistanceTexts);
    AddAdjustments(4, l.zemRows);

    AddTitle(5, l.lesTitle);
    KaGrid15 = AddGrid(5, "KaGrid15", "Les", LesColumns(), true);
    AddAdjustments(5, l.lesRows);

    AddTitle(6, "Jiné pozemky");
    KaGrid5 = AddGrid(6, "KaGrid5", "Jine", l.jineColumns.empty() ? TypedColumns() : l.jineColumns);
    AddTitle(6, l.vodniTitle);
    KaGrid6 = AddGrid(6, "KaGrid6", "Vodni", TypedColumns());

    AddDescription(l.contextHandler);
    // The first eight names follow the tabs, from 0 to 7. The numbers in the grids' names do not:
    // tab 2 has KaGrid4 and tab 4 has KaGrid1.
    const char* const top[9] = {l.topFirst, "KaGrid2", "KaGrid4", "KaGrid3", "KaGrid1",
                                "KaGrid15", "KaGrid5", "KaRichText1", " "};
    SetTopControls(top);
    KaPageControl1->SetActivePage(TabSheet[0]);
}

// Adds the choice to the first tab and returns it for the derived frame to keep. It is stacked
// where it is called, which is why the frames call it from AddFirstTabExtras.
TKaSelection* TFPozemkyFrameBase::AddPositionChoice()
{
    TKaPanel* p = AddPanel(0, nullptr, 30);
    makeLabel(this, p, AnsiString(p->Name()) + "L", "Poloha pozemku:", 8, 6, 120);
    auto* s = new TKaSelection(this);
    s->SetName("KaSelection6");
    s->SetParent(p);
    s->SetReference("Near pozemek");
    s->SetBounds(130, 4, 640, 21);
    s->OnSetParams = [s](TObject*) { s->SetParams(kPosition); };
    return s;
}

// Returns true when it has decided the cell, and GridEnableCell then stops. With false, the
// enabled argument is left untouched and the general rules apply.
bool TFPozemkyFrameBase::LaterCellRule(TKaGrid* grid, int col, TKaDataObject* element, eEnableCell& enabled) const
{
    // The kind ("Typ") is an item of the building-land rows only; the
    // agricultural and forest grids never ask for it.
    const auto kindOf = [element]() -> unsigned { return element ? element->GetByte("Typ") : 0xFFFF; };
    // The built-up area and the check box exist for kind 1 only. With kind 1, columns 13 and 15
    // can be edited and the labels in 12 and 14 are read-only; with another kind, or on the blank
    // last row, the whole group disappears.
    if ((grid == KaGrid2 || grid == KaGrid4) && col >= 12) {
        const unsigned kind = kindOf();
        if (kind != 1)
            enabled = ecHidden;
        else
            enabled = col == 13 || col == 15 ? ecEditable : ecReadOnly;
        return true;
    }
    // In this grid the price is typed by the user for kind 3. For other kinds it stays read-only,
    // and ShownPrice shows the calculated figure there.
    if (grid == KaGrid3 && col == 10) {
        enabled = kindOf() == 3 ? ecEditable : ecReadOnly;
        return true;
    }
    if (grid == KaGrid5 && col >= 12) {
        // Under 540/2002 the deduction belongs to the kinds of § 31 odst. 4
        // only; from 452/2003 on to every kind.
        const bool shown = element && (kindOf() != 0 || IsDecreeAtLeast(Decree(), 9));
        if (!shown)
            enabled = ecHidden;
        else
            enabled = col == 13 ? ecEditable : ecReadOnly;
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Look-ups

TKaList* TFPozemkyFrameBase::GridList(TKaGrid* grid) const
{
    // Without a data object there is no list; callers take nullptr for a grid without rows.
    TKaDataObject* d = DataObject();
    if (!d || !grid)
        return nullptr;
    return d->GetList(grid->Reference().c_str());
}

TKaDataObject* TFPozemkyFrameBase::GridElement(TKaGrid* grid, int row) const
{
    // A row number equal to the size of the list is the blank last row that GridGetData adds. It
    // gives nullptr, as does any number out of range, so callers must test the result.
    TKaList* list = GridList(grid);
    if (!list || row < 0 || row >= list->GetSize())
        return nullptr;
    return list->GetItem(static_cast<unsigned short>(row))->GetInternalData();
}

const std::vector<Column>* TFPozemkyFrameBase::ColumnsOf(TKaGrid* grid) const
{
    // The result points into FGridColumns itself, so it shouldn't be kept while further grids are
    // being added. A grid that AddGrid didn't make gives nullptr.
    for (const auto& [g, columns] : FGridColumns)
        if (g == grid)
            return &columns;
    return nullptr;
}

TKaIntEdit* TFPozemkyFrameBase::AdjustmentEdit(const char* ref) const
{
    // Goes through the components the frame owns and returns the first match, so a reference
    // should belong to one adjustment only. The cell editors are passed over, because they too are
    // integer editors with a reference.
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* e = dynamic_cast<TKaIntEdit*>(Components(i)))
            if (e->ControlFunction() != cfGridPattern && e->Reference() == ref)
                return e;
    return nullptr;
}

TKaCheckBox* TFPozemkyFrameBase::AdjustmentCheck(const char* ref) const
{
    // The same search for the check boxes that 'c' rows make; the check boxes used as cell editors
    // are left out.
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* c = dynamic_cast<TKaCheckBox*>(Components(i)))
            if (c->ControlFunction() != cfGridPattern && c->Reference() == ref)
                return c;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Handlers

void TFPozemkyFrameBase::ShowTab(int target)
{
    static const int tabs[7] = {0, 1, 2, 3, 4, 5, 6};
    if (target < 1 || target > 6)
        return;
    // Targets count from 1 and match the tab numbers, so target 4 leads to the agricultural grid
    // KaGrid1. The entry at 0 only fills the place.
    TKaGrid* grids[7] = {nullptr, KaGrid2, KaGrid4, KaGrid3, KaGrid1, KaGrid15, KaGrid5};
    // The page comes first, since a grid on a hidden page can't take the focus. CanFocus is asked
    // because SetFocus raises an exception on a control that can't have it.
    KaPageControl1->SetActivePage(TabSheet[tabs[target]]);
    if (TKaGrid* g = grids[target]; g && g->CanFocus())
        g->SetFocus();
}

// ---------------------------------------------------------------------------
// Calculated prices

TKaGrid* TFPozemkyFrameBase::AllGrids(int i) const
{
    // Lists the grids in tab order, with the water grid last; an index outside 0 to 6 gives
    // nullptr.
    TKaGrid* const grids[7] = {KaGrid2, KaGrid4, KaGrid3, KaGrid1, KaGrid15, KaGrid5, KaGrid6};
    return i >= 0 && i < 7 ? grids[i] : nullptr;
}

void TFPozemkyFrameBase::ShowCalculatedFigures(const TKaDataObject* input, std::shared_ptr<TKaDataObject> calculated)
{
    // If the copy isn't accepted for the present data object, the grids are left as they are. The
    // pointer is moved away here and must not be used afterwards.
    if (!KeepHandedCopy(input, DataObject(), std::move(calculated)))
        return;
    for (int i = 0; i < 7; ++i)
        if (TKaGrid* g = AllGrids(i))
            g->GetData();
}

// Picks the figure for a price cell: the calculated one if the user can't edit the cell, otherwise
// the stored one. A typed forest price is thus never covered by a calculated one. Whenever the
// calculated copy can't be used, the stored price is the answer; a missing row gives NaN.
double TFPozemkyFrameBase::ShownPrice(TKaGrid* grid, int row) const
{
    TKaDataObject* e = GridElement(grid, row);
    if (!e)
        return NAN;
    const double stored = e->GetDouble("Jedn cena");
    const std::vector<Column>* columns = ColumnsOf(grid);
    if (!FCalculated || !columns)
        return stored;
    // Without a price column this stays -1; GridEnableCell then answers hidden, and the stored
    // price is returned.
    int priceCol = -1;
    for (std::size_t c = 0; c < columns->size(); ++c)
        if ((*columns)[c].kind == Col::Price)
            priceCol = static_cast<int>(c);
    eEnableCell enabled = ecEditable;
    // Asks the same rule that governs editing, so display and editing can't disagree.
    // GridEnableCell writes only to its last argument, which is why the const can be cast away
    // here.
    const_cast<TFPozemkyFrameBase*>(this)->GridEnableCell(grid, priceCol, row, enabled);
    if (enabled != ecReadOnly)
        return stored;
    // The calculated copy has the same lists in the same order.
    TKaList* list = FCalculated->GetList(grid->Reference().c_str());
    TKaList* live = GridList(grid);
    // Rows are matched by position alone. When a row has been added or removed since the
    // calculation, the sizes differ and the positions no longer correspond, so the stored price is
    // shown.
    if (!list || !live || list->GetSize() != live->GetSize() || row >= list->GetSize())
        return stored;
    TKaBasic* item = list->GetItem(static_cast<unsigned short>(row));
    TKaDataObject* calculated = item ? item->GetInternalData() : nullptr;
    return calculated ? calculated->GetDouble("Jedn cena") : stored;
}

// ---------------------------------------------------------------------------

void TFPozemkyFrameBase::GridGetData(TKaGrid* grid, bool& Custom)
{
    // Tells the grid that its cells are filled here.
    Custom = true;
    // The whole grid is about to be rewritten, so there is no plain number left to put back.
    if (FPlainGrid == grid)
        FPlainGrid = nullptr;
    // The window opens on the prices the calculation uses.
    if (!FCalculatedTaken && DataObject())
        TakeCalculatedFigures(this, DataObject());
    TKaList* list = GridList(grid);
    const int count = list ? list->GetSize() : 0;
    // One row more than the list has, for a new entry. A list of three items gives rows 0 to 3,
    // and row 3 has no element behind it.
    grid->SetRowCount(count + 1);
    for (int r = 0; r <= count; ++r)
        FillRow(grid, r);
}

// Writes all cells of one row from its data object. GridDataChanged uses it for a single row and
// GridGetData for the whole grid, so both show the same formats.
void TFPozemkyFrameBase::FillRow(TKaGrid* grid, int row)
{
    const std::vector<Column>* columns = ColumnsOf(grid);
    if (!columns || row < 0 || row >= grid->RowCount())
        return;
    TKaDataObject* e = GridElement(grid, row);
    for (int c = 0; c < static_cast<int>(columns->size()); ++c) {
        const Column& col = (*columns)[static_cast<std::size_t>(c)];
        AnsiString text;
        switch (col.kind) {
        case Col::Label: text = col.text; break;
        // The check box needs a definite state, so the blank last row gets "0" as well.
        case Col::Min: text = e && e->GetBool("Min") ? "1" : "0"; break;
        default:
            // On the blank last row everything but labels and the check box stays empty.
            if (!e)
                break;
            switch (col.kind) {
            case Col::Type:
                // A kind the table lacks shows an empty cell.
                if (const SelItem* item = FindSelItem(e->GetByte("Typ"), TypeTable(grid)); item && item->text2)
                    text = item->text2;
                break;
            case Col::Name: text = e->GetString("Jmeno").c_str(); break;
            case Col::Parcel: text = e->GetString("Parcela").c_str(); break;
            case Col::Slt: text = e->GetString("Kod SLT").c_str(); break;
            case Col::Area: text = GridNumberText(e->GetDouble("Rozloha"), 2); break;
            case Col::Price: text = GridNumberText(ShownPrice(grid, row), 2); break;
            case Col::Zastavenost: text = GridNumberText(e->GetDouble("Zastavenost"), 2); break;
            case Col::Bpej: {
                // The five digits of the code, as its editor shows them
                // ("00100", not "100").
                const std::uint32_t code = e->GetDword("Kod BPEJ");
                // The largest 32-bit number stands for no code and leaves the cell empty.
                if (code != 0xFFFFFFFFu) {
                    char digits[16];
                    std::snprintf(digits, sizeof digits, "%05u", static_cast<unsigned>(code));
                    text = AnsiString(digits);
                }
                break;
            }
            case Col::Srazka: {
                const unsigned v = e->GetByte("Srazka");
                // 255 means no deduction was entered and shows an empty cell, whereas an entered 0
                // is shown as "0".
                if (v != 255)
                    text = AnsiString(std::to_string(v).c_str());
                break;
            }
            default: break;
            }
        }
        grid->SetCells(c, row, text);
        grid->RepaintCell(c, row);
    }
}

void TFPozemkyFrameBase::RestorePlainCell()
{
    if (!FPlainGrid)
        return;
    TKaGrid* g = FPlainGrid;
    // Forgotten before the checks, so that each way out below leaves nothing pending.
    FPlainGrid = nullptr;
    const std::vector<Column>* columns = ColumnsOf(g);
    // The row may have been removed since it was edited; it then has no element and nothing is
    // written.
    TKaDataObject* e = GridElement(g, FPlainRow);
    if (!columns || !e || FPlainCol < 0 || FPlainCol >= static_cast<int>(columns->size()))
        return;
    const Col kind = (*columns)[static_cast<std::size_t>(FPlainCol)].kind;
    const char* ref = patternReference(kind);
    if (!ref)
        return;
    // The price goes through ShownPrice again, because a read-only price cell showed the
    // calculated figure and not the stored one.
    g->SetCells(FPlainCol, FPlainRow,
                GridNumberText(kind == Col::Price ? ShownPrice(g, FPlainRow) : e->GetDouble(ref), 2));
    g->RepaintCell(FPlainCol, FPlainRow);
}

void TFPozemkyFrameBase::GridEnableCell(TKaGrid* grid, int Col, int Row, eEnableCell& Enabled)
{
    const std::vector<Column>* columns = ColumnsOf(grid);
    if (!columns || Col < 0 || Col >= static_cast<int>(columns->size())) {
        Enabled = ecHidden;
        return;
    }
    TKaDataObject* e = GridElement(grid, Row);
    // The derived frame's rule is asked first, and its answer is final when it returns true.
    if (MemberCellRule(grid, Col, e, Enabled))
        return;
    // The parameter Col hides the enum of the same name, so the type has to be qualified. In the
    // case labels Col:: still finds the enum, as the look-up before :: ignores variables.
    const landframe::Col kind = (*columns)[static_cast<std::size_t>(Col)].kind;
    switch (kind) {
    case Col::Type:
    case Col::Name:
    case Col::Parcel:
    case Col::Area:
    case Col::Bpej:
    case Col::Slt: Enabled = ecEditable; break;
    // The forest price can be typed over; elsewhere the price is the
    // calculation's unless a member says otherwise.
    case Col::Price: Enabled = grid == KaGrid15 ? ecEditable : ecReadOnly; break;
    case Col::Label: Enabled = ecReadOnly; break;
    // The built-up area, the check box and the deduction end up here and stay hidden unless the
    // member rule has shown them.
    default: Enabled = ecHidden; break;
    }
}

void TFPozemkyFrameBase::GridDataChanged(TKaGrid* grid, int Col, int Row)
{
    // This cell is written again at the end in the grid's format, so there is nothing left to
    // restore.
    if (FPlainGrid == grid && FPlainCol == Col && FPlainRow == Row)
        FPlainGrid = nullptr;
    TKaDataObject* e = GridElement(grid, Row);
    // Column 8 is the code in these two grids only; in the typed grids the same number is a label.
    // A row without an element has nowhere to store a price.
    if (e && Col == 8 && (grid == KaGrid1 || grid == KaGrid15)) {
        double price = 0.0;
        // Both look-ups return nullptr on success and a text for the user on failure; the price is
        // stored only on success.
        const char* message = nullptr;
        if (grid == KaGrid1)
            message = BpejPrice(Decree(), e->GetDword("Kod BPEJ"), price);
        else
            message = ForestSiteCoefficient(e->GetString("Kod SLT").c_str(), price, Decree());
        if (message) {
            // A forest code not found leaves no price of an earlier code
            // behind: the check asks for the unit price until a code is
            // found or the price is typed. (A BPEJ code not found leaves
            // the price: the row falls back to the municipality's price.)
            if (grid == KaGrid15)
                e->SetDouble("Jedn cena", std::numeric_limits<double>::quiet_NaN());
            KaMessageBox(message, "Upozornění", KaBox::IconWarning);
        } else {
            // In the forest grid this also replaces a price typed by hand: a new code brings its
            // own price, which can then be typed over again.
            e->SetDouble("Jedn cena", price);
        }
    }
    // A changed row (its kind, its code, a new row) is priced anew: its
    // price cell shows what the calculation makes of it.
    if (e && FCalculatedTaken)
        TakeCalculatedFigures(this, DataObject());
    // The row again: the stored values in the grid's format, and the cells
    // whose rules depend on the row's kind drawn anew.
    FillRow(grid, Row);
}
