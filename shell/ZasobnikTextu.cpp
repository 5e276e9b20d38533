// The text store's entries and look-ups.
#include "shell/ZasobnikTextu.h"

#include <cstring>

TZasobnikTextu* ZasobnikTextu = nullptr;

TZasobnikTextu::TZasobnikTextu() { ZasobnikTextu = this; }

TZasobnikTextu::~TZasobnikTextu()
{
    if (ZasobnikTextu == this)
        ZasobnikTextu = nullptr;
}

void TZasobnikTextu::AddItem(std::unique_ptr<ZasobnikItem> item)
{
    if (item)
        m_items.push_back(std::move(item));
}

void TZasobnikTextu::DeleteItem(int index)
{
    if (index < 0 || index >= Count())
        return;
    m_items.erase(m_items.begin() + index);
}

int TZasobnikTextu::CountOfKind(std::uint16_t kind) const
{
    int n = 0;
    for (const auto& item : m_items)
        n += item->Kind == kind ? 1 : 0;
    return n;
}

bool TZasobnikTextu::LoadBody(int index)
{
    if (index < 0 || index >= Count())
        return false;
    ZasobnikItem& item = *m_items[static_cast<size_t>(index)];
    if (item.Body)
        return true;
    return ReadBody && ReadBody(*this, item) && item.Body;
}

TMemoryStream* TZasobnikTextu::GetDefaultText(std::uint16_t kind)
{
    for (int i = 0; i < Count(); ++i) {
        ZasobnikItem& item = *m_items[static_cast<size_t>(i)];
        if (item.Kind == kind && item.Default)
            return LoadBody(i) ? item.Body.get() : nullptr;
    }
    return nullptr;
}

TMemoryStream* TZasobnikTextu::FindByShortcut(std::uint16_t kind, const TKaString& text)
{
    if (text.IsEmpty())
        return nullptr;
    for (int i = 0; i < Count(); ++i) {
        ZasobnikItem& item = *m_items[static_cast<size_t>(i)];
        if (item.Kind != kind && item.Kind != 0)
            continue;
        if (item.Shortcut.Length() != text.Length() ||
            std::memcmp(item.Shortcut.c_str(), text.c_str(), text.Length()) != 0)
            continue;
        return LoadBody(i) ? item.Body.get() : nullptr;
    }
    return nullptr;
}
