/*
 * Builds the photo page frames and brings picture files into their fields. Each subclass
 * constructor hands its kind to the base, places its fields with AddField, feeds the returned
 * bottom into the next row and closes with Finish. AddField also ties the field's events to the
 * frame, so the open command runs through ImageAdd into LoadPicture, where a large JPEG is first
 * reduced to a temporary copy. The index given to AddField links the picture field, its caption
 * and the sheet items they edit. The table near the end maps a kind to its class for the factory
 * and for the name lookup.
 */
#include "bank/pages/FFotoLayoutFrame.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "Kalix/controls/KaControlMake.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaPicture.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kafile.h"
#include "Kalix/core/Kastream.h"
#include "bank/model/QZPodklady.h"
#include "bank/pages/FotoLayouts.h"
#include "platform/imaging/Imaging.h"
#include "platform/vcl/Pictures.h"
#include "platform/win/Codepage.h"

using kacontrols::Make;

namespace {

// Room of a field beside and around its picture: the command column and
// the border.
constexpr int kFieldExtraW = 34;
constexpr int kFieldExtraH = 10;
constexpr int kCaptionH = 28;
// A field is at least as tall as its column of seven commands.
constexpr int kFieldMinH = 172;
// Top of the first row of fields; the title edit above it ends at 8 + 21 = 29.
constexpr int kTitleH = 36;
constexpr int kFrameW = 660;

// Joins stem and index without padding, so "Soubor" and 3 give "Soubor3", the sheet item a field
// binds to.
std::string Numbered(const char* stem, int i) { return stem + std::to_string(i); }

}  // namespace

// FKind must be set before a subclass calls AddField, which asks for the field sizes by kind.
TFFotoLayoutFrame::TFFotoLayoutFrame(TComponent* AOwner, unsigned char Kind) : TKaMainFrame(AOwner), FKind(Kind)
{
    SetBounds(0, 0, kFrameW, 520);
    // The layouts taller than their tab stand in a scroll box.
    if (Kind == 3 || Kind == 7 || Kind == 8 || Kind == 9) {
        // Made before the title, because Area() picks the parent of everything that follows by
        // whether this pointer is set.
        KaScrollBox1 = Make<TKaScrollBox>(this, this, "KaScrollBox1", 0, 0, kFrameW, 520);
        KaScrollBox1->SetAlign(alClient);
    }
    auto* title = Make<TKaLabel>(this, Area(), "KaLabel9", 8, 11, 60, 18);
    title->SetCaption("Titulek:");
    KaStringEdit9 = Make<TKaStringEdit>(this, Area(), "KaStringEdit9", 72, 8, 420, 21);
    KaStringEdit9->SetReference("Titulek");
}

TWinControl* TFFotoLayoutFrame::Area() const
{
    // The cast is needed because a const method hands out the frame itself as a parent that will
    // receive controls.
    return KaScrollBox1 ? static_cast<TWinControl*>(KaScrollBox1) : const_cast<TFFotoLayoutFrame*>(this);
}

TKaImage* TFFotoLayoutFrame::Field(int Index) const
{
    // An index outside 1..FieldCount() answers null, and so does a slot that AddField's resize
    // opened but did not fill.
    return Index >= 1 && Index <= FieldCount() ? FFields[static_cast<size_t>(Index - 1)] : nullptr;
}

TKaStringEdit* TFFotoLayoutFrame::CaptionEdit(int Index) const
{
    return Index >= 1 && Index <= FieldCount() ? FCaptions[static_cast<size_t>(Index - 1)] : nullptr;
}

