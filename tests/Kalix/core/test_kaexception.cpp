// The library's exceptions, the protected region, the chained failure box and
// the technical report.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <thread>

#include "Kalix/core/Kaexception.h"
#include "support/ScopedHook.h"
#include "support/TestStrings.h"

using vestora_test::Raw;

namespace {

using ::testing::_;
using ::testing::HasSubstr;
using ::testing::Return;

// Follows a failure from the throw to the text the user sees. KaProtect runs a body; when it
// throws, the failure is recorded in a slot kept per thread and the handler runs. An
// ENextException built after that takes the slot's failure as its cause, and the chain or the
// technical report is turned into text for the installed message sink. The cause must therefore be
// recorded before the ENextException is created. The strict mock fails a test on a box it did not
// expect.
class MockSink : public IKaMessageSink {
public:
    MOCK_METHOD(int, ShowMessageBox, (const TKaString& text, const TKaString& caption, unsigned flags), (override));
};

// Installs a mock sink for the test and restores the previous one.
class KaExceptionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        hook_ = vestora_test::ScopedHook(SetKaMessageSink, &sink_);
        // The slot outlives a test, so a failure left by an earlier one would show up where an
        // empty slot is expected.
        KaClearLastException();
    }

    ::testing::StrictMock<MockSink> sink_;
    // Declared after sink_ so that it is destroyed first: the previous sink is back in place
    // before the mock dies.
    vestora_test::ScopedHook hook_;
};
TEST_F(KaExceptionTest, ThrowSiteTravelsWithTheException)
{
    int line = 0;
    try {
        // Has to stay directly above the throw, because the expected line is computed as the next
        // one.
        line = __LINE__ + 1;
        KA_THROW("Chyba");
    } catch (const EKaException& e) {
        EXPECT_STREQ(e.Message.c_str(), "Chyba");
        EXPECT_THAT(e.File(), HasSubstr("test_kaexception.cpp"));
        EXPECT_EQ(e.Line(), line);
    }
    try {
        line = __LINE__ + 1;
        // Thrown without the macro: the plain constructor call must note its file and line as
        // well. Catching by reference to the base keeps the dynamic type for the cast below.
        throw EKaException(TKaString("Jiná chyba"));
    } catch (const Exception& e) {
        const EKaException* ka = dynamic_cast<const EKaException*>(&e);
        ASSERT_NE(ka, nullptr);
        EXPECT_THAT(ka->File(), HasSubstr("test_kaexception.cpp"));
        EXPECT_EQ(ka->Line(), line);
        EXPECT_STREQ(e.what(), "Jiná chyba");
    }
}

TEST_F(KaExceptionTest, ChainOfReadFailureInOneBox)
{
    // The chain text joins the links with " - " and raises the first letter, so "soubor" becomes
    // "Soubor".
    EXPECT_CALL(sink_, ShowMessageBox(TKaString("Soubor nelze načíst - Špatná délka načítaných dat"),
                                      TKaString("Nastala výjimka"), KaBox::IconError | KaBox::TaskModal))
        .WillOnce(Return(KaBox::IdOk));
    const bool ok = KaProtect([] { KA_THROW("Špatná délka načítaných dat"); },
                              [] {
                                  ENextException next("soubor nelze načíst");
                                  // ASSERT leaves just this lambda. The box is then not shown, and
                                  // the unmet expectation fails too.
                                  ASSERT_NE(next.Next(), nullptr);
                                  EXPECT_NE(dynamic_cast<EKaException*>(next.Next()), nullptr);
                                  ShowExceptionChain(next);
                              });
    EXPECT_FALSE(ok);
}

TEST_F(KaExceptionTest, FailureThatIsNoLibraryExceptionHasNoNext)
{
    // std::bad_alloc adds no link, so the box holds just the outer text; its class name is still
    // kept in the record.
    EXPECT_CALL(sink_, ShowMessageBox(TKaString("Soubor nelze uložit"), _, _)).WillOnce(Return(KaBox::IdOk));
    KaProtect([] { throw std::bad_alloc(); },
              [] {
                  ENextException next("soubor nelze uložit");
                  EXPECT_EQ(next.Next(), nullptr);
                  EXPECT_EQ(Raw(next.Record().ClassName), "std::bad_alloc");
                  ShowExceptionChain(next);
              });
}

