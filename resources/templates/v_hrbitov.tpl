@template Hrbitov
; Ocenění hřbitovní stavby (výsledek DC_HRBITOVNI_STAVBA_V).
{if(Metodika)}
Ocenění podle § [Paragraf] {include(Vyhlaska predpis)}
{endif}
@tabs 600 6400 9600r
\tKód klasifikace:\t[Kod SKP]
\tZákladní cena:\t[Zakladni cena|-] Kč
{if(Cena montaze)}
\tCena montáže:\t[Cena montaze|-] Kč
{endif}
{if(Cena zarizeni)}
\tCena zařízení:\t[Cena zarizeni|-] Kč
{endif}
\tCena upravená:\t[Upravena cena|-] Kč
@tabs
{if(H konstrukce)}
@keep
Konstrukce a vybavení:
@tabs 600 5600 7600r 9600r
{for(hidx, H konstrukce)}{func(HrbitovItemFce)}
\t[Nazev] ([Nazev typ], [Nazev material])\t[Mnozstvi|2]\t[Jed cena|2] Kč\t[Cena konstrukce|-] Kč
{endfor}
@tabs
{endif}
{include(Koeficienty)}
{if(USED OPOTREBENI)}{func(OpotrebeniFce1)}{include(Opotrebeni)}{endif}
{if(USED PAMATKA)}{func(PamatkaFce)}{include(Pamatka)}{endif}
{if(USED RADON)}{func(RadonFce)}{include(Radon)}{endif}
{if(USED VPODIL)}{func(VPodilFce)}{include(Vlastnicky podil)}{endif}
{if(Upozorneni)}
//[Upozorneni]//
{endif}
{endtemplate}
