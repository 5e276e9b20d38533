// The equipment store's files "Evyb_own.dat" and "Evyb_usr.dat": the
// version byte 4, the u32-length header "Editor vybaveni pro Vestora" and
// six group blocks (groups 0, 1, 2, 3, 4, 9), each a u16 count and that many
// DC_EDITOR_ITEM records in the data-object stream form.
#pragma once

#include <memory>
#include <vector>

class TStream;
class TKaDataClassObject;

constexpr int kEquipmentGroups = 6;
// The group codes of the blocks, in file order.
extern const unsigned kEquipmentGroupCodes[kEquipmentGroups];

using TEquipmentTexts = std::vector<std::unique_ptr<TKaDataClassObject>>;

// Reads a whole file from the stream's position into groups (in block
// order); with standard every text becomes a standard text (Typ 0).
// Raises EKaException with the store's Czech message for an unknown
// version, header or record; the caller's lists are not touched.
void ReadEquipmentFile(TStream& stream, TEquipmentTexts (&groups)[kEquipmentGroups], bool standard);

// Writes the file of the texts the user owns (Typ other than 0); each group
// is given as its texts in list order.
void WriteEquipmentFile(TStream& stream, const std::vector<TKaDataClassObject*> (&groups)[kEquipmentGroups]);
