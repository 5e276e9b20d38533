// "Editor profilů" over the main window's report engine, on stores made here.
#include <fstream>
#include <set>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaRadioGroup.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/lists/KaListView.h"
#include "platform/richedit/StyleCollection.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/ListView.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/lists/KaTreeView.h"
#include "Kalix/richtext/KaReporter.h"
#include "Kalix/richtext/KaRichText.h"
#include "platform/richedit/RichObject.h"
#include "platform/richedit/RtfReader.h"
#include "platform/richedit/WPRichText.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/TreeView.h"
#include "shell/FJournal.h"
#include "platform/vcl/Pictures.h"
#include "shell/ShellFixture.h"
#include "support/FileSizeLimit.h"
#include "shell/ToolCommands.h"
#include "tools/FProfil.h"
#include "tools/ToolsInstall.h"
#include "support/ScopedHook.h"

using shelltest::Native;
using vestora_test::Screenshot;
using shelltest::ShellFixture;

namespace {

// Binary mode keeps the bytes as they are on disk, so two results can be compared exactly. A file
// that cannot be opened gives an empty string, the same as an empty file, which is why tests that
// care whether a file exists ask the file system as well.
std::string ReadAll(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the body in memory; the files change when the store is saved. The old stream is freed
// here, so no pointer to it may be kept. Call it before the variant's node is selected, because
// selecting is what loads a body into the editor.
void SetBody(TVariantaSablony* v, const std::string& rtf)
{
    v->Body = std::make_unique<TMemoryStream>();
    v->Body->Write(rtf.data(), static_cast<int>(rtf.size()));
}

std::string ProfileText(TTreeNode* n) { return n ? std::string(n->Text.c_str()) : std::string("<none>"); }

// The plain text of a report the engine makes from the template over its
// current profile, as the main window prints it; "<null>" when it makes none.
std::string Report(TKaReporter& r, const char* name)
{
    // The stream returned by the engine is owned here and freed on return.
    std::unique_ptr<TMemoryStream> out(r.ProcessTemplates(name));
    if (!out)
        return "<null>";
    richedit::TRichDocument d;
    // The text is built from pointer and size, so the stream needs no terminating zero. For
    // variant A, whose body reads "hello [cmd]world hello" with the command hidden, the result
    // contains "hello world hello".
    richedit::TRtfReader::Read(std::string(static_cast<const char*>(out->Memory()), static_cast<size_t>(out->Size())), d);
    return richedit::DocumentToPlainText(d, false);
}

// Indexes into the vector that Menu() returns, so the order has to stay that of
// TFProfil::MenuItems. The rows of expected flags in the context menu test are written in the same
// order.
enum Item { Nastavit, Prejmenovat, NovaSablona, NovaVarianta, OdebratSablonu, OdebratVariantu };

// Fixture with a small system store saved in a temporary program folder: template Titul with
// variants A and B, template Závěr with variant Z, and one profile that chooses A and Z. B is left
// unchosen on purpose, since the menu, rename and save tests need a variant that is not in use.
// The store belongs to the main window's engine and the editor works on that same store, so a test
// can change it through r and look at the result through the form, or the other way round.
class ProfileEditor : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        prog = std::filesystem::path(Native(folder->Path())) / "prog";
        std::filesystem::create_directories(prog);
        // A new variant starts as the program folder's empty variant, which
        // ends with the template's "endtemplate".
        std::filesystem::copy_file(VESTORA_PROGRAM_DIR "/emptyvar.rtf", prog / "emptyvar.rtf");
        r = main->KaReporter1;
        r->ProgramDir = (folder->Path() + "prog/").c_str();
        // The folder holds no saved pair yet, just the empty variant, so the store is filled by
        // hand below.
        r->InitProfiles(true, false);
        TSouborProfilu* st = r->Profiles();
        st->pridejProfil("Základní", false);
        titul = st->pridejSablonu("Titul");
        zaver = st->pridejSablonu("Závěr");
        // The ids returned here serve both as indexes into Varianty and as the values a profile
        // stores in Volby.
        a = st->pridejVariantu("A", titul, false);
        b = st->pridejVariantu("B", titul, false);
        z = st->pridejVariantu("Z", zaver, false);
        // A template the engine runs ends with "endtemplate".
        SetBody(st->Varianty[a], "{\\rtf1\\ansi hello {\\v [cmd]}world hello\\par {\\v endtemplate}\\par}");
        SetBody(st->Varianty[b], "{\\rtf1\\ansi nothing here\\par {\\v endtemplate}\\par}");
        SetBody(st->Varianty[z], "{\\rtf1\\ansi say hello\\par {\\v endtemplate}\\par}");
        TProfil* p = st->Profily.At(0);
        // Volby is indexed by template id and holds the id of the chosen variant; -1 stands for no
        // choice.
        p->Volby[titul] = a;
        p->Volby[zaver] = z;
        // The pair has to be on disk, because the discard and reload tests read it back. If saving
        // fails, the test body is skipped, but TearDown still runs.
        ASSERT_TRUE(r->SaveProfiles(true));
        r->Clear();
        // p is read after Clear(), so this relies on Clear() leaving the store and its profiles
        // alive.
        r->SetIdProfilu(p->Id);
    }
    // The editor and its dialogs are reached through globals that outlive a test. They are deleted
    // before the base fixture is taken down; a form that was not opened is a null pointer, for
    // which delete does nothing.
    void TearDown() override
    {
        delete WProfil;
        delete FProfilDotaz;
        delete FVyhledat;
        // Reset by hand so that the next test does not find a pointer to the deleted dialog.
        FVyhledat = nullptr;
        toolModalRunner.Restore();
        // The picture test points the tools at the real program folder; this setting is global, so
        // it is put back for the tests that follow.
        SetToolProgramFolder(TKaString());
        ShellFixture::TearDown();
    }
    // Goes through the menu command as the program does, and returns the global form, which
    // TearDown deletes. What a test wants the editor to start with, such as replaced bodies,
    // styles or file names, has to be set up before this call.
    TFProfil* Open()
    {
        InstallTools();
        main->EditProfile->Click();
        return WProfil;
    }
    // The profile-name prompt answers with the name.
    void AnswerName(const char* name)
    {
        // Takes the place of the modal loop: the dialog is filled in and its button clicked
        // without waiting for a user. The lambda keeps just the pointer to the name, so the string
        // must outlive the hook; the callers pass literals. The cast is not checked, so the name
        // prompt has to be the only dialog run while this hook is set.
        toolModalRunner = vestora_test::ScopedHook(SetToolModalRunner, [name](TCustomForm* f) {
            auto* p = dynamic_cast<TFProfilDotaz*>(f);
            p->KaStringEdit1->SetText(name);
            p->KaButton1->Click();
            return p->ModalResult();
        });
    }
    // Preparing the menu does two things: it sets which items are visible and it makes the node
    // the target of the item handlers called afterwards. A null node stands for a click beside the
    // nodes.
    std::vector<bool> Menu(TFProfil* e, TTreeNode* node)
    {
        e->PrepareContextMenu(node);
        std::vector<bool> v;
        for (TMenuItem* m : e->MenuItems)
            v.push_back(m->Visible);
        return v;
    }

