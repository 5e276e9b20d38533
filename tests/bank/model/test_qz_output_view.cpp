// The output view of a bank estimate: header texts and flags, parties and
// persons, title deeds and their index lists, buildings and units, values and
// future state, supervision, risks and attachments, the protocol view, and
// the rule that an unchanged estimate stays unmodified.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Kalix/core/Kafile.h"
#include "platform/vcl/Streams.h"
#include "QZTestSupport.h"
#include "bank/model/CodeBooks.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/QZIdentificationCheck.h"
#include "bank/model/QZOdhad.h"
#include "bank/model/QZOutputView.h"
#include "bank/model/QZProtocolView.h"
#include "bank/model/QZVazby.h"
#include "model/ReviewTypeQuorvia.h"
#include "test_qz_output_view_fixture.h"

using vecnatest::AddRow;
using qzviewtest::Options;
using qzviewtest::OutputView;
using vestora_test::Raw;
using qzviewtest::RowsOf;

namespace {

// ---------------------------------------------------------------------------
// Header

TEST_F(OutputView, TheReviewTypeCallsTheView)
{
    // Comparing the address pins the wiring itself: GetResultData below has to reach the view
    // through this callback.
    EXPECT_EQ(GetReviewTypeQuorvia()->ValueCallback, &QZOutputViewSlot);
    TKaDataObject* result = review->GetResultData();
    ASSERT_NE(result, nullptr);
    // The class is identified by the address of its descriptor, so a result built on another
    // descriptor fails even if it has the same items.
    EXPECT_EQ(dynamic_cast<TKaDataClassObject*>(result)->GetDataClass(), &DC_QZ_ODHAD_V);
    // The slot keeps the view of each review until its next call.
    TKaDataObject* again = review->GetResultData();
    // The pointer from the first call is not read after this one, because the slot keeps a view
    // only until it is called again. Code that needs two views at once has to hand in its own
    // objects, as below.
    EXPECT_NE(again, nullptr);
    // An object handed in is filled and stays the caller's.
    TKaDataClassObject own(&DC_QZ_ODHAD_V);
    // The second argument works both ways: a non-null pointer going in asks the slot to fill that
    // object, and the same pointer must come back out.
    TKaDataObject* slot = &own;
    QZOutputViewSlot(review.get(), &slot);
    EXPECT_EQ(slot, &own);
    // The object was constructed just above and nothing else writes to it, so a true flag shows
    // that the slot filled it and did not merely leave the pointer alone.
    EXPECT_TRUE(own.GetBool("IsDomek"));
}

// One estimate goes through nine property types in turn, with a new Run for each, so a flag left
// over from the previous type would also fail here.
TEST_F(OutputView, PropertyTypeFlags)
{
    struct Case {
        unsigned type;
        std::vector<const char*> set;
    };
    // The whole set of ten flags is checked for each type, not just the expected ones. For 131
    // that means IsPozemek is true and the other nine are false.
    const char* const all[] = {"IsAreál", "IsBudovaAreál", "IsJednotka", "IsTypBudovy", "IsSouborJednotek",
                               "IsPozemek", "IsBudova", "IsDomek", "IsDum", "IsChata"};
    // The close pairs matter most: 102 and 117 differ from 101 and 116 by IsSouborJednotek alone,
    // 61 sets IsBudovaAreál without IsBudova, and 121 is a building without IsTypBudovy. A new
    // type needs its full set of flags here, since a flag not listed is expected to be false.
    const Case cases[] = {
        {11, {"IsBudova", "IsBudovaAreál", "IsDomek", "IsTypBudovy"}},
        {31, {"IsBudova", "IsBudovaAreál", "IsDum", "IsTypBudovy"}},
        {61, {"IsAreál", "IsBudovaAreál"}},
        {101, {"IsJednotka", "IsTypBudovy"}},
        {102, {"IsJednotka", "IsTypBudovy", "IsSouborJednotek"}},
        {116, {"IsJednotka", "IsTypBudovy"}},
        {117, {"IsJednotka", "IsTypBudovy", "IsSouborJednotek"}},
        {121, {"IsBudova", "IsBudovaAreál", "IsChata"}},
        {131, {"IsPozemek"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Est()->SetWord("Typ nemovitosti", static_cast<unsigned short>(c.type));
        auto view = Run();
        for (const char* flag : all) {
            // The flag names are compared as strings, because both sides are char pointers and
            // equal literals need not share an address.
            const bool expected = std::find_if(c.set.begin(), c.set.end(), [&](const char* f) {
                                      return std::string(f) == flag;
                                  }) != c.set.end();
            EXPECT_EQ(view->GetBool(flag), expected) << flag;
        }
    }
}

TEST_F(OutputView, DocumentKindOfInternalAndExternalEstimates)
{
    // Run does more than build a view: it also writes derived items back into the estimate. That
    // is why the document type, output type and version are read from Est() and not from the view.
    Est()->SetByte("Typ odhadu", 0);
    auto view = Run();
    EXPECT_TRUE(view->GetBool("IsSupervize"));
    EXPECT_EQ(Est()->GetDword("TypDokladu"), 100u);
    EXPECT_EQ(Est()->GetByte("TypVystupu"), 1);
    EXPECT_EQ(Raw(Est()->GetString("Vestora version")), "1.5.76.0");
    EXPECT_EQ(Est()->GetDword("Version.Revision"), 76u);

    // An external valuer forces the outside estimate; the supervision flag
    // was decided before.
    Options().bank->SetBool("External", true);
    Options().user->SetString("Os cislo", "17");
    Options().user->SetString("Znalec.Jmeno", "Petr");
    Options().user->SetString("Znalec.Prijmeni", "Znalý");
    Options().user->SetString("Telefon", "123 456 789");
    // Within this one run the estimate type changes from 0 to 1. IsSupervize is still true because
    // it was worked out from the 0, while the document type 500 and output type 0 already follow
    // the new value.
    view = Run();
    EXPECT_TRUE(view->GetBool("IsSupervize"));
    EXPECT_EQ(Est()->GetByte("Typ odhadu"), 1);
    EXPECT_EQ(Est()->GetDword("TypDokladu"), 500u);
    EXPECT_EQ(Est()->GetByte("TypVystupu"), 0);
    // Here the first name comes before the surname. The protocol view orders the same options the
    // other way round, as its own test shows.
    EXPECT_EQ(Raw(view->GetString("Jmeno znalce")), "Petr Znalý");
    EXPECT_EQ(Raw(view->GetString("Telefon")), "123 456 789");
    EXPECT_EQ(Est()->GetDword("Id odhadce"), 101u) << "the old personal number 17 belongs to the estimator 101";
    EXPECT_EQ(Raw(Est()->GetString("Příjmení odhadce")), "Znalý");
    // The forced type 1 was stored in the estimate by the previous run, so this run starts from it
    // and the supervision flag is now off. The result of a run thus depends on what the last one
    // wrote.
    view = Run();
    EXPECT_FALSE(view->GetBool("IsSupervize"));
}

// The technician's line and the clause are chosen from the bank options alone; the estimate's own
// type is not set here.
TEST_F(OutputView, TechnicianOfTheBankAndTheClause)
{
    struct Case {
        const char* code;
        unsigned brand;
        const char* name;
        const char* clause;
    };
    // The brand takes precedence over the company code: 101 gives one company with brand 0 and
    // another with brand 1. The unknown code 999 gives the bare name without a company prefix, and
    // the clause without its second half.
    const Case cases[] = {
        {"101", 0, "Quorvia, a. s. - Jan Technik", "Interní odhad - slouží pouze pro potřebu Quorvia."},
        {"103", 0, "Belmar, a. s. - Jan Technik", "Interní odhad - slouží pouze pro potřebu Belmar, a.s."},
        {"999", 0, "Jan Technik", "Interní odhad"},
        {"101", 1, "LNDR, a. s. - Jan Technik", "Interní odhad - slouží pouze pro potřebu Lindra, a.s."},
    };
    Options().bank->SetString("Technik", "Jan Technik");
    // This number is expected as the estimator's id after each case, whatever the company code or
    // brand.
    Options().bank->SetDword("IdOdh", 4711);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Options().bank->SetBookCode("Technik ičo", c.code);
        Options().bank->SetDword("Brand", c.brand);
        auto view = Run();
        EXPECT_EQ(Raw(view->GetString("Jmeno znalce")), c.name);
        // The plain name stays available in "Technik" even when "Jmeno znalce" has the company put
        // in front of it.
        EXPECT_EQ(Raw(view->GetString("Technik")), "Jan Technik");
        EXPECT_TRUE(view->GetString("Telefon").IsEmpty());
        TKaRichTextStorage* clause = view->GetRichText("Koncese doložka txt");
        ASSERT_NE(clause, nullptr);
        EXPECT_EQ(Raw(clause->GetPlainText()), c.clause);
        const std::string stored = clause->GetStoredForm();
        // RTF gives font sizes in half-points, so \fs18 is 9 points. The stored form is searched
        // because the plain text carries no formatting.
        EXPECT_NE(stored.find("\\fs18"), std::string::npos) << "font size 9";
        // \ql is the RTF control word for left-aligned paragraphs.
        EXPECT_NE(stored.find("\\ql"), std::string::npos);
        EXPECT_EQ(Est()->GetDword("Id odhadce"), 4711u);
    }
}

// The methodology decides the recipient flag, the branch text and the kind of estimate; the branch
// code stays the same through the whole table.
TEST_F(OutputView, RecipientChoiceTextsAndUnknownCodes)
{
    struct Case {
        std::uint32_t methodology;
        const char* branch;
        const char* flag;
        const char* kind;
    };
    // 1025 and the unknown 999 both set IsTovra, but only 1025 shows the branch's own name; 999
    // leaves the text empty. 1027 and 1033 give the same result, and a kind text appears for 1026
    // and 1028 alone. Only the expected flag is checked for each case, not that the other flags
    // are off.
    const Case cases[] = {
        {1025, "pobočka Brno", "IsTovra", ""},
        {1026, "Příjemce: Belmar ostatní", "IsBelmar", "Belmar komerční úvěr"},
        {1027, "Příjemce: LNDR", "IsLNDR", ""},
        {1033, "Příjemce: LNDR", "IsLNDR", ""},
        {1028, "Příjemce: Belmar hypotéka", "IsBelmar", "Belmar hypoteční úvěr"},
        {1030, "", "IsBanka2", ""},
        {999, "", "IsTovra", ""},
    };
    // The code P003 is what yields "pobočka Brno" for methodology 1025. For 1026, 1027, 1028 and
    // 1033 the recipient line takes its place.
    Est()->SetBookCode("Pobočka", "P003");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.methodology);
        Est()->SetDword("Metodika", c.methodology);
        auto view = Run();
        EXPECT_EQ(Raw(view->GetString("Pobočka txt")), c.branch);
        EXPECT_TRUE(view->GetBool(c.flag));
        EXPECT_EQ(Raw(view->GetString("TypOdhaduTxt")), c.kind);
    }
    // Types and kinds outside the tables give empty texts.
    Est()->SetWord("Typ nemovitosti", 999);
    Est()->SetByte("Typ pozemku", 255);
    Est()->SetDword("Typ stavby", 77);
    Est()->SetByte("Rekapitulace.Obchodovatelnost", 9);
    auto view = Run();
    EXPECT_TRUE(view->GetString("Předmět ocenění txt").IsEmpty());
    EXPECT_TRUE(view->GetString("Typ pozemku txt").IsEmpty());
    EXPECT_TRUE(view->GetString("Typ ocenění txt").IsEmpty());
    EXPECT_TRUE(view->GetString("Obchodovatelnost txt").IsEmpty());
    // Two of the four codes become valid while the property type stays at 999 and the
    // marketability at 9. The two texts must then appear, so one unknown code does not empty the
    // texts of the others.
    Est()->SetByte("Typ pozemku", 4);
    Est()->SetDword("Typ stavby", 2);
    view = Run();
    EXPECT_EQ(Raw(view->GetString("Typ pozemku txt")), "Průmysl, výroba");
    EXPECT_EQ(Raw(view->GetString("Typ ocenění txt")), "výstavba - stav po dokončení");
}

