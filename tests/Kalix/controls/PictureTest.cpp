// The picture field: its parts and geometry, showing a stored file by its
// extension, opening with the print-size reduction, the border, paste,
// scanning (with and without a scanner), saving and deleting.
#include "ControlsFixture.h"

#include <cstdio>
#include <string>

#include "Kalix/controls/KaPicture.h"
#include "Kalix/core/Kafile.h"
#include "Kalix/core/Kastream.h"
#include "platform/vcl/Clipbrd.h"
#include "support/PeakMemory.h"
#include "support/ScopedHook.h"

namespace {

// The entry with a null name ends the table. The single file item is the one the field refers to
// by name in SetUp.
DataItem pictureItems[] = {
    {"Soubor1", DT_FILE, 0, 0, 0, 1, nullptr},
    {nullptr},
};
TKaDataClass DC_PICTURE_TEST("DC_PICTURE_TEST", 0, pictureItems);

// A picture of one colour in the given class, as its file's bytes.
std::string PictureBytes(TImageGraphic* g, int w, int h, TColor color = 0x3080C0)
{
    // Takes over the graphic, so callers pass a bare new and must not use the pointer afterwards.
    std::unique_ptr<TImageGraphic> hold(g);
    g->SetSize(w, h);
    g->Canvas()->Brush()->SetColor(color);
    g->Canvas()->FillRect(TRect(0, 0, w, h));
    g->FreeCanvas();
    return g->SaveToBytes();
}

// A scanner of this test: its sources and the pages it delivers.
class TFakeScanner : public TScanner {
public:
    // The log lives outside the scanner because the factory hands the scanner over as a
    // unique_ptr; the test reads what was asked of it after the scanner may be gone. It must
    // outlive every scanner made with it. A selected value of -1 means that no source was chosen.
    struct TLog {
        int resolution = 0;
        bool trueColor = false;
        bool ui = false;
        int selected = -1;
    };
    // Zero pages plays a user who cancels in the scanner's dialog. With configured false the
    // sources are still listed, and failSetup makes SetResolution throw.
    TFakeScanner(std::vector<AnsiString> sources, int pages, TLog* log, bool configured = true, bool failSetup = false)
        : FSources(std::move(sources)), FPages(pages), FLog(log), FConfigured(configured), FFail(failSetup)
    {
    }
    bool Configured() const override { return FConfigured; }
    std::vector<AnsiString> Sources() override { return FSources; }
    void SelectSource(int index) override { FLog->selected = index; }
    void ShowUserInterface(bool show) override { FLog->ui = show; }
    void SetResolution(int x, int y) override
    {
        if (FFail) throw Exception("ovladač");
        // Unequal resolutions are logged as -1, so that a test comparing with the expected number
        // fails.
        FLog->resolution = x == y ? x : -1;
    }
    void SetTrueColor() override { FLog->trueColor = true; }
    // Calls back once for each page before it returns, and gives back the number of pages. The
    // bitmap is local to the loop, so the receiver has to copy what it wants to keep. With zero
    // pages the callback is never called.
    int Acquire(const std::function<void(const TBitmap&, int, int)>& onPage) override
    {
        for (int i = 0; i < FPages; ++i) {
            TBitmap page;
            page.SetSize(120, 80);
            onPage(page, FLog->resolution, FLog->resolution);
        }
        return FPages;
    }

private:
    std::vector<AnsiString> FSources;
    int FPages;
    TLog* FLog;
    bool FConfigured;
    bool FFail;
};

class PictureTest : public ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        data = std::make_unique<TKaDataClassObject>(&DC_PICTURE_TEST);
        form = NewForm();
        TKaForm::SetDataObjects(form, data.get(), nullptr);
        field = new TKaImage(form);
        field->SetParent(form);
        field->SetBounds(10, 10, 300, 200);
        // Binds the field to the item by name. The form already has its data object at this point,
        // so the field can find the item there.
        field->SetReference("Soubor1");
        dialogsHook = vestora_test::ScopedHook(SetPictureDialogHandler, [this](TPictureFileDialog* d) {
            // The pointers serve only to count the dialogs and for a null check. The texts are
            // copied here, while the dialog surely exists.
            dialogs.push_back(d);
            dialogExt = d->DefaultExt;
            dialogFilter = d->Filter;
            dialogName = d->FileName;
            // An empty answer plays a cancelled dialog. Tests that open or save a file set the
            // answer to a full path first.
            if (answer.empty()) return false;
            d->FileName = answer.c_str();
            return true;
        });
        folder = GetTmpDir().c_str();
    }
    void TearDown() override
    {
        // The scanner hooks hold references to locals of the test body, which are already gone
        // here. They are taken out before the base class clears up, so that nothing can call them.
        scannerFactory.Restore();
        scannerChooser.Restore();
        ControlsFixture::TearDown();
    }
    TKaFile* File() { return data->GetFile("Soubor1"); }
    // Puts a file into the item behind the field's back: the picture shown changes only when the
    // test calls GetData. The item is cleared first, so that no bytes of a longer earlier file
    // stay behind the new ones.
    void Store(const char* name, const std::string& bytes)
    {
        TKaFile* f = File();
        f->Clear();
        f->ChangeName(name);
        f->GetFile()->WriteBuffer(bytes.data(), static_cast<int>(bytes.size()));
    }
    std::string StoredBytes()
    {
        TMemoryStream* m = File()->GetFile();
        // The length is given explicitly, because picture bytes contain zeros that would end a
        // plain C string.
        return std::string(static_cast<const char*>(m->Memory()), static_cast<size_t>(m->Size()));
    }
    // A picture file on disk.
    std::string WriteFile(const std::string& name, const std::string& bytes)
    {
        // The name is joined on directly, which relies on the temporary folder's path ending in a
        // separator.
        std::string path = std::string(folder.c_str()) + name;
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return path;
    }
    // Null when nothing is shown. Loading can put another graphic in place, so tests ask again
    // after a command instead of keeping the pointer.
    TImageGraphic* Shown() { return field->PictureControl()->Picture()->Graphic(); }

    // The form gets a bare pointer to this object; the fixture owns it until after TearDown.
    std::unique_ptr<TKaDataClassObject> data;
    TKaForm* form = nullptr;
    TKaImage* field = nullptr;
    vestora_test::ScopedHook dialogsHook;
    std::vector<TPictureFileDialog*> dialogs;
    AnsiString dialogExt, dialogFilter, dialogName;
    std::string answer;
    AnsiString folder;
    vestora_test::ScopedHook scannerFactory;
    vestora_test::ScopedHook scannerChooser;
};

