// A link to a component someone keeps without owning it: null once the
// component is destroyed, whichever way it goes (freed alone, with its
// owner and parent window, with a form released after it was shown).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/ComponentLink.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Testing.h"

namespace {

TEST(ComponentLink, TurnsNullWhenItsComponentGoes)
{
    struct Case {
        const char* how;
        std::function<void(TForm* form, TPanel* field)> destroy;
    };
    const Case cases[] = {
        {"the field freed", [](TForm*, TPanel* field) { delete field; }},
        {"its owner freed", [](TForm* form, TPanel*) { delete form; }},
        {"its form released",
         [](TForm* form, TPanel*) {
             form->Show();
             VclTest::ProcessMessages();
             form->Release();
             VclTest::ProcessMessages();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        auto* form = new TForm(nullptr);
        auto* field = new TPanel(form);
        field->SetParent(form);
        std::vector<std::string> told;
        TComponentPtr<TWinControl> kept;
        kept = field;
        kept.SetOnGone([&](TComponent* gone) { told.push_back(gone == field ? "the field" : "another"); });
        TComponentPtr<TWinControl> copy(kept);
        ASSERT_EQ(kept.Get(), field);
        ASSERT_EQ(copy.Get(), field);
        const bool formGoes = std::string(c.how) != "the field freed";
        c.destroy(form, field);
        EXPECT_EQ(kept.Get(), nullptr);
        EXPECT_EQ(static_cast<TWinControl*>(copy), nullptr);
        EXPECT_EQ(told, std::vector<std::string>{"the field"}) << "told once, with the field";
        if (!formGoes)
            delete form;
    }
}

TEST(ComponentLink, ForgetsWhatItHeldBefore)
{
    TForm form(nullptr);
    auto* first = new TPanel(&form);
    auto* second = new TPanel(&form);
    int told = 0;
    TComponentPtr<TPanel> kept;
    kept.SetOnGone([&](TComponent*) { ++told; });
    kept = first;
    kept = second;
    delete first;
    EXPECT_EQ(kept.Get(), second) << "the first one is no longer watched";
    EXPECT_EQ(told, 0);
    kept = nullptr;
    delete second;
    EXPECT_EQ(told, 0) << "an emptied link is told nothing";
    // A link that goes before its component leaves nothing behind in it.
    auto* third = new TPanel(&form);
    {
        TComponentPtr<TPanel> shortLived;
        shortLived = third;
    }
    delete third;
}

// A component whose owner is being destroyed is gone already for the
// link, whichever of the owner's components goes first: what the others do
// on their way out never reaches it.
TEST(ComponentLink, AComponentBeingDestroyedIsGoneAlready)
{
    struct TProbe : TComponent {
        using TComponent::TComponent;
        std::function<void()> OnFreed;
        ~TProbe() override {
            if (OnFreed) OnFreed();
        }
    };
    auto* owner = new TComponent(nullptr);
    auto* target = new TComponent(owner);
    auto* probe = new TProbe(owner);
    TComponentPtr<TComponent> kept;
    kept = target;
    TComponent* seen = target;
    probe->OnFreed = [&] { seen = kept.Get(); };
    delete owner;
    EXPECT_EQ(seen, nullptr);
    EXPECT_EQ(kept.Get(), nullptr);
}

}  // namespace
