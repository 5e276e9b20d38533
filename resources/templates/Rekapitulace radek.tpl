@template Rekapitulace radek
; One object's line of a recapitulation; a flat's price in words when
; "All flats in words" asks for it. An object that cannot be valued says so
; in place of a price; one valued on its own says so beside its price.
@tabs 600 9600r
{if(IsItemNeoceneno)}
\t{if(First num)}{[^s,o]}{else}[o].{endif} [OBJECT_NAME]\tnelze ocenit
{else}
{if(IsItemSamostatne)}
\t{if(First num)}{[^s,o]}{else}[o].{endif} [OBJECT_NAME] (oceněno samostatně)\t[CenaItem|-] Kč
{else}
\t{if(First num)}{[^s,o]}{else}[o].{endif} [OBJECT_NAME]\t[CenaItem|-] Kč
{endif}
{endif}
@tabs
{if(All flats in words)}{if(IsItemByt)}
\tslovy: [CenaItem|W] korun českých
{endif}{endif}
{endtemplate}
