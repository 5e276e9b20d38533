// Filing a bank estimate from the main window's "Odeslat na Vuvivir" against
// the fake e-filing service on 127.0.0.1, as the program wires it: the
// estimate's PDFs printed from "QZ Odhad" and "QZ Quorvia" and its XML beside
// its file, the submission with its documents, the valuer's confirmation and
// passphrase, the signature the service verifies, the register entry; the
// stops before anything is sent; and an inspection protocol filed through
// the protocol slot.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <thread>
#include <sstream>

#include "BankWalkFixture.h"
#include "Kalix/core/Kafile.h"
#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaMemo.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaCheckBox.h"
#include "shell/FHeaderFrame.h"
#include "Kalix/controls/MessageWindow.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaListView.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/QZIdentificationCheck.h"
#include "bank/model/QZProtocolView.h"
#include "bank/pages/EFilingCommand.h"
#include "bank/pages/FQZPodatelna.h"
#include "bank/pages/FQZRangeControl.h"
#include "bank/pages/FQZTitulniStrana.h"
#include "bank/pages/FXSDEval.h"
#include "bank/pages/XmlExportFlow.h"
#include "frames/buildings/FPorovTrh.h"
#include "frames/buildings/FPorovTrhFrame.h"
#include "bank/services/Podatelna.h"
#include "platform/net/Connectivity.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/ListView.h"
#include "reports/OfficeCheck.h"
#include "shell/OptionGroupGuard.h"
#include "shell/XmlOutput.h"
#include "tests/bank/services/FakeDorvenaProgram.h"
#include "support/TestFiles.h"
#include "support/ScopedHook.h"
#include "support/TestStrings.h"

using vestora_test::Raw;

namespace fs = std::filesystem;

namespace {

const std::string kNs = FakeDorvenaProgram::kNamespace;

// The system's 8-bit text, as the literals of the tests are.
class EFilingWalk : public bankwalk::MainWindowWalk {
protected:
    EFilingWalk() : MainWindowWalk("vestora_bank_walk", 1000, 700) {}
    void SetUp() override
    {
        MainWindowWalk::SetUp();
        fake = std::make_unique<FakeDorvenaProgram>(dir);
        service = fake->service.get();
        signer = fake->signer.get();
        GetOptionGroup(OG_QUORVIA)->SetBool("External", true);
        GetOptionGroup(OG_USER)->SetString("Os cislo", "17");
        eval = CreateComponent<TFXSDEval>(static_cast<TComponent*>(nullptr));
        FXSDEval = eval;
        xmlOutputServices = vestora_test::ScopedHook(XmlOutputServices(), XmlOutputServices());
        XmlOutputServices().Finish = [](TKaXSDExporter& exporter, bool exported, const TKaString& checkText) {
            return FinishXmlExport(exporter, exported, checkText, *FXSDEval, true).Kept;
        };
        XmlOutputServices().CheckIdentification = [](TKaReview* review, TKaDataObject*, TKaConsistList& list) {
            ValidateXmlIdentifications(review, list);
        };
        InstallXmlOutput(main);
        InstallEFiling(main);
        // The evaluation window, should it show, is recorded and answered NE.
        closer.SetInterval(10);
        closer.OnTimer = [this](TObject*) {
            if (!eval->Visible())
                return;
            for (int i = 0; i < eval->Memo1->Lines()->Count(); ++i)
                evaluation += Cp1250ToUtf8(eval->Memo1->Lines()->Strings(i).c_str()) + "\n";
            eval->SetModalResult(2);
        };
        closer.SetEnabled(true);
    }
    void TearDown() override
    {
        closer.SetEnabled(false);
        xmlOutputServices.Restore();
        fileQZProtocol.Restore();
        FXSDEval = nullptr;
        delete eval;
        fake.reset();
        MainWindowWalk::TearDown();
    }
    TKaReview* OpenEstimate()
    {
        const fs::path pos = dir / "dum.pos";
        fs::copy_file(VESTORA_TEST_DATA_DIR "/pos/qz_dum.pos", pos, fs::copy_options::overwrite_existing);
        TKaReview* review = Open(pos.string());
        if (review) {
            // The title deeds verified in the cadastre in this session.
            review->GetReviewData()->SetBool("IsValidated", true);
            // The bank's order the estimate answers.
            review->GetReviewData()->SetString("ID Workflow", "A1B2C3D4");
            KalixBasedApplication->ChangeActiveWnd(review->Window);
            VclTest::ProcessMessages();
        }
        return review;
    }
    // "Odeslat na Vuvivir", as the user reaches it.
    void File()
    {
        ASSERT_TRUE(main->ExportdoXML1->Enabled);
        main->ExportdoXML1->Click();
        VclTest::ProcessMessages();
    }
    // The display names of the documents sent after the main document.
    std::vector<std::string> Attachments()
    {
        std::vector<std::string> names;
        for (const auto& x : service->Exchanges())
            if (x.operation == "Dokument_New_Podani" && x.body.find("<ID_DokumentTyp>Priloha") != std::string::npos) {
                const auto a = x.body.find("<DisplayName>") + 13;
                names.push_back(x.body.substr(a, x.body.find("</DisplayName>") - a));
            }
        return names;
    }
    std::string Boxes() const
    {
        std::string all = evaluation;
        for (const auto& b : platformBoxes.Boxes)
            all += Cp1250ToUtf8(b.Caption.c_str()) + ": " + Cp1250ToUtf8(b.Text.c_str()) + "\n";
        for (const auto& b : boxes.boxes)
            all += Cp1250ToUtf8(b.Caption.c_str()) + ": " + Cp1250ToUtf8(b.Text.c_str()) + "\n";
        return all;
    }
    unsigned short RegisterSize()
    {
        return efiling::Podatelna().Register()->GetList("Podání")->GetSize();
    }
    // An entry of the estimate's documents marked for e-filing, with one file.
    static void AddDocument(TKaReview* review, unsigned char kind, const char* name, const std::string& bytes)
    {
        TKaList* entries = review->GetReviewData()->GetList("Podklady.Podklady");
        auto* entry = new TKaDataClassObject(review->GetReviewData()->GetListClass("Podklady.Podklady"));
        entry->SetBool("Podatelna", true);
        entry->SetBool("Příloha", true);
        entry->SetString("Text", name);
        entry->SetDword("Počet stran", 1);
        TKaList* files = entry->GetList("Soubory");
        auto* file = new TKaDataClassObject(entry->GetListClass("Soubory"));
        file->SetByte("Druh podkladu", kind);
        file->SetString("Titulek", name);
        file->SetDword("Počet stran", 1);
        const fs::path path = fs::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") / name;
        std::ofstream(path, std::ios::binary) << bytes;
        TKaFile*& f = file->GetFile("Soubor1");
        if (!f)
            f = new TKaFile();
        f->LoadFile(TKaString(path.c_str()));
        fs::remove(path);
        files->Insert(file);
        entries->Insert(entry);
    }