    std::filesystem::path prog;
    TKaReporter* r = nullptr;
    std::int32_t titul = 0, zaver = 0, a = 0, b = 0, z = 0;
    // Holds whichever modal runner a test installs, and TearDown restores the previous one.
    vestora_test::ScopedHook toolModalRunner;
};

TEST_F(ProfileEditor, TheHiddenCommandOpensTheEditorOnceOverTheEnginesStore)
{
    // Before InstallTools() runs, the command exists but is disabled.
    EXPECT_FALSE(main->EditProfile->Enabled);
    TFProfil* e = Open();
    EXPECT_TRUE(main->EditProfile->Enabled);
    // The command stays invisible even when installed; Click() and the shortcut still reach it.
    EXPECT_FALSE(main->EditProfile->Visible);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(std::string(e->Caption().c_str()), "Správa profilů - ADMIN MODE");
    EXPECT_EQ(e->Store(), r->Profiles());
    TTreeNodes* items = e->KaTreeView1->Items();
    ASSERT_EQ(items->RootCount(), 2);
    // A template's node shows its name followed by the variant that the current profile chooses
    // for it.
    EXPECT_EQ(ProfileText(items->Root(0)), "Titul (A)");
    EXPECT_EQ(ProfileText(items->Root(1)), "Závěr (Z)");
    ASSERT_EQ(items->Root(0)->Count(), 2);
    // Picture 2 marks the chosen system variant and picture 1 one that is not chosen, so A and B
    // differ although both belong to the system.
    EXPECT_EQ(items->Root(0)->Item(0)->ImageIndex, 2);
    EXPECT_EQ(items->Root(0)->Item(1)->ImageIndex, 1);
    // KaButton5 saves; with nothing changed yet there is nothing to save.
    EXPECT_FALSE(e->KaButton5->Enabled());
    EXPECT_NE(ProfileEditorSearchText, nullptr);
    e->KaTreeView1->SetSelected(items->Root(0)->Item(0));
    EXPECT_NE(e->KaRichText1->Editor()->PlainText().find("hello"), std::string::npos);
    e->SetBounds(0, 0, 1180, 720);
    Screenshot(e, "profile_editor");
    // A second click has to find the open form again. A new one would replace WProfil and leave e
    // without an owner.
    main->EditProfile->Click();
    EXPECT_EQ(WProfil, e);
}

TEST_F(ProfileEditor, CtrlShiftF12InTheMainWindowOpensTheEditorWithItsPictures)
{
    InstallTools();
    // The shortcut is handled by the active window, so the main window must have the focus before
    // the key is pressed. Open() is not used here, since it would click the command and bypass the
    // key.
    VclTest::ShowAndActivate(main);
    ASSERT_EQ(WProfil, nullptr);
    VclTest::PressKey(VK_F12, TShiftState() << ssCtrl << ssShift);
    VclTest::ProcessMessages();
    TFProfil* e = WProfil;
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->Visible());
    // The nodes' pictures come from lists: template, system variant not
    // chosen and chosen, user variant not chosen and chosen.
    ASSERT_EQ(e->KaTreeView1->Images(), e->ImageList1);
    EXPECT_EQ(e->ImageList1->Count(), 5);
    ASSERT_NE(e->ImageList2, nullptr);
    EXPECT_GE(e->ImageList2->Count(), 1);
    // The editor is in front now; the main window is activated again so that the second press
    // reaches its shortcut.
    VclTest::ShowAndActivate(main);
    VclTest::PressKey(VK_F12, TShiftState() << ssCtrl << ssShift);
    VclTest::ProcessMessages();
    EXPECT_EQ(WProfil, e) << "a second press brings the open editor forward";
}

// Pixels of the colour in the columns [x0, x1) of the picture.
int CountColour(TBitmap& b, TColor colour, int x0, int x1)
{
    // The right bound may lie beyond the picture, as it is cut to the width; x0 is taken as given.
    // The comparison adds 1 for a match and 0 otherwise.
    int n = 0;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = x0; x < std::min(x1, b.Width()); ++x)
            n += b.Canvas()->Pixels(x, y) == colour;
    return n;
}

// The colours of a picture; one colour is a blank picture.
size_t Colours(TBitmap& b)
{
    std::set<TColor> seen;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            seen.insert(b.Canvas()->Pixels(x, y));
    return seen.size();
}

// The closed profile choice as it is drawn.
void Closed(TFProfil* e, TBitmap& picture)
{
    const std::string file = (std::filesystem::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") /
                              "profile_choice.png").string();
    // Pending messages are run first so that the control is up to date when it is drawn. The
    // picture makes a detour through a temporary file because SaveControlImage writes to one.
    VclTest::ProcessMessages();
    // A failed assertion leaves just this helper; the caller goes on with an unloaded picture and
    // its own counts then fail as well.
    ASSERT_TRUE(SaveControlImage(e->KaSelection1, file.c_str()));
    picture.LoadFromFile(file.c_str());
    std::filesystem::remove(file);
}

// Pixels of the colour in the picture's place of the closed choice.
int CountColourOf(TFProfil* e, TColor colour)
{
    TBitmap closed;
    Closed(e, closed);
    // The profile's picture takes the first 20 columns, 0 to 19; the name starts to the right of
    // them.
    return CountColour(closed, colour, 0, 20);
}

