// The store of templates, variants and profiles: ids, the operations of the
// profile editor, the choice of the current profile and the variant bodies.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "Kalix/core/Kaexception.h"
#include "Kalix/richtext/KaReporter.h"
#include "support/ScopedHook.h"

namespace {

// Wipes and recreates a directory under TMPDIR, or under /tmp when that is unset or empty, so that
// files from an earlier run cannot affect the test. The result ends in a slash, so a caller can
// append a bare file name. The path stands between single quotes in a shell command, so the name
// must not contain one.
TKaString TestDir(const char* name)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string d = std::string(tmp && *tmp ? tmp : "/tmp") + "/profile_store_" + name + "/";
    std::string cmd = "rm -rf '" + d + "' && mkdir -p '" + d + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    return TKaString(d.c_str());
}

TEST(ProfileStore, IdsOfAnEmptyStore)
{
    TSouborProfilu s;
    // With no folder to read from, new variants start with an empty body and the ids are all that
    // matters here.
    s.EmptyVariantDir = "/nonexistent-vestora/";
    EXPECT_EQ(s.pridejSablonu("A"), 1);
    EXPECT_EQ(s.pridejVariantu("v", 1, false), 1);
    EXPECT_EQ(s.pridejVariantu("u", 1, true), 1000001);
    EXPECT_EQ(s.pridejVariantu("w", 1, false), 1000002);  // a system record continues above the user ones
    EXPECT_TRUE(s.pridejProfil("P", false));
    EXPECT_TRUE(s.pridejProfil("U", true));
    EXPECT_EQ(s.Profily.getProfilByName("P")->Id, 1);
    // Profiles are numbered apart from variants: this one gets 1000001 although a variant already
    // has that id.
    EXPECT_EQ(s.Profily.getProfilByName("U")->Id, 1000001);
    EXPECT_EQ(s.PocetSablon, 1);
    // The flag given at creation decides the counter, not the id: "w" has id 1000002 and still
    // counts as a system variant.
    EXPECT_EQ(s.PocetVariant, 2);
    EXPECT_EQ(s.PocetUzivVariant, 1);
    EXPECT_EQ(s.PocetProfilu, 1);
    EXPECT_EQ(s.PocetUzivProfilu, 1);
}

TEST(ProfileStore, NextProfileIdFollowsTheHighest)
{
    TSouborProfilu s;
    ASSERT_TRUE(s.pridejProfil("a", false));
    ASSERT_TRUE(s.pridejProfil("b", false));
    ASSERT_TRUE(s.pridejProfil("c", true));
    s.Profily.getProfilByName("a")->Id = 3;
    s.Profily.getProfilByName("b")->Id = 7;
    s.Profily.getProfilByName("c")->Id = 1000004;
    // The next id is the highest of both kinds plus one, so a system profile gets 1000005 here and
    // not 8, and the gaps left below are not filled.
    EXPECT_EQ(s.Profily.getFreeId(false), 1000005);
    EXPECT_EQ(s.Profily.getFreeId(true), 1000005);
}

TEST(ProfileStore, NewTemplatesAreNotPrintedByExistingProfiles)
{
    TSouborProfilu s;
    s.pridejProfil("a", false);
    s.pridejProfil("b", false);
    std::int32_t t = s.pridejSablonu("T");
    for (std::size_t i = 0; i < s.Profily.Count(); ++i) {
        // The entry must exist before its value is read, because at() throws on a missing key. The
        // value -1 means that no variant is chosen.
        ASSERT_EQ(s.Profily.At(i)->Volby.count(t), 1u);
        EXPECT_EQ(s.Profily.At(i)->Volby.at(t), -1);
    }
}

