@template Uprava
; Ocenění venkovní úpravy (vstup DC_UPRAVA, výsledek DC_UPRAVA_V). Úpravy ceny
; v pořadí výpočtu; na konci cena zjištěná, tj. "Cena" vstupu, kterou výpočet
; zapsal.
{if(Metodika)}
Ocenění podle § [Paragraf] {include(Vyhlaska predpis)}
{endif}
@tabs 600 6400 9600r
@hang 6400
\tDruh úpravy:\t[Nazev typ]
{if(Kod SKP)}
\tKód klasifikace:\t[Kod SKP]
{endif}
{if(Titulek)}
\t[Titulek]:\t[Mnozstvi|2] [PJednotka]
{endif}
\tJednotková cena:\t[Jed cena|2] Kč/[PJednotka]
\tZákladní cena (jednotková cena × množství):\t[Zakladni cena|-] Kč
@tabs
; The "other" items take no K5: their coefficients start with Ki.
{if(Is K5)}
{include(Koeficienty)}
{else}
{include(Koeficienty Ki Kp)}
{endif}
@tabs 600 6400 9600r
@hang 6400
\tZákladní cena upravená{if(Stavba movita)} (× 0,90){endif}:\t[MCena|-] Kč
{if(Stavba movita)}
\tStavba bez základů: cena snížena o 10 %.
{endif}
@tabs
{if(USED PAMATKA)}{func(PamatkaFce)}{include(Pamatka)}{endif}
{if(USED NEDOSTAVBA)}{func(NedostavbaFce)}{include(Nedostavba)}{endif}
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
