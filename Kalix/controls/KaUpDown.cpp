/*
 * Turns a mouse press on one of two stacked arrow buttons into one step of the field beside them.
 * WndProc stores the pressed half in FPressed, and Klik then either hands it to OnUpDown or steps
 * the integer or decimal field. A step reads the bound item or the text, adds the step, limits the
 * sum, records the old value for undo, writes, announces and finally calls the field's GetData.
 * Handlers may destroy the field or the control itself, so an alive token is taken first and
 * tested before either is touched again.
 */
#include "Kalix/controls/KaUpDown.h"

#include <algorithm>
#include <cmath>

#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexpression.h"

namespace {

// The number a field's text stands for; 0 when it is none.
double NumberOfText(const AnsiString& text)
{
    // Text that fails to evaluate, or gives an infinity or NaN, counts as 0, so a step from it
    // still lands on a usable number.
    const char* error = nullptr;
    double v = Evaluate(text.c_str(), nullptr, &error);
    return (error || !std::isfinite(v)) ? 0.0 : v;
}

}  // namespace

TKaUpDown::TKaUpDown(TComponent* AOwner) : TKaWinControl(AOwner)
{
    SetBounds(0, 0, 13, 20);
    FPressed = 0;
}

void TKaUpDown::SetAssociate(TWinControl* v)
{
    // Null fails both casts too, so it cannot detach the present field; only Notification clears
    // the pointer.
    if (!dynamic_cast<TKaIntEdit*>(v) && !dynamic_cast<TKaDoubleEdit*>(v)) return;
    if (FAssociate != v) {
        FAssociate = v;
        v->FreeNotification(this);
    }
    // Runs for the same field as well, so calling this again realigns the buttons after the field
    // has moved. A field at left 100, 80 wide and 21 high puts them at left 180, 14 wide.
    SetBounds(v->Left() + v->Width(), v->Top(), v->Height() * 2 / 3, v->Height());
}

void TKaUpDown::Notification(TComponent* AComponent, TOperation Operation)
{
    TKaWinControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FAssociate) FAssociate = nullptr;
}

// ---------------------------------------------------------------------------
// Stepping

void TKaUpDown::Klik()
{
    if (OnUpDown) {
        OnUpDown(this, FPressed);
        return;
    }
    if (dynamic_cast<TKaIntEdit*>(FAssociate))
        StepInteger();
    else if (dynamic_cast<TKaDoubleEdit*>(FAssociate))
        StepDecimal();
}

void TKaUpDown::StepInteger()
{
    auto* field = static_cast<TKaIntEdit*>(FAssociate);
    // The sign of the step is kept: -3 makes the upper button subtract 3 and the lower one add 3.
    // The initial 0 gives 1.
    long long n = (std::isnan(FStep) || std::fabs(FStep) < 0.5) ? 1 : static_cast<long long>(std::trunc(FStep));
    if (FPressed == 2) n = -n;
    long long lo = TKaIntEdit::TypeMin(field->IntType()), hi = TKaIntEdit::TypeMax(field->IntType());
    auto limit = [&](long long v) {
        v = std::clamp(v, lo, hi);
        // The field's own limits count only when the minimum is below the maximum; equal or
        // reversed ones switch them off, which also keeps std::clamp from getting crossed bounds.
        // With 0 and 10, stepping 9 by 3 gives 12 and then 10.
        if (field->MinValue() < field->MaxValue())
            v = std::clamp(v, static_cast<long long>(field->MinValue()), static_cast<long long>(field->MaxValue()));
        return v;
    };
    std::weak_ptr<int> alive = field->AliveToken();
    long long value;
    if (field->IsBound()) {
        value = limit(field->ReadItem() + n);
        // The value before the step can be put back.
        field->CreateUndoWithText(uikValue, field->StoredValueText());
        if (alive.expired()) return;
        field->WriteItem(value);
    } else {
        // The fraction is cut before the step is added, so 7.9 stepped up by 1 becomes 8.
        value = limit(static_cast<long long>(std::trunc(NumberOfText(field->Text()))) + n);
        field->SetText(field->FormatValue(value));
    }
    if (field->OnChangeData) field->OnChangeData(field, TKaIntEdit::EventValue(value), false);
    if (alive.expired()) return;
    if (Globals && Globals->OnControlDataChanged) Globals->OnControlDataChanged(field);
    if (alive.expired()) return;
    field->GetData();
}

