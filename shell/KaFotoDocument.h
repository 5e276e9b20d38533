// Picture documents: an image file shown in the picture window. The window
// shows the file on disk; "Ok" writes its picture back to the file.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Kalix/controls/KaForm.h"
#include "Kalix/core/Kaappstatut.h"
#include "platform/imaging/Imaging.h"

class TKaFotoDocument;

// The window a picture document shows itself in. The photo editor's picture
// window derives from it; the editor installs its maker at start-up
// (SetFotoWindowMaker), and without one a picture document opens no window.
class TKaFotoWindow : public TKaForm {
public:
    explicit TKaFotoWindow(TComponent* AOwner) : TKaForm(AOwner) {}
    TKaFotoDocument* Document = nullptr;
    // Shows a picture file's bytes (decoded only as large as shown where
    // possible); false with the Czech error shown when they cannot be read.
    virtual bool ShowBytes(std::string bytes, imaging::TImageFormat hint) = 0;
    // Shows the pages, the first one fitted to the window.
    virtual void ShowPages(std::vector<imaging::TRaster> pages) = 0;
};
typedef std::function<TKaFotoWindow*(TComponent* owner)> TKaFotoWindowMaker;
// Installs the maker of picture windows; answers the one it replaces.
TKaFotoWindowMaker SetFotoWindowMaker(TKaFotoWindowMaker maker);

// Reads a picture file through the image layer (at most 512 MB, its pages
// and size bounded); raises EKaException with the Czech error.
imaging::TImageFile ReadPictureFile(const TKaString& fileName);

class TKaFotoDocument : public TKaDocument {
    KA_DECLARE_CLASS()

public:
    TKaFotoDocument();
    // Names and flags of the source and a picture of its own.
    TKaFotoDocument(const TKaFotoDocument& other);
    ~TKaFotoDocument() override;

    static TKaBasic* CreateObj();
    static TKaBasic* CopyObj(const TKaBasic* source);

    bool IsConsistent(TKaConsistList& list) override;
    // The picture as a picture file: the bytes it was read from while it is
    // unchanged (so that nothing is lost by recompressing), else its pages
    // in the format of the file name's extension (JPEG, PNG or TIFF). An
    // empty picture, or a changed one whose format is not written, raises
    // the Czech error.
    void Write(TStream* stream) override;
    // A picture file's bytes (any format the image layer reads, at most
    // 512 MB); anything else raises the Czech error and leaves the picture
    // as it was.
    void Read(TStream* stream) override;

    // The file name; without one the open-picture dialog asks for it (only
    // here, never while saving).
    TKaString GetFileName() override;
    TKaString GetExtension() override;
    TKaString GetFilter() override;
    TKaString GetTitle() override;
    TKaString GetWindowCaption() override;
    TKaForm* CreateWindow() override;

    // The picture at full size (a JPEG read for its window is decoded here
    // only when first asked for).
    const imaging::TImageFile& Picture() const;
    // Replaces the pages (the picture counts as changed).
    void SetPages(const std::vector<imaging::TRaster>& pages);
    bool Changed() const { return FChanged; }
    // The format a changed picture is written in.
    imaging::TImageFormat WriteFormat() const;

private:
    bool pictureEmpty() const { return !FPending && FPicture.Empty(); }
    // The picture; while FPending, a JPEG checked but not yet decoded,
    // whose pixels are those of FBytes.
    mutable imaging::TImageFile FPicture;
    mutable bool FPending = false;
    // The bytes the picture was read from and the file name they belong to.
    std::string FBytes;
    TKaString FBytesOf;
    bool FChanged = false;
};

void LinkFotoDocuments();
