// What the walks that value a building in its object window share: the
// object window's fixture with the program's report engine, rows put into
// the object's lists, a selection's menu entry picked and a field typed as
// the user does, and the report F9 shows.
#pragma once

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "ValueSupport.h"
#include "frames/buildings/KindsFixture.h"
#include "platform/vcl/Menus.h"
#include "support/ScopedHook.h"

namespace valuetest {

// A report as F9 showed it.
struct Printed {
    std::string text;
    bool Has(const std::string& part) const { return text.find(part) != std::string::npos; }
    // How many times the text holds `part`.
    std::size_t Count(const std::string& part) const
    {
        std::size_t n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
            ++n;
        return n;
    }
    // The amount of a line "label:\t1 234,56 Kč" (the grouping blanks taken
    // out); NaN when the line is missing.
    double Amount(const std::string& label) const
    {
        const std::size_t at = text.find(label + ":\t");
        if (at == std::string::npos)
            return std::nan("");
        std::string digits;
        for (std::size_t i = at + label.size() + 2; i < text.size() && text[i] != '\n' && text[i] != 'K'; ++i) {
            const char c = text[i];
            if (c == ',')
                digits += '.';
            else if ((c >= '0' && c <= '9') || c == '-')
                digits += c;
        }
        return std::strtod(digits.c_str(), nullptr);
    }
};

class ValueWalkTest : public kindstest::KindFrameTest {
protected:
    void SetUp() override
    {
        KindFrameTest::SetUp();
        FreeOptions();
        SetUpReporter(main);
    }
    void TearDown() override
    {
        KindFrameTest::TearDown();
        FreeOptions();
    }
    void Settle()
    {
        for (int i = 0; i < 3; ++i)
            VclTest::ProcessMessages();
    }
    TKaList* List(const char* name) { return Input()->GetList(name); }
    // A row put into one of the object's lists: its name, the formula of
    // `item`, the part of the building it belongs to (255: the building
    // itself, else the annex's index) and, when given, its height.
    TKaDataObject* AddRow(TKaDataClass* cls, const char* list, const char* name, const char* item,
                          const char* formula, unsigned char part, double height = 0.0)
    {
        auto* row = new TKaDataClassObject(cls);
        row->SetString("Nazev", name);
        row->SetExpression(item, TKaExpression(formula));
        row->SetByte("Pristavba", part);
        if (height > 0.0)
            row->SetDouble("Vyska", height);
        List(list)->Insert(row);
        return row;
    }
    // Picks an entry of a selection's menu with the mouse.
    template <class Frame>
    void Choose(Frame* f, TKaSelection* selection, const char* caption)
    {
        ASSERT_TRUE(PickFromMenu(f, selection, caption)) << caption;
    }
    // The same, the entry looked up in the menu's submenus too (the outdoor
    // works are grouped); false when the menu does not offer it.
    template <class Frame>
    bool PickFromMenu(Frame* f, TKaSelection* selection, const std::string& caption)
    {
        f->KaScrollBox1->ScrollInView(selection);
        Settle();
        bool found = false;
        std::function<TMenuItem*(TMenuItem*)> find = [&](TMenuItem* parent) -> TMenuItem* {
            for (int i = 0; i < parent->Count(); ++i) {
                TMenuItem* item = parent->Items(i);
                if (vestora_test::Raw(item->Caption) == caption && item->Enabled && item->Visible)
                    return item;
                if (TMenuItem* inner = find(item))
                    return inner;
            }
            return nullptr;
        };
        vestora_test::ScopedHook hook(SetPopupTracker, [&](TPopupMenu* m, int, int) -> TMenuItem* {
            TMenuItem* item = find(m->Items());
            found = item != nullptr;
            return item;
        });
        selection->SetFocus();
        Settle();
        VclTest::Click(selection, 5, 5);
        Settle();
        return found;
    }
    // A field entered, the text typed, Tab.
    void TypeInto(TWinControl* edit, const char* text)
    {
        edit->SetFocus();
        Settle();
        VclTest::TypeText(text);
        VclTest::PressKey(VK_TAB);
        Settle();
    }
    // The command of the analytic grid's context menu on a row, the row
    // made current with the mouse first; false when the menu did not offer
    // it.
    template <class Frame>
    bool SplitFromMenu(Frame* f, int row, const char* command)
    {
        const TRect cell = f->AMOGrid1->CellRect(6, row);
        VclTest::Click(f->AMOGrid1, cell.left + 5, cell.top + 5);
        Settle();
        if (f->AMOGrid1->Row() != row)
            return false;
        TMenuItem* chosen = nullptr;
        vestora_test::ScopedHook hook(SetPopupTracker, [&](TPopupMenu* m, int, int) -> TMenuItem* {
            for (int i = 0; i < m->Items()->Count(); ++i) {
                TMenuItem* item = m->Items()->Items(i);
                if (vestora_test::Raw(item->Caption) == command && item->Enabled && item->Visible)
                    chosen = item;
            }
            return chosen;
        });
        VclTest::ContextMenu(f->AMOGrid1, cell.left + 5, cell.top + 5);
        Settle();
        return chosen != nullptr;
    }
    // The texts of the boxes shown, one a line.
    std::string BoxTexts() const
    {
        std::string all;
        for (const std::string& t : boxes.texts)
            all += t + "\n";
        return all;
    }
    // F9 in the object window: the report it shows (a box fails the test
    // unless `boxesAllowed`; the texts of the boxes are kept in `boxes`).
    Printed Value(bool boxesAllowed = false)
    {
        boxes.Clear();
        PressF9(window);
        if (!boxesAllowed)
            for (const std::string& t : boxes.texts)
                ADD_FAILURE() << U(t);
        Printed out;
        if (TFTextEditor* shown = ActiveTextWindow())
            out.text = TextOf(shown);
        KalixBasedApplication->ChangeActiveWnd(window);
        Settle();
        return out;
    }
};

}  // namespace valuetest
