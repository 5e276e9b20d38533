// Photographs placed into the photo layouts of an attachment sheet, their
// editing on a private copy, and the copies of embedded documents handed to
// the desktop's opener.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Kalix/controls/KaForm.h"
#include "Kalix/controls/KaPicture.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kafile.h"
#include "Kalix/core/Kalist.h"
#include "bank/model/QZDataClasses.h"
#include "photo/FFotoEditor.h"
#include "photo/FFotoEditorFrame.h"
#include "bank/pages/FotoLayouts.h"
#include "platform/imaging/Imaging.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ShellOpen.h"
#include "platform/vcl/Testing.h"
#include "platform/win/Codepage.h"
#include "TestPictures.h"
#include "support/ScopedHook.h"

using imaging::TRaster;
using testpictures::Bytes;
using testpictures::JpegComponents;
using testpictures::OneBitScan;
using testpictures::SizeOf;

namespace {

// Bare names of what lies in the private folder at this moment. Their order is not defined, so
// callers search the list instead of comparing positions.
std::vector<std::string> PrivateFiles()
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(PrivateTempFolder().c_str()))
        names.push_back(e.path().filename().string());
    return names;
}

// The form is bound to one attachment sheet, and Field puts picture fields on it that refer to the
// sheet's slots "Soubor1", "Soubor2" and so on. Loading a picture into a field thus changes the
// sheet, and File reads the stored result back from there.
class FotoLayoutsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = std::filesystem::path(testing::TempDir()) / "foto_layouts";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        SetFotoEditorGraphicsFolder(TKaString((VESTORA_PROGRAM_DIR "/Graphics").c_str()));
        sheet = std::make_unique<TKaDataClassObject>(&DC_QZ_SOUBOR);
        form = CreateComponent<TKaForm>(nullptr);
        form->SetBounds(0, 0, 400, 300);
        // Binds the form to the sheet; the fields made later reach their slots through it.
        TKaForm::SetDataObjects(form, sheet.get(), nullptr);
    }
    void TearDown() override
    {
        // The runners and the opener set by tests refer to locals of the test body, which no
        // longer exist here, so they are taken back.
        modalRunner.Restore();
        SetFotoEditorGraphicsFolder("");
        shellOpenHandler.Restore();
        // Takes its fields with it. The sheet is a member and is destroyed later, so no field
        // outlives its data.
        delete form;
        std::filesystem::remove_all(dir);
    }
    TKaImage* Field(unsigned char kind, int index)
    {
        auto* f = new TKaImage(form);
        f->SetParent(form);
        f->SetBounds(0, 0, 300, 200);
        // The reference names the slot of the sheet that the field shows and fills: index 2 gives
        // "Soubor2".
        f->SetReference(("Soubor" + std::to_string(index)).c_str());
        // The kind of sheet decides the size limits and the JPEG quality used when a picture is
        // loaded.
        fotolayout::SetUpPictureField(f, kind, index);
        return f;
    }
    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = (dir / name).string();
        // The stream is a temporary and is closed at the end of this statement, so the file is
        // complete when its path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    TKaFile* File(int i) { return sheet->GetFile(("Soubor" + std::to_string(i)).c_str()); }

    std::filesystem::path dir;
    std::unique_ptr<TKaDataClassObject> sheet;
    TKaForm* form = nullptr;
    vestora_test::ScopedHook shellOpenHandler;
    vestora_test::ScopedHook modalRunner;
};

// The original is not kept: loading stores a reduced JPEG and changes the extension of the name to
// match. A single colour component shows that the scan was not stored as a colour picture.
TEST_F(FotoLayoutsTest, AScanInAFourPhotoSheetIsStoredAsGreyJpeg)
{
    TKaImage* f = Field(6, 2);
    f->LoadFromFile(AnsiString(Write("sken.png", OneBitScan(2000, 1500)).c_str()));
    const std::string bytes = Bytes(File(2));
    EXPECT_STREQ("sken.jpg", File(2)->GetFileName().c_str());
    EXPECT_EQ(imaging::TImageFormat::Jpeg, imaging::DetectFormat(bytes));
    EXPECT_EQ(1, JpegComponents(bytes));  // 256 greys
    int w = 0, h = 0;
    SizeOf(bytes, w, h);
    // 8 x 11 cm at 150 DPI: 472 x 649; the width limits: 1500 * 472 / 2000 = 354.
    EXPECT_EQ(472, w);
    EXPECT_EQ(354, h);
}

