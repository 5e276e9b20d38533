// The bank's cost value by price indicators ("Věcná hodnota dle THU"): the
// methodology "Věcná hodnota" with its one variant "Vecna THU" (kind 210) in
// the cost section of the bank review type, its six data classes, the
// building-type table that drives the construction list, the flat-layout
// texts and the calculation.
//
// A building is valued from a unit price (taken from a building-cost
// catalogue or entered by hand) times its built-up volume; a flat or a
// non-residential space from its converted floor area. The price is spread
// over the constructions by their volume shares, adjusted for the equipment
// standard of each, for the degree of completion and for wear.
//
// The building-cost catalogues (RTS, ÚRS) belong to the tools: the method
// reaches them through TVecnaRtsCatalogue, which may be absent. Without it a
// new method has no default catalogue record and the unit price is the one
// entered.
//
// The data classes register themselves, in the order declared below, when
// the program starts; ReleaseVecnaTHUDataClasses takes them out again in the
// reverse order (with the report's preparation record, PrepareDataVecna.h).
#pragma once

#include <cstdint>
#include <vector>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kadefs.h"
#include "Kalix/core/Kastring.h"
#include "model/Posudek.h"

// The variant kind of the bank's cost value "Vecna THU".
constexpr unsigned short kCostKind = 210;

// One construction (building element) of the building.
extern TKaDataClass DC_VECNA_VYBAVENI_ITEM;
// One other structure (outbuilding, fence, paving) valued apart.
extern TKaDataClass DC_VECNA_OSTATNI;
// One floor with its rooms.
extern TKaDataClass DC_PODLAZI_VECNA;
// The method's input ("DC VECNA THU", stored under that name).
extern TKaDataClass DC_VECNA_THU;
// One printed line of two described constructions (not stored).
extern TKaDataClass DC_KONSTRUKCE_TISK;
// The method's result ("DC VECNA THU V"; nothing stored).
extern TKaDataClass DC_VECNA_THU_V;
// One record of a building-cost catalogue, as the catalogue browsers hand it
// over ("Urs_objekty" of the input).
extern TKaDataClass DC_THU_ITEM;

// The six classes of the method in registration order (DC_THU_ITEM, the
// catalogues' record, registers before them).
const std::vector<TKaDataClass*>& VecnaTHUDataClasses();
// Registers every class of the method (and the report's preparation class)
// that is not registered; the classes register themselves at start-up.
void RegisterVecnaTHUDataClasses();
// Frees the report's shared preparation record and takes the classes out of
// the registry, in the reverse order.
void ReleaseVecnaTHUDataClasses();

// Default hooks of the classes.
void DC_VECNA_VYBAVENI_ITEM_Defaults(TKaDataClassObject* o);
void DC_VECNA_OSTATNI_Defaults(TKaDataClassObject* o);
void DC_PODLAZI_VECNA_Defaults(TKaDataClassObject* o);
void DC_VECNA_THU_Defaults(TKaDataClassObject* o);
void DC_VECNA_THU_V_Defaults(TKaDataClassObject* o);
// A catalogue record: indices, weight and coefficient 1, characteristic 9.
void ThuItemDefaults(TKaDataClassObject* o);

// ---------------------------------------------------------------------------
// Building-cost catalogues

// The RTS catalogue as the method's defaults need it; installed by the tools.
class TVecnaRtsCatalogue {
public:
    virtual ~TVecnaRtsCatalogue() = default;
    // The default record of a database of the catalogue.
    virtual std::uint32_t DefaultRecord(unsigned char database) = 0;
    // The first construction-material characteristic of a record.
    virtual unsigned char FirstMaterial(unsigned char database, std::uint32_t record) = 0;
    // The records of a database as a choice table (groups by level), ended
    // by SEL_END; the caller frees it with delete[]. Texts live as long as
    // the catalogue.
    virtual SelItem* BuildChoiceTable(unsigned char database) = 0;
    // The default characteristic of a record (the first one it prices).
    virtual unsigned char GetDefaultKmch(unsigned char database, std::uint32_t record) = 0;
    // The characteristics the record prices, as a choice table (delete[]).
    virtual SelItem* GetKmchChoices(unsigned char database, std::uint32_t record) = 0;
    // The unit price of the record for the characteristic (Kč per unit).
    virtual double GetValue(unsigned char database, std::uint32_t record, unsigned char kmch) = 0;
    // The unit of the record's price ("m3", "m2" ...); empty for no record.
    virtual TKaString GetUnitText(unsigned char database, std::uint32_t record) = 0;
};
// Installs the catalogue (none: absent); answers the one installed before.
TVecnaRtsCatalogue* SetVecnaRtsCatalogue(TVecnaRtsCatalogue* catalogue);
TVecnaRtsCatalogue* VecnaRtsCatalogue();

