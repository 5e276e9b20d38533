@template Jina stavba
; Ocenění jiné stavby z výchozí ceny (výsledek DC_JINA_STAVBA_V).
{if(Metodika)}
Ocenění podle § [Paragraf] {include(Vyhlaska predpis)}
{endif}
@tabs 600 6400 9600r
\tVýchozí cena:\t[Vychozi cena|-] Kč
{if(Is Ki)}
\tKoeficient Ki (příloha č. [PKI]):\t[Ki|4]
{endif}
{if(Is Kp)}
\tKoeficient Kp (příloha č. [PKP]):\t[Kp|4]
{endif}
@tabs
{if(USED VYNOS)}{func(VynosAdminFce)}{include(Vynos uprava)}{endif}
{if(USED OPOTREBENI)}{func(OpotrebeniFce1)}{include(Opotrebeni)}{endif}
{if(USED PAMATKA)}{func(PamatkaFce)}{include(Pamatka)}{endif}
{if(USED RADON)}{func(RadonFce)}{include(Radon)}{endif}
{if(USED VPODIL)}{func(VPodilFce)}{include(Vlastnicky podil)}{endif}
{endtemplate}
