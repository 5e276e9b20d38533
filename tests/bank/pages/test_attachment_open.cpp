// "Otevřít externě" of a document sheet in "Podklady a přílohy": the desktop
// picks the program by the extension of the name stored in the document,
// so only the document types the sheets take are handed on.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaPageControl.h"
#include "Kalix/controls/KaUndoStack.h"
#include "Kalix/core/Kacomdef.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kafile.h"
#include "Kalix/core/Kalist.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/QZPodklady.h"
#include "bank/pages/FQZDocumentFrame.h"
#include "bank/pages/FQZPrilohy.h"
#include "bank/pages/FQZPrilohyItem.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Pictures.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ShellOpen.h"
#include "platform/vcl/Testing.h"
#include "shell/ShellOptions.h"
#include "support/RecordedBoxes.h"
#include "support/ScopedHook.h"
#include "support/TestStrings.h"

using vestora_test::Raw;

namespace {

// AddSheet fills one entry with document sheets, and Run shows that entry in its dialog and lets
// the test act on it. The opener hook and the recorded boxes show which way each click went: a
// path handed on, or a message.
class AttachmentOpen : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallQZPrilohyPage();
        Globals->SetDefaults();
        stack = new TKaUndoStack(nullptr);
        Globals->UndoStack = stack;
        entry = std::make_unique<TKaDataClassObject>(&DC_QZ_PODKLAD);
        entry->SetString("Text", "Podklady");
        // Records the path and reports success, so no desktop program starts during the test.
        shellOpenHandler = vestora_test::ScopedHook(SetShellOpenHandler, [this](const AnsiString& a) {
            opened.push_back(a.c_str());
            return true;
        });
    }
    void TearDown() override
    {
        shellOpenHandler.Restore();
        VclTest::ProcessMessages();
        Globals->SetDefaults();
        delete stack;
    }
    // The sheets become pages in the order they are added, which lets the test find case i on page
    // i.
    void AddSheet(unsigned char kind, const std::string& name, const std::string& bytes)
    {
        auto* sheet = new TKaDataClassObject(&DC_QZ_SOUBOR);
        sheet->SetByte("Druh podkladu", kind);
        sheet->SetDword("Počet stran", 1);
        // This is a reference to the sheet's own slot: assigning the new file stores it in the
        // sheet, while a plain pointer copy would leave the slot empty.
        TKaFile*& f = sheet->GetFile("Soubor1");
        if (!f)
            f = new TKaFile();
        // The name is stored as given, with any folders in it, as a received document might carry
        // it.
        f->ChangeName(name.c_str());
        f->GetFile()->WriteBuffer(bytes.data(), static_cast<int>(bytes.size()));
        entry->GetList("Soubory")->Insert(sheet);
    }
    // Opens the entry as the documents page does; act runs while the
    // dialog is shown, then "Ok" closes it.
    void Run(const std::function<void(TFQZPrilohyItem*)>& act)
    {
        // Stands in for the modal loop, so it has to show the dialog itself. A failed ASSERT
        // inside act leaves only act, and "Ok" is still clicked afterwards.
        modalRunner = vestora_test::ScopedHook(TFQZPrilohyItem::ModalRunner, [&](TFQZPrilohyItem* d) {
            VclTest::ShowAndActivate(d);
            VclTest::ProcessMessages();
            act(d);
            VclTest::ProcessMessages();
            d->KaButton4->Click();
            VclTest::ProcessMessages();
            return int(mrOk);
        });
        OpenPrilohyItem(nullptr, entry.get());
        // The runner refers to act and to locals of this call, so it must not stay installed after
        // the return.
        TFQZPrilohyItem::ModalRunner = nullptr;
    }
    static TFQZDocumentFrame* Frame(TFQZPrilohyItem* d, int page)
    {
        // Null when the page holds another kind of frame; the test checks this before using it.
        return dynamic_cast<TFQZDocumentFrame*>(TFQZPrilohyItem::FrameOf(d->KaPageControl1->Pages(page)));
    }

    // Created in SetUp and deleted at the end of TearDown, after the pending messages have been
    // processed.
    TKaUndoStack* stack = nullptr;
    std::unique_ptr<TKaDataClassObject> entry;
    std::vector<std::string> opened;
    vestora_test::Boxes boxes;
    vestora_test::ScopedHook shellOpenHandler;
    vestora_test::ScopedHook modalRunner;
};

