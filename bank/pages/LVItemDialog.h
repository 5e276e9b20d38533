// What the parcel, building and unit dialogs of a title deed share: the
// verification cycle (hand entry, verified state, the "Ověřit" button that
// verifies the item or opens its viewer page), the buttons at the bottom and
// the notification of the deed's frame.
#pragma once

#include <initializer_list>

#include "Kalix/controls/KaForm.h"
#include "Kalix/core/Kadefs.h"
#include "Kalix/core/Kastring.h"

class TKaButton;
class TKaCheckBox;
class TKaLabel;
class TKaPanel;
class TKaReview;
class TKaSelection;
class TKaStringEdit;
class TKaIntEdit;
class TFQZLVFrame;
struct LVCodeEntry;

class TLVItemDialog : public TKaForm, public TKaComputedFields {
public:
    TLVItemDialog(TComponent* AOwner, const char* name, const char* caption, const char* viewerKind);

    TKaCheckBox* Used = nullptr;     // "Použít v ocenění"
    TKaCheckBox* Overeno = nullptr;  // "Ověřeno"
    TKaCheckBox* Manual = nullptr;   // "Zadat údaje manuálně"
    TKaButton* Overit = nullptr;     // "Ověřit" / "Nahlížení do KN"
    TKaButton* OK = nullptr;
    // Set once "OK" has closed the dialog: what it left in the item stays.
    bool Accepted = false;

    // The frame of the deed (none: the deed is not told).
    TFQZLVFrame* Frame = nullptr;
    TKaReview* Review() const;
    TKaDataObject* Item() const { return DataObject(); }
    // Entered by hand: no verification.
    bool HandEntered() const;
    // Sets the caption of Overit from "IsValidated".
    void SetVerifyCaption();
    // "Ověřit": nothing in hand entry; the viewer for a verified item; else
    // the item's verification.
    void OveritClick();

protected:
    // Places the bottom buttons at y and sizes the dialog to them.
    void PlaceButtons(int y);
    // Tells the deed's frame that the deed is no longer verified.
    void NotifyFrame();
    virtual bool Verify(TKaString& message) = 0;
    virtual void Verified() = 0;
    // The dialog's reset of the verification, and what follows when hand
    // entry is switched off and the item counts as registered again.
    virtual void ResetItemVerification() = 0;
    virtual void RegisteredAgain() = 0;
    // Hand entry switched by the user: on, the item is not verified; off,
    // the verification is reset and the item registered. Either way the
    // cadastre identifiers go.
    void ManualByUser(bool manual, std::initializer_list<const char*> ids);
    // The item's "... je zapsán(a) v KN" box.
    TKaCheckBox* Registration = nullptr;
    // A choice of a code table whose entry's short text goes to textItem.
    TKaSelection* CodeChoice(TWinControl* parent, const char* name, const char* item, const char* textItem,
                             const LVCodeEntry* table, int x, int y, int w);
    TKaLabel* Text(TWinControl* parent, const char* name, const char* text, int x, int y, int w);
    TKaStringEdit* StringEdit(TWinControl* parent, const char* name, const char* item, int x, int y, int w);
    TKaIntEdit* IntEdit(TWinControl* parent, const char* name, const char* item, int x, int y, int w);
    TKaCheckBox* Check(TWinControl* parent, const char* name, const char* caption, const char* item, int x, int y,
                       int w);

private:
    const char* FViewerKind;
};
