// The title picture of a bank estimate edited in "Editor fotografií": a
// confirmed edit changes the estimate (closing it asks to save it), and an
// end of the program that comes while the editor holds a change keeps the
// change in the estimate without asking anybody.
#include "QZPagesFixture.h"

#include <functional>
#include <memory>
#include <string>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaPicture.h"
#include "Kalix/core/Kafile.h"
#include "photo/FFotoEditor.h"
#include "platform/imaging/Imaging.h"
#include "platform/imaging/Transforms.h"
#include "platform/vcl/ExtCtrls.h"
#include "shell/Ending.h"
#include "support/ScopedHook.h"

using qzpagestest::QZPages;

namespace {

class TitlePictureEdit : public QZPages {
protected:
    // A saved estimate whose title picture is `picture`, its title page shown.
    TFQZTitulniStrana* Open(const imaging::TRaster& picture)
    {
        const std::string png = imaging::WritePng(picture);
        review = NewEstimate(11);
        TKaDataObject* e = review->GetReviewData();
        TKaFile*& file = e->GetFile("Titulní obrázek");
        if (!file)
            file = new TKaFile();
        file->ChangeName("dum.png");
        file->GetFile()->WriteBuffer(png.data(), static_cast<int>(png.size()));
        TFQZTitulniStrana* page = Title(Show(review));
        review->Saved = true;
        return page;
    }
    // The picture the estimate holds.
    imaging::TRaster Stored()
    {
        TKaFile* f = review->GetReviewData()->GetFile("Titulní obrázek");
        std::string bytes(static_cast<std::size_t>(f->GetFile()->Size()), '\0');
        f->GetFile()->SetPosition(0);
        f->GetFile()->ReadBuffer(bytes.data(), static_cast<int>(bytes.size()));
        return imaging::ReadImage(bytes).Pages.front();
    }
    // The picture's edit command chosen, the real editor shown modally;
    // `action` acts inside its loop (then the editor is closed with the
    // answer No, should it still be open).
    void EditTitlePicture(TFQZTitulniStrana* page, std::function<void(TFFotoEditor*)> action)
    {
        vestora_test::ScopedHook runner(TFFotoEditor::ModalRunner, [&](TFFotoEditor* w) {
            auto timer = std::make_unique<TTimer>(nullptr);
            timer->SetInterval(1);
            TTimer* t = timer.get();
            timer->OnTimer = [&, t, w](TObject*) {
                t->SetEnabled(false);
                action(w);
                VclTest::ProcessMessages();
                if (w->Visible() && w->ModalResult() == mrNone) {
                    stayedOpen = true;
                    boxes.answers.push_back(KaBox::IdNo);
                    w->SetModalResult(mrAbort);
                }
            };
            timer->SetEnabled(true);
            return w->ShowModal();
        });
        TKaButton* edit = page->KaImage1->CommandButton(2);
        ASSERT_NE(edit, nullptr);
        ASSERT_TRUE(edit->Enabled());
        edit->Click();
        VclTest::ProcessMessages();
    }
    static void Grey(TFFotoEditor* w) { w->FFotoEditorFrame1->GrayButton->Click(); }

    TKaReview* review = nullptr;
    bool stayedOpen = false;
};

const imaging::TRaster kRed(40, 30, 0xFFC82020u);

TEST_F(TitlePictureEdit, AConfirmedEditChangesTheEstimate)
{
    TFQZTitulniStrana* page = Open(kRed);
    ASSERT_NE(page, nullptr);
    SetFotoEditorGraphicsFolder(TKaString((VESTORA_PROGRAM_DIR "/Graphics").c_str()));
    boxes.texts.clear();
    boxes.answers = {KaBox::IdYes};
    EditTitlePicture(page, [](TFFotoEditor* w) { Grey(w), w->FFotoEditorFrame1->CancelButton->Click(); });
    SetFotoEditorGraphicsFolder("");
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Chcete zapsat provedené změny?");
    EXPECT_EQ(Stored(), imaging::Grey(kRed));
    EXPECT_FALSE(review->Saved);
}

TEST_F(TitlePictureEdit, AnEndOfTheProgramInTheEditorKeepsTheChangeInTheEstimate)
{
    TFQZTitulniStrana* page = Open(kRed);
    ASSERT_NE(page, nullptr);
    SetFotoEditorGraphicsFolder(TKaString((VESTORA_PROGRAM_DIR "/Graphics").c_str()));
    boxes.texts.clear();
    {
        // The ending is this test's only: forgotten however the test ends.
        struct Forget {
            ~Forget() { ForgetEndingForTests(); }
        } forget;
        EditTitlePicture(page, [](TFFotoEditor* w) {
            Grey(w);
            // As the program's timer runs it inside the editor's loop.
            HandleTerminationRequest();
        });
        SetFotoEditorGraphicsFolder("");
    }
    EXPECT_FALSE(stayedOpen);
    // Nobody was asked (the options this test's world cannot write are
    // only reported).
    for (std::size_t i = 0; i < boxes.texts.size(); ++i) {
        const unsigned buttons = boxes.flags[i] & 0xF;
        EXPECT_TRUE(buttons != KaBox::YesNo && buttons != KaBox::YesNoCancel) << boxes.texts[i];
    }
    // The estimate took the written picture and is changed again, so that
    // the ending's next pass keeps it before the windows close.
    EXPECT_EQ(Stored(), imaging::Grey(kRed));
    EXPECT_FALSE(review->Saved);
}

}  // namespace
