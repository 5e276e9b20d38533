// A pop-up menu with nothing to offer opens nothing: the next click of the
// user goes where it is aimed instead of closing an empty menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <memory>

#include "VclTestUtil.h"
#include "platform/vcl/Menus.h"

namespace {

// Pops the menu up and tells whether a pop-up came up meanwhile (one that
// did is closed, as the click of the user would close it).
bool PopupShown(TPopupMenu& menu)
{
    bool shown = false;
    QTimer probe;
    probe.setInterval(20);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            shown = true;
            popup->close();
        }
    });
    probe.start();
    QTimer stop;
    stop.setSingleShot(true);
    stop.start(300);
    QObject::connect(&stop, &QTimer::timeout, [&] { probe.stop(); });
    menu.Popup(10, 10);
    // A menu that returned at once leaves the probe nothing to see.
    while (stop.isActive())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return shown;
}

TEST(PopupMenu, AnEmptyMenuOpensNothingAndAFilledOneOpens)
{
    // The toolkit's own pop-up, not a test's tracker, over a shown form.
    TPopupTracker previous = SetPopupTracker(nullptr);
    std::unique_ptr<TForm> form(CreateComponent<TForm>(static_cast<TComponent*>(nullptr)));
    form->SetBounds(0, 0, 300, 200);
    VclTest::ShowAndActivate(form.get());
    struct Case {
        int items;
        bool hidden;
        bool shown;
    } cases[] = {{0, false, false}, {2, true, false}, {2, false, true}};
    for (const Case& c : cases) {
        TPopupMenu menu(nullptr);
        for (int i = 0; i < c.items; ++i) {
            auto* item = new TMenuItem(&menu);
            item->Caption = "Položka";
            item->Visible = !c.hidden;
            menu.Items()->Add(item);
        }
        EXPECT_EQ(PopupShown(menu), c.shown) << c.items << " " << c.hidden;
    }
    SetPopupTracker(previous);
}

}  // namespace
