// A bank estimate in its review window under the main window: the town
// lexicon answers what a test sets, the code books come from the program
// folder, message boxes are recorded, and pages are chosen in the side bar.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Kalix/controls/KaStringEdit.h"
#include "bank/model/QZReviewType.h"
#include "Kalix/core/Kaappstatut.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kalist.h"
#include "shell/CodeBookProvider.h"
#include "bank/model/CodeBooks.h"
#include "bank/model/QZOdhad.h"
#include "photo/FFotoEditorFrame.h"
#include "bank/pages/FQZTitulniStrana.h"
#include "model/Posudek.h"
#include "model/ReviewTypeQuorvia.h"
#include "model/ReviewTypes.h"
#include "platform/lexicon/FixedLexikon.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/FileDialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Testing.h"
#include "platform/win/Codepage.h"
#include "shell/FMainWindow.h"
#include "shell/FPosudek.h"
#include "shell/Options.h"
#include "shell/ShellOptions.h"
#include "shell/SideBar.h"
#include "support/ScopedHook.h"
#include "support/MainFormHook.h"
#include "bank/pages/FQZPrilohy.h"
#include "support/TestStrings.h"
#include "support/RecordedBoxes.h"

namespace qzpagestest {

using vestora_test::Raw;
// A lexicon that also finds the places a test gives it.
class PlacesLexikon : public FixedLexikon {
public:
    // The strings handed out by the search point into name, so a place must stay unchanged in the
    // list as long as a caller may still read its result.
    struct Place {
        std::string name;
        std::uint32_t value;
        std::uint32_t psc;
    };
    std::vector<Place> places;
    int searches = 0;
    // Works in two calls: with a null buffer it reports only the number of entries needed, with a
    // buffer it fills them in. With two places the need is 3, the last entry being the terminator.
    // A capacity of 2 then gives one place, the terminator and a count of 2.
    LexResult FindObceByPSC(const char*, TObceList* buffer, int capacity, int* count) override
    {
        // The size query counts too, so a lookup made in two calls adds 2.
        ++searches;
        const int needed = static_cast<int>(places.size()) + 1;
        if (!buffer) {
            *count = needed;
            return LEX_OK;
        }
        // A negative capacity sets no limit: n is then the full need.
        const int n = capacity >= 0 && capacity < needed ? capacity : needed;
        // Stops one entry early to keep the last one free for the terminator.
        for (int i = 0; i + 1 < n; ++i) {
            const Place& p = places[static_cast<std::size_t>(i)];
            buffer[i] = TObceList{p.name.c_str(), p.name.c_str(), "Kolín", p.value, "Středočeský", p.psc};
        }
        // The null name ends the list for callers that walk it without the count.
        buffer[n - 1] = TObceList{nullptr, nullptr, nullptr, 0, nullptr, 0};
        *count = n;
        return LEX_OK;
    }
};

// Gives tests the same lexicon object that the review code received. It is null until MakeLexikon
// has run for the first time.
inline std::shared_ptr<PlacesLexikon>& CurrentLexikon()
{
    static std::shared_ptr<PlacesLexikon> lexikon;
    return lexikon;
}

// Each call puts a fresh lexicon in place, so places set and searches counted before it are lost.
// A test fills CurrentLexikon() after the factory has run.
inline LexResult MakeLexikon(std::shared_ptr<ILexikon>& out)
{
    CurrentLexikon() = std::make_shared<PlacesLexikon>();
    out = CurrentLexikon();
    return LEX_OK;
}

// Every box, of the library or of the platform, recorded and answered with
// its default.
class QZBoxes : public vestora_test::Boxes {
public:
    QZBoxes() : vestora_test::Boxes(kYesToQuestions, true) {}
};

// A test usually calls NewEstimate, adds its own data, and passes the result to Show. It then
// works on the returned window with ClickPage, Title and Commit. Hooks and folders are set before
// the main window exists, and most hooks outlive it.
class QZPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The slash is joined to the macro as a literal, so the macro must be a string literal.
        // "Graphics" is appended straight after it.
        const std::string program = VESTORA_PROGRAM_DIR "/";
        lexikonFactory = vestora_test::ScopedHook(SetReviewLexikonFactory, &MakeLexikon);
        LoadCodeBooksFrom(TKaString(program.c_str()));
        InstallCodeBookProvider();
        SetQZGraphicsFolder(TKaString((program + "Graphics").c_str()));
        SetFotoEditorGraphicsFolder(TKaString((program + "Graphics").c_str()));
        RegisterReviewTypes();
        RegisterQuorviaReviewType();
        InstallQZTitlePages();
        InstallQZPrilohyPage();
        ShellMemoryOptions().Reset();
        shellOptions = vestora_test::ScopedHook(SetShellOptions, nullptr);
        // The provider passes an int while GetOptionGroup takes a byte, so group numbers must lie
        // within 0 to 255.
        optionGroups = vestora_test::ScopedHook(SetQZOptionGroupProvider, [](int group) {
            return GetOptionGroup(static_cast<unsigned char>(group));
        });
        fileDialogs = vestora_test::ScopedHook(SetFileDialogHandler, nullptr);
        Application->ClearTerminated();
        Globals->SetDefaults();
        dir = std::filesystem::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") / "vestora_qz_pages";
        // Files left by an earlier run would otherwise be seen by the test; a folder that does not
        // exist is no error here.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        main = CreateComponent<TFMainWindow>(static_cast<TComponent*>(nullptr));
        mainForm = vestora_test::ScopedMainForm(main);
        // Messages are processed many times in a test, and a running timer could act in between.
        main->Timer->SetEnabled(false);
        main->InstallConfigHooks();
        // A fixed size keeps the layout, and so click positions and screenshots, the same from run
        // to run.
        main->SetBounds(0, 0, 1200, 900);
        VclTest::ShowAndActivate(main);
    }
    // The window is closed and deleted while the lexicon and option hooks are still in place,
    // because closing may still use them. The main form hook is taken back only after the window
    // is gone.
    void TearDown() override
    {
        fileDialogs.Restore();
        pickMunicipality.Restore();
        costValueTHUMethodology.Restore();
        if (KalixBasedApplication)
            for (TKaDocument* d : KalixBasedApplication->GetDocuments())
                d->Saved = true;
        // Pending messages are processed between closing and deleting, while their target still
        // exists. Whatever FormClose leaves in the close action is not read: the window is deleted
        // here.
        if (main) {
            TCloseAction a = caFree;
            main->FormClose(main, a);
            VclTest::ProcessMessages();
            delete main;
        }
        mainForm.Restore();
        VclTest::ProcessMessages();
        optionGroups.Restore();
        lexikonFactory.Restore();
        Globals->SetDefaults();
        std::filesystem::remove_all(dir);
    }
    // A new bank estimate (not yet shown).
    TKaReview* NewEstimate(unsigned propertyType, unsigned char kind = 0)
    {
        auto* review = new TKaReview(GetReviewTypeQuorvia());
        // The values go in before Show creates the window, so the pages find the methodology, kind
        // and property type when they are built.
        TKaDataObject* e = review->GetReviewData();
        e->SetDword("Metodika", QZ_METHODOLOGY_QUORVIA);
        e->SetByte("Typ odhadu", kind);
        e->SetWord("Typ nemovitosti", static_cast<unsigned short>(propertyType));
        return review;
    }
    // Shows the estimate in its review window (the title page opens first).
    TFPosudekBar* Show(TKaReview* review)
    {
        // The window must exist before it is entered with its document, and is entered before it
        // is shown. The result is null if the review type made another kind of window.
        review->Window = review->CreateWindow();
        KalixBasedApplication->InsertDocWnd(review->Window, review);
        KaShowWindow(review->Window);
        review->Window->SetBounds(0, 0, 1100, 860);
        VclTest::ProcessMessages();
        return dynamic_cast<TFPosudekBar*>(review->Window);
    }
    // Null when another page is open, so a test can also use it to check which page is current.
    static TFQZTitulniStrana* Title(TFPosudekBar* w) { return dynamic_cast<TFQZTitulniStrana*>(w->CurrentPage()); }
    static std::vector<std::string> SideBar(TFPosudekBar* w)
    {
        std::vector<std::string> out;
        // Only the first group is read, in the order of its items.
        TSideBarGroup* g = w->dxSideBar1->Groups(0);
        for (int i = 0; i < g->ItemCount(); ++i)
            out.push_back(Raw(g->Items(i)->Caption));
        return out;
    }
    // Chooses a page in the side bar as the user clicks it.
    static bool ClickPage(TFPosudekBar* w, const char* caption)
    {
        // Compares whole captions and takes the first match. Without a match nothing is clicked
        // and the result is false.
        TSideBarGroup* g = w->dxSideBar1->Groups(0);
        for (int i = 0; i < g->ItemCount(); ++i)
            if (g->Items(i)->Caption == AnsiString(caption)) {
                // The point lies 20 to the right and 10 below the item's corner, so the side bar
                // handles a real mouse click.
                TRect r = w->dxSideBar1->ItemRect(g->Items(i));
                VclTest::Click(w->dxSideBar1, r.left + 20, r.top + 10);
                VclTest::ProcessMessages();
                return true;
            }
        return false;
    }
    // Commits a text into a field as leaving it does.
    static bool Commit(TKaStringEdit* edit, const char* text)
    {
        edit->SetFocus();
        edit->SetText(text);
        // The answer tells whether the field accepted the text; it is taken before the messages
        // that follow from the change are processed.
        const bool stored = edit->SetData(nullptr, sopWrite);
        VclTest::ProcessMessages();
        return stored;
    }
    static void Screenshot(TWinControl* c, const char* name)
    {
        // The pictures go beside the program folder, not into the temporary one, so they remain
        // after TearDown.
        const std::string screens = std::string(VESTORA_PROGRAM_DIR) + "/../screens";
        std::filesystem::create_directories(screens);
        VclTest::ProcessMessages();
        SaveControlImage(c, AnsiString((screens + "/" + name + ".png").c_str()));
    }

    QZBoxes boxes;
    vestora_test::ScopedHook lexikonFactory, shellOptions, optionGroups, fileDialogs, mainForm;
    std::filesystem::path dir;
    TFMainWindow* main = nullptr;
    // SetUp leaves this hook and the next one empty. Tests that need them fill them, and TearDown
    // restores both in either case.
    vestora_test::ScopedHook pickMunicipality;
    vestora_test::ScopedHook costValueTHUMethodology;
};

}  // namespace qzpagestest
