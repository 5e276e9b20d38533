@template QZ Odhad
; The bank's valuation report of an estimate. Data on the stack (the
; report of the main window): "Posudek", the estimate (DC_QZ_ODHAD), its
; static data, the print options and the output view (DC_QZ_ODHAD_V) on
; top, whose ready texts the report prints instead of codes. Chapters in the
; order of the estimate's pages; a part the estimate does not have leaves
; its heading out.
;
; ---- Title page -------------------------------------------------------------
@big ODHAD OBVYKLÉ CENY NEMOVITOSTI
{if(Číslo odhadu)}
@c č. [Číslo odhadu]
{endif}
{if(TypOdhaduTxt)}
@c [TypOdhaduTxt]
{endif}
{if(Titulní obrázek)}
@c \pic(8500,6000,Titulní obrázek)
{endif}
@empty
@tabs 3400
{if(Předmět ocenění txt)}
Předmět ocenění:\t**[Předmět ocenění txt]**
{endif}
{if(Typ ocenění txt)}
Typ ocenění:\t[Typ ocenění txt]
{endif}
{if(Obec txt)}
Adresa:\t{if(Ulice)}[Ulice]{if(ČP)} [ČP]{if(ČO)}/[ČO]{endif}{endif}{if(not(ČP))}{if(ČO)} [ČO]{endif}{endif}, {endif}[Obec txt]
{endif}
{if(Pobočka txt)}
\t[Pobočka txt]
{endif}
@empty
{if(Objednatel mesto)}
Objednatel:\t{if(Objednatel.Spolecnost)}[Objednatel.Spolecnost]{endif}{if(not(Objednatel.Spolecnost))}[Objednatel jmeno1]{endif}
{if(Objednatel.Spolecnost)}{if(Objednatel jmeno1)}
\t[Objednatel jmeno1]
{endif}{endif}
{if(Objednatel jmeno2)}
\t[Objednatel jmeno2]
{endif}
{if(Objednatel.ICO)}
\tIČ: [Objednatel.ICO]
{endif}
{if(Objednatel ulice)}
\t[Objednatel ulice]
{endif}
\t[Objednatel mesto]
{endif}
{if(Klient mesto)}
Klient:\t{if(Supervize.Klient.Spolecnost)}[Supervize.Klient.Spolecnost]{endif}{if(not(Supervize.Klient.Spolecnost))}[Klient jmeno1]{endif}
; the client's name stands in for an empty person's name
{if(Supervize.Klient.Spolecnost)}{if(Supervize.Klient.Prijmeni)}
\t[Klient jmeno1]
{endif}{endif}
{if(Klient jmeno2)}
\t[Klient jmeno2]
{endif}
{if(Supervize.Klient.ICO)}
\tIČ: [Supervize.Klient.ICO]
{endif}
{if(Klient ulice)}
\t[Klient ulice]
{endif}
\t[Klient mesto]
{endif}
@empty
{if(Jmeno znalce)}
Vypracoval:\t[Jmeno znalce]
{if(Ulice znalce)}
\t[Ulice znalce]
{endif}
{if(Mesto znalce)}
\t[Mesto znalce]
{endif}
{if(Telefon)}
\ttel. [Telefon]
{endif}
{if(E-mail)}
\t[E-mail]
{endif}
@empty
{endif}
{if(Datum prohlídky)}
Datum prohlídky:\t[Datum prohlídky]
{endif}
{if(Datum vyhotovení)}
Datum vyhotovení:\t[Datum vyhotovení]
{endif}
Rozsah odhadu:\t\npm
@tabs
{if(Koncese doložka txt)}
@empty
{if(Koncese doložka typ text)}
@keep
**[Koncese doložka typ text]**
{endif}
[Koncese doložka txt]
{endif}
; ---- 1. Identification ------------------------------------------------------
@page
@h1 1. Identifikace nemovitosti
{include(QZ Identifikace)}
{if(Dispozice)}
@h3 Dispozice
[Dispozice]
{endif}
; ---- 2. Location and risks --------------------------------------------------
@h1 2. Místopis a rizika
{if(Místopis a rizika.Popis)}
[Místopis a rizika.Popis]
{endif}
@tabs 3400
{if(Místopis a rizika.Poloha v obci txt)}
Poloha v obci:\t[Místopis a rizika.Poloha v obci txt]
{endif}
{if(Místopis a rizika.Poloha vzhledem k užívání txt)}
Poloha vzhledem k užívání:\t[Místopis a rizika.Poloha vzhledem k užívání txt]
{endif}
{if(Místopis a rizika.Dostupnost pesky txt)}
Dostupnost veřejnou dopravou:\t[Místopis a rizika.Dostupnost pesky txt]
{endif}
{if(Místopis a rizika.Dostupnost autem txt)}
Dostupnost autem:\t[Místopis a rizika.Dostupnost autem txt]
{endif}
{if(Místopis a rizika.Pojištění proti povodni txt)}
Pojištění proti povodni:\t[Místopis a rizika.Pojištění proti povodni txt]
{endif}
{if(Místopis a rizika.Rating rizika txt)}
Rating rizika:\t[Místopis a rizika.Rating rizika txt]
{endif}
{if(Místopis a rizika.Omezení vlastnických práv txt)}
Omezení vlastnických práv:\t[Místopis a rizika.Omezení vlastnických práv txt]
{endif}
@tabs
@h3 Rizika
@tabs 400 4800 5200
{check(Místopis a rizika.Druhy rizik,B0)}\tZáplavová oblast\t{check(Místopis a rizika.Druhy rizik,B5)}\tRiziko hluku / vibrací
{check(Místopis a rizika.Druhy rizik,B1)}\tZánik stavby\t{check(Místopis a rizika.Druhy rizik,B6)}\tRiziko znečištění
{check(Místopis a rizika.Druhy rizik,B2)}\tNedořešený přístup\t{check(Místopis a rizika.Druhy rizik,B7)}\tOstatní přírodní rizika
{check(Místopis a rizika.Druhy rizik,B3)}\tVěcná břemena\t{check(Místopis a rizika.Druhy rizik,B8)}\tSociální riziko
{check(Místopis a rizika.Druhy rizik,B9)}\tStavba na cizím pozemku\t{check(Místopis a rizika.Druhy rizik,B10)}\tOstatní omezení
{check(Místopis a rizika.Druhy rizik,B11)}\tPředkupní právo\t{check(Místopis a rizika.Druhy rizik,B12)}\tOstatní finanční / právní omezení
@tabs
{if(Místopis a rizika.Seznam omezení)}
{for(r, Místopis a rizika.Seznam omezení)}
@keep
**[Název omezení]**{if(Zahrnuto v ceně)} (zohledněno v ceně){endif}
{if(Popis)}
[Popis]
{endif}
{endfor}
{endif}
; ---- 3. Valuation -----------------------------------------------------------
@h1 3. Ocenění
; The units as the page "Přehled jednotek" lists them: each unit's number,
; kind, floor, countable area and usual price, and the total of the prices;
; with a future state its own list follows.
{if(Is Přehled jednotek)}
{if(Tabulka jednotek.Jednotky)}
@h2 Přehled jednotek
@table 1800 4400 6000 7600 9400
| **Jednotka** | **Typ** | **Podlaží** | **Plocha (m2)** | **Obvyklá cena** |
| {for(j, Tabulka jednotek.Jednotky)}[Číslo] | [Typ] | [Podlaží] | [Zapocitatelna plocha|2] | [Cena jednotky|-] |
@endtable
{endfor}
@tabs 600 6400 9600r
@hang 6400
@keep
	**Obvyklá cena jednotek celkem:**	**[Tabulka jednotek.Cena celkem stávající|-] Kč**
