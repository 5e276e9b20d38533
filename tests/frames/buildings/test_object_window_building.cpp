// A building's cost-method frame in a real object window of a review built
// in the test, opened the way the program opens it: typing into the frame,
// closing with the consistency question, saving and reading the review back;
// a construction added in it and in the multi-building item dialog.
#include <functional>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaPageControl.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/lists/KaGrid.h"
#include "frames/buildings/FKVAMainFrame.h"
#include "frames/buildings/FVlozKonstr.h"
#include "methods/BudovyAHaly.h"
#include "methods/BudovyRamce.h"
#include "model/MethodPriceResult.h"
#include "support/CaptionCheck.h"
#include "support/ScopedHook.h"
#include "support/TestStrings.h"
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

// The building's price: 2 000 000 Kč before the coefficient K4 0,8. As the
// decree's calculations do, it writes stored items of the input it prices
// (the code of the wear's method, which they derive from the wear's type).
double buildingCalculation(TKaMethod* method, MethodPriceResult& record, TKaDataObject*)
{
    record.CoefficientPrice = 2000000.0;
    record.K4 = 0.8;
    method->GetInputData()->SetByte("Opotrebeni.Opotrebeni met", 0);
    return 1600000.0;
}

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
                                        nullptr, buildingCheck, buildingFactory, buildingCalculation);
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

// The object window and the multi-building item dialog answer alike which
// method they show, to their frames at any depth: a construction added in
// either is priced by that method, which is calculated on a view (the
// document keeps what it stores).
TEST_F(BuildingWindowTest, AddedConstructionIsPricedByTheMethodEitherWindowShows)
{
    auto review = std::make_unique<TKaReview>(Catalogue::Get().type);
    TKaObject* object = review->GetAlternative(0)->AddObject(Catalogue::Get().section);
    object->GetData()->SetString("Name", "Dílna");
    TKaMethod* method = object->GetMethod(0);
    TKaDataObject* input = method->GetInputData();
    input->SetByte("Opotrebeni.Opotrebeni met", 2);

    std::unique_ptr<TKaForm> outside(CreateComponent<TKaForm>(static_cast<TComponent*>(nullptr)));
    EXPECT_EQ(ObjectWindowMethod(outside.get()), nullptr);
    EXPECT_EQ(ObjectWindowMethod(nullptr), nullptr);

    vestora_test::ScopedHook runDialog(TFKVAMainFrame::RunDialog(), [](TFVlozKonstr* d) {
        VclTest::ShowAndActivate(d);
        d->KaStringEdit1->SetFocus();
        VclTest::TypeText("Pergola");
        d->KaDoubleEdit2->SetFocus();
        VclTest::TypeText("50000");
        VclTest::PressKey(VK_TAB);
        VclTest::ProcessMessages();
        EXPECT_EQ(captiontest::CutCaptions(d), "");
        Screenshot(d, "vloz_konstr_priced");
        return static_cast<int>(mrOk);
    });
    // Both add to the one input: the second construction is the 28th.
    struct Case {
        const char* kind;
        const char* name;
        std::function<TObjectWindowBase*()> open;
    };
    const Case cases[] = {
        {"object window", "27. Pergola", [&] { return static_cast<TObjectWindowBase*>(OpenObjectWindow(object, nullptr, nullptr)); }},
        {"multi-building item dialog", "28. Pergola",
         [&]() -> TObjectWindowBase* {
             SetPendingMultiObject(object);
             auto* dialog = CreateComponent<TFObjekt4Multi>(static_cast<TComponent*>(Application));
             dialog->Show();
             dialog->ShowHeader();
             return dialog;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TObjectWindowBase* window = c.open();
        ASSERT_NE(window, nullptr);
        window->SetBounds(0, 0, 1000, 680);
        VclTest::ProcessMessages();
        auto* frame = dynamic_cast<TKvaTestBuilding*>(window->MethodFrame());
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(ObjectWindowMethod(window), method);
        EXPECT_EQ(ObjectWindowMethod(frame), method);
        EXPECT_EQ(ObjectWindowMethod(frame->VSGrid1), method);

        TKaList* equipment = input->GetList("Vybaveni");
        const int before = equipment->GetSize();
        frame->PageControl1->SetActivePageIndex(1);
        VclTest::ProcessMessages();
        VclTest::Click(frame->AddConstButton, 5, 5);
        VclTest::ProcessMessages();
        ASSERT_EQ(equipment->GetSize(), before + 1);
        TKaDataObject* added = equipment->GetItem(static_cast<unsigned short>(before))->GetInternalData();
        EXPECT_EQ(vestora_test::Raw(added->GetString("Název konstrukce")), c.name);
        // 50 000 Kč x 100 x 0,8 / 2 000 000 Kč.
        EXPECT_NEAR(added->GetDouble("ZP"), 2.0, 1e-9);
        EXPECT_NEAR(added->GetDouble("K4"), 2.0, 1e-9);
        EXPECT_EQ(input->GetByte("Opotrebeni.Opotrebeni met"), 2);

        if (KalixBasedApplication)
            KalixBasedApplication->DeleteWnd(window);
        delete window;
        VclTest::ProcessMessages();
    }
}

}  // namespace
