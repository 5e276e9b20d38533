// Translation of the readable template sources into RTF bodies.
#include "reports/tool/TemplateSource.h"

#include <sstream>

#include "platform/richedit/RichDocument.h"
#include "platform/richedit/RtfWriter.h"
#include "platform/win/Codepage.h"

namespace templates {

namespace {

// Translates the line-based template markup into an RTF body and can list the hidden commands of
// such a body. TranslateTemplateSource walks the source line by line, keeps the paragraph and
// table state, and hands visible text to Translator::Inline, which produces the RTF of one line or
// cell. Hidden commands standing on lines of their own are held back and put in front of the next
// paragraph or table row. The collected body is wrapped in the head below, parsed by the rich-text
// document class and written out again, so the stored form comes from that writer. The first error
// stops the translation.
const char* const kHead =
    "{\\rtf1\\ansi\\ansicpg1250\\deff0"
    "{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}{\\f1\\fnil\\fcharset2 Wingdings;}}"
    "{\\colortbl;\\red0\\green0\\blue0;}"
    "{\\stylesheet{\\s0\\f0\\fs20 Normal;}"
    "{\\s1\\sb360\\sa120\\keepn\\b\\f0\\fs28 Nadpis 1;}"
    "{\\s2\\sb240\\sa80\\keepn\\b\\f0\\fs24 Nadpis 2;}"
    "{\\s3\\sb160\\sa60\\keepn\\b\\f0\\fs20 Nadpis 3;}}"
    // A template is a report's text: laid out with the report's columns.
    "\\paperw11906\\paperh16838\\margl1418\\margr1134\\margt1134\\margb1134\\vsreport\r\n";

// Ten characters before the item path of a picture placeholder's name, and
// the grey pixel it shows in the template itself.
const char* const kPlaceholderPrefix = "VestoraPic";
const char* const kPlaceholderPng =
    "89504e470d0a1a0a0000000d4948445200000001000000010802000000907753de0000000c49444154789c63b870e1020004e4"
    "02710269fe5b0000000049454e44ae426082";

// Strips spaces, tabs and carriage returns at both ends; text made of nothing else gives an empty
// string.
std::string Trim(const std::string& s)
{
    std::size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos)
        return {};
    std::size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// RTF text of code page 1250 bytes.
void EscapeInto(std::string& out, char c)
{
    // A plain char may be signed, so a byte such as 0xE8 would compare as negative and give a bad
    // index into the hex digits. As unsigned it has the halves 14 and 8 and is written as \'e8.
    unsigned char b = static_cast<unsigned char>(c);
    if (c == '\\' || c == '{' || c == '}') {
        out += '\\';
        out += c;
    } else if (b >= 0x80 || b < 0x20) {
        static const char* hex = "0123456789abcdef";
        out += "\\'";
        out += hex[b >> 4];
        out += hex[b & 15];
    } else {
        out += c;
    }
}

// Carries the error text and the current line number for one translation. The caller's loop
// advances lineNo, so messages made in here name the right source line. Fail returns false so that
// a method can report and leave in one statement.
struct Translator {
    std::string error;
    int lineNo = 0;

    bool Fail(const std::string& what)
    {
        error = "line " + std::to_string(lineNo) + ": " + what;
        return false;
    }

