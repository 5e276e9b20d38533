/*
 * Shows one picture in a child control and keeps its name and bytes in a File item, which is
 * looked up by path whenever it is needed. Each command has a button and a menu item with the same
 * handler, and that handler goes through RunCommand, which compares the item before and after and
 * calls the data-changed hook on a difference. A loaded or pasted picture is converted by the
 * page, then given a resolution, reduced, stored and fitted, in that order, because each step
 * works on the result of the one before. Page handlers run in the middle of this work and may
 * destroy the field, so the longer paths hold a weak alive token and test it before they touch
 * members again.
 */
#include "Kalix/controls/KaPicture.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Kalix/core/Kacomdef.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kafile.h"
#include "Kalix/core/Kastream.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/PictureFit.h"

namespace {

// Row i of the table, handlers[i] in the constructor and FButtons[i] stand for the same command,
// so the orders must change together.
struct TCommand {
    const char* caption;
    // An index into SharedImages, not the row number: paste is row 4 with image 5, and delete is
    // row 6 with image 4.
    int image;
};

// The commands in the order of the buttons and the menu items.
const TCommand kCommands[7] = {
    {"Otevřít ze souboru", 0}, {"Uložit do souboru", 1}, {"Upravit", 2},  {"Naskenovat", 3},
    {"Vložit ze schránky", 5}, {"Orámovat", 6},          {"Odstranit", 4},
};

// The seven 16 x 16 glyphs, white being transparent: open, save, edit,
// scan, delete, paste, border (the list's order).
void DrawGlyph(TCanvas* c, int which)
{
    // White is the mask colour given to AddMasked, so what stays white here, the disk's label and
    // the clipboard's sheet included, lets the button show through.
    c->Brush()->SetColor(clWhite);
    c->FillRect(TRect(0, 0, 16, 16));
    c->Pen()->SetColor(clBlack);
    c->Brush()->SetColor(clBlack);
    switch (which) {
        case 0:  // open: a folder
            // Colours are written blue, green, red from the high byte down: 0x00C0FF is red 255,
            // green 192, blue 0.
            c->Brush()->SetColor(0x00C0FF);
            c->Rectangle(1, 5, 15, 14);
            c->Rectangle(1, 3, 7, 6);
            break;
        case 1:  // save: a disk
            c->Brush()->SetColor(0x800000);
            c->Rectangle(2, 2, 14, 14);
            c->Brush()->SetColor(clWhite);
            c->Rectangle(4, 3, 12, 7);
            break;
        case 2:  // edit: a pencil
            c->Pen()->SetWidth(2);
            c->MoveTo(3, 13);
            c->LineTo(13, 3);
            c->Pen()->SetWidth(1);
            break;
        case 3:  // scan: a scanner
            c->Brush()->SetColor(0x808080);
            c->Rectangle(1, 7, 15, 13);
            c->Brush()->SetColor(0x00FFFF);
            c->Rectangle(3, 5, 13, 8);
            break;
        case 4:  // delete: a cross
            c->Pen()->SetColor(0x0000FF);
            c->Pen()->SetWidth(2);
            c->MoveTo(3, 3);
            c->LineTo(13, 13);
            c->MoveTo(13, 3);
            c->LineTo(3, 13);
            c->Pen()->SetWidth(1);
            break;
        case 5:  // paste: a clipboard
            c->Brush()->SetColor(0x408080);
            c->Rectangle(3, 2, 13, 15);
            c->Brush()->SetColor(clWhite);
            c->Rectangle(5, 5, 11, 13);
            break;
        case 6:  // border: a frame
            c->Brush()->SetColor(clBlack);
            c->FrameRect(TRect(2, 2, 14, 14));
            c->FrameRect(TRect(3, 3, 13, 13));
            break;
        default:
            break;
    }
}

// The print size in pixels at the resolution (0 × 0 without one):
// centimetres at the resolution, in integers, cm * dpi * 100 / 254.
void PrintSizePixels(int widthCm, int heightCm, int dpi, int& width, int& height)
{
    // Both results start at zero, so an early return reads as "no print size" to the callers.
    width = height = 0;
    if (dpi <= 0 || widthCm <= 0 || heightCm <= 0) return;
    // The product is taken in 64 bits before the division, which drops the fraction: 10 cm at 300
    // dpi is 300000 / 254 = 1181 pixels.
    width = static_cast<int>(static_cast<std::int64_t>(widthCm) * dpi * 100 / 254);
    height = static_cast<int>(static_cast<std::int64_t>(heightCm) * dpi * 100 / 254);
}

}  // namespace

