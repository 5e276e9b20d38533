// What the building-kind and structure frame tests share: a decree review
// with an object valued by a named variant, opened in an object window the
// way the program opens it.
#pragma once

#include <memory>
#include <string>

#include "../../methods/FakeLexikon.h"
#include "frames/buildings/BuildingFrames.h"
#include "methods/BudovyAHaly.h"
#include "model/DecreeIndex.h"
#include "model/ReviewTypes.h"
#include "shell/FObjekt.h"
#include "shell/ShellFixture.h"
#include "support/ScopedHook.h"
#include "support/TestStrings.h"

namespace kindstest {

// What the tests of the kinds take from the shell's fixture.
using vestora_test::Screenshot;
using shelltest::ShellFixture;

// Texts are compared as the system keeps them (literals are compiled to the
// same 8-bit text).
using vestora_test::Raw;
class KindFrameTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        RegisterReviewTypes();
        RegisterBuildingMethodUnits();
        InstallObjectWindow();
        InstallBuildingFrames(nullptr);
        lexikonHook = vestora_test::ScopedHook(SetReviewLexikonFactory, [](std::shared_ptr<ILexikon>& out) {
            out = std::make_shared<FakeLexikon>();
            return LEX_OK;
        });
    }
    // Deleting the window directly leaves the application's active-window
    // record pointing at it: it is taken out of the records first.
    void CloseWindow()
    {
        if (window && KalixBasedApplication)
            KalixBasedApplication->DeleteWnd(window);
        delete window;
        window = nullptr;
        VclTest::ProcessMessages();
    }
    void TearDown() override
    {
        CloseWindow();
        review.reset();
        ShellFixture::TearDown();
    }
    // Opens an object window on a new object of the decree's review valued
    // by the variant named stem + the decree's number.
    template <class F>
    F* Open(const std::string& stem, unsigned char d)
    {
        review = std::make_unique<TKaReview>(GetDecreeReviewType(d));
        TKaMSection* section = nullptr;
        TKaMethodDesc* descriptor = nullptr;
        TKaMVariant* found = nullptr;
        for (TKaMSection* sec : review->GetReviewType()->Sections)
            for (TKaMethodDesc* desc : sec->Descriptors)
                for (TKaMVariant* v : desc->Variants)
                    if (!found && std::string(v->Id) == stem + DecreeShortNumber(d)) {
                        found = v;
                        section = sec;
                        descriptor = desc;
                    }
        EXPECT_NE(found, nullptr) << stem << DecreeShortNumber(d);
        if (!found)
            return nullptr;
        object = review->GetAlternative(0)->AddObject(section);
        object->GetMethod(0)->SetDescriptor(descriptor);
        object->GetMethod(0)->SetVariant(found);
        window = OpenObjectWindow(object, nullptr, nullptr);
        if (!window)
            return nullptr;
        window->SetBounds(0, 0, 1000, 700);
        VclTest::ProcessMessages();
        return dynamic_cast<F*>(window->MethodFrame());
    }
    TKaDataObject* Input() { return object->GetMethod(0)->GetInputData(); }
    // The object's window closed and opened again the way the program opens
    // it (what the window shows when it opens), brought up; null when it
    // did not open.
    TFObjekt* ReopenWindow()
    {
        CloseWindow();
        window = OpenObjectWindow(object, nullptr, nullptr);
        if (!window)
            return nullptr;
        window->SetBounds(0, 0, 1000, 700);
        VclTest::ShowAndActivate(window);
        for (int i = 0; i < 3; ++i)
            VclTest::ProcessMessages();
        return window;
    }

    std::unique_ptr<TKaReview> review;
    TKaObject* object = nullptr;
    TFObjekt* window = nullptr;
    vestora_test::ScopedHook lexikonHook;
};

}  // namespace kindstest