TEST_F(ProfileEditor, TheProfileKindAndTheChosenProfileShowTheirPictures)
{
    TFProfil* e = Open();
    ASSERT_NE(e, nullptr);
    // Both kinds have a drawn picture of their own.
    auto* system = dynamic_cast<TBitmap*>(e->Image1->Picture()->Graphic());
    auto* user = dynamic_cast<TBitmap*>(e->Image2->Picture()->Graphic());
    ASSERT_NE(system, nullptr);
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(system->Width(), 20);
    EXPECT_EQ(user->Height(), 20);
    EXPECT_GE(Colours(*system), 4u);
    EXPECT_GE(Colours(*user), 3u);
    int differ = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            differ += system->Canvas()->Pixels(x, y) != user->Canvas()->Pixels(x, y);
    // More than a tenth of the 20 by 20 = 400 pixels must differ, so two pictures that vary by a
    // few stray dots would not pass as two kinds.
    EXPECT_GT(differ, 40);
    // The chosen profile is a system one.
    EXPECT_TRUE(e->Image1->Visible());
    EXPECT_FALSE(e->Image2->Visible());

    // The closed choice shows the profile's picture (its sheet's dark blue
    // outline) before the profile's name.
    TBitmap sheet;
    e->ImageList2->GetBitmap(0, &sheet);
    EXPECT_GE(Colours(sheet), 4u) << "the profile's picture is not blank";
    VclTest::ShowAndActivate(e);
    TBitmap closed;
    Closed(e, closed);
    // A TColor is laid out as 0x00BBGGRR: blue 0x80, green 0x50 and red 0, hence the dark blue.
    const TColor outline = TColor(0x00805000);
    EXPECT_GT(CountColour(closed, outline, 0, 20), 10) << "no picture before the name";
    // A strip at the right end, as wide as the control is high, is left out so that black drawn
    // there is not taken for the name.
    EXPECT_GT(CountColour(closed, clBlack, 20, closed.Width() - closed.Height()), 10) << "no name after the picture";
    EXPECT_EQ(CountColour(closed, clBlack, 0, 18), 0) << "the name runs over the picture";
    Screenshot(e->KaGroupBox1, "profile_editor_choice");

    // A user profile shows the other picture.
    ASSERT_TRUE(r->Profiles()->pridejProfil("Vlastní", true));
    TProfil* own = r->Profiles()->Profily.getProfilByName("Vlastní");
    ASSERT_NE(own, nullptr);
    ASSERT_NE(own->Uzivatelsky, 0);
    // "Nový" lists the store's profiles again, the user one with them.
    AnswerName("Další");
    e->KaButton1->Click();
    // The handler takes a profile id, not a position in the list.
    e->KaSelection1Change(own->Id);
    EXPECT_GT(CountColourOf(e, TColor(0x00805000)), 10) << "a user profile has the profile's picture too";
    EXPECT_FALSE(e->Image1->Visible());
    EXPECT_TRUE(e->Image2->Visible());
    Screenshot(e->KaGroupBox1, "profile_editor_user_choice");

    // Without a chosen profile the choice shows neither picture nor text.
    e->KaSelection1Change(-1);
    EXPECT_EQ(CountColourOf(e, outline), 0);
}

