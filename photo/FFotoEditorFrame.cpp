/*
 * Runs the picture editor's controls: two tool tabs beside an image view, with an undo history and
 * the colour fill and highlighter worked out here on raw pixels. Most steps of the first tab go
 * through apply, which moves the shown picture into the history, computes the result from there
 * and puts it in the view; the border, paste, highlighter, fill and stamp burning copy the picture
 * into the history first and then change it in place. Both ways need the fully decoded picture
 * before anything is recorded. FLastOperation tells whether a track bar continues its own run,
 * while the view's cursor tells the mouse handlers which tool is active. Stamps float over the
 * picture until they are burnt in, which has to happen before the picture is written.
 */
#include "photo/FFotoEditorFrame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <new>
#include <vector>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaButtonFace.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaPageControl.h"
#include "Kalix/controls/KaTrackBar.h"
#include "Kalix/controls/KaUpDown.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kastream.h"
#include "platform/imaging/ImageClipboard.h"
#include "platform/imaging/Transforms.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Icons.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/FileSystem.h"

using imaging::TRaster;

// ---------------------------------------------------------------------------
// Speed buttons

TFotoSpeedButton::TFotoSpeedButton(TComponent* AOwner) : TCustomControl(AOwner) { SetBounds(0, 0, 28, 28); }

// An unchanged state returns early and causes no repaint. It does not run OnClick, so code that
// raises a button this way must set the view's mouse mode and cursor itself, as SpeedButtonClick
// does through AddStamp.
void TFotoSpeedButton::SetDown(bool v)
{
    if (FDown == v) return;
    FDown = v;
    Invalidate();
}

// Buttons with GroupIndex 0 are plain push buttons and keep their state. In a group a click
// toggles: pressing the button that is already down raises it and leaves the group with none down.
void TFotoSpeedButton::Click()
{
    if (!Enabled()) return;
    if (GroupIndex > 0) {
        const bool down = !FDown;
        // One button of the group down at a time.
        if (down && Parent())
            for (int i = 0; i < Parent()->ControlCount(); ++i)
                if (auto* other = dynamic_cast<TFotoSpeedButton*>(Parent()->Controls(i)))
                    if (other != this && other->GroupIndex == GroupIndex) other->SetDown(false);
        // The same search runs over the owner's components, so members of the group that have
        // another parent are raised too.
        if (down && Owner())
            for (int i = 0; i < Owner()->ComponentCount(); ++i)
                if (auto* other = dynamic_cast<TFotoSpeedButton*>(Owner()->Components(i)))
                    if (other != this && other->GroupIndex == GroupIndex) other->SetDown(false);
        SetDown(down);
    }
    // The handler runs after the new state is set, because the OnClick methods of the tools read
    // Down() to choose the cursor and the mouse mode.
    TCustomControl::Click();
}

void TFotoSpeedButton::Paint()
{
    TCanvas* c = Canvas();
    const int w = Width(), h = Height();
    DrawFlatButtonFace(c, w, h, FDown);
    if (!FGlyph.Empty()) {
        // The glyph keeps at least two pixels free on each side and is limited in width and height
        // separately. On a 28 pixel button a 20 pixel glyph starts at 4, or at 5 while the button
        // is down, which gives the pressed look.
        const int gw = std::min(FGlyph.Width(), w - 4), gh = std::min(FGlyph.Height(), h - 4);
        const int x = (w - gw) / 2 + (FDown ? 1 : 0), y = (h - gh) / 2 + (FDown ? 1 : 0);
        c->StretchDraw(TRect(x, y, x + gw, y + gh), &FGlyph);
    }
}

// ---------------------------------------------------------------------------
// Pictures of the program folder

namespace {

// A static inside a function is built on first use, so the folder can be set from another file's
// start-up code without depending on the order of initialization.
TKaString& graphicsFolderOverride()
{
    static TKaString folder;
    return folder;
}

// The entry of a folder named `name` without regard to case; empty when
// there is none.
std::string findNoCase(const std::string& folder, const std::string& name)
{
    // The calls that take an error code do not throw for it: a missing or unreadable folder simply
    // ends the search with an empty result.
    std::error_code ec;
    // The exact spelling is tried first and spares the directory walk. If several entries differ
    // only by case, the first one the directory lists is taken.
    const std::filesystem::path exact = std::filesystem::path(folder) / name;
    if (std::filesystem::exists(exact, ec)) return exact.string();
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (platform::EqualNoCase(it->path().filename().string(), name)) return it->path().string();
    return {};
}

}  // namespace

// Set it before a frame is built, since the constructor reads the cursors and button glyphs at
// once, while stamp pictures are looked up on use. An empty folder brings back the search beside
// the program.
void SetFotoEditorGraphicsFolder(const TKaString& folder) { graphicsFolderOverride() = folder; }

// The folder that was set is used as given; otherwise a "Graphics" folder is looked for in the
// program's directory. Paths are converted to native form for the search and back for the caller,
// and an empty result means that the folder or the picture was not found.
TKaString FindFotoEditorGraphic(const TKaString& name)
{
    std::string folder;
    if (!graphicsFolderOverride().IsEmpty()) {
        folder = platform::NativePath(graphicsFolderOverride().c_str());
    } else {
        std::string exe = platform::NativePath(GetExeDir().c_str());
        folder = findNoCase(exe, "Graphics");
    }
    if (folder.empty()) return TKaString();
    const std::string file = findNoCase(folder, platform::NativePath(name.c_str()));
    return file.empty() ? TKaString() : TKaString(platform::AnsiPath(file).c_str());
}

// ---------------------------------------------------------------------------
// Colour matching, the fill and the highlighter

namespace {
inline int red(std::uint32_t c) { return static_cast<int>((c >> 16) & 0xFF); }
inline int green(std::uint32_t c) { return static_cast<int>((c >> 8) & 0xFF); }
inline int blue(std::uint32_t c) { return static_cast<int>(c & 0xFF); }
// The length of the colour as a vector of red, green and blue, cut to a whole number: 0 for black,
// 441 for white. The top byte is left out, and the largest sum, 3 * 255 * 255 = 195075, fits an
// int.
inline int magnitude(std::uint32_t c)
{
    return static_cast<int>(std::sqrt(static_cast<double>(red(c) * red(c) + green(c) * green(c) + blue(c) * blue(c))));
}
}  // namespace

// A colour matches in two ways: by being near the grey of the reference's mean, or by being near
// the reference channel by channel. The top byte plays no part, and without a reference (has is
// false) nothing matches.
bool ColorsMatch(std::uint32_t colour, std::uint32_t reference, int t, bool has)
{
    if (!has) return false;
    // For the reference (200, 100, 0) and t = 15 the mean is 100, so the grey (100, 100, 100)
    // matches here although its red is 100 away from the reference.
    const int m = (red(reference) + green(reference) + blue(reference)) / 3;
    if (std::abs(red(colour) - m) < t && std::abs(green(colour) - m) < t && std::abs(blue(colour) - m) < t)
        return true;
    // This test includes t itself while the one above does not, so with t = 0 only a colour with
    // the same three channels matches.
    return std::abs(red(colour) - red(reference)) <= t && std::abs(green(colour) - green(reference)) <= t &&
           std::abs(blue(colour) - blue(reference)) <= t;
}

