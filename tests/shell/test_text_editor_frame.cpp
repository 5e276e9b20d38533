// The text editor frame: shortcuts of the text store, the context menu with
// its clipboard, field and spelling commands, the page format and preview.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "Kalix/controls/KaForm.h"
#include "Kalix/richtext/KaRichText.h"
#include "platform/richedit/WPRichText.h"
#include "platform/richedit/WPRuler.h"
#include "platform/vcl/Menus.h"
#include "shell/MTextEditorFrame.h"
#include "shell/ZasobnikTextu.h"
#include "tests/shell/ShellFixture.h"
#include "support/ScopedHook.h"

using shelltest::Native;
using vestora_test::Screenshot;
using shelltest::ShellFixture;

namespace {

// Tests the text editor frame alone in a plain form, without the main window's documents. Every
// test starts with a new form, frame and text store and with the spelling state reset, its word
// lists taken from the test's own folder. Entries added to the store are reached by typing a
// shortcut and "+" or through the context menu, and the `context` field decides which of them
// apply. Menu opens the context menu without a user, so clipboard, field, default text and
// spelling commands can be both listed and chosen.
class TextEditorFrameTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ResetSpelling();
        // Points the spelling word lists at the test's folder. It has to follow the fixture's
        // SetUp, which provides the folder, and come before the first check, which loads USER.DIC
        // from there.
        ShellMemoryOptions().SetString("Adresar", "Adresar splch", folder->Path());
        form = CreateComponent<TKaForm>(static_cast<TComponent*>(nullptr));
        form->SetBounds(0, 0, 700, 500);
        // The form owns the frame, so deleting the form in TearDown frees the frame too. The form
        // itself has no owner and must be deleted by hand.
        frame = new TFTextEditorFrame(form);
        frame->SetParent(form);
        frame->SetAlign(alClient);
        // The handler reads the field at each call, so a test can change `context` halfway and the
        // next menu or shortcut follows it.
        frame->KaRichText1->OnGetContext = [this](TObject*, unsigned short& c) { c = context; };
        VclTest::ShowAndActivate(form);
        store = std::make_unique<TZasobnikTextu>();
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp, with the fixture last because it set up what
        // the others rest on.
        store.reset();
        delete form;
        ResetSpelling();
        ShellFixture::TearDown();
    }
    // Kind 0 makes an entry valid in every context. The body is bold, so a test can see whether
    // formatting survives the expansion, and its stream is left at the end after writing, so
    // whoever inserts it has to rewind. The store takes the entry over; tests reach it later by
    // its index in order of adding.
    void AddEntry(std::uint16_t kind, const char* shortcut, const char* text, bool isDefault = false)
    {
        auto item = std::make_unique<ZasobnikItem>();
        item->Kind = kind;
        item->Shortcut = shortcut;
        item->Name = shortcut;
        item->Default = isDefault;
        item->Body = std::make_unique<TMemoryStream>();
        const std::string rtf = std::string("{\\rtf1\\ansi {\\b ") + text + "}}";
        item->Body->Write(rtf.data(), static_cast<int>(rtf.size()));
        store->AddItem(std::move(item));
    }
    richedit::TWPRichText* Ed() { return frame->KaRichText1->Editor(); }
    std::string Plain() { return Ed()->PlainText(); }
    void Type(const char* text)
    {
        VclTest::ShowAndActivate(form);
        frame->KaRichText1->SetFocus();
        VclTest::ProcessMessages();
        VclTest::TypeText(text);
        VclTest::ProcessMessages();
    }
    // Opens the context menu and returns the captions; clicks `choose` when given.
    std::vector<std::string> Menu(const char* choose = nullptr)
    {
        std::vector<std::string> captions;
        // The tracker receives the filled menu and returns the item to be clicked, or null for
        // none. Disabled items are listed with " (off)" added, while `choose` is compared with the
        // bare caption. A caption that is not in the menu raises no error here, so tests have to
        // check the effect of the command.
        vestora_test::ScopedHook popups(SetPopupTracker, [&](TPopupMenu* m, int, int) -> TMenuItem* {
            TMenuItem* pick = nullptr;
            for (int i = 0; i < m->Items()->Count(); ++i) {
                TMenuItem* it = m->Items()->Items(i);
                captions.push_back(std::string(it->Caption.c_str()) + (it->Enabled ? "" : " (off)"));
                if (choose && it->Caption == choose)
                    pick = it;
            }
            return pick;
        });
        frame->KaPopupMenu1->Popup(10, 10);
        // The hook refers to local variables of this call, so it is removed before they go out of
        // scope.
        popups.Restore();
        return captions;
    }
    // Compares whole captions, so finding "Vložit" also says the item is enabled: a disabled one
    // would be listed as "Vložit (off)".
    static bool Has(const std::vector<std::string>& v, const std::string& s)
    {
        return std::find(v.begin(), v.end(), s) != v.end();
    }

    TKaForm* form = nullptr;
    TFTextEditorFrame* frame = nullptr;
    unsigned short context = 17;
    std::unique_ptr<TZasobnikTextu> store;
};

