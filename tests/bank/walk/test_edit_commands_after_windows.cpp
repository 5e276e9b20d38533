// The main window's editing commands after a window with fields has gone.
// Each window of a bank estimate that the valuer types into (the protocol
// editor, the unit dialog, a floor's rooms, a comparable, a document of the
// attachments, the detail of an other structure, an object's window) is
// opened as the valuer opens it, a field is clicked and typed into (or only
// clicked), and the window is closed in each way it offers: its OK, Escape,
// Escape twice (the first takes the typing back), its close box. Then
// "Úpravy → Vyjmout", "Vložit" and "Zpět" are chosen where the menu offers
// them, and Ctrl+X, Ctrl+V and Ctrl+Z pressed: none of them reaches a
// control of the window that went. On a line of the protocols' list the cut
// is the line's "Vyjmout objekt": it asks first.
#include <gtest/gtest.h>

#include "BankWalkFixture.h"

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaMainEdit.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/core/Kacomdef.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaDataSeq.h"
#include "Kalix/lists/KaSheet.h"
#include "bank/pages/FPodlaziFrameVecna.h"
#include "bank/pages/FQZJednotky.h"
#include "bank/pages/FQZOceneniPozemku.h"
#include "bank/pages/FQZPrilohy.h"
#include "bank/pages/FQZProtokoly.h"
#include "bank/pages/FQZProtokolyItem.h"
#include "bank/pages/FVecnaTrh.h"
#include "bank/pages/MQZVecnaFrame.h"
#include "frames/buildings/FPorovTrhFrame.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Testing.h"
#include "shell/FMainWindow.h"
#include "shell/FObjekt.h"
#include "shell/FPosudek.h"
#include "support/TestStrings.h"

namespace {

using vestora_test::Utf8;

enum class Closing { Ok, EscapeTwice, CloseBox };

struct Way {
    const char* name;
    Closing how;
    bool typed;  // a field half typed when the window closes
};

const Way okTyped{"OK, pole rozepsané", Closing::Ok, true};
// A field only clicked: the first Escape may be the field's own (a clicked
// number is selected for a new one), the next one closes the dialog.
const Way escape{"Esc (Esc), pole jen klepnuté", Closing::EscapeTwice, false};
const Way escapeTwice{"Esc Esc, pole rozepsané", Closing::EscapeTwice, true};
const Way closeBoxTyped{"zavírací políčko, pole rozepsané", Closing::CloseBox, true};
const Way closeBox{"zavírací políčko", Closing::CloseBox, false};

class EditCommandsAfterWindows : public bankwalk::MainWindowWalk, public ::testing::WithParamInterface<int> {
protected:
    EditCommandsAfterWindows() : MainWindowWalk("vestora_edit_after_windows", 1100, 800) {}
    void SetUp() override
    {
        MainWindowWalk::SetUp();
        InstallBankPages();
        InstallMainWindowHooks();
        main->DisableEditCommandsAtStart();
    }

