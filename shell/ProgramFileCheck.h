// Checks of files of the program folder that are read at start-up and have
// no store of their own to report them: the paragraph styles
// ("kastyles.ini") and the lexicon of towns and municipalities
// ("Lexikon.db"). A damaged file gives one message each, in the words the
// stores use; a missing file gives none.
#pragma once

#include <string>
#include <vector>

#include "Kalix/core/Kastring.h"

// The messages for the damaged files among the two (empty when none is);
// the lexicon is the one LexikonDatabasePath() names.
std::vector<std::string> DamagedProgramFileMessages(const TKaString& stylesPath);
