// Picture documents from the main window: new, open by the dialog's row and
// through the application status, the picture window's zoom and pages, "Ok"
// writes the picture back, "Zrušit" writes nothing.
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "Kalix/controls/KaButton.h"
#include "platform/imaging/ImageView.h"
#include "platform/imaging/Imaging.h"
#include "platform/vcl/Pictures.h"
#include "platform/vcl/StdCtrls.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaPageControl.h"
#include "photo/FFotoEditorFrame.h"
#include "photo/FFotoEditorMDI.h"
#include "platform/imaging/ImageView.h"
#include "shell/KaFotoDocument.h"
#include "tests/shell/ShellFixture.h"
#include "support/ScopedHook.h"

using shelltest::Native;
using vestora_test::Screenshot;
using shelltest::ShellFixture;
using vestora_test::Utf8;
using imaging::TRaster;

namespace {

// A page of one colour. Pixels are 0xAARRGGBB, so 0xFF00FF00 is opaque green.
TRaster Filled(int w, int h, std::uint32_t colour) { return TRaster(w, h, colour); }

// A photograph-sized picture of four coloured blocks side by side.
TRaster Blocks(int w, int h, const std::uint32_t (&colours)[4])
{
    TRaster img(w, h);
    // The column's block is x * 4 / w in whole numbers: with w = 4000, x = 999 gives 0, x = 1000
    // gives 1 and x = 3999 gives 3. As x stays below w, the index never reaches 4.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.At(x, y) = colours[x * 4 / w];
    return img;
}

// Compares red, green and blue separately and allows each a difference of 12, because a JPEG does
// not give back the exact colours. The top byte, alpha, is not compared.
bool Near(std::uint32_t a, std::uint32_t b)
{
    // The shifts are 0, 8 and 16. Both bytes become int before the subtraction, since an unsigned
    // difference would wrap instead of going negative.
    for (int s = 0; s < 24; s += 8)
        if (std::abs(static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF)) > 12)
            return false;
    return true;
}

// Checks one pixel in the middle of each block, at half height, far from the borders where
// compression and scaling mix neighbouring colours. The points follow the picture's own size, so
// one check serves the reduced bitmap and the full page: at width 4000 they are x = 500, 1500,
// 2500 and 3500.
void ExpectBlocks(const TRaster& img, const std::uint32_t (&colours)[4])
{
    for (int b = 0; b < 4; ++b)
        EXPECT_TRUE(Near(img.At((2 * b + 1) * img.Width / 8, img.Height / 2), colours[b])) << "block " << b;
}

// Within each set the four colours differ by far more than the tolerance of Near, and so do the
// two sets at the same position. A swapped block or the wrong picture therefore fails the check.
const std::uint32_t kWarm[4] = {0xFFE02020u, 0xFFF08020u, 0xFFF0F020u, 0xFFE020E0u};
const std::uint32_t kCold[4] = {0xFF2040E0u, 0xFF20E0E0u, 0xFF20C020u, 0xFF8020A0u};

