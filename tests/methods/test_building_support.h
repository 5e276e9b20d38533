// What the tests of buildings, halls, flats, engineering structures, the
// income method and multi-building objects share: a review of a decree's
// own review type with a town lexicon that needs no database, methods added
// to its objects by variant id, and rows of the building inputs.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "FakeLexikon.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "methods/BudovyAHaly.h"
#include "methods/BuildingElements.h"
#include "methods/BytyVBudovach.h"
#include "methods/Multistavba.h"
#include "methods/VynosovaMetoda.h"
#include "model/DecreeIndex.h"
#include "model/Posudek.h"
#include "model/ReviewTypes.h"
#include "support/ScopedHook.h"

namespace building_test {

inline LexResult MakeFakeLexikon(std::shared_ptr<ILexikon>& out)
{
    out = std::make_shared<FakeLexikon>();
    return LEX_OK;
}

// A stand-in for a structure valued by another unit: its input "Cena" is the
// price, "Chyba" makes its check report an error, "Varovani" a warning. The
// calculation fills the stage prices of the record from "Cena" too.
inline TKaDataClass& PricedInputClass()
{
    static DataItem items[] = {
        {"Cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
        {"Chyba", DT_BOOL, 0, 0, 0, 1, nullptr},
        {"Varovani", DT_BOOL, 0, 0, 0, 1, nullptr},
        {"Rozloha", DT_DOUBLE, 0, 0, 0, 1, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    static TKaDataClass cls("DC_TEST_PRICED", 0, items, 0, nullptr, nullptr, false);
    return cls;
}

inline int PricedCheck(TKaMethod* method, TKaConsistList& list)
{
    if (method->GetInputData()->GetBool("Chyba"))
        list.AddError("Chyba stavby.", "Cena");
    if (method->GetInputData()->GetBool("Varovani"))
        list.AddWarning("Varování stavby.", "Cena");
    return 0;
}

inline double PricedCalculation(TKaMethod* method, MethodPriceResult& record, TKaDataObject*)
{
    const double price = method->GetInputData()->GetDouble("Cena");
    record.Count = 1;
    record.Mask = MPR_CC;
    record.TotalPrice = price;
    record.PriceBeforeDepreciation = price;
    record.AdjustedPrice = price;
    record.TotalPriceWithoutKP = price;
    record.PriceBeforeDepreciationWithoutKP = price;
    record.CoefficientPrice = price;
    return price;
}

// The stand-in variant (not registered under a decree's id).
inline TKaMVariant* PricedVariant()
{
    static TKaMVariant* v = new TKaMVariant("Test priced structure", 900, 0, "Test", "Test", "Test", 10,
                                            &PricedInputClass(), nullptr, PricedCheck, nullptr, PricedCalculation);
    return v;
}

class DecreeReviewTest : public ::testing::Test {
protected:
    void SetUp() override { lexikonFactory = vestora_test::ScopedHook(SetReviewLexikonFactory, MakeFakeLexikon); }
    void TearDown() override
    {
        review.reset();
        lexikonFactory.Restore();
    }

    // A new review of the decree's review type with K5 1.0.
    TKaReview* NewReview(unsigned char decree)
    {
        RegisterFlatAccessoryDescriptors();
        RegisterIncomeAdminDescriptors();
        InitMultiBuildingModule();
        review.reset(new TKaReview(GetDecreeReviewType(decree)));
        review->GetReviewData()->SetDouble("Koeficient K5", 1.0);
        this->decree = decree;
        return review.get();
    }

    // A new object of the section (group "SG_OBJEKTY" by default) whose
    // method gets the variant of the id.
    TKaMethod* AddMethod(const std::string& variantId, const char* group = "SG_OBJEKTY", bool listed = true)
    {
        if (!review)
            NewReview(10);
        TKaMSection* section = review->GetReviewType()->FindSectionByGroup(group);
        EXPECT_NE(section, nullptr) << group;
        TKaObject* object = review->GetAlternative(0)->AddObject(section);
        TKaMethod* method = object->GetMethod(0);
        TKaMVariant* variant = TKaRegReviewHierarchy::FindVariant(variantId.c_str());
        EXPECT_NE(variant, nullptr) << variantId;
        if (listed) {
            EXPECT_TRUE(method->Descriptor && method->Descriptor->IndexOfVariant(variant) >= 0) << variantId;
        }
        method->SetVariant(variant);
        return method;
    }

    // A method of the stand-in variant in a new object of the section.
    TKaMethod* AddPriced(double price, const char* group = "SG_OBJEKTY")
    {
        TKaMSection* section = review->GetReviewType()->FindSectionByGroup(group);
        TKaObject* object = review->GetAlternative(0)->AddObject(section);
        TKaMethod* method = object->GetMethod(0);
        method->SetVariant(PricedVariant());
        method->GetInputData()->SetDouble("Cena", price);
        return method;
    }

    std::unique_ptr<TKaReview> review;
    unsigned char decree = 10;
    vestora_test::ScopedHook lexikonFactory;
};

// A new object outside the review's alternatives holding one method of the
// stand-in variant priced at `price` (an accessory or a part).
inline TKaObject* NewPricedObject(double price, bool error = false, bool warning = false)
{
    auto* object = new TKaObject();
    auto* method = new TKaMethod(object);
    object->Methods.Insert(method);
    method->SetVariant(PricedVariant());
    method->GetInputData()->SetDouble("Cena", price);
    method->GetInputData()->SetBool("Chyba", error);
    method->GetInputData()->SetBool("Varovani", warning);
    return object;
}

// A new object outside the review with one method of the registered variant.
inline TKaObject* NewObjectWithVariant(const char* variantId)
{
    auto* object = new TKaObject();
    auto* method = new TKaMethod(object);
    object->Methods.Insert(method);
    method->SetVariant(TKaRegReviewHierarchy::FindVariant(variantId));
    return object;
}

// Appends a row holding the object (taken over) to a list of DC_MULTI_ITEM.
inline TKaDataObject* AddObjectRow(TKaDataObject* input, const char* list, TKaObject* object, const char* name = "")
{
    auto* row = new TKaDataClassObject(&DC_MULTI_ITEM);
    row->SetString("Nazev", TKaString(name));
    row->SetBasic("Object", object);
    input->GetList(list)->Insert(row);
    return row;
}

inline TKaDataObject* AddStorey(TKaDataObject* input, unsigned char idx, const char* area, double height)
{
    auto* row = new TKaDataClassObject(&DC_PODLAZI);
    row->SetByte("Idx", idx);
    row->SetExpression("Plocha", TKaExpression(area));
    row->SetDouble("Vyska", height);
    row->SetByte("Pristavba", 255);
    input->GetList("Podlazi")->Insert(row);
    return row;
}

inline TKaDataObject* AddSpace(TKaDataObject* input, const char* volume, unsigned char idx = 0,
                               unsigned char type = 0)
{
    auto* row = new TKaDataClassObject(&DC_OP);
    row->SetByte("Idx", idx);
    row->SetByte("Typ", type);
    row->SetExpression("OP", TKaExpression(volume));
    row->SetByte("Pristavba", 255);
    input->GetList("OP")->Insert(row);
    return row;
}

inline TKaDataObject* AddArea(TKaDataObject* input, const char* list, const char* area)
{
    auto* row = new TKaDataClassObject(&DC_PLOCHA);
    row->SetExpression("Plocha", TKaExpression(area));
    input->GetList(list)->Insert(row);
    return row;
}

// An equipment row of construction `c` with the share `podil` of its volume
// share `zp` at the level flag `level` (1 below standard, 2 standard, 3 above).
inline TKaDataObject* AddEquipment(TKaDataObject* input, unsigned char c, unsigned char podil, double zp, int level)
{
    auto* row = new TKaDataClassObject(&DC_VYBAVENI_ITEM);
    row->SetByte("Konstrukce", c);
    row->SetByte("Podil", podil);
    row->SetDouble("ZP", zp);
    row->SetBool("S2", false);
    row->SetBool(TKaString().PrintF("S%d", level).c_str(), true);
    input->GetList("Vybaveni")->Insert(row);
    return row;
}

// An equipment table of one standard construction: K4 1.0.
inline void StandardEquipment(TKaDataObject* input) { AddEquipment(input, 0, 100, 100.0, 2); }

// The texts of the findings, one per line, with their level.
inline std::string Findings(const TKaConsistList& list)
{
    std::string out;
    for (const TKaConsistItem& item : list.Items) {
        out += item.Type == ciError ? "E:" : item.Type == ciWarning ? "W:" : "I:";
        out += item.Message.c_str();
        out += "@";
        out += item.Reference.c_str();
        out += "\n";
    }
    return out;
}

inline bool HasFinding(const TKaConsistList& list, EKaConsistItemType type, const char* text, const char* where)
{
    for (const TKaConsistItem& item : list.Items)
        if (item.Type == type && item.Message == text && item.Reference == where)
            return true;
    return false;
}

}  // namespace building_test