@tabs
{endif}
{if(IsBS)}
{if(Tabulka jednotek.Jednotky B)}
@h2 Přehled jednotek – budoucí stav
@table 1800 4400 6000 7600 9400
| **Jednotka** | **Typ** | **Podlaží** | **Plocha (m2)** | **Obvyklá cena** |
| {for(j, Tabulka jednotek.Jednotky B)}[Číslo] | [Typ] | [Podlaží] | [Zapocitatelna plocha|2] | [Cena jednotky|-] |
@endtable
{endfor}
@tabs 600 6400 9600r
@hang 6400
@keep
	**Obvyklá cena jednotek celkem:**	**[Tabulka jednotek.Cena celkem budoucí|-] Kč**
@tabs
{endif}
{endif}
{endif}
{func(PrepareDataVecna)}
; The cost value of a state only where its method is used (has a unit
; price): a flat valued by comparison and yield alone prints none.
{if(Is věcná hodnota)}
{for(o, OBJECTAREAL, Objekty)}
{if(IS_FIRST)}
@h2 Věcná hodnota – stávající stav
{endif}
@h3 [OBJECT_NAME]
{for(m, METHOD, Metody)}
{func(PrepareData)}{func(InitTemplate)}{include([template])}
{endfor}
{endfor}
{endif}
{if(Is věcná hodnota budoucí)}
{for(o, OBJECTFAREAL, ObjektyF)}
{if(IS_FIRST)}
@h2 Věcná hodnota – budoucí stav
{endif}
@h3 [OBJECT_NAME]
{for(m, METHOD, Metody)}
{func(PrepareData)}{func(InitTemplate)}{include([template])}
{endfor}
{endfor}
{endif}
; The land's section is one of prices: land without a unit price (a flat's,
; held in its share) is listed with its title deed only.
{if(Is ceny pozemků)}
@h2 Pozemky
; With a future state the land has the unit prices and totals of both
; states (the future one counts in the future cost value).
{if(IsBS)}
@table 2200 4800 6400 7900 9400
| **Parcela** | **Katastrální území** | **Výměra (m2)** | **Kč/m2 stávající stav** | **Kč/m2 budoucí stav** |
| {for(z, Ocenění pozemku.Pozemky)}[Parcelní číslo.PC] | [Název kú] | [Rozloha|2] | [Jednotková cena|2] | [Jednotková cena B|2] |
@endtable
{endfor}
{endif}
{if(not(IsBS))}
@table 2600 5600 7400 9400
| **Parcela** | **Katastrální území** | **Výměra (m2)** | **Kč/m2** |
| {for(z, Ocenění pozemku.Pozemky)}[Parcelní číslo.PC] | [Název kú] | [Rozloha|2] | [Jednotková cena|2] |
@endtable
{endfor}
{endif}
@tabs 600 6400 9600r
@hang 6400
{if(Ocenění pozemku.Výměra celkem)}
	Výměra celkem:	[Ocenění pozemku.Výměra celkem|2] m2
{endif}
{if(IsBS)}
{if(Ocenění pozemku.Celková cena)}
	**Cena pozemků – stávající stav:**	**[Ocenění pozemku.Celková cena|-0] Kč**
{endif}
{if(Ocenění pozemku.Celková cena B)}
@keep
	**Cena pozemků – budoucí stav:**	**[Ocenění pozemku.Celková cena B|-0] Kč**
{endif}
{endif}
{if(not(IsBS))}
{if(Ocenění pozemku.Celková cena)}
@keep
	**Cena pozemků:**	**[Ocenění pozemku.Celková cena|-0] Kč**
{endif}
{endif}
@tabs
{endif}
; The columns of the page: a structure of the title deed is named by its
; identification until the valuer names it; a value not entered prints nothing.
; With a future state the structures count only in the future cost value.
{if(Ocenění pozemku.Příslušenství)}
@h2 Příslušenství a ostatní stavby
@table 3400 4800 6600 8000 9400
| **Stavba** | **Pozemek p.č.** | **Reprodukční hodnota** | **Opotřebení (%)** | **Věcná hodnota** |
| {for(a, Ocenění pozemku.Příslušenství)}{if(Název)}[Název]{endif}{if(not(Název))}[Identifikace]{endif}{if(Popis)}, [Popis]{endif} | [Parcelní číslo] | [Reprodukční cena|-z] | {if(Reprodukční cena)}[Opotřebení|2]{endif} | {if(Reprodukční cena)}[Věcná hodnota|-]{endif} |
@endtable
{endfor}
; A value of other structures the valuer gave for the present state counts
; in the present cost value: the words say so as the sums do.
{if(IsBS)}
{if(not(Rekapitulace.VH ostatní))}
Příslušenství a ostatní stavby se započítávají pouze do věcné hodnoty budoucího stavu.
{endif}
{if(Rekapitulace.VH ostatní)}
Příslušenství a ostatní stavby se započítávají do věcné hodnoty budoucího stavu; do věcné hodnoty stávajícího stavu se započítává zadaná věcná hodnota ostatních staveb [Rekapitulace.VH ostatní|-0] Kč.
{endif}
{endif}
{endif}
; A method's chapter prints once the method gave a value: a comparison or
; a yield without one (nothing entered for the state valued) prints nothing.
{if(IsPorovPresent(Posudek))}
{if(Is porovnávací hodnota)}
@h2 Porovnávací hodnota
{func(FirstPorovData)}{func(FirstPorovOutput)}{include(QZ Porovnávací metoda)}
{endif}
{endif}
{if(Is výnosová hodnota)}
@h2 Výnosová hodnota – stávající stav
{if(Výnosová metoda.Výnosy)}
@table 3600 5200 7300 9400
| **Prostor** | **Plocha (m2)** | **Nájem měsíčně** | **Nájem ročně** |
| {for(v, Výnosová metoda.Výnosy)}[Název]{if(Podlaží)}, [Podlaží]{endif} | [Plocha|2] | [Měsíční nájem|-] | [Roční nájem|-] |
@endtable
{endfor}
{endif}
; The figures under the captions of the yield page, in whole crowns as the page shows them.
@tabs 600 6400 9600r
@hang 6400
	Hrubý výnos:	[Výnosová metoda.Hrubý výnos|-] Kč
{if(Výnosová metoda.Ztráta nájemného)}
	Ztráta nájemného:	[Výnosová metoda.Ztráta nájemného|2] %
{endif}
	Upravený hrubý výnos:	[Výnosová metoda.Hrubý výnos celkem|-] Kč
	Výdaje:	[Výnosová metoda.Výdaje celkem|-0] Kč
