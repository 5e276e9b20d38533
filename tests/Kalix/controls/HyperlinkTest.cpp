// The hyperlink label: the address it keeps and opens, and its click.
#include "ControlsFixture.h"

#include "Kalix/controls/KaHyperLink.h"
#include "platform/vcl/ShellOpen.h"
#include "support/ScopedHook.h"

namespace {

class HyperlinkTest : public ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        // Stands in for the system's opening of an address: it records the address and reports
        // success, so no browser or mail program starts during the tests.
        hook = vestora_test::ScopedHook(SetShellOpenHandler, [this](const AnsiString& a) {
            opened.push_back(a);
            return true;
        });
        form = NewForm();
        link = new TKaHyperLink(form);
        link->SetParent(form);
        link->SetBounds(10, 10, 120, 20);
        link->SetCaption("www.example.cz");
    }
    void TearDown() override
    {
        ControlsFixture::TearDown();
    }

    vestora_test::ScopedHook hook;
    std::vector<AnsiString> opened;
    TKaForm* form = nullptr;
    TKaHyperLink* link = nullptr;
};

TEST_F(HyperlinkTest, TheAddressKeepsItsCaseWithoutSurroundingBlanks)
{
    // Blanks and the tab are cut from both ends only. The case stays, since the path part of a web
    // address may depend on it.
    link->SetUrl("  www.Example.cz/Cesta/Stranka.HTML \t");
    EXPECT_EQ(link->Url(), "www.Example.cz/Cesta/Stranka.HTML");
}

TEST_F(HyperlinkTest, TheSchemeComesFromTheProtocolUnlessTheAddressNamesOne)
{
    struct TCase {
        const char* url;
        TKaHyperLinkProtocol protocol;
        const char* address;
    } cases[] = {
        {"www.example.cz", lpHttp, "http://www.example.cz"},
        {"info@example.cz", lpMailto, "mailto:info@example.cz"},
        {"www.example.cz", lpHttps, "https://www.example.cz"},
        {"https://www.Example.cz", lpHttp, "https://www.Example.cz"},
        {"HTTP://x.cz", lpMailto, "HTTP://x.cz"},
        {"mailto:a@b.cz", lpHttp, "mailto:a@b.cz"},
        {"-v", lpHttp, "http://-v"},
    };
    for (const TCase& c : cases) {
        link->SetUrl(c.url);
        // Protocol is set after the address, so the scheme cannot be fixed in SetUrl; Address has
        // to reflect the later choice.
        link->Protocol = c.protocol;
        EXPECT_EQ(link->Address(), c.address) << c.url;
    }
}

TEST_F(HyperlinkTest, AClickOpensTheAddressAfterOnBeforeLink)
{
    std::vector<std::string> order;
    // Both handlers note how many addresses were opened so far. "before 0" and "click 1" place the
    // opening between the two events.
    link->OnBeforeLink = [&](TObject*) { order.push_back("before " + std::to_string(opened.size())); };
    link->OnClick = [&](TObject*) { order.push_back("click " + std::to_string(opened.size())); };
    link->SetUrl("www.example.cz");
    VclTest::ShowAndActivate(form);
    VclTest::Click(link, 5, 5);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "http://www.example.cz");
    EXPECT_EQ(order, (std::vector<std::string>{"before 0", "click 1"}));
}

TEST_F(HyperlinkTest, AnEmptyAddressOnlyClicks)
{
    int before = 0, clicks = 0;
    link->OnBeforeLink = [&](TObject*) { ++before; };
    link->OnClick = [&](TObject*) { ++clicks; };
    // The blanks are trimmed away, which leaves an empty address. Nothing is opened and
    // OnBeforeLink stays silent, but OnClick still runs as on a plain label.
    link->SetUrl("   ");
    VclTest::ShowAndActivate(form);
    VclTest::Click(link, 5, 5);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(before, 0);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
