// The place of a title deed (region, district, municipality, cadastral area,
// their official codes, street and orientation number) as the title-deed
// frame and the multi-deed frame show it: the panel's controls and the
// cascade through the review's town lexicon. A choice of a region selects the
// first district, its first municipality and its first cadastral area in
// turn; a typed "Kód kú:" fills all of them.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "Kalix/core/Kadefs.h"
#include "Kalix/core/Kastring.h"

class TComponent;
class TWinControl;
class TKaDataObject;
class TKaIntEdit;
class TKaPanel;
class TKaReview;
class TKaSelection;
class TKaStringEdit;
class TCOMILexikonT;
struct TStrCode;

class TQZLVPlace {
public:
    // Builds the panel on the parent; the controls are the owner's, so they
    // bind the owner's data object. kuTextItem is the item that takes the
    // area's name ("KU TXT" of a deed, "Katastrální území txt" of a review).
    TQZLVPlace(TComponent* owner, TWinControl* parent, int top, int width, const char* kuTextItem);

    TKaPanel* KaPanel = nullptr;
    TKaSelection* KaSelection4 = nullptr;  // "Kraj:"
    TKaSelection* KaSelection6 = nullptr;  // "Okres:"
    TKaSelection* KaSelection7 = nullptr;  // "Obec:"
    TKaSelection* KaSelection8 = nullptr;  // "Katastrální území:"
    TKaIntEdit* KaIntEdit3 = nullptr;      // "Kód kú:"
    TKaIntEdit* KaIntEdit1 = nullptr;      // "Kód obce:"
    TKaStringEdit* KaStringEdit2 = nullptr;  // "Kód okresu:"
    TKaStringEdit* KaStringEdit3 = nullptr;  // "Kód kraje:"
    TKaStringEdit* KaStringEdit8 = nullptr;  // "Ulice:"
    TKaStringEdit* KaStringEdit9 = nullptr;  // "č.o.:"

    // The data the panel edits and the review whose lexicon it asks.
    std::function<TKaDataObject*()> Data;
    std::function<TKaReview*()> Review;
    // After a cadastral area was chosen and its names written.
    std::function<void()> AreaChosen;
    // After "Ulice" or "ČO" was edited by the user.
    std::function<void()> StreetEdited;
    // The title-deed frame's municipality 536032 offers only its one area.
    bool SingleAreaOf536032 = false;

    // Takes the choices' tables from the review's lexicon again and shows the
    // stored place with them (after the review became known).
    void ReadAgain();

private:
    TCOMILexikonT* Lexicon();
    // A choice table of a lexicon list (renaming the cadastral areas when
    // asked); none without a lexicon.
    SelItem* Table(const std::vector<TStrCode>& list, bool rename);
    void RegionChosen(std::uint32_t region);
    void DistrictChosen(std::uint32_t district);
    void MunicipalityChosen(std::uint32_t municipality);
    void AreaChosenByUser(std::uint32_t area);
    void CodeTyped(std::uint32_t code, bool loading);
    // Selects the first entry of the choice as a user change.
    static void SelectFirst(TKaSelection* choice);
    const char* FKUText;
};

// A new choice table of the rows (or of a lexicon list, key the code), ended
// by the end entry; the caller frees it with delete[].
SelItem* LVChoiceTable(const std::vector<SelItem>& rows);
SelItem* LVChoiceTable(const std::vector<TStrCode>& list);

// The lexicon's lists, without the closing entry; empty on any failure.
std::vector<TStrCode> LVRegions(TCOMILexikonT& lexicon);
std::vector<TStrCode> LVDistricts(TCOMILexikonT& lexicon, std::uint8_t region);
std::vector<TStrCode> LVMunicipalities(TCOMILexikonT& lexicon, std::uint8_t region, std::uint8_t district);
std::vector<TStrCode> LVCadastralAreas(TCOMILexikonT& lexicon, std::uint32_t municipality);
std::vector<TStrCode> LVMunicipalityParts(TCOMILexikonT& lexicon, std::uint32_t municipality);

// A text kept for the rest of the run, for choice tables that point at it.
const char* LVKeptText(const TKaString& text);

// The parts of a municipality a building's choice offers: the lexicon's
// parts, then every part the buildings name that the lexicon does not list
// (one the cadastre gave a verified building stays offered and chosen).
std::vector<TStrCode> LVPartsWithBuildings(std::vector<TStrCode> parts, const std::vector<TKaDataObject*>& buildings);

// The part a new building takes: the one named as the deed's cadastral
// area, else the first; none when the municipality has none.
const TStrCode* LVDefaultPart(const std::vector<TStrCode>& parts, const TKaString& areaName);

// A building's part of the municipality, kept across a reset of its deed's
// verification.
struct TLVBuildingPart {
    TKaDataObject* Building;
    std::uint32_t Code;
    TKaString Text;
};
std::vector<TLVBuildingPart> LVBuildingParts(TKaDataObject* deed);
// After the deed's place changed (its verification reset with the
// buildings' parts): a building whose part is still one of the
// municipality's gets it back, any other takes the default part, so that
// no building is left without a part it can be verified by.
void LVGiveBuildingsParts(TKaDataObject* deed, const std::vector<TStrCode>& parts,
                          const std::vector<TLVBuildingPart>& kept);
