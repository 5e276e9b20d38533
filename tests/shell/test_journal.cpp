// The journal window and the profile editor's small prompts.
#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPageControl.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kadataobject.h"
#include "ShellFixture.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/Menus.h"
#include "shell/FJournal.h"
#include "shell/ToolCommands.h"
#include "support/ScopedHook.h"
#include "support/TestStrings.h"

using vestora_test::Raw;

using vestora_test::Screenshot;
using shelltest::ShellFixture;

namespace {
// Texts as their code page 1250 bytes (the literals here are compiled so).
}  // namespace

namespace {

// Drives the journal window and two small prompts through their real controls and compares
// captions, results and returned texts. A test first hands DuringModal an action; the prompt's
// Execute or RunToolModal then reaches the installed runner, which shows the form and runs the
// action from a timer inside the modal loop. The window pointers, ProfileEditorSearchText and the
// runner are program-wide state, so TearDown puts them back before the base fixture goes.
class JournalTest : public ShellFixture {
protected:
    void TearDown() override
    {
        // The hook is a member and would outlive TearDown, so it is restored by hand while the
        // shell is still up.
        toolModalRunner.Restore();
        // SearchPrompt points this at a string on its own stack, which is gone by now.
        ProfileEditorSearchText = nullptr;
        // Both pointers name the one window; clearing them together leaves neither dangling for
        // the next test.
        if (WZnaleckyDenik) {
            delete WZnaleckyDenik;
            WZnaleckyDenik = FZnaleckyDenik = nullptr;
        }
        ShellFixture::TearDown();
    }
    // Runs the prompt's modal loop for real; the action runs inside it.
    void DuringModal(std::function<void(TCustomForm*)> action)
    {
        // The action is captured by value, because the runner is called only after DuringModal has
        // returned. A second call replaces the first one's action.
        toolModalRunner = vestora_test::ScopedHook(SetToolModalRunner, [action](TCustomForm* f) {
            auto timer = std::make_unique<TTimer>(nullptr);
            timer->SetInterval(1);
            TTimer* t = timer.get();
            timer->OnTimer = [t, f, action](TObject*) {
                // Stopped before the action, which may run messages itself, so that the action
                // happens once per loop.
                t->SetEnabled(false);
                action(f);
                // An action that chose no result would leave ShowModal waiting for ever; mrAbort
                // ends it and fails the caller's check for mrOk or mrCancel.
                if (f->ModalResult() == mrNone && f->Tag == 0) {
                    f->Tag = 1;  // the action left the window open: count it and close it
                    f->SetModalResult(mrAbort);
                }
            };
            timer->SetEnabled(true);
            return f->ShowModal();
        });
    }
    vestora_test::ScopedHook toolModalRunner;
};

std::vector<std::string> Columns(TListView* l)
{
    std::vector<std::string> out;
    for (int i = 0; i < l->ColumnCount(); ++i)
        out.push_back(Raw(TKaString(l->Column(i)->Caption.c_str())));
    return out;
}

}  // namespace

TEST_F(JournalTest, TheJournalShowsItsPagesAndColumns)
{
    TFZnaleckyDenik* w = ShowJournalWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Raw(TKaString(w->Caption().c_str())), "Znalecký deník");
    EXPECT_EQ(w->PageControl1->PageCount(), 3);
    EXPECT_EQ(Columns(w->DenikList), (std::vector<std::string>{"Číslo posudku", "Objednatel", "Adresa nemovitosti",
                                                               "Stav", "Předmět ocenění"}));
    EXPECT_EQ(w->DenikList->Column(0)->Width, 100);
    EXPECT_EQ(w->DenikList->Column(1)->Width, 150);
    EXPECT_EQ(w->DenikList->Column(3)->Width, 80);
    EXPECT_EQ(Columns(w->ObjednateleList),
              (std::vector<std::string>{"Příjmení", "Jméno", "Titul", "Společnost", "Adresa"}));
    EXPECT_EQ(Columns(w->DaneList), (std::vector<std::string>{"Číslo dokladu", "Popis", "Částka"}));
    ASSERT_EQ(w->DenikList->Items()->Count(), 1);
    EXPECT_EQ(Raw(TKaString(w->DenikList->Items()->Item(0)->Caption.c_str())),
              "Vložte další položku zanleckého deníku");
    EXPECT_EQ(Raw(TKaString(w->VytisknoutFakturu->Caption.c_str())), "Vytisknout fakturu");
    // Its commands do nothing.
    w->AddButton->Click();
    EXPECT_EQ(w->DenikList->Items()->Count(), 1);
    VclTest::ShowAndActivate(w);
    Screenshot(w, "journal_window");
    w->PageControl1->SetActivePageIndex(2);
    Screenshot(w, "journal_window_tax");
    // A second call gives back the open window instead of building another.
    EXPECT_EQ(ShowJournalWindow(), w);
}

