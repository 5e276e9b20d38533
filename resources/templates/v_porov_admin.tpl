@template PorovAdmin
; Ocenění porovnávacím způsobem (výsledek DC_POROV_ADMIN_V; "Paragraf" je text).
; The base price per unit of the measure, the criteria with their weights
; and products, the coefficient Kcp, the measure and the price, then the
; land share, the ownership share and the final price (the input's "Cena").
{if(Metodika)}
Ocenění podle § [Paragraf] {include(Vyhlaska predpis)}
{endif}
@tabs 600 6400 9600r
@hang 6400
\tDruh:\t[Nazev typ]
{if(Nazev poloha)}
\tPoloha:\t[Nazev poloha]
{endif}
{if(Popis)}
\tPopis:\t[Popis]
{endif}
{if(IsNAN(Stari))}
{else}
\tStáří:\t[Stari] [Stari|rok,roky,let]
{endif}
{if(Is opotrebeni ID)}
\tOpotřebení:\t[Opotrebeni text]
{else}
\tOpotřebení:\t[Opotrebeni|2] %
{endif}
{if(Is plocha)}
\tZákladní cena:\t[Zakladni cena|2jKč/m2]
{else}
\tZákladní cena:\t[Zakladni cena|2jKč/m3]
{endif}
{if(Porovnani)}
@keep
\tPorovnávací znaky:
@tabs 600 6000 7000r 8200r 9600r
@keep
\t//Znak//\t//Třída//\t//Váha//\t//Kcp//\t//Váha × Kcp//
{for(zn, Porovnani)}
@columns 600 6000 6600 7000r 8200r 9600r
| | [Text znak] | [Znak] | [Vaha] | [KCP|4] | [Soucin|4] |
@endtable
{if(Popis)}
\t     //[Popis]//
{endif}
{if(Soucin D)}
\t     korekce [Korekce|s][Korekce|a] %\t\t\t\t[Soucin D|4]
{endif}
{endfor}
\tSoučet\t\t[SV|0]\t\t[SS|4]
@tabs 600 6400 9600r
@hang 6400
{endif}
\tKoeficient cenového porovnání Kcp (součet součinů / součet vah):\t[KCPR|4]
{if(Is plocha)}
\tZákladní cena upravená (ZC × Kcp):\t[ZCU|2jKč/m2]
{else}
\tZákladní cena upravená (ZC × Kcp):\t[ZCU|2jKč/m3]
{endif}
{if(Simple)}
{else}
\tKorekce za mimořádné vlastnosti KD:\t[KD|2] %
{if(Is plocha)}
\tZákladní cena upravená o korekci (ZCU × (1 + KD / 100)):\t[ZCK|2jKč/m2]
{else}
\tZákladní cena upravená o korekci (ZCU × (1 + KD / 100)):\t[ZCK|2jKč/m3]
{endif}
{endif}
{if(Is plocha)}
\tPodlahová plocha bytu:\t[PP|2jm2]
{if(PP B)}
\tBalkony a lodžie [PP B|2jm2] × 0,17:\t[PP BU|2jm2]
{endif}
{if(PP T)}
{if(Is sklepy)}
\tTerasy a sklepy [PP T|2jm2] × 0,10:\t[PP TU|2jm2]
{else}
\tTerasy [PP T|2jm2] × 0,10:\t[PP TU|2jm2]
{endif}
{endif}
\tPodlahová plocha započitatelná (PP C):\t[PP C|2jm2]
{endif}
{if(Is OP)}
\tObestavěný prostor:\t[Celkem OP|2jm3]
{endif}
{if(Is plocha)}
\tCena zjištěná porovnáním ([ZCK|2jKč/m2] × [Vymera|2jm2]):\t[P cena|-] Kč
{else}
\tCena zjištěná porovnáním ([ZCK|2jKč/m3] × [Vymera|2jm3]):\t[P cena|-] Kč
{endif}
{if(USED NEDOSTAVBA)}
\tCena je upravena o nedokončenou stavbu.
{endif}
{if(USED SPODIL)}
\tCena pozemku ([SPodil pozemky]):\t[Cena pozemku|-] Kč
\tSpoluvlastnický podíl na pozemku:\t[SPodil.Podil 1|t]/[SPodil.Podil 2|t]
\tPodíl na ceně pozemku:\t[SPodil cena|-] Kč
{endif}
@tabs
{if(USED VPODIL)}{func(VPodilFce)}{include(Vlastnicky podil)}{endif}
{if(Upozorneni)}
@together
//[Upozorneni]//
{endif}
@tabs 600 6400 9600r
@hang 6400
@keep
\t**Cena zjištěná porovnávacím způsobem**\t\t**[Cena|-] Kč**
@tabs
{endtemplate}
