// The photo editor: a view of one picture with zoom and selection, and two
// tabs of tools: corrections (resize, crop, rotation, gamma, brightness,
// contrast, grey, paste, a black border) and stamps, highlighters and an
// area fill. Every change records a copy of the picture first, ten copies at
// most, for "Zpět" and "Opakovat". The frame neither loads nor saves: the
// window that embeds it does, and gives its "Ok" and "Zrušit" their meaning.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "Kalix/controls/KaForm.h"
#include "platform/imaging/ImageView.h"
#include "platform/vcl/Graphics.h"

class TKaButton;
class TKaIntEdit;
class TKaDoubleEdit;
class TKaUpDown;
class TKaTrackBar;
class TKaPageControl;
class TTabSheet;
class TLabel;
class TPanel;
class TProgressBar;

// A flat button showing a picture; buttons of one group (GroupIndex above 0)
// stay down one at a time, and one that is down goes up again when pressed.
class TFotoSpeedButton : public TCustomControl {
public:
    explicit TFotoSpeedButton(TComponent* AOwner);
    bool Down() const { return FDown; }
    void SetDown(bool v);
    int GroupIndex = 0;
    // The picture shown (none: the button stays blank).
    TBitmap* Glyph() { return &FGlyph; }
    void Click() override;

protected:
    void Paint() override;

private:
    TBitmap FGlyph;
    bool FDown = false;
};

// Where the editor finds its pictures: the folder "Graphics" beside the
// program unless set (tests set another one; empty restores it).
void SetFotoEditorGraphicsFolder(const TKaString& folder);
// A file of that folder, its name matched without regard to case (the
// folder's name too); empty when there is none.
TKaString FindFotoEditorGraphic(const TKaString& name);

// Screen cursor numbers of the fill and the highlighter.
constexpr TCursor crKyblik = 20;
constexpr TCursor crKrizek = 21;

// The kind of the last operation that recorded a step.
enum TFotoOperation {
    foNone,
    foRotate,
    foCrop,
    foBrightness,
    foContrast,
    foGamma,
    foGrey,
    foResize,
    foPaste,
    foAddStamp,
    foBurnStamps,
    foHighlight,
    foBorder,
    foFill,
};

// Colours as 0xAARRGGBB.
// Whether a colour matches the reference at the tolerance: each channel
// within less than t of the reference's channel mean, or each channel
// within t of the reference's own channel. A point outside the picture
// (`has` false) never matches.
bool ColorsMatch(std::uint32_t colour, std::uint32_t reference, int tolerance, bool has = true);
// Fills the region of the point's colour around (x, y) with the fill
// colour; no pixel is taken twice. Nothing when the point lies outside the
// picture or its colour matches the fill colour.
void FloodFill(imaging::TRaster& image, int x, int y, std::uint32_t regionColour, std::uint32_t fillColour,
               int tolerance);
// Sets every pixel of the rectangle (all four sides inclusive, kept within
// the picture) whose magnitude sqrt(r² + g² + b²) exceeds the colour's
// (truncated) to the colour.
void Highlight(imaging::TRaster& image, int left, int top, int right, int bottom, std::uint32_t colour);

class TFFotoEditorFrame : public TKaFrame {
public:
    explicit TFFotoEditorFrame(TComponent* AOwner);
    ~TFFotoEditorFrame() override;

    // The view on the left, the tools on the right.
    imaging::TImageView* KaImageScrollBox1 = nullptr;
    TPanel* ToolPanel = nullptr;
    TKaPageControl* KaPageControl1 = nullptr;
    TTabSheet* TabSheet1 = nullptr;  // "Základní úpravy"
    TTabSheet* TabSheet2 = nullptr;  // "Značky a zvýrazňovače"

    TLabel* ResolutionLabel = nullptr;
    TLabel* SelectLabel = nullptr;
    TKaButton* OriginalSizeButton = nullptr;
    TKaButton* PageSizeButton = nullptr;
    TKaButton* FullSizeButton = nullptr;
    TKaIntEdit* ZoomEdit = nullptr;
    TKaUpDown* ZoomUpDown = nullptr;
    TKaIntEdit* ResizeEdit = nullptr;
    TKaButton* ResizeButton = nullptr;
    TKaIntEdit* ResizeEditX = nullptr;
    TKaIntEdit* ResizeEditY = nullptr;
    TKaButton* ResizeButton2 = nullptr;
    TKaIntEdit* KaIntEdit1 = nullptr;  // "zleva"
    TKaIntEdit* KaIntEdit2 = nullptr;  // "zhora"
    TKaIntEdit* KaIntEdit3 = nullptr;  // "zprava"
    TKaIntEdit* KaIntEdit4 = nullptr;  // "zdola"
    TKaButton* CropButton = nullptr;
    TKaButton* RotationLeftButton = nullptr;
    TKaButton* RotationRightButton = nullptr;
    TKaDoubleEdit* RotationEdit = nullptr;
    TKaButton* RotationButton = nullptr;
    TKaTrackBar* GammaTrackBar = nullptr;
    TKaTrackBar* BrightnessTrackBar = nullptr;
    TKaTrackBar* ContrastTrackBar = nullptr;
    TKaButton* SharpButton = nullptr;
    TKaButton* SmoothButton = nullptr;
    TKaButton* GrayButton = nullptr;
    TKaButton* KaButton2 = nullptr;  // "Orámovat"
    TKaButton* KaButton1 = nullptr;  // "Vložit ze schránky"
    TKaButton* SaveButton = nullptr;
    TKaButton* UndoButton = nullptr;
    TKaButton* CancelButton = nullptr;
    TProgressBar* ProgressBar1 = nullptr;

