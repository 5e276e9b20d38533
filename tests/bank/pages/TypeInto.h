// Typing into a field or a sheet's cell in tests as the valuer does: the
// field focused, the text typed, Tab to leave it.
#pragma once

#include <gtest/gtest.h>

#include "Kalix/lists/KaSheet.h"
#include "platform/vcl/Testing.h"

namespace vestora_test {

inline void TypeInto(TWinControl* field, const char* text)
{
    VclTest::ProcessMessages();
    field->SetFocus();
    VclTest::ProcessMessages();
    VclTest::TypeText(text);
    VclTest::PressKey(VK_TAB);
    VclTest::ProcessMessages();
}

// What the cell held goes first.
inline void TypeIntoCell(TKaSheet* sheet, int col, int row, const char* text)
{
    sheet->FocusOnColRow(col, row);
    VclTest::ProcessMessages();
    ASSERT_NE(sheet->FocusedEditor(), nullptr) << col << "," << row;
    VclTest::PressKey(VK_END);
    for (int i = 0; i < 16; ++i)
        VclTest::PressKey(VK_BACK);
    VclTest::TypeText(text);
    VclTest::PressKey(VK_TAB);
    VclTest::ProcessMessages();
}

}  // namespace vestora_test
