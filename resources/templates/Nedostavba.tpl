@template Nedostavba
; The adjustment of an unfinished structure (NedostavbaFce on the stack, the
; input's "Nedostavba").
@h3 Úprava ceny nedokončené stavby
{if(Konstrukce)}
@tabs 600 5600r 7600r 9600r
\t//Konstrukce//\t//Podíl %//\t//Rozestavěnost %//\t//Chybí %//
{for(nidx, Konstrukce)}
\t[Nazev konstrukce]\t[Podil K|2]\t[Rozest K|2]\t[Soucin|2]
{endfor}
@tabs
{endif}
@tabs 600 6400 9600r
@hang 6400
\tCena před úpravou:\t[Nedostavba.Vychozi cena|-] Kč
\tNedokončené konstrukce celkem:\t[Procento R|2] %
\tKoeficient dokončenosti:\t[Koeficient R|4]
\tCena po úpravě:\t[Nova cena|-] Kč
@tabs
{endtemplate}
