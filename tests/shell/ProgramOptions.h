// The options file a program started by a test reads: "Auto save" and its
// interval as the test wants them, the rest as a new installation has them.
#pragma once

#include <filesystem>
#include <string>

#include "platform/vcl/Streams.h"
#include "shell/Options.h"
#include "test_startup_harness.h"

namespace vestora_test {

inline void WriteProgramOptions(const ProgramWorld& world, bool autoSave, double intervalMinutes)
{
    TKaDataObject* program = GetOptionGroup(OG_PROGRAM);
    program->SetBool("Auto save", autoSave);
    program->SetDouble("Interval AS", intervalMinutes);
    TMemoryStream ms;
    GetOptionGroup(OG_ROOT)->Write(&ms);
    std::filesystem::create_directories(world.DataFolder());
    WriteText(world.DataFolder() + "Options.dat",
              std::string(static_cast<const char*>(ms.Memory()), static_cast<size_t>(ms.Size())));
    FreeOptions();
}

}  // namespace vestora_test
