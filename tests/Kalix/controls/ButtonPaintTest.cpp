// Check boxes, radio buttons and group boxes as the user sees them: a form
// rendered to a PNG and read back, so that the captions, the marks and the
// group titles are really drawn (and the text of a box whose text stands
// left of its mark starts at the left edge).
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <filesystem>
#include <map>
#include <string>

#include "ControlsFixture.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaRadioGroup.h"
#include "platform/vcl/QtBridge.h"
#include "support/RecordedBoxes.h"

namespace {

using vestora_test::ScreensDir;

// The pixels of a rectangle that differ clearly from its most frequent
// colour (the background of the area).
int InkPixels(const QImage& image, const QRect& area)
{
    const QRect r = area.intersected(image.rect());
    std::map<QRgb, int> counts;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++counts[image.pixel(x, y)];
    if (counts.empty())
        return 0;
    QRgb background = counts.begin()->first;
    for (const auto& [colour, n] : counts)
        if (n > counts[background])
            background = colour;
    const QColor b = QColor::fromRgb(background);
    int ink = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = QColor::fromRgb(image.pixel(x, y));
            if (std::abs(c.red() - b.red()) + std::abs(c.green() - b.green()) + std::abs(c.blue() - b.blue()) > 90)
                ++ink;
        }
    return ink;
}

// Whether two areas of the same size differ somewhere.
bool Differ(const QImage& a, const QRect& ra, const QImage& b, const QRect& rb)
{
    for (int y = 0; y < ra.height(); ++y)
        for (int x = 0; x < ra.width(); ++x)
            if (a.pixel(ra.left() + x, ra.top() + y) != b.pixel(rb.left() + x, rb.top() + y))
                return true;
    return false;
}

class ButtonPaintTest : public ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        form = NewForm();
        form->SetBounds(0, 0, 420, 300);
        left = Place<TKaCheckBox>(form, form, 10, 10, 240, 22);
        left->SetCaption("Převzít plochy (automaticky):");
        left->SetChecked(true);
        right = Place<TKaCheckBox>(form, form, 10, 40, 240, 22);
        right->SetTextAlignment(taRight);
        right->SetCaption("Stavba bez základů");
        radios = Place<TKaGroupBox>(form, form, 10, 70, 320, 110);
        radios->SetCaption(" Technické opotřebení: ");
        const char* const texts[] = {"neovlivňující cenu", "částečně snižující cenu", "výrazně snižující cenu"};
        for (int i = 0; i < 3; ++i) {
            auto* r = Place<TKaRadioButton>(radios, form, 12, 20 + i * 26, 280, 22);
            r->Index = i + 1;
            r->SetCaption(texts[i]);
            buttons[i] = r;
        }
        radios->SetCurSel(2);
        plain = Place<TKaGroupBox>(form, form, 10, 190, 320, 70);
        plain->SetCaption("Pozemek");
        VclTest::ShowAndActivate(form);
        VclTest::ProcessMessages();
    }
    // The form as a PNG under screens/, read back.
    QImage Render(const char* name)
    {
        VclTest::ProcessMessages();
        const std::string path = ScreensDir() + "/" + name + ".png";
        EXPECT_TRUE(SaveControlImage(form, AnsiString(path.c_str())));
        return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
    }
    // A control's area in the form's image, or a part of it (x from the
    // control's left edge, w < 0: to its right edge).
    QRect Area(TWinControl* c, int x = 0, int w = -1, int y = 0, int h = -1)
    {
        const QPoint at = PeerWidget(c)->mapTo(PeerWidget(form), QPoint(0, 0));
        return QRect(at.x() + x, at.y() + y, w < 0 ? c->Width() - x : w, h < 0 ? c->Height() - y : h);
    }

    TKaForm* form = nullptr;
    TKaCheckBox* left = nullptr;
    TKaCheckBox* right = nullptr;
    TKaGroupBox* radios = nullptr;
    TKaRadioButton* buttons[3] = {};
    TKaGroupBox* plain = nullptr;
};

TEST_F(ButtonPaintTest, CaptionsMarksAndGroupTitlesAreDrawn)
{
    const QImage shown = Render("controls_buttons");
    ASSERT_FALSE(shown.isNull());
    struct Case {
        const char* what;
        QRect area;
    } captions[] = {
        // A box whose text stands left of its mark: the text from the left edge.
        {"text left of the mark", Area(left, 0, 60)},
        {"text right of the mark", Area(right, 24)},
        {"unchecked radio button", Area(buttons[0], 24)},
        {"checked radio button", Area(buttons[1], 24)},
        {"title of the radio group", Area(radios, 0, -1, 0, 16)},
        {"title of the group box", Area(plain, 0, -1, 0, 16)},
    };
    for (const Case& c : captions)
        EXPECT_GT(InkPixels(shown, c.area), 20) << c.what;
    // The empty inside of a group box stays empty.
    EXPECT_EQ(InkPixels(shown, Area(plain, 20, 200, 28, 30)), 0);

    // The marks: a box and a radio button show their state.
    EXPECT_TRUE(Differ(shown, Area(buttons[0], 0, 20), shown, Area(buttons[1], 0, 20))) << "radio marks";
    EXPECT_GT(InkPixels(shown, Area(left, left->Width() - 24)), 10) << "the mark at the right edge";
    const QRect leftMark = Area(left, left->Width() - 24);
    const QRect rightMark = Area(right, 0, 24);
    right->SetChecked(true);
    left->SetChecked(false);
    radios->SetCurSel(1);
    const QImage changed = Render("controls_buttons_changed");
    EXPECT_TRUE(Differ(shown, leftMark, changed, leftMark)) << "the box left unchecked";
    EXPECT_GT(InkPixels(changed, leftMark), 10) << "an empty box is seen on the box's own colour";
    EXPECT_TRUE(Differ(shown, rightMark, changed, rightMark)) << "the box checked";
    EXPECT_TRUE(Differ(shown, Area(buttons[0], 0, 20), changed, Area(buttons[0], 0, 20))) << "the radio chosen";
    // The captions stay where they were.
    EXPECT_FALSE(Differ(shown, Area(right, 24), changed, Area(right, 24)));
}

}  // namespace
