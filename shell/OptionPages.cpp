// The pages of the options window.
#include "shell/OptionPages.h"
#include "shell/DirectoryDialog.h"

#include <cstdlib>
#include <string>
#include <utility>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/core/Kacomdef.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/richtext/KaReporter.h"
#include "Kalix/richtext/KaRichText.h"
#include "bank/model/CodeBooks.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/FileDialogs.h"
#include "platform/vcl/Graphics.h"
#include "platform/richedit/WPRuler.h"
#include "platform/vcl/Windows.h"
#include "shell/FMainWindow.h"
#include "shell/OptionGroups.h"
#include "shell/Options.h"

namespace {

// The function-local static is built on the first call, so code that runs during start-up in
// another unit still finds a constructed object. Returning a reference lets SetStrankaPageFactory
// replace the value in place and CreateStrankaPage test it. Until something is installed it tests
// as false.
TStrankaPageFactory& StrankaFactory()
{
    static TStrankaPageFactory f;
    return f;
}

// Built on first use like StrankaFactory. It is read while a colour page is being constructed, so
// a factory installed later has no effect on pages that already exist.
TColorPickerFactory& PickerFactory()
{
    static TColorPickerFactory f;
    return f;
}

// Vertical step between rows, in pixels. The helpers make controls 20 to 23 pixels high, so a step
// of 24 leaves a gap of at least one pixel. A taller control needs a larger step of its own, as
// the rich text fields take.
constexpr int kRow = 24;

// A password edit: the window shows bullets in place of the characters.
class TKaPasswordEdit : public TKaStringEdit {
public:
    explicit TKaPasswordEdit(TComponent* AOwner) : TKaStringEdit(AOwner) {}

protected:
    // The base class fills Params first and the password flag is then added with OR, so the styles
    // it chose survive. Setting the flag before the base call would risk having it overwritten.
    void CreateParams(TCreateParams& Params) override
    {
        TKaStringEdit::CreateParams(Params);
        Params.Style |= ES_PASSWORD;
    }
};

// The read-only swatch that stands in for the colour pick button.
class TColorSwatch : public TKaWinControl {
public:
    explicit TColorSwatch(TComponent* AOwner) : TKaWinControl(AOwner) {}
    // Takes the colour from the item named by Reference() in the data object found for this
    // control. With no data object or an empty reference the present colour stays, and the swatch
    // is still repainted.
    void GetData() override
    {
        TKaDataObject* data = ::GetDataObject(this);
        if (data && !Reference().IsEmpty())
            SetColor(static_cast<TColor>(data->GetDword(Reference().c_str())));
        Invalidate();
    }

protected:
    // Fills the whole client area with Color(), which GetData has set from the bound item. The
    // swatch has no state of its own besides that colour.
    void Paint() override
    {
        Canvas()->Brush()->SetColor(Color());
        Canvas()->FillRect(ClientRect());
    }
};

// In these tables the first number is the value of a choice and the text is what the list shows.
// The SEL_END row closes the table, so a new choice has to be added before it. Renumbering
// existing rows would give stored options another meaning.
SelItem kPohlavi[] = {{0, "Muž", nullptr, 0}, {1, "Žena", nullptr, 0}, {SEL_END, nullptr, nullptr, 0}};
SelItem kSymbolDiv[] = {{0, " / ", nullptr, 0}, {1, " : ", nullptr, 0}, {2, " ÷ ", nullptr, 0},
                        {SEL_END, nullptr, nullptr, 0}};
SelItem kSymbolMul[] = {{0, " * ", nullptr, 0}, {1, " • ", nullptr, 0}, {2, " × ", nullptr, 0},
                        {3, " · ", nullptr, 0}, {SEL_END, nullptr, nullptr, 0}};
SelItem kSymbolDec[] = {{0, " , ", nullptr, 0}, {1, " . ", nullptr, 0}, {SEL_END, nullptr, nullptr, 0}};
SelItem kSymbolTis[] = {{0, " mezera ", nullptr, 0}, {1, "žádný", nullptr, 0}, {2, " . ", nullptr, 0},
                        {3, " , ", nullptr, 0}, {SEL_END, nullptr, nullptr, 0}};
SelItem kSymbolCur[] = {{0, "krátká pomlčka", nullptr, 0},
                        {1, "dlouhá pomlčka", nullptr, 0},
                        {2, "2x dlouhá pomlčka", nullptr, 0},
                        {3, "dlouhá pomlčka + 2x mezera", nullptr, 0},
                        {4, "00", nullptr, 0},
                        {SEL_END, nullptr, nullptr, 0}};
// Serves two selections on the print page, "Typ rekapitulace" and "Vynos kind", so a change to a
// row here shows up in both.
SelItem kRecapKind[] = {{0, "jen součty za každý druh", nullptr, 0},
                        {1, "ceny všech objektů", nullptr, 0},
                        {2, "ceny všech objektů s mezisoučty", nullptr, 0},
                        {SEL_END, nullptr, nullptr, 0}};
SelItem kFirstNum[] = {{0, "nejdříve písmenem, pak číslem", nullptr, 0},
                       {1, "nejdříve číslem, pak písmenem", nullptr, 0},
                       {SEL_END, nullptr, nullptr, 0}};
// The value and not the position counts: the external valuer is listed first but has the value 1,
// and the in-house technician has 0. InterniOdhadChange treats nonzero as external, and
// ApplyGroupState stores 1 to force that choice.
SelItem kInterniOdhad[] = {{1, "externí odhadce", nullptr, 0},
                           {0, "interní technik banky", nullptr, 0},
                           {SEL_END, nullptr, nullptr, 0}};
// A table with nothing but its end row. It gives the profile selection an empty list when no
// reporter is there to supply one, and being static it must not go through the clean-up meant for
// reporter tables.
SelItem kNoProfiles[] = {{SEL_END, nullptr, nullptr, 0}};

}  // namespace

// ---------------------------------------------------------------------------
// Helpers

TOptionPageFrame::TOptionPageFrame(TComponent* AOwner, const char* groupKey) : TKaFrame(AOwner)
{
    // The group key is kept in Hint, which this constructor uses as storage for it. Overwriting
    // Hint with a tooltip text would lose the key.
    Hint = groupKey;
    // A starting size. A page whose rows end elsewhere can set its own height once they are laid
    // out, as the program page does.
    SetBounds(0, 0, 640, 560);
}

