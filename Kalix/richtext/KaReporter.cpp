/*
 * Loads RTF templates into one shared area document, runs their commands against the data stack
 * and returns the report as an RTF stream. Loading decodes hidden text into commands and leaves a
 * two-character marker for each. Processing goes from marker to marker, copies the text between
 * them to a chunk, writes the values and moves the chunk to the final document at each end of a
 * template. Template bodies come from the profile store, which the last part reads and saves as a
 * pair of files, so a store and a chosen profile must be there before a template is loaded.
 */
#include "Kalix/richtext/KaReporter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Kalix/core/Kacomdef.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kafile.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/core/Kastream.h"
#include "platform/richedit/RtfReader.h"
#include "platform/richedit/RtfWriter.h"
#include "platform/win/FileSystem.h"

using richedit::afsHidden;
using richedit::afsIsFootnote;
using richedit::afsIsObject;
using richedit::afsSuper;
using richedit::atfFont;
using richedit::atfSize;
using richedit::MakePicture;
using richedit::PictureFormatForExtension;
using richedit::PictureFormatFromData;
using richedit::PictureSizeFromData;
using richedit::TAttr;
using richedit::TCopyState;
using richedit::TLocation;
using richedit::TMergeContents;
using richedit::TObjectKind;
using richedit::TParagraph;
using richedit::TPictureFormat;
using richedit::TRichDocument;
using richedit::TRichObject;
using richedit::TRtfReader;
using richedit::TRtfWriter;
using richedit::TTextHeader;
using richedit::wp_DinA4;

