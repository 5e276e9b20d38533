// What the tests of the bank edition reached from the main window share:
// the program's modules wired as its start wires them (code books, the bank's
// methodologies, review types, options, the report engine over the program
// folder's system profile), a shown main window, a private folder for the
// files, message boxes recorded, and "Otevřít" of a file.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCodeBookProvider.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/lists/KaSheet.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kaappstatut.h"
#include "Kalix/richtext/KaReporter.h"
#include "bank/model/CodeBooks.h"
#include "bank/model/PorovnavaciHodnota.h"
#include "bank/model/QZOdhad.h"
#include "bank/model/VecnaTHU.h"
#include "bank/model/QZIdentificationCheck.h"
#include "bank/pages/BankPagesInstall.h"
#include "bank/pages/FXSDEval.h"
#include "bank/pages/MenuChoice.h"
#include "bank/pages/FQZJednotky.h"
#include "bank/pages/FQZLVFrame.h"
#include "bank/pages/FQZProtokoly.h"
#include "bank/pages/FQZTitulniStrana.h"
#include "bank/pages/FVecnaTrh.h"
#include "bank/pages/FPodlaziFrameVecna.h"
#include "bank/pages/MQZVecnaFrame.h"
#include "Kalix/controls/KaPanel.h"
#include "bank/pages/QZValuePages.h"
#include "shell/CodeBookProvider.h"
#include "bank/pages/TypeInto.h"
#include "bank/pages/XmlExportFlow.h"
#include "frames/buildings/FPorovTrh.h"
#include "frames/buildings/FPorovTrhFrame.h"
#include "frames/buildings/FPorovTrhItem.h"
#include "methods/BudovyRamce.h"
#include "model/DecreeIndex.h"
#include "model/Posudek.h"
#include "model/ReviewTypeQuorvia.h"
#include "model/ReviewTypes.h"
#include "model/ReviewView.h"
#include "platform/lexicon/Lexikon.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/FileDialogs.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Testing.h"
#include "platform/win/Codepage.h"
#include "shell/FCreateFileDialog.h"
#include "shell/FMainWindow.h"
#include "shell/FObjekt.h"
#include "shell/FPosudek.h"
#include "shell/OptionGroupGuard.h"
#include "shell/OutputCommands.h"
#include "shell/Options.h"
#include "shell/PageFields.h"
#include "shell/ShellFixture.h"
#include "shell/ShellOptions.h"
#include "shell/ShellServices.h"
#include "shell/SideBar.h"
#include "shell/StartupMainWindow.h"
#include "shell/XmlOutput.h"
#include "support/ScopedHook.h"
#include "reports/OfficeCheck.h"
#include "support/MainFormHook.h"
#include "platform/vcl/MenuBar.h"
#include "bank/model/QZReviewType.h"

namespace bankwalk {

using vestora_test::Utf8;

// The text with its times of day (and a date written with one) left out:
// two outputs made a second apart differ there only.
inline std::string WithoutTimeStamps(const std::string& text)
{
    static const std::regex stamp(R"((\d{4}-\d{2}-\d{2}T)?\d{1,2}:\d{2}(:\d{2}(\.\d+)?)?([+-]\d{2}:\d{2}|Z)?)");
    return std::regex_replace(text, stamp, "<time>");
}

// The bound control of the item among the components of the owner (and of
// the frames it owns).
inline TKaWinControl* Bound(TComponent* owner, const char* reference)
{
    for (int i = 0; i < owner->ComponentCount(); ++i) {
        TComponent* c = owner->Components(i);
        if (auto* w = dynamic_cast<TKaWinControl*>(c); w && w->Reference() == AnsiString(reference))
            return w;
        if (TKaWinControl* inner = Bound(c, reference))
            return inner;
    }
    return nullptr;
}

// The first control of the class the window shows, at any depth of its
// controls; none when it shows none.
template <class T>
T* ShownIn(TControl* window)
{
    if (auto* t = dynamic_cast<T*>(window))
        return t;
    auto* parent = dynamic_cast<TWinControl*>(window);
    for (int i = 0; parent && i < parent->ControlCount(); ++i)
        if (T* inner = ShownIn<T>(parent->Controls(i)))
            return inner;
    return nullptr;
}

class MainWindowWalk : public ::testing::Test {
protected:
    // The folder under the temporary folder and the main window's size.
    MainWindowWalk(const char* folderName, int w, int h) : folder(folderName), width(w), height(h) {}