// The static pointer owns the list; callers borrow it and must not delete it.
TKaImageList* TKaImage::SharedImages()
{
    // One list for every picture field, kept for the whole run.
    static std::unique_ptr<TKaImageList> list;
    if (!list) {
        // The list has no owner component, so destroying one field cannot take it away from the
        // others.
        list = std::make_unique<TKaImageList>(nullptr);
        list->SetWidth(16);
        list->SetHeight(16);
        for (int i = 0; i < 7; ++i) {
            TBitmap glyph;
            glyph.SetSize(16, 16);
            // The order of adding fixes the image index, so glyph i must be drawn and added in
            // turn i. The canvas is released before the list takes the bitmap.
            DrawGlyph(glyph.Canvas(), i);
            glyph.FreeCanvas();
            list->AddMasked(&glyph, clWhite);
        }
    }
    return list.get();
}

// Builds the whole field in code: the panel's look first, then the menu and the buttons, then the
// picture control. The children are made with the field as owner, which frees them, so the
// destructor has nothing to do.
TKaImage::TKaImage(TComponent* AOwner) : TKaPanel(AOwner)
{
    SetText("");
    SetBevelInner(bvLowered);
    SetBevelOuter(bvRaised);
    SetBevelWidth(1);
    SetBorderWidth(1);
    // Bevel and border must be set before this line, since all positions follow from them: 1 + 1
    // gives b = 2 and m = 5, and the least height is 2 * 5 + 115 = 125.
    const int b = BevelAndBorder();
    const int m = b + 3;
    Constraints()->MinHeight = 2 * m + 115;
    SetBounds(Left(), Top(), std::max(Width(), 200), std::max(Height(), 2 * m + 115));

    TKaImageList* images = SharedImages();
    FMenu = new TKaPopupMenu(this);
    FMenu->Images = images;
    typedef void (TKaImage::*THandler)(TObject*);
    const THandler handlers[7] = {&TKaImage::ImageAddClick,   &TKaImage::ImageSaveClick,   &TKaImage::ImageEditClick,
                                  &TKaImage::ImageScanClick,  &TKaImage::ImagePasteClick,  &TKaImage::ImageBorderClick,
                                  &TKaImage::ImageDelClick};
    for (int i = 0; i < 7; ++i) {
        auto* button = new TKaButton(this);
        button->SetParent(this);
        // Buttons are 20 pixels high at a pitch of 23, so with m = 5 the third one (i = 2) has its
        // top at 51.
        button->SetBounds(m, m + 23 * i, 20, 20);
        button->ShowHint = true;
        button->Hint = kCommands[i].caption;
        button->SetImages(images);
        button->SetImageIndex(static_cast<unsigned short>(kCommands[i].image));
        // The handler is copied into both lambdas, because the handlers array is local and gone by
        // the time of a click.
        THandler h = handlers[i];
        button->OnClick = [this, h](TObject* Sender) { (this->*h)(Sender); };
        FButtons[i] = button;

        auto* item = new TMenuItem(FMenu);
        item->Caption = kCommands[i].caption;
        item->ImageIndex = kCommands[i].image;
        item->OnClick = [this, h](TObject* Sender) { (this->*h)(Sender); };
        FMenu->Items()->Add(item);
    }
    FPicture = new TImage(this);
    FPicture->SetParent(this);
    // With stretching on, the picture is drawn at the size of the control, so ResizeImage scales
    // it by setting bounds alone.
    FPicture->SetStretch(true);
    FPicture->SetBounds(m + 25, m, std::max(0, GetPictureWidth()), std::max(0, GetPictureHeight()));
    // A click on the child counts as a click on the field, with the field as sender. The event is
    // read at the time of the click, so a handler assigned later is found too.
    FPicture->OnClick = [this](TObject*) {
        if (OnClick) OnClick(this);
    };
    FPicture->OnDblClick = [this](TObject*) {
        if (OnDblClick) OnDblClick(this);
    };
    // The menu serves the field, the picture and the buttons open, save,
    // edit, scan and delete.
    SetPopupMenu(FMenu);
    FPicture->SetPopupMenu(FMenu);
    // The numbers are rows of kCommands, so 6 is the delete button here and not the border image.
    for (int i : {0, 1, 2, 3, 6}) FButtons[i]->SetPopupMenu(FMenu);
}

