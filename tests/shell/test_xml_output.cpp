// The command "Výstup do XML": wired to the main window's menu, refused
// without an active review, and an export that fails keeps no file and
// reports the exporter's errors.
#include <filesystem>
#include <fstream>

#include "ShellFixture.h"
#include "model/ReviewTypeQuorvia.h"
#include "model/ReviewView.h"
#include "shell/XmlOutput.h"
#include "support/ScopedHook.h"

namespace {

// The program version the export writes, as on the bank's estimate (left
// uncreated here).
DataItem DC_XMLOUT_VERSION_items[] = {
    {"Major", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Minor", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Revision", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Build", DT_DWORD, 0, 0, 0, 1, nullptr},
    {nullptr},
};
TKaDataClass DC_XMLOUT_VERSION("DC_XMLOUT_VERSION", 0, DC_XMLOUT_VERSION_items, 0, nullptr, nullptr, false);

// An output view whose kind of output chooses nothing.
DataItem DC_XMLOUT_VIEW_items[] = {
    {"TypVystupu", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Metodika", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"TypDokladu", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Version", DT_DATA_OBJECT, &DC_XMLOUT_VERSION, 0, 0, 1, nullptr},
    {nullptr},
};
TKaDataClass DC_XMLOUT_VIEW("DC_XMLOUT_VIEW", 0, DC_XMLOUT_VIEW_items, 0, nullptr, nullptr, false);

TKaDataClassObject* gView = nullptr;
double ViewOfReview(TKaReview*, TKaDataObject** data)
{
    *data = gView;
    return 0;
}

class XmlOutputTest : public shelltest::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // What the tests set of the output's services is put back after them.
        outputView = vestora_test::ScopedHook(GetReviewTypeQuorvia()->ValueCallback, GetReviewTypeQuorvia()->ValueCallback);
        xmlOutputServices = vestora_test::ScopedHook(XmlOutputServices(), XmlOutputServices());
    }
    void TearDown() override
    {
        outputView.Restore();
        xmlOutputServices.Restore();
        gView = nullptr;
        ShellFixture::TearDown();
    }
    vestora_test::ScopedHook outputView, xmlOutputServices;
};

TEST_F(XmlOutputTest, CommandIsWiredAndNeedsAnActiveReview)
{
    EXPECT_FALSE(main->VstupdoXML1->Enabled);
    InstallXmlOutput(main);
    EXPECT_TRUE(main->VstupdoXML1->Enabled);
    main->VstupdoXML1->Click();
    ASSERT_FALSE(boxes.boxes.empty());
    EXPECT_STREQ(boxes.boxes.back().Text.c_str(), "Odhad nelze převést do formátu XML.  Není aktivní žádný odhad.");
    EXPECT_STREQ(boxes.boxes.back().Caption.c_str(), "Upozornění");
    shelltest::Screenshot(main, "xml_output_command");
}

TEST_F(XmlOutputTest, FailedExportDeletesTheFileAndReportsTheErrors)
{
    TKaDataClassObject view(&DC_XMLOUT_VIEW);
    view.SetByte("TypVystupu", 2);
    view.SetDword("Metodika", 1025);
    gView = &view;
    GetReviewTypeQuorvia()->ValueCallback = ViewOfReview;
    auto review = std::make_unique<TKaReview>(GetReviewTypeQuorvia());
    // The export walks the estimate the view completed; this kind of output
    // chooses nothing.
    review->GetReviewData()->SetDataClass(&DC_XMLOUT_VIEW);
    review->GetReviewData()->SetByte("TypVystupu", 2);
    review->GetReviewData()->SetDword("Metodika", 1025);
    const TKaString file = folder->File("odhad.xml");

    // The outcome window of the bank pages, when installed, decides.
    bool finishCalled = false, exportedSeen = true;
    std::string errors;
    vestora_test::ScopedHook finish(XmlOutputServices().Finish, [&](TKaXSDExporter& exporter, bool exported, const TKaString&) {
        finishCalled = true;
        exportedSeen = exported;
        errors = exporter.GetErrors().c_str();
        return false;
    });
    EXPECT_FALSE(XmlOutput().ExportReview(TReviewView::Of(*review), file));
    EXPECT_TRUE(finishCalled);
    EXPECT_FALSE(exportedSeen);
    EXPECT_NE(errors.find(" neni vybrana hodnota hodnota"), std::string::npos) << errors;

    // Without it a box reports the errors and the file is deleted.
    finish.Restore();
    EXPECT_FALSE(XmlOutput().ExportReview(TReviewView::Of(*review), file));
    EXPECT_TRUE(boxes.Has(" neni vybrana hodnota hodnota"));
    EXPECT_FALSE(std::filesystem::exists(shelltest::Native(file)));
}

}  // namespace
