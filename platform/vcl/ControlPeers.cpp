/*
 * Builds the Qt widgets behind the window classes BUTTON, COMBOBOX, msctls_trackbar32 and
 * CUSTOMEDIT and makes them answer Windows messages. A class is registered as a set of functions:
 * one creates the widget from the style bits, and for the first three a procedure translates
 * messages into calls on that widget. In the other direction, Qt events and signals become
 * messages to the control or its parent, sent under the exception barrier. Handlers of those
 * messages may destroy the widget, so code that goes on after a send first checks that it is still
 * there. Changes made by message are kept from coming back as notifications of a user's action.
 */
#include "platform/vcl/ControlPeers.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRadioButton>
#include <QSlider>
#include <QStandardItemModel>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QStylePainter>

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/vcl/QtBridge.h"
#include "platform/vcl/StdCtrls.h"

namespace {

// Sends a message to the control from inside Qt's own handling, under the
// layer's exception barrier; nothing when the control has no window.
LRESULT SendGuarded(TWinControl* control, UINT msg, WPARAM w, LPARAM l)
{
    // Remains 0 if the handler throws before it has returned a result, so the caller gets the same
    // answer as for a control with no window.
    LRESULT r = 0;
    if (!control || !control->HandleAllocated()) return 0;
    HWND h = control->Handle();
    RunGuarded([&] { r = SendMessage(h, msg, w, l); });
    return r;
}

// ---------------------------------------------------------------------------
// BUTTON

// A button tells its parent window of every click with WM_COMMAND
// BN_CLICKED, the button's window in lParam: a check box or radio button of
// a click, of Space and of BM_CLICK (after its state changed), a push button
// of a click and of BM_CLICK.
void NotifyParentClicked(TWinControl* control, bool guarded)
{
    // guarded is true for calls that come out of a Qt event or signal, which an exception must not
    // cross. It is false from ButtonProc, where an exception may travel on to whoever sent the
    // message.
    if (!control || !control->HandleAllocated()) return;
    TWinControl* parent = control->Parent();
    if (!parent || !parent->HandleAllocated()) return;
    // Both handles are read before the send, so nothing of the control is needed once the parent's
    // handler runs, even if that handler destroys the button. The command id in wParam is 0, which
    // leaves lParam as the only way to tell which button was clicked.
    const HWND from = control->Handle();
    const HWND to = parent->Handle();
    auto send = [&] { SendMessage(to, WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(from)); };
    if (guarded)
        RunGuarded(send);
    else
        send();
}

// A check box or radio button whose state is changed by way of its control. A click runs
// nextCheckState, which sends BM_SETCHECK to the control; ButtonProc then calls setChecked, and
// only after that does Qt emit clicked, which notifies the parent. A handler of BN_CLICKED
// therefore reads the new state.
template <class Base>
class TStateButton : public Base {
public:
    // automatic tells whether a click changes the state by itself; radio picks the style elements
    // to measure and draw, and keeps a checked button from being unchecked by a click.
    TStateButton(TWinControl* control, bool automatic, bool radio, QWidget* parent)
        : Base(parent), FControl(control), FAutomatic(automatic), FRadio(radio)
    {
        // After the state changed, as the system button notifies.
        QObject::connect(this, &QAbstractButton::clicked, this, [this] { NotifyParentClicked(FControl, true); });
    }

