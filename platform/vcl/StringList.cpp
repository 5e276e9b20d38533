/*
 * Provides lists of strings with an object attached to each entry, and their text, comma-separated
 * and name=value forms. TStrings builds these on basic calls such as Get, Put, Insert and Delete,
 * which TStringList supplies over a vector of items. A sorted list finds entries and insertion
 * points by binary search, so its entries must stand in the order that Compare defines. Changes to
 * the strings go through Changed, which stays silent while an update is under way.
 */
#include "platform/vcl/StringList.h"

#include <algorithm>

#include "platform/vcl/Streams.h"

int TStrings::Add(const AnsiString& s) {
  const int index = Count();
  Insert(index, s);
  return index;
}

int TStrings::AddObject(const AnsiString& s, TObject* object) {
  const int index = Add(s);
  // The index comes from Add because a sorted list chooses the place itself. With dupIgnore it may
  // be that of an entry already there, whose object is then replaced.
  PutObject(index, object);
  return index;
}

void TStrings::InsertObject(int index, const AnsiString& s, TObject* object) {
  Insert(index, s);
  PutObject(index, object);
}

void TStrings::AddStrings(const TStrings& other) {
  for (int i = 0; i < other.Count(); ++i) AddObject(other.Get(i), other.GetObject(i));
}

void TStrings::Assign(const TStrings& other) {
  // Without this test, assigning a list to itself would clear it before anything was copied.
  if (&other == this) return;
  Clear();
  AddStrings(other);
}

int TStrings::IndexOf(const AnsiString& s) const {
  const AnsiString up = AnsiUpperCase(s);
  for (int i = 0; i < Count(); ++i)
    if (AnsiUpperCase(Get(i)) == up) return i;
  return -1;
}

int TStrings::IndexOfObject(const TObject* object) const {
  for (int i = 0; i < Count(); ++i)
    if (GetObject(i) == object) return i;
  return -1;
}

void TStrings::Move(int from, int to) {
  if (from == to) return;
  const AnsiString s = Get(from);
  TObject* o = GetObject(from);
  Delete(from);
  // The target index counts after the removal: in A B C D, moving 0 to 2 gives B C A D.
  InsertObject(to, s, o);
}

void TStrings::Exchange(int a, int b) {
  const AnsiString sa = Get(a);
  TObject* oa = GetObject(a);
  Put(a, Get(b));
  PutObject(a, GetObject(b));
  Put(b, sa);
  PutObject(b, oa);
}

AnsiString TStrings::Text() const {
  std::string out;
  for (int i = 0; i < Count(); ++i) {
    out += Get(i).str();
    // The last line gets its line end too; SetText reads such a text back without an extra empty
    // entry.
    out += "\r\n";
  }
  return AnsiString(std::move(out));
}

void TStrings::SetText(const AnsiString& text) {
  BeginUpdate();
  Clear();
  const std::string& s = text.str();
  size_t start = 0;
  size_t i = 0;
  while (i < s.size()) {
    // CR LF, a lone CR and a lone LF each end one line, and empty lines are kept: "a", two CR LF
    // pairs and "b" give three entries, the middle one empty.
    if (s[i] == '\r' || s[i] == '\n') {
      Add(AnsiString(s.substr(start, i - start)));
      if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
      start = ++i;
    } else {
      ++i;
    }
  }
  if (start < s.size()) Add(AnsiString(s.substr(start)));
  EndUpdate();
}

