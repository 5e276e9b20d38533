// TFXSDEval: the modal window with the result of an XML export when
// something is wrong: either the missing or wrong required items (the output
// is then refused: no XML file is made or changed) or the warnings about
// dropped optional parts, with the question whether to send the output
// anyway.
#pragma once

#include <memory>

#include "platform/vcl/Forms.h"
#include "platform/vcl/StringList.h"

class TLabel;
class TKaButton;

// The read-only list of the window: a multi-line edit window with both
// scroll bars, filled line by line.
class TXSDEvalMemo : public TWinControl {
public:
    explicit TXSDEvalMemo(TComponent* AOwner);
    ~TXSDEvalMemo() override;

    TStringList* Lines() const { return FLines.get(); }
    // Shows the lines (joined by CR LF in the window).
    void UpdateText();

protected:
    void CreateParams(TCreateParams& Params) override;

private:
    std::unique_ptr<TStringList> FLines;
};

class TFXSDEval : public TForm {
public:
    explicit TFXSDEval(TComponent* AOwner);

    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TXSDEvalMemo* Memo1 = nullptr;
    TKaButton* Button1 = nullptr;
    TKaButton* Button2 = nullptr;

    // The errors (an empty text shows "Neznáma chyba"); answers the modal result.
    int ShowErrors(const AnsiString& text);
    // The warnings with the question; 1 (ANO) keeps the output, 2 (NE)
    // discards it.
    int ShowWarnings(const AnsiString& text);

    // Fills the window as ShowErrors and ShowWarnings do, without showing it.
    void PrepareErrors(const AnsiString& text);
    void PrepareWarnings(const AnsiString& text);

    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);

    // The memo's lines: the text split at every line feed (not kept); a
    // carriage return stays in its line; the text after the last line feed
    // is the last line, also when empty.
    static void SplitLines(const AnsiString& text, TStrings* lines);

private:
    void FillMemo(const AnsiString& text);
};

// The instance the program creates at start-up.
extern TFXSDEval* FXSDEval;
