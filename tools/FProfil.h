// "Správa profilů - ADMIN MODE": the editor of the report engine's output
// templates. A tree of the templates and their variants, the selected
// variant's body in the rich-text editor (commands as hidden text, picture
// placeholders, page fields), the profile choice with its commands, search
// in all variants, and save or discard of the whole store.
//
// The editor works on the live store of the main window's report engine:
// "Zapsat změny" writes the system pair ("sysprof.dat", "sysvar.rtf"),
// "Zrušit změny" reads it again. A user pair is never read nor written.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Kalix/controls/KaForm.h"
#include "Kalix/core/Kadefs.h"
#include "shell/Ending.h"

class TImageList;
class TKaButton;
class TKaCheckBox;
class TKaGroupBox;
class TKaLabel;
class TKaListView;
class TKaPopupMenu;
class TKaReporter;
class TKaRichText;
class TKaSelection;
class TKaStringEdit;
class TKaTreeView;
class TImage;
class TMenuItem;
class TSouborProfilu;
class TTreeNode;
struct TPredekSablonyAVarianty;

class TFProfil : public TKaForm {
public:
    // The editor over the reporter's store (the main window's KaReporter1);
    // made with CreateComponent.
    TFProfil(TComponent* AOwner, TKaReporter* reporter);
    ~TFProfil() override;

    TKaTreeView* KaTreeView1 = nullptr;
    // The tree's pictures: 0 template, 1 and 2 a system variant not chosen
    // and chosen by the current profile, 3 and 4 the same of a user variant.
    TImageList* ImageList1 = nullptr;
    // The profile choice's picture.
    TImageList* ImageList2 = nullptr;
    TKaRichText* KaRichText1 = nullptr;
    TKaListView* KaListView1 = nullptr;
    TKaGroupBox* KaGroupBox1 = nullptr;
    TKaSelection* KaSelection1 = nullptr;
    TImage* Image1 = nullptr;   // the picture beside a system profile
    TImage* Image2 = nullptr;   // the picture beside a user profile
    TKaButton* KaButton1 = nullptr;   // "Nový"
    TKaButton* KaButton3 = nullptr;   // "Odstranit"
    TKaButton* KaButton2 = nullptr;   // "Přejmenovat"
    TKaButton* KaButton4 = nullptr;   // "Kopírovat"
    TKaButton* HideButton = nullptr;
    TKaButton* UnHideButton = nullptr;
    TKaCheckBox* KaCheckBox1 = nullptr;
    TKaCheckBox* KaCheckBox2 = nullptr;
    TKaButton* StyleButton = nullptr;
    TKaButton* KaButton8 = nullptr;   // "Kopíruj variantu"
    TKaButton* Button1 = nullptr;     // join cells
    TKaButton* KaButton5 = nullptr;   // "Zapsat změny"
    TKaButton* KaButton6 = nullptr;   // "Zrušit změny"
    TKaButton* KaButton7 = nullptr;   // "Zavřít"
    TKaButton* PageBreakButton = nullptr;
    TKaButton* KaButton12 = nullptr;
    TKaButton* FindButton = nullptr;
    TKaButton* FindNextButton = nullptr;
    TKaLabel* KaLabel1 = nullptr;
    TKaStringEdit* KaStringEdit1 = nullptr;
    TKaButton* GetPictureReference = nullptr;
    TKaButton* SetPictureReference = nullptr;
    TKaButton* CreatePicture = nullptr;
    TKaLabel* KaLabel3 = nullptr;          // "Rozměry obrázku:"
    TKaStringEdit* KaDoubleEdit1 = nullptr;  // height in cm
    TKaStringEdit* KaDoubleEdit2 = nullptr;  // width in cm
    TKaButton* KaButton13 = nullptr;       // "Zjisti"
    TKaButton* KaButton14 = nullptr;       // "Ulož"
    TKaButton* KaButton9 = nullptr;   // "Vložit počet stránek"
    TKaButton* KaButton10 = nullptr;  // "Vložit číslo stránky"
    TKaButton* KaButton11 = nullptr;  // "Oprav ObjTag"
    TKaPopupMenu* KaPopupMenu1 = nullptr;
    TMenuItem* MenuItems[6] = {};     // "Nastavit variantu" ... "Odebrat variantu"

