// The profile files: the current layout byte for byte, the two older
// layouts, damaged and short files, and saving that loses nothing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "Kalix/richtext/KaReporter.h"

namespace {

// Returns a folder that is emptied first, with a closing slash so that file names can be appended
// directly. Because it is wiped, a test calls it once for a name and needs a name of its own. An
// empty TMPDIR counts as unset.
std::string Dir(const char* name)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string d = std::string(tmp && *tmp ? tmp : "/tmp") + "/profile_files_" + name + "/";
    std::string cmd = "rm -rf '" + d + "' && mkdir -p '" + d + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    return d;
}

// An absent file reads as an empty string, the same as an empty one; where the difference matters,
// Exists has to be asked as well.
std::string ReadFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream f(path, std::ios::binary);
    f << bytes;
}

bool Exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// The four bytes of a number as the files hold it, lowest byte first: I(1000) is E8 03 00 00 and
// I(-1) is four times FF. Going through an unsigned value keeps the shifts free of the sign.
std::string I(std::int32_t v)
{
    std::uint32_t u = static_cast<std::uint32_t>(v);
    return std::string{char(u & 0xFF), char((u >> 8) & 0xFF), char((u >> 16) & 0xFF), char(u >> 24)};
}
// A string as the files hold it: its length in bytes, then the bytes with no closing zero. S("T")
// is 01 00 00 00 54 and S("") is just four zero bytes.
std::string S(const std::string& s) { return I(static_cast<std::int32_t>(s.size())) + s; }

struct Reporter {
    explicit Reporter(const std::string& dir)
    {
        r.ProgramDir = dir.c_str();
    }
    TKaReporter r{nullptr};
};

// Takes the variant's id, not its position. The variant must already have a Body stream; it is
// cleared first so that no old bytes remain behind a shorter text.
void SetBody(TSouborProfilu* s, std::int32_t vid, const std::string& body)
{
    TVariantaSablony* v = s->Varianty[vid];
    v->Body->Clear();
    if (!body.empty())
        v->Body->WriteBuffer(body.data(), static_cast<int>(body.size()));
}

TEST(ProfileFiles, TheWorkedExampleByteForByte)
{
    std::string d = Dir("example");
    Reporter a(d);
    a.r.InitProfiles(true, false);
    a.r.Profiles()->pridejSablonu("Úvod");
    a.r.Profiles()->pridejProfil("Základní", false);
    ASSERT_TRUE(a.r.SaveProfiles(true));
    // Marker, then the counts of templates, variants and profiles, then the template name, then
    // the profile as id, name and a pair of template name and variant name. The empty last string
    // means no variant. In bytes: 4 + 12 + 8 + 4 + 12 + 8 + 4 = 52. The marker is built with an
    // explicit length because it starts with zero bytes, which would end a C string.
    const std::string expected = std::string("\x00\x00\x00\x01", 4) + I(1) + I(0) + I(1) + S("\xDAvod") + I(1) +
                                 S("Z\xE1kladn\xED") + S("\xDAvod") + I(0);
    ASSERT_EQ(expected.size(), 52u);
    EXPECT_EQ(ReadFile(d + "sysprof.dat"), expected);
    // Checked apart from the content, since ReadFile gives "" for an absent file too. The body
    // file is written even with no bodies in it.
    EXPECT_TRUE(Exists(d + "sysvar.rtf"));
    EXPECT_EQ(ReadFile(d + "sysvar.rtf"), "");

    Reporter b(d);
    b.r.InitProfiles(true, false);
    ASSERT_EQ(b.r.Profiles()->Sablony.Count(), 1u);
    EXPECT_EQ(b.r.Profiles()->Sablony.At(0)->Nazev, "Úvod");
    ASSERT_EQ(b.r.Profiles()->Profily.Count(), 1u);
    EXPECT_EQ(b.r.Profiles()->Profily.At(0)->Id, 1);
    // The empty variant name in the file comes back as -1, no choice.
    EXPECT_EQ(b.r.Profiles()->Profily.At(0)->Volba(1), -1);
}

