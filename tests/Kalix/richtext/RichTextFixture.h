// What the rich-text control's tests share: a data class with a rich-text
// item, a shown library form with two bound rich texts and a string field,
// an undo stack, and screenshots under the build folder's screens/.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QPixmap>
#include <QWidget>

#include <memory>
#include <string>

#include "Kalix/controls/KaForm.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/controls/KaUndoStack.h"
#include "Kalix/core/Kacomdef.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/richtext/KaRichText.h"
#include "platform/richedit/RtfReader.h"
#include "platform/richedit/RtfWriter.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Testing.h"

extern TKaDataClass DC_RT_TEST;

namespace rttest {

// The folder is made beside the program's own folder, not inside it: a program in build/bin would
// give build/screens. mkpath also succeeds when the folder already exists, so a caller needs no
// preparation.
inline std::string ScreensDir()
{
    QDir d(QString::fromStdString(VESTORA_PROGRAM_DIR));
    d.cdUp();
    d.mkpath(QStringLiteral("screens"));
    return d.filePath(QStringLiteral("screens")).toStdString();
}

inline bool SaveScreen(QWidget* w, const std::string& name)
{
    // A null widget gives false here, before grab() would dereference it, so a caller's
    // EXPECT_TRUE reports it as an ordinary failure.
    if (!w) return false;
    return w->grab().save(QString::fromStdString(ScreensDir() + "/" + name + ".png"));
}

// A stored form of a plain text.
inline std::string Stored(const char* text)
{
    return richedit::TRtfWriter::WriteStored(richedit::PlainTextToDocument(text));
}

// A null storage reads as an empty string, just as a stored empty text does, so a test cannot tell
// the two apart by this result.
inline std::string PlainOf(const TKaRichTextStorage* s)
{
    if (!s) return {};
    richedit::TRichDocument d;
    richedit::TRtfReader::ReadStored(s->GetStoredForm(), d);
    return d.PlainText();
}

}  // namespace rttest

class RichTextFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Application->ClearTerminated();
        stack = new TKaUndoStack(nullptr);
        Globals->SetDefaults();
        // The stack is put in after SetDefaults, so that the defaults cannot replace it.
        Globals->UndoStack = stack;
        // These two are static and so shared by the rich texts of the whole process; a value left
        // by one test would otherwise reach the next.
        TKaRichText::NextQuoteOpens = true;
        TKaRichText::UnitState = 0;
        data = std::make_unique<TKaDataClassObject>(&DC_RT_TEST);
        SetItem("Popis", "Původní text");
        // The data is handed over before the form is created, so that the form made next can take
        // it up. The references set below are paths into this data.
        SetPendingFormData(data.get(), nullptr);
        form = CreateComponent<TKaForm>(nullptr);
        form->SetBounds(100, 100, 640, 420);
        rt = Place<TKaRichText>(10, 10, 400, 150);
        rt->SetReference("Popis");
        rt2 = Place<TKaRichText>(10, 170, 400, 120);
        rt2->SetReference("Druhy");
        field = Place<TKaStringEdit>(10, 300, 200, 20);
        field->SetReference("Jmeno");
    }
    void TearDown() override
    {
        // The form goes first and takes its controls with it, while the stack and `data` they work
        // on still exist. `data` outlives TearDown, because the fixture object owns it.
        delete form;
        form = nullptr;
        VclTest::ProcessMessages();
        Globals->SetDefaults();
        delete stack;
        Application->ClearTerminated();
    }
    // The form is passed as the owner, so it deletes the control and the caller must not. rt, rt2
    // and field therefore dangle once the form is gone.
    template <class T>
    T* Place(int l, int t, int w, int h)
    {
        auto* c = new T(form);
        c->SetParent(form);
        c->SetBounds(l, t, w, h);
        return c;
    }
    void SetItem(const char* path, const char* text)
    {
        TKaRichTextStorage s;
        s.SetStoredForm(rttest::Stored(text));
        data->SetRichText(path, &s);
    }
    std::string Item(const char* path) { return rttest::PlainOf(data->GetRichText(path)); }
    void Show()
    {
        // The controls read their items before the form is first shown.
        for (int i = 0; i < form->ComponentCount(); ++i)
            if (auto* c = dynamic_cast<TKaWinControl*>(form->Components(i))) c->GetData();
        VclTest::ShowAndActivate(form);
        VclTest::ProcessMessages();
    }
    static void Focus(TWinControl* c)
    {
        c->SetFocus();
        VclTest::ProcessMessages();
    }
    static void Type(const AnsiString& text)
    {
        VclTest::TypeText(text);
        VclTest::ProcessMessages();
    }
    static void Press(Word key, TShiftState shift = TShiftState())
    {
        VclTest::PressKey(key, shift);
        VclTest::ProcessMessages();
    }
    static TShiftState Ctrl() { return TShiftState() << ssCtrl; }

    std::unique_ptr<TKaDataClassObject> data;
    TKaUndoStack* stack = nullptr;
    TKaForm* form = nullptr;
    TKaRichText* rt = nullptr;
    TKaRichText* rt2 = nullptr;
    TKaStringEdit* field = nullptr;
};