// The layout only ever reduces. The large photograph is fitted to the height limit with its
// proportions kept, while the one of 600 x 400 is already within the limits and keeps its size.
TEST_F(FotoLayoutsTest, AColourPictureInATwoPhotoSheetIsTrueColourAndFitted)
{
    TRaster photo(4000, 3000, 0xFF2060C0u);
    // A dot in every seventh column of one row, so the picture holds more than one colour.
    for (int x = 0; x < 4000; x += 7) photo.At(x, 100) = 0xFFFF0000u;
    TKaImage* f = Field(2, 1);
    f->LoadFromFile(AnsiString(Write("dovolena.png", imaging::WritePng(photo)).c_str()));
    const std::string bytes = Bytes(File(1));
    EXPECT_STREQ("dovolena.jpg", File(1)->GetFileName().c_str());
    EXPECT_EQ(3, JpegComponents(bytes));
    int w = 0, h = 0;
    SizeOf(bytes, w, h);
    EXPECT_EQ(865, w);  // 4000 * 649 / 3000, truncated
    EXPECT_EQ(649, h);  // 11 cm at 150 DPI: the height limits

    TKaImage* small = Field(2, 2);
    small->LoadFromFile(AnsiString(Write("mala.png", imaging::WritePng(TRaster(600, 400, 0xFF10A010u))).c_str()));
    SizeOf(Bytes(File(2)), w, h);
    EXPECT_EQ(600, w);
    EXPECT_EQ(400, h);
}

// Stores the same picture through an eight-photo field and a four-photo field and compares the
// sizes in bytes, as the quality cannot be read from the file directly.
TEST_F(FotoLayoutsTest, TheEightPhotoSheetUsesTheEncodersDefaultQuality)
{
    // A noisy picture, so the quality shows in the size.
    TRaster noisy(226, 188);
    // A fixed seed gives the same noise in each run, and with it the same file sizes. The unsigned
    // multiplication wraps around by definition.
    std::uint32_t seed = 7;
    for (auto& p : noisy.Pixels) {
        seed = seed * 1103515245u + 12345u;
        // The upper 24 bits become the colour, since the low bits of such a generator repeat after
        // a few steps. The top byte is free after the shift and is set to opaque.
        p = 0xFF000000u | (seed >> 8);
    }
    const std::string path = Write("sum.png", imaging::WritePng(noisy));
    Field(9, 1)->LoadFromFile(AnsiString(path.c_str()));
    TKaDataClassObject other(&DC_QZ_SOUBOR);
    // Copied out before the form is bound to the other sheet, as both fields use the name
    // "Soubor1".
    const std::string eight = Bytes(File(1));
    TKaForm::SetDataObjects(form, &other, nullptr);
    // This field gets neither a parent nor bounds; its owner, reference and layout are enough for
    // loading.
    auto* four = new TKaImage(form);
    four->SetReference("Soubor1");
    fotolayout::SetUpPictureField(four, 6, 1);
    four->LoadFromFile(AnsiString(path.c_str()));
    const std::string atFifty = Bytes(other.GetFile("Soubor1"));
    EXPECT_EQ(fotolayout::kEncoderDefaultQuality, 75);
    // The same picture at quality 75 takes clearly more bytes than at 50.
    EXPECT_GT(eight.size(), atFifty.size() * 11 / 10);
    // The other sheet is a local and ends with this test, but the form lives until TearDown, so it
    // must point to the fixture's sheet again.
    TKaForm::SetDataObjects(form, sheet.get(), nullptr);
}

