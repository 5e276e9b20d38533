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
{if(Is stavby)}
\tNákladové ocenění staveb pro zjištění odpisů (ceny bez Kp):
{for(sidx, Stavby)}
{if(Is chyba)}
\t   [Nazev]: nezapočtena, její ocenění obsahuje chybu
{else}
\t   [Nazev] (bez odpočtu opotřebení [Nakl cena bez opot|-] Kč):\t[Nakl cena|-] Kč
{endif}
{endfor}
{endif}
\tNáklady celkem:\t{if(Naklady)}-{endif}[Naklady|-] Kč
{if(Odpisy)}
\t   z toho odpisy:\t[Odpisy|-] Kč
\t      z nákladové ceny [Nakl cena V|-] Kč na další životnost [Zivotnost V] let
{endif}
{if(Udrzba)}
\t   z toho opravy a údržba:\t[Udrzba|-] Kč
\t      [Opravy V|2] % z nákladové ceny bez odpočtu opotřebení [Nakl cena bez opot V|-] Kč
{endif}
{if(Is minus poz)}
\t   z toho 5 % z ceny pozemku [Real cena|-] Kč:\t[Minus poz|-] Kč
\t      zastavěná plocha [Real vymera V|2jm2] z výměry pozemků [Celk vymera V|2jm2] za [Cena poz V|-] Kč
{if(Is poz z oceneni)}
\t      cena a výměra pozemků převzaty z ocenění pozemků [Pozemky z oceneni]
{endif}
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
