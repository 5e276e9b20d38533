@template VynosAdmin1
; Ocenění výnosovým způsobem (výsledek DC_VYNOSOVA_V).
{if(Metodika)}
Ocenění výnosovým způsobem podle {include(Vyhlaska predpis)}
{endif}
@tabs 600 6400 9600r
\tRoční výnosy:\t[Vynos1|-] Kč
{if(Is vynosy obvykle)}
\tVýnosy obvyklé v místě:\t[Vynos2|-] Kč
{endif}
\tNáklady celkem:\t{if(Naklady)}-{endif}[Naklady|-] Kč
\tRoční čistý výnos:\t[Zisk|-] Kč
\tMíra kapitalizace ([Druh kap]):\t[Kapitalizace|2] %
\tVýnosová hodnota:\t[Vynosova hodnota|-] Kč
{if(Is minus poz)}
\tOdpočet ceny pozemku:\t-[Minus poz|-] Kč
{endif}
@tabs
{if(USED VPODIL)}{func(VPodilFce)}{include(Vlastnicky podil)}{endif}
{endtemplate}
