// What a bank estimate computes from what the valuer entered: one routine
// brings every derived item up to date, so that the pages, the outputs and
// the bank's XML read one figure whichever pages were shown. It is the bank
// review type's hook "compute what follows from the data"
// (TKaReview::ComputeDerived), which the review runs itself.
#pragma once

class TKaReview;

// Brings every derived item of a bank estimate up to date, in this order:
//  1. the objects it values with (the cost object of each state its pages
//     value, made when missing, and the comparison object, made unused when
//     missing: the comparison counts once the valuer adds a comparable or
//     ticks "Použít v ocenění") and their flags;
//  2. what follows from the property type (the XML's codes of the kind of
//     property, land's state and its flood insurance, each cost input's
//     copy of the type, the house type's name);
//  3. whether each deed's unit lies in a building without a number or under
//     construction ("IsStavbaRozestav", from its building's kind), then the
//     copy of the title deeds' used items (the valued building, the land
//     rows, the other structures, the units table);
//  4. the totals of the floors, the rooms, the front gardens, the averages
//     of the comparables of a building, the units' prices (unless the valuer
//     typed a unit's price) and the units table's totals;
//  5. the wear that follows from a record's method and ages (a wear typed by
//     hand stays), rounded once to two decimals;
//  6. the supervision's property coefficient while "Určit koeficient
//     nemovitosti automaticky" is ticked (from the property type, the
//     municipality and the wear of step 5);
//  7. the other structures' costs and values of every cost object;
//  8. the land page's accessories' costs and values;
//  9. the inspection protocols' completion computed from their
//     constructions (one estimated by hand stays);
// 10. the attachments' size;
// 11. every cost object's price, then the comparison's default coefficients
//     and areas (which read the areas those prices settle), and the
//     comparison's value only while it counts;
// 12. the sent purchase values (unless stated by hand);
// 13. the recapitulation with every object's price;
// 14. the price indicators.
// The review runs it when it is read (on the copy an output is built from
// too), when it is made or imported, and once after every edit; pages and
// dialogs only show what it computed. It writes only values that differ,
// and the rows of a list it keeps stay the same objects, so that a computed
// estimate stays as it is. A review of another type is left alone.
void ComputeEstimate(TKaReview* review);
