// The whole way of a bank estimate to the bank: the output view completes an
// estimate as the valuer left it, the exporter writes it along the bank's
// schema, the identification check finds nothing, and xmllint accepts the
// file. The same for the inspection protocols of both kinds of estimate.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Kalix/core/Kafile.h"
#include "bank/model/QZRecapitulation.h"
#include "platform/vcl/Streams.h"
#include "bank/model/QZExportEvents.h"
#include "bank/model/QZIdentificationCheck.h"
#include "bank/model/QZProtocolView.h"
#include "bank/model/QZSchema.h"
#include "bank/model/QZVazby.h"
#include "bank/model/XmlExporter.h"
#include "platform/win/Codepage.h"
#include "test_qz_output_view_fixture.h"
#include "test_qz_schema_support.h"

using vecnatest::AddRow;
using qzviewtest::Options;
using qzviewtest::OutputView;
using vestora_test::Raw;
using qzviewtest::RowsOf;

namespace {

using PipelineValues = std::vector<std::pair<std::string, std::string>>;

// What the valuer enters for a family house on one title deed.
const PipelineValues kEstimateInput = {
    {"Číslo odhadu", "123/45/2024"},
    {"Datum započtení", "01.02.2024"},
    {"Datum vyhotovení", "5.2.2024"},
    {"Datum prohlídky", "30.01.2024"},
    {"Objednatel.Titul pred", "Ing."},
    {"Objednatel.Jmeno", "Jan"},
    {"Objednatel.Prijmeni", "Novák"},
    {"Objednatel.ICO", "12345678"},
    {"Email", "jan.novak@example.cz; ,druhy@example.cz"},
    {"Pobočka", "P003"},
    {"Typ nemovitosti NemzKey", "14306"},
    {"Typ nemovitosti NemzP1", "RD"},
    {"Typ nemovitosti NemdKey", "52631"},
    {"Typ nemovitosti NemdP1", "RD1"},
    {"Místopis a rizika.Poloha v obci kód", "02"},
    {"Místopis a rizika.Okolí nemovitosti kód", "0"},
    {"Místopis a rizika.DostupnostPesky", "5"},
    {"Místopis a rizika.DostupnostAutem", "1"},
    {"Místopis a rizika.Pojištění proti povodni", "1"},
    {"Místopis a rizika.RPZ", "2"},
    {"Místopis a rizika.RPZ txt", "Nízké riziko."},
    {"Místopis a rizika.Vznikla věc", "1"},
    {"Rekapitulace.Obvyklá cena stávající", "2500000"},
    {"Rekapitulace.VH stavby", "1800000"},
    {"Rekapitulace.VH pozemku", "700000"},
    {"Typ stavby", "1"},
    {"Odhad filename", "odhad_123_45_2024.pdf"},
    {"Odhad filetype", "PDF"},
    {"Odhad hash", "0123456789abcdef0123456789ABCDEF01234567"},
};

// Entered over the estimate's own values for the internal estimate only.
const PipelineValues kSupervisionInput = {
    {"Supervize filename", "supervize.pdf"},
    {"Supervize filetype", "DOC"},
    {"Supervize hash", "fedcba9876543210fedcba9876543210fedcba98"},
    {"Supervize.Číslo supervize", "S-2024-17"},
    {"Supervize.Typ úvěru", "01"},
    {"Supervize.Koeficient nemovitosti", "0.85"},
    {"Supervize.Účel úvěru code", "2"},
};

// Some values are untidy on purpose. The e-mail text has a doubled semicolon and a comma at the
// end but only two addresses, and the client number carries a "/2" that the exported data must not
// have. The branch is missing here because the tests set it as a book code.
const PipelineValues kProtocolInput = {
    {"Číslo protokolu", "123/45/2024-P1"},
    {"Klientské číslo", "778899/2"},
    {"ID Workflow", "WF-0042"},
    {"Email", "technik@example.cz;; vedouci@example.cz ,"},
    {"Datum vyhotovení", "05.02.2024"},
    {"Datum prohlídky", "03.02.2024"},
    {"Stavba na vlastním pozemku", "1"},
    {"Stavební povolení", "1"},
    {"Stavba zapsána v KN", "2"},
    {"Stavba umožňuje zápis do KN", "1"},
    {"Náklady", "3200000"},
    {"Prostavěno", "1500000.25"},
    {"Obvyklá cena", "2100000"},
};

// Sets each value by its path and reports every path that could not be reached. Without this a
// mistyped path would leave its field empty, and the test would go on with less data than it seems
// to have.
void FillValues(TKaDataObject* o, const PipelineValues& values)
{
    for (const auto& path : qzschema::SetAll(o, values))
        ADD_FAILURE() << "fixture path reaches nothing: " << path;
}

// A rich text field takes a rich text storage and not a plain string, so the text is converted
// first.
void SetRich(TKaDataObject* o, const char* path, const char* text)
{
    const TKaRichTextStorage rich = QZPlainRichText(text);
    o->SetRichText(path, &rich);
}

// SetUp prepares an estimate that is filled in but not completed. A test then makes its own
// changes, calls Run to complete the data, exports with ExportAndLint and reads the result with
// Written. The order matters: a change made after Run is not part of what that Run completed. The
// folder and the schema are shared by the whole suite, while the estimate and the exporter are new
// for each test.
class OutputPipeline : public OutputView {
protected:
    static void SetUpTestSuite()
    {
        // This static method hides the one of the base class, so the base's has to be called by
        // name or its preparation would be skipped.
        OutputView::SetUpTestSuite();
        QZSchema::BindCodeBooks();
        folder = std::filesystem::temp_directory_path() / "qz_output_pipeline";
        // An existing folder is no error, so the suite can run again over the files of an earlier
        // run.
        std::filesystem::create_directories(folder);
        // Written once for the suite; each export is then checked against this schema.
        xsd = qzschema::WriteSchemaFiles(folder.string());
    }

