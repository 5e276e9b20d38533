// The tools as the user reaches them from the main window.
#include "CatalogueFixtures.h"
#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaForm.h"
#include "Kalix/controls/KaStringEdit.h"
#include "bank/model/VecnaTHU.h"
#include "model/ReviewTypeQuorvia.h"
#include "platform/lexicon/FixedLexikon.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/Menus.h"
#include "shell/ShellFixture.h"
#include "shell/ShellToolButton.h"
#include "shell/ToolCommands.h"
#include "tools/FCalc.h"
#include "tools/FKalendar.h"
#include "tools/FLexikon.h"
#include "tools/FObce.h"
#include "tools/FRTS.h"
#include "tools/FURS.h"
#include "tools/RTS.h"
#include "tools/ToolsInstall.h"
#include "tools/URS.h"
#include "support/ScopedHook.h"

using catalogue_fixture::RtsFile;
using catalogue_fixture::RtsRecord;
using catalogue_fixture::Save;
using catalogue_fixture::UrsFile;
using catalogue_fixture::WriteRts;
using catalogue_fixture::WriteUrs;
using shelltest::Native;
using shelltest::ShellFixture;

namespace {

// Each test gets its own temporary folder with urs and rts subfolders, and the options point the
// catalogue readers there. The readers and windows are globals that outlive a test, so both SetUp
// and TearDown clear them; otherwise one test's catalogue would answer in the next.
class ToolWiring : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        RegisterVecnaTHUDataClasses();
        // A reader that has loaded is returned again without a look at the folder, so it is
        // dropped before the options name the new one.
        ResetURSDatabase();
        ResetRTSDatabase();
        root = std::filesystem::path(Native(folder->Path()));
        std::filesystem::create_directories(root / "urs");
        std::filesystem::create_directories(root / "rts");
        ShellMemoryOptions().SetString("Adresar", "Adresar URS", (folder->Path() + "urs").c_str());
        ShellMemoryOptions().SetString("Adresar", "Adresar RTS", (folder->Path() + "rts").c_str());
        createServer = vestora_test::ScopedHook(TFLexikon::CreateServer, []() { return TCOMILexikonT(std::make_shared<FixedLexikon>()); });
    }
    void TearDown() override
    {
        // The runner's lambda holds references to locals of the test body, which are gone by now,
        // so it is removed before anything else runs.
        toolModalRunner.Restore();
        createServer.Restore();
        // Windows a test never opened are null here, which delete accepts.
        delete WURS;
        delete WRTS;
        delete WCalc;
        delete WKalendar;
        delete WLexikon;
        VclTest::ProcessMessages();
        ResetURSDatabase();
        ResetRTSDatabase();
        vecnaRtsCatalogue.Restore();
        pickMunicipality.Restore();
        ShellFixture::TearDown();
    }
    void WriteCatalogues()
    {
        UrsFile u;
        u.records.emplace_back();
        // URS.dat is both the presence file and a match for the mask urs*.dat, so this one file is
        // enough for a load. RTSBrno.dat does the same for RTS.
        Save((root / "urs" / "URS.dat").string(), WriteUrs(u));
        RtsFile r;
        RtsRecord top, leaf;
        leaf.level = 1;
        // The prices stand at indices 3 and 9, and the name "ocelová" also at index 3. With leaf
        // second in the records, the start-up test expects record 1 and KMCHidx 3 as defaults.
        leaf.prices = {0, 0, 0, 800, 0, 0, 0, 0, 0, 900};
        r.records = {top, leaf};
        r.nameRows = {{"", "", "", "ocelová", "", "", "", "", ""}};
        Save((root / "rts" / "RTSBrno.dat").string(), WriteRts(r));
    }
    std::filesystem::path root;
    vestora_test::ScopedHook toolModalRunner;
    vestora_test::ScopedHook vecnaRtsCatalogue;
    vestora_test::ScopedHook createServer;
    vestora_test::ScopedHook pickMunicipality;
};

}  // namespace

