// Shared fixture of the report engine tests: a reporter with an in-memory
// profile store, data classes for the templates' data and helpers that
// build templates and read a report back as plain text.
#pragma once

#include <memory>
#include <string>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/core/Kastream.h"
#include "Kalix/richtext/KaReporter.h"
#include "platform/richedit/RtfReader.h"

namespace reptest {

extern TKaDataClass DC_R_ITEM;
extern TKaDataClass DC_R_MAIN;

// A template body: RTF with the given paragraphs' RTF text.
inline std::string Rtf(const std::string& body)
{
    return "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red0\\green0\\blue0;}"
           "{\\stylesheet{\\s0\\fs20 Normal;}}\r\n\\pard\\plain " +
           body + "}";
}
// A hidden command.
inline std::string H(const std::string& cmd) { return "{\\v " + cmd + "}"; }

// The plain text of an RTF report, paragraphs joined by "|", hidden text left out.
inline std::string Plain(const std::string& rtf)
{
    richedit::TRichDocument d;
    richedit::TRtfReader::Read(rtf, d);
    std::string t = richedit::DocumentToPlainText(d, false);
    std::string out;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') {
            out += '|';
            ++i;
        } else {
            out += t[i];
        }
    }
    return out;
}

inline std::string Bytes(TMemoryStream* s)
{
    return std::string(static_cast<const char*>(s->Memory()), static_cast<std::size_t>(s->Size()));
}

class Engine {
public:
    Engine()
    {
        r.ProgramDir = "/nonexistent-vestora-program/";
        r.InitProfiles(true, false);
        r.Profiles()->pridejProfil("Základní", false);
        r.SetIdProfilu(r.Profiles()->Profily.At(0)->Id);
    }
    // Adds a template with one variant chosen by every profile.
    void Add(const char* name, const std::string& rtf)
    {
        TSouborProfilu* st = r.Profiles();
        std::int32_t tid = st->pridejSablonu(name);
        std::int32_t vid = st->pridejVariantu("v", tid, false);
        TVariantaSablony* v = st->Varianty[vid];
        v->Body->Clear();
        v->Body->WriteBuffer(rtf.data(), static_cast<int>(rtf.size()));
        for (std::size_t i = 0; i < st->Profily.Count(); ++i)
            st->Profily.At(i)->Volby[tid] = vid;
    }
    // Runs a template; "<null>" when the engine gives nothing.
    std::string RunRtf(const char* name)
    {
        std::unique_ptr<TMemoryStream> s(r.ProcessTemplates(name));
        return s ? Bytes(s.get()) : std::string("<null>");
    }
    std::string Run(const char* name)
    {
        std::string rtf = RunRtf(name);
        return rtf == "<null>" ? rtf : Plain(rtf);
    }

    TKaReporter r{nullptr};
};

// A main object with `n` items in "Objekty" (Nazev "o1".., Cena 100 * i).
std::unique_ptr<TKaDataClassObject> MakeMain(int n);

}  // namespace reptest
