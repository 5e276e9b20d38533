// TKaHyperLink: a label that opens a web or e-mail address with the
// desktop's browser or mail program when it is clicked.
#pragma once

#include <functional>

#include "platform/vcl/StdCtrls.h"

enum TKaHyperLinkProtocol { lpHttp = 0, lpMailto = 1, lpHttps = 2 };

class TKaHyperLink : public TLabel {
public:
    explicit TKaHyperLink(TComponent* AOwner);

    // The address without its scheme (an address that names its own scheme,
    // http, https or mailto, is opened as it stands); stored without the
    // surrounding blanks, letter case kept.
    const AnsiString& Url() const { return FUrl; }
    void SetUrl(const AnsiString& v);
    TKaHyperLinkProtocol Protocol = lpHttp;
    TNotifyEvent OnBeforeLink;

    // The address the label opens; empty when Url is empty.
    AnsiString Address() const;
    // Opens the address (nothing for an empty Url).
    void OpenLink();

    void WndProc(TMessage& Message) override;

private:
    AnsiString FUrl;
};
