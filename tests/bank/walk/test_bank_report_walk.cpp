// The bank report from the main window, as a new user reaches it: the stored
// house estimate opened with "Otevřít", "Prohlédnout odhad" showing the whole
// numbered report with its photographs, the page "Supervize" switching the
// preview to the supervision and another page switching it back, and
// "Výstup do PDF" writing the PDF beside the estimate's file; "Výstup do XML"
// writing the bank's XML file, which the bank's schema accepts. The program's
// modules are all linked, with the bank's real model, as in the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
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
#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaPageControl.h"
#include "Kalix/core/Kafile.h"
#include "Kalix/lists/KaDataSeq.h"
#include "bank/pages/FQZDocumentFrame.h"
#include "bank/pages/FQZTitulniStrana.h"
#include "bank/pages/FQZVynos.h"
#include "bank/pages/QZValuePages.h"
#include "shell/CodeBookProvider.h"
#include "bank/model/QZDataClasses.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "bank/pages/FQZPrilohy.h"
#include "bank/pages/FQZPrilohyItem.h"
#include "platform/imaging/Imaging.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Pictures.h"
#include "platform/vcl/ShellOpen.h"
#include "support/ScopedHook.h"
#include "support/TestStrings.h"

using vestora_test::Utf8;

namespace {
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
    void SetUp() override
    {
        MainWindowWalk::SetUp();
        InstallMainWindowHooks();
    }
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
    // The stored house estimate opened with the estimate's pages as the
    // program wires them: its title page shown (none when it fails).
    TFQZTitulniStrana* OpenHouseOnItsTitlePage(TKaReview*& review, TFPosudekBar*& window)
    {
        const std::filesystem::path pos = dir / "dum.pos";
        std::filesystem::copy_file(VESTORA_TEST_DATA_DIR "/pos/qz_dum.pos", pos);
        InstallBankPages();
        review = Open(pos.string());
        window = review ? dynamic_cast<TFPosudekBar*>(review->Window) : nullptr;
        if (!window)
            return nullptr;
        ClickPage(window, PageIndex(window, "Titulní strana"));
        return dynamic_cast<TFQZTitulniStrana*>(window->CurrentPage());
    }
    // Enter on a line of the documents list of page 6: the attachment
    // dialog "Podklady a přílohy" runs modally, and `act` works in it as the
    // user does once it is shown (and closes it).
    static void OpenAttachmentLine(TFQZPrilohy* page, int line, const std::function<void(TFQZPrilohyItem*)>& act)
    {
        TTimer driver(nullptr);
        driver.SetInterval(10);
        driver.OnTimer = [&](TObject*) {
            for (int i = 0; i < Screen->FormCount(); ++i)
                if (auto* d = dynamic_cast<TFQZPrilohyItem*>(Screen->Forms(i)); d && d->Visible()) {
                    driver.SetEnabled(false);
                    act(d);
                    return;
                }
        };
        driver.SetEnabled(true);
        page->KaDataSeq1->SetFocus();
        page->KaDataSeq1->SetItemFocused(page->KaDataSeq1->Items()->Item(line));
        VclTest::ProcessMessages();
        VclTest::PressKey(VK_RETURN);
        VclTest::ProcessMessages();
    }
    // "Výstup do PDF" of the review: the text of the PDF beside its file,
    // blanks squeezed.
    std::string PdfText(TKaReview* review)
    {
        KalixBasedApplication->ChangeActiveWnd(review->Window);
        VclTest::ProcessMessages();
        EXPECT_TRUE(main->MPDF->Enabled);
        main->MPDF->Click();
        VclTest::ProcessMessages();
        const std::filesystem::path pdf = dir / "dum.pdf";
        EXPECT_TRUE(std::filesystem::exists(pdf));
        return officecheck::Squeeze(officecheck::Capture("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null"));
    }

