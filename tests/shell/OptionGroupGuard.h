// Keeps a copy of one group of the process-wide options and puts it back at
// the end of the scope, so a test that changes an option (the money format,
// say) leaves the next test the options it found.
#pragma once

#include <memory>

#include "Kalix/core/Kadataobject.h"
#include "shell/Options.h"

namespace shelltest {

class OptionGroupGuard {
public:
    explicit OptionGroupGuard(unsigned char group) : m_group(group)
    {
        auto* live = static_cast<TKaDataClassObject*>(GetOptionGroup(group));
        m_saved = std::make_unique<TKaDataClassObject>(live->GetDataClass());
        m_saved->Assign(live);
    }
    ~OptionGroupGuard()
    {
        if (TKaDataObject* live = GetOptionGroup(m_group))
            live->Assign(m_saved.get());
    }
    OptionGroupGuard(const OptionGroupGuard&) = delete;
    OptionGroupGuard& operator=(const OptionGroupGuard&) = delete;

private:
    unsigned char m_group;
    std::unique_ptr<TKaDataClassObject> m_saved;
};

}  // namespace shelltest
