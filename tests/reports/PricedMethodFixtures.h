// Entries of the land, growths and comparison methods for the report tests:
// every list of the land method with adjustments, every kind of growth, and
// the criteria, areas and volumes of the comparison method, so that the
// report shows each section with real figures.
#pragma once

#include <cstdio>
#include <string>

#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "methods/BuildingElements.h"
#include "methods/PorovnavaciMetoda.h"
#include "methods/PorovnavaciTabulky.h"
#include "methods/Porosty.h"
#include "methods/Pozemky.h"
#include "model/Posudek.h"

namespace reptests {

// "1234567.5" written as a Czech amount: "1 234 567,50", and whole crowns
// without decimals ("862 500"). Written here, not with the report engine's
// formatting, so that a fault of the engine's shows.
inline std::string CzechAmount(const std::string& fixed)
{
    std::string s = fixed;
    if (s.size() > 3 && s.compare(s.size() - 3, 3, ".00") == 0)
        s.erase(s.size() - 3);
    const std::size_t point = s.find('.');
    std::string whole = s.substr(0, point), fraction = point == std::string::npos ? "" : "," + s.substr(point + 1);
    std::string sign;
    if (!whole.empty() && whole[0] == '-') {
        sign = "-";
        whole.erase(0, 1);
    }
    std::string grouped;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped += ' ';
        grouped += whole[i];
    }
    return sign + grouped + fraction;
}

// Money as a report prints a real amount with the "-" flag: rounded to
// hundredths, half up.
inline std::string Money(double v)
{
    double cents = static_cast<double>(static_cast<long double>(v) * (100.0L - 2.1e-15L));
    cents = cents * 0.01;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", cents);
    return CzechAmount(buf);
}

inline TKaDataClassObject* AddRow(TKaDataObject* input, const char* list, TKaDataClass* cls)
{
    auto* row = new TKaDataClassObject(cls);
    input->GetList(list)->Insert(row);
    return row;
}

// Land of every list; `d` the decree index.
inline void FillLand(TKaDataObject* in, unsigned char d)
{
    TKaDataObject* r = AddRow(in, "Stav1", &DC_ST);
    r->SetByte("Typ", 0);
    r->SetString("Parcela", "125/3");
    r->SetDouble("Rozloha", 100.0);
    // Land partly built up (a type from 279/1997), or the second type of the
    // older decrees.
    r = AddRow(in, "Stav1", &DC_ST);
    r->SetByte("Typ", d >= 3 ? 1 : 3);
    r->SetString("Parcela", "125/4");
    r->SetDouble("Rozloha", 100.0);
    r->SetDouble("Zastavenost", 40.0);
    // A numbered deduction and an adjustment of the municipality.
    in->SetByte("Stav1 srazky.%", 10, 0);
    if (d >= 5)
        in->SetByte("Stav1 srazky.%", 5, 19);
    else
        in->SetByte("Stav1 srazky B", 4);
    r = AddRow(in, "Stav2", &DC_ST);
    r->SetByte("Typ", 0);
    r->SetDouble("Rozloha", 50.0);
    in->SetBool("Stav2 srazky B.%", true, 0);
    r = AddRow(in, "Stav3", &DC_ST);
    r->SetByte("Typ", 3);
    r->SetDouble("Jedn cena", 250.0);
    r->SetDouble("Rozloha", 20.0);
    r = AddRow(in, "Zem", &DC_ZEM);
    r->SetString("Jmeno", "Pole");
    r->SetDouble("Jedn cena", 5.0);
    r->SetDouble("Rozloha", 1000.4);
    in->SetByte("Zem srazky B2", 1);
    in->SetByte("Zem srazky.%", 10, 0);
    r = AddRow(in, "Les", &DC_LES);
    r->SetString("Jmeno", "Les");
    r->SetDouble("Jedn cena", 3.5);
    r->SetDouble("Rozloha", 2000.0);
    in->SetByte("Les srazky.%", 10, 0);
    r = AddRow(in, "Jine", &DC_ST);
    r->SetByte("Typ", 1);
    r->SetDouble("Rozloha", 30.0);
    r->SetByte("Srazka", 20);
    r = AddRow(in, "Vodni", &DC_ST);
    r->SetByte("Typ", 0);
    r->SetDouble("Rozloha", 50.0);
}

