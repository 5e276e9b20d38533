// The review types of the ten valuation decrees (REV_VYHLASKA178 ...
// REV_VYHLASKA640), the review and static data classes they share with the
// bank's type, and RegisterReviewTypes, which the shell calls once at
// start-up after the valuation modules have registered their variants.
//
// Windows are made by the shell: the review types' window callbacks reach
// it through ReviewWindowServices(), whose slots the shell fills.
#pragma once

#include <string>
#include <vector>

#include "model/DecreeIndex.h"
#include "model/Posudek.h"

class TKaForm;

extern TKaDataClass DC_REVIEW_DATA;
extern TKaDataClass DC_STATIC_DATA_178;
extern TKaDataClass DC_STATIC_DATA_295;
extern TKaDataClass DC_STATIC_DATA_279;
extern TKaDataClass DC_STATIC_DATA_127;
extern TKaDataClass DC_STATIC_DATA_173;
extern TKaDataClass DC_STATIC_DATA_338;
extern TKaDataClass DC_STATIC_DATA_325;
extern TKaDataClass DC_STATIC_DATA_540;
extern TKaDataClass DC_STATIC_DATA_452;
extern TKaDataClass DC_STATIC_DATA_640;
extern TKaDataClass DC_STATIC_DATA_QZ;

// The data classes register themselves during static initialisation; these
// register them again (a class already registered stays) and take them out
// of the registry, in reverse order.
void RegisterReviewDataClasses();
void UnregisterReviewDataClasses();

// Init hooks.
void ReviewDataDefaults(TKaDataClassObject* data);
void StaticDataDefaults178(TKaDataClassObject* data);
void StaticDataDefaults295(TKaDataClassObject* data);
void StaticDataDefaults279(TKaDataClassObject* data);
void StaticDataDefaults127(TKaDataClassObject* data);
void StaticDataDefaults173(TKaDataClassObject* data);
void StaticDataDefaults338(TKaDataClassObject* data);
void StaticDataDefaults325(TKaDataClassObject* data);
void StaticDataDefaults540(TKaDataClassObject* data);
void StaticDataDefaults452(TKaDataClassObject* data);
void StaticDataDefaults640(TKaDataClassObject* data);
void StaticDataDefaultsQZ(TKaDataClassObject* data);

// Builds the ten decree review types in order and then the bank's type,
// once its data model gave its behaviour (BuildReviewTypeQuorvia). A second
// call creates nothing new.
void RegisterReviewTypes();

// The caption a list of variants gives the variant of the id where the
// variant's own caption is another kind's too (the comparison method's flat,
// garage and chalet beside the cost method's); none otherwise (the list
// shows the variant's own caption).
const char* OwnVariantCaption(const std::string& id);

// A variant id that a registered descriptor names and that no registered
// valuation unit provides.
struct TKaMissingVariant {
    const TKaMReview* Review = nullptr;  // none for a descriptor no section lists
    const TKaMethodDesc* Descriptor = nullptr;
    std::string Id;
};
// Every such id: those of the review types' descriptors in registry order,
// then those of the descriptors no section lists.
std::vector<TKaMissingVariant> FindMissingVariants();
// Start-up, after RegisterReviewTypes: raises EKaException naming every
// missing variant ("neexistující identifikátor varianty metody [id]
// (descriptor, review type)", one line each; the type is left out for a
// descriptor no section lists). A variant id missing from the
// program would make every file naming it unreadable.
void CheckReviewTypeVariants();

// Each builds its type on the first call and returns it afterwards.
TKaMReview* GetReviewTypeVyhlaska178();
TKaMReview* GetReviewTypeVyhlaska295();
TKaMReview* GetReviewTypeVyhlaska279();
TKaMReview* GetReviewTypeVyhlaska127();
TKaMReview* GetReviewTypeVyhlaska173();
TKaMReview* GetReviewTypeVyhlaska338();
TKaMReview* GetReviewTypeVyhlaska325();
TKaMReview* GetReviewTypeVyhlaska540();
TKaMReview* GetReviewTypeVyhlaska452();
TKaMReview* GetReviewTypeVyhlaska640();
// The same by decree index (1..10); none for another index.
TKaMReview* GetDecreeReviewType(unsigned char decreeIndex);

// What the review windows need of the shell. Every slot may stay empty: the
// window callback then skips that step, and without CreateReviewWindow no
// window results.
struct TKaReviewWindowServices {
    // The review the next review window shows.
    void (*SetPendingReview)(TKaReview* review) = nullptr;
    // The data object (and second data object) the next form takes.
    void (*SetPendingFormData)(TKaDataObject* data, TKaDataObject* second) = nullptr;
    // Creates the review window with the side bar (TFPosudekBar).
    TKaForm* (*CreateReviewWindow)() = nullptr;
    // Rebuilds the window's side bar from the review's pages, opening the
    // first when asked.
    void (*UpdateSideBar)(TKaForm* window, bool openFirst) = nullptr;
    // Tells the valuer, once the window shows the review, what reading the
    // stored review took otherwise than the file says so that it keeps the
    // figures it was stored with (none: nothing is told).
    void (*TellStoredReading)(TKaForm* window, TKaReview* review) = nullptr;
    // The page of a decree review's valued objects (none: the page stays
    // empty).
    TKaPageFactory CreateObjectsPage = nullptr;
};

// The page of a decree review: its valued objects by section.
constexpr std::int32_t DECREE_PAGE_OBJEKTY = 1;
constexpr const char* kDecreeObjectsPageCaption = "Oceňované objekty";
TKaReviewWindowServices& ReviewWindowServices();

// The window callback of every review type: hands the review and its review
// data to the next window, creates the review window, notifies the type
// (when it has a notify callback), fills the side bar, opening the first
// page, and tells what reading the stored review took otherwise. Returns
// the window.
TKaForm* OpenReviewWindow(TKaReview* review);
TKaForm* OpenReviewWindow178(TKaReview* review);
TKaForm* OpenReviewWindow295(TKaReview* review);
TKaForm* OpenReviewWindow279(TKaReview* review);
TKaForm* OpenReviewWindow127(TKaReview* review);
TKaForm* OpenReviewWindow173(TKaReview* review);
TKaForm* OpenReviewWindow338(TKaReview* review);
TKaForm* OpenReviewWindow325(TKaReview* review);
TKaForm* OpenReviewWindow540(TKaReview* review);
TKaForm* OpenReviewWindow452(TKaReview* review);
TKaForm* OpenReviewWindow640(TKaReview* review);

// The decree types' value callback: the sum of the alternatives' prices;
// nothing is handed back through `data`.
double SumAlternativePrices(TKaReview* review, TKaDataObject** data);
