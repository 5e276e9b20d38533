// The photo editor: the fill and its colour matching, the highlighters,
// slider runs and the ten-step history, selection and crop, paste, stamps,
// rotation, and the modal editor's close questions and the file it writes.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaPageControl.h"
#include "Kalix/controls/KaTrackBar.h"
#include "Kalix/core/Kaexception.h"
#include "photo/FFotoEditor.h"
#include "photo/FFotoEditorFrame.h"
#include "shell/Ending.h"
#include "platform/imaging/ImageClipboard.h"
#include "platform/imaging/ImageView.h"
#include "platform/imaging/Imaging.h"
#include "platform/imaging/Transforms.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Testing.h"
#include "platform/win/Codepage.h"
#include "support/RecordedBoxes.h"
#include "support/ScopedHook.h"
#include "support/TestStrings.h"

using vestora_test::Raw;

using imaging::TRaster;

namespace {

std::uint32_t Rgb(int r, int g, int b) { return 0xFF000000u | (unsigned(r) << 16) | (unsigned(g) << 8) | unsigned(b); }
const std::uint32_t White = 0xFFFFFFFFu, Black = 0xFF000000u, Green = 0xFF00FF00u, Yellow = 0xFFFFFF00u;
using vestora_test::ScreensDir;

// Message boxes answered from a script, then No, and recorded.
struct EditorBoxes : vestora_test::Boxes {
    EditorBoxes() : vestora_test::Boxes(KaBox::IdNo) {}
};

// A white picture with a black vertical line down the middle column.
TRaster Divided(int w, int h)
{
    TRaster img(w, h, White);
    for (int y = 0; y < h; ++y) img.At(w / 2, y) = Black;
    return img;
}

class FotoEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetFotoEditorGraphicsFolder(TKaString((VESTORA_PROGRAM_DIR "/Graphics").c_str()));
        window.reset(CreateComponent<TFFotoEditor>(nullptr));
        frame = window->FFotoEditorFrame1;
        view = frame->KaImageScrollBox1;
        VclTest::ShowAndActivate(window.get());
    }
    void TearDown() override
    {
        modalRunner.Restore();
        window.reset();
        SetFotoEditorGraphicsFolder("");
        std::filesystem::remove_all(dir);
    }
    void Show(TRaster picture, int zoom = 100)
    {
        frame->SetPicture(std::move(picture));
        view->SetZoom(zoom);
        VclTest::ProcessMessages();
    }
    void SecondTab()
    {
        if (frame->KaPageControl1->ActivePageIndex() != 1) frame->KaPageControl1->SelectNextPage(true);
        VclTest::ProcessMessages();
    }
    void FirstTab()
    {
        if (frame->KaPageControl1->ActivePageIndex() != 0) frame->KaPageControl1->SelectNextPage(true);
        VclTest::ProcessMessages();
    }
    void ClickAt(int x, int y) { VclTest::Click(view->ShownControl(), x, y); }
    void ClickButton(TControl* b) { VclTest::Click(b, b->Width() / 2, b->Height() / 2); }
    void MoveSlider(TKaTrackBar* t, int steps)
    {
        t->SetFocus();
        for (int i = 0; i < std::abs(steps); ++i) VclTest::PressKey(steps > 0 ? VK_RIGHT : VK_LEFT);
    }
    std::string File(const char* name)
    {
        std::filesystem::create_directories(dir);
        return (dir / name).string();
    }
    const TRaster& Picture() { return frame->Picture(); }

    std::filesystem::path dir = std::filesystem::temp_directory_path() / "foto_editor_test";
    std::unique_ptr<TFFotoEditor> window;
    TFFotoEditorFrame* frame = nullptr;
    imaging::TImageView* view = nullptr;
    vestora_test::ScopedHook modalRunner;
};

