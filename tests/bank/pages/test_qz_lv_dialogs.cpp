// The item dialogs of the title-deed page opened from the sheets' "Detail"
// buttons (owner, parcel, building, unit, the parcel overview), and the
// verification of a whole deed and of one parcel against the fake relay,
// with the viewer page opened through a fake xdg-open.
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include <QImage>

#include "EditedEstimate.h"
#include "LVPageFixture.h"
#include "Kalix/controls/KaButton.h"
#include "bank/model/QZVazby.h"
#include "bank/pages/FQZLV.h"
#include "bank/pages/FQZLVJednotka.h"
#include "bank/pages/FQZLVMultiFrame.h"
#include "bank/pages/FQZLVPozemek.h"
#include "bank/pages/FQZLVStavba.h"
#include "bank/pages/FQZVlastnik.h"
#include "bank/pages/LVDialogs.h"
#include "bank/services/FakeRelay.h"
#include "platform/win/Codepage.h"

namespace {

using lvtest::LVFrame;
using vestora_test::Raw;
namespace fs = std::filesystem;

void WriteFile(const fs::path& p, const std::string& text, fs::perms perms = fs::perms::owner_all)
{
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
    fs::permissions(p, perms);
}

// The page with its dialogs answered by the test, and the installation's
// cadastre settings in a temporary system configuration.
class LVDialogs : public LVFrame {
protected:
    void SetUp() override
    {
        LVFrame::SetUp();
        base = fs::temp_directory_path() / ("vestora-lvdialogs-" + std::to_string(getpid()));
        fs::create_directories(base);
        savedDirs = std::getenv("XDG_CONFIG_DIRS") ? std::getenv("XDG_CONFIG_DIRS") : "";
        savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("XDG_CONFIG_DIRS", (base / "sys").c_str(), 1);
        Configure("");
    }
    void TearDown() override
    {
        LVRunDialog() = [](TKaForm* d) { return d->ShowModal(); };
        LVFrame::TearDown();
        relay.reset();
        setenv("XDG_CONFIG_DIRS", savedDirs.c_str(), 1);
        setenv("PATH", savedPath.c_str(), 1);
        if (!account.empty())
            fs::remove(account);
        fs::remove_all(base);
    }
    void Configure(const std::string& values)
    {
        WriteFile(base / "sys" / "Tarnel-KVD" / "machine.ini", "[Software\\TARNEL-KVD\\Vestora\\Katastr]\r\n" + values,
                  fs::perms::owner_all | fs::perms::others_read);
    }
    // The relay with its CA and the account; the viewer on its host.
    void StartRelay()
    {
        pki = std::make_unique<loopback::TestPki>(base.string());
        relay = std::make_unique<fakerelay::FakeRelay>(*pki, "http://katastr.vestora.invalid/vyhledat/");
        Configure("URL=" + relay->Url() + "\r\nCA=" + pki->CaFile() + "\r\nNahlizeni=nahlizeni.example.cz\r\n");
        const char* home = std::getenv("XDG_CONFIG_HOME");
        if (!home || !*home) {
            setenv("XDG_CONFIG_HOME", (base / "config").c_str(), 1);
            home = std::getenv("XDG_CONFIG_HOME");
        }
        account = fs::path(home) / "Tarnel-KVD" / "katastr-ucet";
        WriteFile(account, "username=zkouska\npassword=zkouska\n", fs::perms::owner_read | fs::perms::owner_write);
        std::ifstream in(std::string(VESTORA_TEST_DATA_DIR) + "/katastr/najdiParcelu.xml", std::ios::binary);
        relay->SetReply("najdiParcelu", std::string(std::istreambuf_iterator<char>(in), {}));
    }
    // A fake xdg-open first on PATH that writes its arguments to a file.
    fs::path FakeOpener()
    {
        const fs::path bin = base / "bin", out = base / "opened.txt";
        WriteFile(bin / "xdg-open", "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"" + out.string() + ".tmp\"\nmv \"" +
                                        out.string() + ".tmp\" \"" + out.string() + "\"\n");
        setenv("PATH", (bin.string() + ":" + savedPath).c_str(), 1);
        return out;
    }
    std::string Opened(const fs::path& out)
    {
        for (int i = 0; i < 100 && !fs::exists(out); ++i)
            usleep(50000);
        std::ifstream in(out);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Presses a button cell of a sheet as the user does.
    void Press(TKaSheet* sheet, int col, int row)
    {
        sheet->SetFocus();
        VclTest::ProcessMessages();
        sheet->FocusOnColRow(col, row);
        VclTest::ProcessMessages();
        auto* button = dynamic_cast<TKaButton*>(sheet->FocusedEditor());
        ASSERT_NE(button, nullptr);
        Reveal(button);
        VclTest::Click(button, 4, 4);
        VclTest::ProcessMessages();
    }
    // Clicks a control as the user does; a check box is ticked or unticked
    // by a click on its box (6, 10).
    void Click(TControl* button, int x = 4, int y = 4)
    {
        ASSERT_TRUE(button->Visible());
        ASSERT_TRUE(button->Enabled());
        Reveal(button);
        VclTest::Click(button, x, y);
        VclTest::ProcessMessages();
    }
    // Shows the dialog as the modal loop does: closing it sets its result.
    static void Modal(TKaForm* d)
    {
        d->FormState << fsModal;
        d->SetModalResult(mrNone);
        VclTest::ShowAndActivate(d);
        VclTest::ProcessMessages();
    }
    static bool Closed(TKaForm* d) { return d->ModalResult() != mrNone; }
    // Runs the body in the next dialog of the class, shown.
    template <class D, class Fn>
    void Answer(Fn body)
    {
        LVRunDialog() = [this, body](TKaForm* d) {
            auto* dialog = dynamic_cast<D*>(d);
            EXPECT_NE(dialog, nullptr);
            if (!dialog)
                return static_cast<int>(mrCancel);
            ++answered;
            Modal(dialog);
            VclTest::ProcessMessages();
            body(dialog);
            return static_cast<int>(mrOk);
        };
    }

    fs::path base, account;
    std::string savedDirs, savedPath;
    std::unique_ptr<loopback::TestPki> pki;
    std::unique_ptr<fakerelay::FakeRelay> relay;
    int answered = 0;
};

TEST_F(LVDialogs, TheOwnerDialogCopiesFromThePreviousOwnerAndChecksItsShare)
{
    owner->SetBool("IsManual", true);
    owner->SetString("Vlastnik.Ulice", "Nádražní");
    owner->SetString("Vlastnik.CP", "12");
    owner->SetString("Vlastnik.CO", "3");
    owner->SetString("Vlastnik.PSC", "28002");
    owner->SetString("Vlastnik.Mesto", "Kolín");
    owner->SetString("Vlastnik.Jmeno", "Jan");
    owner->SetString("Vlastnik.Prijmeni", "Novák");
    TKaDataObject* second = Add("Vlastnici", &DC_LV_VLASTNIK);
    second->SetDword("TypVlastnictviCode", 1);
    second->SetString("Vlastnik.ICO", "8555555555");
    second->SetString("Vlastnik.Jmeno", "Petra");
    second->SetString("Vlastnik.Prijmeni", "Nová");
    second->SetString("Id", "cadastre-2");
    Open();

    // The first owner has no copy button; its OK builds name and address.
    Answer<TFQZVlastnik>([&](TFQZVlastnik* d) {
        TFQZVlastnikFrame* f = d->FQZVlastnikFrame1;
        EXPECT_FALSE(f->KaButton2->Visible());
        EXPECT_TRUE(f->KaPanel4->Visible());
        Shot(d, "qz_lv_owner");
        // A share above 1/1 keeps the dialog open.
        owner->SetDword("Podil 1", 3);
        owner->SetDword("Podil 2", 2);
        Click(f->KaButton1);
        EXPECT_FALSE(Closed(d));
        ASSERT_FALSE(boxes.texts.empty());
        EXPECT_EQ(boxes.texts.back(), "Hodnota vlastnického podílu musí být nejvýše 1/1");
        boxes.Clear();
        owner->SetDword("Podil 1", 0);
        owner->SetDword("Podil 2", 0);
        Click(f->KaButton1);
        EXPECT_TRUE(boxes.texts.empty());
        EXPECT_TRUE(Closed(d));
    });
    Press(frame->KaSheet1, 8, 0);
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(Raw(owner->GetString("Adresa")), "Nádražní 12/3, 28002 Kolín");
    EXPECT_EQ(Raw(owner->GetString("Nazev")), "Jan Novák");

    // The second owner takes the first one's type, hand entry and address
    // and keeps its own names and birth number, unverified.
    Answer<TFQZVlastnik>([&](TFQZVlastnik* d) {
        TFQZVlastnikFrame* f = d->FQZVlastnikFrame1;
        Click(f->KaButton2);
        EXPECT_TRUE(f->KaPanel6->Visible()) << "a person's panel";
        EXPECT_FALSE(f->KaPanel7->Visible());
        EXPECT_TRUE(f->Manual->GetChecked());
        Shot(d, "qz_lv_owner_copy");
    });
    Press(frame->KaSheet1, 8, 1);
    EXPECT_EQ(answered, 2);
    EXPECT_EQ(second->GetDword("TypVlastnictviCode"), 0u);
    EXPECT_TRUE(second->GetBool("IsManual"));
    EXPECT_EQ(Raw(second->GetString("Vlastnik.Ulice")), "Nádražní");
    EXPECT_EQ(Raw(second->GetString("Vlastnik.Mesto")), "Kolín");
    EXPECT_EQ(Raw(second->GetString("Vlastnik.Jmeno")), "Petra");
    EXPECT_EQ(Raw(second->GetString("Vlastnik.Prijmeni")), "Nová");
    EXPECT_EQ(Raw(second->GetString("Vlastnik.ICO")), "8555555555");
    EXPECT_FALSE(second->GetBool("IsValidated"));
    EXPECT_EQ(Raw(second->GetString("Id")), "");

    // Type 0 to 2: the spouses' fields, numbers cleared, the share 1/1.
    second->SetBool("IsManual", false);
    second->SetDword("Podil 1", 1);
    second->SetDword("Podil 2", 3);
    Answer<TFQZVlastnik>([&](TFQZVlastnik* d) {
        TFQZVlastnikFrame* f = d->FQZVlastnikFrame1;
        Choose(f->KaSelection1, 2);
        EXPECT_TRUE(f->KaPanel8->Visible());
        EXPECT_TRUE(f->KaStringEdit12->Visible());
        Shot(d, "qz_lv_owner_sjm");
    });
    Press(frame->KaSheet1, 8, 1);
    EXPECT_EQ(Raw(second->GetString("Vlastnik.ICO")), "");
    EXPECT_EQ(second->GetDword("Podil 1"), 1u);
    EXPECT_EQ(second->GetDword("Podil 2"), 1u);
    EXPECT_EQ(Raw(second->GetString("Nazev")), "");
    EXPECT_FALSE(deed->GetBool("IsValidated"));
}

TEST_F(LVDialogs, ATypeChangeOfAnOwnerEnteredByHandShowsBothBirthNumbersCleared)
{
    owner->SetBool("IsManual", true);
    owner->SetDword("TypVlastnictviCode", 2);
    owner->SetString("Vlastnik.ICO", "7001011234");
    owner->SetString("Vlastnik 2.ICO", "7051011234");
    owner->SetString("Vlastnik.Jmeno", "Jan");
    owner->SetString("Vlastnik.Prijmeni", "Novák");
    Open();
    Answer<TFQZVlastnik>([&](TFQZVlastnik* d) {
        TFQZVlastnikFrame* f = d->FQZVlastnikFrame1;
        EXPECT_EQ(Raw(f->KaStringEdit5->Text()), "7001011234");
        EXPECT_EQ(Raw(f->KaStringEdit12->Text()), "7051011234");
        // To a person and back to joint property: the numbers are gone from
        // the data and from the fields.
        for (std::int32_t type : {0, 2}) {
            Choose(f->KaSelection1, type);
            EXPECT_EQ(Raw(owner->GetString("Vlastnik.ICO")), "") << type;
            EXPECT_EQ(Raw(owner->GetString("Vlastnik 2.ICO")), "") << type;
            EXPECT_EQ(Raw(f->KaStringEdit5->Text()), "") << type;
            EXPECT_EQ(Raw(f->KaStringEdit12->Text()), "") << type;
        }
        EXPECT_EQ(Raw(owner->GetString("Vlastnik.Jmeno")), "Jan") << "a hand entry keeps its names";
        // What the fields show is what OK checks.
        boxes.Clear();
        Click(f->KaButton1);
        EXPECT_FALSE(Closed(d));
        ASSERT_FALSE(boxes.texts.empty());
        EXPECT_EQ(boxes.texts.back(),
                  "Při zadávání společného vlastnictví manželů musí být zadány rodná čísla obou manželů.");
    });
    Press(frame->KaSheet1, 8, 0);
    EXPECT_EQ(answered, 1);
}

// A birth number typed over an owner the cadastre filled clears its names
// and address; leaving the dialog by Escape gives the owner back as it was
// before the dialog, whether the typing was still open in the field or had
// been stored by Tab. OK keeps what was typed.
TEST_F(LVDialogs, AnOwnerLeftByEscapeIsAsItWasBeforeTheDialog)
{
    owner->SetString("Vlastnik.Titul pred", "Ing.");
    owner->SetString("Vlastnik.Jmeno", "Jan");
    owner->SetString("Vlastnik.Prijmeni", "Novák");
    owner->SetString("Vlastnik.Ulice", "Nádražní");
    owner->SetString("Vlastnik.CP", "12");
    owner->SetString("Vlastnik.CO", "3");
    owner->SetString("Vlastnik.PSC", "28002");
    owner->SetString("Vlastnik.Mesto", "Kolín");
    owner->SetDword("Vlastnik.TypBudovy", 2);
    owner->SetDword("Idx", 4);
    Open();
    struct Case {
        const char* Name;
        std::vector<Word> Keys;  // after "4" typed into "Rodné číslo"
    };
    const Case cases[] = {
        {"Escape, Escape", {VK_ESCAPE, VK_ESCAPE}},
        {"Tab, Escape", {VK_TAB, VK_ESCAPE}},
        {"Tab, Escape, Escape", {VK_TAB, VK_ESCAPE, VK_ESCAPE}},
    };
    for (const Case& c : cases) {
        bool closed = false;
        boxes.Clear();
        Answer<TFQZVlastnik>([&](TFQZVlastnik* d) {
            TFQZVlastnikFrame* f = d->FQZVlastnikFrame1;
            EXPECT_EQ(Raw(f->KaStringEdit5->Text()), "8012311234") << c.Name;
            f->KaStringEdit5->SetFocus();
            VclTest::ProcessMessages();
            VclTest::TypeText("4");
            VclTest::ProcessMessages();
            for (Word key : c.Keys) {
                if (Closed(d))
                    break;
                VclTest::PressKey(key);
                VclTest::ProcessMessages();
            }
            closed = Closed(d);
        });
        Press(frame->KaSheet1, 8, 0);
        EXPECT_TRUE(closed) << c.Name;
        EXPECT_EQ(Raw(owner->GetString("Vlastnik.ICO")), "8012311234") << c.Name;
        EXPECT_EQ(Raw(owner->GetString("Vlastnik.Titul pred")), "Ing.") << c.Name;
        EXPECT_EQ(Raw(owner->GetString("Vlastnik.Jmeno")), "Jan") << c.Name;
        EXPECT_EQ(Raw(owner->GetString("Vlastnik.Prijmeni")), "Novák") << c.Name;
        EXPECT_EQ(Raw(owner->GetString("Vlastnik.Ulice")), "Nádražní") << c.Name;
        EXPECT_EQ(Raw(owner->GetString("Vlastnik.CP")), "12") << c.Name;
        EXPECT_EQ(Raw(owner->GetString("Vlastnik.CO")), "3") << c.Name;
        EXPECT_EQ(Raw(owner->GetString("Vlastnik.PSC")), "28002") << c.Name;
        EXPECT_EQ(Raw(owner->GetString("Vlastnik.Mesto")), "Kolín") << c.Name;
        EXPECT_EQ(owner->GetDword("Vlastnik.TypBudovy"), 2u) << c.Name;
        EXPECT_EQ(Raw(owner->GetString("Nazev")), "Jan Novák") << c.Name;
        EXPECT_EQ(Raw(owner->GetString("Adresa")), "Nádražní 12/3, 28002 Kolín") << c.Name;
        EXPECT_EQ(owner->GetDword("Podil 1"), 1u) << c.Name;
        EXPECT_EQ(owner->GetDword("Podil 2"), 2u) << c.Name;
        EXPECT_TRUE(owner->GetBool("IsValidated")) << c.Name;
        EXPECT_EQ(Raw(owner->GetString("Id")), "owner-1") << c.Name;
        EXPECT_EQ(owner->GetDword("Idx"), 4u) << c.Name;
    }
    EXPECT_EQ(answered, 3);

    // OK keeps a birth number typed and stored, and what it cleared.
    Answer<TFQZVlastnik>([&](TFQZVlastnik* d) {
        TypeInto(d->FQZVlastnikFrame1->KaStringEdit5, "7001011234");
        Click(d->FQZVlastnikFrame1->KaButton1);
        EXPECT_TRUE(Closed(d));
    });
    Press(frame->KaSheet1, 8, 0);
    EXPECT_EQ(answered, 4);
    EXPECT_EQ(Raw(owner->GetString("Vlastnik.ICO")), "7001011234");
    EXPECT_EQ(Raw(owner->GetString("Vlastnik.Prijmeni")), "");
    EXPECT_EQ(Raw(owner->GetString("Vlastnik.Mesto")), "");
    EXPECT_FALSE(owner->GetBool("IsValidated"));
}

// The parcel, building and unit dialogs store a field as the valuer leaves
// it, and a number stored clears what the cadastre verified: left by Escape
// or the close box, each gives its line back as it was; "OK" keeps the edit.
TEST_F(LVDialogs, AParcelBuildingOrUnitLeftByEscapeIsAsItWasBeforeTheDialog)
{
    parcel->SetByte("IsPomocnaIdent", 1);
    parcel->SetBool("IsValidated", true);
    parcel->SetString("Id", "p-1");
    parcel->SetDword("DruhPozemkuCode", 2);
    parcel->SetDword("Vymera", 812);
    building->SetString("ZpusobVyuziti", "bytový dům");
    TKaDataObject* unit = dynamic_cast<TKaDataObject*>(deed->GetList("Jednotky")->GetItem(0));
    ASSERT_NE(unit, nullptr);
    unit->SetByte("IsPomocnaIdent", 1);
    unit->SetBool("IsValidated", true);
    unit->SetDword("TypJednotkyCode", 1);
    unit->SetDword("ZpusobVyuzitiCode", 2);
    unit->SetDword("SPodil 1", 1);
    unit->SetDword("SPodil 2", 2);
    unit->SetDword("SPodil P1", 1);
    unit->SetDword("SPodil P2", 2);
    Open();

    const auto parcelAsBefore = [&](const std::string& how) {
        EXPECT_EQ(Raw(parcel->GetString("PCKmen")), "120") << how;
        EXPECT_EQ(Raw(parcel->GetString("PCPoddeleni")), "4") << how;
        EXPECT_TRUE(parcel->GetBool("IsValidated")) << how;
        EXPECT_EQ(Raw(parcel->GetString("Id")), "p-1") << how;
        EXPECT_EQ(parcel->GetDword("DruhPozemkuCode"), 2u) << how;
        EXPECT_EQ(parcel->GetDword("Vymera"), 812u) << how;
    };
    const auto buildingAsBefore = [&](const std::string& how) {
        EXPECT_EQ(Raw(building->GetString("CP")), "15") << how;
        EXPECT_EQ(Raw(building->GetString("CPAll")), "15") << how;
        EXPECT_TRUE(building->GetBool("IsValidated")) << how;
        EXPECT_EQ(Raw(building->GetString("ZpusobVyuziti")), "bytový dům") << how;
        EXPECT_EQ(Raw(building->GetString("Id")), "b-1") << how;
    };
    const auto unitAsBefore = [&](const std::string& how) {
        EXPECT_EQ(Raw(unit->GetString("CisloJednotky")), "7") << how;
        EXPECT_EQ(unit->GetDword("TypJednotkyCode"), 1u) << how;
        EXPECT_EQ(unit->GetDword("ZpusobVyuzitiCode"), 2u) << how;
    };
    // Types into the field and presses the keys (Tab with the shift given:
    // the building's number is left backwards, as Tab takes the focus into
    // its parts' sheet, which keeps Escape); "close box" closes the window
    // as its title bar's button does.
    struct Way {
        const char* Name;
        std::vector<Word> Keys;
        bool CloseBox;
    };
    const Way ways[] = {
        {"Escape, Escape", {VK_ESCAPE, VK_ESCAPE}, false},
        {"Tab, Escape", {VK_TAB, VK_ESCAPE}, false},
        {"Tab, Escape, Escape", {VK_TAB, VK_ESCAPE, VK_ESCAPE}, false},
        {"Tab, close box", {VK_TAB}, true},
    };
    const auto leave = [&](TKaForm* d, TKaMainEdit* edit, const char* typed, const Way& w, TShiftState tab) {
        edit->SetFocus();
        VclTest::ProcessMessages();
        VclTest::TypeText(typed);
        VclTest::ProcessMessages();
        for (Word key : w.Keys) {
            if (Closed(d))
                break;
            VclTest::PressKey(key, key == VK_TAB ? tab : TShiftState());
            VclTest::ProcessMessages();
        }
        if (w.CloseBox && !Closed(d)) {
            d->Close();
            VclTest::ProcessMessages();
        }
        return Closed(d);
    };
    int expected = 0;
    for (const Way& w : ways) {
        bool closed = false;
        Answer<TFQZLVPozemek>([&](TFQZLVPozemek* d) { closed = leave(d, d->PCKmen, "7", w, {}); });
        Press(frame->KaSheet3, 10, 0);
        EXPECT_EQ(answered, ++expected);
        EXPECT_TRUE(closed) << "parcel, " << w.Name;
        parcelAsBefore(std::string("parcel, ") + w.Name);

        closed = false;
        Answer<TFQZLVStavba>([&](TFQZLVStavba* d) { closed = leave(d, d->CP, "9", w, TShiftState() << ssShift); });
        Press(frame->KaSheet2, 5, 0);
        EXPECT_EQ(answered, ++expected);
        EXPECT_TRUE(closed) << "building, " << w.Name;
        buildingAsBefore(std::string("building, ") + w.Name);

        closed = false;
        Answer<TFQZLVJednotka>([&](TFQZLVJednotka* d) { closed = leave(d, d->CisloJednotky, "8", w, {}); });
        Press(frame->KaSheet4, 9, 0);
        EXPECT_EQ(answered, ++expected);
        EXPECT_TRUE(closed) << "unit, " << w.Name;
        unitAsBefore(std::string("unit, ") + w.Name);
    }

    // OK keeps the number typed and stored, and the verification it cleared.
    Answer<TFQZLVPozemek>([&](TFQZLVPozemek* d) {
        TypeInto(d->PCKmen, "121");
        Click(d->OK);
        EXPECT_TRUE(Closed(d));
    });
    Press(frame->KaSheet3, 10, 0);
    EXPECT_EQ(Raw(parcel->GetString("PCKmen")), "121");
    EXPECT_FALSE(parcel->GetBool("IsValidated"));
    Answer<TFQZLVStavba>([&](TFQZLVStavba* d) {
        TypeInto(d->CP, "16");
        Click(d->OK);
        EXPECT_TRUE(Closed(d));
    });
    Press(frame->KaSheet2, 5, 0);
    EXPECT_EQ(Raw(building->GetString("CP")), "16");
    EXPECT_EQ(Raw(building->GetString("CPAll")), "16");
    EXPECT_FALSE(building->GetBool("IsValidated"));
    EXPECT_EQ(Raw(building->GetString("ZpusobVyuziti")), "");
    Answer<TFQZLVJednotka>([&](TFQZLVJednotka* d) {
        TypeInto(d->CisloJednotky, "9");
        Click(d->OK);
        EXPECT_TRUE(Closed(d));
    });
    Press(frame->KaSheet4, 9, 0);
    EXPECT_EQ(Raw(unit->GetString("CisloJednotky")), "9");
    EXPECT_EQ(unit->GetDword("TypJednotkyCode"), 0xFFFFFFFFu);
    EXPECT_EQ(answered, expected + 3);
}

// An owner typed by hand: unticking "Zadat údaje manuálně" asks before the
// typed name and address go (No keeps them, ticked), and "Ověřit" that puts
// the cadastre's name in place of the typed one says so, naming both.
TEST_F(LVDialogs, AnOwnerTypedByHandGoesOnlyAfterAQuestionAndAVerificationSaysWhoseNameItPutsInstead)
{
    StartRelay();
    relay->SetReply("najdiOS",
                    Cp1250ToUtf8("<?xml version=\"1.0\" encoding=\"UTF-8\"?><soapenv:Envelope "
                                 "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>"
                                 "<ns1:najdiOSResponse xmlns:ns1=\"http://katastr.vestora.invalid/vyhledat/\"><result>"
                                 "<isknResponse><OSList><OS><idOS>77</idOS><opsubTyp>OFO</opsubTyp><nazev></nazev>"
                                 "<titulPred>Ing.</titulPred><jmeno>Jana</jmeno><prijmeni>Nováková</prijmeni>"
                                 "<ulice>Lipová</ulice><cisloDomovni>15</cisloDomovni><obec>Praha</obec>"
                                 "<psc>14000</psc><typCpCe>1</typCpCe></OS></OSList></isknResponse></result>"
                                 "</ns1:najdiOSResponse></soapenv:Body></soapenv:Envelope>"));
    owner->SetBool("IsManual", true);
    owner->SetBool("IsValidated", false);
    owner->SetString("Nazev", "");
    owner->SetString("Adresa", "");
    owner->SetString("Vlastnik.ICO", "8012311234");
    Open();
    Answer<TFQZVlastnik>([&](TFQZVlastnik* d) {
        TFQZVlastnikFrame* f = d->FQZVlastnikFrame1;
        TypeInto(dynamic_cast<TKaMainEdit*>(f->FindComponent("KaStringEdit4")), "Jan");
        TypeInto(dynamic_cast<TKaMainEdit*>(f->FindComponent("KaStringEdit6")), "Novák");
        TypeInto(dynamic_cast<TKaMainEdit*>(f->FindComponent("KaStringEdit16")), "Kolín");
        Click(f->KaButton1);
        EXPECT_TRUE(Closed(d));
    });
    Press(frame->KaSheet1, 8, 0);
    ASSERT_EQ(answered, 1);
    EXPECT_EQ(Raw(owner->GetString("Nazev")), "Jan Novák");

    Answer<TFQZVlastnik>([&](TFQZVlastnik* d) {
        TFQZVlastnikFrame* f = d->FQZVlastnikFrame1;
        // Unticked and answered No: nothing goes, the box stays ticked.
        boxes.Clear();
        boxes.answers = {KaBox::IdNo};
        Click(f->Manual, 6, 10);
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.captions[0], "Dotaz");
        EXPECT_EQ(boxes.texts[0],
                  "Po zrušení volby „Zadat údaje manuálně“ se ručně zadané údaje vlastníka (jméno a adresa) "
                  "smažou; doplní je až ověření v katastru nemovitostí tlačítkem „Ověřit“.\n\n"
                  "Chcete ručně zadané údaje smazat?");
        EXPECT_TRUE(owner->GetBool("IsManual"));
        EXPECT_TRUE(f->Manual->GetChecked());
        EXPECT_EQ(Raw(owner->GetString("Vlastnik.Jmeno")), "Jan");
        EXPECT_EQ(Raw(owner->GetString("Vlastnik.Mesto")), "Kolín");
        EXPECT_TRUE(dynamic_cast<TControl*>(f->FindComponent("KaStringEdit4"))->Enabled());
        EXPECT_FALSE(f->Overit->Enabled());
        Shot(d, "qz_lv_owner_manual_kept");
        // Unticked and answered Yes: the typed entries go.
        boxes.Clear();
        boxes.answers = {KaBox::IdYes};
        Click(f->Manual, 6, 10);
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_FALSE(owner->GetBool("IsManual"));
        EXPECT_EQ(Raw(owner->GetString("Vlastnik.Jmeno")), "");
        EXPECT_EQ(Raw(owner->GetString("Vlastnik.Mesto")), "");
        // "Ověřit": the cadastre's person of that birth number, told.
        boxes.Clear();
        Click(f->Overit);
        EXPECT_TRUE(owner->GetBool("IsValidated"));
        EXPECT_EQ(Raw(owner->GetString("Nazev")), "Ing. Jana Nováková");
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.captions[0], "Ověření v KN");
        EXPECT_EQ(boxes.texts[0],
                  "Ověření v katastru nemovitostí nahradilo jméno vlastníka „Jan Novák“ jménem „Ing. Jana "
                  "Nováková“, které katastr uvádí u rodného čísla 8012311234. Pokud jde o jiného vlastníka, "
                  "opravte rodné číslo nebo IČO, případně zadejte údaje ručně (Zadat údaje manuálně).");
        // Verified again with the same name: nothing to tell.
        owner->SetBool("IsValidated", false);
        boxes.Clear();
        Click(f->Overit);
        EXPECT_TRUE(boxes.texts.empty());
    });
    Press(frame->KaSheet1, 8, 0);
    EXPECT_EQ(answered, 2);
}

