// The XML evaluation window: its two modes, the memo's lines, the keys and
// buttons that end it, and the whole flow after an export with a missing
// required item, rendered offscreen.
#include <gtest/gtest.h>

#include <filesystem>

#include "Kalix/controls/KaButton.h"
#include "Kalix/core/Kadataobject.h"
#include "bank/model/XmlExporter.h"
#include "bank/pages/FXSDEval.h"
#include "bank/pages/XmlExportFlow.h"
#include "bank/pages/XsdExportWindowUI.h"
#include "Kalix/core/Kaexception.h"

#include <fstream>
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Testing.h"
#include "support/ScopedHook.h"
#include "support/RecordedBoxes.h"

namespace {

using vestora_test::ScreensDir;

// One window is built per test and reused for each run inside it, so a test can show it several
// times and read its memo, captions and buttons after it has closed.
class XsdEvalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The hook goes in before the window exists, so a message box raised from its creation
        // onwards reaches the recorder and can't stop the test waiting for a user.
        uiHook = vestora_test::ScopedHook(SetMessageBoxUI, &boxes);
        // Application is shared by the whole test program. Its terminated flag is cleared on both
        // sides of a test so that it can't leak from one into the next.
        Application->ClearTerminated();
        form = CreateComponent<TFXSDEval>(nullptr);
    }
    void TearDown() override
    {
        delete form;
        // Messages still queued when the window is deleted are drained here, not in the next test.
        VclTest::ProcessMessages();
        Application->ClearTerminated();
    }

    // Runs the modal window and lets `act` act on it once it shows.
    int RunModal(std::function<int()> show, std::function<void()> act)
    {
        TTimer timer(nullptr);
        timer.SetInterval(10);
        // Ticks that come before the window is visible are ignored, so the action can't run before
        // there is a window to act on.
        timer.OnTimer = [&](TObject*) {
            if (!form->Visible())
                return;
            // Switched off before acting, because an action may itself pump messages; a further
            // tick would then start the same action again inside the first.
            timer.SetEnabled(false);
            act();
        };
        // Armed before the call to show(), which returns only once the modal window has been
        // answered. The timer fires from inside that modal loop.
        timer.SetEnabled(true);
        return show();
    }

    // Reads the memo from the window itself, which lives until TearDown, so the lines can be
    // checked after the modal run has ended.
    std::vector<std::string> MemoLines()
    {
        std::vector<std::string> out;
        for (int i = 0; i < form->Memo1->Lines()->Count(); ++i)
            out.push_back(form->Memo1->Lines()->Strings(i).c_str());
        return out;
    }

    void Screenshot(const char* name)
    {
        VclTest::ShowAndActivate(form);
        VclTest::ProcessMessages();
        const std::string path = ScreensDir() + "/" + name + ".png";
        EXPECT_TRUE(SaveControlImage(form, AnsiString(path.c_str())));
        EXPECT_TRUE(std::filesystem::exists(path));
        // Leaves the window hidden. A caller that is inside a modal run has to show it again
        // before going on.
        form->Hide();
    }

    TRecordingMessageBoxUI boxes;
    // Declared after boxes, so it is destroyed first, while the recorder it was given still
    // exists.
    vestora_test::ScopedHook uiHook;
    TFXSDEval* form = nullptr;
};

TEST_F(XsdEvalTest, LayoutOfTheWindow)
{
    EXPECT_EQ(form->ClientWidth(), 581);
    EXPECT_EQ(form->ClientHeight(), 470);
    EXPECT_EQ(form->BorderStyle(), bsDialog);
    // With no border icons the title bar offers no close button, which leaves the window's buttons
    // and the keyboard as the user's ways out.
    EXPECT_TRUE(form->BorderIcons().Empty());
    EXPECT_EQ(form->Memo1->Left(), 0);
    EXPECT_EQ(form->Memo1->Top(), 48);
    EXPECT_EQ(form->Memo1->Width(), 577);
    EXPECT_EQ(form->Memo1->Height(), 345);
    EXPECT_EQ(form->Label2->Caption(), "Chcete odeslat takto vytvořený výstup?");
}