TKaImage::~TKaImage() = default;

TKaButton* TKaImage::CommandButton(int Index) const { return Index >= 0 && Index < 7 ? FButtons[Index] : nullptr; }

int TKaImage::BevelAndBorder() const { return BevelWidth() + BorderWidth(); }

// The area right of the button column: a width of 200 with b = 2 leaves 200 - 4 - 28 = 168. A very
// narrow field gives a negative number, which the constructor raises to 0 and ResizeImage rejects.
int TKaImage::GetPictureWidth() { return Width() - 2 * BevelAndBorder() - 28; }
int TKaImage::GetPictureHeight() { return Height() - 2 * (BevelAndBorder() + 3); }

void TKaImage::CreateWindowHandle(const TCreateParams& Params)
{
    TKaPanel::CreateWindowHandle(Params);
    // Set after the base call, when the window exists, and repeated for each window that is made
    // again.
    SetWindowUserData(NAV_BOTH);
    Tag = KIND_BUTTON;
}

// Runs once the properties have been read from the form. The text is cleared again because the
// form may have supplied one, and the item is read last, when the reference is known.
void TKaImage::Loaded()
{
    TKaPanel::Loaded();
    AdjustSize();
    SetText("");
    GetData();
}

void TKaImage::Dispatch(void* Message)
{
    auto* m = static_cast<TMessage*>(Message);
    if (m->Msg == WM_SIZE) {
        // The picture follows the field; the panel's frame sizing does not run.
        TKaWinControl::Dispatch(Message);
        Fit();
        return;
    }
    TKaPanel::Dispatch(Message);
}

// ---------------------------------------------------------------------------
// The picture and the item

TKaFile* TKaImage::BoundFile()
{
    // The item is not cached, so the result can differ between two calls and must be tested for
    // null each time.
    if (FImageReference.IsEmpty()) return nullptr;
    TKaDataObject* data = ::GetDataObject(Owner());
    if (!data) return nullptr;
    return data->GetFile(FImageReference.c_str());
}

// The picture control is null until late in the constructor; the null returned until then makes
// Fit do nothing.
TImageGraphic* TKaImage::Shown() const { return FPicture ? FPicture->Picture()->Graphic() : nullptr; }

bool TKaImage::PictureShown() const
{
    TImageGraphic* g = Shown();
    // A graphic object without pixels counts as no picture, so the commands test this and not just
    // the pointer.
    return g && !g->Empty();
}

void TKaImage::Fit() { ResizeImage(GetPictureWidth(), GetPictureHeight()); }

// Keeps the proportions, centres the picture in the spare direction and also enlarges small
// pictures. The larger ratio of picture to area marks the limiting side. For 800 x 600 in 168 x
// 115 the ratios are about 4.76 and 5.22, so the height is filled, the width becomes 153 and the
// left edge moves in by (168 - 153) / 2 = 7.
void TKaImage::ResizeImage(int w, int h)
{
    TImageGraphic* g = Shown();
    // Zero sizes must be turned away here, as they would end up as divisors below.
    if (!g || g->Width() == 0 || g->Height() == 0 || w <= 0 || h <= 0) return;
    const int b = BevelAndBorder(), m = b + 3;
    const double rx = static_cast<double>(g->Width()) / w;
    const double ry = static_cast<double>(g->Height()) / h;
    if (rx > ry) {
        const int height = static_cast<int>(g->Height() / rx);
        FPicture->SetBounds(b + 25, (h - height) / 2 + m, w, height);
    } else {
        const int width = static_cast<int>(g->Width() / ry);
        FPicture->SetBounds((w - width) / 2 + b + 25, m, width, h);
    }
}

