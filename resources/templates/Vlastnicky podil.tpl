@template Vlastnicky podil
; The ownership share (VPodilFce on the stack).
@h3 Spoluvlastnický podíl
@tabs 600 6400 9600r
@hang 6400
\tCena celé věci:\t[Podil V cena|-] Kč
\tSpoluvlastnický podíl:\t[VPodil.Podil 1|t]/[VPodil.Podil 2|t]
\tCena podílu:\t[Podil U cena|-] Kč
@tabs
{endtemplate}
