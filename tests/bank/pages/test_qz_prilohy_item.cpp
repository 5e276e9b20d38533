// The attachment dialog "Podklady a přílohy" as the documents page opens it:
// tabs per sheet with the layout or document frame of the kind, the photo
// sheets and the quick insert wizard, the TIFF import, the document sheets
// with their file choice, opening, printing and saving, the quick names,
// removing sheets and the counts computed at closing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaPageControl.h"
#include "Kalix/controls/KaPicture.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/controls/KaUndoStack.h"
#include "Kalix/core/Kacomdef.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kafile.h"
#include "Kalix/core/Kalist.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/QZPodklady.h"
#include "photo/FFotoEditor.h"
#include "photo/FFotoEditorFrame.h"
#include "bank/pages/FFotoLayoutFrame.h"
#include "bank/pages/FQZDocumentFrame.h"
#include "bank/pages/FQZPrilohy.h"
#include "bank/pages/FQZPrilohyItem.h"
#include "platform/imaging/Imaging.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/FileDialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Pictures.h"
#include "platform/vcl/ShellOpen.h"
#include "platform/vcl/Testing.h"
#include "platform/win/Codepage.h"
#include "support/RecordedBoxes.h"
#include "TestPictures.h"
#include "support/ScopedHook.h"
#include "support/TestStrings.h"

using vestora_test::Raw;

using imaging::TRaster;
using testpictures::Bytes;
using testpictures::Gif256;
using testpictures::JpegComponents;
using testpictures::OneBitScan;
using testpictures::SizeOf;

