// Damaged files of the program folder that start-up reads (paragraph styles,
// the lexicon of towns) are named in a message each; sound or missing files
// give none.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "DamagedLexicons.h"
#include "platform/lexicon/Lexikon.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Testing.h"
#include "shell/ProgramFileCheck.h"

namespace fs = std::filesystem;

namespace {

std::string Folder()
{
    const char* tmp = std::getenv("TMPDIR");
    const std::string d = std::string(tmp && *tmp ? tmp : "/tmp") + "/program_files/";
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

std::string ReadProgramFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void Write(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

struct LexikonPath {
    ~LexikonPath() { SetLexikonDatabasePath(""); }
};

TEST(ProgramFiles, DamagedStylesAndLexiconAreNamed)
{
    const std::string d = Folder();
    const std::string shipped = ReadProgramFile(std::string(VESTORA_PROGRAM_DIR) + "/Lexikon.db");
    ASSERT_GT(shipped.size(), 4096u);
    const std::string goodStyles = "[WPTOOLS-STYLES]\r\n[Nadpis]\r\nSize=14\r\nBold=1\r\n";
    LexikonPath restore;
    struct Case {
        const char* what;
        std::string styles;   // empty: no file
        std::string lexikon;  // empty: no file
        std::vector<std::string> messages;
    };
    const std::string stylesHead = "Soubor " + d + "kastyles.ini se styly odstavců se nepodařilo načíst. "
                                   "Nastala chyba:\r\n";
    const Case cases[] = {
        {"all sound", goodStyles, shipped, {}},
        {"none there", "", "", {}},
        {"styles cut", goodStyles.substr(0, goodStyles.size() - 5), shipped,
         {stylesHead + "Soubor je zkrácený.\r\n"}},
        {"styles of another kind", "Size=14\r\n", "", {stylesHead + "Soubor neobsahuje styly odstavců.\r\n"}},
        {"lexicon cut", goodStyles, shipped.substr(0, shipped.size() / 2),
         {"Soubor " + d + "Lexikon4.db s lexikonem měst a obcí se nepodařilo načíst. Nastala chyba:\r\n"
          "Soubor lexikonu měst a obcí je poškozený nebo nepatří této verzi programu.\r\n"}},
        {"lexicon garbage, styles blank", " ", std::string(8192, 'x'),
         {stylesHead + "Soubor neobsahuje styly odstavců.\r\n",
          "Soubor " + d + "Lexikon5.db s lexikonem měst a obcí se nepodařilo načíst. Nastala chyba:\r\n"
          "Soubor lexikonu měst a obcí je poškozený nebo nepatří této verzi programu.\r\n"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A lexicon of its own name per case: an opened one is kept by name.
        const std::string lexikon = d + "Lexikon" + std::to_string(n++) + ".db";
        fs::remove(d + "kastyles.ini");
        if (!c.styles.empty())
            Write(d + "kastyles.ini", c.styles);
        if (!c.lexikon.empty())
            Write(lexikon, c.lexikon);
        SetLexikonDatabasePath(lexikon);
        EXPECT_EQ(DamagedProgramFileMessages((d + "kastyles.ini").c_str()), c.messages) << c.what;
    }
}

// The check begun beside the building of the main window gives what the
// check at its place gives: for the file it was begun for, once; for any
// other file, or taken a second time, the file is checked at once.
TEST(ProgramFiles, TheCheckBegunEarlyNamesWhatTheFilesHoldWhenTaken)
{
    const std::string d = Folder();
    LexikonPath restore;
    SetLexikonDatabasePath(d + "Lexikon.db");
    const std::string stylesHead = "Soubor " + d + "kastyles.ini se styly odstavců se nepodařilo načíst. "
                                   "Nastala chyba:\r\n";
    const std::string cut = stylesHead + "Soubor je zkrácený.\r\n";
    Write(d + "kastyles.ini", "[WPTOOLS-STYLES]\r\n[Nadpis]\r\nSize=14");
    const TKaString styles((d + "kastyles.ini").c_str());

    BeginDamagedProgramFileCheck(styles);
    EXPECT_EQ(TakeDamagedProgramFileMessages(styles), std::vector<std::string>{cut});
    // Taken: the file as it is now.
    Write(d + "kastyles.ini", "[WPTOOLS-STYLES]\r\n[Nadpis]\r\nSize=14\r\n");
    EXPECT_EQ(TakeDamagedProgramFileMessages(styles), std::vector<std::string>{});

    // Begun for one file, taken for another: the other is checked.
    Write(d + "other.ini", "Size=14\r\n");
    BeginDamagedProgramFileCheck(styles);
    EXPECT_EQ(TakeDamagedProgramFileMessages((d + "other.ini").c_str()),
              std::vector<std::string>{"Soubor " + d +
                                       "other.ini se styly odstavců se nepodařilo načíst. Nastala chyba:\r\n"
                                       "Soubor neobsahuje styly odstavců.\r\n"});
}

// The start reads of the lexicon what opening it needs: a page damaged deep
// in the file is not named then, but once the window is up (the worker
// that reads the pages whole, its box shown from the message loop), in the
// words a damaged header is named with at the start, which the worker does
// not name a second time.
TEST(ProgramFiles, ALexiconDamagedDeepIsNamedAfterTheStartInTheSameWords)
{
    const std::string d = Folder();
    const shelltest::DamagedLexicons lexicons = shelltest::MakeDamagedLexicons();
    const std::string& shipped = lexicons.shipped;
    const std::string& deep = lexicons.deep;
    const std::string& header = lexicons.header;
    LexikonPath restore;
    const auto named = [&](const std::string& file) {
        return std::vector<std::string>{
            "Soubor " + d + file + " s lexikonem měst a obcí se nepodařilo načíst. Nastala chyba:\r\n"
            "Soubor lexikonu měst a obcí je poškozený nebo nepatří této verzi programu.\r\n"};
    };
    const struct {
        const char* file;
        std::string bytes;
        std::vector<std::string> atStart, afterwards;
    } cases[] = {
        {"Lexikon.db", shipped, {}, {}},
        {"Lexikon-deep.db", deep, {}, named("Lexikon-deep.db")},
        {"Lexikon-header.db", header, named("Lexikon-header.db"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Write(d + c.file, c.bytes);
        SetLexikonDatabasePath(d + c.file);
        EXPECT_EQ(DamagedProgramFileMessages(""), c.atStart);
        EXPECT_EQ(DamagedLexikonPageMessages(), c.afterwards);

        // The worker, its box from the message loop.
        TRecordingMessageBoxUI shown;
        TScopedMessageBoxUI scoped(&shown);
        StartLexikonPageCheck();
        EndLexikonPageCheck();  // waits for the worker; shows nothing after it
        VclTest::ProcessMessages();
        EXPECT_TRUE(shown.Boxes.empty());
        StartLexikonPageCheck();
        std::vector<std::string> boxes;
        for (int i = 0; i < 3000 && boxes.size() < c.afterwards.size(); ++i) {
            VclTest::ProcessMessages();
            boxes.clear();
            for (const auto& b : shown.Boxes) {
                EXPECT_EQ(std::string(b.Caption.c_str()), "Chyba");
                EXPECT_EQ(b.Flags, static_cast<UINT>(MB_OK | MB_ICONERROR));
                boxes.push_back(b.Text.c_str());
            }
            if (boxes.size() < c.afterwards.size())
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EndLexikonPageCheck();
        VclTest::ProcessMessages();
        EXPECT_EQ(shown.Boxes.size(), c.afterwards.size());
        EXPECT_EQ(boxes, c.afterwards);
    }
}

}  // namespace