// Adds to the shell fixture the helpers that put a file in the test's folder, open it as the user
// would and find the picture window. Many of them return null or an empty string rather than
// failing, so the tests check the result before using it.
class PictureDocumentTest : public ShellFixture {
protected:
    // The picture dialog's handler goes first. The tests' lambdas capture local variables by
    // reference, and those are gone once the test body has returned, so nothing in the base
    // class's teardown may reach the handler any more.
    void TearDown() override
    {
        pictureDialogHandler.Restore();
        ShellFixture::TearDown();
    }
    TKaDocument* Active() const { return KalixBasedApplication->GetActiveDocument(); }
    // No format is passed to the writer, so the file name has to settle it: the tests count on
    // .tif, .jpg and .png giving those formats.
    TKaString WritePicture(const char* name, std::vector<TRaster> pages)
    {
        const TKaString path = folder->File(name);
        imaging::WriteImageFile(AnsiString(path.c_str()), pages);
        return path;
    }
    // Writes the bytes as they are, zero bytes included, because the string carries its length.
    // The stream is closed on return, so the caller can open the file at once.
    TKaString WriteBytes(const char* name, const std::string& bytes)
    {
        const TKaString path = folder->File(name);
        std::ofstream out(Native(path), std::ios::binary);
        out << bytes;
        return path;
    }
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    std::string ReadBytes(const TKaString& path)
    {
        std::ifstream in(Native(path), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Null when no document is active and also when the active document's window is of another
    // type.
    TFFotoEditorMDI* ActiveWindow() const
    {
        return Active() ? dynamic_cast<TFFotoEditorMDI*>(Active()->Window) : nullptr;
    }
    // The dialog's answer has to be in place before the click that brings the dialog up. The
    // result is whatever picture window is active afterwards, so with an earlier picture still
    // open a failed open can give that older window instead of null.
    TFFotoEditorMDI* Open(const TKaString& file)
    {
        AnswerFileDialog(file, 3);
        main->BOpen->Click();
        VclTest::ProcessMessages();
        return ActiveWindow();
    }
    // Kept in the fixture and not in the test body, so that it lasts until TearDown restores it at
    // a chosen point.
    vestora_test::ScopedHook pictureDialogHandler;
};

TEST_F(PictureDocumentTest, NewPictureWithTheDialogCancelledShowsAnEmptyWindow)
{
    ASSERT_TRUE(main->FotoEditor1->Enabled);
    int asked = 0;
    // Stands in for the dialog: returning false is a cancel, returning true with FileName set is a
    // choice. The counter shows how many times the user would have been asked.
    pictureDialogHandler = vestora_test::ScopedHook(SetPictureDialogHandler, [&](TPictureFileDialog* d) {
        ++asked;
        EXPECT_EQ(std::string(d->Title.c_str()), "Vložit obrázek");
        EXPECT_EQ(std::string(d->DefaultExt.c_str()), "BMP");
        return false;
    });
    main->FotoEditor1->Click();
    ASSERT_EQ(DocumentCount(), 1);
    TFFotoEditorMDI* w = ActiveWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(Active()->FileName.IsEmpty());
    EXPECT_TRUE(w->ImageView->Empty());
    EXPECT_FALSE(w->FitButton->Enabled());
    EXPECT_EQ(std::string(Active()->GetWindowCaption().c_str()), "Obrázek, fotografie");
    // Nothing to write: the auto-save leaves it alone.
    EXPECT_TRUE(Active()->ReadOnly);
    // "Ok" asks for the file again; cancelled, the window closes writing nothing.
    EXPECT_EQ(asked, 1);
    w->SaveButton->Click();
    VclTest::ProcessMessages();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(DocumentCount(), 0);
}

TEST_F(PictureDocumentTest, NewPictureChosenInTheDialogIsHeldByTheDocumentToo)
{
    const TKaString file = WritePicture("zahrada.png", {Filled(30, 20, 0xFF00FF00u)});
    const std::string before = ReadBytes(file);
    pictureDialogHandler = vestora_test::ScopedHook(SetPictureDialogHandler, [&](TPictureFileDialog* d) {
        d->FileName = AnsiString(file.c_str());
        return true;
    });
    main->FotoEditor1->Click();
    auto* doc = dynamic_cast<TKaFotoDocument*>(Active());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->FileName, file);
    EXPECT_EQ(ActiveWindow()->ImageView->Current().Width, 30);
    // What a save writes is the picture on disk, not an empty body.
    ASSERT_EQ(doc->Picture().Pages.size(), 1u);
    TMemoryStream body;
    doc->Write(&body);
    EXPECT_EQ(std::string(static_cast<const char*>(body.Memory()), static_cast<size_t>(body.Size())), before);
    // The counterpart of the empty picture in the test above, which is read-only: with a file
    // behind it, the document can be saved.
    EXPECT_FALSE(doc->ReadOnly);
}

TEST_F(PictureDocumentTest, TiffJpegAndPngOpenAndOkWritesThePictureBack)
{
    struct Case {
        const char* name;
        std::vector<TRaster> pages;
        imaging::TImageFormat format;
    } cases[] = {{"foto.tif", {Filled(40, 30, 0xFFFF0000u), Filled(20, 10, 0xFF0000FFu), Filled(8, 8, 0xFF00FF00u)},
                  imaging::TImageFormat::Tiff},
                 {"foto.jpg", {Filled(64, 48, 0xFF808080u)}, imaging::TImageFormat::Jpeg},
                 {"foto.png", {Filled(12, 9, 0x80FF00FFu)}, imaging::TImageFormat::Png}};
    // Each file is opened twice, first to be saved untouched and then to be saved with a changed
    // first page.
    for (Case& c : cases) {
        const TKaString file = WritePicture(c.name, c.pages);
        TFFotoEditorMDI* w = Open(file);
        ASSERT_NE(w, nullptr) << c.name;
        EXPECT_STREQ(Active()->GetName(), "TKaFotoDocument");
        EXPECT_EQ(w->ImageView->PageCount(), static_cast<int>(c.pages.size())) << c.name;
        EXPECT_EQ(w->ImageView->Current().Width, c.pages[0].Width) << c.name;
        EXPECT_EQ(w->ImageView->Current().Height, c.pages[0].Height) << c.name;
        // Only the TIFF has more than one page. The texts "z 3" and the width 20 belong to its
        // three pages, so another case with several pages would need its own numbers.
        if (c.pages.size() > 1) {
            EXPECT_EQ(std::string(w->PageLabel->Caption().c_str()), "Strana 1 z 3");
            w->NextPageButton->Click();
            EXPECT_EQ(w->ImageView->Current().Width, 20);
            EXPECT_EQ(std::string(w->PageLabel->Caption().c_str()), "Strana 2 z 3");
            Screenshot(main, "picture_window_tiff_page2");
        }
        // "Ok" without a change gives the file back as it was.
        const std::string before = ReadBytes(file);
        // The window closes with its document, so w must not be used after this until Open has set
        // it again.
        w->SaveButton->Click();
        VclTest::ProcessMessages();
        // For the TIFF this also shows that turning to page 2 does not count as a change.
        EXPECT_EQ(ReadBytes(file), before) << c.name;
        EXPECT_EQ(DocumentCount(), 0) << c.name;

        // A change in the view, then "Ok": the file in its own format.
        w = Open(file);
        ASSERT_NE(w, nullptr);
        // Pages() gives a reference, so the page is replaced directly in the view's own list; the
        // PagesChanged call that follows reports it.
        w->ImageView->Pages()[0] = Filled(6, 4, 0xFF102030u);
        w->ImageView->PagesChanged();
        w->SaveButton->Click();
        VclTest::ProcessMessages();
        imaging::TImageFile back = imaging::ReadImageFile(AnsiString(file.c_str()));
        EXPECT_EQ(back.Format, c.format) << c.name;
        // Only page 0 was replaced, so the TIFF must still have its other two pages. Sizes are
        // compared and not pixels, as the JPEG would not match exactly.
        EXPECT_EQ(back.Pages.size(), c.pages.size()) << c.name;
        EXPECT_EQ(back.Pages[0].Width, 6) << c.name;
        EXPECT_EQ(back.Pages[0].Height, 4) << c.name;
    }
}

// A holiday photograph opened as a picture document, edited with the
// editor's tools in the picture window and written back by "Ok".
TEST_F(PictureDocumentTest, ThePictureWindowEditsWithTheToolsAndOkWritesTheResult)
{
    TRaster photo(300, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            photo.At(x, y) = y < 110 ? 0xFF80B0F0u : 0xFF40A040u;
    const TKaString file = WritePicture("dovolena.png", {photo});
    TFFotoEditorMDI* w = Open(file);
    ASSERT_NE(w, nullptr);
    TFFotoEditorFrame* f = w->FotoEditor;
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(w->ImageView, f->KaImageScrollBox1);
    EXPECT_EQ(std::string(f->ResolutionLabel->Caption().c_str()), "[300 x 200]");
    // Select and crop.
    w->ImageView->SetZoom(100);
    // At zoom 100 one pixel of mouse movement is one pixel of the picture, so the drag from (20,
    // 10) to (220, 160) selects 200 x 150. To the right of the selection 300 - 220 = 80 pixels
    // remain.
    VclTest::Drag(w->ImageView->ShownControl(), 20, 10, w->ImageView->ShownControl(), 220, 160);
    EXPECT_EQ(std::string(f->KaIntEdit3->Text().c_str()), "80");
    f->CropButton->Click();
    EXPECT_EQ(w->ImageView->Current().Width, 200);
    EXPECT_EQ(w->ImageView->Current().Height, 150);
    // Rotate by 3.5 degrees, add an arrow, undo twice, redo once.
    f->RotationEdit->SetText("3,5");
    f->RotationButton->Click();
    const TRaster rotated = w->ImageView->Current();
    // Turning the picture leaves its corners uncovered, and they are filled with white. Before the
    // rotation this pixel was the blue of the sky.
    EXPECT_EQ(rotated.At(0, 0), 0xFFFFFFFFu);
    f->KaPageControl1->SelectNextPage(true);
    f->StampButtons[16]->Click();
    EXPECT_EQ(w->ImageView->AnnotationCount(), 1);
    Screenshot(main, "picture_window_editor");
    f->KaPageControl1->SelectNextPage(true);  // back: the arrow is burnt in
    EXPECT_EQ(w->ImageView->AnnotationCount(), 0);
    const TRaster withArrow = w->ImageView->Current();
    EXPECT_NE(withArrow, rotated);
    // Crop, rotation and arrow are three edits, which the count matches. The undos below go back
    // to the rotated and then the cropped picture.
    EXPECT_EQ(f->HistoryCount(), 3);
    EXPECT_EQ(f->HistoryPosition(), 2);
    f->UndoButton->Click();
    EXPECT_EQ(w->ImageView->Current(), rotated);
    f->UndoButton->Click();
    const TRaster cropped = w->ImageView->Current();
    EXPECT_EQ(cropped.Width, 200);
    // The crop began at (20, 10) of the photograph, and row 10 lies in the blue part above row
    // 110.
    EXPECT_EQ(cropped.At(0, 0), 0xFF80B0F0u);
    // Redo follows the position: first the copy the last undo showed, then
    // the next newer one.
    f->KaButton4->Click();
    EXPECT_EQ(w->ImageView->Current(), cropped);
    f->KaButton4->Click();
    EXPECT_EQ(w->ImageView->Current(), rotated);
    w->SaveButton->Click();
    VclTest::ProcessMessages();
    EXPECT_EQ(DocumentCount(), 0);
    const std::string bytes = ReadBytes(file);
    EXPECT_EQ(imaging::DetectFormat(bytes), imaging::TImageFormat::Png);
    // PNG loses nothing, so the pixels can be compared exactly. The last redo left the rotated
    // picture in the view, so that one is written and not the one with the arrow.
    EXPECT_EQ(imaging::ReadImage(bytes).Pages.front(), rotated);
}

// Stamps still placed when "Ok" is pressed are written with the picture.
TEST_F(PictureDocumentTest, OkWritesPlacedStampsAndAJpegStaysJpeg)
{
    // The picture is all white, so red pixels in the result can come only from the stamp.
    const TKaString file = WritePicture("znacka.jpg", {Filled(200, 150, 0xFFFFFFFFu)});
    TFFotoEditorMDI* w = Open(file);
    ASSERT_NE(w, nullptr);
    // The page is not turned back before "Ok", because turning back would burn the stamp in and
    // the save would have nothing left to do.
    w->FotoEditor->KaPageControl1->SelectNextPage(true);
    w->FotoEditor->AddStamp("Sipka03");
    ASSERT_EQ(w->ImageView->AnnotationCount(), 1);
    w->SaveButton->Click();
    VclTest::ProcessMessages();
    const std::string bytes = ReadBytes(file);
    EXPECT_EQ(imaging::DetectFormat(bytes), imaging::TImageFormat::Jpeg);
    const TRaster written = imaging::ReadImage(bytes).Pages.front();
    // The limits are loose because of the JPEG's losses. White is not counted, as its green is 255
    // and the limit is 80.
    int red = 0;
    for (std::uint32_t p : written.Pixels)
        if (((p >> 16) & 0xFF) > 150 && ((p >> 8) & 0xFF) < 80) ++red;
    EXPECT_GT(red, 100);
}

TEST_F(PictureDocumentTest, ZoomButtonsAndFitting)
{
    TFFotoEditorMDI* w = Open(WritePicture("velky.jpg", {Filled(3000, 2000, 0xFF336699u)}));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->ImageView->Fitting());
    const int fitted = w->ImageView->Zoom();
    EXPECT_LT(fitted, 100);
    EXPECT_EQ(std::string(w->ZoomLabel->Caption().c_str()), std::to_string(fitted) + " %");
    w->ZoomInButton->Click();
    EXPECT_GT(w->ImageView->Zoom(), fitted);
    EXPECT_FALSE(w->ImageView->Fitting());
    // Zooming in stops where the shown picture would grow too large.
    for (int i = 0; i < 30; ++i) w->ZoomInButton->Click();
    // Thirty clicks are more than the limit needs, so the surplus ones show that the zoom stays
    // put there.
    EXPECT_EQ(w->ImageView->Zoom(), w->ImageView->ZoomLimit());
    // The limit depends on the picture's size: 3000 x 2000 at 200 % would already be 6000 x 4000,
    // or 24 million pixels to show.
    EXPECT_LT(w->ImageView->ZoomLimit(), imaging::TImageView::MaxZoom);
    EXPECT_LE(static_cast<long long>(w->ImageView->Shown()->Width()) * w->ImageView->Shown()->Height(),
              imaging::TImageView::MaxShownPixels);
    for (int i = 0; i < 30; ++i) w->ZoomOutButton->Click();
    EXPECT_EQ(w->ImageView->Zoom(), imaging::TImageView::MinZoom);
    w->FitButton->Click();
    EXPECT_EQ(w->ImageView->Zoom(), fitted);
    EXPECT_FALSE(w->PrevPageButton->Visible());
    Screenshot(main, "picture_window_fitted");
}

TEST_F(PictureDocumentTest, LargeJpegIsShownReducedAndOkKeepsItsFullResolution)
{
    // Four blocks instead of one colour, so that a shifted, cropped or mixed-up picture is
    // noticed.
    const TKaString file = WritePicture("velka_foto.jpg", {Blocks(4000, 3000, kWarm)});
    const std::string before = ReadBytes(file);
    TFFotoEditorMDI* w = Open(file);
    ASSERT_NE(w, nullptr);
    // Shown fitted from a reduced decoding, the zoom that of the picture.
    EXPECT_TRUE(w->ImageView->Reduced());
    EXPECT_TRUE(w->ImageView->Fitting());
    EXPECT_EQ(w->ImageView->PageWidth(), 4000);
    EXPECT_EQ(w->ImageView->PageHeight(), 3000);
    const int zoom = w->ImageView->Zoom();
    EXPECT_EQ(std::string(w->ZoomLabel->Caption().c_str()), std::to_string(zoom) + " %");
    // The zoom is measured against the full 4000 pixels, not against the reduced decoding; a zoom
    // of 15, for example, would give a shown width of 600.
    EXPECT_EQ(w->ImageView->Shown()->Width(), 4000 * zoom / 100);
    ExpectBlocks(imaging::FromBitmap(*w->ImageView->Shown()), kWarm);
    Screenshot(main, "picture_window_large_jpeg");
    // The document holds the picture at its own size.
    auto* doc = dynamic_cast<TKaFotoDocument*>(Active());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->Picture().Pages.at(0).Width, 4000);
    // Asking the document for the full picture must not make the view give up its reduced one.
    EXPECT_TRUE(w->ImageView->Reduced());

