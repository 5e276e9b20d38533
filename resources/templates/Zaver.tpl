@template Zaver
; The closing: the valuer's text, place and date, signature and the
; expert's clause (the valuer's options through ZnalecFce).
{if(Chapter new page)}
@page
@h1 IV. Závěr
{else}
@h1 IV. Závěr
{endif}
; A line of its own (a no-break space) after the heading, so that the
; heading's paragraph ends where the chosen heading ends.
 
{if(Závěrečný text)}
[Závěrečný text]
@empty
{endif}
{func(ZnalecFce)}
V [Město v 6 pádě] dne [Datum vyhotovení]
@empty
@empty
@tabs 6000
\t.........................................
; The valuer as the options' user page names him; "Vypracoval", when set, instead.
\t{if(Vypracoval)}[Vypracoval]{endif}{if(not(Vypracoval))}{if(Znalec.Titul pred)}[Znalec.Titul pred] {endif}[Znalec.Jmeno] [Znalec.Prijmeni]{endif}
@tabs
{if(Seznam příloh)}
@h2 Seznam příloh
[Seznam příloh]
{endif}
{if(Znalecká doložka)}
@h2 Znalecká doložka
[Znalecká doložka]
{endif}
{endtemplate}