// The rows of "Vybaveni" are printed two to a line, and the attachment counters each take a
// different subset of the documents.
TEST_F(OutputView, ConstructionPairsAndAttachmentCounts)
{
    TKaDataObject* input = AddCostObject();
    // The list is emptied first so that exactly the five rows added below are paired.
    input->GetList("Vybaveni")->Clear();
    for (int i = 1; i <= 5; ++i) {
        TKaDataObject* row = AddRow(input, "Vybaveni", &DC_VECNA_VYBAVENI_ITEM);
        row->SetString("Název konstrukce", TKaString(("K" + std::to_string(i)).c_str()));
        row->SetString("Popis", TKaString(("P" + std::to_string(i)).c_str()));
    }
    input->SetByte("AdditionalQZ.Typ budovy", 2);
    struct Doc {
        bool attachment, filing;
        std::uint32_t pages, photos, files;
    };
    // The three documents cover attachment only, filing office only, and both. Their page, photo
    // and file counts are chosen so that summing the wrong subset gives a different total.
    for (const Doc& d : {Doc{true, false, 5, 2, 1}, Doc{false, true, 7, 7, 3}, Doc{true, true, 4, 0, 2}}) {
        TKaDataObject* doc = AddRow(Est(), "Podklady.Podklady", &DC_QZ_PODKLAD);
        doc->SetBool("Příloha", d.attachment);
        doc->SetBool("Podatelna", d.filing);
        doc->SetDword("Počet stran", d.pages);
        doc->SetDword("Počet stran foto", d.photos);
        doc->SetDword("Počet souboru", d.files);
    }
    auto view = Run();
    EXPECT_EQ(Raw(view->GetString("Typ budovy txt")), "řadová krajní");
    TKaList* pairs = view->GetList("Konstrukce tisk");
    // Five rows make three lines: K1 with K2, K3 with K4, and K5 alone with its second half empty.
    ASSERT_EQ(pairs->GetSize(), 3);
    auto* last = dynamic_cast<TKaDataObject*>(pairs->GetItem(2));
    EXPECT_EQ(Raw(last->GetString("Název1")), "K5");
    EXPECT_TRUE(last->GetString("Název2").IsEmpty());
    // Pages are summed over the documents marked as attachments: 5 + 4 = 9. The 7 pages of the
    // filing-only document stay out.
    EXPECT_EQ(view->GetWord("Počet stran příloh"), 9);
    // Files are summed over the documents for the filing office: 3 + 2 = 5. Summing the
    // attachments instead would give 3.
    EXPECT_EQ(view->GetWord("Počet souboru"), 5);
    // The expected 7 equals the attachments' pages less their photo pages: (5 - 2) + (4 - 0). The
    // function takes no argument, so it has to be read after the Run whose count is wanted.
    EXPECT_EQ(QZAttachmentPageCount(), 7);
}

// ---------------------------------------------------------------------------
// Parties and persons

