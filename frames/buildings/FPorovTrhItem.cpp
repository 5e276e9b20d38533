// The comparable dialog of the bank's market comparison.
#include "frames/buildings/FPorovTrhItem.h"
#include "Kalix/controls/KaControlMake.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaPicture.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kaappstatut.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kafile.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaSheet.h"
#include "Kalix/richtext/KaRichText.h"
#include "bank/model/PorovnavaciHodnota.h"
#include "bank/model/QZPodklady.h"
#include "frames/buildings/FPorovTrhDetail.h"
#include "frames/buildings/FPorovTrhFrame.h"
#include "methods/Rounding.h"
#include "model/Posudek.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/Pictures.h"
#include "platform/vcl/StdCtrls.h"
#include "shell/Options.h"
#include "Kalix/lists/KaActiveControl.h"

namespace {

using kacontrols::Make;
using kacontrols::MakeLabel;

// The registry behind OpenDialogs and CloseDialogsOf. It holds plain pointers and owns nothing:
// the constructor adds each dialog and the destructor takes it out again. As a local static it
// exists from the first call on, whatever the order in which other statics are initialised.
std::vector<TFPorovTrhItem*>& openDialogs()
{
    static std::vector<TFPorovTrhItem*> dialogs;
    return dialogs;
}

// Reads a number for the calculation. False means there is nothing to calculate with: no data
// object, an item that is not a double, or a stored NaN. In the first two cases value is left
// untouched; in the last it has already been set to NaN, so callers must go by the result.
bool itemNumber(TKaDataObject* data, const char* path, double& value)
{
    if (!data || data->TestData(path) != DT_DOUBLE)
        return false;
    value = data->GetDouble(path);
    return !std::isnan(value);
}

// Writes a value only when it differs from the stored one (NaN equals NaN).
void setIfDiffers(TKaDataObject* data, const char* path, double value)
{
    const double old = data->GetDouble(path);
    // In C++ a comparison of two NaNs is false, so without the second test an empty value would be
    // written again on every call.
    if (old == value || (std::isnan(old) && std::isnan(value)))
        return;
    data->SetDouble(path, value);
}

}  // namespace

namespace porovtrh {

// Re-encodes the loaded picture as JPEG and changes the file name to match. A missing image or an
// empty picture leaves both picture and name as they were.
void ConvertPhoto(TImage* image, AnsiString& name)
{
    TPicture* picture = image ? image->Picture() : nullptr;
    if (!picture || picture->Empty())
        return;
    // The resolution is copied by hand from the old graphic, and this has to happen before
    // SetGraphic puts the new one in its place.
    auto jpeg = std::make_unique<TJPEGImage>();
    jpeg->Assign(picture->Graphic());
    jpeg->XDpi = picture->Graphic()->XDpi;
    jpeg->YDpi = picture->Graphic()->YDpi;
    picture->SetGraphic(jpeg.release());
    name = AnsiString(qzpodklady::JpegName(TKaString(name)).c_str());
}

// The resolution for the photo box, from the program options. A missing option group or a value of
// 0 gives 150.
int PhotoDpi()
{
    TKaDataObject* program = GetOptionGroup(OG_PROGRAM);
    const int dpi = program ? program->GetWord("DPI") : 0;
    return dpi > 0 ? dpi : 150;
}

// Returned by reference so that the editor can be plugged in from outside. Until one is assigned
// the function is empty and EditPhoto does nothing.
std::function<bool(TKaFile*)>& PhotoEditor()
{
    static std::function<bool(TKaFile*)> editor;
    return editor;
}

// Returns true only when an editor is set, the file has content and the editor itself reports
// success. The photo box reloads its picture on true alone.
bool EditPhoto(TKaFile* file)
{
    if (!file || file->GetSize() == 0 || !PhotoEditor())
        return false;
    return PhotoEditor()(file);
}

}  // namespace porovtrh

