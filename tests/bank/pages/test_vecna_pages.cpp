// Pages 15 and 16 "Věcná hodnota" of a bank estimate in its review window:
// the building object and its cost method made on opening, the building
// cost frame with its building type and constructions, the floors with
// their totals, the other structures, the price catalogues and the
// title-deed building.
#include "support/CaptionCheck.h"
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/richtext/KaRichText.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kaconsistlist.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaDataSeq.h"
#include "Kalix/lists/KaSheet.h"
#include "platform/vcl/BarControls.h"
#include "platform/vcl/ListView.h"
#include "bank/model/EstimateComputation.h"
#include "bank/model/QZOdhad.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/RoomAreas.h"
#include "bank/model/VecnaEdits.h"
#include "bank/model/VecnaTHU.h"
#include "bank/model/QZVazby.h"
#include "Kalix/controls/KaPageControl.h"
#include "bank/pages/FJednotkyFrame.h"
#include "bank/pages/FMistnostiForm.h"
#include "bank/pages/FMistnostiFrame.h"
#include "bank/pages/FOceneniVecnaFrame.h"
#include "frames/buildings/EditorVybaveni.h"
#include "frames/buildings/FKVAMainFrame.h"
#include "frames/buildings/FOpotrebeniFrame.h"
#include "frames/buildings/FVlozKonstr.h"
#include "bank/pages/FPodlaziFrameVecna.h"
#include "bank/pages/FQZAdditional1Jednotka.h"
#include "bank/pages/MenuChoice.h"
#include "bank/pages/FQZAdditional1Stavba.h"
#include "bank/pages/FQZAdditional2Jednotka.h"
#include "bank/pages/FQZAdditional2Stavba.h"
#include "shell/MTextEditorFrame.h"
#include "Kalix/richtext/KaRichText.h"
#include "bank/pages/FQZOceneni3.h"
#include "bank/pages/FVecnaTrh.h"
#include "shell/FHeaderFrame.h"
#include "bank/pages/MQZVecnaFrame.h"
#include "methods/BuildingElements.h"
#include "model/Posudek.h"
#include "model/ReviewTypeQuorvia.h"
#include "platform/vcl/Streams.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Menus.h"
#include "shell/FPosudek.h"
#include "shell/SideBar.h"
#include "EditedEstimate.h"
#include "TypeInto.h"
#include "support/RecordedBoxes.h"
#include "support/ScopedHook.h"
#include "bank/model/QZReviewType.h"

using vestora_test::Boxes;
using vestora_test::Choose;
using vestora_test::Raw;
using vestora_test::Screenshot;

namespace {

using qzpagestest::ComputedEdits;

// A price catalogue made in the test: two records, the second priced by two
// characteristics.
class TestRts : public TVecnaRtsCatalogue {
public:
    std::uint32_t DefaultRecord(unsigned char) override { return 1; }
    unsigned char FirstMaterial(unsigned char, std::uint32_t) override { return 0; }
    SelItem* BuildChoiceTable(unsigned char) override
    {
        return new SelItem[3]{{1, "801 Rodinné domy", nullptr, 0}, {2, "802 Haly", nullptr, 0}, {SEL_END, nullptr, nullptr, 0}};
    }
    unsigned char GetDefaultKmch(unsigned char, std::uint32_t record) override { return record == 2 ? 3 : 0; }
    SelItem* GetKmchChoices(unsigned char, std::uint32_t) override
    {
        return new SelItem[3]{{0, "zděná", nullptr, 0}, {3, "montovaná", nullptr, 0}, {SEL_END, nullptr, nullptr, 0}};
    }
    double GetValue(unsigned char, std::uint32_t record, unsigned char kmch) override
    {
        return record == 2 && kmch == 3 ? 3150.0 : 5400.0;
    }
    TKaString GetUnitText(unsigned char, std::uint32_t record) override { return record == 2 ? "m3" : "m2"; }
};

using vestora_test::Choose;

std::vector<std::string> Captions(TKaSelection* field)
{
    std::vector<std::string> out;
    field->UpdateParams();
    for (const SelItem* s = field->Params(); s && s->key != SEL_END; ++s)
        out.push_back(s->text ? s->text : "");
    return out;
}

TKaDataObject* Row(TKaDataObject* data, const char* list, int i)
{
    return dynamic_cast<TKaDataObject*>(data->GetList(list)->GetItem(static_cast<unsigned short>(i)));
}

class VecnaPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallVecnaPages();
        InstallReviewWindowServices();
        RegisterQuorviaReviewType();
        // Without the title pages another suite installed: they rename and
        // hide pages by the kind of the estimate.
        titlePages = vestora_test::ScopedHook(QuorviaServices().CreateQZTitulniStranaPage, nullptr);
        review = new TKaReview(GetReviewTypeQuorvia());
        edits = std::make_unique<ComputedEdits>(review);
        for (TKaReviewInterfaceItem* p : review->Pages)
            if (p->PageId == QZ_PAGE_VECNA || p->PageId == QZ_PAGE_VECNA_F)
                p->Visible = p->Enabled = true;
        estimate = review->GetReviewData();
        estimate->SetWord("Typ nemovitosti", 11);
    }
    void TearDown() override
    {
        edits.reset();
        titlePages.Restore();
        vecnaRtsCatalogue.Restore();
        SetVecnaCataloguesFound(false, false);
        runConstructionDialog.Restore();
        runRoomsDialog.Restore();
        if (window) {
            review->Saved = true;
            delete window;
        }
        VclTest::ProcessMessages();
        delete review;
        VclTest::ProcessMessages();
    }
    void EnsureWindow()
    {
        if (!window) {
            // The estimate computed, as the program reads or makes it.
            ComputeEstimate(review);
            window = dynamic_cast<TFPosudekBar*>(review->CreateWindow());
            review->Window = window;
            EXPECT_NE(window, nullptr);
            window->SetBounds(0, 0, 1180, 860);
            VclTest::ShowAndActivate(window);
            VclTest::ProcessMessages();
        }
    }
    TControl* OpenPage(const char* caption)
    {
        EnsureWindow();
        TSideBarGroup* g = window->dxSideBar1->Groups(0);
        for (int i = 0; i < g->ItemCount(); ++i)
            if (std::string(g->Items(i)->Caption.c_str()).rfind(caption, 0) == 0) {
                const TRect r = window->dxSideBar1->ItemRect(g->Items(i));
                VclTest::Click(window->dxSideBar1, r.left + 20, r.top + 10);
                VclTest::ProcessMessages();
                return window->CurrentPage();
            }
        ADD_FAILURE() << "no page " << caption;
        return nullptr;
    }
    // Opens the page of the given id (its caption follows the title page).
    TControl* OpenPage(std::int32_t id)
    {
        EnsureWindow();
        const TKaReviewInterfaceItem* item = review->FindPage(id);
        TSideBarGroup* g = window->dxSideBar1->Groups(0);
        for (int i = 0; item && i < g->ItemCount(); ++i)
            if (g->Items(i)->Tag == item) {
                const TRect r = window->dxSideBar1->ItemRect(g->Items(i));
                VclTest::Click(window->dxSideBar1, r.left + 20, r.top + 10);
                VclTest::ProcessMessages();
                return window->CurrentPage();
            }
        ADD_FAILURE() << "no page " << id;
        return nullptr;
    }
    // Opens page 15 (or 16) and answers its cost frame.
    TFQZVecnaFrame* OpenCostFrame(bool future = false)
    {
        auto* page = dynamic_cast<TFVecnaTrh*>(OpenPage(future ? QZ_PAGE_VECNA_F : QZ_PAGE_VECNA));
        EXPECT_NE(page, nullptr);
        if (!page)
            return nullptr;
        frame = dynamic_cast<TFQZVecnaFrame*>(page->MethodFrame());
        EXPECT_NE(frame, nullptr);
        return frame;
    }
    TKaDataObject* Input() { return frame ? frame->DataObject() : nullptr; }
    TKaList* Objects(const char* bundle) { return estimate->GetBundle(bundle); }
    TKaReview* review = nullptr;
    TKaDataObject* estimate = nullptr;
    TFPosudekBar* window = nullptr;
    vestora_test::ScopedHook titlePages;
    TFQZVecnaFrame* frame = nullptr;
    Boxes boxes;
    vestora_test::ScopedHook vecnaRtsCatalogue;
    std::unique_ptr<ComputedEdits> edits;
    vestora_test::ScopedHook runConstructionDialog;
    vestora_test::ScopedHook runRoomsDialog;
};

// The page and its (hidden) method header edit the valued object, not the
// estimate: the header's name, variant and used check box are the object's.
TEST_F(VecnaPages, ThePageAndItsHeaderAreBoundToTheValuedObject)
{
    // A building to be built: both states valued.
    estimate->SetDword("Typ stavby", 4);
    for (bool future : {false, true}) {
        SCOPED_TRACE(future ? "page 16" : "page 15");
        auto* page = dynamic_cast<TFVecnaTrh*>(OpenPage(future ? QZ_PAGE_VECNA_F : QZ_PAGE_VECNA));
        ASSERT_NE(page, nullptr);
        auto* object = dynamic_cast<TKaObject*>(Objects(future ? "ObjectsF" : "Objects")->GetItem(0));
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(page->DataObject(), object->GetData());
        EXPECT_EQ(page->FHeaderFrame1->DataObject(), object->GetData());
        EXPECT_NE(page->FHeaderFrame1->DataObject(), estimate);
    }
}

// The estimate computed has its building object (made with its cost
// method); page 15 shows its frame and writes nothing.
TEST_F(VecnaPages, TheEstimatesBuildingObjectWithItsCostMethodIsShownOnPage15)
{
    ASSERT_EQ(Objects("Objects")->GetSize(), 0);
    ComputeEstimate(review);
    ASSERT_EQ(Objects("Objects")->GetSize(), 2) << "the building and the comparison";
    review->Saved = true;
    TFQZVecnaFrame* f = OpenCostFrame();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(review->Saved);
    ASSERT_EQ(Objects("Objects")->GetSize(), 2);
    auto* object = dynamic_cast<TKaObject*>(Objects("Objects")->GetItem(0));
    ASSERT_NE(object, nullptr);
    EXPECT_STREQ(object->GetSection()->GroupId, "SG_OBJEKTY");
    EXPECT_EQ(f->Method(), object->GetMethod(0));
    EXPECT_STREQ(f->Method()->GetVariant()->Id, "Vecna THU");
    EXPECT_EQ(Input(), f->Method()->GetInputData());
    EXPECT_FALSE(Input()->GetBool("IsFuture"));
    EXPECT_FALSE(Input()->GetBool("Is FullFuture"));
    EXPECT_EQ(Input()->GetDword("Typ_oceneni"), 11u);
    EXPECT_EQ(f->Kind(), vecnaedits::kKindHouse);
    EXPECT_TRUE(f->FPodlaziFrameVecna1->Visible());
    EXPECT_FALSE(f->FJednotkyFrame1->Visible());
    Screenshot(window, "vecna_page15");
    f->PageControl1->SetActivePage(f->TabSheet2);
    VclTest::ProcessMessages();
    Screenshot(window, "vecna_page15_constructions");
    // The single construction row has the normal height (its hidden
    // columns take no room) and the buttons follow right below the rows.
    EXPECT_EQ(Input()->GetList("Vybaveni")->GetSize(), 1);
    EXPECT_LE(f->VSGrid1->GetLine(0)->Height(), f->VSGrid1->ControlHeight() + 8);
    EXPECT_EQ(f->AddConstButton->Top(), f->VSGrid1->Top() + f->VSGrid1->Height() + 38);
    // The floor sheets fit their rows; the panels below follow them.
    f->PageControl1->SetActivePage(f->TabSheet1);
    VclTest::ProcessMessages();
    TFPodlaziFrameVecna* floors = f->FPodlaziFrameVecna1;
    auto fits = [&] {
        EXPECT_EQ(floors->KaPanel1->Height(), floors->KaSheet1->Top() + floors->KaSheet1->Height() + 8);
        EXPECT_EQ(floors->KaButton3->Top(), floors->KaSheet2->Top() + floors->KaSheet2->Height() + 8);
        EXPECT_EQ(floors->KaPanel2->Top(), floors->KaPanel1->Top() + floors->KaPanel1->Height());
        // The house's additional data follow the floors, the wear follows
        // them.
        EXPECT_EQ(f->FQZAdditional1Stavba1->Top(), floors->Top() + floors->Height());
        EXPECT_EQ(f->FQZAdditional2Stavba1->Top(), f->FQZAdditional1Stavba1->Top() + f->FQZAdditional1Stavba1->Height());
        EXPECT_EQ(f->FOpotrebeniFrame1->Top(), f->FQZAdditional2Stavba1->Top() + f->FQZAdditional2Stavba1->Height());
    };
    fits();
    const int emptyHeight = floors->Height();
    for (int i = 0; i < 6; ++i) {
        auto* line = new TKaDataClassObject(&DC_PODLAZI_VECNA);
        line->SetByte("Idx", static_cast<unsigned char>(i));
        line->SetString("Nazev", (std::to_string(i + 1) + ". NP").c_str());
        Input()->GetList("Podlazi")->Insert(line);
    }
    floors->Refresh();
    VclTest::ProcessMessages();
    EXPECT_GT(floors->Height(), emptyHeight + 6 * 20);
    fits();
    Screenshot(window, "vecna_page15_six_floors");

    // Opening the page again finds the object.
    OpenPage(QZ_PAGE_TITULNI_STRANA);
    OpenCostFrame();
    EXPECT_EQ(Objects("Objects")->GetSize(), 2);
}

