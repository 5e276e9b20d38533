// The text store's file "Zasobnik.dat": versions, migration, recovery, saves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "Kalix/core/Kadefs.h"
#include "platform/vcl/Dialogs.h"
#include "shell/ZasobnikDirectory.h"
#include "shell/ZasobnikTextu.h"
#include "support/FileSizeLimit.h"

namespace fs = std::filesystem;

namespace {

std::string Slurp(const fs::path& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

void Spill(const fs::path& path, const std::string& bytes)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << bytes;
}

// Builds a store file byte by byte.
struct TFileBuilder {
    std::string Bytes;
    explicit TFileBuilder(int version) { Bytes += static_cast<char>(version), U32(0); }
    TFileBuilder& U8(unsigned v) { Bytes += static_cast<char>(v); return *this; }
    TFileBuilder& U16(unsigned v) { return U8(v & 0xFF).U8(v >> 8 & 0xFF); }
    TFileBuilder& U32(std::uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
    TFileBuilder& Text(const std::string& t) { U8(static_cast<unsigned>(t.size())); Bytes += t; return *this; }
    // Appends a body; answers its position.
    std::uint32_t Body(const std::string& b)
    {
        const auto at = static_cast<std::uint32_t>(Bytes.size());
        Bytes += b;
        return at;
    }
    // Marks the start of the directory here and writes its count.
    TFileBuilder& Directory(std::uint32_t count)
    {
        const auto at = static_cast<std::uint32_t>(Bytes.size());
        for (int i = 0; i < 4; ++i)
            Bytes[1 + i] = static_cast<char>(at >> (8 * i) & 0xFF);
        return U32(count);
    }
};

class TextStoreFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* tmp = std::getenv("TMPDIR");
        m_root = fs::path(tmp ? tmp : "/tmp") /
                 (std::string("textstore_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_root);
        fs::create_directories(m_root / "data");
        fs::create_directories(m_root / "program");
        m_store.DataDir = TKaString((m_root / "data").string().c_str()) + "/";
        m_store.ProgramDir = TKaString((m_root / "program").string().c_str()) + "/";
    }
    void TearDown() override { fs::remove_all(m_root); }

    fs::path Data(const char* name) const { return m_root / "data" / name; }
    std::string BodyOf(int index)
    {
        if (!m_store.LoadBody(index))
            return "<none>";
        const auto& bytes = m_store.ItemAt(index).Body->Bytes();
        return std::string(bytes.begin(), bytes.end());
    }
    void AddText(const char* name, std::uint16_t kind, const std::string& body, const char* shortcut = "")
    {
        auto item = std::make_unique<ZasobnikItem>();
        item->Name = name;
        item->Shortcut = shortcut;
        item->Kind = kind;
        item->TimeStamp = 1000;
        item->Body = std::make_unique<TMemoryStream>();
        item->Body->Write(body.data(), static_cast<int>(body.size()));
        item->Dirty = true;
        m_store.AddItem(std::move(item));
    }

    fs::path m_root;
    TRecordingMessageBoxUI m_boxes;
    TScopedMessageBoxUI m_scope{&m_boxes};
    TZasobnikTextu m_store;
};

// A version-4 file of two entries: a global one with a shortcut and a
// default one of kind 500.
std::string Version4File()
{
    TFileBuilder f(4);
    const auto a = f.Body("{\\rtf1 A}");
    const auto b = f.Body("{\\rtf1 Bee}");
    f.Directory(2);
    f.Text("Alfa").Text("al").U16(0).U32(a).U32(9).U32(86400).U8(0);
    f.Text("Beta").Text("").U16(500).U32(b).U32(11).U32(90000).U8(1);
    return f.Bytes;
}

TEST_F(TextStoreFile, EachVersionIsReadAndConverted)
{
    struct Case {
        int version;
        std::uint16_t stored;
        bool kept;
        std::uint16_t kind;
    } cases[] = {
        {1, 3, true, 5},         {1, 0x8029, true, 24},   {1, 0x9000, false, 0}, {1, 0x8263, true, 1},
        {2, 17, true, 3},        {2, 18, true, 24},       {2, 104, true, 150},   {2, 107, true, 151},
        {3, 109, true, 150},     {3, 106, true, 151},     {3, 16, true, 20},     {3, 500, true, 500},
        {4, 17, true, 17},       {4, 150, true, 150},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.version << " kind " << c.stored);
        TFileBuilder f(c.version);
        const auto at = f.Body("BODY");
        f.Directory(1).Text("Text");
        if (c.version >= 3)
            f.Text("zk");
        f.U16(c.stored).U32(at).U32(4);
        if (c.version >= 3)
            f.U32(123456).U8(1);
        Spill(Data("Zasobnik.dat"), f.Bytes);
        TZasobnikTextu store;
        store.DataDir = m_store.DataDir;
        TKaString error;
        ASSERT_TRUE(store.ReadFile(store.FilePath(), error)) << error.c_str();
        ASSERT_EQ(store.Count(), c.kept ? 1 : 0);
        if (!c.kept)
            continue;
        ZasobnikItem& item = store.ItemAt(0);
        EXPECT_EQ(item.Kind, c.kind);
        EXPECT_STREQ(item.Name.c_str(), "Text");
        EXPECT_STREQ(item.Shortcut.c_str(), c.version >= 3 ? "zk" : "");
        // Only version 4 keeps the default flag.
        EXPECT_EQ(item.Default, c.version == 4);
        if (c.version == 1)
            EXPECT_EQ(item.TimeStamp, 0xFFFFFFFFu);
        else if (c.version == 2)
            EXPECT_GE(item.TimeStamp, GetTimeStamp(1700000000));
        else
            EXPECT_EQ(item.TimeStamp, 123456u);
        ASSERT_TRUE(store.LoadBody(0));
        EXPECT_EQ(item.Body->Size(), 4);
    }
}

TEST_F(TextStoreFile, Version4RoundTripsByteForByte)
{
    const std::string original = Version4File();
    Spill(Data("Zasobnik.dat"), original);
    m_store.Load();
    ASSERT_EQ(m_store.Count(), 2);
    EXPECT_EQ(m_store.DirectoryOffset(), 25u);
    EXPECT_EQ(BodyOf(0), "{\\rtf1 A}");
    EXPECT_EQ(BodyOf(1), "{\\rtf1 Bee}");
    EXPECT_TRUE(m_store.ItemAt(1).Default);
    m_store.FullRewrite = true;
    // Unchanged, the file is not written again: no backup either.
    m_store.Save();
    EXPECT_EQ(Slurp(Data("Zasobnik.dat")), original);
    EXPECT_FALSE(fs::exists(Data("Zasobnik.bak")));
    // Written anew (the file gone), the whole rewrite gives the same bytes.
    fs::rename(Data("Zasobnik.dat"), Data("elsewhere.dat"));
    m_store.Save();
    EXPECT_EQ(Slurp(Data("Zasobnik.dat")), original);
    EXPECT_TRUE(m_boxes.Boxes.empty());
}

TEST_F(TextStoreFile, NoFileGivesAnEmptyStoreAndTheFirstChangeCreatesIt)
{
    m_store.Load();
    EXPECT_EQ(m_store.Count(), 0);
    m_store.Save();
    EXPECT_FALSE(fs::exists(Data("Zasobnik.dat")));
    AddText("Nový", 0, "{\\rtf1 N}", "nn");
    m_store.Save();
    TZasobnikTextu again;
    again.DataDir = m_store.DataDir;
    again.Load();
    ASSERT_EQ(again.Count(), 1);
    EXPECT_STREQ(again.ItemAt(0).Shortcut.c_str(), "nn");
    EXPECT_NE(again.FindByShortcut(501, "nn"), nullptr);
    EXPECT_TRUE(m_boxes.Boxes.empty());
}

TEST_F(TextStoreFile, ASaveWithNothingChangedWritesNothing)
{
    const std::string original = Version4File();
    Spill(Data("Zasobnik.dat"), original);
    Spill(Data("Zasobnik.bak"), "old backup");
    m_store.Load();
    m_store.Save();
    EXPECT_EQ(Slurp(Data("Zasobnik.dat")), original);
    EXPECT_EQ(Slurp(Data("Zasobnik.bak")), "old backup");
}

TEST_F(TextStoreFile, AnIncrementalSaveKeepsTheBodiesOfUnchangedEntries)
{
    Spill(Data("Zasobnik.dat"), Version4File());
    m_store.Load();
    AddText("Gama", 501, "{\\rtf1 G}");
    m_store.ItemAt(0).Name = "Alfa 2";
    m_store.ItemAt(0).Dirty = true;  // the name changed, its body is not in memory
    m_store.Save();
    TZasobnikTextu again;
    again.DataDir = m_store.DataDir;
    again.Load();
    ASSERT_EQ(again.Count(), 3);
    // A renamed entry whose body was never read keeps its body.
    std::vector<std::string> names;
    for (int i = 0; i < again.Count(); ++i)
        names.emplace_back(again.ItemAt(i).Name.c_str());
    EXPECT_EQ(names, (std::vector<std::string>{"Alfa 2", "Beta", "Gama"}));
    ASSERT_TRUE(again.LoadBody(0));
    ASSERT_TRUE(again.LoadBody(1));
    ASSERT_TRUE(again.LoadBody(2));
    EXPECT_EQ(std::string(again.ItemAt(0).Body->Bytes().begin(), again.ItemAt(0).Body->Bytes().end()),
              "{\\rtf1 A}");
    EXPECT_EQ(std::string(again.ItemAt(1).Body->Bytes().begin(), again.ItemAt(1).Body->Bytes().end()),
              "{\\rtf1 Bee}");
    EXPECT_EQ(std::string(again.ItemAt(2).Body->Bytes().begin(), again.ItemAt(2).Body->Bytes().end()),
              "{\\rtf1 G}");
}

TEST_F(TextStoreFile, AFullRewriteKeepsTheTextsOfEveryKind)
{
    TFileBuilder f(4);
    const auto a = f.Body("K150");
    const auto b = f.Body("K500");
    f.Directory(2);
    f.Text("Old").Text("").U16(150).U32(a).U32(4).U32(1).U8(0);
    f.Text("Listed").Text("").U16(500).U32(b).U32(4).U32(1).U8(0);
    Spill(Data("Zasobnik.dat"), f.Bytes);
    m_store.Load();
    m_store.LoadBody(1);  // the editor reads the listed kinds only
    m_store.FullRewrite = true;
    m_store.Save();
    TZasobnikTextu again;
    again.DataDir = m_store.DataDir;
    again.Load();
    ASSERT_EQ(again.Count(), 2);
    EXPECT_EQ(again.ItemAt(0).Kind, 150);
    ASSERT_TRUE(again.LoadBody(0));
    EXPECT_EQ(again.ItemAt(0).Body->Size(), 4);
}

TEST_F(TextStoreFile, ABodyOutsideTheFileIsDamageAndTheFileIsSetAsideWhole)
{
    TFileBuilder f(4);
    const auto a = f.Body("GOOD");
    f.Directory(2);
    f.Text("Good").Text("").U16(0).U32(a).U32(4).U32(1).U8(0);
    f.Text("Past end").Text("").U16(0).U32(a).U32(0x10000).U32(1).U8(0);
    Spill(Data("Zasobnik.dat"), f.Bytes);
    m_store.Load();
    // Nothing of it is saved over: the whole file waits in the .err.
    EXPECT_EQ(m_store.Count(), 0);
    EXPECT_EQ(Slurp(Data("Zasobnik.err")), f.Bytes);
    ASSERT_EQ(m_boxes.Boxes.size(), 1u);
    EXPECT_STREQ(m_boxes.Boxes[0].Caption.c_str(), "Chyba");
    EXPECT_NE(std::string(m_boxes.Boxes[0].Text.c_str()).find("Špatná délka načítaných dat"), std::string::npos);
}

// A damaged file is set aside as .err and the backup is read in its place;
// nothing of the damaged file stays in the store.
TEST_F(TextStoreFile, ADamagedFileIsRecoveredFromTheBackup)
{
    TFileBuilder cut(4);
    const auto at = cut.Body("X");
    cut.Directory(3).Text("Half").Text("").U16(0).U32(at).U32(1).U32(1).U8(0).Text("Cut");
    TFileBuilder unfinished(4);  // a save that never wrote its directory offset
    unfinished.Body("X");
    unfinished.U32(0);
    TFileBuilder pastEnd(4);  // an intact directory over a body cut short
    const auto body = pastEnd.Body("cut");
    pastEnd.Directory(1).Text("Cut body").Text("").U16(0).U32(body).U32(0x100).U32(1).U8(0);
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"body past the end", pastEnd.Bytes, "Špatná délka načítaných dat"},
        {"version 0", std::string("\x00\x05\0\0\0\0\0\0\0", 9),
         "Soubor se zásobníkem textů obsahuje chybná data nebo se jedná o novou verzi"},
        {"cut directory", cut.Bytes, "Špatná délka načítaných dat"},
        {"unfinished save", unfinished.Bytes, "Špatná délka načítaných dat"},
        {"count beyond the file", std::string("\x04\x05\0\0\0\xFF\xFF\xFF\xFF", 9), "Špatná délka načítaných dat"},
        {"empty", std::string(), "Špatná délka načítaných dat"},
        // A first byte above our version is taken for a newer program's
        // file only with the rest of the header plausible.
        {"first byte damaged", "\xBE" + Version4File().substr(1),
         "Soubor se zásobníkem textů obsahuje chybná data nebo se jedná o novou verzi"},
        {"version 5 with its directory outside the file", std::string("\x05\xFF\x00\x00\x00\0\0\0\0", 9),
         "Soubor se zásobníkem textů obsahuje chybná data nebo se jedná o novou verzi"},
        {"version 5 cut in its header", std::string("\x05\x05\x00", 3),
         "Soubor se zásobníkem textů obsahuje chybná data nebo se jedná o novou verzi"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Spill(Data("Zasobnik.dat"), c.bytes);
        Spill(Data("Zasobnik.bak"), Version4File());
        Spill(Data("Zasobnik.err"), "older damage");
        m_boxes.Boxes.clear();
        TZasobnikTextu store;
        store.DataDir = m_store.DataDir;
        store.ProgramDir = m_store.ProgramDir;
        store.Load();
        ASSERT_EQ(store.Count(), 2);
        EXPECT_STREQ(store.ItemAt(0).Name.c_str(), "Alfa");
        EXPECT_EQ(Slurp(Data("Zasobnik.err")), c.bytes);
        EXPECT_EQ(Slurp(Data("Zasobnik.dat")), Version4File());
        ASSERT_EQ(m_boxes.Boxes.size(), 1u);
        EXPECT_STREQ(m_boxes.Boxes[0].Caption.c_str(), "Upozornění");
        EXPECT_EQ(std::string(m_boxes.Boxes[0].Text.c_str()),
                  std::string("Soubor se zásobníkem textů se nepodařilo načíst. Nastala chyba:\r\n") + c.reason +
                      "\r\nData zásobníku textů se podařilo obnovit ze záložního souboru.");
    }
}

