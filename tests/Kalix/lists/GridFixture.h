// A shown form bound to an object with a list of floors, hidden pattern
// controls on it (text, decimal, check box) and helpers that build a grid
// over the list.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaForm.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kacomdef.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaGrid.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Testing.h"

extern TKaDataClass DC_GR_ROW;
extern TKaDataClass DC_GR_MAIN;

class GridFixture : public ::testing::Test {
protected:
    // The data object is registered as pending before the form is created, so that the new form
    // can bind to it. The patterns come last because each needs the form as owner and parent.
    void SetUp() override
    {
        Globals->SetDefaults();
        data = std::make_unique<TKaDataClassObject>(&DC_GR_MAIN);
        SetPendingFormData(data.get(), nullptr);
        form = CreateComponent<TKaForm>(nullptr);
        form->SetBounds(50, 50, 600, 400);
        name = Pattern<TKaStringEdit>("pNazev", "Nazev", 100);
        area = Pattern<TKaDoubleEdit>("pPlocha", "Plocha", 80);
        area->SetAlignment(almRight);
        done = Pattern<TKaCheckBox>("pHotovo", "Hotovo", 60);
        done->SetCaption("Hotovo");
    }
    void TearDown() override
    {
        // The form goes before data, which is freed only with the fixture. Deleting the form also
        // frees the patterns and grids it owns.
        delete form;
        VclTest::ProcessMessages();
        // A test may have changed global settings such as NormalColor; the next one must not
        // inherit them.
        Globals->SetDefaults();
    }
    // Makes a hidden control that a grid column refers to by its component name; reference names
    // the field of a row element. The form owns the control.
    template <class T>
    T* Pattern(const char* component, const char* reference, int width)
    {
        auto* p = new T(form);
        p->SetName(component);
        p->SetParent(form);
        p->SetBounds(0, 0, width, 20);
        p->SetReference(reference);
        p->SetControlFunction(cfGridPattern);
        p->SetVisible(false);
        return p;
    }
    TKaList* List() { return data->GetList("Podlazi"); }
    // The index is narrowed to unsigned short, so i must lie between 0 and the list's size less
    // one.
    TKaDataClassObject* Element(int i) { return static_cast<TKaDataClassObject*>(List()->GetItem(static_cast<unsigned short>(i))); }
    void AddRow(const char* nazev, double plocha, bool hotovo)
    {
        auto* o = new TKaDataClassObject(&DC_GR_ROW);
        o->SetString("Nazev", nazev);
        o->SetDouble("Plocha", plocha);
        o->SetBool("Hotovo", hotovo);
        // The list takes over the element. A grid that already exists shows it only after another
        // GetData.
        List()->Insert(o);
    }
    // A grid over "Podlazi": a static label column, then name, area, done.
    TKaGrid* MakeGrid(eGridType type, bool fill = true)
    {
        auto* g = new TKaGrid(form);
        g->SetParent(form);
        g->SetBounds(10, 40, 500, 200);
        g->SetGridLineWidth(0);
        g->SetColCount(4);
        g->SetColWidths(0, 60);
        // Each data column is 4 wider than its pattern: 104 for 100, 84 for 80, 64 for 60.
        g->SetColWidths(1, 104);
        g->SetColWidths(2, 84);
        g->SetColWidths(3, 64);
        g->SetDefaultRowHeight(22);
        g->SetReference("Podlazi");
        g->SetReferenceType(type);
        // A star marks static text; the other entries are component names of patterns.
        for (const char* s : {"*Název:", "pNazev", "pPlocha", "pHotovo"}) g->ColControls()->Add(s);
        // With fill false the caller can install handlers first and then makes these two calls
        // itself, in this order.
        if (fill) {
            g->SetColumnObjects();
            g->GetData();
        }
        return g;
    }

    // A plain grid over "Podlazi" with one column of the given pattern.
    TKaGrid* MakeColumnGrid(const char* pattern, int width)
    {
        auto* g = new TKaGrid(form);
        g->SetParent(form);
        g->SetBounds(10, 40, 400, 120);
        g->SetGridLineWidth(0);
        g->SetColCount(1);
        g->SetColWidths(0, width);
        g->SetDefaultRowHeight(22);
        g->SetReference("Podlazi");
        g->ColControls()->Add(pattern);
        g->SetColumnObjects();
        g->GetData();
        return g;
    }

    std::unique_ptr<TKaDataClassObject> data;
    TKaForm* form = nullptr;
    TKaStringEdit* name = nullptr;
    TKaDoubleEdit* area = nullptr;
    TKaCheckBox* done = nullptr;
};
