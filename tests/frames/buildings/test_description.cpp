// The description tab of every building and structure frame: the rich-text
// editor bound to the valued object's "Description", with the text-store
// context of the kind of valuation.
#include "KindsFixture.h"
#include "Kalix/richtext/KaRichText.h"
#include "frames/buildings/FBudovaFrame.h"
#include "frames/buildings/FDomekFrame.h"
#include "frames/buildings/FStudnaFrame.h"
#include "shell/MTextEditorFrame.h"
#include "Kalix/controls/KaPageControl.h"
#include "platform/vcl/ComCtrls.h"

using kindstest::KindFrameTest;
using vestora_test::Raw;
using vestora_test::Screenshot;

namespace {

using DescriptionTest = KindFrameTest;

// The frames reach their editor through three different base classes, each with its own
// FTextEditorFrame1, so the casts are tried in turn. A frame of none of these classes gives null,
// which the caller must check before using the result.
TFTextEditorFrame* EditorOf(TFrame* f)
{
    if (auto* b = dynamic_cast<TFBudovaKindFrame*>(f))
        return b->FTextEditorFrame1;
    if (auto* h = dynamic_cast<TFDomekKindFrame*>(f))
        return h->FTextEditorFrame1;
    if (auto* s = dynamic_cast<TFStructureFrameBase*>(f))
        return s->FTextEditorFrame1;
    return nullptr;
}

TEST_F(DescriptionTest, EditorOfTheObjectsDescriptionWithTheKindsContext)
{
    struct Case {
        const char* stem;
        unsigned char d;
        unsigned short context;
    };
    // The context does not identify the stem: "Byt v hale " and "Byt domek " both expect 6, and
    // the last case expects 0.
    for (const Case& c :
         {Case{"Budova ", 10, 1}, Case{"Hala ", 10, 2}, Case{"Byt v budově ", 10, 3}, Case{"Domek ", 10, 5},
          Case{"Byt v hale ", 10, 6}, Case{"Byt domek ", 10, 6}, Case{"Chata ", 10, 8}, Case{"Garáž ", 10, 9},
          Case{"Vedlejsi stavba ", 10, 14}, Case{"Ing stavba ", 10, 10}, Case{"Demolice ", 10, 11},
          Case{"Jina stavba ", 10, 12}, Case{"Hrbitov ", 10, 13}, Case{"Uprava ", 10, 15}, Case{"Studna ", 10, 16},
          Case{"Výnosová metoda ", 10, 25}, Case{"Stavba z více konstrukčních systémů ", 10, 0}}) {
        SCOPED_TRACE(std::string(c.stem) + DecreeShortNumber(c.d));
        // Opened as a plain TFrame because the frame class differs by stem; EditorOf sorts them
        // out.
        TFrame* f = Open<TFrame>(c.stem, c.d);
        ASSERT_NE(f, nullptr);
        TFTextEditorFrame* editor = EditorOf(f);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->KaRichText1->GetContext(), c.context);
        // This check tells whose text is edited, the reference below which field of it.
        EXPECT_EQ(editor->ExtraDataObject(), object->GetData());
        EXPECT_EQ(Raw(editor->KaRichText1->Reference()), "Description");
        // The std::string makes this compare text, not pointers; the trailing space belongs to the
        // stem.
        if (std::string(c.stem) == "Domek ") {
            auto* h = dynamic_cast<TFDomekKindFrame*>(f);
            h->PageControl1->SetActivePage(h->TabSheet5);
            VclTest::ProcessMessages();
            Screenshot(window, "kind_domek_popis");
        }
        // Closed last, since the checks above still use the frame and its editor.
        CloseWindow();
    }
}

}  // namespace
