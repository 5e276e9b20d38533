@template Zaver
; The closing: the valuer's text, place and date, signature and the
; expert's clause (the valuer's options through ZnalecFce).
{if(Chapter new page)}
@page
@h1 IV. Závěr
{endif}{if(not(Chapter new page))}
@h1 IV. Závěr
{endif}
{if(Závěrečný text)}
[Závěrečný text]
{endif}
{func(ZnalecFce)}
@empty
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
