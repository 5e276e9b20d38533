@template Rekapitulace tabulka
; One recapitulation of the kind set before the include: every method of
; every object by section, the section sums and the total.
@h2 [Nadpis]
{for(a, VARIANT, Varianty)}
{if(not(IS_ONLY_ONE))}
@h3 Varianta [a]: [VARIANT_NAME]
{endif}
{for(s, SECTION, Sekce)}{func(RekapitulaceResetSection)}
@keep
**{[^s]} [SECTION_NAME]**
@tabs 600 9600r
@indent 0
{for(o, OBJECT, Objekty)}{for(m, METHOD, Metody)}{func(RekapitulaceAddItem)}
\t{[^s,o]} [OBJECT_NAME]\t[CenaItem|-] Kč
{endfor}{endfor}
\t//Mezisoučet [SECTION_NAME]//\t//[CenaSection|-] Kč//
@tabs
{endfor}
{endfor}
@tabs 9600r
**[Popisek]**\t**[CenaCelkem|-] Kč**
@tabs
{endtemplate}
