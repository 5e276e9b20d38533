// The check of a tool window's icon: the 16 x 16 picture of the main
// window's tool-bar button that opens the window.
#pragma once

#include <gtest/gtest.h>

#include "platform/vcl/FormIcon.h"
#include "platform/vcl/Forms.h"
#include "shell/ShellIcons.h"

namespace toolstest {

// Every drawn pixel of the button's picture is in the form's window icon in
// its colour, and the icon differs from the other button's picture.
inline void ExpectWindowIcon(const TCustomForm* form, const char* button, const char* otherButton)
{
    TBitmap icon;
    ASSERT_TRUE(GetFormIcon(form, &icon)) << "the window has no icon";
    ASSERT_EQ(icon.Width(), 16);
    ASSERT_EQ(icon.Height(), 16);
    auto draw = [](TBitmap& b, const char* name) {
        b.SetSize(16, 16);
        b.Canvas()->Brush()->SetColor(clWhite);
        b.Canvas()->FillRect(Rect(0, 0, 16, 16));
        DrawShellIcon(b.Canvas(), name, 0, 0, true);
    };
    TBitmap expected, other;
    draw(expected, button);
    draw(other, otherButton);
    int drawn = 0, differsFromOther = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const TColor want = expected.Canvas()->Pixels(x, y);
            if (want == clWhite)
                continue;
            ++drawn;
            EXPECT_EQ(icon.Canvas()->Pixels(x, y), want) << x << "," << y;
            if (other.Canvas()->Pixels(x, y) != want)
                ++differsFromOther;
        }
    EXPECT_GT(drawn, 20) << "the button's picture is not blank";
    EXPECT_GT(differsFromOther, 0);
}

}  // namespace toolstest
