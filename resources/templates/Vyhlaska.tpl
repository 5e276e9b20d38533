@template Vyhlaska
; The court valuation report of a review under one of the ten decrees.
; Data on the stack: the review data, its decree flags (Is178 … Is640) and
; "Posudek"; the valuer's options come through ZnalecFce.
;
; ---- Title page -------------------------------------------------------------
{func(ZnalecFce)}
@empty
@big ZNALECKÝ POSUDEK
@c č. [Číslo odhadu]
@empty
@c o ceně nemovitosti
@c **{if(Nemovitost.Ulice)}[Nemovitost.Ulice] [Nemovitost.CP]{if(Nemovitost.CO)}/[Nemovitost.CO]{endif}, {endif}{if(Nemovitost.PSC)}[Nemovitost.PSC] {endif}[Nemovitost.Mesto]**
@empty
@tabs 3400
Objednatel:\t{if(Objednatel.Nazev)}[Objednatel.Nazev]{endif}{if(not(Objednatel.Nazev))}{if(Objednatel.Titul pred)}[Objednatel.Titul pred] {endif}[Objednatel.Jmeno] [Objednatel.Prijmeni]{endif}
{if(Objednatel.Mesto)}
\t{if(Objednatel.Ulice)}[Objednatel.Ulice] [Objednatel.CP], {endif}{if(Objednatel.PSC)}[Objednatel.PSC] {endif}[Objednatel.Mesto]
{endif}
{if(Objednatel_txt)}
@indent 3400
[Objednatel_txt]
@indent 0
{endif}
Účel ocenění:\tstanovení ceny nemovitosti pro potřeby objednatele
@tabs
{if(Titulní strana)}
[Titulní strana]
{endif}
@empty
; The decrees of 1994 and 1995 precede the valuation act of 1997: they cite
; the act on the powers over prices under which they were issued.
{if(Is178)}
Ocenění je provedeno podle vyhlášky Ministerstva financí č. 178/1994 Sb., o způsobech oceňování staveb, pozemků, trvalých porostů, úhradách za zřízení práva osobního užívání pozemků a náhradách za dočasné užívání pozemků, vydané podle zákona č. 265/1991 Sb., o působnosti orgánů České republiky v oblasti cen.
{endif}{if(Is295)}
Ocenění je provedeno podle vyhlášky Ministerstva financí č. 295/1995 Sb., o způsobech oceňování staveb, pozemků, trvalých porostů, úhradách za zřízení práva osobního užívání pozemků a náhradách za dočasné užívání pozemků, vydané podle zákona č. 265/1991 Sb., o působnosti orgánů České republiky v oblasti cen.
{endif}{if(not(Is178))}{if(not(Is295))}
Ocenění je provedeno podle zákona č. 151/1997 Sb., o oceňování majetku, a {include(Vyhlaska predpis)}
{endif}{endif}
@empty
@tabs 3400
Datum prohlídky:\t[Datum zaměření]
Za přítomnosti:\t[Za přítomnosti]
Stav ke dni:\t[Datum započtení]
Posudek vyhotoven dne:\t[Datum vyhotovení]
Počet vyhotovení:\t[Počet vyhotovení]
Počet příloh:\t[Počet příloh]
Rozsah posudku:\t\np
@tabs
; ---- Findings ---------------------------------------------------------------
@page
@h1 I. Nález
{for(p, PART, Casti)}
@h3 Část [p]: [PART_NAME]
{if(IdKN)}
Identifikace v katastru nemovitostí: [IdKN]
{endif}
{if(LVStavba)}
Stavby jsou zapsány na listu vlastnictví č. [LVStavba].
{endif}
{if(LVPozemek)}
Pozemky jsou zapsány na listu vlastnictví č. [LVPozemek].
{endif}
{if(Vlastnici)}
@keep
Vlastníci:
@tabs 600 9600r
{for(v, Vlastnici)}
	[Nazev]{if(Adresa)}, [Adresa]{endif}	[Podil]
{endfor}
@tabs
{endif}
{if(Poznámka)}
[Poznámka]
{endif}
{endfor}
{if(Nález)}
[Nález]
{endif}
; ---- Valuation --------------------------------------------------------------
; Chapters II to IV start on a new page when "Chapter new page" asks for it.
{if(Chapter new page)}
@page
@h1 II. Ocenění
{else}
@h1 II. Ocenění
{endif}
{func(RekapitulaceInit)}{func(RekapitulaceSetCC)}
{for(a, VARIANT, Varianty)}
{if(not(IS_ONLY_ONE))}
@h2 Varianta [a]: [VARIANT_NAME]
{endif}
{for(s, SECTION, Sekce)}
@h2 {if(IsNAN(First num))}{[^s]}{else}{if(First num)}[s].{else}{[^s]}{endif}{endif} [SECTION_NAME]
{for(o, OBJECT, Objekty)}
@h3 {if(First num)}{[^s,o]}{else}[o].{endif} [OBJECT_NAME]
; In a review divided into parts, the part the object belongs to.
{if(OBJECT_PART)}
//[OBJECT_PART]//
{endif}
{if(Description)}
[Description]
{endif}
; A valuation whose check finds an error (as F9 refuses it) prints no
; figure: the object's place says that it cannot be valued and why, and the
; recapitulation does not count it.
{for(m, METHOD, Metody)}
{func(KontrolaMetody)}
{if(Nelze ocenit)}
@keep
**Objekt nelze ocenit, jeho cena se do ocenění nezapočítává:**
//[Chyby oceneni]//
{else}
{func(PrepareData)}{func(InitTemplate)}{include([template])}
{func(RekapitulaceAddItem)}
@tabs 9600r
@keep
**Cena [OBJECT_NAME]**\t**[CenaItem|-] Kč**
@tabs
{endif}
{endfor}
{endfor}
{endfor}
{endfor}
; ---- Recapitulation ---------------------------------------------------------
{include(Rekapitulace)}
; ---- Closing ----------------------------------------------------------------
{include(Zaver)}
{endtemplate}