    // "Ok" on the unchanged picture gives the file back byte for byte.
    w->SaveButton->Click();
    VclTest::ProcessMessages();
    EXPECT_EQ(DocumentCount(), 0);
    EXPECT_EQ(ReadBytes(file), before);

    // Changed in the window, it is written at full size.
    w = Open(file);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->ImageView->Reduced());
    // Asking for the pages to edit them gives the full-size picture, though the view was reduced
    // until now.
    TRaster& page = w->ImageView->Pages().at(0);
    EXPECT_EQ(page.Width, 4000);
    // The first 1000 columns are exactly block 0, as 4000 / 4 = 1000.
    for (int y = 0; y < page.Height; ++y)
        for (int x = 0; x < 1000; ++x) page.At(x, y) = kCold[0];
    w->ImageView->PagesChanged();
    w->SaveButton->Click();
    VclTest::ProcessMessages();
    EXPECT_EQ(DocumentCount(), 0);
    imaging::TImageFile back = imaging::ReadImageFile(AnsiString(file.c_str()));
    ASSERT_EQ(back.Pages.size(), 1u);
    EXPECT_EQ(back.Pages[0].Width, 4000);
    EXPECT_EQ(back.Pages[0].Height, 3000);
    const std::uint32_t changed[4] = {kCold[0], kWarm[1], kWarm[2], kWarm[3]};
    ExpectBlocks(back.Pages[0], changed);

    // Another large picture loaded into the window, still reduced, is what
    // "Ok" writes: at its full size, not the window's.
    const TKaString other = WritePicture("jina_foto.jpg", {Blocks(4800, 3200, kCold)});
    w = Open(file);
    ASSERT_NE(w, nullptr);
    // Only the window's picture is replaced. The document keeps its own file name, so the result
    // is read back from the first file, now with the second picture's size.
    ASSERT_TRUE(w->LoadFile(other));
    ASSERT_TRUE(w->ImageView->Reduced());
    w->SaveButton->Click();
    VclTest::ProcessMessages();
    EXPECT_EQ(DocumentCount(), 0);
    back = imaging::ReadImageFile(AnsiString(file.c_str()));
    EXPECT_EQ(back.Pages.at(0).Width, 4800);
    EXPECT_EQ(back.Pages.at(0).Height, 3200);
    ExpectBlocks(back.Pages[0], kCold);
}

