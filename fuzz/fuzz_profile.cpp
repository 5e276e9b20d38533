// Fuzz target of the profile-file readers: the current layout, the layout
// without ids and the earliest one, system and user parts. Any input reads
// without a crash, keeps the store's invariants, and what was read writes
// and reads back to the same bytes.
#include "Kalix/richtext/KaProfile.h"
#include "FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void CheckInvariants(const TSouborProfilu& s)
{
    std::int32_t sysV = 0, userV = 0, sysP = 0, userP = 0;
    for (std::size_t i = 0; i < s.Varianty.Count(); ++i) {
        const TVariantaSablony* v = s.Varianty.At(i);
        (v->Uzivatelska ? userV : sysV)++;
        FuzzInvariant(s.Sablony[v->IdSablony] != nullptr, "every variant's template exists");
    }
    for (std::size_t i = 0; i < s.Profily.Count(); ++i) {
        const TProfil* p = s.Profily.At(i);
        (p->Uzivatelsky ? userP : sysP)++;
        FuzzInvariant(p->Volby.size() == s.Sablony.Count(), "one choice per template");
        for (const auto& [tid, vid] : p->Volby) {
            FuzzInvariant(s.Sablony[tid] != nullptr, "choices name templates of the store");
            const TVariantaSablony* v = vid >= 0 ? s.Varianty[vid] : nullptr;
            FuzzInvariant(vid == -1 || (v && v->IdSablony == tid), "a choice names a variant of its template");
        }
    }
    FuzzInvariant(s.PocetSablon == static_cast<std::int32_t>(s.Sablony.Count()), "template count");
    FuzzInvariant(s.PocetVariant == sysV && s.PocetUzivVariant == userV, "variant counts");
    FuzzInvariant(s.PocetProfilu == sysP && s.PocetUzivProfilu == userP, "profile counts");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const unsigned mode = data[0];
    const std::size_t split = data[1] % (size - 1);
    std::string profile(reinterpret_cast<const char*>(data) + 2, size - 2);
    std::string bodies = profile.substr(split);
    const TProfileLayout layouts[] = {TProfileLayout::Current, TProfileLayout::WithoutIds, TProfileLayout::Earliest};
    const TProfileLayout layout = layouts[mode % 3];

    TSouborProfilu s;
    s.EmptyVariantDir = "/nonexistent-vestora-fuzz/";
    TProfileBodySource src;
    src.Bytes = (mode & 4) ? nullptr : &bodies;
    s.ReadSystemPart(profile, 0, layout, src);
    if (mode & 8)
        s.ReadUserPart(profile, split, layout, src);
    CheckInvariants(s);
    (void)TSouborProfilu::DetectOlderLayout(profile, true, 3);

    if (src.Bytes && !(mode & 8)) {
        // What was read writes and reads back; from the second writing on
        // the bytes stay the same (the first one may still reorder pairs:
        // ids are handed out anew in file order).
        std::string p1, b1;
        if (s.WriteSystemPart(p1, b1, layout)) {
            std::string p[2], b[2];
            const std::string* prof = &p1;
            const std::string* body = &b1;
            for (int round = 0; round < 2; ++round) {
                TSouborProfilu back;
                TProfileBodySource src2;
                src2.Bytes = body;
                bool ok = back.ReadSystemPart(*prof, 0, layout, src2);
                FuzzInvariant(ok, "our own file reads back whole");
                CheckInvariants(back);
                back.WriteSystemPart(p[round], b[round], layout);
                FuzzInvariant(p[round].size() == prof->size(), "our own file keeps its size");
                prof = &p[round];
                body = &b[round];
            }
            FuzzInvariant(p[0] == p[1] && b[0] == b[1], "written again gives the same bytes");
        }
    }
    return 0;
}
