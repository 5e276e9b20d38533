// The picture window: a picture document's file shown at a zoom, page by
// page for a multi-page TIFF. "Ok" writes the shown picture back to the
// document's file and closes, "Zrušit" closes without writing.
#pragma once

#include <vector>

#include "Kalix/controls/KaForm.h"
#include "Kalix/core/Kastring.h"

class TKaButton;
class TPanel;
class TLabel;
class TKaFotoDocument;
namespace imaging {
class TImageView;
struct TRaster;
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
    // The zoom steps of "+" and "−" (per cent).
    void ZoomIn();
    void ZoomOut();
    void FotoEditorSaveButtonClick(TObject* Sender);
    void FotoEditorCancelButtonClick(TObject* Sender);

    // Shows the view's state in the zoom and page labels.
    void UpdateLabels();
};
