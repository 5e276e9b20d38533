// Czech order and case folding of code page 1250 names, as the town lexicon
// sorts and searches them.
#pragma once

#include <string>
#include <string_view>

namespace lexikon {

// The lower-case partner of a code page 1250 byte (the byte itself when it
// has none).
unsigned char LowerCp1250(unsigned char c);

// The text in lower case; names are searched in this form.
std::string FoldCp1250Text(std::string_view text);

// Czech alphabetical order of two code page 1250 texts: letters first by the
// Czech alphabet (č after c, ch after h, ř after r, š after s, ž after z; the
// other accented letters with their base letters), then by accents, then
// lower case before upper case, and last by the bytes.  Blanks sort before
// punctuation, punctuation before digits, digits before letters.  Negative,
// zero or positive; zero only for equal texts.
int CompareCzech(std::string_view a, std::string_view b);

}  // namespace lexikon
