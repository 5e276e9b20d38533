// The equipment store's files: layout, loading with the standard texts,
// recovery of a damaged user file, and what a save keeps.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Kalix/controls/KaComboBox.h"
#include "Kalix/controls/KaForm.h"
#include "frames/buildings/EditorVybaveni.h"
#include "platform/vcl/Dialogs.h"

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

TKaDataClassObject* Text(const char* name, unsigned char typ, unsigned char element, unsigned char stav0)
{
    auto* t = new TKaDataClassObject(&DC_EDITOR_ITEM);
    t->SetString("Nazev", name);
    t->SetByte("Typ", typ);
    t->SetByte("Konstrukce", element);
    t->SetByte("Stav.%", stav0, static_cast<unsigned short>(0));
    return t;
}

const std::string kHead = std::string("\x04\x1B\0\0\0", 5) + "Editor vybaveni pro Vestora";
const std::string kNoGroups = std::string(12, '\0');

class EquipmentFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* tmp = std::getenv("TMPDIR");
        m_root = fs::path(tmp ? tmp : "/tmp") /
                 (std::string("equipment_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_root);
        fs::create_directories(m_root / "data");
        fs::create_directories(m_root / "program");
        Spill(m_root / "program" / "Evyb_own.dat", kHead + kNoGroups);
    }
    void TearDown() override { fs::remove_all(m_root); }

    void Place(TEditorVybaveni& store) const
    {
        store.DataDir = TKaString((m_root / "data").string().c_str()) + "/";
        store.ProgramDir = TKaString((m_root / "program").string().c_str()) + "/";
    }
    fs::path Data(const char* name) const { return m_root / "data" / name; }

    // A user file written by a store holding these texts.
    std::string UserFile()
    {
        TEditorVybaveni store;
        Place(store);
        store.AddItem(Text("Šest", 1, 3, 6), 0);
        store.AddItem(Text("Nula", 1, 3, 0), 0);
        store.AddItem(Text("Dočasný", 2, 3, 0), 0);
        store.AddItem(Text("Standardní", 0, 3, 2), 0);
        store.AddItem(Text("Garáž", 1, 1, 1), 4);
        store.Save();
        return Slurp(Data("Evyb_usr.dat"));
    }

    fs::path m_root;
    TRecordingMessageBoxUI m_boxes;
    TScopedMessageBoxUI m_scope{&m_boxes};
};

TEST_F(EquipmentFile, ASaveWritesTheUsersTextsByGroupAndTheyComeBack)
{
    const std::string bytes = UserFile();
    ASSERT_GT(bytes.size(), kHead.size() + 12);
    EXPECT_EQ(bytes.substr(0, kHead.size()), kHead);
    // Group 0 holds the three texts the user owns; the standard one stays out.
    EXPECT_EQ(bytes.substr(kHead.size(), 2), std::string("\x03\0", 2));

    TEditorVybaveni store;
    Place(store);
    store.Load();
    EXPECT_TRUE(m_boxes.Boxes.empty());
    EXPECT_EQ(store.CountOf(0), 3u);
    EXPECT_EQ(store.CountOf(4), 1u);
    EXPECT_EQ(store.CountOf(1) + store.CountOf(2) + store.CountOf(3) + store.CountOf(9), 0u);
    TKaForm* form = CreateComponent<TKaForm>(static_cast<TComponent*>(nullptr));
    auto* combo = new TKaComboBox(form);
    combo->SetParent(form);
    store.FillComboBox(combo, 0, 3, 0);
    ASSERT_EQ(combo->GetCount(), 3);
    const unsigned expected[3] = {1, 1, 8};  // Stav 6, Stav 0, a temporary text
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(combo->GetItemData(i) & 0xFFFF, expected[i]) << i;
    store.FillComboBox(combo, 101, 3, 0);
    EXPECT_EQ(combo->GetCount(), 3) << "group 101 adds nothing";
    delete form;
}

