// The application status: windows, active document, recently used files and
// opening documents by kind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "Kalix/core/Kaappstatut.h"
#include "Kalix/core/Kaexception.h"
#include "platform/win/Codepage.h"
#include "platform/win/Paths.h"
#include "support/ScopedHook.h"
#include "support/RecordedBoxes.h"

namespace {

TKaForm* W(int n)
{
    static char windows[16];
    return reinterpret_cast<TKaForm*>(&windows[n]);
}

// Counts destroyed documents over the whole program; a test that reads it sets it to 0 first.
int gDestroyed = 0;
std::string gLastKind;

// Document kinds registered under the names the status creates by kind.
template <int Kind>
class KindDocument : public TKaDocument {
public:
    ~KindDocument() override { ++gDestroyed; }
    void Write(TStream*) override {}
    void Read(TStream*) override {}
    TKaForm* CreateWindow() override
    {
        // Leaves a trace of which registered class OpenDocument has created, for the test to
        // compare by name.
        gLastKind = GetName();
        static char tag[3];
        // Each instantiation has its own tag array, so each kind gets its own window address; two
        // documents of one kind share theirs. The array size limits Kind to 0 to 2.
        return reinterpret_cast<TKaForm*>(&tag[Kind]);
    }
    ClassRecord* _get_class_desc() const override { return Record; }
    // Factory handed to RegistryClass, through which a document can be made from its class name.
    static TKaBasic* Create() { return new KindDocument<Kind>(); }
    static ClassRecord* Record;
};

// These initialisers run before main, so the three names are registered before any test opens a
// document.
template <>
ClassRecord* KindDocument<0>::Record = TKaClass::RegistryClass("TKaReview", "TKaDocument", KindDocument<0>::Create, nullptr);
template <>
ClassRecord* KindDocument<1>::Record =
    TKaClass::RegistryClass("TKaTextDocument", "TKaDocument", KindDocument<1>::Create, nullptr);
template <>
ClassRecord* KindDocument<2>::Record =
    TKaClass::RegistryClass("TKaFotoDocument", "TKaDocument", KindDocument<2>::Create, nullptr);

// Unregistered document for tests that create it themselves; its window is the one passed to
// InsertDocWnd.
class Plain : public TKaDocument {
public:
    ~Plain() override { ++gDestroyed; }
    void Write(TStream*) override {}
    void Read(TStream*) override {}
    TKaForm* CreateWindow() override { return nullptr; }
};

class SilentBoxes : public vestora_test::Boxes {
public:
    SilentBoxes() : Boxes(KaBox::IdOk) {}
};

TEST(AppStatus, ConstructorSetsTheGlobalAndDefaults)
{
    {
        // The inner block is there for its end: destroying the status must set the global pointer
        // back to null.
        TKaAppStatus status;
        EXPECT_EQ(KalixBasedApplication, &status);
        EXPECT_EQ(status.MaxMRUItems, 4);
        EXPECT_EQ(status.GetActiveWindow(), nullptr);
        EXPECT_EQ(status.GetActiveDocument(), nullptr);
        EXPECT_EQ(status.GetDocumentCount(), 0);
        EXPECT_TRUE(status.DocumentTypes.empty());
    }
    EXPECT_EQ(KalixBasedApplication, nullptr);
}

TEST(AppStatus, WindowsAndActiveDocument)
{
    TKaAppStatus status;
    // The documents pass to the status, which deletes them with their windows; the test must not
    // delete them itself.
    Plain* a = new Plain;
    Plain* b = new Plain;
    status.InsertDocWnd(W(1), a);
    EXPECT_EQ(a->Window, W(1));
    status.InsertDocWnd(W(2), b);
    // The newest window becomes the active one, and its document is found through its parent: W(1)
    // belongs to a, although b was inserted later.
    status.InsertChildWnd(W(3), W(1));
    EXPECT_EQ(status.GetActiveWindow(), W(3));
    EXPECT_EQ(status.GetActiveDocument(), a);
    // The lookup goes up one level only. W(3) is no document window, so no document is active.
    status.InsertChildWnd(W(4), W(3));  // parent is itself a child window
    EXPECT_EQ(status.GetActiveDocument(), nullptr);
    status.InsertPopupWnd(W(5));
    status.ChangeActiveWnd(W(2));
    EXPECT_EQ(status.GetActiveDocument(), b);
    status.ChangeActiveWnd(W(5));  // popup keeps the document
    EXPECT_EQ(status.GetActiveWindow(), W(5));
    EXPECT_EQ(status.GetActiveDocument(), b);
    // W(4) has W(3) as its parent and is not counted for W(1).
    EXPECT_EQ(status.GetNumChildWnd4Parent(W(1)), 1u);
    EXPECT_EQ(status.GetChildWindow4Parent(W(1), 0), W(3));
    EXPECT_EQ(status.GetChildWindow4Parent(W(1), 1), nullptr);

    status.ChangeActiveWnd(W(3));
    EXPECT_TRUE(status.DeleteChildWnd(W(3)));
    EXPECT_EQ(status.GetActiveWindow(), nullptr);
    EXPECT_EQ(status.GetActiveDocument(), a);  // only the window is cleared

    gDestroyed = 0;
    status.ChangeActiveWnd(W(2));
    // DeleteWnd finds out the kind of window by itself. For a document window it also frees the
    // document, here b, and clears the active window and document.
    EXPECT_TRUE(status.DeleteWnd(W(2)));
    EXPECT_EQ(gDestroyed, 1);
    EXPECT_EQ(status.GetActiveWindow(), nullptr);
    EXPECT_EQ(status.GetActiveDocument(), nullptr);
    EXPECT_EQ(status.GetDocumentCount(), 1);
    // Deleting a window already gone reports false and frees nothing more.
    EXPECT_FALSE(status.DeleteDocWnd(W(2)));
    EXPECT_TRUE(status.DeletePopupWnd(W(5)));
    EXPECT_FALSE(status.DeletePopupWnd(W(5)));
    EXPECT_TRUE(status.DeleteWnd(W(1)));
    EXPECT_EQ(gDestroyed, 2);
}

// A document's window freed without its close (by its owner, say): the
// document no longer names the freed window, and the window is not reached
// again through the status.
TEST(AppStatus, ADocumentsWindowFreedWithoutItsCloseIsNoLongerNamed)
{
    TKaAppStatus status;
    Plain* a = new Plain;
    Plain* b = new Plain;
    status.InsertDocWnd(W(1), a);
    status.InsertDocWnd(W(2), b);
    status.ChangeActiveWnd(W(1));
    status.ForgetDestroyedWnd(W(1));
    EXPECT_EQ(a->Window, nullptr);
    EXPECT_EQ(b->Window, W(2));
    EXPECT_EQ(status.GetActiveWindow(), nullptr);
    EXPECT_EQ(status.GetDocumentCount(), 2);
    gDestroyed = 0;
    // The record of a now holds a null window, so W(1) matches nothing here, while the null window
    // further down finds that record.
    EXPECT_FALSE(status.DeleteDocWnd(W(1)));
    EXPECT_EQ(gDestroyed, 0);
    EXPECT_TRUE(status.DeleteDocWnd(W(2)));
    EXPECT_EQ(gDestroyed, 1);
    // The document whose window went is freed with the status's records.
    EXPECT_TRUE(status.DeleteDocWnd(nullptr));
    EXPECT_EQ(gDestroyed, 2);
}

class MruTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running at the same time out of each other's
        // directory.
        dir = platform::TempDir() + "mrutest-" + std::to_string(::getpid()) + "/";
        std::filesystem::create_directories(dir);
        // The files must really exist, because GetMRUItem passes over paths that are not on disk.
        for (const char* n : {"a.pos", "b.pos", "c.pos"})
            std::ofstream(dir + n) << "x";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Paths are built in UTF-8 but handed to the program as Windows-1250, so expected values must
    // go through P as well.
    TKaString P(const char* n) { return TKaString(Utf8ToCp1250(dir + n).c_str()); }
    std::string dir;
};

