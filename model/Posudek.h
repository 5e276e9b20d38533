// The valuation document: the review tree, the review-type catalogue that
// binds it to code, the review's data classes with the address formatting,
// and the .pos body.
//
// A review (TKaReview, a document) holds parts (TKaPart) and alternatives
// (TKaAlternative); an alternative holds the valued objects (TKaObject); an
// object holds one valuation method (TKaMethod) per method descriptor of its
// section. Each node carries a data object of its own class. The catalogue
// (TKaMReview review types, TKaMSection sections, TKaMethodDesc descriptors,
// TKaMMethod methodologies, TKaMVariant variants, TKaReviewInterfaceItem
// pages) is a set of records registered by name in TKaRegReviewHierarchy;
// documents store only the names and resolve them there when read.
//
// A variant carries the input and result data classes of one kind of valued
// item under one decree and three callbacks (check, frame factory,
// calculation); the valuation modules register their variants during static
// initialisation. Review types are built later, by RegisterReviewTypes.
//
// The .pos body: the class version byte 0, the review type's name, the review
// data, the static data, the next part id, the parts list and the
// alternatives list, each element a record that starts with its own version
// byte 0; catalogue references are stored by name. Results are never stored.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Kalix/core/Kaappstatut.h"
#include "Kalix/core/Kaconsistlist.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"
#include "model/MethodPriceResult.h"
#include "platform/lexicon/Lexikon.h"

class TComponent;
class TWinControl;
class TFrame;
class TKaForm;

class TKaReview;
class TKaPart;
class TKaAlternative;
class TKaObject;

// A number of its own for each valued object and each review while the
// program runs: never given twice, so it tells an object from a later one
// that happens to take its place in memory.
std::uint64_t NextKaSerial();
class TKaMethod;
class TKaMReview;
class TKaMSection;
class TKaMethodDesc;
class TKaMMethod;
class TKaMVariant;

// ---------------------------------------------------------------------------
// Callbacks of the catalogue

// Review type: creates and returns the review's document window.
typedef TKaForm* (*TKaReviewWindowCallback)(TKaReview* review);
// Review type: the review's total price; may hand back a data object
// through `data` (which the caller initialises to none).
typedef double (*TKaReviewValueCallback)(TKaReview* review, TKaDataObject** data);
// Review type: checks the review into the list (replaces the tree walk).
typedef int (*TKaReviewCheckCallback)(TKaReview* review, TKaConsistList& list);
// Review type: a notification with a number; answers a number.
typedef int (*TKaReviewNotifyCallback)(TKaReview* review, int value);
// Variant: adds errors, warnings and notes about the method's input data.
typedef int (*TKaVariantCheckCallback)(TKaMethod* method, TKaConsistList& list);
// Variant: creates the frame that edits the method's input data on the owner.
typedef TFrame* (*TKaVariantFrameFactory)(TKaMethod* method, TKaForm* owner);
// Variant: fills the result data (none: only the price is wanted) and the
// record; returns the method's price.
typedef double (*TKaVariantCalculation)(TKaMethod* method, MethodPriceResult& record, TKaDataObject* result);
// Page: creates the page's frame owned by `owner`, parented to `parent`.
typedef TFrame* (*TKaPageFactory)(TComponent* owner, TWinControl* parent);

// ---------------------------------------------------------------------------
// Catalogue records

// A variant: one kind of valued item under one decree. Mostly static records
// of the valuation modules; the constructor registers it.
class TKaMVariant {
public:
    TKaMVariant(const char* id, unsigned short kind, unsigned short secondCode, const char* caption,
                const char* longCaption, const char* templateName, unsigned char decreeIndex,
                TKaDataClass* inputClass, TKaDataClass* resultClass, TKaVariantCheckCallback check,
                TKaVariantFrameFactory frame, TKaVariantCalculation calculation, unsigned char owned = 0,
                std::uint32_t value = 0);
    TKaMVariant(const TKaMVariant&) = delete;
    TKaMVariant& operator=(const TKaMVariant&) = delete;

    const char* Id;
    const char* Caption;
    const char* LongCaption;
    const char* TemplateName;
    unsigned short Kind;
    unsigned short SecondCode;
    // The decree code: decree index 1..10 in bits 0-6 (0 or another small
    // value outside the decrees), a flag in bit 7.
    unsigned char DecreeIndex;
    // Set: TKaRegReviewHierarchy::Clear deletes the variant.
    unsigned char Owned;
    TKaDataClass* InputClass;
    TKaDataClass* ResultClass;
    TKaVariantCheckCallback Check;
    TKaVariantFrameFactory FrameFactory;
    TKaVariantCalculation Calculation;
    std::uint32_t Value;
};

