/*
 * Edits one inspection protocol in a window of three tabs: the protocol with its dispatch data,
 * the progress of the constructions, and four photographs. OpenProtocolEditor brings an open
 * editor forward or creates one, and its order matters: the data is set pending before the form
 * exists, and the review is set before SetupProtocolLayout fits the fields to the estimate's
 * methodology and type. The constructor binds controls to data items by reference name and then
 * attaches the handlers, among them the field validators. On closing, the active field is
 * committed and the protocol's line in the list, located again, is refreshed.
 */
#include "bank/pages/FQZProtokolyItem.h"
#include "bank/pages/FQZTitulniStrana.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaControlMake.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaPicture.h"
#include "Kalix/controls/KaRadioGroup.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaShape.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/controls/KaTabPages.h"
#include "Kalix/core/Kaappstatut.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kadate.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kafile.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaDataSeq.h"
#include "Kalix/lists/KaGrid.h"
#include "bank/model/CodeBooks.h"
#include "bank/pages/FotoLayouts.h"
#include "model/Posudek.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Pictures.h"
#include "platform/vcl/Forms.h"
#include "Kalix/controls/KaOwnerDocument.h"
#include "Kalix/lists/KaActiveControl.h"
#include "shell/Validators.h"

namespace {

using kacontrols::Make;

// The one-entry table of the branch field for the other banks' methodologies.
BookCodeItem g_notStated[] = {
    {kBranchBookKey, "PXXX", "Neuvedeno", nullptr, nullptr, 254},
    {0, nullptr, nullptr, nullptr, nullptr, 0},
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits from position i: their count (position moved past them).
int Digits(const TKaString& s, std::uint32_t& i)
{
    // Gives 0 and leaves the position alone when no digit stands there or the text has ended.
    int n = 0;
    while (i < s.Length() && IsDigit(s[i])) {
        ++i;
        ++n;
    }
    return n;
}

TKaLabel* protocolLabel(TComponent* owner, TWinControl* parent, const char* name, const char* caption, int x, int y, int w)
{
    TKaLabel* l = Make<TKaLabel>(owner, parent, name, x, y, w, 20);
    l->SetCaption(caption);
    return l;
}

TKaStringEdit* StringEdit(TComponent* owner, TWinControl* parent, const char* name, const char* ref, int x, int y,
                          int w)
{
    TKaStringEdit* e = Make<TKaStringEdit>(owner, parent, name, x, y, w, 22);
    // The reference names the data item that the field shows and edits. It is plain text, so the
    // compiler does not catch a misspelt one.
    e->SetReference(ref);
    return e;
}

// A radio group of the values 1 "ano", 2 "ne" (and more when given), which
// the user can uncheck (0).
TKaGroupBox* protocolYesNo(TComponent* owner, TWinControl* parent, const char* name, const char* ref, int x, int y,
                   std::initializer_list<const char*> captions = {"ano", "ne"})
{
    // Two short captions take 60 each and end at 4 + 60 + 4 + 60 = 128, within 140. With "na
    // pozemku obce" as a third, the buttons start at 4, 68 and 132 and end at 282, within 330.
    const int w = captions.size() > 2 ? 330 : 140;
    TKaGroupBox* g = Make<TKaGroupBox>(owner, parent, name, x, y, w, 24);
    g->SetReference(ref);
    g->IntType = TKaGroupBox::itByte;
    g->AllowUncheck = true;
    g->SetHideBorder(true);
    int index = 1, bx = 4;
    for (const char* caption : captions) {
        const std::string bn = std::string(name) + "_" + std::to_string(index);
        const int bw = std::string(caption).size() > 4 ? 150 : 60;
        auto* b = Make<TKaRadioButton>(owner, g, bn.c_str(), bx, 2, bw, 20);
        b->Index = index++;
        b->SetCaption(caption);
        bx += bw + 4;
    }
    return g;
}

// Finds the line by the identity of the object it carries, not by its texts. The line is nulled
// first, so a caller does not keep a stale one when the result is nullptr.
TKaDataObject* ProtocolItem(TKaDataSeq* seq, TKaDataObject* protocol, TListItem*& line)
{
    line = nullptr;
    if (!seq || !protocol)
        return nullptr;
    for (int i = 0; i < seq->Items()->Count(); ++i)
        if (TKaDataSeq::ObjectOf(seq->Items()->Item(i)) == protocol) {
            line = seq->Items()->Item(i);
            return protocol;
        }
    return nullptr;
}

// The protocol's columns: labels from lx (lw wide), fields from ex, the wide
// fields wide.
constexpr int lx = 8, lw = 300, ex = 312, wide = 430;

}  // namespace

// The build order is binding: the dispatch panel is placed below the height the protocol panel
// ends up with, and connectHandlers uses controls that the four build steps create.
TFQZProtokolyItem::TFQZProtokolyItem(TComponent* AOwner) : TKaForm(AOwner)
{
    SetName("FQZProtokolyItem");
    SetCaption("Protokol o stavu stavby");
    SetFormStyle(fsMDIChild);
    Position = poDesktopCenter;
    SetBounds(0, 0, 1022, 744);
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };

    PageControl1 = Make<TPageControl>(this, this, "PageControl1", 0, 0, ClientWidth(), ClientHeight());
    PageControl1->SetAlign(alClient);
    TabSheet1 = kacontrols::AddTabSheet(this, PageControl1, "TabSheet1", "Protokol o stavu stavby");
    TabSheet2 = kacontrols::AddTabSheet(this, PageControl1, "TabSheet2", "Rozestavěnost");
    TabSheet3 = kacontrols::AddTabSheet(this, PageControl1, "TabSheet3", "Fotodokumentace");