TEST_F(PictureDocumentTest, ReadOnlyFormatsShowButOkCannotWriteThem)
{
    const unsigned char gif[] = {'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0x80, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF, 0x2C, 0,
                                 0, 0, 0, 2, 0, 1, 0, 0, 2, 2, 0x44, 0x0A, 0, 0x3B};
    TBmpImage bmp;
    bmp.SetSize(8, 6);
    const TKaString bmpFile = folder->File("plan.bmp");
    bmp.SaveToFile(AnsiString(bmpFile.c_str()));
    // The size is given because the data contains zero bytes; a string made from the bare pointer
    // would end at the first of them.
    const TKaString files[] = {bmpFile, WriteBytes("znak.gif", std::string(reinterpret_cast<const char*>(gif), sizeof gif)),
                               WriteBytes("mapa.pgm", "P2\n3 2\n255\n0 128 255\n255 128 0\n")};
    for (const TKaString& f : files) {
        TFFotoEditorMDI* w = Open(f);
        ASSERT_NE(w, nullptr) << Utf8(f);
        EXPECT_FALSE(w->ImageView->Empty()) << Utf8(f);
    }
    // A changed BMP cannot be written: the Czech error, the file and the
    // window stay.
    TFFotoEditorMDI* w = Open(bmpFile);
    ASSERT_NE(w, nullptr);
    const std::string before = ReadBytes(bmpFile);
    w->ImageView->Pages()[0] = Filled(2, 2, 0xFF000000u);
    // Boxes left from earlier steps would otherwise satisfy the check for the error.
    boxes.boxes.clear();
    w->SaveButton->Click();
    VclTest::ProcessMessages();
    EXPECT_TRUE(boxes.Has("ve formátu BMP"));
    EXPECT_EQ(ReadBytes(bmpFile), before);
    EXPECT_EQ(ActiveWindow(), w);
    // The document keeps the picture it can write back unchanged.
    auto* doc = static_cast<TKaFotoDocument*>(Active());
    // The refused save must not leave the changed page in the document, so a later Write still
    // gives the bytes of the file.
    EXPECT_FALSE(doc->Changed());
    TMemoryStream body;
    doc->Write(&body);
    EXPECT_EQ(std::string(static_cast<const char*>(body.Memory()), static_cast<size_t>(body.Size())), before);
    // "Zrušit" closes without writing.
    w->CancelButton->Click();
    VclTest::ProcessMessages();
    EXPECT_EQ(ReadBytes(bmpFile), before);
}

