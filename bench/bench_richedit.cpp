// Reading and writing a report-sized RTF (about 1 MB): paragraphs of Czech
// text with formatting runs, hidden commands, tables and a few pictures.
// goal: BM_RtfRead under 4 x BM_Baseline/100000
// goal: BM_RtfWrite under 6 x BM_Baseline/50000
// goal: BM_AppendRange under 4 x BM_Baseline/50000
#include "platform/richedit/RtfReader.h"
#include "platform/richedit/RtfWriter.h"

#include <benchmark/benchmark.h>

using richedit::paJustify;
using richedit::afsBold;
using richedit::afsHidden;
using richedit::MakePicture;
using richedit::paprKeepN;
using richedit::TAttr;
using richedit::TCopyState;
using richedit::TParFormat;
using richedit::TRichDocument;
using richedit::TRichObject;
using richedit::TRtfReader;
using richedit::TRtfReadResult;
using richedit::TRtfWriter;

namespace bench_richedit {
namespace {

// Appends one paragraph per pass, with headings, pictures and tables at fixed intervals of n,
// until the document written as RTF has at least targetBytes bytes.
TRichDocument MakeReport(size_t targetBytes) {
  TRichDocument d;
  TAttr plain;
  plain.size = 20;
  TAttr bold = plain;
  bold.style = afsBold;
  TAttr hidden = plain;
  hidden.style = afsHidden;
  TAttr big = plain;
  big.size = 28;
  // Font and colour are numbers handed out by d, so this attribute belongs to d and cannot be
  // carried over to another document as it is.
  big.font = static_cast<uint16_t>(d.GetFontNr("Times New Roman", 238, 1));
  big.color = static_cast<uint16_t>(d.ColorToNr(0x1F3864, true));
  int heading = d.GetStyleNrForName("Nadpis 1");
  // The length is given because the literal contains zero bytes; without it the string would end
  // at the first of them.
  std::string png("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x40\0\0\0\x30\x08\x02\0\0\0", 29);
  png += std::string(6000, '\x5A');
  TRichObject pic = MakePicture(png);
  pic.tag = 999;
  pic.name = "foto";
  const char* sentence =
      "Oceňovaný pozemek parc. č. 1234/5 se nachází v zastavěném území obce, "
      "přístup je po zpevněné komunikaci, inženýrské sítě jsou na hranici pozemku. ";
  int n = 0;
  while (true) {
    // One before the character count, so the new text goes in front of the document's last
    // character.
    uint32_t end = d.CharCount(true) - 1;
    // Passes 0, 20, 40 and so on open a chapter; n = 40 gives "Kapitola 3".
    if (n % 20 == 0) {
      end = d.InsertText(end, "Kapitola " + std::to_string(n / 20 + 1) + "\r", big);
      // The "\r" in the heading has already begun a new last paragraph, so the heading is the one
      // before it.
      d.ParMutable(d.ParCount() - 2).fmt.style = static_cast<uint16_t>(heading);
      d.ParMutable(d.ParCount() - 2).fmt.Set(paprKeepN, true);
    }
    // InsertText returns the position behind the new text, which lets the runs be chained.
    end = d.InsertText(end, "[cena|2t]", hidden);
    end = d.InsertText(end, "Cena činí ", plain);
    end = d.InsertText(end, "1 234 567,00 Kč", bold);
    end = d.InsertText(end, ". ", plain);
    for (int k = 0; k < 3; ++k) end = d.InsertText(end, sentence, plain);
    // Passes 25, 75, 125 and so on. The picture moves the end of the text and end is not updated,
    // so the break below works out its position anew.
    if (n % 50 == 25) d.InsertPicture(end, pic, plain);
    d.InsertParagraphBreak(d.CharCount(true) - 1);
    TParFormat& f = d.ParMutable(d.ParCount() - 2).fmt;
    f.align = paJustify;
    f.spaceAfter = 120;
    f.indentFirst = 283;
    // Follows paragraphs 40, 80 and so on. Each cell is looked up just before it is filled,
    // because text put into one cell shifts the start of those behind it.
    if (n % 40 == 39) {
      int32_t t = d.AddTable(d.ParCount() - 1, 3, 6, 3000);
      for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 3; ++c)
          d.InsertText(d.ParStart(static_cast<size_t>(d.FindCellPar(t, r, c))),
                       c == 0 ? "Položka výpočtu" : "12 345,00", plain);
    }
    ++n;
    // Measuring the size means writing the whole document, so it is done only every 32 paragraphs.
    // The result may therefore exceed the target by up to 32 passes' worth of text.
    if (n % 32 == 0 && TRtfWriter::Write(d).size() >= targetBytes) break;
  }
  return d;
}

// Made once, on first use, and shared by the three benchmarks; each fetches it before its loop.
const std::string& ReportRtf() {
  static const std::string rtf = TRtfWriter::Write(MakeReport(1 << 20));
  return rtf;
}

void BM_RtfRead(benchmark::State& state) {
  const std::string& rtf = ReportRtf();
  for (auto _ : state) {
    // A new document per pass, so nothing from the previous read is left in it. Creating and
    // destroying it is timed too.
    TRichDocument d;
    TRtfReadResult r = TRtfReader::Read(rtf, d);
    benchmark::DoNotOptimize(r.consumed);
    if (!r.ok) state.SkipWithError("read failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(rtf.size()));
  state.counters["rtf_bytes"] = static_cast<double>(rtf.size());
}
BENCHMARK(BM_RtfRead)->Unit(benchmark::kMillisecond);

void BM_RtfWrite(benchmark::State& state) {
  const std::string& rtf = ReportRtf();
  TRichDocument d;
  TRtfReader::Read(rtf, d);
  size_t size = 0;
  for (auto _ : state) {
    std::string out = TRtfWriter::Write(d);
    size = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}
BENCHMARK(BM_RtfWrite)->Unit(benchmark::kMillisecond);

// The report engine's pattern: copying ranges paragraph by paragraph into
// an output document.
void BM_AppendRange(benchmark::State& state) {
  TRichDocument src;
  TRtfReader::Read(ReportRtf(), src);
  uint32_t total = src.CharCount(true);
  for (auto _ : state) {
    TRichDocument out;
    // One copy state serves all ranges of one output document and starts afresh with the next.
    TCopyState st;
    // Copies whole ranges of 4096 characters: a total of 10000 gives 0 to 4096 and 4096 to 8192.
    for (uint32_t pos = 0; pos + 4096 < total; pos += 4096) out.AppendRange(src, pos, pos + 4096, st);
    benchmark::DoNotOptimize(out.ParCount());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * total);
}
BENCHMARK(BM_AppendRange)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench_richedit
