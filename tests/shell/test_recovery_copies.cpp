// Recovery copies and the save commands around them: a recovered estimate
// is saved where it came from, the recent files tell equal names apart,
// "Uložit" needs a document, a save cut short is no document, a copy older
// than its file says so, and a run keeps its lock file (by its process
// where the file system keeps no record locks).
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "ShellFixture.h"
#include "model/ReviewTypes.h"
#include "platform/lexicon/Lexikon.h"
#include "platform/win/InstanceLock.h"
#include "shell/FPosudek.h"
#include "shell/RecoveryCopies.h"
#include "shell/ShellToolButton.h"
#include "shell/Startup.h"

using shelltest::Native;
using shelltest::ShellFixture;
using vestora_test::Utf8;
namespace fs = std::filesystem;

namespace {

std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A process number no process has any more: a child that has ended.
pid_t EndedProcess()
{
    const pid_t pid = fork();
    if (pid == 0)
        _exit(0);
    waitpid(pid, nullptr, 0);
    return pid;
}

void SetTime(const fs::path& path, int year, int month, int day, int hour, int minute)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_isdst = -1;
    const std::time_t when = std::mktime(&t);
    fs::last_write_time(path, std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(when)));
}

class RecoveryCopiesTest : public ShellFixture {
protected:
    // Closes the document windows one by one (each saved); a window that does
    // not close fails the test instead of holding it.
    void CloseEveryWindow()
    {
        for (int tries = 0; DocumentCount() > 0 && tries < 50; ++tries) {
            VclTest::CloseWindow(KalixBasedApplication->GetDocument(0)->Window);
            VclTest::ProcessMessages();
        }
        ASSERT_EQ(DocumentCount(), 0) << "a document window did not close";
    }

