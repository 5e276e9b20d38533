/*
 * Reads RTF in one forward pass and fills a rich-text document from it. The main loop hands each
 * brace, control word or stretch of text to a handler, which works on the top of two stacks: one
 * of group states, copied at an opening brace and dropped at the closing one, and one of sinks,
 * which say whether text goes to the body or to a header or footer. A paragraph gets its format
 * when it ends, and a table row its cell definitions when the row ends. Font, colour and style
 * numbers are resolved as they are met, so those tables must come before the text that uses them.
 * Groups the model cannot edit are stored as raw RTF in objects, after a check that they can be
 * read again. Errors are recorded while reading goes on, so a damaged input still yields the text
 * that could be read.
 */
#include "platform/richedit/RtfReader.h"

#include "platform/richedit/Cp1250Table.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace richedit {

namespace {

// Czech error texts of the reader.
const char* const kErrDepth = "Chybná data RTF: příliš hluboké vnoření skupin.";
const char* const kErrEnd = "Chybná data RTF: neočekávaný konec dat.";
const char* const kErrNotRtf = "Data nejsou ve formátu RTF.";
const char* const kErrPicture = "Chybná data RTF: obrázek je příliš velký.";
const char* const kErrExtraBrace = "Chybná data RTF: nadbytečná uzavírací závorka.";
const char* const kErrHex = "Chybná data RTF: chybný zápis znaku.";
const char* const kErrTable = "Chybná data RTF: tabulka je příliš velká.";
const char* const kErrPlainEnd = "Chybná data textu: chybí ukončovací znak.";

// Several RTF words can share one value where the model stores no difference between them: the
// wavy, dashed and double underlines all become kwUl, and \sect is read as \par. Words the table
// does not know become kwUnknown, which is 0.
enum Kw : uint16_t {
  kwUnknown = 0,
  // document
  kwRtf, kwAnsi, kwAnsicpg, kwDeff, kwPaperw, kwPaperh, kwMargl, kwMargr, kwMargt, kwMargb,
  kwHeadery, kwFootery, kwLandscape, kwDeftab, kwTitlepg, kwSectd,
  // destinations
  kwFonttbl, kwColortbl, kwStylesheet, kwPict, kwShppict, kwNonshppict, kwField, kwFldinst,
  kwFldrslt, kwHeader, kwHeaderf, kwHeaderl, kwHeaderr, kwFooter, kwFooterf, kwFooterl,
  kwFooterr, kwResult, kwObject,
  // characters
  kwPlain, kwB, kwI, kwUl, kwUlnone, kwStrike, kwSuper, kwSub, kwNosupersub, kwUp, kwDn, kwV,
  kwF, kwFs, kwCf, kwCb, kwHighlight, kwChcbpat, kwVsattr,
  // paragraphs
  kwPard, kwS, kwQl, kwQc, kwQr, kwQj, kwLi, kwRi, kwFi, kwSb, kwSa, kwSl, kwSlmult, kwKeep,
  kwKeepn, kwPagebb, kwIntbl, kwTx, kwTqr, kwTqc, kwTqdec, kwBrdrt, kwBrdrb, kwBrdrl, kwBrdrr,
  kwBrdrbtw, kwBox, kwBrdrs, kwBrdrdb, kwBrdrdot, kwBrdrhair, kwBrdrnone, kwBrdrw, kwBrdrcf,
  kwBrsp, kwShading, kwCfpat, kwCbpat, kwVsparid, kwBrdrOther,
  // special characters
  kwPar, kwLine, kwTab, kwPage, kwEmdash, kwEndash, kwLquote, kwRquote, kwLdblquote,
  kwRdblquote, kwBullet, kwEnspace, kwEmspace, kwU, kwUc, kwBin,
  // tables
  kwCell, kwRow, kwNestcell, kwNestrow, kwTrowd, kwCellx, kwTrleft, kwTrgaph, kwTrql, kwTrqc,
  kwTrqr, kwTrrh, kwTrkeep, kwTrhdr, kwClvertalt, kwClvertalc, kwClvertalb, kwClbrdrt,
  kwClbrdrb, kwClbrdrl, kwClbrdrr, kwClcbpat, kwClshdng, kwClmgf, kwClmrg, kwClvmgf, kwClvmrg,
  // font table
  kwFcharset, kwFnil, kwFroman, kwFswiss, kwFmodern, kwFscript, kwFdecor, kwFtech,
  // colour table
  kwRed, kwGreen, kwBlue,
  // style sheet
  kwSbasedon, kwSnext, kwCs, kwDs, kwTs,
  // pictures
  kwJpegblip, kwPngblip, kwDibitmap, kwWbitmap, kwWmetafile, kwEmfblip, kwPicw, kwPich,
  kwPicwgoal, kwPichgoal, kwPicscalex, kwPicscaley, kwVsobjtag, kwVsobjname, kwVswritemode,
  kwVspict, kwVsfmt,
  // our fields and markers
  kwVsmfstart, kwVstextfield, kwVsmarker, kwVsmtype, kwVsreport,
  // kept as read: list numbering, footnote and comment marks, nesting
  kwLs, kwIlvl, kwChftn, kwChatn, kwItap,
  // destinations skipped without \*
  kwSkipDest,
};

// Built once, on the first call. The keys are views of string literals, so they stay valid for the
// life of the program. The skipped destinations are added with emplace, which leaves an existing
// entry alone, so a word listed in both places keeps its meaning from the first list.
const std::unordered_map<std::string_view, Kw>& KeywordTable() {
  static const std::unordered_map<std::string_view, Kw> t = [] {
    std::unordered_map<std::string_view, Kw> m = {
        {"rtf", kwRtf}, {"ansi", kwAnsi}, {"ansicpg", kwAnsicpg}, {"deff", kwDeff},
        {"paperw", kwPaperw}, {"paperh", kwPaperh}, {"margl", kwMargl}, {"margr", kwMargr},
        {"margt", kwMargt}, {"margb", kwMargb}, {"headery", kwHeadery}, {"footery", kwFootery},
        {"landscape", kwLandscape}, {"deftab", kwDeftab}, {"titlepg", kwTitlepg},
        {"sectd", kwSectd},
        {"fonttbl", kwFonttbl}, {"colortbl", kwColortbl}, {"stylesheet", kwStylesheet},
        {"pict", kwPict}, {"shppict", kwShppict}, {"nonshppict", kwNonshppict},
        {"field", kwField}, {"fldinst", kwFldinst}, {"fldrslt", kwFldrslt},
        {"header", kwHeader}, {"headerf", kwHeaderf}, {"headerl", kwHeaderl},
        {"headerr", kwHeaderr}, {"footer", kwFooter}, {"footerf", kwFooterf},
        {"footerl", kwFooterl}, {"footerr", kwFooterr}, {"result", kwResult},
        {"object", kwObject},
        {"plain", kwPlain}, {"b", kwB}, {"i", kwI}, {"ul", kwUl}, {"uld", kwUl},
        {"uldb", kwUl}, {"ulw", kwUl}, {"ulth", kwUl}, {"uldash", kwUl}, {"uldashd", kwUl},
        {"uldashdd", kwUl}, {"ulwave", kwUl}, {"ulhwave", kwUl}, {"ululdbwave", kwUl},
        {"ulthd", kwUl}, {"ulthdash", kwUl}, {"ulldash", kwUl}, {"ulthldash", kwUl},
        {"ulthdashd", kwUl}, {"ulthdashdd", kwUl}, {"ulnone", kwUlnone},
        {"strike", kwStrike}, {"striked", kwStrike}, {"super", kwSuper}, {"sub", kwSub},
        {"nosupersub", kwNosupersub}, {"up", kwUp}, {"dn", kwDn}, {"v", kwV}, {"f", kwF},
        {"fs", kwFs}, {"cf", kwCf}, {"cb", kwCb}, {"highlight", kwHighlight},
        {"chcbpat", kwChcbpat}, {"vsattr", kwVsattr},
        {"pard", kwPard}, {"s", kwS}, {"ql", kwQl}, {"qc", kwQc}, {"qr", kwQr}, {"qj", kwQj},
        {"li", kwLi}, {"lin", kwLi}, {"ri", kwRi}, {"rin", kwRi}, {"fi", kwFi}, {"sb", kwSb},
        {"sa", kwSa}, {"sl", kwSl}, {"slmult", kwSlmult}, {"keep", kwKeep}, {"keepn", kwKeepn},
        {"pagebb", kwPagebb}, {"intbl", kwIntbl}, {"tx", kwTx}, {"tqr", kwTqr}, {"tqc", kwTqc},
        {"tqdec", kwTqdec}, {"brdrt", kwBrdrt}, {"brdrb", kwBrdrb}, {"brdrl", kwBrdrl},
        {"brdrr", kwBrdrr}, {"brdrbtw", kwBrdrbtw}, {"box", kwBox}, {"brdrs", kwBrdrs},
        {"brdrth", kwBrdrs}, {"brdrsh", kwBrdrs}, {"brdrdb", kwBrdrdb}, {"brdrdot", kwBrdrdot},
        {"brdrdash", kwBrdrdot}, {"brdrhair", kwBrdrhair}, {"brdrnone", kwBrdrnone},
        {"brdrnil", kwBrdrnone}, {"brdrtbl", kwBrdrnone}, {"brdrw", kwBrdrw},
        {"brdrcf", kwBrdrcf}, {"brsp", kwBrsp}, {"shading", kwShading}, {"cfpat", kwCfpat},
        {"cbpat", kwCbpat}, {"vsparid", kwVsparid}, {"brdrtriple", kwBrdrOther},
        {"brdrengrave", kwBrdrOther}, {"brdremboss", kwBrdrOther}, {"brdrframe", kwBrdrOther},
        {"brdroutset", kwBrdrOther}, {"brdrinset", kwBrdrOther}, {"brdrwavy", kwBrdrOther},
        {"par", kwPar}, {"sect", kwPar}, {"line", kwLine}, {"tab", kwTab}, {"page", kwPage},
        {"emdash", kwEmdash}, {"endash", kwEndash}, {"lquote", kwLquote},
        {"rquote", kwRquote}, {"ldblquote", kwLdblquote}, {"rdblquote", kwRdblquote},
        {"bullet", kwBullet}, {"enspace", kwEnspace}, {"emspace", kwEmspace},
        {"qmspace", kwEnspace}, {"u", kwU}, {"uc", kwUc}, {"bin", kwBin},
        {"cell", kwCell}, {"row", kwRow}, {"nestcell", kwNestcell}, {"nestrow", kwNestrow},
        {"trowd", kwTrowd}, {"cellx", kwCellx}, {"trleft", kwTrleft}, {"trgaph", kwTrgaph},
        {"trql", kwTrql}, {"trqc", kwTrqc}, {"trqr", kwTrqr}, {"trrh", kwTrrh},
        {"trkeep", kwTrkeep}, {"trhdr", kwTrhdr}, {"clvertalt", kwClvertalt},
        {"clvertalc", kwClvertalc}, {"clvertalb", kwClvertalb}, {"clbrdrt", kwClbrdrt},
        {"clbrdrb", kwClbrdrb}, {"clbrdrl", kwClbrdrl}, {"clbrdrr", kwClbrdrr},
        {"clcbpat", kwClcbpat}, {"clshdng", kwClshdng}, {"clmgf", kwClmgf},
        {"clmrg", kwClmrg}, {"clvmgf", kwClvmgf}, {"clvmrg", kwClvmrg},
        {"fcharset", kwFcharset}, {"fnil", kwFnil}, {"froman", kwFroman},
        {"fswiss", kwFswiss}, {"fmodern", kwFmodern}, {"fscript", kwFscript},
        {"fdecor", kwFdecor}, {"ftech", kwFtech},
        {"red", kwRed}, {"green", kwGreen}, {"blue", kwBlue},
        {"sbasedon", kwSbasedon}, {"snext", kwSnext}, {"cs", kwCs}, {"ds", kwDs}, {"ts", kwTs},
        {"jpegblip", kwJpegblip}, {"pngblip", kwPngblip}, {"dibitmap", kwDibitmap},
        {"wbitmap", kwWbitmap}, {"wmetafile", kwWmetafile}, {"emfblip", kwEmfblip},
        {"picw", kwPicw}, {"pich", kwPich}, {"picwgoal", kwPicwgoal},
        {"pichgoal", kwPichgoal}, {"picscalex", kwPicscalex}, {"picscaley", kwPicscaley},
        {"vsobjtag", kwVsobjtag}, {"vsobjname", kwVsobjname}, {"vswritemode", kwVswritemode},
        {"vspict", kwVspict}, {"vsfmt", kwVsfmt},
        {"vsmfstart", kwVsmfstart}, {"vstextfield", kwVstextfield}, {"vsmarker", kwVsmarker},
        {"vsmtype", kwVsmtype}, {"vsreport", kwVsreport},
        {"ls", kwLs}, {"ilvl", kwIlvl}, {"chftn", kwChftn}, {"chatn", kwChatn}, {"itap", kwItap},
    };
    // Destinations whose contents are not text of the document.
    for (const char* d :
         {"info", "footnote", "annotation", "atnauthor", "atndate", "atnid", "atnparent",
          "atnref", "atntime", "atrfend", "atrfstart", "author", "bkmkend", "bkmkstart",
          "buptim", "category", "comment", "company", "creatim", "doccomm", "docvar",
          "filetbl", "ftncn", "ftnsep", "ftnsepc", "aftncn", "aftnsep", "aftnsepc", "hlinkbase",
          "keywords", "listtable", "listoverridetable", "manager", "nonesttables", "objalias",
          "objclass", "objdata", "objname", "objsect", "objitem", "objtime", "operator",
          "pn", "pnseclvl", "pntxta", "pntxtb", "printim", "private", "revtbl", "revtim",
          "rsidtbl", "rxe", "subject", "tc", "template", "title", "txe", "userprops", "xe",
          "xmlnstbl", "xmlopen", "generator", "themedata", "colorschememapping",
          "latentstyles", "datastore", "pgdsctbl", "falt", "panose", "fname", "listtext",
          "pntext", "mmathPr", "wgrffmtfilter", "shpinst", "background", "do", "datafield",
          "fontemb", "fontfile", "passwordhash", "protusertbl", "factoidname", "ud", "upr"})
      m.emplace(d, kwSkipDest);
    return m;
  }();
  return t;
}

// Tells Text, Char and Keyword what the content of the current group is. An inner group inherits
// the value from its parent, except that a group directly in the style sheet becomes a
// dStyleEntry.
enum Dest : uint8_t {
  dNormal, dFontTable, dColorTable, dStyleSheet, dStyleEntry, dPict, dPictName, dField,
  dFieldInst, dMarker,
};

// What GroupEnd has to do when the group closes. Unlike the destination it is not inherited: Run
// resets it for each new group, otherwise a group inside a picture or field would finish that
// picture or field too early.
enum EndAction : uint8_t {
  eaNone, eaFontEntry, eaColorTable, eaStyleEntry, eaPict, eaField, eaFieldInst, eaFieldRslt,
  eaHeader, eaMarker, eaFontTable,
};

// The border that the following style, width and colour words apply to. The cell targets must stay
// last, because \cellx tests for them with a single comparison against btCellTop.
enum BorderTarget : uint8_t {
  btNone, btTop, btBottom, btLeft, btRight, btBetween, btBox, btCellTop, btCellBottom,
  btCellLeft, btCellRight,
};

// Everything RTF scopes to a group. Run pushes a copy at an opening brace and GroupEnd drops it at
// the closing one, which is how the formatting from before the group comes back without any undo
// code.
struct State {
  const char* open = nullptr;   // the group's '{' in the input
  Dest dest = dNormal;
  EndAction end = eaNone;
  uint8_t uc = 1;
  uint8_t border = btNone;
  // Kind of the next tab stop. The \tq words come before their \tx, which uses the value and sets
  // it back to left.
  uint8_t tabKind = tkLeft;
  TAttr attr;
  TParFormat par;
};

// Destinations this model does not edit but keeps as read.
enum KeepKind : uint8_t { kkNone, kkInline, kkListTables, kkPn, kkListText };

// The names listed here are also in the keyword table as skipped destinations. The parser
// therefore tries KeepGroup first and drops the group only when that refuses it.
KeepKind KeptDestination(std::string_view name) {
  static const std::unordered_map<std::string_view, KeepKind> t = {
      {"footnote", kkInline},  {"annotation", kkInline}, {"atnid", kkInline},
      {"atnauthor", kkInline}, {"atnref", kkInline},      {"atntime", kkInline},
      {"atnparent", kkInline}, {"atrfstart", kkInline},   {"atrfend", kkInline},
      {"atndate", kkInline},   {"bkmkstart", kkInline},   {"bkmkend", kkInline},
      {"listtable", kkListTables}, {"listoverridetable", kkListTables},
      {"pn", kkPn}, {"listtext", kkListText}, {"pntext", kkListText},
  };
  auto it = t.find(name);
  return it == t.end() ? kkNone : it->second;
}

// Until the instruction's group has closed, a field counts as fkOther. The named and merge kinds
// are given only to fields carrying our own mark words; a plain MERGEFIELD of another program
// stays fkOther.
enum FieldKind : uint8_t { fkOther, fkPage, fkNumPages, fkNamed, fkMerge };

// One open field, from its \field word to the end of that group. The instruction text is gathered
// first, GroupEnd then settles the kind, and the result is read according to that kind.
struct FieldCtx {
  std::string inst;
  FieldKind kind = fkOther;
  bool ourMerge = false;      // \vsmfstart: the result begins with the start character
  bool namedMark = false;     // \vstextfield
  bool inResult = false;
  bool objectPlaced = false;  // text field character or merge start placed
  bool awaitStart = false;    // next character of the result is the merge start
  uint32_t startRef = 0;
  TAttr attr;                 // attribute at the \field
  const char* word = nullptr; // "\field" when it opens its group (then the field may be kept)
  int32_t keptId = 0;         // another program's field kept: the pair id of its two pieces
  int results = 0;            // results seen (\fldrslt)
  // where the kept start piece stands
  const TRichDocument* keptDoc = nullptr;
  size_t keptPar = 0;
  uint32_t keptOff = 0;
  uint32_t keptRef = 0;
};

// A destination for text together with the paragraph, table and field state that belongs to it. A
// header gets a sink of its own, so a table or field inside it cannot disturb one that is open in
// the body.
struct Sink {
  TRichDocument* doc = nullptr;
  bool touched = false;       // text or \pard since the last paragraph end
  bool lastWasPar = false;    // the last paragraph end was a \par
  // Set by \page, which ends a paragraph; the paragraph after it then receives the
  // page-break-before property.
  bool pendingNewPage = false;
  int32_t tableNr = 0, row = 0, col = 0;
  // Finished paragraphs of the row being read, as indexes because the paragraph vector moves its
  // elements when it grows. ApplyRow uses and empties the list.
  std::vector<size_t> rowPars;
  TRowDef rowDef;
  std::vector<TCellDef> cellDefs;
  // Cell words describe the cell before its \cellx arrives, so they collect here until \cellx
  // supplies the right edge and moves the record into cellDefs.
  TCellDef pendingCell;
  std::vector<FieldCtx> fields;
  // Slot of the header or footer being read in the body document's table; -1 for the body itself.
  int hfSlot = -1;
};

// 126720 twips, which at 1440 twips to the inch is 88 inches.
constexpr int32_t kMaxCellX = 31680 * 4;

// Returns -1 for anything that is no hex digit. Picture data relies on this to pass over blanks,
// and \' to detect a bad escape.
inline int HexVal(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// RTF kept as read must read again without error: braces balance (and nest
// no deeper than a few dozen levels), every \' has its two hex digits, every
// \bin its bytes, and no lone backslash ends it.
bool KeptRtfWellFormed(std::string_view r, int openAtEnd = 0) {
  int depth = 0;
  for (size_t i = 0; i < r.size(); ++i) {
    char c = r[i];
    if (c == '{') {
      if (++depth > 64) return false;
    } else if (c == '}') {
      if (--depth < 0) return false;
    } else if (static_cast<unsigned char>(c) < 0x20 && c != '\r' && c != '\n' && c != '\t') {
      // Control bytes are no part of a file another program wrote: a group
      // holding them is damaged and is read as usual, not kept as it stands.
      return false;
    } else if (c == '\\') {
      if (++i >= r.size()) return false;
      char d = r[i];
      if (d == '\'') {
        if (i + 2 >= r.size()) return false;
        if (HexVal(static_cast<unsigned char>(r[i + 1])) < 0 || HexVal(static_cast<unsigned char>(r[i + 2])) < 0)
          return false;
        i += 2;
      } else if ((d >= 'a' && d <= 'z') || (d >= 'A' && d <= 'Z')) {
        size_t w = i;
        while (i < r.size() && ((r[i] >= 'a' && r[i] <= 'z') || (r[i] >= 'A' && r[i] <= 'Z'))) ++i;
        // The whole word is taken before it is compared, so a longer word that merely begins with
        // "bin" is not mistaken for \bin.
        std::string_view word = r.substr(w, i - w);
        bool neg = i < r.size() && r[i] == '-';
        if (neg) ++i;
        int64_t v = 0;
        while (i < r.size() && r[i] >= '0' && r[i] <= '9') {
          // The value stops growing once it reaches 2^40, so a very long row of digits cannot
          // overflow it.
          if (v < (1LL << 40)) v = v * 10 + (r[i] - '0');
          ++i;
        }
        // One blank after a control word belongs to the word, so the bytes of \bin start after it.
        if (i < r.size() && r[i] == ' ') ++i;
        if (word == "bin" && !neg) {
          if (v > static_cast<int64_t>(r.size() - i)) return false;
          i += static_cast<size_t>(v);
        }
        // The loop adds one again, so step back to the last character that was used.
        --i;
      }
    }
  }
  // The start piece of a kept field leaves two groups open, the field's and the result's, and is
  // checked with openAtEnd 2. Complete groups are checked with 0.
  return depth == openAtEnd;
}

// Whether a kept field's group holds between "{\\field" and its first
// inner group only the field's own flags (\\fldlock and the like) and
// blanks: anything else there (a font word, stray text) would apply to the
// field's result when the kept group is read again, but not the first time.
bool FieldHeadPlain(std::string_view raw) {
  // The caller builds raw so that it starts with exactly these seven characters, hence no test for
  // them here.
  size_t i = std::string_view("{\\field").size();
  while (i < raw.size() && raw[i] != '{') {
    const char c = raw[i];
    if (c == ' ' || c == '\r' || c == '\n') {
      ++i;
      continue;
    }
    if (c != '\\') return false;
    size_t w = ++i;
    while (i < raw.size() && raw[i] >= 'a' && raw[i] <= 'z') ++i;
    const std::string_view word = raw.substr(w, i - w);
    if (word != "fldlock" && word != "flddirty" && word != "fldedit" && word != "fldpriv") return false;
    if (i < raw.size() && raw[i] == ' ') ++i;
  }
  // True only when the scan stopped at an inner brace; a head that runs to the end of the text has
  // no instruction group.
  return i < raw.size();
}

// The index just past the group that opens at raw[open], or npos when it
// does not close: braces after a backslash are text, and \bin's bytes are
// skipped.
size_t GroupEnd(std::string_view raw, size_t open) {
  int depth = 0;
  for (size_t i = open; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c == '{') {
      ++depth;
    } else if (c == '}') {
      if (--depth == 0) return i + 1;
    } else if (c == '\\') {
      // The bytes after \bin may contain braces, so they must not be counted. In "{\bin3 abc}" the
      // backslash is at index 1 and the digit at 5; the data begin at 7, i becomes 7 + 3 - 1 = 9,
      // and the loop goes on with the closing brace at 10.
      if (i + 4 < raw.size() && raw.compare(i + 1, 3, "bin") == 0 && raw[i + 4] >= '0' && raw[i + 4] <= '9') {
        size_t k = i + 4;
        uint64_t n = 0;
        while (k < raw.size() && raw[k] >= '0' && raw[k] <= '9') {
          if (n < (1ULL << 40)) n = n * 10 + static_cast<uint64_t>(raw[k] - '0');
          ++k;
        }
        if (k < raw.size() && raw[k] == ' ') ++k;
        if (n > raw.size() - k) return std::string_view::npos;
        i = k + static_cast<size_t>(n) - 1;
      } else {
        // Passes over the character after the backslash, so that \{ and \} do not change the
        // depth.
        ++i;
      }
    }
  }
  return std::string_view::npos;
}

// Whether a kept field's group, read up to its result's "{\fldrslt", has
// the shape of a field: its own flags, the instruction's group, blanks,
// then the result. Anything between the instruction and the result (a
// control word, a group, stray text) would apply to the result when the
// kept group is read again, but not the first time.
bool FieldShapePlain(std::string_view raw) {
  if (!FieldHeadPlain(raw)) return false;
  // FieldHeadPlain has already made sure that an inner group exists, and it is the first brace
  // after the field's own.
  const size_t open = raw.find('{', 1);
  const size_t end = GroupEnd(raw, open);
  if (end == std::string_view::npos) return false;
  size_t i = end;
  while (i < raw.size() && (raw[i] == ' ' || raw[i] == '\r' || raw[i] == '\n')) ++i;
  std::string_view rest = raw.substr(i);
  while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\r' || rest.back() == '\n')) rest.remove_suffix(1);
  // An accepted text looks like "{\field{\*\fldinst X}{\fldrslt" once trailing blanks are removed.
  // A font word or a second group between the two inner groups makes the comparison fail.
  return rest == "{\\fldrslt";
}

// Values beyond the range stop at its edge instead of wrapping, so an indent of 40000 becomes
// 32767 and not a negative number.
inline int16_t Clamp16(int32_t v) {
  return static_cast<int16_t>(std::clamp<int32_t>(v, -32768, 32767));
}
inline uint16_t ClampU16(int32_t v) {
  return static_cast<uint16_t>(std::clamp<int32_t>(v, 0, 65535));
}

// A group's attribute may be reused for ordinary text and for new objects, so the reference to an
// old object and the bits that mark one are removed first. PlaceObject then sets those of its own
// object.
TAttr CleanAttr(TAttr a) {
  a.object = 0;
  a.style &= ~(afsIsObject | afsIsFootnote);
  return a;
}

}  // namespace

