// What the photo layouts and the document frames of an attachment sheet do
// with a picture or an embedded file: the conversion of a placed photograph,
// the editing of a placed photograph on a private copy, and the copies of an
// embedded document handed to a viewer, to the printer or saved by the user.
#pragma once

#include <vector>

#include "platform/vcl/Pictures.h"

class TKaFile;
class TKaImage;
class TKaDataObject;

namespace fotolayout {

// The JPEG quality of the option "Kvalita JPEG" (50 when no options are
// loaded) and the print resolution of the option "DPI" (150).
int JpegQuality();
int PrintDpi();
// The JPEG encoder's own default quality (the eight-photo layout's).
constexpr int kEncoderDefaultQuality = 75;

// Conversion of a picture freshly placed into a layout of the kind: the
// pixel format (greys become 256 greys, palettes true colour; the five-photo
// layout keeps the picture as loaded), a JPEG picture with the layout's
// quality, the name's extension replaced by ".jpg".
void ConvertPlacedPicture(TImage* image, AnsiString& name, unsigned char kind);
// Sets a picture field of a layout up: its size in centimetres, the
// conversion and the resolution of the option "DPI".
void SetUpPictureField(TKaImage* field, unsigned char kind, int index);

// The quick insert wizard's sheet: a new sheet appended to the entry's
// "Soubory" with the layout for the number of files (1 -> 1, 2 -> 2, 3 -> 3,
// 4 -> 6, 5 -> 7, 6 -> 8, 7 or more -> 9), the pictures placed, in order,
// into its fields 1, 2, ... as a picture field places them (converted,
// fitted, embedded); files beyond the layout's last field are ignored.  No
// files: no sheet (none answered).  A picture that cannot be read is shown
// as the picture field shows it; its field stays empty.
TKaDataObject* AppendWizardSheet(TKaDataObject* entry, const std::vector<AnsiString>& files);

// The path of a private copy of an embedded file: the private temporary
// folder and the file's stored name reduced to a safe bare name.
AnsiString PrivateCopyPath(const TKaFile* file);
// Edits an embedded photograph in the photo editor on a private copy; the
// copy is removed in every case.  True when the file now holds the edit;
// false for an empty file, a cancelled editor or a copy that failed.
bool EditEmbeddedPicture(TKaFile* file);
// Writes a private copy of an embedded document of the kind and hands it to
// the desktop's opener (kinds 20, 21, 22, 24 only); the copy stays for the
// viewer until the program ends.  False when nothing was opened.  A stored
// name whose extension is not one of the document types the sheets take
// raises Exception with the Czech message, and nothing is written.
bool OpenEmbeddedDocument(const TKaFile* file, unsigned char kind);

}  // namespace fotolayout