    void SetUp() override
    {
        KeepProcessState();
        const std::string program = VESTORA_PROGRAM_DIR "/";
        SetLexikonDatabasePath(program + "Lexikon.db");
        LoadCodeBooksFrom(TKaString(program.c_str()));
        RegisterReviewTypes();
        // The bank's review type as the program registers it.
        RegisterQuorviaReviewType();
        // Code-book fields read the bank's code books, as from the program's
        // start; the title page's pictures come from the program folder.
        InstallCodeBookProvider();
        SetQZGraphicsFolder(TKaString(VESTORA_PROGRAM_DIR "/Graphics"));
        ShellMemoryOptions().Reset();
        shellOptions = vestora_test::ScopedHook(SetShellOptions, nullptr);
        optionGroups = vestora_test::ScopedHook(SetQZOptionGroupProvider, [](int group) {
            return GetOptionGroup(static_cast<unsigned char>(group));
        });
        fileDialogs = vestora_test::ScopedHook(SetFileDialogHandler, nullptr);
        Application->ClearTerminated();
        dir = std::filesystem::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") / folder;
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        main = CreateComponent<TFMainWindow>(static_cast<TComponent*>(nullptr));
        mainForm = vestora_test::ScopedMainForm(main);
        main->Timer->SetEnabled(false);
        TKaReporter* r = main->KaReporter1;
        r->ProgramDir = TKaString(program.c_str());
        r->ProfileFileName = TKaString((program + "sysprof.dat").c_str());
        r->VariantFileName = TKaString((program + "sysvar.rtf").c_str());
        r->InitProfiles(true, false);
        RegisterMainWindowReportFunctions(main);
        GetOptionGroup(OG_PRINT)->SetInt32("Profil", 1);
        // The valuer's own name and address, as the options page "Uživatel"
        // stores them (without them the check adds its notes).
        if (TKaDataObject* expert = GetOptionGroup(OG_USER)->GetDataObject("Znalec")) {
            expert->SetString("Jmeno", "Jana");
            expert->SetString("Prijmeni", "Malá");
            expert->SetString("Ulice", "Krátká");
            expert->SetString("CP", "3");
            expert->SetString("PSC", "370 05");
            expert->SetString("Mesto", "České Budějovice");
        }
        InstallPageFieldHook();
        main->SetBounds(0, 0, width, height);
        VclTest::ShowAndActivate(main);
    }
    void TearDown() override
    {
        UnwireXmlEvaluation();
        fileDialogs.Restore();
        if (KalixBasedApplication)
            for (TKaDocument* d : KalixBasedApplication->GetDocuments())
                d->Saved = true;
        if (main) {
            TCloseAction a = caFree;
            main->FormClose(main, a);
            VclTest::ProcessMessages();
            delete main;
        }
        mainForm.Restore();
        VclTest::ProcessMessages();
        if (hooksInstalled) {
            // The main window's hooks go with it: later suites run without them.
            Globals->OnControlActive = savedHooks[0];
            Globals->OnControlEdited = savedHooks[1];
            Globals->OnControlInactive = savedHooks[2];
            Globals->OnControlSelect = savedHooks[3];
            Globals->OnControlUnselect = savedHooks[4];
            Globals->OnControlDataChanged = savedHooks[5];
            Globals->OnFormActivated = savedHooks[6];
            Globals->OnDataRefresh = savedHooks[7];
            hooksInstalled = false;
        }
        optionGroups.Restore();
        std::filesystem::remove_all(dir);
        // The services and pages installed, then the options, as found.
        installed.Restore();
        options.clear();
    }
    // What the tests change of the process: every option group (a copy put
    // back at the end), the bank's and the shell's service slots, the
    // object window's hooks, the cost frame's creator, the code books'
    // provider, the comparables' dialog and photo editor.
    void KeepProcessState()
    {
        options.clear();
        for (unsigned char g = OG_ADRESAR; g <= OG_ZNALECKY_DENIK; ++g)
            options.push_back(std::make_unique<shelltest::OptionGroupGuard>(g));
        TKaVariantFrameFactory costFrame = SetVecnaTHUFrameCreator(nullptr);
        SetVecnaTHUFrameCreator(costFrame);
        installed = vestora_test::ScopedHook(QuorviaServices(), QuorviaServices());
        installed = vestora_test::ScopedHook(ShellServices(), ShellServices());
        installed = vestora_test::ScopedHook(ObjectValuation(), ObjectValuation());
        installed = vestora_test::ScopedHook(ObjectWindowHooks(), ObjectWindowHooks());
        installed = vestora_test::ScopedHook(DecreeWindowHooks(), DecreeWindowHooks());
        installed = vestora_test::ScopedHook(BuildingFrameHooks(), BuildingFrameHooks());
        installed = vestora_test::ScopedHook(TFPorovTrhFrame::ComparableDialogOpener(),
                                             TFPorovTrhFrame::ComparableDialogOpener());
        installed = vestora_test::ScopedHook(porovtrh::PhotoEditor(), porovtrh::PhotoEditor());
        installed = vestora_test::ScopedHook(SetVecnaTHUFrameCreator, costFrame);
        installed = vestora_test::ScopedHook(SetCodeBookProvider, CodeBookProvider());
    }
    std::vector<std::unique_ptr<shelltest::OptionGroupGuard>> options;
    vestora_test::ScopedHook installed;

