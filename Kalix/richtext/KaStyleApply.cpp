/*
 * Turns paragraph styles into Czech descriptions and puts their values on a document's paragraphs
 * and characters. The describing half builds from number formatting through words for alignment
 * and spacing up to the whole text, which lists either all of a style or how it departs from its
 * base. The applying half finds a style by name or is handed one, and writes its values into the
 * document. Nothing is kept between calls: document, collection and style come from the caller.
 */
#include "Kalix/richtext/KaStyleApply.h"

#include <cmath>
#include <cstdio>

#include "platform/vcl/System.h"

using richedit::afsBold;
using richedit::afsIsFootnote;
using richedit::afsIsObject;
using richedit::afsItalic;
using richedit::afsUnderline;
using richedit::ApplyPar;
using richedit::ApplyToChars;
using richedit::atfAll;
using richedit::kFixedTextColor;
using richedit::paprMultSpacing;
using richedit::TAttr;
using richedit::TParStyle;
using richedit::TRichDocument;
using richedit::TStyleCollection;
using richedit::TStyleDef;
using richedit::TStyleRecord;

namespace kastyles {

namespace {

// Works on the absolute value and puts the sign back last. 150 splits into 1 and 50, and the rest
// loses its trailing zero: "1,5". 5 splits into 0 and 5, padded to two digits: "0,05".
std::string Hundredths(long long h)
{
    bool neg = h < 0;
    long long a = neg ? -h : h;
    std::string s = std::to_string(a / 100);
    long long f = a % 100;
    if (f) {
        char buf[4];
        std::snprintf(buf, sizeof buf, "%02lld", f);
        std::string fs = buf;
        if (fs.back() == '0') fs.pop_back();
        s += "," + fs;
    }
    return (neg && a) ? "-" + s : s;
}

// A centimetre is 1440 / 2.54, about 566.929 twips; 300 twips give 52.9 and so 53 hundredths.
// floor(x + 0.5) takes halves upward for negative values too.
long long CmHundredths(int twips) { return static_cast<long long>(std::floor(twips / 566.929 * 100.0 + 0.5)); }

}  // namespace

std::string CmText(int twips) { return Hundredths(CmHundredths(twips)); }

std::string AlignWord(int align)
{
    switch (align) {
    case 1: return "na střed";
    case 2: return "vpravo";
    case 3: return "do bloku";
    default: return "vlevo";
    }
}

// With multiple set, v counts 240ths of a line, so 300 gives "násobky 1,25 ř.". Otherwise v is in
// twips and its sign picks the rule: negative is an exact height, positive a minimum, zero single
// spacing.
std::string SpacingText(bool multiple, int v)
{
    if (multiple) {
        double m = v / 240.0;
        if (m == 1.0) return "jednoduché";
        if (m == 1.5) return "1,5 řádku";
        if (m == 2.0) return "dvojité";
        return "násobky " + Hundredths(static_cast<long long>(std::floor(m * 100.0 + 0.5))) + " ř.";
    }
    // The sign marks the exact rule and is dropped for the text: -567 reads "přesně 1 cm".
    if (v < 0) return "přesně " + CmText(-v) + " cm";
    if (v == 0) return "jednoduché";
    return "nejméně " + CmText(v) + " cm";
}

std::string GetStyleDescription(const TParStyle* style, const TStyleCollection* collection, bool base)
{
    if (!style || (base && !collection)) return {};
    TStyleRecord r = style->TranslateToBinary();
    const TParStyle* b = nullptr;
    if (base && collection) {
        // A base name the collection does not hold leaves b null, and the style is then listed in
        // full, like one without a base.
        std::string bn = style->BasedOnStyle();
        if (!bn.empty()) b = collection->Find(bn);
    }
    const bool multR = r.par.Has(paprMultSpacing);
    if (b) {
        TStyleRecord B = b->TranslateToBinary();
        std::string out = b->Name() + " + ";
        bool firstItem = true;
        auto add = [&](const std::string& t) {
            if (!firstItem) out += ", ";
            out += t;
            firstItem = false;
        };
        // A flag is reported when the two styles disagree, with separate words for being switched
        // on and switched off against the base.
        auto pair = [&](bool rv, bool bv, const char* on, const char* off) {
            if (rv && !bv) add(on);
            if (bv && !rv) add(off);
        };
        if (r.fontName != B.fontName) add("typ písma " + r.fontName);
        if (r.size != B.size) add("velikost písma " + std::to_string(r.size / 2));
        pair(r.bold, B.bold, "tučné", "není tučné");
        pair(r.italic, B.italic, "kurzíva", "není kurzíva");
        // The style record carries no super- or subscript and no hidden flag.
        pair(r.underline, B.underline, "podtržené", "není podtržené");
        pair(r.strikeOut, B.strikeOut, "přeškrtnuté", "není přeškrtnuté");
        if (r.par.align != B.par.align) add("zarovnání " + AlignWord(r.par.align));
        auto len = [&](int rv, int bv, const char* label) {
            // Compares displayed hundredths, not twips: 567 and 568 twips both read "1", so
            // reporting them would show the reader no change.
            if (CmHundredths(rv) != CmHundredths(bv)) add(std::string(label) + CmText(rv) + " cm");
        };
        len(r.par.indentLeft, B.par.indentLeft, "odsazení zleva ");
        len(r.par.indentRight, B.par.indentRight, "odsazení zprava ");
        len(r.par.indentFirst, B.par.indentFirst, "odsazení prvního řádku ");
        len(r.par.spaceBefore, B.par.spaceBefore, "mezera před ");
        len(r.par.spaceAfter, B.par.spaceAfter, "mezera za ");
        const bool multB = B.par.Has(paprMultSpacing);
        bool spacingDiffers = multR != multB ||
                              (multR && multB && r.par.lineSpacing / 240 != B.par.lineSpacing / 240) ||
                              (!multR && !multB && CmHundredths(r.par.lineSpacing) != CmHundredths(B.par.lineSpacing));
        if (spacingDiffers) add("řádkování " + SpacingText(multR, r.par.lineSpacing));
        return out;
    }
    // With no base to compare against, font, size, alignment and line spacing are listed in every
    // case, flags and lengths just when set. A size of 24 is written as 12.
    std::string out = "typ písma " + r.fontName + ", velikost písma " + std::to_string(r.size / 2);
    if (r.bold) out += ", tučné";
    if (r.italic) out += ", kurzíva";
    if (r.underline) out += ", podtržené";
    if (r.strikeOut) out += ", přeškrtnuté";
    out += ", zarovnání " + AlignWord(r.par.align);
    auto len = [&](int v, const char* label) {
        if (v != 0) out += std::string(", ") + label + CmText(v) + " cm";
    };
    len(r.par.indentLeft, "odsazení zleva ");
    len(r.par.indentRight, "odsazení zprava ");
    len(r.par.indentFirst, "odsazení prvního řádku ");
    len(r.par.spaceBefore, "mezera před ");
    len(r.par.spaceAfter, "mezera za ");
    out += ", řádkování " + SpacingText(multR, r.par.lineSpacing);
    return out;
}

// Repeated calls are harmless, because an existing entry 0 is left as it is.
void ReserveStyleZero(TRichDocument& doc)
{
    if (doc.Style(0)) return;
    TStyleDef zero;
    zero.attr.font = static_cast<uint16_t>(doc.DefaultFont());
    doc.SetStyle(0, zero);
}

int ApplyStyleToUnstyledPars(TRichDocument& doc, const TStyleCollection& collection, size_t par)
{
    // Runs before the bounds check, so entry 0 is reserved even when par is out of range and
    // nothing gets styled.
    ReserveStyleZero(doc);
    if (par >= doc.ParCount()) return 0;
    std::string name = doc.GetStyleNameForNr(doc.Par(par).fmt.style);
    if (name.empty()) return 0;
    int n = 0;
    for (size_t i = 0; i < doc.ParCount(); ++i) {
        // Paragraph par has a style name itself, so this test passes over it as well.
        if (!doc.GetStyleNameForNr(doc.Par(i).fmt.style).empty()) continue;
        if (collection.ApplyStyleToPar(doc, i, name)) ++n;
    }
    return n;
}

void ApplyStyleAttrToRange(TRichDocument& doc, const TStyleCollection& collection, std::string_view name,
                           uint32_t start, uint32_t length)
{
    if (length == 0) return;
    const TParStyle* s = collection.Find(name);
    if (!s) return;
    auto flag = [&](const char* n) { return s->GetValue(n) == "1"; };
    bool bold = flag("Bold"), italic = flag("Italic"), underline = flag("Underline");
    std::string font = s->GetValue("Font");
    // A size that is no whole number raises before anything changes.
    int sizePt = AnsiString(s->GetValue("Size")).ToInt();
    TAttr a;
    // Built from these three bits alone, so the write below clears the other style bits its mask
    // lets it touch.
    a.style = (bold ? uint32_t(afsBold) : 0u) | (italic ? uint32_t(afsItalic) : 0u) | (underline ? uint32_t(afsUnderline) : 0u);
    a.color = kFixedTextColor;
    a.bgColor = 0;
    a.font = static_cast<uint16_t>(doc.GetFontNr(font.empty() ? doc.FontName(doc.DefaultFont()) : font));
    a.SetSizePt(sizePt);
    // Cuts the range at the end of the text; a start at or past that end leaves nothing to do.
    uint32_t end = std::min<uint32_t>(start + length, doc.CharCount(true));
    if (start >= end) return;
    // Object characters keep their own marks.
    doc.SetAttr(start, end, a, atfAll, ~static_cast<uint32_t>(afsIsObject | afsIsFootnote));
}

void AssignAttrFromStyle(TRichDocument& doc, const TParStyle& style, size_t par)
{
    if (par >= doc.ParCount()) return;
    // One translation feeds both calls below, so the paragraph and its characters get values from
    // the same record.
    TStyleRecord r = style.TranslateToBinary();
    ApplyPar(doc, par, r);
    ApplyToChars(doc, par, r);
}

void AssignStyleFromPar(TParStyle& style, const TRichDocument& doc, size_t par)
{
    // Cleared first, so that an old value the paragraph does not supply cannot linger in the
    // style.
    style.ClearValues();
    style.ReadFromPar(doc, par);
}

}  // namespace kastyles