TEST_F(ProfileEditor, TheContextMenuOffersOnlyWhatTheStoreAllows)
{
    TFProfil* e = Open();
    TTreeNode* t = e->NodeOf(titul);
    TTreeNode* na = e->NodeOf(titul, a);
    TTreeNode* nb = e->NodeOf(titul, b);
    // The flags follow the order of Item. For the template node {false, true, true, true, true,
    // false} reads: no choosing, but renaming, a new template, a new variant and removing the
    // template, and no removing of a variant.
    struct Case {
        TTreeNode* node;
        std::vector<bool> visible;
    } cases[] = {
        {nullptr, {false, false, true, false, false, false}},
        {t, {false, true, true, true, true, false}},
        // Chosen by the profile: not offered for removal nor to be set.
        {na, {false, true, false, true, false, false}},
        {nb, {true, true, false, true, false, true}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Menu(e, c.node), c.visible) << ProfileText(c.node);
    // A variant in use is refused even when asked for.
    e->PrepareContextMenu(na);
    // Calling the handler directly bypasses the hidden menu item, so this checks the refusal in
    // the handler itself.
    e->Odebratvariantu1Click();
    EXPECT_NE(r->Profiles()->Varianty[a], nullptr);
    EXPECT_EQ(e->NodeOf(titul, a), na);

    // One template with one unchosen variant: neither can be removed.
    e->PrepareContextMenu(e->NodeOf(zaver));
    // Závěr may go although its variant Z is chosen, because Titul remains as another template.
    e->Odebratablonu1Click();
    // A removed entry leaves an empty slot behind, so the ids of the others stay valid and titul,
    // a and b can still be used below.
    EXPECT_EQ(r->Profiles()->Sablony[zaver], nullptr);
    EXPECT_EQ(e->KaTreeView1->Items()->RootCount(), 1);
    e->PrepareContextMenu(nb);
    e->Odebratvariantu1Click();
    EXPECT_EQ(r->Profiles()->Varianty[b], nullptr);
    EXPECT_EQ(t->Count(), 1);
    // Taking the choice away removes one reason for refusing A, namely that it is in use. What
    // still keeps it is that it is the last variant of Titul, just as Titul is the last template.
    r->Profiles()->Profily.At(0)->Volby[titul] = -1;
    EXPECT_EQ(Menu(e, t)[OdebratSablonu], false);
    EXPECT_EQ(Menu(e, e->NodeOf(titul, a))[OdebratVariantu], false);
}

TEST_F(ProfileEditor, RenamingToATakenNameChangesNothing)
{
    TFProfil* e = Open();
    TTreeNode* t = e->NodeOf(titul);
    TTreeNode* nb = e->NodeOf(titul, b);
    AnsiString s = "Závěr";
    // The handler ends an edit in the tree. The string goes in as the name typed and comes back as
    // the text the node is to show, here the old label including the variant in brackets.
    e->KaTreeView1Edited(t, s);
    EXPECT_EQ(std::string(s.c_str()), "Titul (A)");
    EXPECT_EQ(std::string(r->Profiles()->Sablony[titul]->Nazev.c_str()), "Titul");
    EXPECT_EQ(std::string(r->Profiles()->Sablony[zaver]->Nazev.c_str()), "Závěr");
    s = "A";
    e->KaTreeView1Edited(nb, s);
    EXPECT_EQ(std::string(s.c_str()), "B");
    // A refused name must not count as a change, or the editor would ask to save on closing.
    EXPECT_FALSE(e->Unsaved());
    // A free name is taken and shown with the chosen variant.
    s = "Obálka";
    e->KaTreeView1Edited(t, s);
    EXPECT_EQ(std::string(s.c_str()), "Obálka (A)");
    EXPECT_TRUE(r->Profiles()->Sablony.Existuje("Obálka"));
    s = "A2";
    // A is the chosen variant, so its new name has to reach the label of the parent node too.
    e->KaTreeView1Edited(e->NodeOf(titul, a), s);
    EXPECT_EQ(ProfileText(t), "Obálka (A2)");
    EXPECT_TRUE(e->Unsaved());
}

TEST_F(ProfileEditor, TypingRightAfterACommandExtendsIt)
{
    TFProfil* e = Open();
    e->KaTreeView1->SetSelected(e->NodeOf(titul, a));
    richedit::TWPRichText* ed = e->KaRichText1->Editor();
    ASSERT_EQ(ed->PlainText().substr(0, 11), "hello [cmd]");
    // Position 11 lies right behind the "]" of the hidden command and position 3 inside the plain
    // "hello". The later position comes first, so that the character inserted there does not shift
    // the other one.
    for (auto [pos, hidden] : {std::pair{11u, true}, std::pair{3u, false}}) {
        ed->SetCPPosition(pos);
        richedit::TAttr plain = ed->CurrAttr();
        // The typing attribute is explicitly set to visible. The hidden style expected at 11
        // therefore has to come from the editor looking at the preceding text, not from an
        // attribute that was simply carried along.
        plain.style &= ~richedit::afsHidden;
        ed->SetCurrAttr(plain);
        ed->InputChar('x');
        EXPECT_EQ((ed->Document().GetAttr(pos).style & richedit::afsHidden) != 0, hidden) << pos;
    }
    EXPECT_TRUE(e->Unsaved());
}

TEST_F(ProfileEditor, CopiedProfileIsChosenAndDiscardReadsTheFilesAgain)
{
    TFProfil* e = Open();
    AnswerName("Kopie");
    // KaButton4 copies the current profile under the name the prompt returns, and makes the copy
    // the current one.
    e->KaButton4->Click();
    TProfil* copy = r->Profiles()->Profily.getProfilByName("Kopie");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(r->IdAktualnihoProfilu(), copy->Id);
    // The entry in the list carries a leading blank that the stored name does not have.
    EXPECT_EQ(std::string(e->ProfileChoices()[e->CurrentProfileIndex()].text), " Kopie");
    // The copy takes over the choices of its source, so it points to the same variant A.
    EXPECT_EQ(copy->Volba(titul), a);

    e->PrepareContextMenu(nullptr);
    e->Novablona1Click();
    AnsiString s = "Nová";
    // The two saved templates are roots 0 and 1, so the new one is root 2.
    e->KaTreeView1Edited(e->KaTreeView1->Items()->Root(2), s);
    EXPECT_TRUE(r->Profiles()->Sablony.Existuje("Nová"));
    // KaButton6 discards the changes by reading the files. The copied profile was not saved either
    // and goes with them, so the pointer copy must not be used from here on.
    e->KaButton6->Click();
    EXPECT_FALSE(r->Profiles()->Sablony.Existuje("Nová"));
    EXPECT_EQ(r->Profiles()->Profily.getProfilByName("Kopie"), nullptr);
    ASSERT_EQ(e->KaTreeView1->Items()->RootCount(), 2);
    EXPECT_EQ(ProfileText(e->KaTreeView1->Items()->Root(0)), "Titul (A)");
    EXPECT_FALSE(e->Unsaved());
}

TEST_F(ProfileEditor, FindAndFindNextWalkTheVariants)
{
    TFProfil* e = Open();
    // The search dialog is answered in place: it gets the text, its button is clicked and its
    // result is handed back.
    toolModalRunner = vestora_test::ScopedHook(SetToolModalRunner, [](TCustomForm* f) {
        auto* d = dynamic_cast<TFVyhledat*>(f);
        d->KaStringEdit1->SetText("hello");
        d->KaButton1->Click();
        return d->ModalResult();
    });
    e->FindButtonClick();
    richedit::TWPRichText* ed = e->KaRichText1->Editor();
    struct Step {
        std::int32_t variant;
        std::uint32_t at;
    } steps[] = {{a, 0}, {a, 17}, {z, 4}};
    for (size_t i = 0; i < std::size(steps); ++i) {
        // The first step checks what FindButtonClick() already found; the later ones move on with
        // FindNextButtonClick().
        if (i)
            e->FindNextButtonClick();
        EXPECT_EQ(e->KaTreeView1->Selected(), e->NodeOf(steps[i].variant == z ? zaver : titul, steps[i].variant)) << i;
        EXPECT_EQ(ed->SelStart(), steps[i].at) << i << ProfileText(e->KaTreeView1->Selected()) << "|" << ed->PlainText();
        EXPECT_EQ(ed->GetSelAsStr(), "hello") << i;
    }
    // Nothing further: the editor stays where it was.
    e->FindNextButtonClick();
    EXPECT_EQ(e->KaTreeView1->Selected(), e->NodeOf(zaver, z));
}

TEST_F(ProfileEditor, PictureReferenceKeepsTenLeadingCharacters)
{
    SetToolProgramFolder(TKaString(VESTORA_PROGRAM_DIR) + "/");
    TFProfil* e = Open();
    e->KaTreeView1->SetSelected(e->NodeOf(titul, b));
    richedit::TWPRichText* ed = e->KaRichText1->Editor();
    ed->SetCPPosition(0);
    e->CreatePictureClick();
    // The picture inserted at position 0 takes up one character, so a selection of length one
    // picks the object.
    ed->SetSelection(0, 1);
    richedit::TRichObject* o = ed->SelectedObject();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->tag, 999);
    e->KaStringEdit1->SetText("abc");
    e->SetPictureReferenceClick();
    // Ten generated characters stand before the reference: 10 + 3 = 13.
    ASSERT_EQ(o->name.size(), 13u);
    for (int i = 0; i < 10; ++i) {
        // The range 33 to 125 runs from "!" to "}" in ASCII, so the generated part holds neither
        // blanks nor control characters.
        EXPECT_GE(static_cast<unsigned char>(o->name[i]), 33);
        EXPECT_LE(static_cast<unsigned char>(o->name[i]), 125);
    }
    EXPECT_EQ(o->name.substr(10), "abc");
    // The field is emptied first, so the "abc" read back can only come from the object.
    e->KaStringEdit1->SetText("");
    e->GetPictureReferenceClick();
    EXPECT_EQ(std::string(e->KaStringEdit1->Text().c_str()), "abc");
    // The size in centimetres: read, refused when not a number, written.
    e->KaDoubleEdit1->SetText("2,5");
    e->KaDoubleEdit2->SetText("4");
    e->SetPictureSizeClick();
    // There are 1440 twips to an inch of 2.54 cm: 2.5 / 2.54 * 1440 = 1417.3 gives 1417 for the
    // height, and 4 cm gives 2267.7, rounded to 2268, for the width. The numbers are typed with a
    // decimal comma.
    EXPECT_EQ(o->heightTw, 1417);
    EXPECT_EQ(o->widthTw, 2268);
    // One bad number refuses the input and the object keeps its height.
    e->KaDoubleEdit1->SetText("x");
    e->SetPictureSizeClick();
    EXPECT_TRUE(boxes.Has("Chybně zadané rozměry obrázku"));
    EXPECT_EQ(o->heightTw, 1417);
    e->GetPictureSizeClick();
    // Read back from whole twips, 1417 is 2.4994 cm, which two decimals show as 2,50.
    EXPECT_EQ(std::string(e->KaDoubleEdit1->Text().c_str()), "2,50");
    EXPECT_EQ(std::string(e->KaDoubleEdit2->Text().c_str()), "4,00");
    // A name of up to ten characters has no generated part and is returned whole; from eleven on,
    // the first ten are cut off, so "0123456789x" gives "x".
    for (auto [name, ref] : {std::pair{"short", "short"}, std::pair{"0123456789", "0123456789"}, std::pair{"0123456789x", "x"}})
        EXPECT_EQ(TFProfil::PictureReference(name), ref) << name;
}