TEST(ProfileStore, FirstProfileTakesTheFirstVariantByName)
{
    TSouborProfilu s;
    s.EmptyVariantDir = "/nonexistent-vestora/";
    std::int32_t t = s.pridejSablonu("T");
    std::int32_t other = s.pridejSablonu("Jiná");
    std::int32_t empty = s.pridejSablonu("Prázdná");
    // The variants of T are mixed with others and "B" is added before "A". The lowest id would
    // give 2 and the first name gives 5, so the two rules cannot be confused.
    s.pridejVariantu("x", other, false);          // 1
    EXPECT_EQ(s.pridejVariantu("B", t, false), 2);
    s.pridejVariantu("y", other, false);          // 3
    s.pridejVariantu("z", other, false);          // 4
    EXPECT_EQ(s.pridejVariantu("A", t, false), 5);
    ASSERT_TRUE(s.pridejProfil("P", false));
    // The pointer is used again after "Q" is added, so the test needs profile objects to keep
    // their address when the list grows.
    const TProfil* p = s.Profily.getProfilByName("P");
    EXPECT_EQ(p->Volba(t), 5);
    EXPECT_EQ(p->Volba(other), 1);
    EXPECT_EQ(p->Volba(empty), -1);

    // A further profile copies the first system profile, -1 choices included.
    s.Profily.getProfilByName("P")->Volby[t] = 2;
    // The choice was moved to 2 beforehand, so a copy can be told from a fresh selection by name,
    // which would give 5 again.
    ASSERT_TRUE(s.pridejProfil("Q", true));
    EXPECT_EQ(s.Profily.getProfilByName("Q")->Volby, s.Profily.getProfilByName("P")->Volby);
    // A name that is taken is refused.
    EXPECT_FALSE(s.pridejProfil("P", true));
    // A copy needs both a free name and an existing source. Each call breaks one of these, and the
    // counters below show that neither left a profile behind.
    EXPECT_FALSE(s.kopirujProfil(p->Id, "Q", false));
    EXPECT_FALSE(s.kopirujProfil(12345, "R", false));
    EXPECT_EQ(s.PocetProfilu, 1);
    EXPECT_EQ(s.PocetUzivProfilu, 1);
}

TEST(ProfileStore, VariantsInUseStay)
{
    TSouborProfilu s;
    s.EmptyVariantDir = "/nonexistent-vestora/";
    std::int32_t t = s.pridejSablonu("T");
    std::int32_t a = s.pridejVariantu("a", t, false);
    std::int32_t b = s.pridejVariantu("b", t, false);
    s.pridejProfil("P", false);
    // "a" is in use without being chosen explicitly, because the first profile took the first
    // variant by name.
    EXPECT_TRUE(s.jeVariantaPouzita(a));
    EXPECT_FALSE(s.odeberVariantu(a));
    s.Profily.getProfilByName("P")->Volby[t] = b;
    EXPECT_TRUE(s.odeberVariantu(a));
    // The id is already gone, so the second removal reports false and the counter drops just once,
    // from 2 to 1.
    EXPECT_FALSE(s.odeberVariantu(a));
    EXPECT_EQ(s.PocetVariant, 1);
}

TEST(ProfileStore, RemovingATemplateTakesItsVariantsAndChoices)
{
    TSouborProfilu s;
    s.EmptyVariantDir = "/nonexistent-vestora/";
    std::int32_t t = s.pridejSablonu("T");
    std::int32_t u = s.pridejSablonu("U");
    s.pridejVariantu("a", t, false);
    s.pridejVariantu("b", t, true);
    s.pridejVariantu("c", u, false);
    s.pridejProfil("P", false);
    // Profile "P" has chosen variant "a", which would block odeberVariantu, but removing the whole
    // template goes through.
    EXPECT_TRUE(s.odeberSablonu(t));
    EXPECT_EQ(s.PocetSablon, 1);
    EXPECT_EQ(s.PocetVariant, 1);
    EXPECT_EQ(s.PocetUzivVariant, 0);
    EXPECT_EQ(s.Varianty.Count(), 1u);
    // The choice is erased from the profile rather than set to -1, so no key of a removed template
    // remains.
    EXPECT_EQ(s.Profily.At(0)->Volby.count(t), 0u);
    // An unknown template id counts as success, unlike an unknown variant or profile id, and the
    // counter must not move.
    EXPECT_TRUE(s.odeberSablonu(999));
    EXPECT_EQ(s.PocetSablon, 1);
}

