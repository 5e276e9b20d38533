// Base64 text of streams and embedded files, in lines of a fixed length, for
// the XML the program writes; and back.
#pragma once

#include "platform/vcl/Classes.h"

class TKaFile;

// Encodes input from its position to its end into output, which is cleared
// first and then holds the text and one NUL byte after it (callers take
// Size() - 1 bytes as the text); output is left positioned at its end.  A line
// holds lineLength / 4 groups of four characters (at least one) and every
// line, the last included, ends with CR LF; an empty input gives the NUL
// alone.
void EncodeBase64(TStream* input, TMemoryStream* output, int lineLength);
// The text of the stream from its position, without the NUL.
AnsiString EncodeBase64(TMemoryStream* input, int lineLength);
// The text of all bytes of the embedded file.
AnsiString EncodeBase64(const TKaFile& file, int lineLength);

// Decodes the whole input (from its start): characters outside the alphabet
// (line ends, blanks, NUL) are skipped, "=" ends its group, and the output has
// exactly the bytes the groups carry.  output is cleared, then holds the bytes
// and is left positioned at its end.
void DecodeBase64(TStream* input, TMemoryStream* output);
// The embedded file's contents become the decoded bytes, positioned at 0; its
// name stays.
void DecodeBase64(const AnsiString& text, TKaFile& file);
