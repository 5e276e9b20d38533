// Where the keys go once a command's last box is answered or a dialog of a
// list's line has ended, tried through the window system (a desktop of the
// test's own, keys given through the X server as a keyboard gives them):
// the output commands chosen from the menu "Výstup" by keys and their box
// answered with Return leave the estimate's window active with the focus
// in the field that had it; "OK" of a parcel's, an owner's and a floor's
// rooms' dialog, and the deed's check, leave the focus in the list or the
// button that opened them, so that the next arrow key acts there and never
// changes the estimate's page.
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "BankWalkFixture.h"
#include "Kalix/controls/KaUiServices.h"
#include "bank/pages/FKatastrEval.h"
#include "bank/pages/FMistnostiForm.h"
#include "bank/pages/FQZLVFrame.h"
#include "bank/pages/LVDialogs.h"
#include "platform/vcl/Printers.h"
#include "platform/vcl/QtBridge.h"
#include "shell/FTisk.h"
#include "support/XSession.h"

namespace xfocus {

namespace fs = std::filesystem;
using bankwalk::Utf8;

enum class OutputCommand { Pdf, Rtf, Xml, Print };

const char* OutputName(OutputCommand o)
{
    switch (o) {
    case OutputCommand::Pdf: return "Pdf";
    case OutputCommand::Rtf: return "Rtf";
    case OutputCommand::Xml: return "Xml";
    case OutputCommand::Print: return "Print";
    }
    return "";
}

void Pump() { VclTest::ProcessMessages(); }

// The name of a control for a failure's message.
std::string NameOf(TWinControl* c)
{
    if (!c)
        return "nothing";
    std::string name = Utf8(c->Name());
    if (name.empty())
        name = typeid(*c).name();
    if (TCustomForm* f = GetParentForm(c))
        name += " in " + Utf8(f->Caption());
    return name;
}

// Answers every modal window that comes up through the X server, as the
// valuer answers it, until none has stood for a while: a box with Return, a
// dialog with the keys `dialogKey` gives (Return unless told). A window
// still up at the end is given Escape, then cancelled, so that a test never
// waits for ever in its loop. Before the first window it waits `firstMs`
// (a command's first box may come after a long write); after the last it
// ends once none has stood for 1,5 s.
class Answerer : public std::enable_shared_from_this<Answerer> {
public:
    using DialogKey = std::function<std::string(QWidget* dialog)>;
    static std::shared_ptr<Answerer> Start(vestora_test::XSession* x, DialogKey dialogKey = nullptr,
                                           int firstMs = 12000)
    {
        std::shared_ptr<Answerer> a(new Answerer(x, std::move(dialogKey), firstMs));
        a->Next();
        return a;
    }
    bool Done() const { return done_; }
    int Answered() const { return answered_; }
    // The windows answered: a box's caption and text, a dialog's caption.
    std::vector<std::string> captions;

private:
    Answerer(vestora_test::XSession* x, DialogKey dialogKey, int firstMs)
        : x_(x), dialogKey_(std::move(dialogKey)), firstSteps_(firstMs / kStepMs)
    {
    }
    void Next()
    {
        std::weak_ptr<Answerer> self = weak_from_this();
        QTimer::singleShot(kStepMs, qApp, [self] {
            if (auto a = self.lock())
                a->Step();
        });
    }
    void Step()
    {
        QWidget* modal = QApplication::activeModalWidget();
        const bool up = modal && modal->isVisible();
        if (up && keys_ < 30 && x_->FocusWindow() == static_cast<unsigned long>(modal->window()->winId())) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            const std::string caption =
                modal->windowTitle().toStdString() + (box ? ": " + box->text().toStdString() : std::string());
            if (captions.empty() || captions.back() != caption) {
                captions.push_back(caption);
                ++answered_;
            }
            x_->Key(box || !dialogKey_ ? std::string("Return") : dialogKey_(modal));
            x_->Flush();
            ++keys_;
            quiet_ = 0;
        } else if (up && ++quiet_ > 20) {
            // Never answered: given up, so that the test ends.
            ADD_FAILURE() << "a window stayed up: " << modal->windowTitle().toStdString();
            if (quiet_ < 24) {
                x_->Key("Escape");
            } else {
                if (Screen)
                    for (int i = 0; i < Screen->FormCount(); ++i)
                        if (TCustomForm* f = Screen->Forms(i); f->Visible() && f->FormState.Contains(fsModal))
                            f->SetModalResult(mrCancel);
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
            }
        } else if (!up && ++quiet_ > (answered_ ? 1500 / kStepMs : firstSteps_)) {
            done_ = true;
            return;
        }
        Next();
    }
    static constexpr int kStepMs = 300;
    vestora_test::XSession* x_;
    DialogKey dialogKey_;
    int firstSteps_;
    int answered_ = 0, keys_ = 0, quiet_ = 0;
    bool done_ = false;
};