    void SetUp() override
    {
        // Must come first, since the rest of the method fills the estimate the base prepares.
        OutputView::SetUp();
        exporter.SetUI(&ui);
        FillValues(Est(), kEstimateInput);
        TKaDataObject* site = Est()->GetDataObject("Místopis a rizika");
        // The first mask holds two kinds of risk (0x1 and 0x200, together 0x201) and the second
        // only 0x1, so one kind is in both masks and the other only in the first.
        site->SetDword("Druhy rizik", 0x1 | 0x200);
        site->SetDword("Druhy rizik ano", 0x1);
        SetRich(site, "Záplavová oblast popis", "Pozemek leží v záplavové oblasti Q100.");
        SetRich(site, "Cizi pozemek popis", "Příjezd přes pozemek obce.");

        // The title deed: one owner, the parcel and the house on it.
        TKaDataObject* deed = AddDeed("123");
        deed->SetDword("Kód KU", 738557);
        deed->SetString("Ulice", "Dlouhá");
        deed->SetString("ČO", "12a");
        TKaDataObject* owner = AddRow(deed, "Vlastnici", &DC_LV_VLASTNIK);
        owner->SetDword("TypVlastnictviCode", 0);
        owner->SetString("Id", "OS-1");
        owner->SetString("Nazev", "Novák Jan");
        owner->SetString("Vlastnik.Titul pred", "Ing.");
        owner->SetString("Vlastnik.Jmeno", "Jan");
        owner->SetString("Vlastnik.Prijmeni", "Novák");
        owner->SetString("Vlastnik.ICO", "800101/1234");
        owner->SetString("Vlastnik.Mesto", "Brno");
        owner->SetString("Vlastnik.PSC", "60200");
        owner->SetDword("Podil 1", 1);
        owner->SetDword("Podil 2", 1);
        TKaDataObject* parcel = AddRow(deed, "Pozemky", &DC_LV_POZEMEK);
        // The rows refer to each other by numbers: the parcel is 10 here, in the link to the
        // building and in the valued land below. Change one and the others must follow.
        parcel->SetDword("Index", 10);
        parcel->SetString("PCKmen", "245");
        parcel->SetString("PCPoddeleni", "3");
        for (const char* code : {"TypParcelyCode", "DruhPozemkuCode", "CislovaniCode", "UrceniVymeryCode"})
            parcel->SetDword(code, 0);
        parcel->SetDword("Vymera", 540);
        TKaDataObject* building = AddRow(deed, "Stavby", &DC_LV_STAVBA);
        // The building's number, used by the link to the parcel and by the cost value's
        // "IdStavbaLV".
        building->SetDword("Index", 1);
        building->SetString("CP", "12");
        building->SetString("CPAll", "č.p. 12");
        building->SetDword("TypStavbyCode", 0);
        building->SetDword("CastObceCode", 411);
        // Links building 1 with parcel 10. It is called once both rows are in the deed, because it
        // is given only their numbers.
        LinkParcelToBuilding(review.get(), 1, 10, false);

        TKaDataObject* land = AddRow(Est(), "Ocenění pozemku.Pozemky", &DC_QZ_POZEMEK);
        // The same parcel as on the deed, with the same index, the same number 245 and the same
        // area of 540.
        land->SetDword("Index", 10);
        land->SetString("Parcelní číslo.Kmen", "245");
        land->SetDouble("Rozloha", 540);
        land->SetDouble("Jednotková cena", 1300);

        // The cost value of the house.
        TKaDataObject* input = AddCostObject();
        // Ties the cost value to the deed's building with index 1.
        input->SetDword("IdStavbaLV", 1);
        input->SetString("Opotrebeni.Rok", "1985");
        input->SetDouble("Opotrebeni.Opotrebeni", 25);
        input->SetDouble("Rozestavenost", 100);
        input->SetDouble("Jedn_cena", 12500);
        input->SetBookCode("AdditionalQZ.Stav stavby", "02");
        input->SetBookCode("AdditionalQZ.Typ konstrukce kód", "01");
        input->SetBookCode("AdditionalQZ.Vytápění kód", "01");
        input->SetWord("AdditionalQZ.Počet PP podlaží", 1);
        input->SetWord("AdditionalQZ.Počet NP podlaží", 2);
        input->SetDouble("AdditionalQZ.OP celkem", 720.5);
        input->SetDouble("AdditionalQZ.ZP celkem", 110);
        input->SetDouble("AdditionalQZ.UP celkem", 180);
        input->SetByte("AdditionalQZ.Typ budovy", 0);
        input->SetDword("AdditionalQZ.Počet bytových jednotek RD", 1);
        input->SetDword("AdditionalQZ.Typ bytu1 kód", 8);
        TKaDataObject* floor = vecnatest::AddFloor(input, 1, "110", "90");
        TKaDataObject* room = AddRow(floor, "Jednotky", &DC_JEDNOTKA);
        room->SetString("Nazev", "Obývací pokoj");
        room->SetByte("Typ_vymery", 4);
        // The area is stored as an expression and not as a plain number, so it needs its own
        // setter.
        room->SetExpression("Plocha", TKaExpression("28.4"));

        // One document for the filing office.
        TKaDataObject* doc = AddRow(Est(), "Podklady.Podklady", &DC_QZ_PODKLAD);
        doc->SetBool("Podatelna", true);
        doc->SetBool("Příloha", true);
        doc->SetString("Text", "Výpis z katastru nemovitostí");
        // The counts agree with the single file added below, which also has two pages.
        doc->SetDword("Počet stran", 2);
        doc->SetDword("Počet souboru", 1);
        TKaDataObject* sheet = AddRow(doc, "Soubory", &DC_QZ_SOUBOR);
        sheet->SetString("Titulek", "Výpis LV 123");
        sheet->SetByte("Druh podkladu", 1);
        sheet->SetDword("Počet stran", 2);
        TKaFile* file = sheet->GetFile("Soubor1");
        file->ChangeName("vypis_lv.pdf");
        // Four bytes are enough to make the attachment not empty; the terminating zero is not
        // written.
        file->GetFile()->Write("%PDF", 4);

        // These values come from the program's options and not from the estimate. They are set
        // here so that they are in place before a test calls Run.
        Options().bank->SetString("Technik", "Jan Technik");
        Options().bank->SetBookCode("Technik ičo", "101");
        Options().bank->SetDword("IdOdh", 5107);
        Options().user->SetString("Os cislo", "17");
        Options().user->SetString("Znalec.Jmeno", "Petr");
        Options().user->SetString("Znalec.Prijmeni", "Znalý");
    }