TEST_F(XsdEvalTest, ErrorsWithAnEmptyTextShowAnUnknownError)
{
    const int result = RunModal([&] { return form->ShowErrors(""); }, [&] { form->Button1->Click(); });
    EXPECT_EQ(result, mrOk);
    // The window puts this line in place of the empty text; SplitLines by itself would give one
    // empty line.
    EXPECT_EQ(MemoLines(), std::vector<std::string>{"Neznáma chyba"});
    EXPECT_EQ(form->Caption(), "Chybná Data");
    EXPECT_EQ(form->Label1->Caption(), "Výstup do XML nebyl vytvořen: žádný soubor XML nebyl zapsán ani změněn.\n"
                                       "Následující položky jsou špatně vyplněny nebo chybějí:");
    // Button1 serves both modes: at 224 with the text OK when it stands alone, at 160 with ANO
    // when Button2 is shown beside it.
    EXPECT_EQ(form->Button1->Left(), 224);
    EXPECT_EQ(form->Button1->Text(), "OK");
    EXPECT_FALSE(form->Button2->Visible());
    EXPECT_FALSE(form->Label2->Visible());
}

TEST_F(XsdEvalTest, WarningsAskAndTheAnswerIsTheModalResult)
{
    int result = RunModal([&] { return form->ShowWarnings("***Volby***\n  #Adresa\n"); },
                          [&] { form->Button2->Click(); });
    // 2 is the answer of Button2 and 1 that of Button1, which is also the value of mrOk.
    EXPECT_EQ(result, 2);
    EXPECT_EQ(form->Caption(), "Varování");
    EXPECT_EQ(form->Button1->Text(), "ANO");
    EXPECT_EQ(form->Button1->Left(), 160);
    EXPECT_TRUE(form->Button2->Visible());
    EXPECT_TRUE(form->Label2->Visible());
    // The text ends in a line feed, so the memo gets a third, empty line.
    EXPECT_EQ(MemoLines(), (std::vector<std::string>{"***Volby***", "  #Adresa", ""}));

    // The same window is shown a second time, so the result 2 of the first run must not carry
    // over.
    result = RunModal([&] { return form->ShowWarnings("x"); }, [&] { form->Button1->Click(); });
    EXPECT_EQ(result, 1);
}

TEST_F(XsdEvalTest, ClosingByKeyboardAnswersNe)
{
    int result = RunModal([&] { return form->ShowWarnings("a"); }, [&] { VclTest::PressKey(VK_ESCAPE); });
    EXPECT_EQ(result, 2);
    result = RunModal([&] { return form->ShowErrors("a"); }, [&] { VclTest::CloseWindow(form); });
    // Closing the window gives 2 in the errors mode as well, so mrOk there comes from the button
    // or Enter, not from every way of closing.
    EXPECT_EQ(result, 2);
}

// "Chybná Data" asks nothing: Enter closes it as OK does, wherever the
// focus is in it (the list of findings too).
TEST_F(XsdEvalTest, EnterClosesTheListOfErrors)
{
    int result = RunModal([&] { return form->ShowErrors("Chyba: a\nChyba: b"); }, [&] { VclTest::PressKey(VK_RETURN); });
    EXPECT_EQ(result, mrOk);
    result = RunModal([&] { return form->ShowErrors("Chyba: a"); },
                      [&] {
                          form->Memo1->SetFocus();
                          // Lets the focus change take effect before the key is sent, so that
                          // Enter really arrives while the memo has the focus.
                          VclTest::ProcessMessages();
                          VclTest::PressKey(VK_RETURN);
                      });
    EXPECT_EQ(result, mrOk);
}