TEST(ColorsMatch, TheMeanRuleAndTheChannelRule)
{
    struct {
        std::uint32_t colour, reference;
        int tolerance;
        bool match;
    } cases[] = {
        {Rgb(100, 100, 100), Rgb(130, 70, 100), 15, true},   // within 15 of the mean 100
        {Rgb(130, 70, 100), Rgb(100, 100, 100), 15, false},  // the reverse: neither rule
        {Rgb(110, 85, 100), Rgb(100, 100, 100), 15, true},   // each channel within 15
        {Rgb(116, 100, 100), Rgb(100, 100, 100), 15, false},
        {Rgb(200, 200, 200), Rgb(200, 200, 200), 0, true},   // tolerance 0: only the same colour
        {Rgb(201, 200, 200), Rgb(200, 200, 200), 0, false},
        {Rgb(0, 0, 0), Rgb(60, 0, 0), 45, true},              // black against the region (60, 0, 0)
        {Rgb(60, 0, 0), Rgb(0, 0, 0), 45, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColorsMatch(c.colour, c.reference, c.tolerance), c.match)
            << std::hex << c.colour << " against " << c.reference << " at " << std::dec << c.tolerance;
    EXPECT_FALSE(ColorsMatch(White, White, 45, false));  // a point outside the picture
}

TEST(FloodFillTest, ExactColourThinLinesAndAMatchingFillColourEnd)
{
    // Tolerance 0 takes only the exact colour.
    TRaster img(6, 1, Rgb(200, 200, 200));
    img.At(3, 0) = Rgb(201, 200, 200);
    FloodFill(img, 0, 0, Rgb(200, 200, 200), Green, 0);
    EXPECT_EQ(img.At(2, 0), Green);
    EXPECT_EQ(img.At(3, 0), Rgb(201, 200, 200));
    EXPECT_EQ(img.At(4, 0), Rgb(200, 200, 200));
    // A one-pixel vertical line is filled along its length.
    TRaster line(9, 50, Black);
    for (int y = 0; y < 50; ++y) line.At(4, y) = White;
    FloodFill(line, 4, 25, White, Green, 15);
    for (int y = 0; y < 50; ++y) EXPECT_EQ(line.At(4, y), Green) << y;
    EXPECT_EQ(line.At(3, 25), Black);
    // The fill colour black matches the region (60, 0, 0) at 45: it ends all the same.
    TRaster dark(300, 200, Rgb(60, 0, 0));
    FloodFill(dark, 150, 100, Rgb(60, 0, 0), Black, 45);
    for (std::uint32_t p : dark.Pixels) ASSERT_EQ(p, Black);
}

TEST_F(FotoEditorTest, TheFillGreensTheAreaAndKeepsTheLine)
{
    Show(Divided(40, 30));
    SecondTab();
    EXPECT_EQ(frame->FillSensitivityTrackBar->Position(), 15);
    ClickButton(frame->FillButtons[0]);
    EXPECT_TRUE(frame->FillButtons[0]->Down());
    EXPECT_EQ(view->ViewCursor(), crKyblik);
    EXPECT_EQ(view->MouseMode(), imaging::mmAnnotation);
    ClickAt(5, 5);
    for (int y = 0; y < 30; ++y) {
        EXPECT_EQ(Picture().At(19, y), Green);
        EXPECT_EQ(Picture().At(20, y), Black);
        EXPECT_EQ(Picture().At(21, y), White);
    }
    EXPECT_EQ(frame->HistoryCount(), 1);
    EXPECT_EQ(frame->LastOperation(), foFill);
    const TRaster once = Picture();
    ClickAt(6, 6);  // into the green again: nothing changes
    EXPECT_EQ(Picture(), once);
    // At 200 % the point is halved (truncated): (61, 3) is the picture's (30, 1).
    view->SetZoom(200);
    ClickButton(frame->FillButtons[4]);  // black
    ClickAt(61, 3);
    EXPECT_EQ(Picture().At(30, 1), Black);
    EXPECT_EQ(Picture().At(39, 29), Black);
    EXPECT_EQ(Picture().At(5, 5), Green);
    // The button up again: the mouse no longer fills.
    ClickButton(frame->FillButtons[4]);
    EXPECT_FALSE(frame->FillButtons[4]->Down());
    EXPECT_EQ(view->ViewCursor(), crDefault);
}

TEST_F(FotoEditorTest, HighlightersPaintWhatIsBrighterThanTheirColour)
{
    TRaster paper(60, 20, White);
    for (int x = 10; x < 50; ++x) paper.At(x, 10) = Black;  // a line of text
    paper.At(5, 5) = Rgb(100, 100, 100);
    Show(paper);
    SecondTab();
    ClickButton(frame->HiLiteButtons[1]);  // yellow
    EXPECT_EQ(frame->CurrentColour(), Yellow);
    EXPECT_EQ(view->ViewCursor(), crKrizek);
    EXPECT_EQ(view->MouseMode(), imaging::mmQuickSelect);
    VclTest::Drag(view->ShownControl(), 0, 0, view->ShownControl(), 59, 19);
    EXPECT_EQ(Picture().At(0, 0), Yellow);
    EXPECT_EQ(Picture().At(59, 19), Yellow);
    EXPECT_EQ(Picture().At(20, 10), Black);
    EXPECT_EQ(Picture().At(5, 5), Rgb(100, 100, 100));  // darker than yellow's 360
    EXPECT_EQ(frame->LastOperation(), foHighlight);
    // The black highlighter (magnitude 0) takes every pixel that is not black.
    ClickButton(frame->HiLiteButtons[4]);
    EXPECT_FALSE(frame->HiLiteButtons[1]->Down());
    VclTest::Drag(view->ShownControl(), 0, 0, view->ShownControl(), 29, 19);
    EXPECT_EQ(Picture().At(5, 5), Black);
    EXPECT_EQ(Picture().At(29, 0), Black);
    EXPECT_EQ(Picture().At(30, 0), Yellow);
    EXPECT_EQ(frame->HistoryCount(), 2);
}

TEST_F(FotoEditorTest, ASliderRunIsOneStepAndUndoRedoFollowThePosition)
{
    TRaster original(20, 10, Rgb(100, 120, 140));
    Show(original);
    MoveSlider(frame->BrightnessTrackBar, 10);
    MoveSlider(frame->BrightnessTrackBar, 10);
    EXPECT_EQ(frame->BrightnessTrackBar->Position(), 20);
    EXPECT_EQ(frame->HistoryCount(), 1);
    EXPECT_EQ(Picture(), imaging::Brightness(original, 20));
    MoveSlider(frame->ContrastTrackBar, 3);
    EXPECT_EQ(frame->HistoryCount(), 2);
    EXPECT_EQ(Picture(), imaging::Contrast(imaging::Brightness(original, 20), 3, true));
    // Undo shows the copy at the position: the picture before the contrast.
    EXPECT_FALSE(frame->KaButton4->Enabled());
    EXPECT_TRUE(frame->KaButton3->Enabled());
    ClickButton(frame->UndoButton);
    EXPECT_EQ(Picture(), imaging::Brightness(original, 20));
    EXPECT_TRUE(frame->KaButton4->Enabled());
    ClickButton(frame->UndoButton);
    EXPECT_EQ(Picture(), original);
    EXPECT_FALSE(frame->KaButton3->Enabled());
    ClickButton(frame->KaButton4);
    EXPECT_EQ(Picture(), imaging::Brightness(original, 20));
    EXPECT_FALSE(frame->KaButton4->Enabled());
    // After an undo a new operation drops the newer copies and disables "Opakovat".
    ClickButton(frame->UndoButton);
    EXPECT_TRUE(frame->KaButton4->Enabled());
    ClickButton(frame->GrayButton);
    EXPECT_FALSE(frame->KaButton4->Enabled());
    EXPECT_EQ(frame->HistoryCount(), 2);
    ClickButton(frame->KaButton4);  // nothing newer
    EXPECT_EQ(Picture(), imaging::Grey(imaging::Brightness(original, 20)));
}

TEST_F(FotoEditorTest, ElevenOperationsKeepTenCopies)
{
    Show(TRaster(10, 10, Rgb(0, 0, 0)));
    std::vector<TRaster> before;
    for (int i = 0; i < 11; ++i) {
        before.push_back(Picture());
        ClickButton(frame->KaButton2);  // "Orámovat"
        TRaster& p = view->Current();    // a mark per step
        p.At(8, 8) = Rgb(i + 1, 0, 0);
    }
    EXPECT_EQ(frame->HistoryCount(), 10);
    for (int i = 0; i < 11; ++i) {
        ClickButton(frame->UndoButton);
        const int expected = std::max(10 - i, 1);
        EXPECT_EQ(Picture().At(8, 8), before[static_cast<size_t>(expected)].At(8, 8)) << "undo " << i + 1;
    }
}

TEST_F(FotoEditorTest, ASelectionFillsTheMarginsAndCropCutsThem)
{
    Show(TRaster(200, 100, White), 200);
    VclTest::Drag(view->ShownControl(), 10, 20, view->ShownControl(), 110, 70);
    EXPECT_EQ(Raw(frame->KaIntEdit1->Text()), "5");
    EXPECT_EQ(Raw(frame->KaIntEdit2->Text()), "10");
    EXPECT_EQ(Raw(frame->KaIntEdit3->Text()), "145");
    EXPECT_EQ(Raw(frame->KaIntEdit4->Text()), "65");
    EXPECT_EQ(Raw(frame->SelectLabel->Caption()), "výběr: (5,10),(55,35)");
    EXPECT_EQ(Raw(frame->ResolutionLabel->Caption()), "[200 x 100]");
    EXPECT_EQ(Raw(frame->ZoomEdit->Text()), "200");
    ClickButton(frame->CropButton);
    EXPECT_EQ(Picture().Width, 50);
    EXPECT_EQ(Picture().Height, 25);
    EXPECT_EQ(Raw(frame->ResolutionLabel->Caption()), "[50 x 25]");
    EXPECT_EQ(Raw(frame->ResizeEditX->Text()), "50");
    EXPECT_EQ(Raw(frame->ResizeEditY->Text()), "25");
    // The selection and the margins are gone.
    EXPECT_FALSE(view->HasSelection());
    EXPECT_EQ(Raw(frame->SelectLabel->Caption()), "");
    EXPECT_EQ(Raw(frame->KaIntEdit3->Text()), "0");
}

TEST_F(FotoEditorTest, ResizeByPercentAndToPixels)
{
    Show(TRaster(101, 75, Rgb(10, 20, 30)));
    frame->ResizeEdit->SetText("50");
    ClickButton(frame->ResizeButton);
    EXPECT_EQ(Picture().Width, 51);
    EXPECT_EQ(Picture().Height, 38);
    EXPECT_EQ(Picture().At(25, 19), Rgb(10, 20, 30));
    frame->ResizeEditX->SetText("30");
    frame->ResizeEditY->SetText("abc");
    ClickButton(frame->ResizeButton2);  // not a whole number: nothing
    EXPECT_EQ(Picture().Width, 51);
    EXPECT_EQ(frame->HistoryCount(), 1);
    frame->ResizeEditY->SetText("20");
    ClickButton(frame->ResizeButton2);
    EXPECT_EQ(Picture().Width, 30);
    EXPECT_EQ(Picture().Height, 20);
    // The zoom field refuses below 1 %; 1 % is taken.
    TRecordingMessageBoxUI refusals;
    TScopedMessageBoxUI scope(&refusals);
    frame->ZoomEdit->SetText("0");
    frame->ZoomEdit->SetData(nullptr, sopWrite);
    EXPECT_EQ(refusals.Boxes.size(), 1u);
    EXPECT_NE(view->Zoom(), 0);
    frame->ZoomEdit->SetText("1");
    frame->ZoomEdit->SetData(nullptr, sopWrite);
    EXPECT_EQ(view->Zoom(), 1);
}

TEST_F(FotoEditorTest, RotationTurnsOnWhiteAndQuarterTurnsComeBack)
{
    TRaster coded(30, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) coded.At(x, y) = Rgb(x * 8, y * 12, 77);
    Show(coded);
    ClickButton(frame->RotationRightButton);
    EXPECT_EQ(Picture().Width, 20);
    ClickButton(frame->RotationLeftButton);
    EXPECT_EQ(Picture(), coded);
    frame->RotationEdit->SetText("3,5");
    ClickButton(frame->RotationButton);
    const TRaster& p = Picture();
    EXPECT_GT(p.Width, 30);
    for (auto [x, y] : {std::pair{0, 0}, {p.Width - 1, 0}, {0, p.Height - 1}, {p.Width - 1, p.Height - 1}})
        EXPECT_EQ(p.At(x, y), White) << x << "," << y;
    EXPECT_EQ(frame->LastOperation(), foRotate);
}

// Each step keeps the picture it started from: undo and redo after a quarter
// turn and a run of the brightness bar show exactly those pixels, and the
// bar moved again after an undo still works from the picture its run kept.
TEST_F(FotoEditorTest, UndoAndRedoAfterATurnAndABrightnessRunShowTheKeptPictures)
{
    TRaster original(3, 2);
    const std::uint32_t a = Rgb(10, 1, 2), b = Rgb(20, 3, 4), c = Rgb(30, 5, 6);
    const std::uint32_t d = Rgb(40, 7, 8), e = Rgb(50, 9, 10), f = Rgb(60, 11, 12);
    original.Pixels = {a, b, c, d, e, f};
    Show(original);
    ClickButton(frame->RotationRightButton);
    TRaster turned(2, 3);
    turned.Pixels = {d, a, e, b, f, c};
    EXPECT_EQ(Picture(), turned);
    // Four steps of the bar: 10 added to every channel.
    MoveSlider(frame->BrightnessTrackBar, 2);
    MoveSlider(frame->BrightnessTrackBar, 2);
    TRaster brighter(2, 3);
    brighter.Pixels = {Rgb(50, 17, 18), Rgb(20, 11, 12), Rgb(60, 19, 20), Rgb(30, 13, 14), Rgb(70, 21, 22), Rgb(40, 15, 16)};
    EXPECT_EQ(Picture(), brighter);
    EXPECT_EQ(frame->HistoryCount(), 2);
    ClickButton(frame->UndoButton);
    EXPECT_EQ(Picture(), turned);
    ClickButton(frame->UndoButton);
    EXPECT_EQ(Picture(), original);
    ClickButton(frame->KaButton4);
    EXPECT_EQ(Picture(), turned);
    // The history keeps the pictures steps started from: nothing newer.
    EXPECT_FALSE(frame->KaButton4->Enabled());
    ClickButton(frame->KaButton4);
    EXPECT_EQ(Picture(), turned);
    // One step more (five: 13 added), from the turned picture the run kept.
    ClickButton(frame->UndoButton);
    MoveSlider(frame->BrightnessTrackBar, 1);
    TRaster brightest(2, 3);
    brightest.Pixels = {Rgb(53, 20, 21), Rgb(23, 14, 15), Rgb(63, 22, 23), Rgb(33, 16, 17), Rgb(73, 24, 25), Rgb(43, 18, 19)};
    EXPECT_EQ(Picture(), brightest);
    EXPECT_EQ(frame->HistoryCount(), 2);
    // Undo now shows the copy at the position, the first; redo the next.
    ClickButton(frame->UndoButton);
    EXPECT_EQ(Picture(), original);
    ClickButton(frame->KaButton4);
    EXPECT_EQ(Picture(), turned);
}

// A step refused by the image layer (a side over 32768 pixels) leaves the
// picture shown as it was, while its message is open and after; the step
// stays in the history and undo shows the same picture.
TEST_F(FotoEditorTest, ARefusedResizeKeepsThePictureShown)
{
    TRaster original(3, 2);
    original.Pixels = {Rgb(1, 2, 3), Rgb(4, 5, 6), Rgb(7, 8, 9), Rgb(10, 11, 12), Rgb(13, 14, 15), Rgb(16, 17, 18)};
    Show(original);
    TRecordingMessageBoxUI boxes;
    TScopedMessageBoxUI scope(&boxes);
    TRaster duringBox;
    boxes.OnShow = [&](const TRecordingMessageBoxUI::TBox&) { duringBox = Picture(); };
    frame->ResizeEditX->SetText("40000");
    frame->ResizeEditY->SetText("10");
    ClickButton(frame->ResizeButton2);
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(duringBox, original);
    EXPECT_EQ(Picture(), original);
    EXPECT_EQ(Raw(frame->ResolutionLabel->Caption()), "[3 x 2]");
    EXPECT_EQ(frame->HistoryCount(), 1);
    ClickButton(frame->UndoButton);
    EXPECT_EQ(Picture(), original);
    // The next step starts from that picture.
    ClickButton(frame->RotationRightButton);
    TRaster turned(2, 3);
    turned.Pixels = {Rgb(10, 11, 12), Rgb(1, 2, 3), Rgb(13, 14, 15), Rgb(4, 5, 6), Rgb(16, 17, 18), Rgb(7, 8, 9)};
    EXPECT_EQ(Picture(), turned);
}

TEST_F(FotoEditorTest, PasteFillsTheSelectionOrReplacesThePicture)
{
    Show(TRaster(100, 50, White));
    imaging::SetClipboardImageBytes(imaging::WriteImage({TRaster(4, 4, Green)}, imaging::TImageFormat::Png),
                                    imaging::TImageFormat::Png);
    VclTest::Drag(view->ShownControl(), 10, 10, view->ShownControl(), 30, 20);
    ClickButton(frame->KaButton1);
    EXPECT_EQ(Picture().Width, 100);
    EXPECT_EQ(Picture().At(10, 10), Green);
    EXPECT_EQ(Picture().At(29, 19), Green);
    EXPECT_EQ(Picture().At(30, 20), White);
    EXPECT_EQ(Picture().At(9, 10), White);
    view->ClearSelection();
    ClickButton(frame->KaButton1);
    EXPECT_EQ(Picture(), TRaster(4, 4, Green));
    EXPECT_EQ(frame->HistoryCount(), 2);
    // A damaged picture on the clipboard: the Czech message, nothing changed.
    EditorBoxes boxes;
    imaging::SetClipboardImageBytes(std::string("\x89PNG\r\n\x1A\nbroken", 14), imaging::TImageFormat::Png);
    ClickButton(frame->KaButton1);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], Raw(TFFotoEditorFrame::PasteErrorText));
    EXPECT_EQ(Picture(), TRaster(4, 4, Green));
    EXPECT_EQ(frame->HistoryCount(), 2);
}

