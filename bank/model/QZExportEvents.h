// The answers of the bank's estimate export to the exporter's five events:
// which optional parts of the document are present, how stored values turn
// into the codes the bank expects, the code book read by position and the
// list of risks. The main window owns one of these beside its exporter and
// tells it the data of the active estimate before each export.
#pragma once

#include <cstdint>
#include <functional>

#include "Kalix/core/Kastring.h"
#include "bank/model/XmlExporter.h"

class TKaDataObject;

class TQZExportEvents {
public:
    // The estimate data of the active review; null when no review is active
    // (every occurrence is then required).
    TKaDataObject* ReviewData = nullptr;
    // The data of the first method of the review's building object (the
    // future-state one where the output uses it), or null; read for the
    // garage count and the defects.
    std::function<TKaDataObject*()> ObjectMethodData;

    // Binds the five events of the exporter to this object.
    void Install(TKaXSDExporter& exporter);

    int ProcessChoices(TKaXSDExporter* sender, char choice, XSD::Element* element, TKaDataObject* data);
    bool ProcessBookCode(TKaXSDExporter* sender, XSD::Element* element, const BookCodeItem* table,
                         std::uint32_t index, TKaString& key, TKaString& cisP1);
    int ProcessSpecialType(TKaXSDExporter* sender, XSD::Element* element, TKaDataObject* data);
    int EditOccurance(TKaXSDExporter* sender, XSD::Element* element, TKaDataObject* data);
    bool EditValue(TKaXSDExporter* sender, XSD::Element* element, TKaString& text, double& number,
                   TKaDataObject* data);
    // The schema's "caption|page" of an element as the valuer of this
    // estimate finds it: the general pages of the building and the unit
    // ("Stavba", "Jednotka", "Stavba/Jednotka") become the caption of the
    // cost page that holds the exported data.
    std::string DescribeElement(TKaXSDExporter* sender, const XSD::Element* element, const std::string& message);
};

namespace QZExport {

// The numeric value of any numeric, flag or text item at the path; none when
// the path reaches nothing or the item has no value.
bool NumberAt(TKaDataObject* data, const char* path, double& value);
// Whether the list at the path holds an entry.
bool HasEntries(TKaDataObject* data, const char* path);

// The orderer ("Objednatel") takes the client's content when the client is
// the orderer ("Klient neni objednatel" not set), so both parties of the
// document say the same.
void CompleteParties(TKaDataObject* view);

// One export of an estimate's output view along the bank schema: the events
// bound, the parties completed, the walk run; the file is written when asked
// (also when incomplete, as the exporter does). The consistency and
// identification checks are the caller's (see XmlOutput in the shell).
bool ExportEstimate(TKaXSDExporter& exporter, TQZExportEvents& events, TKaDataObject* view, bool writeFile);

}  // namespace QZExport
