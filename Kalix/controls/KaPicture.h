// TKaImage: the picture field. It shows one picture stored in a File item of
// its owner's data object and offers seven commands on it (open, save, edit,
// scan, paste, border, delete) as a column of buttons and a pop-up menu.
// Whenever a command changes the picture, the field stores the picture as a
// file (name and bytes) in the bound File item, and a command that changed
// the item (by the field's own code or by the page's handler that replaces
// it) marks the document changed, as every edited field does. Before storing, a picture
// can be reduced to a print size and converted by the owning page, which can
// also replace any command with its own handler.
#pragma once

#include <functional>

#include "Kalix/controls/KaBars.h"
#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaPanel.h"
#include "platform/vcl/Pictures.h"

class TKaFile;

// What the page tells the field about the resolution.
struct TPictureMatrix {
    std::int32_t Resolution = 300;
};

typedef std::function<void(TImage* Image, AnsiString& NewName, TObject* Sender)> TKaImageConvertEvent;
typedef std::function<void(TObject* Sender, TPictureMatrix& PictureMatrix)> TKaPictureMatrixEvent;

class TKaImage : public TKaPanel {
public:
    explicit TKaImage(TComponent* AOwner);
    ~TKaImage() override;

    // The path of the File item (the field's own; the base's is not used).
    const AnsiString& Reference() const { return FImageReference; }
    void SetReference(const AnsiString& v) { FImageReference = v; }
    // Dots per inch for the print-size reduction and for scanning; 0: ask
    // OnGetPictureMatrix when needed.
    std::int32_t ResolutionDPI = 0;
    // The print size in centimetres; 0: no reduction.
    std::int32_t PictureWidth = 0;
    std::int32_t PictureHeight = 0;

    TKaImageConvertEvent OnConvert;
    TKaPictureMatrixEvent OnGetPictureMatrix;
    TNotifyEvent OnImageAdd;
    TNotifyEvent OnImageSave;
    TNotifyEvent OnImageEdit;
    TNotifyEvent OnImageScan;
    TNotifyEvent OnImagePaste;
    TNotifyEvent OnImageDel;

    // Shows the picture of the bound item.
    void GetData() override;
    // Shows the picture an embedded file holds (nothing for an empty one; a
    // file that is no readable picture leaves the picture shown before).
    void LoadFromFile(TKaFile* File);
    // Loads a picture file, reduces and converts it, shows it and stores it.
    void LoadFromFile(const AnsiString& Path);
    // As the delete command.
    void Clear();
    // Fits the picture control into an area of w × h.
    void ResizeImage(int w, int h);
    int GetPictureWidth();
    int GetPictureHeight();

    // The commands (each replaced by its own event when that is assigned).
    void ImageAddClick(TObject* Sender);
    void ImageSaveClick(TObject* Sender);
    void ImageEditClick(TObject* Sender);
    void ImageScanClick(TObject* Sender);
    void ImagePasteClick(TObject* Sender);
    void ImageBorderClick(TObject* Sender);
    void ImageDelClick(TObject* Sender);
    // A page delivered by the scanner.
    void OnAcquire(const TBitmap& Page, int XDpi, int YDpi);

    // The parts: the picture control, the seven buttons (in the order of the
    // commands) and the menu.
    TImage* PictureControl() const { return FPicture; }
    TKaButton* CommandButton(int Index) const;
    TKaPopupMenu* CommandMenu() const { return FMenu; }
    // The images of the commands, shared by all picture fields.
    static TKaImageList* SharedImages();

    void Dispatch(void* Message) override;

protected:
    void CreateWindowHandle(const TCreateParams& Params) override;
    void Loaded() override;

private:
    typedef void (TKaImage::*TCommandBody)(TObject*);
    // Runs a command; when the bound item afterwards differs from before,
    // the configuration's data-changed hook is called.
    void RunCommand(TCommandBody Body, TObject* Sender);
    void AddPicture(TObject* Sender);
    void SavePicture(TObject* Sender);
    void EditPicture(TObject* Sender);
    void ScanPicture(TObject* Sender);
    void PastePicture(TObject* Sender);
    void FramePicture(TObject* Sender);
    void DeletePicture(TObject* Sender);
    TKaFile* BoundFile();
    TImageGraphic* Shown() const;
    bool PictureShown() const;
    // Asks OnGetPictureMatrix for the resolution when none is set.
    void GetResolution(TObject* Sender);
    // Reduces the shown picture to the print size (never enlarges it).
    void ReduceToPrintSize();
    // Stores the shown picture in its own format under the name (its file
    // name part) into the File item.
    void StorePicture(const AnsiString& Name);
    void StoreBytes(const AnsiString& Name, const std::string& Bytes);
    void Fit();
    int BevelAndBorder() const;

    AnsiString FImageReference;
    TImage* FPicture = nullptr;
    TKaButton* FButtons[7] = {};
    TKaPopupMenu* FMenu = nullptr;
};
