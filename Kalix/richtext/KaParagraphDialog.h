// TKaParDlg: the paragraph dialog of a rich text (alignment, indents,
// spacing, line spacing, vertical alignment in a cell, page flow). Its form
// TFParPropDlg shows the first selected paragraph, previews each change on
// a sample paragraph and on OK writes only the groups the user changed into
// every selected paragraph.
#pragma once

#include <vector>

#include "Kalix/richtext/KaFormatDialog.h"

class TKaRichText;
class TKaDoubleEdit;
class TKaUpDown;
class TKaSimpleComboBox;
class TKaButton;
class TKaCheckBox;
class TKaLabel;

class TFParPropDlg : public TKaDlgForm {
public:
    explicit TFParPropDlg(TComponent* AOwner);

    enum TChange { chAlign, chLeft, chRight, chSpecial, chBefore, chAfter, chSpacing, chPageBreak, chKeep,
                   chKeepNext, chCount };
    bool Changed[chCount] = {};

    TKaSimpleComboBox* KaSimpleComboBox1;  // alignment
    TKaDoubleEdit* KaDoubleEdit1;          // left indent
    TKaDoubleEdit* KaDoubleEdit2;          // right indent
    TKaSimpleComboBox* KaSimpleComboBox3;  // special indent
    TKaDoubleEdit* KaDoubleEdit3;          // its amount
    TKaUpDown* KaUpDown3;
    TKaSimpleComboBox* KaSimpleComboBox4;  // vertical alignment in a cell
    TKaDoubleEdit* KaDoubleEdit4;          // space before
    TKaDoubleEdit* KaDoubleEdit5;          // space after
    TKaSimpleComboBox* KaSimpleComboBox2;  // line spacing kind
    TKaDoubleEdit* KaDoubleEdit6;          // height or multiple
    TKaUpDown* KaUpDown6;
    TKaLabel* KaLabel14;                   // "cm" of the height
    TKaCheckBox* KaCheckBox1;              // page break before
    TKaCheckBox* KaCheckBox2;              // keep lines together
    TKaCheckBox* KaCheckBox3;              // keep with next
    TKaRichText* KaRichText1;              // preview
    TKaButton* KaButton1;                  // OK
    TKaButton* KaButton2;                  // Zrušit

    // The paragraphs to change (indices, in text order).
    std::vector<size_t> SelectedPars;
    TKaRichText* EditedText = nullptr;
    size_t SamplePar = 0;
    uint32_t SavedCaret = 0;
};

class TKaParDlg : public TKaCustomDlg {
public:
    explicit TKaParDlg(TComponent* AOwner) : TKaCustomDlg(AOwner) {}
    TKaRichText* RichText = nullptr;

    int LastSpacingKind = 0;
    double LastLineHeight = 0;
    double LastMultiple = 1.0;
    int SpecialKind = 0;
    double SpecialAmount = 0;

    bool Execute() override;
    TFParPropDlg* Form() const { return FForm; }

    void GetSelectedPars();
    void CopyActivePar();
    void SetIndent();
    void SetSpacing();

    // The largest length a paragraph holds, in twips.
    static constexpr int kMaxTwips = 32767;

private:
    void OkClick();
    // The indents of the edits (twips): left, first and right; an indent
    // whose text is no number keeps the given value.
    void ReadIndents(int& left, int& first, int& right, int keepLeft, int keepFirst, int keepRight);
    TFParPropDlg* FForm = nullptr;
};
