// Page 14 of the bank's estimate, "Porovnávací metoda": the estimate's
// comparison object with the method header and, below it, the market
// comparison frame of the method's variant.
#pragma once

#include "Kalix/controls/KaForm.h"

class TFHeaderFrame;
class TKaButton;
class TKaMethod;
class TKaObject;
class TKaPanel;
class TKaReview;

class TFPorovTrh : public TKaFrame, public TKaComputedFigures {
public:
    // Takes the pending method (SetPendingMethod).
    explicit TFPorovTrh(TComponent* AOwner);
    ~TFPorovTrh() override;

    void UpdateFrame(int A, int B) override;

    TKaMethod* Method() const { return FMethod; }
    TControl* MethodFrame() const { return FMethodFrame; }
    // "Použít v ocenění" as the estimate keeps it (a comparable added makes
    // the comparison count).
    void ShowComputed() override;
    int UpdateA() const { return FA; }
    int UpdateB() const { return FB; }

    // The method the next page (or the first of its handlers) takes.
    static void SetPendingMethod(TKaMethod* method);

    TFHeaderFrame* FHeaderFrame1 = nullptr;
    TKaPanel* KaPanel1 = nullptr;
    TKaButton* KaButton1 = nullptr;  // "Ocenit objekt", on the hidden panel
    TKaButton* KaButton2 = nullptr;
    TKaButton* KaButton3 = nullptr;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    // Takes the pending method when the page has none; false without one.
    bool TakeMethod();
    void VariantChanged(int value, bool loading);

    TKaMethod* FMethod = nullptr;
    TControl* FMethodFrame = nullptr;
    int FA = -1;
    int FB = -1;
};

// The page factory: finds (or creates, marked used) the review's comparison
// object of the section "SG_POROVNANI", takes its market comparison method
// and shows the page on the parent.
TFrame* CreatePorovTrhPage(TComponent* owner, TWinControl* parent);

// The estimate's comparison object; none when the review has none.
TKaObject* FindComparisonObject(TKaReview* review);

// Fills the bank review type's slot of page 14 and lets the comparison
// frame open its comparables in their dialog.
void InstallPorovTrhPage();
