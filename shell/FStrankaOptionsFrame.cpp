/*
 * Lays out four rich-text blocks, four margin edits and five field buttons, and puts fields into
 * the block the user changed last. The constructor places them from top to bottom with a running
 * y, which AddBlock moves on for its caller while AddMargin only reads it. A change in a focused
 * block goes to RichTextEdited, which remembers the block and enables the buttons; a click then
 * goes to InsertField, which writes into that block.
 */
#include "shell/FStrankaOptionsFrame.h"

#include <string>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaControlMake.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/richtext/KaRichText.h"
#include "platform/richedit/WPRuler.h"

using kacontrols::Make;

TFStrankaOptionsFrame::TFStrankaOptionsFrame(TComponent* AOwner) : TKaFrame(AOwner)
{
    SetName("FStrankaOptionsFrame");
    Hint = "Page";
    SetBounds(0, 0, 560, 640);
    int y = 4;
    HeaderFirst = AddBlock("Záhlaví první stránky:", "HeaderFirst", y);
    HeaderAll = AddBlock("Záhlaví ostatních stránek:", "HeaderAll", y);
    FooterFirst = AddBlock("Pata první stránky:", "FooterFirst", y);
    FooterAll = AddBlock("Pata ostatních stránek:", "FooterAll", y);

    auto* heading = Make<TKaLabel>(this, this, "", 8, y, 300, 18);
    heading->SetText("Nastavení parametrů stránky:");
    y += 22;
    LeftMargin = AddMargin("Levý okraj:", "Stranka LO", 8, y);
    RightMargin = AddMargin("Pravý okraj:", "Stranka PO", 280, y);
    y += 28;
    TopMargin = AddMargin("Horní okraj:", "Stranka HO", 8, y);
    BottomMargin = AddMargin("Dolní okraj:", "Stranka DO", 280, y);
    y += 34;

    // Each slot points at the member that receives the button, so one loop creates the buttons and
    // fills the members.
    struct Btn {
        TKaButton** slot;
        const char* text;
        const char* field;
    } buttons[] = {{&BPageNumber, "Vložit číslo stránky", "PAGE"},
                   {&BPageCount, "Vložit počet stránek", "NUMPAGES"},
                   {&BCopyNumber, "Vložit číslo vyhotovení", "VYHOTOVENI"},
                   {&BReviewNumber, "Vložit číslo posudku", "POSUDEK"},
                   {&BDate, "Vložit aktuální datum", "DATUM"}};
    int x = 8;
    for (const Btn& b : buttons) {
        *b.slot = Make<TKaButton>(this, this, "", x, y, 176, 26);
        (*b.slot)->SetText(b.text);
        (*b.slot)->SetEnabled(false);
        // Copies the pointer out of the table entry, because the handler runs long after the local
        // table is gone; the string literal it points to stays valid.
        const char* field = b.field;
        (*b.slot)->OnClick = [this, field](TObject*) { InsertField(field); };
        x += 180;
        // Wraps after three buttons: x runs 8, 188, 368, and the next value, 548, is over 400.
        if (x > 400) {
            x = 8;
            y += 30;
        }
    }
}

// Moves y on by 128 in all (20 heading, 22 ruler, 86 text with its gap), so the blocks start at 4,
// 132, 260 and 388.
TKaRichText* TFStrankaOptionsFrame::AddBlock(const char* heading, const char* item, int& y)
{
    auto* label = Make<TKaLabel>(this, this, "", 8, y, 300, 18);
    label->SetText(heading);
    y += 20;
    auto* ruler = Make<richedit::TWPRuler>(this, this, "", 8, y, 540, 22);
    y += 22;
    auto* text = Make<TKaRichText>(this, this, "", 8, y, 540, 80);
    text->SetName(item);
    text->SetReference(item);
    ruler->SetEditor(text->Editor());
    // Changes the user makes: loading the options changes the text too, but
    // never in the rich text that has the focus.
    text->OnChange = [this, text](TObject*) {
        if (text->Focused() || text->Editor()->Focused())
            RichTextEdited(text);
    };
    y += 86;
    return text;
}

TKaDoubleEdit* TFStrankaOptionsFrame::AddMargin(const char* label, const char* item, int x, int y)
{
    auto* l = Make<TKaLabel>(this, this, "", x, y + 3, 90, 18);
    l->SetText(label);
    auto* e = Make<TKaDoubleEdit>(this, this, "", x + 94, y, 80, 22);
    e->SetDecimalPlaces(2);
    e->SetReference(item);
    auto* unit = Make<TKaLabel>(this, this, "", x + 180, y + 3, 30, 18);
    unit->SetText("cm");
    return e;
}

// The blocks exist before the buttons do, so the button pointers are tested for null.
void TFStrankaOptionsFrame::RichTextEdited(TKaRichText* text)
{
    FRemembered = text;
    for (TKaButton* b : {BPageNumber, BPageCount, BCopyNumber, BReviewNumber, BDate})
        if (b)
            b->SetEnabled(true);
}

void TFStrankaOptionsFrame::InsertField(const char* name)
{
    if (!FRemembered || !name)
        return;
    const std::string n(name);
    std::string field;
    // PAGE and NUMPAGES are standard RTF field instructions, with 1 as the text shown at first.
    // The other names go behind \vstextfield, and the name itself is shown: DATUM displays DATUM.
    if (n == "PAGE" || n == "NUMPAGES")
        field = "{\\field{\\*\\fldinst " + n + "}{\\fldrslt 1}}";
    else
        field = "{\\field{\\*\\fldinst \\vstextfield " + n + "}{\\fldrslt " + n + "}}";
    FRemembered->Editor()->InsertRtfAtCP("{\\rtf1\\ansi " + field + "}");
    FRemembered->SetEdited();
}