    // The stored bank estimate with the list, opened from a copy; none when
    // no stored estimate has one.
    // A copy of the first stored bank estimate whose side bar lists the
    // page and whose data has what the case needs, opened; none when no
    // stored estimate has them.
    TKaReview* OpenEstimateWith(const char* page, const std::function<bool(EditCommandsAfterWindows&, TKaReview*)>& has)
    {
        for (const std::filesystem::path& source : BankDocuments()) {
            TKaReview* review = OpenCopy(source);
            if (review && Lists(review, page) && has(*this, review))
                return review;
            if (review) {
                review->Saved = true;
                review->Window->CloseForm();
                VclTest::ProcessMessages();
            }
        }
        return nullptr;
    }
    static bool Lists(TKaReview* review, const char* page)
    {
        TSideBarGroup* g = Window(review)->dxSideBar1->Groups(0);
        for (int i = 0; i < g->ItemCount(); ++i)
            if (g->Items(i)->Caption == AnsiString(page))
                return true;
        return false;
    }
    static TKaDataObject* FirstRow(TKaDataObject* owner, const char* list)
    {
        TKaList* rows = owner && owner->TestData(list) == DT_LIST ? owner->GetList(list) : nullptr;
        return rows && rows->GetSize() > 0 ? rows->GetItem(0)->GetInternalData() : nullptr;
    }
    // The estimate's first object (of its buildings, then of its land).
    static TKaObject* FirstObject(TKaDataObject* e)
    {
        for (const char* bundle : {"Objects", "ObjectsF"}) {
            TKaList* list = e->TestData(bundle) == DT_BUNDLE ? e->GetBundle(bundle) : nullptr;
            for (unsigned short i = 0; list && i < list->GetSize(); ++i)
                if (auto* object = dynamic_cast<TKaObject*>(list->GetItem(i)))
                    return object;
        }
        return nullptr;
    }
    // The control of the class shown inside the window, or none.
    template <class T>
    static T* Shown(TControl* window)
    {
        return bankwalk::ShownIn<T>(window);
    }
    // Enter on a line of a data sequence, as the valuer opens its entry.
    static void EnterOnLine(TKaDataSeq* seq, int line)
    {
        seq->SetFocus();
        seq->SetItemFocused(seq->Items()->Item(line));
        VclTest::PressKey(VK_RETURN);
        VclTest::ProcessMessages();
    }
    static std::set<TCustomForm*> VisibleForms()
    {
        std::set<TCustomForm*> forms;
        for (int i = 0; i < Screen->FormCount(); ++i)
            if (Screen->Forms(i)->Visible())
                forms.insert(Screen->Forms(i));
        return forms;
    }
    static bool IsForm(const TCustomForm* form)
    {
        for (int i = 0; i < Screen->FormCount(); ++i)
            if (Screen->Forms(i) == form)
                return true;
        return false;
    }
    // The first field of the class the valuer can type into.
    template <class Field>
    static Field* FirstField(TWinControl* parent)
    {
        for (int i = 0; i < parent->ControlCount(); ++i) {
            TControl* c = parent->Controls(i);
            if (!c->Visible() || !c->Enabled())
                continue;
            if (auto* edit = dynamic_cast<Field*>(c); edit && edit->Showing() && edit->CanFocus())
                return edit;
            if (auto* inner = dynamic_cast<TWinControl*>(c))
                if (Field* found = FirstField<Field>(inner))
                    return found;
        }
        return nullptr;
    }
    // Puts the focus into the window's first field, a number field first
    // (a number is never refused for its form), or else a cell of its
    // sheet: the field, or none.
    static TWinControl* FocusAField(TWinControl* window)
    {
        TKaMainEdit* field = FirstField<TKaDoubleEdit>(window);
        if (!field)
            field = FirstField<TKaIntEdit>(window);
        if (!field)
            field = FirstField<TKaMainEdit>(window);
        if (field) {
            VclTest::Click(field, 4, field->Height() / 2);
            VclTest::ProcessMessages();
            return field;
        }
        if (TKaSheet* sheet = Shown<TKaSheet>(window))
            for (int col = 0; col < sheet->Columns()->Count(); ++col) {
                sheet->FocusOnColRow(col, 0);
                VclTest::ProcessMessages();
                if (auto* cell = dynamic_cast<TKaMainEdit*>(sheet->FocusedEditor()))
                    return cell;
            }
        return nullptr;
    }
    static void Collect(TWinControl* parent, std::set<const void*>& controls)
    {
        controls.insert(parent);
        for (int i = 0; i < parent->ControlCount(); ++i)
            if (auto* inner = dynamic_cast<TWinControl*>(parent->Controls(i)))
                Collect(inner, controls);
    }
    static TKaButton* OkButton(TWinControl* parent)
    {
        for (int i = 0; i < parent->ControlCount(); ++i) {
            TControl* c = parent->Controls(i);
            if (auto* b = dynamic_cast<TKaButton*>(c);
                b && b->Visible() &&
                (b->Caption() == AnsiString("OK") || b->Caption() == AnsiString("Ok") ||
                 b->Caption() == AnsiString("Uložit údaje")))
                return b;
            if (auto* inner = dynamic_cast<TWinControl*>(c))
                if (TKaButton* found = OkButton(inner))
                    return found;
        }
        return nullptr;
    }

    // A field of the window clicked (and typed into), the window closed
    // the way given; the controls it had are kept in `gone`.
    void TypeAndClose(TCustomForm* window, const Way& way, const std::string& what)
    {
        VclTest::ShowAndActivate(window);
        VclTest::ProcessMessages();
        TWinControl* field = FocusAField(window);
        ASSERT_NE(field, nullptr) << what << ": no field";
        if (way.typed)
            VclTest::TypeText("12");
        VclTest::ProcessMessages();
        Collect(window, gone);
        shown = true;
        switch (way.how) {
        case Closing::Ok:
            if (TKaButton* ok = OkButton(window))
                VclTest::Click(ok, 5, 5);
            else
                ADD_FAILURE() << what << ": no OK";
            break;
        case Closing::EscapeTwice:
            VclTest::PressKey(VK_ESCAPE);
            VclTest::ProcessMessages();
            if (IsForm(window) && window->Visible() && window->ModalResult() == mrNone)
                VclTest::PressKey(VK_ESCAPE);
            break;
        case Closing::CloseBox:
            VclTest::CloseWindow(window);
            break;
        }
        VclTest::ProcessMessages();
    }

