// Documents: lock, backup, atomic saves, read-only fallback, auto-save
// snapshots and recovery files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Kalix/core/Kaappstatut.h"
#include "Kalix/core/Kaexception.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Threads.h"
#include "platform/win/Codepage.h"
#include "platform/win/FileSystem.h"
#include "platform/win/Paths.h"
#include "support/FileSizeLimit.h"
#include "support/ScopedHook.h"
#include "support/RecordedBoxes.h"

namespace {

// A document whose body is its text; the writer can be told to fail after
// writing half of it.
class TKaTestDocument : public TKaDocument {
    KA_DECLARE_CLASS()

public:
    static TKaBasic* CreateObj() { return new TKaTestDocument(); }

    void Write(TStream* stream) override
    {
        const std::string& t = Text;
        if (FailHalfway) {
            stream->WriteBuffer(t.data(), static_cast<int>(t.size() / 2));
            throw EWriteError("Chyba při zápisu do proudu");
        }
        stream->WriteBuffer(t.data(), static_cast<int>(t.size()));
    }
    void Read(TStream* stream) override
    {
        Text.assign(static_cast<size_t>(stream->Size() - stream->Position()), '\0');
        if (!Text.empty())
            stream->ReadBuffer(Text.data(), static_cast<int>(Text.size()));
        if (Text == "FAIL")
            throw EKaException("chybný obsah");
    }
    TKaForm* CreateWindow() override { return NoWindow ? nullptr : reinterpret_cast<TKaForm*>(&windowTag); }

    std::string Text;
    bool FailHalfway = false;
    bool NoWindow = false;
    char windowTag = 0;
};

KA_REGISTER_CLASS(TKaTestDocument, "TKaTestDocument", "TKaDocument", TKaTestDocument::CreateObj, nullptr)

class DocumentBoxes : public vestora_test::Boxes {
public:
    DocumentBoxes() : vestora_test::Boxes(KaBox::IdOk) {}
};

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

bool exists(const std::string& path) { return std::filesystem::exists(path); }

class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        static int counter = 0;
        dir = platform::TempDir() + "doctest-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + "/";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    TKaString P(const char* name) const { return TKaString(Utf8ToCp1250(dir + name).c_str()); }
    std::string N(const char* name) const { return dir + name; }

    std::string dir;
    DocumentBoxes boxes;
};

// A second holder of a file's lock, as another program instance holds it.
std::unique_ptr<TFileStream> holdLock(const TKaString& path)
{
    return std::make_unique<TFileStream>(AnsiString(path), TKaDocument::LockMode);
}

TEST(DocumentNames, BackupNameCutsOnlyTheFileNamePart)
{
    struct Case {
        const char* name;
        const char* backup;
    } cases[] = {
        {"/data/Dum.pos", "/data/Dum.bak"},
        {"/data/a.b.pos", "/data/a.b.bak"},
        {"/data/noext", "/data/noext.bak"},
        {"/data/v1.2/dum", "/data/v1.2/dum.bak"},
        {"C:\\Posudky\\Dum.pos", "C:\\Posudky\\Dum.bak"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(TKaDocument::BackupNameOf(c.name).c_str(), c.backup) << c.name;
}

TEST(DocumentNames, BaseTextsOfADocument)
{
    TKaTestDocument doc;
    doc.FileName = "/x/y.txt";
    EXPECT_STREQ(doc.GetFileName().c_str(), "/x/y.txt");
    EXPECT_STREQ(doc.GetExtension().c_str(), "");
    EXPECT_STREQ(doc.GetFilter().c_str(), "Všechny soubory (*.*)|*.*");
    EXPECT_STREQ(doc.GetTitle().c_str(), "soubor");
    EXPECT_STREQ(doc.GetWindowCaption().c_str(), "/x/y.txt");
    EXPECT_FALSE(doc.ReadOnly);
    EXPECT_FALSE(doc.Saved);
    EXPECT_FALSE(doc.Backup);
}

TEST_F(DocumentTest, SaveKeepsThePreviousFileAsBackupAndLocks)
{
    writeFile(N("Dum.pos"), "old");
    TKaTestDocument doc;
    doc.Backup = true;
    doc.Text = "new content";
    doc.WriteToFile(P("Dum.pos"));
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_EQ(readFile(N("Dum.pos")), "new content");
    EXPECT_EQ(readFile(N("Dum.bak")), "old");
    EXPECT_TRUE(doc.Saved);
    EXPECT_FALSE(doc.ReadOnly);
    ASSERT_TRUE(doc.LockStream);
    // Another program can read the file but cannot write it.
    EXPECT_NO_THROW(TFileStream(AnsiString(P("Dum.pos")), fmOpenRead | fmShareDenyNone));
    EXPECT_THROW(TFileStream(AnsiString(P("Dum.pos")), fmOpenReadWrite | fmShareDenyNone), EFOpenError);
}

TEST_F(DocumentTest, DocumentWithoutBackupReplacesTheFile)
{
    writeFile(N("t.rtf"), "old");
    TKaTestDocument doc;
    doc.Text = "text";
    doc.WriteToFile(P("t.rtf"));
    EXPECT_EQ(readFile(N("t.rtf")), "text");
    EXPECT_FALSE(exists(N("t.bak")));
}

TEST_F(DocumentTest, BodyWriterFailingHalfwayLeavesFileBackupAndLock)
{
    writeFile(N("Dum.bak"), "older");
    TKaTestDocument doc;
    doc.Backup = true;
    doc.Text = "first version";
    doc.ReadFromFile(P("Dum.pos"));  // a new name: empty and unlocked
    doc.WriteToFile();
    ASSERT_EQ(readFile(N("Dum.pos")), "first version");
    doc.Saved = false;
    doc.Text = "second version, never complete";
    doc.FailHalfway = true;
    doc.WriteToFile();
    ASSERT_EQ(boxes.captions.size(), 1u);
    EXPECT_EQ(boxes.captions[0], "Nastala výjimka");
    EXPECT_EQ(readFile(N("Dum.pos")), "first version");
    EXPECT_EQ(readFile(N("Dum.bak")), "older");
    EXPECT_FALSE(doc.Saved);
    EXPECT_TRUE(doc.LockStream);
    // No partial file is left beside it.
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir))
        (void)e, ++files;
    EXPECT_EQ(files, 2);
}