// The page owns the label whatever its parent is, so it goes away with the page. A null parent
// means the page itself. The other Add helpers follow the same two rules.
TKaLabel* TOptionPageFrame::AddLabel(TWinControl* parent, const char* text, int x, int y, int w)
{
    auto* l = new TKaLabel(this);
    l->SetParent(parent ? parent : this);
    l->SetCaption(text);
    // The label sits 2 pixels lower than the row so that its text lines up with the 21 pixel edit
    // beside it. Without a positive w the width is estimated from the length in bytes: "Port:" has
    // 5, giving 8 + 7 * 5 = 43 pixels. A letter stored in several bytes widens the estimate
    // accordingly.
    l->SetBounds(x, y + 2, w > 0 ? w : 8 + 7 * static_cast<int>(std::string(text).size()), 17);
    return l;
}

// Here item is the name under which the check box finds its value in the page's data object. Page
// code that reads the same option directly, such as Layout on the communication page, must use
// exactly the same spelling.
TKaCheckBox* TOptionPageFrame::AddCheck(TWinControl* parent, const char* item, const char* text, int x, int y, int w)
{
    auto* c = new TKaCheckBox(this);
    c->SetParent(parent ? parent : this);
    c->SetCaption(text);
    c->SetReference(item);
    c->SetBounds(x, y, w, 20);
    return c;
}

TKaStringEdit* TOptionPageFrame::AddEdit(TWinControl* parent, const char* item, int x, int y, int w)
{
    auto* e = new TKaStringEdit(this);
    e->SetParent(parent ? parent : this);
    e->SetReference(item);
    e->SetBounds(x, y, w, 21);
    return e;
}

TKaDoubleEdit* TOptionPageFrame::AddDouble(TWinControl* parent, const char* item, int x, int y, int w, double min,
                                           double max, int decimals)
{
    auto* e = new TKaDoubleEdit(this);
    e->SetParent(parent ? parent : this);
    e->SetReference(item);
    e->SetMinValue(min);
    e->SetMaxValue(max);
    e->SetDecimalPlaces(decimals);
    e->SetBounds(x, y, w, 21);
    return e;
}

TKaIntEdit* TOptionPageFrame::AddInt(TWinControl* parent, const char* item, eIntType type, int x, int y, int w,
                                     int min, int max)
{
    auto* e = new TKaIntEdit(this);
    e->SetParent(parent ? parent : this);
    e->SetIntType(type);
    e->SetReference(item);
    e->SetMinValue(min);
    e->SetMaxValue(max);
    e->SetBounds(x, y, w, 21);
    return e;
}

// A null table skips SetParams and leaves the list to be filled by the caller. The selection of
// the bank's technicians does this and supplies its rows through OnSetParams.
TKaSelection* TOptionPageFrame::AddSelect(TWinControl* parent, const char* item, SelItem* table, int x, int y, int w)
{
    auto* s = new TKaSelection(this);
    s->SetParent(parent ? parent : this);
    if (table)
        s->SetParams(table);
    s->SetReference(item);
    s->SetBounds(x, y, w, 21);
    return s;
}

TKaButton* TOptionPageFrame::AddButton(TWinControl* parent, const char* text, int x, int y, int w)
{
    auto* b = new TKaButton(this);
    b->SetParent(parent ? parent : this);
    b->SetCaption(text);
    b->SetBounds(x, y, w, 23);
    return b;
}

// Panels hang directly on the page, so their coordinates are page coordinates, while controls
// placed in a panel count from the panel's own corner. Moving a panel therefore carries its rows
// along.
TPanel* TOptionPageFrame::AddPanel(int x, int y, int w, int h)
{
    auto* p = new TPanel(this);
    p->SetParent(this);
    p->SetBevelOuter(bvNone);
    p->SetBounds(x, y, w, h);
    return p;
}

// Pairs a button with an edit of the same page. The handler keeps a plain pointer to the edit, so
// the edit must live as long as the button can be clicked; both having the page as owner ensures
// this.
TKaButton* TOptionPageFrame::AddFolderButton(TWinControl* parent, TKaStringEdit* edit, const char* item, int x, int y)
{
    // The button is 23 pixels high and the edit 21, so starting one pixel higher centres the
    // button on the edit when both get the same y.
    TKaButton* b = AddButton(parent, "Výběr adresáře", x, y - 1, 110);
    // The edit is bound to the item: the directory dialog writes through it.
    (void)item;
    b->OnClick = [edit](TObject*) { ChooseDirectoryForEdit(edit); };
    return b;
}

// Makes a control show a value that page code has just written to the data object behind its back,
// so it has to be called after the write. A control that is not a TKaWinControl, or a null
// pointer, is passed over silently.
void TOptionPageFrame::Reread(TWinControl* control)
{
    if (auto* c = dynamic_cast<TKaWinControl*>(control))
        c->GetData();
}

// ---------------------------------------------------------------------------
// "Adresáře"

