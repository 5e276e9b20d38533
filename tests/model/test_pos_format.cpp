// The .pos body: layout, round trip, the rebuild after reading and every
// error of the reader with its Czech message.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <memory>
#include <string>

#include "ModelTestSupport.h"

using modeltest::BoxRecorder;
using modeltest::DC_TEST_INPUT;
using modeltest::NewReview640;
using modeltest::ReadFileBytes;
using modeltest::TempFolder;
using modeltest::WriteFileBytes;

namespace {

// The length is passed along with the pointer, so zero bytes inside the data do not cut the string
// short.
std::string Bytes(TKaBasic& o)
{
    TMemoryStream s;
    o.Write(&s);
    return std::string(static_cast<const char*>(s.Memory()), s.Bytes().size());
}

std::string Bytes(TKaDataClassObject& o)
{
    TMemoryStream s;
    o.Write(&s);
    return std::string(static_cast<const char*>(s.Memory()), s.Bytes().size());
}

// The low byte comes first, so U16(1) is 01 00. Only the lower 16 bits of the value are kept.
std::string U16(unsigned v) { return std::string{char(v & 0xFF), char(v >> 8)}; }
std::string U32(unsigned v) { return std::string{char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)}; }
// The length goes in front as four bytes, with no terminator. "REV_VYHLASKA640" has 15 characters
// and so takes 19 bytes.
std::string Text(const std::string& t) { return U32(static_cast<unsigned>(t.size())) + t; }

// Reads a body into a review made without a type.
void ReadBody(TKaReview& r, const std::string& body)
{
    TMemoryStream s;
    s.WriteBuffer(body.data(), static_cast<int>(body.size()));
    // Writing leaves the position at the end, so without this step the read would find nothing.
    s.SetPosition(0);
    r.Read(&s);
}

std::unique_ptr<TKaReview> Reread(const std::string& body)
{
    // Made without a type on purpose: the type has to come from the body, as it does when a file
    // is opened.
    std::unique_ptr<TKaReview> r(new TKaReview());
    ReadBody(*r, body);
    return r;
}

// The message of the failure reading `body` raises; "" when it reads.
std::string ReadError(const std::string& body)
{
    // The review is local, so what was read before the failure is destroyed with it.
    TKaReview r;
    try {
        ReadBody(r, body);
    } catch (const Exception& e) {
        return e.Message.c_str();
    }
    return "";
}

// The head of a REV_VYHLASKA640 body up to and including the next id.
std::string Head640(const char* typeName = "REV_VYHLASKA640")
{
    // The order is a version byte 0, the type name, the review data, the static data and the next
    // id. A different typeName changes only the name; both data blocks stay those of decree 640,
    // which is enough for the unknown-type cases.
    TKaDataClassObject rd(GetReviewTypeVyhlaska640()->DefaultReviewData);
    TKaDataClassObject sd(&DC_STATIC_DATA_640);
    return std::string(1, '\0') + Text(typeName) + Bytes(rd) + Bytes(sd) + U32(0);
}

// A list starts with a two-byte version and a two-byte count, so an empty one is four zero bytes.
std::string EmptyList() { return U16(0) + U16(0); }

std::string ObjectData(const char* sectionId)
{
    // The section id is what ties a stored object to its section when it is read back.
    TKaDataClassObject d(&DC_OBJECT);
    d.SetString("Section id", sectionId);
    return Bytes(d);
}

// One method as stored: version byte 0, descriptor name, variant id, then the input data. The data
// is written from DC_TEST_INPUT whichever variant is named, so a test can pair ids and values
// freely.
std::string MethodRecord(const char* desc, const char* variant, double cena, const char* popis = "")
{
    TKaDataClassObject in(&DC_TEST_INPUT);
    in.SetDouble("Cena", cena);
    in.SetString("Popis", popis);
    return std::string(1, '\0') + Text(desc) + Text(variant) + Bytes(in);
}

// A body with one alternative holding one object whose methods list is
// `methods` (already a list form).
std::string BodyWithObject(const std::string& methods, const char* sectionId = "Objekty640")
{
    // The alternative consists of a version byte, its data, the list of objects and a closing byte
    // that tells whether a summary follows. That byte is 0 and is the last one of the whole body,
    // which the summary test relies on.
    TKaDataClassObject alt(&DC_ALTERNATIVE);
    const std::string object = std::string(1, '\0') + std::string(1, '\1') + ObjectData(sectionId) + methods;
    const std::string alternative =
        std::string(1, '\0') + Bytes(alt) + U16(0) + U16(1) + Text("TKaObject") + object + std::string(1, '\0');
    return Head640() + EmptyList() + U16(0) + U16(1) + Text("TKaAlternative") + alternative;
}

