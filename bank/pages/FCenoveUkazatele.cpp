/*
 * Builds the frame of price indicators as a heading and seven rows of equal height, and rearranges
 * the rows for the kind of property. The constructor places the controls and then sorts them into
 * FRows by their position. SetMode uses that table to hide the outdoor works and move the rows
 * below them up, so it relies on the constructor's layout. SetMode and ShowComputed both reload
 * the fields through Refresh.
 */
#include "bank/pages/FCenoveUkazatele.h"

#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "bank/model/PriceIndicators.h"
#include "bank/pages/QZPageControls.h"

using qzpage::Amount;
using qzpage::Heading;
using qzpage::Label;
using qzpage::ReviewOf;

namespace {
// The distance between rows. The constructor, the sorting into FRows and SetMode all count with
// it, so they agree only while each row is exactly this high.
constexpr int kRow = 26;
constexpr int kField = 500;
}  // namespace

TFCenoveUkazatele::TFCenoveUkazatele(TComponent* AOwner) : TKaFrame(AOwner)
{
    SetName("FCenoveUkazatele1");
    SetBounds(0, 0, 700, 8 * kRow + 30);
    KaLabel1 = Heading(this, this, "KaLabel1", "Cenové ukazatele", 8, 4, 300);
    int y = 4 + kRow;
    KaLabel2 = Label(this, this, "KaLabel2", "Hodnota garáží, garážových a parkovacích stání:", 8, y + 2, 380);
    KaDoubleEdit1 = Amount(this, this, "KaDoubleEdit1", "JCZP Garaze", kField, y, 110, 0, true);
    Label(this, this, "KaLabel11", "Kč", kField + 116, y + 2, 40);
    y += kRow;
    KaLabel3 = Label(this, this, "KaLabel3", "Podíl venkovních úprav a ostatních staveb na obvyklé ceně:", 8, y + 2, 400);
    KaDoubleEdit2 = Amount(this, this, "KaDoubleEdit2", "JCZP Venkovni upravy sazba", kField - 84, y, 56, 2);
    // The rate is a percentage, hence the upper limit.
    KaDoubleEdit2->SetMaxValue(100);
    KaLabel4 = Label(this, this, "KaLabel4", "%", kField - 24, y + 2, 20);
    KaDoubleEdit3 = Amount(this, this, "KaDoubleEdit3", "JCZP Venkovni upravy", kField, y, 110);
    KaLabel5 = Label(this, this, "KaLabel5", "Kč", kField + 116, y + 2, 40);
    y += kRow;
    KaLabel6 = Label(this, this, "KaLabel6", "Obvyklá cena pozemků:", 8, y + 2, 380);
    KaDoubleEdit4 = Amount(this, this, "KaDoubleEdit4", "JCZP Pozemky", kField, y, 110, 0, true);
    Label(this, this, "KaLabel12", "Kč", kField + 116, y + 2, 40);
    y += kRow;
    KaLabel7 = Label(this, this, "KaLabel7", "Upravená obvyklá cena:", 8, y + 2, 380);
    KaDoubleEdit5 = Amount(this, this, "KaDoubleEdit5", "JCZP Cena", kField, y, 110, 0, true);
    Label(this, this, "KaLabel13", "Kč", kField + 116, y + 2, 40);
    y += kRow;
    KaLabel8 = Label(this, this, "KaLabel8", "Započitatelná plocha:", 8, y + 2, 380);
    KaDoubleEdit6 = Amount(this, this, "KaDoubleEdit6", "JCZP Plocha", kField, y, 110, 2, true);
    Label(this, this, "KaLabel14", "m2", kField + 116, y + 2, 40);
    y += kRow;
    KaLabel9 = Label(this, this, "KaLabel9", "Jednotková cena započitatelné plochy:", 8, y + 2, 380);
    KaDoubleEdit7 = Amount(this, this, "KaDoubleEdit7", "JCZP Jednotkova cena", kField, y, 110, 2, true);
    Label(this, this, "KaLabel15", "Kč/m2", kField + 116, y + 2, 60);
    y += kRow;
    KaLabel10 = Label(this, this, "KaLabel10",
                      "(bez vlivu garáží, pozemků, ostatních staveb a venkovních úprav)", 8, y, 520);

    // The rows below the heading, each with its controls, for the layout
    // that closes the gap of a hidden row.
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (c == KaLabel1)
            continue;
        // Whole-number division finds the row: a label at top 32 gives (32 - 4) / 26 = 1 and goes
        // to FRows[0] with offset 2, the edit beside it at top 30 with offset 0.
        const int row = (c->Top() - 4) / kRow;
        if (row >= 1 && row <= 7)
            FRows[row - 1].push_back({c, c->Top() - (4 + row * kRow)});
    }

    // A typed rate or value is an edit: the estimate computes the
    // indicators (the outdoor works from a rate first) and the frame shows
    // them.
}

TKaReview* TFCenoveUkazatele::Review() { return ReviewOf(this); }

void TFCenoveUkazatele::SetMode(int Mode, int Second)
{
    // Any value other than 1 counts as mode 0.
    FMode = Mode == 1 ? 1 : 0;
    FSecond = Second;
    const bool outdoor = FMode == 0;
    for (TControl* c : std::initializer_list<TControl*>{KaLabel3, KaDoubleEdit2, KaLabel4, KaDoubleEdit3, KaLabel5,
                                                          KaLabel10})
        c->SetVisible(outdoor);
    KaLabel6->SetCaption(FMode == 1 ? "Obvyklá cena předzahrádek:" : "Obvyklá cena pozemků:");
    // Rows follow one another without the hidden outdoor works.
    int y = 4 + kRow;
    for (const auto& row : FRows) {
        // The outdoor works row is known by its first control, so KaLabel3 must stay the first one
        // made in that row.
        if (row.empty() || (!outdoor && row.front().Control == KaLabel3))
            continue;
        for (const RowControl& rc : row)
            rc.Control->SetTop(y + rc.Offset);
        y += kRow;
    }
    // Mode 0 places seven rows: 30 + 7 * 26 + 26 = 238, the height set in the constructor. Mode 1
    // places six and gives 212.
    SetHeight(y + kRow);
    Refresh();
}

void TFCenoveUkazatele::ShowComputed()
{
    Refresh();
    ShowComputedFields(this);
}

void TFCenoveUkazatele::Refresh()
{
    for (TKaDoubleEdit* e : {KaDoubleEdit1, KaDoubleEdit2, KaDoubleEdit3, KaDoubleEdit4, KaDoubleEdit5, KaDoubleEdit6,
                             KaDoubleEdit7})
        e->GetData();
}