TEST(ProfileFiles, AnEmptyStoreIsSixteenBytes)
{
    std::string d = Dir("empty");
    Reporter a(d);
    a.r.InitProfiles(true, false);  // no files: an empty store, no message
    ASSERT_TRUE(a.r.SaveProfiles(true));
    // Four marker bytes and three zero counts of four bytes.
    EXPECT_EQ(ReadFile(d + "sysprof.dat"), std::string("\x00\x00\x00\x01", 4) + I(0) + I(0) + I(0));
}

TEST(ProfileFiles, BodiesFollowEachOther)
{
    std::string d = Dir("bodies");
    Reporter a(d);
    a.r.InitProfiles(true, false);
    TSouborProfilu* s = a.r.Profiles();
    std::int32_t t = s->pridejSablonu("T");
    std::int32_t v1 = s->pridejVariantu("a", t, false);
    std::int32_t v2 = s->pridejVariantu("b", t, false);
    // "{\rtf" is 5 bytes, so the bodies are 5 + 95 = 100 and 5 + 245 = 250 bytes long.
    SetBody(s, v1, "{\\rtf" + std::string(95, 'a'));
    SetBody(s, v2, "{\\rtf" + std::string(245, 'b'));
    s->pridejProfil("P", false);
    ASSERT_TRUE(a.r.SaveProfiles(true));
    const std::string prof = ReadFile(d + "sysprof.dat");
    // A variant record is its name, its template's name, and the offset and length of its body in
    // the .rtf file. The second offset, 100, is where the first body ends.
    const std::string records = S("a") + S("T") + I(0) + I(100) + S("b") + S("T") + I(100) + I(250);
    EXPECT_NE(prof.find(records), std::string::npos);
    EXPECT_EQ(ReadFile(d + "sysvar.rtf"), "{\\rtf" + std::string(95, 'a') + "{\\rtf" + std::string(245, 'b'));

    Reporter b(d);
    b.r.InitProfiles(true, false);
    // dejRtfVarianty looks up the body through the selected profile. P was added after the
    // variants and starts with the first one of T, so the 100-byte body is expected.
    b.r.SetIdProfilu(1);
    // The caller owns the returned stream, hence the unique_ptr.
    std::unique_ptr<TMemoryStream> body(b.r.dejRtfVarianty("T"));
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->Size(), 100);

    // Bodies left in their files are read on demand, and a save takes them in.
    Reporter c(d);
    // The second argument leaves the bodies in their file, so Body is null until one is asked for.
    c.r.InitProfiles(true, true);
    EXPECT_EQ(c.r.Profiles()->Varianty.At(0)->Body, nullptr);
    c.r.SetIdProfilu(1);
    std::unique_ptr<TMemoryStream> lazy(c.r.dejRtfVarianty("T"));
    ASSERT_NE(lazy, nullptr);
    EXPECT_EQ(lazy->Size(), 100);
    ASSERT_TRUE(c.r.SaveProfiles(true));
    // Only the first body was read above, yet 100 + 250 bytes are written: the save has to fetch
    // the other one before it replaces the file it comes from.
    EXPECT_EQ(ReadFile(d + "sysvar.rtf").size(), 350u);
}

