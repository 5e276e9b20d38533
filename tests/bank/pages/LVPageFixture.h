// The estimate's window on the page "Identifikace nemovitosti" with one title
// deed of each kind of item, for the tests of the page and its dialogs.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaForm.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaMainEdit.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaDataSeq.h"
#include "Kalix/lists/KaSheet.h"
#include "PlaceLexikon.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/QZTitleDeeds.h"
#include "bank/pages/FQZLVFrame.h"
#include "bank/pages/FQZLVMultiFrame.h"
#include "bank/pages/QZLVPlace.h"
#include "model/Posudek.h"
#include "model/ReviewTypeQuorvia.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/Testing.h"
#include "shell/FPosudek.h"
#include "shell/SideBar.h"
#include "support/ScopedHook.h"
#include "support/TestStrings.h"
#include "support/RecordedBoxes.h"

namespace lvtest {

using vestora_test::Raw;
// Every box, the program's and the controls' refusals alike, answered OK.
class LVBoxes : public vestora_test::Boxes {
public:
    LVBoxes() : vestora_test::Boxes(KaBox::IdOk, true) {}
};

// SetUp builds the estimate and its deed without a window, so a test can change the data first and
// then call Open or OpenPage. Everything a test types goes through the real controls, with
// messages processed after each step so that focus and values have settled before the next check.
class LVFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Globals outlives a single test, so the defaults are set here and again in TearDown.
        Globals->SetDefaults();
        // Hooked before the review exists, so that a lexicon it asks for comes from the fixed
        // places of PlaceLexikon.
        factoryHook = vestora_test::ScopedHook(SetReviewLexikonFactory, &placelex::Factory);
        review = std::make_unique<TKaReview>(GetReviewTypeQuorvia());
        deed = review->AddPart()->GetData();
        deed->SetString("Název", "123");
        owner = Add("Vlastnici", &DC_LV_VLASTNIK);
        owner->SetString("Vlastnik.ICO", "8012311234");
        owner->SetString("Nazev", "Jan Novák");
        owner->SetString("Adresa", "Nádražní 12/3, 28002 Kolín");
        owner->SetDword("Podil 1", 1);
        owner->SetDword("Podil 2", 2);
        // Owner, building, deed and estimate are marked validated while the parcel and the unit
        // are not, so tests meet both states.
        owner->SetBool("IsValidated", true);
        owner->SetString("Id", "owner-1");
        building = Add("Stavby", &DC_LV_STAVBA);
        building->SetDword("TypStavbyCode", 2);
        building->SetString("CPAll", "15");
        building->SetString("CP", "15");
        building->SetBool("IsValidated", true);
        building->SetString("Id", "b-1");
        parcel = Add("Pozemky", &DC_LV_POZEMEK);
        parcel->SetString("PCKmen", "120");
        parcel->SetString("PCPoddeleni", "4");
        // No member points to the unit; a test reaches it through the deed's list "Jednotky".
        Add("Jednotky", &DC_LV_JEDNOTKA)->SetString("CisloJednotky", "7");
        deed->SetBool("IsValidated", true);
        review->GetReviewData()->SetBool("IsValidated", true);
    }
    void TearDown() override
    {
        // The window goes before the estimate it shows, and the factory hook is still in place
        // while the estimate is freed.
        Close();
        review.reset();
        createQZLVPage.Restore();
        Globals->SetDefaults();
    }
    void Close()
    {
        // Cleared first so that the review is not left pointing at a deleted window.
        if (review)
            review->Window = nullptr;
        delete form;
        // With the pointers null a second call deletes nothing, so a test may close the window
        // itself and TearDown can still call Close.
        form = nullptr;
        window = nullptr;
        VclTest::ProcessMessages();
    }
    // The returned pointer is for filling in the item; the fixture does not delete it, as the
    // object is handed to the deed's list.
    TKaDataObject* Add(const char* list, TKaDataClass* cls)
    {
        auto* e = new TKaDataClassObject(cls);
        deed->GetList(list)->Insert(e);
        return e;
    }
    // The estimate's window, on the page "Identifikace nemovitosti".
    TFrame* OpenPage()
    {
        // The page and the window services are installed before CreateWindow, so that they are
        // there when the window is built.
        InstallQZLVPage();
        InstallReviewWindowServices();
        review->Window = review->CreateWindow();
        window = dynamic_cast<TFPosudekBar*>(review->Window);
        EXPECT_NE(window, nullptr);
        form = window;
        form->SetBounds(0, 0, 1100, 900);
        VclTest::ShowAndActivate(form);
        VclTest::ProcessMessages();
        TSideBarGroup* pages = window->dxSideBar1->Groups(0);
        // The page is found by its caption in the first group and the click handler is called
        // directly, without a mouse event.
        for (int i = 0; i < pages->ItemCount(); ++i)
            if (pages->Items(i)->Caption == AnsiString("Identifikace nemovitosti"))
                window->dxSideBar1ItemClick(window->dxSideBar1, pages->Items(i));
        VclTest::ProcessMessages();
        return dynamic_cast<TFrame*>(window->CurrentPage());
    }
    // Fits only when the page shown is a TFQZLVFrame; for another kind of frame the cast gives
    // null and the check fails, so such a test calls OpenPage.
    TFQZLVFrame* Open()
    {
        frame = dynamic_cast<TFQZLVFrame*>(OpenPage());
        EXPECT_NE(frame, nullptr);
        return frame;
    }
    void Type(TKaSheet* sheet, int col, int row, const char* text)
    {
        sheet->FocusOnColRow(col, row);
        VclTest::ProcessMessages();
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_NE(sheet->FocusedEditor(), nullptr);
        // Remembered before Tab moves the focus, because GiveUpRefused must look at the editor
        // that was typed into.
        TKaWinControl* editor = sheet->FocusedEditor();
        VclTest::TypeText(text);
        VclTest::PressKey(VK_TAB);
        VclTest::ProcessMessages();
        GiveUpRefused(editor);
    }
    // A refused value keeps its field edited: the user gives it up.
    void GiveUpRefused(TKaWinControl* editor)
    {
        // After Tab an accepted value has let the focus go. A field that still has it and is still
        // msEdited was refused, and Escape frees it for the next step.
        if (editor && VclTest::FocusedControl() == editor && editor->Status() == msEdited) {
            VclTest::PressKey(VK_ESCAPE);
            VclTest::ProcessMessages();
        }
    }
    // Types the text over the field's and leaves it; a refused text is
    // given up with Escape, as the user would.
    void TypeInto(TKaMainEdit* edit, const char* text)
    {
        edit->SetFocus();
        VclTest::ProcessMessages();
        // With everything selected, typed text replaces the old value. An empty text types
        // nothing, so Delete has to clear the selection instead.
        edit->SelectAll();
        if (*text)
            VclTest::TypeText(text);
        else
            VclTest::PressKey(VK_DELETE);
        VclTest::PressKey(VK_TAB);
        VclTest::ProcessMessages();
        GiveUpRefused(edit);
    }
    // Scrolls every scroll box around the control so that it shows.
    static void Reveal(TControl* c)
    {
        // Goes from the innermost parent outwards, so with nested scroll boxes the control is
        // brought into view in each of them.
        for (TWinControl* p = c->Parent(); p; p = p->Parent())
            if (auto* box = dynamic_cast<TScrollingWinControl*>(p))
                box->ScrollInView(c);
        VclTest::ProcessMessages();
    }
    void Choose(TKaSelection* choice, std::int32_t key)
    {
        // The choices are refreshed before the key is written; no menu opens, so this skips what a
        // user's click would go through.
        choice->UpdateParams();
        choice->SetData(&key, sopWrite);
        VclTest::ProcessMessages();
    }
    void Shot(TWinControl* what, const char* name)
    {
        const std::string dir = std::string(VESTORA_PROGRAM_DIR) + "/../screens";
        std::filesystem::create_directories(dir);
        // Pending messages are handled first so that the picture shows the current state.
        VclTest::ProcessMessages();
        SaveControlImage(what, AnsiString((dir + "/" + name + ".png").c_str()));
    }
    std::vector<std::string> Parts()
    {
        std::vector<std::string> out;
        TKaList* parts = building->GetList("CastiBudovy");
        for (unsigned short i = 0; i < parts->GetSize(); ++i)
            out.push_back(Raw(dynamic_cast<TKaDataObject*>(parts->GetItem(i))->GetString("Název")));
        return out;
    }
    std::vector<std::string> Texts(TKaSelection* choice)
    {
        std::vector<std::string> out;
        // The choices form an array closed by the key SEL_END, and the list itself may be null.
        // Key 2 with text "x" gives "2 x"; a null text gives "2 " with nothing after the blank.
        for (SelItem* i = choice->Params(); i && i->key != SEL_END; ++i)
            out.push_back(std::to_string(i->key) + " " + (i->text ? i->text : ""));
        return out;
    }

    // Declared first and so destroyed last: the boxes are answered through SetUp, the test and
    // TearDown alike.
    LVBoxes boxes;
    vestora_test::ScopedHook factoryHook;
    std::unique_ptr<TKaReview> review;
    // Borrowed pointers into the estimate's data, not to be used once review is reset.
    TKaDataObject *deed = nullptr, *owner = nullptr, *building = nullptr, *parcel = nullptr;
    TKaForm* form = nullptr;
    TFPosudekBar* window = nullptr;
    TFQZLVFrame* frame = nullptr;
    // The fixture itself does not assign this hook; a test that does gets it restored in TearDown.
    vestora_test::ScopedHook createQZLVPage;
};

}  // namespace lvtest