// A methodology: all variants valid under one decree (kind 0) or one bank
// methodology (kind 1). The constructor registers it.
class TKaMMethod {
public:
    TKaMMethod(const char* name, unsigned short kind, const char* caption);
    TKaMMethod(const TKaMMethod&) = delete;
    TKaMMethod& operator=(const TKaMMethod&) = delete;

    const char* Name;
    const char* Caption;
    unsigned short Kind;
    std::vector<TKaMVariant*> Variants;
};

// A descriptor item: variants of one methodology chosen by number (no
// descriptor of the system has any).
struct TKaMethodDescItem {
    int Number = 0;
    TKaMMethod* Methodology = nullptr;
    std::vector<TKaMVariant*> Variants;
};

// A method descriptor: one valuation method offered in a section, with the
// variants among which the user chooses. The constructors register it.
class TKaMethodDesc {
public:
    TKaMethodDesc(const char* name, const char* caption, int value = 0);
    TKaMethodDesc(unsigned char decreeCode, const char* name, const char* caption, int value = 0);
    TKaMethodDesc(const TKaMethodDesc&) = delete;
    TKaMethodDesc& operator=(const TKaMethodDesc&) = delete;

    // Appends a variant with captions of the descriptor's own.
    void AddVariant(TKaMVariant* variant, const char* caption, const char* longCaption);
    // Appends the registered variant of the id, with captions of the
    // descriptor's own when a caption is given. An id that no registered
    // valuation unit provides is kept in MissingVariantIds (the start-up
    // check names it); answers the variant, none when missing.
    TKaMVariant* AddVariantById(const char* id, const char* caption = nullptr, const char* longCaption = nullptr);
    const SelItem* GetSelItems() const { return SelItems; }
    // Position of the variant in Variants, or -1.
    int IndexOfVariant(const TKaMVariant* variant) const;
    // The caption offered for the variant at `index`: the descriptor's own
    // caption of it when AddVariant gave one, else the variant's.
    const char* VariantCaption(std::size_t index) const;

    std::vector<const char*> VariantCaptions;      // parallel to Variants (AddVariant only)
    std::vector<const char*> VariantLongCaptions;  // parallel to Variants (AddVariant only)
    const SelItem* SelItems = nullptr;
    const char* Name;
    const char* Caption;
    // 1: always part of the valuation (the object window hides "Použít v ocenění").
    unsigned char AlwaysUsed = 0;
    unsigned char DecreeCode = 255;
    TKaMMethod* Methodology = nullptr;
    std::vector<TKaMVariant*> Variants;
    // Ids AddVariantById could not find, in the order asked.
    std::vector<std::string> MissingVariantIds;
    std::vector<TKaMethodDescItem*> Items;
    int Value = 0;
};

// A section of a review type. The constructor registers it.
class TKaMSection {
public:
    TKaMSection(const char* uniqueName, const char* groupId, const char* caption, const char* caption2);
    TKaMSection(const TKaMSection&) = delete;
    TKaMSection& operator=(const TKaMSection&) = delete;

    const char* UniqueName;
    const char* Caption;
    const char* Caption2;
    const char* GroupId;
    std::vector<TKaMethodDesc*> Descriptors;
};

// A page of a review window. A copy refers to the same icon.
class TKaReviewInterfaceItem {
public:
    TKaReviewInterfaceItem() = default;
    TKaReviewInterfaceItem(const TKaReviewInterfaceItem& other) = default;
    TKaReviewInterfaceItem& operator=(const TKaReviewInterfaceItem& other) = default;

    TKaPageFactory Factory = nullptr;
    // Item path into the review data of the sub-object the page edits; empty
    // for the review data itself.
    const char* DataPath = "";
    const char* Caption = "";
    // The caption on one line, as the page's heading shows it: the side
    // bar's line break, with the blanks around it, becomes one blank.
    std::string CaptionOnOneLine() const;
    // The file of the page's icon in the side bar.
    TKaString IconFile;
    std::int32_t PageId = 0;
    unsigned char Visible = 1;
    unsigned char Enabled = 1;
    std::int32_t Param1 = -1;
    std::int32_t Param2 = -1;
};

