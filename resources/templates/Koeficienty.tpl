@template Koeficienty
; The price coefficients of a cost-priced structure (items of its result).
@tabs 600 6400 9600r
\tKoeficient polohový K5:\t[K5|4]
{if(Is KI)}
\tKoeficient změny cen staveb Ki (příloha č. [PKI]):\t[KI|4]
{endif}
{if(Is KP)}
\tKoeficient prodejnosti Kp (příloha č. [PKP]):\t[KP|4]
{endif}
{if(Is KKP)}
\tKoeficient prodejnosti podle [Par KKP]:\t[OKP|4]
{endif}
@tabs
{endtemplate}
