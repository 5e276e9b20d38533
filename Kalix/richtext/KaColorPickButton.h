// TKaColorPick: the library's colour button. It shows PickedColor; when
// Editable, a click opens the system colour dialog and a confirmed colour
// becomes the button's (OnColorChanged fires). Bound to a Dword item
// (Reference), it shows the item's colour when the form reads its data and
// writes each newly chosen colour to the item at once, as one undo step.
#pragma once

#include <memory>

#include "Kalix/controls/KaButton.h"

class TColorDialog;

class TKaColorPick : public TKaButton {
public:
    explicit TKaColorPick(TComponent* AOwner);
    ~TKaColorPick() override;

    TColor PickedColor() const { return FPickedColor; }
    void SetPickedColor(TColor c);
    bool Editable() const { return FEditable; }
    void SetEditable(bool b);
    TNotifyEvent OnColorChanged;

    // The colour dialog shared by all colour buttons, and how many exist.
    static TColorDialog* ColorDialog;
    static int InstCnt;

    // The colour's own undo values; the click's group as the button's.
    void CreateUndo(eUndoItemKind Kind) override;
    void GetData() override;
    void Click() override;
    void WndProc(TMessage& Message) override;
    void OnCN_DRAWITEM(const DRAWITEMSTRUCT& dis);

protected:
    std::shared_ptr<TKaUndoValue> UndoValue() override;
    Byte UndoValueKind() const override { return 2; }
    const char* UndoDescription() const override { return "Změna barvy"; }
    void RestoreUndoValue(const TKaUndoItem& Item) override;

private:
    void Show(TColor c);
    TColor FPickedColor = clBlack;
    bool FEditable = false;
    // A colour is being written: undo items are the colour's.
    bool FWriting = false;
    // The click's own group is left out after a colour was written, so
    // that one undo brings the colour back.
    bool FPicked = false;
};
