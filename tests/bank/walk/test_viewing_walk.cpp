// Viewing a document leaves it saved. Every document of the test data
// (decree reviews and bank estimates) is opened with "Otevřít" in the
// program's windows, wired as its start-up wires them; every page of its
// side bar is shown, every object's window opened as the lists open it and
// closed with its close box, and the report shown with "Prohlédnout odhad".
// The output commands that check the review first are chosen as well:
// "Tisk" (its dialog left with "Storno"), "Výstup do XML" (the file named in
// its dialog) and, for an estimate, "Odeslat na Vuvivir" (stopped before anything goes out:
// the computer is offline). The document is still saved afterwards: "Konec"
// with auto-save off asks nothing and leaves its file as it was. A result window of "Ocenit objekt" that
// nobody edited closes without a question as well.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BankWalkFixture.h"
#include "StoredItems.h"
#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaPageControl.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/richtext/KaRichText.h"
#include "bank/pages/FKatastrEval.h"
#include "bank/pages/FQZJednotky.h"
#include "bank/pages/FQZLVFrame.h"
#include "bank/pages/FQZProtokoly.h"
#include "bank/pages/FQZTitulniStrana.h"
#include "bank/pages/FVecnaTrh.h"
#include "bank/pages/FPodlaziFrameVecna.h"
#include "bank/pages/MQZVecnaFrame.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/lists/KaSheet.h"
#include "bank/pages/QZValuePages.h"
#include "frames/buildings/BuildingFrames.h"
#include "frames/buildings/EditorVybaveni.h"
#include "frames/buildings/FDomekFrame.h"
#include "frames/buildings/FKorekceKPFrame.h"
#include "frames/buildings/FOpotrebeniFrame.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "methods/BuildingElements.h"
#include "methods/PorovnavaciMetoda.h"
#include "model/Posudek.h"
#include "frames/buildings/FPorovTrh.h"
#include "frames/land/GrowthFrames.h"
#include "frames/land/LandFrames.h"
#include "bank/pages/EFilingCommand.h"
#include "bank/pages/FQZRangeControl.h"
#include "photo/FFotoEditorMDI.h"
#include "platform/net/Connectivity.h"
#include "platform/vcl/Dialogs.h"
#include "platform/richedit/WPRichText.h"
#include "platform/win/Codepage.h"
#include "platform/vcl/MenuBar.h"
#include "shell/CodeBookProvider.h"
#include "shell/FObjekt.h"
#include "shell/FOptions.h"
#include "shell/OptionPages.h"
#include "shell/OptionsShellAccess.h"
#include "shell/FTextEditor.h"
#include "shell/AutoSave.h"
#include "shell/FTisk.h"
#include "shell/MTextEditorFrame.h"
#include "shell/ObjectValuation.h"
#include "shell/SideBar.h"
#include "shell/XmlOutput.h"
#include "support/TestStrings.h"

using vestora_test::Utf8;

