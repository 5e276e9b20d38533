// The inspection protocols of a bank estimate as a valuer reaches them: page
// 11 "Protokoly o stavu stavby" of the estimate's window lists them and adds
// new ones, the protocol editor opens as a child window of the estimate's
// window with its layout by methodology and its checks, and its buttons show
// the protocol text and write the PDF and the XML beside the estimate. The
// program's modules are all linked, as in the program.
#include <gtest/gtest.h>

#include "BankWalkFixture.h"
#include "support/ChildWait.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>
#include <vector>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPicture.h"
#include "Kalix/controls/KaRadioGroup.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kaappstatut.h"
#include "Kalix/core/Kadate.h"
#include "Kalix/core/Kafile.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaGrid.h"
#include "Kalix/richtext/KaReporter.h"
#include "Kalix/richtext/KaRichText.h"
#include "bank/model/CodeBooks.h"
#include "bank/model/PorovnavaciHodnota.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/QZOdhad.h"
#include "bank/model/VecnaTHU.h"
#include "bank/model/test_qz_schema_support.h"
#include "bank/model/test_vecna_fixture.h"
#include "photo/FFotoEditor.h"
#include "photo/FFotoEditorFrame.h"
#include "bank/pages/FQZProtokoly.h"
#include "bank/pages/FQZProtokolyItem.h"
#include "bank/pages/FXSDEval.h"
#include "model/Posudek.h"
#include "model/ReviewTypeQuorvia.h"
#include "model/ReviewTypes.h"
#include "platform/imaging/Imaging.h"
#include "platform/lexicon/Lexikon.h"
#include "platform/richedit/RichDocument.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/FileDialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/MDI.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Pictures.h"
#include "platform/vcl/Testing.h"
#include "platform/win/Codepage.h"
#include "reports/OfficeCheck.h"
#include "shell/FMainWindow.h"
#include "shell/FPosudek.h"
#include "shell/FTextEditor.h"
#include "shell/MTextEditorFrame.h"
#include "shell/Options.h"
#include "shell/PageFields.h"
#include "shell/ShellFixture.h"
#include "shell/ShellOptions.h"
#include "shell/SideBar.h"
#include "shell/StartupMainWindow.h"
#include "bank/pages/TestPictures.h"
#include "support/ScopedHook.h"
#include "support/TestPaths.h"
#include "bank/pages/EFilingCommand.h"
#include "bank/services/Podatelna.h"
#include "platform/net/Connectivity.h"
#include "tests/bank/services/FakeDorvenaProgram.h"
#include "support/TestStrings.h"

using vestora_test::Utf8;

namespace {
TKaDataObject* Item(TKaList* list, unsigned short i) { return dynamic_cast<TKaDataObject*>(list->GetItem(i)); }

void SetFile(TKaDataObject* o, const char* item, const char* name, const std::string& bytes)
{
    TKaFile*& f = o->GetFile(item);
    if (!f)
        f = new TKaFile();
    f->ChangeName(name);
    f->GetFile()->WriteBuffer(bytes.data(), static_cast<int>(bytes.size()));
    f->GetFile()->SetPosition(0);
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The bytes of an embedded file; none for no file.
std::string FileBytes(TKaFile* file)
{
    if (!file)
        return std::string();
    std::string bytes(file->GetSize(), '\0');
    file->GetFile()->SetPosition(0);
    file->GetFile()->ReadBuffer(bytes.data(), static_cast<int>(bytes.size()));
    return bytes;
}

// A 16-colour BMP (4 bits a pixel, a palette of 16): the left half the
// palette's blue, the right half its green.
std::string Bmp16(int w, int h)
{
    const int stride = ((w + 1) / 2 + 3) / 4 * 4;
    const std::uint32_t offset = 14 + 40 + 16 * 4, size = offset + static_cast<std::uint32_t>(stride * h);
    std::string b;
    auto u16 = [&](unsigned v) { b += char(v & 0xFF); b += char((v >> 8) & 0xFF); };
    auto u32 = [&](std::uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); };
    b += "BM";
    u32(size); u32(0); u32(offset);
    u32(40); u32(static_cast<std::uint32_t>(w)); u32(static_cast<std::uint32_t>(h)); u16(1); u16(4); u32(0);
    u32(static_cast<std::uint32_t>(stride * h)); u32(2835); u32(2835); u32(16); u32(0);
    for (int i = 0; i < 16; ++i)
        u32(i == 1 ? 0x000000FFu : i == 2 ? 0x0000FF00u : 0u);  // B G R 0
    for (int y = 0; y < h; ++y) {
        std::string row(static_cast<size_t>(stride), '\0');
        for (int x = 0; x < w; ++x) {
            const unsigned char index = x < w / 2 ? 1 : 2;
            row[static_cast<size_t>(x / 2)] |= static_cast<char>(x % 2 ? index : index << 4);
        }
        b += row;
    }
    return b;
}

struct ConstructionRow {
    const char* name;
    double share, done;
};

class ProtocolWalk : public bankwalk::MainWindowWalk {
protected:
    ProtocolWalk() : MainWindowWalk("vestora_protocols", 1100, 800) {}
    void SetUp() override
    {
        MainWindowWalk::SetUp();
        InstallBankPages();
        eval = CreateComponent<TFXSDEval>(static_cast<TComponent*>(nullptr));
        FXSDEval = eval;
        // The evaluation window, should it show, is recorded and answered
        // with evalAnswer (NE unless a test says otherwise).
        closer = std::make_unique<TTimer>(nullptr);
        closer->SetInterval(10);
        closer->OnTimer = [this](TObject*) {
            if (!eval->Visible())
                return;
            evalShown += "#";
            for (int i = 0; i < eval->Memo1->Lines()->Count(); ++i)
                evalShown += Utf8(eval->Memo1->Lines()->Strings(i)) + "\n";
            eval->SetModalResult(evalAnswer);
        };
        closer->SetEnabled(true);
    }
    void TearDown() override
    {
        closer.reset();
        QuorviaServices().FileQZProtocol = nullptr;
        MainWindowWalk::TearDown();
        FXSDEval = nullptr;
        delete eval;
        eval = nullptr;
    }

    // A bank estimate of an outside valuer (or the bank's technician) with one
    // cost-value object of the constructions, stored as a file.
    std::unique_ptr<TKaReview> NewEstimate(unsigned char kind, const std::vector<ConstructionRow>& rows)
    {
        auto review = std::make_unique<TKaReview>(GetReviewTypeQuorvia());
        TKaDataObject* est = review->GetReviewData();
        est->SetByte("Typ odhadu", kind);
        est->SetWord("Typ nemovitosti", 11);
        est->SetDword("Metodika", 1025);
        est->SetString("Číslo odhadu", "18/2026");
        est->SetString("Email", "odhad@banka.cz;kopie@banka.cz");
        est->SetBookCode("Pobočka", "P003");
        est->SetString("Pobočka P1", "P003");
        est->SetBool("INEX", true);
        est->SetString("Parcelní číslo.Kmen", "245");
        est->SetString("Parcelní číslo.PozDíl", "3");
        TKaObject* object = vecnatest::AddObject(review.get(), "ObjektyQZ");
        object->GetData()->SetString("Name", "Rodinný dům");
        TKaDataObject* in = object->GetMethod(0)->GetInputData();
        vecnatest::AddVolume(in, "600");
        in->GetList("Vybaveni")->Clear();
        for (const ConstructionRow& c : rows)
            vecnatest::AddConstruction(in, c.share, c.name)->SetDouble("Rozestavenost", c.done);
        return review;
    }
    TKaReview* Store(TKaReview* review, const char* name)
    {
        const std::filesystem::path pos = dir / name;
        TMemoryStream body;
        review->Write(&body);
        body.SaveToFile(AnsiString(pos.string().c_str()));
        return Open(pos.string());
    }
    // A page of the estimate's window, chosen on its side bar: the page shown.
    TControl* ShowPage(TKaReview* review, const char* caption)
    {
        auto* w = dynamic_cast<TFPosudekBar*>(review->Window);
        if (!w)
            return nullptr;
        KalixBasedApplication->ChangeActiveWnd(w);
        for (int i = 0; i < w->dxSideBar1->Groups(0)->ItemCount(); ++i)
            if (w->dxSideBar1->Groups(0)->Items(i)->Caption == AnsiString(caption)) {
                TRect r = w->dxSideBar1->ItemRect(w->dxSideBar1->Groups(0)->Items(i));
                VclTest::Click(w->dxSideBar1, r.left + 20, r.top + 10);
                VclTest::ProcessMessages();
            }
        return w->CurrentPage();
    }
    TFQZProtokoly* ProtocolsPage(TKaReview* review)
    {
        return dynamic_cast<TFQZProtokoly*>(ShowPage(review, "Protokoly o stavu stavby"));
    }
    // Enter on a line of the list: the trailing line adds a protocol, any
    // line opens its protocol in the editor.
    TFQZProtokolyItem* Enter(TFQZProtokoly* page, int line)
    {
        TKaDataSeq* seq = page->KaDataSeq1;
        seq->SetFocus();
        seq->SetItemFocused(seq->Items()->Item(line < 0 ? seq->Items()->Count() - 1 : line));
        VclTest::PressKey(VK_RETURN);
        VclTest::ProcessMessages();
        return page->LastEditor();
    }
    static std::vector<std::string> Captions(TFQZProtokoly* page)
    {
        std::vector<std::string> out;
        TListItems* items = page->KaDataSeq1->Items();
        for (int i = 0; i < items->Count(); ++i) {
            TListItem* l = items->Item(i);
            std::string s = Utf8(l->Caption);
            for (int k = 0; k < l->SubItems()->Count(); ++k)
                s += "|" + Utf8(l->SubItems()->Strings(k));
            out.push_back(s);
        }
        return out;
    }

    // The refusals of the data-bound controls (the platform's boxes).
    TRecordingMessageBoxUI refusals;
    TScopedMessageBoxUI refusalsShown{&refusals};
    TFXSDEval* eval = nullptr;
    std::unique_ptr<TTimer> closer;
    std::string evalShown;
    int evalAnswer = 2;
};

// ---------------------------------------------------------------------------
// Page 11

TEST_F(ProtocolWalk, NewProtocolsTakeTheEstimatesDataAndTheCostValueConstructions)
{
    auto made = NewEstimate(1, {{"Základy", 10.0, 100.0}, {"Svislé konstrukce", 25.0, 80.0}, {"Střecha", 7.5, 0.0}});
    TKaReview* review = Store(made.get(), "dum.pos");
    ASSERT_NE(review, nullptr);
    TFQZProtokoly* page = ProtocolsPage(review);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Captions(page), std::vector<std::string>{Utf8("1.|Vložte další protokol ...")});

