// Picture documents from the main window: new, open by the dialog's row and
// through the application status, "Ok" writes the picture back.
#include <fstream>

#include "Kalix/controls/KaButton.h"
#include "platform/vcl/Pictures.h"
#include "shell/KaFotoDocument.h"
#include "tests/shell/ShellFixture.h"

using namespace shelltest;

namespace {

class PictureDocumentTest : public ShellFixture {
protected:
    void TearDown() override
    {
        SetPictureDialogHandler(nullptr);
        ShellFixture::TearDown();
    }
    TKaDocument* Active() const { return KalixBasedApplication->GetActiveDocument(); }
    template <typename G>
    TKaString WritePicture(const char* name, int w, int h)
    {
        G g;
        g.SetSize(w, h);
        g.Canvas()->Brush()->SetColor(clRed);
        g.Canvas()->FillRect(TRect(0, 0, w, h));
        g.FreeCanvas();
        const TKaString path = folder->File(name);
        g.SaveToFile(AnsiString(path.c_str()));
        return path;
    }
    TFFotoEditorMDI* ActiveWindow() const
    {
        return Active() ? dynamic_cast<TFFotoEditorMDI*>(Active()->Window) : nullptr;
    }
};

TEST_F(PictureDocumentTest, NewPictureWithTheDialogCancelledShowsAnEmptyWindow)
{
    ASSERT_TRUE(main->FotoEditor1->Enabled);
    SetPictureDialogHandler([](TPictureFileDialog* d) {
        EXPECT_EQ(std::string(d->Title.c_str()), "Vložit obrázek");
        return false;
    });
    main->FotoEditor1->Click();
    ASSERT_EQ(DocumentCount(), 1);
    TFFotoEditorMDI* w = ActiveWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(Active()->FileName.IsEmpty());
    EXPECT_TRUE(w->ImageView->Picture()->Empty());
    EXPECT_EQ(std::string(Active()->GetWindowCaption().c_str()), "Obrázek, fotografie");
}

TEST_F(PictureDocumentTest, FormatsOpenByTheDialogRowAndOkWritesBack)
{
    struct Case {
        TKaString file;
        int w, h;
    } cases[] = {{WritePicture<TPngImage>("foto.png", 40, 30), 40, 30},
                 {WritePicture<TJPEGImage>("foto.jpg", 64, 48), 64, 48},
                 {WritePicture<TTiffImage>("foto.tif", 20, 10), 20, 10},
                 {WritePicture<TBmpImage>("foto.bmp", 8, 6), 8, 6}};
    for (const Case& c : cases) {
        AnswerFileDialog(c.file, 3);
        main->BOpen->Click();
        TFFotoEditorMDI* w = ActiveWindow();
        ASSERT_NE(w, nullptr) << Utf8(c.file);
        EXPECT_STREQ(Active()->GetName(), "TKaFotoDocument");
        EXPECT_EQ(w->ImageView->Picture()->Width(), c.w) << Utf8(c.file);
        EXPECT_EQ(w->ImageView->Picture()->Height(), c.h) << Utf8(c.file);
    }
    Screenshot(main, "picture_document_window");

    // An edit in the view (here: the picture made smaller), then "Ok".
    TFFotoEditorMDI* w = ActiveWindow();
    ASSERT_NE(w, nullptr);
    const TKaString file = Active()->FileName;
    ResampleLanczos3(*w->ImageView->Picture()->Graphic(), 4, 3);
    w->BOk->Click();
    VclTest::ProcessMessages();
    TPicture back;
    back.LoadFromFile(AnsiString(file.c_str()));
    EXPECT_EQ(back.Width(), 4);
    EXPECT_EQ(back.Height(), 3);
}

TEST_F(PictureDocumentTest, DamagedOrUnreadableFilesGiveTheCzechError)
{
    const TKaString bad = folder->File("vadny.jpg");
    {
        std::ofstream out(Native(bad), std::ios::binary);
        out << "\xFF\xD8\xFF\xE0 not really";
    }
    const TKaString pcx = folder->File("obr.pcx");
    {
        std::ofstream out(Native(pcx), std::ios::binary);
        out << "\x0A\x05\x01\x08 pcx";
    }
    for (const TKaString& f : {bad, pcx}) {
        boxes.boxes.clear();
        AnswerFileDialog(f, 3);
        EXPECT_NO_THROW(main->BOpen->Click());
        EXPECT_TRUE(boxes.Has("Obrázek nelze načíst")) << Utf8(f);
    }
}

TEST_F(PictureDocumentTest, ApplicationStatusOpensPicturesAsPictureDocuments)
{
    const TKaString file = WritePicture<TJPEGImage>("dum.JPG", 16, 16);
    KalixBasedApplication->OpenDocument(file);
    ASSERT_EQ(DocumentCount(), 1);
    EXPECT_STREQ(Active()->GetName(), "TKaFotoDocument");
    // The copy of the registry has its own picture.
    std::unique_ptr<TKaBasic> copy(Active()->Duplicate());
    auto* c = dynamic_cast<TKaFotoDocument*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c->Picture(), static_cast<TKaFotoDocument*>(Active())->Picture());
    EXPECT_EQ(c->FileName, file);
}

}  // namespace

namespace {

TEST_F(PictureDocumentTest, StreamsOfDamagedBytesRaiseTheCzechErrorAndKeepThePicture)
{
    TKaFotoDocument doc;
    const TKaString good = WritePicture<TPngImage>("ok.png", 5, 4);
    {
        TFileStream f(AnsiString(good.c_str()), fmOpenRead | fmShareDenyNone);
        doc.Read(&f);
    }
    ASSERT_EQ(doc.Picture()->Width(), 5);
    const std::string cases[] = {std::string(), std::string("\x89PNG\r\n\x1a\n", 8), std::string("BM\x01\x02", 4),
                                 std::string("II*\0\x08\0\0\0", 8), std::string(1000, '\xFF'), "GIF89a"};
    for (const std::string& bytes : cases) {
        TMemoryStream s;
        if (!bytes.empty())
            s.Write(bytes.data(), static_cast<int>(bytes.size()));
        s.Seek(0, soFromBeginning);
        EXPECT_THROW(doc.Read(&s), EKaException) << bytes.size();
        EXPECT_EQ(doc.Picture()->Width(), 5);
    }
    // The stream form is the picture file itself.
    TMemoryStream out;
    doc.Write(&out);
    out.Seek(0, soFromBeginning);
    TKaFotoDocument again;
    again.Read(&out);
    EXPECT_EQ(again.Picture()->Height(), 4);
}

TEST_F(PictureDocumentTest, ApplicationStatusOpensRtfAsTextDocuments)
{
    const TKaString file = folder->File("zprava.rtf");
    {
        std::ofstream out(Native(file), std::ios::binary);
        out << "{\\rtf1\\ansi Zprava}";
    }
    KalixBasedApplication->OpenDocument(file);
    ASSERT_EQ(DocumentCount(), 1);
    EXPECT_STREQ(Active()->GetName(), "TKaTextDocument");
}

}  // namespace
