// Damaged files as a user meets them: an estimate opened through the open
// command gives one box, the failure chain's ("Nastala výjimka"),
// in the user's words (never the names of the program's own data items).
#include <fstream>
#include <sstream>

#include "ShellFixture.h"
#include "model/Posudek.h"
#include "model/ReviewTypes.h"

using shelltest::Native;
using vestora_test::ScreensDir;
using shelltest::ShellFixture;

namespace {

class DamagedFileTest : public ShellFixture {};

std::string DamagedFileBytes(const TKaString& path)
{
    std::ifstream in(Native(path), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void DamagedFilePut(const TKaString& path, const std::string& bytes)
{
    std::ofstream(Native(path), std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace

TEST_F(DamagedFileTest, ADamagedEstimateOpenedThroughTheOpenCommandGivesOneErrorBox)
{
    const TKaString sound = folder->File("dum.pos");
    {
        TKaReview review(GetReviewTypeVyhlaska640());
        review.ReviewData.SetString("Číslo odhadu", "12/2026");
        review.WriteToFile(sound);
        review.CloseStream();
    }
    const std::string bytes = DamagedFileBytes(sound);
    ASSERT_GT(bytes.size(), 400u);
    // The header and the review's first items whole, then the rest
    // overwritten (a disk's bad block) or missing (a copy cut short).
    std::string overwritten = bytes;
    for (std::size_t i = 200; i < overwritten.size(); ++i)
        overwritten[i] = '\xFF';
    const struct {
        const char* what;
        std::string body;
    } cases[] = {
        {"cut short", bytes.substr(0, bytes.size() * 2 / 3)},
        {"overwritten after its start", overwritten},
    };
    const TKaString damaged = folder->File("poškozený.pos");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DamagedFilePut(damaged, c.body);
        boxes.Clear();
        AnswerFileDialog(damaged, 1);
        ASSERT_TRUE(main->BOpen->Visible && main->BOpen->Enabled);
        main->BOpen->Click();
        VclTest::ProcessMessages();
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.captions[0], "Nastala výjimka");
        EXPECT_EQ(boxes.texts[0], "Soubor nelze načíst - soubor je poškozený nebo neúplný");
        EXPECT_EQ(boxes.flags[0] & 0xF0u, static_cast<unsigned>(KaBox::IconError));
        EXPECT_EQ(DocumentCount(), 0);
    }
    EXPECT_TRUE(SaveMessageBoxImage(AnsiString(boxes.texts[0].c_str()), AnsiString(boxes.captions[0].c_str()),
                                    boxes.flags[0],
                                    AnsiString((ScreensDir() + "/damaged_estimate_box.png").c_str())));
    // The sound file still opens.
    boxes.Clear();
    AnswerFileDialog(sound, 1);
    main->BOpen->Click();
    VclTest::ProcessMessages();
    EXPECT_TRUE(boxes.boxes.empty()) << (boxes.texts.empty() ? "" : boxes.texts[0]);
    EXPECT_EQ(DocumentCount(), 1);
}
