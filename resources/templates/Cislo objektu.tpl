@template Cislo objektu
; An object's mark within its section: a letter ("a)"), or a number ("1.")
; when "First num" is 0, so that sections go by letters and objects by numbers.
{if(First num)}[^s,o]{else}[o].{endif}{endtemplate}