namespace detail {

// Reads one input into one document. It keeps pointers into the input and references to the
// document and the limits, so all three must outlive it. Its tables and counters are set up for a
// single Run.
class TRtfParser {
public:
  TRtfParser(std::string_view in, TRichDocument& doc, const TRtfLimits& lim)
      : p_(in.data()), begin_(in.data()), end_(in.data() + in.size()), doc_(doc), lim_(lim) {}

  TRtfReadResult Run();

private:
  // ---- helpers -------------------------------------------------------------
  void Error(const char* msg) {
    // Only the first message is kept, since later ones are often consequences of it. Recording an
    // error does not stop the reading.
    if (res_.error.empty()) res_.error = msg;
    res_.ok = false;
  }
  // The reference is good only until the stack changes. Methods holding one must not use it after
  // KeepGroup succeeds, SkipRestOfGroup or GroupEnd, all of which pop a state.
  State& S() { return stack_.back(); }
  Sink& K() { return sinks_.back(); }
  // The document being filled at the moment, which is a header's or footer's while its sink is on
  // top. The font, colour and style tables are written through doc_ instead, that is, to the body.
  TRichDocument& D() { return *sinks_.back().doc; }
  TParagraph& CurPar() { return D().pars_.back(); }

  TAttr PlainAttr() const {
    TAttr a;
    a.font = static_cast<uint16_t>(defFont_);
    return a;
  }
  // An RTF font number that the font table did not define falls back to the default font.
  uint16_t MapFont(int32_t rtfNr) const {
    auto it = fontMap_.find(rtfNr);
    return static_cast<uint16_t>(it != fontMap_.end() ? it->second : defFont_);
  }
  // Colour numbers are used unchanged as indexes into the colour table. Zero, a negative number or
  // one beyond the entries read so far gives 0, the automatic colour.
  uint16_t MapColor(int32_t nr) const {
    if (nr <= 0 || static_cast<size_t>(nr) >= doc_.colors_.size()) return 0;
    return static_cast<uint16_t>(nr);
  }