    // "Výstup do XML" wired as the program wires it, for an outside valuer:
    // the evaluation window, should it show, is recorded and answered NE.
    // Answers the bank's schema written for xmllint.
    std::string WireXmlOutput()
    {
        WireXmlEvaluation();
        GetOptionGroup(OG_QUORVIA)->SetBool("External", true);
        GetOptionGroup(OG_USER)->SetString("Os cislo", "17");
        return qzschema::WriteSchemaFiles((dir / "schema").string());
    }
    // "Výstup do XML" of the review into xml, chosen in the save dialog,
    // with the title page's checks passed; the text written ("" for none)
    // and the dialog's title.
    std::string ExportXml(TKaReview* review, const std::filesystem::path& xml, std::string& dialogTitle)
    {
        // The title deeds verified in the cadastre in this session, as its
        // check leaves them (the verification is not stored with the file).
        review->GetReviewData()->SetBool("IsValidated", true);
        KalixBasedApplication->ChangeActiveWnd(review->Window);
        VclTest::ProcessMessages();
        boxes.boxes.clear();
        evalShown.clear();
        vestora_test::ScopedHook fileDialogs(SetFileDialogHandler, [&](TOpenDialog* d) {
            dialogTitle = Utf8(d->Title.c_str());
            d->FileName = AnsiString(Utf8ToCp1250(xml.string()).c_str());
            return true;
        });
        EXPECT_TRUE(main->VstupdoXML1->Enabled);
        main->VstupdoXML1->Click();
        VclTest::ProcessMessages();
        fileDialogs.Restore();
        std::ifstream in(xml, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    std::string AllBoxes() const
    {
        std::string all;
        for (const auto& b : boxes.boxes)
            all += shelltest::Utf8(b.Caption) + ": " + shelltest::Utf8(b.Text) + "\n";
        return all;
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
        EXPECT_NE(text.find(Utf8(part)), std::string::npos) << Utf8(part);
    // Money with the print options' symbols (the currency suffix ",-").
    EXPECT_NE(text.find(Utf8("Obvyklá cena – stávající stav:\t5 900 000,- Kč")), std::string::npos);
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
    EXPECT_NE(DocumentText(preview->FTextEditorFrame1->KaRichText1->Document()).find(Utf8("SUPERVIZE ODHADU")), std::string::npos);
    ClickPage(window, recapitulation);
    preview = Preview(review);
    ASSERT_NE(preview, nullptr);
    EXPECT_NE(DocumentText(preview->FTextEditorFrame1->KaRichText1->Document()).find(Utf8("ODHAD OBVYKLÉ CENY")), std::string::npos);

    // "Výstup do PDF": the PDF beside the file, with the photographs.
    KalixBasedApplication->ChangeActiveWnd(review->Window);
    VclTest::ProcessMessages();
    ASSERT_TRUE(main->MPDF->Enabled);
    main->MPDF->Click();
    VclTest::ProcessMessages();
    const std::filesystem::path pdf = dir / "dum.pdf";
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string pdfText = officecheck::Squeeze(officecheck::Capture("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null"));
    EXPECT_NE(pdfText.find(Utf8("ODHAD OBVYKLÉ CENY NEMOVITOSTI")), std::string::npos);
    EXPECT_NE(pdfText.find(Utf8("5 900 000,- Kč")), std::string::npos);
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

// The yield valued with the insurance as a percentage of the reproduction
// value (an amount in hundredths): "Výstup do PDF" prints the expenses and
// the net yield as the page "Výnosová metoda" shows them, in whole crowns.
TEST_F(BankReportWalk, ThePdfPrintsTheYieldAsThePageShowsIt)
{
    TKaReview* review = nullptr;
    TFPosudekBar* window = nullptr;
    TFQZTitulniStrana* title = OpenHouseOnItsTitlePage(review, window);
    ASSERT_NE(title, nullptr);
    // "Výnosová metoda" ticked on the title page.
    if (!review->GetReviewData()->GetBool("Is Výnosová metoda"))
        VclTest::Click(title->UsedVynosovaMetoda, 6, 8);
    VclTest::ProcessMessages();
    ASSERT_TRUE(review->GetReviewData()->GetBool("Is Výnosová metoda"));
    // The page of the current state's yield (captioned so when the estimate
    // also values a future state).
    int yieldPage = -1;
    std::string captions;
    for (int i = 0; i < window->dxSideBar1->Groups(0)->ItemCount(); ++i) {
        const std::string caption = Utf8(window->dxSideBar1->Groups(0)->Items(i)->Caption);
        captions += caption + "; ";
        if (yieldPage < 0 && caption.rfind(Utf8("Výnosová metoda"), 0) == 0)
            yieldPage = i;
    }
    ASSERT_GE(yieldPage, 0) << captions;
    // The house at a unit price that gives a reproduction value of no round
    // figure, as the cost page would take it.
    TKaDataObject* house = review->FindObjectMethodData("SG_OBJEKTY", false);
    ASSERT_NE(house, nullptr);
    house->SetDouble("Jedn_cena", 4321.0);
    // One rented floor of 341 000 a year and the insurance at 0,25 % of the
    // reproduction value.
    TKaDataObject* income = review->GetReviewData()->GetDataObject("Výnosová metoda");
    auto* line = new TKaDataClassObject(&DC_QZ_VYNOS_ITEM);
    income->GetList("Výnosy")->Insert(line);
    line->SetString("Název", "byt v přízemí");
    line->SetExpression("Plocha", TKaExpression("120"));
    ClickPage(window, yieldPage);
    auto* page = dynamic_cast<TFQZVynos*>(window->CurrentPage());
    ASSERT_NE(page, nullptr);
    vestora_test::TypeIntoCell(page->KaSheet1, 8, 0, "341000");
    ASSERT_TRUE(Choose(page->KaSelection1, "stanovené procentem z reprodukční ceny"));
    Type(page->KaDoubleEditPojisteni, "0,25");
    const double reproduction = review->GetReviewData()->GetDouble("Rekapitulace.Reprodukční hodnota");
    ASSERT_GT(reproduction, 0.0);
    const double expenses = reproduction * 0.0025;
    ASSERT_GT(std::fabs(expenses - std::round(expenses)), 0.004) << "the insurance is a whole amount " << reproduction;
    shelltest::Screenshot(main, "bank_yield_page_insurance");
    // What the page shows, its spaces as the report writes them.
    const auto shown = [](TKaDoubleEdit* e) {
        std::string t = Utf8(e->Text());
        for (std::size_t at; (at = t.find("\xC2\xA0")) != std::string::npos;)
            t.replace(at, 2, " ");
        return t;
    };
    const std::string pageExpenses = shown(page->KaDoubleEditVydaje), pageYield = shown(page->KaDoubleEditVynos);
    EXPECT_EQ(pageExpenses.find(','), std::string::npos) << pageExpenses;
    EXPECT_EQ(pageYield.find(','), std::string::npos) << pageYield;

    const std::string pdfText = PdfText(review);
    const std::size_t block = pdfText.find(Utf8("Výnosová hodnota – stávající stav"));
    ASSERT_NE(block, std::string::npos) << pdfText;
    const std::string yield = pdfText.substr(block, 1200);
    EXPECT_NE(yield.find(Utf8("Výdaje: ") + pageExpenses + Utf8(",- Kč")), std::string::npos) << pageExpenses << "\n" << yield;
    EXPECT_NE(yield.find(Utf8("Čistý výnos za rok: ") + pageYield + Utf8(",- Kč")), std::string::npos)
        << pageYield << "\n" << yield;
}

// The closing sentence of the report dates the usual price by the state the
// estimate values ("Podle stavu ke dni" on the title page, the XML's
// KeDni), not by the inspection.
TEST_F(BankReportWalk, TheClosingSentenceDatesThePriceByTheValuedState)
{
    TKaReview* review = nullptr;
    TFPosudekBar* window = nullptr;
    TFQZTitulniStrana* title = OpenHouseOnItsTitlePage(review, window);
    ASSERT_NE(title, nullptr);
    TKaDataObject* e = review->GetReviewData();
    if (e->GetBool("Datum započtení dtto"))
        VclTest::Click(title->KaCheckBox5, 6, 8);
    VclTest::ProcessMessages();
    ASSERT_FALSE(e->GetBool("Datum započtení dtto"));
    Type(title->KaStringEdit13, "5.2.2026");
    ASSERT_EQ(Utf8(e->GetString("Datum započtení")), "5.2.2026");
    ASSERT_NE(Utf8(e->GetString("Datum prohlídky")), "5.2.2026");

    const std::string pdfText = PdfText(review);
    const std::size_t at = pdfText.find(Utf8("Obvyklá cena nemovitosti ke dni"));
    ASSERT_NE(at, std::string::npos) << pdfText;
    EXPECT_EQ(pdfText.substr(at, 50).rfind(Utf8("Obvyklá cena nemovitosti ke dni 5.2.2026 činí"), 0), 0u)
        << pdfText.substr(at, 120);
}

// "Výstup do PDF" with the page "Supervize" open writes the supervision to
// its own file beside the estimate's (the name the filing sends), never over
// the estimate's report; on another page the estimate's report again.
TEST_F(BankReportWalk, TheSupervisionsPdfGoesToItsOwnFile)
{
    const std::filesystem::path pos = dir / "dum.pos";
    std::filesystem::copy_file(VESTORA_TEST_DATA_DIR "/pos/qz_dum.pos", pos);
    TKaReview* review = Open(pos.string());
    ASSERT_NE(review, nullptr);
    auto* window = dynamic_cast<TFPosudekBar*>(review->Window);
    ASSERT_NE(window, nullptr);
    auto pdfText = [](const std::filesystem::path& pdf) {
        return officecheck::Capture("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null");
    };
    auto pdfOutput = [&] {
        KalixBasedApplication->ChangeActiveWnd(review->Window);
        VclTest::ProcessMessages();
        boxes.boxes.clear();
        ASSERT_TRUE(main->MPDF->Enabled);
        main->MPDF->Click();
        VclTest::ProcessMessages();
    };
    pdfOutput();
    const std::filesystem::path estimatePdf = dir / "dum.pdf";
    const std::filesystem::path supervisionPdf = dir / "dumS.pdf";
    // The box names what was written and where.
    EXPECT_EQ(AllBoxes(), Utf8("Informace: Výstup do PDF byl úspěšně dokončen.\n\nOdhad byl zapsán do souboru ") +
                              estimatePdf.string() + ".\n");
    ASSERT_TRUE(std::filesystem::exists(estimatePdf));
    const std::string estimateText = pdfText(estimatePdf);
    EXPECT_NE(estimateText.find(Utf8("ODHAD OBVYKLÉ CENY NEMOVITOSTI")), std::string::npos);

    ClickPage(window, PageIndex(window, "Supervize"));
    pdfOutput();
    EXPECT_EQ(AllBoxes(), Utf8("Informace: Výstup do PDF byl úspěšně dokončen.\n\nSupervize odhadu (otevřená stránka "
                               "\"Supervize\") byla zapsána do souboru ") +
                              supervisionPdf.string() + ".\n");
    ASSERT_TRUE(std::filesystem::exists(supervisionPdf));
    EXPECT_NE(pdfText(supervisionPdf).find("SUPERVIZE ODHADU"), std::string::npos);
    // The estimate's report is the one written before.
    EXPECT_EQ(pdfText(estimatePdf), estimateText);

    // Again on the supervision page: its own file exists, the question names it.
    boxes.answers = {KaBox::IdYes};
    pdfOutput();
    ASSERT_FALSE(boxes.boxes.empty());
    EXPECT_EQ(shelltest::Utf8(boxes.boxes[0].Text),
              Utf8("Soubor ") + supervisionPdf.string() + Utf8(" již existuje, chcete jej opravdu přepsat?"));
    EXPECT_EQ(pdfText(estimatePdf), estimateText);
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
            EXPECT_NE(text.find(Utf8(line)), std::string::npos) << Utf8(line) << "\n" << text.substr(text.size() > 400 ? text.size() - 400 : 0);
    }
}

// "Výstup do XML" on the stored estimates, as the program wires
// it: the estimate's checks pass, the file named in the save dialog is
// written, xmllint accepts it against the bank's schema, the evaluation
// window stays closed and the outcome box announces the success.
TEST_F(BankReportWalk, XmlOutputOfTheStoredEstimatesIsValid)
{
    const std::string xsd = WireXmlOutput();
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
        const bool saved = review->Saved;
        std::string dialogTitle;
        const std::string written = ExportXml(review, xml, dialogTitle);

        EXPECT_EQ(dialogTitle, Utf8("Výstup do XML"));
        EXPECT_EQ(evalShown, "");
        ASSERT_EQ(boxes.boxes.size(), 1u) << AllBoxes();
        EXPECT_EQ(shelltest::Utf8(boxes.boxes[0].Text),
                  Utf8("Výstup do XML byl úspěšně dokončen\n\nXML odhadu byl zapsán do souboru ") + xml.string() + ".");
        EXPECT_EQ(shelltest::Utf8(boxes.boxes[0].Caption), Utf8("Upozornění"));
        ASSERT_TRUE(std::filesystem::exists(xml));
        std::string lint;
        EXPECT_TRUE(qzschema::XmllintValidates(xml.string(), xsd, &lint)) << lint;
        EXPECT_NE(written.find(c.element), std::string::npos) << written.substr(0, 600);
        EXPECT_NE(written.find(c.number), std::string::npos);
        EXPECT_NE(written.find(c.price), std::string::npos);
        // The export leaves the estimate's saved state as it was.
        EXPECT_EQ(review->Saved, saved);
    }
}

// "Výstup do XML" of an estimate whose house has no kind chosen (the
// stored house is valued in its future state, and both states' method
// data are left without it): the evaluation names the page's control,
// "Druh stavby" on "Stavba", as it names the other items.
TEST_F(BankReportWalk, AMissingHouseKindIsNamedByItsControl)
{
    WireXmlOutput();
    const std::filesystem::path pos = dir / "dum.pos";
    const std::filesystem::path xml = dir / "dum.xml";
    std::filesystem::copy_file(VESTORA_TEST_DATA_DIR "/pos/qz_dum.pos", pos);
    TKaReview* review = Open(pos.string());
    ASSERT_NE(review, nullptr);
    int emptied = 0;
    for (bool future : {false, true})
        if (TKaDataObject* cost = review->FindObjectMethodData("SG_OBJEKTY", future)) {
            cost->SetByte("AdditionalQZ.Typ budovy", 0xFF);
            ++emptied;
        }
    ASSERT_GT(emptied, 0);
    std::string dialogTitle;
    const std::string written = ExportXml(review, xml, dialogTitle);
    // Found before any file is asked for.
    EXPECT_EQ(dialogTitle, "");
    EXPECT_EQ(written, "");
    EXPECT_FALSE(std::filesystem::exists(xml));
    // The house is valued in both states: its kind goes to the bank from
    // the page of the future state.
    EXPECT_NE(evalShown.find(Utf8("***Stavba - budoucí stav***\n")), std::string::npos) << evalShown;
    EXPECT_NE(evalShown.find(Utf8("  #Druh stavby -  Chybí vyplněna povinná položka\n")), std::string::npos)
        << evalShown;
    EXPECT_EQ(evalShown.find(Utf8("za položkou název")), std::string::npos) << evalShown;
    EXPECT_EQ(evalShown.find(Utf8("Typ budovy")), std::string::npos) << evalShown;
    // No success is announced.
    EXPECT_EQ(AllBoxes().find(Utf8("úspěšně")), std::string::npos) << AllBoxes();
}

// Page 6 "Podklady a přílohy" from the main window, as a new user tries it:
// a new document filled in the attachment dialog with five holiday
// photographs through the wizard, a PDF and a scanned two-page TIFF;
// reopened, the PDF opened, a page removed; the list's line and the size
// bar follow, and the bank's XML lists the attachments by their bare names
// and passes the bank's schema.
TEST_F(BankReportWalk, AttachmentsOfPageSixFromTheMainWindow)
{
    const std::string xsd = WireXmlOutput();
    // The bank's pages as the program installs them at its start.
    InstallBankPages();
    const std::filesystem::path pos = dir / "dum.pos";
    std::filesystem::copy_file(VESTORA_TEST_DATA_DIR "/pos/qz_dum.pos", pos);
    TKaReview* review = Open(pos.string());
    ASSERT_NE(review, nullptr);
    auto* window = dynamic_cast<TFPosudekBar*>(review->Window);
    ASSERT_NE(window, nullptr);
    const int index = PageIndex(window, "Podklady a přílohy");
    ASSERT_GE(index, 0);
    ClickPage(window, index);
    auto* page = dynamic_cast<TFQZPrilohy*>(window->CurrentPage());
    ASSERT_NE(page, nullptr);
    TKaDataObject* docs = review->GetReviewData()->GetDataObject("Podklady");
    ASSERT_NE(docs, nullptr);
    TKaList* list = docs->GetList("Podklady");
    const unsigned short before = list->GetSize();
    const std::uint32_t sizeBefore = docs->GetDword("Podklady size");
    EXPECT_GT(sizeBefore, 0u);
    EXPECT_EQ(page->ProgressBar1->Position(), static_cast<int>(std::min<std::uint32_t>(sizeBefore, 4194304u)));
    ASSERT_EQ(page->KaDataSeq1->Items()->Count(), before + 1);  // and the line that adds

    // The user's files.
    std::vector<AnsiString> photos;
    for (int i = 1; i <= 5; ++i) {
        imaging::TRaster photo(1600, 1200, 0xFF000000u | (0x2050A0u + 0x1A0F00u * i));
        for (int x = 0; x < 1600; x += 9)
            photo.At(x, 300 + i) = 0xFFFFFF00u;
        const std::filesystem::path f = dir / ("dovolena" + std::to_string(i) + ".jpg");
        std::ofstream(f, std::ios::binary) << imaging::WriteJpeg(photo, 85);
        photos.push_back(AnsiString(f.string().c_str()));
    }
    const std::filesystem::path pdf = dir / "Posudek banky.pdf";
    std::ofstream(pdf, std::ios::binary) << "%PDF-1.4\n1 0 obj <<>> endobj\n%%EOF\n";
    const std::filesystem::path scan = dir / "scan.tif";
    std::ofstream(scan, std::ios::binary)
        << imaging::WriteTiff({imaging::TRaster(300, 420, 0xFFFFFFFFu), imaging::TRaster(300, 420, 0xFFE0E0E0u)});
    vestora_test::ScopedHook pictureDialogs(SetPictureDialogHandler, [&](TPictureFileDialog* d) {
        if (d->Title == AnsiString("Rychlé vkládání obrázků"))
            d->Files = photos;
        else
            d->Files = {AnsiString(scan.string().c_str())};
        d->FileName = d->Files.front();
        return true;
    });
    SetFileDialogHandler([&](TOpenDialog* d) {
        d->FileName = AnsiString(pdf.string().c_str());
        return true;
    });
    std::vector<std::string> opened;
    vestora_test::ScopedHook shellOpen(SetShellOpenHandler, [&](const AnsiString& a) {
        opened.push_back(a.c_str());
        return true;
    });

    // The dialog runs modally; the user works in it.
    int step = 0;
    std::vector<std::string> reopenedTabs;
    const auto inDialog = [&](TFQZPrilohyItem* d) {
        if (step++ == 0) {
            VclTest::Click(d->KaButton8, 10, 10);  // "Fotodokumentace"
            VclTest::Click(d->Images[3], 20, 20);  // the wizard
            d->KaButton3->Click();                 // "Vložit dokument PDF"
            VclTest::Click(d->Image10, 20, 20, mbLeft, TShiftState{ssShift});
            d->KaPageControl1->SetActivePageIndex(0);
            // The sheets fill their tabs.
            TTabSheet* tab = d->KaPageControl1->Pages(0);
            TKaCustomFrame* first = TFQZPrilohyItem::FrameOf(tab);
            EXPECT_TRUE(tab->Width() > 600 && tab->Height() > 500) << tab->Width() << " x " << tab->Height();
            EXPECT_TRUE(first && first->Visible() && first->Width() == tab->Width());
            shelltest::Screenshot(d, "bank_walk_prilohy_item");
        } else {
            for (int i = 0; i < d->KaPageControl1->PageCount(); ++i)
                reopenedTabs.push_back(Utf8(d->KaPageControl1->Pages(i)->Caption().c_str()));
            d->KaPageControl1->SetActivePageIndex(1);
            if (auto* f = dynamic_cast<TFQZPDFFrame*>(TFQZPrilohyItem::FrameOf(d->KaPageControl1->Pages(1))))
                f->KaButton1->Click();  // "Otevřít externě (Adobe)"
            d->KaPageControl1->SetActivePageIndex(3);
            d->KaButton5->Click();  // "Odstranit aktivní list"
        }
        d->KaButton4->Click();  // "Ok"
    };
    const auto openLine = [&](int line) { OpenAttachmentLine(page, line, inDialog); };
    openLine(before);  // "Vložte další objekt ..."
    ASSERT_EQ(step, 1);
    ASSERT_EQ(list->GetSize(), before + 1);
    TKaDataObject* entry = dynamic_cast<TKaDataObject*>(list->GetItem(before));
    ASSERT_NE(entry, nullptr);
    TKaList* sheets = entry->GetList("Soubory");
    ASSERT_EQ(sheets->GetSize(), 4u);
    EXPECT_EQ(entry->GetDword("Počet stran"), 4u);
    EXPECT_EQ(entry->GetDword("Počet stran foto"), 1u);
    EXPECT_EQ(entry->GetDword("Počet souboru"), 8u);
    std::uint32_t added = 0;
    for (unsigned short i = 0; i < sheets->GetSize(); ++i)
        for (int f = 1; f <= 8; ++f)
            if (TKaFile* file = dynamic_cast<TKaDataObject*>(sheets->GetItem(i))->GetFile(("Soubor" + std::to_string(f)).c_str()))
                added += file->GetSize();
    EXPECT_EQ(docs->GetDword("Podklady size"), sizeBefore + added);
    TListItem* line = page->KaDataSeq1->Items()->Item(before);
    EXPECT_EQ(std::string(line->Caption.c_str()), std::to_string(before + 1) + ".");
    EXPECT_EQ(Utf8(line->SubItems()->Strings(0).c_str()), Utf8("Fotodokumentace nemovitosti."));
    EXPECT_EQ(std::string(line->SubItems()->Strings(1).c_str()), "4");
    EXPECT_EQ(std::string(line->SubItems()->Strings(2).c_str()), "ano");

    openLine(before);  // reopened
    ASSERT_EQ(step, 2);
    EXPECT_EQ(reopenedTabs, (std::vector<std::string>{Utf8("Fotodokumentace"), Utf8("Dokument PDF"), Utf8("Dokument"),
                                                      Utf8("Dokument")}));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], std::string(PrivateTempFolder().c_str()) + "Posudek banky.pdf");
    EXPECT_EQ(sheets->GetSize(), 3u);
    EXPECT_EQ(entry->GetDword("Počet stran"), 3u);
    EXPECT_EQ(std::string(page->KaDataSeq1->Items()->Item(before)->SubItems()->Strings(1).c_str()), "3");
    EXPECT_LT(docs->GetDword("Podklady size"), sizeBefore + added);
    EXPECT_EQ(page->ProgressBar1->Position(),
              static_cast<int>(std::min<std::uint32_t>(docs->GetDword("Podklady size"), 4194304u)));
    shelltest::Screenshot(window, "bank_walk_page6");

