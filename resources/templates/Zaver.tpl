@template Zaver
; The closing: the valuer's text, place and date, signature and the
; expert's clause (the valuer's options through ZnalecFce).
@page
@h1 D. Závěr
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
\t[Vypracoval]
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
