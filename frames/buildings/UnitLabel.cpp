// The unit label.
#include "frames/buildings/UnitLabel.h"

#include <cstring>

#include "platform/vcl/Graphics.h"

// Turns a coded unit text into runs of plain and raised characters and paints them side by side.
// SetUnitText parses the text and keeps the runs; PlainText joins them for the caption, and
// DrawLabel paints from the same runs. For "m{\super 3} x" the runs are "m", a raised "3" and "
// x".
TUnitLabel::TUnitLabel(TComponent* AOwner) : TKaLabel(AOwner) {}

std::vector<TUnitLabel::Segment> TUnitLabel::Parse(const char* rtf)
{
    std::vector<Segment> out;
    if (!rtf)
        return out;
    auto add = [&out](char c, bool raised) {
        if (out.empty() || out.back().raised != raised)
            out.push_back(Segment{AnsiString(), raised});
        out.back().text += c;
    };
    // Depth of the groups and, for each open group, whether it raises.
    std::vector<bool> raise;
    const std::size_t n = std::strlen(rtf);
    for (std::size_t i = 0; i < n; ++i) {
        const char c = rtf[i];
        const bool raised = !raise.empty() && raise.back();
        if (c == '{') {
            // A nested group starts with the state of the one around it; its closing brace brings
            // the outer state back.
            raise.push_back(raised);
        } else if (c == '}') {
            if (!raise.empty())
                raise.pop_back();
        } else if (c == '\\') {
            if (i + 1 < n && (rtf[i + 1] == '{' || rtf[i + 1] == '}' || rtf[i + 1] == '\\')) {
                add(rtf[++i], raised);
                continue;
            }
            std::size_t j = i + 1;
            while (j < n && ((rtf[j] >= 'a' && rtf[j] <= 'z') || (rtf[j] >= 'A' && rtf[j] <= 'Z')))
                ++j;
            const std::string word(rtf + i + 1, j - i - 1);
            while (j < n && ((rtf[j] >= '0' && rtf[j] <= '9') || rtf[j] == '-'))
                ++j;
            // One space ends a control word and belongs to it.
            if (j < n && rtf[j] == ' ')
                ++j;
            if (!raise.empty()) {
                if (word == "super" || word == "up")
                    raise.back() = true;
                else if (word == "nosupersub")
                    raise.back() = false;
            }
            // The loop's own ++i follows, so j - 1 makes the next pass start at j, the first
            // character after the code.
            i = j - 1;
        } else {
            add(c, raised);
        }
    }
    return out;
}

void TUnitLabel::SetUnitText(const char* rtf)
{
    FSegments = Parse(rtf);
    SetCaption(PlainText());
    // "m3" and "m{\super 3}" give the same caption but different runs, so a repaint is asked for
    // even when the caption stays the same.
    Invalidate();
}

AnsiString TUnitLabel::PlainText() const
{
    AnsiString s;
    for (const Segment& g : FSegments)
        s += g.text;
    return s;
}

void TUnitLabel::DrawLabel(HDC DC, const TRect& Rect)
{
    TDeviceContext* dc = TDeviceContext::FromHandle(DC);
    TBrushData b;
    b.Color = Color();
    dc->FillRect(Rect, b);
    dc->BkMode = TRANSPARENT;
    dc->TextColor = Font()->Color();
    const TFontData base = Font()->Data();
    TFontData small = base;
    // Integer division keeps the sign: -12 becomes -8. A height of -1 becomes 0 and is replaced by
    // the base height.
    small.Height = base.Height * 2 / 3;
    if (small.Height == 0)
        small.Height = base.Height;
    int x = Rect.left + 3;
    const int y = Rect.top + 3;
    for (const Segment& g : FSegments) {
        dc->Font = g.raised ? small : base;
        dc->TextOut(x, g.raised ? y - 2 : y, g.text, &Rect);
        // The width must be measured while the run's own font is still selected.
        x += dc->TextExtent(g.text).cx;
    }
    dc->Font = base;
}