namespace {

std::unique_ptr<char[]> Dup(const std::string& s)
{
    auto p = std::make_unique<char[]>(s.size() + 1);
    std::memcpy(p.get(), s.c_str(), s.size() + 1);
    return p;
}

// Bytes from 0x80 up count as letters, so an accented letter of a single-byte code page continues
// a word.
bool IsWordChar(char c)
{
    unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u >= 0x80;
}

// Values of texts and expressions are held through a pointer: the data
// stack answers the address of that pointer, as data objects do.
TKaString* StringAt(void* p) { return p ? *static_cast<TKaString**>(p) : nullptr; }
TKaExpression* ExpressionAt(void* p) { return p ? *static_cast<TKaExpression**>(p) : nullptr; }

// A keyword at pos that is a whole word: followed by no letter or digit,
// or directly by a further command ("endifif(x)").
bool KeywordAt(const std::string& s, std::size_t pos, const char* word)
{
    std::size_t n = std::strlen(word);
    if (s.compare(pos, n, word) != 0)
        return false;
    std::size_t at = pos + n;
    if (at >= s.size() || !IsWordChar(s[at]))
        return true;
    // A word character after the keyword is accepted only as the start of one of these commands:
    // "endforendif" begins with a keyword, "elsewhere" does not.
    static const char* const kStarts[] = {"if(", "else", "endif", "for(", "endfor", "func(", "include(", "check(",
                                          "endtemplate"};
    for (const char* k : kStarts)
        if (s.compare(at, std::strlen(k), k) == 0)
            return true;
    return false;
}

// The file-name part of a template name.
std::string BaseName(const char* name)
{
    // A null name gives an empty text. The result is the key of the template cache, so two paths
    // that differ only in their folder share one entry.
    std::string s(name ? name : "");
    std::size_t k = s.find_last_of("/\\");
    return k == std::string::npos ? s : s.substr(k + 1);
}

// Reads a whole file shared for reading, writing denied to others.
bool ReadAll(const TKaString& path, std::string& out)
{
    try {
        TFileStream f(AnsiString(path.c_str()), fmOpenRead | fmShareDenyWrite);
        // The size is checked before memory is taken: files over 512 MB are refused, while an
        // empty file is read with success and leaves the text empty.
        Int64 size = f.Size();
        if (size < 0 || size > (Int64(512) << 20))
            return false;
        out.resize(static_cast<std::size_t>(size));
        if (size)
            f.ReadBuffer(out.data(), static_cast<int>(size));
        return true;
    } catch (...) {
        out.clear();
        return false;
    }
}

// Writes the pair of files so that a failed save loses nothing: both are
// written beside the old ones first, the old pair is kept as .bak, then the
// new files are renamed in.
// A pair is committed in a fixed order, so that the offsets of a profile
// file never meet the body file of another save. The new body file is
// written whole beside the old one ("sysvar.rtf.new"), then the new profile
// file ("sysprof.dat.new"), whose presence marks a commit under way; then
// the body file is renamed in, and the profile file last. A reader that
// finds the profile file's ".new" finishes the commit first; a body file's
// ".new" without it is a save that never reached its commit and is dropped.
void FinishPairCommit(const std::string& pn, const std::string& vn)
{
    const std::string pt = pn + ".new", vt = vn + ".new";
    // The profile file's ".new" decides. Without it a body ".new" is the rest of a save that
    // stopped early and is deleted, which leaves the old pair in force.
    if (!platform::PathExists(pt)) {
        if (platform::PathExists(vt))
            platform::DeleteFileAt(vt);
        return;
    }
    // When the body rename fails, both new files go. Keeping the profile ".new" alone would make
    // the next call rename it in beside the old body file, whose offsets it does not describe.
    if (platform::PathExists(vt) && std::rename(vt.c_str(), vn.c_str()) != 0) {
        // Neither file was renamed in: the old pair stands.
        platform::DeleteFileAt(vt);
        platform::DeleteFileAt(pt);
        return;
    }
    // Also reached when no body ".new" is left: the body file was then renamed in by an earlier,
    // broken-off commit and only this last step is outstanding.
    std::rename(pt.c_str(), pn.c_str());
}

// The profile files this run has kept as ".bak": the backup holds a file as
// it was before the run's first change to it, whichever reporter saves.
std::vector<std::string>& BackedUpThisRun()
{
    static std::vector<std::string> paths;
    return paths;
}

bool WritePair(const TKaString& profPath, const std::string& prof, const TKaString& varPath, const std::string& var)
{
    const std::string pn = platform::NativePath(profPath.c_str());
    const std::string vn = platform::NativePath(varPath.c_str());
    const std::string pt = pn + ".new", vt = vn + ".new";
    // The backups below are of a matching pair.
    FinishPairCommit(pn, vn);
    // A pair that holds these bytes already is not written again, and its
    // backup stays as it is.
    if (platform::FileHolds(pn, prof.data(), prof.size()) && platform::FileHolds(vn, var.data(), var.size()))
        return true;
    // The body file is written first. Until the profile ".new" exists nothing marks a commit, so a
    // stop here leaves a file that FinishPairCommit drops.
    if (platform::WriteFileAtomic(vt, var.data(), var.size()) != 0)
        return false;
    // From the moment this file is written a reader would finish the commit. On failure the body
    // ".new" is removed as well and the old pair stays in force.
    if (platform::WriteFileAtomic(pt, prof.data(), prof.size()) != 0) {
        platform::DeleteFileAt(vt);
        return false;
    }
    // Asked before the renames below, since afterwards the path exists in either case and would no
    // longer tell whether there is an old body file to put back.
    const bool hadBodies = platform::PathExists(vn);
    std::vector<std::string>& backedUp = BackedUpThisRun();
    // The profile path stands for the whole pair: both backups are made together on the run's
    // first change.
    const bool firstChange = std::find(backedUp.begin(), backedUp.end(), pn) == backedUp.end();
    // The old body file for going back to when the profile file cannot be
    // renamed in: the backup on the run's first change, else a copy of its own.
    const std::string previous = firstChange ? vn + ".bak" : vn + ".prev";
    if (firstChange) {
        // A pair whose backups cannot be made (a full disk) is not written:
        // both files and their backups stay as they were.
        bool profKept = false, varKept = false;
        if (platform::BackUpOncePerRun(pn, pn + ".bak", profKept) != 0 ||
            platform::BackUpOncePerRun(vn, vn + ".bak", varKept) != 0) {
            platform::DeleteFileAt(pt);
            platform::DeleteFileAt(vt);
            return false;
        }
        // Noted only after both backups succeeded, so a save that failed on a backup tries again
        // next time.
        backedUp.push_back(pn);
    } else if (hadBodies && platform::CopyFileTo(vn, previous, true) != 0) {
        platform::DeleteFileAt(pt);
        platform::DeleteFileAt(vt);
        return false;
    }
    // Body before profile. A stop between the two renames leaves the profile ".new" behind, and
    // FinishPairCommit then renames it in.
    if (std::rename(vt.c_str(), vn.c_str()) != 0) {
        platform::DeleteFileAt(pt);
        platform::DeleteFileAt(vt);
        // Only the extra ".prev" copy is removed. On a first change `previous` is the ".bak",
        // which has to stay.
        if (!firstChange && hadBodies)
            platform::DeleteFileAt(previous);
        return false;
    }
    // When this fails, the new body file already lies beside the old profile file, whose offsets
    // do not fit it. Either the old body comes back or the ".new" mark must stay.
    if (std::rename(pt.c_str(), pn.c_str()) != 0) {
        // The old body file goes back beside the old profile file; when it
        // cannot, the commit stays marked and the next reader finishes it.
        if (hadBodies && platform::CopyFileTo(previous, vn, true) == 0)
            platform::DeleteFileAt(pt);
        if (!firstChange && hadBodies)
            platform::DeleteFileAt(previous);
        return false;
    }
    if (!firstChange && hadBodies)
        platform::DeleteFileAt(previous);
    return true;
}

// A picture from an embedded file, decoded only by the fixed set of image
// readers and within the size limits; false when it is not one.
bool PictureFromFile(const TKaFile* file, TRichObject& pic)
{
    if (!file)
        return false;
    TKaString ext = GetExtension(file->GetFileName().c_str());
    ext.ToUpper();
    TPictureFormat fmt = PictureFormatForExtension(ext.c_str());
    // The extension must name a known picture format before the content is looked at.
    if (fmt == TPictureFormat::Unknown)
        return false;
    TMemoryStream* m = file->GetFile();
    if (!m || m->Size() <= 0 || m->Size() > KA_REP_MAX_PICTURE_BYTES)
        return false;
    std::string data(static_cast<const char*>(m->Memory()), static_cast<std::size_t>(m->Size()));
    // The format is judged again from the bytes, because a file name proves nothing. Metafiles are
    // refused here even when they carry another extension.
    TPictureFormat real = PictureFormatFromData(data);
    if (real == TPictureFormat::Unknown || real == TPictureFormat::Wmf || real == TPictureFormat::Emf)
        return false;
    std::int32_t w = 0, h = 0;
    // The sides are read from the data before a picture is made of it. Besides the limit per side
    // the area may not exceed 100 million pixels; the product is made in 64 bits so that it cannot
    // wrap.
    if (!PictureSizeFromData(data, w, h) || w <= 0 || h <= 0 || w > KA_REP_MAX_PICTURE_SIDE ||
        h > KA_REP_MAX_PICTURE_SIDE || std::int64_t(w) * h > std::int64_t(100) * 1000 * 1000)
        return false;
    pic = MakePicture(std::move(data), ext.c_str());
    return pic.widthTw > 0 && pic.heightTw > 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction

namespace {
// Sizes are in twips: 11906 x 16838 is 210 x 297 mm and 567 is one centimetre. It is called again
// after each Reset of the chunk and the scratch document, so that they keep this page.
void A4(TRichDocument& d)
{
    TTextHeader& h = d.Header();
    h.pageWidth = 11906;
    h.pageHeight = 16838;
    h.marginLeft = h.marginRight = h.marginTop = h.marginBottom = 567;
    h.pageSize = h.defaultPageSize = wp_DinA4;
    // What the engine writes is a report: its tab rows keep their columns
    // wherever it is laid out.
    h.reportColumns = true;
}
}  // namespace

// The final document is not set up here: ProcessTemplates copies the chunk's header to it at the
// start of a run.
TKaReporter::TKaReporter(TComponent* owner) : TComponent(owner)
{
    A4(m_area);
    A4(m_chunk);
    A4(m_scratch);
}

TKaReporter::~TKaReporter() = default;

// ---------------------------------------------------------------------------
// Registries

void TKaReporter::InsertDataObj(TKaDataObject* object) { m_stack.InsertData(object); }

// An entry without a name is dropped. Duplicates are not checked: the lookups run from the front,
// so the first function registered under a name is the one used. The same holds for the other two
// registries.
void TKaReporter::InsertIfFce(TKaIfFce fce, const char* name)
{
    if (name)
        m_ifs.emplace_back(name, fce);
}

void TKaReporter::InsertFuncFce(TKaFuncFce fce, const char* name)
{
    if (name)
        m_funcs.emplace_back(name, fce);
}

void TKaReporter::InsertForFce(TKaForFce fce, const char* name)
{
    if (name)
        m_fors.emplace_back(name, fce);
}

TKaIfFce TKaReporter::FindIfFce(const char* name) const
{
    if (name)
        for (const auto& r : m_ifs)
            if (r.first == name)
                return r.second;
    return nullptr;
}

TKaFuncFce TKaReporter::FindFuncFce(const char* name) const
{
    if (name)
        for (const auto& r : m_funcs)
            if (r.first == name)
                return r.second;
    return nullptr;
}

// Null tells ProcessTemplates that the iterator is unknown. The loop command is then passed over
// and its body prints once.
TKaForFce TKaReporter::FindForFce(const char* name) const
{
    if (name)
        for (const auto& r : m_fors)
            if (r.first == name)
                return r.second;
    return nullptr;
}

void TKaReporter::SetIndexMask(const char* mask) { m_mask = mask; }

void TKaReporter::GetIndexResult(TKaString& out, const char* list)
{
    // The names are resolved on the stack as it is at this moment, so inside a loop the innermost
    // values answer. An unknown name counts as 0 and leaves no diagnostic.
    KaRepIndexResult(out, list, m_mask, [this](const char* name) -> std::uint64_t {
        unsigned char t = 0;
        void* p = m_stack.FindData(name, t);
        if (!p)
            return 0;
        switch (t) {
        case DT_BYTE:
            return *static_cast<std::uint8_t*>(p);
        case DT_WORD:
            return *static_cast<std::uint16_t*>(p);
        case DT_DWORD:
            return *static_cast<std::uint32_t*>(p);
        case DT_INT8:
            // Signed values are widened with their sign before the cast, so -1 arrives as
            // 18446744073709551615 and not as 255.
            return static_cast<std::uint64_t>(static_cast<std::int64_t>(*static_cast<std::int8_t*>(p)));
        case DT_INT16:
            return static_cast<std::uint64_t>(static_cast<std::int64_t>(*static_cast<std::int16_t*>(p)));
        case DT_INT32:
            return static_cast<std::uint64_t>(static_cast<std::int64_t>(*static_cast<std::int32_t*>(p)));
        case DT_INT64:
            return static_cast<std::uint64_t>(*static_cast<std::int64_t*>(p));
        case DT_QWORD:
            return *static_cast<std::uint64_t*>(p);
        case DT_LIST:
        case DT_BUNDLE: {
            // A list stands for its number of items, a null list for 0.
            TKaList* l = *static_cast<TKaList**>(p);
            return l ? l->GetSize() : 0;
        }
        default:
            return 0;
        }
    });
}

// ---------------------------------------------------------------------------
// Decoding

namespace {

// A reading position over a string that is only referenced, so the string must outlive the cursor.
// The position never passes the end, and Peek answers a zero character there, which lets callers
// test characters without asking for the end first.
class TDecodeCursor {
public:
    explicit TDecodeCursor(const std::string& s) : m_s(s) {}
    bool End() const { return m_i >= m_s.size(); }
    char Peek() const { return End() ? '\0' : m_s[m_i]; }
    void Skip() { if (!End()) ++m_i; }
    void Blanks()
    {
        while (!End() && m_s[m_i] == ' ')
            ++m_i;
    }
    bool Starts(const char* word) const { return m_s.compare(m_i, std::strlen(word), word) == 0; }
    void Advance(std::size_t n) { m_i = std::min(m_s.size(), m_i + n); }
    // One argument: from the first non-blank up to a delimiter.
    std::string Arg()
    {
        // Leading blanks are skipped, inner and trailing ones are kept: " Name ]" gives "Name ".
        // The delimiter is not consumed; callers look at it to choose the form of the command.
        Blanks();
        std::size_t b = m_i;
        while (!End() && std::strchr("(),]|", m_s[m_i]) == nullptr)
            ++m_i;
        return m_s.substr(b, m_i - b);
    }
    // Requires the character (after blanks) and passes it.
    bool Expect(char c)
    {
        // The blanks stay consumed also when the character is not there. DecodeCommand gives up
        // the whole command in that case, so nothing has to be put back.
        Blanks();
        if (Peek() != c)
            return false;
        ++m_i;
        return true;
    }
    std::size_t Pos() const { return m_i; }
    // Position of the first of the characters from here, npos when none.
    std::size_t Find(char c) const { return m_s.find(c, m_i); }

private:
    const std::string& m_s;
    std::size_t m_i = 0;
};

void DecodeFlags(TDecodeCursor& c, TBookMarkItem& item)
{
    // The two tables are parallel: the index of a character gives its bit. "t" stands at index 12
    // and so sets QVF_NOGROUP. A new flag must be added at the same place in both.
    static const char kFlagChars[] = "lL-cCwWasnjztR";
    static const std::uint32_t kBits[] = {QVF_LOWER, QVF_UPPER, QVF_MONEY, QVF_CAP,  QVF_CAPS,
                                          QVF_WORDS, QVF_WORDS_CAP, QVF_ABS, QVF_SIGN, QVF_NSIGN,
                                          QVF_UNIT,  QVF_ZERO,  QVF_NOGROUP, QVF_ROMAN};
    while (!c.End() && c.Peek() != ']') {
        char ch = c.Peek();
        if (ch == ' ' || ch == '|') {
            c.Skip();
            continue;
        }
        if (ch >= '0' && ch <= '9') {
            item.Flags |= QVF_DIGIT;
            // Several digits do not form a number: the last one wins, so "12" leaves 2.
            item.Number = ch - '0';
            c.Skip();
            continue;
        }
        const char* f = std::strchr(kFlagChars, ch);
        // strchr also finds the terminating zero, so a zero character must be refused separately
        // or it would index past the bits.
        if (!f || ch == '\0')
            break;
        item.Flags |= kBits[f - kFlagChars];
        c.Skip();
        // The unit runs to the next delimiter. Further flags therefore need a "|" after it: in
        // "jkg|t" the unit is "kg" and "t" is a flag again, while in "jkgt" the unit is "kgt".
        if (ch == 'j') {
            // The unit text is the argument that follows the "j".
            item.Text2 = Dup(c.Arg());
        }
    }
    // The rest up to "]" is ignored.
    while (!c.End() && c.Peek() != ']')
        c.Skip();
}

}  // namespace

// The result is allocated with new[] and belongs to the caller. The cursor moves past leading
// blanks and the argument and stops on the delimiter; a null cursor gives an empty text.
char* TKaReporter::_GetString(const char*& cursor)
{
    std::string rest(cursor ? cursor : "");
    TDecodeCursor c(rest);
    std::string arg = c.Arg();
    if (cursor)
        cursor += c.Pos();
    return Dup(arg).release();
}

// Works on a copy of the remaining text and then moves the caller's cursor by the same distance,
// to the "]" or to the end of the text.
void TKaReporter::_DecodeFieldFlag(const char*& cursor, TBookMarkItem* item)
{
    if (!cursor || !item)
        return;
    std::string rest(cursor);
    TDecodeCursor c(rest);
    DecodeFlags(c, *item);
    cursor += c.Pos();
}

void TKaReporter::MailMergeFce(TObject* Sender, const TKaString& name, TKaMergeContents& Contents)
{
    if (MailMergeEvent)
        MailMergeEvent(Sender, name, Contents, m_stack);
}

// Decodes one command at the start of the text. On success the command is cut from `text` and
// `count` tells its length, including blanks before it and, for many kinds, after it. On failure
// the result is null, `count` is 0 and the text is unchanged. The order of the tests matters where
// one form begins like another.
std::unique_ptr<TBookMarkItem> TKaReporter::DecodeCommand(TKaString& text, unsigned long& count)
{
    count = 0;
    std::string s(text.c_str(), text.Length());
    if (s.empty())
        return nullptr;
    TDecodeCursor c(s);
    auto item = std::make_unique<TBookMarkItem>();
    c.Blanks();
    if (c.End())
        return nullptr;
    const char ch = c.Peek();
    bool ok = true;
    static const char kPrefixes[] = "#&@\xA7";   // § in code page 1250
    static const char kSymbols[] = "*/,";
    if (std::strchr(kPrefixes, ch)) {
        item->Kind = QVC_PREFIX;
        // Flags is the place in the list counted from 1: "#" gives 1, "&" gives 2. The symbols
        // below are numbered the same way, so "," gives 3.
        item->Flags = static_cast<std::uint32_t>(std::strchr(kPrefixes, ch) - kPrefixes) + 1;
        c.Skip();
    } else if (std::strchr(kSymbols, ch)) {
        item->Kind = QVC_SYMBOL;
        item->Flags = static_cast<std::uint32_t>(std::strchr(kSymbols, ch) - kSymbols) + 1;
        c.Skip();
    } else if (c.Starts("[^")) {
        // Must be tested before the plain "[", which would take "^" for part of a field name. The
        // text is kept with its commas, since KaRepIndexResult splits it.
        c.Advance(2);
        std::size_t close = c.Find(']');
        if (close == std::string::npos)
            return nullptr;
        item->Kind = QVC_INDEX;
        item->Text1 = Dup(s.substr(c.Pos(), close - c.Pos()));
        c.Advance(close - c.Pos() + 1);
        c.Blanks();
    } else if (ch == '[') {
        c.Skip();
        std::size_t close = c.Find(']');
        if (close == std::string::npos)
            return nullptr;
        // "[Name]" is a plain field. Any other delimiter after the name leads on to flags or to
        // word forms.
        item->Text1 = Dup(c.Arg());
        if (c.Peek() == ']') {
            item->Kind = QVC_FIELD;
        } else {
            c.Skip();
            c.Blanks();
            std::size_t comma = c.Find(',');
            close = c.Find(']');
            if (close == std::string::npos)
                return nullptr;
            // A comma before the closing bracket makes it a choice of words: "[n|day,days,many]"
            // fills Text2 to Text4. With two words Text4 stays null and writePlural uses Text3 in
            // its place.
            if (comma != std::string::npos && comma < close) {
                item->Kind = QVC_SUFFIX;
                item->Text2 = Dup(c.Arg());
                c.Expect(',');
                item->Text3 = Dup(c.Arg());
                if (c.Peek() == ',') {
                    c.Skip();
                    item->Text4 = Dup(c.Arg());
                }
                while (!c.End() && c.Peek() != ']')
                    c.Skip();
            } else {
                item->Kind = QVC_FIELD;
                DecodeFlags(c, *item);
            }
        }
        ok = c.Expect(']');
        c.Blanks();
    } else if (c.Starts("check(")) {
        c.Advance(6);
        item->Kind = QVC_CHECK;
        item->Text1 = Dup(c.Arg());
        if (c.Peek() == ')') {
            // Four forms: "check(X)" is ticked for a nonzero value (1), "check(X,3)" for the value
            // 3 (2), "check(X,B3)" when bit 3 is set (3) and "check(X,R3)" when it is clear (4).
            item->Flags = 1;
            c.Skip();
        } else {
            c.Skip();
            c.Blanks();
            if (c.Peek() == 'B') {
                item->Flags = 3;
                c.Skip();
            } else if (c.Peek() == 'R') {
                item->Flags = 4;
                c.Skip();
            } else {
                item->Flags = 2;
            }
            std::int64_t n = 0;
            int digits = 0;
            // Fifteen digits fit 64 bits with no overflow test. A sixteenth is left unread, so the
            // closing bracket is not found and the command is refused, as it is with no digit at
            // all.
            while (digits < 15 && c.Peek() >= '0' && c.Peek() <= '9') {
                n = n * 10 + (c.Peek() - '0');
                c.Skip();
                ++digits;
            }
            item->Number = static_cast<std::int32_t>(n);
            ok = digits > 0 && c.Expect(')');
        }
        c.Blanks();
    } else if (c.Starts("if(")) {
        c.Advance(3);
        item->Kind = QVC_IF;
        std::size_t open = c.Find('('), close = c.Find(')');
        if (close == std::string::npos)
            return nullptr;
        // An opening bracket before the first closing one means a registered condition:
        // "if(F(a,b))" puts F in Text2, a in Text1 and b in Text3. Plain "if(a)" fills Text1 only,
        // and evaluate tells the two apart by Text2.
        if (open != std::string::npos && open < close) {
            item->Text2 = Dup(c.Arg());
            c.Skip();  // "("
            item->Text1 = Dup(c.Arg());
            if (c.Peek() == ',') {
                c.Skip();
                item->Text3 = Dup(c.Arg());
            }
            ok = c.Expect(')') && c.Expect(')');
        } else {
            item->Text1 = Dup(c.Arg());
            ok = c.Expect(')');
        }
        c.Blanks();
    } else if (KeywordAt(s, c.Pos(), "else") || KeywordAt(s, c.Pos(), "endif")) {
        bool isElse = c.Starts("else");
        item->Kind = isElse ? QVC_ELSE : QVC_ENDIF;
        c.Advance(isElse ? 4 : 5);
        c.Blanks();
    } else if (c.Starts("for(")) {
        c.Advance(4);
        item->Kind = QVC_FOR;
        item->Text2 = Dup(c.Arg());
        if (!c.Expect(','))
            return nullptr;
        std::size_t comma = c.Find(','), close = c.Find(')');
        if (close == std::string::npos)
            return nullptr;
        // With three arguments the middle one is the iterator: "for(x,It,Items)" gives variable x,
        // iterator It and list Items. With two, Text3 stays null and ListForFce is used.
        if (comma != std::string::npos && comma < close) {
            item->Text3 = Dup(c.Arg());
            c.Expect(',');
        }
        item->Text1 = Dup(c.Arg());
        ok = c.Expect(')');
        c.Blanks();
    } else if (c.Starts("endfor") && (KeywordAt(s, c.Pos(), "endfor") || s.compare(c.Pos(), 7, "endfor-") == 0)) {
        c.Advance(6);
        item->Kind = QVC_ENDFOR;
        item->Flags = 1;
        // The "-" form sets 2, which makes ProcessTemplates set keepNext for the loop's last pass.
        if (c.Peek() == '-') {
            item->Flags = 2;
            c.Skip();
        }
        c.Blanks();
    } else if (c.Starts("func(")) {
        c.Advance(5);
        item->Kind = QVC_FUNC;
        item->Text1 = Dup(c.Arg());
        ok = c.Expect(')');
        c.Blanks();
    } else if (c.Starts("include(")) {
        c.Advance(8);
        item->Kind = QVC_INCLUDE;
        c.Blanks();
        // A name in brackets (2) is looked up in the data when the command runs; a bare one (1) is
        // the template name itself.
        if (c.Peek() == '[') {
            c.Skip();
            item->Flags = 2;
            item->Text1 = Dup(c.Arg());
            ok = c.Expect(']');
        } else {
            item->Flags = 1;
            item->Text1 = Dup(c.Arg());
        }
        ok = ok && c.Expect(')');
        c.Blanks();
    } else if (KeywordAt(s, c.Pos(), "endtemplate")) {
        c.Advance(11);
        item->Kind = QVC_ENDTEMPLATE;
    } else if (ch == '<') {
        std::size_t close = c.Find('>');
        if (close == std::string::npos)
            return nullptr;
        item->Kind = QVC_COMMENT;
        c.Advance(close - c.Pos() + 1);
    } else {
        return nullptr;
    }
    // The caller's text is first changed below this test, so a broken command leaves it whole for
    // the diagnostic.
    if (!ok)
        return nullptr;
    count = c.Pos();
    text.Remove(0, static_cast<std::uint32_t>(count));
    return item;
}

// Writes the id as five digits in base 222, lowest first, each shifted by 33, so the characters
// run from 33 to 254 and none is zero. Id 223 gives the codes 34, 34, 33, 33, 33. Five places
// exceed the 32-bit range, so no two ids share a name.
std::string TKaReporter::MarkerName(std::uint32_t id)
{
    std::string s(5, '\0');
    std::uint32_t n = id;
    for (int i = 0; i < 5; ++i) {
        s[static_cast<std::size_t>(i)] = static_cast<char>(33 + n % 222);
        n /= 222;
    }
    return s;
}

// The reverse of MarkerName: starts at the highest digit and multiplies by 222 on the way down.
// Codes 34, 34, 33, 33, 33 give 1, then 1 * 222 + 1 = 223. Zero bytes are skipped and characters
// after the fifth are ignored.
std::uint32_t TKaReporter::MarkerId(const std::string& name)
{
    std::uint32_t n = 0;
    for (std::size_t i = std::min<std::size_t>(name.size(), 5); i-- > 0;) {
        unsigned char code = static_cast<unsigned char>(name[i]);
        if (code == 0)
            continue;
        n = n * 222 + static_cast<std::uint32_t>(code - 33);
    }
    return n;
}

// ---------------------------------------------------------------------------
// Pre-processing: renumbering of the style sheet

namespace {

bool Digit(char c) { return c >= '0' && c <= '9'; }

// Replaces every control word `word` + "0" (not followed by a further digit)
// by `word` + d.
void ReplaceZero(std::string& s, const std::string& word, const std::string& d)
{
    const std::string pat = word + "0";
    std::string out;
    out.reserve(s.size() + 64);
    std::size_t i = 0;
    for (;;) {
        std::size_t k = s.find(pat, i);
        if (k == std::string::npos) {
            out.append(s, i, std::string::npos);
            break;
        }
        std::size_t after = k + pat.size();
        out.append(s, i, k - i);
        // A further digit means another number: with d = 3, "\s0\ql" becomes "\s3\ql" while "\s05"
        // stays.
        if (after < s.size() && Digit(s[after])) {
            out.append(pat);
        } else {
            out.append(word);
            out.append(d);
        }
        i = after;
    }
    s.swap(out);
}

void SkipEol(const std::string& s, std::size_t& i)
{
    while (i < s.size() && (s[i] == '\r' || s[i] == '\n'))
        ++i;
}

}  // namespace

// Gives style 0 the lowest free number d and names it wherever it was only implied, so that each
// paragraph start ends up with a style of its own. A text without a style sheet is returned
// unchanged; one whose style sheet is not closed raises an exception that names the template.
std::string TKaReporter::RenumberStyles(const std::string& rtf, const char* name)
{
    std::size_t ss = rtf.find("\\stylesheet");
    if (ss == std::string::npos)
        return rtf;
    std::size_t i = ss + 11;
    SkipEol(rtf, i);
    // Starts at 1 because the brace that opens the style sheet lies before the keyword. The scan
    // ends when that group is closed.
    int depth = 1;
    std::vector<bool> used;
    bool zero = false;
    while (depth > 0) {
        if (i >= rtf.size())
            throw EKaException(TKaString("Soubor ") + (name ? name : "") + " obsahuje chybná data.", "KaReporter", 849);
        char c = rtf[i];
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            // The digit test keeps longer words such as "\sbasedon" out: only the numbers of
            // paragraph styles are collected.
            --depth;
        } else if (c == '\\' && i + 2 < rtf.size() && rtf[i + 1] == 's' && Digit(rtf[i + 2])) {
            std::size_t k = i + 2;
            long n = 0;
            int digits = 0;
            // The limit of seven digits keeps `n` below ten million, so it cannot overflow.
            while (k < rtf.size() && Digit(rtf[k]) && digits < 7) {
                n = n * 10 + (rtf[k] - '0');
                ++k;
                ++digits;
            }
            if (n == 0)
                zero = true;
            // Larger numbers are not recorded, which bounds the size of `used` whatever the file
            // says.
            if (n < 100000) {
                if (used.size() <= static_cast<std::size_t>(n))
                    used.resize(static_cast<std::size_t>(n) + 1, false);
                used[static_cast<std::size_t>(n)] = true;
            }
            i = k;
            continue;
        }
        ++i;
    }
    // Starts at 1, as 0 is the number being replaced: with 1, 2 and 4 in use d is 3.
    std::size_t dn = 1;
    while (dn < used.size() && used[dn])
        ++dn;
    const std::string d = std::to_string(dn);
    std::string s = rtf;
    if (zero) {
        ReplaceZero(s, "\\s", d);
    } else {
        // No style carries the number 0, so the first entry may be style 0 left unwritten. If it
        // starts with neither a style number nor "\*", one is put in front: "{\fs20 Normal;}"
        // becomes "{\s3\fs20 Normal;}".
        std::size_t k = ss + 11;
        SkipEol(s, k);
        if (k < s.size() && s[k] == '{') {
            ++k;
            SkipEol(s, k);
            if (k < s.size() && s[k] == '\\') {
                ++k;
                SkipEol(s, k);
                bool styled = k + 1 < s.size() && s[k] == 's' && Digit(s[k + 1]);
                if (!styled && k < s.size() && s[k] != '*')
                    s.insert(k, "s" + d + "\\");
            }
        }
    }
    // References to style 0 must follow its new number, or other styles would be based on one that
    // no longer exists.
    ReplaceZero(s, "\\sbasedon", d);
    ReplaceZero(s, "\\snext", d);
    // Paragraph starts without a style of their own get style d.
    std::string out;
    out.reserve(s.size() + 1024);
    std::size_t pos = 0;
    for (;;) {
        // Longer control words that begin with "\pard" are stepped over; a letter after the match
        // shows them.
        std::size_t k = s.find("\\pard", pos);
        while (k != std::string::npos && k + 5 < s.size() && std::isalpha(static_cast<unsigned char>(s[k + 5])))
            k = s.find("\\pard", k + 5);
        if (k == std::string::npos) {
            out.append(s, pos, std::string::npos);
            break;
        }
        std::size_t at = k + 5;
        // The style goes in behind a directly following "\plain" and one blank, so "\pard\plain
        // Text" becomes "\pard\plain \s3 Text".
        if (s.compare(at, 6, "\\plain") == 0 && !(at + 6 < s.size() && std::isalpha(static_cast<unsigned char>(s[at + 6]))))
            at += 6;
        if (at < s.size() && s[at] == ' ')
            ++at;
        std::size_t next = s.find("\\pard", at);
        std::size_t limit = next == std::string::npos ? s.size() : next;
        bool styled = false;
        // A style number anywhere before the next paragraph start counts as the paragraph's own.
        for (std::size_t q = s.find("\\s", at); q != std::string::npos && q < limit; q = s.find("\\s", q + 2))
            if (q + 2 < s.size() && Digit(s[q + 2])) {
                styled = true;
                break;
            }
        out.append(s, pos, at - pos);
        if (!styled) {
            out += "\\s" + d;
            // The blank ends the control word. Without it a text beginning with "5" would turn
            // "\s3" into "\s35".
            if (at >= s.size() || s[at] != '\\')
                out += ' ';
        }
        pos = at;
    }
    return out;
}

void TKaReporter::UpdateStyles(TMemoryStream*) {}

// Null when there is no store, the name is unknown or the chosen profile gives no body. The stream
// returned is a new one with the styles renumbered, rewound to its start, and belongs to the
// caller.
TMemoryStream* TKaReporter::PreLoadTemplate(const char* name)
{
    if (!m_store || !name || !*name || !m_store->SablonaExistuje(name))
        return nullptr;
    std::unique_ptr<TMemoryStream> body(dejRtfVarianty(name));
    if (!body)
        return nullptr;
    UpdateStyles(body.get());
    std::string text(static_cast<const char*>(body->Memory()), static_cast<std::size_t>(body->Size()));
    std::string out = RenumberStyles(text, name);
    auto* m = new TMemoryStream();
    if (!out.empty())
        m->WriteBuffer(out.data(), static_cast<int>(out.size()));
    m->SetPosition(0);
    return m;
}

// ---------------------------------------------------------------------------
// Loading

TTemplateItem* TKaReporter::GetTemplateDesc(const char* name) const
{
    if (!name)
        return nullptr;
    for (const auto& t : m_cache)
        if (std::strcmp(t->Name.get(), name) == 0)
            return t.get();
    return nullptr;
}

TBookMarkItem* TKaReporter::FindBMItem(unsigned long id) const
{
    auto it = m_byId.find(static_cast<std::uint32_t>(id));
    return it == m_byId.end() ? nullptr : it->second;
}

// The cache is asked by the bare file name but the template is loaded by the full name. A template
// that failed to load is not remembered, so the next call tries it again.
TTemplateItem* TKaReporter::InsertTemplate(const char* name)
{
    std::string base = BaseName(name);
    if (base.empty())
        return nullptr;
    if (TTemplateItem* t = GetTemplateDesc(base.c_str()))
        return t;
    TTemplateItem* t = LoadOneTemplate(name);
    return t;
}

// Appends the template to the area and turns its hidden text into commands in one forward pass.
// Edits happen at or behind `pos`, so positions already stored stay correct. The template enters
// the cache when its "endtemplate" is met; until then nothing can find it.
TTemplateItem* TKaReporter::LoadOneTemplate(const char* name)
{
    std::unique_ptr<TMemoryStream> rtf(PreLoadTemplate(name));
    if (!rtf)
        return nullptr;
    const std::string base = BaseName(name);
    // The new text goes in before the last character of the area, the closing paragraph end, which
    // stays behind it.
    const std::uint32_t start = m_area.CharCount(true) - 1;
    const std::size_t startPar = m_area.ParCount() - 1;
    std::string text(static_cast<const char*>(rtf->Memory()), static_cast<std::size_t>(rtf->Size()));
    rtf.reset();
    TRichDocument body;
    TRtfReader::Read(text, body);
    m_area.InsertDocument(start, body);
    // The template's first paragraph keeps its own format also when the
    // template is one paragraph long.
    if (body.ParCount() == 1 && !body.Par(0).InTable() && !m_area.Par(startPar).InTable())
        m_area.CopyParFormat(body, 0, startPar, nullptr);

    std::vector<TBookMarkItem*> ifs, fors;   // unlinked openers of this template
    std::uint32_t pos = start;
    for (;;) {
        if (pos + 1 >= m_area.CharCount(true))
            break;
        TLocation l = m_area.GetLocation(pos);
        const TParagraph& par = m_area.Par(static_cast<std::size_t>(l.par));
        std::uint32_t off = static_cast<std::uint32_t>(l.offset);
        // This position is the paragraph end, which carries no attributes to look at.
        if (off >= par.Length()) {
            ++pos;
            continue;
        }
        const TAttr& a = par.AttrAt(off);
        if (a.object) {
            // Markers are the engine's own: one that comes with a template's
            // text is no command and goes.
            const TRichObject* o = m_area.Object(a.object);
            if ((a.style & afsIsFootnote) || (o && o->kind == TObjectKind::Marker)) {
                // The position is not advanced: the next character has moved up into it.
                m_area.DeleteRange(pos, pos + 1);
                continue;
            }
            ++pos;
            continue;
        }
        if (!(a.style & afsHidden)) {
            ++pos;
            continue;
        }
        // Remembers whether the hidden run begins here. A run that is no command is then tried
        // from each later character too, and this keeps it from being reported again for each of
        // them.
        const bool runStart = off == 0 || !(par.AttrAt(off - 1).style & afsHidden) || par.AttrAt(off - 1).object;
        // A copy, since the edits below change the paragraph. It ends with the paragraph, so a
        // command cannot reach over a paragraph end.
        std::string run;
        for (std::uint32_t o = off; o < par.Length(); ++o) {
            const TAttr& x = par.AttrAt(o);
            if (!(x.style & afsHidden) || x.object)
                break;
            run.push_back(par.Text()[o]);
        }
        bool fresh = runStart;  // the run (or what a command left of it) starts here
        while (!run.empty()) {
            TKaString cmdText(run.c_str());
            unsigned long count = 0;
            std::unique_ptr<TBookMarkItem> cmd = DecodeCommand(cmdText, count);
            if (!cmd) {
                if (fresh)
                    m_diag.push_back(TKaString("Neznámý QVC_COMMAND [") + run.c_str() + "] na řádku " +
                                     TKaString().PrintF("%d", l.par - static_cast<int>(startPar) - 1) +
                                     " v šabloně " + base.c_str() + ".");
                // The unknown character stays in the text, hidden, and decoding starts again one
                // character further on.
                ++pos;
                break;
            }
            fresh = true;
            // What is left of the run may hold further commands, so several can stand in one
            // hidden run without a gap.
            run.erase(0, count);
            if (cmd->Kind == QVC_COMMENT) {
                // A comment leaves no marker. The position stays, because the text behind it moves
                // up.
                m_area.DeleteRange(pos, pos + static_cast<std::uint32_t>(count));
                continue;
            }
            // Taken from the first character of the command, without the hidden and object bits,
            // so that the value later prints visibly in the look the command was given.
            TAttr at = m_area.GetAttr(pos);
            at.style &= ~(afsHidden | afsIsObject | afsIsFootnote);
            at.object = 0;
            cmd->Id = static_cast<std::int32_t>(m_serial++);
            m_area.InsertMarker(pos, '@', MarkerName(static_cast<std::uint32_t>(cmd->Id)), at);
            m_area.InsertText(pos + 1, "X", at);
            // Now that marker and "X" stand in front, the command's own text goes: "[Name]" at 10
            // leaves the marker at 10 and the "X" at 11 and removes 12 to 17. A command thus takes
            // two characters, on which the "+ 2" steps of ProcessTemplates rely.
            m_area.DeleteRange(pos + 2, pos + 2 + static_cast<std::uint32_t>(count));
            TBookMarkItem* c = cmd.get();
            const std::uint32_t markerPos = pos;
            pos += 2;
            // The map only refers to the command; m_commands owns it, and the pointer stays good
            // while that list grows.
            m_byId[static_cast<std::uint32_t>(c->Id)] = c;
            m_commands.push_back(std::move(cmd));
            auto link = [&](TBookMarkItem* opener) {
                // Partners are stored as id + 1, so that 0 can mean none although ids start at 0.
                // The opener's Number receives the position of its closing marker, the place a
                // skipped branch or an empty loop jumps to.
                opener->Partner = static_cast<std::uint32_t>(c->Id) + 1;
                opener->Number = static_cast<std::int32_t>(markerPos);
                c->Partner = static_cast<std::uint32_t>(opener->Id) + 1;
            };
            switch (c->Kind) {
            case QVC_IF:
                ifs.push_back(c);
                break;
            case QVC_FOR:
                fors.push_back(c);
                break;
            case QVC_ELSE:
                // Looks for the innermost "if" that has no "else" yet and puts the "else" on the
                // stack in its place. The "endif" then links with the "else": the "if" knows where
                // the "else" is, and the "else" where the "endif" is.
                for (std::size_t k = ifs.size(); k-- > 0;)
                    if (ifs[k]->Kind == QVC_IF) {
                        link(ifs[k]);
                        ifs.erase(ifs.begin() + static_cast<std::ptrdiff_t>(k));
                        ifs.push_back(c);
                        break;
                    }
                break;
            case QVC_ENDIF:
                if (!ifs.empty()) {
                    link(ifs.back());
                    ifs.pop_back();
                }
                break;
            case QVC_ENDFOR:
                if (!fors.empty()) {
                    link(fors.back());
                    if (fors.back()->T3())
                        c->Text3 = Dup(fors.back()->T3());
                    fors.pop_back();
                }
                break;
            case QVC_ENDTEMPLATE: {
                // The break gives the template a paragraph end of its own, so the next template
                // loaded starts in a new paragraph.
                m_area.InsertParagraphBreak(pos);
                const std::uint32_t end = pos + 1;
                // What follows the end of the template is never used.
                const std::uint32_t total = m_area.CharCount(true);
                if (end + 1 < total)
                    m_area.DeleteRange(end, total - 1);
                // Reached only for a template with an "endtemplate". Openers still without a
                // closer keep no partner, and ProcessTemplates passes over them.
                auto item = std::make_unique<TTemplateItem>();
                item->Name = Dup(base);
                item->Start = start;
                item->Length = end - start;
                m_cache.push_back(std::move(item));
                return m_cache.back().get();
            }
            default:
                break;
            }
        }
    }
    // No "endtemplate": the template is never available; its text goes.
    const std::uint32_t total = m_area.CharCount(true);
    // The commands decoded so far stay in m_commands until Clear, but with the text their markers
    // are gone, so nothing leads to them.
    if (start + 1 < total)
        m_area.DeleteRange(start, total - 1);
    (void)startPar;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Processing

bool TKaReporter::readMarker(std::uint32_t pos, std::uint32_t ref, TBookMarkItem*& cmd)
{
    cmd = nullptr;
    const TRichObject* o = m_area.Object(ref);
    // Other objects, such as pictures, are no commands. The caller steps over them and leaves them
    // in the text to be copied.
    if (!o || o->kind != TObjectKind::Marker || o->markerType != '@')
        return false;
    (void)pos;
    cmd = FindBMItem(MarkerId(o->name));
    return cmd != nullptr;
}

// The end comes first in the arguments, then the start. An empty or reversed range copies nothing,
// which is the normal case when two commands stand side by side.
void TKaReporter::copyText(std::uint32_t to, std::uint32_t from)
{
    if (from >= to)
        return;
    // The last paragraph may still be open and take the new text, so the search for placeholders
    // begins with it; earlier paragraphs have been searched already.
    const std::size_t firstPar = m_chunk.ParCount() - 1;
    m_chunk.AppendRange(m_area, from, to, m_copy);
    replacePlaceholders(firstPar);
}

// Reads the look of the command from the "X" behind its marker. Font and colour numbers index the
// area's tables, so they are translated to the chunk's. Colour 0 is passed on as 0, and a colour
// that cannot be translated becomes 0.
TAttr TKaReporter::commandAttr(std::uint32_t markerPos)
{
    TAttr a = m_area.GetAttr(markerPos + 1);
    a.style &= ~(afsIsObject | afsIsFootnote | afsHidden);
    a.object = 0;
    a.font = static_cast<std::uint16_t>(m_chunk.TranslateFont(m_area, a.font));
    a.color = static_cast<std::uint16_t>(a.color ? std::max(0, m_chunk.TranslateColor(m_area, a.color)) : 0);
    a.bgColor = static_cast<std::uint16_t>(a.bgColor ? std::max(0, m_chunk.TranslateColor(m_area, a.bgColor)) : 0);
    return a;
}

// Prepares the output's last paragraph for a value (its table cell and
// format) from the paragraph of the command in the template.
void TKaReporter::prepareValue(std::uint32_t markerPos)
{
    TLocation l = m_area.GetLocation(markerPos);
    if (l.IsNull())
        return;
    const TParagraph& tp = m_area.Par(static_cast<std::size_t>(l.par));
    const std::size_t last = m_chunk.ParCount() - 1;
    const TParagraph& cp = m_chunk.Par(last);
    // An empty paragraph takes the whole format of the command's paragraph. One that already holds
    // text keeps its own.
    if (cp.IsEmpty()) {
        m_chunk.CopyParFormat(m_area, static_cast<std::size_t>(l.par), last, &m_copy);
    } else if (tp.InTable()) {
        // In a table the format is copied again only when the command stands in another cell than
        // the last one copied; a second value in the same cell must not start a new one.
        if (!m_copy.inTable || tp.cell.col != m_copy.lastCol || tp.cell.row != m_copy.lastRow)
            m_chunk.CopyParFormat(m_area, static_cast<std::size_t>(l.par), last, &m_copy);
    } else {
        m_copy.inTable = false;
    }
}

bool TKaReporter::includeEndsLine(std::uint32_t pos) const
{
    // True when the position is at the paragraph end, that is, when nothing of the including line
    // follows the include.
    const TLocation l = m_area.GetLocation(pos);
    return !l.IsNull() && static_cast<std::uint32_t>(l.offset) == m_area.Par(static_cast<std::size_t>(l.par)).Length();
}

bool TKaReporter::outputAtParagraphStart() const
{
    if (!m_chunk.LastPar().IsEmpty())
        return false;
    if (m_chunk.ParCount() > 1)
        return true;
    // The chunk is empty: the final document's open paragraph decides (a
    // nested include has handed its text over already).
    return m_final.LastPar().IsEmpty();
}

namespace {

// A superscript code of a text value at `i`: "{\super " (or "{/super ",
// as some statutory texts have it) up to its closing brace; the length of
// the opening in `open` and the position of the brace in `close`.
bool SuperscriptCodeAt(const std::string& text, std::size_t i, std::size_t& open, std::size_t& close)
{
    static const char* const forms[] = {"{\\super ", "{/super "};
    for (const char* f : forms) {
        const std::size_t n = std::strlen(f);
        if (text.compare(i, n, f) != 0)
            continue;
        const std::size_t end = text.find('}', i + n);
        // The code must be closed and hold no further brace: "{\super a{b}}" is printed as it
        // stands.
        if (end == std::string::npos || text.find('{', i + n) < end)
            return false;
        open = n;
        close = end;
        return true;
    }
    return false;
}

}  // namespace

void TKaReporter::insertText(const std::string& text, const TAttr& attr)
{
    // Text goes in before the closing paragraph end, hence the count less one. Superscript codes
    // split it into pieces written one after another, so each piece must be in the document before
    // the next is placed.
    if (text.empty())
        return;
    // Texts of the statutory tables write raised units as RTF codes
    // ("m{\super 2}"): they print raised, without the code.
    if (text.find("super ") != std::string::npos) {
        std::string plain;
        auto flush = [&]() {
            if (!plain.empty())
                m_chunk.InsertText(m_chunk.CharCount(true) - 1, plain, attr);
            plain.clear();
        };
        for (std::size_t i = 0; i < text.size();) {
            std::size_t open = 0, close = 0;
            if (text[i] == '{' && SuperscriptCodeAt(text, i, open, close)) {
                flush();
                TAttr raised = attr;
                raised.style |= afsSuper;
                // For "m{\super 2}" the brace is at 1, the opening is 8 long and the closing brace
                // is at 10, which leaves "2".
                const std::string inner = text.substr(i + open, close - i - open);
                if (!inner.empty())
                    m_chunk.InsertText(m_chunk.CharCount(true) - 1, inner, raised);
                i = close + 1;
                continue;
            }
            // A brace that opens no valid code is copied like any other character.
            plain += text[i++];
        }
        flush();
        return;
    }
    m_chunk.InsertText(m_chunk.CharCount(true) - 1, text, attr);
}

void TKaReporter::insertUnit(const char* unit, const TAttr& attr)
{
    if (!unit)
        return;
    insertText(" ", attr);
    if (std::strstr(unit, "super ")) {
        // A unit with its own superscript codes keeps them.
        insertText(unit, attr);
        return;
    }
    for (const char* p = unit; *p; ++p) {
        TAttr a = attr;
        // Digits and signs in a unit are taken for exponents: in "m2" the 2 is raised, in "s-1"
        // both the sign and the 1.
        if ((*p >= '0' && *p <= '9') || *p == '+' || *p == '-')
            a.style |= afsSuper;
        insertText(std::string(1, *p), a);
    }
}

// Finds the value, formats it by its type and writes it in the command's look. A missing name
// leaves a diagnostic and an empty value prints nothing; in both cases the unit is left out and
// the output paragraph is not touched. Rich texts and files have writers of their own.
void TKaReporter::writeField(const TBookMarkItem& c, std::uint32_t markerPos)
{
    unsigned char t = 0;
    void* p = m_stack.FindData(c.T1(), t);
    if (!p) {
        m_diag.push_back(TKaString("Data nenalezena na DataStacku: \"") + c.T1() + "\"");
        return;
    }
    const std::uint32_t f = c.Flags;
    const int digit = c.Number < 0 ? 0 : c.Number;
    const bool zero = (f & QVF_ZERO) != 0;
    TKaString text;
    bool number = true;
    switch (t) {
    case DT_BYTE:
    case DT_WORD:
    case DT_DWORD:
    case DT_QWORD: {
        std::uint64_t v = 0;
        bool empty = false;
        // Each type has one value that means "empty". It is compared after widening, so each
        // branch must use the constant of its own type.
        if (t == DT_BYTE) { v = *static_cast<std::uint8_t*>(p); empty = v == NaN_BYTE; }
        if (t == DT_WORD) { v = *static_cast<std::uint16_t*>(p); empty = v == NaN_WORD; }
        if (t == DT_DWORD) { v = *static_cast<std::uint32_t*>(p); empty = v == NaN_DWORD; }
        if (t == DT_QWORD) { v = *static_cast<std::uint64_t*>(p); empty = v == NaN_QWORD; }
        if (empty || (zero && v == 0))
            return;
        text = KaRepFormatUnsigned(v, f, digit, NumberChars);
        break;
    }
    case DT_LIST:
    case DT_BUNDLE: {
        TKaList* l = *static_cast<TKaList**>(p);
        text = KaRepFormatUnsigned(l ? l->GetSize() : 0, f, digit, NumberChars);
        break;
    }
    case DT_INT8:
    case DT_INT16:
    case DT_INT32:
    case DT_INT64: {
        std::int64_t v = 0;
        bool empty = false;
        if (t == DT_INT8) { v = *static_cast<std::int8_t*>(p); empty = v == NaN_INT8; }
        if (t == DT_INT16) { v = *static_cast<std::int16_t*>(p); empty = v == NaN_INT16; }
        if (t == DT_INT32) { v = *static_cast<std::int32_t*>(p); empty = v == NaN_INT32; }
        if (t == DT_INT64) { v = *static_cast<std::int64_t*>(p); empty = v == NaN_INT64; }
        if (empty || (zero && v == 0))
            return;
        text = KaRepFormatSigned(v, f, digit, NumberChars);
        break;
    }
    case DT_DOUBLE: {
        double v = *static_cast<double*>(p);
        // Under "z" anything nearer to zero than 0.00001 counts as zero, so a rest from rounding
        // such as 0.000004 does not print.
        if (std::isnan(v) || (zero && std::fabs(v) < 0.00001))
            return;
        text = KaRepFormatReal(v, f, digit, NumberChars);
        break;
    }
    case DT_EXPRESSION: {
        TKaExpression* e = ExpressionAt(p);
        if (!e)
            return;
        // Without flags an expression prints as written; with any flag it is evaluated first.
        // "2*3" prints as "2x3" with the default characters, and as "6" with the digit flag 0.
        if (f == 0) {
            text = *e;
            KaRepNormalizeExpression(text, NumberChars);
        } else {
            double v = e->Evaluate();
            if (std::isnan(v) || (zero && std::fabs(v) < 0.00001))
                return;
            text = KaRepFormatReal(v, f, digit, NumberChars);
        }
        break;
    }
    case DT_STRING:
    case DT_BOOK_CODE:
        if (!StringAt(p))
            return;
        text = *StringAt(p);
        // All upper case wins over first letter only. The empty test keeps character 0 from being
        // touched when there is none.
        if ((f & QVF_CAPS))
            text.ToUpper();
        else if ((f & QVF_CAP) && !text.IsEmpty())
            text.ToUpper(0);
        number = false;
        break;
    case DT_RICH_STRING:
    case DT_RICH_TEXT:
        writeRich(*static_cast<TKaRichTextStorage**>(p), markerPos);
        return;
    case DT_FILE:
        writePicture(*static_cast<TKaFile**>(p), markerPos);
        return;
    default:
        return;
    }
    (void)number;
    TAttr a = commandAttr(markerPos);
    prepareValue(markerPos);
    insertText(std::string(text.c_str(), text.Length()), a);
    if (f & QVF_UNIT)
        insertUnit(c.T2(), a);
}

void TKaReporter::writePlural(const TBookMarkItem& c, std::uint32_t markerPos)
{
    unsigned char t = 0;
    void* p = m_stack.FindData(c.T1(), t);
    std::uint64_t n = 0;
    // A missing value leaves a diagnostic but still prints: `n` stays 0, which takes the form for
    // many.
    if (!p)
        m_diag.push_back(TKaString("Data nenalezena na DataStacku: QVC_SUFFIX \"") + c.T1() + "\"");
    else
        switch (t) {
        case DT_BYTE: n = *static_cast<std::uint8_t*>(p); break;
        case DT_WORD: n = *static_cast<std::uint16_t*>(p); break;
        case DT_DWORD: n = *static_cast<std::uint32_t*>(p); break;
        case DT_QWORD: n = *static_cast<std::uint64_t*>(p); break;
        // Signed whole numbers are judged by their size, so -1 takes the same form as 1.
        case DT_INT8: n = static_cast<std::uint64_t>(std::llabs(*static_cast<std::int8_t*>(p))); break;
        case DT_INT16: n = static_cast<std::uint64_t>(std::llabs(*static_cast<std::int16_t*>(p))); break;
        case DT_INT32: n = static_cast<std::uint64_t>(std::llabs(static_cast<long long>(*static_cast<std::int32_t*>(p)))); break;
        case DT_INT64: {
            std::int64_t v = *static_cast<std::int64_t*>(p);
            // Subtracting in unsigned arithmetic gives the right size even for the lowest 64-bit
            // number, which cannot be negated as a signed one.
            n = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
            break;
        }
        case DT_DOUBLE:
        case DT_EXPRESSION: {
            double v = t == DT_DOUBLE ? *static_cast<double*>(p) : ExpressionAt(p) ? ExpressionAt(p)->Evaluate() : 0.0;
            if (std::isnan(v))
                v = 0;
            // Fractions are cut downwards: 1.5 takes the form of 1 and 4.9 that of 4. Values above
            // 1.8e19 would not fit 64 bits and are replaced by 5, which also means many.
            v = std::floor(v);
            // Negative numbers take the form of their value, as the system always did.
            n = v < 0 ? static_cast<std::uint64_t>(static_cast<std::int64_t>(v)) : v > 1.8e19 ? 5 : static_cast<std::uint64_t>(v);
            break;
        }
        case DT_LIST:
        case DT_BUNDLE: {
            TKaList* l = *static_cast<TKaList**>(p);
            n = l ? l->GetSize() : 0;
            break;
        }
        default:
            break;
        }
    int form = KaRepPluralForm(n);
    const char* text = form == 1 ? c.T2() : form == 2 ? c.T3() : (c.T4() ? c.T4() : c.T3());
    if (!text)
        return;
    TAttr a = commandAttr(markerPos);
    prepareValue(markerPos);
    insertText(text, a);
}

void TKaReporter::writeCheck(const TBookMarkItem& c, std::uint32_t markerPos)
{
    unsigned char t = 0;
    void* p = m_stack.FindData(c.T1(), t);
    std::uint32_t v = 0;
    // A missing name or a type not listed here counts as 0, and the box is still drawn.
    if (!p)
        m_diag.push_back(TKaString("Data nenalezena na DataStacku: QVC_CHECK \"") + c.T1() + "\"");
    else if (t == DT_BOOL || t == DT_BYTE)
        v = *static_cast<std::uint8_t*>(p);
    else if (t == DT_WORD)
        v = *static_cast<std::uint16_t*>(p);
    else if (t == DT_DWORD)
        v = *static_cast<std::uint32_t*>(p);
    const std::uint32_t n = static_cast<std::uint32_t>(c.Number);
    bool on = false;
    // The modes are those set by DecodeCommand. With value 5 (binary 101) and number 2, mode 3
    // ticks the box and mode 4 does not. The remainder by 32 keeps the shift within the width of
    // the value.
    switch (c.Flags) {
    case 1: on = v != 0; break;
    case 2: on = v == n; break;
    case 3: on = (v >> (n % 32)) & 1u; break;
    case 4: on = !((v >> (n % 32)) & 1u); break;
    }
    TAttr a = commandAttr(markerPos);
    // The two characters are box signs only in this font, so it replaces the command's font; size
    // and colour stay.
    a.font = static_cast<std::uint16_t>(m_chunk.GetFontNr("Wingdings", 2, 0));
    prepareValue(markerPos);
    insertText(std::string(1, on ? KA_REP_CHECK_ON : KA_REP_CHECK_OFF), a);
}

// Prepares the value in the scratch document and then appends it to the chunk. The merge runs
// before the removal of hidden characters, so that hidden text brought in by the merge goes as
// well.
void TKaReporter::writeRich(const TKaRichTextStorage* value, std::uint32_t markerPos)
{
    if (!value || value->IsEmpty())
        return;
    m_scratch.Reset();
    A4(m_scratch);
    const std::string stored = value->GetStoredForm();
    TRtfReader::ReadStored(stored, m_scratch);
    // A plain text has no font of its own: it takes the engine's default
    // font, the report's body font. A rich text keeps its own.
    if (!TRtfReader::LooksLikeRtf(stored) && Globals && !Globals->DefaultFontName.IsEmpty()) {
        TAttr body;
        body.font = static_cast<std::uint16_t>(m_scratch.GetFontNr(Globals->DefaultFontName.c_str()));
        body.SetSizePt(Globals->DefaultFontSize);
        // The mask limits the change to font and size, and other attributes stay. The paragraphs'
        // own attributes are set below, so that empty paragraphs have the same size.
        m_scratch.SetAttr(0, m_scratch.CharCount(true), body, atfFont | atfSize);
        for (std::size_t pi = 0; pi < m_scratch.ParCount(); ++pi) {
            m_scratch.ParMutable(pi).parAttr.font = body.font;
            m_scratch.ParMutable(pi).parAttr.size = body.size;
        }
    }
    if (MailMergeEvent) {
        m_scratch.FastMergeText([this](const std::string& name, TMergeContents& contents) {
            MailMergeFce(this, TKaString(name.c_str()), contents);
            return true;
        });
    }
    // Hidden characters never reach the report.
    for (std::size_t pi = m_scratch.ParCount(); pi-- > 0;) {
        const TParagraph& par = m_scratch.Par(pi);
        const std::uint32_t base = m_scratch.ParStart(pi);
        for (std::uint32_t o = par.Length(); o-- > 0;) {
            if (!(par.AttrAt(o).style & afsHidden))
                continue;
            // `e` stays one behind the hidden run while `o` moves back to its first character, so
            // the run is deleted in one step.
            std::uint32_t e = o + 1;
            while (o > 0 && (par.AttrAt(o - 1).style & afsHidden))
                --o;
            m_scratch.DeleteRange(base + o, base + e);
        }
    }
    // The valuer's text keeps its own fonts, sizes and formats: the
    // scratch's tables come along with its text.
    prepareValue(markerPos);
    const std::size_t firstPar = m_chunk.ParCount() - 1;
    // Inside a table cell the tables of the value are left out and its text goes into the cell.
    if (m_chunk.Par(firstPar).InTable()) {
        m_chunk.AppendTextIgnoreTables(m_scratch);
    } else {
        TCopyState st;
        // The value's closing paragraph end is not copied and the last paragraph stays open, so
        // that template text behind the command continues on the same line.
        st.openEnd = true;
        m_chunk.AppendRange(m_scratch, 0, m_scratch.CharCount(true) - 1, st);
    }
    m_scratch.Clear();
}

void TKaReporter::writePicture(const TKaFile* file, std::uint32_t markerPos)
{
    TRichObject pic;
    // Tested before prepareValue, so a file that is no usable picture leaves the output as it was.
    if (!PictureFromFile(file, pic))
        return;
    TAttr a = commandAttr(markerPos);
    prepareValue(markerPos);
    m_chunk.InsertPicture(m_chunk.CharCount(true) - 1, std::move(pic), a);
}

void TKaReporter::replacePlaceholders(std::uint32_t fromPar)
{
    // A placeholder names an item by its name without the first ten
    // characters. One that resolves to an embedded picture shows it; one
    // whose item is missing, holds no file or no readable picture prints
    // nothing: its character goes. A placeholder without a name is an
    // ordinary picture of the template.
    std::vector<std::uint32_t> unresolved;
    for (std::size_t pi = fromPar; pi < m_chunk.ParCount(); ++pi) {
        const TParagraph& par = m_chunk.Par(pi);
        for (std::uint32_t o = 0; o < par.Length(); ++o) {
            const TAttr& a = par.AttrAt(o);
            if (!a.object || !(a.style & afsIsObject))
                continue;
            TRichObject* obj = m_chunk.ObjectMutable(a.object);
            if (!obj || obj->kind != TObjectKind::Picture || obj->tag != 999 || obj->name.empty())
                continue;
            bool done = false;
            // A name of ten characters or fewer has nothing behind the prefix to look up and
            // counts as unresolved.
            if (obj->name.size() > 10) {
                unsigned char t = 0;
                void* p = m_stack.FindData(obj->name.c_str() + 10, t);
                TRichObject pic;
                if (p && t == DT_FILE && PictureFromFile(*static_cast<TKaFile**>(p), pic)) {
                    std::int32_t w = pic.widthTw, h = pic.heightTw;
                    // The template's placeholder sets the box: its size is read before the new
                    // picture takes its place in the same object.
                    KaRepFitPicture(w, h, obj->widthTw, obj->heightTw);
                    pic.widthTw = w;
                    pic.heightTw = h;
                    pic.writeMode = 2;
                    *obj = std::move(pic);
                    done = true;
                }
            }
            // Only noted here. Deleting at once would shift the characters the loops are still
            // reading.
            if (!done)
                unresolved.push_back(m_chunk.ParStart(pi) + o);
        }
    }
    // From last to first, so that each deletion leaves the earlier positions correct.
    for (auto at = unresolved.rbegin(); at != unresolved.rend(); ++at)
        m_chunk.DeleteRange(*at, *at + 1);
}

void TKaReporter::resetCopyState()
{
    m_copy = TCopyState();
    m_copy.openEnd = true;
}

// Decides an "if": by a registered condition when Text2 is set, otherwise by whether the named
// value is nonzero or not empty. What cannot be found or has another type is false.
bool TKaReporter::evaluate(const TBookMarkItem& c)
{
    if (c.T2()) {
        TKaIfFce f = FindIfFce(c.T2());
        if (!f)
            return false;  // an unregistered condition is false
        // The condition takes writable text, so it gets copies and cannot change the command. They
        // end with this call, so a condition must not keep the pointers. A missing third argument
        // is passed as null.
        std::string a1 = c.T1() ? c.T1() : "";
        std::string a3 = c.T3() ? c.T3() : "";
        return f(a1.data(), &m_stack, c.T3() ? a3.data() : nullptr);
    }
    unsigned char t = 0;
    void* p = m_stack.FindData(c.T1(), t);
    if (!p) {
        m_diag.push_back(TKaString("Data nenalezena na DataStacku: QVC_IF \"") + c.T1() + "\"");
        return false;
    }
    // Signed and unsigned types of one width share a case, since only zero or not zero matters.
    switch (t) {
    case DT_BOOL:
    case DT_BYTE:
    case DT_INT8: return *static_cast<std::uint8_t*>(p) != 0;
    case DT_WORD:
    case DT_INT16: return *static_cast<std::uint16_t*>(p) != 0;
    case DT_DWORD:
    case DT_INT32: return *static_cast<std::uint32_t*>(p) != 0;
    case DT_INT64:
    case DT_QWORD: return *static_cast<std::uint64_t*>(p) != 0;
    case DT_DOUBLE: {
        double v = *static_cast<double*>(p);
        // The limit is coarser than the one for "z" in writeField: 0.00003 is false here although
        // such a field would still print.
        return !std::isnan(v) && std::fabs(v) >= 0.00005;
    }
    case DT_STRING:
    case DT_BOOK_CODE: return StringAt(p) && !StringAt(p)->IsEmpty();
    case DT_RICH_STRING:
    case DT_RICH_TEXT: {
        TKaRichTextStorage* r = *static_cast<TKaRichTextStorage**>(p);
        return r && !r->IsEmpty();
    }
    case DT_EXPRESSION: {
        double v = ExpressionAt(p) ? ExpressionAt(p)->Evaluate() : NAN;
        return !std::isnan(v) && std::fabs(v) >= 0.00005;
    }
    case DT_LIST:
    case DT_BUNDLE: {
        TKaList* l = *static_cast<TKaList**>(p);
        return l && l->GetSize() > 0;
    }
    case DT_FILE: {
        TKaFile* f = *static_cast<TKaFile**>(p);
        return f && f->GetSize() > 0;
    }
    default: return false;
    }
}

void TKaReporter::appendChunkToFinal()
{
    m_final.Header() = m_chunk.Header();
    const std::uint32_t total = m_chunk.CharCount(true);
    // A count of 1 is just the closing paragraph end of an empty chunk.
    if (total > 1) {
        TCopyState st;
        m_final.AppendRange(m_chunk, 0, total - 1, st);
    }
    m_chunk.Clear();
    // The table being copied belonged to the chunk just cleared, so the next copy must start a
    // table afresh.
    m_copy.inTable = false;
    m_copy.currentTable = 0;
}

// Runs one template from start to end and returns the report as a new stream owned by the caller,
// or null when it cannot be loaded or a run is under way. The data objects must be on the stack
// before the call. A run that reaches its end takes them off, so they have to be inserted again
// for the next report.
TMemoryStream* TKaReporter::ProcessTemplates(const char* name)
{
    // Registered functions and the message pump run inside this method and may call it again. The
    // shared documents allow one run at a time.
    if (m_busy)
        return nullptr;
    m_busy = true;
    m_diag.clear();
    // The entries below this depth are the caller's. It also tells an include scope of this run
    // from older ones.
    const std::size_t depth0 = m_stack.Depth();
    bool consumed = false;
    // Every way out of a run leaves the engine ready for the next one.
    struct TGuard {
        TKaReporter& r;
        std::size_t depth;
        bool& consumed;
        ~TGuard()
        {
            // After a normal end the stack has been emptied on purpose. After an early return or
            // an exception only the entries of this run are removed.
            if (!consumed)
                r.m_stack.UnwindTo(std::min(depth, r.m_stack.Depth()));
            // Back to new documents, so that fonts and colours of one report
            // never pile up in the tables of the next.
            r.m_chunk.Reset();
            A4(r.m_chunk);
            r.m_scratch.Reset();
            A4(r.m_scratch);
            r.m_final.Reset();
            r.resetCopyState();
            r.m_loading.clear();
            r.m_busy = false;
        }
    } guard{*this, depth0, consumed};

    m_chunk.Reset();
    A4(m_chunk);
    m_final.Reset();
    m_final.Header() = m_chunk.Header();
    const std::string base = BaseName(name);
    if (!InsertTemplate(name))
        return nullptr;
    resetCopyState();
    A4(m_chunk);
    TTemplateItem* desc = GetTemplateDesc(base.c_str());
    if (!desc)
        return nullptr;
    // The chain of templates being processed, the main one first. The include command looks in it
    // to refuse a template that would include itself.
    m_loading.assign(1, base);

    // `copyStart` is the first template character not yet copied, `mpos` the marker found next.
    // They move separately: a jump must set both, or skipped text would be copied after all.
    std::uint32_t copyStart = desc->Start;
    std::uint32_t mpos = desc->Start, ref = 0;
    bool found = m_area.FindNextMarker(mpos, ref);
    auto next = [&](std::uint32_t from) {
        mpos = from;
        found = m_area.FindNextMarker(mpos, ref);
    };
    bool ended = false;
    while (found && !ended) {
        TBookMarkItem* c = nullptr;
        if (!readMarker(mpos, ref, c)) {
            // `copyStart` stays, so the foreign object is copied with the text around it.
            next(mpos + 1);
            continue;
        }
        const std::uint32_t at = mpos;
        if (c->Kind == QVC_INCLUDE && MessagePump)
            MessagePump();
        // The text before the command goes out first, so that the value follows it. The next copy
        // then starts behind the marker and its "X".
        copyText(at, copyStart);
        copyStart = at + 2;
        switch (c->Kind) {
        case QVC_FIELD:
            writeField(*c, at);
            next(at + 1);
            break;
        case QVC_SUFFIX:
            writePlural(*c, at);
            next(at + 1);
            break;
        case QVC_CHECK:
            writeCheck(*c, at);
            next(at + 1);
            break;
        case QVC_IF: {
            // Without a linked "else" or "endif" there is no place to jump to. The condition is
            // passed over and its text prints.
            if (!c->Partner) {
                next(at + 1);
                break;
            }
            if (evaluate(*c)) {
                auto* e = new TDataStackItem();
                e->Kind = DSI_IF;
                m_stack.Insert(e);
                next(at + 1);
                break;
            }
            const std::uint32_t target = static_cast<std::uint32_t>(c->Number);
            // Partner is id + 1, hence the subtraction. When the false condition has an "else", a
            // scope is opened for that branch, because its "endif" will close one. When it ends at
            // the "endif", that marker is jumped over and no scope may be left.
            TBookMarkItem* closing = FindBMItem(c->Partner - 1);
            if (closing && closing->Kind == QVC_ELSE) {
                auto* e = new TDataStackItem();
                e->Kind = DSI_IF;
                m_stack.Insert(e);
            }
            copyStart = target + 2;
            next(target + 2);
            break;
        }
        case QVC_ELSE: {
            if (!c->Partner || c->Number < 0) {
                next(at + 1);
                break;
            }
            // A false condition jumps behind the "else", so arriving here means the first branch
            // was printed and the second is skipped.
            const std::uint32_t target = static_cast<std::uint32_t>(c->Number);
            // The jump also passes over the "endif", so the scope must be closed here. The kind is
            // checked first, since a purge that meets a loop would take away its data objects and
            // leave the scope.
            if (TDataStackItem* s = m_stack.TopScope(); s && s->Kind == DSI_IF)
                m_stack.PurgeDataStack(4);
            copyStart = target + 2;
            next(target + 1);
            break;
        }
        case QVC_ENDIF:
            if (c->Partner)
                if (TDataStackItem* s = m_stack.TopScope(); s && s->Kind == DSI_IF)
                    m_stack.PurgeDataStack(4);
            next(at + 1);
            break;
        case QVC_FOR: {
            TKaForFce iter = c->T3() ? FindForFce(c->T3()) : ListForFce;
            // An unknown iterator or a missing "endfor" does not stop the report: the body prints
            // once, as plain text.
            if (!c->Partner || !iter) {
                next(at + 1);
                break;
            }
            auto loop = std::make_unique<TForItem>();
            loop->ListName = c->T1();
            loop->Variable = c->T2();
            loop->ForPosition = at;
            unsigned char t0 = 0;
            void* first = iter(FOR_START, loop.get(), nullptr, t0, &m_stack);
            // The loop goes on the stack only when it has a pass to run. Otherwise processing
            // continues behind the "endfor", and the unique pointer frees the state.
            if (loop->Count > 0) {
                auto* e = new TDataStackItem();
                e->Kind = DSI_FOR;
                e->Data = static_cast<TKaDataObject*>(first);
                e->Iterator = iter;
                e->Loop = std::move(loop);
                m_stack.Insert(e);
                next(at + 1);
            } else {
                // For a linked "for", Number holds the position of its "endfor".
                const std::uint32_t target = static_cast<std::uint32_t>(c->Number);
                copyStart = target + 2;
                next(target + 2);
            }
            break;
        }
        case QVC_ENDFOR: {
            TDataStackItem* loopEntry = m_stack.FindLast(DSI_FOR);
            TBookMarkItem* opener = c->Partner ? FindBMItem(c->Partner - 1) : nullptr;
            // The innermost running loop must be the one this "endfor" closes. Both directions are
            // checked: the opener points to this marker, and the marker at the loop's start is
            // that opener. Otherwise the command is passed over.
            bool linked = loopEntry && loopEntry->Loop && opener && opener->Number == static_cast<std::int32_t>(at);
            if (linked) {
                TBookMarkItem* forCmd = nullptr;
                linked = readMarker(0, m_area.GetAttr(loopEntry->Loop->ForPosition).object, forCmd) && forCmd == opener;
            }
            if (!linked) {
                next(at + 1);
                break;
            }
            unsigned char t = 1;
            void* last = m_stack.FindData("IS_LAST", t);
            // The last pass is asked for before the iterator moves on. The count of passes ends a
            // loop whose iterator never reports the last one.
            if ((last && *static_cast<bool*>(last)) || ++loopEntry->Loop->Passes >= KA_REP_MAX_LOOP_PASSES) {
                m_copy.keepNext = false;
                // Kind 7 takes the loop entry itself off, together with the data objects put above
                // it during the pass.
                m_stack.PurgeDataStack(7);
                next(at + 1);
                break;
            }
            TForItem* loop = loopEntry->Loop.get();
            unsigned char t0 = 0;
            void* r = loopEntry->Iterator(FOR_NEXT, loop, nullptr, t0, &m_stack);
            // The element of the new pass becomes the loop's data. The purge after it removes what
            // functions added during the old pass and stops at the loop, which stays.
            loopEntry->Data = static_cast<TKaDataObject*>(r);
            m_stack.PurgeDataStack(0);
            // True when the pass about to start is the last: with Count 3 that is Index 2. The
            // flag is taken back when the loop ends.
            if (c->Flags == 2 && loop->Count == loop->Index + 1)
                m_copy.keepNext = true;
            // Back to the first character behind the "for" and its "X", so the body is copied
            // again.
            copyStart = loop->ForPosition + 2;
            next(loop->ForPosition + 1);
            break;
        }
        case QVC_FUNC: {
            TKaFuncFce f = FindFuncFce(c->T1());
            if (!f) {
                m_diag.push_back(TKaString("Nenalezena fuknce na DataStacku: \"") + c->T1() + "\"");
            } else if (TKaDataObject* o = f(&m_stack)) {
                // The new object lies on top and answers names first. It stays until the scope or
                // loop pass around it ends. A null result adds nothing.
                m_stack.InsertData(o);
            }
            next(at + 1);
            break;
        }
        case QVC_INCLUDE: {
            std::string incName;
            bool have = false;
            if (c->Flags == 2) {
                unsigned char t = 9;
                void* p = m_stack.FindData(c->T1(), t);
                if (p && (t == DT_STRING || t == DT_BOOK_CODE) && StringAt(p)) {
                    incName = StringAt(p)->c_str();
                    have = true;
                }
            } else if (c->T1()) {
                incName = c->T1();
                have = true;
            }
            TTemplateItem* inc = nullptr;
            const std::string incBase = BaseName(incName.c_str());
            // Refused at the depth limit or when the template is already in the chain, as it would
            // then include itself without end. Loading during a run adds text at the end of the
            // area, so the positions in use here do not change.
            if (have && static_cast<int>(m_loading.size()) < KA_REP_MAX_INCLUDE_DEPTH &&
                std::find(m_loading.begin(), m_loading.end(), incBase) == m_loading.end())
                inc = InsertTemplate(incName.c_str());
            if (!inc) {
                m_diag.push_back(TKaString("Neznámý název v include: \"") + incName.c_str() + "\"");
                next(at + 1);
                break;
            }
            auto* e = new TDataStackItem();
            e->Kind = DSI_INCLUDE;
            // Where the including template goes on, behind the command. Its own text up to the
            // command has been copied already.
            e->Position = at + 2;
            m_stack.Insert(e);
            m_loading.push_back(incBase);
            copyStart = inc->Start;
            next(inc->Start);
            break;
        }
        case QVC_PREFIX:
            // Of the four prefixes only "#" has an effect here: it sets join for the text copied
            // next.
            if (c->Flags == 1)
                m_copy.join = true;
            next(at + 1);
            break;
        case QVC_SYMBOL: {
            char ch = c->Flags == 1 ? NumberChars.Multiply : c->Flags == 2 ? NumberChars.Divide : NumberChars.Decimal;
            TAttr a = commandAttr(at);
            prepareValue(at);
            insertText(std::string(1, ch), a);
            next(at + 1);
            break;
        }
        case QVC_INDEX: {
            TKaString s;
            GetIndexResult(s, c->T1());
            TAttr a = commandAttr(at);
            prepareValue(at);
            insertText(std::string(s.c_str(), s.Length()), a);
            next(at + 1);
            break;
        }
        case QVC_ENDTEMPLATE: {
            // Where the include scope lies: everything above it goes with it.
            std::size_t incDepth = 0;
            bool haveInc = false;
            // Index 0 is the top, so the first hit is the innermost include. With 5 entries and
            // the hit at 1, the include has 3 entries below it.
            for (std::size_t k = 0; k < m_stack.Depth(); ++k)
                if (m_stack.At(k)->Kind == DSI_INCLUDE) {
                    incDepth = m_stack.Depth() - k - 1;
                    haveInc = true;
                    break;
                }
            // A scope lower than the starting depth was there before this run and is no place to
            // return to.
            if (haveInc && incDepth >= depth0) {
                // Read before the unwinding, which frees the entry.
                const std::uint32_t saved = m_stack.At(m_stack.Depth() - incDepth - 1)->Position;
                m_stack.UnwindTo(incDepth);
                if (m_loading.size() > 1)
                    m_loading.pop_back();
                // The paragraph end of the include's own line goes when the
                // included text ended with one (or the line printed nothing),
                // so that the line does not leave an empty paragraph. Any
                // other character after the include is the including
                // template's text and stays: dropping it lost the paragraph
                // break after an include that ends in the middle of a line.
                copyStart = includeEndsLine(saved) && outputAtParagraphStart() ? saved + 1 : saved;
                next(saved);
            } else {
                m_stack.UnwindTo(std::min(depth0, m_stack.Depth()));
                // The main template is done, and the caller's data objects are taken off too.
                // `consumed` tells the guard that the lower stack is intended.
                m_stack.PurgeDataStack(255);
                consumed = true;
                ended = true;
            }
            // Comes after the choice of `copyStart`, which looks at the chunk while it still holds
            // the template's text.
            appendChunkToFinal();
            break;
        }
        default:
            next(at + 1);
            break;
        }
    }
    std::string rtf = TRtfWriter::Write(m_final);
    auto* out = new TMemoryStream();
    // The stream is left at its end after writing, so a reader that goes by position must rewind
    // it first.
    out->WriteBuffer(rtf.data(), static_cast<int>(rtf.size()));
    return out;
}

// ---------------------------------------------------------------------------
// Output profiles

TKaString TKaReporter::ProfileFolder(const TKaString& programDir, const TKaString& dataDir, bool programWritable,
                                     bool dataHasProfile, bool forWriting)
{
    TKaString dir = programDir;
    // A program folder that cannot be written sends saves to the data folder. Reading goes there
    // only once a profile file exists in it; until then the files beside the program are read.
    if (!programWritable && !dataDir.IsEmpty() && (forWriting || dataHasProfile))
        dir = dataDir;
    AddBackslash(dir);
    return dir;
}

namespace {

// Whether the program may write into the folder: a file can be made there.
bool FolderWritable(const TKaString& dir)
{
    return platform::FolderTakesNewFiles(platform::NativePath(dir.c_str()));
}

TKaString DataFolder()
{
    TKaString d = GetDataApplicationDir(true);
    if (d.IsEmpty())
        return d;
    AddBackslash(d);
    return d + "Tarnel-KVD/Vestora QZ/";
}

}  // namespace

// A file name set by the application wins. Otherwise the folder is chosen anew at each call, so
// after the first save to the data folder the next read finds that copy.
TKaString TKaReporter::SystemProfilePath(bool forWriting) const
{
    if (!ProfileFileName.IsEmpty())
        return TKaString(ProfileFileName);
    TKaString prog = ProgramDir.IsEmpty() ? GetExeDir() : ProgramDir;
    TKaString data = DataFolder();
    bool writable = FolderWritable(prog);
    // A commit under way in the data folder counts: the reader finishes it.
    bool dataHas = !data.IsEmpty() && (FileExist(data + "sysprof.dat") || FileExist(data + "sysprof.dat.new"));
    TKaString dir = ProfileFolder(prog, data, writable, dataHas, forWriting);
    // The data folder is created only when a save will go there; reading leaves the disk as it is.
    if (forWriting && !writable && !data.IsEmpty())
        platform::MakeFolders(platform::NativePath(data.c_str()));
    return dir + "sysprof.dat";
}

TKaString TKaReporter::SystemVariantPath(bool forWriting) const
{
    if (!VariantFileName.IsEmpty())
        return TKaString(VariantFileName);
    // The body file lies beside the profile file it belongs to.
    TKaString prof = ProfileFileName.IsEmpty() ? SystemProfilePath(forWriting) : TKaString();
    if (prof.IsEmpty()) {
        TKaString dir = ProgramDir.IsEmpty() ? GetExeDir() : ProgramDir;
        AddBackslash(dir);
        return dir + "sysvar.rtf";
    }
    return GetDir(prof) + "sysvar.rtf";
}

// Needs a store from InitProfiles: without one any id but 0 brings the warning and leaves 0.
// Templates already in the cache keep the body they were loaded with, so after a change of profile
// Clear makes them load again.
void TKaReporter::SetIdProfilu(int id)
{
    if (m_store && m_store->Profily[id]) {
        m_idProfilu = id;
        return;
    }
    // Id 0 names no profile: asking for none is no mistake.
    if (id != 0)
        KaMessageBox("Zvolen chybný profil výstupních šablon!", "Upozornění!", KaBox::IconWarning | KaBox::Ok);
    m_idProfilu = 0;
}

SelItem* TKaReporter::CreateProfilesSelItem()
{
    const std::size_t n = m_store ? m_store->Profily.Count() : 0;
    // One row more than there are profiles, for the SEL_END row that ends the table. Without a
    // store the table is that row alone. Table and texts are freed by DestroyProfilesSelItem.
    SelItem* t = new SelItem[n + 1];
    for (std::size_t i = 0; i < n; ++i) {
        const TProfil* p = m_store->Profily.At(i);
        std::string text = std::string(" ") + p->Nazev.c_str();
        char* c = new char[text.size() + 1];
        std::memcpy(c, text.c_str(), text.size() + 1);
        // The first value word (low half) is 0; the second (high half) marks a user profile.
        t[i] = SelItem{static_cast<std::uint32_t>(p->Id), c, nullptr, p->Uzivatelsky ? 0x10000u : 0u};
    }
    t[n] = SelItem{SEL_END, nullptr, nullptr, 0};
    return t;
}

void TKaReporter::DestroyProfilesSelItem(SelItem* table)
{
    if (!table)
        return;
    // Stops at the end row, which has no text to free, so the table must still have it.
    for (SelItem* r = table; r->key != SEL_END; ++r)
        delete[] r->text;
    delete[] table;
}

// Goes from the template's name to its id, from there to the variant the chosen profile uses, and
// then to the body. A step that finds nothing gives null. The caller owns the stream, which is
// rewound.
TMemoryStream* TKaReporter::dejRtfVarianty(const char* templateName)
{
    if (!m_store || !templateName)
        return nullptr;
    TProfil* p = m_store->Profily[m_idProfilu];
    if (!p)
        return nullptr;
    std::int32_t tid = m_store->Sablony.getIdForName(templateName);
    if (tid < 0)
        return nullptr;
    std::int32_t vid = p->Volba(tid);
    if (vid < 0)
        return nullptr;
    TVariantaSablony* v = m_store->Varianty[vid];
    if (!v)
        return nullptr;
    auto out = std::make_unique<TMemoryStream>();
    // A body held in memory comes first; it is the only source for one that has not been saved
    // yet. The file is read when the store was loaded with its bodies left there.
    if (v->Body) {
        const auto& b = v->Body->Bytes();
        if (!b.empty())
            out->WriteBuffer(b.data(), static_cast<int>(b.size()));
        out->SetPosition(0);
        return out.release();
    }
    TKaString file = v->Uzivatelska ? TKaString(UserVariantFileName) : SystemVariantPath();
    if (file.IsEmpty() || v->Offset < 0 || v->Length < 0)
        return nullptr;
    try {
        TFileStream f(AnsiString(file.c_str()), fmOpenRead | fmShareDenyWrite);
        // The sum is made in 64 bits, so a large offset and length cannot wrap and pass the test.
        if (static_cast<Int64>(v->Offset) + v->Length > f.Size())
            return nullptr;
        f.SetPosition(v->Offset);
        if (v->Length)
            out->CopyFrom(&f, v->Length);
        if (out->Size() != v->Length)
            return nullptr;
    } catch (...) {
        return nullptr;
    }
    out->SetPosition(0);
    return out.release();
}

void TKaReporter::DeleteProfiles() { m_store.reset(); }

void TKaReporter::Clear()
{
    // A run under way reads the template area: a call from one of its
    // callbacks changes nothing.
    if (m_busy)
        return;
    m_area.Clear();
    m_chunk.Clear();
    m_scratch.Clear();
    m_cache.clear();
    // Commands of cleared templates are never reached again.
    m_commands.clear();
    m_byId.clear();
    // Ids may start again from 0 because the commands that used them and the text with their
    // markers are gone.
    m_serial = 0;
}

void TKaReporter::InitProfiles(bool systemOnly, bool bodiesInFiles) { initProfiles(systemOnly, bodiesInFiles, false); }

// Reads the files as the earliest layout without looking at their first bytes for a version.
void TKaReporter::InitProfilesPONOVU(bool systemOnly, bool bodiesInFiles) { initProfiles(systemOnly, bodiesInFiles, true); }

namespace {

std::int32_t PeekInt(const std::string& b, std::size_t pos)
{
    // A text too short for four bytes gives 0, so an empty or cut file takes the way of the older
    // layouts. The bytes are put together lowest first, whatever the order of the machine.
    if (b.size() < pos + 4)
        return 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(b.data()) + pos;
    return static_cast<std::int32_t>(std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
                                     (std::uint32_t(p[3]) << 24));
}

}  // namespace

namespace {

// The message for a damaged file of the profile pair.
TKaString PairFileError(const TKaString& path, const char* reason)
{
    TKaString text = TKaString("Soubor ") + path + " s výstupními šablonami se nepodařilo načíst. Nastala chyba:\r\n" +
                     reason + "\r\n";
    // The older version is mentioned only when the file is really there.
    if (FileExist(path + ".bak"))
        text = text + "Předchozí úplná verze zůstává v souboru " + path + ".bak.\r\n";
    return text;
}

}  // namespace

// Builds a new store from the system pair and, when asked, the user pair. A damaged pair leaves
// its message in m_profileError and its "whole" flag false, which later keeps saveProfiles from
// writing that pair. A failure in one pair does not stop the reading of the other.
void TKaReporter::initProfiles(bool systemOnly, bool bodiesInFiles, bool earliest)
{
    DeleteProfiles();
    m_store = std::make_unique<TSouborProfilu>();
    m_store->EmptyVariantDir = ProgramDir;
    m_systemWhole = m_userWhole = true;
    m_profileError = TKaString();
    // Reads one pair; false (with the message added) when it was not read whole.
    auto readPart = [&](const TKaString& profPath, const TKaString& varPath, bool system) {
        // Comes before any reading, so that the two files belong to the same save.
        if (!profPath.IsEmpty() && !varPath.IsEmpty())
            FinishPairCommit(platform::NativePath(profPath.c_str()), platform::NativePath(varPath.c_str()));
        auto fail = [&](const TKaString& path, const char* reason) {
            m_profileError = m_profileError + PairFileError(path, reason);
            return false;
        };
        std::string bytes;
        // No profile file is an empty store (a first start), not a damage;
        // unless the bodies it would describe are there.
        if (profPath.IsEmpty() || !FileExist(profPath)) {
            // Bodies without the file that describes them mean that the profile file was lost.
            // Reading this as an empty store would let the next save overwrite them.
            std::string orphan;
            if (!profPath.IsEmpty() && !varPath.IsEmpty() && FileExist(varPath) && ReadAll(varPath, orphan) &&
                !orphan.empty())
                return fail(profPath, "Soubor nebyl nalezen.");
            return true;
        }
        if (!ReadAll(profPath, bytes))
            return fail(profPath, "Soubor nelze přečíst.");
        // The version is judged from the first four bytes. A file with a version has its data
        // behind them, so `pos` moves to 4; older files start with data at once.
        std::uint32_t first = static_cast<std::uint32_t>(PeekInt(bytes, 0));
        TProfileLayout layout;
        std::size_t pos = 0;
        if (earliest) {
            layout = TProfileLayout::Earliest;
        } else if (first >= KA_PROFILE_VERSION_TAG) {
            layout = TProfileLayout::Current;
            pos = 4;
        } else {
            // A file of the earliest layout is read as what it is.
            layout = TSouborProfilu::DetectOlderLayout(bytes, system,
                                                      static_cast<std::int32_t>(m_store->Sablony.Count()));
        }
        std::int32_t variants = PeekInt(bytes, pos + (system ? 4 : 0));
        std::string body;
        bool haveBody = false;
        TProfileBodySource src;
        src.LeaveInFile = bodiesInFiles;
        // The body file is read even when the bodies are to stay in it, because the checks below
        // need its content. With no variants there is nothing to check and it is not opened.
        if (variants > 0 && !varPath.IsEmpty() && FileExist(varPath))
            haveBody = ReadAll(varPath, body);
        // The source only points to `body`, which lives until the end of this function.
        if (haveBody && !bodiesInFiles)
            src.Bytes = &body;
        const bool read =
            system ? m_store->ReadSystemPart(bytes, pos, layout, src) : m_store->ReadUserPart(bytes, pos, layout, src);
        if (!read)
            return fail(profPath, "Soubor je zkrácený nebo poškozený.");
        // Every body of the pair lies whole in the body file and is a text
        // in RTF.
        bool any = false;
        for (std::size_t i = 0; i < m_store->Varianty.Count(); ++i) {
            const TVariantaSablony* v = m_store->Varianty.At(i);
            // The store may hold both pairs by now; only variants of the pair just read are
            // compared with its body file.
            if ((v->Uzivatelska != 0) == system)
                continue;
            any = true;
            if (!haveBody)
                break;
            // The offset is checked first, so that the subtraction cannot go below zero and no sum
            // can overflow. With 100 bytes and offset 90, a length of 20 exceeds the 10 left.
            if (v->Offset < 0 || v->Length < 0 || static_cast<std::size_t>(v->Offset) > body.size() ||
                static_cast<std::size_t>(v->Length) > body.size() - static_cast<std::size_t>(v->Offset))
                return fail(varPath, "Soubor je zkrácený.");
            if (v->Length > 0 && body.compare(static_cast<std::size_t>(v->Offset), 5, "{\\rtf") != 0)
                return fail(varPath, "Soubor neobsahuje šablony ve formátu RTF.");
        }
        if (any && !haveBody)
            return fail(varPath, FileExist(varPath) ? "Soubor nelze přečíst." : "Soubor nebyl nalezen.");
        return true;
    };
    // The system part comes first: recognising an older user file takes the number of templates
    // known so far.
    m_systemWhole = readPart(SystemProfilePath(), SystemVariantPath(), true);
    if (systemOnly || UserProfileFileName.IsEmpty())
        return;
    // A missing user file is normal and counts as whole, so the user part can be saved later.
    if (!FileExist(UserProfileFileName.c_str()))
        return;
    m_userWhole = readPart(TKaString(UserProfileFileName), TKaString(UserVariantFileName), false);
}

// Gives each variant without a body in memory its bytes from the file. It stops with false at the
// first one that cannot be read; the bodies loaded before it stay.
bool TKaReporter::loadMissingBodies()
{
    if (!m_store)
        return false;
    std::string sys, user;
    bool haveSys = false, haveUser = false;
    for (std::size_t i = 0; i < m_store->Varianty.Count(); ++i) {
        TVariantaSablony* v = m_store->Varianty.At(i);
        if (v->Body)
            continue;
        std::string& b = v->Uzivatelska ? user : sys;
        bool& have = v->Uzivatelska ? haveUser : haveSys;
        // Each of the two files is read once, at the first variant that needs it.
        if (!have) {
            TKaString path = v->Uzivatelska ? TKaString(UserVariantFileName) : SystemVariantPath();
            if (path.IsEmpty() || !ReadAll(path, b))
                return false;
            have = true;
        }
        if (v->Offset < 0 || v->Length < 0 || static_cast<std::size_t>(v->Offset) > b.size() ||
            static_cast<std::size_t>(v->Length) > b.size() - static_cast<std::size_t>(v->Offset))
            return false;
        v->Body = std::make_unique<TMemoryStream>();
        if (v->Length)
            v->Body->WriteBuffer(b.data() + v->Offset, v->Length);
        v->Body->SetPosition(0);
    }
    return true;
}

bool TKaReporter::saveProfiles(bool system, TProfileLayout layout)
{
    if (!m_store)
        return false;
    // A pair that was not read whole would be written back partial.
    if (!(system ? m_systemWhole : m_userWhole))
        return false;
    // A store read with its bodies left in their files takes them now; a
    // body that cannot be read stops the save, so no template is lost.
    if (!loadMissingBodies())
        return false;
    std::string prof, bodies;
    if (layout == TProfileLayout::Current) {
        // Read lowest byte first these are 16777216. initProfiles looks at this number to
        // recognise the current layout; older layouts are written without it.
        char tag[4] = {0, 0, 0, 1};
        prof.append(tag, 4);
    }
    // Both files are first built in memory, so a failure here has touched nothing on disk.
    bool ok = system ? m_store->WriteSystemPart(prof, bodies, layout) : m_store->WriteUserPart(prof, bodies, layout);
    if (!ok)
        return false;
    // The paths are asked for writing, which may lead to another folder than the one the pair was
    // read from.
    TKaString profPath = system ? SystemProfilePath(true) : TKaString(UserProfileFileName);
    TKaString varPath = system ? SystemVariantPath(true) : TKaString(UserVariantFileName);
    if (profPath.IsEmpty() || varPath.IsEmpty())
        return false;
    return WritePair(profPath, prof, varPath, bodies);
}

bool TKaReporter::SaveProfiles(bool system) { return saveProfiles(system, TProfileLayout::Current); }
// Writes the layout that InitProfilesPONOVU reads without a check of the version.
bool TKaReporter::SaveProfilesPONOVU(bool system) { return saveProfiles(system, TProfileLayout::Earliest); }
bool TKaReporter::SaveProfilesOld(bool system) { return saveProfiles(system, TProfileLayout::WithoutIds); }
