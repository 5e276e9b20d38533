// The editing frame of the decree comparison method (flats, garages and
// chalets under 540/2002, 452/2003 and 640/2004), on three tabs: "Zatřídění"
// (the location class, the wear, the floor areas of a flat, the built-up
// volume, the co-ownership share, the unfinished construction and the
// ownership share), "Porovnání" (the criteria, each set in the criterion
// dialog TFPorovAdminItem) and "Popis" (the object's description).
//
// The statutory methods create it through PorovAdminFrameCreator(), filled
// when this library starts. The frame edits the method's input data; the
// method itself (whose variant and decree give the criteria) is the one the
// object window that shows the frame shows (ObjectWindowMethod); without one
// it is the frame factory's, or one looked up among the objects of the
// reviews open in windows.
#pragma once

#include "Kalix/controls/KaForm.h"

class TFBytPodlaziFrame;
class TFNedostavbaFrame;
class TFTextEditorFrame;
class TFVPodilFrame;
class TKaButton;
class TKaPageControl;
class TKaScrollBox;
class TTabSheet;
class TKaCheckBox;
class TKaDoubleEdit;
class TKaGroupBox;
class TKaIntEdit;
class TKaLabel;
class TKaList;
class TKaMethod;
class TKaPanel;
class TKaRadioButton;
class TKaRichText;
class TKaSelection;
class TKaSheet;
class TKaGrid;
class TKaStringEdit;
class TKaExpEdit;
class TKaDataObject;
struct SelItem;

class TFPorovAdminFrame : public TKaMainFrame {
public:
    explicit TFPorovAdminFrame(TComponent* AOwner);
    ~TFPorovAdminFrame() override;

    void UpdateFrame(Byte Decree) override;
    // Clears choices without text and re-reads the criteria sheet.
    void RefreshCriteria();
    // Opens the criterion dialog on a row of the criteria.
    void OpenCriterion(int row);
    // The change of "Typ porov" (also while loading).
    void TypeChanged(unsigned char type, bool loading);

    unsigned char Decree() const { return FDecree; }
    unsigned ComparisonKindShown() const { return FKind; }
    TKaMethod* Method() const { return FMethod; }
    // The number of criteria of a type (0 garage, 1 flat, 2-4 chalets,
    // 5 garden chalet); 0 for any other.
    static unsigned CriteriaCount(unsigned type);
    // The text-store context of the description: 9 garage, 3 flat, 8
    // chalets, 0 otherwise.
    static unsigned short DescriptionContext(unsigned type);
    // The choice list of "Typ porov" for the stored type.
    static const SelItem* TypeChoices(unsigned type);

    static void SetPendingMethod(TKaMethod* method);

    TKaPageControl* PageControl1 = nullptr;
    TTabSheet* TabSheet1 = nullptr;  // "Zatřídění"
    TTabSheet* TabSheet2 = nullptr;  // "Porovnání"
    TTabSheet* TabSheet3 = nullptr;  // "Popis"
    TKaScrollBox* KaScrollBox1 = nullptr;
    TKaPanel* KaPanel6 = nullptr;  // type
    TKaSelection* KaSelection1 = nullptr;
    TKaPanel* KaPanel4 = nullptr;  // wear by age and life
    TKaDoubleEdit* KaDoubleEdit1 = nullptr;
    TKaIntEdit* KaIntEdit1 = nullptr;
    TKaIntEdit* KaIntEdit2 = nullptr;
    TKaIntEdit* KaIntEdit3 = nullptr;
    TKaPanel* KaPanel5 = nullptr;  // wear by grade
    TKaGroupBox* KaGroupBox1 = nullptr;
    TKaRadioButton* KaRadioButton[4] = {};
    TKaPanel* KaPanel1 = nullptr;  // automatic class
    TKaCheckBox* KaCheckBox1 = nullptr;
    TKaLabel* PorZatrideniLabel = nullptr;
    TKaPanel* KaPanel2 = nullptr;  // location class
    TKaSelection* KaSelection7 = nullptr;
    // The floor areas of a flat (rooms, balconies, terraces).
    TFBytPodlaziFrame* FBytPodlaziFrame1 = nullptr;
    TKaPanel* KaPanel3 = nullptr;  // built-up volume
    // The volume parts, each a sentence: name, formula and its value in m3.
    TKaGrid* KaGrid3 = nullptr;
    TKaStringEdit* KaStringEdit2 = nullptr;  // pattern of the name
    TKaExpEdit* KaExpEdit2 = nullptr;        // pattern of the formula
    TKaPanel* SPPanel = nullptr;  // co-ownership share
    TKaCheckBox* KaCheckBox2 = nullptr;
    TKaLabel* ShareLabel = nullptr;
    TKaLabel* ShareSlash = nullptr;
    TKaIntEdit* KaIntEdit6 = nullptr;
    TKaIntEdit* KaIntEdit7 = nullptr;
    // The unfinished construction ("Nedostavba") and the ownership share
    // ("VPodil").
    TFNedostavbaFrame* FNedostavbaFrame1 = nullptr;
    TFVPodilFrame* FVPodilFrame1 = nullptr;
    TKaSheet* KaGrid1 = nullptr;  // the criteria
    // The description editor and its rich text (the object's "Description").
    TFTextEditorFrame* FTextEditorFrame1 = nullptr;
    TKaRichText* KaRichText1 = nullptr;

private:
    TKaDataObject* Input() const;
    // The method from the locator, the object window or the open reviews.
    void FindMethod();
    void RefillCriteria(unsigned count, bool force);
    void Relayout();
    void FillVolumeGrid();
    void AutomaticClass(bool automatic, bool loading);
    void ShareShown(bool shown);

    TKaMethod* FMethod = nullptr;
    unsigned char FDecree = 0;
    unsigned FKind = 0;
};