// The input's stored bytes.
std::string Stored(TKaDataObject* data)
{
    TMemoryStream s;
    data->Write(&s);
    return std::string(static_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
}

// Every column of the constructions grid and of the floor sheets lies inside
// its sheet with its heading whole ("Rozdělit konstrukci", "Rozdělit
// podlaží" included).
TEST_F(VecnaPages, TheGridsShowEveryColumnWhole)
{
    TFQZVecnaFrame* f = OpenCostFrame();
    ASSERT_NE(f, nullptr);
    f->PageControl1->SetActivePage(f->TabSheet2);
    VclTest::ProcessMessages();
    EXPECT_EQ(captiontest::CutCaptions(f->VSGrid1), "");
    f->PageControl1->SetActivePage(f->TabSheet1);
    VclTest::ProcessMessages();
    for (TKaSheet* sheet : {f->FPodlaziFrameVecna1->KaSheet1, f->FPodlaziFrameVecna1->KaSheet2})
        EXPECT_EQ(captiontest::CutCaptions(sheet), "") << sheet->Name().c_str();
}

TEST_F(VecnaPages, OpeningAnEstimateAgainWritesNothing)
{
    TFQZVecnaFrame* f = OpenCostFrame();
    ASSERT_NE(f, nullptr);
    Choose(f->KaSelection8, "Rodinný dům - nepodsklepený s 1 NP");
    Row(Input(), "Vybaveni", 2)->SetString("Popis", "železobeton");
    TKaDataObject* in = Input();
    const std::string before = Stored(in);
    OpenPage(QZ_PAGE_TITULNI_STRANA);
    OpenCostFrame();
    EXPECT_EQ(Input(), in);
    EXPECT_EQ(Stored(in), before) << "reopening the page changed the stored input";

    // A stored building type this kind's list does not hold stays stored.
    in->SetDword("Typ", 9999);
    const std::string unknown = Stored(in);
    OpenPage(QZ_PAGE_TITULNI_STRANA);
    OpenCostFrame();
    EXPECT_EQ(in->GetDword("Typ"), 9999u);
    EXPECT_EQ(frame->KaSelection8->Text(), "Neuvedeno");
    EXPECT_EQ(Stored(in), unknown) << "reopening the page changed an unknown building type";
}

TEST_F(VecnaPages, Page16IsTheFutureStatePage15TheCurrentOne)
{
    // An estimate of a building to be built has its future state (page 16,
    // mode 3).
    estimate->SetDword("Typ stavby", 4);
    review->SetPageParams(QZ_PAGE_VECNA_F, 11, 3);
    TFQZVecnaFrame* f = OpenCostFrame(true);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->PageMode(), 3);
    EXPECT_TRUE(f->KaButton3->Visible());
    EXPECT_TRUE(f->KaCheckBox1->Visible());
    // The estimate has the future state's building, the current state's and
    // its comparison.
    EXPECT_EQ(Objects("ObjectsF")->GetSize(), 1);
    EXPECT_EQ(Objects("Objects")->GetSize(), 2);
    EXPECT_TRUE(Input()->GetBool("IsFuture"));
    EXPECT_TRUE(Input()->GetBool("Is FullFuture"));
    Screenshot(window, "vecna_page16");
    // The future state takes the current state's input.
    {
        TKaObject* current = VecnaPageObject(review, false);
        TKaMethod* method = VecnaPageMethod(current);
        method->GetInputData()->SetDouble("Jedn_cena", 4321.0);
        method->GetInputData()->SetString("Jednotka", "m2");
    }
    VclTest::Click(f->KaButton3, 10, 10);
    EXPECT_DOUBLE_EQ(Input()->GetDouble("Jedn_cena"), 4321.0);
    EXPECT_EQ(Raw(Input()->GetString("Jednotka")), "m2");
    EXPECT_TRUE(Input()->GetBool("IsFuture"));
    EXPECT_TRUE(Input()->GetBool("Is FullFuture"));
    f = OpenCostFrame(false);
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(Input()->GetBool("IsFuture"));
    EXPECT_FALSE(Input()->GetBool("Is FullFuture"));
}

TEST_F(VecnaPages, ACompoundShowsItsObjectsListOnBothPages)
{
    estimate->SetWord("Typ nemovitosti", 61);
    estimate->SetDword("Typ stavby", 4);
    EXPECT_NE(dynamic_cast<TFQZOceneni3*>(OpenPage(QZ_PAGE_VECNA_F)), nullptr);
    EXPECT_NE(dynamic_cast<TFQZOceneni3*>(OpenPage(QZ_PAGE_VECNA)), nullptr);
    EXPECT_EQ(review->FindObjectBySection("SG_OBJEKTY", false), nullptr) << "no building is made for the list";
    EXPECT_EQ(review->FindObjectBySection("SG_OBJEKTY", true), nullptr);
}

TEST_F(VecnaPages, Group15ListsItsBuildingsOnPage15Only)
{
    estimate->SetWord("Typ nemovitosti", 151);
    // Two title deeds, building 1 on the first, building 2 on the second.
    TKaDataObject* first = review->AddPart()->GetData();
    TKaDataObject* second = review->AddPart()->GetData();
    first->SetString("Název", "123");
    first->SetString("Obec txt", "Nusle");
    second->SetString("Název", "456");
    for (auto [deed, index, number] : {std::tuple{first, 1u, "č.p. 15"}, std::tuple{second, 2u, "č.p. 7"}}) {
        auto* b = new TKaDataClassObject(&DC_LV_STAVBA);
        b->SetDword("Index", index);
        b->SetString("CPAll", number);
        b->SetBool("IsUsed", true);
        b->SetBool("IsManual", true);
        deed->GetList("Stavby")->Insert(b);
    }
    // Two buildings of the cost section.
    for (auto [name, id] : {std::pair{"Dům", 1u}, std::pair{"Stodola", 2u}}) {
        auto* o = new TKaObject();
        o->GetData()->SetString("Section id", "ObjektyQZ");
        Objects("Objects")->Insert(o);
        o->AttachToReview(review);
        o->GetData()->SetString("Name", name);
        o->GetMethod(0)->GetInputData()->SetDword("IdStavbaLV", id);
    }
    auto* list = dynamic_cast<TFOceneniVecnaFrame*>(OpenPage(QZ_PAGE_VECNA));
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->KaPanel1->Visible());
    EXPECT_FALSE(list->KaPanel3->Visible());
    TListItems* items = list->KaDataSeq2->Items();
    ASSERT_GE(items->Count(), 2);
    auto sub = [&](int line, int i) { return std::string(items->Item(line)->SubItems()->Strings(i).c_str()); };
    EXPECT_EQ(std::string(items->Item(0)->Caption.c_str()), "1.");
    EXPECT_EQ(sub(0, 0), "Dům");
    EXPECT_EQ(sub(0, 1), "Nusle");
    EXPECT_EQ(sub(0, 2), "123");
    EXPECT_EQ(sub(0, 3), "č.p. 15");
    // One title deed counts: the building on the second has no columns.
    EXPECT_EQ(sub(1, 0), "Stodola");
    EXPECT_EQ(sub(1, 2), "");
    EXPECT_EQ(sub(1, 3), "");
    Screenshot(window, "vecna_buildings_list");
    estimate->SetByte("Multi LV", 1);
    EXPECT_EQ(VecnaBuildingLineOf(review, dynamic_cast<TKaObject*>(Objects("Objects")->GetItem(1))).Number, "č.p. 7");
    // Valued in both states (an edit computed), page 16 shows the future
    // state's cost method.
    estimate->SetDword("Typ stavby", 4);
    ComputeEstimate(review);
    EXPECT_NE(dynamic_cast<TFVecnaTrh*>(OpenPage(QZ_PAGE_VECNA_F)), nullptr);
}

// A method column's check in the header sets the method used, or not, in
// every listed building.
TEST_F(VecnaPages, AMethodColumnsCheckSetsTheMethodInEveryBuilding)
{
    estimate->SetWord("Typ nemovitosti", 151);
    std::vector<TKaObject*> buildings;
    for (const char* name : {"Dům", "Stodola"}) {
        auto* o = new TKaObject();
        o->GetData()->SetString("Section id", "ObjektyQZ");
        Objects("Objects")->Insert(o);
        o->AttachToReview(review);
        o->GetData()->SetString("Name", name);
        o->GetMethod(0)->Used = 0;
        buildings.push_back(o);
    }
    auto* list = dynamic_cast<TFOceneniVecnaFrame*>(OpenPage(QZ_PAGE_VECNA));
    ASSERT_NE(list, nullptr);
    TKaDataSeq* seq = list->KaDataSeq2;
    TKaMethodDesc* method = buildings[0]->GetMethod(0)->Descriptor;
    ASSERT_EQ(buildings[1]->GetMethod(0)->Descriptor, method);
    int x = 0;
    for (int i = 0; i < seq->ColumnCount(); ++i)
        x += seq->Column(i)->Width;
    seq->AddColumn("Věcná hodnota", "", false, method);
    ASSERT_LT(x + 5, seq->Width());
    VclTest::Click(seq, x + 5, 3);
    VclTest::ProcessMessages();
    EXPECT_EQ(buildings[0]->GetMethod(0)->Used, 1);
    EXPECT_EQ(buildings[1]->GetMethod(0)->Used, 1);
    VclTest::Click(seq, x + 5, 3);
    VclTest::ProcessMessages();
    EXPECT_EQ(buildings[0]->GetMethod(0)->Used, 0);
    EXPECT_EQ(buildings[1]->GetMethod(0)->Used, 0);
    // The add line stays the add line.
    EXPECT_TRUE(TKaDataSeq::IsAddLine(seq->Items()->Item(seq->Items()->Count() - 1)));
}

