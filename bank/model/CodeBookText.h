// The readable form of a code book: a UTF-8 text table from which the
// program's code-book files are made (and into which a file can be turned
// back). The first line is the header "Key<TAB>P1<TAB>Name<TAB>Text3<TAB>Text4";
// every further line is one record with the same five fields separated by
// tabs: the Key as a decimal number, then the four texts (an empty field is
// an absent text). Lines end with LF; the last line ends with LF too. Every
// record needs a code text (P1), and every character must exist in code page
// 1250, in which the file stores the texts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "bank/model/CodeBooks.h"

extern const char* const kCodeBookTextHeader;

// The records of a text table; false with a message naming the line when the
// table is not sound.
bool ParseCodeBookText(std::string_view utf8, std::vector<BookCodeRecord>& records, std::string& error);
// The text table of the records (UTF-8).
std::string FormatCodeBookText(const std::vector<BookCodeRecord>& records);
