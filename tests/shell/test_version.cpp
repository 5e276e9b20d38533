// The version record: parser, text form, comparisons.
#include <gtest/gtest.h>

#include "shell/VestoraVersion.h"

// A failed comparison shows the versions as text (the label included).
void PrintTo(const TVestoraVersion& v, std::ostream* os) { *os << v.ToText() << " [" << v.Label << "]"; }

namespace {

struct ParseCase {
    const char* text;
    uint32_t major, minor, release, build;
    const char* label;
};

TEST(VestoraVersion, ParseTable)
{
    const ParseCase cases[] = {
        {"1.5.76", 1, 5, 76, 0, ""},
        {"1.5.76/", 1, 5, 76, 0, ""},
        {"1.5.76.", 1, 5, 76, 0, ""},
        {"1.5.76/\"QZ edice\":3", 1, 5, 76, 3, "QZ edice"},
        {"1.5.76.\"beta\":12", 1, 5, 76, 12, "beta"},
        {"10.0.1", 10, 0, 1, 0, ""},
        {"1..76", 1, 0, 76, 0, ""},  // an empty minor is 0
        // Rejected: major 0.
        {"1.5.", 0, 5, 0, 0, ""},        // four characters: nothing read
        {"12345", 0, 0, 0, 0, ""},       // no dot
        {"10.5.", 0, 5, 0, 0, ""},       // nothing after the second dot
        {"1.5.76/\"x\"", 0, 5, 76, 0, ""},   // no colon after the label
        {"1.5.76/\"x\":", 0, 5, 76, 0, ""},  // nothing after the colon
        {"1.5.76/\"x", 0, 5, 76, 0, ""},     // no closing quote
        {"1.5.76/x\"a\":1", 0, 5, 76, 0, ""},  // no quote after the slash
        {"1.5.7a", 0, 5, 7, 0, ""},
        {"1 .5.76", 0, 0, 0, 0, ""},
        {"-1.5.76", 0, 0, 0, 0, ""},
        {".1.5.76", 0, 1, 5, 0, ""},     // a leading dot is still no version
        {"1.5.76/\"x\":3a", 0, 5, 76, 3, "x"},
        // Numbers beyond 32 bits make the text invalid instead of wrapping.
        {"4294967296.0.0", 0, 0, 0, 0, ""},
        {"1.4294967296.0", 0, 0, 0, 0, ""},
        {"1.0.99999999999", 0, 0, 0, 0, ""},
        {"4294967295.0.0", 4294967295u, 0, 0, 0, ""},
    };
    for (const ParseCase& c : cases) {
        TVestoraVersion v;
        v.Parse(c.text);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(v.Major, c.major);
        if (c.major != 0) {
            EXPECT_EQ(v.Minor, c.minor);
            EXPECT_EQ(v.Release, c.release);
            EXPECT_EQ(v.Build, c.build);
            EXPECT_STREQ(v.Label.c_str(), c.label);
        }
        EXPECT_EQ(v.IsValid(), c.major != 0);
    }
}

TEST(VestoraVersion, ParseRangeAndBounds)
{
    TVestoraVersion v;
    v.Parse(TKaString("xx1.5.76yy"), 3, 8);
    EXPECT_EQ(v.Major, 1u);
    EXPECT_EQ(v.Release, 76u);
    v.Parse(TKaString("1.5.76"), 1, 7);  // beyond the end
    EXPECT_EQ(v.Major, 0u);
    v.Parse(TKaString("1.5.76"), 0, 6);  // below 1
    EXPECT_EQ(v.Major, 0u);
    v.Parse(TKaString(""), 1, 0);
    EXPECT_EQ(v.Major, 0u);
    // A parse overwrites every field.
    TVestoraVersion w(3, 4, 5, "label", 9);
    w.Parse("1.2.3");
    EXPECT_EQ(w.Build, 0u);
    EXPECT_TRUE(w.Label.IsEmpty());
}

TEST(VestoraVersion, TextForm)
{
    EXPECT_STREQ(RunningVersion().ToText().c_str(), "1.5.76");
    EXPECT_EQ(RunningVersion().Build, 0u);
    EXPECT_TRUE(RunningVersion().Label.IsEmpty());
    TVestoraVersion v;
    v.Parse("1.5.76/\"QZ\":3");
    EXPECT_STREQ(v.ToText().c_str(), "1.5.76 QZ");
    TVestoraVersion again;
    again.Parse(RunningVersion().ToText());
    EXPECT_EQ(again, RunningVersion());
}

TEST(VestoraVersion, Comparisons)
{
    TVestoraVersion a(1, 5, 76, "a", 0), b(1, 5, 76, "b", 0);
    EXPECT_EQ(a, b);  // labels are not compared
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(a > b);
    TVestoraVersion built(1, 5, 76, "", 2);
    EXPECT_TRUE(built > a);
    EXPECT_TRUE(a < built);
    TVestoraVersion two(2, 0, 0, "", 0), old(1, 99, 99, "", 0);
    EXPECT_TRUE(two > old);
    EXPECT_TRUE(old < two);
    EXPECT_FALSE(two < old);
    // Unsigned: a large number is greater, not negative.
    TVestoraVersion big(0x80000000u, 0, 0, "", 0);
    EXPECT_TRUE(big > two);
}

}  // namespace
