// How a finished report lies on its pages, as a reader sees it: the report
// is laid out as printed, and every place where a value leaves its column
// or a word is broken is named, with the paragraph's text.
//   - a value after a tab stands on the tab's line and apart from the text
//     before it (only the last value of a row too long for its line may
//     take the next line, and then at its right edge);
//   - a wrapped line of a paragraph laid out by tabs starts in the column of
//     the value after the paragraph's last tab, never under its label (a
//     tab that only indents a first line opens no column);
//   - a line inside a table cell breaks only between words.
// The report's text is code page 1250; the problems are UTF-8.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <QTextLayout>

#include "platform/richedit/RichDocument.h"
#include "platform/richedit/RichLayout.h"
#include "platform/richedit/RichPrint.h"
#include "platform/vcl/QtBridge.h"
#include "platform/win/Codepage.h"

namespace reportcolumns {

// The page margins of the program's options (centimetres as twips), which
// the report takes instead of the template's own.
inline void SetMargins(richedit::TRichDocument& doc, int left, int right)
{
    doc.Header().pageWidth = 11906;
    doc.Header().pageHeight = 16838;
    doc.Header().marginLeft = left;
    doc.Header().marginRight = right;
}

inline std::vector<std::string> Problems(const richedit::TRichDocument& doc)
{
    EnsureQtApplication();
    std::vector<std::string> problems;
    richedit::TRichLayout layout(&doc);
    richedit::TViewFlags view;
    view.showHidden = false;
    view.forPrint = true;
    layout.SetView(view);
    layout.Update();
    for (std::size_t pi = 0; pi < doc.ParCount(); ++pi) {
        const richedit::TParagraph& par = doc.Par(pi);
        const std::string& text = par.Text();
        const richedit::TParLayout& pl = layout.ParLayout(pi);
        if (!pl.layout || pl.layout->lineCount() == 0)
            continue;
        const std::string shown = Cp1250ToUtf8(text);
        auto line = [&pl](std::uint32_t o) { return pl.layout->lineForTextPosition(pl.toDisp[o]); };
        auto x = [&](std::uint32_t o) { return line(o).cursorToX(pl.toDisp[o]); };
        const int lines = pl.layout->lineCount();
        if (par.InTable()) {
            for (int l = 1; l < lines; ++l) {
                const int d = pl.layout->lineAt(l).textStart();
                const std::uint32_t s = pl.toModel[static_cast<std::size_t>(d)];
                if (s == 0 || s >= text.size())
                    continue;
                const char before = text[s - 1];
                if (before != ' ' && before != '-' && before != '/' && before != '\n' && text[s] != ' ')
                    problems.push_back("a word is broken in a table cell: " + shown);
            }
            continue;
        }
        std::uint32_t lastTab = static_cast<std::uint32_t>(text.size());
        for (std::uint32_t o = 0; o < text.size(); ++o) {
            if (text[o] != '\t' || o + 1 >= text.size() || text[o + 1] == '\t')
                continue;
            lastTab = o;
            if (line(o + 1).lineNumber() != line(o).lineNumber()) {
                // A row too long for its line: its last value alone on the
                // last line, at the right edge, is still in its column.
                const QTextLine own = line(o + 1);
                const bool alone = own.lineNumber() == lines - 1 && own.textStart() == pl.toDisp[o + 1] &&
                                   text.find('\t', o + 1) == std::string::npos;
                if (!alone || own.x() + own.naturalTextWidth() < par.fmt.indentLeft + own.width() - 2.0)
                    problems.push_back("a value is pushed onto the next line: " + shown);
                continue;
            }
            if (o > 0 && text[o - 1] != '\t' && line(o - 1).lineNumber() == line(o).lineNumber() &&
                x(o + 1) - x(o) < 0.5)
                problems.push_back("a value touches the text before its tab: " + shown);
        }
        // A tab that only indents the first line (nothing but tabs before
        // it) opens no column.
        if (lastTab == text.size() || lines < 2 || text.find_first_not_of('\t') >= lastTab)
            continue;
        const double column = x(lastTab + 1);
        for (int l = line(lastTab + 1).lineNumber() + 1; l < lines; ++l)
            if (pl.layout->lineAt(l).x() < column - 1.0)
                problems.push_back("a wrapped value runs under its label (line " + std::to_string(l + 1) + " of " +
                                   std::to_string(lines) + "): " + shown);
    }
    return problems;
}

// Every place where a line of the laid-out report ends inside a figure
// ("1" / "000,00 m2") or between a figure and its unit ("780,-" / "Kč"):
// the paragraph's text, UTF-8.
inline std::vector<std::string> PartedFigures(const richedit::TRichDocument& doc)
{
    EnsureQtApplication();
    std::vector<std::string> problems;
    richedit::TRichLayout layout(&doc);
    richedit::TViewFlags view;
    view.showHidden = false;
    view.forPrint = true;
    layout.SetView(view);
    layout.Update();
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // A unit a figure is followed by.
    auto unitAt = [](const std::string& t, std::size_t at) {
        for (const char* u : {"Kč", "m", "%", "ks", "let", "rok", "mm", "m.j."}) {
            const std::size_t n = std::char_traits<char>::length(u);
            const std::string cp = Utf8ToCp1250(u);
            if (t.compare(at, cp.size(), cp) != 0)
                continue;
            const std::size_t end = at + cp.size();
            const unsigned char next = end < t.size() ? static_cast<unsigned char>(t[end]) : ' ';
            // "m2", "m3", "Kč/m2", "roky" still read as the unit.
            if (next < 'A' || next == '/' || (n == 1 && (next == '2' || next == '3')) || std::string(u) == "rok")
                return true;
        }
        return false;
    };
    for (std::size_t pi = 0; pi < doc.ParCount(); ++pi) {
        const std::string& text = doc.Par(pi).Text();
        const richedit::TParLayout& pl = layout.ParLayout(pi);
        if (!pl.layout)
            continue;
        for (int l = 1; l < pl.layout->lineCount(); ++l) {
            const int d = pl.layout->lineAt(l).textStart();
            const std::uint32_t s = pl.toModel[static_cast<std::size_t>(d)];
            if (s < 2 || s >= text.size() || text[s - 1] != ' ')
                continue;
            const bool figureBefore = digit(text[s - 2]) || (text[s - 2] == '-' && s >= 3 && text[s - 3] == ',');
            if (figureBefore && (digit(text[s]) || unitAt(text, s)))
                problems.push_back("a figure is parted at a line's end: " + Cp1250ToUtf8(text));
        }
    }
    return problems;
}

// The report's pages as PDF and as pictures of its pages under the build
// folder's screens/ (name.pdf, name-1.png …), to be looked at.
inline void WritePages(const richedit::TRichDocument& doc, const std::string& name)
{
    const char* program = std::getenv("VESTORA_PROGRAM_DIR");
    if (!program)
        return;
    const std::string dir = std::string(program) + "/../screens";
    std::filesystem::create_directories(dir);
    const std::string pdf = dir + "/" + name + ".pdf";
    richedit::TPdfInfo info;
    if (!richedit::ExportRichPdf(doc, AnsiString(pdf.c_str()), info))
        return;
    const std::string command = "pdftoppm -r 60 -png '" + pdf + "' '" + dir + "/" + name + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        std::filesystem::remove(pdf);
}

}  // namespace reportcolumns
