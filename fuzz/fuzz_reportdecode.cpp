// Fuzz target of the decoding of a hidden run of a template: the decoder
// alone, then a template made of the run loaded and processed by the
// engine with an empty data stack. Nothing may crash or hang, and the
// decoder never uses more than it was given.
#include "Kalix/richtext/KaReporter.h"
#include "platform/richedit/RtfWriter.h"
#include "FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    std::string run(reinterpret_cast<const char*>(data), size);
    for (char& c : run)
        if (c == '\0' || c == '\r' || c == '\n')
            c = ' ';

    static TKaReporter* reporter = [] {
        auto* r = new TKaReporter(nullptr);
        r->ProgramDir = "/nonexistent-vestora-fuzz/";
        r->InitProfiles(true, false);
        r->Profiles()->pridejProfil("P", false);
        r->SetIdProfilu(1);
        r->SetIndexMask("An .a .)1 ))");
        return r;
    }();

    // The decoder: each step uses at least one character and never more than is left.
    TKaString text(run.c_str());
    std::size_t rounds = 0;
    while (!text.IsEmpty() && rounds++ < 5000) {
        unsigned long used = 0;
        const std::uint32_t before = text.Length();
        std::unique_ptr<TBookMarkItem> item = reporter->DecodeCommand(text, used);
        if (!item) {
            FuzzInvariant(text.Length() == before, "no command leaves the text");
            text.Remove(0, 1);
            continue;
        }
        FuzzInvariant(used > 0 && used <= before && text.Length() == before - used, "a command uses its characters");
    }

    // The engine: a template of visible text around the hidden run.
    richedit::TRichDocument t;
    richedit::TAttr plain, hidden;
    hidden.style = richedit::afsHidden;
    t.InsertText(0, "a", plain);
    t.InsertText(1, run, hidden);
    t.InsertText(t.CharCount(true) - 1, "b", plain);
    t.InsertText(t.CharCount(true) - 1, "endtemplate", hidden);
    const std::string rtf = richedit::TRtfWriter::Write(t);

    TSouborProfilu* s = reporter->Profiles();
    reporter->Clear();
    s->odeberSablonu(s->Sablony.getIdForName("F"));
    std::int32_t tid = s->pridejSablonu("F");
    std::int32_t vid = s->pridejVariantu("v", tid, false);
    s->Varianty[vid]->Body->Clear();
    s->Varianty[vid]->Body->WriteBuffer(rtf.data(), static_cast<int>(rtf.size()));
    s->Profily.At(0)->Volby[tid] = vid;
    try {
        std::unique_ptr<TMemoryStream> out(reporter->ProcessTemplates("F"));
        FuzzInvariant(out != nullptr, "a template with its end is processed");
    } catch (const Exception&) {
        // A damaged style sheet is reported by an exception; the run is over.
    }
    FuzzInvariant(!reporter->Busy(), "the run is over");
    reporter->DataStack().ClearDataStack();
    return 0;
}
