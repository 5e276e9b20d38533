// TKaReporter: the report engine. It fills RTF templates, chosen through
// the output profiles, from data objects and registered functions and hands
// the finished report back as an RTF stream.
//
// Templates are formatted text whose commands are written as hidden text:
//   [name] [name|flags] [name|one,few,many] [^a,b] check(name[, N|BN|RN])
//   if(name) if(fce(a[, b])) else endif for(var, [iterator,] list) endfor[-]
//   func(fce) include(template) include([item]) endtemplate
//   # & @ § (prefixes)  * / , (symbols)  <comment>
// Each template is pre-processed once (its style sheet renumbered), its
// commands decoded into TBookMarkItem records and replaced by marker objects
// of the rich-text model, and kept in the template cache. A run walks the
// template area from marker to marker, copying the text between them into
// the output and executing each command.
//
// The engine works on documents of the rich-text model only; it needs no
// widget and no display.
//
// Use by the application:
//   start-up      reporter->InitProfiles(true, false);  // "sysprof.dat" + "sysvar.rtf"
//                 reporter->InsertFuncFce / InsertIfFce / InsertForFce, SetIndexMask
//                 reporter->MessagePump = <handle pending events, user input held back>
//   a report      reporter->NumberChars = <print options>; reporter->SetIdProfilu(<"Profil">);
//                 reporter->InsertDataObj(object) ...;
//                 TMemoryStream* rtf = reporter->ProcessTemplates("name");  // caller frees; null: nothing
//   the editor    works on *Profiles(), then SaveProfiles(true) and Clear(), or
//                 DeleteProfiles() and InitProfiles(true, false) to discard.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kadefs.h"
#include "Kalix/core/Kastring.h"
#include "Kalix/richtext/KaProfile.h"
#include "Kalix/richtext/KaReportData.h"
#include "Kalix/richtext/KaReportFormat.h"
#include "platform/richedit/RichDocument.h"
#include "platform/vcl/Classes.h"

// Command kinds.
enum : unsigned char {
    QVC_FIELD = 1,
    QVC_SUFFIX = 2,
    QVC_CHECK = 3,
    QVC_IF = 4,
    QVC_ELSE = 5,
    QVC_ENDIF = 6,
    QVC_FOR = 7,
    QVC_ENDFOR = 8,
    QVC_FUNC = 9,
    QVC_INCLUDE = 10,
    QVC_PREFIX = 11,
    QVC_SYMBOL = 12,
    QVC_ENDTEMPLATE = 13,
    QVC_INDEX = 14,
    QVC_COMMENT = 15,
};

// One decoded command.
struct TBookMarkItem {
    std::int32_t Id = -1;
    unsigned char Kind = 255;
    std::uint32_t Flags = 0;
    std::int32_t Number = -1;     // digit / check number; for if, else, for: position of the linked closing marker
    std::uint32_t Partner = 0;    // id + 1 of the linked closing command; 0 while unlinked
    std::unique_ptr<char[]> Text1, Text2, Text3, Text4;

    const char* T1() const { return Text1.get(); }
    const char* T2() const { return Text2.get(); }
    const char* T3() const { return Text3.get(); }
    const char* T4() const { return Text4.get(); }
};

// One loaded template.
struct TTemplateItem {
    std::unique_ptr<char[]> Name;
    std::uint32_t Start = 0;
    std::uint32_t Length = 0;
};

// Contents of one merge field, filled by the MailMergeEvent handler.
typedef richedit::TMergeContents TKaMergeContents;
typedef std::function<void(TObject* Sender, const TKaString& inspname, TKaMergeContents& Contents,
                           TDataStack& DataStack)>
    TKaReportMailMergeEvent;

class TKaReporter : public TComponent {
public:
    explicit TKaReporter(TComponent* owner);
    ~TKaReporter() override;

    // --- Published properties ---------------------------------------------
    AnsiString ProfileFileName;
    AnsiString UserProfileFileName;
    AnsiString VariantFileName;
    AnsiString UserVariantFileName;
    int IdAktualnihoProfilu() const { return m_idProfilu; }
    TKaReportMailMergeEvent MailMergeEvent;

