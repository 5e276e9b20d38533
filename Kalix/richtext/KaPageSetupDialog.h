// TKaPageDlg: the page set-up dialog of a rich text (paper, orientation and
// the six margins, with a preview of the caret's page). Its form
// TFPagePropDlg works on a copy of the page header in its preview; OK
// copies that header into the edited text.
#pragma once

#include "Kalix/richtext/KaFormatDialog.h"
#include "platform/richedit/PaperDefs.h"
#include "platform/richedit/RichTypes.h"

class TKaRichText;
class TKaDoubleEdit;
class TKaUpDown;
class TKaSimpleComboBox;
class TKaButton;

class TFPagePropDlg : public TKaDlgForm {
public:
    explicit TFPagePropDlg(TComponent* AOwner);

    TKaSimpleComboBox* KaSimpleComboBox1;  // paper
    TKaDoubleEdit* KaDoubleEdit1;          // width
    TKaDoubleEdit* KaDoubleEdit2;          // height
    TKaUpDown* KaUpDown1;
    TKaUpDown* KaUpDown2;
    TKaSimpleComboBox* KaSimpleComboBox2;  // orientation
    TKaDoubleEdit* KaDoubleEdit3;          // left
    TKaDoubleEdit* KaDoubleEdit4;          // right
    TKaDoubleEdit* KaDoubleEdit5;          // top
    TKaDoubleEdit* KaDoubleEdit6;          // bottom
    TKaDoubleEdit* KaDoubleEdit7;          // header distance
    TKaDoubleEdit* KaDoubleEdit8;          // footer distance
    TKaRichText* KaRichText1;              // preview
    TKaButton* KaButton2;                  // OK
    TKaButton* KaButton3;                  // Zrušit

    // The edited text's page header, overwritten by OK.
    richedit::TTextHeader* Header = nullptr;
    richedit::TTextHeader& Preview();
    void UpdatePreview();
};

class TKaPageDlg : public TKaCustomDlg {
public:
    explicit TKaPageDlg(TComponent* AOwner) : TKaCustomDlg(AOwner) {}
    TKaRichText* RichText = nullptr;
    // The papers offered; Execute fills it again (from the printer when
    // UsePrinterPapers, else the built-in list).
    richedit::TWPPaperDefinitionCollection Papers;
    bool UsePrinterPapers = true;

    bool Execute() override;
    TFPagePropDlg* Form() const { return FForm; }

    void PageComboBoxChange(TObject* Sender);
    void PageOrientationChange(TObject* Sender);
    void PagePropChange(TObject* Sender, double Value, bool FromLoaded);
    void PagePropChangeLM(TObject* Sender, double Value, bool FromLoaded);
    void PagePropChangeRM(TObject* Sender, double Value, bool FromLoaded);
    void PagePropChangeTM(TObject* Sender, double Value, bool FromLoaded);
    void PagePropChangeBM(TObject* Sender, double Value, bool FromLoaded);
    void CheckMargins();
    void CopyActivePage();

private:
    void SetSizeEnabled(bool on);
    TFPagePropDlg* FForm = nullptr;
};