// Version 0 and count 1, then the class name, which stands in front of each list element.
std::string OneMethod(const std::string& record) { return U16(0) + U16(1) + Text("TKaMethod") + record; }

TEST(PosFormat, RoundTripReproducesTheTree)
{
    // Starts with two objects priced 1000 and 2000; the steps below change the second object and
    // add parts, another alternative and a summary, so that the lists and the optional record all
    // hold something.
    std::unique_ptr<TKaReview> r(NewReview640(2));
    r->ReviewData.SetString("Číslo odhadu", "15/2024");
    r->ReviewData.GetDataObject("Objednatel")->SetString("Prijmeni", "Nováková");
    r->AddPart()->Data.SetString("Název", "Část A");
    r->AddPart();
    TKaObject* o = r->GetAlternative(0)->GetObject(1);
    o->GetMethod(0)->SetVariant(TKaRegReviewHierarchy::FindVariant("Hala 640"));
    o->GetMethod(0)->InputData.SetDouble("Vyska", 6.5);
    // Set after SetVariant, so the expected sum does not depend on what the change to the hall's
    // input class does to the old value.
    o->GetMethod(0)->InputData.SetDouble("Cena", 2000.0);
    TKaAlternative* second = r->AddAlternative();
    second->AddObject(r->ReviewType->FindSectionByGroup("SG_POZEMKY"))->GetMethod(0)->InputData.SetDouble("Cena", 10.0);
    second->Summary = std::make_unique<TKaObject>(second);
    second->Summary->Data.SetString("Name", "Souhrn");

    const std::string body = Bytes(*r);
    std::unique_ptr<TKaReview> back = Reread(body);
    EXPECT_EQ(back->GetReviewType(), GetReviewTypeVyhlaska640());
    EXPECT_STREQ(back->ReviewData.GetString("Číslo odhadu").c_str(), "15/2024");
    EXPECT_STREQ(back->ReviewData.GetDataObject("Objednatel")->GetString("Prijmeni").c_str(), "Nováková");
    // The two parts took ids 0 and 1, so the next free one is 2.
    EXPECT_EQ(back->NextId, 2u);
    ASSERT_EQ(back->GetPartCount(), 2);
    EXPECT_EQ(back->GetPart(1)->Data.GetDword("Id"), 1u);
    EXPECT_STREQ(back->GetPart(0)->Data.GetString("Název").c_str(), "Část A");
    // Back pointers must lead into the new tree. The source review is still alive, so a pointer
    // into it would fail this comparison and not crash.
    EXPECT_EQ(back->GetPart(0)->Review, back.get());
    ASSERT_EQ(back->GetAlternativeCount(), 2);
    TKaObject* bo = back->GetAlternative(0)->GetObject(1);
    EXPECT_EQ(bo->GetReview(), back.get());
    EXPECT_EQ(bo->GetAlternative(), back->GetAlternative(0));
    EXPECT_STREQ(bo->GetSection()->UniqueName, "Objekty640");
    EXPECT_STREQ(bo->GetMethod(0)->Variant->Id, "Hala 640");
    // The index is not part of the bytes, so reading has to work it out from the variant; the hall
    // stands at position 1.
    EXPECT_EQ(bo->Data.GetWord("Variant index"), 1);
    EXPECT_DOUBLE_EQ(bo->GetMethod(0)->InputData.GetDouble("Vyska"), 6.5);
    EXPECT_EQ(bo->GetMethod(0)->Object, bo);
    EXPECT_EQ(bo->GetMethod(0)->Review, back.get());
    EXPECT_TRUE(bo->GetMethod(0)->IsUsed());
    // Results are left out of the file, so a method that was just read has none until it is
    // calculated.
    EXPECT_TRUE(bo->GetMethod(0)->ResultData.IsEmpty());
    EXPECT_STREQ(back->GetAlternative(1)->GetObject(0)->GetMethod(0)->Variant->Id, "Pozemky 640");
    ASSERT_NE(back->GetAlternative(1)->GetSummary(), nullptr);
    EXPECT_STREQ(back->GetAlternative(1)->GetSummary()->Data.GetString("Name").c_str(), "Souhrn");
    // The sum runs over both alternatives: 3000 from the first and 10 from the second.
    EXPECT_DOUBLE_EQ(SumAlternativePrices(back.get(), nullptr), 1000.0 + 2000.0 + 10.0);
    // Writing the reread tree again must give the same bytes. This also catches losses in fields
    // that are not checked one by one above.
    EXPECT_EQ(Bytes(*back), body);
}