// Fills the connected area around the start, joined by sides and not by corners. Pixels are
// compared with regionColour and not with their neighbours, so a slow gradient cannot carry the
// fill further and further from the clicked colour.
void FloodFill(TRaster& image, int x, int y, std::uint32_t regionColour, std::uint32_t fillColour, int t)
{
    const int w = image.Width, h = image.Height;
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    // An area that already looks like the fill colour, within the same tolerance, is left alone.
    if (ColorsMatch(image.At(x, y), fillColour, t)) return;
    // Every pixel is taken at most once, so a fill colour that itself
    // matches the region colour ends too.
    std::vector<std::uint8_t> taken(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    // Widened before multiplying, so the row offset of a large picture cannot overflow an int.
    auto index = [w](int px, int py) { return static_cast<size_t>(py) * static_cast<size_t>(w) + static_cast<size_t>(px); };
    // The range tests must stay first: they stop a point outside the picture from indexing the
    // taken list or the image.
    auto matches = [&](int px, int py) {
        return px >= 0 && py >= 0 && px < w && py < h && !taken[index(px, py)] &&
               ColorsMatch(image.At(px, py), regionColour, t);
    };
    // An explicit stack takes the place of recursion, whose depth would grow with the filled area.
    std::vector<std::pair<int, int>> stack;
    stack.emplace_back(x, y);
    while (!stack.empty()) {
        const auto [px, py] = stack.back();
        stack.pop_back();
        // The same point can be pushed more than once, or be painted as part of a longer run after
        // it was pushed; such entries are dropped here.
        if (!matches(px, py)) continue;
        // The run is widened to both sides before anything is painted, because matches() refuses a
        // pixel once it is taken.
        int left = px, right = px;
        while (matches(left - 1, py)) --left;
        while (matches(right + 1, py)) ++right;
        for (int i = left; i <= right; ++i) {
            image.At(i, py) = fillColour;
            taken[index(i, py)] = 1;
        }
        // Matching pixels above and below the whole run become new starting points. The first of
        // them that is taken from the stack paints its full run, and its neighbours from that run
        // then fall out at the check above.
        for (int i = left; i <= right; ++i) {
            if (matches(i, py + 1)) stack.emplace_back(i, py + 1);
            if (matches(i, py - 1)) stack.emplace_back(i, py - 1);
        }
    }
}

// Works like a marker pen: pixels brighter than the colour take it, darker ones stay, so dark
// writing remains readable. Yellow has magnitude 360, so white (441) turns yellow and black (0) is
// kept. With black as the colour, everything that is not black becomes black.
void Highlight(TRaster& image, int left, int top, int right, int bottom, std::uint32_t colour)
{
    if (image.Empty()) return;
    // Both corners are inclusive and are pulled into the picture. After that a rectangle lying
    // wholly beside the picture still touches its edge column or row, and one whose right is left
    // of its left does nothing, because the loops do not run.
    left = std::clamp(left, 0, image.Width - 1), right = std::clamp(right, 0, image.Width - 1);
    top = std::clamp(top, 0, image.Height - 1), bottom = std::clamp(bottom, 0, image.Height - 1);
    const int c = magnitude(colour);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            std::uint32_t& p = image.At(x, y);
            if (magnitude(p) > c) p = colour;
        }
}

// ---------------------------------------------------------------------------
// The frame

const char* const TFFotoEditorFrame::StampNames[20] = {
    "Sipka01LB", "Sipka01LT", "Sipka01RT", "Sipka01RB", "Sipka02LB", "Sipka02LT", "Sipka02RT",
    "Sipka02RB", "Sipka11LB", "Sipka11LT", "Sipka11RT", "Sipka11RB", "Sipka12LB", "Sipka12LT",
    "Sipka12RT", "Sipka12RB", "Sipka03",   "Sipka13",   "Sipka23",   "Sipka33"};
// Opaque colours with red in bits 16 to 23. The index is shared with the highlighter and fill
// buttons, so the order must agree with the glyph lists below.
const std::uint32_t TFFotoEditorFrame::ToolColours[5] = {0xFF00FF00u, 0xFFFFFF00u, 0xFFFF0000u, 0xFF00FFFFu,
                                                         0xFF000000u};
const char* const TFFotoEditorFrame::PasteErrorText =
    "Obrázek ve schránce nelze vložit, je poškozen nebo jde o nepodporovaný formát.";

namespace {
// Names and glyphs are matched by index with HiLiteButtons and ToolColours; a change of order in
// one list needs the same change in the others.
const char* const hiLiteNames[5] = {"SpeedButton21", "SpeedButton27", "SpeedButton28", "SpeedButton29",
                                    "SpeedButton30"};
const char* const hiLiteGlyphs[5] = {"KRIZEKGREEEN.bmp", "KRIZEKyellow.bmp", "KRIZEKred.bmp", "KRIZEKazur.bmp",
                                     "KRIZEKblack.bmp"};
const char* const fillNames[5] = {"SpeedButton36", "SpeedButton37", "SpeedButton38", "SpeedButton39",
                                  "SpeedButton40"};
const char* const fillGlyphs[5] = {"kyblikgreen.bmp", "kyblikyellow.bmp", "kyblikred.bmp", "kyblikazur.bmp",
                                   "kyblikblack.bmp"};

// Parents and places a control that its constructor has already given an owner, which frees it. A
// null name leaves the control unnamed.
template <class T>
T* place(T* control, const char* name, TWinControl* parent, int x, int y, int w, int h)
{
    if (name) control->SetName(name);
    control->SetParent(parent);
    control->SetBounds(x, y, w, h);
    return control;
}

// Without a width the label follows its caption. With one, automatic sizing is switched off first
// so that the fixed size holds when the caption changes later, as the resolution and selection
// labels do.
TLabel* label(TComponent* owner, TWinControl* parent, const char* text, int x, int y, int w = 0)
{
    auto* l = new TLabel(owner);
    l->SetParent(parent);
    l->SetTransparent(true);
    l->SetCaption(text);
    l->SetLeft(x);
    l->SetTop(y);
    if (w > 0) {
        l->SetAutoSize(false);
        l->SetWidth(w);
        l->SetHeight(16);
    }
    return l;
}

// A glyph read by the image layer; false when the file is missing or
// cannot be read (the button stays blank).
bool loadGlyph(TBitmap& glyph, const TKaString& name)
{
    const TKaString file = FindFotoEditorGraphic(name);
    if (file.IsEmpty()) return false;
    try {
        // The first page is enough for a glyph. Unreadable files and a lack of memory both end as
        // false, so one bad picture does not stop the editor from opening.
        imaging::ToBitmap(imaging::ReadImageFile(AnsiString(file.c_str())).Pages.front(), glyph);
        return true;
    } catch (const Exception&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}
}  // namespace

TFFotoEditorFrame::TFFotoEditorFrame(TComponent* AOwner) : TKaFrame(AOwner)
{
    SetName("FFotoEditorFrame");
    SetBounds(0, 0, 760, 560);
    // Done before any control is made: a missing cursor throws, and then no frame comes into
    // being.
    loadCursors();

    ToolPanel = new TPanel(this);
    ToolPanel->SetName("ToolPanel");
    ToolPanel->SetParent(this);
    ToolPanel->SetAlign(alRight);
    ToolPanel->SetWidth(286);
    ToolPanel->SetBevelOuter(bvNone);
    ToolPanel->SetCaption("");

    KaImageScrollBox1 = new imaging::TImageView(this);
    KaImageScrollBox1->SetName("KaImageScrollBox1");
    KaImageScrollBox1->SetParent(this);
    KaImageScrollBox1->SetAlign(alClient);
    KaImageScrollBox1->OnRedraw = [this](TObject* s) { KaImageScrollBox1Redraw(s); };
    KaImageScrollBox1->OnRubberbandChange = [this](TObject* s) { KaImageScrollBox1RubberbandChange(s); };
    KaImageScrollBox1->OnQuickSelect = [this](TObject* s, const TRect& r) { KaImageScrollBox1QuickSelect(s, r); };
    KaImageScrollBox1->OnImageMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        KaImageScrollBox1ImageMouseUp(s, b, sh, x, y);
    };
    // A change of zoom goes through the same refresh as a redraw, which brings the zoom field into
    // line with the view.
    KaImageScrollBox1->OnZoomChange = [this](TObject* s) { KaImageScrollBox1Redraw(s); };

