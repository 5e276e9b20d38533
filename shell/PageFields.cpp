/*
 * Answers header and footer fields from shared globals, today's date or a Czech page count, and
 * passes other names to the hook it replaced. Page counts begin as that hook's NUMPAGES text,
 * which is parsed, raised for NPM2 and worded. The globals are read at each call, so they must be
 * set before the text is rendered.
 */
#include "shell/PageFields.h"

#include <cerrno>
#include <cstdlib>

#include "Kalix/core/Kadate.h"

std::string CopyNumberText;
std::string ReviewNumberText;
int AttachmentPageCount = 0;
bool FieldRenderFlag = false;

namespace {

bool g_fieldHookInstalled = false;
richedit::TFieldTextHook g_previous;

std::string PreviousFieldGetText(const std::string& name, const richedit::TFieldContext& ctx)
{
    if (g_previous)
        return g_previous(name, ctx);
    return richedit::DefaultFieldText(name, ctx);
}

// "NP" and "NPM2": the page count of the previous hook as a Czech count.
std::string PagesField(const richedit::TFieldContext& ctx, int added)
{
    std::string text = PreviousFieldGetText("NUMPAGES", ctx);
    // The RTF writer knows no page count: the field stays empty in the file
    // rather than claiming "0 stran".
    if (FieldRenderFlag && ctx.pageCount <= 0)
        return std::string();
    if (text.empty())
        return text;
    // strtoll leaves errno alone on success, so an old ERANGE would make a good number look too
    // large.
    errno = 0;
    char* end = nullptr;
    long long n = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str() || errno == ERANGE)
        return text;
    // "3" with two attachment pages gives "5 stran".
    return CzechPagesText(n + added);
}

}  // namespace

std::string CzechPagesText(long long n)
{
    // The whole number decides, not its last digit: 22 gives "22 stran".
    const char* word = n == 1 ? " stranu" : (n >= 2 && n <= 4) ? " strany" : " stran";
    return std::to_string(n) + word;
}

std::string PageFieldGetText(const std::string& name, const richedit::TFieldContext& ctx)
{
    if (name == "VYHOTOVENI")
        return CopyNumberText;
    if (name == "POSUDEK")
        return ReviewNumberText;
    if (name == "DATUM") {
        TKaString d = TKaDateTime::Today().DateToString(dfDot);
        return std::string(d.c_str(), d.Length());
    }
    if (name == "NPM2")
        return PagesField(ctx, AttachmentPageCount);
    if (name == "NP")
        return PagesField(ctx, 0);
    return PreviousFieldGetText(name, ctx);
}

void InstallPageFieldHook()
{
    // A second install would save PageFieldGetText as its own predecessor, and passed-on names
    // would recurse without end.
    if (g_fieldHookInstalled)
        return;
    g_previous = richedit::GetFieldTextHook();
    g_fieldHookInstalled = true;
    richedit::SetFieldTextHook(&PageFieldGetText);
}

void UninstallPageFieldHook()
{
    if (!g_fieldHookInstalled)
        return;
    richedit::SetFieldTextHook(g_previous);
    g_previous = nullptr;
    g_fieldHookInstalled = false;
}