namespace {

namespace fs = std::filesystem;

std::string ViewedFileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ViewingWalk : public bankwalk::MainWindowWalk {
protected:
    ViewingWalk() : MainWindowWalk("vestora_viewing_walk", 1200, 900) {}
    void SetUp() override
    {
        MainWindowWalk::SetUp();
        InstallBankPages();
        InstallGrowthFrames();
        InstallObjectWindow();
        InstallFotoEditorWindow();
        InstallBuildingFrames(&store);
        InstallLandFrames();
        main->InstallConfigHooks();
        InstallXmlOutput(main);
        InstallEFiling(main);
        ShellMemoryOptions().SetBool("Program", "Auto save", false);
        // Nothing goes to a network: the filing finds the computer offline.
        online = vestora_test::ScopedHook(net::SetOnlineCheck, [] { return false; });
    }
    void TearDown() override
    {
        MainWindowWalk::TearDown();
        online.Restore();
        Application->ClearTerminated();
    }

    // The objects whose windows the review's lists open: the alternatives'
    // objects of a decree review, the estimate's objects of a bank estimate.
    static std::vector<TKaObject*> Objects(TKaReview* review)
    {
        std::vector<TKaObject*> objects;
        for (unsigned short a = 0; a < review->GetAlternativeCount(); ++a)
            if (TKaAlternative* alternative = review->GetAlternative(a))
                for (unsigned short o = 0; o < alternative->GetObjectCount(); ++o)
                    if (TKaObject* object = alternative->GetObject(o))
                        objects.push_back(object);
        for (const char* bundle : {"Objects", "ObjectsF"}) {
            if (review->GetReviewData()->TestData(bundle) != DT_BUNDLE)
                continue;
            TKaList* list = review->GetReviewData()->GetBundle(bundle);
            for (unsigned short i = 0; list && i < list->GetSize(); ++i)
                if (auto* object = dynamic_cast<TKaObject*>(list->GetItem(i)))
                    objects.push_back(object);
        }
        return objects;
    }
    static int ObjectWindows()
    {
        int n = 0;
        for (int i = 0; i < Screen->FormCount(); ++i)
            n += dynamic_cast<TFObjekt*>(Screen->Forms(i)) != nullptr;
        return n;
    }
    TFTextEditor* ActiveTextWindow() const
    {
        return dynamic_cast<TFTextEditor*>(KalixBasedApplication->GetActiveWindow());
    }

    // Every page, every object's window and the preview, as a valuer looks
    // through the document without typing anything.
    void ViewEverything(TKaReview* review, const std::string& name)
    {
        TFPosudekBar* w = Window(review);
        ASSERT_NE(w, nullptr) << name;
        TSideBarGroup* pages = w->dxSideBar1->Groups(0);
        for (int i = 0; i < pages->ItemCount(); ++i) {
            VclTest::ShowAndActivate(main);
            KalixBasedApplication->ChangeActiveWnd(w);
            const TRect r = w->dxSideBar1->ItemRect(pages->Items(i));
            VclTest::Click(w->dxSideBar1, r.left + 20, r.top + 10);
            VclTest::ProcessMessages();
            EXPECT_NE(w->CurrentPage(), nullptr) << name << ": page " << Utf8(AnsiString(pages->Items(i)->Caption));
        }
        for (TKaObject* object : Objects(review)) {
            TFObjekt* window = OpenObjectWindow(object, w, nullptr);
            ASSERT_NE(window, nullptr) << name;
            VclTest::ProcessMessages();
            EXPECT_NE(window->MethodFrame(), nullptr) << name << ": " << Utf8(object->GetData()->GetString("Name"));
            // The close box; a finding of the check is left for later.
            vestora_test::Boxes no(KaBox::IdNo);
            VclTest::CloseWindow(window);
            VclTest::ProcessMessages();
            ASSERT_EQ(ObjectWindows(), 0) << name << ": " << Utf8(object->GetData()->GetString("Name"));
        }
        TFTextEditor* preview = Preview(review);
        ASSERT_NE(preview, nullptr) << name;
        VclTest::CloseWindow(preview);
        VclTest::ProcessMessages();
        EXPECT_EQ(ActiveTextWindow(), nullptr) << name;
        CheckedOutputs(review, name);
    }
    // A command of the menu "Výstup", enabled there, chosen with the
    // review's window active.
    void Choose(TKaReview* review, TMenuItem* item, const std::string& name)
    {
        VclTest::ShowAndActivate(main);
        KalixBasedApplication->ChangeActiveWnd(Window(review));
        VclTest::ProcessMessages();
        main->MenuBar1->OpenMenu(main->Vstup1);
        ASSERT_TRUE(item->Visible && item->Enabled) << name << ": " << Utf8(AnsiString(item->Caption));
        item->Click();
        VclTest::ProcessMessages();
    }
    // The output commands that run the review's check first, answered as a
    // valuer answers them; the boxes they show are answered with their
    // default button.
    void CheckedOutputs(TKaReview* review, const std::string& name)
    {
        const bool bank = std::string(review->GetReviewType()->Name) == "REV_QUORVIA";
        // The title deeds verified in the cadastre in this session (not
        // stored with the file), so that a bank estimate's outputs go past
        // the identification check.
        if (bank)
            review->GetReviewData()->SetBool("IsValidated", true);

        // "Tisk ...": the check, the report, then the print dialog, left
        // with "Storno".
        int printDialogs = 0;
        vestora_test::ScopedHook printDialog(SetPrintDialogRunner, [&](TFTisk*) {
            ++printDialogs;
            return static_cast<int>(mrCancel);
        });
        Choose(review, main->MPrint, name);
        printDialog.Restore();
        EXPECT_EQ(printDialogs, 1) << name;

        // "Výstup do XML": the file named in its dialog, beside the review.
        const fs::path xml = dir / (fs::path(name).stem().string() + ".xml");
        vestora_test::ScopedHook fileDialog(SetFileDialogHandler, [&](TOpenDialog* d) {
            d->FileName = AnsiString(Utf8ToCp1250(xml.string()).c_str());
            return true;
        });
        boxes.boxes.clear();
        Choose(review, main->VstupdoXML1, name);
        fileDialog.Restore();
        // The check's findings, or the outcome of the file.
        EXPECT_FALSE(boxes.boxes.empty()) << name;
        fs::remove(xml);

        // "Odeslat na Vuvivir": the bank's command, not offered for a
        // decree review.
        if (!bank) {
            VclTest::ShowAndActivate(main);
            KalixBasedApplication->ChangeActiveWnd(Window(review));
            VclTest::ProcessMessages();
            main->MenuBar1->OpenMenu(main->Vstup1);
            EXPECT_FALSE(main->ExportdoXML1->Enabled) << name;
            return;
        }
        // For an estimate: the range check answered "OK", then the
        // review's check; a filing that passes it stops at the connection.
        platformBoxes.Boxes.clear();
        vestora_test::ScopedHook ranges(TFQZRangeControl::ModalRunner,
                                        [](TFQZRangeControl*) { return static_cast<int>(mrOk); });
        boxes.boxes.clear();
        Choose(review, main->ExportdoXML1, name);
        ranges.Restore();
        // A bank estimate is checked, and told why it is not sent (its
        // findings, or the connection); a decree review is no estimate for
        // the bank.
        EXPECT_EQ(!boxes.boxes.empty() || !platformBoxes.Boxes.empty(), bank) << name;
    }
    // "Prohlédnout odhad" of the menu "Výstup" (enabled there), with the
    // review's window active: the preview's window, or null.
    TFTextEditor* Preview(TKaReview* review)
    {
        VclTest::ShowAndActivate(main);
        KalixBasedApplication->ChangeActiveWnd(Window(review));
        main->MenuBar1->OpenMenu(main->Vstup1);
        if (!(main->MPreview->Visible && main->MPreview->Enabled))
            return nullptr;
        main->MPreview->Click();
        VclTest::ProcessMessages();
        return ActiveTextWindow();
    }
    // "Uložit" of the menu "Soubor", with the review's window active.
    void Save(TKaReview* review)
    {
        VclTest::ShowAndActivate(main);
        KalixBasedApplication->ChangeActiveWnd(Window(review));
        main->MenuBar1->OpenMenu(main->BSoubor);
        ASSERT_TRUE(main->BSave->Visible && main->BSave->Enabled);
        main->BSave->Click();
        VclTest::ProcessMessages();
    }
    // "Konec" of the menu "Soubor".
    void End()
    {
        VclTest::ShowAndActivate(main);
        main->MenuBar1->OpenMenu(main->BSoubor);
        ASSERT_TRUE(main->KOnec1->Enabled);
        main->KOnec1->Click();
        VclTest::ProcessMessages();
        Application->ClearTerminated();
    }
    TEditorVybaveni store;
    TRecordingMessageBoxUI platformBoxes;
    TScopedMessageBoxUI scopedBoxes{&platformBoxes};
    vestora_test::ScopedHook online;
};

TEST_F(ViewingWalk, ViewingEveryTestDocumentLeavesItAsItWas)
{
    std::vector<fs::path> files;
    // sample640.pos holds a review's body without the document around it
    // (the stream format's own sample): no document to open.
    for (const auto& entry : fs::directory_iterator(VESTORA_TEST_DATA_DIR "/pos"))
        if (entry.path().extension() == ".pos" && entry.path().filename() != "sample640.pos")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 14u);
    for (const fs::path& source : files) {
        const std::string name = source.filename().string();
        SCOPED_TRACE(name);
        const std::string original = ViewedFileBytes(source);
        ASSERT_FALSE(original.empty());

        // Viewed, then "Konec" with auto-save off: no question, the file as
        // it was.
        const fs::path viewed = dir / name;
        fs::copy_file(source, viewed);
        TKaReview* review = Open(viewed.string());
        ASSERT_NE(review, nullptr);
        ASSERT_TRUE(review->Saved);
        // What the review holds, item by item (its figures among them), as
        // read: a file that keeps its bytes only because nothing marked the
        // review changed would hide a change here.
        const storeditems::Items read = storeditems::Of(review);
        ViewEverything(review, name);
        EXPECT_TRUE(review->Saved);
        EXPECT_EQ(storeditems::Differences(read, storeditems::Of(review)), "") << "viewing changed the review";
        boxes.boxes.clear();
        End();
        EXPECT_TRUE(boxes.boxes.empty()) << Utf8(boxes.boxes.empty() ? TKaString() : boxes.boxes[0].Text);
        ASSERT_EQ(KalixBasedApplication->GetDocumentCount(), 0);
        EXPECT_TRUE(ViewedFileBytes(viewed) == original) << "the viewed file was written";

        // Viewed again, then "Uložit": the file keeps its bytes. The bank
        // estimates were written by the tests' own model, without the pages
        // that derive what they show (the land rows taken from the deeds,
        // the totals, the recapitulation's prices); the decree reviews were
        // saved by the program, but hold their right of way as the
        // easement's data was stored before its present version, which a
        // save writes at that version. The program's own copy of each is
        // made first, by viewing and saving it once.
        std::string expected = original;
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round == 0 ? "the program's own copy" : "viewed and saved");
            review = Open(viewed.string());
            ASSERT_NE(review, nullptr);
            ViewEverything(review, name);
            ASSERT_TRUE(review->Saved);
            Save(review);
            EXPECT_TRUE(review->Saved);
            if (round == 0)
                expected = ViewedFileBytes(viewed);
            else
                EXPECT_TRUE(ViewedFileBytes(viewed) == expected) << "saving the viewed document changed its file";
            End();
            ASSERT_EQ(KalixBasedApplication->GetDocumentCount(), 0);
        }

        fs::remove(viewed);
    }
}

