@template VBremena
; Ocenění věcného břemene (výsledek DC_VECNA_BREMENA_V).
@tabs 600 6400 9600r
\tDruh břemene:\t[Druh bremene text]
{if(Is dozivoti)}
\tBřemeno je zřízeno na dobu dožití oprávněného.
{endif}
{if(not(Is dozivoti))}
\tDoba trvání:\t[Doba trvani bremene] [Doba trvani bremene|rok,roky,let]
{endif}
\tRoční užitek:\t[Rocni uzitek|-] Kč
\tCena břemene:\t[Bremeno|-] Kč
{if(Is negative)}
\tBřemeno snižuje cenu zatížené nemovitosti.
{endif}
@tabs
{if(USED VPODIL)}{func(VPodilFce)}{include(Vlastnicky podil)}{endif}
{endtemplate}