    // The two panels end at 546 + 200 = 746, more than the 744 of the whole window, hence the
    // scroll box.
    ScrollBox1 = Make<TScrollBox>(this, TabSheet1, "ScrollBox1", 0, 0, 1010, 700);
    ScrollBox1->SetAlign(alClient);
    buildProtocolPanel();
    buildDispatchPanel();
    buildProgressTab();
    buildPhotosTab();
    connectHandlers();
}

// The protocol: its numbers and dates, the state of the building, the loan's
// use and the buttons.
void TFQZProtokolyItem::buildProtocolPanel()
{
    KaPanel1 = Make<TKaPanel>(this, ScrollBox1, "KaPanel1", 0, 0, 760, 470);
    int y = 8;
    // Captures y by reference, so a label goes to the row that y has reached when the call is
    // made.
    auto row = [&](const char* name, const char* caption) {
        protocolLabel(this, KaPanel1, name, caption, lx, y + 2, lw);
    };
    row("KaLabel1", "Číslo protokolu:");
    KaStringEdit7 = StringEdit(this, KaPanel1, "KaStringEdit7", "Číslo protokolu", ex, y, 160);
    y += 28;
    row("KaLabel2", "Klientské číslo:");
    KaStringEdit8 = StringEdit(this, KaPanel1, "KaStringEdit8", "Klientské číslo", ex, y, 160);
    y += 28;
    row("KaLabel3", "Datum vyhotovení:");
    KaStringEdit14 = StringEdit(this, KaPanel1, "KaStringEdit14", "Datum vyhotovení", ex, y, 120);
    y += 28;
    row("KaLabel4", "Datum prohlídky (stav ke dni):");
    KaStringEdit1 = StringEdit(this, KaPanel1, "KaStringEdit1", "Datum prohlídky", ex, y, 120);
    y += 28;
    row("KaLabel5", "Termín zahájení stavby:");
    KaStringEdit3 = StringEdit(this, KaPanel1, "KaStringEdit3", "Datum zahájení", ex, y, 200);
    y += 28;
    row("KaLabel6", "Termín dokončení stavby:");
    KaStringEdit4 = StringEdit(this, KaPanel1, "KaStringEdit4", "Datum dokončení", ex, y, 200);
    y += 30;
    const struct {
        TKaGroupBox** field;
        const char *name, *ref, *label, *labelName;
    } groups[] = {
        {&KaGroupBox6, "KaGroupBox6", "Stavební povolení", "Stavební povolení vydáno:", "KaLabel7"},
        {&KaGroupBox1, "KaGroupBox1", "Stavba pokračuje", "Stavba plynule pokračuje:", "KaLabel8"},
        {&KaGroupBox2, "KaGroupBox2", "Stavba zkolaudována", "Stavba / jednotka je zkolaudována:", "KaLabel9"},
        {&KaGroupBox3, "KaGroupBox3", "Stavba zapsána v KN", "Stavba / jednotka je již zapsána v KN:", "KaLabel10"},
        {&KaGroupBox4, "KaGroupBox4", "Stavba umožňuje zápis do KN", "její stav umožňuje zápis do KN:", "KaLabel11"},
    };
    for (const auto& g : groups) {
        row(g.labelName, g.label);
        *g.field = protocolYesNo(this, KaPanel1, g.name, g.ref, ex, y);
        y += 26;
    }
    row("KaLabel12", "Stavba na vlastním pozemku:");
    KaGroupBox7 = protocolYesNo(this, KaPanel1, "KaGroupBox7", "Stavba na vlastním pozemku", ex, y,
                        {"ano", "ne", "na pozemku obce"});
    y += 28;
    row("KaLabel13", "Na pozemku parc. č.:");
    KaStringEdit32 = StringEdit(this, KaPanel1, "KaStringEdit32", "Zastavěné pozemky", ex, y, wide);
    y += 28;
    row("KaLabel14", "Rozdíly proti schválenému projektu:");
    KaStringEdit5 = StringEdit(this, KaPanel1, "KaStringEdit5", "Rozdíly od projektu", ex, y, wide);
    y += 28;
    row("KaLabel15", "Z úvěru čerpáno na výstavbu / rekonstrukci:");
    KaDoubleEdit2 = Make<TKaDoubleEdit>(this, KaPanel1, "KaDoubleEdit2", ex, y, 140, 22);
    KaDoubleEdit2->SetReference("Náklady");
    KaDoubleEdit2->SetDecimalPlaces(0);
    protocolLabel(this, KaPanel1, "KaLabel16", "Kč", ex + 146, y + 2, 30);
    y += 28;
    row("KaLabel18", "Tyto prostředky jsou prostavěny:");
    KaGroupBox8 = protocolYesNo(this, KaPanel1, "KaGroupBox8", "Stav odpovídá nákladům", ex, y);
    // Starts at 458 and is 284 wide, so it ends at 742 like the wide fields above.
    KaStringEdit9 = StringEdit(this, KaPanel1, "KaStringEdit9", "Stav odpovídá nákladům popis", ex + 146, y, wide - 146);
    y += 28;
    protocolLabel(this, KaPanel1, "KaLabel19", "Odhad obvyklé ceny stávajícího stavu nemovitosti celkem:", lx, y + 2, 400);
    // Its label is 400 wide instead of 300, so the field moves right by 100, to 412.
    KaDoubleEdit1 = Make<TKaDoubleEdit>(this, KaPanel1, "KaDoubleEdit1", ex + 100, y, 140, 22);
    KaDoubleEdit1->SetReference("Obvyklá cena");
    KaDoubleEdit1->SetDecimalPlaces(0);
    protocolLabel(this, KaPanel1, "KaLabel20", "Kč", ex + 246, y + 2, 30);
    y += 28;
    row("KaLabel21", "Poznámka:");
    KaStringEdit2 = StringEdit(this, KaPanel1, "KaStringEdit2", "Poznámka", ex, y, wide);
    y += 34;
    KaButton1 = Make<TKaButton>(this, KaPanel1, "KaButton1", lx, y, 250, 28);
    KaButton1->SetCaption("Prohlédnout/Upravit protokol");
    KaButton7 = Make<TKaButton>(this, KaPanel1, "KaButton7", lx + 258, y, 250, 28);
    KaButton7->SetCaption("Poslat protokol na Vuvivir");
    KaButton2 = Make<TKaButton>(this, KaPanel1, "KaButton2", ex + wide - 100, y, 100, 28);
    KaButton2->SetCaption("Ok");
    // Replaces the provisional height of 470: the buttons stand at 510, which gives 546, and
    // buildDispatchPanel uses that as its panel's top.
    KaPanel1->SetHeight(y + 36);
}

