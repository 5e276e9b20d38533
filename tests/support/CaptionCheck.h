// Whether a window shows every caption whole: the visible buttons, labels
// (a wrapping label by the lines it needs against its height),
// check boxes, radio buttons, combo boxes (their shown text) and list-view
// column headers of a window (or any part of it), each measured with its own
// font against the room its control gives the text. Use it on a window after
// it has been laid out, e.g.
//
//   EXPECT_EQ(captiontest::CutCaptions(form), "");
//
// The answer names every cut caption with the width it needs and has.
#pragma once

#include <string>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaComboBox.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaRadioGroup.h"
#include "Kalix/controls/KaRadioToggle.h"
#include "Kalix/lists/KaSheet.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/StdCtrls.h"

namespace captiontest {

// Room a control keeps beside its text: a check box's or radio button's mark
// and the gap after it, the frame and padding of a button, the drop button
// of a combo box.
constexpr int kMarkRoom = 22;
constexpr int kButtonRoom = 6;
constexpr int kLabelRoom = 3;
constexpr int kComboRoom = 24;
constexpr int kHeaderRoom = 8;

inline int TextWidthIn(TFont* font, const AnsiString& text)
{
    TBitmap bmp;
    bmp.SetWidth(4);
    bmp.SetHeight(4);
    bmp.Canvas()->SetFont(font);
    return bmp.Canvas()->TextWidth(text);
}

inline std::string Utf8Name(const AnsiString& text);

// Captions of the control and its visible children that do not fit.
inline void CollectCutCaptions(TControl* c, std::string& out)
{
    if (!c || !c->Visible())
        return;
    auto report = [&](const AnsiString& text, int need, int have) {
        out += "\"" + Utf8Name(text) + "\" needs " + std::to_string(need) + " px, has " + std::to_string(have) +
               "; ";
    };
    auto check = [&](const AnsiString& text, int room, int have) {
        if (text.IsEmpty())
            return;
        const int need = TextWidthIn(c->Font(), text) + room;
        if (need > have)
            report(text, need, have);
    };
    if (auto* b = dynamic_cast<TKaButton*>(c)) {
        check(b->Text(), kButtonRoom, b->Width());
    } else if (auto* x = dynamic_cast<TKaCheckBox*>(c)) {
        check(x->Text(), kMarkRoom, x->Width());
    } else if (auto* r = dynamic_cast<TKaRadioButton*>(c)) {
        check(r->Text(), kMarkRoom, r->Width());
    } else if (auto* g = dynamic_cast<TKaRadioButtonG*>(c)) {
        check(g->Text(), kMarkRoom, g->Width());
    } else if (auto* l = dynamic_cast<TKaLabel*>(c)) {
        if (!l->AutoWidth())
            check(l->Text(), kLabelRoom, l->Width());
    } else if (auto* cl = dynamic_cast<TCustomLabel*>(c)) {
        if (cl->WordWrap()) {
            // Lines of the label's width, with a tenth for the words that
            // do not fill a line, against the label's height.
            const AnsiString text = cl->Caption();
            if (!text.IsEmpty() && cl->Width() > 0) {
                TBitmap bmp;
                bmp.Canvas()->SetFont(cl->Font());
                const int width = bmp.Canvas()->TextWidth(text) * 11 / 10;
                const int lines = (width + cl->Width() - 1) / cl->Width();
                const int need = lines * bmp.Canvas()->TextHeight(text);
                if (need > cl->Height())
                    out += "\"" + Utf8Name(text) + "\" needs " + std::to_string(need) + " px of height, has " +
                           std::to_string(cl->Height()) + "; ";
            }
        } else if (!cl->AutoSize()) {
            check(cl->Caption(), 0, cl->Width());
        }
    } else if (auto* cb = dynamic_cast<TKaComboBox*>(c)) {
        check(cb->Text(), kComboRoom, cb->Width());
    } else if (auto* sh = dynamic_cast<TKaSheet*>(c)) {
        if (sh->ShowHeader()) {
            TGridColumns* cols = sh->Columns();
            int x = 1;
            for (int i = 0; i < cols->Count(); ++i) {
                TGridColumn* col = cols->GetItem(i);
                if (!col->Visible())
                    continue;
                int w = col->Width();
                for (int span = col->HeaderColSpan, j = i; span > 0 && j + 1 < cols->Count(); --span) {
                    ++j;
                    w += cols->GetItem(j)->Width() + 1;
                    i = j;
                }
                const AnsiString text = col->Caption();
                if (x + w + 2 > sh->Width())
                    out += "\"" + Utf8Name(text) + "\" lies past the sheet's edge (" + std::to_string(x + w) +
                           " of " + std::to_string(sh->Width()) + " px); ";
                else if (!text.IsEmpty()) {
                    const int need = TextWidthIn(sh->HeaderFont(), text) + kHeaderRoom;
                    if (need > w)
                        report(text, need, w);
                }
                x += w + 1;
            }
        }
    } else if (auto* lv = dynamic_cast<TListView*>(c)) {
        if (lv->ShowColumnHeaders)
            for (int i = 0; i < lv->ColumnCount(); ++i)
                check(lv->Column(i)->Caption, kHeaderRoom, lv->Column(i)->Width);
    }
    if (auto* w = dynamic_cast<TWinControl*>(c))
        for (int i = 0; i < w->ControlCount(); ++i)
            CollectCutCaptions(w->Controls(i), out);
}

inline std::string CutCaptions(TControl* window)
{
    std::string out;
    CollectCutCaptions(window, out);
    return out;
}

}  // namespace captiontest

#include "platform/win/Codepage.h"

inline std::string captiontest::Utf8Name(const AnsiString& text)
{
    return Cp1250ToUtf8(std::string_view(text.c_str(), static_cast<size_t>(text.Length())));
}