TEST_F(FotoEditorTest, StampsArePlacedMovedAndBurntInAsOneStep)
{
    Show(TRaster(60, 40, White));
    SecondTab();
    EXPECT_EQ(Raw(frame->StampButtons[0]->Hint), "Sipka01LB");
    EXPECT_FALSE(frame->StampButtons[0]->Glyph()->Empty());
    // The stamp (96 × 96) is larger than the picture: reduced to it.
    ClickButton(frame->StampButtons[16]);
    ASSERT_EQ(view->AnnotationCount(), 1);
    EXPECT_EQ(view->Annotation(0).Bounds, TRect(0, 0, 60, 40));
    EXPECT_TRUE(view->Annotation(0).Editing);
    EXPECT_EQ(frame->HistoryCount(), 0);
    EXPECT_EQ(frame->LastOperation(), foAddStamp);
    ClickButton(frame->DelAddImageButton);
    EXPECT_EQ(view->AnnotationCount(), 0);
    // On a large picture it goes to the middle of what is shown.
    Show(TRaster(400, 300, White));
    SecondTab();
    ClickButton(frame->StampButtons[18]);  // "Sipka23", an arrow to the left
    ASSERT_EQ(view->AnnotationCount(), 1);
    const TRect b = view->Annotation(0).Bounds;
    EXPECT_EQ(b.Width(), 96);
    EXPECT_EQ(b.left, std::min(200, view->ClientWidth() / 2) - 48);
    EXPECT_EQ(b.top, std::min(150, view->ClientHeight() / 2) - 48);
    const TRaster before = Picture();
    FirstTab();
    EXPECT_EQ(view->AnnotationCount(), 0);
    EXPECT_EQ(frame->HistoryCount(), 1);
    EXPECT_EQ(frame->LastOperation(), foBurnStamps);
    EXPECT_NE(Picture(), before);
    EXPECT_EQ(Picture().At(b.left + 48, b.top + 48), Rgb(220, 0, 0));  // the arrow's shaft
    EXPECT_EQ(Picture().At(b.left + 1, b.top + 1), White);             // see-through
    EXPECT_EQ(view->MouseMode(), imaging::mmSelect);
    ClickButton(frame->UndoButton);
    EXPECT_EQ(Picture(), before);
}

