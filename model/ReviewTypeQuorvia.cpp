// The bank's review type.
#include "model/ReviewTypeQuorvia.h"

#include "Kalix/core/Kastream.h"
#include "model/ReviewTypes.h"

// Makes the bank's review type, with two valuation sections and fifteen pages, and holds the one
// table of slots those pages call. BuildReviewTypeQuorvia keeps a copy of the behaviour and then
// asks GetReviewTypeQuorvia for the type. The getter hands back the current type while the
// registry's generation is unchanged; otherwise buildQuorviaType makes a new one from the kept
// behaviour. Page frames come later: a page's factory looks up its slot in QuorviaServices() at
// the moment it runs.
TKaQuorviaServices& QuorviaServices()
{
    static TKaQuorviaServices services;
    return services;
}

TKaForm* OpenReviewWindowQZ(TKaReview* review) { return OpenReviewWindow(review); }

namespace {

// The slot is a template argument, so each slot gets a plain function of its own whose address
// fits TKaPageFactory; a callable carrying the slot as data would not.
template <TKaPageFactory TKaQuorviaServices::*Slot>
TFrame* pageFactory(TComponent* owner, TWinControl* parent)
{
    TKaPageFactory slot = QuorviaServices().*Slot;
    return slot ? slot(owner, parent) : nullptr;
}

struct PageSpec {
    std::int32_t id;
    const char* caption;
    const char* dataPath;
    const char* icon;
    TKaPageFactory factory;
    // Copied to the page's Param1. The two income pages share one factory and are told apart by 0
    // and 1 here, besides their data paths.
    std::int32_t param1;
};

// The order of the rows is the order in which the pages are appended to the type, not the order of
// the ids (1, 30, 3, 10, ...). The size is fixed: with a row removed and 15 left standing, the
// last entry would be zeroed, with null texts and no factory.
const PageSpec kPages[15] = {
    {QZ_PAGE_TITULNI_STRANA, "Titulní strana", "", "Graphics/TitulniStrana.ico",
     pageFactory<&TKaQuorviaServices::CreateQZTitulniStranaPage>, -1},
    {QZ_PAGE_IDENTIFIKACE, "Identifikace nemovitosti", "", "Graphics/Identifikace.ico",
     pageFactory<&TKaQuorviaServices::CreateQZLVPage>, -1},
    {QZ_PAGE_MISTOPIS, "Místopis a rizika", "", "Graphics/Mistopis.ico",
     pageFactory<&TKaQuorviaServices::CreateQZNalezPage>, 0},
    {QZ_PAGE_JEDNOTKY, "Přehled jednotek", "Tabulka jednotek", "Graphics/PrehledJednotek.ico",
     pageFactory<&TKaQuorviaServices::CreateQZJednotkyPage>, -1},
    {QZ_PAGE_JEDNOTKY_F, "Přehled jednotek - \n\rbudoucí stav", "Tabulka jednotek", "Graphics/PrehledJednotek.ico",
     pageFactory<&TKaQuorviaServices::CreateQZJednotkyFuturePage>, -1},
    {QZ_PAGE_VECNA, "Věcná hodnota", "", "Graphics/Stavba.ico", pageFactory<&TKaQuorviaServices::CreateVecnaTrhPage>,
     -1},
    {QZ_PAGE_VECNA_F, "Věcná hodnota - \n\rbudoucí stav", "", "Graphics/Stavba.ico",
     pageFactory<&TKaQuorviaServices::CreateVecnaFTrhPage>, -1},
    {QZ_PAGE_POZEMKY, "Pozemky, příslušenství", "", "Graphics/PozPrisl.ico",
     pageFactory<&TKaQuorviaServices::CreateQZOceneniPozemkuPage>, -1},
    {QZ_PAGE_POROVNAVACI, "Porovnávací metoda", "", "Graphics/Porov.ico",
     pageFactory<&TKaQuorviaServices::CreatePorovTrhPage>, -1},
    {QZ_PAGE_VYNOSOVA, "Výnosová metoda", "Výnosová metoda", "Graphics/Vynos.ico",
     pageFactory<&TKaQuorviaServices::CreateQZVynosPage>, 0},
    {QZ_PAGE_VYNOSOVA_F, "Výnosová metoda - \n\rbudoucí stav", "Výnosová metoda F", "Graphics/Vynos.ico",
     pageFactory<&TKaQuorviaServices::CreateQZVynosPage>, 1},
    {QZ_PAGE_REKAPITULACE, "Rekapitulace, obvyklá cena", "", "Graphics/Cena.ico",
     pageFactory<&TKaQuorviaServices::CreateQZRekapitulacePage>, -1},
    {QZ_PAGE_PRILOHY, "Podklady a přílohy", "Podklady", "Graphics/Podklady.ico",
     pageFactory<&TKaQuorviaServices::CreateQZPrilohyPage>, -1},
    {QZ_PAGE_PROTOKOLY, "Protokoly o stavu stavby", "", "Graphics/Protokoly.ico",
     pageFactory<&TKaQuorviaServices::CreateQZProtokolyPage>, -1},
    {QZ_PAGE_SUPERVIZE, "Supervize", "Supervize", "Graphics/Supervize.ico",
     pageFactory<&TKaQuorviaServices::CreateQZSupervizePage>, -1},
};

// Makes a new type on each call, so GetReviewTypeQuorvia calls it after its generation test has
// failed. An absent methodology leaves its descriptor with null; the callbacks are passed on as
// given, null included.
TKaMReview* buildQuorviaType(const TKaQuorviaBehaviour& bank)
{
    // The bank's lists of rooms take their class before the first estimate
    // is made (the program may register this type before the decrees').
    ResolveLateSubClasses();
    auto* type = new TKaMReview(1025, "REV_QUORVIA", "Metodika Quorvia", "Ocenění dle metodiky Quorvia a.s.",
                                bank.OutputView, 0);
    type->TemplateName = "QZ Odhad";
    // The bank's estimate class belongs to the bank edition's data model.
    type->ReviewDataClass = TKaDataClass::FindDataClass("DC_QZ_ODHAD");
    // Uses the class just looked up by name, so DC_QZ_ODHAD must be registered before the type is
    // built.
    type->DefaultReviewData = new TKaDataClassObject(type->ReviewDataClass);
    // The same number as the type's id given to the constructor above; the two change together.
    type->DefaultReviewData->SetDword("Metodika", 1025);
    type->StaticDataClass = &DC_STATIC_DATA_QZ;
    // The defaults function of this class clears the ten decree flags, since the bank's type
    // stands for none of the decrees.
    type->DefaultStaticData = new TKaDataClassObject(&DC_STATIC_DATA_QZ);
    type->WindowCallback = OpenReviewWindowQZ;
    type->CheckCallback = bank.Check;
    type->ComputeCallback = bank.Compute;

    auto* costs = new TKaMSection("ObjektyQZ", "SG_OBJEKTY", "Ocenění nákladovou metodou",
                                  "Ocenění nákladovou metodou");
    auto* costDesc = new TKaMethodDesc(138, "QZOb", "Věcná hodnota", 0);
    costDesc->AlwaysUsed = 1;
    // Called before the variant is added: the methodology makes its variant on its first call, and
    // an id not yet registered would end among the missing ones. The comparison section below
    // keeps the same order.
    costDesc->Methodology = bank.CostValueMethodology ? bank.CostValueMethodology() : nullptr;
    costDesc->AddVariantById("Vecna THU", "Věcná hodnota dle THU", "Ocenění staveb věcnou hodnotou dle THU");
    costs->Descriptors.push_back(costDesc);
    type->Sections.push_back(costs);

    auto* comparison = new TKaMSection("QZPorovnání", "SG_POROVNANI", "Ocenění porovnávací metodou",
                                       "Ocenění porovnávací metodou");
    auto* compDesc = new TKaMethodDesc("QZPorov", "Tržní porovnávací cena", 0);
    compDesc->Methodology = bank.ComparisonMethodology ? bank.ComparisonMethodology() : nullptr;
    compDesc->AddVariantById("POROVNAVACI_HODNOTA_VAR");
    comparison->Descriptors.push_back(compDesc);
    type->Sections.push_back(comparison);

    // The icon paths in kPages are relative and are joined to this folder with nothing between, so
    // it has to end with a separator.
    const TKaString exeDir = GetExeDir();
    for (const PageSpec& entry : kPages) {
        auto* page = new TKaReviewInterfaceItem();
        page->Factory = entry.factory;
        page->Caption = entry.caption;
        page->DataPath = entry.dataPath;
        page->PageId = entry.id;
        page->Param1 = entry.param1;
        // The side bar draws the icon from its file (a missing one leaves
        // the page without it).
        page->IconFile = exeDir + entry.icon;
        type->Pages.push_back(page);
    }
    return type;
}

// Valid while gQuorviaGeneration equals the registry's generation. After the registry was cleared
// it points to a deleted type, so compare before using it.
TKaMReview* gQuorviaType = nullptr;
unsigned gQuorviaGeneration = 0;
// The behaviour the bank's data model gave, kept for a registry cleared
// since.
std::unique_ptr<TKaQuorviaBehaviour> gBehaviour;

}  // namespace

// Methodologies given on a repeated call do not reach the sections already built; they take effect
// at the next rebuild.
TKaMReview* BuildReviewTypeQuorvia(const TKaQuorviaBehaviour& behaviour)
{
    // Stored before the getter runs: with gBehaviour empty the getter would answer null, and the
    // assignments below would write through it.
    gBehaviour = std::make_unique<TKaQuorviaBehaviour>(behaviour);
    TKaMReview* type = GetReviewTypeQuorvia();
    // A type this registry holds already takes the callbacks given (its
    // sections stay as they were built).
    type->ValueCallback = behaviour.OutputView;
    type->CheckCallback = behaviour.Check;
    type->ComputeCallback = behaviour.Compute;
    return type;
}

TKaMReview* GetReviewTypeQuorvia()
{
    if (gQuorviaType && gQuorviaGeneration == TKaRegReviewHierarchy::Generation())
        return gQuorviaType;
    // A call that comes too early, as RegisterReviewTypes may make, caches nothing, so a later
    // call tries again.
    if (!gBehaviour)
        return nullptr;
    gQuorviaType = buildQuorviaType(*gBehaviour);
    gQuorviaGeneration = TKaRegReviewHierarchy::Generation();
    return gQuorviaType;
}
