// Page 1 "Titulní strana" of a bank estimate in its review window: the
// checks of its fields, what the property type and the valuation kind do to
// the other pages, the title deeds, the dates, the client, the customer's
// town and the methodology's layouts.
#include "QZPagesFixture.h"
#include "MenuChoice.h"

#include <algorithm>
#include <set>

#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaRadioGroup.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/controls/KaUndoStack.h"
#include "Kalix/core/Kacomdef.h"
#include "Kalix/core/Kadate.h"
#include "Kalix/controls/KaPicture.h"
#include "Kalix/core/Kafile.h"
#include "photo/FFotoEditor.h"
#include "bank/pages/QZPageSupport.h"
#include "platform/imaging/Imaging.h"
#include "platform/vcl/Pictures.h"
#include "platform/vcl/BarControls.h"
#include "platform/vcl/Menus.h"
#include "support/ScopedHook.h"

using qzpagestest::CurrentLexikon;
using qzpagestest::PlacesLexikon;
using qzpagestest::QZPages;
using vestora_test::Raw;

namespace {

// Builds the dates of the cases from today's date, so the limit of 14 days ahead can be tested on
// whatever day the tests run. The result is in the dotted form the date field takes.
std::string DateIn(int days)
{
    TKaDateTime d = TKaDateTime::Today();
    // The VCL date counts whole days, so adding the offset crosses the ends of months and years by
    // itself.
    d.SetVCLDateTime(d.GetVCLDate() + days);
    return Raw(d.DateToString(dfDot));
}

// The two help texts form the tail of the expected message and are compared character for
// character. A change of wording in the page has to be repeated here.
const char* const kInternalHelp =
    "Číslo odhadu musí být ve formátu 99/99/99. První číslo může být 2 místné, druhé císlo musí být 2 místné, "
    "třetí číslo 2, 3 nebo čtyřmístné.";
const char* const kExternalHelp =
    "Číslo odhadu musí být ve formátu 99/99/99 eventuelně s označením dodatku -D9. První číslo může být 2 či 3 "
    "místné, druhé císlo musí být 2 místné, třetí číslo 2, 3 nebo čtyřmístné. Označení dodatku musí být "
    "jednomístné nebo dvojmístné.";

// Puts together the whole text of the box that refuses an estimate number. The position counts
// from one: in 12/3/56 the fifth character is a slash where a digit is due, and in 12/34/56-D the
// text ends at the tenth character, so the missing digit is reported at 11.
std::string NumberMessage(int position, bool external)
{
    return "Číslo odhadu není v platném tvaru. Na pozici " + std::to_string(position) +
           " je zapsán chybný znak.\r\n\r\n" + (external ? kExternalHelp : kInternalHelp);
}

// Opens a stored estimate with the main window's open command; the review
// opened last.
TKaReview* OpenThroughMainWindow(TFMainWindow* main, const std::filesystem::path& file)
{
    // The handler answers in place of the open dialog, and returning true stands for OK. It
    // captures the path by value, so it keeps its own copy even if it is run after this function
    // has returned.
    SetFileDialogHandler([file](TOpenDialog* d) {
        // The path goes into an AnsiString in code page 1250, the same conversion the tests use
        // when they write the file.
        d->FileName = AnsiString(Utf8ToCp1250(file.string()).c_str());
        d->FilterIndex = 1;
        return true;
    });
    main->BOpen->Click();
    // Lets the messages posted by the click be handled before the documents are looked through.
    VclTest::ProcessMessages();
    TKaReview* review = nullptr;
    // Documents that are not reviews leave the last hit in place, so the last review in the list
    // wins. With no review among them the result is null, which the callers assert against.
    for (TKaDocument* d : KalixBasedApplication->GetDocuments())
        review = dynamic_cast<TKaReview*>(d) ? dynamic_cast<TKaReview*>(d) : review;
    return review;
}

}  // namespace

// Runs a table of inputs through the real fields of the page. An accepted text must be stored
// without a box; a refused one must raise exactly one box with the full expected text and leave
// the stored value empty.
TEST_F(QZPages, FieldChecksRefuseWhatTheBankRejects)
{
    struct Case {
        // 0 is an internal estimate and 1 an external one. The kind decides the allowed length of
        // the first number, whether an addendum mark may follow, and the name of the workflow
        // field.
        unsigned char kind;  // "Typ odhadu"
        const char* field;   // which field
        std::string text;
        std::string message;  // empty: accepted
    };
    // Several cases sit in pairs on the two sides of a limit: 14 days ahead passes and 15 does
    // not, 1.1.2000 itself passes and 31.12.1999 does not, eight characters of IČO pass and nine
    // do not.
    const std::vector<Case> cases = {
        {0, "number", "12/34/5678", ""},
        {0, "number", "123/34/56", NumberMessage(4, false)},
        {1, "number", "123/34/56", ""},
        {1, "number", "12/34/56-D1", ""},
        {1, "number", "12/34/56 X", ""},
        {1, "number", "12/34/56-X1", NumberMessage(10, true)},
        {1, "number", "12/34/56-D", NumberMessage(11, true)},
        {0, "number", "12/3/56", NumberMessage(5, false)},
        {0, "date", DateIn(14), ""},
        {0, "date", DateIn(15), "Chybně zadané datum. Uvedené datum ještě nenastalo!"},
        {0, "date", "1.1.2000", ""},
        {0, "date", "31.12.1999", "Chybně zadané datum. Zadané datum musí být po 1.1.2000"},
        {0, "ico", "12345678", ""},
        {0, "ico", "123456789", "Hodnota IČO může obsahovat maximálně 8 znaků."},
        {0, "workflow", "1234567890ABCDE", ""},
        // The first rule broken, then the whole form, in the first box. An
        // internal estimate's field, "Hash Id workflow", is one the bank's
        // XML demands: named so, with no word of leaving it empty.
        {0, "workflow", "1234567890abcde",
         "Posledních 5 znaků Hash Id workflow musí obsahovat velká písmena.\r\n\r\nHash Id workflow má 15 znaků: "
         "nejprve 10 číslic, za nimi 5 velkých písmen A až Z (například 1234567890ABCDE). Bez něj nelze odhad "
         "převést do XML ani odeslat."},
        {0, "workflow", "12345",
         "Hash Id workflow musí obsahovat 15 znaků.\r\n\r\nHash Id workflow má 15 znaků: nejprve 10 číslic, za "
         "nimi 5 velkých písmen A až Z (například 1234567890ABCDE). Bez něj nelze odhad převést do XML ani "
         "odeslat."},
        {0, "workflow", "123456789XABCDE",
         "Prvních 10 znaků Hash Id workflow musí obsahovat pouze číslice.\r\n\r\nHash Id workflow má 15 znaků: "
         "nejprve 10 číslic, za nimi 5 velkých písmen A až Z (například 1234567890ABCDE). Bez něj nelze odhad "
         "převést do XML ani odeslat."},
        // An external estimate's "Identifikátor zakázky" may stay empty
        // where the branch is given.
        {1, "workflow", "12345",
         "Identifikátor zakázky musí obsahovat 15 znaků.\r\n\r\nIdentifikátor zakázky má 15 znaků: nejprve 10 "
         "číslic, za nimi 5 velkých písmen A až Z (například 1234567890ABCDE). Pokud identifikátor zakázky neznáte, "
         "nechte pole prázdné."},
        {0, "email", "a@b.cz; c@d.cz", ""},
        // Every bad address of the list is named, not only the first.
        {0, "email", "x;a@b.cz;y",
         "1. emailová adresa je v nesprávném tvaru.\r\n3. emailová adresa je v nesprávném tvaru.\r\n"},
    };
    for (const Case& c : cases) {
        // Each case gets an estimate of its own. The check that a refused text leaves an empty
        // string relies on the field having been empty before.
        TKaReview* review = NewEstimate(101, c.kind);
        TFPosudekBar* w = Show(review);
        TFQZTitulniStrana* page = Title(w);
        ASSERT_NE(page, nullptr);
        // The comparison is with a std::string, so it compares the letters and not the pointers. A
        // name that matches none of the four falls through to the workflow field, so a new kind of
        // field needs its own branch here.
        TKaStringEdit* edit = c.field == std::string("number")     ? page->KaStringEdit16
                              : c.field == std::string("date")     ? page->KaStringEdit6
                              : c.field == std::string("ico")      ? page->OrdererICO
                              : c.field == std::string("email")    ? page->KaStringEdit25
                                                                   : page->KaStringEdit27;
        // Only the boxes raised by the commit itself may count, so those from creating and showing
        // the estimate are dropped first.
        boxes.texts.clear();
        const bool stored = Commit(edit, c.text.c_str());
        if (c.message.empty()) {
            EXPECT_TRUE(stored) << c.text;
            EXPECT_TRUE(boxes.texts.empty()) << c.text << ": " << (boxes.texts.empty() ? "" : boxes.texts[0]);
            // The field's own reference is the key of its value in the estimate's data, so one
            // line serves all five fields.
            EXPECT_EQ(Raw(review->GetReviewData()->GetString(edit->Reference().c_str())), c.text);
        } else {
            EXPECT_FALSE(stored) << c.text;
            // An assertion and not an expectation, because the next line reads the first box.
            ASSERT_EQ(boxes.texts.size(), 1u) << c.text;
            EXPECT_EQ(boxes.texts[0], c.message) << c.text;
            EXPECT_EQ(Raw(review->GetReviewData()->GetString(edit->Reference().c_str())), "") << c.text;
        }
        // Marks the estimate as saved so that closing its window does not ask about the text just
        // committed, then lets the close finish before the next case opens a window.
        review->Saved = true;
        VclTest::CloseWindow(review->Window);
        VclTest::ProcessMessages();
    }
}

