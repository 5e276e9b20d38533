// What names a title-deed item (a building, parcel or unit) by its "Index"
// outside the deeds: its parcel-building links ("Vazby"), the cost objects
// that value it ("IdStavbaLV") and the estimate's rows of it (its land row,
// its row among the other structures, its rows of the units tables), which
// hold what the valuer typed there. An item taken out of its deed (cut or
// deleted) has them set aside; the same item put back (a cut one pasted
// back: its "Index" again, into the same estimate) takes them back, so that
// a cut and a paste give the whole item back.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Kalix/core/Kastring.h"

class TKaDataObject;
class TKaObject;
class TKaReview;

struct QZLVReferences {
    std::uint32_t Index = 0xFFFFFFFFu;
    // The estimate they belong to (its Serial); 0: none.
    std::uint64_t Estimate = 0;
    // Links (building "Index", parcel "Index") that named the item.
    struct Link {
        std::uint32_t Building, Parcel;
    };
    std::vector<Link> Links;
    // A cost object's method that valued the item: its place in its bundle
    // and the object's own number (its Serial): the same object must still
    // stand there, not another made meanwhile.
    struct Valuer {
        bool Future;
        unsigned short Object, Method;
        std::uint64_t Serial;
    };
    std::vector<Valuer> Valuers;
    // Copies of the estimate's rows of the item (Own), by the list they were
    // in; set aside, also the rows of the other deed items then: the item's
    // removal may move the estimate's valued building to another one, whose
    // row then goes, and its return moves it back.
    struct Row {
        std::string List;
        std::shared_ptr<TKaDataObject> Data;
        bool Own;
        // Its place in the list then: it comes back there.
        unsigned short At;
    };
    std::vector<Row> Rows;

    bool Empty() const { return Links.empty() && Valuers.empty() && Rows.empty(); }
};

// Calls fn with each method of a cost object that chooses the deed item it
// values ("IdStavbaLV"): the current state's objects, then the future
// state's, each with its place (bundle, object, method) and its entries.
void EachLVValuer(TKaReview* review, const std::function<void(bool future, unsigned short object, unsigned short method,
                                                              TKaObject* valuer, TKaDataObject* input)>& fn);
// What names the item now; nothing is changed.
QZLVReferences LVReferencesOf(TKaReview* review, std::uint32_t index);
// Takes the links of the item out of "Vazby" (as its removal does) and
// answers what named it; the rows and the objects' choices are left to the
// estimate's computation, which drops or re-chooses them.
QZLVReferences SetAsideLVReferences(TKaReview* review, std::uint32_t index);
// Gives the item, back on a deed with its "Index", what named it: a link
// whose parcel (or building) is there and not linked otherwise meanwhile,
// each object still in its place its choice, each row not made anew.
void GiveBackLVReferences(TKaReview* review, const QZLVReferences& references);
// The words that name what names the item ("oceňovaný objekt „Rodinný
// dům“", "vazba na pozemek 215/3", "řádek na záložce Pozemky,
// příslušenství"), joined by commas; empty when nothing does.
TKaString LVReferencesText(TKaReview* review, const QZLVReferences& references);
