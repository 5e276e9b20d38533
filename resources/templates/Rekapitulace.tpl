@template Rekapitulace
; The recapitulation of prices: the recapitulations the print options choose
; ("Rek bez uprav", "Rek nakl bez uprav", "Rek bez opot", "Rek nakl bez opot",
; "Rek nakl"), then the resulting prices, which every report has.
{include(Kapitola rekapitulace)}
{func(RekapitulaceInit)}
{if(Rek bez uprav)}{func(RekapitulaceSetCM)}{include(Rekapitulace tabulka)}{endif}
{if(Rek nakl bez uprav)}{func(RekapitulaceSetCMN)}{include(Rekapitulace tabulka)}{endif}
{if(Rek bez opot)}{func(RekapitulaceSetCO)}{include(Rekapitulace tabulka)}{endif}
{if(Rek nakl bez opot)}{func(RekapitulaceSetCON)}{include(Rekapitulace tabulka)}{endif}
{if(Rek nakl)}{func(RekapitulaceSetCN)}{include(Rekapitulace tabulka)}{endif}
{func(RekapitulaceSetCC)}{include(Rekapitulace tabulka)}
; Flats and non-residential units are valued each on its own: their sum is
; printed only when "Summa flats" asks for it.
{if(not(IsByty))}{include(Rekapitulace vysledek)}{endif}
{if(IsByty)}{if(Summa flats)}{include(Rekapitulace vysledek)}{endif}{endif}
{endtemplate}
