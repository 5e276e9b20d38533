#include "shell/ObjectValuation.h"

#include <algorithm>
#include <memory>

#include "Kalix/core/Kaconsistlist.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kastream.h"
#include "Kalix/richtext/KaReporter.h"
#include "Kalix/richtext/KaRichText.h"
#include "model/MethodPriceResult.h"
#include "model/Posudek.h"
#include "model/ReviewView.h"
#include "reports/ReportContext.h"
#include "shell/FMainWindow.h"
#include "shell/FObjekt.h"
#include "shell/Options.h"
#include "shell/OutputCommands.h"
#include "shell/ReportBuild.h"
#include "shell/StartupMainWindow.h"
#include "shell/StatusPanels.h"

namespace {

// The object and method record of the method's template. It refers to the
// review's object and method and never owns them: the references are
// cleared before it goes.
class TObjectMethodRecord {
public:
    TObjectMethodRecord(TKaObject* object, TKaMethod* method) : FData(&DC_OBJ_TMP)
    {
        FData.SetBasic("Object", object);
        FData.SetBasic("Method", method);
    }
    ~TObjectMethodRecord()
    {
        FData.SetBasic("Object", nullptr);
        FData.SetBasic("Method", nullptr);
    }
    TObjectMethodRecord(const TObjectMethodRecord&) = delete;
    TObjectMethodRecord& operator=(const TObjectMethodRecord&) = delete;
    TKaDataObject* Data() { return &FData; }

private:
    TKaDataClassObject FData;
};

void valueFromSideBar(TFObjekt* window) { ValueObjectWindow(StartupMainWindow(), window); }

// Runs the method's template over the print options, the object and method
// record, the object's data, the method's input and its result; what is
// pushed for this report leaves the engine's stack with it. None when the
// template produced nothing.
TMemoryStream* RunMethodReport(TKaReporter& reporter, TKaMethod* method, TKaDataObject* print,
                               TKaDataObject* result)
{
    TObjectMethodRecord record(method->GetObject(), method);
    TDataStack& stack = reporter.DataStack();
    const std::size_t depth = stack.Depth();
    if (print)
        reporter.InsertDataObj(print);
    reporter.InsertDataObj(record.Data());
    if (TKaObject* object = method->GetObject())
        reporter.InsertDataObj(object->GetData());
    reporter.InsertDataObj(method->GetInputData());
    if (result)
        reporter.InsertDataObj(result);
    std::unique_ptr<TMemoryStream> rtf;
    try {
        rtf.reset(RunReport(reporter, method->GetVariant()->TemplateName));
    } catch (...) {
        stack.UnwindTo(std::min(depth, stack.Depth()));
        throw;
    }
    stack.UnwindTo(std::min(depth, stack.Depth()));
    return rtf.release();
}

}  // namespace

TViewedMethod::TViewedMethod(TKaMethod* live)
{
    if (!live)
        return;
    TKaReview* review = live->GetReview();
    if (!review) {
        m_method = live;
        return;
    }
    m_view = std::make_unique<TReviewView>(TReviewView::Of(*review));
    m_method = m_view->Counterpart(live);
    TKaObject* owner = live->GetObject();
    if (m_method || !owner)
        return;
    m_alone.reset(TKaObject::CopyObj(owner));
    auto* copy = dynamic_cast<TKaObject*>(m_alone.get());
    for (unsigned short m = 0; copy && m < owner->GetMethodCount() && m < copy->GetMethodCount(); ++m)
        if (owner->GetMethod(m) == live)
            m_method = copy->GetMethod(m);
}

TViewedMethod::~TViewedMethod() = default;

