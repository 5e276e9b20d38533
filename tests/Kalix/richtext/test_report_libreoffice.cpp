// A report built from data objects is a document another word processor
// reads: LibreOffice (headless) converts the produced RTF to the expected
// text.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "test_report_fixture.h"

using reptest::Engine;
using reptest::H;
using reptest::MakeMain;
using reptest::Rtf;

namespace {

// Returns the file's bytes unchanged. A file that can't be opened gives an empty string, which is
// how the test notices that no output was written.
std::string ReadOfficeFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

TEST(ReportLibreOffice, ConvertsTheReportToTheExpectedText)
{
    // GTEST_SKIP returns from the test body, so nothing below runs without soffice on the PATH.
    if (std::system("command -v soffice > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "soffice is not installed";
    Engine e;
    e.r.NumberChars.MoneySuffix = ",-";
    // With three objects the if branch is printed and the count picks the second of the three word
    // forms: "3 objekty".
    e.Add("Posudek",
          Rtf("{\\b Znaleck\\'fd posudek} " + H("[Nazev|C]") + "\\par " + H("include(Objekty)") + "\\par " +
              H("if(Pocet)") + "Po\\'e8et objekt\\'f9: " + H("[Pocet]") + " " + H("[Pocet|objekt,objekty,objekt\\'f9]") +
              H("else") + "\\'c1dn\\'e9 objekty" + H("endif") + "\\par Cena celkem: " + H("[Cena|-]") +
              " K\\'e8\\par " + H("endtemplate")));
    // The loop body ends in its own \par, so each object gives one line; the hidden note must not
    // reach the converted text.
    e.Add("Objekty", Rtf(H("for(i, Objekty)") + H("[i]") + ". " + H("[Nazev|c]") + H("<skryta poznamka>") + "\\tab " +
                         H("[Cena|2]") + " K\\'e8\\par " + H("endfor") + H("endtemplate")));
    auto o = MakeMain(3);
    o->SetDouble("Cena", 1234567);
    // Only the raw pointer is handed over, so `o` has to live through the run.
    e.r.InsertDataObj(o.get());
    const std::string rtf = e.RunRtf("Posudek");
    ASSERT_NE(rtf, "<null>");

    const char* tmp = std::getenv("TMPDIR");
    const std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/report_lo";
    // Clearing the directory keeps a posudek.txt left by an earlier run from passing as this one's
    // result.
    ASSERT_EQ(std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "/home'").c_str()), 0);
    {
        // The block closes the stream, so the RTF is fully written before soffice opens it.
        std::ofstream f(dir + "/posudek.rtf", std::ios::binary);
        f << rtf;
    }
    // A separate HOME and profile keep the conversion apart from the user's own LibreOffice
    // settings and running instance.
    const std::string cmd = "cd '" + dir + "' && HOME='" + dir + "/home' soffice -env:UserInstallation=file://" + dir +
                            "/profile --headless --norestore --convert-to 'txt:Text (encoded):UTF8' --outdir '" + dir +
                            "' '" + dir + "/posudek.rtf' > '" + dir + "/soffice.log' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << ReadOfficeFile(dir + "/soffice.log");
    std::string txt = ReadOfficeFile(dir + "/posudek.txt");
    // A zero exit status alone doesn't prove that a file was written.
    ASSERT_FALSE(txt.empty()) << ReadOfficeFile(dir + "/soffice.log");
    // Drops the UTF-8 byte order mark, which would otherwise precede the first word.
    if (txt.compare(0, 3, "\xEF\xBB\xBF") == 0)
        txt.erase(0, 3);
    TKaString text(txt.c_str());
    text.FromUTF8();
    std::string got(text.c_str());
    // Without carriage returns, CRLF and LF line ends compare equal.
    std::string norm;
    for (char c : got)
        if (c != '\r')
            norm += c;
    EXPECT_EQ(norm,
              "Znalecký posudek RODINNÝ DŮM\n"
              "1. O1\t100,00 Kč\n"
              "2. O2\t200,00 Kč\n"
              "3. O3\t300,00 Kč\n"
              "Počet objektů: 3 objekty\n"
              "Cena celkem: 1 234 567,- Kč\n");
}

}  // namespace
