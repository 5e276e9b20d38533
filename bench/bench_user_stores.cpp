// The user stores at start-up: the text store reads only the directory of
// "Zasobnik.dat" (goal: 5,000 entries under 20 ms), and the equipment
// store reads "Evyb_usr.dat" whole.
// goal: BM_TextStoreLoad5000 under 4 x BM_Baseline/100000
// goal: BM_EquipmentStoreLoad5000 under 5 x BM_Baseline/1000000
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Kalix/core/Kadataobject.h"
#include "frames/buildings/EditorVybaveni.h"
#include "shell/ZasobnikDirectory.h"
#include "shell/ZasobnikTextu.h"

namespace fs = std::filesystem;

namespace bench_user_stores {
namespace {

// Makes the shared folder under TMPDIR, or under /tmp when the variable is unset. Both benchmarks
// work below it, each in its own subfolder, and point their stores at "program" there as the
// program folder. An existing folder is no error, so repeated runs simply write their files over
// the old ones.
fs::path Folder()
{
    const char* tmp = std::getenv("TMPDIR");
    fs::path dir = fs::path(tmp ? tmp : "/tmp") / "bench_user_stores";
    fs::create_directories(dir);
    return dir;
}

// A version-4 store of n entries with bodies of 600 bytes.
void WriteTextStore(const fs::path& file, int n)
{
    // The header is five bytes: the version, then four bytes for the directory's offset. They stay
    // zero until the bodies are in place and the offset is known.
    std::string out(5, '\0');
    out[0] = 4;
    std::vector<ZasobnikDirectoryEntry> entries;
    const std::string body = "{\\rtf1\\ansi " + std::string(580, 'x') + "}";
    for (int i = 0; i < n; ++i) {
        ZasobnikDirectoryEntry e;
        e.Name = "Popis číslo " + std::to_string(i);
        e.Shortcut = "zk" + std::to_string(i);
        // Every fifth entry gets kind 0 and the others 500 to 503: entry 5 gets 0, entry 7 gets
        // 500 + 3 = 503.
        e.Kind = static_cast<std::uint16_t>(i % 5 == 0 ? 0 : 500 + i % 4);
        // Taken before the body is appended, so it is the offset of the body's first byte. The
        // body is 593 bytes long, which puts entry 0 at 5 and entry 1 at 598.
        e.Position = static_cast<std::uint32_t>(out.size());
        e.Size = static_cast<std::uint32_t>(body.size());
        e.TimeStamp = 86400;
        out += body;
        entries.push_back(e);
    }
    // Must be read before the directory is written into the same buffer. For 5,000 entries it is 5
    // + 5,000 × 593 = 2,965,005.
    const auto offset = static_cast<std::uint32_t>(out.size());
    WriteZasobnikDirectory(entries, out);
    // Low byte first, whatever the machine's byte order: 2,965,005 is 0x002D3E0D and is stored as
    // 0D 3E 2D 00.
    for (int i = 0; i < 4; ++i)
        out[1 + i] = static_cast<char>(offset >> (8 * i) & 0xFF);
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // store loads it.
    std::ofstream(file, std::ios::binary) << out;
}

void BM_TextStoreLoad5000(benchmark::State& state)
{
    const fs::path dir = Folder() / "text";
    fs::create_directories(dir);
    WriteTextStore(dir / "Zasobnik.dat", 5000);
    for (auto _ : state) {
        // A new store for each pass, so that no pass finds entries already loaded. Its
        // construction and destruction are timed along with Load.
        TZasobnikTextu store;
        store.DataDir = TKaString((dir.string() + "/").c_str());
        store.ProgramDir = TKaString((Folder().string() + "/program/").c_str());
        store.Load();
        if (store.Count() != 5000)
            state.SkipWithError("the store did not load");
        benchmark::DoNotOptimize(store.Count());
    }
}
BENCHMARK(BM_TextStoreLoad5000)->Unit(benchmark::kMillisecond);

void BM_EquipmentStoreLoad5000(benchmark::State& state)
{
    const fs::path dir = Folder() / "equipment";
    fs::create_directories(dir);
    {
        // This store only writes the file. The block ends its life before the timed loads, which
        // start from the disk alone.
        TEditorVybaveni store;
        store.DataDir = TKaString((dir.string() + "/").c_str());
        for (int i = 0; i < 5000; ++i) {
            auto* t = new TKaDataClassObject(&DC_EDITOR_ITEM);
            t->SetString("Nazev", ("Základy betonové " + std::to_string(i)).c_str());
            t->SetByte("Konstrukce", static_cast<unsigned char>(1 + i % 20));
            // Spreads the texts over groups 0, 1 and 2 as 1,667, 1,667 and 1,666. The check after
            // the load adds up the three groups for that reason.
            store.AddItem(t, i % 3);
        }
        store.Save();
    }
    fs::create_directories(Folder() / "program");
    // The explicit length 5 keeps the three zero bytes, at which a plain literal would end. 0x1B
    // is 27, the number of characters in the text that follows, and twelve zero bytes close the
    // file.
    std::ofstream(Folder() / "program" / "Evyb_own.dat", std::ios::binary)
        << std::string("\x04\x1B\0\0\0", 5) + "Editor vybaveni pro Vestora" + std::string(12, '\0');
    for (auto _ : state) {
        TEditorVybaveni store;
        store.DataDir = TKaString((dir.string() + "/").c_str());
        store.ProgramDir = TKaString((Folder().string() + "/program/").c_str());
        store.Load();
        if (store.CountOf(0) + store.CountOf(1) + store.CountOf(2) != 5000)
            state.SkipWithError("the store did not load");
    }
}
BENCHMARK(BM_EquipmentStoreLoad5000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench_user_stores