    TFQZProtokolyItem* first = Enter(page, -1);
    ASSERT_NE(first, nullptr);
    TKaList* list = review->GetReviewData()->GetList("Protokoly");
    ASSERT_EQ(list->GetSize(), 1u);
    TKaDataObject* p = Item(list, 0);
    EXPECT_EQ(first->Protocol(), p);
    EXPECT_EQ(Utf8(p->GetString("Email")), "odhad@banka.cz;kopie@banka.cz");
    EXPECT_EQ(Utf8(p->GetBookCode("Pobočka")), "P003");
    EXPECT_EQ(Utf8(p->GetString("Pobočka P1")), "P003");
    EXPECT_TRUE(p->GetBool("INEX"));
    EXPECT_EQ(Utf8(p->GetString("Parcelní číslo.Kmen")), "245");
    EXPECT_EQ(Utf8(p->GetString("Parcelní číslo.PozDíl")), "3");
    TKaList* rows = p->GetList("Konstrukce");
    ASSERT_EQ(rows->GetSize(), 3u);
    const ConstructionRow expected[] = {{"Základy", 10.0, 100.0}, {"Svislé konstrukce", 25.0, 80.0}, {"Střecha", 7.5, 0.0}};
    for (unsigned short i = 0; i < 3; ++i) {
        EXPECT_EQ(Utf8(Item(rows, i)->GetString("Název")), Utf8(expected[i].name));
        EXPECT_DOUBLE_EQ(Item(rows, i)->GetDouble("Podíl"), expected[i].share);
        EXPECT_DOUBLE_EQ(Item(rows, i)->GetDouble("Rozestavěnost"), expected[i].done);
    }
    // The editor: a child window of the estimate's window, the active one;
    // the first protocol has no take-over.
    EXPECT_EQ(KalixBasedApplication->GetActiveWindow(), first);
    ASSERT_EQ(KalixBasedApplication->GetNumChildWnd4Parent(review->Window), 1u);
    EXPECT_EQ(KalixBasedApplication->GetChildWindow4Parent(review->Window, 0), first);
    EXPECT_FALSE(first->KaButton3->Visible());

    // The line is refreshed when the editor closes.
    p->SetString("Datum prohlídky", "3.3.2026");
    p->SetDouble("Obvyklá cena", 6400000.0);
    p->SetString("Poznámka", "hrubá stavba");
    first->KaButton2->Click();
    VclTest::ProcessMessages();
    EXPECT_EQ(page->LastEditor(), nullptr);
    EXPECT_EQ(Captions(page), (std::vector<std::string>{Utf8("1.|3.3.2026|6 400 000 Kč|hrubá stavba"),
                                                        Utf8("2.|Vložte další protokol ...")}));
    shelltest::Screenshot(review->Window, "qz_protokoly_page");
    // The price column groups the thousands as every amount of the program.
    const struct {
        double price;
        const char* shown;
    } prices[] = {{5800000.0, "5 800 000 Kč"}, {950.0, "950 Kč"},           {1234567.6, "1 234 568 Kč"},
                  {1000.0, "1 000 Kč"},       {0.0, "0 Kč"},               {std::nan(""), "0 Kč"}};
    for (const auto& c : prices) {
        p->SetDouble("Obvyklá cena", c.price);
        EXPECT_EQ(Utf8(QZProtocolLineOf(p, 0).Price), Utf8(c.shown)) << c.price;
    }
}

// Delete on a protocol's line asks first, naming the protocol by its place,
// number and inspection date, as the estimate's other lists ask before a
// line goes: "Ne" keeps it with everything entered in it, "Ano" deletes it.
TEST_F(ProtocolWalk, DeleteOnAProtocolLineAsksFirst)
{
    // The edits reach the estimate as the program wires them.
    InstallMainWindowHooks();
    auto made = NewEstimate(1, {{"Základy", 40.0, 100.0}, {"Hrubá stavba", 60.0, 50.0}});
    TKaDataObject* est = made->GetReviewData();
    for (const char* date : {"3.3.2026", "9.4.2026"}) {
        TKaDataClassObject* protocol = NewQZProtocol(made.get(), est, nullptr);
        ASSERT_NE(protocol, nullptr);
        protocol->SetString("Datum prohlídky", date);
        protocol->SetString("Poznámka", date);
        est->GetList("Protokoly")->Insert(protocol);
    }
    Item(est->GetList("Protokoly"), 1)->SetString("Číslo protokolu", "18/2026-P2");
    TKaReview* review = Store(made.get(), "dum.pos");
    ASSERT_NE(review, nullptr);
    TFQZProtokoly* page = ProtocolsPage(review);
    ASSERT_NE(page, nullptr);
    TKaList* list = review->GetReviewData()->GetList("Protokoly");
    ASSERT_EQ(list->GetSize(), 2u);
    const auto pressDelete = [page](int line) {
        TKaDataSeq* seq = page->KaDataSeq1;
        seq->SetFocus();
        seq->SetItemFocused(seq->Items()->Item(line));
        VclTest::PressKey(VK_DELETE);
        VclTest::ProcessMessages();
    };
    const std::string question =
        Utf8("Odstranit 2. protokol o stavu stavby (číslo 18/2026-P2, prohlídka 9.4.2026) se všemi jeho údaji?");

    boxes.boxes.clear();
    boxes.answers = {KaBox::IdNo};
    pressDelete(1);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(Utf8(boxes.boxes[0].Text), question);
    EXPECT_EQ(boxes.boxes[0].Flags & 0xFu, static_cast<unsigned>(KaBox::YesNo));
    SaveMessageBoxImage(AnsiString(boxes.boxes[0].Text.c_str()), AnsiString(boxes.boxes[0].Caption.c_str()),
                        MB_YESNO | MB_ICONQUESTION,
                        AnsiString((shelltest::ScreensDir() + "/qz_protokoly_delete_question.png").c_str()));
    ASSERT_EQ(list->GetSize(), 2u);
    EXPECT_EQ(Utf8(Item(list, 1)->GetString("Datum prohlídky")), "9.4.2026");
    EXPECT_TRUE(review->Saved);

    boxes.boxes.clear();
    boxes.answers = {KaBox::IdYes};
    pressDelete(1);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(Utf8(boxes.boxes[0].Text), question);
    ASSERT_EQ(list->GetSize(), 1u);
    EXPECT_EQ(Utf8(Item(list, 0)->GetString("Datum prohlídky")), "3.3.2026");
    EXPECT_EQ(Captions(page), (std::vector<std::string>{Utf8("1.|3.3.2026|0 Kč|3.3.2026"),
                                                        Utf8("2.|Vložte další protokol ...")}));
    EXPECT_FALSE(review->Saved) << "the deletion is an edit of the estimate";
}

// The estimate's window is maximised, as it opens. A double click on the
// trailing line adds a protocol and opens its editor in front; back in the
// estimate's window a double click on the protocol brings that same editor
// to the front again instead of a second one on the same protocol.
TEST_F(ProtocolWalk, ADoubleClickedProtocolOpensInFrontAndHasOneEditor)
{
    auto made = NewEstimate(1, {{"Základy", 40.0, 100.0}, {"Hrubá stavba", 60.0, 50.0}});
    TKaReview* review = Store(made.get(), "dum.pos");
    ASSERT_NE(review, nullptr);
    TFQZProtokoly* page = ProtocolsPage(review);
    ASSERT_NE(page, nullptr);
    TMDIClient* client = main->MDIClient;
    ASSERT_EQ(client->ActiveChild(), review->Window);
    EXPECT_EQ(review->Window->WindowState(), wsMaximized);
    auto doubleClick = [&](int line) {
        TKaDataSeq* seq = page->KaDataSeq1;
        const TRect r = seq->ItemRect(line);
        VclTest::DoubleClick(seq, r.left + 12, (r.top + r.bottom) / 2);
        VclTest::ProcessMessages();
    };
    auto editors = [] {
        int n = 0;
        for (int i = 0; i < Screen->FormCount(); ++i)
            n += dynamic_cast<TFQZProtokolyItem*>(Screen->Forms(i)) != nullptr;
        return n;
    };
    doubleClick(0);
    TFQZProtokolyItem* editor = page->LastEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editors(), 1);
    EXPECT_EQ(client->ActiveChild(), editor) << "the editor is the active window";
    EXPECT_EQ(client->TopChild(), editor) << "the editor lies in front of the estimate";
    shelltest::Screenshot(main, "qz_protocol_editor_in_front");

    // Back to the estimate through "Okno", a change in the protocol, and the
    // protocol's line double-clicked again.
    main->Okno1->Click();
    TMenuItem* estimateItem = nullptr;
    for (int i = 0; i < main->Okno1->Count(); ++i) {
        TMenuItem* item = main->Okno1->Items(i);
        if (item->Tag == WINDOW_LIST_TAG && !item->IsLine() &&
            Utf8(item->Caption).find(Utf8(review->Window->Caption())) != std::string::npos)
            estimateItem = item;
    }
    ASSERT_NE(estimateItem, nullptr);
    estimateItem->Click();
    VclTest::ProcessMessages();
    ASSERT_EQ(client->TopChild(), review->Window);
    TKaDataObject* protocol = Item(review->GetReviewData()->GetList("Protokoly"), 0);
    doubleClick(0);
    EXPECT_EQ(editors(), 1) << "one protocol, one editor";
    EXPECT_EQ(page->LastEditor(), editor);
    EXPECT_EQ(editor->Protocol(), protocol);
    EXPECT_EQ(client->ActiveChild(), editor);
    EXPECT_EQ(client->TopChild(), editor);
}

