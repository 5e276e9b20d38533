// A report's text as the report tests compare it with their goldens: one
// line a paragraph, its marks ("P" new page, "K" kept with the next, "T" in
// a table), a "|", then the visible text (UTF-8) with no-break spaces as
// blanks, check boxes as [x] / [ ], tabs as "\t" and objects as {obj}.
// What else a line shows is the test's choice, as its goldens were written:
// fields as {NAME}, pictures as {pic W x H} (twips), raised characters after
// "^".
#pragma once

#include <cstdint>
#include <string>

#include "platform/richedit/RichDocument.h"
#include "platform/richedit/RichObject.h"
#include "platform/win/Codepage.h"

namespace vestora_test {

struct DumpStyle {
    bool fieldNames = false;
    bool pictureSizes = false;
    bool raisedMarks = false;
};

inline std::string DumpParagraphs(const richedit::TRichDocument& doc, DumpStyle style)
{
    std::string out;
    for (std::size_t p = 0; p < doc.ParCount(); ++p) {
        const richedit::TParagraph& par = doc.Par(p);
        std::string line;
        line += par.fmt.Has(richedit::paprNewPage) ? 'P' : '-';
        line += par.fmt.Has(richedit::paprKeepN) ? 'K' : '-';
        line += par.InTable() ? 'T' : '-';
        line += '|';
        std::string text;
        for (std::uint32_t i = 0; i < par.Length(); ++i) {
            const richedit::TAttr& a = par.AttrAt(i);
            if (a.Has(richedit::afsHidden))
                continue;
            const unsigned char c = static_cast<unsigned char>(par.Text()[i]);
            const bool wingdings = doc.FontName(a.font) == "Wingdings";
            if (a.object) {
                const richedit::TRichObject* o = doc.Object(a.object);
                if (style.fieldNames && o && o->kind == richedit::TObjectKind::TextField)
                    text += "{" + o->name + "}";
                else if (style.pictureSizes && o && o->kind == richedit::TObjectKind::Picture)
                    text += "{pic " + std::to_string(o->widthTw) + " x " + std::to_string(o->heightTw) + "}";
                else
                    text += "{obj}";
            } else if (wingdings && c == 0xFD) {
                text += "[x]";
            } else if (wingdings && c == 0xA8) {
                text += "[ ]";
            } else if (c == 0xA0) {
                text += ' ';
            } else if (c == '\t') {
                text += "\\t";
            } else {
                if (style.raisedMarks && a.Has(richedit::afsSuper))
                    text += '^';
                text += static_cast<char>(c);
            }
        }
        out += line + Cp1250ToUtf8(text) + "\n";
    }
    return out;
}

}  // namespace vestora_test
