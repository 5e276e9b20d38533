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

class DerivedItemsWalk : public bankwalk::MainWindowWalk {
protected:
    DerivedItemsWalk() : MainWindowWalk("vestora_derived_items_walk", 1200, 900) {}
    void SetUp() override
    {
        MainWindowWalk::SetUp();
        InstallCodeBookProvider();
        InstallLVCopyServices();
        InstallQZLVPage();
        InstallQZValuePages();
        InstallQZTitlePages();
        InstallQZProtokolyPage();
        InstallQZJednotkyPages();
        InstallVecnaPages();
        InstallPorovTrhPage();
        InstallObjectWindow();
        InstallBuildingFrames(&store);
        InstallLandFrames();
        SetQZGraphicsFolder(TKaString(VESTORA_PROGRAM_DIR "/Graphics"));
        InstallMainWindowHooks();
        ShellMemoryOptions().SetBool("Program", "Auto save", false);
    }
    static std::vector<TKaObject*> Objects(TKaReview* review)
    {
        std::vector<TKaObject*> objects;
        for (const char* bundle : {"Objects", "ObjectsF"}) {
            if (review->GetReviewData()->TestData(bundle) != DT_BUNDLE)
                continue;
            TKaList* list = review->GetReviewData()->GetBundle(bundle);
            for (unsigned short i = 0; list && i < list->GetSize(); ++i)
                if (auto* object = dynamic_cast<TKaObject*>(list->GetItem(i)))
                    objects.push_back(object);
        }
        return objects;
    }
    // Every page of the side bar shown, every object's window opened and
    // closed; Saved looked at after each.
    void LookThroughEverything(TKaReview* review, const std::string& name)
    {
        TFPosudekBar* w = Window(review);
        ASSERT_NE(w, nullptr);
        TSideBarGroup* pages = w->dxSideBar1->Groups(0);
        for (int i = 0; i < pages->ItemCount(); ++i) {
            const std::string caption = Utf8(AnsiString(pages->Items(i)->Caption));
            VclTest::ShowAndActivate(main);
            KalixBasedApplication->ChangeActiveWnd(w);
            const TRect r = w->dxSideBar1->ItemRect(pages->Items(i));
            VclTest::Click(w->dxSideBar1, r.left + 20, r.top + 10);
            VclTest::ProcessMessages();
            EXPECT_TRUE(review->Saved) << name << ": page " << caption;
        }
        for (TKaObject* object : Objects(review)) {
            TFObjekt* window = OpenObjectWindow(object, w, nullptr);
            ASSERT_NE(window, nullptr);
            VclTest::ProcessMessages();
            EXPECT_TRUE(review->Saved) << name << ": object " << Utf8(object->GetData()->GetString("Name"));
            vestora_test::Boxes no(KaBox::IdNo);
            VclTest::CloseWindow(window);
            VclTest::ProcessMessages();
            EXPECT_TRUE(review->Saved) << name << ": object closed";
        }
    }
    TEditorVybaveni store;
};

TEST_F(DerivedItemsWalk, LookingThroughEveryBankDocumentChangesNothing)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(VESTORA_TEST_DATA_DIR "/pos"))
        if (entry.path().filename().string().rfind("qz_", 0) == 0)
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_EQ(files.size(), 6u);
    for (const fs::path& source : files) {
        const std::string name = source.filename().string();
        SCOPED_TRACE(name);
        const fs::path file = dir / name;
        fs::copy_file(source, file, fs::copy_options::overwrite_existing);
        TKaReview* review = Open(file.string());
        ASSERT_NE(review, nullptr);
        ASSERT_TRUE(review->Saved);
        const storeditems::Items read = storeditems::Of(review);
        LookThroughEverything(review, name);
        EXPECT_TRUE(review->Saved);
        EXPECT_EQ(storeditems::Differences(read, storeditems::Of(review)), "");
        review->Saved = true;
        review->Window->CloseForm();
        VclTest::ProcessMessages();
    }
}

}  // namespace