TEST_F(ToolWiring, EachCommandIsEnabledAndOpensItsWindowOnce)
{
    WriteCatalogues();
    // Checked before the install, so that the enabled state below can only come from InstallTools.
    EXPECT_FALSE(main->Kalkulaka1->Enabled);
    InstallTools();
    EXPECT_TRUE(boxes.boxes.empty());
    // The catalogue items stay hidden; the others have their buttons.
    EXPECT_TRUE(main->DUrs->Enabled);
    EXPECT_TRUE(main->DRts->Enabled);
    EXPECT_FALSE(main->DUrs->Visible);
    for (TShellToolButton* b : {main->BCalc, main->BCalendar, main->BLexikon})
        EXPECT_TRUE(b->Enabled());

    main->Kalkulaka1->Click();
    TFCalc* calc = WCalc;
    ASSERT_NE(calc, nullptr);
    EXPECT_TRUE(calc->Visible());
    // The menu item and the button must share one window: a second click keeps the pointer in
    // WCalc instead of making another.
    main->BCalc->Click();
    EXPECT_EQ(WCalc, calc);

    int calendarShown = 0;
    int lexiconShown = 0;
    // Stands in for the modal loop, which would otherwise wait for a user. It counts the runs by
    // window type and answers as if cancelled.
    toolModalRunner = vestora_test::ScopedHook(SetToolModalRunner, [&](TCustomForm* f) {
        if (dynamic_cast<TFKalendar*>(f))
            ++calendarShown;
        if (dynamic_cast<TFLexikon*>(f))
            ++lexiconShown;
        return int(mrCancel);
    });
    main->Kalend1->Click();
    TFKalendar* kal = WKalendar;
    ASSERT_NE(kal, nullptr);
    main->Kalend1->Click();
    EXPECT_EQ(WKalendar, kal);
    // Two clicks give two modal runs of one and the same window.
    EXPECT_EQ(calendarShown, 2);
    main->LexikonmstaobcR1->Click();
    TFLexikon* lex = WLexikon;
    ASSERT_NE(lex, nullptr);
    main->BLexikon->Click();
    EXPECT_EQ(WLexikon, lex);
    EXPECT_EQ(lexiconShown, 2);

    main->DUrs->Click();
    TFURS* urs = WURS;
    ASSERT_NE(urs, nullptr);
    main->DUrs->Click();
    EXPECT_EQ(WURS, urs);
    main->DRts->Click();
    TFRTS* rts = WRTS;
    ASSERT_NE(rts, nullptr);
    main->DRts->Click();
    EXPECT_EQ(WRTS, rts);
    // A catalogue file left out would have been reported in a box, so an empty list also shows
    // that both test files loaded.
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(ToolWiring, TheCostMethodAndThePickerAreFilledAtStartUp)
{
    WriteCatalogues();
    InstallTools();
    {
        // A new object already carries the defaults taken from the RTS catalogue, with nothing set
        // by hand.
        TKaDataClassObject method(&DC_VECNA_THU);
        EXPECT_EQ(method.GetDword("rtsJKSOidx"), 1u);
        EXPECT_EQ(method.GetByte("KMCHidx"), 3);
    }
    ASSERT_NE(QuorviaServices().PickMunicipality, nullptr);
    // The row of nulls ends the table. The expected result 10007 is the 7 of the first row plus
    // 10000.
    const TObceList places[] = {{"Lipence", "Praha", "", 7, "", 15600}, {nullptr, nullptr, nullptr, 0, nullptr, 0}};
    bool shown = false;
    // Plays the user: selects the first row, confirms it with Choose and hands back the result the
    // picker has set itself.
    toolModalRunner = vestora_test::ScopedHook(SetToolModalRunner, [&](TCustomForm* f) {
        auto* picker = dynamic_cast<TFObce*>(f);
        shown = picker != nullptr;
        picker->ListView1->SetSelected(picker->ListView1->Items()->Item(0));
        picker->Choose();
        return picker->ModalResult();
    });
    EXPECT_EQ(QuorviaServices().PickMunicipality(places), 10007);
    EXPECT_TRUE(shown);
}

// A missing presence file gives no reader and is no error, so no window opens and no box appears.
// The defaults then fall to 0 and 0, against 1 and 3 with the catalogues written.
TEST_F(ToolWiring, WithoutCataloguesTheCommandsDoNothingAndTheMethodTakesZeros)
{
    InstallTools();
    main->DUrs->Click();
    main->DRts->Click();
    EXPECT_EQ(WURS, nullptr);
    EXPECT_EQ(WRTS, nullptr);
    EXPECT_TRUE(boxes.boxes.empty());
    TKaDataClassObject method(&DC_VECNA_THU);
    EXPECT_EQ(method.GetDword("rtsJKSOidx"), 0u);
    EXPECT_EQ(method.GetByte("KMCHidx"), 0);
}

TEST_F(ToolWiring, TheCalculatorTransfersIntoTheLastDataField)
{
    InstallTools();
    SetToolProgramFolder(TKaString(VESTORA_PROGRAM_DIR) + "/");
    static DataItem items[] = {{"Objem", DT_DOUBLE, 0, 0, 0, 1, nullptr}, {nullptr, DT_NONE, 0, 0, 0, 0, nullptr}};
    static TKaDataClass cls("DC_WIRING_TARGET_TEST", 0, items, 0, nullptr, nullptr);
    TKaDataClassObject data(&cls);
    // The data must be pending before the form is created, since the form picks it up then; the
    // field's reference "Objem" is resolved against it.
    SetPendingFormData(&data, nullptr);
    auto* form = CreateComponent<TKaForm>(static_cast<TComponent*>(nullptr));
    auto* field = new TKaDoubleEdit(form);
    field->SetParent(form);
    field->SetReference("Objem");
    // Makes the field the active edit control. This has to precede the click, because the
    // calculator takes its target when it opens.
    vestora_test::ScopedHook activeEditControl(TFMainWindow::ActiveEditControl, field);
    main->Kalkulaka1->Click();
    ASSERT_NE(WCalc, nullptr);
    EXPECT_EQ(WCalc->Target(), field);
    WCalc->SetMode(true);
    // The solid is looked up by name, so the test does not depend on its place in the table.
    for (std::size_t i = 0; i < SolidTable().size(); ++i)
        if (std::string(SolidTable()[i].Name) == "Hranol")
            WCalc->ChooseSolid(static_cast<int>(i));
    WCalc->ParamEdits[0]->SetText("10");
    WCalc->ParamEdits[1]->SetText("8");
    WCalc->ParamEdits[2]->SetText("3");
    // Adding puts 10 * 8 * 3 = 240 into the result; the transfer then writes it through the field
    // into the data object and hides the calculator.
    WCalc->BPridat->Click();
    WCalc->PrenestVysledek->Click();
    EXPECT_DOUBLE_EQ(data.GetDouble("Objem"), 240.0);
    EXPECT_FALSE(WCalc->Visible());
    // The hook still hands out the field, which is deleted with its form, so it goes first.
    activeEditControl.Restore();
    SetToolProgramFolder(TKaString());
    delete form;
}
