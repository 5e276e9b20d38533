// The library's exceptions, the failure slot and the failure boxes.
#include "Kalix/core/Kaexception.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <typeinfo>

#include "platform/win/Codepage.h"

// ---------------------------------------------------------------------------
// Message boxes

namespace {

// State shared by every TKaDefaultMessageSink object, so boxes shown through one are listed by
// another. The lock guards both the list and the print flag.
struct DefaultSinkState {
    mutable std::mutex lock;
    std::vector<TKaRecordedBox> boxes;
    bool print = true;
};

// Built on first use, so a box shown during static initialisation already finds it.
DefaultSinkState& sinkState()
{
    static DefaultSinkState state;
    return state;
}

// Null stands for the default sink; GetKaMessageSink makes the substitution.
std::atomic<IKaMessageSink*> gSink{nullptr};

// The answer of the box's default button.
int defaultAnswer(unsigned flags)
{
    static const int kButtons[6][3] = {
        {KaBox::IdOk, KaBox::IdOk, KaBox::IdOk},
        {KaBox::IdOk, KaBox::IdCancel, KaBox::IdCancel},
        {KaBox::IdAbort, KaBox::IdRetry, KaBox::IdIgnore},
        {KaBox::IdYes, KaBox::IdNo, KaBox::IdCancel},
        {KaBox::IdYes, KaBox::IdNo, KaBox::IdNo},
        {KaBox::IdRetry, KaBox::IdCancel, KaBox::IdCancel},
    };
    // The low four bits pick the row and the next-but-one four bits the column. Flags 0x104 give
    // set 4 and def 1, so IdNo. Rows with fewer than three buttons repeat their last one, so 0x201
    // answers IdCancel.
    const unsigned set = flags & 0xF;
    const unsigned def = (flags >> 8) & 0xF;  // MB_DEFBUTTON2 = 0x100, 3 = 0x200
    if (set > 5)
        return KaBox::IdOk;
    return kButtons[set][def > 2 ? 0 : def];
}

}  // namespace

// Records the box and answers at once, without waiting for a user. The list grows until ClearBoxes
// is called, even with printing off.
int TKaDefaultMessageSink::ShowMessageBox(const TKaString& text, const TKaString& caption, unsigned flags)
{
    DefaultSinkState& st = sinkState();
    bool print;
    {
        std::lock_guard<std::mutex> guard(st.lock);
        TKaRecordedBox box;
        box.Text = text;
        box.Caption = caption;
        box.Flags = flags;
        st.boxes.push_back(box);
        // The flag is copied under the lock so that the slower conversion and output below run
        // without holding it.
        print = st.print;
    }
    if (print) {
        // The texts are held in code page 1250, while stderr is given UTF-8.
        const std::string c = Cp1250ToUtf8(std::string_view(caption.c_str(), caption.Length()));
        const std::string t = Cp1250ToUtf8(std::string_view(text.c_str(), text.Length()));
        std::fprintf(stderr, "[%s] %s\n", c.c_str(), t.c_str());
    }
    return defaultAnswer(flags);
}

// Returns a copy made under the lock, so the caller can walk it while other threads show boxes.
std::vector<TKaRecordedBox> TKaDefaultMessageSink::Boxes() const
{
    DefaultSinkState& st = sinkState();
    std::lock_guard<std::mutex> guard(st.lock);
    return st.boxes;
}

void TKaDefaultMessageSink::ClearBoxes()
{
    DefaultSinkState& st = sinkState();
    std::lock_guard<std::mutex> guard(st.lock);
    st.boxes.clear();
}

void TKaDefaultMessageSink::SetPrint(bool print)
{
    DefaultSinkState& st = sinkState();
    std::lock_guard<std::mutex> guard(st.lock);
    st.print = print;
}

TKaDefaultMessageSink& KaDefaultMessageSink()
{
    static TKaDefaultMessageSink sink;
    return sink;
}

// Null restores the default sink. The result is never null and can be passed back later to restore
// the former sink. The sink is not owned here and must live as long as it is installed.
IKaMessageSink* SetKaMessageSink(IKaMessageSink* sink)
{
    IKaMessageSink* old = gSink.exchange(sink);
    return old ? old : &KaDefaultMessageSink();
}

