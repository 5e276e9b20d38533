// How much of each statutory table the program holds: per table and decree
// group the rows present, the rows the decree's annex has (where that number
// is known) and what is missing. The counts are taken from the tables
// themselves, so the summary always matches what a valuation can find; the
// annex sizes are the decrees' own. A price resting on a missing row falls
// back to a neutral value and carries its warning (TableNotes.h).
//
// The texts are plain ASCII: the summary goes to a terminal and into the
// README as it stands.
#pragma once

#include <string>
#include <vector>

struct TableCoverageEntry {
    std::string table;    // "Flat unit prices (in a building)"
    std::string group;    // the decree group the table serves: "640/2004", "all decrees"
    unsigned held = 0;    // rows (kinds, bands ...) with their values present
    int annex = -1;       // rows the annex has; -1 when the decrees' size is not known here
    std::string unit;     // what a row is: "rows", "kinds", "bands" ...
    std::string missing;  // what a valuation cannot find; empty when complete
};

// The entries of the tables of the valuation methods, in a fixed order.
std::vector<TableCoverageEntry> StatutoryTableCoverage();

// The entries as a Markdown table (header, one line per entry).
std::string TableCoverageMarkdown(const std::vector<TableCoverageEntry>& entries);

// Whether an entry holds all the rows its annex has.
bool TableCoverageComplete(const TableCoverageEntry& entry);