TEST_F(PictureDocumentTest, DamagedOrUnreadableFilesGiveTheCzechError)
{
    const TKaString bad = WriteBytes("vadny.jpg", "\xFF\xD8\xFF\xE0 not really");
    const TKaString pcx = WriteBytes("obr.pcx", std::string("\x0A\x05\x01\x08 pcx", 8));
    // The explicit length matters here: the data starts with a zero byte, and without the 8 the
    // string would be empty.
    const TKaString tga = WriteBytes("obr.tga", std::string("\0\0\x02\0\0\0\0\0", 8));
    std::string cut = imaging::WriteImage({Filled(50, 50, 0xFF00FF00u)}, imaging::TImageFormat::Png);
    const TKaString truncated = WriteBytes("pulka.png", cut.substr(0, cut.size() / 2));
    // A large JPEG cut inside its header, and one whose Huffman table is damaged.
    const std::string jpeg = imaging::WriteImage({Blocks(2400, 1600, kWarm)}, imaging::TImageFormat::Jpeg);
    // FF DA opens the compressed image data of a JPEG, so the file ends where its header does.
    const TKaString cutJpeg = WriteBytes("useknuta.jpg", jpeg.substr(0, jpeg.find("\xFF\xDA")));
    std::string table = jpeg;
    const size_t dht = table.find("\xFF\xC4");
    ASSERT_NE(dht, std::string::npos);
    // After FF C4 come two bytes of length and one table number, so the 16 code counts start at
    // offset 5. Set to 255 each, they promise 16 * 255 = 4080 codes, far more than a table can
    // hold.
    for (int i = 0; i < 16; ++i)
        table[dht + 5 + i] = '\xFF';
    const TKaString badTable = WriteBytes("tabulka.jpg", table);
    const struct {
        TKaString file;
        const char* text;
    } cases[] = {{bad, "poškozen"},       {pcx, "formát PCX"},      {tga, "formát TGA"},
                 {truncated, "poškozen"}, {cutJpeg, "poškozen"}, {badTable, "poškozen"}};
    for (const auto& c : cases) {
        boxes.boxes.clear();
        // Open is not used here, because the click itself has to be watched for exceptions.
        AnswerFileDialog(c.file, 3);
        EXPECT_NO_THROW(main->BOpen->Click());
        EXPECT_TRUE(boxes.Has("Obrázek nelze načíst")) << Utf8(c.file);
        EXPECT_TRUE(boxes.Has(c.text)) << Utf8(c.file);
    }
    // Loaded into an open window, a damaged JPEG gives the error and an empty view.
    TFFotoEditorMDI* w = Open(WritePicture("dobra.jpg", {Filled(40, 30, 0xFF808080u)}));
    ASSERT_NE(w, nullptr);
    for (const TKaString& f : {cutJpeg, badTable}) {
        boxes.boxes.clear();
        EXPECT_FALSE(w->LoadFile(f));
        EXPECT_TRUE(boxes.Has("poškozen")) << Utf8(f);
        // The first file shows that the good picture does not stay in the view after a failed
        // load; the second starts from a view already empty.
        EXPECT_TRUE(w->ImageView->Empty());
    }
}