// Chooses a land type on a flat estimate and follows the effects: the building pages disappear,
// the fields for buildings are hidden, and the codes of the property type are rewritten.
TEST_F(QZPages, LandHidesTheBuildingPagesAndSendsItsCodes)
{
    TKaReview* review = NewEstimate(101);
    TFPosudekBar* w = Show(review);
    TFQZTitulniStrana* page = Title(w);
    ASSERT_NE(page, nullptr);
    std::int32_t land = 131;
    // SetData takes the address of the value, and with sopWrite the choice is also written to the
    // estimate, which the checks below read back.
    page->KaSelection1->SetData(&land, sopWrite);
    VclTest::ProcessMessages();
    TKaDataObject* e = review->GetReviewData();
    // For a house the value 4 brings up the second cost page, as the next test shows. For land the
    // same value must leave both cost pages hidden.
    EXPECT_EQ(e->GetDword("Typ stavby"), 4u);
    for (std::int32_t id : {QZ_PAGE_VYNOSOVA, QZ_PAGE_VYNOSOVA_F, QZ_PAGE_JEDNOTKY, QZ_PAGE_JEDNOTKY_F, QZ_PAGE_VECNA,
                            QZ_PAGE_VECNA_F})
        EXPECT_EQ(review->FindPage(id)->Visible, 0) << id;
    const std::vector<std::string> bar = SideBar(w);
    // The whole list is compared, so a page too many, a missing one or a changed order fails here.
    EXPECT_EQ(bar, (std::vector<std::string>{"Titulní strana", "Identifikace nemovitosti", "Místopis a rizika",
                                              "Pozemky, příslušenství", "Porovnávací metoda",
                                              "Rekapitulace, obvyklá cena", "Podklady a přílohy",
                                              "Protokoly o stavu stavby", "Supervize"}));
    EXPECT_TRUE(page->KaPanel6->Visible());
    EXPECT_FALSE(page->KaSelection2->Visible());
    EXPECT_FALSE(page->UsedVynosovaMetoda->Visible());
    EXPECT_FALSE(page->UsedPrehledJednotek->Visible());
    // The two keys are the same for a flat and for land; what tells the types apart is the P1
    // value beside each key.
    EXPECT_EQ(e->GetDword("Typ nemovitosti NemzKey"), 14306u);
    // This value is the type code without its last digit: 131 gives 13, and 101 gives 10 in the
    // test of the old estimate. The NemdP1 value does not follow from the digits: 131 gives 29 and
    // 101 gives 25.
    EXPECT_EQ(Raw(e->GetString("Typ nemovitosti NemzP1")), "13");
    EXPECT_EQ(e->GetDword("Typ nemovitosti NemdKey"), 52631u);
    EXPECT_EQ(Raw(e->GetString("Typ nemovitosti NemdP1")), "29");
    EXPECT_EQ(review->FindPage(QZ_PAGE_MISTOPIS)->Param1, 2);
    EXPECT_EQ(review->FindPage(QZ_PAGE_POZEMKY)->Param1, 4);

    // A house of group 1 sends its group with a leading zero.
    std::int32_t house = 11;
    // 11 without its last digit is 1, sent as two characters, 01.
    page->KaSelection1->SetData(&house, sopWrite);
    EXPECT_EQ(Raw(e->GetString("Typ nemovitosti NemzP1")), "01");
    EXPECT_EQ(Raw(e->GetString("Typ nemovitosti NemdP1")), "01");
    // A code outside the table leaves them.
    std::int32_t unknown = 18;
    page->KaSelection1->SetData(&unknown, sopWrite);
    EXPECT_EQ(Raw(e->GetString("Typ nemovitosti NemdP1")), "01");
}