namespace {

// The calculation of the method into a result record of its own and its
// template's report, read from its start; the status bar's record is told
// the window the method is valued in (none for a document of its own), and
// the bar shows it.
std::unique_ptr<TMemoryStream> calculatedReport(TFMainWindow* main, TKaForm* window, TKaMethod* method)
{
    TKaMVariant* variant = method ? method->GetVariant() : nullptr;
    if (!main || !main->KaReporter1 || !main->KaRichText1 || !variant)
        return nullptr;

    // A result record of its own: the method's stored data are the
    // calculation's business alone.
    std::unique_ptr<TKaDataClassObject> result(variant->ResultClass ? new TKaDataClassObject(variant->ResultClass)
                                                                     : nullptr);
    if (variant->Calculation) {
        // A unit of the method valued before is no unit of this one.
        StatusRecord.QuantityUnit = nullptr;
        variant->Calculation(method, StatusRecord, result.get());
        SetStatusRecordWindow(window);
        if (window)
            TFMainWindow::UpdateStatusBar(main, StatusRecord);
    }
    if (!variant->TemplateName || !*variant->TemplateName)
        return nullptr;

    TKaReporter* reporter = main->KaReporter1;
    TKaDataObject* print = GetOptionGroup(OG_PRINT);
    PrepareReporter(reporter);
    std::unique_ptr<TMemoryStream> rtf(RunMethodReport(*reporter, method, print, result.get()));
    if (rtf)
        rtf->SetPosition(0);
    return rtf;
}

// The method's report in the main window's rich text.
bool buildMethodReport(TFMainWindow* main, TKaForm* window, TKaMethod* method)
{
    std::unique_ptr<TMemoryStream> rtf = calculatedReport(main, window, method);
    if (!rtf)
        return false;
    TKaRichText* text = main->KaRichText1;
    text->Editor()->Clear();
    text->Editor()->BaseLoadFromStream(rtf.get());
    text->Editor()->ReformatAll();
    return true;
}

// The figures the calculation on the view filled, shown by the window's
// frames; the document keeps what it stores.
void objectValuationShowCalculated(TKaForm* window, TKaMethod* live, TKaMethod* calculated)
{
    if (window && live && calculated)
        ShowCalculatedFigures(window, live->GetInputData(), CopyOfCalculatedInput(calculated));
}

}  // namespace

std::shared_ptr<TKaDataObject> CopyOfCalculatedInput(TKaMethod* calculated)
{
    auto* input = calculated ? dynamic_cast<TKaDataClassObject*>(calculated->GetInputData()) : nullptr;
    if (!input || !input->GetDataClass())
        return nullptr;
    return std::make_shared<TKaDataClassObject>(*input);
}

std::shared_ptr<TKaDataObject> CalculatedInputOf(TKaMethod* live)
{
    TKaMVariant* variant = live ? live->GetVariant() : nullptr;
    if (!variant || !variant->Calculation)
        return nullptr;
    try {
        TViewedMethod seen(live);
        TKaMethod* method = seen.Method();
        if (!method || method == live)
            return nullptr;
        // A method the view reads back otherwise (a variant the catalogue
        // does not list) is not calculated in its place.
        auto* liveInput = dynamic_cast<TKaDataClassObject*>(live->GetInputData());
        auto* seenInput = dynamic_cast<TKaDataClassObject*>(method->GetInputData());
        if (method->GetVariant() != variant || !liveInput || !seenInput ||
            liveInput->GetDataClass() != seenInput->GetDataClass())
            return nullptr;
        MethodPriceResult record;
        std::unique_ptr<TKaDataClassObject> result(
            variant->ResultClass ? new TKaDataClassObject(variant->ResultClass) : nullptr);
        variant->Calculation(method, record, result.get());
        return CopyOfCalculatedInput(method);
    } catch (...) {
        // Input the calculation cannot price shows what the document stores.
        return nullptr;
    }
}

void ShowCalculatedFigures(TComponent* window, const TKaDataObject* input, std::shared_ptr<TKaDataObject> calculated)
{
    if (!window || !input)
        return;
    for (int i = 0; i < window->ComponentCount(); ++i) {
        TComponent* c = window->Components(i);
        if (!c)
            continue;
        if (auto* frame = dynamic_cast<TCalculatedFiguresFrame*>(c))
            frame->ShowCalculatedFigures(input, calculated);
        ShowCalculatedFigures(c, input, calculated);
    }
}