    void SetUp() override
    {
        SetLexikonDatabasePath(std::string(VESTORA_PROGRAM_DIR) + "/Lexikon.db");
        ShellFixture::SetUp();
        RegisterReviewTypes();
        static int n = 0;
        dir = folder->Path() + ("Copies" + std::to_string(++n) + "/").c_str();
        KalixBasedApplication->SetRecoveryDir(AnsiString(dir.c_str()));
        fs::create_directories(Native(dir));
        ::chmod(Native(dir).c_str(), 0700);
    }
    void TearDown() override
    {
        platform::SetRecordLockFunction(nullptr);
        ShellFixture::TearDown();
    }
    // A recovery copy of an estimate with the text in its number, naming
    // the file (a full path) it belongs to.
    void WriteCopy(const std::string& name, const char* number, const TKaString& file = TKaString())
    {
        TKaReview review(GetReviewTypeVyhlaska640());
        review.ReviewData.SetString("Číslo odhadu", number);
        review.FileName = file;
        review.WriteToFileWH(dir + name.c_str());
    }
    // An estimate's file with the text in its number.
    void WriteEstimate(const TKaString& file, const char* number)
    {
        TKaReview review(GetReviewTypeVyhlaska640());
        review.ReviewData.SetString("Číslo odhadu", number);
        TMemoryStream ms;
        review.Write(&ms);
        std::ofstream(Native(file), std::ios::binary)
            .write(static_cast<const char*>(ms.Memory()), static_cast<std::streamsize>(ms.Size()));
    }
    std::vector<std::string> OpenNumbers() const
    {
        std::vector<std::string> out;
        for (TKaDocument* d : KalixBasedApplication->GetDocuments())
            if (auto* r = dynamic_cast<TKaReview*>(d))
                out.push_back(r->ReviewData.GetString("Číslo odhadu").c_str());
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<std::string> FilesOf(const TKaString& folderPath) const
    {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(Native(folderPath)))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<std::string> LockFiles() const
    {
        std::vector<std::string> out;
        for (const std::string& f : FilesOf(dir))
            if (std::regex_match(f, std::regex("\\.[0-9A-F]{16}\\.lock")))
                out.push_back(f);
        return out;
    }

    TKaString dir;
};

// The Soubor menu as the user opens it: "Uložit" (and F2, and the tool
// bar's button) and "Uložit jako" are on only with a document to save.
TEST_F(RecoveryCopiesTest, SaveIsDisabledWithoutADocument)
{
    ShellMemoryOptions().SetBool("Program", "Auto save", false);
    ASSERT_EQ(DocumentCount(), 0);
    main->BSoubor->Click();
    EXPECT_FALSE(main->BSave->Enabled);
    EXPECT_FALSE(main->TSave->Enabled());
    // Nor is "Uložit jako": there is nothing to save.
    EXPECT_FALSE(main->BSaveAs->Enabled);

    main->BNewQZ->Click();
    VclTest::ProcessMessages();
    ASSERT_EQ(DocumentCount(), 1);
    main->BSoubor->Click();
    EXPECT_TRUE(main->BSave->Enabled);
    EXPECT_TRUE(main->TSave->Enabled());

    TKaDocument* doc = KalixBasedApplication->GetActiveDocument();
    doc->Saved = true;
    VclTest::CloseWindow(doc->Window);
    VclTest::ProcessMessages();
    ASSERT_EQ(DocumentCount(), 0);
    // The tool bar follows at once, the menu when it opens.
    EXPECT_FALSE(main->TSave->Enabled());
    main->BSoubor->Click();
    EXPECT_FALSE(main->BSave->Enabled);
    EXPECT_FALSE(main->TSave->Enabled());
}

// An estimate in a sub-folder with a Czech name, its edit kept in a copy
// by a run that ended; the next start reopens it and its window closes
// with "Ano": the save dialog offers its own folder and name, Enter saves
// the edit into the original file and no second file is made.
TEST_F(RecoveryCopiesTest, ARecoveredEstimateIsSavedWhereItCameFrom)
{
    ShellMemoryOptions().SetBool("Program", "Auto save", false);
    const TKaString posudky = folder->File("POSUDKY/");
    const TKaString sub = posudky + "Zakázky 2026 – Ostrava/";
    fs::create_directories(Native(sub));
    ShellMemoryOptions().SetString("Adresar", "Adresar", posudky);
    const TKaString original = sub + "RD Ostrava.pos";
    WriteEstimate(original, "OLD-TEXT");
    WriteCopy("RD Ostrava[0A0B0C0D]{3333333333333333}.pos", "EDIT-IN-COPY", original);

    RecoverDocuments();
    VclTest::ProcessMessages();
    ASSERT_EQ(OpenNumbers(), (std::vector<std::string>{"EDIT-IN-COPY"}));
    TKaDocument* doc = KalixBasedApplication->GetActiveDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_NE(vestora_test::Raw(KaGetWindowCaption(doc->Window)).find("(obnovený)"), std::string::npos);

    // The dialog as the user sees it, answered with Enter: the name it
    // offers, in the folder it starts in.
    std::string shownFolder, shownName;
    int dialogs = 0;
    bool asksToOverwrite = true;
    fileDialogs = vestora_test::ScopedHook(SetFileDialogHandler, [&](TOpenDialog* d) {
        ++dialogs;
        shownFolder = Utf8(TKaString(d->InitialDir.c_str()));
        shownName = Utf8(TKaString(d->FileName.c_str()));
        asksToOverwrite = d->Options.Contains(ofOverwritePrompt);
        if (!d->FileName.IsEmpty() && d->FileName.c_str()[0] != '/')
            d->FileName = d->InitialDir + "/" + d->FileName;
        return true;
    });
    boxes.boxes.clear();
    boxes.answers.clear();
    boxes.answers.push_back(KaBox::IdYes);
    VclTest::CloseWindow(doc->Window);
    VclTest::ProcessMessages();

    ASSERT_EQ(dialogs, 1);
    // Its own file is not "overwritten": only the save question was asked.
    EXPECT_FALSE(asksToOverwrite);
    EXPECT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(DocumentCount(), 0);
    EXPECT_FALSE(main->TSave->Enabled());
    EXPECT_EQ(fs::path(shownFolder).lexically_normal(), fs::path(Native(sub)).parent_path().lexically_normal());
    EXPECT_EQ(fs::path(shownName).filename().string(), "RD Ostrava");
    // The edit is in the original file; nothing new beside it or in the
    // options' folder.
    const std::string bytes = readBytes(Native(original));
    EXPECT_NE(bytes.find("EDIT-IN-COPY"), std::string::npos);
    EXPECT_EQ(bytes.find("OLD-TEXT"), std::string::npos);
    EXPECT_EQ(FilesOf(posudky), (std::vector<std::string>{Utf8("Zakázky 2026 – Ostrava")}));
    std::vector<std::string> estimates;
    for (const std::string& f : FilesOf(sub))
        if (f.size() > 4 && f.compare(f.size() - 4, 4, ".pos") == 0)
            estimates.push_back(f);
    EXPECT_EQ(estimates, (std::vector<std::string>{"RD Ostrava.pos"}));
    // Its copy is gone.
    for (const std::string& f : FilesOf(dir))
        EXPECT_EQ(f[0], '.') << f;
}

// "Uložit jako" of a document with a file starts in its folder too; an
// unnamed document starts in the options' folder.
TEST_F(RecoveryCopiesTest, SaveAsStartsInTheDocumentsFolder)
{
    ShellMemoryOptions().SetBool("Program", "Auto save", false);
    const TKaString posudky = folder->File("POSUDKY/");
    const TKaString sub = posudky + "Zakázky 2026 – Ostrava/";
    fs::create_directories(Native(sub));
    ShellMemoryOptions().SetString("Adresar", "Adresar", posudky);
    const TKaString original = sub + "RD Ostrava.pos";
    WriteEstimate(original, "OLD-TEXT");
    KalixBasedApplication->OpenDocument(original);
    VclTest::ProcessMessages();
    ASSERT_EQ(DocumentCount(), 1);

    std::vector<std::pair<std::string, std::string>> shown;
    fileDialogs = vestora_test::ScopedHook(SetFileDialogHandler, [&](TOpenDialog* d) {
        shown.emplace_back(Utf8(TKaString(d->InitialDir.c_str())), Utf8(TKaString(d->FileName.c_str())));
        return false;
    });
    main->BSaveAs->Click();
    main->BNewQZ->Click();
    VclTest::ProcessMessages();
    ASSERT_EQ(DocumentCount(), 2);
    main->BSaveAs->Click();

    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(fs::path(shown[0].first).lexically_normal(), fs::path(Native(sub)).parent_path().lexically_normal());
    EXPECT_EQ(fs::path(shown[0].second).filename().string(), "RD Ostrava");
    EXPECT_EQ(fs::path(shown[1].first).lexically_normal(), fs::path(Native(posudky)).lexically_normal());
    EXPECT_EQ(shown[1].second, "");
}

// "Uložit jako" onto another file that exists asks first; No shows the
// dialog again.
TEST_F(RecoveryCopiesTest, SaveAsOntoAnotherFileAsksFirst)
{
    const TKaString a = folder->File("prvni.pos");
    const TKaString b = folder->File("druhy.pos");
    WriteEstimate(a, "FIRST");
    WriteEstimate(b, "SECOND");
    KalixBasedApplication->OpenDocument(a);
    VclTest::ProcessMessages();
    ASSERT_EQ(DocumentCount(), 1);
    int dialogs = 0;
    fileDialogs = vestora_test::ScopedHook(SetFileDialogHandler, [&](TOpenDialog* d) {
        if (++dialogs > 1)
            return false;
        d->FileName = AnsiString(b.c_str());
        return true;
    });
    boxes.boxes.clear();
    boxes.answers.clear();
    boxes.answers.push_back(KaBox::IdNo);

    main->BSaveAs->Click();
    VclTest::ProcessMessages();

    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(vestora_test::Raw(boxes.boxes[0].Text),
              "Soubor " + vestora_test::Raw(b) + " již existuje, chcete jej opravdu přepsat?");
    EXPECT_EQ(dialogs, 2);
    EXPECT_NE(readBytes(Native(b)).find("SECOND"), std::string::npos);
}

// Recent files of one name in two folders are told apart by the folder.
TEST_F(RecoveryCopiesTest, RecentFilesOfOneNameShowTheirFolders)
{
    const TKaString posudky = folder->File("POSUDKY/");
    const TKaString sub = posudky + "Zakázky 2026 – Ostrava/";
    fs::create_directories(Native(sub));
    WriteEstimate(posudky + "RD 12.pos", "A");
    WriteEstimate(sub + "RD 12.pos", "B");
    WriteEstimate(posudky + "Chata.pos", "C");
    KalixBasedApplication->AddMRUItem(posudky + "Chata.pos");
    KalixBasedApplication->AddMRUItem(posudky + "RD 12.pos");
    KalixBasedApplication->AddMRUItem(sub + "RD 12.pos");

    main->BSoubor->Click();

    std::vector<std::string> captions;
    for (int i = 0; i < main->BSoubor->Count(); ++i) {
        TMenuItem* item = main->BSoubor->Items(i);
        if (item->Tag == 125911879)
            captions.push_back(vestora_test::Raw(item->Caption));
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"1. RD 12.pos (Zakázky 2026 – Ostrava)", "2. RD 12.pos (POSUDKY)",
                                                  "3. Chata.pos"}));
}