TEST_F(PictureDocumentTest, ApplicationStatusOpensPicturesAsPictureDocuments)
{
    // The extension is in capitals on purpose: it has to be recognised like .jpg.
    const TKaString file = WritePicture("dum.JPG", {Filled(16, 16, 0xFFFFFFFFu)});
    KalixBasedApplication->OpenDocument(file);
    ASSERT_EQ(DocumentCount(), 1);
    EXPECT_STREQ(Active()->GetName(), "TKaFotoDocument");
    // The copy of the registry has its own picture.
    std::unique_ptr<TKaBasic> copy(Active()->Duplicate());
    auto* c = dynamic_cast<TKaFotoDocument*>(copy.get());
    ASSERT_NE(c, nullptr);
    auto* original = static_cast<TKaFotoDocument*>(Active());
    EXPECT_EQ(c->Picture().Pages, original->Picture().Pages);
    // If the two documents shared their pages, the original's width would drop from 16 to 1 here.
    c->SetPages({Filled(1, 1, 0xFF000000u)});
    EXPECT_EQ(original->Picture().Pages.at(0).Width, 16);
    EXPECT_EQ(c->FileName, file);
}

TEST_F(PictureDocumentTest, StreamsOfDamagedBytesRaiseTheCzechErrorAndKeepThePicture)
{
    TKaFotoDocument doc;
    const TKaString good = WritePicture("ok.png", {Filled(5, 4, 0xFF0000FFu)});
    {
        TFileStream f(AnsiString(good.c_str()), fmOpenRead | fmShareDenyNone);
        doc.Read(&f);
    }
    ASSERT_EQ(doc.Picture().Pages.at(0).Width, 5);
    // Apart from the empty string and the 1000 filler bytes, each is a valid beginning with
    // nothing usable after it. In the TIFF one the directory offset is 8, which is already the end
    // of its 8 bytes.
    const std::string cases[] = {std::string(), std::string("\x89PNG\r\n\x1a\n", 8), std::string("BM\x01\x02", 4),
                                 std::string("II*\0\x08\0\0\0", 8), std::string(1000, '\xFF'), "GIF89a"};
    for (const std::string& bytes : cases) {
        TMemoryStream s;
        if (!bytes.empty())
            s.Write(bytes.data(), static_cast<int>(bytes.size()));
        // Writing leaves the position at the end. Without the rewind, Read would find no bytes and
        // every case would repeat the empty one.
        s.Seek(0, soFromBeginning);
        EXPECT_THROW(doc.Read(&s), EKaException) << bytes.size();
        // The picture read earlier must survive each failure, so reading may replace it only once
        // the new bytes have been decoded.
        EXPECT_EQ(doc.Picture().Pages.at(0).Width, 5);
    }
    // The stream form is the picture file itself.
    TMemoryStream out;
    doc.Write(&out);
    out.Seek(0, soFromBeginning);
    TKaFotoDocument again;
    again.Read(&out);
    EXPECT_EQ(again.Picture().Pages.at(0).Height, 4);
    EXPECT_EQ(again.Picture().Format, imaging::TImageFormat::Png);
    // Saved under another name, a picture takes that name's format.
    again.FileName = folder->File("jinak.tif");
    TMemoryStream tiff;
    again.Write(&tiff);
    EXPECT_EQ(imaging::DetectFormat(std::string_view(static_cast<const char*>(tiff.Memory()), 4)),
              imaging::TImageFormat::Tiff);
    // An empty picture writes nothing.
    TKaFotoDocument empty;
    TMemoryStream none;
    empty.Write(&none);
    EXPECT_EQ(none.Size(), 0);
}