// The data for sending the protocol.
void TFQZProtokolyItem::buildDispatchPanel()
{
    KaPanel2 = Make<TKaPanel>(this, ScrollBox1, "KaPanel2", 0, KaPanel1->Height(), 760, 200);
    KaShape3 = Make<TKaShape>(this, KaPanel2, "KaShape3", 4, 2, 6, 190);
    // SetupProtocolLayout colours the bar by this group number, not through the control, so the
    // two must stay the same.
    KaShape3->SetShapeGroup(1);
    KaLabel17 = protocolLabel(this, KaPanel2, "KaLabel17", "Údaje pro odeslání ocenění:", 16, 4, 400);
    KaLabel37 = protocolLabel(this, KaPanel2, "KaLabel37", "Identifikátor zakázky:", 16, 32, 290);
    KaStringEdit13 = StringEdit(this, KaPanel2, "KaStringEdit13", "ID Workflow", ex, 30, 180);
    INEX = Make<TKaCheckBox>(this, KaPanel2, "INEX", ex + 200, 30, 80, 22);
    INEX->SetReference("INEX");
    INEX->SetCaption("INEX");
    KaLabel31 = protocolLabel(this, KaPanel2, "KaLabel31", "Příslušná pobočka Quorvia:", 16, 60, 290);
    KaSelection1 = Make<TKaSelection>(this, KaPanel2, "KaSelection1", ex, 58, 260, 22);
    KaSelection1->SetReference("Pobočka");
    // The item holds a book code; the choices come from the table set in OnSetParams or by
    // SetupProtocolLayout.
    KaSelection1->IntType = TKaSelection::itBookCode;
    KaLabel32 = protocolLabel(this, KaPanel2, "KaLabel32", "E-mail pro příjem kopie ocenění:", 16, 88, 290);
    KaStringEdit12 = StringEdit(this, KaPanel2, "KaStringEdit12", "Email", ex, 86, wide);
    KaLabel28 = protocolLabel(this, KaPanel2, "KaLabel28",
                      "(pokud je zapotřebí zadat více emailových adres oddělte je středníkem)", 16, 110, 700);
    KaLabel35 = protocolLabel(this, KaPanel2, "KaLabel35", "Jméno obchodního zástupce:", 16, 138, 290);
    KaStringEdit16 = StringEdit(this, KaPanel2, "KaStringEdit16", "Obchodní zástupce", ex, 136, 260);
    KaButton3 = Make<TKaButton>(this, KaPanel2, "KaButton3", 16, 166, 340, 28);
    KaButton3->SetCaption("Převzít data z předcházejícího protokolu");
}

