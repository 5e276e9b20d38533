// A review of a test review type whose objects section holds one descriptor
// offering the structure kinds that take part in the marketability choice,
// under any decree code asked for.
#pragma once

#include <map>
#include <memory>
#include <utility>

#include <gtest/gtest.h>

#include "FakeLexikon.h"
#include "methods/BuildingElements.h"
#include "methods/MarketabilityCoefficient.h"
#include "methods/PriceIndex.h"
#include "model/Posudek.h"
#include "model/ReviewTypes.h"
#include "support/ScopedHook.h"

namespace testing_review {

inline void InputDefaults(TKaDataClassObject* o)
{
    o->CreateDataObject("KP");
}

inline TKaDataClass& InputClass()
{
    static DataItem items[] = {
        {"KP", DT_DATA_OBJECT, &DC_KP, 0, 0, 1, nullptr},
        {"Typ", DT_BYTE, 0, 0, 0, 1, nullptr},
        {"Typ stavby", DT_BYTE, 0, 0, 0, 1, nullptr},
        {"Objekt", DT_BYTE, 0, 0, 0, 1, nullptr},
        {"Vybaveni", DT_LIST, &DC_VYBAVENI_ITEM, 0, 0, 1, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    static TKaDataClass cls("DC_TEST_KP_STRUCTURE", 0, items, 0, InputDefaults, nullptr, false);
    return cls;
}

// The calculation of the test variants: the equipment coefficient over a
// base price of 1,000.
inline double Calculation(TKaMethod* method, MethodPriceResult& record, TKaDataObject* result)
{
    record.K4 = EquipmentEvaluation(method, result, MethodDecreeIndex(method));
    record.CoefficientPrice = 1000.0;
    return 1000.0 * record.K4;
}

inline LexResult MakeLexikon(std::shared_ptr<ILexikon>& out)
{
    out = std::make_shared<FakeLexikon>();
    return LEX_OK;
}

// The catalogue of the tests: one review type with an objects section and a
// land section sharing one descriptor; variants made on demand.
struct Catalogue {
    TKaMReview* type;
    TKaMSection* objects;
    TKaMSection* land;
    TKaMethodDesc* descriptor;
    std::map<std::pair<unsigned, unsigned>, TKaMVariant*> variants;

    // The catalogue, built anew when the registry was cleared since.
    static Catalogue& Get()
    {
        static std::unique_ptr<Catalogue> c;
        if (!c || c->generation != TKaRegReviewHierarchy::Generation())
            c.reset(new Catalogue);
        return *c;
    }

    TKaMVariant* Variant(unsigned kind, unsigned char decreeCode)
    {
        TKaMVariant*& v = variants[{kind, decreeCode}];
        if (!v) {
            v = new TKaMVariant("TestVariant", static_cast<unsigned short>(kind), 0, "Test", "Test", "Test",
                                decreeCode, &InputClass(), &DC_VYBAVENI_V, nullptr, nullptr, Calculation);
            descriptor->Variants.push_back(v);
        }
        return v;
    }

private:
    unsigned generation = TKaRegReviewHierarchy::Generation();

    Catalogue()
    {
        type = new TKaMReview(990, "REV_TEST_METHODS", "Test", "Test", nullptr);
        type->ReviewDataClass = &DC_REVIEW_DATA;
        type->DefaultReviewData = new TKaDataClassObject(&DC_REVIEW_DATA);
        objects = new TKaMSection("TestObjekty", "SG_OBJEKTY", "Objekty", "Objekty");
        land = new TKaMSection("TestPozemky", "SG_POZEMKY", "Pozemky", "Pozemky");
        descriptor = new TKaMethodDesc("TestOb", "Cena");
        objects->Descriptors.push_back(descriptor);
        land->Descriptors.push_back(descriptor);
        type->Sections.push_back(objects);
        type->Sections.push_back(land);
        Variant(0, 10);  // a descriptor needs a variant
    }
};

class ReviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        factoryHook = vestora_test::ScopedHook(SetReviewLexikonFactory, MakeLexikon);
        review.reset(new TKaReview(Catalogue::Get().type));
        review->GetReviewData()->SetDword("Kód obce", 110050);
    }
    void TearDown() override
    {
        review.reset();
    }

    // A new structure of the kind under the decree code, in the objects
    // section (or the land section) of the first alternative.
    TKaMethod* AddStructure(unsigned kind, unsigned char decreeCode, unsigned char type = 0,
                            bool landSection = false)
    {
        Catalogue& c = Catalogue::Get();
        TKaMVariant* variant = c.Variant(kind, decreeCode);
        TKaObject* object = review->GetAlternative(0)->AddObject(landSection ? c.land : c.objects);
        TKaMethod* method = object->GetMethod(0);
        method->SetVariant(variant);
        method->GetInputData()->SetByte("Typ", type);
        return method;
    }

    std::unique_ptr<TKaReview> review;
    vestora_test::ScopedHook factoryHook;
};

}  // namespace testing_review