    std::unique_ptr<FakeDorvenaProgram> fake;
    fakedorvena::FakeDorvena* service = nullptr;
    SignerPki* signer = nullptr;
    shelltest::OptionGroupGuard user{OG_USER};
    TRecordingMessageBoxUI platformBoxes;
    TScopedMessageBoxUI scoped{&platformBoxes};
    TFXSDEval* eval = nullptr;
    TTimer closer{nullptr};
    std::string evaluation;
    vestora_test::ScopedHook fileQZProtocol;
    vestora_test::ScopedHook xmlOutputServices;
};

// The whole filing of the stored house estimate with its supervision: the
// documents in order, the confirmation before the signature, the signature
// verified by the service, the success box and the register entry.
TEST_F(EFilingWalk, EstimateIsFiledFromTheMainWindow)
{
    TKaReview* review = OpenEstimate();
    ASSERT_NE(review, nullptr);
    // The bank's own valuer: the estimate goes with its supervision.
    GetOptionGroup(OG_QUORVIA)->SetBool("External", false);
    GetOptionGroup(OG_QUORVIA)->SetDword("IdOdh", 4711);
    GetOptionGroup(OG_QUORVIA)->SetString("Technik", "Ing. Adam Vzorový");
    TKaDataObject* data = review->GetReviewData();
    data->SetByte("Typ odhadu", 0);
    data->SetString("Číslo odhadu", "15/02/2026");
    data->SetString("Supervize.Číslo supervize", "15/02/2026");
    data->SetDword("Supervize.Supervizi schválí VAL", 311);
    data->SetBookCode("Supervize.Typ úvěru", "01");
    AddDocument(review, 22, "vadny.pdf", "%PDF-1.4 vadny");
    AddDocument(review, 23, "jiny.bin", "jine");
    AddDocument(review, 20, "posudek.doc", "slovo");
    // The service knows no type "Obecne": the submission goes with type 0.
    service->SetReply("PodaniTyp_Filter",
                      {200, fakedorvena::Envelope("<PodaniTyp_FilterResponse xmlns=\"" + kNs +
                                                  "\"><Typ><ID>1</ID><Key>Odhad</Key><DisplayName>O</DisplayName>"
                                                  "</Typ></PodaniTyp_FilterResponse>")});
    // Whether a wait window stands over each box.
    std::vector<bool> waiting;
    platformBoxes.OnShow = [&waiting](const TRecordingMessageBoxUI::TBox&) {
        bool any = false;
        for (int i = 0; i < Screen->FormCount(); ++i)
            any = any || (dynamic_cast<TFMessage*>(Screen->Forms(i)) && Screen->Forms(i)->Visible());
        waiting.push_back(any);
    };
    // The wait window as each exchange begins to wait in it, and how often
    // it is shown or hidden from the first exchange on.
    TFMessage* waitForm = nullptr;
    int waits = 0, shows = 0, hides = 0;
    bool sameAndModal = true;
    MessageWindow::OnWaiting = [&](MessageWindow& w) {
        ++waits;
        sameAndModal = sameAndModal && w.Form() && w.Form()->Visible() && w.Form()->IsShownModal() &&
                       (!waitForm || w.Form() == waitForm);
        if (waitForm)
            return;
        waitForm = w.Form();
        waitForm->OnShow = [&shows](TObject*) { ++shows; };
        waitForm->OnHide = [&hides](TObject*) { ++hides; };
    };
    File();
    MessageWindow::OnWaiting = nullptr;
    platformBoxes.OnShow = nullptr;

    // One modal wait window stands through every exchange of the filing and
    // goes once, before the outcome; it never flickers between exchanges.
    EXPECT_EQ(waits, static_cast<int>(service->Exchanges().size()));
    EXPECT_GE(waits, 8);
    EXPECT_TRUE(sameAndModal);
    EXPECT_EQ(shows, 0) << "shown again after the first exchange";
    EXPECT_EQ(hides, 1) << "hidden between exchanges";

    const std::vector<std::string> ops = fake->Operations();
    ASSERT_GE(ops.size(), 4u) << Boxes();
    EXPECT_EQ(fake->asked, 1);
    EXPECT_EQ(ops[0], "PodaniTyp_Filter");
    EXPECT_EQ(ops[1], "Podani_New");
    EXPECT_NE(service->Exchanges()[1].body.find("<ID_PodaniTyp>0</ID_PodaniTyp>"), std::string::npos);
    EXPECT_NE(service->Exchanges()[2].body.find("<DisplayName>dum.xml</DisplayName>"), std::string::npos);
    EXPECT_NE(service->Exchanges()[2].body.find("<ID_DokumentTyp>HlavniDokument</ID_DokumentTyp>"), std::string::npos);
    // The estimate's PDF, the supervision's, then the files marked for
    // e-filing of the kinds sent; the other kind stays.
    const std::vector<std::string> sent = Attachments();
    ASSERT_GE(sent.size(), 4u) << Boxes();
    EXPECT_EQ(sent[0], "dum.pdf");
    EXPECT_EQ(sent[1], "dumS.pdf");
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "vadny.pdf"), 1);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "posudek.doc"), 1);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "jiny.bin"), 0);
    const std::vector<std::string> tail(ops.end() - 3, ops.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"Podani_Edit_Odeslano", "Podani_Edit_Podepsano", "Podani_View_Stav"}));
    EXPECT_EQ(service->GoodSignatures(), 1);

    // The refused attachment's box, the confirmation, the success.
    std::vector<std::string> texts;
    for (const auto& b : platformBoxes.Boxes) {
        EXPECT_EQ(Raw(b.Caption), "Dorvena");
        texts.push_back(Raw(b.Text));
    }
    ASSERT_EQ(texts.size(), 3u) << Boxes();
    EXPECT_EQ(texts[0].rfind("Nepodařilo se odeslat přílohu č. [vadny.pdf].\n\n", 0), 0u) << texts[0];
    EXPECT_NE(texts[1].find("Podepsat podání a dokončit odeslání?"), std::string::npos) << texts[1];
    EXPECT_NE(texts[1].find("dum.xml"), std::string::npos);
    EXPECT_EQ(texts[2], "Odhad číslo 15/02/2026 byl úspěšně odeslán na Vuvivir.\n\n");
    // The outcome comes once the wait window has gone.
    EXPECT_EQ(waiting, (std::vector<bool>{true, true, false}));
    EXPECT_TRUE(boxes.boxes.empty()) << Boxes();

    ASSERT_EQ(RegisterSize(), 1);
    TKaDataObject* entry = efiling::Podatelna().Register()->GetList("Podání")->GetItem(0)->GetInternalData();
    EXPECT_EQ(Raw(entry->GetString("Číslo posudku")), "15/02/2026");
    EXPECT_EQ(Raw(entry->GetString("Stav podání")), "Prijato");
    EXPECT_TRUE(fs::exists(dir / "data" / "Podatelna.dat"));
    EXPECT_TRUE(efiling::Podatelna().Settings().Passphrase.empty());

    // The files beside the estimate: the XML the service got, the PDFs
    // printed from the bank's two templates.
    EXPECT_TRUE(fs::exists(dir / "dum.xml"));
    const std::string odhad = officecheck::Capture("pdftotext -layout '" + (dir / "dum.pdf").string() + "' - 2>/dev/null");
    EXPECT_NE(odhad.find("15/02/2026"), std::string::npos);
    EXPECT_NE(odhad.find(Cp1250ToUtf8("ODHAD OBVYKLÉ CENY")), std::string::npos);
    const std::string supervize =
        officecheck::Capture("pdftotext -layout '" + (dir / "dumS.pdf").string() + "' - 2>/dev/null");
    EXPECT_NE(supervize.find("SUPERVIZE ODHADU"), std::string::npos) << supervize.substr(0, 400);
    EXPECT_EQ(Raw(review->GetReviewData()->GetString("Odhad filename")), "dum.pdf");
    EXPECT_EQ(review->GetReviewData()->GetString("Supervize hash").Length(), 40);

    // Under "&Dorvena" the filed estimate, refreshed once the bank took it.
    service->SetReply("Podani_View_Stav", {200, fakedorvena::Envelope("<Podani_View_StavResponse xmlns=\"" + kNs +
                                                                     "\"><ID_PodaniStav>Prevzato</ID_PodaniStav>"
                                                                     "</Podani_View_StavResponse>")});
    std::vector<std::string> rows;
    vestora_test::ScopedHook modalRunner(TFQZPodatelna::ModalRunner, [&rows](TFQZPodatelna* w) {
        TListItems* items = w->KaListView1->Items();
        for (int i = 0; i < items->Count(); ++i)
            rows.push_back(Raw(items->Item(i)->SubItems()->Strings(0)) + "|" + Raw(items->Item(i)->SubItems()->Strings(3)));
        w->KaButton2->Click();
        return static_cast<int>(mrOk);
    });
    ASSERT_TRUE(main->Dorvena->Enabled);
    main->Dorvena->Click();
    modalRunner.Restore();
    delete FQZPodatelna;
    EXPECT_EQ(rows, (std::vector<std::string>{"15/02/2026|Převzato"}));
    EXPECT_FALSE(efiling::Podatelna().HasUnfinishedSubmissions());
}

