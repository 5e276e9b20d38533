@template QZ Porovnávací metoda
; The bank's market comparison: the method's input (DC_POROVNAVACI_TRH, its
; comparables in "Seznam") with its result (DC_POROVNAVACI_TRH_V) on top.
; Inside "QZ Odhad" FirstPorovData and FirstPorovOutput put them there; on
; its own (F9 in the object window) the object's name heads it.
{if(not(Metodika))}
@h2 Porovnávací hodnota – [Name]
{endif}
{if(Lokalita)}
Lokalita: [Lokalita]
{endif}
{if(RTFPopis)}
[RTFPopis]
{endif}
{if(Seznam)}
@h3 Srovnatelné nemovitosti
@small Plocha v m2, ceny v Kč, JC jednotková cena, KC koeficient celkem, UJC upravená jednotková cena
@table 500 3300 4400 5800 6900 7700 9400
| **č.** | **Nemovitost** | **Plocha** | **Cena** | **JC** | **KC** | **UJC** |
| {for(s, Seznam)}[s] | [Nazev]{if(Lokalita)}, [Lokalita]{endif} | [Plocha|2] | [Cena|-] | [JCena|-] | [KC|2] | [UCena|-] |
@endtable
{endfor}
{for(s, Seznam)}
{if(Koeficienty)}
@keep
Koeficienty srovnatelné nemovitosti [s] ([Nazev]):
@tabs 600 9600r
{for(k, Koeficienty)}
\t[Nazev]{if(Popis)} – [Popis]{endif}\t[Hodnota|2]
{endfor}
@tabs
{endif}
{endfor}
{endif}
@tabs 600 6400 9600r
@hang 6400
{if(Vymera)}
\tPlocha oceňované nemovitosti:\t[Vymera|2] m2
{endif}
{if(Prum_jedn_cena)}
\tPrůměrná upravená jednotková cena:\t[Prum_jedn_cena|2] Kč/m2
{endif}
{if(VK2)}
\tVariační koeficient upravených cen:\t[VK2|2] %
{endif}
@keep
\t**Porovnávací hodnota:**\t**[Cena|-] Kč**
@tabs
{if(Zduvodneni)}
[Zduvodneni]
{endif}
{endtemplate}
