@template Opotrebeni
; The wear deduction (OpotrebeniFce1 on the stack, the input's "Opotrebeni").
@h3 Odpočet opotřebení
{if(Is linearni)}
Opotřebení je stanoveno lineární metodou{if(Is omezeno)}, nejvýše [Max OP] %{endif}.
{endif}
{if(Is semikvadraticka)}
Opotřebení je stanoveno semikvadratickou metodou.
{endif}
{if(Is kvadraticka)}
Opotřebení je stanoveno kvadratickou metodou.
{endif}
{if(Is kubicka)}
Opotřebení je stanoveno kubickou metodou.
{endif}
{if(Is analyticka)}
Opotřebení je stanoveno analytickou metodou.
{endif}
{if(Is odhad)}
Opotřebení je stanoveno odborným odhadem.
{endif}
@tabs 600 6400 9600r
{if(not(Is odhad))}
\tStáří:\t[Opotrebeni.Stari] let
\tPředpokládaná další životnost:\t[Opotrebeni.Dalsi zivotnost] let
\tCelková životnost:\t[Opotrebeni.Celkova zivotnost] let
{endif}
\tOpotřebení:\t[Opotrebeni.Opotrebeni|2] %
\tCena před odpočtem opotřebení:\t[Opotrebeni.Vychozi cena|-] Kč
\tOdpočet opotřebení:\t{if(Uprava ceny)}-{endif}[Uprava ceny|-] Kč
@tabs
{endtemplate}