TEST_F(DocumentTest, DiskWriteFailingHalfwayLeavesTheOldFileReadable)
{
    const std::string old(4000, 'o');
    writeFile(N("Dum.pos"), old);
    TKaTestDocument doc;
    doc.Backup = true;
    doc.ReadFromFile(P("Dum.pos"));
    ASSERT_EQ(doc.Text, old);
    EXPECT_TRUE(doc.Saved) << "what was read is what the file holds";
    doc.Text = std::string(40000, 'n');
    doc.Saved = false;  // the edit

    // Files of this process may not grow beyond 10000 bytes: the write of
    // the new content fails in the middle.
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct sigaction ignore = {}, previous = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous);
    struct rlimit limited = saved;
    limited.rlim_cur = 10000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    doc.WriteToFile();
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &previous, nullptr);

    ASSERT_FALSE(boxes.captions.empty());
    EXPECT_EQ(boxes.captions.back(), "Nastala výjimka");
    EXPECT_EQ(readFile(N("Dum.pos")), old);
    EXPECT_FALSE(doc.Saved);
    ASSERT_TRUE(doc.LockStream);
    // A later save succeeds.
    doc.WriteToFile();
    EXPECT_EQ(readFile(N("Dum.pos")), doc.Text);
    EXPECT_EQ(readFile(N("Dum.bak")), old);
}

TEST_F(DocumentTest, ReadingALockedFileFallsBackToReadOnly)
{
    writeFile(N("a.pos"), "body");
    auto other = holdLock(P("a.pos"));
    TKaTestDocument doc;
    doc.ReadFromFile(P("a.pos"));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Soubor nelze otevřít pro zápis, bude otevřen pro čtení");
    EXPECT_EQ(boxes.captions[0], "Upozornění");
    EXPECT_TRUE(doc.ReadOnly);
    EXPECT_FALSE(doc.LockStream);
    EXPECT_EQ(doc.Text, "body");
    // Saving it under its own name would replace the other holder's file.
    doc.Text = "mine";
    doc.WriteToFile();
    EXPECT_EQ(readFile(N("a.pos")), "body");
    // Under a new name the document becomes locked and writable.
    doc.WriteToFile(P("b.pos"));
    EXPECT_EQ(readFile(N("b.pos")), "mine");
    EXPECT_FALSE(doc.ReadOnly);
    EXPECT_TRUE(doc.LockStream);
}

TEST_F(DocumentTest, AnotherProcessHoldingTheLockMakesTheDocumentReadOnly)
{
    writeFile(N("a.pos"), "body");
    int ready[2];
    int done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        {
            TFileStream lock(AnsiString(P("a.pos")), TKaDocument::LockMode);
            char c = 1;
            (void)!write(ready[1], &c, 1);
            (void)!read(done[0], &c, 1);
        }
        _exit(0);
    }
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    TKaTestDocument doc;
    doc.ReadFromFile(P("a.pos"));
    EXPECT_TRUE(doc.ReadOnly);
    EXPECT_EQ(doc.Text, "body");
    (void)!write(done[1], &c, 1);
    int status = 0;
    waitpid(child, &status, 0);
    // With the other instance gone the lock can be taken again.
    TKaTestDocument again;
    again.ReadFromFile(P("a.pos"));
    EXPECT_FALSE(again.ReadOnly);
    EXPECT_TRUE(again.LockStream);
}