// Scales the field's size in centimetres by Px and adds the room for commands and border: 8 cm at
// 18 px gives 8 * 18 + 34 = 178 wide. A height of 5 cm at 18 px would be 100 and is raised to 172,
// while 10 cm gives 190. The caption row goes below the height actually used, so a raised field
// does not cover it.
int TFFotoLayoutFrame::AddField(int Index, int X, int Y, int Px)
{
    int wcm = 0, hcm = 0;
    qzpodklady::FieldSizeCm(FKind, Index, wcm, hcm);
    const int w = wcm * Px + kFieldExtraW;
    const int h = hcm * Px + kFieldExtraH < kFieldMinH ? kFieldMinH : hcm * Px + kFieldExtraH;
    auto* field = Make<TKaImage>(this, Area(), Numbered("KaImage", Index).c_str(), X, Y, w, h);
    field->SetReference(Numbered("Soubor", Index).c_str());
    fotolayout::SetUpPictureField(field, FKind, Index);
    // The frame's handlers, as every layout publishes them.
    field->OnConvert = [this](TImage* image, AnsiString& name, TObject* sender) { KaImageConvert(image, name, sender); };
    // The handlers hold the frame by plain pointer, so a field must not be used after the frame
    // that Make receives as its owner is gone.
    field->OnGetPictureMatrix = [this](TObject* sender, TPictureMatrix& m) { KaImage1GetPictureMatrix(sender, m); };
    field->OnImageEdit = [this](TObject* sender) { ImageEdit(sender); };
    field->OnImageAdd = [this](TObject* sender) { ImageAdd(sender); };
    auto* label = Make<TKaLabel>(this, Area(), Numbered("KaLabelPopis", Index).c_str(), X, Y + h + 7, 56, 18);
    label->SetCaption("Popisek:");
    // The edit starts 58 to the right, past its label, and ends level with the field unless that
    // leaves less than 120. A field 178 wide gives exactly 120.
    auto* caption = Make<TKaStringEdit>(this, Area(), Numbered("KaStringEdit", Index).c_str(), X + 58, Y + h + 4,
                                        w - 58 < 120 ? 120 : w - 58, 21);
    caption->SetReference(Numbered("Popis", Index).c_str());
    // The two vectors grow together, so one index is valid in both. Fields may be added in another
    // order, since the size only grows and gaps stay null; Index must be at least 1.
    if (static_cast<int>(FFields.size()) < Index) {
        FFields.resize(static_cast<size_t>(Index), nullptr);
        FCaptions.resize(static_cast<size_t>(Index), nullptr);
    }
    FFields[static_cast<size_t>(Index - 1)] = field;
    FCaptions[static_cast<size_t>(Index - 1)] = caption;
    // The caption edit ends at Y + h + 25, so the next row starts 3 pixels lower. With Y = 36 and
    // h = 172 the answer is 236.
    return Y + h + kCaptionH;
}

// Only a frame without a scroll box is made taller, and it is not made shorter: a bottom of 236
// keeps a height of 520, a bottom of 600 gives 608.
void TFFotoLayoutFrame::Finish(int Bottom)
{
    if (!KaScrollBox1)
        SetHeight(Bottom + 8 > Height() ? Bottom + 8 : Height());
}

void TFFotoLayoutFrame::UpdateFrame(Byte) {}

// The converter gets the frame's kind along with the picture, so its work can depend on the
// layout.
void TFFotoLayoutFrame::KaImageConvert(TImage* Image, AnsiString& FileName, TObject*)
{
    fotolayout::ConvertPlacedPicture(Image, FileName, FKind);
}

void TFFotoLayoutFrame::KaImage1GetPictureMatrix(TObject*, TPictureMatrix& Matrix)
{
    // Only the resolution is set; the rest of the matrix stays as the caller prepared it.
    // LoadPicture computes its pixel target from the same PrintDpi, and the two have to agree.
    Matrix.Resolution = fotolayout::PrintDpi();
}

void TFFotoLayoutFrame::ImageEdit(TObject* Sender)
{
    // The event passes a general object; a sender that is not a picture field ends the command
    // quietly.
    auto* field = dynamic_cast<TKaImage*>(Sender);
    if (!field)
        return;
    // With no data object bound yet, one loading step is run and the object is asked for again
    // below. If it is still missing, nothing is edited.
    if (!DataObject())
        LoadingStep();
    TKaDataObject* sheet = DataObject();
    // The item's type is tested before GetFile, so a field whose item does not hold a file is left
    // alone.
    if (!sheet || field->Reference().IsEmpty() || sheet->TestData(field->Reference().c_str()) != DT_FILE)
        return;
    TKaFile* file = sheet->GetFile(field->Reference().c_str());
    // The field reads the file again only when the editor answers true; otherwise the picture on
    // show stays.
    if (fotolayout::EditEmbeddedPicture(file))
        field->LoadFromFile(file);
}

