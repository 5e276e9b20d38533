// The tool windows stay above the main window: the window system keeps a
// window above the one it belongs to only when the window is of a dialog's or
// a tool window's kind and names that window as its owner.
#include <QWidget>

#include "platform/vcl/QtBridge.h"
#include "shell/ShellFixture.h"
#include "tools/FCalc.h"
#include "tools/ToolsInstall.h"

using shelltest::ShellFixture;

namespace {

class ToolWindowStacking : public ShellFixture {
protected:
    void TearDown() override
    {
        delete WCalc;
        VclTest::ProcessMessages();
        ShellFixture::TearDown();
    }
};

TEST_F(ToolWindowStacking, ToolWindowsBelongToTheMainWindow)
{
    InstallTools();
    ASSERT_TRUE(main->Kalkulaka1->Enabled);
    main->Kalkulaka1->Click();
    ASSERT_NE(WCalc, nullptr);
    VclTest::ProcessMessages();
    // The calendar and the lexicon are modal: a modal window belongs to the
    // window it is opened from (the layer's own tests).
    struct Case {
        const char* tool;
        TCustomForm* form;
    } cases[] = {{"Kalkulačka", WCalc}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        ASSERT_NE(c.form, nullptr);
        QWidget* w = PeerWidget(c.form);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->isWindow());
        EXPECT_EQ(w->parentWidget(), PeerWidget(main)) << "the main window owns it";
        const Qt::WindowType kind = w->windowType();
        EXPECT_TRUE(kind == Qt::Dialog || kind == Qt::Tool) << "window kind " << int(kind);
    }
}

}  // namespace