// A copy a crash cut short while it was being written
// ("….pos.tmp<process>.<n>") is no document: one whose writer has ended is
// removed, one being written stays; neither opens a window.
TEST_F(RecoveryCopiesTest, ASaveCopyCutShortIsNoDocument)
{
    const std::string copy = "Nepojmenovaný[00000001]{3333333333333333}.pos";
    WriteCopy(copy, "WHOLE");
    const std::string left = copy + ".tmp" + std::to_string(EndedProcess()) + ".0";
    const std::string going = copy + ".tmp" + std::to_string(getpid()) + ".7";
    WriteCopy(left, "CUT-SHORT");
    WriteCopy(going, "BEING-WRITTEN");

    RecoverDocuments();
    VclTest::ProcessMessages();

    EXPECT_EQ(OpenNumbers(), (std::vector<std::string>{"WHOLE"}));
    EXPECT_FALSE(fs::exists(Native(dir + left.c_str())));
    EXPECT_TRUE(fs::exists(Native(dir + going.c_str())));
}

// A copy older than the saved file of its document is reopened with a word
// naming both dates; a newer one without.
TEST_F(RecoveryCopiesTest, ACopyOlderThanItsFileSaysSo)
{
    setenv("TZ", "UTC", 1);
    tzset();
    const TKaString older = folder->File("starsi.pos");
    const TKaString newer = folder->File("novejsi.pos");
    WriteEstimate(older, "FILE");
    WriteEstimate(newer, "FILE");
    WriteCopy("starsi[01010101]{3333333333333333}.pos", "OLD-COPY", older);
    WriteCopy("novejsi[02020202]{3333333333333333}.pos", "NEW-COPY", newer);
    SetTime(Native(dir) + "starsi[01010101]{3333333333333333}.pos", 2026, 12, 14, 10, 5);
    SetTime(Native(older), 2026, 12, 14, 11, 30);
    SetTime(Native(dir) + "novejsi[02020202]{3333333333333333}.pos", 2026, 12, 14, 12, 0);
    SetTime(Native(newer), 2026, 12, 14, 9, 0);
    boxes.boxes.clear();

    RecoverDocuments();
    VclTest::ProcessMessages();

    EXPECT_EQ(OpenNumbers(), (std::vector<std::string>{"NEW-COPY", "OLD-COPY"}));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(vestora_test::Raw(boxes.boxes[0].Text),
              "Kopie dokumentu " + vestora_test::Raw(older) +
                  " obnovená po havárii programu pochází z 14.12.2026 10:05, soubor dokumentu však byl uložen "
                  "později, 14.12.2026 11:30.\r\nKopie proto nemusí obsahovat novější práci než soubor. Uložením "
                  "kopie soubor přepíšete.");
    EXPECT_EQ(vestora_test::Raw(boxes.boxes[0].Caption), "Upozornění");
    unsetenv("TZ");
    tzset();
}