// A review type. The constructor registers it.
class TKaMReview {
public:
    TKaMReview(std::uint32_t id, const char* name, const char* shortCaption, const char* longCaption,
               TKaReviewValueCallback value, int unused = 0);
    // Deletes the default data objects and the pages; not the sections.
    ~TKaMReview();
    TKaMReview(const TKaMReview&) = delete;
    TKaMReview& operator=(const TKaMReview&) = delete;

    TKaMSection* FindSection(const char* uniqueName) const;
    TKaMSection* FindSectionByGroup(const char* groupId) const;

    std::uint32_t Id;
    const char* Name;
    const char* ShortCaption;
    const char* LongCaption;
    const char* TemplateName = "";
    TKaDataClass* ReviewDataClass = nullptr;
    TKaDataClassObject* DefaultReviewData = nullptr;  // owned
    TKaDataClass* StaticDataClass = nullptr;
    TKaDataClassObject* DefaultStaticData = nullptr;  // owned
    TKaReviewWindowCallback WindowCallback = nullptr;
    std::vector<TKaMSection*> Sections;
    std::vector<TKaReviewInterfaceItem*> Pages;  // owned, in display order
    TKaReviewValueCallback ValueCallback = nullptr;
    TKaReviewCheckCallback CheckCallback = nullptr;
    TKaReviewNotifyCallback NotifyCallback = nullptr;
    // "Compute what follows from the data": brings the values the type
    // computes from what the review lists up to date (never a page's
    // showing). The review runs it itself (TKaReview::ComputeDerived) when it
    // is read, made, imported and after an edit. None: nothing is derived.
    void (*ComputeCallback)(TKaReview* review) = nullptr;
    TKaMethodDesc* SummaryDescriptor = nullptr;
};

// The one registry of the catalogue. Look-ups are byte-exact and linear in
// registration order: of two records with the same key the first wins.
class TKaRegReviewHierarchy {
public:
    static TKaRegReviewHierarchy& Instance();

    static TKaMReview* FindReview(const char* name);
    static TKaMSection* FindSection(const char* uniqueName);
    static TKaMethodDesc* FindMethodDesc(const char* name);
    static TKaMVariant* FindVariant(const char* id);
    // Shut-down: deletes every review type, section, descriptor and
    // methodology and every variant whose owned flag is set; the lists end
    // empty. The builders then build their records anew when asked.
    static void Clear();
    // Grows with every Clear; builders keep it with their records.
    static unsigned Generation() { return Instance().m_generation; }

    void AddReview(TKaMReview* r) { Reviews.push_back(r); }
    void AddSection(TKaMSection* s) { Sections.push_back(s); }
    void AddMethodDesc(TKaMethodDesc* d) { MethodDescs.push_back(d); }
    void AddMethodology(TKaMMethod* m) { Methodologies.push_back(m); }
    void AddVariant(TKaMVariant* v) { Variants.push_back(v); }

    std::vector<TKaMReview*> Reviews;
    std::vector<TKaMSection*> Sections;
    std::vector<TKaMethodDesc*> MethodDescs;
    std::vector<TKaMMethod*> Methodologies;
    std::vector<TKaMVariant*> Variants;

private:
    TKaRegReviewHierarchy() = default;
    unsigned m_generation = 0;
};

// A variant the review leaves out of variant choices.
struct TDisabledVariantItem {
    TKaMVariant* Variant = nullptr;
    TKaMMethod* Methodology = nullptr;
};

// ---------------------------------------------------------------------------
// Review data classes

extern TKaDataClass DC_OBJ_TMP;
extern TKaDataClass DC_ADRESA;
extern TKaDataClass DC_LV_VLASTNIK;
extern TKaDataClass DC_LV_CAST_STAVBY;
extern TKaDataClass DC_QZ_KREF;
extern TKaDataClass DC_QZ_LVJEDN;
extern TKaDataClass DC_LV_STAVBA;
extern TKaDataClass DC_LV_POZEMEK;
extern TKaDataClass DC_LV_JEDNOTKA;
extern TKaDataClass DC_PART;
extern TKaDataClass DC_ALTERNATIVE;
extern TKaDataClass DC_OBJECT;

