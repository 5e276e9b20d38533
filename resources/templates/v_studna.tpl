@template Studna
; Ocenění studny (výsledek DC_STUDNA_V).
{if(Metodika)}
Ocenění podle § [PARAGRAF] {include(Vyhlaska predpis)}
{endif}
@tabs 600 6400 9600r
\tDruh studny:\t[NAZEV TYPU STUDNY]
\tKód klasifikace:\t[KOD SKP]
{if(IS KOPANA)}
\tHloubka kopané části:\t[ZBYT HLOUBKA|2jm]
{endif}
{if(IS VRTANA)}
\tHloubka vrtané části:\t[VRT HLOUBKA|2jm]
{endif}
\tZákladní cena:\t[ZAKLADNI CENA|-] Kč
{if(IS EL PUMPA)}
\tElektrické čerpadlo:\t[EL PUMPA CENA|-] Kč
{endif}
{if(IS MAN PUMPA)}
\tRuční čerpadlo:\t[MAN PUMPA CENA|-] Kč
{endif}
\tKoeficient K5:\t[K5|4]
{if(IS KI)}
\tKoeficient Ki (příloha č. [PKI]):\t[KI|4]
{endif}
{if(IS KP)}
\tKoeficient Kp (příloha č. [PKP]):\t[KP|4]
{endif}
{if(IS KKP)}
\tKoeficient prodejnosti podle [PAR KKP]:\t[OKP|4]
{endif}
\tCena upravená:\t[U CENA|-] Kč
@tabs
{if(USED OPOTREBENI)}{func(OpotrebeniFce1)}{include(Opotrebeni)}{endif}
{if(USED PAMATKA)}{func(PamatkaFce)}{include(Pamatka)}{endif}
{if(USED RADON)}{func(RadonFce)}{include(Radon)}{endif}
{if(USED VPODIL)}{func(VPodilFce)}{include(Vlastnicky podil)}{endif}
{if(Upozorneni)}
//[Upozorneni]//
{endif}
{endtemplate}
