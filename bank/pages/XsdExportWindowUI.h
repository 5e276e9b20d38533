// The exporter's user interface in the program's windows: the question on an
// adjusted value and the error boxes through the message boxes, the wait
// window of the class library while an export runs.
#pragma once

#include <memory>

#include "bank/model/XmlExporter.h"

class MessageWindow;

class TXsdExportWindowUI : public IXsdExportUI {
public:
    TXsdExportWindowUI();
    ~TXsdExportWindowUI() override;

    bool AskKeepAdjustedValue(const TKaString& text, const TKaString& caption) override;
    void ShowError(const TKaString& text, const TKaString& caption) override;
    void ShowWait(const TKaString& text) override;
    void HideWait() override;
    bool WaitShown() const { return m_wait != nullptr; }

private:
    std::unique_ptr<MessageWindow> m_wait;
};