TEST_F(TextStoreFile, ABackupThatFailsTooLeavesTheStoreEmpty)
{
    Spill(Data("Zasobnik.dat"), std::string("\x00", 1));
    Spill(Data("Zasobnik.bak"), std::string("\x04\x05\0\0\0\x09\0\0\0", 9));
    m_store.Load();
    EXPECT_EQ(m_store.Count(), 0);
    ASSERT_EQ(m_boxes.Boxes.size(), 1u);
    EXPECT_STREQ(m_boxes.Boxes[0].Caption.c_str(), "Chyba");
    const std::string text = m_boxes.Boxes[0].Text.c_str();
    EXPECT_NE(text.find("Data zásobníku textů se nepodařilo obnovit ze záložního souboru. Chyba:\r\n"
                        "Soubor se zásobníkem textů se nepodařilo načíst. Nastala chyba:\r\nŠpatná délka"),
              std::string::npos);
    EXPECT_NE(text.find("Program Vestora se nyní spustí, ale data zásobníku textů nebudou načtena."),
              std::string::npos);
}

TEST_F(TextStoreFile, AStoreInTheProgramFolderMovesToTheDataFolder)
{
    Spill(m_root / "program" / "Zasobnik.dat", Version4File());
    Spill(m_root / "program" / "Zasobnik.bak", "program backup");
    Spill(Data("Zasobnik.bak"), "stale");
    m_store.Load();
    EXPECT_EQ(m_store.Count(), 2);
    EXPECT_FALSE(fs::exists(m_root / "program" / "Zasobnik.dat"));
    EXPECT_EQ(Slurp(Data("Zasobnik.bak")), "program backup");

    // With an unreadable store in the program folder beside the data
    // folder's one, the data folder's one is read, the other is left as it
    // is, and the user is told where it is.
    Spill(m_root / "program" / "Zasobnik.dat", "other");
    m_boxes.Boxes.clear();
    TZasobnikTextu second;
    second.DataDir = m_store.DataDir;
    second.ProgramDir = m_store.ProgramDir;
    second.Load();
    EXPECT_EQ(second.Count(), 2);
    EXPECT_EQ(Slurp(m_root / "program" / "Zasobnik.dat"), "other");
    ASSERT_EQ(m_boxes.Boxes.size(), 1u);
    const std::string text = m_boxes.Boxes[0].Text.c_str();
    EXPECT_EQ(text.rfind("V programové složce zůstal soubor se zásobníkem textů " + (m_root / "program").string() +
                             "/Zasobnik.dat, který nelze načíst:",
                         0),
              0u)
        << text;
}

