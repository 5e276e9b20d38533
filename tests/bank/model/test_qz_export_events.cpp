// The answers of the bank export's events: values translated into the
// bank's codes, occurrences decided from the estimate, the code book read by
// position.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "QZTestSupport.h"
#include "bank/model/CodeBooks.h"
#include "bank/model/QZExportEvents.h"
#include "bank/model/QZSchema.h"
#include "test_qz_schema_support.h"

namespace {

// The tests call the handlers of TQZExportEvents directly, passing hand-made schema elements and
// null for arguments a case does not need. Named builds such an element from a name and, where the
// data key matters, a key. The handlers answer twice: through the return value, and through the
// text, number, key or code passed in by reference, so the tests check both. Values and
// occurrences also depend on an estimate made by FixtureClasses, whose fields are set before the
// call. The occurrence test keeps one estimate and one events object throughout, so its steps
// build on each other and their order matters.
XSD::Element Named(const char* name, const char* key = nullptr)
{
    XSD::Element e;
    e.Name = name;
    e.ElementKind = XSD::kText;
    e.DataKey = key;
    return e;
}

// One row of the value table: the element and its stored value as number and text, then the
// expected answer. The value is given in both forms because EditValue takes both and may change
// either.
struct ValueCase {
    const char* element;
    // Null leaves the element without a data key. The two od:Ident rows differ only here: under
    // "Vlastnik.ICO" the text 800101/1234 loses its slash, under "ICO" it stays whole.
    const char* key;
    double number;
    const char* text;
    bool costsAssessed;
    // The expected return of EditValue. The rows with false also expect the number to come back as
    // it went in.
    bool keeps;
    const char* textOut;  // null: the number is checked
    // Read only when textOut is null; the 0 in the other rows is a filler. For od:CisloPodlazi 105
    // becomes -5, while 100 and 110 on either side stay as they are.
    double numberOut;
};

TEST(QZExportEvents, ValuesTurnIntoTheBanksCodes)
{
    qzschema::FixtureClasses classes({{"Rekapitulace.Posouzení nákladů", DT_BOOL}});
    const ValueCase cases[] = {
        {"od:PojPovodni", nullptr, 0, "0", false, true, "n", 0},
        {"od:PojPovodni", nullptr, 2, "2", false, true, "n", 0},
        {"od:PojPovodni", nullptr, 1, "1", false, true, "d", 0},
        {"od:PojPovodni", nullptr, 3, "3", false, false, nullptr, 3},
        {"od:ZastavniSmlouva", nullptr, 1, "1", false, true, "1", 0},
        {"od:ZastavniSmlouva", nullptr, 2, "2", false, true, "0", 0},
        {"od:ZastavniSmlouva", nullptr, 0, "0", false, false, nullptr, 0},
        {"od:Tisknutelna", nullptr, 0, "0", false, true, "N", 0},
        {"od:Tisknutelna", nullptr, 1, "1", false, true, "A", 0},
        {"qz:Brand", nullptr, 1025, "1025", false, true, "QZ", 0},
        {"qz:Brand", nullptr, 1024, "1024", false, false, nullptr, 1024},
        {"od:TypBudovy", nullptr, 0, "0", false, true, "1", 0},
        {"od:TypBudovy", nullptr, 2, "2", false, true, "3", 0},
        {"od:TypBudovy", nullptr, 3, "3", false, false, nullptr, 3},
        {"od:TypNakladu", nullptr, 1, "1", false, true, "0", 0},
        {"od:TypNakladu", nullptr, 0, "0", true, true, "c", 0},
        {"od:TypNakladu", nullptr, 1, "1", true, true, "d", 0},
        {"od:TypNakladu", nullptr, 5, "5", true, false, nullptr, 5},
        {"od:StavbaProvadena", nullptr, 1, "1", false, false, nullptr, 1},
        {"od:StavbaProvadena", nullptr, 1, "1", true, true, "k", 0},
        {"od:StavbaProvadena", nullptr, 2, "2", true, true, "d", 0},
        {"od:StavbaProvadena", nullptr, 7, "7", true, true, "7", 0},
        {"od:HodnoceniNakladu", nullptr, 1, "1", true, true, "r", 0},
        {"od:HodnoceniNakladu", nullptr, 2, "2", true, true, "p", 0},
        {"od:HodnoceniNakladu", nullptr, 3, "3", true, true, "n", 0},
        {"od:KodCObce", nullptr, 123, "123", false, true, "000123", 0},
        {"od:IdKatUzemi", nullptr, 1234567, "1234567", false, true, "1234567", 0},
        {"od:PuvodniKU", nullptr, 0, "", false, true, "", 0},
        {"od:CisloPodlazi", nullptr, 105, "", false, true, nullptr, -5},
        {"od:CisloPodlazi", nullptr, 100, "", false, true, nullptr, 100},
        {"od:CisloPodlazi", nullptr, 110, "", false, true, nullptr, 110},
        {"od:Ident", "Vlastnik.ICO", 0, "800101/1234", false, true, "8001011234", 0},
        {"od:Ident", "ICO", 0, "800101/1234", false, true, "800101/1234", 0},
        {"od:Nazev", nullptr, 0, "beze změny", false, true, "beze změny", 0},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(std::string(c.element) + " " + c.text + " " + std::to_string(c.number));
        auto data = classes.NewEstimate();
        // Set for each row because the same stored value can have two codes: od:TypNakladu 1 gives
        // "0" without the cost assessment and "d" with it.
        data->SetBool("Rekapitulace.Posouzení nákladů", c.costsAssessed);
        TQZExportEvents events;
        XSD::Element e = Named(c.element, c.key);
        // Text and number are copied out of the constant row, since EditValue rewrites them in
        // place.
        TKaString text(c.text);
        double number = c.number;
        EXPECT_EQ(events.EditValue(nullptr, &e, text, number, data.get()), c.keeps);
        if (c.textOut) {
            EXPECT_STREQ(text.c_str(), c.textOut);
        } else {
            EXPECT_EQ(number, c.numberOut);
        }
    }
}

TEST(QZExportEvents, ProtocolFlagsAndOwnLand)
{
    qzschema::FixtureClasses classes;
    // A null second member means that EditValue must return false. Of the stored bytes 1 gives
    // "1", 2 and 7 give "0", and 0 and 255 give no value.
    const std::pair<unsigned char, const char*> flags[] = {{1, "1"}, {2, "0"}, {7, "0"}, {0, nullptr}, {255, nullptr}};
    for (const auto& [stored, written] : flags) {
        auto data = classes.NewEstimate();
        // Both fields get the same byte, so one expectation serves both elements checked below.
        data->SetByte("Stavba zapsána v KN", stored);
        data->SetByte("Stavba na vlastním pozemku", stored);
        TQZExportEvents events;
        XSD::Element e = Named("od:ZapsanaVKN");
        // Starts as neither "0" nor "1", so a match below proves that the handler wrote the text.
        TKaString text("x");
        double number = stored;
        EXPECT_EQ(events.EditValue(nullptr, &e, text, number, data.get()), written != nullptr) << int(stored);
        if (written) {
            EXPECT_STREQ(text.c_str(), written);
        }
        XSD::Element own = Named("od:StavbaNaPozemku");
        EXPECT_EQ(events.EditValue(nullptr, &own, text, number, data.get()), written != nullptr) << int(stored);
    }
}

TEST(QZExportEvents, OccurrencesFollowTheEstimate)
{
    qzschema::FixtureClasses classes({{"Typ nemovitosti", DT_DWORD}, {"Budovy.Nazev", DT_STRING}});
    auto review = classes.NewEstimate();
    TQZExportEvents events;
    XSD::Element garages = Named("od:PocetGarazi");
    XSD::Element buildings = Named("od:Budovy");
    XSD::Element unknown = Named("od:Neznamy");
    // Has an empty name, so only the data key can tell the handler which element this is.
    XSD::Element routing = Named("", "SmerovaniChoice");
    // No active review: everything is required.
    EXPECT_EQ(events.EditOccurance(nullptr, &unknown, review.get()), XSD::occRequired);
    // A borrowed pointer: the estimate is declared before the events object and so outlives it.
    // Setting it alone turns the answer for the unknown element from required to omitted.
    events.ReviewData = review.get();
    EXPECT_EQ(events.EditOccurance(nullptr, &unknown, review.get()), XSD::occOmitted);

    review->SetDword("Typ nemovitosti", 105);
    EXPECT_EQ(events.EditOccurance(nullptr, &garages, review.get()), XSD::occOptional);
    review->SetDword("Typ nemovitosti", 31);
    EXPECT_EQ(events.EditOccurance(nullptr, &garages, review.get()), XSD::occOmitted);
    auto method = classes.NewEstimate();
    events.ObjectMethodData = [&method]() -> TKaDataObject* { return method.get(); };
    EXPECT_EQ(events.EditOccurance(nullptr, &garages, review.get()), XSD::occOmitted);  // no "IsGStani" item

    // The property type is still 31 here, so the named building is what makes the element
    // required. The types 130 and 149 then omit it although the building is still in the estimate.
    ASSERT_TRUE(qzschema::SetPath(review.get(), "Budovy.#0.Nazev", "dům"));
    EXPECT_EQ(events.EditOccurance(nullptr, &buildings, review.get()), XSD::occRequired);
    for (std::uint32_t type : {130u, 149u}) {
        review->SetDword("Typ nemovitosti", type);
        EXPECT_EQ(events.EditOccurance(nullptr, &buildings, review.get()), XSD::occOmitted) << type;
    }
    review->SetDword("Metodika", 1033);
    EXPECT_EQ(events.EditOccurance(nullptr, &routing, review.get()), XSD::occRequired);
    review->SetDword("Metodika", 1027);
    EXPECT_EQ(events.EditOccurance(nullptr, &routing, review.get()), XSD::occOmitted);
}

TEST(QZExportEvents, ValuationKindReadsItsCodeBookFromOneAndNeverPastTheEnd)
{
    // The zeroed third row ends the table. Positions count from one, so index 2 gives the code "2"
    // of the second row.
    const BookCodeItem table[] = {
        {14817, "1", "tržní", nullptr, nullptr, 0},
        {14817, "2", "zástavní", nullptr, nullptr, 0},
        {0, nullptr, nullptr, nullptr, nullptr, 0},
    };
    TQZExportEvents events;
    XSD::Element kind = Named("od:TypOceneni");
    TKaString key, code;
    EXPECT_TRUE(events.ProcessBookCode(nullptr, &kind, table, 2, key, code));
    EXPECT_STREQ(key.c_str(), "14817");
    EXPECT_STREQ(code.c_str(), "2");
    // Index 3 falls on the closing row and 1000000 far beyond the array, so the lookup has to stop
    // at the end mark. The key still holds 14817 from the successful call, which shows that a
    // failed one empties it.
    for (std::uint32_t index : {0u, 3u, 1000000u}) {
        EXPECT_FALSE(events.ProcessBookCode(nullptr, &kind, table, index, key, code)) << index;
        EXPECT_TRUE(key.IsEmpty());
    }
    // Other elements: what the exporter found stands; nothing found is not
    // written with empty attributes.
    XSD::Element other = Named("od:Okoli");
    // The second pair has a code but no key, and that is refused: a code alone does not count as
    // found.
    TKaString foundKey("14807"), foundCode("01"), noKey, noCode("99");
    EXPECT_TRUE(events.ProcessBookCode(nullptr, &other, table, 0, foundKey, foundCode));
    EXPECT_FALSE(events.ProcessBookCode(nullptr, &other, table, 0xFFFFFFFFu, noKey, noCode));
    // Choices: only the character "0" picks the first alternative.
    EXPECT_EQ(events.ProcessChoices(nullptr, '0', nullptr, nullptr), 0);
    // This is the letter o, not the digit zero.
    EXPECT_EQ(events.ProcessChoices(nullptr, 'o', nullptr, nullptr), -1);
    EXPECT_THROW(events.ProcessSpecialType(nullptr, nullptr, nullptr), EKaException);
}

}  // namespace
