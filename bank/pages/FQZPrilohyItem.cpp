/*
 * Edits one entry of "Podklady": its name, its two flags and its sheets in "Soubory", with one tab
 * for each sheet shown. OpenPrilohyItem sets the entry as pending form data, creates the dialog,
 * calls BuildSheets and runs it modally; this order matters, since the tabs are built from the
 * form's data object. The insert buttons append a sheet to the entry and then give it a tab, whose
 * frame AddTab chooses by the sheet's kind. Removing a sheet only hides its tab; FormClose deletes
 * the hidden tabs and passes their sheets to CloseEntry. Edits go into the entry as they are made,
 * so closing has no branch that discards them.
 */
#include "bank/pages/FQZPrilohyItem.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaControlMake.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPageControl.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/QZPodklady.h"
#include "bank/pages/FFotoLayoutFrame.h"
#include "bank/pages/FQZDocumentFrame.h"
#include "bank/pages/QZDocumentFiles.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Pictures.h"
#include "Kalix/lists/KaActiveControl.h"

using kacontrols::Make;

// Empty unless set from outside; Execute then falls back to ShowModal.
std::function<int(TFQZPrilohyItem*)> TFQZPrilohyItem::ModalRunner;

namespace {

constexpr int kPictureSize = 50;

// The rows of a photo layout's picture: per row the number of photographs
// and the row's share of the page's height.
struct Row {
    int photos;
    // A weight and not pixels: it is divided by the sum of all rows. In layout 7 the weights 2, 1,
    // 1 give the top row half of the height.
    int height;
};

// Kind 4 and unknown kinds have no rows. LayoutPicture divides by the sum of the weights only
// inside its loop over the rows, so an empty result leaves a blank page and no division by zero.
std::vector<Row> RowsOfKind(int kind)
{
    switch (kind) {
    case 1: return {{1, 1}};
    case 2: return {{1, 1}, {1, 1}};
    case 3: return {{1, 1}, {1, 1}, {1, 1}};
    case 5: return {{1, 1}, {2, 1}};
    case 6: return {{2, 1}, {2, 1}};
    case 7: return {{1, 2}, {2, 1}, {2, 1}};
    case 8: return {{2, 1}, {2, 1}, {2, 1}};
    case 9: return {{2, 1}, {2, 1}, {2, 1}, {2, 1}};
    default: return {};
    }
}

// Leaves the brush white; a caller that fills photographs afterwards has to set its colour again.
void Page(TCanvas* c, int x, int y, int w, int h)
{
    c->Pen()->SetColor(TColor(0x606060));
    c->Brush()->SetColor(clWhite);
    c->Rectangle(x, y, x + w, y + h);
}

// The small picture of a layout (a page with its photographs), of the
// document page (a page of text lines) or of the wizard (stacked pages).
TPngImage* LayoutPicture(int kind)
{
    auto* png = new TPngImage();
    png->SetSize(kPictureSize, kPictureSize);
    TCanvas* c = png->Canvas();
    c->Brush()->SetColor(TColor(0xF0F0F0));
    c->FillRect(TRect(0, 0, kPictureSize, kPictureSize));
    // Centres a page of 34 by 44 in the square of 50, which puts its corner at (8, 3).
    const int pw = 34, ph = 44, px = (kPictureSize - pw) / 2, py = (kPictureSize - ph) / 2;
    if (kind == 4) {
        // The quick insert: a pile of photographs.
        for (int i = 2; i >= 0; --i) {
            // Drawn from the back, i = 2, to the front, i = 0, so the later pages cover the
            // earlier ones. Each step moves by 3 pixels: the front page starts at (6, 3), the rear
            // one at (12, 9) and ends at (40, 45), still inside the picture.
            Page(c, px + 3 * i - 2, py + 3 * i, pw - 6, ph - 8);
            c->Brush()->SetColor(TColor(0xC08040));
            c->FillRect(TRect(px + 3 * i + 2, py + 3 * i + 4, px + 3 * i + pw - 12, py + 3 * i + ph - 14));
        }
        return png;
    }
    Page(c, px, py, pw, ph);
    if (kind == qzpodklady::kTextPage) {
        c->Pen()->SetColor(TColor(0x808080));
        // With py = 3 the lines run from 10 to 40 in steps of 5, seven in all. Those at 15 and 30
        // are divisible by 3 and end 6 pixels earlier, which gives the look of paragraphs.
        for (int y = py + 7; y < py + ph - 5; y += 5) {
            c->MoveTo(px + 5, y);
            c->LineTo(px + pw - (y % 3 == 0 ? 12 : 6), y);
        }
        return png;
    }
    const std::vector<Row> rows = RowsOfKind(kind);
    int shares = 0;
    for (const Row& r : rows)
        shares += r.height;
    const int innerH = ph - 6, innerW = pw - 8;
    int y = py + 4;
    c->Brush()->SetColor(TColor(0xC08040));
    for (const Row& r : rows) {
        // Multiplied before the division, because a weight divided by the sum would be cut to 0.
        // In layout 7 the inner height 38 gives rows of 19, 9 and 9; the pixel lost by rounding
        // stays free at the foot.
        const int h = innerH * r.height / shares;
        const int w = innerW / r.photos;
        // In a row of two each photograph gives up one pixel towards the other: with w = 13 they
        // span 12 to 24 and 26 to 38, a gap of 2. The height less 2 leaves the same gap between
        // rows.
        for (int i = 0; i < r.photos; ++i)
            c->FillRect(TRect(px + 4 + i * w + (i ? 1 : 0), y, px + 4 + (i + 1) * w - (r.photos > 1 && !i ? 1 : 0),
                              y + h - 2));
        y += h;
    }
    return png;
}

// A picture that inserts a sheet, reached by the keys as a button is: Tab
// and Shift+Tab stop on it (its frame shows the focus), and Enter or Space
// does what a click on the picture does. The picture lies inside it.
class TPictureButton : public TKaWinControl {
public:
    explicit TPictureButton(TComponent* AOwner) : TKaWinControl(AOwner) { SetTabStop(true); }
    TImage* Picture = nullptr;

protected:
    void CreateWindowHandle(const TCreateParams& Params) override
    {
        TKaWinControl::CreateWindowHandle(Params);
        // Set after the base call, because the user data belongs to the window that call creates.
        SetWindowUserData(NAV_BOTH);
    }
    void Paint() override
    {
        TCanvas* c = Canvas();
        const TRect r(0, 0, Width(), Height());
        c->Brush()->SetColor(clBtnFace);
        c->FillRect(r);
        if (Focused())
            c->DrawFocusRect(r);
    }
    void WndProc(TMessage& Message) override
    {
        switch (Message.Msg) {
        case WM_KEYDOWN: {
            const Word key = static_cast<Word>(Message.WParam);
            // A negative key state means that the key is held. With Ctrl or Alt down the key is
            // not taken as a click and goes on to the base class.
            if ((key == VK_RETURN || key == VK_SPACE) && GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0) {
                if (Picture && Picture->OnClick)
                    Picture->OnClick(Picture);
                return;
            }
            break;
        }
        // Windows sends the character after the key press handled above; it is swallowed so that
        // the base class does not act on the same key again.
        case WM_CHAR:
            if (Message.WParam == '\r' || Message.WParam == ' ')
                return;
            break;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            // The base class handles the change of focus first, so that the repaint requested next
            // finds Focused() already up to date.
            TKaWinControl::WndProc(Message);
            Invalidate();
            return;
        default:
            break;
        }
        TKaWinControl::WndProc(Message);
    }
};

// The picture of a sheet's layout in its key-reachable frame at (x, y).
TImage* MakePictureButton(TComponent* owner, TWinControl* parent, const std::string& name, int x, int y)
{
    // The frame is 2 pixels larger on each side, so the picture itself lands at (x, y): for x = 6
    // the frame starts at 4 and the picture 2 further in. To move the picture later, its Parent()
    // must be moved.
    auto* holder = Make<TPictureButton>(owner, parent, ("Key" + name).c_str(), x - 2, y - 2, kPictureSize + 4,
                                        kPictureSize + 4);
    holder->Picture = Make<TImage>(owner, holder, name.c_str(), 2, 2, kPictureSize, kPictureSize);
    return holder->Picture;
}

TKaButton* Button(TComponent* owner, TWinControl* parent, const char* name, const char* caption, int y)
{
    auto* b = Make<TKaButton>(owner, parent, name, 6, y, 188, 22);
    b->SetCaption(caption);
    return b;
}

TKaLabel* attachmentHeading(TComponent* owner, TWinControl* parent, const char* name, const char* caption, int y)
{
    auto* l = Make<TKaLabel>(owner, parent, name, 6, y, 188, 18);
    l->SetCaption(caption);
    return l;
}

}  // namespace