// "Ověřit v katastru nemovitostí" at the foot of the page verifies every
// owner not yet verified: each owner whose line showed another name than the
// one the cadastre gives is told in one box, old and new name side by side;
// an owner whose name stays, one entered by hand and one without a name are
// not. One owner renamed is told in the owner dialog's own words, also by
// the line's own "Ověřit v KN".
TEST_F(LVDialogs, TheWholeDeedsVerificationTellsEveryOwnerWhoseNameItReplaced)
{
    StartRelay();
    // The cadastre knows one person and one company under whatever number
    // is asked.
    relay->SetReply("najdiOS",
                    Cp1250ToUtf8("<?xml version=\"1.0\" encoding=\"UTF-8\"?><soapenv:Envelope "
                                 "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>"
                                 "<ns1:najdiOSResponse xmlns:ns1=\"http://katastr.vestora.invalid/vyhledat/\"><result>"
                                 "<isknResponse><OSList><OS><idOS>77</idOS><opsubTyp>OFO</opsubTyp><nazev></nazev>"
                                 "<titulPred>Ing.</titulPred><jmeno>Jana</jmeno><prijmeni>Nováková</prijmeni>"
                                 "<ulice>Lipová</ulice><cisloDomovni>15</cisloDomovni><obec>Praha</obec>"
                                 "<psc>14000</psc><typCpCe>1</typCpCe></OS><OS><idOS>88</idOS><opsubTyp>OPO"
                                 "</opsubTyp><nazev>Stavby Novák s.r.o.</nazev><ico>{{ico}}</ico>"
                                 "<ulice>Dlouhá</ulice><cisloDomovni>3</cisloDomovni><obec>Brno</obec>"
                                 "<psc>60200</psc><typCpCe>1</typCpCe></OS></OSList></isknResponse></result>"
                                 "</ns1:najdiOSResponse></soapenv:Body></soapenv:Envelope>"));
    deed->GetList("Stavby")->Clear();
    deed->GetList("Jednotky")->Clear();
    parcel->SetBool("IsValidated", true);
    parcel->SetString("Id", "2450101");
    deed->SetBool("IsValidated", false);
    review->GetReviewData()->SetBool("IsValidated", false);
    // The first owner was typed by hand and then given back to the cadastre:
    // its line still shows the typed name.
    owner->SetBool("IsValidated", false);
    owner->SetString("Id", "");
    TKaDataObject* company = Add("Vlastnici", &DC_LV_VLASTNIK);
    company->SetDword("TypVlastnictviCode", 1);
    company->SetString("Vlastnik.ICO", "12345678");
    company->SetString("Nazev", "Novák stavby");
    TKaDataObject* same = Add("Vlastnici", &DC_LV_VLASTNIK);
    same->SetString("Vlastnik.ICO", "7001011234");
    same->SetString("Nazev", "Ing. Jana Nováková ");
    TKaDataObject* unnamed = Add("Vlastnici", &DC_LV_VLASTNIK);
    unnamed->SetString("Vlastnik.ICO", "7101011234");
    TKaDataObject* byHand = Add("Vlastnici", &DC_LV_VLASTNIK);
    byHand->SetBool("IsManual", true);
    byHand->SetString("Nazev", "Karel Dvořák");
    for (TKaDataObject* o : {company, same, unnamed, byHand}) {
        o->SetDword("Podil 1", 1);
        o->SetDword("Podil 2", 10);
    }
    Open();
    TypeInto(frame->Place->KaIntEdit3, "727181");
    boxes.Clear();

    Click(frame->KaButton2);
    EXPECT_TRUE(deed->GetBool("IsValidated"));
    EXPECT_EQ(Raw(owner->GetString("Nazev")), "Ing. Jana Nováková");
    EXPECT_EQ(Raw(company->GetString("Nazev")), "Stavby Novák s.r.o.");
    EXPECT_EQ(Raw(byHand->GetString("Nazev")), "Karel Dvořák");
    ASSERT_EQ(boxes.texts.size(), 1u) << (boxes.texts.empty() ? "" : boxes.texts[0]);
    EXPECT_EQ(boxes.captions[0], "Ověření v KN");
    EXPECT_EQ(boxes.texts[0],
              "Ověření v katastru nemovitostí nahradilo jména těchto vlastníků jmény, která uvádí katastr:\n"
              "„Jan Novák“ jménem „Ing. Jana Nováková“ (u rodného čísla 8012311234)\n"
              "„Novák stavby“ jménem „Stavby Novák s.r.o.“ (u IČO 12345678)\n"
              "Pokud jde o jiného vlastníka, opravte rodné číslo nebo IČO, případně zadejte údaje ručně (Zadat "
              "údaje manuálně).");

    // One owner renamed: the owner dialog's words.
    company->SetString("Nazev", "Novák a syn");
    company->SetBool("IsValidated", false);
    deed->SetBool("IsValidated", false);
    frame->UpdateFrame(-1, -1);
    boxes.Clear();
    Click(frame->KaButton2);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0],
              "Ověření v katastru nemovitostí nahradilo jméno vlastníka „Novák a syn“ jménem „Stavby Novák "
              "s.r.o.“, které katastr uvádí u IČO 12345678. Pokud jde o jiného vlastníka, opravte rodné číslo nebo "
              "IČO, případně zadejte údaje ručně (Zadat údaje manuálně).");

    // The line's own "Ověřit v KN" tells as well.
    const std::string janRenamed =
        "Ověření v katastru nemovitostí nahradilo jméno vlastníka „Jan Novák“ jménem „Ing. Jana Nováková“, které "
        "katastr uvádí u rodného čísla 8012311234. Pokud jde o jiného vlastníka, opravte rodné číslo nebo IČO, "
        "případně zadejte údaje ručně (Zadat údaje manuálně).";
    owner->SetString("Nazev", "Jan Novák");
    owner->SetBool("IsValidated", false);
    frame->KaSheet1->Refresh();
    boxes.Clear();
    Press(frame->KaSheet1, 9, 0);
    EXPECT_TRUE(owner->GetBool("IsValidated"));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.captions[0], "Ověření v KN");
    EXPECT_EQ(boxes.texts[0], janRenamed);

    // So does the button of an estimate of several deeds.
    Close();
    frame = nullptr;
    review->GetReviewData()->SetByte("Multi LV", 1);
    owner->SetString("Nazev", "Jan Novák");
    owner->SetBool("IsValidated", false);
    auto* multi = dynamic_cast<TFQZLVMultiFrame*>(OpenPage());
    ASSERT_NE(multi, nullptr);
    boxes.Clear();
    Click(multi->KaButton2);
    EXPECT_TRUE(owner->GetBool("IsValidated"));
    ASSERT_FALSE(boxes.texts.empty());
    EXPECT_EQ(boxes.texts.back(), janRenamed);
    EXPECT_EQ(boxes.texts.size(), 1u) << boxes.texts.front();
}

