// The shared input checks.
#include "shell/Validators.h"

#include <cmath>
#include <string>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Validate.h"

bool ValidateStringPNUM1(const char* text, TKaString& message) { return KaValidate::ValidateStringPNUM1(text, message); }
bool ValidateStringPNUM3(const char* text, TKaString& message) { return KaValidate::ValidateStringPNUM3(text, message); }
bool ValidateStringPNUM4(const char* text, TKaString& message) { return KaValidate::ValidateStringPNUM4(text, message); }
bool ValidateStringPNUM5(const char* text, TKaString& message) { return KaValidate::ValidateStringPNUM5(text, message); }
bool ValidateStringPNUM6(const char* text, TKaString& message) { return KaValidate::ValidateStringPNUM6(text, message); }

bool ValidateDate(const char* text, TKaString& message)
{
    if (!text || !*text)
        return true;
    TDateTime date{};
    if (KaValidate::KaStrToDate(text, date))
        return true;
    message = "Chybně zadané datum.";
    return false;
}

bool ValidateEmail(const char* text, TKaString& message) { return KaValidate::ValidateEmail(text, message); }

namespace {

bool blankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string trimmed(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && blankOrControl(s[b]))
        ++b;
    while (e > b && blankOrControl(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

}  // namespace

bool ValidateEmails(const char* text, TKaString& message)
{
    if (!text || !*text)
        return true;
    message = "";
    std::string rest(text);
    bool ok = true;
    for (int number = 1;; ++number) {
        const size_t cut = rest.find(';');
        const std::string part = trimmed(rest.substr(0, cut));
        TKaString ignored;
        if (!KaValidate::ValidateEmail(part.c_str(), ignored)) {
            ok = false;
            message += (std::to_string(number) + ". emailová adresa je v nesprávném tvaru.\r\n").c_str();
        }
        if (cut == std::string::npos)
            break;
        rest.erase(0, cut + 1);
    }
    return ok;
}

bool ValidateNonZeroInt(int value, TKaString& message) { return KaValidate::ValidateNonZeroInt(value, message); }

bool ValidatePositiveDouble(double value, TKaString& message)
{
    if (!std::isnan(value) && value >= 0.0)
        return true;
    message = "Zadaná hodnota musí být kladná.";
    return false;
}

bool ValidateNonZeroString(const char* text, TKaString& message)
{
    return KaValidate::ValidateNonZeroString(text, message);
}

AnsiString RtfStorageToText(const TKaRichTextStorage* storage)
{
    if (!storage || storage->IsEmpty())
        return AnsiString();
    const TKaString text = storage->GetPlainText();
    return AnsiString(text.c_str());
}