TEST_F(PictureTest, TheFieldHasSevenCommandsInButtonsAndMenu)
{
    const char* captions[] = {"Otevřít ze souboru", "Uložit do souboru", "Upravit", "Naskenovat",
                              "Vložit ze schránky", "Orámovat", "Odstranit"};
    // Not in the order of the commands: paste has icon 5, border 6 and delete 4.
    const int icons[] = {0, 1, 2, 3, 5, 6, 4};
    ASSERT_EQ(field->CommandMenu()->Items()->Count(), 7);
    for (int i = 0; i < 7; ++i) {
        TKaButton* b = field->CommandButton(i);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->Hint, captions[i]);
        EXPECT_TRUE(b->ShowHint);
        EXPECT_EQ(b->Left(), 5);
        EXPECT_EQ(b->Top(), 5 + 23 * i);
        EXPECT_EQ(b->Width(), 20);
        EXPECT_EQ(b->ImageIndex(), icons[i]);
        EXPECT_EQ(b->Images(), TKaImage::SharedImages());
        TMenuItem* item = field->CommandMenu()->Items()->Items(i);
        EXPECT_EQ(item->Caption, captions[i]);
        EXPECT_EQ(item->ImageIndex, icons[i]);
        // Paste and border have no pop-up menu of their own.
        EXPECT_EQ(b->PopupMenu() != nullptr, i != 4 && i != 5) << i;
    }
    EXPECT_EQ(TKaImage::SharedImages()->Count(), 7);
    EXPECT_EQ(field->PopupMenu(), field->CommandMenu());
    EXPECT_EQ(field->PictureControl()->PopupMenu(), field->CommandMenu());
    // The field is 300 by 200: the buttons and margins take 32 pixels of the width, and the
    // margins of 5 at top and bottom take 10 of the height.
    EXPECT_EQ(field->GetPictureWidth(), 268);
    EXPECT_EQ(field->GetPictureHeight(), 190);
    EXPECT_EQ(field->Constraints()->MinHeight, 2 * 5 + 115);
    VclTest::ShowAndActivate(form);
    EXPECT_EQ(field->Tag, KIND_BUTTON);
    EXPECT_EQ(field->WindowUserData(), NAV_BOTH);
}