TEST_F(LVDialogs, TheParcelDialogChecksThePartNumberAndHandEntryKeepsTheCodes)
{
    parcel->SetBool("IsValidated", true);
    parcel->SetString("Id", "p-1");
    parcel->SetString("IdLV", "lv-1");
    parcel->SetString("IdStavba", "s-1");
    parcel->SetDword("DruhPozemkuCode", 0);
    parcel->SetDword("Vymera", 812);
    parcel->SetByte("IsPomocnaIdent", 1);
    Open();
    Answer<TFQZLVPozemek>([&](TFQZLVPozemek* d) {
        EXPECT_EQ(Raw(d->Caption()), "LV - Pozemek");
        EXPECT_EQ(Raw(d->Overit->Caption()), "Nahlížení do KN");
        EXPECT_FALSE(d->Overit->Enabled()) << "no viewer host is configured";
        EXPECT_FALSE(d->PCDil->Enabled());
        Shot(d, "qz_lv_parcel");
        d->Manual->SetChecked(true);
        VclTest::ProcessMessages();
        EXPECT_TRUE(d->PCDil->Enabled());
        // A typed part number is stored when the edit takes it.
        d->PCDil->SetText("10");
        EXPECT_FALSE(d->PCDil->SetData(nullptr, sopWrite));
        EXPECT_EQ(Raw(parcel->GetString("PCDil")), "");
        EXPECT_FALSE(boxes.texts.empty());
        boxes.Clear();
        d->PCDil->SetText("9");
        EXPECT_TRUE(d->PCDil->SetData(nullptr, sopWrite));
        EXPECT_EQ(Raw(parcel->GetString("PCDil")), "9");
        EXPECT_TRUE(boxes.texts.empty());
        // Unregistered: the numbers go, the auxiliary identification shows.
        d->Zapsan->SetChecked(false);
        VclTest::ProcessMessages();
        EXPECT_TRUE(d->PomocnaIdent->Visible());
        Shot(d, "qz_lv_parcel_manual");
    });
    Press(frame->KaSheet3, 10, 0);
    EXPECT_EQ(answered, 1);
    EXPECT_TRUE(parcel->GetBool("IsManual"));
    EXPECT_FALSE(parcel->GetBool("IsValidated"));
    for (const char* id : {"Id", "IdLV", "IdStavba"})
        EXPECT_EQ(Raw(parcel->GetString(id)), "") << id;
    EXPECT_EQ(parcel->GetDword("DruhPozemkuCode"), 0u);
    EXPECT_EQ(parcel->GetDword("Vymera"), 812u);
    EXPECT_EQ(Raw(parcel->GetString("PCKmen")), "");
    EXPECT_FALSE(deed->GetBool("IsValidated"));
}

