// The lists of a bank estimate that take a new line at their end (the deed's
// buildings, the comparables, a flat's rooms, the attachments) by the keys:
// Enter on the line for a new entry adds one, and so does Insert there
// (typing, a paste, a double click too); Enter elsewhere adds nothing.
#include "QZPagesFixture.h"

#include "EditedEstimate.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Kalix/controls/KaForm.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaDataSeq.h"
#include "Kalix/lists/KaSheet.h"
#include "bank/model/EstimateComputation.h"
#include "bank/model/QZDataClasses.h"
#include "bank/pages/FJednotkyFrame.h"
#include "bank/pages/FQZLVFrame.h"
#include "bank/pages/FQZPrilohyItem.h"
#include "frames/buildings/FPorovTrh.h"
#include "frames/buildings/FPorovTrhFrame.h"
#include "frames/buildings/FPorovTrhItem.h"
#include "methods/BuildingElements.h"
#include "support/ScopedHook.h"

using qzpagestest::QZPages;

namespace {

class GridKeys : public QZPages {
protected:
    // The estimate's window on the page of the caption.
    TControl* Page(TKaReview* review, const char* caption)
    {
        TFPosudekBar* w = Show(review);
        if (!w || !ClickPage(w, caption)) return nullptr;
        VclTest::ProcessMessages();
        return w->CurrentPage();
    }
    static void Press(UINT key)
    {
        VclTest::PressKey(key);
        VclTest::ProcessMessages();
    }
};

// Each sheet with one entry: Enter on the line for a new entry adds one and
// puts the focus into its first editor, and Insert there adds one more. The
// comparables are added by their button only: that sheet has no such line,
// and Enter on its last line (the entry's) adds nothing.
TEST_F(GridKeys, EnterAndInsertOnTheNewLineOfEverySheetEachAddOne)
{
    InstallQZLVPage();
    InstallPorovTrhPage();
    struct Grid {
        const char* name;
        // The sheet shown with one entry, and its list.
        std::function<TKaSheet*(TKaList*&)> show;
    };
    std::unique_ptr<TKaForm> roomsForm;
    std::unique_ptr<qzpagestest::EditedEstimate> flats;
    const Grid grids[] = {
        {"the deed's buildings",
         [&](TKaList*& list) -> TKaSheet* {
             TKaReview* review = NewEstimate(101);
             ComputeEstimate(review);
             if (review->GetPartCount() < 1) return nullptr;
             list = review->GetPart(0)->GetData()->GetList("Stavby");
             auto* building = new TKaDataClassObject(&DC_LV_STAVBA);
             building->SetString("CPAll", "15");
             list->Insert(building);
             auto* frame = dynamic_cast<TFQZLVFrame*>(Page(review, "Identifikace nemovitosti"));
             return frame ? frame->KaSheet2 : nullptr;
         }},
        {"the comparables",
         [&](TKaList*& list) -> TKaSheet* {
             TKaReview* review = NewEstimate(101);
             ComputeEstimate(review);
             auto* page = dynamic_cast<TFPorovTrh*>(Page(review, "Porovnávací metoda"));
             auto* frame = page ? dynamic_cast<TFPorovTrhFrame*>(page->MethodFrame()) : nullptr;
             if (!frame) return nullptr;
             list = page->Method()->GetInputData()->GetList("Seznam");
             frame->AddComparable();
             VclTest::ProcessMessages();
             for (TFPorovTrhItem* d : std::vector<TFPorovTrhItem*>(TFPorovTrhItem::OpenDialogs())) delete d;
             VclTest::ProcessMessages();
             frame->KaSheet2->GetData();
             return frame->KaSheet2;
         }},
        {"a flat's rooms",
         [&](TKaList*& list) -> TKaSheet* {
             flats = std::make_unique<qzpagestest::EditedEstimate>(21);
             auto* unit = new TKaDataClassObject(&DC_QZ_JEDNOTKY_ITEM);
             flats->Data()->GetList("Tabulka jednotek.Jednotky")->Insert(unit);
             roomsForm.reset(CreateComponent<TKaForm>(static_cast<TComponent*>(nullptr)));
             roomsForm->SetBounds(0, 0, 840, 480);
             TKaForm::SetDataObjects(roomsForm.get(), unit, nullptr);
             ComputeEstimate(&flats->review);
             TKaForm::PrepareFrame(roomsForm.get(), roomsForm.get(), unit, nullptr);
             auto* frame = CreateComponent<TFJednotkyFrame>(static_cast<TComponent*>(roomsForm.get()));
             frame->SetParent(roomsForm.get());
             frame->SetMode(1);
             VclTest::ShowAndActivate(roomsForm.get());
             list = unit->GetList("Jednotky");
             list->Insert(new TKaDataClassObject(&DC_JEDNOTKA));
             frame->JednotkySheet->GetData();
             VclTest::ProcessMessages();
             return frame->JednotkySheet;
         }},
    };
    for (const Grid& grid : grids) {
        SCOPED_TRACE(grid.name);
        TKaList* list = nullptr;
        TKaSheet* sheet = grid.show(list);
        ASSERT_NE(sheet, nullptr);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetSize(), 1);
        const bool newLine = sheet->ExtraLineShown();
        ASSERT_EQ(sheet->GetLineCnt(), newLine ? 2 : 1);
        // The focus on the last line: the one for a new entry where the
        // sheet has one (Down from the entry's line), else the entry's.
        sheet->SetFocus();
        sheet->FocusOnColRow(0, 0);
        VclTest::ProcessMessages();
        if (newLine) {
            ASSERT_NE(sheet->FocusedEditor(), nullptr);
            ASSERT_TRUE(sheet->GoDown());
            VclTest::ProcessMessages();
            ASSERT_NE(sheet->ActiveLine(), nullptr);
            ASSERT_TRUE(sheet->ActiveLine()->IsExtraLine());
        }
        Press(VK_RETURN);
        if (!newLine) {
            EXPECT_EQ(list->GetSize(), 1) << "Enter on the entry's line added an entry";
            EXPECT_EQ(sheet->GetLineCnt(), 1);
        } else {
            EXPECT_EQ(list->GetSize(), 2) << "Enter on the line for a new entry added none (or more than one)";
            EXPECT_EQ(sheet->GetLineCnt(), 3);
            ASSERT_NE(sheet->ActiveLine(), nullptr);
            EXPECT_EQ(sheet->ActiveLine()->Index(), 1);
            ASSERT_NE(sheet->FocusedEditor(), nullptr) << "the new entry's editor has no focus";
            EXPECT_EQ(VclTest::FocusedControl(), sheet->FocusedEditor());
            // Down onto the line for a new entry again: Insert adds one.
            ASSERT_TRUE(sheet->GoDown());
            VclTest::ProcessMessages();
            ASSERT_NE(sheet->ActiveLine(), nullptr);
            ASSERT_TRUE(sheet->ActiveLine()->IsExtraLine());
            Press(VK_INSERT);
            EXPECT_EQ(list->GetSize(), 3);
            EXPECT_EQ(sheet->GetLineCnt(), 4);
            ASSERT_NE(sheet->ActiveLine(), nullptr);
            EXPECT_EQ(sheet->ActiveLine()->Index(), 2);
        }
        for (TFPorovTrhItem* d : std::vector<TFPorovTrhItem*>(TFPorovTrhItem::OpenDialogs())) delete d;
        VclTest::ProcessMessages();
    }
    roomsForm.reset();
    VclTest::ProcessMessages();
}