// Follows one choice, the valuation kind 4, through the pages it shows, the captions it changes
// and the code-book entry it stores.
TEST_F(QZPages, FutureStateOfAHouseShowsItsSecondCostPage)
{
    TKaReview* review = NewEstimate(11);
    // With the income method in use its page has a future twin too, which is checked below along
    // with the cost page.
    review->GetReviewData()->SetBool("Is Výnosová metoda", true);
    // The expected key is looked up in this table further down, so without the table the rest
    // would prove nothing.
    ASSERT_NE(CodeBookTable(cbTypOceneni), nullptr) << "the valuation kinds' code book";
    // Showing the page writes nothing of its own: the building type's
    // code-book entry stays as stored until the valuer chooses a type.
    review->GetReviewData()->SetDword("Typ stavby Key", 0xFFFFFFFFu);
    review->GetReviewData()->SetString("Typ stavby P1", "");
    TFPosudekBar* w = Show(review);
    TFQZTitulniStrana* page = Title(w);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(review->GetReviewData()->GetDword("Typ stavby Key"), 0xFFFFFFFFu);
    EXPECT_EQ(Raw(review->GetReviewData()->GetString("Typ stavby P1")), "");
    // Taken before the choice, so that the later check proves the choice itself brought the page
    // up.
    EXPECT_EQ(review->FindPage(QZ_PAGE_VECNA_F)->Visible, 0);
    std::int32_t future = 4;
    page->KaSelection2->SetData(&future, sopWrite);
    VclTest::ProcessMessages();
    EXPECT_EQ(review->FindPage(QZ_PAGE_VECNA_F)->Visible, 1);
    // With two states the existing page is renamed as well, so the valuer can tell the two apart.
    // The captions are compared with their line breaks: the cost pages use a bare line feed, the
    // income page a carriage return and a line feed.
    EXPECT_STREQ(review->FindPage(QZ_PAGE_VECNA)->Caption, "Stavba -\nstávající stav");
    EXPECT_STREQ(review->FindPage(QZ_PAGE_VECNA_F)->Caption, "Stavba -\nbudoucí stav");
    EXPECT_EQ(review->FindPage(QZ_PAGE_VYNOSOVA_F)->Visible, 1);
    EXPECT_STREQ(review->FindPage(QZ_PAGE_VYNOSOVA)->Caption, "Výnosová metoda -\r\nstávající stav");
    EXPECT_EQ(review->FindPage(QZ_PAGE_POZEMKY)->Param2, 1);
    const std::vector<std::string> bar = SideBar(w);
    EXPECT_NE(std::find(bar.begin(), bar.end(), "Stavba -\nbudoucí stav"), bar.end());
    // The code book's entry is what the XML sends.
    const BookCodeItem* entry = FindBookCodeByCode(4, CodeBookTable(cbTypOceneni));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(review->GetReviewData()->GetDword("Typ stavby Key"), static_cast<std::uint32_t>(entry->Key));
    EXPECT_EQ(Raw(review->GetReviewData()->GetString("Typ stavby P1")), "4");
}