TFAdresareOptionsFrame::TFAdresareOptionsFrame(TComponent* AOwner) : TOptionPageFrame(AOwner, "Adresar")
{
    // This height is provisional. The constructor sets the real one when the rows are placed: four
    // folder rows bring y from 4 to 188, the check box to 214, and the last folder row makes the
    // panel 214 + 48 = 262 pixels high.
    UpperPanel = AddPanel(0, 0, 640, 6 * 46 + 8);
    static const char* const labels[] = {"Adresář pro data ÚRS:", "Adresář pro data RTS:",
                                         "Adresář pro uživatelský slovník kontroly pravopisu:",
                                         "Adresář pro načítání odhadů:"};
    // labels and items run in parallel, and the index also selects the entry in FolderEdits and
    // FolderButtons. An insertion has to be made at the same place in both lists, with the loop
    // bound and the member arrays adjusted.
    static const char* const items[] = {"Adresar URS", "Adresar RTS", "Adresar splch", "Adresar open"};
    int y = 4;
    for (int i = 0; i < 4; ++i) {
        AddLabel(UpperPanel, labels[i], 8, y, 500);
        FolderEdits[i] = AddEdit(UpperPanel, items[i], 8, y + 20, 500);
        FolderButtons[i] = AddFolderButton(UpperPanel, FolderEdits[i], items[i], 516, y + 20);
        y += 46;
    }
    IsMultiSave = AddCheck(UpperPanel, "Is multi save", "Posudky všech metodik ukládat do jednoho adresáře", 8, y, 500);
    y += 26;
    AdresarLabel = AddLabel(UpperPanel, "Adresář pro ukládání odhadů:", 8, y, 500);
    AdresarEdit = AddEdit(UpperPanel, "Adresar", 8, y + 20, 500);
    AdresarButton = AddFolderButton(UpperPanel, AdresarEdit, "Adresar", 516, y + 20);
    UpperPanel->SetHeight(y + 48);

    // Placed from the final height of the upper panel, so this must come after SetHeight. The
    // panel has 20 pixels for its heading, 15 rows of 22 and a margin of 4, together 354.
    LowerPanel = AddPanel(0, UpperPanel->Top() + UpperPanel->Height(), 640, 20 + 15 * 22 + 4);
    AddLabel(LowerPanel, "Adresář pro ukládání posudků:", 8, 0, 400);
    static const char* const rows[] = {"Vyhláška 178", "Vyhláška 295", "Vyhláška 279", "Vyhláška 127",
                                       "Vyhláška 173", "Vyhláška 338", "Vyhláška 325", "Vyhláška 540",
                                       "Vyhláška 452", "Vyhláška 640", "Vyhláška 617", "Vyhláška 76",
                                       "Vyhláška 3",   "Lindava",      "Ostrevia"};
    for (int n = 0; n < 15; ++n) {
        // The position in rows becomes part of the item name, from "Adresar multi save.#0" to
        // "Adresar multi save.#14". Inserting or reordering a label would attach the folders
        // already stored to other regulations, so a new entry belongs at the end.
        const std::string item = "Adresar multi save.#" + std::to_string(n);
        const int top = 20 + n * 22;
        AddLabel(LowerPanel, rows[n], 8, top, 100);
        MultiSaveEdits[n] = AddEdit(LowerPanel, item.c_str(), 112, top, 396);
        // The added pixel cancels the one AddFolderButton takes off, so button and edit start at
        // the same height in these tighter rows of 22 pixels.
        MultiSaveButtons[n] = AddFolderButton(LowerPanel, MultiSaveEdits[n], item.c_str(), 516, top + 1);
    }
    // Connected last because the handler touches controls of both panels, which must exist by
    // then.
    IsMultiSave->OnChangeData = [this](TObject*, bool value, bool) { IsMultiSaveChange(value); };
}

// The two ways of choosing where reports are saved exclude each other. With the option on, the
// single folder row is visible and the list of fifteen is hidden; with it off, the reverse. No
// stored folder is changed, so switching back shows the earlier paths again.
void TFAdresareOptionsFrame::IsMultiSaveChange(bool value)
{
    AdresarLabel->SetVisible(value);
    AdresarEdit->SetVisible(value);
    AdresarButton->SetVisible(value);
    if (value) {
        LowerPanel->SetVisible(false);
        return;
    }
    // The upper panel keeps its height when its last row is hidden, so the list starts at the same
    // place each time unless the upper panel itself has been moved or resized.
    LowerPanel->SetTop(UpperPanel->Top() + UpperPanel->Height());
    LowerPanel->SetVisible(true);
}

// ---------------------------------------------------------------------------
// "Program"

TFProgramOptionsFrame::TFProgramOptionsFrame(TComponent* AOwner) : TOptionPageFrame(AOwner, "Program")
{
    int y = 4;
    // Captures y by reference: each heading moves the running position down by one row, and the
    // controls after it continue from there.
    auto heading = [&](const char* text) {
        TKaLabel* l = AddLabel(this, text, 8, y, 300);
        l->Font()->SetStyle(TFontStyles() << fsBold);
        y += kRow;
    };
    heading("Editory");
    AddCheck(this, "Edit tis space", "Používat oddělovač tisíců v editorech čísel", 16, y, 600);
    y += 22;
    BeginOverwrite = AddCheck(this, "Begin overwrite", "Smazat obsah jednořádkových editorů před začátkem editace", 16, y, 600);
    y += 22;
    AddCheck(this, "Auto corr m23", "Automatický horní index za metry", 16, y, 600);
    y += 22;
    AddCheck(this, "Auto corr RQ", "Automaticky zaměňovat uvozovky za oblé", 16, y, 600);
    y += 26;
    heading("Program");
    RestoreStatus = AddCheck(this, "Restore program status",
                             "Při spuštění programu obnovovat poslední stav programu", 16, y, 600);
    // The option is shown with its stored value but greyed out, so the user cannot change it here.
    RestoreStatus->SetEnabled(false);
    y += 22;
    AddCheck(this, "Check update", "Při startu programu automaticky zjišťovat, je-li k dispozici aktualizace", 16, y,
             600);
    y += 22;
    // Shares its row with the next check box, which is why it is narrower: it ends at x = 256 and
    // the neighbour starts at 260. The neighbour is shown or hidden by this one's handler.
    AutoSave = AddCheck(this, "Auto save", "Automatické ukládání posudku", 16, y, 240);
    RequiredName = AddCheck(this, "Required name", "Vyžadovat zadání jména souboru ihned při vytvoření", 260, y, 370);
    y += 24;
    IntervalLabel = AddLabel(this, "Interval automatického ukládání souboru:", 16, y, 330);
    // The field is in minutes with two decimals, and the limits run from 0.25, which is 15
    // seconds, to 60, an hour. The same item serves both meanings the label can take, so the
    // limits apply to both.
    IntervalAS = AddDouble(this, "Interval AS", 350, y, 70, 0.25, 60, 2);
    AddLabel(this, "(v minutách)", 426, y, 100);
    y += 30;
    heading("Ostatní");
    AddLabel(this, "Počet konstrukcí automaticky pamatovaných Editorem vybavení (0 až 20):", 16, y, 500);
    AddInt(this, "EV count", itByte, 530, y, 60, 0, 20);
    y += kRow;
    AddLabel(this, "Rozlišení ukládaných fotografií (v dpi):", 16, y, 500);
    AddInt(this, "DPI", itWord, 530, y, 60, 0, 0);
    y += kRow;
    AddLabel(this, "Kvalita ukládaných fotografií s JPEG kompresí (0 až 100 %):", 16, y, 500);
    AddInt(this, "Kvalita JPEG", itByte, 530, y, 60, 0, 0);
    y += 30;
    heading("Logování");
    static const char* const checks[] = {"Povolit běžné logování programu",
                                         "Povolit rozšířené logování komunikace Dorveny",
                                         "Povolit logování chybových hlášení Dorveny"};
    static const char* const switches[] = {"Enable LOG", "Enable ZLOG", "Enable ELOG"};
    static const char* const files[] = {"LOG file", "ZLOG file", "ELOG file"};
    // Each switch with its file name on the line below it.
    for (int i = 0; i < 3; ++i) {
        LogChecks[i] = AddCheck(this, switches[i], checks[i], 16, y, 600);
        y += kRow;
        LogLabels[i] = AddLabel(this, "Název logovacího souboru:", 40, y, 200);
        LogEdits[i] = AddEdit(this, files[i], 244, y, 386);
        // The index is captured by value because the handler runs long after the loop has ended.
        // Each switch then controls just its own label and file name field; hiding them leaves the
        // name in the data object.
        LogChecks[i]->OnChangeData = [this, i](TObject*, bool value, bool) {
            LogLabels[i]->SetVisible(value);
            LogEdits[i]->SetVisible(value);
        };
        y += kRow;
    }
    // The interval stays visible in both states, since its number is used either way: 5 means
    // saving the file every 5 minutes with the option on, and making a backup copy every 5 minutes
    // with it off. Asking for a file name at creation is offered just for automatic saving.
    AutoSave->OnChangeData = [this](TObject*, bool value, bool) {
        RequiredName->SetVisible(value);
        IntervalLabel->SetCaption(value ? "Interval automatického ukládání souboru:"
                                        : "Interval vytváření záložní bezpečnostní kopie:");
    };
    // Replaces the starting height of 560 with what the rows used: y ends at 512, so the page
    // becomes 520 pixels high. It has to stay after the last row.
    SetHeight(y + 8);
}