TFQZPrilohyItem::TFQZPrilohyItem(TComponent* AOwner) : TKaForm(AOwner)
{
    SetName("FQZPrilohyItem");
    SetCaption("Podklady a přílohy");
    SetBorderStyle(bsDialog);
    Position = poMainFormCenter;
    SetClientWidth(885);
    SetClientHeight(602);

    KaPanel1 = Make<TKaPanel>(this, this, "KaPanel1", 0, 0, 885, 40);
    KaPanel1->SetAlign(alTop);
    KaLabel1 = Make<TKaLabel>(this, KaPanel1, "KaLabel1", 8, 11, 50, 18);
    KaLabel1->SetCaption("Název:");
    KaStringEdit1 = Make<TKaStringEdit>(this, KaPanel1, "KaStringEdit1", 60, 9, 460, 21);
    // The reference names the entry's field that the control edits; the two check boxes below are
    // tied to their flags in the same way.
    KaStringEdit1->SetReference("Text");
    KaCheckBox1 = Make<TKaCheckBox>(this, KaPanel1, "KaCheckBox1", 536, 10, 160, 20);
    KaCheckBox1->SetCaption("Použít jako přílohu");
    KaCheckBox1->SetReference("Příloha");
    KaCheckBox1->SetTextAlignment(taRight);
    KaCheckBox2 = Make<TKaCheckBox>(this, KaPanel1, "KaCheckBox2", 706, 10, 170, 20);
    KaCheckBox2->SetCaption("Odesílat na Vuvivir");
    KaCheckBox2->SetReference("Podatelna");
    KaCheckBox2->SetTextAlignment(taRight);

    KaPanel2 = Make<TKaPanel>(this, this, "KaPanel2", 0, 40, 200, 562);
    KaPanel2->SetAlign(alLeft);
    // Runs down the panel as the top of the next control. Where a call contains y += 24, the step
    // is taken before the control is placed: the heading is at 4, the first four buttons at 24,
    // 48, 72 and 96. A height changed here moves everything below except "Ok", which has a fixed
    // place.
    int y = 4;
    attachmentHeading(this, KaPanel2, "KaLabel2", "Rychlá zadání:", y);
    y += 20;
    KaButton6 = Button(this, KaPanel2, "KaButton6", "Výpis z KN", y);
    KaButton7 = Button(this, KaPanel2, "KaButton7", "Snímek z katastrální mapy", y += 24);
    KaButton8 = Button(this, KaPanel2, "KaButton8", "Fotodokumentace", y += 24);
    KaButton9 = Button(this, KaPanel2, "KaButton9", "Mapa oblasti", y += 24);
    y += 28;
    attachmentHeading(this, KaPanel2, "KaLabel3", "Vložit dokument:", y);
    y += 20;
    // The nine layout pictures are made now with a provisional place and moved into their grid
    // further down, once y is known.
    MakeImages();
    Image10 = MakePictureButton(this, KaPanel2, "Image10", 6, y);
    Image10->Picture()->SetGraphic(LayoutPicture(qzpodklady::kTextPage));
    Image10->Hint = "Vložit stránku dokumentu (se Shift vícestránkový soubor TIFF)";
    Image10->ShowHint = true;
    Image10->OnClick = [this](TObject* s) { TextImageClick(s); };
    KaButton10 = Make<TKaButton>(this, KaPanel2, "KaButton10", 70, y + 14, 60, 22);
    KaButton10->SetCaption("TIFF");
    // Stays hidden; TextImageClick reaches the same import when Image10 is clicked with Shift
    // held.
    KaButton10->SetVisible(false);
    KaButton10->OnClick = [this](TObject* s) { KaButton10Click(s); };
    y += kPictureSize + 4;
    attachmentHeading(this, KaPanel2, "KaLabel4", "Vložit list fotodokumentace:", y);
    y += 20;
    for (int i = 0; i < 9; ++i) {
        TImage* image = Images[i];
        // Three to a row, 69 pixels apart across and 54 down. With y = 218 the fifth picture, i =
        // 4, is in column 1 of row 1, so its frame starts at (73, 270).
        image->Parent()->SetBounds(6 + (i % 3) * (kPictureSize + 19) - 2, y + (i / 3) * (kPictureSize + 4) - 2,
                                   kPictureSize + 4, kPictureSize + 4);
    }
    y += 3 * (kPictureSize + 4) + 4;
    KaButton1 = Button(this, KaPanel2, "KaButton1", "Vložit dok. MS Wordu", y);
    KaButton2 = Button(this, KaPanel2, "KaButton2", "Vložit dok. MS Excelu", y += 24);
    KaButton3 = Button(this, KaPanel2, "KaButton3", "   Vložit dokument PDF  ", y += 24);
    KaButton11 = Button(this, KaPanel2, "KaButton11", "Vložit dokument HTML", y += 24);
    KaButton5 = Button(this, KaPanel2, "KaButton5", "Odstranit aktivní list", y += 30);
    // "Ok" at the panel's foot.
    KaButton4 = Button(this, KaPanel2, "KaButton4", "Ok", 562 - 30);

    KaPageControl1 = Make<TKaPageControl>(this, this, "KaPageControl1", 200, 40, 685, 562);
    KaPageControl1->SetAlign(alClient);

    KaButton1->OnClick = [this](TObject* s) { KaButton1Click(s); };
    KaButton2->OnClick = [this](TObject* s) { KaButton2Click(s); };
    KaButton3->OnClick = [this](TObject* s) { KaButton3Click(s); };
    KaButton11->OnClick = [this](TObject* s) { KaButton11Click(s); };
    KaButton5->OnClick = [this](TObject* s) { KaButton5Click(s); };
    KaButton6->OnClick = [this](TObject* s) { KaButton6Click(s); };
    KaButton7->OnClick = [this](TObject* s) { KaButton7Click(s); };
    KaButton8->OnClick = [this](TObject* s) { KaButton8Click(s); };
    KaButton9->OnClick = [this](TObject* s) { KaButton9Click(s); };
    KaButton4->OnClick = [this](TObject* s) { KaButton4Click(s); };
    // Every way of closing the window passes through FormClose, so the clean-up there does not
    // depend on the "Ok" button.
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
}