TEST_F(KaExceptionTest, ChainOfThreeLinks)
{
    EXPECT_CALL(sink_, ShowMessageBox(TKaString("Vnější - prostřední - vnitřní"), _, _)).WillOnce(Return(1));
    KaProtect(
        [] {
            // The inner handler's own throw leaves the inner region and is recorded by the outer
            // one. "prostřední" already carries "vnitřní", and "vnější" then takes "prostřední" as
            // its cause, which gives three links, outermost first.
            KaProtect([] { KA_THROW("vnitřní"); }, [] { throw ENextException("prostřední"); });
        },
        [] { ShowExceptionChain(ENextException("vnější")); });
}

TEST_F(KaExceptionTest, NextOutlivesTheSlot)
{
    // The cause stays valid after the slot has moved on to other failures.
    KaProtect([] { KA_THROW("příčina"); }, [] {});
    // Must be built while the slot still holds "příčina"; the next two lines empty the slot and
    // fill it with another failure.
    ENextException copy("důsledek");
    KaClearLastException();
    KaProtect([] { throw std::runtime_error("jiná"); }, [] {});
    ENextException second(copy);
    ASSERT_NE(second.Next(), nullptr);
    EXPECT_STREQ(second.Next()->Message.c_str(), "příčina");
    EXPECT_EQ(Raw(ExceptionChainText(second)), "Důsledek - příčina");
}

// A read error of a damaged file names the program's own items; the user
// reads that the file is damaged, in a chain too. Other failures keep their
// text.
TEST_F(KaExceptionTest, AReadErrorReachesTheUserAsADamagedFile)
{
    // The whole message is replaced, including the item name in brackets. The first letter stays
    // small here, since capitals are added when the chain is joined.
    EXPECT_EQ(Raw(FailureTextForUser(EReadError("Chyba při čtení z proudu [DC_TEST_INPUT]"))),
              "soubor je poškozený nebo neúplný");
    EXPECT_EQ(Raw(FailureTextForUser(EKaException("soubor x.pos není dokumentem programu Vestora"))),
              "soubor x.pos není dokumentem programu Vestora");
    EXPECT_EQ(Raw(FailureTextForUser(std::runtime_error("jiná"))), "jiná");
    KaProtect([] { throw EReadError("Chyba při čtení z proudu [typ položky]"); }, [] {});
    ENextException chain("soubor nelze načíst");
    EXPECT_EQ(Raw(ExceptionChainText(chain)), "Soubor nelze načíst - soubor je poškozený nebo neúplný");
}

TEST_F(KaExceptionTest, ProtectedRegionPassesAndRethrows)
{
    bool handled = false;
    EXPECT_TRUE(KaProtect([] {}, [&] { handled = true; }));
    EXPECT_FALSE(handled);
    EXPECT_EQ(KaLastException(), nullptr);

    // A bare throw needs an exception being handled, so KaProtect has to call the handler while
    // the int is still caught. The record is made before the handler runs and stays after the
    // rethrow.
    EXPECT_THROW(KaProtect([] { throw 42; }, [] { throw; }), int);
    ASSERT_NE(KaLastException(), nullptr);
    EXPECT_EQ(Raw(KaLastException()->ClassName), "int");
}