// The wait window's second line names the step being sent: the signature
// is not announced as the authorisation before it, the state query after it
// has its own line.
// A house valued as it stands, with no comparison made by the valuer
// (stored before the estimate kept an object for it), goes through
// "Odeslat na Vuvivir" with no comparison: "Kontrola cenových rozsahů" names
// none (nothing to ask) and the PDF has no chapter nor line of it,
// whichever pages were opened. A comparable added on "Porovnávací metoda"
// makes it count: valued, range-checked before the filing (the window asks,
// naming the comparison's value) and printed in the PDF filed.
TEST_F(EFilingWalk, TheComparisonCountsOnlyOnceTheValuerAddsAComparable)
{
    InstallBankPages();
    InstallMainWindowHooks();
    TKaReview* review = OpenEstimate();
    ASSERT_NE(review, nullptr);
    GetOptionGroup(OG_QUORVIA)->SetBool("External", false);
    GetOptionGroup(OG_QUORVIA)->SetDword("IdOdh", 4711);
    GetOptionGroup(OG_QUORVIA)->SetString("Technik", "Ing. Adam Vzorový");
    // The house as it stands ("stávající stav" on the title page), whose
    // comparison the range check reads.
    auto* title = dynamic_cast<TFQZTitulniStrana*>(ShowPage(review, "Titulní strana"));
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(Choose(title->KaSelection2, "stávající stav"));
    ASSERT_EQ(review->GetReviewData()->GetDword("Typ stavby"), 1u);
    TKaList* objects = review->GetReviewData()->GetBundle("Objects");
    for (unsigned short i = objects->GetSize(); i-- > 0;)
        if (auto* o = dynamic_cast<TKaObject*>(objects->GetItem(i)); o && o->IsOfGroup("SG_POROVNANI"))
            delete objects->Extract(i);
    review->ComputeDerived();
    ASSERT_TRUE(SaveWithTheMenu(review));
    // Every page looked at, the comparison's too.
    ASSERT_NE(ShowPage(review, "Porovnávací metoda"), nullptr);
    ASSERT_NE(ShowPage(review, "Rekapitulace, obvyklá cena"), nullptr);
    ASSERT_NE(ShowPage(review, "Titulní strana"), nullptr);
    EXPECT_TRUE(review->Saved);

    std::vector<std::string> findings;
    int asked = 0;
    vestora_test::ScopedHook ranges(TFQZRangeControl::ModalRunner, [&](TFQZRangeControl* w) {
        ++asked;
        for (int i = 0; i < w->KaMemo1->Lines()->Count(); ++i)
            findings.push_back(Raw(w->KaMemo1->Lines()->Strings(i)));
        shelltest::Screenshot(w, "bank_efiling_range_comparison");
        return static_cast<int>(mrOk);
    });
    File();
    EXPECT_EQ(asked, 0) << "nothing to ask";
    for (const std::string& f : findings)
        EXPECT_EQ(f.find("Porovnávací hodnota"), std::string::npos) << f;
    EXPECT_EQ(RegisterSize(), 1) << Boxes();
    const std::string before =
        officecheck::Capture("pdftotext -layout '" + (dir / "dum.pdf").string() + "' - 2>/dev/null");
    EXPECT_NE(before.find(Cp1250ToUtf8("ODHAD OBVYKLÉ CENY")), std::string::npos);
    EXPECT_EQ(before.find(Cp1250ToUtf8("Porovnávací hodnota")), std::string::npos);

    // A comparable of 1 000 Kč for 100 m2 added on the page (its dialog's
    // entries stand in for the valuer's typing).
    vestora_test::ScopedHook opener(TFPorovTrhFrame::ComparableDialogOpener(),
                                    [](TKaDataObject* row, unsigned char, unsigned char, TFPorovTrhFrame*) {
                                        row->SetString("Nazev", "RD Luční 4");
                                        row->SetDouble("Cena", 1000.0);
                                        row->SetDouble("Plocha", 100.0);
                                        row->SetDouble("KC", 1.0);
                                    });
    auto* page = dynamic_cast<TFPorovTrh*>(ShowPage(review, "Porovnávací metoda"));
    ASSERT_NE(page, nullptr);
    auto* frame = dynamic_cast<TFPorovTrhFrame*>(page->MethodFrame());
    ASSERT_NE(frame, nullptr);
    VclTest::Click(frame->AddButton, 10, 10);
    VclTest::ProcessMessages();
    // The valued house's area the valuer states for the comparison: 200 m2.
    if (frame->KaCheckBox2->GetChecked()) {
        VclTest::Click(frame->KaCheckBox2, 4, 8);
        VclTest::ProcessMessages();
    }
    Type(frame->KaDoubleEdit1, "200");
    EXPECT_TRUE(review->FindObjectDataInBundle("SG_POROVNANI", "Objects")->GetBool("Is used"));
    // 10 Kč/m2 x 200 m2, the value of the house as it stands.
    EXPECT_DOUBLE_EQ(review->GetReviewData()->GetDouble("Rekapitulace.Porovnávací hodnota"), 2000.0);
    EXPECT_TRUE(page->FHeaderFrame1->UsedCheckBox->GetChecked()) << "the page shows it counts";
    shelltest::Screenshot(main, "bank_efiling_comparison_added");
    ASSERT_NE(ShowPage(review, "Titulní strana"), nullptr);
    ASSERT_TRUE(SaveWithTheMenu(review));
    findings.clear();
    File();
    // The comparison counts, so it is range-checked: 2 000 Kč lies below the
    // house's 100 000 Kč, and the usual price of 5 900 000 Kč is more than
    // twice it. The valuer answers "Ano" and the filing goes on.
    EXPECT_EQ(asked, 1) << Boxes();
    EXPECT_EQ(findings, (std::vector<std::string>{
                            "Porovnávací hodnota je mimo povolené meze 100.000,- Kč. až 50.000.000,- Kč.",
                            "Porovnávací hodnota je o více než 50% nižší než stanovená obvyklá cena.",
                        }));
    EXPECT_EQ(RegisterSize(), 2) << Boxes();
    const std::string after =
        officecheck::Capture("pdftotext -layout '" + (dir / "dum.pdf").string() + "' - 2>/dev/null");
    EXPECT_NE(after.find(Cp1250ToUtf8("Porovnávací hodnota")), std::string::npos);
    EXPECT_NE(after.find(Cp1250ToUtf8("RD Luční 4")), std::string::npos);
}