TEST_F(PictureTest, TheStoredPictureIsShownAndFittedIntoTheArea)
{
    Store("foto.png", PictureBytes(new TPngImage, 1340, 380));
    field->GetData();
    ASSERT_NE(Shown(), nullptr);
    EXPECT_STREQ(Shown()->FormatName(), "PNG");
    TImage* pic = field->PictureControl();
    // 1340 x 380 into 268 x 190: the width needs a factor of 0.2 and the height 0.5, and the
    // smaller one counts, giving 268 x 76. The rest of the height is halved: (190 - 76) / 2 + 5 =
    // 62.
    EXPECT_EQ(pic->Width(), 268);
    EXPECT_EQ(pic->Height(), 76);
    EXPECT_EQ(pic->Left(), 27);
    EXPECT_EQ(pic->Top(), 62);
    // A tall picture: the height fills the area, centred across.
    Store("vysoka.png", PictureBytes(new TPngImage, 100, 380));
    field->GetData();
    // Here the height decides: 190 / 380 = 0.5, so 100 x 380 becomes 50 x 190.
    EXPECT_EQ(pic->Height(), 190);
    EXPECT_EQ(pic->Top(), 5);
    EXPECT_EQ(pic->Width(), 50);
    EXPECT_EQ(pic->Left(), (268 - 50) / 2 + 2 + 25);
    // The field's new size fits the picture again.
    field->SetBounds(10, 10, 400, 200);
    EXPECT_EQ(pic->Height(), 190);
    // Only the area's width has grown, from 268 to 368, so the size stays and the left edge moves
    // from 136 to 186. No GetData is needed for this.
    EXPECT_EQ(pic->Left(), (368 - 50) / 2 + 2 + 25);
}

TEST_F(PictureTest, TheExtensionChoosesTheClassInAnyLetterCase)
{
    Store("sken.TIFF", PictureBytes(new TTiffImage, 30, 20));
    field->GetData();
    ASSERT_NE(Shown(), nullptr);
    EXPECT_STREQ(Shown()->FormatName(), "TIFF");
    EXPECT_EQ(Shown()->Width(), 30);
    Store("obr.JPEG", PictureBytes(new TJPEGImage, 30, 20));
    field->GetData();
    EXPECT_STREQ(Shown()->FormatName(), "JPEG");
    // Another extension keeps the class of the picture shown.
    Store("obr.gif", PictureBytes(new TPngImage, 44, 20));
    field->GetData();
    EXPECT_STREQ(Shown()->FormatName(), "JPEG");
    // The width shows that the new bytes were read, although they are PNG and the class kept is
    // JPEG; the picture before was 30 wide.
    EXPECT_EQ(Shown()->Width(), 44);
    // An empty field then shows nothing.
    field->Clear();
    Store("obr.gif", PictureBytes(new TPngImage, 44, 20));
    field->GetData();
    // With no picture shown there is no class to keep, and the extension names none either.
    EXPECT_EQ(Shown(), nullptr);
    // Bytes that are no picture leave the picture shown before.
    Store("a.png", PictureBytes(new TPngImage, 12, 12));
    field->GetData();
    Store("b.png", "to není obrázek");
    field->GetData();
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown()->Width(), 12);
}