class XFocusAfter : public bankwalk::MainWindowWalk {
protected:
    XFocusAfter() : MainWindowWalk("x-focus-after", 1100, 800) {}
    void SetUp() override
    {
        MainWindowWalk::SetUp();
        x = vestora_test::ThisProgramsSession();
        ASSERT_NE(x, nullptr) << vestora_test::XSessionMissing();
        InstallBankPages();
        InstallMainWindowHooks();
        NameTheBankTechnician();
        // The boxes are the real ones, on the screen.
        recording = SetMessageBoxUI(nullptr);
        sink = SetKaMessageSink(nullptr);
        restoreBoxes = true;
        InstallKalixUiServices();
        mainPeer = PeerWidget(main);
        ASSERT_NE(mainPeer, nullptr);
        vestora_test::XSession::Frame frame;
        ASSERT_TRUE(x->WaitFor([&] { return x->FrameOf(MainWindow(), frame); }, Pump))
            << "the window manager never framed the main window";
        ASSERT_TRUE(x->WaitFor(
            [&] { return x->FocusWindow() == MainWindow() && QApplication::activeWindow() == mainPeer; }, Pump))
            << "the main window never had the keyboard";
    }
    void TearDown() override
    {
        if (x) {
            // Whatever a failed test left up is on the screen by now.
            auto answer = Answerer::Start(x, nullptr, 1500);
            x->WaitFor([&] { return answer->Done(); }, Pump, 20000);
        }
        printerHook.Restore();
        copyHook.Restore();
        if (restoreBoxes) {
            SetKaMessageSink(sink);
            SetMessageBoxUI(recording);
        }
        MainWindowWalk::TearDown();
    }
    unsigned long MainWindow() const { return static_cast<unsigned long>(mainPeer->winId()); }