TEST_F(FotoEditorTest, AMissingStampIsAnEmptyAnnotationAndAMissingGlyphABlankButton)
{
    // A folder with the cursors only.
    std::filesystem::create_directories(dir / "graphics");
    for (const char* f : {"KRIZEK.png", "KYBLIK.png"})
        std::filesystem::copy_file(std::string(VESTORA_PROGRAM_DIR) + "/Graphics/" + f, dir / "graphics" / f);
    // Names are matched without regard to case.
    std::filesystem::rename(dir / "graphics" / "KRIZEK.png", dir / "graphics" / "krizek.PNG");
    SetFotoEditorGraphicsFolder(TKaString((dir / "graphics").string().c_str()));
    std::unique_ptr<TFFotoEditor> bare(CreateComponent<TFFotoEditor>(nullptr));
    TFFotoEditorFrame* f = bare->FFotoEditorFrame1;
    EXPECT_TRUE(f->StampButtons[0]->Glyph()->Empty());
    EXPECT_TRUE(f->HiLiteButtons[0]->Glyph()->Empty());
    f->SetPicture(TRaster(300, 200, White));
    f->AddStamp("Sipka01LB");
    ASSERT_EQ(f->KaImageScrollBox1->AnnotationCount(), 1);
    EXPECT_EQ(f->KaImageScrollBox1->Annotation(0).Bounds, TRect(0, 0, 100, 100));
    EXPECT_TRUE(f->KaImageScrollBox1->Annotation(0).Picture.Empty());
    // A missing cursor stops the editor with the message.
    std::filesystem::remove(dir / "graphics" / "KYBLIK.png");
    try {
        std::unique_ptr<TFFotoEditor> broken(CreateComponent<TFFotoEditor>(nullptr));
        ADD_FAILURE() << "no exception";
    } catch (const EKaException& e) {
        EXPECT_EQ(Raw(AnsiString(e.Message.c_str())), "napodarilo se nacist kurzor KYBLIK");
    }
}

