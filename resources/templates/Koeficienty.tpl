@template Koeficienty
; The coefficients K5, Ki and Kp of a cost-priced structure, in the order in
; which its calculation multiplies them into the adjusted unit price (items
; of its result). Ki and Kp are "Koeficienty Ki Kp", which a structure that
; takes no K5 includes alone.
@tabs 600 6400 9600r
@hang 6400
\tKoeficient polohový K5:\t[K5|4]
@tabs
{include(Koeficienty Ki Kp)}
{endtemplate}
