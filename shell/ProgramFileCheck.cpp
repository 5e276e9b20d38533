#include "shell/ProgramFileCheck.h"

#include "platform/lexicon/Lexikon.h"
#include "platform/win/FileSystem.h"

namespace {

constexpr std::size_t kMaxStyleFile = 16u << 20;

// What is wrong with a style file, or nothing. The file is written line by
// line, every line ended: a last line without its end is a cut file.
std::string StyleFileProblem(const std::string& nativePath)
{
    std::vector<unsigned char> bytes;
    if (platform::ReadWholeFile(nativePath, bytes, kMaxStyleFile) != 0)
        return "Soubor nelze přečíst.";
    if (bytes.empty())
        return "Soubor je prázdný.";
    std::string text(bytes.begin(), bytes.end());
    std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos || text.compare(start, 16, "[WPTOOLS-STYLES]") != 0)
        return "Soubor neobsahuje styly odstavců.";
    if (text.back() != '\n')
        return "Soubor je zkrácený.";
    return std::string();
}

}  // namespace

std::vector<std::string> DamagedProgramFileMessages(const TKaString& stylesPath)
{
    std::vector<std::string> out;
    const std::string styles = platform::NativePath(stylesPath.c_str());
    if (!stylesPath.IsEmpty() && platform::PathExists(styles)) {
        const std::string problem = StyleFileProblem(styles);
        if (!problem.empty())
            out.push_back(std::string("Soubor ") + stylesPath.c_str() +
                          " se styly odstavců se nepodařilo načíst. Nastala chyba:\r\n" + problem + "\r\n");
    }
    const std::string lexikonPath = LexikonDatabasePath();
    if (!lexikonPath.empty() && platform::PathExists(lexikonPath)) {
        std::shared_ptr<ILexikon> lexikon;
        const LexResult hr = CreateLexikon(lexikon);
        if (hr != LEX_OK)
            out.push_back("Soubor " + platform::AnsiPath(lexikonPath) +
                          " s lexikonem měst a obcí se nepodařilo načíst. Nastala chyba:\r\n" +
                          LexikonErrorText(hr).str() + "\r\n");
    }
    return out;
}
