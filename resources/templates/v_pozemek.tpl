@template Pozemek
; Ocenění pozemků (výsledek DC_POZEMKY_V). Every group prints its rows as
; area × the unit price the calculation used = the row's price, the
; adjustments that entered the unit prices, and its subtotal; the total of
; the parcels is the input's "ZCena", and a co-owner's share of it follows,
; as with every other method (the object's price, the input's "Cena"). Ki
; and Kp enter the unit prices of the two building-land groups and the
; forest price only: each of those groups prints them, no other group does.
{if(Metodika)}
Ocenění pozemků podle {include(Vyhlaska predpis)}
{endif}
@tabs 600 6400 9600r
{if(Stav1)}
@keep
**Stavební pozemky podle § [PAR ST]**
{if(First srazky)}
\tPřirážky a srážky podle polohy a významu obce:
{for(fsr, First srazky)}
\t[Srazky text]\t{if(Stav1 srazky B)}-[Srazky value|a]{else}[Srazky value|s][Srazky value|a]{endif} %
{endfor}
{endif}
{if(Srazky)}
\tSrážky a přirážky k ceně stavebního pozemku:
{for(ssr, Srazky)}
\t[Srazky text]\t[Srazky value|s][Srazky value|a] %
{endfor}
{endif}
{if(Is any srazka)}
\tÚprava základní ceny celkem:\t[C srazka|2] %
{endif}
{if(Is KP)}
\tKoeficient změny cen Ki (příloha č. [PKI]):\t[KI|4]
\tKoeficient prodejnosti Kp (příloha č. [PKP]):\t[KP|4]
{endif}
{for(c1, Ceny1)}
\t[Jmeno]: základní cena [Zcena|2jKč/m2] × [Koef|2], cena po úpravách [Ucena|2jKč/m2]{if(Is mincena)}, minimální cena [Mcena|2jKč/m2]{endif}
{endfor}
@tabs 600 4600 9600r
{for(r, Stav1)}
{if(Is double line)}
\t[Typ str]{if(Jmeno)} [Jmeno]{endif}{if(Parcela)}, parc. č. [Parcela]{endif}, zastavěno\t[Zastavenost|2jm2] × [Jcena|2jKč/m2]\t[Item cena1|-] Kč
\tzbývající výměra\t[Zbytek|2jm2] × [Jcena2|2jKč/m2]\t[Item cena2|-] Kč
{if(Is mincena)}
\tpoužita minimální cena\t[Rozloha|2jm2] × [Mcena|2jKč/m2]\t[Item cena|-] Kč
{endif}
{else}
\t[Typ str]{if(Jmeno)} [Jmeno]{endif}{if(Parcela)}, parc. č. [Parcela]{endif}\t[Rozloha|2jm2] × [Jcena|2jKč/m2]\t[Item cena|-] Kč
{endif}
{endfor}
@tabs 600 6400 9600r
\t//Cena stavebních pozemků//\t\t//[K cena 1|-] Kč//
{endif}
{if(Stav2)}
@keep
**Stavební pozemky podle § [PAR ST] odst. [ODST2] a násl.**
{if(Srazky2)}
\tSrážky k ceně stavebního pozemku:
{for(s2r, Srazky2)}
\t[Srazky text]\t[Srazky value|s][Srazky value|a] %
{endfor}
\tSrážky celkem:\t[Srazky2 value] %
{endif}
{if(Is KP)}
\tKoeficient změny cen Ki (příloha č. [PKI]):\t[KI|4]
\tKoeficient prodejnosti Kp (příloha č. [PKP]):\t[KP|4]
{endif}
{for(c2, Ceny2)}
\t[Jmeno]: základní cena [Zcena|2jKč/m2] × [Koef|2], cena po úpravách [Ucena|2jKč/m2]{if(Is mincena)}, minimální cena [Mcena|2jKč/m2]{endif}
{endfor}
@tabs 600 4600 9600r
{for(r, Stav2)}
{if(Is double line)}
\t[Typ str]{if(Jmeno)} [Jmeno]{endif}{if(Parcela)}, parc. č. [Parcela]{endif}, zastavěno\t[Zastavenost|2jm2] × [Jcena|2jKč/m2]\t[Item cena1|-] Kč
\tzbývající výměra\t[Zbytek|2jm2] × [Jcena2|2jKč/m2]\t[Item cena2|-] Kč
{if(Is mincena)}
\tpoužita minimální cena\t[Rozloha|2jm2] × [Mcena|2jKč/m2]\t[Item cena|-] Kč
{endif}
{else}
\t[Typ str]{if(Jmeno)} [Jmeno]{endif}{if(Parcela)}, parc. č. [Parcela]{endif}\t[Rozloha|2jm2] × [Jcena|2jKč/m2]\t[Item cena|-] Kč
{endif}
{endfor}
@tabs 600 6400 9600r
\t//Cena stavebních pozemků//\t\t//[K cena 2|-] Kč//
{endif}
{if(Stav3)}
@keep
**Ostatní stavební pozemky**
{for(c3, Ceny3)}
\t[Jmeno]: základní cena [Zcena|2jKč/m2] × [Koef|2], cena po úpravách [Ucena|2jKč/m2]{if(Is mincena)}, minimální cena [Mcena|2jKč/m2]{endif}
{endfor}
@tabs 600 4600 9600r
{for(r, Stav3)}
\t[Typ str]{if(Jmeno)} [Jmeno]{endif}{if(Parcela)}, parc. č. [Parcela]{endif}\t[Rozloha|2jm2] × [Jcena|2jKč/m2]\t[Item cena|-] Kč
{endfor}
@tabs 600 6400 9600r
\t//Cena stavebních pozemků//\t\t//[K cena 3|-] Kč//
{endif}
{if(Zem)}
@keep
**Zemědělské pozemky podle § [PAR ZEM]**
{if(Korekce zem prirazky)}
\t[Zem srazka prvni text] (obec je satelitem, 65 % z [Zem srazka P|2] %):\t+[Zem srazka U|2] %
{endif}
{for(zsr, Zem srazky list)}
\t[Srazky text]\t[Srazky value|s][Srazky value|a] %
{endfor}
{if(Is zem srazky)}
\tPřirážky a srážky celkem:\t[Zem srazka full|2] %
{endif}
; A parcel's description (name, parcel, BPEJ code, base price) is too long
; for the first column: it has a line of its own, the figures the next.
@tabs 600 4600 9600r
{for(r, Zem)}
\t{if(Jmeno)}[Jmeno] {endif}{if(Parcela)}parc. č. [Parcela] {endif}{if(Is BPEJ)}BPEJ [Kod BPEJ|5t] {endif}(základní cena [Jedn cena|2jKč/m2]{if(M)}, použita minimální cena{endif})
\t\t[Rozloha|0jm2] × [UC|2jKč/m2]\t[Item cena|-] Kč
{endfor}
@tabs 600 6400 9600r
\t//Cena zemědělských pozemků//\t\t//[Zem cena U|-] Kč//
{endif}
{if(Les)}
@keep
**Lesní pozemky podle § [PAR LES]**
{for(lsr, Les srazky list)}
\t[Srazky text]\t[Srazky value|s][Srazky value|a] %
{endfor}
{if(Is les srazky)}
\tSrážky celkem:\t{if(Is les max srazky)}nejvýše {endif}[Les srazka full|2] %
{endif}
@tabs 600 4600 9600r
{for(r, Les)}
\t{if(Jmeno)}[Jmeno] {endif}{if(Parcela)}parc. č. [Parcela] {endif}{if(Kod SLT)}SLT [Kod SLT] {endif}(základní cena [Jedn cena|2jKč/m2]{if(M)}, použita minimální cena{endif})\t[Rozloha|0jm2] × [UC|2jKč/m2]\t[Item cena|-] Kč
{endfor}
@tabs 600 6400 9600r
\tSoučet:\t\t[Les cena|-] Kč
\tKoeficient prodejnosti Kp (příloha č. [PKP]):\t\t× [KP|4]
\t//Cena lesních pozemků//\t\t//[Les cena U|-] Kč//
{endif}
{if(Jine)}
@keep
**Jiné pozemky**
{for(c4, Ceny4)}
\t[Jmeno]: základní cena [Zcena|2jKč/m2] × [Koef|2], cena po úpravách [Ucena|2jKč/m2]{if(Is mincena)}, minimální cena [Mcena|2jKč/m2]{endif}
{endfor}
@tabs 600 4600 9600r
{for(r, Jine)}
{if(Is mincena)}
\t[Typ str]{if(Jmeno)} [Jmeno]{endif}{if(Parcela)}, parc. č. [Parcela]{endif}{if(IsNAN(Srazka))}{else}, srážka [Srazka] %{endif}, minimální cena\t[Rozloha|2jm2] × [Mcena|2jKč/m2]\t[Item cena|-] Kč
{else}
\t[Typ str]{if(Jmeno)} [Jmeno]{endif}{if(Parcela)}, parc. č. [Parcela]{endif}{if(IsNAN(Srazka))}{else}, srážka [Srazka] %{endif}\t[Rozloha|2jm2] × [Jcena|2jKč/m2]\t[Item cena|-] Kč
{endif}
{endfor}
@tabs 600 6400 9600r
\t//Cena jiných pozemků//\t\t//[K cena 4|-] Kč//
{endif}
{if(Vodni)}
@keep
**Pozemky pod vodní plochou**
@tabs 600 4600 9600r
{for(r, Vodni)}
\t[Typ str]{if(Jmeno)} [Jmeno]{endif}{if(Parcela)}, parc. č. [Parcela]{endif}\t[Rozloha|2jm2] × [Jcena|2jKč/m2]\t[Item cena|-] Kč
{endfor}
@tabs 600 6400 9600r
\t//Cena pozemků pod vodní plochou//\t\t//[K cena 5|-] Kč//
{endif}
{if(Is KKP)}
\tKoeficient prodejnosti podle [PAR KKP]:\t[OKP|4]
{endif}
@keep
\t**Cena pozemků celkem**\t\t**[ZCena|-] Kč**
@tabs
{if(Pozn zem)}
//[Pozn zem]//
{endif}
{if(USED VPODIL)}{func(VPodilFce)}{include(Vlastnicky podil)}{endif}
{if(Upozorneni)}
@keep
@together
//[Upozorneni]//
{endif}
{endtemplate}
