// Paragraph tags: the program-wide list of named tags kept in "partags.dat"
// beside the program, and the document operations of tagged paragraphs.
//
// File layout (integers 32-bit little-endian): the header text
// "Vestora - Paragraph Tags File" (29 bytes, not checked by the reader),
// the count N, then N entries of id, name length L and L name bytes
// (code page 1250).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/richedit/RichDocument.h"

struct TTagDesc {
    int32_t id = 0;
    std::string name;
    bool operator==(const TTagDesc&) const = default;
};

namespace kapartags {

constexpr const char* kFileName = "partags.dat";
constexpr const char* kHeader = "Vestora - Paragraph Tags File";

// Reads the tags of the file's bytes. Every count and length is bounded by
// what is left of the data; a damaged file gives false and an empty list.
bool ParseTagFile(const std::string& bytes, std::vector<TTagDesc>& list);
// The bytes of a tag file holding the list.
std::string FormatTagFile(const std::vector<TTagDesc>& list);
// Reads the file (opened with writing denied to others); false and an
// empty list on any error.
bool ReadTagFile(const std::string& nativePath, std::vector<TTagDesc>& list);
// Writes the file beside the old one and renames it in; false (the old
// file kept) on any error.
bool WriteTagFile(const std::string& nativePath, const std::vector<TTagDesc>& list);

// 1 for an empty list, else the largest id (not below 0) plus 1.
int32_t NewTagId(const std::vector<TTagDesc>& list);

// Gives every paragraph of doc from `first` through `last` the tag 0.
void ClearTags(richedit::TRichDocument& doc, size_t first, size_t last);

// The plain text of source paragraph `srcPar` replaces the text of target
// paragraph `dstPar`, every character taking the target paragraph's
// attribute record; objects of the source are left out. A source without
// characters leaves the target unchanged.
void CopyTextOfPar(const richedit::TRichDocument& src, size_t srcPar, richedit::TRichDocument& dst,
                   size_t dstPar);

// For each tagged source paragraph whose tag the target has: the untagged
// source paragraphs that follow it go, as plain text, into the paragraph
// after the target's tagged one and into new paragraphs after that.
void GetTaggedParsFrom(richedit::TRichDocument& dst, const richedit::TRichDocument& src);

}  // namespace kapartags
