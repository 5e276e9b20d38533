/*
 * Runs one modal form for two jobs: inserting a table at the caret, or resizing and aligning the
 * table the caret is in. Execute picks the job from the caret's place and fills the fields; the OK
 * handler then applies them to the text. Both jobs end in the same step, which turns a width in
 * per cent and an alignment into a left and a right gap within the text width.
 */
#include "Kalix/richtext/KaTableDialog.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaComboBox.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaUpDown.h"
#include "Kalix/richtext/KaRichText.h"

using kadlg::Button;
using kadlg::Combo;
using kadlg::Double;
using kadlg::Int;
using kadlg::Label;
using kadlg::NumberOr;
using kadlg::SetComboIndex;
using kadlg::ShowValue;

TFTableDlg::TFTableDlg(TComponent* AOwner) : TKaDlgForm(AOwner)
{
    SetCaption("Tabulka");
    SetClientSize(300, 170);
    Label(this, 12, 12, "Počet sloupců:");
    KaIntEdit1 = Int(this, "KaIntEdit1", 130, 12, 70, "", &KaUpDown1);
    Label(this, 12, 40, "Počet řádků:");
    KaIntEdit2 = Int(this, "KaIntEdit2", 130, 40, 70, "", &KaUpDown2);
    for (TKaIntEdit* e : {KaIntEdit1, KaIntEdit2}) {
        e->SetIntType(itWord);
        e->SetMinValue(1);
        e->SetMaxValue(65535);
    }
    Label(this, 12, 68, "Zarovnání:");
    KaSimpleComboBox1 = Combo(this, "KaSimpleComboBox1", 130, 68, 110);
    Label(this, 12, 96, "Šířka:");
    KaDoubleEdit1 = Double(this, "KaDoubleEdit1", 130, 96, 70, 1, 1, "%");
    KaDoubleEdit1->SetMinValue(0.1);
    KaDoubleEdit1->SetMaxValue(100);
    KaButton1 = Button(this, "KaButton1", 124, 136, 80, "OK");
    KaButton2 = Button(this, "KaButton2", 212, 136, 80, "Zrušit");
    KaButton1->OnClick = [this](TObject*) { Ok(); };
    KaButton2->OnClick = [this](TObject*) { SetModalResult(mrCancel); };
}

// The header's page sizes are those of the upright page, so landscape swaps them. The result is at
// least 1, because Execute divides by it.
int TKaTableDlg::TextWidth(TKaRichText* Text)
{
    const auto& h = Text->Header();
    int pw = h.landscape ? h.pageHeight : h.pageWidth;
    return std::max(1, pw - h.marginLeft - h.marginRight);
}

// The editor gives the right edge as a position from the left margin; here it becomes a gap. With
// a text width of 9000 and an edge at 7000, Right is 2000. SetOffsets does the reverse.
void TKaTableDlg::GetOffsets(TKaRichText* Text, int& Left, int& Right)
{
    int32_t l = 0, r = 0;
    Text->Editor()->GetTableLeftRight(l, r);
    Left = l;
    Right = TextWidth(Text) - r;
}

void TKaTableDlg::SetOffsets(TKaRichText* Text, int Left, int Right)
{
    Text->Editor()->SetTableLeftRight(Left, TextWidth(Text) - Right);
}

void TFTableDlg::Ok()
{
    auto* ed = EditedText->Editor();
    if (NewTable) {
        // Unreadable text counts as 1. The value is cut and limited before the cast, so it fits an
        // int: 2.7 gives 2 and 70000 gives 65535.
        auto count = [](TKaIntEdit* e) {
            double v = NumberOr(e->Text(), 1.0);
            return static_cast<int>(std::max(1.0, std::min(65535.0, std::trunc(v))));
        };
        int32_t number = ed->AddTable(count(KaIntEdit1), count(KaIntEdit2));
        // The caret to the first cell of the new table.
        const auto& doc = EditedText->Document();
        // The offsets set below go to the table at the caret, so the caret must enter the new
        // table first.
        for (size_t i = 0; i < doc.ParCount(); ++i)
            if (doc.Par(i).InTable() && doc.Par(i).cell.table == number) {
                ed->SetCPPosition(doc.ParStart(i));
                break;
            }
    }
    int W = TKaTableDlg::TextWidth(EditedText);
    double p = NumberOr(KaDoubleEdit1->Text(), 100.0);
    p = std::max(0.1, std::min(100.0, p));
    // The width the table leaves unused, shared out by alignment. With W 9000 and 50 per cent it
    // is 4500: left gives gaps 0 and 4500, centred 2250 and 2250, right 4500 and 0.
    double free = W - p * 0.01 * W;
    switch (KaSimpleComboBox1->ItemIndex()) {
        case 1: TKaTableDlg::SetOffsets(EditedText, static_cast<int>(free / 2), static_cast<int>(free / 2)); break;
        case 2: TKaTableDlg::SetOffsets(EditedText, static_cast<int>(free), 0); break;
        default: TKaTableDlg::SetOffsets(EditedText, 0, static_cast<int>(free)); break;
    }
    EditedText->Invalidate();
    SetModalResult(mrOk);
}

bool TKaTableDlg::Execute()
{
    if (!RichText || RichText->Document().ParCount() == 0 || RichText->GetActivePar() < 0) return false;
    std::unique_ptr<TFTableDlg> form(CreateComponent<TFTableDlg>(nullptr));
    form->EditedText = RichText;
    for (const char* t : {"Vlevo", "Na střed", "Vpravo"}) form->KaSimpleComboBox1->AddItem(t);
    auto* ed = RichText->Editor();
    if (ed->InTable()) {
        form->NewTable = false;
        form->SetCaption("Vlastnosti tabulky");
        ShowValue(form->KaIntEdit1, ed->GetTableColCount());
        ShowValue(form->KaIntEdit2, ed->GetTableRowCount());
        // The counts are only shown for an existing table; Ok reads them just when NewTable is
        // set.
        for (TWinControl* c : std::initializer_list<TWinControl*>{form->KaIntEdit1, form->KaIntEdit2,
                                                                  form->KaUpDown1, form->KaUpDown2})
            c->SetEnabled(false);
        int left = 0, right = 0;
        GetOffsets(RichText, left, right);
        double W = TextWidth(RichText);
        // Rounds to a tenth of a per cent. W is a double so that the division keeps its fraction:
        // gaps of 1500 and 1500 in 9000 give 666.67, then 667, shown as 66.7.
        ShowValue(form->KaDoubleEdit1, std::floor((W - left - right) / W * 1000 + 0.5) / 10);
        int align = 0;
        // The order matters: a table of full width has both gaps 0 and must count as left. Gaps
        // that fit no case also show as left.
        if (left == 0) align = 0;
        else if (left == right) align = 1;
        else if (right == 0) align = 2;
        SetComboIndex(form->KaSimpleComboBox1, align);
    } else {
        form->NewTable = true;
        form->SetCaption("Nová tabulka");
        form->KaIntEdit1->SetText("5");
        form->KaIntEdit2->SetText("2");
        SetComboIndex(form->KaSimpleComboBox1, 0);
        form->KaDoubleEdit1->SetText("100");
    }
    return RunModal(form.get()) == mrOk;
}
