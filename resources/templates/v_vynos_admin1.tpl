@template VynosAdmin1
; Ocenění výnosovým způsobem (výsledek DC_VYNOSOVA_V): the yearly incomes,
; the costs, the net income (at least 30 % of the incomes), the
; capitalisation and the income value (after the ownership share).
{if(Metodika)}
Ocenění výnosovým způsobem podle {include(Vyhlaska predpis)}
{endif}
@tabs 600 6400 9600r
@hang 6400
\tRoční výnosy:\t[Vynos1|-] Kč
{for(vidx, Vynosy)}
\t   {if(Nazev)}[Nazev]{else}bez názvu{endif}{if(Vymera)}{if(JCena)} ([Vymera|2jm2] za [JCena|2jKč/m2]){endif}{endif}:\t[Hodnota|-] Kč
{endfor}
{if(Is vynosy obvykle)}
\tVýnosy obvyklé v místě:\t[Vynos2|-] Kč
{for(oidx, Vynosy obvykle)}
\t   {if(Nazev)}[Nazev]{else}bez názvu{endif}{if(Vymera)}{if(JCena)} ([Vymera|2jm2] za [JCena|2jKč/m2]){endif}{endif}:\t[Hodnota|-] Kč
{endfor}
\tVýnosy celkem:\t[Vynos c|-] Kč
{endif}
\tNáklady celkem:\t{if(Naklady)}-{endif}[Naklady|-] Kč
{if(Odpisy)}
\t   z toho odpisy:\t[Odpisy|-] Kč
{endif}
{if(Udrzba)}
\t   z toho opravy a údržba:\t[Udrzba|-] Kč
{endif}
{if(Is minus poz)}
\t   z toho 5 % z ceny pozemku [Real cena|-] Kč:\t[Minus poz|-] Kč
{endif}
{if(Pausal V)}
\t   z toho 20 % výnosů:\t[Pausal V|-] Kč
{endif}
{if(Najemne z pozemku V)}
\t   z toho nájemné z pozemku:\t[Najemne z pozemku V|-] Kč
{endif}
{if(Is min)}
\tRozdíl výnosů a nákladů:\t[HZisk|-] Kč
\tRoční čistý výnos (nejméně 30 % výnosů):\t[Zisk|-] Kč
{else}
\tRoční čistý výnos:\t[Zisk|-] Kč
{endif}
\tMíra kapitalizace ([Druh kap]):\t[Kapitalizace|2] %
@tabs
{if(USED VPODIL)}{func(VPodilFce)}{include(Vlastnicky podil)}{endif}
{if(Upozorneni)}
@together
//[Upozorneni]//
{endif}
@tabs 600 6400 9600r
@hang 6400
@keep
\t**Výnosová hodnota**\t**[Vynosova hodnota|-] Kč**
@tabs
{endtemplate}