// The tab "Rozestavěnost": the constructions' progress and how the whole is
// set.
void TFQZProtokolyItem::buildProgressTab()
{
    protocolLabel(this, TabSheet2, "KaLabel22", "Konstrukce:", 8, 8, 200);
    protocolLabel(this, TabSheet2, "KaLabel23", "Rozest:", 212, 8, 60);
    protocolLabel(this, TabSheet2, "KaLabel24", "Poznámka:", 284, 8, 200);
    // Created hidden and without a place of its own: this edit and KaStringEdit6 below are
    // patterns for the grid's cells, tied to their columns by the names listed in ColControls.
    // Renaming one means changing that list too.
    KaDoubleEdit5 = Make<TKaDoubleEdit>(this, TabSheet2, "KaDoubleEdit5", 0, 0, 53, 22);
    // Here "Rozestavěnost" is the item of one construction; KaDoubleEdit4 uses the same name for
    // the item of the whole protocol.
    KaDoubleEdit5->SetReference("Rozestavěnost");
    KaDoubleEdit5->SetDecimalPlaces(0);
    KaDoubleEdit5->SetMaxValue(100);
    KaDoubleEdit5->SetControlFunction(cfGridPattern);
    KaDoubleEdit5->SetVisible(false);
    KaStringEdit6 = Make<TKaStringEdit>(this, TabSheet2, "KaStringEdit6", 0, 0, 342, 22);
    KaStringEdit6->SetReference("Popis");
    KaStringEdit6->SetControlFunction(cfGridPattern);
    KaStringEdit6->SetVisible(false);
    // The grid is wide enough for its four columns beside its vertical
    // scroll bar: a cell that took the focus never scrolls the names away.
    const int widths[] = {202, 53, 17, 342};
    constexpr int kGridWidth = 202 + 53 + 17 + 342 + 4 + 4 + 30;
    KaGrid1 = Make<TKaGrid>(this, TabSheet2, "KaGrid1", 8, 30, kGridWidth, 330);
    KaGrid1->SetColCount(4);
    for (int c = 0; c < 4; ++c)
        KaGrid1->SetColWidths(c, widths[c]);
    KaGrid1->SetDefaultRowHeight(22);
    KaGrid1->SetReference("Konstrukce");
    KaGrid1->SetReferenceType(rtSeq);
    // One entry per column, in column order, so it has to match the widths and the column numbers
    // tested in OnEnableCell.
    for (const char* s : {"*", "KaDoubleEdit5", "*%", "KaStringEdit6"})
        KaGrid1->ColControls()->Add(s);
    KaGrid1->OnGetData = [this](TObject* s, bool& c) { KaGrid1GetData(s, c); };
    // Names and percent signs are read-only and the note is editable; for column 1 the state the
    // grid passes in is left unchanged.
    KaGrid1->OnEnableCell = [](TObject*, int col, int, eEnableCell& e) {
        if (col == 0 || col == 2)
            e = ecReadOnly;
        else if (col == 3)
            e = ecEditable;
    };
    KaGrid1->OnDataChanged = [this](TObject* s, int c, int r) { KaGrid1DataChanged(s, c, r); };
    protocolLabel(this, TabSheet2, "KaLabel25", "Zadávat rozestavěnost:", 8, 376, 200);
    KaGroupBox9 = Make<TKaGroupBox>(this, TabSheet2, "KaGroupBox9", 210, 370, 300, 56);
    KaGroupBox9->SetReference("Rozestavěnost typ");
    KaGroupBox9->IntType = TKaGroupBox::itByte;
    KaGroupBox9->SetHideBorder(true);
    {
        // Here 0 is a real choice, unlike in the groups made by protocolYesNo.
        // KaGroupBox9ChangeData tests for the 1 of "Odhadem".
        auto* b0 = Make<TKaRadioButton>(this, KaGroupBox9, "KaRadioButton90", 4, 2, 200, 22);
        b0->Index = 0;
        b0->SetCaption("Výpočtem:");
        auto* b1 = Make<TKaRadioButton>(this, KaGroupBox9, "KaRadioButton91", 4, 28, 200, 22);
        b1->Index = 1;
        b1->SetCaption("Odhadem");
    }
    KaGroupBox9->OnChangeData = [this](TObject* s, std::int32_t v, bool l) { KaGroupBox9ChangeData(s, v, l); };
    KaLabel29 = protocolLabel(this, TabSheet2, "KaLabel29", "Vypočtená rozestavěnost:", 8, 440, 200);
    KaDoubleEdit4 = Make<TKaDoubleEdit>(this, TabSheet2, "KaDoubleEdit4", 214, 438, 70, 22);
    KaDoubleEdit4->SetReference("Rozestavěnost");
    KaDoubleEdit4->SetDecimalPlaces(2);
    KaDoubleEdit4->SetMaxValue(100);
    protocolLabel(this, TabSheet2, "KaLabel26", "%", 290, 440, 20);
}

// The tab "Fotodokumentace": the date and four photographs with captions.
void TFQZProtokolyItem::buildPhotosTab()
{
    protocolLabel(this, TabSheet3, "KaLabel27", "Fotodokumentace ze dne:", 8, 10, 200);
    KaStringEdit10 = StringEdit(this, TabSheet3, "KaStringEdit10", "Datum foto", 212, 8, 160);
    // The control numbers do not follow the picture numbers: KaImage3 shows "Foto 2" at the top
    // right and KaImage2 shows "Foto 3" at the bottom left.
    const struct {
        TKaImage** field;
        TKaStringEdit** caption;
        const char *label, *labelName, *name, *ref, *captionName, *captionRef;
        int x, y;
    } photos[] = {
        {&KaImage1, &KaStringEdit11, "Obrázek č. 1", "KaLabel40", "KaImage1", "Foto 1", "KaStringEdit11", "PPopis1", 8, 36},
        {&KaImage3, &KaStringEdit15, "Obrázek č. 2", "KaLabel41", "KaImage3", "Foto 2", "KaStringEdit15", "PPopis2", 392, 36},
        {&KaImage2, &KaStringEdit17, "Obrázek č. 3:", "KaLabel42", "KaImage2", "Foto 3", "KaStringEdit17", "PPopis3", 8, 340},
        {&KaImage4, &KaStringEdit18, "Obrázek č. 4:", "KaLabel43", "KaImage4", "Foto 4", "KaStringEdit18", "PPopis4", 392, 340},
    };
    for (const auto& p : photos) {
        protocolLabel(this, TabSheet3, p.labelName, p.label, p.x, p.y, 200);
        TKaImage* image = Make<TKaImage>(this, TabSheet3, p.name, p.x, p.y + 22, 376, 240);
        image->SetReference(p.ref);
        image->PictureWidth = 10;
        image->PictureHeight = 8;
        // One set of handlers serves the four fields; each handler learns from its arguments which
        // picture is meant.
        image->OnConvert = [this](TImage* i, AnsiString& n, TObject* s) { KaImageConvert(i, n, s); };
        image->OnGetPictureMatrix = [](TObject*, TPictureMatrix& m) { m.Resolution = fotolayout::PrintDpi(); };
        image->OnImageEdit = [this](TObject* s) { KaImageImageEdit(s); };
        image->OnImageAdd = [this](TObject* s) { KaImageAdd(s); };
        *p.field = image;
        // The label's name is made from the caption field's, for example KaStringEdit11L, as
        // component names must be unique within their owner.
        protocolLabel(this, TabSheet3, (std::string(p.captionName) + "L").c_str(), "Popisek:", p.x, p.y + 268, 70);
        *p.caption = StringEdit(this, TabSheet3, p.captionName, p.captionRef, p.x + 74, p.y + 266, 302);
    }
}

