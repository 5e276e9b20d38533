// The text edit field: trimming, validation, storing only a changed text,
// the context menu of prepared texts and its store in the data folder, and
// undo of a stored change.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "EditFixture.h"
#include "Kalix/controls/KaStringEdit.h"
#include "platform/win/FileSystem.h"
#include "support/ScopedHook.h"

namespace {

struct StringEditTest : EditFixture {
    TKaStringEdit* field = nullptr;
    TKaStringEdit* next = nullptr;

    void Make()
    {
        field = Field<TKaStringEdit>("Text");
        next = Field<TKaStringEdit>("Text2", 200);
        Show();
    }
    bool Enter(const AnsiString& text)
    {
        Focus(field);
        if (field->Status() == msEdited)
            Press(VK_DELETE, TShiftState{ssCtrl});
        else
            Press(VK_DELETE);
        Type(text);
        Press(VK_TAB);
        return VclTest::FocusedControl() == next;
    }
};

TEST_F(StringEditTest, BlanksAroundTheTextAreTrimmed)
{
    Make();
    struct Case {
        bool trim;
        const char* typed;
        const char* stored;
    } cases[] = {{true, "  abc ", "abc"}, {true, "   ", ""}, {false, "  abc ", "  abc "}};
    for (const Case& c : cases) {
        field->Trim = c.trim;
        data->SetString("Text", "x");
        field->GetData();
        EXPECT_TRUE(Enter(c.typed)) << c.typed;
        EXPECT_EQ(data->GetString("Text"), c.stored) << c.typed;
        EXPECT_EQ(field->Text(), c.stored) << c.typed;
    }
}

TEST_F(StringEditTest, OnlyAChangedTextIsWrittenAndAnnounced)
{
    data->SetString("Text", "abc");
    Make();
    std::vector<std::string> announced;
    field->OnChangeData = [&](TObject*, const TKaString& v, bool) { announced.push_back(v.c_str()); };
    EXPECT_TRUE(field->SetData(const_cast<char*>("abc "), sopWrite));
    EXPECT_TRUE(announced.empty());
    EXPECT_TRUE(Enter(" nový text "));
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0], "nový text");
    EXPECT_EQ(data->GetString("Text"), "nový text");
    // An empty item stays empty when the field is cleared.
    data->SetString("Text", "");
    field->GetData();
    announced.clear();
    EXPECT_TRUE(Enter(""));
    EXPECT_TRUE(announced.empty());
}

TEST_F(StringEditTest, AHandlerMayRefuseOrReplaceTheText)
{
    data->SetString("Text", "abc");
    Make();
    field->OnValidate = [](TObject*, const TKaString& v, TKaString& msg, bool& ok) {
        ok = !v.IsEmpty();
        if (!ok) msg = "Název musí být vyplněn.";
    };
    EXPECT_FALSE(Enter(""));
    EXPECT_EQ(LastBox(), "Název musí být vyplněn.");
    EXPECT_EQ(VclTest::FocusedControl(), field);
    EXPECT_EQ(field->Status(), msEdited);
    EXPECT_EQ(data->GetString("Text"), "abc");
    Press(VK_ESCAPE);
    // OnValidateEx takes precedence and may replace the text.
    bool plainCalled = false;
    field->OnValidate = [&](TObject*, const TKaString&, TKaString&, bool&) { plainCalled = true; };
    field->OnValidateEx = [](TObject*, TKaString& v, TKaString&, bool&) { v.ToUpper(); };
    EXPECT_TRUE(Enter("parc"));
    EXPECT_EQ(data->GetString("Text"), "PARC");
    EXPECT_EQ(field->Text(), "PARC");
    EXPECT_FALSE(plainCalled);
}

TEST_F(StringEditTest, AStoredChangeCanBeUndoneAndRedone)
{
    data->SetString("Text", "původní");
    Make();
    EXPECT_TRUE(Enter("nový"));
    EXPECT_EQ(data->GetString("Text"), "nový");
    stack->Undo();
    EXPECT_EQ(data->GetString("Text"), "původní");
    EXPECT_EQ(field->Text(), "původní");
    stack->Redo();
    EXPECT_EQ(data->GetString("Text"), "nový");
    EXPECT_EQ(field->Text(), "nový");
}

// The text-context store of one test, in a data folder of its own.
struct ContextEditTest : StringEditTest {
    std::string home;
    std::string previousHome;
    bool hadHome = false;

