// What the tests of the bank schema share: the schema documents written from
// the schema's own arrays (so they cannot drift from what the exporter
// walks), data classes made from the data keys of the arrays (the estimate
// as the output view leaves it), a path setter for fixtures, and xmllint.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Kalix/core/Kadataobject.h"

namespace qzschema {

// The two schema documents (UTF-8): the bank's frame and the estimate.
struct SchemaDocuments {
    std::string qz;
    std::string od;
};
SchemaDocuments WriteSchemaDocuments();
// Writes "Podani.xsd" and "Odhad.xsd" into the folder; the path of the first.
std::string WriteSchemaFiles(const std::string& folder);

// Runs xmllint on the file against the schema; true when it validates. The
// tool's report goes to `report`.
bool XmllintValidates(const std::string& xmlFile, const std::string& xsdFile, std::string* report = nullptr);

// Data classes holding every data key of the schema, with extra items.
class FixtureClasses {
public:
    explicit FixtureClasses(const std::vector<std::pair<const char*, unsigned char>>& extra = {});
    ~FixtureClasses();
    std::unique_ptr<TKaDataClassObject> NewEstimate() const;
    TKaDataClass* Root() const { return m_root; }

private:
    TKaDataClass* ensure(TKaDataClass* cls, const std::string& path, unsigned char type);
    TKaDataClass* newClass();
    std::vector<std::unique_ptr<TKaDataClass>> m_classes;
    std::vector<std::unique_ptr<std::string>> m_names;
    TKaDataClass* m_root = nullptr;
};

// Sets the item at the path from text (code page 1250): sub-objects are made
// on the way, "#N" after a list makes the list hold N+1 items. False when the
// path reaches no item.
bool SetPath(TKaDataObject* object, const std::string& path, const std::string& value);
// Sets a run of "path=value" lines; returns the paths that reached nothing.
std::vector<std::string> SetAll(TKaDataObject* object, const std::vector<std::pair<std::string, std::string>>& values);

}  // namespace qzschema
