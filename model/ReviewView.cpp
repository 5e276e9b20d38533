#include "model/ReviewView.h"

#include <utility>

#include "Kalix/core/Kastream.h"
#include "platform/vcl/Streams.h"
#include "model/Posudek.h"

namespace {

// Objects nest in data to no great depth; the bound guards against a cycle.
constexpr int kMaxNesting = 32;

template <class T>
void carry(T& to, const T& from)
{
    to = from;
}

// The value of a transient item of the review, given to the copy.
void carryTransient(TKaDataClassObject* from, TKaDataClassObject* to, const char* n, unsigned char type)
{
    switch (type) {
    case DT_BOOL: carry(to->GetBool(n), from->GetBool(n)); break;
    case DT_BYTE: carry(to->GetByte(n), from->GetByte(n)); break;
    case DT_WORD: carry(to->GetWord(n), from->GetWord(n)); break;
    case DT_DWORD: carry(to->GetDword(n), from->GetDword(n)); break;
    case DT_INT8: carry(to->GetInt8(n), from->GetInt8(n)); break;
    case DT_INT16: carry(to->GetInt16(n), from->GetInt16(n)); break;
    case DT_INT32: carry(to->GetInt32(n), from->GetInt32(n)); break;
    case DT_INT64: carry(to->GetInt64(n), from->GetInt64(n)); break;
    case DT_QWORD: carry(to->GetQword(n), from->GetQword(n)); break;
    case DT_DOUBLE: carry(to->GetDouble(n), from->GetDouble(n)); break;
    case DT_STRING: carry(to->GetString(n), from->GetString(n)); break;
    default: return;
    }
    unsigned char typeFrom = 0, typeTo = 0;
    unsigned char* stateFrom = from->GetFlagData(n, typeFrom);
    unsigned char* stateTo = to->GetFlagData(n, typeTo);
    if (stateFrom && stateTo)
        *stateTo = *stateFrom;
}

// Walks two trees of one shape side by side (the review and its copy):
// either to the object that stands where `live` stands, or through all of
// it giving the copy the review's transient values (what this session
// learnt and the file does not keep: the deeds verified in the cadastre, the
// method a window shows).
struct TPairWalk {
    const TKaObject* live = nullptr;
    TKaObject* found = nullptr;
    bool carryTransients = false;

    bool Object(TKaObject* a, TKaObject* b, int depth)
    {
        if (!a || !b || depth > kMaxNesting)
            return false;
        if (live && a == live) {
            found = b;
            return true;
        }
        const unsigned short methods =
            a->GetMethodCount() < b->GetMethodCount() ? a->GetMethodCount() : b->GetMethodCount();
        for (unsigned short m = 0; m < methods; ++m) {
            TKaMethod* ma = a->GetMethod(m);
            TKaMethod* mb = b->GetMethod(m);
            if (ma && mb && Data(ma->GetInputData(), mb->GetInputData(), depth + 1))
                return true;
        }
        return Data(a->GetData(), b->GetData(), depth + 1);
    }

    bool Element(TKaBasic* a, TKaBasic* b, int depth)
    {
        if (!a || !b)
            return false;
        auto* objectA = dynamic_cast<TKaObject*>(a);
        auto* objectB = dynamic_cast<TKaObject*>(b);
        if (objectA || objectB)
            return Object(objectA, objectB, depth);
        return Data(a->GetInternalData(), b->GetInternalData(), depth + 1);
    }

    bool List(TKaList* a, TKaList* b, int depth)
    {
        if (!a || !b)
            return false;
        const unsigned short n = a->GetSize() < b->GetSize() ? a->GetSize() : b->GetSize();
        for (unsigned short i = 0; i < n; ++i)
            if (Element(a->GetItem(i), b->GetItem(i), depth))
                return true;
        return false;
    }

    // Only what the document stores: a transient item may hold an object in
    // the review and none in the copy.
    bool Data(TKaDataObject* a, TKaDataObject* b, int depth)
    {
        auto* dca = dynamic_cast<TKaDataClassObject*>(a);
        auto* dcb = dynamic_cast<TKaDataClassObject*>(b);
        if (!dca || !dcb || depth > kMaxNesting || dca->IsEmpty() || dcb->IsEmpty() ||
            dca->GetDataClass() != dcb->GetDataClass())
            return false;
        TKaDataClass* cls = dca->GetDataClass();
        for (unsigned long i = 0; i < cls->GetCount(); ++i) {
            const DataItem* item = cls->GetItem(i);
            if (!item || !item->name)
                continue;
            if (!item->stored) {
                unsigned char typeA = 0, typeB = 0;
                dca->GetData(item->name, typeA);
                dcb->GetData(item->name, typeB);
                if (typeA != typeB)
                    continue;
                if (typeA == DT_DATA_OBJECT) {
                    if (Data(dca->GetDataObject(item->name), dcb->GetDataObject(item->name), depth + 1))
                        return true;
                } else if (carryTransients) {
                    carryTransient(dca, dcb, item->name, typeA);
                }
                continue;
            }
            switch (item->type) {
            case DT_BASIC:
                if (Element(dca->GetBasic(item->name), dcb->GetBasic(item->name), depth + 1))
                    return true;
                break;
            case DT_LIST:
                if (List(dca->GetList(item->name), dcb->GetList(item->name), depth + 1))
                    return true;
                break;
            case DT_BUNDLE:
                if (List(dca->GetBundle(item->name), dcb->GetBundle(item->name), depth + 1))
                    return true;
                break;
            case DT_DATA_OBJECT:
                if (Data(dca->GetDataObject(item->name), dcb->GetDataObject(item->name), depth + 1))
                    return true;
                break;
            default:
                break;
            }
        }
        return false;
    }
};

}  // namespace

