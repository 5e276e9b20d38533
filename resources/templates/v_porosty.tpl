@template Porosty
; Ocenění trvalých porostů (výsledek DC_POROSTY_V; paragrafy po druzích).
; Every row prints its quantity × the unit price its rule used = its price
; (after the name, the age its price comes from and its adjustments,
; separated by commas: a long name then wraps before the price instead of
; running into the figures); a count of pieces is whole ("3 ks") unless
; a fraction was entered;
; every group its sum and the price that enters the total (with Kp, rounded
; to whole Kč where the calculation does it).
{if(Metodika)}
Ocenění trvalých porostů podle {include(Vyhlaska predpis)}
{endif}
@tabs 600 6800r 9600r
; A KP corrected by the valuer prints with the correction and the valuer's
; justification (the method's own KP settings, KorekceKPFce), as a
; building's KP does.
{if(Is KKP)}
\tKoeficient prodejnosti podle [Par KKP]:\t\t[New KP|4]
{func(KorekceKPFce)}
{if(Korekce KP)}
\tKorekce koeficientu Kp znalcem:\t\t[Korekce KP|1] %
{endif}
{if(Zduvodneni)}
@tabs
Zdůvodnění korekce koeficientu Kp:
[Zduvodneni]
@tabs 600 6800r 9600r
{endif}
{endif}
{if(Ovocne)}
@keep
**Ovocné dřeviny** (§ [Par ovocne]):
{for(oidx, Ovocne)}{func(OvocneItemFce)}
{if(Is intenzivni)}
\t[Nazev]{if(IsNAN(Stari))}{else}, stáří [Stari] [Stari|rok,roky,let]{endif}{if(Is uprava)}, úprava [Sign][Uprava] % z [ZCena|2] Kč{endif}{if(Is min cena)}, minimální cena{endif}, {if(IsWhole(Mnozstvi))}[Mnozstvi|0]{else}[Mnozstvi|2]{endif} ks × [JCena|2] Kč\t\t[Cena|-] Kč
{else}
\t[Nazev]{if(IsNAN(Stari))}{else}, stáří [Stari] [Stari|rok,roky,let]{endif}{if(Is uprava)}, srážka [Uprava] % z [JCena|2] Kč{endif}{if(Is min cena)}, minimální cena{endif}, {if(Is vymera)}[Mnozstvi|2jm2]{else}[Mnozstvi|0] ks{endif} × [ZCena|2] Kč\t\t[Cena|-] Kč
{endif}
{endfor}
\tSoučet\t\t[Cena ovocne|-] Kč
{if(Is KKP)}
\tKoeficient prodejnosti Kp\t\t× [New KP|4]
{endif}
\t//Celkem ovocné dřeviny//\t\t//[Cena ovocne KP|-] Kč//
{endif}
{if(Is extenzivni)}
@keep
**Extenzivní ovocné sady** (§ [Par ovocne]):
{for(oidx, Ovocne2)}{func(OvocneExtItemFce)}
\t[Nazev]{if(IsNAN(Stari))}{else}, stáří [Stari] [Stari|rok,roky,let]{endif}{if(Is uprava)}, úprava [Sign][Uprava] % z [ZCena|2] Kč{endif}{if(Is min cena)}, minimální cena{endif}, {if(Is vymera)}[Mnozstvi|2jm2]{else}{if(IsWhole(Mnozstvi))}[Mnozstvi|0]{else}[Mnozstvi|2]{endif} ks{endif} × [JCena|2] Kč\t\t[Cena|-] Kč
{endfor}
\tSoučet\t\t[Cena ovocne2|-] Kč
{if(Is KKP)}
\tKoeficient prodejnosti Kp\t\t× [New KP|4]
{endif}
\t//Celkem extenzivní ovocné sady//\t\t//[Cena ovocne2 KP|-] Kč//
{endif}
{if(Vinice)}
@keep
**Vinice** (§ [Par vinice]):
{for(vidx, Vinice)}{func(ViniceItemFce)}
\t[Nazev]{if(IsNAN(Stari))}{else}, stáří [Stari] [Stari|rok,roky,let]{endif}{if(Is uprava)}, úprava [Uprava|s][Uprava|a] % z [JCena|2] Kč{endif}{if(Is min cena)}, minimální cena{endif}, {if(Is kusy)}[Mnozstvi|0] ks{else}[Mnozstvi|0jm2]{endif} × [UCena|2] Kč\t\t[Cena|-] Kč
{endfor}
\tSoučet\t\t[Cena vinice|-] Kč
{if(Is KKP)}
\tKoeficient prodejnosti Kp\t\t× [New KP|4]
{endif}
\t//Celkem vinice//\t\t//[Cena vinice KP|-] Kč//
{endif}
{if(Chmelnice)}
@keep
**Chmelnice** (§ [Par chmelnice]):
{for(chidx, Chmelnice)}{func(ChmelniceItemFce)}
\t[Nazev]{if(IsNAN(Stari))}{else}, stáří [Stari] [Stari|rok,roky,let]{endif}{if(Is srazka)}, srážka [Uprava|a] % z [ZCena|2] Kč{endif}{if(Is mincena)}, minimální cena{endif}, [Mnozstvi|2jm2] × [JCena|2] Kč\t\t[Cena|-] Kč
{endfor}
\tSoučet\t\t[Cena chmelnice|-] Kč
{if(Is KKP)}
\tKoeficient prodejnosti Kp\t\t× [New KP|4]
{endif}
\t//Celkem chmelnice//\t\t//[Cena chmelnice KP|-] Kč//
{endif}
{if(Okrasne)}
@keep
**Okrasné rostliny** (§ [Par okrasne]):
{for(okridx, Okrasne)}{func(OkrasneItemFce)}
\t[Nazev]{if(Jmeno)} – [Jmeno]{endif}{if(Jiny popis)} ([Jiny popis]){endif}{if(IsNAN(Stari))}{else}, stáří [Stari] [Stari|rok,roky,let]{endif}, {if(Is vymera)}[Mnozstvi|2]{else}{if(IsWhole(Mnozstvi))}[Mnozstvi|0]{else}[Mnozstvi|2]{endif}{endif} [Jednotka] × [JCena|2] Kč{if(Is srazka)}, srážka [Srazka] %{endif}\t\t[Cena|-] Kč
{endfor}
\tSoučet před polohovým koeficientem\t\t[VCena okrasne|-] Kč
\tKoeficient polohy\t\t× [KPoloh|2]
{if(Is KKP)}
\tKoeficient prodejnosti Kp\t\t× [New KP|4]
{endif}
{if(Min cena)}
\tCena po koeficientech\t\t[MCena okrasne|-] Kč
\tje nižší než minimální cena ([Okr min|1] % z ceny rostlin), použita minimální cena\t\t[KCena okrasne|-] Kč
{endif}
\t//Celkem okrasné rostliny//\t\t//[Cena okrasne|-] Kč//
{endif}
{if(Lesni)}
@keep
**Lesní porosty** (§ [Par lesni L] až § [Par lesni H]):
{for(lesidx, Lesni)}{func(LesniItemFce)}
{if(Is neoceneno)}
\t[Nazev]: porost nelze ocenit, v lesních tabulkách chybí [Duvod]\t\t[SCena|-] Kč
{else}
\t[Nazev], [Mnozstvi|2jm2] × [MCena|4jKč/m2]\t\t[Cena|-] Kč
{for(sidx, Items)}
\t[Srazka text]\t[Srazka value|s][Srazka value|a2] %
{endfor}
{if(Is srazky)}
\tCena po srážkách{if(Is srazky omezeny)} (srážky omezeny na 90 %){endif}\t\t[NCena|-] Kč
{endif}
\tKoeficient zbývající doby obmýtí\t\t× [KP|4]
{if(Is KKP)}
\tKoeficient prodejnosti Kp\t\t× [New KP|4]
{endif}
\tCena porostu\t\t[SCena|-] Kč
{endif}
{endfor}
\t//Celkem lesní porosty//\t\t//[Cena lesni|-] Kč//
{endif}
{if(Male lesni)}
@keep
**Porosty mimo les** (§ [Par male lesni]):
{for(lesidx, Male lesni)}{func(MaleLesniItemFce)}
{if(Is neoceneno)}
\t[Nazev]: porost nelze ocenit, v tabulkách chybí [Duvod]\t\t[Cena|-] Kč
{endif}{if(not(Is neoceneno))}
\t[Nazev], [Mnozstvi|2jm2] × [JCena|2jKč/m2]\t\t[Mezi cena|-] Kč
\tpodíl [Podil|2] %, koeficient [SSB|2], zakmenění [Zakmeneni|2]\t\t[NCena|-] Kč
{if(Is KSD)}
\tKoeficient zbývající doby obmýtí\t\t× [KP|4]
{endif}
{if(Is KKP)}
\tKoeficient prodejnosti Kp\t\t× [New KP|4]
{endif}
\tCena porostu\t\t[Cena|-] Kč
{endif}
{endfor}
\t//Celkem porosty mimo les//\t\t//[Cena male lesni|-] Kč//
{endif}
; A Kp the valuer corrected is his, not the annex's: it prints as the
; corrected Kp (its correction and justification print above).
{if(Is KP)}
{if(Is KKP)}
\tKoeficient prodejnosti Kp upravený znalcem:\t\t[New KP|4]
{endif}
{if(not(Is KKP))}
\tKoeficient prodejnosti Kp (příloha č. [PKP]):\t\t[New KP|4]
{endif}
{endif}
@keep
\t**Cena porostů celkem**\t\t**[ZCena|-] Kč**
@tabs
{if(USED VPODIL)}{func(VPodilFce)}{include(Vlastnicky podil)}{endif}
{if(Upozorneni)}
@keep
@together
//[Upozorneni]//
{endif}
{endtemplate}
