// Single instance and the open message.
//
// The program runs once per user and program file.  A second start of the
// same program file does not open a window: it hands its command line to the
// running instance (which comes to the front and opens the document it was
// given) and ends.  The lock behind this is freed by the kernel when the
// holder ends in any way, so a crashed run never blocks the next start; each
// hand-over is its own message, so every path handed over is opened once.
#pragma once

#include <functional>

#include "Kalix/core/Kastring.h"

// True when another instance of this program file runs (this process then
// owns nothing); false when this process is the first instance and owns the
// lock.  A failure raises EKaException with the system's message.
bool FindRunningInstance();

// Second instance: hands the command line (may be empty: only "come to the
// front") to the running instance.  Waits a little for an instance that is
// still starting or ending; returns false when none took it.
bool SendInstanceCommandLine(const TKaString& commandLine);

// First instance: starts taking hand-overs in the message loop (a timer on
// the main thread watches the socket).
void InstallOpenMessageHandler();

// First instance: handles the hand-overs waiting now (the timer calls it).
void ProcessOpenMessages();

// One hand-over: the main window comes to the front; a non-empty text is
// unquoted and opened as a review.  Exceptions are caught and ignored.
void OpenMessageHandler(const TKaString& text);

// Where the open message's text goes; by default OpenDocumentFromCommandLine
// after bringing the main window to the front.  Tests install their own.
void SetOpenMessageTarget(std::function<void(const TKaString&)> target);

// Stops taking hand-overs and frees the lock; called at the end of the entry
// in every case.
void ReleaseInstanceBlock();

// The end of the program on a termination request or a lost display:
// shell/Ending.h.

// When this start found no private runtime folder (FindRunningInstance then
// answers false: it runs on its own), says so once in a box.
void ReportInstanceProblem();