// The two cost pages of a valuation with a future state, chosen as the
// valuer chooses it: in the side bar each caption lays out as two whole
// lines within its item (no empty line, nothing cut off at the bottom);
// over the page the title reads with single blanks.
TEST_F(QZPages, TheCostPagesOfBothStatesHaveTwoWholeLinesAndOneCleanTitle)
{
    TKaReview* review = NewEstimate(11);
    TFPosudekBar* w = Show(review);
    TFQZTitulniStrana* page = Title(w);
    ASSERT_NE(page, nullptr);
    // Chosen by the text the valuer sees. The assertion that follows makes sure this text still
    // means the value 4, on which both captions depend.
    vestora_test::Choose(page->KaSelection2, "výstavba - stávající a budoucí stav");
    ASSERT_EQ(review->GetReviewData()->GetDword("Typ stavby"), 4u);
    const struct {
        const char* caption;
        const char* title;
    } pages[] = {{"Stavba -\nstávající stav", "Stavba - stávající stav"},
                 {"Stavba -\nbudoucí stav", "Stavba - budoucí stav"}};
    TShellSideBar* bar = w->dxSideBar1;
    TSideBarGroup* g = bar->Groups(0);
    for (const auto& c : pages) {
        SCOPED_TRACE(c.title);
        // The item is looked up by its exact caption, line break included, so a caption with a
        // different break ends at the assertion below and is never measured.
        TSideBarItem* item = nullptr;
        for (int i = 0; i < g->ItemCount(); ++i)
            if (g->Items(i)->Caption == AnsiString(c.caption))
                item = g->Items(i);
        ASSERT_NE(item, nullptr);
        // The caption's text as the side bar lays it out below the picture
        // (38 pixels from the item's top).
        const TRect r = bar->ItemRect(item);
        TCanvas* canvas = bar->Canvas();
        // A canvas measures with its own font, so it has to be given the bar's font before the
        // line height and the caption are measured. Otherwise the two heights would not be those
        // of the bar.
        canvas->Font()->Assign(bar->Font());
        const int line = canvas->TextHeight("Stavba");
        // The text area leaves two pixels free on each side and begins below the picture. Its
        // width matters, because a caption that is too wide would wrap into a further line.
        TRect text(r.left + 2, r.top + 38, r.right - 2, r.bottom);
        // DT_CALCRECT only measures and returns the height without painting. DT_WORDBREAK lets
        // long lines wrap, so a wrapped or an empty line shows up as extra height.
        const int height = canvas->DrawText(item->Caption, text, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
        // With a line height of 13, for example, exactly 26 is accepted: an empty line between the
        // two or a wrapped word would give 39. The next check then needs the item to be at least
        // 38 + 26 = 64 pixels high.
        EXPECT_EQ(height, 2 * line);
        EXPECT_LE(r.top + 38 + height, r.bottom);
        ASSERT_TRUE(ClickPage(w, c.caption));
        // The title over the page is made from the same caption, and there the line break must
        // come out as one blank.
        EXPECT_EQ(Raw(TKaString(w->KaLabel1->Caption().c_str())), c.title);
    }
}

// Switches an estimate with three title deeds to a single one. The first deed stays with its data,
// the others are removed, and the identification page is told of the new layout through its
// parameters.
TEST_F(QZPages, OneTitleDeedKeepsOnlyTheFirst)
{
    TKaReview* review = NewEstimate(101);
    // Set before the page is shown, so the page opens in the layout for several deeds, where the
    // parameter is 1.
    review->GetReviewData()->SetByte("Multi LV", 1);
    for (const char* n : {"100", "200", "300"})
        review->AddPart()->GetData()->SetString("Název", n);
    TFPosudekBar* w = Show(review);
    TFQZTitulniStrana* page = Title(w);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(review->FindPage(QZ_PAGE_IDENTIFIKACE)->Param1, 1);
    // The value 0 means a single deed. The value 1, used in the test of the shared cadastral area,
    // keeps all the deeds.
    std::int32_t one = 0;
    page->KaGroupBox2->SetData(&one, sopWrite);
    VclTest::ProcessMessages();
    ASSERT_EQ(review->GetPartCount(), 1);
    EXPECT_EQ(Raw(review->GetPart(0)->GetData()->GetString("Název")), "100");
    EXPECT_EQ(review->FindPage(QZ_PAGE_IDENTIFIKACE)->Param1, 2);
    EXPECT_EQ(review->FindPage(QZ_PAGE_IDENTIFIKACE)->Param2, 0);
}

// Writes a file without the codes of the property type, opens it through the main window and
// expects the codes to be filled in without the estimate counting as changed, neither on opening
// nor on visiting pages or closing.
TEST_F(QZPages, AnOldEstimateGetsItsCodesOnOpeningAndClosesWithoutAQuestion)
{
    const std::filesystem::path file = dir / "stary.pos";
    {
        // The pointer owns the estimate only for this block. It is gone before the file is opened,
        // so the review found afterwards is the one read from the file.
        std::unique_ptr<TKaReview> old(NewEstimate(101));
        TKaDataObject* e = old->GetReviewData();
        // Removes what a newly created estimate already holds, so that the values found after
        // opening can only have been put there by the opening.
        e->SetDword("Typ nemovitosti NemzKey", 0xFFFFFFFFu);
        e->SetString("Typ nemovitosti NemzP1", "");
        e->SetDword("Typ nemovitosti NemdKey", 0xFFFFFFFFu);
        e->SetString("Typ nemovitosti NemdP1", "");
        // The ditto box is ticked and both dates already agree, so following the date on opening
        // has nothing to alter.
        e->SetString("Datum započtení", "3.2.2024");
        e->SetBool("Datum vyhotovení dtto", true);
        e->SetString("Datum vyhotovení", "3.2.2024");
        old->WriteToFile(TKaString(Utf8ToCp1250(file.string()).c_str()));
    }
    TKaReview* review = OpenThroughMainWindow(main, file);
    ASSERT_NE(review, nullptr);
    ASSERT_NE(Title(dynamic_cast<TFPosudekBar*>(review->Window)), nullptr);
    TKaDataObject* e = review->GetReviewData();
    // The codes belong to type 101: the same two keys as for land, with 10 and 25 as their values.
    EXPECT_EQ(e->GetDword("Typ nemovitosti NemzKey"), 14306u);
    EXPECT_EQ(Raw(e->GetString("Typ nemovitosti NemzP1")), "10");
    EXPECT_EQ(e->GetDword("Typ nemovitosti NemdKey"), 52631u);
    EXPECT_EQ(Raw(e->GetString("Typ nemovitosti NemdP1")), "25");
    EXPECT_TRUE(review->Saved) << "opening";
    // Visiting the pages changes nothing either.
    auto* w = dynamic_cast<TFPosudekBar*>(review->Window);
    // The round ends on the title page, so leaving it and showing it again are both covered.
    for (const char* p : {"Místopis a rizika", "Supervize", "Titulní strana"}) {
        EXPECT_TRUE(ClickPage(w, p)) << p;
        EXPECT_TRUE(review->Saved) << p;
    }
    boxes.texts.clear();
    // Counted before the close, since closing the window must also remove its document from the
    // application.
    const std::size_t before = KalixBasedApplication->GetDocuments().size();
    VclTest::CloseWindow(review->Window);
    VclTest::ProcessMessages();
    // The text after the operator is evaluated only when the check fails, and then there is at
    // least one box to read.
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts[0];
    EXPECT_EQ(KalixBasedApplication->GetDocuments().size(), before - 1);
}

// A stored type that the selection cannot offer must survive opening, page changes and a reload of
// the field. Only a choice made by the user may replace it.
TEST_F(QZPages, APropertyTypeTheListDoesNotHoldIsKeptUntilTheUserChooses)
{
    const std::filesystem::path file = dir / "typ151.pos";
    {
        std::unique_ptr<TKaReview> old(NewEstimate(151));
        old->WriteToFile(TKaString(Utf8ToCp1250(file.string()).c_str()));
    }
    TKaReview* review = OpenThroughMainWindow(main, file);
    ASSERT_NE(review, nullptr);
    auto* w = dynamic_cast<TFPosudekBar*>(review->Window);
    TFQZTitulniStrana* page = Title(w);
    ASSERT_NE(page, nullptr);
    TKaDataObject* e = review->GetReviewData();
    EXPECT_EQ(e->GetWord("Typ nemovitosti"), 151u);
    // The field shows the text for no choice while the data still holds 151. Writing the shown
    // state back would therefore lose the stored type.
    EXPECT_EQ(page->KaSelection1->Text(), "Neuvedeno");
    EXPECT_TRUE(review->Saved) << "opening";
    // Leaving the title page and showing it again keeps the stored type.
    for (const char* p : {"Místopis a rizika", "Titulní strana"}) {
        EXPECT_TRUE(ClickPage(w, p)) << p;
        EXPECT_EQ(e->GetWord("Typ nemovitosti"), 151u) << p;
        EXPECT_TRUE(review->Saved) << p;
    }
    // The page is looked up again after the page changes, and the earlier pointer is not relied
    // on.
    page = Title(w);
    ASSERT_NE(page, nullptr);
    // Reloads the field from the data. This must stay a read: neither the type nor the saved state
    // may change.
    page->KaSelection1->GetData();
    EXPECT_EQ(e->GetWord("Typ nemovitosti"), 151u);
    EXPECT_TRUE(review->Saved);
    // The user's choice replaces it.
    vestora_test::Choose(page->KaSelection1, "1.1 bez nebytových prostor");
    EXPECT_EQ(e->GetWord("Typ nemovitosti"), 11u);
    EXPECT_FALSE(review->Saved);
}

// The dates form a chain. Box 5 lets "Datum započtení" follow the inspection date, and box 4 lets
// "Datum vyhotovení" follow "Datum započtení". The flat questionnaire turns the first link round,
// so the inspection date then follows.
TEST_F(QZPages, DittoDatesFollowAndRefuseAnUnreadableDate)
{
    TKaReview* review = NewEstimate(101);
    TKaDataObject* e = review->GetReviewData();
    e->SetString("Datum započtení", "1.1.2024");
    e->SetBool("Datum vyhotovení dtto", true);
    e->SetString("Datum vyhotovení", "1.1.2024");
    TFPosudekBar* w = Show(review);
    TFQZTitulniStrana* page = Title(w);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->KaCheckBox5->Visible());
    // An unreadable or an empty inspection date is refused and the box
    // unticked; the later dates keep what they held.
    for (const char* inspection : {"32.1.2020", ""}) {
        // Written straight into the data and then loaded into the field, because the field's own
        // check would refuse a text such as 32.1.2020 on commit.
        e->SetString("Datum prohlídky", inspection);
        page->KaStringEdit6->GetData();
        // Both lists are cleared in each round, so that the first entry is the box raised by this
        // click.
        boxes.texts.clear();
        boxes.captions.clear();
        // The click lands on the tick box itself, near the left edge of the control.
        VclTest::Click(page->KaCheckBox5, 4, 8);
        VclTest::ProcessMessages();
        ASSERT_EQ(boxes.texts.size(), 1u) << inspection;
        EXPECT_EQ(boxes.texts[0], "Datum nelze převzít, protože je uvedeno v chybném tvaru");
        EXPECT_EQ(boxes.captions[0], "Upozornění");
        // A refused tick has to be undone in the data and on the screen alike, and the date field
        // must stay open for typing. Otherwise the estimate would claim to follow a date it never
        // took.
        EXPECT_FALSE(e->GetBool("Datum započtení dtto")) << inspection;
        EXPECT_FALSE(page->KaCheckBox5->GetChecked()) << inspection;
        EXPECT_TRUE(page->KaStringEdit13->Enabled()) << inspection;
        EXPECT_EQ(Raw(e->GetString("Datum započtení")), "1.1.2024") << inspection;
        EXPECT_EQ(Raw(e->GetString("Datum vyhotovení")), "1.1.2024") << inspection;
    }
    // Both links are now off, so each of them can be switched on again and watched.
    VclTest::Click(page->KaCheckBox4, 4, 8);  // "Datum vyhotovení" dtto off
    VclTest::ProcessMessages();
    ASSERT_FALSE(e->GetBool("Datum vyhotovení dtto"));

    // A readable inspection date goes on to both later dates.
    ASSERT_TRUE(Commit(page->KaStringEdit6, "5.2.2024"));
    // Box 4 is ticked first, while "Datum započtení" still holds 1.1.2024. Box 5 then brings
    // 5.2.2024 into it, and the new date has to travel on to "Datum vyhotovení" through the link
    // already set.
    VclTest::Click(page->KaCheckBox4, 4, 8);
    VclTest::Click(page->KaCheckBox5, 4, 8);
    VclTest::ProcessMessages();
    EXPECT_EQ(Raw(e->GetString("Datum započtení")), "5.2.2024");
    EXPECT_EQ(Raw(e->GetString("Datum vyhotovení")), "5.2.2024");
    // A date that follows another cannot be typed over.
    EXPECT_FALSE(page->KaStringEdit13->Enabled());
    EXPECT_FALSE(page->KaStringEdit7->Enabled());
    // With both links on, a new inspection date must pass down the chain with no further click.
    ASSERT_TRUE(Commit(page->KaStringEdit6, "6.2.2024"));
    EXPECT_EQ(Raw(e->GetString("Datum započtení")), "6.2.2024");
    EXPECT_EQ(Raw(e->GetString("Datum vyhotovení")), "6.2.2024");

    // The flat questionnaire takes the inspection date from "Datum započtení".
    ASSERT_TRUE(page->CheckDotaznikByt->Visible());
    // The tick has to go first, because the field it governs is disabled while it follows and
    // could not take the date committed next.
    VclTest::Click(page->KaCheckBox5, 4, 8);  // dtto off again
    ASSERT_TRUE(Commit(page->KaStringEdit13, "7.3.2024"));
    VclTest::Click(page->CheckDotaznikByt, 4, 8);
    VclTest::ProcessMessages();
    EXPECT_TRUE(e->GetBool("Dotaznik byt"));
    EXPECT_EQ(Raw(e->GetString("Datum prohlídky")), "7.3.2024");
    // The inspection date is now the one that follows, so its field is locked. Box 5 is hidden as
    // well; with it the two dates could be made to follow each other.
    EXPECT_FALSE(page->KaStringEdit6->Enabled());
    EXPECT_FALSE(page->KaCheckBox5->Visible());
    ASSERT_TRUE(Commit(page->KaStringEdit13, "8.3.2024"));
    EXPECT_EQ(Raw(e->GetString("Datum prohlídky")), "8.3.2024");
}