// The lock file of a run removed or replaced by a cleaner of the temporary
// folder: the next auto-save makes it again, so that another start cannot
// take the copies of this live run.
TEST_F(RecoveryCopiesTest, ARunKeepsItsLockFileAtEachAutoSave)
{
    ShellMemoryOptions().SetBool("Program", "Auto save", false);
    main->BNewQZ->Click();
    VclTest::ProcessMessages();
    auto* own = dynamic_cast<TKaReview*>(KalixBasedApplication->GetActiveDocument());
    ASSERT_NE(own, nullptr);
    own->ReviewData.SetString("Číslo odhadu", "OWN");
    RunAutoSave(main);
    WaitForAutoSave();
    std::vector<std::string> locks = LockFiles();
    ASSERT_EQ(locks.size(), 1u);
    const std::string lock = Native(dir) + locks[0];

    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "replaced" : "removed");
        fs::remove(lock);
        if (replaced)
            std::ofstream(lock) << "";
        RunAutoSave(main);
        WaitForAutoSave();
        // Another start finds the run alive.
        platform::HeldLock other;
        EXPECT_EQ(other.Take(lock), EAGAIN);
    }
}

// Auto-save turned on for an estimate whose work so far is in its recovery
// copy, and its own file cannot be written (the disk full; a file-size
// limit stands for it): the copy stays until a write succeeds.
TEST_F(RecoveryCopiesTest, AutoSaveKeepsTheCopyWhileTheOwnFileCannotBeWritten)
{
    ShellMemoryOptions().SetBool("Program", "Auto save", false);
    const TKaString file = folder->File("dum.pos");
    WriteEstimate(file, "FILE");
    KalixBasedApplication->OpenDocument(file);
    VclTest::ProcessMessages();
    auto* doc = dynamic_cast<TKaReview*>(KalixBasedApplication->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    doc->ReviewData.SetString("Číslo odhadu", "EDIT-IN-COPY");
    doc->Saved = false;
    RunAutoSave(main);
    WaitForAutoSave();
    std::vector<std::string> copies;
    for (const std::string& f : FilesOf(dir))
        if (f[0] != '.')
            copies.push_back(f);
    ASSERT_EQ(copies.size(), 1u);

    ShellMemoryOptions().SetBool("Program", "Auto save", true);
    struct rlimit was {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &was), 0);
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit full = was;
    full.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    boxes.boxes.clear();
    RunAutoSave(main);
    WaitForAutoSave();
    setrlimit(RLIMIT_FSIZE, &was);
    std::signal(SIGXFSZ, previous);

    EXPECT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(readBytes(Native(file)).find("EDIT-IN-COPY"), std::string::npos);
    ASSERT_TRUE(fs::exists(Native(dir) + copies[0]));
    EXPECT_NE(readBytes(Native(dir) + copies[0]).find("EDIT-IN-COPY"), std::string::npos);
    // Written at last, the estimate needs the copy no more.
    RunAutoSave(main);
    WaitForAutoSave();
    EXPECT_NE(readBytes(Native(file)).find("EDIT-IN-COPY"), std::string::npos);
    EXPECT_FALSE(fs::exists(Native(dir) + copies[0]));
}