// The checks of the fields and the handlers of the choices and buttons.
void TFQZProtokolyItem::connectHandlers()
{
    // Methodology and EstimateType are read when the field is checked, not now;
    // SetupProtocolLayout sets them after the constructor is done.
    KaStringEdit7->OnValidate = [this](TObject*, const TKaString& v, TKaString& m, bool& r) {
        r = ValidateProtocolNumber(v, Methodology, EstimateType, m);
    };
    KaStringEdit8->OnValidate = [](TObject*, const TKaString& v, TKaString& m, bool& r) {
        r = ValidateClientNumber(v, m);
    };
    for (TKaStringEdit* e : {KaStringEdit14, KaStringEdit1})
        e->OnValidate = [](TObject*, const TKaString& v, TKaString& m, bool& r) { r = ValidateDatum(v, m); };
    for (TKaDoubleEdit* e : {KaDoubleEdit2, KaDoubleEdit1})
        e->OnValidate = [](TObject*, double v, TKaString& m, bool& r) { r = CenaValidate(v, m); };
    KaStringEdit12->OnValidate = [](TObject*, const TKaString& v, TKaString& m, bool& r) {
        r = ValidateEmailList(v, m);
    };
    KaStringEdit13->OnValidate = [](TObject*, const TKaString& v, TKaString& m, bool& r) {
        r = ValidateOrderId(v, m);
    };
    KaSelection1->OnSetParams = [this](TObject*) {
        KaSelection1->AutoEraseData = false;
        KaSelection1->SetSpecParams(const_cast<BookCodeItem*>(BranchTable()));
    };
    KaSelection1->OnChangeData = [this](TObject* s, std::int32_t v, bool l) { KaSelection1ChangeData(s, v, l); };
    KaButton1->OnClick = [this](TObject* s) { KaButton1Click(s); };
    KaButton2->OnClick = [this](TObject* s) { KaButton2Click(s); };
    KaButton3->OnClick = [this](TObject* s) { KaButton3Click(s); };
    KaButton7->OnClick = [this](TObject* s) { KaButton7Click(s); };
}

// A review given to the form comes first; the search among the owners is for a form without one.
TKaReview* TFQZProtokolyItem::OwnerReview() { return Review ? Review : FindOwnerDocument<TKaReview>(this); }

void TFQZProtokolyItem::RefreshAll()
{
    // Hands the form the same data objects again, for use after their contents were replaced as a
    // whole; the grid is reread separately because KaGrid1GetData fills its cells.
    TKaForm::SetDataObjects(this, DataObject(), ExtraDataObject());
    KaGrid1->GetData();
}

// ---------------------------------------------------------------------------
// Layout

void SetProtocolListLine(TFQZProtokolyItem* Form, TKaDataSeq* ListView, TListItem* Line)
{
    if (!Form)
        return;
    // The old list's registration is dropped before the new one is taken, so the form follows the
    // end of one list at a time. Passing a null list just detaches the form.
    if (Form->FListView)
        Form->FListView->RemoveFreeNotification(Form);
    Form->FListView = ListView;
    Form->FListLine = Line;
    // A page left for another one takes its list along: the references go.
    if (ListView)
        ListView->FreeNotification(Form);
}

void TFQZProtokolyItem::Notification(TComponent* AComponent, TOperation Operation)
{
    TKaForm::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FListView) {
        FListView = nullptr;
        FListLine = nullptr;
    }
}

