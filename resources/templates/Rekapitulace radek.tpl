@template Rekapitulace radek
; One object's line of a recapitulation; a flat's price in words when
; "All flats in words" asks for it.
@tabs 600 9600r
\t{if(First num)}{[^s,o]}{else}[o].{endif} [OBJECT_NAME]\t[CenaItem|-] Kč
@tabs
{if(All flats in words)}{if(IsItemByt)}
\tslovy: [CenaItem|W] korun českých
{endif}{endif}
{endtemplate}
