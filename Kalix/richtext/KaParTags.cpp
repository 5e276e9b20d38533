/*
 * Reads and writes a list of numbered tag names as a binary file, and uses such tags to carry text
 * between documents. A file is a 29-byte header, a count, and for each entry its id, name length
 * and name bytes, with numbers as 32-bit little-endian; ParseTagFile and FormatTagFile must agree
 * on this layout. In a document the tag is a paragraph's parID, where 0 means untagged.
 * GetTaggedParsFrom finds matching tags and leaves the text itself to CopyTextOfPar.
 */
#include "Kalix/richtext/KaParTags.h"

#include <algorithm>
#include <cstring>

#include "platform/win/FileSystem.h"

namespace kapartags {

namespace {

constexpr size_t kHeaderLength = 29;
constexpr size_t kMaxTagFileSize = 16u << 20;

bool ReadU32(const std::string& b, size_t& pos, uint32_t& v)
{
    // pos must not lie beyond the end, or the unsigned difference would wrap; it moves on only
    // after a successful read.
    if (b.size() - pos < 4) return false;
    v = 0;
    // The step through unsigned char keeps bytes from 0x80 up from being sign-extended over the
    // higher bits.
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(b[pos + i])) << (8 * i);
    pos += 4;
    return true;
}

void PutU32(std::string& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

bool ParseTagFile(const std::string& bytes, std::vector<TTagDesc>& list)
{
    list.clear();
    if (bytes.size() < kHeaderLength) return false;
    size_t pos = kHeaderLength;
    uint32_t count = 0;
    if (!ReadU32(bytes, pos, count)) return false;
    // Each entry takes at least 8 bytes.
    if (count > (bytes.size() - pos) / 8) return false;
    std::vector<TTagDesc> read;
    read.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t id = 0, len = 0;
        if (!ReadU32(bytes, pos, id) || !ReadU32(bytes, pos, len)) return false;
        // Compared with what is left instead of adding len to pos, so a huge length cannot
        // overflow the sum.
        if (len > bytes.size() - pos) return false;
        TTagDesc d;
        d.id = static_cast<int32_t>(id);
        d.name.assign(bytes, pos, len);
        pos += len;
        read.push_back(std::move(d));
    }
    // The list is handed over only when every entry was read; after a failure the caller has an
    // empty one.
    list = std::move(read);
    return true;
}

std::string FormatTagFile(const std::vector<TTagDesc>& list)
{
    std::string b(kHeader, kHeaderLength);
    PutU32(b, static_cast<uint32_t>(list.size()));
    for (const TTagDesc& d : list) {
        PutU32(b, static_cast<uint32_t>(d.id));
        PutU32(b, static_cast<uint32_t>(d.name.size()));
        b += d.name;
    }
    return b;
}

bool ReadTagFile(const std::string& nativePath, std::vector<TTagDesc>& list)
{
    list.clear();
    // Writing denied to others while it is read.
    std::string bytes;
    if (platform::ReadWholeFileLocked(nativePath, bytes, kMaxTagFileSize) != 0) return false;
    return ParseTagFile(bytes, list);
}

bool WriteTagFile(const std::string& nativePath, const std::vector<TTagDesc>& list)
{
    std::string b = FormatTagFile(list);
    return platform::WriteFileAtomic(nativePath, b.data(), b.size(), 0644) == 0;
}

int32_t NewTagId(const std::vector<TTagDesc>& list)
{
    if (list.empty()) return 1;
    int32_t m = 0;
    // Starts from 0, so the new id is at least 1 and never the untagged 0: ids 3 and 7 give 8, and
    // the gaps stay unused.
    for (const TTagDesc& d : list) m = std::max(m, d.id);
    return m + 1;
}

void ClearTags(richedit::TRichDocument& doc, size_t first, size_t last)
{
    for (size_t i = first; i <= last && i < doc.ParCount(); ++i) doc.ParMutable(i).fmt.parID = 0;
}

void CopyTextOfPar(const richedit::TRichDocument& src, size_t srcPar, richedit::TRichDocument& dst, size_t dstPar)
{
    if (srcPar >= src.ParCount() || dstPar >= dst.ParCount()) return;
    const richedit::TParagraph& s = src.Par(srcPar);
    std::string text;
    for (uint32_t i = 0; i < s.Length(); ++i) {
        const richedit::TAttr& a = s.AttrAt(i);
        if (a.object != 0 || a.Has(richedit::afsIsObject | richedit::afsIsFootnote)) continue;
        char c = s.Text()[i];
        if (c == '\r') c = '\n';
        text.push_back(c);
    }
    // A source without plain text leaves the target paragraph as it was.
    if (text.empty()) return;
    // Copied before the deletion; the new text takes the target paragraph's own attributes, not
    // those of the source.
    richedit::TAttr attr = dst.Par(dstPar).parAttr;
    uint32_t start = dst.ParStart(dstPar);
    uint32_t len = dst.Par(dstPar).Length();
    if (len) dst.DeleteRange(start, start + len);
    dst.InsertText(start, text, attr);
}

void GetTaggedParsFrom(richedit::TRichDocument& dst, const richedit::TRichDocument& src)
{
    size_t sp = 0;
    while (sp < src.ParCount()) {
        uint32_t tag = src.Par(sp).fmt.parID;
        if (tag == 0) {
            ++sp;
            continue;
        }
        int found = -1;
        for (size_t t = 0; t < dst.ParCount(); ++t)
            if (dst.Par(t).fmt.parID == tag) {
                found = static_cast<int>(t);
                break;
            }
        // The block of a tag is the run of untagged paragraphs after it, up to the next tag; the
        // tagged paragraph's own text is not copied. When the target lacks the tag, the block is
        // passed over.
        size_t q = sp + 1;
        if (found >= 0) {
            size_t cur = static_cast<size_t>(found);
            bool first = true;
            for (; q < src.ParCount() && src.Par(q).fmt.parID == 0; ++q) {
                // The first paragraph of a block goes into the one already following the tag, the
                // others are added behind it. With A and B after the tag in the source and X in
                // the target, A replaces X and B is new.
                if (first && cur + 1 < dst.ParCount()) {
                    ++cur;
                } else {
                    cur = dst.AddParagraph(cur);
                }
                first = false;
                dst.ParMutable(cur).fmt.parID = 0;
                CopyTextOfPar(src, q, dst, cur);
            }
        } else {
            while (q < src.ParCount() && src.Par(q).fmt.parID == 0) ++q;
        }
        sp = q;
    }
}

}  // namespace kapartags
