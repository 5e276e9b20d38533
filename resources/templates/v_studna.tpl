@template Studna
; Ocenění studny (vstup DC_STUDNA, výsledek DC_STUDNA_V): kopaná část po
; pásmech hloubky, vrtaná část, čerpadla, koeficienty a úpravy ceny v pořadí
; výpočtu; na konci cena zjištěná, tj. "Cena" vstupu.
{if(Metodika)}
Ocenění podle § [PARAGRAF] {include(Vyhlaska predpis)}
{endif}
@tabs 600 6400 9600r
@hang 6400
\tDruh studny:\t[NAZEV TYPU STUDNY]
{if(KOD SKP)}
\tKód klasifikace:\t[KOD SKP]
{endif}
\tCelková hloubka studny:\t[Hloubka|2jm]
{if(IS VRTANA)}
\tProfil vrtané části:\t[Prumer] mm
{endif}
{if(IS KOPANA)}
{if(IS KOMBINOVANA)}
\tHloubka kopané části:\t[Hloubka kop|2jm]
{endif}
{if(not(IS KOMBINOVANA))}
\tHloubka kopané části:\t[Hloubka|2jm]
{endif}
{endif}
@tabs
@h3 Výpočet ceny
@tabs 600 6400 9600r
@hang 6400
{if(IS KOPANA)}
{if(not(IS GREAT FIVE))}
\tKopaná část [ZBYT HLOUBKA|2] m × [JCENA|2] Kč/m:\t[ZBYT CENA|-] Kč
{endif}
{if(IS GREAT FIVE)}
\tKopaná část do 5 m: 5,00 m × [KONST J5|2] Kč/m:\t[KONST C5|-] Kč
{if(IS GREAT TEN)}
\tKopaná část od 5 do 10 m: 5,00 m × [KONST J10|2] Kč/m:\t[KONST C10|-] Kč
\tKopaná část nad 10 m: [ZBYT HLOUBKA|2] m × [JCENA|2] Kč/m:\t[ZBYT CENA|-] Kč
{endif}
{if(not(IS GREAT TEN))}
\tKopaná část nad 5 m: [ZBYT HLOUBKA|2] m × [JCENA|2] Kč/m:\t[ZBYT CENA|-] Kč
{endif}
{endif}
{endif}
{if(VRT HLOUBKA)}
\tVrtaná část [VRT HLOUBKA|2] m × [VRT JCENA|2] Kč/m:\t[VRT CENA|-] Kč
{endif}
{if(IS MAN PUMPA)}
\tRuční čerpadla [Man pumpa] ks × [JCMP|2] Kč:\t[MAN PUMPA CENA|-] Kč
{endif}
{if(IS EL PUMPA)}
\tElektrická čerpadla [El pumpa] ks × [JCEP|2] Kč:\t[EL PUMPA CENA|-] Kč
{endif}
\tZákladní cena:\t[ZAKLADNI CENA|-] Kč
{if(IS KOEF)}
\tKoeficient polohový K5:\t[K5|4]
{endif}
{if(IS KI)}
\tKoeficient změny cen staveb Ki (příloha č. [PKI]):\t[KI|4]
{endif}
{if(IS KP)}
{if(IS KKP)}
\tKoeficient prodejnosti Kp (příloha č. [PKP]):\t[OKP|4]
\tKoeficient prodejnosti Kp upravený znalcem:\t[KP|4]
{endif}
{if(not(IS KKP))}
\tKoeficient prodejnosti Kp (příloha č. [PKP]):\t[KP|4]
{endif}
{endif}
{if(IS SUCHA)}
\tStudna neslouží trvale svému účelu: kopaná studna se oceňuje 20 % ceny, jiná nulovou cenou.
{endif}
\tCena upravená:\t[U CENA|-] Kč
@tabs
{if(USED PAMATKA)}{func(PamatkaFce)}{include(Pamatka)}{endif}
{if(IS SPECIAL OPOTREBENI)}
@tabs 600 6400 9600r
@hang 6400
{if(IS OPOTREBENI PUMP)}
\tCena čerpadel (opotřebení {if(IsWearThousandths(Opotrebeni pump))}[Opotrebeni pump|3]{else}[Opotrebeni pump|2]{endif} %):\t[PUMPY CENA|-] Kč
\tCena čerpadel po odpočtu opotřebení:\t[OPOTREBENI PUMP CENA|-] Kč
{endif}
{if(IS OPOTREBENI KOMBI)}
\tCena vrtané části (opotřebení {if(IsWearThousandths(Opotrebeni kombi))}[Opotrebeni kombi|3]{else}[Opotrebeni kombi|2]{endif} %):\t[VRT CENA UPR|-] Kč
\tCena vrtané části po odpočtu opotřebení:\t[OPOTREBENI KOMBI CENA|-] Kč
{endif}
@tabs
{endif}
{if(USED OPOTREBENI)}{func(OpotrebeniFce1)}{include(Opotrebeni)}{endif}
{if(USED RADON)}{func(RadonFce)}{include(Radon)}{endif}
{if(USED VPODIL)}{func(VPodilFce)}{include(Vlastnicky podil)}{endif}
{if(Upozorneni)}
@together
//[Upozorneni]//
{endif}
@tabs 600 6400 9600r
@hang 6400
@keep
\t**Cena zjištěná:**\t**[Cena|-] Kč**
@tabs
{endtemplate}
