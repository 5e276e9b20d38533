/*
 * Initializes the application, has it create an empty 800 by 600 form placed at the screen centre,
 * then stays in the message loop and answers 0 however that loop ended.
 */
#include "platform/vcl/Placeholder.h"

#include "platform/vcl/Forms.h"

namespace {

class TPlaceholderMainForm : public TForm {
 public:
  explicit TPlaceholderMainForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("FMainWindow");
    SetCaption("Vestora - Program pro oceňování nemovitostí");
    Position = poScreenCenter;
    SetBounds(0, 0, 800, 600);
  }
};

}  // namespace

int RunPlaceholderMainWindow(int argc, char** argv) {
  Application->Initialize(argc, argv);
  Application->Title = "Vestora";
  TPlaceholderMainForm* main = nullptr;
  Application->CreateForm(main);
  Application->Run();
  return 0;
}
