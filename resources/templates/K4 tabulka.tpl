@template K4 tabulka
; The computation of the equipment coefficient K4 from the equipment table,
; printed when K4 comes from the table (not when the valuer entered it).
; One table row for each construction: the loop starts in the first cell of
; the row and ends after the table, so that each pass copies a whole row.
{if(Is compute K4)}
@h3 Výpočet koeficientu vybavení stavby K4
@table 3400 5000 6200 7400 8400 9600
| **Konstrukce** | **Vybavení** | **Podíl %** | **Obj. podíl %** | **Koef.** | **Upr. podíl %** |
| {for(r, K4 table.Tabulka vybavení)}[Název] | [Druh] | [P|0] | [OP|2] | [K|2] | [UP|2] |
@endtable
{endfor}
@tabs 600 6400 9600r
@hang 6400
\tSoučet upravených podílů:\t[K4 table.Součet podílů|2] %
{if(Is vetsi K4)}
\tKoeficient K4 byl omezen na horní mez.
{endif}
{if(Is mensi K4)}
\tKoeficient K4 byl omezen na dolní mez.
{endif}
\tKoeficient vybavení K4:\t[K4|4]
@tabs
{endif}
{endtemplate}
