// Fuzz target of the data-object stream reader and the list reader.
//
// The first byte chooses the reader: a data-object record, a list (with and
// without the classless flag), a record read without classes, or one value
// skipped by type. Whatever reads without error is written again, read back
// and written once more: the two writes must be equal, and the object is
// also exported as XML. Damaged input may only raise the library's errors.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "FuzzCheck.h"

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/core/Kaxmlinterface.h"
#include "platform/vcl/Classes.h"

namespace {

// A registered class of its own with a fixed-size body.
class TFuzzThing : public TKaBasic {
    KA_DECLARE_CLASS()

public:
    std::uint32_t value = 0;
    static TKaBasic* Create() { return new TFuzzThing(); }
    static TKaBasic* Copy(const TKaBasic* s)
    {
        auto* t = new TFuzzThing();
        t->value = static_cast<const TFuzzThing*>(s)->value;
        return t;
    }
    void Write(TStream* s) override { s->WriteBuffer(&value, 4); }
    void Read(TStream* s) override { s->ReadBuffer(&value, 4); }
};

DataItem innerItems[] = {
    {"V", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"S", DT_STRING, 0, 0, 0, 1, nullptr},
    {"N", DT_WORD, 0, 0, 0, 1, nullptr},
    {nullptr},
};
TKaDataClass DC_FZ_INNER("DC_FZ_INNER", 0, innerItems);

void initAll(TKaDataClassObject* o) { o->CreateDataObject("Sub"); }

DataItem allItems[] = {
    {"Flag", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"B", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"W", DT_WORD, 0, 0, 0, 1, nullptr},
    {"D", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"I8", DT_INT8, 0, 0, 0, 1, nullptr},
    {"I16", DT_INT16, 0, 0, 0, 1, nullptr},
    {"I32", DT_INT32, 0, 0, 0, 1, nullptr},
    {"Cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Text", DT_STRING, 0, 0, 0, 1, nullptr},
    {"RS", DT_RICH_STRING, 0, 0, 0, 1, nullptr},
    {"RT", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},
    {"Expr", DT_EXPRESSION, 0, 0, 0, 1, nullptr},
    {"Ptr", DT_POINTER, 0, 0, 0, 1, nullptr},
    {"Arr", DT_ARRAY, DT_DOUBLE, 3, 0, 1, nullptr},
    {"SArr", DT_ARRAY, DT_STRING, 2, 0, 1, nullptr},
    {"Items", DT_LIST, &DC_FZ_INNER, 0, 0, 1, nullptr},
    {"Sub", DT_DATA_OBJECT, &DC_FZ_INNER, 0, 0, 1, nullptr},
    {"Obj", DT_BASIC, 0, 0, 0, 1, nullptr},
    {"Soubor", DT_FILE, 0, 0, 0, 1, nullptr},
    {"Bundle", DT_BUNDLE, "TKaBasic", 0, 0, 1, nullptr},
    {"Kod", DT_BOOK_CODE, 0, 0, 0, 1, nullptr},
    {"I64", DT_INT64, 0, 0, 0, 1, nullptr},
    {"Q", DT_QWORD, 0, 0, 0, 1, nullptr},
    {"Tpl", DT_TEMPLATE, 0, 0, 0, 1, nullptr},
    {"Rec", DT_RECORDS, &DC_FZ_INNER, 2, 0, 1, nullptr},
    {nullptr},
};
TKaDataClass DC_FZ_ALL("DC_FZ_ALL", 0, allItems, 0, initAll);

bool upgrade(TKaDataClassObject* old, TKaDataClassObject* now)
{
    now->Assign(old);
    now->SetString("Text", old->GetString("Stary text"));
    return true;
}
DataItem v2Items[] = {
    {"Text", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Items", DT_LIST, &DC_FZ_INNER, 0, 0, 1, nullptr},
    {"Sub", DT_DATA_OBJECT, &DC_FZ_INNER, 0, 0, 1, nullptr},
    {nullptr},
};
TKaDataClass DC_FZ_V2("DC_FZ_V2", 2, v2Items, 0, nullptr, upgrade);

std::string bytesOf(TMemoryStream& ms) { return std::string(ms.Bytes().begin(), ms.Bytes().end()); }

void exercise(TKaBasic* object)
{
    // Write, read back, write again: the two writes are equal.
    TMemoryStream first;
    object->Write(&first);
    first.SetPosition(0);
    std::unique_ptr<TKaBasic> again(TKaClass(object).CreateInstance());
    FuzzInvariant(again != nullptr, "a read class creates an instance");
    if (!again)
        return;
    again->Read(&first);
    FuzzInvariant(first.Position() == first.Size(), "a written object reads back whole");
    TMemoryStream second;
    again->Write(&second);
    FuzzInvariant(bytesOf(first) == bytesOf(second), "an object written twice gives the same bytes");
    // Item access and the XML export on what was read.
    if (auto* d = dynamic_cast<TKaDataClassObject*>(object)) {
        (void)d->GetDouble("Items.#0.V");
        (void)d->TestData("Bundle.#1.S");
        (void)d->GetString("Sub.S");
        TKaXMLExport x(nullptr);
        x.XMLOutput = xmlOutputStream;
        x.RootElement = "Root";
        x.ExportToXML(d);
        delete x.OutputStream;
        std::unique_ptr<TKaDataClassObject> copy(new TKaDataClassObject(static_cast<const TKaDataClassObject*>(d)));
        copy->Assign(d);
    }
}

}  // namespace

KA_REGISTER_CLASS(TFuzzThing, "TFuzzThing", "TKaBasic", TFuzzThing::Create, TFuzzThing::Copy)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    TMemoryStream ms;
    if (size > 1)
        ms.Write(data + 1, static_cast<int>(size - 1));
    ms.SetPosition(0);
    try {
        switch (data[0] % 5) {
        case 0: {
            TKaDataClassObject o;
            o.Read(&ms);
            exercise(&o);
            break;
        }
        case 1:
        case 2: {
            TKaList l;
            l.Read(&ms, data[0] % 5 == 2);
            exercise(&l);
            break;
        }
        case 3: {
            TKaDataClassObject o;
            o.ReadUnknownEx(&ms);
            exercise(&o);
            break;
        }
        default: {
            const unsigned char type = size > 1 ? data[1] : 0;
            ms.SetPosition(1);
            TKaDataClassObject::SkipItem(&ms, type);
            break;
        }
        }
    } catch (const Exception&) {
        // The library's errors for damaged input: EReadError, EKaException, EListError.
    }
    return 0;
}
