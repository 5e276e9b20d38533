// Connects the class library's core to the user interface: the core's
// message boxes go through the layer's message-box interface, and exceptions
// that escape every handler end in the library's failure box.
//
// The first library form installs both when nothing else has (a program may
// install its own exception handler first).
#pragma once

#include "platform/vcl/Forms.h"

// Installs the message sink and, when the application has no exception
// handler yet, KaApplicationException as its handler.
void InstallKalixUiServices();

// The library's failure box for an exception that escaped every handler: a
// chained failure shows its chain ("Nastala výjimka"); any other failure its
// technical report with class, message and throw site ("Nastala vyjímka").
// Call inside the handling of the exception (Application->OnException).
void KaApplicationException(TObject* Sender, Exception* E);