    // Stamps SpeedButton1..20, highlighters 21, 27..30, fills 36..40.
    TFotoSpeedButton* StampButtons[20] = {};
    TFotoSpeedButton* HiLiteButtons[5] = {};
    TFotoSpeedButton* FillButtons[5] = {};
    TKaButton* DelAddImageButton = nullptr;
    TKaTrackBar* FillSensitivityTrackBar = nullptr;
    TKaButton* KaButton3 = nullptr;  // "Zpět"
    TKaButton* KaButton4 = nullptr;  // "Opakovat"

    // The stamps' names, in the order of their buttons.
    static const char* const StampNames[20];
    // The colours of the highlighters and fills (0xFFRRGGBB), in order.
    static const std::uint32_t ToolColours[5];

    // Handlers.
    void OriginalSizeButtonClick(TObject* Sender);
    void PageSizeButtonClick(TObject* Sender);
    void FullSizeButtonClick(TObject* Sender);
    void ZoomEditChangeData(TObject* Sender, int Value, bool FromLoaded);
    void ResizeButtonClick(TObject* Sender);
    void ResizeButton2Click(TObject* Sender);
    void CropButtonClick(TObject* Sender);
    void RotationLeftButtonClick(TObject* Sender);
    void RotationRightButtonClick(TObject* Sender);
    void RotationButtonClick(TObject* Sender);
    void GammaTrackBarChangeData(TObject* Sender, int Value, bool FromLoaded);
    void BrightnessTrackBarChangeData(TObject* Sender, int Value, bool FromLoaded);
    void ContrastTrackBarChangeData(TObject* Sender, int Value, bool FromLoaded);
    void GrayButtonClick(TObject* Sender);
    void KaButton1Click(TObject* Sender);  // paste
    void KaButton2Click(TObject* Sender);  // border
    void UndoButtonClick(TObject* Sender);
    void KaButton4Click(TObject* Sender);  // redo
    void KaPageControl1Change(TObject* Sender);
    void SpeedButtonClick(TObject* Sender);
    void DelAddImageButtonClick(TObject* Sender);
    void HiLiteSpeedButtonClick(TObject* Sender);
    void BoundaryFillSpeedButtonClick(TObject* Sender);
    void KaImageScrollBox1Redraw(TObject* Sender);
    void KaImageScrollBox1RubberbandChange(TObject* Sender);
    void KaImageScrollBox1QuickSelect(TObject* Sender, const TRect& r);
    void KaImageScrollBox1ImageMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

    // Records a copy of the displayed picture as a step (the step then
    // edits the displayed picture); answers the copy.
    const imaging::TRaster& RecordUndoStep();
    // Whether the picture was changed since it was loaded (a step was taken
    // or a stamp placed).
    bool HasChanges() const;
    void UndoStep();
    void AddStamp(const TKaString& name);
    void BurnStamps();

    // The picture shown (the view's page) and putting one in (the history
    // stays).
    const imaging::TRaster& Picture() const;
    void SetPicture(imaging::TRaster picture);
    // Loads a picture file into the view (any format the image layer
    // reads); raises imaging::EImageError with the Czech text.
    void LoadFromFile(const TKaString& fileName);
    // Burns stamps still placed into the picture (a step), so that what
    // is written is what the user sees.
    void FinishStamps();

    // Forgets every copy (another picture or page is shown).
    void ResetHistory();

    int HistoryCount() const { return static_cast<int>(FHistory.size()); }
    int HistoryPosition() const { return FPosition; }
    TFotoOperation LastOperation() const { return FLastOperation; }
    std::uint32_t CurrentColour() const { return FColour; }

    // Paste failed: the message shown.
    static const char* const PasteErrorText;

private:
    void buildFirstTab();
    void buildSecondTab();
    void loadCursors();
    void progress(int percent);
    // Whether there is a picture with its full pixels (decoded in full
    // when shown reduced; a failure is shown and answers false).
    bool fullPicture();
    // Runs a transform from the source picture into the view.
    template <class F>
    void apply(TFotoOperation kind, F transform);
    // Records a step: the displayed picture copied, or taken from the view
    // when the step's result is to replace it; answers the step's picture.
    const imaging::TRaster& recordStep(bool take);
    // Puts a taken picture back after its step failed.
    void restoreShown();
    void showCopy(const imaging::TRaster& copy);
    void redrawKeepingScroll();
    void setOperation(TFotoOperation kind);
    void resizeTo(int width, int height);
    void rotateBy(double degrees);
    int intValue(TKaIntEdit* edit, bool& ok) const;
    void setInt(TKaIntEdit* edit, int value);
    void groupClick(TFotoSpeedButton* button);

    std::deque<imaging::TRaster> FHistory;
    int FPosition = -1;
    TFotoOperation FLastOperation = foNone;
    std::uint32_t FColour = 0xFF00FF00u;
    int FLastTab = 0;
    bool FUpdating = false;
};