TEST(ProfileFiles, OlderLayoutWithoutIdsIsReadAndSavedInTheCurrentOne)
{
    std::string d = Dir("older");
    // No marker here: the file starts directly with the counts of 1 template, 1 variant and 2
    // profiles. The first bytes are therefore 01 00 00 00 where the current layout has 00 00 00
    // 01. Profiles carry no id, just the name and the template and variant names.
    const std::string older = I(1) + I(1) + I(2) + S("T") + S("v") + S("T") + I(0) + I(5) + S("Druhý") + S("T") +
                              S("v") + S("První") + S("T") + S("neni");
    WriteFile(d + "sysprof.dat", older);
    // Exactly the 5 bytes that the variant record above points to.
    WriteFile(d + "sysvar.rtf", "{\\rtf");
    Reporter a(d);
    a.r.InitProfiles(true, false);
    TSouborProfilu* s = a.r.Profiles();
    ASSERT_EQ(s->Profily.Count(), 2u);
    const TProfil* druhy = s->Profily.getProfilByName("Druhý");
    const TProfil* prvni = s->Profily.getProfilByName("První");
    ASSERT_TRUE(druhy && prvni);
    EXPECT_EQ(druhy->Id, 1);  // ids in file order
    EXPECT_EQ(prvni->Id, 2);
    EXPECT_EQ(druhy->Volba(1), 1);
    EXPECT_EQ(prvni->Volba(1), -1);  // a variant the template does not have
    ASSERT_TRUE(a.r.SaveProfiles(true));
    const std::string now = ReadFile(d + "sysprof.dat");
    EXPECT_EQ(now.substr(0, 4), std::string("\x00\x00\x00\x01", 4));
    // The ids given while reading are now stored in front of the names, so they no longer depend
    // on the order in the file.
    EXPECT_NE(now.find(I(1) + S("Druhý")), std::string::npos);
    EXPECT_NE(now.find(I(2) + S("První")), std::string::npos);
    // The old pair is kept beside the new one.
    EXPECT_EQ(ReadFile(d + "sysprof.dat.bak"), older);

    // The writer of this layout gives the same bytes back.
    Reporter b(d);
    b.r.InitProfiles(true, false);
    // Writes the layout without ids on request; the first four bytes are then the template count
    // again, not the marker.
    ASSERT_TRUE(b.r.SaveProfilesOld(true));
    const std::string again = ReadFile(d + "sysprof.dat");
    EXPECT_EQ(again.substr(0, 4), I(1));
    Reporter c(d);
    c.r.InitProfiles(true, false);
    EXPECT_EQ(c.r.Profiles()->Profily.getProfilByName("Druhý")->Volba(1), 1);
}

TEST(ProfileFiles, EarliestLayoutRoundTripsAndIsNeverReadAsAnotherLayout)
{
    std::string d = Dir("earliest");
    Reporter a(d);
    a.r.InitProfiles(true, false);
    TSouborProfilu* s = a.r.Profiles();
    std::int32_t t1 = s->pridejSablonu("Úvod");
    std::int32_t t2 = s->pridejSablonu("Závěr");
    std::int32_t t3 = s->pridejSablonu("Příloha");
    std::int32_t v = s->pridejVariantu("dlouhá", t2, false);
    SetBody(s, v, "{\\rtf1 body}");
    s->pridejProfil("P", false);
    s->pridejProfil("Q", false);
    // A new profile takes a variant where the template has one, as P does. Q's choice is taken
    // away so that both a set and an unset choice go through the file.
    s->Profily.getProfilByName("Q")->Volby[t2] = -1;
    ASSERT_TRUE(a.r.SaveProfilesPONOVU(true));
    // This layout refers to templates and variants by id, and -1 stands where no variant is
    // chosen. Only t2 has a variant, so P has -1 for t1 and t3.
    const std::string file = ReadFile(d + "sysprof.dat");
    // Three templates: every profile record has exactly three (id, id) pairs.
    EXPECT_NE(file.find(I(1) + S("P") + I(t1) + I(-1) + I(t2) + I(v) + I(t3) + I(-1)), std::string::npos);

    // The same file goes through the reader made for this layout and through the general one,
    // which has to recognise it by itself. Both must give the same ids, body and choices.
    for (bool earliestReader : {true, false}) {
        Reporter b(d);
        if (earliestReader)
            b.r.InitProfilesPONOVU(true, false);
        else
            b.r.InitProfiles(true, false);
        TSouborProfilu* r = b.r.Profiles();
        ASSERT_EQ(r->Sablony.Count(), 3u) << earliestReader;
        EXPECT_EQ(r->Sablony.getIdForName("Závěr"), t2);
        ASSERT_EQ(r->Varianty.Count(), 1u);
        EXPECT_EQ(r->Varianty.At(0)->Id, v);
        // The length of "{\rtf1 body}".
        EXPECT_EQ(r->Varianty.At(0)->Body->Size(), 12);
        ASSERT_EQ(r->Profily.Count(), 2u);
        EXPECT_EQ(r->Profily.getProfilByName("P")->Volba(t2), v);
        EXPECT_EQ(r->Profily.getProfilByName("Q")->Volba(t2), -1);
    }
}

