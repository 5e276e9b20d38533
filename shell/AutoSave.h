// Auto-save: on every tick of the main window's timer each writable document
// (and each edited one open only for reading) is serialised on the main
// thread into a snapshot, and one worker thread (below normal priority)
// writes the snapshots: a named document over its own file when "Auto save"
// is on (the document layer's atomic save, the lock taken again), every
// other document as a recovery file into the recovery folder, from which the
// next start reopens the work after a run that did not end normally.
//
// The worker owns its snapshots (with the name, flags and lock they need)
// and never touches a document, a window or the document list: closing a
// document or the program while it writes frees nothing it uses. A user's
// save waits for it (WaitForAutoSave). New recovery files are written before
// the stale ones are deleted. A failed write is reported once (until a run
// succeeds again) and auto-save goes on.
#pragma once

#include <atomic>
#include <cstdint>

#include "Kalix/core/Kastring.h"

class TKaDocument;
class TFMainWindow;

// Set from the start of a run until its worker has written everything.
extern std::atomic<bool> AutoSaveBusy;

// One run (the timer's handler).
void RunAutoSave(TFMainWindow* main);
// Main thread: waits for the worker of the last run (if any) and hands the
// documents their locks back. Safe to call at any time.
void WaitForAutoSave();
// The recovery file of a document in the recovery folder `dir` (ending in a
// separator), with the number given to the document once for its life in
// this run and the run's mark: a named document's file name with a short
// hash of its full path and that number
// ("posudek[1A2B3C4D-00000002]{…}.pos"), an unnamed one
// "Nepojmenovaný[00000002]{…}.pos"; "-R" after the number when the
// document is open only for reading or came back from the copy of one, then
// "-S" while it is based on an older version of its file than the file
// holds (BasedOnOlderFile).
TKaString RecoveryFileName(TKaDocument* doc, const TKaString& dir);
// Whether the wait window would be shown: the application is active, the
// last run's main-thread part took more than 500 ms ("no value" counts as
// not) and no selection list is dropped down.
bool AutoSaveShowsWaitWindow(bool applicationActive, std::uint32_t lastSaveTime, bool listDropped);
// The text of the last failure that was reported (empty after a success).
TKaString AutoSaveLastFailure();

// A termination request (log-out, shut-down) asks nothing: with "Auto save"
// on every changed document that can be saved over its own file is saved
// there; every other changed document (auto-save off, unnamed, read-only, or
// its save failed) gets its recovery copy, which the next start reopens.
// A document kept so counts as saved for the closing that follows. Answers
// whether some document is kept only in the recovery folder.
bool SaveWorkForTermination();
// Whether SaveWorkForTermination left work in the recovery folder (the
// shut-down then keeps the folder as it is).
bool WorkKeptForRecovery();