; The parts the expenses are the sum of, each as it enters the sum.
{if(Výnosová metoda.Daň)}
	– daň z nemovitosti:	[Výnosová metoda.Daň|-0] Kč
{endif}
{if(Výnosová metoda.Pojištění cena)}
	– pojištění{if(Výnosová metoda.Pojištění typ)} ([Výnosová metoda.Pojištění|2] % z reprodukční hodnoty [Výnosová metoda.Výdaje základ|-0] Kč){endif}:	[Výnosová metoda.Pojištění cena|-0] Kč
{endif}
{if(Výnosová metoda.Odpisy cena)}
	– odpisy vyjadřující „střádací funkci“{if(Výnosová metoda.Odpisy typ)} ([Výnosová metoda.Odpisy|2] % z reprodukční hodnoty [Výnosová metoda.Výdaje základ|-0] Kč){endif}:	[Výnosová metoda.Odpisy cena|-0] Kč
{endif}
{if(Výnosová metoda.Údržba)}
	– běžná údržba a správa:	[Výnosová metoda.Údržba|-0] Kč
{endif}
{if(Výnosová metoda.Ostatní výdaje)}
	– ostatní{if(Výnosová metoda.Ostatní výdaje popis)} ([Výnosová metoda.Ostatní výdaje popis]){endif}:	[Výnosová metoda.Ostatní výdaje|-0] Kč
{endif}
	Čistý výnos za rok:	[Výnosová metoda.Výnos|-0] Kč
	Míra kapitalizace:	[Výnosová metoda.Kapitalizace|2] %