// ---------------------------------------------------------------------------
// "Stránka"

TFStrankaMarginsFrame::TFStrankaMarginsFrame(TComponent* AOwner) : TOptionPageFrame(AOwner, "Page")
{
    TKaLabel* h = AddLabel(this, "Nastavení parametrů stránky:", 8, 8, 300);
    h->Font()->SetStyle(TFontStyles() << fsBold);
    static const char* const labels[] = {"Levý okraj:", "Pravý okraj:", "Horní okraj:", "Dolní okraj:"};
    static const char* const items[] = {"Stranka LO", "Stranka PO", "Stranka HO", "Stranka DO"};
    // The index ties label, item and Margins entry together in the order left, right, top, bottom.
    // Code that uses Margins by number depends on that order.
    for (int i = 0; i < 4; ++i) {
        const int y = 36 + i * kRow;
        AddLabel(this, labels[i], 16, y, 100);
        Margins[i] = AddDouble(this, items[i], 120, y, 70, 0, 0, 2);
        AddLabel(this, "cm", 196, y, 30);
    }
}

// Returns the factory that was installed before, so a caller can put it back when done. Passing an
// empty one brings back the built-in margins page.
TStrankaPageFactory SetStrankaPageFactory(TStrankaPageFactory factory)
{
    return std::exchange(StrankaFactory(), std::move(factory));
}

// An installed factory goes first but may decline by returning null; the built-in margins page is
// then created with the same owner. The caller therefore gets a page in each case and need not
// test for null.
TKaFrame* CreateStrankaPage(TComponent* owner)
{
    if (StrankaFactory())
        if (TKaFrame* page = StrankaFactory()(owner))
            return page;
    return new TFStrankaMarginsFrame(owner);
}

// ---------------------------------------------------------------------------
// "Uživatel"

TFUserOptionsFrame::TFUserOptionsFrame(TComponent* AOwner) : TOptionPageFrame(AOwner, "User")
{
    TKaLabel* h = AddLabel(this, "Odhadce:", 8, 4, 200);
    h->Font()->SetStyle(TFontStyles() << fsBold);
    int y = 28;
    AddLabel(this, "Titul:", 8, y, 40);
    Titul = AddEdit(this, "Znalec.Titul pred", 50, y, 70);
    AddLabel(this, "Jméno:", 130, y, 50);
    Jmeno = AddEdit(this, "Znalec.Jmeno", 182, y, 150);
    AddLabel(this, "Příjmení:", 342, y, 60);
    Prijmeni = AddEdit(this, "Znalec.Prijmeni", 404, y, 220);
    y += kRow;
    AddLabel(this, "Společnost:", 8, y, 80);
    Spolecnost = AddEdit(this, "Znalec.Spolecnost", 90, y, 534);
    y += kRow;
    AddLabel(this, "Ulice:", 8, y, 40);
    AddEdit(this, "Znalec.Ulice", 50, y, 380);
    AddLabel(this, "č. p.:", 440, y, 36);
    AddEdit(this, "Znalec.CP", 478, y, 60);
    AddLabel(this, "č. o.:", 546, y, 36);
    AddEdit(this, "Znalec.CO", 584, y, 40);
    y += kRow;
    AddLabel(this, "PSČ:", 8, y, 40);
    AddEdit(this, "Znalec.PSC", 50, y, 60);
    AddLabel(this, "Město:", 118, y, 50);
    AddEdit(this, "Znalec.Mesto", 170, y, 180);
    AddLabel(this, "Město v 6. pádě:", 356, y, 120);
    AddEdit(this, "Město v 6 pádě", 478, y, 146);
    y += kRow;
    AddLabel(this, "Pohlaví:", 8, y, 60);
    AddSelect(this, "Pohlaví", kPohlavi, 70, y, 100);
    y += kRow;
    AddLabel(this, "Telefonní číslo (pokud se má uvádět v posudku):", 8, y, 320);
    AddEdit(this, "Telefon", 330, y, 294);
    y += kRow;
    AddLabel(this, "E-mail:", 8, y, 60);
    AddEdit(this, "e-mail", 70, y, 554);
    y += kRow;
    AddLabel(this, "Fax:", 8, y, 60);
    AddEdit(this, "Fax", 70, y, 200);
    y += kRow;
    AddLabel(this, "IČ:", 8, y, 30);
    AddEdit(this, "IC", 40, y, 120);
    AddLabel(this, "DIČ:", 170, y, 36);
    AddEdit(this, "DIC", 208, y, 140);
    y += kRow;
    AddLabel(this, "Osobní číslo odhadce:", 8, y, 150);
    OsCislo = AddEdit(this, "Os cislo", 160, y, 120);
    y += kRow;
    TKaLabel* v = AddLabel(this, "Vypracoval:", 8, y, 80);
    Vypracoval = AddEdit(this, "Vypracoval", 90, y, 300);
    // This label and its edit are hidden, and y is not advanced after them. Showing them again
    // would require a kRow step here, or they would lie over the heading that follows.
    v->SetVisible(false);
    Vypracoval->SetVisible(false);
    // The two texts a report carries under the valuer's signature, each under
    // its heading and ruler (the hidden row above takes no room).
    ZnaleckaDolozka = AddRichText("Znalecká doložka:", "Znalecká doložka", "ZnaleckaDolozka", y);
    // Each AddRichText call moves y down by 20 + 22 + 82 = 124 pixels. The first block starts at
    // 268, this one at 392, and the page's content ends at 516, within the 560 the page has.
    KoncesniListina = AddRichText("Koncesní listina:", "Zivnostensky list", "KoncesniListina", y);
    // These four start locked. TitulChange, run when the title field reports its data, decides
    // which of them open.
    OsCislo->SetEnabled(false);
    Jmeno->SetEnabled(false);
    Prijmeni->SetEnabled(false);
    Spolecnost->SetEnabled(false);
    Titul->OnChangeData = [this](TObject*, const TKaString&, bool) { TitulChange(); };
}