// A store left in the program folder beside the data folder's one gives the
// texts the store lacks; it is then kept under another name, so it is taken
// over once, and the next start says nothing.
TEST_F(TextStoreFile, AStoreLeftInTheProgramFolderBesideTheDataFoldersOneIsTakenOverOnce)
{
    Spill(Data("Zasobnik.dat"), Version4File());
    TFileBuilder left(4);
    const auto same = left.Body("{\\rtf1 A}");
    const auto other = left.Body("{\\rtf1 Jiný}");
    const auto renamed = left.Body("{\\rtf1 Bee}");
    left.Directory(3);
    left.Text("Alfa").Text("al").U16(0).U32(same).U32(9).U32(86400).U8(0);        // the same text
    left.Text("Alfa").Text("al").U16(0).U32(other).U32(12).U32(86400).U8(0);      // another text, same name
    left.Text("Béta").Text("").U16(500).U32(renamed).U32(11).U32(90000).U8(1);    // a default of kind 500
    Spill(m_root / "program" / "Zasobnik.dat", left.Bytes);

    m_store.Load();
    ASSERT_EQ(m_store.Count(), 4);
    EXPECT_EQ(BodyOf(2), "{\\rtf1 Jiný}");
    EXPECT_STREQ(m_store.ItemAt(3).Name.c_str(), "Béta");
    EXPECT_FALSE(m_store.ItemAt(3).Default) << "the store's own default of the kind stays";
    EXPECT_TRUE(m_store.ItemAt(1).Default);
    EXPECT_FALSE(fs::exists(m_root / "program" / "Zasobnik.dat"));
    EXPECT_EQ(Slurp(m_root / "program" / "Zasobnik-prevzaty.dat"), left.Bytes);
    ASSERT_EQ(m_boxes.Boxes.size(), 1u);
    const std::string program = (m_root / "program").string() + "/";
    EXPECT_EQ(std::string(m_boxes.Boxes[0].Text.c_str()),
              "V programové složce zůstal soubor se zásobníkem textů " + program +
                  "Zasobnik.dat. Texty, které v zásobníku textů chyběly (2), byly převzaty do zásobníku " +
                  Data("Zasobnik.dat").string() + ".\r\nSoubor byl ponechán pod názvem " + program +
                  "Zasobnik-prevzaty.dat.");

    // Saved at once: the next start reads all four and says nothing.
    m_boxes.Boxes.clear();
    TZasobnikTextu again;
    again.DataDir = m_store.DataDir;
    again.ProgramDir = m_store.ProgramDir;
    again.Load();
    EXPECT_EQ(again.Count(), 4);
    EXPECT_TRUE(m_boxes.Boxes.empty());
}

