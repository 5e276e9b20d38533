// The bank's review type REV_QUORVIA: two sections with the bank's
// methodologies, a value, a check and a compute callback of the bank's data
// model, and fifteen pages whose frames the bank edition makes.
//
// The bank's data model builds the type with its behaviour
// (RegisterQuorviaReviewType of bank/model gives BuildReviewTypeQuorvia the
// methodologies and callbacks); the layers above it reach their pieces
// through QuorviaServices(), whose slots their install functions fill at
// start-up (the page factories, the icon loader, the place chooser, the
// protocol's filing). A page factory calls its slot when it runs, so a slot
// filled after the type was built still serves; an empty slot answers
// nothing (no frame).
#pragma once

#include <memory>

#include "model/Posudek.h"

class TKaForm;
class TKaDataClassObject;
struct TObceList;

// What the bank's data model gives its review type.
struct TKaQuorviaBehaviour {
    // The bank's methodologies (each makes its variant on the first call).
    TKaMMethod* (*CostValueMethodology)() = nullptr;
    TKaMMethod* (*ComparisonMethodology)() = nullptr;
    // The output view of the estimate (the type's value callback) and its
    // check.
    TKaReviewValueCallback OutputView = nullptr;
    TKaReviewCheckCallback Check = nullptr;
    // Brings every item an estimate computes from what the valuer entered up
    // to date: the type's hook "compute what follows from the data"
    // (TKaReview::ComputeDerived).
    void (*Compute)(TKaReview* review) = nullptr;
};

// The slots of the layers above the bank's data model.
struct TKaQuorviaServices {
    // Page factories.
    TKaPageFactory CreateQZTitulniStranaPage = nullptr;
    TKaPageFactory CreateQZLVPage = nullptr;
    TKaPageFactory CreateQZNalezPage = nullptr;
    TKaPageFactory CreateQZJednotkyPage = nullptr;
    TKaPageFactory CreateQZJednotkyFuturePage = nullptr;
    TKaPageFactory CreateVecnaTrhPage = nullptr;
    TKaPageFactory CreateVecnaFTrhPage = nullptr;
    TKaPageFactory CreateQZOceneniPozemkuPage = nullptr;
    TKaPageFactory CreatePorovTrhPage = nullptr;
    TKaPageFactory CreateQZVynosPage = nullptr;
    TKaPageFactory CreateQZRekapitulacePage = nullptr;
    TKaPageFactory CreateQZPrilohyPage = nullptr;
    TKaPageFactory CreateQZProtokolyPage = nullptr;
    TKaPageFactory CreateQZSupervizePage = nullptr;
    // Lets the user choose one of several places found for a post code (the
    // list ends with a record whose CastObce is null): answers the chosen
    // place's value + 10000, or below 10000 when cancelled. Empty: no choice.
    int (*PickMunicipality)(const TObceList* places) = nullptr;
    // Files an inspection protocol with the bank's e-filing service, once its
    // PDF and XML are written (the export object holds the PDF): the XML goes
    // under the name of xmlPath with the bytes of the file written (beside
    // xmlPath until the filing is sent). True when the submission was sent
    // and signed. Empty: the sending ends with a box naming both files.
    bool (*FileQZProtocol)(TKaReview* review, TKaDataClassObject* exportObject, const TKaString& xmlPath,
                           const TKaString& written) = nullptr;
};
TKaQuorviaServices& QuorviaServices();

// Builds the bank's review type with the behaviour its data model gives
// and registers it; the type. A type this registry holds already takes the
// callbacks given (its sections stay as they were built). The behaviour is
// kept: a registry cleared since builds the type anew with it
// (GetReviewTypeQuorvia).
TKaMReview* BuildReviewTypeQuorvia(const TKaQuorviaBehaviour& behaviour);
// The bank's review type: the one registered, built anew with its
// behaviour after the registry was cleared; none before the bank's data
// model gave it (RegisterReviewTypes then builds the decree types only).
TKaMReview* GetReviewTypeQuorvia();
// The bank type's window callback (the same steps as the decree types').
TKaForm* OpenReviewWindowQZ(TKaReview* review);

// Page ids of the bank's review pages.
enum : std::int32_t {
    QZ_PAGE_TITULNI_STRANA = 1,
    QZ_PAGE_IDENTIFIKACE = 30,
    QZ_PAGE_MISTOPIS = 3,
    QZ_PAGE_JEDNOTKY = 10,
    QZ_PAGE_JEDNOTKY_F = 19,
    QZ_PAGE_VECNA = 15,
    QZ_PAGE_VECNA_F = 16,
    QZ_PAGE_POZEMKY = 7,
    QZ_PAGE_POROVNAVACI = 14,
    QZ_PAGE_VYNOSOVA = 8,
    QZ_PAGE_VYNOSOVA_F = 18,
    QZ_PAGE_REKAPITULACE = 9,
    QZ_PAGE_PRILOHY = 6,
    QZ_PAGE_PROTOKOLY = 11,
    QZ_PAGE_SUPERVIZE = 12,
};
