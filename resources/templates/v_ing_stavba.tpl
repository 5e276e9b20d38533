@template Inženýrská stavba
; Ocenění inženýrské stavby nákladovým způsobem (výsledek DC_ING_STAVBA_V).
{if(Metodika)}
Ocenění podle § [Paragraf] {include(Vyhlaska predpis)}
{endif}
@tabs 600 6400 9600r
\t[Nazev titulek1]\t[Nazev typu]
{if(Nazev druhu)}
\t[Nazev titulek2]\t[Nazev druhu]
{endif}
{if(Nazev spec)}
\tProvedení:\t[Nazev spec]
{endif}
\tKód klasifikace:\t[Kod SKP]
\tMnožství:\t[Mnozstvi|2] [Jednotka]
\tZákladní cena:\t[Jed cena|2] Kč/[Jednotka]
{if(Prirazka)}
\tPřirážka:\t[Prirazka|2]
{endif}
\tZákladní cena upravená:\t[Upravena cena|2] Kč/[Jednotka]
@tabs
{include(Koeficienty)}
{if(USED OPOTREBENI)}{func(OpotrebeniFce1)}{include(Opotrebeni)}{endif}
{if(USED PAMATKA)}{func(PamatkaFce)}{include(Pamatka)}{endif}
{if(USED RADON)}{func(RadonFce)}{include(Radon)}{endif}
{if(USED VPODIL)}{func(VPodilFce)}{include(Vlastnicky podil)}{endif}
{if(Upozorneni)}
//[Upozorneni]//
{endif}
{endtemplate}