void TFQZPrilohyItem::MakeImages()
{
    static const char* const hints[9] = {
        "List s jednou fotografií", "List se dvěma fotografiemi", "List se třemi fotografiemi pod sebou",
        "Rychlé vkládání obrázků", "List se třemi fotografiemi, jedna velká nahoře", "List se čtyřmi fotografiemi",
        "List s pěti fotografiemi, jedna velká nahoře", "List se šesti fotografiemi", "List s osmi fotografiemi"};
    for (int i = 0; i < 9; ++i) {
        const std::string name = "Image" + std::to_string(i + 1);
        TImage* image = MakePictureButton(this, KaPanel2, name, 2, 2);
        // The tag is the kind of sheet that ImageClick inserts, one more than the index in Images.
        image->Tag = i + 1;
        image->Hint = hints[i];
        image->ShowHint = true;
        image->Picture()->SetGraphic(LayoutPicture(i + 1));
        // Kind 4 is no layout but the quick insert, which picks the layout by the number of files;
        // it must not reach ImageClick as a sheet kind.
        if (i + 1 == 4)
            image->OnClick = [this](TObject* s) { ImageWizardClick(s); };
        else
            image->OnClick = [this](TObject* s) { ImageClick(s); };
        Images[i] = image;
    }
}

// Null when the form has no data object or the object has no list "Soubory"; callers test for it
// before touching the sheets.
TKaDataObject* TFQZPrilohyItem::Entry() const
{
    TKaDataObject* e = DataObject();
    return e && e->TestData("Soubory") == DT_LIST ? e : nullptr;
}

