// The printed products of the court valuation report multiply out: every
// line of the chapter of the buildings (the cost, comparison and income
// valuations) that prints "a × b" and its result gives that result again
// when a reader multiplies the factors as printed, rounded as the result is
// printed. The reports are those the main window builds from the decree
// reviews kept under tests/data/pos, among them the review of the objects
// valued by the decree's comparison (a flat with its share of the land, a
// garage, a chalet with a correction).
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DecreeReportSupport.h"
#include "model/ReviewView.h"
#include "shell/ReportBuild.h"

using decreereport::ComparisonFixturePath;
using decreereport::DecreeReportFixture;
using decreereport::DumpReport;
using decreereport::FixturePath;
using decreereport::MakeComparisonReview;
using vestora_test::Utf8;

namespace {

// A number as the report prints it ("3 791 370,-", "12 637,90", "1,0000")
// and the decimals it is printed with.
struct Printed {
    long double value = 0;
    int decimals = 0;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The numbers of a text, left to right. Raised characters ("m^3") are no
// numbers; thousands are grouped by single blanks.
std::vector<Printed> Numbers(const std::string& text)
{
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '^') {
            ++i;
            continue;
        }
        plain += text[i];
    }
    std::vector<Printed> out;
    std::size_t i = 0;
    while (i < plain.size()) {
        if (!IsDigit(plain[i]) || (i > 0 && (IsDigit(plain[i - 1]) || plain[i - 1] == ','))) {
            ++i;
            continue;
        }
        std::string digits;
        while (i < plain.size() && IsDigit(plain[i]))
            digits += plain[i++];
        // Groups of three after a blank.
        while (i + 3 < plain.size() + 0 && plain[i] == ' ' && IsDigit(plain[i + 1]) && IsDigit(plain[i + 2]) &&
               IsDigit(plain[i + 3]) && (i + 4 >= plain.size() || !IsDigit(plain[i + 4]))) {
            digits += plain.substr(i + 1, 3);
            i += 4;
        }
        Printed p;
        std::string fraction;
        if (i + 1 < plain.size() && plain[i] == ',' && plain[i + 1] == '-') {
            i += 2;
        } else if (i + 1 < plain.size() && plain[i] == ',' && IsDigit(plain[i + 1])) {
            ++i;
            while (i < plain.size() && IsDigit(plain[i]))
                fraction += plain[i++];
        }
        p.decimals = static_cast<int>(fraction.size());
        p.value = std::strtold((digits + (fraction.empty() ? "" : "." + fraction)).c_str(), nullptr);
        out.push_back(p);
    }
    return out;
}

// Half up, as the program rounds what it prints.
long double Rounded(long double v, int decimals)
{
    const long double scale = std::pow(10.0L, decimals);
    return std::floor(v * scale + 0.5L + 1e-9L) / scale;
}

bool Agrees(long double product, const Printed& result)
{
    return std::fabs(Rounded(product, result.decimals) - result.value) < 1e-9L;
}

// A product of named factors ("ZCU × OP", "ZCU × (1 + KD / 100)"), each
// name the figure of its own printed line.
class Expression {
public:
    Expression(const std::string& text, const std::map<std::string, long double>& names) : t(text), n(names) {}
    bool Evaluate(long double& value)
    {
        value = Sum();
        Blanks();
        return ok && at == t.size();
    }

private:
    void Blanks()
    {
        while (at < t.size() && t[at] == ' ')
            ++at;
    }
    bool Take(const std::string& op)
    {
        Blanks();
        if (t.compare(at, op.size(), op) != 0)
            return false;
        at += op.size();
        return true;
    }
    long double Sum()
    {
        long double v = Product();
        for (;;) {
            if (Take("+"))
                v += Product();
            else if (Take("-"))
                v -= Product();
            else
                return v;
        }
    }
    long double Product()
    {
        long double v = Factor();
        for (;;) {
            if (Take(Utf8("×")))
                v *= Factor();
            else if (Take("/"))
                v /= Factor();
            else
                return v;
        }
    }
    long double Factor()
    {
        if (Take("(")) {
            const long double v = Sum();
            ok = ok && Take(")");
            return v;
        }
        Blanks();
        std::string word;
        while (at < t.size() && (std::isalnum(static_cast<unsigned char>(t[at])) || t[at] == ','))
            word += t[at++];
        if (!word.empty() && IsDigit(word[0])) {
            for (char& c : word)
                if (c == ',')
                    c = '.';
            return std::strtold(word.c_str(), nullptr);
        }
        const auto found = n.find(word);
        if (found == n.end()) {
            ok = false;
            missing = word;
            return 0;
        }
        return found->second;
    }

public:
    std::string missing;

private:
    const std::string t;
    const std::map<std::string, long double>& n;
    std::size_t at = 0;
    bool ok = true;
};