bool TCalculatedFiguresFrame::TakeCalculatedFigures(TComponent* frame, const TKaDataObject* input)
{
    TKaMethod* method = ObjectWindowMethod(frame);
    if (!input || !method || method->GetInputData() != input)
        return false;
    FCalculated = CalculatedInputOf(method);
    FCalculatedTaken = true;
    return true;
}

bool TCalculatedFiguresFrame::KeepHandedCopy(const TKaDataObject* input, const TKaDataObject* mine,
                                             std::shared_ptr<TKaDataObject> calculated)
{
    if (!input || input != mine)
        return false;
    FCalculated = std::move(calculated);
    FCalculatedTaken = true;
    return true;
}

bool BuildObjectWindowReport(TFMainWindow* main, TKaForm* window)
{
    TKaMethod* live = ObjectWindowMethod(window);
    if (!live)
        return false;
    TViewedMethod seen(live);
    const bool built = buildMethodReport(main, window, seen.Method());
    objectValuationShowCalculated(window, live, seen.Method());
    return built;
}

bool ValueObjectWindowMethod(TFMainWindow* main, TKaForm* window, TKaConsistList& list)
{
    TKaMethod* live = ObjectWindowMethod(window);
    if (!live)
        return false;
    TViewedMethod seen(live);
    if (!seen.Method())
        return false;
    seen.Method()->CheckConsistency(list);
    if (list.IsError())
        return false;
    const bool built = buildMethodReport(main, window, seen.Method());
    objectValuationShowCalculated(window, live, seen.Method());
    return built;
}

bool ValueMethodIntoDocument(TFMainWindow* main, TKaMethod* live)
{
    if (!main || !main->KaReporter1 || !main->KaRichText1 || !live || !live->GetVariant())
        return false;
    TKaConsistList list;
    TKaRichText* text = nullptr;
    {
        TViewedMethod seen(live);
        TKaMethod* method = seen.Method();
        TKaMVariant* variant = method ? method->GetVariant() : nullptr;
        if (!variant)
            return false;
        method->CheckConsistency(list);
        if (!list.IsError()) {
            std::unique_ptr<TMemoryStream> rtf = calculatedReport(main, nullptr, method);
            if (!rtf)
                return false;
            // As the review's report: emptied, the options' page, then the text.
            text = main->KaRichText1;
            text->Editor()->Clear();
            ApplyReportPageSize(text);
            text->Editor()->BaseLoadFromStream(rtf.get());
            ApplyReportPageSize(text);
            ApplyReportHeadersFooters(text);
            text->Editor()->ReformatAll();
        }
    }
    if (list.IsError()) {
        KaMessageBox(TKaString("Nelze zobrazit výpočet objektu. ") + list.AsText(), "Chyba",
                     KaBox::Ok | KaBox::IconError);
        return false;
    }
    OpenTextDocumentWindow(text, false);
    return true;
}

void InstallObjectValuation()
{
    TObjectValuation& v = ObjectValuation();
    v.IsObjectWindow = &IsObjectWindow;
    v.ValueObject = &ValueObjectWindowMethod;
    ObjectWindowHooks().ValueObject = &valueFromSideBar;
}

TKaString UnnamedObjectText(const char* what, TKaMethod* method)
{
    TKaMVariant* v = method ? method->GetVariant() : nullptr;
    TKaMethodDesc* d = method ? method->GetDescriptor() : nullptr;
    const char* values = v && v->Caption && *v->Caption ? v->Caption : d && d->Caption ? d->Caption : "";
    if (!*values)
        return TKaString(what) + " bez názvu";
    return TKaString(what) + " bez názvu (" + values + ")";
}
