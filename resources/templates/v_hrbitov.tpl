@template Hrbitov
; Ocenění hřbitovní stavby (vstup DC_HRBITOVNI_STAVBA, výsledek
; DC_HRBITOVNI_STAVBA_V). Konstrukce, montáž a zařízení, koeficienty a úpravy
; ceny v pořadí výpočtu; na konci cena zjištěná, tj. "Cena" vstupu.
{if(Metodika)}
Ocenění podle § [Paragraf] {include(Vyhlaska predpis)}
{endif}
@tabs 600 6400 9600r
@hang 6400
{if(Kod SKP)}
\tKód klasifikace:\t[Kod SKP]
{endif}
@tabs
{if(H konstrukce)}
@keep
Konstrukce a vybavení:
@tabs 600 5600r 7600r 9600r
\t//Konstrukce//\t//Množství//\t//Jedn. cena//\t//Cena//
{for(hidx, H konstrukce)}{func(HrbitovItemFce)}
\t[Nazev] ([Nazev typ], [Nazev material])\t[Mnozstvi|2]\t[Jed cena|2] Kč\t[Cena konstrukce|-] Kč
{endfor}
@tabs
{endif}
@tabs 600 6400 9600r
@hang 6400
\tCena konstrukcí:\t[Zakladni cena|-] Kč
{if(Pripocist montaz)}
\tCena montáže:\t[Cena montaze|-] Kč
{endif}
{if(Cena zarizeni)}
\tCena dalšího zařízení:\t[Cena zarizeni|-] Kč
{endif}
\tZákladní cena celkem:\t[Upravena cena|-] Kč
@tabs
{include(Koeficienty)}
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
