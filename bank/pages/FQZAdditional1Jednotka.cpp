/*
 * Edits the details of a single flat: type, layout, floor, orientation, heating, use and
 * condition. The constructor binds each control to its item by reference, and most choices take
 * their entries from code books or unit tables. The flat type drives the rest of the layout: its
 * change handler, FlatTypeChanged, shows or hides the room and kitchen fields and, for a choice
 * made by the user, writes the layout belonging to that type.
 */
#include "bank/pages/FQZAdditional1Jednotka.h"

#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaControlMake.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaRadioGroup.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kadataobject.h"
#include "bank/model/CodeBooks.h"
#include "bank/model/QZUnitTables.h"
#include "bank/pages/QZControls.h"

using kacontrols::Make;
using qzcontrols::BookChoice;
using qzcontrols::Check;
using qzcontrols::Choice;
using qzpage::Label;
using qzcontrols::Orientations;
using qzcontrols::RadioRow;
using qzcontrols::WriteFlatLayout;

namespace {


}  // namespace

TFQZAdditional1Jednotka::TFQZAdditional1Jednotka(TComponent* AOwner) : TKaFrame(AOwner)
{
    SetName("FQZAdditional1Jednotka");
    Hint = "AdditionalQZ";
    SetBounds(0, 0, 820, 206);
    Label(this, this, "KaLabel1", "Typ:", 8, 8, 60);
    KaSelection1 = Choice(this, this, "KaSelection1", "Typ bytu kód", qzunits::FlatTypes(), 70, 6, 80);
    KaSelection1->IntType = TKaSelection::itDWord;
    // The second argument tells a loaded value from a chosen one and must be passed on, since
    // FlatTypeChanged writes data only for the latter.
    KaSelection1->OnChangeData = [this](TObject*, std::int32_t v, bool l) { FlatTypeChanged(v, l); };
    KaLabel2 = Label(this, this, "KaLabel2", "Počet místností:", 170, 8, 110);
    KaIntEdit1 = Make<TKaIntEdit>(this, this, "KaIntEdit1", 282, 6, 50, 21);
    KaIntEdit1->SetReference("Počet místností bytu1");
    KaIntEdit1->SetIntType(itWord);
    KaIntEdit1->SetMinValue(1);
    KaIntEdit1->SetMaxValue(1000);
    KaLabel3 = Label(this, this, "KaLabel3", "Počet kuchyní:", 350, 8, 100);
    KaIntEdit2 = Make<TKaIntEdit>(this, this, "KaIntEdit2", 452, 6, 50, 21);
    KaIntEdit2->SetReference("Počet kuchyní bytu1");
    KaIntEdit2->SetIntType(itWord);
    KaCheckBox1 = Check(this, this, "KaCheckBox1", "Kuchyňský kout", "Kuchyňský kout bytu1", -1, 520, 7, 150);

    Label(this, this, "KaLabel4", "Popis netradičního typu bytu:", 8, 36, 210);
    Make<TKaStringEdit>(this, this, "KaStringEdit1", 220, 34, 590, 21)->SetReference("Dispozice jednotek");
    Label(this, this, "KaLabel5", "Podlaží:", 8, 64, 60);
    KaSelection2 = Choice(this, this, "KaSelection2", "Podlaží", qzunits::Floors(), 70, 62, 100);
    // The eight directions end within the frame's width (no scroll bar).
    Label(this, this, "KaLabel6", "Orientace hlavní obytné místnosti:", 190, 64, 226);
    // Eight directions at 48 each from 418 end at 802, inside the frame's 820.
    KaGroupBox1 = RadioRow(this, this, "KaGroupBox1", Orientations(), 418, 60, 48);
    KaGroupBox1->IntType = TKaGroupBox::itDWord;
    KaGroupBox1->SetReference("Orientace kód");
    Label(this, this, "KaLabel7", "Vytápění:", 8, 92, 120);
    BookChoice(this, this, "KaSelection3", "Vytápění kód", cbVytapeniNem, 130, 90, 300);
    Label(this, this, "KaLabel8", "Forma užívání:", 8, 120, 120);
    BookChoice(this, this, "KaSelection4", "Forma užívání", cbFormUziv, 130, 118, 300);
    Label(this, this, "KaLabel9", "Stav jednotky:", 8, 148, 120);
    BookChoice(this, this, "KaSelection5", "Stav jednotky", cbTechStavN, 130, 146, 300);
    // This count and the next are bound like the other fields but hidden, so they take no visible
    // room in the last row.
    KaIntEdit3 = Make<TKaIntEdit>(this, this, "KaIntEdit3", 450, 146, 50, 21);
    KaIntEdit3->SetReference("Počet bytových jednotek");
    KaIntEdit3->SetIntType(itDWord);
    KaIntEdit3->SetVisible(false);
    KaIntEdit4 = Make<TKaIntEdit>(this, this, "KaIntEdit4", 510, 146, 50, 21);
    KaIntEdit4->SetReference("Počet nebytových jednotek");
    KaIntEdit4->SetIntType(itDWord);
    KaIntEdit4->SetVisible(false);
    // The last row starts at 146 and is 21 high, ending at 167, so this height leaves a margin of
    // 9.
    SetHeight(176);
}

// Visibility follows the type on loading as well as on a choice, so a stored flat opens with the
// right fields showing.
void TFQZAdditional1Jednotka::FlatTypeChanged(std::int32_t Value, bool FromLoaded)
{
    const bool other = Value == static_cast<std::int32_t>(qzunits::kOtherFlatType);
    for (TControl* c : std::initializer_list<TControl*>{KaLabel2, KaIntEdit1, KaLabel3, KaIntEdit2, KaCheckBox1})
        c->SetVisible(other);
    // A loaded value must not write: it would replace the stored room and kitchen counts with the
    // type's own layout. Without a data object there is nothing to write to.
    if (!FromLoaded && DataObject())
        WriteFlatLayout(static_cast<std::uint32_t>(Value), KaIntEdit1, KaIntEdit2, KaCheckBox1);
}