// The modal editor on a picture file, driven inside its modal loop.
class ModalEditorTest : public FotoEditorTest {
protected:
    // Runs the editor on the file; `action` acts inside the modal loop.
    int Run(const std::string& file, std::function<void(TFFotoEditor*)> action)
    {
        modalRunner = vestora_test::ScopedHook(TFFotoEditor::ModalRunner, [&, action](TFFotoEditor* w) {
            auto timer = std::make_unique<TTimer>(nullptr);
            timer->SetInterval(1);
            TTimer* t = timer.get();
            bool done = false;
            timer->OnTimer = [&, t, w](TObject*) {
                t->SetEnabled(false);
                action(w);
                VclTest::ProcessMessages();
                done = true;
                // Left open by the action: closed here, answering No.
                if (w->Visible() && w->ModalResult() == mrNone) {
                    stayedOpen = true;
                    boxes.answers.push_back(KaBox::IdNo);
                    w->SetModalResult(mrAbort);
                }
            };
            timer->SetEnabled(true);
            const int r = w->ShowModal();
            EXPECT_TRUE(done);
            return r;
        });
        return EditPictureFile(TKaString(file.c_str()));
    }
    void Edit(TFFotoEditor* w) { w->FFotoEditorFrame1->GrayButton->Click(); }
    EditorBoxes boxes;
    bool stayedOpen = false;
};

