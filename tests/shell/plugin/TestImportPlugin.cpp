// An import plug-in for the tests: hands over the bytes of the file named by
// VESTORA_TEST_IMPORT_RECORD (a pipe makes it wait for the bytes) and answers
// VESTORA_TEST_IMPORT_RESULT (0 when unset); each call touches the file named
// by VESTORA_TEST_IMPORT_MARK as it begins and the one named by
// VESTORA_TEST_IMPORT_DONE as it returns.
// Built without ImportSS (VESTORA_NO_ENTRY) it is a library that offers none.
#include <cstdio>
#include <cstdlib>

#include "platform/win/ImportPlugin.h"

#ifndef VESTORA_NO_ENTRY
extern "C" __attribute__((visibility("default"))) std::int32_t ImportSS(VestoraImportStream* stream)
{
    if (const char* mark = std::getenv("VESTORA_TEST_IMPORT_MARK"); mark && *mark)
        if (FILE* f = std::fopen(mark, "ab"))
            std::fclose(f);
    const char* result = std::getenv("VESTORA_TEST_IMPORT_RESULT");
    const int answer = result && *result ? std::atoi(result) : 0;
    const char* record = std::getenv("VESTORA_TEST_IMPORT_RECORD");
    if (stream && record && *record) {
        FILE* f = std::fopen(record, "rb");
        if (!f)
            return 3;
        char buffer[4096];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            if (stream->Write(stream->Context, buffer, n) != 0) {
                std::fclose(f);
                return 2;
            }
        std::fclose(f);
    }
    if (const char* done = std::getenv("VESTORA_TEST_IMPORT_DONE"); done && *done)
        if (FILE* f = std::fopen(done, "ab"))
            std::fclose(f);
    return answer;
}
#else
extern "C" __attribute__((visibility("default"))) int NotTheImport() { return 0; }
#endif