// Builds a heading, a ruler and a text field from the top down, with y as both input and output,
// so that the next call continues below. The field takes 76 of its 82 pixels and the rest is the
// gap.
TKaRichText* TFUserOptionsFrame::AddRichText(const char* heading, const char* item, const char* name, int& y)
{
    TKaLabel* h = AddLabel(this, heading, 8, y, 300);
    h->Font()->SetStyle(TFontStyles() << fsBold);
    y += 20;
    auto* ruler = new richedit::TWPRuler(this);
    ruler->SetParent(this);
    ruler->SetBounds(8, y, 616, 22);
    y += 22;
    auto* text = new TKaRichText(this);
    // Laid out on its ruler's tab stops: Tab types a tab.
    text->TabsInText = true;
    text->SetParent(this);
    // Component names have to be unique within their owner, so each call on the same page needs a
    // different name.
    text->SetName(name);
    text->SetBounds(8, y, 616, 76);
    // New text in the report's body font, as in every field the report
    // prints.
    text->Editor()->SetDefaultFont(Globals->DefaultFontName.c_str(), Globals->DefaultFontSize);
    // The page's text width fits the field: a paragraph wraps where the
    // field ends instead of running on sideways.
    text->Editor()->SetAutoZoom(richedit::wpAutoZoomWidth);
    text->SetReference(item);
    // The ruler is created first because it stands above the text, but it can be connected no
    // earlier than here, when the editor it is to control exists.
    ruler->SetEditor(text->Editor());
    y += 82;
    return text;
}

// Decides who may edit the valuer's identity. The "External" flag comes from another option group,
// not from this page's own data, and a missing group counts as not external. Without the flag all
// four fields open.
void TFUserOptionsFrame::TitulChange()
{
    TKaDataObject* qz = GetOptionGroup(OG_QUORVIA);
    const bool external = qz && qz->GetBool("External");
    if (!external) {
        OsCislo->SetEnabled(true);
        Jmeno->SetEnabled(true);
        Prijmeni->SetEnabled(true);
        Spolecnost->SetEnabled(true);
        return;
    }
    TKaDataObject* data = DataObject();
    // For an external valuer the name fields open just when a company is filled in: an empty
    // "Znalec.Spolecnost" locks both, a company name unlocks both. The personal number and the
    // company are left as they are, so after construction they stay locked. A missing data object
    // counts as no company.
    const bool company = data && !data->GetString("Znalec.Spolecnost").IsEmpty();
    Jmeno->SetEnabled(company);
    Prijmeni->SetEnabled(company);
}

// ---------------------------------------------------------------------------
// "Tisk"

TFTiskOptionsFrame::TFTiskOptionsFrame(TComponent* AOwner) : TOptionPageFrame(AOwner, "Print")
{
    int y = 8;
    AddLabel(this, "Profil vzhledu posudku:", 8, y, 160);
    // Starts with the static empty table so the selection has a valid one even when there is no
    // main window, no reporter or no table from it.
    SelItem* profiles = kNoProfiles;
    if (FMainWindow && FMainWindow->KaReporter1)
        if (SelItem* table = FMainWindow->KaReporter1->CreateProfilesSelItem()) {
            profiles = table;
            // A table made by the reporter belongs to this page and has to be released by it. The
            // handler captures just the table and calls a static function, so releasing it does
            // not need the reporter object to be still there. For the static table no handler is
            // set.
            OnDestroyProfiles = [table] { TKaReporter::DestroyProfilesSelItem(table); };
        }
    Profil = AddSelect(this, "Profil", profiles, 170, y, 300);
    // The item holds the profile's whole 32-bit id.
    Profil->IntType = TKaSelection::itInt32;
    y += 32;
    TKaLabel* h = AddLabel(this, "Matematické symboly:", 8, y, 200);
    h->Font()->SetStyle(TFontStyles() << fsBold);
    y += kRow;
    static const char* const labels[] = {"Dělení:", "Násobení:", "Desetinný symbol:", "Oddělovač tisíců:",
                                         "Formát měny:"};
    static const char* const items[] = {"Symbol div", "Symbol mul", "Symbol dec", "Symbol tis", "Symbol cur"};
    // The tables stand in the same order as labels and items, since one index picks all three. A
    // swapped entry would offer the choices of one symbol under the name of another.
    SelItem* tables[] = {kSymbolDiv, kSymbolMul, kSymbolDec, kSymbolTis, kSymbolCur};
    for (int i = 0; i < 5; ++i) {
        AddLabel(this, labels[i], 16, y, 130);
        Symbols[i] = AddSelect(this, items[i], tables[i], 150, y, 200);
        y += kRow;
    }
    y += 8;
    // Matched by position with recapText and with the Recap array, so an entry added to one list
    // needs its counterpart at the same index.
    static const char* const recap[] = {"Rek bez opot",      "Rek bez uprav",    "Rek nakl",
                                        "Rek nakl bez opot", "Rek nakl bez uprav", "Chapter new page",
                                        "All flats in words", "Summa flats"};
    static const char* const recapText[] = {
        "Uvádět v rekapitulaci ceny bez odpočtu opotřebení",
        "Uvádět v rekapitulaci ceny bez úprav",
        "Uvádět v rekapitulaci nákladové ceny",
        "Uvádět v rekapitulaci nákladové ceny bez odpočtu opotřebení",
        "Uvádět v rekapitulaci nákladové ceny bez úprav",
        "Uvádět kapitoly na nové stránce",
        "Uvádět číslo slovy za každým bytem a nebytovým prostorem",
        "Uvádět při ocenění bytů a nebytových prostor součet v rekapitulaci"};
    for (int i = 0; i < 8; ++i) {
        Recap[i] = AddCheck(this, recap[i], recapText[i], 16, y, 600);
        y += 22;
    }
    UseCEFont = AddCheck(this, "Use CE font",
                         "Používat v programu \"CE\" fonty (pro starší verze systémů MS Windows)", 16, y, 600);
    y += 24;
    static const char* const kindLabels[] = {"V rekapitulaci uvádět:", "Objekty označovat:",
                                             "Při ocenění výnosovým způsobem uvádět u objektů:"};
    static const char* const kindItems[] = {"Typ rekapitulace", "First num", "Vynos kind"};
    // The first and the third selection share a table but are bound to different items, so their
    // choices are the same while their values are independent.
    SelItem* kindTables[] = {kRecapKind, kFirstNum, kRecapKind};
    for (int i = 0; i < 3; ++i) {
        KindLabels[i] = AddLabel(this, kindLabels[i], 16, y, 320);
        Kinds[i] = AddSelect(this, kindItems[i], kindTables[i], 340, y, 280);
        y += kRow;
    }
}

