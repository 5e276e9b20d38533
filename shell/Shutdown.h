// Shut-down: runs once after the message loop, while the forms still exist.
// Asks once more about unverified e-filings, shows the wait window, stops
// auto-saving, deletes the program's temporary files, puts a delivered new
// starter in place, saves every store the start-up loaded and releases the
// global registries.  Each step reports its own failure once and the later
// steps still run.
#pragma once

#include <vector>

#include "Kalix/core/Kastring.h"

void ShutDownApplication();

// The steps on their own, for the program and for tests.
// Deletes every file in the folder's tree (no folder; links are deleted,
// never followed); nothing when the folder does not exist.  Raises on the
// first file that cannot be deleted.
void EmptyFolderTree(const TKaString& folder);
// Replaces the program folder's "VestoraStart" by a delivered
// "VestoraStartA" in one rename; nothing when none was delivered.  Raises
// when the rename fails (the old starter then stays).
void InstallDeliveredStarter(const TKaString& programDir);
// The recently used files the next start offers: those of the list that
// exist, open or not, the latest first, MaxMRUItems of them at most.
std::vector<TKaString> RecentlyUsedFiles();
// Writes the recently used files into the options (indices 0 to
// MaxMRUItems - 1, at most 10, an empty text after the last); true when
// the options held another list.
bool StoreRecentlyUsedList();
// The recently used list kept on disk as it changes (a document opened,
// named or saved): written into the options, and those saved, when they
// held another list; a program that ends without its shut-down still
// offers the files at its next start. Nothing until the start-up has read
// the kept list and turned the recording on (answers whether it was on).
void RecordRecentlyUsedList();
bool SetRecentlyUsedRecording(bool on);

// What a termination keeps before it closes anything, and what is kept when
// the display goes away (after which nothing can be shown): the recently used
// list, the options, the equipment and text stores (a text typed into the
// store's editor included) and the e-filing register, each written as the
// shut-down writes it. Shows no window; a failure goes to the boxes' answerer
// of the moment and the next store is still written. The shut-down writes
// them again with what changed since.
void SaveStoresForTermination();

// The start-up's e-filing question, asked again (Startup.cpp).
void AskAboutUnfinishedSubmissionsAtShutdown();
