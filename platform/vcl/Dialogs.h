// Message boxes. Every box of the program goes through one interface,
// TMessageBoxUI: the default shows a Qt box with Czech buttons; tests (and
// any headless run) install their own, which records the boxes and answers
// them.
#pragma once

#include <functional>
#include <vector>

#include "platform/vcl/System.h"
#include "platform/vcl/Windows.h"

class TMessageBoxUI {
 public:
  virtual ~TMessageBoxUI() = default;
  // Shows a box (MB_... flags) and answers the button chosen (ID...).
  virtual int Show(const AnsiString& Text, const AnsiString& Caption, UINT Flags) = 0;
};

// Installs the interface (not owned); none restores the Qt boxes. Answers
// the previous one.
TMessageBoxUI* SetMessageBoxUI(TMessageBoxUI* ui);
TMessageBoxUI* GetMessageBoxUI();
int ShowMessageBox(const AnsiString& Text, const AnsiString& Caption, UINT Flags);
// How many boxes ShowMessageBox has shown in this run: a caller that must
// know whether a step of its own put a box before the user (whose answer
// moved the focus) compares the count before and after the step.
unsigned ShownMessageBoxes();
// Draws the box ShowMessageBox would show into a PNG file, its caption in a
// bar above it (for tests and documentation: the picture of what a user
// reads). False when it cannot be drawn or written.
bool SaveMessageBoxImage(const AnsiString& Text, const AnsiString& Caption, UINT Flags, const AnsiString& FileName);

// Records every box and answers from a script (then the box's default
// button: OK, Yes, Abort or Retry).
class TRecordingMessageBoxUI : public TMessageBoxUI {
 public:
  struct TBox {
    AnsiString Text;
    AnsiString Caption;
    UINT Flags;
  };
  int Show(const AnsiString& Text, const AnsiString& Caption, UINT Flags) override;
  std::vector<TBox> Boxes;
  // Answers given in turn; empty: the default button.
  std::vector<int> Answers;
  // Runs while the box is "open" (tests use it to check what the box
  // interrupted).
  std::function<void(const TBox&)> OnShow;
};

// Installs a recording interface for the lifetime of the object.
class TScopedMessageBoxUI {
 public:
  explicit TScopedMessageBoxUI(TMessageBoxUI* ui) : FPrevious(SetMessageBoxUI(ui)) {}
  ~TScopedMessageBoxUI() { SetMessageBoxUI(FPrevious); }
  TScopedMessageBoxUI(const TScopedMessageBoxUI&) = delete;
  TScopedMessageBoxUI& operator=(const TScopedMessageBoxUI&) = delete;

 private:
  TMessageBoxUI* FPrevious;
};

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore };

// A box in the VCL's MessageDlg shape (caption by type: "Upozornění",
// "Chyba", "Informace", "Potvrzení"); answers the modal result.
int MessageDlg(const AnsiString& Msg, TMsgDlgType DlgType, std::vector<TMsgDlgBtn> Buttons, int HelpCtx = 0);
void ShowMessage(const AnsiString& Msg);
