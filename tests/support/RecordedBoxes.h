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

// Records every box while it lives, the library's (and, made with
// `platformToo`, the platform layer's as well); answers from `answers`,
// else by the rule it was made with: by default Yes to a Yes/No question and
// Ok to the rest, or Yes to every question (Yes/No and Yes/No/Cancel), or
// one answer to every box.
class Boxes : public IKaMessageSink, public TMessageBoxUI {
public:
    static constexpr int kYesToYesNo = -1;
    static constexpr int kYesToQuestions = -2;

    explicit Boxes(int otherwise = kYesToYesNo, bool platformToo = false)
        : sink_(SetKaMessageSink, this), otherwise_(otherwise)
    {
        if (platformToo)
            ui_ = ScopedHook(SetMessageBoxUI, this);
    }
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
        const unsigned buttons = flags & 0xF;
        if (otherwise_ == kYesToYesNo)
            return buttons == KaBox::YesNo ? KaBox::IdYes : KaBox::IdOk;
        if (otherwise_ == kYesToQuestions)
            return buttons == KaBox::YesNo || buttons == KaBox::YesNoCancel ? KaBox::IdYes : KaBox::IdOk;
        return otherwise_;
    }
    // A box of the platform layer, recorded and answered as the library's.
    int Show(const AnsiString& text, const AnsiString& caption, UINT flags) override
    {
        return ShowMessageBox(TKaString(text.c_str()), TKaString(caption.c_str()), flags);
    }
    void Clear()
    {
        texts.clear();
        captions.clear();
        flags.clear();
        boxes.clear();
    }
    // Whether a box said the part of a text.
    bool Has(const std::string& part) const
    {
        for (const std::string& t : texts)
            if (t.find(part) != std::string::npos)
                return true;
        return false;
    }
    std::vector<std::string> texts, captions;
    std::vector<unsigned> flags;
    std::vector<TKaRecordedBox> boxes;
    std::deque<int> answers;

private:
    ScopedHook sink_, ui_;
    int otherwise_;
};

// The build folder's "screens", where the tests leave their pictures.
inline std::string ScreensDir()
{
    std::string dir = std::string(VESTORA_PROGRAM_DIR) + "/../screens";
    std::filesystem::create_directories(dir);
    return dir;
}

inline void Screenshot(TWinControl* c, const char* name)
{
    const std::string dir = ScreensDir();
    VclTest::ProcessMessages();
    SaveControlImage(c, AnsiString((dir + "/" + name + ".png").c_str()));
}

}  // namespace vestora_test