    // Number characters and money suffix, set before each report.
    TKaRepNumberChars NumberChars;

    // Lets pending events through at every include. The application
    // installs one that holds user input back (a run must not be changed
    // from the keyboard or mouse while it is under way); none by default.
    std::function<void()> MessagePump;

    // Folder of the program's files (sysprof.dat, sysvar.rtf, emptyvar.rtf);
    // the program folder unless set.
    TKaString ProgramDir;

    // --- Data and registries -----------------------------------------------
    void InsertDataObj(TKaDataObject* object);
    void InsertIfFce(TKaIfFce fce, const char* name);
    void InsertFuncFce(TKaFuncFce fce, const char* name);
    void InsertForFce(TKaForFce fce, const char* name);
    TKaIfFce FindIfFce(const char* name) const;
    TKaFuncFce FindFuncFce(const char* name) const;
    TKaForFce FindForFce(const char* name) const;
    TDataStack& DataStack() { return m_stack; }
    void SetIndexMask(const char* mask);
    const TKaString& IndexMask() const { return m_mask; }
    void GetIndexResult(TKaString& out, const char* list);

    // --- Templates ------------------------------------------------------------
    TTemplateItem* InsertTemplate(const char* name);
    TTemplateItem* LoadOneTemplate(const char* name);
    // The pre-processed RTF of the template (the caller frees it), or null.
    TMemoryStream* PreLoadTemplate(const char* name);
    virtual void UpdateStyles(TMemoryStream* body);
    // Decodes the command at the front of the text (see the source).
    std::unique_ptr<TBookMarkItem> DecodeCommand(TKaString& text, unsigned long& count);
    // One argument at the cursor (a new array the caller frees with
    // delete[]); the cursor is left on the delimiter.
    static char* _GetString(const char*& cursor);
    // Adds the field flags at the cursor to the item.
    static void _DecodeFieldFlag(const char*& cursor, TBookMarkItem* item);
    void _NormalizeNumber(TKaString& text, bool noGrouping, bool) const
    {
        KaRepNormalizeNumber(text, noGrouping, NumberChars);
    }
    void _NormalizeExpression(TKaString& text) const { KaRepNormalizeExpression(text, NumberChars); }
    // The merge callback of rich values: hands the field to MailMergeEvent
    // with the data stack.
    void MailMergeFce(TObject* Sender, const TKaString& name, TKaMergeContents& Contents);
    TTemplateItem* GetTemplateDesc(const char* name) const;
    TBookMarkItem* FindBMItem(unsigned long id) const;
    std::size_t CommandCount() const { return m_commands.size(); }
    const richedit::TRichDocument& TemplateArea() const { return m_area; }

    // Marker names: five characters for an id, and back.
    static std::string MarkerName(std::uint32_t id);
    static std::uint32_t MarkerId(const std::string& name);
    // The renumbering of a template's style sheet (see the source); raises
    // EKaException for a style sheet whose braces do not close.
    static std::string RenumberStyles(const std::string& rtf, const char* name);

    // --- Processing ---------------------------------------------------------------
    // The finished report as RTF in a new stream (the caller frees it),
    // positioned after its last byte; null when a run is under way or the
    // template is not available.
    TMemoryStream* ProcessTemplates(const char* name);
    bool Busy() const { return m_busy; }
    // Diagnostics of the last load and run (unknown commands, unresolved
    // names); shown to nobody.
    const std::vector<TKaString>& Diagnostics() const { return m_diag; }
    void ClearDiagnostics() { m_diag.clear(); }

    // --- Output profiles ---------------------------------------------------------
    TSouborProfilu* Profiles() const { return m_store.get(); }
    void SetIdProfilu(int id);
    SelItem* CreateProfilesSelItem();
    static void DestroyProfilesSelItem(SelItem* table);
    TMemoryStream* dejRtfVarianty(const char* templateName);
    void DeleteProfiles();
    // Drops the loaded templates and their commands (not during a run).
    void Clear();
    void InitProfiles(bool systemOnly, bool bodiesInFiles);
    bool SaveProfiles(bool system);
    // The earliest layout (every record with its id), for the starter's
    // tools; never used by the main program's reader.
    void InitProfilesPONOVU(bool systemOnly, bool bodiesInFiles);
    bool SaveProfilesPONOVU(bool system);
    // The layout without ids.
    bool SaveProfilesOld(bool system);
    // Whether the last InitProfiles read the system (or user) pair whole; a
    // pair that was not is never saved over its files. The message for the
    // user names the damaged file and what was wrong (empty when none).
    bool ProfilesReadWhole(bool system) const { return system ? m_systemWhole : m_userWhole; }
    const TKaString& ProfileLoadError() const { return m_profileError; }

