@template Koeficienty Ki Kp
; The coefficients Ki and Kp of a cost-priced structure, as its result says
; they apply. A Kp corrected by the valuer prints before and after, with the
; correction and the valuer's justification.
@tabs 600 6400 9600r
@hang 6400
{if(Is KI)}
\tKoeficient změny cen staveb Ki (příloha č. [PKI]):\t[KI|4]
{endif}
{if(Is KP)}
{if(Is KKP)}
\tKoeficient prodejnosti Kp (příloha č. [PKP]):\t[OKP|4]
\tKoeficient prodejnosti Kp upravený znalcem:\t[KP|4]
{endif}
{if(not(Is KKP))}
\tKoeficient prodejnosti Kp (příloha č. [PKP]):\t[KP|4]
{endif}
{endif}
@tabs
; The correction and its justification come from the method's own KP
; settings (KorekceKPFce), after the lines that print the result's KP. A KP
; chosen by hand in an older file counts as corrected with no correction
; given; the correction's line prints only for a correction that was given.
{if(Is KKP)}
{func(KorekceKPFce)}
{if(Korekce KP)}
@tabs 600 6400 9600r
@hang 6400
\tKorekce koeficientu Kp znalcem:\t[Korekce KP|1] %
@tabs
{endif}
{if(Zduvodneni)}
Zdůvodnění korekce koeficientu Kp:
[Zduvodneni]
{endif}
{endif}
{endtemplate}