  // A destination kept as read: the group is taken whole; false when the
  // name is none of those kept here (or not in the document's text).
  bool KeepGroup(std::string_view name, const char* wordStart);
  // A nested table: from the \pard of its first paragraph through its row
  // properties, kept as one piece of RTF.
  void KeepNestedTable(const char* wordStart);
  void PlaceKept(std::string raw, int32_t tag);
  // After a '{' was consumed and its state not pushed; false when the data
  // ended first.
  bool SkipGroup();
  void SkipRestOfGroup();  // inside a pushed group: drop it up to its '}'
  void ControlWord();
  void ControlSymbol(unsigned char c);
  void Text(const char* s, size_t n);
  void Char(unsigned char c);
  void Unicode(int32_t u);
  void Keyword(Kw kw, std::string_view name, bool hasParam, int32_t param);
  void GroupEnd();
  void OpenDest(Kw kw);

  void AppendChars(const char* s, size_t n, const TAttr& a);
  void PlaceObject(TRichObject obj, const TAttr& a, char ch);
  void FinishParagraph(bool isCell);
  void ApplyRow();
  void EndTable();
  void FinishSink(const State& st);
  void CommitFont();
  void CommitColor();
  void CommitStyle();
  void FinishPicture();
  void FieldResultStart();
  void FieldEnd();
  void SetBorderStyle(uint16_t flag);
  TBorder* BorderOf(uint8_t target, int& side);

  // ---- state -------------------------------------------------------------
  const char* p_;
  const char* begin_;
  const char* end_;
  TRichDocument& doc_;
  const TRtfLimits& lim_;
  TRtfReadResult res_;
  std::vector<State> stack_;
  std::vector<Sink> sinks_;
  int ucSkip_ = 0;
  int codepage_ = 1250;
  // The number from \deff as written. It comes before the font table, so it can be translated only
  // when that table closes.
  int defFontRtf_ = 0;
  int defFont_ = 0;
  bool done_ = false;
  bool sawFontTable_ = false;

