@template Porosty
; Ocenění trvalých porostů (výsledek DC_POROSTY_V; paragrafy po druzích).
{if(Metodika)}
Ocenění trvalých porostů podle {include(Vyhlaska predpis)}.
{endif}
@tabs 600 6400 9600r
{if(Is ovocne)}
\tOvocné dřeviny (§ [Par ovocne]):\t[Cena ovocne|-] Kč
{endif}
{if(Cena vinice)}
\tVinice (§ [Par vinice]):\t[Cena vinice|-] Kč
{endif}
{if(Cena chmelnice)}
\tChmelnice (§ [Par chmelnice]):\t[Cena chmelnice|-] Kč
{endif}
{if(Cena okrasne)}
\tOkrasné rostliny (§ [Par okrasne]):\t[Cena okrasne|-] Kč
{endif}
{if(Cena lesni)}
\tLesní porosty (§ [Par lesni L]):\t[Cena lesni|-] Kč
{endif}
{if(Cena male lesni)}
\tPorosty mimo les (§ [Par male lesni]):\t[Cena male lesni|-] Kč
{endif}
{if(Is KP)}
\tKoeficient prodejnosti Kp (příloha č. [PKP]):\t[New KP|4]
{endif}
@tabs
{if(USED VPODIL)}{func(VPodilFce)}{include(Vlastnicky podil)}{endif}
{if(Upozorneni)}
//[Upozorneni]//
{endif}
{endtemplate}
