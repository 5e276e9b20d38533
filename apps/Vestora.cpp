// Vestora: the valuation program.
//
// The shell reaches the frames, the bank pages and the other modules above
// it only through the slots of its start-up; the program fills them here,
// where every module is linked in.
#include "bank/model/QZIdentificationCheck.h"
#include "bank/model/QZOdhad.h"
#include "bank/model/QZOutputView.h"
#include "bank/model/QZReviewType.h"
#include "bank/pages/BankPagesInstall.h"
#include "bank/pages/EFilingCommand.h"
#include "photo/FFotoEditorMDI.h"
#include "bank/pages/FKatastrEval.h"
#include "bank/pages/FXSDEval.h"
#include "bank/pages/XmlExportFlow.h"
#include "frames/buildings/BuildingFrames.h"
#include "frames/buildings/EditorVybaveni.h"
#include "frames/land/GrowthFrames.h"
#include "frames/land/LandFrames.h"
#include "model/ReviewTypes.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/LargeBlocks.h"
#include "shell/CrashReport.h"
#include "shell/FMailForm.h"
#include "shell/ImportPlugins.h"
#include "shell/FMainWindow.h"
#include "shell/FObjekt.h"
#include "shell/FStrankaOptionsFrame.h"
#include "shell/OptionGroups.h"
#include "shell/OptionPages.h"
#include "shell/Options.h"
#include "shell/VestoraVersion.h"
#include "Kalix/richtext/KaColorPickButton.h"
#include "Kalix/core/Kastream.h"
#include "shell/Startup.h"
#include "shell/UpdateCheck.h"
#include "shell/XmlOutput.h"
#include "tools/FZasobnikEdit.h"
#include "tools/ToolsInstall.h"
#include "shell/FZasobnik.h"
#include "shell/ZasobnikTextu.h"

namespace {

// The equipment store the building frames offer their descriptions from.
TEditorVybaveni& EquipmentStore()
{
    static TEditorVybaveni store;
    return store;
}

// The forms and commands that follow the main window.
void CreateSecondaryForms()
{
    CreateKatastrForms(Application);
    FXSDEval = CreateComponent<TFXSDEval>(Application);
    XmlOutputServices().Finish = [](TKaXSDExporter& exporter, bool exported, const TKaString& checkText) {
        return FinishXmlExport(exporter, exported, checkText, *FXSDEval, true).Kept;
    };
    XmlOutputServices().CheckIdentification = [](TKaReview* review, TKaDataObject*, TKaConsistList& list) {
        ValidateXmlIdentifications(review, list);
    };
    InstallObjectWindow();
    InstallFotoEditorWindow();
    InstallBuildingFrames(&EquipmentStore());
    InstallLandFrames();
    if (FMainWindow) {
        InstallMailCommands(FMainWindow);
        InstallUpdateCommand(FMainWindow);
        InstallXmlOutput(FMainWindow);
        InstallEFiling(FMainWindow);
        InstallTools();
        InstallTextStoreCommands(FMainWindow);
    }
}

// The options window's pages that come from other modules.
void WireOptionPages()
{
    SetStrankaPageFactory([](TComponent* owner) -> TKaFrame* { return new TFStrankaOptionsFrame(owner); });
    SetOptionsColorPickerFactory([](TComponent* owner, TWinControl* parent, const char* reference) -> TWinControl* {
        auto* pick = new TKaColorPick(owner);
        pick->SetParent(parent);
        pick->SetReference(reference);
        return pick;
    });
}

// The two user stores: the equipment texts the building frames offer and the
// text store of the rich texts, loaded at start-up and saved at shut-down.
void WireUserStores(TStartupServices& s)
{
    RegisterZasobnikClasses();
    s.LoadEquipmentStores = [] {
        if (TKaDataObject* program = GetOptionGroup(OG_PROGRAM))
            EquipmentStore().EvCount = program->GetByte("EV count");
        EquipmentStore().Load();
    };
    s.SaveEquipmentStores = [] { EquipmentStore().Save(); };
    s.LoadTextStore = [] {
        if (ZasobnikTextu)
            ZasobnikTextu->Load();
    };
    s.SaveTextStore = [] {
        // The text typed into the editor's entry goes in first: the store
        // may be written while the editor is still open (at a termination,
        // when the display went away).
        if (WZasobnikEdit)
            WZasobnikEdit->CommitText();
        if (ZasobnikTextu)
            ZasobnikTextu->Save();
    };
}

void WireProgram()
{
    WireOptionPages();
    InstallEditOptionSwitches();
    InstallGrowthFrames();
    // The bank's review type with its behaviour, and the bank's pages.
    RegisterQuorviaReviewType();
    InstallBankPages();
    TStartupServices& s = StartupServices();
    s.CreateSecondaryForms = &CreateSecondaryForms;
    InstallImportPlugins();
    s.CheckReviewVariants = &CheckReviewTypeVariants;
    WireUserStores(s);
    s.ProgramReady = &OfferCrashReport;
    // The e-filing register: read at start-up (moving an older version's copy
    // from the program folder), written at shut-down.
    WireEFilingRegister(s);
    // The bank's estimate reads the program options and records the version.
    SetQZOptionGroupProvider([](int group) { return GetOptionGroup(static_cast<unsigned char>(group)); });
    const TVestoraVersion& running = RunningVersion();
    QZProgramVersionSettings() = {running.Major, running.Minor, running.Release, running.Build};
}

}  // namespace

int main(int argc, char** argv)
{
    // Before anything takes a large block: the photo editor's first
    // brightness took 130-200 ms with blocks mapped anew each time, 60-70
    // ms with them kept.
    KeepLargeBlocksForReuse();
    InstallCrashReporter();
    WireProgram();
    return VestoraMain(argc, argv);
}
