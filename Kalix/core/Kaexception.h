// The class library's exceptions and its failure reports.
//
// EKaException carries a Czech text and the source file and line of the
// place that threw it. The regions of code that must survive any failure
// (reading and writing documents, recovery files) run under KaProtect, which
// keeps the failure in this thread's "last exception" slot while its handler
// runs; the handler then builds an ENextException (what was being done, chained
// to what went wrong) and shows it with ShowExceptionChain, or shows the
// technical report with ShowExceptionReport.
//
// Message boxes of the core go through one interface, IKaMessageSink, that
// the user interface installs; without it the boxes are recorded and printed
// to the error output, so the core runs without a display.
#pragma once

#include <cxxabi.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

#include "Kalix/core/Kastring.h"
#include "platform/vcl/System.h"

// ---------------------------------------------------------------------------
// Message boxes

// Box flags and answers; the values are those of the Windows message box, so
// MB_... and ID... constants may be passed and compared directly.
namespace KaBox {
enum : unsigned {
    Ok = 0x0,
    OkCancel = 0x1,
    AbortRetryIgnore = 0x2,
    YesNoCancel = 0x3,
    YesNo = 0x4,
    RetryCancel = 0x5,
    IconError = 0x10,
    IconQuestion = 0x20,
    IconWarning = 0x30,
    IconInformation = 0x40,
    TaskModal = 0x2000,
};
enum : int {
    IdOk = 1,
    IdCancel = 2,
    IdAbort = 3,
    IdRetry = 4,
    IdIgnore = 5,
    IdYes = 6,
    IdNo = 7,
};
}  // namespace KaBox

// Where the core's message boxes go. Texts are code page 1250.
class IKaMessageSink {
public:
    virtual ~IKaMessageSink() = default;
    // Shows a box and answers the button chosen (KaBox::IdOk ...).
    virtual int ShowMessageBox(const TKaString& text, const TKaString& caption, unsigned flags) = 0;
};

// One box as the default sink recorded it.
struct TKaRecordedBox {
    TKaString Text;
    TKaString Caption;
    unsigned Flags = 0;
};

// The sink in place when the user interface has installed none: records every
// box (thread-safe), prints it to stderr in UTF-8 and answers the box's
// default button (OK, or Yes/Abort/Retry for the other button sets).
class TKaDefaultMessageSink : public IKaMessageSink {
public:
    int ShowMessageBox(const TKaString& text, const TKaString& caption, unsigned flags) override;
    std::vector<TKaRecordedBox> Boxes() const;
    void ClearBoxes();
    // Printing to stderr on or off (on by default).
    void SetPrint(bool print);
};

// Installs the sink (not owned); null restores the default sink. Returns the
// previous sink.
IKaMessageSink* SetKaMessageSink(IKaMessageSink* sink);
IKaMessageSink* GetKaMessageSink();
TKaDefaultMessageSink& KaDefaultMessageSink();

// Shows a box through the installed sink.
int KaMessageBox(const TKaString& text, const TKaString& caption, unsigned flags);
// Called before every box KaMessageBox shows, whatever the sink: the
// controls put away a wait window that would otherwise stand empty behind
// the box (a slot they fill; empty, nothing is done).
using TKaBeforeBoxHook = void (*)();
TKaBeforeBoxHook SetKaBeforeBoxHook(TKaBeforeBoxHook hook);

// ---------------------------------------------------------------------------
// Exceptions

// The library's own error: a Czech message and the throw site.
class EKaException : public Exception {
public:
    // The default argument captures the place of the throw expression.
    EKaException(const TKaString& message,
                 const char* file = __builtin_FILE(), int line = __builtin_LINE());

    const char* File() const { return m_file; }
    int Line() const { return m_line; }

private:
    const char* m_file;
    int m_line;
};

// Throws an EKaException naming this source file and line.
#define KA_THROW(text) throw EKaException((text), __FILE__, __LINE__)