// Element classes that belong to other modules ("Mistnosti" of DC_QZ_LVJEDN
// and DC_LV_STAVBA lists DC_JEDNOTKA): looked up by name once they are
// registered. Called by RegisterReviewTypes; harmless to call again.
void ResolveLateSubClasses();

// Formatting of a DC_ADRESA object; an empty item counts as absent.
TKaString FormatPersonName(TKaDataObject* address);
TKaString FormatPersonSortName(TKaDataObject* address);
TKaString FormatPersonOrCompany(TKaDataObject* address);
TKaString FormatAddressStreet(TKaDataObject* address);
TKaString FormatAddressTown(TKaDataObject* address);

// ---------------------------------------------------------------------------
// The review tree

class TKaMethod : public TKaBasic {
    KA_DECLARE_CLASS()

public:
    TKaMethod();
    explicit TKaMethod(TKaObject* object);
    TKaMethod(const TKaMethod& other);
    TKaMethod& operator=(const TKaMethod&) = delete;
    ~TKaMethod() override;

    static TKaBasic* CreateObj();
    static TKaBasic* CopyObj(const TKaBasic* source);

    // The variant's check; true when it reported a non-zero result.
    bool IsConsistent(TKaConsistList& list) override;
    int CheckConsistency(TKaConsistList& list);
    void Write(TStream* stream) override;
    void Read(TStream* stream) override;
    void BasicAssign(TKaBasic* source) override;
    TKaDataObject* GetInternalData() override { return &InputData; }

    // Sets the descriptor and a variant it lists (the current one when listed,
    // else the first of the same kind, else the first). A descriptor without
    // variants raises EKaException.
    void SetDescriptor(TKaMethodDesc* descriptor);
    // Sets the variant and re-types the input data to its input class.
    void SetVariant(TKaMVariant* variant);
    bool HasVariant(const TKaMVariant* variant) const;
    TKaMVariant* FindVariantOfKind(const TKaMVariant* variant) const;
    // Takes over the input values of the methods in the list (see the
    // section change of an object).
    void MergeDataFrom(TKaList* methods);
    // Re-types the result data to the variant's result class and runs the
    // variant's calculation; returns its price (0 without calculation).
    double Calculate(MethodPriceResult& record);

    TKaMVariant* GetVariant() const { return Variant; }
    TKaMethodDesc* GetDescriptor() const { return Descriptor; }
    TKaObject* GetObject() const { return Object; }
    TKaReview* GetReview() const { return Review; }
    TKaDataClassObject* GetInputData() { return &InputData; }
    TKaDataClassObject* GetResultData() { return &ResultData; }
    bool IsUsed() const { return Used != 0; }

    // 1: the method counts in the valuation. Not stored; a method starts used.
    unsigned char Used = 1;
    TKaObject* Object = nullptr;
    TKaReview* Review = nullptr;
    TKaDataClassObject InputData;
    TKaDataClassObject ResultData;
    TKaMVariant* Variant = nullptr;
    TKaMethodDesc* Descriptor = nullptr;
};

class TKaObject : public TKaBasic {
    KA_DECLARE_CLASS()

public:
    TKaObject();
    explicit TKaObject(TKaAlternative* alternative);
    TKaObject(const TKaObject& other);
    TKaObject& operator=(const TKaObject&) = delete;
    ~TKaObject() override;

    static TKaBasic* CreateObj();
    static TKaBasic* CopyObj(const TKaBasic* source);

    // The checks of the used methods; true when any reported non-zero.
    bool IsConsistent(TKaConsistList& list) override;
    int CheckConsistency(TKaConsistList& list);
    void Write(TStream* stream) override;
    void Read(TStream* stream) override;
    void BasicAssign(TKaBasic* source) override;
    TKaDataObject* GetInternalData() override { return &Data; }

    // Binds the object to the review and rebuilds its methods for the
    // section named by "Section id". When no section of the review type has
    // that name the methods stay as they are and the object has no section.
    void AttachToReview(TKaReview* review);
    // Rebuilds the methods for the section, carrying variants and input
    // values over by methodology kind. None: the object keeps its methods.
    void SetSection(TKaMSection* section);
    void CopyFrom(TKaObject* other);
    // The sum of the prices of the used methods.
    double GetPrice(MethodPriceResult& record);
    // The sum of the used methods' prices that a total counts: a price that
    // stands on its own (MethodPriceResult::StandsAlone) is left out.
    double GetPriceInTotal();
    void SetMethodUsed(TKaMethodDesc* descriptor, bool used);