// A text with n line feeds gives n + 1 lines, and a carriage return stays in its line:
// "a\r\nb\r\n" has two line feeds and gives "a\r", "b\r" and "".
TEST_F(XsdEvalTest, MemoLinesSplitAtLineFeedsOnly)
{
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\nb", {"a", "b"}},
        {"a\n", {"a", ""}},
        {"a\r\nb\r\n", {"a\r", "b\r", ""}},
        {"", {""}},
    };
    // One list serves all the cases, so SplitLines has to replace its contents; if it appended,
    // the second case would begin with the first one's "a" and "b".
    TStringList lines;
    for (const Case& c : cases) {
        TFXSDEval::SplitLines(c.text, &lines);
        std::vector<std::string> got;
        for (int i = 0; i < lines.Count(); ++i)
            got.push_back(lines.Strings(i).c_str());
        EXPECT_EQ(got, c.lines) << c.text;
    }
}

// ---------------------------------------------------------------------------
// The flow a user meets: an export with a required item missing shows the
// errors, the item is mended, the export passes.

DataItem DC_XEVAL_items[] = {
    {"Jméno", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Ulice", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Obec", DT_STRING, 0, 0, 0, 1, nullptr},
    {nullptr},
};
// The item names are the keys that the elements' DataKey and the SetString calls below use, so
// they must match to the letter. The entry with a null name ends the table.
TKaDataClass DC_XEVAL("DC_XEVAL", 0, DC_XEVAL_items);

TEST_F(XsdEvalTest, AnExportWithAMissingItemShowsItsErrorsAndWarnings)
{
    using namespace XSD;
    // Static storage zeroes these arrays. Each is one entry longer than what is filled in, and
    // that blank entry ends the list, as no count is passed along with Children or root.
    static Element adresa[3];
    static Element body[3];
    static Element root[2];
    adresa[0].Name = "t:Ulice";
    adresa[0].ElementKind = kText;
    adresa[0].DataKey = "Ulice";
    adresa[0].ItemType = DT_STRING;
    adresa[0].Occurs = occOptional;
    adresa[0].Message = "Ulice";
    // Copies the kind and item type from Ulice; the lines that follow replace what differs, above
    // all Occurs.
    adresa[1] = adresa[0];
    adresa[1].Name = "t:Obec";
    adresa[1].DataKey = "Obec";
    adresa[1].Occurs = occRequired;
    adresa[1].Message = "Obec";
    body[0].Name = "t:Jmeno";
    body[0].ElementKind = kText;
    body[0].Restr = &(maxLen(30) | minLen(1));
    body[0].DataKey = "Jméno";
    body[0].ItemType = DT_STRING;
    // The part after the bar becomes the heading in the errors, "***Titulní strana***", and the
    // part before it names the item, "#Jméno".
    body[0].Message = "Jméno|Titulní strana";
    body[1].Name = "t:Adresa";
    body[1].ElementKind = kComplex;
    body[1].Children = adresa;
    // Because the address as a whole is optional, a missing Obec inside it ends up as a warning
    // and doesn't fail the export.
    body[1].Occurs = occOptional;
    body[1].Message = "Adresa nemovitosti|Místopis";
    root[0].Name = "t:Odhad";
    root[0].ElementKind = kComplex;
    root[0].Children = body;

    TKaDataClassObject data(&DC_XEVAL);
    // Only Ulice is filled in: the missing Jméno gives the error, and the missing Obec beside a
    // filled Ulice gives the later warning.
    data.SetString("Ulice", "Dlouhá");
    TXsdExportWindowUI ui;
    TKaXSDExporter exporter(nullptr);
    exporter.SetUI(&ui);
    exporter.WaitText = "Probíhá sestavení dokumentu ...";
    exporter.OnEditOccurance = [](TKaXSDExporter*, Element*, TKaDataObject*) { return 0; };
    exporter.OnEditValue = [](TKaXSDExporter*, Element*, TKaString&, double&, TKaDataObject*) { return true; };

    ASSERT_FALSE(exporter.ExportToXml(root, &data, false));
    // The wait window must be gone after a failed export too.
    EXPECT_FALSE(ui.WaitShown());
    const TKaString errors = exporter.GetErrors();
    EXPECT_EQ(errors, "***Titulní strana***\n  #Jméno -  Chybí vyplněna povinná položka\n");
    // The errors already end in a line feed and one more is added, hence the two empty lines
    // expected at the end of the memo.
    const int answer = RunModal([&] { return form->ShowErrors(AnsiString(errors.c_str()) + "\n"); },
                                [&] {
                                    Screenshot("xsd_eval_errors");
                                    // Screenshot has hidden the window in the middle of its modal
                                    // run, so it is brought back before the click that ends the
                                    // run.
                                    VclTest::ShowAndActivate(form);
                                    form->Button1->Click();
                                });
    EXPECT_EQ(answer, mrOk);
    EXPECT_EQ(MemoLines(),
              (std::vector<std::string>{"***Titulní strana***", "  #Jméno -  Chybí vyplněna povinná položka", "", ""}));

    // Mended: the export passes; the half-filled address is a warning.
    data.SetString("Jméno", "Jan Novák");
    // The same exporter runs again, so errors of the failed run must not hold up this one.
    ASSERT_TRUE(exporter.ExportToXml(root, &data, false));
    const TKaString warnings = exporter.GetWarnings();
    EXPECT_EQ(warnings,
              " \n----Element Adresa nemovitosti ------\n  #Obec -  Chybí vyplněna povinná položka\n"
              "----------------\n \n");
    // Fills the window for warnings without a modal run, so the picture can be taken with no one
    // to answer it.
    form->PrepareWarnings(AnsiString(warnings.c_str()));
    Screenshot("xsd_eval_warnings");
    EXPECT_TRUE(boxes.Boxes.empty());
}