TEST_F(EFilingWalk, TheWaitWindowNamesTheStepBeingSent)
{
    TKaReview* review = OpenEstimate();
    ASSERT_NE(review, nullptr);
    TKaDataObject* data = review->GetReviewData();
    data->SetByte("Typ odhadu", 1);
    data->SetString("Číslo odhadu", "17/02/2026");
    // The second line as each exchange begins to wait in the window.
    std::vector<std::string> lines;
    vestora_test::ScopedHook onWaiting(MessageWindow::OnWaiting, [&](MessageWindow& w) {
        lines.push_back(Raw(w.Form()->Zprava2->Text()));
    });
    File();
    onWaiting.Restore();
    const std::vector<std::string> ops = fake->Operations();
    ASSERT_EQ(lines.size(), ops.size()) << Boxes();
    std::map<std::string, std::string> lineOf;
    for (std::size_t i = 0; i < ops.size(); ++i)
        lineOf[ops[i]] = lines[i];
    EXPECT_EQ(lineOf["Podani_New"], "   zakládá se podání na Dorveně");
    EXPECT_EQ(lineOf["Podani_Edit_Odeslano"], "   autorizuje se podání na Vuvivir");
    EXPECT_EQ(lineOf["Podani_Edit_Podepsano"], "   odesílá se elektronický podpis na Vuvivir");
    EXPECT_EQ(lineOf["Podani_View_Stav"], "   zjišťuje se stav podání na Vuvivir");
    EXPECT_EQ(service->GoodSignatures(), 1);
}