// Boxes that let the main window's auto-save timer tick once, while the
// first of them waits (the timer fires in a box's message loop as it does
// anywhere); answered as the fixture answers them.
class TickingBoxes : public vestora_test::Boxes {
public:
    explicit TickingBoxes(std::function<void()> tick) : Boxes(kYesToYesNo), tick_(std::move(tick)) {}
    int ShowMessageBox(const TKaString& text, const TKaString& caption, unsigned flags) override
    {
        TickOnce();
        return Boxes::ShowMessageBox(text, caption, flags);
    }
    // The tick, unless it came already.
    void TickOnce()
    {
        if (!tick_)
            return;
        std::function<void()> tick = std::move(tick_);
        tick_ = nullptr;
        tick();
    }
    bool Ticked() const { return !tick_; }

private:
    std::function<void()> tick_;
};

// Every test document, changed and with "Auto save" on: an auto-save tick
// while "Tisk" waits on its first box (or its dialog), and while "Výstup do
// XML" waits on its first box or its file dialog, writes the document's own
// file as "Uložit" after the command writes it: nothing that the check and
// the report computed.
TEST_F(ViewingWalk, AnAutoSaveTickWhileAnOutputWaitsWritesWhatASaveWrites)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(VESTORA_TEST_DATA_DIR "/pos"))
        if (entry.path().extension() == ".pos" && entry.path().filename() != "sample640.pos")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_EQ(files.size(), 18u);
    ShellMemoryOptions().SetBool("Program", "Auto save", true);
    for (const fs::path& source : files) {
        const std::string name = source.filename().string();
        const bool bank = name.rfind("qz_", 0) == 0;
        for (const char* command : {"Tisk", "Výstup do XML"}) {
            SCOPED_TRACE(name + ", " + command);
            const fs::path file = dir / name;
            fs::copy_file(source, file, fs::copy_options::overwrite_existing);
            TKaReview* review = Open(file.string());
            ASSERT_NE(review, nullptr);
            if (bank)
                review->GetReviewData()->SetBool("IsValidated", true);
            // Changed, as an edit leaves it.
            review->Saved = false;
            const auto before = fs::last_write_time(file);
            const std::string original = ViewedFileBytes(file);
            std::string ticked;
            TickingBoxes ticking([&] {
                main->Timer->OnTimer(main->Timer);
                WaitForAutoSave();
                ticked = ViewedFileBytes(file);
            });
            if (std::string(command) == "Tisk") {
                vestora_test::ScopedHook printDialog(SetPrintDialogRunner, [&](TFTisk*) {
                    ticking.TickOnce();
                    return static_cast<int>(mrCancel);
                });
                Choose(review, main->MPrint, name);
            } else {
                const fs::path xml = dir / "vystup.xml";
                vestora_test::ScopedHook fileDialog(SetFileDialogHandler, [&](TOpenDialog* d) {
                    ticking.TickOnce();
                    d->FileName = AnsiString(Utf8ToCp1250(xml.string()).c_str());
                    return true;
                });
                Choose(review, main->VstupdoXML1, name);
                fs::remove(xml);
            }
            ASSERT_TRUE(ticking.Ticked()) << "the command waited on no box and no dialog";
            // (Bytes the file holds already are not written again.)
            ASSERT_TRUE(fs::last_write_time(file) != before || ticked == original) << "the tick did not write the file";
            ASSERT_FALSE(ticked.empty());
            review->Saved = false;
            Save(review);
            EXPECT_TRUE(ViewedFileBytes(file) == ticked) << "the tick wrote what the check computed";
            End();
            ASSERT_EQ(KalixBasedApplication->GetDocumentCount(), 0);
        }
    }
    ShellMemoryOptions().SetBool("Program", "Auto save", false);
}