    KaPageControl1 = new TKaPageControl(this);
    KaPageControl1->SetName("KaPageControl1");
    KaPageControl1->SetParent(ToolPanel);
    KaPageControl1->SetAlign(alClient);
    TabSheet1 = new TTabSheet(this);
    TabSheet1->SetName("TabSheet1");
    TabSheet1->SetPageControl(KaPageControl1);
    TabSheet1->SetCaption("Základní úpravy");
    TabSheet2 = new TTabSheet(this);
    TabSheet2->SetName("TabSheet2");
    TabSheet2->SetPageControl(KaPageControl1);
    TabSheet2->SetCaption("Značky a zvýrazňovače");
    KaPageControl1->SetActivePage(TabSheet1);
    // Attached after the first page is chosen, so that choice does not reach the handler.
    KaPageControl1->OnChange = [this](TObject* s) { KaPageControl1Change(s); };

    buildFirstTab();
    buildSecondTab();
    KaImageScrollBox1->SetMouseMode(imaging::mmSelect);
    // This has to follow both build calls, because it writes into the labels and fields of the
    // first tab.
    KaImageScrollBox1Redraw(KaImageScrollBox1);
}

TFFotoEditorFrame::~TFFotoEditorFrame() = default;

// Unlike the button glyphs, which may stay blank, both tool cursors are required. They are
// registered under fixed numbers on the shared Screen, and the mouse handlers later compare the
// view's cursor with those numbers.
void TFFotoEditorFrame::loadCursors()
{
    struct {
        const char* name;
        TCursor number;
        int hotX, hotY;
    } cursors[] = {{"KYBLIK", crKyblik, 6, 26}, {"KRIZEK", crKrizek, 15, 15}};
    for (const auto& c : cursors) {
        HCURSOR handle = nullptr;
        const TKaString file = FindFotoEditorGraphic(TKaString(c.name) + ".png");
        if (!file.IsEmpty()) {
            try {
                TBitmap bitmap;
                imaging::ToBitmap(imaging::ReadImageFile(AnsiString(file.c_str())).Pages.front(), bitmap);
                // The two offsets are the point of the picture that counts as the mouse position.
                handle = CreateIconFromBitmap(&bitmap, c.hotX, c.hotY);
            } catch (const Exception&) {
            } catch (const std::bad_alloc&) {
            }
        }
        // A missing file, an unreadable one and a lack of memory all leave the handle null and end
        // in this one exception.
        if (!handle) throw EKaException(TKaString("napodarilo se nacist kurzor ") + c.name);
        if (Screen) {
            // Each new frame loads the cursors again. The number is given the new handle before
            // the old one is destroyed, so it is not left naming a destroyed cursor.
            HCURSOR old = Screen->Cursors(c.number);
            Screen->SetCursors(c.number, handle);
            if (old && old != handle) DestroyIcon(old);
        }
    }
}

// The controls are laid out from top to bottom with y as the running position, so a row inserted
// in between moves everything below it.
void TFFotoEditorFrame::buildFirstTab()
{
    TWinControl* p = TabSheet1;
    // The click handler may be null: the Ok and cancel buttons get theirs from the form that holds
    // the frame.
    auto button = [&](const char* name, const char* caption, int x, int y, int w, TNotifyEvent click) {
        auto* b = place(new TKaButton(this), name, p, x, y, w, 23);
        b->SetCaption(caption);
        b->OnClick = std::move(click);
        return b;
    };
    // The limits are set before the value, so the value is written into a field that already has
    // its range.
    auto intEdit = [&](const char* name, int x, int y, int w, int min, int max, int value) {
        auto* e = place(new TKaIntEdit(this), name, p, x, y, w, 21);
        e->SetIntType(itInt32);
        e->SetMinValue(min);
        e->SetMaxValue(max);
        setInt(e, value);
        return e;
    };
    auto track = [&](const char* name, const char* caption, int y, int min, int max, int pos, int ticks) {
        label(this, p, caption, 6, y + 4);
        auto* t = place(new TKaTrackBar(this), name, p, 96, y, 150, 26);
        t->SetRangeMin(min);
        t->SetRangeMax(max);
        t->SetPosition(pos);
        t->SetTickFreq(ticks);
        return t;
    };

    int y = 4;
    // A fixed width is given because the caption grows and shrinks with the picture's size.
    ResolutionLabel = label(this, p, "[0 x 0]", 6, y, 236);
    ResolutionLabel->SetName("ResolutionLabel");
    ResolutionLabel->SetCaption("[0 x 0]");
    SelectLabel = label(this, p, "", 6, y + 16, 236);
    SelectLabel->SetName("SelectLabel");
    SelectLabel->SetCaption("");
    y += 38;
    label(this, p, "Zobrazení:", 6, y + 4);
    OriginalSizeButton = button("OriginalSizeButton", "1:1", 72, y, 52, [this](TObject* s) { OriginalSizeButtonClick(s); });
    OriginalSizeButton->Hint = "Originální velikost obrázku";
    PageSizeButton = button("PageSizeButton", "Zmenšit", 126, y, 58, [this](TObject* s) { PageSizeButtonClick(s); });
    PageSizeButton->Hint = "Zmenšit na obrazovku";
    FullSizeButton = button("FullSizeButton", "Vyplnit", 186, y, 58, [this](TObject* s) { FullSizeButtonClick(s); });
    FullSizeButton->Hint = "Přizpůsobit velikost obrazovce";
    for (TKaButton* b : {OriginalSizeButton, PageSizeButton, FullSizeButton}) b->ShowHint = true;
    y += 28;
    label(this, p, "Lupa:", 6, y + 3);
    ZoomEdit = intEdit("ZoomEdit", 72, y, 52, 1, 1000, 100);
    ZoomUpDown = place(new TKaUpDown(this), "ZoomUpDown", p, 124, y, 16, 21);
    ZoomUpDown->SetAssociate(ZoomEdit);
    label(this, p, "%", 146, y + 3);
    // Attached after the initial 100 is written, so building the field does not set the view's
    // zoom.
    ZoomEdit->OnChangeData = [this](TObject* s, int v, bool l) { ZoomEditChangeData(s, v, l); };
    y += 28;
    label(this, p, "Upravit velikost obrázku:", 6, y);
    y += 18;
    label(this, p, "na:", 6, y + 3);
    ResizeEdit = intEdit("ResizeEdit", 30, y, 52, 1, 1000, 100);
    label(this, p, "%", 86, y + 3);
    ResizeButton = button("ResizeButton", "Upravit", 176, y - 1, 68, [this](TObject* s) { ResizeButtonClick(s); });
    y += 26;
    label(this, p, "na:", 6, y + 3);
    ResizeEditX = intEdit("ResizeEditX", 30, y, 58, 0, 0, 0);
    label(this, p, "x", 92, y + 3);
    ResizeEditY = intEdit("ResizeEditY", 104, y, 58, 0, 0, 0);
    ResizeButton2 = button("ResizeButton2", "Upravit", 176, y - 1, 68, [this](TObject* s) { ResizeButton2Click(s); });
    y += 30;
    label(this, p, "Oříznutí [počet bodů]:", 6, y);
    y += 18;
    label(this, p, "zleva:", 6, y + 3);
    KaIntEdit1 = intEdit("KaIntEdit1", 52, y, 52, 0, 0, 0);
    label(this, p, "zhora:", 122, y + 3);
    KaIntEdit2 = intEdit("KaIntEdit2", 170, y, 52, 0, 0, 0);
    y += 25;
    label(this, p, "zprava:", 6, y + 3);
    KaIntEdit3 = intEdit("KaIntEdit3", 52, y, 52, 0, 0, 0);
    label(this, p, "zdola:", 122, y + 3);
    KaIntEdit4 = intEdit("KaIntEdit4", 170, y, 52, 0, 0, 0);
    y += 25;
    CropButton = button("CropButton", "Oříznout", 52, y, 90, [this](TObject* s) { CropButtonClick(s); });
    y += 30;
    label(this, p, "Otočení:", 6, y + 4);
    label(this, p, "o 90°", 62, y + 4);
    RotationLeftButton = button("RotationLeftButton", "vlevo", 100, y, 70, [this](TObject* s) { RotationLeftButtonClick(s); });
    RotationRightButton =
        button("RotationRightButton", "vpravo", 174, y, 70, [this](TObject* s) { RotationRightButtonClick(s); });
    y += 26;
    label(this, p, "o", 88, y + 3);
    RotationEdit = place(new TKaDoubleEdit(this), "RotationEdit", p, 100, y, 52, 21);
    RotationEdit->SetDecimalPlaces(1);
    RotationEdit->SetMinValue(-360);
    RotationEdit->SetMaxValue(360);
    RotationEdit->SetText("0,0");
    label(this, p, "°", 156, y + 3);
    RotationButton = button("RotationButton", "Otočit", 174, y - 1, 70, [this](TObject* s) { RotationButtonClick(s); });
    y += 28;
    // The bar counts tenths: 1 to 70 stand for a gamma of 0.1 to 7.0, and the starting position 10
    // is 1.0, no correction. The handler is attached after the position is set, so building the
    // bar does not edit the picture.
    GammaTrackBar = track("GammaTrackBar", "Gama korekce:", y, 1, 70, 10, 3);
    GammaTrackBar->OnChangeData = [this](TObject* s, std::int32_t v, bool l) { GammaTrackBarChangeData(s, v, l); };
    y += 28;
    BrightnessTrackBar = track("BrightnessTrackBar", "Jas:", y, -50, 50, 0, 5);
    BrightnessTrackBar->OnChangeData = [this](TObject* s, std::int32_t v, bool l) {
        BrightnessTrackBarChangeData(s, v, l);
    };
    y += 28;
    ContrastTrackBar = track("ContrastTrackBar", "Kontrast:", y, -20, 20, 0, 2);
    ContrastTrackBar->OnChangeData = [this](TObject* s, std::int32_t v, bool l) { ContrastTrackBarChangeData(s, v, l); };
    y += 30;
    label(this, p, "Ostrost:", 6, y + 4);
    SharpButton = button("SharpButton", "Zaostřit", 72, y, 84, nullptr);
    SmoothButton = button("SmoothButton", "Zjemnit", 160, y, 84, nullptr);
    // No sharpening or smoothing is offered yet.
    SharpButton->SetEnabled(false);
    SmoothButton->SetEnabled(false);
    y += 27;
    GrayButton = button("GrayButton", "Převést na odstíny šedi", 6, y, 238, [this](TObject* s) { GrayButtonClick(s); });
    y += 27;
    KaButton2 = button("KaButton2", "Orámovat", 6, y, 90, [this](TObject* s) { KaButton2Click(s); });
    KaButton1 = button("KaButton1", "Vložit ze schránky", 100, y, 144, [this](TObject* s) { KaButton1Click(s); });
    y += 30;
    // The click is left unset here; writing the file and closing the window belong to the form.
    SaveButton = button("SaveButton", "Ok", 6, y, 76, nullptr);
    UndoButton = button("UndoButton", "Zpět", 87, y, 76, [this](TObject* s) { UndoButtonClick(s); });
    CancelButton = button("CancelButton", "Zrušit", 168, y, 76, nullptr);
    y += 28;
    ProgressBar1 = place(new TProgressBar(this), "ProgressBar1", p, 6, y, 238, 12);
    ProgressBar1->SetMin(0);
    ProgressBar1->SetMax(100);
    // Hidden until a transform reports a percentage below 100.
    ProgressBar1->SetVisible(false);
}

