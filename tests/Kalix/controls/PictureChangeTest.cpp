// The picture field marks its document changed whenever a command of the
// user changed the picture the document holds (opened from a file, pasted,
// framed, removed, or put in by the page's own handler of a command), and
// leaves it as it was when nothing changed.
#include "ControlsFixture.h"

#include <cstdio>
#include <string>

#include "Kalix/controls/KaPicture.h"
#include "Kalix/core/Kafile.h"
#include "Kalix/core/Kastream.h"
#include "platform/vcl/Clipbrd.h"
#include "support/ScopedHook.h"

namespace {

DataItem changeItems[] = {
    {"Soubor1", DT_FILE, 0, 0, 0, 1, nullptr},
    {nullptr},
};
TKaDataClass DC_PICTURE_CHANGE_TEST("DC_PICTURE_CHANGE_TEST", 0, changeItems);

std::string PngBytes(int w, int h, TColor color)
{
    TPngImage g;
    g.SetSize(w, h);
    g.Canvas()->Brush()->SetColor(color);
    g.Canvas()->FillRect(TRect(0, 0, w, h));
    g.FreeCanvas();
    return g.SaveToBytes();
}

// The data-changed hook's calls for picture fields (forms call it too).
int g_pictureChanges = 0;
void CountPictureChanges(TWinControl* c)
{
    if (dynamic_cast<TKaImage*>(c)) ++g_pictureChanges;
}

class PictureChangeTest : public ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        data = std::make_unique<TKaDataClassObject>(&DC_PICTURE_CHANGE_TEST);
        form = NewForm();
        TKaForm::SetDataObjects(form, data.get(), nullptr);
        field = new TKaImage(form);
        field->SetParent(form);
        field->SetBounds(10, 10, 300, 200);
        field->SetReference("Soubor1");
        dialogsHook = vestora_test::ScopedHook(SetPictureDialogHandler, [this](TPictureFileDialog* d) {
            if (answer.empty()) return false;
            d->FileName = answer.c_str();
            return true;
        });
        folder = GetTmpDir().c_str();
        g_pictureChanges = 0;
        Globals->OnControlDataChanged = CountPictureChanges;
    }
    std::string WriteFile(const std::string& name, const std::string& bytes)
    {
        std::string path = std::string(folder.c_str()) + name;
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return path;
    }
    void Store(const char* name, const std::string& bytes)
    {
        TKaFile* f = data->GetFile("Soubor1");
        f->Clear();
        f->ChangeName(name);
        f->GetFile()->WriteBuffer(bytes.data(), static_cast<int>(bytes.size()));
    }

    std::unique_ptr<TKaDataClassObject> data;
    TKaForm* form = nullptr;
    TKaImage* field = nullptr;
    vestora_test::ScopedHook dialogsHook;
    std::string answer;
    AnsiString folder;
};

enum TStart { Empty, Stored };
enum TWay { Button, Menu };

struct TAction {
    const char* what;
    TStart start;
    int command;          // 0 open, 1 save, 2 edit, 4 paste, 5 border, 6 delete
    TWay way;
    const char* dialog;   // the file the open/save dialog is answered with ("" cancels)
    bool clipboardPicture;
    int changes;          // the hook's calls expected
    const char* name;     // the item's name afterwards
};

