// Photographs placed into the photo layouts, their editing, and the private
// copies of embedded documents.
#include "bank/pages/FotoLayouts.h"

#include <cstdio>
#include <memory>
#include <string>

#include "Kalix/controls/KaPicture.h"
#include "Kalix/controls/KaForm.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kalist.h"
#include "bank/model/QZDataClasses.h"
#include "Kalix/core/Kafile.h"
#include "bank/model/QZPodklady.h"
#include "photo/FFotoEditor.h"
#include "platform/vcl/ShellOpen.h"
#include "platform/win/FileSystem.h"
#include "shell/ShellOptions.h"

namespace fotolayout {

namespace {

TKaDataObject* ProgramOptions()
{
    TKaDataObject* o = ShellOptions().GetGroupObject("Program");
    // The group counts as loaded only when its "DPI" is a word value; otherwise null is answered
    // and the callers use their defaults.
    return o && o->TestData("DPI") == DT_WORD ? o : nullptr;
}

// The copy was written under the file system's name of the path.
void RemoveCopy(const AnsiString& path) { platform::DeleteFileAt(platform::NativePath(path.c_str())); }

}  // namespace

int JpegQuality()
{
    TKaDataObject* o = ProgramOptions();
    const int q = o ? o->GetByte("Kvalita JPEG") : 50;
    // The stored byte is held within 1 to 100: 0 gives 1 and 255 gives 100.
    return q < 1 ? 1 : (q > 100 ? 100 : q);
}

int PrintDpi()
{
    TKaDataObject* o = ProgramOptions();
    const int dpi = o ? o->GetWord("DPI") : 150;
    // A stored 0 is replaced by 150, so the result is always positive.
    return dpi > 0 ? dpi : 150;
}

void ConvertPlacedPicture(TImage* image, AnsiString& name, unsigned char kind)
{
    TPicture* picture = image->Picture();
    if (picture->Empty())
        return;
    auto jpeg = std::make_unique<TJPEGImage>();
    jpeg->Assign(picture->Graphic());
    // The five-photo layout takes the picture as it was loaded.
    if (kind != 7)
        ToPhotoPixelFormat(*jpeg);
    // The resolution is read from the old graphic, which therefore must still be in place;
    // SetGraphic comes last.
    jpeg->XDpi = picture->Graphic()->XDpi;
    jpeg->YDpi = picture->Graphic()->YDpi;
    jpeg->CompressionQuality = kind == 9 ? kEncoderDefaultQuality : JpegQuality();
    // The release hands the JPEG over to the picture, so the local pointer must not free it.
    picture->SetGraphic(jpeg.release());
    name = AnsiString(qzpodklady::JpegName(TKaString(name)).c_str());
}

void SetUpPictureField(TKaImage* field, unsigned char kind, int index)
{
    int w = 0, h = 0;
    // A kind and index without a known size leave the field untouched, also without a converter.
    if (!qzpodklady::FieldSizeCm(kind, index, w, h))
        return;
    field->PictureWidth = w;
    field->PictureHeight = h;
    // The kind is captured by value because the handler runs later, when a picture is placed. The
    // resolution handler below reads the option at each call, so a changed "DPI" counts without a
    // new setup.
    field->OnConvert = [kind](TImage* image, AnsiString& name, TObject*) { ConvertPlacedPicture(image, name, kind); };
    field->OnGetPictureMatrix = [](TObject*, TPictureMatrix& m) { m.Resolution = PrintDpi(); };
}

TKaDataObject* AppendWizardSheet(TKaDataObject* entry, const std::vector<AnsiString>& files)
{
    const unsigned char kind = qzpodklady::WizardKind(files.size());
    if (!entry || kind == 0)
        return nullptr;
    auto* sheet = new TKaDataClassObject(&DC_QZ_SOUBOR);
    sheet->SetByte("Druh podkladu", kind);
    // The sheet joins the entry before any picture is loaded, so it stays there even when none of
    // them can be read.
    entry->GetList("Soubory")->Insert(sheet);
    // The pictures pass through picture fields bound to the new sheet.
    std::unique_ptr<TKaForm> holder(CreateComponent<TKaForm>(nullptr));
    // The hidden form has no owner and lives only for this call; it is bound to the sheet before
    // the fields are created on it.
    TKaForm::SetDataObjects(holder.get(), sheet, nullptr);
    const int last = qzpodklady::LastFileOfKind(kind);
    for (int i = 0; i < last && i < static_cast<int>(files.size()); ++i) {
        auto* field = new TKaImage(holder.get());
        // File 0 goes to "Soubor1", file 1 to "Soubor2", and so on.
        field->SetReference(("Soubor" + std::to_string(i + 1)).c_str());
        // The converter has to be attached before the load, or the picture would be placed
        // unconverted.
        SetUpPictureField(field, kind, i + 1);
        try {
            field->LoadFromFile(files[static_cast<size_t>(i)]);
        } catch (const Exception& e) {
            // The exception is caught inside the loop, so the files after a bad one are still
            // placed.
            KaMessageBox(TKaString(e.Message), "Chyba", KaBox::Ok | KaBox::IconError);
        }
    }
    return sheet;
}

AnsiString PrivateCopyPath(const TKaFile* file)
{
    // The file must not be null; both callers here test it first.
    const TKaString bare = qzpodklady::SafeBareName(TKaString(file->GetFileName()));
    return PrivateTempFolder() + AnsiString(bare.c_str());
}

bool EditEmbeddedPicture(TKaFile* file)
{
    if (!file || file->GetSize() == 0)
        return false;
    const AnsiString path = PrivateCopyPath(file);
    // The stored name is read before the edit replaces the file's content; ChangeName puts it back
    // afterwards, as the copy's path uses a reduced name.
    const AnsiString name = file->GetFileName();
    file->SaveFile(TKaString(path));
    bool edited = false;
    try {
        if (EditPictureFile(TKaString(path)) == mrOk) {
            // The copy is read into a separate object, so an empty or failed load leaves the
            // embedded file as it was.
            TKaFile fresh;
            fresh.LoadFile(TKaString(path));
            if (fresh.GetSize() > 0) {
                *file = fresh;
                file->ChangeName(name);
                edited = true;
            }
        }
    } catch (...) {
        // The copy is removed before the exception goes on to the caller.
        RemoveCopy(path);
        throw;
    }
    RemoveCopy(path);
    return edited;
}

bool OpenEmbeddedDocument(const TKaFile* file, unsigned char kind)
{
    if (!file || file->GetSize() == 0 || !qzpodklady::MayOpenExternally(kind))
        return false;
    // The name comes with the document, and the desktop picks the program
    // by its extension: only the types a document sheet takes are handed
    // on (a ".desktop", a script or a program never is).
    const TKaString bare = qzpodklady::SafeBareName(TKaString(file->GetFileName()));
    bool accepted = false;
    // The extension is compared with all four document types, not just that of the given kind, so
    // a PDF stored under the Word kind passes too.
    for (unsigned char k : {qzpodklady::kWord, qzpodklady::kExcel, qzpodklady::kPdf, qzpodklady::kHtml})
        accepted = accepted || qzpodklady::AcceptsExtension(k, bare);
    if (!accepted)
        throw Exception(AnsiString("Přílohu ") + bare.c_str() +
                        " nelze otevřít v jiném programu: otevírat lze jen dokumenty typu DOC, DOCX, XLS, XLSX, "
                        "PDF, HTM, HTML a MHT.");
    const AnsiString path = PrivateCopyPath(file);
    file->SaveFile(TKaString(path));
    return ShellOpen(path);
}

}  // namespace fotolayout
