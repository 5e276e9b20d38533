// A bank estimate whose file keeps a class of its municipality that is none
// of the three ("Místopis a rizika.Kategorie obce" 0, 4 or 200, as a damaged
// or foreign file may) opened through the main window: the lexicon's class
// is taken, as for an estimate that kept none; the valuer is told so once,
// when it opens; the automatic supervision coefficient follows the estimate
// again; "Uložit" writes the lexicon's class, and the estimate opened again
// says nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "BankWalkFixture.h"
#include "Kalix/core/Kadataobject.h"
#include "bank/pages/BankPagesInstall.h"
#include "model/Posudek.h"
#include "support/TestStrings.h"

using vestora_test::Utf8;

namespace {

namespace fs = std::filesystem;

class StoredClassWalk : public bankwalk::MainWindowWalk {
protected:
    StoredClassWalk() : MainWindowWalk("vestora_stored_class_walk", 1200, 900) {}
    void SetUp() override
    {
        MainWindowWalk::SetUp();
        InstallBankPages();
        InstallMainWindowHooks();
    }

    // The boxes shown since the last call, as text.
    std::vector<std::string> Told()
    {
        std::vector<std::string> told;
        for (const auto& b : boxes.boxes)
            told.push_back(Utf8(b.Text));
        boxes.boxes.clear();
        return told;
    }
};

TEST_F(StoredClassWalk, AStoredClassOutOfItsRangeIsTakenFromTheLexiconAndToldOnce)
{
    // The class the lexicon gives qz_supervize.pos's place (Radošovice, of
    // fewer than 1 000 inhabitants), and the automatic coefficient of the
    // estimate with it, as an estimate that kept none (255) opens with them.
    const fs::path stored = fs::path(VESTORA_TEST_DATA_DIR "/pos") / "qz_supervize.pos";
    const auto storeWithClass = [&](unsigned char cls, const fs::path& file) {
        fs::copy_file(stored, file, fs::copy_options::overwrite_existing);
        TKaReview* review = Open(file.string());
        EXPECT_NE(review, nullptr);
        if (!review)
            return;
        TKaDataObject* e = review->GetReviewData();
        // A kind of property whose coefficient the class decides (0,75 in
        // class 2, 0,60 in class 3).
        e->SetWord("Typ nemovitosti", 54);
        e->SetByte("Místopis a rizika.Kategorie obce", cls);
        e->SetBool("Supervize.Koeficient automaticky", true);
        e->SetDouble("Supervize.Koeficient nemovitosti", 1.0);
        review->WriteToFile(TKaString(Utf8ToCp1250(file.string()).c_str()));
        review->Saved = true;
        review->Window->CloseForm();
        VclTest::ProcessMessages();
    };
    const fs::path none = dir / "trida_255.pos";
    storeWithClass(255, none);
    Told();
    TKaReview* review = Open(none.string());
    ASSERT_NE(review, nullptr);
    EXPECT_TRUE(Told().empty()) << "an estimate that kept no class opens without a word";
    const unsigned char lexiconClass = review->GetReviewData()->GetByte("Místopis a rizika.Kategorie obce");
    const double coefficient = review->GetReviewData()->GetDouble("Supervize.Koeficient nemovitosti");
    EXPECT_EQ(lexiconClass, 3) << "Radošovice";
    EXPECT_NEAR(coefficient, 0.60, 1e-9);
    review->Saved = true;
    review->Window->CloseForm();
    VclTest::ProcessMessages();

    for (const unsigned cls : {0u, 4u, 200u}) {
        SCOPED_TRACE(cls);
        const fs::path file = dir / ("trida_" + std::to_string(cls) + ".pos");
        storeWithClass(static_cast<unsigned char>(cls), file);
        Told();
        review = Open(file.string());
        ASSERT_NE(review, nullptr);
        const std::vector<std::string> told = Told();
        ASSERT_EQ(told.size(), 1u) << "said once, at opening";
        EXPECT_EQ(told[0], Utf8(TKaString(("Posudek uvádí kategorii obce " + std::to_string(cls) +
                                           ", která neexistuje (kategorie obce jsou 1, 2 a 3). Kategorie obce "
                                           "Radošovice je převzata z lexikonu obcí: 3. Podle ní se počítá koeficient "
                                           "nemovitosti supervize a s ní se posudek uloží.")
                                              .c_str())));
        TKaDataObject* e = review->GetReviewData();
        EXPECT_EQ(e->GetByte("Místopis a rizika.Kategorie obce"), lexiconClass);
        EXPECT_NEAR(e->GetDouble("Supervize.Koeficient nemovitosti"), coefficient, 1e-9);
        // Pages shown and an edit computed tell nothing more.
        ShowPage(review, "Supervize");
        ShowPage(review, "Místopis a rizika");
        if (Globals->OnControlDataChanged)
            Globals->OnControlDataChanged(nullptr);
        EXPECT_TRUE(Told().empty());

        ASSERT_TRUE(SaveWithTheMenu(review));
        review->Window->CloseForm();
        VclTest::ProcessMessages();
        review = Open(file.string());
        ASSERT_NE(review, nullptr);
        EXPECT_TRUE(Told().empty()) << "the saved estimate keeps the lexicon's class";
        EXPECT_EQ(review->GetReviewData()->GetByte("Místopis a rizika.Kategorie obce"), lexiconClass);
        review->Saved = true;
        review->Window->CloseForm();
        VclTest::ProcessMessages();
    }
}

}  // namespace