// "Ocenit objekt" views the object's valuation: every object of every
// decree review valued from its window, the review is still saved and
// "Uložit" writes the bytes it had. The stored reviews hold their right of
// way as the easement's data was stored before its present version, which a
// save writes at that version: the program's own copy is made first.
TEST_F(ViewingWalk, OcenitObjektLeavesTheReviewAsStored)
{
    for (const char* decree : {"127", "173", "178", "279", "295", "325", "338", "452", "540", "640"}) {
        const std::string name = std::string("report") + decree + ".pos";
        SCOPED_TRACE(name);
        const fs::path file = dir / name;
        fs::copy_file(fs::path(VESTORA_TEST_DATA_DIR "/pos") / name, file, fs::copy_options::overwrite_existing);
        {
            TKaReview* own = Open(file.string());
            ASSERT_NE(own, nullptr);
            Save(own);
            End();
            ASSERT_EQ(KalixBasedApplication->GetDocumentCount(), 0);
        }
        const std::string original = ViewedFileBytes(file);
        TKaReview* review = Open(file.string());
        ASSERT_NE(review, nullptr);
        int valued = 0;
        for (TKaObject* object : Objects(review)) {
            TFObjekt* window = OpenObjectWindow(object, Window(review), nullptr);
            ASSERT_NE(window, nullptr);
            VclTest::ProcessMessages();
            KalixBasedApplication->ChangeActiveWnd(window);
            main->MenuBar1->OpenMenu(main->Vstup1);
            ASSERT_TRUE(main->MObject->Visible && main->MObject->Enabled);
            main->MObject->Click();
            VclTest::ProcessMessages();
            if (TFTextEditor* result = ActiveTextWindow()) {
                ++valued;
                VclTest::CloseWindow(result);
                VclTest::ProcessMessages();
            }
            vestora_test::Boxes no(KaBox::IdNo);
            VclTest::CloseWindow(window);
            VclTest::ProcessMessages();
            ASSERT_EQ(ObjectWindows(), 0);
        }
        EXPECT_GT(valued, 0);
        EXPECT_TRUE(review->Saved);
        Save(review);
        EXPECT_TRUE(ViewedFileBytes(file) == original) << "valuing an object changed the review's file";
        End();
        ASSERT_EQ(KalixBasedApplication->GetDocumentCount(), 0);
    }
}