// Finds the frame among the tab's direct children. Null is a normal answer, both for no tab and
// for a tab whose kind has no frame.
TKaCustomFrame* TFQZPrilohyItem::FrameOf(TTabSheet* Tab)
{
    if (!Tab)
        return nullptr;
    for (int i = 0; i < Tab->ControlCount(); ++i)
        if (auto* f = dynamic_cast<TKaMainFrame*>(Tab->Controls(i)))
            return f;
    return nullptr;
}

// The sheet must already belong to the entry and carry its kind, since the caption and the frame
// are both chosen from it. FrameName replaces only the base of the component's name and has no
// effect on which frame is made.
TTabSheet* TFQZPrilohyItem::AddTab(TKaDataObject* Sheet, bool Activate, const char* FrameName)
{
    const unsigned char kind = Sheet->GetByte("Druh podkladu");
    auto* tab = new TTabSheet(this);
    tab->SetPageControl(KaPageControl1);
    tab->SetCaption(qzpodklady::TabCaptionOfKind(kind));
    if (Activate)
        KaPageControl1->SetActivePage(tab);
    // Sets the sheet aside for the frame created next, so it has to come before the creation. If
    // no frame takes it, it is removed again below; otherwise the next frame created under this
    // owner could pick up the wrong sheet.
    PrepareFrame(this, tab, Sheet, nullptr);
    TKaMainFrame* frame = nullptr;
    const char* name = nullptr;
    // A text page is shown in the photo layout's frame even where it counts as a document kind,
    // hence the exception.
    if (qzpodklady::IsDocumentKind(kind) && kind != qzpodklady::kTextPage) {
        frame = CreateDocumentFrame(this, kind);
        name = DocumentFrameName(kind);
    } else {
        frame = CreateFotoLayoutFrame(this, kind);
        name = FotoLayoutFrameName(kind);
    }
    if (!frame) {
        // A kind without a frame: an empty tab; the prepared pair is dropped.
        TakeFrameDataObject(this);
        TakeFrameExtraDataObject(this);
        return tab;
    }
    // Several sheets of one kind would give equal component names under one owner; the running
    // number keeps them apart and is not reused after a tab is deleted.
    frame->SetName((std::string(FrameName ? FrameName : name) + std::to_string(++FFrameNumber)).c_str());
    frame->SetParent(tab);
    frame->SetAlign(alClient);
    frame->SetVisible(true);
    // Comes last, when the frame is in its tab and visible, so that its controls show the sheet's
    // data.
    TKaCustomFrame::RefreshControls(frame);
    return tab;
}