    // The profile choice; -1 none.
    void KaSelection1Change(std::int32_t key);
    std::int32_t CurrentProfileIndex() const { return FCurrentProfile; }
    const SelItem* ProfileChoices() const { return FProfiles; }
    // Prepares the context menu for the node (none: the empty area), as a
    // right click on it does.
    void PrepareContextMenu(TTreeNode* node);
    // The context menu's commands and the buttons.
    void Nastavitvariantu1Click();
    void Pejmenovat1Click();
    void Novablona1Click();
    void Novvarianta1Click();
    void Odebratablonu1Click();
    void Odebratvariantu1Click();
    void KaButton1Click();
    void KaButton2Click();
    void KaButton3Click();
    void KaButton4Click();
    void KaButton5Click();
    void KaButton6Click();
    void KaButton8Click();
    void HideButtonClick(bool hide);
    void FindButtonClick();
    void FindNextButtonClick();
    void CreatePictureClick();
    void GetPictureReferenceClick();
    void SetPictureReferenceClick();
    void GetPictureSizeClick();
    void SetPictureSizeClick();
    void InsertPageField(const char* name);
    void KaButton11Click();
    // Renames the node's record as the in-place edit ending with `text` does.
    void KaTreeView1Edited(TTreeNode* node, AnsiString& text);
    // The node of a record (none when it has none).
    TTreeNode* NodeOf(std::int32_t templateId, std::int32_t variantId = -1) const;
    bool Unsaved() const;
    TSouborProfilu* Store() const { return FStore; }
    const AnsiString& SearchText() const { return FSearchText; }
    void SetSearchText(const AnsiString& s) { FSearchText = s; }

    // 10 characters with codes 33 to 125 that lead a picture reference.
    static std::string MakePictureRefPrefix();
    // The reference of a picture placeholder's object name: the name without
    // its 10 leading characters; the whole name when it is not longer (a
    // damaged placeholder is shown as it stands, never cut to nothing).
    static std::string PictureReference(const std::string& objectName);

private:
    void BuildControls();
    void BuildProfileChoices();
    void BuildProfileTree();
    void ShowProfileInTree();
    void EnableSaveButtons();
    void DisableSaveButtons();
    void LoadVariantBody(TTreeNode* node);
    void StoreEditorInto(TTreeNode* node);
    void TreeChanging(TTreeNode* newNode);
    void RichTextChange();
    bool SearchVariants();
    void ChooseProfileByText(const std::string& text);
    void ChooseFirstProfile();
    AnsiString DisplayText(TTreeNode* templateNode) const;
    bool AskName(const std::string& prompt, AnsiString& name);
    bool EditorUsable() const;

    TKaReporter* FReporter;
    TSouborProfilu* FStore;
    SelItem* FProfiles = nullptr;
    std::int32_t FCurrentProfile = -1;
    TTreeNode* FContextNode = nullptr;
    std::int32_t FContextTemplate = -1;
    std::int32_t FContextVariant = -1;
    bool FTemplateRenameAllowed = false;
    bool FEditorEventsActive = false;
    TTreeNode* FSearchNode = nullptr;
    std::uint32_t FSearchPos = 0;
    AnsiString FSearchText;
    // Unsaved template edits are saved when the program is ended from
    // outside (as the answer Yes to the close question saves them).
    std::unique_ptr<TKeptAtEnd> FKeptAtEnd;
};

// The open editor (none while none is open).
extern TFProfil* WProfil;
// "Editor profilů": shows the open editor or opens one over the main
// window's report engine.
TFProfil* ShowProfileEditor();
