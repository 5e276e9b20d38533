@template Rekapitulace tabulka
; One recapitulation of the kind set before the include. "Typ rekapitulace"
; chooses the lines of a section: 0 its sum only, 1 the price of every object,
; 2 every object and the section's subtotal; an object valued by its income
; follows "Vynos kind" instead. "All flats in words" adds each flat's price
; in words. A section none of whose objects can be valued says "nelze ocenit"
; in place of its sum; one whose valued objects all stand on their own prints
; their amount "oceněno samostatně" in place of its sum, and one that has such
; an object beside others prints its amount under the sum. Each object valued
; on its own is named with its amount under the total, which does not count it.
@h2 [Nadpis]
{for(a, VARIANT, Varianty)}
{if(not(IS_ONLY_ONE))}
@h3 Varianta [a]: [VARIANT_NAME]
{endif}
{for(s, SECTION, Sekce)}{func(RekapitulaceResetSection)}
@tabs 600 9600r
@indent 0
{if(Typ rekapitulace)}
@keep
**{if(IsNAN(First num))}{[^s]}{else}{if(First num)}[s].{else}{[^s]}{endif}{endif} [SECTION_NAME]**
{endif}
{for(o, OBJECT, Objekty)}{for(m, METHOD, Metody)}{func(RekapitulaceAddItem)}{if(IsItemVynos)}{if(Vynos kind)}{include(Rekapitulace radek)}{endif}{endif}{if(not(IsItemVynos))}{if(Typ rekapitulace)}{include(Rekapitulace radek)}{endif}{endif}{endfor}{endfor}
{if(CheckBit(Typ rekapitulace, 1))}
{if(IsSectionNeoceneno)}
\t//Mezisoučet [SECTION_NAME]//\t//nelze ocenit//
{else}
{if(IsSectionSamostatne)}
\t//Mezisoučet [SECTION_NAME]//\t//oceněno samostatně: [CenaSectionSamostatne|-] Kč//
{else}
\t//Mezisoučet [SECTION_NAME]//\t//[CenaSection|-] Kč//
{endif}
{endif}
{endif}{if(not(Typ rekapitulace))}
{if(IsSectionNeoceneno)}
{if(IsNAN(First num))}{[^s]}{else}{if(First num)}[s].{else}{[^s]}{endif}{endif} [SECTION_NAME]\tnelze ocenit
{else}
{if(IsSectionSamostatne)}
{if(IsNAN(First num))}{[^s]}{else}{if(First num)}[s].{else}{[^s]}{endif}{endif} [SECTION_NAME]\toceněno samostatně: [CenaSectionSamostatne|-] Kč
{else}
{if(IsNAN(First num))}{[^s]}{else}{if(First num)}[s].{else}{[^s]}{endif}{endif} [SECTION_NAME]\t[CenaSection|-] Kč
{if(IsSectionMaSamostatne)}
\toceněno samostatně, nezapočteno:\t[CenaSectionSamostatne|-] Kč
{endif}
{endif}
{endif}
{endif}
@tabs
{endfor}
{endfor}
; A review divided into parts sums each part under a heading of its own
; (not read as the breakdown of the last section), then the whole.
{if(IsCasti)}
@tabs 9600r
@keep
**Součty částí posudku**
{for(p, PART, Casti)}{func(RekapitulaceCast)}
//Část [p]: [PART_NAME]{if(IsCastNeoceneno)} (bez objektů, které nelze ocenit){endif}//\t//[CenaCast|-] Kč//
{endfor}
@tabs
{endif}
@tabs 9600r
**[Popisek]**\t**[CenaCelkem|-] Kč**
@tabs
{if(IsNeoceneno)}
//Objekty, které nelze ocenit, nejsou v ceně celkem započteny.//
{endif}
{if(IsSamostatne)}
//Věcná břemena oceněná samostatně, v ceně celkem nezapočtená://
@tabs 600 9600r
{for(b, Samostatne)}
\t[Nazev]\t[Cena|-] Kč
{endfor}
@tabs
{endif}
{endtemplate}
