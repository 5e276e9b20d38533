// What the benchmarks of the main window's reports share: the program's
// start as far as they need it (offscreen windows, message boxes logged and
// answered, the town lexicon of the build's program folder, the application
// and the options) and the main window.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/lexicon/Lexikon.h"
#include "platform/vcl/Forms.h"
#include "shell/FMainWindow.h"
#include "shell/OptionsShellAccess.h"
#include "shell/Startup.h"

namespace benchsupport {

// The build's program folder (bench/../bin), with a trailing "/".
inline std::string ProgramFolder()
{
    const auto exe = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    return (exe.parent_path() / "bin").string() + "/";
}

// Starts the application (once per process; the log under the name) and
// answers a new main window.
inline TFMainWindow* StartMainWindow(const char* logName)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Boxes are logged and answered, never waited for.
    const std::string log = (std::filesystem::temp_directory_path() / logName).string();
    setenv("VESTORA_MESSAGE_LOG", log.c_str(), 0);
    InstallMessageLogFromEnvironment();
    SetLexikonDatabasePath(ProgramFolder() + "Lexikon.db");
    static char arg0[] = "bench";
    static char* argv[] = {arg0, nullptr};
    Application->Initialize(1, argv);
    InstallOptionsForShell();
    return CreateComponent<TFMainWindow>(static_cast<TComponent*>(nullptr));
}

}  // namespace benchsupport
