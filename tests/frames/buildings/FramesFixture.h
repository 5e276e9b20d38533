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
#include "support/RecordedBoxes.h"
#include "Kalix/core/Kalist.h"
#include "methods/BudovyAHaly.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Testing.h"

namespace framestest {

using vestora_test::Boxes;
using vestora_test::Raw;
using vestora_test::Screenshot;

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