  // font table entry
  int32_t fontNr_ = -1;
  uint8_t fontCharset_ = 238, fontFamily_ = 0;
  std::string fontName_;
  // From font numbers in the RTF to indexes in the document's table. The two differ when a number
  // is too large or its place already taken.
  std::unordered_map<int32_t, int> fontMap_;
  // colour table entry
  bool colorHas_ = false;
  uint32_t colorR_ = 0, colorG_ = 0, colorB_ = 0;
  bool colorTableStarted_ = false;
  // style entry
  int32_t styleNr_ = 0, styleBase_ = kNoStyle, styleNext_ = -1;
  bool styleIsPar_ = true;
  std::string styleName_;
  // picture
  TRichObject pict_;
  std::string pictData_;
  // First digit of a picture byte whose second digit has not come yet, or -1. It is a member
  // because line breaks split the hex text over several calls of Text and may fall between the two
  // digits.
  int pictNibble_ = -1;
  bool pictTooBig_ = false;
  int32_t picwGoal_ = 0, pichGoal_ = 0, scaleX_ = 100, scaleY_ = 100;
  // marker
  std::string markerText_;
  char markerType_ = '@';
  // the last \pard of the text: where, in which paragraph, after how many
  // characters, and the paragraph state it replaced
  int32_t keptFields_ = 0;
  // Set by \pard in document text and read by KeepNestedTable, which learns only at the later
  // \itap that the paragraph belongs to a nested table and must then go back to this place.
  const char* lastPard_ = nullptr;
  // The kept piece before the last \pard that grew after it, and its size
  // before.
  uint32_t pardGrownRef_ = 0;
  size_t pardGrownLen_ = 0;
  size_t lastPardPar_ = 0;
  size_t lastPardLen_ = 0;
  const TRichDocument* lastPardDoc_ = nullptr;
  TParFormat pardSavedPar_;
  TAttr pardSavedAttr_;
};

// Empties the tables of the target document, finds the first brace and runs the main loop until
// the outermost group closes. What the document held before is lost even when the input turns out
// not to be RTF.
TRtfReadResult TRtfParser::Run() {
  // Fresh tables for the document read.
  TRichDocument& d = doc_;
  d.pars_.clear();
  d.pars_.emplace_back();
  d.objects_.clear();
  d.nextObject_ = 1;
  d.tables_.clear();
  d.nextTable_ = 1;
  for (auto& h : d.hf_) h.reset();
  d.styles_.clear();
  d.colors_.clear();
  // A document without a colour table still needs entry 0, the automatic colour.
  d.colors_.push_back(TColorEntry{0, true});
  for (auto& f : d.fonts_) f = TFontEntry{};
  d.header_.tabCount = 0;
  d.InvalidatePositions();

  {
    Sink s0;
    s0.doc = &d;
    sinks_.push_back(std::move(s0));
  }
  stack_.reserve(64);
  d.header_.rtfListTables.clear();
  d.header_.reportColumns = false;
  stack_.push_back(State{});
  S().attr = PlainAttr();
  // Skip to the first '{'.
  while (p_ < end_ && *p_ != '{') ++p_;
  if (p_ >= end_) {
    Error(kErrNotRtf);
    d.NormalizeEnd();
    return res_;
  }
  // The outermost group uses the base state and pushes none of its own. A stack of one state
  // therefore means "in the outermost group", which GroupEnd and KeepGroup depend on.
  S().open = p_;
  ++p_;
  while (p_ < end_ && !done_) {
    unsigned char c = static_cast<unsigned char>(*p_);
    switch (c) {
      case '{': {
        ++p_;
        ucSkip_ = 0;
        // A group nested too deeply is skipped whole and reported, and reading resumes after it.
        // No state was pushed for it, so SkipGroup is used and not SkipRestOfGroup.
        if (static_cast<int>(stack_.size()) >= lim_.maxGroupDepth) {
          Error(kErrDepth);
          SkipGroup();
          break;
        }
        // The inner group starts with all formatting of the outer one, but must not inherit its
        // closing action.
        State s = S();
        s.end = eaNone;
        s.open = p_ - 1;
        if (s.dest == dStyleSheet) {
          // A style-sheet entry.
          s.dest = dStyleEntry;
          s.end = eaStyleEntry;
          s.attr = PlainAttr();
          s.par = TParFormat{};
          s.border = btNone;
          s.tabKind = tkLeft;
          styleNr_ = 0;
          styleBase_ = kNoStyle;
          styleNext_ = -1;
          styleIsPar_ = true;
          styleName_.clear();
        } else if (s.dest == dFontTable && S().end == eaFontTable) {
          // A font-table entry.
          if (!fontName_.empty()) CommitFont();
          // Only groups directly inside the font table reach this point, because only the table's
          // own state has eaFontTable. A group nested within an entry is therefore not taken for a
          // new font.
          fontNr_ = -1;
          s.end = eaFontEntry;
        }
        stack_.push_back(s);
        break;
      }
      case '}':
        ++p_;
        ucSkip_ = 0;
        GroupEnd();
        break;
      case '\\':
        ++p_;
        // A backslash as the last byte ends the loop with the document still open, which is
        // reported below as an unexpected end.
        if (p_ >= end_) break;
        if ((*p_ >= 'a' && *p_ <= 'z') || (*p_ >= 'A' && *p_ <= 'Z'))
          ControlWord();
        else
          ControlSymbol(static_cast<unsigned char>(*p_++));
        break;
      // Line breaks in the file are layout of the RTF source and no text. A break directly after a
      // backslash is different: ControlSymbol turns it into a paragraph end.
      case '\r':
      case '\n':
        ++p_;
        break;
      default: {
        // Ordinary bytes up to the next special one are passed on in one piece, so normal text is
        // appended by the run and not byte by byte.
        const char* s = p_;
        while (p_ < end_) {
          char x = *p_;
          if (x == '\\' || x == '{' || x == '}' || x == '\r' || x == '\n') break;
          ++p_;
        }
        Text(s, static_cast<size_t>(p_ - s));
        break;
      }
    }
  }
  if (!done_) {
    Error(kErrEnd);
    // Close what is open, innermost first, so that the text read so far stays.
    while (stack_.size() > 1) GroupEnd();
    GroupEnd();
  }
  // Counts up to and including the closing brace of the document; bytes after it are not looked
  // at.
  res_.consumed = static_cast<size_t>(p_ - begin_);
  return res_;
}

// Takes the rest of the group as raw text, removes its state and stores the text where its kind
// belongs. False means nothing was consumed and the caller must deal with the group. True means
// the group is gone from the input, even if its text was not worth keeping.
bool TRtfParser::KeepGroup(std::string_view name, const char* wordStart) {
  KeepKind kind = KeptDestination(name);
  if (kind == kkNone || stack_.size() < 2) return false;
  const State& st = S();
  if (st.dest != dNormal || !st.open) return false;
  // Only a destination that opens its group is taken whole.
  bool starred = false;
  // Between the brace and the word only blanks and \* may stand. With anything else there, part of
  // the group has already been read as normal content, and keeping the whole would bring that
  // content in twice.
  for (const char* q = st.open + 1; q < wordStart; ++q) {
    if (*q == ' ' || *q == '\r' || *q == '\n') continue;
    if (*q == '\\' && q + 1 < wordStart && q[1] == '*') {
      ++q;
      starred = true;
      continue;
    }
    return false;
  }
  // The list tables are stored once, in the body document's header record, so they are not taken
  // from inside a page header or footer.
  if (kind == kkListTables && sinks_.size() != 1) return false;
  const bool whole = SkipGroup();
  // Kept from the word on: blanks between the brace and the word were read
  // as text already, and kept too they would grow with every write and read.
  std::string raw = starred ? "{\\*" : "{";
  raw.append(wordStart, static_cast<size_t>(p_ - wordStart));
  // SkipGroup has consumed the closing brace, so the state is popped here directly. This must come
  // before the switch: the numbering texts belong to the paragraph state of the enclosing group,
  // which S() returns only now.
  stack_.pop_back();
  ucSkip_ = 0;
  // A group cut short by the end of the data, or one that would not read
  // again, is not kept.
  if (!whole || !KeptRtfWellFormed(raw)) return true;
  switch (kind) {
    case kkInline: PlaceKept(std::move(raw), 0); break;
    case kkListTables: doc_.header_.rtfListTables += raw; break;
    case kkPn: S().par.rtfPn = std::move(raw); break;
    case kkListText: S().par.rtfListText = std::move(raw); break;
    default: break;
  }
  return true;
}

// Stores raw RTF as an object behind one placeholder character, or adds it to the object just
// before when that holds kept RTF of the same tag and attributes. The tag keeps ordinary pieces
// and nested tables apart.
void TRtfParser::PlaceKept(std::string raw, int32_t tag) {
  TRichDocument& d = D();
  TParagraph& p = CurPar();
  // A piece of other character attributes is not grown: it is written in
  // a group of its own and would read back as a piece apart.
  TAttr same = CleanAttr(S().attr);
  if (!p.attrs_.empty()) {
    // The previous character is compared as it would look without its object, so its object bit
    // and reference are copied into the expected value first.
    same.style |= p.attrs_.back().style & afsIsObject;
    same.object = p.attrs_.back().object;
  }
  if (!p.attrs_.empty() && p.attrs_.back().object && p.attrs_.back() == same) {
    auto it = d.objects_.find(p.attrs_.back().object);
    if (it != d.objects_.end() && it->second.kind == TObjectKind::RtfGroup && it->second.tag == tag) {
      // A piece standing before the paragraph's last \pard: a nested
      // table found later takes the text from that \pard on again, so
      // what is added here is taken back then.
      if (lastPardDoc_ == &d && lastPardPar_ + 1 == d.pars_.size() && p.text_.size() <= lastPardLen_ &&
          pardGrownRef_ == 0) {
        // Only the first growth after a \pard is recorded, because only then does the object still
        // have the length it had at the \pard. KeepNestedTable cuts it back to that length.
        pardGrownRef_ = p.attrs_.back().object;
        pardGrownLen_ = it->second.name.size();
      }
      // Pieces that follow each other are kept as one.
      it->second.name += raw;
      return;
    }
  }
  TRichObject o;
  o.kind = TObjectKind::RtfGroup;
  o.tag = tag;
  o.name = std::move(raw);
  PlaceObject(std::move(o), S().attr, '\x01');
}

// Keeps a nested table, found by \itap 2 or higher, as raw RTF. The format words before \itap have
// already been applied, so where possible the parser goes back to the paragraph's \pard, undoes
// what was read since and copies the source from there through the row properties.
void TRtfParser::KeepNestedTable(const char* wordStart) {
  // From the \pard that began the nested paragraph when it began in this
  // paragraph of this text, else from the \itap word itself.
  const char* start = wordStart;
  // ... and only when no group opens or closes between the two.
  bool sameGroup = lastPard_ && lastPard_ < wordStart;
  for (const char* q = lastPard_; sameGroup && q < wordStart; ++q) {
    if (*q == '\\') {
      // An escaped brace opens no group, so the character after a backslash is passed over.
      ++q;
      continue;
    }
    if (*q == '{' || *q == '}') sameGroup = false;
  }
  if (sameGroup && lastPardDoc_ == &D() && lastPardPar_ + 1 == D().pars_.size() &&
      CurPar().text_.size() >= lastPardLen_) {
    // Take back everything since the \pard. If the paragraph had 5 characters then and has 7 now,
    // the last 2 are removed here and come back as part of the raw text. The paragraph and
    // character state return to what they were before the \pard.
    start = lastPard_;
    TParagraph& cp = CurPar();
    if (pardGrownRef_) {
      auto it = D().objects_.find(pardGrownRef_);
      if (it != D().objects_.end() && it->second.name.size() > pardGrownLen_) it->second.name.resize(pardGrownLen_);
      pardGrownRef_ = 0;
    }
    cp.text_.resize(lastPardLen_);
    cp.attrs_.resize(lastPardLen_);
    S().par = pardSavedPar_;
    S().attr = pardSavedAttr_;
  }
  // Through the group of the row properties ({\*\nesttableprops ...}),
  // or up to the end of the enclosing group.
  int depth = 0, propsDepth = -1;
  bool propsDone = false;
  const char* rawEnd = nullptr;   // set when the data end in a lone backslash
  while (p_ < end_) {
    char c = *p_;
    if (c == '\\') {
      ++p_;
      if (p_ >= end_) {
        rawEnd = p_ - 1;
        break;
      }
      if ((*p_ >= 'a' && *p_ <= 'z') || (*p_ >= 'A' && *p_ <= 'Z')) {
        const char* w = p_;
        while (p_ < end_ && ((*p_ >= 'a' && *p_ <= 'z') || (*p_ >= 'A' && *p_ <= 'Z'))) ++p_;
        std::string_view word(w, static_cast<size_t>(p_ - w));
        bool neg = p_ < end_ && *p_ == '-';
        if (neg) ++p_;
        int64_t v = 0;
        while (p_ < end_ && *p_ >= '0' && *p_ <= '9') {
          if (v < (1LL << 40)) v = v * 10 + (*p_ - '0');
          ++p_;
        }
        if (p_ < end_ && *p_ == ' ') ++p_;
        if (word == "bin" && !neg) {
          if (v > end_ - p_) {
            // Binary data cut short by the end of the data: not kept.
            rawEnd = w - 1;
            p_ = end_;
            break;
          }
          p_ += v;
        }
      } else {
        ++p_;
      }
      continue;
    }
    if (c == '{') {
      ++p_;
      ++depth;
      const char* q = p_;
      while (q < end_ && (*q == ' ' || *q == '\r' || *q == '\n')) ++q;
      std::string_view rest(q, static_cast<size_t>(end_ - q));
      // Only the first row-properties group counts, so one piece covers one nested row. The next
      // row brings its own \itap, and PlaceKept joins it to this piece when nothing stands between
      // them.
      if (propsDepth < 0 && (rest.substr(0, 17) == "\\*\\nesttableprops" || rest.substr(0, 15) == "\\nesttableprops"))
        propsDepth = depth;
      continue;
    }
    if (c == '}') {
      if (depth == 0) break;   // the enclosing group ends: left to the parser
      ++p_;
      // The depth is compared before it is lowered, so this is true at the brace that closes the
      // properties group itself.
      if (depth-- == propsDepth) propsDone = true;
      // If the properties lie inside further groups opened since the start, the piece runs on
      // until those are closed too, so that its braces balance.
      if (propsDone && depth == 0) break;
      continue;
    }
    ++p_;
  }
  std::string raw(start, static_cast<size_t>((rawEnd ? rawEnd : p_) - start));
  // Input that ends inside: the groups it opened are closed.
  raw.append(static_cast<size_t>(depth), '}');
  // Without a \pard to go back to, the piece would begin at \itap and carry no word saying that
  // its text lies in a table.
  if (start == wordStart) raw.insert(0, "\\intbl");
  // A piece that fails the check is dropped, and its source has been consumed all the same.
  if (KeptRtfWellFormed(raw)) PlaceKept(std::move(raw), kRtfGroupEndsPars);
}

// Passes over the input up to the matching brace without pushing or popping a state. When the data
// end first it records the error and returns false.
bool TRtfParser::SkipGroup() {
  // The '{' is consumed; skip up to and including its matching '}'.
  size_t depth = 1;
  while (p_ < end_) {
    char c = *p_++;
    if (c == '{') {
      ++depth;
    } else if (c == '}') {
      if (--depth == 0) return true;
    } else if (c == '\\') {
      if (p_ >= end_) break;
      // Binary bytes can contain braces, so \bin has to be recognised even in skipped groups. The
      // test on the next letter keeps longer words that start with "bin" out.
      if (*p_ == 'b' && end_ - p_ >= 3 && p_[1] == 'i' && p_[2] == 'n' &&
          (end_ - p_ == 3 || !((p_[3] >= 'a' && p_[3] <= 'z')))) {
        p_ += 3;
        bool neg = false;
        if (p_ < end_ && *p_ == '-') {
          neg = true;
          ++p_;
        }
        int64_t n = 0;
        while (p_ < end_ && *p_ >= '0' && *p_ <= '9') {
          if (n < (1LL << 40)) n = n * 10 + (*p_ - '0');
          ++p_;
        }
        if (p_ < end_ && *p_ == ' ') ++p_;
        // A length larger than what is left stops at the end of the data.
        if (!neg) p_ += std::min<int64_t>(n, end_ - p_);
      } else {
        ++p_;   // the escaped character
      }
    }
  }
  Error(kErrEnd);
  return false;
}

// For use inside a pushed group: its end action runs and its state is popped, so references to S()
// are dead afterwards. In the outermost group this completes the document.
void TRtfParser::SkipRestOfGroup() {
  // The group's '}' is consumed by SkipGroup; end the group as that brace would.
  SkipGroup();
  GroupEnd();
}

// Handles a backslash followed by a character that is no letter. That character has already been
// consumed, so p_ points behind it.
void TRtfParser::ControlSymbol(unsigned char c) {
  switch (c) {
    case '\\':
    case '{':
    case '}':
      Char(c);
      break;
    case '\'': {
      if (end_ - p_ < 2) {
        p_ = end_;
        Error(kErrHex);
        return;
      }
      int h = HexVal(static_cast<unsigned char>(p_[0])), l = HexVal(static_cast<unsigned char>(p_[1]));
      // With a bad digit only the \' is used up; the two bytes after it are then read as ordinary
      // input.
      if (h < 0 || l < 0) {
        Error(kErrHex);
        return;
      }
      p_ += 2;
      // For \'e1 the digits are 14 and 1, and 14 * 16 + 1 = 225, the byte 0xE1.
      unsigned char b = static_cast<unsigned char>(h * 16 + l);
      if (S().dest == dPict) {
        // Pictures carry no escaped characters; keep going.
        return;
      }
      if (ucSkip_ > 0) {
        --ucSkip_;
        return;
      }
      // The document holds code page 1250 bytes. Below 0x80 the two code pages agree; from there
      // on a 1252 byte goes through Unicode, and a character that 1250 does not have is left out.
      if (codepage_ == 1252 && b >= 0x80) {
        Unicode(cp::kCp1252High[b - 0x80]);
        return;
      }
      Char(b);
      break;
    }
    case '*': {
      // An ignorable destination: known ones are read, the rest skipped.
      const char* save = p_;
      while (p_ < end_ && (*p_ == ' ' || *p_ == '\r' || *p_ == '\n')) ++p_;
      if (p_ < end_ && *p_ == '\\') {
        const char* w = p_ + 1;
        const char* q = w;
        while (q < end_ && ((*q >= 'a' && *q <= 'z') || (*q >= 'A' && *q <= 'Z'))) ++q;
        std::string_view name(w, static_cast<size_t>(q - w));
        static const std::unordered_set<std::string_view> known = {
            "fldinst", "shppict", "vsobjname", "vspict", "vsmarker"};
        // p_ now stands at the backslash of the word, so the main loop reads it next as an
        // ordinary control word.
        if (known.count(name)) return;   // read as usual
        if (KeptDestination(name) != kkNone) {
          p_ = q;
          if (KeepGroup(name, w - 1)) return;
        }
      }
      // KeepGroup consumes nothing when it refuses, so the skip can start again right behind the
      // \*.
      p_ = save;
      ucSkip_ = 0;
      SkipRestOfGroup();
      break;
    }
    case '~':
      // 0xA0 is the no-break space of code page 1250.
      Char(0xA0);
      break;
    case '-':
      break;   // optional hyphen: no character of its own
    case '_':
      Char('-');
      break;
    case '\r':
    case '\n':
      Keyword(kwPar, "par", false, 0);
      break;
    case '\t':
      Char('\t');
      break;
    default:
      break;   // \: \| and others
  }
}

void TRtfParser::ControlWord() {
  const char* w = p_;
  while (p_ < end_ && ((*p_ >= 'a' && *p_ <= 'z') || (*p_ >= 'A' && *p_ <= 'Z'))) ++p_;
  // All letters are consumed but at most 32 are looked up. The words in the table are shorter than
  // that, so a cut-off name simply counts as unknown.
  std::string_view name(w, std::min<size_t>(static_cast<size_t>(p_ - w), 32));
  bool hasParam = false;
  bool neg = false;
  int64_t v = 0;
  // A minus sign belongs to the word only when a digit follows; otherwise it stays in the input as
  // text.
  if (p_ < end_ && *p_ == '-' && p_ + 1 < end_ && p_[1] >= '0' && p_[1] <= '9') {
    neg = true;
    ++p_;
  }
  while (p_ < end_ && *p_ >= '0' && *p_ <= '9') {
    hasParam = true;
    // The value stops growing at 100000000000, well before 64 bits overflow, and is clamped to 32
    // bits below.
    if (v < 100000000000LL) v = v * 10 + (*p_ - '0');
    ++p_;
  }
  if (p_ < end_ && *p_ == ' ') ++p_;
  if (neg) v = -v;
  int32_t param = static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
  const auto& t = KeywordTable();
  auto it = t.find(name);
  Kw kw = it == t.end() ? kwUnknown : it->second;
  // The paragraph tag is an unsigned 32-bit value; older output wrote tags
  // above 2^31 unsigned, so take those back bit for bit instead of clamping.
  if (kw == kwVsparid && v > INT32_MAX && v <= static_cast<int64_t>(UINT32_MAX))
    param = static_cast<int32_t>(static_cast<uint32_t>(v));
  // A control word in the fallback text counts as one character and has no effect. \bin is still
  // carried out, because its raw bytes would otherwise be parsed as RTF.
  if (ucSkip_ > 0 && kw != kwBin) {
    // A control word stands for one skipped fallback character.
    --ucSkip_;
    return;
  }
  Keyword(kw, name, hasParam, param);
}

// Receives a run without braces, backslashes or line breaks and treats it by destination: document
// text is appended in pieces, picture data decoded from hex, and the rest goes through Char.
void TRtfParser::Text(const char* s, size_t n) {
  State& st = S();
  switch (st.dest) {
    case dNormal: {
      size_t i = 0;
      while (ucSkip_ > 0 && i < n) {
        --ucSkip_;
        ++i;
      }
      // Drop control characters other than tab.
      size_t j = i;
      while (i < n) {
        while (j < n && (static_cast<unsigned char>(s[j]) >= 0x20 || s[j] == '\t')) ++j;
        // Each stretch between control bytes is added in one go: "ab", a byte 0x02 and "cd" give
        // two calls, for "ab" and "cd".
        if (j > i) {
          K().touched = true;
          AppendChars(s + i, j - i, st.attr);
        }
        i = j = j + 1;
      }
      return;
    }
    case dPict: {
      if (pictTooBig_) return;
      for (size_t i = 0; i < n; ++i) {
        int h = HexVal(static_cast<unsigned char>(s[i]));
        // Blanks and other stray characters between the hex digits are ignored.
        if (h < 0) continue;
        if (pictNibble_ < 0) {
          pictNibble_ = h;
        } else {
          // Once the limit is reached the picture is given up as a whole: its data are freed, the
          // flag makes later calls return at once, and FinishPicture places nothing. The text
          // around it is still read.
          if (pictData_.size() >= lim_.maxPictureBytes) {
            pictTooBig_ = true;
            Error(kErrPicture);
            pictData_.clear();
            pictData_.shrink_to_fit();
            return;
          }
          // The digits 4 and D give 4 * 16 + 13 = 77, the letter M.
          pictData_.push_back(static_cast<char>(pictNibble_ * 16 + h));
          pictNibble_ = -1;
        }
      }
      return;
    }
    default:
      for (size_t i = 0; i < n; ++i) Char(static_cast<unsigned char>(s[i]));
      return;
  }
}

// Takes one code page 1250 byte and sends it where the current destination wants it. Names and
// instructions have a length limit, and what goes beyond it is dropped without an error.
void TRtfParser::Char(unsigned char c) {
  if (ucSkip_ > 0) {
    --ucSkip_;
    return;
  }
  State& st = S();
  switch (st.dest) {
    case dNormal:
      // The line feed is let through because \line arrives here as one; a line break of the source
      // never gets this far.
      if (c < 0x20 && c != '\t' && c != '\n') return;
      K().touched = true;
      {
        char ch = static_cast<char>(c);
        AppendChars(&ch, 1, st.attr);
      }
      return;
    case dFontTable:
      if (c == ';') {
        CommitFont();
      } else if (fontName_.size() < 256) {
        fontName_.push_back(static_cast<char>(c));
      }
      return;
    case dColorTable:
      if (c == ';') CommitColor();
      return;
    case dStyleEntry:
      if (c == ';') {
        CommitStyle();
      } else if (styleName_.size() < 256) {
        styleName_.push_back(static_cast<char>(c));
      }
      return;
    case dPictName:
      if (pict_.name.size() < 1024) pict_.name.push_back(static_cast<char>(c));
      return;
    case dFieldInst:
      if (!K().fields.empty() && K().fields.back().inst.size() < lim_.maxFieldInstruction)
        K().fields.back().inst.push_back(static_cast<char>(c));
      return;
    case dMarker:
      if (markerText_.size() < 256) markerText_.push_back(static_cast<char>(c));
      return;
    default:
      return;
  }
}

void TRtfParser::Unicode(int32_t u) {
  if (u < 0) u += 65536;
  unsigned char b = cp::UnicodeToCp1250(static_cast<uint32_t>(u));
  if (b == 0) return;   // not in the code page: the fallback text follows
  Char(b);
}

// Adds text to the open paragraph, after the innermost open field has had its say: it may swallow
// the text or turn its first character into an object.
void TRtfParser::AppendChars(const char* s, size_t n, const TAttr& a) {
  Sink& k = K();
  if (!k.fields.empty()) {
    FieldCtx& f = k.fields.back();
    // The object placed for a page number, page count or named field stands for the result, so the
    // text written there for other readers would show the value a second time.
    if (f.inResult && f.kind != fkOther && f.kind != fkMerge) return;   // shown by the field hook
    // The first character of one of our merge fields becomes the start object and is remembered as
    // its marker character; the rest is normal text. A result "<Abc>" gives an object for "<"
    // followed by the text "Abc>".
    if (f.inResult && f.awaitStart) {
      f.awaitStart = false;
      TRichObject o;
      o.kind = TObjectKind::MergeFieldStart;
      o.markerType = s[0];
      o.name = f.inst;
      PlaceObject(std::move(o), a, s[0]);
      f.objectPlaced = true;
      ++s;
      if (--n == 0) return;
    }
  }
  TParagraph& p = CurPar();
  TAttr ca = CleanAttr(a);
  p.text_.append(s, n);
  // A paragraph holds one attribute per byte of text. Both must grow and shrink by the same
  // amount, as later code uses one index for both.
  p.attrs_.insert(p.attrs_.end(), n, ca);
}

// Registers the object in the current document and appends one character that refers to it by
// number. The kind is looked at first because the object is moved away in the call to AddObject.
void TRtfParser::PlaceObject(TRichObject obj, const TAttr& a, char ch) {
  TRichDocument& d = D();
  bool marker = obj.kind == TObjectKind::Marker;
  uint32_t ref = d.AddObject(std::move(obj));
  TAttr ca = CleanAttr(a);
  ca.style |= marker ? afsIsFootnote : afsIsObject;
  ca.object = ref;
  TParagraph& p = CurPar();
  p.text_.push_back(ch);
  p.attrs_.push_back(ca);
  K().touched = true;
  if (!K().fields.empty() && K().fields.back().kind == fkMerge && K().fields.back().startRef == 0)
    K().fields.back().startRef = ref;
}

// Closes the open paragraph with the format in force now, as RTF lets the words at the paragraph's
// end decide, and opens the next one. isCell is true for \cell, which also moves on by a column; a
// \par inside a cell leaves the column alone.
void TRtfParser::FinishParagraph(bool isCell) {
  Sink& k = K();
  TRichDocument& d = D();
  const State& st = S();
  bool tbl = isCell || st.par.Has(paprIsTable);
  // The first paragraph outside a table ends the table before it.
  if (!tbl && k.tableNr) EndTable();
  TParagraph& p = d.pars_.back();
  p.fmt = st.par;
  p.fmt.props &= ~paprMustReformat;
  if (k.pendingNewPage) {
    p.fmt.Set(paprNewPage, true);
    k.pendingNewPage = false;
  }
  p.parAttr = CleanAttr(st.attr);
  if (tbl) {
    p.fmt.Set(paprIsTable, true);
    // No RTF word starts a table, so its number is created at the first paragraph that lies in a
    // cell.
    if (!k.tableNr) {
      k.tableNr = d.NewTable();
      k.row = 0;
      k.col = 0;
    }
    p.cell.table = k.tableNr;
    p.cell.row = k.row;
    p.cell.col = k.col;
    // A first guess from the definitions known so far. ApplyRow writes the final ones, since a row
    // may be defined again after its cells.
    if (static_cast<size_t>(k.col) < k.cellDefs.size()) p.cell.def = k.cellDefs[static_cast<size_t>(k.col)];
    p.cell.rowDef = k.rowDef;
    k.rowPars.push_back(d.pars_.size() - 1);
  } else {
    p.fmt.props &= ~paprIsTable;
    p.cell = TCellInfo{};
  }
  // The document keeps one open paragraph at its end for the text to come. This may move the
  // vector, so p must not be used below.
  d.pars_.emplace_back();
  // The number text belongs to the paragraph just ended.
  S().par.rtfListText.clear();
  k.touched = false;
  k.lastWasPar = !isCell;
  // Cells beyond the permitted number all fall into the last column, so their text is kept.
  if (isCell && k.col < lim_.maxTableColumns - 1) ++k.col;
}

// Gives the paragraphs of the finished row their final cell and row definitions and starts the
// next row.
void TRtfParser::ApplyRow() {
  Sink& k = K();
  TRichDocument& d = D();
  for (size_t idx : k.rowPars) {
    TParagraph& p = d.pars_[idx];
    size_t c = static_cast<size_t>(p.cell.col);
    if (c < k.cellDefs.size()) {
      p.cell.def = k.cellDefs[c];
    } else {
      // Cells without a definition are made up to the right of the last one, each 1440 twips wide.
      // With two definitions ending at 5000, column 2 ends at 5000 + 1440 * 1 = 6440 and column 3
      // at 7880.
      int32_t last = k.cellDefs.empty() ? 0 : k.cellDefs.back().rightX;
      p.cell.def = TCellDef{};
      p.cell.def.rightX = std::clamp<int32_t>(
          last + 1440 * static_cast<int32_t>(c + 1 - k.cellDefs.size()), -kMaxCellX, kMaxCellX);
    }
    p.cell.rowDef = k.rowDef;
  }
  k.rowPars.clear();
  k.col = 0;
  if (k.tableNr) {
    // A table with too many rows is reported and carried on as a new table from row 0, so no text
    // is lost.
    if (++k.row >= lim_.maxTableRows) {
      Error(kErrTable);
      k.tableNr = d.NewTable();
      k.row = 0;
    }
  }
}

void TRtfParser::EndTable() {
  Sink& k = K();
  // The table may end without a last \row; its cells still need their definitions.
  if (!k.rowPars.empty()) ApplyRow();
  k.tableNr = 0;
  k.row = 0;
  k.col = 0;
}

// Completes the document of the top sink: closes open fields, settles the last paragraph and
// applies a row left open. The sink must still be on top, because the helpers called here work
// through K() and D().
void TRtfParser::FinishSink(const State& st) {
  Sink& k = K();
  TRichDocument& d = D();
  while (!k.fields.empty()) FieldEnd();
  // A closing \par has opened one more paragraph. If nothing was written to it and no \pard
  // followed, it is a by-product of the notation and is removed.
  bool dropTrailing = !k.touched && k.lastWasPar && d.pars_.size() > 1 && d.pars_.back().IsEmpty();
  if (dropTrailing) {
    d.pars_.pop_back();
    if (k.tableNr && !d.pars_.back().InTable()) k.tableNr = 0;
  } else {
    // The text ended without \par, so the last paragraph takes the format in force now. It is not
    // a table paragraph, since a cell would have been closed by \cell.
    TParagraph& p = d.pars_.back();
    p.fmt = st.par;
    p.fmt.props &= ~(paprIsTable | paprMustReformat);
    if (k.pendingNewPage) p.fmt.Set(paprNewPage, true);
    p.parAttr = CleanAttr(st.attr);
    p.cell = TCellInfo{};
  }
  // The indexes in rowPars refer to finished paragraphs, so removing the open one above does not
  // upset them.
  if (!k.rowPars.empty()) ApplyRow();
  d.NormalizeEnd();
  d.InvalidatePositions();
}

// Stores the font collected so far and clears the fields for the next one. It runs at the
// semicolon and again where a new entry, a new \f or the end of the group shows that the semicolon
// was missing; an empty name makes those calls harmless.
void TRtfParser::CommitFont() {
  if (fontNr_ >= 0 && !fontName_.empty()) {
    // Trim blanks around the name.
    size_t a = fontName_.find_first_not_of(' ');
    size_t b = fontName_.find_last_not_of(' ');
    std::string name = a == std::string::npos ? std::string() : fontName_.substr(a, b - a + 1);
    if (!name.empty()) {
      int idx = -1;
      // The number from the file is kept when it is below 255 and its place is free. Otherwise
      // GetFontNr supplies the index, and fontMap_ leads the text's \f words to it.
      if (fontNr_ < kMaxFonts - 1 && doc_.fonts_[static_cast<size_t>(fontNr_)].name.empty()) {
        idx = fontNr_;
        doc_.fonts_[static_cast<size_t>(idx)] = TFontEntry{name, fontCharset_, fontFamily_};
      } else {
        idx = doc_.GetFontNr(name, fontCharset_, fontFamily_);
      }
      fontMap_[fontNr_] = idx;
    }
  }
  fontNr_ = -1;
  fontName_.clear();
  fontCharset_ = 238;
  fontFamily_ = 0;
}

void TRtfParser::CommitColor() {
  // Colours beyond the limit are not stored, and MapColor gives 0 for their numbers.
  if (static_cast<int>(doc_.colors_.size()) >= lim_.maxColors) {
    colorHas_ = false;
    colorR_ = colorG_ = colorB_ = 0;
    return;
  }
  if (!colorTableStarted_) {
    doc_.colors_.clear();
    colorTableStarted_ = true;
  }
  // An entry with no \red, \green or \blue is the automatic colour. Otherwise
  // \red255\green0\blue128 is packed as 0xFF0080.
  if (colorHas_)
    doc_.colors_.push_back(TColorEntry{(colorR_ << 16) | (colorG_ << 8) | colorB_, false});
  else
    doc_.colors_.push_back(TColorEntry{0, true});
  colorHas_ = false;
  colorR_ = colorG_ = colorB_ = 0;
}

void TRtfParser::CommitStyle() {
  // Only paragraph styles are stored; \cs, \ds and \ts have cleared the flag for the other kinds.
  // When a number occurs twice, the later definition replaces the earlier one.
  if (styleIsPar_ && styleNr_ >= 0 && styleNr_ <= 32767 &&
      static_cast<int>(doc_.styles_.size()) < lim_.maxStyles) {
    size_t a = styleName_.find_first_not_of(' ');
    size_t b = styleName_.find_last_not_of(' ');
    TStyleDef def;
    def.name = a == std::string::npos ? std::string() : styleName_.substr(a, b - a + 1);
    def.basedOn = styleBase_;
    // A style followed by itself is stored as -1.
    def.next = styleNext_ == styleNr_ ? -1 : styleNext_;
    def.par = S().par;
    def.par.style = static_cast<uint16_t>(styleNr_);
    def.par.props &= ~(paprIsTable | paprMustReformat);
    def.attr = CleanAttr(S().attr);
    doc_.styles_[styleNr_] = def;
  }
  styleName_.clear();
  styleIsPar_ = false;   // further text of this group is no new style
}

// Turns the collected bytes into a picture object in the text. It is called while the picture's
// group is still on the stack and leaves the picture fields empty for the next one.
void TRtfParser::FinishPicture() {
  if (!pictTooBig_ && !pictData_.empty()) {
    TRichObject o = pict_;
    o.kind = TObjectKind::Picture;
    // The format words decide; only when none was given is the format taken from the data.
    if (o.format == TPictureFormat::Unknown) o.format = PictureFormatFromData(pictData_);
    if (o.format == TPictureFormat::Bmp && !(pictData_.size() >= 2 && pictData_[0] == 'B' && pictData_[1] == 'M')) {
      // A DIB without its file header: give it one.
      std::string h(14, '\0');
      // A bitmap file begins with a header of 14 bytes: "BM", the file size at offset 2 and the
      // offset of the pixels at 10. All of these can be worked out from the info header that the
      // data start with.
      uint32_t size = static_cast<uint32_t>(pictData_.size() + 14);
      uint32_t hdr = pictData_.size() >= 4 ? static_cast<unsigned char>(pictData_[0]) |
                                                 (static_cast<unsigned char>(pictData_[1]) << 8)
                                           : 40;
      uint32_t bits = 0;
      if (pictData_.size() >= 16) {
        unsigned bpp = static_cast<unsigned char>(pictData_[14]) | (static_cast<unsigned char>(pictData_[15]) << 8);
        uint32_t clr = 0;
        if (pictData_.size() >= 36)
          clr = static_cast<unsigned char>(pictData_[32]) | (static_cast<unsigned char>(pictData_[33]) << 8);
        // A colour count of 0 means the full palette for pictures of up to 8 bits per pixel, 256
        // entries at 8 bits.
        if (clr == 0 && bpp <= 8) clr = 1u << bpp;
        // The pixels follow both headers and the palette of 4 bytes per colour. With an info
        // header of 40 bytes and 256 colours that is 14 + 40 + 1024 = 1078.
        bits = 14 + hdr + clr * 4;
      }
      h[0] = 'B';
      h[1] = 'M';
      // Both numbers are stored with the lowest byte first.
      for (int i = 0; i < 4; ++i) h[2 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
      for (int i = 0; i < 4; ++i) h[10 + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
      pictData_.insert(0, h);
    }
    // The product needs 64 bits, since 316800 * 10000 does not fit into 32. A goal of 2880 twips
    // at 50 percent gives 1440.
    o.widthTw = static_cast<int32_t>(static_cast<int64_t>(picwGoal_) * scaleX_ / 100);
    o.heightTw = static_cast<int32_t>(static_cast<int64_t>(pichGoal_) * scaleY_ / 100);
    o.data = std::make_shared<const std::string>(std::move(pictData_));
    // The picture's attribute is that of the group around \pict.
    const State& outer = stack_.size() >= 2 ? stack_[stack_.size() - 2] : S();
    // A picture inside something that is not shown as text, such as a field instruction, is not
    // placed.
    if (outer.dest == dNormal || outer.dest == dPict) PlaceObject(std::move(o), S().attr, '\x01');
  }
  pictData_.clear();
  pictNibble_ = -1;
  pictTooBig_ = false;
  pict_ = TRichObject{};
}

// Called at \fldrslt, when the instruction's group has closed and the kind is known. Depending on
// the kind it keeps the source of the field so far, waits for the merge start character, or places
// the object that stands for the field.
void TRtfParser::FieldResultStart() {
  Sink& k = K();
  if (k.fields.empty()) return;
  FieldCtx& f = k.fields.back();
  f.inResult = true;
  const bool firstResult = ++f.results == 1;
  if (f.kind == fkOther && firstResult && k.fields.size() == 1 && f.word && f.word < p_) {
    // Another program's field (a hyperlink, a reference): its instruction
    // is kept as read, never acted on; its result is the text shown.
    // From "{\field" on: blanks before the word were read as text, and
    // kept in the group too they would come back once more each time the
    // document is written and read.
    std::string raw = "{" + std::string(f.word, static_cast<size_t>(p_ - f.word));
    size_t inst = raw.find("fldinst");
    // The kept piece must end with exactly two groups open and hold one instruction and one
    // result. Otherwise it could not be matched by the closing piece that FieldEnd adds, and only
    // the result text is kept.
    if (KeptRtfWellFormed(raw, 2) && FieldShapePlain(raw) && inst != std::string::npos &&
        raw.find("fldinst", inst + 1) == std::string::npos && raw.find("fldrslt") == raw.rfind("fldrslt")) {
      f.keptId = ++keptFields_;
      TRichObject o;
      o.kind = TObjectKind::RtfGroup;
      o.tag = kRtfFieldStart;
      o.writeMode = f.keptId;
      o.name = std::move(raw);
      // FieldEnd may have to take this piece out again, so its document, paragraph, offset and
      // object number are noted.
      f.keptDoc = &D();
      f.keptPar = D().pars_.size() - 1;
      f.keptOff = static_cast<uint32_t>(CurPar().text_.size());
      PlaceObject(std::move(o), S().attr, '\x01');
      f.keptRef = CurPar().attrs_.back().object;
    }
    return;
  }
  if (f.kind == fkMerge) {
    if (f.ourMerge) f.awaitStart = true;
    return;
  }
  if (f.kind != fkOther && !f.objectPlaced) {
    TRichObject o;
    o.kind = TObjectKind::TextField;
    o.name = f.inst;
    // The object takes the formatting found at \field and not that inside the result.
    PlaceObject(std::move(o), f.attr, '\x01');
    f.objectPlaced = true;
  }
}

// Closes the innermost field. The field is taken off the list before an object is placed, so that
// the object is no longer treated as part of it; hence the copy.
void TRtfParser::FieldEnd() {
  Sink& k = K();
  if (k.fields.empty()) return;
  FieldCtx f = k.fields.back();
  if (f.keptId) {
    k.fields.pop_back();
    // The pair stays only within one paragraph and around no merge field;
    // otherwise the start goes and the result is plain text.
    TRichDocument& d = D();
    // The start piece must lie in the paragraph that is still open, in the same document.
    bool pair = f.keptDoc == &d && f.keptPar + 1 == d.pars_.size();
    if (pair) {
      const TParagraph& cp = d.pars_.back();
      for (size_t j = f.keptOff + 1; pair && j < cp.attrs_.size(); ++j) {
        auto it = cp.attrs_[j].object ? d.objects_.find(cp.attrs_[j].object) : d.objects_.end();
        if (it != d.objects_.end() &&
            (it->second.kind == TObjectKind::MergeFieldStart || it->second.kind == TObjectKind::MergeFieldEnd))
          pair = false;
      }
    }
    if (!pair) {
      if (f.keptDoc == &d && f.keptPar < d.pars_.size()) {
        TParagraph& sp = d.pars_[f.keptPar];
        // The character is removed only if it still refers to the start piece, as a nested table
        // may have cut the text back in the meantime.
        if (f.keptOff < sp.attrs_.size() && sp.attrs_[f.keptOff].object == f.keptRef) {
          sp.text_.erase(f.keptOff, 1);
          sp.attrs_.erase(sp.attrs_.begin() + f.keptOff);
          d.objects_.erase(f.keptRef);
          // One character before the remembered \pard is gone, so the length noted there shrinks
          // by one. Otherwise KeepNestedTable would cut the text at the wrong place.
          if (lastPardDoc_ == &d && lastPardPar_ == f.keptPar && lastPardLen_ > f.keptOff) --lastPardLen_;
        }
      }
      return;
    }
    TRichObject e;
    e.kind = TObjectKind::RtfGroup;
    e.tag = kRtfFieldEnd;
    e.writeMode = f.keptId;
    // Closes the two groups that the start piece left open, the result's and the field's.
    e.name = "}}";
    TParagraph& p = CurPar();
    // The closing object looks like the last character before it; PlaceObject removes that
    // character's own object reference.
    TAttr a = p.attrs_.empty() ? p.parAttr : p.attrs_.back();
    PlaceObject(std::move(e), a, '\x01');
    return;
  }
  if (f.kind == fkMerge) {
    // With an empty result no start object was placed, and an end object alone would have no
    // partner.
    if (f.objectPlaced) {
      k.fields.pop_back();
      TRichObject e;
      e.kind = TObjectKind::MergeFieldEnd;
      TParagraph& p = CurPar();
      TAttr a = p.attrs_.empty() ? p.parAttr : p.attrs_.back();
      PlaceObject(std::move(e), a, '\x01');
      return;
    }
  } else if (f.kind != fkOther && !f.objectPlaced) {
    // The field had no result group, so its object has not been placed yet.
    k.fields.pop_back();
    TRichObject o;
    o.kind = TObjectKind::TextField;
    o.name = f.inst;
    PlaceObject(std::move(o), f.attr, '\x01');
    return;
  }
  k.fields.pop_back();
}

// Finds the border record for a target. The side is 0 to 3 for one side, 4 for all four of a box
// and -1 for the line between paragraphs, which has no colour of its own. Without a current target
// the result is null.
TBorder* TRtfParser::BorderOf(uint8_t target, int& side) {
  side = -1;
  switch (target) {
    case btTop: side = bsTop; return &S().par.border;
    case btBottom: side = bsBottom; return &S().par.border;
    case btLeft: side = bsLeft; return &S().par.border;
    case btRight: side = bsRight; return &S().par.border;
    case btBetween: return &S().par.border;
    case btBox: side = 4; return &S().par.border;
    case btCellTop: side = bsTop; return &K().pendingCell.border;
    case btCellBottom: side = bsBottom; return &K().pendingCell.border;
    case btCellLeft: side = bsLeft; return &K().pendingCell.border;
    case btCellRight: side = bsRight; return &K().pendingCell.border;
    default: return nullptr;
  }
}

void TRtfParser::SetBorderStyle(uint16_t flag) {
  int side;
  TBorder* b = BorderOf(S().border, side);
  if (!b) return;
  // The three line styles exclude each other, so the old one is cleared first. The bits that say
  // which sides are on stay as they are.
  b->flags = static_cast<uint16_t>((b->flags & ~(brdDouble | brdDotted | brdThin)) | flag);
}

void TRtfParser::OpenDest(Kw kw) {
  State& st = S();
  switch (kw) {
    case kwFonttbl:
      st.dest = dFontTable;
      st.end = eaFontTable;
      sawFontTable_ = true;
      return;
    case kwColortbl:
      st.dest = dColorTable;
      st.end = eaColorTable;
      doc_.colors_.clear();
      colorTableStarted_ = true;
      return;
    case kwStylesheet:
      st.dest = dStyleSheet;
      return;
    default:
      return;
  }
}

// Runs the closing action of the top group and then pops its state. The action comes first because
// it needs the group's attributes, and some actions also look at the enclosing state just below.
void TRtfParser::GroupEnd() {
  if (stack_.size() <= 1) {
    // The outermost group closes: the document is complete.
    if (stack_.empty()) return;
    if (sinks_.size() > 1) {
      // A header that never closed.
      TRichDocument* sub = sinks_.back().doc;
      int slot = sinks_.back().hfSlot;
      // FinishSink works on the top sink, so the header is completed before it is removed and the
      // body after that.
      FinishSink(S());
      sinks_.pop_back();
      if (slot >= 0) doc_.hf_[static_cast<size_t>(slot)].reset(sub);
    }
    FinishSink(S());
    done_ = true;
    return;
  }
  State& st = S();
  switch (st.end) {
    case eaFontEntry:
    case eaFontTable:
      // Catches a last entry that has no closing semicolon.
      if (!fontName_.empty()) CommitFont();
      if (st.end == eaFontTable) {
        // \deff refers to the table just read.
        auto it = fontMap_.find(defFontRtf_);
        // \deff was read before the table, so its number can be resolved only here. A number the
        // table lacks gives font 0, and if that entry is empty it becomes Arial.
        defFont_ = it != fontMap_.end() ? it->second : 0;
        doc_.defaultFont_ = defFont_;
        if (doc_.fonts_[static_cast<size_t>(defFont_)].name.empty())
          doc_.fonts_[static_cast<size_t>(defFont_)] = TFontEntry{"Arial", 238, 2};
        // The enclosing state was created before the table and still has the old default font;
        // text that follows without \plain or \f would otherwise use it.
        stack_[stack_.size() - 2].attr.font = static_cast<uint16_t>(defFont_);
      }
      break;
    case eaColorTable:
      if (colorHas_) CommitColor();
      if (doc_.colors_.empty()) doc_.colors_.push_back(TColorEntry{0, true});
      break;
    case eaStyleEntry:
      if (styleIsPar_ && !styleName_.empty()) CommitStyle();
      break;
    case eaPict:
      FinishPicture();
      break;
    case eaFieldInst: {
      Sink& k = K();
      if (!k.fields.empty()) {
        FieldCtx& f = k.fields.back();
        // Splits the instruction into its first word, compared in capitals, and the trimmed rest:
        // " mergefield  Name " gives "MERGEFIELD" and "Name".
        std::string s = f.inst;
        size_t a = s.find_first_not_of(' ');
        s = a == std::string::npos ? std::string() : s.substr(a);
        std::string word = s.substr(0, s.find(' '));
        for (auto& ch : word) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        std::string rest = s.size() > word.size() ? s.substr(word.size()) : std::string();
        size_t r1 = rest.find_first_not_of(' ');
        rest = r1 == std::string::npos ? std::string() : rest.substr(r1);
        size_t r2 = rest.find_last_not_of(' ');
        if (r2 != std::string::npos) rest.resize(r2 + 1);
        // With our text-field mark the whole trimmed instruction is the name, even if it happens
        // to begin with PAGE.
        if (f.namedMark) {
          f.kind = fkNamed;
          size_t e = s.find_last_not_of(' ');
          f.inst = e == std::string::npos ? std::string() : s.substr(0, e + 1);
        } else if (word == "PAGE") {
          f.kind = fkPage;
          f.inst = "PAGE";
        } else if (word == "NUMPAGES") {
          f.kind = fkNumPages;
          f.inst = "NUMPAGES";
        } else if (word == "MERGEFIELD" && f.ourMerge) {
          f.kind = fkMerge;
          f.inst = rest;
        } else {
          f.kind = fkOther;
        }
        // A named field without a name could not be looked up, so it is treated like a field of
        // another program.
        if (f.kind == fkNamed && f.inst.empty()) f.kind = fkOther;
      }
      break;
    }
    case eaField:
      FieldEnd();
      break;
    case eaHeader: {
      // The new document is completed while its sink is still on top, and then handed to the body,
      // which owns it from here on. A second header for the same slot replaces the first.
      TRichDocument* sub = sinks_.back().doc;
      int slot = sinks_.back().hfSlot;
      FinishSink(st);
      sinks_.pop_back();
      std::unique_ptr<TRichDocument> owned(sub);
      if (slot >= 0) doc_.hf_[static_cast<size_t>(slot)] = std::move(owned);
      break;
    }
    case eaMarker: {
      TRichObject o;
      o.kind = TObjectKind::Marker;
      o.markerType = markerType_;
      o.name = markerText_;
      markerText_.clear();
      State outer = stack_[stack_.size() - 2];
      if (outer.dest == dNormal) PlaceObject(std::move(o), st.attr, '\x01');
      break;
    }
    default:
      break;
  }
  stack_.pop_back();
}

// Carries out one control word in three steps: words that count in every destination, then words
// with a meaning only in the current one, then formatting and structure of text. The pict, field
// result and table handlers change the state of their own group, so the change ends at its closing
// brace.
void TRtfParser::Keyword(Kw kw, std::string_view name, bool hasParam, int32_t param) {
  State& st = S();
  // A switch word is on without a number or with any number but 0: \b and \b1 turn bold on, \b0
  // turns it off.
  const bool on = !hasParam || param != 0;
  const int32_t n = hasParam ? param : 0;
  // Words that matter in every destination.
  switch (kw) {
    case kwBin: {
      int64_t len = hasParam ? std::max<int32_t>(param, 0) : 0;
      len = std::min<int64_t>(len, end_ - p_);
      if (st.dest == dPict && !pictTooBig_) {
        if (pictData_.size() + static_cast<size_t>(len) > lim_.maxPictureBytes) {
          pictTooBig_ = true;
          Error(kErrPicture);
          pictData_.clear();
        } else {
          pictData_.append(p_, static_cast<size_t>(len));
        }
      }
      // The bytes are passed over even when the picture is not wanted or has grown too large,
      // otherwise they would be parsed as RTF.
      p_ += len;
      return;
    }
    case kwUc:
      // Stored in the group's state, so the former count returns when the group ends.
      st.uc = static_cast<uint8_t>(std::clamp<int32_t>(n, 0, 10));
      return;
    case kwLine: Char('\n'); return;
    case kwTab: Char('\t'); return;
    case kwEmdash: Char(0x97); return;
    case kwEndash: Char(0x96); return;
    case kwLquote: Char(0x91); return;
    case kwRquote: Char(0x92); return;
    case kwLdblquote: Char(0x93); return;
    case kwRdblquote: Char(0x94); return;
    case kwBullet: Char(0x95); return;
    case kwEnspace:
    case kwEmspace: Char(' '); return;
    case kwU:
      // The character must go in before ucSkip_ is set, or Char would take it for the first
      // fallback character and drop it.
      Unicode(n);
      // The fallback characters are skipped only when the character could be taken.
      {
        int32_t u = n < 0 ? n + 65536 : n;
        if (cp::UnicodeToCp1250(static_cast<uint32_t>(u)) != 0) ucSkip_ = st.uc;
      }
      return;
    default:
      break;
  }

  switch (st.dest) {
    case dFontTable:
      switch (kw) {
        case kwF:
          // Some tables list their fonts without a group for each, so a new \f also ends the
          // previous entry.
          if (!fontName_.empty()) CommitFont();
          fontNr_ = n;
          return;
        case kwFcharset: fontCharset_ = static_cast<uint8_t>(std::clamp(n, 0, 255)); return;
        case kwFnil: fontFamily_ = 0; return;
        case kwFroman: fontFamily_ = 1; return;
        case kwFswiss: fontFamily_ = 2; return;
        case kwFmodern: fontFamily_ = 3; return;
        case kwFscript: fontFamily_ = 4; return;
        case kwFdecor: fontFamily_ = 5; return;
        case kwFtech: fontFamily_ = 6; return;
        case kwSkipDest:
          SkipRestOfGroup();
          return;
        default: return;
      }
    case dColorTable:
      switch (kw) {
        case kwRed: colorR_ = static_cast<uint32_t>(std::clamp(n, 0, 255)); colorHas_ = true; return;
        case kwGreen: colorG_ = static_cast<uint32_t>(std::clamp(n, 0, 255)); colorHas_ = true; return;
        case kwBlue: colorB_ = static_cast<uint32_t>(std::clamp(n, 0, 255)); colorHas_ = true; return;
        default: return;
      }
    case dStyleSheet:
      // A style entry written without its own group is not read.
      return;
    case dPict:
      switch (kw) {
        case kwJpegblip: pict_.format = TPictureFormat::Jpeg; return;
        case kwPngblip: pict_.format = TPictureFormat::Png; return;
        case kwDibitmap:
        case kwWbitmap: pict_.format = TPictureFormat::Bmp; return;
        case kwWmetafile: pict_.format = TPictureFormat::Wmf; return;
        case kwEmfblip: pict_.format = TPictureFormat::Emf; return;
        case kwVsfmt:
          // A number outside the known formats is ignored, leaving the format as it was.
          if (n >= 0 && n <= static_cast<int>(TPictureFormat::Emf)) pict_.format = static_cast<TPictureFormat>(n);
          return;
        case kwPicw: pict_.contentsWidth = std::max(0, n); return;
        case kwPich: pict_.contentsHeight = std::max(0, n); return;
        // Together with the scale limit below this bounds the final size to 316800 * 10000 / 100 =
        // 31680000 twips, which fits into 32 bits.
        case kwPicwgoal: picwGoal_ = std::clamp(n, 0, 31680 * 10); return;
        case kwPichgoal: pichGoal_ = std::clamp(n, 0, 31680 * 10); return;
        case kwPicscalex: scaleX_ = std::clamp(n, 1, 10000); return;
        case kwPicscaley: scaleY_ = std::clamp(n, 1, 10000); return;
        case kwVsobjtag: pict_.tag = n; return;
        case kwVswritemode: pict_.writeMode = n; return;
        case kwVsobjname:
          st.dest = dPictName;
          pict_.name.clear();
          return;
        case kwSkipDest:
          SkipRestOfGroup();
          return;
        default: return;
      }
    case dPictName:
      return;
    case dField:
      switch (kw) {
        case kwFldinst:
          st.dest = dFieldInst;
          st.end = eaFieldInst;
          return;
        case kwFldrslt:
          // From here the group is ordinary text again, so the result is read into the document
          // like any other content.
          st.dest = dNormal;
          FieldResultStart();
          return;
        default:
          break;   // character formatting of the field applies below
      }
      break;
    case dFieldInst:
      switch (kw) {
        case kwVsmfstart:
          if (!K().fields.empty()) K().fields.back().ourMerge = true;
          return;
        case kwVstextfield:
          if (!K().fields.empty()) K().fields.back().namedMark = true;
          return;
        case kwFldrslt:
          return;
        case kwField:
        case kwSkipDest:
        case kwPict:
          SkipRestOfGroup();
          return;
        default:
          return;
      }
    case dMarker:
      if (kw == kwVsmtype) markerType_ = static_cast<char>(std::clamp(n, 1, 255));
      return;
    default:
      break;
  }

  // Text destinations (the document, a style entry).
  TAttr& a = st.attr;
  TParFormat& pf = st.par;
  Sink& k = K();
  switch (kw) {
    case kwUnknown:
      return;
    case kwSkipDest:
      // The name points into the input, so one byte before it is the backslash. Cases that use
      // name.data() this way must be reached only from ControlWord; the internal calls for "par"
      // and "pict" pass literals.
      if (KeepGroup(name, name.data() - 1)) return;
      SkipRestOfGroup();
      return;
    case kwNonshppict:
      // This group repeats the picture of \shppict for older readers; reading both would show it
      // twice.
      SkipRestOfGroup();
      return;
    case kwRtf:
    case kwAnsi:
    case kwSectd:
      return;
    case kwAnsicpg:
      codepage_ = n;
      return;
    case kwDeff:
      defFontRtf_ = n;
      return;
    case kwPaperw: doc_.header_.pageWidth = std::clamp(n, 144, 31680 * 4); return;
    case kwPaperh: doc_.header_.pageHeight = std::clamp(n, 144, 31680 * 4); return;
    case kwMargl: doc_.header_.marginLeft = std::clamp(n, 0, 31680); return;
    case kwMargr: doc_.header_.marginRight = std::clamp(n, 0, 31680); return;
    case kwMargt: doc_.header_.marginTop = std::clamp(n, -31680, 31680); return;
    case kwMargb: doc_.header_.marginBottom = std::clamp(n, -31680, 31680); return;
    case kwHeadery: doc_.header_.headerDistance = std::clamp(n, 0, 31680); return;
    case kwFootery: doc_.header_.footerDistance = std::clamp(n, 0, 31680); return;
    case kwLandscape: doc_.header_.landscape = true; return;
    case kwDeftab: doc_.header_.defaultTabstop = std::clamp(n, 1, 31680); return;
    case kwTitlepg: return;
    case kwVsreport: doc_.header_.reportColumns = true; return;

    case kwFonttbl:
    case kwColortbl:
    case kwStylesheet:
      // The tables belong to the whole document and are read only in the body, outside other
      // destinations.
      if (st.dest != dNormal || sinks_.size() > 1) {
        SkipRestOfGroup();
        return;
      }
      OpenDest(kw);
      return;

    case kwPict:
      st.dest = dPict;
      st.end = eaPict;
      pict_ = TRichObject{};
      pictData_.clear();
      pictNibble_ = -1;
      pictTooBig_ = false;
      picwGoal_ = pichGoal_ = 0;
      scaleX_ = scaleY_ = 100;
      return;
    case kwVspict:
      Keyword(kwPict, "pict", false, 0);
      return;
    case kwShppict:
    case kwResult:
      return;   // read as usual
    case kwObject:
      // An OLE object: only its \result is shown.
      return;
    case kwField:
      // Fields may be nested up to 16 deep; one beyond that is skipped with its result.
      if (st.dest != dNormal || k.fields.size() >= 16) {
        SkipRestOfGroup();
        return;
      }
      st.dest = dField;
      st.end = eaField;
      {
        FieldCtx f;
        f.attr = a;
        // Kept only when \field opens its group.
        const char* w = name.data() - 1;
        // If something other than blanks precedes \field in its group, the text from \field on is
        // no complete group and the field cannot be kept as read. It is then left without a word
        // position.
        bool opens = st.open && st.open < w && stack_.size() >= 2;
        for (const char* q = st.open ? st.open + 1 : w; opens && q < w; ++q)
          if (*q != ' ' && *q != '\r' && *q != '\n') opens = false;
        if (opens) f.word = w;
        k.fields.push_back(f);
      }
      return;
    case kwFldinst:
    case kwFldrslt:
      return;   // outside a field: ignored
    case kwVsmarker:
      if (st.dest != dNormal) {
        SkipRestOfGroup();
        return;
      }
      st.dest = dMarker;
      st.end = eaMarker;
      markerText_.clear();
      markerType_ = '@';
      return;

    case kwHeader:
    case kwHeaderf:
    case kwHeaderl:
    case kwHeaderr:
    case kwFooter:
    case kwFooterf:
    case kwFooterl:
    case kwFooterr: {
      // A header cannot contain another header, so at most two sinks exist at a time.
      if (sinks_.size() > 1 || st.dest != dNormal) {
        SkipRestOfGroup();
        return;
      }
      int slot = 0;
      switch (kw) {
        case kwHeader: slot = hfAllPages; break;
        case kwHeaderf: slot = hfFirstPage; break;
        case kwHeaderr: slot = hfOddPages; break;
        case kwHeaderl: slot = hfEvenPages; break;
        case kwFooter: slot = 4 + hfAllPages; break;
        case kwFooterf: slot = 4 + hfFirstPage; break;
        case kwFooterr: slot = 4 + hfOddPages; break;
        default: slot = 4 + hfEvenPages; break;
      }
      // Held by a plain pointer in the sink until GroupEnd hands it to the body. It gets copies of
      // the font, colour and style tables as read so far, so that the numbers found through the
      // body's tables mean the same in it.
      auto* sub = new TRichDocument();
      sub->pars_.clear();
      sub->pars_.emplace_back();
      sub->fonts_ = doc_.fonts_;
      sub->defaultFont_ = doc_.defaultFont_;
      sub->colors_ = doc_.colors_;
      sub->styles_ = doc_.styles_;
      sub->header_ = TTextHeader{};
      sub->header_.tabCount = 0;
      Sink s;
      s.doc = sub;
      s.hfSlot = slot;
      sinks_.push_back(std::move(s));
      st.end = eaHeader;
      // The paragraph format of the body must not carry over into the header. The sink was just
      // added, so k may point to old memory here and is not used.
      st.par = TParFormat{};
      return;
    }

    // ---- character formatting
    case kwPlain:
      a = PlainAttr();
      return;
    case kwB: a.Set(afsBold, on); return;
    case kwI: a.Set(afsItalic, on); return;
    case kwUl: a.Set(afsUnderline, on); return;
    case kwUlnone: a.Set(afsUnderline, false); return;
    case kwStrike: a.Set(afsStrikeOut, on); return;
    case kwSuper:
      a.Set(afsSuper, on);
      if (on) a.Set(afsSub, false);
      return;
    case kwSub:
      a.Set(afsSub, on);
      if (on) a.Set(afsSuper, false);
      return;
    case kwNosupersub: a.Set(afsSuper | afsSub, false); return;
    case kwUp:
      a.Set(afsSub, false);
      a.Set(afsSuper, !hasParam || n > 0);
      return;
    case kwDn:
      a.Set(afsSuper, false);
      a.Set(afsSub, !hasParam || n > 0);
      return;
    case kwV: a.Set(afsHidden, on); return;
    case kwF: a.font = MapFont(n); return;
    case kwFs: a.size = static_cast<uint16_t>(std::clamp(hasParam ? n : 24, 1, 3276)); return;
    case kwCf: a.color = MapColor(n); return;
    case kwCb:
    case kwHighlight:
    case kwChcbpat: a.bgColor = MapColor(n); return;
    case kwVsattr:
      // Only the extension bits are taken from the number. Bold and the like have their own words,
      // and the object bits must come from real objects.
      a.style = (a.style & ~kExtStyleBits) | (static_cast<uint32_t>(n) & kExtStyleBits);
      return;

    // ---- paragraph formatting
    case kwPard: {
      if (st.dest == dNormal) {
        // Record the place and the state before the reset below, so that KeepNestedTable can
        // return to them.
        lastPard_ = name.data() - 1;
        lastPardDoc_ = &D();
        lastPardPar_ = D().pars_.size() - 1;
        lastPardLen_ = CurPar().text_.size();
        pardGrownRef_ = 0;
        pardSavedPar_ = pf;
        pardSavedAttr_ = a;
      }
      {
        // A \pard inside a paragraph that has begun keeps its number text.
        std::string listText;
        if (st.dest == dNormal && !CurPar().text_.empty()) listText = std::move(pf.rtfListText);
        pf = TParFormat{};
        pf.rtfListText = std::move(listText);
      }
      // A \pard counts as the beginning of a paragraph, so FinishSink does not remove an empty
      // last paragraph that has one.
      k.touched = true;
      return;
    }
    case kwLs: pf.listOverride = ClampU16(n); return;
    case kwIlvl: pf.listLevel = static_cast<uint8_t>(std::clamp(n, 0, 8)); return;
    case kwChftn:
    case kwChatn:
      if (st.dest == dNormal) PlaceKept(kw == kwChftn ? "\\chftn " : "\\chatn ", 0);
      return;
    case kwItap:
      // Level 1 is an ordinary table and is read into the model; only deeper levels are kept as
      // raw RTF.
      if (st.dest == dNormal && n >= 2) KeepNestedTable(name.data() - 1);
      return;
    case kwS:
      // In a style entry the number is that of the style being defined, in text that of the style
      // the paragraph uses.
      if (st.dest == dStyleEntry) {
        styleNr_ = n;
      } else {
        pf.style = ClampU16(n);
      }
      return;
    case kwQl: pf.align = paLeft; return;
    case kwQc: pf.align = paCenter; return;
    case kwQr: pf.align = paRight; return;
    case kwQj: pf.align = paJustify; return;
    case kwLi: pf.indentLeft = Clamp16(n); return;
    case kwRi: pf.indentRight = Clamp16(n); return;
    case kwFi: pf.indentFirst = Clamp16(n); return;
    case kwSb: pf.spaceBefore = Clamp16(n); return;
    case kwSa: pf.spaceAfter = Clamp16(n); return;
    case kwSl: pf.lineSpacing = Clamp16(n); return;
    case kwSlmult: pf.Set(paprMultSpacing, on); return;
    case kwKeep: pf.Set(paprKeep, on); return;
    case kwKeepn: pf.Set(paprKeepN, on); return;
    case kwPagebb: pf.Set(paprNewPage, on); return;
    case kwIntbl: pf.Set(paprIsTable, on); return;
    case kwVsparid: pf.parID = static_cast<uint32_t>(n); return;
    case kwTqr: st.tabKind = tkRight; return;
    case kwTqc: st.tabKind = tkCenter; return;
    case kwTqdec: st.tabKind = tkDecimal; return;
    case kwTx: {
      // The paragraph stores only the index of the tab in its document's shared table. If the
      // table is full the tab stop is left out.
      int idx = D().header_.AddTab(std::clamp(n, -31680, 31680 * 4), st.tabKind);
      if (idx >= 0) pf.tabs.set(static_cast<size_t>(idx));
      st.tabKind = tkLeft;
      return;
    }
    case kwBrdrt: st.border = btTop; pf.border.flags |= brdOn | brdTop; return;
    case kwBrdrb: st.border = btBottom; pf.border.flags |= brdOn | brdBottom; return;
    case kwBrdrl: st.border = btLeft; pf.border.flags |= brdOn | brdLeft; return;
    case kwBrdrr: st.border = btRight; pf.border.flags |= brdOn | brdRight; return;
    case kwBrdrbtw: st.border = btBetween; pf.border.flags |= brdOn | brdBetween; return;
    case kwBox:
      st.border = btBox;
      pf.border.flags |= brdOn | brdTop | brdBottom | brdLeft | brdRight;
      return;
    case kwClbrdrt: st.border = btCellTop; k.pendingCell.border.flags |= brdOn | brdTop; return;
    case kwClbrdrb: st.border = btCellBottom; k.pendingCell.border.flags |= brdOn | brdBottom; return;
    case kwClbrdrl: st.border = btCellLeft; k.pendingCell.border.flags |= brdOn | brdLeft; return;
    case kwClbrdrr: st.border = btCellRight; k.pendingCell.border.flags |= brdOn | brdRight; return;
    case kwBrdrs:
    case kwBrdrOther: SetBorderStyle(0); return;
    case kwBrdrdb: SetBorderStyle(brdDouble); return;
    case kwBrdrdot: SetBorderStyle(brdDotted); return;
    case kwBrdrhair: SetBorderStyle(brdThin); return;
    case kwBrdrnone: {
      int side;
      TBorder* b = BorderOf(st.border, side);
      if (!b) return;
      static const uint16_t sideFlag[] = {brdTop, brdBottom, brdLeft, brdRight};
      // The side was switched on by the word before, so "\brdrt\brdrnone" first sets brdOn and
      // brdTop, then loses brdTop, and with no side left the flags go back to 0.
      if (side >= 0 && side < 4) b->flags &= static_cast<uint16_t>(~sideFlag[side]);
      else if (side == 4) b->flags &= static_cast<uint16_t>(~(brdTop | brdBottom | brdLeft | brdRight));
      else if (st.border == btBetween) b->flags &= static_cast<uint16_t>(~brdBetween);
      if (!(b->flags & (brdTop | brdBottom | brdLeft | brdRight | brdBetween))) b->flags = 0;
      return;
    }
    case kwBrdrw: {
      int side;
      TBorder* b = BorderOf(st.border, side);
      if (b) b->width = Clamp16(std::clamp(n, 0, 1440));
      return;
    }
    case kwBrdrcf: {
      int side;
      TBorder* b = BorderOf(st.border, side);
      if (!b) return;
      uint16_t c = MapColor(n);
      // One side takes the colour alone and a box gives it to all four. The between line has side
      // -1 and changes nothing.
      if (side >= 0 && side < 4) b->colors[static_cast<size_t>(side)] = c;
      else if (side == 4) b->colors.fill(c);
      return;
    }
    case kwBrsp: {
      int side;
      TBorder* b = BorderOf(st.border, side);
      // RTF gives the distance in twips and the model keeps points, so 100 becomes 5.
      if (b) b->spacing = Clamp16(std::clamp(n, 0, 31680) / 20);
      return;
    }
    // The word counts in hundredths of a percent: 2500 becomes 25.
    case kwShading: pf.shading.percent = static_cast<uint16_t>(std::clamp(n, 0, 10000) / 100); return;
    case kwCfpat: pf.shading.color = MapColor(n); return;
    case kwCbpat: pf.color = MapColor(n); return;

    // ---- special characters
    case kwPar:
      if (st.dest == dNormal) FinishParagraph(false);
      return;
    case kwNestcell:
    case kwNestrow:
      // Reached when the nested cell is not part of a kept piece; its text then stays as a
      // paragraph of its own.
      if (st.dest == dNormal) FinishParagraph(false);
      return;
    case kwPage:
      if (st.dest == dNormal) {
        FinishParagraph(false);
        // Set after the paragraph is finished, so that the break goes to the next paragraph and
        // not to the one just closed.
        k.pendingNewPage = true;
      }
      return;
    // ---- tables
    case kwCell:
      if (st.dest == dNormal) FinishParagraph(true);
      return;
    case kwRow:
      // Cells were finished before this word, so their paragraphs wait in rowPars. Without an open
      // table there is nothing to apply.
      if (st.dest == dNormal && k.tableNr) ApplyRow();
      return;
    case kwTrowd:
      // Starts the row definition afresh. Without \trowd the definitions stay, so a following row
      // may use those of the row before.
      k.rowDef = TRowDef{};
      k.cellDefs.clear();
      k.pendingCell = TCellDef{};
      return;
    case kwCellx:
      if (static_cast<int>(k.cellDefs.size()) < lim_.maxTableColumns) {
        k.pendingCell.rightX = std::clamp(n, -kMaxCellX, kMaxCellX);
        // The cell's words have come before this one, so its record is complete now. Its position
        // in the list is the column number that FinishParagraph and ApplyRow look up.
        k.cellDefs.push_back(k.pendingCell);
      } else {
        Error(kErrTable);
      }
      k.pendingCell = TCellDef{};
      // The cell is finished, so later width or colour words must not reach the next cell's
      // border. A paragraph border stays the target.
      if (st.border >= btCellTop) st.border = btNone;
      return;
    case kwTrleft: k.rowDef.left = std::clamp(n, -31680, 31680); return;
    case kwTrgaph: k.rowDef.gap = std::clamp(n, 0, 31680); return;
    case kwTrql: k.rowDef.align = paLeft; return;
    case kwTrqc: k.rowDef.align = paCenter; return;
    case kwTrqr: k.rowDef.align = paRight; return;
    case kwTrrh: k.rowDef.height = std::clamp(n, -31680, 31680); return;
    case kwTrkeep: k.rowDef.keep = on; return;
    case kwTrhdr: k.rowDef.header = on; return;
    case kwClvertalt: k.pendingCell.valign = cvaTop; return;
    case kwClvertalc: k.pendingCell.valign = cvaCenter; return;
    case kwClvertalb: k.pendingCell.valign = cvaBottom; return;
    case kwClcbpat: k.pendingCell.bgColor = MapColor(n); return;
    case kwClshdng: k.pendingCell.shading = static_cast<uint16_t>(std::clamp(n, 0, 10000) / 100); return;
    // The merge values are separate bits, so a cell can take part in a horizontal and a vertical
    // merge at once.
    case kwClmgf: k.pendingCell.merge |= cmFirst; return;
    case kwClmrg: k.pendingCell.merge |= cmMerged; return;
    case kwClvmgf: k.pendingCell.merge |= cmVFirst; return;
    case kwClvmrg: k.pendingCell.merge |= cmVMerged; return;

    // ---- style sheet
    case kwSbasedon: if (st.dest == dStyleEntry) styleBase_ = n; return;
    case kwSnext: if (st.dest == dStyleEntry) styleNext_ = n; return;
    case kwCs:
    case kwDs:
    case kwTs:
      if (st.dest == dStyleEntry) styleIsPar_ = false;
      return;

    default:
      (void)name;
      return;
  }
}

}  // namespace detail

// Replaces the contents of doc. When the result is not ok, doc still holds the text that could be
// read, so the caller decides whether to use it.
TRtfReadResult TRtfReader::Read(std::string_view rtf, TRichDocument& doc, const TRtfLimits& limits) {
  detail::TRtfParser p(rtf, doc, limits);
  return p.Run();
}

bool TRtfReader::LooksLikeRtf(std::string_view data) {
  size_t i = 0;
  while (i < data.size() && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' ||
                             data[i] == '\n' || data[i] == '\b'))
    ++i;
  // At the end of the data substr yields an empty view, so empty or blank input returns false.
  return data.substr(i, 5) == "{\\rtf";
}

// Accepts both stored forms, RTF and plain text ended by a zero byte, and reports how many bytes
// were used, so a caller can continue with what follows.
TRtfReadResult TRtfReader::ReadStored(std::string_view data, TRichDocument& doc) {
  if (LooksLikeRtf(data)) return Read(data, doc);
  TRtfReadResult r;
  size_t nul = data.find('\0');
  std::string_view text = data.substr(0, nul);
  doc = PlainTextToDocument(text);
  // Without the zero byte the result is an error, yet all the text has been put into the document.
  if (nul == std::string_view::npos) {
    r.ok = false;
    r.error = kErrPlainEnd;
    r.consumed = data.size();
  } else {
    // The terminator counts as consumed: "abc" and its zero byte give 4.
    r.consumed = nul + 1;
  }
  return r;
}

TRtfReadResult TRtfReader::InsertAt(std::string_view rtf, TRichDocument& doc, uint32_t pos,
                                    uint32_t* endPos) {
  // The RTF is read into a separate document first, because reading empties its target. Whatever
  // was read is inserted even if an error is returned.
  TRichDocument tmp;
  TRtfReadResult r = Read(rtf, tmp);
  uint32_t e = doc.InsertDocument(pos, tmp);
  if (endPos) *endPos = e;
  return r;
}

TRichDocument TRichDocument::FromRtf(std::string_view rtf, std::string* error) {
  TRichDocument d;
  TRtfReadResult r = TRtfReader::Read(rtf, d);
  // Empty after a reading without errors, so the caller need not clear the string beforehand.
  if (error) *error = r.error;
  return d;
}

TRichDocument PlainTextToDocument(std::string_view text, const TAttr& attr) {
  TRichDocument d;
  std::string norm;
  norm.reserve(text.size());
  // Brings the three kinds of line end to a single '\r' before the text is inserted: "a\r\nb\nc"
  // becomes "a\rb\rc". Other control characters except the tab are dropped.
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r') {
      norm.push_back('\r');
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      norm.push_back('\r');
    } else if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') {
      norm.push_back(c);
    }
  }
  d.InsertText(0, norm, attr);
  // Inserting sets the characters' attributes; the one each paragraph has for itself is set here,
  // so that empty lines have the requested font too.
  for (size_t i = 0; i < d.ParCount(); ++i) d.ParMutable(i).parAttr = attr;
  return d;
}

std::string DocumentToPlainText(const TRichDocument& doc, bool includeHidden) {
  TPlainTextOptions o;
  o.includeHidden = includeHidden;
  return doc.PlainText(o);
}

}  // namespace richedit
