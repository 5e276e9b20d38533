@template Jina stavba
; Ocenění jiné stavby z výchozí ceny (vstup DC_JINA_STAVBA, výsledek
; DC_JINA_STAVBA_V). Koeficienty Ki a Kp platí od vyhlášky 279/1997; úpravy
; ceny v pořadí výpočtu; na konci cena zjištěná, tj. "Cena" vstupu.
{if(Metodika)}
Ocenění podle § [Paragraf] {include(Vyhlaska predpis)}
{endif}
@tabs 600 6400 9600r
@hang 6400
\tVýchozí cena:\t[Vychozi cena|-] Kč
{if(Is Ki)}
\tKoeficient změny cen staveb Ki (příloha č. [PKI]):\t[Ki|4]
\tKoeficient prodejnosti Kp (příloha č. [PKP]):\t[Kp|4]
{endif}
\tCena upravená:\t[ZCENA|-] Kč
@tabs
{if(USED PAMATKA)}{func(PamatkaFce)}{include(Pamatka)}{endif}
{if(USED OPOTREBENI)}{func(OpotrebeniFce1)}{include(Opotrebeni)}{endif}
{if(USED RADON)}{func(RadonFce)}{include(Radon)}{endif}
{if(USED VYNOS)}{func(VynosAdminFce)}{include(Vynos uprava)}{endif}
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