TEST_F(VecnaPages, ANewInputTakesTheFullListOfTheBuildingType)
{
    TFQZVecnaFrame* f = OpenCostFrame();
    ASSERT_NE(f, nullptr);
    Choose(f->KaSelection8, "Rodinný dům - nepodsklepený s 1 NP");
    EXPECT_EQ(Input()->GetDword("Typ"), 34u);
    EXPECT_EQ(Input()->GetByte("Typ stavby"), 2);
    TKaList* list = Input()->GetList("Vybaveni");
    ASSERT_EQ(list->GetSize(), 26);
    EXPECT_EQ(Raw(Row(Input(), "Vybaveni", 0)->GetString("Název konstrukce")), "1. Základy");
    EXPECT_NEAR(Row(Input(), "Vybaveni", 0)->GetDouble("ZP"), 8.2, 1e-9);
    EXPECT_EQ(Raw(Row(Input(), "Vybaveni", 1)->GetString("Název konstrukce")), "2. Zdivo");
    EXPECT_NEAR(Row(Input(), "Vybaveni", 1)->GetDouble("ZP"), 21.2, 1e-9);
    EXPECT_EQ(Raw(Row(Input(), "Vybaveni", 25)->GetString("Název konstrukce")), "26. Ostatní");
    double sum = 0;
    for (int i = 0; i < 26; ++i)
        sum += Row(Input(), "Vybaveni", i)->GetDouble("ZP");
    EXPECT_NEAR(sum, 100.0, 1e-9);
    // Another type of the same kind keeps the list and its entries.
    Row(Input(), "Vybaveni", 3)->SetString("Popis", "sedlová");
    Choose(f->KaSelection8, "Rodinný dům - podsklepený s 2 NP");
    ASSERT_EQ(list->GetSize(), 26);
    EXPECT_EQ(Raw(Row(Input(), "Vybaveni", 3)->GetString("Popis")), "sedlová");
}

TEST_F(VecnaPages, SwitchingAHouseToAHallMapsTheConstructionsAndKeepsAddedOnesAtTheEnd)
{
    TFQZVecnaFrame* f = OpenCostFrame();
    ASSERT_NE(f, nullptr);
    Choose(f->KaSelection8, "Rodinný dům - nepodsklepený s 1 NP");
    TKaDataObject* in = Input();
    for (int i = 0; i < 26; ++i)
        Row(in, "Vybaveni", i)->SetString("Popis", ("house " + std::to_string(i)).c_str());
    // An added construction.
    runConstructionDialog = vestora_test::ScopedHook(TFQZVecnaFrame::RunConstructionDialog(), [](TFVlozKonstr* d) {
        d->DataObject()->SetString("Název konstrukce", "Bazén");
        d->DataObject()->SetDouble("Cena konstrukce", 80000.0);
        return static_cast<int>(mrOk);
    });
    VclTest::Click(f->AddConstButton, 10, 10);
    ASSERT_EQ(in->GetList("Vybaveni")->GetSize(), 27);
    EXPECT_EQ(Raw(Row(in, "Vybaveni", 26)->GetString("Název konstrukce")), "27. Bazén");
    EXPECT_TRUE(f->DelConstButton->Visible());
    Row(in, "Vybaveni", 26)->SetString("Popis", "bazén za domem");

    // A hall type (the house's field lists only house types): the key is
    // written and its change handled as the field does.
    in->SetDword("Typ", 21);
    f->KaSelection8ChangeData(21, false);
    EXPECT_TRUE(boxes.texts.empty()) << (boxes.texts.empty() ? "" : boxes.texts[0]);
    EXPECT_EQ(in->GetDword("Typ"), 21u);
    EXPECT_EQ(in->GetByte("Typ stavby"), 1);
    TKaList* list = in->GetList("Vybaveni");
    ASSERT_EQ(list->GetSize(), 26) << "25 hall constructions and the added one";
    // Hall construction 9 sits where the house has its 10th.
    EXPECT_EQ(Raw(Row(in, "Vybaveni", 8)->GetString("Popis")), "house 9");
    EXPECT_EQ(Row(in, "Vybaveni", 8)->GetByte("Konstrukce"), 8);
    // Hall construction 12 has no house counterpart: a fresh one.
    EXPECT_EQ(Raw(Row(in, "Vybaveni", 11)->GetString("Popis")), "");
    EXPECT_EQ(Raw(Row(in, "Vybaveni", 0)->GetString("Popis")), "house 0");
    // The added construction moved to number 25 (26 - 26 + 25) at the end.
    EXPECT_EQ(Row(in, "Vybaveni", 25)->GetByte("Konstrukce"), 25);
    EXPECT_EQ(Raw(Row(in, "Vybaveni", 25)->GetString("Název konstrukce")), "26. Bazén");
    EXPECT_EQ(Raw(Row(in, "Vybaveni", 25)->GetString("Popis")), "bazén za domem");
}

TEST_F(VecnaPages, SplittingAndDeletingPartsOfAConstruction)
{
    TFQZVecnaFrame* f = OpenCostFrame();
    ASSERT_NE(f, nullptr);
    Choose(f->KaSelection8, "Rodinný dům - nepodsklepený s 1 NP");
    TKaDataObject* in = Input();
    struct Case {
        int podil, kept, copy;
        bool split;
    } cases[] = {{100, 50, 50, true}, {5, 3, 2, true}, {1, 1, 0, false}};
    for (const Case& c : cases) {
        const int before = in->GetList("Vybaveni")->GetSize();
        Row(in, "Vybaveni", 4)->SetByte("Podil", static_cast<unsigned char>(c.podil));
        f->VSGrid1->GetData();
        f->SplitClick(4);
        ASSERT_EQ(in->GetList("Vybaveni")->GetSize(), before + (c.split ? 1 : 0)) << c.podil;
        EXPECT_EQ(Row(in, "Vybaveni", 4)->GetByte("Podil"), c.kept) << c.podil;
        if (c.split) {
            EXPECT_EQ(Row(in, "Vybaveni", 5)->GetByte("Podil"), c.copy);
            EXPECT_EQ(Row(in, "Vybaveni", 5)->GetByte("Konstrukce"), 4);
            EXPECT_GE(Row(in, "Vybaveni", 5)->GetByte("Index"), 1);
            // Deleting the copy gives its share back.
            f->VSGrid1->DeleteLine(5);
            VclTest::ProcessMessages();
            EXPECT_EQ(Row(in, "Vybaveni", 4)->GetByte("Podil"), c.podil);
        }
    }
    EXPECT_TRUE(boxes.texts.empty());
    // The only part of a construction stays.
    f->VSGrid1->DeleteLine(2);
    VclTest::ProcessMessages();
    EXPECT_EQ(in->GetList("Vybaveni")->GetSize(), 26);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Poslední položku dané konstrukce nelze odstranit.");
    EXPECT_EQ(boxes.captions[0], "Chyba!!");
    // Indices out of range change nothing.
    EXPECT_FALSE(vecnaedits::SplitConstruction(in, 99));
    EXPECT_EQ(vecnaedits::DeleteConstructionPart(in, -1), -1);
}

TEST_F(VecnaPages, TheEquipmentStandardDecidesThePrice)
{
    TFQZVecnaFrame* f = OpenCostFrame();
    ASSERT_NE(f, nullptr);
    Choose(f->KaSelection8, "Rodinný dům - nepodsklepený s 1 NP");
    TKaDataObject* c = Row(Input(), "Vybaveni", 0);
    c->SetDouble("Computed_cena", 10000.0);
    c->SetByte("Podil", 50);
    c->SetBool("S3", true);
    f->GridChanged(0, 10);
    EXPECT_FALSE(c->GetBool("S2"));
    EXPECT_DOUBLE_EQ(c->GetDouble("Cena"), 5000.0);
    EXPECT_TRUE(vecnaedits::PriceEditable(c));
    c->SetBool("S2", true);
    f->GridChanged(0, 9);
    EXPECT_FALSE(c->GetBool("S3"));
    EXPECT_DOUBLE_EQ(c->GetDouble("Cena"), 0.0);
    EXPECT_FALSE(vecnaedits::PriceEditable(c));
}

// The other structures' costs and values, typed cell by cell: the estimate
// computes them after each edit and the sheet shows them.
TEST_F(VecnaPages, OtherStructuresWearAndAnEmptyComparablesList)
{
    estimate->SetWord("Typ nemovitosti", 21);
    TFQZVecnaFrame* f = OpenCostFrame();
    ASSERT_NE(f, nullptr);
    TKaDataObject* in = Input();
    auto* other = new TKaDataClassObject(&DC_VECNA_OSTATNI);
    in->GetList("Ostatni stavby")->Insert(other);
    f->OstatniSheet->GetData();
    f->OstatniSheet->SetVisible(true);
    VclTest::ProcessMessages();
    // Columns: 3 quantity, 5 unit price, 8 wear (two decimals each).
    vestora_test::TypeIntoCell(f->OstatniSheet, 3, 0, "12.34");
    vestora_test::TypeIntoCell(f->OstatniSheet, 5, 0, "100");
    // 12.34 x 100 = 1 234.00; no wear: the value is the cost.
    EXPECT_DOUBLE_EQ(other->GetDouble("RC"), 1234.0);
    EXPECT_DOUBLE_EQ(other->GetDouble("VH"), 1234.0);
    // 12.34 x 100.05 = 1 234.617, rounded to 1 234.62.
    vestora_test::TypeIntoCell(f->OstatniSheet, 5, 0, "100.05");
    EXPECT_DOUBLE_EQ(other->GetDouble("RC"), 1234.62);
    struct Case {
        const char* wear;
        double vh;
    } cases[] = {{"99.95", 0.0}, {"0.05", 1234.62}, {"50", 617.31}};
    for (const Case& c : cases) {
        vestora_test::TypeIntoCell(f->OstatniSheet, 8, 0, c.wear);
        EXPECT_NEAR(other->GetDouble("VH"), c.vh, 1e-9) << c.wear;
    }
    // A second computation changes nothing.
    ComputeEstimate(review);
    EXPECT_DOUBLE_EQ(other->GetDouble("RC"), 1234.62);
    EXPECT_NEAR(other->GetDouble("VH"), 617.31, 1e-9);
    // Comparables: the averages, and none sets the unit price to 0.
    for (double price : {4000.0, 6000.0}) {
        auto* item = new TKaDataClassObject(&DC_THU_ITEM);
        item->SetDouble("U CENA", price);
        in->GetList("Urs_objekty")->Insert(item);
    }
    f->RefreshComparables(true);
    EXPECT_DOUBLE_EQ(in->GetDouble("Jedn_cena"), 5000.0);
    EXPECT_DOUBLE_EQ(in->GetDouble("Min_jcena"), 4000.0);
    EXPECT_DOUBLE_EQ(in->GetDouble("Max_jcena"), 6000.0);
    EXPECT_TRUE(f->KaButton2->Enabled());
    in->GetList("Urs_objekty")->Clear();
    f->RefreshComparables(true);
    EXPECT_DOUBLE_EQ(in->GetDouble("Jedn_cena"), 0.0);
    EXPECT_DOUBLE_EQ(in->GetDouble("Prum_jcena"), 0.0);
    EXPECT_FALSE(f->KaButton2->Enabled());
}

