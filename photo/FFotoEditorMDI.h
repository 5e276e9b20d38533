// The picture window of picture documents ("Editor fotografií"): the photo
// editor on the document's picture, page by page for a multi-page TIFF,
// with zoom buttons above. "Ok" writes the picture back to the document's
// file and closes, "Zrušit" closes without writing.
#pragma once

#include <string>
#include <vector>

#include "Kalix/core/Kastring.h"
#include "platform/imaging/Imaging.h"
#include "shell/KaFotoDocument.h"

class TKaButton;
class TPanel;
class TLabel;
class TFFotoEditorFrame;
namespace imaging {
class TImageView;
}

class TFFotoEditorMDI : public TKaFotoWindow {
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
    // The editor; its view, "Ok" and "Zrušit" under their names of this window.
    TFFotoEditorFrame* FotoEditor = nullptr;
    imaging::TImageView* ImageView = nullptr;
    TKaButton* SaveButton = nullptr;    // "Ok"
    TKaButton* CancelButton = nullptr;  // "Zrušit"

    // Loads a picture file into the view, fitted to the window; false (with
    // the Czech error shown) when it cannot be read.
    bool LoadFile(const TKaString& fileName);
    void ShowPages(std::vector<imaging::TRaster> pages) override;
    // A JPEG larger than the window is decoded only as large as it is
    // shown, in full once an edit, a zoom or "Ok" needs its pixels.
    bool ShowBytes(std::string bytes, imaging::TImageFormat hint) override;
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
    void stepPage(int delta);
};

// Makes picture documents open in this window (called at start-up).
void InstallFotoEditorWindow();
