// The program options as the shell reads and writes them.
//
// The shell does not know how the options are stored: it asks the one
// installed IShellOptions. The options store installs its own implementation
// at start-up (SetShellOptions); until then, and in tests, an in-memory set
// with the documented defaults answers (TShellMemoryOptions).
//
// Groups are named by their keys ("Adresar", "Program", "User" ...); items by
// their keys, an element of an array item as "Key.#n" (for example
// "MRU List.#0"). A getter of an item the store does not know answers the
// type's empty value (false, 0, 0.0, empty text).
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Kalix/core/Kastring.h"
#include "platform/vcl/System.h"

class TKaDataObject;

class IShellOptions {
public:
    virtual ~IShellOptions() = default;
    virtual bool GetBool(const char* group, const char* item) = 0;
    virtual void SetBool(const char* group, const char* item, bool value) = 0;
    virtual std::uint8_t GetByte(const char* group, const char* item) = 0;
    virtual void SetByte(const char* group, const char* item, std::uint8_t value) = 0;
    virtual std::uint32_t GetDword(const char* group, const char* item) = 0;
    virtual void SetDword(const char* group, const char* item, std::uint32_t value) = 0;
    virtual double GetDouble(const char* group, const char* item) = 0;
    virtual void SetDouble(const char* group, const char* item, double value) = 0;
    virtual TKaString GetString(const char* group, const char* item) = 0;
    virtual void SetString(const char* group, const char* item, const TKaString& value) = 0;
    // The data object of a whole group (for sub-objects such as "Znalec" of
    // "User"); none when the store has no data object for it.
    virtual TKaDataObject* GetGroupObject(const char* group) = 0;
};

// The installed options; the in-memory defaults when none is installed.
IShellOptions& ShellOptions();
// Installs the options (not owned); none restores the in-memory set.
// Answers the previous one (none for the in-memory set).
IShellOptions* SetShellOptions(IShellOptions* options);

// In-memory options with the defaults of the items the shell reads:
// "Program": "Auto save" true, "Required name" true, "Interval AS" 5.0,
// "Last Save Time" 0xFFFFFFFF (no value), "Enable LOG" false, "LOG file"
// program folder + "Vestora.log", "Format stranky" 2, "MRU List.#0".."#9"
// empty; "Adresar": "Adresar" and "Adresar open" DefaultDocumentFolder().
// Reset() restores them.
class TShellMemoryOptions : public IShellOptions {
public:
    TShellMemoryOptions();
    void Reset();
    bool GetBool(const char* group, const char* item) override;
    void SetBool(const char* group, const char* item, bool value) override;
    std::uint8_t GetByte(const char* group, const char* item) override;
    void SetByte(const char* group, const char* item, std::uint8_t value) override;
    std::uint32_t GetDword(const char* group, const char* item) override;
    void SetDword(const char* group, const char* item, std::uint32_t value) override;
    double GetDouble(const char* group, const char* item) override;
    void SetDouble(const char* group, const char* item, double value) override;
    TKaString GetString(const char* group, const char* item) override;
    void SetString(const char* group, const char* item, const TKaString& value) override;
    TKaDataObject* GetGroupObject(const char*) override { return nullptr; }

private:
    static std::string Key(const char* group, const char* item);
    std::map<std::string, double> m_numbers;
    std::map<std::string, TKaString> m_texts;
};

// The folder documents are saved to and opened from until the user chooses
// another: "POSUDKY" in the user's documents folder (on Linux the program
// folder is not the user's to write).  No trailing separator.
TKaString DefaultDocumentFolder();
// Before a document folder is offered or written to: the default folder is
// created when it is missing (a folder the user chose is left as it is).
// Answers whether the folder exists afterwards.
bool PrepareDocumentFolder(const TKaString& folder);

// The running version as text ("1.5.76"), for the main window's caption.
// The version record installs its text here; until then the text below.
AnsiString ShellVersionText();
void SetShellVersionText(const AnsiString& text);

// The in-memory set itself (what ShellOptions answers without another).
TShellMemoryOptions& ShellMemoryOptions();
