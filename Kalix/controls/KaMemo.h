// A multi-line static text: a list of lines shown one per row, or joined
// into one word-wrapped paragraph. Forms set its lines or its text directly.
#pragma once

#include <memory>

#include "Kalix/controls/KaWinControl.h"
#include "platform/vcl/StringList.h"

class TKaMemo : public TKaWinControl {
public:
    explicit TKaMemo(TComponent* AOwner);
    ~TKaMemo() override;

    TStringList* Lines() const { return FLines.get(); }
    // Copies the list (when there is one) and repaints.
    void SetLines(TStrings* v);
    bool AutoWrap() const { return FAutoWrap; }
    void SetAutoWrap(bool v);

    void WndProc(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void PaintWindow(HDC DC) override;
    virtual void Paint(HDC DC);

private:
    void LinesChanged();

    std::unique_ptr<TStringList> FLines;
    bool FAutoWrap = false;
};