// This is the live list, not a copy: it changes as dialogs are created and destroyed, so a caller
// must not delete dialogs while iterating over it.
const std::vector<TFPorovTrhItem*>& TFPorovTrhItem::OpenDialogs() { return openDialogs(); }

void TFPorovTrhItem::CloseDialogsOf(TKaDataObject* comparable)
{
    // The dialogs are collected first because each destructor erases itself from openDialogs(),
    // which would invalidate the iterators of a loop running over that list.
    std::vector<TFPorovTrhItem*> victims;
    for (TFPorovTrhItem* d : openDialogs())
        if (d->DataObject() == comparable)
            victims.push_back(d);
    // The comparable is going: its dialogs go without storing anything.
    for (TFPorovTrhItem* d : victims) {
        // With FFrame cleared, neither the close handler nor the destructor calls the frame, so it
        // is not told of an edit on a comparable that is being removed.
        d->FFrame = nullptr;
        delete d;
    }
}

// Returns null without a comparable. Otherwise the dialog belongs to its owner and frees itself
// when closed (caFree), so the caller must not delete it.
TFPorovTrhItem* TFPorovTrhItem::Open(TKaDataObject* comparable, unsigned char group, unsigned char kind,
                                     TFPorovTrhFrame* frame)
{
    if (!comparable)
        return nullptr;
    // The window that shows the frame keeps the dialog: closing the estimate
    // closes its comparables' dialogs.
    TComponent* owner = frame && frame->Owner() ? frame->Owner() : static_cast<TComponent*>(Application);
    // The constructor receives only the owner, so the comparable has to be set as pending before
    // the dialog is created. SetUp then finds it through DataObject().
    SetPendingFormData(comparable, nullptr);
    auto* dialog = CreateComponent<TFPorovTrhItem>(owner);
    dialog->SetUp(group, kind, frame, true);
    if (KalixBasedApplication) {
        // The cast fails when the owner is the Application; the dialog is then activated without
        // being attached to a calling window.
        if (auto* caller = dynamic_cast<TKaForm*>(owner))
            KalixBasedApplication->InsertChildWnd(dialog, caller);
        KalixBasedApplication->ChangeActiveWnd(dialog);
    }
    dialog->Show();
    // The window opened for typing takes the keys at once, in its first
    // field, the name: a Tab or a value typed next goes into it, not to the
    // window behind it.
    if (dialog->KaStringEdit1->CanFocus())
        dialog->KaStringEdit1->SetFocus();
    return dialog;
}