TEST_F(PictureTest, OpeningReducesToThePrintSizeAndStoresUnderTheFileName)
{
    field->PictureWidth = 15;
    field->PictureHeight = 11;
    field->ResolutionDPI = 300;
    answer = WriteFile("velka.jpg", PictureBytes(new TJPEGImage, 3000, 2000));
    field->CommandButton(0)->Click();
    ASSERT_NE(Shown(), nullptr);
    // 15 cm at 300 dpi are 1771 pixels and 11 cm are 1299, both cut down to whole numbers. The
    // width is the tighter limit: 1771 / 3000 of 2000 gives 1180.
    EXPECT_EQ(Shown()->Width(), 1771);
    EXPECT_EQ(Shown()->Height(), 1180);
    EXPECT_EQ(File()->GetFileName(), "velka.jpg");
    TJPEGImage stored;
    // Decoding the item's bytes shows that the reduced picture was stored and not a copy of the
    // file opened.
    stored.LoadFromBytes(StoredBytes());
    EXPECT_EQ(stored.Width(), 1771);
    EXPECT_EQ(stored.Height(), 1180);
    // A small picture is stored as it is.
    field->LoadFromFile(AnsiString(WriteFile("mala.png", PictureBytes(new TPngImage, 400, 300)).c_str()));
    // 400 x 300 lies within 1771 x 1299, and a picture is never enlarged to the print size here.
    EXPECT_EQ(Shown()->Width(), 400);
    EXPECT_EQ(File()->GetFileName(), "mala.png");
    EXPECT_STREQ(Shown()->FormatName(), "PNG");
}

TEST_F(PictureTest, ACameraPhotographIsNeverHeldWholeByAFieldWithAPrintSize)
{
    // A photo sheet's field: 10 × 8 cm at 300 dpi, 1181 × 944 points.
    field->PictureWidth = 10;
    field->PictureHeight = 8;
    field->ResolutionDPI = 300;
    // 36 megapixels, 144,609,280 bytes at four bytes a point.
    const std::string path = WriteFile("fotoaparat.jpg", PictureBytes(new TJPEGImage, 7360, 4912));
    // The file is made before the measuring starts, so that the full-size picture drawn for it
    // does not count towards the peak.
    const long long peak = vestora_test::PeakGrowth([&] { field->LoadFromFile(AnsiString(path.c_str())); });
    // A negative result means the measurement failed. It would pass the upper limit below, so it
    // has to stop the test here.
    ASSERT_GE(peak, 0) << "the peak of the resident set could not be reset";
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown()->Width(), 1181);
    EXPECT_EQ(Shown()->Height(), 788);
    // Half of the full picture, 72,304,640 bytes: holding it whole even once would go over this.
    EXPECT_LT(peak, 7360LL * 4912 * 4 / 2) << "peak " << peak << " bytes";
    TJPEGImage stored;
    stored.LoadFromBytes(StoredBytes());
    EXPECT_EQ(stored.Width(), 1181);
    EXPECT_EQ(stored.Height(), 788);
    std::remove(path.c_str());
}

