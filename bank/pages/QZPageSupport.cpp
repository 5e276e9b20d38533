/*
 * Gives the pages small builders for bound controls, null-tolerant access to the review's page
 * entries, and helpers for places, location codes, notes and files. A place search runs in two
 * steps: FindPlaces fills the caller's list, and PlaceOfAnswer later turns a picker's answer into
 * a pointer into that same list. A district code is built on the text QZRegionCode returns. The
 * one piece of shared state is the last status note.
 */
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
// Set by each ShowStatusNote call and handed out by reference, so a held reference shows the next
// note too.
TKaString g_lastNote;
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
    // The reference names the whole Dword; boxes that share an item differ only in BitNr.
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
    // Without a buffer the call only asks for the number of entries. The closing entry counts as
    // one, so 1 or less means there are no places and the list stays empty.
    const int needed = lexicon.FindObceByPSC(text.c_str(), nullptr);
    if (needed <= 1)
        return true;
    // The extra one is room for the closing entry: 3 needed gives a buffer of 3, 5000 needed gives
    // 2001.
    const int capacity = needed > kMaxPlaces + 1 ? kMaxPlaces + 1 : needed;
    std::vector<TObceList> buffer(static_cast<std::size_t>(capacity));
    const int got = lexicon.FindObceByPSC(text.c_str(), buffer.data(), capacity);
    // Both bounds matter, since got is not trusted to stay within the buffer. An entry without
    // CastObce closes the list.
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
    // A matching value wins over an index. Answer 10003 takes the place whose Value is 3, and only
    // if there is none the fourth entry, provided the list has one. The pointer is good only while
    // the caller's list is unchanged; another FindPlaces on it clears it.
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
    // The number is not padded: 21 gives CZ020, but 5 would give CZ05.
    return TKaString(("CZ0" + std::to_string(region)).c_str());
}

TKaString QZDistrictCode(const TKaString& regionCode, unsigned district)
{
    static const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string s(regionCode.c_str(), regionCode.Length());
    // The size includes the terminating zero, hence the minus 1, which leaves 36 digits. District
    // 10 after CZ020 gives CZ020A, 35 gives Z, and 36 adds nothing.
    if (district < sizeof kDigits - 1)
        s += kDigits[district];
    return TKaString(s.c_str());
}

void ShowStatusNote(const TKaString& text)
{
    // Stored before the window is looked for, so LastStatusNote answers even when there is no
    // status bar.
    g_lastNote = text;
    if (FMainWindow && FMainWindow->KaStatusBar1) {
        FMainWindow->KaStatusBar1->SetSimpleText(AnsiString(text.c_str()));
        // The simple text shows only in this mode, in place of the bar's panels. Nothing here
        // switches back.
        FMainWindow->KaStatusBar1->SetSimplePanel(true);
    }
}

const TKaString& LastStatusNote() { return g_lastNote; }

void DeleteNativeFile(const TKaString& path)
{
    // With an error code the removal reports failure instead of throwing. The result is dropped,
    // so a caller can't tell a deleted file from one that stayed.
    std::error_code ec;
    std::filesystem::remove(Cp1250ToUtf8(std::string_view(path.c_str(), path.Length())), ec);
}

}  // namespace qzpage
