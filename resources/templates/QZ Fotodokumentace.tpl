@template QZ Fotodokumentace
; One sheet of an estimate's documents (DC_QZ_SOUBOR on top): its title and
; its photographs in the arrangement of its layout ("Druh podkladu", whose
; flags the output view sets), each with its caption. A slot without a
; photograph, or with one that cannot be read, prints nothing: the slots
; stand in grids, whose cells have no frame of their own.
@page
@h2 Fotodokumentace{if(Titulek)} – [Titulek]{endif}
{if(IsDruhFoto1)}
@c \pic(9300,13000,Soubor1)
@c [Popis1]
{endif}
{if(IsDruhFoto2)}
@c \pic(8500,6200,Soubor1)
@c [Popis1]
@c \pic(8500,6200,Soubor2)
@c [Popis2]
{endif}
{if(IsDruhFoto3)}
@c \pic(5600,4500,Soubor1)
@c [Popis1]
@c \pic(5600,4500,Soubor2)
@c [Popis2]
@c \pic(5600,4500,Soubor3)
@c [Popis3]
{endif}
{if(IsDruhFoto33)}
@c \pic(8500,6200,Soubor1)
@c [Popis1]
@grid 4650 9300
| \pic(4500,6200,Soubor2) | \pic(4500,6200,Soubor3) |
| [Popis2] | [Popis3] |
@endtable
{endif}
{if(IsDruhFoto4)}
@grid 4650 9300
| \pic(4500,6200,Soubor1) | \pic(4500,6200,Soubor2) |
| [Popis1] | [Popis2] |
| \pic(4500,6200,Soubor3) | \pic(4500,6200,Soubor4) |
| [Popis3] | [Popis4] |
@endtable
{endif}
{if(IsDruhFoto5)}
@c \pic(8500,6200,Soubor1)
@c [Popis1]
@grid 4650 9300
| \pic(3400,2800,Soubor2) | \pic(3400,2800,Soubor3) |
| [Popis2] | [Popis3] |
| \pic(3400,2800,Soubor4) | \pic(3400,2800,Soubor5) |
| [Popis4] | [Popis5] |
@endtable
{endif}
{if(IsDruhFoto6)}
@grid 4650 9300
| \pic(4500,4500,Soubor1) | \pic(4500,4500,Soubor2) |
| [Popis1] | [Popis2] |
| \pic(4500,4500,Soubor3) | \pic(4500,4500,Soubor4) |
| [Popis3] | [Popis4] |
| \pic(4500,4500,Soubor5) | \pic(4500,4500,Soubor6) |
| [Popis5] | [Popis6] |
@endtable
{endif}
{if(IsDruhFoto8)}
@grid 4650 9300
| \pic(3400,2800,Soubor1) | \pic(3400,2800,Soubor2) |
| [Popis1] | [Popis2] |
| \pic(3400,2800,Soubor3) | \pic(3400,2800,Soubor4) |
| [Popis3] | [Popis4] |
| \pic(3400,2800,Soubor5) | \pic(3400,2800,Soubor6) |
| [Popis5] | [Popis6] |
| \pic(3400,2800,Soubor7) | \pic(3400,2800,Soubor8) |
| [Popis7] | [Popis8] |
@endtable
{endif}
{endtemplate}
