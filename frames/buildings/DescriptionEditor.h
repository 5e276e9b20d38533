// The description page of the valuation frames: the rich-text editor frame
// bound to "Description" of the frame's second data object (the valued
// object's record), with the text-store context the frame answers.
#pragma once

#include <functional>

class TComponent;
class TWinControl;
class TFTextEditorFrame;

// Creates the editor frame, owned by the valuation frame and filling the
// host. The context is asked whenever the editor needs it.
TFTextEditorFrame* PlaceDescriptionEditor(TComponent* owner, TWinControl* host, std::function<int()> context);
