// What the report output tests share: a main window whose report engine has
// an in-memory profile with a small template for the decree review type, a
// review of that type made active in its window, and readers of the files
// the commands write.
#pragma once

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "Kalix/richtext/KaReporter.h"
#include "Kalix/richtext/KaRichText.h"
#include "ShellFixture.h"
#include "model/Posudek.h"
#include "model/ReviewTypes.h"
#include "platform/richedit/RichLayout.h"
#include "platform/richedit/RtfReader.h"
#include "shell/Options.h"
#include "shell/PageFields.h"

namespace reporttest {

inline std::string H(const std::string& cmd) { return "{\\v " + cmd + "}"; }

// The template: its own page settings (which the options override), the
// review number through a report field and `pages` pages of text.
inline std::string TemplateRtf(int pages)
{
    std::string body;
    for (int p = 1; p <= pages; ++p) {
        if (p > 1)
            body += "\\page ";
        body += "Strana posudku " + std::to_string(p) + "\\par ";
    }
    return "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red0\\green0\\blue0;}"
           "{\\stylesheet{\\s0\\fs20 Normal;}}\\paperw12240\\paperh15840\\margl4000\\margr4000\\margt3000\\margb3000"
           "\r\n\\pard\\plain Posudek " +
           H("[Číslo odhadu]") + " konec\\par " + body + H("endtemplate") + "}";
}

// A one-paragraph RTF whose text carries a named text field.
inline std::string FieldRtf(const std::string& before, const std::string& field)
{
    return "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\plain " + before +
           "{\\field{\\*\\fldinst \\vstextfield " + field + "}{\\fldrslt x}}\\par }";
}

inline void SetRichOption(unsigned char group, const char* item, const std::string& rtf)
{
    TKaRichTextStorage* s = GetOptionGroup(group)->GetRichText(item);
    ASSERT_TRUE(s);
    if (rtf.empty())
        s->Clear();
    else
        ASSERT_TRUE(s->SetStoredForm(rtf));
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

inline std::string RunCommand(const std::string& cmd)
{
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        pclose(p);
    }
    return out;
}

class ReportFixture : public shelltest::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        FreeOptions();
        GetOptionGroup(OG_ADRESAR)->SetString("Adresar", folder->Path());
        for (const char* item : {"HeaderFirst", "HeaderAll", "FooterFirst", "FooterAll"})
            SetRichOption(OG_PAGE, item, "");
        TKaReporter* r = main->KaReporter1;
        r->ProgramDir = "/nonexistent-vestora-program/";
        r->InitProfiles(true, false);
        r->Profiles()->pridejProfil("Základní", false);
        GetOptionGroup(OG_PRINT)->SetInt32("Profil", r->Profiles()->Profily.At(0)->Id);
        SetTemplate(TemplateRtf(pages));
        CopyNumberText.clear();
        ReviewNumberText.clear();
        AttachmentPageCount = 0;
        InstallPageFieldHook();
    }
    void TearDown() override
    {
        UninstallPageFieldHook();
        ShellFixture::TearDown();
        FreeOptions();
    }
    void SetTemplate(const std::string& rtf)
    {
        // A test's own template takes the place of the fixture's.
        TSouborProfilu* st = main->KaReporter1->Profiles();
        const std::int32_t tid = st->Sablony.Existuje("Vyhlaska") ? st->Sablony.getIdForName("Vyhlaska")
                                                                  : st->pridejSablonu("Vyhlaska");
        std::int32_t vid = st->pridejVariantu("v", tid, false);
        TVariantaSablony* v = st->Varianty[vid];
        v->Body->Clear();
        v->Body->WriteBuffer(rtf.data(), static_cast<int>(rtf.size()));
        for (std::size_t i = 0; i < st->Profily.Count(); ++i)
            st->Profily.At(i)->Volby[tid] = vid;
        main->KaReporter1->Clear();
    }
    // A review of the decree type, numbered, with its window active; named
    // `fileName` (a path in the test folder) when one is given.
    TKaReview* OpenReview(const std::string& fileName = std::string())
    {
        review = new TKaReview(GetReviewTypeVyhlaska640());
        review->GetReviewData()->SetString("Číslo odhadu", "123/2026");
        if (!fileName.empty())
            review->FileName = TKaString(fileName.c_str());
        review->Window = review->CreateWindow();
        KalixBasedApplication->InsertDocWnd(review->Window, review);
        KaShowWindow(review->Window);
        KalixBasedApplication->ChangeActiveWnd(review->Window);
        VclTest::ProcessMessages();
        return review;
    }
    // The plain text of the main window's report, "|" between paragraphs.
    std::string ReportText() const
    {
        std::string t = richedit::DocumentToPlainText(main->KaRichText1->Document(), false);
        std::string out;
        for (size_t i = 0; i < t.size(); ++i) {
            if (t[i] == '\r')
                continue;
            out += t[i] == '\n' ? '|' : t[i];
        }
        return out;
    }
    int pages = 3;
    TKaReview* review = nullptr;
};

}  // namespace reporttest