    void SetUp() override
    {
        StringEditTest::SetUp();
        if (const char* h = std::getenv("XDG_DATA_HOME")) {
            hadHome = true;
            previousHome = h;
        }
        char dir[] = "/tmp/edit-contexts-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        home = dir;
        setenv("XDG_DATA_HOME", home.c_str(), 1);
        platform::MakeFolders(home + "/Tarnel-KVD/Vestora QZ");
        std::ofstream(home + "/Tarnel-KVD/Vestora QZ/Kontexty.ini")
            << "[Tri]\r\n0=Kolín\r\n1=Praha\r\nx=Brno=jih\r\n[Ctyri]\r\na=1\r\nb=2\r\nc=3\r\nd=4\r\n";
        kontexty = vestora_test::ScopedHook(TKaStringEdit::Kontexty, new TKaTextContexts());
    }
    void TearDown() override
    {
        delete TKaStringEdit::Kontexty;
        kontexty.Restore();
        TKaStringEdit::FileNameForContextAdding = "";
        if (hadHome)
            setenv("XDG_DATA_HOME", previousHome.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        std::string cmd = "rm -rf '" + home + "'";
        (void)std::system(cmd.c_str());
        StringEditTest::TearDown();
    }
    std::string StoreFile()
    {
        std::ifstream in(home + "/Tarnel-KVD/Vestora QZ/Kontexty.ini");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Opens the field's context menu and picks the entry of that caption
    // (or none when Pick is empty); records the captions of the menu's
    // top level and the entry count of its last item.
    std::vector<std::string> captions;
    int lastCount = 0;
    void Menu(const AnsiString& pick)
    {
        captions.clear();
        lastCount = -1;
        vestora_test::ScopedHook hook(SetPopupTracker, [&](TPopupMenu* m, int, int) -> TMenuItem* {
            for (int i = 0; i < m->Items()->Count(); ++i) captions.push_back(m->Items()->Items(i)->Caption.c_str());
            if (m->Items()->Count()) lastCount = m->Items()->Items(m->Items()->Count() - 1)->Count();
            std::function<TMenuItem*(TMenuItem*)> find = [&](TMenuItem* parent) -> TMenuItem* {
                for (int i = 0; i < parent->Count(); ++i) {
                    if (parent->Items(i)->Caption == pick) return parent->Items(i);
                    if (TMenuItem* sub = find(parent->Items(i))) return sub;
                }
                return nullptr;
            };
            return pick.IsEmpty() ? nullptr : find(m->Items());
        });
        VclTest::ContextMenu(field, 5, 5);
        hook.Restore();
    }
    vestora_test::ScopedHook kontexty;
};

TEST_F(ContextEditTest, TheMenuOffersTheSectionsTexts)
{
    Make();
    field->SetContextName("Tri");
    Menu("");
    std::vector<std::string> want{"Zpět", "-", "Vyjmout", "Kopírovat", "Vložit", "Odstranit", "-", "Vybrat vše", "-",
                                  "Přidat do \"Tri\"", "Kolín", "Praha", "Brno=jih"};
    EXPECT_EQ(captions, want);
    // Four lines go into a submenu named after the section.
    field->SetContextName("Ctyri");
    Menu("");
    ASSERT_FALSE(captions.empty());
    EXPECT_EQ(captions.back(), "Ctyri");
    EXPECT_EQ(lastCount, 4);
    // A missing section gives the edit window's own menu.
    field->SetContextName("Chybi");
    Menu("");
    ASSERT_FALSE(captions.empty());
    EXPECT_EQ(captions.back(), "Vybrat vše");
}

TEST_F(ContextEditTest, AChosenTextIsStoredWithTheFieldsNextStore)
{
    data->SetString("Text", "abc");
    Make();
    field->SetContextName("Tri");
    Focus(field);
    Menu("Praha");
    EXPECT_EQ(field->Text(), "Praha");
    EXPECT_EQ(data->GetString("Text"), "abc");
    Press(VK_TAB);
    EXPECT_EQ(data->GetString("Text"), "Praha");
}

TEST_F(ContextEditTest, AddingATextWritesOnlyToTheStoreInTheDataFolder)
{
    data->SetString("Text", " Olomouc ");
    Make();
    field->SetContextName("Tri");
    // A file named by a document must never be written.
    std::string foreign = home + "/dokument-kontexty.ini";
    TKaStringEdit::FileNameForContextAdding = foreign.c_str();
    Focus(field);
    Menu("Přidat do \"Tri\"");
    EXPECT_FALSE(platform::PathExists(foreign));
    std::string file = StoreFile();
    // Three keys in the section: the new one is "3".
    EXPECT_NE(file.find("[Tri]\r\n0=Kolín\r\n1=Praha\r\nx=Brno=jih\r\n3=Olomouc\r\n"), std::string::npos) << file;
    // A key in use is never overwritten.
    TKaStringEdit::Kontexty->WriteValue("Novy", "1", "jedna");
    field->SetContextName("Novy");
    Menu("Přidat do \"Novy\"");
    TKaTextContexts reread;
    std::vector<AnsiString> lines = reread.ReadSection("Novy");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "1=jedna");
    EXPECT_EQ(lines[1], "2=Olomouc");
    // A store named with a folder still lives in the data folder.
    TKaTextContexts elsewhere("../../etc/Kontexty2.ini");
    EXPECT_EQ(elsewhere.Path(), home + "/Tarnel-KVD/Vestora QZ/Kontexty2.ini");
    // Line breaks in a value cannot add lines or sections to the file.
    EXPECT_TRUE(TKaStringEdit::Kontexty->WriteValue("Tri", "9", "a\r\n[Zlo]\r\nb"));
    TKaTextContexts again;
    EXPECT_FALSE(again.SectionExists("Zlo"));
}

}  // namespace
