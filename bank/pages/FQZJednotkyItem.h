// The unit dialog of the units overview ("Informace o jednotce č. ..."): the
// floor, orientation, heating, use, offered and unit price of one unit, its
// flat type with rooms and kitchens, its rooms and counted areas (the flat's
// rooms frame in mode 1), defects and reconstructions, how it is used and
// its wear. Closing it prices the unit when what the price follows from
// was edited.
#pragma once


#include "Kalix/controls/KaForm.h"

class TKaButton;
class TKaCheckBox;
class TKaDoubleEdit;
class TKaGroupBox;
class TKaIntEdit;
class TKaLabel;
class TKaList;
class TKaPanel;
class TKaRichText;
class TKaScrollBox;
class TKaSelection;
class TKaStringEdit;
class TFJednotkyFrame;
class TFOpotrebeniFrame;

class TFQZJednotkyItem : public TKaForm, public TKaComputedFields {
public:
    explicit TFQZJednotkyItem(TComponent* AOwner);
    ~TFQZJednotkyItem() override;

    TKaScrollBox* KaScrollBox1 = nullptr;
    TKaPanel* KaPanel1 = nullptr;  // the older summary panel, always hidden
    TKaPanel* KaPanel2 = nullptr;  // detail
    TKaStringEdit* KaStringEditCislo = nullptr;  // "Číslo", the unit's number
    TKaSelection* KaSelection1 = nullptr;  // "Podlaží kód"
    TKaGroupBox* KaGroupBox1 = nullptr;  // "Orientace kód"
    TKaSelection* KaSelection2 = nullptr;  // "Vytápění kód"
    TKaStringEdit* KaStringEdit1 = nullptr;  // "Převažující užívání"
    TKaDoubleEdit* KaDoubleEdit8 = nullptr;  // "Nabídková cena"
    TKaDoubleEdit* KaDoubleEdit9 = nullptr;  // "JC jednotka"
    TKaPanel* KaPanel3 = nullptr;  // type
    TKaSelection* KaSelection3 = nullptr;  // "Typ bytu kód"
    TKaStringEdit* KaStringEdit2 = nullptr;  // "Dispozice jednotek"
    TKaLabel* KaLabel10 = nullptr;  // "Počet místností:"
    TKaIntEdit* KaIntEdit1 = nullptr;  // "Počet místností"
    TKaLabel* KaLabel11 = nullptr;  // "Počet kuchyní:"
    TKaIntEdit* KaIntEdit2 = nullptr;  // "Počet kuchyní"
    TKaCheckBox* KaCheckBox2 = nullptr;  // "Kuchyňský kout"
    TKaButton* KaButton4 = nullptr;  // "Převzít data z předcházející jednotky"
    TKaRichText* KaRichText1 = nullptr;  // "Popis"
    TFJednotkyFrame* FJednotkyFrame1 = nullptr;
    TKaPanel* KaPanel4 = nullptr;  // state
    TKaCheckBox* KaCheckBox3 = nullptr;  // "IsZávadyJednotky"
    TKaRichText* KaRichText2 = nullptr;  // "Závady jednotky"
    TKaSelection* KaSelection4 = nullptr;  // "Stav jednotky"
    TKaCheckBox* KaCheckBox5[5] = {};  // bits of "Rekonstrukce jednotky"
    TKaCheckBox* KaCheckBox4 = nullptr;  // "celková" (bit 1 of "Druh rekonstrukce")
    TKaLabel* KaLabel20 = nullptr;
    TKaIntEdit* KaIntEdit3 = nullptr;  // "Rekonstrukce jednotky rok"
    TKaCheckBox* KaCheckBox17 = nullptr;  // "dílčí" (bit 0)
    TKaLabel* KaLabel21 = nullptr;
    TKaStringEdit* KaStringEdit3 = nullptr;  // "Popis dílčí rekonstrukce"
    TKaLabel* KaLabel22 = nullptr;
    TKaIntEdit* KaIntEdit4 = nullptr;  // "Dílčí rekonstrukce jednotky rok"
    TKaPanel* KaPanel5 = nullptr;  // use
    TKaGroupBox* KaGroupBox2 = nullptr;  // "Užívání nemovitosti"
    TKaDoubleEdit* KaDoubleEdit10 = nullptr;  // "Procento užívání nemovitosti"
    TKaLabel* KaLabel24 = nullptr;  // "%"
    TFOpotrebeniFrame* FOpotrebeniFrame1 = nullptr;
    TKaPanel* KaPanel6 = nullptr;  // buttons
    TKaButton* KaButton3 = nullptr;  // "OK"

    // The unit's row in its list and the list (for the copy from the row
    // above).
    void SetUnit(int Row, TKaList* List);
    // Unit mode: caption with the unit's number, detail panel and rooms
    // frame in mode 1; no copy button on the first row.
    void UnitMode();
    // "Informace o jednotce č. " and the unit's number.
    void ShowNumberInCaption(const TKaString& Number);

    void KaSelection1ChangeData(TObject* Sender, std::int32_t Value, bool FromLoaded);
    void KaSelection3ChangeData(TObject* Sender, std::int32_t Value, bool FromLoaded);
    void KaCheckBox3ChangeData(TObject* Sender, bool Value, bool FromLoaded);
    void KaCheckBox4ChangeData(TObject* Sender, bool Value, bool FromLoaded);
    void KaCheckBox17ChangeData(TObject* Sender, bool Value, bool FromLoaded);
    void KaButton4Click(TObject* Sender);
    void KaButton3Click(TObject* Sender);
    void KaDoubleEdit9ChangeData(TObject* Sender, double Value, bool FromLoaded);

protected:
    void CreateWindowHandle(const TCreateParams& Params) override;

private:
    void Build();
    void Stack();
    TKaDataObject* Unit() const { return DataObject(); }
    int FRow = 0;
    TKaList* FList = nullptr;
};