TEST(ProfileFiles, ShortAndDamagedFiles)
{
    std::string d = Dir("damaged");
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t templates, profiles;
        std::int32_t choice;  // choice of the first profile for template 2
    };
    // Announces 2 templates, no variants and 2 profiles, then names the templates A and B. Its
    // first 16 bytes are the marker and the three counts.
    const std::string head = std::string("\x00\x00\x00\x01", 4) + I(2) + I(0) + I(2) + S("A") + S("B");
    // Damage in the counts or in a template name leaves an empty store. In the last two rows the
    // templates are whole and P survives: first the data stop after P's pair for A, so its choice
    // for B stays -1; then Q announces more bytes than follow and is dropped. The -9 values are
    // not compared, because those rows have no profile.
    const Case cases[] = {
        {"zero bytes", "", 0, 0, -9},
        {"one byte", std::string(1, '\x05'), 0, 0, -9},
        {"counts only", head.substr(0, 16), 0, 0, -9},
        {"huge counts", std::string("\x00\x00\x00\x01", 4) + I(0x7FFFFFFF) + I(0x7FFFFFFF) + I(5), 0, 0, -9},
        {"negative length", std::string("\x00\x00\x00\x01", 4) + I(1) + I(0) + I(0) + I(-5) + "x", 0, 0, -9},
        {"ends after a complete pair", head + I(1) + S("P") + S("A") + S(""), 2, 1, -1},
        {"ends inside a record", head + I(1) + S("P") + S("A") + S("") + S("B") + S("") + I(7) + S("Q") + I(50), 2, 1, -1},
    };
    for (const Case& c : cases) {
        WriteFile(d + "sysprof.dat", c.bytes);
        Reporter r(d);
        r.r.InitProfiles(true, false);
        ASSERT_NE(r.r.Profiles(), nullptr) << c.what;
        EXPECT_EQ(r.r.Profiles()->Sablony.Count(), c.templates) << c.what;
        EXPECT_EQ(r.r.Profiles()->Profily.Count(), c.profiles) << c.what;
        // The count follows the profiles really read, not the number in the file: the last two
        // rows announce 2 and give 1.
        EXPECT_EQ(r.r.Profiles()->PocetProfilu, static_cast<std::int32_t>(c.profiles)) << c.what;
        if (c.profiles)
            EXPECT_EQ(r.r.Profiles()->Profily.At(0)->Volba(2), c.choice) << c.what;
    }
}

TEST(ProfileFiles, VariantRecordsOutsideTheirBodyFile)
{
    std::string d = Dir("outside");
    // The body file has 6 bytes. Record "a" takes bytes 0 to 3 and fits; "b" starts at 2 and asks
    // for 1000, which runs past the end. It stays in the list with an empty body, not with the 4
    // bytes that are there.
    WriteFile(d + "sysprof.dat", std::string("\x00\x00\x00\x01", 4) + I(1) + I(2) + I(0) + S("T") + S("a") + S("T") +
                                     I(0) + I(4) + S("b") + S("T") + I(2) + I(1000));
    WriteFile(d + "sysvar.rtf", "abcdef");
    Reporter r(d);
    r.r.InitProfiles(true, false);
    ASSERT_EQ(r.r.Profiles()->Varianty.Count(), 2u);
    EXPECT_EQ(r.r.Profiles()->Varianty.At(0)->Body->Size(), 4);
    EXPECT_EQ(r.r.Profiles()->Varianty.At(1)->Body->Size(), 0);
}

