// The bank's code books: the code-book files in "CodeBooks" beside the
// program, the tables of BookCodeItem entries they are read into, the
// built-in tables of the same form and the look-ups between codes, names and
// numbers.
//
// A table is an array of entries ended by an entry whose code text (P1) is
// absent; the terminating entry is all zero. Texts are code page 1250, NUL
// ended; an absent text is a null pointer. Tables read from files (and those
// made by BuildCodeBook) are one block each, freed with FreeCodeBook.
//
// File format (integers little-endian): all bytes but the last two are
// scrambled by exclusive-or with CodeBookMask; the last two bytes are the
// CodeBookCrc16 of the bytes before them (as stored). Unscrambled: a version
// byte (1), an int32 record count, then the records: an int32 key and four
// texts (code, name, text 3, text 4), each an int32 length and that many
// bytes; a length of 0 stands for an absent text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Kalix/core/Kadefs.h"
#include "Kalix/core/Kastring.h"

// One entry of a code table.
struct BookCodeItem {
    std::int32_t Key;    // carried by every record
    const char* P1;      // the code text stored in BookCode items ("02", "OBYT")
    const char* Name;    // the display name
    const char* Text3;   // third text (the estimators' category)
    const char* Text4;   // fourth text (an estimator's old number, or "-")
    std::int32_t Value;  // choice key of built-in tables; 0 in entries read from files
};

// A record as a file stores it (or as a table is built from); an empty
// optional is an absent text.
struct BookCodeRecord {
    std::int32_t Key = 0;
    std::optional<std::string> P1;
    std::optional<std::string> Name;
    std::optional<std::string> Text3;
    std::optional<std::string> Text4;
    std::int32_t Value = 0;
};

// The byte every stored byte before the checksum is combined with.
constexpr std::uint8_t CodeBookMask = 0x5A;
// The only format version there is.
constexpr std::uint8_t CodeBookVersion = 1;
// Files larger than this are not code books.
constexpr std::size_t CodeBookMaxFileSize = 32u * 1024u * 1024u;

// The 16-bit checksum of the files: a register starting at `initial`; for
// each bit of each byte, lowest bit first, the register is shifted left with
// the bit coming in at the bottom and combined with `polynomial` when bit 15
// was set before the shift. The files use 0x1083 and 1.
std::uint16_t CodeBookCrc16(const void* bytes, std::size_t length, std::uint16_t polynomial = 0x1083,
                            std::uint16_t initial = 1);

// A table of the records (each entry's texts copied into the table's block),
// ended by the all-zero entry; one block, freed with FreeCodeBook.
BookCodeItem* BuildCodeBook(const std::vector<BookCodeRecord>& records);
// Frees a table made by BuildCodeBook or a loader; none is allowed.
void FreeCodeBook(BookCodeItem* table);
// The number of entries before the terminating one; 0 for none.
std::size_t CodeBookCount(const BookCodeItem* table);

// The bytes of a code-book file holding the records (scrambled, with the
// checksum).
std::vector<unsigned char> EncodeCodeBook(const std::vector<BookCodeRecord>& records);
// Writes a code-book file (native path); 0 or the errno value of the failure.
int WriteCodeBookFile(const std::string& nativePath, const std::vector<BookCodeRecord>& records);

// What reading the bytes of a code-book file found.
enum eCodeBookError { cbeNone = 0, cbeChecksum, cbeVersion, cbeDamaged };
// The records of a code-book file's bytes, as stored (no not-stated entry,
// value 0); false with the reason when the bytes are not a sound code book.
bool DecodeCodeBookRecords(const unsigned char* bytes, std::size_t size, std::vector<BookCodeRecord>& records,
                           eCodeBookError& error);
// Reads the bytes of a file into a new table (with the not-stated entry "NAN"
// "neuvedeno" first when asked); none and the reason when the bytes are not
// a sound code book. Every count and length is checked against the bytes
// that hold it.
BookCodeItem* DecodeCodeBook(const unsigned char* bytes, std::size_t size, bool withNotStated,
                             eCodeBookError& error);

// Loads "CodeBooks/<fileName>" from the folder (program form, with a trailing
// separator; GetExeDir() for LoadCodeBook). A missing file leaves the table
// none silently; a damaged one, or one in another version, is reported in a
// box captioned "Chyba!" ("Souubor má chybný crc součet - ", "Souubor je v
// chybné verzi - ", "Souubor je poškozený - " followed by the file name) and
// leaves the table none. A table held before is not freed.
void LoadCodeBookFrom(const TKaString& folder, const char* fileName, BookCodeItem*& table, bool withNotStated);
void LoadCodeBook(const char* fileName, BookCodeItem*& table, bool withNotStated);

// ---------------------------------------------------------------------------
// The program's code books