TEST_F(ProfileEditor, SaveWritesTheSystemPairTheEngineReadsAndLeavesTheUserPair)
{
    const std::filesystem::path userProf = prog / "usrprof.dat", userVar = prog / "usrvar.rtf";
    // Plain text that is no real store: if saving or discarding wrote the user pair, the bytes
    // compared at the end would differ.
    std::ofstream(userProf, std::ios::binary) << "user profiles";
    std::ofstream(userVar, std::ios::binary) << "user bodies";
    r->UserProfileFileName = (folder->Path() + "prog/usrprof.dat").c_str();
    r->UserVariantFileName = (folder->Path() + "prog/usrvar.rtf").c_str();
    TFProfil* e = Open();
    // B becomes the chosen variant and gets a sentence.
    TTreeNode* nb = e->NodeOf(titul, b);
    e->PrepareContextMenu(nb);
    e->Nastavitvariantu1Click();
    EXPECT_EQ(ProfileText(e->NodeOf(titul)), "Titul (B)");
    richedit::TWPRichText* ed = e->KaRichText1->Editor();
    ed->SetCPPosition(0);
    for (char c : std::string("Sentence. "))
        ed->InputChar(c);
    // B is still selected and its typed sentence is still in the editor, so saving has to fetch
    // the text from there first.
    e->KaButton5->Click();
    EXPECT_FALSE(e->Unsaved());
    EXPECT_TRUE(std::filesystem::exists(prog / "sysprof.dat"));
    EXPECT_TRUE(std::filesystem::exists(prog / "sysvar.rtf"));

    // A second engine shares no memory with the first, so what it shows comes from the files.
    TKaReporter fresh(nullptr);
    fresh.ProgramDir = r->ProgramDir;
    fresh.InitProfiles(true, false);
    TSouborProfilu* st = fresh.Profiles();
    ASSERT_EQ(st->Sablony.Count(), 2u);
    ASSERT_EQ(st->Varianty.Count(), 3u);
    // The ids taken in SetUp are used on the reloaded store, so this also checks that saving does
    // not renumber the variants.
    EXPECT_EQ(std::string(st->Varianty[b]->Nazev.c_str()), "B");
    EXPECT_EQ(st->Varianty[z]->IdSablony, zaver);
    ASSERT_EQ(st->Profily.Count(), 1u);
    EXPECT_EQ(st->Profily.At(0)->Volba(titul), b);
    EXPECT_EQ(st->Profily.At(0)->Volba(zaver), z);
    fresh.SetIdProfilu(st->Profily.At(0)->Id);
    // A report over the profile prints the edited variant B, not A.
    const std::string report = Report(fresh, "Titul");
    EXPECT_NE(report.find("Sentence. nothing here"), std::string::npos) << report;
    EXPECT_EQ(report.find("hello"), std::string::npos) << report;
    // So does the main window's engine, which the save cleared.
    EXPECT_NE(Report(*r, "Titul").find("Sentence. nothing here"), std::string::npos);

    e->PrepareContextMenu(nullptr);
    e->Novablona1Click();
    // A change followed by a discard makes the engine read its files again; the user pair has to
    // survive that too.
    e->KaButton6->Click();
    EXPECT_EQ(ReadAll(userProf), "user profiles");
    EXPECT_EQ(ReadAll(userVar), "user bodies");
}

TEST_F(ProfileEditor, ClosingWithChangesAsksAndYesSaves)
{
    TFProfil* e = Open();
    AnsiString s = "Obálka";
    e->KaTreeView1Edited(e->NodeOf(titul), s);
    // The answer is prepared before the click, because the question comes up while the form is
    // closing.
    boxes.answers = {KaBox::IdYes};
    e->KaButton7->Click();
    // Work that closing left in the message queue is done before WProfil is checked.
    VclTest::ProcessMessages();
    EXPECT_TRUE(boxes.Has("Data Editoru profilů nejsou uloženy - Uložit?"));
    EXPECT_EQ(WProfil, nullptr);
    TKaReporter fresh(nullptr);
    fresh.ProgramDir = r->ProgramDir;
    fresh.InitProfiles(true, false);
    EXPECT_TRUE(fresh.Profiles()->Sablony.Existuje("Obálka"));
}

}  // namespace

