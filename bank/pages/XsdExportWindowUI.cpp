// The exporter's user interface in windows.
#include "bank/pages/XsdExportWindowUI.h"

#include "Kalix/controls/MessageWindow.h"
#include "Kalix/core/Kaexception.h"

TXsdExportWindowUI::TXsdExportWindowUI() = default;

// Defined here because destroying the unique_ptr needs the complete MessageWindow type, which the
// header merely declares.
TXsdExportWindowUI::~TXsdExportWindowUI() = default;

bool TXsdExportWindowUI::AskKeepAdjustedValue(const TKaString& text, const TKaString& caption)
{
    return KaMessageBox(text, caption, KaBox::YesNo | KaBox::IconQuestion) == KaBox::IdYes;
}

void TXsdExportWindowUI::ShowError(const TKaString& text, const TKaString& caption)
{
    KaMessageBox(text, caption, KaBox::Ok | KaBox::IconError);
}

void TXsdExportWindowUI::ShowWait(const TKaString& text)
{
    // Closes the former window first; assignment alone would build the new one while the old one
    // still stood.
    m_wait.reset();
    m_wait = std::make_unique<MessageWindow>(AnsiString(text.c_str()), crHourGlass);
}

void TXsdExportWindowUI::HideWait() { m_wait.reset(); }
