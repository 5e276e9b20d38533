@template Demolice
; Ocenění stavby určené k odstranění (vstup DC_DEMOLICE, výsledek
; DC_DEMOLICE_V): zbytková cena materiálu bez nákladů na odstranění, nejméně
; nula; na konci cena zjištěná, tj. "Cena" vstupu.
{if(Metodika)}
Ocenění podle § [Paragraf] {include(Vyhlaska predpis)}
{endif}
@tabs 600 6400 9600r
@hang 6400
\tZbytková cena použitelného materiálu:\t[Zbyt cena materialu|-] Kč
\tNáklady na odstranění stavby:\t{if(Naklady na odstraneni)}-{endif}[Naklady na odstraneni|-] Kč
\tCena stavby určené k odstranění:\t[ZCena|-] Kč
@tabs
{if(USED VPODIL)}{func(VPodilFce)}{include(Vlastnicky podil)}{endif}
@tabs 600 6400 9600r
@hang 6400
@keep
\t**Cena zjištěná:**\t**[Cena|-] Kč**
@tabs
{endtemplate}