TEST(PosFormat, LayoutOfTheBody)
{
    std::unique_ptr<TKaReview> r(NewReview640(0));
    const std::string body = Bytes(*r);
    const std::string head = Head640();
    ASSERT_GE(body.size(), head.size() + 4);
    EXPECT_EQ(body.substr(0, 1), std::string(1, '\0'));
    // Four length bytes and 15 characters make the 19.
    EXPECT_EQ(body.substr(1, 19), Text("REV_VYHLASKA640"));
    EXPECT_EQ(body.substr(0, head.size()), head);
    // No parts: version 0 and count 0.
    EXPECT_EQ(body.substr(head.size(), 4), EmptyList());
    // A review without objects still stores one alternative, so the count is 1.
    EXPECT_EQ(body.substr(head.size() + 4, 4), U16(0) + U16(1));
    // Four length bytes and the 14 characters of the class name.
    EXPECT_EQ(body.substr(head.size() + 8, 18), Text("TKaAlternative"));
    // Results, used flags and the static flags are not stored.
    EXPECT_EQ(body.find("Is640"), std::string::npos);
    EXPECT_EQ(body.find("Variant index"), std::string::npos);
}

TEST(PosFormat, StaticFlagsComeFromTheTypeAfterReading)
{
    std::unique_ptr<TKaReview> r(NewReview640(0));
    std::unique_ptr<TKaReview> back = Reread(Bytes(*r));
    EXPECT_TRUE(back->StaticData.GetBool("Is640"));
    // With "Is640" above, this covers ten flags, of which just the one for the review's own type
    // may be set.
    for (const char* flag : {"Is178", "Is295", "Is279", "Is127", "Is173", "Is338", "Is325", "Is540", "Is452"})
        EXPECT_FALSE(back->StaticData.GetBool(flag)) << flag;
}

TEST(PosFormat, SummaryObjectIsReadAndWrittenBackUnchanged)
{
    const std::string body = BodyWithObject(OneMethod(MethodRecord("Vyhl640Ob", "Budova 640", 5.0)));
    // Replace the alternative's closing has-summary 0 by 1 and a summary record.
    const std::string summary = std::string(1, '\0') + std::string(1, '\1') + ObjectData("") + EmptyList();
    // Dropping the last byte removes the 0 that says no summary follows. The summary record comes
    // straight after the new flag byte, without the class name that list elements carry.
    const std::string withSummary = body.substr(0, body.size() - 1) + std::string(1, '\1') + summary;
    std::unique_ptr<TKaReview> r = Reread(withSummary);
    ASSERT_NE(r->GetAlternative(0)->GetSummary(), nullptr);
    EXPECT_EQ(Bytes(*r), withSummary);
}