// Meant for one call on a new dialog: existing tabs are not cleared, so a second call would add
// each of them again. The tabs are added without activation and the first is shown at the end.
void TFQZPrilohyItem::BuildSheets()
{
    TKaDataObject* entry = Entry();
    if (!entry)
        return;
    for (TKaDataObject* sheet : qzpodklady::SheetsWithTabs(entry))
        AddTab(sheet, false);
    if (KaPageControl1->PageCount() > 0)
        KaPageControl1->SetActivePageIndex(0);
}

TKaDataObject* TFQZPrilohyItem::AppendSheet(unsigned char Kind)
{
    TKaDataObject* entry = Entry();
    if (!entry)
        return nullptr;
    auto* sheet = new TKaDataClassObject(&DC_QZ_SOUBOR);
    // The kind is set before the sheet enters the list, so the list does not hold a sheet of
    // unknown kind, and the edit is reported only once the sheet is in place.
    sheet->SetByte("Druh podkladu", Kind);
    entry->GetList("Soubory")->Insert(sheet);
    NotifyEdit(this);
    return sheet;
}

// Ticks both boxes through the controls, which write to the entry, and then reads them back so
// that the display agrees. The insert handlers call it at their end, also when the choice of a
// file was cancelled.
void TFQZPrilohyItem::SetFlags()
{
    Byte on = 1;
    KaCheckBox1->SetData(&on, sopWrite);
    KaCheckBox2->SetData(&on, sopWrite);
    KaCheckBox1->GetData();
    KaCheckBox2->GetData();
}

