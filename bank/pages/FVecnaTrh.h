// Pages 15 "Věcná hodnota" and 16 (future state) of the bank estimate: the
// cost method of the estimate's building object under a hidden method
// header. A compound shows its objects list on both pages; a property of
// group 15 shows its buildings list on page 15.
#pragma once

#include "Kalix/controls/KaForm.h"

class TFHeaderFrame;
class TKaMethod;
class TKaObject;
class TKaReview;

class TFVecnaTrh : public TKaFrame, public TKaComputedFields {
public:
    TFVecnaTrh(TComponent* AOwner, bool Future);
    ~TFVecnaTrh() override;

    TFHeaderFrame* FHeaderFrame1 = nullptr;
    bool IsFuture() const { return FFuture; }
    TKaMethod* Method() const { return FMethod; }
    TControl* MethodFrame() const { return FFrame; }
    int Param1() const { return FParam1; }
    int Param2() const { return FParam2; }

    // Takes the method and hosts its variant's frame.
    void SetMethod(TKaMethod* Method);
    // Re-creates the variant's frame (the header's variant changed).
    void HostVariant(int Position);
    // The page only stores its parameters.
    void UpdateFrame(int A, int B) override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    bool FFuture;
    TKaMethod* FMethod = nullptr;
    TControl* FFrame = nullptr;
    int FParam1 = -1;
    int FParam2 = -1;
};

// The future-state page frame.
class TFVecnaFTrh : public TFVecnaTrh {
public:
    explicit TFVecnaFTrh(TComponent* AOwner) : TFVecnaTrh(AOwner, true) {}
};

// The building object of the bundle ("Objects" or "ObjectsF"): the first
// object of the section group "SG_OBJEKTY" (the estimate makes it when it
// computes itself); none.
TKaObject* VecnaPageObject(TKaReview* review, bool future);
// The object's cost method (variant kind 210; else the last one).
TKaMethod* VecnaPageMethod(TKaObject* object);

TFrame* CreateVecnaTrhPage(TComponent* Owner, TWinControl* Parent);
TFrame* CreateVecnaFTrhPage(TComponent* Owner, TWinControl* Parent);
// Fills the review type's slots of pages 15 and 16 and the cost frame.
void InstallVecnaPages();