void TFFotoLayoutFrame::ImageAdd(TObject* Sender)
{
    auto* field = dynamic_cast<TKaImage*>(Sender);
    if (!field)
        return;
    TOpenPictureDialog dialog(this);
    dialog.Filter =
        "Obrázky (*.jpg;*.jpeg;*.bmp;*.png;*.gif;*.tif;*.tiff)|*.jpg;*.jpeg;*.bmp;*.png;*.gif;*.tif;*.tiff|"
        "Všechny soubory (*.*)|*.*";
    if (!dialog.Execute())
        return;
    // LoadPicture takes a 1-based index, so the sender is looked up by pointer among the fields of
    // this frame.
    for (int i = 1; i <= FieldCount(); ++i)
        if (Field(i) == field)
            LoadPicture(i, dialog.FileName);
}

namespace {

// A JPEG much larger than its field is decoded at the largest of libjpeg's
// reductions (1/2, 1/4, 1/8) that still covers the size the field reduces
// it to; the field's own Lanczos-3 reduction then does the rest.  Answers
// the path of that smaller copy (a PNG in the private temporary folder under
// the photograph's bare name) or empty when the file is loaded as it is.
AnsiString ReducedJpegCopy(const AnsiString& path, int fieldWidth, int fieldHeight)
{
    // Without a positive target size there is nothing to fit into, and the caller loads the
    // original.
    if (fieldWidth <= 0 || fieldHeight <= 0)
        return AnsiString();
    // The path is held in code page 1250, while the stream is opened with its UTF-8 form.
    std::ifstream in(Cp1250ToUtf8(path.str()), std::ios::binary);
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // An empty, unreadable or oversized file is left to the field's reader.
    if (!in || size <= 0 || static_cast<std::uint64_t>(size) > imaging::TImageLimits().MaxFileBytes)
        return AnsiString();
    in.seekg(0);
    // The whole file is taken into memory, which the size test above keeps within MaxFileBytes.
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    int w = 0, h = 0;
    // The format is judged by the contents and not by the extension, so a PNG named .jpg goes the
    // ordinary way.
    if (imaging::DetectFormat(bytes) != imaging::TImageFormat::Jpeg || !imaging::ReadJpegSize(bytes, w, h))
        return AnsiString();
    int fw = 0, fh = 0;
    qzpodklady::FitInto(w, h, fieldWidth, fieldHeight, fw, fh);
    // If a 6000 x 4000 photograph fits its field at 1000 x 667, a quarter (1500 x 1000) still
    // covers it and an eighth (750 x 500) does not, so the reduction is 4.
    const int reduction = imaging::JpegReduction(w, h, fw, fh);
    if (reduction <= 1)
        return AnsiString();
    // Anything thrown from here on reaches LoadPicture with its copy still empty, so the message
    // there has no second path to replace.
    const imaging::TRaster reduced = imaging::ReadJpeg(bytes, imaging::TImageLimits(), reduction);
    const TKaString bare = qzpodklady::SafeBareName(GetName(TKaString(path)));
    const AnsiString copy = PrivateTempFolder() + AnsiString(TrimExtension(bare).c_str()) + ".png";
    // The stream is a temporary that closes at the end of the statement, so the file is closed
    // before its path is returned.
    std::ofstream(Cp1250ToUtf8(copy.str()), std::ios::binary) << imaging::WritePng(reduced);
    return copy;
}

// The box of a picture that cannot be read: the file the user chose, then
// the reason.
TKaString UnreadablePictureText(const AnsiString& Path, const AnsiString& Copy, const AnsiString& Reason)
{
    // The reason speaks of the file the user chose, never of the reduced
    // copy it was read from.
    std::string reason = Reason.str();
    const std::string copy = Copy.str();
    // An empty copy skips the loop, since an empty string would be found at every position. The
    // search goes on behind the inserted path, so a chosen path that itself contains the copy's
    // path cannot make it loop forever.
    for (std::size_t at = copy.empty() ? std::string::npos : reason.find(copy); at != std::string::npos;
         at = reason.find(copy, at + Path.str().size()))
        reason.replace(at, copy.size(), Path.str());
    // "Obrázek nelze načíst, soubor je poškozen ..." says again what the
    // first line says: only the why follows it.
    const std::string again = "Obrázek nelze načíst, ";
    // rfind from position 0 tests the beginning only. "Obrázek nelze načíst, soubor je poškozen"
    // becomes "Soubor je poškozen"; the size test makes sure there is a letter to raise.
    if (reason.rfind(again, 0) == 0 && reason.size() > again.size())
        reason = AnsiString(reason.substr(again.size(), 1)).UpperCase().str() + reason.substr(again.size() + 1);
    std::string text = "Obrázek ze souboru " + Path.str() + " nelze načíst.";
    if (!reason.empty())
        text += "\r\n" + reason + (reason.back() == '.' ? "" : ".");
    return TKaString(text.c_str());
}

}  // namespace

