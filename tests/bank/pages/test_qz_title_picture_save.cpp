// A picture added to a bank estimate through a picture field's folder
// button changes the estimate: "Uložit" writes it into the file and the
// reopened estimate shows it.
#include "QZPagesFixture.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Kalix/controls/KaPicture.h"
#include "Kalix/core/Kafile.h"
#include "platform/imaging/Imaging.h"
#include "platform/vcl/Pictures.h"
#include "support/ScopedHook.h"

using qzpagestest::QZPages;
using vestora_test::Raw;

namespace {

class PictureChanges : public QZPages {
protected:
    // The estimate opened as "Otevřít" opens it (the one opened last).
    TKaReview* Open(const std::filesystem::path& path)
    {
        const std::string p = path.string();
        vestora_test::ScopedHook answer(SetFileDialogHandler, [p](TOpenDialog* d) {
            d->FileName = AnsiString(Utf8ToCp1250(p).c_str());
            d->FilterIndex = 1;
            return true;
        });
        main->BOpen->Click();
        VclTest::ProcessMessages();
        answer.Restore();
        const std::vector<TKaDocument*>& docs = KalixBasedApplication->GetDocuments();
        for (auto d = docs.rbegin(); d != docs.rend(); ++d)
            if (auto* r = dynamic_cast<TKaReview*>(*d))
                return r;
        return nullptr;
    }
    static std::string Bytes(TKaFile* f)
    {
        if (!f || f->GetFile()->Size() == 0)
            return std::string();
        return std::string(static_cast<const char*>(f->GetFile()->Memory()),
                           static_cast<std::size_t>(f->GetFile()->Size()));
    }
};

TEST_F(PictureChanges, APictureAddedOnTheTitlePageIsSavedAndShownAfterReopening)
{
    const std::filesystem::path file = dir / "dum.pos";
    {
        // A bank estimate of a family house, saved.
        std::unique_ptr<TKaReview> made(NewEstimate(11));
        made->WriteToFile(TKaString(Utf8ToCp1250(file.string()).c_str()));
    }
    // The photograph the user picks: 64 × 48, one colour.
    const std::filesystem::path photo = dir / "zahrada.png";
    std::ofstream(photo, std::ios::binary) << imaging::WritePng(imaging::TRaster(64, 48, 0xFF2080C0u));

    TKaReview* review = Open(file);
    ASSERT_NE(review, nullptr) << (boxes.texts.empty() ? std::string() : boxes.texts.back());
    ASSERT_TRUE(review->Saved);
    TFQZTitulniStrana* page = Title(dynamic_cast<TFPosudekBar*>(review->Window));
    ASSERT_NE(page, nullptr);
    const std::string before = Bytes(review->GetReviewData()->GetFile("Titulní obrázek"));

    // The folder button, the picture dialog answered with the photograph.
    int asked = 0;
    vestora_test::ScopedHook dialog(SetPictureDialogHandler, [&](TPictureFileDialog* d) {
        ++asked;
        d->FileName = AnsiString(Utf8ToCp1250(photo.string()).c_str());
        return true;
    });
    TKaButton* open = page->KaImage1->CommandButton(0);
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(open->Visible() && open->Enabled());
    VclTest::Click(open, 10, 10);
    VclTest::ProcessMessages();
    dialog.Restore();
    ASSERT_EQ(asked, 1);
    EXPECT_EQ(Raw(review->GetReviewData()->GetFile("Titulní obrázek")->GetFileName()), "zahrada.jpg");
    EXPECT_NE(Bytes(review->GetReviewData()->GetFile("Titulní obrázek")), before);
    // The estimate is changed: closing would ask, "Uložit" writes it.
    EXPECT_FALSE(review->Saved);
    Screenshot(review->Window, "qz_title_picture_added");

    ASSERT_TRUE(main->BSave->Visible && main->BSave->Enabled);
    main->BSave->Click();
    VclTest::ProcessMessages();
    EXPECT_TRUE(review->Saved);
    VclTest::CloseWindow(review->Window);
    VclTest::ProcessMessages();
    ASSERT_EQ(KalixBasedApplication->GetDocumentCount(), 0);

    // Reopened: the estimate holds the picture and the title page shows it.
    TKaReview* again = Open(file);
    ASSERT_NE(again, nullptr);
    TKaFile* stored = again->GetReviewData()->GetFile("Titulní obrázek");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(Raw(stored->GetFileName()), "zahrada.jpg");
    const std::string jpeg = Bytes(stored);
    ASSERT_GT(jpeg.size(), 2u);
    EXPECT_EQ(jpeg.substr(0, 2), "\xFF\xD8");
    const imaging::TRaster shown = imaging::ReadImage(jpeg).Pages.front();
    EXPECT_EQ(shown.Width, 64);
    EXPECT_EQ(shown.Height, 48);
    TFQZTitulniStrana* reopened = Title(dynamic_cast<TFPosudekBar*>(again->Window));
    ASSERT_NE(reopened, nullptr);
    TImageGraphic* g = reopened->KaImage1->PictureControl()->Picture()->Graphic();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Width(), 64);
    EXPECT_EQ(g->Height(), 48);
    EXPECT_TRUE(again->Saved);
    Screenshot(again->Window, "qz_title_picture_reopened");
}

}  // namespace