TEST_F(DocumentTest, OpeningANameThatDoesNotExistGivesAnEmptyWritableDocument)
{
    TKaTestDocument doc;
    doc.ReadFromFile(P("new.pos"));
    EXPECT_FALSE(doc.ReadOnly);
    EXPECT_FALSE(doc.LockStream);
    EXPECT_NE(doc.Window, nullptr);
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(DocumentTest, ReadFailureIsShownChainedUnderItsCause)
{
    writeFile(N("bad.pos"), "FAIL");
    TKaTestDocument doc;
    doc.ReadFromFile(P("bad.pos"));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Soubor nelze načíst - chybný obsah");
    EXPECT_EQ(boxes.captions[0], "Nastala výjimka");
    EXPECT_EQ(doc.Window, nullptr);
}

TEST_F(DocumentTest, SaveAsMovesTheLockToTheNewFile)
{
    TKaTestDocument doc;
    doc.Text = "x";
    doc.WriteToFile(P("one.pos"));
    doc.WriteToFile(P("two.pos"));
    EXPECT_EQ(readFile(N("one.pos")), "x");
    EXPECT_NO_THROW(holdLock(P("one.pos")));
    EXPECT_THROW(holdLock(P("two.pos")), EFOpenError);
}

TEST_F(DocumentTest, CloseStreamAndOpenStream)
{
    TKaTestDocument doc;
    doc.Text = "x";
    doc.WriteToFile(P("m.pos"));
    doc.CloseStream();
    EXPECT_NO_THROW(holdLock(P("m.pos")));
    doc.OpenStream();
    EXPECT_TRUE(doc.LockStream);
    EXPECT_FALSE(doc.ReadOnly);
    doc.CloseStream();
    auto other = holdLock(P("m.pos"));
    doc.OpenStream();
    EXPECT_FALSE(doc.LockStream);
    EXPECT_TRUE(doc.ReadOnly);
}

// --- Auto-save and recovery --------------------------------------------------

TEST_F(DocumentTest, FlushWithoutSnapshotDoesNothing)
{
    TKaTestDocument doc;
    doc.FileName = P("x.pos");
    doc.FlushAutoSaveStream();
    EXPECT_FALSE(exists(N("x.pos")));
}

TEST_F(DocumentTest, OwnFileAutoSaveKeepsTheBackupOfTheLastManualSave)
{
    writeFile(N("Dum.pos"), "v0");
    TKaTestDocument doc;
    doc.Backup = true;
    doc.ReadFromFile(P("Dum.pos"));
    doc.Text = "v1";
    doc.WriteToFile();  // manual save: Dum.bak = v0
    ASSERT_EQ(readFile(N("Dum.bak")), "v0");
    doc.Text = "v2";
    doc.Saved = false;
    doc.WriteToAutoSaveStream();
    doc.FlushAutoSaveStream();
    doc.Text = "v3";
    doc.WriteToAutoSaveStream();
    doc.FlushAutoSaveStream();
    EXPECT_EQ(readFile(N("Dum.pos")), "v3");
    EXPECT_EQ(readFile(N("Dum.bak")), "v0");
    EXPECT_TRUE(doc.Saved);
    EXPECT_TRUE(doc.LockStream);
    EXPECT_FALSE(doc.AutoSaveStream);
}

TEST_F(DocumentTest, FirstAutoSaveOfAFileWithoutBackupKeepsTheOpenedVersion)
{
    writeFile(N("Dum.pos"), "opened");
    TKaTestDocument doc;
    doc.Backup = true;
    doc.ReadFromFile(P("Dum.pos"));
    doc.Text = "auto";
    doc.WriteToAutoSaveStream();
    doc.FlushAutoSaveStream();
    EXPECT_EQ(readFile(N("Dum.pos")), "auto");
    EXPECT_EQ(readFile(N("Dum.bak")), "opened");
}

TEST_F(DocumentTest, RecoverySnapshotHasClassNameFileNameAndBody)
{
    TKaTestDocument doc;
    doc.FileName = "/home/u/Dum.pos";
    doc.Text = "BODY";
    doc.WriteToAutoSaveStreamWH(P("rec.pos"));
    EXPECT_TRUE(doc.AutoSaveStream);
    doc.FlushAutoSaveStream();
    const std::string bytes = readFile(N("rec.pos"));
    std::string expected;
    expected += std::string("\x0F\0\0\0", 4) + "TKaTestDocument";
    expected += std::string("\x0F\0\0\0", 4) + "/home/u/Dum.pos";
    expected += "BODY";
    EXPECT_EQ(bytes, expected);
    EXPECT_FALSE(doc.Saved);
    EXPECT_FALSE(doc.AutoSaveStream);
    struct stat st;
    ASSERT_EQ(stat(N("rec.pos").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(DocumentTest, RecoveryFileOfAnUnnamedDocumentHasAnEmptyName)
{
    TKaTestDocument doc;
    doc.Text = "B";
    doc.WriteToFileWH(P("r.pos"));
    EXPECT_EQ(readFile(N("r.pos")), std::string("\x0F\0\0\0", 4) + "TKaTestDocument" + std::string(4, '\0') + "B");
}

TEST_F(DocumentTest, RecoveredDocumentHoldsNoLockAndItsStoredNameIsNotTrusted)
{
    TKaAppStatus status;
    {
        TKaTestDocument doc;
        doc.FileName = P("Dum.pos");
        doc.Text = "recovered body";
        doc.WriteToFileWH(P("rec.pos"));
    }
    writeFile(N("Dum.pos"), "on disk");
    TKaDocument* doc = OpenRecoveredDocument(P("rec.pos"));
    ASSERT_NE(doc, nullptr);
    auto* test = static_cast<TKaTestDocument*>(doc);
    EXPECT_EQ(test->Text, "recovered body");
    EXPECT_STREQ(doc->FileName.c_str(), P("Dum.pos").c_str());
    EXPECT_FALSE(doc->LockStream);
    EXPECT_FALSE(doc->ReadOnly);
    EXPECT_FALSE(doc->Saved);
    EXPECT_FALSE(doc->IsFileNameConfirmed());
    EXPECT_FALSE(doc->CanAutoSaveOwnFile());
    EXPECT_EQ(status.GetDocumentCount(), 1);
    EXPECT_EQ(status.GetActiveDocument(), doc);
    EXPECT_STREQ(status.GetMRUList().front().c_str(), P("Dum.pos").c_str());
    EXPECT_STREQ(KaGetWindowCaption(doc->Window).c_str(), P("Dum.pos").c_str());
    // The recovery file is closed: it can be deleted and locked by others.
    EXPECT_NO_THROW(holdLock(P("rec.pos")));

    // Neither a save nor an own-file auto-save writes to the stored path.
    doc->WriteToFile();
    EXPECT_EQ(readFile(N("Dum.pos")), "on disk");
    ASSERT_FALSE(boxes.texts.empty());
    EXPECT_EQ(boxes.captions.back(), "Upozornění");
    doc->WriteToAutoSaveStream();
    doc->FlushAutoSaveStream();
    EXPECT_EQ(readFile(N("Dum.pos")), "on disk");
    // The name the user chooses is written.
    doc->WriteToFile(P("Dum.pos"));
    EXPECT_EQ(readFile(N("Dum.pos")), "recovered body");
    EXPECT_TRUE(doc->IsFileNameConfirmed());
    status.DeleteDocWnd(doc->Window);
}

TEST_F(DocumentTest, RecoveryFileOfAnUnknownOrNonDocumentClassOpensNothing)
{
    TKaAppStatus status;
    for (const char* cls : {"TKaNoSuchClass", "TKaBasic"}) {
        std::string bytes;
        const uint32_t n = static_cast<uint32_t>(std::strlen(cls));
        bytes.append(reinterpret_cast<const char*>(&n), 4);
        bytes += cls;
        bytes.append(4, '\0');
        writeFile(N("r.pos"), bytes);
        EXPECT_EQ(OpenRecoveredDocument(P("r.pos")), nullptr) << cls;
        EXPECT_NO_THROW(holdLock(P("r.pos")));
    }
    EXPECT_EQ(status.GetDocumentCount(), 0);
}

TEST_F(DocumentTest, RecoveryFileWithABadNameLengthRaises)
{
    writeFile(N("r.pos"), std::string("\xFF\xFF\xFF\x7F", 4) + "abc");
    EXPECT_THROW(OpenRecoveredDocument(P("r.pos")), Exception);
    EXPECT_NO_THROW(holdLock(P("r.pos")));
}

TEST_F(DocumentTest, RecoveredDocumentWithoutWindowOrWithBadBodyIsDropped)
{
    TKaAppStatus status;
    TKaTestDocument doc;
    doc.Text = "FAIL";
    doc.WriteToFileWH(P("r.pos"));
    EXPECT_EQ(OpenRecoveredDocument(P("r.pos")), nullptr);
    EXPECT_EQ(status.GetDocumentCount(), 0);
    EXPECT_TRUE(boxes.texts.empty());
}

// --- Private recovery folder ----------------------------------------------------

TEST_F(DocumentTest, RecoveryFolderIsMadePrivate)
{
    TKaAppStatus status;
    status.SetRecoveryDir(AnsiString(P("Recovery\\")));
    EXPECT_STREQ(status.GetRecoveryDir().c_str(), P("Recovery/").c_str());
    struct stat st;
    ASSERT_EQ(lstat(N("Recovery").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(DocumentTest, ExistingOpenRecoveryFolderIsClosedToOthers)
{
    std::filesystem::create_directories(N("Recovery"));
    chmod(N("Recovery").c_str(), 0777);
    TKaAppStatus status;
    status.SetRecoveryDir(AnsiString(P("Recovery/")));
    EXPECT_STREQ(status.GetRecoveryDir().c_str(), P("Recovery/").c_str());
    struct stat st;
    ASSERT_EQ(stat(N("Recovery").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(DocumentTest, RecoveryFolderThatIsALinkIsNotUsed)
{
    std::filesystem::create_directories(N("elsewhere"));
    std::filesystem::create_directory_symlink(N("elsewhere"), N("Recovery"));
    TKaAppStatus status;
    status.SetRecoveryDir(AnsiString(P("Recovery/")));
    EXPECT_STREQ(status.GetRecoveryDir().c_str(), P("Recovery-1/").c_str());
    EXPECT_TRUE(std::filesystem::is_directory(N("Recovery-1")));
    EXPECT_FALSE(std::filesystem::is_symlink(N("Recovery-1")));
}

// --- A save that fails: file and backup stay -------------------------------

// A folder whose disk is full: a small tmpfs mounted over it, or, where
// mounting is refused, a file-size limit on this process (a write beyond it
// fails as on a full disk).
class FullDisk {
public:
    FullDisk(const std::string& folder, bool tryMount) : m_folder(folder)
    {
        std::filesystem::create_directories(folder);
        if (tryMount && ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k,mode=0700") == 0)
            m_mounted = true;
    }
    ~FullDisk()
    {
        m_limit.reset();
        if (m_mounted)
            ::umount2(m_folder.c_str(), MNT_DETACH);
    }
    // From now on the disk has no room for the new file.
    void Fill()
    {
        if (!m_mounted)
            m_limit = std::make_unique<vestora_test::FileSizeLimit>(20000);
    }
    bool Mounted() const { return m_mounted; }

private:
    std::string m_folder;
    bool m_mounted = false;
    std::unique_ptr<vestora_test::FileSizeLimit> m_limit;
};

TEST_F(DocumentTest, SaveOntoAFullDiskKeepsTheFileAndItsBackup)
{
    struct Case {
        const char* name;
        bool mount;
        bool autoSave;
    } cases[] = {
        {"tmpfs, manual save", true, false},
        {"tmpfs, auto-save", true, true},
        {"file-size limit, manual save", false, false},
        {"file-size limit, auto-save", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = dir + "full/";
        FullDisk disk(folder, c.mount);
        const std::string file = folder + "Dum.pos", bak = folder + "Dum.bak";
        writeFile(bak, "generation 1");
        writeFile(file, "generation 2");
        boxes.texts.clear();
        boxes.captions.clear();
        {
            TKaTestDocument doc;
            doc.Backup = true;
            doc.ReadFromFile(TKaString(Utf8ToCp1250(file).c_str()));
            ASSERT_EQ(doc.Text, "generation 2");
            doc.Text = std::string(200000, 'n');  // larger than the room left
            doc.Saved = false;
            disk.Fill();
            if (c.autoSave) {
                doc.WriteToAutoSaveStream();
                doc.FlushAutoSaveStream();
            } else {
                doc.WriteToFile();
            }
            EXPECT_FALSE(doc.Saved);
        }
        EXPECT_EQ(readFile(file), "generation 2");
        EXPECT_EQ(readFile(bak), "generation 1");
        // One box: the Czech message alone, no technical report.
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.captions[0], "Nastala výjimka");
        // (The folder's path is plain ASCII: the texts compare as bytes.)
        const std::string expected = disk.Mounted()
                                         ? "Nelze vytvořit soubor " + file + ". Na disku není dostatek místa."
                                         : "Nelze vytvořit soubor " + file + ". Soubor je příliš velký.";
        EXPECT_EQ(boxes.texts[0], expected);
        // Nothing of the failed save is left beside them.
        int files = 0;
        for (auto& e : std::filesystem::directory_iterator(folder))
            (void)e, ++files;
        EXPECT_EQ(files, 2);
    }
}

TEST_F(DocumentTest, BackupIsRotatedOnlyOnceTheNewFileIsComplete)
{
    // A successful save after a failed one: the backup is now the file the
    // user had before, the file the new contents.
    writeFile(N("Dum.bak"), "generation 1");
    writeFile(N("Dum.pos"), "generation 2");
    TKaTestDocument doc;
    doc.Backup = true;
    doc.ReadFromFile(P("Dum.pos"));
    doc.Text = std::string(40000, 'x');
    {
        vestora_test::FileSizeLimit limit(10000);
        ASSERT_TRUE(limit.Active());
        doc.WriteToFile();
    }
    EXPECT_EQ(readFile(N("Dum.bak")), "generation 1");
    doc.WriteToFile();
    EXPECT_EQ(readFile(N("Dum.pos")), doc.Text);
    EXPECT_EQ(readFile(N("Dum.bak")), "generation 2");
}

// A save of the bytes the file holds already writes nothing: the backup
// keeps the version before the last change.
TEST_F(DocumentTest, ASaveOfUnchangedBytesRotatesNoBackup)
{
    TKaTestDocument doc;
    doc.Backup = true;
    doc.Text = "generation 1";
    doc.WriteToFile(P("Dum.pos"));
    doc.Text = "generation 2";
    doc.WriteToFile();
    ASSERT_EQ(readFile(N("Dum.bak")), "generation 1");
    struct stat before {};
    ASSERT_EQ(::stat(N("Dum.pos").c_str(), &before), 0);
    doc.Saved = false;
    doc.WriteToFile();
    EXPECT_TRUE(doc.Saved);
    EXPECT_TRUE(doc.LockStream);
    EXPECT_EQ(readFile(N("Dum.pos")), "generation 2");
    EXPECT_EQ(readFile(N("Dum.bak")), "generation 1");
    struct stat after {};
    ASSERT_EQ(::stat(N("Dum.pos").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    // A change rotates as ever.
    doc.Text = "generation 3";
    doc.WriteToFile();
    EXPECT_EQ(readFile(N("Dum.bak")), "generation 2");
}

// --- Copies a killed save left ------------------------------------------------

// A process that has ended: its number is free (for a while) and names
// nobody.
pid_t endedProcess()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

// The copies saves of a killed program left beside documents: another
// document of the folder saved or opened leaves every one of them (what a
// copy is, is judged by the open of its own file); the open or save of its
// own file removes those that are no whole new version of it, and a copy
// whose writer still runs stays.
TEST_F(DocumentTest, CopiesOfKilledSavesGoOnlyWithTheirOwnFile)
{
    // A save killed in the middle of its write: a child writes a large
    // document and is killed while the copy beside it grows.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        // Writes until killed: the copy is never renamed into place.
        const std::string copy = N("Velky.pos") + ".tmp" + std::to_string(getpid()) + ".0";
        std::ofstream out(copy, std::ios::binary);
        const std::string block(65536, 'k');
        out << block << std::flush;
        char c = 1;
        (void)!write(ready[1], &c, 1);
        for (;;)
            out << block << std::flush;
    }
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
    const std::string killedCopy = N("Velky.pos") + ".tmp" + std::to_string(writer) + ".0";
    ASSERT_TRUE(exists(killedCopy));
    // The file was saved again since.
    writeFile(N("Velky.pos"), "the saved version");
    std::filesystem::last_write_time(killedCopy,
                                     std::filesystem::last_write_time(N("Velky.pos")) - std::chrono::seconds(5));

    const pid_t ended = endedProcess();
    const std::string live = std::to_string(getppid());  // a process that runs
    const std::string torn = N("Jiny.pos.tmp") + std::to_string(ended) + ".3";
    writeFile(N("Jiny.pos"), "another saved version");
    writeFile(torn, "FAIL");
    const std::string running = N("Ziva.pos.tmp") + live + ".0";
    writeFile(N("Ziva.pos"), "a live one");
    writeFile(running, "half");
    const std::string notOurs = N("Jiny.pos.tmpx.3");
    writeFile(notOurs, "copy");

    // Another document of the folder is saved, then opened.
    TKaTestDocument other;
    other.Text = "another";
    other.WriteToFile(P("Druhy.pos"));
    other.CloseStream();
    TKaTestDocument reader;
    reader.ReadFromFile(P("Druhy.pos"));
    reader.CloseStream();
    for (const std::string& copy : {killedCopy, torn, running, notOurs})
        EXPECT_TRUE(exists(copy)) << copy << " removed with another document";

    // Each file's own open removes what is no whole version of it, or one
    // older than the file.
    TKaTestDocument velky;
    velky.ReadFromFile(P("Velky.pos"));
    EXPECT_EQ(velky.Text, "the saved version");
    EXPECT_FALSE(exists(killedCopy));
    TKaTestDocument jiny;
    jiny.ReadFromFile(P("Jiny.pos"));
    EXPECT_EQ(jiny.Text, "another saved version");
    EXPECT_FALSE(exists(torn));
    EXPECT_TRUE(exists(notOurs));
    // A copy whose writer still runs stays, through the file's open and
    // its save.
    TKaTestDocument ziva;
    ziva.ReadFromFile(P("Ziva.pos"));
    ziva.Saved = false;
    ziva.Text = "saved here";
    ziva.WriteToFile();
    EXPECT_TRUE(exists(running));
    EXPECT_TRUE(boxes.boxes.empty());
}

// Two programs open a file whose save was killed: the one that takes the
// file's lock finishes the save; the other, finding the file held while the
// save's new version still lies beside it, waits for that end and reads the
// version saved, not the one before it.
TEST_F(DocumentTest, AnOpenWaitsForTheProgramThatFinishesTheSave)
{
    writeFile(N("Dum.pos"), "the version before");
    const std::string copy = N("Dum.pos.tmp") + std::to_string(endedProcess()) + ".0";
    writeFile(copy, "the version saved");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t other = fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        // The other program: holds the file, then puts the new version in
        // place a moment later.
        auto lock = holdLock(P("Dum.pos"));
        char c = 1;
        (void)!write(ready[1], &c, 1);
        usleep(400000);
        _exit(::rename(copy.c_str(), N("Dum.pos").c_str()) == 0 ? 0 : 1);
    }
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    // The windows are served while the open waits: a call posted before it
    // runs during the wait, the other program's save not yet finished.
    bool served = false;
    std::string fileWhenServed;
    Application->ProcessMessages();  // the toolkit started
    TThread::Queue([&] {
        served = true;
        fileWhenServed = readFile(N("Dum.pos"));
    });
    TKaTestDocument doc;
    doc.ReadFromFile(P("Dum.pos"));
    doc.CloseStream();
    int status = 0;
    waitpid(other, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(doc.Text, "the version saved");
    EXPECT_EQ(readFile(N("Dum.pos")), "the version saved");
    EXPECT_TRUE(served) << "nothing was served while the open waited";
    EXPECT_EQ(fileWhenServed, "the version before");
}

// A save killed once its copy was written whole and flushed, before the
// file it replaces got any second name in the old order: another estimate
// of the folder opened first leaves the copy, and the next open of the
// estimate finishes the save (the copy's record says it is this file's).
TEST_F(DocumentTest, AnotherFileOfTheFolderOpenedFirstLeavesAKilledSavesNewVersion)
{
    writeFile(N("Dum.bak"), "generation 1");
    writeFile(N("Dum.pos"), "generation 2");
    writeFile(N("Druhy.pos"), "another estimate");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TKaTestDocument doc;
        doc.Backup = true;
        doc.ReadFromFile(P("Dum.pos"));
        doc.Text = "generation 3";
        doc.Saved = false;
        platform::SetSaveStepHook([](int step) {
            if (step == 1)
                ::kill(::getpid(), SIGKILL);
        });
        doc.WriteToFile();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::string copy = N("Dum.pos.tmp") + std::to_string(child) + ".";
    auto copyLeft = [&] {
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().string().rfind(copy, 0) == 0 && readFile(e.path().string()) == "generation 3")
                return true;
        return false;
    };
    ASSERT_TRUE(copyLeft());

    TKaTestDocument other;
    other.Backup = true;
    other.ReadFromFile(P("Druhy.pos"));
    EXPECT_EQ(other.Text, "another estimate");
    other.CloseStream();
    EXPECT_TRUE(copyLeft()) << "the open of another estimate took the new version";

    TKaTestDocument reader;
    reader.Backup = true;
    reader.ReadFromFile(P("Dum.pos"));
    EXPECT_EQ(reader.Text, "generation 3");
    EXPECT_EQ(readFile(N("Dum.pos")), "generation 3");
    EXPECT_EQ(readFile(N("Dum.bak")), "generation 2");
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Druhy.pos", "Dum.bak", "Dum.pos"}));
    EXPECT_TRUE(boxes.boxes.empty());
}

// A whole copy under a copy's name that no save of the file recorded (a
// copy of an older version laid there, its time later than the file's) is
// never taken unasked: the open asks, naming the copy; "Ne" opens the file
// and leaves the file, its backup and the copy as they were; "Ano" takes
// the copy, the file becoming the backup.
TEST_F(DocumentTest, ALeftoverNotKnownForTheFilesOwnSaveIsOfferedNotTaken)
{
    for (const bool take : {false, true}) {
        SCOPED_TRACE(take ? "Ano" : "Ne");
        for (const auto& e : std::filesystem::directory_iterator(dir))
            std::filesystem::remove(e.path());
        boxes.Clear();
        writeFile(N("Dum.bak"), "generation 1");
        writeFile(N("Dum.pos"), "generation 2");
        const std::string copy = N("Dum.pos.tmp") + std::to_string(endedProcess()) + ".9";
        writeFile(copy, "generation 0");
        std::filesystem::last_write_time(copy, std::filesystem::last_write_time(N("Dum.pos")) + std::chrono::seconds(30));

        boxes.answers.push_back(take ? KaBox::IdYes : KaBox::IdNo);
        TKaTestDocument reader;
        reader.Backup = true;
        reader.ReadFromFile(P("Dum.pos"));
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].Flags & 0xF, static_cast<unsigned>(KaBox::YesNo));
        const std::string text = boxes.texts[0];
        EXPECT_NE(text.find(Utf8ToCp1250(copy)), std::string::npos) << text;
        EXPECT_EQ(reader.Text, take ? "generation 0" : "generation 2");
        EXPECT_EQ(readFile(N("Dum.pos")), take ? "generation 0" : "generation 2");
        EXPECT_EQ(readFile(N("Dum.bak")), take ? "generation 2" : "generation 1");
        EXPECT_EQ(exists(copy), !take);
        reader.CloseStream();
    }
}

// A save killed between its two renames: the old file has become the
// backup (a second name of it), the older backup is kept aside, and the new
// version lies beside the file. Saving another document of the folder
// leaves all of it; the next open of the document finishes the save when
// the new version is whole and no older than the file, and otherwise
// removes what the save left.
TEST_F(DocumentTest, TheNextOpenFinishesASaveKilledBetweenItsRenames)
{
    struct Case {
        const char* name;
        const char* copy;  // what the save's new version holds
        bool olderThanTheFile;
        const char* opened;  // what the document then shows
        const char* backup;
    } cases[] = {
        {"a whole new version", "generation 3", false, "generation 3", "generation 2"},
        {"a version its reader cannot take whole", "FAIL", false, "generation 2", "generation 2"},
        {"a version older than the file", "generation 3", true, "generation 2", "generation 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& e : std::filesystem::directory_iterator(dir))
            std::filesystem::remove(e.path());
        const std::string writer = std::to_string(endedProcess());
        writeFile(N("Dum.pos"), "generation 2");
        ASSERT_EQ(::link(N("Dum.pos").c_str(), N("Dum.bak").c_str()), 0);
        writeFile(N("Dum.bak.tmp") + writer + ".2", "generation 1");
        const std::string copy = N("Dum.pos.tmp") + writer + ".0";
        writeFile(copy, c.copy);
        if (c.olderThanTheFile) {
            const auto when = std::filesystem::last_write_time(N("Dum.pos"));
            std::filesystem::last_write_time(copy, when - std::chrono::seconds(5));
        }
        TKaTestDocument other;
        other.Text = "another";
        other.WriteToFile(P("Druhy.pos"));
        other.CloseStream();
        EXPECT_TRUE(exists(copy)) << "removed with another document's save";

        TKaTestDocument reader;
        reader.Backup = true;
        reader.ReadFromFile(P("Dum.pos"));
        EXPECT_EQ(reader.Text, c.opened);
        EXPECT_EQ(readFile(N("Dum.pos")), c.opened);
        EXPECT_EQ(readFile(N("Dum.bak")), c.backup);
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"Druhy.pos", "Dum.bak", "Dum.pos"}));
    }
}

// --- Private folders that another user took -------------------------------------

// The squats another local user can lay on a private folder's name.
enum class Squat { File, LinkToOwnFolder, LinkToOthersFolder, OthersFolder, OthersOpenFolder };

const char* squatName(Squat s)
{
    switch (s) {
        case Squat::File: return "a file";
        case Squat::LinkToOwnFolder: return "a link to a private folder of ours";
        case Squat::LinkToOthersFolder: return "a link to another user's folder";
        case Squat::OthersFolder: return "a folder of another user";
        case Squat::OthersOpenFolder: return "a folder of another user, open to all";
    }
    return "";
}

// Lays the squat on path as user 4242 would.
void laySquat(const std::string& path, Squat s)
{
    const std::string target = path + "-target";
    switch (s) {
        case Squat::File:
            writeFile(path, "squat");
            break;
        case Squat::LinkToOwnFolder:
            mkdir(target.c_str(), 0700);
            symlink(target.c_str(), path.c_str());
            break;
        case Squat::LinkToOthersFolder:
            mkdir(target.c_str(), 0777);
            chmod(target.c_str(), 0777);
            (void)!chown(target.c_str(), 4242, 4242);
            symlink(target.c_str(), path.c_str());
            break;
        case Squat::OthersFolder:
        case Squat::OthersOpenFolder:
            mkdir(path.c_str(), 0700);
            chmod(path.c_str(), s == Squat::OthersOpenFolder ? 0777 : 0700);
            (void)!chown(path.c_str(), 4242, 4242);
            break;
    }
}

TEST_F(DocumentTest, SquattedRecoveryFolderIsNeverUsed)
{
    for (Squat s : {Squat::File, Squat::LinkToOwnFolder, Squat::LinkToOthersFolder, Squat::OthersFolder,
                    Squat::OthersOpenFolder}) {
        SCOPED_TRACE(squatName(s));
        // A folder of another user is made with chown, which needs root (as
        // the tests run in CI).
        if ((s == Squat::OthersFolder || s == Squat::OthersOpenFolder) && geteuid() != 0)
            continue;
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // The first name taken: the next one of the sequence is used, a
        // real folder of ours, closed to others.
        laySquat(N("Recovery"), s);
        {
            TKaAppStatus status;
            status.SetRecoveryDir(AnsiString(P("Recovery/")));
            EXPECT_STREQ(status.GetRecoveryDir().c_str(), P("Recovery-1/").c_str());
            struct stat st;
            ASSERT_EQ(lstat(N("Recovery-1").c_str(), &st), 0);
            EXPECT_TRUE(S_ISDIR(st.st_mode));
            EXPECT_EQ(st.st_uid, geteuid());
            EXPECT_EQ(st.st_mode & 0777, 0700u);
        }
        // Every name taken: no recovery folder at all, rather than one
        // somebody else can read or fill.
        for (int n = 1; n < 16; ++n)
            laySquat(N(("Recovery-" + std::to_string(n)).c_str()), s);
        std::filesystem::remove_all(N("Recovery-1"));
        laySquat(N("Recovery-1"), s);
        TKaAppStatus status;
        status.SetRecoveryDir(AnsiString(P("Recovery/")));
        EXPECT_STREQ(status.GetRecoveryDir().c_str(), "");
        // What another user owns keeps its owner and mode.
        if (s == Squat::OthersOpenFolder) {
            struct stat st;
            ASSERT_EQ(lstat(N("Recovery").c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0777u);
            EXPECT_EQ(st.st_uid, 4242u);
        }
    }
}

}  // namespace