    TKaMethod* GetMethod(unsigned short index) const;
    unsigned short GetMethodCount() const { return Methods.GetSize(); }
    TKaMSection* GetSection() const { return Section; }
    // Whether the object's section is of the group ("SG_OBJEKTY" …).
    bool IsOfGroup(const char* groupId) const;
    TKaReview* GetReview() const { return Review; }
    TKaAlternative* GetAlternative() const { return Alternative; }
    TKaDataClassObject* GetData() { return &Data; }

    TKaReview* Review = nullptr;
    TKaAlternative* Alternative = nullptr;
    TKaMSection* Section = nullptr;
    TKaDataClassObject Data;
    unsigned char Flag = 1;
    TKaList Methods;
    // Its own number (NextKaSerial); a copy is another object with another.
    std::uint64_t Serial = NextKaSerial();
};

class TKaAlternative : public TKaBasic {
    KA_DECLARE_CLASS()

public:
    TKaAlternative();
    explicit TKaAlternative(TKaReview* review);
    TKaAlternative(const TKaAlternative& other);
    TKaAlternative& operator=(const TKaAlternative&) = delete;
    ~TKaAlternative() override;

    static TKaBasic* CreateObj();
    static TKaBasic* CopyObj(const TKaBasic* source);

    bool IsConsistent(TKaConsistList& list) override;
    int CheckConsistency(TKaConsistList& list);
    void Write(TStream* stream) override;
    void Read(TStream* stream) override;
    TKaDataObject* GetInternalData() override { return &Data; }

    // Every object gets the alternative's review and is attached to it.
    void AttachObjects();
    // The sum of the objects' prices.
    double GetPrice();
    // Appends a new object of this alternative in the section (none: no
    // section, no methods) and returns it.
    TKaObject* AddObject(TKaMSection* section);

    TKaObject* GetObject(unsigned short index) const;
    unsigned short GetObjectCount() const { return Objects.GetSize(); }
    TKaReview* GetReview() const { return Review; }
    TKaDataClassObject* GetData() { return &Data; }
    TKaObject* GetSummary() const { return Summary.get(); }

    TKaReview* Review = nullptr;
    TKaDataClassObject Data;
    TKaList Objects;
    std::unique_ptr<TKaObject> Summary;
};

class TKaPart : public TKaBasic {
    KA_DECLARE_CLASS()

public:
    TKaPart();
    // Takes the review's next id.
    explicit TKaPart(TKaReview* review);
    // A copy of the data with a new id from the same review.
    TKaPart(const TKaPart& other);
    TKaPart& operator=(const TKaPart&) = delete;
    ~TKaPart() override;

    static TKaBasic* CreateObj();
    static TKaBasic* CopyObj(const TKaBasic* source);

    // Adds nothing; false.
    bool IsConsistent(TKaConsistList& list) override;
    void Write(TStream* stream) override;
    void Read(TStream* stream) override;
    TKaDataObject* GetInternalData() override { return &Data; }

    TKaReview* GetReview() const { return Review; }
    TKaDataClassObject* GetData() { return &Data; }

    TKaReview* Review = nullptr;
    TKaDataClassObject Data;
};

class TKaReview : public TKaDocument {
    KA_DECLARE_CLASS()

public:
    // No type: empty data, one alternative. Creates the town lexicon; when it
    // cannot be created the box "Nelze nalézt lexikon měst a obcí. ..." is
    // shown and the constructor raises (unless the program's hook lets the
    // review go on without it, SetReviewLexikonUnavailable).
    TKaReview();
    // A review of the type: its defaults, its pages, one alternative.
    explicit TKaReview(TKaMReview* type);
    // Same type, data, names and flags; deep copies of parts and
    // alternatives; no window and no lock.
    TKaReview(const TKaReview& other);
    TKaReview& operator=(const TKaReview&) = delete;
    ~TKaReview() override;

    // Its own number (NextKaSerial); a copy is another review with another.
    std::uint64_t Serial = NextKaSerial();
    // What reading or computing the stored review took otherwise than the
    // file says, to be told the valuer once its window shows it (and then
    // forgotten); never stored.
    std::vector<TKaString> ReadingNotes;

    static TKaBasic* CreateObj();
    static TKaBasic* CopyObj(const TKaBasic* source);

