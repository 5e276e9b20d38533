#include "shell/ProgramFileCheck.h"

#include "Kalix/richtext/Kastylecollection.h"
#include "platform/lexicon/Lexikon.h"
#include "platform/win/FileSystem.h"

std::vector<std::string> DamagedProgramFileMessages(const TKaString& stylesPath)
{
    std::vector<std::string> out;
    const std::string styles = platform::NativePath(stylesPath.c_str());
    if (!stylesPath.IsEmpty() && platform::PathExists(styles)) {
        const std::string problem = TKaStyleCollection::StyleFileProblem(styles);
        if (!problem.empty()) {
            // The file is not written back at shut-down (the styles read from
            // it are only part of it); a backup of the last good one is named.
            std::string text = std::string("Soubor ") + stylesPath.c_str() +
                               " se styly odstavců se nepodařilo načíst. Nastala chyba:\r\n" + problem + "\r\n";
            if (platform::PathExists(styles + ".bak"))
                text += std::string("Předchozí úplná verze zůstává v souboru ") + stylesPath.c_str() + ".bak.\r\n";
            out.push_back(text);
        }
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