TReviewView::TReviewView(const TKaReview* source, std::unique_ptr<TKaReview> copy)
    : m_source(source), m_copy(std::move(copy))
{
}

TReviewView::TReviewView(TReviewView&&) noexcept = default;
TReviewView& TReviewView::operator=(TReviewView&&) noexcept = default;
TReviewView::~TReviewView() = default;

namespace {

// The whole of two reviews of one shape, side by side; true when the walk
// stopped at what it looked for.
bool walkReviews(TKaReview* a, TKaReview* b, TPairWalk& walk)
{
    if (walk.Data(a->GetReviewData(), b->GetReviewData(), 0) || walk.Data(a->GetStaticData(), b->GetStaticData(), 0))
        return true;
    const unsigned short parts = a->GetPartCount() < b->GetPartCount() ? a->GetPartCount() : b->GetPartCount();
    for (unsigned short p = 0; p < parts; ++p) {
        TKaPart* partA = a->GetPart(p);
        TKaPart* partB = b->GetPart(p);
        if (partA && partB && walk.Data(partA->GetData(), partB->GetData(), 0))
            return true;
    }
    const unsigned short alternatives =
        a->GetAlternativeCount() < b->GetAlternativeCount() ? a->GetAlternativeCount() : b->GetAlternativeCount();
    for (unsigned short i = 0; i < alternatives; ++i) {
        TKaAlternative* altA = a->GetAlternative(i);
        TKaAlternative* altB = b->GetAlternative(i);
        if (!altA || !altB)
            continue;
        if (walk.Data(altA->GetData(), altB->GetData(), 0) || walk.List(&altA->Objects, &altB->Objects, 0) ||
            walk.Object(altA->GetSummary(), altB->GetSummary(), 0))
            return true;
    }
    return false;
}

}  // namespace

TKaObject* TReviewView::Counterpart(const TKaObject* live) const
{
    if (!live || !m_source || !m_copy)
        return nullptr;
    TPairWalk walk;
    walk.live = live;
    return walkReviews(const_cast<TKaReview*>(m_source), m_copy.get(), walk) ? walk.found : nullptr;
}

TKaMethod* TReviewView::Counterpart(const TKaMethod* live) const
{
    TKaObject* owner = live ? live->GetObject() : nullptr;
    TKaObject* seen = Counterpart(owner);
    if (!seen)
        return nullptr;
    for (unsigned short m = 0; m < owner->GetMethodCount() && m < seen->GetMethodCount(); ++m)
        if (owner->GetMethod(m) == live)
            return seen->GetMethod(m);
    return nullptr;
}

TReviewView TReviewView::Of(TKaReview& review)
{
    // The review's own writer into memory, read back into a review of its
    // own: the copy shares nothing with this one.
    std::unique_ptr<TKaReview> copy;
    if (review.GetReviewType()) {
        try {
            TMemoryStream body;
            review.Write(&body);
            body.SetPosition(0);
            copy = std::make_unique<TKaReview>();
            copy->FileName = review.FileName;
            copy->Read(&body);
        } catch (...) {
            copy.reset();
        }
    }
    // A review that has no type, or whose body does not read back (a type
    // the catalogue does not hold), is viewed as a deep copy: detached all
    // the same.
    if (!copy)
        copy = std::make_unique<TKaReview>(review);
    // What the open windows decided for this review and the file does not
    // hold: the pages shown and the variants offered.
    copy->DisabledVariants = review.DisabledVariants;
    for (TKaReviewInterfaceItem* page : copy->Pages)
        delete page;
    copy->Pages.clear();
    for (const TKaReviewInterfaceItem* page : review.GetPages())
        copy->Pages.push_back(new TKaReviewInterfaceItem(*page));
    TPairWalk transients;
    transients.carryTransients = true;
    walkReviews(&review, copy.get(), transients);
    copy->ReadOnly = true;
    copy->Saved = true;
    copy->FileNameConfirmed = false;
    return TReviewView(&review, std::move(copy));
}
