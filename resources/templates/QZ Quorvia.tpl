@template QZ Quorvia
; The supervision of a bank estimate, printed while the page "Supervize" is
; open: the estimate's identification and its supervision record
; (DC_QZ_SUPERVIZE, pushed by QZSupervizeFce) with the loan, the
; coefficient of the property and the pledge values. Data on the stack as
; for "QZ Odhad".
@big SUPERVIZE ODHADU
{if(Číslo odhadu)}
@c k odhadu č. [Číslo odhadu]
{endif}
{if(IsSupervize)}
@c interní odhad banky
{endif}
{if(not(IsSupervize))}
@c odhad externího odhadce
{endif}
@h1 1. Identifikace nemovitosti
{include(QZ Identifikace)}
{func(QZSupervizeFce)}
@h1 2. Úvěr
@tabs 3400
{if(Číslo supervize)}
Číslo supervize:\t[Číslo supervize]
{endif}
{if(Klientské číslo)}
Klientské číslo:\t[Klientské číslo]
{endif}
{if(Výše úvěru)}
Výše úvěru:\t[Výše úvěru|-] Kč
{endif}
{if(Typ úvěru txt)}
Typ úvěru:\t[Typ úvěru txt]
{endif}
{if(Účel txt)}
Účel úvěru:\t[Účel txt]
{endif}
{if(Forma užívání txt)}
Forma užívání:\t[Forma užívání txt]
{endif}
@tabs
@h1 3. Zástavní hodnota
@tabs 600 6400 9600r
@hang 6400
\tObvyklá cena – stávající stav:\t[Rekapitulace.Obvyklá cena stávající|-] Kč
{if(Rekapitulace.Obvyklá cena budoucí)}
\tObvyklá cena – budoucí stav:\t[Rekapitulace.Obvyklá cena budoucí|-] Kč
{endif}
\tKoeficient nemovitosti:\t[Koeficient nemovitosti|2]
{if(Zástavní hodnota stávající)}
@keep
\t**Zástavní hodnota – stávající stav:**\t**[Zástavní hodnota stávající|-] Kč**
{endif}
{if(Zástavní hodnota stávající varianta)}
\tZástavní hodnota – stávající stav, varianta:\t[Zástavní hodnota stávající varianta|-] Kč
{endif}
{if(Zástavní hodnota budoucí)}
\t**Zástavní hodnota – budoucí stav:**\t**[Zástavní hodnota budoucí|-] Kč**
{endif}
{if(Zástavní hodnota budoucí varianta)}
\tZástavní hodnota – budoucí stav, varianta:\t[Zástavní hodnota budoucí varianta|-] Kč
{endif}
{if(Zástavní hodnota minimální)}
\tZástavní hodnota minimální:\t[Zástavní hodnota minimální|-] Kč
{endif}
@tabs
{if(Zdůvodnění koeficientu)}
@h3 Zdůvodnění koeficientu
[Zdůvodnění koeficientu]
{endif}
{if(Poznámky)}
@h3 Poznámky
[Poznámky]
{endif}
@h1 4. Závěr
@tabs 3400
{if(Prohlídku provedl datum)}
Prohlídka provedena:\t[Prohlídku provedl datum]
{endif}
{if(Supervizi provedl datum)}
Supervize provedena:\t[Supervizi provedl datum]
{endif}
{if(Technik)}
Supervizi provedl:\t[Technik]
{endif}
{if(Schvalovatel)}
Supervizi schválí:\t[Schvalovatel]
{endif}
@tabs
@empty
@empty
@tabs 6000
\t.........................................
\t{if(Technik)}[Technik]{endif}{if(not(Technik))}[Jmeno znalce]{endif}
@tabs
{endtemplate}