TEST_F(PictureDocumentTest, AutoSaveSnapshotsNeverAskForAFile)
{
    int asked = 0;
    pictureDialogHandler = vestora_test::ScopedHook(SetPictureDialogHandler, [&](TPictureFileDialog*) {
        ++asked;
        return false;
    });
    TKaFotoDocument unnamed;
    // The snapshot is tried on an empty document with and without a path, then with pages, as an
    // unnamed document is the one whose saving would ask for a file.
    unnamed.WriteToAutoSaveStreamWH(folder->File("obnova.tmp"));
    unnamed.WriteToAutoSaveStream();
    unnamed.SetPages({Filled(3, 3, 0xFFFFFFFFu)});
    unnamed.WriteToAutoSaveStreamWH(folder->File("obnova.tmp"));
    EXPECT_EQ(asked, 0);
    // Changed pages without a name are kept as PNG in the snapshot.
    TMemoryStream body;
    unnamed.Write(&body);
    // Without a file name there is no extension to choose the format by.
    EXPECT_EQ(imaging::DetectFormat(std::string_view(static_cast<const char*>(body.Memory()), static_cast<size_t>(body.Size()))),
              imaging::TImageFormat::Png);
    // The path given for the snapshot must not become the document's own name.
    EXPECT_TRUE(unnamed.FileName.IsEmpty());
}

TEST_F(PictureDocumentTest, ApplicationStatusOpensRtfAsTextDocuments)
{
    const TKaString file = folder->File("zprava.rtf");
    {
        // The inner block closes the stream, so the text is on disk before the document is opened.
        std::ofstream out(Native(file), std::ios::binary);
        out << "{\\rtf1\\ansi Zprava}";
    }
    KalixBasedApplication->OpenDocument(file);
    ASSERT_EQ(DocumentCount(), 1);
    EXPECT_STREQ(Active()->GetName(), "TKaTextDocument");
}

}  // namespace