TEST_F(TextEditorFrameTest, ShortcutExpandsOnlyInTheExactCaseAndContext)
{
    AddEntry(17, "pozemek", "Pozemek je rovinaty");
    AddEntry(19, "porost", "Porost ovocny");
    AddEntry(0, "glob", "Globalni text");
    struct Case {
        const char* typed;
        const char* expected;
    } cases[] = {
        {"pozemek+", "Pozemek je rovinaty"},
        {"Pozemek+", "Pozemek+"},   // case counts
        {"porost+", "porost+"},     // another context's entry
        {"glob+", "Globalni text"}, // global entries everywhere
        {"pozemek ", "pozemek "},   // only "+" expands
    };
    for (const Case& c : cases) {
        Ed()->Clear();
        Type(c.typed);
        // On a match the typed shortcut disappears together with its "+"; without one, both stay
        // as typed.
        EXPECT_EQ(Plain(), c.expected) << c.typed;
    }
    // The expanded text keeps its formatting, the body is rewound for later.
    Ed()->Clear();
    // This entry was already expanded in the first case, so the second expansion works only if its
    // stream was rewound in between.
    Type("pozemek+");
    EXPECT_TRUE(Ed()->Document().GetAttr(1).style & richedit::afsBold);
    EXPECT_EQ(store->ItemAt(0).Body->Position(), 0);
    Screenshot(form, "text_editor_frame");
}

// Two entries share the shortcut "a". Context 17 gets its own, the first; context 5 has none and
// falls back to the global one, the second. The results are compared as pointers, so the right
// entry must be found and not just equal text. The count for kind 17 is 2 because the global entry
// is left out.
TEST_F(TextEditorFrameTest, StoreLookUps)
{
    AddEntry(17, "a", "prvni");
    AddEntry(0, "a", "druhy");
    AddEntry(17, "def", "vychozi", true);
    EXPECT_EQ(store->FindByShortcut(17, "a"), store->ItemAt(0).Body.get());
    EXPECT_EQ(store->FindByShortcut(5, "a"), store->ItemAt(1).Body.get());
    EXPECT_EQ(store->FindByShortcut(17, ""), nullptr);
    EXPECT_EQ(store->FindByShortcut(17, "A"), nullptr);
    EXPECT_EQ(store->GetDefaultText(17), store->ItemAt(2).Body.get());
    EXPECT_EQ(store->GetDefaultText(19), nullptr);
    EXPECT_EQ(store->CountOfKind(17), 2);
    // An entry whose body is not in memory and cannot be read finds nothing.
    store->ItemAt(0).Body.reset();
    EXPECT_EQ(store->FindByShortcut(17, "a"), nullptr);
}

TEST_F(TextEditorFrameTest, MenuClipboardAndDefaultText)
{
    Ed()->InsertTextAtCP("Stavba");
    // The caret at 0 leaves nothing selected, which is why cutting and copying are off while
    // pasting is on.
    Ed()->SetCPPosition(0);
    auto items = Menu();
    EXPECT_TRUE(Has(items, "Vyjmout (off)"));
    EXPECT_TRUE(Has(items, "Kopírovat (off)"));
    EXPECT_TRUE(Has(items, "Vložit"));
    EXPECT_TRUE(Has(items, "Vložit jako pole"));
    EXPECT_FALSE(Has(items, "Obnovit defaultní text"));

    Ed()->SelectAll();
    Menu("Kopírovat");
    // The size counts bytes and the position characters; the two agree here because "Stavba" is
    // plain ASCII.
    Ed()->SetCPPosition(static_cast<uint32_t>(Plain().size()));
    Menu("Vložit");
    EXPECT_EQ(Plain(), "StavbaStavba");

    // The entry has an empty shortcut, and look-ups by an empty shortcut find nothing, so the menu
    // command is the way to reach it.
    AddEntry(17, "", "Vychozi popis", true);
    items = Menu();
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0], "Obnovit defaultní text");
    boxes.answers = {KaBox::IdNo};
    Menu("Obnovit defaultní text");
    EXPECT_EQ(Plain(), "StavbaStavba");
    boxes.answers = {KaBox::IdYes};
    Menu("Obnovit defaultní text");
    // After "Yes" the default text replaces everything in the editor; it is not added to what was
    // there.
    EXPECT_EQ(Plain(), "Vychozi popis");
    // Context 0 offers no default text.
    context = 0;
    EXPECT_FALSE(Has(Menu(), "Obnovit defaultní text"));
}

