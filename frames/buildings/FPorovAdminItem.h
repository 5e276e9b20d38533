// The criterion dialog of the decree comparison method: one criterion of the
// method's list with its graded options, the correction allowed at the two
// extreme options and the description; "<< Předcházející" and
// "Následující >>" step through the list. The rows are edited in place.
#pragma once

#include <functional>

#include "Kalix/controls/KaForm.h"

class TKaButton;
class TKaGroupBox;
class TKaIntEdit;
class TKaLabel;
class TKaList;
class TKaMethod;
class TKaPanel;
class TKaRadioButton;
class TKaStringEdit;
class TKaUpDown;

class TFPorovAdminItem : public TKaForm {
public:
    explicit TFPorovAdminItem(TComponent* AOwner);

    // The method (its kind and decree give the criteria) and its list.
    void SetCriteria(TKaMethod* method, TKaList* list);
    // Shows the criterion of the row (the dialog's data object is that row).
    void ShowCriterion(int index);
    // Moves to the previous or next row while one exists.
    void Previous();
    void Next();
    int Index() const { return FIndex; }
    bool CorrectionShown() const;

    TKaPanel* Panel1 = nullptr;
    TKaGroupBox* KaGroupBox1 = nullptr;
    TKaRadioButton* KaRadioButton[5] = {};
    TKaPanel* Panel2 = nullptr;
    TKaLabel* KaLabel1 = nullptr;
    TKaIntEdit* KaIntEdit1 = nullptr;
    TKaUpDown* KaUpDown1 = nullptr;
    TKaPanel* Panel3 = nullptr;
    TKaStringEdit* KaStringEdit1 = nullptr;
    TKaButton* KaButton1 = nullptr;  // Ok
    TKaButton* KaButton2 = nullptr;  // << Předcházející
    TKaButton* KaButton3 = nullptr;  // Následující >>

    // Runs the dialog modally instead of ShowModal when set (tests).
    static std::function<int(TFPorovAdminItem*)> ModalRunner;

private:
    TKaDataObject* Row() const;
    void FollowOption(bool fromChoice);
    void MoveTo(int index);

    TKaMethod* FMethod = nullptr;
    TKaList* FList = nullptr;
    int FIndex = 255;
};
