// The program's own files found damaged at start (the options, the
// equipment store, the e-filing register, the lexicon of towns): one box
// each, in the user's words, and the next start finds nothing to say. The
// real program, in a world of its own.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "test_startup_harness.h"
#include "DamagedLexicons.h"
#include "Kalix/core/Kadataobject.h"
#include "model/Posudek.h"
#include "model/ReviewTypes.h"
#include "platform/lexicon/Lexikon.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Streams.h"
#include "platform/win/Codepage.h"
#include "shell/OptionGroups.h"
#include "support/RecordedBoxes.h"
#include "support/TestPaths.h"

namespace {

using std::chrono_literals::operator""s;
using vestora_test::ProgramWorld;

// A box line of the message log as the box said it (its line breaks are
// two spaces there).
std::string DamagedStoresLine(const std::string& caption, std::string text)
{
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
        text.replace(at, 2, "  ");
    return caption + "\t" + text;
}

// Starts the program, lets it come up and ends it as the desktop does;
// answers the boxes it logged.
std::vector<std::string> DamagedStoresRun(ProgramWorld& world)
{
    std::remove(world.boxes.c_str());
    platform::StatusReceiver receiver;
    EXPECT_EQ(receiver.Bind(world.StatusPath()), 0);
    const pid_t pid = world.Start({});
    EXPECT_EQ(vestora_test::ReceiveStatus(receiver, 9, 60s).size(), 9u);
    EXPECT_EQ(world.Stop(pid), 0);
    return vestora_test::LogLines(world.boxes);
}

}  // namespace

TEST(ProgramStartWithDamagedStores, EachSaysSoOnceInTheUsersWords)
{
    ProgramWorld world;
    const std::string dataDir = world.DataFolder();
    std::string cmd = "mkdir -p '" + dataDir + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    // The options damaged after their first items, their backup sound.
    {
        TKaDataClassObject backup(&DC_OPTIONS);
        backup.SetString("User.Vypracoval", "ze zálohy");
        TMemoryStream ms;
        backup.Write(&ms);
        const std::string sound(static_cast<const char*>(ms.Memory()), static_cast<size_t>(ms.Size()));
        vestora_test::WriteText(dataDir + "Options.bak", sound);
        vestora_test::WriteText(dataDir + "Options.dat", sound.substr(0, 200) + std::string(sound.size() - 200, '\xFF'));
    }
    // The equipment store and the register damaged after their heads, and
    // so are their backups (the same disk).
    const std::string equipment = std::string("\x04\x1B\0\0\0", 5) + "Editor vybaveni p" + std::string(22, '\xFF');
    vestora_test::WriteText(dataDir + "Evyb_usr.dat", equipment);
    vestora_test::WriteText(dataDir + "Evyb_usr.bak", equipment);
    const std::string register_ =
        std::string("\x0C\0\0\0", 4) + "DC_QZ_PODANI" + std::string("\0\0\x02\0\0\0\x06\0\0", 9) + std::string(25, '\xFF');
    vestora_test::WriteText(dataDir + "Podatelna.dat", register_);
    vestora_test::WriteText(dataDir + "Podatelna.bak", register_);

    const std::vector<std::string> boxes = DamagedStoresRun(world);
    const std::string equipmentFile = dataDir + "Evyb_usr.dat";
    const std::vector<std::string> expected = {
        DamagedStoresLine("Upozornění", "Soubor je poškozený nebo neúplný.\r\n"
                                        "Nastavení programu se podařilo obnovit, ze záložního souboru."),
        DamagedStoresLine("Chyba", "Soubor " + equipmentFile +
                                       " s daty editoru vybavení se nepodařilo načíst. Nastala chyba:\r\n"
                                       "Soubor editoru vybavení obsahuje chybná data\r\n"
                                       "Data editoru vybavení se nepodařilo obnovit, ze záložního souboru. Chyba:\r\n"
                                       "Soubor editoru vybavení obsahuje chybná data\r\n\r\n"
                                       "Program Vestora se nyní spustí, ale data editoru vybavení nebudou načtena."),
        DamagedStoresLine("Chyba", "Soubor s daty Dorveny (o odeslaných odhadech) se nepodařilo načíst. Nastala "
                                   "chyba:\r\nSoubor je poškozený nebo neúplný.\r\n"
                                   "Data Dorveny (o odeslaných odhadech) se nepodařilo obnovit, ze záložního souboru. "
                                   "Chyba:\r\nSoubor je poškozený nebo neúplný.\r\n\r\n"),
    };
    // The log is UTF-8, and so are the expected lines above (the source's
    // literals are code page 1250 bytes).
    std::vector<std::string> expectedUtf8;
    for (const std::string& line : expected)
        expectedUtf8.push_back(Cp1250ToUtf8(line));
    EXPECT_EQ(boxes, expectedUtf8);
    // The pictures of the three boxes as the user sees them.
    const char* const pictures[] = {"damaged_options_box", "damaged_equipment_box", "damaged_register_box"};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const std::size_t tab = expected[i].find('\t');
        std::string text = expected[i].substr(tab + 1);
        for (std::size_t at = text.find("  "); at != std::string::npos; at = text.find("  ", at + 2))
            text.replace(at, 2, "\r\n");
        const std::string caption = expected[i].substr(0, tab);
        EXPECT_TRUE(SaveMessageBoxImage(AnsiString(text.c_str()), AnsiString(caption.c_str()),
                                        MB_OK | (i == 0 ? MB_ICONWARNING : MB_ICONERROR),
                                        AnsiString((vestora_test::ScreensDir() + "/" + pictures[i] + ".png").c_str())));
    }
    for (const std::string& box : boxes) {
        EXPECT_EQ(box.find("DC_"), std::string::npos) << box;
        EXPECT_EQ(box.find("["), std::string::npos) << box;
        EXPECT_EQ(box.find("proudu"), std::string::npos) << box;
    }
    // The damaged files are kept aside for a closer look.
    EXPECT_EQ(vestora_test::ReadText(dataDir + "Evyb_usr.err"), equipment);
    EXPECT_EQ(vestora_test::ReadText(dataDir + "Podatelna.err"), register_);

    // Said once: the next start has nothing to say.
    const std::vector<std::string> again = DamagedStoresRun(world);
    EXPECT_TRUE(again.empty()) << (again.empty() ? "" : again[0]);
}

