@template Kapitola rekapitulace
; The chapter heading; on a new page when "Chapter new page" asks for it.
{if(Chapter new page)}
@page
@h1 III. Rekapitulace
{else}
@h1 III. Rekapitulace
{endif}
{endtemplate}