// The attachments: come into the list by Tab with one entry, Enter opens
// that entry and adds none.
TEST_F(GridKeys, EnterInTheAttachmentsOpensTheEntryAndAddsNone)
{
    TKaReview* review = NewEstimate(101);
    auto* page = dynamic_cast<TFQZPrilohy*>(Page(review, "Podklady a přílohy"));
    ASSERT_NE(page, nullptr);
    TKaDataObject* documents = ::GetDataObject(page);
    ASSERT_NE(documents, nullptr);
    TKaList* list = documents->GetList("Podklady");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetSize(), 0);
    auto* entry = new TKaDataClassObject(&DC_QZ_PODKLAD);
    entry->SetString("Text", "Fotodokumentace");
    list->Insert(entry);
    page->UpdateFrame(0, 0);
    VclTest::ProcessMessages();
    std::vector<TKaDataObject*> opened;
    vestora_test::ScopedHook runner(TFQZPrilohyItem::ModalRunner, [&](TFQZPrilohyItem* d) {
        opened.push_back(d->DataObject());
        return static_cast<int>(mrOk);
    });
    page->KaDataSeq1->SetFocus();
    VclTest::ProcessMessages();
    Press(VK_RETURN);
    EXPECT_EQ(list->GetSize(), 1) << "Enter added an entry";
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], entry);
}

}  // namespace