    // The bank's XML lists the new attachment's files by their bare names.
    shellOpen.Restore();
    pictureDialogs.Restore();
    std::string dialogTitle;
    const std::filesystem::path xml = dir / "dum.xml";
    const std::string written = ExportXml(review, xml, dialogTitle);
    ASSERT_FALSE(written.empty()) << AllBoxes() << evalShown;
    std::string lint;
    EXPECT_TRUE(qzschema::XmllintValidates(xml.string(), xsd, &lint)) << lint;
    for (const char* name : {"dovolena1.jpg", "dovolena5.jpg", "Posudek banky.pdf", "scan1.tif"})
        EXPECT_NE(written.find(std::string(">") + name + "<"), std::string::npos) << name;
    EXPECT_EQ(written.find("scan2.tif"), std::string::npos);
    // Every file goes by its bare name, and a document sheet's description
    // (the path the user chose it from) leaves no folder of this computer.
    EXPECT_EQ(written.find(dir.string()), std::string::npos);
    EXPECT_NE(written.find("<od:Popis>Posudek banky.pdf</od:Popis>"), std::string::npos);
    for (std::size_t at = written.find("<od:Nazev>"); at != std::string::npos; at = written.find("<od:Nazev>", at + 1)) {
        const std::string name = written.substr(at + 10, written.find('<', at + 10) - at - 10);
        EXPECT_EQ(name.find('/'), std::string::npos) << name;
    }
}

