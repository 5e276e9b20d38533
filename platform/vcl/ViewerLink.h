// The address of a page of a public web viewer on a configured host:
// "https://" host, the path, and a query of "typ" and "id" whose values are
// percent-encoded, so an identifier can never add items to the query or
// leave the page.
#pragma once

#include "platform/vcl/System.h"

// The address (code page 1250 in, ASCII out); empty when the host is empty
// or not a plain host name (with an optional port).
AnsiString ViewerPageAddress(const AnsiString& host, const AnsiString& path, const AnsiString& kind,
                             const AnsiString& id);
