// The cost-method frame of the buildings.
#include "frames/buildings/FKVAMainFrame.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Kalix/controls/KaBars.h"
#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaComboBox.h"
#include "Kalix/controls/KaMemo.h"
#include "Kalix/controls/KaPageControl.h"
#include "Kalix/controls/KaRadioGroup.h"
#include "Kalix/controls/KaTabPages.h"
#include "Kalix/core/Kacomdef.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaGrid.h"
#include "frames/buildings/EditorVybaveni.h"
#include "frames/buildings/FVlozKonstr.h"
#include "frames/buildings/FrameControls.h"
#include "methods/BudovyHalyTabulky.h"
#include "methods/BuildingElements.h"
#include "methods/Depreciation.h"
#include "methods/RDTabulky.h"
#include "methods/Rounding.h"
#include "model/DecreeIndex.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/NumberFormat.h"
#include "shell/FObjekt.h"

using framebuild::CheckBox;
using framebuild::IntEdit;
using framebuild::Label;

namespace {
// Construction correspondence between the kind groups; numbers from 1.
const unsigned char kCorrespondence[6][31] = {
    {1, 0, 2, 3, 4, 5, 6, 7, 8, 0, 9, 10, 11, 12, 13, 14, 0, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 0, 25, 26, 0},
    {1, 0, 2, 3, 4, 5, 6, 7, 8, 0, 9, 10, 11, 12, 13, 14, 0, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 0, 25, 0, 0},
    {1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 13, 14, 15, 16, 17, 18, 19, 22, 21, 20, 23, 24, 0, 25, 26, 0, 0},
    {1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 9, 10, 0, 11, 12, 0, 13, 14, 0, 15, 18, 17, 16, 0, 21, 0, 19, 22, 0, 20},
    {1, 0, 2, 3, 4, 5, 6, 7, 0, 0, 0, 0, 8, 10, 9, 11, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {1, 0, 2, 3, 4, 5, 6, 7, 0, 0, 0, 8, 9, 0, 10, 11, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

// How each standard construction of a flat is valued (pictures 6 and 7).
const signed char kFlatPictures[26] = {7, 7, 7, 7, 7, 7, 6, 7, 6, 7, 6, 7, 6, 6, 6, 7, 7, 7, 7, 7, 6, 6, 6, 7, 6, 6};

// Gives the row of kCorrespondence for a kind. The kinds 101 to 103 share the rows of 0 to 2, and
// -1 marks a kind without equipment tables, which callers must test before they use the result as
// an index.
int kindGroup(unsigned char kind)
{
    switch (kind) {
    case 0: case 101: return 0;
    case 1: case 102: return 1;
    case 2: case 103: return 2;
    case 3: return 3;
    case 4: return 4;
    case 9: return 5;
    default: return -1;
    }
}

// The number of standard constructions of a kind. It must equal the highest number in the kind's
// row of kCorrespondence, or MapConstruction would be asked for a number the row does not hold.
// Constructions numbered from this count upwards are the ones the user added.
unsigned char countOfKind(unsigned char kind)
{
    switch (kind) {
    case 0: case 2: case 101: case 103: return 26;
    case 1: case 102: return 25;
    case 3: return 22;
    case 4: case 9: return 12;
    default: return 0;
    }
}

// Answers null for a missing list, an index outside it and an item without data. Callers can
// therefore probe freely, as AMOGrid1EnableCell does with the row before row 0. The range is
// checked before the cast, which would otherwise wrap a negative index.
TKaDataObject* kvaDataOf(TKaList* list, int i)
{
    if (!list || i < 0 || i >= list->GetSize())
        return nullptr;
    TKaBasic* b = list->GetItem(static_cast<unsigned short>(i));
    return b ? b->GetInternalData() : nullptr;
}

// NaN stands for a number not entered and is shown as an empty cell.
AnsiString numberText(double v)
{
    return std::isnan(v) ? AnsiString() : FormatNumber(v, 2, 5, false);
}

// In the word fields 0xFFFF means that nothing was entered; 0 is a real value and is shown.
AnsiString wordText(std::uint16_t v)
{
    return v == 0xFFFF ? AnsiString() : AnsiString(std::to_string(v).c_str());
}

// Constructions are stored from 0 and shown from 1, so k = 7 gives "8. " and the name. A null name
// leaves just the number.
AnsiString numberedName(unsigned k, const char* name)
{
    return AnsiString((std::to_string(k + 1) + ". " + (name ? name : "")).c_str());
}

// Replaces the leading number of "27. name" by k + 1.
TKaString renumbered(const TKaString& name, unsigned k)
{
    // Exactly two characters are cut off, so the name has to begin with a two-digit number. "27.
    // Krb" with k = 25 becomes "26. Krb". The rows renumbered this way are added constructions,
    // which come after at least 12 standard ones.
    std::string s(name.c_str(), name.Length());
    s = std::to_string(k + 1) + (s.size() > 2 ? s.substr(2) : std::string());
    return TKaString(s.c_str());
}

// Turns the flags S1 to S5 into the level 0 to 4 that the analytic rows keep in "Typ". The highest
// flag wins, and a row with no flag counts as level 1, the same as S2.
unsigned char levelOf(TKaDataObject* row)
{
    if (row->GetBool("S5"))
        return 4;
    if (row->GetBool("S4"))
        return 3;
    if (row->GetBool("S3"))
        return 2;
    if (row->GetBool("S2"))
        return 1;
    if (row->GetBool("S1"))
        return 0;
    return 1;
}

// The copy belongs to the caller until it is inserted into a list. The result is null when the
// source is not a TKaDataClassObject.
TKaDataClassObject* copyRow(TKaDataObject* source)
{
    auto* s = dynamic_cast<TKaDataClassObject*>(source);
    return s ? new TKaDataClassObject(*s) : nullptr;
}

// A new analytic row with the defaults of its class.
TKaDataClassObject* newAnalyticRow() { return new TKaDataClassObject(&DC_ANALYTIKA_ITEM); }

// Draws the pictures of the rows: levels P, S, N, C, added construction,
// manual share, the two flat valuations and a recently used text.
void drawPictures(TImageList* list)
{
    struct Pic { TColor color; const char* letter; };
    // The position in this array is the picture number used throughout the frame: levels 0 to 4, 5
    // for a manual share, 6 and 7 for the flats. pictureLetter repeats the same nine letters in
    // the same order, so the two must be changed together.
    const Pic pics[9] = {{TColor(0x000000C0), "P"}, {TColor(0x00008000), "S"}, {TColor(0x00C00000), "N"},
                         {TColor(0x00808080), "C"}, {TColor(0x00008080), "+"}, {TColor(0x00800080), "M"},
                         {TColor(0x00406080), "b"}, {TColor(0x00204060), "B"}, {TColor(0x00A0A0A0), "*"}};
    for (const Pic& p : pics) {
        TBitmap bmp;
        bmp.SetSize(16, 16);
        TCanvas* c = bmp.Canvas();
        c->Brush()->SetColor(p.color);
        c->FillRect(Rect(0, 0, 16, 16));
        c->Font()->SetColor(clWhite);
        c->Font()->SetSize(8);
        c->Font()->SetStyle(TFontStyles() << fsBold);
        c->TextOut(4, 1, p.letter);
        list->Add(&bmp, nullptr);
    }
}

// Numbers outside 0 to 8, such as the -1 of GetImageIndex and the 255 of ShowAnalyticRow, mean no
// picture and give an empty text.
const char* pictureLetter(int image)
{
    static const char* letters[9] = {"P", "S", "N", "C", "+", "M", "b", "B", "*"};
    return image >= 0 && image < 9 ? letters[image] : "";
}

// Makes the invisible control a grid column is edited through. The reference names a field of the
// row's data, and the name is what the grid's ColControls list refers to. Buttons pass an empty
// reference, as they edit no field.
template <class T>
T* pattern(TComponent* owner, TWinControl* parent, const char* name, const char* ref)
{
    auto* p = new T(owner);
    p->SetName(name);
    p->SetParent(parent);
    p->SetReference(ref);
    p->SetControlFunction(cfGridPattern);
    p->SetVisible(false);
    return p;
}

TKaButton* button(TComponent* owner, TWinControl* parent, const char* name, const char* text, int x, int y, int w)
{
    auto* b = new TKaButton(owner);
    b->SetName(name);
    b->SetParent(parent);
    b->SetCaption(text);
    b->SetBounds(x, y, w, 24);
    return b;
}

// The buttons that fill a whole column write to the data directly instead of through a control, so
// they report the change here themselves. Without Globals or a listener nothing happens.
void dataChangedHook(TWinControl* control)
{
    if (Globals && Globals->OnControlDataChanged)
        Globals->OnControlDataChanged(control);
}
}  // namespace

// One pointer shared by all frames and handed out by reference so that it can be set from
// elsewhere. It starts as null and this class does not own it; the handlers that use it test it
// first and work without remembered texts if it is not set.
TEditorVybaveni*& TFKVAMainFrame::EquipmentStore()
{
    static TEditorVybaveni* store = nullptr;
    return store;
}

// Opens the dialog for an added construction and returns its modal result. It is a replaceable
// function, shared by all frames, so that a caller can answer the dialog without showing it; by
// default it calls ShowModal.
std::function<int(TFVlozKonstr*)>& TFKVAMainFrame::RunDialog()
{
    static std::function<int(TFVlozKonstr*)> run = [](TFVlozKonstr* d) { return d->ShowModal(); };
    return run;
}

TFKVAMainFrame::TFKVAMainFrame(TComponent* AOwner) : TKaMainFrame(AOwner)
{
    SetName("FKVAMainFrame");
    SetBounds(0, 0, 900, 560);
    // The page control is built inside the place the frame will take, so
    // that its pages are windows of that place from the start.
    if (auto* form = dynamic_cast<TKaForm*>(AOwner); form && form->FrameParent())
        SetParent(form->FrameParent());
    AMOImageList1 = new TImageList(this);
    AMOImageList1->SetWidth(16);
    AMOImageList1->SetHeight(16);
    drawPictures(AMOImageList1);

    PageControl1 = new TKaPageControl(this);
    PageControl1->SetName("PageControl1");
    PageControl1->SetParent(this);
    PageControl1->SetAlign(alClient);
    TabSheet1 = kacontrols::AddTabSheet(this, PageControl1, "TabSheet1", "Zatřídění");
    TabSheet3 = kacontrols::AddTabSheet(this, PageControl1, "TabSheet3", "Vybavení");
    TabSheet4 = kacontrols::AddTabSheet(this, PageControl1, "TabSheet4", "Analytická metoda opotřebení");
    TabSheet5 = kacontrols::AddTabSheet(this, PageControl1, "TabSheet5", "Popis");
    KaScrollBox1 = kacontrols::AddClientScrollBox(this, TabSheet1, "KaScrollBox1");
    SubFrameContainer = KaScrollBox1;
    DescriptionHost = new TPanel(this);
    DescriptionHost->SetName("DescriptionHost");
    DescriptionHost->SetParent(TabSheet5);
    DescriptionHost->SetAlign(alClient);

    // --- Equipment tab ---
    // Each header stands over its own column of the grid below.
    const int vsWidths[14] = {20, 190, 50, 16, 250, 34, 16, 20, 20, 20, 20, 50, 16, 120};
    const int gridLeft = 4;
    // The left edge of a column is the grid's own left plus the widths of the columns before it.
    // Column 4 starts at 4 + 20 + 190 + 50 + 16 = 280, and its header is drawn 2 further right.
    // Changing a width in vsWidths thus moves the headers as well.
    auto columnLeft = [&](int col) {
        int x = gridLeft;
        for (int i = 0; i < col; ++i)
            x += vsWidths[i];
        return x;
    };
    struct Header {
        const char* text;
        int col;
        int width;
    };
    const Header headers[] = {{"Název konstrukce:", 1, 150}, {"K4", 2, 40},      {"Popis konstrukce:", 4, 150},
                              {"Podíl:", 5, 50},             {"P", 7, 16},       {"S", 8, 16},
                              {"N", 9, 16},                  {"C", 10, 16},      {"Rozestav.:", 11, 100}};
    for (int i = 0; i < 9; ++i) {
        const Header& h = headers[i];
        // The level letters sit in the middle of their 20-point columns.
        const int x = columnLeft(h.col) + (h.col >= 7 && h.col <= 10 ? 5 : 2);
        Label(this, TabSheet3, (std::string("VSHeader") + std::to_string(i)).c_str(), h.text, x, 4, h.width);
    }
    VSDoubleEdit2 = pattern<TKaDoubleEdit>(this, TabSheet3, "VSDoubleEdit2", "K4");
    VSDoubleEdit2->SetDecimalPlaces(2);
    // Half a hundredth above 100, so a value that shows as 100.00 with two decimals is still
    // within the limit.
    VSDoubleEdit2->SetMaxValue(100.005);
    VSComboBox1 = pattern<TKaComboBox>(this, TabSheet3, "VSComboBox1", "Popis");
    // The combo box keeps two fields: "Popis" holds the text and "Select" the number that came
    // with the chosen entry. VSGrid1DataChanged reads "Select" to tell a chosen description from a
    // typed one, for which it holds 0xFFFF.
    VSComboBox1->SetReferenceInt("Select");
    VSComboBox1->SetIntType(TKaComboBox::itWord);
    VSComboBox1->SetImages(AMOImageList1);
    VSComboBox1->SetWriteInEdit(true);
    VSIntEdit1 = pattern<TKaIntEdit>(this, TabSheet3, "VSIntEdit1", "Podil");
    VSIntEdit1->SetIntType(itByte);
    // The four level boxes are separate check boxes on S1 to S4. It is VSGrid1DataChanged that
    // makes them exclude one another, not the controls.
    for (int i = 0; i < 4; ++i) {
        const std::string name = "VSRadioButtonG" + std::to_string(i + 1);
        const std::string ref = "S" + std::to_string(i + 1);
        VSRadioButtonG[i] = pattern<TKaCheckBox>(this, TabSheet3, name.c_str(), ref.c_str());
    }
    VSDoubleEdit1 = pattern<TKaDoubleEdit>(this, TabSheet3, "VSDoubleEdit1", "Rozestavenost");
    VSDoubleEdit1->SetDecimalPlaces(2);
    VSDoubleEdit1->SetMaxValue(100.005);
    VSButton1 = pattern<TKaButton>(this, TabSheet3, "VSButton1", "");
    VSButton1->SetCaption("Rozdělit konstrukci");

    VSGrid1 = new TKaGrid(this);
    VSGrid1->SetName("VSGrid1");
    VSGrid1->SetParent(TabSheet3);
    VSGrid1->SetBounds(gridLeft, 24, 880, 330);
    VSGrid1->SetGridLineWidth(0);
    VSGrid1->SetColCount(14);
    for (int i = 0; i < 14; ++i)
        VSGrid1->SetColWidths(i, vsWidths[i]);
    VSGrid1->SetDefaultRowHeight(22);
    VSGrid1->SetReference("Vybaveni");
    VSGrid1->SkipOrder = soAlwaysManual;
    // The patterns take the size of their columns: the grid draws its cells
    // as pictures of them.
    const std::pair<TControl*, int> vsPatterns[] = {{VSDoubleEdit2, 2}, {VSComboBox1, 4}, {VSIntEdit1, 5},
                                                    {VSRadioButtonG[0], 7}, {VSRadioButtonG[1], 8},
                                                    {VSRadioButtonG[2], 9}, {VSRadioButtonG[3], 10},
                                                    {VSDoubleEdit1, 11}, {VSButton1, 13}};
    for (const auto& [control, col] : vsPatterns)
        control->SetBounds(0, 0, vsWidths[col] - 2, 20);
    // One entry for each of the 14 columns, in column order: fixed text after an asterisk,
    // otherwise the name of a pattern control. The handlers address the columns by number, so a
    // column added here shifts the cases in VSGrid1EnableCell and VSGrid1DataChanged too.
    for (const char* s : {"*", "*", "VSDoubleEdit2", "*%", "VSComboBox1", "VSIntEdit1", "*%", "VSRadioButtonG1",
                          "VSRadioButtonG2", "VSRadioButtonG3", "VSRadioButtonG4", "VSDoubleEdit1", "*%",
                          "VSButton1"})
        VSGrid1->ColControls()->Add(s);

    AddConstButton = button(this, TabSheet3, "AddConstButton", "Přidat konstrukci", 4, 360, 140);
    DelConstButton = button(this, TabSheet3, "DelConstButton", "Odstranit konstrulci", 150, 360, 140);
    // Removing and editing apply only to added constructions; VSGrid1SelectCell shows both buttons
    // when such a row is selected.
    DelConstButton->SetVisible(false);
    EditConstButton = button(this, TabSheet3, "EditConstButton", "Upravit konstrulci", 296, 360, 140);
    EditConstButton->SetVisible(false);
    KaCheckBox1 = CheckBox(this, TabSheet3, "KaCheckBox1", "Ocenění nedokončené stavby", "Is nedostavba", 460, 362,
                           240);
    Label(this, TabSheet3, "VSMemoLabel", "Popis standardu:", 4, 392, 120);
    VSMemo1 = new TKaMemo(this);
    VSMemo1->SetName("VSMemo1");
    VSMemo1->SetParent(TabSheet3);
    VSMemo1->SetBounds(4, 410, 700, 80);
    KaButton9 = button(this, TabSheet3, "KaButton9", "!!  Nastavení výchozích hodnot tabulek  !!", 710, 410, 170);
    KaButton9->Font()->SetColor(clRed);
    KaButton9->SetVisible(false);

    // --- Analytic tab ---
    Label(this, TabSheet4, "AMOLabelAge", "Nastavit výchozí stáří na", 4, 8, 172);
    KaIntEdit1 = IntEdit(this, TabSheet4, "KaIntEdit1", "", itWord, 180, 5, 50);
    Label(this, TabSheet4, "AMOLabelYears", "let", 234, 8, 24);
    SetStariButton = button(this, TabSheet4, "SetStariButton", "Nastavit", 262, 4, 80);
    Label(this, TabSheet4, "AMOLabelLife", "Nastavit celkovou životnost", 356, 8, 184);
    MinButton = button(this, TabSheet4, "MinButton", "Minimální", 544, 4, 90);
    PrumerButton = button(this, TabSheet4, "PrumerButton", "Průměrnou", 638, 4, 90);
    MaxButton = button(this, TabSheet4, "MaxButton", "Maximální", 732, 4, 90);
    KaGroupBox1 = new TKaGroupBox(this);
    KaGroupBox1->SetName("KaGroupBox1");
    KaGroupBox1->SetParent(TabSheet4);
    KaGroupBox1->SetCaption("Upravovat objemové podíly pro AMO");
    KaGroupBox1->SetReference("Manual");
    KaGroupBox1->SetBounds(4, 34, 420, 44);
    K4RadioButton1 = new TKaRadioButton(this);
    K4RadioButton1->SetName("K4RadioButton1");
    K4RadioButton1->SetParent(KaGroupBox1);
    K4RadioButton1->SetCaption("V návaznosti na K4");
    // The indexes 1 and 2 of the two radio buttons are the values stored in "Manual" and kept in
    // FShareMode: 1 derives the volume shares from K4 and the level, 2 leaves them to the user.
    K4RadioButton1->Index = 1;
    K4RadioButton1->SetBounds(10, 18, 180, 20);
    K4RadioButton2 = new TKaRadioButton(this);
    K4RadioButton2->SetName("K4RadioButton2");
    K4RadioButton2->SetParent(KaGroupBox1);
    K4RadioButton2->SetCaption("Manuálně");
    K4RadioButton2->Index = 2;
    K4RadioButton2->SetBounds(200, 18, 180, 20);
    const char* amoHeaders[] = {"Název konstrukce:", "Obj. podíl:", "Podíl:", "Stáří:", "Další ž.:", "Celk. ž.:",
                                "Opotř.:", "Dop. životnost:"};
    const int amoX[] = {24, 330, 400, 470, 520, 570, 620, 700};
    for (int i = 0; i < 8; ++i)
        Label(this, TabSheet4, (std::string("AMOHeader") + std::to_string(i)).c_str(), amoHeaders[i], amoX[i], 84,
              i == 0 ? 150 : i == 7 ? 120 : 80);
    AMODoubleEdit3 = pattern<TKaDoubleEdit>(this, TabSheet4, "AMODoubleEdit3", "OP");
    AMODoubleEdit1 = pattern<TKaDoubleEdit>(this, TabSheet4, "AMODoubleEdit1", "Podil");
    AMOIntEdit1 = pattern<TKaIntEdit>(this, TabSheet4, "AMOIntEdit1", "Stari");
    AMOIntEdit2 = pattern<TKaIntEdit>(this, TabSheet4, "AMOIntEdit2", "Ziv");
    AMOIntEdit3 = pattern<TKaIntEdit>(this, TabSheet4, "AMOIntEdit3", "Celk ziv");
    AMODoubleEdit2 = pattern<TKaDoubleEdit>(this, TabSheet4, "AMODoubleEdit2", "Opot");
    for (TKaDoubleEdit* e : {AMODoubleEdit3, AMODoubleEdit1, AMODoubleEdit2}) {
        e->SetDecimalPlaces(2);
        // Lets a cell be emptied again; numberText shows the resulting NaN as an empty cell.
        e->allowedNaN = true;
    }
    AMODoubleEdit2->SetMaxValue(100.005);
    for (TKaIntEdit* e : {AMOIntEdit1, AMOIntEdit2, AMOIntEdit3}) {
        e->SetIntType(itWord);
        e->allowedNaN = true;
    }
    AMOButton1 = pattern<TKaButton>(this, TabSheet4, "AMOButton1", "");
    AMOButton1->SetCaption("Rozdělit");
    AMOGrid1 = new TKaGrid(this);
    AMOGrid1->SetName("AMOGrid1");
    AMOGrid1->SetParent(TabSheet4);
    AMOGrid1->SetBounds(4, 104, 880, 330);
    AMOGrid1->SetGridLineWidth(0);
    AMOGrid1->SetColCount(13);
    const int amoWidths[13] = {20, 300, 56, 16, 56, 16, 46, 46, 46, 56, 16, 100, 80};
    for (int i = 0; i < 13; ++i)
        AMOGrid1->SetColWidths(i, amoWidths[i]);
    AMOGrid1->SetDefaultRowHeight(20);
    AMOGrid1->SetReference("Opotrebeni.Items");
    AMOGrid1->SkipOrder = soAlwaysManual;
    const std::pair<TControl*, int> amoPatterns[] = {{AMODoubleEdit3, 2}, {AMODoubleEdit1, 4}, {AMOIntEdit1, 6},
                                                     {AMOIntEdit2, 7},    {AMOIntEdit3, 8},    {AMODoubleEdit2, 9},
                                                     {AMOButton1, 12}};
    for (const auto& [control, col] : amoPatterns)
        control->SetBounds(0, 0, amoWidths[col] - 2, 18);
    // Thirteen entries in column order, following the same rules as the equipment grid. Column 12
    // is the split button, and columns 6 to 9 are age, remaining life, total life and wear.
    for (const char* s : {"*", "*", "AMODoubleEdit3", "*%", "AMODoubleEdit1", "*%", "AMOIntEdit1", "AMOIntEdit2",
                          "AMOIntEdit3", "AMODoubleEdit2", "*%", "*", "AMOButton1"})
        AMOGrid1->ColControls()->Add(s);
    Label(this, TabSheet4, "AMOPopisCaption", "Popis konstrukce:", 4, 442, 120);
    AMOPopisLabel = Label(this, TabSheet4, "AMOPopisLabel", "", 130, 442, 700);

    KaPopupMenu1 = new TKaPopupMenu(this);
    KaPopupMenu1->SetName("KaPopupMenu1");
    // Adds a command to the popup menu. The separators pass no handler, and the test keeps an
    // empty function from being attached to them.
    auto item = [this](const char* caption, std::function<void(TObject*)> click) {
        auto* m = new TMenuItem(KaPopupMenu1);
        m->Caption = caption;
        if (click)
            m->OnClick = click;
        KaPopupMenu1->Items()->Add(m);
        return m;
    };
    // The menu's commands act on the grid's current row, which a right
    // click makes the row under the mouse; a split is asked first, as it
    // cannot be taken back (a removal asks in AMOGrid1CanDelete).
    item("Rozdělit konstrukci", [this](TObject* s) {
        // The row is read once before the question, so the row named in the question is the row
        // that is split. The 12 stands for the button's column, which RozdelitAMOClicked ignores.
        const int row = AMOGrid1->Row();
        if (ConfirmAnalyticRow("Rozdělit konstrukci „%s“ na dvě části?", row))
            RozdelitAMOClicked(s, 12, row);
    });
    item("-", nullptr);
    item("Rozdělit podle obest. prostoru", [this](TObject* s) {
        if (ConfirmAnalyticRow("Rozdělit konstrukci „%s“ podle obestavěného prostoru?", AMOGrid1->Row()))
            Rozdelit_OPClick(s);
    });
    item("Rozdělit podle zastavěné plochy", [this](TObject* s) {
        if (ConfirmAnalyticRow("Rozdělit konstrukci „%s“ podle zastavěné plochy?", AMOGrid1->Row()))
            Rozdelit_ZPClick(s);
    });
    item("-", nullptr);
    item("Odstranit konstrukci", [this](TObject* s) { Odstranit_konstrClick(s); });
    AMOGrid1->SetPopupMenu(KaPopupMenu1);

    AddConstButton->OnClick = [this](TObject* s) { AddConstButtonClick(s); };
    DelConstButton->OnClick = [this](TObject* s) { DelConstButtonClick(s); };
    EditConstButton->OnClick = [this](TObject* s) { EditConstButtonClick(s); };
    KaButton9->OnClick = [this](TObject* s) { ResetButtonClick(s); };
    VSGrid1->OnGetData = [this](TObject* s, bool& c) { VSGrid1GetData(s, c); };
    VSGrid1->OnEnableCell = [this](TObject* s, int c, int r, eEnableCell& e) { VSGrid1EnableCell(s, c, r, e); };
    VSGrid1->OnDataChanged = [this](TObject* s, int c, int r) { VSGrid1DataChanged(s, c, r); };
    VSGrid1->OnButtonClicked = [this](TObject* s, int c, int r) { VSGrid1ButtonClicked(s, c, r); };
    VSGrid1->OnComboDropDown = [this](TObject* s, int c, int r, TKaComboBox* b) { VSGrid1ComboDropDown(s, c, r, b); };
    VSGrid1->OnCanDelete = [this](TObject* s, TKaDataObject* i, int r, bool& ok) { VSGrid1CanDelete(s, i, r, ok); };
    VSGrid1->OnDeleteLine = [this](TObject* s, TKaDataObject* i, int r) { VSGrid1DeleteLine(s, i, r); };
    // Any cell may be selected; the event serves only to bring the standard's description and the
    // two buttons into line with the new row.
    VSGrid1->OnSelectCell = [this](TObject* s, int c, int r, bool& ok) {
        ok = true;
        VSGrid1SelectCell(s, c, r);
    };
    KaCheckBox1->OnChangeData = [this](TObject* s, bool v, bool l) { KaCheckBox1ChangeData(s, v, l); };
    AMOGrid1->OnGetData = [this](TObject* s, bool& c) { AMOGrid1GetData(s, c); };
    AMOGrid1->OnEnableCell = [this](TObject* s, int c, int r, eEnableCell& e) { AMOGrid1EnableCell(s, c, r, e); };
    AMOGrid1->OnDataChanged = [this](TObject* s, int c, int r) { AMOGrid1DataChanged(s, c, r); };
    AMOGrid1->OnButtonClicked = [this](TObject* s, int c, int r) { RozdelitAMOClicked(s, c, r); };
    AMOGrid1->OnCanDelete = [this](TObject* s, TKaDataObject* i, int r, bool& ok) { AMOGrid1CanDelete(s, i, r, ok); };
    AMOGrid1->OnDeleteLine = [this](TObject* s, TKaDataObject* i, int r) { AMOGrid1DeleteLine(s, i, r); };
    AMOGrid1->OnSelectCell = [this](TObject* s, int c, int r, bool& ok) {
        ok = true;
        AMOGrid1SelectCell(s, c, r);
    };
    SetStariButton->OnClick = [this](TObject* s) { SetStariButtonClick(s); };
    MinButton->OnClick = [this](TObject* s) { MinButtonClick(s); };
    PrumerButton->OnClick = [this](TObject* s) { PrumerButtonClick(s); };
    MaxButton->OnClick = [this](TObject* s) { MaxButtonClick(s); };
    KaGroupBox1->OnChangeData = [this](TObject* s, std::int32_t v, bool l) { KaGroupBox1ChangeData(s, v, l); };
    // CreateWindowHandle passes over the page control while it does not exist yet. If the frame
    // already has its window by now, the page control's window is made here instead.
    if (HandleAllocated())
        PageControl1->HandleNeeded();
}

TFKVAMainFrame::~TFKVAMainFrame() = default;

void TFKVAMainFrame::CreateWindowHandle(const TCreateParams& Params)
{
    TKaMainFrame::CreateWindowHandle(Params);
    // The window can be created before the constructor has made the page control, hence the test.
    // In that case the end of the constructor catches up.
    if (PageControl1)
        PageControl1->HandleNeeded();
}

// ---------------------------------------------------------------------------
// Tables of the kind

unsigned char TFKVAMainFrame::Decree()
{
    // Without a decree the tables of index 10 are used, so the table lookups always receive a
    // number.
    const unsigned char d = GetDecreeIndexOfControl(this);
    return d == DECREE_NONE ? 10 : d;
}

// Null without a data object. The rows of this list and of the analytic list belong together
// through the pair "Konstrukce" and "Index": the construction's number from 0 and the number of
// its part.
TKaList* TFKVAMainFrame::Equipment() { return DataObject() ? DataObject()->GetList("Vybaveni") : nullptr; }
TKaList* TFKVAMainFrame::Analytic() { return DataObject() ? DataObject()->GetList("Opotrebeni.Items") : nullptr; }
TKaDataObject* TFKVAMainFrame::EquipmentRow(int i) { return kvaDataOf(Equipment(), i); }
TKaDataObject* TFKVAMainFrame::AnalyticRow(int i) { return kvaDataOf(Analytic(), i); }

// Finds the decree's basic shares for the building as it is classified now; the fields read differ
// by kind. Entries are tenths of a percent, which shareAt converts. Null means the table has no
// row for this building, and then SharesTyped lets the user enter the shares.
const std::uint16_t* TFKVAMainFrame::ShareRow(unsigned char kind)
{
    TKaDataObject* d = DataObject();
    if (!d)
        return nullptr;
    const unsigned char decree = Decree();
    switch (kind) {
    case 0: case 101: return BuildingElementShareRow(decree, d->GetDword("Typ"));
    case 1: case 102: return HallElementShareRow(decree, d->GetDword("Typ"));
    case 2: case 103: return HouseElementShares(decree, d->GetByte("Podsklepena"), d->GetByte("Patrovy"));
    case 3:
        return ChaletElementShares(decree, d->GetByte("D konstrukce"), d->GetByte("Podsklepena"), d->GetByte("Krov"));
    case 4:
        return GarageElementShares(decree, d->GetByte("D konstrukce"), d->GetByte("Podsklepena"), d->GetByte("Krov"));
    case 9:
        // An object with "Podkrovi" set is looked up with 1 in place of its "Krov" value.
        return SecondaryElementShares(decree, d->GetByte("D konstrukce"),
                                      d->GetByte("Podkrovi") ? 1 : d->GetByte("Krov"), d->GetByte("Podsklepena"));
    default: return nullptr;
    }
}

// True only for a known kind with data whose share row is absent. An unknown kind answers false,
// so its cells are not opened for typing.
bool TFKVAMainFrame::SharesTyped()
{
    const unsigned char kind = GetBuildingKind();
    return kindGroup(kind) >= 0 && DataObject() && !ShareRow(kind);
}

// The names come in construction order and are read by position through nameAt, which also accepts
// the null returned here for an unknown kind.
const SelItem* TFKVAMainFrame::NamesTable(unsigned char kind)
{
    const unsigned char decree = Decree();
    switch (kind) {
    case 0: case 101: return BuildingElementTable(decree);
    case 1: case 102: return HallElementTable(decree);
    case 2: case 103: return HouseElementTable(decree);
    case 3: return ChaletElementTable(decree);
    case 4: return GarageElementTable(decree);
    case 9: return SecondaryElementTable(decree);
    default: return nullptr;
    }
}

namespace {
// The name of construction k of a names table; "" beyond its rows.
const char* nameAt(const SelItem* table, unsigned k)
{
    if (!table)
        return "";
    // The table's length is known only from its SEL_END entry, so the rows are walked instead of
    // indexed. The position counts, not the key, and an entry without text gives an empty name.
    for (unsigned i = 0; table[i].key != SEL_END; ++i)
        if (i == k)
            return table[i].text ? table[i].text : "";
    return "";
}

double shareAt(const std::uint16_t* row, unsigned k, unsigned count)
{
    // The tables hold tenths of a percent: 82 gives 8.2. A missing row or a number past the
    // standard constructions gives 0.
    return row && k < count ? row[k] * 0.1 : 0.0;
}
}  // namespace

// The range of lives usual for a construction, in years. The bounds 10 and 100 are set first, so
// they hold for a kind without a table of its own. ShowAnalyticRow prints the range and LifeButton
// picks a life from it.
void TFKVAMainFrame::ElementLimits(unsigned char k, unsigned& from, unsigned& to)
{
    from = 10;
    to = 100;
    switch (GetBuildingKind()) {
    case 0: case 1: case 101: case 102: BuildingElementLimits(k, from, to); break;
    case 2: case 103: HouseElementLimits(k, from, to); break;
    case 3: ChaletElementLimits(k, from, to); break;
    case 4: GarageElementLimits(k, from, to); break;
    case 9: SecondaryElementLimits(k, from, to); break;
    default: break;
    }
}

// Packs the classification into one number, which the store of descriptions uses to choose its
// entries. For kinds 2, 9 and 103 with "D konstrukce" 1, "Podsklepena" 1 and "Patrovy" 0 it is 4 +
// 2 + 0 = 6. The numbers stay distinct as long as the last two fields are 0 or 1.
unsigned TFKVAMainFrame::BuildingCode()
{
    TKaDataObject* d = DataObject();
    if (!d)
        return 0;
    switch (GetBuildingKind()) {
    case 0: case 1: case 101: case 102: return d->GetDword("Typ");
    case 2: case 9: case 103:
        return d->GetByte("D konstrukce") * 4 + d->GetByte("Podsklepena") * 2 + d->GetByte("Patrovy");
    case 3: return d->GetByte("D konstrukce") * 2 + d->GetByte("Krov");
    // For kind 4 the low bit is set only if both "Krov" and "D konstrukce" are 0, which gives 1.
    // With any other "D konstrukce" the roof has no effect: 2 gives 4 for every "Krov".
    case 4: return d->GetByte("D konstrukce") * 2 + (d->GetByte("Krov") == 0 && d->GetByte("D konstrukce") == 0);
    default: return 0;
    }
}

// The text describes the standard of construction k for this decree and this building, so it must
// be fetched again whenever the row or the classification changes. Without data or for an unknown
// kind it is empty.
AnsiString TFKVAMainFrame::StandardText(unsigned char k)
{
    TKaDataObject* d = DataObject();
    if (!d)
        return AnsiString();
    TKaString text;
    const unsigned char decree = Decree();
    switch (GetBuildingKind()) {
    case 0: case 101: BuildingElementTexts(text, decree, BuildingTypeBit(d->GetDword("Typ")), k); break;
    case 1: case 102: HallElementTexts(text, decree, BuildingTypeBit(d->GetDword("Typ")), k); break;
    case 2: case 103:
        HouseElementStandardText(text, decree, k, d->GetByte("D konstrukce"), d->GetByte("Podsklepena"),
                                 d->GetByte("Patrovy"));
        break;
    case 3: ChaletElementStandardText(text, decree, k, d->GetByte("D konstrukce"), d->GetByte("Krov")); break;
    case 4: GarageElementStandardText(text, decree, k, d->GetByte("D konstrukce"), d->GetByte("Krov")); break;
    case 9: SecondaryElementStandardText(text, decree, k, d->GetByte("D konstrukce"), d->GetByte("Krov")); break;
    default: break;
    }
    return AnsiString(text.c_str());
}

// ---------------------------------------------------------------------------
// Building and converting the lists

void TFKVAMainFrame::InitTables()
{
    TKaDataObject* d = DataObject();
    TKaList* equipment = Equipment();
    TKaList* analytic = Analytic();
    if (!d || !equipment || !analytic)
        return;
    const unsigned char kind = GetBuildingKind();
    // FCount is the border between standard and added constructions in nearly every handler of the
    // frame, so it is set even if the stored rows are kept unchanged.
    FCount = countOfKind(kind);
    const unsigned char built = d->GetByte("Typ stavby");
    // Empty lists count as never built, whatever the byte says. Stored rows
    // are kept as stored, also without the kind they were built for (255):
    // the standard rows appended after them would count every construction
    // twice, and showing the object would change its document.
    if (equipment->GetSize() == 0) {
        d->SetByte("Typ stavby", kind);
        const SelItem* names = NamesTable(kind);
        const std::uint16_t* shares = ShareRow(kind);
        // Each standard construction gets one row in both lists under the same number, as part 0.
        // With a table share of 82 the fields "ZP", "K4" and "OP" all start at 8.2; without a
        // share row they start at 0 and wait for typed values.
        for (unsigned k = 0; k < FCount; ++k) {
            auto* row = new TKaDataClassObject(&DC_VYBAVENI_ITEM);
            row->SetByte("Konstrukce", static_cast<unsigned char>(k));
            row->SetByte("Index", 0);
            row->SetDouble("ZP", shareAt(shares, k, FCount));
            row->SetDouble("K4", shareAt(shares, k, FCount));
            row->SetString("Název konstrukce", numberedName(k, nameAt(names, k)).c_str());
            equipment->Insert(row);
            TKaDataClassObject* a = newAnalyticRow();
            a->SetByte("Konstrukce", static_cast<unsigned char>(k));
            a->SetDouble("OP", shareAt(shares, k, FCount));
            analytic->Insert(a);
        }
    } else if (built != 255 && built != kind) {
        ConvertTables(built, kind);
    }
    VSGrid1->GetData();
    AMOGrid1->GetData();
}

// Finds the old construction that corresponds to construction n of the new kind, both counted from
// 1. The column where the new group's row holds n is read in the old group's row. Going from kind
// 3 to kind 0, n = 10 stands in column 11, where the row of kind 3 has 9. A result of 0 means the
// old kind has no such construction.
unsigned char TFKVAMainFrame::MapConstruction(unsigned char oldKind, unsigned char newKind, unsigned char n)
{
    const int og = kindGroup(oldKind);
    const int ng = kindGroup(newKind);
    if (og >= 0 && ng >= 0 && n != 0)
        for (int c = 0; c < 31; ++c)
            if (kCorrespondence[ng][c] == n)
                return kCorrespondence[og][c];
    // Reached for an unknown kind, for n = 0 and for a number the new group's row does not
    // contain. ConvertTables turns it into a message.
    throw EKaException(" chyba při konverzi dat při přepnutí metody");
}

// Moves both lists from one kind to another so that descriptions, levels, ages and lives survive
// the change. Rows with a counterpart are renumbered, missing ones are created, standard ones
// without a counterpart are dropped, and added constructions keep their place after the standard
// ones. It returns false with both lists untouched if the conversion cannot start.
bool TFKVAMainFrame::ConvertTables(unsigned char oldKind, unsigned char newKind)
{
    TKaDataObject* d = DataObject();
    TKaList* equipment = Equipment();
    TKaList* analytic = Analytic();
    if (!d || !equipment || !analytic || kindGroup(oldKind) < 0 || kindGroup(newKind) < 0)
        return false;
    const unsigned char oldCount = countOfKind(oldKind);
    // From kinds 4 and 9 the rows are converted only for the decree indexes 6 to 10, compared
    // without the top bit.
    if ((oldKind == 4 || oldKind == 9) && !((Decree() & 0x7F) >= 6 && (Decree() & 0x7F) <= 10))
        return false;
    const unsigned char count = countOfKind(newKind);
    // Every correspondence is looked up first: a failure leaves both lists
    // exactly as they were.
    std::vector<unsigned char> from(count);
    try {
        for (unsigned f = 0; f < count; ++f)
            from[f] = MapConstruction(oldKind, newKind, static_cast<unsigned char>(f + 1));
    } catch (const EKaException& e) {
        KaMessageBox(TKaString(e.Message.c_str()), "Chyba!!", KaBox::Ok | KaBox::IconError);
        return false;
    }
    // From here on there is no way back: the kind is recorded and the rows start to move, and no
    // later step can give up.
    d->SetByte("Typ stavby", newKind);
    FCount = count;
    const SelItem* names = NamesTable(newKind);
    const std::uint16_t* shares = ShareRow(newKind);
    // Moved rows wait in separate lists, because they already carry their new numbers. From kind 3
    // to kind 0, old construction 9 becomes number 9 counted from 0, and the very next step looks
    // for old construction 10, which is also 9 counted from 0. In one list it would be taken a
    // second time.
    TKaList newEquipment, newAnalytic;
    for (unsigned f = 0; f < count; ++f) {
        const unsigned h = from[f];
        if (h) {
            // Extracting a row moves the next one to the same index, so i advances only past rows
            // that stay. A construction can have several rows, hence no stop at the first.
            for (unsigned short i = 0; i < analytic->GetSize();) {
                TKaDataObject* a = kvaDataOf(analytic, i);
                if (a && a->GetByte("Konstrukce") == h - 1) {
                    TKaBasic* b = analytic->Extract(i);
                    b->GetInternalData()->SetByte("Konstrukce", static_cast<unsigned char>(f));
                    newAnalytic.Insert(b);
                } else {
                    ++i;
                }
            }
            // The equipment rows take the name and basic share of the new kind but keep their
            // description, level, part share and completion.
            for (unsigned short i = 0; i < equipment->GetSize();) {
                TKaDataObject* e = kvaDataOf(equipment, i);
                if (e && e->GetByte("Konstrukce") == h - 1) {
                    TKaBasic* b = equipment->Extract(i);
                    TKaDataObject* r = b->GetInternalData();
                    r->SetString("Název konstrukce", numberedName(f, nameAt(names, f)).c_str());
                    r->SetByte("Konstrukce", static_cast<unsigned char>(f));
                    r->SetDouble("ZP", shareAt(shares, f, count));
                    r->SetDouble("K4", shareAt(shares, f, count));
                    newEquipment.Insert(b);
                } else {
                    ++i;
                }
            }
        } else {
            // The old kind has nothing that corresponds, so the construction starts with a fresh
            // pair of rows, as in InitTables.
            auto* row = new TKaDataClassObject(&DC_VYBAVENI_ITEM);
            row->SetString("Název konstrukce", numberedName(f, nameAt(names, f)).c_str());
            row->SetDouble("ZP", shareAt(shares, f, count));
            row->SetDouble("K4", shareAt(shares, f, count));
            row->SetByte("Konstrukce", static_cast<unsigned char>(f));
            newEquipment.Insert(row);
            TKaDataClassObject* a = newAnalyticRow();
            a->SetByte("Konstrukce", static_cast<unsigned char>(f));
            newAnalytic.Insert(a);
        }
    }
    // What is left has no place among the new standard constructions. Numbers below the old count
    // are standard rows without a counterpart and are deleted; the rest are added constructions,
    // and they shift with the count. From 26 constructions to 22, the first added one goes from
    // number 26 to 22 and its name from "27." to "23.".
    while (equipment->GetSize() > 0) {
        TKaBasic* b = equipment->Extract(static_cast<unsigned short>(0));
        TKaDataObject* r = b ? b->GetInternalData() : nullptr;
        if (!r || r->GetByte("Konstrukce") < oldCount) {
            delete b;
            continue;
        }
        const unsigned k = r->GetByte("Konstrukce") + count - oldCount;
        r->SetByte("Konstrukce", static_cast<unsigned char>(k));
        r->SetString("Název konstrukce", renumbered(r->GetString("Název konstrukce"), k));
        newEquipment.Insert(b);
    }
    // The analytic rows are shifted by the same difference, so that the pairs of the two lists
    // keep matching.
    while (analytic->GetSize() > 0) {
        TKaBasic* b = analytic->Extract(static_cast<unsigned short>(0));
        TKaDataObject* r = b ? b->GetInternalData() : nullptr;
        if (!r || r->GetByte("Konstrukce") < oldCount) {
            delete b;
            continue;
        }
        r->SetByte("Konstrukce", static_cast<unsigned char>(r->GetByte("Konstrukce") + count - oldCount));
        newAnalytic.Insert(b);
    }
    // The rows return from the front, which keeps the order in which they were gathered: standard
    // constructions first, then the added ones.
    while (newEquipment.GetSize() > 0)
        equipment->Insert(newEquipment.Extract(static_cast<unsigned short>(0)));
    while (newAnalytic.GetSize() > 0)
        analytic->Insert(newAnalytic.Extract(static_cast<unsigned short>(0)));
    VSGrid1->GetData();
    AMOGrid1->GetData();
    return true;
}

// Called for a changed classification within the same kind. The standard constructions take the
// shares of the new table row, while added ones keep their own. The argument quiet suppresses only
// the notice given for manual shares.
void TFKVAMainFrame::UpdateBasicShares(bool quiet)
{
    TKaList* equipment = Equipment();
    const unsigned char kind = GetBuildingKind();
    if (!equipment || kindGroup(kind) < 0)
        return;
    if (equipment->GetSize() == 0)
        InitTables();
    const std::uint16_t* shares = ShareRow(kind);
    // Without a share row in the decree's table the shares stay as they
    // are: the valuer types them from the annex (and keeps what was typed).
    for (int i = 0; shares && i < equipment->GetSize(); ++i) {
        TKaDataObject* r = EquipmentRow(i);
        // 255 stands for a row without data; it is never below FCount, so the row is passed over.
        const unsigned k = r ? r->GetByte("Konstrukce") : 255;
        if (r && k < FCount) {
            r->SetDouble("ZP", shareAt(shares, k, FCount));
            r->SetDouble("K4", shareAt(shares, k, FCount));
        }
    }
    // With derived shares the volume shares follow at once. Manual ones are the user's own
    // figures, so they are left alone and the user is asked to check them.
    if (FShareMode == 1)
        for (int i = 0; i < (Analytic() ? Analytic()->GetSize() : 0); ++i) {
            TKaDataObject* a = AnalyticRow(i);
            a->SetDouble("OP", GetLevelShare(a->GetByte("Konstrukce"), a->GetByte("Index")));
        }
    else if (FShareMode == 2 && !quiet)
        KaMessageBox("Změnil se typ stavby a tím i objemové podíly.\nU objektu máte nastaveno manuální nastavení "
                     "podílů\nZkontrolujte zda objemové podíly odpovídají skutečnosti.",
                     "Upozornění", KaBox::Ok | KaBox::IconInformation);
    VSGrid1->GetData();
    AMOGrid1->GetData();
}

// The parts of a divided construction share one name, so the first row found is enough. Without a
// row the name is empty.
AnsiString TFKVAMainFrame::GetConstructionName(unsigned char k)
{
    TKaList* equipment = Equipment();
    for (int i = 0; i < (equipment ? equipment->GetSize() : 0); ++i)
        if (TKaDataObject* r = EquipmentRow(i); r && r->GetByte("Konstrukce") == k)
            return AnsiString(r->GetString("Název konstrukce").c_str());
    return AnsiString();
}

// The picture of an equipment row: 4 for an added construction, 6 or 7 for a standard construction
// of the kinds 101 to 103, and -1 for none. VSGrid1EnableCell also uses the 4 to recognise rows
// whose level is fixed.
int TFKVAMainFrame::GetImageIndex(unsigned char k)
{
    if (k >= FCount)
        return 4;
    const unsigned char kind = GetBuildingKind();
    if (kind >= 101 && kind <= 103)
        return k < 26 ? kFlatPictures[k] : -1;
    return -1;
}

// ---------------------------------------------------------------------------
// Equipment grid

void TFKVAMainFrame::ShowEquipmentRow(int row)
{
    TKaDataObject* r = EquipmentRow(row);
    if (!r)
        return;
    const unsigned char k = r->GetByte("Konstrukce");
    // The row's picture follows from its construction; showing writes
    // nothing.
    const int image = GetImageIndex(k);
    VSGrid1->SetCell(0, row, pictureLetter(image));
    VSGrid1->SetCell(1, row, GetConstructionName(k));
    VSGrid1->SetCell(2, row, numberText(r->GetDouble("K4")));
    VSGrid1->SetCell(3, row, "%");
    VSGrid1->SetCell(4, row, AnsiString(r->GetString("Popis").c_str()));
    VSGrid1->SetCell(5, row, AnsiString(std::to_string(r->GetByte("Podil")).c_str()));
    VSGrid1->SetCell(6, row, "%");
    // The flags S1 to S4 fill columns 7 to 10. S5, the mark of an added construction, has no
    // column and shows as four empty boxes.
    for (int s = 0; s < 4; ++s)
        VSGrid1->SetCell(7 + s, row, r->GetBool(("S" + std::to_string(s + 1)).c_str()) ? "1" : "0");
    VSGrid1->SetCell(11, row, numberText(r->GetDouble("Rozestavenost")));
    VSGrid1->SetCell(12, row, "%");
    VSGrid1->SetCell(13, row, "Rozdělit konstrukci");
}

void TFKVAMainFrame::VSGrid1GetData(TObject*, bool& Custom)
{
    Custom = true;
    const int count = Equipment() ? Equipment()->GetSize() : 0;
    // The grid keeps one row even for an empty list; EquipmentRow gives null for it, so its cells
    // stay read-only.
    VSGrid1->SetRowCount(count > 0 ? count : 1);
    for (int i = 0; i < count; ++i)
        ShowEquipmentRow(i);
    VSGrid1->Invalidate();
}

void TFKVAMainFrame::VSGrid1EnableCell(TObject*, int Col, int Row, eEnableCell& Enabled)
{
    TKaDataObject* r = EquipmentRow(Row);
    Enabled = ecReadOnly;
    if (!r)
        return;
    const unsigned char k = r->GetByte("Konstrukce");
    const bool added = k >= FCount;
    // Without the decree's share row the valuer types the basic shares of
    // the standard constructions from the annex.
    const bool typed = !added && SharesTyped();
    // A standard construction with a zero share in the table does not occur in this building, so
    // its row is locked and blanked below. The limit 0.005 is half of the last decimal shown, so
    // anything that would read 0.00 counts as zero. Where shares are typed, zero is just the
    // starting value and the row stays open.
    if (added || typed || std::fabs(r->GetDouble("ZP")) >= 0.005) {
        switch (Col) {
        case 2: Enabled = added || typed ? ecEditable : ecReadOnly; break;
        case 4: case 5: case 13: Enabled = ecEditable; break;
        // An added construction has no standard, so its level boxes cannot be changed.
        case 7: case 8: case 9: case 10: Enabled = GetImageIndex(k) == 4 ? ecReadOnly : ecEditable; break;
        case 11:
            // The degree of completion can be edited only while the building is marked as
            // unfinished.
            Enabled = DataObject() && DataObject()->GetBool("Is nedostavba") ? ecEditable : ecReadOnly;
            break;
        default: break;
        }
        return;
    }
    // Only the display is blanked; the row's data stays and reappears when the grid is filled
    // again with a share that counts. Cells already empty are not written again, as this runs each
    // time the grid asks about a cell.
    for (int c : {2, 4, 5, 7, 8, 9, 10, 11, 13})
        if (!VSGrid1->Cells(c, Row).IsEmpty())
            VSGrid1->SetCell(c, Row, "");
}

void TFKVAMainFrame::VSGrid1SelectCell(TObject*, int, int Row)
{
    TKaDataObject* r = EquipmentRow(Row);
    if (!r)
        return;
    const unsigned char k = r->GetByte("Konstrukce");
    // The memo always belongs to the selected row, so its text is replaced on every selection.
    VSMemo1->Lines()->SetText(StandardText(k));
    VSMemo1->Invalidate();
    const bool added = k >= FCount;
    // Only constructions past the standard ones can be edited or removed as a whole.
    EditConstButton->SetVisible(added);
    DelConstButton->SetVisible(added);
}

void TFKVAMainFrame::VSGrid1ComboDropDown(TObject*, int, int Row, TKaComboBox* Combo)
{
    TKaDataObject* r = EquipmentRow(Row);
    TEditorVybaveni* store = EquipmentStore();
    if (!r || !store || !Combo)
        return;
    store->FillComboBox(Combo, GetBuildingKind(), r->GetByte("Konstrukce") + 1u, BuildingCode());
}

// The grid has already stored the new value in the row; this handler carries its consequences to
// the other rows and to the analytic list. A typed share, a description and a level each have
// their own branch, and the other columns need nothing more.
void TFKVAMainFrame::VSGrid1DataChanged(TObject*, int Col, int Row)
{
    TKaDataObject* r = EquipmentRow(Row);
    if (!r)
        return;
    const unsigned char k = r->GetByte("Konstrukce");
    // The store counts constructions from 1, as the description list asks it.
    const unsigned element = k + 1u;
    if (Col == 2 && k < FCount && SharesTyped()) {
        // A typed basic share holds for every part of the construction and
        // is what the calculation and the analytic shares start from.
        const double share = r->GetDouble("K4");
        for (int i = 0; i < (Equipment() ? Equipment()->GetSize() : 0); ++i)
            if (TKaDataObject* o = EquipmentRow(i); o && o->GetByte("Konstrukce") == k) {
                o->SetDouble("K4", share);
                o->SetDouble("ZP", share);
                // The edited row already shows the new value; only its sibling parts have to be
                // redrawn.
                if (i != Row)
                    ShowEquipmentRow(i);
            }
        if (FShareMode == 1)
            UpdateAmoShares();
        VSGrid1->Invalidate();
        return;
    }
    if (Col == 4) {
        const std::uint16_t select = r->GetWord("Select");
        TEditorVybaveni* store = EquipmentStore();
        // The text was typed, not chosen, so it carries no level: it is remembered for the next
        // time and the level boxes stay as they are.
        if (select == 0xFFFF) {
            if (store)
                store->AddRecentItem(r->GetString("Popis"), GetBuildingKind(), element);
            return;
        }
        // A chosen description brings its level along: 0 to 3 mean S1 to S4. Any other number is
        // taken as 1, the standard level.
        const unsigned char level = select <= 3 ? static_cast<unsigned char>(select) : 1;
        if (store)
            store->UseRecentItem(r->GetString("Popis"), GetBuildingKind(), element);
        for (int s = 0; s < 4; ++s) {
            r->SetBool(("S" + std::to_string(s + 1)).c_str(), s == level);
            VSGrid1->SetCell(7 + s, Row, s == level ? "1" : "0");
        }
        // The analytic row keeps its own copy of the level in "Typ", and the two must agree or
        // IsAmoOutOfStep reports a mismatch.
        SetAmoLevel(k, r->GetByte("Index"), level);
        return;
    }
    if (Col >= 7 && Col <= 10) {
        const int level = Col - 7;
        // Only a box that has just been ticked clears the others; a box being cleared ends here.
        if (!r->GetBool(("S" + std::to_string(level + 1)).c_str()))
            return;
        for (int s = 0; s < 4; ++s)
            if (s != level) {
                r->SetBool(("S" + std::to_string(s + 1)).c_str(), false);
                VSGrid1->SetCell(7 + s, Row, "0");
            }
        // The order matters: the level is passed to the analytic rows first, then the shares that
        // depend on it are worked out from the flags set above.
        SetAmoLevel(k, r->GetByte("Index"), static_cast<unsigned char>(level));
        if (FShareMode == 1)
            UpdateAmoShares();
    }
}

// Divides one part of a construction into two, each with its own description, level and
// completion. The new part is a copy of the old one, so the user changes only what differs.
void TFKVAMainFrame::VSGrid1ButtonClicked(TObject*, int, int Row)
{
    TKaList* equipment = Equipment();
    TKaDataObject* r = EquipmentRow(Row);
    // A share below 2 percent cannot be halved into two whole numbers above zero.
    if (!r || r->GetByte("Podil") < 2)
        return;
    const unsigned char k = r->GetByte("Konstrukce");
    // The new part takes the next free number within its construction. With the parts 0, 1 and 2
    // present it becomes 3, whichever of them was divided.
    unsigned char highest = 0;
    for (int i = 0; i < equipment->GetSize(); ++i)
        if (TKaDataObject* o = EquipmentRow(i); o && o->GetByte("Konstrukce") == k && o->GetByte("Index") > highest)
            highest = o->GetByte("Index");
    TKaDataClassObject* part = copyRow(r);
    if (!part)
        return;
    const unsigned char share = r->GetByte("Podil");
    part->SetByte("Index", static_cast<unsigned char>(highest + 1));
    part->SetByte("Podil", static_cast<unsigned char>(share / 2));
    // Whole percents are split so that nothing is lost: 75 becomes 37 for the copy and 38 for the
    // row it came from.
    r->SetByte("Podil", static_cast<unsigned char>(share - share / 2));
    TKaBasic* anchor = equipment->GetItem(static_cast<unsigned short>(Row));
    if (Row == equipment->GetSize() - 1)
        equipment->InsertBefore(part, anchor);
    else
        equipment->InsertAfter(part, anchor);
    // Level 4 remains if none of S1 to S4 is set, which is the case for an added construction.
    unsigned char level = 4;
    for (int s = 3; s >= 0; --s)
        if (part->GetBool(("S" + std::to_string(s + 1)).c_str()))
            level = static_cast<unsigned char>(s);
    // Derived shares need one analytic row for each part, so the new part gets its own. Manual
    // shares are kept for the construction as a whole and need none.
    if (FShareMode == 1) {
        InsertAmoPart(k, part->GetByte("Index"), r->GetByte("Index"), level);
        UpdateAmoShares();
    }
    VSGrid1->GetData();
}

// A part may be deleted only while its construction has another part to take over its share;
// otherwise the user is told why not. Whole added constructions are removed through
// DelConstButtonClick instead.
void TFKVAMainFrame::VSGrid1CanDelete(TObject*, TKaDataObject* Item, int, bool& Result)
{
    Result = false;
    if (!Item)
        return;
    const unsigned char k = Item->GetByte("Konstrukce");
    const unsigned char index = Item->GetByte("Index");
    for (int i = 0; i < (Equipment() ? Equipment()->GetSize() : 0); ++i)
        if (TKaDataObject* o = EquipmentRow(i);
            o && o != Item && o->GetByte("Konstrukce") == k && o->GetByte("Index") != index) {
            Result = true;
            return;
        }
    KaMessageBox("Poslední položku dané konstrukce nelze odstranit.", "Chyba!!", KaBox::Ok | KaBox::IconError);
}

void TFKVAMainFrame::VSGrid1DeleteLine(TObject*, TKaDataObject* Item, int)
{
    if (!Item)
        return;
    const unsigned char k = Item->GetByte("Konstrukce");
    const unsigned char index = Item->GetByte("Index");
    const unsigned char share = Item->GetByte("Podil");
    bool first = true;
    for (int i = 0; i < (Equipment() ? Equipment()->GetSize() : 0); ++i) {
        TKaDataObject* o = EquipmentRow(i);
        if (!o || o->GetByte("Konstrukce") != k)
            continue;
        // The deleted part's share goes to the first row found for its construction: 40 added to a
        // remaining 60 makes 100 again.
        if (first && share != 0)
            o->SetByte("Podil", static_cast<unsigned char>(o->GetByte("Podil") + share));
        first = false;
        // Closes the gap in the numbering: with the parts 0, 1 and 2, deleting part 1 turns 2 into
        // 1.
        if (o->GetByte("Index") > index)
            o->SetByte("Index", static_cast<unsigned char>(o->GetByte("Index") - 1));
    }
    // With derived shares the analytic rows are tied to the parts, so those of the deleted part go
    // too and the later ones are renumbered in the same way. Manual rows do not follow the parts
    // and stay.
    if (FShareMode == 1 && Analytic()) {
        bool removed = false;
        for (unsigned short i = 0; i < Analytic()->GetSize();) {
            TKaDataObject* a = AnalyticRow(i);
            if (a && a->GetByte("Konstrukce") == k && a->GetByte("Index") == index) {
                delete Analytic()->Extract(i);
                removed = true;
                continue;
            }
            if (a && a->GetByte("Konstrukce") == k && a->GetByte("Index") > index)
                a->SetByte("Index", static_cast<unsigned char>(a->GetByte("Index") - 1));
            ++i;
        }
        if (removed)
            AMOGrid1->GetData();
    }
    VSGrid1->GetData();
}

void TFKVAMainFrame::KaCheckBox1ChangeData(TObject*, bool Value, bool FromLoaded)
{
    // Loading must not overwrite the stored degrees of completion.
    if (FromLoaded)
        return;
    // A building no longer marked as unfinished counts as complete, so every row goes back to 100
    // percent.
    if (!Value)
        for (int i = 0; i < (Equipment() ? Equipment()->GetSize() : 0); ++i)
            if (TKaDataObject* r = EquipmentRow(i)) {
                r->SetDouble("Rozestavenost", 100.0);
                VSGrid1->SetCell(11, i, "100.00");
            }
    // The completion column is open or locked by this check box, so the grid is redrawn in both
    // cases.
    VSGrid1->Invalidate();
}

// ---------------------------------------------------------------------------
// Added constructions and the reset

void TFKVAMainFrame::AddConstruction(TKaDataObject* row)
{
    // Gives the filled row the next free number, marks it as an added construction and puts it
    // into the equipment list, which holds it from then on. A matching analytic row is added under
    // the same number.
    TKaList* equipment = Equipment();
    TKaList* analytic = Analytic();
    if (!row || !equipment || !analytic)
        return;
    // Starts below the first number, so a list without rows would give construction 0.
    int highest = -1;
    for (int i = 0; i < equipment->GetSize(); ++i)
        if (TKaDataObject* o = EquipmentRow(i))
            highest = std::max<int>(highest, o->GetByte("Konstrukce"));
    const unsigned k = static_cast<unsigned>(highest + 1);
    const AnsiString name = numberedName(k, row->GetString("Název konstrukce").c_str());
    row->SetString("Název konstrukce", name.c_str());
    // The share entered in the dialog is the row's "ZP"; K4 starts out equal to it, as it does for
    // the standard constructions.
    row->SetDouble("K4", row->GetDouble("ZP"));
    row->SetByte("Konstrukce", static_cast<unsigned char>(k));
    row->SetInt8("Image idx", 4);
    row->SetByte("Index", 0);
    for (const char* s : {"S1", "S2", "S3", "S4"})
        row->SetBool(s, false);
    // S5 alone marks an added construction. It goes with level 4 in the analytic row's "Typ"
    // below, and IsAmoOutOfStep checks that the two agree.
    row->SetBool("S5", true);
    equipment->Insert(row);
    VSGrid1->GetData();
    TKaDataClassObject* a = newAnalyticRow();
    a->SetString("Nazev konstrukce", name.c_str());
    a->SetByte("Konstrukce", static_cast<unsigned char>(k));
    a->SetByte("Typ", 4);
    a->SetInt8("Image idx", 4);
    a->SetByte("Index", 0);
    a->SetDouble("Opot", 0.0);
    a->SetDouble("OP", row->GetDouble("ZP"));
    analytic->Insert(a);
    AMOGrid1->GetData();
}

void TFKVAMainFrame::AddConstButtonClick(TObject*)
{
    auto* row = new TKaDataClassObject(&DC_VYBAVENI_ITEM);
    // The row must be handed over before the dialog is created, as the dialog picks up the pending
    // data for its controls.
    SetPendingFormData(row, nullptr);
    std::unique_ptr<TFVlozKonstr> dialog(CreateComponent<TFVlozKonstr>(static_cast<TComponent*>(nullptr)));
    dialog->OwnerMethod = ObjectWindowMethod(this);
    const int result = RunDialog()(dialog.get());
    // The dialog works on the row, so it is destroyed before the row is numbered, inserted or
    // deleted.
    dialog.reset();
    if (result == mrOk)
        AddConstruction(row);
    else
        delete row;
}

void TFKVAMainFrame::EditConstButtonClick(TObject*)
{
    TKaDataObject* row = EquipmentRow(VSGrid1->Row());
    if (!row)
        return;
    // The dialog receives the list's own row, not a copy, so after it closes there is nothing to
    // carry back; the grid only has to be filled again.
    SetPendingFormData(row, nullptr);
    std::unique_ptr<TFVlozKonstr> dialog(CreateComponent<TFVlozKonstr>(static_cast<TComponent*>(nullptr)));
    const int result = RunDialog()(dialog.get());
    dialog.reset();
    if (result == mrOk)
        VSGrid1->GetData();
}

// Deletes all rows of construction k from both lists and closes the gap in the numbers. After
// removing 26, the construction 27 becomes 26 and its name changes from "28." to "27.". The
// numbers must stay without gaps, because an added construction takes the highest number plus one.
void TFKVAMainFrame::RemoveConstruction(unsigned char k)
{
    for (TKaList* list : {Equipment(), Analytic()}) {
        if (!list)
            continue;
        const bool equipment = list == Equipment();
        for (unsigned short i = 0; i < list->GetSize();) {
            TKaDataObject* r = kvaDataOf(list, i);
            if (r && r->GetByte("Konstrukce") == k) {
                delete list->Extract(i);
                continue;
            }
            if (r && r->GetByte("Konstrukce") > k) {
                const unsigned n = r->GetByte("Konstrukce") - 1u;
                r->SetByte("Konstrukce", static_cast<unsigned char>(n));
                if (equipment)
                    r->SetString("Název konstrukce", renumbered(r->GetString("Název konstrukce"), n));
            }
            ++i;
        }
    }
}

void TFKVAMainFrame::DelConstButtonClick(TObject*)
{
    TKaDataObject* row = EquipmentRow(VSGrid1->Row());
    if (!row)
        return;
    const unsigned char k = row->GetByte("Konstrukce");
    // Standard constructions cannot be removed: their numbers are positions in the decree's
    // tables.
    if (k < FCount)
        return;
    // The selected row is taken out directly, not through the grid, whose check would refuse the
    // last part of a construction. RemoveConstruction then deletes any other parts and the
    // analytic rows. The number was read beforehand, as the row is gone after this.
    delete Equipment()->Extract(static_cast<unsigned short>(VSGrid1->Row()));
    RemoveConstruction(k);
    VSGrid1->GetData();
    AMOGrid1->GetData();
    // Another row now stands at this place, so the buttons stay hidden until a row is selected
    // again.
    EditConstButton->SetVisible(false);
    DelConstButton->SetVisible(false);
}

void TFKVAMainFrame::ResetButtonClick(TObject*)
{
    if (KaMessageBox("Chcete opravdu provést snulování tabulek\ns Vybavením, Korekcí podílu a Analytické metody?",
                     "Varování!", KaBox::YesNo | KaBox::IconWarning) != KaBox::IdYes)
        return;
    TKaDataObject* d = DataObject();
    if (!d || !Equipment() || !Analytic())
        return;
    Equipment()->Clear(true);
    Analytic()->Clear(true);
    // The value 255 says that no kind is built. Together with the emptied lists it makes
    // InitTables create the standard rows anew.
    d->SetByte("Typ stavby", 255);
    InitTables();
    // The mode lives both in the field and in "Manual", so both are set before the radio buttons
    // read the data again.
    FShareMode = 1;
    d->SetByte("Manual", 1);
    d->SetBool("Is nedostavba", false);
    KaGroupBox1->GetData();
    KaCheckBox1->GetData();
    VSGrid1->GetData();
    AMOGrid1->GetData();
}

// ---------------------------------------------------------------------------
// Analytic list

double TFKVAMainFrame::GetLevelShare(unsigned char k, unsigned char index)
{
    for (int i = 0; i < (Equipment() ? Equipment()->GetSize() : 0); ++i) {
        TKaDataObject* r = EquipmentRow(i);
        if (!r || r->GetByte("Konstrukce") != k || r->GetByte("Index") != index)
            continue;
        // The level scales the basic share: a K4 of 8.2 gives 3.772 for S1, 8.2 for S2, 12.628 for
        // S3 and 0 for S4. An added construction, marked by S5, counts with its full share. A part
        // that is not found also gives 0.
        const double k4 = r->GetDouble("K4");
        if (r->GetBool("S1"))
            return k4 * 0.46;
        if (r->GetBool("S2"))
            return k4;
        if (r->GetBool("S3"))
            return k4 * 1.54;
        if (r->GetBool("S5"))
            return k4;
        return 0.0;
    }
    return 0.0;
}

void TFKVAMainFrame::UpdateAmoShares()
{
    for (int i = 0; i < (Analytic() ? Analytic()->GetSize() : 0); ++i) {
        TKaDataObject* a = AnalyticRow(i);
        const unsigned char k = a->GetByte("Konstrukce");
        a->SetDouble("OP", k < FCount ? GetLevelShare(k, a->GetByte("Index")) : 1.0);
        // The data and the cell are written together, so the grid needs only a redraw and not a
        // complete refill.
        AMOGrid1->SetCell(2, i, numberText(a->GetDouble("OP")));
    }
    AMOGrid1->Invalidate();
}

void TFKVAMainFrame::SetAmoLevel(unsigned char k, unsigned char index, unsigned char level)
{
    // One part can have several analytic rows after a split, and all of them take the new level.
    for (int i = 0; i < (Analytic() ? Analytic()->GetSize() : 0); ++i)
        if (TKaDataObject* a = AnalyticRow(i); a && a->GetByte("Konstrukce") == k && a->GetByte("Index") == index)
            a->SetByte("Typ", level);
    AMOGrid1->GetData();
}

void TFKVAMainFrame::InsertAmoPart(unsigned char k, unsigned char newIndex, unsigned char oldIndex,
                                   unsigned char level)
{
    TKaList* analytic = Analytic();
    if (!analytic)
        return;
    // Looks for the last row of the unbroken run that belongs to the old part and places the new
    // part's row behind it. If the rows 4 and 5 match and 6 does not, the new row comes after 5.
    // Nothing is inserted when the old part has no row.
    int last = -1;
    for (int i = 0; i < analytic->GetSize(); ++i)
        if (TKaDataObject* a = AnalyticRow(i); a && a->GetByte("Konstrukce") == k && a->GetByte("Index") == oldIndex)
            last = i;
        else if (last >= 0)
            break;
    if (last < 0)
        return;
    TKaDataClassObject* a = newAnalyticRow();
    a->SetByte("Konstrukce", k);
    a->SetByte("Index", newIndex);
    a->SetByte("Typ", level);
    a->SetDouble("Opot", 0.0);
    analytic->InsertAfter(a, analytic->GetItem(static_cast<unsigned short>(last)));
    AMOGrid1->GetData();
}

// Tells whether the analytic rows and the equipment parts still match one to one in construction,
// part and level. They can drift apart while the shares are manual, since splits and deletions of
// parts are then not carried over. KaGroupBox1ChangeData uses the answer to decide whether to
// rebuild the list.
bool TFKVAMainFrame::IsAmoOutOfStep()
{
    static const char* const flags[5] = {"S1", "S2", "S3", "S4", "S5"};
    const int equipmentCount = Equipment() ? Equipment()->GetSize() : 0;
    const int analyticCount = Analytic() ? Analytic()->GetSize() : 0;
    for (int i = 0; i < analyticCount; ++i) {
        TKaDataObject* a = AnalyticRow(i);
        const unsigned char level = a->GetByte("Typ");
        // A level above 4 is no level at all, and it would also reach past the five flags below.
        if (level > 4)
            return true;
        bool found = false;
        for (int j = 0; j < equipmentCount && !found; ++j) {
            TKaDataObject* r = EquipmentRow(j);
            found = r && r->GetByte("Konstrukce") == a->GetByte("Konstrukce") &&
                    r->GetByte("Index") == a->GetByte("Index") && r->GetBool(flags[level]);
        }
        if (!found)
            return true;
    }
    // The second pass looks the other way: a part without an analytic row would go unnoticed if
    // only the analytic rows were checked.
    for (int j = 0; j < equipmentCount; ++j) {
        TKaDataObject* r = EquipmentRow(j);
        const unsigned char level = levelOf(r);
        bool found = false;
        for (int i = 0; i < analyticCount && !found; ++i) {
            TKaDataObject* a = AnalyticRow(i);
            found = a->GetByte("Konstrukce") == r->GetByte("Konstrukce") && a->GetByte("Index") == r->GetByte("Index") &&
                    a->GetByte("Typ") == level;
        }
        if (!found)
            return true;
    }
    return false;
}

double TFKVAMainFrame::GetPartFactor(unsigned char k)
{
    // Parts marked S4 carry no value, so the remaining ones are scaled up to the whole. With 60
    // percent at S2 and 40 at S4 the factor is 100 / 60, about 1.67. Without any valued part the
    // answer is 0, which callers must test before dividing by it.
    unsigned char sum = 0;
    for (int i = 0; i < (Equipment() ? Equipment()->GetSize() : 0); ++i)
        if (TKaDataObject* r = EquipmentRow(i); r && r->GetByte("Konstrukce") == k && !r->GetBool("S4"))
            sum = static_cast<unsigned char>(sum + r->GetByte("Podil"));
    return sum == 0 ? 0.0 : 100.0 / sum;
}

// Gives 0 for a part that does not exist; KaGroupBox1ChangeData then sets the row's share to 0
// instead of dividing.
unsigned char TFKVAMainFrame::GetPartShare(unsigned char k, unsigned char index)
{
    for (int i = 0; i < (Equipment() ? Equipment()->GetSize() : 0); ++i)
        if (TKaDataObject* r = EquipmentRow(i); r && r->GetByte("Konstrukce") == k && r->GetByte("Index") == index)
            return r->GetByte("Podil");
    return 0;
}

// The first row speaks for all parts: a split copies K4, and a typed share is written to every
// part.
double TFKVAMainFrame::GetConstructionK4(unsigned char k)
{
    for (int i = 0; i < (Equipment() ? Equipment()->GetSize() : 0); ++i)
        if (TKaDataObject* r = EquipmentRow(i); r && r->GetByte("Konstrukce") == k)
            return r->GetDouble("K4");
    return 0.0;
}

// Returns the completion of one part and hands back the sum over the whole construction in total.
// With parts at 100 and 50, part 1 gives 50 and the total is 150. The sum is no percentage;
// AMOGrid1EnableCell only asks whether it is zero.
double TFKVAMainFrame::GetCompletion(unsigned char k, unsigned char index, double& total)
{
    double part = 0.0;
    total = 0.0;
    bool any = false;
    for (int i = 0; i < (Equipment() ? Equipment()->GetSize() : 0); ++i) {
        TKaDataObject* r = EquipmentRow(i);
        if (!r || r->GetByte("Konstrukce") != k)
            continue;
        any = true;
        total += r->GetDouble("Rozestavenost");
        if (r->GetByte("Index") == index)
            part += r->GetDouble("Rozestavenost");
    }
    // A construction without equipment rows counts as complete, so its analytic rows stay open.
    if (!any) {
        total = 100.0;
        return 100.0;
    }
    return part;
}

void TFKVAMainFrame::ShowAnalyticRow(int row)
{
    TKaDataObject* a = AnalyticRow(row);
    if (!a)
        return;
    const unsigned char k = a->GetByte("Konstrukce");
    // Manual shares all show the letter M. Otherwise the level itself is the picture number, and
    // 255 shows none for a row whose level is not set.
    const int image = FShareMode == 2 ? 5 : (a->GetByte("Typ") > 4 ? 255 : a->GetByte("Typ"));
    unsigned from = 10, to = 100;
    ElementLimits(k, from, to);
    char life[32];
    // Numbers of two digits are padded to four places and those of three digits to three, so a
    // range from 50 to 100 is printed with two blanks in front of the 50 and none before the 100.
    std::snprintf(life, sizeof life, "%*u - %*u let", from < 100 ? 4 : 3, from, to < 100 ? 4 : 3, to);
    AMOGrid1->SetCell(0, row, pictureLetter(image));
    AMOGrid1->SetCell(1, row, AnalyticRowName(a));
    AMOGrid1->SetCell(2, row, numberText(a->GetDouble("OP")));
    AMOGrid1->SetCell(3, row, "%");
    AMOGrid1->SetCell(4, row, numberText(a->GetDouble("Podil")));
    AMOGrid1->SetCell(5, row, "%");
    AMOGrid1->SetCell(6, row, wordText(a->GetWord("Stari")));
    AMOGrid1->SetCell(7, row, wordText(a->GetWord("Ziv")));
    AMOGrid1->SetCell(8, row, wordText(a->GetWord("Celk ziv")));
    // A row given neither its age and lives nor a wear shows no wear: the 0
    // it was made with is no wear of the valuer's, and a 0 typed into it is
    // one.
    const bool noWear = a->GetWord("Stari") == 0xFFFF && a->GetWord("Celk ziv") == 0xFFFF &&
                        !a->GetBool("Is zadane opot") && a->GetDouble("Opot") == 0.0;
    AMOGrid1->SetCell(9, row, noWear ? AnsiString() : numberText(a->GetDouble("Opot")));
    AMOGrid1->SetCell(10, row, "%");
    AMOGrid1->SetCell(11, row, life);
    AMOGrid1->SetCell(12, row, "Rozdělit");
}

AnsiString TFKVAMainFrame::AnalyticRowName(TKaDataObject* a)
{
    const AnsiString name = GetConstructionName(a->GetByte("Konstrukce"));
    // A row of a construction divided by the parts of the building carries
    // the name of its part ("Původní část" or the annex); an added
    // construction's row carries the construction's own name.
    const AnsiString own(a->GetString("Nazev konstrukce").c_str());
    if (own.IsEmpty() || own == name)
        return name;
    return name + " – " + own;
}

void TFKVAMainFrame::AMOGrid1GetData(TObject*, bool& Custom)
{
    Custom = true;
    const int count = Analytic() ? Analytic()->GetSize() : 0;
    // As in the equipment grid, an empty list leaves one row, which AMOGrid1EnableCell keeps
    // read-only.
    AMOGrid1->SetRowCount(count > 0 ? count : 1);
    for (int i = 0; i < count; ++i)
        ShowAnalyticRow(i);
    AMOGrid1->Invalidate();
}

// Decides cell by cell what can be edited, and blanks the row if its construction contributes
// nothing. Only the display is cleared; the age and lives in the data remain.
void TFKVAMainFrame::AMOGrid1EnableCell(TObject*, int Col, int Row, eEnableCell& Enabled)
{
    Enabled = ecReadOnly;
    TKaDataObject* a = AnalyticRow(Row);
    if (!a)
        return;
    auto clear = [&]() {
        for (int c : {2, 4, 6, 7, 8, 9, 12})
            if (!AMOGrid1->Cells(c, Row).IsEmpty())
                AMOGrid1->SetCell(c, Row, "");
    };
    const unsigned char k = a->GetByte("Konstrukce");
    // With derived shares, a row at level 3 has a volume share of 0 and a level above 4 is not
    // set, so there is no wear to enter.
    if (FShareMode == 1 && (a->GetByte("Typ") == 3 || a->GetByte("Typ") > 4)) {
        clear();
        return;
    }
    const double k4 = GetConstructionK4(k);
    double total = 0.0;
    double c = GetCompletion(k, a->GetByte("Index"), total);
    // Manual rows are not tied to single parts, so in an unfinished building the whole
    // construction decides: the row is open as soon as any part of it has been started.
    if (FShareMode == 2 && DataObject() && DataObject()->GetBool("Is nedostavba"))
        c = std::fabs(total) >= 0.005 ? 1 : 0;
    if (std::fabs(c) < 0.005 || std::fabs(k4) < 0.005) {
        clear();
        return;
    }
    // The row may have been blanked while it did not count. An empty share cell shows this, and
    // the row is then filled again from its data.
    if (AMOGrid1->Cells(2, Row).IsEmpty())
        ShowAnalyticRow(Row);
    switch (Col) {
    case 2: {
        // A construction's volume share is entered once, in its first row, which is recognised by
        // the row above belonging to another construction. This relies on the rows of a
        // construction standing together. For row 0 there is no row above, and the null counts as
        // another construction.
        TKaDataObject* before = AnalyticRow(Row - 1);
        Enabled = FShareMode == 2 && (!before || before->GetByte("Konstrukce") != k) ? ecEditable : ecReadOnly;
        break;
    }
    case 4: case 6: case 7: case 8: case 9: case 12: Enabled = ecEditable; break;
    default: break;
    }
}

void TFKVAMainFrame::AMOGrid1DataChanged(TObject*, int Col, int Row)
{
    TKaDataObject* a = AnalyticRow(Row);
    if (!a)
        return;
    // Names the value the user has just entered, so that the calculation keeps it and adjusts the
    // others. Columns other than the two lives and the wear are passed on as the age.
    const unsigned char field = Col == 7 ? deRemainingLife : Col == 8 ? deTotalLife : Col == 9 ? deItemPercent : deAge;
    double wear = 0.0;
    // If the values do not yet give a wear, the cells stay as they are.
    if (!CompleteDepreciationInputs(a, dmAnalyticItem, field, wear))
        return;
    a->SetDouble("Opot", wear);
    // The calculation may have completed other fields of the row, so all four cells are read back,
    // not just the edited one.
    AMOGrid1->SetCell(6, Row, wordText(a->GetWord("Stari")));
    AMOGrid1->SetCell(7, Row, wordText(a->GetWord("Ziv")));
    AMOGrid1->SetCell(8, Row, wordText(a->GetWord("Celk ziv")));
    AMOGrid1->SetCell(9, Row, numberText(wear));
}

void TFKVAMainFrame::AMOGrid1SelectCell(TObject*, int, int Row)
{
    TKaDataObject* a = AnalyticRow(Row);
    if (!a)
        return;
    // The analytic row has no description of its own; it is taken from the equipment part with the
    // same construction and part number.
    for (int i = 0; i < (Equipment() ? Equipment()->GetSize() : 0); ++i)
        if (TKaDataObject* r = EquipmentRow(i); r && r->GetByte("Konstrukce") == a->GetByte("Konstrukce") &&
                                                r->GetByte("Index") == a->GetByte("Index")) {
            AMOPopisLabel->SetCaption(AnsiString(r->GetString("Popis").c_str()));
            return;
        }
}

bool TFKVAMainFrame::ConfirmAnalyticRow(const char* question, int row)
{
    TKaDataObject* a = AnalyticRow(row);
    if (!a)
        return false;
    const AnsiString name = AnalyticRowName(a);
    std::string text(question);
    // The name is put in by plain replacement and not through a format function, so a percent sign
    // in a construction's name does no harm.
    const std::size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, name.c_str());
    return KaMessageBox(text.c_str(), "Potvrzení", KaBox::YesNo | KaBox::IconQuestion) == KaBox::IdYes;
}

void TFKVAMainFrame::AMOGrid1CanDelete(TObject*, TKaDataObject* Item, int Row, bool& Result)
{
    Result = false;
    if (!Item)
        return;
    const unsigned char k = Item->GetByte("Konstrukce");
    // Counts the rows that could take over the deleted row's share. With manual shares any other
    // row of the construction will do; with derived ones it must belong to the same part, because
    // each part keeps its own shares.
    int same = 0;
    for (int i = 0; i < (Analytic() ? Analytic()->GetSize() : 0); ++i) {
        TKaDataObject* a = AnalyticRow(i);
        if (a == Item || a->GetByte("Konstrukce") != k)
            continue;
        if (FShareMode == 2 || a->GetByte("Index") == Item->GetByte("Index"))
            ++same;
    }
    if (same > 0) {
        // The row's share goes to another row of its construction; the
        // removal cannot be taken back, so it is asked first.
        Result = ConfirmAnalyticRow("Odstranit konstrukci „%s“?", Row);
        return;
    }
    KaMessageBox(FShareMode == 1 ? "Poslední položku dané konstrukce a typu nelze odstranit."
                                 : "Poslední položku dané konstrukce nelze odstranit.",
                 "Chyba!!", KaBox::Ok | KaBox::IconError);
}

void TFKVAMainFrame::AMOGrid1DeleteLine(TObject*, TKaDataObject* Item, int)
{
    if (!Item)
        return;
    // The receiving row is chosen by the same rule as in AMOGrid1CanDelete. Only the first one
    // gets the share, so the construction's total stays the same.
    for (int i = 0; i < (Analytic() ? Analytic()->GetSize() : 0); ++i) {
        TKaDataObject* a = AnalyticRow(i);
        if (a->GetByte("Konstrukce") != Item->GetByte("Konstrukce"))
            continue;
        if (FShareMode == 1 && a->GetByte("Index") != Item->GetByte("Index"))
            continue;
        a->SetDouble("Podil", a->GetDouble("Podil") + Item->GetDouble("Podil"));
        AMOGrid1->SetCell(4, i, numberText(a->GetDouble("Podil")));
        break;
    }
}

namespace {
// Copies everything except "Podil", which the callers set themselves because it is what a split
// divides. The flag withShare decides whether the volume share is copied as well.
void copyAnalytic(TKaDataObject* to, TKaDataObject* from, bool withShare)
{
    to->SetByte("Konstrukce", from->GetByte("Konstrukce"));
    // The part of the building a row of a divided construction stands for.
    to->SetString("Nazev konstrukce", from->GetString("Nazev konstrukce"));
    to->SetByte("Index", from->GetByte("Index"));
    to->SetByte("Typ", from->GetByte("Typ"));
    to->SetInt8("Image idx", from->GetInt8("Image idx"));
    to->SetWord("Stari", from->GetWord("Stari"));
    to->SetWord("Ziv", from->GetWord("Ziv"));
    to->SetWord("Celk ziv", from->GetWord("Celk ziv"));
    to->SetDouble("Opot", from->GetDouble("Opot"));
    to->SetBool("Is zadane opot", from->GetBool("Is zadane opot"));
    if (withShare)
        to->SetDouble("OP", from->GetDouble("OP"));
}
}  // namespace

// Halves the share of one analytic row, so that two pieces of the same construction can have
// different ages and lives. The new row repeats all other values, including the volume share, and
// the shares of the two add up to the former one.
void TFKVAMainFrame::RozdelitAMOClicked(TObject*, int, int Row)
{
    TKaList* analytic = Analytic();
    TKaDataObject* a = AnalyticRow(Row);
    if (!a)
        return;
    const double p = a->GetDouble("Podil");
    // Written as a negation so that an empty share, which is NaN, is refused along with those
    // below 0.1.
    if (!(p >= 0.1))
        return;
    TKaDataClassObject* half = newAnalyticRow();
    half->SetDouble("Podil", p * 0.5);
    a->SetDouble("Podil", p - p * 0.5);
    copyAnalytic(half, a, true);
    // The new row goes next to its source, in front of it if the source is the last row and behind
    // it otherwise. Rows of one construction must stay together, as AMOGrid1EnableCell and
    // InsertAmoPart look only at neighbours.
    TKaBasic* anchor = analytic->GetItem(static_cast<unsigned short>(Row));
    if (Row == analytic->GetSize() - 1)
        analytic->InsertBefore(half, anchor);
    else
        analytic->InsertAfter(half, anchor);
    AMOGrid1->GetData();
}

// Sets the total life of every analytic row to the lower bound, the middle or the upper bound of
// its usual range, for which 0, 1 or 2 is passed, and then works out the wear again.
void TFKVAMainFrame::LifeButton(int which)
{
    for (int i = 0; i < (Analytic() ? Analytic()->GetSize() : 0); ++i) {
        TKaDataObject* a = AnalyticRow(i);
        unsigned from = 10, to = 100;
        ElementLimits(a->GetByte("Konstrukce"), from, to);
        // The middle is a whole number of years, rounded down: 50 and 80 give 65, 50 and 75 give
        // 62.
        unsigned life = which == 0 ? from : which == 1 ? (from + to) / 2 : to;
        const std::uint16_t age = a->GetWord("Stari");
        // A construction already older than its usual life gets its age as the total life. With an
        // age of 90 and a life of 80 the life becomes 90, so the remaining life cannot fall below
        // zero.
        if (age != 0xFFFF && age > life)
            life = age;
        a->SetWord("Celk ziv", static_cast<std::uint16_t>(life));
        double wear = 0.0;
        if (CompleteDepreciationInputs(a, dmAnalyticItem, deTotalLife, wear)) {
            a->SetDouble("Opot", wear);
            ShowAnalyticRow(i);
        }
    }
    dataChangedHook(AMOGrid1);
}

void TFKVAMainFrame::MinButtonClick(TObject*) { LifeButton(0); }
void TFKVAMainFrame::PrumerButtonClick(TObject*) { LifeButton(1); }
void TFKVAMainFrame::MaxButtonClick(TObject*) { LifeButton(2); }

void TFKVAMainFrame::SetStariButtonClick(TObject*)
{
    const std::string text(KaIntEdit1->Text().c_str());
    char* end = nullptr;
    // The edit has no field behind it, so its text is read directly. An empty text gives -1 and is
    // refused by the test below.
    const long value = text.empty() ? -1 : std::strtol(text.c_str(), &end, 10);
    // Refuses an empty text, characters after the number, as in "12a", and negative values. The
    // upper limit is 0xFFFE, because 0xFFFF in "Stari" means that no age was entered.
    if (text.empty() || (end && *end) || value < 0 || value > 0xFFFE) {
        KaMessageBox("Chybni zadané výchozí stáří.", "Chyba!!", KaBox::Ok | KaBox::IconError);
        return;
    }
    for (int i = 0; i < (Analytic() ? Analytic()->GetSize() : 0); ++i) {
        TKaDataObject* a = AnalyticRow(i);
        a->SetWord("Stari", static_cast<std::uint16_t>(value));
        AMOGrid1->SetCell(6, i, text.c_str());
        double wear = 0.0;
        // The age is stored in any case; the wear follows only if the row has enough values to
        // work it out.
        if (CompleteDepreciationInputs(a, dmAnalyticItem, deAge, wear)) {
            a->SetDouble("Opot", wear);
            ShowAnalyticRow(i);
        }
    }
    dataChangedHook(AMOGrid1);
}

// Switches the volume shares between derived (1) and manual (2) and converts the analytic rows to
// match. Derived rows hold shares within their part and manual rows shares within the whole
// construction, so the figures in "Podil" have to be rescaled in each direction.
void TFKVAMainFrame::KaGroupBox1ChangeData(TObject*, int Value, bool FromLoaded)
{
    // When a document loads, its rows already fit the stored mode; only the mode is taken over.
    if (FromLoaded) {
        FShareMode = static_cast<unsigned char>(Value);
        return;
    }
    // Converting a second time in the same direction would scale the shares twice.
    if (Value == FShareMode)
        return;
    TKaList* analytic = Analytic();
    if (analytic && Value == 1) {
        for (int i = 0; i < analytic->GetSize(); ++i) {
            TKaDataObject* a = AnalyticRow(i);
            a->SetDouble("OP", GetLevelShare(a->GetByte("Konstrukce"), a->GetByte("Index")));
        }
        // Parts were split, deleted or changed while the shares were manual, so the old rows no
        // longer fit. The list is then built anew from the equipment, one set of rows for each
        // part. Otherwise it is enough to rescale the shares.
        if (IsAmoOutOfStep()) {
            TKaList rebuilt;
            for (int j = 0; j < (Equipment() ? Equipment()->GetSize() : 0); ++j) {
                TKaDataObject* r = EquipmentRow(j);
                const unsigned char k = r->GetByte("Konstrukce");
                unsigned char level = 1;
                for (int s = 3; s >= 0; --s)
                    if (r->GetBool(("S" + std::to_string(s + 1)).c_str()))
                        level = static_cast<unsigned char>(s);
                // Every analytic row of the construction is repeated for each of its parts: three
                // rows and two parts make six. Copies are needed because the same source row
                // serves several parts.
                for (int i = 0; i < analytic->GetSize(); ++i) {
                    TKaDataObject* a = AnalyticRow(i);
                    if (a->GetByte("Konstrukce") != k)
                        continue;
                    TKaDataClassObject* c = copyRow(a);
                    c->SetByte("Index", r->GetByte("Index"));
                    c->SetByte("Typ", level);
                    c->SetDouble("OP", GetLevelShare(k, r->GetByte("Index")));
                    rebuilt.Insert(c);
                }
            }
            // Rows whose construction does not occur in the equipment at all would be lost in the
            // pass above, so they are carried over here with level 4.
            for (int i = 0; i < analytic->GetSize(); ++i) {
                TKaDataObject* a = AnalyticRow(i);
                bool has = false;
                for (int j = 0; j < (Equipment() ? Equipment()->GetSize() : 0) && !has; ++j)
                    has = EquipmentRow(j)->GetByte("Konstrukce") == a->GetByte("Konstrukce");
                if (!has) {
                    TKaDataClassObject* c = copyRow(a);
                    c->SetByte("Typ", 4);
                    rebuilt.Insert(c);
                }
            }
            // The old rows are cleared only now, since both passes above copied from them.
            analytic->Clear(true);
            while (rebuilt.GetSize() > 0)
                analytic->Insert(rebuilt.Extract(static_cast<unsigned short>(0)));
        } else {
            for (int i = 0; i < analytic->GetSize(); ++i) {
                TKaDataObject* a = AnalyticRow(i);
                const unsigned char k = a->GetByte("Konstrukce");
                // Undoes the scaling of the switch to manual shares. With parts of 60 and 40, both
                // valued, the factor is 1 and a manual 60 becomes 60 * 100 / 1 / 60 = 100, the
                // full share within its part. A factor or part share of 0 gives 0 instead of a
                // division by zero.
                const double factor = GetPartFactor(k);
                const unsigned char share = GetPartShare(k, a->GetByte("Index"));
                a->SetDouble("Podil", factor == 0 || share == 0 ? 0.0 : a->GetDouble("Podil") * 100 / factor / share);
            }
        }
    } else if (analytic && Value == 2) {
        // A manual row carries the basic share of its whole construction, without the scaling by
        // level.
        for (int i = 0; i < analytic->GetSize(); ++i) {
            TKaDataObject* a = AnalyticRow(i);
            a->SetDouble("OP", GetConstructionK4(a->GetByte("Konstrukce")));
        }
        for (unsigned short i = 0; i < analytic->GetSize();) {
            TKaDataObject* a = AnalyticRow(i);
            const unsigned char k = a->GetByte("Konstrukce");
            // Rows without value, by their level or by a share that rounds to 0.00, have no place
            // among manual shares. The last row of a construction stays nevertheless, so that no
            // construction disappears from the list.
            if (a->GetByte("Typ") > 2 || GetLevelShare(k, a->GetByte("Index")) < 0.005) {
                int rows = 0;
                for (int j = 0; j < analytic->GetSize(); ++j)
                    rows += AnalyticRow(j)->GetByte("Konstrukce") == k;
                if (rows >= 2) {
                    delete analytic->Extract(i);
                    continue;
                }
            }
            ++i;
        }
        for (int j = 0; j < (Equipment() ? Equipment()->GetSize() : 0); ++j) {
            TKaDataObject* r = EquipmentRow(j);
            const unsigned char k = r->GetByte("Konstrukce");
            // Turns a share within the part into a share within the construction. For a part of 60
            // beside another of 40, both valued, f is 0.6 and a full 100 becomes 60. If the 40 is
            // at S4, the factor of 1.67 makes f equal to 1 and the share stays 100.
            const double f = r->GetByte("Podil") * GetPartFactor(k) * 0.01;
            for (int i = 0; i < analytic->GetSize(); ++i) {
                TKaDataObject* a = AnalyticRow(i);
                if (a->GetByte("Konstrukce") == k && a->GetByte("Index") == r->GetByte("Index"))
                    a->SetDouble("Podil", a->GetDouble("Podil") * f);
            }
        }
    }
    // Set before the grid is filled, because the pictures and the rules for editing depend on the
    // mode.
    FShareMode = static_cast<unsigned char>(Value);
    AMOGrid1->GetData();
}

// Divides one analytic row among the original building and its annexes in proportion to their
// volumes or storey areas. The selected row becomes the original part, and one new row is added
// for each annex.
void TFKVAMainFrame::SplitByVolume(bool byVolume)
{
    TKaDataObject* d = DataObject();
    TKaList* analytic = Analytic();
    const int row = AMOGrid1->Row();
    TKaDataObject* a = AnalyticRow(row);
    if (!d || !a)
        return;
    const double p = a->GetDouble("Podil");
    // As in RozdelitAMOClicked, an empty share is refused together with one that is too small to
    // divide.
    if (!(p >= 0.1))
        return;
    // The volume ("OP") or storey ("Podlazi") rows of the building name the
    // part they belong to: 255 the original part, i the annex i of
    // "Pristavba". V0 is the original part's sum, then one sum per annex.
    TKaList* annexes = d->GetList("Pristavba");
    const int annexCount = annexes ? annexes->GetSize() : 0;
    std::vector<double> volumes(static_cast<std::size_t>(annexCount) + 1, 0.0);
    TKaList* rows = d->GetList(byVolume ? "OP" : "Podlazi");
    for (int i = 0; i < (rows ? rows->GetSize() : 0); ++i) {
        TKaDataObject* r = kvaDataOf(rows, i);
        if (!r)
            continue;
        const unsigned char part = r->GetByte("Pristavba");
        // A row naming an annex beyond the list counts with the original
        // part.
        const std::size_t slot = part < annexCount ? part + 1u : 0u;
        const double v = r->GetExpression(byVolume ? "OP" : "Plocha").Evaluate();
        // An expression without a value is left out; a single NaN would otherwise spoil the total
        // and with it every share.
        if (!std::isnan(v))
            volumes[slot] += v;
    }
    double total = 0.0;
    for (double v : volumes)
        total += v;
    // Nothing to divide by: the row stays as it is.
    if (!(std::fabs(total) > 0.0))
        return;
    // Each part is named after its part of the building; every new row
    // carries the construction's volume share as the kept row does, so the
    // parts together hold the row's former share of the construction.
    const double first = RoundToStepHundredth(p * volumes[0] / total);
    // Without annexes there is just one sum, and the row takes this share and its new name without
    // gaining any neighbours.
    a->SetDouble("Podil", first);
    a->SetString("Nazev konstrukce", "Původní část");
    double sum = first;
    TKaBasic* anchor = analytic->GetItem(static_cast<unsigned short>(row));
    const bool last = row == analytic->GetSize() - 1;
    TKaBasic* after = anchor;
    for (std::size_t i = 1; i < volumes.size(); ++i) {
        TKaDataClassObject* n = newAnalyticRow();
        copyAnalytic(n, a, true);
        // The last part takes what is left of p, so that rounding loses nothing. If 100 is divided
        // by three equal volumes and two shares come out as 33.33, the last one is 33.34.
        const double share = i + 1 == volumes.size() ? p - sum : RoundToStepHundredth(p * volumes[i] / total);
        sum += share;
        n->SetDouble("Podil", share);
        TKaDataObject* annex = kvaDataOf(annexes, static_cast<int>(i - 1));
        // Replaces the name taken over by copyAnalytic, which is that of the original part. An
        // annex without data leaves it empty.
        n->SetString("Nazev konstrukce", annex ? annex->GetString("Nazev") : TKaString());
        // In front of a last row, each new row is put directly before the anchor; elsewhere it
        // goes behind the row added before it. Both ways keep the annexes in the order of their
        // list.
        if (last)
            analytic->InsertBefore(n, anchor);
        else
            analytic->InsertAfter(n, after);
        after = n;
    }
    AMOGrid1->GetData();
}

void TFKVAMainFrame::FrameNotify(TKaCustomFrame* Sender, int A, int B)
{
    // The base class handles the notice first. For the value 3 the analytic grid is then filled
    // again; the test covers a notice that arrives before the grid exists.
    TKaMainFrame::FrameNotify(Sender, A, B);
    if (A == 3 && AMOGrid1)
        AMOGrid1->GetData();
}

// The volume is summed from the "OP" expressions of the list "OP", the area from the "Plocha"
// expressions of the list "Podlazi".
void TFKVAMainFrame::Rozdelit_OPClick(TObject*) { SplitByVolume(true); }
void TFKVAMainFrame::Rozdelit_ZPClick(TObject*) { SplitByVolume(false); }
// Deletes through the grid, so that AMOGrid1CanDelete asks first and AMOGrid1DeleteLine passes on
// the row's share.
void TFKVAMainFrame::Odstranit_konstrClick(TObject*) { AMOGrid1->DeleteLine(AMOGrid1->Row()); }
