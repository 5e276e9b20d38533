// The annexes sub-frame: a check box and the list of annexes, each opened
// in its dialog through the row's button. Works on the owner's own data
// object (no Hint).
#pragma once

#include <functional>

#include "Kalix/controls/KaForm.h"
#include "Kalix/lists/KaCellEnable.h"

class TKaPanel;
class TKaCheckBox;
class TKaGrid;
class TKaButton;
class TFPristavbaItem;
class TKaPopupMenu;
class TMenuItem;

class TFPristavbyFrame : public TKaFrame {
public:
    explicit TFPristavbyFrame(TComponent* AOwner);

    TKaPanel* KaPanel1 = nullptr;
    TKaCheckBox* KaCheckBox1 = nullptr;
    TKaGrid* KaGrid1 = nullptr;
    TKaButton* KaButton1 = nullptr;
    // The list's context menu: "Odstranit přístavbu" for the row under the
    // mouse.
    TKaPopupMenu* KaPopupMenu1 = nullptr;
    TMenuItem* OdstranitItem = nullptr;

    void KaCheckBox1ChangeData(TObject* Sender, bool Value, bool FromLoaded);
    void KaGrid1GetData(TObject* Sender, bool& Custom);
    void KaGrid1EnableCell(TObject* Sender, int Col, int Row, eEnableCell& Enabled);
    void KaGrid1DataChanged(TObject* Sender, int Col, int Row);
    void KaGrid1DeleteLine(TObject* Sender, TKaDataObject* Item, int Row);
    // A removal (the menu or Ctrl+Delete) is asked first; the question says
    // how many storey, volume and analytic part rows name the annex.
    void KaGrid1CanDelete(TObject* Sender, TKaDataObject* Item, int Row, bool& Result);
    void OdstranitClick(TObject* Sender);
    void KaGrid1ButtonClicked(TObject* Sender, int Col, int Row);
    // The frame's height: the check box, and the list of annexes when shown.
    void Fit();

    // Runs the annex dialog modally; tests replace it.
    static std::function<int(TFPristavbaItem*)>& RunDialog();
};
