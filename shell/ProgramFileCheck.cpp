#include "shell/ProgramFileCheck.h"

#include <atomic>
#include <future>
#include <memory>
#include <set>

#include "Kalix/richtext/Kastylecollection.h"
#include "platform/lexicon/Lexikon.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Threads.h"
#include "platform/win/FileSystem.h"

namespace {

// The head of the message that names the lexicon damaged.
std::string LexikonMessageHead(const std::string& lexikonPath)
{
    return "Soubor " + platform::AnsiPath(lexikonPath) + " s lexikonem měst a obcí se nepodařilo načíst.";
}

std::string LexikonMessage(const std::string& lexikonPath, LexResult hr)
{
    return LexikonMessageHead(lexikonPath) + " Nastala chyba:\r\n" + LexikonErrorText(hr).str() + "\r\n";
}

// The lexicon's check as far as `how` reads: its message, or none.
std::vector<std::string> LexikonMessages(TLexikonCheck how)
{
    const std::string lexikonPath = LexikonDatabasePath();
    if (lexikonPath.empty() || !platform::PathExists(lexikonPath))
        return {};
    const LexResult hr = CheckLexikonDatabase(how);
    if (hr == LEX_OK)
        return {};
    return {LexikonMessage(lexikonPath, hr)};
}

// The lexicon files whose damage has been named in this run (main thread).
std::set<std::string>& LexikonDamageTold()
{
    static auto* told = new std::set<std::string>;
    return *told;
}

}  // namespace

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
    for (std::string& message : LexikonMessages(TLexikonCheck::Opening))
        out.push_back(std::move(message));
    return out;
}

namespace {

struct TEarlyCheck {
    std::string stylesPath;
    std::future<std::vector<std::string>> messages;
};

// The check begun early (main thread only).
TEarlyCheck& EarlyCheck()
{
    static auto* check = new TEarlyCheck;
    return *check;
}

}  // namespace

void BeginDamagedProgramFileCheck(const TKaString& stylesPath)
{
    TEarlyCheck& check = EarlyCheck();
    if (check.messages.valid())
        check.messages.wait();
    check.stylesPath = stylesPath.c_str();
    check.messages = std::async(std::launch::async, [stylesPath] { return DamagedProgramFileMessages(stylesPath); });
}

std::vector<std::string> TakeDamagedProgramFileMessages(const TKaString& stylesPath)
{
    TEarlyCheck& check = EarlyCheck();
    if (!check.messages.valid())
        return DamagedProgramFileMessages(stylesPath);
    std::vector<std::string> messages = check.messages.get();
    if (check.stylesPath != stylesPath.c_str())
        return DamagedProgramFileMessages(stylesPath);
    return messages;
}

std::vector<std::string> DamagedLexikonPageMessages()
{
    if (!LexikonMessages(TLexikonCheck::Opening).empty())
        return {};
    return LexikonMessages(TLexikonCheck::WholeFile);
}

void ShowDamagedProgramFile(const std::string& message)
{
    // The lexicon's damage is named once a run, by whichever finds it
    // first: the start, the worker that reads its pages, or an estimate
    // that opens without it.
    const std::string lexikonPath = LexikonDatabasePath();
    if (!lexikonPath.empty() && message.rfind(LexikonMessageHead(lexikonPath), 0) == 0 &&
        !LexikonDamageTold().insert(lexikonPath).second)
        return;
    ShowMessageBox(AnsiString(message.c_str()), "Chyba", MB_OK | MB_ICONERROR);
}

bool ReviewWithoutDamagedLexikon(LexResult result)
{
    // A lexicon that is missing is not damaged: the review's own box says
    // the program is not installed as it should be.
    const std::string lexikonPath = LexikonDatabasePath();
    if (lexikonPath.empty() || !platform::PathExists(lexikonPath) ||
        (result != LEX_E_DAMAGED && result != LEX_E_DATABASE))
        return false;
    ShowDamagedProgramFile(LexikonMessage(lexikonPath, result));
    return true;
}

namespace {

class TLexikonPageCheck : public TThread {
public:
    TLexikonPageCheck() : TThread(true) { SetPriority(tpLower); }

protected:
    void Execute() override
    {
        const std::vector<std::string> messages = DamagedLexikonPageMessages();
        if (messages.empty())
            return;
        // Shown from the message loop; the worker does not wait for the box.
        TThread::Queue([messages] {
            if (Ended())
                return;
            for (const std::string& message : messages)
                ShowDamagedProgramFile(message);
        });
    }

public:
    static std::atomic<bool>& EndedFlag()
    {
        static std::atomic<bool> ended{false};
        return ended;
    }
    static bool Ended() { return EndedFlag(); }
};

std::unique_ptr<TLexikonPageCheck>& PageCheck()
{
    static auto* check = new std::unique_ptr<TLexikonPageCheck>();
    return *check;
}

}  // namespace

void StartLexikonPageCheck()
{
    EndLexikonPageCheck();
    TLexikonPageCheck::EndedFlag() = false;
    PageCheck() = std::make_unique<TLexikonPageCheck>();
    PageCheck()->Start();
}

void EndLexikonPageCheck()
{
    TLexikonPageCheck::EndedFlag() = true;
    if (PageCheck()) {
        PageCheck()->WaitFor();
        PageCheck().reset();
    }
}
