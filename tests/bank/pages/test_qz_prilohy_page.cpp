// Page 6 "Podklady a přílohy": the documents list's lines and the size of the
// embedded files against the recommended maximum, on the page the review
// type's slot creates.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Kalix/controls/KaForm.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kafile.h"
#include "Kalix/core/Kalist.h"
#include "bank/model/EstimateComputation.h"
#include "bank/model/QZDataClasses.h"
#include "EditedEstimate.h"
#include "bank/pages/FQZPrilohy.h"
#include "model/ReviewTypeQuorvia.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Testing.h"
#include "support/TestStrings.h"

using vestora_test::Raw;

namespace {
TKaDataObject* AddDocument(TKaDataObject* docs, const char* text, std::size_t bytes, bool attachment)
{
    auto* doc = new TKaDataClassObject(&DC_QZ_PODKLAD);
    docs->GetList("Podklady")->Insert(doc);
    doc->SetString("Text", text);
    doc->SetBool("Příloha", attachment);
    doc->SetDword("Počet stran", 3);
    if (bytes) {
        auto* sheet = new TKaDataClassObject(&DC_QZ_SOUBOR);
        doc->GetList("Soubory")->Insert(sheet);
        sheet->SetByte("Druh podkladu", 22);
        TKaFile*& f = sheet->GetFile("Soubor1");
        if (!f) f = new TKaFile();
        f->ChangeName("a.pdf");
        const std::string data(bytes, '%');
        f->GetFile()->WriteBuffer(data.data(), static_cast<int>(data.size()));
    }
    return doc;
}

// Two sizes near the end of the bar read apart by the figure beside it:
// 4 168 398 B is 4 168 398 / 1 048 576 = 3,975 MB, shown "3,98 MB z 4 MB";
// 4 282 258 B is 4,084 MB, shown "4,08 MB z 4 MB" (the bar is full for both
// alike: at 99 % and past its end).
TEST(QZPrilohyPage, TheSizeIsShownAgainstTheMaximum)
{
    InstallQZPrilohyPage();
    ASSERT_NE(QuorviaServices().CreateQZPrilohyPage, nullptr);
    const struct {
        std::size_t bytes;
        const char* shown;
    } cases[] = {{4168398, "3,98 MB z 4 MB"}, {4282258, "4,08 MB z 4 MB"}, {0, "0,00 MB z 4 MB"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        qzpagestest::EditedEstimate estimate(21);
        TKaDataObject& docs = *estimate.Data()->GetDataObject("Podklady");
        if (c.bytes)
            AddDocument(&docs, "Fotodokumentace nemovitosti.", c.bytes, true);
        ComputeEstimate(&estimate.review);
        ASSERT_EQ(docs.GetDword("Podklady size"), c.bytes);
        std::unique_ptr<TKaForm> form(CreateComponent<TKaForm>(nullptr));
        form->SetBounds(0, 0, 660, 440);
        TKaForm::SetDataObjects(form.get(), &docs, nullptr);
        auto* page = dynamic_cast<TFQZPrilohy*>(QuorviaServices().CreateQZPrilohyPage(form.get(), form.get()));
        ASSERT_NE(page, nullptr);
        page->UpdateFrame(0, 0);
        VclTest::ShowAndActivate(form.get());
        VclTest::ProcessMessages();
        ASSERT_NE(page->LabelSize, nullptr);
        EXPECT_EQ(Raw(page->LabelSize->Caption()), c.shown);
        EXPECT_TRUE(page->LabelSize->Visible());
        // Right of the bar, within the panel.
        EXPECT_GE(page->LabelSize->Left(), page->ProgressBar1->Left() + page->ProgressBar1->Width());
        EXPECT_LE(page->LabelSize->Left() + page->LabelSize->Width(), page->Panel1->Width());
        if (c.bytes == 4282258) {
            const std::string dir = std::string(VESTORA_PROGRAM_DIR) + "/../screens";
            std::filesystem::create_directories(dir);
            ASSERT_TRUE(SaveControlImage(form.get(), AnsiString((dir + "/qz_prilohy_size.png").c_str())));
        }
    }
}

// The size is the estimate's: computed when it is read and after every edit
// (a document deleted on the page is one), shown by the page.
TEST(QZPrilohyPage, LinesSizeAndDeletion)
{
    InstallQZPrilohyPage();
    ASSERT_NE(QuorviaServices().CreateQZPrilohyPage, nullptr);
    qzpagestest::EditedEstimate estimate(21);
    TKaDataObject& docs = *estimate.Data()->GetDataObject("Podklady");
    const std::size_t mb = 1048576;
    AddDocument(&docs, "Výpis z katastru nemovitostí pro LV č. 12 ze dne 1.2.2026.", 1 * mb, true);
    AddDocument(&docs, "Fotodokumentace nemovitosti.", 2 * mb, true);
    AddDocument(&docs, "Mapa oblasti.", 3 * mb, false);
    ComputeEstimate(&estimate.review);

    std::unique_ptr<TKaForm> form(CreateComponent<TKaForm>(nullptr));
    form->SetBounds(0, 0, 660, 440);
    TKaForm::SetDataObjects(form.get(), &docs, nullptr);
    TFrame* frame = QuorviaServices().CreateQZPrilohyPage(form.get(), form.get());
    auto* page = dynamic_cast<TFQZPrilohy*>(frame);
    ASSERT_NE(page, nullptr);
    page->UpdateFrame(0, 0);
    VclTest::ShowAndActivate(form.get());
    VclTest::ProcessMessages();

    EXPECT_EQ(6291456u, docs.GetDword("Podklady size"));
    EXPECT_EQ(page->ProgressBar1->Max(), 4194304);
    EXPECT_EQ(page->ProgressBar1->Position(), page->ProgressBar1->Max());  // past its end

    TListItems* items = page->KaDataSeq1->Items();
    ASSERT_GE(items->Count(), 3);
    const struct { const char* caption; const char* pages; const char* electronic; int state; } lines[] = {
        {"1.", "3", "ano", 4}, {"2.", "3", "ano", 4}, {"3.", "", "ano", -1}};
    for (int i = 0; i < 3; ++i) {
        TListItem* line = items->Item(i);
        EXPECT_EQ(lines[i].caption, Raw(line->Caption)) << i;
        EXPECT_EQ(3, line->ImageIndex) << i;  // "Podklad" by default
        EXPECT_EQ(lines[i].state, line->StateIndex) << i;
        EXPECT_EQ(lines[i].pages, Raw(line->SubItems()->Strings(1))) << i;
        EXPECT_EQ(lines[i].electronic, Raw(line->SubItems()->Strings(2))) << i;
    }
    EXPECT_EQ("Mapa oblasti.", Raw(items->Item(2)->SubItems()->Strings(0)));

    // The lines' pictures come from the page's image list: image 3 and state
    // image 4 are drawn there, so neither is left blank.
    ASSERT_NE(page->ImageList1, nullptr);
    EXPECT_EQ(page->ImageList1, page->KaDataSeq1->SmallImages);
    EXPECT_EQ(page->ImageList1, page->KaDataSeq1->StateImages);
    ASSERT_GT(page->ImageList1->Count(), 4);
    const auto drawnPixels = [&](int index) {
        TBitmap bmp;
        page->ImageList1->GetBitmap(index, &bmp);
        const TColor background = bmp.Canvas()->Pixels(0, 0);
        int drawn = 0;
        for (int y = 0; y < bmp.Height(); ++y)
            for (int x = 0; x < bmp.Width(); ++x)
                drawn += bmp.Canvas()->Pixels(x, y) != background;
        return drawn;
    };
    EXPECT_GT(drawnPixels(3), 20);
    EXPECT_GT(drawnPixels(4), 10);
    // A line that is not a "Podklad" has no picture; its state picture stays.
    static_cast<TKaDataObject*>(docs.GetList("Podklady")->GetItem(1))->SetBool("Podklad", false);
    page->KaDataSeq1->UpdateLine(items->Item(1));
    EXPECT_EQ(-1, items->Item(1)->ImageIndex);
    EXPECT_EQ(4, items->Item(1)->StateIndex);

    const std::string dir = std::string(VESTORA_PROGRAM_DIR) + "/../screens";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(SaveControlImage(form.get(), AnsiString((dir + "/qz_prilohy_page.png").c_str())));

    // Refreshing the line without "Příloha" shows no page count and writes
    // nothing.
    page->KaDataSeq1->UpdateLine(items->Item(2));
    EXPECT_EQ(3u, static_cast<TKaDataObject*>(docs.GetList("Podklady")->GetItem(2))->GetDword("Počet stran"));
    EXPECT_EQ("", Raw(items->Item(2)->SubItems()->Strings(1)));

    // Deleting the 3 MB document recomputes the size.
    page->KaDataSeq1->DeleteItem(items->Item(2));
    EXPECT_EQ(2u, docs.GetList("Podklady")->GetSize());
    EXPECT_EQ(3145728u, docs.GetDword("Podklady size"));
    EXPECT_EQ(3145728, page->ProgressBar1->Position());
}

// A stale size is the estimate's to compute: the page shows what the
// estimate keeps and writes nothing; computed, it is 0.
TEST(QZPrilohyPage, AnEstimateWithoutDocumentsShowsAnEmptyBar)
{
    InstallQZPrilohyPage();
    qzpagestest::EditedEstimate estimate(21);
    TKaDataObject& docs = *estimate.Data()->GetDataObject("Podklady");
    docs.SetDword("Podklady size", 77);  // stale
    std::unique_ptr<TKaForm> form(CreateComponent<TKaForm>(nullptr));
    TKaForm::SetDataObjects(form.get(), &docs, nullptr);
    auto* page = dynamic_cast<TFQZPrilohy*>(QuorviaServices().CreateQZPrilohyPage(form.get(), form.get()));
    ASSERT_NE(page, nullptr);
    page->UpdateFrame(0, 0);
    EXPECT_EQ(77u, docs.GetDword("Podklady size"));
    EXPECT_EQ(77, page->ProgressBar1->Position());
    ComputeEstimate(&estimate.review);
    page->ShowComputed();
    EXPECT_EQ(0u, docs.GetDword("Podklady size"));
    EXPECT_EQ(0, page->ProgressBar1->Position());
}

}  // namespace
