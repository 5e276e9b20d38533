// What the bank receives never depends on which pages were opened.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "BankWalkFixture.h"
#include "StoredItems.h"
#include "bank/pages/FQZJednotky.h"
#include "bank/pages/FQZLVFrame.h"
#include "bank/pages/FQZProtokoly.h"
#include "bank/pages/FQZTitulniStrana.h"
#include "bank/pages/FVecnaTrh.h"
#include "bank/pages/QZValuePages.h"
#include "bank/pages/FKatastrEval.h"
#include "frames/buildings/BuildingFrames.h"
#include "frames/buildings/EditorVybaveni.h"
#include "frames/buildings/FPorovTrh.h"
#include "frames/land/LandFrames.h"
#include "shell/CodeBookProvider.h"
#include "shell/FObjekt.h"
#include "shell/ObjectValuation.h"
#include "shell/SideBar.h"
#include "support/TestStrings.h"

using vestora_test::Utf8;

namespace {

namespace fs = std::filesystem;
using bankwalk::WithoutTimeStamps;


class DerivedItemsWalk : public bankwalk::MainWindowWalk {
protected:
    DerivedItemsWalk() : MainWindowWalk("vestora_derived_items_walk", 1200, 900) {}
    void SetUp() override
    {
        MainWindowWalk::SetUp();
        InstallBankPages();
        InstallObjectWindow();
        InstallBuildingFrames(&store);
        InstallLandFrames();
        InstallMainWindowHooks();
        ShellMemoryOptions().SetBool("Program", "Auto save", false);
    }
    // The bank documents of the test data.
    static std::vector<fs::path> BankDocuments()
    {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(VESTORA_TEST_DATA_DIR "/pos"))
            if (entry.path().filename().string().rfind("qz_", 0) == 0)
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        return files;
    }
    TKaReview* OpenCopy(const fs::path& source)
    {
        const fs::path file = dir / source.filename();
        fs::copy_file(source, file, fs::copy_options::overwrite_existing);
        return Open(file.string());
    }
    void Close(TKaReview* review)
    {
        review->Window->CloseForm();
        VclTest::ProcessMessages();
    }
    TEditorVybaveni store;
};

TEST_F(DerivedItemsWalk, LookingThroughEveryBankDocumentChangesNothing)
{
    const std::vector<fs::path> files = BankDocuments();
    ASSERT_EQ(files.size(), 7u);
    for (const fs::path& source : files) {
        const std::string name = source.filename().string();
        SCOPED_TRACE(name);
        TKaReview* review = OpenCopy(source);
        ASSERT_NE(review, nullptr);
        ASSERT_TRUE(review->Saved);
        const storeditems::Items read = storeditems::Of(review);
        LookThroughEverything(review, name);
        EXPECT_TRUE(review->Saved);
        EXPECT_EQ(storeditems::Differences(read, storeditems::Of(review)), "");
        Close(review);
        ASSERT_EQ(KalixBasedApplication->GetDocumentCount(), 0);
    }
}

// "Výstup do PDF" and "Výstup do XML" of each bank document straight after
// opening it write what they write after every page and every object
// window of it was shown once.
TEST_F(DerivedItemsWalk, WhatTheBankReceivesIsTheSameWithOrWithoutThePagesShown)
{
    NameTheBankTechnician();
    WireXmlEvaluation();
    for (const fs::path& source : BankDocuments()) {
        const std::string name = source.filename().stem().string();
        SCOPED_TRACE(name);
        TKaReview* review = OpenCopy(source);
        ASSERT_NE(review, nullptr);
        const Sent straight = WhatIsSent(review, name + "_straight");
        EXPECT_TRUE(review->Saved);
        Close(review);
        review = OpenCopy(source);
        ASSERT_NE(review, nullptr);
        LookThroughEverything(review, name);
        // The outputs are asked for on the title page, as straight after
        // opening (a page may choose the report it prints).
        ASSERT_NE(ShowPage(review, "Titulní strana"), nullptr);
        const Sent looked = WhatIsSent(review, name + "_looked");
        EXPECT_TRUE(review->Saved);
        EXPECT_FALSE(straight.pdf.empty());
        EXPECT_FALSE(straight.xml.empty());
        EXPECT_EQ(WithoutTimeStamps(straight.pdf), WithoutTimeStamps(looked.pdf));
        EXPECT_EQ(WithoutTimeStamps(straight.xml), WithoutTimeStamps(looked.xml));
        Close(review);
    }
}

}  // namespace