    // Opens the window with `open`: a modal dialog is typed into and closed
    // while it stands, a window that stays open after `open` afterwards.
    void RunWindow(const std::function<void()>& open, const Way& way, const std::string& what)
    {
        gone.clear();
        shown = false;
        const std::set<TCustomForm*> before = VisibleForms();
        TTimer driver(nullptr);
        driver.SetInterval(20);
        TCustomForm* acted = nullptr;
        driver.OnTimer = [&](TObject*) {
            TCustomForm* d = ModalDialog();
            if (!d)
                return;
            if (d == acted) {
                // Still standing after it was closed: ended, so that the
                // walk goes on.
                driver.SetEnabled(false);
                ADD_FAILURE() << what << ": the dialog did not close" << Shown();
                d->SetModalResult(mrCancel);
                return;
            }
            acted = d;
            TypeAndClose(d, way, what);
        };
        driver.SetEnabled(true);
        open();
        driver.SetEnabled(false);
        VclTest::ProcessMessages();
        if (!shown) {
            TCustomForm* window = nullptr;
            for (TCustomForm* f : VisibleForms())
                if (!before.count(f) && f != main)
                    window = f;
            ASSERT_NE(window, nullptr) << what << ": no window opened";
            TypeAndClose(window, way, what);
            VclTest::ProcessMessages();
            EXPECT_FALSE(IsForm(window) && window->Visible()) << what << ": the window did not close" << Shown();
        }
    }

    // "Vyjmout", "Vložit" and "Zpět" of "Úpravy" chosen where the menu
    // offers them, then their keys pressed.
    void UseEditCommands(const std::string& what)
    {
        const void* target = static_cast<TWinControl*>(TFMainWindow::ActiveEditControl);
        EXPECT_EQ(gone.count(target), 0u) << what << ": the commands act on a control that went with its window";
        const void* richText = static_cast<TWinControl*>(Globals->ActiveRichText);
        EXPECT_EQ(gone.count(richText), 0u) << what << ": the formatting tools act on a text that went";
        Clipboard()->SetAsText("34");
        const struct {
            TMenuItem* item;
            Word key;
        } commands[] = {{main->MCut, 'X'}, {main->MPaste, 'V'}, {main->MUndo, 'Z'}};
        for (const auto& c : commands) {
            main->MenuBar1->OpenMenu(main->pravy1);
            if (c.item->Enabled)
                c.item->Click();
            VclTest::ProcessMessages();
            VclTest::PressKey(c.key, TShiftState() << ssCtrl);
            VclTest::ProcessMessages();
        }
    }

    // The boxes shown on the way, for a failure's message.
    std::string Shown() const
    {
        std::string text;
        for (const auto& box : boxes.boxes)
            text += "; " + Utf8(box.Text);
        for (const auto& box : refusals.Boxes)
            text += "; " + Utf8(box.Text);
        return text;
    }