TEST(ProfileStore, RenameAndDelete)
{
    TSouborProfilu s;
    s.pridejProfil("Zkrácený", false);
    s.pridejProfil("Podrobný", false);
    // The id is kept because renaming changes the position in the list, while the id stays valid
    // for the later calls.
    std::int32_t z = s.Profily.getProfilByName("Zkrácený")->Id;
    EXPECT_FALSE(s.prejmenujProfil(z, "Podrobný"));
    EXPECT_TRUE(s.prejmenujProfil(z, "Akce"));
    EXPECT_EQ(s.Profily.At(0)->Nazev, "Akce");  // back in name order
    EXPECT_FALSE(s.prejmenujProfil(77, "X"));
    EXPECT_TRUE(s.smazProfil(z));
    EXPECT_FALSE(s.smazProfil(z));
    EXPECT_EQ(s.PocetProfilu, 1);
}

TEST(ProfileStore, NewVariantStartsFromTheEmptyVariant)
{
    TKaString dir = TestDir("emptyvar");
    TSouborProfilu s;
    s.EmptyVariantDir = dir;
    std::int32_t t = s.pridejSablonu("T");
    // The folder exists but holds no emptyvar.rtf yet: the variant is still created, with a body
    // of size 0.
    EXPECT_EQ(s.Varianty[s.pridejVariantu("a", t, false)]->Body->Size(), 0);
    {
        // The inner block closes the stream, so the text is on disk before the next variant reads
        // it. The file is also looked for anew, although the previous call found none.
        std::ofstream f(std::string(dir.c_str()) + "emptyvar.rtf", std::ios::binary);
        f << "{\\rtf1 x}";
    }
    TVariantaSablony* v = s.Varianty[s.pridejVariantu("b", t, false)];
    // The text has 9 bytes, counting each escaped backslash once. The size is asserted first
    // because the next line reads exactly that many bytes.
    ASSERT_EQ(v->Body->Size(), 9);
    EXPECT_EQ(std::string(static_cast<const char*>(v->Body->Memory()), 9), "{\\rtf1 x}");
}

TEST(ProfileStore, TheShippedEmptyVariantLoadsAsAnEmptyTemplate)
{
    TKaReporter r(nullptr);
    r.ProgramDir = VESTORA_PROGRAM_DIR;
    // The program folder holds the shipped profile files: an empty store of its own.
    r.ProfileFileName = VESTORA_PROGRAM_DIR "/no-such-sysprof.dat";
    r.InitProfiles(true, false);
    ASSERT_NE(r.Profiles(), nullptr);
    std::int32_t t = r.Profiles()->pridejSablonu("Nová");
    std::int32_t v = r.Profiles()->pridejVariantu("v", t, false);
    ASSERT_GT(r.Profiles()->Varianty[v]->Body->Size(), 0) << "emptyvar.rtf is laid into the program folder";
    // The profile has to come after the variant: made earlier, it would hold -1 for this template
    // and there would be no body to load.
    r.Profiles()->pridejProfil("P", false);
    r.SetIdProfilu(r.Profiles()->Profily.At(0)->Id);
    // The caller owns the returned stream, hence the unique_ptr.
    std::unique_ptr<TMemoryStream> pre(r.PreLoadTemplate("Nová"));
    ASSERT_NE(pre, nullptr);
    std::string text(static_cast<const char*>(pre->Memory()), static_cast<std::size_t>(pre->Size()));
    EXPECT_NE(text.find("{\\stylesheet{\\s1\\"), std::string::npos) << text;
    EXPECT_NE(text.find("\\pard\\plain \\s1\\"), std::string::npos) << text;
    ASSERT_NE(r.InsertTemplate("Nová"), nullptr);
    std::unique_ptr<TMemoryStream> out(r.ProcessTemplates("Nová"));
    ASSERT_NE(out, nullptr);
}

