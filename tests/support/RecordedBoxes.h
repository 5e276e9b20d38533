// What the window tests share: the library's strings as plain bytes, message
// boxes recorded and answered from a script, and screenshots under the build
// folder's screens/.
#pragma once

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "Kalix/core/Kaexception.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Testing.h"
#include "support/ScopedHook.h"
#include "support/TestPaths.h"
#include "support/TestStrings.h"

namespace vestora_test {

inline std::string Raw(const TKaString& s) { return std::string(s.c_str(), s.Length()); }
inline std::string Raw(const AnsiString& s) { return std::string(s.c_str()); }

// Records every box while it lives; answers from `answers`, else Yes to a
// question and Ok to the rest.
class Boxes : public IKaMessageSink {
public:
    Boxes() : previous_(SetKaMessageSink(this)) {}
    ~Boxes() override { SetKaMessageSink(previous_); }
    int ShowMessageBox(const TKaString& text, const TKaString& caption, unsigned flags) override
    {
        texts.push_back(Raw(text));
        captions.push_back(Raw(caption));
        this->flags.push_back(flags);
        boxes.push_back({text, caption, flags});
        if (!answers.empty()) {
            int a = answers.front();
            answers.pop_front();
            return a;
        }
        return (flags & 0xF) == KaBox::YesNo ? KaBox::IdYes : KaBox::IdOk;
    }
    std::vector<std::string> texts, captions;
    std::vector<unsigned> flags;
    std::vector<TKaRecordedBox> boxes;
    std::deque<int> answers;

private:
    IKaMessageSink* previous_;
};

inline void Screenshot(TWinControl* c, const char* name)
{
    const std::string dir = std::string(VESTORA_PROGRAM_DIR) + "/../screens";
    std::filesystem::create_directories(dir);
    VclTest::ProcessMessages();
    SaveControlImage(c, AnsiString((dir + "/" + name + ".png").c_str()));
}

}  // namespace vestora_test