// Answers false without a message for an index that has no field, and false after the message box
// when reading fails with an Exception. The temporary copy is removed on both the success and the
// failure path.
bool TFFotoLayoutFrame::LoadPicture(int Index, const AnsiString& Path)
{
    TKaImage* field = Field(Index);
    if (!field)
        return false;
    // Declared outside the try block so that the handler can delete the copy and replace its path
    // in the message.
    AnsiString copy;
    try {
        const int dpi = fotolayout::PrintDpi();
        copy = ReducedJpegCopy(Path, qzpodklady::FieldPixels(field->PictureWidth, dpi),
                               qzpodklady::FieldPixels(field->PictureHeight, dpi));
        field->LoadFromFile(copy.IsEmpty() ? Path : copy);
    } catch (const Exception& e) {
        // Removed before the message box opens, so the copy does not lie on disk while the user
        // reads.
        if (!copy.IsEmpty())
            std::remove(Cp1250ToUtf8(copy.str()).c_str());
        KaMessageBox(UnreadablePictureText(Path, copy, e.Message), "Chyba", KaBox::Ok | KaBox::IconError);
        // What the sheet holds is shown again.
        field->GetData();
        return false;
    }
    // Removed only now, because the field has just read from it.
    if (!copy.IsEmpty())
        std::remove(Cp1250ToUtf8(copy.str()).c_str());
    return true;
}

// ---------------------------------------------------------------------------
// The family

TFFotoLayoutOneFrame::TFFotoLayoutOneFrame(TComponent* AOwner) : TFFotoLayoutFrame(AOwner, 1)
{
    SetName("FFotoLayoutOneFrame");
    Finish(AddField(1, 8, kTitleH, 16));
}

TFFotoLayoutTwoFrame::TFFotoLayoutTwoFrame(TComponent* AOwner) : TFFotoLayoutFrame(AOwner, 2)
{
    SetName("FFotoLayoutTwoFrame");
    const int y = AddField(1, 8, kTitleH, 18);
    Finish(AddField(2, 8, y, 18));
}

TFFotoLayoutThreeFrame::TFFotoLayoutThreeFrame(TComponent* AOwner) : TFFotoLayoutFrame(AOwner, 3)
{
    SetName("FFotoLayoutThreeFrame");
    int y = kTitleH;
    for (int i = 1; i <= 3; ++i)
        y = AddField(i, 8, y, 20);
    Finish(y);
}

TFFotoLayoutThree3Frame::TFFotoLayoutThree3Frame(TComponent* AOwner) : TFFotoLayoutFrame(AOwner, 5)
{
    SetName("FFotoLayoutThree3Frame");
    const int y = AddField(1, 8, kTitleH, 18);
    AddField(2, 8, y, 18);
    // The second column starts past a field 8 cm wide at 18 px: 8 + 144 + 34 + 16 = 202, the last
    // 16 being the gap. A change of the scale or of the field's width has to be made here too.
    Finish(AddField(3, 8 + 8 * 18 + kFieldExtraW + 16, y, 18));
}

TFFotoLayoutFourFrame::TFFotoLayoutFourFrame(TComponent* AOwner) : TFFotoLayoutFrame(AOwner, 6)
{
    SetName("FFotoLayoutFourFrame");
    const int second = 8 + 8 * 18 + kFieldExtraW + 16;
    // Both fields of the upper row stand at kTitleH, and the bottom of the left one starts the
    // lower row, so the two must be equally high.
    const int y = AddField(1, 8, kTitleH, 18);
    AddField(2, second, kTitleH, 18);
    AddField(3, 8, y, 18);
    Finish(AddField(4, second, y, 18));
}