// Builds the controls from top to bottom with a running y. What depends on the property group, the
// comparison kind or the number of coefficients is left to SetUp, which has to be called before
// the dialog is shown.
TFPorovTrhItem::TFPorovTrhItem(TComponent* AOwner) : TKaForm(AOwner)
{
    SetName("FPorovTrhItem");
    SetCaption("Zadání porovnatelné nemovitosti");
    SetFormStyle(fsMDIChild);
    Position = poDefault;
    SetBounds(0, 0, 790, 700);
    openDialogs().push_back(this);

    const int w = 760;
    KaPanel1 = Make<TKaPanel>(this, this, "KaPanel1", 0, 0, w, 676);
    KaPanel1->SetBevelOuter(bvNone);
    TWinControl* p = KaPanel1;

    KaLabel1 = MakeLabel(this, p, "KaLabel1", "Srovnatelná nemovitost", 8, 6, 300, 20);
    KaLabel1->Font()->SetStyle(TFontStyles() << fsBold);

    const int lx = 8, ex = 190, ew = 300;
    int y = 32;
    // Adds one label and text field and moves y down by 25. The lambda captures y by reference, so
    // the rows stack in the order of the calls.
    auto stringRow = [&](TKaLabel*& label, TKaStringEdit*& edit, const char* ln, const char* en, const char* caption,
                         const char* item) {
        label = MakeLabel(this, p, ln, caption, lx, y + 2, 178);
        edit = Make<TKaStringEdit>(this, p, en, ex, y, ew, 21);
        edit->SetReference(item);
        y += 25;
    };
    stringRow(KaLabel2, KaStringEdit1, "KaLabel2", "KaStringEdit1", "Název:", "Nazev");
    stringRow(KaLabel3, KaStringEdit2, "KaLabel3", "KaStringEdit2", "Lokalita:", "Lokalita");
    stringRow(KaLabel4, KaStringEdit3, "KaLabel4", "KaStringEdit3", "Podlaží:", "Podlazi");
    stringRow(KaLabel5, KaStringEdit4, "KaLabel5", "KaStringEdit4", "Typ stavby:", "Typ stavby");
    stringRow(KaLabel6, KaStringEdit5, "KaLabel6", "KaStringEdit5", "Dispozice:", "Dispozice");

    // The main photo at the right of the names, tall enough for the box's
    // seven buttons.
    KaImage1 = Make<TKaImage>(this, p, "KaImage1", 516, 10, 232, 170);
    KaImage1->SetReference("Main foto");
    // The photo is converted to JPEG as it is taken over, and its name is changed along with it.
    KaImage1->OnConvert = [](TImage* image, AnsiString& name, TObject*) { porovtrh::ConvertPhoto(image, name); };
    KaImage1->OnGetPictureMatrix = [](TObject*, TPictureMatrix& m) { m.Resolution = porovtrh::PhotoDpi(); };
    KaImage1->OnImageEdit = [this](TObject*) {
        TKaDataObject* data = DataObject();
        if (!data || data->TestData("Main foto") != DT_FILE)
            return;
        if (porovtrh::EditPhoto(data->GetFile("Main foto")))
            KaImage1->GetData();
    };
    // Hidden until SetUp has run, which shows it for every property group.
    KaImage1->SetVisible(false);

    KaLabel14 = MakeLabel(this, p, "KaLabel14", "Popis", lx, y + 6, 178);
    // Five text rows from 32 end at 157, but the photo reaches down to 180 (10 + 170), so the
    // description starts at 188 to clear both.
    y = 188;
    KaRichText1 = Make<TKaRichText>(this, p, "KaRichText1", lx, y, w - 16, 70);
    KaRichText1->SetReference("Popis");
    KaRichText1->OnGetContext = [](TObject*, unsigned short& context) { context = kPorovTrhTextContext; };
    // Without a speller, result keeps the value the editor passed in.
    KaRichText1->Editor()->OnSpellCheckWord = [](TObject*, const std::string& word, int& result) {
        if (TFPorovTrhFrame::SpellCheckWord())
            result = TFPorovTrhFrame::SpellCheckWord()(word);
    };
    y += 78;

    // Unlike stringRow this does not advance y, so two calls can share a row: column 0 has its
    // label at 8 and its field at 190, column 1 at 370 and 570. The caller adds the 25 once the
    // row is complete. A null unit creates no unit label.
    auto numberRow = [&](TKaLabel*& label, TKaDoubleEdit*& edit, const char* ln, const char* en, const char* caption,
                         const char* item, int decimals, bool nan, const char* unit, int col) {
        const int x0 = col == 0 ? lx : 370;
        label = MakeLabel(this, p, ln, caption, x0, y + 2, col == 0 ? 178 : 196);
        edit = Make<TKaDoubleEdit>(this, p, en, x0 + (col == 0 ? 182 : 200), y, 110, 21);
        edit->SetReference(item);
        edit->SetDecimalPlaces(decimals);
        edit->allowedNaN = nan;
        if (unit) {
            const std::string unitName = std::string(ln) + "u";
            UnitLabels.push_back(MakeLabel(this, p, unitName.c_str(), unit, x0 + (col == 0 ? 298 : 316), y + 2, 64));
        }
    };
    numberRow(KaLabel7, KaDoubleEdit1, "KaLabel7", "KaDoubleEdit1", "Užitná plocha stavby:", "Plocha", 2, false, "m2",
              0);
    numberRow(KaLabel8, KaDoubleEdit2, "KaLabel8", "KaDoubleEdit2", "Zastavěná plocha:", "Zastavena plocha", 2, true,
              "m2", 1);
    y += 25;
    numberRow(KaLabel9, KaDoubleEdit3, "KaLabel9", "KaDoubleEdit3", "Plocha pozemku:", "Vymera", 2, true, "m2", 0);
    numberRow(KaLabel10, KaDoubleEdit7, "KaLabel10", "KaDoubleEdit7", "Obestavěný prostor:", "OP", 2, true, "m3", 1);
    y += 25;
    numberRow(KaLabel11, KaDoubleEdit4, "KaLabel11", "KaDoubleEdit4", "Cena:", "Cena", 0, false, "Kč", 0);
    y += 25;
    // The unit prices in whole crowns, as they are computed.
    numberRow(KaLabel12, KaDoubleEdit5, "KaLabel12", "KaDoubleEdit5", "Základní jednotková cena:", "JCena", 0, false,
              nullptr, 0);
    // Disabled because the value is derived: Recalculate writes JCena, and likewise KC and UCena,
    // whose fields are disabled below.
    KaDoubleEdit5->SetEnabled(false);
    KaLabel13 = MakeLabel(this, p, "KaLabel13", "Kč/m2", lx + 298, y + 2, 60);
    y += 32;

    KaLabel15 = MakeLabel(this, p, "KaLabel15", "Úprava ceny", lx, y, 300, 20);
    KaLabel15->Font()->SetStyle(TFontStyles() << fsBold);
    y += 20;
    KaLabel16 = Make<TLabel>(this, p, "KaLabel16", lx, y, w - 16, 34);
    KaLabel16->SetWordWrap(true);
    KaLabel16->SetCaption(
        "Jeví-li se v daném kritériu oceňovaná nemovitost cenově lepší než tato srovnatelná, je "
        "koeficient větší než 1, jeví-li se horší, je menší než 1.");
    y += 36;
    // The height for a single line, 41; LayOutBelowSheet sets the real one from the number of
    // coefficients.
    KaSheet1 = Make<TKaSheet>(this, p, "KaSheet1", lx, y, w - 16, 16 + 21 + 4);
    KaSheet1->SetReference("Koeficienty");
    KaSheet1->SetShowExtraLine(false);
    {
        struct Col {
            const char* caption;
            const char* item;
            TGridColumnType type;
            int width;
        } cols[] = {
            {"[ K ]", "Id", gctStatic, 30},
            {"Název koeficientu", "Nazev", gctStatic, 250},
            {"Popis", "Popis", gctEdit, 370},
            {"Koeficient", "Hodnota", gctEdit, 80},
        };
        // The order of this table matters: the number format below and the change handler both
        // address the coefficient value as column 3.
        for (const Col& col : cols) {
            TGridColumn* c = KaSheet1->Columns()->Add();
            c->SetCaption(col.caption);
            c->SetReference(col.item);
            c->SetColumnType(col.type);
            c->SetWidth(col.width);
        }
        KaSheet1->Columns()->GetItem(0)->SetContentAlignment(taCenter);
        TGridColumn* value = KaSheet1->Columns()->GetItem(3);
        value->DblDecimalPlaces = 2;
        value->DblDecimalPlacesFixed = true;
        value->SetContentAlignment(taRightJustify);
    }
    // The user can fill in coefficients here but not add or remove them, so the sheet keeps the
    // line count that SetUp laid it out for.
    KaSheet1->OnCanInsertLine = [](TObject*, int, bool& can) { can = false; };
    KaSheet1->OnCanDeleteLine = [](TObject*, int, bool& can) { can = false; };
    KaSheet1->OnDataChanged = [this](TObject*, int, int col, const AnsiString&) {
        // Only the coefficient value enters the calculation; a change to the description needs no
        // new prices.
        if (col == 3)
            Recalculate();
    };

    numberRow(KaLabel17, KaDoubleEdit6, "KaLabel17", "KaDoubleEdit6", "Celkový koeficient Kc:", "KC", 2, false,
              nullptr, 0);
    KaDoubleEdit6->DecimalPlacesFixed = true;
    KaDoubleEdit6->SetEnabled(false);
    numberRow(KaLabel18, KaDoubleEdit8, "KaLabel18", "KaDoubleEdit8", "Upravená jednotková cena:", "UCena", 0, false,
              "Kč / m2", 1);
    // Takes the unit label that the numberRow call just above appended, so no other row with a
    // unit may be added in between.
    KaLabel19 = UnitLabels.back();
    KaDoubleEdit8->SetEnabled(false);

    KaButton1 = Make<TKaButton>(this, p, "KaButton1", w - 150, y, 140, 28);
    KaButton1->SetCaption("Uložit údaje");
    // The button only closes the window; the close handler commits the field still being edited
    // and notifies the frame.
    KaButton1->OnClick = [this](TObject*) { CloseForm(); };
    DetailButton = Make<TKaButton>(this, p, "DetailButton", lx, y, 300, 28);
    DetailButton->SetCaption("Zobrazit kompletní detail nemovitosti");
    DetailButton->OnClick = [this](TObject*) { ShowDetail(); };
    DetailButton->SetVisible(false);
    // Remembered as the fixed starting point, so that LayOutBelowSheet can be repeated with
    // another line count without the positions drifting.
    FSheetTop = y;
    LayOutBelowSheet(0);

    // The preview follows the price and the area of the current mode.
    KaDoubleEdit4->OnChangeData = [this](TObject*, double, bool loading) {
        if (!loading)
            Recalculate();
    };
    // Each of the three area fields recalculates only in its own mode, since Recalculate divides
    // by the area of the current mode alone.
    KaDoubleEdit1->OnChangeData = [this](TObject*, double, bool loading) {
        if (!loading && FAreaMode == amFloorArea)
            Recalculate();
    };
    KaDoubleEdit7->OnChangeData = [this](TObject*, double, bool loading) {
        if (!loading && FAreaMode == amBuiltUpVolume)
            Recalculate();
    };
    KaDoubleEdit3->OnChangeData = [this](TObject*, double, bool loading) {
        if (!loading && FAreaMode == amLandArea)
            Recalculate();
    };

    OnClose = [this](TObject*, TCloseAction& action) {
        // Has to come first: it brings the value still being typed into the data before the frame
        // is told about the edit.
        CommitActiveControl(this);
        action = caFree;
        // FFrame is cleared before the frame is called, so the destructor that follows from caFree
        // does not deregister a second time and nothing reaches the frame twice.
        TFPorovTrhFrame* frame = FFrame;
        FFrame = nullptr;
        if (frame) {
            frame->RemoveFreeNotification(this);
            frame->ComparableEdited(DataObject());
        }
    };
    OnResize = [this](TObject*) { Center(); };
}