TEST_F(ModalEditorTest, TheCloseQuestionDecidesTheResult)
{
    const std::string file = File("foto.png");
    const TRaster red(40, 30, Rgb(200, 30, 30));
    imaging::WriteImageFile(AnsiString(file.c_str()), {red});
    const TRaster grey = imaging::Grey(red);
    struct {
        const char* name;
        int answer;
        std::function<void(TFFotoEditor*)> close;
        int result;
        bool written;
    } cases[] = {
        {"Zrušit, Ano", KaBox::IdYes, [](TFFotoEditor* w) { w->FFotoEditorFrame1->CancelButton->Click(); }, mrOk, true},
        {"Zrušit, Ne", KaBox::IdNo, [](TFFotoEditor* w) { w->FFotoEditorFrame1->CancelButton->Click(); }, mrCancel, false},
        {"Ok, Ne", KaBox::IdNo, [](TFFotoEditor* w) { w->FFotoEditorFrame1->SaveButton->Click(); }, mrCancel, true},
        {"Ok, Ano", KaBox::IdYes, [](TFFotoEditor* w) { w->FFotoEditorFrame1->SaveButton->Click(); }, mrOk, true},
        {"close box, Ano", KaBox::IdYes, [](TFFotoEditor* w) { VclTest::CloseWindow(w); }, mrOk, true},
        {"close box, Ne", KaBox::IdNo, [](TFFotoEditor* w) { VclTest::CloseWindow(w); }, mrCancel, false},
    };
    for (const auto& c : cases) {
        imaging::WriteImageFile(AnsiString(file.c_str()), {red});
        boxes.texts.clear();
        boxes.answers = {c.answer};
        const int result = Run(file, [&](TFFotoEditor* w) {
            EXPECT_EQ(Raw(w->Caption()), "Editor fotografií");
            EXPECT_EQ(w->FFotoEditorFrame1->Picture(), red);
            Edit(w);
            c.close(w);
        });
        EXPECT_EQ(result, c.result) << c.name;
        ASSERT_EQ(boxes.texts.size(), 1u) << c.name;
        EXPECT_EQ(boxes.texts[0], "Chcete zapsat provedené změny?");
        EXPECT_EQ(boxes.captions[0], "Dotaz");
        EXPECT_EQ(boxes.flags[0], unsigned(KaBox::YesNo | KaBox::IconQuestion));
        EXPECT_EQ(imaging::ReadImageFile(AnsiString(file.c_str())).Pages.front(), c.written ? grey : red) << c.name;
    }
}

