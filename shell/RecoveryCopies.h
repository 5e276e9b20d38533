// Recovery copies belong to the run of the program that wrote them. Two runs
// of one user (two program folders, or no shared runtime folder) share one
// recovery folder, so each run marks the names of its copies with a mark of
// its own, "posudek[1A2B3C4D-00000002]{0123456789ABCDEF}.pos", and holds a lock on
// the file ".0123456789ABCDEF.lock" of the folder while it lives. The mark
// begins with the run's process number: a run whose process is alive counts
// as alive even when its lock file was removed. A run deletes only its own
// copies and those it took over at its start from runs that have ended and
// whose content came back in a window; a start takes over and offers only
// the copies of ended runs, and a copy it could not read stays. A copy
// named without a mark (an earlier version's) counts as a copy of an ended
// run.
//
// Main thread, except where said.
#pragma once

#include <cstdint>

#include <set>
#include <string>
#include <vector>

#include "Kalix/core/Kastring.h"

class TKaDocument;

// Starts this run's ownership in the recovery folder (a folder path; empty:
// no recovery folder): a new mark and its lock.
void BeginRecoveryOwnership(const TKaString& dir);
// "{XXXXXXXXXXXXXXXX}", the mark of this run's copies in the folder (its
// ownership there begins when it has none yet; empty without a folder).
TKaString RecoveryMark(const TKaString& dir);
// Whether the native file name (without its folder) carries this run's mark.
bool IsOwnRecoveryCopyName(const std::string& name);
// Whether the copy's native file name (without its folder) says that its
// document was open only for reading ("posudek[1A2B3C4D-00000002-R]{…}.pos").
bool IsReadOnlyCopyName(const std::string& name);
// Whether it says that its document was based on an older version of the
// file than the file held when the copy was written
// ("posudek[1A2B3C4D-00000002-S]{…}.pos", "…-R-S]…").
bool IsOlderBaseCopyName(const std::string& name);
// The time of the version of the file the copy's document was based on
// (read or last written), which its name carries after "-B" in nanoseconds
// since 1970, hexadecimal ("posudek[1A2B3C4D-00000002-B18A2…]{…}.pos"); 0
// when the name carries none.
std::int64_t BaseTimeOfCopyName(const std::string& name);
// The version a document that came back from a copy is based on (the
// copy's BaseTimeOfCopyName); 0 for any other, or when unknown.
std::int64_t RecoveredBaseTime(TKaDocument* doc);
// Takes over the copies of the runs that have ended (their locks are held
// from now on, so no other start offers them) and answers the paths of
// those at the folder's top, by name.
std::vector<TKaString> TakeOverEndedRecoveryCopies();
// Whether doc is one of the application's open documents.
bool IsOpenDocument(TKaDocument* doc);
// The document came back from the copy at the path: the copy goes when the
// document is saved. A copy older than the document's file is said to be
// so, with both dates (it may hold no newer work).
void NoteRecoveredFrom(TKaDocument* doc, const TKaString& path);
// After the start has reopened what it took over: where one file came back
// in more than one window, each window says which copy it shows (the time
// of the copy, and whether its document was open only for reading), and
// saving any of them over the file asks first.
void TellRecoveredWindowsApart();
// Whether the document came back from a copy of a document open only for
// reading (its own copies say so too).
bool RecoveredFromReadOnlyCopy(TKaDocument* doc);
// Whether the document is based on an older version of its file than the
// file holds now: the file was written by another since the document read
// or wrote it, or since the copy it came back from was written, or that
// copy says so (its own copies say so too). While it is, the window that
// came back from a copy says which copy it shows, and the document is not
// written over the file without a question.
bool BasedOnOlderFile(TKaDocument* doc);
// Whether the document may be written over its own file without asking:
// false for one of several windows of one file that came back after a crash
// until it has written the file itself, and again once the file was written
// by anybody else since; false for a single one while it is based on an
// older version of the file (BasedOnOlderFile).
bool MayWriteOwnFileUnasked(TKaDocument* doc);
// A save of such a document over its own file (`path`): asks whether to
// overwrite it ("Ano"/"Ne"), unless it may write it unasked; when it is to
// write it, the other windows of the file let go of the file. True without
// asking for any other document.
bool ConfirmOwnFileOverwrite(TKaDocument* doc, const TKaString& path);
// The document has just written its own file.
void NoteOwnFileWritten(TKaDocument* doc);
// Each auto-save and a termination: this run's lock file is still its own,
// or made again (a removed or replaced lock file would let the next start
// take this run's copies as those of an ended run).
void KeepRecoveryOwnership();
// The copies taken over at the start that are not yet deleted and may go:
// those whose content came back in a window (native). A copy offered but
// never opened is never among them.
std::vector<std::string> TakenOverRecoveryCopies();
// After the start has reopened what it took over: a copy that could not be
// read stays where it is for the next start, named on the error output.
void KeepUnreadRecoveryCopies();
// Any thread: this run's own copies in the folder, except `keep` (native,
// lexically normal paths).
std::vector<std::string> OwnRecoveryCopiesExcept(const TKaString& dir, const std::set<std::string>& keep);
// The copies taken over are gone: the runs they came from are let go.
void ForgetTakenOverCopies(const std::vector<std::string>& removed);
// A saved document needs no recovery copy: its own and the one it came back
// from are deleted.
void DropRecoveryCopies(TKaDocument* doc);
// A normal end: this run's copies and those taken over are deleted, the
// locks let go. Answers the system's error of the first delete that failed
// (0: none); the rest are deleted all the same.
int RemoveRecoveryCopiesAtEnd();