    // The text left of the mark (BS_LEFTTEXT): the mark at the right edge,
    // the text from the left edge, read left to right.
    bool LeftText = false;

protected:
    // The caption in the control's colours on its background; the mark as
    // the system draws it (white box, black mark) whatever the colours of
    // the control.
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter p(this);
        QStyleOptionButton opt;
        this->initStyleOption(&opt);
        QStyle* style = this->style();
        QRect mark = style->subElementRect(FRadio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator,
                                           &opt, this);
        QRect text = style->subElementRect(FRadio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents,
                                           &opt, this);
        // Mirrors the mark and keeps its inset from the edge. In a button 100 wide, a mark 13 wide
        // at left 0 gets its right edge at 99 and so its left at 87; the text then takes the 83
        // pixels from 0, leaving a gap of 4.
        if (LeftText) {
            mark.moveRight(this->rect().right() - mark.left());
            text = QRect(0, 0, std::max(0, mark.left() - 4), this->height());
        }
        // The mark is drawn from a copy of the option, so that the standard palette set on it does
        // not reach the caption, which keeps the control's colours.
        QStyleOptionButton markOpt = opt;
        markOpt.rect = mark;
        const QPalette::ColorGroup group = this->isEnabled() ? QPalette::Active : QPalette::Disabled;
        markOpt.palette = style->standardPalette();
        markOpt.palette.setCurrentColorGroup(group);
        p.drawPrimitive(FRadio ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox, markOpt);
        QStyleOptionButton textOpt = opt;
        textOpt.rect = text;
        p.drawControl(FRadio ? QStyle::CE_RadioButtonLabel : QStyle::CE_CheckBoxLabel, textOpt);
        // The focus frame is measured from the option that already holds the text's rectangle, so
        // it follows the caption to the left side too. Without a caption there is nothing to
        // frame.
        if (this->hasFocus() && !this->text().isEmpty()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = style->subElementRect(FRadio ? QStyle::SE_RadioButtonFocusRect : QStyle::SE_CheckBoxFocusRect,
                                               &textOpt, this);
            p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        }
    }
    // The state changes only through BM_SETCHECK to the control.
    void nextCheckState() override
    {
        // A button that is not automatic keeps its state on a click, but clicked is still emitted,
        // so the parent hears of it and can set the state itself.
        if (!FAutomatic) return;
        // A second click on a checked radio button must not clear it. With auto-exclusive off, Qt
        // would otherwise toggle it like a check box.
        if (FRadio && this->isChecked()) return;
        // Sent to the control's window instead of calling setChecked here, so that the control's
        // own message handling sees the change as well.
        SendGuarded(FControl, BM_SETCHECK, this->isChecked() ? BST_UNCHECKED : BST_CHECKED, 0);
    }
    // The whole window is the button, as on Windows.
    bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }

private:
    TWinControl* FControl;
    bool FAutomatic;
    bool FRadio;
};

// A push button, painted by its control. It follows a press of the left
// mouse button to its release and notifies the parent of the click when the
// release ends the press over the button. Presses made of the toolkit's
// events come to the widget; those sent as messages (BM_CLICK, a grid
// handing a click over) reach it through the class's window procedure. The
// control that owns the button handles Space itself.
class TPushButtonPeer : public QWidget {
public:
    TPushButtonPeer(TWinControl* control, QWidget* parent) : QWidget(parent), FControl(control) {}

    void Press() { FPressed = true; }
    void Release(bool over, bool guarded)
    {
        // The press is taken and cleared before the parent is told. A second release then finds no
        // press and gives no second click, and no member is touched after the notification, whose
        // handler may destroy this widget.
        const bool was = FPressed;
        FPressed = false;
        if (was && over) NotifyParentClicked(FControl, guarded);
    }
    // Forgets the press without a click, so that a release arriving after the focus was lost does
    // nothing.
    void Cancel() { FPressed = false; }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton) Press();
        QWidget::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton) {
            // The click handler may close the window this button is on. The base class may be
            // called afterwards only if the widget still exists.
            QPointer<QWidget> self(this);
            Release(rect().contains(e->position().toPoint()), true);
            if (!self) return;
        }
        QWidget::mouseReleaseEvent(e);
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        Cancel();
        QWidget::focusOutEvent(e);
    }

private:
    TWinControl* FControl;
    bool FPressed = false;
};

