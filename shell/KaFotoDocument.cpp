// Picture documents.
#include "shell/KaFotoDocument.h"

#include <string>

#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kastream.h"
#include "platform/imaging/ImageView.h"
#include "platform/vcl/Pictures.h"
#include "shell/FMainWindow.h"

KA_REGISTER_CLASS(TKaFotoDocument, "TKaFotoDocument", "TKaDocument", TKaFotoDocument::CreateObj,
                  TKaFotoDocument::CopyObj)

void LinkFotoDocuments() {}

namespace {
TKaFotoWindowMaker& fotoWindowMaker()
{
    static TKaFotoWindowMaker maker;
    return maker;
}
}  // namespace

TKaFotoWindowMaker SetFotoWindowMaker(TKaFotoWindowMaker maker)
{
    TKaFotoWindowMaker old = std::move(fotoWindowMaker());
    fotoWindowMaker() = std::move(maker);
    return old;
}

namespace {

imaging::TImageFormat formatOfName(const TKaString& name)
{
    return name.IsEmpty() ? imaging::TImageFormat::Unknown : imaging::FormatForExtension(::GetExtension(name).c_str());
}

imaging::TImageFile decode(const std::string& bytes, const TKaString& name)
{
    try {
        return imaging::ReadImage(bytes, formatOfName(name));
    } catch (const imaging::EImageError& e) {
        throw EKaException(TKaString(e.Message.c_str()));
    } catch (const std::bad_alloc&) {
        throw EKaException(imaging::DamagedImageText);
    }
}

std::string readAll(TStream* stream)
{
    const Int64 left = stream->Size() - stream->Position();
    if (left <= 0 || static_cast<std::uint64_t>(left) > imaging::TImageLimits().MaxFileBytes)
        throw EKaException(imaging::DamagedImageText);
    std::string bytes(static_cast<size_t>(left), '\0');
    if (stream->Read(bytes.data(), static_cast<int>(left)) != static_cast<int>(left))
        throw EKaException(imaging::DamagedImageText);
    return bytes;
}

}  // namespace

imaging::TImageFile ReadPictureFile(const TKaString& fileName)
{
    try {
        return imaging::ReadImageFile(AnsiString(fileName.c_str()));
    } catch (const imaging::EImageError& e) {
        throw EKaException(TKaString(e.Message.c_str()));
    } catch (const std::bad_alloc&) {
        throw EKaException(imaging::DamagedImageText);
    }
}

TKaFotoDocument::TKaFotoDocument() { Backup = false; }

TKaFotoDocument::TKaFotoDocument(const TKaFotoDocument& other)
    : TKaDocument(other), FPicture(other.FPicture), FPending(other.FPending), FBytes(other.FBytes),
      FBytesOf(other.FBytesOf), FChanged(other.FChanged)
{
    Backup = false;
}

TKaFotoDocument::~TKaFotoDocument() = default;

TKaBasic* TKaFotoDocument::CreateObj() { return new TKaFotoDocument(); }

TKaBasic* TKaFotoDocument::CopyObj(const TKaBasic* source)
{
    const auto* doc = dynamic_cast<const TKaFotoDocument*>(source);
    return doc ? new TKaFotoDocument(*doc) : nullptr;
}

bool TKaFotoDocument::IsConsistent(TKaConsistList&) { return false; }

void TKaFotoDocument::SetPages(const std::vector<imaging::TRaster>& pages)
{
    FPicture.Pages = pages;
    FPending = false;
    FChanged = true;
}

const imaging::TImageFile& TKaFotoDocument::Picture() const
{
    if (FPending) {
        try {
            FPicture = decode(FBytes, FBytesOf);
            FPending = false;
        } catch (const EKaException&) {
            // Checked when read, so only memory can fail here: the picture
            // shows no pages this time, and the document still writes its
            // bytes unchanged.
        }
    }
    return FPicture;
}

void TKaFotoDocument::Write(TStream* stream)
{
    // An empty picture writes nothing (such a document is read-only, so
    // that no save replaces a file by it).
    if (pictureEmpty())
        return;
    const imaging::TImageFormat format = WriteFormat();
    std::string bytes;
    if (!FChanged && !FBytes.empty() && format == FPicture.Format) {
        bytes = FBytes;
    } else {
        // A picture that cannot be decoded now fails the save rather than
        // writing nothing over its file.
        if (Picture().Empty())
            throw EKaException(imaging::DamagedImageText);
        try {
            bytes = imaging::WriteImage(FPicture.Pages, format);
        } catch (const imaging::EImageError& e) {
            throw EKaException(TKaString(e.Message.c_str()));
        }
    }
    stream->Write(bytes.data(), static_cast<int>(bytes.size()));
}

imaging::TImageFormat TKaFotoDocument::WriteFormat() const
{
    // The format of the file's name; without one, the format read; a
    // picture of neither (a recovery snapshot) as PNG, which loses nothing.
    imaging::TImageFormat format = formatOfName(FileName);
    if (format == imaging::TImageFormat::Unknown)
        format = FPicture.Format;
    if (FileName.IsEmpty() && !imaging::CanWrite(format))
        format = imaging::TImageFormat::Png;
    return format;
}

void TKaFotoDocument::Read(TStream* stream)
{
    std::string bytes = readAll(stream);
    imaging::TImageFile file;
    bool pending = false;
    if (imaging::DetectFormat(bytes) == imaging::TImageFormat::Jpeg) {
        // A JPEG is checked through its smallest decoding, which reads all
        // of its data (and so fails as the full one would); its window
        // decodes it at the size it shows, and the full pixels are decoded
        // only when asked for.
        try {
            imaging::ReadJpeg(bytes, imaging::TImageLimits(), 8);
        } catch (const imaging::EImageError& e) {
            throw EKaException(TKaString(e.Message.c_str()));
        } catch (const std::bad_alloc&) {
            throw EKaException(imaging::DamagedImageText);
        }
        file.Format = imaging::TImageFormat::Jpeg;
        pending = true;
    } else {
        file = decode(bytes, FileName);
    }
    FPicture = std::move(file);
    FPending = pending;
    FBytes = std::move(bytes);
    FBytesOf = FileName;
    FChanged = false;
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
    if (!fotoWindowMaker()) return nullptr;
    TKaFotoWindow* window = fotoWindowMaker()(owner);
    if (!window) return nullptr;
    if (FileName.IsEmpty() || !FileExist(FileName))
        FileName = GetFileName();
    // The file on disk is what the window shows; the document holds the
    // same picture (read here unless it was just read from that file), so
    // that a save never writes anything else over it.
    if (!FileName.IsEmpty() && FileExist(FileName) && (pictureEmpty() || FBytesOf != FileName)) {
        try {
            TFileStream file(AnsiString(FileName.c_str()), fmOpenRead | fmShareDenyNone);
            Read(&file);
        } catch (const EKaException& e) {
            KaMessageBox(TKaString(e.Message.c_str()), "Chyba", KaBox::IconError);
        } catch (const std::exception&) {
            KaMessageBox(imaging::DamagedImageText, "Chyba", KaBox::IconError);
        }
    }
    if (pictureEmpty())
        ReadOnly = true;
    window->Document = this;
    // A JPEG not yet decoded is shown from its bytes, decoded only as large
    // as the window shows it.
    if (FPending)
        window->ShowBytes(FBytes, FPicture.Format);
    else
        window->ShowPages(FPicture.Pages);
    return window;
}