// Fits the window to the methodology m and the estimate type t. Both are stored first, even for a
// methodology without a layout of its own, because the protocol number check reads them. Within
// 1025 to 1033 there are three groups: 1025, 1030 and 1031; then 1026, 1028 and 1032; and the
// remaining 1027, 1029 and 1033.
void SetupProtocolLayout(TFQZProtokolyItem* f, std::uint32_t m, unsigned char t)
{
    if (!f)
        return;
    f->Methodology = m;
    f->EstimateType = t;
    TKaDataObject* p = f->Protocol();
    // The take-over exists from the second protocol on.
    bool first = true;
    if (TKaReview* review = f->OwnerReview()) {
        TKaDataObject* est = review->GetReviewData();
        TKaList* list = est && est->TestData("Protokoly") == DT_LIST ? est->GetList("Protokoly") : nullptr;
        // A protocol missing from the list (0xFFFF) counts as the first, since neither has a
        // predecessor; KaButton3Click applies the same test.
        first = !list || list->IndexOf(p) == 0 || list->IndexOf(p) == 0xFFFF;
    }
    f->KaButton3->SetVisible(!first);
    // Outside the range the panel stays as it was built. This includes the 0 that
    // OpenProtocolEditor passes when there is no estimate.
    if (m < 1025 || m > 1033)
        return;
    // Empties the stored value and then makes the field reread it; the first alone would leave the
    // old text on the screen.
    auto clearWorkflow = [f, p] {
        if (p)
            p->SetString("ID Workflow", "");
        f->KaStringEdit13->GetData();
    };
    if (m == 1025 || m == 1030 || m == 1031) {
        TKaShape::ChangeBrushColor(1, RGB(147, 184, 63));
        TKaShape::ChangePenColor(1, RGB(147, 184, 63));
        f->KaSelection1->AutoEraseData = false;
        f->KaSelection1->SetSpecParams(const_cast<BookCodeItem*>(BranchTable()));
        f->KaSelection1->GetData();
        // Shown for the whole group first; for 1025 the label of the branch may be hidden again
        // below, so this loop has to come before that.
        for (TControl* c : std::initializer_list<TControl*>{f->KaLabel17, f->KaLabel31, f->KaShape3, f->KaLabel32,
                                                            f->KaLabel28, f->KaStringEdit12})
            c->SetVisible(true);
        f->KaLabel32->SetCaption("E-mail pro příjem kopie ocenění:");
        // In this group only 1025 uses the order identifier. For 1030 and 1031 it is emptied as
        // well as disabled, so no value remains that the user cannot edit.
        if (m != 1025) {
            f->KaLabel37->SetEnabled(false);
            f->KaStringEdit13->SetEnabled(false);
            clearWorkflow();
            f->INEX->SetVisible(false);
        } else {
            const bool external = t != 0;
            f->KaLabel37->SetEnabled(true);
            f->KaLabel37->SetCaption(external ? "Identifikátor zakázky:" : "Hash ID Workflow:");
            f->KaStringEdit13->SetEnabled(true);
            // With 1025 the type decides: for t = 0 the branch, the representative and INEX
            // disappear, and the identifier has its other caption.
            for (TControl* c : std::initializer_list<TControl*>{f->KaLabel31, f->KaSelection1, f->KaLabel35,
                                                                f->KaStringEdit16, f->INEX})
                c->SetVisible(external);
        }
        // Within this group, 1030 with type 0 is the one combination that disables the button.
        f->KaButton7->SetEnabled(!(m == 1030 && t == 0));
        return;
    }
    // The group's other banks.
    f->KaSelection1->AutoEraseData = false;
    // The field is hidden below, yet it still gets a table, one whose single entry is "Neuvedeno".
    f->KaSelection1->SetSpecParams(g_notStated);
    for (TControl* c : std::initializer_list<TControl*>{f->KaLabel31, f->KaSelection1, f->KaLabel37, f->KaStringEdit13,
                                                        f->KaLabel35, f->KaStringEdit16, f->INEX})
        c->SetVisible(false);
    clearWorkflow();
    f->KaButton7->SetEnabled(true);
    if (m == 1026 || m == 1028 || m == 1032) {
        TKaShape::ChangeBrushColor(1, RGB(0, 173, 239));
        TKaShape::ChangePenColor(1, RGB(0, 173, 239));
        f->KaLabel32->SetCaption("E-mail pro předání ocenění:");
        // The e-mail row moves up into the place of the hidden identifier: label 32, field 30,
        // hint 30 + 24 = 54. The tops come from controls that are not moved themselves, so a
        // second call gives the same result.
        f->KaLabel32->SetTop(f->KaLabel37->Top());
        f->KaStringEdit12->SetTop(f->KaStringEdit13->Top());
        f->KaLabel28->SetTop(f->KaStringEdit13->Top() + 24);
    } else {
        TKaShape::ChangeBrushColor(1, RGB(240, 140, 22));
        TKaShape::ChangePenColor(1, RGB(240, 140, 22));
        // For 1027, 1029 and 1033 the e-mail is emptied as well as hidden; an address that
        // NewQZProtocol took over from the estimate would otherwise stay unseen in the protocol.
        if (p)
            p->SetString("Email", "");
        f->KaStringEdit12->GetData();
        for (TControl* c : std::initializer_list<TControl*>{f->KaStringEdit12, f->KaLabel32, f->KaLabel28, f->KaLabel17})
            c->SetVisible(false);
    }
}

void TFQZProtokolyItem::ShowComputed()
{
    // The overall completion as the estimate computed it from the
    // constructions ("Výpočtem"); an estimated one is the valuer's own.
    ShowComputedFields(this);
}

// ---------------------------------------------------------------------------
// Constructions

void TFQZProtokolyItem::KaGrid1GetData(TObject*, bool& Custom)
{
    Custom = true;
    TKaDataObject* p = Protocol();
    TKaList* list = p && p->TestData("Konstrukce") == DT_LIST ? p->GetList("Konstrukce") : nullptr;
    const int count = list ? list->GetSize() : 0;
    // An empty or absent list still gets one row. The loop below then runs once for r = 0 and
    // blanks its cells, so no text of earlier data remains.
    KaGrid1->SetRowCount(count > 0 ? count : 1);
    for (int r = 0; r < count || r == 0; ++r) {
        auto* c = r < count ? dynamic_cast<TKaDataObject*>(list->GetItem(static_cast<unsigned short>(r))) : nullptr;
        AnsiString done;
        if (c) {
            const double v = c->GetDouble("Rozestavěnost");
            // A completion of 45.6 is shown as "46". Non-finite and huge values leave the cell
            // blank, which also keeps the text well within the buffer of 40.
            if (std::isfinite(v) && std::fabs(v) < 1e15) {
                char buf[40];
                std::snprintf(buf, sizeof buf, "%.0f", v);
                done = buf;
            }
        }
        // An element that is no data object gets blank cells but keeps its row, so row numbers and
        // list positions stay equal.
        KaGrid1->SetCell(0, r, c ? AnsiString(c->GetString("Název").c_str()) : AnsiString());
        KaGrid1->SetCell(1, r, done);
        KaGrid1->SetCell(2, r, c ? "%" : "");
        KaGrid1->SetCell(3, r, c ? AnsiString(c->GetString("Popis").c_str()) : AnsiString());
        if (r >= count)
            break;
    }
}

void TFQZProtokolyItem::KaGrid1DataChanged(TObject*, int, int)
{
    // A construction's completion typed: the estimate computes the overall
    // completion after the edit (ShowComputed shows it).
}

void TFQZProtokolyItem::KaGroupBox9ChangeData(TObject*, std::int32_t Value, bool)
{
    // Values other than 1 mean a computed completion, and the percentage then cannot be typed
    // over. The handler ignores the flag for loading, because the panel must suit the value either
    // way; OpenProtocolEditor calls it directly for the same reason.
    if (Value == 1) {
        KaLabel29->SetCaption("Odhadnutá rozestavěnost:");
        KaDoubleEdit4->SetEnabled(true);
    } else {
        KaLabel29->SetCaption("Vypočtená rozestavěnost:");
        KaDoubleEdit4->SetEnabled(false);
    }
    KaGrid1->GetData();
}

