@template Vecna
; The cost value of one building or unit of a bank estimate ("Vecna THU"):
; the method's input (DC VECNA THU) with its result (DC VECNA THU V) on top.
; Inside "QZ Odhad" the estimate's lines (the additional data of
; PrepareDataVecna) are printed as well; on its own (F9 in the object
; window) the object's name heads it.
{if(not(Metodika))}
@h2 Věcná hodnota – [Name]
{endif}
@tabs 600 6400 9600r
@hang 6400
{if(LD_ZP)}
\tZastavěná plocha:\t[LD_ZP|2] m2
{endif}
{if(LD_OP)}
\tObestavěný prostor:\t[LD_OP|2] m3
{endif}
{if(LD_PP)}
\tPodlahová plocha:\t[LD_PP|2] m2
{endif}
@tabs
{if(Konstrukce tisk)}
@h3 Provedení konstrukcí
; One construction a row: the print list pairs them, the second of a
; pair has its own row when there is one.
@table 3000 9400
| {for(k, Konstrukce tisk)}**[Název1]** | [Popis1] |
@endtable
{if(Název2)}
@table 3000 9400
| **[Název2]** | [Popis2] |
@endtable
{endif}
{endfor}
{endif}
{if(Metodika)}
{if(SSAdd.Typ konstrukce txt)}
Konstrukční systém: [SSAdd.Typ konstrukce txt]
{endif}
{if(SSAdd.Stav stavby txt)}
Stav stavby: [SSAdd.Stav stavby txt]
{endif}
{if(SSAdd.Dispozice jednotek txt)}
Dispozice: [SSAdd.Dispozice jednotek txt]
{endif}
{if(SSAdd.Typy bytových jednotek)}
Typy bytových jednotek: [SSAdd.Typy bytových jednotek]
{endif}
{if(SSAdd.Forma užívání txt)}
Forma užívání: [SSAdd.Forma užívání txt]
{endif}
{endif}
@h3 Výpočet věcné hodnoty
@tabs 600 6400 9600r
@hang 6400
\tJednotková cena:\t[LD_JCena|2] Kč/[Jednotka]
\tReprodukční cena:\t[LD_RCB|-] Kč
; A completion of 100 % is no completion to speak of; the reproduction
; cost it gives is that of the object's own state.
{if(LD_Nedokonceno)}
\tRozestavěnost:\t[LD_Rozestavenost|2] %
{if(LD_Budouci)}
\tReprodukční cena budoucího stavu:\t[LD_RCS|-] Kč
{endif}
{if(not(LD_Budouci))}
\tReprodukční cena stávajícího stavu:\t[LD_RCS|-] Kč
{endif}
{endif}
\tOpotřebení:\t[LD_Opotrebeni|2] %
; In whole crowns, as the recapitulation and the bank's file take it.
@keep
\t**Věcná hodnota:**\t**[LD_VHS|-0] Kč**
; The shares of the constructions taken from another row of the table (a
; row the program does not hold yet), said as the decrees' fall-backs are.
{if(Upozorneni)}
@tabs
@together
//[Upozorneni]//
{endif}
{if(Zduvodneni)}
@tabs
[Zduvodneni]
{endif}
@tabs
{endtemplate}
