// A small modeless message window shown while a long operation runs on the
// main thread (auto-save shows "Probíhá automatické ukládání odhadu ...").
#pragma once

#include "platform/vcl/Forms.h"

class TLabel;
class TTimer;
class TPaintBox;

class TFDBPorovTrhMsg : public TForm {
public:
    explicit TFDBPorovTrhMsg(TComponent* AOwner);

    TLabel* StaticText1 = nullptr;
    TPaintBox* Image1 = nullptr;
    TLabel* Label1 = nullptr;
    TTimer* Timer1 = nullptr;

    void SetMessage(const AnsiString& text, const AnsiString& caption);
    // Shows the window and paints it at once, before the long work starts.
    void FormStaticShow();
    void FormStaticHide();
    void Timer1Timer(TObject* Sender);
};

extern TFDBPorovTrhMsg* FDBPorovTrhMsg;