// The progress grid of a protocol with more constructions than it shows:
// the names stay in view whichever cell has the focus, and what the valuer
// types lands in the cell that shows the focus; Enter moves on as Tab does
// (progress, its note, the next construction's progress).
TEST_F(ProtocolWalk, TheProgressGridKeepsTheNamesInViewAndTypedValuesLandInTheirCells)
{
    std::vector<ConstructionRow> rows;
    static const char* names[] = {"Základy", "Svislé konstrukce", "Stropy", "Krov", "Krytina", "Klempířské prvky",
                                  "Úprava povrchů vnitřních", "Úprava povrchů vnějších", "Vnitřní obklady",
                                  "Schody", "Dveře", "Okna", "Podlahy", "Vytápění", "Elektroinstalace",
                                  "Vnitřní vodovod", "Kanalizace", "Ostatní"};
    for (const char* n : names)
        rows.push_back({n, 100.0 / 18, 0.0});
    auto made = NewEstimate(1, rows);
    TKaReview* review = Store(made.get(), "dum.pos");
    TFQZProtokolyItem* f = Enter(ProtocolsPage(review), -1);
    ASSERT_NE(f, nullptr);
    f->PageControl1->SetActivePage(f->TabSheet2);
    VclTest::ProcessMessages();
    TKaGrid* grid = f->KaGrid1;
    ASSERT_EQ(grid->RowCount(), 18);
    // The progress cell of the first construction, clicked.
    TRect cell = grid->CellRect(1, 0);
    VclTest::Click(grid, cell.left + 10, cell.top + 8);
    VclTest::ProcessMessages();
    ASSERT_EQ(grid->Col(), 1);
    ASSERT_EQ(grid->Row(), 0);
    // The cell shows 0 %: Delete empties it, then the new value.
    VclTest::PressKey(VK_DELETE);
    VclTest::TypeText("50");
    VclTest::PressKey(VK_RETURN);
    VclTest::ProcessMessages();
    EXPECT_EQ(grid->Col(), 3) << "on to the note";
    EXPECT_EQ(grid->Row(), 0);
    EXPECT_EQ(grid->LeftCol(), 0) << "the names stay in view";
    EXPECT_GT(grid->CellRect(0, 0).Width(), 0);
    VclTest::TypeText("hruba stavba");
    VclTest::PressKey(VK_RETURN);
    VclTest::ProcessMessages();
    EXPECT_EQ(grid->Col(), 1) << "on to the next construction's progress";
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->LeftCol(), 0);
    VclTest::PressKey(VK_DELETE);
    VclTest::TypeText("60");
    VclTest::PressKey(VK_TAB);
    VclTest::ProcessMessages();
    EXPECT_EQ(grid->LeftCol(), 0);
    // A note far down: the grid scrolls down, never sideways.
    grid->SetTopRow(8);
    VclTest::ProcessMessages();
    cell = grid->CellRect(3, 12);
    ASSERT_GT(cell.Width(), 0);
    VclTest::Click(grid, cell.left + 10, cell.top + 8);
    VclTest::ProcessMessages();
    EXPECT_EQ(grid->LeftCol(), 0);
    EXPECT_EQ(grid->Col(), 3);
    EXPECT_EQ(grid->Row(), 12);

    TKaList* list = f->Protocol()->GetList("Konstrukce");
    EXPECT_DOUBLE_EQ(Item(list, 0)->GetDouble("Rozestavěnost"), 50.0);
    EXPECT_EQ(Utf8(Item(list, 0)->GetString("Popis")), "hruba stavba");
    EXPECT_DOUBLE_EQ(Item(list, 1)->GetDouble("Rozestavěnost"), 60.0);
    EXPECT_EQ(Utf8(Item(list, 1)->GetString("Popis")), "");
    EXPECT_EQ(Utf8(grid->Cells(0, 1)), Utf8("Svislé konstrukce"));
    shelltest::Screenshot(f, "qz_protocol_progress_grid");
}

TEST_F(ProtocolWalk, ASingleConstructionRefusesTheProtocolAndAPastedCopyKeepsItsOwn)
{
    auto made = NewEstimate(1, {{"Základy", 10.0, 100.0}, {"Hrubá stavba", 90.0, 50.0}});
    TKaReview* review = Store(made.get(), "dum.pos");
    ASSERT_NE(review, nullptr);
    TFQZProtokoly* page = ProtocolsPage(review);
    ASSERT_NE(page, nullptr);
    TFQZProtokolyItem* editor = Enter(page, -1);
    ASSERT_NE(editor, nullptr);
    editor->KaButton2->Click();
    VclTest::ProcessMessages();
    TKaList* list = review->GetReviewData()->GetList("Protokoly");
    ASSERT_EQ(list->GetSize(), 1u);

    // The method now holds one construction only.
    TKaDataObject* in = review->FindObjectMethodData("SG_OBJEKTY", false);
    ASSERT_NE(in, nullptr);
    in->GetList("Vybaveni")->Clear();
    vecnatest::AddConstruction(in, 100.0, "Celá stavba");
    boxes.boxes.clear();
    EXPECT_EQ(Enter(page, -1), nullptr);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(Utf8(boxes.boxes[0].Caption), "Informace");
    EXPECT_EQ(Utf8(boxes.boxes[0].Text),
              Utf8("Protokol nelze otevřít, protože dosud nejsou nastaveny konstrukce. Na stránce „Stavba“ zvolte "
                   "na záložce „Zatřídění“ položku „Typ stavby“."));
    EXPECT_EQ(list->GetSize(), 1u);
    EXPECT_EQ(page->KaDataSeq1->Items()->Count(), 2);

    // Copy and paste from the list's menu: the copy keeps its two
    // constructions, whatever the method holds.
    Item(list, 0)->SetString("Číslo protokolu", "12/34/56-P1");
    boxes.boxes.clear();
    page->KaDataSeq1->SetItemFocused(page->KaDataSeq1->Items()->Item(0));
    page->KaDataSeq1->CopyObject();
    TMenuItem paste(nullptr);
    paste.Tag = 0x7FFFFFFB;
    page->KaDataSeq1->PopupMenuItemOnClick(&paste);
    VclTest::ProcessMessages();
    EXPECT_TRUE(boxes.boxes.empty());
    ASSERT_EQ(list->GetSize(), 2u);
    TKaDataObject* copy = Item(list, 1);
    EXPECT_EQ(Utf8(copy->GetString("Číslo protokolu")), "12/34/56-P1");
    ASSERT_EQ(copy->GetList("Konstrukce")->GetSize(), 2u);
    EXPECT_EQ(Utf8(Item(copy->GetList("Konstrukce"), 1)->GetString("Název")), Utf8("Hrubá stavba"));
}

TEST_F(ProtocolWalk, TheSecondProtocolTakesOverEveryItemOfTheFirst)
{
    auto made = NewEstimate(1, {{"Základy", 40.0, 100.0}, {"Hrubá stavba", 60.0, 50.0}});
    TKaReview* review = Store(made.get(), "dum.pos");
    TFQZProtokoly* page = ProtocolsPage(review);
    ASSERT_NE(page, nullptr);
    TFQZProtokolyItem* editor = Enter(page, -1);
    ASSERT_NE(editor, nullptr);
    TKaDataObject* first = editor->Protocol();
    first->SetString("Číslo protokolu", "12/34/56-P1");
    first->SetString("Datum prohlídky", "3.3.2026");
    first->SetDouble("Náklady", 1500000.0);
    first->SetByte("Stavba pokračuje", 1);
    SetFile(first, "Foto 1", "ulice.png", testpictures::Photo(80, 60, 0xFF2060C0u));
    first->SetString("PPopis1", "Pohled z ulice");
    Item(first->GetList("Konstrukce"), 1)->SetDouble("Rozestavěnost", 70.0);
    editor->KaButton2->Click();
    VclTest::ProcessMessages();

    TFQZProtokolyItem* second = Enter(page, -1);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second->Protocol(), first);
    EXPECT_TRUE(second->KaButton3->Visible());
    second->KaButton3->Click();
    VclTest::ProcessMessages();
    TKaDataObject* p = second->Protocol();
    EXPECT_EQ(Utf8(p->GetString("Číslo protokolu")), "12/34/56-P1");
    EXPECT_EQ(Utf8(p->GetString("Datum prohlídky")), "3.3.2026");
    EXPECT_DOUBLE_EQ(p->GetDouble("Náklady"), 1500000.0);
    EXPECT_EQ(p->GetByte("Stavba pokračuje"), 1);
    EXPECT_EQ(Utf8(p->GetString("PPopis1")), "Pohled z ulice");
    ASSERT_NE(p->GetFile("Foto 1"), nullptr);
    EXPECT_EQ(p->GetFile("Foto 1")->GetSHA1Hash(), first->GetFile("Foto 1")->GetSHA1Hash());
    EXPECT_DOUBLE_EQ(Item(p->GetList("Konstrukce"), 1)->GetDouble("Rozestavěnost"), 70.0);
    // The controls show what was taken over.
    EXPECT_EQ(Utf8(second->KaStringEdit7->Text()), "12/34/56-P1");
    EXPECT_EQ(second->KaGroupBox1->GetCurSel(), 1);

    // Another page of the estimate's window while the editor is open; the
    // editor then closes without the list it came from.
    TControl* other = ShowPage(review, "Podklady a přílohy");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(dynamic_cast<TFQZProtokoly*>(other), nullptr);
    second->KaButton2->Click();
    VclTest::ProcessMessages();
    page = ProtocolsPage(review);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Captions(page)[1].rfind("2.|3.3.2026", 0), 0u);
}

// ---------------------------------------------------------------------------
// The editor

TEST_F(ProtocolWalk, LayoutFollowsTheMethodologyAndTheEstimateType)
{
    auto made = NewEstimate(0, {{"Základy", 40.0, 100.0}, {"Hrubá stavba", 60.0, 50.0}});
    TKaReview* review = Store(made.get(), "dum.pos");
    TFQZProtokoly* page = ProtocolsPage(review);
    ASSERT_NE(page, nullptr);
    TFQZProtokolyItem* f = Enter(page, -1);
    ASSERT_NE(f, nullptr);
    // 1025, the bank's own technician.
    EXPECT_EQ(Utf8(f->KaLabel37->Caption()), "Hash ID Workflow:");
    for (TControl* c : std::initializer_list<TControl*>{f->KaSelection1, f->KaLabel31, f->KaStringEdit16, f->INEX})
        EXPECT_FALSE(c->Visible()) << c->Name().c_str();
    EXPECT_TRUE(f->KaStringEdit12->Visible());
    EXPECT_TRUE(f->KaButton7->Enabled());
    shelltest::Screenshot(f, "qz_protokol_editor");

    // 1025 of an outside valuer.
    SetupProtocolLayout(f, 1025, 1);
    EXPECT_EQ(Utf8(f->KaLabel37->Caption()), Utf8("Identifikátor zakázky:"));
    for (TControl* c : std::initializer_list<TControl*>{f->KaSelection1, f->KaLabel31, f->KaStringEdit16, f->INEX})
        EXPECT_TRUE(c->Visible()) << c->Name().c_str();
    f->PageControl1->SetActivePage(f->TabSheet1);
    shelltest::Screenshot(f, "qz_protokol_editor_external");

    // 1030: no order identifier; the bank's technician cannot send.
    f->Protocol()->SetString("ID Workflow", "1234567890ABCDE");
    SetupProtocolLayout(f, 1030, 0);
    EXPECT_FALSE(f->KaStringEdit13->Enabled());
    EXPECT_EQ(Utf8(f->Protocol()->GetString("ID Workflow")), "");
    EXPECT_EQ(Utf8(f->KaStringEdit13->Text()), "");
    EXPECT_FALSE(f->INEX->Visible());
    EXPECT_FALSE(f->KaButton7->Enabled());
    SetupProtocolLayout(f, 1030, 1);
    EXPECT_TRUE(f->KaButton7->Enabled());

    // The other banks: no branch, no identifier; 1027 clears the e-mail.
    SetupProtocolLayout(f, 1026, 1);
    EXPECT_FALSE(f->KaSelection1->Visible());
    EXPECT_FALSE(f->KaStringEdit13->Visible());
    EXPECT_TRUE(f->KaStringEdit12->Visible());
    EXPECT_EQ(Utf8(f->KaLabel32->Caption()), Utf8("E-mail pro předání ocenění:"));
    SetupProtocolLayout(f, 1027, 1);
    EXPECT_FALSE(f->KaStringEdit12->Visible());
    EXPECT_EQ(Utf8(f->Protocol()->GetString("Email")), "");

    // Other tabs rendered.
    f->PageControl1->SetActivePage(f->TabSheet2);
    VclTest::ProcessMessages();
    shelltest::Screenshot(f, "qz_protokol_editor_progress");
    f->PageControl1->SetActivePage(f->TabSheet3);
    VclTest::ProcessMessages();
    shelltest::Screenshot(f, "qz_protokol_editor_photos");
}