// A decree review whose file another version of the program wrote: what it
// stores differs from what the windows of this version would make of it (a
// chalet's criteria list one row short, a garage's criterion on a step the
// decree gives no text, a municipality class taken automatically that the
// municipality no longer gives). Every object's window shown, the report
// shown and the outputs checked, the review holds item by item what it
// held, and "Konec" leaves its file as it was.
TEST_F(ViewingWalk, AReviewOfAnotherVersionIsLeftAsStoredByItsWindows)
{
    const fs::path file = dir / "report640.pos";
    fs::copy_file(VESTORA_TEST_DATA_DIR "/pos/report640.pos", file);
    TKaReview* review = Open(file.string());
    ASSERT_NE(review, nullptr);
    const std::size_t objects = Objects(review).size();
    // The objects as that version stored them.
    auto add = [&](const char* variantId, const char* name) -> TKaMethod* {
        for (TKaMSection* section : review->GetReviewType()->Sections)
            for (TKaMethodDesc* desc : section->Descriptors)
                for (TKaMVariant* v : desc->Variants)
                    if (v && std::string(v->Id) == variantId) {
                        TKaObject* object = review->GetAlternative(0)->AddObject(section);
                        object->GetData()->SetString("Name", name);
                        object->GetMethod(0)->SetDescriptor(desc);
                        object->GetMethod(0)->SetVariant(v);
                        return object->GetMethod(0);
                    }
        return nullptr;
    };
    auto volume = [](TKaDataObject* in, const char* formula) {
        auto* part = new TKaDataClassObject(&DC_OP);
        part->SetString("Nazev", "hlavní část");
        part->SetExpression("OP", TKaExpression(formula));
        in->GetList("OP")->Insert(part);
    };
    auto criteria = [](TKaDataObject* in, unsigned rows) {
        TKaList* list = in->GetList("Porovnani");
        list->Clear();
        for (unsigned i = 0; i < rows; ++i)
            list->Insert(new TKaDataClassObject(&DC_POROV_ADMIN_ITEM));
    };
    TKaMethod* chalet = add("PorovAdminChata 640", "Chata");
    ASSERT_NE(chalet, nullptr);
    TKaDataObject* in = chalet->GetInputData();
    in->SetByte("Typ porov", 2);
    volume(in, "6*5*3");
    criteria(in, 9);  // this version's chalet has 10 criteria
    TKaMethod* garage = add("PorovAdminGaraz 640", "Garáž");
    ASSERT_NE(garage, nullptr);
    in = garage->GetInputData();
    volume(in, "6*3*2,5");
    criteria(in, 10);
    // Criterion 9 "Právní vztahy" has texts for I and V only.
    dynamic_cast<TKaDataObject*>(in->GetList("Porovnani")->GetItem(8))->SetByte("Hodnota", 2);
    in->SetWord("Zatrideni", 91);
    // The derived figures worked out by the calculation (as they are stored
    // with every review the program saved), then saved.
    TFTextEditor* preview = Preview(review);
    ASSERT_NE(preview, nullptr);
    VclTest::CloseWindow(preview);
    VclTest::ProcessMessages();
    review->Saved = false;
    Save(review);
    End();
    ASSERT_EQ(KalixBasedApplication->GetDocumentCount(), 0);
    const std::string stored = ViewedFileBytes(file);

    review = Open(file.string());
    ASSERT_NE(review, nullptr);
    ASSERT_EQ(Objects(review).size(), objects + 2);
    const storeditems::Items read = storeditems::Of(review);
    ViewEverything(review, "report640.pos");
    EXPECT_TRUE(review->Saved);
    EXPECT_EQ(storeditems::Differences(read, storeditems::Of(review)), "") << "viewing changed the review";
    boxes.boxes.clear();
    End();
    EXPECT_TRUE(boxes.boxes.empty());
    ASSERT_EQ(KalixBasedApplication->GetDocumentCount(), 0);
    EXPECT_TRUE(ViewedFileBytes(file) == stored) << "the viewed file was written";
}