int NoRecordLocks(int, short) { return ENOLCK; }

// Where the file system keeps no record locks: a run is known by its
// process. Copies of an ended run are reopened, a live run's stay, the run
// says so on its error output, and a normal end leaves no lock file.
TEST_F(RecoveryCopiesTest, WithoutRecordLocksARunIsKnownByItsProcess)
{
    platform::SetRecordLockFunction(&NoRecordLocks);
    std::ofstream(Native(dir) + ".3333333333333333.lock") << EndedProcess() << "\n";
    WriteCopy("Nepojmenovaný[00000001]{3333333333333333}.pos", "ENDED");
    std::ofstream(Native(dir) + ".2222222222222222.lock") << getppid() << "\n";
    WriteCopy("Nepojmenovaný[00000001]{2222222222222222}.pos", "LIVE");
    WriteCopy("Nepojmenovaný[00000009].pos", "EARLIER");

    testing::internal::CaptureStderr();
    RecoverDocuments();
    VclTest::ProcessMessages();
    const std::string said = testing::internal::GetCapturedStderr();

    EXPECT_EQ(OpenNumbers(), (std::vector<std::string>{"EARLIER", "ENDED"}));
    EXPECT_NE(said.find("ENOLCK"), std::string::npos) << said;
    // This run's own lock file holds its process.
    const std::string mark = Utf8(RecoveryMark(dir)).substr(1, 16);
    EXPECT_EQ(readBytes(Native(dir) + "." + mark + ".lock"), std::to_string(getpid()) + "\n");
    // The live run's lock and copy stay; an ended run is the start's now.
    EXPECT_TRUE(fs::exists(Native(dir) + ".2222222222222222.lock"));
    platform::HeldLock again;
    EXPECT_EQ(again.Take(Native(dir) + ".3333333333333333.lock"), EAGAIN);

    for (TKaDocument* d : KalixBasedApplication->GetDocuments())
        d->Saved = true;
    CloseEveryWindow();
    EXPECT_EQ(RemoveRecoveryCopiesAtEnd(), 0);
    EXPECT_EQ(LockFiles(), (std::vector<std::string>{".2222222222222222.lock"}));
}

// The folder whose file system keeps no record locks (as under a library
// that makes them fail there); elsewhere locks are the system's.
std::string g_withoutLocks;

int NoRecordLocksInFolder(int fd, short type)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    std::error_code ec;
    const std::string path = fs::read_symlink(link, ec).string();
    if (!ec && !g_withoutLocks.empty() && path.compare(0, g_withoutLocks.size(), g_withoutLocks) == 0)
        return ENOLCK;
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &fl) == 0)
        return 0;
    return errno == EACCES || errno == EAGAIN ? EAGAIN : errno;
}

// A recovery folder without record locks: run A edited and was killed. The
// next start reopens A's copy (it does not need a lock to read it); a copy
// it cannot read stays for the start after, named on the error output; the
// end of this run removes only the copy whose work came back in a window.
TEST_F(RecoveryCopiesTest, WithoutRecordLocksAKilledRunsCopyIsReopenedAndAnUnreadOneKept)
{
    g_withoutLocks = fs::canonical(Native(dir)).string() + "/";
    platform::SetRecordLockFunction(&NoRecordLocksInFolder);
    const TKaString file = folder->File("RD Ostrava.pos");
    WriteEstimate(file, "SAVED-BEFORE");
    std::ofstream(Native(dir) + ".5555555555555555.lock") << EndedProcess() << "\n";
    WriteCopy("RD Ostrava[0A0B0C0D]{5555555555555555}.pos", "EDIT-OF-A", file);
    // A copy whose kind no reader knows.
    const std::string unread = Native(dir) + "Nepojmenovan\xc3\xbd[00000002]{5555555555555555}.pos";
    std::ofstream(unread, std::ios::binary) << std::string("\x06\0\0\0TNikdo\0\0\0\0", 14);
    const std::string copyOfA = Native(dir) + "RD Ostrava[0A0B0C0D]{5555555555555555}.pos";

    testing::internal::CaptureStderr();
    RecoverDocuments();
    VclTest::ProcessMessages();
    const std::string said = testing::internal::GetCapturedStderr();

    EXPECT_EQ(OpenNumbers(), (std::vector<std::string>{"EDIT-OF-A"}));
    EXPECT_NE(said.find(unread), std::string::npos) << said;
    EXPECT_EQ(said.find(copyOfA), std::string::npos) << said;

    for (TKaDocument* d : KalixBasedApplication->GetDocuments())
        d->Saved = true;
    CloseEveryWindow();
    EXPECT_EQ(RemoveRecoveryCopiesAtEnd(), 0);
    EXPECT_FALSE(fs::exists(copyOfA));
    ASSERT_TRUE(fs::exists(unread));
    EXPECT_EQ(readBytes(unread), std::string("\x06\0\0\0TNikdo\0\0\0\0", 14));
    g_withoutLocks.clear();
}