    // A page chosen on the side bar as the user clicks it: the page shown.
    TControl* ShowPage(TKaReview* review, const char* caption)
    {
        TFPosudekBar* w = Window(review);
        if (!w)
            return nullptr;
        VclTest::ShowAndActivate(main);
        KalixBasedApplication->ChangeActiveWnd(w);
        TSideBarGroup* g = w->dxSideBar1->Groups(0);
        for (int i = 0; i < g->ItemCount(); ++i)
            if (g->Items(i)->Caption == AnsiString(caption)) {
                const TRect r = w->dxSideBar1->ItemRect(g->Items(i));
                VclTest::Click(w->dxSideBar1, r.left + 20, r.top + 10);
                VclTest::ProcessMessages();
                return w->CurrentPage();
            }
        std::string shown;
        for (int i = 0; i < g->ItemCount(); ++i)
            shown += Utf8(g->Items(i)->Caption) + "; ";
        ADD_FAILURE() << "no page " << Utf8(caption) << " among " << shown;
        return nullptr;
    }
    // The button of a sheet's line clicked as the user clicks it: the line
    // first, then the button it shows in the column (unless `reached` tells
    // that the click on the line reached it already).
    static void ClickSheetButton(TKaSheet* sheet, int column, int row, const std::function<bool()>& reached = nullptr)
    {
        TGridLine* line = sheet->GetLine(row);
        TGridColumn* col = sheet->Columns()->GetItem(column);
        ASSERT_NE(line, nullptr);
        // A window shown modally by the click on the line (it reached the
        // button the line shows there): the button is not clicked again
        // (the focus back in the list after the dialog shows it again).
        struct TModalShown : QObject {
            bool seen = false;
            bool eventFilter(QObject* o, QEvent* e) override
            {
                auto* w = qobject_cast<QWidget*>(o);
                if (e->type() == QEvent::Show && w && w->isWindow() && w->windowModality() != Qt::NonModal)
                    seen = true;
                return false;
            }
        } modal;
        qApp->installEventFilter(&modal);
        VclTest::Click(sheet, col->Left() + col->Width() / 2, line->Top() + line->Height() / 2);
        VclTest::ProcessMessages();
        qApp->removeEventFilter(&modal);
        if (modal.seen || (reached && reached()))
            return;
        TKaWinControl* button = col->EditControl();
        ASSERT_NE(button, nullptr);
        if (button->Visible())
            VclTest::Click(button, 5, 5);
    }
    // "Výčet místností" of a floor of the cost page "Stavba" clicked as the
    // user clicks it, the floors' sheet scrolled into view first.
    void ClickRoomsOfFloor(TKaReview* review, int floor, const std::function<bool()>& reached = nullptr)
    {
        auto* cost = dynamic_cast<TFVecnaTrh*>(ShowPage(review, "Stavba"));
        ASSERT_NE(cost, nullptr);
        auto* frame = dynamic_cast<TFQZVecnaFrame*>(cost->MethodFrame());
        ASSERT_NE(frame, nullptr);
        TKaSheet* floors = frame->FPodlaziFrameVecna1->KaSheet1;
        frame->KaScrollBox1->ScrollInView(floors);
        VclTest::ProcessMessages();
        int rooms = -1;
        for (int c = 0; c < floors->Columns()->Count(); ++c)
            if (floors->Columns()->GetItem(c)->StaticText == AnsiString("Výčet místností"))
                rooms = c;
        ASSERT_GE(rooms, 0);
        ClickSheetButton(floors, rooms, floor, reached);
    }
    // The dialog that stands modal now, or none.
    static TCustomForm* ModalDialog()
    {
        for (int i = 0; i < Screen->FormCount(); ++i)
            if (TCustomForm* f = Screen->Forms(i); f->Visible() && f->FormState.Contains(fsModal))
                return f;
        return nullptr;
    }
    // An entry of a choice field chosen in its menu as the user clicks it;
    // false when the menu does not offer it.
    static bool Choose(TKaSelection* field, const char* caption)
    {
        return ChooseEntry(field, [caption](TMenuItem* top) { return vestora_test::FindMenuItem(top, caption); });
    }
    // The entry `pick` finds under one of the menu's top entries (null: none
    // there), chosen as the user clicks it; false when none is found.
    static bool ChooseEntry(TKaSelection* field, const std::function<TMenuItem*(TMenuItem*)>& pick)
    {
        bool found = false;
        vestora_test::ScopedHook popups(SetPopupTracker, [&pick, &found](TPopupMenu* menu, int, int) -> TMenuItem* {
            for (int i = 0; i < menu->Items()->Count(); ++i)
                if (TMenuItem* item = pick(menu->Items()->Items(i))) {
                    found = true;
                    return item;
                }
            return nullptr;
        });
        field->Launch();
        popups.Restore();
        VclTest::ProcessMessages();
        return found;
    }
    static void Type(TWinControl* field, const char* text) { vestora_test::TypeInto(field, text); }
    static void TypeItem(TComponent* page, const char* reference, const char* text)
    {
        TKaWinControl* field = Bound(page, reference);
        ASSERT_NE(field, nullptr) << Utf8(reference);
        Type(field, text);
    }
    static void TypeCell(TKaSheet* sheet, int col, int row, const char* text)
    {
        vestora_test::TypeIntoCell(sheet, col, row, text);
    }
    // "Uložit" of the menu "Soubor" (shown and enabled there) for the
    // review's window; whether the review counts as saved after it.
    bool SaveWithTheMenu(TKaReview* review)
    {
        KalixBasedApplication->ChangeActiveWnd(Window(review));
        main->MenuBar1->OpenMenu(main->BSoubor);
        EXPECT_TRUE(main->BSave->Visible && main->BSave->Enabled);
        main->BSave->Click();
        VclTest::ProcessMessages();
        return review->Saved;
    }
    // What was entered behind the pages (as the cadastre's check or a
    // dialog enters it) taken as one edit of the active document: the
    // document changed and what follows from the edit computed.
    static void Edit()
    {
        if (Globals->OnControlDataChanged)
            Globals->OnControlDataChanged(nullptr);
    }
    // A new row of the class at the end of the owner's list.
    static TKaDataObject* Row(TKaDataObject* owner, const char* list, TKaDataClass* cls)
    {
        auto* row = new TKaDataClassObject(cls);
        owner->GetList(list)->Insert(row);
        return row;
    }