// A missing opening bracket is supplied and an existing one is not doubled: both "[Cena]" and
// "Cena]" end as "[Cena]". A lone "[" leaves no name for the field and an empty selection gives
// nothing to convert, so in both cases the text must stay as it was.
TEST_F(TextEditorFrameTest, SelectionAsField)
{
    struct Case {
        const char* selected;
        bool inserted;
    } cases[] = {{"[Cena]", true}, {"Cena]", true}, {"[", false}, {"", false}};
    for (const Case& c : cases) {
        Ed()->Clear();
        Ed()->InsertTextAtCP(c.selected);
        Ed()->SelectAll();
        if (!*c.selected)
            Ed()->SetCPPosition(0);
        const std::string before = Plain();
        Menu("Vložit jako pole");
        const std::string after = Plain();
        if (c.inserted) {
            // One field: its opening bracket is hidden, the name follows.
            EXPECT_EQ(after, "[Cena]") << c.selected;
            EXPECT_TRUE(Ed()->Document().GetAttr(0).style & richedit::afsHidden) << c.selected;
        } else {
            EXPECT_EQ(after, before) << c.selected;
        }
    }
}

TEST_F(TextEditorFrameTest, PageFormatAndPreview)
{
    ShellMemoryOptions().SetDouble("Page", "Stranka LO", 2.0);
    ShellMemoryOptions().SetDouble("Page", "Stranka HO", 2.5);
    // The vertical ruler belongs to format 2 alone. The value 7 stands for a setting out of range
    // and has to give the same layout as 1.
    struct Case {
        int format;
        richedit::TWPLayoutMode mode;
        bool vruler;
    } cases[] = {{0, richedit::wplayNormal, false}, {1, richedit::wplayPageGap, false},
                 {2, richedit::wplayFullLayout, true}, {7, richedit::wplayPageGap, false}};
    for (const Case& c : cases) {
        ShellMemoryOptions().SetByte("Program", "Format stranky", static_cast<std::uint8_t>(c.format));
        // The option takes effect when this call reads it, so it is written first in each round.
        // The editor's link to the vertical ruler must follow the ruler's visibility, not just the
        // ruler itself.
        frame->ApplyPageOptions();
        EXPECT_EQ(frame->KaRichText1->LayoutMode(), c.mode) << c.format;
        EXPECT_EQ(frame->WPVertRuler1->Visible(), c.vruler) << c.format;
        EXPECT_EQ(Ed()->WPVertRuler() != nullptr, c.vruler) << c.format;
    }
    // The margins are given in centimetres and kept in twentieths of a point, 1440 to the inch:
    // 2.0 / 2.54 * 1440 = 1133.9, rounded to 1134, and 2.5 / 2.54 * 1440 = 1417.3, rounded to
    // 1417.
    EXPECT_EQ(frame->KaRichText1->Header().marginLeft, 1134);
    EXPECT_EQ(frame->KaRichText1->Header().marginTop, 1417);
    Screenshot(form, "text_editor_frame_full_layout");

    frame->SetPreview(true);
    EXPECT_TRUE(frame->KaRichText1->ReadOnly());
    EXPECT_FALSE(Ed()->ViewOptions().Contains(richedit::wpShowGridlines));
    EXPECT_FALSE(Ed()->ShowInvisibleText());
    // A real key press, to show that read-only mode refuses input and is not just a flag that was
    // set.
    Type("x");
    EXPECT_EQ(Plain(), "");
    frame->SetPreview(false);
    EXPECT_FALSE(frame->KaRichText1->ReadOnly());
    EXPECT_TRUE(Ed()->ShowInvisibleText());
    EXPECT_EQ(Ed()->SpecialTextAttr(richedit::stHidden).background, 0xFFFFFFu);
}