// The object window of report640's house shows its two stored construction
// rows, as stored.
TEST_F(ViewingWalk, TheHouseWindowShowsItsStoredConstructionRows)
{
    const fs::path file = dir / "report640.pos";
    fs::copy_file(VESTORA_TEST_DATA_DIR "/pos/report640.pos", file);
    TKaReview* review = Open(file.string());
    ASSERT_NE(review, nullptr);
    TKaObject* house = nullptr;
    for (TKaObject* object : Objects(review))
        if (std::string(object->GetMethod(0)->Variant->Id) == "Domek 640")
            house = object;
    ASSERT_NE(house, nullptr);
    TKaList* rows = house->GetMethod(0)->GetInputData()->GetList("Vybaveni");
    ASSERT_EQ(rows->GetSize(), 2);
    // The file stores the house's age and lives (20 of 100 years) with no
    // percentage worked out.
    TKaDataObject* wear = house->GetMethod(0)->GetInputData()->GetDataObject("Opotrebeni");
    ASSERT_EQ(wear->GetDouble("Opotrebeni"), 0.0);
    TFObjekt* window = OpenObjectWindow(house, Window(review), nullptr);
    ASSERT_NE(window, nullptr);
    VclTest::ProcessMessages();
    EXPECT_EQ(rows->GetSize(), 2);
    // The depreciation is shown, and stays as stored until the valuer edits it.
    auto* frame = dynamic_cast<TFDomekKindFrame*>(window->MethodFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(Utf8(frame->FOpotrebeniFrame1->ResultLabel->Caption()), "20,00 %");
    EXPECT_EQ(wear->GetDouble("Opotrebeni"), 0.0);
    EXPECT_EQ(house->GetMethod(0)->GetInputData()->GetList("Opotrebeni.Items")->GetSize(), 0);
    EXPECT_EQ(house->GetMethod(0)->GetInputData()->GetByte("Typ stavby"), 255);
    EXPECT_TRUE(review->Saved);
    vestora_test::Boxes no(KaBox::IdNo);
    VclTest::CloseWindow(window);
    VclTest::ProcessMessages();
    EXPECT_EQ(ObjectWindows(), 0);
}

// A justification of the KP correction typed into the house's window of
// report640 and saved: the review reopened, its house viewed and "Uložit"
// chosen, the file keeps the bytes that save gave it, the justification
// with them.
TEST_F(ViewingWalk, ATypedJustificationIsSavedAgainAsTheFileHoldsIt)
{
    const fs::path file = dir / "report640.pos";
    fs::copy_file(VESTORA_TEST_DATA_DIR "/pos/report640.pos", file);
    auto houseOf = [](TKaReview* review) -> TKaObject* {
        for (TKaObject* object : Objects(review))
            if (std::string(object->GetMethod(0)->Variant->Id) == "Domek 640")
                return object;
        return nullptr;
    };
    TKaReview* review = Open(file.string());
    ASSERT_NE(review, nullptr);
    TKaObject* house = houseOf(review);
    ASSERT_NE(house, nullptr);
    TFObjekt* window = OpenObjectWindow(house, Window(review), nullptr);
    ASSERT_NE(window, nullptr);
    VclTest::ProcessMessages();
    auto* frame = dynamic_cast<TFDomekKindFrame*>(window->MethodFrame());
    ASSERT_NE(frame, nullptr);
    TFKorekceKPFrame* kp = frame->FKorekceKPFrame1;
    ASSERT_TRUE(kp->Visible());
    // "Korekce koeficientu Kp" ticked, the percentage clicked and typed,
    // the justification clicked and typed, the percentage clicked again.
    frame->KaScrollBox1->ScrollInView(kp->KaCheckBox1);
    VclTest::ProcessMessages();
    VclTest::Click(kp->KaCheckBox1, 5, 5);
    VclTest::ProcessMessages();
    ASSERT_TRUE(kp->KaRichText1->Visible());
    frame->KaScrollBox1->ScrollInView(kp->KaRichText1);
    VclTest::ProcessMessages();
    VclTest::Click(kp->KaDoubleEdit1, 5, 5);
    VclTest::ProcessMessages();
    VclTest::TypeText("5");
    VclTest::ProcessMessages();
    VclTest::Click(kp->KaRichText1->Editor(), 20, 10);
    VclTest::ProcessMessages();
    VclTest::TypeText("Poloha u nádraží");
    VclTest::ProcessMessages();
    VclTest::Click(kp->KaDoubleEdit1, 5, 5);
    VclTest::ProcessMessages();
    TKaDataObject* input = house->GetMethod(0)->GetInputData();
    EXPECT_TRUE(input->GetBool("KP.Is korekce KP"));
    EXPECT_EQ(input->GetDouble("KP.Korekce KP"), 5.0);
    ASSERT_TRUE(input->GetRichText("KP.Zduvodneni")->GetPlainText() == TKaString("Poloha u nádraží"));
    {
        vestora_test::Boxes no(KaBox::IdNo);
        VclTest::CloseWindow(window);
        VclTest::ProcessMessages();
    }
    ASSERT_EQ(ObjectWindows(), 0);
    EXPECT_FALSE(review->Saved);
    Save(review);
    EXPECT_TRUE(review->Saved);
    const std::string saved = ViewedFileBytes(file);
    End();
    ASSERT_EQ(KalixBasedApplication->GetDocumentCount(), 0);

    // Reopened, the house's window opened and closed, saved.
    review = Open(file.string());
    ASSERT_NE(review, nullptr);
    house = houseOf(review);
    ASSERT_NE(house, nullptr);
    input = house->GetMethod(0)->GetInputData();
    EXPECT_TRUE(input->GetRichText("KP.Zduvodneni")->GetPlainText() == TKaString("Poloha u nádraží"));
    window = OpenObjectWindow(house, Window(review), nullptr);
    ASSERT_NE(window, nullptr);
    VclTest::ProcessMessages();
    {
        vestora_test::Boxes no(KaBox::IdNo);
        VclTest::CloseWindow(window);
        VclTest::ProcessMessages();
    }
    EXPECT_TRUE(review->Saved);
    EXPECT_TRUE(input->GetRichText("KP.Zduvodneni")->GetPlainText() == TKaString("Poloha u nádraží"));
    const auto before = fs::last_write_time(file);
    Save(review);
    // The file holds these bytes already: the save writes nothing.
    EXPECT_EQ(fs::last_write_time(file), before) << "Uložit wrote the same bytes again";
    EXPECT_TRUE(ViewedFileBytes(file) == saved) << "saving the reopened review changed its file";
    End();
    ASSERT_EQ(KalixBasedApplication->GetDocumentCount(), 0);
}

// The bank report lists the deeds' owners and the comparables in the
// estimate while it is built; the preview leaves the estimate's own lists as
// stored.
TEST_F(ViewingWalk, ThePreviewLeavesTheListsTheReportFillsAsStored)
{
    const fs::path file = dir / "dum.pos";
    fs::copy_file(VESTORA_TEST_DATA_DIR "/pos/qz_dum.pos", file);
    TKaReview* review = Open(file.string());
    ASSERT_NE(review, nullptr);
    TKaDataObject* estimate = review->GetReviewData();
    const char* const lists[] = {"Vlastníci stavby", "Vlastníci pozemku", "Rekapitulace.Srovnatelné nemovitosti"};
    // As the test's estimate stores them: no owner lines, no comparables.
    for (const char* path : lists)
        ASSERT_EQ(estimate->GetList(path)->GetSize(), 0) << path;
    ASSERT_GT(review->GetPartCount(), 0);
    TFTextEditor* preview = Preview(review);
    ASSERT_NE(preview, nullptr);
    // The report did list them.
    const std::string text =
        Cp1250ToUtf8(preview->FTextEditorFrame1->KaRichText1->Document().PlainText({false, true, "|"}));
    EXPECT_NE(text.find(Utf8("Dvořák")), std::string::npos);
    for (const char* path : lists)
        EXPECT_EQ(estimate->GetList(path)->GetSize(), 0) << path;
    EXPECT_TRUE(review->Saved);
    VclTest::CloseWindow(preview);
    VclTest::ProcessMessages();
}

// Auto-save switched off in "Nastavení" while a review is shown: the
// options are no edit of the review, and "Konec" asks nothing.
TEST_F(ViewingWalk, SwitchingAnOptionLeavesTheShownReviewSaved)
{
    // The shell reads the program's options, as in the program.
    vestora_test::ScopedHook store(SetShellOptions, &OptionsStoreShellOptions());
    TKaDataObject* program = GetOptionGroup(OG_PROGRAM);
    const bool wasOn = program->GetBool("Auto save");
    program->SetBool("Auto save", true);
    const fs::path file = dir / "report640.pos";
    fs::copy_file(VESTORA_TEST_DATA_DIR "/pos/report640.pos", file);
    TKaReview* review = Open(file.string());
    ASSERT_NE(review, nullptr);
    ASSERT_TRUE(review->Saved);
    main->MenuBar1->OpenMenu(main->Volby1);
    ASSERT_TRUE(main->Options1->Visible && main->Options1->Enabled);
    main->Options1->Click();
    VclTest::ProcessMessages();
    TFOptions* options = nullptr;
    for (int i = 0; i < Screen->FormCount(); ++i)
        if (auto* o = dynamic_cast<TFOptions*>(Screen->Forms(i)))
            options = o;
    ASSERT_NE(options, nullptr);
    options->PageControl1->SetActivePageIndex(1);
    VclTest::ProcessMessages();
    TKaCheckBox* autoSave = options->ProgramPage->AutoSave;
    ASSERT_TRUE(autoSave->GetChecked());
    VclTest::Click(autoSave, 5, 5);
    VclTest::ProcessMessages();
    ASSERT_FALSE(autoSave->GetChecked());
    options->OkButton->Click();
    VclTest::ProcessMessages();
    ASSERT_FALSE(ShellOptions().GetBool("Program", "Auto save"));
    EXPECT_TRUE(review->Saved);
    boxes.boxes.clear();
    End();
    EXPECT_TRUE(boxes.boxes.empty()) << Utf8(boxes.boxes.empty() ? TKaString() : boxes.boxes[0].Text);
    EXPECT_EQ(KalixBasedApplication->GetDocumentCount(), 0);
    EXPECT_TRUE(ViewedFileBytes(file) == ViewedFileBytes(VESTORA_TEST_DATA_DIR "/pos/report640.pos"));
    program->SetBool("Auto save", wasOn);
}

// "Ocenit objekt" in the object window of the estimate's building: its
// result closes untouched without a question; once typed into, it asks.
TEST_F(ViewingWalk, AnUneditedResultOfOcenitObjektClosesWithoutAQuestion)
{
    const fs::path file = dir / "dum.pos";
    fs::copy_file(VESTORA_TEST_DATA_DIR "/pos/qz_dum.pos", file);
    TKaReview* review = Open(file.string());
    ASSERT_NE(review, nullptr);
    TKaObject* building = nullptr;
    for (TKaObject* object : Objects(review))
        if (object->GetData()->GetString("Section id") == TKaString("ObjektyQZ"))
            building = object;
    ASSERT_NE(building, nullptr);
    TFObjekt* window = OpenObjectWindow(building, Window(review), nullptr);
    ASSERT_NE(window, nullptr);
    VclTest::ProcessMessages();
    const std::string unnamed = "Textový dokument - Nepojmenovaný ";
    for (const bool typed : {false, true}) {
        SCOPED_TRACE(typed ? "typed into" : "untouched");
        KalixBasedApplication->ChangeActiveWnd(window);
        main->MenuBar1->OpenMenu(main->Vstup1);
        ASSERT_TRUE(main->MObject->Visible && main->MObject->Enabled);
        main->MObject->Click();
        VclTest::ProcessMessages();
        TFTextEditor* result = ActiveTextWindow();
        ASSERT_NE(result, nullptr);
        ASSERT_FALSE(result->FTextEditorFrame1->KaRichText1->ReadOnly());
        const std::string caption = result->Caption().c_str();
        ASSERT_EQ(caption.rfind(unnamed, 0), 0u) << Utf8(caption);
        const int documents = KalixBasedApplication->GetDocumentCount();
        if (typed) {
            result->FTextEditorFrame1->KaRichText1->SetFocus();
            VclTest::ProcessMessages();
            VclTest::TypeText("Doplneno");
            VclTest::ProcessMessages();
        }
        boxes.boxes.clear();
        boxes.answers = {KaBox::IdCancel};
        VclTest::CloseWindow(result);
        VclTest::ProcessMessages();
        if (!typed) {
            EXPECT_TRUE(boxes.boxes.empty()) << Utf8(boxes.boxes.empty() ? TKaString() : boxes.boxes[0].Text);
            EXPECT_EQ(KalixBasedApplication->GetDocumentCount(), documents - 1);
            boxes.answers.clear();
            continue;
        }
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(std::string(boxes.boxes[0].Text.c_str()),
                  caption + "\r\nnení uložen, chcete jej před zavřením okna uložit?\r\n");
        EXPECT_EQ(std::string(boxes.boxes[0].Caption.c_str()), "Upozornění");
        // Cancel keeps the window and the typed text.
        EXPECT_EQ(KalixBasedApplication->GetDocumentCount(), documents);
        EXPECT_EQ(ActiveTextWindow(), result);
    }
}

// The apartment building of the test data shown as stored: its building's
// usable area is the floors' 68,5 + 84 + 40,5 + 62 = 255 m2, its units are
// listed by their numbers with the total of their prices, and showing the
// pages edits nothing.
TEST_F(ViewingWalk, TheApartmentBuildingShowsItsUsableAreaAndNumberedUnitsAsStored)
{
    const fs::path file = dir / "bytovy_dum.pos";
    fs::copy_file(VESTORA_TEST_DATA_DIR "/pos/qz_bytovy_dum.pos", file);
    TKaReview* review = Open(file.string());
    ASSERT_NE(review, nullptr);
    TFPosudekBar* w = Window(review);
    ASSERT_NE(w, nullptr);
    auto show = [&](const char* caption) -> TControl* {
        TSideBarGroup* g = w->dxSideBar1->Groups(0);
        for (int i = 0; i < g->ItemCount(); ++i)
            if (g->Items(i)->Caption == AnsiString(caption)) {
                VclTest::ShowAndActivate(main);
                KalixBasedApplication->ChangeActiveWnd(w);
                const TRect r = w->dxSideBar1->ItemRect(g->Items(i));
                VclTest::Click(w->dxSideBar1, r.left + 20, r.top + 10);
                VclTest::ProcessMessages();
                return w->CurrentPage();
            }
        return nullptr;
    };
    auto* cost = dynamic_cast<TFVecnaTrh*>(show("Stavba"));
    ASSERT_NE(cost, nullptr);
    auto* frame = dynamic_cast<TFQZVecnaFrame*>(cost->MethodFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(Utf8(frame->FPodlaziFrameVecna1->KaDoubleEditUP->Text()), "255,00");
    auto* units = dynamic_cast<TFQZJednotky*>(show("Přehled jednotek"));
    ASSERT_NE(units, nullptr);
    ASSERT_GE(units->KaSheet1->GetLineCnt(), 3);
    const char* numbers[] = {"101", "102", "103"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Utf8(units->KaSheet1->GetLine(i)->Cell(0)->Text()), numbers[i]);
    // Thousands apart by no-break spaces.
    EXPECT_EQ(Utf8(units->KaDoubleEdit1->Text()), "13\xC2\xA0" "451\xC2\xA0" "300");
    EXPECT_TRUE(review->Saved);
}

}  // namespace