// Releases the profile table if the reporter made one. An unset handler means the static empty
// table was in use, and there is nothing to release.
TFTiskOptionsFrame::~TFTiskOptionsFrame()
{
    if (OnDestroyProfiles)
        OnDestroyProfiles();
}

// ---------------------------------------------------------------------------
// "Barvy"

void SetOptionsColorPickerFactory(TColorPickerFactory factory) { PickerFactory() = std::move(factory); }

TFColorOptionsFrame::TFColorOptionsFrame(TComponent* AOwner) : TOptionPageFrame(AOwner, "Color")
{
    TakeSystemColors = AddCheck(this, "Take widows colors", "Přebírat nastavení barev z MS Windows", 8, 8, 400);
    TKaLabel* h = AddLabel(this, "Položka:", 8, 36, 200);
    h->Font()->SetStyle(TFontStyles() << fsBold);
    // The order is fixed by the index, which forms the item name and also goes to
    // ColorItemSystemColor. Entries come in pairs, an even index for a background and the
    // following odd one for its text, such as 8 and 9 for the pressed button.
    static const char* const labels[kColorItemCount] = {
        "Barva aktivní položky:",          "Barva textu aktivní položky:",      "Barva neaktivní položky:",
        "Barva textu neaktivní položky:",  "Barva editované položky:",          "Barva textu editované položky:",
        "Barva zakázané položky:",         "Barva textu zakázané položky:",     "Barva stisknutého tlačítka:",
        "Barva textu stisknutého tlačítka:", "Barva vybrané karty:",            "Barva textu vybrané karty:"};
    for (int i = 0; i < kColorItemCount; ++i) {
        const int y = 60 + i * kRow;
        AddLabel(this, labels[i], 16, y, 260);
        const std::string item = "ColorItem.#" + std::to_string(i);
        TWinControl* picker = nullptr;
        // The factory may be absent or return null for an item; the swatch below then takes the
        // place, bound to the same item. The page passes itself as both arguments ahead of the
        // item name, and the size and position are set afterwards for either kind of control.
        if (PickerFactory())
            picker = PickerFactory()(this, this, item.c_str());
        if (!picker) {
            auto* swatch = new TColorSwatch(this);
            swatch->SetParent(this);
            swatch->SetReference(item.c_str());
            picker = swatch;
        }
        picker->SetBounds(280, y, 80, 20);
        Pickers[i] = picker;
    }
    TakeSystemColors->OnChangeData = [this](TObject*, bool value, bool fromLoading) {
        TakeSystemColorsChange(value, fromLoading);
    };
}

// While the Windows colours are taken over, the pickers are locked and each item is overwritten
// with the current system colour. The second parameter is ignored, so this happens on loading as
// well, which picks up a Windows scheme changed since the last time. Switching the option off
// unlocks the pickers and leaves the last colours as the starting point.
void TFColorOptionsFrame::TakeSystemColorsChange(bool value, bool)
{
    TKaDataObject* data = DataObject();
    for (int i = 0; i < kColorItemCount; ++i) {
        Pickers[i]->SetEnabled(!value);
        if (value && data) {
            // The index is passed separately from the path "ColorItem.%", while the constructor
            // writes it into the name, as in "ColorItem.#3". The write has to precede Reread, or
            // the picker would show the previous colour.
            data->SetDword("ColorItem.%", GetSysColor(ColorItemSystemColor(i)), static_cast<unsigned short>(i));
            Reread(Pickers[i]);
        }
    }
}

// ---------------------------------------------------------------------------
// "Výpočet"

TFVypocetOptionsFrame::TFVypocetOptionsFrame(TComponent* AOwner) : TOptionPageFrame(AOwner, "Count")
{
    static const char* const labels[] = {
        "Zaokrouhlování během výpočtu na:", "Zaokrouhlování cen jednotlivých objektů na:",
        "Zaokrouhlování výsledné ceny v rekapitulaci na:", "Zaokrouhlování výsledné ceny obecné na:"};
    static const char* const items[] = {"Zaokr V", "Zaokr O", "Zaokr R", "Zaokr C"};
    int y = 8;
    for (int i = 0; i < 4; ++i) {
        AddLabel(this, labels[i], 8, y, 330);
        // The lower limit lies above zero, which keeps a rounding step of 0 out of the range.
        Rounding[i] = AddDouble(this, items[i], 340, y, 100, 0.005, 1000000, 2);
        AddLabel(this, "Kč", 446, y, 30);
        y += kRow;
    }
    y += 8;
    // Items the window keeps but does not offer.
    AddCheck(this, "Prepocitavat", "Průběžně přepočítávat objekt", 8, y, 400)->SetVisible(false);
    // From here to the end of the constructor y is not advanced, so all these controls lie at the
    // same height, 112. That works while the others are hidden and the inflation row alone is
    // seen; making another one visible requires a row of its own.
    AddCheck(this, "Is vypocet K4", "Uvádět v posudku výpočet koeficientu K4", 8, y, 400)->SetVisible(false);
    KapitalizaceLabel = AddLabel(this, "Míra kapitalizace:", 8, y, 330);
    Kapitalizace = AddDouble(this, "Kapitalizace", 340, y, 100, 0, 0, 2);
    UrokMiraLabel = AddLabel(this, "Úroková míra:", 8, y, 330);
    UrokMira = AddDouble(this, "Urok mira", 340, y, 100, 0, 0, 2);
    // The casts give the list one element type; a label and a number edit are different pointer
    // types, and the loop could not deduce a common one without them.
    for (TControl* c : {static_cast<TControl*>(KapitalizaceLabel), static_cast<TControl*>(Kapitalizace),
                        static_cast<TControl*>(UrokMiraLabel), static_cast<TControl*>(UrokMira)})
        c->SetVisible(false);
    TKaCheckBox* fixed = AddCheck(this, "Is fixed KI", "Použít fixní hodnotu koeficientu Ki", 8, y, 400);
    fixed->SetVisible(false);
    InflaceLabel = AddLabel(this, "Koeficient inflace pro výpočet ceny dle vyhlášky:", 8, y, 330);
    Inflace = AddDouble(this, "Koeficient inflace", 340, y, 100, 0, 0, 3);
    // The check box itself is hidden, but its stored value still controls the page: when it
    // reports its data, the inflation coefficient and its label appear or disappear with it.
    fixed->OnChangeData = [this](TObject*, bool value, bool) {
        InflaceLabel->SetVisible(value);
        Inflace->SetVisible(value);
    };
}

