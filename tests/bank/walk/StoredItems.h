// What a review stores, item by item: one line "path = value" for every
// stored item of its data, its title deeds, its alternatives and of every
// object it holds (the object's data, each method's used flag and input),
// lists and bundles element by element. Two reviews that store the same
// give the same lines; where they differ, the lines say which items.
#pragma once

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kafile.h"
#include "Kalix/core/Kalist.h"
#include "model/Posudek.h"
#include "platform/win/Codepage.h"

namespace storeditems {

using Items = std::map<std::string, std::string>;

// Flattens a review into a sorted map from path to text, so that two reviews can be compared as
// plain strings. Of starts a walk at the estimate's data, each deed and each alternative with its
// objects. Data reads a data class's item table, writes simple values itself and passes nested
// ones to List, Element or itself, while Element leads back into Data. The path grows at each
// step, and a depth count ends the recursion. Differences then needs only two finished maps.
inline std::string Number(double v)
{
    // The C library's own spelling of NaN varies between platforms, so it is fixed here.
    if (std::isnan(v))
        return "nan";
    char b[64];
    // Seventeen significant digits tell any two different doubles apart: 0.1 becomes
    // 0.10000000000000001.
    std::snprintf(b, sizeof b, "%.17g", v);
    return b;
}

// The quotes keep a stored text apart from the bare marker: a string holding none is written as
// "none" in quotes, a missing rich text without them.
inline std::string Text(const TKaString& s) { return "\"" + Cp1250ToUtf8(s.c_str()) + "\""; }

// Declared ahead because Element and Data call each other.
inline void Data(Items& out, const std::string& at, TKaDataObject* data, int depth);

inline void Element(Items& out, const std::string& at, TKaBasic* element, int depth)
{
    if (!element || depth > 32)
        return;
    // Tested before the general case, since an object's items are spread over its own data and one
    // input per method.
    if (auto* object = dynamic_cast<TKaObject*>(element)) {
        Data(out, at + ".data", object->GetData(), depth + 1);
        for (unsigned short m = 0; m < object->GetMethodCount(); ++m) {
            TKaMethod* method = object->GetMethod(m);
            if (!method)
                continue;
            // The method's index stays in the path, so a skipped null method does not renumber
            // those after it.
            const std::string mat = at + ".method" + std::to_string(m);
            out[mat + ".used"] = std::to_string(method->Used);
            Data(out, mat + ".input", method->GetInputData(), depth + 1);
        }
        return;
    }
    Data(out, at, element->GetInternalData(), depth + 1);
}

inline void List(Items& out, const std::string& at, TKaList* list, int depth)
{
    // Written for a null list too, as 0, so null and empty lists read alike. The count also
    // reveals null elements, which write no line of their own.
    out[at + ".count"] = std::to_string(list ? list->GetSize() : 0);
    for (unsigned short i = 0; list && i < list->GetSize(); ++i)
        Element(out, at + "[" + std::to_string(i) + "]", list->GetItem(i), depth);
}

inline void Data(Items& out, const std::string& at, TKaDataObject* data, int depth)
{
    // The cast gives null for null data as well as for another kind of data object; either way
    // nothing is written.
    auto* o = dynamic_cast<TKaDataClassObject*>(data);
    if (!o || depth > 32 || !o->GetDataClass())
        return;
    TKaDataClass* cls = o->GetDataClass();
    for (unsigned long i = 0; i < cls->GetCount(); ++i) {
        const DataItem* item = cls->GetItem(i);
        if (!item || !item->name || !item->stored)
            continue;
        // The getters take the name as the class table holds it; only the path is converted to
        // UTF-8.
        const char* n = item->name;
        const std::string path = at + "." + Cp1250ToUtf8(n);
        switch (item->type) {
        case DT_BOOL: out[path] = o->GetBool(n) ? "true" : "false"; break;
        case DT_BYTE: out[path] = std::to_string(o->GetByte(n)); break;
        case DT_WORD: out[path] = std::to_string(o->GetWord(n)); break;
        case DT_DWORD: out[path] = std::to_string(o->GetDword(n)); break;
        case DT_INT8: out[path] = std::to_string(o->GetInt8(n)); break;
        case DT_INT16: out[path] = std::to_string(o->GetInt16(n)); break;
        case DT_INT32: out[path] = std::to_string(o->GetInt32(n)); break;
        case DT_INT64: out[path] = std::to_string(o->GetInt64(n)); break;
        case DT_QWORD: out[path] = std::to_string(o->GetQword(n)); break;
        case DT_DOUBLE: out[path] = Number(o->GetDouble(n)); break;
        case DT_STRING: out[path] = Text(o->GetString(n)); break;
        case DT_BOOK_CODE: out[path] = Text(o->GetBookCode(n)); break;
        case DT_EXPRESSION: out[path] = Text(o->GetExpression(n)); break;
        case DT_RICH_STRING:
        case DT_RICH_TEXT:
        case DT_TEMPLATE: {
            TKaRichTextStorage* text = item->type == DT_RICH_STRING ? o->GetRichString(n)
                                       : item->type == DT_RICH_TEXT ? o->GetRichText(n)
                                                                    : o->GetTemplate(n);
            out[path] = text ? Text(TKaString(text->GetStoredForm().c_str())) : "none";
            break;
        }
        case DT_FILE: {
            TKaFile* file = o->GetFile(n);
            out[path] = file ? std::string(file->GetFileName().c_str()) : "none";
            break;
        }
        // A list level uses two steps of depth, one here and one in Element: data at depth 0 has
        // its list elements' data at depth 2.
        case DT_LIST: List(out, path, o->GetList(n), depth + 1); break;
        case DT_BUNDLE: List(out, path, o->GetBundle(n), depth + 1); break;
        case DT_DATA_OBJECT: Data(out, path, o->GetDataObject(n), depth + 1); break;
        case DT_BASIC: Element(out, path, o->GetBasic(n), depth + 1); break;
        // An item type without a case leaves no line, so a new type needs one here before its
        // changes show.
        default: break;
        }
    }
}

// Every stored item of the review.
inline Items Of(TKaReview* review)
{
    Items out;
    if (!review)
        return out;
    Data(out, "estimate", review->GetReviewData(), 0);
    for (unsigned short p = 0; p < review->GetPartCount(); ++p)
        if (TKaPart* part = review->GetPart(p))
            Data(out, "deed" + std::to_string(p), part->GetData(), 0);
    for (unsigned short a = 0; a < review->GetAlternativeCount(); ++a) {
        TKaAlternative* alternative = review->GetAlternative(a);
        if (!alternative)
            continue;
        const std::string at = "alternative" + std::to_string(a);
        Data(out, at, alternative->GetData(), 0);
        for (unsigned short i = 0; i < alternative->GetObjectCount(); ++i)
            Element(out, at + ".object" + std::to_string(i), alternative->GetObject(i), 0);
    }
    return out;
}

// The items that differ, one line each: "path: before -> after".
inline std::string Differences(const Items& before, const Items& after)
{
    std::string out;
    // With a=1, b=2 before and a=3, c=4 after, this pass reports a as changed and b as gone.
    for (const auto& [path, value] : before) {
        auto it = after.find(path);
        if (it == after.end())
            out += path + ": " + value + " -> (gone)\n";
        else if (it->second != value)
            out += path + ": " + value + " -> " + it->second + "\n";
    }
    // Adds only paths new in the second map, c in that example; shared paths were compared above.
    // Equal maps give an empty string.
    for (const auto& [path, value] : after)
        if (!before.count(path))
            out += path + ": (none) -> " + value + "\n";
    return out;
}

}  // namespace storeditems
