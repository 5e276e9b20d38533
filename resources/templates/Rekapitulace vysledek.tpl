@template Rekapitulace vysledek
; The resulting price of the review, rounded, and in words.
@empty
@tabs 9600r
**Výsledná cena celkem**\t**[CenaCelkem|-] Kč**
**Výsledná cena po zaokrouhlení**\t**[CenaCelkemZaokr|-] Kč**
@tabs
@c slovy: [CenaCelkemZaokr|W] korun českých
{endtemplate}