// A live run whose lock file a cleaner of the temporary folder removed: a
// start before the run makes it again knows the run by its process and
// leaves its copy alone; once the run has ended, a start reopens it.
TEST_F(RecoveryCopiesTest, ALiveRunsCopyStaysWhileItsLockFileIsGone)
{
    int end[2];
    ASSERT_EQ(::pipe(end), 0);
    const pid_t run = fork();
    if (run == 0) {
        ::close(end[1]);
        char c;
        (void)!::read(end[0], &c, 1);
        _exit(0);
    }
    ::close(end[0]);
    char mark[17];
    std::snprintf(mark, sizeof mark, "%08X%08X", static_cast<unsigned>(run), 0x0BADCAFEu);
    const std::string name = std::string("RD Ostrava[0A0B0C0D]{") + mark + "}.pos";
    WriteCopy(name, "LIVE-WORK", folder->File("RD Ostrava.pos"));
    ASSERT_TRUE(LockFiles().empty());

    RecoverDocuments();
    VclTest::ProcessMessages();
    EXPECT_TRUE(OpenNumbers().empty());
    EXPECT_TRUE(fs::exists(Native(dir) + name));

    ::close(end[1]);
    ASSERT_EQ(waitpid(run, nullptr, 0), run);
    RecoverDocuments();
    VclTest::ProcessMessages();
    EXPECT_EQ(OpenNumbers(), (std::vector<std::string>{"LIVE-WORK"}));
}

// The valuer's own copies of the folder (not the runs' lock files), by name.
std::vector<std::string> CopyNamesIn(const TKaString& folderPath)
{
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(Native(folderPath)))
        if (e.path().filename().string()[0] != '.')
            out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// One estimate open in two program folders (writable in one, only for
