// The ÚRS Praha building-cost catalogue: every "urs*.dat" of the folder set
// in "Adresar URS" is one database (an edition); only the directory of each
// stays in memory, a record is read from its file on request.
//
// A file that cannot be used (missing bytes, a count or offset past its end,
// a wrong header or version) gives a Czech error naming it; a folder with
// such a file gives no catalogue.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Kalix/core/Kadefs.h"
#include "Kalix/core/Kastring.h"

class TKaDataClassObject;

// One directory entry of an ÚRS file.
struct TSmallURSData {
    std::string Code;
    std::uint16_t Jkso1 = 0;
    std::uint8_t Jkso2 = 0;
    std::uint8_t Jkso3 = 0;
    std::uint32_t Jkso4 = 0;
    std::string Nazev;
    std::uint32_t Offset = 0;
};

// One record read at its offset.
struct TTHUUrsItem {
    std::string Popis;
    std::uint32_t Zrn = 0, Hsv = 0, Psv = 0, Mon = 0, Hzs = 0;
    std::uint8_t Units[6] = {};
    std::uint32_t Quantities[6] = {};
    std::uint32_t Parts[59] = {};
};

// One database (file).
struct TURSItem {
    TKaString Path;
    std::uint16_t Version = 0;
    std::string CatalogueName;
    std::uint32_t DirectoryOffset = 0;
    std::uint32_t Reserved = 0;
    std::vector<TSmallURSData> Directory;
    std::vector<std::string> UnitTexts;
};

class TURS {
public:
    // Reads every "urs*.dat" of the folder; the errors of the files left
    // out are collected in Errors().
    void Load(const TKaString& folder);
    // Reads one file from its bytes (path only names it); throws
    // ECatalogueDamaged.
    static TURSItem ReadFile(const std::vector<std::uint8_t>& bytes, const TKaString& path);
    // Reads a record of a file's bytes at the offset; throws ECatalogueDamaged.
    static TTHUUrsItem ReadRecord(const std::vector<std::uint8_t>& bytes, std::uint32_t offset);

    int DatabaseCount() const { return static_cast<int>(FItems.size()); }
    const TURSItem* Database(int db) const;
    const std::vector<TKaString>& Errors() const { return FErrors; }
    void Add(TURSItem item) { FItems.push_back(std::move(item)); }

    // A new DC_THU_ITEM object (the caller owns it) or none; db 255 with
    // record -1: record 0 of the last database.
    TKaDataClassObject* ReadItem(unsigned char db, int record) const;
    std::vector<SelItem> GetCatalogueChoices() const;
    std::vector<SelItem> BuildRecordTree(unsigned char db) const;
    std::vector<SelItem> BuildChoiceTable(unsigned char db) const;
    TKaString GetQuantityLabel(unsigned char db, unsigned code) const;
    TKaString GetUnitText(unsigned char db, unsigned code) const;
    TKaString GetUnitPriceText(unsigned char db, unsigned code) const;
    // Null when the database has no name.
    const char* GetCatalogueName(unsigned char db) const;
    int GetDefaultRecord() const { return 0; }
    TKaString GetRecordName(unsigned char db, int record) const;

private:
    std::vector<TURSItem> FItems;
    std::vector<TKaString> FErrors;
    // Texts of the tree nodes made for groups without names.
    mutable std::vector<std::unique_ptr<std::string>> FNumbers;
    const char* NumberText(unsigned n) const;
};

// Fills the DC_THU_ITEM object from an ÚRS record: JKSO, name, description,
// ZRN, quantities, unit prices, shares (normalised to 100 %) and part prices.
void FillUrsItem(TKaDataClassObject* item, const TSmallURSData& entry, const TTHUUrsItem& record, unsigned char db);
// The rounding of FillUrsItem: the n shares (percent) moved by `diff` in
// steps of 0.0001, given in turn to the shares above zero in index order,
// round after round (a share moved down stops once it is zero or below);
// as fast for a damaged record far off 100 % as for a good one.
void SpreadUrsRounding(double* shares, int n, double diff);

// The ÚRS reader of the folder "Adresar URS", or none when "URS.dat" is not
// there or a file of the folder cannot be read (the errors are shown once in
// one box; a later call reads the folder again once its files changed). The
// first call that loads keeps the reader; later calls give the same one.
TURS* GetURSDatabase();
// Forgets the reader (tests; the next call loads again).
void ResetURSDatabase();

// Start-up: the cost frame's ÚRS catalogue hook over the ÚRS reader (its
// records, names and the browser picking comparables), which reads the
// catalogue at its first use.
void InstallVecnaUrsCatalogue();