TEST(PosFormat, MethodsAreRebuiltFromTheSectionAfterReading)
{
    // A method whose variant its descriptor does not list gets the listed
    // variant of the same kind and keeps its values.
    std::unique_ptr<TKaReview> r =
        Reread(BodyWithObject(OneMethod(MethodRecord("Vyhl640Ob", "Hala 338", 777.0, "hala"))));
    TKaObject* o = r->GetAlternative(0)->GetObject(0);
    ASSERT_EQ(o->GetMethodCount(), 1);
    // Both halls have kind 1, which is how "Hala 338" finds its counterpart.
    EXPECT_STREQ(o->GetMethod(0)->Variant->Id, "Hala 640");
    EXPECT_DOUBLE_EQ(o->GetMethod(0)->InputData.GetDouble("Cena"), 777.0);

    // A method of a descriptor that is not in the section is dropped; its
    // values go to the section's method.
    r = Reread(BodyWithObject(OneMethod(MethodRecord("Vyhl640Pz", "Pozemky 640", 55.0, "z pozemku"))));
    o = r->GetAlternative(0)->GetObject(0);
    ASSERT_EQ(o->GetMethodCount(), 1);
    EXPECT_STREQ(o->GetMethod(0)->Descriptor->Name, "Vyhl640Ob");
    // "Pozemky 640" has kind 119 and the buildings method does not take it over; the method stands
    // on "Budova 640", kind 0, yet holds the text that was read.
    EXPECT_STREQ(o->GetMethod(0)->Variant->Id, "Budova 640");
    EXPECT_STREQ(o->GetMethod(0)->InputData.GetString("Popis").c_str(), "z pozemku");

    // An object whose section is unknown keeps the methods as read.
    r = Reread(BodyWithObject(OneMethod(MethodRecord("Vyhl640Pz", "Pozemky 640", 56.0)), "Nikde"));
    o = r->GetAlternative(0)->GetObject(0);
    // An unknown section id is not an error: the object is kept with a null section, so code that
    // uses GetSection() has to expect null.
    EXPECT_EQ(o->GetSection(), nullptr);
    ASSERT_EQ(o->GetMethodCount(), 1);
    EXPECT_STREQ(o->GetMethod(0)->Variant->Id, "Pozemky 640");
    EXPECT_DOUBLE_EQ(o->GetMethod(0)->InputData.GetDouble("Cena"), 56.0);
}

TEST(PosFormat, EveryReaderErrorHasItsMessage)
{
    const std::string valid = BodyWithObject(OneMethod(MethodRecord("Vyhl640Ob", "Budova 640", 1.0)));
    // The unchanged body must read first. Otherwise the cases derived from it could fail for a
    // reason other than the one they name.
    ASSERT_EQ(ReadError(valid), "");
    TKaDataClassObject alt(&DC_ALTERNATIVE);
    TKaDataClassObject newer(&DC_REVIEW_DATA);
    std::string newerData = Bytes(newer);
    // The class name is stored with four length bytes in front, so the version starts at 4 + 14 =
    // 18. Setting its low byte to 1 makes the stored version 1.
    newerData[4 + std::strlen("DC_REVIEW_DATA")] = 1;  // the stored version
    TKaDataClassObject sd(&DC_STATIC_DATA_640);

    // Several bodies end right after the wrong version byte, since the reader must refuse before
    // it needs more. The older program's body is plain text starting with "P"; it gets a message
    // of its own and not the one for a wrong version.
    struct Case {
        const char* what;
        std::string body;
        const char* message;
    } cases[] = {
        {"version 1", std::string(1, '\1') + valid.substr(1), "chybná verze třídy TKaReview"},
        {"version 0xFF", std::string(1, '\xFF') + valid.substr(1), "chybná verze třídy TKaReview"},
        {"older program", "Posudek o ceně nemovitosti", "chyba OrbastReader.dll"},
        {"unknown type", Head640("REV_VYHLASKA999") + EmptyList() + EmptyList(), "neexistující identifikátor metodiky"},
        {"newer data", std::string(1, '\0') + Text("REV_VYHLASKA640") + newerData + Bytes(sd) + U32(0),
         "Načítaný soubor je uložen novější verzí programu"},
        {"part version", Head640() + U16(0) + U16(1) + Text("TKaPart") + std::string(1, '\1'),
         "chybná verze třídy TKaPart"},
        {"alternative version",
         Head640() + EmptyList() + U16(0) + U16(1) + Text("TKaAlternative") + std::string(1, '\2'),
         "chybná verze třídy TKaAlternative"},
        {"object version",
         Head640() + EmptyList() + U16(0) + U16(1) + Text("TKaAlternative") + std::string(1, '\0') + Bytes(alt) +
             U16(0) + U16(1) + Text("TKaObject") + std::string(1, '\1'),
         "chybná verze třídy TKaObject"},
        {"method version", BodyWithObject(U16(0) + U16(1) + Text("TKaMethod") + std::string(1, '\1')),
         "chybná verze třídy TKaMethod"},
        {"descriptor", BodyWithObject(OneMethod(MethodRecord("Vyhl999Ob", "Budova 640", 1.0))),
         "neexistující identifikátor descriptoru metody [Vyhl999Ob]"},
        {"variant", BodyWithObject(OneMethod(MethodRecord("Vyhl640Ob", "Budova 999", 1.0))),
         "neexistující identifikátor varianty metody [Budova 999]"},
        {"truncated", valid.substr(0, valid.size() - 3), "Chyba při čtení z proudu"},
    };
    for (const Case& c : cases) {
        const std::string message = ReadError(c.body);
        // Compares only the beginning, because a message may go on after the listed text.
        EXPECT_TRUE(message.starts_with(c.message)) << c.what << ": " << message;
    }
}

