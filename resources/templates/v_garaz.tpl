@template Garáž
; Ocenění garáže nákladovým způsobem (výsledek DC_DOMEK_V).
{if(Metodika)}
Ocenění podle § [Paragraf] {include(Vyhlaska predpis)}
{endif}
@tabs 600 6400 9600r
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
\tKód klasifikace:\t[Kod SKP]
\tObestavěný prostor:\t[Celkem OP|2jm3]
\tZákladní cena:\t[Jed cena|2jKč/m3]
\tKoeficient vybavení K4:\t[K4|4]
{if(K radovy)}
\tKoeficient polohy v řadě:\t[K radovy|4]
{endif}
{if(K podkrovi)}
\tKoeficient podkroví:\t[K podkrovi|4]
{endif}
\tZákladní cena upravená:\t[Upravena cena|2jKč/m3]
\tCena před úpravami (ZCU × OP):\t[Zakladni cena|-] Kč
{if(Podil bytu)}
\tPodíl bytu na stavbě:\t[Podil bytu|4]
{endif}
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
