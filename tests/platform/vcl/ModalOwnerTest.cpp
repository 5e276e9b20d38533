// A dialog belongs to the window it is opened from: it stays above that
// window while it is open (the window system keeps only a dialog's or a tool
// window's kind above its owner), and when it ends with Ok the window it was
// opened from is the active one again, whatever dialog or child came between.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QTimer>
#include <QWidget>

#include "platform/vcl/Forms.h"
#include "platform/vcl/MDI.h"
#include "platform/vcl/QtBridge.h"
#include "platform/vcl/Testing.h"
#include "support/MainFormHook.h"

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

}  // namespace
