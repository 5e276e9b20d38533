@template Multistavba Uziti
; Ocenění stavby s víceúčelovým užitím: každá část svou variantou a svou šablonou.
{if(Metodika)}
Stavba je oceněna po částech podle {include(Vyhlaska predpis)}
{endif}
{for(multiidx, Seznam)}{func(PrepareMultiItemFce)}{func(InitTemplate)}
@h3 Část [multiidx]: [Name]
; A part whose check finds an error is not counted: no figures of it.
{if(Nelze ocenit)}
//Část nelze ocenit, do ceny stavby se nezapočítává://
//[Chyby oceneni]//
{else}
{include([template])}
{endif}
{endfor}
@tabs 600 6400 9600r
@hang 6400
@keep
\t**Cena stavby celkem (součet částí):**\t**[Cena|-] Kč**
@tabs
{endtemplate}
