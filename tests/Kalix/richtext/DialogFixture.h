// What the format dialogs' tests share: a shown form with a rich text, the
// dialogs driven from the modal hook (a queued call runs once the dialog
// is shown), typing into fields and clicks as a user gives them, and
// screenshots under the build folder's screens/.
#pragma once

#include <gtest/gtest.h>

#include <QTimer>

#include <functional>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaComboBox.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaMainEdit.h"
#include "Kalix/richtext/KaFormatDialog.h"
#include "RichTextFixture.h"
#include "platform/vcl/NumberFormat.h"
#include "support/ScopedHook.h"

class DialogFixture : public RichTextFixture {
protected:
    void SetUp() override
    {
        RichTextFixture::SetUp();
        TNumberFormatSettings czech;
        czech.DecimalSeparator = ',';
        formatHook = vestora_test::ScopedHook(SetNumberFormatSettings, czech);
        Show();
    }
    void TearDown() override
    {
        beforeModal.Restore();
        RichTextFixture::TearDown();
    }
    // The next dialog shown runs `drive` once it is on screen; a dialog the
    // driver leaves open is cancelled, so a failing test never hangs.
    void Drive(std::function<void(TKaDlgForm*)> drive)
    {
        beforeModal = vestora_test::ScopedHook(TKaCustomDlg::BeforeModal, [drive](TKaForm* f) {
            auto* form = dynamic_cast<TKaDlgForm*>(f);
            QTimer::singleShot(0, [form, drive] {
                VclTest::ShowAndActivate(form);
                VclTest::ProcessMessages();
                drive(form);
                VclTest::ProcessMessages();
                if (form->ModalResult() == mrNone) form->SetModalResult(mrCancel);
            });
        });
    }
    // A field's text as the user leaves it: the field stores it and
    // announces the value as on leaving it.
    static void TypeInto(TKaMainEdit* c, const AnsiString& text)
    {
        c->SetText(text);
        c->SetData(nullptr, sopWrite);
        VclTest::ProcessMessages();
    }
    static void ClickOn(TControl* c)
    {
        VclTest::Click(c, c->Width() / 2, c->Height() / 2);
        VclTest::ProcessMessages();
    }
    // Chooses a drop-down entry (the list's selection change).
    static void Choose(TKaSimpleComboBox* c, int index)
    {
        c->SelectItem(index);
        VclTest::ProcessMessages();
    }
    vestora_test::ScopedHook formatHook;
    static void Screen(TKaDlgForm* f, const std::string& name)
    {
        EXPECT_TRUE(rttest::SaveScreen(f->Peer(), name));
    }
    vestora_test::ScopedHook beforeModal;
};