void TFQZProtokolyItem::KaSelection1ChangeData(TObject*, std::int32_t Value, bool FromLoaded)
{
    // A value that arrives by loading is no choice of the user and must not overwrite the stored
    // "Pobočka P1".
    if (FromLoaded || Value < 0 || !Protocol())
        return;
    const BookCodeItem* table = KaSelection1->SpecParams();
    // The index is checked against the table's end.
    for (std::int32_t i = 0; table && table[i].P1; ++i)
        if (i == Value) {
            // With g_notStated, index 0 stores "PXXX", while index 1 meets the closing entry,
            // whose P1 is null, and nothing is written.
            Protocol()->SetString("Pobočka P1", table[i].P1);
            return;
        }
}

// ---------------------------------------------------------------------------
// Photographs

void TFQZProtokolyItem::KaImageConvert(TImage* Image, AnsiString& NewName, TObject*)
{
    fotolayout::ConvertPlacedPicture(Image, NewName, 0);
}

void TFQZProtokolyItem::KaImageAdd(TObject* Sender)
{
    // The four picture fields share this handler, so the sender decides which one is loaded.
    // Cancelling the dialog changes nothing.
    auto* field = dynamic_cast<TKaImage*>(Sender);
    if (!field)
        return;
    TOpenPictureDialog dialog(this);
    dialog.Filter =
        "Obrázky (*.jpg;*.jpeg;*.bmp;*.png;*.tif;*.tiff)|*.jpg;*.jpeg;*.bmp;*.png;*.tif;*.tiff|"
        "Všechny soubory (*.*)|*.*";
    if (!dialog.Execute())
        return;
    LoadPicture(field, dialog.FileName);
}

bool TFQZProtokolyItem::LoadPicture(TKaImage* field, const AnsiString& path)
{
    // Exception is caught beside std::exception so that errors of either kind end in the message
    // and a false result instead of leaving the method.
    try {
        field->LoadFromFile(path);
        return true;
    } catch (const std::exception&) {
    } catch (const Exception&) {
    }
    // The picture stored before stays and is shown again.
    field->GetData();
    KaMessageBox(TKaString("Obrázek ze souboru ") + TKaString(path.c_str()) + " nelze načíst.", "Chyba",
                 KaBox::Ok | KaBox::IconError);
    return false;
}

void TFQZProtokolyItem::KaImageImageEdit(TObject* Sender)
{
    auto* field = dynamic_cast<TKaImage*>(Sender);
    TKaDataObject* p = Protocol();
    // The field's reference doubles as the item's name, so KaImage3 edits the file stored under
    // "Foto 2". The type is tested before GetFile reads it.
    if (!field || !p || p->TestData(field->Reference().c_str()) != DT_FILE)
        return;
    TKaFile* file = p->GetFile(field->Reference().c_str());
    if (fotolayout::EditEmbeddedPicture(file))
        field->GetData();
}

// ---------------------------------------------------------------------------
// Take-over and closing

void TFQZProtokolyItem::KaButton3Click(TObject*)
{
    TKaDataObject* p = Protocol();
    TKaReview* review = OwnerReview();
    TKaDataObject* est = review ? review->GetReviewData() : nullptr;
    TKaList* list = est && est->TestData("Protokoly") == DT_LIST ? est->GetList("Protokoly") : nullptr;
    const unsigned short index = list && p ? list->IndexOf(p) : 0xFFFF;
    // The first protocol has no predecessor, and one outside the list has no place to count from.
    // At index 2, the third protocol, the source is index 1.
    if (index == 0xFFFF || index == 0)
        return;
    auto* previous = dynamic_cast<TKaDataObject*>(list->GetItem(static_cast<unsigned short>(index - 1)));
    if (!previous)
        return;
    // The whole content is taken, number and dates included, not just the dispatch data beside the
    // button; what was entered before is replaced.
    p->Assign(previous);
    RefreshAll();
}

void TFQZProtokolyItem::KaButton2Click(TObject*) { CloseForm(); }

void TFQZProtokolyItem::FormClose(TObject*, TCloseAction& Action)
{
    // Has to come first: the text still being typed reaches the protocol here, and the line is
    // refreshed from the protocol.
    CommitActiveControl(this);
    // The line is looked up again: the list may have been refilled since.
    if (FListView && FListLine) {
        TListItem* line = nullptr;
        // The remembered line serves only as a sign that there was one; the update uses the line
        // found now.
        if (ProtocolItem(FListView, Protocol(), line) && line)
            FListView->UpdateLine(line);
    }
    // The form is destroyed once closed, which also lets the page forget it in its Notification.
    Action = caFree;
}

// ---------------------------------------------------------------------------
// Validators

bool TFQZProtokolyItem::ValidateDatum(const TKaString& Text, TKaString& Msg)
{
    if (Text.IsEmpty())
        return true;
    TKaDateTime date;
    if (!date.DateFromString(Text, dfAny)) {
        Msg = date.ErrorText;
        return false;
    }
    const double today = TKaDateTime::Today().Value;
    // Compares whole days, without the time. If today is day 45000, day 45014 still passes and
    // 45015 is refused.
    if (std::floor(date.Value) > std::floor(today) + 14) {
        Msg = "Chybně zadané datum. Uvedené datum ještě nenastalo!";
        return false;
    }
    TKaDateTime first;
    first.EncodeDate(2000, 1, 1);
    // The first of January 2000 itself is accepted, as only earlier days fail.
    if (std::floor(date.Value) < std::floor(first.Value)) {
        Msg = "Chybně zadané datum. Zadané datum musí být po 1.1.2000";
        return false;
    }
    return true;
}

