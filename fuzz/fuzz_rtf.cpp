// Fuzz target of the RTF reader: any input must read without a crash or
// hang, and what was read must write, read back and write to the same bytes.
#include "platform/richedit/RtfReader.h"
#include "platform/richedit/RtfWriter.h"
#include "FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace richedit;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  TRtfLimits lim;
  lim.maxPictureBytes = 1u << 20;

  TRichDocument doc;
  TRtfReadResult r = TRtfReader::Read(in, doc, lim);
  if (r.consumed > size) std::abort();

  // Positions and text of whatever was read.
  uint32_t n = doc.CharCount(true);
  FuzzInvariant(n != 0 && !doc.GetLocation(n - 1).IsNull() && doc.GetLocation(n).IsNull(), "positions of the read text");
  (void)doc.PlainText();

  // Our own output reads back without error and writes the same bytes.
  std::string out = TRtfWriter::Write(doc);
  TRichDocument back;
  TRtfReadResult r2 = TRtfReader::Read(out, back);
  FuzzInvariant(r2.ok && r2.consumed == out.size(), "our own RTF reads back whole");
  FuzzInvariant(TRtfWriter::Write(back) == out, "RTF written twice gives the same bytes");

  // The stored form and copying into another document.
  TRichDocument stored;
  TRtfReader::ReadStored(in, stored);
  TRichDocument target;
  TCopyState st;
  target.AppendRange(doc, 0, n, st);
  target.InsertDocument(0, doc);
  return 0;
}