AnsiString TStrings::CommaText() const {
  std::string out;
  for (int i = 0; i < Count(); ++i) {
    if (i) out += ',';
    const AnsiString item = Get(i);
    const std::string& s = item.str();
    // An empty string is quoted because a list holding just one would otherwise look like an empty
    // list. Items with spaces are quoted because SetCommaText trims the spaces around plain ones.
    const bool quote = s.empty() || s.find_first_of(" ,\"\t") != std::string::npos;
    if (!quote) {
      out += s;
      continue;
    }
    out += '"';
    for (char c : s) {
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  }
  return AnsiString(std::move(out));
}

void TStrings::SetCommaText(const AnsiString& text) {
  BeginUpdate();
  Clear();
  const std::string& s = text.str();
  size_t i = 0;
  // Commas alone separate the items, so the text "a b, c" gives "a b" and "c".
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') ++i;
    std::string item;
    // A quoted item ends at the first quote that is not doubled, and what follows up to the next
    // comma is dropped. Without a closing quote it runs to the end of the text.
    if (i < s.size() && s[i] == '"') {
      ++i;
      while (i < s.size()) {
        if (s[i] == '"') {
          if (i + 1 < s.size() && s[i + 1] == '"') { item += '"'; i += 2; continue; }
          ++i;
          break;
        }
        item += s[i++];
      }
      while (i < s.size() && s[i] != ',') ++i;
    } else {
      while (i < s.size() && s[i] != ',') item += s[i++];
      while (!item.empty() && item.back() == ' ') item.pop_back();
    }
    Add(AnsiString(item));
    if (i < s.size() && s[i] == ',') {
      ++i;
      // A comma at the very end stands before one more, empty item, which the loop would not
      // reach: "a," gives "a" and an empty string.
      if (i == s.size()) Add(AnsiString());
    }
  }
  EndUpdate();
}

AnsiString TStrings::Names(int index) const {
  const AnsiString s = Get(index);
  const int p = s.Pos("=");
  // Pos counts from 1 and finds the first "=", so "key=1=2" has the name "key"; an entry without
  // the sign has an empty name.
  return p > 0 ? s.SubString(1, p - 1) : AnsiString();
}

int TStrings::IndexOfName(const AnsiString& name) const {
  const AnsiString up = AnsiUpperCase(name);
  for (int i = 0; i < Count(); ++i) {
    const AnsiString s = Get(i);
    const int p = s.Pos("=");
    if (p > 0 && AnsiUpperCase(s.SubString(1, p - 1)) == up) return i;
  }
  return -1;
}

AnsiString TStrings::Values(const AnsiString& name) const {
  const int i = IndexOfName(name);
  // A missing name and an entry with nothing after its "=" both answer an empty string;
  // IndexOfName tells them apart.
  if (i < 0) return AnsiString();
  const AnsiString s = Get(i);
  return s.SubString(s.Pos("=") + 1, s.Length());
}

void TStrings::SetValue(const AnsiString& name, const AnsiString& value) {
  const int i = IndexOfName(name);
  // Setting an empty value removes the entry, and does nothing when the name is not there.
  if (value.IsEmpty()) {
    if (i >= 0) Delete(i);
  } else if (i >= 0) {
    Put(i, name + "=" + value);
  } else {
    Add(name + "=" + value);
  }
}

void TStrings::LoadFromStream(TStream* stream) {
  // Reading starts at the stream's current position, unlike TMemoryStream::LoadFromStream, which
  // rewinds first. A position past the end counts as no data and leaves the list empty.
  const Int64 size = stream->Size() - stream->Position();
  std::string buf(static_cast<size_t>(std::max<Int64>(0, size)), '\0');
  if (!buf.empty()) stream->ReadBuffer(buf.data(), static_cast<int>(buf.size()));
  SetText(AnsiString(std::move(buf)));
}

void TStrings::SaveToStream(TStream* stream) const {
  const AnsiString t = Text();
  stream->WriteBuffer(t.c_str(), t.Length());
}

void TStrings::LoadFromFile(const AnsiString& fileName) {
  // The deny-write share keeps other streams from changing the file between measuring and reading
  // it.
  TFileStream f(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&f);
}

void TStrings::SaveToFile(const AnsiString& fileName) const {
  TFileStream f(fileName, fmCreate);
  SaveToStream(&f);
}

// ---------------------------------------------------------------------------

void TStringList::CheckIndex(int index, bool allowEnd) const {
  // Insert may also name the place just after the last entry: with three entries, 3 is valid there
  // and 2 is the highest index elsewhere.
  const int limit = allowEnd ? Count() : Count() - 1;
  if (index < 0 || index > limit) throw EListError(AnsiString::Format("Index seznamu je mimo rozsah (%d)", index));
}

