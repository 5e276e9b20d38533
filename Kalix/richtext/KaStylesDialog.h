// TKaStylesDlg: lists, creates, changes and deletes the paragraph styles of
// a style collection, with a preview of each. The list form TFStylesDlg and
// the style property form TFStylePropDlg work on copies of the styles; the
// edited collection changes only when the list form is confirmed with OK,
// and every open rich text then takes the changed styles.
#pragma once

#include <string>

#include "Kalix/richtext/KaFormatDialog.h"
#include "Kalix/richtext/Kastylecollection.h"

class TKaRichText;
class TKaListBox;
class TKaSimpleComboBox;
class TKaButton;
class TKaMemo;
class TKaLabel;
class TKaStringEdit;
class TLabel;
class TPopupMenu;
class TMenuItem;
class TKaParDlg;
class TKaTabsDlg;
class TKaBorderDlg;

namespace richedit {
class TParStyle;
class TStyleCollection;
}  // namespace richedit

// The preview text of both forms: three paragraphs, the middle one (the
// sample) set apart by its colour.
size_t BuildStylePreview(TKaRichText* Preview);

class TFStylePropDlg;

class TFStylesDlg : public TKaDlgForm {
public:
    explicit TFStylesDlg(TComponent* AOwner);

    richedit::TStyleCollection* Edited = nullptr;
    TKaRichText* RichText = nullptr;
    size_t SamplePar = 0;
    bool SystemStyles = false;
    TFStylePropDlg* PropForm = nullptr;   // while open

    TKaListBox* KaListBox1;
    TKaSimpleComboBox* KaSimpleComboBox1;
    TKaButton* KaButton4;   // Nový
    TKaButton* KaButton3;   // Upravit
    TKaButton* KaButton5;   // Odstranit
    TKaRichText* KaRichText1;
    TLabel* KaLabel2;       // font preview
    TKaMemo* KaMemo1;       // description
    TKaLabel* Label1;       // type number
    TKaButton* KaButton1;
    TKaButton* KaButton2;
    TKaStyleCollection* KaStyleCollection1;   // the working copy

    void ViewChange();
    void ListSelect();
    void ListClear();
    void FormShowSelect();
    void NewStyle();
    void EditStyle();
    void DeleteStyle();
    void Ok();
    int IndexOf(const std::string& name) const;
    void Select(int index);

private:
    int RunProp(TFStylePropDlg* f);
};

class TFStylePropDlg : public TKaDlgForm {
public:
    explicit TFStylePropDlg(TComponent* AOwner);

    richedit::TParStyle* EditedStyle = nullptr;
    richedit::TParStyle* TargetStyle = nullptr;
    TKaStyleCollection* ListCopy = nullptr;
    size_t SamplePar = 0;
    bool NewMode = true;
    bool SystemStyles = false;

    TKaStringEdit* KaStringEdit1;
    TKaSimpleComboBox* KaSimpleComboBox1;   // based on
    TKaSimpleComboBox* KaSimpleComboBox2;   // next style
    TKaRichText* KaRichText1;
    TKaMemo* KaMemo1;
    TLabel* KaLabel4;
    TKaButton* KaButton3;                   // Formát...
    TPopupMenu* KaPopupMenu1;
    TMenuItem* Psmo1;
    TMenuItem* Odstavec1;
    TMenuItem* Tabultory1;
    TMenuItem* Ohranien1;
    TKaParDlg* KaParDlg1;
    TKaTabsDlg* KaTabsDlg1;
    TKaBorderDlg* KaBorderDlg1;
    TKaButton* KaButton1;
    TKaButton* KaButton2;
    TKaStyleCollection* KaStyleCollection1;

    void SetStyle(richedit::TParStyle* Style);
    void FillControls();
    void UpdateDescription();
    void NameChange();
    void BaseChange();
    void FontCommand();
    void ParCommand();
    void TabsCommand();
    void BorderCommand();
    void Ok();

private:
    void ApplySample();
    // The sample paragraph's attributes of the given elements into the style.
    void TakeFromSample(uint32_t parElements, uint32_t charElements);
};

class TKaStylesDlg : public TKaCustomDlg {
public:
    explicit TKaStylesDlg(TComponent* AOwner) : TKaCustomDlg(AOwner) {}
    TKaRichText* RichText = nullptr;
    richedit::TStyleCollection* StyleCollection = nullptr;
    bool SystemStyles = false;
    bool Execute() override;
    TFStylesDlg* Form() const { return FForm; }

private:
    TFStylesDlg* FForm = nullptr;
};
