// The application's main form set for a scope and put back after it.
#pragma once

#include "platform/vcl/Forms.h"
#include "support/ScopedHook.h"

namespace vestora_test {

inline ScopedHook ScopedMainForm(TCustomForm* form)
{
    return ScopedHook([] { return Application->MainForm(); },
                      [](TCustomForm* f) { Application->SetMainForm(f); }, form);
}

}  // namespace vestora_test
