// What the edit field tests share: a data class with an item of each
// type the fields edit, and a fixture with a shown form bound to one object
// of it, a fixed regional number format (decimal comma, non-breaking space
// between thousands) and helpers that place fields and type into them.
#pragma once

#include <memory>
#include <string>

#include "ControlsFixture.h"
#include "Kalix/controls/KaMainEdit.h"
#include "platform/vcl/EditPeer.h"
#include "platform/vcl/NumberFormat.h"
#include "support/ScopedHook.h"

extern TKaDataClass DC_EDIT_TEST;

// Code page 1250 texts of the tests.
inline const char* const NBSP = "\xA0";

class EditFixture : public ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        TNumberFormatSettings czech;
        czech.DecimalSeparator = ',';
        czech.ThousandSeparator = AnsiString(NBSP);
        formatHook = vestora_test::ScopedHook(SetNumberFormatSettings, czech);
        data = std::make_unique<TKaDataClassObject>(&DC_EDIT_TEST);
        SetPendingFormData(data.get(), nullptr);
        form = NewForm();
    }
    void TearDown() override
    {
        ControlsFixture::TearDown();
    }

    // A field on the form at a place, bound to the item and showing it.
    template <class T>
    T* Field(const char* reference, int left = 10, int top = 10, int width = 120)
    {
        auto* f = new T(form);
        f->SetParent(form);
        f->SetBounds(left, top, width, f->Height());
        if (reference) f->SetReference(reference);
        return f;
    }
    // Shows the form and lets every field read its item.
    void Show()
    {
        VclTest::ShowAndActivate(form);
        for (int i = 0; i < form->ComponentCount(); ++i)
            if (auto* c = dynamic_cast<TKaWinControl*>(form->Components(i))) c->GetData();
    }
    void Focus(TWinControl* c)
    {
        c->SetFocus();
        VclTest::ProcessMessages();
    }
    static void Type(const AnsiString& text) { VclTest::TypeText(text); }
    static void Press(Word key, TShiftState shift = TShiftState())
    {
        VclTest::PressKey(key, shift);
        VclTest::ProcessMessages();
    }
    static AnsiString Selection(TKaMainEdit* e)
    {
        unsigned s, t;
        e->GetSelStartEnd(s, t);
        return AnsiString::Format("%u-%u", s, t);
    }
    AnsiString LastBox() const { return boxes.Boxes.empty() ? AnsiString() : boxes.Boxes.back().Text; }

    std::unique_ptr<TKaDataClassObject> data;
    TKaForm* form = nullptr;
    vestora_test::ScopedHook formatHook;
};
