@template Pozemek
; Ocenění pozemků (výsledek DC_POZEMKY_V).
{if(Metodika)}
Ocenění pozemků podle {include(Vyhlaska predpis)}
{endif}
@tabs 600 6400 9600r
{if(Stav1)}
\tStavební pozemky podle § [PAR ST]
{endif}
{if(Zem)}
\tZemědělské pozemky podle § [PAR ZEM]
{if(Is zem srazky)}
\tSrážky a přirážky k ceně zemědělských pozemků:\t[Zem srazka|2] %
{endif}
\tCena zemědělských pozemků:\t[Zem cena|-] Kč
{endif}
{if(Les)}
\tLesní pozemky podle § [PAR LES]
{if(Is les srazky)}
\tSrážky a přirážky k ceně lesních pozemků:\t[Les srazka|2] %
{endif}
\tCena lesních pozemků:\t[Les cena|-] Kč
{endif}
{if(Jine)}
\tOstatní pozemky podle § [PAR OST]
{endif}
{if(Vodni)}
\tPozemky pod vodní plochou podle § [PAR RYB]
{endif}
{if(Is KP)}
\tKoeficient prodejnosti Kp (příloha č. [PKP]):\t[KP|4]
{endif}
{if(Is KKP)}
\tKoeficient prodejnosti podle [PAR KKP]:\t[OKP|4]
{endif}
@tabs
{if(Pozn zem)}
//[Pozn zem]//
{endif}
{if(USED VPODIL)}{func(VPodilFce)}{include(Vlastnicky podil)}{endif}
{if(Upozorneni)}
//[Upozorneni]//
{endif}
{endtemplate}