void TKaImage::GetData()
{
    TKaFile* file = BoundFile();
    if (file) LoadFromFile(file);
}

void TKaImage::LoadFromFile(TKaFile* File)
{
    if (!File || File->GetSize() == 0) return;
    try {
        // Read from the document's bytes themselves: no file is written.
        TMemoryStream* contents = File->GetFile();
        // The bytes are copied straight from the stream's memory, so its read position is left
        // alone.
        std::string bytes(static_cast<const char*>(contents->Memory()), static_cast<size_t>(contents->Size()));
        TKaString ext = GetExtension(File->GetFileName().c_str());
        ext.ToLower();
        // The class of the graphic is chosen by the lower-cased extension of the stored name, not
        // by looking at the bytes.
        std::unique_ptr<TImageGraphic> g(CreateGraphicForExtension(ext.c_str()));
        if (!g) {
            // Another extension keeps the class of the picture shown.
            if (!Shown()) return;
            g.reset(Shown()->NewOfSameClass());
        }
        // The new graphic is filled before the control gets it. If reading throws, the pointer
        // frees it and the old picture has not been touched.
        g->LoadFromBytes(bytes);
        FPicture->Picture()->SetGraphic(g.release());
        Fit();
    } catch (...) {
        // A stored file that is no picture leaves the picture shown before.
    }
}

// The answer is kept in ResolutionDPI, so a non-zero one is asked for once. A handler that leaves
// the matrix alone yields its default of 300; without a handler the value stays 0, which switches
// the reduction off and makes a scan use 150.
void TKaImage::GetResolution(TObject* Sender)
{
    if (ResolutionDPI != 0 || !OnGetPictureMatrix) return;
    TPictureMatrix matrix;
    OnGetPictureMatrix(Sender, matrix);
    ResolutionDPI = matrix.Resolution;
}

void TKaImage::ReduceToPrintSize()
{
    TImageGraphic* g = Shown();
    if (!g || g->Empty() || ResolutionDPI <= 0 || PictureWidth <= 0 || PictureHeight <= 0) return;
    int tw = 0, th = 0;
    PrintSizePixels(PictureWidth, PictureHeight, ResolutionDPI, tw, th);
    if (tw <= 0 || th <= 0) return;
    const int w = g->Width(), h = g->Height();
    // Pictures are never enlarged.
    if (w <= tw && h <= th) return;
    // The limiting side takes the field's size exactly; the other is
    // computed in integers, so no pixel is lost to rounding.
    int nw = tw, nh = th;
    // Cross products compare the two shapes without dividing. With a target of 1181 x 1771 and a
    // picture of 4000 x 3000, 4000 * 1771 is the larger product, so the width limits and the
    // height becomes 3000 * 1181 / 4000 = 885. The lower bound of 1 keeps a very thin picture from
    // vanishing.
    if (static_cast<std::int64_t>(w) * th >= static_cast<std::int64_t>(h) * tw)
        nh = std::max(1, static_cast<int>(static_cast<std::int64_t>(h) * tw / w));
    else
        nw = std::max(1, static_cast<int>(static_cast<std::int64_t>(w) * th / h));
    if (nw == w && nh == h) return;
    ResampleLanczos3(*g, nw, nh);
}

void TKaImage::StoreBytes(const AnsiString& Name, const std::string& Bytes)
{
    TKaFile* file = BoundFile();
    if (!file) return;
    // The item takes the picture's bytes under the name's file-name part
    // (taken first: the name may be the item's own).
    const AnsiString name(GetName(Name.c_str()).c_str());
    file->Clear();
    file->ChangeName(name);
    TMemoryStream* contents = file->GetFile();
    contents->WriteBuffer(Bytes.data(), static_cast<int>(Bytes.size()));
    // Writing leaves the position at the end; it is put back so that a later sequential read
    // begins at the first byte.
    contents->SetPosition(0);
}