// A filing the service refuses as soon as it has it: the box says it was
// sent and refused, with the reason the service gives (its UTF-8 read as
// the program's letters), and names the register's entry; the entry has the
// service's state.
TEST_F(EFilingWalk, AFilingRefusedAtOnceIsToldAsRefusedWithItsReason)
{
    TKaReview* review = OpenEstimate();
    ASSERT_NE(review, nullptr);
    TKaDataObject* data = review->GetReviewData();
    data->SetByte("Typ odhadu", 1);
    data->SetString("Číslo odhadu", "18/02/2026");
    service->SetReply("Podani_View_Stav", {200, fakedorvena::Envelope("<Podani_View_StavResponse xmlns=\"" + kNs +
                                                                     "\"><ID_PodaniStav>Odmitnuto</ID_PodaniStav>"
                                                                     "</Podani_View_StavResponse>")});
    // The submission the service opened first is number 101.
    service->SetReply("Podani_Filter_Podatelna",
                      {200, fakedorvena::Envelope(
                                "<Podani_Filter_PodatelnaResponse xmlns=\"" + kNs +
                                "\"><ID>101</ID><CP>CP7</CP><Predmet>P</Predmet><ID_PodaniStav>Odmitnuto"
                                "</ID_PodaniStav><DatumPrevzeti></DatumPrevzeti><DuvodOdmitnuti>Chyb\xC3\xAD "
                                "v\xC3\xBDpis z katastru</DuvodOdmitnuti></Podani_Filter_PodatelnaResponse>")});
    File();
    const std::vector<std::string> ops = fake->Operations();
    ASSERT_FALSE(ops.empty());
    EXPECT_EQ(ops.back(), "Podani_Filter_Podatelna");
    // Number 101 with its XML (102), the estimate's PDF (103) and the stored
    // extract of the title deed (104).
    EXPECT_EQ(Attachments(), (std::vector<std::string>{"dum.pdf", "vypis_lv.pdf"}));
    EXPECT_EQ(service->GoodSignatures(), 1);
    ASSERT_FALSE(platformBoxes.Boxes.empty()) << Boxes();
    EXPECT_EQ(Raw(platformBoxes.Boxes.back().Caption), "Dorvena");
    EXPECT_EQ(Raw(platformBoxes.Boxes.back().Text),
              "Odhad číslo 18/02/2026 byl odeslán na Vuvivir, ale služba Dorvena podání odmítla.\n\n"
              "Důvod odmítnutí: Chybí výpis z katastru\n\n"
              "Podání č. 101 je zapsáno v podatelně se stavem \"Odmítnuto\".");
    ASSERT_EQ(RegisterSize(), 1);
    TKaDataObject* entry = efiling::Podatelna().Register()->GetList("Podání")->GetItem(0)->GetInternalData();
    EXPECT_EQ(Raw(entry->GetString("Stav podání")), "Odmitnuto");
    EXPECT_EQ(entry->GetDword("Id podání"), 101u);

    // The reason not to be had: the box says so and where to ask again.
    platformBoxes.Boxes.clear();
    service->SetReply("Podani_Filter_Podatelna", {500, "<html><body>Chyba serveru</body></html>"});
    File();
    ASSERT_FALSE(platformBoxes.Boxes.empty()) << Boxes();
    EXPECT_EQ(Raw(platformBoxes.Boxes.back().Text),
              "Odhad číslo 18/02/2026 byl odeslán na Vuvivir, ale služba Dorvena podání odmítla.\n\n"
              "Důvod odmítnutí se nepodařilo zjistit:\n"
              "Služba Dorvena odpověděla chybou HTTP 500: Chyba serveru\n"
              "Důvod zjistíte v podatelně (Nástroje > Dorvena, \"Zjistit důvod odmítnutí\").\n\n"
              "Podání č. 105 je zapsáno v podatelně se stavem \"Odmítnuto\".");
}

