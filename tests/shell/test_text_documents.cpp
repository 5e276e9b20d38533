// Text documents and their window, driven from the main window.
#include <fstream>
#include <iterator>

#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/richtext/KaRichText.h"
#include "platform/richedit/WPRichText.h"
#include "platform/vcl/BarControls.h"
#include "platform/vcl/MenuBar.h"
#include "platform/vcl/Menus.h"
#include "shell/FCreateFileDialog.h"
#include "shell/FTextEditor.h"
#include "shell/KaTextDocument.h"
#include "shell/MTextEditorFrame.h"
#include "support/ScopedHook.h"
#include "tests/shell/ShellFixture.h"

using shelltest::Native;
using vestora_test::Screenshot;
using shelltest::ShellFixture;

namespace {

// Runs text documents through the main window from the first keystroke to the file on disk and
// back, together with their names, captions, status panels and the question asked on closing. A
// test usually opens a window with NewTextWindow, sends keys with Type, reads the text back with
// Plain and compares the saved bytes through ReadFile. The fixture's main window, temporary folder
// and list of message boxes are shared by all steps of a test. Options, dialog answers and box
// answers have to be set before the click or close that uses them.
class TextDocumentTest : public ShellFixture {
protected:
    TKaDocument* Active() const { return KalixBasedApplication->GetActiveDocument(); }
    // Turns "Required name" off before the click, so the document starts unnamed. The result is
    // null both when no document became active and when its window is of another type, which is
    // why callers assert on it before using it.
    TFTextEditor* NewTextWindow()
    {
        ShellMemoryOptions().SetBool("Program", "Required name", false);
        main->BNewDoc->Click();
        return Active() ? dynamic_cast<TFTextEditor*>(Active()->Window) : nullptr;
    }
    static TKaRichText* Rich(TFTextEditor* w) { return w->FTextEditorFrame1->KaRichText1; }
    static std::string Plain(TFTextEditor* w) { return Rich(w)->Editor()->PlainText(); }
    // Keys go to whatever has the focus, so the main window is activated and the rich text focused
    // first. Messages are processed before typing to let the focus settle, and again afterwards so
    // that the caller reads text which already holds the keys.
    void Type(TFTextEditor* w, const char* text)
    {
        VclTest::ShowAndActivate(main);
        Rich(w)->SetFocus();
        VclTest::ProcessMessages();
        VclTest::TypeText(text);
        VclTest::ProcessMessages();
    }
    static std::string ReadFile(const TKaString& path)
    {
        // Binary mode keeps the bytes as they are on disk. A file that cannot be opened yields an
        // empty string and no error of its own, so the caller's search for some text is what
        // fails.
        std::ifstream in(Native(path), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(TextDocumentTest, NewDocumentIsTypedSavedAndReopened)
{
    TFTextEditor* w = NewTextWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Document, Active());
    Type(w, "Posudek rodinneho domu");
    EXPECT_NE(Plain(w).find("Posudek rodinneho domu"), std::string::npos);
    // Unnamed: the first two words of the first line give the name offered.
    EXPECT_EQ(std::string(Active()->GetFileName().c_str()), "Posudek rodinneho");
    Screenshot(main, "text_document_window");

    const TKaString file = folder->File("zprava.rtf");
    // The answer has to be in place before the click, because the save dialog is asked for while
    // Click is still running.
    AnswerFileDialog(file, 1);
    main->BSave->Click();
    ASSERT_TRUE(FileExist(file));
    const std::string rtf = ReadFile(file);
    // With a start position of 0, rfind can match at the very beginning and nowhere else, so this
    // is a prefix test: 0 when the file starts as RTF, npos otherwise.
    EXPECT_EQ(rtf.rfind("{\\rtf", 0), 0u);
    EXPECT_NE(rtf.find("rodinneho"), std::string::npos);
    EXPECT_TRUE(Active()->Saved);

    // Reopen through the open dialog's text row.
    Active()->Saved = true;
    TCloseAction a = caFree;
    (void)a;
    // The document counts as saved, so the window closes without a question. The count of 0
    // checked below proves that the text found after reopening was read from the file and not left
    // over in an open window.
    VclTest::CloseWindow(w);
    VclTest::ProcessMessages();
    ASSERT_EQ(DocumentCount(), 0);
    AnswerFileDialog(file, 2);
    main->BOpen->Click();
    ASSERT_EQ(DocumentCount(), 1);
    auto* again = dynamic_cast<TFTextEditor*>(Active()->Window);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(Plain(again).find("Posudek rodinneho domu"), std::string::npos);
}

// An RTF of which nothing can be read (200 000 nested groups, far past the
// reader's bound) opened with "Otevřít" is no empty unnamed document: no
// window opens and a box says why, in Czech.
TEST_F(TextDocumentTest, AnRtfOfWhichNothingCanBeReadIsNotOpenedAndSaysWhy)
{
    const TKaString file = folder->File("vnoreni.rtf");
    {
        std::ofstream out(Native(file), std::ios::binary);
        // The braces balance, 200 000 opened and 200 000 closed inside the outer group, so depth
        // is what the reader has to refuse and not a group left open.
        out << "{\\rtf1\\ansi " << std::string(200000, '{') << "text" << std::string(200000, '}') << "}";
    }
    // Cleared so that the count of one below belongs to this open alone.
    boxes.Clear();
    AnswerFileDialog(file, 2);
    ASSERT_TRUE(main->BOpen->Enabled);
    main->BOpen->Click();
    VclTest::ProcessMessages();
    EXPECT_EQ(DocumentCount(), 0);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_NE(std::string(boxes.boxes[0].Text.c_str()).find("Chybná data RTF: příliš hluboké vnoření skupin."),
              std::string::npos)
        << boxes.boxes[0].Text.c_str();
}

// With auto-save asking for the name first, a new text document is written
// as "<name>.rtf" and comes back as a text document from the recently used
// files of "Soubor".
TEST_F(TextDocumentTest, ANewTextNamedAtOnceIsAnRtfFileThatReopens)
{
    ShellMemoryOptions().SetBool("Program", "Auto save", true);
    ShellMemoryOptions().SetBool("Program", "Required name", true);
    // The hook takes the place of the dialog's modal run: it types the name, confirms with Enter
    // and hands back the result the dialog itself arrived at. The name is typed without an
    // extension, so the ".rtf" expected below has to come from the program.
    vestora_test::ScopedHook naming(TFCreateFileDialog::ModalRunner, [](TFCreateFileDialog* d) {
        VclTest::ShowAndActivate(d);
        d->KaStringEdit2->SetFocus();
        VclTest::TypeText("zprava");
        VclTest::PressKey(VK_RETURN);
        return d->ModalResult();
    });
    main->MenuBar1->OpenMenu(main->BSoubor);
    ASSERT_TRUE(main->BNewDoc->Visible && main->BNewDoc->Enabled);
    main->BNewDoc->Click();
    VclTest::ProcessMessages();
    naming.Restore();
    ASSERT_EQ(DocumentCount(), 1);
    auto* w = dynamic_cast<TFTextEditor*>(Active()->Window);
    ASSERT_NE(w, nullptr);
    const TKaString file = folder->File("zprava.rtf");
    EXPECT_EQ(Active()->FileName, file);
    // Nothing has been typed or saved by hand yet, so the file is there because naming the
    // document already wrote it.
    EXPECT_TRUE(FileExist(file));
    EXPECT_FALSE(FileExist(folder->File("zprava.pos")));
    Type(w, "Zprava o prohlidce");
    // No dialog answer is prepared here: the document has its file name, and saving goes straight
    // to that file.
    main->BSave->Click();
    EXPECT_EQ(ReadFile(file).rfind("{\\rtf", 0), 0u);
    VclTest::CloseWindow(w);
    VclTest::ProcessMessages();
    ASSERT_EQ(DocumentCount(), 0);

    boxes.Clear();
    main->MenuBar1->OpenMenu(main->BSoubor);
    TMenuItem* recent = nullptr;
    // The recent file is looked for by its numbered caption after the menu has been opened. If no
    // caption matches, the pointer stays null and the assertion below stops the test before the
    // click.
    for (int i = 0; i < main->BSoubor->Count(); ++i)
        if (main->BSoubor->Items(i)->Caption == AnsiString("1. zprava.rtf"))
            recent = main->BSoubor->Items(i);
    ASSERT_NE(recent, nullptr);
    ASSERT_TRUE(recent->Visible && recent->Enabled);
    recent->Click();
    VclTest::ProcessMessages();
    EXPECT_TRUE(boxes.boxes.empty()) << (boxes.texts.empty() ? "" : boxes.texts[0]);
    ASSERT_EQ(DocumentCount(), 1);
    auto* again = dynamic_cast<TFTextEditor*>(Active()->Window);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(Plain(again).find("Zprava o prohlidce"), std::string::npos);
}

// The second document holds text of its own before Read, so the test tells replacing from
// appending: "Puvodni" must be gone and "Jedna" present.
TEST_F(TextDocumentTest, WriteAlwaysWritesTheTextAndReadReplacesIt)
{
    TKaTextDocument doc;
    doc.GetRichText()->SetRtfText("{\\rtf1\\ansi Jedna}");
    TMemoryStream s;
    doc.Write(&s);
    ASSERT_GT(s.Size(), 0);
    TKaTextDocument other;
    other.GetRichText()->SetRtfText("{\\rtf1\\ansi Puvodni}");
    // Write leaves the stream at its end. Without going back to the start, Read would have no
    // bytes to take.
    s.Seek(0, soFromBeginning);
    other.Read(&s);
    EXPECT_EQ(other.GetRichText()->Editor()->PlainText().find("Puvodni"), std::string::npos);
    EXPECT_NE(other.GetRichText()->Editor()->PlainText().find("Jedna"), std::string::npos);
    // The registry's copy has its own text.
    std::unique_ptr<TKaBasic> copy(doc.Duplicate());
    auto* c = dynamic_cast<TKaTextDocument*>(copy.get());
    ASSERT_NE(c, nullptr);
    // Both halves matter: the pointers differ, so editing the copy cannot change the original, and
    // the copy still starts with the same text.
    EXPECT_NE(c->GetRichText(), doc.GetRichText());
    EXPECT_NE(c->GetRichText()->Editor()->PlainText().find("Jedna"), std::string::npos);
    EXPECT_FALSE(doc.Backup);
}

// The name comes from at most two words of the first line: "Jedna dva tri" gives "Jedna dva". A
// line that starts with a space gives no name at all. The second paragraph must not leak in, so a
// lone "Jedna" stays "Jedna" and does not become "Jedna druhy".
TEST_F(TextDocumentTest, NamesFromTheFirstLine)
{
    struct Case {
        const char* text;
        const char* name;
    } cases[] = {
        {"Jedna dva tri", "Jedna dva"},
        {"Jedna dva", "Jedna dva"},
        {"Jedna", "Jedna"},
        {" Jedna dva", ""},
        {"", ""},
    };
    TFTextEditor* w = NewTextWindow();
    ASSERT_NE(w, nullptr);
    for (const Case& c : cases) {
        Rich(w)->Editor()->Clear();
        Rich(w)->Editor()->InsertTextAtCP(c.text);
        Rich(w)->Editor()->InputParagraph();
        Rich(w)->Editor()->InsertTextAtCP("druhy radek");
        EXPECT_EQ(std::string(Active()->GetFileName().c_str()), c.name) << c.text;
    }
    // A named document keeps its name; without a window there is none.
    TKaTextDocument loose;
    EXPECT_TRUE(loose.GetFileName().IsEmpty());
    loose.FileName = "/tmp/x.rtf";
    // Once set, the file name is returned whole, folder and extension included, and not shortened
    // to its last part.
    EXPECT_EQ(std::string(loose.GetFileName().c_str()), "/tmp/x.rtf");
}

// Each request for the caption of an unnamed document takes the next number, even for the same
// document: if the first call ends in 4, the second ends in 5. The test therefore reads the first
// number instead of expecting a fixed one, and code that needs a stable caption has to keep the
// string.
TEST_F(TextDocumentTest, CaptionsCountUnnamedWindows)
{
    TKaTextDocument doc;
    const std::string first = doc.GetWindowCaption().c_str();
    const std::string second = doc.GetWindowCaption().c_str();
    const std::string prefix = "Textový dokument - Nepojmenovaný ";
    ASSERT_EQ(first.rfind(prefix, 0), 0u);
    const int a = std::stoi(first.substr(prefix.size()));
    EXPECT_EQ(second, prefix + std::to_string(a + 1));
    EXPECT_EQ(std::string(doc.GetFilter().c_str()), "Textový dokument (*.rtf)|*.rtf|Všechny soubory (*.*)|*.*");
    EXPECT_EQ(std::string(doc.GetExtension().c_str()), "*.rtf");
}

TEST_F(TextDocumentTest, StatusPanelsFollowActivation)
{
    TFTextEditor* w = NewTextWindow();
    ASSERT_NE(w, nullptr);
    TStatusPanels* panels = main->KaStatusBar1->Panels();
    w->FormActivate(w);
    ASSERT_EQ(panels->Count(), 3);
    EXPECT_EQ(panels->Items(0)->Text(), "ButtonPanel");
    EXPECT_EQ(panels->Items(0)->Width(), 70);
    EXPECT_EQ(panels->Items(1)->Width(), 140);
    EXPECT_EQ(panels->Items(1)->Alignment(), taCenter);
    w->FormDeactivate(w);
    EXPECT_EQ(panels->Count(), 0);
    // Activation re-applies the page format.
    ShellMemoryOptions().SetByte("Program", "Format stranky", 0);
    // The option was changed while the window was inactive, so this activation is what has to
    // carry it into the layout.
    w->FormActivate(w);
    EXPECT_EQ(Rich(w)->LayoutMode(), richedit::wplayNormal);
}

// One window goes through the answers in turn. The first case uses the real close; the later ones
// call FormCloseQuery directly, which reports through `can` and leaves the window open for the
// next case.
TEST_F(TextDocumentTest, CloseQuestion)
{
    // Cancel keeps the window and its text.
    TFTextEditor* w = NewTextWindow();
    ASSERT_NE(w, nullptr);
    Type(w, "Text");
    Active()->Saved = false;
    boxes.answers = {KaBox::IdCancel};
    // The window's close box: the question names the window once, by its
    // caption ("Textový dokument - Nepojmenovaný N").
    const std::string caption = w->Caption().c_str();
    const std::string unnamed = "Textový dokument - Nepojmenovaný ";
    ASSERT_EQ(caption.rfind(unnamed, 0), 0u) << caption;
    VclTest::CloseWindow(w);
    VclTest::ProcessMessages();
    ASSERT_EQ(DocumentCount(), 1) << "Cancel keeps the window";
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(std::string(boxes.boxes[0].Caption.c_str()), "Upozornění");
    // The expected text is the known prefix plus the number cut from the real caption, because the
    // number varies. A prefix repeated in the box would make the comparison fail.
    EXPECT_EQ(std::string(boxes.boxes[0].Text.c_str()),
              unnamed + caption.substr(unnamed.size()) + "\r\nnení uložen, chcete jej před zavřením okna uložit?\r\n");
    EXPECT_NE(Plain(w).find("Text"), std::string::npos);
    bool can = true;

    // Yes followed by a cancelled save dialog keeps the window open.
    boxes.answers = {KaBox::IdYes};
    SetFileDialogHandler([](TOpenDialog*) { return false; });
    // Set to true beforehand, so the false below must have been written by the handler. Letting
    // the window close here would lose the text, since the cancelled dialog saved nothing.
    can = true;
    w->FormCloseQuery(w, can);
    EXPECT_FALSE(can);

    // With "Auto save" on an unnamed document is still asked about.
    ShellMemoryOptions().SetBool("Program", "Auto save", true);
    boxes.boxes.clear();
    boxes.answers = {KaBox::IdCancel};
    w->FormCloseQuery(w, can);
    EXPECT_FALSE(can);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_NE(std::string(boxes.boxes[0].Text.c_str()).find(w->Caption().c_str()), std::string::npos);
    ShellMemoryOptions().SetBool("Program", "Auto save", false);

    // No closes without saving.
    boxes.answers = {KaBox::IdNo};
    // Starts from the opposite value, so the true below is the handler's own answer.
    can = false;
    w->FormCloseQuery(w, can);
    EXPECT_TRUE(can);

    // A preview closes without a question; so does a saved document.
    boxes.boxes.clear();
    w->SetPreview(true);
    w->FormCloseQuery(w, can);
    EXPECT_TRUE(can);
    // Preview is switched off again before the document is marked saved, so that the second pass
    // is let through for being saved and not for being a preview.
    w->SetPreview(false);
    Active()->Saved = true;
    w->FormCloseQuery(w, can);
    EXPECT_TRUE(can);
    EXPECT_TRUE(boxes.boxes.empty());
}

// "Doplneno" is typed after the first save and auto-save is switched on later still, so finding
// the word in the file shows that the close query wrote it. The earlier save is needed to give the
// document its name; an unnamed one would be asked about.
TEST_F(TextDocumentTest, AutoSaveSavesANamedDocumentSilentlyOnClose)
{
    TFTextEditor* w = NewTextWindow();
    ASSERT_NE(w, nullptr);
    const TKaString file = folder->File("tichy.rtf");
    AnswerFileDialog(file, 1);
    main->BSave->Click();
    ASSERT_TRUE(FileExist(file));
    Type(w, "Doplneno");
    ASSERT_NE(Plain(w).find("Doplneno"), std::string::npos);
    Active()->Saved = false;
    ShellMemoryOptions().SetBool("Program", "Auto save", true);
    boxes.boxes.clear();
    bool can = false;
    w->FormCloseQuery(w, can);
    EXPECT_TRUE(can);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_NE(ReadFile(file).find("Doplneno"), std::string::npos);
}

}  // namespace
