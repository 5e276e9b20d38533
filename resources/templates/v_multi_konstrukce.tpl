@template Multistavba Konstrukce
; Ocenění stavby z více konstrukčních systémů: každá část svou variantou a svou šablonou.
{if(Metodika)}
Stavba je oceněna po částech podle {include(Vyhlaska predpis)}
{endif}
{for(multiidx, Seznam)}{func(PrepareMultiItemFce)}{func(InitTemplate)}
@h3 Část [multiidx]: [Name]
{include([template])}
{endfor}
{endtemplate}
