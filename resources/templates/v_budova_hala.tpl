@template Budova a hala
; Ocenění budovy nebo haly nákladovým způsobem (vstup DC_BUDOVA_A_HALA,
; výsledek DC_BUDOVA_A_HALA_V). Úpravy ceny v pořadí výpočtu; na konci cena
; zjištěná, tj. "Cena" vstupu, kterou výpočet zapsal.
{if(Metodika)}
Ocenění podle § [Paragraf] {include(Vyhlaska predpis)}
{endif}
@tabs 600 6400 9600r
@hang 6400
\tTyp stavby:\t[Nazev typu]
\tKonstrukce:\t[Nazev konstr]
{if(Kod SKP)}
\tKód klasifikace:\t[Kod SKP]
{endif}
\tPočet podlaží:\t[Summa pater]
\tZastavěná plocha podlaží celkem:\t[Summa ploch|2jm2]
\tPrůměrná zastavěná plocha podlaží (ZP):\t[Prumer ZP|2jm2]
\tPrůměrná výška podlaží (v):\t[Prumer vyska|2jm]
\tObestavěný prostor (OP):\t[Celkem OP|2jm3]
@tabs
{include(K4 tabulka)}
@h3 Výpočet ceny
@tabs 600 6400 9600r
@hang 6400
\tZákladní cena (ZC):\t[Jed cena|2jKč/m3]
\tKoeficient konstrukce K1:\t[K1|4]
\tKoeficient K2 = 0,92 + 6,6 / ZP:\t[K2|4]
\tKoeficient K3 = 0,30 + [K3K|1] / v:\t[K3|4]
\tKoeficient vybavení K4:\t[K4|4]
@tabs
{include(Koeficienty)}
@tabs 600 6400 9600r
@hang 6400
\tZákladní cena upravená (ZCU):\t[Upravena cena|2jKč/m3]
\tCena stavby (ZCU × OP{if(Stavba movita)} × 0,90{endif}):\t[Zakladni cena|-] Kč
{if(Stavba movita)}
\tStavba bez základů podle § [Par movita]: cena snížena o 10 %.
{endif}
@tabs
{if(USED PAMATKA)}{func(PamatkaFce)}{include(Pamatka)}{endif}
{if(USED OPOTREBENI)}{func(OpotrebeniFce1)}{include(Opotrebeni)}{endif}
{if(USED RADON)}{func(RadonFce)}{include(Radon)}{endif}
{if(USED VYNOS)}{func(VynosAdminFce)}{include(Vynos uprava)}{endif}
{if(USED VPODIL)}{func(VPodilFce)}{include(Vlastnicky podil)}{endif}
{if(Upozorneni)}
@together
//[Upozorneni]//
{endif}
@tabs 600 6400 9600r
@hang 6400
@keep
\t**Cena zjištěná:**\t**[Cena|-] Kč**
@tabs
{endtemplate}