TEST(ProfileFiles, UserPairAndTheSystemOnlyFlag)
{
    std::string d = Dir("user");
    Reporter a(d);
    a.r.UserProfileFileName = (d + "user.dat").c_str();
    a.r.UserVariantFileName = (d + "user.rtf").c_str();
    // False for the first argument loads the user pair along with the system one; true limits the
    // store to the system pair.
    a.r.InitProfiles(false, false);
    TSouborProfilu* s = a.r.Profiles();
    std::int32_t t = s->pridejSablonu("T");
    std::int32_t sv = s->pridejVariantu("sys", t, false);
    std::int32_t uv = s->pridejVariantu("moje", t, true);
    SetBody(s, sv, "SYS");
    SetBody(s, uv, "USER");
    s->pridejProfil("P", false);
    s->pridejProfil("Můj", true);
    // Chosen explicitly, because the template also has the system variant "sys".
    s->Profily.getProfilByName("Můj")->Volby[t] = uv;
    // The store is saved in two calls, true for the system pair and false for the user pair. Only
    // the user's bodies may end up in user.rtf.
    ASSERT_TRUE(a.r.SaveProfiles(true));
    ASSERT_TRUE(a.r.SaveProfiles(false));
    EXPECT_EQ(ReadFile(d + "user.rtf"), "USER");

    Reporter b(d);
    b.r.UserProfileFileName = (d + "user.dat").c_str();
    b.r.UserVariantFileName = (d + "user.rtf").c_str();
    b.r.InitProfiles(true, false);
    EXPECT_EQ(b.r.Profiles()->Profily.Count(), 1u);
    EXPECT_EQ(b.r.Profiles()->PocetUzivVariant, 0);
    // Loading again on the same reporter replaces the earlier store, so the system profile is not
    // counted twice.
    b.r.InitProfiles(false, false);
    ASSERT_EQ(b.r.Profiles()->Profily.Count(), 2u);
    const TProfil* mine = b.r.Profiles()->Profily.getProfilByName("Můj");
    ASSERT_NE(mine, nullptr);
    // User profiles are numbered from 1000001, apart from the system ids that start at 1.
    EXPECT_EQ(mine->Id, 1000001);
    EXPECT_EQ(mine->Uzivatelsky, 1);
    b.r.SetIdProfilu(mine->Id);
    std::unique_ptr<TMemoryStream> body(b.r.dejRtfVarianty("T"));
    ASSERT_NE(body, nullptr);
    // The stream has no closing zero, so the length is given.
    EXPECT_EQ(std::string(static_cast<const char*>(body->Memory()), 4), "USER");
}

TEST(ProfileFiles, AFailedSaveLosesNothing)
{
    std::string d = Dir("failed");
    Reporter a(d);
    a.r.InitProfiles(true, false);
    a.r.Profiles()->pridejSablonu("T");
    ASSERT_TRUE(a.r.SaveProfiles(true));
    const std::string before = ReadFile(d + "sysprof.dat");
    // The new file cannot be written beside the old one.
    ASSERT_EQ(::mkdir((d + "sysprof.dat.new").c_str(), 0700), 0);
    a.r.Profiles()->pridejSablonu("U");
    EXPECT_FALSE(a.r.SaveProfiles(true));
    EXPECT_EQ(ReadFile(d + "sysprof.dat"), before);
    // A store whose bodies cannot be read is not saved over its files.
    ::rmdir((d + "sysprof.dat.new").c_str());
    // The blocking folder is gone by now, so a refusal further down can only come from the body
    // that cannot be read.
    Reporter b(d);
    b.r.VariantFileName = (d + "chybi.rtf").c_str();
    b.r.InitProfiles(true, true);
    std::int32_t t = b.r.Profiles()->Sablony.getIdForName("T");
    std::int32_t v = b.r.Profiles()->pridejVariantu("v", t, false);
    // Makes the new variant look like one whose body is still in its file. That file does not
    // exist, so the save cannot fetch the body and must refuse.
    b.r.Profiles()->Varianty[v]->Body.reset();
    EXPECT_FALSE(b.r.SaveProfiles(true));
    EXPECT_EQ(ReadFile(d + "sysprof.dat"), before);
}

}  // namespace

