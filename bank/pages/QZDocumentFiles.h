// The files of a document sheet: taking a chosen file into the sheet (with
// the refusal of a wrong type), saving a copy of the embedded file, and
// splitting a multi-page TIFF into one document page per sheet.
#pragma once

#include "platform/vcl/System.h"

class TKaDataObject;
class TKaFile;

namespace qzdocs {

// The file choice of a document frame of the kind, once a file is chosen: a
// wrong extension shows the kind's refusal in a box "Upozornění" and leaves
// the sheet as it was; otherwise "Soubor1" takes the file (name and bytes)
// and "Popis1" its full path.  An unreadable file shows the Czech error and
// leaves the sheet as it was.  True when the file was taken.
bool TakeDocumentFile(TKaDataObject* sheet, unsigned char kind, const AnsiString& path);

// Writes the embedded contents to the chosen path ("Uložit přílohu").
void SaveEmbeddedCopy(const TKaFile* file, const AnsiString& path);

// Appends to the entry's "Soubory" one document page (kind 30) for every
// page of the TIFF at path, each embedded unchanged as a one-page TIFF named
// after the file with the page number (scan.tif -> scan1.tif, scan2.tif, ...).
// The pages pass through the private temporary folder and are removed from
// it.  Answers how many pages were added; a file that is no readable TIFF
// shows the Czech error and adds nothing.
int ImportTiffPages(TKaDataObject* entry, const AnsiString& path);

}  // namespace qzdocs