TFFotoLayoutFiveFrame::TFFotoLayoutFiveFrame(TComponent* AOwner) : TFFotoLayoutFrame(AOwner, 7)
{
    SetName("FFotoLayoutFiveFrame");
    // Here the columns are 6 cm wide at 22 px, so the second starts at 8 + 132 + 34 + 16 = 190.
    const int second = 8 + 6 * 22 + kFieldExtraW + 16;
    int y = AddField(1, 8, kTitleH, 18);
    AddField(2, 8, y, 22);
    // The row below follows the right-hand field; the bottom of the left one is dropped.
    y = AddField(3, second, y, 22);
    AddField(4, 8, y, 22);
    Finish(AddField(5, second, y, 22));
}

TFFotoLayoutSixFrame::TFFotoLayoutSixFrame(TComponent* AOwner) : TFFotoLayoutFrame(AOwner, 8)
{
    SetName("FFotoLayoutSixFrame");
    const int second = 8 + 8 * 18 + kFieldExtraW + 16;
    int y = kTitleH;
    for (int row = 0; row < 3; ++row) {
        // Odd numbers stand left and even ones right: row 0 holds fields 1 and 2, row 2 holds 5
        // and 6.
        AddField(2 * row + 1, 8, y, 18);
        y = AddField(2 * row + 2, second, y, 18);
    }
    Finish(y);
}

TFFotoLayoutEightFrame::TFFotoLayoutEightFrame(TComponent* AOwner) : TFFotoLayoutFrame(AOwner, 9)
{
    SetName("FFotoLayoutEightFrame");
    const int second = 8 + 6 * 22 + kFieldExtraW + 16;
    int y = kTitleH;
    for (int row = 0; row < 4; ++row) {
        AddField(2 * row + 1, 8, y, 22);
        y = AddField(2 * row + 2, second, y, 22);
    }
    Finish(y);
}

TFFotoLayoutTextFrame::TFFotoLayoutTextFrame(TComponent* AOwner) : TFFotoLayoutFrame(AOwner, qzpodklady::kTextPage)
{
    SetName("FFotoLayoutTextFrame");
    // The page stands beside the title's end, as a document's page.
    Finish(AddField(1, 120, kTitleH, 16));
}

namespace {

// Gives the constructors of the different classes one function type, so that they fit into the
// table below.
template <class T>
TFFotoLayoutFrame* Create(TComponent* owner)
{
    return CreateComponent<T>(owner);
}

// A new layout needs its row here to be created or named. The name must equal the one its
// constructor passes to SetName.
const struct {
    unsigned char kind;
    const char* name;
    TFFotoLayoutFrame* (*create)(TComponent*);
} kLayouts[] = {
    {1, "FFotoLayoutOneFrame", Create<TFFotoLayoutOneFrame>},
    {2, "FFotoLayoutTwoFrame", Create<TFFotoLayoutTwoFrame>},
    {3, "FFotoLayoutThreeFrame", Create<TFFotoLayoutThreeFrame>},
    {5, "FFotoLayoutThree3Frame", Create<TFFotoLayoutThree3Frame>},
    {6, "FFotoLayoutFourFrame", Create<TFFotoLayoutFourFrame>},
    {7, "FFotoLayoutFiveFrame", Create<TFFotoLayoutFiveFrame>},
    {8, "FFotoLayoutSixFrame", Create<TFFotoLayoutSixFrame>},
    {9, "FFotoLayoutEightFrame", Create<TFFotoLayoutEightFrame>},
    {qzpodklady::kTextPage, "FFotoLayoutTextFrame", Create<TFFotoLayoutTextFrame>},
};

}  // namespace

// A kind that is not in the table, such as 4, answers null, so the caller has to test the result.
TFFotoLayoutFrame* CreateFotoLayoutFrame(TComponent* Owner, unsigned char Kind)
{
    for (const auto& l : kLayouts)
        if (l.kind == Kind)
            return l.create(Owner);
    return nullptr;
}

// The answer points to a literal and need not be freed; an unknown kind gives an empty string and
// not null.
const char* FotoLayoutFrameName(unsigned char Kind)
{
    for (const auto& l : kLayouts)
        if (l.kind == Kind)
            return l.name;
    return "";
}