// Places everything under the coefficient sheet and fits the panel and window to it. SetUp must
// set the sheet's visibility first, because the layout branches on it.
void TFPorovTrhItem::LayOutBelowSheet(int lines)
{
    // The sheet shows every coefficient of the comparable (the definitions
    // do not change while the dialog is open).
    int y = FSheetTop;
    if (KaSheet1->Visible()) {
        // 16 for the header, 21 per line and 4 spare, with room for at least one line: 5
        // coefficients give 16 + 105 + 4 = 125, and the totals start 133 below the sheet's top.
        const int height = 16 + std::max(lines, 1) * 21 + 4;
        KaSheet1->SetBounds(KaSheet1->Left(), y, KaSheet1->Width(), height);
        y += height + 8;
    } else {
        y = KaLabel15->Top();  // no heading either
    }
    // Controls lower than 21, the labels, sit 2 further down to line up with the text in the
    // fields, as in the rows made by the constructor.
    auto place = [](TControl* c, int top) { c->SetTop(top + (c->Height() < 21 ? 2 : 0)); };
    for (TControl* c : std::initializer_list<TControl*>{KaLabel17, KaDoubleEdit6, KaLabel18, KaDoubleEdit8, KaLabel19})
        place(c, y);
    y += 36;
    KaButton1->SetTop(y);
    DetailButton->SetTop(y);
    KaPanel1->SetHeight(y + 40);
    SetClientHeight(KaPanel1->Height());
    Center();
}

