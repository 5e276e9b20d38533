// What the tools' tests share: a temporary folder, catalogue folders set in
// the options, scripted message boxes and screenshots under screens/.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "CatalogueFixtures.h"
#include "Kalix/core/Kacomdef.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexception.h"
#include "support/RecordedBoxes.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Testing.h"
#include "platform/win/Codepage.h"
#include "shell/ShellOptions.h"
#include "tools/CatalogueFile.h"
#include "tools/RTS.h"
#include "tools/URS.h"
#include "support/ScopedHook.h"

namespace toolstest {

using vestora_test::Boxes;
using vestora_test::Raw;
using vestora_test::Screenshot;

// Gives each test an empty folder tree and points the shell's options at it, so that the
// catalogues come from files the test writes itself. SetUp creates the folders before it sets the
// options and resets the databases last; TearDown resets the databases before it removes the
// files. Derived fixtures call SetUp first and TearDown last, because their own work needs root
// and the options.
class ToolsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* tmp = std::getenv("TMPDIR");
        root = std::filesystem::path(tmp ? tmp : "/tmp") /
               ("tools-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Files left by an aborted run of the same test would otherwise count as its catalogues.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "urs");
        std::filesystem::create_directories(root / "rts");
        ShellMemoryOptions().Reset();
        shellOptions = vestora_test::ScopedHook(SetShellOptions, nullptr);
        SetFolders(root / "urs", root / "rts");
        ResetURSDatabase();
        ResetRTSDatabase();
    }
    void TearDown() override
    {
        ResetURSDatabase();
        ResetRTSDatabase();
        ShellMemoryOptions().Reset();
        std::filesystem::remove_all(root);
    }
    // Points "Adresar URS" and "Adresar RTS" at the folders.
    void SetFolders(const std::filesystem::path& urs, const std::filesystem::path& rts)
    {
        // The options hold text in code page 1250, while the path is converted from UTF-8.
        ShellMemoryOptions().SetString("Adresar", "Adresar URS", Utf8ToCp1250(urs.string()).c_str());
        ShellMemoryOptions().SetString("Adresar", "Adresar RTS", Utf8ToCp1250(rts.string()).c_str());
    }
    // Builds the path without creating the file; the test has to save one there.
    std::string Urs(const char* file) const { return (root / "urs" / file).string(); }
    std::string Rts(const char* file) const { return (root / "rts" / file).string(); }

    Boxes boxes;
    vestora_test::ScopedHook shellOptions;
    std::filesystem::path root;
};

}  // namespace toolstest