    // Where the system pair is read from (forWriting false) or written to.
    // The program folder while it is writable; otherwise the data folder,
    // which is also read from once it holds a profile file.
    TKaString SystemProfilePath(bool forWriting = false) const;
    TKaString SystemVariantPath(bool forWriting = false) const;
    // The folder of the system pair (with a trailing separator).
    static TKaString ProfileFolder(const TKaString& programDir, const TKaString& dataDir, bool programWritable,
                                   bool dataHasProfile, bool forWriting);

private:
    struct TRun;
    void initProfiles(bool systemOnly, bool bodiesInFiles, bool earliest);
    bool saveProfiles(bool system, TProfileLayout layout);
    bool loadMissingBodies();

    // Processing helpers.
    void copyText(std::uint32_t to, std::uint32_t from);
    richedit::TAttr commandAttr(std::uint32_t markerPos);
    void prepareValue(std::uint32_t markerPos);
    void insertText(const std::string& text, const richedit::TAttr& attr);
    // Whether the template has a paragraph end at `pos`; whether the output
    // stands at the start of an empty paragraph.
    bool includeEndsLine(std::uint32_t pos) const;
    bool outputAtParagraphStart() const;
    void insertUnit(const char* unit, const richedit::TAttr& attr);
    void writeField(const TBookMarkItem& c, std::uint32_t markerPos);
    void writePlural(const TBookMarkItem& c, std::uint32_t markerPos);
    void writeCheck(const TBookMarkItem& c, std::uint32_t markerPos);
    void writeRich(const TKaRichTextStorage* value, std::uint32_t markerPos);
    void writePicture(const class TKaFile* file, std::uint32_t markerPos);
    bool evaluate(const TBookMarkItem& c);
    void replacePlaceholders(std::uint32_t fromPar);
    void appendChunkToFinal();
    void resetCopyState();
    bool readMarker(std::uint32_t pos, std::uint32_t ref, TBookMarkItem*& cmd);

    int m_idProfilu = 0;
    std::unique_ptr<TSouborProfilu> m_store;
    bool m_systemWhole = true;
    bool m_userWhole = true;
    TKaString m_profileError;

    richedit::TRichDocument m_area;     // template area
    richedit::TRichDocument m_chunk;    // output chunk
    richedit::TRichDocument m_scratch;  // rich-value scratch
    richedit::TRichDocument m_final;    // final document
    richedit::TCopyState m_copy;        // join, last pass and table state of the output chunk

    std::vector<std::unique_ptr<TBookMarkItem>> m_commands;   // in id order
    std::map<std::uint32_t, TBookMarkItem*> m_byId;
    std::uint32_t m_serial = 0;
    std::vector<std::unique_ptr<TTemplateItem>> m_cache;
    std::vector<std::string> m_loading;                       // templates being loaded or run (include chain)

    TDataStack m_stack;
    TKaString m_mask;
    std::vector<std::pair<std::string, TKaIfFce>> m_ifs;
    std::vector<std::pair<std::string, TKaFuncFce>> m_funcs;
    std::vector<std::pair<std::string, TKaForFce>> m_fors;

    bool m_busy = false;
    std::vector<TKaString> m_diag;
};

// Most passes of one loop: an iterator that never reaches its last element
// ends there.
constexpr std::uint32_t KA_REP_MAX_LOOP_PASSES = 1000000;
// Deepest nesting of includes in one run.
constexpr int KA_REP_MAX_INCLUDE_DEPTH = 32;
// Limits of pictures taken from File items.
constexpr std::uint32_t KA_REP_MAX_PICTURE_BYTES = 32u << 20;
constexpr std::int32_t KA_REP_MAX_PICTURE_SIDE = 20000;