TEST_F(EquipmentFile, StandardTextsComeFromTheProgramFolder)
{
    const std::string user = UserFile();
    Spill(m_root / "program" / "Evyb_own.dat", user);  // the same layout, read as standard
    fs::remove(Data("Evyb_usr.dat"));
    TEditorVybaveni store;
    Place(store);
    store.Load();
    ASSERT_EQ(store.CountOf(0), 3u);
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_EQ(store.ItemAt(0, i)->GetByte("Typ"), 0) << i;
    // Standard texts are never written to the user's file.
    store.Save();
    EXPECT_EQ(Slurp(Data("Evyb_usr.dat")), kHead + kNoGroups);
}

TEST_F(EquipmentFile, ADamagedUserFileIsRecoveredFromTheBackup)
{
    const std::string good = UserFile();
    std::string cut = good.substr(0, good.size() - 20);
    std::string foreign = good;
    foreign.replace(foreign.find("DC_EDITOR_ITEM"), 14, "DC_EDITOR_ITEX");
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"version 3", std::string("\x03", 1) + good.substr(1),
         "Načítání starého formátu souboru editoru vybavení není podporováno"},
        {"version 5", std::string("\x05", 1) + good.substr(1),
         "Soubor editoru vybavení obsahuje chybná data nebo se jedná o novější verzi"},
        {"other header", std::string("\x04\x03\0\0\0abc", 8), "Soubor editoru vybavení obsahuje chybná data"},
        {"long header", std::string("\x04\xFF\0\0\0", 5) + std::string(300, 'x'), "Špatná délka načítaných dat"},
        {"cut record", cut, nullptr},
        {"unknown class", foreign, nullptr},
        {"count beyond the file", kHead + std::string("\xFF\xFF", 2), "Špatná délka načítaných dat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Spill(Data("Evyb_usr.dat"), c.bytes);
        Spill(Data("Evyb_usr.bak"), good);
        m_boxes.Boxes.clear();
        TEditorVybaveni store;
        Place(store);
        store.Load();
        // Only the backup's texts: nothing of the damaged file stays.
        EXPECT_EQ(store.CountOf(0), 3u);
        EXPECT_EQ(store.CountOf(4), 1u);
        EXPECT_EQ(Slurp(Data("Evyb_usr.err")), c.bytes);
        ASSERT_EQ(m_boxes.Boxes.size(), 1u);
        EXPECT_STREQ(m_boxes.Boxes[0].Caption.c_str(), "Upozornění");
        const std::string text = m_boxes.Boxes[0].Text.c_str();
        EXPECT_EQ(text.find("Soubor "), 0u);
        EXPECT_NE(text.find(" s daty editoru vybavení se nepodařilo načíst. Nastala chyba:\r\n"), std::string::npos);
        if (c.reason) {
            EXPECT_NE(text.find(std::string(c.reason) + "\r\n"), std::string::npos) << text;
        }
        EXPECT_NE(text.find("Data editoru vybavení se podařilo obnovit, ze záložního souboru."), std::string::npos);
    }
}

// When neither the user's file nor its backup can be read, the run goes on
// without them: the file is kept aside as ".err", the backup stays as it
// was, the copy of the backup that failed goes (so the next start does not
// say it again), and the shut-down save writes nothing.
TEST_F(EquipmentFile, AUserFileThatWasNotReadIsNotWritten)
{
    const std::string bad = std::string("\x03", 1);
    Spill(Data("Evyb_usr.dat"), bad);
    Spill(Data("Evyb_usr.bak"), bad);
    TEditorVybaveni store;
    Place(store);
    store.Load();
    ASSERT_EQ(m_boxes.Boxes.size(), 1u);
    EXPECT_STREQ(m_boxes.Boxes[0].Caption.c_str(), "Chyba");
    EXPECT_NE(std::string(m_boxes.Boxes[0].Text.c_str())
                  .find("Program Vestora se nyní spustí, ale data editoru vybavení nebudou načtena."),
              std::string::npos);
    store.AddRecentItem("Nový", 0, 3);
    store.Save();
    EXPECT_FALSE(std::filesystem::exists(Data("Evyb_usr.dat")));
    EXPECT_EQ(Slurp(Data("Evyb_usr.err")), bad);
    EXPECT_EQ(Slurp(Data("Evyb_usr.bak")), bad);
}

