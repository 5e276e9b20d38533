// Picture documents and their window.
#include "shell/KaFotoDocument.h"

#include <string>

#include "Kalix/controls/KaButton.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kastream.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Pictures.h"
#include "shell/FMainWindow.h"

KA_REGISTER_CLASS(TKaFotoDocument, "TKaFotoDocument", "TKaDocument", TKaFotoDocument::CreateObj,
                  TKaFotoDocument::CopyObj)

void LinkFotoDocuments() {}

namespace {
constexpr Int64 MaxPicture = Int64(256) * 1024 * 1024;
const char* const BadPicture = "Obrázek nelze načíst, soubor je poškozen nebo jde o nepodporovaný formát.";

// The picture class of a file's contents; none for a format we cannot read.
TImageGraphic* graphicFor(const std::string& b)
{
    auto starts = [&b](const char* magic, size_t n) { return b.size() >= n && b.compare(0, n, magic, n) == 0; };
    if (starts("\xFF\xD8\xFF", 3))
        return new TJPEGImage;
    if (starts("\x89PNG", 4))
        return new TPngImage;
    if (starts("II*\0", 4) || starts("MM\0*", 4))
        return new TTiffImage;
    if (starts("BM", 2))
        return new TBmpImage;
    return nullptr;
}

void loadInto(TPicture* picture, const std::string& bytes)
{
    std::unique_ptr<TImageGraphic> g(graphicFor(bytes));
    if (!g)
        throw EKaException(BadPicture);
    try {
        g->LoadFromBytes(bytes);
    } catch (const std::exception&) {
        throw EKaException(BadPicture);
    }
    if (g->Empty())
        throw EKaException(BadPicture);
    picture->SetGraphic(g.release());
}

std::string readFile(const TKaString& name)
{
    TFileStream f(AnsiString(name.c_str()), fmOpenRead | fmShareDenyNone);
    const Int64 size = f.Size();
    if (size <= 0 || size > MaxPicture)
        throw EKaException(BadPicture);
    std::string bytes(static_cast<size_t>(size), '\0');
    if (f.Read(bytes.data(), static_cast<int>(size)) != static_cast<int>(size))
        throw EKaException(BadPicture);
    return bytes;
}
}  // namespace

TKaFotoDocument::TKaFotoDocument() : FPicture(std::make_unique<TPicture>()) { Backup = false; }

TKaFotoDocument::TKaFotoDocument(const TKaFotoDocument& other)
    : TKaDocument(other), FPicture(std::make_unique<TPicture>())
{
    Backup = false;
    FPicture->Assign(other.FPicture.get());
}

TKaFotoDocument::~TKaFotoDocument() = default;

TKaBasic* TKaFotoDocument::CreateObj() { return new TKaFotoDocument(); }

TKaBasic* TKaFotoDocument::CopyObj(const TKaBasic* source)
{
    const auto* doc = dynamic_cast<const TKaFotoDocument*>(source);
    return doc ? new TKaFotoDocument(*doc) : nullptr;
}

bool TKaFotoDocument::IsConsistent(TKaConsistList&) { return false; }

void TKaFotoDocument::Write(TStream* stream)
{
    if (!FPicture->Graphic() || FPicture->Empty())
        return;
    const std::string bytes = FPicture->Graphic()->SaveToBytes();
    if (!bytes.empty())
        stream->Write(bytes.data(), static_cast<int>(bytes.size()));
}

void TKaFotoDocument::Read(TStream* stream)
{
    const Int64 left = stream->Size() - stream->Position();
    if (left <= 0 || left > MaxPicture)
        throw EKaException(BadPicture);
    std::string bytes(static_cast<size_t>(left), '\0');
    if (stream->Read(bytes.data(), static_cast<int>(left)) != static_cast<int>(left))
        throw EKaException(BadPicture);
    loadInto(FPicture.get(), bytes);
}

TKaString TKaFotoDocument::GetFileName()
{
    if (!FileName.IsEmpty())
        return FileName;
    TOpenPictureDialog dialog(nullptr);
    dialog.Filter = AnsiString(GetFilter().c_str());
    dialog.Title = "Vložit obrázek";
    dialog.DefaultExt = "BMP";
    if (dialog.Execute())
        FileName = TKaString(dialog.FileName.c_str());
    return FileName;
}

TKaString TKaFotoDocument::GetExtension() { return FileName.IsEmpty() ? TKaString() : ::GetExtension(FileName); }