// The item is checked before encoding, so a field without one does not encode for nothing. The
// format is that of the graphic's class; the name does not select it.
void TKaImage::StorePicture(const AnsiString& Name)
{
    TImageGraphic* g = Shown();
    if (!g || g->Empty() || !BoundFile()) return;
    StoreBytes(Name, g->SaveToBytes());
}

void TKaImage::LoadFromFile(const AnsiString& Path)
{
    // The page gets this name by reference and may change it. If it comes back empty, the picture
    // is shown but not stored.
    AnsiString newName(GetName(Path.c_str()).c_str());
    // A field with a print size never keeps more of a photograph than that
    // size: the picture is reduced while it is read (to what the reduction
    // below would give), so a camera's photograph is never held whole.
    int tw = 0, th = 0;
    if (PictureWidth > 0 && PictureHeight > 0) {
        // The resolution has to be known before the file is read, because the reading limit is
        // computed from it.
        GetResolution(this);
        PrintSizePixels(PictureWidth, PictureHeight, ResolutionDPI, tw, th);
    }
    LoadFittedPictureFile(*FPicture->Picture(), Path, tw, th);
    std::weak_ptr<int> alive = AliveToken();
    if (OnConvert) OnConvert(FPicture, newName, this);
    if (alive.expired()) return;
    // Asks only if no resolution is known yet, as when no print size was set above. The reduction
    // follows the conversion because the handler may have put in a larger picture.
    GetResolution(this);
    ReduceToPrintSize();
    if (!newName.IsEmpty()) StorePicture(newName);
    Fit();
}

// Called directly, this does not call the data-changed hook; that happens only when the delete
// command runs it through RunCommand.
void TKaImage::Clear()
{
    FPicture->Picture()->SetGraphic(nullptr);
    if (TKaFile* file = BoundFile()) file->Clear();
}

// ---------------------------------------------------------------------------
// Commands

namespace {

// What the bound item holds: its name and its bytes (nothing: no item).
struct TItemState {
    // Tells a missing item from an empty one, since both have an empty name and no bytes.
    bool bound = false;
    std::string name;
    std::string bytes;
};

// Takes full copies, because a command overwrites the item's own stream and a kept pointer would
// then show the new contents twice.
TItemState StateOf(TKaFile* file)
{
    TItemState s;
    if (!file) return s;
    s.bound = true;
    s.name = file->GetFileName().c_str();
    if (TMemoryStream* m = file->GetFile(); m && m->Size() > 0)
        s.bytes.assign(static_cast<const char*>(m->Memory()), static_cast<size_t>(m->Size()));
    return s;
}

// An item that was not there and is empty now is no change.
bool SameContents(const TItemState& a, const TItemState& b)
{
    return a.name == b.name && a.bytes == b.bytes;
}

}  // namespace

void TKaImage::RunCommand(TCommandBody Body, TObject* Sender)
{
    const TItemState before = StateOf(BoundFile());
    std::weak_ptr<int> alive = AliveToken();
    // The item is compared, not the command's course: a page's own handler,
    // a cancelled dialog and a command that stored the same bytes again are
    // all judged alike; so is a command that failed after changing it.
    auto announce = [&] {
        if (alive.expired()) return;
        // The item is looked up again, as a handler may have replaced or removed it. One that is
        // gone is not announced.
        const TItemState after = StateOf(BoundFile());
        if (after.bound && !SameContents(before, after) && Globals) CallHook(Globals->OnControlDataChanged);
    };
    try {
        (this->*Body)(Sender);
    } catch (...) {
        announce();
        throw;
    }
    announce();
}

void TKaImage::ImageAddClick(TObject* Sender) { RunCommand(&TKaImage::AddPicture, Sender); }