void TKaUpDown::StepDecimal()
{
    auto* field = static_cast<TKaDoubleEdit*>(FAssociate);
    double s = (std::isnan(FStep) || std::fabs(FStep) < 0.005) ? 1.0 : FStep;
    if (FPressed == 2) s = -s;
    auto limit = [&](double v) {
        // A sum that overflows to infinity is brought back to a finite number here.
        v = std::clamp(v, -1.79e308, 1.79e308);
        // The negated test also lets a NaN limit through. Comparisons with NaN are false, so that
        // side does not limit: no minimum and a maximum of 10 still turn 12 into 10.
        if (!(field->MinValue() >= field->MaxValue())) v = std::clamp(v, field->MinValue(), field->MaxValue());
        return v;
    };
    std::weak_ptr<int> alive = field->AliveToken();
    double value;
    if (field->IsBound()) {
        double current = field->ReadItem();
        // An item without a value steps from 0.
        if (std::isnan(current)) current = 0.0;
        value = limit(current + s);
        field->CreateUndoWithText(uikValue, field->StoredValueText());
        if (alive.expired()) return;
        // Without a data object nothing is stored, yet the announcements below still run.
        if (TKaDataObject* data = GetDataObject(field->Owner())) data->SetDouble(field->Reference().c_str(), value);
    } else {
        value = limit(NumberOfText(field->Text()) + s);
        field->SetText(field->FormatValue(value));
    }
    if (field->OnChangeData) field->OnChangeData(field, value, false);
    if (alive.expired()) return;
    if (Globals && Globals->OnControlDataChanged) Globals->OnControlDataChanged(field);
    if (alive.expired()) return;
    field->GetData();
}

// ---------------------------------------------------------------------------
// Painting

void TKaUpDown::DrawButton(int top, int bottom, bool pressed, bool upper)
{
    TCanvas* c = Canvas();
    int w = ClientWidth() - 1;
    c->Brush()->SetColor(clBtnFace);
    c->Brush()->SetStyle(bsSolid);
    c->FillRect(TRect(0, top, w + 1, bottom + 1));
    // LineTo leaves out its end pixel. Calls with + 1 therefore include the corner, and the others
    // leave it to the line that crosses there.
    auto line = [&](TColor color, int x1, int y1, int x2, int y2) {
        c->Pen()->SetColor(color);
        c->MoveTo(x1, y1);
        c->LineTo(x2, y2);
    };
    if (!pressed) {
        // Raised: white on top and left, black outside and grey inside on
        // the right and bottom.
        line(clWhite, 0, top, w, top);
        line(clWhite, 0, top, 0, bottom);
        line(clBlack, w, top, w, bottom + 1);
        line(clBlack, 0, bottom, w + 1, bottom);
        line(clGray, w - 1, top + 1, w - 1, bottom);
        line(clGray, 1, bottom - 1, w, bottom - 1);
    } else {
        // Sunken: black outside and grey inside on top and left, white on
        // the right and bottom.
        line(clBlack, 0, top, w + 1, top);
        line(clBlack, 0, top, 0, bottom + 1);
        line(clGray, 1, top + 1, w, top + 1);
        line(clGray, 1, top + 1, 1, bottom);
        line(clWhite, w, top + 1, w, bottom + 1);
        line(clWhite, 1, bottom, w + 1, bottom);
    }
    // The arrow: lines one pixel shorter at both ends row by row, the
    // widest nearest the middle.
    int h = ClientHeight() - 1;
    // In a client area 13 wide and 20 high, w is 12 and m is 9. The upper arrow then covers
    // columns 3 to 9 in row 6, 4 to 8 in row 5, 5 to 7 in row 4 and column 6 in row 3.
    int m = h / 2;
    int shiftX = pressed ? 1 : 0;
    int shiftY = (pressed && !upper) ? 1 : 0;
    int left = 3 + shiftX, right = w - 3 + shiftX;
    int row = upper ? m - 3 : m + 3 + shiftY;
    c->Pen()->SetColor(clBlack);
    while (left <= right) {
        // In a low control the arrow is cut off before it reaches the button's outer edge line.
        if (upper ? row <= top : row >= bottom) break;
        c->MoveTo(left, row);
        c->LineTo(right + 1, row);
        ++left;
        --right;
        row += upper ? -1 : 1;
    }
}

void TKaUpDown::Paint()
{
    int h = ClientHeight() - 1;
    int m = h / 2;
    DrawButton(0, m, FPressed == 1, true);
    DrawButton(m + 1, h, FPressed == 2, false);
}

// ---------------------------------------------------------------------------
// Mouse

void TKaUpDown::WndProc(TMessage& Message)
{
    std::weak_ptr<int> alive = AliveToken();
    switch (Message.Msg) {
        // Windows sends a double click in place of the second of two quick presses, so both
        // messages must step or fast clicking would lose steps. FPressed is set before Klik, which
        // takes the direction from it.
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            FPressed = GET_Y_LPARAM(Message.LParam) < ClientHeight() / 2 ? 1 : 2;
            Invalidate();
            Klik();
            if (alive.expired()) return;
            break;
        case WM_LBUTTONUP:
        // Losing the mouse capture also releases the button, as no button-up may arrive then.
        case WM_CAPTURECHANGED:
            if (FPressed) {
                FPressed = 0;
                Invalidate();
            }
            break;
        default: break;
    }
    TKaWinControl::WndProc(Message);
}