TKaString TKaFotoDocument::GetFilter()
{
    return "All (*.eps;*.pbm;*.pgm;*.ppm;*.png;*.jpeg;*.jpg;*.afi;*.vst;*.tga;*.dcx;*.pcc;*.pcx;*.tiff;*.tif;*.gif;"
           "*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf)|*.eps;*.pbm;*.pgm;*.ppm;*.png;*.jpeg;*.jpg;*.afi;*.vst;*.tga;*.dcx;"
           "*.pcc;*.pcx;*.tiff;*.tif;*.gif;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf|Encapsulated postscript (*.eps)|*.eps|"
           "Portable Bitmap (*.pbm)|*.pbm|Portable Greymap (*.pgm)|*.pgm|Portable Pixelmap (*.ppm)|*.ppm|Portable "
           "Network Graphic (*.png)|*.png|JPEG (*.jpeg)|*.jpeg|JPEG (*.jpg)|*.jpg|Truevision Targa (*.afi)|*.afi|"
           "Truevision Vista (*.vst)|*.vst|Truevision Targa (*.tga)|*.tga|DCX file (*.dcx)|*.dcx|ZSoft PC Paintbrush "
           "(*.pcc)|*.pcc|ZSoft PC Paintbrush (*.pcx)|*.pcx|TIFF file (*.tiff)|*.tiff|TIFF file (*.tif)|*.tif|GIF "
           "Image (*.gif)|*.gif|JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp|"
           "Icons (*.ico)|*.ico|Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf";
}

TKaString TKaFotoDocument::GetTitle() { return "obrázek, fotografie"; }

TKaString TKaFotoDocument::GetWindowCaption() { return "Obrázek, fotografie"; }

TKaForm* TKaFotoDocument::CreateWindow()
{
    TComponent* owner = Application ? static_cast<TComponent*>(Application) : nullptr;
    auto* window = CreateComponent<TFFotoEditorMDI>(owner);
    if (FileName.IsEmpty() || !FileExist(FileName))
        FileName = GetFileName();
    if (!FileName.IsEmpty() && FileExist(FileName))
        window->LoadFile(FileName);
    window->Document = this;
    return window;
}

// ---------------------------------------------------------------------------
// TFFotoEditorMDI

TFFotoEditorMDI::TFFotoEditorMDI(TComponent* AOwner) : TKaForm(AOwner)
{
    SetCaption("Obrázek, fotografie");
    SetFormStyle(fsMDIChild);
    SetWindowState(wsMaximized);
    Position = poDefault;
    SetBounds(0, 0, 760, 520);

    ButtonPanel = new TPanel(this);
    ButtonPanel->SetParent(this);
    ButtonPanel->SetAlign(alBottom);
    ButtonPanel->SetHeight(36);
    BOk = new TKaButton(this);
    BOk->SetName("BOk");
    BOk->SetParent(ButtonPanel);
    BOk->SetBounds(8, 6, 90, 24);
    BOk->SetCaption("Ok");
    BOk->OnClick = [this](TObject* s) { OkClick(s); };
    BCancel = new TKaButton(this);
    BCancel->SetName("BCancel");
    BCancel->SetParent(ButtonPanel);
    BCancel->SetBounds(104, 6, 90, 24);
    BCancel->SetCaption("Zrušit");
    BCancel->OnClick = [this](TObject* s) { CancelClick(s); };

    ImageView = new TImageScrollBox(this);
    ImageView->SetParent(this);
    ImageView->SetAlign(alClient);

    OnClose = [](TObject*, TCloseAction& a) { a = caFree; };
    SetVisible(true);
}

bool TFFotoEditorMDI::LoadFile(const TKaString& fileName)
{
    try {
        loadInto(ImageView->Picture(), readFile(fileName));
    } catch (const EKaException& e) {
        KaMessageBox(TKaString(e.Message.c_str()), "Chyba", KaBox::IconError);
        return false;
    } catch (const std::exception&) {
        KaMessageBox(BadPicture, "Chyba", KaBox::IconError);
        return false;
    }
    ImageView->PictureChanged();
    return true;
}

void TFFotoEditorMDI::OkClick(TObject*)
{
    if (Document && !ImageView->Picture()->Empty() && !Document->FileName.IsEmpty()) {
        Document->Picture()->Assign(ImageView->Picture());
        Document->WriteToFile();
        if (!Document->Saved)
            return;  // the write failed and was reported: the window stays
    }
    CloseForm();
}

void TFFotoEditorMDI::CancelClick(TObject*)
{
    if (Document)
        Document->Saved = true;  // closing drops the shown changes
    CloseForm();
}