// The desktop ends the program while the editor is open: the ending's own
// routine runs inside the editor's modal loop, as the program's timer runs
// it. A changed picture is written and the editor returns OK, so that its
// caller takes it into the estimate (as the answer Ano would); an unchanged
// one is left alone. Nobody is asked.
TEST_F(ModalEditorTest, AnEndOfTheProgramWritesTheChangedPictureWithoutAQuestion)
{
    const std::string file = File("foto.png");
    const TRaster red(40, 30, Rgb(200, 30, 30));
    const TRaster grey = imaging::Grey(red);
    struct {
        const char* name;
        bool edited;
        int result;
        bool written;
    } cases[] = {
        {"changed", true, mrOk, true},
        {"unchanged", false, mrCancel, false},
    };
    for (const auto& c : cases) {
        imaging::WriteImageFile(AnsiString(file.c_str()), {red});
        boxes.texts.clear();
        stayedOpen = false;
        bool ending = false;
        int result = mrNone;
        {
            // The ending is this test's only: forgotten however the test ends.
            struct Forget {
                ~Forget() { ForgetEndingForTests(); }
            } forget;
            result = Run(file, [&](TFFotoEditor* w) {
                if (c.edited)
                    Edit(w);
                HandleTerminationRequest();
                ending = EndingOnTerminationRequest();
            });
        }
        EXPECT_TRUE(ending) << c.name;
        EXPECT_FALSE(stayedOpen) << c.name;
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_TRUE(boxes.texts.empty()) << c.name << ": " << (boxes.texts.empty() ? "" : boxes.texts[0]);
        EXPECT_EQ(imaging::ReadImageFile(AnsiString(file.c_str())).Pages.front(), c.written ? grey : red) << c.name;
    }
    // Forgotten: the next close asks again.
    imaging::WriteImageFile(AnsiString(file.c_str()), {red});
    boxes.texts.clear();
    boxes.answers = {KaBox::IdNo};
    EXPECT_EQ(Run(file, [&](TFFotoEditor* w) { Edit(w), VclTest::CloseWindow(w); }), mrCancel);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Chcete zapsat provedené změny?");
}

