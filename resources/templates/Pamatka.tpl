@template Pamatka
; The adjustment of a cultural monument (PamatkaFce on the stack).
@h3 Úprava ceny kulturní památky
@tabs 600 6400 9600r
@hang 6400
\tCena před úpravou:\t[Pamatka.Vychozi cena|-] Kč
{if(IS KOEF)}
\tKoeficient K6:\t[K6|2]
\tKoeficient K7:\t[K7|2]
{endif}
{if(IS NAKLADY)}
\tNáklady na obnovení:\t[Pamatka.Naklady na obnoveni|-] Kč
{endif}
{if(PREDMETY CELKEM)}
\tUmělecké předměty celkem:\t[PREDMETY CELKEM|-] Kč
{endif}
\tCena po úpravě:\t[NOVA CENA|-] Kč
{if(IS NARODNI)}
\tNárodní kulturní památka se oceňuje bez odpočtu opotřebení.
{endif}
@tabs
{endtemplate}
