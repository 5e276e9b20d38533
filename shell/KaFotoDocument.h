// Picture documents: an image file shown in the picture window. The window
// shows the file on disk; "Ok" writes its picture back to the file.
#pragma once

#include <memory>

#include "Kalix/core/Kaappstatut.h"
#include "Kalix/controls/KaForm.h"

class TPicture;
class TImageScrollBox;
class TKaButton;
class TPanel;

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
    // The picture in its own file format.
    void Write(TStream* stream) override;
    // A picture file's bytes (JPEG, PNG, TIFF, BMP by their contents, at
    // most 256 MB); anything else raises the Czech error and leaves the
    // picture as it was.
    void Read(TStream* stream) override;

    // The file name; without one the open-picture dialog asks for it (only
    // here, never while saving).
    TKaString GetFileName() override;
    TKaString GetExtension() override;
    TKaString GetFilter() override;
    TKaString GetTitle() override;
    TKaString GetWindowCaption() override;
    TKaForm* CreateWindow() override;

    TPicture* Picture() const { return FPicture.get(); }

private:
    std::unique_ptr<TPicture> FPicture;
};

// The picture window: the image at a zoom, "Ok" writes it back to the
// document's file and closes, "Zrušit" closes.
class TFFotoEditorMDI : public TKaForm {
public:
    explicit TFFotoEditorMDI(TComponent* AOwner);
    TImageScrollBox* ImageView = nullptr;
    TPanel* ButtonPanel = nullptr;
    TKaButton* BOk = nullptr;
    TKaButton* BCancel = nullptr;
    TKaFotoDocument* Document = nullptr;

    // Loads a picture file into the view; false (with the Czech error shown)
    // when it cannot be read.
    bool LoadFile(const TKaString& fileName);
    void OkClick(TObject* Sender);
    void CancelClick(TObject* Sender);
};

void LinkFotoDocuments();