TEST_F(LVDialogs, TheBuildingDialogJoinsItsPartsAndLinksAParcel)
{
    building->SetBool("IsValidated", false);
    building->SetDword("Index", 3);
    building->SetByte("IsPomocnaIdent", 1);
    building->SetString("CP", "12");
    for (const char* n : {"12", "14"}) {
        auto* part = new TKaDataClassObject(&DC_LV_CAST_STAVBY);
        part->SetString("Název", n);
        building->GetList("CastiBudovy")->Insert(part);
    }
    parcel->SetDword("Index", 5);
    parcel->SetByte("IsPomocnaIdent", 1);
    Open();
    Answer<TFQZLVStavba>([&](TFQZLVStavba* d) {
        EXPECT_EQ(Raw(d->Caption()), "LV - Stavba");
        EXPECT_FALSE(d->CP->Enabled()) << "the number comes from the parts";
        EXPECT_EQ(Raw(d->KaLabelCP->Caption()), "Číslo popisné:");
        Shot(d, "qz_lv_building");
        Click(d->OK);
        EXPECT_TRUE(Closed(d));
    });
    Press(frame->KaSheet2, 5, 0);
    EXPECT_EQ(Raw(building->GetString("CPAll")), "12,14");

    // By hand, of type 1 without a number: refused; a parcel is linked
    // through the overview.
    building->SetBool("IsManual", true);
    building->SetDword("TypStavbyCode", 1);
    building->SetString("CP", "");
    building->GetList("CastiBudovy")->Clear();
    LVRunDialog() = [&](TKaForm* form) {
        if (auto* overview = dynamic_cast<TFQZPrehledParcel*>(form)) {
            Modal(overview);
            EXPECT_FALSE(overview->KaButton1->Enabled());
            EXPECT_EQ(overview->KaListView1->Items()->Count(), 1);
            TListItem* line = overview->KaListView1->Items()->Item(0);
            EXPECT_EQ(Raw(line->Caption), "123");
            EXPECT_EQ(Raw(line->SubItems()->Strings(0)), "120/4");
            Shot(overview, "qz_lv_parcel_overview");
            VclTest::Click(overview->KaListView1, 20, overview->KaListView1->ItemRect(0).top + 4);
            VclTest::ProcessMessages();
            EXPECT_TRUE(overview->KaButton1->Enabled());
            VclTest::Click(overview->KaButton1, 4, 4);
            VclTest::ProcessMessages();
            return static_cast<int>(mrOk);
        }
        auto* d = dynamic_cast<TFQZLVStavba*>(form);
        EXPECT_NE(d, nullptr);
        if (!d)
            return static_cast<int>(mrCancel);
        Modal(d);
        EXPECT_EQ(Raw(d->KaLabelCP->Caption()), "Číslo evidenční:");
        Click(d->Pridat);
        EXPECT_EQ(d->Pozemky->Items()->Count(), 1);
        // "Smazat pozemek" waits for a selected parcel.
        EXPECT_TRUE(d->Pridat->Visible());
        EXPECT_FALSE(d->Smazat->Visible());
        VclTest::Click(d->Pozemky, 20, d->Pozemky->ItemRect(0).top + 4);
        VclTest::ProcessMessages();
        EXPECT_TRUE(d->Smazat->Visible());
        Click(d->OK);
        EXPECT_FALSE(Closed(d));
        EXPECT_EQ(boxes.texts.empty() ? std::string() : boxes.texts.back(), "Číslo evidenční musí být zadáno.");
        return static_cast<int>(mrOk);
    };
    Press(frame->KaSheet2, 5, 0);
    EXPECT_EQ(BuildingOfParcel(review.get(), 5), 3);
}