void TFFotoEditorFrame::buildSecondTab()
{
    TWinControl* p = TabSheet2;
    // Four columns and five rows: button 6 stands in column 2, row 1, at x = 20 + 2 * 52 = 124 and
    // y = 8 + 44 = 52, and is named SpeedButton7.
    for (int i = 0; i < 20; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "SpeedButton%d", i + 1);
        auto* b = place(new TFotoSpeedButton(this), name, p, 20 + (i % 4) * 52, 8 + (i / 4) * 44, 40, 40);
        // The hint is more than a tip: SpeedButtonClick uses it as the name of the stamp's picture
        // file. Changing or translating it would make the stamp impossible to find.
        b->Hint = StampNames[i];
        b->ShowHint = true;
        // The button shows the picture with an "s" after the stamp's name, while AddStamp loads
        // the one without it.
        loadGlyph(*b->Glyph(), TKaString(StampNames[i]) + "s.bmp");
        b->OnClick = [this](TObject* s) { SpeedButtonClick(s); };
        StampButtons[i] = b;
    }
    int y = 8 + 5 * 44 + 2;
    DelAddImageButton = place(new TKaButton(this), "DelAddImageButton", p, 20, y, 140, 23);
    DelAddImageButton->SetCaption("Odstranit značku");
    DelAddImageButton->OnClick = [this](TObject* s) { DelAddImageButtonClick(s); };
    y += 32;
    label(this, p, "Zvýrazňovače:", 6, y);
    y += 18;
    for (int i = 0; i < 5; ++i) {
        auto* b = place(new TFotoSpeedButton(this), hiLiteNames[i], p, 20 + i * 40, y, 30, 30);
        // The fills below use the same group number, so at most one of the ten highlighter and
        // fill buttons is down after a click.
        b->GroupIndex = 1;
        loadGlyph(*b->Glyph(), hiLiteGlyphs[i]);
        b->OnClick = [this](TObject* s) { HiLiteSpeedButtonClick(s); };
        HiLiteButtons[i] = b;
    }
    y += 38;
    label(this, p, "Výplň oblasti", 6, y);
    y += 18;
    for (int i = 0; i < 5; ++i) {
        auto* b = place(new TFotoSpeedButton(this), fillNames[i], p, 20 + i * 40, y, 30, 30);
        b->GroupIndex = 1;
        loadGlyph(*b->Glyph(), fillGlyphs[i]);
        b->OnClick = [this](TObject* s) { BoundaryFillSpeedButtonClick(s); };
        FillButtons[i] = b;
    }
    y += 40;
    auto* l = label(this, p, "Citlivost rozlišování barev oblasti výplně:", 6, y, 240);
    l->SetWordWrap(true);
    l->SetHeight(32);
    y += 34;
    // The position is handed to ColorsMatch as its tolerance. The left end, 0, demands equal
    // channels and so carries the label "max" for sensitivity; 45 at the right takes in the widest
    // range of colours.
    FillSensitivityTrackBar = place(new TKaTrackBar(this), "FillSensitivityTrackBar", p, 6, y, 238, 26);
    FillSensitivityTrackBar->SetRangeMin(0);
    FillSensitivityTrackBar->SetRangeMax(45);
    FillSensitivityTrackBar->SetTickFreq(5);
    FillSensitivityTrackBar->SetPosition(15);
    y += 26;
    label(this, p, "max", 10, y);
    label(this, p, "min", 222, y);
    y += 26;
    KaButton3 = place(new TKaButton(this), "KaButton3", p, 20, y, 100, 23);
    KaButton3->SetCaption("Zpět");
    // Shares its handler with the undo button of the first tab. Only this one is greyed out when
    // there is nothing to undo; for the other, UndoStep checks for an empty history itself.
    KaButton3->OnClick = [this](TObject* s) { UndoButtonClick(s); };
    KaButton4 = place(new TKaButton(this), "KaButton4", p, 128, y, 100, 23);
    KaButton4->SetCaption("Opakovat");
    KaButton4->OnClick = [this](TObject* s) { KaButton4Click(s); };
    KaButton3->SetEnabled(false);
    KaButton4->SetEnabled(false);
}