namespace {

TEST(ProfileFiles, FolderOfTheSystemPair)
{
    struct Case {
        bool writable, dataHas, forWriting;
        const char* expected;
    };
    // A writable program folder wins in any case. Otherwise the data folder is used when it
    // already has the files or when writing is intended, and reading falls back to the program
    // folder when it has none.
    const Case cases[] = {
        {true, false, false, "/prog/"}, {true, true, true, "/prog/"},     {false, false, false, "/prog/"},
        {false, true, false, "/data/"}, {false, false, true, "/data/"},   {false, true, true, "/data/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TKaReporter::ProfileFolder("/prog", "/data/", c.writable, c.dataHas, c.forWriting), c.expected)
            << c.writable << c.dataHas << c.forWriting;
    // With no data folder given the program folder is the answer even for writing, and a slash
    // already there is not doubled.
    EXPECT_EQ(TKaReporter::ProfileFolder("/prog/", "", false, false, true), "/prog/");
}

TEST(ProfileFiles, DefaultNamesLieInTheProgramFolder)
{
    std::string d = Dir("names");
    TKaReporter r(nullptr);
    r.ProgramDir = d.c_str();
    EXPECT_EQ(std::string(r.SystemProfilePath().c_str()), d + "sysprof.dat");
    EXPECT_EQ(std::string(r.SystemVariantPath(true).c_str()), d + "sysvar.rtf");
    r.ProfileFileName = "/jinde/p.dat";
    // Naming the profile file elsewhere does not move the body file; that one follows its own
    // VariantFileName.
    EXPECT_EQ(std::string(r.SystemVariantPath().c_str()), d + "sysvar.rtf");
    r.VariantFileName = "/jinde/v.rtf";
    EXPECT_EQ(std::string(r.SystemVariantPath().c_str()), "/jinde/v.rtf");
}

}  // namespace

namespace {

TEST(ProfileFiles, EarliestLayoutOfTheUserPair)
{
    std::string d = Dir("earliest_user");
    Reporter a(d);
    a.r.UserProfileFileName = (d + "u.dat").c_str();
    a.r.UserVariantFileName = (d + "u.rtf").c_str();
    a.r.InitProfiles(false, false);
    TSouborProfilu* s = a.r.Profiles();
    std::int32_t t = s->pridejSablonu("T");
    std::int32_t uv = s->pridejVariantu("moje", t, true);
    SetBody(s, uv, "USER");
    s->pridejProfil("P", false);
    s->pridejProfil("Můj", true);
    s->Profily.getProfilByName("Můj")->Volby[t] = uv;
    ASSERT_TRUE(a.r.SaveProfilesPONOVU(true));
    ASSERT_TRUE(a.r.SaveProfilesPONOVU(false));
    // The user file of this layout has no template count, just those of variants and profiles. The
    // variant is stored as id, name, template id, offset and length, the profile as id, name and a
    // pair of ids. Nothing of the system profile P is in it.
    EXPECT_EQ(ReadFile(d + "u.dat"), I(1) + I(1) + I(uv) + S("moje") + I(t) + I(0) + I(4) + I(1000001) + S("Můj") +
                                         I(t) + I(uv));
    Reporter b(d);
    b.r.UserProfileFileName = (d + "u.dat").c_str();
    b.r.UserVariantFileName = (d + "u.rtf").c_str();
    // The user file holds template ids without names, so the system pair written above has to be
    // loaded with it.
    b.r.InitProfilesPONOVU(false, false);
    const TProfil* mine = b.r.Profiles()->Profily.getProfilByName("Můj");
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->Id, 1000001);
    EXPECT_EQ(mine->Volba(t), uv);
    EXPECT_EQ(b.r.Profiles()->Varianty[uv]->Body->Size(), 4);
}

}  // namespace

namespace {

// A damaged file of the pair is named in a message, the store read from it is
// never saved over the files, and the previous good pair stays as .bak.
TEST(ProfileFiles, DamagedPairIsReportedAndNeverSavedOver)
{
    std::string d = Dir("damaged_pair");
    {
        Reporter a(d);
        a.r.InitProfiles(true, false);
        TSouborProfilu* s = a.r.Profiles();
        std::int32_t t = s->pridejSablonu("T");
        std::int32_t v = s->pridejVariantu("a", t, false);
        SetBody(s, v, "{\\rtf1 A}");
        s->pridejProfil("P", false);
        s->Profily.getProfilByName("P")->Volby[t] = v;
        ASSERT_TRUE(a.r.SaveProfiles(true));
    }
    // Kept in memory, as the rows below change or remove one file of the pair and the last part
    // puts both back.
    const std::string goodProf = ReadFile(d + "sysprof.dat"), goodVar = ReadFile(d + "sysvar.rtf");
    // An earlier run's backup of the same pair.
    WriteFile(d + "sysprof.dat.bak", goodProf);
    WriteFile(d + "sysvar.rtf.bak", goodVar);
    ASSERT_EQ(goodVar, "{\\rtf1 A}");
    ASSERT_EQ(ReadFile(d + "sysprof.dat.bak"), goodProf);

    const std::string bak = "Předchozí úplná verze zůstává v souboru ";
    struct Case {
        const char* what;
        std::string prof;  // "-": no file
        bool hasVar;
        std::string var;
        std::string message;
    };
    // A row damages one file and keeps the other good, and the message must name the damaged one
    // with its own backup. The good body is 9 bytes: "{\rtf1" has 6 and is short, while the
    // garbage has 13 and is refused for not being RTF, not for its length.
    const Case cases[] = {
        {"profile file one byte short", goodProf.substr(0, goodProf.size() - 1), true, goodVar,
         "Soubor " + d + "sysprof.dat s výstupními šablonami se nepodařilo načíst. Nastala chyba:\r\n"
         "Soubor je zkrácený nebo poškozený.\r\n" + bak + d + "sysprof.dat.bak.\r\n"},
        {"profile file missing", "-", true, goodVar,
         "Soubor " + d + "sysprof.dat s výstupními šablonami se nepodařilo načíst. Nastala chyba:\r\n"
         "Soubor nebyl nalezen.\r\n" + bak + d + "sysprof.dat.bak.\r\n"},
        {"body file missing", goodProf, false, "",
         "Soubor " + d + "sysvar.rtf s výstupními šablonami se nepodařilo načíst. Nastala chyba:\r\n"
         "Soubor nebyl nalezen.\r\n" + bak + d + "sysvar.rtf.bak.\r\n"},
        {"body file short", goodProf, true, "{\\rtf1",
         "Soubor " + d + "sysvar.rtf s výstupními šablonami se nepodařilo načíst. Nastala chyba:\r\n"
         "Soubor je zkrácený.\r\n" + bak + d + "sysvar.rtf.bak.\r\n"},
        {"garbage in the body file", goodProf, true, "\x13\x88ZZ garbage!",
         "Soubor " + d + "sysvar.rtf s výstupními šablonami se nepodařilo načíst. Nastala chyba:\r\n"
         "Soubor neobsahuje šablony ve formátu RTF.\r\n" + bak + d + "sysvar.rtf.bak.\r\n"},
    };
    for (const Case& c : cases) {
        if (c.prof == "-")
            std::remove((d + "sysprof.dat").c_str());
        else
            WriteFile(d + "sysprof.dat", c.prof);
        if (c.hasVar)
            WriteFile(d + "sysvar.rtf", c.var);
        else
            std::remove((d + "sysvar.rtf").c_str());
        Reporter r(d);
        r.r.InitProfiles(true, false);
        EXPECT_EQ(r.r.ProfileLoadError(), c.message.c_str()) << c.what;
        EXPECT_FALSE(r.r.ProfilesReadWhole(true)) << c.what;
        // A real change is needed here: saving an unchanged store writes nothing, so without it
        // the refusal would prove little.
        r.r.Profiles()->pridejSablonu("Nová");
        EXPECT_FALSE(r.r.SaveProfiles(true)) << c.what;
        // A missing file must stay missing; creating it from the incomplete store would hide the
        // loss.
        EXPECT_EQ(Exists(d + "sysprof.dat"), c.prof != "-") << c.what;
        if (c.prof != "-")
            EXPECT_EQ(ReadFile(d + "sysprof.dat"), c.prof) << c.what;
        EXPECT_EQ(Exists(d + "sysvar.rtf"), c.hasVar) << c.what;
        // The refused save must not renew the backups either, since they hold the last whole pair.
        EXPECT_EQ(ReadFile(d + "sysprof.dat.bak"), goodProf) << c.what;
        EXPECT_EQ(ReadFile(d + "sysvar.rtf.bak"), goodVar) << c.what;
    }

    // The good pair is read without a word and saved again.
    WriteFile(d + "sysprof.dat", goodProf);
    WriteFile(d + "sysvar.rtf", goodVar);
    Reporter r(d);
    r.r.InitProfiles(true, false);
    EXPECT_EQ(r.r.ProfileLoadError(), "");
    EXPECT_TRUE(r.r.ProfilesReadWhole(true));
    EXPECT_TRUE(r.r.SaveProfiles(true));
}

// The backup of the pair holds it as it was before the run's first change,
// whichever reporter saves; a save of an unchanged pair writes nothing.
TEST(ProfileFiles, TheBackupKeepsThePairFromBeforeTheRunsFirstChange)
{
    std::string d = Dir("backup_once");
    // Saving puts a new file in the place of the old one, which gives the name another inode
    // number. An equal number before and after therefore shows that the file was not replaced,
    // even by one with the same bytes. An absent file gives -1.
    auto inode = [](const std::string& p) {
        struct stat st {};
        return ::stat(p.c_str(), &st) == 0 ? static_cast<long long>(st.st_ino) : -1LL;
    };
    {
        // An earlier run's pair (made in another folder), and its backup.
        const std::string src = Dir("backup_once_earlier");
        Reporter a(src);
        a.r.InitProfiles(true, false);
        TSouborProfilu* s = a.r.Profiles();
        const std::int32_t t = s->pridejSablonu("T");
        SetBody(s, s->pridejVariantu("a", t, false), "{\\rtf1 A}");
        s->pridejProfil("P", false);
        ASSERT_TRUE(a.r.SaveProfiles(true));
        WriteFile(d + "sysprof.dat", ReadFile(src + "sysprof.dat"));
        WriteFile(d + "sysvar.rtf", ReadFile(src + "sysvar.rtf"));
    }
    const std::string prof = ReadFile(d + "sysprof.dat"), var = ReadFile(d + "sysvar.rtf");
    ASSERT_EQ(var, "{\\rtf1 A}");
    // Texts that no save would produce, so it is plain whether a backup was replaced.
    WriteFile(d + "sysprof.dat.bak", "older profiles");
    WriteFile(d + "sysvar.rtf.bak", "older bodies");

    // Unchanged: nothing is written.
    Reporter b(d);
    b.r.InitProfiles(true, false);
    const long long p0 = inode(d + "sysprof.dat"), v0 = inode(d + "sysvar.rtf");
    ASSERT_TRUE(b.r.SaveProfiles(true));
    EXPECT_EQ(inode(d + "sysprof.dat"), p0);
    EXPECT_EQ(inode(d + "sysvar.rtf"), v0);
    EXPECT_EQ(ReadFile(d + "sysprof.dat.bak"), "older profiles");
    EXPECT_EQ(ReadFile(d + "sysvar.rtf.bak"), "older bodies");

    // The first change keeps the pair as it was; the next ones, by this
    // reporter or another, leave that backup.
    b.r.Profiles()->pridejSablonu("U");
    ASSERT_TRUE(b.r.SaveProfiles(true));
    EXPECT_NE(ReadFile(d + "sysprof.dat"), prof);
    // The backup now holds the pair as copied in, in place of the older texts.
    EXPECT_EQ(ReadFile(d + "sysprof.dat.bak"), prof);
    // The body file is backed up with the profile file although only a template was added, so that
    // the two backups belong together.
    EXPECT_EQ(ReadFile(d + "sysvar.rtf.bak"), var);
    Reporter c(d);
    c.r.InitProfiles(true, false);
    c.r.Profiles()->pridejSablonu("V");
    ASSERT_TRUE(c.r.SaveProfiles(true));
    // The pair as it was before the first save, not the state with "U" that this reporter loaded
    // and then changed.
    EXPECT_EQ(ReadFile(d + "sysprof.dat.bak"), prof);
    EXPECT_EQ(ReadFile(d + "sysvar.rtf.bak"), var);
    EXPECT_FALSE(Exists(d + "sysvar.rtf.prev"));
    // A last reading shows that the pair left by several saves is whole and loads without a
    // message.
    Reporter e(d);
    e.r.InitProfiles(true, false);
    EXPECT_NE(e.r.Profiles()->Profily.Count(), 0u);
    EXPECT_EQ(e.r.ProfileLoadError(), "");
}

}  // namespace