// The flow after a file export: errors discard the file, warnings ask.
class SinkRecorder : public vestora_test::Boxes {
public:
    SinkRecorder() : Boxes(KaBox::IdOk) {}
};

TEST_F(XsdEvalTest, TheFlowAfterAFileExport)
{
    using namespace XSD;
    static Element adresa[3];
    static Element body[3];
    static Element root[2];
    adresa[0].Name = "t:Ulice";
    adresa[0].ElementKind = kText;
    adresa[0].DataKey = "Ulice";
    adresa[0].ItemType = DT_STRING;
    adresa[0].Occurs = occOptional;
    adresa[0].Message = "Ulice";
    adresa[1] = adresa[0];
    adresa[1].Name = "t:Obec";
    adresa[1].DataKey = "Obec";
    adresa[1].Occurs = occRequired;
    adresa[1].Message = "Obec";
    // Starts from Obec, so Jméno is a required text here; only its name, key and message are
    // replaced.
    body[0] = adresa[1];
    body[0].Name = "t:Jmeno";
    body[0].DataKey = "Jméno";
    body[0].Message = "Jméno|Titulní strana";
    body[1].Name = "t:Adresa";
    body[1].ElementKind = kComplex;
    body[1].Children = adresa;
    body[1].Occurs = occOptional;
    body[1].Message = "Adresa|Místopis";
    root[0].Name = "t:Odhad";
    root[0].ElementKind = kComplex;
    root[0].Children = body;

    const char* tmp = std::getenv("TMPDIR");
    const std::string path = std::string(tmp ? tmp : "/tmp") + "/flow.xml";
    TKaDataClassObject data(&DC_XEVAL);
    TKaXSDExporter exporter(nullptr);
    exporter.XMLFileName = path.c_str();
    exporter.OnEditOccurance = [](TKaXSDExporter*, Element*, TKaDataObject*) { return 0; };
    exporter.OnEditValue = [](TKaXSDExporter*, Element*, TKaString&, double&, TKaDataObject*) { return true; };
    SinkRecorder sink;

    // The window is answered as soon as it shows.
    TTimer closer(nullptr);
    closer.SetInterval(10);
    // Captured by reference: changing it between the calls below changes how the next window is
    // answered, 1 as Button1 and 2 as Button2.
    int answer = 1;
    // Unlike the timer in RunModal this one keeps running, since FinishXmlExport opens the window
    // itself, several times in the course of the test.
    closer.OnTimer = [&](TObject*) {
        if (form->Visible())
            form->SetModalResult(answer);
    };
    closer.SetEnabled(true);

    // A required item missing: the errors are shown and the file is gone.
    bool ok = exporter.ExportToXml(root, &data, true);
    // The exporter writes the file even when it finds errors; removing it is left to
    // FinishXmlExport, as the checks after the call show.
    ASSERT_TRUE(std::filesystem::exists(path));
    TXmlExportOutcome out = FinishXmlExport(exporter, ok, "", *form, true);
    EXPECT_TRUE(out.ErrorsShown);
    EXPECT_FALSE(out.Kept);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(MemoLines(), (std::vector<std::string>{"***Titulní strana***",
                                                     "  #Jméno -  Chybí vyplněna povinná položka", "", ""}));

    // Messages of the program's own checks count as errors as well.
    data.SetString("Jméno", "Jan");
    ok = exporter.ExportToXml(root, &data, true);
    ASSERT_TRUE(ok);
    // The export itself succeeded, but a non-empty text of own checks is enough to show the errors
    // and discard the file.
    out = FinishXmlExport(exporter, ok, "Neplatné IČO.", *form, true);
    EXPECT_TRUE(out.ErrorsShown);
    // The exporter's errors are empty here and come first, followed by a line feed and the text of
    // the checks: "" + "\n" + "Neplatné IČO." gives an empty line and then the message.
    EXPECT_EQ(MemoLines(), (std::vector<std::string>{"", "Neplatné IČO."}));
    EXPECT_FALSE(std::filesystem::exists(path));

    // Warnings: NE discards the file, ANO keeps it.
    data.SetString("Ulice", "Dlouhá");
    ok = exporter.ExportToXml(root, &data, true);
    ASSERT_TRUE(ok);
    answer = 2;
    out = FinishXmlExport(exporter, ok, "", *form, true);
    EXPECT_TRUE(out.WarningsShown);
    EXPECT_FALSE(out.Kept);
    EXPECT_FALSE(std::filesystem::exists(path));
    // Exported afresh, because the answer NE has just deleted the file.
    ok = exporter.ExportToXml(root, &data, true);
    answer = 1;
    out = FinishXmlExport(exporter, ok, "", *form, true);
    EXPECT_TRUE(out.Kept);
    EXPECT_TRUE(std::filesystem::exists(path));
    // One box in all so far: the runs that ended in errors or in NE reported no success, although
    // they too passed true as the last argument.
    ASSERT_EQ(sink.texts.size(), 1u);
    EXPECT_EQ(sink.captions[0] + ": " + sink.texts[0],
              "Upozornění: Výstup do XML byl úspěšně dokončen\n\nXML odhadu byl zapsán do souboru " + path + ".");

    // Clean: kept without the window.
    data.SetString("Ulice", "");
    ok = exporter.ExportToXml(root, &data, true);
    out = FinishXmlExport(exporter, ok, "", *form, false);
    EXPECT_TRUE(out.Kept);
    EXPECT_FALSE(out.WarningsShown);
    // The count stays at 1: with false as the last argument the file is kept without a box to
    // announce it.
    EXPECT_EQ(sink.texts.size(), 1u);
    closer.SetEnabled(false);
    // The last run kept its file, so the test removes it itself.
    std::filesystem::remove(path);
}

}  // namespace