    std::set<const void*> gone;
    bool shown = false;
    // The refusals of the fields (the platform's boxes).
    TRecordingMessageBoxUI refusals;
    TScopedMessageBoxUI refusalsShown{&refusals};

public:
    // A window of the estimate: where it is (a page of the side bar, and
    // what a stored estimate must hold for it), how the valuer opens it
    // and the ways it closes.
    struct Case {
        const char* what;
        const char* page;
        std::function<bool(EditCommandsAfterWindows&, TKaReview*)> has;
        std::function<void(EditCommandsAfterWindows&, TKaReview*)> open;
        std::vector<Way> ways;
    };
    static const std::vector<Case>& Cases()
    {
        const std::vector<Way> dialogWays{okTyped, escape, escapeTwice, closeBoxTyped};
        static const std::vector<Case> cases = {
            {"Přehled jednotek, údaje jednotky", "Přehled jednotek",
             [](EditCommandsAfterWindows&, TKaReview* r) {
                 return FirstRow(r->GetReviewData()->GetDataObject("Tabulka jednotek"), "Jednotky") != nullptr;
             },
             [](EditCommandsAfterWindows& t, TKaReview* review) {
                 auto* units = dynamic_cast<TFQZJednotky*>(t.ShowPage(review, "Přehled jednotek"));
                 ASSERT_NE(units, nullptr);
                 TKaSheet* sheet = units->KaSheet1;
                 ClickSheetButton(sheet, sheet->Columns()->Count() - 1, 0, [&t] { return t.shown; });
             },
             dialogWays},
            {"Stavba, výčet místností podlaží", "Stavba", [](EditCommandsAfterWindows&, TKaReview*) { return true; },
             [](EditCommandsAfterWindows& t, TKaReview* review) {
                 t.ClickRoomsOfFloor(review, 0, [&t] { return t.shown; });
             },
             dialogWays},
            {"Pozemky, detail ocenění ostatní stavby", "Pozemky, příslušenství",
             [](EditCommandsAfterWindows&, TKaReview* r) {
                 return FirstRow(r->GetReviewData()->GetDataObject("Ocenění pozemku"), "Příslušenství") != nullptr;
             },
             [](EditCommandsAfterWindows& t, TKaReview* review) {
                 // An other structure valued in its detail.
                 TKaDataObject* row =
                     FirstRow(review->GetReviewData()->GetDataObject("Ocenění pozemku"), "Příslušenství");
                 if (row->GetDword("Typ") != 2) {
                     row->SetDword("Typ", 2);
                     Edit();
                 }
                 auto* land = Shown<TFQZOceneniPozemku>(t.ShowPage(review, "Pozemky, příslušenství"));
                 ASSERT_NE(land, nullptr);
                 // The line's "Detail": its cell reached, its button pressed.
                 land->KaSheet3->FocusOnColRow(8, 0);
                 VclTest::ProcessMessages();
                 land->KaSheet3ButtonClick(land->KaSheet3, 0, 8, "Detail");
             },
             dialogWays},
            {"Podklady a přílohy, dokument", "Podklady a přílohy",
             [](EditCommandsAfterWindows&, TKaReview* r) {
                 return FirstRow(r->GetReviewData()->GetDataObject("Podklady"), "Podklady") != nullptr;
             },
             [](EditCommandsAfterWindows& t, TKaReview* review) {
                 auto* documents = Shown<TFQZPrilohy>(t.ShowPage(review, "Podklady a přílohy"));
                 ASSERT_NE(documents, nullptr);
                 EnterOnLine(documents->KaDataSeq1, 0);
             },
             dialogWays},
            {"Porovnávací metoda, srovnatelná nemovitost", "Porovnávací metoda",
             [](EditCommandsAfterWindows& t, TKaReview* r) {
                 auto* comparison = Shown<TFPorovTrhFrame>(t.ShowPage(r, "Porovnávací metoda"));
                 return comparison && FirstRow(comparison->DataObject(), "Seznam") != nullptr;
             },
             [](EditCommandsAfterWindows& t, TKaReview* review) {
                 auto* comparison = Shown<TFPorovTrhFrame>(t.ShowPage(review, "Porovnávací metoda"));
                 ASSERT_NE(comparison, nullptr);
                 ASSERT_NE(FirstRow(comparison->DataObject(), "Seznam"), nullptr);
                 comparison->EditComparable(0);
             },
             {okTyped, closeBoxTyped, closeBox}},
            {"Protokoly o stavu stavby, editor protokolu", "Protokoly o stavu stavby",
             [](EditCommandsAfterWindows&, TKaReview* r) { return FirstRow(r->GetReviewData(), "Protokoly") != nullptr; },
             [](EditCommandsAfterWindows& t, TKaReview* review) {
                 auto* protocols = dynamic_cast<TFQZProtokoly*>(t.ShowPage(review, "Protokoly o stavu stavby"));
                 ASSERT_NE(protocols, nullptr);
                 EnterOnLine(protocols->KaDataSeq1, 0);
             },
             {okTyped, closeBoxTyped, closeBox}},
            {"okno objektu", "Titulní strana",
             [](EditCommandsAfterWindows&, TKaReview* r) { return FirstObject(r->GetReviewData()) != nullptr; },
             [](EditCommandsAfterWindows& t, TKaReview* review) {
                 TKaObject* object = FirstObject(review->GetReviewData());
                 ASSERT_NE(object, nullptr);
                 ASSERT_NE(OpenObjectWindow(object, t.Window(review), nullptr), nullptr);
             },
             {closeBoxTyped, closeBox}},
        };
        return cases;
    }
};

TEST_P(EditCommandsAfterWindows, NoCommandReachesAFieldOfTheClosedWindow)
{
    const Case& c = Cases()[static_cast<size_t>(GetParam())];
    TKaReview* review = OpenEstimateWith(c.page, c.has);
    ASSERT_NE(review, nullptr) << Utf8(c.what) << ": no stored estimate has it";
    for (const Way& way : c.ways) {
        const std::string what = Utf8(c.what) + ", " + Utf8(way.name);
        SCOPED_TRACE(what);
        boxes.answers = {KaBox::IdNo};
        RunWindow([&] { c.open(*this, review); }, way, what);
        EXPECT_TRUE(shown) << what << ": no window";
        UseEditCommands(what);
    }
    shelltest::Screenshot(main, ("edit_commands_after_window_" + std::to_string(GetParam())).c_str());
}

// The protocol editor closed, a line of the protocols' list clicked: Ctrl+X
// and "Úpravy → Vyjmout" are that line's "Vyjmout objekt", which asks first
// ("Ne" keeps the protocol, "Ano" cuts it); "Vložit" puts it back.
TEST_F(EditCommandsAfterWindows, TheCutOnAProtocolLineAsksFirst)
{
    TKaReview* review = OpenEstimateWith("Protokoly o stavu stavby", [](EditCommandsAfterWindows&, TKaReview* r) {
        return FirstRow(r->GetReviewData(), "Protokoly") != nullptr;
    });
    ASSERT_NE(review, nullptr);
    TKaList* protocols = review->GetReviewData()->GetList("Protokoly");
    const unsigned short count = protocols->GetSize();
    const TKaString date = protocols->GetItem(0)->GetInternalData()->GetString("Datum prohlídky");
    auto* page = dynamic_cast<TFQZProtokoly*>(ShowPage(review, "Protokoly o stavu stavby"));
    ASSERT_NE(page, nullptr);
    RunWindow([&] { EnterOnLine(page->KaDataSeq1, 0); }, okTyped, "editor protokolu");
    ASSERT_TRUE(shown);
    TKaDataSeq* seq = page->KaDataSeq1;
    const TRect line = seq->ItemRect(0);
    VclTest::Click(seq, line.left + 12, (line.top + line.bottom) / 2);
    VclTest::ProcessMessages();
    ASSERT_EQ(seq->ItemFocused(), seq->Items()->Item(0));

    const std::string question = Utf8("Vyjmout 1. protokol o stavu stavby");
    boxes.boxes.clear();
    boxes.answers = {KaBox::IdNo};
    VclTest::PressKey('X', TShiftState() << ssCtrl);
    VclTest::ProcessMessages();
    ASSERT_EQ(boxes.boxes.size(), 1u) << "Ctrl+X on the line asks first";
    EXPECT_EQ(Utf8(boxes.boxes[0].Text).rfind(question, 0), 0u) << Utf8(boxes.boxes[0].Text);
    EXPECT_EQ(protocols->GetSize(), count) << "Ne keeps the protocol";

    boxes.boxes.clear();
    boxes.answers = {KaBox::IdYes};
    main->MenuBar1->OpenMenu(main->pravy1);
    ASSERT_TRUE(main->MCut->Enabled);
    main->MCut->Click();
    VclTest::ProcessMessages();
    ASSERT_EQ(boxes.boxes.size(), 1u) << "Vyjmout asks first";
    EXPECT_EQ(Utf8(boxes.boxes[0].Text).rfind(question, 0), 0u) << Utf8(boxes.boxes[0].Text);
    ASSERT_EQ(protocols->GetSize(), count - 1) << "Ano cuts it";
    EXPECT_TRUE(Clipboard()->HasFormat(DataSeqClipboardFormat()));
    EXPECT_FALSE(review->Saved);

    // Back from the clipboard, as the last protocol.
    seq->SetItemFocused(seq->Items()->Item(seq->Items()->Count() - 1));
    main->MenuBar1->OpenMenu(main->pravy1);
    ASSERT_TRUE(main->MPaste->Enabled);
    main->MPaste->Click();
    VclTest::ProcessMessages();
    ASSERT_EQ(protocols->GetSize(), count);
    EXPECT_EQ(Utf8(protocols->GetItem(count - 1)->GetInternalData()->GetString("Datum prohlídky")), Utf8(date));
    shelltest::Screenshot(main, "edit_commands_protocol_line_cut");
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, EditCommandsAfterWindows,
                         ::testing::Range(0, static_cast<int>(EditCommandsAfterWindows::Cases().size())));

}  // namespace