void TFQZPrilohyItem::InsertPhotoSheet(unsigned char Kind)
{
    if (TKaDataObject* sheet = AppendSheet(Kind))
        AddTab(sheet, true);
    SetFlags();
}

void TFQZPrilohyItem::ImageClick(TObject* Sender)
{
    auto* image = dynamic_cast<TComponent*>(Sender);
    if (image)
        InsertPhotoSheet(static_cast<unsigned char>(image->Tag));
}

void TFQZPrilohyItem::ImageWizardClick(TObject*)
{
    TOpenPictureDialog dialog(this);
    dialog.Title = "Rychlé vkládání obrázků";
    dialog.MultiSelect = true;
    dialog.Filter = "Obrázky (*.jpg;*.jpeg;*.bmp;*.png;*.gif;*.tif;*.tiff)|*.jpg;*.jpeg;*.bmp;*.png;*.gif;*.tif;*.tiff|"
                    "Všechny soubory (*.*)|*.*";
    if (dialog.Execute()) {
        std::vector<AnsiString> files = dialog.Files;
        // If the dialog returns no list of files but a single name, that name is taken as a list
        // of one.
        if (files.empty() && !dialog.FileName.IsEmpty())
            files.push_back(dialog.FileName);
        // Every picture chosen goes in: those one sheet does not hold fill
        // further sheets of the same layout, in the order of the choice; the
        // first new sheet is shown.
        const unsigned char kind = qzpodklady::WizardKind(files.size());
        const std::size_t perSheet = static_cast<std::size_t>(qzpodklady::LastFileOfKind(kind));
        // The destructor puts the former cursor back however the block is left, by the break below
        // or by an exception from loading a picture.
        struct BusyCursor {
            TCursor before = Screen->Cursor();
            BusyCursor() { Screen->SetCursor(crHourGlass); }
            ~BusyCursor() { Screen->SetCursor(before); }
        } busy;
        // With 6 pictures to a sheet, 14 files make sheets starting at files 0, 6 and 12, the last
        // holding two. A kind of 0 inserts nothing. LastFileOfKind must give at least 1 for a kind
        // used here, or the loop would not advance.
        for (std::size_t first = 0; kind && first < files.size(); first += perSheet) {
            TKaDataObject* sheet = AppendSheet(kind);
            if (!sheet)
                break;
            TTabSheet* tab = AddTab(sheet, first == 0, "FFotoLayoutFrame");
            // Places in the sheet count from 1 and start again on each sheet: file 6, the first of
            // the second sheet, goes to place 1. Without a photo frame the sheet stays without
            // pictures.
            if (auto* frame = dynamic_cast<TFFotoLayoutFrame*>(FrameOf(tab)))
                for (std::size_t i = first; i < files.size() && i - first < perSheet; ++i)
                    frame->LoadPicture(static_cast<int>(i - first) + 1, files[i]);
        }
    }
    SetFlags();
}