// The questionnaire is offered for types 101 and 103 of an internal estimate. Type 102, an
// external estimate and a house must not show it.
TEST_F(QZPages, TheQuestionnaireIsOnlyForTheBanksInternalFlatEstimate)
{
    struct Case {
        unsigned type;
        unsigned char kind;
        bool shown;
    } cases[] = {{101, 0, true}, {103, 0, true}, {102, 0, false}, {101, 1, false}, {11, 0, false}};
    for (const Case& c : cases) {
        TKaReview* review = NewEstimate(c.type, c.kind);
        // The flag is set in every case, also where the box is not offered, so the page has to
        // clear it there itself.
        review->GetReviewData()->SetBool("Dotaznik byt", true);
        TFQZTitulniStrana* page = Title(Show(review));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->CheckDotaznikByt->Visible(), c.shown) << c.type << "/" << int(c.kind);
        // The flag must survive exactly where the box is shown. A flag left on behind a hidden box
        // could not be switched off by the valuer.
        EXPECT_EQ(review->GetReviewData()->GetBool("Dotaznik byt"), c.shown) << c.type;
        review->Saved = true;
        VclTest::CloseWindow(review->Window);
        VclTest::ProcessMessages();
    }
}

// Switches the client from a separate person to the orderer and back, and checks the data and the
// visibility of the client's fields at each step.
TEST_F(QZPages, TheClientCopiesTheOrdererWhenTheSame)
{
    TKaReview* review = NewEstimate(101);
    TKaDataObject* e = review->GetReviewData();
    e->SetString("Objednatel.Jmeno", "Jana");
    e->SetString("Objednatel.Prijmeni", "Dvořáková");
    e->SetString("Objednatel.Spolecnost", "Dvořák a syn s.r.o.");
    e->SetString("Objednatel.ICO", "12345678");
    // The flag is a negative one: true means a client of his own with visible fields, false means
    // the orderer is the client.
    e->SetBool("Klient neni objednatel", true);
    e->SetString("Klient.Jmeno", "Petr");
    TFQZTitulniStrana* page = Title(Show(review));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->ClientEdits[0]->Visible());
    VclTest::Click(page->KaCheckBox9, 4, 8);
    VclTest::ProcessMessages();
    EXPECT_FALSE(e->GetBool("Klient neni objednatel"));
    // The copy replaces the name Petr stored above, and the remaining values come from the orderer
    // too.
    EXPECT_EQ(Raw(e->GetString("Klient.Jmeno")), "Jana");
    EXPECT_EQ(Raw(e->GetString("Klient.Prijmeni")), "Dvořáková");
    EXPECT_EQ(Raw(e->GetString("Klient.Spolecnost")), "Dvořák a syn s.r.o.");
    EXPECT_EQ(Raw(e->GetString("Klient.ICO")), "12345678");
    EXPECT_FALSE(page->ClientEdits[0]->Visible());
    VclTest::Click(page->KaCheckBox9, 4, 8);
    VclTest::ProcessMessages();
    // Parting the two again leaves the client empty. Neither the copied orderer nor the earlier
    // Petr may stay behind.
    EXPECT_EQ(Raw(e->GetString("Klient.Jmeno")), "");
    EXPECT_EQ(Raw(e->GetString("Klient.ICO")), "");
    // The visible field is checked besides the data, since clearing only the data would leave the
    // old name on the screen.
    EXPECT_EQ(Raw(page->ClientEdits[1]->Text()), "");
    EXPECT_TRUE(page->ClientEdits[0]->Visible());
}