// A check that finds what stops the filing says so with the check's text
// after its own sentence, a blank between them.
TEST_F(EFilingWalk, TheChecksWarningFollowsItsOwnSentence)
{
    TKaReview* review = OpenEstimate();
    ASSERT_NE(review, nullptr);
    review->GetReviewData()->SetByte("Typ odhadu", 1);
    // The title deeds not verified in the cadastre in this session.
    review->GetReviewData()->SetBool("IsValidated", false);
    File();
    std::vector<std::string> texts;
    for (const auto& b : boxes.boxes)
        texts.push_back(Raw(b.Text));
    for (const auto& b : platformBoxes.Boxes)
        texts.push_back(Raw(b.Text));
    ASSERT_EQ(texts.size(), 1u) << Boxes();
    EXPECT_EQ(texts[0], "Odhad nelze odeslat na Vuvivir. Upozornění: Nemovitosti uvedené na záložce Identifikace "
                        "nemovitosti nejsou ověřeny v katastru nemovitostí. Ověřte je tlačítkem „Ověřit v katastru "
                        "nemovitostí“ dole na záložce Identifikace nemovitosti (ověření jednotlivých řádků "
                        "nestačí). Ověření se s odhadem neukládá: po každém otevření odhadu je třeba je provést "
                        "znovu.");
    EXPECT_TRUE(service->Exchanges().empty());
}

