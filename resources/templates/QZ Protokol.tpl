@template QZ Protokol
; The protocol of the state of a building under construction. Data on the
; stack: the print options, the estimate (DC_QZ_ODHAD), the protocol item
; (DC_QZ_PROTOKOLY_ITEM) and the protocol view (DC_QZ_PROTOKOL_V) on top.
@big PROTOKOL O STAVU STAVBY
{if(Číslo protokolu)}
@c č. [Číslo protokolu]{if(Číslo odhadu)} k odhadu č. [Číslo odhadu]{endif}
{endif}
@empty
@tabs 3400
{if(Klient)}
Klient:\t[Klient]
{endif}
{if(Klientské číslo)}
Klientské číslo:\t[Klientské číslo]
{endif}
{if(Odhadce)}
Vyhotovil:\t[Odhadce]{if(Vyhotovil txt)} ([Vyhotovil txt]){endif}
{endif}
{if(Předmět ocenění txt)}
Předmět ocenění:\t[Předmět ocenění txt]
{endif}
{if(Typ ocenění txt)}
Typ ocenění:\t[Typ ocenění txt]
{endif}
@tabs
@h2 Umístění
@tabs 3400
{if(Obec txt)}
Obec:\t[Obec txt]{if(Typ obce txt)} ([Typ obce txt]){endif}
{endif}
{if(Ulice)}
Ulice:\t[Ulice]{if(ČP)} [ČP]{if(ČO)}/[ČO]{endif}{endif}{if(not(ČP))}{if(ČO)} [ČO]{endif}{endif}
{endif}
{if(Katastrální území txt)}
Katastrální území:\t[Katastrální území txt]
{endif}
{if(Okres txt)}
Okres:\t[Okres txt]
{endif}
{if(Kraj txt)}
Kraj:\t[Kraj txt]
{endif}
{if(Zastavěné pozemky)}
Pozemky:\t[Zastavěné pozemky]
{endif}
@tabs
@h2 Termíny
@tabs 3400
{if(Datum prohlídky)}
Datum prohlídky:\t[Datum prohlídky]
{endif}
{if(Datum zahájení)}
Zahájení stavby:\t[Datum zahájení]
{endif}
{if(Datum dokončení)}
Předpokládané dokončení:\t[Datum dokončení]
{endif}
{if(Datum foto)}
Datum pořízení fotografií:\t[Datum foto]
{endif}
{if(Datum vyhotovení)}
Protokol vyhotoven dne:\t[Datum vyhotovení]
{endif}
@tabs
; The total completion closes the table of the constructions, in its
; columns; without constructions it stands on its own line.
{if(Konstrukce)}
@h2 Rozestavěnost konstrukcí
@table 4400 7000 9400
| **Konstrukce** | **Podíl (%)** | **Provedeno (%)** |
| {for(k, Konstrukce)}[Název] | [Podíl|2] | [Rozestavěnost|2] |
@endtable
{endfor}
@table 4400 7000 9400
| **Celková rozestavěnost** | | **[Celková rozestavěnost|0] %** |
@endtable
{endif}
{if(not(Konstrukce))}
@tabs 600 6400 9600r
@keep
\t**Celková rozestavěnost:**\t**[Celková rozestavěnost|0] %**
@tabs
{endif}
@h2 Náklady a cena
@tabs 600 6400 9600r
@hang 6400
{if(Náklady)}
\tNáklady stavby:\t[Náklady|-] Kč
{endif}
{if(Prostavěno)}
\tProstavěno:\t[Prostavěno|-] Kč
{endif}
{if(Obvyklá cena)}
\t**Obvyklá cena:**\t**[Obvyklá cena|-] Kč**
{endif}
@tabs
{if(Stav odpovídá nákladům popis)}
[Stav odpovídá nákladům popis]
{endif}
{if(Rozdíly od projektu)}
Rozdíly od projektu: [Rozdíly od projektu]
{endif}
{if(Poznámka)}
Poznámka: [Poznámka]
{endif}
{if(Foto 1)}
@page
@h2 Fotodokumentace
@grid 4650 9300
| \pic(4400,3300,Foto 1) | \pic(4400,3300,Foto 2) |
| [PPopis1] | [PPopis2] |
@endtable
{if(Foto 3)}
@grid 4650 9300
| \pic(4400,3300,Foto 3) | \pic(4400,3300,Foto 4) |
| [PPopis3] | [PPopis4] |
@endtable
{endif}
{endif}
{endtemplate}