TEST(QZProtocolValidators, NumbersDatesAndIdentifiers)
{
    TKaString msg;
    const struct {
        const char* text;
        unsigned char type;
        bool ok;
    } numbers[] = {{"12/34/56-P1", 1, true},   {"123/45/6789-P12", 1, true}, {"123/45/67-P1", 0, false},
                   {"12/34/56-P1", 0, true},   {"12/34/56-P123", 1, false},  {"12/34/56-P", 1, false},
                   {"12/34/5-P1", 1, false},   {"", 0, true},                {"1/34/56-P1", 1, false},
                   {"12/345/56-P1", 1, false}, {"12/34/56-p1", 1, false},    {"12/34/56-P1 ", 1, false}};
    for (const auto& n : numbers) {
        msg = "";
        EXPECT_EQ(TFQZProtokolyItem::ValidateProtocolNumber(n.text, 1025, n.type, msg), n.ok) << n.text;
        if (!n.ok) {
            EXPECT_EQ(Utf8(msg).rfind(Utf8("Číslo protokolu není v platném tvaru. \r\n\r\n"), 0), 0u) << n.text;
        }
    }
    EXPECT_TRUE(TFQZProtokolyItem::ValidateProtocolNumber("cokoli", 1027, 0, msg));
    msg = "";
    TFQZProtokolyItem::ValidateProtocolNumber("123/45/67-P1", 1025, 0, msg);
    EXPECT_NE(Utf8(msg).find(Utf8("První číslo může být 2 místné")), std::string::npos);

    const struct {
        const char* text;
        const char* message;  // empty: passes
    } ids[] = {{"1234567890ABCDE", ""},
               {"  1234567890ABCDE ", ""},
               {"", ""},
               {"1234567890ABCDe", "Posledních 5 znaků identifikátoru zakázky musí obsahovat velká písmena.\r\n\r\n"
                                   "Identifikátor zakázky má 15 znaků: nejprve 10 číslic, za nimi 5 velkých písmen A "
                                   "až Z (například 1234567890ABCDE). Pokud identifikátor zakázky neznáte, nechte pole "
                                   "prázdné."},
               // The whole form in the first box: a wrong length with wrong
               // characters too is told once.
               {"12345x", "Identifikátor zakázky musí obsahovat 15 znaků.\r\n\r\nIdentifikátor zakázky má 15 "
                          "znaků: nejprve 10 číslic, za nimi 5 velkých písmen A až Z (například 1234567890ABCDE). "
                          "Pokud identifikátor zakázky neznáte, nechte pole prázdné."},
               {"12345X7890ABCDE", "Prvních 10 znaků identifikátoru zakázky musí obsahovat pouze číslice.\r\n\r\n"
                                   "Identifikátor zakázky má 15 znaků: nejprve 10 číslic, za nimi 5 velkých písmen A "
                                   "až Z (například 1234567890ABCDE). Pokud identifikátor zakázky neznáte, nechte pole "
                                   "prázdné."}};
    for (const auto& i : ids) {
        msg = "";
        EXPECT_EQ(TFQZProtokolyItem::ValidateOrderId(i.text, msg), *i.message == 0) << i.text;
        EXPECT_EQ(Utf8(msg), Utf8(i.message)) << i.text;
    }

    TKaDateTime today = TKaDateTime::Today();
    auto day = [&](int plus) {
        TKaDateTime d;
        d.Value = today.Value + plus;
        return d.DateToString(dfDot);
    };
    const struct {
        TKaString text;
        const char* message;
    } dates[] = {{"", ""},
                 {day(14), ""},
                 {day(0), ""},
                 {day(15), "Chybně zadané datum. Uvedené datum ještě nenastalo!"},
                 {"31.12.1999", "Chybně zadané datum. Zadané datum musí být po 1.1.2000"},
                 {"1.1.2000", ""}};
    for (const auto& d : dates) {
        msg = "";
        EXPECT_EQ(TFQZProtokolyItem::ValidateDatum(d.text, msg), *d.message == 0) << Utf8(d.text);
        EXPECT_EQ(Utf8(msg), Utf8(d.message)) << Utf8(d.text);
    }
    msg = "";
    EXPECT_FALSE(TFQZProtokolyItem::ValidateDatum("32.1.2026", msg));
    EXPECT_FALSE(msg.IsEmpty());

    EXPECT_TRUE(TFQZProtokolyItem::ValidateClientNumber("123/45", msg));
    EXPECT_TRUE(TFQZProtokolyItem::ValidateClientNumber("", msg));
    msg = "";
    EXPECT_FALSE(TFQZProtokolyItem::ValidateClientNumber("123-45", msg));
    EXPECT_EQ(Utf8(msg), Utf8("Klientské číslo není v platném tvaru. Může obsahovat pouze číslice a znak lomítko. \r\n\r\n"));
    msg = "";
    EXPECT_FALSE(TFQZProtokolyItem::CenaValidate(-1.0, msg));
    EXPECT_FALSE(msg.IsEmpty());
    EXPECT_TRUE(TFQZProtokolyItem::CenaValidate(0.0, msg));
    msg = "";
    EXPECT_FALSE(TFQZProtokolyItem::ValidateEmailList("a@b.cz; x", msg));
    EXPECT_NE(Utf8(msg).find(Utf8("2. emailová adresa je v nesprávném tvaru.")), std::string::npos) << Utf8(msg);
    EXPECT_TRUE(TFQZProtokolyItem::ValidateEmailList("a@b.cz; c@d.cz", msg));
}

TEST_F(ProtocolWalk, TheControlsRefuseWhatTheChecksFail)
{
    auto made = NewEstimate(0, {{"Základy", 40.0, 100.0}, {"Hrubá stavba", 60.0, 50.0}});
    TKaReview* review = Store(made.get(), "dum.pos");
    TFQZProtokolyItem* f = Enter(ProtocolsPage(review), -1);
    ASSERT_NE(f, nullptr);
    TKaDataObject* p = f->Protocol();
    const struct {
        TKaStringEdit* edit;
        const char* item;
        const char* text;
        bool taken;
    } cases[] = {{f->KaStringEdit7, "Číslo protokolu", "123/45/67-P1", false},
                 {f->KaStringEdit7, "Číslo protokolu", "12/45/67-P1", true},
                 {f->KaStringEdit8, "Klientské číslo", "123-45", false},
                 {f->KaStringEdit1, "Datum prohlídky", "31.12.1999", false},
                 {f->KaStringEdit12, "Email", "a@b.cz; x", false},
                 {f->KaStringEdit13, "ID Workflow", " 1234567890ABCDE ", true}};
    for (const auto& c : cases) {
        refusals.Boxes.clear();
        const TKaString before = p->GetString(c.item);
        const bool taken = c.edit->SetData(const_cast<char*>(c.text), sopWrite);
        EXPECT_EQ(taken, c.taken) << c.text;
        EXPECT_EQ(refusals.Boxes.size(), c.taken ? 0u : 1u) << c.text;
        if (!c.taken) {
            EXPECT_EQ(Utf8(p->GetString(c.item)), Utf8(before)) << c.text;
        }
    }
    EXPECT_EQ(Utf8(p->GetString("ID Workflow")), "1234567890ABCDE");
    refusals.Boxes.clear();
    double negative = -5.0;
    EXPECT_FALSE(f->KaDoubleEdit1->SetData(&negative, sopWrite));
    EXPECT_EQ(refusals.Boxes.size(), 1u);
}

TEST_F(ProtocolWalk, ProgressEditsRecomputeTheTotalAndPicturesBecomeJpeg)
{
    // The estimate computes the total after every edit, by the main
    // window's edit hook as in the program.
    InstallMainWindowHooks();
    auto made = NewEstimate(1, {{"Základy", 40.0, 100.0}, {"Hrubá stavba", 60.0, 50.0}});
    TKaReview* review = Store(made.get(), "dum.pos");
    TFQZProtokolyItem* f = Enter(ProtocolsPage(review), -1);
    ASSERT_NE(f, nullptr);
    TKaDataObject* p = f->Protocol();
    // Computed on opening: 40 x 100 % + 60 x 50 % = 70 %.
    EXPECT_DOUBLE_EQ(p->GetDouble("Rozestavěnost"), 70.0);
    // "Odhadem": the total is the valuer's and a construction's edit keeps it.
    f->KaGroupBox9->SetCurSel(1);
    int one = 1;
    f->KaGroupBox9->SetData(&one, sopWrite);
    EXPECT_EQ(p->GetByte("Rozestavěnost typ"), 1);
    EXPECT_TRUE(f->KaDoubleEdit4->Enabled());
    EXPECT_EQ(Utf8(f->KaLabel29->Caption()), Utf8("Odhadnutá rozestavěnost:"));
    double estimated = 33.5;
    ASSERT_TRUE(f->KaDoubleEdit4->SetData(&estimated, sopWrite));
    f->PageControl1->SetActivePage(f->TabSheet2);
    VclTest::ProcessMessages();
    EXPECT_EQ(Utf8(f->KaGrid1->Cells(0, 1)), Utf8("Hrubá stavba"));
    EXPECT_EQ(Utf8(f->KaGrid1->Cells(1, 1)), "50");
    f->KaGrid1->SetFocus();
    ASSERT_TRUE(f->KaGrid1->NewSelection(1, 1));
    VclTest::ProcessMessages();
    VclTest::TypeText("100");
    VclTest::ProcessMessages();
    ASSERT_TRUE(f->KaGrid1->NewSelection(3, 0));
    VclTest::ProcessMessages();
    EXPECT_DOUBLE_EQ(Item(p->GetList("Konstrukce"), 1)->GetDouble("Rozestavěnost"), 100.0);
    EXPECT_DOUBLE_EQ(p->GetDouble("Rozestavěnost"), 33.5);
    // "Výpočtem" computes it again: 40 x 100 % + 60 x 100 % = 100 %.
    f->KaGroupBox9->SetCurSel(0);
    int zero = 0;
    f->KaGroupBox9->SetData(&zero, sopWrite);
    EXPECT_EQ(p->GetByte("Rozestavěnost typ"), 0);
    EXPECT_DOUBLE_EQ(p->GetDouble("Rozestavěnost"), 100.0);
    EXPECT_FALSE(f->KaDoubleEdit4->Enabled());

    // A 16-colour BMP is stored as a true-colour JPEG named ".jpg".
    const std::filesystem::path bmp = dir / "stavba.bmp";
    WriteBytes(bmp, Bmp16(64, 48));
    ASSERT_TRUE(f->LoadPicture(f->KaImage1, AnsiString(bmp.string().c_str())));
    TKaFile* stored = p->GetFile("Foto 1");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(std::string(stored->GetFileName().c_str()), "stavba.jpg");
    const std::string bytes = FileBytes(stored);
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ(bytes.substr(0, 3), std::string("\xFF\xD8\xFF"));
    EXPECT_EQ(testpictures::JpegComponents(bytes), 3);

    // A file that is no picture: the message, and the stored picture stays.
    const std::filesystem::path bad = dir / "rozbite.jpg";
    std::ofstream(bad) << "neni obrazek";
    boxes.boxes.clear();
    EXPECT_FALSE(f->LoadPicture(f->KaImage1, AnsiString(bad.string().c_str())));
    EXPECT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(std::string(p->GetFile("Foto 1")->GetFileName().c_str()), "stavba.jpg");
}