// The name a line's figure goes by in the products of the same valuation:
// "(ZCU)" at the end of its label, or the label of a comparison's figure.
std::string NameOfLine(const std::string& label)
{
    static const std::pair<const char*, const char*> comparison[] = {
        {"Základní cena:", "ZC"},
        {"Koeficient cenového porovnání Kcp", "Kcp"},
        {"Základní cena upravená (ZC × Kcp):", "ZCU"},
        {"Korekce za mimořádné vlastnosti KD:", "KD"},
        {"Obestavěný prostor:", "OP"},
    };
    for (const auto& [start, name] : comparison)
        if (label.rfind(Utf8(start), 0) == 0)
            return name;
    if (label.size() > 3 && label.compare(label.size() - 2, 2, "):") == 0) {
        const std::size_t open = label.rfind('(');
        const std::string inner = label.substr(open + 1, label.size() - open - 3);
        bool word = !inner.empty();
        for (char c : inner)
            word = word && std::isalpha(static_cast<unsigned char>(c));
        if (word)
            return inner;
    }
    return std::string();
}

struct Report {
    std::string name;
    std::string dump;
};

// What the chapter of the buildings prints and how each product checked.
struct Check {
    int products = 0;
    std::vector<std::string> failures;
};

Check CheckBuildingsChapter(const std::string& dump)
{
    Check check;
    std::vector<std::pair<std::string, std::string>> lines;  // marks, text
    for (std::size_t start = 0; start < dump.size();) {
        std::size_t end = dump.find('\n', start);
        if (end == std::string::npos)
            end = dump.size();
        const std::string line = dump.substr(start, end - start);
        if (line.size() >= 4 && line[3] == '|')
            lines.emplace_back(line.substr(0, 3), line.substr(4));
        start = end + 1;
    }
    bool inChapter = false;
    std::map<std::string, long double> names;
    bool inCriteria = false;
    std::vector<std::string> cells;
    auto criteriaRows = [&] {
        // | | name | class | weight | Kcp | weight × Kcp |
        for (std::size_t r = 0; r + 6 <= cells.size(); r += 6) {
            const std::vector<Printed> w = Numbers(cells[r + 3]);
            const std::vector<Printed> k = Numbers(cells[r + 4]);
            const std::vector<Printed> p = Numbers(cells[r + 5]);
            ++check.products;
            if (w.size() != 1 || k.size() != 1 || p.size() != 1 || !Agrees(w[0].value * k[0].value, p[0]))
                check.failures.push_back(cells[r + 1] + ": " + cells[r + 3] + " × " + cells[r + 4] +
                                         " != " + cells[r + 5]);
        }
        if (cells.size() % 6 != 0)
            check.failures.push_back("a criteria row of " + std::to_string(cells.size() % 6) + " cells");
        cells.clear();
    };
    for (const auto& [marks, text] : lines) {
        const bool kept = marks[1] == 'K';
        if (kept && text.size() > 3 && text[1] == '.' && text[2] == ' ' && text[0] >= 'A' && text[0] <= 'Z') {
            inChapter = text[0] == 'A';
            continue;
        }
        if (!inChapter)
            continue;
        // A valuation of its own: its figures go by their names anew.
        if (kept && text.size() > 3 && text[1] == ')' && text[0] >= 'a' && text[0] <= 'z')
            names.clear();
        if (marks[2] == 'T') {
            if (inCriteria)
                cells.push_back(text);
            continue;
        }
        if (inCriteria && text.find(Utf8("\\tSoučet")) == 0) {
            criteriaRows();
            inCriteria = false;
        }
        // "\tlabel:\tfigure"
        std::string body = text.rfind("\\t", 0) == 0 ? text.substr(2) : text;
        const std::size_t tab = body.find("\\t");
        const std::string label = tab == std::string::npos ? body : body.substr(0, tab);
        const std::string rest = tab == std::string::npos ? std::string() : body.substr(tab + 2);
        const std::string name = NameOfLine(label);
        if (!name.empty()) {
            const std::vector<Printed> figure = Numbers(rest);
            if (!figure.empty())
                names[name] = figure[0].value;
        }
        const std::size_t times = body.find(Utf8("×"));
        if (times == std::string::npos)
            continue;
        if (body.find(Utf8("Váha × Kcp")) != std::string::npos) {
            inCriteria = true;
            cells.clear();
            continue;
        }
        // A product of named figures: "label (A × B):\tresult".
        const std::size_t open = label.find('(');
        const std::size_t close = label.rfind(')');
        const std::string inside =
            open != std::string::npos && close != std::string::npos && open < times && times < close
                ? label.substr(open + 1, close - open - 1)
                : std::string();
        ++check.products;
        // Named figures when every word of the bracket names one; a bracket
        // of printed figures with their units is read as figures.
        long double product = 0;
        if (!inside.empty() && Expression(inside, names).Evaluate(product)) {
            const std::vector<Printed> result = Numbers(rest);
            if (result.empty() || !Agrees(product, result[0]))
                check.failures.push_back(text + " (gives " + std::to_string(static_cast<double>(product)) + ")");
            continue;
        }
        // "a × b ... result": the figures beside the sign and the last one.
        const std::vector<Printed> left = Numbers(body.substr(0, times));
        const std::vector<Printed> right = Numbers(body.substr(times));
        if (left.empty() || right.size() < 2) {
            check.failures.push_back(text + " (no product)");
            continue;
        }
        product = left.back().value * right.front().value;
        if (!Agrees(product, right.back()))
            check.failures.push_back(text + " (gives " + std::to_string(static_cast<double>(product)) + ")");
    }
    if (inCriteria)
        criteriaRows();
    return check;
}