TEST_F(KaExceptionTest, TechnicalReportOfALibraryException)
{
    int line = 0;
    KaProtect(
        [&] {
            line = __LINE__ + 1;
            KA_THROW("Chybná verze");
        },
        [] {});
    const TKaFailureRecord* last = KaLastException();
    ASSERT_NE(last, nullptr);
    const std::string report = Raw(ExceptionReportText(*last));
    EXPECT_THAT(report, HasSubstr("  Exception Class:        \tEKaException\n"));
    EXPECT_THAT(report, HasSubstr("  Message: Chybná verze\n\n"));
    EXPECT_THAT(report, HasSubstr("test_kaexception.cpp\n"));
    EXPECT_THAT(report, HasSubstr("  Source Line:            \t" + std::to_string(line) + "\n"));

    // ShowExceptionReport takes no argument and reads the slot, so its box must equal the report
    // built from the same record.
    EXPECT_CALL(sink_, ShowMessageBox(ExceptionReportText(*last), TKaString("Nastala výjimka"),
                                      KaBox::IconError | KaBox::TaskModal))
        .WillOnce(Return(1));
    ShowExceptionReport();
}

TEST_F(KaExceptionTest, TechnicalReportOfAnUnknownFailure)
{
    KaProtect([] { throw 3.5; }, [] {});
    const std::string report = Raw(ExceptionReportText(*KaLastException()));
    // A thrown double has neither a message nor a source place, so the report is the class line
    // alone.
    EXPECT_EQ(report, "  Exception Class:        \tdouble\n");

    // A record can also be made straight from an exception pointer, without a protected region. A
    // standard exception adds its what() text but no file or line.
    const std::string std = Raw(ExceptionReportText(KaRecordException(std::make_exception_ptr(std::out_of_range("mimo")))));
    EXPECT_EQ(std, "  Exception Class:        \tstd::out_of_range\n  Message: mimo\n\n");
}

TEST_F(KaExceptionTest, SlotIsPerThread)
{
    KaProtect([] { KA_THROW("hlavní vlákno"); }, [] {});
    std::string other;
    std::thread worker([&] {
        KaProtect([] { KA_THROW("pracovní vlákno"); }, [] {});
        // Read inside the worker, because KaLastException gives the calling thread's slot. The
        // join below makes the string ready to read without a lock.
        other = Raw(KaLastException()->Message);
    });
    worker.join();
    EXPECT_EQ(other, "pracovní vlákno");
    EXPECT_EQ(Raw(KaLastException()->Message), "hlavní vlákno");
}

TEST_F(KaExceptionTest, ShortTextIsBounded)
{
    ENextException e("x");
    EXPECT_TRUE(e.ShortText().IsEmpty());
    // 300 characters are cut to 255, and the copy below carries the cut text.
    e.SetShortText(TKaString(std::string(300, 'a').c_str()));
    EXPECT_EQ(e.ShortText().Length(), 255u);
    ENextException copy(e);
    EXPECT_EQ(copy.ShortText(), e.ShortText());
}

TEST(KaMessageSink, DefaultSinkRecordsAndAnswersTheDefaultButton)
{
    TKaDefaultMessageSink& sink = KaDefaultMessageSink();
    sink.SetPrint(false);
    sink.ClearBoxes();
    // A null sink selects the default one, which is a shared object; its boxes and print setting
    // are therefore reset before and after the test.
    vestora_test::ScopedHook defaultSink(SetKaMessageSink, nullptr);
    EXPECT_EQ(GetKaMessageSink(), &sink);
    EXPECT_EQ(KaMessageBox("Uložit?", "Dotaz", KaBox::YesNo | KaBox::IconQuestion), KaBox::IdYes);
    // The added 0x100 moves the answer from IdYes to IdNo, so the default button depends on the
    // flags and not just on the button set.
    EXPECT_EQ(KaMessageBox("Uložit?", "Dotaz", KaBox::YesNo | 0x100), KaBox::IdNo);
    EXPECT_EQ(KaMessageBox("Hotovo", "Info", KaBox::Ok), KaBox::IdOk);
    const auto boxes = sink.Boxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].Text, "Uložit?");
    EXPECT_EQ(boxes[0].Caption, "Dotaz");
    EXPECT_EQ(boxes[2].Flags, KaBox::Ok);
    sink.ClearBoxes();
    sink.SetPrint(true);
}

}  // namespace