    // A control clicked as a mouse clicks it; whether it took the focus.
    bool ClickInto(TWinControl* field)
    {
        const TPoint at = field->ClientToScreen(TPoint{8, field->Height() / 2});
        x->Click(at.x, at.y);
        return x->WaitFor([&] { return VclTest::FocusedControl() == field; }, Pump);
    }
    // A page chosen in the estimate's side bar as a mouse chooses it.
    TControl* ClickPage(TKaReview* review, const char* caption)
    {
        TFPosudekBar* w = Window(review);
        if (!w)
            return nullptr;
        TSideBarGroup* group = w->dxSideBar1->Groups(0);
        // (A caption of two lines is matched whatever ends its first line.)
        auto plain = [](std::string text) {
            std::erase(text, '\r');
            return text;
        };
        for (int i = 0; i < group->ItemCount(); ++i)
            if (plain(group->Items(i)->Caption.str()) == plain(caption)) {
                const TRect r = w->dxSideBar1->ItemRect(group->Items(i));
                const TPoint item = w->dxSideBar1->ClientToScreen(TPoint{r.left + 20, r.top + 10});
                TControl* before = w->CurrentPage();
                x->Click(item.x, item.y);
                x->WaitFor([&] { return w->CurrentPage() && w->CurrentPage() != before; }, Pump);
                x->Settle(Pump);
                return w->CurrentPage();
            }
        std::string shown;
        for (int i = 0; i < group->ItemCount(); ++i)
            shown += "[" + Utf8(group->Items(i)->Caption) + "] ";
        ADD_FAILURE() << "no page " << Utf8(caption) << " among " << shown;
        return nullptr;
    }
    // Tab pressed until the control has the focus (at most `most` times).
    bool TabTo(const std::function<bool(TWinControl*)>& reached, int most = 30)
    {
        for (int i = 0; i < most; ++i) {
            if (reached(VclTest::FocusedControl()))
                return true;
            x->Key("Tab");
            x->Settle(Pump, 120);
        }
        return reached(VclTest::FocusedControl());
    }
    // A menu of the main window opened by its Alt key, as often as it
    // takes: "Výstup" and "Nápověda" share the letter, and the key goes from
    // one to the other.
    bool OpenMenu(const std::string& key, const char* title)
    {
        const QString wanted = QStringFromAnsi(AnsiString(title));
        auto open = [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); };
        for (int i = 0; i < 4; ++i) {
            x->Key(key);
            if (x->WaitFor([&] { return open() != nullptr; }, Pump, 2000) && open()->title().remove('&') == wanted)
                return true;
            while (open() && x->Key("Escape"))
                x->Settle(Pump, 200);
            x->Key("Escape");
            x->Settle(Pump, 200);
        }
        return false;
    }
    // The valuer's keys given in the menu "Výstup", then every window that
    // comes up answered with Return; what was answered.
    std::shared_ptr<Answerer> KeyAndAnswer(const std::vector<std::string>& keys,
                                           Answerer::DialogKey dialogKey = nullptr)
    {
        EXPECT_TRUE(OpenMenu("alt+v", "Výstup")) << "Alt+V never opened the menu \"Výstup\"";
        auto answer = Answerer::Start(x, std::move(dialogKey));
        for (const std::string& k : keys) {
            EXPECT_TRUE(x->Key(k)) << k;
            x->Settle(Pump, 300);
        }
        EXPECT_TRUE(x->WaitFor([&] { return answer->Done(); }, Pump, 60000)) << "the windows never ended";
        x->Settle(Pump, 500);
        return answer;
    }
    // The keys given, then every window that comes up answered with Return.
    std::shared_ptr<Answerer> KeyAndAnswerKeys(const std::vector<std::string>& keys)
    {
        auto answer = Answerer::Start(x);
        for (const std::string& k : keys)
            EXPECT_TRUE(x->Key(k)) << k;
        EXPECT_TRUE(x->WaitFor([&] { return answer->Done(); }, Pump, 60000)) << "the windows never ended";
        x->Settle(Pump, 500);
        return answer;
    }
    void Shot(const std::string& name)
    {
        const std::string screens = std::string(VESTORA_PROGRAM_DIR) + "/../screens";
        fs::create_directories(screens);
        x->Screenshot(screens + "/" + name + ".png");
    }
    // The estimate's window is the active one and holds the keyboard. (The
    // window manager's activation comes late on a machine busy with a whole
    // test run: seen after 5 s once, so it is given 15.)
    void ExpectTheKeyboardIn(TKaReview* review, const std::string& what)
    {
        EXPECT_TRUE(x->WaitFor(
            [&] { return x->FocusWindow() == MainWindow() && QApplication::activeWindow() == mainPeer; }, Pump,
            15000))
            << what << ": the main window does not hold the keyboard (X focus " << x->FocusWindow()
            << ", the main window " << MainWindow() << ", the toolkit's active window "
            << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "none")
            << " " << (QApplication::activeWindow() ? QApplication::activeWindow()->winId() : 0) << ")";
        EXPECT_EQ(main->ActiveMDIChild(), review->Window) << what;
    }

    vestora_test::XSession* x = nullptr;
    QWidget* mainPeer = nullptr;
    TMessageBoxUI* recording = nullptr;
    IKaMessageSink* sink = nullptr;
    bool restoreBoxes = false;
    TPrinter printer;
    vestora_test::ScopedHook printerHook, copyHook;
};

// ---------------------------------------------------------------------------
// The output commands

class XFocusAfterOutputs : public XFocusAfter, public ::testing::WithParamInterface<OutputCommand> {};