TEST(PosFormat, ForeignClassesInTheListsAreRefusedBeforeTheyAreMade)
{
    // TKaReview is a real class but does not belong in the list of parts, so knowing a class name
    // is not enough to be accepted there.
    const std::string body = Head640() + U16(0) + U16(1) + Text("TKaReview") + std::string(1, '\0');
    EXPECT_TRUE(ReadError(body).starts_with("Chyba při čtení z proudu")) << ReadError(body);
    // The body ends with the name, and the refusal is the same as for a real class in the wrong
    // list.
    const std::string unknown = Head640() + U16(0) + U16(1) + Text("TKaNeznama");
    EXPECT_TRUE(ReadError(unknown).starts_with("Chyba při čtení z proudu"));
    // Here the list's own version is 1, which is reported before its count matters.
    const std::string badList = Head640() + U16(1) + U16(0);
    EXPECT_EQ(ReadError(badList), "chybná verze třídy TKaList");
}

TEST(PosFormat, DeepNestingIsRefusedNotFollowed)
{
    // Objects kept inside method data (as the multi-building method keeps
    // them) nest; a damaged or hostile file could nest them without end.
    std::unique_ptr<TKaReview> r(NewReview640(1));
    // The chain is built from the inside out: each round makes a new object and puts the previous
    // one into its method's "Objekt" item, so the last object made holds the other 199.
    TKaObject* inner = nullptr;
    for (int level = 0; level < 200; ++level) {
        auto* o = new TKaObject();
        o->Data.SetString("Section id", "Objekty640");
        if (inner) {
            auto* m = new TKaMethod(o);
            // The descriptor is set before the input is filled, because "Objekt" is an item of the
            // input class that comes with the variant.
            m->SetDescriptor(TKaRegReviewHierarchy::FindMethodDesc("Vyhl640Ob"));
            m->InputData.SetBasic("Objekt", inner);
            o->Methods.Insert(m);
        }
        inner = o;
    }
    r->GetAlternative(0)->GetObject(0)->GetMethod(0)->InputData.SetBasic("Objekt", inner);
    // Writing has no such limit: the full chain is stored, and it is the reader that refuses it.
    const std::string body = Bytes(*r);
    const std::string message = ReadError(body);
    // Only asks for some message, so the exact depth limit can change without touching this test.
    EXPECT_FALSE(message.empty());
    // A few levels read fine.
    std::unique_ptr<TKaReview> shallow(NewReview640(1));
    auto* o = new TKaObject();
    o->Data.SetString("Name", "uvnitř");
    shallow->GetAlternative(0)->GetObject(0)->GetMethod(0)->InputData.SetBasic("Objekt", o);
    std::unique_ptr<TKaReview> back = Reread(Bytes(*shallow));
    // GetBasic gives the general base type; the cast also checks that an object of the right class
    // was made on reading.
    auto* read = dynamic_cast<TKaObject*>(back->GetAlternative(0)->GetObject(0)->GetMethod(0)->InputData.GetBasic("Objekt"));
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(read->Data.GetString("Name").c_str(), "uvnitř");
}