// Also runs when the owner destroys the dialog without a close, so the registry entry and the
// frame's notification are undone here too.
TFPorovTrhItem::~TFPorovTrhItem()
{
    auto& dialogs = openDialogs();
    dialogs.erase(std::remove(dialogs.begin(), dialogs.end(), this), dialogs.end());
    if (FFrame)
        FFrame->RemoveFreeNotification(this);
    FFrame = nullptr;
}

void TFPorovTrhItem::Notification(TComponent* AComponent, TOperation Operation)
{
    TKaForm::Notification(AComponent, Operation);
    // The frame can be destroyed while the dialog is still open; dropping the pointer keeps the
    // close handler and ShowDetail from using a dead frame.
    if (Operation == opRemove && AComponent == FFrame)
        FFrame = nullptr;
}

// Centres the panel in the window. In a client area 1000 wide the 760 wide panel starts at 120;
// when the window is smaller than the panel it stays at 0, so its top left corner remains in view.
void TFPorovTrhItem::Center()
{
    if (!KaPanel1)
        return;
    const int cw = ClientWidth(), ch = ClientHeight();
    const int left = KaPanel1->Width() < cw ? (cw - KaPanel1->Width()) / 2 : 0;
    const int top = KaPanel1->Height() < ch ? (ch - KaPanel1->Height()) / 2 : 0;
    KaPanel1->SetBounds(left, top, KaPanel1->Width(), KaPanel1->Height());
}

