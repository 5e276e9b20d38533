@template VynosAdmin2
; Ocenění výnosovým způsobem (výsledek DC_VYNOSOVA_V): the yearly incomes,
; the costs, the net income (at least 40 % of the incomes), the
; capitalisation and the income value (after the ownership share).
{if(Metodika)}
Ocenění výnosovým způsobem podle {include(Vyhlaska predpis)}
{endif}
@tabs 600 6400 9600r
@hang 6400
\tRoční výnosy:\t[Vynos1|-] Kč
{if(Is vynosy obvykle)}
\tVýnosy obvyklé v místě:\t[Vynos2|-] Kč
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
{if(Najem poz V)}
\t   z toho nájemné za pozemek jiného vlastníka:\t[Najem poz V|-] Kč
{endif}
{if(Sprava V)}
\t   z toho správa:\t[Sprava V|-] Kč
{endif}
{if(Dane V)}
\t   z toho daně:\t[Dane V|-] Kč
{endif}
{if(Pojistne V)}
\t   z toho pojistné:\t[Pojistne V|-] Kč
{endif}
{if(Is min)}
\tRozdíl výnosů a nákladů:\t[HZisk|-] Kč
\tRoční čistý výnos (nejméně 40 % výnosů):\t[Zisk|-] Kč
{else}
\tRoční čistý výnos:\t[Zisk|-] Kč
{endif}
\tMíra kapitalizace ([Druh kap]):\t[Kapitalizace|2] %
@tabs
{if(USED VPODIL)}{func(VPodilFce)}{include(Vlastnicky podil)}{endif}
@tabs 600 6400 9600r
@hang 6400
@keep
\t**Výnosová hodnota**\t**[Vynosova hodnota|-] Kč**
@tabs
{endtemplate}
