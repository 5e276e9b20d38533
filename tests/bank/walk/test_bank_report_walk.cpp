// The bank report from the main window, as a new user reaches it: the stored
// house estimate opened with "Otevřít", "Prohlédnout odhad" showing the whole
// numbered report with its photographs, the page "Supervize" switching the
// preview to the supervision and another page switching it back, and
// "Výstup do PDF" writing the PDF beside the estimate's file; "Výstup do XML"
// writing the bank's XML file, which the bank's schema accepts. The program's
// modules are all linked, with the bank's real model, as in the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "BankWalkFixture.h"
#include "Kalix/core/Kaappstatut.h"
#include "Kalix/richtext/KaReporter.h"
#include "Kalix/richtext/KaRichText.h"
#include "bank/model/CodeBooks.h"
#include "bank/model/QZIdentificationCheck.h"
#include "bank/model/test_qz_schema_support.h"
#include "bank/pages/FXSDEval.h"
#include "bank/pages/XmlExportFlow.h"
#include "bank/model/PorovnavaciHodnota.h"
#include "bank/model/QZOdhad.h"
#include "bank/model/VecnaTHU.h"
#include "model/Posudek.h"
#include "model/ReviewTypeQuorvia.h"
#include "model/ReviewTypes.h"
#include "platform/lexicon/Lexikon.h"
#include "platform/richedit/RichDocument.h"
#include "platform/richedit/RichObject.h"
#include "platform/richedit/WPRichText.h"
#include "platform/vcl/FileDialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Testing.h"
#include "platform/win/Codepage.h"
#include "reports/OfficeCheck.h"
#include "shell/FMainWindow.h"
#include "shell/FObjekt.h"
#include "shell/ObjectValuation.h"
#include "shell/ShellFixture.h"
#include "shell/FPosudek.h"
#include "shell/FTextEditor.h"
#include "shell/MTextEditorFrame.h"
#include "shell/SideBar.h"
#include "shell/Options.h"
#include "shell/PageFields.h"
#include "shell/ShellOptions.h"
#include "shell/StartupMainWindow.h"
#include "shell/XmlOutput.h"

