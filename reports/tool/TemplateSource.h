// The readable source form of the report templates kept in the repository,
// and its translation into the RTF bodies the profile store holds.
//
// One source file (UTF-8) holds one template variant:
//
//   @template Vyhlaska        name of the template (first directive, required)
//   @variant Základní         name of the variant (default "Základní")
//   ; text                    a comment of the source, not part of the body
//
// Every other line is one paragraph. Within a line:
//   {command}                 hidden text: a command of the report engine
//   [field], [^s,o]           fields, plurals and numbering: hidden as well
//   [[                        a literal "["
//   **text**                  bold
//   //text//                  italic
//   \t                        a tab
//   \np                       the page count of the finished report as a Czech count ("3 strany", field NP)
//   \npm                      the same with the attachment pages that are no photo sheets (field NPM2)
//   \pic(W,H,Item)            a picture placeholder (object tag 999) of W x H twips that the
//                             report fills with the embedded file of the item path, kept in
//                             proportion; an item without a readable picture leaves no picture
// A line that holds nothing but hidden commands does not make a paragraph of
// its own: its commands open the next paragraph, so that a condition or loop
// written on a line of its own takes whole paragraphs, breaks included.
// Paragraph directives (at the start of a line):
//   @h1 / @h2 / @h3 text      headings (styles "Nadpis 1" … "Nadpis 3"), kept with the next paragraph
//   @c text, @r text          centred, right-aligned paragraph
//   @big text                 centred 16 pt bold (title page)
//   @small text               9 pt paragraph
//   @tabs 4000 7000r          tab stops in twips for the following paragraphs ("r" right-aligned,
//                             "d" decimal); "@tabs" alone clears them
//   @indent 400               left indent in twips for the following paragraphs
//   @hang 6400                hanging indent for the following paragraphs: the first line starts
//                             at the margin, every wrapped line at 6400, so that a long value
//                             after the last tab stays in its column; cleared by "@hang" alone
//                             and by every "@tabs"
//   @page                     the next paragraph starts a new page
//   @keep                     the next paragraph is kept with the one after it
//   @together                 the next paragraph's lines stay on one page (a warning of
//                             several lines is never parted by a page break)
//   @table 3000 6000          a table with the given right cell edges in twips; each
//   | a | b |                 following line beginning with "|" is one row, cells
//   @endtable                 separated by "|"
//   @grid 3000 6000           the same without cell borders, each cell centred (a photo
//   | a | b |                 sheet: an empty slot leaves no frame); ended by "@endtable"
//   @endtable
//   @columns 600 6000 7000r   the same without cell borders, each cell aligned left or, with
//   | a | b | c |             "r", right, as a tab stop would align it: a text too long for its
//   @endtable                 column wraps inside it; ended by "@endtable"
//   @empty                    an empty paragraph
#pragma once

#include <string>
#include <vector>

namespace templates {

struct TTemplateSource {
    std::string Template;   // code page 1250
    std::string Variant;    // code page 1250
    std::string Rtf;        // the body as our RTF writer writes it
};

// Translates one source text (UTF-8). False with a message (UTF-8, with
// the line number) for a damaged source.
bool TranslateTemplateSource(const std::string& source, TTemplateSource& out, std::string& error);

// The hidden command texts of a body in order, each as one piece of hidden
// text between visible characters (code page 1250).
std::vector<std::string> HiddenRuns(const std::string& rtf);

}  // namespace templates
