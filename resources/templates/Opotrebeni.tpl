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
@hang 6400
; The analytic method works from the constructions' own ages and lives:
; the structure's linear age and lives are not its figures.
{if(not(Is odhad))}
{if(not(Is analyticka))}
{if(IsNAN(Opotrebeni.Stari))}{else}
\tStáří:\t[Opotrebeni.Stari] let
{endif}
{if(IsNAN(Opotrebeni.Dalsi zivotnost))}{else}
\tPředpokládaná další životnost:\t[Opotrebeni.Dalsi zivotnost] let
{endif}
{if(IsNAN(Opotrebeni.Celkova zivotnost))}{else}
\tCelková životnost:\t[Opotrebeni.Celkova zivotnost] let
{endif}
{endif}
{endif}
; The percentage the deduction is counted with, with the decimals it has:
; the constructions' weighted sum has four; the other methods' three, shown
; as the window and the status bar show them: two where the third is 0
; ("25,00"), three where it counts ("33,333"). A linear wear above its cap
; prints what the age gives and what counts.
{if(Is analyticka)}
\tOpotřebení:\t[Procento|4] %
{else}
{if(Is omezeno)}
\tOpotřebení podle stáří:\t{if(IsWearThousandths(Opotrebeni.Opotrebeni))}[Opotrebeni.Opotrebeni|3]{else}[Opotrebeni.Opotrebeni|2]{endif} %
\tZapočtené opotřebení:\t{if(IsWearThousandths(Procento))}[Procento|3]{else}[Procento|2]{endif} %
{else}
\tOpotřebení:\t{if(IsWearThousandths(Procento))}[Procento|3]{else}[Procento|2]{endif} %
{endif}
{endif}
\tCena před odpočtem opotřebení:\t[Opotrebeni.Vychozi cena|-] Kč
\tOdpočet opotřebení:\t{if(Is odpocet)}-{endif}[Uprava ceny|-] Kč
@tabs
{endtemplate}
