@template Byt domek
; Ocenění bytu nebo nebytového prostoru v rodinném domě nákladovým způsobem
; (výsledek DC_DOMEK_V). Úpravy ceny v pořadí výpočtu; na konci cena
; zjištěná, tj. "Cena" vstupu, kterou výpočet zapsal.
{if(Metodika)}
Ocenění podle § [Paragraf] {include(Vyhlaska predpis)}
{endif}
@tabs 600 6400 9600r
@hang 6400
\tTyp:\t[Nazev typ]
\tKonstrukce:\t[Nazev konstr]
{if(Nazev sklep)}
\tPodsklepení:\t[Nazev sklep]
{endif}
{if(Nazev podkrovi)}
\tPodkroví:\t[Nazev podkrovi]
{endif}
{if(Nazev strecha)}
\tStřecha:\t[Nazev strecha]
{endif}
{if(Nazev radovy)}
\tPoloha v řadě:\t[Nazev radovy]
{endif}
{if(Kod SKP)}
\tKód klasifikace:\t[Kod SKP]
{endif}
\tObestavěný prostor (OP):\t[Celkem OP|2jm3]
@tabs
{include(K4 tabulka)}
@h3 Výpočet ceny
@tabs 600 6400 9600r
@hang 6400
\tZákladní cena (ZC):\t[Jed cena|2jKč/m3]
{if(K radovy)}
\tKoeficient polohy v řadě:\t[K radovy|4]
{endif}
\tKoeficient podkroví:\t[K podkrovi|4]
{if(Is vetsi VK4)}
\tKoeficient vybavení K4 byl omezen na horní mez.
{endif}
{if(Is mensi VK4)}
\tKoeficient vybavení K4 byl omezen na dolní mez.
{endif}
\tKoeficient vybavení K4:\t[K4|4]
@tabs
{include(Koeficienty)}
@tabs 600 6400 9600r
@hang 6400
\tZákladní cena upravená (ZCU):\t[Upravena cena|2jKč/m3]
\tCena stavby (ZCU × OP):\t[Zakladni cena|-] Kč
\tPodlahová plocha bytu:\t[PP|2jm2]
\tPodlahová plocha stavby:\t[Plocha celkem|2jm2]
\tPodíl bytu na stavbě:\t[Podil bytu|4]
\tCena bytu (cena stavby × podíl bytu):\t[ZCena|-] Kč
@tabs
{if(USED PAMATKA)}{func(PamatkaFce)}{include(Pamatka)}{endif}
{if(USED NEDOSTAVBA)}{func(NedostavbaFce)}{include(Nedostavba)}{endif}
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