TEST_F(PictureTest, TheResolutionComesFromThePageWhenTheFieldHasNone)
{
    field->PictureWidth = 2;
    field->PictureHeight = 2;
    std::string path = WriteFile("stredni.png", PictureBytes(new TPngImage, 400, 300));
    // Without a resolution and without a handler nothing is reduced.
    field->LoadFromFile(AnsiString(path.c_str()));
    EXPECT_EQ(Shown()->Width(), 400);
    int asked = 0;
    // Asked because the field has a print size but no resolution. 300 comes in as the proposal;
    // the value the handler leaves is used for the reduction and kept in ResolutionDPI.
    field->OnGetPictureMatrix = [&](TObject*, TPictureMatrix& m) {
        ++asked;
        EXPECT_EQ(m.Resolution, 300);
        m.Resolution = 254;
    };
    field->LoadFromFile(AnsiString(path.c_str()));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(field->ResolutionDPI, 254);
    // 2 cm at 254 dpi: 200 pixels; 400 x 300 becomes 200 x 150.
    EXPECT_EQ(Shown()->Width(), 200);
    EXPECT_EQ(Shown()->Height(), 150);
}

TEST_F(PictureTest, ThePageMayConvertAndRenameWhatIsStored)
{
    field->OnConvert = [](TImage* image, AnsiString& name, TObject*) {
        auto* jpeg = new TJPEGImage;
        // The copy is made while the old graphic is still in the picture, before SetGraphic
        // replaces it.
        jpeg->Assign(image->Picture()->Graphic());
        image->Picture()->SetGraphic(jpeg);
        // The name has to follow the format, because the extension chooses the class when the item
        // is shown again.
        name = "prevedeno.jpg";
    };
    field->LoadFromFile(AnsiString(WriteFile("puvodni.png", PictureBytes(new TPngImage, 50, 40)).c_str()));
    EXPECT_EQ(File()->GetFileName(), "prevedeno.jpg");
    // A JPEG file begins with FF D8, so the bytes were converted and not only the name.
    EXPECT_EQ(StoredBytes().substr(0, 2), "\xFF\xD8");
}

TEST_F(PictureTest, TheBorderIsOnePercentOfTheLongerSide)
{
    struct TCase {
        // The width is rounded and is at least 1: 40 gives 0.4 and so 1, 149 gives 1.49 and so 1,
        // 150 gives 1.5 and so 2.
        int w, h, width;
    } cases[] = {{1000, 500, 10}, {40, 30, 1}, {149, 20, 1}, {150, 20, 2}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.w);
        Store("ram.png", PictureBytes(new TPngImage, c.w, c.h, clWhite));
        field->GetData();
        field->CommandButton(5)->Click();
        TImageGraphic* g = Shown();
        // Three points fix the width: the last column of the left border, the first row of the
        // bottom border, and the first column inside, which must still be white.
        EXPECT_EQ(g->Canvas()->Pixels(c.width - 1, c.h / 2), clBlack);
        EXPECT_EQ(g->Canvas()->Pixels(c.w / 2, c.h - c.width), clBlack);
        EXPECT_EQ(g->Canvas()->Pixels(c.width, c.h / 2), clWhite);
        g->FreeCanvas();
        EXPECT_EQ(File()->GetFileName(), "ram.png");
        // The border has to reach the item as well, not just the picture on the screen.
        TPngImage stored;
        stored.LoadFromBytes(StoredBytes());
        EXPECT_EQ(stored.Canvas()->Pixels(0, 0), clBlack);
    }
}

TEST_F(PictureTest, PasteTakesOnlyAPictureAndStoresItAsJpeg)
{
    Clipboard()->SetAsText("jen text");
    field->CommandButton(4)->Click();
    // Text on the clipboard is passed over without a message, and the item stays empty.
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_EQ(File()->GetSize(), 0u);
    EXPECT_TRUE(boxes.Boxes.empty());
    TBitmap clip;
    clip.SetSize(64, 48);
    ClipboardSetPicture(clip);
    AnsiString converted;
    field->OnConvert = [&](TImage*, AnsiString& name, TObject* sender) {
        EXPECT_EQ(sender, field);
        converted = name;
    };
    field->CommandButton(4)->Click();
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown()->Width(), 64);
    // The item gets the bare file name, while the page's handler saw the name with its full path.
    EXPECT_EQ(File()->GetFileName(), "cb_img.jpg");
    EXPECT_EQ(StoredBytes().substr(0, 2), "\xFF\xD8");
    // The name the page saw lies in the program's own temporary folder.
    EXPECT_EQ(converted, PrivateTempFolder() + "cb_img.jpg");
    EXPECT_NE(converted.str().find("/vestora-"), std::string::npos);
}

