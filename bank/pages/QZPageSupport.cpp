#include "bank/pages/QZPageSupport.h"

#include <cmath>
#include <filesystem>
#include <string>

#include "Kalix/core/Kadataobject.h"
#include "model/Posudek.h"
#include "platform/lexicon/Lexikon.h"
#include "platform/vcl/BarControls.h"
#include "platform/win/Codepage.h"
#include "shell/FMainWindow.h"
#include "Kalix/controls/KaBars.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaControlMake.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaStringEdit.h"

namespace qzpage {

namespace {
TKaString g_lastNote;
}

bool SetBoolIfDiffers(TKaDataObject* data, const char* path, bool value)
{
    if (!data || data->TestData(path) != DT_BOOL || data->GetBool(path) == value)
        return false;
    data->SetBool(path, value);
    return true;
}

bool SetByteIfDiffers(TKaDataObject* data, const char* path, unsigned char value)
{
    if (!data || data->TestData(path) != DT_BYTE || data->GetByte(path) == value)
        return false;
    data->SetByte(path, value);
    return true;
}

bool SetDwordIfDiffers(TKaDataObject* data, const char* path, std::uint32_t value)
{
    if (!data || data->TestData(path) != DT_DWORD || data->GetDword(path) == value)
        return false;
    data->SetDword(path, value);
    return true;
}

bool SetDoubleIfDiffers(TKaDataObject* data, const char* path, double value)
{
    if (!data || data->TestData(path) != DT_DOUBLE)
        return false;
    const double old = data->GetDouble(path);
    if (old == value || (std::isnan(old) && std::isnan(value)))
        return false;
    data->SetDouble(path, value);
    return true;
}

bool SetStringIfDiffers(TKaDataObject* data, const char* path, const TKaString& value)
{
    if (!data || data->TestData(path) != DT_STRING)
        return false;
    const TKaString& old = data->GetString(path);
    if (old.Length() == value.Length() && std::string(old.c_str(), old.Length()) == std::string(value.c_str(), value.Length()))
        return false;
    data->SetString(path, value);
    return true;
}

void CopyItem(TKaDataObject* to, const char* toPath, TKaDataObject* from, const char* fromPath)
{
    if (!to || !from)
        return;
    const unsigned char type = from->TestData(fromPath);
    if (type == DT_NONE || to->TestData(toPath) != type)
        return;
    switch (type) {
    case DT_BOOL:
        SetBoolIfDiffers(to, toPath, from->GetBool(fromPath));
        break;
    case DT_BYTE:
        SetByteIfDiffers(to, toPath, from->GetByte(fromPath));
        break;
    case DT_WORD:
        if (to->GetWord(toPath) != from->GetWord(fromPath))
            to->SetWord(toPath, from->GetWord(fromPath));
        break;
    case DT_DWORD:
        SetDwordIfDiffers(to, toPath, from->GetDword(fromPath));
        break;
    case DT_DOUBLE:
        SetDoubleIfDiffers(to, toPath, from->GetDouble(fromPath));
        break;
    case DT_STRING:
        SetStringIfDiffers(to, toPath, from->GetString(fromPath));
        break;
    case DT_BOOK_CODE: {
        const TKaString value = from->GetBookCode(fromPath);
        const TKaString& old = to->GetBookCode(toPath);
        if (std::string(old.c_str(), old.Length()) != std::string(value.c_str(), value.Length()))
            to->SetBookCode(toPath, value);
        break;
    }
    default:
        break;
    }
}

TKaLabel* PageLabel(TComponent* owner, TWinControl* parent, const char* text, int x, int y, int w)
{
    auto* l = kacontrols::Make<TKaLabel>(owner, parent, "", x, y, w, 18);
    l->SetCaption(text);
    return l;
}

TKaPanel* PagePanel(TComponent* owner, TWinControl* parent, const char* name, int x, int y, int w, int h)
{
    auto* p = kacontrols::Make<TKaPanel>(owner, parent, name, x, y, w, h);
    p->SetBevelOuter(bvNone);
    return p;
}

TKaStringEdit* PageEdit(TComponent* owner, TWinControl* parent, const char* name, const char* item, int x, int y,
                        int w)
{
    auto* e = kacontrols::Make<TKaStringEdit>(owner, parent, name, x, y, w, 20);
    e->SetReference(item);
    return e;
}

TKaCheckBox* PageBitBox(TComponent* owner, TWinControl* parent, const char* item, int bit, const char* caption, int x,
                        int y, int w)
{
    auto* c = kacontrols::Make<TKaCheckBox>(owner, parent, "", x, y, w, 20);
    c->SetTextAlignment(taRight);
    c->SetReference(item);
    c->IntType = TKaCheckBox::itDword;
    c->BitNr = bit;
    c->SetCaption(caption);
    return c;
}

void SetPageVisible(TKaReview* review, std::int32_t page, bool visible)
{
    if (review)
        review->SetPageVisible(page, visible);
}

void SetPageParams(TKaReview* review, std::int32_t page, std::int32_t p1, std::int32_t p2)
{
    if (review)
        review->SetPageParams(page, p1, p2);
}

void SetPageCaption(TKaReview* review, std::int32_t page, const char* caption)
{
    if (TKaReviewInterfaceItem* p = review ? review->FindPage(page) : nullptr)
        p->Caption = caption;
}

bool FindPlaces(TCOMILexikonT& lexicon, const TKaString& text, std::vector<TObceList>& places)
{
    places.clear();
    const int needed = lexicon.FindObceByPSC(text.c_str(), nullptr);
    if (needed <= 1)
        return true;
    const int capacity = needed > kMaxPlaces + 1 ? kMaxPlaces + 1 : needed;
    std::vector<TObceList> buffer(static_cast<std::size_t>(capacity));
    const int got = lexicon.FindObceByPSC(text.c_str(), buffer.data(), capacity);
    for (int i = 0; i < got && i < capacity; ++i) {
        if (!buffer[static_cast<std::size_t>(i)].CastObce)
            break;
        places.push_back(buffer[static_cast<std::size_t>(i)]);
    }
    return true;
}

const TObceList* PlaceOfAnswer(const std::vector<TObceList>& places, int answer)
{
    if (answer < 10000)
        return nullptr;
    const std::uint32_t chosen = static_cast<std::uint32_t>(answer - 10000);
    for (const TObceList& p : places)
        if (p.Value == chosen)
            return &p;
    return chosen < places.size() ? &places[chosen] : nullptr;
}

TKaString QZRegionCode(unsigned region)
{
    if (region == 21)
        region = 20;
    else if (region == 81)
        region = 80;
    return TKaString(("CZ0" + std::to_string(region)).c_str());
}

TKaString QZDistrictCode(const TKaString& regionCode, unsigned district)
{
    static const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string s(regionCode.c_str(), regionCode.Length());
    if (district < sizeof kDigits - 1)
        s += kDigits[district];
    return TKaString(s.c_str());
}

void ShowStatusNote(const TKaString& text)
{
    g_lastNote = text;
    if (FMainWindow && FMainWindow->KaStatusBar1) {
        FMainWindow->KaStatusBar1->SetSimpleText(AnsiString(text.c_str()));
        FMainWindow->KaStatusBar1->SetSimplePanel(true);
    }
}

const TKaString& LastStatusNote() { return g_lastNote; }

void DeleteNativeFile(const TKaString& path)
{
    std::error_code ec;
    std::filesystem::remove(Cp1250ToUtf8(std::string_view(path.c_str(), path.Length())), ec);
}

}  // namespace qzpage
