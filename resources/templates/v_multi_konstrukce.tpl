@template Multistavba Konstrukce
; Ocenění stavby z více konstrukčních systémů: každá část svou variantou a svou šablonou.
{if(Metodika)}
Stavba je oceněna po částech podle {include(Vyhlaska predpis)}
{endif}
{for(multiidx, Seznam)}{func(PrepareMultiItemFce)}{func(InitTemplate)}
@h3 Část [multiidx]: [Name]
{include([template])}
{if(not(Status))}
//Údaje části nejsou úplné (viz kontrola údajů): do ceny stavby se část nezapočítává.//
{endif}
{endfor}
@tabs 600 6400 9600r
@hang 6400
\t**Cena stavby celkem (součet částí):**\t**[Cena|-] Kč**
@tabs
{endtemplate}