// ---------------------------------------------------------------------------
// The picture and the history

const TRaster& TFFotoEditorFrame::Picture() const { return KaImageScrollBox1->Current(); }

// An empty picture leaves the view without a page. The undo history is not touched; clearing it is
// a separate call, ResetHistory.
void TFFotoEditorFrame::SetPicture(TRaster picture)
{
    std::vector<TRaster> pages;
    if (!picture.Empty()) pages.push_back(std::move(picture));
    KaImageScrollBox1->SetPages(std::move(pages), true);
    KaImageScrollBox1Redraw(KaImageScrollBox1);
}

// Read errors and a lack of memory pass to the caller, which shows them. The file is read
// completely before the view changes, so a failed load leaves the shown picture in place. Of a
// file with several pages the first is edited.
void TFFotoEditorFrame::LoadFromFile(const TKaString& fileName)
{
    imaging::TImageFile file = imaging::ReadImageFile(AnsiString(fileName.c_str()));
    TRaster first = std::move(file.Pages.front());
    SetPicture(std::move(first));
}

// For steps that change the picture in place: a copy goes into the history and the view keeps its
// own. The reference is good until the history changes again.
const TRaster& TFFotoEditorFrame::RecordUndoStep() { return recordStep(false); }

// The history holds the pictures from before each step, at most ten. Steps beyond the current
// position are dropped first: with A, B, C stored and one undo made, C is on show and the position
// is 1, so the old C goes and the shown C is stored again as the state before the new step.
const TRaster& TFFotoEditorFrame::recordStep(bool take)
{
    KaButton4->SetEnabled(false);
    KaButton3->SetEnabled(true);
    while (!FHistory.empty() && static_cast<int>(FHistory.size()) - 1 > FPosition) FHistory.pop_back();
    // The oldest picture makes room, so the number of full pictures held in memory stays bounded;
    // that state can then no longer be reached by undo.
    if (FHistory.size() >= 10) {
        FHistory.pop_front();
        --FPosition;
    }
    if (take) {
        // The step's result replaces the picture: the history takes it
        // whole, and the view holds no picture until the result comes.
        TRaster& shown = KaImageScrollBox1->Current();
        FHistory.push_back(std::move(shown));
        // A raster that was moved from is given a definite empty value, so the view really counts
        // as having no picture until the result or restoreShown fills it.
        shown = TRaster();
    } else {
        FHistory.push_back(Picture());
    }
    FPosition = static_cast<int>(FHistory.size()) - 1;
    return FHistory.back();
}

void TFFotoEditorFrame::restoreShown()
{
    // A step that failed leaves the picture as it was, and the step kept.
    try {
        // A copy, not a move: the entry stays in the history as the start of the step, and a bar
        // moved further computes from it.
        KaImageScrollBox1->Current() = FHistory.back();
    } catch (const std::bad_alloc&) {
        // No room for the picture twice: it goes back, and the step with it.
        KaImageScrollBox1->Current() = std::move(FHistory.back());
        // The entry has just been moved from, so it must leave the history. The operation is reset
        // as well, because a bar's run would otherwise continue from a start that is gone.
        FHistory.pop_back();
        FPosition = static_cast<int>(FHistory.size()) - 1;
        FLastOperation = foNone;
        KaButton3->SetEnabled(!FHistory.empty());
    }
    redrawKeepingScroll();
}

// Stamps that are not burnt in count as changes. Undoing everything does not make the answer
// false, since undo moves the position and keeps the entries.
bool TFFotoEditorFrame::HasChanges() const
{
    return !FHistory.empty() || KaImageScrollBox1->AnnotationCount() > 0;
}

// The position -1 goes with an empty history. Forgetting the last operation makes the next move of
// a track bar record a new step instead of reading from the emptied history.
void TFFotoEditorFrame::ResetHistory()
{
    FHistory.clear();
    FPosition = -1;
    FLastOperation = foNone;
    KaButton3->SetEnabled(false);
    KaButton4->SetEnabled(false);
}

void TFFotoEditorFrame::showCopy(const TRaster& copy)
{
    // The copy replaces the view's picture; stamps not burnt in go.
    KaImageScrollBox1->ClearAnnotations();
    // A view without a page has no picture to replace, so it is given a new page. Either way the
    // view gets its own copy and the history entry stays intact.
    if (KaImageScrollBox1->Empty()) {
        KaImageScrollBox1->SetPages({copy}, false);
    } else {
        KaImageScrollBox1->Current() = copy;
        KaImageScrollBox1->PagesChanged();
    }
}

// Shows the picture stored at the position and then steps back. After three steps the history is
// A, B, C with D on show and the position 2: undo shows C, then B, then A. At A the position stays
// 0 and the second tab's undo button is greyed out.
void TFFotoEditorFrame::UndoStep()
{
    if (FHistory.empty()) return;
    // Kept before the position moves, because the entry to show is the one at the old position.
    const int shown = FPosition;
    KaButton4->SetEnabled(true);
    if (FPosition <= 0) KaButton3->SetEnabled(false);
    else --FPosition;
    showCopy(FHistory[static_cast<size_t>(shown)]);
}

void TFFotoEditorFrame::UndoButtonClick(TObject*) { UndoStep(); }

void TFFotoEditorFrame::KaButton4Click(TObject*)
{
    // At the last stored picture there is nothing further to show.
    if (FHistory.empty() || FPosition >= static_cast<int>(FHistory.size()) - 1) return;
    ++FPosition;
    showCopy(FHistory[static_cast<size_t>(FPosition)]);
    KaButton4->SetEnabled(FPosition < static_cast<int>(FHistory.size()) - 1);
    KaButton3->SetEnabled(true);
}

// The in-place steps call this too, which ends a track bar's run: moving the bar again after, say,
// a border starts a new undo step that includes the border.
void TFFotoEditorFrame::setOperation(TFotoOperation kind) { FLastOperation = kind; }

// A value of 100 or more hides the bar. The error paths of apply send 100 for that reason, since a
// transform that threw has not finished its own reports.
void TFFotoEditorFrame::progress(int percent)
{
    if (percent < 100) {
        ProgressBar1->SetPosition(percent);
        ProgressBar1->SetVisible(true);
    } else {
        ProgressBar1->SetVisible(false);
    }
}

// To be called before a step is recorded or the pixels are read: otherwise the history or the edit
// would get the reduced picture. False means that the caller must stop, with the reason already
// shown unless the view is simply empty.
bool TFFotoEditorFrame::fullPicture()
{
    if (KaImageScrollBox1->Empty()) return false;
    // A photograph shown from a reduced decoding is decoded in full first.
    try {
        KaImageScrollBox1->LoadFull();
    } catch (const imaging::EImageError& e) {
        KaMessageBox(TKaString(e.Message.c_str()), "Chyba", KaBox::IconError);
        return false;
    } catch (const std::bad_alloc&) {
        KaMessageBox(imaging::DamagedImageText, "Chyba", KaBox::IconError);
        return false;
    }
    return true;
}