    // The bank's technician, as Volby → Nastavení → Quorvia stores him: the
    // version for the bank's technicians, the technician chosen (the
    // options are put back when the test ends).
    static void NameTheBankTechnician()
    {
        TKaDataObject* bank = GetOptionGroup(OG_QUORVIA);
        bank->SetBool("External", false);
        bank->SetByte("Interní odhad", 0);
        bank->SetBookCode("Technik ičo", "101");
        bank->SetString("Technik", "Ing. Adam Vzorový");
        bank->SetDword("IdOdh", 101);
    }

    // "Výstup do XML" wired as the program wires it: its evaluation window,
    // should it show, is read into evalShown, its caption and headline into
    // evalCaption and evalHeadline (and shot as screenshot, when named) and
    // answered NE. Put back by UnwireXmlEvaluation or the
    // fixture's end.
    void WireXmlEvaluation(const char* screenshot = nullptr)
    {
        eval.reset(CreateComponent<TFXSDEval>(static_cast<TComponent*>(nullptr)));
        TFXSDEval* window = eval.get();
        xmlOutputServices = vestora_test::ScopedHook(XmlOutputServices(), XmlOutputServices());
        XmlOutputServices().Finish = [window](TKaXSDExporter& exporter, bool exported, const TKaString& checkText) {
            return FinishXmlExport(exporter, exported, checkText, *window, true).Kept;
        };
        XmlOutputServices().CheckIdentification = [](TKaReview* review, TKaDataObject*, TKaConsistList& list) {
            ValidateXmlIdentifications(review, list);
        };
        InstallXmlOutput(main);
        closer = std::make_unique<TTimer>(nullptr);
        closer->SetInterval(10);
        closer->OnTimer = [this, screenshot](TObject*) {
            if (!eval->Visible())
                return;
            for (int i = 0; i < eval->Memo1->Lines()->Count(); ++i)
                evalShown += Utf8(eval->Memo1->Lines()->Strings(i)) + "\n";
            evalCaption = Utf8(eval->Caption());
            evalHeadline = Utf8(eval->Label1->Caption());
            if (screenshot)
                shelltest::Screenshot(eval.get(), screenshot);
            eval->SetModalResult(2);
        };
        closer->SetEnabled(true);
    }
    void UnwireXmlEvaluation()
    {
        if (closer)
            closer->SetEnabled(false);
        xmlOutputServices.Restore();
        closer.reset();
        eval.reset();
    }
    // Every page of the estimate's side bar shown once, in its order, then
    // every object's window opened and closed, as a valuer looks the
    // estimate over; after each the estimate is as saved (or unsaved) as
    // before.
    void LookThroughEverything(TKaReview* review, const std::string& name)
    {
        const bool saved = review->Saved;
        TFPosudekBar* w = Window(review);
        ASSERT_NE(w, nullptr);
        TSideBarGroup* pages = w->dxSideBar1->Groups(0);
        for (int i = 0; i < pages->ItemCount(); ++i) {
            const std::string caption = Utf8(AnsiString(pages->Items(i)->Caption));
            VclTest::ShowAndActivate(main);
            KalixBasedApplication->ChangeActiveWnd(w);
            const TRect r = w->dxSideBar1->ItemRect(pages->Items(i));
            VclTest::Click(w->dxSideBar1, r.left + 20, r.top + 10);
            VclTest::ProcessMessages();
            EXPECT_EQ(review->Saved, saved) << name << ": page " << caption;
        }
        std::vector<TKaObject*> objects;
        for (const char* bundle : {"Objects", "ObjectsF"}) {
            TKaDataObject* e = review->GetReviewData();
            TKaList* list = e->TestData(bundle) == DT_BUNDLE ? e->GetBundle(bundle) : nullptr;
            for (unsigned short i = 0; list && i < list->GetSize(); ++i)
                if (auto* object = dynamic_cast<TKaObject*>(list->GetItem(i)))
                    objects.push_back(object);
        }
        for (TKaObject* object : objects) {
            TFObjekt* window = OpenObjectWindow(object, w, nullptr);
            ASSERT_NE(window, nullptr);
            VclTest::ProcessMessages();
            EXPECT_EQ(review->Saved, saved) << name << ": object " << Utf8(object->GetData()->GetString("Name"));
            vestora_test::Boxes no(KaBox::IdNo);
            VclTest::CloseWindow(window);
            VclTest::ProcessMessages();
            EXPECT_EQ(review->Saved, saved) << name << ": object closed";
        }
    }
    // What the bank receives of the estimate: the text of "Výstup do PDF"
    // and the file "Výstup do XML" writes, with what its checks listed and
    // the boxes shown on the way. The XML is kept whatever the checks say.
    struct Sent {
        std::string pdf, xml;
    };
    // A command of the menu "Vstup" (enabled there) on the estimate's
    // window, its file dialog answered with the path, its questions with
    // Ano; the boxes it shows are recorded.
    void Output(TKaReview* review, TMenuItem* command, const std::filesystem::path& file)
    {
        KalixBasedApplication->ChangeActiveWnd(review->Window);
        VclTest::ProcessMessages();
        vestora_test::ScopedHook dialogs(SetFileDialogHandler, [&](TOpenDialog* d) {
            d->FileName = AnsiString(Utf8ToCp1250(file.string()).c_str());
            return true;
        });
        boxes.boxes.clear();
        boxes.answers = {KaBox::IdYes};
        main->MenuBar1->OpenMenu(main->Vstup1);
        ASSERT_TRUE(command->Enabled);
        command->Click();
        VclTest::ProcessMessages();
    }
    Sent WhatIsSent(TKaReview* review, const std::string& name)
    {
        Sent sent;
        const auto output = [&](TMenuItem* command, const std::filesystem::path& file) {
            Output(review, command, file);
        };
        // The PDF of a named estimate goes beside its file (it is kept under
        // the name), an unnamed one's where the dialog says.
        const std::filesystem::path kept = dir / (name + ".pdf");
        const std::filesystem::path pdf =
            review->FileName.IsEmpty()
                ? kept
                : std::filesystem::path(Cp1250ToUtf8(review->FileName.c_str())).replace_extension(".pdf");
        std::filesystem::remove(pdf);
        output(main->MPDF, pdf);
        EXPECT_TRUE(std::filesystem::exists(pdf)) << name;
        sent.pdf = officecheck::Squeeze(officecheck::Capture("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null"));
        if (pdf != kept) {
            std::error_code ignored;
            std::filesystem::rename(pdf, kept, ignored);
        }
        vestora_test::ScopedHook services(XmlOutputServices(), XmlOutputServices());
        XmlOutputServices().Finish = [&sent](TKaXSDExporter& exporter, bool, const TKaString& checkText) {
            sent.xml += exporter.GenerateBytes();
            sent.xml += "\n" + Utf8(exporter.GetErrors()) + Utf8(exporter.GetWarnings()) + Utf8(checkText);
            return true;
        };
        // The title deeds verified in the cadastre in this session (which
        // the file does not keep).
        review->GetReviewData()->SetBool("IsValidated", true);
        output(main->VstupdoXML1, dir / (name + ".xml"));
        for (const auto& box : boxes.boxes)
            sent.xml += "\n" + Utf8(box.Caption) + ": " + Utf8(box.Text);
        // Should the command's check stop it, the export it would run.
        if (sent.xml.find("<?xml") == std::string::npos) {
            sent.xml += "\n";
            XmlOutput().ExportReview(TReviewView::Of(*review),
                                     TKaString(Utf8ToCp1250((dir / (name + "_export.xml")).string()).c_str()));
        }
        return sent;
    }
    std::unique_ptr<TFXSDEval> eval;
    std::unique_ptr<TTimer> closer;
    vestora_test::ScopedHook xmlOutputServices;
    std::string evalShown, evalCaption, evalHeadline;
    // The main window's hooks, as the program installs them at its start
    // (what the menus offer follows the active window); put back when the
    // test ends.
    void InstallMainWindowHooks()
    {
        savedHooks = {Globals->OnControlActive,    Globals->OnControlEdited,      Globals->OnControlInactive,
                      Globals->OnControlSelect,    Globals->OnControlUnselect,    Globals->OnControlDataChanged,
                      Globals->OnFormActivated,    Globals->OnDataRefresh};
        hooksInstalled = true;
        main->InstallConfigHooks();
    }
    std::array<TKaControlHook, 8> savedHooks{};
    bool hooksInstalled = false;
    static TFPosudekBar* Window(TKaReview* review) { return dynamic_cast<TFPosudekBar*>(review->Window); }
    // "Nový odhad QZ" chosen in the menu "Soubor" (enabled there), the file
    // named in its dialog: the new bank estimate in its window, or null.
    TKaReview* NewEstimate(const char* name)
    {
        vestora_test::ScopedHook dialog(TFCreateFileDialog::ModalRunner, [this, name](TFCreateFileDialog* d) {
            d->PathLabel->SetCaption(Utf8ToCp1250(dir.string()).c_str());
            d->KaStringEdit2->SetText(name);
            d->OKButtonClick(d->OKButton);
            return d->ModalResult();
        });
        main->MenuBar1->OpenMenu(main->BSoubor);
        EXPECT_TRUE(main->BNewQZ->Visible && main->BNewQZ->Enabled);
        main->BNewQZ->Click();
        VclTest::ProcessMessages();
        auto* review = dynamic_cast<TKaReview*>(KalixBasedApplication->GetActiveDocument());
        if (!review || !Window(review) || std::string(review->GetReviewType()->Name) != "REV_QUORVIA")
            return nullptr;
        return review;
    }
    TKaReview* Open(const std::string& path)
    {
        vestora_test::ScopedHook answer(SetFileDialogHandler, [path](TOpenDialog* d) {
            d->FileName = AnsiString(Utf8ToCp1250(path).c_str());
            d->FilterIndex = 1;
            return true;
        });
        main->BOpen->Click();
        VclTest::ProcessMessages();
        answer.Restore();
        // The review opened last.
        const std::vector<TKaDocument*>& docs = KalixBasedApplication->GetDocuments();
        for (auto d = docs.rbegin(); d != docs.rend(); ++d)
            if (auto* r = dynamic_cast<TKaReview*>(*d))
                return r;
        return nullptr;
    }
    // The bank documents of the test data ("qz_*.pos"), in the order of
    // their names.
    static std::vector<std::filesystem::path> BankDocuments()
    {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(VESTORA_TEST_DATA_DIR "/pos"))
            if (entry.path().filename().string().rfind("qz_", 0) == 0)
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        return files;
    }
    // A copy of a stored document in the walk's folder, opened through the
    // main window (the stored one is never written).
    TKaReview* OpenCopy(const std::filesystem::path& source)
    {
        const std::filesystem::path file = dir / source.filename();
        std::filesystem::copy_file(source, file, std::filesystem::copy_options::overwrite_existing);
        return Open(file.string());
    }

    shelltest::ScriptedBoxes boxes;
    vestora_test::ScopedHook shellOptions, optionGroups, fileDialogs, mainForm;
    std::filesystem::path dir;
    TFMainWindow* main = nullptr;

private:
    const char* folder;
    int width, height;
};

}  // namespace bankwalk