// The house data: "Převzít užitnou plochu ze seznamu podlaží" sums the
// floors without rooms as residential and the rooms of the others by kind.
TEST_F(VecnaPages, TheUsableAreaIsTakenFromTheFloors)
{
    estimate->SetWord("Typ nemovitosti", 21);
    TFQZVecnaFrame* f = OpenCostFrame();
    ASSERT_NE(f, nullptr);
    TKaDataObject* in = Input();
    TKaList* lines = in->GetList("Podlazi");
    lines->Clear();
    auto addFloor = [&](double usable) {
        auto* floor = new TKaDataClassObject(&DC_PODLAZI_VECNA);
        floor->SetDouble("UPlocha", usable);
        lines->Insert(floor);
        return floor;
    };
    addFloor(80.5);
    addFloor(std::nan(""));  // nothing entered
    TKaDataObject* withRooms = addFloor(999.0);  // its rooms count, not its area
    for (auto [kind, area] : {std::pair{0, 20.25}, std::pair{2, 12.0}, std::pair{0, 14.0}, std::pair{4, 3.5}}) {
        auto* room = new TKaDataClassObject(&DC_JEDNOTKA);
        room->SetByte("Typ_vymery", static_cast<unsigned char>(kind));
        room->SetDouble("Prepoctena_plocha", area);
        withRooms->GetList("Jednotky")->Insert(room);
    }
    EXPECT_EQ(Raw(f->KaButton6->Caption()), "Převzít užitnou plochu ze seznamu podlaží");
    f->KaButton6->Click();
    EXPECT_DOUBLE_EQ(in->GetDouble("AdditionalLD.PP obytna"), 114.75);  // 80.5 + 20.25 + 14
    EXPECT_DOUBLE_EQ(in->GetDouble("AdditionalLD.PP nebytova"), 15.5);  // 12 + 3.5
    EXPECT_NE(Raw(f->KaDoubleEdit4->Text()).find("114"), std::string::npos) << Raw(f->KaDoubleEdit4->Text());
    EXPECT_NE(Raw(f->KaDoubleEdit4->Text()).find("75"), std::string::npos) << "to hundredths";
    // The controls of the house data bind their items; the floor counts are
    // the floors' own.
    EXPECT_EQ(Raw(f->KaIntEdit1->Reference()), "AdditionalLD.Garaz");
    EXPECT_EQ(Raw(f->KaDoubleEdit6->Reference()), "AdditionalLD.Obestaveny prostor");
    EXPECT_EQ(Raw(f->KaDoubleEdit7->Reference()), "AdditionalLD.Zastavena plocha");
    EXPECT_FALSE(f->KaIntEdit4->Enabled());
    EXPECT_FALSE(f->KaIntEdit5->Enabled());
    EXPECT_FALSE(f->KaCheckBox4->Visible());
}

// The budget of the current state alone: the box "Současný stav nemovitosti
// neumožňuje užívání" shows the budget and the opinion; beside a future
// state the box is hidden and they are always shown.
TEST_F(VecnaPages, TheBudgetFollowsItsBox)
{
    estimate->SetWord("Typ nemovitosti", 21);
    TFQZVecnaFrame* f = OpenCostFrame();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->PageMode(), 0);
    f->KaPanel5->SetVisible(true);
    EXPECT_TRUE(f->KaCheckBox2->Visible());
    EXPECT_FALSE(f->KaLabelRozpocet->Visible());
    EXPECT_FALSE(f->KaDoubleEdit3->Visible());
    EXPECT_FALSE(f->KaRichText2->Visible());
    EXPECT_TRUE(f->KaSelection9->Visible());
    f->KaCheckBox2->SetChecked(true);
    VclTest::ProcessMessages();
    EXPECT_TRUE(Input()->GetBool("AdditionalLD.IsRozpocet"));
    EXPECT_TRUE(f->KaDoubleEdit3->Visible());
    EXPECT_TRUE(f->KaLabelBudgetUnit->Visible());
    EXPECT_TRUE(f->KaRichText2->Visible());
    // The choices of the construction method and the budget's relevance.
    Input()->SetDword("AdditionalLD.ZpusobProvedeni", 2);
    f->KaSelection9->GetData();
    EXPECT_EQ(Raw(f->KaSelection9->Text()), "převážně dodavatelsky");
    unsigned short context = 0;
    f->KaRichText2->OnGetContext(f->KaRichText2, context);
    EXPECT_EQ(context, 501);
    Screenshot(f, "vecna_budget_panel");
    f->KaCheckBox2->SetChecked(false);
    VclTest::ProcessMessages();
    EXPECT_FALSE(f->KaDoubleEdit3->Visible());
}

