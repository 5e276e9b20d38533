// What the land frames' tests share: a main window, an object window opened
// the way the program opens it on the land method of a review of the decree
// built in the test, and the grid and edit steps a user takes.
#pragma once

#include <memory>
#include <string>

#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaGrid.h"
#include "frames/land/FPozemkyBase.h"
#include "frames/land/LandFrames.h"
#include "methods/test_land_fixture.h"
#include "model/ReviewTypes.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/NumberFormat.h"
#include "shell/FObjekt.h"
#include "shell/ShellFixture.h"
#include "support/ScopedHook.h"
#include "support/TestStrings.h"

namespace landtest {

using vestora_test::Raw;
class LandFixture : public shelltest::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        uiHook = vestora_test::ScopedHook(SetMessageBoxUI, &refusals);
        lexikonHook = vestora_test::ScopedHook(SetReviewLexikonFactory, land_testing::MakeFakeLexikon);
        formatHook = vestora_test::ScopedHook(SetNumberFormatSettings, TNumberFormatSettings{',', AnsiString("\xA0")});
        InstallObjectWindow();
        InstallLandFrames();
    }
    void TearDown() override
    {
        if (window) {
            delete window;
            window = nullptr;
            VclTest::ProcessMessages();
        }
        review.reset();
        ShellFixture::TearDown();
    }

    // A review of the decree with one object valued by land, its window open.
    TFPozemkyFrameBase* Open(unsigned char decree, double buildingPrice = 100.0, double agriculturalPrice = 5.0)
    {
        if (window) {
            delete window;
            window = nullptr;
            VclTest::ProcessMessages();
        }
        TKaMReview* type = GetDecreeReviewType(decree);
        review = std::make_unique<TKaReview>(type);
        review->GetReviewData()->SetDword("Kód obce", 999999);
        review->GetReviewData()->SetDouble("Cena SPoz", buildingPrice);
        review->GetReviewData()->SetDouble("Cena ZPoz", agriculturalPrice);
        TKaObject* object = review->GetAlternative(0)->AddObject(type->FindSectionByGroup("SG_POZEMKY"));
        object->GetData()->SetString("Name", "Pozemky");
        method = object->GetMethod(0);
        window = OpenObjectWindow(object, nullptr, nullptr);
        if (!window)
            return nullptr;
        window->SetBounds(0, 0, 1100, 760);
        VclTest::ProcessMessages();
        return dynamic_cast<TFPozemkyFrameBase*>(window->MethodFrame());
    }

    TKaDataObject* Input() { return method->GetInputData(); }
    TKaDataObject* Row(const char* list, unsigned short i)
    {
        TKaList* l = Input()->GetList(list);
        return l && i < l->GetSize() ? l->GetItem(i)->GetInternalData() : nullptr;
    }
    unsigned short Count(const char* list)
    {
        TKaList* l = Input()->GetList(list);
        return l ? l->GetSize() : 0;
    }

    // Types into the cell (the trailing row adds an element) and leaves it
    // for the row's first cell, which stores the value.
    void TypeIntoCell(TKaGrid* g, int col, int row, const char* text)
    {
        g->SetFocus();
        ASSERT_TRUE(g->NewSelection(col, row));
        VclTest::ProcessMessages();
        if (g->Editor())
            g->Editor()->SetText("");
        VclTest::TypeText(text);
        VclTest::ProcessMessages();
        Leave(g, col, row);
    }
    void ClearCell(TKaGrid* g, int col, int row)
    {
        g->SetFocus();
        ASSERT_TRUE(g->NewSelection(col, row));
        VclTest::ProcessMessages();
        ASSERT_NE(g->Editor(), nullptr);
        g->Editor()->SetText("");
        Leave(g, col, row);
    }
    void Leave(TKaGrid* g, int col, int row)
    {
        const int other = col == 3 ? 5 : 3;
        g->NewSelection(other, row);
        VclTest::ProcessMessages();
    }
    // Chooses the kind of the row through its choice cell.
    void ChooseKind(TKaGrid* g, int row, std::int32_t key)
    {
        g->SetFocus();
        ASSERT_TRUE(g->NewSelection(1, row));
        VclTest::ProcessMessages();
        auto* s = dynamic_cast<TKaSelection*>(g->Editor());
        ASSERT_NE(s, nullptr);
        s->SetData(&key, sopWrite);
        g->SetData(1, row);
        VclTest::ProcessMessages();
    }
    // An adjustment typed into its edit: true when the edit stored it.
    bool Enter(TFPozemkyFrameBase* f, const char* ref, const char* text)
    {
        TKaIntEdit* e = f->AdjustmentEdit(ref);
        EXPECT_NE(e, nullptr) << ref;
        if (!e)
            return false;
        e->SetText(text);
        return e->SetData(nullptr, sopWrite);
    }
    eEnableCell Rule(TKaGrid* g, int col, int row)
    {
        eEnableCell e = 0;
        g->OnEnableCell(g, col, row, e);
        return e;
    }

    std::unique_ptr<TKaReview> review;
    TKaMethod* method = nullptr;
    TFObjekt* window = nullptr;
    vestora_test::ScopedHook lexikonHook;
    vestora_test::ScopedHook formatHook;
    // The edits' refusals ("Zadaná hodnota je mimo povolené meze!").
    TRecordingMessageBoxUI refusals;
    vestora_test::ScopedHook uiHook;
};

// The recorded box's text as the code's literals are.
}  // namespace landtest
