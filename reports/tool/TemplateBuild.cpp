// Builds the system profile pair ("sysprof.dat", "sysvar.rtf") from the
// template sources: every *.tpl of the source folder becomes one template
// with its variant, and the one system profile "Základní" (id 1) chooses
// each of them.
//
//   TemplateBuild <source folder> <output folder>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "Kalix/richtext/KaProfile.h"
#include "Kalix/richtext/KaReporter.h"
#include "platform/win/Codepage.h"
#include "reports/tool/TemplateSource.h"

namespace fs = std::filesystem;

// Turns a folder of readable template sources into the profile and variant files of the report
// engine. Every source is read and translated first, and a damaged or duplicate one ends the run
// with exit code 1 before the store is touched. The translated bodies then go into a fresh store
// as templates and variants, and the single profile picks one variant per template. The store is
// saved under temporary names, which are renamed over the real files as the last step.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: TemplateBuild <source folder> <output folder>\n");
        return 2;
    }
    const fs::path src = argv[1];
    const fs::path outDir = argv[2];
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(src, ec))
        if (e.is_regular_file() && e.path().extension() == ".tpl")
            files.push_back(e.path());
    if (ec || files.empty()) {
        std::fprintf(stderr, "TemplateBuild: no template sources in %s\n", src.string().c_str());
        return 1;
    }
    // The order of a directory listing is unspecified. Sorting fixes the order in which ids are
    // given out and decides which file supplies the first variant of a template.
    std::sort(files.begin(), files.end());

    std::vector<templates::TTemplateSource> sources;
    std::map<std::string, std::string> seen;   // template|variant -> file
    for (const fs::path& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        templates::TTemplateSource t;
        std::string error;
        if (!templates::TranslateTemplateSource(ss.str(), t, error)) {
            std::fprintf(stderr, "%s: %s\n", f.string().c_str(), error.c_str());
            return 1;
        }
        // Two files may share a template name if their variants differ. Two sources that both say
        // "@template A" and have no @variant line both get the default variant, so their keys are
        // equal and the second is refused.
        std::string key = t.Template + "|" + t.Variant;
        if (seen.count(key)) {
            std::fprintf(stderr, "%s: template \"%s\" already comes from %s\n", f.string().c_str(),
                         Cp1250ToUtf8(t.Template).c_str(), seen[key].c_str());
            return 1;
        }
        seen[key] = f.string();
        sources.push_back(std::move(t));
    }

    fs::create_directories(outDir, ec);
    TKaReporter reporter(nullptr);
    const std::string dir = outDir.string() + "/";
    reporter.ProgramDir = dir.c_str();
    reporter.ProfileFileName = (dir + "sysprof.dat.new").c_str();
    reporter.VariantFileName = (dir + "sysvar.rtf.new").c_str();
    // A store of its own: nothing is read from an earlier build.
    fs::remove(dir + "sysprof.dat.new", ec);
    reporter.InitProfiles(true, false);
    TSouborProfilu* store = reporter.Profiles();
    if (!store || !store->pridejProfil("Základní", false)) {
        std::fprintf(stderr, "TemplateBuild: the profile could not be made\n");
        return 1;
    }
    TProfil* profile = store->Profily.At(0);
    for (const templates::TTemplateSource& t : sources) {
        // A negative id means the store does not know the name yet, so a second variant joins the
        // template its first one made.
        std::int32_t tid = store->Sablony.getIdForName(t.Template.c_str());
        if (tid < 0)
            tid = store->pridejSablonu(t.Template.c_str());
        std::int32_t vid = store->pridejVariantu(t.Variant.c_str(), tid, false);
        TVariantaSablony* v = store->Varianty[vid];
        v->Body = std::make_unique<TMemoryStream>();
        v->Body->WriteBuffer(t.Rtf.data(), static_cast<int>(t.Rtf.size()));
        // Writing leaves the position at the end of the stream, so it is put back to the start.
        v->Body->SetPosition(0);
        // The profile takes the first variant of each template.
        if (profile->Volba(tid) < 0)
            profile->Volby[tid] = vid;
    }
    if (profile->Id != 1) {
        std::fprintf(stderr, "TemplateBuild: the profile has id %d, not 1\n", profile->Id);
        return 1;
    }
    if (!reporter.SaveProfiles(true)) {
        std::fprintf(stderr, "TemplateBuild: the profile files could not be written\n");
        return 1;
    }
    // Replace the files only once both are complete.
    fs::rename(dir + "sysvar.rtf.new", dir + "sysvar.rtf", ec);
    if (!ec)
        fs::rename(dir + "sysprof.dat.new", dir + "sysprof.dat", ec);
    if (ec) {
        std::fprintf(stderr, "TemplateBuild: %s\n", ec.message().c_str());
        return 1;
    }
    std::printf("TemplateBuild: %zu templates written to %s\n", sources.size(), dir.c_str());
    return 0;
}