// The building of a deed in the municipality Heřmanice: the dialog offers
// the municipality's parts (from the deed's lexicon); a verification from
// the sheet puts the cadastre's house number into the sheet as into the
// dialog.
TEST_F(LVDialogs, TheBuildingDialogOffersTheMunicipalityPartsAndTheSheetShowsTheVerifiedNumber)
{
    StartRelay();
    {
        std::ifstream in(std::string(VESTORA_TEST_DATA_DIR) + "/katastr/najdiStavbu.xml", std::ios::binary);
        relay->SetReply("najdiStavbu", std::string(std::istreambuf_iterator<char>(in), {}));
    }
    deed->SetDword("Obec", 564001);
    building->SetBool("IsValidated", false);
    building->SetString("Id", "");
    building->SetByte("IsPomocnaIdent", 1);
    building->SetDword("TypStavbyCode", 2);
    building->SetDword("CastObceCode", 1001);
    building->SetString("CastObce", "Heřmanice v Lužických horách");
    building->SetString("CP", "12");
    building->SetString("CPAll", "12");
    Open();
    // The number as the sheet shows it on a line that is not being edited.
    auto shownNumber = [&] {
        TGridLine* line = frame->KaSheet2->GetLine(0);
        line->Cell(2)->SetTextComputeMinHeight(glmView);
        return Raw(line->Cell(2)->Text());
    };
    EXPECT_EQ(shownNumber(), "12");

    Answer<TFQZLVStavba>([&](TFQZLVStavba* d) {
        EXPECT_EQ(Texts(d->CastObce),
                  (std::vector<std::string>{"1002 Horní Heřmanice", "1001 Heřmanice v Lužických horách"}));
        TKaString shown;
        d->CastObce->GetText(shown);
        EXPECT_EQ(Raw(shown), "Heřmanice v Lužických horách");
        Click(d->OK);
        EXPECT_TRUE(Closed(d));
    });
    Press(frame->KaSheet2, 5, 0);
    EXPECT_EQ(answered, 1);

    // "Ověřit v KN" on the building's line: the relay answers with house 15
    // of another part of the municipality, which is not the house asked for.
    Press(frame->KaSheet2, 6, 0);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts.front(), "Stavbu nelze ověřit: katastr nemovitostí vrátil jinou stavbu, než jaká byla "
                                   "hledána (hledáno: stavba č. p. 12 v části obce s kódem 1001; vráceno: stavba "
                                   "č. p. 15 v části obce s kódem 490148). Z odpovědi nebylo nic převzato.");
    EXPECT_FALSE(building->GetBool("IsValidated"));
    EXPECT_EQ(Raw(building->GetString("CP")), "12");
    EXPECT_EQ(building->GetDword("CastObceCode"), 1001u);
    EXPECT_EQ(Raw(building->GetString("Id")), "");
    EXPECT_EQ(shownNumber(), "12");
    boxes.texts.clear();

    // The relay answers with the house asked for: verified under the number
    // and the part chosen, which the dialog still shows.
    relay->SetReply("najdiStavbu",
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soapenv:Envelope xmlns:soapenv=\"http://"
                    "schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body><ns1:najdiStavbuResponse xmlns:ns1=\"http://"
                    "katastr.vestora.invalid/vyhledat/\"><result><isknResponse><STAList><STA><idSTA>5512</idSTA>"
                    "<caobceKod>{{castObceKod}}</caobceKod><cpCe>{{cpCe}}</cpCe><idLV>88001</idLV></STA></STAList>"
                    "</isknResponse></result></ns1:najdiStavbuResponse></soapenv:Body></soapenv:Envelope>");
    Press(frame->KaSheet2, 6, 0);
    EXPECT_TRUE(boxes.texts.empty()) << (boxes.texts.empty() ? "" : boxes.texts.front());
    ASSERT_TRUE(building->GetBool("IsValidated"));
    EXPECT_EQ(Raw(building->GetString("Id")), "5512");
    EXPECT_EQ(Raw(building->GetString("CP")), "12");
    EXPECT_EQ(Raw(building->GetString("CPAll")), "12");
    EXPECT_EQ(shownNumber(), "12");
    EXPECT_EQ(building->GetDword("CastObceCode"), 1001u);
    EXPECT_EQ(Raw(building->GetString("CastObce")), "Heřmanice v Lužických horách");
    Answer<TFQZLVStavba>([&](TFQZLVStavba* d) {
        EXPECT_EQ(Raw(d->CP->Text()), "12");
        TKaString shown;
        d->CastObce->GetText(shown);
        EXPECT_EQ(Raw(shown), "Heřmanice v Lužických horách");
        Click(d->OK);
    });
    Press(frame->KaSheet2, 5, 0);
    EXPECT_EQ(shownNumber(), "12");
}

