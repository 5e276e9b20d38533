// Checks of files of the program folder that are read at start-up and have
// no store of their own to report them: the paragraph styles
// ("kastyles.ini") and the lexicon of towns and municipalities
// ("Lexikon.db"). A damaged file gives one message each, in the words the
// stores use; a missing file gives none.
//
// The start reads of the lexicon only what opening it needs (its header,
// schema and format mark); its pages are read whole on a worker once the
// main window is up, and damage found there is named in the same box.
#pragma once

#include <string>
#include <vector>

#include "Kalix/core/Kastring.h"
#include "platform/lexicon/Lexikon.h"

// The messages for the damaged files among the two (empty when none is);
// the lexicon is the one LexikonDatabasePath() names, checked as far as
// opening it needs.
std::vector<std::string> DamagedProgramFileMessages(const TKaString& stylesPath);
// The same check begun on a worker thread while the main window is built
// (it reads files only); TakeDamagedProgramFileMessages gives its messages,
// waiting for it when it has not ended, and checks at once when none was
// begun for that file or it was taken already.
void BeginDamagedProgramFileCheck(const TKaString& stylesPath);
std::vector<std::string> TakeDamagedProgramFileMessages(const TKaString& stylesPath);
// The message for a lexicon whose pages are damaged, read whole (empty when
// it is sound or missing, and when opening it fails: the start names that).
std::vector<std::string> DamagedLexikonPageMessages();
// The box that names a damaged file of the program folder; a damaged
// lexicon is named once a run, whoever finds it.
void ShowDamagedProgramFile(const std::string& message);
// An estimate whose town lexicon cannot be made (the review's hook, filled
// at start-up): a lexicon file that is there but damaged is named in the
// start's words (once a run) and the estimate opens without it (true); a
// missing one is left to the review's own box (false).
bool ReviewWithoutDamagedLexikon(LexResult result);

// Reads the lexicon whole on a worker thread; its message, should there be
// one, is shown from the main thread's message loop once the worker is done.
void StartLexikonPageCheck();
// Waits for that worker; nothing it found is shown from then on (the run
// ends).
void EndLexikonPageCheck();
