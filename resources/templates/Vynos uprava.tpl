@template Vynos uprava
; The income adjustment of a cost price (VynosAdminFce on the stack): the
; net rent, its capitalisation, and the mean of the cost price and the
; income value.
@h3 Ocenění výnosovým způsobem podle § [Paragraf]
@tabs 600 6400 9600r
@hang 6400
\tRoční nájemné:\t[Vynos.Rocni najemne|-] Kč
{if(Vynos.Dan z nemovitosti)}
\tDaň z nemovitosti:\t-[Vynos.Dan z nemovitosti|-] Kč
{endif}
{if(Vynos.Pojistne nemovitosti)}
\tPojistné nemovitosti:\t-[Vynos.Pojistne nemovitosti|-] Kč
{endif}
{if(Vynos.Najemne z pozemku)}
\tNájemné z pozemku:\t-[Vynos.Najemne z pozemku|-] Kč
{endif}
\tOdpisy, údržba a správa{if(Odpisy procentem)} (nejvýše [Max proc|1] % z {if(Is limit bez)}ceny bez Kp před odpočtem opotřebení{else}ceny{endif} [Cena limitu|-] Kč){endif}:\t-[Odpisy|-] Kč
\tUpravené roční nájemné:\t[U najemne|-] Kč
{if(Is druh kap)}
\tMíra kapitalizace ([Druh kap]):\t[Kapitalizace|2] %
{else}
\tMíra kapitalizace:\t[Kapitalizace|2] %
{endif}
\tCena výnosovým způsobem:\t[Cena V|-] Kč
\tCena nákladovým způsobem:\t[Cena N|-] Kč
\tSoučet ceny nákladové a výnosové:\t[Cena C|-] Kč
\tCena zjištěná je polovinou tohoto součtu, zaokrouhlenou na celé Kč.
@tabs
{endtemplate}
