// The program's main window until the shell takes over: an empty main form
// made through the layer, and the message loop.
#pragma once

// Creates the application and its empty main form titled
// "Vestora - Program pro oceňování nemovitostí" and runs the message loop
// until the form is closed. Answers the exit code.
int RunPlaceholderMainWindow(int argc, char** argv);