TEST_F(ModalEditorTest, OkWithAVanishedFileStaysOpenWithoutAQuestion)
{
    const std::string file = File("zmizela.png");
    imaging::WriteImageFile(AnsiString(file.c_str()), {TRaster(10, 10, White)});
    const int result = Run(file, [&](TFFotoEditor* w) {
        std::filesystem::remove(file);
        w->FFotoEditorFrame1->SaveButton->Click();
        VclTest::ProcessMessages();
        EXPECT_TRUE(boxes.texts.empty());
        EXPECT_EQ(w->ModalResult(), mrNone);
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(result, mrCancel);
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(ModalEditorTest, ThePictureIsWrittenInTheFormatOfItsExtension)
{
    for (const char* name : {"a.png", "b.jpg"}) {
        const std::string file = File(name);
        imaging::WriteImageFile(AnsiString(file.c_str()), {TRaster(16, 16, Rgb(40, 90, 200))});
        boxes.answers = {KaBox::IdYes};
        EXPECT_EQ(Run(file, [&](TFFotoEditor* w) { Edit(w), w->FFotoEditorFrame1->SaveButton->Click(); }), mrOk);
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(imaging::DetectFormat(bytes), std::string(name) == "a.png" ? imaging::TImageFormat::Png
                                                                              : imaging::TImageFormat::Jpeg)
            << name;
    }
    // A file that cannot be read: the Czech error and Cancel, no editor.
    const std::string damaged = File("poskozena.png");
    std::ofstream(damaged, std::ios::binary) << "not a picture";
    bool shown = false;
    EXPECT_EQ(Run(damaged, [&](TFFotoEditor*) { shown = true; }), mrCancel);
    EXPECT_FALSE(shown);
    EXPECT_FALSE(boxes.texts.empty());
}

TEST_F(FotoEditorTest, ScreensOfBothTabs)
{
    TRaster photo(640, 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            photo.At(x, y) = y < 260 ? Rgb(120 + y / 4, 170 + y / 6, 235) : Rgb(60 + x / 16, 130 + (x + y) % 40, 50);
    Show(photo);
    frame->FullSizeButton->Click();
    VclTest::Drag(view->ShownControl(), 40, 30, view->ShownControl(), 200, 150);
    VclTest::ProcessMessages();
    EXPECT_EQ(window->Width(), 792);
    EXPECT_EQ(window->Height(), 580);
    ASSERT_TRUE(SaveControlImage(window.get(), AnsiString((ScreensDir() + "/foto_editor.png").c_str())));
    SecondTab();
    ClickButton(frame->StampButtons[2]);
    ClickButton(frame->HiLiteButtons[1]);
    VclTest::ProcessMessages();
    ASSERT_TRUE(SaveControlImage(window.get(), AnsiString((ScreensDir() + "/foto_editor_stamps.png").c_str())));
}

}  // namespace