// The usable area typed for each floor of an apartment building (no room
// lists) into the floors sheet: the building's usable area is their sum,
// 68,5 + 84 + 40,5 + 62 = 255 m2. Residential are the floors above ground
// and the attic (68,5 + 84 + 62 = 214,5 m2) where the building's floors hold
// dwellings (mode 0); the basement's 40,5 m2 is non-residential, which mode
// 0 does not keep. In the mode of the other buildings (1) every floor
// without rooms is non-residential: 255 m2.
TEST_F(VecnaPages, TheUsableAreaTypedPerFloorCountsInTheBuildingsTotals)
{
    struct Case {
        int mode;
        double residential, nonResidential;
        const char *shownResidential, *shownNonResidential;
    };
    // The totals are shown with their two decimals. A block of flats (21)
    // counts its floors' mode 0, another building (31) mode 1.
    const Case cases[] = {{0, 214.5, 0.0, "214,50", "0,00"}, {1, 0.0, 255.0, "0,00", "255,00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        estimate->SetWord("Typ nemovitosti", c.mode == 0 ? 21 : 31);
        ComputeEstimate(review);
        OpenPage(QZ_PAGE_TITULNI_STRANA);
        TFQZVecnaFrame* f = OpenCostFrame();
        ASSERT_NE(f, nullptr);
        TFPodlaziFrameVecna* floors = f->FPodlaziFrameVecna1;
        ASSERT_EQ(floors->Mode(), c.mode);
        TKaDataObject* in = Input();
        TKaList* lines = in->GetList("Podlazi");
        lines->Clear();
        const struct {
            const char* name;
            unsigned char type;
            const char* typed;
        } rows[] = {{"1. NP", 0, "68,5"}, {"2. NP", 0, "84"}, {"1. PP", 2, "40,5"}, {"podkroví", 1, "62"}};
        for (const auto& r : rows) {
            auto* floor = new TKaDataClassObject(&DC_PODLAZI_VECNA);
            floor->SetByte("Idx", static_cast<unsigned char>(lines->GetSize()));
            floor->SetString("Nazev", r.name);
            floor->SetByte("Typ", r.type);
            floor->SetExpression("Plocha", TKaExpression("100"));
            lines->Insert(floor);
        }
        floors->Refresh();
        VclTest::ProcessMessages();
        TKaSheet* sheet = floors->KaSheet1;
        for (int i = 0; i < 4; ++i) {
            f->KaScrollBox1->ScrollInView(sheet);
            sheet->FocusOnColRow(5, i);
            VclTest::ProcessMessages();
            ASSERT_NE(sheet->FocusedEditor(), nullptr) << i;
            VclTest::PressKey(VK_END);
            for (int k = 0; k < 12; ++k)
                VclTest::PressKey(VK_BACK);
            VclTest::TypeText(rows[i].typed);
            // Each floor's area confirmed is one edit, computed once.
            ComputedEdits::Count() = 0;
            VclTest::PressKey(VK_RETURN);
            VclTest::ProcessMessages();
            EXPECT_EQ(ComputedEdits::Count(), 1) << i;
        }
        EXPECT_DOUBLE_EQ(Row(in, "Podlazi", 0)->GetDouble("UPlocha"), 68.5);
        EXPECT_DOUBLE_EQ(Row(in, "Podlazi", 2)->GetDouble("UPlocha"), 40.5);
        EXPECT_DOUBLE_EQ(in->GetDouble("AdditionalQZ.UP celkem"), 255.0);
        EXPECT_DOUBLE_EQ(in->GetDouble("AdditionalQZ.Plocha bytových jednotek"), c.residential);
        EXPECT_DOUBLE_EQ(in->GetDouble("AdditionalQZ.Plocha nebytových jednotek"), c.nonResidential);
        // The page's totals show them.
        EXPECT_EQ(Raw(floors->KaDoubleEditUP->Text()), "255,00");
        EXPECT_EQ(Raw(floors->KaDoubleEditByt->Text()), c.shownResidential);
        EXPECT_EQ(Raw(floors->KaDoubleEditNebyt->Text()), c.shownNonResidential);
        if (c.mode == 0)
            Screenshot(window, "vecna_floors_typed_usable_area");
    }
}

TEST_F(VecnaPages, FloorsTotalsTheAllowanceAndTheVolume)
{
    estimate->SetWord("Typ nemovitosti", 21);
    TFQZVecnaFrame* f = OpenCostFrame();
    ASSERT_NE(f, nullptr);
    TFPodlaziFrameVecna* floors = f->FPodlaziFrameVecna1;
    EXPECT_EQ(floors->Mode(), 0);
    floors->SetMode(1);
    TKaDataObject* in = Input();
    TKaList* lines = in->GetList("Podlazi");
    lines->Clear();
    auto addFloor = [&](unsigned char idx, const char* area, double height) {
        auto* floor = new TKaDataClassObject(&DC_PODLAZI_VECNA);
        floor->SetByte("Idx", idx);
        floor->SetString("Nazev", "1. NP");
        floor->SetExpression("Plocha", TKaExpression(area));
        floor->SetDouble("Vyska", height);
        lines->Insert(floor);
        return floor;
    };
    TKaDataObject* first = addFloor(0, "10*12", 2.8);
    floors->Refresh();
    // Volume from the floors.
    VclTest::Click(floors->KaButton3, 10, 10);
    ASSERT_EQ(in->GetList("OP")->GetSize(), 1);
    EXPECT_EQ(Raw(Row(in, "OP", 0)->GetExpression("OP")), "(10*12)*(2,80)");
    EXPECT_DOUBLE_EQ(in->GetDouble("AdditionalQZ.OP celkem"), 336.0);

    // One floor split into 60 + 40: the built-up area 100, one floor.
    first->SetExpression("Plocha", TKaExpression("60"));
    vecnaedits::SplitLine(lines, 0);
    Row(in, "Podlazi", 1)->SetExpression("Plocha", TKaExpression("40"));
    TKaDataObject* second = addFloor(1, "90", 2.6);
    second->SetString("Nazev", "2. NP");
    ComputeEstimate(review);
    floors->ShowComputed();
    EXPECT_DOUBLE_EQ(in->GetDouble("AdditionalQZ.ZP celkem"), 100.0);
    EXPECT_EQ(in->GetWord("AdditionalQZ.Počet NP podlaží"), 2);
    EXPECT_TRUE(vecnaedits::IsContinuationLine(lines, 1));
    // Renaming the floor's first line names its other line.
    first->SetString("Nazev", "přízemí");
    vecnaedits::RenameFloor(lines, 0);
    EXPECT_EQ(Raw(Row(in, "Podlazi", 1)->GetString("Nazev")), "přízemí");
    EXPECT_EQ(Raw(second->GetString("Nazev")), "2. NP");

    // No rooms and no non-residential area: the shares have no value.
    EXPECT_TRUE(std::isnan(in->GetDouble("AdditionalQZ.Podíl bytových jednotek")));

    // Rooms of area type 1 share the allowance of 20 % of the full rooms.
    auto addRoom = [&](TKaDataObject* floor, int type, const char* area) {
        auto* room = new TKaDataClassObject(&DC_JEDNOTKA);
        room->SetByte("Typ_vymery", static_cast<unsigned char>(type));
        room->SetExpression("Plocha", TKaExpression(area));
        room->SetDouble("Koeficient", type == 1 ? 0.5 : 1.0);
        room->SetDouble("Prepoctena_plocha", type == 1 ? 0.0 : TKaExpression(area).Evaluate());
        floor->GetList("Jednotky")->Insert(room);
        return room;
    };
    addRoom(second, 4, "100");
    TKaDataObject* t1 = addRoom(second, 1, "30");
    TKaDataObject* t2 = addRoom(second, 1, "30");
    TKaDataObject* t3 = addRoom(second, 1, "30");
    ComputeEstimate(review);
    floors->ShowComputed();
    EXPECT_DOUBLE_EQ(t1->GetDouble("Prepoctena_plocha"), 15.0);
    EXPECT_DOUBLE_EQ(t2->GetDouble("Prepoctena_plocha"), 5.0);
    EXPECT_DOUBLE_EQ(t3->GetDouble("Prepoctena_plocha"), 0.0);
    EXPECT_DOUBLE_EQ(second->GetDouble("UPlocha"), 120.0);
    EXPECT_DOUBLE_EQ(in->GetDouble("AdditionalQZ.Plocha bytových jednotek"), 120.0);
    Screenshot(window, "vecna_floors");

    // The rooms dialog opens on the floor's rooms.
    TKaDataObject* shown = nullptr;
    std::vector<std::string> areas, values;
    runRoomsDialog = vestora_test::ScopedHook(TFPodlaziFrameVecna::RunRoomsDialog(), [&](TFMistnostiForm* d) {
        shown = d->DataObject();
        // As the cost frame runs it: shown, so that it binds the rooms.
        VclTest::ShowAndActivate(d);
        VclTest::ProcessMessages();
        Screenshot(d, "vecna_rooms_dialog");
        TKaSheet* sheet = d->FMistnostiFrame1->JednotkySheet;
        for (int r = 0; r < 4; ++r) {
            areas.push_back(Raw(sheet->GetLine(r)->Cell(TFRoomListFrame::colArea)->Text()));
            values.push_back(Raw(sheet->GetLine(r)->Cell(TFRoomListFrame::colResult)->Text()));
        }
        return static_cast<int>(mrOk);
    });
    floors->RoomsClick(2);
    EXPECT_EQ(shown, second);
    // The valuer sees the areas entered: the formula and its value.
    EXPECT_EQ(areas, (std::vector<std::string>{"100", "30", "30", "30"}));
    EXPECT_EQ(values, (std::vector<std::string>{"= 100,00", "= 30,00", "= 30,00", "= 30,00"}));
    floors->RoomsClick(30);  // no such floor: nothing opens
}

// A family house's floors open the rooms dialog in the counted-area mode;
// the dialog shows each stored room: its kind, name, area formula and value.
// "Užitná plocha" of the building shows its two decimals, as the other
// pages do: floors of 100,25 and 92,25 m2 make 192,50 m2, not 193. Showing
// the page shows the totals as the estimate keeps them and writes nothing:
// a total kept otherwise (here 190 m2 beside the floors' sum) stays as it is,
// the cost data keep their bytes and the estimate stays saved.
TEST_F(VecnaPages, ShowingTheFloorsShowsTheKeptTotalsWithTwoDecimalsAndWritesNothing)
{
    estimate->SetWord("Typ nemovitosti", 21);
    ASSERT_NE(OpenCostFrame(), nullptr);
    TKaDataObject* in = Input();
    TKaList* lines = in->GetList("Podlazi");
    lines->Clear();
    const struct { const char* name; double usable; } rows[] = {{"1. NP", 100.25}, {"2. NP", 92.25}};
    for (const auto& r : rows) {
        auto* floor = new TKaDataClassObject(&DC_PODLAZI_VECNA);
        floor->SetByte("Idx", static_cast<unsigned char>(lines->GetSize()));
        floor->SetString("Nazev", r.name);
        floor->SetExpression("Plocha", TKaExpression("110"));
        floor->SetDouble("UPlocha", r.usable);
        lines->Insert(floor);
    }
    struct Case {
        double kept;
        const char* shown;
    } cases[] = {{192.5, "192,50"}, {190.0, "190,00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        in->SetDouble("AdditionalQZ.UP celkem", c.kept);
        in->SetDouble("AdditionalQZ.Plocha bytových jednotek", c.kept);
        review->Saved = true;
        const std::string before = Stored(in);
        OpenPage("Titulní strana");
        TFQZVecnaFrame* f = OpenCostFrame();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(Raw(f->FPodlaziFrameVecna1->KaDoubleEditUP->Text()), c.shown);
        EXPECT_EQ(Raw(f->FPodlaziFrameVecna1->KaDoubleEditByt->Text()), c.shown);
        EXPECT_DOUBLE_EQ(in->GetDouble("AdditionalQZ.UP celkem"), c.kept);
        EXPECT_TRUE(Stored(in) == before);
        EXPECT_TRUE(review->Saved);
        if (c.kept == 192.5) {
            f->KaScrollBox1->ScrollInView(f->FPodlaziFrameVecna1->KaDoubleEditUP);
            VclTest::ProcessMessages();
            Screenshot(window, "vecna_floors_usable_area_decimals");
        }
    }
}

// A floor's rooms edited in the rooms dialog of a family house: the dialog's
// counted area and the building's totals come from one rule, the floors'
// totals, at once. Beside 100 m2 of a full room two balconies of 30 m2 share
// the allowance of 20 m2 (a fifth of 100): 15 + 5, so the floor counts 120 m2
// in the dialog (not 100 + 15 + 15 = 130) and in the building's total, and
// the floor's area is 160 m2.
TEST_F(VecnaPages, EditingAFloorsRoomsSumsTheBuildingByTheFloorsRule)
{
    estimate->SetWord("Typ nemovitosti", 11);
    TFQZVecnaFrame* f = OpenCostFrame();
    ASSERT_NE(f, nullptr);
    TFPodlaziFrameVecna* floors = f->FPodlaziFrameVecna1;
    ASSERT_EQ(floors->Mode(), 2);
    TKaDataObject* in = Input();
    TKaList* lines = in->GetList("Podlazi");
    lines->Clear();
    auto* floor = new TKaDataClassObject(&DC_PODLAZI_VECNA);
    floor->SetString("Nazev", "1. NP");
    floor->SetExpression("Plocha", TKaExpression("180"));
    lines->Insert(floor);
    const struct { unsigned char type; const char* name; const char* area; } rooms[] = {
        {4, "obývací pokoj", "100"}, {1, "balkon", "30"}, {1, "terasa", "4"}};
    for (const auto& r : rooms) {
        auto* room = new TKaDataClassObject(&DC_JEDNOTKA);
        room->SetByte("Typ_vymery", r.type);
        room->SetString("Nazev", r.name);
        room->SetExpression("Plocha", TKaExpression(r.area));
        roomareas::ApplyRowType(room, true);
        roomareas::ComputeRowCountedArea(room);
        floor->GetList("Jednotky")->Insert(room);
    }
    ComputeEstimate(review);
    floors->ShowComputed();
    // 100 + 15 + 2 (the terrace's half of 4 m2).
    ASSERT_DOUBLE_EQ(in->GetDouble("AdditionalQZ.UP celkem"), 117.0);
    std::string shownCounted, shownArea, status;
    std::vector<std::string> roomsCounted;
    double totalInDialog = NAN;
    runRoomsDialog = vestora_test::ScopedHook(TFPodlaziFrameVecna::RunRoomsDialog(), [&](TFMistnostiForm* d) {
        d->SetBounds(0, 0, 860, 460);
        VclTest::ShowAndActivate(d);
        VclTest::ProcessMessages();
        // The terrace's area typed anew: 30 m2.
        d->FMistnostiFrame1->JednotkySheet->FocusOnColRow(TFRoomListFrame::colArea, 2);
        VclTest::ProcessMessages();
        VclTest::TypeText("30");
        VclTest::PressKey(VK_TAB);
        VclTest::ProcessMessages();
        Screenshot(d, "vecna_rooms_dialog_building_rule");
        // Each room shows what it counts: the terrace the allowance's rest.
        for (int r = 0; r < 3; ++r) {
            // The line being edited shows it in its cell's editor.
            TGridCell* cell = d->FMistnostiFrame1->JednotkySheet->GetLine(r)->Cell(TFRoomListFrame::colCounted);
            auto* editor = dynamic_cast<TKaDoubleEdit*>(cell->Editor());
            roomsCounted.push_back(Raw(editor && editor->Visible() ? editor->Text() : cell->Text()));
        }
        shownCounted = Raw(d->FMistnostiFrame1->KaDoubleEdit2->Text());
        shownArea = Raw(d->FMistnostiFrame1->KaDoubleEdit1->Text());
        status = Raw(d->StatusBar1->Panels()->Items(1)->Text());
        totalInDialog = in->GetDouble("AdditionalQZ.UP celkem");
        return static_cast<int>(mrOk);
    });
    floors->RoomsClick(0);
    EXPECT_EQ(roomsCounted, (std::vector<std::string>{"100,00", "15,00", "5,00"}));
    EXPECT_EQ(shownCounted, "120,00");
    EXPECT_EQ(shownArea, "160,00");
    EXPECT_EQ(status, "Součet upravených ploch: 120,00");
    EXPECT_DOUBLE_EQ(totalInDialog, 120.0);
    EXPECT_DOUBLE_EQ(floor->GetDouble("UPlocha"), 120.0);
    EXPECT_DOUBLE_EQ(floor->GetDouble("PPlocha"), 160.0);
    EXPECT_DOUBLE_EQ(in->GetDouble("AdditionalQZ.UP celkem"), 120.0);
    EXPECT_EQ(Raw(floors->KaDoubleEditUP->Text()), "120,00");
}

TEST_F(VecnaPages, TheRoomsDialogOfAFloorShowsTheStoredRooms)
{
    estimate->SetWord("Typ nemovitosti", 11);
    TFQZVecnaFrame* f = OpenCostFrame();
    ASSERT_NE(f, nullptr);
    TFPodlaziFrameVecna* floors = f->FPodlaziFrameVecna1;
    EXPECT_EQ(floors->Mode(), 2);
    TKaList* lines = Input()->GetList("Podlazi");
    lines->Clear();
    auto* floor = new TKaDataClassObject(&DC_PODLAZI_VECNA);
    floor->SetString("Nazev", "1. NP");
    floor->SetExpression("Plocha", TKaExpression("120"));
    lines->Insert(floor);
    const struct { unsigned char type; const char* name; const char* area; } rooms[] = {
        {4, "obývací pokoj", "4.5*5"}, {1, "balkon", "6"}};
    for (const auto& r : rooms) {
        auto* room = new TKaDataClassObject(&DC_JEDNOTKA);
        room->SetByte("Typ_vymery", r.type);
        room->SetString("Nazev", r.name);
        room->SetExpression("Plocha", TKaExpression(r.area));
        // As the dialog left them: the kind's coefficient and the counted area.
        roomareas::ApplyRowType(room, true);
        roomareas::ComputeRowCountedArea(room);
        floor->GetList("Jednotky")->Insert(room);
    }
    ComputeEstimate(review);
    floors->Refresh();
    std::vector<std::vector<std::string>> shown;
    int mode = -1;
    runRoomsDialog = vestora_test::ScopedHook(TFPodlaziFrameVecna::RunRoomsDialog(), [&](TFMistnostiForm* d) {
        mode = d->FMistnostiFrame1->Counted() ? 2 : 1;
        VclTest::ShowAndActivate(d);
        VclTest::ProcessMessages();
        Screenshot(d, "vecna_rooms_dialog_counted");
        TKaSheet* sheet = d->FMistnostiFrame1->JednotkySheet;
        for (int r = 0; r < 2; ++r) {
            std::vector<std::string> cells;
            for (int c : {TFRoomListFrame::colType, TFRoomListFrame::colName, TFRoomListFrame::colArea,
                          TFRoomListFrame::colResult})
                cells.push_back(Raw(sheet->GetLine(r)->Cell(c)->Text()));
            shown.push_back(cells);
        }
        return static_cast<int>(mrOk);
    });
    floors->RoomsClick(0);
    EXPECT_EQ(mode, 2);
    EXPECT_EQ(shown, (std::vector<std::vector<std::string>>{
                         {"obytná/hlavní místnost", "obývací pokoj", "4.5*5", "= 22,50"},
                         {"balkon, lodžie, terasa", "balkon", "6", "= 6,00"}}));
}

TEST_F(VecnaPages, WithoutCataloguesOnlyNoDatabaseAndNoAddFromDatabase)
{
    TFQZVecnaFrame* f = OpenCostFrame();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Captions(f->KaSelection1), std::vector<std::string>{"žádná databáze"});
    EXPECT_FALSE(f->KaButton1->Enabled());
    EXPECT_FALSE(VecnaRtsFound());
    EXPECT_TRUE(Captions(f->KaSelection2).empty());
}

TEST_F(VecnaPages, ARecordOfTheCatalogueFillsTheUnitPrice)
{
    TestRts rts;
    vecnaRtsCatalogue = vestora_test::ScopedHook(SetVecnaRtsCatalogue, &rts);
    TFQZVecnaFrame* f = OpenCostFrame();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(VecnaRtsFound());
    EXPECT_EQ(Captions(f->KaSelection1), (std::vector<std::string>{"RTS", "žádná databáze"}));
    Input()->SetByte("Zpusob", 0);
    f->KaSelection1ChangeData(0, true);
    EXPECT_TRUE(f->KaPanel2->Visible());
    Choose(f->KaSelection2, "802 Haly");
    EXPECT_EQ(Input()->GetDword("rtsJKSOidx"), 2u);
    EXPECT_EQ(Input()->GetByte("KMCHidx"), 3);
    EXPECT_DOUBLE_EQ(Input()->GetDouble("Jedn_cena"), 3150.0);
    EXPECT_EQ(Raw(Input()->GetString("Jednotka")), "m3");
    Choose(f->KaSelection3, "zděná");
    EXPECT_DOUBLE_EQ(Input()->GetDouble("Jedn_cena"), 5400.0);
    Screenshot(window, "vecna_rts_panel");
}

// "Evidovaná na LV jako:" with nothing to choose (no building on the deeds
// yet) keeps the width it is laid out with on both states' pages, not the
// few pixels of its arrow; a building on the deed then fits its text.
TEST_F(VecnaPages, AnEmptyTitleDeedChoiceKeepsItsWidth)
{
    estimate->SetDword("Typ stavby", 4);
    review->SetPageParams(QZ_PAGE_VECNA_F, 11, 3);
    for (bool future : {false, true}) {
        SCOPED_TRACE(future ? "page 16" : "page 15");
        TFQZVecnaFrame* f = OpenCostFrame(future);
        ASSERT_NE(f, nullptr);
        VclTest::ProcessMessages();
        ASSERT_TRUE(f->KaSelection11->Visible());
        EXPECT_EQ(Captions(f->KaSelection11), (std::vector<std::string>{""}));
        EXPECT_EQ(f->KaSelection11->Width(), 440);
        if (future)
            Screenshot(window, "vecna_page16_no_deed_building");
    }
    TKaDataObject* deed = review->AddPart()->GetData();
    deed->SetString("Název", "123");
    auto* b = new TKaDataClassObject(&DC_LV_STAVBA);
    b->SetDword("Index", 4);
    b->SetBool("IsUsed", true);
    b->SetBool("IsValidated", true);
    b->SetString("CastObce", "Nusle");
    deed->GetList("Stavby")->Insert(b);
    TFQZVecnaFrame* f = OpenCostFrame(true);
    ASSERT_NE(f, nullptr);
    VclTest::ProcessMessages();
    ASSERT_EQ(Captions(f->KaSelection11).size(), 1u);
    EXPECT_GT(f->KaSelection11->Width(), 40);
}

// The title-deed identities of the buildings end with the deed's number.
TEST_F(VecnaPages, TitleDeedBuildingChoicesNameTheDeedsNumber)
{
    TKaDataObject* deed = review->AddPart()->GetData();
    deed->SetString("Název", "123");
    auto* b = new TKaDataClassObject(&DC_LV_STAVBA);
    b->SetDword("Index", 4);
    b->SetBool("IsUsed", true);
    b->SetBool("IsValidated", true);
    b->SetString("CastObce", "Nusle");
    deed->GetList("Stavby")->Insert(b);
    TFQZVecnaFrame* f = OpenCostFrame();
    ASSERT_NE(f, nullptr);
    const std::vector<std::string> captions = Captions(f->KaSelection11);
    ASSERT_EQ(captions.size(), 1u);
    ASSERT_GE(captions[0].size(), 8u);
    EXPECT_EQ(captions[0].substr(captions[0].size() - 8), ", LV 123") << captions[0];
}

// A flat's "Evidovaná na LV jako:" names the unit by the deed it is
// recorded on, not by the deed of its building ("LVStavba").
TEST_F(VecnaPages, AFlatsTitleDeedChoiceNamesTheUnitsOwnDeed)
{
    estimate->SetWord("Typ nemovitosti", 101);
    estimate->SetByte("Multi LV", 0);
    review->SetPageParams(QZ_PAGE_VECNA, 101, 1);
    TKaDataObject* deed = review->AddPart()->GetData();
    deed->SetString("Název", "2345");
    deed->SetString("LVStavba", "9");
    auto* unit = new TKaDataClassObject(&DC_LV_JEDNOTKA);
    unit->SetDword("Index", 3);
    unit->SetBool("IsUsed", true);
    unit->SetBool("IsValidated", true);
    unit->SetString("CastObce", "Nusle");
    unit->SetString("CisloStavby", "1520");
    unit->SetString("CisloJednotky", "5");
    deed->GetList("Jednotky")->Insert(unit);
    TFQZVecnaFrame* f = OpenCostFrame();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Captions(f->KaSelection11), (std::vector<std::string>{"LV 2345, Nusle, jednotka 1520/5"}));
}