class DecreeReportProducts : public DecreeReportFixture {
protected:
    // "Otevřít" of a copy of the stored review.
    TKaReview* Open(const std::string& stored)
    {
        const std::string target = Utf8(folder->Path()) + std::filesystem::path(stored).filename().string();
        std::filesystem::copy_file(stored, target, std::filesystem::copy_options::overwrite_existing);
        return OpenFile(target);
    }
};

// The review of the comparison objects is the program's own, as the decree
// reviews are (VESTORA_UPDATE_FIXTURES=1 writes it again): the stored file
// prices as a review made now.
TEST_F(DecreeReportProducts, TheComparisonReviewIsTheProgramsOwn)
{
    std::unique_ptr<TKaReview> made(MakeComparisonReview());
    if (std::getenv("VESTORA_UPDATE_FIXTURES")) {
        decreereport::SetEasementsAdded(made.get());
        const TKaString stored(Utf8ToCp1250(ComparisonFixturePath()).c_str());
        made->WriteToFile(stored);
        made->CloseStream();
        std::filesystem::remove(Utf8(TKaDocument::BackupNameOf(stored)));
    }
    TKaReview* stored = Open(ComparisonFixturePath());
    ASSERT_NE(stored, nullptr);
    // Its right of way, stored at "ocenit samostatně" while that still
    // counted into the total, reads as added.
    decreereport::SetEasementsAdded(made.get());
    EXPECT_DOUBLE_EQ(stored->GetAlternative(0)->GetPrice(), made->GetAlternative(0)->GetPrice());
    EXPECT_EQ(stored->GetAlternative(0)->GetObjectCount(), made->GetAlternative(0)->GetObjectCount());
}

// Every product of the buildings' chapter of every decree review, and the
// comparison's lines worked out by hand:
// - the chalet: 3 787 Kč/m³ (class 28, type A, B) × Kcp 1,0625 (criterion 1
//   at V: 10 × 1,40 = 14, the other 54 weights at III, 68 / 64) = 4 023,69;
//   the correction of +10 % on a weight of 10 gives KD 10,00 %, 4 023,69 ×
//   1,10 = 4 426,06 Kč/m³, × 90 m³ = 398 345,40 Kč;
// - the flat: 49 083,00 Kč/m² × (60 + 10 × 0,17 + 10 × 0,10 = 62,70 m²) =
//   3 077 504,10 Kč, and 45/1000 of the garden's 30 190 Kč, 1 358,55 Kč.
TEST_F(DecreeReportProducts, EveryPrintedProductOfTheBuildingsMultipliesOut)
{
    std::vector<std::string> stored;
    for (unsigned char d = 1; d <= 10; ++d)
        stored.push_back(FixturePath(d));
    stored.push_back(ComparisonFixturePath());
    for (const std::string& path : stored) {
        SCOPED_TRACE(path);
        TKaReview* review = Open(path);
        ASSERT_NE(review, nullptr);
        const std::string dump = ReportOf(review);
        ASSERT_FALSE(dump.empty());
        const Check check = CheckBuildingsChapter(dump);
        // Each review values a family house: its price is a product.
        EXPECT_GT(check.products, 0) << dump;
        for (const std::string& f : check.failures)
            ADD_FAILURE() << f;
        if (path == ComparisonFixturePath()) {
            for (const char* line :
                 {"\\tZákladní cena upravená (ZC × Kcp):\\t4 023,69 Kč/m^3",
                  "\\tKorekce za mimořádné vlastnosti KD:\\t10,00 %",
                  "\\tZákladní cena upravená o korekci (ZCU × (1 + KD / 100)):\\t4 426,06 Kč/m^3",
                  "\\tCena zjištěná porovnáním (4 426,06 Kč/m^3 × 90,00 m^3):\\t398 345,40 Kč",
                  "\\tCena zjištěná porovnáním (49 083,00 Kč/m^2 × 62,70 m^2):\\t3 077 504,10 Kč",
                  "\\tCena pozemku („Zahrada“):\\t30 190,- Kč",
                  "\\tSpoluvlastnický podíl na pozemku:\\t45/1000",
                  "\\tPodíl na ceně pozemku:\\t1 358,55 Kč"})
                EXPECT_NE(dump.find(Utf8(line)), std::string::npos) << line << "\n" << dump;
            EXPECT_NE(dump.find(Utf8("Cena Byt 3+1\\t3 078 862,65 Kč")), std::string::npos) << dump;
            EXPECT_NE(dump.find(Utf8("Cena Chata\\t398 345,40 Kč")), std::string::npos) << dump;
        }
        VclTest::CloseWindow(dynamic_cast<TForm*>(review->Window));
        VclTest::ProcessMessages();
    }
}

}  // namespace