// reading in the other), both runs ended: the next start reopens both
// copies. Each window says which copy it shows; each keeps a copy of its
// own at the next auto-save (the two copies taken over go only then); and
// saving either over the file asks first, again whenever the other one has
// written it since.
TEST_F(RecoveryCopiesTest, TwoWindowsOfOneFileKeepACopyEachAndAskBeforeSaving)
{
    setenv("TZ", "UTC", 1);
    tzset();
    ShellMemoryOptions().SetBool("Program", "Auto save", false);
    const TKaString file = folder->File("dum.pos");
    WriteEstimate(file, "SAVED-BEFORE");
    SetTime(Native(file), 2026, 12, 14, 9, 0);
    const std::string writable = "dum[0A0B0C0D-00000001]{3333333333333333}.pos";
    const std::string readOnly = "dum[0A0B0C0D-00000001-R]{4444444444444444}.pos";
    WriteCopy(writable, "LV-1111", file);
    WriteCopy(readOnly, "LV-3333", file);
    SetTime(Native(dir) + writable, 2026, 12, 14, 10, 5);
    SetTime(Native(dir) + readOnly, 2026, 12, 14, 10, 7);
    boxes.boxes.clear();

    RecoverDocuments();
    VclTest::ProcessMessages();

    ASSERT_EQ(OpenNumbers(), (std::vector<std::string>{"LV-1111", "LV-3333"}));
    EXPECT_TRUE(boxes.boxes.empty());
    TKaDocument* first = nullptr;
    TKaDocument* second = nullptr;
    for (TKaDocument* d : KalixBasedApplication->GetDocuments())
        (std::string(dynamic_cast<TKaReview*>(d)->ReviewData.GetString("Číslo odhadu").c_str()) == "LV-1111"
             ? first
             : second) = d;
    ASSERT_TRUE(first && second);
    const std::string path = vestora_test::Raw(file);
    EXPECT_EQ(vestora_test::Raw(KaGetWindowCaption(first->Window)),
              "Posudek - " + path + " - kopie z 14.12.2026 10:05:00 (obnovený)");
    EXPECT_EQ(vestora_test::Raw(KaGetWindowCaption(second->Window)),
              "Posudek - " + path + " - kopie z 14.12.2026 10:07:00, otevřen jen pro čtení (obnovený)");
    shelltest::Screenshot(main, "recovery_two_windows_of_one_file");

    // The next auto-save: a copy each, under this run's mark; the copies
    // taken over are gone only now.
    RunAutoSave(main);
    WaitForAutoSave();
    const std::vector<std::string> copies = CopyNamesIn(dir);
    ASSERT_EQ(copies.size(), 2u) << (copies.empty() ? std::string() : copies[0]);
    const std::string mark = Utf8(RecoveryMark(dir));
    int withFirst = 0, withSecond = 0, markedReadOnly = 0;
    for (const std::string& c : copies) {
        EXPECT_NE(c.find(mark), std::string::npos) << c;
        const std::string bytes = readBytes(Native(dir) + c);
        withFirst += bytes.find("LV-1111") != std::string::npos;
        withSecond += bytes.find("LV-3333") != std::string::npos;
        if (std::regex_match(c, std::regex("dum\\[[0-9A-F]{8}-[0-9A-F]{8}-R(-B[0-9A-F]{1,16})?\\]\\{[0-9A-F]{16}\\}\\.pos")))
            markedReadOnly += bytes.find("LV-3333") != std::string::npos;
    }
    EXPECT_EQ(withFirst, 1);
    EXPECT_EQ(withSecond, 1);
    EXPECT_EQ(markedReadOnly, 1);

    // "Uložit" of either: the dialog offers the file, the question comes;
    // "Ne" shows the dialog again and writes nothing.
    const std::string question = "Soubor " + path +
                                 " byl po havárii programu obnoven ve více oknech a mohl být mezitím uložen z jiného "
                                 "z nich. Chcete jej opravdu přepsat?";
    int dialogs = 0;
    int dialogsWanted = 1;
    fileDialogs = vestora_test::ScopedHook(SetFileDialogHandler, [&](TOpenDialog* d) {
        if (++dialogs > dialogsWanted)
            return false;
        d->FileName = AnsiString(file.c_str());
        return true;
    });
    auto save = [&](TKaDocument* doc, std::vector<int> answers, int wanted) {
        KalixBasedApplication->ChangeActiveWnd(doc->Window);
        dialogs = 0;
        dialogsWanted = wanted;
        boxes.boxes.clear();
        boxes.answers.clear();
        for (int a : answers)
            boxes.answers.push_back(a);
        main->BSave->Click();
        VclTest::ProcessMessages();
    };
    struct Step {
        const char* what;
        TKaDocument* doc;
        int answer;        // 0: no question expected
        int dialogs;       // dialogs shown
        const char* file;  // what the file holds afterwards
    } steps[] = {
        {"the first window, Ne", first, KaBox::IdNo, 2, "SAVED-BEFORE"},
        {"the first window, Ano", first, KaBox::IdYes, 1, "LV-1111"},
        {"the first window again: it wrote the file itself", first, 0, 0, "LV-1111"},
        {"the second window, Ano", second, KaBox::IdYes, 1, "LV-3333"},
        {"the first window after the second wrote the file, Ne", first, KaBox::IdNo, 0, "LV-3333"},
        {"the first window after the second wrote the file, Ano", first, KaBox::IdYes, 0, "LV-1111"},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        save(st.doc, st.answer ? std::vector<int>{st.answer} : std::vector<int>{}, 1);
        if (st.answer) {
            ASSERT_EQ(boxes.boxes.size(), 1u) << vestora_test::Raw(boxes.boxes.back().Text);
            EXPECT_EQ(vestora_test::Raw(boxes.boxes[0].Text), question);
            EXPECT_EQ(vestora_test::Raw(boxes.boxes[0].Caption), "Upozornění");
        } else {
            EXPECT_TRUE(boxes.boxes.empty());
        }
        EXPECT_EQ(dialogs, st.dialogs);
        const std::string bytes = readBytes(Native(file));
        EXPECT_NE(bytes.find(st.file), std::string::npos);
    }

    // "Auto save" on: the window that wrote the file last (and nobody
    // since) is written there; the other keeps its copy.
    ShellMemoryOptions().SetBool("Program", "Auto save", true);
    dynamic_cast<TKaReview*>(first)->ReviewData.SetString("Číslo odhadu", "LV-1111-B");
    dynamic_cast<TKaReview*>(second)->ReviewData.SetString("Číslo odhadu", "LV-3333-B");
    first->Saved = second->Saved = false;
    boxes.boxes.clear();
    RunAutoSave(main);
    WaitForAutoSave();
    EXPECT_TRUE(boxes.boxes.empty());
    const std::string bytes = readBytes(Native(file));
    EXPECT_NE(bytes.find("LV-1111-B"), std::string::npos);
    EXPECT_EQ(bytes.find("LV-3333-B"), std::string::npos);
    int kept = 0;
    for (const std::string& c : CopyNamesIn(dir))
        kept += readBytes(Native(dir) + c).find("LV-3333-B") != std::string::npos;
    EXPECT_EQ(kept, 1);
    unsetenv("TZ");
    tzset();
}