// Another title-deed building chosen is one edit: the estimate computes
// itself once, and the building valued before becomes an other structure.
TEST_F(VecnaPages, ChangingTheTitleDeedBuildingIsOneEditAndTheOtherStructuresFollow)
{
    TKaDataObject* deed = review->AddPart()->GetData();
    deed->SetString("Název", "123");
    for (std::uint32_t index : {1u, 7u}) {
        auto* building = new TKaDataClassObject(&DC_LV_STAVBA);
        deed->GetList("Stavby")->Insert(building);
        building->SetDword("Index", index);
        building->SetBool("IsUsed", true);
        building->SetBool("IsManual", true);
        building->SetDword("TypStavbyCode", 2);
        building->SetString("CastObce", "Lhota");
        building->SetString("CP", index == 1 ? "1" : "7");
    }
    TFQZVecnaFrame* f = OpenCostFrame();
    ASSERT_NE(f, nullptr);
    TKaList* others = estimate->GetList("Ocenění pozemku.Příslušenství");
    const auto otherIndices = [&] {
        std::vector<std::uint32_t> out;
        for (unsigned short i = 0; i < others->GetSize(); ++i)
            out.push_back(others->GetItem(i)->GetInternalData()->GetDword("Index"));
        return out;
    };
    // The last building entered by hand is the valued one.
    EXPECT_EQ(Input()->GetDword("IdStavbaLV"), 7u);
    EXPECT_EQ(otherIndices(), std::vector<std::uint32_t>{1u});
    ComputedEdits::Count() = 0;
    std::int32_t key = 1;
    f->KaSelection11->SetData(&key, sopWrite);
    VclTest::ProcessMessages();
    EXPECT_EQ(ComputedEdits::Count(), 1);
    EXPECT_EQ(Input()->GetDword("IdStavbaLV"), 1u);
    EXPECT_EQ(otherIndices(), std::vector<std::uint32_t>{7u});
}

// The title-deed building of the cost page is named as the valuer knows it:
// the part of the municipality, its number by the building's type, a
// building without a number by the parcels it stands on (in the deed's
// order), one under construction by its kind (no empty item between the
// commas), and the deed's number.
TEST_F(VecnaPages, TheTitleDeedBuildingsAreNamedByTheirTypeAndTheirDeed)
{
    TKaDataObject* deed = review->AddPart()->GetData();
    deed->SetString("Název", "123");
    // Parcels 120/4 (part 2) and 121, in the deed's order; 300 belongs to
    // no building.
    const struct {
        std::uint32_t index;
        const char *trunk, *subdivision, *part;
    } parcels[] = {{21, "120", "4", "2"}, {22, "121", "", ""}, {23, "300", "", ""}, {24, "55", "1", ""}};
    for (const auto& p : parcels) {
        auto* parcel = new TKaDataClassObject(&DC_LV_POZEMEK);
        parcel->SetDword("Index", p.index);
        parcel->SetString("PCKmen", p.trunk);
        parcel->SetString("PCPoddeleni", p.subdivision);
        parcel->SetString("PCDil", p.part);
        deed->GetList("Pozemky")->Insert(parcel);
    }
    const struct {
        std::uint32_t index, type;
        const char *part, *number;
        bool validated, manual, used;
    } buildings[] = {
        {1, 0, "Nusle", "", false, true, true},  {2, 1, "Nusle", "15", true, false, true},
        {3, 2, "Nusle", "7", false, true, true}, {4, 3, "Nusle", "", false, true, true},
        {5, 2, "", "9", true, false, true},      {6, 0, "", "", false, true, true},
        {7, 2, "Nusle", "8", false, false, true}, {8, 2, "Nusle", "10", true, false, false},
    };
    for (const auto& b : buildings) {
        auto* building = new TKaDataClassObject(&DC_LV_STAVBA);
        building->SetDword("Index", b.index);
        building->SetDword("TypStavbyCode", b.type);
        building->SetString("CastObce", b.part);
        building->SetString("CP", b.number);
        building->SetBool("IsValidated", b.validated);
        building->SetBool("IsManual", b.manual);
        building->SetBool("IsUsed", b.used);
        deed->GetList("Stavby")->Insert(building);
    }
    // Linked in another order than the deed lists them.
    LinkParcelToBuilding(review, 1, 22, false);
    LinkParcelToBuilding(review, 1, 21, false);
    LinkParcelToBuilding(review, 6, 24, false);

    TFQZVecnaFrame* f = OpenCostFrame();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Captions(f->KaSelection11), (std::vector<std::string>{
                                              "Nusle, bez čísla na poz. 120/4, 121, LV 123",
                                              "Nusle, č.e. 15, LV 123",
                                              "Nusle, č.p. 7, LV 123",
                                              "Nusle, rozestavěná stavba, LV 123",
                                              "č.p. 9, LV 123",
                                              "bez čísla na poz. 55/1, LV 123",
                                          }));
    // The stored building was none of them: the estimate values the last
    // one it may value.
    EXPECT_EQ(Input()->GetDword("IdStavbaLV"), 6u);
    Screenshot(window, "vecna_title_deed_buildings");
}

