@template Rekapitulace
; The recapitulation of prices, one table for every kind the print options
; choose (RekapitulaceInit reads the choice).
@h1 III. Rekapitulace
{func(RekapitulaceInit)}
{if(IsRekapitulaceCM)}{func(RekapitulaceSetCM)}{include(Rekapitulace tabulka)}{endif}
{if(IsRekapitulaceCMN)}{func(RekapitulaceSetCMN)}{include(Rekapitulace tabulka)}{endif}
{if(IsRekapitulaceCO)}{func(RekapitulaceSetCO)}{include(Rekapitulace tabulka)}{endif}
{if(IsRekapitulaceCON)}{func(RekapitulaceSetCON)}{include(Rekapitulace tabulka)}{endif}
{if(IsRekapitulaceCN)}{func(RekapitulaceSetCN)}{include(Rekapitulace tabulka)}{endif}
{if(IsRekapitulaceCC)}{func(RekapitulaceSetCC)}{include(Rekapitulace tabulka)}
@empty
@tabs 9600r
**Výsledná cena celkem**\t**[CenaCelkem|-] Kč**
**Výsledná cena po zaokrouhlení**\t**[CenaCelkemZaokr|-] Kč**
@tabs
@c slovy: [CenaCelkemZaokr|W] korun českých
{endif}
{endtemplate}
