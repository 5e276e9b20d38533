// Build-time tool: writes the town lexicon's database from its CSV sources.
//   lexikon-build <source folder> <database file>
#include <cstdio>
#include <string>

#include "platform/lexicon/LexikonBuilder.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <source folder> <database file>\n", argv[0]);
    return 2;
  }
  std::string error;
  if (!lexikon::BuildLexikonDatabase(argv[1], argv[2], error)) {
    std::fprintf(stderr, "lexikon-build: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