void TStringList::Changed() {
  if (OnChange && !Updating()) OnChange(this);
}

AnsiString TStringList::Get(int index) const {
  CheckIndex(index);
  return items_[static_cast<size_t>(index)].text;
}

void TStringList::Put(int index, const AnsiString& s) {
  CheckIndex(index);
  // The entry stays where it is, so in a sorted list the caller has to keep the order that Find
  // depends on.
  items_[static_cast<size_t>(index)].text = s;
  Changed();
}

TObject* TStringList::GetObject(int index) const {
  CheckIndex(index);
  return items_[static_cast<size_t>(index)].object;
}

void TStringList::PutObject(int index, TObject* object) {
  CheckIndex(index);
  // Replacing the object does not count as a change, so OnChange is not called.
  items_[static_cast<size_t>(index)].object = object;
}

void TStringList::Insert(int index, const AnsiString& s) {
  CheckIndex(index, true);
  items_.insert(items_.begin() + index, Item{s, nullptr});
  Changed();
}

void TStringList::Delete(int index) {
  CheckIndex(index);
  items_.erase(items_.begin() + index);
  Changed();
}

void TStringList::Clear() {
  if (items_.empty()) return;
  items_.clear();
  Changed();
}

int TStringList::Compare(const AnsiString& a, const AnsiString& b) const {
  const AnsiString x = CaseSensitive ? a : AnsiUpperCase(a);
  const AnsiString y = CaseSensitive ? b : AnsiUpperCase(b);
  // The order is by byte value, so accented letters of the code page come after Z. Sort and Find
  // must both use it.
  return x.str().compare(y.str()) < 0 ? -1 : (x == y ? 0 : 1);
}

bool TStringList::Find(const AnsiString& s, int& index) const {
  int lo = 0;
  int hi = Count() - 1;
  bool found = false;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    const int c = Compare(items_[static_cast<size_t>(mid)].text, s);
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      if (c == 0) {
        found = true;
        // With dupAccept the search goes on to the first of several equal entries; otherwise lo
        // now exceeds hi and the loop ends. In a b b b c, looking for b answers 1 with dupAccept
        // and 2 without.
        if (Duplicates != dupAccept) lo = mid;
      }
    }
  }
  // On a miss this is where s belongs: "bb" in a b c gives 2, and an empty list gives 0.
  index = lo;
  return found;
}

int TStringList::Add(const AnsiString& s) {
  // Duplicates is consulted in sorted lists alone; an unsorted one appends whatever it is given.
  if (!sorted_) return TStrings::Add(s);
  int index = 0;
  if (Find(s, index)) {
    if (Duplicates == dupIgnore) return index;
    if (Duplicates == dupError) throw EListError("Seznam nepřipouští duplicity");
  }
  // Inserting at the place found keeps the order; an accepted duplicate lands before its equals.
  items_.insert(items_.begin() + index, Item{s, nullptr});
  Changed();
  return index;
}

int TStringList::IndexOf(const AnsiString& s) const {
  if (!sorted_) return TStrings::IndexOf(s);
  int index = 0;
  return Find(s, index) ? index : -1;
}

void TStringList::SetSorted(bool sorted) {
  // Sorting leaves duplicates already in the list, and switching it off leaves the entries as they
  // stand.
  if (sorted && !sorted_) Sort();
  sorted_ = sorted;
}

void TStringList::Sort() {
  // Whole items are moved, so each object stays with its string, and equal strings keep their
  // relative order.
  std::stable_sort(items_.begin(), items_.end(),
                   [this](const Item& a, const Item& b) { return Compare(a.text, b.text) < 0; });
  Changed();
}

void TStringList::CustomSort(const std::function<int(const AnsiString&, const AnsiString&)>& compare) {
  // A negative answer from compare puts a before b. Find expects the order of Compare, so a
  // different one belongs in an unsorted list.
  std::stable_sort(items_.begin(), items_.end(),
                   [&](const Item& a, const Item& b) { return compare(a.text, b.text) < 0; });
  Changed();
}
