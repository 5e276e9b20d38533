@template Rybnik
; Ocenění rybníka nebo vodní nádrže (výsledek DC_RYBNIK_V): the land under
; the water, the structures with the coefficients that adjust them, and the
; price of the whole (the input's "Cena").
{if(Metodika)}
Ocenění podle § [Paragraf] {include(Vyhlaska predpis)}
{endif}
@tabs 600 6400 9600r
@hang 6400
\tDruh plochy:\t[Typ plochy nazev]
{if(Rozloha)}
\tRozloha:\t[Rozloha|2jm2]
{endif}
\tCena pozemku pod vodní plochou ([Jed cena pozemku|2jKč/m2]):\t[Cena pozemku|-] Kč
{if(Is KKP)}
\tKoeficient prodejnosti podle [Par KKP]:\t× [KP|4]
\tCena pozemku upravená:\t[UCena pozemku|-] Kč
; The valuer's correction and its justification, as a building's.
{func(KorekceKPFce)}
{if(Korekce KP)}
\tKorekce koeficientu Kp znalcem:\t[Korekce KP|1] %
{endif}
{if(Zduvodneni)}
@tabs
Zdůvodnění korekce koeficientu Kp:
[Zduvodneni]
@tabs 600 6400 9600r
@hang 6400
{endif}
{endif}
{if(Is nadrz)}
\tTyp hráze:\t[Typ hraze nazev]
\tHráz ([Objem hraze|2jm3] × [Jed cena hraze|2jKč/m3]):\t[Cena hraze|-] Kč
{if(Is kbel)}
\tCena výpusti:\t[Cena kbel|-] Kč
{endif}
{if(Is preliv)}
\tCena přelivu:\t[Cena preliv|-] Kč
{endif}
{if(Cena stok)}
\tCena stok:\t[Cena stok|-] Kč
{endif}
\tReprodukční cena:\t[Reprodukcni cena|-] Kč
\tKoeficient stáří a stavu KR1:\t[KR1|2]
\tKoeficient významu KR2:\t[KR2|2]
{if(Is KR3)}
\tKoeficient zazemnění KR3:\t[KR3|2]
{endif}
{if(Is rybnik)}
\tKoeficienty KR4 až KR9:\t[KR4|2] × [KR5|2] × [KR6|2] × [KR7|2] × [KR8|2] × [KR9|2]
{endif}
{if(Is KI)}
\tKoeficient Ki (příloha č. [PKI]):\t[KI|4]
{endif}
{if(Is KKP)}
\tKoeficient prodejnosti podle [Par KKP]:\t× [KP|4]
{endif}
\tCena staveb upravená:\t[Upravena cena|-] Kč
{endif}
@tabs
{if(USED VPODIL)}{func(VPodilFce)}{include(Vlastnicky podil)}{endif}
@tabs 600 6400 9600r
@hang 6400
@keep
\t**Cena rybníka celkem**\t**[Cena|-] Kč**
@tabs
{endtemplate}
