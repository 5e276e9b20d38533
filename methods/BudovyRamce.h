// The editing frames of the building-like valuation methods, as the
// valuation units reach them: the frames live in a library built above this
// one, which installs its creators here at start-up. Until then a frame
// factory creates nothing.
#pragma once

class TFrame;
class TKaForm;
class TKaMethod;

// Creates a frame on the owner form and returns it.
typedef TFrame* (*TValuationFrameCreator)(TKaForm* owner);

struct TBuildingFrameHooks {
    // Stores a variant's decree code in the owner form's decree field (the
    // next frame's decree), before the frame is created.
    void (*SetOwnerDecree)(TKaForm* owner, unsigned char decreeCode) = nullptr;
    TValuationFrameCreator Budova = nullptr;       // TFBudovaFrame
    TValuationFrameCreator Hala = nullptr;         // TFHalaFrame
    TValuationFrameCreator BytBudova = nullptr;    // TFBytBudovaFrame
    TValuationFrameCreator BytHala = nullptr;      // TFBytHalaFrame
    TValuationFrameCreator Ing = nullptr;          // TFIngFrame
    TValuationFrameCreator Vynos = nullptr;        // TFVynosFrame
    TValuationFrameCreator Multistavba = nullptr;  // TFMultistavbaFrame
};

// The one set of hooks of the program.
TBuildingFrameHooks& BuildingFrameHooks();

// What every frame factory of these units does: hands the decree code of
// the method's variant to the owner, then creates the frame with the
// creator. None when the creator is not installed.
TFrame* CreateValuationFrame(TKaMethod* method, TKaForm* owner, TValuationFrameCreator creator);