// Page 6 "Podklady a přílohy" as the valuer filled it: a new entry
// "Fotodokumentace", "Použít jako přílohu", and in "Rychlé vkládání
// obrázků" more photographs at once than a sheet holds (thirty, an exact
// multiple of eight and one more), "Otevřít", "Ok". Every photograph is in
// the estimate saved with "Uložit" and opened again, in the order chosen,
// and each is a picture of the PDF's photo pages.
TEST_F(BankReportWalk, PhotographsChosenAtOnceAllReachTheSavedEstimateAndItsPdf)
{
    std::vector<AnsiString> photos;
    for (int i = 1; i <= 30; ++i) {
        // Each photograph of a width of its own, so that the PDF's list of
        // pictures names every one; all fit their fields unreduced.
        imaging::TRaster photo(200 + i, 150, 0xFF000000u | (0x1F3050u + 0x050A03u * i));
        for (int x = 0; x < 200 + i; x += 7)
            photo.At(x, 40 + i) = 0xFFFFFF00u;
        const std::string name = (i < 10 ? "foto0" : "foto") + std::to_string(i) + ".jpg";
        std::ofstream(dir / name, std::ios::binary) << imaging::WriteJpeg(photo, 90);
        photos.push_back(AnsiString((dir / name).string().c_str()));
    }
    const std::filesystem::path pos = dir / "dum.pos";
    const std::filesystem::path pdf = dir / "dum.pdf";
    InstallBankPages();
    for (const int chosen : {30, 16, 17}) {
        SCOPED_TRACE(chosen);
        std::filesystem::copy_file(VESTORA_TEST_DATA_DIR "/pos/qz_dum.pos", pos,
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove(pdf);
        TKaReview* review = Open(pos.string());
        ASSERT_NE(review, nullptr);
        auto* window = dynamic_cast<TFPosudekBar*>(review->Window);
        ASSERT_NE(window, nullptr);
        ClickPage(window, PageIndex(window, "Podklady a přílohy"));
        auto* page = dynamic_cast<TFQZPrilohy*>(window->CurrentPage());
        ASSERT_NE(page, nullptr);
        TKaList* list = review->GetReviewData()->GetDataObject("Podklady")->GetList("Podklady");
        const unsigned short line = list->GetSize();
        boxes.boxes.clear();

        std::vector<std::string> titles;
        vestora_test::ScopedHook pictureDialogs(SetPictureDialogHandler, [&](TPictureFileDialog* d) {
            titles.push_back(Utf8(d->Title.c_str()));
            d->Files.assign(photos.begin(), photos.begin() + chosen);
            d->FileName = d->Files.front();
            return true;
        });
        int sheetsShown = 0;
        OpenAttachmentLine(page, line, [&](TFQZPrilohyItem* d) {
            VclTest::Click(d->KaButton8, 10, 10);        // "Fotodokumentace"
            VclTest::Click(d->KaCheckBox1, 5, 5);        // "Použít jako přílohu"
            VclTest::Click(d->Images[3], 20, 20);        // "Rychlé vkládání obrázků", "Otevřít"
            VclTest::ProcessMessages();
            sheetsShown = d->KaPageControl1->PageCount();
            if (chosen == 30) {
                d->KaPageControl1->SetActivePageIndex(3);
                shelltest::Screenshot(d, "bank_walk_thirty_photographs");
            }
            d->KaButton4->Click();  // "Ok"
        });
        const unsigned sheets = static_cast<unsigned>(chosen + 7) / 8;
        EXPECT_EQ(titles, std::vector<std::string>{Utf8("Rychlé vkládání obrázků")});
        EXPECT_EQ(sheetsShown, static_cast<int>(sheets));
        EXPECT_EQ(AllBoxes(), "");
        ASSERT_EQ(list->GetSize(), line + 1);
        // The list's line counts a page per sheet.
        EXPECT_EQ(std::string(page->KaDataSeq1->Items()->Item(line)->SubItems()->Strings(1).c_str()),
                  std::to_string(sheets));

        ASSERT_TRUE(SaveWithTheMenu(review));
        VclTest::CloseWindow(window);
        VclTest::ProcessMessages();
        ASSERT_EQ(KalixBasedApplication->GetDocumentCount(), 0);
        review = Open(pos.string());
        ASSERT_NE(review, nullptr);
        TKaDataObject* entry = dynamic_cast<TKaDataObject*>(
            review->GetReviewData()->GetDataObject("Podklady")->GetList("Podklady")->GetItem(line));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(Utf8(entry->GetString("Text").c_str()), Utf8("Fotodokumentace nemovitosti."));
        EXPECT_TRUE(entry->GetBool("Příloha"));
        EXPECT_EQ(entry->GetDword("Počet stran"), sheets);
        EXPECT_EQ(entry->GetDword("Počet stran foto"), sheets);
        EXPECT_EQ(entry->GetDword("Počet souboru"), static_cast<std::uint32_t>(chosen));
        std::vector<std::string> stored, expected;
        TKaList* saved = entry->GetList("Soubory");
        ASSERT_EQ(saved->GetSize(), sheets);
        for (unsigned short s = 0; s < saved->GetSize(); ++s) {
            auto* sheet = dynamic_cast<TKaDataObject*>(saved->GetItem(s));
            EXPECT_EQ(sheet->GetByte("Druh podkladu"), 9);
            for (int f = 1; f <= 8; ++f)
                if (TKaFile* file = sheet->GetFile(("Soubor" + std::to_string(f)).c_str()); file && file->GetSize() > 0)
                    stored.push_back(file->GetFileName().c_str());
        }
        for (int i = 1; i <= chosen; ++i)
            expected.push_back((i < 10 ? "foto0" : "foto") + std::to_string(i) + ".jpg");
        EXPECT_EQ(stored, expected);

        // "Výstup do PDF": the four pictures the estimate had, and every
        // photograph chosen, each at its own width.
        KalixBasedApplication->ChangeActiveWnd(review->Window);
        VclTest::ProcessMessages();
        ASSERT_TRUE(main->MPDF->Enabled);
        main->MPDF->Click();
        VclTest::ProcessMessages();
        ASSERT_TRUE(std::filesystem::exists(pdf));
        std::istringstream images(officecheck::Capture("pdfimages -list '" + pdf.string() + "' 2>/dev/null"));
        std::string row;
        std::getline(images, row);
        std::getline(images, row);
        int pictures = 0;
        std::vector<int> widths;
        while (std::getline(images, row)) {
            std::istringstream fields(row);
            std::string pageNo, num, type;
            int width = 0;
            fields >> pageNo >> num >> type >> width;
            ++pictures;
            if (width > 200 && width <= 230)
                widths.push_back(width - 200);
        }
        std::sort(widths.begin(), widths.end());
        std::vector<int> each;
        for (int i = 1; i <= chosen; ++i)
            each.push_back(i);
        EXPECT_EQ(pictures, 4 + chosen);
        EXPECT_EQ(widths, each);
        review->Saved = true;
        VclTest::CloseWindow(Window(review));
        VclTest::ProcessMessages();
        ASSERT_EQ(KalixBasedApplication->GetDocumentCount(), 0);
    }
}

}  // namespace
