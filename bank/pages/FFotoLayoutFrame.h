// The photo page layouts of an attachment sheet: one printed page with a
// title and one to eight photographs in a fixed arrangement, each with its
// caption.  Every layout binds to one sheet (DC_QZ_SOUBOR): "Titulek", the
// picture fields on "Soubor1".."Soubor8" and the captions on "Popis1"..
// "Popis8".  A photograph placed into a field is converted, reduced to its
// place on the page at the option "DPI" and embedded; a placed photograph is
// edited in the photo editor on a private copy.
#pragma once

#include <vector>

#include "Kalix/controls/KaForm.h"
#include "platform/vcl/System.h"

class TImage;
class TKaImage;
class TKaLabel;
class TKaScrollBox;
class TKaStringEdit;
struct TPictureMatrix;

class TFFotoLayoutFrame : public TKaMainFrame {
public:
    // The layout of the kind ("Druh podkladu"); the picture fields are made
    // here, their places by the subclass.
    TFFotoLayoutFrame(TComponent* AOwner, unsigned char Kind);

    unsigned char Kind() const { return FKind; }
    // Fields and captions, 1-based as the items they edit; none beyond the
    // layout's last.
    int FieldCount() const { return static_cast<int>(FFields.size()); }
    TKaImage* Field(int Index) const;
    TKaStringEdit* CaptionEdit(int Index) const;

    TKaScrollBox* KaScrollBox1 = nullptr;  // only on the layouts that scroll
    TKaStringEdit* KaStringEdit9 = nullptr;  // "Titulek"

    // Each layout's update does nothing.
    void UpdateFrame(Byte Decree) override;

    // The three events of every picture field.
    void KaImageConvert(TImage* Image, AnsiString& FileName, TObject* Sender);
    void KaImage1GetPictureMatrix(TObject* Sender, TPictureMatrix& Matrix);
    void ImageEdit(TObject* Sender);
    // The field's open command: the picture dialog, then LoadPicture.
    void ImageAdd(TObject* Sender);

    // Places a picture file into field Index as the open command does
    // (converted, fitted, embedded).  A picture that can not be read shows
    // the Czech error and leaves the field as it was; false then.
    bool LoadPicture(int Index, const AnsiString& Path);

protected:
    // Adds field Index (1-based) at x, y of the layout's area, its picture
    // scale px pixels per centimetre, with its caption below; answers the
    // bottom of the caption.
    int AddField(int Index, int X, int Y, int Px);
    // The area the fields stand in: the scroll box or the frame itself.
    TWinControl* Area() const;
    // Ends the layout: the frame's (or the scroll box's content) height.
    void Finish(int Bottom);

private:
    unsigned char FKind;
    std::vector<TKaImage*> FFields;
    std::vector<TKaStringEdit*> FCaptions;
};

// The members of the family, one per arrangement.
class TFFotoLayoutOneFrame : public TFFotoLayoutFrame {
public:
    explicit TFFotoLayoutOneFrame(TComponent* AOwner);
};
class TFFotoLayoutTwoFrame : public TFFotoLayoutFrame {
public:
    explicit TFFotoLayoutTwoFrame(TComponent* AOwner);
};
class TFFotoLayoutThreeFrame : public TFFotoLayoutFrame {
public:
    explicit TFFotoLayoutThreeFrame(TComponent* AOwner);
};
class TFFotoLayoutThree3Frame : public TFFotoLayoutFrame {
public:
    explicit TFFotoLayoutThree3Frame(TComponent* AOwner);
};
class TFFotoLayoutFourFrame : public TFFotoLayoutFrame {
public:
    explicit TFFotoLayoutFourFrame(TComponent* AOwner);
};
class TFFotoLayoutFiveFrame : public TFFotoLayoutFrame {
public:
    explicit TFFotoLayoutFiveFrame(TComponent* AOwner);
};
class TFFotoLayoutSixFrame : public TFFotoLayoutFrame {
public:
    explicit TFFotoLayoutSixFrame(TComponent* AOwner);
};
class TFFotoLayoutEightFrame : public TFFotoLayoutFrame {
public:
    explicit TFFotoLayoutEightFrame(TComponent* AOwner);
};
// One document page held as a picture (a scanned page).
class TFFotoLayoutTextFrame : public TFFotoLayoutFrame {
public:
    explicit TFFotoLayoutTextFrame(TComponent* AOwner);
};

// The layout frame of a photo kind (1, 2, 3, 5, 6, 7, 8, 9) or of the
// document page (30), created with CreateComponent on the owner (so it binds
// to the owner form's prepared sheet); none for another kind.
TFFotoLayoutFrame* CreateFotoLayoutFrame(TComponent* Owner, unsigned char Kind);
// The frame's class name without the leading "T" ("FFotoLayoutFourFrame").
const char* FotoLayoutFrameName(unsigned char Kind);