bool TFQZProtokolyItem::CenaValidate(double Value, TKaString& Msg) { return ValidatePositiveDouble(Value, Msg); }

bool TFQZProtokolyItem::ValidateEmailList(const TKaString& Text, TKaString& Msg)
{
    return ValidateEmails(Text.c_str(), Msg);
}

bool TFQZProtokolyItem::ValidateClientNumber(const TKaString& Text, TKaString& Msg)
{
    // Slashes may stand anywhere and in any number, and an empty text passes: "12/345" is
    // accepted, "12-345" is not.
    for (std::uint32_t i = 0; i < Text.Length(); ++i)
        if (!IsDigit(Text[i]) && Text[i] != '/') {
            Msg = "Klientské číslo není v platném tvaru. Může obsahovat pouze číslice a znak lomítko. \r\n\r\n";
            return false;
        }
    return true;
}

bool TFQZProtokolyItem::ValidateProtocolNumber(const TKaString& Text, std::uint32_t Methodology,
                                               unsigned char EstimateType, TKaString& Msg)
{
    // Methodology 1027 accepts any text, and an empty number is valid for the others too.
    if (Text.IsEmpty() || Methodology == 1027)
        return true;
    std::uint32_t i = 0;
    // Reads the text from left to right with one position, each step running only if the one
    // before succeeded. For "123/45/678-P12" the digit groups end at 3, 6, 10 and 14, the text's
    // length, so it is valid with a nonzero EstimateType; with type 0 the three leading digits
    // already fail.
    const int a = Digits(Text, i);
    bool ok = (EstimateType != 0 ? (a == 2 || a == 3) : a == 2) && i < Text.Length() && Text[i] == '/';
    if (ok) {
        ++i;
        ok = Digits(Text, i) == 2 && i < Text.Length() && Text[i] == '/';
    }
    if (ok) {
        ++i;
        const int c = Digits(Text, i);
        // Testing i + 1 against the length covers both characters read after it.
        ok = c >= 2 && c <= 4 && i + 1 < Text.Length() && Text[i] == '-' && Text[i + 1] == 'P';
    }
    if (ok) {
        i += 2;
        const int d = Digits(Text, i);
        // The position must be at the end, so "-P1a" or a third digit is refused.
        ok = (d == 1 || d == 2) && i == Text.Length();
    }
    if (ok)
        return true;
    Msg = "Číslo protokolu není v platném tvaru. \r\n\r\n";
    Msg += EstimateType != 0
               ? "Číslo protokolu musí být ve formátu 99/99/99 s označením protokolu -P9. První číslo může být 2 či 3 "
                 "místné, druhé císlo musí být 2 místné, třetí číslo 2, 3 nebo čtyřmístné. Označení protokolu musí být "
                 "jednomístné eventuelně dvoumístné."
               : "Číslo protokolu musí být ve formátu 99/99/99 s označením protokolu -P9. První číslo může být 2 "
                 "místné, druhé císlo musí být 2 místné, třetí číslo 2, 3 nebo čtyřmístné. Označení protokolu musí být "
                 "jednomístné eventuelně dvoumístné.";
    return false;
}

bool TFQZProtokolyItem::ValidateOrderId(const TKaString& Text, TKaString& Msg)
{
    // The title page's check: one rule for the order identifier everywhere.
    return ValidateQZWorkflowId(Text, Msg);
}

// ---------------------------------------------------------------------------
// Opening

TFQZProtokolyItem* OpenProtocolEditor(TKaReview* review, TKaDataObject* protocol, TKaDataSeq* listView,
                                      TListItem* line)
{
    if (!protocol)
        return nullptr;
    // One protocol has one editor: a second opening brings the open one to
    // the front instead of a second window on the same data.
    for (int i = 0; Screen && i < Screen->FormCount(); ++i) {
        auto* open = dynamic_cast<TFQZProtokolyItem*>(Screen->Forms(i));
        // A hidden editor or one being destroyed does not count, and a new one is made instead.
        if (!open || open->Protocol() != protocol || !open->Visible() ||
            open->ComponentState().Contains(csDestroying))
            continue;
        // The open editor may have been started from another list, so it gets the line of the
        // present one to refresh on closing.
        SetProtocolListLine(open, listView, line);
        open->Show();
        if (KalixBasedApplication)
            KalixBasedApplication->ChangeActiveWnd(open);
        return open;
    }
    // Must precede the creation: no later line hands over the protocol, and SetupProtocolLayout
    // already reads it from the form.
    SetPendingFormData(protocol, nullptr);
    TComponent* owner = Application ? static_cast<TComponent*>(Application) : nullptr;
    auto* form = CreateComponent<TFQZProtokolyItem>(owner);
    // Set before the layout, which looks up the protocol's place through OwnerReview.
    form->Review = review;
    TKaDataObject* est = review ? review->GetReviewData() : nullptr;
    SetupProtocolLayout(form, est ? est->GetDword("Metodika") : 0, est ? est->GetByte("Typ odhadu") : 0);
    form->Show();
    // The progress panel as the protocol's kind of completion says (the
    // estimate computes a computed completion).
    form->KaGroupBox9ChangeData(form->KaGroupBox9, form->Protocol()->GetByte("Rozestavěnost typ"), true);
    SetProtocolListLine(form, listView, line);
    if (KalixBasedApplication) {
        if (review && review->Window)
            KalixBasedApplication->InsertChildWnd(form, review->Window);
        KalixBasedApplication->ChangeActiveWnd(form);
    }
    return form;
}
