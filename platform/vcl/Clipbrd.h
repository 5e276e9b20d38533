// The clipboard: text (code page 1250) and formats the program registers by
// name, with the Win32-shaped calls the controls make.
#pragma once

#include <string>

#include "platform/vcl/System.h"
#include "platform/vcl/Windows.h"

constexpr UINT CF_TEXT = 1;

// A format number for a name; the same name always gives the same number
// (from 0xC000).
UINT RegisterClipboardFormat(const char* name);
BOOL IsClipboardFormatAvailable(UINT format);

class TClipboard {
 public:
  bool HasFormat(UINT Format) const;
  AnsiString AsText() const;
  void SetAsText(const AnsiString& Text);
  // The bytes of a format (empty when absent) and setting them (replacing
  // the clipboard's contents).
  std::string GetBuffer(UINT Format) const;
  void SetBuffer(UINT Format, const void* Data, int Size);
  void Clear();
};

TClipboard* Clipboard();
