// The options page "Stránka": the five field buttons act on the header or
// footer edited last, and nothing happens before any edit.
#include "Kalix/controls/KaButton.h"
#include "Kalix/richtext/KaRichText.h"
#include "ShellFixture.h"
#include "platform/richedit/RtfWriter.h"
#include "shell/FStrankaOptionsFrame.h"
#include "shell/Options.h"

using vestora_test::Screenshot;
using shelltest::ShellFixture;

namespace {

// Tests the options page whose buttons put fields into the header or footer. SetUp builds a form
// over the OG_PAGE options and puts the page on it, then the test types into the footer and clicks
// the buttons. The page remembers the editor changed last, and that editor takes the fields.
// Results are read by writing an editor's document out as RTF text.
class StrankaPageTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        FreeOptions();
        form = CreateComponent<TKaForm>(static_cast<TComponent*>(nullptr));
        form->SetBounds(0, 0, 580, 700);
        TKaForm::SetDataObjects(form, GetOptionGroup(OG_PAGE), nullptr);
        SetPendingFormData(nullptr, nullptr);
        page = new TFStrankaOptionsFrame(form);
        page->SetParent(form);
        page->SetDataObjects(GetOptionGroup(OG_PAGE), nullptr);
        TKaForm::RefreshControls(form, page);
        VclTest::ShowAndActivate(form);
    }
    void TearDown() override
    {
        // The form owns the page, so deleting it frees both, and that happens before the options
        // they show are freed.
        delete form;
        ShellFixture::TearDown();
        FreeOptions();
    }
    std::string Rtf(TKaRichText* t) const { return richedit::TRtfWriter::Write(t->Document()); }

    TKaForm* form = nullptr;
    TFStrankaOptionsFrame* page = nullptr;
};

TEST_F(StrankaPageTest, ButtonsWaitForAnEditAndInsertTheirFields)
{
    EXPECT_STREQ(page->Hint.c_str(), "Page");
    EXPECT_EQ(page->Remembered(), nullptr);
    EXPECT_FALSE(page->BCopyNumber->Enabled());
    // Called directly because the buttons are still disabled. With no editor remembered, the
    // header must stay without the field.
    page->InsertField("VYHOTOVENI");
    EXPECT_EQ(Rtf(page->HeaderAll).find("VYHOTOVENI"), std::string::npos);

    page->FooterAll->SetFocus();
    VclTest::TypeText("Kopie ");
    ASSERT_EQ(page->Remembered(), page->FooterAll);
    EXPECT_TRUE(page->BCopyNumber->Enabled());
    struct Case {
        TKaButton* button;
        const char* rtf;
    } cases[] = {{page->BPageNumber, "fldinst PAGE"},
                 {page->BPageCount, "fldinst NUMPAGES"},
                 {page->BCopyNumber, "vstextfield VYHOTOVENI"},
                 {page->BReviewNumber, "vstextfield POSUDEK"},
                 {page->BDate, "vstextfield DATUM"}};
    // The footer collects the fields over the rounds, so each searched text must be unique:
    // "fldinst PAGE" does not occur in "fldinst NUMPAGES".
    for (const Case& c : cases) {
        VclTest::Click(c.button, 10, 10);
        EXPECT_NE(Rtf(page->FooterAll).find(c.rtf), std::string::npos) << c.rtf;
    }
    EXPECT_EQ(Rtf(page->HeaderAll).find("VYHOTOVENI"), std::string::npos);
    Screenshot(form, "options_page_stranka");
}

}  // namespace
