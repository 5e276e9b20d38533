@template Radon
; The deduction for radon risk (RadonFce on the stack).
@h3 Srážka za radonové riziko
{if(Radon.Popis)}
[Radon.Popis]
{endif}
@tabs 600 6400 9600r
@hang 6400
\tCena před srážkou:\t[Radon V cena|-] Kč
\tSrážka:\t-[Radon srazka|-] Kč
\tCena po srážce:\t[Radon U cena|-] Kč
@tabs
{endtemplate}