// ---------------------------------------------------------------------------
// "Quorvia"

TFQZOptionFrame::TFQZOptionFrame(TComponent* AOwner) : TOptionPageFrame(AOwner, "Quorvia")
{
    // The labels' column is wide enough for the longest of them
    // ("Konfigurační řetezec pro SOAP: ").
    constexpr int kLabelW = 230;
    // Fields start 10 pixels after the label column, at x = 240. The row helper below makes them
    // 620 - 240 = 380 wide, so that they end at the same right edge whatever the label width is.
    constexpr int kFieldX = kLabelW + 10;
    Panel1 = AddPanel(0, 0, 640, 11 * kRow + 8);
    int y = 4;
    // Advances y through the reference, so calls simply follow one another. It is used for two
    // panels, and y has to be set back to 4 before the second one is filled.
    auto row = [&](TPanel* p, const char* label, const char* item) {
        AddLabel(p, label, 8, y, kLabelW);
        TKaStringEdit* e = AddEdit(p, item, kFieldX, y, 620 - kFieldX);
        y += kRow;
        return e;
    };
    row(Panel1, "WWW adresa Dorveny:", "Host");
    row(Panel1, "Webová služba:", "Service");
    row(Panel1, "Název certifikátu:", "Certificate");
    row(Panel1, "Konfigurační řetezec pro SOAP: ", "SOAPSettings");
    AddCheck(Panel1, "UsedProxy", "Použít proxy server", 8, y, 300);
    y += kRow;
    row(Panel1, "Proxy server:", "ProxyServer");
    AddLabel(Panel1, "Proxy port:", 8, y, kLabelW);
    AddInt(Panel1, "ProxyPort", itDWord, kFieldX, y, 80, 0, 0);
    y += kRow;
    VerzeLabel = AddLabel(Panel1, "Verze programu pro:", 8, y, kLabelW);
    InterniOdhad = AddSelect(Panel1, "Interní odhad", kInterniOdhad, kFieldX, y, 200);
    y += kRow;
    TechnikBankyLabel = AddLabel(Panel1, "Technik banky:", 8, y, kLabelW);
    // The bank's technicians: the estimators' table of the code books, in
    // columns of 20.
    TechnikIco = AddSelect(Panel1, "Technik ičo", nullptr, kFieldX, y, 300);
    TechnikIco->IntType = TKaSelection::itBookCode;
    TechnikIco->MenuBreakCount = 20;
    // The table is fetched when the selection asks for its rows, not when the page is built, so
    // the list reflects the code book at that moment. The const_cast only fits the pointer to the
    // parameter type of SetSpecParams.
    TechnikIco->OnSetParams = [this](TObject*) {
        TechnikIco->SetSpecParams(const_cast<BookCodeItem*>(EstimatorsTable()));
    };
    y += kRow;
    TechnikLabel = AddLabel(Panel1, "Jméno a příjmení technika:", 8, y, kLabelW);
    Technik = AddEdit(Panel1, "Technik", kFieldX, y, 300);
    // Locked because the name is filled in from the technician chosen above, by the OnChangeData
    // handler of TechnikIco.
    Technik->SetEnabled(false);
    y += kRow;
    Panel1->SetHeight(y + 4);

    // Placed below the first panel, so that panel's final height must be set before this: ten rows
    // bring y to 244 and the height to 248.
    Panel2 = AddPanel(0, Panel1->Height(), 640, kRow + 8);
    AddLabel(Panel2, "Identifikace odhadce:", 8, 4, kLabelW);
    // The valuer's number at the bank: a double word, empty for none.
    IdOdh = AddInt(Panel2, "IdOdh", itDWord, kFieldX, 4, 100, 0, 0);
    IdOdh->allowedNaN = true;

    // A shorter alternative to Panel1 in the same place, hidden until ApplyGroupState swaps it in.
    // Its fields are bound to the same items as those of Panel1, so both edit the same data. Here
    // the technician's name can be typed, as there is no selection to supply it.
    Panel3 = AddPanel(0, 0, 640, 5 * kRow + 8);
    y = 4;
    row(Panel3, "WWW adresa Dorveny:", "Host");
    row(Panel3, "Webová služba:", "Service");
    row(Panel3, "Název certifikátu:", "Certificate");
    row(Panel3, "Konfigurační řetezec pro SOAP: ", "SOAPSettings");
    row(Panel3, "Jméno a příjmení technika:", "Technik");
    Panel3->SetVisible(false);

    InterniOdhad->OnChangeData = [this](TObject*, std::int32_t value, bool) { InterniOdhadChange(value); };
    // Carries a choice made by the user over to the technician's name and the valuer's number.
    // Loading is skipped, so opening the page does not replace a stored name or number with the
    // entry from the code book. An empty text means there is nothing to copy, and both keep their
    // values.
    TechnikIco->OnChangeData = [this](TObject*, std::int32_t, bool fromLoading) {
        TKaDataObject* data = DataObject();
        if (fromLoading || !data)
            return;
        TKaString text;
        TechnikIco->GetText(text);
        if (text.IsEmpty())
            return;
        data->SetString("Technik", text);
        Reread(Technik);
        // Reads the code from the data object and not from the control, which relies on the
        // selection having stored its new value before it raises the event.
        const TKaString code = data->GetString("Technik ičo");
        if (!code.IsEmpty()) {
            // Base 10 is given explicitly so that leading zeros do not turn the code into an octal
            // number: "0123" becomes 123, where automatic detection would give 83.
            data->SetDword("IdOdh", static_cast<std::uint32_t>(std::strtoul(code.c_str(), nullptr, 10)));
            Reread(IdOdh);
        }
    };
}