void TFQZPrilohyItem::TextImageClick(TObject* Sender)
{
    if (GetKeyState(VK_SHIFT) < 0) {
        KaButton10Click(Sender);
        return;
    }
    InsertPhotoSheet(qzpodklady::kTextPage);
}

void TFQZPrilohyItem::KaButton10Click(TObject*)
{
    TOpenPictureDialog dialog(this);
    dialog.Title = "Vkládání vícestránkových souborů TIFF";
    dialog.Filter = "Obrázky TIFF (*.tif;*.tiff)|*.tif;*.tiff|Všechny soubory (*.*)|*.*";
    if (dialog.Execute()) {
        TKaDataObject* entry = Entry();
        TKaList* sheets = entry ? entry->GetList("Soubory") : nullptr;
        // The import appends its pages, so the old size is the index of the first new one: with 3
        // sheets before and 2 added, the tabs are made for indexes 3 and 4. Without an entry
        // nothing is added and the null list is not touched.
        const unsigned short before = sheets ? sheets->GetSize() : 0;
        const int added = entry ? qzdocs::ImportTiffPages(entry, dialog.FileName) : 0;
        // The pages did not pass through AppendSheet, which reports its own edit, so the import is
        // reported here, once for all its pages.
        if (added > 0)
            NotifyEdit(this);
        for (int i = 0; i < added; ++i)
            if (auto* sheet = dynamic_cast<TKaDataObject*>(sheets->GetItem(static_cast<unsigned short>(before + i))))
                AddTab(sheet, i == 0);
    }
    SetFlags();
}

void TFQZPrilohyItem::InsertDocument(unsigned char Kind)
{
    if (TKaDataObject* sheet = AppendSheet(Kind)) {
        // The tab comes before the choice of the file, because ChooseFile belongs to the frame
        // created with it.
        TTabSheet* tab = AddTab(sheet, true);
        // The file is chosen at once; a cancelled choice leaves the sheet
        // without a file.
        if (auto* frame = dynamic_cast<TFQZDocumentFrame*>(FrameOf(tab)))
            frame->ChooseFile();
    }
    SetFlags();
}

void TFQZPrilohyItem::KaButton1Click(TObject*) { InsertDocument(qzpodklady::kWord); }
void TFQZPrilohyItem::KaButton2Click(TObject*) { InsertDocument(qzpodklady::kExcel); }
void TFQZPrilohyItem::KaButton3Click(TObject*) { InsertDocument(qzpodklady::kPdf); }
void TFQZPrilohyItem::KaButton11Click(TObject*) { InsertDocument(qzpodklady::kHtml); }

void TFQZPrilohyItem::KaButton5Click(TObject*)
{
    TTabSheet* active = KaPageControl1->ActivePage();
    if (!active)
        return;
    // The sheet stays in the entry for now. A hidden tab is the mark by which FormClose finds the
    // sheets to remove, so a tab must not be hidden for another reason.
    active->SetTabVisible(false);
    // Another shown tab takes its place.
    for (int i = 0; i < KaPageControl1->PageCount(); ++i)
        if (KaPageControl1->Pages(i)->TabVisible()) {
            // The first visible tab from the left is taken, not the neighbour of the removed one.
            // If none is left, the active page is not changed.
            KaPageControl1->SetActivePage(KaPageControl1->Pages(i));
            break;
        }
}