// In the deed's item dialogs each check box stands before its own caption:
// the box is drawn at the left edge of its control, the caption after it.
// The parcel's dialog shows its rows one below the other: the rows a
// registered parcel of the cadastre does not have (the auxiliary
// identification, the origin of a simplified-register parcel) leave no
// empty band, and come back in their place when they apply.
TEST_F(LVDialogs, TheParcelDialogLeavesNoEmptyBandForItsHiddenRows)
{
    parcel->SetByte("IsPomocnaIdent", 1);
    parcel->SetDword("TypParcelyCode", 0);
    parcel->SetBool("IsManual", true);
    Open();
    // The gap between two rows shown one below the other.
    const auto gap = [](TControl* upper, TControl* lower) { return lower->Top() - (upper->Top() + upper->Height()); };
    Answer<TFQZLVPozemek>([&](TFQZLVPozemek* d) {
        Shot(d, "qz_lv_parcel_rows");
        EXPECT_FALSE(d->PomocnaIdent->Visible());
        EXPECT_FALSE(d->PuvodParcely->Visible());
        EXPECT_LE(gap(d->PCKmen, d->TypParcely), 15) << "an empty band above \"Typ parcely\"";
        EXPECT_LE(gap(d->TypParcely, d->Stavba), 15) << "an empty band above \"Na pozemku budova\"";
        EXPECT_LE(gap(d->UrceniVymery, d->OK), 15) << "an empty band above the buttons";
        const int heightRegistered = d->ClientHeight();
        // Not registered: the auxiliary identification takes its row under
        // the number and the rows below move down.
        Click(d->Zapsan, 6, 10);
        ASSERT_TRUE(d->PomocnaIdent->Visible());
        EXPECT_GT(d->PomocnaIdent->Top(), d->PCKmen->Top() + d->PCKmen->Height() - 1);
        EXPECT_GT(d->TypParcely->Top(), d->PomocnaIdent->Top() + d->PomocnaIdent->Height() - 1);
        EXPECT_GT(d->ClientHeight(), heightRegistered);
        EXPECT_LE(d->UrceniVymery->Top() + d->UrceniVymery->Height(), d->OK->Top());
        EXPECT_LE(d->OK->Top() + d->OK->Height(), d->ClientHeight());
        Shot(d, "qz_lv_parcel_rows_unregistered");
        Click(d->OK);
    });
    Press(frame->KaSheet3, 10, 0);
    EXPECT_EQ(answered, 1);
}

TEST_F(LVDialogs, TheItemDialogsShowEachBoxBeforeItsCaption)
{
    Open();
    const std::string dir = std::string(VESTORA_PROGRAM_DIR) + "/../screens";
    std::filesystem::create_directories(dir);
    // White pixels (the box's inside) in the columns [from, to) of a check
    // box as it is drawn.
    auto whiteIn = [&](TKaCheckBox* box, int from, int to) {
        const std::string file = dir + "/lv_check_box.png";
        EXPECT_TRUE(SaveControlImage(box, AnsiString(file.c_str())));
        const QImage image(QString::fromStdString(file));
        int white = 0;
        for (int x = std::max(0, from); x < std::min(to, image.width()); ++x)
            for (int y = 0; y < image.height(); ++y) {
                const QColor c = image.pixelColor(x, y);
                white += c.red() >= 250 && c.green() >= 250 && c.blue() >= 250;
            }
        return white;
    };
    auto expectBoxFirst = [&](TKaCheckBox* box, const char* dialog) {
        ASSERT_NE(box, nullptr);
        const int w = box->Width();
        EXPECT_GE(whiteIn(box, 0, 20), 40) << dialog << " " << Raw(box->Caption()) << ": the box at the left";
        EXPECT_LT(whiteIn(box, w - 20, w), 10) << dialog << " " << Raw(box->Caption()) << ": no box at the right";
    };
    Answer<TFQZLVStavba>([&](TFQZLVStavba* d) {
        Shot(d, "qz_lv_building_boxes");
        for (TKaCheckBox* box : {d->Used, d->Manual})
            expectBoxFirst(box, "LV - Stavba");
        Click(d->OK);
    });
    Press(frame->KaSheet2, 5, 0);
    Answer<TFQZLVPozemek>([&](TFQZLVPozemek* d) {
        for (TKaCheckBox* box : {d->Used, d->Manual})
            expectBoxFirst(box, "LV - Pozemek");
        Click(d->OK);
    });
    Press(frame->KaSheet3, 10, 0);
    EXPECT_EQ(answered, 2);
}