// "Odeslat na Vuvivir" against a service that trickles its reply: the wait
// window stands modal over the program with "Přerušit"; pressed, the filing
// ends at once with its box and leaves no register entry.
TEST_F(EFilingWalk, PrerusitInTheWaitWindowEndsAFilingAtOnce)
{
    using Clock = std::chrono::steady_clock;
    TKaReview* review = OpenEstimate();
    ASSERT_NE(review, nullptr);
    GetOptionGroup(OG_QUORVIA)->SetBool("External", false);
    GetOptionGroup(OG_QUORVIA)->SetDword("IdOdh", 4711);
    GetOptionGroup(OG_QUORVIA)->SetString("Technik", "Ing. Adam Vzorový");
    TKaDataObject* data = review->GetReviewData();
    data->SetByte("Typ odhadu", 0);
    data->SetString("Číslo odhadu", "16/02/2026");
    data->SetString("Supervize.Číslo supervize", "16/02/2026");
    data->SetDword("Supervize.Supervizi schválí VAL", 311);
    data->SetBookCode("Supervize.Typ úvěru", "01");
    // The main document's reply: one byte every 300 ms.
    service->SetReply("Dokument_New_Podani",
                      {200, fakedorvena::Envelope("<R><ID>7</ID></R>"), false, -1, 300});
    Clock::time_point pressed;
    bool modal = false;
    int waits = 0;
    vestora_test::ScopedHook onWaiting(MessageWindow::OnWaiting, [&](MessageWindow& w) {
        if (++waits != 3)
            return;
        const Clock::time_point until = Clock::now() + std::chrono::seconds(10);
        while (service->Exchanges().size() < 3 && Clock::now() < until) {
            Application->ProcessMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        const Clock::time_point trickling = Clock::now() + std::chrono::milliseconds(700);
        while (Clock::now() < trickling) {
            Application->ProcessMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        modal = w.Form()->IsShownModal() && w.Form()->Visible();
        pressed = Clock::now();
        VclTest::Click(w.Form()->BPrerusit, 10, 10);
    });
    File();
    const Clock::time_point ended = Clock::now();
    onWaiting.Restore();

    EXPECT_EQ(waits, 3) << Boxes();
    EXPECT_TRUE(modal);
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(ended - pressed).count(), 10000)
        << "long before the reply's end (over a minute)";
    const std::vector<std::string> ops = fake->Operations();
    EXPECT_EQ(ops, (std::vector<std::string>{"PodaniTyp_Filter", "Podani_New", "Dokument_New_Podani"}));
    ASSERT_FALSE(platformBoxes.Boxes.empty()) << Boxes();
    EXPECT_EQ(Raw(platformBoxes.Boxes.back().Text),
              "Odhad nebyl odeslán na Vuvivir: odesílání bylo přerušeno uživatelem. Podání nebylo dokončeno.");
    EXPECT_EQ(RegisterSize(), 0);
    EXPECT_EQ(service->GoodSignatures(), 0);
    // No wait window is left behind.
    for (int i = 0; i < Screen->FormCount(); ++i)
        EXPECT_FALSE(dynamic_cast<TFMessage*>(Screen->Forms(i)) && Screen->Forms(i)->Visible());
}

// Stops: a service whose certificate is not trusted ends the filing at the
// first call with its text and no entry; a review that was never saved is
// refused before any file is made.
TEST_F(EFilingWalk, UntrustedServiceAndUnsavedEstimateStop)
{
    TKaReview* review = OpenEstimate();
    ASSERT_NE(review, nullptr);
    review->GetReviewData()->SetByte("Typ odhadu", 1);
    // The program's log starts again with the filing while it is kept.
    const fs::path log = dir / "Vestora.log";
    std::ofstream(log) << "predchozi beh\n";
    GetOptionGroup(OG_PROGRAM)->SetBool("Enable LOG", true);
    GetOptionGroup(OG_PROGRAM)->SetString("LOG file", TKaString(log.c_str()));
    fake->TrustCa(signer->caFile);
    File();
    EXPECT_FALSE(fs::exists(log));
    EXPECT_TRUE(service->Exchanges().empty());
    ASSERT_EQ(platformBoxes.Boxes.size(), 1u) << Boxes();
    EXPECT_EQ(Raw(platformBoxes.Boxes[0].Text)
                  .rfind("Odhad se nepodařilo odeslat na Vuvivir, protože se nepodařilo založit podání.\n\n"
                         "Prověřte vaše připojení k internetu a platnost vašeho digitálního certifikátu.\n\n",
                         0),
              0u)
        << Boxes();
    EXPECT_EQ(RegisterSize(), 0);
    // One PDF without a supervision.
    EXPECT_TRUE(fs::exists(dir / "dum.pdf"));
    EXPECT_FALSE(fs::exists(dir / "dumS.pdf"));

    platformBoxes.Boxes.clear();
    const int askedBefore = fake->asked;
    fs::remove(dir / "dum.pdf");
    fs::remove(dir / "dum.xml");
    review->FileName = TKaString();
    // With the log switched off its file is left alone.
    std::ofstream(log) << "cizi soubor\n";
    GetOptionGroup(OG_PROGRAM)->SetBool("Enable LOG", false);
    File();
    EXPECT_TRUE(fs::exists(log));
    ASSERT_EQ(boxes.boxes.size(), 1u) << Boxes();
    EXPECT_EQ(Raw(boxes.boxes[0].Text), "Odhad musí být před odesláním na Vuvivir uložen.");
    EXPECT_EQ(Raw(boxes.boxes[0].Caption), "Informace programu Vestora");
    EXPECT_TRUE(platformBoxes.Boxes.empty());
    EXPECT_FALSE(fs::exists(dir / "dum.pdf"));
    EXPECT_FALSE(fs::exists(dir / "dum.xml"));
    EXPECT_EQ(fake->asked, askedBefore);

    // A review that is no bank estimate: the command is not offered. (Its
    // opening tells of the stored right of way, read as added.)
    const fs::path other = dir / "byt.pos";
    fs::copy_file(VESTORA_TEST_DATA_DIR "/pos/report127.pos", other);
    TKaReview* decree = Open(other.string());
    ASSERT_NE(decree, nullptr);
    boxes.boxes.clear();
    ASSERT_STRNE(decree->GetReviewType()->Name, "REV_QUORVIA");
    KalixBasedApplication->ChangeActiveWnd(decree->Window);
    VclTest::ProcessMessages();
    main->MenuBar1->OpenMenu(main->Vstup1);
    EXPECT_FALSE(main->ExportdoXML1->Enabled);
    EXPECT_TRUE(boxes.boxes.empty()) << Boxes();
    EXPECT_TRUE(platformBoxes.Boxes.empty()) << Boxes();
    EXPECT_FALSE(fs::exists(dir / "byt.pdf"));
    EXPECT_TRUE(service->Exchanges().empty());
}

// The inspection protocol through the slot the protocol editor calls: the
// protocol's PDF as the one attachment, the register number of estimate and
// protocol, the protocol's boxes; a failed connection check does not stop it.
TEST_F(EFilingWalk, ProtocolIsFiledThroughTheSlot)
{
    ASSERT_EQ(QuorviaServices().FileQZProtocol, &FileQZProtocol);
    TKaReview* review = OpenEstimate();
    ASSERT_NE(review, nullptr);
    TKaDataClassObject item(&DC_QZ_PROTOKOLY_ITEM);
    TKaDataObject* protocol = &item;
    protocol->SetBookCode("Pobočka", "P003");
    protocol->SetString("Číslo protokolu", "015/02/2026-P1");
    std::unique_ptr<TKaDataClassObject> data = BuildProtocolExportData(review, protocol, true);
    ASSERT_NE(data, nullptr);
    const fs::path pdf = dir / "dumP.pdf";
    std::ofstream(pdf, std::ios::binary) << "%PDF-1.4 protokol";
    TKaFile*& file = data->GetFile("PDF Protokol");
    if (!file)
        file = new TKaFile();
    file->LoadFile(TKaString(pdf.c_str()));
    const fs::path xml = dir / "dum.xml";
    std::ofstream(xml, std::ios::binary) << "<?xml version=\"1.0\"?><protokol/>";

    vestora_test::ScopedHook online(net::SetOnlineCheck, [] { return false; });
    EXPECT_TRUE(QuorviaServices().FileQZProtocol(review, data.get(), TKaString(xml.c_str()), TKaString()));
    online.Restore();

    ASSERT_GE(service->Exchanges().size(), 3u) << Boxes();
    EXPECT_NE(service->Exchanges()[1].body.find("<Predmet>Protokol programu Vestora</Predmet>"), std::string::npos);
    EXPECT_EQ(Attachments(), (std::vector<std::string>{"dumP.pdf"}));
    ASSERT_GE(platformBoxes.Boxes.size(), 3u) << Boxes();
    EXPECT_EQ(Raw(platformBoxes.Boxes[0].Caption), Raw(AnsiString("Upozornění programu Vestora")));
    EXPECT_EQ(Raw(platformBoxes.Boxes.back().Text), "Protokol byl úspěšně odeslán na Vuvivir.\n\n");
    ASSERT_EQ(RegisterSize(), 1);
    EXPECT_EQ(Raw(efiling::Podatelna().Register()->GetList("Podání")->GetItem(0)->GetInternalData()->GetString(
                  "Číslo posudku")),
              "015/02/2026 - 015/02/2026-P1");

    // Without a certificate nothing is signed.
    platformBoxes.Boxes.clear();
    GetOptionGroup(OG_QUORVIA)->SetString("Certificate", "");
    EXPECT_FALSE(QuorviaServices().FileQZProtocol(review, data.get(), TKaString(xml.c_str()), TKaString()));
    ASSERT_FALSE(platformBoxes.Boxes.empty());
    EXPECT_EQ(Raw(platformBoxes.Boxes.back().Text)
                  .rfind("Protokol se nepodařilo odeslat na Vuvivir kvůli problémům s elektronickým podpisem.\n\n", 0),
              0u)
        << Boxes();
    EXPECT_EQ(RegisterSize(), 1);
}

// "Odeslat na Vuvivir" again with an estimate whose XML the schema refuses
// ("žádný soubor XML nebyl zapsán ani změněn"): the XML filed before stays
// beside the estimate as the bank has it, nothing of the new one is left
// beside it, and nothing is signed.
TEST_F(EFilingWalk, ARefusedXmlLeavesTheXmlFiledBefore)
{
    TKaReview* review = OpenEstimate();
    ASSERT_NE(review, nullptr);
    TKaDataObject* data = review->GetReviewData();
    data->SetByte("Typ odhadu", 1);
    File();
    ASSERT_EQ(service->GoodSignatures(), 1) << Boxes();
    const std::string filed = vestora_test::WholeFile(dir / "dum.xml");
    ASSERT_NE(filed.find("<?xml"), std::string::npos);

    data->SetString("Číslo odhadu", "");
    evaluation.clear();
    platformBoxes.Boxes.clear();
    File();
    EXPECT_NE(evaluation.find(Cp1250ToUtf8("#Odhad č. -  Chybí vyplněna povinná položka")), std::string::npos)
        << Boxes();
    EXPECT_TRUE(vestora_test::WholeFile(dir / "dum.xml") == filed) << "the XML filed before was deleted or written over";
    EXPECT_TRUE(fs::exists(dir / "dum.pdf"));
    std::vector<std::string> aside;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".tmp") != std::string::npos)
            aside.push_back(e.path().filename().string());
    EXPECT_EQ(aside, std::vector<std::string>{});
    EXPECT_EQ(service->GoodSignatures(), 1);
    EXPECT_EQ(RegisterSize(), 1);
}

}  // namespace