// A photo field's edit command opens the photo editor on a private copy of
// the stored picture: a confirmed edit is stored and a cancelled one keeps
// the picture; the copy is gone either way.
TEST_F(ProtocolWalk, EditingAPhotoGoesThroughThePhotoEditor)
{
    auto made = NewEstimate(1, {{"Základy", 40.0, 100.0}, {"Hrubá stavba", 60.0, 50.0}});
    TKaReview* review = Store(made.get(), "dum.pos");
    TFQZProtokolyItem* f = Enter(ProtocolsPage(review), -1);
    ASSERT_NE(f, nullptr);
    TKaDataObject* p = f->Protocol();
    // The editor's cursors come from the program's Graphics folder.
    SetFotoEditorGraphicsFolder(TKaString((VESTORA_PROGRAM_DIR "/Graphics").c_str()));
    struct ResetFolder {
        ~ResetFolder() { SetFotoEditorGraphicsFolder(""); }
    } reset;
    vestora_test::ScopedHook editorRunner(TFFotoEditor::ModalRunner, TFFotoEditor::ModalRunner);

    const std::filesystem::path photo = dir / "dvur.png";
    WriteBytes(photo, testpictures::Photo(120, 90, 0xFF2060C0u));
    ASSERT_TRUE(f->LoadPicture(f->KaImage2, AnsiString(photo.string().c_str())));  // "Foto 3"
    const auto stored = [&] { return FileBytes(p->GetFile("Foto 3")); };
    const std::string original = stored();
    ASSERT_FALSE(original.empty());
    const std::string copy = std::string(PrivateTempFolder().c_str()) + "dvur.jpg";
    TKaButton* edit = f->KaImage2->CommandButton(2);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->Enabled());

    // Cancelled after the copy was changed: the stored picture stays.
    int opened = 0;
    std::string seen;
    TFFotoEditor::ModalRunner = [&](TFFotoEditor*) {
        ++opened;
        std::ifstream in(copy, std::ios::binary);
        seen.assign(std::istreambuf_iterator<char>(in), {});
        std::ofstream(copy, std::ios::binary | std::ios::trunc) << "zmeneno";
        return static_cast<int>(mrCancel);
    };
    edit->Click();
    VclTest::ProcessMessages();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(seen, original);  // the editor worked on the stored bytes
    EXPECT_EQ(stored(), original);
    EXPECT_FALSE(std::filesystem::exists(copy));

    // Confirmed: the edited picture is stored under the field's name.
    const std::string edited = imaging::WriteJpeg(imaging::TRaster(120, 90, 0xFF808080u), 90);
    ASSERT_NE(edited, original);
    TFFotoEditor::ModalRunner = [&](TFFotoEditor*) {
        ++opened;
        std::ofstream(copy, std::ios::binary | std::ios::trunc) << edited;
        return static_cast<int>(mrOk);
    };
    edit->Click();
    VclTest::ProcessMessages();
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(stored(), edited);
    EXPECT_EQ(std::string(p->GetFile("Foto 3")->GetFileName().c_str()), "dvur.jpg");
    EXPECT_FALSE(std::filesystem::exists(copy));
    // The other photographs are untouched.
    EXPECT_TRUE(!p->GetFile("Foto 1") || p->GetFile("Foto 1")->GetSize() == 0);
}

// ---------------------------------------------------------------------------
// Outputs

// What the filing slot was handed.
struct Filed {
    int calls = 0;
    TKaReview* review = nullptr;
    std::string xml, xmlBytes;
    std::string pdfBytes, pdfName, hash, emails;
    int typVystupu = -1;
    std::uint32_t typDokladu = 0;
};
Filed g_filed;
// What the slot answers: whether the submission was sent.
bool g_filedAnswer = true;

bool RecordFiling(TKaReview* review, TKaDataClassObject* e, const TKaString& xml, const TKaString& written)
{
    ++g_filed.calls;
    g_filed.review = review;
    g_filed.xml = Utf8(xml);
    {
        std::ifstream in(Utf8(written.IsEmpty() ? xml : written), std::ios::binary);
        g_filed.xmlBytes.assign((std::istreambuf_iterator<char>(in)), {});
    }
    if (TKaFile* f = e->GetFile("PDF Protokol")) {
        g_filed.pdfBytes.assign(f->GetSize(), '\0');
        f->GetFile()->SetPosition(0);
        f->GetFile()->ReadBuffer(g_filed.pdfBytes.data(), static_cast<int>(g_filed.pdfBytes.size()));
        g_filed.pdfName = f->GetFileName().c_str();
    }
    g_filed.hash = Utf8(e->GetString("Protokol hash"));
    g_filed.typVystupu = e->GetByte("TypVystupu");
    g_filed.typDokladu = e->GetDword("TypDokladu");
    g_filed.emails.clear();
    TKaList* mails = e->GetList("Emaily");
    for (unsigned short i = 0; mails && i < mails->GetSize(); ++i)
        g_filed.emails += Utf8(Item(mails, i)->GetString("Email")) + ";";
    return g_filedAnswer;
}

class ProtocolOutputs : public ProtocolWalk {
protected:
    void SetUp() override
    {
        ProtocolWalk::SetUp();
        g_filed = Filed();
        g_filedAnswer = true;
        pos = dir / "protokol.pos";
        pdf = dir / "protokolP.pdf";
        xml = dir / "protokolP.xml";
        estimateXml = dir / "protokol.xml";
        std::filesystem::copy_file(VESTORA_TEST_DATA_DIR "/pos/qz_protokol.pos", pos);
        review = Open(pos.string());
        ASSERT_NE(review, nullptr);
        TKaDataObject* est = review->GetReviewData();
        est->SetDword("Metodika", 1025);
        // A building whose current state is valued.
        est->SetDword("Typ stavby", 1);
        est->SetString("Číslo odhadu", "123/45/2026");
        TFQZProtokoly* page = ProtocolsPage(review);
        ASSERT_NE(page, nullptr);
        editor = Enter(page, 0);
        ASSERT_NE(editor, nullptr);
        p = editor->Protocol();
        p->SetString("Číslo protokolu", "123/45/2026-P1");
        p->SetString("Klientské číslo", "4711/2026");
        p->SetBool("INEX", false);
        p->SetBookCode("Pobočka", "P003");
        p->SetString("Email", "a@b.cz;;c@d.cz;");
        // The answers the bank's schema asks for.
        p->SetByte("Stavba na vlastním pozemku", 1);
        p->SetByte("Stavba zapsána v KN", 2);
        p->SetByte("Stavba umožňuje zápis do KN", 1);
        GetOptionGroup(OG_QUORVIA)->SetBool("External", true);
        GetOptionGroup(OG_USER)->SetString("Os cislo", "17");
    }
    void Send()
    {
        boxes.boxes.clear();
        KalixBasedApplication->ChangeActiveWnd(editor);
        ASSERT_TRUE(editor->KaButton7->Enabled());
        editor->KaButton7->Click();
        VclTest::ProcessMessages();
    }
    std::string AllBoxes() const
    {
        std::string all;
        for (const auto& b : boxes.boxes)
            all += Utf8(b.Caption) + ": " + Utf8(b.Text) + "\n";
        return all;
    }

    std::filesystem::path pos, pdf, xml, estimateXml;
    TKaReview* review = nullptr;
    TFQZProtokolyItem* editor = nullptr;
    TKaDataObject* p = nullptr;
};

TEST_F(ProtocolOutputs, TheProtocolTextOpensInATextWindow)
{
    editor->KaButton1->Click();
    VclTest::ProcessMessages();
    auto* window = dynamic_cast<TFTextEditor*>(KalixBasedApplication->GetActiveWindow());
    ASSERT_NE(window, nullptr);
    const std::string text = Cp1250ToUtf8(window->FTextEditorFrame1->KaRichText1->Document().PlainText({false, true, "|"}));
    for (const char* part : {"123/45/2026-P1", "3. 3. 2026", "4. 3. 2026", "63 %", "6 400 000"})
        EXPECT_NE(text.find(Utf8(part)), std::string::npos) << Utf8(part) << "\n" << text.substr(0, 1500);
    // Editable, on A4.
    EXPECT_FALSE(window->FTextEditorFrame1->KaRichText1->ReadOnly());
    EXPECT_EQ(window->FTextEditorFrame1->KaRichText1->Editor()->Header().pageWidth, 11906);
    shelltest::Screenshot(window, "qz_protokol_text");
}