@keep
	**Výnosová hodnota:**	**[Výnosová metoda.Výnosová hodnota|-] Kč**
@tabs
{if(Výnosová metoda.Popis)}
[Výnosová metoda.Popis]
{endif}
{endif}
{if(Is výnosová hodnota budoucí)}
@h2 Výnosová hodnota – budoucí stav
{if(Výnosová metoda F.Výnosy)}
@table 3600 5200 7300 9400
| **Prostor** | **Plocha (m2)** | **Nájem měsíčně** | **Nájem ročně** |
| {for(v, Výnosová metoda F.Výnosy)}[Název]{if(Podlaží)}, [Podlaží]{endif} | [Plocha|2] | [Měsíční nájem|-] | [Roční nájem|-] |
@endtable
{endfor}
{endif}
@tabs 600 6400 9600r
@hang 6400
	Hrubý výnos:	[Výnosová metoda F.Hrubý výnos|-] Kč
{if(Výnosová metoda F.Ztráta nájemného)}
	Ztráta nájemného:	[Výnosová metoda F.Ztráta nájemného|2] %
{endif}
	Upravený hrubý výnos:	[Výnosová metoda F.Hrubý výnos celkem|-] Kč
	Výdaje:	[Výnosová metoda F.Výdaje celkem|-0] Kč
