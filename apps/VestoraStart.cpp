// VestoraStart: the program the user starts; it shows the splash, offers an
// update and starts Vestora, relaying its start-up steps.
#include "platform/vcl/Forms.h"
#include "starter/StartFMainWindow.h"

int main(int argc, char** argv)
{
    Application->Initialize(argc, argv);
    Application->Title = "Vestora";
    Application->CreateForm(StartFMainWindow);
    Application->SetMainForm(StartFMainWindow);
    StartFMainWindow->Show();
    // The start-up decision runs once, when the message loop first idles.
    static bool started = false;
    Application->OnIdle = [](TObject*) {
        if (started)
            return;
        started = true;
        if (StartFMainWindow)
            StartFMainWindow->RunStartupStep();
    };
    Application->Run();
    return 0;
}
