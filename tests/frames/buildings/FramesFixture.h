// What the building frames' tests share: a shown form bound to a building's
// input data, scripted answers to message boxes, screenshots under the build
// folder's screens/.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Kalix/controls/KaForm.h"
#include "Kalix/core/Kacomdef.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kalist.h"
#include "methods/BudovyAHaly.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Testing.h"

namespace framestest {

inline std::string Raw(const TKaString& s) { return std::string(s.c_str(), s.Length()); }
inline std::string Raw(const AnsiString& s) { return std::string(s.c_str()); }

class Boxes : public IKaMessageSink {
public:
    Boxes() : previous_(SetKaMessageSink(this)) {}
    ~Boxes() override { SetKaMessageSink(previous_); }
    int ShowMessageBox(const TKaString& text, const TKaString& caption, unsigned flags) override
    {
        texts.push_back(Raw(text));
        captions.push_back(Raw(caption));
        if (!answers.empty()) {
            int a = answers.front();
            answers.pop_front();
            return a;
        }
        return (flags & 0xF) == KaBox::YesNo ? KaBox::IdYes : KaBox::IdOk;
    }
    std::vector<std::string> texts, captions;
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

class FramesFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Globals->SetDefaults();
        data = std::make_unique<TKaDataClassObject>(&DC_BUDOVA_A_HALA);
        SetPendingFormData(data.get(), nullptr);
        form = CreateComponent<TKaForm>(static_cast<TComponent*>(nullptr));
        form->SetBounds(0, 0, 920, 620);
        VclTest::ShowAndActivate(form);
    }
    void TearDown() override
    {
        delete form;
        VclTest::ProcessMessages();
        data.reset();
        Globals->SetDefaults();
    }
    TKaDataObject* Sub(const char* name) { return data->GetDataObject(name); }

    Boxes boxes;
    std::unique_ptr<TKaDataClassObject> data;
    TKaForm* form = nullptr;
};

}  // namespace framestest