// A flat's page lists the units with the number of their deed.
TEST_F(VecnaPages, TheTitleDeedUnitsNameTheirDeed)
{
    estimate->SetWord("Typ nemovitosti", 101);
    estimate->SetByte("Multi LV", 1);
    TKaDataObject* deed = review->AddPart()->GetData();
    deed->SetString("Název", "456");
    // The second unit's building is under construction.
    for (auto [index, kind] : {std::pair{30u, 2u}, std::pair{40u, 3u}}) {
        auto* building = new TKaDataClassObject(&DC_LV_STAVBA);
        building->SetDword("Index", index);
        building->SetDword("TypStavbyCode", kind);
        deed->GetList("Stavby")->Insert(building);
    }
    for (auto [index, unfinished] : {std::pair{3u, false}, std::pair{4u, true}}) {
        auto* unit = new TKaDataClassObject(&DC_LV_JEDNOTKA);
        unit->SetDword("Index", index);
        unit->SetDword("StavbaIdx", index * 10);
        unit->SetString("CastObce", "Vršovice");
        unit->SetString("CisloStavby", "1520");
        unit->SetString("CisloJednotky", "3");
        unit->SetString("PomocnaIdent", "jednotka v rozestavěném domě");
        unit->SetBool("IsStavbaRozestav", unfinished);
        unit->SetBool("IsManual", !unfinished);
        deed->GetList("Jednotky")->Insert(unit);
    }
    TFQZVecnaFrame* f = OpenCostFrame();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Captions(f->KaSelection11),
              (std::vector<std::string>{"LV 456, Vršovice, jednotka 1520/3",
                                        "LV 456, Vršovice, jednotka jednotka v rozestavěném domě"}));
}

}  // namespace

// A building type without its own row in the share tables takes the kind's
// first row: the page tells the valuer once, when the type is chosen; the
// estimate's check (shown before every XML output and filing) does not
// repeat it for a type the valuer has chosen.
TEST_F(VecnaPages, SharesTakenFromTheKindsFirstRowAreToldWhenTheTypeIsChosen)
{
    using namespace vecnaedits;
    struct Case { unsigned char kind; unsigned index; bool fallBack; bool noRow; };
    // The tables of the latest decree hold the first rows of buildings and
    // houses only; halls have no share rows at all (nothing stands in, the
    // shares are 0).
    const Case cases[] = {
        {kKindBuilding, 0, false, false}, {kKindBuilding, 9, true, false}, {kKindBuilding, 19, true, false},
        {kKindHouse, 0, false, false},    {kKindHouse, 3, true, false},    {kKindHall, 0, false, true},
        {kKindHall, 4, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SharesFromFirstRow(c.kind, c.index), c.fallBack) << int(c.kind) << " " << c.index;
        EXPECT_EQ(NoShareRow(c.kind, c.index), c.noRow) << int(c.kind) << " " << c.index;
    }

    estimate->SetWord("Typ nemovitosti", 21);
    TFQZVecnaFrame* f = OpenCostFrame();
    ASSERT_NE(f, nullptr);
    const std::string told = "Zvolený typ stavby nemá v tabulce podílů konstrukcí vlastní řádek; podíly konstrukcí "
                             "jsou převzaty z prvního řádku druhu stavby. Zkontrolujte je v seznamu konstrukcí.";
    // The check's findings about the shares of the chosen type.
    auto checked = [&] {
        TKaConsistList list;
        review->IsConsistent(list);
        std::vector<std::string> found;
        for (const TKaConsistItem& i : list.Items)
            if (Raw(i.Message).find("tabulce podílů") != std::string::npos)
                found.push_back(Raw(i.Message));
        return found;
    };
    boxes.texts.clear();
    boxes.captions.clear();
    Choose(f->KaSelection8, "Budova pro zdravotnictví");
    EXPECT_EQ(Input()->GetDword("Typ"), 0u);
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_TRUE(checked().empty());
    Choose(f->KaSelection8, "Domy vícebytové netypové");
    EXPECT_EQ(Input()->GetDword("Typ"), 11u);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], told);
    EXPECT_EQ(boxes.captions[0], "Upozornění");
    EXPECT_TRUE(checked().empty());
    // A hall type: no row of the type nor of its kind; the shares are 0 and
    // the check says so, as a note.
    Input()->SetDword("Typ", 22);
    TKaConsistList list;
    review->IsConsistent(list);
    int noRow = 0;
    for (const TKaConsistItem& i : list.Items)
        if (Raw(i.Message) == "Na záložce Stavba nemá zvolený typ stavby ani jeho druh v tabulce podílů konstrukcí "
                              "žádný řádek; podíly konstrukcí jsou nulové a je třeba je zadat.") {
            EXPECT_EQ(i.Type, ciInfo);
            ++noRow;
        }
    EXPECT_EQ(noRow, 1);
}

// The description of a construction offers the equipment store's texts of
// its element; a chosen text sets the standard of its level, a typed one is
// kept as a temporary text.
TEST_F(VecnaPages, TheDescriptionOffersTheEquipmentStoresTexts)
{
    TEditorVybaveni store;
    auto text = [&](const char* name, unsigned char element, unsigned char level) {
        auto* t = new TKaDataClassObject(&DC_EDITOR_ITEM);
        t->SetString("Nazev", name);
        t->SetByte("Typ", 0);
        t->SetByte("Konstrukce", element);
        for (unsigned short i = 0; i < 26; ++i)
            t->SetByte("Stav.%", static_cast<unsigned char>(1u << level), i);
        store.AddItem(t, 2);  // family houses
    };
    text("Kamenné zdivo", 2, 0);
    text("Cihelné zdivo", 2, 2);
    text("Betonové pasy", 1, 1);
    TFKVAMainFrame::EquipmentStore() = &store;
    struct Reset { ~Reset() { TFKVAMainFrame::EquipmentStore() = nullptr; } } reset;

    TFQZVecnaFrame* f = OpenCostFrame();
    ASSERT_NE(f, nullptr);
    Choose(f->KaSelection8, "Rodinný dům - nepodsklepený s 1 NP");
    using Texts = std::vector<std::pair<std::string, int>>;
    // Row 2 is "2. Zdivo": the walls' texts only, with their levels.
    EXPECT_EQ(f->DescriptionTexts(1), (Texts{{"Kamenné zdivo", 0}, {"Cihelné zdivo", 2}}));
    EXPECT_EQ(f->DescriptionTexts(0), (Texts{{"Betonové pasy", 1}}));
    EXPECT_TRUE(f->DescriptionTexts(99).empty());

    TKaDataObject* c = Row(Input(), "Vybaveni", 1);
    c->SetDouble("Computed_cena", 10000.0);
    c->SetByte("Podil", 100);
    f->ChooseDescription(1, "Cihelné zdivo", 2);
    EXPECT_EQ(Raw(c->GetString("Popis")), "Cihelné zdivo");
    EXPECT_TRUE(c->GetBool("S3"));
    EXPECT_FALSE(c->GetBool("S2"));
    EXPECT_DOUBLE_EQ(c->GetDouble("Cena"), 10000.0);

    // A typed description is offered again as a temporary text (8).
    c->SetString("Popis", "Zdivo z tvárnic");
    f->GridChanged(1, 4);
    EXPECT_EQ(c->GetWord("Select"), 0xFFFF);
    EXPECT_EQ(f->DescriptionTexts(1),
              (Texts{{"Kamenné zdivo", 0}, {"Cihelné zdivo", 2}, {"Zdivo z tvárnic", 8}}));
    f->PageControl1->SetActivePage(f->TabSheet2);
    f->VSGrid1->GetData();
    VclTest::ProcessMessages();
    Screenshot(window, "vecna_constructions_descriptions");
}

// The bank's additional data sit in the cost frame's classification page:
// the building pair for buildings, the unit pair for flats, each in the mode
// of the property type, bound to the input's "AdditionalQZ".
TEST_F(VecnaPages, TheAdditionalDataFramesFollowThePropertyType)
{
    struct Case {
        std::uint16_t code;
        bool building, unit1, unit2;
        Byte buildingMode, unitMode;
        bool permanentLiving;  // the permanent-living panel of the building's second frame
    };
    const Case cases[] = {
        {11, true, false, false, 3, 0, false},   // family house
        {12, true, false, false, 4, 0, false},   // family house with non-residential space
        {21, true, false, false, 0, 0, false},   // apartment building
        {41, true, false, false, 2, 0, false},   // group 4
        {91, true, false, false, 5, 0, true},    // chalet
        {101, false, true, true, 0, 0, false},   // flat
        {102, false, false, true, 0, 1, false},  // set of flats
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        estimate->SetWord("Typ nemovitosti", c.code);
        if (window)
            OpenPage(QZ_PAGE_TITULNI_STRANA);
        TFQZVecnaFrame* f = OpenCostFrame();
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(f->PropertyCode(), c.code);
        TKaDataObject* additional = Input()->GetDataObject("AdditionalQZ");
        ASSERT_NE(additional, nullptr);
        for (TKaCustomFrame* sub : std::initializer_list<TKaCustomFrame*>{
                 f->FQZAdditional1Stavba1, f->FQZAdditional2Stavba1, f->FQZAdditional1Jednotka1,
                 f->FQZAdditional2Jednotka1}) {
            EXPECT_EQ(sub->Parent(), f->KaScrollBox1);
            EXPECT_EQ(sub->DataObject(), additional);
        }
        EXPECT_EQ(f->FQZAdditional1Stavba1->Visible(), c.building);
        EXPECT_EQ(f->FQZAdditional2Stavba1->Visible(), c.building);
        EXPECT_EQ(f->FQZAdditional1Jednotka1->Visible(), c.unit1);
        EXPECT_EQ(f->FQZAdditional2Jednotka1->Visible(), c.unit2);
        if (c.building) {
            EXPECT_EQ(f->FQZAdditional1Stavba1->Mode(), c.buildingMode);
            EXPECT_EQ(f->FQZAdditional2Stavba1->KaPanel11->Visible(), c.permanentLiving);
            EXPECT_EQ(f->FQZAdditional2Stavba1->KaPanel7->Visible(), c.permanentLiving);
        } else {
            EXPECT_EQ(f->FQZAdditional2Jednotka1->Mode(), c.unitMode);
            EXPECT_EQ(f->FQZAdditional2Jednotka1->KaPanel12->Visible(), c.unitMode == 0);
        }
        // The shown frames are stacked one below the other, none over
        // another, and the wear follows them.
        int bottom = 0;
        for (TControl* sub : std::initializer_list<TControl*>{
                 f->FQZAdditional1Stavba1, f->FQZAdditional2Stavba1, f->FQZAdditional1Jednotka1,
                 f->FQZAdditional2Jednotka1})
            if (sub->Visible()) {
                EXPECT_GE(sub->Top(), bottom);
                EXPECT_GT(sub->Height(), 0);
                bottom = sub->Top() + sub->Height();
                // Every shown control lies within the frame: nothing is cut
                // off and the frame needs no scroll bar of its own.
                auto* w = static_cast<TWinControl*>(sub);
                for (int i = 0; i < w->ControlCount(); ++i) {
                    TControl* child = w->Controls(i);
                    if (!child->Visible())
                        continue;
                    EXPECT_LE(child->Left() + child->Width(), sub->Width()) << child->Name().c_str();
                    EXPECT_LE(child->Top() + child->Height(), sub->Height()) << child->Name().c_str();
                }
            }
        if (f->FOpotrebeniFrame1->Visible())
            EXPECT_EQ(f->FOpotrebeniFrame1->Top(), bottom);
    }
}