TEST_F(LVDialogs, TheUnitDialogChecksItsSharesWhenItCloses)
{
    TKaDataObject* unit = dynamic_cast<TKaDataObject*>(deed->GetList("Jednotky")->GetItem(0));
    unit->SetByte("IsPomocnaIdent", 1);
    building->SetDword("Index", 3);
    deed->SetDword("KU", 600001);
    Open();
    Answer<TFQZLVJednotka>([&](TFQZLVJednotka* d) {
        EXPECT_EQ(Raw(d->Caption()), "LV - Jednotka");
        Shot(d, "qz_lv_unit");
        constexpr std::uint32_t none = 0xFFFFFFFFu;
        struct Case {
            std::uint32_t p1, p2;
            const char* refusal;
        };
        const Case cases[] = {
            {3, 2, "Hodnota spoluvlastnického podílu na společných částech domu musí být menší než 1/1"},
            {1, none, "Hodnota spoluvlastnického podílu na společných částech domu je nesprávně vyplněna"},
            {2, 3, nullptr},
            {3, 3, nullptr},
            {none, none, nullptr},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.p1) + "/" + std::to_string(c.p2));
            boxes.Clear();
            unit->SetDword("SPodil 1", c.p1);
            unit->SetDword("SPodil 2", c.p2);
            unit->SetDword("SPodil P1", 1);
            unit->SetDword("SPodil P2", 1);
            EXPECT_EQ(d->CloseQuery(), c.refusal == nullptr);
            EXPECT_EQ(boxes.texts.empty() ? std::string() : boxes.texts.back(), c.refusal ? c.refusal : "");
        }
        // The building list offers the buildings of the deed's area.
        d->Stavba->UpdateParams();
        ASSERT_NE(d->Stavba->Params(), nullptr);
        EXPECT_EQ(d->Stavba->Params()[0].key, 3u);
        EXPECT_STREQ(d->Stavba->Params()[0].text, "č.p. 15, LV 123");
        // A building under construction makes the unit a hand-entered one.
        building->SetDword("TypStavbyCode", 3);
        Choose(d->Stavba, 3);
        EXPECT_FALSE(d->Manual->Visible());
        EXPECT_FALSE(d->Overit->Enabled());
        EXPECT_TRUE(d->PomocnaIdent->Visible());
    });
    Press(frame->KaSheet4, 9, 0);
    EXPECT_EQ(answered, 1);
    // The estimate's computation keeps it so.
    review->ComputeDerived();
    EXPECT_TRUE(unit->GetBool("IsStavbaRozestav"));
}

// With "dtto" ticked the land share follows a share typed for the common
// parts; unticked, the land share keeps its own value.
TEST_F(LVDialogs, TheUnitDialogsDttoCopiesANewShareToTheLandShare)
{
    TKaDataObject* unit = dynamic_cast<TKaDataObject*>(deed->GetList("Jednotky")->GetItem(0));
    unit->SetByte("IsPomocnaIdent", 1);
    unit->SetDword("SPodil 1", 1);
    unit->SetDword("SPodil 2", 25);
    unit->SetDword("SPodil P1", 4);
    unit->SetDword("SPodil P2", 7);
    unit->SetBool("SPodil dtto", false);
    Open();
    Answer<TFQZLVJednotka>([&](TFQZLVJednotka* d) {
        EXPECT_TRUE(d->SPodilP1->Enabled());
        EXPECT_EQ(Raw(d->SPodilP2->Text()), "7");
        // Ticking copies 1/25 over the land share and locks its edits.
        Click(d->Dtto, 6, 10);
        EXPECT_TRUE(unit->GetBool("SPodil dtto"));
        EXPECT_FALSE(d->SPodilP1->Enabled());
        EXPECT_EQ(unit->GetDword("SPodil P1"), 1u);
        EXPECT_EQ(unit->GetDword("SPodil P2"), 25u);
        EXPECT_EQ(Raw(d->SPodilP2->Text()), "25");
        // A new share typed for the common parts goes to the land share.
        TypeInto(d->SPodil1, "3");
        TypeInto(d->SPodil2, "40");
        EXPECT_EQ(unit->GetDword("SPodil 1"), 3u);
        EXPECT_EQ(unit->GetDword("SPodil 2"), 40u);
        EXPECT_EQ(unit->GetDword("SPodil P1"), 3u);
        EXPECT_EQ(unit->GetDword("SPodil P2"), 40u);
        EXPECT_EQ(Raw(d->SPodilP1->Text()), "3");
        EXPECT_EQ(Raw(d->SPodilP2->Text()), "40");
        EXPECT_FALSE(unit->GetBool("IsValidated")) << "a new share needs a new verification";
        // Unticked: the next share stays with the common parts.
        Click(d->Dtto, 6, 10);
        EXPECT_FALSE(unit->GetBool("SPodil dtto"));
        TypeInto(d->SPodil1, "5");
        EXPECT_EQ(unit->GetDword("SPodil 1"), 5u);
        EXPECT_EQ(unit->GetDword("SPodil P1"), 3u);
        TypeInto(d->SPodilP1, "2");
        EXPECT_EQ(unit->GetDword("SPodil P1"), 2u);
        EXPECT_EQ(unit->GetDword("SPodil 1"), 5u);
    });
    Press(frame->KaSheet4, 9, 0);
    EXPECT_EQ(answered, 1);
}

// The land-share edits are open only for a registered unit whose land
// share is not "dtto", and not in a building under construction.
TEST_F(LVDialogs, TheUnitDialogEnablesTheLandShareForARegisteredUnitWithoutDtto)
{
    struct Case {
        int registered;
        bool dtto, underConstruction;
        bool landEnabled, commonEnabled;
    };
    const Case cases[] = {
        {1, false, false, true, true},
        {1, true, false, false, true},
        {0, false, false, false, false},
        {0, true, false, false, false},
        {1, false, true, false, false},
    };
    TKaDataObject* unit = dynamic_cast<TKaDataObject*>(deed->GetList("Jednotky")->GetItem(0));
    building->SetDword("Index", 3);
    unit->SetDword("StavbaIdx", 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.registered) + (c.dtto ? " dtto" : "") + (c.underConstruction ? " rozestav" : ""));
        unit->SetByte("IsPomocnaIdent", static_cast<unsigned char>(c.registered));
        unit->SetBool("SPodil dtto", c.dtto);
        // Under construction by its building's kind.
        building->SetDword("TypStavbyCode", c.underConstruction ? 3 : 2);
        if (!frame)
            Open();
        const int before = answered;
        Answer<TFQZLVJednotka>([&](TFQZLVJednotka* d) {
            EXPECT_EQ(d->SPodilP1->Enabled(), c.landEnabled);
            EXPECT_EQ(d->SPodilP2->Enabled(), c.landEnabled);
            EXPECT_EQ(d->SPodil1->Enabled(), c.commonEnabled);
            EXPECT_EQ(d->Dtto->Enabled(), c.commonEnabled);
        });
        Press(frame->KaSheet4, 9, 0);
        EXPECT_EQ(answered, before + 1);
    }
    const int before = answered;
    // As the user: a registered unit, dtto ticked and unticked, then the
    // registration taken back.
    unit->SetByte("IsPomocnaIdent", 1);
    unit->SetBool("SPodil dtto", false);
    building->SetDword("TypStavbyCode", 2);
    unit->SetDword("SPodil 1", 2);
    unit->SetDword("SPodil 2", 9);
    unit->SetBool("IsManual", true);
    Answer<TFQZLVJednotka>([&](TFQZLVJednotka* d) {
        EXPECT_TRUE(d->SPodilP1->Enabled());
        Click(d->Dtto, 6, 10);
        EXPECT_FALSE(d->SPodilP1->Enabled());
        EXPECT_FALSE(d->SPodilP2->Enabled());
        Click(d->Dtto, 6, 10);
        EXPECT_TRUE(d->SPodilP1->Enabled());
        EXPECT_TRUE(d->SPodilP2->Enabled());
        // The registration is open to hand entry only (the unit is entered
        // by hand).
        ASSERT_TRUE(d->Zapsana->Enabled());
        Click(d->Zapsana, 6, 10);
        EXPECT_EQ(unit->GetByte("IsPomocnaIdent") & 1, 0);
        EXPECT_FALSE(d->SPodilP1->Enabled());
        EXPECT_FALSE(d->SPodil1->Enabled());
        EXPECT_EQ(unit->GetDword("SPodil 1"), 1u);
        EXPECT_EQ(unit->GetDword("SPodil 2"), 1u);
        EXPECT_EQ(unit->GetDword("SPodil P1"), 1u);
        EXPECT_EQ(unit->GetDword("SPodil P2"), 1u);
        EXPECT_TRUE(d->PomocnaIdent->Visible());
    });
    Press(frame->KaSheet4, 9, 0);
    EXPECT_EQ(answered, before + 1);
}