// The common path of the steps that compute a new picture. The source is the newest history entry,
// not the view. Moving the brightness bar to 5 and then to 10 therefore gives 10 applied to the
// starting picture, not 15, and one undo takes back the whole run.
template <class F>
void TFFotoEditorFrame::apply(TFotoOperation kind, F transform)
{
    if (!fullPicture()) return;
    const bool run = kind == foBrightness || kind == foContrast || kind == foGamma;
    // A run of one bar is one step: each move computes from the picture
    // the run started from, the step's copy.
    const bool record = !run || FLastOperation != kind;
    // Moving the picture instead of copying it saves one full picture in memory while the
    // transform runs. From here until the result is stored the view is empty, so each early exit
    // has to call restoreShown.
    if (record) recordStep(true);
    setOperation(kind);
    const imaging::TProgress report = [this](int p) { progress(p); };
    TRaster result;
    try {
        result = transform(FHistory.back(), report);
    } catch (const imaging::EImageError& e) {
        progress(100);
        // Only a recorded step emptied the view. On a later move of the same run it still shows
        // the previous result, which stays. The picture is back before the message opens, because
        // the window may be painted behind it.
        if (record) restoreShown();
        KaMessageBox(TKaString(e.Message.c_str()), "Chyba", KaBox::IconError);
        return;
    } catch (const std::bad_alloc&) {
        progress(100);
        if (record) restoreShown();
        KaMessageBox("Na tuto úpravu obrázku nestačí paměť.", "Chyba", KaBox::IconError);
        return;
    }
    progress(100);
    // An empty result means that the transform had nothing to give: the picture is put back
    // without a message.
    if (result.Empty()) {
        if (record) restoreShown();
        return;
    }
    KaImageScrollBox1->Current() = std::move(result);
    KaImageScrollBox1->PagesChanged();
}

// The scroll position is read before the view is told of the change and set again afterwards, so
// the user stays at the place being worked on.
void TFFotoEditorFrame::redrawKeepingScroll()
{
    const int x = KaImageScrollBox1->ScrollX(), y = KaImageScrollBox1->ScrollY();
    KaImageScrollBox1->PagesChanged();
    KaImageScrollBox1->SetScroll(x, y);
}

// ---------------------------------------------------------------------------
// Fields

int TFFotoEditorFrame::intValue(TKaIntEdit* edit, bool& ok) const
{
    // The number must reach to the end of the text: "12a" and an empty field set ok to false. The
    // return value is 0 then, which is also a valid entry, so callers have to test ok.
    const std::string text = edit->Text().c_str();
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    ok = !text.empty() && end && *end == '\0' && v >= INT32_MIN && v <= INT32_MAX;
    return ok ? static_cast<int>(v) : 0;
}

// Text that already agrees is left alone, so a refresh does not disturb the field or set off its
// change handling.
void TFFotoEditorFrame::setInt(TKaIntEdit* edit, int value)
{
    const AnsiString text = IntToStr(value);
    if (edit->Text() != text) edit->SetText(text);
}

// ---------------------------------------------------------------------------
// First tab

void TFFotoEditorFrame::OriginalSizeButtonClick(TObject*) { KaImageScrollBox1->SetZoomMode(imaging::zmOriginal); }
void TFFotoEditorFrame::PageSizeButtonClick(TObject*) { KaImageScrollBox1->SetZoomMode(imaging::zmFitPage); }
void TFFotoEditorFrame::FullSizeButtonClick(TObject*) { KaImageScrollBox1->SetZoomMode(imaging::zmFullPage); }

void TFFotoEditorFrame::ZoomEditChangeData(TObject*, int Value, bool FromLoaded)
{
    // While the refresh writes the view's zoom into the field, FUpdating stops that write from
    // coming back here as if the user had typed it.
    if (FromLoaded || FUpdating) return;
    // The field's own range (1 to 1000 %) refuses anything else.
    if (Value < 1 || Value > 1000) return;
    if (Value != KaImageScrollBox1->Zoom()) KaImageScrollBox1->SetZoom(Value);
}

void TFFotoEditorFrame::resizeTo(int width, int height)
{
    // A small percentage can round to nothing: 10 pixels at 1 % give (20 + 100) / 200 = 0, and the
    // picture is then left as it is with no step recorded.
    if (width < 1 || height < 1) return;
    apply(foResize, [width, height](const TRaster& s, const imaging::TProgress& p) {
        return imaging::ResizeLanczos3(s, width, height, p);
    });
}

void TFFotoEditorFrame::ResizeButtonClick(TObject*)
{
    bool ok = false;
    const int percent = intValue(ResizeEdit, ok);
    if (!ok || KaImageScrollBox1->Empty()) return;
    const TRaster& pic = Picture();
    // Rounded half up.
    const int w = static_cast<int>((static_cast<long long>(pic.Width) * percent * 2 + 100) / 200);
    // The wide type keeps the product from overflowing. For example, 333 pixels at 50 % are (33300
    // + 100) / 200 = 167, from an exact 166.5.
    const int h = static_cast<int>((static_cast<long long>(pic.Height) * percent * 2 + 100) / 200);
    resizeTo(w, h);
}

// The refresh keeps these fields at the picture's current size. Width and height are taken as
// typed, so the proportions change if just one of them is edited.
void TFFotoEditorFrame::ResizeButton2Click(TObject*)
{
    bool okX = false, okY = false;
    const int w = intValue(ResizeEditX, okX), h = intValue(ResizeEditY, okY);
    if (!okX || !okY) return;
    resizeTo(w, h);
}

// The four fields are margins counted inwards from the edges, not corner coordinates. Dragging a
// selection fills them, and one that does not read as a number cancels the crop.
void TFFotoEditorFrame::CropButtonClick(TObject*)
{
    bool ok[4] = {};
    const int l = intValue(KaIntEdit1, ok[0]), t = intValue(KaIntEdit2, ok[1]), r = intValue(KaIntEdit3, ok[2]),
              b = intValue(KaIntEdit4, ok[3]);
    if (!ok[0] || !ok[1] || !ok[2] || !ok[3]) return;
    apply(foCrop, [=](const TRaster& s, const imaging::TProgress& p) { return imaging::Crop(s, l, t, r, b, p); });
    // The selection goes (and with it the margins).
    KaImageScrollBox1->ClearSelection();
}

void TFFotoEditorFrame::rotateBy(double degrees)
{
    apply(foRotate, [degrees](const TRaster& s, const imaging::TProgress& p) { return imaging::Rotate(s, degrees, p); });
}

// A quarter turn to the left is passed as three quarters to the right, 360 - 90 = 270, so both
// buttons use one direction of rotation.
void TFFotoEditorFrame::RotationLeftButtonClick(TObject*) { rotateBy(270); }
void TFFotoEditorFrame::RotationRightButtonClick(TObject*) { rotateBy(90); }

void TFFotoEditorFrame::RotationButtonClick(TObject*)
{
    std::string text = RotationEdit->Text().c_str();
    // The field shows a decimal comma, while the conversion below is given a point.
    std::replace(text.begin(), text.end(), ',', '.');
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // Besides incomplete text this refuses the words for infinity and not-a-number, which strtod
    // accepts.
    if (text.empty() || !end || *end != '\0' || !std::isfinite(v) || v < -360 || v > 360) return;
    // Kept to the one decimal the field offers: 12.34 becomes 123.4, then 123, then 12.3 degrees.
    rotateBy(std::round(v * 10) / 10);
}

