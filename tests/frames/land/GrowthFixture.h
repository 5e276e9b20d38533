// What the growth frame tests share: a decree review with an object valued
// by the growths method of the decree, opened in an object window the way
// the program opens it, and user-like edits of the frame's grids.
#pragma once

#include <memory>
#include <string>

#include "../../methods/FakeLexikon.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaGrid.h"
#include "frames/land/FPorostyBaseFrame.h"
#include "frames/land/GrowthFrames.h"
#include "methods/Porosty.h"
#include "model/DecreeIndex.h"
#include "model/ReviewTypes.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/NumberFormat.h"
#include "shell/FObjekt.h"
#include "shell/ShellFixture.h"
#include "support/ScopedHook.h"
#include "support/TestStrings.h"

namespace growthtest {

using shelltest::ShellFixture;

using vestora_test::Raw;
class GrowthFrameTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // Numbers read as a Czech user sees them.
        TNumberFormatSettings czech;
        czech.DecimalSeparator = ',';
        numbersHook = vestora_test::ScopedHook(SetNumberFormatSettings, czech);
        RegisterReviewTypes();
        InstallObjectWindow();
        InstallGrowthFrames();
        lexikonHook = vestora_test::ScopedHook(SetReviewLexikonFactory, [](std::shared_ptr<ILexikon>& out) {
            out = std::make_shared<FakeLexikon>();
            return LEX_OK;
        });
    }
    void CloseWindow()
    {
        if (window && KalixBasedApplication)
            KalixBasedApplication->DeleteWnd(window);
        delete window;
        window = nullptr;
        VclTest::ProcessMessages();
    }
    void TearDown() override
    {
        CloseWindow();
        review.reset();
        ShellFixture::TearDown();
    }
    // Opens an object window on a new object of the decree's review valued
    // by the growths method of the decree.
    template <class F>
    F* Open(unsigned char d)
    {
        CloseWindow();
        review = std::make_unique<TKaReview>(GetDecreeReviewType(d));
        // A municipality without KP values: KP 1.0 in every category.
        review->GetReviewData()->SetDword("Kód obce", 999999);
        TKaMSection* section = review->GetReviewType()->FindSectionByGroup("SG_POROSTY");
        EXPECT_NE(section, nullptr);
        if (!section)
            return nullptr;
        object = review->GetAlternative(0)->AddObject(section);
        EXPECT_EQ(object->GetMethod(0)->GetVariant(), GrowthVariant(d));
        window = OpenObjectWindow(object, nullptr, nullptr);
        if (!window)
            return nullptr;
        window->SetBounds(0, 0, 1100, 760);
        VclTest::ProcessMessages();
        return dynamic_cast<F*>(window->MethodFrame());
    }
    TKaMethod* Method() { return object->GetMethod(0); }
    TKaDataObject* Input() { return Method()->GetInputData(); }
    TKaDataObject* Row(const char* list, unsigned short i)
    {
        TKaList* l = Input()->GetList(list);
        return l && i < l->GetSize() ? l->GetItem(i)->GetInternalData() : nullptr;
    }
    unsigned short Count(const char* list)
    {
        TKaList* l = Input()->GetList(list);
        return l ? l->GetSize() : 0;
    }

    // The user's edits: the editor put on the cell (a new row when the cell
    // is in the empty row and something is typed), the text typed and
    // stored as a move out of the cell stores it. False when refused.
    bool Type(TKaGrid* g, int col, int row, const AnsiString& text)
    {
        ShowTabOf(g);
        VclTest::ProcessMessages();
        if (!g->NewSelection(col, row) || !g->Editor())
            return false;
        if (g->IsTrailingRow(row)) {
            // The first character of typing in the empty row appends it.
            PostMessage(g->Handle(), WM_GRID_INC, 0, 0);
            VclTest::ProcessMessages();
        }
        if (!g->Editor())
            return false;
        g->Editor()->SetText(text);
        return g->SetData(col, row);
    }
    // Chooses a kind in the kind column's choice field: a click on the
    // field opens its menu and the entry with the kind's menu text is
    // picked; then the editor leaves the cell.
    bool Choose(TKaGrid* g, int col, int row, unsigned key)
    {
        ShowTabOf(g);
        VclTest::ProcessMessages();
        if (!g->NewSelection(col, row) || !g->Editor())
            return false;
        if (g->IsTrailingRow(row)) {
            PostMessage(g->Handle(), WM_GRID_INC, 0, 0);
            VclTest::ProcessMessages();
        }
        auto* sel = dynamic_cast<TKaSelection*>(g->Editor());
        if (!sel)
            return false;
        sel->UpdateParams();
        const SelItem* entry = FindSelItem(key, sel->Params());
        if (!entry || !entry->text)
            return false;
        const AnsiString caption(entry->text);
        bool picked = false;
        vestora_test::ScopedHook hook(SetPopupTracker, [&](TPopupMenu* m, int, int) -> TMenuItem* {
            TMenuItem* item = FindItem(m->Items(), caption);
            picked = item != nullptr;
            return item;
        });
        VclTest::Click(sel, 5, 5);
        VclTest::ProcessMessages();
        hook.Restore();
        if (!picked || g->Editor() != sel)
            return false;
        return g->SetData(col, row);
    }
    // The user goes to the tab that holds the control.
    static void ShowTabOf(TControl* c)
    {
        for (TWinControl* w = c->Parent(); w; w = w->Parent())
            if (auto* tab = dynamic_cast<TTabSheet*>(w)) {
                if (tab->PageControl() && tab->PageControl()->ActivePage() != tab)
                    tab->PageControl()->SetActivePage(tab);
                return;
            }
    }
    static TMenuItem* FindItem(TMenuItem* parent, const AnsiString& caption)
    {
        for (int i = 0; i < parent->Count(); ++i) {
            TMenuItem* it = parent->Items(i);
            if (it->Caption == caption && it->Count() == 0)
                return it;
            if (TMenuItem* inner = FindItem(it, caption))
                return inner;
        }
        return nullptr;
    }
    std::string Cell(TKaGrid* g, int col, int row) { return Raw(g->Cells(col, row)); }

    // The refusals of the edits (range messages) are recorded, not shown.
    TRecordingMessageBoxUI refusals;
    TScopedMessageBoxUI scopedRefusals{&refusals};
    std::unique_ptr<TKaReview> review;
    TKaObject* object = nullptr;
    TFObjekt* window = nullptr;
    vestora_test::ScopedHook lexikonHook;
    vestora_test::ScopedHook numbersHook;
};

}  // namespace growthtest