TEST_F(TextEditorFrameTest, SpellingSuggestionsSkipAndAdd)
{
    Ed()->InsertTextAtCP("strecha domu ");
    // The menu's spelling section is about the word at the caret, so the caret must stand inside
    // it.
    Ed()->SetCPPosition(1);  // in "strecha"
    auto items = Menu();
    ASSERT_TRUE(Has(items, "Přeskakovat"));
    EXPECT_TRUE(Has(items, "Přidat do slovníku"));
    EXPECT_TRUE(Has(items, "Kontrola pravopisu"));
    std::string all;
    for (const auto& i : items)
        all += Cp1250ToUtf8(i) + "|";
    ASSERT_TRUE(Has(items, "střecha")) << all;
    Menu("střecha");
    // The suggestion replaces the misspelt word and nothing else; the rest of the line stays.
    EXPECT_EQ(Plain(), "střecha domu ");

    // A correct word opens no spelling section.
    Ed()->Clear();
    Ed()->InsertTextAtCP("Střecha");
    Ed()->SetCPPosition(2);
    EXPECT_FALSE(Has(Menu(), "Přeskakovat"));

    // Add: the word lands in USER.DIC and is no longer marked.
    Ed()->Clear();
    Ed()->InsertTextAtCP("Vestorex text");
    Ed()->SetCPPosition(2);
    int res = 0;
    SpellCheckWord("Vestorex", res);
    EXPECT_EQ(res, 1);
    Menu("Přidat do slovníku");
    // The result is passed in and out, and bit 1 marks an unknown word. It is cleared before the
    // check so that the 1 from the previous call cannot be mistaken for a new one.
    res = 0;
    SpellCheckWord("Vestorex", res);
    EXPECT_EQ(res, 0);
    std::ifstream in(Native(folder->File("USER.DIC")), std::ios::binary);
    const std::string dic((std::istreambuf_iterator<char>(in)), {});
    // The whole file is compared: one word to a line, ended by CR LF, with nothing else written
    // beside it.
    EXPECT_EQ(dic, "Vestorex\r\n");
    // The main dictionary still does not know it: the menu keeps offering.
    EXPECT_TRUE(Has(Menu(), "Přeskakovat"));

    // Skip: known for the run, not written.
    Ed()->Clear();
    Ed()->InsertTextAtCP("Qzxw");
    Ed()->SetCPPosition(1);
    Menu("Přeskakovat");
    res = 0;
    SpellCheckWord("Qzxw", res);
    EXPECT_EQ(res, 0);
}

// The menu of a right click offers the suggestions of the word clicked on,
// wherever the caret stood before.
TEST_F(TextEditorFrameTest, ARightClickOnAMisspeltWordOffersItsSuggestions)
{
    VclTest::ShowAndActivate(form);
    VclTest::ProcessMessages();
    Ed()->InsertTextAtCP("Máme domm a zahradu");
    // Where "domm" stands: the caret's place inside it.
    Ed()->SetCPPosition(7);
    TRect r;
    ASSERT_TRUE(Ed()->CaretClientRect(r));
    // Positions count characters, not bytes: "domm" covers 5 to 8, so 7 lies in its middle, and 19
    // is the end of the text. Moving the caret away matters, because otherwise the suggestions
    // could come from where it already stood and not from the click.
    Ed()->SetCPPosition(19);  // the caret after "zahradu", a correct word
    // One pixel right of the remembered caret place and halfway down the line, so the click lands
    // on a letter of "domm".
    const int x = r.left + 1, y = (r.top + r.bottom) / 2;
    VclTest::MouseDown(Ed(), x, y, mbRight);
    VclTest::MouseUp(Ed(), x, y, mbRight);
    const auto items = Menu();
    std::string all;
    for (const auto& i : items)
        all += Cp1250ToUtf8(i) + "|";
    EXPECT_TRUE(Has(items, "domem")) << all;
    EXPECT_TRUE(Has(items, "Přeskakovat")) << all;

    // A right click inside a selection keeps it for the clipboard items.
    Ed()->SetSelection(5, 4);
    VclTest::MouseDown(Ed(), x, y, mbRight);
    VclTest::MouseUp(Ed(), x, y, mbRight);
    EXPECT_EQ(Ed()->SelStart(), 5u);
    EXPECT_EQ(Ed()->SelLength(), 4u);
}

