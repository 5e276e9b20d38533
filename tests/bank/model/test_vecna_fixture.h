// Bank estimates with cost-value objects, built in the tests: a real bank
// review, objects of its cost section in the current or future state, and
// the rows of the method's input.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "QZTestSupport.h"
#include "bank/model/VecnaTHU.h"
#include "methods/BuildingElements.h"
#include "model/Posudek.h"
#include "support/TestStrings.h"

namespace vecnatest {

using vestora_test::Raw;
// Appends an object of the section to the estimate's bundle ("Objects" or,
// for the future state, "ObjectsF") and attaches it to the review.
inline TKaObject* AddObject(TKaReview* review, const char* sectionName = "ObjektyQZ", bool future = false)
{
    auto* object = new TKaObject();
    object->GetData()->SetString("Section id", TKaString(sectionName));
    review->GetReviewData()->GetBundle(future ? "ObjectsF" : "Objects")->Insert(object);
    object->AttachToReview(review);
    return object;
}

inline TKaDataObject* AddRow(TKaDataObject* owner, const char* list, TKaDataClass* cls)
{
    auto* row = new TKaDataClassObject(cls);
    owner->GetList(list)->Insert(row);
    return row;
}

inline void SetFormula(TKaDataObject* row, const char* item, const char* text)
{
    row->SetExpression(item, TKaExpression(text));
}

// A floor of the kind with its built-up and usable area formulas.
inline TKaDataObject* AddFloor(TKaDataObject* input, unsigned char type, const char* area, const char* usable = "0")
{
    TKaDataObject* floor = AddRow(input, "Podlazi", &DC_PODLAZI_VECNA);
    floor->SetByte("Typ", type);
    SetFormula(floor, "Plocha", area);
    SetFormula(floor, "Uzitna_plocha", usable);
    return floor;
}

inline TKaDataObject* AddVolume(TKaDataObject* input, const char* volume)
{
    TKaDataObject* row = AddRow(input, "OP", &DC_OP);
    SetFormula(row, "OP", volume);
    return row;
}

// A construction of the volume share (standard, whole).
inline TKaDataObject* AddConstruction(TKaDataObject* input, double share, const char* name = "")
{
    TKaDataObject* c = AddRow(input, "Vybaveni", &DC_VECNA_VYBAVENI_ITEM);
    c->SetDouble("ZP", share);
    c->SetString("Název konstrukce", TKaString(name));
    return c;
}

inline TKaDataObject* Construction(TKaDataObject* input, unsigned short index)
{
    return input->GetList("Vybaveni")->GetItem(index)->GetInternalData();
}

// A bank estimate of the property type and valuation kind with one cost-value
// object of the current state.
class VecnaEstimate : public ::testing::Test {
protected:
    void SetUp() override
    {
        review = qztest::NewEstimate();
        Estimate()->SetWord("Typ nemovitosti", 11);
        Estimate()->SetDword("Typ stavby", 1);
        object = AddObject(review.get());
        ASSERT_EQ(object->GetMethodCount(), 1);
        method = object->GetMethod(0);
        input = method->GetInputData();
    }
    TKaDataObject* Estimate() { return review->GetReviewData(); }
    TKaDataObject* Result() { return method->GetResultData(); }
    // Empties the constructions (a new method has one).
    void NoConstructions() { input->GetList("Vybaveni")->Clear(); }
    double Calculate()
    {
        record = MethodPriceResult();
        return method->Calculate(record);
    }
    // A building of 300 m3 at 5 000 Kč/m3 with three constructions of 50,
    // 30 and 20 % and 20 % wear.
    void StandardBuilding()
    {
        input->SetDouble("Jedn_cena", 5000.0);
        AddVolume(input, "300");
        NoConstructions();
        AddConstruction(input, 50.0, "1. Základy");
        AddConstruction(input, 30.0, "2. Zdivo");
        AddConstruction(input, 20.0, "3. Střecha");
        input->SetDouble("Opotrebeni.Opotrebeni", 20.0);
    }

    std::unique_ptr<TKaReview> review;
    TKaObject* object = nullptr;
    TKaMethod* method = nullptr;
    TKaDataObject* input = nullptr;
    MethodPriceResult record;
};

}  // namespace vecnatest
