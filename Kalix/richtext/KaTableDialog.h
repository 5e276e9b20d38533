// TKaTableDlg: inserts a table at the caret of a rich text, or, with the
// caret in a table, changes that table's width and horizontal alignment
// (as left and right offsets within the text width).
#pragma once

#include "Kalix/richtext/KaFormatDialog.h"

class TKaRichText;
class TKaIntEdit;
class TKaDoubleEdit;
class TKaUpDown;
class TKaSimpleComboBox;
class TKaButton;

class TFTableDlg : public TKaDlgForm {
public:
    explicit TFTableDlg(TComponent* AOwner);
    bool NewTable = true;
    TKaRichText* EditedText = nullptr;

    TKaIntEdit* KaIntEdit1;   // columns
    TKaIntEdit* KaIntEdit2;   // rows
    TKaUpDown* KaUpDown1;
    TKaUpDown* KaUpDown2;
    TKaSimpleComboBox* KaSimpleComboBox1;  // alignment
    TKaDoubleEdit* KaDoubleEdit1;          // width in per cent
    TKaButton* KaButton1;
    TKaButton* KaButton2;

    void Ok();
};

class TKaTableDlg : public TKaCustomDlg {
public:
    explicit TKaTableDlg(TComponent* AOwner) : TKaCustomDlg(AOwner) {}
    TKaRichText* RichText = nullptr;
    bool Execute() override;
    // The width between the page margins, twips.
    static int TextWidth(TKaRichText* Text);
    // The caret's table's offsets from the left and the right margin.
    static void GetOffsets(TKaRichText* Text, int& Left, int& Right);
    static void SetOffsets(TKaRichText* Text, int Left, int Right);
};
