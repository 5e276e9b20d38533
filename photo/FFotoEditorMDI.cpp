// The picture window of picture documents.
#include "photo/FFotoEditorMDI.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <new>

#include "Kalix/controls/KaButton.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kastream.h"
#include "photo/FFotoEditorFrame.h"
#include "platform/imaging/ImageView.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "shell/KaFotoDocument.h"

namespace {
const int zoomSteps[] = {5, 10, 15, 20, 25, 33, 50, 67, 75, 100, 150, 200, 300, 400, 600, 800, 1200, 1600};

TKaButton* button(TFFotoEditorMDI* owner, TWinControl* parent, const char* name, const char* caption, int left,
                  int width, TNotifyEvent click)
{
    auto* b = new TKaButton(owner);
    b->SetName(name);
    b->SetParent(parent);
    b->SetBounds(left, 5, width, 24);
    b->SetCaption(caption);
    b->OnClick = std::move(click);
    return b;
}
}  // namespace

void InstallFotoEditorWindow()
{
    SetFotoWindowMaker([](TComponent* owner) -> TKaFotoWindow* { return CreateComponent<TFFotoEditorMDI>(owner); });
}

TFFotoEditorMDI::TFFotoEditorMDI(TComponent* AOwner) : TKaFotoWindow(AOwner)
{
    SetCaption("Editor fotografií");
    SetFormStyle(fsMDIChild);
    Position = poDefault;
    SetBounds(0, 0, 766, 700);
    // Shown maximised among the documents, so that its buttons are always in view.
    SetWindowState(wsMaximized);

    ToolPanel = new TPanel(this);
    ToolPanel->SetParent(this);
    ToolPanel->SetAlign(alTop);
    ToolPanel->SetHeight(34);
    ToolPanel->SetBevelOuter(bvNone);
    FitButton = button(this, ToolPanel, "FitButton", "Přizpůsobit", 8, 90, [this](TObject*) {
        ImageView->FitToWindow();
        UpdateLabels();
    });
    ZoomOutButton = button(this, ToolPanel, "ZoomOutButton", "–", 104, 28, [this](TObject*) { ZoomOut(); });
    ZoomInButton = button(this, ToolPanel, "ZoomInButton", "+", 136, 28, [this](TObject*) { ZoomIn(); });
    ZoomLabel = new TLabel(this);
    ZoomLabel->SetParent(ToolPanel);
    ZoomLabel->SetBounds(172, 10, 60, 16);
    PrevPageButton = button(this, ToolPanel, "PrevPageButton", "<", 250, 28, [this](TObject*) { stepPage(-1); });
    NextPageButton = button(this, ToolPanel, "NextPageButton", ">", 282, 28, [this](TObject*) { stepPage(1); });
    PageLabel = new TLabel(this);
    PageLabel->SetParent(ToolPanel);
    PageLabel->SetBounds(318, 10, 120, 16);

    FotoEditor = new TFFotoEditorFrame(this);
    FotoEditor->SetName("FotoEditor");
    FotoEditor->SetParent(this);
    FotoEditor->SetAlign(alClient);
    ImageView = FotoEditor->KaImageScrollBox1;
    SaveButton = FotoEditor->SaveButton;
    CancelButton = FotoEditor->CancelButton;
    SaveButton->OnClick = [this](TObject* s) { FotoEditorSaveButtonClick(s); };
    CancelButton->OnClick = [this](TObject* s) { FotoEditorCancelButtonClick(s); };
    // The frame follows the zoom too.
    TNotifyEvent frameZoom = std::move(ImageView->OnZoomChange);
    ImageView->OnZoomChange = [this, frameZoom](TObject* s) {
        if (frameZoom) frameZoom(s);
        UpdateLabels();
    };

    OnClose = [](TObject*, TCloseAction& a) { a = caFree; };
    UpdateLabels();
    SetVisible(true);
}

void TFFotoEditorMDI::stepPage(int delta)
{
    const int before = ImageView->PageIndex();
    // Stamps belong to the page they were placed on.
    FotoEditor->FinishStamps();
    ImageView->SetPageIndex(before + delta);
    // The copies of the history are of the page they were taken from.
    if (ImageView->PageIndex() != before) FotoEditor->ResetHistory();
    UpdateLabels();
}

void TFFotoEditorMDI::UpdateLabels()
{
    char text[64];
    std::snprintf(text, sizeof text, "%d %%", ImageView->Zoom());
    ZoomLabel->SetCaption(ImageView->Empty() ? "" : text);
    const bool pages = ImageView->PageCount() > 1;
    std::snprintf(text, sizeof text, "Strana %d z %d", ImageView->PageIndex() + 1, ImageView->PageCount());
    PageLabel->SetCaption(pages ? text : "");
    PrevPageButton->SetVisible(pages);
    NextPageButton->SetVisible(pages);
    PrevPageButton->SetEnabled(pages && ImageView->PageIndex() > 0);
    NextPageButton->SetEnabled(pages && ImageView->PageIndex() + 1 < ImageView->PageCount());
    for (TKaButton* b : {FitButton, ZoomOutButton, ZoomInButton})
        b->SetEnabled(!ImageView->Empty());
}

