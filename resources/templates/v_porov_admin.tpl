@template PorovAdmin
; Ocenění porovnávacím způsobem (výsledek DC_POROV_ADMIN_V; "Paragraf" je text).
{if(Metodika)}
Ocenění podle § [Paragraf] {include(Vyhlaska predpis)}
{endif}
@tabs 600 6400 9600r
\tDruh:\t[Nazev typ]
{if(Nazev poloha)}
\tPoloha:\t[Nazev poloha]
{endif}
{if(Popis)}
\tPopis:\t[Popis]
{endif}
\tZákladní cena:\t[Zakladni cena|-] Kč
{if(Is OP)}
\tObestavěný prostor:\t[Celkem OP|2jm3]
{endif}
{if(Is plocha)}
\tPodlahová plocha:\t[PP|2jm2]
{endif}
\tStáří:\t[Stari] let
{if(Is opotrebeni ID)}
\tOpotřebení:\t[Opotrebeni text]
{endif}
\tKoeficient cenového porovnání Kcp:\t[KCPR|4]
{if(KD)}
\tKoeficient dokončenosti:\t[KD|4]
{endif}
\tZákladní cena upravená:\t[ZCU|-] Kč
{if(Cena pozemku)}
\tCena pozemku:\t[Cena pozemku|-] Kč
{endif}
@tabs
{if(USED VPODIL)}{func(VPodilFce)}{include(Vlastnicky podil)}{endif}
{endtemplate}
