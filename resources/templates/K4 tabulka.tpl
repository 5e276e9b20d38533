@template K4 tabulka
; The computation of the equipment coefficient K4, always printed.
@h3 Výpočet koeficientu vybavení stavby K4
@table 3400 5000 6200 7400 8400 9600
| **Konstrukce** | **Vybavení** | **Podíl %** | **Obj. podíl** | **Koef.** | **Upr. podíl** |
| {for(r, K4 table.Tabulka vybavení)}[Název] | [S] | [P|0] | [OP|4] | [K|2] | [UP|4]{endfor} |
@endtable
@tabs 600 6400 9600r
\tSoučet upravených podílů:\t[K4 table.Součet podílů|4]
\tKoeficient vybavení K4:\t[K4|4]
{if(Is vetsi K4)}
\tKoeficient K4 byl omezen na horní mez.
{endif}
{if(Is mensi K4)}
\tKoeficient K4 byl omezen na dolní mez.
{endif}
@tabs
{endtemplate}