TEST_F(MruTest, AddingMovesAPathToTheFrontWithoutDuplicates)
{
    TKaAppStatus status;
    status.AddMRUItem(P("a.pos"));
    status.AddMRUItem(P("b.pos"));
    status.AddMRUItem(P("c.pos"));
    // Adding a again moves it from the back: c, b, a becomes a, c, b.
    status.AddMRUItem(P("a.pos"));
    ASSERT_EQ(status.GetMRUList().size(), 3u);
    EXPECT_STREQ(status.GetMRUList()[0].c_str(), P("a.pos").c_str());
    EXPECT_STREQ(status.GetMRUList()[1].c_str(), P("c.pos").c_str());
    EXPECT_STREQ(status.GetMRUList()[2].c_str(), P("b.pos").c_str());
}

TEST_F(MruTest, GetSkipsMissingAndOpenFiles)
{
    TKaAppStatus status;
    status.AddMRUItem(P("b.pos"));
    status.AddMRUItem(P("missing.pos"));
    status.AddMRUItem(P("a.pos"));
    Plain* open = new Plain;
    open->FileName = P("a.pos");
    status.InsertDocWnd(W(1), open);
    // The stored order is a, missing, b. With a open and one file absent, index 0 is already b:
    // the index counts only the entries that can be offered. Once a is closed it is index 0 again.
    EXPECT_STREQ(status.GetMRUItem(0).c_str(), P("b.pos").c_str());
    EXPECT_STREQ(status.GetMRUItem(1).c_str(), "");
    status.DeleteDocWnd(W(1));
    EXPECT_STREQ(status.GetMRUItem(0).c_str(), P("a.pos").c_str());
}

