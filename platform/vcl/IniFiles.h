// TMemIniFile: INI text in code page 1250, held in memory.
//
// The file is read once when the object is made (or by Rename/SetStrings)
// and written by UpdateFile. Lines are kept as they stand, so a file read
// and written again without changes stays byte for byte the same; a change
// edits only its own line. Section and key names compare without regard to
// letter case. The writer writes beside the file and renames the new file
// in, so a failed save keeps the old file.
//
// Input is outside data: a file above kMaxIniFileSize is not read (the
// object starts empty), and a line is never longer than the file.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/vcl/StringList.h"
#include "platform/vcl/System.h"

class TCustomIniFile : public TObject {
public:
  explicit TCustomIniFile(const AnsiString& fileName) : FFileName(fileName) {}

  const AnsiString& FileName() const { return FFileName; }

  virtual AnsiString ReadString(const AnsiString& section, const AnsiString& ident,
                                const AnsiString& def) const = 0;
  virtual void WriteString(const AnsiString& section, const AnsiString& ident,
                           const AnsiString& value) = 0;
  virtual void ReadSection(const AnsiString& section, TStrings* idents) const = 0;
  virtual void ReadSections(TStrings* sections) const = 0;
  virtual void ReadSectionValues(const AnsiString& section, TStrings* values) const = 0;
  virtual void EraseSection(const AnsiString& section) = 0;
  virtual void DeleteKey(const AnsiString& section, const AnsiString& ident) = 0;
  virtual void UpdateFile() = 0;

  int ReadInteger(const AnsiString& section, const AnsiString& ident, int def) const;
  void WriteInteger(const AnsiString& section, const AnsiString& ident, int value);
  bool ReadBool(const AnsiString& section, const AnsiString& ident, bool def) const;
  void WriteBool(const AnsiString& section, const AnsiString& ident, bool value);
  bool SectionExists(const AnsiString& section) const;
  bool ValueExists(const AnsiString& section, const AnsiString& ident) const;

protected:
  AnsiString FFileName;
};

class TMemIniFile : public TCustomIniFile {
public:
  static constexpr size_t kMaxIniFileSize = 16u << 20;

  // Reads the file when it exists; a missing or unreadable file gives an
  // empty object.
  explicit TMemIniFile(const AnsiString& fileName);

  AnsiString ReadString(const AnsiString& section, const AnsiString& ident,
                        const AnsiString& def) const override;
  void WriteString(const AnsiString& section, const AnsiString& ident,
                   const AnsiString& value) override;
  // The key names of a section, in file order.
  void ReadSection(const AnsiString& section, TStrings* idents) const override;
  // The section names, in file order (each once).
  void ReadSections(TStrings* sections) const override;
  // The "key=value" lines of a section.
  void ReadSectionValues(const AnsiString& section, TStrings* values) const override;
  void EraseSection(const AnsiString& section) override;
  void DeleteKey(const AnsiString& section, const AnsiString& ident) override;
  // Writes the text to FileName (beside it, then renamed in). Raises
  // EFCreateError when the file cannot be written; the old file stays.
  void UpdateFile() override;

  void Clear();
  // The whole text, one line per entry.
  void GetStrings(TStrings* list) const;
  void SetStrings(TStrings* list);
  // Another file name; with reload the object reads that file.
  void Rename(const AnsiString& fileName, bool reload);

  // The text as UpdateFile writes it.
  std::string Text() const;
  // Takes INI text (CR LF, LF or CR ended lines).
  void SetText(std::string_view text);

private:
  struct Line {
    std::string text;
  };
  // Index of the section's header line, -1 when absent.
  int FindSection(const AnsiString& section) const;
  // End (exclusive) of the section that begins at header line h.
  int SectionEnd(int h) const;
  // Index of the key's line within the section, -1 when absent.
  int FindKey(int h, const AnsiString& ident) const;
  void Load();

  std::vector<std::string> FLines;
  std::string FEol = "\r\n";
  bool FFinalEol = true;
};