TEST_F(PictureTest, ScanningWithoutAScannerSaysSo)
{
    // No factory is set in this test yet, so the field finds no scanner at all.
    field->CommandButton(3)->Click();
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0].Text, "Není nainstalovaný žádný skener.");
    EXPECT_EQ(boxes.Boxes[0].Caption, "Upozornění");
    EXPECT_EQ(boxes.Boxes[0].Flags & MB_ICONWARNING, MB_ICONWARNING);
    // Scanning that is not set up at all stops silently.
    TFakeScanner::TLog log;
    // The last argument says the scanner is not configured. It still lists a source, so the
    // silence comes from that flag and not from an empty list; the count of boxes stays at one.
    scannerFactory = vestora_test::ScopedHook(SetScannerFactory, [&] { return std::make_unique<TFakeScanner>(std::vector<AnsiString>{"A"}, 1, &log, false); });
    field->CommandButton(3)->Click();
    EXPECT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(Shown(), nullptr);
    // A failing set-up is reported.
    scannerFactory = vestora_test::ScopedHook(SetScannerFactory, [&] {
        return std::make_unique<TFakeScanner>(std::vector<AnsiString>{"A"}, 1, &log, true, true);
    });
    // SetResolution throws inside the command. The exception does not get out of Click; the user
    // sees a general message instead of the driver's text.
    field->CommandButton(3)->Click();
    ASSERT_EQ(boxes.Boxes.size(), 2u);
    EXPECT_EQ(boxes.Boxes[1].Text, "Došlo k neidentifikovatelnému problému při inicializaci skeneru.");
}

TEST_F(PictureTest, AScannedPageIsStoredAndACancelledScanChangesNothing)
{
    TFakeScanner::TLog log;
    // The factory takes this by reference, so setting it to 0 later makes the next scanner deliver
    // nothing.
    int pages = 1;
    scannerFactory = vestora_test::ScopedHook(SetScannerFactory, [&] { return std::make_unique<TFakeScanner>(std::vector<AnsiString>{"Skener"}, pages, &log); });
    field->CommandButton(3)->Click();
    EXPECT_EQ(log.resolution, 150);  // no resolution set: 150 dpi
    EXPECT_TRUE(log.trueColor);
    EXPECT_TRUE(log.ui);
    ASSERT_NE(Shown(), nullptr);
    EXPECT_STREQ(Shown()->FormatName(), "JPEG");
    EXPECT_EQ(File()->GetFileName(), "ScanImg.jpg");
    EXPECT_EQ(StoredBytes().substr(0, 2), "\xFF\xD8");
    // The user cancels the scanner's dialog: picture and item stay.
    Store("puvodni.png", PictureBytes(new TPngImage, 33, 22));
    field->GetData();
    std::string before = StoredBytes();
    pages = 0;
    field->ResolutionDPI = 600;
    field->CommandButton(3)->Click();
    // The new resolution proves that the scanner was reached the second time, so the item is
    // unchanged because no page came and not because scanning stopped earlier.
    EXPECT_EQ(log.resolution, 600);
    EXPECT_EQ(File()->GetFileName(), "puvodni.png");
    EXPECT_EQ(StoredBytes(), before);
    EXPECT_STREQ(Shown()->FormatName(), "PNG");
    EXPECT_EQ(Shown()->Width(), 33);
}