; The parts the expenses are the sum of, each as it enters the sum.
{if(Výnosová metoda F.Daň)}
	– daň z nemovitosti:	[Výnosová metoda F.Daň|-0] Kč
{endif}
{if(Výnosová metoda F.Pojištění cena)}
	– pojištění{if(Výnosová metoda F.Pojištění typ)} ([Výnosová metoda F.Pojištění|2] % z reprodukční hodnoty [Výnosová metoda F.Výdaje základ|-0] Kč){endif}:	[Výnosová metoda F.Pojištění cena|-0] Kč
{endif}
{if(Výnosová metoda F.Odpisy cena)}
	– odpisy vyjadřující „střádací funkci“{if(Výnosová metoda F.Odpisy typ)} ([Výnosová metoda F.Odpisy|2] % z reprodukční hodnoty [Výnosová metoda F.Výdaje základ|-0] Kč){endif}:	[Výnosová metoda F.Odpisy cena|-0] Kč
{endif}
{if(Výnosová metoda F.Údržba)}
	– běžná údržba a správa:	[Výnosová metoda F.Údržba|-0] Kč
{endif}
{if(Výnosová metoda F.Ostatní výdaje)}
	– ostatní{if(Výnosová metoda F.Ostatní výdaje popis)} ([Výnosová metoda F.Ostatní výdaje popis]){endif}:	[Výnosová metoda F.Ostatní výdaje|-0] Kč
{endif}
	Čistý výnos za rok:	[Výnosová metoda F.Výnos|-0] Kč
	Míra kapitalizace:	[Výnosová metoda F.Kapitalizace|2] %
@keep
	**Výnosová hodnota:**	**[Výnosová metoda F.Výnosová hodnota|-] Kč**