TEST_P(XFocusAfterOutputs, TheFieldThatHadTheFocusTakesTheKeysAfterTheLastBox)
{
    const OutputCommand output = GetParam();
    TKaReview* review = OpenCopy(VESTORA_TEST_DATA_DIR "/pos/qz_dum.pos");
    ASSERT_NE(review, nullptr);
    review->GetReviewData()->SetBool("IsValidated", true);
    auto* title = dynamic_cast<TFQZTitulniStrana*>(ShowPage(review, "Titulní strana"));
    ASSERT_NE(title, nullptr);
    x->Settle(Pump);
    TWinControl* field = title->KaStringEdit16;
    ASSERT_TRUE(ClickInto(field)) << "the estimate's number took no focus from a click";
    // The command chosen by keys: the menu "Výstup" by Alt+V, the command
    // by its letter (the XML's, which has none, the last of the menu).
    std::vector<std::string> keys;
    fs::path written;
    switch (output) {
    case OutputCommand::Pdf:
        keys.push_back("d");
        written = dir / "qz_dum.pdf";
        break;
    case OutputCommand::Rtf:
        keys.push_back("r");
        written = dir / "qz_dum.rtf";
        break;
    case OutputCommand::Xml:
        keys.push_back("Up");
        keys.push_back("Return");
        WireXmlEvaluation();
        GetOptionGroup(OG_QUORVIA)->SetBool("External", true);
        GetOptionGroup(OG_USER)->SetString("Os cislo", "17");
        written = dir / "dum.xml";
        fileDialogs = vestora_test::ScopedHook(SetFileDialogHandler, [this](TOpenDialog* d) {
            d->FileName = AnsiString(Utf8ToCp1250((dir / "dum.xml").string()).c_str());
            return true;
        });
        break;
    case OutputCommand::Print:
        // "Tisk" by its letter; its dialog answered with Return prints to a
        // file.
        keys.push_back("t");
        written = dir / "tisk";
        printerHook = vestora_test::ScopedHook(SetReportPrinter, &printer);
        copyHook = vestora_test::ScopedHook(SetBeforeCopyHook, [this](int copy) {
            printer.SetOutputFile(
                AnsiString(Utf8ToCp1250((dir / ("tisk" + std::to_string(copy) + ".pdf")).string()).c_str()));
        });
        break;
    }
    // The print dialog: Tab to its "Tisk", Space.
    Answerer::DialogKey dialogKey = [](QWidget*) {
        TWinControl* focused = VclTest::FocusedControl();
        return focused && Utf8(focused->Name()) == "KaButton1" ? std::string("space") : std::string("Tab");
    };
    const auto answered = KeyAndAnswer(keys, output == OutputCommand::Print ? dialogKey : nullptr);
    std::string said;
    for (const std::string& c : answered->captions)
        said += "\n  " + c;
    Shot(std::string("x-focus-after-") + OutputName(output));
    EXPECT_GT(answered->Answered(), 0) << "no box and no dialog came";
    // (The print's copies are written one file each.)
    bool done = fs::exists(written);
    for (const auto& e : fs::directory_iterator(dir))
        done = done || (output == OutputCommand::Print && e.path().filename().string().rfind("tisk", 0) == 0);
    EXPECT_TRUE(done) << written << " not written; answered:" << said;
    ExpectTheKeyboardIn(review, OutputName(output));
    EXPECT_EQ(VclTest::FocusedControl(), field) << "the focus is on " << NameOf(VclTest::FocusedControl())
                                                << "; answered:" << said;
    // The keys typed next reach the field.
    ASSERT_TRUE(x->Key("ctrl+a"));
    ASSERT_TRUE(x->Type("44/04/2026"));
    ASSERT_TRUE(x->Key("Tab"));
    EXPECT_TRUE(x->WaitFor(
        [&] { return Utf8(review->GetReviewData()->GetString("Číslo odhadu")) == "44/04/2026"; }, Pump))
        << "the keys typed after the box reached no field; the estimate's number is "
        << Utf8(review->GetReviewData()->GetString("Číslo odhadu"));
}

