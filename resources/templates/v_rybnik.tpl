@template Rybnik
; Ocenění rybníka nebo vodní nádrže (výsledek DC_RYBNIK_V).
{if(Metodika)}
Ocenění podle § [Paragraf] {include(Vyhlaska predpis)}
{endif}
@tabs 600 6400 9600r
\tDruh plochy:\t[Typ plochy nazev]
\tRozloha:\t[Rozloha|2jm2]
\tCena pozemku pod vodní plochou:\t[Jed cena pozemku|2jKč/m2] = [Cena pozemku|-] Kč
\tTyp hráze:\t[Typ hraze nazev]
\tObjem hráze:\t[Objem hraze|2jm3]
\tCena hráze:\t[Cena hraze|-] Kč
{if(Is preliv)}
\tCena přelivu:\t[Cena preliv|-] Kč
{endif}
{if(Cena stok)}
\tCena stok:\t[Cena stok|-] Kč
{endif}
\tReprodukční cena:\t[Reprodukcni cena|-] Kč
\tCena upravená:\t[Upravena cena|-] Kč
{if(Is KI)}
\tKoeficient Ki (příloha č. [PKI]):\t[KI|4]
{endif}
{if(Is KP)}
\tKoeficient Kp (příloha č. [PKP]):\t[KP|4]
{endif}
@tabs
{if(USED VPODIL)}{func(VPodilFce)}{include(Vlastnicky podil)}{endif}
{endtemplate}
