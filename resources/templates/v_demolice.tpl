@template Demolice
; Ocenění stavby určené k demolici (výsledek DC_DEMOLICE_V).
{if(Metodika)}
Ocenění podle § [Paragraf] {include(Vyhlaska predpis)}
{endif}
@tabs 600 6400 9600r
\tZbytková cena použitelného materiálu:\t[Zbyt cena materialu|-] Kč
\tNáklady na odstranění stavby:\t{if(Naklady na odstraneni)}-{endif}[Naklady na odstraneni|-] Kč
@tabs
{if(USED VPODIL)}{func(VPodilFce)}{include(Vlastnicky podil)}{endif}
{endtemplate}