// The last extension decides, without regard to case: "Výpis.pdf.sh" is refused although it
// contains ".pdf", and "Výpis z KN.PDF" is opened. A name with no extension is refused as well.
// For "../../.bashrc" the folders and the leading dot are dropped, which leaves "bashrc".
TEST_F(AttachmentOpen, OnlyTheDocumentTypesTheSheetsTakeAreOpenedExternally)
{
    struct Case {
        unsigned char kind;
        const char* stored;  // the name stored in the received document
        const char* bare;    // the name of the private copy
        bool opens;
    } cases[] = {
        {qzpodklady::kPdf, "x.desktop", "x.desktop", false},
        {qzpodklady::kPdf, "Výpis.pdf.sh", "Výpis.pdf.sh", false},
        {qzpodklady::kWord, "zprava", "zprava", false},
        {qzpodklady::kHtml, "stranka.html.exe", "stranka.html.exe", false},
        {qzpodklady::kExcel, "../../.bashrc", "bashrc", false},
        {qzpodklady::kPdf, "Výpis z KN.PDF", "Výpis z KN.PDF", true},
        {qzpodklady::kWord, "Zpráva.docx", "Zpráva.docx", true},
        {qzpodklady::kHtml, "mapa.mht", "mapa.mht", true},
    };
    // Every sheet gets the same content, so the different outcomes cannot come from the bytes.
    for (const Case& c : cases)
        AddSheet(c.kind, c.stored, "%PDF-1.4\n");
    Run([&](TFQZPrilohyItem* d) {
        for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
            const Case& c = cases[i];
            SCOPED_TRACE(c.stored);
            // Boxes and opened paths pile up over the whole dialog; clearing them makes the counts
            // below apply to this case alone.
            boxes.texts.clear();
            opened.clear();
            d->KaPageControl1->SetActivePageIndex(i);
            VclTest::ProcessMessages();
            TFQZDocumentFrame* frame = Frame(d, i);
            ASSERT_NE(frame, nullptr);
            // The button is offered for refused types too: the refusal comes as a message after
            // the click, not as a disabled button.
            ASSERT_TRUE(frame->KaButton1->Visible());
            ASSERT_TRUE(frame->KaButton1->Enabled());
            VclTest::Click(frame->KaButton1, 4, 4);
            VclTest::ProcessMessages();
            const std::string bare = c.bare;
            // The folder is expected to end with its separator, as the name is appended directly.
            const std::string copy = Raw(PrivateTempFolder()) + bare;
            if (c.opens) {
                // Checked with ASSERT because the next line reads the first element.
                ASSERT_EQ(opened.size(), 1u);
                EXPECT_EQ(opened[0], copy);
                EXPECT_TRUE(boxes.texts.empty());
            } else {
                // A refusal must come before anything is written: no call to the opener, no copy
                // in the folder, and exactly one message.
                EXPECT_TRUE(opened.empty());
                EXPECT_FALSE(std::filesystem::exists(copy)) << "no copy is written";
                ASSERT_EQ(boxes.texts.size(), 1u);
                // The message shows the bare name, so the folders of a stored name such as
                // "../../.bashrc" do not appear in it.
                EXPECT_EQ(boxes.texts[0], "Přílohu " + bare +
                                              " nelze otevřít v jiném programu: otevírat lze jen dokumenty typu "
                                              "DOC, DOCX, XLS, XLSX, PDF, HTM, HTML a MHT.");
                EXPECT_EQ(boxes.captions[0], "Chyba");
            }
        }
    });
}

}  // namespace