void TFFotoEditorMDI::ZoomIn()
{
    const int z = ImageView->Zoom();
    const int* next = std::upper_bound(std::begin(zoomSteps), std::end(zoomSteps), z);
    ImageView->SetZoom(next == std::end(zoomSteps) ? imaging::TImageView::MaxZoom : *next);
    UpdateLabels();
}

void TFFotoEditorMDI::ZoomOut()
{
    const int z = ImageView->Zoom();
    const int* below = std::lower_bound(std::begin(zoomSteps), std::end(zoomSteps), z);
    ImageView->SetZoom(below == std::begin(zoomSteps) ? imaging::TImageView::MinZoom : *(below - 1));
    UpdateLabels();
}

bool TFFotoEditorMDI::LoadFile(const TKaString& fileName)
{
    std::string bytes;
    try {
        TFileStream file(AnsiString(fileName.c_str()), fmOpenRead | fmShareDenyNone);
        const Int64 size = file.Size();
        if (size <= 0 || static_cast<std::uint64_t>(size) > imaging::TImageLimits().MaxFileBytes)
            throw EKaException(imaging::DamagedImageText);
        bytes.resize(static_cast<size_t>(size));
        if (file.Read(bytes.data(), static_cast<int>(size)) != static_cast<int>(size))
            throw EKaException(imaging::DamagedImageText);
    } catch (const EKaException& e) {
        KaMessageBox(TKaString(e.Message.c_str()), "Chyba", KaBox::IconError);
        ShowPages({});
        return false;
    } catch (const std::exception&) {
        KaMessageBox("Obrázek nelze načíst, soubor " + fileName + " nelze otevřít.", "Chyba", KaBox::IconError);
        ShowPages({});
        return false;
    }
    return ShowBytes(std::move(bytes), imaging::FormatForExtension(::GetExtension(fileName).c_str()));
}

bool TFFotoEditorMDI::ShowBytes(std::string bytes, imaging::TImageFormat hint)
{
    try {
        ImageView->LoadFitted(std::move(bytes), hint);
    } catch (const imaging::EImageError& e) {
        KaMessageBox(TKaString(e.Message.c_str()), "Chyba", KaBox::IconError);
        ShowPages({});
        return false;
    } catch (const std::bad_alloc&) {
        KaMessageBox(imaging::DamagedImageText, "Chyba", KaBox::IconError);
        ShowPages({});
        return false;
    }
    UpdateLabels();
    return true;
}

void TFFotoEditorMDI::ShowPages(std::vector<imaging::TRaster> pages)
{
    ImageView->SetPages(std::move(pages), true);
    UpdateLabels();
}

bool TFFotoEditorMDI::ShowsDocumentBytes()
{
    // A reduced view was never handed its pixels, so it still shows the
    // bytes it was read from; when those are what the document writes, the
    // picture is unchanged and goes back as it was, at full resolution.
    if (!ImageView->Reduced() || !Document || Document->Changed() ||
        Document->WriteFormat() != imaging::TImageFormat::Jpeg)
        return false;
    try {
        TMemoryStream body;
        Document->Write(&body);
        const std::string& source = ImageView->SourceBytes();
        return static_cast<size_t>(body.Size()) == source.size() &&
               std::equal(source.begin(), source.end(), static_cast<const char*>(body.Memory()));
    } catch (const EKaException&) {
        return false;
    }
}

void TFFotoEditorMDI::FotoEditorSaveButtonClick(TObject*)
{
    if (Document) {
        const TKaString file = Document->GetFileName();
        // An empty view never overwrites a picture file.
        if (!file.IsEmpty() && FileExist(file) && !ImageView->Empty()) {
            // Stamps still placed are part of the picture written.
            FotoEditor->FinishStamps();
            // An unchanged picture goes back as the very bytes it came from.
            if (!ShowsDocumentBytes()) {
                // The view's pages at full size: a reduced view is decoded
                // in full first; failing that, nothing is written.
                const std::vector<imaging::TRaster>* pages = nullptr;
                try {
                    pages = &ImageView->Pages();
                } catch (const imaging::EImageError& e) {
                    KaMessageBox(TKaString(e.Message.c_str()), "Chyba", KaBox::IconError);
                    return;
                } catch (const std::bad_alloc&) {
                    KaMessageBox(imaging::DamagedImageText, "Chyba", KaBox::IconError);
                    return;
                }
                if (*pages != Document->Picture().Pages) {
                    // A changed picture in a format that is not written stays
                    // in the window, the document and its file as they were.
                    const imaging::TImageFormat format = Document->WriteFormat();
                    if (!imaging::CanWrite(format)) {
                        KaMessageBox(TKaString(imaging::CannotWriteText(format).c_str()), "Chyba", KaBox::IconError);
                        return;
                    }
                    Document->SetPages(*pages);
                }
            }
            Document->WriteToFile();
            if (!Document->Saved)
                return;  // the write failed and was reported: the window stays
        }
    }
    CloseForm();
}

void TFFotoEditorMDI::FotoEditorCancelButtonClick(TObject*)
{
    if (Document)
        Document->Saved = true;  // closing drops the shown changes
    CloseForm();
}