namespace {

std::string U(const char* cp1250) { return Cp1250ToUtf8(cp1250); }

std::string DocumentText(const richedit::TRichDocument& doc)
{
    return Cp1250ToUtf8(doc.PlainText({false, true, "|"}));
}

int Pictures(const richedit::TRichDocument& doc)
{
    int n = 0;
    for (std::size_t p = 0; p < doc.ParCount(); ++p)
        for (std::uint32_t i = 0; i < doc.Par(p).Length(); ++i)
            if (const richedit::TRichObject* o = doc.Object(doc.Par(p).AttrAt(i).object))
                n += o->kind == richedit::TObjectKind::Picture;
    return n;
}

class BankReportWalk : public bankwalk::MainWindowWalk {
protected:
    BankReportWalk() : MainWindowWalk("vestora_bank_walk", 1000, 700) {}
    // "Prohlédnout odhad": the preview window it opens, or none.
    TFTextEditor* Preview(TKaReview* review)
    {
        KalixBasedApplication->ChangeActiveWnd(review->Window);
        VclTest::ProcessMessages();
        EXPECT_TRUE(main->MPreview->Enabled);
        main->MPreview->Click();
        VclTest::ProcessMessages();
        return dynamic_cast<TFTextEditor*>(KalixBasedApplication->GetActiveWindow());
    }
    void ClickPage(TFPosudekBar* w, int index)
    {
        TRect r = w->dxSideBar1->ItemRect(w->dxSideBar1->Groups(0)->Items(index));
        VclTest::Click(w->dxSideBar1, r.left + 20, r.top + 10);
        VclTest::ProcessMessages();
    }
    int PageIndex(TFPosudekBar* w, const char* caption)
    {
        for (int i = 0; i < w->dxSideBar1->Groups(0)->ItemCount(); ++i)
            if (w->dxSideBar1->Groups(0)->Items(i)->Caption == AnsiString(caption))
                return i;
        return -1;
    }
};

TEST_F(BankReportWalk, PreviewSupervisionAndPdfOfTheStoredHouseEstimate)
{
    const std::filesystem::path pos = dir / "dum.pos";
    std::filesystem::copy_file(VESTORA_TEST_DATA_DIR "/pos/qz_dum.pos", pos);
    TKaReview* review = Open(pos.string());
    ASSERT_NE(review, nullptr);
    ASSERT_STREQ(review->GetReviewType()->Name, "REV_QUORVIA");

    TFTextEditor* preview = Preview(review);
    ASSERT_NE(preview, nullptr);
    const richedit::TRichDocument& doc = preview->FTextEditorFrame1->KaRichText1->Document();
    const std::string text = DocumentText(doc);
    for (const char* part : {"ODHAD OBVYKLÉ CENY NEMOVITOSTI", "1. Identifikace nemovitosti", "2. Místopis a rizika",
                             "3. Ocenění", "4. Závěr", "Věcná hodnota – stávající stav", "Porovnávací hodnota",
                             "Fotodokumentace – Rodinný dům"})
        EXPECT_NE(text.find(U(part)), std::string::npos) << U(part);
    // Money with the print options' symbols (the currency suffix ",-").
    EXPECT_NE(text.find(U("Obvyklá cena – stávající stav:\t5 900 000,- Kč")), std::string::npos);
    EXPECT_EQ(Pictures(doc), 4);
    shelltest::Screenshot(preview, "bank_report_preview");
    EXPECT_GT(preview->FTextEditorFrame1->KaRichText1->Editor()->PageCount(), 3);

    // "Supervize" open: the supervision; another page: the estimate again.
    auto* window = dynamic_cast<TFPosudekBar*>(review->Window);
    ASSERT_NE(window, nullptr);
    const int supervision = PageIndex(window, "Supervize");
    const int recapitulation = PageIndex(window, "Rekapitulace, obvyklá cena");
    ASSERT_GE(supervision, 0);
    ASSERT_GE(recapitulation, 0);
    ClickPage(window, supervision);
    preview = Preview(review);
    ASSERT_NE(preview, nullptr);
    EXPECT_NE(DocumentText(preview->FTextEditorFrame1->KaRichText1->Document()).find(U("SUPERVIZE ODHADU")), std::string::npos);
    ClickPage(window, recapitulation);
    preview = Preview(review);
    ASSERT_NE(preview, nullptr);
    EXPECT_NE(DocumentText(preview->FTextEditorFrame1->KaRichText1->Document()).find(U("ODHAD OBVYKLÉ CENY")), std::string::npos);

    // "Výstup do PDF": the PDF beside the file, with the photographs.
    KalixBasedApplication->ChangeActiveWnd(review->Window);
    VclTest::ProcessMessages();
    ASSERT_TRUE(main->MPDF->Enabled);
    main->MPDF->Click();
    VclTest::ProcessMessages();
    const std::filesystem::path pdf = dir / "dum.pdf";
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string pdfText = officecheck::Squeeze(officecheck::Capture("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null"));
    EXPECT_NE(pdfText.find(U("ODHAD OBVYKLÉ CENY NEMOVITOSTI")), std::string::npos);
    EXPECT_NE(pdfText.find(U("5 900 000,- Kč")), std::string::npos);
    // The title page's count of pages: the PDF's pages and the two pages of
    // the extract among the attachments (the photo sheet is one of the PDF's).
    const std::string info = officecheck::Capture("pdfinfo '" + pdf.string() + "' 2>/dev/null");
    const std::size_t at = info.find("Pages:");
    ASSERT_NE(at, std::string::npos);
    const int pages = std::atoi(info.c_str() + at + 6);
    EXPECT_NE(pdfText.find("Rozsah odhadu: " + std::to_string(pages + 2) + " stran"), std::string::npos)
        << pdfText.substr(0, 800);
    const std::string images = officecheck::Capture("pdfimages -list '" + pdf.string() + "' 2>/dev/null");
    int lines = 0;
    for (char ch : images)
        lines += ch == '\n';
    EXPECT_EQ(lines - 2, 4) << images;
}

// F9 in the object window of the cost-value object shows the "Vecna" report,
// on the comparison object the comparison's report.
TEST_F(BankReportWalk, F9InTheObjectWindowsShowsTheMethodsReports)
{
    InstallObjectWindow();
    InstallObjectValuation();
    const std::filesystem::path pos = dir / "dum.pos";
    std::filesystem::copy_file(VESTORA_TEST_DATA_DIR "/pos/qz_dum.pos", pos);
    TKaReview* review = Open(pos.string());
    ASSERT_NE(review, nullptr);
    TKaList* objects = review->GetReviewData()->GetBundle("Objects");
    ASSERT_NE(objects, nullptr);
    const struct {
        const char* section;
        const char* lines[2];
    } cases[] = {{"ObjektyQZ", {"Věcná hodnota – Rodinný dům", "Věcná hodnota:\t2 400 000,- Kč"}},
                 {"QZPorovnání", {"Porovnávací hodnota – Porovnání", "Porovnávací hodnota:\t5 981 640,- Kč"}}};
    for (const auto& c : cases) {
        TKaObject* object = nullptr;
        for (unsigned short i = 0; i < objects->GetSize() && !object; ++i)
            if (auto* o = dynamic_cast<TKaObject*>(objects->GetItem(i)))
                if (o->GetData()->GetString("Section id") == TKaString(c.section))
                    object = o;
        ASSERT_NE(object, nullptr) << c.section;
        TFObjekt* window = OpenObjectWindow(object, dynamic_cast<TKaForm*>(review->Window), nullptr);
        ASSERT_NE(window, nullptr) << c.section;
        KalixBasedApplication->ChangeActiveWnd(window);
        VclTest::ProcessMessages();
        VclTest::PressKey(VK_F9);
        VclTest::ProcessMessages();
        auto* shown = dynamic_cast<TFTextEditor*>(KalixBasedApplication->GetActiveWindow());
        ASSERT_NE(shown, nullptr) << c.section;
        const std::string text = DocumentText(shown->FTextEditorFrame1->KaRichText1->Document());
        for (const char* line : c.lines)
            EXPECT_NE(text.find(U(line)), std::string::npos) << U(line) << "\n" << text.substr(text.size() > 400 ? text.size() - 400 : 0);
    }
}

// "Výstup do XML" on the stored estimates, as the program wires
// it: the estimate's checks pass, the file named in the save dialog is
// written, xmllint accepts it against the bank's schema, the evaluation
// window stays closed and the outcome box announces the success.
TEST_F(BankReportWalk, XmlOutputOfTheStoredEstimatesIsValid)
{
    auto* eval = CreateComponent<TFXSDEval>(static_cast<TComponent*>(nullptr));
    XmlOutputServices().Finish = [eval](TKaXSDExporter& exporter, bool exported, const TKaString& checkText) {
        return FinishXmlExport(exporter, exported, checkText, *eval, true).Kept;
    };
    XmlOutputServices().CheckIdentification = [](TKaReview* review, TKaDataObject*, TKaConsistList& list) {
        ValidateXmlIdentifications(review, list);
    };
    InstallXmlOutput(main);
    // The evaluation window, should it show, is recorded and answered NE.
    std::string shown;
    TTimer closer(nullptr);
    closer.SetInterval(10);
    closer.OnTimer = [&](TObject*) {
        if (!eval->Visible())
            return;
        for (int i = 0; i < eval->Memo1->Lines()->Count(); ++i)
            shown += U(eval->Memo1->Lines()->Strings(i).c_str()) + "\n";
        eval->SetModalResult(2);
    };
    closer.SetEnabled(true);
    const std::string xsd = qzschema::WriteSchemaFiles((dir / "schema").string());
    // An outside valuer, with the valuer's number with the bank.
    GetOptionGroup(OG_QUORVIA)->SetBool("External", true);
    GetOptionGroup(OG_USER)->SetString("Os cislo", "17");

    const struct {
        const char* fixture;
        const char* element;
        const char* number;
        const char* price;
    } cases[] = {
        // The flat ("qz_byt.pos") joins once its house's bank data (units of
        // the building, kind, construction, state, floors) are filled.
        {"qz_dum.pos", "<od:ExterniOdhad>", "015/02/2026", "5900000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        const std::filesystem::path pos = dir / c.fixture;
        const std::filesystem::path xml = dir / (pos.stem().string() + ".xml");
        std::filesystem::copy_file(std::string(VESTORA_TEST_DATA_DIR "/pos/") + c.fixture, pos);
        TKaReview* review = Open(pos.string());
        ASSERT_NE(review, nullptr);
        // The title deeds verified in the cadastre in this session, as its
        // check leaves them (the verification is not stored with the file).
        review->GetReviewData()->SetBool("IsValidated", true);
        KalixBasedApplication->ChangeActiveWnd(review->Window);
        VclTest::ProcessMessages();

        const bool saved = review->Saved;
        boxes.boxes.clear();
        shown.clear();
        std::string dialogTitle;
        SetFileDialogHandler([&](TOpenDialog* d) {
            dialogTitle = U(d->Title.c_str());
            d->FileName = AnsiString(Utf8ToCp1250(xml.string()).c_str());
            return true;
        });
        ASSERT_TRUE(main->VstupdoXML1->Enabled);
        main->VstupdoXML1->Click();
        VclTest::ProcessMessages();
        SetFileDialogHandler(nullptr);

        EXPECT_EQ(dialogTitle, U("Výstup do XML"));
        EXPECT_EQ(shown, "");
        std::string all;
        for (const auto& b : boxes.boxes)
            all += shelltest::Utf8(b.Caption) + ": " + shelltest::Utf8(b.Text) + "\n";
        ASSERT_EQ(boxes.boxes.size(), 1u) << all;
        EXPECT_EQ(shelltest::Utf8(boxes.boxes[0].Text), U("Výstup do XML byl úspěšně dokončen"));
        EXPECT_EQ(shelltest::Utf8(boxes.boxes[0].Caption), U("Upozornění"));
        ASSERT_TRUE(std::filesystem::exists(xml));
        std::string lint;
        EXPECT_TRUE(qzschema::XmllintValidates(xml.string(), xsd, &lint)) << lint;
        std::ifstream in(xml, std::ios::binary);
        const std::string written((std::istreambuf_iterator<char>(in)), {});
        EXPECT_NE(written.find(c.element), std::string::npos) << written.substr(0, 600);
        EXPECT_NE(written.find(c.number), std::string::npos);
        EXPECT_NE(written.find(c.price), std::string::npos);
        // The export leaves the estimate's saved state as it was.
        EXPECT_EQ(review->Saved, saved);
    }
    closer.SetEnabled(false);
    XmlOutputServices() = TXmlOutputServices();
    delete eval;
}

}  // namespace