// A damaged "Evyb_own.dat" costs the standard texts only: the user's file is
// still read, and so it is saved again.
TEST_F(EquipmentFile, ADamagedStandardFileStillReadsTheUsersFile)
{
    const std::string user = UserFile();
    Spill(m_root / "program" / "Evyb_own.dat", "junk");
    TEditorVybaveni store;
    Place(store);
    store.Load();
    ASSERT_EQ(m_boxes.Boxes.size(), 1u);
    EXPECT_STREQ(m_boxes.Boxes[0].Caption.c_str(), "Upozornění");
    EXPECT_EQ(store.CountOf(0), 3u);
    store.Save();
    EXPECT_EQ(Slurp(Data("Evyb_usr.dat")), user);
    // Unchanged, the file is not written and no backup is made; the first
    // change writes it, keeping the file as it was.
    EXPECT_FALSE(fs::exists(Data("Evyb_usr.bak")));
    store.AddRecentItem("Nový", 0, 3);
    store.Save();
    EXPECT_NE(Slurp(Data("Evyb_usr.dat")), user);
    EXPECT_EQ(Slurp(Data("Evyb_usr.bak")), user);
}

// The backup holds the file as it was before the run's first change; a run
// that changes nothing writes nothing, and later saves of a run leave the
// backup alone.
TEST_F(EquipmentFile, TheBackupKeepsTheFileFromBeforeTheRunsFirstChange)
{
    const std::string user = UserFile();
    Spill(Data("Evyb_usr.bak"), "an older backup");
    auto inode = [](const fs::path& p) {
        struct stat st {};
        return ::stat(p.c_str(), &st) == 0 ? static_cast<long long>(st.st_ino) : -1LL;
    };
    {
        SCOPED_TRACE("a run that changes nothing");
        TEditorVybaveni store;
        Place(store);
        store.Load();
        const long long was = inode(Data("Evyb_usr.dat"));
        store.Save();
        store.Save();
        EXPECT_EQ(inode(Data("Evyb_usr.dat")), was) << "the file was written again";
        EXPECT_EQ(Slurp(Data("Evyb_usr.dat")), user);
        EXPECT_EQ(Slurp(Data("Evyb_usr.bak")), "an older backup");
    }
    {
        SCOPED_TRACE("a run with two changes, each saved");
        TEditorVybaveni store;
        Place(store);
        store.Load();
        store.AddRecentItem("Omítka vápenná", 0, 3);
        store.Save();
        EXPECT_EQ(Slurp(Data("Evyb_usr.bak")), user);
        store.AddRecentItem("Omítka štuková", 0, 3);
        store.Save();
        EXPECT_EQ(Slurp(Data("Evyb_usr.bak")), user);
        const std::string after = Slurp(Data("Evyb_usr.dat"));
        EXPECT_NE(after.find(std::string(TKaString("Omítka štuková").c_str())), std::string::npos);
    }
    EXPECT_TRUE(m_boxes.Boxes.empty());
}

// A description typed into a building grid is a temporary text; after the
// shut-down's save and the next start it is offered again for its element.
TEST_F(EquipmentFile, ATypedTextIsOfferedAgainAfterARestart)
{
    {
        TEditorVybaveni store;
        Place(store);
        store.Load();
        store.AddRecentItem("Pasy z prostého betonu", 2, 1);
        store.Save();
    }
    TEditorVybaveni store;
    Place(store);
    store.Load();
    TKaForm* form = CreateComponent<TKaForm>(static_cast<TComponent*>(nullptr));
    auto* combo = new TKaComboBox(form);
    combo->SetParent(form);
    store.FillComboBox(combo, 2, 1, 0);
    ASSERT_EQ(combo->GetCount(), 1);
    combo->SetCurSel(0);
    EXPECT_STREQ(combo->GetCurSelText().c_str(), "Pasy z prostého betonu");
    EXPECT_EQ(combo->GetItemData(0) & 0xFFFF, 8u);
    store.FillComboBox(combo, 2, 2, 0);
    EXPECT_EQ(combo->GetCount(), 1) << "another element offers nothing";
    delete form;
}

}  // namespace
