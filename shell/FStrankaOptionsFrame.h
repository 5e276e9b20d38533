// The options page "Stránka" (group "Page"): the headers and footers of the
// first and of the other pages, the page margins, and five buttons that
// insert page fields into the header or footer edited last.
#pragma once

#include "Kalix/controls/KaForm.h"

class TKaButton;
class TKaDoubleEdit;
class TKaLabel;
class TKaRichText;

class TFStrankaOptionsFrame : public TKaFrame {
public:
    explicit TFStrankaOptionsFrame(TComponent* AOwner);

    TKaRichText* HeaderFirst = nullptr;
    TKaRichText* HeaderAll = nullptr;
    TKaRichText* FooterFirst = nullptr;
    TKaRichText* FooterAll = nullptr;
    TKaDoubleEdit* LeftMargin = nullptr;
    TKaDoubleEdit* RightMargin = nullptr;
    TKaDoubleEdit* TopMargin = nullptr;
    TKaDoubleEdit* BottomMargin = nullptr;
    TKaButton* BPageNumber = nullptr;     // "Vložit číslo stránky"
    TKaButton* BPageCount = nullptr;      // "Vložit počet stránek"
    TKaButton* BCopyNumber = nullptr;     // "Vložit číslo vyhotovení"
    TKaButton* BReviewNumber = nullptr;   // "Vložit číslo posudku"
    TKaButton* BDate = nullptr;           // "Vložit aktuální datum"

    // The rich text edited last (none before any edit).
    TKaRichText* Remembered() const { return FRemembered; }
    // Inserts the field of the name ("PAGE", "NUMPAGES", "VYHOTOVENI",
    // "POSUDEK", "DATUM") at the caret of the remembered rich text.
    void InsertField(const char* name);

private:
    TKaRichText* AddBlock(const char* heading, const char* item, int& y);
    TKaDoubleEdit* AddMargin(const char* label, const char* item, int x, int y);
    void RichTextEdited(TKaRichText* text);
    TKaRichText* FRemembered = nullptr;
};