TEST_F(JournalTest, ProfileNamePrompt)
{
    Application->CreateForm(FProfilDotaz);
    FProfilDotaz->KaLabel1->SetCaption("Zadejte jméno nového profilu:");
    AnsiString name = "před";
    DuringModal([](TCustomForm* f) {
        auto* p = static_cast<TFProfilDotaz*>(f);
        EXPECT_EQ(WProfilDotaz, p);
        Screenshot(p, "profile_name_prompt");
        p->KaStringEdit1->SetText("Můj profil");
        p->KaButton1->Click();
    });
    // Execute blocks in the modal loop and writes the edit's text through the pointer when
    // KaButton1 confirms it.
    EXPECT_EQ(FProfilDotaz->Execute(&name), mrOk);
    EXPECT_EQ(Raw(TKaString(name.c_str())), "Můj profil");
    // An empty name is confirmed as it is; the caller decides.
    DuringModal([](TCustomForm* f) {
        auto* p = static_cast<TFProfilDotaz*>(f);
        p->KaStringEdit1->SetText("");
        p->KaButton1->Click();
    });
    EXPECT_EQ(FProfilDotaz->Execute(&name), mrOk);
    EXPECT_EQ(name, "");
    // Cancel must leave the caller's string alone, so it starts with a text that neither earlier
    // run produced.
    name = "beze změny";
    DuringModal([](TCustomForm* f) { static_cast<TFProfilDotaz*>(f)->KaButton2->Click(); });
    EXPECT_EQ(FProfilDotaz->Execute(&name), mrCancel);
    EXPECT_EQ(Raw(TKaString(name.c_str())), "beze změny");
    delete FProfilDotaz;
    EXPECT_EQ(FProfilDotaz, nullptr);
    EXPECT_EQ(WProfilDotaz, nullptr);
}

TEST_F(JournalTest, SearchPrompt)
{
    AnsiString search;
    ProfileEditorSearchText = &search;
    std::unique_ptr<TFVyhledat> dialog(CreateComponent<TFVyhledat>(static_cast<TComponent*>(nullptr)));
    EXPECT_EQ(Raw(TKaString(dialog->Caption().c_str())), "Vyhledat v šablonách text");
    // Blanks only: "Vyhledat" does nothing and the window stays.
    DuringModal([](TCustomForm* f) {
        auto* d = static_cast<TFVyhledat*>(f);
        EXPECT_EQ(VclTest::FocusedControl(), d->KaStringEdit1);
        d->KaStringEdit1->SetText("   ");
        d->KaButton1->Click();
        // The result is still mrNone, so the loop runs on and KaButton2 has to end it, which gives
        // the mrCancel below.
        EXPECT_EQ(d->ModalResult(), mrNone);
        d->KaButton2->Click();
    });
    EXPECT_EQ(RunToolModal(dialog.get()), mrCancel);
    EXPECT_EQ(search, "");
    // The runner closes a forgotten form only while its Tag is 0; a 1 left over would disarm that
    // for this run.
    dialog->Tag = 0;
    DuringModal([](TCustomForm* f) {
        auto* d = static_cast<TFVyhledat*>(f);
        d->KaStringEdit1->SetText(" krov ");
        Screenshot(d, "search_prompt");
        d->KaButton1->Click();
    });
    EXPECT_EQ(RunToolModal(dialog.get()), mrOk);
    // Blanks alone are refused, but blanks around a word are kept: " krov " arrives with both.
    EXPECT_EQ(search, " krov ");
    // Without the profile editor the text goes nowhere, but the result is OK.
    ProfileEditorSearchText = nullptr;
    DuringModal([](TCustomForm* f) {
        auto* d = static_cast<TFVyhledat*>(f);
        d->KaStringEdit1->SetText("okno");
        d->KaButton1->Click();
    });
    EXPECT_EQ(RunToolModal(dialog.get()), mrOk);
    EXPECT_EQ(search, " krov ");
}

// Null in gives null out, and so does an object built without a data class.
TEST_F(JournalTest, KorekceObject)
{
    EXPECT_EQ(GetKorekceObject(nullptr), nullptr);
    TKaDataClassObject plain;
    EXPECT_EQ(GetKorekceObject(&plain), nullptr);
}