// The ÚRS catalogue as the cost frame needs it; installed by the tools.
class TVecnaUrsCatalogue {
public:
    virtual ~TVecnaUrsCatalogue() = default;
    virtual std::uint32_t GetDefaultRecord() = 0;
    // The records of a database as a choice table (delete[]).
    virtual SelItem* BuildChoiceTable(unsigned char database) = 0;
    virtual TKaString GetRecordName(unsigned char database, std::uint32_t record) = 0;
    // The catalogue's browser in the mode that picks comparable properties
    // into the list (DC_THU_ITEM rows), with the record preselected.
    virtual void BrowseComparables(TKaList* target, std::uint32_t preselect) = 0;
};
TVecnaUrsCatalogue* SetVecnaUrsCatalogue(TVecnaUrsCatalogue* catalogue);
TVecnaUrsCatalogue* VecnaUrsCatalogue();
// Where the two catalogues come from while none is installed: asked at each
// use (none: absent), so a catalogue put into its folder while the program
// runs is found by the next use.
void SetVecnaCatalogueLookup(TVecnaRtsCatalogue* (*rts)(), TVecnaUrsCatalogue* (*urs)());
// Whether a cost frame found the RTS or the ÚRS catalogue in this run (both
// start false; the cost frame sets them). A new method's price database
// ("Zpusob") is 0 RTS when RTS was found, else 1 ÚRS when ÚRS was, else 2.
void SetVecnaCataloguesFound(bool rts, bool urs);
bool VecnaRtsFound();
bool VecnaUrsFound();

// ---------------------------------------------------------------------------
// The methodology and its variant

// The methodology "Věcná hodnota" (kind 1) holding the variant "Vecna THU".
// The first call creates the variant (which registers itself) and the
// methodology; later calls answer the same methodology (a new one after the
// catalogue was cleared, with the same variant registered again). The bank's
// review type takes it when it is registered (RegisterQuorviaReviewType).
TKaMMethod* CostValueTHUMethodology();
// The program-wide variant (none before the first CostValueTHUMethodology).
TKaMVariant* VecnaTHUVariant();

// The method has no consistency rules of its own: adds nothing, answers 0.
int CheckVecnaTHU(TKaMethod* method, TKaConsistList& list);
// The frame of the method. The cost frame unit installs its creator (which
// also stores the variant's decree index 0 in the owner window); without one
// there is no frame.
TFrame* CreateVecnaTHUFrame(TKaMethod* method, TKaForm* owner);
TKaVariantFrameFactory SetVecnaTHUFrameCreator(TKaVariantFrameFactory creator);
// The cost value of the method's input into the result object (none: a
// scratch result) and the record; answers the price.
double CalculateVecnaTHU(TKaMethod* method, MethodPriceResult& record, TKaDataObject* result);

// ---------------------------------------------------------------------------
// Tables and texts

// One row of the building-type table: group headers have the key SEL_GROUP,
// group ends SEL_GROUP_END and the table ends with SEL_END; those rows have
// group 255.
struct VecnaBuildingType {
    std::uint32_t Key;
    unsigned char Group;
    unsigned char Index;          // element-table index of the group's tables
    unsigned char Constructions;  // number of constructions
    const char* Name;
};
const VecnaBuildingType* VecnaBuildingTypes();
// A new choice table of the building types (the caller frees it with
// delete[]): group -1 or 255 every row, headers and group ends included;
// another group the rows of that group.
SelItem* BuildingTypeChoiceTable(int group);
// The element-table index of the first row with the key; 0 when none.
unsigned char BuildingTypeIndex(std::uint32_t key);
// The group of the first row with the key (the holiday cottages of group 3
// with 26 constructions give 2); 0 when none.
unsigned char BuildingTypeGroup(std::uint32_t key);
// The number of constructions of the first row with the key; 0 when none.
unsigned char BuildingTypeConstructions(std::uint32_t key);

// Flat layouts keyed 0-15 (15 "jiný": composed from the counts).
const SelItem* FlatTypeCodes();
// Construction method ("ZpusobProvedeni") and budget relevance
// ("RelevantnostRozpoctu") of the house data.
const SelItem* ConstructionMethodChoices();
const SelItem* BudgetRelevanceChoices();
// The house types of the house data ("AdditionalLD.SelTyp domku"), 99 "jiný".
const SelItem* HouseTypeChoices();
// "AdditionalLD.Typ domku" := the name of the chosen house type; the text
// the valuer typed for "jiný" (99) stays.
void ApplyHouseTypeText(TKaDataObject* input);
// The floor of a unit: 101-105 "1. PP" to "5. PP", 1-59 "1. NP" to "59. NP";
// empty for other codes.
TKaString FloorText(unsigned code);

// "3+1", "2+kk", "3+1+kk"; a count of 0xFFFF (none) counts as 0.
TKaString FormatFlatLayout(unsigned rooms, unsigned kitchens, bool kitchenette);
// The layouts of the flats of a family house from the input's "AdditionalQZ",
// stored in its "Typy bytových jednotek" and answered; empty without data.
TKaString FlatTypesText(TKaDataObject* data);
// Fills the text items of a DC_QZ_ADDITIONAL object from its codes.
void RefreshAdditionalTexts(TKaDataObject* additional);
