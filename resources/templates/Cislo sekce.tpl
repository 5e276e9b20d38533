@template Cislo sekce
; A section's mark: a letter ("A."), or a number ("1.") when "First num" is 1.
{if(IsNAN(First num))}[^s]{else}{if(First num)}[s].{else}[^s]{endif}{endif}{endtemplate}
