@template VBremena
; Ocenění věcného břemene (výsledek DC_VECNA_BREMENA_V): the yearly benefit
; from the rents or prices it comes from, times the years, then the
; ownership share and the sign; the price is the result's "Cena".
@tabs 600 6400 9600r
@hang 6400
\tDruh břemene:\t[Druh bremene text]
{if(Is VB4)}
\tObvyklé nájemné{if(Is VB2)} (úrok z obvyklé ceny){endif}:\t[SO cena|-] Kč
{if(Is VB3)}
\tSjednané nájemné:\t[SS cena|-] Kč
{endif}
{if(Is O2)}
\tPoužito sjednané nájemné, dvě třetiny obvyklého nájemného je nepřevyšují:\t[MCena|-] Kč
{else}
\tPoužito obvyklé nájemné:\t[MCena|-] Kč
{endif}
\tOmezení vlastníka:\t[Omezeni] %
{endif}
{if(Is VB6)}
\tBřemeno je oceněno paušální částkou.
{else}
; The duration as the valuer chose it, with the multiplier counted: an
; indefinite easement has no years of its own.
{if(Is dozivoti)}
\tBřemeno je zřízeno na dobu dožití oprávněného (násobek [Doba trvani bremene]).
{else}
{if(Is neurcito)}
\tDoba trvání:\tna neurčito, násobek [Doba trvani bremene]
{else}
; The years entered, and the multiplier they give where the cap cuts them.
\tDoba trvání:\t[Počet let] [Počet let|rok,roky,let]
{if(Is max)}
\tNásobek ročního užitku:\t[Doba trvani bremene] (počítá se nejvýše 5 let)
{endif}
{endif}
{endif}
\tRoční užitek:\t[Rocni uzitek|-] Kč
{endif}
\tCena břemene:\t[Bremeno|-] Kč
@tabs
{if(USED VPODIL)}{func(VPodilFce)}{include(Vlastnicky podil)}{endif}
@tabs 600 6400 9600r
@hang 6400
{if(Is negative)}
\tBřemeno snižuje cenu zatížené nemovitosti.
{endif}
{if(Is samostatne)}
\tBřemeno je oceněno samostatně, do ceny celkem se nezapočítává.
{endif}
@keep
\t**Cena věcného břemene**\t**[Cena|-] Kč**
@tabs
{endtemplate}