void TKaImage::AddPicture(TObject* Sender)
{
    (void)Sender;
    if (OnImageAdd) {
        OnImageAdd(this);
        return;
    }
    TOpenPictureDialog dialog(this);
    dialog.Filter =
        "Obrázky (*.jpg;*.jpeg;*.bmp;*.png;*.tif;*.tiff;*.eps)|*.jpg;*.jpeg;*.bmp;*.png;*.tif;*.tiff;*.eps|"
        "Všechny soubory (*.*)|*.*";
    // Cancelling leaves the item as it was, so RunCommand finds no difference.
    if (!dialog.Execute()) return;
    LoadFromFile(dialog.FileName);
}

void TKaImage::ImageSaveClick(TObject* Sender) { RunCommand(&TKaImage::SavePicture, Sender); }

void TKaImage::SavePicture(TObject* Sender)
{
    (void)Sender;
    if (OnImageSave) {
        OnImageSave(this);
        return;
    }
    if (!PictureShown()) return;
    TSavePictureDialog dialog(this);
    // The item only supplies suggestions for the dialog. A picture without a bound item can still
    // be saved, with the name left to the user.
    if (TKaFile* file = BoundFile()) {
        dialog.DefaultExt = Shown()->DefaultExt();
        dialog.Filter = Shown()->Filter();
        dialog.FileName = file->GetFileName();
    }
    if (!dialog.Execute()) return;
    Shown()->SaveToFile(dialog.FileName);
}

void TKaImage::ImageEditClick(TObject* Sender) { RunCommand(&TKaImage::EditPicture, Sender); }

void TKaImage::EditPicture(TObject* Sender)
{
    (void)Sender;
    if (OnImageEdit) {
        OnImageEdit(this);
        return;
    }
    TKaFile* file = BoundFile();
    if (!PictureShown() || !file) return;
    // Encodes the shown picture again under the item's present name; RunCommand reports a change
    // only if the bytes come out different.
    StorePicture(file->GetFileName());
}

void TKaImage::ImageScanClick(TObject* Sender) { RunCommand(&TKaImage::ScanPicture, Sender); }

void TKaImage::ScanPicture(TObject* Sender)
{
    if (OnImageScan) {
        OnImageScan(this);
        return;
    }
    std::weak_ptr<int> alive = AliveToken();
    std::unique_ptr<TScanner> scanner;
    try {
        scanner = CreateScanner();
        if (!scanner || !scanner->Configured()) return;
        std::vector<AnsiString> sources = scanner->Sources();
        if (sources.empty()) {
            MessageBox(HandleAllocated() ? Handle() : nullptr, "Není nainstalovaný žádný skener.", "Upozornění",
                       MB_ICONWARNING);
            return;
        }
        // A single source is taken without asking. With two or more, an index outside the list
        // ends the command.
        int source = 0;
        if (sources.size() >= 2) {
            source = ChooseScanner(sources);
            if (source < 0 || source >= static_cast<int>(sources.size())) return;
        }
        scanner->SelectSource(source);
        scanner->ShowUserInterface(true);
        GetResolution(Sender);
        if (alive.expired()) return;
        // The fallback of 150 is for this scan only and is not kept in ResolutionDPI, so the page
        // is asked again next time.
        const int dpi = ResolutionDPI != 0 ? ResolutionDPI : 150;
        scanner->SetResolution(dpi, dpi);
        scanner->SetTrueColor();
    } catch (...) {
        if (alive.expired()) return;
        MessageBox(HandleAllocated() ? Handle() : nullptr,
                   "Došlo k neidentifikovatelnému problému při inicializaci skeneru.", "Upozornění", MB_ICONWARNING);
        return;
    }
    int pages = 0;
    try {
        // The token is captured by value, so each page can be checked even if the field was
        // destroyed while the scanner's own window was open.
        pages = scanner->Acquire([this, alive](const TBitmap& page, int xdpi, int ydpi) {
            if (!alive.expired()) OnAcquire(page, xdpi, ydpi);
        });
    } catch (...) {
        // A failing acquisition ends the scan.
    }
    scanner.reset();
    if (alive.expired()) return;
    // A scan that delivered no page leaves the picture and the item as they were.
    if (pages <= 0) return;
    // Every picture is kept in true colour; stored as the scanned JPEG.
    StorePicture("ScanImg.jpg");
    Fit();
}