// One to three files give kinds 1 to 3, four give 6, five give 7, six give 8, and seven or more
// give 9. A sheet holds at most eight pictures.
TEST_F(FotoLayoutsTest, TheWizardChoosesTheLayoutByTheNumberOfFiles)
{
    std::vector<AnsiString> files;
    // Each picture has its own width, 60 for foto1 up to 68 for foto9, so a stored picture can be
    // traced back to its file.
    for (int i = 0; i < 9; ++i)
        files.push_back(AnsiString(
            Write("foto" + std::to_string(i + 1) + ".png", imaging::WritePng(TRaster(60 + i, 40, 0xFF3070A0u))).c_str()));
    TKaDataClassObject entry(&DC_QZ_PODKLAD);
    // An empty selection gives null and must not leave an empty sheet in the list.
    EXPECT_EQ(nullptr, fotolayout::AppendWizardSheet(&entry, {}));
    EXPECT_EQ(0u, entry.GetList("Soubory")->GetSize());

    // The result points to the sheet inside the entry's list, as the comparison with the list's
    // first item further down confirms.
    TKaDataObject* four = fotolayout::AppendWizardSheet(&entry, std::vector<AnsiString>(files.begin(), files.begin() + 4));
    ASSERT_NE(four, nullptr);
    EXPECT_EQ(6, four->GetByte("Druh podkladu"));
    for (int i = 1; i <= 4; ++i) {
        TKaFile* f = four->GetFile(("Soubor" + std::to_string(i)).c_str());
        ASSERT_NE(f, nullptr) << i;
        EXPECT_EQ("foto" + std::to_string(i) + ".jpg", std::string(f->GetFileName().c_str()));
        EXPECT_EQ(imaging::TImageFormat::Jpeg, imaging::DetectFormat(Bytes(f)));
    }

    // Nine files are given but only eight slots exist; foto9 is left out without an error.
    TKaDataObject* eight = fotolayout::AppendWizardSheet(&entry, files);
    ASSERT_NE(eight, nullptr);
    EXPECT_EQ(9, eight->GetByte("Druh podkladu"));
    for (int i = 1; i <= 8; ++i) {
        TKaFile* f = eight->GetFile(("Soubor" + std::to_string(i)).c_str());
        ASSERT_NE(f, nullptr) << i;
        EXPECT_EQ("foto" + std::to_string(i) + ".jpg", std::string(f->GetFileName().c_str()));
        int w = 0, h = 0;
        SizeOf(Bytes(f), w, h);
        // Slot 1 must be 60 wide and slot 8 must be 67, which also proves that the files were
        // placed in the order given.
        EXPECT_EQ(59 + i, w);  // small pictures keep their size
    }
    // The two successful calls added one sheet each, the new one at the end; the call without
    // files added none.
    ASSERT_EQ(2u, entry.GetList("Soubory")->GetSize());
    EXPECT_EQ(four, entry.GetList("Soubory")->GetItem(0));

    // The counts not yet tried. Seven files have no layout of their own and take the eight-photo
    // sheet.
    const struct { std::size_t n; int kind; } kinds[] = {{1, 1}, {2, 2}, {3, 3}, {5, 7}, {6, 8}, {7, 9}};
    for (const auto& k : kinds) {
        TKaDataObject* sheet =
            fotolayout::AppendWizardSheet(&entry, std::vector<AnsiString>(files.begin(), files.begin() + k.n));
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(k.kind, sheet->GetByte("Druh podkladu")) << k.n;
    }
}

// The embedded file is written to the private folder, the editor works on that copy, and only a
// confirmed edit is read back. The copy is removed either way. The replaced runner plays the part
// of the editor.
TEST_F(FotoLayoutsTest, EditingWorksOnAPrivateCopyThatIsRemoved)
{
    int opened = 0;
    // An empty field opens no editor.
    modalRunner = vestora_test::ScopedHook(TFFotoEditor::ModalRunner, [&](TFFotoEditor*) { ++opened; return int(mrCancel); });
    TKaFile empty;
    EXPECT_FALSE(fotolayout::EditEmbeddedPicture(&empty));
    EXPECT_EQ(0, opened);

    TKaFile*& f = sheet->GetFile("Soubor1");
    if (!f) f = new TKaFile();
    const std::string original = imaging::WriteJpeg(TRaster(40, 30, 0xFFC02020u), 50);
    // The stored name points outside the private folder; the copy must still be written inside it,
    // as plain "foto.jpg".
    f->ChangeName("../../foto.jpg");
    f->GetFile()->WriteBuffer(original.data(), static_cast<int>(original.size()));

    // Cancelled: the file stays, the copy goes.
    std::vector<std::string> seen;
    modalRunner = vestora_test::ScopedHook(TFFotoEditor::ModalRunner, [&](TFFotoEditor*) {
        ++opened;
        // Listed while the editor is open, because the copy is gone once the call returns.
        seen = PrivateFiles();
        return int(mrCancel);
    });
    EXPECT_FALSE(fotolayout::EditEmbeddedPicture(f));
    // Exactly one: the empty file before did not reach the editor.
    EXPECT_EQ(1, opened);
    EXPECT_NE(std::find(seen.begin(), seen.end(), "foto.jpg"), seen.end());
    EXPECT_EQ(original, Bytes(f));
    EXPECT_FALSE(std::filesystem::exists(std::string(PrivateTempFolder().c_str()) + "foto.jpg"));

    // Confirmed: the edited file is taken under the stored name.
    const std::string edited = imaging::WriteJpeg(TRaster(40, 30, 0xFF808080u), 90);
    modalRunner = vestora_test::ScopedHook(TFFotoEditor::ModalRunner, [&](TFFotoEditor*) {
        // Saves as the editor would. The temporary stream closes before mrOk is returned, so the
        // whole file is on disk when it is read back.
        std::ofstream(std::string(PrivateTempFolder().c_str()) + "foto.jpg", std::ios::binary) << edited;
        return int(mrOk);
    });
    EXPECT_TRUE(fotolayout::EditEmbeddedPicture(f));
    EXPECT_EQ(edited, Bytes(f));
    // Only the content is replaced; the stored name keeps its folders, although the copy was made
    // without them.
    EXPECT_STREQ("../../foto.jpg", f->GetFileName().c_str());
    EXPECT_FALSE(std::filesystem::exists(std::string(PrivateTempFolder().c_str()) + "foto.jpg"));
}