INSTANTIATE_TEST_SUITE_P(Outputs, XFocusAfterOutputs,
                         ::testing::Values(OutputCommand::Pdf, OutputCommand::Rtf, OutputCommand::Xml, OutputCommand::Print),
                         [](const ::testing::TestParamInfo<OutputCommand>& info) { return OutputName(info.param); });

// ---------------------------------------------------------------------------
// The dialogs of a list's line and the deed's check

class XFocusAfterDialogs : public XFocusAfter {
protected:
    void SetUp() override
    {
        XFocusAfter::SetUp();
        // The verification window, as the program makes it at its start.
        evalWindow = CreateComponent<TFKatastrEval>(static_cast<TComponent*>(nullptr));
        FKatastrEval = evalWindow;
    }
    void TearDown() override
    {
        XFocusAfter::TearDown();
        FKatastrEval = nullptr;
        delete evalWindow;
    }
    // The floors' list of the cost page "Stavba - stávající stav", in view.
    TKaSheet* Floors(TControl* page)
    {
        auto* cost = dynamic_cast<TFVecnaTrh*>(page);
        auto* frame = cost ? dynamic_cast<TFQZVecnaFrame*>(cost->MethodFrame()) : nullptr;
        if (!frame)
            return nullptr;
        TKaSheet* floors = frame->FPodlaziFrameVecna1->KaSheet1;
        frame->KaScrollBox1->ScrollInView(floors);
        x->Settle(Pump);
        return floors;
    }
    // The column of a list whose cells show the text, or -1.
    static int ColumnShowing(TKaSheet* sheet, const char* text)
    {
        for (int c = 0; c < sheet->Columns()->Count(); ++c)
            if (sheet->Columns()->GetItem(c)->StaticText == AnsiString(text))
                return c;
        return -1;
    }
    // A line's cell clicked as a mouse clicks it.
    void ClickCell(TKaSheet* sheet, int column, int row)
    {
        TGridLine* line = sheet->GetLine(row);
        TGridColumn* col = sheet->Columns()->GetItem(column);
        ASSERT_TRUE(line && col);
        const TPoint at =
            sheet->ClientToScreen(TPoint{col->Left() + col->Width() / 2, line->Top() + line->Height() / 2});
        x->Click(at.x, at.y);
    }
    // The button a line shows in the column clicked as a mouse clicks it
    // (the line brought into editing first, as a click into it does), and
    // every window that comes up answered from the keyboard: a box with
    // Return, a dialog by Tab to its "OK" and Space.
    std::shared_ptr<Answerer> ClickAndAnswer(TKaSheet* sheet, int column, int row)
    {
        ClickCell(sheet, 0, row);
        x->Settle(Pump);
        sheet->FocusOnColRow(0, row);
        EXPECT_TRUE(x->WaitFor(
            [&] {
                TWinControl* f = VclTest::FocusedControl();
                return f && (f == sheet || sheet->ContainsControl(f));
            },
            Pump))
            << "the line took no focus";
        TGridLine* line = sheet->GetLine(row);
        TKaWinControl* button = line && line->Cell(column) ? line->Cell(column)->Editor() : nullptr;
        EXPECT_NE(button, nullptr) << "the line shows no button";
        auto answer = Answerer::Start(x, [](QWidget*) {
            auto* focused = dynamic_cast<TKaButton*>(VclTest::FocusedControl());
            const std::string caption = focused ? Utf8(focused->Caption()) : std::string();
            return caption == "OK" || caption == "Ok" ? std::string("space") : std::string("Tab");
        });
        if (!button)
            return answer;
        const TPoint at = button->ClientToScreen(TPoint{button->Width() / 2, button->Height() / 2});
        x->Click(at.x, at.y);
        EXPECT_TRUE(x->WaitFor([&] { return answer->Done(); }, Pump, 60000)) << "the windows never ended";
        x->Settle(Pump, 500);
        return answer;
    }
    // Where the focus is, and whether the next arrow key stays on the page.
    void ExpectTheKeysBackIn(TKaReview* review, TControl* page, TWinControl* opener, const std::string& what)
    {
        ExpectTheKeyboardIn(review, what);
        TWinControl* focused = VclTest::FocusedControl();
        EXPECT_TRUE(focused && (focused == opener || opener->ContainsControl(focused)))
            << what << ": the focus is on " << NameOf(focused) << ", not in " << NameOf(opener);
        ASSERT_TRUE(x->Key("Down"));
        x->Settle(Pump, 400);
        EXPECT_EQ(Window(review)->CurrentPage(), page) << what << ": the arrow key changed the page";
        focused = VclTest::FocusedControl();
        auto* pageControl = dynamic_cast<TWinControl*>(page);
        EXPECT_TRUE(focused && pageControl && pageControl->ContainsControl(focused))
            << what << ": after the arrow key the focus is on " << NameOf(focused);
    }