// The report profiles of the program folder damaged: named once, in the
// report engine's words, and the start comes to its end.
TEST(ProgramStartWithDamagedProfiles, NamedOnceAndTheStartEnds)
{
    ProgramWorld world;
    vestora_test::WriteText(world.program + "sysprof.dat", std::string("\x07\0\0\0\xFF\xFF", 6));
    vestora_test::WriteText(world.program + "sysvar.rtf", "{\\rtf1 }");
    const std::vector<std::string> boxes = DamagedStoresRun(world);
    const std::string head = Cp1250ToUtf8(DamagedStoresLine(
        "Chyba", "Soubor " + world.program + "sysprof.dat s výstupními šablonami se nepodařilo načíst. Nastala chyba:\r\n"
                 "Soubor je zkrácený nebo poškozený."));
    ASSERT_EQ(boxes.size(), 1u) << (boxes.empty() ? "" : boxes[0]);
    EXPECT_EQ(boxes[0].rfind(head, 0), 0u) << boxes[0];
}

// The lexicon of the program folder damaged: a damaged header is named at
// the start, a page damaged deep in the file once the window is up (the
// start reads only what opening needs), each once and in the same words.
TEST(ProgramStartWithDamagedLexicon, NamedOnceInTheSameWords)
{
    const shelltest::DamagedLexicons lexicons = shelltest::MakeDamagedLexicons();
    const std::string& deep = lexicons.deep;
    const std::string& header = lexicons.header;
    for (const std::string* bytes : {&header, &deep}) {
        SCOPED_TRACE(bytes == &deep ? "deep" : "header");
        ProgramWorld world;
        // The world's lexicon is a link to the built one: replaced, not
        // written through.
        const std::string lexikon = world.program + "Lexikon.db";
        ASSERT_EQ(std::remove(lexikon.c_str()), 0);
        vestora_test::WriteText(lexikon, *bytes);
        platform::StatusReceiver receiver;
        ASSERT_EQ(receiver.Bind(world.StatusPath()), 0);
        const pid_t pid = world.Start({});
        EXPECT_EQ(vestora_test::ReceiveStatus(receiver, 9, 60s).size(), 9u);
        const std::string expected = Cp1250ToUtf8(DamagedStoresLine(
            "Chyba", "Soubor " + lexikon + " s lexikonem měst a obcí se nepodařilo načíst. Nastala chyba:\r\n"
                     "Soubor lexikonu měst a obcí je poškozený nebo nepatří této verzi programu.\r\n"));
        // The deep page: named by the worker once the window is up.
        for (int i = 0; i < 600 && vestora_test::LogLines(world.boxes).empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Long enough for a second box, should one come.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        EXPECT_EQ(world.Stop(pid), 0);
        EXPECT_EQ(vestora_test::LogLines(world.boxes), std::vector<std::string>{expected});
    }
}

// The lexicon damaged (deep in the file, cut short, its header spoiled) and
// the program started with an estimate on its command line, as a double
// click in the file manager starts it: the damage is named once, in the
// words of a start without an estimate, and the main window shows the
// estimate.
TEST(ProgramStartWithDamagedLexicon, AnEstimateOnTheCommandLineOpensAfterOneBox)
{
    const shelltest::DamagedLexicons lexicons = shelltest::MakeDamagedLexicons();
    const struct {
        const char* name;
        std::string bytes;
        const char* estimate;
    } cases[] = {
        {"deep", lexicons.deep, "qz_dum.pos"},
        {"cut", lexicons.shipped.substr(0, lexicons.shipped.size() / 2), "qz_dum.pos"},
        {"header", lexicons.header, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramWorld world;
        std::filesystem::remove(world.Executable());
        std::filesystem::copy_file(vestora_test::TestProgramsDir() + "/vestora_driven", world.Executable());
        const std::string lexikon = world.program + "Lexikon.db";
        ASSERT_EQ(std::remove(lexikon.c_str()), 0);
        vestora_test::WriteText(lexikon, c.bytes);
        // A bank estimate, or one under a decree.
        const std::string doc = world.root + "odhad z prohlizece.pos";
        if (c.estimate) {
            std::filesystem::copy_file(std::string(VESTORA_TEST_DATA_DIR "/pos/") + c.estimate, doc);
        } else {
            SetLexikonDatabasePath(std::string(VESTORA_PROGRAM_DIR) + "/Lexikon.db");
            RegisterReviewTypes();
            TKaReview review(GetReviewTypeVyhlaska640());
            review.ReviewData.SetString("Číslo odhadu", "Z-PROHLIZECE");
            review.WriteToFile(TKaString(Utf8ToCp1250(doc).c_str()));
            review.CloseStream();
        }
        const std::string notes = world.root + "notes.txt";
        world.extraEnv = {"VESTORA_DRIVE=shown", "VESTORA_DRIVE_NOTES=" + notes};
        const pid_t pid = world.Start({doc});
        // The window with the estimate, once the message loop runs.
        for (int i = 0; i < 1200 && vestora_test::ReadText(notes).find("captions noted\n") == std::string::npos; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Long enough for the worker that reads the lexicon's pages.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        const std::string shown = vestora_test::ReadText(notes);
        EXPECT_EQ(shown.rfind("caption: ", 0), 0u) << shown;
        EXPECT_NE(shown.find(doc + "\ncaptions noted\n"), std::string::npos) << shown;
        EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 2) << shown;
        const std::string expected = Cp1250ToUtf8(DamagedStoresLine(
            "Chyba", "Soubor " + lexikon + " s lexikonem měst a obcí se nepodařilo načíst. Nastala chyba:\r\n"
                     "Soubor lexikonu měst a obcí je poškozený nebo nepatří této verzi programu.\r\n"));
        EXPECT_EQ(vestora_test::LogLines(world.boxes), std::vector<std::string>{expected});
        EXPECT_EQ(world.Stop(pid), 0);
    }
}
