/*
 * Keeps an INI file as the list of its text lines and searches those lines anew on each call, with
 * no separate index. Comments and lines that are neither header nor key therefore survive when a
 * value is written. The typed readers and writers of TCustomIniFile go through ReadString and
 * WriteString, its existence checks through ReadSection. Section and key names are compared
 * without regard to case. Changes stay in memory until UpdateFile writes them out.
 */
#include "platform/vcl/IniFiles.h"

#include <cerrno>
#include <cstring>

#include "platform/win/FileSystem.h"

namespace {

// The result points into the same characters, so it is valid only while the line it came from is
// unchanged.
std::string_view TrimView(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
  return s.substr(a, b - a);
}

// The section name of a header line, or false.
bool SectionName(std::string_view line, std::string_view& name) {
  std::string_view t = TrimView(line);
  if (t.size() < 2 || t.front() != '[') return false;
  // Text after the bracket is ignored: "[ Main ] x" names "Main". "[]" is a header with an empty
  // name.
  size_t close = t.find(']');
  if (close == std::string_view::npos) return false;
  name = TrimView(t.substr(1, close - 1));
  return true;
}

bool IsComment(std::string_view line) {
  std::string_view t = TrimView(line);
  return t.empty() || t.front() == ';' || t.front() == '#';
}

// Key and value of a "key=value" line.
bool KeyValue(std::string_view line, std::string_view& key, std::string_view& value) {
  if (IsComment(line)) return false;
  // The first "=" divides the line: "a = b=c" gives key "a" and value "b=c". Quotes or a trailing
  // ";" remain part of the value, and "=x" is no key line.
  size_t eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  key = TrimView(line.substr(0, eq));
  value = TrimView(line.substr(eq + 1));
  return !key.empty();
}

}  // namespace

// ---------------------------------------------------------------------------

int TCustomIniFile::ReadInteger(const AnsiString& section, const AnsiString& ident, int def) const {
  AnsiString s = ReadString(section, ident, "");
  if (s.IsEmpty()) return def;
  std::string t = s.str();
  // "$1F" and "0x1F" are hexadecimal, as the VCL reads them.
  if (t.size() > 1 && t[0] == '$') t = "0x" + t.substr(1);
  // strtoll sets errno only on failure, so an older error has to be cleared first.
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(t.c_str(), &end, 0);
  // The whole text must be one number that fits an int: "12px" and "5000000000" both give the
  // default.
  if (errno != 0 || end == t.c_str() || *end != '\0' || v < INT32_MIN || v > INT32_MAX) return def;
  return static_cast<int>(v);
}

void TCustomIniFile::WriteInteger(const AnsiString& section, const AnsiString& ident, int value) {
  WriteString(section, ident, IntToStr(value));
}

bool TCustomIniFile::ReadBool(const AnsiString& section, const AnsiString& ident, bool def) const {
  // Any number but 0 is true; a word such as "yes" is not a number and gives the default.
  return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const AnsiString& section, const AnsiString& ident, bool value) {
  WriteString(section, ident, value ? "1" : "0");
}

bool TCustomIniFile::SectionExists(const AnsiString& section) const {
  TStringList keys;
  ReadSection(section, &keys);
  // A header with no keys below it counts as absent.
  return keys.Count() > 0;
}

bool TCustomIniFile::ValueExists(const AnsiString& section, const AnsiString& ident) const {
  TStringList keys;
  ReadSection(section, &keys);
  for (int i = 0; i < keys.Count(); ++i)
    if (platform::EqualNoCase(keys.Get(i).str(), ident.str())) return true;
  return false;
}

// ---------------------------------------------------------------------------

TMemIniFile::TMemIniFile(const AnsiString& fileName) : TCustomIniFile(fileName) { Load(); }