// Turns a page into a JPEG that carries the scan resolution and hands it to the picture control.
// Each page replaces the one before, so after several pages the last is the one shown and stored.
void TKaImage::OnAcquire(const TBitmap& Page, int XDpi, int YDpi)
{
    if (Page.Empty()) return;
    auto* jpeg = new TJPEGImage;
    jpeg->Assign(const_cast<TBitmap*>(&Page));
    jpeg->XDpi = XDpi;
    jpeg->YDpi = YDpi;
    FPicture->Picture()->SetGraphic(jpeg);
    Fit();
}

void TKaImage::ImagePasteClick(TObject* Sender) { RunCommand(&TKaImage::PastePicture, Sender); }

void TKaImage::PastePicture(TObject* Sender)
{
    (void)Sender;
    if (OnImagePaste) {
        OnImagePaste(this);
        return;
    }
    std::weak_ptr<int> alive = AliveToken();
    try {
        // The clipboard is read into a separate graphic, so a failed read leaves the shown picture
        // untouched.
        TJPEGImage read;
        if (!ClipboardGetPicture(read)) return;
        if (!Shown()) FPicture->Picture()->SetGraphic(new TJPEGImage);
        // Assigning into the existing graphic keeps its class: a shown bitmap stays a bitmap.
        Shown()->Assign(&read);
        FPicture->Invalidate();
        // Only a name for the page and the item; nothing is written to this path here, and
        // StoreBytes keeps just cb_img.jpg.
        AnsiString name = PrivateTempFolder() + "cb_img.jpg";
        if (OnConvert) OnConvert(FPicture, name, this);
        if (alive.expired()) return;
        GetResolution(this);
        ReduceToPrintSize();
        if (BoundFile() && PictureShown()) {
            // The item gets a JPEG copy whatever class is shown, which suits the default name.
            TJPEGImage copy;
            copy.Assign(Shown());
            StoreBytes(name, copy.SaveToBytes());
        }
        Fit();
    } catch (const Exception& e) {
        if (alive.expired()) return;
        AnsiString text = "Obrázek se nepodařilo vložit. Schránka Windows pravděpodobně neobsahuje platný "
                          "obrázek.\r\nNastala chyba: ";
        text += e.Message;
        MessageBox(HandleAllocated() ? Handle() : nullptr, text.c_str(), "Upozornění", MB_ICONINFORMATION);
    }
}

void TKaImage::ImageBorderClick(TObject* Sender) { RunCommand(&TKaImage::FramePicture, Sender); }

void TKaImage::FramePicture(TObject* Sender)
{
    (void)Sender;
    TImageGraphic* g = Shown();
    if (!g || g->Empty()) return;
    const int w = g->Width(), h = g->Height();
    // One percent of the longer side, rounded, and at least 1: 1600 x 1200 gives 16 rings, 40 x 30
    // gives 1.
    const int n = std::max(1, static_cast<int>(std::max(w, h) * 0.01 + 0.5));
    TCanvas* c = g->Canvas();
    c->Brush()->SetColor(clBlack);
    c->Brush()->SetStyle(bsSolid);
    // Each pass draws a ring one pixel wide, inset by i. The rings cover the picture's own edge,
    // so its size does not change.
    for (int i = 0; i < n; ++i) c->FrameRect(TRect(i, i, w - i, h - i));
    // The canvas is released before the picture is encoded for storing.
    g->FreeCanvas();
    FPicture->Invalidate();
    if (TKaFile* file = BoundFile()) StorePicture(file->GetFileName());
}

void TKaImage::ImageDelClick(TObject* Sender) { RunCommand(&TKaImage::DeletePicture, Sender); }

void TKaImage::DeletePicture(TObject* Sender)
{
    (void)Sender;
    if (OnImageDel) {
        OnImageDel(this);
        return;
    }
    // Asks no question first; RunCommand then sees the emptied item and reports the change.
    Clear();
}