TEST_F(PictureChangeTest, EveryChangeOfThePictureMarksTheDocumentChanged)
{
    const TAction actions[] = {
        {"opened from a file", Empty, 0, Button, "nova.png", false, 1, "nova.png"},
        {"opened through the menu", Empty, 0, Menu, "nova.png", false, 1, "nova.png"},
        {"opened over another", Stored, 0, Button, "nova.png", false, 1, "nova.png"},
        {"open cancelled", Stored, 0, Button, "", false, 0, "puvodni.png"},
        {"pasted", Empty, 4, Button, "", true, 1, "cb_img.jpg"},
        {"pasted over another", Stored, 4, Menu, "", true, 1, "cb_img.jpg"},
        {"no picture to paste", Stored, 4, Button, "", false, 0, "puvodni.png"},
        {"framed", Stored, 5, Button, "", false, 1, "puvodni.png"},
        {"framing nothing", Empty, 5, Button, "", false, 0, ""},
        {"removed", Stored, 6, Button, "", false, 1, ""},
        {"removed through the menu", Stored, 6, Menu, "", false, 1, ""},
        {"removing nothing", Empty, 6, Button, "", false, 0, ""},
        {"saved to a file", Stored, 1, Button, "kopie.png", false, 0, "puvodni.png"},
    };
    const std::string source = WriteFile("nova.png", PngBytes(64, 48, 0x2040C0));
    for (const TAction& a : actions) {
        SCOPED_TRACE(a.what);
        data->GetFile("Soubor1")->Clear();
        field->PictureControl()->Picture()->SetGraphic(nullptr);
        if (a.start == Stored) {
            Store("puvodni.png", PngBytes(40, 30, clWhite));
            field->GetData();
        }
        answer = *a.dialog ? std::string(folder.c_str()) + a.dialog : std::string();
        if (a.clipboardPicture) {
            TBitmap clip;
            clip.SetSize(32, 24);
            ClipboardSetPicture(clip);
        } else {
            Clipboard()->SetAsText("jen text");
        }
        g_pictureChanges = 0;
        if (a.way == Button)
            field->CommandButton(a.command)->Click();
        else
            field->CommandMenu()->Items()->Items(a.command)->Click();
        EXPECT_EQ(g_pictureChanges, a.changes);
        EXPECT_EQ(data->GetFile("Soubor1")->GetFileName(), a.name);
    }
    EXPECT_TRUE(boxes.Boxes.empty());

    // Loading a picture from code (no command of the user) is the caller's
    // business: the field marks nothing itself.
    g_pictureChanges = 0;
    field->LoadFromFile(AnsiString(WriteFile("kod.png", PngBytes(20, 10, 0x3080C0)).c_str()));
    EXPECT_EQ(data->GetFile("Soubor1")->GetFileName(), "kod.png");
    EXPECT_EQ(g_pictureChanges, 0);
    // A field without an item changes no document.
    field->SetReference("");
    answer = source;
    field->CommandButton(0)->Click();
    field->CommandButton(6)->Click();
    EXPECT_EQ(g_pictureChanges, 0);
}

TEST_F(PictureChangeTest, APagesOwnCommandMarksTheDocumentChangedWhenItChangedThePicture)
{
    const std::string source = WriteFile("stranka.png", PngBytes(20, 10, 0x3080C0));
    // The page loads the picture itself, as the photo pages do.
    bool load = true;
    field->OnImageAdd = [&](TObject* sender) {
        if (load) static_cast<TKaImage*>(sender)->LoadFromFile(AnsiString(source.c_str()));
    };
    field->CommandButton(0)->Click();
    EXPECT_EQ(g_pictureChanges, 1);
    EXPECT_EQ(data->GetFile("Soubor1")->GetFileName(), "stranka.png");
    // The same picture again, or a page's handler that did nothing: no change.
    field->CommandButton(0)->Click();
    load = false;
    field->CommandButton(0)->Click();
    EXPECT_EQ(g_pictureChanges, 1);
    // A page's edit that rewrote the item.
    field->OnImageEdit = [&](TObject*) {
        const std::string bytes = PngBytes(20, 10, clBlack);
        TKaFile* f = data->GetFile("Soubor1");
        f->Clear();
        f->ChangeName("upraveno.png");
        f->GetFile()->WriteBuffer(bytes.data(), static_cast<int>(bytes.size()));
    };
    field->CommandButton(2)->Click();
    EXPECT_EQ(g_pictureChanges, 2);
}

}  // namespace