TEST_F(TextEditorFrameTest, WordListsAreKnownFromTheStart)
{
    {
        std::ofstream out(Native(folder->File("USER.DIC")), std::ios::binary);
        out << "Kalixov\r\n";
    }
    int res = 0;
    // The list was written after SetUp had reset the spelling, so this first check is what loads
    // it.
    SpellCheckWord("Kalixov", res);
    EXPECT_EQ(res, 0);
    SpellCheckWord("Kalixovv", res);
    EXPECT_EQ(res, 1);
    res = 2;  // other bits stay
    SpellCheckWord("dům", res);
    EXPECT_EQ(res, 2);
}

// Start-up loads the dictionary on a worker thread; the first check after it
// waits for the load and works as one without it, word lists included; the
// spelling command is enabled without loading anything.
TEST_F(TextEditorFrameTest, FirstCheckAfterTheBackgroundLoad)
{
    {
        std::ofstream out(Native(folder->File("USER.DIC")), std::ios::binary);
        out << "Kalixov\r\n";
    }
    EXPECT_TRUE(SpellingAvailable());
    // Availability was asked for before this line, so a true answer cannot depend on the load
    // started here.
    PreloadSpelling();
    int res = 0;
    SpellCheckWord("střecha", res);
    EXPECT_EQ(res, 0);
    SpellCheckWord("Kalixov", res);
    EXPECT_EQ(res, 0);
    SpellCheckWord("střechha", res);
    EXPECT_EQ(res, 1);
    // A preload of a language that is not installed fails at the first check
    // as a direct load does, once.
    ResetSpelling("xx_XX");
    PreloadSpelling();
    // The worker's failure must reach the caller that waits for it. It is raised once: the check
    // that follows reports no error and accepts any word.
    EXPECT_THROW(InitSpelling(), Exception);
    res = 0;
    SpellCheckWord("cokoli", res);
    EXPECT_EQ(res, 0);
    ResetSpelling();
}

}  // namespace

namespace {

TEST_F(TextEditorFrameTest, AddKeepsTheFormattingOfTheOccurrences)
{
    Ed()->SetRtfText("{\\rtf1\\ansi {\\b Vestorex} a {\\i Vestorex}}");
    Ed()->SpellCheckAll();
    ASSERT_TRUE(Ed()->IsMisspelled("Vestorex"));
    Ed()->SetCPPosition(2);
    Menu("Přidat do slovníku");
    EXPECT_FALSE(Ed()->IsMisspelled("Vestorex"));
    EXPECT_TRUE(Ed()->Document().GetAttr(0).style & richedit::afsBold);
    // The text is "Vestorex a Vestorex", where the second occurrence starts at 8 + 3 = 11. Adding
    // the word clears the marks of both occurrences but must leave the bold of one, the italics of
    // the other and the caret untouched.
    EXPECT_TRUE(Ed()->Document().GetAttr(11).style & richedit::afsItalic);
    EXPECT_EQ(Ed()->GetCPPosition(), 2u);
}

// With no dictionary the first check throws, and later ones leave the result at 0. Nothing is
// marked, and the menu loses its spelling section but keeps its other commands.
TEST_F(TextEditorFrameTest, FailedInitialisationRaisesOnceThenChecksNothing)
{
    ResetSpelling("xx_XX");
    int res = 0;
    try {
        SpellCheckWord("strecha", res);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(std::string(e.Message.c_str()), "nelze otevřít hlavní slovník");
    }
    // From now on nothing is checked and nothing marked.
    res = 0;
    EXPECT_NO_THROW(SpellCheckWord("strecha", res));
    EXPECT_EQ(res, 0);
    Ed()->InsertTextAtCP("strecha ");
    Ed()->SpellCheckAll();
    EXPECT_FALSE(Ed()->IsMisspelled("strecha"));
    Ed()->SetCPPosition(1);
    const auto items = Menu();
    EXPECT_FALSE(Has(items, "Přeskakovat"));
    EXPECT_TRUE(Has(items, "Vložit jako pole"));
}

}  // namespace

namespace {

// The first check happens here in the middle of typing. Its exception must end in a message box
// and not break off the handling of the keys, or part of the text would be missing.
TEST_F(TextEditorFrameTest, FailedStartWhileTypingKeepsTheTypedText)
{
    ResetSpelling("xx_XX");
    Type("strecha je ");
    EXPECT_EQ(Plain(), "strecha je ");
    EXPECT_TRUE(boxes.Has("nelze otevřít hlavní slovník"));
    EXPECT_FALSE(Ed()->IsMisspelled("strecha"));
}

}  // namespace