TEST(ProfileStore, ChoosingAProfileThatIsNotThereWarnsOnce)
{
    // Other tests of this program may have put the windowed boxes in place.
    TKaDefaultMessageSink& sink = KaDefaultMessageSink();
    vestora_test::ScopedHook hook(SetKaMessageSink, &sink);
    sink.SetPrint(false);
    // The sink is shared with other tests, so it is emptied first; otherwise the count of boxes
    // below could include theirs.
    sink.ClearBoxes();
    TKaReporter r(nullptr);
    r.ProgramDir = "/nonexistent-vestora/";
    r.InitProfiles(true, false);
    r.Profiles()->pridejProfil("P", false);
    r.SetIdProfilu(1);
    EXPECT_EQ(r.IdAktualnihoProfilu(), 1);
    // An unknown id does not keep the previous choice: the current profile falls back to 0 and a
    // box is raised.
    r.SetIdProfilu(42);
    EXPECT_EQ(r.IdAktualnihoProfilu(), 0);
    auto boxes = sink.Boxes();
    // Exactly one box also proves that the valid choice of profile 1 was silent.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, "Zvolen chybný profil výstupních šablon!");
    EXPECT_EQ(boxes[0].Caption, "Upozornění!");
    EXPECT_EQ(boxes[0].Flags, unsigned(KaBox::IconWarning | KaBox::Ok));
    // The current profile survives a new read of the store.
    r.SetIdProfilu(1);
    r.InitProfiles(true, false);
    EXPECT_EQ(r.IdAktualnihoProfilu(), 1);
    sink.ClearBoxes();
    hook.Restore();
}

TEST(ProfileStore, ChoiceTableOfProfiles)
{
    TKaReporter r(nullptr);
    r.ProgramDir = "/nonexistent-vestora/";
    // Before the profiles are read the table is not null but holds just the end entry, and it is
    // released like a full one.
    SelItem* none = r.CreateProfilesSelItem();
    EXPECT_EQ(none[0].key, SEL_END);
    TKaReporter::DestroyProfilesSelItem(none);
    r.InitProfiles(true, false);
    r.Profiles()->pridejProfil("Stručný", false);
    r.Profiles()->pridejProfil("Podrobný", false);
    r.Profiles()->pridejProfil("Můj", true);
    SelItem* t = r.CreateProfilesSelItem();
    // The rows follow the names, not the ids: "Můj", "Podrobný", "Stručný" give the keys 1000001,
    // 2, 1. Each checked text has a leading space, and a user profile is marked by 0x10000 in its
    // value.
    EXPECT_EQ(t[0].key, 1000001u);
    EXPECT_STREQ(t[0].text, " Můj");
    EXPECT_EQ(t[0].value, 0x10000u);
    EXPECT_EQ(t[1].key, 2u);
    EXPECT_STREQ(t[1].text, " Podrobný");
    EXPECT_EQ(t[1].value, 0u);
    EXPECT_EQ(t[2].key, 1u);
    EXPECT_EQ(t[3].key, SEL_END);
    EXPECT_EQ(t[3].text, nullptr);
    TKaReporter::DestroyProfilesSelItem(t);
}

TEST(ProfileStore, VariantBodiesAreHandedOutAsCopies)
{
    TKaReporter r(nullptr);
    r.ProgramDir = "/nonexistent-vestora/";
    r.InitProfiles(true, false);
    TSouborProfilu* s = r.Profiles();
    std::int32_t t = s->pridejSablonu("T");
    std::int32_t u = s->pridejSablonu("U");
    std::int32_t v = s->pridejVariantu("v", t, false);
    // The program folder does not exist, so the body starts empty and these three bytes are its
    // whole content.
    s->Varianty[v]->Body->WriteBuffer("abc", 3);
    s->pridejProfil("P", false);
    r.SetIdProfilu(1);
    EXPECT_EQ(r.dejRtfVarianty("U"), nullptr);  // chosen: none
    EXPECT_EQ(r.dejRtfVarianty("X"), nullptr);
    std::unique_ptr<TMemoryStream> b(r.dejRtfVarianty("T"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Size(), 3);
    // Going back to the start makes the write replace "abc" in the copy instead of appending to
    // it, so a shared buffer would show up in the stored body.
    b->SetPosition(0);
    b->WriteBuffer("xyz", 3);
    EXPECT_EQ(std::string(static_cast<const char*>(s->Varianty[v]->Body->Memory()), 3), "abc");
    (void)u;
}

}  // namespace

namespace {

TEST(ProfileStore, UnnamedTemplatesOfTheEditorAreAllAdded)
{
    TSouborProfilu s;
    // The empty name is not treated as a duplicate: each call adds a template with its own id.
    EXPECT_EQ(s.pridejSablonu(""), 1);
    EXPECT_EQ(s.pridejSablonu(""), 2);
    EXPECT_EQ(s.PocetSablon, 2);
    EXPECT_EQ(s.Sablony.Count(), 2u);
}

}  // namespace
