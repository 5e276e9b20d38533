// Fuzz target of the code-book reader and of the text tables of the
// code-book tool.
//
// The bytes are read as a code-book file, with and without the not-stated
// entry, both as they are and with a correct checksum appended (so that the
// body's reader sees the input): what reads is encoded again and must read
// back to the same records, and the look-ups walk the table. The same bytes are read as a text table:
// what parses formats back to the same text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"

#include "bank/model/CodeBookText.h"
#include "bank/model/CodeBooks.h"

namespace {

bool sameRecords(const std::vector<BookCodeRecord>& a, const std::vector<BookCodeRecord>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].Key != b[i].Key)
            return false;
        const std::optional<std::string>* x[4] = {&a[i].P1, &a[i].Name, &a[i].Text3, &a[i].Text4};
        const std::optional<std::string>* y[4] = {&b[i].P1, &b[i].Name, &b[i].Text3, &b[i].Text4};
        for (int k = 0; k < 4; ++k)
            if (x[k]->value_or("") != y[k]->value_or(""))
                return false;
    }
    return true;
}

void walk(const BookCodeItem* table)
{
    const std::size_t n = CodeBookCount(table);
    for (std::size_t i = 1; i <= n; ++i) {
        const BookCodeItem* e = BookCodeAtIndex(i, table);
        FuzzInvariant(e != nullptr, "every entry up to the count is reachable");
        if (!e)
            return;
        FuzzInvariant(FindBookCodeIndex(e->P1, table) >= 0, "an entry's code text finds an entry");
        (void)FindBookCodeByCode(CodeBookCodeOf(e->P1), table);
        (void)BookCodeNameByCodeText(e->P1, table);
        (void)TranslateBookCode(e->P1, table);
    }
    FuzzInvariant(BookCodeAtIndex(n + 1, table) == nullptr, "nothing beyond the table");
    std::size_t index = 0;
    (void)FindBookCodeByValue(0, table, index);
    delete[] NumberedChoices(table);
    delete[] ChoicesFromCodeTable(table);
}

void readBook(const std::uint8_t* data, std::size_t size)
{
    for (bool notStated : {false, true}) {
        eCodeBookError error = cbeNone;
        BookCodeItem* table = DecodeCodeBook(data, size, notStated, error);
        FuzzInvariant((table != nullptr) == (error == cbeNone), "a table exactly when no error");
        if (table) {
            walk(table);
            FreeCodeBook(table);
        }
    }
    std::vector<BookCodeRecord> records;
    eCodeBookError error = cbeNone;
    if (DecodeCodeBookRecords(data, size, records, error)) {
        const std::vector<unsigned char> again = EncodeCodeBook(records);
        std::vector<BookCodeRecord> back;
        FuzzInvariant(DecodeCodeBookRecords(again.data(), again.size(), back, error), "an encoded book reads");
        FuzzInvariant(sameRecords(records, back), "an encoded book reads back to its records");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    readBook(data, size);
    std::vector<unsigned char> sealed(data, data + size);
    const std::uint16_t crc = CodeBookCrc16(sealed.data(), sealed.size());
    sealed.push_back(static_cast<unsigned char>(crc & 0xFF));
    sealed.push_back(static_cast<unsigned char>(crc >> 8));
    readBook(sealed.data(), sealed.size());
    eCodeBookError error = cbeNone;
    std::vector<BookCodeRecord> parsed;
    std::string message;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (ParseCodeBookText(text, parsed, message)) {
        FuzzInvariant(FormatCodeBookText(parsed) == text, "a parsed table formats back to its text");
        const std::vector<unsigned char> file = EncodeCodeBook(parsed);
        std::vector<BookCodeRecord> back;
        FuzzInvariant(DecodeCodeBookRecords(file.data(), file.size(), back, error) && sameRecords(parsed, back),
                      "a table's file reads back to its records");
    }
    return 0;
}
