// TKaBorderDlg: borders and shading of the paragraph under the caret or of
// the selected paragraphs. Its form TFBorderDlg shows a page picture on
// which the sides are switched on and off, the border style, width,
// spacing and colour, and the shading colour and strength; OK writes only
// what the user changed.
#pragma once

#include <vector>

#include "Kalix/richtext/KaFormatDialog.h"
#include "platform/vcl/Controls.h"

class TKaRichText;
class TKaColorPick;
class TKaIntEdit;
class TKaUpDown;
class TKaCheckBox;
class TKaButton;

// A toggle button with a glyph drawn by us: the side of a box it stands for.
class TKaSideButton : public TCustomControl {
public:
    enum TGlyph { gBox, gTop, gBottom, gLeft, gRight, gBetween };
    TKaSideButton(TComponent* AOwner, TGlyph glyph);
    bool Down() const { return FDown; }
    void SetDown(bool v);
    void Click() override;

protected:
    void Paint() override;

private:
    TGlyph FGlyph;
    bool FDown = false;
};

// The page picture: sides, border colour and shading as they will look.
class TKaBorderPicture : public TCustomControl {
public:
    explicit TKaBorderPicture(TComponent* AOwner);
    std::function<void(TCanvas*)> OnDraw;

protected:
    void Paint() override;
};

class TFBorderDlg : public TKaDlgForm {
public:
    explicit TFBorderDlg(TComponent* AOwner);

    enum TChange { chShadeColor, chShadeStrength, chBorderColor, chWidth, chDouble, chDotted, chThin, chSpacing,
                   chTop, chBottom, chLeft, chRight, chBetween, chCount };
    bool Changed[chCount] = {};

    TKaRichText* EditedText = nullptr;
    std::vector<size_t> Pars;   // the paragraphs to change

    TKaColorPick* KaColorPick1;     // shading colour
    TKaIntEdit* KaIntEdit1;         // shading strength
    TKaSideButton* SpeedButton1;    // box
    TKaSideButton* SpeedButton3;    // top
    TKaSideButton* SpeedButton2;    // bottom
    TKaSideButton* SpeedButton4;    // left
    TKaSideButton* SpeedButton5;    // right
    TKaSideButton* SpeedButton6;    // between
    TKaBorderPicture* PaintBox1;
    TKaCheckBox* KaCheckBox1;       // double
    TKaCheckBox* KaCheckBox2;       // dotted
    TKaCheckBox* KaCheckBox3;       // thin
    TKaIntEdit* KaIntEdit2;         // width, points
    TKaUpDown* KaUpDown2;
    TKaIntEdit* KaIntEdit3;         // spacing, points
    TKaColorPick* KaColorPick2;     // border colour
    TKaButton* KaButton1;
    TKaButton* KaButton2;

    void SyncBoxButtons();
    // Attaches the change handlers (once the controls are filled).
    void AttachHandlers();
    void DrawPicture(TCanvas* c);
    void PictureMouseDown(int x, int y);
    void SideClick(TKaSideButton* b, TChange flag);
    void Ok();
};

// The shading colour mixed with white by the strength in per cent.
TColor ShadeColor(TColor color, int percent);

class TKaBorderDlg : public TKaCustomDlg {
public:
    explicit TKaBorderDlg(TComponent* AOwner) : TKaCustomDlg(AOwner) {}
    TKaRichText* RichText = nullptr;
    bool Execute() override;
    // The largest border width (twips) and spacing (points) a paragraph holds.
    static constexpr int kMaxWidth = 255;
    static constexpr int kMaxSpacing = 255;
};