// Committing the customer's town looks it up among the places. A match fills in the post code, the
// location of every title deed and the number of inhabitants; without a match all of them stay as
// they were.
TEST_F(QZPages, TheCustomersTownFillsThePostCodeAndTheDeedsLocation)
{
    TKaReview* review = NewEstimate(11);
    // Two deeds are needed to see that the location reaches every one and not just the first.
    review->AddPart();
    review->AddPart();
    TKaDataObject* e = review->GetReviewData();
    e->SetString("Objednatel.PSC", "111 11");
    PlacesLexikon& lex = *CurrentLexikon();
    // These are the values the lexikon will report for the selected place, and the deeds are
    // expected to carry them afterwards.
    lex.KodKU = 666, lex.KodObce = 533165, lex.KodKraje = 21, lex.KodOkresu = 4, lex.PocetObyvatel = 31000;
    lex.NazevKU = "Kolín", lex.NazevOkresu = "Kolín";
    TFQZTitulniStrana* page = Title(Show(review));
    ASSERT_NE(page, nullptr);

    // No match: nothing changes.
    const std::string regionBefore = Raw(review->GetPart(0)->GetData()->GetString("Kód region"));
    // No places have been given to the lexikon yet, so nothing can match. The text itself is still
    // accepted: an unknown town is no error.
    ASSERT_TRUE(Commit(page->KaStringEdit19, "Nikde"));
    EXPECT_EQ(Raw(e->GetString("Objednatel.PSC")), "111 11");
    EXPECT_EQ(Raw(review->GetPart(0)->GetData()->GetString("Kód region")), regionBefore);
    EXPECT_EQ(e->GetDword("Místopis a rizika.Počet obyvatel"), 0xFFFFFFFFu);

    // One match: its post code, and every deed's location.
    lex.places = {{"Kolín", 7, 28002}};
    ASSERT_TRUE(Commit(page->KaStringEdit19, "Kolín"));
    EXPECT_EQ(Raw(e->GetString("Objednatel.PSC")), "280 02");
    EXPECT_EQ(Raw(page->KaStringEdit20->Text()), "280 02");
    EXPECT_EQ(lex.SelectedCode, 666u) << "the cadastral area held before is selected again";
    for (unsigned short i = 0; i < 2; ++i) {
        TKaDataObject* deed = review->GetPart(i)->GetData();
        // Region 21 becomes CZ020, and district 4 is appended to it as one character, giving
        // CZ0204.
        EXPECT_EQ(Raw(deed->GetString("Kód region")), "CZ020") << i;
        EXPECT_EQ(Raw(deed->GetString("Kód okres")), "CZ0204") << i;
        EXPECT_EQ(deed->GetDword("Kód obce"), 533165u) << i;
        EXPECT_EQ(deed->GetDword("Kód KU"), 666u) << i;
        EXPECT_EQ(deed->GetByte("Region"), 21) << i;
        // The area's and the district's names come with their codes.
        EXPECT_EQ(Raw(deed->GetString("KU TXT")), "Kolín") << i;
        EXPECT_EQ(Raw(deed->GetString("Okres txt")), "Kolín") << i;
    }
    EXPECT_EQ(e->GetDword("Místopis a rizika.Počet obyvatel"), 31000u);
    // The post code was one edit of the undo stack: undone in one step.
    ASSERT_TRUE(Globals->UndoStack && Globals->UndoStack->IsUndo());
    // One call must bring back 111 11, the code from before the town was found.
    Globals->UndoStack->Undo();
    VclTest::ProcessMessages();
    EXPECT_EQ(Raw(e->GetString("Objednatel.PSC")), "111 11");

    // The region codes of the bank's list.
    const struct {
        unsigned char region;
        unsigned char district;
        const char* code;
        const char* districtCode;
    } regions[] = {{21, 10, "CZ020", "CZ020A"}, {81, 2, "CZ080", "CZ0802"}, {62, 3, "CZ062", "CZ0623"}};
    // The region's code does not simply repeat its number: 62 gives CZ062, but 21 gives CZ020 and
    // 81 gives CZ080. The district takes one character, so district 10 is written as A and gives
    // CZ020A.
    for (const auto& r : regions) {
        lex.KodKraje = r.region;
        lex.KodOkresu = r.district;
        // The town's text stays the same from round to round and only the lexikon's values change,
        // so the field's handler is called directly.
        page->KaStringEdit19ChangeData(page->KaStringEdit19, "Kolín", false);
        EXPECT_EQ(Raw(review->GetPart(1)->GetData()->GetString("Kód region")), r.code);
        EXPECT_EQ(Raw(review->GetPart(1)->GetData()->GetString("Kód okres")), r.districtCode);
    }
}

// Three places share one name. Without a picker the first is taken and the status bar reports it;
// with a picker its answer decides, and an answer that names no place of the list leaves the post
// code alone.
TEST_F(QZPages, SeveralTownsGoToThePickerOrTheFirstIsTaken)
{
    TKaReview* review = NewEstimate(11);
    TKaDataObject* e = review->GetReviewData();
    PlacesLexikon& lex = *CurrentLexikon();
    lex.KodKraje = 32;
    lex.places = {{"Lhota", 41, 27001}, {"Lhota", 42, 33501}, {"Lhota", 43, 76301}};
    TFQZTitulniStrana* page = Title(Show(review));
    ASSERT_NE(page, nullptr);

    // No picker: the first, and the status bar says so.
    ASSERT_TRUE(Commit(page->KaStringEdit19, "Lhota"));
    EXPECT_EQ(Raw(e->GetString("Objednatel.PSC")), "270 01");
    EXPECT_NE(Raw(qzpage::LastStatusNote()).find("Lhota"), std::string::npos);
    EXPECT_EQ(Raw(main->KaStatusBar1->SimpleText()), Raw(qzpage::LastStatusNote()));
    EXPECT_TRUE(main->KaStatusBar1->SimplePanel());

    // A picker that chooses the second; one that cancels changes nothing.
    static int calls = 0;
    static int answer = 0;
    QuorviaServices().PickMunicipality = [](const TObceList* list) {
        ++calls;
        int n = 0;
        // The list carries no count; it ends at the first entry whose CastObce is zero.
        while (list[n].CastObce)
            ++n;
        EXPECT_EQ(n, 3);
        return answer;
    };
    // The answer is the place's code plus 10000: 10042 names the place with code 42, whose post
    // code is 33501.
    answer = 10042;
    page->KaStringEdit19ChangeData(page->KaStringEdit19, "Lhota", false);
    EXPECT_EQ(Raw(e->GetString("Objednatel.PSC")), "335 01");
    // This is the answer of a cancelled picker, and the code chosen before it has to stay.
    answer = 9999;
    page->KaStringEdit19ChangeData(page->KaStringEdit19, "Lhota", false);
    EXPECT_EQ(Raw(e->GetString("Objednatel.PSC")), "335 01");
    answer = 10999;  // names no place
    page->KaStringEdit19ChangeData(page->KaStringEdit19, "Lhota", false);
    EXPECT_EQ(Raw(e->GetString("Objednatel.PSC")), "335 01");
    // The commit at the start ran before the picker was set, so only the three direct calls count.
    EXPECT_EQ(calls, 3);
}