// Any nonzero value means an external valuer. The technician's controls are then hidden and the
// number at the bank is typed by hand; for an in-house estimate the number is locked, because
// choosing a technician fills it in. The outside listener is told last, when this page is already
// up to date.
void TFQZOptionFrame::InterniOdhadChange(std::int32_t value)
{
    const bool external = value != 0;
    TechnikLabel->SetVisible(!external);
    TechnikBankyLabel->SetVisible(!external);
    TechnikIco->SetVisible(!external);
    Technik->SetVisible(!external);
    IdOdh->SetEnabled(external);
    if (OnInterniOdhadChanged)
        OnInterniOdhadChanged(value);
}

// Adapts the page to fixed settings of its group, so it has to be called after the data object is
// attached; without one it does nothing. It hides things but has no branch that shows them again,
// so it suits a newly built page and cannot undo an earlier call.
void TFQZOptionFrame::ApplyGroupState()
{
    TKaDataObject* data = DataObject();
    if (!data)
        return;
    if (data->GetBool("External")) {
        // Writes the value into the data, not just the display, so the stored option becomes
        // external even if the user touches nothing. The change method is then called directly,
        // which sets the dependent controls whether or not rereading raises an event.
        data->SetByte("Interní odhad", 1);
        Reread(InterniOdhad);
        InterniOdhadChange(1);
        VerzeLabel->SetVisible(false);
        InterniOdhad->SetVisible(false);
        Panel2->SetVisible(false);
    }
    // Tested independently of "External", and after it: when both apply, the choice is still
    // forced to external in the data, and then the short panel replaces the other two.
    if (data->GetDword("Brand") == 1) {
        Panel1->SetVisible(false);
        Panel2->SetVisible(false);
        Panel3->SetVisible(true);
    }
}

// ---------------------------------------------------------------------------
// "Komunikace"

TKaStringEdit* NewPasswordEdit(TComponent* owner) { return new TKaPasswordEdit(owner); }

// Panels 3 and 4 are created at the top of the page as placeholders, because their place depends
// on the panels above them. Layout gives them their real positions when one of the three switches
// reports its data.
TFKomunikaceOptionsFrame::TFKomunikaceOptionsFrame(TComponent* AOwner) : TOptionPageFrame(AOwner, "Komunikace")
{
    Panel2 = AddPanel(0, 0, 640, 28);
    InterniEmail = AddCheck(Panel2, "Pouzit interni e-mail", "Použít vnitřního klienta elektronické pošty", 8, 4, 500);
    Panel1 = AddPanel(0, 28, 640, 3 * kRow + 8);
    AddLabel(Panel1, "Zobrazované jméno odesílatele:", 8, 4, 220);
    AddEdit(Panel1, "Odesilatel jmeno", 230, 4, 390);
    AddLabel(Panel1, "Vaše adresa elektronické pošty:", 8, 4 + kRow, 220);
    AddEdit(Panel1, "Odesilatel email", 230, 4 + kRow, 390);
    Manual = AddCheck(Panel1, "SMTP pouzit manual", "Použít manuální nastavení SMTP serveru", 8, 4 + 2 * kRow, 500);
    Panel3 = AddPanel(0, 0, 640, 4 * kRow + 8);
    TKaLabel* h = AddLabel(Panel3, "Server odchozí pošty (SMTP)", 8, 4, 300);
    h->Font()->SetStyle(TFontStyles() << fsBold);
    AddLabel(Panel3, "Adresa:", 16, 4 + kRow, 150);
    AddEdit(Panel3, "SMTP server", 170, 4 + kRow, 300);
    AddLabel(Panel3, "Port:", 16, 4 + 2 * kRow, 150);
    AddInt(Panel3, "SMTP port", itWord, 170, 4 + 2 * kRow, 80, 0, 0);
    Auth = AddCheck(Panel3, "SMTP pouzit auth", "Server vyžaduje ověření přístupu", 16, 4 + 3 * kRow, 400);
    Panel4 = AddPanel(0, 0, 640, 2 * kRow + 8);
    AddLabel(Panel4, "Uživatelské jméno:", 16, 4, 150);
    AddEdit(Panel4, "SMTP uzivatelske jmeno", 170, 4, 300);
    AddLabel(Panel4, "Heslo:", 16, 4 + kRow, 150);
    // AddEdit would create a plain edit that shows the characters, so this one is made separately
    // and its parent, item and bounds are set by hand in the same way.
    Heslo = NewPasswordEdit(this);
    Heslo->SetParent(Panel4);
    Heslo->SetReference("SMTP heslo");
    Heslo->SetBounds(170, 4 + kRow, 300, 21);
    // All three handlers ignore the reported value and let Layout read every switch from the data
    // object, since the visibility of a panel depends on several of them at once. The new value
    // must therefore be stored before the event is raised.
    InterniEmail->OnChangeData = [this](TObject*, bool, bool) { Layout(); };
    Manual->OnChangeData = [this](TObject*, bool, bool) { Layout(); };
    Auth->OnChangeData = [this](TObject*, bool, bool) { Layout(); };
}

// Panels 1, 3 and 4 follow their three switches, stacked without gaps.
void TFKomunikaceOptionsFrame::Layout()
{
    TKaDataObject* data = DataObject();
    // Each switch counts only if the one before it is on. The chain also guards the pointer:
    // without a data object internal is false, and the later reads are not reached. Stored values
    // stay untouched, so with manual and auth set, turning the internal client off hides all three
    // panels and turning it on again brings them back.
    const bool internal = data && data->GetBool("Pouzit interni e-mail");
    const bool manual = internal && data->GetBool("SMTP pouzit manual");
    const bool auth = manual && data->GetBool("SMTP pouzit auth");
    Panel1->SetVisible(internal);
    Panel3->SetVisible(manual);
    Panel4->SetVisible(auth);
    // The order matters, as panel 4 is placed from the new position of panel 3. With the heights
    // from the constructor, panel 3 goes to 28 + 80 = 108 and panel 4 to 108 + 104 = 212. Hidden
    // panels are positioned too, which is harmless because a panel is shown only together with
    // those above it.
    Panel3->SetTop(Panel1->Top() + Panel1->Height());
    Panel4->SetTop(Panel3->Top() + Panel3->Height());
}
