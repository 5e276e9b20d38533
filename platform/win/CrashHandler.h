// The program's last words: a terminate handler and fatal-signal handlers
// that write a crash report file (the exception or signal, the exception's
// type and text, the throw site when known, a backtrace and the program
// version) and then let the process die as it would have.
//
// The file is opened and written with plain system calls only; everything
// it needs (its path, the version) is prepared when the handlers are
// installed.  It holds no document content and no option values.
#pragma once

namespace platform {

// Installs the handlers; path is the native path of the report file.
// Installing again replaces the path and version.
void InstallCrashHandler(const char* path, const char* version);

// What the terminate handler does after the report is written, before the
// process ends (the program's own notice to the user); null for nothing.
// There stays one terminate handler: the notice never replaces the report.
void SetCrashNotice(void (*notice)());

// Writes the report of the exception being handled (call inside a catch
// block) without ending the process; kind names the occasion.  False when
// the report cannot be written (no path installed, folder not writable).
bool WriteExceptionReport(const char* kind);

// Notes where an exception about to be thrown comes from; the report names
// the last noted site of the crashing thread.
void NoteThrowSite(const char* file, int line);

// The path the handlers write to ("" before installation).
const char* CrashReportPath();

}  // namespace platform