namespace {

TEST_F(ProfileEditor, AFailedSaveKeepsTheChangesAndThePreviousPair)
{
    const std::string before = ReadAll(prog / "sysprof.dat");
    TFProfil* e = Open();
    AnsiString s = "Obálka";
    e->KaTreeView1Edited(e->NodeOf(titul), s);
    // The folder "missing" does not exist, so the profile file cannot be created there.
    r->ProfileFileName = (folder->Path() + "missing/sysprof.dat").c_str();
    e->KaButton5->Click();
    EXPECT_TRUE(boxes.Has("Profily se nepodařilo uložit."));
    // After a failure both the store and the unsaved mark must stay, so that the user can try
    // again.
    EXPECT_TRUE(e->Unsaved());
    EXPECT_TRUE(r->Profiles()->Sablony.Existuje("Obálka"));
    EXPECT_EQ(ReadAll(prog / "sysprof.dat"), before);
}

// A store that start-up could not read whole is not saved over its files.
TEST_F(ProfileEditor, AStoreNotReadWholeIsNeverSaved)
{
    const std::string prof = ReadAll(prog / "sysprof.dat");
    const std::string garbage = "\x13\x88 not a template at all, not a template at all, not a template at all";
    // Just the body file is damaged; the profile file stays readable, so the store loads in part.
    std::ofstream(prog / "sysvar.rtf", std::ios::binary | std::ios::trunc) << garbage;
    // The engine has to meet the damaged file while loading, because that is when it learns that
    // the store is incomplete. It is therefore initialised again before the editor opens.
    r->InitProfiles(true, false);
    TFProfil* e = Open();
    AnsiString s = "Obálka";
    e->KaTreeView1Edited(e->NodeOf(titul), s);
    e->KaButton5->Click();
    EXPECT_TRUE(boxes.Has("Soubory s výstupními šablonami se při načtení nepodařilo přečíst celé, proto je nelze "
                          "uložit; uložením by se část šablon ztratila.\r\nObnovte soubory sysprof.dat a sysvar.rtf "
                          "(např. ze záložních souborů .bak) a spusťte program znovu."));
    EXPECT_TRUE(e->Unsaved());
    EXPECT_EQ(ReadAll(prog / "sysprof.dat"), prof);
    EXPECT_EQ(ReadAll(prog / "sysvar.rtf"), garbage);
}

TEST_F(ProfileEditor, ASaveCutOffHalfWayLeavesThePreviousPairReadable)
{
    const std::string prof = ReadAll(prog / "sysprof.dat"), var = ReadAll(prog / "sysvar.rtf");
    TFProfil* e = Open();
    AnsiString s = "Obálka";
    e->KaTreeView1Edited(e->NodeOf(titul), s);
    e->KaTreeView1->SetSelected(e->NodeOf(titul, a));
    richedit::TWPRichText* ed = e->KaRichText1->Editor();
    ed->SetCPPosition(0);
    for (char c : std::string("Changed. "))
        ed->InputChar(c);
    // The disk fills up after a byte, half-way through the profile file, and
    // at the old variant file's size: the new profile file (about as long as
    // the old one) is whole, the longer variant file is cut off.
    for (rlim_t limit : {rlim_t(1), rlim_t(prof.size() / 2), rlim_t(var.size())}) {
        // Messages of the previous round are dropped, so each limit has to produce its own.
        boxes.boxes.clear();
        {
            // The limit applies to this block alone and is gone before the checks run and write
            // their output.
            vestora_test::FileSizeLimit full(limit);
            // Without a working limit the save would succeed and the round would test nothing.
            ASSERT_TRUE(full.Active());
            e->KaButton5->Click();
        }
        EXPECT_TRUE(boxes.Has("Profily se nepodařilo uložit.")) << limit;
        EXPECT_TRUE(e->Unsaved()) << limit;
        EXPECT_EQ(ReadAll(prog / "sysprof.dat"), prof) << limit;
        EXPECT_EQ(ReadAll(prog / "sysvar.rtf"), var) << limit;
        // A failed save must clean up its ".new" files, since the reader takes a leftover one for
        // a commit under way.
        EXPECT_FALSE(std::filesystem::exists(prog / "sysprof.dat.new")) << limit;
        EXPECT_FALSE(std::filesystem::exists(prog / "sysvar.rtf.new")) << limit;
    }
    // The previous pair still reads back with its templates and bodies.
    TKaReporter old(nullptr);
    old.ProgramDir = r->ProgramDir;
    old.InitProfiles(true, false);
    TSouborProfilu* st = old.Profiles();
    ASSERT_EQ(st->Sablony.Count(), 2u);
    EXPECT_TRUE(st->Sablony.Existuje("Titul"));
    EXPECT_FALSE(st->Sablony.Existuje("Obálka"));
    ASSERT_EQ(st->Varianty.Count(), 3u);
    ASSERT_EQ(st->Profily.Count(), 1u);
    old.SetIdProfilu(st->Profily.At(0)->Id);
    const std::string report = Report(old, "Titul");
    EXPECT_NE(report.find("hello world hello"), std::string::npos) << report;
    EXPECT_EQ(report.find("Changed."), std::string::npos) << report;
    // With room on the disk again the kept changes are saved.
    e->KaButton5->Click();
    EXPECT_FALSE(e->Unsaved());
    TKaReporter saved(nullptr);
    saved.ProgramDir = r->ProgramDir;
    saved.InitProfiles(true, false);
    EXPECT_TRUE(saved.Profiles()->Sablony.Existuje("Obálka"));
}

TEST_F(ProfileEditor, ACommitCutOffBetweenItsRenamesIsFinishedOrDroppedByTheReader)
{
    namespace fs = std::filesystem;
    const std::string profA = ReadAll(prog / "sysprof.dat"), varA = ReadAll(prog / "sysvar.rtf");
    // Pair B: longer bodies, so that its offsets read pair A's body file wrongly.
    TSouborProfilu* st = r->Profiles();
    SetBody(st->Varianty[a], "{\\rtf1\\ansi A much longer second title of pair B\\par {\\v endtemplate}\\par}");
    SetBody(st->Varianty[z], "{\\rtf1\\ansi closing words of pair B\\par {\\v endtemplate}\\par}");
    fs::create_directories(prog / "b");
    // The path comes from the file system library as UTF-8, while the engine's file names are in
    // code page 1250.
    r->ProfileFileName = Utf8ToCp1250((prog / "b" / "sysprof.dat").string()).c_str();
    r->VariantFileName = Utf8ToCp1250((prog / "b" / "sysvar.rtf").string()).c_str();
    ASSERT_TRUE(r->SaveProfiles(true));
    r->ProfileFileName = "";
    r->VariantFileName = "";
    const std::string profB = ReadAll(prog / "b" / "sysprof.dat"), varB = ReadAll(prog / "b" / "sysvar.rtf");
    // If both body files were equal, the cases below could not tell which pair was read.
    ASSERT_NE(varA, varB);

    auto put = [](const fs::path& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
    };
    struct Case {
        const char* state;
        const char* prof;         // sysprof.dat
        const char* profNew;      // sysprof.dat.new, or none
        const char* var;          // sysvar.rtf
        const char* varNew;       // sysvar.rtf.new, or none
        bool readsB;
    };
    // A save writes the new body file, then the new profile file, and then renames them in that
    // order. A present sysprof.dat.new therefore means that both were written whole, and the
    // reader finishes the renames; a lone sysvar.rtf.new means that the save stopped before that
    // point, and it is dropped. In the first case the bodies are already B's while the profile
    // file is A's, which fit together once the profile file is renamed too.
    const Case cases[] = {
        {"the body file renamed in, the profile file not yet", "A", "B", "B", nullptr, true},
        {"both written, neither renamed", "A", "B", "A", "B", true},
        {"the body file written, the profile file not", "A", nullptr, "A", "B", false},
        {"nothing under way", "A", nullptr, "A", nullptr, false},
    };
    for (const Case& c : cases) {
        // Files left by the previous case are removed, as they would turn this case into another
        // state.
        for (const char* f : {"sysprof.dat.new", "sysvar.rtf.new"})
            fs::remove(prog / f);
        // Picks the saved bytes by the letter in the table; the flag tells the profile file from
        // the body file.
        auto pick = [&](const char* which, bool prof) { return *which == 'A' ? (prof ? profA : varA) : (prof ? profB : varB); };
        put(prog / "sysprof.dat", pick(c.prof, true));
        put(prog / "sysvar.rtf", pick(c.var, false));
        if (c.profNew)
            put(prog / "sysprof.dat.new", pick(c.profNew, true));
        if (c.varNew)
            put(prog / "sysvar.rtf.new", pick(c.varNew, false));
        TKaReporter reader(nullptr);
        reader.ProgramDir = r->ProgramDir;
        // Loading is what repairs the folder, so there is no separate call for it.
        reader.InitProfiles(true, false);
        ASSERT_EQ(reader.Profiles()->Profily.Count(), 1u) << c.state;
        reader.SetIdProfilu(reader.Profiles()->Profily.At(0)->Id);
        const std::string title = Report(reader, "Titul"), closing = Report(reader, "Závěr");
        if (c.readsB) {
            EXPECT_NE(title.find("A much longer second title of pair B"), std::string::npos) << c.state << title;
            EXPECT_NE(closing.find("closing words of pair B"), std::string::npos) << c.state << closing;
        } else {
            EXPECT_NE(title.find("hello world hello"), std::string::npos) << c.state << title;
            EXPECT_NE(closing.find("say hello"), std::string::npos) << c.state << closing;
        }
        // The outcome must be settled on disk and not just in memory: one matching pair under the
        // final names and no ".new" file left, whichever way the case went.
        EXPECT_EQ(ReadAll(prog / "sysprof.dat"), c.readsB ? profB : profA) << c.state;
        EXPECT_EQ(ReadAll(prog / "sysvar.rtf"), c.readsB ? varB : varA) << c.state;
        EXPECT_FALSE(fs::exists(prog / "sysprof.dat.new")) << c.state;
        EXPECT_FALSE(fs::exists(prog / "sysvar.rtf.new")) << c.state;
    }
}

namespace {

// The style list's item at its position, found as the mouse finds it.
TPoint ItemPoint(TKaListView* list, const char* caption)
{
    // Tries every pixel row at two columns, so neither the row height nor the width of an item has
    // to be known. The first hit is returned, and (-1, -1) says that no item has the caption.
    for (int y = 1; y < list->Height(); ++y)
        for (int x : {4, 20}) {
            TListItem* item = list->GetItemAt(x, y);
            if (item && std::string(item->Caption.c_str()) == caption)
                return TPoint(x, y);
        }
    return TPoint(-1, -1);
}

// Turns the style number of the paragraph into a name; a paragraph without a style gives an empty
// one.
std::string StyleOf(const richedit::TRichDocument& d, size_t par)
{
    return d.GetStyleNameForNr(d.Par(par).fmt.style);
}

}  // namespace

TEST_F(ProfileEditor, TheStyleListStylesConsecutiveParagraphsAndOstylovatTheRest)
{
    // Declared before the hook, so that it is destroyed after it and the global pointer does not
    // outlive the collection.
    richedit::TStyleCollection styles;
    styles.Add("Nadpis");
    styles.Add("Text");
    vestora_test::ScopedHook globalStyles(TKaRichText::GlobalStyleCollection, &styles);
    SetBody(r->Profiles()->Varianty[b], "{\\rtf1\\ansi one\\par two\\par three\\par four\\par {\\v endtemplate}\\par}");
    TFProfil* e = Open();
    ASSERT_EQ(e->KaListView1->Items()->Count(), 2);
    e->KaTreeView1->SetSelected(e->NodeOf(titul, b));
    richedit::TWPRichText* ed = e->KaRichText1->Editor();
    e->NodeOf(titul)->Expand(false);
    ed->SetCPLocation(richedit::TLocation{0, 0});
    for (const char* name : {"Nadpis", "Text"}) {
        const TPoint at = ItemPoint(e->KaListView1, name);
        ASSERT_GE(at.X, 0) << name;
        // The handler is called with the position found above, as a real click would do. It styles
        // the paragraph with the caret and moves the caret on, so the second click needs no new
        // position.
        e->KaListView1->OnMouseDown(e->KaListView1, mbLeft, TShiftState(), at.X, at.Y);
    }
    const richedit::TRichDocument& d = e->KaRichText1->Document();
    EXPECT_EQ(StyleOf(d, 0), "Nadpis");
    EXPECT_EQ(StyleOf(d, 1), "Text");
    EXPECT_EQ(StyleOf(d, 2), "");
    EXPECT_EQ(ed->GetCPPar(), 2) << "each click moves on to the next paragraph";
    EXPECT_TRUE(e->Unsaved());
    // "Ostylovat" from the second paragraph: the unstyled ones take "Text".
    ed->SetCPLocation(richedit::TLocation{1, 0});
    e->StyleButton->Click();
    EXPECT_EQ(StyleOf(d, 0), "Nadpis");
    for (size_t p = 1; p < 4; ++p)
        EXPECT_EQ(StyleOf(d, p), "Text") << p;
    EXPECT_TRUE(boxes.Has("Hotovo"));
    // The view options of the editor follow the two boxes.
    EXPECT_TRUE(ed->ShowInvisibleText());
    e->KaCheckBox1->SetChecked(false);
    // The handler is called by hand after the box is set, so that the view options are updated
    // from its new state.
    e->KaCheckBox1->OnClick(e->KaCheckBox1);
    EXPECT_FALSE(ed->ShowInvisibleText());
    EXPECT_TRUE(e->KaRichText1->ViewOptions().Contains(richedit::wpShowGridlines));
    e->KaCheckBox2->SetChecked(false);
    e->KaCheckBox2->OnClick(e->KaCheckBox2);
    EXPECT_FALSE(e->KaRichText1->ViewOptions().Contains(richedit::wpShowGridlines));
    Screenshot(e, "profile_editor_styles");
    // The editor lives on until TearDown, when the local collection is already gone, so the global
    // is put back here.
    globalStyles.Restore();
}

TEST_F(ProfileEditor, KopirujVariantuCopiesTheBodyAsTypedAndButton1JoinsCells)
{
    TFProfil* e = Open();
    TSouborProfilu* st = r->Profiles();
    // A template copies nothing.
    e->KaTreeView1->SetSelected(e->NodeOf(titul));
    const size_t variants = st->Varianty.Count();
    e->KaButton8->Click();
    EXPECT_EQ(st->Varianty.Count(), variants);
    e->KaTreeView1->SetSelected(e->NodeOf(titul, a));
    richedit::TWPRichText* ed = e->KaRichText1->Editor();
    // The text is typed but not saved or stored by a change of node. The copy has to contain it,
    // so copying must start from what the editor shows and not from the body last stored.
    ed->SetCPPosition(0);
    for (char c : std::string("Copied. "))
        ed->InputChar(c);
    e->KaButton8->Click();
    ASSERT_EQ(st->Varianty.Count(), variants + 1);
    TTreeNode* copy = e->KaTreeView1->Selected();
    // A variant's node keeps its variant in Data.
    TVariantaSablony* v = static_cast<TVariantaSablony*>(copy->Data);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->IdSablony, titul);
    EXPECT_EQ(copy->Parent(), e->NodeOf(titul));
    // The copy belongs to the same template but is not chosen by the profile, hence picture 1.
    EXPECT_EQ(copy->ImageIndex, 1);
    EXPECT_NE(ed->PlainText().find("Copied. hello"), std::string::npos) << ed->PlainText();
    AnsiString name = "A - kopie";
    e->KaTreeView1Edited(copy, name);
    EXPECT_EQ(std::string(v->Nazev.c_str()), "A - kopie");
    EXPECT_TRUE(e->Unsaved());