// Fits the dialog to a property group and comparison kind. It may be called again, also with
// another frame; the notification then moves from the old frame to the new one.
void TFPorovTrhItem::SetUp(unsigned char group, unsigned char kind, TFPorovTrhFrame* frame, bool details)
{
    if (FFrame && FFrame != frame)
        FFrame->RemoveFreeNotification(this);
    FFrame = frame;
    if (FFrame)
        FFrame->FreeNotification(this);
    TKaDataObject* data = DataObject();
    TKaList* coefficients = data && data->TestData("Koeficienty") == DT_LIST ? data->GetList("Koeficienty") : nullptr;
    const int lines = coefficients ? coefficients->GetSize() : 0;
    // The sheet and its heading and hint appear together, and only if the caller wants details and
    // the comparable has coefficients. The layout call below relies on this having been decided.
    KaSheet1->SetVisible(details && lines > 0);
    KaLabel15->SetVisible(KaSheet1->Visible());
    KaLabel16->SetVisible(KaSheet1->Visible());
    LayOutBelowSheet(lines);

    // The group is tested before the kind: groups 13 and 14 are priced by land area even when the
    // kind is POROV_OP.
    if (group == 13 || group == 14)
        FAreaMode = amLandArea;
    else if (kind == POROV_OP)
        FAreaMode = amBuiltUpVolume;
    else
        FAreaMode = amFloorArea;
    KaLabel13->SetCaption(FAreaMode == amBuiltUpVolume ? "Kč/m3" : "Kč/m2");

    auto enable = [](std::initializer_list<TControl*> controls, bool on) {
        for (TControl* c : controls)
            c->SetEnabled(on);
    };
    // Every row starts enabled; the group greys out what does not apply.
    enable({KaLabel4, KaStringEdit3, KaLabel5, KaStringEdit4, KaLabel6, KaStringEdit5, KaLabel7, KaDoubleEdit1,
            KaLabel8, KaDoubleEdit2, KaLabel9, KaDoubleEdit3, KaLabel10, KaDoubleEdit7},
           true);
    if (group == 10 || group == 11) {
        KaLabel7->SetCaption("Započitatelná plocha:");
        enable({KaLabel8, KaDoubleEdit2, KaLabel9, KaDoubleEdit3, KaLabel10, KaDoubleEdit7}, false);
    } else if (group == 13 || group == 14) {
        // These groups calculate with the land area, so that field and its label are the ones
        // among the measurements left enabled.
        enable({KaLabel4, KaStringEdit3, KaLabel5, KaStringEdit4, KaLabel6, KaStringEdit5, KaLabel7, KaDoubleEdit1,
                KaLabel8, KaDoubleEdit2, KaLabel10, KaDoubleEdit7},
               false);
    } else {
        // All four measurements stay enabled here; only the storeys, building type and layout
        // fields are greyed out.
        enable({KaLabel4, KaStringEdit3, KaLabel5, KaStringEdit4, KaLabel6, KaStringEdit5}, false);
        KaLabel7->SetCaption(group == 1 ? "Započitatelná plocha:" : "Užitná plocha stavby:");
    }
    KaImage1->SetVisible(true);
}