@tabs
{endif}
; ---- Recapitulation ----------------------------------------------------------
@h2 Rekapitulace a obvyklá cena
@tabs 600 6400 9600r
@hang 6400
; Each cost value with the parts it is the sum of, in whole crowns; the
; sum is rounded to tens of crowns.
{if(Rekapitulace.Věcná hodnota)}
\tVěcná hodnota stávající:\t[Rekapitulace.Věcná hodnota|-] Kč
{if(Rekapitulace.VH stavby)}
\t– stavba:\t[Rekapitulace.VH stavby|-0] Kč
{endif}
{if(Rekapitulace.VH ostatní)}
\t– příslušenství a ostatní stavby:\t[Rekapitulace.VH ostatní|-0] Kč
{endif}
{if(Rekapitulace.VH pozemku)}
\t– pozemky:\t[Rekapitulace.VH pozemku|-0] Kč
{endif}
{endif}
{if(IsBS)}{if(Rekapitulace.Věcná hodnota budoucí)}
\tVěcná hodnota budoucí:\t[Rekapitulace.Věcná hodnota budoucí|-] Kč
{if(Rekapitulace.VH stavby budoucí)}
\t– stavba:\t[Rekapitulace.VH stavby budoucí|-0] Kč
{endif}
{if(Rekapitulace.VH ostatní budoucí)}
\t– příslušenství a ostatní stavby:\t[Rekapitulace.VH ostatní budoucí|-0] Kč
{endif}
{if(Rekapitulace.VH pozemku budoucí)}
\t– pozemky:\t[Rekapitulace.VH pozemku budoucí|-0] Kč
{endif}
{endif}{endif}
{if(Rekapitulace.Věcná hodnota)}
\tVěcná hodnota je součet uvedených částí zaokrouhlený na desítky Kč.
{endif}
{if(Rekapitulace.Porovnávací hodnota)}
\tPorovnávací hodnota:\t[Rekapitulace.Porovnávací hodnota|-] Kč
\tPorovnávací hodnota je zaokrouhlena na celé tisíce Kč.
{endif}
{if(Rekapitulace.Porovnávací hodnota budoucí)}
\tPorovnávací hodnota budoucí:\t[Rekapitulace.Porovnávací hodnota budoucí|-] Kč
\tPorovnávací hodnota budoucí je zaokrouhlena na celé tisíce Kč.
{endif}
{if(Rekapitulace.Výnosová hodnota)}
\tVýnosová hodnota:\t[Rekapitulace.Výnosová hodnota|-] Kč
{endif}
{if(Rekapitulace.Výnosová hodnota budoucí)}
\tVýnosová hodnota budoucí:\t[Rekapitulace.Výnosová hodnota budoucí|-] Kč
{endif}
@empty
@keep
\t**Obvyklá cena – stávající stav:**\t**[Rekapitulace.Obvyklá cena stávající|-] Kč**
{if(Rekapitulace.Obvyklá cena budoucí)}
\t**Obvyklá cena – budoucí stav:**\t**[Rekapitulace.Obvyklá cena budoucí|-] Kč**
{endif}
{if(Rekapitulace.Obchodovatelnost txt)}
\tObchodovatelnost:\t[Rekapitulace.Obchodovatelnost txt]
{endif}
@tabs
; The unit price of the counted area as the recapitulation page gives it:
; the usual price it starts from, each deduction, the adjusted price and
; the area it is divided by (a flat deducts no outdoor works).
{if(Rekapitulace.JCZP Jednotkova cena)}
@h3 Cenové ukazatele
@tabs 600 6400 9600r
@hang 6400
{if(IsBS)}
@keep
\tObvyklá cena – budoucí stav:\t[Rekapitulace.JCZP Obvykla cena|-] Kč
{endif}
{if(not(IsBS))}
@keep
\tObvyklá cena – stávající stav:\t[Rekapitulace.JCZP Obvykla cena|-] Kč
{endif}
{if(Rekapitulace.JCZP Garaze)}
@keep
\t– hodnota garáží, garážových a parkovacích stání:\t[Rekapitulace.JCZP Garaze|-0] Kč
{endif}
{if(not(IsJednotka))}
{if(Rekapitulace.JCZP Venkovni upravy)}
{if(Rekapitulace.JCZP Venkovni upravy sazba)}
@keep
\t– venkovní úpravy a ostatní stavby ([Rekapitulace.JCZP Venkovni upravy sazba|2] % obvyklé ceny):\t[Rekapitulace.JCZP Venkovni upravy|-0] Kč
{endif}
{if(not(Rekapitulace.JCZP Venkovni upravy sazba))}
@keep
\t– venkovní úpravy a ostatní stavby:\t[Rekapitulace.JCZP Venkovni upravy|-0] Kč
{endif}
{endif}
{if(Rekapitulace.JCZP Pozemky)}
@keep
\t– obvyklá cena pozemků:\t[Rekapitulace.JCZP Pozemky|-0] Kč
{endif}
{endif}
{if(IsJednotka)}
{if(Rekapitulace.JCZP Pozemky)}
@keep
\t– obvyklá cena předzahrádek:\t[Rekapitulace.JCZP Pozemky|-0] Kč
{endif}
{endif}
@keep
\tUpravená obvyklá cena:\t[Rekapitulace.JCZP Cena|-] Kč
@keep
\tZapočitatelná plocha:\t[Rekapitulace.JCZP Plocha|2] m2
@keep
\tJednotková cena započitatelné plochy:\t[Rekapitulace.JCZP Jednotkova cena|2] Kč/m2
\t(bez vlivu garáží, pozemků, ostatních staveb a venkovních úprav)
@tabs
{endif}
{if(Rekapitulace.Zdůvodnění obvyklé ceny)}
@h3 Zdůvodnění obvyklé ceny
[Rekapitulace.Zdůvodnění obvyklé ceny]
{endif}
; ---- 4. Closing ---------------------------------------------------------------
@h1 4. Závěr
Obvyklá cena nemovitosti ke dni {if(Datum započtení)}[Datum započtení]{endif} činí
@c **[Rekapitulace.Obvyklá cena stávající|-] Kč**
@c slovy: [Rekapitulace.Obvyklá cena stávající|W] korun českých
@empty
{if(Datum vyhotovení)}
{if(Mesto znalce)}[Mesto znalce], {endif}dne [Datum vyhotovení]
{endif}
@empty
@empty
@tabs 6000
\t.........................................
\t[Jmeno znalce]
@tabs
; ---- Documents and photo sheets ---------------------------------------------
{if(Podklady.Podklady)}
@page
@h1 Podklady a přílohy
{if(Podklady seznam)}
[Podklady seznam]
{endif}
@tabs 600 9600r
{for(d, Podklady.Podklady)}
{if(Text)}
\t[Text]{if(Příloha)}\t[Počet stran] str.{endif}
{endif}
{endfor}
@tabs
; Only photo sheets print here (a document attachment is listed above);
; a sheet holds one layout, so at most one of these includes it.
{for(d, Podklady.Podklady)}
{for(f, Soubory)}
{if(IsDruhFoto1)}
{include(QZ Fotodokumentace)}
{endif}
{if(IsDruhFoto2)}
{include(QZ Fotodokumentace)}
{endif}
{if(IsDruhFoto3)}
{include(QZ Fotodokumentace)}
{endif}
{if(IsDruhFoto33)}
{include(QZ Fotodokumentace)}
{endif}
{if(IsDruhFoto4)}
{include(QZ Fotodokumentace)}
{endif}
{if(IsDruhFoto5)}
{include(QZ Fotodokumentace)}
{endif}
{if(IsDruhFoto6)}
{include(QZ Fotodokumentace)}
{endif}
{if(IsDruhFoto8)}
{include(QZ Fotodokumentace)}
{endif}
{endfor}
{endfor}
{endif}
{endtemplate}
