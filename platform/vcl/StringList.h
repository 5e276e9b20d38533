// VCL-shaped string lists: TStrings and TStringList.
#pragma once

#include <functional>
#include <vector>

#include "platform/vcl/System.h"

class TStream;

enum TDuplicates { dupIgnore, dupAccept, dupError };

// An ordered list of code-page-1250 strings, each with an attached object
// pointer (not owned), with the "name=value" view of the VCL.
class TStrings : public TObject {
 public:
  virtual int Count() const = 0;
  virtual AnsiString Get(int index) const = 0;
  virtual void Put(int index, const AnsiString& s) = 0;
  virtual TObject* GetObject(int index) const = 0;
  virtual void PutObject(int index, TObject* object) = 0;
  virtual void Insert(int index, const AnsiString& s) = 0;
  virtual void Delete(int index) = 0;
  virtual void Clear() = 0;

  AnsiString operator[](int index) const { return Get(index); }
  AnsiString Strings(int index) const { return Get(index); }
  TObject* Objects(int index) const { return GetObject(index); }

  virtual int Add(const AnsiString& s);
  int AddObject(const AnsiString& s, TObject* object);
  void InsertObject(int index, const AnsiString& s, TObject* object);
  void AddStrings(const TStrings& other);
  void Assign(const TStrings& other);
  virtual int IndexOf(const AnsiString& s) const;
  int IndexOfObject(const TObject* object) const;
  void Move(int from, int to);
  void Exchange(int a, int b);

  // Lines joined with "\r\n" (each line ended by it); setting splits on
  // "\r\n", "\n" or "\r".
  AnsiString Text() const;
  void SetText(const AnsiString& text);
  // Items separated by commas, quoted when they hold blanks, commas or quotes.
  AnsiString CommaText() const;
  void SetCommaText(const AnsiString& text);

  // The "name=value" view.
  AnsiString Names(int index) const;
  AnsiString Values(const AnsiString& name) const;
  void SetValue(const AnsiString& name, const AnsiString& value);
  int IndexOfName(const AnsiString& name) const;

  void BeginUpdate() { ++updateCount_; }
  void EndUpdate() { if (updateCount_ > 0) --updateCount_; }
  bool Updating() const { return updateCount_ > 0; }

  void LoadFromStream(TStream* stream);
  void SaveToStream(TStream* stream) const;
  void LoadFromFile(const AnsiString& fileName);
  void SaveToFile(const AnsiString& fileName) const;

 private:
  int updateCount_ = 0;
};

class TStringList : public TStrings {
 public:
  int Count() const override { return static_cast<int>(items_.size()); }
  AnsiString Get(int index) const override;
  void Put(int index, const AnsiString& s) override;
  TObject* GetObject(int index) const override;
  void PutObject(int index, TObject* object) override;
  void Insert(int index, const AnsiString& s) override;
  void Delete(int index) override;
  void Clear() override;
  int Add(const AnsiString& s) override;
  int IndexOf(const AnsiString& s) const override;

  // Sorted lists keep their order on Add; Find is a binary search.
  bool Sorted() const { return sorted_; }
  void SetSorted(bool sorted);
  TDuplicates Duplicates = dupAccept;
  bool CaseSensitive = false;
  void Sort();
  void CustomSort(const std::function<int(const AnsiString&, const AnsiString&)>& compare);
  bool Find(const AnsiString& s, int& index) const;

  std::function<void(TObject*)> OnChange;

 private:
  struct Item {
    AnsiString text;
    TObject* object = nullptr;
  };
  int Compare(const AnsiString& a, const AnsiString& b) const;
  void CheckIndex(int index, bool allowEnd = false) const;
  void Changed();

  std::vector<Item> items_;
  bool sorted_ = false;
};
