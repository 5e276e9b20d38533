// The bank estimate's pages as the valuer reaches them: a bank estimate
// opened in its review window, one page chosen in the side bar, values typed
// into its fields; screenshots under the build folder's screens/. The
// estimate is computed as the program computes it: when its window opens (as
// when it is read) and after every edit, whose figures the pages then show.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/core/Kaappstatut.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/lists/KaSheet.h"
#include "shell/CodeBookProvider.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/EstimateComputation.h"
#include "bank/model/QZOdhad.h"
#include "bank/model/VecnaTHU.h"
#include "bank/pages/QZValuePages.h"
#include "model/Posudek.h"
#include "model/ReviewTypeQuorvia.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Testing.h"
#include "shell/FPosudek.h"
#include "shell/SideBar.h"
#include "support/RecordedBoxes.h"
#include "EditedEstimate.h"
#include "TypeInto.h"

namespace qzpages {

using vestora_test::Raw;

class EstimateWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        Globals->SetDefaults();
        InstallReviewWindowServices();
        InstallQZValuePages();
        // As the program's start-up does: code-book fields read their texts.
        InstallCodeBookProvider();
        review = std::make_unique<TKaReview>(GetReviewTypeQuorvia());
        Estimate()->SetWord("Typ nemovitosti", 11);
        Estimate()->SetDword("Typ stavby", 1);
        edits = std::make_unique<qzpagestest::ComputedEdits>(review.get());
    }
    void TearDown() override
    {
        edits.reset();
        if (window) {
            // The window frees the estimate it shows.
            status.DeleteDocWnd(window);
            delete window;
            (void)review.release();
        }
        VclTest::ProcessMessages();
        Globals->SetDefaults();
    }
    TKaDataObject* Estimate() { return review->GetReviewData(); }

    // Appends an object of the cost section to the current or future state.
    TKaObject* AddObject(bool future = false)
    {
        auto* object = new TKaObject();
        object->GetData()->SetString("Section id", "ObjektyQZ");
        Estimate()->GetBundle(future ? "ObjectsF" : "Objects")->Insert(object);
        object->AttachToReview(review.get());
        return object;
    }

    // Opens the estimate's window (once) and shows the page with its
    // parameters, as the side bar's click does.
    TControl* Show(std::int32_t pageId, int p1, int p2)
    {
        // What the test entered behind the pages, computed as reading does.
        review->ComputeDerived();
        review->SetPageParams(pageId, p1, p2);
        review->SetPageVisible(pageId, true);
        if (!window) {
            window = dynamic_cast<TFPosudekBar*>(review->CreateWindow());
            EXPECT_NE(window, nullptr);
            if (!window)
                return nullptr;
            review->Window = window;
            status.InsertDocWnd(window, review.get());
            VclTest::ShowAndActivate(window);
            window->SetBounds(0, 0, 1000, 900);
        } else {
            window->FillPages(false);
        }
        TSideBarGroup* group = window->dxSideBar1->Groups(0);
        for (int i = 0; i < group->ItemCount(); ++i) {
            auto* page = static_cast<TKaReviewInterfaceItem*>(group->Items(i)->Tag);
            if (page && page->PageId == pageId) {
                window->dxSideBar1->SetSelectedItem(group->Items(i));
                window->dxSideBar1ItemClick(window->dxSideBar1, group->Items(i));
            }
        }
        VclTest::ProcessMessages();
        return window->CurrentPage();
    }

    // Types a value into a field and leaves it, as the valuer does.
    static void Type(TWinControl* field, const char* text) { vestora_test::TypeInto(field, text); }
    // Types into a cell of a sheet.
    static void TypeCell(TKaSheet* sheet, int col, int row, const char* text)
    {
        vestora_test::TypeIntoCell(sheet, col, row, text);
    }
    static std::string Shown(TKaDoubleEdit* e) { return Raw(e->Text()); }

    // The window as it stands and the whole page (which may be taller than
    // the window's page area).
    void Shot(const char* name)
    {
        vestora_test::Screenshot(window, (std::string(name) + "_window").c_str());
        if (auto* page = dynamic_cast<TWinControl*>(window->CurrentPage()))
            vestora_test::Screenshot(page, name);
    }

    // The program's edit hook for the estimate.
    std::unique_ptr<qzpagestest::ComputedEdits> edits;
    vestora_test::Boxes boxes;
    // The fields' refusals go through the window layer's boxes.
    TRecordingMessageBoxUI refusals;
    TScopedMessageBoxUI refusalsShown{&refusals};
    TKaAppStatus status;
    std::unique_ptr<TKaReview> review;
    TFPosudekBar* window = nullptr;
};

inline bool NoValue(double v) { return std::isnan(v); }

}  // namespace qzpages
