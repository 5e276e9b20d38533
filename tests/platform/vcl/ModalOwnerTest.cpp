// A dialog belongs to the window it is opened from: it stays above that
// window while it is open (the window system keeps only a dialog's or a tool
// window's kind above its owner), and when it ends with Ok the window it was
// opened from is the active one again, whatever dialog or child came between.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QTimer>
#include <QWidget>

#include "platform/vcl/Forms.h"
#include "platform/vcl/MDI.h"
#include "platform/vcl/QtBridge.h"
#include "platform/vcl/Testing.h"
#include "support/MainFormHook.h"
#include "VclTestUtil.h"

namespace {

class ModalOwnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        main = CreateComponent<TForm>(static_cast<TComponent*>(nullptr));
        mainForm = vestora_test::ScopedMainForm(main);
        main->SetBounds(0, 0, 800, 600);
        main->SetFormStyle(fsMDIForm);
        client = new TMDIClient(main);
        client->SetParent(main);
        VclTest::ShowAndActivate(main);
    }
    void TearDown() override
    {
        delete main;
        mainForm.Restore();
        VclTest::ProcessMessages();
    }
    TForm* NewChild(const char* caption)
    {
        TForm* f = CreateComponent<TForm>(static_cast<TComponent*>(nullptr));
        f->SetFormStyle(fsMDIChild);
        f->SetCaption(caption);
        f->SetBounds(0, 0, 400, 300);
        f->Show();
        VclTest::ProcessMessages();
        return f;
    }
    vestora_test::ScopedHook mainForm;
    TForm* main = nullptr;
    TMDIClient* client = nullptr;
};

TEST_F(ModalOwnerTest, ADialogWithoutOwnerBelongsToTheWindowItIsOpenedFrom)
{
    TForm* review = NewChild("Posudek");
    TForm* object = NewChild("Objekt");
    ASSERT_EQ(client->ActiveChild(), object);
    // Opened from the object window with no owner given, as a criterion's
    // dialog is; a second dialog opened from it belongs to the first.
    TForm* dialog = CreateComponent<TForm>(static_cast<TComponent*>(nullptr));
    dialog->SetCaption("Nastav");
    TForm* inner = CreateComponent<TForm>(static_cast<TComponent*>(nullptr));
    inner->SetCaption("Vnořený");
    struct Seen {
        QWidget* parent = nullptr;
        Qt::WindowType kind = Qt::Widget;
    } dialogSeen, innerSeen;
    QTimer::singleShot(0, [&] {
        QWidget* w = PeerWidget(dialog);
        dialogSeen = {w->parentWidget(), w->windowType()};
        QTimer::singleShot(0, [&] {
            QWidget* iw = PeerWidget(inner);
            innerSeen = {iw->parentWidget(), iw->windowType()};
            inner->SetModalResult(mrOk);
        });
        inner->ShowModal();
        dialog->SetModalResult(mrOk);
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    VclTest::ProcessMessages();
    EXPECT_EQ(dialogSeen.parent, PeerWidget(main));
    EXPECT_EQ(dialogSeen.kind, Qt::Dialog);
    EXPECT_EQ(innerSeen.parent, PeerWidget(dialog));
    EXPECT_EQ(innerSeen.kind, Qt::Dialog);
    // Back in the object window, the review window stays behind it.
    EXPECT_EQ(client->ActiveChild(), object);
    EXPECT_EQ(client->TopChild(), object);
    delete inner;
    delete dialog;
    delete object;
    delete review;
}

// The next keystrokes after a dialog go into the window it was opened from,
// whether it ended with OK or with Escape: with two documents' child windows
// open, the one in hand stays in front with the focus in its control. Also
// where the control that had the focus went while the dialog was open (a
// grid's editor goes so), and once the window system has given the main
// window its focus back, as it does when a dialog has gone: the focus the
// window had last is gone, and the next control of the window's chain lies
// in the other document's window.
TEST_F(ModalOwnerTest, AfterADialogTheKeysGoToTheWindowItWasOpenedFrom)
{
    for (const bool byEscape : {false, true}) {
        SCOPED_TRACE(byEscape ? "closed by Escape" : "closed by OK");
        TForm* a = NewChild("Posudek - a.pos");
        auto* aField = new TProbe(a);
        aField->SetParent(a);
        aField->SetBounds(10, 10, 80, 20);
        TForm* b = NewChild("Posudek - b.pos");
        auto* bField = new TProbe(b);
        bField->SetParent(b);
        bField->SetBounds(10, 10, 80, 20);
        // Made last, it is the last control of the window's chain.
        auto* bEditor = new TProbe(b);
        bEditor->SetParent(b);
        bEditor->SetBounds(10, 40, 80, 20);
        VclTest::ProcessMessages();
        ASSERT_EQ(client->ActiveChild(), b);
        bEditor->SetFocus();
        ASSERT_EQ(QApplication::focusWidget(), PeerWidget(bEditor));

        TForm* dialog = CreateComponent<TForm>(static_cast<TComponent*>(nullptr));
        dialog->SetCaption("Informace o jednotce");
        dialog->SetBounds(0, 0, 300, 200);
        dialog->KeyPreview = true;
        dialog->OnKeyDown = [dialog](TObject*, Word& key, TShiftState) {
            if (key == VK_ESCAPE)
                dialog->SetModalResult(mrCancel);
        };
        QTimer::singleShot(0, [&] {
            // The editor goes once the dialog has the focus.
            bEditor->SetVisible(false);
            if (byEscape)
                VclTest::PressKey(VK_ESCAPE);
            else
                dialog->SetModalResult(mrOk);
        });
        EXPECT_EQ(dialog->ShowModal(), byEscape ? mrCancel : mrOk);
        EXPECT_EQ(QApplication::activeWindow(), PeerWidget(main));
        // The window system activates the window the dialog belonged to.
        if (QApplication::activeWindow() != PeerWidget(main))
            QApplication::setActiveWindow(PeerWidget(main));
        VclTest::ProcessMessages();
        EXPECT_EQ(client->ActiveChild(), b);
        EXPECT_EQ(client->TopChild(), b);
        aField->Log.clear();
        bField->Log.clear();
        VclTest::TypeText("xy");
        EXPECT_EQ(bField->Chars(), "xy");
        EXPECT_EQ(aField->Chars(), "");
        delete dialog;
        delete b;
        delete a;
        VclTest::ProcessMessages();
    }
}

}  // namespace
