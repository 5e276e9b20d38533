@template Inženýrská stavba
; Ocenění inženýrské stavby nákladovým způsobem (vstup DC_ING_STAVBA,
; výsledek DC_ING_STAVBA_V). Úpravy ceny v pořadí výpočtu; na konci cena
; zjištěná, tj. "Cena" vstupu, kterou výpočet zapsal.
{if(Metodika)}
Ocenění podle § [Paragraf] {include(Vyhlaska predpis)}
{endif}
@tabs 600 6400 9600r
@hang 6400
\tDruh stavby:\t[Nazev typu]
{if(Nazev druhu)}
\t[Nazev titulek1]:\t[Nazev druhu]
{endif}
{if(Nazev spec)}
\t[Nazev titulek2]\t[Nazev spec]
{endif}
{if(Kod SKP)}
\tKód klasifikace:\t[Kod SKP]
{endif}
\tMnožství:\t[Mnozstvi|2] [Jednotka]
@tabs
@h3 Výpočet ceny
@tabs 600 6400 9600r
@hang 6400
\tZákladní cena (ZC):\t[Jed cena|2] Kč/[Jednotka]
{if(Is hloubka)}
\tKoeficient přirážky za hloubku uložení ([Hloubka|2] m):\t[Prirazka|4]
{endif}
@tabs
{include(Koeficienty)}
@tabs 600 6400 9600r
@hang 6400
\tZákladní cena upravená (ZCU):\t[Upravena cena|2] Kč/[Jednotka]
\tCena stavby (ZCU × množství):\t[M cena|-] Kč
{if(Stavba movita)}
\tStavba bez základů podle § [Par movita]: cena snížena o 10 %.
{endif}
@tabs
{if(USED PAMATKA)}{func(PamatkaFce)}{include(Pamatka)}{endif}
{if(USED OPOTREBENI)}{func(OpotrebeniFce1)}{include(Opotrebeni)}{endif}
{if(USED RADON)}{func(RadonFce)}{include(Radon)}{endif}
{if(USED VPODIL)}{func(VPodilFce)}{include(Vlastnicky podil)}{endif}
{if(Upozorneni)}
@together
//[Upozorneni]//
{endif}
@tabs 600 6400 9600r
@hang 6400
@keep
\t**Cena zjištěná:**\t**[Cena|-] Kč**
@tabs
{endtemplate}
