// Paragraph tags and styles on a shown rich text: the "Značky" menu read
// from partags.dat, choosing and adding tags, the tag file written when the
// last rich text goes; the global style collection read from and written to
// kastyles.ini; styles applied and described.
#include "RichTextFixture.h"

#include <QAction>
#include <QMenu>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Kalix/richtext/KaProgramFiles.h"
#include "Kalix/richtext/Kastylecollection.h"
#include "Kalix/richtext/Mpartagprop.h"
#include "platform/vcl/QtBridge.h"

using richedit::afsBold;
using richedit::PlainTextToDocument;
using richedit::TParStyle;
namespace fs = std::filesystem;

namespace {

// Callers share one fixed folder, under TMPDIR or under /tmp when that variable is not set.
// Calling this repeatedly is harmless, since create_directories accepts a folder that is already
// there. The contents outlive a test, so SetUp has to empty it.
fs::path StylesProgramDir()
{
    const char* tmp = std::getenv("TMPDIR");
    fs::path d = fs::path(tmp ? tmp : "/tmp") / "karich-program";
    fs::create_directories(d);
    return d;
}

// Read in binary, so that "\r\n" line ends come back byte for byte. A file that cannot be opened
// gives an empty string, which makes the caller's searches fail.
std::string ReadStylesFile(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The menu item tree as a Qt menu, for a picture of it.
void Fill(QMenu* m, TMenuItem* item)
{
    // The separator test comes first: a line without children would otherwise end up in the last
    // branch as an ordinary checkable action. An item with children becomes a submenu, filled by
    // recursion.
    for (int i = 0; i < item->Count(); ++i) {
        TMenuItem* it = item->Items(i);
        if (it->IsLine()) {
            m->addSeparator();
        } else if (it->Count()) {
            Fill(m->addMenu(QStringFromAnsi(it->Caption)), it);
        } else {
            QAction* a = m->addAction(QStringFromAnsi(it->Caption));
            a->setCheckable(true);
            a->setChecked(it->Checked);
        }
    }
}

// The tag list and its desc_created flag are static, shared by the rich texts of the whole
// process. They are reset before and after a test, so that one test's tags never stand in for the
// file of the next.
struct TagTest : RichTextFixture {
    void SetUp() override
    {
        RichTextFixture::SetUp();
        // Removing the folder first drops a partags.dat or kastyles.ini left by an earlier test;
        // it is then made anew because the tests write into it directly.
        fs::remove_all(StylesProgramDir());
        fs::create_directories(StylesProgramDir());
        kaprogfiles::SetProgramFolderForTesting(StylesProgramDir().string());
        TKaRichText::desc_created = false;
        TKaRichText::ParTagPopupItemsDesc.clear();
    }
    void TearDown() override
    {
        // The fixture goes first, while the program folder still points to the test folder, so
        // that whatever is saved during its tear-down lands there.
        RichTextFixture::TearDown();
        kaprogfiles::SetProgramFolderForTesting("");
        TKaRichText::desc_created = false;
        TKaRichText::ParTagPopupItemsDesc.clear();
    }
    // A checked item gets a trailing "*", so one comparison of string lists covers order, captions
    // and check marks together.
    static std::vector<std::string> Captions(TMenuItem* m)
    {
        std::vector<std::string> v;
        for (int i = 0; i < m->Count(); ++i) v.push_back(m->Items(i)->Caption.str() + (m->Items(i)->Checked ? "*" : ""));
        return v;
    }
};

}  // namespace

TEST_F(TagTest, TheTagMenuIsReadFromTheFileAndNewTagsAreSavedWithTheLastRichText)
{
    // The ids have a gap on purpose: after 1, 2 and 5 the next new id must be 6, the highest plus
    // one, and not 4, the count plus one.
    ASSERT_TRUE(kapartags::WriteTagFile((StylesProgramDir() / "partags.dat").string(), {{1, "Úvod"}, {2, "Popis"}, {5, "Závěr"}}));
    Show();
    rt->Editor()->SetDocument(PlainTextToDocument("první\rdruhý"));
    Focus(rt);
    rt->Editor()->SetCPPosition(rt->GetParStart(1));
    auto* menu = new TPopupMenu(form);
    TMenuItem* tags = rt->GetParTagPopupItems(menu);
    EXPECT_EQ(tags->Caption, "Značky");
    // The tags take indexes 0 to 2, followed by the fixed items: 3 clears the tag, 4 is the line,
    // 5 adds a tag. The clicks below rely on these indexes. The caret's paragraph has no tag yet,
    // so item 3 carries the mark.
    EXPECT_EQ(Captions(tags),
              (std::vector<std::string>{"Úvod", "Popis", "Závěr", "<žádná značka>*", "-", "Nová značka..."}));
    EXPECT_EQ(TKaRichText::getNewParTag(), 6);
    // Choosing "Popis" tags the caret's paragraph.
    tags->Items(1)->Click();
    EXPECT_EQ(rt->Document().Par(1).fmt.parID, 2u);
    EXPECT_EQ(rt->Document().Par(0).fmt.parID, 0u);
    {
        QMenu q;
        // Asking again moves the check mark to the tag of the caret's paragraph. The clicks
        // further down still go through the first pointer, so this second call must leave it
        // usable.
        TMenuItem* again = rt->GetParTagPopupItems(menu);
        EXPECT_EQ(Captions(again)[1], "Popis*");
        Fill(&q, again);
        q.resize(q.sizeHint());
        EXPECT_TRUE(rttest::SaveScreen(&q, "karichtext_tag_menu"));
    }
    // A new tag: the name is asked for, the id is the next one.
    TKaRichText::AskTagName = [](AnsiString& name) {
        // The hook stands in for the name dialog: it fills in the name and returns true for
        // accepted, so no modal window blocks the test.
        name = "Ocenění";
        return true;
    };
    tags->Items(5)->Click();
    EXPECT_EQ(rt->Document().Par(1).fmt.parID, 6u);
    ASSERT_EQ(TKaRichText::ParTagPopupItemsDesc.size(), 4u);
    EXPECT_EQ(TKaRichText::ParTagPopupItemsDesc.back().name, "Ocenění");
    TKaRichText::AskTagName = [](AnsiString&) { return false; };  // cancelled: nothing changes
    tags->Items(5)->Click();
    EXPECT_EQ(TKaRichText::ParTagPopupItemsDesc.size(), 4u);
    // "<žádná značka>" clears the tag.
    tags->Items(3)->Click();
    EXPECT_EQ(rt->Document().Par(1).fmt.parID, 0u);
    // The file is written when the last rich text goes.
    delete form;
    // Cleared because the form is already deleted; the fixture must not be left with a dangling
    // pointer.
    form = nullptr;
    VclTest::ProcessMessages();
    // Reading the file back proves that the new tag reached the disk and not only the static list.
    // It comes fourth, behind the three tags that were there from the start.
    std::vector<TTagDesc> back;
    ASSERT_TRUE(kapartags::ReadTagFile((StylesProgramDir() / "partags.dat").string(), back));
    ASSERT_EQ(back.size(), 4u);
    EXPECT_EQ(back[3].id, 6);
    EXPECT_EQ(back[3].name, "Ocenění");
}

TEST_F(TagTest, ADamagedTagFileGivesOnlyTheFixedItemsAndIsNotRewritten)
{
    // 29 filler bytes and four more make 33 bytes, the size compared at the end to show that the
    // file was left alone.
    std::ofstream(StylesProgramDir() / "partags.dat", std::ios::binary) << std::string(29, 'x') << "\xFF\xFF\xFF\x7F";
    Show();
    auto* menu = new TPopupMenu(form);
    TMenuItem* tags = rt->GetParTagPopupItems(menu);
    EXPECT_EQ(Captions(tags), (std::vector<std::string>{"<žádná značka>*", "-", "Nová značka..."}));
    delete form;
    form = nullptr;
    VclTest::ProcessMessages();
    EXPECT_EQ(fs::file_size(StylesProgramDir() / "partags.dat"), 33u);
}

TEST_F(TagTest, TheTagNameDialogRendersToAPicture)
{
    auto* f = CreateComponent<TFParTagProp>(nullptr);
    VclTest::ShowAndActivate(f);
    f->KaStringEdit1->SetText("Závěr posudku");
    VclTest::ProcessMessages();
    EXPECT_EQ(f->Caption(), "Nová značka odstavce");
    EXPECT_TRUE(rttest::SaveScreen(f->Peer(), "partagprop_dialog"));
    AnsiString name;
    // The dialog writes its result through this pointer when the button is clicked, so the string
    // must live at least until then.
    f->Name = &name;
    f->KaButton1->Click();
    EXPECT_EQ(name, "Závěr posudku");
    EXPECT_EQ(f->ModalResult(), mrOk);
    delete f;
}

// ---------------------------------------------------------------------------
// Styles

TEST_F(TagTest, TheGlobalCollectionIsReadAtStartUpAndWrittenAtShutDown)
{
    // The indent is in twips, about 567 to the centimetre, so 1134 is described below as 2 cm.
    // Font and size equal those of the base style and therefore do not appear in the description.
    std::ofstream(StylesProgramDir() / "kastyles.ini", std::ios::binary)
        << "[WPTOOLS-STYLES]\r\n[Normální]\r\nFont=Arial\r\nSize=12\r\n[Zvýrazněný]\r\nStyleBaseOn=Normální\r\n"
           "Font=Arial\r\nSize=12\r\nBold=1\r\nIndentLeft=1134\r\n";
    TKaRichText::CreateGlobalStyleCollection();
    ASSERT_NE(TKaRichText::GlobalStyleCollection, nullptr);
    // Two, because the leading [WPTOOLS-STYLES] section is a file header and does not count as a
    // style.
    EXPECT_EQ(TKaRichText::GlobalStyleCollection->Count(), 2u);
    Show();
    // The lower-case "z" checks that the lookup ignores case.
    TParStyle* s = TKaRichText::GlobalStyleCollection->Find("zvýrazněný");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(rt->GetStyleDescription(s, true), "Normální + tučné, odsazení zleva 2 cm");
    // Applied to the caret's paragraph, then to every paragraph without a style.
    rt->Editor()->SetDocument(PlainTextToDocument("a\rb\rc"));
    rt->Editor()->SetCPPosition(0);
    rt->ApplyStyleToCurPar("Zvýrazněný");
    EXPECT_EQ(rt->GetStyleNameForNr(rt->Document().Par(0).fmt.style), "Zvýrazněný");
    EXPECT_EQ(rt->Document().Par(0).fmt.indentLeft, 1134);
    EXPECT_EQ(rt->Document().Par(1).fmt.indentLeft, 0);
    // The caret is still in paragraph 0, so its style goes to the two paragraphs that have none.
    rt->ApplyCurParStyle2UnstyledPars();
    EXPECT_EQ(rt->Document().Par(2).fmt.indentLeft, 1134);
    rt->ApplyStyleToCurPar("Neexistuje");  // unknown: nothing
    EXPECT_EQ(rt->GetStyleNameForNr(rt->Document().Par(0).fmt.style), "Zvýrazněný");
    // The style's fonts on a selection.
    rt->Editor()->SetSelection(0, 1);
    rt->ApplyStyleAttrToCurSel("Zvýrazněný");
    EXPECT_TRUE(rt->Document().GetAttr(0).Has(afsBold));
    // A style read from a paragraph and its preview.
    TParStyle probe("Zkouška");
    rt->AssignStyleFromPar(&probe, 0);
    EXPECT_EQ(probe.GetValue("IndentLeft"), "1134");
    TLabel label(nullptr);
    rt->StyleFontPreviewToLabel(s, &label);
    EXPECT_EQ(label.Caption(), "Arial");
    EXPECT_TRUE(label.Font()->Style().Contains(fsBold));
    // A new style survives the shut-down.
    TKaRichText::GlobalStyleCollection->Add("Nový").SetValue("Italic", "1");
    EXPECT_TRUE(TKaRichText::FreeGlobalStyleCollection());
    EXPECT_EQ(TKaRichText::GlobalStyleCollection, nullptr);
    std::string ini = ReadStylesFile(StylesProgramDir() / "kastyles.ini");
    EXPECT_NE(ini.find("[Nový]\r\nItalic=1\r\n"), std::string::npos) << ini;
    // With a start position of 0, rfind can only match at the very beginning, so this tests the
    // file's prefix: the header, then the first style in its old place.
    EXPECT_EQ(ini.rfind("[WPTOOLS-STYLES]\r\n[Normální]\r\n", 0), 0u);
}

TEST_F(TagTest, ADamagedStyleFileGivesAnEmptyCollection)
{
    std::ofstream(StylesProgramDir() / "kastyles.ini", std::ios::binary) << "\x01\x02 no styles here";
    TKaRichText::CreateGlobalStyleCollection();
    ASSERT_NE(TKaRichText::GlobalStyleCollection, nullptr);
    EXPECT_EQ(TKaRichText::GlobalStyleCollection->Count(), 0u);
    // Deleted by hand instead of through FreeGlobalStyleCollection, which would write the file.
    // The pointer is cleared so that the next test does not find a freed collection.
    delete TKaRichText::GlobalStyleCollection;
    TKaRichText::GlobalStyleCollection = nullptr;
}
