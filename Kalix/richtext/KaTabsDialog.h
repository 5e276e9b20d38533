// TKaTabsDlg: the tab stops of the current paragraph of a rich text. Its
// form TFTabsDlg keeps a working list of stops (TabEntries) in which every
// stop found, added or removed keeps its record; OK sets the new stops,
// removes the dropped ones by the twips the text holds, and sets the
// default tab step when it changed.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "Kalix/richtext/KaFormatDialog.h"
#include "platform/richedit/RichTypes.h"

class TKaRichText;
class TKaListBox;
class TKaDoubleEdit;
class TKaButton;
class TKaGroupBox;
class TKaRadioButton;
class TImageList;

struct TabEntry {
    double position = 0;   // cm as listed
    uint8_t kind = 0;      // richedit::TTabKind
    uint8_t state = 0;     // 0 existing, 1 new, 2 existing to remove, 3 new and removed again
    int stored = 0;        // twips of an existing stop
};

class TFTabsDlg : public TKaDlgForm {
public:
    explicit TFTabsDlg(TComponent* AOwner);

    std::map<uint32_t, TabEntry> TabEntries;
    // The serial number of each list item's record.
    std::vector<uint32_t> ItemSerials;
    TKaRichText* EditedText = nullptr;
    richedit::TTextHeader* Header = nullptr;

    TKaListBox* KaListBox1;
    TKaDoubleEdit* KaDoubleEdit1;     // position
    TKaGroupBox* KaGroupBox1;         // kind
    TKaRadioButton* KaRadioButton[4];
    TKaButton* KaButton1;             // Přidat
    TKaButton* KaButton2;             // Upravit
    TKaButton* KaButton3;             // Vymazat
    TKaButton* KaButton4;             // Vymazat vše
    TKaDoubleEdit* KaDoubleEdit2;     // default step
    TKaButton* KaButton5;             // OK
    TKaButton* KaButton6;             // Zrušit
    TImageList* ImageList1;
    TImageList* ImageList2;

    // The list text of a position: "%8.2f cm" with the system's separator.
    static AnsiString ItemText(double position);
    int SelectedKind();
    void SelectKind(int kind);
    TabEntry* TakeEntry();
    TabEntry* FindEntry(double position, uint8_t kind, uint32_t* serial = nullptr);
    static void DropEntry(TabEntry& e);
    void AddListItem(uint32_t serial);
    void ListSelect();
    void ShowEmpty();
    void Add();
    void Change();
    void Remove();
    void RemoveAll();
    void Ok();
};

class TKaTabsDlg : public TKaCustomDlg {
public:
    explicit TKaTabsDlg(TComponent* AOwner) : TKaCustomDlg(AOwner) {}
    TKaRichText* RichText = nullptr;
    bool Execute() override;
    TFTabsDlg* Form() const { return FForm; }

private:
    TFTabsDlg* FForm = nullptr;
};

// The images of the four tab kinds (left, right, centre, decimal), drawn in
// the colour given, 16 × 16 pixels.
void DrawTabKindImages(TImageList* list, TColor color, TColor back);
