@template Vynos uprava
; The income adjustment of a cost price (VynosAdminFce on the stack).
@h3 Ocenění výnosovým způsobem podle § [Paragraf]
@tabs 600 6400 9600r
\tRoční nájemné:\t[Vynos.Rocni najemne|-] Kč
\tOdpisy:\t[Odpisy|-] Kč
\tUpravené roční nájemné:\t[U najemne|-] Kč
{if(Is druh kap)}
\tMíra kapitalizace ([Druh kap]):\t[Kapitalizace|2] %
{endif}
{if(not(Is druh kap))}
\tMíra kapitalizace:\t[Kapitalizace|2] %
{endif}
\tCena výnosovým způsobem:\t[Cena V|-] Kč
\tCena nákladovým způsobem:\t[Cena N|-] Kč
\tCena zjištěná:\t[Cena C|-] Kč
@tabs
{endtemplate}
