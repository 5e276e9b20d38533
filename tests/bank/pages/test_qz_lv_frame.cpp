// The title-deed frame of the page "Identifikace nemovitosti": the deed
// numbers, the four item sheets, what typing in them checks and resets.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaForm.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaSheet.h"
#include "bank/model/QZDataClasses.h"
#include "bank/pages/FQZLVFrame.h"
#include "model/Posudek.h"
#include "model/ReviewTypeQuorvia.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Testing.h"

namespace {

std::string S(const TKaString& s) { return std::string(s.c_str(), s.Length()); }
std::string S(const AnsiString& s) { return std::string(s.c_str()); }

class Boxes : public IKaMessageSink {
public:
    Boxes() : previous_(SetKaMessageSink(this)) {}
    ~Boxes() override { SetKaMessageSink(previous_); }
    int ShowMessageBox(const TKaString& text, const TKaString& caption, unsigned) override
    {
        texts.push_back(S(text));
        captions.push_back(S(caption));
        return KaBox::IdOk;
    }
    std::vector<std::string> texts, captions;

private:
    IKaMessageSink* previous_;
};

class LVFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        Globals->SetDefaults();
        review = std::make_unique<TKaReview>(GetReviewTypeQuorvia());
        deed = review->AddPart()->GetData();
        deed->SetString("Název", "123");
        owner = Add("Vlastnici", &DC_LV_VLASTNIK);
        owner->SetString("Vlastnik.ICO", "8012311234");
        owner->SetString("Nazev", "Jan Novák");
        owner->SetString("Adresa", "Nádražní 12/3, 28002 Kolín");
        owner->SetDword("Podil 1", 1);
        owner->SetDword("Podil 2", 2);
        owner->SetBool("IsValidated", true);
        owner->SetString("Id", "owner-1");
        building = Add("Stavby", &DC_LV_STAVBA);
        building->SetDword("TypStavbyCode", 2);
        building->SetString("CPAll", "15");
        building->SetString("CP", "15");
        building->SetBool("IsValidated", true);
        building->SetString("Id", "b-1");
        parcel = Add("Pozemky", &DC_LV_POZEMEK);
        parcel->SetString("PCKmen", "120");
        parcel->SetString("PCPoddeleni", "4");
        Add("Jednotky", &DC_LV_JEDNOTKA)->SetString("CisloJednotky", "7");
        deed->SetBool("IsValidated", true);
        review->GetReviewData()->SetBool("IsValidated", true);
    }
    void TearDown() override
    {
        delete form;
        VclTest::ProcessMessages();
        Globals->SetDefaults();
    }
    TKaDataObject* Add(const char* list, TKaDataClass* cls)
    {
        auto* e = new TKaDataClassObject(cls);
        deed->GetList(list)->Insert(e);
        return e;
    }
    TFQZLVFrame* Open()
    {
        form = CreateComponent<TKaForm>(static_cast<TComponent*>(nullptr));
        form->SetBounds(0, 0, 960, 780);
        TKaForm::PrepareFrame(form, form, deed, nullptr);
        frame = dynamic_cast<TFQZLVFrame*>(CreateQZLVPage(form, form));
        EXPECT_NE(frame, nullptr);
        frame->SetReview(review.get());
        frame->SetAlign(alClient);
        frame->UpdateFrame(0);
        frame->SetVisible(true);
        VclTest::ShowAndActivate(form);
        VclTest::ProcessMessages();
        return frame;
    }
    void Type(TKaSheet* sheet, int col, int row, const char* text)
    {
        sheet->FocusOnColRow(col, row);
        VclTest::ProcessMessages();
        ASSERT_NE(sheet->FocusedEditor(), nullptr);
        VclTest::TypeText(text);
        VclTest::PressKey(VK_TAB);
        VclTest::ProcessMessages();
    }
    void Shot(const char* name)
    {
        const std::string dir = std::string(VESTORA_PROGRAM_DIR) + "/../screens";
        std::filesystem::create_directories(dir);
        VclTest::ProcessMessages();
        SaveControlImage(form, AnsiString((dir + "/" + name + ".png").c_str()));
    }
    std::vector<std::string> Parts()
    {
        std::vector<std::string> out;
        TKaList* parts = building->GetList("CastiBudovy");
        for (unsigned short i = 0; i < parts->GetSize(); ++i)
            out.push_back(S(dynamic_cast<TKaDataObject*>(parts->GetItem(i))->GetString("Název")));
        return out;
    }

    Boxes boxes;
    std::unique_ptr<TKaReview> review;
    TKaDataObject *deed = nullptr, *owner = nullptr, *building = nullptr, *parcel = nullptr;
    TKaForm* form = nullptr;
    TFQZLVFrame* frame = nullptr;
};

TEST_F(LVFrame, ShowsTheDeedNumbersAndTheFourSheets)
{
    Open();
    Shot("qz_lv_frame");
    EXPECT_EQ(S(frame->KaStringEdit1->Text()), "123");
    EXPECT_EQ(S(frame->KaButton2->Caption()), "Úspěšně ověřeno v katastru nemovitostí");
    EXPECT_EQ(frame->KaSheet1->GetLineCnt() >= 1, true);
    EXPECT_EQ(frame->KaSheet2->GetColCnt(), 7);
    EXPECT_EQ(frame->KaSheet3->GetColCnt(), 12);
    EXPECT_EQ(frame->KaSheet4->GetColCnt(), 11);
    EXPECT_EQ(S(frame->KaSheet3->Columns()->GetItem(0)->Caption()), "PČ kmen");
}

TEST_F(LVFrame, ABuildingNumberListBecomesTheBuildingsParts)
{
    Open();
    Type(frame->KaSheet2, 2, 0, "1-3,7");
    EXPECT_EQ(S(building->GetString("CPAll")), "1-3,7");
    EXPECT_EQ(Parts(), (std::vector<std::string>{"1", "2", "3", "7"}));
    EXPECT_EQ(S(building->GetString("CP")), "1");
    EXPECT_FALSE(building->GetBool("IsValidated"));
    EXPECT_EQ(S(building->GetString("Id")), "");
    EXPECT_FALSE(deed->GetBool("IsValidated"));
    EXPECT_FALSE(review->GetReviewData()->GetBool("IsValidated"));
    EXPECT_EQ(S(frame->KaButton2->Caption()), "Ověřit v katastru nemovitostí");
    EXPECT_TRUE(boxes.texts.empty());

    Type(frame->KaSheet2, 2, 0, "1-1000");
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Číslo budovy obsahuje příliš mnoho čísel (nejvýše 999).");
    EXPECT_EQ(boxes.captions[0], "Chyba");
    EXPECT_TRUE(Parts().empty());
}

TEST_F(LVFrame, DttoKeepsTheParcelsDeedNumberEqual)
{
    Open();
    frame->KaCheckBox1->SetChecked(true);
    VclTest::ProcessMessages();
    EXPECT_FALSE(frame->KaStringEdit5->Enabled());
    frame->KaStringEdit4->SetFocus();
    VclTest::TypeText("456");
    VclTest::PressKey(VK_TAB);
    VclTest::ProcessMessages();
    EXPECT_EQ(S(deed->GetString("LVStavba")), "456");
    EXPECT_EQ(S(deed->GetString("LVPozemek")), "456");
}

TEST_F(LVFrame, TheSlotOfPage30IsFilled)
{
    InstallQZLVPage();
    EXPECT_EQ(QuorviaServices().CreateQZLVPage, &CreateQZLVPage);
    QuorviaServices().CreateQZLVPage = nullptr;
}

}  // namespace