TEST_F(PictureTest, WithSeveralScannersTheUserChooses)
{
    TFakeScanner::TLog log;
    scannerFactory = vestora_test::ScopedHook(SetScannerFactory, 
        [&] { return std::make_unique<TFakeScanner>(std::vector<AnsiString>{"Jeden", "Druhý"}, 1, &log); });
    // -1 plays a user who closes the choice without picking; other values are an index into the
    // names offered, so 1 means the second scanner.
    int choice = -1;
    std::vector<AnsiString> offered;
    scannerChooser = vestora_test::ScopedHook(SetScannerChooser, [&](const std::vector<AnsiString>& names) {
        offered = names;
        return choice;
    });
    field->CommandButton(3)->Click();
    EXPECT_EQ(offered, (std::vector<AnsiString>{"Jeden", "Druhý"}));
    EXPECT_EQ(Shown(), nullptr);
    choice = 1;
    field->CommandButton(3)->Click();
    EXPECT_EQ(log.selected, 1);
    EXPECT_NE(Shown(), nullptr);
}

TEST_F(PictureTest, SavingOffersThePicturesFormatAndTheItemsName)
{
    field->CommandButton(1)->Click();
    EXPECT_TRUE(dialogs.empty());  // nothing shown: nothing to save
    Store("foto.png", PictureBytes(new TPngImage, 20, 10));
    field->GetData();
    answer = std::string(folder.c_str()) + "ulozeno.png";
    field->CommandButton(1)->Click();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(dialogs[0] != nullptr);
    EXPECT_EQ(dialogExt, "png");
    EXPECT_EQ(dialogFilter, "Obrázky PNG (*.png)|*.png");
    EXPECT_EQ(dialogName, "foto.png");
    TPngImage written;
    // The saved file has another name than the item, so what is read back is what the command
    // wrote under the dialog's answer.
    written.LoadFromFile(answer.c_str());
    EXPECT_EQ(written.Width(), 20);
}

TEST_F(PictureTest, DeleteEmptiesPictureAndItemAndPagesMayReplaceCommands)
{
    Store("foto.png", PictureBytes(new TPngImage, 20, 10));
    field->GetData();
    int replaced = 0;
    field->OnImageDel = [&](TObject* sender) {
        EXPECT_EQ(sender, field);
        ++replaced;
    };
    field->CommandMenu()->Items()->Items(6)->Click();
    EXPECT_EQ(replaced, 1);
    // A page's handler takes the place of the built-in command: this one only counts, so the
    // picture stays.
    EXPECT_NE(Shown(), nullptr);
    // Without the handler the field's own delete runs again.
    field->OnImageDel = nullptr;
    field->CommandButton(6)->Click();
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_EQ(File()->GetFileName(), "");
    EXPECT_EQ(File()->GetSize(), 0u);
    // Edit stores the picture again under the item's name.
    Store("znovu.png", PictureBytes(new TPngImage, 20, 10));
    field->GetData();
    // The item is renamed after the picture was loaded. Edit has to take the name from the item at
    // the time of the command, not the one the picture came with.
    File()->ChangeName("jine.png");
    field->CommandButton(2)->Click();
    EXPECT_EQ(File()->GetFileName(), "jine.png");
    TPngImage stored;
    stored.LoadFromBytes(StoredBytes());
    EXPECT_EQ(stored.Width(), 20);
}

TEST_F(PictureTest, WithoutAnItemTheCommandsChangeOnlyThePicture)
{
    field->SetReference("");
    std::string path = WriteFile("bez.png", PictureBytes(new TPngImage, 20, 10));
    field->LoadFromFile(AnsiString(path.c_str()));
    ASSERT_NE(Shown(), nullptr);
    // The test looks the item up in the data object by its own name, so it can still check it
    // although the field no longer refers to it.
    EXPECT_EQ(File()->GetSize(), 0u);
    // The border is drawn on the picture shown, and the step that would store it has no item to
    // write to.
    field->CommandButton(5)->Click();
    EXPECT_EQ(File()->GetSize(), 0u);
}

}  // namespace