TEST_F(LVDialogs, TheDeedIsVerifiedAgainstTheRelayAndItsParcelOpensInTheViewer)
{
    StartRelay();
    owner->SetBool("IsManual", true);
    deed->GetList("Stavby")->Clear();
    deed->GetList("Jednotky")->Clear();
    parcel->SetString("PCKmen", "");
    parcel->SetString("PCPoddeleni", "");
    deed->SetBool("IsValidated", false);
    review->GetReviewData()->SetBool("IsValidated", false);
    // Each edit computed as the program computes it.
    qzpagestest::ComputedEdits edits(review.get());
    Open();
    // As a new user: the place by its code, a parcel typed, "Ověřit v KN".
    TypeInto(frame->Place->KaIntEdit3, "727181");
    EXPECT_EQ(deed->GetDword("KU"), 727181u);
    Reveal(frame->KaSheet3);
    Type(frame->KaSheet3, 0, 0, "120");
    Type(frame->KaSheet3, 2, 0, "4");
    EXPECT_EQ(Raw(parcel->GetString("PCKmen")), "120");
    Press(frame->KaSheet3, 11, 0);
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
    EXPECT_TRUE(parcel->GetBool("IsValidated"));
    EXPECT_EQ(Raw(parcel->GetString("Id")), "2450101");
    frame->KaSheet3->FocusOnColRow(11, 0);
    VclTest::ProcessMessages();
    auto* cell = dynamic_cast<TKaButton*>(frame->KaSheet3->FocusedEditor());
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(Raw(cell->Caption()), "Nahlížení do KN");
    EXPECT_FALSE(deed->GetBool("IsValidated")) << "one line does not verify the deed";

    // The whole deed.
    EXPECT_EQ(Raw(frame->KaButton2->Caption()), "Ověřit v katastru nemovitostí");
    Click(frame->KaButton2);
    EXPECT_TRUE(boxes.texts.empty()) << boxes.captions.front() << "|" << boxes.texts.size();
    EXPECT_EQ(Raw(frame->KaButton2->Caption()), "Úspěšně ověřeno v katastru nemovitostí");
    EXPECT_EQ(frame->KaButton2->ImageIndex(), kLVImageVerified);
    EXPECT_TRUE(deed->GetBool("IsValidated"));
    EXPECT_TRUE(frame->KaButton2->Enabled());
    // Pressed again on a verified deed: nothing goes to the relay.
    const size_t exchanges = relay->Exchanges().size();
    Click(frame->KaButton2);
    EXPECT_EQ(relay->Exchanges().size(), exchanges);

    // The verified parcel's button opens its viewer page.
    const fs::path out = FakeOpener();
    parcel->SetString("Id", "245&typ=budova 1");
    frame->KaSheet3->Refresh();
    Press(frame->KaSheet3, 11, 0);
    EXPECT_EQ(Opened(out), "1|https://nahlizeni.example.cz/ZobrazObjekt.aspx?typ=parcela&id=245%26typ%3Dbudova%201");

    // The typed parcel is in the land valuation since its edit was computed;
    // leaving the page for another one copies nothing and edits nothing.
    TKaList* land = review->GetReviewData()->GetList("Ocenění pozemku.Pozemky");
    ASSERT_EQ(land->GetSize(), 1u);
    EXPECT_EQ(Raw(land->GetItem(0)->GetInternalData()->GetString("Parcelní číslo.Kmen")), "120");
    land->Clear();
    review->Saved = true;
    TSideBarGroup* pages = window->dxSideBar1->Groups(0);
    TSideBarItem* other = nullptr;
    for (int i = 0; i < pages->ItemCount() && !other; ++i)
        if (pages->Items(i)->Caption != AnsiString("Identifikace nemovitosti"))
            other = pages->Items(i);
    ASSERT_NE(other, nullptr);
    window->dxSideBar1ItemClick(window->dxSideBar1, other);
    VclTest::ProcessMessages();
    frame = nullptr;
    EXPECT_EQ(land->GetSize(), 0u);
    EXPECT_TRUE(review->Saved);
}

}  // namespace

namespace {


TEST_F(LVDialogs, AMultiDeedEstimateOpensEachDeedInItsDialog)
{
    review->GetReviewData()->SetByte("Multi LV", 1);
    TKaDataObject* second = review->AddPart()->GetData();
    second->SetString("Název", "456");
    auto* multi = dynamic_cast<TFQZLVMultiFrame*>(OpenPage());
    ASSERT_NE(multi, nullptr);
    Answer<TFQZLV>([&](TFQZLV* d) {
        EXPECT_EQ(Raw(d->Caption()), "List vlastnictví - LV");
        EXPECT_EQ(d->FQZLVFrame1->Deed(), second);
        EXPECT_TRUE(d->FQZLVFrame1->KaPanel1->Visible()) << "the bank page passes layout -1";
        EXPECT_TRUE(d->FQZLVFrame1->KaButton3->Visible()) << "the second deed may take the first's owners";
        EXPECT_TRUE(d->FQZLVFrame1->KaButton1->Visible());
        // The dialog's own owner headings.
        EXPECT_EQ(Raw(d->FQZLVFrame1->KaSheet1->Columns()->GetItem(2)->Caption()),
                  "  Jméno a přímení / SJM / Společnost");
        EXPECT_EQ(Raw(d->FQZLVFrame1->KaSheet1->Columns()->GetItem(4)->Caption()), "VP čitatel");
        Shot(d, "qz_lv_deed_dialog");
        Click(d->FQZLVFrame1->KaButton3);
        EXPECT_EQ(second->GetList("Vlastnici")->GetSize(), 1u);
    });
    TListView* list = multi->KaDataSeq2;
    VclTest::DoubleClick(list, 40, list->ItemRect(1).top + 4);
    VclTest::ProcessMessages();
    EXPECT_EQ(answered, 1);
    // Closing the dialog leaves the estimate to verify again; the button
    // reads as on the single deed's page.
    EXPECT_FALSE(review->GetReviewData()->GetBool("IsValidated"));
    EXPECT_EQ(Raw(multi->KaButton2->Caption()), "Ověřit v katastru nemovitostí");
}

// A deed opened again from the list names its stored place in the dialog's
// choices, from the estimate's lexicon.
TEST_F(LVDialogs, AReopenedDeedNamesItsPlace)
{
    review->GetReviewData()->SetByte("Multi LV", 1);
    TKaDataObject* second = review->AddPart()->GetData();
    second->SetString("Název", "456");
    second->SetByte("Region", 51);
    second->SetByte("Okres", 5);
    second->SetDword("Obec", 564001);
    second->SetDword("KU", 640001);
    second->SetDword("Kód KU", 640001);
    second->SetDword("Kód obce", 564001);
    auto* multi = dynamic_cast<TFQZLVMultiFrame*>(OpenPage());
    ASSERT_NE(multi, nullptr);
    Answer<TFQZLV>([&](TFQZLV* d) {
        TQZLVPlace* place = d->FQZLVFrame1->Place.get();
        EXPECT_EQ(Raw(place->KaSelection4->Text()), "Liberecký kraj");
        EXPECT_EQ(Raw(place->KaSelection6->Text()), "Liberec");
        EXPECT_EQ(Raw(place->KaSelection7->Text()), "Heřmanice");
        EXPECT_EQ(Raw(place->KaSelection8->Text()), "Horní Heřmanice");
        // The choices offer the estimate's places.
        EXPECT_EQ(Texts(place->KaSelection7), (std::vector<std::string>{"564001 Heřmanice", "563889 Liberec"}));
        Shot(d, "qz_lv_deed_dialog_place");
    });
    TListView* list = multi->KaDataSeq2;
    VclTest::DoubleClick(list, 40, list->ItemRect(1).top + 4);
    VclTest::ProcessMessages();
    EXPECT_EQ(answered, 1);
    // Looking changed nothing of the place.
    EXPECT_EQ(second->GetByte("Region"), 51);
    EXPECT_EQ(second->GetByte("Okres"), 5);
    EXPECT_EQ(second->GetDword("Obec"), 564001u);
    EXPECT_EQ(second->GetDword("KU"), 640001u);
}

}  // namespace