// The index goes into kQuickNames unchecked, so it has to be a valid position there. The calls
// below use 0 to 3, in the order of the four buttons.
void TFQZPrilohyItem::QuickName(int Index)
{
    // Stored through the name's field, so that it is one edit to undo.
    KaStringEdit1->CreateUndo(uikGroupBegin);
    KaStringEdit1->SetData(const_cast<char*>(qzpodklady::kQuickNames[Index]), sopWrite);
    KaStringEdit1->CreateUndo(uikGroupEnd);
}

void TFQZPrilohyItem::KaButton6Click(TObject*) { QuickName(0); }
void TFQZPrilohyItem::KaButton7Click(TObject*) { QuickName(1); }
void TFQZPrilohyItem::KaButton8Click(TObject*) { QuickName(2); }
void TFQZPrilohyItem::KaButton9Click(TObject*) { QuickName(3); }

// Closing runs FormClose, which does the checking and the removal.
void TFQZPrilohyItem::KaButton4Click(TObject*) { Close(); }

void TFQZPrilohyItem::FormClose(TObject*, TCloseAction& Action)
{
    // A pending edit refused by its validation keeps the dialog open.
    if (!CommitActiveControl(this)) {
        // Nothing has been deleted yet at this point, so the dialog continues with all its tabs,
        // hidden ones included.
        Action = caNone;
        return;
    }
    std::vector<TKaDataObject*> removed;
    std::vector<TTabSheet*> hidden;
    // The hidden tabs are collected first and deleted afterwards, because deleting a tab within
    // this loop would shift the page indexes and skip the one after it.
    for (int i = 0; i < KaPageControl1->PageCount(); ++i)
        if (!KaPageControl1->Pages(i)->TabVisible())
            hidden.push_back(KaPageControl1->Pages(i));
    for (TTabSheet* tab : hidden) {
        // The sheet is noted before its frame is deleted, as it can be reached only through the
        // frame. CloseEntry gets the sheets after their frames are gone, so no control still
        // refers to a sheet it takes out.
        if (TKaCustomFrame* frame = FrameOf(tab)) {
            if (frame->DataObject())
                removed.push_back(frame->DataObject());
            delete frame;
        }
        delete tab;
    }
    // What closing changes of the entry is an edit.
    if (TKaDataObject* entry = Entry(); entry && qzpodklady::CloseEntry(entry, removed))
        NotifyEdit(this);
}

int TFQZPrilohyItem::Execute() { return ModalRunner ? ModalRunner(this) : ShowModal(); }

void OpenPrilohyItem(TComponent* Owner, TKaDataObject* Entry)
{
    if (!Entry)
        return;
    // Has to precede the creation of the dialog, which receives the entry as its data object this
    // way and not as an argument.
    SetPendingFormData(Entry, nullptr);
    // The window the dialog returns to, with the control that had the focus.
    TCustomForm* caller = nullptr;
    if (auto* control = dynamic_cast<TControl*>(Owner))
        caller = GetParentForm(control);
    // The caller may be destroyed while the modal dialog is open; the token expires with it, and
    // the pointer is then not used again.
    std::weak_ptr<int> callerAlive = caller ? caller->AliveToken() : std::weak_ptr<int>();
    TWinControl* focused = caller ? caller->ActiveControl() : nullptr;
    {
        // Owned by no one: freed here when it closes.
        std::unique_ptr<TFQZPrilohyItem> dialog(CreateComponent<TFQZPrilohyItem>(nullptr));
        // Comes after the creation, since Entry() needs the data object, and before Execute, which
        // returns only when the dialog has closed.
        dialog->BuildSheets();
        dialog->Execute();
    }
    if (caller && !callerAlive.expired()) {
        // An MDI child's frame window is activated first.
        if (caller->FormStyle() == fsMDIChild && Application->MainForm())
            Application->MainForm()->BringToFront();
        caller->BringToFront();
        // The control is compared with the caller's active one before it is used, so a control
        // that is no longer active there, perhaps even deleted, is not called.
        if (focused && caller->ActiveControl() == focused && focused->CanFocus())
            focused->SetFocus();
    }
}

