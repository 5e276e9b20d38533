@template Uprava
; Ocenění venkovní úpravy (výsledek DC_UPRAVA_V).
{if(Metodika)}
Ocenění podle § [Paragraf] {include(Vyhlaska predpis)}
{endif}
@tabs 600 6400 9600r
\t[Titulek]\t[Nazev typ]
\tKód klasifikace:\t[Kod SKP]
\tMnožství:\t[Mnozstvi|2] [PJednotka]
\tZákladní cena:\t[Zakladni cena|2] Kč/[PJednotka]
\tZákladní cena upravená:\t[Jed cena|2] Kč/[PJednotka]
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
