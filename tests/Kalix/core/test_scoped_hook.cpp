// The tests' hook guard: a hook set for a scope is put back however the scope
// ends, a failed assertion included, so one failing test cannot change the
// tests after it.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "Kalix/core/Kaexception.h"
#include "support/ScopedHook.h"

using vestora_test::ScopedHook;

namespace {

class CountingSink : public IKaMessageSink {
public:
    int ShowMessageBox(const TKaString&, const TKaString&, unsigned) override
    {
        ++shown;
        return 0;
    }
    int shown = 0;
};

CountingSink g_scopeSink;

// The body of a test that sets the message sink and then fails an ASSERT,
// which returns from the body before anything after it runs.
void FailInsideTheScope()
{
    ScopedHook sink(SetKaMessageSink, &g_scopeSink);
    ASSERT_EQ(GetKaMessageSink(), nullptr) << "the sink is the test's own";
    SetKaMessageSink(nullptr);  // a restore by hand here is never reached
}

// A hook whose setter answers nothing (with its getter), and one read and
// set by two calls.
std::string g_voidHook;
void SetVoidHook(const std::string& value) { g_voidHook = value; }
std::string VoidHook() { return g_voidHook; }
int g_pairedHook = 7;
std::function<int()> g_slot;
int PairedHook() { return g_pairedHook; }
void SetPairedHook(int value) { g_pairedHook = value; }

}  // namespace

TEST(ScopedHook, AFailedAssertionInsideTheScopeLeavesTheHookPutBack)
{
    IKaMessageSink* const before = GetKaMessageSink();
    ASSERT_NE(before, &g_scopeSink);
    EXPECT_FATAL_FAILURE(FailInsideTheScope(), "the sink is the test's own");
    EXPECT_EQ(GetKaMessageSink(), before);
}

TEST(ScopedHook, TheTestAfterAFailedOneFindsTheProgramsSink)
{
    // Runs after the test above in the same program.
    EXPECT_EQ(GetKaMessageSink(), &KaDefaultMessageSink());
}

// A setter that answers nothing cannot tell what to put back: the guard
// takes it only with its getter, so a hook the program had set (the
// shell's page-field hook) is never left empty behind a test.
static_assert(!std::is_constructible_v<ScopedHook, void (*)(const std::string&), std::string>,
              "a setter without a getter would leave its hook empty after the scope");
static_assert(!std::is_constructible_v<ScopedHook, void (*)(std::function<int()>), std::function<int()>>);
static_assert(std::is_constructible_v<ScopedHook, std::string (*)(), void (*)(const std::string&), const char*>);

TEST(ScopedHook, EachKindOfSetterIsPutBackWhenTheScopeEnds)
{
    g_voidHook = "program";
    g_pairedHook = 7;
    g_slot = [] { return 1; };
    {
        ScopedHook voidHook(VoidHook, SetVoidHook, "zapnuto");
        ScopedHook pairedHook(PairedHook, SetPairedHook, 12);
        ScopedHook slot(g_slot, [] { return 2; });
        EXPECT_EQ(g_voidHook, "zapnuto");
        EXPECT_EQ(g_pairedHook, 12);
        EXPECT_EQ(g_slot(), 2);
        SetPairedHook(13);  // set again inside the scope
        g_slot = nullptr;
    }
    EXPECT_EQ(g_voidHook, "program");  // put back, not emptied
    EXPECT_EQ(g_pairedHook, 7);
    ASSERT_TRUE(g_slot);
    EXPECT_EQ(g_slot(), 1);
}

TEST(ScopedHook, NestedGuardsPutBackInTurn)
{
    IKaMessageSink* const before = GetKaMessageSink();
    CountingSink outer, inner;
    {
        ScopedHook a(SetKaMessageSink, &outer);
        {
            ScopedHook b(SetKaMessageSink, &inner);
            EXPECT_EQ(GetKaMessageSink(), &inner);
        }
        EXPECT_EQ(GetKaMessageSink(), &outer);
    }
    EXPECT_EQ(GetKaMessageSink(), before);
}

TEST(ScopedHook, AGuardAssignedTwiceHoldsBothAndMovingHandsThemOn)
{
    g_pairedHook = 1;
    g_voidHook.clear();
    std::vector<std::string> seen;
    auto look = [&] { seen.push_back(std::to_string(g_pairedHook) + "/" + g_voidHook); };
    {
        ScopedHook guard;
        guard = ScopedHook(PairedHook, SetPairedHook, 2);
        look();
        guard = ScopedHook(PairedHook, SetPairedHook, 3);
        guard = ScopedHook(VoidHook, SetVoidHook, "x");
        look();
        ScopedHook moved(std::move(guard));
        guard.Restore();  // the moved-from guard holds nothing
        look();
        moved.Restore();
        look();
        moved.Restore();  // once only
        SetPairedHook(5);
    }
    look();
    EXPECT_EQ(seen, (std::vector<std::string>{"2/", "3/x", "3/x", "1/", "5/"}));
}