inline TKaDataObject* Planting(TKaDataObject* in, const char* list, TKaDataClass* cls, unsigned char kind,
                               double quantity, unsigned short age)
{
    TKaDataObject* r = AddRow(in, list, cls);
    r->SetByte("Typ", kind);
    r->SetDouble("Mnozstvi", quantity);
    r->SetWord("Stari", age);
    return r;
}

// A row of every kind of growth; the forest stand is one the statutory
// tables cannot price.
inline void FillGrowths(TKaDataObject* in)
{
    Planting(in, "Ovocne", &DC_OVOCNE, 0, 3.0, 1);
    Planting(in, "Ovocne2", &DC_OVOCNE, 0, 2.0, 3);
    Planting(in, "Vinice", &DC_VINICE, 0, 100.0, 5);
    Planting(in, "Chmelnice", &DC_CHMELNICE, 0, 500.0, 3);
    Planting(in, "Okrasne", &DC_OKRASNE, 15, 2.0, 3)->SetString("Jmeno", "Skalka");
    in->SetByte("Druh okr", 6);
    TKaDataObject* stand = Planting(in, "Lesni", &DC_LESNI, 0, 1000.0, 30);
    stand->SetByte("Bonita", 1);
    stand->SetWord("Obmyti", 100);
    TKaDataObject* small = Planting(in, "Male lesni", &DC_MALE_LESNI, 0, 500.0, 20);
    small->SetByte("Bonita", 2);
    small->SetWord("Obmyti", 80);
}

// The criteria of the method's kind (the first at step V with a correction),
// the areas of a flat or the volume of a garage or chalet, the location
// class of Praha 1 (class 28 for a chalet) and the age of a flat.
inline void FillComparison(TKaMethod* m)
{
    TKaDataObject* in = m->GetInputData();
    unsigned char d = 0;
    const unsigned kind = ComparisonKind(m, &d);
    unsigned count = 0;
    ComparisonCriteria(kind, d, count);
    for (unsigned i = 0; i < count; ++i) {
        TKaDataObject* c = AddRow(in, "Porovnani", &DC_POROV_ADMIN_ITEM);
        c->SetByte("Hodnota", i == 0 ? 4 : i % 3 == 1 ? 1 : 2);
        if (i == 0)
            c->SetInt8("Korekce", 5);
    }
    in->SetBool("Take zatrideni", false);
    in->SetWord("Zatrideni", kind >= 2 ? 28 : 0);  // rows the price tables hold
    if (kind == 1) {
        AddRow(in, "Plocha", &DC_PLOCHA)->SetExpression("Plocha", TKaExpression("65.4"));
        AddRow(in, "Plocha B", &DC_PLOCHA)->SetExpression("Plocha", TKaExpression("10"));
        in->SetWord("Stari", 15);
        in->SetByte("Opotrebeni ID", 2);
        in->SetDouble("Opotrebeni", 20.0);
    } else {
        TKaDataObject* op = AddRow(in, "OP", &DC_OP);
        op->SetByte("Typ", 0);
        op->SetExpression("OP", TKaExpression(kind == 0 ? "60" : "150"));
        op->SetByte("Pristavba", 255);
    }
}

// Fills the land, growths and comparison methods of the review's first
// alternative; their objects' prices come from these entries.
inline void FillPricedMethods(TKaReview* review)
{
    TKaDataClassObject* data = review->GetReviewData();
    data->SetDouble("Cena SPoz", 100.0);
    data->SetDouble("Cena ZPoz", 5.0);
    TKaAlternative* alt = review->GetAlternative(0);
    for (unsigned short i = 0; i < alt->GetObjectCount(); ++i) {
        TKaMethod* m = alt->GetObject(i)->GetMethod(0);
        TKaDataClassObject* in = m ? m->GetInputData() : nullptr;
        if (!in || !m->GetVariant())
            continue;
        TKaDataClass* cls = in->GetDataClass();
        if (cls == &DC_POZEMKY)
            FillLand(in, m->GetVariant()->DecreeIndex & 0x7F);
        else if (cls == &DC_POROSTY)
            FillGrowths(in);
        else if (cls == &DC_POROV_ADMIN_B || cls == &DC_POROV_ADMIN_G || cls == &DC_POROV_ADMIN_CH)
            FillComparison(m);
    }
}

}  // namespace reptests