// Names are held in code page 1250 but stand on the disk in UTF-8: "dvůr.jpg" has 8 bytes in the
// first and 9 in the second, as ů takes two. Removing the copy under the unconverted name would
// miss it.
TEST_F(FotoLayoutsTest, CopiesOfPhotosWithCzechLettersInTheirNamesAreRemovedToo)
{
    TKaFile*& f = sheet->GetFile("Soubor1");
    if (!f) f = new TKaFile();
    const std::string original = imaging::WriteJpeg(TRaster(40, 30, 0xFFC02020u), 50);
    const std::string edited = imaging::WriteJpeg(TRaster(40, 30, 0xFF808080u), 90);
    for (const char* name : {"dvůr.jpg", "kuchyň.jpg"}) {
        // The copy is on the disk under the file system's (UTF-8) name.
        const std::string onDisk = std::string(PrivateTempFolder().c_str()) + Cp1250ToUtf8(name);
        for (const int answer : {int(mrCancel), int(mrOk)}) {
            f->ChangeName(name);
            // An earlier round may have left the edited picture here; without clearing, the
            // original would not be the only content.
            f->GetFile()->Clear();
            f->GetFile()->WriteBuffer(original.data(), static_cast<int>(original.size()));
            bool existed = false;
            modalRunner = vestora_test::ScopedHook(TFFotoEditor::ModalRunner, [&](TFFotoEditor*) {
                // Without this check the test could pass for the wrong reason: a copy written
                // under another name would also be absent from this path at the end.
                existed = std::filesystem::exists(onDisk);
                if (answer == int(mrOk))
                    std::ofstream(onDisk, std::ios::binary) << edited;
                return answer;
            });
            // The result is true only for a confirmed edit, and the bytes change only then.
            EXPECT_EQ(answer == int(mrOk), fotolayout::EditEmbeddedPicture(f)) << name;
            EXPECT_TRUE(existed) << name;
            EXPECT_EQ(answer == int(mrOk) ? edited : original, Bytes(f)) << name;
            EXPECT_FALSE(std::filesystem::exists(onDisk)) << name << " " << answer;
        }
    }
}

// For document kinds the content is written to the private folder under the bare name and that
// path is given to the opener. Kinds that are not opened return false without calling it.
TEST_F(FotoLayoutsTest, OnlyDocumentKindsAreOpenedWithABareNameInThePrivateFolder)
{
    std::vector<std::string> calls;
    shellOpenHandler = vestora_test::ScopedHook(SetShellOpenHandler, [&](const AnsiString& a) {
        calls.push_back(a.c_str());
        return true;
    });
    TKaFile f;
    f.ChangeName("../../x.sh");
    f.GetFile()->WriteBuffer("#!/bin/sh\n", 10);
    EXPECT_FALSE(fotolayout::OpenEmbeddedDocument(&f, 23));
    EXPECT_FALSE(fotolayout::OpenEmbeddedDocument(&f, 30));
    EXPECT_FALSE(fotolayout::OpenEmbeddedDocument(&f, 6));
    EXPECT_TRUE(calls.empty());
    // Written where it belongs, whatever the stored name says.
    EXPECT_EQ(std::string(PrivateTempFolder().c_str()) + "x.sh", std::string(fotolayout::PrivateCopyPath(&f).c_str()));

    TKaFile pdf;
    pdf.ChangeName("Posudek (1).pdf");
    pdf.GetFile()->WriteBuffer("%PDF-1.4\n", 9);
    // The same PDF is accepted under all four kinds, so the extension need not belong to the kind
    // of the sheet.
    for (unsigned char kind : {20, 21, 22, 24}) {
        calls.clear();
        EXPECT_TRUE(fotolayout::OpenEmbeddedDocument(&pdf, kind)) << int(kind);
        ASSERT_EQ(1u, calls.size());
        // The space and the brackets arrive unchanged: the opener receives a plain path without
        // quoting.
        EXPECT_EQ(std::string(PrivateTempFolder().c_str()) + "Posudek (1).pdf", calls[0]);
        // The copy must still be there after the call, since a desktop program would read it only
        // later.
        std::ifstream in(calls[0], std::ios::binary);
        EXPECT_EQ("%PDF-1.4\n", std::string(std::istreambuf_iterator<char>(in), {}));
    }
    TKaFile none;
    // Kind 22 was accepted above; here the file has no content, so there is nothing to hand on.
    EXPECT_FALSE(fotolayout::OpenEmbeddedDocument(&none, 22));
}

}  // namespace
