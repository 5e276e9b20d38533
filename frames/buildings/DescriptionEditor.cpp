// The description page of the valuation frames.
#include "frames/buildings/DescriptionEditor.h"

#include "Kalix/richtext/KaRichText.h"
#include "shell/MTextEditorFrame.h"

// The caller gets a bare pointer but must not delete it, since the owner does.
TFTextEditorFrame* PlaceDescriptionEditor(TComponent* owner, TWinControl* host, std::function<int()> context)
{
    auto* editor = new TFTextEditorFrame(owner);
    editor->SetName("FTextEditorFrame1");
    editor->SetParent(host);
    editor->SetAlign(alClient);
    editor->KaRichText1->DataObjectType = dotExtra;
    editor->KaRichText1->SetReference("Description");
    // The function is captured by copy because the parameter is gone when the editor asks. No
    // function or a negative answer gives 0; without that test, -1 would turn into 65535.
    editor->KaRichText1->OnGetContext = [context](TObject*, unsigned short& value) {
        const int c = context ? context() : 0;
        value = static_cast<unsigned short>(c < 0 ? 0 : c);
    };
    return editor;
}
