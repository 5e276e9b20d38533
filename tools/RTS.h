// The RTS Brno building-cost catalogue: every "rts*.dat" of the folder set in
// "Adresar RTS" is one database, held whole in memory. Load collects a Czech
// error naming each file that cannot be used.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Kalix/core/Kadefs.h"
#include "Kalix/core/Kastring.h"

class TKaDataClassObject;

// One record (a building type; its level places it in the tree).
struct TRTSRecord {
    std::uint8_t Level = 0;
    std::string Name;
    std::string Jkso;
    std::uint32_t Prices[10] = {};   // Kč per unit for the characteristics 0-9
    std::uint16_t Unit = 0;          // 0-3
    std::uint16_t ShareTable = 0;    // low byte: table index, 0xFF none
    std::uint16_t NameRow = 0;
};

// One share table: value(k, j) in tenths of a percent.
struct TRTSShareTable {
    std::uint16_t Values[10][59] = {};
};

// One database (file).
struct TRTSItem {
    TKaString Path;
    std::string Title;
    std::uint16_t Reserved = 0;
    std::vector<TRTSRecord> Records;
    std::vector<TRTSShareTable> Shares;
    std::vector<std::array<std::string, 9>> NameRows;
};

class TRTS {
public:
    void Load(const TKaString& folder);
    static TRTSItem ReadFile(const std::vector<std::uint8_t>& bytes, const TKaString& path);

    int DatabaseCount() const { return static_cast<int>(FItems.size()); }
    const TRTSItem* Database(int db) const;
    const std::vector<TKaString>& Errors() const { return FErrors; }
    void Add(TRTSItem item) { FItems.push_back(std::move(item)); }

    // A new DC_THU_ITEM (the caller owns it) or none; db 255 with record
    // 0xFFFF: record 0 of the last database.
    TKaDataClassObject* ReadItem(unsigned char db, unsigned record) const;
    std::vector<SelItem> GetCatalogueChoices() const;
    std::vector<SelItem> BuildChoiceTable(unsigned char db) const;
    std::vector<SelItem> GetKmchChoices(unsigned char db, unsigned record) const;
    unsigned GetDefaultRecord(unsigned char db) const;
    unsigned char GetDefaultKmch(unsigned char db, unsigned record) const;
    // The nine names of the record's name row (empty when it has none).
    std::array<std::string, 9> GetKmchNames(unsigned char db, unsigned record) const;
    const TRTSRecord* GetRecord(unsigned char db, unsigned record) const;
    std::uint32_t GetValue(unsigned char db, unsigned record, unsigned kmch) const;
    // The 59 shares for the characteristic; zeros without a share table.
    std::array<std::uint16_t, 59> GetShares(unsigned char db, unsigned record, unsigned kmch) const;
    // Characteristic j (0-8): its name is not empty and its price not 0.
    bool IsAvailable(unsigned char db, unsigned record, unsigned kmch) const;

private:
    std::vector<TRTSItem> FItems;
    std::vector<TKaString> FErrors;
};

// The RTS reader of the folder "Adresar RTS", or none when "RTSBrno.dat" is
// not there or a file of the folder cannot be read (its errors are shown once;
// a later call reads the folder again once its files changed). The first
// call that loads keeps the reader for the rest of the run.
TRTS* GetRTSDatabase();
void ResetRTSDatabase();

// Start-up: the cost-value method's catalogue hook over the RTS reader (its
// default record and first characteristic of database 0), which reads the
// catalogue at its first use.
void InstallVecnaRtsCatalogue();