    TFKatastrEval* evalWindow = nullptr;
};

// "Detail" of a parcel's and an owner's line on the deed's page and
// "Výčet místností" of a floor, each clicked; the dialog's "OK" pressed from
// the keyboard: the focus is back in the list, and Down moves there, never
// to another page.
TEST_F(XFocusAfterDialogs, OkOfALinesDialogGivesTheKeysBackToItsList)
{
    TKaReview* review = OpenCopy(VESTORA_TEST_DATA_DIR "/pos/qz_dum.pos");
    ASSERT_NE(review, nullptr);
    ExpectTheKeyboardIn(review, "the estimate opened");
    struct Case {
        const char* what;
        const char* page;
        std::function<TKaSheet*(TControl*)> sheet;
        // The column of the button that opens the dialog.
        std::function<int(TKaSheet*)> column;
    };
    auto detail = [](TKaSheet* s) { return s->GetColCnt() - 2; };
    const Case cases[] = {
        {"parcel", "Identifikace nemovitosti", [](TControl* p) { return dynamic_cast<TFQZLVFrame*>(p)->KaSheet3; },
         detail},
        {"owner", "Identifikace nemovitosti", [](TControl* p) { return dynamic_cast<TFQZLVFrame*>(p)->KaSheet1; },
         detail},
        {"rooms", "Stavba -\r\nstávající stav", [this](TControl* p) { return Floors(p); },
         [](TKaSheet* s) { return ColumnShowing(s, "Výčet místností"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TControl* page = ClickPage(review, c.page);
        ASSERT_NE(page, nullptr);
        TKaSheet* sheet = c.sheet(page);
        ASSERT_NE(sheet, nullptr);
        ASSERT_GE(sheet->GetLineCnt(), 2) << "no line to open";
        const int column = c.column(sheet);
        ASSERT_GE(column, 0);
        // The line's button clicked, its dialog answered from the keyboard.
        const auto answered = ClickAndAnswer(sheet, column, 0);
        EXPECT_GT(answered->Answered(), 0) << "the button opened no dialog";
        Shot(std::string("x-focus-after-") + c.what);
        ExpectTheKeysBackIn(review, page, sheet, c.what);
    }
}

// The deed's check ("Ověřit") reached by Tab and pressed with Space; its
// findings answered with Enter: the focus is back on the check's button.
TEST_F(XFocusAfterDialogs, TheDeedsCheckGivesTheKeysBackToItsButton)
{
    TKaReview* review = OpenCopy(VESTORA_TEST_DATA_DIR "/pos/qz_dum.pos");
    ASSERT_NE(review, nullptr);
    auto* page = dynamic_cast<TFQZLVFrame*>(ClickPage(review, "Identifikace nemovitosti"));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->KaButton2->Enabled()) << "the deed counts as checked already";
    ASSERT_NO_FATAL_FAILURE(ClickCell(page->KaSheet3, 0, 0));
    ASSERT_TRUE(TabTo([&](TWinControl* f) { return f == page->KaButton2; }, 60))
        << "Tab never reached the check's button; the focus is on " << NameOf(VclTest::FocusedControl());
    const auto answered = KeyAndAnswerKeys({"space"});
    EXPECT_GT(answered->Answered(), 0) << "the check showed nothing";
    Shot("x-focus-after-deed-check");
    ExpectTheKeysBackIn(review, page, page->KaButton2, "the deed's check");
}

}  // namespace xfocus
