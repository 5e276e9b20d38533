@template Pozemek
; Ocenění pozemků (výsledek DC_POZEMKY_V).
{if(Metodika)}
Ocenění pozemků podle {include(Vyhlaska predpis)}
{endif}
@tabs 600 6400 9600r
{if(Stav1)}
\tStavební pozemky podle § [PAR ST]
@tabs 600 4600 9600r
{for(r, Stav1)}
\t[Typ str]{if(Jmeno)} [Jmeno]{endif}{if(Parcela)}, parc. č. [Parcela]{endif}\t[Rozloha|2jm2] × [Jcena|2jKč/m2]\t[Item cena|-] Kč
{endfor}
@tabs 600 6400 9600r
{endif}
{if(Stav2)}
@tabs 600 4600 9600r
{for(r, Stav2)}
\t[Typ str]{if(Jmeno)} [Jmeno]{endif}{if(Parcela)}, parc. č. [Parcela]{endif}\t[Rozloha|2jm2] × [Jcena|2jKč/m2]\t[Item cena|-] Kč
{endfor}
@tabs 600 6400 9600r
{endif}
{if(Stav3)}
@tabs 600 4600 9600r
{for(r, Stav3)}
\t[Typ str]{if(Jmeno)} [Jmeno]{endif}{if(Parcela)}, parc. č. [Parcela]{endif}\t[Rozloha|2jm2] × [Jcena|2jKč/m2]\t[Item cena|-] Kč
{endfor}
@tabs 600 6400 9600r
{endif}
{if(Zem)}
\tZemědělské pozemky podle § [PAR ZEM]
@tabs 600 4600 9600r
{for(r, Zem)}
\t{if(Jmeno)}[Jmeno]{endif}{if(Parcela)}{if(Jmeno)}, {endif}parc. č. [Parcela]{endif}\t[Rozloha|2jm2] × [UC|2jKč/m2]\t[Item cena|-] Kč
{endfor}
@tabs 600 6400 9600r
{if(Is zem srazky)}
\tSrážky a přirážky k ceně zemědělských pozemků:\t[Zem srazka|2] %
{endif}
\tCena zemědělských pozemků:\t[Zem cena|-] Kč
{endif}
{if(Les)}
\tLesní pozemky podle § [PAR LES]
@tabs 600 4600 9600r
{for(r, Les)}
\t{if(Jmeno)}[Jmeno]{endif}{if(Parcela)}{if(Jmeno)}, {endif}parc. č. [Parcela]{endif}\t[Rozloha|2jm2] × [UC|2jKč/m2]\t[Item cena|-] Kč
{endfor}
@tabs 600 6400 9600r
{if(Is les srazky)}
\tSrážky a přirážky k ceně lesních pozemků:\t[Les srazka|2] %
{endif}
\tCena lesních pozemků:\t[Les cena|-] Kč
{endif}
{if(Jine)}
\tOstatní pozemky podle § [PAR OST]
@tabs 600 4600 9600r
{for(r, Jine)}
\t[Typ str]{if(Jmeno)} [Jmeno]{endif}{if(Parcela)}, parc. č. [Parcela]{endif}\t[Rozloha|2jm2] × [Jcena|2jKč/m2]\t[Item cena|-] Kč
{endfor}
@tabs 600 6400 9600r
{endif}
{if(Vodni)}
\tPozemky pod vodní plochou podle § [PAR RYB]
@tabs 600 4600 9600r
{for(r, Vodni)}
\t[Typ str]{if(Jmeno)} [Jmeno]{endif}{if(Parcela)}, parc. č. [Parcela]{endif}\t[Rozloha|2jm2] × [Jcena|2jKč/m2]\t[Item cena|-] Kč
{endfor}
@tabs 600 6400 9600r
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