TEST_F(MruTest, OpenDocumentPicksTheKindByExtension)
{
    SilentBoxes boxes;
    TKaAppStatus status;
    // Kind 0xFFFFFFFF leaves the choice to the extension, compared without regard to case; a name
    // without extension becomes a photo document. Any other kind here overrides the extension, so
    // x.pos with kind 2 opens as text.
    struct Case {
        const char* name;
        unsigned kind;
        const char* cls;
    } cases[] = {
        {"Dum.BAK", 0xFFFFFFFFu, "TKaReview"},   {"x.pos", 0xFFFFFFFFu, "TKaReview"},
        {"Text.rtf", 0xFFFFFFFFu, "TKaTextDocument"}, {"Foto.JPG", 0xFFFFFFFFu, "TKaFotoDocument"},
        {"noext", 0xFFFFFFFFu, "TKaFotoDocument"}, {"x.pos", 2, "TKaTextDocument"},
    };
    int n = 0;
    for (const Case& c : cases) {
        gLastKind.clear();
        status.OpenDocument(P(c.name), c.kind);
        EXPECT_EQ(gLastKind, c.cls) << c.name;
        ++n;
        ASSERT_EQ(status.GetDocumentCount(), n);
        // Closes the document before the next case. Two cases in a row open a TKaReview with the
        // same window address, and both open at once could not be told apart by window.
        status.DeleteDocWnd(status.GetDocument(n - 1)->Window);
        --n;
    }
    gLastKind.clear();
    // Kind 4 creates no document, even though the extension alone would have chosen one.
    status.OpenDocument(P("x.pos"), 4);
    EXPECT_EQ(gLastKind, "");
    EXPECT_EQ(status.GetDocumentCount(), 0);
}

TEST_F(MruTest, OpeningAnOpenFileShowsTheExistingWindow)
{
    SilentBoxes boxes;
    TKaAppStatus status;
    status.OpenDocument(P("a.pos"));
    ASSERT_EQ(status.GetDocumentCount(), 1);
    TKaDocument* first = status.GetDocument(0);
    // Puts b in front and makes another window active, so that the second opening has something to
    // change: a must return to the front and its window become active.
    status.AddMRUItem(P("b.pos"));
    status.ChangeActiveWnd(W(9));
    status.OpenDocument(P("a.pos"));
    EXPECT_EQ(status.GetDocumentCount(), 1);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Soubor " + std::string(P("a.pos").c_str()) +
                                  " je již otevřen. Soubor bude nyní pouze zobrazen a nebude znovu načítán z disku.");
    EXPECT_EQ(boxes.captions[0], "Upozornění");
    EXPECT_EQ(status.GetActiveWindow(), first->Window);
    EXPECT_STREQ(status.GetMRUList()[0].c_str(), P("a.pos").c_str());
    status.DeleteDocWnd(first->Window);
}

TEST(AppStatus, DocumentFilterHasFourEntries)
{
    const std::string f = TKaAppStatus::GetDocFilter().str();
    EXPECT_TRUE(f.starts_with("Posudky a odhady programu Vestora (*.pos)|*.pos|Textové dokumenty (*.rtf)|*.rtf|"));
    EXPECT_TRUE(f.ends_with("|Záložní soubory programu Vestora (*.bak)|*.bak"));
    // Four entries of a text and a pattern make eight fields, hence seven separators.
    EXPECT_EQ(std::count(f.begin(), f.end(), '|'), 7);
    EXPECT_NE(f.find("|Fotografie, obrázky |*.eps;*.pbm;"), std::string::npos);
}

}  // namespace
