@template Byt budova hala
; Ocenění bytu nebo nebytového prostoru v budově nákladovým způsobem (výsledek DC_BUDOVA_A_HALA_V).
{if(Metodika)}
Ocenění podle § [Paragraf] {include(Vyhlaska predpis)}
{endif}
@tabs 600 6400 9600r
\tTyp stavby:\t[Nazev typu]
\tKonstrukce:\t[Nazev konstr]
\tKód klasifikace:\t[Kod SKP]
{if(Summa pater)}
\tPočet podlaží:\t[Summa pater]
{endif}
\tObestavěný prostor:\t[Celkem OP|2jm3]
{if(Summa ploch)}
\tZastavěná plocha podlaží celkem:\t[Summa ploch|2jm2]
{endif}
\tZákladní cena:\t[Jed cena|2jKč/m3]
\tKoeficient konstrukce K1:\t[K1|4]
\tKoeficient K2:\t[K2|4]
\tKoeficient K3:\t[K3|4]
\tKoeficient vybavení K4:\t[K4|4]
\tKoeficient polohový K5:\t[K5|4]
\tZákladní cena upravená:\t[Upravena cena|2jKč/m3]
\tCena před úpravami (ZCU × OP):\t[Zakladni cena|-] Kč
@tabs
{include(K4 tabulka)}
{include(Koeficienty)}
{if(USED VYNOS)}{func(VynosAdminFce)}{include(Vynos uprava)}{endif}
{if(USED OPOTREBENI)}{func(OpotrebeniFce1)}{include(Opotrebeni)}{endif}
{if(USED PAMATKA)}{func(PamatkaFce)}{include(Pamatka)}{endif}
{if(USED RADON)}{func(RadonFce)}{include(Radon)}{endif}
{if(USED VPODIL)}{func(VPodilFce)}{include(Vlastnicky podil)}{endif}
{if(Upozorneni)}
//[Upozorneni]//
{endif}
{endtemplate}
