// LibreOffice opens what our writer produces: a document with a table,
// hidden text, a picture and page fields is converted to PDF and its text
// is checked. Skipped where LibreOffice is not installed.
#include "platform/richedit/RtfWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <string>

using richedit::afsHidden;
using richedit::MakePicture;
using richedit::TAttr;
using richedit::TRichDocument;
using richedit::TRtfWriter;
namespace fs = std::filesystem;

namespace {

// Reads the whole file in binary mode, so PDF bytes come through unchanged. A file that cannot be
// opened gives an empty string, and the caller's content checks then fail.
std::string ReadOfficeFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// The shell looks the name up on the PATH. Both outputs are discarded, because only the exit
// status 0 counts as found.
bool HaveProgram(const char* name) {
  std::string cmd = std::string("command -v ") + name + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

std::string RunCommand(const std::string& cmd) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  // A pipe that cannot be opened looks the same as a command that printed nothing. The command's
  // exit status is not reported either.
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

// Collapses runs of white space so that layout does not matter.
std::string Squeeze(const std::string& s) {
  std::string r;
  bool ws = false;
  for (char c : s) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
      ws = true;
      continue;
    }
    // White space is only remembered above and written just before the next visible character, so
    // blanks at either end vanish: "  a \n b " becomes "a b".
    if (ws && !r.empty()) r.push_back(' ');
    ws = false;
    r.push_back(c);
  }
  return r;
}

class LibreOfficeTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The skip leaves SetUp before dir_ is set. TearDown still runs, which is why it tests for an
    // empty path before it deletes anything.
    if (!HaveProgram("soffice")) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    const char* tmp = std::getenv("TMPDIR");
    // The process number keeps test programs running at the same time apart. Leftovers of an
    // earlier process with the same number are removed before the directory is made.
    dir_ = fs::path(tmp && *tmp ? tmp : "/tmp") / ("richedit_lo_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  // Converts the RTF file with a private profile; returns the output file.
  fs::path Convert(const fs::path& rtf, const std::string& to, const std::string& ext) {
    // The profile lies inside dir_, so it disappears with it and the user's own LibreOffice
    // settings are not used. A conversion that hangs is ended after 180 seconds and then fails the
    // check on rc.
    std::string cmd = "timeout 180 soffice -env:UserInstallation=file://" + (dir_ / "profile").string() +
                      " --headless --norestore --convert-to " + to + " --outdir '" + dir_.string() +
                      "' '" + rtf.string() + "' >/dev/null 2>&1";
    int rc = std::system(cmd.c_str());
    EXPECT_EQ(rc, 0) << cmd;
    // LibreOffice names its output after the input: posudek.rtf gives posudek.pdf. The extension
    // is a separate parameter because the target may also name a filter, as "txt:Text" does.
    return dir_ / (rtf.stem().string() + "." + ext);
  }
  fs::path dir_;
};

}  // namespace

TEST_F(LibreOfficeTest, OpensOurRtfWithTableHiddenTextAndPicture) {
  TRichDocument d;
  TAttr a;
  a.size = 22;
  d.InsertText(0, "Znalecký posudek\rText před tabulkou.", a);
  TAttr hidden = a;
  hidden.style = afsHidden;
  // CharCount() - 1 is the position of the last paragraph break, so text inserted there is
  // appended to the last paragraph.
  d.InsertText(d.CharCount() - 1, " [SKRYTYPRIKAZ]", hidden);
  d.InsertText(d.CharCount() - 1, " Viditelný konec.", a);
  int32_t t = d.AddTable(d.ParCount(), 2, 2, 2800);
  const char* cells[2][2] = {{"Pozemek", "120000"}, {"Stavba", "880000"}};
  // The cell's position is looked up again for each insertion, since text put into one cell shifts
  // the start of those after it.
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c)
      d.InsertText(d.ParStart(static_cast<size_t>(d.FindCellPar(t, r, c))), cells[r][c], a);
  // From here on the end of the document is the paragraph that follows the table, so the picture
  // and the fields stand below it.
  d.InsertText(d.CharCount() - 1, "Obrázek: ", a);
  d.InsertPicture(d.CharCount() - 1,
                  MakePicture(ReadOfficeFile(fs::path(VESTORA_TEST_DATA_DIR) / "richedit" / "picture.png")), a);
  d.InsertText(d.CharCount() - 1, " Strana ", a);
  d.InsertTextField(d.CharCount() - 1, "PAGE", a);
  d.InsertText(d.CharCount() - 1, " z ", a);
  d.InsertTextField(d.CharCount() - 1, "NUMPAGES", a);

  fs::path rtf = dir_ / "posudek.rtf";
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before LibreOffice opens it.
  std::ofstream(rtf, std::ios::binary) << TRtfWriter::Write(d);

  fs::path pdf = Convert(rtf, "pdf", "pdf");
  ASSERT_TRUE(fs::exists(pdf));
  std::string pdfBytes = ReadOfficeFile(pdf);
  EXPECT_EQ(pdfBytes.rfind("%PDF", 0), 0u);
  EXPECT_NE(pdfBytes.find("/Subtype/Image"), std::string::npos) << "the picture is missing";

  // The text, through pdftotext when it is there, else through LibreOffice's
  // own text export (which keeps hidden text, so only the visible part counts).
  std::string text;
  bool fromPdf = HaveProgram("pdftotext");
  if (fromPdf) {
    text = RunCommand("pdftotext -enc UTF-8 '" + pdf.string() + "' -");
  } else {
    fs::path txt = Convert(rtf, "txt:Text", "txt");
    text = ReadOfficeFile(txt);
  }
  text = Squeeze(text);
  // Our literals are CP1250; LibreOffice answers in UTF-8.
  EXPECT_NE(text.find("Znaleck\xC3\xBD posudek"), std::string::npos) << text;
  // The literal is split after \x99 because the letters "ed" are hexadecimal digits and would
  // otherwise be read as part of the escape.
  EXPECT_NE(text.find("Text p\xC5\x99" "ed tabulkou."), std::string::npos) << text;
  EXPECT_NE(text.find("Viditeln\xC3\xBD konec."), std::string::npos) << text;
  EXPECT_NE(text.find("Pozemek"), std::string::npos) << text;
  EXPECT_NE(text.find("880000"), std::string::npos) << text;
  EXPECT_LT(text.find("Pozemek"), text.find("Stavba")) << text;
  // These two checks hold for the PDF only, where hidden text must be gone and the fields have
  // page numbers. The document fits on one page, hence "1 z 1".
  if (fromPdf) {
    EXPECT_EQ(text.find("SKRYTYPRIKAZ"), std::string::npos) << "hidden text was printed: " << text;
    EXPECT_NE(text.find("Strana 1 z 1"), std::string::npos) << text;
  }
}