namespace {
// Gives the sheet's file item with number i, counted from 1, and creates an empty one where there
// is none. A test can therefore ask for the size of a field that was never filled and gets 0.
TKaFile* FileItem(TKaDataObject* sheet, int i)
{
    // A reference to the slot inside the sheet: assigning to f below puts the new file into the
    // sheet itself, where a copied pointer would leave the slot empty.
    TKaFile*& f = sheet->GetFile(("Soubor" + std::to_string(i)).c_str());
    if (!f)
        f = new TKaFile();
    return f;
}

// Puts bytes into a sheet directly, past the dialog's type checks, conversion and fitting, so a
// test can also build contents the dialog would not produce.
void Embed(TKaDataObject* sheet, int i, const std::string& name, const std::string& bytes)
{
    TKaFile* f = FileItem(sheet, i);
    // Emptied first, so that filling an item a second time replaces its bytes.
    f->Clear();
    f->ChangeName(name.c_str());
    f->GetFile()->WriteBuffer(bytes.data(), static_cast<int>(bytes.size()));
}

// Waits (up to five seconds) for a file a child program writes.
std::string WaitForFile(const std::string& path)
{
    for (int i = 0; i < 100; ++i) {
        if (std::filesystem::exists(path)) {
            // The file may just have appeared; the pause gives its writer time to finish before it
            // is read.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            std::ifstream in(path, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // An empty text after the time is up makes the caller's comparison fail, and the test does not
    // hang.
    return "";
}

// Fixture around one documents entry whose list "Soubory" holds the sheets. A test adds sheets,
// sets the answers for the file dialogs, works with the dialog inside Run and afterwards compares
// the entry, into which closing has written the counts. Message boxes and dialog titles are
// recorded on the way.
class PrilohyItemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = std::filesystem::path(testing::TempDir()) / "qz_prilohy_item";
        // Clears what an interrupted earlier run may have left, so that a test finds just the
        // files it wrote.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        InstallQZPrilohyPage();
        Globals->SetDefaults();
        stack = new TKaUndoStack(nullptr);
        Globals->UndoStack = stack;
        SetFotoEditorGraphicsFolder(TKaString((VESTORA_PROGRAM_DIR "/Graphics").c_str()));
        entry = std::make_unique<TKaDataClassObject>(&DC_QZ_PODKLAD);
        entry->SetString("Text", "Podklady");
        // An attachment: it counts its pages.
        entry->SetBool("Příloha", true);
        // FakeProgram and the test without lp change PATH for the whole process, so the value is
        // kept for TearDown to put back.
        if (const char* p = std::getenv("PATH"))
            path = p;
    }
    void TearDown() override
    {
        // The handlers refer to this fixture and to variables of the test, so they are taken off
        // before anything else is torn down.
        modalRunner.Restore();
        pictureDialogHandler.Restore();
        fileDialogHandler.Restore();
        shellOpenHandler.Restore();
        shellPrintHandler.Restore();
        SetFotoEditorGraphicsFolder("");
        setenv("PATH", path.c_str(), 1);
        // Messages still waiting are handled while the undo stack exists; it is deleted further
        // down.
        VclTest::ProcessMessages();
        Globals->SetDefaults();
        delete stack;
        std::filesystem::remove_all(dir);
    }
    std::string Write(const std::string& name, const std::string& bytes)
    {
        // The temporary stream in the next statement is closed when that statement ends, so the
        // file is complete by the time its path is returned.
        const std::string p = (dir / name).string();
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    // Adds a sheet of the given kind with the first fields filled by small generated photographs
    // foto1.jpg, foto2.jpg and so on. Pages is the stored page count, which closing adds up; it
    // need not match the files.
    TKaDataObject* AddSheet(unsigned char kind, int pictures = 0, std::uint32_t pages = 1)
    {
        auto* sheet = new TKaDataClassObject(&DC_QZ_SOUBOR);
        sheet->SetByte("Druh podkladu", kind);
        sheet->SetDword("Počet stran", pages);
        for (int i = 1; i <= pictures; ++i)
            Embed(sheet, i, "foto" + std::to_string(i) + ".jpg",
                  imaging::WriteJpeg(TRaster(160, 120, 0xFF000000u | (0x305090u + 0x201000u * i)), 70));
        entry->GetList("Soubory")->Insert(sheet);
        return sheet;
    }
    TKaList* Sheets() { return entry->GetList("Soubory"); }
    TKaDataObject* Sheet(unsigned short i) { return dynamic_cast<TKaDataObject*>(Sheets()->GetItem(i)); }
    // Opens the entry through the documents page's slot; act runs while the
    // dialog is shown, then "Ok" closes it.  True when it closed.
    bool Run(const std::function<void(TFQZPrilohyItem*)>& act)
    {
        // Stays false when the runner was never called, so a dialog that did not open counts as
        // not closed.
        bool closed = false;
        // The runner replaces the modal loop: it shows the dialog, lets the test act, presses "Ok"
        // and reports whether the dialog went away.
        modalRunner = vestora_test::ScopedHook(TFQZPrilohyItem::ModalRunner, [&](TFQZPrilohyItem* d) {
            VclTest::ShowAndActivate(d);
            VclTest::ProcessMessages();
            // An ASSERT failing in act leaves act alone; "Ok" is still pressed and the dialog does
            // not stay open.
            act(d);
            VclTest::ProcessMessages();
            d->KaButton4->Click();
            VclTest::ProcessMessages();
            // "Ok" can be refused, as with a page count of zero. The dialog then stays visible and
            // the result is false.
            closed = !d->Visible();
            return closed ? int(mrOk) : int(mrNone);
        });
        OpenPrilohyItem(nullptr, entry.get());
        // The runner refers to act and closed, which end with this call, so it is taken out before
        // returning.
        TFQZPrilohyItem::ModalRunner = nullptr;
        return closed;
    }
    // Removing a sheet hides its tab and leaves it in the page control until closing. Hidden tabs
    // are skipped here, so a position in the result can differ from the page index.
    static std::vector<std::string> Captions(TFQZPrilohyItem* d)
    {
        std::vector<std::string> out;
        for (int i = 0; i < d->KaPageControl1->PageCount(); ++i)
            if (d->KaPageControl1->Pages(i)->TabVisible())
                out.push_back(Raw(d->KaPageControl1->Pages(i)->Caption()));
        return out;
    }
    // Null when the page has no frame or one of another class, so asking for a frame also checks
    // its kind. TFFotoLayoutFrame serves for the photo layouts in general.
    template <class T>
    static T* Frame(TFQZPrilohyItem* d, int page)
    {
        return dynamic_cast<T*>(TFQZPrilohyItem::FrameOf(d->KaPageControl1->Pages(page)));
    }
    // Answers the picture dialogs with the files (none: cancelled) and
    // records their titles.
    void AnswerPictures(std::vector<std::string> files)
    {
        // The files are captured by value, because the handler is called long after this method
        // has returned. The title is noted before the answer, so a cancelled dialog is recorded as
        // well.
        pictureDialogHandler = vestora_test::ScopedHook(SetPictureDialogHandler, [this, files](TPictureFileDialog* d) {
            titles.push_back(Raw(d->Title));
            if (files.empty())
                return false;
            d->Files.clear();
            for (const auto& f : files)
                d->Files.push_back(AnsiString(f.c_str()));
            // A dialog with several files chosen also carries the first one as its single name.
            d->FileName = d->Files.front();
            return true;
        });
    }
    void AnswerFile(const std::string& file)
    {
        // The same for the dialogs that take one file; an empty name stands for Cancel. It
        // replaces the answer set before.
        fileDialogHandler = vestora_test::ScopedHook(SetFileDialogHandler, [this, file](TOpenDialog* d) {
            titles.push_back(Raw(d->Title));
            d->FileName = AnsiString(file.c_str());
            return !file.empty();
        });
    }
    // A fake program first on PATH that writes its argument count and
    // arguments, one a line, into log.
    std::string FakeProgram(const std::string& name)
    {
        const std::filesystem::path bin = dir / "bin";
        std::filesystem::create_directories(bin);
        const std::string log = (dir / (name + ".log")).string();
        const std::string script = (bin / name).string();
        // The log is written under another name and then renamed, so WaitForFile cannot catch it
        // half written. The argument count comes first: a file name torn apart at a space or a
        // semicolon would show there as a number other than 1.
        std::ofstream(script) << "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '"
                              << log << ".part'\nmv '" << log << ".part' '" << log << "'\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        // Built from the PATH kept at the start, not from the current one, so a second fake
        // program does not add the folder twice; both lie in the same bin folder.
        setenv("PATH", (bin.string() + ":" + path).c_str(), 1);
        return log;
    }

    std::filesystem::path dir;
    // PATH as it was when the test began; empty when it was not set.
    std::string path;
    TKaUndoStack* stack = nullptr;
    // Owned by the fixture. The dialog works directly on this object, so its edits are visible
    // here during Run as well as after it.
    std::unique_ptr<TKaDataClassObject> entry;
    // One title for each file or picture dialog answered, in order, the cancelled ones included.
    std::vector<std::string> titles;
    vestora_test::Boxes boxes;
    TRecordingMessageBoxUI refusals;
    // Holds a pointer to refusals and must therefore be declared after it: members are destroyed
    // in reverse order, so this one goes first.
    TScopedMessageBoxUI scopedRefusals{&refusals};
    vestora_test::ScopedHook pictureDialogHandler;
    vestora_test::ScopedHook fileDialogHandler;
    vestora_test::ScopedHook shellOpenHandler;
    vestora_test::ScopedHook shellPrintHandler;
    vestora_test::ScopedHook modalRunner;
};

// ---------------------------------------------------------------------------
// Opening, the tabs and what is shown

TEST_F(PrilohyItemTest, EveryKindOpensItsFrameUnderItsCaption)
{
    // The rows stand in the order in which the sheets are added, so row i belongs to tab i and to
    // sheet i.
    const struct {
        unsigned char kind;
        const char* caption;
        const char* frame;
        const char* screen;
    } kinds[] = {
        {1, "Fotodokumentace", "FFotoLayoutOneFrame", "one"},
        {2, "Fotodokumentace", "FFotoLayoutTwoFrame", "two"},
        {3, "Fotodokumentace", "FFotoLayoutThreeFrame", "three"},
        {5, "Fotodokumentace", "FFotoLayoutThree3Frame", "three3"},
        {6, "Fotodokumentace", "FFotoLayoutFourFrame", "four"},
        {7, "Fotodokumentace", "FFotoLayoutFiveFrame", "five"},
        {8, "Fotodokumentace", "FFotoLayoutSixFrame", "six"},
        {9, "Fotodokumentace", "FFotoLayoutEightFrame", "eight"},
        {30, "Dokument", "FFotoLayoutTextFrame", "text"},
        {20, "Dokument Word", "FQZWordFrame", "word"},
        {21, "Dokument Excel", "FQZExcelFrame", "excel"},
        {22, "Dokument PDF", "FQZPDFFrame", "pdf"},
        {23, "Dokument", "FQZAnyFileFrame", "anyfile"},
        {24, "Dokument HTML", "FQZHTMLFrame", "html"},
    };
    for (const auto& k : kinds) {
        // A photo layout gets a picture for each of its fields, a document kind none; its single
        // file follows below.
        TKaDataObject* sheet = AddSheet(k.kind, qzpodklady::IsDocumentKind(k.kind) ? 0 : qzpodklady::LastFileOfKind(k.kind));
        sheet->SetString("Titulek", "Rodinný dům č. p. 15");
        // "Popis1" has two uses: a document sheet keeps the path of its file there, a layout the
        // caption of its first photograph. Kind 30 is a page with text and picture, so it is set
        // apart from the sheets that take files.
        sheet->SetString("Popis1", qzpodklady::IsDocumentKind(k.kind) && k.kind != 30 ? "/home/odhadce/Dokumenty/výpis.pdf"
                                                                                      : "Pohled od ulice");
        if (qzpodklady::IsDocumentKind(k.kind) && k.kind != 30)
            Embed(sheet, 1, "výpis.pdf", "%PDF-1.4\n");
    }
    // This sheet gets no tab, so the kind 4 sheet after it, number 15 in the list, appears as tab
    // 14.
    AddSheet(qzpodklady::kNoKind);
    AddSheet(4);  // a kind without a frame
    const bool closed = Run([&](TFQZPrilohyItem* d) {
        EXPECT_EQ("Podklady a přílohy", Raw(d->Caption()));
        EXPECT_EQ(885, d->ClientWidth());
        EXPECT_EQ(602, d->ClientHeight());
        // 14 kinds from the table and the kind 4 sheet make 15 tabs out of 16 sheets.
        ASSERT_EQ(15, d->KaPageControl1->PageCount());  // none for the kind 255
        EXPECT_EQ(0, d->KaPageControl1->ActivePageIndex());
        for (int i = 0; i < 14; ++i) {
            const auto& k = kinds[i];
            TTabSheet* tab = d->KaPageControl1->Pages(i);
            EXPECT_EQ(k.caption, Raw(tab->Caption())) << k.frame;
            TKaCustomFrame* frame = TFQZPrilohyItem::FrameOf(tab);
            ASSERT_NE(frame, nullptr) << k.frame;
            // The frame's name ends in a running number counted from 1: FFotoLayoutOneFrame1 for
            // the first tab, FQZHTMLFrame14 for the last of the table.
            EXPECT_EQ(std::string(k.frame) + std::to_string(i + 1), Raw(frame->Name()));
            // The frame must work on the very object in the list, not on a copy, or edits would
            // not reach the entry.
            EXPECT_EQ(frame->DataObject(), Sheet(static_cast<unsigned short>(i)));
            // Each tab is brought to the front, since the picture shows the active one.
            d->KaPageControl1->SetActivePage(tab);
            VclTest::ProcessMessages();
            vestora_test::Screenshot(d, (std::string("qz_prilohy_item_") + k.screen).c_str());
        }
        // The kind without a frame still has a tab, with an empty caption and nothing on it.
        EXPECT_EQ("", Raw(d->KaPageControl1->Pages(14)->Caption()));
        EXPECT_EQ(nullptr, TFQZPrilohyItem::FrameOf(d->KaPageControl1->Pages(14)));
        // The frames show the sheet's items.
        auto* html = Frame<TFQZHTMLFrame>(d, 13);
        ASSERT_NE(html, nullptr);
        EXPECT_EQ("/home/odhadce/Dokumenty/výpis.pdf", Raw(html->KaStringEdit1->Text()));
        // The path comes from choosing a file and cannot be typed.
        EXPECT_FALSE(html->KaStringEdit1->Enabled());
        EXPECT_FALSE(html->KaButton2->Visible());
        auto* eight = Frame<TFFotoLayoutFrame>(d, 7);
        ASSERT_NE(eight, nullptr);
        EXPECT_EQ(8, eight->FieldCount());
        EXPECT_EQ("Rodinný dům č. p. 15", Raw(eight->KaStringEdit9->Text()));
        EXPECT_EQ("Pohled od ulice", Raw(eight->CaptionEdit(1)->Text()));
        EXPECT_NE(nullptr, eight->KaScrollBox1);
        // The layout of eight has a scroll box, the layout of two does without.
        EXPECT_EQ(nullptr, Frame<TFFotoLayoutFrame>(d, 1)->KaScrollBox1);
    });
    EXPECT_TRUE(closed);
    // The kind-255 sheet stays and counts as a photo sheet.
    EXPECT_EQ(16u, Sheets()->GetSize());
    EXPECT_EQ(10u, entry->GetDword("Počet stran foto"));  // the 8 layouts, kind 255 and kind 4
}

TEST_F(PrilohyItemTest, AnEntryWithoutSheetsClosesWithCountsZero)
{
    // The counts start at 9, so the zeros must have been written by the closing.
    entry->SetDword("Počet stran", 9);
    entry->SetDword("Počet stran foto", 9);
    entry->SetDword("Počet souboru", 9);
    EXPECT_TRUE(Run([](TFQZPrilohyItem* d) {
        EXPECT_EQ(0, d->KaPageControl1->PageCount());
        vestora_test::Screenshot(d, "qz_prilohy_item_empty");
    }));
    EXPECT_EQ(0u, entry->GetDword("Počet stran"));
    EXPECT_EQ(0u, entry->GetDword("Počet stran foto"));
    EXPECT_EQ(0u, entry->GetDword("Počet souboru"));
}

TEST_F(PrilohyItemTest, ASheetWithoutKindHasNoTabAndOpeningWritesNothing)
{
    AddSheet(1, 1);
    AddSheet(qzpodklady::kNoKind, 0, 4);
    entry->SetDword("Počet stran", 9);
    entry->SetDword("Počet stran foto", 9);
    // A runner of its own, which does not show the dialog: what is compared first is the state
    // that opening alone has left, before a click or a message is handled.
    modalRunner = vestora_test::ScopedHook(TFQZPrilohyItem::ModalRunner, [&](TFQZPrilohyItem* d) {
        EXPECT_EQ(1, d->KaPageControl1->PageCount());
        EXPECT_EQ(9u, entry->GetDword("Počet stran"));
        EXPECT_EQ(9u, entry->GetDword("Počet stran foto"));
        // Pressing "Ok" is what writes the counts.
        d->KaButton4->Click();
        return int(mrOk);
    });
    OpenPrilohyItem(nullptr, entry.get());
    // At closing it is still there and counted like a photo sheet.
    EXPECT_EQ(2u, Sheets()->GetSize());
    // The stored page counts are added up: 1 for the photo sheet and 4 for the sheet without kind.
    EXPECT_EQ(5u, entry->GetDword("Počet stran"));
    // This count goes up by one per sheet and not by its pages: the sheet with 4 pages adds 4 to
    // the page count above but 1 here.
    EXPECT_EQ(2u, entry->GetDword("Počet stran foto"));
    EXPECT_EQ(1u, entry->GetDword("Počet souboru"));
}

// ---------------------------------------------------------------------------
// Counts and removal

TEST_F(PrilohyItemTest, CountsAtClosingOverFullAndPartlyFilledSheets)
{
    AddSheet(1, 1);          // 1 page, 1 file
    AddSheet(6, 3);          // 1 page, 3 of 4 files
    TKaDataObject* pdf = AddSheet(22, 0, 5);
    Embed(pdf, 1, "smlouva.pdf", "%PDF-1.4\n%%EOF\n");
    Embed(pdf, 2, "navic.pdf", "%PDF");  // beyond a document's only file
    // The layout of three has fields 1 to 3. One of them is emptied and a fourth file lies beyond
    // them, so this sheet counts 2 files.
    TKaDataObject* three = AddSheet(3, 3);
    Embed(three, 4, "skryta.jpg", "x");  // beyond the layout's last field
    FileItem(three, 2)->Clear();          // an emptied field
    AddSheet(9, 8);
    // Nothing is done in the dialog; opening and closing are enough to count anew.
    EXPECT_TRUE(Run([](TFQZPrilohyItem*) {}));
    // Pages 1 + 1 + 5 + 1 + 1; photo sheets: all but the PDF; files:
    // 1 + 3 + 1 + 2 + 8.
    EXPECT_EQ(9u, entry->GetDword("Počet stran"));
    EXPECT_EQ(4u, entry->GetDword("Počet stran foto"));
    EXPECT_EQ(15u, entry->GetDword("Počet souboru"));
}

TEST_F(PrilohyItemTest, RemovedSheetsAreDeletedAtClosingOnly)
{
    // The pointers are kept to tell afterwards which sheets survived; equal contents would not
    // prove it.
    TKaDataObject* first = AddSheet(1, 1);
    AddSheet(2, 2);
    TKaDataObject* third = AddSheet(22, 0, 3);
    EXPECT_TRUE(Run([&](TFQZPrilohyItem* d) {
        // The middle one of three, so that a neighbour on either side has to stay.
        d->KaPageControl1->SetActivePageIndex(1);
        d->KaButton5->Click();
        VclTest::ProcessMessages();
        // Only hidden: the data stays until closing.
        EXPECT_EQ(3u, Sheets()->GetSize());
        EXPECT_EQ((std::vector<std::string>{"Fotodokumentace", "Dokument PDF"}), Captions(d));
        // The dialog must have moved on from the hidden tab, or the user would look at a sheet
        // already removed.
        EXPECT_TRUE(d->KaPageControl1->ActivePage()->TabVisible());
        vestora_test::Screenshot(d, "qz_prilohy_item_removed");
    }));
    ASSERT_EQ(2u, Sheets()->GetSize());
    EXPECT_EQ(first, Sheet(0));
    EXPECT_EQ(third, Sheet(1));
    // Pages 1 + 3 of the two sheets left. The PDF sheet has no file, so the photograph is the one
    // file counted.
    EXPECT_EQ(4u, entry->GetDword("Počet stran"));
    EXPECT_EQ(1u, entry->GetDword("Počet souboru"));

    // Removing every tab leaves an empty list and zero counts.
    EXPECT_TRUE(Run([&](TFQZPrilohyItem* d) {
        // The button removes the active sheet. The loop ends when no page is active or the active
        // one is hidden, which means that no visible tab is left to move to.
        while (d->KaPageControl1->ActivePage() && d->KaPageControl1->ActivePage()->TabVisible())
            d->KaButton5->Click();
        EXPECT_TRUE(Captions(d).empty());
    }));
    EXPECT_EQ(0u, Sheets()->GetSize());
    EXPECT_EQ(0u, entry->GetDword("Počet stran"));
    EXPECT_EQ(0u, entry->GetDword("Počet stran foto"));
    EXPECT_EQ(0u, entry->GetDword("Počet souboru"));
}

// ---------------------------------------------------------------------------
// Inserting sheets

TEST_F(PrilohyItemTest, PhotoSheetsComeFromThePicturesAndSetBothFlags)
{
    // Both flags start off, so that it is the inserting that sets them.
    entry->SetBool("Příloha", false);
    entry->SetBool("Podatelna", false);
    EXPECT_TRUE(Run([&](TFQZPrilohyItem* d) {
        // The tag of a picture is the kind of the sheet it inserts. Number 4 is left out because
        // Images[3] starts the quick insert instead.
        for (int i : {1, 2, 3, 5, 6, 7, 8, 9}) {
            EXPECT_EQ(i, d->Images[i - 1]->Tag);
            VclTest::Click(d->Images[i - 1], 20, 20);
            VclTest::ProcessMessages();
            // A new sheet goes to the end and becomes the active one.
            EXPECT_EQ(d->KaPageControl1->PageCount() - 1, d->KaPageControl1->ActivePageIndex());
        }
        EXPECT_TRUE(d->KaCheckBox1->GetChecked());
        EXPECT_TRUE(d->KaCheckBox2->GetChecked());
        // A page of a document, without Shift.
        VclTest::Click(d->Image10, 20, 20);
        VclTest::ProcessMessages();
        EXPECT_EQ("Dokument", Raw(d->KaPageControl1->ActivePage()->Caption()));
        EXPECT_NE(nullptr, dynamic_cast<TFFotoLayoutTextFrame*>(TFQZPrilohyItem::FrameOf(d->KaPageControl1->ActivePage())));
        vestora_test::Screenshot(d, "qz_prilohy_item_inserted");
    }));
    ASSERT_EQ(9u, Sheets()->GetSize());
    // The order of the clicks, with the text page from Image10 last.
    const int kinds[] = {1, 2, 3, 5, 6, 7, 8, 9, 30};
    for (unsigned short i = 0; i < 9; ++i)
        EXPECT_EQ(kinds[i], Sheet(i)->GetByte("Druh podkladu"));
    EXPECT_TRUE(entry->GetBool("Příloha"));
    EXPECT_TRUE(entry->GetBool("Podatelna"));
    EXPECT_EQ(9u, entry->GetDword("Počet stran"));
    // The text page counts among the pages but not among the photo sheets, hence 8 of 9.
    EXPECT_EQ(8u, entry->GetDword("Počet stran foto"));
    EXPECT_EQ(0u, entry->GetDword("Počet souboru"));
}

TEST_F(PrilohyItemTest, TheWizardChoosesTheLayoutByTheNumberOfPictures)
{
    std::vector<std::string> files;
    // Each picture has its own width, 91 to 99, by which it is recognised in its field further
    // down.
    for (int i = 1; i <= 9; ++i)
        files.push_back(Write("dovolena" + std::to_string(i) + ".png", imaging::WritePng(TRaster(90 + i, 60, 0xFF206090u))));
    entry->SetBool("Příloha", false);
    entry->SetBool("Podatelna", false);
    EXPECT_TRUE(Run([&](TFQZPrilohyItem* d) {
        // Cancelled: both flags, no sheet.
        AnswerPictures({});
        // The flags are set even though the dialog is cancelled and no sheet comes of it.
        VclTest::Click(d->Images[3], 20, 20);
        EXPECT_EQ(0, d->KaPageControl1->PageCount());
        EXPECT_TRUE(entry->GetBool("Příloha"));
        EXPECT_TRUE(entry->GetBool("Podatelna"));
        // Four pictures fill the layout of four exactly, which is kind 6.
        AnswerPictures(std::vector<std::string>(files.begin(), files.begin() + 4));
        VclTest::Click(d->Images[3], 20, 20);
        // Nine: the ninth on a second eight-photo sheet, the first one shown.
        AnswerPictures(files);
        VclTest::Click(d->Images[3], 20, 20);
        VclTest::ProcessMessages();
        // Tab 0 holds the four pictures from before, so 1 is the first of the two new sheets and
        // not the last.
        EXPECT_EQ(1, d->KaPageControl1->ActivePageIndex());
        // Five pictures take the layout of five, kind 7, as the fourth sheet: 1 + 2 + 1.
        AnswerPictures(std::vector<std::string>(files.begin(), files.begin() + 5));
        VclTest::Click(d->Images[3], 20, 20);
        VclTest::ProcessMessages();
        ASSERT_EQ(4, d->KaPageControl1->PageCount());
        EXPECT_EQ(3, d->KaPageControl1->ActivePageIndex());
        // Frames made by the quick insert carry the common name with the running number, unlike
        // those made at opening, such as FFotoLayoutOneFrame1.
        EXPECT_EQ("FFotoLayoutFrame1", Raw(TFQZPrilohyItem::FrameOf(d->KaPageControl1->Pages(0))->Name()));
        EXPECT_EQ("FFotoLayoutFrame3", Raw(TFQZPrilohyItem::FrameOf(d->KaPageControl1->Pages(2))->Name()));
        d->KaPageControl1->SetActivePageIndex(1);
        vestora_test::Screenshot(d, "qz_prilohy_item_wizard");
    }));
    // Four openings of the dialog, the cancelled one included.
    EXPECT_EQ((std::vector<std::string>(4, "Rychlé vkládání obrázků")), titles);
    ASSERT_EQ(4u, Sheets()->GetSize());
    EXPECT_EQ(6, Sheet(0)->GetByte("Druh podkladu"));
    EXPECT_EQ(9, Sheet(1)->GetByte("Druh podkladu"));
    EXPECT_EQ(9, Sheet(2)->GetByte("Druh podkladu"));
    EXPECT_EQ(7, Sheet(3)->GetByte("Druh podkladu"));
    for (int i = 1; i <= 9; ++i) {
        // Pictures 1 to 8 are in sheet 1 under their own numbers; the ninth is in sheet 2, field 9
        // - 8 = 1.
        TKaFile* f = FileItem(Sheet(i <= 8 ? 1 : 2), i <= 8 ? i : i - 8);
        // The PNG files were converted on the way in, so the stored names end in .jpg.
        EXPECT_EQ("dovolena" + std::to_string(i) + ".jpg", Raw(f->GetFileName())) << i;
        int w = 0, h = 0;
        SizeOf(Bytes(f), w, h);
        // These pictures are smaller than their fields and keep their width: they are not
        // enlarged.
        EXPECT_EQ(90 + i, w);
    }
    EXPECT_EQ(0u, FileItem(Sheet(2), 2)->GetSize());
    EXPECT_EQ(4u + 9u + 5u, entry->GetDword("Počet souboru"));
    EXPECT_EQ(4u, entry->GetDword("Počet stran"));
    EXPECT_EQ(4u, entry->GetDword("Počet stran foto"));
}

// More pictures than an eight-photo sheet holds, chosen at once: every one
// goes in, in the order chosen, on as many sheets of that layout as they
// fill, and the entry counts their pages and files; nothing is said.
TEST_F(PrilohyItemTest, TheWizardTakesEveryPictureOnFurtherSheetsOfItsLayout)
{
    // 16 fills two sheets exactly and must not leave an empty third. 17 needs a third for one
    // picture, and 30 is 3 x 8 + 6.
    const struct {
        int pictures;
        std::vector<int> perSheet;
    } cases[] = {
        {16, {8, 8}},
        {17, {8, 8, 1}},
        {30, {8, 8, 8, 6}},
    };
    std::vector<std::string> files;
    // The numbers are padded to two digits, so the names sort in the order in which they are
    // chosen. The widths run from 101 to 130 and identify the pictures.
    for (int i = 1; i <= 30; ++i) {
        const std::string name = (i < 10 ? "foto0" : "foto") + std::to_string(i) + ".jpg";
        files.push_back(Write(name, imaging::WriteJpeg(TRaster(100 + i, 80, 0xFF000000u | (0x102030u * i)), 80)));
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pictures);
        // Every case starts with a new entry and empty records, so its counts and titles do not
        // include those of the case before.
        entry = std::make_unique<TKaDataClassObject>(&DC_QZ_PODKLAD);
        entry->SetString("Text", "Fotodokumentace nemovitosti.");
        titles.clear();
        boxes.boxes.clear();
        refusals.Boxes.clear();
        EXPECT_TRUE(Run([&](TFQZPrilohyItem* d) {
            VclTest::Click(d->KaButton8, 10, 10);  // "Fotodokumentace"
            AnswerPictures(std::vector<std::string>(files.begin(), files.begin() + c.pictures));
            VclTest::Click(d->Images[3], 20, 20);
            VclTest::ProcessMessages();
            ASSERT_EQ(static_cast<int>(c.perSheet.size()), d->KaPageControl1->PageCount());
            // The first of the new sheets is shown, however many there are.
            EXPECT_EQ(0, d->KaPageControl1->ActivePageIndex());
            for (int p = 0; p < d->KaPageControl1->PageCount(); ++p) {
                EXPECT_EQ("Fotodokumentace", Raw(d->KaPageControl1->Pages(p)->Caption()));
                // The last sheet has the layout of eight too: the 6 left over from 30 do not go to
                // the layout of six.
                EXPECT_NE(nullptr, Frame<TFFotoLayoutEightFrame>(d, p)) << p;
            }
            if (c.pictures == 30) {
                d->KaPageControl1->SetActivePageIndex(3);
                vestora_test::Screenshot(d, "qz_prilohy_item_wizard_thirty");
            }
        }));
        // One dialog for the whole choice; the further sheets do not ask again.
        EXPECT_EQ(std::vector<std::string>{"Rychlé vkládání obrázků"}, titles);
        EXPECT_TRUE(boxes.boxes.empty());
        EXPECT_TRUE(refusals.Boxes.empty());
        ASSERT_EQ(c.perSheet.size(), Sheets()->GetSize());
        // Runs on across the sheets, while the field number starts again at 1 on each. With 17
        // pictures, field 1 of the third sheet must hold picture 17.
        int picture = 0;
        for (unsigned short s = 0; s < Sheets()->GetSize(); ++s) {
            EXPECT_EQ(9, Sheet(s)->GetByte("Druh podkladu")) << s;
            EXPECT_EQ(1u, Sheet(s)->GetDword("Počet stran")) << s;
            for (int field = 1; field <= 8; ++field) {
                TKaFile* f = FileItem(Sheet(s), field);
                // Fields past the share of this sheet must be empty, so no picture is stored
                // twice.
                if (field > c.perSheet[s]) {
                    EXPECT_EQ(0u, f->GetSize()) << s << "/" << field;
                    continue;
                }
                ++picture;
                EXPECT_EQ((picture < 10 ? "foto0" : "foto") + std::to_string(picture) + ".jpg", Raw(f->GetFileName()));
                int w = 0, h = 0;
                SizeOf(Bytes(f), w, h);
                EXPECT_EQ(100 + picture, w) << picture;
            }
        }
        // Every chosen picture has been met once, none was left out.
        EXPECT_EQ(c.pictures, picture);
        EXPECT_EQ(c.perSheet.size(), entry->GetDword("Počet stran"));
        EXPECT_EQ(c.perSheet.size(), entry->GetDword("Počet stran foto"));
        EXPECT_EQ(static_cast<std::uint32_t>(c.pictures), entry->GetDword("Počet souboru"));
    }
}

// Four pictures chosen at once, two of which cannot be read (a note saved
// under a picture's name, a photograph cut short in its header): a box for
// each names its file, a large photograph read through its reduced copy
// included, and the two that can be read go in.
TEST_F(PrilohyItemTest, TheWizardNamesEachPictureItCannotRead)
{
    const std::string good1 = Write("zahrada.jpg", imaging::WriteJpeg(TRaster(120, 90, 0xFF3060A0u), 80));
    // Plain text under a picture's name: nothing in it can be read as a picture.
    const std::string note = Write("poznamky.jpg", "Toto neni obrazek, jen poznamky k prohlidce.");
    const std::string good2 = Write("garaz.png", imaging::WritePng(TRaster(110, 80, 0xFF806040u)));
    // A photograph far larger than its field whose frame header is spoiled
    // (a component sampled by zero): its size is read, it is reduced while
    // it is read, and that is where it fails.
    std::string large = imaging::WriteJpeg(TRaster(4000, 3000, 0xFF204060u), 60);
    // FF C0 marks the frame header of a baseline JPEG.
    const std::size_t frame = large.find("\xFF\xC0");
    ASSERT_NE(std::string::npos, frame);
    // Counted from the marker: 2 bytes marker, 2 length, 1 precision, 2 height, 2 width and 1
    // number of components make 10. The first component's identifier is then at 10 and its
    // sampling at 11. Height and width stay as they were, so the size can still be read.
    large[frame + 11] = '\0';  // the first component's sampling factors
    const std::string cut = Write("fasada.jpg", large);
    EXPECT_TRUE(Run([&](TFQZPrilohyItem* d) {
        AnswerPictures({good1, note, good2, cut});
        VclTest::Click(d->Images[3], 20, 20);
        VclTest::ProcessMessages();
    }));
    ASSERT_EQ(2u, boxes.boxes.size());
    for (std::size_t i = 0; i < 2; ++i) {
        // The boxes come in the order of the choice: the note was second, the damaged photograph
        // fourth.
        const std::string& file = i == 0 ? note : cut;
        const std::string text = Raw(boxes.boxes[i].Text);
        // Searching backwards from position 0 matches at the very start alone, so the message must
        // begin with the full path of the chosen file. More text may follow.
        EXPECT_EQ(0u, text.rfind("Obrázek ze souboru " + file + " nelze načíst.\r\n", 0)) << text;
        EXPECT_EQ("Chyba", Raw(boxes.boxes[i].Caption));
        // The reduced copy the photograph was read from is not named.
        EXPECT_EQ(std::string::npos, text.find(".png")) << text;
        // Draws the recorded message as a box and saves it, since no real box was shown during the
        // test.
        EXPECT_TRUE(SaveMessageBoxImage(AnsiString(text.c_str()), "Chyba", MB_OK | MB_ICONERROR,
                                        AnsiString((vestora_test::ScreensDir() + "/qz_prilohy_item_unreadable_" +
                                                    std::to_string(i + 1) + ".png")
                                                       .c_str())));
    }
    // The layout follows the number chosen, not the number read: four pictures give the layout of
    // four although two of them fail.
    ASSERT_EQ(1u, Sheets()->GetSize());
    EXPECT_EQ(6, Sheet(0)->GetByte("Druh podkladu"));
    EXPECT_EQ("zahrada.jpg", Raw(FileItem(Sheet(0), 1)->GetFileName()));
    // A picture that fails leaves its field empty. The next one does not move up, so garaz stays
    // in field 3 as chosen.
    EXPECT_EQ(0u, FileItem(Sheet(0), 2)->GetSize());
    EXPECT_EQ("garaz.jpg", Raw(FileItem(Sheet(0), 3)->GetFileName()));
    EXPECT_EQ(0u, FileItem(Sheet(0), 4)->GetSize());
}

TEST_F(PrilohyItemTest, ShiftOnTheDocumentPictureImportsAMultiPageTiff)
{
    // The widths 40, 41 and 42 tell the pages apart after the import.
    std::vector<TRaster> pages = {TRaster(40, 50, 0xFFFFFFFFu), TRaster(41, 50, 0xFF000000u), TRaster(42, 50, 0xFF808080u)};
    const std::string scan = Write("scan.tif", imaging::WriteTiff(pages));
    entry->SetBool("Příloha", false);
    entry->SetBool("Podatelna", false);
    EXPECT_TRUE(Run([&](TFQZPrilohyItem* d) {
        AddSheet(1, 1);  // a sheet the dialog did not show: the import keeps it
        AnswerPictures({});
        VclTest::Click(d->Image10, 20, 20, mbLeft, TShiftState{ssShift});
        // Cancelled: both flags, no sheet.
        EXPECT_EQ(0, d->KaPageControl1->PageCount());
        EXPECT_TRUE(entry->GetBool("Příloha"));
        EXPECT_TRUE(entry->GetBool("Podatelna"));
        AnswerPictures({scan});
        VclTest::Click(d->Image10, 20, 20, mbLeft, TShiftState{ssShift});
        VclTest::ProcessMessages();
        // The sheet added behind the dialog's back has no tab; the three tabs are the pages of the
        // scan.
        EXPECT_EQ((std::vector<std::string>{"Dokument", "Dokument", "Dokument"}), Captions(d));
        // After the import the first page is shown, not the last.
        EXPECT_EQ(0, d->KaPageControl1->ActivePageIndex());
        EXPECT_FALSE(d->KaButton10->Visible());
        vestora_test::Screenshot(d, "qz_prilohy_item_tiff");
    }));
    EXPECT_EQ((std::vector<std::string>(2, "Vkládání vícestránkových souborů TIFF")), titles);
    ASSERT_EQ(4u, Sheets()->GetSize());
    // Starts at 1, because sheet 0 is the photo sheet that was added while the dialog was open.
    for (unsigned short i = 1; i <= 3; ++i) {
        TKaDataObject* sheet = Sheet(i);
        EXPECT_EQ(30, sheet->GetByte("Druh podkladu"));
        TKaFile* f = FileItem(sheet, 1);
        // The page number goes between the name and the extension: page 2 of scan.tif becomes
        // scan2.tif.
        EXPECT_EQ("scan" + std::to_string(i) + ".tif", Raw(f->GetFileName()));
        // Stored as the page was, without conversion or fitting.
        const std::string bytes = Bytes(f);
        EXPECT_EQ(imaging::TImageFormat::Tiff, imaging::DetectFormat(bytes));
        int w = 0, h = 0;
        SizeOf(bytes, w, h);
        // Page i was made 39 + i wide, so this checks the order of the pages as well.
        EXPECT_EQ(39 + i, w);
    }
    EXPECT_TRUE(entry->GetBool("Příloha"));
}

// ---------------------------------------------------------------------------
// The quick names

TEST_F(PrilohyItemTest, EachQuickNameIsStoredExactlyAsOneUndoableEdit)
{
    // The number is that of the button's member, KaButton6 to KaButton9; less 6 it is the index
    // into the array below.
    const struct {
        int button;
        const char* caption;
        const char* text;
    } names[] = {
        {6, "Výpis z KN", "Výpis z katastru nemovitostí pro LV č.  ze dne  ."},
        {7, "Snímek z katastrální mapy", "Snímek katastrální mapy ze dne  ."},
        {8, "Fotodokumentace", "Fotodokumentace nemovitosti."},
        {9, "Mapa oblasti", "Mapa oblasti."},
    };
    EXPECT_TRUE(Run([&](TFQZPrilohyItem* d) {
        TKaButton* buttons[] = {d->KaButton6, d->KaButton7, d->KaButton8, d->KaButton9};
        for (const auto& n : names) {
            TKaButton* b = buttons[n.button - 6];
            EXPECT_EQ(n.caption, Raw(b->Caption()));
            VclTest::Click(b, 10, 10);
            VclTest::ProcessMessages();
            EXPECT_EQ(n.text, Raw(entry->GetString("Text")));
            EXPECT_EQ(n.text, Raw(d->KaStringEdit1->Text()));
            // One Undo must bring back the whole former text. If the name were stored in several
            // steps, a part of it would remain here.
            stack->Undo();
            VclTest::ProcessMessages();
            EXPECT_EQ("Podklady", Raw(entry->GetString("Text"))) << n.caption;
            EXPECT_EQ("Podklady", Raw(d->KaStringEdit1->Text())) << n.caption;
        }
        // Pressed once more without Undo, so that closing has a name to keep.
        VclTest::Click(d->KaButton7, 10, 10);
    }));
    EXPECT_EQ("Snímek katastrální mapy ze dne  .", Raw(entry->GetString("Text")));
}

// ---------------------------------------------------------------------------
// Photographs in the layouts

TEST_F(PrilohyItemTest, PhotographsAreConvertedAndFittedInTheirLayouts)
{
    // Sheet 0 has the layout of four and sheet 1 the layout of two; their fields differ in size,
    // which decides how far a picture is reduced.
    AddSheet(6);
    AddSheet(2);
    const std::string scan = Write("sken.png", OneBitScan(1200, 900));
    const std::string gif = Write("mapa.gif", Gif256(1770, 1000));
    const std::string small = Write("mala.png", imaging::WritePng(TRaster(600, 400, 0xFF10A010u)));
    // The first two bytes are those of a JPEG, but no picture follows them.
    const std::string bad = Write("vadny.jpg", "\xFF\xD8 not a picture");
    EXPECT_TRUE(Run([&](TFQZPrilohyItem* d) {
        auto* four = Frame<TFFotoLayoutFrame>(d, 0);
        auto* two = Frame<TFFotoLayoutFrame>(d, 1);
        ASSERT_NE(four, nullptr);
        ASSERT_NE(two, nullptr);
        // The field's open command, as the user chooses it.
        AnswerPictures({scan});
        four->Field(2)->ImageAddClick(four->Field(2));
        AnswerPictures({gif});
        // Fields are numbered from 1, like the file items behind them: field 1 is stored as
        // "Soubor1".
        two->Field(1)->ImageAddClick(two->Field(1));
        AnswerPictures({small});
        two->Field(2)->ImageAddClick(two->Field(2));
        // An unreadable picture: the Czech error, the field keeps its photograph.
        AnswerPictures({bad});
        two->Field(2)->ImageAddClick(two->Field(2));
        d->KaPageControl1->SetActivePageIndex(1);
        vestora_test::Screenshot(d, "qz_prilohy_item_photos");
    }));
    TKaFile* grey = FileItem(Sheet(0), 2);
    EXPECT_EQ("sken.jpg", Raw(grey->GetFileName()));
    EXPECT_EQ(imaging::TImageFormat::Jpeg, imaging::DetectFormat(Bytes(grey)));
    // The scan with one bit per pixel is stored in greys, so its JPEG has a single component. The
    // GIF with a palette gets three.
    EXPECT_EQ(1, JpegComponents(Bytes(grey)));  // 256 greys
    TKaFile* colour = FileItem(Sheet(1), 1);
    EXPECT_EQ("mapa.jpg", Raw(colour->GetFileName()));
    EXPECT_EQ(3, JpegComponents(Bytes(colour)));  // true colour
    int w = 0, h = 0;
    SizeOf(Bytes(colour), w, h);
    // 15 x 11 cm at 150 DPI holds 885 x 649; the width limits.
    EXPECT_EQ(885, w);
    // The width goes from 1770 to 885, which is one half, so the height becomes 1000 / 2 = 500.
    EXPECT_EQ(500, h);
    TKaFile* kept = FileItem(Sheet(1), 2);
    EXPECT_EQ("mala.jpg", Raw(kept->GetFileName()));
    SizeOf(Bytes(kept), w, h);
    // 600 x 400 fits into the field of 885 x 649 and stays as it is.
    EXPECT_EQ(600, w);
    EXPECT_EQ(400, h);
    ASSERT_FALSE(boxes.texts.empty());
    EXPECT_EQ("Chyba", boxes.captions.back());
    // The scan, the map and the small picture; the refused file added nothing.
    EXPECT_EQ(3u, entry->GetDword("Počet souboru"));
}

TEST_F(PrilohyItemTest, ALargeJpegIsDecodedReducedAndFittedExactly)
{
    // Sizes as the field reduces them from the full picture: the limiting
    // side takes the field, the other is truncated.
    const struct {
        // The first row traced: 649 / 1800 x 2400 = 865.3, cut to 865. The second: 472 / 3000 x
        // 4000 = 629.3, cut to 629. The third: 354 / 1000 x 700 = 247.8, cut to 247, where
        // rounding would give 248.
        unsigned char kind;
        int w, h, expectW, expectH;
    } cases[] = {
        {2, 2400, 1800, 865, 649},  // 15 x 11 cm: 885 x 649, the height limits
        {6, 3000, 4000, 472, 629},  // 8 x 11 cm: 472 x 649, the width limits
        {9, 1000, 700, 354, 247},   // 6 x 5 cm: 354 x 295
    };
    for (const auto& c : cases)
        AddSheet(c.kind);
    std::vector<std::string> files;
    for (const auto& c : cases) {
        TRaster photo(c.w, c.h, 0xFF4080C0u);
        // White dots along the middle row, so the photograph is not one flat colour.
        for (int x = 0; x < c.w; x += 5)
            photo.At(x, c.h / 2) = 0xFFFFFFFFu;
        files.push_back(Write("velka" + std::to_string(c.kind) + ".jpg", imaging::WriteJpeg(photo, 90)));
    }
    EXPECT_TRUE(Run([&](TFQZPrilohyItem* d) {
        // Loads straight into field 1 without the file dialog; true means that the picture was
        // taken.
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(Frame<TFFotoLayoutFrame>(d, i)->LoadPicture(1, AnsiString(files[static_cast<size_t>(i)].c_str())));
    }));
    for (unsigned short i = 0; i < 3; ++i) {
        TKaFile* f = FileItem(Sheet(i), 1);
        // The name must be that of the chosen file, not of the reduced copy, which ends in .png.
        EXPECT_EQ("velka" + std::to_string(cases[i].kind) + ".jpg", Raw(f->GetFileName()));
        int w = 0, h = 0;
        SizeOf(Bytes(f), w, h);
        EXPECT_EQ(cases[i].expectW, w) << i;
        EXPECT_EQ(cases[i].expectH, h) << i;
        // The reduced copy is gone from the private folder.
        EXPECT_FALSE(std::filesystem::exists(Raw(PrivateTempFolder()) + "velka" + std::to_string(cases[i].kind) + ".png"));
    }
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(PrilohyItemTest, EditingAPhotographWorksOnAPrivateCopy)
{
    TKaDataObject* sheet = AddSheet(2, 1);
    // Kept from before the editor opens, to compare byte by byte after it was cancelled.
    const std::string original = Bytes(FileItem(sheet, 1));
    int opened = 0;
    bool copySeen = false;
    modalRunner = vestora_test::ScopedHook(TFFotoEditor::ModalRunner, [&](TFFotoEditor* e) {
        ++opened;
        // The editor must be given a file that exists and whose path begins with the private
        // folder.
        copySeen = std::filesystem::exists(e->FileName.c_str()) &&
                   Raw(e->FileName).rfind(Raw(PrivateTempFolder()), 0) == 0;
        // Cancelling means that the stored photograph must not be written again, not even with a
        // newly compressed copy.
        return int(mrCancel);
    });
    EXPECT_TRUE(Run([&](TFQZPrilohyItem* d) {
        auto* two = Frame<TFFotoLayoutFrame>(d, 0);
        ASSERT_NE(two, nullptr);
        // A field without a photograph has nothing to edit, so the counter must still be 0.
        two->Field(2)->ImageEditClick(two->Field(2));  // empty: no editor
        EXPECT_EQ(0, opened);
        two->Field(1)->ImageEditClick(two->Field(1));
        EXPECT_EQ(1, opened);
    }));
    EXPECT_TRUE(copySeen);
    EXPECT_EQ(original, Bytes(FileItem(sheet, 1)));
    // The private copy is removed once the editing is over, cancelled or not.
    EXPECT_FALSE(std::filesystem::exists(Raw(PrivateTempFolder()) + "foto1.jpg"));
}

// ---------------------------------------------------------------------------
// Document sheets

TEST_F(PrilohyItemTest, DocumentSheetsTakeOnlyTheirFileTypes)
{
    const std::string docx = Write("Report.docx", "PK\x03\x04 word");
    const std::string txt = Write("Report.txt", "text");
    const std::string mht = Write("page.mht", "MIME-Version: 1.0\r\n");
    const std::string pdf = Write("Posudek.pdf", "%PDF-1.4\n%%EOF\n");
    const std::string xlsx = Write("Tabulka.xlsx", "PK\x03\x04 xl");
    EXPECT_TRUE(Run([&](TFQZPrilohyItem* d) {
        AnswerFile(txt);
        d->KaButton1->Click();  // Word: refused, the sheet stays without a file
        // Asserted, because the next lines read the first box.
        ASSERT_EQ(1u, boxes.texts.size());
        EXPECT_EQ("Vkládaná příloha musí být typu DOC.", boxes.texts[0]);
        EXPECT_EQ("Upozornění", boxes.captions[0]);
        // The sheet was added although its file was refused, so it can be given another one.
        auto* word = Frame<TFQZWordFrame>(d, 0);
        ASSERT_NE(word, nullptr);
        EXPECT_EQ("", Raw(word->KaStringEdit1->Text()));
        AnswerFile(docx);
        // Changes the file of the same sheet; no second Word sheet comes of it, as the list of
        // captions below shows.
        word->KaButton3->Click();  // "Změnit soubor"
        EXPECT_EQ(docx, Raw(word->KaStringEdit1->Text()));
        AnswerFile(xlsx);
        d->KaButton2->Click();
        AnswerFile(pdf);
        d->KaButton3->Click();
        AnswerFile(mht);
        d->KaButton11->Click();
        AnswerFile("");
        d->KaButton3->Click();  // cancelled: a PDF sheet without a file
        EXPECT_EQ((std::vector<std::string>{"Dokument Word", "Dokument Excel", "Dokument PDF", "Dokument HTML",
                                            "Dokument PDF"}),
                  Captions(d));
        auto* word2 = Frame<TFQZWordFrame>(d, 0);
        EXPECT_EQ("Otevřít externě (MS Word)", Raw(word2->KaButton1->Caption()));
        EXPECT_EQ("Tisk přílohy (MS Word)", Raw(word2->KaButton2->Caption()));
        // A Word sheet cannot be printed from here, while the PDF sheet below can.
        EXPECT_FALSE(word2->KaButton2->Enabled());
        EXPECT_EQ("Dokumenty MS Word *.doc|*.doc|Dokumenty MS Word *.docx|*.docx", Raw(word2->OpenDialog1->Filter));
        auto* pdfFrame = Frame<TFQZPDFFrame>(d, 2);
        EXPECT_EQ("Otevřít externě (Adobe)", Raw(pdfFrame->KaButton1->Caption()));
        EXPECT_TRUE(pdfFrame->KaButton2->Enabled());
        EXPECT_EQ("Dokument ve formátu PDF|*.pdf", Raw(pdfFrame->OpenDialog1->Filter));
        d->KaPageControl1->SetActivePageIndex(2);
        vestora_test::Screenshot(d, "qz_prilohy_item_documents");
    }));
    ASSERT_EQ(5u, Sheets()->GetSize());
    const struct {
        int kind;
        const char* name;
        const std::string* path;
    } expected[] = {{20, "Report.docx", &docx}, {21, "Tabulka.xlsx", &xlsx}, {22, "Posudek.pdf", &pdf},
                    {24, "page.mht", &mht}};
    // Covers the four sheets with a file. The fifth came from the cancelled dialog and is checked
    // after the loop.
    for (unsigned short i = 0; i < 4; ++i) {
        EXPECT_EQ(expected[i].kind, Sheet(i)->GetByte("Druh podkladu"));
        EXPECT_EQ(expected[i].name, Raw(FileItem(Sheet(i), 1)->GetFileName()));
        // The sheet keeps the full path for showing, while the file item has the bare name.
        EXPECT_EQ(*expected[i].path, Raw(Sheet(i)->GetString("Popis1")));
        EXPECT_EQ(1u, Sheet(i)->GetDword("Počet stran"));
    }
    EXPECT_EQ(0u, FileItem(Sheet(4), 1)->GetSize());
    // The sheet without a file still counts as a page: 5 pages but 4 files.
    EXPECT_EQ(5u, entry->GetDword("Počet stran"));
    EXPECT_EQ(0u, entry->GetDword("Počet stran foto"));
    EXPECT_EQ(4u, entry->GetDword("Počet souboru"));
    // One dialog each for the refused text file, the Word file, the table, the PDF and the web
    // page, and the cancelled one.
    EXPECT_EQ(6u, titles.size());
}

TEST_F(PrilohyItemTest, TheAnyFileSheetTakesEveryTypeAndOnlySavesACopy)
{
    // The length is given because the data holds a zero byte, at which a plain C string would end:
    // 4 bytes of header and 4 letters make 8.
    const std::string archive = Write("archiv.tar.gz", std::string("\x1F\x8B\x08\0data", 8));
    TKaDataObject* sheet = AddSheet(qzpodklady::kAnyFile);
    // Put in place to notice a start; the test expects that its log never appears.
    const std::string log = FakeProgram("xdg-open");
    EXPECT_TRUE(Run([&](TFQZPrilohyItem* d) {
        auto* any = Frame<TFQZAnyFileFrame>(d, 0);
        ASSERT_NE(any, nullptr);
        // The filter names Word documents, yet it limits nothing: the archive below is taken.
        EXPECT_EQ("Dokumenty MS Word|*.doc", Raw(any->OpenDialog1->Filter));
        AnswerFile(archive);
        EXPECT_TRUE(any->ChooseFile());
        EXPECT_TRUE(boxes.texts.empty());
        EXPECT_FALSE(any->KaButton1->Visible());
        EXPECT_EQ("Uložit přílohu", Raw(any->KaButton2->Caption()));
        // Opening is not offered: even a direct click starts nothing.
        any->KaButton1Click(any->KaButton1);
        const std::string saved = (dir / "ulozeno.gz").string();
        std::string proposed;
        // Replaces the answer for choosing a file: this handler notes the name proposed for the
        // copy and then directs the saving to another one.
        fileDialogHandler = vestora_test::ScopedHook(SetFileDialogHandler, [&](TOpenDialog* dlg) {
            titles.push_back(Raw(dlg->Title));
            proposed = Raw(dlg->FileName);
            EXPECT_TRUE(dlg->IsSave());
            dlg->FileName = saved.c_str();
            return true;
        });
        any->KaButton2->Click();
        std::ifstream in(saved, std::ios::binary);
        // The copy must equal the stored bytes, the zero byte and what follows it included.
        EXPECT_EQ(std::string("\x1F\x8B\x08\0data", 8), std::string(std::istreambuf_iterator<char>(in), {}));
        EXPECT_EQ("archiv.tar.gz", proposed);
        vestora_test::Screenshot(d, "qz_prilohy_item_anyfile_taken");
    }));
    // Just the last part of the name counts as the extension, in capitals: archiv.tar.gz gives GZ.
    EXPECT_EQ("GZ", Raw(qzpodklady::ExtensionOf(TKaString(archive.c_str()))));
    EXPECT_EQ("archiv.tar.gz", Raw(FileItem(sheet, 1)->GetFileName()));
    // The dialog for choosing has no title of its own, the one for saving has.
    EXPECT_EQ((std::vector<std::string>{"", "Uložit soubor"}), titles);
    // A program is started beside the test, so one started by mistake gets time to write its log
    // before the log is looked for.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(std::filesystem::exists(log));  // xdg-open was never started
}

TEST_F(PrilohyItemTest, ZeroPagesKeepTheDialogOpenUntilMended)
{
    AddSheet(qzpodklady::kPdf);
    const bool closed = Run([&](TFQZPrilohyItem* d) {
        auto* pdf = Frame<TFQZPDFFrame>(d, 0);
        ASSERT_NE(pdf, nullptr);
        d->FocusControl(pdf->KaIntEdit1);
        VclTest::ProcessMessages();
        // The field shows the single digit 1. End and Backspace remove it, so that the typed 0
        // stands alone.
        VclTest::PressKey(VK_END);
        VclTest::PressKey(VK_BACK);
        VclTest::TypeText("0");
        VclTest::ProcessMessages();
        // The first "Ok", which must be refused; the second one comes from Run after this function
        // ends.
        d->KaButton4->Click();
        VclTest::ProcessMessages();
        EXPECT_TRUE(d->Visible());
        ASSERT_FALSE(refusals.Boxes.empty());
        EXPECT_EQ("Počet stran přílohy musí být nejméně 1.", Raw(refusals.Boxes.back().Text));
        // The refused zero was not written: the sheet still has its former page.
        EXPECT_EQ(1u, Sheet(0)->GetDword("Počet stran"));
        d->FocusControl(pdf->KaIntEdit1);
        // The refused entry is still in the field, so its one digit is removed in the same way.
        VclTest::PressKey(VK_END);
        VclTest::PressKey(VK_BACK);
        VclTest::TypeText("3");
    });
    // True because the "Ok" pressed by Run found the number mended.
    EXPECT_TRUE(closed);
    EXPECT_EQ(3u, Sheet(0)->GetDword("Počet stran"));
    EXPECT_EQ(3u, entry->GetDword("Počet stran"));
}

TEST_F(PrilohyItemTest, APdfIsOpenedAndPrintedWithOneUnalteredArgument)
{
    TKaDataObject* pdf = AddSheet(qzpodklady::kPdf, 0, 2);
    // A stored name with folder parts, spaces, a semicolon and an accented letter. The file
    // written out must lie directly in the private folder under the last part of this name.
    Embed(pdf, 1, "../../Výpis z KN; LV 12.pdf", "%PDF-1.4\n%%EOF\n");
    TKaDataObject* word = AddSheet(qzpodklady::kWord);
    Embed(word, 1, "Zpráva.docx", "PK");
    const std::string openLog = FakeProgram("xdg-open");
    const std::string printLog = FakeProgram("lp");
    // Names are kept in the Windows code page 1250, while the file on disk and the argument of the
    // program are in UTF-8, hence the conversion.
    const std::string expected = Cp1250ToUtf8((Raw(PrivateTempFolder()) + "Výpis z KN; LV 12.pdf").c_str());
    EXPECT_TRUE(Run([&](TFQZPrilohyItem* d) {
        auto* frame = Frame<TFQZPDFFrame>(d, 0);
        ASSERT_NE(frame, nullptr);
        frame->KaButton1->Click();
        // The 1 in front is the argument count: the name reached the program in one piece in spite
        // of its spaces and the semicolon.
        EXPECT_EQ("1\n" + expected + "\n", WaitForFile(openLog));
        frame->KaButton2->Click();
        EXPECT_EQ("1\n" + expected + "\n", WaitForFile(printLog));
        // Read back from disk to show that the program was given the stored bytes and not just a
        // path.
        std::ifstream in(expected, std::ios::binary);
        EXPECT_EQ("%PDF-1.4\n%%EOF\n", std::string(std::istreambuf_iterator<char>(in), {}));
        // The Word sheet has no print command.
        auto* w = Frame<TFQZWordFrame>(d, 1);
        // The log of the PDF is removed, so that one found later could come from the Word sheet
        // alone.
        std::filesystem::remove(printLog);
        // The handler is called directly, because the button is disabled and a click would not
        // reach it.
        w->KaButton2Click(w->KaButton2);
    }));
    // Waits for a print program that might have been started by mistake, since its log would come
    // late.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(std::filesystem::exists(printLog));
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(PrilohyItemTest, PrintingWithoutLpSaysSoInCzech)
{
    TKaDataObject* pdf = AddSheet(qzpodklady::kPdf);
    Embed(pdf, 1, "a.pdf", "%PDF");
    // The folder does not exist, so lp cannot be found even when the machine has one. TearDown
    // puts PATH back.
    setenv("PATH", (dir / "nothing").string().c_str(), 1);
    EXPECT_TRUE(Run([&](TFQZPrilohyItem* d) { Frame<TFQZPDFFrame>(d, 0)->KaButton2->Click(); }));
    // The failure is told in one box, and the dialog can still be closed, which Run has checked.
    ASSERT_EQ(1u, boxes.texts.size());
    EXPECT_EQ("Přílohu nelze vytisknout: tiskový program lp se nepodařilo spustit.", boxes.texts[0]);
}

}  // namespace