    // Button1 joins the cell with the caret and its right neighbour.
    SetBody(st->Varianty[z], "{\\rtf1\\ansi \\trowd\\cellx2000\\cellx4000\\cellx6000 \\intbl A\\cell B\\cell "
                             "C\\cell\\row \\pard after\\par {\\v endtemplate}\\par}");
    e->KaTreeView1->SetSelected(e->NodeOf(zaver, z));
    const richedit::TRichDocument& d = e->KaRichText1->Document();
    ASSERT_TRUE(d.Par(0).InTable());
    const std::int32_t table = d.Par(0).cell.table;
    ASSERT_EQ(d.GetTableColCount(table, 0), 3);
    // The caret goes into cell A, so A and B are joined and C stays: three columns become two, and
    // no text may be lost.
    ed->SetCPLocation(richedit::TLocation{0, 0});
    e->Button1->Click();
    EXPECT_EQ(d.GetTableColCount(table, 0), 2);
    EXPECT_TRUE(e->Unsaved());
    const std::string plain = ed->PlainText();
    EXPECT_NE(plain.find("A"), std::string::npos);
    EXPECT_NE(plain.find("B"), std::string::npos);
    EXPECT_NE(plain.find("C"), std::string::npos);
}

TEST_F(ProfileEditor, PageFieldsAndPageBreaksGoIntoTheVariant)
{
    TFProfil* e = Open();
    // Nothing is inserted while a template is selected.
    e->KaTreeView1->SetSelected(e->NodeOf(titul));
    e->KaButton9->Click();
    EXPECT_FALSE(e->Unsaved());
    e->KaTreeView1->SetSelected(e->NodeOf(titul, b));
    richedit::TWPRichText* ed = e->KaRichText1->Editor();
    ed->SetCPPosition(0);
    e->KaButton9->Click();
    e->KaButton10->Click();
    e->PageBreakButton->Click();
    EXPECT_TRUE(ed->CurrParFormat().Has(richedit::paprNewPage));
    // Leaving the node writes the editor's text back into B's Body; before that the stream would
    // still hold the old text.
    e->KaTreeView1->SetSelected(e->NodeOf(zaver, z));
    TVariantaSablony* v = r->Profiles()->Varianty[b];
    const std::string body(v->Body->Bytes().begin(), v->Body->Bytes().end());
    EXPECT_NE(body.find("NPM2"), std::string::npos);
    // Both fields are there: an "NP" that is not the start of "NPM2" too.
    bool np = false;
    // "NPM2" itself begins with "NP", so finding "NP" proves nothing about the other field. The
    // loop visits each occurrence and looks for one that does not go on as "NPM2".
    for (size_t at = body.find("NP"); at != std::string::npos; at = body.find("NP", at + 1))
        np = np || body.compare(at, 4, "NPM2") != 0;
    EXPECT_TRUE(np);
    // In RTF, \pagebb asks for a page break before the paragraph.
    EXPECT_NE(body.find("\\pagebb"), std::string::npos);
    EXPECT_TRUE(e->Unsaved());
}

}  // namespace

