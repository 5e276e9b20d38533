// The objects list of a compound: each valued object's volume, unit price,
// wear, progress and price; the future state's copy of the current objects.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaForm.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaDataSeq.h"
#include "platform/vcl/ComCtrls.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/VecnaTHU.h"
#include "bank/pages/FQZOceneni3.h"
#include "methods/BuildingElements.h"
#include "model/Posudek.h"
#include "model/ReviewTypeQuorvia.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Testing.h"
#include "shell/FObjekt.h"
#include "support/RecordedBoxes.h"

namespace {

using vestora_test::Raw;

// Checks the objects page of a compound through its real list control and the document's pricing
// functions. Each test fills the review with AddObject, shows the page with Open and reads the
// rows back with Cell. The review has to hold its objects before Open, because the page is filled
// from the review's bundles there. What the page does after that, such as copying objects or
// opening a window, is checked both in the rows and in the review itself.
class CompoundFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        Globals->SetDefaults();
        // A failed ASSERT here leaves SetUp early and googletest skips the test body. TearDown
        // still runs, which is harmless because resetting an empty form does nothing.
        ASSERT_FALSE(VecnaTHUDataClasses().empty());
        review = std::make_unique<TKaReview>(GetReviewTypeQuorvia());
        review->GetReviewData()->SetWord("Typ nemovitosti", 61);
    }
    void TearDown() override
    {
        // The form goes before the review, since the page inside it still points to the review.
        // Messages left over from closing are then handled before the global defaults return.
        form.reset();
        VclTest::ProcessMessages();
        Globals->SetDefaults();
    }
    // An object of a section in the current or future state; with volumes,
    // unit price, wear and progress for its cost method (NaN: not set).
    TKaObject* AddObject(const char* name, std::initializer_list<const char*> volumes, double unit, double wear,
                         double progress, bool future = false, const char* section = "ObjektyQZ")
    {
        auto* object = new TKaObject();
        object->GetData()->SetString("Section id", section);
        object->GetData()->SetString("Name", name);
        review->GetReviewData()->GetBundle(future ? "ObjectsF" : "Objects")->Insert(object);
        object->AttachToReview(review.get());
        // An object whose section gives it no method has nowhere to keep these inputs, so the
        // volumes and the three numbers passed for it are ignored.
        if (object->GetMethodCount() == 0)
            return object;
        TKaDataObject* input = object->GetMethod(0)->GetInputData();
        // Each string becomes its own row holding an expression, and the rows are added up: "120"
        // and "2*15" give 150.
        for (const char* v : volumes) {
            auto* row = new TKaDataClassObject(&DC_OP);
            input->GetList("OP")->Insert(row);
            row->SetExpression("OP", TKaExpression(v));
        }
        input->SetDouble("Jedn_cena", unit);
        input->SetDouble("Opotrebeni.Opotrebeni", wear);
        input->SetDouble("Rozestavenost", progress);
        return object;
    }
    // p2 chooses the state shown: the tests pass 0 for the current objects and 3 for the future
    // ones. The review's data is attached to the form before the page is created on it, and the
    // page gets its review before UpdateFrame fills the list.
    TFQZOceneni3* Open(int p2)
    {
        form.reset(CreateComponent<TKaForm>(static_cast<TComponent*>(nullptr)));
        form->SetBounds(0, 0, 920, 500);
        TKaForm::PrepareFrame(form.get(), form.get(), review->GetReviewData(), nullptr);
        frame = CreateComponent<TFQZOceneni3>(form.get());
        frame->SetParent(form.get());
        frame->SetReview(review.get());
        frame->UpdateFrame(-1, p2);
        frame->SetVisible(true);
        VclTest::ShowAndActivate(form.get());
        VclTest::ProcessMessages();
        return frame;
    }
    // A negative sub reads the caption, which is the object's number. From 0 up the columns are
    // name, volume, unit price, wear, progress and price.
    std::string Cell(int line, int sub)
    {
        TListItem* item = frame->KaDataSeq1->Items()->Item(line);
        return sub < 0 ? Raw(item->Caption) : Raw(item->SubItems()->Strings(sub));
    }

    std::unique_ptr<TKaReview> review;
    std::unique_ptr<TKaForm> form;
    // Owned by the form, so it must not be used after form is reset.
    TFQZOceneni3* frame = nullptr;
};

TEST_F(CompoundFrame, ObjectsArePricedFromVolumeUnitPriceWearAndProgress)
{
    TKaObject* hall = AddObject("hala", {"300", "200"}, 5000, 20, 100);
    TKaObject* other = AddObject("sklad", {"100"}, NAN, NAN, NAN, false, "Jiný");
    TKaObject* shed = AddObject("kůlna", {"120", "2*15"}, 4000, 10, NAN);
    // (300 + 200) m3 x 5 000 Kč x 80 % x 100 % = 2 000 000 Kč.
    EXPECT_DOUBLE_EQ(QZCompoundPrice(hall), 2000000.0);
    // Without building progress nothing is built yet.
    EXPECT_DOUBLE_EQ(QZCompoundPrice(shed), 0.0);
    EXPECT_DOUBLE_EQ(QZCompoundVolume(shed), 150.0);
    EXPECT_TRUE(std::isnan(QZCompoundPrice(other)));

    Open(0);
    EXPECT_FALSE(frame->KaButton1->Visible());
    TListItems* items = frame->KaDataSeq1->Items();
    ASSERT_EQ(items->Count(), 3) << "two valued objects and the add line";
    EXPECT_EQ(Cell(0, -1), "1.");
    EXPECT_EQ(Cell(0, 0), "hala");
    EXPECT_EQ(Cell(0, 1), "500,000");
    // The literal is split because a hex escape takes every hex digit after it: "\xA0000" would be
    // read as one oversized character.
    EXPECT_EQ(Cell(0, 2), "5\xA0" "000");
    EXPECT_EQ(Cell(0, 3), "20,000");
    EXPECT_EQ(Cell(0, 4), "100,000");
    EXPECT_EQ(Cell(0, 5), "2\xA0" "000\xA0" "000");
    // The object without a cost method keeps its number.
    EXPECT_EQ(Cell(1, -1), "3.");
    EXPECT_EQ(Cell(1, 4), "0.00");
    EXPECT_EQ(Cell(1, 5), "0");
    vestora_test::Screenshot(form.get(), "qz_oceneni3_frame");

    // A refreshed line shows percentages.
    frame->KaDataSeq1->UpdateLine(items->Item(0));
    EXPECT_EQ(Cell(0, 3), "20,00%");
    EXPECT_EQ(Cell(0, 4), "100,00%");
    frame->KaDataSeq1->UpdateLine(items->Item(1));
    EXPECT_EQ(Cell(1, 4), "0,00%");
}