TEST_F(VecnaPages, AnEditInTheAdditionalDataWritesTheEstimatesItem)
{
    // A family house: the number of its flats.
    TFQZVecnaFrame* f = OpenCostFrame();
    ASSERT_NE(f, nullptr);
    TKaDataObject* additional = Input()->GetDataObject("AdditionalQZ");
    ASSERT_NE(additional, nullptr);
    f->KaScrollBox1->ScrollInView(f->FQZAdditional1Stavba1);
    VclTest::ProcessMessages();
    Screenshot(window, "vecna_page15_house_additional");
    Choose(f->FQZAdditional1Stavba1->KaSelection1, "2 byty");
    EXPECT_EQ(additional->GetDword("Počet bytových jednotek RD"), 2u);
    EXPECT_TRUE(f->FQZAdditional1Stavba1->FlatType[1]->Visible());
    Choose(f->FQZAdditional1Stavba1->FlatType[1], "3+kk");
    EXPECT_EQ(additional->GetDword("Typ bytu2 kód"), 5u);
    EXPECT_EQ(additional->GetWord("Počet místností bytu2"), 3u);
    // The page reopened shows what was entered.
    OpenPage(QZ_PAGE_TITULNI_STRANA);
    f = OpenCostFrame();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->FQZAdditional1Stavba1->KaSelection1->CurrentValue(), 2);
    EXPECT_TRUE(f->FQZAdditional1Stavba1->FlatType[1]->Visible());
}

TEST_F(VecnaPages, AFlatsTypeIsWrittenAndAnUneditedFlatStaysUnchanged)
{
    estimate->SetWord("Typ nemovitosti", 101);
    TFQZVecnaFrame* f = OpenCostFrame();
    ASSERT_NE(f, nullptr);
    TKaDataObject* in = Input();
    // Opened again without an edit: not a byte of the input changes.
    const std::string before = Stored(in);
    OpenPage(QZ_PAGE_TITULNI_STRANA);
    f = OpenCostFrame();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Input(), in);
    EXPECT_EQ(Stored(in), before) << "reopening the flat's page changed the stored input";

    f->KaScrollBox1->ScrollInView(f->FQZAdditional1Jednotka1);
    VclTest::ProcessMessages();
    Screenshot(window, "vecna_page15_flat_additional");
    Choose(f->FQZAdditional1Jednotka1->KaSelection1, "2+1");
    TKaDataObject* additional = in->GetDataObject("AdditionalQZ");
    EXPECT_EQ(additional->GetDword("Typ bytu kód"), 4u);
    EXPECT_EQ(additional->GetWord("Počet místností bytu1"), 2u);
    EXPECT_EQ(additional->GetWord("Počet kuchyní bytu1"), 1u);
    EXPECT_NE(Stored(in), before);
}

// A flat's list of floor areas grows inside its own box: the rows a valuer
// adds by clicking the trailing line fill the box, and the fields under it
// (the front garden's, where the next click goes) stay where they were on
// the screen. Only the row that opens a new block of ten lines grows the
// box, at once by ten lines; the rows after it move nothing again. No line
// is ever covered.
TEST_F(VecnaPages, AFlatsListOfAreasGrowsInsideItsBox)
{
    estimate->SetWord("Typ nemovitosti", 101);
    TFQZVecnaFrame* f = OpenCostFrame();
    ASSERT_NE(f, nullptr);
    TFJednotkyFrame* areas = f->FJednotkyFrame1;
    ASSERT_TRUE(areas->Visible());
    ASSERT_TRUE(f->FQZAdditional1Jednotka1->Visible());
    TKaSheet* sheet = areas->JednotkySheet;
    // Where the front garden's price lies on the screen.
    const auto garden = [&] { return areas->KaDoubleEdit6->ClientToScreen(TPoint(0, 0)).y; };
    const auto addRow = [&](int i) {
        const int before = sheet->GetLineCnt();
        TGridLine* extra = sheet->GetLine(before - 1);
        ASSERT_TRUE(extra && extra->IsExtraLine());
        f->KaScrollBox1->ScrollInView(sheet);
        VclTest::ProcessMessages();
        // A click focuses the sheet, one on its extra line adds a row (or a
        // double click, as its text asks).
        VclTest::Click(sheet, 40, extra->Top() + extra->Height() / 2);
        VclTest::ProcessMessages();
        if (sheet->GetLineCnt() == before) {
            VclTest::DoubleClick(sheet, 40, extra->Top() + extra->Height() / 2);
            VclTest::ProcessMessages();
        }
        ASSERT_EQ(sheet->GetLineCnt(), before + 1) << i;
    };
    f->KaScrollBox1->ScrollInView(sheet);
    VclTest::ProcessMessages();
    const int heightBefore = areas->Height();
    // Nine rows and the trailing line: the first block.
    for (int i = 0; i < 9; ++i) {
        const int before = garden();
        addRow(i);
        if (HasFatalFailure())
            return;
        EXPECT_EQ(garden(), before) << "row " << i + 1 << " moved the front garden's field";
        EXPECT_LE(areas->KaPanel1->Top() + sheet->Top() + sheet->Height(), areas->KaPanel2->Top()) << i;
    }
    EXPECT_EQ(areas->Height(), heightBefore);
    Screenshot(window, "vecna_page15_flat_areas_box");
    // The tenth row opens the second block: the box grows by ten lines at
    // once, and the eleventh row moves nothing.
    addRow(9);
    const int grownBy = areas->Height() - heightBefore;
    int line = 0;
    for (int i = 0; i < sheet->GetLineCnt(); ++i)
        line = std::max(line, sheet->GetLine(i)->Height() + 1);
    EXPECT_EQ(grownBy, 10 * line);
    const int before = garden();
    addRow(10);
    EXPECT_EQ(garden(), before);
    EXPECT_LE(areas->KaPanel1->Top() + sheet->Top() + sheet->Height(), areas->KaPanel2->Top());
    // What follows the frame starts below it.
    EXPECT_EQ(f->FQZAdditional1Jednotka1->Top(), areas->Top() + areas->Height());
    int bottom = areas->Top() + areas->Height();
    for (TControl* c : std::initializer_list<TControl*>{f->FQZAdditional1Jednotka1, f->FQZAdditional2Jednotka1,
                                                        f->FOpotrebeniFrame1})
        if (c->Visible()) {
            EXPECT_GE(c->Top(), bottom) << c->Name().c_str();
            bottom = c->Top() + c->Height();
        }
}

// The flat's page "Jednotka": its box shows the top when opened, with its bar
// at the top; the wheel over the page scrolls it down and back, and the bar
// follows what is shown.
TEST_F(VecnaPages, TheWheelScrollsAFlatsPageAndItsBarFollowsTheView)
{
    estimate->SetWord("Typ nemovitosti", 101);
    EnsureWindow();
    window->SetBounds(0, 0, 1180, 700);
    TFQZVecnaFrame* f = OpenCostFrame();
    ASSERT_NE(f, nullptr);
    TKaScrollBox* box = f->KaScrollBox1;
    TControlScrollBar* bar = box->VertScrollBar();
    ASSERT_TRUE(f->KaPanel12->Visible());
    ASSERT_TRUE(bar->IsScrollBarVisible());
    EXPECT_EQ(bar->Position(), 0);
    EXPECT_EQ(f->KaPanel12->Top(), 0);
    Screenshot(window, "vecna_page15_flat_top");
    // The wheel over a panel of the page, with the focus on the side bar.
    VclTest::Wheel(f->FOpotrebeniFrame1, 20, 10, -120);
    VclTest::ProcessMessages();
    const int scrolled = bar->Position();
    EXPECT_GT(scrolled, 0);
    EXPECT_EQ(f->KaPanel12->Top(), -scrolled);
    VclTest::Wheel(f->FOpotrebeniFrame1, 20, 10, 120);
    VclTest::ProcessMessages();
    EXPECT_EQ(bar->Position(), 0);
    EXPECT_EQ(f->KaPanel12->Top(), 0);
}

TEST_F(VecnaPages, TheDescriptionPageEditsTheObjectsDescription)
{
    TFQZVecnaFrame* f = OpenCostFrame();
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->TabSheet3, nullptr);
    EXPECT_EQ(f->TabSheet3->Caption(), "Popis");
    ASSERT_NE(f->FTextEditorFrame1, nullptr);
    EXPECT_EQ(f->FTextEditorFrame1->Parent(), f->TabSheet3);
    TKaRichText* rt = f->FTextEditorFrame1->KaRichText1;
    EXPECT_EQ(rt->Reference(), "Description");
    EXPECT_EQ(rt->GetContext(), 501);
    // The description is the valued object's, not the method input's.
    auto* object = dynamic_cast<TKaObject*>(Objects("Objects")->GetItem(0));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(f->FTextEditorFrame1->ExtraDataObject(), object->GetData());
    f->PageControl1->SetActivePage(f->TabSheet3);
    VclTest::ProcessMessages();
    Screenshot(window, "vecna_page15_description");
}

// The year of construction on the wear panel: a year after the year of the
// valuation date ("Podle stavu ke dni" 10. 2. 2026) is refused and changes
// nothing; the valuation year itself and earlier years give the age.
TEST_F(VecnaPages, AConstructionYearAfterTheValuationDateIsRefused)
{
    estimate->SetString("Datum započtení", "10.02.2026");
    TFQZVecnaFrame* f = OpenCostFrame();
    ASSERT_NE(f, nullptr);
    Choose(f->KaSelection8, "Rodinný dům - nepodsklepený s 1 NP");
    Choose(f->FOpotrebeniFrame1->KaSelection1, "Lineární metoda");
    TKaStringEdit* year = f->FOpotrebeniFrame1->KaStringEdit1;
    ASSERT_TRUE(year->Visible());
    ASSERT_TRUE(f->FOpotrebeniFrame1->KaPanel2->Visible());
    f->KaScrollBox1->ScrollInView(f->FOpotrebeniFrame1);
    VclTest::ProcessMessages();
    TKaDataObject* wear = Input()->GetDataObject("Opotrebeni");
    ASSERT_NE(wear, nullptr);
    TRecordingMessageBoxUI refusals;
    TScopedMessageBoxUI shown(&refusals);
    // The field emptied (a refused year stays in it), the year typed, Tab.
    auto type = [&](const char* text) {
        year->SetFocus();
        VclTest::ProcessMessages();
        year->SetText("");
        VclTest::TypeText(text);
        VclTest::PressKey(VK_TAB);
        VclTest::ProcessMessages();
    };
    const struct {
        const char* year;
        const char* refusal;   // empty: taken
        std::uint16_t age;     // the age it gives, or 0xFFFF
    } cases[] = {
        {"2090", "Rok výstavby nesmí být pozdější než rok ocenění (2026).", 0xFFFF},
        {"2027", "Rok výstavby nesmí být pozdější než rok ocenění (2026).", 0xFFFF},
        {"1990", "", 36},
        {"2026", "", 0},
    };
    std::string stored;
    std::uint16_t age = wear->GetWord("Stari");
    for (const auto& c : cases) {
        const std::size_t boxes = refusals.Boxes.size();
        type(c.year);
        if (*c.refusal) {
            ASSERT_EQ(refusals.Boxes.size(), boxes + 1) << c.year;
            EXPECT_EQ(Raw(refusals.Boxes.back().Text), c.refusal);
            // Nothing of the wear changed: the year, the age.
            EXPECT_EQ(Raw(wear->GetString("Rok")), stored) << c.year;
            EXPECT_EQ(wear->GetWord("Stari"), age) << c.year;
        } else {
            EXPECT_EQ(refusals.Boxes.size(), boxes) << c.year;
            stored = c.year;
            age = c.age;
            EXPECT_EQ(Raw(wear->GetString("Rok")), stored);
            EXPECT_EQ(wear->GetWord("Stari"), c.age) << c.year;
        }
    }
    Screenshot(window, "vecna_page15_construction_year");
}