// The program folder and the data folder one folder under two paths (the
// program folder a link to it): the store is never taken over from itself.
// It stays in its place, holds what it held, and no box is shown, at every
// start.
TEST_F(TextStoreFile, TheDataFolderUnderASecondPathIsNotTakenOverFromItself)
{
    Spill(Data("Zasobnik.dat"), Version4File());
    fs::remove_all(m_root / "program");
    fs::create_directory_symlink(m_root / "data", m_root / "program");
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        TZasobnikTextu store;
        store.DataDir = m_store.DataDir;
        store.ProgramDir = m_store.ProgramDir;
        store.Load();
        EXPECT_EQ(store.Count(), 2);
        EXPECT_EQ(Slurp(Data("Zasobnik.dat")), Version4File());
        EXPECT_FALSE(fs::exists(Data("Zasobnik-prevzaty.dat")));
        EXPECT_TRUE(m_boxes.Boxes.empty());
    }
}

// A store left in the program folder that has to stay there is taken over,
// and told of, once: a store that cannot be read, and one whose folder
// cannot be written (its texts come over, the file cannot be renamed).
// Texts the user then deletes from the store do not come back.
TEST_F(TextStoreFile, AStoreThatHasToStayInTheProgramFolderIsTakenOverOnce)
{
    struct Case {
        const char* what;
        bool readable;
    } cases[] = {{"unreadable", false}, {"in a folder that cannot be written", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(m_root / "data");
        fs::create_directories(m_root / "data");
        Spill(Data("Zasobnik.dat"), Version4File());
        TFileBuilder left(4);
        const auto other = left.Body("{\\rtf1 Jiný}");
        left.Directory(1);
        left.Text("Gama").Text("").U16(0).U32(other).U32(12).U32(86400).U8(0);
        const fs::path program = m_root / "program" / "Zasobnik.dat";
        std::filesystem::permissions(m_root / "program", fs::perms::owner_all);
        Spill(program, c.readable ? left.Bytes : std::string("not a store"));
        if (c.readable) {
            // A folder the program cannot write: read-only, and for root
            // immutable as well.
            std::filesystem::permissions(m_root / "program", fs::perms::owner_read | fs::perms::owner_exec);
            if (::geteuid() == 0 &&
                std::system(("chattr +i '" + (m_root / "program").string() + "' 2>/dev/null").c_str()) != 0) {
                std::filesystem::permissions(m_root / "program", fs::perms::owner_all);
                GTEST_SKIP() << "no read-only folder can be made here";
            }
        }
        for (int start = 0; start < 3; ++start) {
            SCOPED_TRACE(start);
            m_boxes.Boxes.clear();
            TZasobnikTextu store;
            store.DataDir = m_store.DataDir;
            store.ProgramDir = m_store.ProgramDir;
            store.Load();
            EXPECT_EQ(store.Count(), start == 0 && c.readable ? 3 : 2);
            EXPECT_EQ(m_boxes.Boxes.size(), start == 0 ? 1u : 0u);
            if (start == 0 && c.readable) {
                // The valuer deletes the text that came over; it stays deleted.
                ASSERT_EQ(store.Count(), 3);
                EXPECT_STREQ(store.ItemAt(2).Name.c_str(), "Gama");
                store.DeleteItem(2);
                store.FullRewrite = true;
                store.Save();
            }
        }
        EXPECT_TRUE(fs::exists(program));
        if (c.readable)
            (void)!std::system(("chattr -i '" + (m_root / "program").string() + "' 2>/dev/null").c_str());
        std::filesystem::permissions(m_root / "program", fs::perms::owner_all);
    }
}

TEST_F(TextStoreFile, AMissingFileIsRestoredFromItsBackupAndTheBackupSurvivesTheNextSave)
{
    Spill(Data("Zasobnik.bak"), Version4File());
    m_store.Load();
    ASSERT_EQ(m_store.Count(), 2);
    EXPECT_STREQ(m_store.ItemAt(1).Name.c_str(), "Beta");
    ASSERT_EQ(m_boxes.Boxes.size(), 1u);
    EXPECT_STREQ(m_boxes.Boxes[0].Caption.c_str(), "Upozornění");
    EXPECT_EQ(std::string(m_boxes.Boxes[0].Text.c_str()),
              "Soubor se zásobníkem textů chyběl.\r\nData zásobníku textů se podařilo obnovit ze záložního souboru.");
    AddText("Gama", 0, "{\\rtf1 G}");
    m_store.Save();
    EXPECT_EQ(Slurp(Data("Zasobnik.bak")), Version4File());
    TZasobnikTextu again;
    again.DataDir = m_store.DataDir;
    again.ProgramDir = m_store.ProgramDir;
    again.Load();
    ASSERT_EQ(again.Count(), 3);
    EXPECT_EQ(std::string(again.ItemAt(0).Name.c_str()), "Alfa");
}

TEST_F(TextStoreFile, AFileOfANewerVersionIsNeitherSetAsideNorSavedOver)
{
    const std::string newer("\x05\x05\0\0\0\0\0\0\0", 9);
    Spill(Data("Zasobnik.dat"), newer);
    Spill(Data("Zasobnik.bak"), Version4File());
    m_store.Load();
    EXPECT_EQ(m_store.Count(), 0);
    EXPECT_TRUE(m_store.NewerFile());
    ASSERT_EQ(m_boxes.Boxes.size(), 1u);
    EXPECT_STREQ(m_boxes.Boxes[0].Caption.c_str(), "Upozornění");
    EXPECT_NE(std::string(m_boxes.Boxes[0].Text.c_str()).find("je uložen novější verzí programu"), std::string::npos);
    AddText("Nový", 0, "{\\rtf1 N}");
    m_store.FullRewrite = true;
    m_store.Save();
    EXPECT_EQ(Slurp(Data("Zasobnik.dat")), newer);
    EXPECT_EQ(Slurp(Data("Zasobnik.bak")), Version4File());
    EXPECT_FALSE(fs::exists(Data("Zasobnik.err")));
}

TEST_F(TextStoreFile, SetDefaultKeepsOneDefaultPerKindAndNoneForTheGlobalKind)
{
    AddText("G", 0, "g");
    AddText("A", 500, "a");
    AddText("B", 500, "b");
    m_store.SetDefault(1);
    m_store.SetDefault(2);
    EXPECT_FALSE(m_store.ItemAt(1).Default);
    EXPECT_TRUE(m_store.ItemAt(2).Default);
    EXPECT_TRUE(m_boxes.Boxes.empty());
    m_store.SetDefault(0);
    EXPECT_FALSE(m_store.ItemAt(0).Default);
    ASSERT_EQ(m_boxes.Boxes.size(), 1u);
    EXPECT_STREQ(m_boxes.Boxes[0].Text.c_str(), "Globální zásobník nemůže mít výchozí text!");
    EXPECT_STREQ(m_boxes.Boxes[0].Caption.c_str(), "Upozornění");
}

// The backup holds the file as it was before the run's first change: the
// editor's close and the end of the run both save, and neither copies the
// file just written over it. A run that changes nothing writes nothing.
TEST_F(TextStoreFile, TheBackupKeepsTheFileFromBeforeTheRunsFirstChange)
{
    auto inode = [](const fs::path& p) {
        struct stat st {};
        return ::stat(p.c_str(), &st) == 0 ? static_cast<long long>(st.st_ino) : -1LL;
    };
    auto startRun = [&](TZasobnikTextu& store) {
        store.DataDir = m_store.DataDir;
        store.ProgramDir = m_store.ProgramDir;
        store.Load();
    };
    // The file as an earlier run left it, with that run's backup.
    AddText("Alfa", 0, "{\\rtf1 A}");
    AddText("Beta", 500, "{\\rtf1 B}");
    m_store.Save();
    const std::string before = Slurp(Data("Zasobnik.dat"));
    ASSERT_FALSE(before.empty());
    Spill(Data("Zasobnik.bak"), "an older backup");

    {
        SCOPED_TRACE("a run that changes nothing");
        TZasobnikTextu store;
        startRun(store);
        ASSERT_EQ(store.Count(), 2);
        const long long was = inode(Data("Zasobnik.dat"));
        // The editor opened and closed: every entry marked, the whole file
        // written; then the end of the run.
        store.FullRewrite = true;
        for (int i = 0; i < store.Count(); ++i) {
            ASSERT_TRUE(store.LoadBody(i));
            store.ItemAt(i).Dirty = true;
        }
        store.Save();
        store.Save();
        EXPECT_EQ(inode(Data("Zasobnik.dat")), was) << "the file was written again";
        EXPECT_EQ(Slurp(Data("Zasobnik.dat")), before);
        EXPECT_EQ(Slurp(Data("Zasobnik.bak")), "an older backup");
    }
    {
        SCOPED_TRACE("a run that changes a text, then adds one");
        TZasobnikTextu store;
        startRun(store);
        ASSERT_EQ(store.Count(), 2);
        store.FullRewrite = true;
        ASSERT_TRUE(store.LoadBody(1));
        ZasobnikItem& beta = store.ItemAt(1);
        const std::string changed = "{\\rtf1 Bee changed}";
        beta.Body = std::make_unique<TMemoryStream>();
        beta.Body->Write(changed.data(), static_cast<int>(changed.size()));
        beta.Dirty = true;
        store.Save();  // the editor closed
        EXPECT_EQ(Slurp(Data("Zasobnik.bak")), before);
        auto item = std::make_unique<ZasobnikItem>();
        item->Name = "Gama";
        item->Kind = 0;
        item->Body = std::make_unique<TMemoryStream>();
        item->Body->Write("{\\rtf1 G}", 9);
        item->Dirty = true;
        store.AddItem(std::move(item));
        store.Save();  // the end of the run
        EXPECT_EQ(Slurp(Data("Zasobnik.bak")), before);
        const std::string after = Slurp(Data("Zasobnik.dat"));
        EXPECT_NE(after, before);
        EXPECT_NE(after.find("Bee changed"), std::string::npos);
        EXPECT_NE(after.find("Gama"), std::string::npos);
    }
    {
        SCOPED_TRACE("the next run's first change");
        const std::string last = Slurp(Data("Zasobnik.dat"));
        TZasobnikTextu store;
        startRun(store);
        ASSERT_EQ(store.Count(), 3);
        store.DeleteItem(2);
        store.FullRewrite = true;
        store.Save();
        EXPECT_EQ(Slurp(Data("Zasobnik.bak")), last);
    }
    EXPECT_TRUE(m_boxes.Boxes.empty());
}

// A full disk at the run's first change: the backup is replaced in one
// step, so the store's file and the backup from the earlier run stay whole,
// and the user is told; with room again the save goes through and the
// backup keeps the file from before the run.
TEST_F(TextStoreFile, AFullDiskAtTheRunsFirstChangeKeepsTheFileAndItsBackup)
{
    AddText("Alfa", 0, "{\\rtf1 A}");
    m_store.Save();
    const std::string before = Slurp(Data("Zasobnik.dat"));
    ASSERT_FALSE(before.empty());
    Spill(Data("Zasobnik.bak"), "an older backup");

    TZasobnikTextu store;
    store.DataDir = m_store.DataDir;
    store.ProgramDir = m_store.ProgramDir;
    store.Load();
    ASSERT_EQ(store.Count(), 1);
    auto item = std::make_unique<ZasobnikItem>();
    item->Name = "Beta";
    item->Body = std::make_unique<TMemoryStream>();
    item->Body->Write("{\\rtf1 B}", 9);
    item->Dirty = true;
    store.AddItem(std::move(item));
    {
        vestora_test::FileSizeLimit full;
        ASSERT_TRUE(full.Active());
        store.Save();
    }
    EXPECT_EQ(Slurp(Data("Zasobnik.dat")), before);
    EXPECT_EQ(Slurp(Data("Zasobnik.bak")), "an older backup");
    ASSERT_EQ(m_boxes.Boxes.size(), 1u);
    EXPECT_STREQ(m_boxes.Boxes[0].Caption.c_str(), "Upozornění");
    EXPECT_EQ(std::string(m_boxes.Boxes[0].Text.c_str()).rfind("Při ukládání dat zásobníku textů došlo k následující chybě:\r\n", 0),
              0u)
        << m_boxes.Boxes[0].Text.c_str();

    store.Save();
    EXPECT_EQ(Slurp(Data("Zasobnik.bak")), before);
    EXPECT_NE(Slurp(Data("Zasobnik.dat")).find("Beta"), std::string::npos);
}

// The first start with the store left in a program folder whose file cannot
// be moved (immutable): the data folder gets its texts, and the one box says
// that the file stayed where it is; no box of an unexpected error.
TEST_F(TextStoreFile, AStoreThatCannotLeaveTheProgramFolderGivesOneTrueBox)
{
    const fs::path program = m_root / "program" / "Zasobnik.dat";
    Spill(program, Version4File());
    struct Unlock {
        fs::path path;
        ~Unlock() { (void)!std::system(("chattr -i '" + path.string() + "' 2>/dev/null").c_str()); }
    } unlock{program};
    if (std::system(("chattr +i '" + program.string() + "' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "no immutable file can be made here";
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        m_boxes.Boxes.clear();
        TZasobnikTextu store;
        store.DataDir = m_store.DataDir;
        store.ProgramDir = m_store.ProgramDir;
        store.Load();
        ASSERT_EQ(store.Count(), 2);
        EXPECT_STREQ(store.ItemAt(0).Name.c_str(), "Alfa");
        EXPECT_EQ(Slurp(Data("Zasobnik.dat")), Version4File());
        EXPECT_EQ(Slurp(program), Version4File());
        if (start == 0) {
            ASSERT_EQ(m_boxes.Boxes.size(), 1u);
            EXPECT_STREQ(m_boxes.Boxes[0].Caption.c_str(), "Upozornění");
            EXPECT_EQ(std::string(m_boxes.Boxes[0].Text.c_str()),
                      "V programové složce zůstal soubor se zásobníkem textů " + program.string() +
                          ". Všechny jeho texty už zásobník textů " + Data("Zasobnik.dat").string() +
                          " obsahuje.\r\nSoubor zůstává na svém místě.");
        } else {
            EXPECT_TRUE(m_boxes.Boxes.empty()) << m_boxes.Boxes[0].Text.c_str();
        }
    }
}

TEST(TextStoreTimeStamp, CountsFromTheDayBefore2000)
{
    EXPECT_EQ(GetTimeStamp(946684800), 86400u);
}

}  // namespace