// Shows an internal and then an external estimate of the same property type and compares which
// fields and pages each of them offers.
TEST_F(QZPages, TheBanksLayoutsForInternalAndExternalEstimates)
{
    TKaReview* internal = NewEstimate(101, 0);
    TFPosudekBar* w = Show(internal);
    TFQZTitulniStrana* page = Title(w);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Raw(page->KaLabel14->Caption()), "Hash Id workflow");
    EXPECT_FALSE(page->KaSelection11->Visible());
    EXPECT_FALSE(page->KaSelection10->Visible());
    EXPECT_FALSE(page->INEX->Visible());
    EXPECT_FALSE(page->KaLabel44->Visible());
    EXPECT_TRUE(page->KaStringEdit25->Visible());
    // The branch is hidden for an internal estimate, and the e-mail moves up so that no empty row
    // is left.
    EXPECT_EQ(page->KaStringEdit25->Top(), page->KaSelection11->Top()) << "the e-mail takes the branch's row";
    EXPECT_TRUE(page->KaPanel9->Visible()) << "the bank's logo";
    EXPECT_FALSE(page->Image1->Picture()->Empty()) << "the logo file beside the program";
    EXPECT_EQ(internal->FindPage(QZ_PAGE_SUPERVIZE)->Visible, 1);
    Screenshot(page, "qz_title_page_internal");
    internal->Saved = true;
    VclTest::CloseWindow(internal->Window);
    VclTest::ProcessMessages();

    TKaReview* external = NewEstimate(101, 1);
    // An address is stored before the page is shown, so the check below can tell whether laying
    // out the external form overwrites it.
    external->GetReviewData()->SetString("Email", "a@b.cz");
    w = Show(external);
    page = Title(w);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Raw(page->KaLabel14->Caption()), "Identifikátor zakázky:");
    EXPECT_TRUE(page->KaSelection11->Visible());
    EXPECT_TRUE(page->KaSelection10->Visible());
    EXPECT_TRUE(page->INEX->Visible());
    EXPECT_TRUE(page->KaLabel44->Visible());
    // With the branch visible the e-mail must lie below it again, and the two fields must not
    // overlap.
    EXPECT_GT(page->KaStringEdit25->Top(), page->KaSelection11->Top());
    EXPECT_EQ(external->FindPage(QZ_PAGE_SUPERVIZE)->Visible, 0) << "no supervision of an external estimate";
    EXPECT_EQ(Raw(external->GetReviewData()->GetString("Email")), "a@b.cz") << "opening keeps the address";
    // The branch: its code goes into "Pobočka P1".
    const BookCodeItem* branches = BranchTable();
    // The selection holds the index into the branch table and not the code itself, so the index is
    // looked up first. The two checks below then expect the code P003 in the data.
    std::int32_t index = FindBookCodeIndex("P003", branches);
    ASSERT_GE(index, 0);
    page->KaSelection11->SetData(&index, sopWrite);
    EXPECT_EQ(Raw(external->GetReviewData()->GetBookCode("Pobočka")), "P003");
    EXPECT_EQ(Raw(external->GetReviewData()->GetString("Pobočka P1")), "P003");
    Screenshot(page, "qz_title_page_external");
}

