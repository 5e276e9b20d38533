// The measured parts the decree tests give a building: one storey of the
// given floor area at 3 m, one built-up space of the given volume, and two
// standard constructions whose shares make 100 % (foundations 40 %, walls
// 60 %: K4 1.0, and the equipment table has two rows). A list the input
// does not have gets nothing.
#pragma once

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "methods/BuildingElements.h"

namespace vestora_test {

inline void FillStandardBuilding(TKaDataObject* in, const char* area, const char* volume)
{
    if (in->TestData("Podlazi") == DT_LIST) {
        auto* storey = new TKaDataClassObject(&DC_PODLAZI);
        storey->SetByte("Idx", 0);
        storey->SetExpression("Plocha", TKaExpression(area));
        storey->SetDouble("Vyska", 3.0);
        storey->SetByte("Pristavba", 255);
        in->GetList("Podlazi")->Insert(storey);
    }
    if (in->TestData("OP") == DT_LIST) {
        auto* space = new TKaDataClassObject(&DC_OP);
        space->SetByte("Idx", 0);
        space->SetByte("Typ", 0);
        space->SetExpression("OP", TKaExpression(volume));
        space->SetByte("Pristavba", 255);
        in->GetList("OP")->Insert(space);
    }
    if (in->TestData("Vybaveni") == DT_LIST) {
        const struct {
            const char* name;
            double share;
        } constructions[] = {{"Základy", 40.0}, {"Svislé konstrukce", 60.0}};
        unsigned char index = 0;
        for (const auto& c : constructions) {
            auto* equipment = new TKaDataClassObject(&DC_VYBAVENI_ITEM);
            equipment->SetByte("Konstrukce", index++);
            equipment->SetString("Název konstrukce", c.name);
            equipment->SetByte("Podil", 100);
            equipment->SetDouble("ZP", c.share);
            equipment->SetBool("S2", true);
            in->GetList("Vybaveni")->Insert(equipment);
        }
    }
}

}  // namespace vestora_test
