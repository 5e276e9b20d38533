// Build-time tool of the code books: turns the readable text tables into the
// program's code-book files and back.
//   codebook_tool encode <table.txt> <BC_name.dat>
//   codebook_tool decode <BC_name.dat> <table.txt>
//   codebook_tool build <folder of tables> <CodeBooks folder>
//       every "BC_*.txt" of the first folder becomes "BC_*.dat" in the second
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bank/model/CodeBookText.h"
#include "bank/model/CodeBooks.h"

namespace fs = std::filesystem;

namespace {

// Converts code books between text tables and binary files from the command line. main picks the
// command; encode and decode each read a whole file, convert it through a list of records and
// write the result, and build runs encode over a folder of tables. Output is written only after
// the conversion has succeeded, so a rejected input leaves an existing target as it was. The exit
// code is 0 for success, 1 for a failed conversion and 2 for wrong usage.
bool readFile(const fs::path& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool writeFile(const fs::path& path, const void* bytes, std::size_t size)
{
    // Written beside the target and renamed into place: a build that stops
    // half-way leaves no half file behind.
    fs::path temp = path;
    // Appended to the full name, so "BC_x.dat" is first written as "BC_x.dat.tmp" in the same
    // folder, which keeps the rename within one directory.
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
        if (!out)
            return false;
    }
    // The block above has ended, so the stream is flushed and closed by now; Windows would
    // normally refuse to rename a file that is still open.
    std::error_code ec;
    // Replaces an existing target. The error_code form reports a failure through the result
    // instead of throwing.
    fs::rename(temp, path, ec);
    return !ec;
}

int encode(const fs::path& table, const fs::path& target)
{
    std::string text;
    if (!readFile(table, text)) {
        std::fprintf(stderr, "codebook_tool: cannot read %s\n", table.string().c_str());
        return 1;
    }
    std::vector<BookCodeRecord> records;
    std::string error;
    if (!ParseCodeBookText(text, records, error)) {
        std::fprintf(stderr, "%s: %s\n", table.string().c_str(), error.c_str());
        return 1;
    }
    // A table that parses but holds no records is refused before anything is written, so it cannot
    // replace a filled code book with an empty one.
    if (records.empty()) {
        std::fprintf(stderr, "%s: a code book needs at least one record\n", table.string().c_str());
        return 1;
    }
    const std::vector<unsigned char> bytes = EncodeCodeBook(records);
    if (!writeFile(target, bytes.data(), bytes.size())) {
        std::fprintf(stderr, "codebook_tool: cannot write %s\n", target.string().c_str());
        return 1;
    }
    return 0;
}

int decode(const fs::path& file, const fs::path& table)
{
    std::string bytes;
    // An oversized file is turned away before decoding and gets the same message as an unreadable
    // one.
    if (!readFile(file, bytes) || bytes.size() > CodeBookMaxFileSize) {
        std::fprintf(stderr, "codebook_tool: cannot read %s\n", file.string().c_str());
        return 1;
    }
    std::vector<BookCodeRecord> records;
    eCodeBookError error = cbeNone;
    if (!DecodeCodeBookRecords(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), records, error)) {
        // Only the checksum and version errors are told apart; other decoding errors are reported
        // as "damaged".
        const char* why = error == cbeChecksum ? "wrong checksum" : error == cbeVersion ? "unknown version" : "damaged";
        std::fprintf(stderr, "%s: %s\n", file.string().c_str(), why);
        return 1;
    }
    const std::string text = FormatCodeBookText(records);
    if (!writeFile(table, text.data(), text.size())) {
        std::fprintf(stderr, "codebook_tool: cannot write %s\n", table.string().c_str());
        return 1;
    }
    return 0;
}

int build(const fs::path& sources, const fs::path& target)
{
    std::error_code ec;
    fs::create_directories(target, ec);
    std::vector<fs::path> tables;
    for (const fs::directory_entry& e : fs::directory_iterator(sources, ec)) {
        const std::string name = e.path().filename().string();
        // rfind with position 0 can match only at the start, which makes it a prefix test:
        // "BC_x.txt" is taken, "old_BC_x.txt" is not. The extension must be ".txt" in exactly this
        // case.
        if (e.is_regular_file() && name.rfind("BC_", 0) == 0 && e.path().extension() == ".txt")
            tables.push_back(e.path());
    }
    // ec tells here whether the source folder could be listed. A folder without matching tables
    // also counts as a failure, so a wrong path does not pass as a successful build.
    if (ec || tables.empty()) {
        std::fprintf(stderr, "codebook_tool: no tables in %s\n", sources.string().c_str());
        return 1;
    }
    // Directory order is unspecified; sorting makes the order of work and of error messages
    // repeatable.
    std::sort(tables.begin(), tables.end());
    int failures = 0;
    for (const fs::path& t : tables) {
        fs::path out = target / t.filename();
        out.replace_extension(".dat");
        // encode returns 0 or 1, so the sum counts the failed tables. The loop goes on after a
        // failure, and one run reports the problems of all tables: with three tables and one bad,
        // two files are written and the result is 1.
        failures += encode(t, out);
    }
    return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // Four arguments are the program name, the command and two paths. Another count, or an unknown
    // command, falls through to the usage text.
    if (argc == 4) {
        const std::string command = argv[1];
        if (command == "encode")
            return encode(argv[2], argv[3]);
        if (command == "decode")
            return decode(argv[2], argv[3]);
        if (command == "build")
            return build(argv[2], argv[3]);
    }
    std::fprintf(stderr,
                 "usage: %s encode <table.txt> <BC_name.dat>\n"
                 "       %s decode <BC_name.dat> <table.txt>\n"
                 "       %s build <folder of tables> <CodeBooks folder>\n",
                 argv[0], argv[0], argv[0]);
    return 2;
}
