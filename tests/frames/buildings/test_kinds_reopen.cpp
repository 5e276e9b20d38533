// A stored object opened again without edits leaves its data as stored:
// the frames' loading runs no rule that writes.
#include "KindsFixture.h"
#include "Kalix/core/KaItemMiss.h"
#include "frames/buildings/FBudovaFrame.h"
#include "frames/buildings/FDomekFrame.h"
#include "frames/buildings/FStudnaFrame.h"
#include "frames/buildings/FUpravaFrame.h"
#include "platform/vcl/Streams.h"

using kindstest::KindFrameTest;

namespace {

using ReopenTest = KindFrameTest;

std::string Snapshot(TKaReview* review)
{
    TMemoryStream stream;
    review->Write(&stream);
    return std::string(static_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
}

TEST_F(ReopenTest, OpeningAgainWritesNothing)
{
    struct Case {
        const char* stem;
        unsigned char d;
    };
    for (const Case& c : {Case{"Budova ", 10}, Case{"Byt v budově ", 8}, Case{"Domek ", 10}, Case{"Garáž ", 5},
                          Case{"Studna ", 10}, Case{"Uprava ", 1}, Case{"Ing stavba ", 10}, Case{"Ing stavba ", 1},
                          Case{"Hrbitov ", 10}, Case{"Stavba z více konstrukčních systémů ", 8},
                          Case{"Výnosová metoda ", 10}, Case{"Byt v hale ", 10}, Case{"Jina stavba ", 2}}) {
        SCOPED_TRACE(std::string(c.stem) + DecreeShortNumber(c.d));
        TFrame* first = Open<TFrame>(c.stem, c.d);
        ASSERT_NE(first, nullptr);
        // Stored values a rule could rewrite on loading; a kind whose class
        // lacks one of them keeps nothing of it.
        MayBeAbsent(Input())->SetWord("Pumpy stari", 30);
        MayBeAbsent(Input())->SetWord("Pumpy celk ziv", 20);
        MayBeAbsent(Input())->SetDouble("Jed cena", 123.0);
        CloseWindow();
        const std::string before = Snapshot(review.get());
        window = OpenObjectWindow(object, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        VclTest::ProcessMessages();
        ASSERT_NE(window->MethodFrame(), nullptr);
        CloseWindow();
        EXPECT_EQ(Snapshot(review.get()), before);
    }
}

}  // namespace