namespace {

TEST_F(ProfileEditor, ANewVariantTypedChosenAndSavedIsWhatTheProfilePrints)
{
    TFProfil* e = Open();
    e->PrepareContextMenu(e->NodeOf(zaver));
    // The handler adds the variant under the prepared template and selects its node, which also
    // loads its body into the editor.
    e->Novvarianta1Click();
    TTreeNode* n = e->KaTreeView1->Selected();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->Parent(), e->NodeOf(zaver));
    EXPECT_EQ(n->ImageIndex, 1);
    AnsiString s = "Nová";
    e->KaTreeView1Edited(n, s);
    // In the running tree the text returned by the handler becomes the node's label; the handler
    // is called directly here, so the test sets it.
    n->Text = s;
    richedit::TWPRichText* ed = e->KaRichText1->Editor();
    // 1417 twips are 2.5 cm and 1134 twips are 2 cm.
    EXPECT_EQ(ed->Header().marginLeft, 1417);
    EXPECT_EQ(ed->Header().marginRight, 1134);
    for (char c : std::string("Typed sentence."))
        ed->InputChar(c);
    e->KaButton10->Click();
    e->PrepareContextMenu(n);
    e->Nastavitvariantu1Click();
    EXPECT_EQ(ProfileText(e->NodeOf(zaver)), "Závěr (Nová)");
    // Choosing the variant moves the mark: the new node gets picture 2 and Z falls back to picture
    // 1.
    EXPECT_EQ(n->ImageIndex, 2);
    EXPECT_EQ(e->NodeOf(zaver, z)->ImageIndex, 1);
    e->KaButton5->Click();

    TKaReporter fresh(nullptr);
    fresh.ProgramDir = r->ProgramDir;
    fresh.InitProfiles(true, false);
    TSouborProfilu* st = fresh.Profiles();
    // The new id is not known here, so it is looked up by name within the template; a negative
    // result would mean that the variant was not saved.
    const std::int32_t id = st->Varianty.getIdForName("Nová", zaver);
    ASSERT_GE(id, 0);
    EXPECT_EQ(st->Profily.At(0)->Volba(zaver), id);
    fresh.SetIdProfilu(st->Profily.At(0)->Id);
    // This gives the body of the variant chosen for the template as RTF, in a stream the caller
    // owns, so the page field can be looked for in the raw text.
    std::unique_ptr<TMemoryStream> body(fresh.PreLoadTemplate("Závěr"));
    ASSERT_NE(body, nullptr);
    const std::string rtf(static_cast<const char*>(body->Memory()), static_cast<size_t>(body->Size()));
    EXPECT_NE(rtf.find("NPM2"), std::string::npos);
    // The report over the profile prints the new variant's sentence, not Z's.
    const std::string report = Report(fresh, "Závěr");
    EXPECT_NE(report.find("Typed sentence."), std::string::npos) << report;
    EXPECT_EQ(report.find("say hello"), std::string::npos) << report;
}

}  // namespace
