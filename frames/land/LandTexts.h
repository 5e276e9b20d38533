// The texts, maxima and bindings of the land frames' rows: classification
// rows of the first tab and the adjustment rows of the building, agricultural
// and forest land tabs, by decree group. Lines of a text are joined by "\n".
#pragma once

#include <vector>

#include "frames/land/FPozemkyBase.h"

namespace landframe {

// The classification rows of the frames of 178/1994 and 295/1995, 279/1997,
// 127/1999, 173/2000 to 452/2003 and 640/2004.
std::vector<ClassRow> ClassRows1();
std::vector<ClassRow> ClassRows2();
std::vector<ClassRow> ClassRows3();
std::vector<ClassRow> ClassRows4();
std::vector<ClassRow> ClassRows6();

// Building land I: the rows of 178/1994 to 127/1999 (group 1, 2 or 3 for
// the frames 1, 2 and 3); of 173/2000 to 325/2002 after the outskirts memo;
// of 540/2002 and 452/2003; of 640/2004.
std::vector<AdjRow> Stav1RowsEarly(int frame);
std::vector<AdjRow> Stav1Rows4();
std::vector<AdjRow> Stav1Rows5();
std::vector<AdjRow> Stav1Rows6();
// Building land II.
std::vector<AdjRow> Stav2RowsEarly(int frame);
std::vector<AdjRow> Stav2Rows4();
std::vector<AdjRow> Stav2Rows5();
std::vector<AdjRow> Stav2Rows6();
// Agricultural land below the distance group (4 rows in frame 1, else 6).
std::vector<AdjRow> ZemRows(int frame);
// Forest land: 9 rows in frames 1 to 3, 11 in frame 4, 13 from frame 5.
std::vector<AdjRow> LesRows(int frame);

// The seven lines of the outskirts memo of 173/2000 and the three that
// replace its lines 3 to 5 under 338/2001 and 325/2002.
extern const char* const kStav1Heading;
extern const char* const kOutskirts[7];
extern const char* const kOutskirtsLater[3];

}  // namespace landframe
