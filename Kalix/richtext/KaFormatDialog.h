// TKaCustomDlg: the base of the rich text's format dialogs (page, paragraph,
// tab stops, tables, borders, styles). A form holds a dialog component,
// points it at a rich text and calls Execute; the component builds its modal
// form in code, fills it from the text and writes the result back on OK.
//
// Shared here: the unit conversions of the dialogs (centimetres shown,
// twips stored), the reading of a number typed into a field, and small
// builders of labelled controls.
#pragma once

#include <functional>
#include <string>

#include "Kalix/controls/KaForm.h"
#include "platform/vcl/Component.h"

class TKaRichText;
class TKaDoubleEdit;
class TKaIntEdit;
class TKaUpDown;
class TKaSimpleComboBox;
class TKaButton;
class TKaCheckBox;
class TKaGroupBox;
class TKaLabel;

class TKaCustomDlg : public TComponent {
public:
    explicit TKaCustomDlg(TComponent* AOwner) : TComponent(AOwner) {}
    // Runs the dialog; true when the user confirmed it with OK.
    virtual bool Execute() = 0;

    // Called with each dialog form just before it runs modally (tests and
    // demonstrations drive the form from here, e.g. through a queued call).
    static std::function<void(TKaForm*)> BeforeModal;
    // Runs the form modally after the hook; the modal result.
    static int RunModal(TKaForm* Form);
};

// The modal dialog forms: dialog border, Esc closes with Cancel.
class TKaDlgForm : public TKaForm {
public:
    explicit TKaDlgForm(TComponent* AOwner);
    // The controls by the names the form gives them (tests, scripts).
    TComponent* Control(const AnsiString& Name) const;
    template <class T>
    T* Get(const AnsiString& Name) const { return dynamic_cast<T*>(Control(Name)); }

protected:
    void KeyDown(Word& Key, TShiftState Shift) override;
};

namespace kadlg {

// round(cm × 566.929), half to even; the result limited to the 32-bit range.
int CmToTw(double cm);
double TwToCm(int tw);
// Rounded half up to two decimals.
double Round2(double x);
// The number typed into a field (decimal comma or point, blanks ignored);
// false when the text is no number.
bool TryNumber(const AnsiString& text, double& value);
double NumberOr(const AnsiString& text, double fallback);
// The field's value shown in its own format, without announcing it.
void ShowValue(TKaDoubleEdit* edit, double value);
void ShowValue(TKaIntEdit* edit, int value);

// Builders: a label at (x, y); a field with its up-down and an optional unit
// label after it; a drop-down list; a button; a check box; a group frame.
TKaLabel* Label(TWinControl* parent, int x, int y, const AnsiString& text);
TKaDoubleEdit* Double(TWinControl* parent, const AnsiString& name, int x, int y, int w, int decimals,
                      double step, const AnsiString& unit, TKaUpDown** upDown = nullptr,
                      TKaLabel** unitLabel = nullptr);
TKaIntEdit* Int(TWinControl* parent, const AnsiString& name, int x, int y, int w, const AnsiString& unit,
                TKaUpDown** upDown = nullptr);
TKaSimpleComboBox* Combo(TWinControl* parent, const AnsiString& name, int x, int y, int w);
TKaButton* Button(TWinControl* parent, const AnsiString& name, int x, int y, int w, const AnsiString& text);
TKaCheckBox* Check(TWinControl* parent, const AnsiString& name, int x, int y, int w, const AnsiString& text);
TKaGroupBox* Group(TWinControl* parent, int x, int y, int w, int h, const AnsiString& text);
// A control placed in a group frame goes on the frame's parent (the frame
// lies behind it): the parent and the position are changed accordingly.
void Flatten(TWinControl*& parent, int& x, int& y);
// Empties a drop-down list.
void ClearCombo(TKaSimpleComboBox* combo);
// Selects an entry without announcing it.
void SetComboIndex(TKaSimpleComboBox* combo, int index);

}  // namespace kadlg
