@template QZ Identifikace
; The identification of a bank estimate's property, shared by "QZ Odhad"
; and "QZ Quorvia": subject, address and location, and the title deeds (the
; estimate's parts) with their owners, parcels, buildings and units.
@tabs 3400
{if(Předmět ocenění txt)}
Předmět ocenění:\t[Předmět ocenění txt]
{endif}
{if(Typ ocenění txt)}
Typ ocenění:\t[Typ ocenění txt]
{endif}
{if(Ulice)}
Adresa:\t[Ulice]{if(ČP)} [ČP]{if(ČO)}/[ČO]{endif}{endif}{if(not(ČP))}{if(ČO)} [ČO]{endif}{endif}{if(Obec txt)}, [Obec txt]{endif}
{endif}
{if(Obec txt)}
Obec:\t[Obec txt]{if(Typ obce txt)} ([Typ obce txt]){endif}
{endif}
{if(Katastrální území txt)}
Katastrální území:\t[Katastrální území txt]
{endif}
{if(Okres txt)}
Okres:\t[Okres txt]
{endif}
{if(Kraj txt)}
Kraj:\t[Kraj txt]
{endif}
@tabs
; The deeds as the output view copies them: their buildings carry the kind
; and the parcel they stand on.
{for(p, Listy vlastnictví)}
@h3 List vlastnictví [Název]
{if(Pozemky)}
@keep
Pozemky:
@table 2600 4400 9400
| **Parcela** | **Výměra (m2)** | **Druh pozemku** |
| {for(z, Pozemky)}[PCKmen]{if(PCPoddeleni)}/[PCPoddeleni]{endif} | [Vymera] | [DruhPozemku]{if(ZpusobVyuziti)}, [ZpusobVyuziti]{endif} |
@endtable
{endfor}
{endif}
{if(Stavby)}
@keep
Stavby:
@table 2600 5400 9400
| **Číslo** | **Typ stavby** | **Na pozemku** |
| {for(b, Stavby)}[CPAll] | [TypStavby]{if(ZpusobVyuziti)}, [ZpusobVyuziti]{endif} | [NaPozemkuPC] |
@endtable
{endfor}
{endif}
{if(Jednotky)}
@keep
Jednotky:
@table 2600 5400 9400
| **Jednotka** | **Typ jednotky** | **Podíl na společných částech** |
| {for(j, Jednotky)}[CisloJednotky] | [TypJednotky]{if(ZpusobVyuziti)}, [ZpusobVyuziti]{endif} | [Podil] |
@endtable
{endfor}
{endif}
{endfor}
{if(Vlastníci stavby)}
@keep
Vlastníci staveb:
@indent 600
{for(v, Vlastníci stavby)}
[Text]
{endfor}
@indent 0
{endif}
{if(Vlastníci pozemku)}
@keep
Vlastníci pozemků:
@indent 600
{for(v, Vlastníci pozemku)}
[Text]
{endfor}
@indent 0
{endif}
{endtemplate}