// Chooses the widget by the button type in the style. Group boxes and push buttons return from
// inside the switch; check boxes and radio buttons go on to the shared caption, focus and
// background settings at the end.
QWidget* CreateButton(TWinControl* control, const TCreateParams& p, QWidget* parent)
{
    DWORD type = p.Style & BS_TYPEMASK;
    QAbstractButton* b = nullptr;
    const bool leftText = (p.Style & BS_LEFTTEXT) != 0;
    switch (type) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE: {
            // Only the two AUTO types toggle by themselves; the plain ones wait for a BM_SETCHECK
            // from their owner.
            auto* c =
                new TStateButton<QCheckBox>(control, type == BS_AUTOCHECKBOX || type == BS_AUTO3STATE, false, parent);
            c->LeftText = leftText;
            b = c;
            break;
        }
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: {
            auto* r = new TStateButton<QRadioButton>(control, type == BS_AUTORADIOBUTTON, true, parent);
            // Every radio button is on its own: its control or group checks it.
            r->setAutoExclusive(false);
            r->LeftText = leftText;
            b = r;
            break;
        }
        case BS_GROUPBOX: {
            auto* g = new QGroupBox(parent);
            g->setTitle(QStringFromAnsi(p.Caption));
            g->setFocusPolicy(Qt::NoFocus);
            return g;
        }
        default: {
            // Push buttons, owner-drawn or not, are painted by their control.
            auto* w = new TPushButtonPeer(control, parent);
            // Without WS_TABSTOP the button is left out of the Tab order but still takes the focus
            // when clicked.
            w->setFocusPolicy((p.Style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
            return w;
        }
    }
    b->setText(QStringFromAnsi(p.Caption));
    b->setFocusPolicy((p.Style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    // The control's colour is the background (its transparent state takes
    // its parent's colour).
    b->setAutoFillBackground(true);
    return b;
}

// Returns true when the message is answered here, with its result in m, and false to leave it to
// further handling. The mouse and focus messages of a push button only update its press state and
// still return false.
bool ButtonProc(TWinControl* control, QWidget* w, TMessage& m)
{
    auto* b = qobject_cast<QAbstractButton*>(w);
    if (auto* push = dynamic_cast<TPushButtonPeer*>(w)) {
        switch (m.Msg) {
            case WM_LBUTTONDOWN:
            // The second press of two quick clicks arrives as a double click. It has to count as a
            // press, or its release would give no click.
            case WM_LBUTTONDBLCLK:
                push->Press();
                break;
            case WM_LBUTTONUP:
                // The coordinates are read as signed values, so a release left of or above the
                // button is negative and falls outside. Nothing below touches the control or
                // widget after this call, since the click handler may have destroyed them.
                push->Release(control->ClientRect().Contains(TPoint(GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam))),
                              false);
                break;
            case WM_KILLFOCUS:
                push->Cancel();
                break;
            default:
                break;
        }
    }
    switch (m.Msg) {
        case BM_SETCHECK:
            // setChecked emits toggled but not clicked, so setting the state by message does not
            // notify the parent. For a widget that is not a check box or radio button the message
            // has no effect.
            if (b) b->setChecked(m.WParam == BST_CHECKED);
            m.Result = 0;
            return true;
        case BM_GETCHECK:
            m.Result = b && b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
            return true;
        case BM_CLICK: {
            if (b) {
                // Takes the same path as a user's click: nextCheckState first, then the clicked
                // signal and the notice to the parent. Qt ignores the call while the button is
                // disabled.
                b->click();
            } else {
                // A push button: the press and release of the mouse.
                TRect r = control->ClientRect();
                // The centre of the button, so that the release counts as being over it: a client
                // area of 75 by 25 gives the point 37, 12.
                LPARAM at = MAKELPARAM(r.Width() / 2, r.Height() / 2);
                // A handler of the press may destroy the control, and the release must then not be
                // sent. The token expires with the control, which a plain pointer could not show.
                std::weak_ptr<int> alive = control->AliveToken();
                control->Perform(WM_LBUTTONDOWN, MK_LBUTTON, at);
                if (!alive.expired()) control->Perform(WM_LBUTTONUP, 0, at);
            }
            m.Result = 0;
            return true;
        }
        default:
            return false;
    }
}

void SetButtonText(QWidget* w, const AnsiString& text)
{
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(QStringFromAnsi(text));
    else if (auto* g = qobject_cast<QGroupBox*>(w))
        g->setTitle(QStringFromAnsi(text));
    else
        w->update();
}

// ---------------------------------------------------------------------------
// COMBOBOX

constexpr int kDataRole = Qt::UserRole + 1;

// Lets the control draw the rows of an owner-drawn combo box: for each row Qt paints, it fills a
// DRAWITEMSTRUCT and performs CN_DRAWITEM on the control.
class TComboDelegate : public QStyledItemDelegate {
public:
    TComboDelegate(TWinControl* control, QObject* parent) : QStyledItemDelegate(parent), FControl(control) {}
    int ItemHeight = 16;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The device context wraps Qt's painter for this one row. It has to live until the control
        // has finished drawing with its handle.
        std::unique_ptr<TDeviceContext> dc(CreatePainterDC(painter));
        DRAWITEMSTRUCT dis;
        dis.CtlType = ODT_COMBOBOX;
        dis.itemID = static_cast<UINT>(index.row());
        dis.itemAction = ODA_DRAWENTIRE;
        if (option.state & QStyle::State_Selected) dis.itemState |= ODS_SELECTED;
        if (!(option.state & QStyle::State_Enabled)) dis.itemState |= ODS_DISABLED;
        dis.hwndItem = FControl->HandleAllocated() ? FControl->Handle() : nullptr;
        dis.hDC = dc->Handle();
        // QRect's right and bottom are the last pixels inside, while TRect's lie one past them. A
        // row 100 wide from 0 has right() 99 and needs 100 here, or its last column would stay
        // unpainted.
        dis.rcItem = TRect(option.rect.left(), option.rect.top(), option.rect.right() + 1, option.rect.bottom() + 1);
        dis.itemData = static_cast<std::uintptr_t>(index.data(kDataRole).toULongLong());
        TWinControl* c = FControl;
        RunGuarded([&] { c->Perform(CN_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis)); });
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        // The width stays as Qt measures it; the height is the one set with CB_SETITEMHEIGHT.
        s.setHeight(ItemHeight);
        return s;
    }

private:
    TWinControl* FControl;
};

