// What the tests of the bank's model share: the town lexicon of the build,
// the review types built with the bank's cost value "Vecna THU" and its
// market comparison "POROVNAVACI_HODNOTA_VAR", the code books of the build,
// and a recorder of message boxes.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Kalix/core/Kaexception.h"
#include "model/Posudek.h"
#include "support/ScopedHook.h"
#include "support/RecordedBoxes.h"

namespace qztest {

// The program folder of the build (with a trailing separator, program form).
TKaString ProgramFolder();
// The source folder of the code-book tables.
std::string CodeBookSources();
// Loads the code books of the build.
void LoadBuiltCodeBooks();
// A new bank estimate review (type REV_QUORVIA).
std::unique_ptr<TKaReview> NewEstimate();

class BoxRecorder : public vestora_test::Boxes {
public:
    BoxRecorder() : Boxes(KaBox::IdOk) {}
};

}  // namespace qztest
