// Placing a photograph into a photo sheet of an attachment: a 24-megapixel
// JPEG (6000 × 4000) loaded into field 1 of the four-photo layout, as the
// field's open command does it: decoded, converted, reduced with Lanczos-3
// to 8 × 11 cm at 150 DPI and encoded as the embedded JPEG. Goal: under
// 600 ms (BM_PlaceIntoFourPhotoSheet).
// goal: BM_PlaceIntoFourPhotoSheet under 6 x BM_Baseline/2000000
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "Kalix/controls/KaForm.h"
#include "Kalix/controls/KaPicture.h"
#include "Kalix/core/Kafile.h"
#include "bank/model/QZDataClasses.h"
#include "bank/pages/FFotoLayoutFrame.h"
#include "bench/BenchPictures.h"
#include "platform/imaging/Imaging.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Pictures.h"

namespace bench_photo_layouts {
namespace {

// A photograph with detail in every part, so the encoder has work to do,
// encoded once a program, written to a file for each run.
std::string PhotographFile()
{
    static const std::string jpeg = imaging::WriteJpeg(benchsupport::DetailedPhotograph(6000, 4000), 90);
    const std::string path = std::string(PrivateTempFolder().c_str()) + "bench_24mpx.jpg";
    std::ofstream(path, std::ios::binary) << jpeg;
    return path;
}

void BM_PlaceIntoFourPhotoSheet(benchmark::State& state)
{
    const std::string path = PhotographFile();
    TKaDataClassObject sheet(&DC_QZ_SOUBOR);
    sheet.SetByte("Druh podkladu", 6);
    std::unique_ptr<TKaForm> form(CreateComponent<TKaForm>(nullptr));
    TKaForm::PrepareFrame(form.get(), form.get(), &sheet, nullptr);
    TFFotoLayoutFrame* frame = CreateFotoLayoutFrame(form.get(), 6);
    for (auto _ : state) {
        if (!frame->LoadPicture(1, AnsiString(path.c_str())))
            state.SkipWithError("the photograph was not placed");
    }
    TKaFile* f = sheet.GetFile("Soubor1");
    state.counters["stored_bytes"] = f ? f->GetSize() : 0;
    std::remove(path.c_str());
}
BENCHMARK(BM_PlaceIntoFourPhotoSheet)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench_photo_layouts