void TFFotoEditorFrame::GammaTrackBarChangeData(TObject*, int Value, bool FromLoaded)
{
    if (FromLoaded) return;
    // Position 22 gives a gamma of 2.2. The clamp keeps the factor above zero and inside the bar's
    // range whatever value arrives.
    const double gamma = std::clamp(Value * 0.1, 0.1, 7.0);
    apply(foGamma, [gamma](const TRaster& s, const imaging::TProgress& p) { return imaging::Gamma(s, gamma, p); });
}

// The value is the total change from the start of the run, not the distance since the last move;
// apply supplies the matching source picture.
void TFFotoEditorFrame::BrightnessTrackBarChangeData(TObject*, int Value, bool FromLoaded)
{
    if (FromLoaded) return;
    apply(foBrightness,
          [Value](const TRaster& s, const imaging::TProgress& p) { return imaging::Brightness(s, Value, p); });
}

void TFFotoEditorFrame::ContrastTrackBarChangeData(TObject*, int Value, bool FromLoaded)
{
    if (FromLoaded) return;
    apply(foContrast, [Value](const TRaster& s, const imaging::TProgress& p) {
        // The bar's sign is split off into a flag: -8 becomes the amount 8 with false, and 8 the
        // amount 8 with true.
        return imaging::Contrast(s, std::abs(Value), Value > 0, p);
    });
}

void TFFotoEditorFrame::GrayButtonClick(TObject*)
{
    apply(foGrey, [](const TRaster& s, const imaging::TProgress& p) { return imaging::Grey(s, p); });
}

void TFFotoEditorFrame::KaButton2Click(TObject*)
{
    if (!fullPicture()) return;
    // The border is drawn into the picture itself, so the copy for undo has to be taken before it.
    RecordUndoStep();
    setOperation(foBorder);
    TRaster& pic = KaImageScrollBox1->Current();
    imaging::DrawBorder(pic, 6, 0xFF000000u);
    redrawKeepingScroll();
}

void TFFotoEditorFrame::KaButton1Click(TObject*)
{
    const std::string bytes = imaging::ClipboardImageBytes();
    if (bytes.empty()) return;
    TRaster picture;
    // The clipboard is decoded before the history or the view is touched, so an unreadable picture
    // costs no undo step.
    try {
        picture = std::move(imaging::ReadImage(bytes).Pages.front());
    } catch (const imaging::EImageError&) {
        KaMessageBox(PasteErrorText, "Chyba", KaBox::IconError);
        return;
    } catch (const std::bad_alloc&) {
        KaMessageBox(PasteErrorText, "Chyba", KaBox::IconError);
        return;
    }
    if (picture.Empty()) return;
    // An empty view has no earlier picture to go back to, so a first paste records nothing.
    if (!KaImageScrollBox1->Empty()) {
        if (!fullPicture()) return;
        RecordUndoStep();
    }
    setOperation(foPaste);
    // Has to be decided before the paste, after which the view is no longer empty. A picture
    // pasted into a selection leaves the zoom as it was; otherwise the page is fitted to the
    // window.
    const bool fit = KaImageScrollBox1->Empty() || !KaImageScrollBox1->HasSelection();
    KaImageScrollBox1->CopyIntoSelection(picture);
    if (fit) KaImageScrollBox1->SetZoomMode(imaging::zmFitPage);
}

// Brings the size label, the target size and the zoom field into line with the view. It runs on
// redraws as well as zoom changes, so a size typed but not yet applied can be replaced by the
// current one.
void TFFotoEditorFrame::KaImageScrollBox1Redraw(TObject*)
{
    const int w = KaImageScrollBox1->Empty() ? 0 : KaImageScrollBox1->PageWidth();
    const int h = KaImageScrollBox1->Empty() ? 0 : KaImageScrollBox1->PageHeight();
    char text[64];
    std::snprintf(text, sizeof text, "[%d x %d]", w, h);
    ResolutionLabel->SetCaption(text);
    // Writing the zoom field sets off ZoomEditChangeData, which returns at once while this flag is
    // set.
    FUpdating = true;
    setInt(ResizeEditX, w);
    setInt(ResizeEditY, h);
    bool ok = false;
    const int shown = intValue(ZoomEdit, ok);
    // Written when the field differs from the view's zoom or does not read as a number.
    if (!ok || shown != KaImageScrollBox1->Zoom()) setInt(ZoomEdit, KaImageScrollBox1->Zoom());
    FUpdating = false;
}

// Turns the selection into the crop margins. In a picture of 800 x 600 a selection from (100, 50)
// to (300, 250) gives 100 from the left, 50 from the top, 500 from the right and 350 from the
// bottom. Without a selection the margins are 0.
void TFFotoEditorFrame::KaImageScrollBox1RubberbandChange(TObject*)
{
    const TRect r = KaImageScrollBox1->SelectionInPicture();
    const bool none = !KaImageScrollBox1->HasSelection();
    const int w = KaImageScrollBox1->Empty() ? 0 : KaImageScrollBox1->PageWidth();
    const int h = KaImageScrollBox1->Empty() ? 0 : KaImageScrollBox1->PageHeight();
    const int l = r.left, t = r.top, rr = r.right, b = r.bottom;
    setInt(KaIntEdit1, none ? 0 : l);
    setInt(KaIntEdit2, none ? 0 : t);
    setInt(KaIntEdit3, none ? 0 : w - rr);
    setInt(KaIntEdit4, none ? 0 : h - b);
    if (none || (l == 0 && t == 0 && rr == 0 && b == 0)) {
        SelectLabel->SetCaption("");
    } else {
        char text[96];
        std::snprintf(text, sizeof text, "výběr: (%d,%d),(%d,%d)", l, t, rr, b);
        SelectLabel->SetCaption(text);
    }
}

// ---------------------------------------------------------------------------
// Second tab

void TFFotoEditorFrame::KaPageControl1Change(TObject*)
{
    const int tab = KaPageControl1->ActivePageIndex();
    if (tab == 0) {
        // Stamps placed on the second tab are burnt in on leaving it (also
        // while a highlighter had the mouse).
        if (!KaImageScrollBox1->Empty() && KaImageScrollBox1->AnnotationCount() > 0) BurnStamps();
        KaImageScrollBox1->SetMouseMode(imaging::mmSelect);
        KaImageScrollBox1->SetViewCursor(crDefault);
    } else {
        // The starting mode for this tab, in which stamps can be moved. A highlighter that is
        // still down replaces it below, so returning to the tab brings its tool back.
        KaImageScrollBox1->SetMouseMode(imaging::mmAnnotation);
        bool toolDown = false;
        for (TFotoSpeedButton* b : HiLiteButtons)
            if (b->Down()) {
                toolDown = true;
                KaImageScrollBox1->SetMouseMode(imaging::mmQuickSelect);
                KaImageScrollBox1->SetViewCursor(crKrizek);
            }
        for (TFotoSpeedButton* b : FillButtons)
            if (b->Down()) {
                toolDown = true;
                // A fill keeps the stamp mode and is recognized by its cursor alone, which the
                // mouse-up handler tests.
                KaImageScrollBox1->SetViewCursor(crKyblik);
            }
        if (!toolDown) KaImageScrollBox1->SetViewCursor(crDefault);
    }
    FLastTab = tab;
}

