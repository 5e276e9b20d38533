@template Byt budova hala
; Ocenění bytu nebo nebytového prostoru v budově nebo hale nákladovým způsobem
; z podlahové plochy (vstup DC_BUDOVA_A_HALA, výsledek DC_BUDOVA_A_HALA_V).
; Úpravy ceny v pořadí výpočtu, příslušenství podílem na společných částech;
; na konci cena zjištěná, tj. "Cena" vstupu, kterou výpočet zapsal. Byt, který
; vyhláška nákladovým způsobem neoceňuje ("Is bez ceny"), má místo úprav a
; příslušenství větu, proč jeho cena je 0.
{if(Metodika)}
Ocenění podle § [Paragraf] {include(Vyhlaska predpis)}
{endif}
@tabs 600 6400 9600r
@hang 6400
\tÚčel užití:\t[Nazev typu]
\tKonstrukce:\t[Nazev konstr]
{if(Kod SKP)}
\tKód klasifikace:\t[Kod SKP]
{endif}
\tPodlahová plocha bytu:\t[PP|2jm2]
{if(Is plochy ex)}
\tPlocha balkonů a lodžií:\t[PP B|2jm2]
\tZapočtená plocha balkonů a lodžií (× 0,17):\t[PP BU|2jm2]
\tPlocha teras a sklepů:\t[PP T|2jm2]
\tZapočtená plocha teras a sklepů (× 0,10):\t[PP TU|2jm2]
{endif}
\tPodlahová plocha celkem (PP):\t[PP C|2jm2]
@tabs
{include(K4 tabulka)}
@h3 Výpočet ceny
@tabs 600 6400 9600r
@hang 6400
\tZákladní cena (ZC):\t[Jed cena|2jKč/m2]
\tKoeficient konstrukce K1:\t[K1|4]
\tKoeficient vybavení K4:\t[K4|4]
@tabs
{include(Koeficienty)}
@tabs 600 6400 9600r
@hang 6400
\tZákladní cena upravená (ZCU):\t[Upravena cena|2jKč/m2]
{if(not(Is bez ceny))}
\tCena bytu (ZCU × PP):\t[Zakladni cena|-] Kč
{endif}
@tabs
{if(Is bez ceny)}
Byt v domě vícebytovém (typ J nebo K) se podle této vyhlášky oceňuje porovnávacím způsobem, nákladovým způsobem se jeho cena nezjišťuje.
{endif}
{if(not(Is bez ceny))}
{if(USED PAMATKA)}{func(PamatkaFce)}{include(Pamatka)}{endif}
{if(USED OPOTREBENI)}{func(OpotrebeniFce1)}{include(Opotrebeni)}{endif}
{if(USED RADON)}{func(RadonFce)}{include(Radon)}{endif}
{if(USED VYNOS)}{func(VynosAdminFce)}{include(Vynos uprava)}{endif}
{if(Is prislusenstvi)}
@h3 Příslušenství
@tabs 600 6400 9600r
@hang 6400
\tCena bytu bez příslušenství:\t[Puvodni cena|-] Kč
{if(Prisl obj)}
\tStavby:\t[Prisl obj|-] Kč
{endif}
{if(Prisl poz)}
\tPozemky{if(Prisl poz nazvy)} ([Prisl poz nazvy]){endif}:\t[Prisl poz|-] Kč
{endif}
{if(Prisl por)}
\tTrvalé porosty:\t[Prisl por|-] Kč
{endif}
{if(Prisl brem)}
\tVěcná břemena:\t[Prisl brem|-] Kč
{endif}
\tPříslušenství celkem:\t[SPodil V cena|-] Kč
\tSpoluvlastnický podíl na společných částech:\t[SPodil 1|t]/[SPodil 2|t]
\tPodíl na příslušenství:\t[SPodil U cena|-] Kč
\tCena bytu s příslušenstvím:\t[Nova cena|-] Kč
; The label stays short of the values' column, so that its amount stands
; there as every other amount of the section; what it means goes below.
{if(Prisl brem samostatne)}
\tVěcná břemena oceněná samostatně:\t[Prisl brem samostatne|-] Kč
\t(do ceny bytu se nezapočítávají)
{endif}
@tabs
{endif}
{if(USED VPODIL)}{func(VPodilFce)}{include(Vlastnicky podil)}{endif}
{endif}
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
