// The picture window: a picture document's file shown at a zoom, page by
// page for a multi-page TIFF. "Ok" writes the shown picture back to the
// document's file and closes, "Zrušit" closes without writing.
#pragma once

#include <string>
#include <vector>

#include "Kalix/controls/KaForm.h"
#include "Kalix/core/Kastring.h"
#include "platform/imaging/Imaging.h"

class TKaButton;
class TPanel;
class TLabel;
class TKaFotoDocument;
namespace imaging {
class TImageView;
}

class TFFotoEditorMDI : public TKaForm {
public:
    explicit TFFotoEditorMDI(TComponent* AOwner);

    TPanel* ToolPanel = nullptr;
    TKaButton* FitButton = nullptr;
    TKaButton* ZoomOutButton = nullptr;
    TKaButton* ZoomInButton = nullptr;
    TLabel* ZoomLabel = nullptr;
    TKaButton* PrevPageButton = nullptr;
    TKaButton* NextPageButton = nullptr;
    TLabel* PageLabel = nullptr;
    imaging::TImageView* ImageView = nullptr;
    TPanel* ButtonPanel = nullptr;
    TKaButton* SaveButton = nullptr;    // "Ok"
    TKaButton* CancelButton = nullptr;  // "Zrušit"
    TKaFotoDocument* Document = nullptr;

    // Loads a picture file into the view, fitted to the window; false (with
    // the Czech error shown) when it cannot be read.
    bool LoadFile(const TKaString& fileName);
    // Shows the pages, the first one fitted to the window.
    void ShowPages(std::vector<imaging::TRaster> pages);
    // Shows a picture file's bytes, the first page fitted to the window: a
    // JPEG larger than the window is decoded only as large as it is shown,
    // in full once a zoom or "Ok" needs its pixels. False (with the Czech
    // error shown, the view empty) when they cannot be read.
    bool ShowBytes(std::string bytes, imaging::TImageFormat hint);
    // The zoom steps of "+" and "−" (per cent).
    void ZoomIn();
    void ZoomOut();
    void FotoEditorSaveButtonClick(TObject* Sender);
    void FotoEditorCancelButtonClick(TObject* Sender);

    // Shows the view's state in the zoom and page labels.
    void UpdateLabels();

private:
    // Whether the view shows, reduced, the very bytes the document writes.
    bool ShowsDocumentBytes();
};