TEST_F(QZPages, TheTitlePictureIsEditedThroughAPrivateCopy)
{
    // Two pictures of the same size but different colour, so their bytes differ and show which one
    // is stored.
    const std::string before = imaging::WritePng(imaging::TRaster(40, 30, 0xFF2060A0u));
    const std::string after = imaging::WritePng(imaging::TRaster(40, 30, 0xFFA06020u));
    TKaReview* review = NewEstimate(11);
    TKaDataObject* e = review->GetReviewData();
    // A reference to the estimate's own pointer, so a file object created here becomes part of the
    // estimate's data.
    TKaFile*& file = e->GetFile("Titulní obrázek");
    if (!file)
        file = new TKaFile();
    file->ChangeName("dum.png");
    file->GetFile()->WriteBuffer(before.data(), static_cast<int>(before.size()));
    TFQZTitulniStrana* page = Title(Show(review));
    ASSERT_NE(page, nullptr);

    // The editor gets a copy in the program's private folder; OK takes back
    // what it wrote, cancel leaves the picture; the copy goes either way.
    static std::string seen;
    static const std::string* replacement = nullptr;
    static int answer = mrOk;
    // Takes the place of showing the editor. It notes which file the editor was given and
    // overwrites it before answering, also when the answer is cancel, so an unchanged picture
    // proves that cancel discards what was written.
    vestora_test::ScopedHook modalRunner(TFFotoEditor::ModalRunner, [](TFFotoEditor* editor) {
        seen = Cp1250ToUtf8(std::string(editor->FileName.c_str(), editor->FileName.Length()));
        std::ofstream(seen, std::ios::binary) << *replacement;
        return answer;
    });
    // Fetches the file object anew on each call, in case an edit has replaced it, and goes back to
    // the start of the stream, since reading continues from the current position.
    const auto stored = [&] {
        TKaFile* f = e->GetFile("Titulní obrázek");
        std::string bytes(static_cast<std::size_t>(f->GetFile()->Size()), '\0');
        f->GetFile()->SetPosition(0);
        f->GetFile()->ReadBuffer(bytes.data(), static_cast<int>(bytes.size()));
        return bytes;
    };
    replacement = &after;
    answer = mrCancel;
    page->KaImage1ImageEdit(page->KaImage1);
    ASSERT_FALSE(seen.empty()) << (boxes.texts.empty() ? "no box" : boxes.texts.back());
    // rfind with position 0 can match only at the very beginning, so this checks that the copy's
    // path starts with the private folder.
    EXPECT_EQ(seen.rfind(Cp1250ToUtf8(PrivateTempFolder().c_str()), 0), 0u) << seen;
    // The last seven characters are the picture's own name, so the editor sees the same name and
    // extension as the stored file.
    EXPECT_EQ(seen.substr(seen.size() - 7), "dum.png");
    EXPECT_FALSE(std::filesystem::exists(seen));
    EXPECT_EQ(stored(), before);
    answer = mrOk;
    page->KaImage1ImageEdit(page->KaImage1);
    // The editor's own runner is put back as soon as both edits are done.
    modalRunner.Restore();
    EXPECT_EQ(stored(), after);
    EXPECT_EQ(Raw(e->GetFile("Titulní obrázek")->GetFileName()), "dum.png");
    EXPECT_FALSE(std::filesystem::exists(seen));

    // A picture loaded into the field is kept as JPEG.
    const std::filesystem::path png = dir / "novy.png";
    std::ofstream(png, std::ios::binary) << before;
    page->KaImage1->LoadFromFile(AnsiString(Utf8ToCp1250(png.string()).c_str()));
    // The name follows the new format: novy.png is kept as novy.jpg.
    EXPECT_EQ(Raw(e->GetFile("Titulní obrázek")->GetFileName()), "novy.jpg");
    const std::string jpeg = stored();
    ASSERT_GE(jpeg.size(), 2u);
    // A JPEG starts with the bytes FF D8. The cast is needed where char is signed: there 0xFF
    // would be read as -1 and would not equal 255.
    EXPECT_EQ(static_cast<unsigned char>(jpeg[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(jpeg[1]), 0xD8);
}

// Declares that all deeds lie in one cadastral area. The first deed's location then goes to the
// estimate and to the second deed, while both deeds stay.
TEST_F(QZPages, DeedsInOneCadastralAreaShareTheFirstDeedsLocation)
{
    TKaReview* review = NewEstimate(11);
    TKaDataObject* e = review->GetReviewData();
    e->SetString("Katastrální území txt", "Kolín");
    TKaDataObject* first = review->AddPart()->GetData();
    first->SetByte("Region", 21);
    first->SetDword("Kód KU", 666);
    first->SetString("Kód region", "CZ020");
    first->SetString("Ulice", "Nádražní");
    TKaDataObject* second = review->AddPart()->GetData();
    second->SetString("Ulice", "Jiná");
    // A deed already verified, with a street of its own: the street must be replaced, and the
    // verification must not outlast the data it was made for.
    second->SetBool("IsValidated", true);
    TFQZTitulniStrana* page = Title(Show(review));
    ASSERT_NE(page, nullptr);
    std::int32_t oneArea = 1;
    page->KaGroupBox2->SetData(&oneArea, sopWrite);
    EXPECT_EQ(review->GetPartCount(), 2);
    EXPECT_EQ(e->GetDword("Kód KU"), 666u);
    EXPECT_EQ(Raw(e->GetString("Kód region")), "CZ020");
    EXPECT_EQ(second->GetByte("Region"), 21);
    EXPECT_EQ(second->GetDword("Kód KU"), 666u);
    EXPECT_EQ(Raw(second->GetString("Ulice")), "Nádražní");
    // This name comes from the estimate's "Katastrální území txt", as the first deed was given
    // none here.
    EXPECT_EQ(Raw(second->GetString("KU TXT")), "Kolín");
    EXPECT_FALSE(second->GetBool("IsValidated")) << "the verification is reset";
    // Param2 is 1 for a shared area; with a single deed it is 0.
    EXPECT_EQ(review->FindPage(QZ_PAGE_IDENTIFIKACE)->Param2, 1);

    // A building with changes: the land page and the cost page learn it.
    std::int32_t changes = 2;
    // The value 2 reaches the land page and the cost page as a parameter only. Unlike the value 4
    // it adds no second cost page, and so the caption stays without a state.
    page->KaSelection2->SetData(&changes, sopWrite);
    EXPECT_EQ(review->FindPage(QZ_PAGE_POZEMKY)->Param2, 1);
    EXPECT_EQ(review->FindPage(QZ_PAGE_VECNA)->Param2, 2);
    EXPECT_EQ(review->FindPage(QZ_PAGE_VECNA_F)->Visible, 0);
    EXPECT_STREQ(review->FindPage(QZ_PAGE_VECNA)->Caption, "Stavba");
}

// Tab walks the whole title page in reading order, one panel after the
// other, every field once before it comes round; Shift+Tab walks the same
// way back. The orderer's block, the dates and the dispatch data are
// reached from the estimate's number as the valuer goes.
TEST_F(QZPages, TabWalksTheTitlePagePanelAfterPanelAndShiftTabWalksItBack)
{
    TKaReview* review = NewEstimate(101);
    TFPosudekBar* w = Show(review);
    ASSERT_NE(w, nullptr);
    // The key presses go to the focused control, so the window must be shown and active before the
    // walk starts.
    VclTest::ShowAndActivate(w);
    TFQZTitulniStrana* page = Title(w);
    ASSERT_NE(page, nullptr);
    page->KaSelection1->SetFocus();
    VclTest::ProcessMessages();
    ASSERT_EQ(VclTest::FocusedControl(), page->KaSelection1);
    std::vector<TWinControl*> walk{page->KaSelection1};
    // The limit ends the walk if Tab never returns to the start. The loop also stops before the
    // first control would be recorded a second time.
    for (int i = 0; i < 200; ++i) {
        VclTest::PressKey(VK_TAB);
        VclTest::ProcessMessages();
        TWinControl* now = VclTest::FocusedControl();
        ASSERT_NE(now, nullptr) << "after Tab " << i + 1;
        if (now == page->KaSelection1) break;
        walk.push_back(now);
    }
    auto names = [&] {
        std::string out;
        for (TWinControl* c : walk)
            out += Raw(c->Name()) + "(" + Raw(c->ClassName()) + ") ";
        return out;
    };
    // The loop ends on the return to the start or on the limit, and the focus tells which. The
    // message lists the whole walk.
    ASSERT_EQ(VclTest::FocusedControl(), page->KaSelection1) << "Tab never came round: " << names();
    // A set keeps each control once, so a smaller set means that one was reached twice.
    const std::set<TWinControl*> once(walk.begin(), walk.end());
    EXPECT_EQ(once.size(), walk.size()) << "a control reached twice in one round";
    // Gives the place of a control in the walk. For one never reached it gives the length of the
    // walk, and so the checks below compare with that length.
    auto at = [&](TWinControl* c) {
        return static_cast<int>(std::find(walk.begin(), walk.end(), c) - walk.begin());
    };
    auto* salesCompany = dynamic_cast<TWinControl*>(page->SalesRow2.at(1));
    // In reading order: the subject, the orderer and the client beside it,
    // the title deeds, the dispatch data, the dates.
    const std::vector<TWinControl*> inOrder = {
        page->KaSelection1,  page->KaSelection2, page->KaSelection5, page->KaStringEdit16,
        page->KaStringEdit27, page->KaStringEdit19, page->KaStringEdit20, page->OrdererICO,
        page->KaCheckBox9,   page->KaSelection11, page->KaStringEdit25, salesCompany,
    };
    // (The branch and the sales representative are not asked of every
    // estimate: only the fields shown are walked.)
    TWinControl* previous = nullptr;
    for (std::size_t i = 0; i < inOrder.size(); ++i) {
        // Fields that cannot take the focus in this estimate are skipped, and the next one is
        // compared with the last field that could. The order is thus checked across the gaps too.
        if (!inOrder[i]->CanFocus()) continue;
        EXPECT_LT(at(inOrder[i]), static_cast<int>(walk.size())) << "field " << i << " never reached";
        if (previous) EXPECT_LT(at(previous), at(inOrder[i])) << "field " << i << " out of reading order";
        previous = inOrder[i];
    }
    // For the dates only being reached is asked, not a place among the other fields.
    for (TWinControl* date : {page->KaStringEdit6, page->KaStringEdit13, page->KaStringEdit7})
        EXPECT_LT(at(date), static_cast<int>(walk.size()));
    // Panel after panel: the fields of a panel follow one another.
    for (TWinControl* panel : {static_cast<TWinControl*>(page->KaPanel1), static_cast<TWinControl*>(page->KaPanel3),
                               static_cast<TWinControl*>(page->KaPanel4), static_cast<TWinControl*>(page->KaPanel8)}) {
        int first = -1, last = -1, count = 0;
        for (int i = 0; i < static_cast<int>(walk.size()); ++i)
            if (panel->ContainsControl(walk[static_cast<std::size_t>(i)])) {
                if (first < 0) first = i;
                last = i;
                ++count;
            }
        EXPECT_GE(count, 1) << Raw(panel->Name());
        // Fields in one run fill every place between the first and the last: places 4, 5 and 6
        // give 6 - 4 + 1 = 3 for three fields, while 4, 5 and 8 give 5 and fail.
        EXPECT_EQ(last - first + 1, count) << Raw(panel->Name()) << ": its fields are not one after another";
    }
    // Shift+Tab: the same round backwards. (Tab from the side bar, which
    // goes by the window's own keys, stops once on the page's heading; the
    // way back passes over it.)
    std::vector<TWinControl*> fields;
    // Leaves out the heading, which Shift+Tab passes over. The check after it allows for one such
    // label at most, so further labels in the walk would not go unnoticed.
    for (TWinControl* c : walk)
        if (Raw(c->ClassName()) != "TKaLabel") fields.push_back(c);
    EXPECT_LE(walk.size() - fields.size(), 1u) << names();
    // The focus is on the first field here, so the first step back must reach the last one, and
    // the final step returns to the start. The index is unsigned, so it is tested before it is
    // lowered and the loop ends after 0.
    for (std::size_t i = fields.size(); i-- > 0;) {
        VclTest::PressKey(VK_TAB, TShiftState{ssShift});
        VclTest::ProcessMessages();
        TWinControl* now = VclTest::FocusedControl();
        ASSERT_EQ(now, fields[i]) << "Shift+Tab step " << fields.size() - i << " reached "
                                  << (now ? Raw(now->Name()) + "(" + Raw(now->ClassName()) + ")" : std::string("nothing"))
                                  << "; the walk: " << names();
    }
}