// Callers check that there are stamps first, because a step is recorded here even for none. If the
// full picture cannot be loaded, the stamps stay as they are and can still be edited.
void TFFotoEditorFrame::BurnStamps()
{
    if (!fullPicture()) return;
    RecordUndoStep();
    setOperation(foBurnStamps);
    // AddStamp leaves a new stamp in editing, so that state is ended for all of them before they
    // become part of the picture.
    for (int i = 0; i < KaImageScrollBox1->AnnotationCount(); ++i) KaImageScrollBox1->SetAnnotationEditing(i, false);
    const int x = KaImageScrollBox1->ScrollX(), y = KaImageScrollBox1->ScrollY();
    // The burn runs with the view at its origin, and the user's place is restored afterwards.
    KaImageScrollBox1->SetScroll(0, 0);
    KaImageScrollBox1->BurnAnnotations();
    KaImageScrollBox1->SetScroll(x, y);
}

// The form calls this just before it writes the file, since Picture() does not contain stamps that
// still float over it. With no stamps no undo step is made.
void TFFotoEditorFrame::FinishStamps()
{
    if (KaImageScrollBox1->AnnotationCount() > 0) BurnStamps();
}

void TFFotoEditorFrame::AddStamp(const TKaString& name)
{
    imaging::TImageView* view = KaImageScrollBox1;
    // Taking the tool cursor away also switches off the highlighter and the fill, whose handlers
    // return unless they find their own cursor.
    view->SetViewCursor(crDefault);
    view->SetMouseMode(imaging::mmAnnotation);
    // Placing a stamp leaves the pixels alone and records no step; that comes when it is burnt in.
    // The call still ends a track bar's run.
    setOperation(foAddStamp);
    TRaster stamp;
    const TKaString file = FindFotoEditorGraphic(name + ".bmp");
    if (!file.IsEmpty()) {
        try {
            stamp = std::move(imaging::ReadImageFile(AnsiString(file.c_str())).Pages.front());
        } catch (const imaging::EImageError&) {
            stamp = TRaster();
        }
    }
    // Used when the stamp's picture is missing or unreadable: an annotation without a picture is
    // added at this size.
    TRect bounds(0, 0, 100, 100);
    if (!stamp.Empty()) {
        // Width and height are limited separately, so a large stamp can change its proportions:
        // 400 x 100 on a page of 300 x 200 becomes 300 x 100.
        const int pw = view->Empty() ? 0 : view->PageWidth(), ph = view->Empty() ? 0 : view->PageHeight();
        if (pw > 0 && ph > 0 && (stamp.Width > pw || stamp.Height > ph))
            stamp = imaging::ResizePlain(stamp, std::min(stamp.Width, pw), std::min(stamp.Height, ph));
        // A stamp smaller than half the page is centred on the visible part, otherwise it starts
        // at 0. With a page 1000 wide, a view 600 wide, scrolled by 50, and a stamp 100 wide, x is
        // min(500, 300) + 50 - 50 = 300.
        int x = 0, y = 0;
        if (2 * stamp.Width < pw) x = std::min(pw / 2, view->ClientWidth() / 2) + view->ScrollX() - stamp.Width / 2;
        if (2 * stamp.Height < ph) y = std::min(ph / 2, view->ClientHeight() / 2) + view->ScrollY() - stamp.Height / 2;
        bounds = TRect(x, y, x + stamp.Width, y + stamp.Height);
    }
    // The stamp is given away here, so the bounds must have been taken from its size before.
    const int index = view->AddImageAnnotation(bounds, std::move(stamp));
    view->SetAnnotationEditing(index, true);
}

void TFFotoEditorFrame::SpeedButtonClick(TObject* Sender)
{
    auto* b = dynamic_cast<TFotoSpeedButton*>(Sender);
    if (!b) return;
    // The highlighters and fills go up: the mouse now moves the stamp.
    for (TFotoSpeedButton* t : HiLiteButtons) t->SetDown(false);
    // SetDown does not run the click handlers, so AddStamp is what resets the mode and the cursor.
    for (TFotoSpeedButton* t : FillButtons) t->SetDown(false);
    AddStamp(TKaString(b->Hint.c_str()));
}

void TFFotoEditorFrame::DelAddImageButtonClick(TObject*)
{
    // A negative index means that no stamp is current, and nothing is deleted.
    const int i = KaImageScrollBox1->CurrentAnnotation();
    if (i >= 0) KaImageScrollBox1->DeleteAnnotation(i);
}

// Click has already updated the buttons, so the loop sees the new state. The sender gives the
// colour, and whether any highlighter is down decides the mode; pressing the same one twice thus
// returns the mouse to the stamps.
void TFFotoEditorFrame::HiLiteSpeedButtonClick(TObject* Sender)
{
    bool down = false;
    for (int i = 0; i < 5; ++i) {
        // The colour is shared with the fills: the button clicked last sets it, and one group for
        // both tools keeps it in step with the button that is down.
        if (HiLiteButtons[i] == Sender) FColour = ToolColours[i];
        down = down || HiLiteButtons[i]->Down();
    }
    if (down) {
        KaImageScrollBox1->SetViewCursor(crKrizek);
        KaImageScrollBox1->SetMouseMode(imaging::mmQuickSelect);
    } else {
        KaImageScrollBox1->SetViewCursor(crDefault);
        KaImageScrollBox1->SetMouseMode(imaging::mmAnnotation);
    }
}

void TFFotoEditorFrame::BoundaryFillSpeedButtonClick(TObject* Sender)
{
    bool down = false;
    for (int i = 0; i < 5; ++i) {
        if (FillButtons[i] == Sender) FColour = ToolColours[i];
        down = down || FillButtons[i]->Down();
    }
    // The cursor is the only mark of an active fill, so changing it elsewhere would switch the
    // tool off. The mode stays that of the stamps, and the fill acts when the mouse button is
    // released on the picture.
    KaImageScrollBox1->SetViewCursor(down ? crKyblik : crDefault);
    KaImageScrollBox1->SetMouseMode(imaging::mmAnnotation);
}

void TFFotoEditorFrame::KaImageScrollBox1QuickSelect(TObject*, const TRect& r)
{
    // A quick selection counts as a highlight only while the highlighter's cursor is set.
    if (KaImageScrollBox1->ViewCursor() != crKrizek || !fullPicture()) return;
    const int zoom = KaImageScrollBox1->Zoom();
    RecordUndoStep();
    setOperation(foHighlight);
    TRaster& pic = KaImageScrollBox1->Current();
    // The rectangle arrives at the view's zoom and is converted to picture pixels. Parts outside
    // the picture are cut off by Highlight.
    Highlight(pic, imaging::ToPictureTruncated(r.left, zoom), imaging::ToPictureTruncated(r.top, zoom),
              imaging::ToPictureTruncated(r.right, zoom), imaging::ToPictureTruncated(r.bottom, zoom), FColour);
    redrawKeepingScroll();
}

void TFFotoEditorFrame::KaImageScrollBox1ImageMouseUp(TObject*, TMouseButton, TShiftState, int X, int Y)
{
    if (KaImageScrollBox1->ViewCursor() != crKyblik || !fullPicture()) return;
    const int zoom = KaImageScrollBox1->Zoom();
    const int x = imaging::ToPictureTruncated(X, zoom), y = imaging::ToPictureTruncated(Y, zoom);
    const TRaster& pic = Picture();
    // Clicks beside the picture are refused before a step is recorded and before the pixel is
    // read.
    if (x < 0 || y < 0 || x >= pic.Width || y >= pic.Height) return;
    // The clicked colour is copied before the fill starts, since the fill overwrites that very
    // pixel while it goes on comparing with this value.
    const std::uint32_t region = pic.At(x, y);
    RecordUndoStep();
    setOperation(foFill);
    TRaster& target = KaImageScrollBox1->Current();
    FloodFill(target, x, y, region, FColour, FillSensitivityTrackBar->Position());
    redrawKeepingScroll();
}
