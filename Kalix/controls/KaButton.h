// TKaButton: the library's push button. It draws itself in the library's
// colours (pushed, focused, normal) with an optional icon beside its caption,
// and wraps each click in one undo group, so that one undo restores every
// control its click handler wrote. A data button shows the icon whose index
// is the value of a Byte item.
#pragma once

#include "Kalix/controls/KaWinControl.h"
#include "platform/vcl/ImgList.h"

class TKaButton : public TKaWinControl {
public:
    explicit TKaButton(TComponent* AOwner);

    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* v);
    // The icon's index in Images; 0xFFFF: no icon. Repaints when it changes.
    unsigned short ImageIndex() const { return FImageIndex; }
    void SetImageIndex(unsigned short v);
    // The caption in UserColor and the face left unfilled.
    bool UseFontColor() const { return FUseFontColor; }
    void SetUseFontColor(bool v) { FUseFontColor = v; }
    TColor UserColor() const { return FUserColor; }
    void SetUserColor(TColor v) { FUserColor = v; }
    // The icon index comes from the Byte item named by Reference.
    bool DataButton = false;

    // The click, wrapped in one undo group "Stisknutí tlačítka".
    void Click() override;
    void CreateUndo(eUndoItemKind Kind) override;

    void CopyFromPattern(TKaWinControl* Pattern, int Arg, bool Flag) override;
    void SetActive() override;
    void SetInactive() override;
    void GetData() override;
    // Value points to the Byte of the icon index; none: ImageIndex's low byte.
    bool SetData(void* Value, eSetOperation Operation) override;
    void WndProc(TMessage& Message) override;

    // Draws the button into an item rectangle (the reflected draw-item
    // message's work).
    void DrawButton(const DRAWITEMSTRUCT& dis);

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWindowHandle(const TCreateParams& Params) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TCustomImageList* FImages = nullptr;
    unsigned short FImageIndex = 0xFFFF;
    bool FUseFontColor = false;
    // Space went down on the button; its release is a click for the parent.
    bool FSpaceDown = false;
    TColor FUserColor = clBlack;
};