TEST_F(CompoundFrame, TheFutureStateTakesTheCurrentObjects)
{
    AddObject("hala", {"300", "200"}, 5000, 20, 100);
    AddObject("dílna", {"80"}, 3000, 0, 50);
    AddObject("stará hala", {"10"}, 1, 0, 100, true);
    TKaObject* kept = AddObject("jiné", {}, NAN, NAN, NAN, true, "Jiný");
    Open(3);
    EXPECT_EQ(frame->Param2(), 3);
    ASSERT_TRUE(frame->KaButton1->Visible());
    // The old future hall and the add line; the object of the other section is not listed.
    EXPECT_EQ(frame->KaDataSeq1->Items()->Count(), 2);
    VclTest::Click(frame->KaButton1, 20, 10);
    VclTest::ProcessMessages();
    TKaList* future = review->GetReviewData()->GetBundle("ObjectsF");
    ASSERT_EQ(future->GetSize(), 3);
    // Compares pointers, so the object must be the same one and not an equal copy. The old hall is
    // gone: one kept object and two copies make three.
    EXPECT_EQ(future->GetItem(0), kept) << "objects of other groups stay";
    auto* copy = dynamic_cast<TKaObject*>(future->GetItem(1));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, review->GetReviewData()->GetBundle("Objects")->GetItem(0));
    EXPECT_DOUBLE_EQ(QZCompoundPrice(copy), 2000000.0);
    ASSERT_EQ(frame->KaDataSeq1->Items()->Count(), 3);
    EXPECT_EQ(Cell(0, 0), "hala");
    // Numbers follow the position in the whole bundle, and the unlisted kept object takes the
    // first.
    EXPECT_EQ(Cell(0, -1), "2.");
    EXPECT_EQ(Cell(1, 0), "dílna");
    // 80 x 3 000 x 100 % x 50 % = 120 000.
    EXPECT_EQ(Cell(1, 5), "120\xA0" "000");
}

TEST_F(CompoundFrame, ANewObjectIsValuedByTheCostMethod)
{
    Open(0);
    TKaBasic* made = nullptr;
    frame->KaDataSeq1CreateItem(frame->KaDataSeq1, frame->KaDataSeq1->List(), nullptr, made);
    // The handler is called directly and nothing inserts its result into a list, so the test owns
    // the object and frees it.
    std::unique_ptr<TKaObject> object(dynamic_cast<TKaObject*>(made));
    ASSERT_NE(object, nullptr);
    ASSERT_NE(object->GetSection(), nullptr);
    EXPECT_STREQ(object->GetSection()->GroupId, "SG_OBJEKTY");
    ASSERT_GE(object->GetMethodCount(), 1);
    EXPECT_EQ(object->GetMethod(0)->GetVariant()->Kind, 210);
    EXPECT_EQ(object->GetReview(), review.get());
}

// Enter on an object's line opens its object window on that object, with the
// line kept for the window's header.
TEST_F(CompoundFrame, EnterOnAnObjectsLineOpensItsObjectWindow)
{
    AddObject("hala", {"300", "200"}, 5000, 20, 100);
    TKaObject* shed = AddObject("kůlna", {"120"}, 4000, 10, 100);
    Open(0);
    auto objectWindows = [] {
        std::vector<TFObjekt*> found;
        for (int i = 0; i < Screen->FormCount(); ++i)
            if (auto* w = dynamic_cast<TFObjekt*>(Screen->Forms(i)))
                found.push_back(w);
        return found;
    };
    // Screen lists every open form, so starting from none proves that the window found later came
    // from the key press.
    ASSERT_TRUE(objectWindows().empty());
    TListItem* line = frame->KaDataSeq1->Items()->Item(1);
    // The key press needs the list to have the focus and the line to be its focused item.
    frame->KaDataSeq1->SetFocus();
    frame->KaDataSeq1->SetItemFocused(line);
    VclTest::ProcessMessages();
    VclTest::PressKey(VK_RETURN);
    VclTest::ProcessMessages();
    const std::vector<TFObjekt*> opened = objectWindows();
    ASSERT_EQ(opened.size(), 1u);
    TFObjekt* w = opened[0];
    EXPECT_EQ(w->Object(), shed);
    EXPECT_EQ(w->ListItem, line);
    EXPECT_TRUE(w->Visible());
    vestora_test::Screenshot(w, "qz_oceneni3_object_window");
    // Nothing of the estimate changed by opening it.
    EXPECT_EQ(review->GetReviewData()->GetBundle("Objects")->GetSize(), 2u);
    // The window holds a pointer to the list line, so it is deleted while the list still exists.
    delete w;
    VclTest::ProcessMessages();
}

}  // namespace