TEST_F(ProtocolOutputs, SendingWritesThePdfAndTheXmlAndHandsThemToTheFilingSlot)
{
    QuorviaServices().FileQZProtocol = &RecordFiling;
    Send();
    ASSERT_EQ(g_filed.calls, 1) << AllBoxes() << evalShown;
    EXPECT_TRUE(boxes.boxes.empty()) << AllBoxes();
    EXPECT_EQ(g_filed.review, review);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    ASSERT_TRUE(std::filesystem::exists(xml));
    EXPECT_EQ(g_filed.xml, xml.string());
    // The export object holds the PDF as written, with its digest.
    std::ifstream in(pdf, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(g_filed.pdfBytes, written);
    EXPECT_EQ(g_filed.pdfName, "protokolP.pdf");
    TKaFile copy;
    copy.LoadFile(TKaString(pdf.string().c_str()));
    EXPECT_EQ(g_filed.hash, Utf8(copy.GetSHA1Hash()));
    ASSERT_EQ(g_filed.hash.size(), 40u);
    EXPECT_EQ(g_filed.hash.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(g_filed.typVystupu, 3);
    EXPECT_EQ(g_filed.typDokladu, 310u);
    // An empty piece and a trailing separator: two addresses.
    EXPECT_EQ(g_filed.emails, "a@b.cz;c@d.cz;");

    const std::string pdfText =
        officecheck::Squeeze(officecheck::Capture("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null"));
    for (const char* part : {"123/45/2026-P1", "3. 3. 2026", "63 %", "6 400 000"})
        EXPECT_NE(pdfText.find(Utf8(part)), std::string::npos) << Utf8(part) << "\n" << pdfText.substr(0, 1500);
    const std::string xsd = qzschema::WriteSchemaFiles((dir / "schema").string());
    std::string lint;
    EXPECT_TRUE(qzschema::XmllintValidates(xml.string(), xsd, &lint)) << lint;
    std::ifstream x(xml, std::ios::binary);
    const std::string xmlText((std::istreambuf_iterator<char>(x)), {});
    EXPECT_NE(xmlText.find("<od:ExterniProtokol>"), std::string::npos) << xmlText.substr(0, 800);
    EXPECT_NE(xmlText.find("123/45/2026-P1"), std::string::npos);
}

// The estimate's own XML, written before the protocol is sent, stays as it
// was whether the protocol's XML is kept, refused by the schema or incomplete.
TEST_F(ProtocolOutputs, TheProtocolsXmlHasItsOwnNameBesideTheEstimatesXml)
{
    const std::string estimate = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<od:ExterniOdhad>odhad</od:ExterniOdhad>\r\n";
    const auto writeEstimateXml = [&] { std::ofstream(estimateXml, std::ios::binary) << estimate; };
    const auto estimateXmlNow = [&] {
        std::ifstream in(estimateXml, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    struct Case {
        const char* name;
        std::function<void()> set;
        bool protocolXmlKept;
    };
    const Case cases[] = {
        {"sent", [] {}, true},
        {"refused by the schema", [&] { p->SetByte("Stavba zapsána v KN", 0); }, false},
        {"without the protocol's answers", [&] {
             for (const char* item : {"Stavba na vlastním pozemku", "Stavba zapsána v KN", "Stavba umožňuje zápis do KN"})
                 p->SetByte(item, 0);
         }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        QuorviaServices().FileQZProtocol = &RecordFiling;
        writeEstimateXml();
        c.set();
        Send();
        EXPECT_EQ(estimateXmlNow(), estimate);
        // The PDF stays only with the XML it goes with.
        EXPECT_EQ(std::filesystem::exists(dir / "protokolP.pdf"), c.protocolXmlKept);
        EXPECT_EQ(std::filesystem::exists(dir / "protokolP.xml"), c.protocolXmlKept) << AllBoxes() << evalShown;
        EXPECT_EQ(g_filed.calls, c.protocolXmlKept ? 1 : 0);
        if (c.protocolXmlKept) {
            EXPECT_EQ(g_filed.xml, (dir / "protokolP.xml").string());
            std::ifstream x(dir / "protokolP.xml", std::ios::binary);
            const std::string xmlText((std::istreambuf_iterator<char>(x)), {});
            EXPECT_NE(xmlText.find("<od:ExterniProtokol>"), std::string::npos) << xmlText.substr(0, 800);
        }
    }
}

// Two protocols of one estimate sent one after the other: the first keeps
// "<estimate>P.pdf" and "<estimate>P.xml", the second writes its own files
// named with its place in the list, and the first one's files stay as they
// were written.
TEST_F(ProtocolOutputs, ASecondProtocolKeepsTheFirstOnesFiles)
{
    // The estimate as it is sent, beside the screenshots, for walks through
    // the program.
    {
        TMemoryStream body;
        review->Write(&body);
        body.SaveToFile(AnsiString((vestora_test::ScreensDir() + "/walk_protocols.pos").c_str()));
    }
    QuorviaServices().FileQZProtocol = &RecordFiling;
    Send();
    ASSERT_EQ(g_filed.calls, 1) << AllBoxes() << evalShown;
    const auto bytes = [](const std::filesystem::path& f) {
        std::ifstream in(f, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    const std::string firstPdf = bytes(pdf), firstXml = bytes(xml);
    ASSERT_FALSE(firstPdf.empty());
    ASSERT_NE(firstXml.find("123/45/2026-P1"), std::string::npos);
    editor->KaButton2->Click();
    VclTest::ProcessMessages();

    // The second protocol, made on the page and taking over the first.
    TFQZProtokoly* page = ProtocolsPage(review);
    ASSERT_NE(page, nullptr);
    editor = Enter(page, -1);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->KaButton3->Visible());
    editor->KaButton3->Click();
    VclTest::ProcessMessages();
    p = editor->Protocol();
    p->SetString("Číslo protokolu", "123/45/2026-P2");
    p->SetString("Datum prohlídky", "4.3.2026");
    Send();
    ASSERT_EQ(g_filed.calls, 2) << AllBoxes() << evalShown;
    const std::filesystem::path pdf2 = dir / "protokolP2.pdf", xml2 = dir / "protokolP2.xml";
    EXPECT_EQ(g_filed.pdfName, "protokolP2.pdf");
    EXPECT_EQ(g_filed.xml, xml2.string());
    ASSERT_TRUE(std::filesystem::exists(pdf2));
    ASSERT_TRUE(std::filesystem::exists(xml2));
    EXPECT_NE(bytes(xml2).find("123/45/2026-P2"), std::string::npos);
    // The first one's files as they were.
    EXPECT_TRUE(bytes(pdf) == firstPdf) << "the first protocol's PDF was written over";
    EXPECT_TRUE(bytes(xml) == firstXml) << "the first protocol's XML was written over";
}

// Three protocols, the second one deleted from the list and the third put
// out: the third writes files of its own, named by its number, and the
// first's files and those the deleted second one left stay as they were.
// A protocol whose number names the files of another protocol asks first;
// "Ne" writes nothing.
TEST_F(ProtocolOutputs, AfterADeletedLineALaterProtocolWritesItsOwnFilesAndAsksBeforeAnothers)
{
    QuorviaServices().FileQZProtocol = &RecordFiling;
    const auto bytes = [](const std::filesystem::path& f) {
        std::ifstream in(f, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    Send();
    ASSERT_EQ(g_filed.calls, 1) << AllBoxes() << evalShown;
    editor->KaButton2->Click();
    VclTest::ProcessMessages();
    // The second and third protocols, each taking over the first.
    const auto addProtocol = [&](const char* number) {
        TFQZProtokoly* page = ProtocolsPage(review);
        ASSERT_NE(page, nullptr);
        editor = Enter(page, -1);
        ASSERT_NE(editor, nullptr);
        editor->KaButton3->Click();
        VclTest::ProcessMessages();
        p = editor->Protocol();
        p->SetString("Číslo protokolu", number);
    };
    addProtocol("123/45/2026-P2");
    Send();
    ASSERT_EQ(g_filed.calls, 2) << AllBoxes() << evalShown;
    editor->KaButton2->Click();
    VclTest::ProcessMessages();
    addProtocol("123/45/2026-P3");
    editor->KaButton2->Click();
    VclTest::ProcessMessages();
    const std::filesystem::path pdf2 = dir / "protokolP2.pdf", xml2 = dir / "protokolP2.xml";
    const std::string firstPdf = bytes(pdf), firstXml = bytes(xml), secondPdf = bytes(pdf2), secondXml = bytes(xml2);
    ASSERT_NE(secondXml.find("123/45/2026-P2"), std::string::npos);

    // The second line deleted on the page.
    TFQZProtokoly* page = ProtocolsPage(review);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(review->GetReviewData()->GetList("Protokoly")->GetSize(), 3);
    page->KaDataSeq1->SetFocus();
    page->KaDataSeq1->SetItemFocused(page->KaDataSeq1->Items()->Item(1));
    VclTest::PressKey(VK_DELETE);
    VclTest::ProcessMessages();
    ASSERT_EQ(review->GetReviewData()->GetList("Protokoly")->GetSize(), 2);

    // The third, now the list's second line, put out.
    editor = Enter(page, 1);
    ASSERT_NE(editor, nullptr);
    p = editor->Protocol();
    ASSERT_EQ(Utf8(p->GetString("Číslo protokolu")), "123/45/2026-P3");
    Send();
    ASSERT_EQ(g_filed.calls, 3) << AllBoxes() << evalShown;
    EXPECT_TRUE(boxes.boxes.empty()) << AllBoxes();
    EXPECT_EQ(g_filed.pdfName, "protokolP3.pdf");
    EXPECT_EQ(g_filed.xml, (dir / "protokolP3.xml").string());
    EXPECT_NE(bytes(dir / "protokolP3.xml").find("123/45/2026-P3"), std::string::npos);
    EXPECT_TRUE(bytes(pdf) == firstPdf) << "the first protocol's PDF was written over";
    EXPECT_TRUE(bytes(xml) == firstXml) << "the first protocol's XML was written over";
    EXPECT_TRUE(bytes(pdf2) == secondPdf) << "the deleted protocol's PDF was written over";
    EXPECT_TRUE(bytes(xml2) == secondXml) << "the deleted protocol's XML was written over";

    // The third one's number mistyped so that it names the deleted one's
    // files ("…-P2" of another estimate number): asked, "Ne".
    p->SetString("Číslo protokolu", "124/45/2026-P2");
    boxes.answers = {KaBox::IdNo};
    Send();
    ASSERT_EQ(boxes.boxes.size(), 1u) << AllBoxes();
    EXPECT_EQ(Utf8(boxes.boxes[0].Caption), Utf8("Upozornění"));
    EXPECT_EQ(Utf8(boxes.boxes[0].Text),
              Utf8("Soubor ") + xml2.string() + Utf8(" již existuje a patří protokolu číslo 123/45/2026-P2") +
                  Utf8(", chcete jej i soubor ") + pdf2.string() + Utf8(" opravdu přepsat?"));
    EXPECT_EQ(g_filed.calls, 3);
    EXPECT_TRUE(bytes(pdf2) == secondPdf);
    EXPECT_TRUE(bytes(xml2) == secondXml);
    // "Ano": the files are the third protocol's now.
    boxes.answers = {KaBox::IdYes};
    Send();
    EXPECT_EQ(g_filed.calls, 4) << AllBoxes() << evalShown;
    EXPECT_EQ(g_filed.xml, xml2.string());
    EXPECT_NE(bytes(xml2).find("124/45/2026-P2"), std::string::npos);
    // Put out again under that number: its own files now, no question.
    Send();
    EXPECT_EQ(g_filed.calls, 5) << AllBoxes() << evalShown;
    EXPECT_EQ(boxes.boxes.size(), 0u) << AllBoxes();
}

// What names a protocol's files: the last part "-P<n>" of its number, any
// other number as it is, and its place in the list only without a number.
// A number the bank's schema refuses sends nothing and leaves no file: the
// PDF is kept only with the XML it was sent with.
TEST_F(ProtocolOutputs, AProtocolsFilesAreNamedByItsNumber)
{
    QuorviaServices().FileQZProtocol = &RecordFiling;
    review->GetReviewData()->SetDword("Metodika", 1027);  // numbers of any form
    const struct {
        const char* number;
        const char* pdfName;
        bool sent;
    } cases[] = {{"123/45/2026-P1", "protokolP.pdf", true},
                 {"123/45/2026-P12", "protokolP12.pdf", true},
                 {"  123/45/2026-P7 ", "protokolP7.pdf", false},
                 {"A 7/2026", "protokolP_A_7_2026.pdf", false},
                 {"", "protokolP.pdf", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().extension() == ".pdf" || e.path().filename().string().rfind("protokolP", 0) == 0)
                std::filesystem::remove(e.path());
        p->SetString("Číslo protokolu", c.number);
        boxes.answers = {KaBox::IdYes};
        const int before = g_filed.calls;
        Send();
        EXPECT_EQ(g_filed.calls, before + (c.sent ? 1 : 0)) << AllBoxes() << evalShown;
        EXPECT_EQ(std::filesystem::exists(dir / c.pdfName), c.sent) << AllBoxes() << evalShown;
        if (c.sent)
            EXPECT_EQ(g_filed.pdfName, c.pdfName);
        int pdfs = 0, others = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            pdfs += e.path().extension() == ".pdf";
            others += e.path().filename().string().find(".tmp") != std::string::npos;
        }
        EXPECT_EQ(pdfs, c.sent ? 1 : 0);
        EXPECT_EQ(others, 0);
    }
}

// The wait window's line of the XML stage, in a process that is to end
// while the XML is written: from there on a file that grows past 200 bytes
// ends the process (the file-size limit's signal, whose default ends it as
// a kill does), so the XML is cut short midway.
void (*g_beginWaitBefore)(const TKaString&) = nullptr;
void EndWhileTheXmlIsWritten(const TKaString& text)
{
    if (std::string(text.c_str()).find("vytváří se XML soubor") != std::string::npos) {
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 200;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (g_beginWaitBefore)
        g_beginWaitBefore(text);
}

// A protocol put out again by a program that ends while the protocol's XML is
// being written: the XML written before stays whole, never emptied or cut
// short. The program is this test program run again in a temporary folder
// of its own: it puts the protocol out once, keeps a copy of that XML, and
// ends during the next output's XML.
TEST_F(ProtocolOutputs, AProgramEndedDuringTheProtocolsXmlLeavesTheEarlierXmlWhole)
{
    QuorviaServices().FileQZProtocol = &RecordFiling;
    if (std::getenv("VESTORA_PROTOCOL_XML_ENDS")) {
        Send();
        if (g_filed.calls != 1)
            _exit(3);
        std::filesystem::copy_file(xml, dir / "earlier.xml");
        std::signal(SIGXFSZ, SIG_DFL);
        g_beginWaitBefore = KaDocumentUI().BeginWait;
        KaDocumentUI().BeginWait = &EndWhileTheXmlIsWritten;
        Send();
        _exit(4);  // not ended: the XML was not written
    }
    const std::filesystem::path childTemp = dir / "program";
    std::filesystem::create_directories(childTemp);
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e)
        if (std::strncmp(*e, "TMPDIR=", 7) != 0)
            env.push_back(*e);
    env.push_back("TMPDIR=" + childTemp.string());
    env.push_back("VESTORA_PROTOCOL_XML_ENDS=1");
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = "/proc/self/exe", filter = "--gtest_filter=ProtocolOutputs." +
                                                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name());
    char* argv[] = {self.data(), filter.data(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv, envp.data()), 0);
    int status = 0;
    if (!vestora_test::WaitForChild(child, status, std::chrono::seconds(120)))
        FAIL() << "the program did not end";
    ASSERT_TRUE(WIFSIGNALED(status)) << "the program was to end during the XML; exit status "
                                     << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    const std::filesystem::path there = childTemp / dir.filename();
    const auto bytes = [](const std::filesystem::path& f) {
        std::ifstream in(f, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    const std::string earlier = bytes(there / "earlier.xml");
    ASSERT_GT(earlier.size(), 1000u);
    ASSERT_NE(earlier.find("123/45/2026-P1"), std::string::npos);
    const std::string now = bytes(there / "protokolP.xml");
    EXPECT_EQ(now.size(), earlier.size());
    EXPECT_TRUE(now == earlier) << "the earlier XML was torn";
}

TEST_F(ProtocolOutputs, WithoutTheFilingServiceTheBoxNamesBothFiles)
{
    review->GetReviewData()->SetByte("Typ odhadu", 0);
    review->GetReviewData()->SetString("Číslo odhadu", "12/45/2026");
    p->SetString("Číslo protokolu", "12/45/2026-P1");
    Send();
    ASSERT_EQ(boxes.boxes.size(), 1u) << AllBoxes();
    const std::string text = Utf8(boxes.boxes[0].Text);
    EXPECT_NE(text.find(pdf.string()), std::string::npos) << text;
    EXPECT_NE(text.find(xml.string()), std::string::npos) << text;
    EXPECT_TRUE(std::filesystem::exists(pdf));
    EXPECT_TRUE(std::filesystem::exists(xml));
    // The bank's technician's protocol.
    std::ifstream x(xml, std::ios::binary);
    const std::string xmlText((std::istreambuf_iterator<char>(x)), {});
    EXPECT_NE(xmlText.find("<od:InterniProtokol>"), std::string::npos) << xmlText.substr(0, 800);
}

// "Výstup do XML" of the main menu chosen while the protocol's window is the
// active one writes the estimate's XML, not the protocol's: the box names
// it and its file.
TEST_F(ProtocolOutputs, TheXmlOutputWithTheProtocolActiveNamesTheEstimatesFile)
{
    WireXmlEvaluation();
    review->GetReviewData()->SetBool("IsValidated", true);
    std::string proposed;
    vestora_test::ScopedHook fileDialogs(SetFileDialogHandler, [&](TOpenDialog* d) {
        proposed = Utf8(d->FileName);
        d->FileName = AnsiString(estimateXml.string().c_str());
        return true;
    });
    boxes.boxes.clear();
    KalixBasedApplication->ChangeActiveWnd(editor);
    VclTest::ProcessMessages();
    ASSERT_EQ(KalixBasedApplication->GetActiveWindow(), editor);
    ASSERT_TRUE(main->VstupdoXML1->Enabled);
    main->VstupdoXML1->Click();
    VclTest::ProcessMessages();
    EXPECT_EQ(proposed, "protokol");
    ASSERT_FALSE(boxes.boxes.empty()) << evalShown;
    EXPECT_EQ(Utf8(boxes.boxes.back().Text),
              Utf8("Výstup do XML byl úspěšně dokončen\n\nXML odhadu byl zapsán do souboru ") + estimateXml.string() +
                  ".")
        << AllBoxes() << evalShown;
    EXPECT_TRUE(std::filesystem::exists(estimateXml));
    EXPECT_FALSE(std::filesystem::exists(xml));
}

// "Poslat protokol na Vuvivir" against the fake e-filing service, the
// valuer answering "Ne" to the signature's confirmation: the box says the
// protocol was not sent because the valuer declined to sign, not that the
// signature failed; nothing is signed or registered.
TEST_F(ProtocolOutputs, DecliningTheSignatureIsToldAsTheValuersOwnNo)
{
    FakeDorvenaProgram service(dir);
    QuorviaServices().FileQZProtocol = &FileQZProtocol;
    vestora_test::ScopedHook online(net::SetOnlineCheck, [] { return true; });
    TRecordingMessageBoxUI platformBoxes;
    TScopedMessageBoxUI scoped(&platformBoxes);
    platformBoxes.Answers = {IDNO};
    Send();
    ASSERT_EQ(platformBoxes.Boxes.size(), 2u) << AllBoxes();
    EXPECT_NE(Utf8(platformBoxes.Boxes[0].Text).find(Utf8("Podepsat podání a dokončit odeslání?")), std::string::npos);
    EXPECT_EQ(Utf8(platformBoxes.Boxes[1].Caption), "Dorvena");
    EXPECT_EQ(Utf8(platformBoxes.Boxes[1].Text),
              Utf8("Protokol nebyl odeslán na Vuvivir: podepsání podání jste odmítli. Podání nebylo dokončeno a nic "
                   "nebylo podepsáno."));
    EXPECT_EQ(service.service->GoodSignatures(), 0);
    EXPECT_EQ(efiling::Podatelna().Register()->GetList("Podání")->GetSize(), 0);
    const std::vector<std::string> ops = service.Operations();
    EXPECT_EQ(std::count(ops.begin(), ops.end(), "Podani_Edit_Podepsano"), 0);
}

TEST_F(ProtocolOutputs, InternalProtocolsAreOfKindFourAndDocumentThreeHundred)
{
    QuorviaServices().FileQZProtocol = &RecordFiling;
    review->GetReviewData()->SetByte("Typ odhadu", 0);
    review->GetReviewData()->SetString("Číslo odhadu", "12/45/2026");
    p->SetString("Číslo protokolu", "12/45/2026-P1");
    Send();
    ASSERT_EQ(g_filed.calls, 1) << AllBoxes();
    EXPECT_EQ(g_filed.typVystupu, 4);
    EXPECT_EQ(g_filed.typDokladu, 300u);
}

TEST_F(ProtocolOutputs, ChecksBeforeAnyFileIsWritten)
{
    QuorviaServices().FileQZProtocol = &RecordFiling;
    struct Case {
        const char* name;
        std::function<void()> set;
        const char* message;  // empty: the protocol goes out
    };
    const Case cases[] = {
        {"INEX without order identifier", [&] { p->SetBool("INEX", true); p->SetString("ID Workflow", ""); },
         "Musí být vyplněna položka Identifikátor zakázky."},
        {"INEX with order identifier", [&] { p->SetBool("INEX", true); p->SetString("ID Workflow", "1234567890ABCDE"); },
         ""},
        {"branch PXXX alone", [&] { p->SetBookCode("Pobočka", "PXXX"); p->SetString("ID Workflow", ""); },
         "Musí být vyplněna pobočka Quorvia."},
        {"no branch", [&] { p->SetBookCode("Pobočka", ""); p->SetString("ID Workflow", ""); },
         "Musí být vyplněna pobočka Quorvia."},
        {"branch PXXX with order identifier",
         [&] { p->SetBookCode("Pobočka", "PXXX"); p->SetString("ID Workflow", "1234567890ABCDE"); }, ""},
        {"never saved", [&] { review->FileName = ""; }, "Odhad musí být před odesláním na Vuvivir uložen."},
        {"no building", [&] { review->GetReviewData()->GetBundle("Objects")->Clear(); },
         "Protokol nelze odeslat, protože musí být vyplněna věcná hodnota v hlavním odhadu."},
        {"never saved, no building",
         [&] { review->FileName = ""; review->GetReviewData()->GetBundle("Objects")->Clear(); },
         "Protokol nelze odeslat, protože musí být vyplněna věcná hodnota v hlavním odhadu."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy of the estimate for every case.
        TearDown();
        SetUp();
        QuorviaServices().FileQZProtocol = &RecordFiling;
        c.set();
        Send();
        if (*c.message) {
            ASSERT_EQ(boxes.boxes.size(), 1u) << AllBoxes();
            EXPECT_EQ(Utf8(boxes.boxes[0].Text), Utf8(c.message));
            EXPECT_FALSE(std::filesystem::exists(pdf));
            EXPECT_FALSE(std::filesystem::exists(xml));
            EXPECT_EQ(g_filed.calls, 0);
        } else {
            EXPECT_EQ(g_filed.calls, 1) << AllBoxes();
            EXPECT_TRUE(std::filesystem::exists(pdf));
        }
    }
}

TEST_F(ProtocolOutputs, ALandEstimateNeedsNoBuilding)
{
    QuorviaServices().FileQZProtocol = &RecordFiling;
    review->GetReviewData()->SetWord("Typ nemovitosti", 131);
    review->GetReviewData()->GetBundle("Objects")->Clear();
    Send();
    for (const auto& b : boxes.boxes)
        EXPECT_EQ(Utf8(b.Text).find(Utf8("věcná hodnota v hlavním odhadu")), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(pdf)) << AllBoxes() << evalShown;
}

TEST_F(ProtocolOutputs, AnXmlTheSchemaRefusesIsDeletedAndNothingIsFiled)
{
    QuorviaServices().FileQZProtocol = &RecordFiling;
    p->SetByte("Stavba zapsána v KN", 0);
    Send();
    EXPECT_NE(evalShown.find(Utf8("Stavba je již zapsána v KN -  Chybí vyplněna povinná položka")), std::string::npos)
        << evalShown;
    // Nothing of the refused output stays: no PDF without its XML.
    EXPECT_FALSE(std::filesystem::exists(pdf));
    EXPECT_FALSE(std::filesystem::exists(xml));
    EXPECT_EQ(g_filed.calls, 0);
}

TEST_F(ProtocolOutputs, XmlWarningsAnsweredNoDeleteTheXml)
{
    QuorviaServices().FileQZProtocol = &RecordFiling;
    // A value the optional element refuses: it is dropped with a warning.
    p->SetDouble("Náklady", -1.0);
    boxes.answers = {KaBox::IdNo};  // not raised to 0
    Send();
    EXPECT_NE(evalShown.find(Utf8("Předpokládané náklady stavby")), std::string::npos) << evalShown;
    EXPECT_FALSE(std::filesystem::exists(pdf));
    EXPECT_FALSE(std::filesystem::exists(xml));
    EXPECT_EQ(g_filed.calls, 0);
    // Answered ANO, the XML stays and the protocol is filed.
    evalAnswer = 1;
    evalShown.clear();
    boxes.answers = {KaBox::IdNo};
    Send();
    EXPECT_NE(evalShown.find(Utf8("Předpokládané náklady stavby")), std::string::npos) << evalShown;
    EXPECT_TRUE(std::filesystem::exists(xml));
    EXPECT_TRUE(std::filesystem::exists(pdf));
    EXPECT_EQ(g_filed.calls, 1) << AllBoxes();
}

// Sent again: the protocol's XML the bank received stays as it was until a
// new one is to be sent. A new XML answered NE to "Chcete odeslat takto
// vytvořený výstup?", or refused by the schema, goes alone and leaves nothing
// beside it; the PDF written again keeps the mode it was first written with.
TEST_F(ProtocolOutputs, ARefiledProtocolKeepsTheSentXmlUntilANewOneIsSent)
{
    const mode_t savedMask = ::umask(022);
    QuorviaServices().FileQZProtocol = &RecordFiling;
    const auto bytes = [](const std::filesystem::path& f) {
        std::ifstream in(f, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    const auto mode = [](const std::filesystem::path& f) {
        struct stat st {};
        EXPECT_EQ(::stat(f.c_str(), &st), 0) << f;
        return st.st_mode & 07777;
    };
    // What lies beside the outputs besides the estimate's own files.
    const auto leftovers = [this] {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().filename().string().find(".tmp") != std::string::npos)
                names.push_back(e.path().filename().string());
        return names;
    };
    const auto inode = [](const std::filesystem::path& f) {
        struct stat st {};
        EXPECT_EQ(::stat(f.c_str(), &st), 0) << f;
        return st.st_ino;
    };
    Send();
    ASSERT_EQ(g_filed.calls, 1) << AllBoxes() << evalShown;
    const std::string sent = bytes(xml), sentPdf = bytes(pdf);
    const auto sentPdfFile = inode(pdf);
    ASSERT_NE(sent.find("<od:ExterniProtokol>"), std::string::npos) << sent.substr(0, 800);
    ASSERT_NE(sent.find("4711"), std::string::npos);
    EXPECT_EQ(mode(pdf), 0644u);

    // Another client number and a cost the schema drops with a warning,
    // answered NE.
    p->SetString("Klientské číslo", "4712/2026");
    const double cost = p->GetDouble("Náklady");
    p->SetDouble("Náklady", -1.0);
    boxes.answers = {KaBox::IdNo};
    Send();
    EXPECT_NE(evalShown.find(Utf8("Předpokládané náklady stavby")), std::string::npos) << evalShown;
    EXPECT_EQ(g_filed.calls, 1);
    EXPECT_TRUE(bytes(xml) == sent) << "the sent XML was deleted or written over";
    EXPECT_TRUE(bytes(pdf) == sentPdf && inode(pdf) == sentPdfFile) << "the sent PDF was written over";
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
    EXPECT_EQ(mode(pdf), 0644u);

    // Refused by the schema: the same.
    evalShown.clear();
    p->SetDouble("Náklady", cost);
    p->SetByte("Stavba zapsána v KN", 0);
    Send();
    EXPECT_NE(evalShown.find(Utf8("Stavba je již zapsána v KN -  Chybí vyplněna povinná položka")), std::string::npos)
        << evalShown;
    EXPECT_EQ(g_filed.calls, 1);
    EXPECT_TRUE(bytes(xml) == sent) << "the sent XML was deleted or written over";
    EXPECT_TRUE(bytes(pdf) == sentPdf && inode(pdf) == sentPdfFile) << "the sent PDF was written over";
    EXPECT_EQ(leftovers(), std::vector<std::string>{});

    // Answered ANO, the new XML takes the sent one's place and is filed.
    evalShown.clear();
    p->SetByte("Stavba zapsána v KN", 2);
    p->SetDouble("Náklady", -1.0);
    evalAnswer = 1;
    boxes.answers = {KaBox::IdNo};
    Send();
    EXPECT_NE(evalShown.find(Utf8("Předpokládané náklady stavby")), std::string::npos) << evalShown;
    EXPECT_EQ(g_filed.calls, 2) << AllBoxes();
    EXPECT_EQ(g_filed.xml, xml.string());
    EXPECT_NE(bytes(xml).find("4712"), std::string::npos);
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
    EXPECT_EQ(mode(xml), 0644u);
    ::umask(savedMask);
}

// Two protocols filed, "…-P1" and "…-P2"; the second renumbered to "…-P1"
// and sent: refused with a box naming the number, before anything is
// written, and the first protocol's files stay as the bank received them.
// A filing that is not sent (the passphrase cancelled, a refused
// signature) keeps the pair that was sent before: the new PDF and XML go,
// and nothing of them is left beside the estimate.
TEST_F(ProtocolOutputs, ARenumberedProtocolIsRefusedAndAnUnsentFilingKeepsTheSentPair)
{
    QuorviaServices().FileQZProtocol = &RecordFiling;
    const auto bytes = [](const std::filesystem::path& f) {
        std::ifstream in(f, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    const auto inode = [](const std::filesystem::path& f) {
        struct stat st {};
        EXPECT_EQ(::stat(f.c_str(), &st), 0) << f;
        return st.st_ino;
    };
    const auto leftovers = [this] {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().filename().string().find(".tmp") != std::string::npos)
                names.push_back(e.path().filename().string());
        return names;
    };
    Send();
    ASSERT_EQ(g_filed.calls, 1) << AllBoxes() << evalShown;
    const std::string firstPdf = bytes(pdf), firstXml = bytes(xml);
    const auto firstPdfFile = inode(pdf), firstXmlFile = inode(xml);
    ASSERT_NE(firstXml.find("123/45/2026-P1"), std::string::npos);
    editor->KaButton2->Click();
    VclTest::ProcessMessages();

    // The second protocol, filed under "…-P2".
    TFQZProtokoly* page = ProtocolsPage(review);
    ASSERT_NE(page, nullptr);
    editor = Enter(page, -1);
    ASSERT_NE(editor, nullptr);
    editor->KaButton3->Click();
    VclTest::ProcessMessages();
    p = editor->Protocol();
    p->SetString("Číslo protokolu", "123/45/2026-P2");
    p->SetDouble("Obvyklá cena", 3200000.0);
    Send();
    ASSERT_EQ(g_filed.calls, 2) << AllBoxes() << evalShown;

    // Renumbered to the first one's number in its editor and sent.
    const auto typeNumber = [&](const char* number) {
        Type(editor->KaStringEdit7, number);
        ASSERT_EQ(Utf8(p->GetString("Číslo protokolu")), number);
    };
    typeNumber("123/45/2026-P1");
    Send();
    ASSERT_EQ(boxes.boxes.size(), 1u) << AllBoxes();
    EXPECT_EQ(Utf8(boxes.boxes[0].Caption), Utf8("Upozornění"));
    EXPECT_EQ(Utf8(boxes.boxes[0].Text),
              Utf8("Protokol nelze odeslat: číslo protokolu 123/45/2026-P1 má v odhadu i jiný protokol. Jeho soubory, "
                   "které banka již může mít, by byly přepsány. Opravte číslo protokolu."));
    EXPECT_EQ(g_filed.calls, 2);
    EXPECT_TRUE(bytes(pdf) == firstPdf && inode(pdf) == firstPdfFile) << "the first protocol's PDF was written over";
    EXPECT_TRUE(bytes(xml) == firstXml && inode(xml) == firstXmlFile) << "the first protocol's XML was written over";

    // Back to its own number, changed and sent, the filing not sent: the
    // second protocol's former pair stays.
    const std::filesystem::path pdf2 = dir / "protokolP2.pdf", xml2 = dir / "protokolP2.xml";
    const std::string secondPdf = bytes(pdf2), secondXml = bytes(xml2);
    const auto secondPdfFile = inode(pdf2), secondXmlFile = inode(xml2);
    typeNumber("123/45/2026-P2");
    p->SetString("Klientské číslo", "4799/2026");
    g_filedAnswer = false;
    Send();
    ASSERT_EQ(g_filed.calls, 3) << AllBoxes() << evalShown;
    EXPECT_NE(g_filed.xmlBytes.find("4799"), std::string::npos) << "the filing was not handed the new XML";
    EXPECT_EQ(g_filed.pdfName, "protokolP2.pdf");
    EXPECT_TRUE(bytes(pdf2) == secondPdf && inode(pdf2) == secondPdfFile) << "an unsent PDF replaced the sent one";
    EXPECT_TRUE(bytes(xml2) == secondXml && inode(xml2) == secondXmlFile) << "an unsent XML replaced the sent one";
    EXPECT_EQ(leftovers(), std::vector<std::string>{});

    // Sent: the new pair takes the former one's place.
    g_filedAnswer = true;
    Send();
    ASSERT_EQ(g_filed.calls, 4) << AllBoxes() << evalShown;
    EXPECT_NE(bytes(xml2).find("4799"), std::string::npos);
    EXPECT_TRUE(bytes(pdf2) == g_filed.pdfBytes);
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
    EXPECT_TRUE(bytes(pdf) == firstPdf && bytes(xml) == firstXml);
}

TEST_F(ProtocolOutputs, APdfThatCannotBeWrittenStopsBeforeTheXml)
{
    QuorviaServices().FileQZProtocol = &RecordFiling;
    // A folder stands where the PDF would go.
    std::filesystem::create_directories(pdf);
    Send();
    ASSERT_EQ(boxes.boxes.size(), 1u) << AllBoxes();
    EXPECT_EQ(Utf8(boxes.boxes[0].Caption), "Chyba");
    EXPECT_EQ(Utf8(boxes.boxes[0].Text),
              Utf8("Do souboru ") + pdf.string() + Utf8(" nelze zapsat. Pravděpodobně je soubor používán jiným programem."));
    EXPECT_FALSE(std::filesystem::exists(xml));
    EXPECT_EQ(g_filed.calls, 0);
}

}  // namespace
