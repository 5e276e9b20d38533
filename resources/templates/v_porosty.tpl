@template Porosty
; Ocenění trvalých porostů (výsledek DC_POROSTY_V; paragrafy po druzích).
{if(Metodika)}
Ocenění trvalých porostů podle {include(Vyhlaska predpis)}
{endif}
@tabs 600 6800r 9600r
{if(Is ovocne)}
@keep
**Ovocné dřeviny** (§ [Par ovocne]):
{for(oidx, Ovocne)}{func(OvocneItemFce)}
\t[Nazev]\t[JCena|2] Kč\t[Cena|-] Kč
{endfor}
\t//Celkem ovocné dřeviny//\t\t//[Cena ovocne|-] Kč//
{endif}
{if(Is extenzivni)}
@keep
**Extenzivní ovocné sady** (§ [Par ovocne]):
{for(oidx, Ovocne2)}{func(OvocneExtItemFce)}
\t[Nazev]\t[JCena|2] Kč\t[Cena|-] Kč
{endfor}
\t//Celkem extenzivní ovocné sady//\t\t//[Cena ovocne2|-] Kč//
{endif}
{if(Cena vinice)}
@keep
**Vinice** (§ [Par vinice]):
{for(vidx, Vinice)}{func(ViniceItemFce)}
\t[Nazev]\t[JCena|2] Kč\t[Cena|-] Kč
{endfor}
\t//Celkem vinice//\t\t//[Cena vinice|-] Kč//
{endif}
{if(Cena chmelnice)}
@keep
**Chmelnice** (§ [Par chmelnice]):
{for(chidx, Chmelnice)}{func(ChmelniceItemFce)}
\t[Nazev]\t[JCena|2] Kč\t[Cena|-] Kč
{endfor}
\t//Celkem chmelnice//\t\t//[Cena chmelnice|-] Kč//
{endif}
{if(Cena okrasne)}
@keep
**Okrasné rostliny** (§ [Par okrasne]):
{for(okridx, Okrasne)}{func(OkrasneItemFce)}
\t[Jmeno]{if(Jiny popis)} [Jiny popis]{endif}, [Mnozstvi|2] [Jednotka] × [JCena|2] Kč\t\t[Cena|-] Kč
{endfor}
{if(KPoloh)}
\tSoučet před polohovým koeficientem\t\t[VCena okrasne|-] Kč
\tKoeficient polohy\t\t× [KPoloh|2]
{endif}
\t//Celkem okrasné rostliny//\t\t//[Cena okrasne|-] Kč//
{endif}
{if(Cena lesni)}
@keep
**Lesní porosty** (§ [Par lesni L]):
{for(lesidx, Lesni)}{func(LesniItemFce)}
\t[Nazev]\t[JCena|2] Kč\t[Cena|-] Kč
{endfor}
\t//Celkem lesní porosty//\t\t//[Cena lesni|-] Kč//
{endif}
{if(Cena male lesni)}
@keep
**Porosty mimo les** (§ [Par male lesni]):
{for(lesidx, Male lesni)}{func(MaleLesniItemFce)}
\t[Nazev]\t[JCena|2] Kč\t[Cena|-] Kč
{endfor}
\t//Celkem porosty mimo les//\t\t//[Cena male lesni|-] Kč//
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