    // The type's check when it has one; otherwise every alternative and part.
    // True when any check reported non-zero.
    bool IsConsistent(TKaConsistList& list) override;
    int CheckConsistency(TKaConsistList& list);
    // The .pos body. The review must have a type.
    void Write(TStream* stream) override;
    // Reads a .pos body into a review created without a type; what follows
    // from the data read is computed (ComputeDerived).
    void Read(TStream* stream) override;
    // Computes what follows from the review's data by its type's hook: run
    // when the review is read, made or imported and after every edit, so
    // that no page or output computes a figure of its own.
    void ComputeDerived();

    // Document
    TKaString GetFileName() override;
    TKaString GetExtension() override;
    TKaString GetFilter() override;
    TKaString GetTitle() override;
    // "Posudek - " and the name, or "Posudek - Nepojmenovaný N" with N given
    // once per review from a counter of the run.
    TKaString GetWindowCaption() override;
    TKaForm* CreateWindow() override;

    void SetReviewType(TKaMReview* type);
    TKaMReview* CopyPages(TKaMReview* type);
    TKaDataObject* GetResultData();
    bool IsVariantDisabled(const TKaMVariant* variant, const TKaMMethod* methodology) const;
    TKaObject* FindObjectBySection(const char* groupId, bool future);
    TKaDataObject* FindObjectMethodData(const char* groupId, bool future);
    TKaDataObject* FindObjectDataInBundle(const char* groupId, const char* bundle);
    TKaReviewInterfaceItem* FindPage(std::int32_t pageId);
    bool SetPageParams(std::int32_t pageId, std::int32_t param1, std::int32_t param2);
    bool SetPageVisible(std::int32_t pageId, bool visible);

    // Appends a new part (with the next id) and returns it.
    TKaPart* AddPart();
    // Appends a new alternative and returns it.
    TKaAlternative* AddAlternative();

    TKaMReview* GetReviewType() const { return ReviewType; }
    TKaDataClassObject* GetReviewData() { return &ReviewData; }
    TKaDataClassObject* GetStaticData() { return &StaticData; }
    TKaPart* GetPart(unsigned short index) const;
    TKaAlternative* GetAlternative(unsigned short index) const;
    unsigned short GetPartCount() const { return Parts.GetSize(); }
    unsigned short GetAlternativeCount() const { return Alternatives.GetSize(); }
    // The review's town lexicon, answering for the valuation date: the date
    // of "Datum započtení" of the review data (today while it is empty or
    // unreadable) is set on the lexicon whenever it is asked for, so every
    // population, price class or name read through it is the one valid at
    // that date.
    TCOMILexikonT& GetLexikon();
    // The valuation date as a whole-day serial (days since 30 December 1899),
    // 0 when "Datum započtení" is empty or not a date.
    double GetValuationDate();
    const std::vector<TKaReviewInterfaceItem*>& GetPages() const { return Pages; }

    std::vector<TDisabledVariantItem> DisabledVariants;
    TKaMReview* ReviewType = nullptr;
    TCOMILexikonT Lexikon;
    TKaDataClassObject ReviewData;
    TKaDataClassObject StaticData;
    std::uint32_t NextId = 0;
    TKaList Parts;
    TKaList Alternatives;
    std::vector<TKaReviewInterfaceItem*> Pages;  // owned copies

private:
    void ClearPages();
    void AttachTree();
    unsigned m_untitledNumber = 0;
};

// The town lexicon: how a review gets its instance. The default opens the
// program's lexicon (CreateLexikon); tests and tools may install another
// (none restores the default). A factory that fails, returns none or raises
// makes review construction fail with the lexicon box.
typedef LexResult (*TKaLexikonFactory)(std::shared_ptr<ILexikon>& out);
TKaLexikonFactory SetReviewLexikonFactory(TKaLexikonFactory factory);
// What a review does when its lexicon cannot be made: the program fills
// this at start-up. Answering true, the hook has told the user why (a
// damaged lexicon file, named once a run) and the review goes on without a
// lexicon (its lexicon stays unbound; what needs one says so); answering
// false, or with no hook, the lexicon box is shown and the review is
// refused. Answers the hook it replaces.
typedef bool (*TKaLexikonUnavailable)(LexResult result);
TKaLexikonUnavailable SetReviewLexikonUnavailable(TKaLexikonUnavailable hook);
