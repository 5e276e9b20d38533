// Choosing an entry of a choice field in tests as the user does: the
// field's menu opens and the entry with the caption is clicked.
#pragma once

#include "Kalix/controls/KaSelection.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Testing.h"
#include "support/ScopedHook.h"

namespace vestora_test {

inline TMenuItem* FindMenuItem(TMenuItem* item, const char* caption)
{
    if (item->Count() == 0)
        return item->Caption == caption ? item : nullptr;
    for (int i = 0; i < item->Count(); ++i)
        if (TMenuItem* found = FindMenuItem(item->Items(i), caption))
            return found;
    return nullptr;
}

inline void Choose(TKaSelection* field, const char* caption)
{
    ScopedHook popups(SetPopupTracker, [caption](TPopupMenu* menu, int, int) -> TMenuItem* {
        for (int i = 0; i < menu->Items()->Count(); ++i)
            if (TMenuItem* found = FindMenuItem(menu->Items()->Items(i), caption))
                return found;
        return nullptr;
    });
    field->Launch();
    popups.Restore();
    VclTest::ProcessMessages();
}

}  // namespace vestora_test