enum eCodeBook {
    cbDostupNemA, cbDostupNemP, cbFormUziv, cbKonstrukceN, cbLvdrPozemku, cbLvzpVyuziti, cbOkoliNem,
    cbOrientaceB, cbOstStavNem, cbPolohaNem, cbPozVeden, cbRizikaNem, cbRpz, cbSiteNem, cbTechStavN,
    cbTypBudov, cbTypOceneni, cbTypParc1, cbTypParc2, cbTypRekon1N, cbTypRekon2N, cbTypRekon3N,
    cbTypUverSup, cbUvrUcel, cbVytapeniNem, cbZpUrcVymer, cbKupniCenaN, cbOdhadce, cbZapocPlochy,
    CODE_BOOK_COUNT
};

// The code-list number every record of a code book carries as its Key (the
// bank's numbering; the loan purposes are 0x39FF).
std::int32_t CodeBookListNumber(eCodeBook book);
// The Key of the built-in branch table.
constexpr std::int32_t kBranchBookKey = 14830;
// The Keys of the property-type code lists the estimate sends (pledged
// property, kind of property).
constexpr std::int32_t kPropertyTypeNemzKey = 14306;
constexpr std::int32_t kPropertyTypeNemdKey = 52631;

// The file name of a code book ("BC_rpz.dat").
const char* CodeBookFileName(eCodeBook book);
// The table of a code book; none until loaded, or when its file was missing
// or damaged.
BookCodeItem* CodeBookTable(eCodeBook book);

// Loads the 29 code books from the folder's "CodeBooks" (GetExeDir() for
// LoadCodeBooks), "BC_rpz.dat" with the not-stated entry; then builds the
// estimators' table and gives the room-kind tables the key of the first
// record of "BC_zapoc_plochy.dat". Tables loaded before are freed.
void LoadCodeBooksFrom(const TKaString& folder);
void LoadCodeBooks();
// Frees every loaded table (the program's end, tests).
void FreeCodeBooks();

// The entries of the estimators' code book whose text 3 is "i" or "c", in
// file order (only the terminating entry without that code book).
const BookCodeItem* EstimatorsTable();
// The technical-state table that choice fields use (renewed by the schema's
// start-up; the loaded table after LoadCodeBooks).
BookCodeItem*& TechStateChoiceTable();
// The built-in tables: room kinds (with a group of non-residential rooms),
// room kinds of a flat, and the branch table of the upgrade of old estimates.
const BookCodeItem* RoomKindsTable();
const BookCodeItem* FlatRoomKindsTable();
const BookCodeItem* BranchTable();

// ---------------------------------------------------------------------------
// Look-ups (a null table finds nothing)

// The shared empty entry: Key 0xFFFFFFFF, P1 the empty text, value 0.
const BookCodeItem* EmptyBookCodeItem();

// The number of a code text: -1 for none or "NAN"; the decimal value of a
// whole number; otherwise its first four characters right-aligned in four
// bytes read as a little-endian int32 ("CP" gives 0x50430000).
std::int32_t CodeBookCodeOf(const char* text);
// An estimator's old number to the estimator's code (the estimators' code
// book's text 4 to its code); the number itself when no entry has it; 0 when
// a text involved is no whole number.
std::int32_t TranslateBookCode(const char* text);
std::int32_t TranslateBookCode(const char* text, const BookCodeItem* estimatorsBook);

const BookCodeItem* FindBookCodeByCode(std::int32_t code, const BookCodeItem* table);
const BookCodeItem* FindBookCodeByCodeText(const char* text, const BookCodeItem* table);
// The entry whose code text equals the text byte for byte; none otherwise.
const BookCodeItem* FindBookCodeEntry(const TKaString& text, const BookCodeItem* table);
// The 0-based index of the entry whose code text equals the text; -1 otherwise.
int FindBookCodeIndex(const char* text, const BookCodeItem* table);
TKaString BookCodeNameByCodeText(const char* text, const BookCodeItem* table);
TKaString BookCodeNameOfCode(std::int32_t code, const BookCodeItem* table);
std::int32_t CodeOfValue(std::int32_t value, const BookCodeItem* table);
// The code text of the first entry with the value; none otherwise.
const char* CodeTextOfValue(std::int32_t value, const BookCodeItem* table);
// The first entry with the value and its 0-based index; none and the number
// of entries otherwise.
const BookCodeItem* FindBookCodeByValue(std::int32_t value, const BookCodeItem* table, std::size_t& index);
// The n-th entry (1-based); none for 0 or beyond the table.
const BookCodeItem* BookCodeAtIndex(std::size_t n, const BookCodeItem* table);
// A new choice table (the caller frees it with delete[]): one entry per code
// book entry with its running number from 1 (NumberedChoices) or its value
// (ChoicesFromCodeTable) as key, the name as text, no second text, image
// 0xFFFF; then the end entry.
SelItem* NumberedChoices(const BookCodeItem* table);
SelItem* ChoicesFromCodeTable(const BookCodeItem* table);