IKaMessageSink* GetKaMessageSink()
{
    IKaMessageSink* sink = gSink.load();
    return sink ? sink : &KaDefaultMessageSink();
}

namespace {
std::atomic<TKaBeforeBoxHook> gBeforeBox{nullptr};
}  // namespace

TKaBeforeBoxHook SetKaBeforeBoxHook(TKaBeforeBoxHook hook)
{
    return gBeforeBox.exchange(hook);
}

int KaMessageBox(const TKaString& text, const TKaString& caption, unsigned flags)
{
    // The hook is loaded once into a local, so another thread clearing it between the test and the
    // call does no harm. It runs on the calling thread before the sink.
    if (TKaBeforeBoxHook before = gBeforeBox.load())
        before();
    return GetKaMessageSink()->ShowMessageBox(text, caption, flags);
}

// ---------------------------------------------------------------------------
// EKaException

EKaException::EKaException(const TKaString& message, const char* file, int line)
    : Exception(AnsiString(message)), m_file(file ? file : ""), m_line(line)
{
}

// ---------------------------------------------------------------------------
// The failure slot

namespace {

// Each thread has its own slot, so a failure recorded on one thread is not seen by another.
thread_local std::unique_ptr<TKaFailureRecord> tLast;

TKaString demangledCurrentType()
{
    // Works only while an exception is being handled; otherwise there is no type and the text is
    // empty.
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (!type)
        return TKaString();
    int status = 0;
    char* name = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
    TKaString result(status == 0 && name ? name : type->name());
    // The demangler allocates the name with malloc, so it is released with free, which also
    // accepts the null of a failed call.
    std::free(name);
    return result;
}

// Fills a record from the exception being handled.
void describeCurrent(TKaFailureRecord& record)
{
    record.ClassName = demangledCurrentType();
    try {
        // Rethrowing lets the catch clauses sort the exception by type, so this must run inside a
        // handler. EKaException comes before Exception, its base, or the file and line would be
        // lost.
        throw;
    } catch (const EKaException& e) {
        // Object and Standard point into the exception itself, which stays alive through the
        // record's Failure.
        record.Object = const_cast<EKaException*>(&e);
        record.Standard = &e;
        record.Message = e.Message;
        record.File = e.File();
        record.Line = e.Line();
    } catch (const Exception& e) {
        record.Object = const_cast<Exception*>(&e);
        record.Standard = &e;
        record.Message = e.Message;
    } catch (const std::exception& e) {
        // Object stays null here, which later makes ShowExceptionMessage choose the technical
        // report.
        record.Standard = &e;
        record.Message = e.what();
    } catch (...) {
    }
}

}  // namespace

// A null failure still replaces the slot, with an empty record. The returned reference is good
// until this thread next records or clears a failure.
const TKaFailureRecord& KaRecordException(std::exception_ptr failure)
{
    auto record = std::make_unique<TKaFailureRecord>();
    record->Failure = failure;
    if (failure) {
        try {
            // Makes the failure the one being handled, as describeCurrent requires.
            std::rethrow_exception(failure);
        } catch (...) {
            describeCurrent(*record);
        }
    }
    tLast = std::move(record);
    return *tLast;
}

const TKaFailureRecord& KaRecordCurrentException()
{
    return KaRecordException(std::current_exception());
}

const TKaFailureRecord* KaLastException() { return tLast.get(); }

void KaClearLastException() { tLast.reset(); }

// ---------------------------------------------------------------------------
// ENextException

ENextException::ENextException(const TKaString& message) : Exception(AnsiString(message))
{
    // The failure must be recorded before this object is built, or the chain stays empty. The
    // copied record shares ownership of the earlier exception, so m_next stays valid after the
    // slot changes. It is null when the recorded failure was not an Exception.
    if (const TKaFailureRecord* last = KaLastException()) {
        m_record = *last;
        m_next = m_record.Object;
    }
}