void TMemIniFile::Load() {
  FLines.clear();
  // Set before anything can fail, so an empty name or a failed read leaves an empty file with
  // these defaults and raises no error.
  FEol = "\r\n";
  FFinalEol = true;
  if (FFileName.IsEmpty()) return;
  std::vector<unsigned char> data;
  if (platform::ReadWholeFile(platform::NativePath(FFileName.str()), data, kMaxIniFileSize) != 0) return;
  SetText(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

void TMemIniFile::SetText(std::string_view text) {
  FLines.clear();
  FEol = "\r\n";
  FFinalEol = true;
  bool eolSeen = false;
  size_t i = 0;
  while (i < text.size()) {
    size_t j = i;
    while (j < text.size() && text[j] != '\r' && text[j] != '\n') ++j;
    FLines.emplace_back(text.substr(i, j - i));
    if (j >= text.size()) {
      FFinalEol = false;
      break;
    }
    // "\r\n" is one line end; a lone "\r" or "\n" is one too.
    size_t eolLen = (text[j] == '\r' && j + 1 < text.size() && text[j + 1] == '\n') ? 2 : 1;
    // The first line end sets the style for the whole file: "a\nb\r\nc" comes back from Text as
    // "a\nb\nc".
    if (!eolSeen) {
      FEol = std::string(text.substr(j, eolLen));
      eolSeen = true;
    }
    i = j + eolLen;
  }
  if (FLines.empty()) FFinalEol = true;
}

std::string TMemIniFile::Text() const {
  std::string out;
  for (size_t i = 0; i < FLines.size(); ++i) {
    out += FLines[i];
    if (i + 1 < FLines.size() || FFinalEol) out += FEol;
  }
  return out;
}

// The first header of that name wins, so keys under a later section of the same name are not
// found.
int TMemIniFile::FindSection(const AnsiString& section) const {
  for (size_t i = 0; i < FLines.size(); ++i) {
    std::string_view name;
    if (SectionName(FLines[i], name) && platform::EqualNoCase(name, section.str())) return static_cast<int>(i);
  }
  return -1;
}

// Takes the index of a header line and answers the index just past the section's last line: the
// next header or the end of the file.
int TMemIniFile::SectionEnd(int h) const {
  size_t i = static_cast<size_t>(h) + 1;
  std::string_view name;
  while (i < FLines.size() && !SectionName(FLines[i], name)) ++i;
  return static_cast<int>(i);
}

int TMemIniFile::FindKey(int h, const AnsiString& ident) const {
  int end = SectionEnd(h);
  for (int i = h + 1; i < end; ++i) {
    std::string_view k, v;
    if (KeyValue(FLines[static_cast<size_t>(i)], k, v) && platform::EqualNoCase(k, ident.str())) return i;
  }
  return -1;
}

AnsiString TMemIniFile::ReadString(const AnsiString& section, const AnsiString& ident,
                                   const AnsiString& def) const {
  int h = FindSection(section);
  if (h < 0) return def;
  int k = FindKey(h, ident);
  if (k < 0) return def;
  std::string_view key, value;
  KeyValue(FLines[static_cast<size_t>(k)], key, value);
  return AnsiString(value);
}

void TMemIniFile::WriteString(const AnsiString& section, const AnsiString& ident,
                              const AnsiString& value) {
  std::string line = ident.str() + "=" + value.str();
  // A value cannot hold a line end.
  for (char& c : line)
    if (c == '\r' || c == '\n') c = ' ';
  int h = FindSection(section);
  if (h < 0) {
    // A new section goes at the very end, with no blank line before it.
    FLines.push_back("[" + section.str() + "]");
    FLines.push_back(line);
    return;
  }
  int k = FindKey(h, ident);
  if (k >= 0) {
    // The whole line is replaced, so spaces around the old "=" are lost and the key takes the
    // caller's spelling.
    FLines[static_cast<size_t>(k)] = line;
    return;
  }
  // After the section's last key line (blank lines and comments that end
  // the section stay where they are).
  int end = SectionEnd(h);
  // With the header at 0, "a=1" at 1, a blank line at 2 and the next header at 3, the new line
  // goes in at 2, before the blank. Without any keys it follows the header directly.
  int at = h + 1;
  for (int i = h + 1; i < end; ++i) {
    std::string_view k, v;
    if (KeyValue(FLines[static_cast<size_t>(i)], k, v)) at = i + 1;
  }
  FLines.insert(FLines.begin() + at, line);
}

void TMemIniFile::ReadSection(const AnsiString& section, TStrings* idents) const {
  if (!idents) return;
  idents->Clear();
  int h = FindSection(section);
  if (h < 0) return;
  int end = SectionEnd(h);
  for (int i = h + 1; i < end; ++i) {
    std::string_view k, v;
    if (KeyValue(FLines[static_cast<size_t>(i)], k, v)) idents->Add(AnsiString(k));
  }
}

void TMemIniFile::ReadSections(TStrings* sections) const {
  if (!sections) return;
  sections->Clear();
  std::vector<std::string> seen;
  for (const std::string& l : FLines) {
    std::string_view name;
    if (!SectionName(l, name)) continue;
    bool dup = false;
    // Sections that share a name are listed once, in the spelling of the first.
    for (const auto& s : seen)
      if (platform::EqualNoCase(s, name)) dup = true;
    if (dup) continue;
    seen.emplace_back(name);
    sections->Add(AnsiString(name));
  }
}

void TMemIniFile::ReadSectionValues(const AnsiString& section, TStrings* values) const {
  if (!values) return;
  values->Clear();
  int h = FindSection(section);
  if (h < 0) return;
  int end = SectionEnd(h);
  for (int i = h + 1; i < end; ++i) {
    std::string_view k, v;
    // Rebuilt from the trimmed parts, so "a = 1" is listed as "a=1".
    if (KeyValue(FLines[static_cast<size_t>(i)], k, v)) values->Add(AnsiString(std::string(k) + "=" + std::string(v)));
  }
}

void TMemIniFile::EraseSection(const AnsiString& section) {
  // Several sections may share the name. Erasing shifts the indexes, so the header is searched for
  // again each time; every pass removes at least the header line, which ends the loop. Comments up
  // to the next header go as well.
  for (int h = FindSection(section); h >= 0; h = FindSection(section))
    FLines.erase(FLines.begin() + h, FLines.begin() + SectionEnd(h));
}

void TMemIniFile::DeleteKey(const AnsiString& section, const AnsiString& ident) {
  int h = FindSection(section);
  if (h < 0) return;
  int k = FindKey(h, ident);
  // Removes the first matching line; a second line with the same key would then be the one
  // ReadString finds.
  if (k >= 0) FLines.erase(FLines.begin() + k);
}

void TMemIniFile::UpdateFile() {
  std::string text = Text();
  // A non-zero result is an error code whose text goes into the exception. The lines in memory are
  // not changed either way.
  int rc = platform::WriteFileAtomic(platform::NativePath(FFileName.str()), text.data(), text.size());
  if (rc != 0)
    throw EFCreateError("Nelze vytvořit soubor " + FFileName + ". " + AnsiString(platform::SystemErrorText(rc)));
}

void TMemIniFile::Clear() { FLines.clear(); }

void TMemIniFile::GetStrings(TStrings* list) const {
  if (!list) return;
  list->Clear();
  for (const auto& l : FLines) list->Add(AnsiString(l));
}

void TMemIniFile::SetStrings(TStrings* list) {
  // Emptied before the null check, so a null list leaves no lines. The line end style stays that
  // of the text loaded before.
  FLines.clear();
  if (!list) return;
  for (int i = 0; i < list->Count(); ++i) FLines.push_back(list->Get(i).str());
}

void TMemIniFile::Rename(const AnsiString& fileName, bool reload) {
  FFileName = fileName;
  // Reloading drops changes not yet written. Without it the present lines stay, and the next
  // UpdateFile writes them under the new name.
  if (reload) Load();
}