// A document open only for reading (another program holds its file) gets
// its recovery copy at each auto-save once it is edited, "Auto save" on or
// off; its file stays as it was.
TEST_F(RecoveryCopiesTest, AnEditedReadOnlyDocumentGetsItsPeriodicCopy)
{
    for (const bool autoSave : {false, true}) {
        SCOPED_TRACE(autoSave ? "auto save on" : "auto save off");
        ShellMemoryOptions().SetBool("Program", "Auto save", autoSave);
        const TKaString file = folder->File(autoSave ? "drzeny2.pos" : "drzeny1.pos");
        WriteEstimate(file, "SAVED-BEFORE");
        TFileStream held(AnsiString(file.c_str()), TKaDocument::LockMode);
        KalixBasedApplication->OpenDocument(file);
        VclTest::ProcessMessages();
        auto* doc = dynamic_cast<TKaReview*>(KalixBasedApplication->GetActiveDocument());
        ASSERT_NE(doc, nullptr);
        ASSERT_TRUE(doc->ReadOnly);
        // Nothing edited, nothing to keep.
        RunAutoSave(main);
        WaitForAutoSave();
        EXPECT_TRUE(CopyNamesIn(dir).empty());

        doc->ReviewData.SetString("Číslo odhadu", "EDIT-READ-ONLY");
        doc->Saved = false;
        RunAutoSave(main);
        WaitForAutoSave();
        const std::vector<std::string> copies = CopyNamesIn(dir);
        ASSERT_EQ(copies.size(), 1u);
        const std::string stem = autoSave ? "drzeny2" : "drzeny1";
        EXPECT_TRUE(std::regex_match(copies[0],
                                     std::regex(stem + "\\[[0-9A-F]{8}-[0-9A-F]{8}-R(-B[0-9A-F]{1,16})?\\]\\{[0-9A-F]{16}\\}\\.pos")))
            << copies[0];
        EXPECT_NE(readBytes(Native(dir) + copies[0]).find("EDIT-READ-ONLY"), std::string::npos);
        EXPECT_EQ(readBytes(Native(file)).find("EDIT-READ-ONLY"), std::string::npos);
        EXPECT_TRUE(doc->ReadOnly);

        doc->Saved = true;
        VclTest::CloseWindow(doc->Window);
        VclTest::ProcessMessages();
        RunAutoSave(main);
        WaitForAutoSave();
        EXPECT_TRUE(CopyNamesIn(dir).empty());
    }
}

}  // namespace

// A read-only window that comes back from a copy based on an older version
// than the file holds: its caption gives the time of the version the copy
// is based on (the file as its document read it, 19:40:27), not the copy's
// own later time, so that read alone it does not pass for the newer one;
// its own copies carry that time on.
TEST_F(RecoveryCopiesTest, ARecoveredCopysCaptionGivesTheTimeOfTheVersionItIsBasedOn)
{
    setenv("TZ", "UTC", 1);
    tzset();
    ShellMemoryOptions().SetBool("Program", "Auto save", false);
    const TKaString file = folder->File("dum.pos");
    WriteEstimate(file, "SAVED-LATER");
    SetTime(Native(file), 2026, 12, 16, 19, 45);
    std::tm based{};
    based.tm_year = 2026 - 1900;
    based.tm_mon = 11;
    based.tm_mday = 16;
    based.tm_hour = 19;
    based.tm_min = 40;
    based.tm_sec = 27;
    const std::int64_t baseNs = static_cast<std::int64_t>(timegm(&based)) * 1000000000 + 250000000;
    char hex[24];
    std::snprintf(hex, sizeof hex, "%llX", static_cast<unsigned long long>(baseNs));
    const std::string name = std::string("dum[0A0B0C0D-00000001-R-B") + hex + "]{5555555555555555}.pos";
    EXPECT_EQ(BaseTimeOfCopyName(name), baseNs);
    WriteCopy(name, "LV-5555", file);
    SetTime(Native(dir) + name, 2026, 12, 16, 19, 41);
    boxes.boxes.clear();

    RecoverDocuments();
    VclTest::ProcessMessages();

    ASSERT_EQ(OpenNumbers(), (std::vector<std::string>{"LV-5555"}));
    TKaDocument* doc = KalixBasedApplication->GetDocuments()[0];
    EXPECT_EQ(vestora_test::Raw(KaGetWindowCaption(doc->Window)),
              "Posudek - " + vestora_test::Raw(file) +
                  " - kopie z 16.12.2026 19:40:27, otevřen jen pro čtení (obnovený)");

    RunAutoSave(main);
    WaitForAutoSave();
    int carried = 0;
    for (const std::string& c : CopyNamesIn(dir))
        carried += BaseTimeOfCopyName(c) == baseNs;
    EXPECT_EQ(carried, 1);
    unsetenv("TZ");
    tzset();
}
