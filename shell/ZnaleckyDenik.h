// The expert's journal data: the register of expert opinions (DC_DENIK
// entries), the clients' addresses and the tax record (DC_EVIDENCE lines),
// held by DC_ZNALECKY_DENIK. The classes are registered when the program
// starts, in this order, and go in the reverse order at its end, so that
// journal data is found, streamed and read by class name.
#pragma once

class TKaDataClass;

extern TKaDataClass DC_DENIK;
extern TKaDataClass DC_EVIDENCE;
extern TKaDataClass DC_ZNALECKY_DENIK;