    // "W,H,Item path" (code page 1250) as the RTF of a placeholder picture:
    // object tag 999, its name ten characters of ours and the item path.
    bool Placeholder(const std::string& args, std::string& rtf)
    {
        // Only the first two commas separate; the item path is all that follows and may hold
        // commas itself. With fewer than two commas c2 stays npos and the placeholder is refused.
        const std::size_t c1 = args.find(',');
        const std::size_t c2 = c1 == std::string::npos ? std::string::npos : args.find(',', c1 + 1);
        if (c2 == std::string::npos)
            return Fail("a picture placeholder needs its width, height and item");
        const std::string w = Trim(args.substr(0, c1)), h = Trim(args.substr(c1 + 1, c2 - c1 - 1));
        const std::string item = Trim(args.substr(c2 + 1));
        // At most five digits are let through before std::stoi runs, so the value cannot exceed
        // 99999 and the conversion cannot throw. Zero is refused, as are signs and decimals.
        auto number = [](const std::string& n) {
            return !n.empty() && n.size() <= 5 && n.find_first_not_of("0123456789") == std::string::npos &&
                   std::stoi(n) > 0;
        };
        if (!number(w) || !number(h))
            return Fail("bad size of a picture placeholder");
        if (item.empty() || item.find_first_of("{}[]\\") != std::string::npos)
            return Fail("bad item of a picture placeholder");
        // The picture itself is one pixel; \picwgoal and \pichgoal stretch it to the wanted size
        // in twips. For "4000,3000,X" they become \picwgoal4000\pichgoal3000. The name goes
        // through EscapeInto because item paths may hold Czech letters.
        rtf += "{\\pict\\pngblip{\\*\\vsobjname ";
        for (char ch : std::string(kPlaceholderPrefix) + item)
            EscapeInto(rtf, ch);
        rtf += "}\\vsobjtag999\\picw1\\pich1\\picwgoal" + w + "\\pichgoal" + h + " " + kPlaceholderPng + "}";
        return true;
    }

    // One line of inline markup (UTF-8) as RTF; `onlyHidden` tells whether
    // it held hidden commands and nothing visible.
    bool Inline(const std::string& utf8, std::string& rtf, bool& onlyHidden, bool& anyHidden)
    {
        // Code page 1250 has one byte per character, so the loop can step and compare byte by
        // byte. Doing this before the escaping also lets EscapeInto write each byte as one RTF
        // character.
        const std::string text = Utf8ToCp1250(utf8);
        bool bold = false, italic = false;
        onlyHidden = true;
        anyHidden = false;
        // The order of the tests matters. "[[" is tried before "[", which would otherwise open a
        // field, and "\npm" before "\np", which would otherwise match and leave a visible "m".
        // Each branch moves i to the last character it consumed, and the loop header steps past
        // it.
        for (std::size_t i = 0; i < text.size(); ++i) {
            char c = text[i];
            if (c == '{') {
                std::size_t end = text.find('}', i + 1);
                if (end == std::string::npos)
                    return Fail("hidden command without its closing brace");
                std::string cmd = text.substr(i + 1, end - i - 1);
                // The command ends at the first closing brace, so an opening brace found inside
                // means nesting, as in "{a{b}", which is refused.
                if (cmd.find('{') != std::string::npos)
                    return Fail("a brace inside a hidden command");
                // The group limits the hidden attribute to the command. The braces of the source
                // are dropped here, whereas a field below keeps its brackets as part of the hidden
                // text.
                rtf += "{\\v ";
                for (char h : cmd)
                    EscapeInto(rtf, h);
                rtf += "}";
                anyHidden = true;
                i = end;
                continue;
            }
            if (c == '}')
                return Fail("closing brace without a hidden command");
            if (c == '[' && i + 1 < text.size() && text[i + 1] == '[') {
                EscapeInto(rtf, '[');
                onlyHidden = false;
                ++i;
                continue;
            }
            if (c == '[') {
                // A field, numbering or plural: hidden like every command.
                std::size_t end = text.find(']', i + 1);
                if (end == std::string::npos)
                    return Fail("field without its closing bracket");
                rtf += "{\\v ";
                // Copies from the opening to the closing bracket inclusive, so "[x]" stays "[x]"
                // in the hidden text and can be told from a command written in braces.
                for (std::size_t k = i; k <= end; ++k)
                    EscapeInto(rtf, text[k]);
                rtf += "}";
                anyHidden = true;
                onlyHidden = false;   // a field prints a value: the line is a paragraph
                i = end;
                continue;
            }
            // Each pair of asterisks flips the state: "a**b**c" becomes a, \b, b, \b0, c. The
            // marks leave onlyHidden alone, since they print nothing themselves.
            if (c == '*' && i + 1 < text.size() && text[i + 1] == '*') {
                bold = !bold;
                rtf += bold ? "\\b " : "\\b0 ";
                ++i;
                continue;
            }
            if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
                italic = !italic;
                rtf += italic ? "\\i " : "\\i0 ";
                ++i;
                continue;
            }
            if (text.compare(i, 4, "\\npm") == 0) {
                // The same with the pages of the attachments that are no
                // photo sheets (field NPM2, the bank's title page).
                rtf += "{\\field{\\*\\fldinst \\vstextfield NPM2}{\\fldrslt 1 stranu}}";
                onlyHidden = false;
                i += 3;
                continue;
            }
            if (c == '\\' && i + 2 < text.size() && text[i + 1] == 'n' && text[i + 2] == 'p') {
                // The page count as a Czech count of pages ("3 strany"),
                // answered by the page-field hook when the report is laid out.
                rtf += "{\\field{\\*\\fldinst \\vstextfield NP}{\\fldrslt 1 stranu}}";
                onlyHidden = false;
                i += 2;
                continue;
            }
            if (text.compare(i, 5, "\\pic(") == 0) {
                // A picture placeholder: a grey box of the given size in
                // twips that the report fills with the embedded file the
                // item path names.
                std::size_t end = text.find(')', i + 5);
                if (end == std::string::npos)
                    return Fail("picture placeholder without its closing parenthesis");
                std::string picture;
                if (!Placeholder(text.substr(i + 5, end - i - 5), picture))
                    return false;
                rtf += picture;
                onlyHidden = false;
                i = end;
                continue;
            }
            if (c == '\\' && i + 1 < text.size() && text[i + 1] == 't') {
                rtf += "\\tab ";
                onlyHidden = false;
                ++i;
                continue;
            }
            // Spaces do not count as visible, so "{a} {b}" is still a line of commands only. The
            // space is written all the same.
            if (c != ' ')
                onlyHidden = false;
            EscapeInto(rtf, c);
        }
        // Closes what the line left open. A line of commands is later put in front of another
        // line's text within the same RTF paragraph, where an open bold or italic would carry
        // over.
        if (bold)
            rtf += "\\b0 ";
        if (italic)
            rtf += "\\i0 ";
        return true;
    }
};

}  // namespace

