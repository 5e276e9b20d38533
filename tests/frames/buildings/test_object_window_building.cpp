// A building's cost-method frame in a real object window of a review built
// in the test, opened the way the program opens it: typing into the frame,
// closing with the consistency question, saving and reading the review back.
#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/lists/KaGrid.h"
#include "frames/buildings/FKVAMainFrame.h"
#include "methods/BudovyAHaly.h"
#include "methods/BudovyRamce.h"
#include "platform/vcl/Streams.h"
#include "shell/FHeaderFrame.h"
#include "shell/FObjekt.h"
#include "shell/ShellFixture.h"
#include "shell/SideBar.h"

using vestora_test::Screenshot;
using shelltest::ShellFixture;

namespace {

bool g_warning = false;

class TKvaTestBuilding : public TFKVAMainFrame {
public:
    explicit TKvaTestBuilding(TComponent* owner) : TFKVAMainFrame(owner) {}
    unsigned char GetBuildingKind() override
    {
        FCount = 26;
        return 0;
    }
    void UpdateFrame(Byte) override { InitTables(); }
};

TFrame* createBuilding(TKaForm* owner) { return CreateComponent<TKvaTestBuilding>(owner); }
TFrame* buildingFactory(TKaMethod* m, TKaForm* o) { return CreateValuationFrame(m, o, createBuilding); }

int buildingCheck(TKaMethod*, TKaConsistList& list)
{
    if (g_warning)
        list.AddWarning("Zkontrolujte stáří konstrukcí.", "Opotrebeni");
    return g_warning;
}

struct Catalogue {
    TKaMReview* type;
    TKaMSection* section;
    static Catalogue& Get()
    {
        static std::unique_ptr<Catalogue> c;
        if (!c || c->generation != TKaRegReviewHierarchy::Generation())
            c.reset(new Catalogue);
        return *c;
    }

private:
    unsigned generation = TKaRegReviewHierarchy::Generation();
    Catalogue()
    {
        type = new TKaMReview(138, "REV_TEST_KVA", "Test", "Test", nullptr);
        type->ReviewDataClass = &DC_REVIEW_DATA;
        type->DefaultReviewData = new TKaDataClassObject(&DC_REVIEW_DATA);
        section = new TKaMSection("TestKvaSection", "SG_OBJEKTY", "Objekty", "Objekty");
        auto* variant = new TKaMVariant("TestKvaBudova", 0, 0, "Budova", "Budova", "Test", 10, &DC_BUDOVA_A_HALA,
                                        nullptr, buildingCheck, buildingFactory, nullptr);
        auto* descriptor = new TKaMethodDesc("TestKvaMethod", "Nákladová metoda");
        descriptor->Variants.push_back(variant);
        section->Descriptors.push_back(descriptor);
        type->Sections.push_back(section);
    }
};

class BuildingWindowTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        InstallObjectWindow();
        g_warning = false;
    }
};

TEST_F(BuildingWindowTest, TypeIntoTheFrameCloseAndReadTheReviewBack)
{
    auto review = std::make_unique<TKaReview>(Catalogue::Get().type);
    TKaObject* object = review->GetAlternative(0)->AddObject(Catalogue::Get().section);
    object->GetData()->SetString("Name", "Administrativní budova");
    TFObjekt* w = OpenObjectWindow(object, nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    w->SetBounds(0, 0, 1000, 680);
    VclTest::ProcessMessages();
    auto* frame = dynamic_cast<TKvaTestBuilding*>(w->MethodFrame());
    ASSERT_NE(frame, nullptr);
    TKaDataObject* input = object->GetMethod(0)->GetInputData();
    EXPECT_EQ(input->GetList("Vybaveni")->GetSize(), 26);
    EXPECT_EQ(frame->VSGrid1->RowCount(), 26);
    Screenshot(w, "objekt_building");

    // The default age for all rows, as the valuer sets it.
    frame->KaIntEdit1->SetText("40");
    frame->SetStariButton->OnClick(frame->SetStariButton);
    TKaList* items = input->GetList("Opotrebeni.Items");
    ASSERT_EQ(items->GetSize(), 26);
    EXPECT_EQ(items->GetItem(0)->GetInternalData()->GetWord("Stari"), 40);

    // Closing with a warning asks; "Ne" closes.
    g_warning = true;
    boxes.answers = {KaBox::IdNo};
    std::weak_ptr<int> alive = w->AliveToken();
    w->dxSideBar1ItemClick(w->dxSideBar1, w->dxSideBar1->Groups(0)->Items(0));
    VclTest::ProcessMessages();
    EXPECT_TRUE(boxes.Has("Chcete toto upravit?"));
    EXPECT_TRUE(alive.expired());

    // Saved and read back, the values are there.
    TMemoryStream stream;
    review->Write(&stream);
    stream.SetPosition(0);
    TKaReview reread;
    reread.Read(&stream);
    TKaObject* again = reread.GetAlternative(0)->GetObject(0);
    ASSERT_NE(again, nullptr);
    TKaDataObject* data = again->GetMethod(0)->GetInputData();
    ASSERT_EQ(data->GetList("Opotrebeni.Items")->GetSize(), 26);
    EXPECT_EQ(data->GetList("Opotrebeni.Items")->GetItem(0)->GetInternalData()->GetWord("Stari"), 40);
    EXPECT_EQ(data->GetList("Vybaveni")->GetSize(), 26);

    // Reopened, nothing is rebuilt.
    TKaBasic* first = data->GetList("Vybaveni")->GetItem(0);
    TFObjekt* reopened = OpenObjectWindow(again, nullptr, nullptr);
    VclTest::ProcessMessages();
    EXPECT_EQ(data->GetList("Vybaveni")->GetItem(0), first);
    g_warning = false;
    delete reopened;
    VclTest::ProcessMessages();
}

}  // namespace