TEST(PosFormat, ReaderErrorsReachTheUserChainedUnderTheOpenFailure)
{
    // Destroyed in reverse order: the status goes first, while the recorder still catches boxes,
    // and the folder goes last.
    TempFolder dir;
    BoxRecorder boxes;
    TKaAppStatus status;
    // The same wrong version byte that gave a class error when read directly is reported here as
    // "not a document", because opening a file judges the start of the content first. The older
    // program's text keeps its own message. The ZIP case passes its length of 10, since the
    // literal contains zero bytes and would otherwise end at the first.
    const struct {
        std::string body;
        std::string text;
    } cases[] = {
        {std::string(1, '\1'), "Soubor nelze načíst - soubor " + std::string(dir.File("chyba.pos").c_str()) +
                                    " není dokumentem programu Vestora"},
        {"\x89PNG\r\n\x1a\n", "Soubor nelze načíst - soubor " + std::string(dir.File("chyba.pos").c_str()) +
                                      " není dokumentem programu Vestora"},
        {"Posudek o ceně nemovitosti", "Soubor nelze načíst - chyba OrbastReader.dll"},
        // A ZIP archive (an office document) named as a document.
        {std::string("PK\x03\x04\x14\0\0\0\x08\0", 10),
         "Soubor nelze načíst - soubor " + std::string(dir.File("chyba.pos").c_str()) +
             " není dokumentem programu Vestora"},
        {Head640("REV_NIC") + EmptyList() + EmptyList(), "Soubor nelze načíst - neexistující identifikátor metodiky"},
        {BodyWithObject(OneMethod(MethodRecord("Vyhl640Ob", "Budova 999", 1.0))),
         "Soubor nelze načíst - neexistující identifikátor varianty metody [Budova 999]"},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so that the count of one below means one box for this file and
        // not for the whole run.
        boxes.boxes.clear();
        WriteFileBytes(dir.File("chyba.pos"), c.body);
        status.OpenDocument(dir.File("chyba.pos"));
        ASSERT_EQ(boxes.boxes.size(), 1u) << c.text;
        EXPECT_EQ(boxes.LastText(), c.text);
        EXPECT_EQ(boxes.LastCaption(), "Nastala výjimka");
        // A document that failed to load must not stay in the list of open ones.
        EXPECT_EQ(status.GetDocumentCount(), 0);
    }
    // A folder with the documents' extension: one box, no offer to open it
    // for reading.
    boxes.boxes.clear();
    const TKaString folder = dir.File("složka.pos");
    // mkdir needs the path in the system's encoding, while OpenDocument takes program text, hence
    // the two forms of one name.
    ASSERT_EQ(mkdir(dir.Native("složka.pos").c_str(), 0700), 0);
    status.OpenDocument(folder);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.LastText(),
              "Soubor nelze načíst - soubor " + std::string(folder.c_str()) + " není dokumentem programu Vestora");
    EXPECT_EQ(status.GetDocumentCount(), 0);
}

}  // namespace

namespace {

// A document kept in the repository: the format must keep reading it and
// write it back byte for byte.
TEST(PosFormat, StoredSampleReadsAndWritesBackUnchanged)
{
    const std::string sample = ReadFileBytes(TKaString(VESTORA_TEST_DATA_DIR "/pos/sample640.pos"));
    // A missing file also reads as an empty string, so this stops the test with a clear cause
    // before the reader is tried.
    ASSERT_FALSE(sample.empty());
    std::unique_ptr<TKaReview> r = Reread(sample);
    EXPECT_EQ(r->GetReviewType(), GetReviewTypeVyhlaska640());
    EXPECT_STREQ(r->ReviewData.GetString("Číslo odhadu").c_str(), "21/2024");
    EXPECT_STREQ(r->ReviewData.GetDataObject("Objednatel")->GetString("Prijmeni").c_str(), "Dvořák");
    ASSERT_EQ(r->GetPartCount(), 1);
    EXPECT_STREQ(r->GetPart(0)->Data.GetString("Název").c_str(), "Rodinný dům");
    TKaAlternative* a = r->GetAlternative(0);
    // Checked before the objects at 2 and 3 are used.
    ASSERT_EQ(a->GetObjectCount(), 4);
    EXPECT_STREQ(a->GetObject(2)->Data.GetString("Name").c_str(), "Hala");
    EXPECT_STREQ(a->GetObject(2)->GetMethod(0)->Variant->Id, "Hala 640");
    EXPECT_DOUBLE_EQ(a->GetObject(2)->GetMethod(0)->InputData.GetDouble("Vyska"), 8.25);
    EXPECT_STREQ(a->GetObject(3)->GetSection()->UniqueName, "Pozemky640");
    // The four objects' prices add up to 3750.
    EXPECT_DOUBLE_EQ(a->GetPrice(), 1000.0 + 2000.0 + 500.0 + 250.0);
    // When the format changes, old files must still come out the same, so a difference here means
    // existing documents would be altered by saving them.
    EXPECT_EQ(Bytes(*r), sample);
}

}  // namespace