TEST_F(OutputView, OrdererAndClientLines)
{
    struct Case {
        std::vector<std::pair<const char*, const char*>> items;
        const char *line1, *line2, *company, *street, *town;
    };
    // A salutation takes the first line and moves the name to the second. The company and its
    // number are joined with a comma only when both are there. House numbers belong to the street
    // if there is one, as in "Dlouhá 5a"; without a street they follow the town, as in "Kolín
    // 12/3".
    const Case cases[] = {
        {{{"Titul pred", "Ing."}, {"Prijmeni", "Novák"}}, "Ing. Novák", "", "", "", ""},
        {{{"Spolecnost", "Stavby s.r.o."}}, "", "", "Stavby s.r.o.", "", ""},
        {{{"ICO", "123"}}, "", "", "IČ:123", "", ""},
        {{{"Spolecnost", "A"}, {"ICO", "1"}, {"Osloveni", "Vážený pane"}, {"Jmeno", "Jan"}},
         "Vážený pane", "Jan", "A, IČ:1", "", ""},
        {{{"Ulice", "Dlouhá"}, {"CO", "5a"}, {"PSC", "110 00"}, {"Mesto", "Praha"}},
         "", "", "", "Dlouhá 5a", "110 00 Praha"},
        {{{"CP", "12"}, {"CO", "3"}, {"Mesto", "Kolín"}}, "", "", "", "", "Kolín 12/3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line1);
        // The orderer is emptied before each case, since the items are set one by one and those of
        // the previous case would otherwise show up. The second case, for instance, expects an
        // empty first line right after a case that filled it.
        Est()->GetDataObject("Objednatel")->Assign(nullptr);
        for (const auto& [item, value] : c.items)
            Est()->SetString((std::string("Objednatel.") + item).c_str(), value);
        auto view = Run();
        EXPECT_EQ(Raw(view->GetString("Objednatel jmeno1")), c.line1);
        EXPECT_EQ(Raw(view->GetString("Objednatel jmeno2")), c.line2);
        EXPECT_EQ(Raw(view->GetString("Objednatel spolecnost")), c.company);
        EXPECT_EQ(Raw(view->GetString("Objednatel ulice")), c.street);
        EXPECT_EQ(Raw(view->GetString("Objednatel mesto")), c.town);
    }
    // The client falls back to the company for a missing name, and takes
    // the orderer when the supervision says they are the same.
    Est()->GetDataObject("Objednatel")->Assign(nullptr);
    Est()->SetString("Objednatel.Spolecnost", "Stavby s.r.o.");
    // The same fact is stored twice with opposite meanings, once under the supervision and once on
    // the estimate, so the test sets both to agree.
    Est()->SetBool("Supervize.Klient je objednatel", true);
    Est()->SetBool("Klient neni objednatel", false);
    auto view = Run();
    // With a company alone, the orderer's first line stays empty while the client's first line
    // repeats the company name. The two are formatted by different rules even though the data is
    // the same.
    EXPECT_TRUE(view->GetString("Objednatel jmeno1").IsEmpty());
    EXPECT_EQ(Raw(view->GetString("Klient jmeno1")), "Stavby s.r.o.");
    // The run copies the orderer into the client's items of the estimate, so the link changes the
    // estimate and not just the printed lines.
    EXPECT_EQ(Raw(Est()->GetString("Klient.Spolecnost")), "Stavby s.r.o.");
}

TEST_F(OutputView, EmailListSplitsAtCommasAndSemicolons)
{
    struct Case {
        const char* text;
        std::vector<std::string> mails;
    };
    // Blanks around an address are cut and empty parts are dropped, so the doubled semicolon and
    // the trailing "; " add no rows. The blank text right after a list of three also shows that
    // the old rows are removed.
    const Case cases[] = {
        {" a@x.cz, b@x.cz;;c@x.cz; ", {"a@x.cz", "b@x.cz", "c@x.cz"}},
        {"   ", {}},
        {"", {}},
        {"only@x.cz", {"only@x.cz"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Est()->SetString("Email", c.text);
        // The view is not needed here, because the addresses are written to the estimate's own
        // "Emaily" list.
        Run();
        std::vector<std::string> got;
        for (TKaDataObject* e : RowsOf(Est(), "Emaily"))
            got.push_back(Raw(e->GetString("Email")));
        EXPECT_EQ(got, c.mails);
    }
}

// Each owner row of a deed ends up with an "Idx" pointing into one common list of persons. The
// same person or couple on two deeds has to get the same index.
TEST_F(OutputView, PersonsAreListedOnceAcrossDeeds)
{
    Est()->SetByte("Multi LV", 1);
    TKaDataObject* first = AddDeed("100");
    TKaDataObject* second = AddDeed("200");
    // The same "Id" on both deeds is what makes these two rows one person.
    for (TKaDataObject* deed : {first, second}) {
        TKaDataObject* o = AddRow(deed, "Vlastnici", &DC_LV_VLASTNIK);
        o->SetDword("TypVlastnictviCode", 0);
        o->SetString("Id", "P-1");
        o->SetString("Vlastnik.Prijmeni", "Novák");
    }
    // A couple on both deeds, the members' numbers in the other order.
    const char* icos[2][2] = {{"111", "222"}, {"222", "111"}};
    for (int d = 0; d < 2; ++d) {
        TKaDataObject* o = AddRow(d == 0 ? first : second, "Vlastnici", &DC_LV_VLASTNIK);
        o->SetDword("TypVlastnictviCode", 2);
        o->SetString("Vlastnik.ICO", icos[d][0]);
        o->SetString("Vlastnik 2.ICO", icos[d][1]);
        o->SetString("NazevSJM", "SJM Dvořákovi");
        o->SetDword("Podil 1", 1);
        o->SetDword("Podil 2", 2);
    }
    // A company without a person id.
    TKaDataObject* company = AddRow(second, "Vlastnici", &DC_LV_VLASTNIK);
    company->SetDword("TypVlastnictviCode", 1);
    // With no "Id" set, the company number is the only identifying item this row has.
    company->SetString("Vlastnik.ICO", "999");
    Run();
    const auto persons = RowsOf(Est(), "Osoby");
    // The list is numbered from 1 in the order of discovery: the person with the id is 1, the
    // members of the couple 2 and 3, the couple itself 4 and the company 5.
    ASSERT_EQ(persons.size(), 5u) << "Novák, two members, the couple, the company";
    EXPECT_EQ(persons[0]->GetDword("Idx"), 1u);
    EXPECT_EQ(persons[3]->GetDword("TypVlastnictviCode"), 2u);
    // A couple is a row of its own that refers to its members by their "Idx", not by their
    // position: row 3 counted from zero has Idx 4 and points to 2 and 3. The members are therefore
    // listed ahead of it.
    EXPECT_EQ(persons[3]->GetDword("SJMIdx1"), 2u);
    EXPECT_EQ(persons[3]->GetDword("SJMIdx2"), 3u);
    // The couple's own number is made of both members' numbers joined together, 111 and 222.
    EXPECT_EQ(Raw(persons[3]->GetString("Vlastnik.ICO")), "111222");
    const auto owners1 = RowsOf(first, "Vlastnici");
    const auto owners2 = RowsOf(second, "Vlastnici");
    EXPECT_EQ(owners1[0]->GetDword("Idx"), owners2[0]->GetDword("Idx"));
    EXPECT_EQ(owners1[1]->GetDword("Idx"), 4u);
    // The second deed lists the members as 222 and 111, yet its row points to the same couple, Idx
    // 4.
    EXPECT_EQ(owners2[1]->GetDword("Idx"), 4u);
    EXPECT_EQ(owners2[2]->GetDword("Idx"), 5u);

    // The identification check finds the lists consistent.
    TKaConsistList list;
    // The check runs after Run because it works on the index lists that the run has just written.
    // Messages on other subjects are tolerated; only those containing "osob" fail the test.
    ValidateXmlIdentifications(review.get(), list);
    for (const TKaConsistItem& i : list.Items)
        EXPECT_EQ(Raw(i.Message).find("osob"), std::string::npos) << Raw(i.Message);
}

// ---------------------------------------------------------------------------
// Title deeds

TEST_F(OutputView, FlatWithItsBuildingOnAnotherDeed)
{
    Est()->SetWord("Typ nemovitosti", 101);
    TKaDataObject* deed = AddDeed("500");
    TKaDataObject* input = AddCostObject();
    // The valued object points to the flat through this number, which matches the unit's "Index" 7
    // below. The unit in turn points to its building through "StavbaIdx" 3.
    input->SetDword("IdStavbaLV", 7);
    TKaDataObject* unit = AddRow(deed, "Jednotky", &DC_LV_JEDNOTKA);
    unit->SetDword("Index", 7);
    unit->SetDword("StavbaIdx", 3);
    unit->SetString("CisloStavby", "1200");
    unit->SetString("CisloJednotky", "4");
    unit->SetDword("SPodil 1", 625);
    unit->SetDword("SPodil 2", 10000);
    AddRow(deed, "Stavby", &DC_LV_STAVBA)->SetDword("Index", 3);
    AddRow(deed, "Pozemky", &DC_LV_POZEMEK)->SetDword("Index", 9);

    // The building and the land may be registered on other deeds than the flat. The last three
    // members are the expected number of deeds in the list and the 1-based positions of the two
    // deeds in it.
    struct Case {
        const char* building;
        const char* land;
        std::size_t deeds;
        std::uint32_t buildingIdx, landIdx;
    };
    // The flat's own deed 500 is number 1. Another number adds a deed, the building's before the
    // land's: 501 with 502 gives 2 and 3. When both name 501 it is added once and both indexes are
    // 2.
    const Case cases[] = {
        {"500", "500", 1, 1, 1},
        {"501", "500", 2, 2, 1},
        {"501", "501", 2, 2, 2},
        {"501", "502", 3, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.building) + "/" + c.land);
        deed->SetString("LVStavba", c.building);
        deed->SetString("LVPozemek", c.land);
        auto view = Run();
        EXPECT_EQ(RowsOf(Est(), "ListyVlastnictvi").size(), c.deeds);
        EXPECT_EQ(deed->GetDword("LVIdxStavba"), c.buildingIdx);
        EXPECT_EQ(deed->GetDword("LVIdxPozemek"), c.landIdx);
        // The building row, although entered under the flat's deed, gets the index of the deed it
        // is really registered on. The same holds for the parcel on the next line.
        EXPECT_EQ(RowsOf(deed, "Stavby")[0]->GetDword("IdxLV"), c.buildingIdx);
        EXPECT_EQ(RowsOf(Est(), "Pozemky")[0]->GetDword("IdxLV"), c.landIdx);
        // The number of the flat is the building number and the unit number with a slash, 1200 and
        // 4.
        EXPECT_EQ(Raw(Est()->GetString("Číslo jednotky")), "1200/4");
        EXPECT_EQ(Raw(view->GetString("Spodil1txt")), "625");
        EXPECT_TRUE(Est()->GetBool("Podíl na budově"));
        EXPECT_TRUE(view->GetBool("IsLVSimpleJednotka"));
    }
    // A unit known by its auxiliary identification shows no share texts.
    unit->SetByte("IsPomocnaIdent", 0);
    // The auxiliary text takes the place of "1200/4", although both numbers are still stored on
    // the unit. The share of 625 to 10000 is also still there, which is why the share flag stays
    // on while its text is empty.
    unit->SetString("PomocnaIdent", "jednotka v rozestavěné budově");
    auto view = Run();
    EXPECT_EQ(Raw(Est()->GetString("Číslo jednotky")), "jednotka v rozestavěné budově");
    EXPECT_TRUE(view->GetString("Spodil1txt").IsEmpty());
    EXPECT_TRUE(Est()->GetBool("Podíl na budově"));
}

// One deed with a building, a parcel and a couple as owners is followed into the places that use
// it: the estimate's own texts, the formatted copies of the deeds and the list of buildings.
TEST_F(OutputView, OwnersParcelsAndLocation)
{
    TKaDataObject* deed = AddDeed("123");
    deed->SetDword("Kód KU", 738557);
    deed->SetString("Ulice", "Dlouhá");
    TKaDataObject* input = AddCostObject();
    input->SetDword("IdStavbaLV", 1);
    TKaDataObject* b = AddRow(deed, "Stavby", &DC_LV_STAVBA);
    b->SetDword("Index", 1);
    b->SetDword("TypStavbyCode", 2);
    b->SetString("CP", "15");
    // The formatted "CPAll" is what ends up in the estimate's "ČP", not the bare 15 of "CP".
    b->SetString("CPAll", "č.p. 15");
    TKaDataObject* p = AddRow(deed, "Pozemky", &DC_LV_POZEMEK);
    p->SetDword("Index", 10);
    // With this code the parcel number gets the prefix "st.", so stem 245 and part 3 give
    // "st.245/3".
    p->SetDword("CislovaniCode", 1);
    p->SetString("PCKmen", "245");
    p->SetString("PCPoddeleni", "3");
    // Building and parcel are named by their "Index" on the deed, 1 and 10. The link is what later
    // gives the building copy its "NaPozemkuPC" and the building its one parcel row.
    LinkParcelToBuilding(review.get(), 1, 10, false);
    TKaDataObject* o = AddRow(deed, "Vlastnici", &DC_LV_VLASTNIK);
    o->SetDword("TypVlastnictviCode", 2);
    o->SetString("Nazev", "Dvořák Jan a Dvořáková Eva");
    // An address of nothing but commas and blanks counts as empty. The owner's text below goes
    // straight from the name to the share, with no stray separators.
    o->SetString("Adresa", ",  ");
    o->SetDword("Podil 1", 1);
    o->SetDword("Podil 2", 2);

    auto view = Run();
    const auto buildingOwners = RowsOf(Est(), "Vlastníci stavby");
    ASSERT_EQ(buildingOwners.size(), 1u);
    // The ownership code 2 puts "SJM" before the name, and the share 1 of 2 closes the line as "1
    // / 2".
    EXPECT_EQ(Raw(buildingOwners[0]->GetString("Text")), "SJM Dvořák Jan a Dvořáková Eva, 1 / 2");
    EXPECT_EQ(RowsOf(Est(), "Vlastníci pozemku").size(), 1u);
    EXPECT_FALSE(Est()->GetString("Obec txt").IsEmpty());
    EXPECT_FALSE(Est()->GetString("Kraj txt").IsEmpty());
    EXPECT_EQ(Raw(Est()->GetString("Katastrální území txt")), "Radošovice u Českých Budějovic");
    EXPECT_EQ(Raw(Est()->GetString("Ulice")), "Dlouhá");
    EXPECT_EQ(Raw(Est()->GetString("ČP")), "č.p. 15");
    EXPECT_EQ(Est()->GetByte("Typ ČPČE"), 0);
    EXPECT_EQ(Raw(view->GetString("Seznam pozemků")), "st.245/3");
    EXPECT_EQ(Raw(Est()->GetString("Pozemky PČ")), "st.245/3");
    // This list is not "ListyVlastnictvi", despite the similar name: it holds copies of the deeds
    // with texts ready to show. Here the parcel number has a blank after the prefix, "st. 245/3",
    // unlike in the parcel list above.
    const auto copies = RowsOf(Est(), "Listy vlastnictví");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(Raw(RowsOf(copies[0], "Pozemky")[0]->GetString("Parcelní číslo")), "st. 245/3");
    EXPECT_EQ(Raw(RowsOf(copies[0], "Stavby")[0]->GetString("NaPozemkuPC")), "st. 245/3");
    EXPECT_EQ(Raw(RowsOf(copies[0], "Stavby")[0]->GetString("TypStavby")), "Budova s číslem popisným");
    EXPECT_TRUE(RowsOf(copies[0], "Vlastnici")[0]->GetBool("SJM"));
    const auto buildings = RowsOf(Est(), "Budovy");
    ASSERT_EQ(buildings.size(), 1u);
    ASSERT_EQ(RowsOf(buildings[0], "Pozemky").size(), 1u);
    // The parcel is numbered anew from 1 in the output; its "Index" 10 on the deed is not carried
    // over.
    EXPECT_EQ(RowsOf(buildings[0], "Pozemky")[0]->GetDword("Id"), 1u);

    // Unknown codes of the cadastre give empty names; a parcel not valued
    // leaves no land share.
    deed->SetDword("Kód KU", 1);
    p->SetBool("IsUsed", false);
    // The flag is switched on beforehand so that the expected false shows the run clearing it, not
    // an item that was off anyway.
    Est()->SetBool("Podíl na pozemku", true);
    view = Run();
    EXPECT_TRUE(Est()->GetString("Obec txt").IsEmpty());
    EXPECT_TRUE(view->GetString("Typ obce txt").IsEmpty());
    EXPECT_FALSE(Est()->GetBool("Podíl na pozemku"));
}

TEST_F(OutputView, LandTotals)
{
    auto addLand = [&](const char* stem, double area, double price, double priceB) {
        TKaDataObject* row = AddRow(Est(), "Ocenění pozemku.Pozemky", &DC_QZ_POZEMEK);
        row->SetString("Parcelní číslo.Kmen", stem);
        row->SetDouble("Rozloha", area);
        row->SetDouble("Jednotková cena", price);
        row->SetDouble("Jednotková cena B", priceB);
        return row;
    };
    // NaN is the "no value" of the double items, so a missing area or price is something other
    // than 0. It does not compare equal to itself, which is why the checks use isnan.
    const double none = std::nan("");
    // Prices without an area: the totals and unit prices stay unset.
    addLand("10", none, 500, 600);
    Run();
    // This pointer is fetched once and read again after the second run. Run fills the valuation
    // object in place and does not replace it.
    TKaDataObject* land = Est()->GetDataObject("Ocenění pozemku");
    EXPECT_TRUE(std::isnan(land->GetDouble("Výměra celkem")));
    EXPECT_TRUE(std::isnan(land->GetDouble("Jednotková cena")));
    EXPECT_TRUE(std::isnan(land->GetDouble("Jednotková cena B")));
    EXPECT_TRUE(std::isnan(land->GetDouble("Celková cena")));

    land->GetList("Pozemky")->Clear();
    // Only rows with both an area and a price count. The 50 of row 12 stays out, so the area is
    // 100 + 300 + 10 = 410 and not 460.
    addLand("10", 100, 500, none);
    addLand("11", 300, 700, 800);
    TKaDataObject* unpriced = addLand("12", 50, none, none);
    addLand("", 10, 100, none)->SetString("Parcelní číslo.PozDíl", "2");
    Run();
    EXPECT_DOUBLE_EQ(land->GetDouble("Výměra celkem"), 410.0);
    EXPECT_DOUBLE_EQ(land->GetDouble("Celková cena"), 100 * 500 + 300 * 700 + 10 * 100);
    // The unit price is the average weighted by area and rounded to a whole number: 50000 + 210000
    // + 1000 = 261000, divided by 410 is 636.6, which gives 637.
    EXPECT_DOUBLE_EQ(land->GetDouble("Jednotková cena"), std::floor(261000.0 / 410 + 0.5));
    // The B prices are totalled separately and only row 11 has one: 300 * 800 = 240000.
    EXPECT_DOUBLE_EQ(land->GetDouble("Celková cena B"), 300 * 800);
    EXPECT_FALSE(unpriced->GetBool("IsValid"));
    const auto rows = RowsOf(land, "Pozemky");
    EXPECT_TRUE(rows[0]->GetBool("IsValid"));
    // Being valid and being counted are separate matters: this row lacks the stem of its parcel
    // number, but its area and price are still in the totals.
    EXPECT_FALSE(rows[3]->GetBool("IsValid")) << "no stem, though counted";
    EXPECT_EQ(Raw(rows[3]->GetString("Parcelní číslo.PC")), "/2");
}

// ---------------------------------------------------------------------------
// Buildings and units

TEST_F(OutputView, FamilyHouseFlatsAndStates)
{
    TKaDataObject* deed = AddDeed("10");
    AddRow(deed, "Stavby", &DC_LV_STAVBA)->SetDword("Index", 1);
    TKaDataObject* input = AddCostObject();
    input->SetDword("IdStavbaLV", 1);
    input->SetDword("AdditionalQZ.Počet bytových jednotek RD", 2);
    // Layout 5 has fixed counts: 3 rooms, no separate kitchen and one kitchenette. Layout 15 has
    // none of its own, so the counts entered for the second flat are used.
    input->SetDword("AdditionalQZ.Typ bytu1 kód", 5);
    input->SetDword("AdditionalQZ.Typ bytu2 kód", 15);
    input->SetWord("AdditionalQZ.Počet místností bytu2", 6);
    input->SetWord("AdditionalQZ.Počet kuchyní bytu2", 2);
    input->SetString("Opotrebeni.Rok", "1985");
    Run();
    // The rows are fetched again after each run, since the list of buildings is derived data that
    // a run writes anew.
    auto buildings = RowsOf(Est(), "Budovy");
    ASSERT_EQ(buildings.size(), 1u);
    EXPECT_EQ(Raw(buildings[0]->GetString("TypStavu")), "s");
    EXPECT_EQ(buildings[0]->GetDword("RokKolaudace"), 1985u);
    EXPECT_EQ(buildings[0]->GetDword("TypBudovy"), 1u);
    EXPECT_EQ(buildings[0]->GetDword("PocetBytJed"), 2u);
    const auto flats = RowsOf(buildings[0], "Jednotky");
    ASSERT_EQ(flats.size(), 2u);
    EXPECT_EQ(flats[0]->GetDword("PocetPokoju"), 3u);
    EXPECT_EQ(flats[0]->GetDword("PocetKuchyni"), 0u);
    EXPECT_EQ(flats[0]->GetDword("KuchynKout"), 1u);
    EXPECT_EQ(flats[1]->GetDword("PocetPokoju"), 6u) << "layout 15 takes the second flat's own counts";
    EXPECT_EQ(flats[1]->GetDword("PocetKuchyni"), 2u);

    // "Typ stavby" 4 reads the future state's object; 6 writes no state.
    TKaDataObject* future = AddCostObject(true);
    future->SetString("Opotrebeni.Rok", "2025");
    Est()->SetDword("Typ stavby", 4);
    Run();
    buildings = RowsOf(Est(), "Budovy");
    EXPECT_EQ(Raw(buildings[0]->GetString("TypStavu")), "b");
    EXPECT_EQ(buildings[0]->GetDword("RokKolaudace"), 2025u);
    Est()->SetDword("Typ stavby", 6);
    Run();
    buildings = RowsOf(Est(), "Budovy");
    EXPECT_TRUE(buildings[0]->GetString("TypStavu").IsEmpty());
    // 0xFFFFFFFF is the "no value" of this item, so a missing year is not mistaken for the year 0.
    EXPECT_EQ(buildings[0]->GetDword("RokKolaudace"), 0xFFFFFFFFu);
    EXPECT_TRUE(RowsOf(buildings[0], "Jednotky").empty());
}

TEST_F(OutputView, SetOfUnitsPairsUnitsWithTableRows)
{
    Est()->SetWord("Typ nemovitosti", 102);
    Est()->SetByte("Multi LV", 1);
    TKaDataObject* deed = AddDeed("77");
    AddRow(deed, "Stavby", &DC_LV_STAVBA)->SetDword("Index", 1);
    // Three units against two table rows: the lists have different lengths on purpose, and the
    // unit left without a row is not written out.
    for (std::uint32_t i = 0; i < 3; ++i) {
        TKaDataObject* u = AddRow(deed, "Jednotky", &DC_LV_JEDNOTKA);
        u->SetDword("Index", 10 + i);
        u->SetDword("StavbaIdx", 1);
    }
    for (int i = 0; i < 2; ++i) {
        TKaDataObject* row = AddRow(Est(), "Tabulka jednotek.Jednotky", &DC_QZ_JEDNOTKY_ITEM);
        row->SetDouble("Cena jednotky", 1000000.0 * (i + 1));
        // As with the family house, layout 15 leaves the counts to the row itself, hence 4 rooms
        // for the first unit.
        row->SetDword("Typ bytu kód", 15);
        row->SetWord("Počet místností", 4);
        row->SetWord("Počet kuchyní", 1);
    }
    AddCostObject();
    auto view = Run();
    const auto buildings = RowsOf(Est(), "Budovy");
    ASSERT_EQ(buildings.size(), 1u);
    const auto units = RowsOf(buildings[0], "Jednotky");
    ASSERT_EQ(units.size(), 2u) << "two rows pair two of the three units";
    // Units and rows are paired by position: the second unit takes the second row's price of
    // 2000000.
    EXPECT_DOUBLE_EQ(units[1]->GetDouble("ObvCenaStav"), 2000000.0);
    EXPECT_EQ(units[0]->GetDword("PocetPokoju"), 4u);
    EXPECT_TRUE(units[0]->GetBool("Ocenovano"));
    EXPECT_EQ(Raw(Est()->GetString("Typ jednotky txt")), "soubor jednotek");
    EXPECT_EQ(RowsOf(Est(), "Tabulka jednotek.Jednotky tisk").size(), 2u);
}

TEST_F(OutputView, FlatAreasAndTheirFindings)
{
    Est()->SetWord("Typ nemovitosti", 101);
    // A null formula leaves the area unset, which is a different case from an area of 0. Areas are
    // entered as expressions, so a numeric text such as "50" is evaluated too.
    auto addArea = [&](const char* list, const char* formula, double price) {
        TKaDataObject* row = AddRow(Est(), (std::string("Ocenění.") + list).c_str(), &DC_PODLAZI);
        if (formula)
            row->SetExpression("Plocha", TKaExpression(formula));
        row->SetDouble("JCena", price);
    };
    addArea("Plocha", "50", 40000);
    addArea("Plocha", "25", 20000);
    addArea("Plocha B", "0.005", 10000);
    addArea("Plocha T", nullptr, 1000);
    auto view = Run();
    EXPECT_DOUBLE_EQ(Est()->GetDouble("Ocenění.Plocha J celkem"), 75.0);
    // The average is weighted by area: 50 * 40000 + 25 * 20000 = 2500000, divided by 75 is
    // 33333.3, which rounds to 33333.
    EXPECT_DOUBLE_EQ(Est()->GetDouble("Ocenění.Jednotková cena"), std::floor(2500000.0 / 75 + 0.5));
    // The tiny balcony area of 0.005 gets no total or unit price of its own, yet the overall area
    // two lines below still includes it: 75 + 0.005.
    EXPECT_TRUE(std::isnan(Est()->GetDouble("Ocenění.Plocha B celkem")));
    EXPECT_TRUE(std::isnan(Est()->GetDouble("Ocenění.Jednotková cena balkonů")));
    EXPECT_DOUBLE_EQ(Est()->GetDouble("Ocenění.Plocha celkem"), 75.005);
    EXPECT_TRUE(view->GetBool("IsPlochyPrehled"));
    EXPECT_FALSE(UnitAreaFlags().MissingUnitArea);
    // The flag comes from the "Plocha T" row, which has a price but no area. The flags are read
    // without an argument, so they have to be checked after the run they belong to and before
    // another one.
    EXPECT_TRUE(UnitAreaFlags().MissingAccessoryArea) << "an accessory area without a value";
    EXPECT_EQ(Raw(Est()->GetString("Typ jednotky txt")), "byt");
}

// ---------------------------------------------------------------------------
// Values and future state

TEST_F(OutputView, WithoutFutureStateTheFutureValuesAreCleared)
{
    TKaDataObject* recap = Est()->GetDataObject("Rekapitulace");
    recap->SetDouble("Obvyklá cena budoucí", 3000000);
    recap->SetDouble("Výnosová hodnota budoucí", 5);
    recap->SetString("Poznámka budoucí", "po dokončení");
    recap->SetDouble("VH stavby", 0.0);
    recap->SetDouble("Obvyklá cena stávající", 3456789);
    Est()->SetDouble("Supervize.Koeficient nemovitosti", 0.85);
    Est()->SetBool("Ocenění pozemku.Elektřina", true);
    Est()->SetBool("Ocenění pozemku.Plynovod vlastní", true);
    // This utility belongs to the future state. Without one it adds nothing to "IngSite", which
    // therefore holds just 1 | 8 for the two others; the next test has a future state and there
    // the same flag counts.
    Est()->SetBool("Ocenění pozemku.Kabel BS", true);
    TKaDataObject* rent = AddRow(Est(), "Výnosová metoda.Výnosy", &DC_QZ_VYNOS_ITEM);
    rent->SetDouble("Roční nájem", 120000);
    auto view = Run();
    EXPECT_TRUE(std::isnan(recap->GetDouble("Obvyklá cena budoucí")));
    EXPECT_TRUE(std::isnan(recap->GetDouble("Výnosová hodnota budoucí")));
    EXPECT_TRUE(recap->GetString("Poznámka budoucí").IsEmpty());
    EXPECT_TRUE(std::isnan(recap->GetDouble("VH stavby"))) << "zero becomes the no-value";
    EXPECT_EQ(Est()->GetDword("IngSite"), 1u | 8u);
    EXPECT_FALSE(view->GetBool("IsBS"));
    // The pledge value is the price times the coefficient, rounded to thousands: 3456789 * 0.85 =
    // 2938270.65, which gives 2938000.
    EXPECT_DOUBLE_EQ(Est()->GetDouble("Supervize.Zástavní hodnota stávající"), 2938000.0);
    // The coefficient is there, but the future price has just been cleared, so the future pledge
    // value is "no value" and not 0.
    EXPECT_TRUE(std::isnan(Est()->GetDouble("Supervize.Zástavní hodnota budoucí")));
    const auto print = RowsOf(Est(), "Výnosová metoda.Výnosy tisk");
    ASSERT_EQ(print.size(), 1u);
    EXPECT_EQ(print[0]->GetWord("Index"), 1);

    // A missing coefficient gives pledge values of 0.
    Est()->SetDouble("Supervize.Koeficient nemovitosti", std::nan(""));
    Run();
    EXPECT_DOUBLE_EQ(Est()->GetDouble("Supervize.Zástavní hodnota stávající"), 0.0);
}

// A new building has no separate future object: the current one stands in for it, which is why
// IsFullBS stays off although IsBS is on.
TEST_F(OutputView, NewBuildingTakesTheCurrentObjectForTheFutureState)
{
    Est()->SetDword("Typ stavby", 2);
    TKaDataObject* input = AddCostObject();
    input->SetDouble("Jedn_cena", 5000);
    input->SetDouble("Rozestavenost", 40);
    Est()->SetBool("Ocenění pozemku.Kabel BS", true);
    auto view = Run();
    EXPECT_TRUE(view->GetBool("IsBS"));
    EXPECT_FALSE(view->GetBool("IsFullBS"));
    EXPECT_TRUE(view->GetBool("IsNovostavba"));
    TKaDataObject* bs = view->GetDataObject("BS");
    ASSERT_NE(bs, nullptr);
    // The future state is by definition finished, so 100 is shown even though the object itself
    // was entered at 40.
    EXPECT_DOUBLE_EQ(bs->GetDouble("Rozestavěnost"), 100.0);
    EXPECT_EQ(Est()->GetDword("IngSite"), 0x10u) << "the future flags count";
}

TEST_F(OutputView, FutureStateSummaryFromTheFutureObject)
{
    Est()->SetDword("Typ stavby", 4);
    AddCostObject();
    TKaDataObject* future = AddCostObject(true);
    future->SetByte("AdditionalQZ.Typ budovy", 1);
    future->SetBookCode("AdditionalQZ.Stav stavby", "02");
    // The codes set on the future object are book codes or numbers; the run turns them into texts
    // both in the summary "BS" and on the object itself.
    future->SetBookCode("AdditionalQZ.Typ konstrukce kód", "06");
    future->SetString("AdditionalQZ.Popis konstrukce", "kámen");
    // Floors above 100 are underground ones: 102 is the second of them, "2. PP".
    future->SetByte("AdditionalQZ.Podlaží", 102);
    future->SetDword("AdditionalQZ.Typ bytu kód", 15);
    // For layout 15 the text is put together from the counts, 3 rooms and 1 kitchen giving "3+1".
    future->SetWord("AdditionalQZ.Počet místností bytu1", 3);
    future->SetWord("AdditionalQZ.Počet kuchyní bytu1", 1);
    future->SetDword("AdditionalQZ.Rekonstrukce stavby", 1 | 4);
    future->GetList("Vybaveni")->Clear();
    for (const char* name : {"Základy", "Střecha", "Okna"}) {
        TKaDataObject* row = AddRow(future, "Vybaveni", &DC_VECNA_VYBAVENI_ITEM);
        row->SetString("Název konstrukce", name);
        // The roof gets no description, so it is left out of the summary. The two constructions
        // that remain fill a single line of the paired list.
        row->SetString("Popis", std::string(name) == "Střecha" ? "" : "nové");
    }
    auto view = Run();
    EXPECT_TRUE(view->GetBool("IsFullBS"));
    EXPECT_FALSE(view->GetBool("IsNovostavba"));
    TKaDataObject* bs = view->GetDataObject("BS");
    EXPECT_EQ(Raw(bs->GetString("Typ budovy txt")), "řadová vnitřní");
    // The main view shows the future object's building type too, not just the summary.
    EXPECT_EQ(Raw(view->GetString("Typ budovy txt")), "řadová vnitřní");
    EXPECT_EQ(Raw(bs->GetString("Stav stavby txt")), "dobrý");
    EXPECT_EQ(Raw(future->GetString("AdditionalQZ.Stav stavby txt")), "dobrý");
    EXPECT_EQ(Raw(bs->GetString("Typ konstrukce txt")), "jiná: kámen");
    EXPECT_EQ(Raw(bs->GetString("Podlaží txt")), "2. PP");
    EXPECT_EQ(Raw(bs->GetString("Dispozice jednotek txt")), "3+1");
    EXPECT_EQ(Raw(bs->GetString("Popis konstrukcí")), "Základy - nové, Okna - nové");
    EXPECT_EQ(view->GetList("Konstrukce tisk BS")->GetSize(), 1);
    EXPECT_EQ(Raw(future->GetString("AdditionalQZ.Dílčí rekonstrukce txt")), "střecha, okna, dveře");
    EXPECT_DOUBLE_EQ(future->GetDouble("Rozestavenost"), 100.0);
}

TEST_F(OutputView, LandClearsTheBuildingValuation)
{
    Est()->SetWord("Typ nemovitosti", 131);
    // A price and a year of wear from an earlier building valuation are put in, so that the run
    // has something to clear once the property is land.
    Est()->SetDouble("Ocenění.Jednotková cena", 1234);
    Est()->SetString("Ocenění.Opotrebeni.Rok", "1990");
    auto view = Run();
    EXPECT_TRUE(view->GetBool("IsBS"));
    EXPECT_TRUE(std::isnan(Est()->GetDouble("Ocenění.Jednotková cena")));
    EXPECT_TRUE(Est()->GetString("Ocenění.Opotrebeni.Rok").IsEmpty());
    EXPECT_EQ(Est()->GetDataObject("Supervize")->GetByte("Typ nemovitosti"), 2);
}

// ---------------------------------------------------------------------------
// Supervision, risks, routing, attachments

TEST_F(OutputView, PurposesOfTheLoan)
{
    // Bits 1 and 14 each give a key with the bit number in two digits, "01" and "14", and a part
    // of the text. Bit 5 adds neither, so two rows are expected from three bits.
    Est()->SetDword("Supervize.Účel úvěru code", (1u << 1) | (1u << 14) | (1u << 5));
    Run();
    TKaDataObject* sup = Est()->GetDataObject("Supervize");
    EXPECT_TRUE(sup->GetBool("Účel koupě"));
    EXPECT_TRUE(sup->GetBool("Účel koupě bytu"));
    EXPECT_FALSE(sup->GetBool("Účel výstavba"));
    const auto keys = RowsOf(sup, "Účel úvěru");
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(Raw(keys[0]->GetString("P1")), "01");
    EXPECT_EQ(Raw(keys[1]->GetString("P1")), "14");
    EXPECT_EQ(keys[0]->GetDword("Key"), 0x39FFu);
    EXPECT_EQ(Raw(sup->GetString("Účel txt")), "nákup nemovitosti, úhrada za převod členských práv a povinností");
    // A second run starts from scratch.
    Est()->SetDword("Supervize.Účel úvěru code", 1u << 10);
    Run();
    EXPECT_FALSE(sup->GetBool("Účel koupě"));
    EXPECT_EQ(RowsOf(sup, "Účel úvěru").size(), 1u);
    EXPECT_EQ(Raw(sup->GetString("Účel txt")), "jiné");
}

TEST_F(OutputView, RisksRightsAndSiteTexts)
{
    TKaDataObject* site = Est()->GetDataObject("Místopis a rizika");
    // Each of the three bits becomes one row of "Seznam omezení". The next item uses the same bits
    // to mark which of them are already included in the price, here only the middle one, 0x200.
    site->SetDword("Druhy rizik", 0x1 | 0x200 | 0x800);
    site->SetDword("Druhy rizik ano", 0x200);
    site->SetBool("Věcné břemeno", true);
    site->SetDword("Rating rizika", 0xFFFFFFFFu);
    site->SetByte("Pojištění proti povodni", 2);
    site->SetDword("DostupnostPesky", 5);
    // The text is kept in a named variable because SetRichText takes its address.
    const TKaRichTextStorage text = QZPlainRichText("Cizí pozemek pod garáží.");
    site->SetRichText("Cizi pozemek popis", &text);
    Run();
    EXPECT_EQ(Raw(site->GetString("Pojištění proti povodni txt")), "není nutné");
    EXPECT_EQ(site->GetByte("Záplavové území"), 1);
    // The test does not set this item itself: it follows from the risk bits. Together with the
    // easement set directly above, it makes up the text of restricted rights below.
    EXPECT_TRUE(site->GetBool("Předkupní právo"));
    EXPECT_TRUE(site->GetBool("Is Omezení práv"));
    EXPECT_EQ(Raw(site->GetString("Omezení vlastnických práv txt")), "věcné břemeno, předkupní právo");
    // For this item 0xFFFFFFFF has a text of its own, unlike the year of a building, where it
    // stands for no value.
    EXPECT_EQ(Raw(site->GetString("Rating rizika txt")), "bez vlivu na OC");
    EXPECT_EQ(Raw(site->GetString("Dostupnost pesky txt")), "MHD, autobus");
    const auto risks = RowsOf(site, "Seznam omezení");
    ASSERT_EQ(risks.size(), 3u);
    EXPECT_EQ(Raw(risks[1]->GetString("Název omezení")), "Stavba na cizím pozemku");
    // The row for 0x200 is the one marked as included, and it also takes its description from the
    // foreign land text entered above.
    EXPECT_TRUE(risks[1]->GetBool("Zahrnuto v ceně"));
    EXPECT_EQ(Raw(risks[1]->GetRichText("Popis")->GetPlainText()), "Cizí pozemek pod garáží.");
    EXPECT_TRUE(site->GetBool("Is titul rizika"));
}

TEST_F(OutputView, RoutingByWorkflowAndBranch)
{
    Est()->SetBookCode("Pobočka", "P003");
    Run();
    EXPECT_EQ(Est()->GetDword("SmerovaniChoice"), 0u);
    EXPECT_EQ(Est()->GetDword("SmerovaniWF"), 0u);
    EXPECT_EQ(Raw(Est()->GetString("Pobočka P1")), "P003");
    // The branch stays as it was, so the change of the choice from 0 to 1 comes from the workflow
    // id alone.
    Est()->SetString("ID Workflow", "WF-1");
    Run();
    EXPECT_EQ(Est()->GetDword("SmerovaniChoice"), 1u);
}

TEST_F(OutputView, AttachmentsForTheSubmission)
{
    TKaDataObject* doc = AddRow(Est(), "Podklady.Podklady", &DC_QZ_PODKLAD);
    doc->SetBool("Podatelna", true);
    doc->SetString("Text", "Fotodokumentace");
    TKaDataObject* sheet = AddRow(doc, "Soubory", &DC_QZ_SOUBOR);
    sheet->SetByte("Druh podkladu", 3);
    // File 2 is left empty and file 4 is filled although layout 3 does not use it. The output has
    // to skip both, for different reasons.
    for (int i : {1, 3, 4}) {
        const std::string item = "Soubor" + std::to_string(i);
        TKaFile* file = sheet->GetFile(item.c_str());
        ASSERT_NE(file, nullptr);
        // A full path is given on purpose: the output must carry the bare file name, "foto1.jpg".
        file->ChangeName(("C:\\Fotky\\foto" + std::to_string(i) + ".jpg").c_str());
        // A few bytes are enough for the file to count as filled; the content is not a real
        // picture.
        file->GetFile()->Write("jpeg", 4);
        sheet->SetString(("Popis" + std::to_string(i)).c_str(), ("popis " + std::to_string(i)).c_str());
    }
    TKaDataObject* hidden = AddRow(Est(), "Podklady.Podklady", &DC_QZ_PODKLAD);
    AddRow(hidden, "Soubory", &DC_QZ_SOUBOR)->SetByte("Druh podkladu", 30);
    Run();
    const auto out = RowsOf(Est(), "Podklady.ToXML");
    ASSERT_EQ(out.size(), 1u) << "only what goes to the filing office";
    const auto files = RowsOf(RowsOf(out[0], "Soubory")[0], "Soubory");
    ASSERT_EQ(files.size(), 2u) << "layout 3 sends files 1 to 3, and file 2 is empty";
    EXPECT_EQ(Raw(files[0]->GetString("Nazev")), "foto1.jpg");
    EXPECT_EQ(Raw(files[1]->GetString("Nazev")), "foto3.jpg");
    // The description follows the number of the file and not its place in the output: the second
    // file sent is number 3 and keeps "popis 3".
    EXPECT_EQ(Raw(files[1]->GetString("Popis")), "popis 3");
    EXPECT_TRUE(sheet->GetBool("IsDruhFoto3"));
    // The layout flags are worked out for the sheets of documents that are not sent, too, so the
    // filter applies to the output list alone.
    EXPECT_TRUE(RowsOf(hidden, "Soubory")[0]->GetBool("IsDruhFoto1"));
}

// ---------------------------------------------------------------------------
// Modification

TEST_F(OutputView, RunsLeaveTheSavedStateAlone)
{
    TKaDataObject* deed = AddDeed("123");
    TKaDataObject* building = AddRow(deed, "Stavby", &DC_LV_STAVBA);
    building->SetDword("Index", 1);
    AddCostObject()->SetDword("IdStavbaLV", 1);
    Est()->SetString("Email", "a@b.cz");
    // A saved estimate whose derived items are older than its items: they
    // are rebuilt, and nothing asks to be saved.
    review->Saved = true;
    Run();
    // The run did write into the estimate, so the mark below is kept in spite of real changes.
    EXPECT_EQ(building->GetDword("IdxLV"), 1u);
    EXPECT_TRUE(review->Saved);
    // The runs give the same data each time.
    TMemoryStream first, second;
    review->Write(&first);
    Run();
    review->Write(&second);
    // Comparing the whole written form catches lists that grow with each run and indexes that
    // shift, without naming each derived item.
    EXPECT_EQ(first.Bytes(), second.Bytes());
    // Unsaved edits stay marked.
    review->Saved = false;
    Run();
    EXPECT_FALSE(review->Saved);
}

// ---------------------------------------------------------------------------
// Protocol view and identification keys

TEST_F(OutputView, ProtocolViewCompletionAndTexts)
{
    TKaDataClassObject protocol(&DC_QZ_PROTOKOLY_ITEM);
    protocol.GetList("Konstrukce")->Clear();
    // The overall completion weighs each part by its share: 60 * 49.6 + 40 * 100 = 6976, divided
    // by 100 is 69.76, which is shown as 70.
    for (const auto& [share, done] : {std::pair{60.0, 49.6}, std::pair{40.0, 100.0}}) {
        TKaDataObject* row = AddRow(&protocol, "Konstrukce", &DC_QZ_KONSTRUKCE);
        row->SetDouble("Podíl", share);
        row->SetDouble("Rozestavěnost", done);
    }
    protocol.SetByte("Rozestavěnost typ", 0);
    Est()->SetString("Objednatel.Spolecnost", "Stavby s.r.o.");
    Options().bank->SetString("Technik", "Jan Technik");
    auto view = BuildProtocolOutputView(review.get(), &protocol);
    ASSERT_NE(view, nullptr);
    EXPECT_DOUBLE_EQ(view->GetDouble("Celková rozestavěnost"), 70.0);
    // The test fills in the orderer alone, and the client's name comes from there.
    EXPECT_EQ(Raw(view->GetString("Klient")), "Stavby s.r.o.");
    EXPECT_EQ(Raw(view->GetString("Vyhotovil txt")), "odborný technik banky");
    EXPECT_EQ(Raw(view->GetString("Odhadce")), "Jan Technik");
    EXPECT_TRUE(view->GetString("Obec txt").IsEmpty()) << "no title deeds";
    // With type 1 the completion entered by hand replaces the weighted one: 33.5 is rounded to 34,
    // and the two construction rows no longer matter.
    protocol.SetByte("Rozestavěnost typ", 1);
    protocol.SetDouble("Rozestavěnost", 33.5);
    EXPECT_DOUBLE_EQ(ProtocolOverallCompletion(&protocol), 34.0);

    Est()->SetByte("Typ odhadu", 1);
    Options().user->SetString("Znalec.Prijmeni", "Znalý");
    Options().user->SetString("Znalec.Jmeno", "Petr");
    Options().user->SetString("Znalec.Titul pred", "Ing.");
    view = BuildProtocolOutputView(review.get(), &protocol);
    EXPECT_EQ(Raw(view->GetString("Vyhotovil txt")), "externí odhadce");
    // The external valuer is shown with the surname first and the title after a comma, unlike in
    // the estimate's own view.
    EXPECT_EQ(Raw(view->GetString("Odhadce")), "Znalý Petr, Ing.");
}

TEST(QZPlainRichText, ParagraphsAtLineEndsWithoutATrailingOne)
{
    // Braces and the backslash are control characters in RTF, so they have to be escaped on the
    // way in and come back unchanged. The line end becomes a paragraph, and no extra one may
    // appear at the end.
    const TKaRichTextStorage rich = QZPlainRichText("Interní odhad\r\nřádek {2}\\");
    EXPECT_EQ(Raw(rich.GetPlainText()), "Interní odhad\r\nřádek {2}\\");
    EXPECT_NE(rich.GetStoredForm().find("\\ql\\f0\\fs18"), std::string::npos);
    EXPECT_TRUE(QZPlainRichText("").IsEmpty());
}

TEST(QZIdentificationKeys, RegisterOnceAndSkipEmptyValues)
{
    // The set carries over from call to call, so the order of the registrations below matters.
    QZIdentificationKeySet keys;
    std::string text;
    const QZIdentificationKey key = {{"cislo jednotky", "4"}, {"cislo vchodu", "1200"}};
    EXPECT_TRUE(RegisterIdentificationKey(keys, key, text));
    EXPECT_EQ(text, "(cislo jednotky=4,cislo vchodu=1200)");
    // False means that the same key is already registered; this is how a duplicate identification
    // is recognised.
    EXPECT_FALSE(RegisterIdentificationKey(keys, key, text));
    const QZIdentificationKey partial = {{"cislo jednotky", "4"}, {"cislo vchodu", ""}};
    EXPECT_TRUE(RegisterIdentificationKey(keys, partial, text));
    EXPECT_EQ(text, "(cislo jednotky=4");
    // A key with an empty value identifies nothing for certain, so it is accepted each time and
    // not stored. The set still holds the one complete key.
    EXPECT_TRUE(RegisterIdentificationKey(keys, partial, text)) << "never stored";
    EXPECT_EQ(keys.size(), 1u);
}

}  // namespace