ENextException::ENextException(const ENextException& other)
    : Exception(other), m_shortText(other.m_shortText), m_next(other.m_next), m_record(other.m_record)
{
}

ENextException& ENextException::operator=(const ENextException& other)
{
    if (this != &other) {
        Exception::operator=(other);
        m_shortText = other.m_shortText;
        m_next = other.m_next;
        m_record = other.m_record;
    }
    return *this;
}

ENextException::~ENextException() = default;

// Leaves m_record alone, so the caller must keep next alive as long as the chain is used.
void ENextException::SetNext(Exception* next) { m_next = next; }

void ENextException::SetShortText(const TKaString& text)
{
    m_shortText = text;
    m_shortText.Cut(255);
}

// ---------------------------------------------------------------------------
// Reports

const char* const kDamagedFileText = "soubor je poškozený nebo neúplný";

TKaString FailureTextForUser(const std::exception& e)
{
    // Tested first, so a read failure shows the fixed text about a damaged file instead of its own
    // message.
    if (dynamic_cast<const EReadError*>(&e))
        return TKaString(kDamagedFileText);
    if (const auto* ve = dynamic_cast<const Exception*>(&e))
        return TKaString(ve->Message.c_str());
    return TKaString(e.what());
}

// Joins the texts from the outermost exception inwards: a failure A whose next is B gives "A - B"
// before the final case change. The walk ends at the first exception that is no ENextException or
// has no next.
TKaString ExceptionChainText(const Exception& e)
{
    TKaString text(FailureTextForUser(e));
    const Exception* current = &e;
    // A chain is short; the bound only guards against a chain that loops.
    for (int depth = 0; depth < 64; ++depth) {
        const ENextException* chained = dynamic_cast<const ENextException*>(current);
        if (!chained || !chained->Next())
            break;
        current = chained->Next();
        text += " - ";
        text += FailureTextForUser(*current);
    }
    text.ToUpper(0);
    return text;
}

void ShowExceptionChain(const Exception& e)
{
    try {
        KaMessageBox(ExceptionChainText(e), "Nastala výjimka", KaBox::IconError | KaBox::TaskModal);
    } catch (...) {
        // a report is the end of the failure path and never raises
    }
}

TKaString ExceptionReportText(const TKaFailureRecord& record)
{
    TKaString text;
    text += "  Exception Class:        \t";
    text += record.ClassName.IsEmpty() ? TKaString("(unknown)") : record.ClassName;
    text += "\n";
    if (!record.Message.IsEmpty()) {
        text += "  Message: ";
        text += record.Message;
        text += "\n\n";
    }
    // Only the EKaException branch of describeCurrent fills File, so other failures get no source
    // lines.
    if (!record.File.IsEmpty()) {
        text += "  Source File:            \t";
        text += record.File;
        text += "\n";
        TKaString line;
        line.PrintF("  Source Line:            \t%d\n", record.Line);
        text += line;
    }
    return text;
}

void ShowExceptionReport(const TKaFailureRecord* record)
{
    try {
        if (!record)
            record = KaLastException();
        // With nothing recorded on this thread the box still appears, built from an empty record
        // and naming the class "(unknown)".
        const TKaFailureRecord empty;
        KaMessageBox(ExceptionReportText(record ? *record : empty), "Nastala výjimka",
                     KaBox::IconError | KaBox::TaskModal);
    } catch (...) {
        // a report is the end of the failure path and never raises
    }
}

// Null means this thread's last recorded failure. A library exception with an empty message also
// goes to the report, so the user does not get a blank box.
void ShowExceptionMessage(const TKaFailureRecord* record)
{
    if (!record)
        record = KaLastException();
    // The library's own exceptions carry the user's text; anything else
    // (a standard exception, an unknown one) gets the technical report.
    if (!record || !record->Object || record->Message.IsEmpty()) {
        ShowExceptionReport(record);
        return;
    }
    try {
        KaMessageBox(record->Message, "Nastala výjimka", KaBox::IconError | KaBox::TaskModal);
    } catch (...) {
        // a report is the end of the failure path and never raises
    }
}