    // Exports the data object into a file of the name; true when both the
    // exporter and xmllint accept it.
    bool ExportAndLint(TKaDataObject* data, const std::string& name, std::string& report)
    {
        // Kept in a member because Written reads the same file afterwards. A second export under
        // another name moves Written to that file.
        file = (folder / (name + ".xml")).string();
        exporter.XMLFileName = file.c_str();
        // For a protocol this is the data built for it, not the estimate.
        events.ReviewData = data;
        // The cost objects are looked up in the review itself, also when a protocol is exported,
        // because the data passed in may be a separate object. The lambda holds this fixture, so
        // the events must not be used after it is gone.
        events.ObjectMethodData = [this]() { return review->FindObjectMethodData("SG_OBJEKTY", false); };
        const bool ok = QZExport::ExportEstimate(exporter, events, data, true);
        // The exporter's errors are in code page 1250. They are converted to UTF-8 before the lint
        // output is added, so that the failure message is readable.
        report = Cp1250ToUtf8(exporter.GetErrors().c_str());
        std::string lint;
        // Runs even when the exporter has failed, so the report holds the complaints of both.
        // Moving the call into the final condition would lose the second half.
        const bool valid = qzschema::XmllintValidates(file, xsd, &lint);
        report += lint;
        return ok && valid;
    }
    // Gives the file of the last export, or an empty text when it cannot be opened, so a search
    // for an element then finds nothing.
    std::string Written() const
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Answers the exporter's questions without a window, so a test never waits for a user. The
    // errors it swallows are not lost: ExportAndLint reads them from the exporter. It is declared
    // before the exporter, which holds a pointer to it, and so is destroyed after it.
    class QuietUI : public IXsdExportUI {
    public:
        // The answer is always no, so an adjusted value is not kept.
        bool AskKeepAdjustedValue(const TKaString&, const TKaString&) override { return false; }
        void ShowError(const TKaString&, const TKaString&) override {}
        void ShowWait(const TKaString&) override {}
        void HideWait() override {}
    } ui;
    static std::filesystem::path folder;
    static std::string xsd;
    TQZExportEvents events;
    TKaXSDExporter exporter{nullptr};
    std::string file;
};

// The class only declares its static members; they are defined here and filled in SetUpTestSuite.
std::filesystem::path OutputPipeline::folder;
std::string OutputPipeline::xsd;

// Both kinds run on the same estimate, the external one first, so the supervision values entered
// for the internal one are not there during the external export.
TEST_F(OutputPipeline, EstimatesOfBothKindsGoThroughToValidXml)
{
    struct Kind {
        bool external;
        int output;
        const char* element;
    };
    for (const Kind& k : {Kind{true, 0, "<od:ExterniOdhad>"}, Kind{false, 1, "<od:InterniOdhad>"}}) {
        SCOPED_TRACE(k.output);
        Options().bank->SetBool("External", k.external);
        // The two codes run opposite ways: an external estimate has "Typ odhadu" 1 and
        // "TypVystupu" 0, an internal one has 0 and 1.
        Est()->SetByte("Typ odhadu", k.external ? 1 : 0);
        if (!k.external) {
            FillValues(Est(), kSupervisionInput);
            Est()->SetString("Číslo odhadu", "12/45/2024");
        }
        Run();
        // The output type is the result of Run. With a wrong one the export would follow another
        // branch, so the test stops here.
        ASSERT_EQ(Est()->GetByte("TypVystupu"), k.output);
        std::string report;
        EXPECT_TRUE(ExportAndLint(Est(), "estimate" + std::to_string(k.output), report)) << report;
        EXPECT_NE(Written().find(k.element), std::string::npos);
        TKaConsistList list;
        ValidateXmlIdentifications(review.get(), list);
        // Each item found becomes a failure with its own message, so all of them are shown at
        // once.
        for (const TKaConsistItem& i : list.Items)
            ADD_FAILURE() << Raw(i.Message);
        // Exporting again without an edit (the command checks the estimate
        // first) gives the same data.
        TMemoryStream first, second;
        // The whole review is written to memory before and after a consistency check and a second
        // Run. Comparing the bytes catches rows added twice, or a check that changes what it only
        // should read.
        review->Write(&first);
        TKaConsistList checked;
        review->IsConsistent(checked);
        Run();
        review->Write(&second);
        EXPECT_EQ(first.Bytes(), second.Bytes());
    }
}

TEST_F(OutputPipeline, AnEstimateSavedAfterAnEditExportsWithoutBeingModified)
{
    // The program recalculates after every edit; the valuer saves, then
    // exports twice and closes.
    for (const bool external : {true, false}) {
        SCOPED_TRACE(external);
        Options().bank->SetBool("External", external);
        Est()->SetByte("Typ odhadu", external ? 1 : 0);
        // Completes the estimate before the edit, so that the later runs start from data already
        // completed once.
        Run();
        Est()->SetString("Datum prohlídky", "31.01.2024");
        // The test has no program around it to recalculate after the edit, so it does so itself.
        RecalculateRecapitulation(review.get());
        // Set after the edit and the recalculation, as a save would do. From here on only the two
        // runs could clear the flag.
        review->Saved = true;
        Run();
        // The new inspection date must also have reached the supervision's data, so the flag below
        // does not stay set merely because the edit was ignored.
        EXPECT_EQ(Raw(Est()->GetString("Supervize.Prohlídku provedl datum")), "31.01.2024");
        Run();
        EXPECT_TRUE(review->Saved);
    }
}

TEST_F(OutputPipeline, ProtocolsOfBothKindsGoThroughToValidXml)
{
    for (const bool external : {true, false}) {
        SCOPED_TRACE(external);
        Options().bank->SetBool("External", external);
        Est()->SetByte("Typ odhadu", external ? 1 : 0);
        // A new protocol for each kind, so nothing from the external one is carried into the
        // internal one.
        TKaDataClassObject protocol(&DC_QZ_PROTOKOLY_ITEM);
        FillValues(&protocol, kProtocolInput);
        protocol.SetBookCode("Pobočka", "P003");
        if (!external) {
            // The protocol's number is the estimate's number with "-P1" added, so the two are
            // changed together.
            Est()->SetString("Číslo odhadu", "12/45/2024");
            protocol.SetString("Číslo protokolu", "12/45/2024-P1");
        }
        // The estimate has to be completed first, because the protocol's data is built from the
        // review.
        Run();
        auto data = BuildProtocolExportData(review.get(), &protocol, false);
        ASSERT_NE(data, nullptr);
        // Protocols go on from the estimates' output types 0 and 1: 3 is external and 4 internal.
        const int output = external ? 3 : 4;
        EXPECT_EQ(data->GetByte("TypVystupu"), output);
        EXPECT_EQ(Raw(data->GetString("Klientské číslo")), "778899");
        // The empty pieces between and after the separators make no rows, so two addresses give
        // two rows.
        EXPECT_EQ(RowsOf(data.get(), "Emaily").size(), 2u);
        std::string report;
        EXPECT_TRUE(ExportAndLint(data.get(), "protocol" + std::to_string(output), report)) << report;
        EXPECT_NE(Written().find(external ? "<od:ExterniProtokol>" : "<od:InterniProtokol>"), std::string::npos);
    }
}

// No field of the protocol's page sets "Prostavěno": a protocol made
// without it sends no Prostaveno element (the bank would read a zero as
// nothing of the credit built), and neither does one stored before the item
// started empty, which holds the old default 0; an amount is sent.
TEST_F(OutputPipeline, TheProtocolSendsTheAmountBuiltOnlyWhenOneIsEntered)
{
    Options().bank->SetBool("External", false);
    Est()->SetByte("Typ odhadu", 0);
    Est()->SetString("Číslo odhadu", "12/45/2024");
    // A null in the first column means the field is never set, which differs from entering "0". A
    // null in the second means that no element may be written.
    const struct {
        const char* entered;
        const char* element;
    } cases[] = {
        {nullptr, nullptr},
        {"1500000.25", "<od:Prostaveno>1500000.25</od:Prostaveno>"},
        {"0", nullptr},
    };
    // Gives each case a file of its own, so a failed export cannot be judged by the file of the
    // case before.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entered ? c.entered : "nothing entered");
        TKaDataClassObject protocol(&DC_QZ_PROTOKOLY_ITEM);
        PipelineValues input;
        // Takes the common input without the amount, so that each case alone decides whether there
        // is one.
        for (const auto& v : kProtocolInput)
            if (v.first != "Prostavěno")
                input.push_back(v);
        if (c.entered)
            input.push_back({"Prostavěno", c.entered});
        FillValues(&protocol, input);
        protocol.SetBookCode("Pobočka", "P003");
        protocol.SetString("Číslo protokolu", "12/45/2024-P1");
        Run();
        auto data = BuildProtocolExportData(review.get(), &protocol, false);
        ASSERT_NE(data, nullptr);
        std::string report;
        EXPECT_TRUE(ExportAndLint(data.get(), "built" + std::to_string(n++), report)) << report;
        const std::string written = Written();
        // This check and the next make sure the right protocol was written with its other amounts.
        // Otherwise a missing amount could just mean that the whole section is missing.
        EXPECT_NE(written.find("<od:InterniProtokol>"), std::string::npos);
        EXPECT_NE(written.find("<od:PredpNaklady>3200000.00</od:PredpNaklady>"), std::string::npos);
        // The search for absence uses the bare name, so an empty element would fail the test as
        // well as a zero.
        if (c.element)
            EXPECT_NE(written.find(c.element), std::string::npos) << written;
        else
            EXPECT_EQ(written.find("Prostaveno"), std::string::npos) << written;
    }
}

}  // namespace
