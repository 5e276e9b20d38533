// Writes small ÚRS and RTS catalogue files from their layouts, for tests,
// the fuzz target's seeds and the benchmark: no real catalogue data.
#pragma once

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace catalogue_fixture {

// Builds small catalogue files in memory so that tests can load records whose content they know.
// Bytes collects little-endian integers and raw text in one growing buffer. WriteUrs and WriteRts
// walk a UrsFile or an RtsFile and emit the header, the records and the trailing tables, and Save
// puts the finished buffer on disk. Positions unknown while the header is written go out as zeros,
// and put32 fills them in later. The order of the calls in the writers is the file layout.
class Bytes {
public:
    std::vector<std::uint8_t> b;
    void u8(unsigned v) { b.push_back(static_cast<std::uint8_t>(v)); }
    void u16(unsigned v) { u8(v & 0xFF), u8((v >> 8) & 0xFF); }
    void u32(std::uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); }
    void raw(const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }
    // The 32-bit length counts bytes, and no terminator follows the text.
    void counted(const std::string& s) { u32(static_cast<std::uint32_t>(s.size())), raw(s); }
    // Overwrites four bytes and never grows the buffer, so the place must have been reserved with
    // u32(0) before.
    void put32(std::size_t at, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
};

struct UrsRecord {
    std::string code = "K1";
    unsigned jkso1 = 801, jkso2 = 11, jkso3 = 2;
    std::uint32_t jkso4 = 3;
    std::string name = "Objekt";
    std::string popis = "Popis objektu";
    std::uint32_t zrn = 1000;  // thousands of Kč
    std::array<std::uint8_t, 6> units{1, 18, 0, 0, 0, 0};
    // With zrn at 1000 thousand Kč, 500 units in slot 0 come to 2000 Kč a unit.
    std::array<std::uint32_t, 6> quantities{500, 0, 0, 0, 0, 0};
    std::array<std::uint32_t, 59> parts{};  // thousands of Kč
};

struct UrsFile {
    std::string name = "Katalog ÚRS 2004";
    unsigned version = 1;
    std::vector<UrsRecord> records;
    std::vector<std::string> unitTexts;
};

inline std::vector<std::uint8_t> WriteUrs(const UrsFile& f)
{
    Bytes o;
    // 33 characters and the closing 0x1A make 34, so a change of the text below changes this
    // number too.
    o.u32(34);
    o.raw(std::string("Datovy soubor s cenami firmy URS.") + '\x1A');
    o.u16(f.version);
    o.counted(f.name);
    o.u32(static_cast<std::uint32_t>(f.records.size()));
    const std::size_t dirAt = o.b.size();
    o.u32(0);
    o.u32(0);
    // The records first, then the directory pointing back at them.
    std::vector<std::uint32_t> offsets;
    for (const UrsRecord& r : f.records) {
        // Taken before the record's first byte goes out, counted from the start of the file.
        offsets.push_back(static_cast<std::uint32_t>(o.b.size()));
        o.counted(r.popis);
        // From here a record has a fixed size: 20 bytes on this line, 6 of units, 24 of quantities
        // and 236 of parts, 286 together.
        o.u32(r.zrn), o.u32(0), o.u32(0), o.u32(0), o.u32(0);
        for (auto u : r.units)
            o.u8(u);
        for (auto q : r.quantities)
            o.u32(q);
        for (auto p : r.parts)
            o.u32(p);
    }
    o.put32(dirAt, static_cast<std::uint32_t>(o.b.size()));
    for (std::size_t i = 0; i < f.records.size(); ++i) {
        const UrsRecord& r = f.records[i];
        o.counted(r.code);
        o.u16(r.jkso1);
        o.u8(r.jkso2);
        o.u8(r.jkso3);
        o.u32(r.jkso4);
        o.counted(r.name);
        o.u32(offsets[i]);
    }
    o.u32(static_cast<std::uint32_t>(f.unitTexts.size()));
    for (const auto& t : f.unitTexts)
        o.counted(t);
    return o.b;
}

struct RtsRecord {
    std::string jkso = "801.1";
    unsigned level = 0;
    std::array<std::uint32_t, 10> prices{};
    unsigned unit = 0;
    // 0xFF stands for no share table; other values index RtsFile::tables.
    unsigned shareTable = 0xFF;
    unsigned nameRow = 0;
    std::string name = "Budova";
};

struct RtsFile {
    std::string title = "RTS Brno 2004";
    std::vector<RtsRecord> records;
    // tables[t][k][j]: characteristic k, part j, tenths of a percent.
    std::vector<std::array<std::array<std::uint16_t, 59>, 10>> tables;
    std::vector<std::array<std::string, 9>> nameRows;
};

inline std::vector<std::uint8_t> WriteRts(const RtsFile& f)
{
    Bytes o;
    o.raw("Datový soubor RTS Brno");  // the test sources are compiled to code page 1250
    o.u8(0x1A);
    o.u8(0);
    o.u16(7);
    o.u16(static_cast<unsigned>(f.title.size()));
    o.raw(f.title);
    o.u16(static_cast<unsigned>(f.records.size()));
    o.u32(0);
    const std::size_t endAt = o.b.size();
    o.u32(0);
    o.u32(0);
    for (const RtsRecord& r : f.records) {
        // The terminator is part of the counted length: "801.1" is stored with length 6.
        o.counted(r.jkso + '\0');
        o.u8(r.level);
        for (auto p : r.prices)
            o.u32(p);
        o.u16(r.unit);
        o.u16(r.shareTable);
        o.u16(r.nameRow);
    }
    // The names carry no offsets, so they must follow in the order of the records.
    for (const RtsRecord& r : f.records) {
        o.raw(r.name);
        o.u8(0);
    }
    o.put32(endAt, static_cast<std::uint32_t>(o.b.size()));
    o.u16(static_cast<unsigned>(f.tables.size()));
    // The file groups by part: ten characteristics for part 0, then ten for part 1, the reverse of
    // the array's index order. One table takes 1180 bytes.
    for (const auto& t : f.tables)
        for (int j = 0; j < 59; ++j)
            for (int k = 0; k < 10; ++k)
                o.u16(t[k][j]);
    o.u16(static_cast<unsigned>(f.nameRows.size()));
    for (const auto& row : f.nameRows)
        for (const auto& n : row) {
            o.raw(n);
            o.u8(0);
        }
    return o.b;
}

inline void Save(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
}

}  // namespace catalogue_fixture
