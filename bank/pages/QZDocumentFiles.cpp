/*
 * Moves files between disk and the document sheets of the data model. A chosen file is checked and
 * loaded into a temporary object before the sheet is touched, so a refusal or a failed read
 * changes nothing. A multi-page TIFF is decoded whole, then each page is written to a temporary
 * file, embedded in a new sheet and added to the entry's list.
 */
#include "bank/pages/QZDocumentFiles.h"

#include <cstdio>
#include <string>
#include <vector>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kafile.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/core/Kastream.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/QZPodklady.h"
#include "platform/imaging/Imaging.h"
#include "platform/vcl/Pictures.h"
#include "platform/win/FileSystem.h"

namespace qzdocs {

bool TakeDocumentFile(TKaDataObject* sheet, unsigned char kind, const AnsiString& path)
{
    if (!sheet)
        return false;
    if (!qzpodklady::AcceptsExtension(kind, TKaString(path))) {
        KaMessageBox(qzpodklady::RefusalMessage(kind), "Upozornění", KaBox::Ok | KaBox::IconWarning);
        return false;
    }
    TKaFile read;
    try {
        read.LoadFile(TKaString(path));
    } catch (const Exception& e) {
        KaMessageBox(TKaString(e.Message), "Chyba", KaBox::Ok | KaBox::IconError);
        return false;
    }
    // A load can end without an exception and still leave no file name; that too counts as a
    // failed read.
    if (read.GetFileName().IsEmpty()) {
        KaMessageBox(TKaString("Soubor nelze načíst: ") + TKaString(path), "Chyba", KaBox::Ok | KaBox::IconError);
        return false;
    }
    // The reference is to the sheet's own pointer, so a file object created here is stored in the
    // sheet at once, and an existing one is overwritten in place.
    TKaFile*& item = sheet->GetFile("Soubor1");
    if (!item)
        item = new TKaFile();
    *item = read;
    sheet->SetString("Popis1", TKaString(path));
    return true;
}

void SaveEmbeddedCopy(const TKaFile* file, const AnsiString& path)
{
    if (file)
        file->SaveFile(TKaString(path));
}

int ImportTiffPages(TKaDataObject* entry, const AnsiString& path)
{
    std::vector<imaging::TRaster> pages;
    try {
        TKaFile read;
        read.LoadFile(TKaString(path));
        TMemoryStream* s = read.GetFile();
        const std::string bytes(static_cast<const char*>(s->Memory()), static_cast<size_t>(s->Size()));
        // The format is judged by the contents, not the extension. The exception lands in the
        // handler below, so a wrong format and a damaged TIFF end alike: a message and 0 pages.
        if (imaging::DetectFormat(bytes) != imaging::TImageFormat::Tiff)
            throw EInvalidGraphic("Soubor není obrázek TIFF");
        pages = imaging::ReadTiff(bytes, imaging::TImageLimits());
    } catch (const Exception& e) {
        KaMessageBox(TKaString("Obrázek nelze načíst: ") + TKaString(e.Message), "Chyba", KaBox::Ok | KaBox::IconError);
        return 0;
    }
    const TKaString bare = qzpodklady::SafeBareName(GetName(TKaString(path)));
    TKaList* sheets = entry->GetList("Soubory");
    int added = 0;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const TKaString name = qzpodklady::TiffPageName(bare, static_cast<int>(i));
        const AnsiString temp = PrivateTempFolder() + AnsiString(name.c_str());
        // Sheets embed files by loading them from disk, so the page needs a short-lived file whose
        // name becomes the embedded name.
        imaging::WriteImageFile(temp, {pages[i]});
        auto* sheet = new TKaDataClassObject(&DC_QZ_SOUBOR);
        sheet->SetByte("Druh podkladu", qzpodklady::kTextPage);
        TKaFile*& item = sheet->GetFile("Soubor1");
        if (!item)
            item = new TKaFile();
        // The sheet is not in the list yet, so on failure it is deleted here along with the
        // temporary file. The exception then goes on to the caller, and pages inserted earlier
        // stay in the entry.
        try {
            item->LoadFile(TKaString(temp));
        } catch (...) {
            platform::DeleteFileAt(platform::NativePath(temp.c_str()));
            delete sheet;
            throw;
        }
        platform::DeleteFileAt(platform::NativePath(temp.c_str()));
        // The sheet joins the list only once its file is embedded, so no sheet without contents is
        // added.
        sheets->Insert(sheet);
        ++added;
    }
    return added;
}

}  // namespace qzdocs