// The template and variant names are filled in as their directives are met, but the RTF body is
// assigned only at the very end. After a false return the output may therefore hold names without
// a body.
bool TranslateTemplateSource(const std::string& source, TTemplateSource& out, std::string& error)
{
    Translator t;
    out = TTemplateSource{};
    out.Variant = "Základní";   // code page 1250 like every literal
    std::string body;
    std::string pending;        // hidden commands of lines that hold nothing else
    std::string tabs;           // tab stops of the paragraphs
    std::string indent;         // left indent
    std::string hang;           // hanging indent: the column wrapped lines keep
    bool newPage = false, keep = false, together = false;
    bool inTable = false;
    // A grid is a table without cell borders: what a cell does not print
    // leaves no frame behind.
    bool gridTable = false;
    // Columns are a table without borders whose cells are aligned as tab
    // stops are: a long text wraps inside its own column.
    bool columnTable = false;
    std::vector<int> cells;
    std::vector<bool> rightCells;
    std::istringstream in(source);
    std::string raw;

    // Writes one paragraph and uses up the one-shot state: the page break, both keep marks and the
    // pending commands. Tab stops and indents stay in force for later paragraphs. A hanging indent
    // replaces the plain indent while it is set, since both would write \li.
    auto paragraph = [&](const std::string& format, const std::string& content) {
        std::string p = "\\pard\\plain" + format;
        if (newPage)
            p += "\\pagebb";
        if (keep)
            p += "\\keepn";
        if (together)
            p += "\\keep";
        newPage = keep = together = false;
        body += p + tabs + (hang.empty() ? indent : hang) + " " + pending + content + "\\par\r\n";
        pending.clear();
    };

    while (std::getline(in, raw)) {
        ++t.lineNo;
        // std::getline removes only the line feed, so a source with CRLF line ends leaves a
        // carriage return here.
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        if (t.lineNo == 1 && raw.size() >= 3 && raw.compare(0, 3, "\xEF\xBB\xBF") == 0)
            raw.erase(0, 3);
        std::string line = raw;
        // Tested before the table rows, so comments may stand inside a table too. The semicolon
        // must be the very first character; after a space it is ordinary text.
        if (!line.empty() && line[0] == ';')
            continue;
        if (inTable) {
            std::string tl = Trim(line);
            if (tl == "@endtable") {
                inTable = false;
                continue;
            }
            if (tl.empty() || tl[0] != '|')
                return error = "line " + std::to_string(t.lineNo) + ": a table row must begin with |", false;
            // Cells are separated by "|" outside hidden commands and fields.
            std::vector<std::string> parts;
            std::string cell;
            // Counts open braces and brackets so that a bar inside a command or field stays in its
            // cell: "| {a|b} | c |" has two cells, not three. The scan starts at 1 to skip the
            // leading bar.
            int depth = 0;
            for (std::size_t k = 1; k < tl.size(); ++k) {
                char ch = tl[k];
                if (ch == '{' || ch == '[')
                    ++depth;
                else if ((ch == '}' || ch == ']') && depth > 0)
                    --depth;
                if (ch == '|' && depth == 0) {
                    parts.push_back(Trim(cell));
                    cell.clear();
                } else {
                    cell += ch;
                }
            }
            // The closing bar of a row is optional after a cell with text. An empty last cell
            // needs it: "| a | |" gives "a" and an empty cell, while "| a |" gives one cell.
            if (!Trim(cell).empty())
                parts.push_back(Trim(cell));
            if (parts.size() != cells.size())
                return error = "line " + std::to_string(t.lineNo) + ": the row has " + std::to_string(parts.size()) +
                               " cells, the table " + std::to_string(cells.size()),
                       false;
            std::string row = "\\trowd\\trgaph70";
            // Each \cellx is the absolute right edge of its cell, not a width. The border commands
            // must come before the \cellx of the cell they belong to.
            for (int x : cells)
                row += (gridTable || columnTable ? std::string()
                                                 : std::string("\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb"
                                                "\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10")) +
                       "\\cellx" + std::to_string(x);
            row += "\r\n";
            for (std::size_t i = 0; i < parts.size(); ++i) {
                std::string rtf;
                bool only = false, any = false;
                if (!t.Inline(parts[i], rtf, only, any))
                    return error = t.error, false;
                std::string fmt = gridTable ? "\\pard\\plain\\intbl\\qc\\s0\\f0\\fs20"
                                  : columnTable && rightCells[i] ? "\\pard\\plain\\intbl\\qr\\s0\\f0\\fs20"
                                                                 : "\\pard\\plain\\intbl\\s0\\f0\\fs20";
                // A row has no paragraph format of its own, so the page break goes to the
                // paragraph in its first cell. The pending commands go there too, ahead of the
                // cell's text, so that a condition or loop opened on the line before starts inside
                // the row.
                if (i == 0 && newPage)
                    fmt += "\\pagebb";
                row += fmt + " " + (i == 0 ? pending : std::string()) + rtf + "\\cell\r\n";
                if (i == 0)
                    pending.clear();
            }
            body += row + "\\row\r\n";
            // The row uses up all three marks, so none of them reaches the paragraph after the
            // table.
            newPage = keep = together = false;
            continue;
        }
        std::string tl = Trim(line);
        // Blank lines only space out the source; an empty paragraph in the report takes @empty.
        if (tl.empty())
            continue;
        if (tl[0] == '@') {
            std::size_t sp = tl.find(' ');
            // The name runs from after the "@" to the first space, so "@h1 Popis" gives "h1" and
            // "Popis". Without a space the argument is empty, which some directives below take as
            // a reset.
            std::string dir = tl.substr(1, sp == std::string::npos ? std::string::npos : sp - 1);
            std::string arg = sp == std::string::npos ? std::string() : Trim(tl.substr(sp + 1));
            std::string rtf;
            bool only = false, any = false;
            if (dir == "template") {
                out.Template = Utf8ToCp1250(arg);
            } else if (dir == "variant") {
                out.Variant = Utf8ToCp1250(arg);
            } else if (dir == "page") {
                newPage = true;
            } else if (dir == "keep") {
                keep = true;
            } else if (dir == "together") {
                together = true;
            } else if (dir == "empty") {
                paragraph("\\s0\\f0\\fs20", "");
            } else if (dir == "tabs") {
                // A new list replaces the old one rather than adding to it, and an empty argument
                // leaves no stops. The hanging indent goes too, because it is matched to a column
                // of the old stops.
                tabs.clear();
                hang.clear();
                std::istringstream ts(arg);
                std::string stop;
                while (ts >> stop) {
                    // A trailing letter chooses the alignment and is cut off before the digits are
                    // checked; without one the stop is left-aligned. "4000 7000r" becomes
                    // \tx4000\tqr\tx7000, as RTF wants the kind ahead of its position.
                    char kind = stop.back();
                    if (kind == 'r' || kind == 'd' || kind == 'c')
                        stop.pop_back();
                    else
                        kind = 0;
                    if (stop.empty() || stop.find_first_not_of("0123456789") != std::string::npos)
                        return error = "line " + std::to_string(t.lineNo) + ": bad tab stop", false;
                    if (kind == 'r')
                        tabs += "\\tqr";
                    else if (kind == 'd')
                        tabs += "\\tqdec";
                    else if (kind == 'c')
                        tabs += "\\tqc";
                    tabs += "\\tx" + stop;
                }
            } else if (dir == "hang") {
                if (arg.find_first_not_of("0123456789") != std::string::npos)
                    return error = "line " + std::to_string(t.lineNo) + ": bad hanging indent", false;
                // The left indent moves all lines and the equal negative first-line indent takes
                // the first one back to the margin: 6400 gives \li6400\fi-6400.
                hang = arg.empty() || arg == "0" ? std::string() : "\\li" + arg + "\\fi-" + arg;
            } else if (dir == "indent") {
                if (arg.find_first_not_of("0123456789") != std::string::npos)
                    return error = "line " + std::to_string(t.lineNo) + ": bad indent", false;
                indent = arg.empty() || arg == "0" ? std::string() : "\\li" + arg;
            } else if (dir == "table" || dir == "grid" || dir == "columns") {
                gridTable = dir == "grid";
                columnTable = dir == "columns";
                cells.clear();
                rightCells.clear();
                std::istringstream ts(arg);
                std::string edge;
                while (ts >> edge) {
                    // The letter is taken off only for @columns, so "7000r" in a @table or @grid
                    // fails the digit check below. The size test leaves a lone "r" in place, which
                    // fails there as well.
                    const bool right = columnTable && edge.size() > 1 && edge.back() == 'r';
                    if (right)
                        edge.pop_back();
                    // Six digits at most keep std::stoi within range. The edges come from
                    // splitting at white space, so none is empty here.
                    if (edge.find_first_not_of("0123456789") != std::string::npos || edge.size() > 6)
                        return error = "line " + std::to_string(t.lineNo) + ": bad cell edge", false;
                    const int x = std::stoi(edge);
                    if (x <= 0 || (!cells.empty() && x <= cells.back()))
                        return error = "line " + std::to_string(t.lineNo) + ": cell edges must grow", false;
                    cells.push_back(x);
                    rightCells.push_back(right);
                }
                if (cells.empty())
                    return error = "line " + std::to_string(t.lineNo) + ": a table needs its cell edges", false;
                inTable = true;
            } else if (dir == "h1" || dir == "h2" || dir == "h3" || dir == "c" || dir == "r" || dir == "big" ||
                       dir == "small") {
                if (!t.Inline(arg, rtf, only, any))
                    return error = t.error, false;
                // The heading formats repeat the settings of the styles in the head, because
                // \plain resets the character format and naming a style in RTF does not apply its
                // properties. A change to one must be made in both places.
                std::string fmt = dir == "h1"      ? "\\s1\\sb360\\sa120\\keepn\\b\\f0\\fs28"
                                  : dir == "h2"    ? "\\s2\\sb240\\sa80\\keepn\\b\\f0\\fs24"
                                  : dir == "h3"    ? "\\s3\\sb160\\sa60\\keepn\\b\\f0\\fs20"
                                  : dir == "c"     ? "\\qc\\s0\\f0\\fs20"
                                  : dir == "r"     ? "\\qr\\s0\\f0\\fs20"
                                  : dir == "big"   ? "\\qc\\sb240\\sa240\\s0\\b\\f0\\fs32"
                                                   : "\\s0\\f0\\fs18";
                paragraph(fmt, rtf);
            } else {
                return error = "line " + std::to_string(t.lineNo) + ": unknown directive @" + dir, false;
            }
            continue;
        }
        std::string rtf;
        bool only = false, any = false;
        if (!t.Inline(line, rtf, only, any))
            return error = t.error, false;
        // Both flags are needed: a line of bold marks alone has nothing visible either, but it
        // holds no command to pass on.
        if (only && any) {
            // A line that ends with an include is the include's own line:
            // the engine drops its paragraph end when the included text
            // ends with one. Folded into the next line, it would take that
            // line's paragraph end instead. The page break and keep marks
            // wait for the next paragraph of text.
            const std::string trimmed = Trim(line);
            const std::size_t inc = trimmed.rfind("{include(");
            // The include must be the last command of the line. "{b}{include(a)}" qualifies, while
            // "{include(a)}{b}" has a closing brace before the end and is held back like other
            // commands.
            if (inc != std::string::npos && trimmed.back() == '}' && trimmed.find('}', inc) == trimmed.size() - 1) {
                body += "\\pard\\plain\\s0\\f0\\fs20" + tabs + (hang.empty() ? indent : hang) + " " + pending + rtf +
                        "\\par\r\n";
                pending.clear();
                continue;
            }
            pending += rtf;
            continue;
        }
        paragraph("\\s0\\f0\\fs20", rtf);
    }
    if (inTable)
        return error = "the last table has no @endtable", false;
    if (out.Template.empty())
        return error = "no @template line", false;
    // Commands at the end of the source have no following paragraph to open, so an empty one is
    // made to carry them; otherwise a closing command on the last line would be lost.
    if (!pending.empty())
        paragraph("\\s0\\f0\\fs20", "");
    std::string raw_rtf = std::string(kHead) + body + "}";
    std::string parseError;
    // Parsing also serves as a check of the assembled RTF, and any message from the parser fails
    // the translation. The final brace added above closes the group the head opens.
    richedit::TRichDocument doc = richedit::TRichDocument::FromRtf(raw_rtf, &parseError);
    if (!parseError.empty())
        return error = "RTF: " + parseError, false;
    out.Rtf = richedit::TRtfWriter::Write(doc);
    return true;
}

// Collects neighbouring hidden characters into one string and stores it at the first visible
// character or the paragraph end. Commands that touch are therefore not separated: "{a}{b}" gives
// one run "ab", while "{a}x{b}" gives "a" and "b". Parse errors are not reported here.
std::vector<std::string> HiddenRuns(const std::string& rtf)
{
    std::vector<std::string> runs;
    richedit::TRichDocument doc = richedit::TRichDocument::FromRtf(rtf);
    std::string cur;
    for (std::size_t p = 0; p < doc.ParCount(); ++p) {
        const richedit::TParagraph& par = doc.Par(p);
        for (std::uint32_t i = 0; i < par.Length(); ++i) {
            if (par.AttrAt(i).Has(richedit::afsHidden)) {
                cur += par.Text()[i];
            } else if (!cur.empty()) {
                runs.push_back(cur);
                cur.clear();
            }
        }
        // A hidden run ends with its paragraph.
        if (!cur.empty()) {
            runs.push_back(cur);
            cur.clear();
        }
    }
    return runs;
}

}  // namespace templates