// Derives JCena, KC and UCena from the price, the area of the current mode and the coefficients.
// If the price or the area is unusable it returns early, and the previously stored results stay as
// they are.
void TFPorovTrhItem::Recalculate()
{
    TKaDataObject* data = DataObject();
    double price = 0;
    if (!itemNumber(data, "Cena", price))
        return;
    // The item chosen here must agree with the mode checks in the change handlers, or an edit of
    // the area would not refresh the price.
    const char* areaItem = FAreaMode == amBuiltUpVolume ? "OP" : FAreaMode == amLandArea ? "Vymera" : "Plocha";
    double area = 0;
    // Keeps an area of zero or nearly zero from being used as a divisor.
    if (!itemNumber(data, areaItem, area) || std::fabs(area) < 0.1)
        return;
    // In whole crowns, as the comparison's list, its calculation and the
    // report take them.
    const double unit = RoundInt(price / area);
    // Taken afresh from the comparable's data rather than from the stored KC, so a coefficient
    // just edited counts at once. A price of 3,600,000 for 75 m2 gives a unit price of 48,000;
    // with a total of 1.05 the adjusted price is 50,400. The adjustment starts from the rounded
    // unit price, not from the raw quotient.
    const double total = ComparableTotalCoefficient(data);
    setIfDiffers(data, "JCena", unit);
    setIfDiffers(data, "KC", total);
    setIfDiffers(data, "UCena", RoundInt(total * unit));
    // The results were written straight to the data object, so the three fields have to read them
    // back to show them.
    KaDoubleEdit5->GetData();
    KaDoubleEdit6->GetData();
    KaDoubleEdit8->GetData();
}

// Opens the detail card modally on the same comparable. The field being edited is committed first,
// so that the card starts from the current values.
void TFPorovTrhItem::ShowDetail()
{
    TKaDataObject* data = DataObject();
    if (!data)
        return;
    CommitActiveControl(this);
    // The card reads its lists from the estimate's town lexicon.
    if (FFrame && FFrame->Method() && FFrame->Method()->GetReview())
        TFPorovTrhDetail::SetPendingLexikon(&FFrame->Method()->GetReview()->GetLexikon());
    SetPendingFormData(data, nullptr);
    std::unique_ptr<TFPorovTrhDetail> detail(CreateComponent<TFPorovTrhDetail>(static_cast<TComponent*>(this)));
    TFPorovTrhDetail::RunModal(detail.get());
    // The card is destroyed before the dialog rebinds to the data. Rebinding makes the fields show
    // what was changed in the card, since both work on the same object.
    detail.reset();
    TKaForm::SetDataObjects(this, data, nullptr);
}
