// The library's static text: a caption on forms and frames and, when its
// Reference names an item, a read-only display of that item's value.
#pragma once

#include <functional>

#include "Kalix/controls/KaWinControl.h"

typedef std::function<void(TObject* Sender, DWORD Width)> TKaAutoWidthEvent;

class TKaLabel : public TKaWinControl {
public:
    explicit TKaLabel(TComponent* AOwner);

    TKaAutoWidthEvent OnAutoWidth;
    // A plain static window aligned by Alignment (takes effect when the
    // window is next created).
    bool Simple() const { return FSimple; }
    void SetSimple(bool v) { FSimple = v; }
    // The width follows the text.
    bool AutoWidth() const { return FAutoWidth; }
    void SetAutoWidth(bool v) { FAutoWidth = v; }
    // Drawing enabled (published as Enabled): greys the text when off.
    bool Enabled() const { return FDrawEnabled; }
    void SetEnabled(bool v) override;
    // Decimals a Double item is rounded to before it is shown.
    Word RefDoubleDecPlaces = 2;
    bool Transparent() const { return FLabelTransparent; }
    void SetTransparent(bool v);

    void GetData() override;
    void CopyFromPattern(TKaWinControl* Pattern, int Arg, bool Flag) override;
    void Dispatch(void* Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWindowHandle(const TCreateParams& Params) override;
    void SetTextInternal(const AnsiString& v) override;
    // Draws the owner-drawn label into the item rectangle.
    virtual void DrawLabel(HDC DC, const TRect& Rect);

private:
    void FitWidth();

    bool FSimple = false;
    bool FAutoWidth = false;
    bool FDrawEnabled = true;
    bool FLabelTransparent = false;
};