// What this thread's last protected region caught: the counterpart of the
// exception record the Windows library kept. Valid until the next failure
// caught on the same thread.
struct TKaFailureRecord {
    // The failure itself (keeps the exception object alive).
    std::exception_ptr Failure;
    // The dynamic class of the exception ("EKaException", "std::bad_alloc"),
    // or empty when unknown.
    TKaString ClassName;
    // Message of a VCL Exception, what() of a standard exception, else empty.
    TKaString Message;
    // The throw site when the exception carries it (EKaException), else
    // File is empty and Line 0.
    TKaString File;
    int Line = 0;
    // The library's exception object (a VCL Exception) when the failure is
    // one, else null. Points into Failure.
    Exception* Object = nullptr;
    // A standard exception when the failure is one (VCL ones included).
    const std::exception* Standard = nullptr;
};

// Records the exception being handled in this thread's slot. Call only inside
// a catch block. Returns the record.
const TKaFailureRecord& KaRecordCurrentException();
// Records the given failure.
const TKaFailureRecord& KaRecordException(std::exception_ptr failure);
// This thread's slot; null when no failure has been recorded on it.
const TKaFailureRecord* KaLastException();
void KaClearLastException();

// A failure described by what was being done, chained to the failure that
// caused it. Built inside the handler of a protected region: it takes the
// failure of this thread's slot; when that is a library exception object, it
// becomes `Next`.
class ENextException : public Exception {
public:
    explicit ENextException(const TKaString& message);
    ENextException(const ENextException& other);
    ENextException& operator=(const ENextException& other);
    ~ENextException() override;

    // The exception that caused this one, or null. Not owned by this object;
    // kept alive for as long as this object lives.
    Exception* Next() const { return m_next; }
    // Sets the cause explicitly (for code that builds chains itself).
    void SetNext(Exception* next);

    // Short text: up to 255 characters, empty on construction.
    const TKaString& ShortText() const { return m_shortText; }
    void SetShortText(const TKaString& text);

    // The failure this exception describes (class, message, throw site).
    const TKaFailureRecord& Record() const { return m_record; }

private:
    TKaString m_shortText;
    Exception* m_next = nullptr;
    TKaFailureRecord m_record;
};

// The message of a failure as a user reads it: a read error (a damaged or
// cut file, whose message names the program's own items, such as a data
// item's identifier) reads kDamagedFileText; any other failure its message.
extern const char* const kDamagedFileText;
TKaString FailureTextForUser(const std::exception& e);

// The chained text: the messages of the chain (each as FailureTextForUser
// words it) joined by " - ", first character upper-cased.
TKaString ExceptionChainText(const Exception& e);
// Shows that text in an error box captioned "Nastala výjimka".
void ShowExceptionChain(const Exception& e);

// The technical report of a failure: its class, message and throw site.
TKaString ExceptionReportText(const TKaFailureRecord& record);
// Shows the report of the given failure, or of this thread's last one when
// none is given, in an error box captioned "Nastala výjimka".
void ShowExceptionReport(const TKaFailureRecord* record = nullptr);
// For a failure the user can act on (a file that cannot be written): the
// message of a library exception alone, in the same box; any other failure
// gets the report.
void ShowExceptionMessage(const TKaFailureRecord* record = nullptr);

// The protected region: runs `body`; when anything is thrown out of it, the
// failure is recorded in this thread's slot and `onFailure` runs inside the
// handler (it may build an ENextException, show a report, clean up, or
// rethrow with `throw;`). Returns true when the body completed.
template <class Body, class OnFailure>
bool KaProtect(Body&& body, OnFailure&& onFailure)
{
    try {
        body();
        return true;
    } catch (abi::__forced_unwind&) {
        throw;  // thread cancellation must go on unwinding
    } catch (...) {
        KaRecordCurrentException();
        onFailure();
        return false;
    }
}