// The combo box widget, which reports user actions to its control as CN_COMMAND notifications and
// carries the state that ComboProc reads and sets. The Dropped fields describe the list part.
class TVclComboBox : public QComboBox {
public:
    TVclComboBox(TWinControl* control, const TCreateParams& p, QWidget* parent) : QComboBox(parent), FControl(control)
    {
        // The low two bits of the style hold the kind. Two of the kinds get an edit line;
        // otherwise lineEdit() is null, which the edit selection messages test for.
        DWORD kind = p.Style & 0x3;
        setEditable(kind == CBS_DROPDOWN || kind == CBS_SIMPLE);
        Sorted = (p.Style & CBS_SORT) != 0;
        setFocusPolicy((p.Style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
        // By default Qt adds the typed text to the list when Enter is pressed; here the list
        // changes only through messages.
        setInsertPolicy(QComboBox::NoInsert);
        // Delegate stays null for a combo box that is not owner-drawn. CB_SETITEMHEIGHT then
        // changes nothing, and CB_GETITEMHEIGHT answers with the height of the box.
        if (p.Style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) {
            Delegate = new TComboDelegate(control, this);
            setItemDelegate(Delegate);
        }
        // activated is emitted for a user's choice and not for setCurrentIndex, so CB_SETCURSEL
        // sends no CBN_SELCHANGE. The handler of the first notification may destroy the combo box,
        // hence the check before the second.
        QObject::connect(this, QOverload<int>::of(&QComboBox::activated), this, [this](int) {
            QPointer<QComboBox> self(this);
            Notify(CBN_SELCHANGE);
            if (self) Notify(CBN_SELENDOK);
        });
    }

    void Notify(Word code) { SendGuarded(FControl, CN_COMMAND, MAKEWPARAM(0, code), 0); }

    void showPopup() override
    {
        QPointer<QComboBox> self(this);
        // Sent before anything is measured, so that a handler can still fill the list or set its
        // size for this very opening. It may also destroy the box, which is why self is checked
        // next.
        Notify(CBN_DROPDOWN);
        if (!self) return;
        if (DroppedWidth > 0) view()->setMinimumWidth(DroppedWidth);
        if (DroppedHeight > 0) {
            // With a height set, that height decides instead of Qt's limit on visible rows, so the
            // limit is raised to the whole list, with at least 1 for an empty one.
            int rows = std::max(1, count());
            setMaxVisibleItems(rows);
            view()->setMinimumHeight(std::max(0, DroppedHeight));
        }
        QComboBox::showPopup();
        Dropped = true;
    }
    void hidePopup() override
    {
        // Qt may call hidePopup when no list is open; the old flag ensures one CBN_CLOSEUP for
        // each opening. The flag is cleared before the notice, so a handler asking
        // CB_GETDROPPEDSTATE gets 0, and the notice comes last because it may destroy the box.
        bool was = Dropped;
        Dropped = false;
        QComboBox::hidePopup();
        if (was) Notify(CBN_CLOSEUP);
    }

    int AddString(const QString& text)
    {
        int at = count();
        // Walks past the items that sort before or equal to the text, ignoring case: adding "BEE"
        // to "Ant", "bee", "Cat" stops at "Cat" and inserts at 2. This relies on the list being in
        // order already, which CB_INSERTSTRING does not ensure.
        if (Sorted) {
            at = 0;
            while (at < count() && QString::compare(itemText(at), text, Qt::CaseInsensitive) <= 0) ++at;
        }
        insertItem(at, text);
        setItemData(at, QVariant::fromValue<qulonglong>(0), kDataRole);
        return at;
    }

    TWinControl* FControl;
    TComboDelegate* Delegate = nullptr;
    bool Sorted = false;
    bool Dropped = false;
    // For both sizes 0 means not set, and Qt's own size is used.
    int DroppedWidth = 0;
    int DroppedHeight = 0;
};

bool ComboProc(TWinControl*, QWidget* w, TMessage& m)
{
    auto* c = dynamic_cast<TVclComboBox*>(w);
    if (!c) return false;
    // The cast to int turns an index of -1 passed as WPARAM back into -1, so it is refused instead
    // of being read as a huge number.
    auto validIndex = [c](WPARAM i) { return static_cast<int>(i) >= 0 && static_cast<int>(i) < c->count(); };
    switch (m.Msg) {
        case CB_ADDSTRING:
            m.Result = c->AddString(QStringFromAnsi(AnsiString(reinterpret_cast<const char*>(m.LParam))));
            return true;
        case CB_INSERTSTRING: {
            int at = static_cast<int>(m.WParam);
            // An index of -1, or one past the end, appends. Sorted is not consulted here.
            if (at < 0 || at > c->count()) at = c->count();
            c->insertItem(at, QStringFromAnsi(AnsiString(reinterpret_cast<const char*>(m.LParam))));
            c->setItemData(at, QVariant::fromValue<qulonglong>(0), kDataRole);
            m.Result = at;
            return true;
        }
        case CB_DELETESTRING:
            if (!validIndex(m.WParam)) {
                m.Result = CB_ERR;
                return true;
            }
            c->removeItem(static_cast<int>(m.WParam));
            m.Result = c->count();
            return true;
        case CB_GETCOUNT:
            m.Result = c->count();
            return true;
        case CB_GETCURSEL:
            m.Result = c->currentIndex();
            return true;
        case CB_SETCURSEL:
            // Any index outside the list, -1 included, clears the selection and answers CB_ERR, so
            // that result is normal for a caller who wanted no selection.
            if (!validIndex(m.WParam)) {
                c->setCurrentIndex(-1);
                m.Result = CB_ERR;
                return true;
            }
            c->setCurrentIndex(static_cast<int>(m.WParam));
            m.Result = c->currentIndex();
            return true;
        case CB_GETLBTEXTLEN:
            // Counts the bytes of the ANSI text, not Qt's characters, because that is what
            // CB_GETLBTEXT copies.
            m.Result = validIndex(m.WParam) ? static_cast<LRESULT>(AnsiFromQString(c->itemText(int(m.WParam))).Length())
                                            : CB_ERR;
            return true;
        case CB_GETLBTEXT: {
            if (!validIndex(m.WParam) || !m.LParam) {
                m.Result = CB_ERR;
                return true;
            }
            AnsiString t = AnsiFromQString(c->itemText(static_cast<int>(m.WParam)));
            // Copies the terminating zero too: "abc" writes 4 bytes and gives the result 3. The
            // caller's buffer must hold the length from CB_GETLBTEXTLEN plus one.
            std::memcpy(reinterpret_cast<char*>(m.LParam), t.c_str(), static_cast<size_t>(t.Length()) + 1);
            m.Result = t.Length();
            return true;
        }
        case CB_RESETCONTENT:
            c->clear();
            m.Result = 0;
            return true;
        case CB_SETITEMDATA:
            if (!validIndex(m.WParam)) {
                m.Result = CB_ERR;
                return true;
            }
            c->setItemData(static_cast<int>(m.WParam), QVariant::fromValue<qulonglong>(static_cast<qulonglong>(m.LParam)),
                           kDataRole);
            m.Result = 0;
            return true;
        case CB_GETITEMDATA:
            m.Result = validIndex(m.WParam)
                           ? static_cast<LRESULT>(c->itemData(static_cast<int>(m.WParam), kDataRole).toULongLong())
                           : CB_ERR;
            return true;
        case CB_FINDSTRINGEXACT: {
            QString t = QStringFromAnsi(AnsiString(reinterpret_cast<const char*>(m.LParam)));
            int start = static_cast<int>(m.WParam);
            m.Result = CB_ERR;
            // Searches the whole list once, starting after start and wrapping round. With 3 items
            // and start 1 the order is 2, 0, 1, so the start item itself comes last. A start
            // outside the list, such as -1, searches from 0.
            for (int k = 0; k < c->count(); ++k) {
                int i = (start + 1 + k) % std::max(1, c->count());
                if (start < 0 || start >= c->count()) i = k;
                if (QString::compare(c->itemText(i), t, Qt::CaseInsensitive) == 0) {
                    m.Result = i;
                    break;
                }
            }
            return true;
        }
        case CB_SHOWDROPDOWN:
            // Goes through the same methods as a user's opening and closing, so the control gets
            // CBN_DROPDOWN and CBN_CLOSEUP here as well.
            if (m.WParam)
                c->showPopup();
            else
                c->hidePopup();
            m.Result = 1;
            return true;
        case CB_GETDROPPEDSTATE:
            m.Result = c->Dropped ? 1 : 0;
            return true;
        case CB_SETDROPPEDWIDTH:
            c->DroppedWidth = std::max(0, static_cast<int>(m.WParam));
            // The list is never reported narrower than the box: a width of 80 set on a box 120
            // wide is answered with 120.
            m.Result = std::max(c->DroppedWidth, c->width());
            return true;
        case CB_GETDROPPEDWIDTH:
            m.Result = std::max(c->DroppedWidth, c->width());
            return true;
        case CB_SETITEMHEIGHT:
            if (c->Delegate) c->Delegate->ItemHeight = std::max(1, static_cast<int>(m.LParam));
            m.Result = 0;
            return true;
        case CB_GETITEMHEIGHT:
            m.Result = c->Delegate ? c->Delegate->ItemHeight : c->height();
            return true;
        case CB_GETEDITSEL: {
            int start = 0, end = 0;
            if (QLineEdit* e = c->lineEdit()) {
                if (e->hasSelectedText()) {
                    start = e->selectionStart();
                    end = start + static_cast<int>(e->selectedText().size());
                } else {
                    // With nothing selected, start and end are both the cursor position. Without
                    // an edit line both stay 0.
                    start = end = e->cursorPosition();
                }
            }
            // Either pointer may be null. The packed result holds only 16 bits of each position,
            // while the DWORDs carry them whole.
            if (m.WParam) *reinterpret_cast<DWORD*>(m.WParam) = static_cast<DWORD>(start);
            if (m.LParam) *reinterpret_cast<DWORD*>(m.LParam) = static_cast<DWORD>(end);
            m.Result = MAKELONG(start, end);
            return true;
        }
        case CB_SETEDITSEL:
            if (QLineEdit* e = c->lineEdit()) {
                // Both halves are signed, because -1 has a meaning: as start it removes the
                // selection, as end it means the end of the text. For "hello", 0 and -1 select all
                // 5 characters.
                int start = static_cast<std::int16_t>(LOWORD(m.LParam));
                int end = static_cast<std::int16_t>(HIWORD(m.LParam));
                int len = static_cast<int>(e->text().size());
                if (start < 0) {
                    e->deselect();
                } else {
                    if (end < 0 || end > len) end = len;
                    start = std::min(start, len);
                    e->setSelection(start, end - start);
                    // An empty selection only places the cursor.
                    if (end == start) e->setCursorPosition(start);
                }
                m.Result = 1;
            } else {
                m.Result = CB_ERR;
            }
            return true;
        default:
            return false;
    }
}

// ---------------------------------------------------------------------------
// msctls_trackbar32

class TVclSlider : public QSlider {
public:
    TVclSlider(TWinControl* control, const TCreateParams& p, QWidget* parent)
        : QSlider((p.Style & TBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent), FControl(control)
    {
        setFocusPolicy((p.Style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
        Vertical = (p.Style & TBS_VERT) != 0;
        // Windows counts a vertical bar from the top.
        if (Vertical) {
            // Qt puts the minimum of a vertical slider at the bottom. Both settings are needed:
            // the first turns the picture round, the second makes the keys and the wheel agree
            // with it.
            setInvertedAppearance(true);
            setInvertedControls(true);
        }
        if (p.Style & TBS_NOTICKS)
            setTickPosition(QSlider::NoTicks);
        else if (p.Style & TBS_BOTH)
            setTickPosition(QSlider::TicksBothSides);
        else if (p.Style & TBS_TOP)
            setTickPosition(QSlider::TicksAbove);
        else
            setTickPosition(QSlider::TicksBelow);
        if (p.Style & TBS_NOTHUMB) setStyleSheet(QStringLiteral("QSlider::handle { background: transparent; border: none; }"));
        setRange(0, 100);
        // Qt emits this before the new value is passed on, so sliderChange already finds the
        // action that caused the change.
        QObject::connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) { LastAction = action; });
    }

    // Sets a value without telling the control.
    void SetQuietly(int v)
    {
        // setValue calls sliderChange before it returns, so the flag needs to be up only for the
        // length of the call.
        Quiet = true;
        setValue(v);
        Quiet = false;
    }

    TWinControl* FControl;
    bool Vertical = false;
    bool Quiet = false;
    int LastAction = QAbstractSlider::SliderNoAction;
    int ThumbLength = 20;
    int SelStart = 0, SelEnd = 0;

protected:
    void sliderChange(SliderChange change) override
    {
        QSlider::sliderChange(change);
        // Range, step and orientation changes come through here as well; only a changed value that
        // was not set by message is reported.
        if (change != SliderValueChange || Quiet) return;
        Word code = ScrollCodeOfSliderAction(LastAction);
        // Cleared after each use, so that a later change with no action behind it is reported as
        // SB_THUMBPOSITION and not with an old code.
        LastAction = SliderNoAction;
        // The code goes in the low word and the position in the high word: a page step from 10 to
        // 20 sends SB_PAGEDOWN with 20. The high word holds 16 bits; TBM_GETPOS gives the value in
        // full.
        SendGuarded(FControl, Vertical ? CN_VSCROLL : CN_HSCROLL, MAKEWPARAM(code, value()), 0);
    }

private:
};

bool SliderProc(TWinControl* control, QWidget* w, TMessage& m)
{
    auto* s = dynamic_cast<TVclSlider*>(w);
    if (!s) return false;
    switch (m.Msg) {
        case TBM_GETPOS:
            m.Result = s->value();
            return true;
        case TBM_SETPOS:
            s->SetQuietly(static_cast<int>(m.LParam));
            return true;
        case TBM_SETRANGEMIN:
            // A new limit can push the value along: with the value at 0, a minimum of 5 moves it
            // to 5. That is not a user's action, so it is kept from the control; the same holds
            // for the maximum.
            s->Quiet = true;
            s->setMinimum(static_cast<int>(m.LParam));
            s->Quiet = false;
            return true;
        case TBM_SETRANGEMAX:
            s->Quiet = true;
            s->setMaximum(static_cast<int>(m.LParam));
            s->Quiet = false;
            return true;
        case TBM_SETTICFREQ:
            s->setTickInterval(std::max(0, static_cast<int>(m.WParam)));
            return true;
        case TBM_SETLINESIZE:
            // The old step is read before it is replaced, since it is the result of the message.
            // The page size below works the same way.
            m.Result = s->singleStep();
            s->setSingleStep(std::max(1, static_cast<int>(m.LParam)));
            return true;
        case TBM_SETPAGESIZE:
            m.Result = s->pageStep();
            s->setPageStep(std::max(1, static_cast<int>(m.LParam)));
            return true;
        case TBM_SETSEL:
            s->SelStart = static_cast<std::int16_t>(LOWORD(m.LParam));
            s->SelEnd = static_cast<std::int16_t>(HIWORD(m.LParam));
            s->update();
            return true;
        case TBM_CLEARSEL:
            s->SelStart = s->SelEnd = 0;
            s->update();
            return true;
        case TBM_SETTHUMBLENGTH: {
            // The thumb can be no thicker than the bar.
            int thickness = s->Vertical ? control->Width() : control->Height();
            // On a horizontal bar 30 high, a request for 50 gives 30. The inner max keeps the
            // upper bound at 1 or more even for a bar of no thickness, as std::clamp requires
            // bounds in order.
            s->ThumbLength = std::clamp(static_cast<int>(m.WParam), 1, std::max(1, thickness));
            s->update();
            return true;
        }
        case TBM_GETTHUMBLENGTH:
            m.Result = s->ThumbLength;
            return true;
        default:
            return false;
    }
}

}  // namespace

// May be called any number of times; only the first call registers. The flag is set before the
// work begins, so a call made from within it returns at once.
void RegisterControlPeerClasses()
{
    static bool done = false;
    if (done) return;
    done = true;
    // The layer's own classes first, so that these stay in place.
    RegisterStandardPeerClasses();

    TPeerClass button;
    button.Native = true;
    button.Create = CreateButton;
    button.DefaultProc = ButtonProc;
    button.SetText = SetButtonText;
    RegisterPeerClass("BUTTON", button);

    TPeerClass combo;
    combo.Native = true;
    combo.Create = [](TWinControl* control, const TCreateParams& p, QWidget* parent) -> QWidget* {
        auto* c = new TVclComboBox(control, p, parent);
        // Only the editable kinds have this inner line, a widget of its own that takes the typing,
        // so it has to be attached to the control separately.
        if (QLineEdit* e = c->lineEdit()) AttachPeerChild(control, e);
        return c;
    };
    combo.DefaultProc = ComboProc;
    combo.GetText = [](QWidget* w, AnsiString& text) {
        auto* c = qobject_cast<QComboBox*>(w);
        if (!c) return false;
        text = AnsiFromQString(c->currentText());
        return true;
    };
    combo.SetText = [](QWidget* w, const AnsiString& text) {
        auto* c = qobject_cast<QComboBox*>(w);
        if (!c) return;
        QString t = QStringFromAnsi(text);
        // An editable box takes any text. A plain list can only select an item that has the text,
        // compared without regard to case: "red" selects "Red". If none matches, the selection
        // stays as it was.
        if (c->isEditable()) {
            c->setEditText(t);
            return;
        }
        int i = c->findText(t, Qt::MatchFixedString);
        if (i >= 0) c->setCurrentIndex(i);
    };
    RegisterPeerClass("COMBOBOX", combo);

    TPeerClass slider;
    slider.Native = true;
    slider.Create = [](TWinControl* control, const TCreateParams& p, QWidget* parent) -> QWidget* {
        return new TVclSlider(control, p, parent);
    };
    slider.DefaultProc = SliderProc;
    RegisterPeerClass("msctls_trackbar32", slider);

    TPeerClass edit;
    edit.Native = false;
    edit.Create = [](TWinControl*, const TCreateParams& p, QWidget* parent) -> QWidget* {
        // A bare widget with no text handling of its own and with input methods switched off;
        // unlike the other classes here it gets no message procedure.
        auto* w = new QWidget(parent);
        w->setFocusPolicy((p.Style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
        w->setAttribute(Qt::WA_InputMethodEnabled, false);
        return w;
    };
    RegisterPeerClass("CUSTOMEDIT", edit);
}

void ComboSetDroppedHeight(TWinControl* combo, int height)
{
    // Used the next time the list opens; a list already open keeps its size. A negative height
    // counts as 0, which returns to Qt's own size, and a control whose widget is not this combo
    // box is ignored.
    if (auto* c = dynamic_cast<TVclComboBox*>(PeerWidget(combo))) c->DroppedHeight = std::max(0, height);
}

int ComboDroppedHeight(TWinControl* combo)
{
    auto* c = dynamic_cast<TVclComboBox*>(PeerWidget(combo));
    return c ? c->DroppedHeight : 0;
}

bool ComboHasEditPart(TWinControl* combo)
{
    auto* c = dynamic_cast<TVclComboBox*>(PeerWidget(combo));
    return c && c->isEditable();
}

Word ScrollCodeOfSliderAction(int action)
{
    // Adding to the value is down, subtracting is up, and the minimum is the top, which fits the
    // vertical bar as it is turned round here. The default also covers SliderNoAction, a change
    // without a known action.
    switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: return SB_LINEDOWN;
        case QAbstractSlider::SliderSingleStepSub: return SB_LINEUP;
        case QAbstractSlider::SliderPageStepAdd: return SB_PAGEDOWN;
        case QAbstractSlider::SliderPageStepSub: return SB_PAGEUP;
        case QAbstractSlider::SliderToMinimum: return SB_TOP;
        case QAbstractSlider::SliderToMaximum: return SB_BOTTOM;
        case QAbstractSlider::SliderMove: return SB_THUMBTRACK;
        default: return SB_THUMBPOSITION;
    }
}
