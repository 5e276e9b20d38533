// The output view of an inspection protocol of a bank estimate (DC_QZ_PROTOKOL_V:
// client, author, subject, location and the overall completion of the
// construction), the export record of a protocol's XML submission, and the key
// set that the duplicate-identification check of the title deeds uses.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kastring.h"

class TKaReview;

// A new protocol view of the review's estimate and the protocol item
// (DC_QZ_PROTOKOLY_ITEM); the estimate is completed by the estimate's output
// view first. None without a review.
std::unique_ptr<TKaDataClassObject> BuildProtocolOutputView(TKaReview* review, TKaDataObject* protocolItem);

// The overall completion of a protocol in whole percent: its own
// "Rozestavěnost" when "Rozestavěnost typ" is not 0, otherwise the sum of the
// constructions' shares times their completions (each rounded to a whole
// percent first).
double ProtocolOverallCompletion(TKaDataObject* protocolItem);

// The record a protocol is exported from (DC_QZ_PROTOKOL_ITEM_EXPORT): the
// protocol's items, the estimate's identification and kind ("TypVystupu" 3
// for an external valuer's protocol, 4 for the bank's technician), the
// version, the e-mail list, the location names. `forSending` chooses the
// routing, author, title-deed and house-number rules of the real submission;
// otherwise those of the test output. None without a review or protocol.
std::unique_ptr<TKaDataClassObject> BuildProtocolExportData(TKaReview* review, TKaDataObject* protocolItem,
                                                            bool forSending);

// An identification key: field names with their values, in name order.
typedef std::map<std::string, std::string> QZIdentificationKey;
typedef std::set<QZIdentificationKey> QZIdentificationKeySet;

// text := "(" name "=" value, ... ")". True when the key was new (it is
// added) or when one of its values is empty (nothing is added, and the text
// stops before that entry without the closing bracket); false when an equal
// key is already in the set.
bool RegisterIdentificationKey(QZIdentificationKeySet& keys, const QZIdentificationKey& key, std::string& text);
