// The full card of a comparable property.
#include "frames/buildings/FPorovTrhDetail.h"
#include "Kalix/controls/KaControlMake.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPageControl.h"
#include "Kalix/controls/KaPicture.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/controls/KaTabPages.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kafile.h"
#include "bank/model/PorovnavaciHodnota.h"
#include "bank/model/QZOdhad.h"
#include "frames/buildings/FPorovTrhItem.h"
#include "platform/lexicon/Lexikon.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Component.h"
#include "shell/FHeaderFrame.h"

namespace {

using kacontrols::Make;

// Shows one comparable property on five tabs, with controls bound by item name to the form's data
// object. SetPendingLexikon must come before construction, because the constructor takes the
// pointer and clears it. Address choices run downwards, from region to district, municipality and
// cadastral area, each handler refilling the next list and taking its first entry. A typed area
// code runs upwards instead: SelectCadastralArea finds it in the lexicon and fills in the levels
// above. Without a bound lexicon the lists are empty or hold "Nezařazeno" alone.
TCOMILexikonT* g_pendingLexikon = nullptr;

// A lexicon list holds at most this many entries; a larger count is not
// believed.
constexpr int kMaxLexiconEntries = 100000;

// Read as a signed value this is -1, which the handler of KUSelection and SelectCadastralArea both
// turn away, so choosing the entry looks nothing up.
constexpr std::uint32_t kUnclassified = 0xFFFFFFFFu;  // "Nezařazeno" (key -1)

// A lexicon list call made once for the count and once into a buffer of
// that many entries; the entries until the closing one become a table.
template <class Call>
SelItem* lexiconTable(Call call, bool withUnclassified)
{
    // A count of zero or less, a count above the limit or an Exception leaves the buffer empty.
    // The table then holds just the closing entry, after "Nezařazeno" if that was asked for, so
    // callers can pass it on without a test.
    int count = 0;
    std::vector<TStrCode> buffer;
    try {
        count = call(nullptr, -1);
        if (count > 0 && count <= kMaxLexiconEntries) {
            buffer.assign(static_cast<std::size_t>(count), TStrCode{nullptr, 0});
            const int filled = call(buffer.data(), count);
            // The second call may deliver less than was announced: of 10 promised and 7 filled, 7
            // stay; a negative answer leaves none.
            if (filled < count)
                buffer.resize(filled > 0 ? static_cast<std::size_t>(filled) : 0);
        }
    } catch (const Exception&) {
        // Entries already written are dropped too, so a failed call gives no partial list.
        buffer.clear();
    }
    // Two slots more than entries: one for "Nezařazeno" and one for the closing entry. Three
    // entries with "Nezařazeno" fill all five. The table belongs to the caller; the address lists
    // give theirs back through EraseCopiedChoices.
    auto* table = new SelItem[buffer.size() + 2]();
    std::size_t n = 0;
    if (withUnclassified) {
        table[n].key = kUnclassified;
        static const char kUnclassifiedText[] = "Nezařazeno";
        // Copied like the lexicon's texts, so that the whole table can be freed in one way. The
        // length counts bytes, not letters, and leaves out the closing zero.
        table[n].text = CopyChoiceText(kUnclassifiedText, sizeof kUnclassifiedText - 1);
        ++n;
    }
    for (const TStrCode& entry : buffer) {
        if (!entry.Text)
            break;  // the closing entry
        table[n].key = entry.Code;
        table[n].text = CopyChoiceText(entry.Text, std::strlen(entry.Text));
        ++n;
    }
    table[n].key = SEL_END;
    return table;
}

TKaLabel* text(TComponent* owner, TWinControl* parent, const char* caption, int x, int y, int w)
{
    // The counter runs on across all cards, which keeps the names unique within one owner, as the
    // component library requires. The numbers therefore depend on how many labels were made before
    // and cannot be used to find a label.
    static int counter = 0;
    const std::string name = "DetailLabel" + std::to_string(++counter);
    auto* l = Make<TKaLabel>(owner, parent, name.c_str(), x, y + 2, w, 18);
    l->SetCaption(caption);
    return l;
}

// The type has to match the width of the stored item: "Region" and "Okres" are read elsewhere as
// bytes, "Obec" as a double word.
TKaSelection* detailSelection(TComponent* owner, TWinControl* parent, const char* name, const char* item, int x, int y,
                        int w, TKaSelection::eSelectionIntType type)
{
    auto* s = Make<TKaSelection>(owner, parent, name, x, y, w, 21);
    s->SetReference(item);
    s->IntType = type;
    // Opening the card never rewrites a stored code the lists do not know.
    s->ResetData4Unknown = false;
    return s;
}

TKaStringEdit* stringEdit(TComponent* owner, TWinControl* parent, const char* name, const char* item, int x, int y,
                          int w)
{
    auto* e = Make<TKaStringEdit>(owner, parent, name, x, y, w, 21);
    e->SetReference(item);
    return e;
}

// The width is fixed at 70, so two fields of a pair stand 76 apart with a gap of 6, as "Pocet PP"
// and "Pocet NP" do.
TKaIntEdit* detailIntEdit(TComponent* owner, TWinControl* parent, const char* name, const char* item, int x, int y,
                    eIntType type)
{
    auto* e = Make<TKaIntEdit>(owner, parent, name, x, y, 70, 21);
    e->SetReference(item);
    e->SetIntType(type);
    return e;
}

TKaDoubleEdit* detailDoubleEdit(TComponent* owner, TWinControl* parent, const char* name, const char* item, int x, int y)
{
    auto* e = Make<TKaDoubleEdit>(owner, parent, name, x, y, 110, 21);
    e->SetReference(item);
    e->SetDecimalPlaces(2);
    return e;
}

// The columns of the card: the left labels and fields, the right labels and
// fields.
constexpr int l1 = 8, f1 = 262, l2 = 510, f2 = 790;

// Photo position n is entry n - 1. buildPhotosTab and TakeMainPhoto both use this table, so a
// double click works on the item the picture shows.
const char* const kPhotoItems[6] = {"Foto 1", "Foto 2", "Foto 3", "Foto 4", "Foto 5", "Foto 6"};

// The type is tested before GetFile; a missing item, an item of another type, a null file and a
// file of size 0 all count as no contents.
bool hasContents(TKaDataObject* data, const char* item)
{
    if (!data || data->TestData(item) != DT_FILE)
        return false;
    TKaFile* file = data->GetFile(item);
    return file && file->GetSize() > 0;
}

}  // namespace

// The pointer is lent: the card does not free it, so the lexicon has to outlive the card. It
// serves the next card constructed and no further one.
void TFPorovTrhDetail::SetPendingLexikon(TCOMILexikonT* lexikon) { g_pendingLexikon = lexikon; }

// Being local to the function, the runner is created at the first call, so code that sets it
// during start-up does not depend on the order in which globals are initialised.
std::function<int(TFPorovTrhDetail*)>& TFPorovTrhDetail::ModalRunner()
{
    static std::function<int(TFPorovTrhDetail*)> runner;
    return runner;
}

// A null card counts as cancelled. A runner that is set takes the place of ShowModal, and its
// result is passed on unchanged.
int TFPorovTrhDetail::RunModal(TFPorovTrhDetail* detail)
{
    if (!detail)
        return mrCancel;
    if (ModalRunner())
        return ModalRunner()(detail);
    return detail->ShowModal();
}

TFPorovTrhDetail::TFPorovTrhDetail(TComponent* AOwner) : TKaForm(AOwner), FLexikon(g_pendingLexikon)
{
    // Cleared so that a later card made without SetPendingLexikon gets no lexicon instead of this
    // one.
    g_pendingLexikon = nullptr;
    SetName("FPorovTrhDetail");
    SetCaption("FPorovTrhDetail");
    SetBorderStyle(bsDialog);
    Position = poScreenCenter;
    SetBounds(0, 0, 1000, 760);

    PageControl1 = Make<TKaPageControl>(this, this, "PageControl1", 0, 0, 1000, 730);
    PageControl1->SetAlign(alClient);
    TabZatrideni = kacontrols::AddTabSheet(this, PageControl1, "TabZatrideni", "Zatřídění");
    TabDalsi = kacontrols::AddTabSheet(this, PageControl1, "TabDalsi", "Další informace");
    TabFotografie = kacontrols::AddTabSheet(this, PageControl1, "TabFotografie", "Fotografie");
    TabPopis = kacontrols::AddTabSheet(this, PageControl1, "TabPopis", "Popis");
    TabPoznamky = kacontrols::AddTabSheet(this, PageControl1, "TabPoznamky", "Poznámky (netisknou se s kartou)");

    // "Zatřídění": two columns of labels and fields.
    const int yPrices = buildIdentification(TabZatrideni);
    buildPricesAndReconstruction(TabZatrideni, yPrices);
    // The location part starts below the longer column. Identification ends at 193, the right
    // column at 393, and the last partial box stands at 390, so the result is max(393, 420) = 420.
    // PartialBoxes[3] exists only after buildPricesAndReconstruction, which therefore has to run
    // first.
    const int yLower = std::max(buildBuildingSizes(TabZatrideni, yPrices), PartialBoxes[3]->Top() + 30);
    buildLocation(TabZatrideni, yLower);
    buildMoreInformationTab();
    buildPhotosTab();

    // "Main foto" is shown twice, by KaImage8 on the first tab and KaImage7 on the third; the one
    // coming into view is reloaded. Indexes 0 and 2 follow the order of the AddTabSheet calls, so
    // moving a tab means changing them here.
    PageControl1->OnChange = [this](TObject*) {
        const int index = PageControl1->ActivePageIndex();
        if (index == 0)
            KaImage8->GetData();
        else if (index == 2)
            KaImage7->GetData();
    };
    PageControl1->SetActivePage(TabPopis);
    // Every box of the card stands before its text.
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* box = dynamic_cast<TKaCheckBox*>(Components(i))) {
            // The boxes are reached through the form's component list, so this loop has to follow
            // the build methods; a box made later would keep its default look.
            box->SetTextAlignment(taRight);
            box->SetTransparent(false);
        }
    // Has to follow buildIdentification, which creates the four address lists and the code field
    // that get their handlers here.
    connectLexicon();
}

// The kind of the property, of the deal and of the price source, and the
// address; the first line below them.
int TFPorovTrhDetail::buildIdentification(TWinControl* z)
{
    int y = 8;
    text(this, z, "Typ nemovitosti:", l1, y, 250);
    TypNemovitostiSelection =
        detailSelection(this, z, "TypNemovitostiSelection", "Typ nemovitosti", f1, y, 220, TKaSelection::itDWord);
    TypNemovitostiSelection->OnSetParams = [this](TObject*) {
        // The const_cast only suits the parameter of SetParams. The table is a constant and not a
        // copy made for this list, so this selection gets no EraseCopiedChoices, unlike the
        // address lists.
        TypNemovitostiSelection->SetParams(const_cast<SelItem*>(ComparablePropertyKinds()));
    };
    text(this, z, "Název nemovitosti:", l2, y, 276);
    KaStringEdit1 = stringEdit(this, z, "KaStringEdit1", "Nemovitost.Nazev", f2, y, 180);
    y += 25;
    text(this, z, "Typ obchodu:", l1, y, 250);
    TypObchoduSelection = detailSelection(this, z, "TypObchoduSelection", "Typ obchodu", f1, y, 220, TKaSelection::itDWord);
    TypObchoduSelection->OnSetParams = [this](TObject*) {
        TypObchoduSelection->SetParams(const_cast<SelItem*>(ComparableDealKinds()));
    };
    text(this, z, "Zdroj ceny:", l2, y, 276);
    ZdrojCenySelection = detailSelection(this, z, "ZdrojCenySelection", "Zdroj ceny", f2, y, 180, TKaSelection::itDWord);
    ZdrojCenySelection->OnSetParams = [this](TObject*) {
        ZdrojCenySelection->SetParams(const_cast<SelItem*>(ComparablePriceSources()));
    };
    y += 25;
    KaStringEdit6 = stringEdit(this, z, "KaStringEdit6", "Box name", f2, y, 180);
    y += 30;

    // The address: the lexicon's pickers narrow each other down.
    text(this, z, "Kraj:", l1, y, 250);
    KrajSelection = detailSelection(this, z, "KrajSelection", "Region", f1, y, 220, TKaSelection::itByte);
    text(this, z, "Okres:", l2, y, 276);
    OkresSelection = detailSelection(this, z, "OkresSelection", "Okres", f2, y, 180, TKaSelection::itByte);
    y += 25;
    text(this, z, "Obec:", l1, y, 250);
    ObecSelection = detailSelection(this, z, "ObecSelection", "Obec", f1, y, 220, TKaSelection::itDWord);
    ObecSelection->MenuBreakCount = 40;
    text(this, z, "KU:", l2, y, 276);
    KUSelection = detailSelection(this, z, "KUSelection", "KU", f2, y, 180, TKaSelection::itDWord);
    KUSelection->MenuBreakCount = 40;
    // lexiconTable allocates a new table at each call, so these four lists erase the old one when
    // it is replaced. Without this, each change of region or district would leave tables behind.
    for (TKaSelection* s : {KrajSelection, OkresSelection, ObecSelection, KUSelection}) {
        s->AutoEraseData = true;
        s->OnEraseData = &EraseCopiedChoices;
    }
    y += 25;
    text(this, z, "Kód katastrálního území:", l1, y, 250);
    KaIntEdit7 = detailIntEdit(this, z, "KaIntEdit7", "Kód KU", f1, y, itDWord);
    // The field may stay without a number; its handler takes 0 and -1 as no code and looks nothing
    // up.
    KaIntEdit7->allowedNaN = true;
    KaIntEdit7->UseNrSeparator = false;
    y += 25;
    text(this, z, "Adresa nemovitosti:", l1, y, 250);
    text(this, z, "Ulice:", f1, y, 40);
    KaStringEdit3 = stringEdit(this, z, "KaStringEdit3", "Nemovitost.Ulice", f1 + 44, y, 200);
    text(this, z, "č. p.:", f1 + 254, y, 36);
    KaStringEdit4 = stringEdit(this, z, "KaStringEdit4", "Nemovitost.CP", f1 + 292, y, 70);
    text(this, z, "č. o.:", f1 + 372, y, 36);
    KaStringEdit7 = stringEdit(this, z, "KaStringEdit7", "Nemovitost.CO", f1 + 410, y, 70);
    return y + 30;
}

// The left column from y: prices, land, year of construction and the
// reconstructions.
void TFPorovTrhDetail::buildPricesAndReconstruction(TWinControl* z, int y)
{
    text(this, z, "Kupní cena:", l1, y, 250);
    KaDoubleEdit1 = detailDoubleEdit(this, z, "KaDoubleEdit1", "Kupni cena", f1, y);
    text(this, z, "Kč", f1 + 114, y, 30);
    y += 25;
    text(this, z, "Obvyklá cena:", l1, y, 250);
    KaDoubleEdit2 = detailDoubleEdit(this, z, "KaDoubleEdit2", "Obvykla cena", f1, y);
    text(this, z, "Kč", f1 + 114, y, 30);
    y += 25;
    text(this, z, "Výměra pozemku:", l1, y, 250);
    KaDoubleEdit4 = detailDoubleEdit(this, z, "KaDoubleEdit4", "Vymera", f1, y);
    y += 25;
    text(this, z, "Rok výstavby:", l1, y, 250);
    KaIntEdit1 = detailIntEdit(this, z, "KaIntEdit1", "Rok vystavby", f1, y, itWord);
    y += 25;
    text(this, z, "Rekonstrukce:", l1, y, 250);
    KaCheckBox1 = Make<TKaCheckBox>(this, z, "KaCheckBox1", f1, y, 170, 20);
    KaCheckBox1->SetCaption("celková rekonstrukce");
    KaCheckBox1->SetReference("Is celkova rekonstrukce");
    KaCheckBox2 = Make<TKaCheckBox>(this, z, "KaCheckBox2", f1 + 174, y, 60, 20);
    KaCheckBox2->SetCaption("dílčí");
    KaCheckBox2->SetReference("Is dilci rekonstrukce");
    y += 25;
    text(this, z, "Poslední celková rekonstrukce v roce:", l1, y, 250);
    KaIntEdit2 = detailIntEdit(this, z, "KaIntEdit2", "Rok rekonstrukce", f1, y, itWord);
    y += 25;
    text(this, z, "Poslední dílčí rekonstrukce v roce:", l1, y, 250);
    KaIntEdit3 = detailIntEdit(this, z, "KaIntEdit3", "Rok dilci rekonstrukce", f1, y, itWord);
    y += 25;
    {
        std::size_t count = 0;
        const char* const* bits = ComparablePartialReconstructionBits(count);
        // The four boxes share one double word, box i standing for bit i: boxes 0 and 2 ticked
        // give 1 + 4 = 5. They stand two in a row, so box 3 is in the second row and second
        // column.
        for (int i = 0; i < 4; ++i) {
            const std::string name = "KaCheckBox" + std::to_string(i + 3);
            auto* box = Make<TKaCheckBox>(this, z, name.c_str(), l1 + 12 + (i % 2) * 240, y + (i / 2) * 22, 236, 20);
            // A box without a text is still made, with an empty caption, because
            // EnableReconstruction uses all four pointers without a test.
            box->SetCaption(static_cast<std::size_t>(i) < count ? bits[i] : "");
            box->SetReference("Dilci rekonstrukce");
            box->IntType = TKaCheckBox::itDword;
            box->BitNr = i;
            PartialBoxes[i] = box;
        }
    }
    // The loading flag is ignored in both handlers, so the year fields and partial boxes also
    // follow the stored ticks when a card is filled.
    KaCheckBox1->OnChangeData = [this](TObject*, bool, bool) { EnableReconstruction(); };
    KaCheckBox2->OnChangeData = [this](TObject*, bool, bool) { EnableReconstruction(); };
}

// The right column beside the prices, from y: the building's sizes and
// state; the line below them.
int TFPorovTrhDetail::buildBuildingSizes(TWinControl* z, int y)
{
    text(this, z, "Počet podlaží podzemních / nadzemních:", l2, y, 276);
    KaIntEdit4 = detailIntEdit(this, z, "KaIntEdit4", "Pocet PP", f2, y, itDWord);
    KaIntEdit5 = detailIntEdit(this, z, "KaIntEdit5", "Pocet NP", f2 + 76, y, itDWord);
    y += 25;
    text(this, z, "Zastavěná plocha 1. NP:", l2, y, 276);
    KaDoubleEdit5 = detailDoubleEdit(this, z, "KaDoubleEdit5", "Zastavena plocha", f2, y);
    y += 25;
    text(this, z, "Podlahová plocha obytná / nebytová:", l2, y, 276);
    KaDoubleEdit6 = detailDoubleEdit(this, z, "KaDoubleEdit6", "PP bytova", f2, y);
    // Narrowed from 110 so that the pair fits the column: 86 + 8 + 86 = 180, the width of the text
    // fields there.
    KaDoubleEdit6->SetWidth(86);
    KaDoubleEdit7 = detailDoubleEdit(this, z, "KaDoubleEdit7", "PP nebytova", f2 + 94, y);
    KaDoubleEdit7->SetWidth(86);
    y += 25;
    text(this, z, "Počet jednotek bytových / nebytových:", l2, y, 276);
    KaIntEdit6 = detailIntEdit(this, z, "KaIntEdit6", "Pocet bytu", f2, y, itDWord);
    KaIntEdit8 = detailIntEdit(this, z, "KaIntEdit8", "Pocet nebytu", f2 + 76, y, itDWord);
    y += 25;
    text(this, z, "Počet garáží:", l2, y, 276);
    KaIntEdit9 = detailIntEdit(this, z, "KaIntEdit9", "Pocet garazi", f2, y, itDWord);
    y += 25;
    text(this, z, "Obestavěný prostor:", l2, y, 276);
    KaDoubleEdit8 = detailDoubleEdit(this, z, "KaDoubleEdit8", "OP", f2, y);
    text(this, z, "m3", f2 + 114, y, 30);
    y += 25;
    text(this, z, "Dispozice:", l2, y, 276);
    KaStringEdit5 = stringEdit(this, z, "KaStringEdit5", "Dispozice", f2, y, 180);
    y += 25;
    text(this, z, "Technický stav stavby:", l2, y, 276);
    StavStavbySelection =
        detailSelection(this, z, "StavStavbySelection", "Technicky stav", f2, y, 180, TKaSelection::itDWord);
    StavStavbySelection->OnSetParams = [this](TObject*) {
        StavStavbySelection->SetParams(const_cast<SelItem*>(ComparableTechnicalStates()));
    };
    return y + 25;
}

// Box i stands for bit i of the item, a double word, so count may not exceed 32. Boxes are laid
// row by row: with 3 columns, box 4 is in the second row and second column. The parameter first
// starts the numbering of the names, and the ranges of the calls must not overlap, since names
// within one owner have to be unique.
void TFPorovTrhDetail::addBitBoxes(const char* const* bits, std::size_t count, const char* item, int first, int x0,
                                   int y0, int columns, int width, TWinControl* parent)
{
    for (std::size_t i = 0; i < count; ++i) {
        const std::string name = "KaCheckBox" + std::to_string(first + static_cast<int>(i));
        auto* box = Make<TKaCheckBox>(this, parent, name.c_str(), x0 + static_cast<int>(i % columns) * width,
                                      y0 + static_cast<int>(i / columns) * 22, width - 4, 20);
        box->SetCaption(bits[i]);
        box->SetReference(item);
        box->IntType = TKaCheckBox::itDword;
        box->BitNr = static_cast<int>(i);
        BitBoxes.push_back(box);
    }
}

// From y down: transport, location, heating, surroundings, connections, the
// button that stores the card, and the main photo beside them.
void TFPorovTrhDetail::buildLocation(TWinControl* z, int y)
{
    text(this, z, "Dopravní dostupnost (do 10 minut pěšky)", l1, y, 300);
    text(this, z, "Dopravní dostupnost (do 10 minut autem)", l2, y, 300);
    y += 22;
    std::size_t count = 0;
    const char* const* transport = ComparableTransportBits(count);
    // The names start at KaCheckBox7 and the other structures at KaCheckBox12, which leaves room
    // for five kinds of transport.
    addBitBoxes(transport, count, "Druh dopravy", 7, l1 + 12, y, 3, 240, z);
    // Adding 2 before dividing rounds up to whole rows: 5 boxes take (5 + 2) / 3 = 2 rows, so y
    // moves by 44 + 8 = 52.
    y += static_cast<int>((count + 2) / 3) * 22 + 8;
    text(this, z, "Poloha v obci:", l1, y, 250);
    PolohaSelection = detailSelection(this, z, "PolohaSelection", "Poloha v obci", f1, y, 220, TKaSelection::itDWord);
    PolohaSelection->OnSetParams = [this](TObject*) {
        PolohaSelection->SetParams(const_cast<SelItem*>(ComparablePositions()));
    };
    y += 25;
    text(this, z, "Okolí nemovitosti:", l1, y, 250);
    OkoliSelection = detailSelection(this, z, "OkoliSelection", "Okoli nemovitosti", f1, y, 220, TKaSelection::itDWord);
    OkoliSelection->OnSetParams = [this](TObject*) {
        OkoliSelection->SetParams(const_cast<SelItem*>(ComparableSurroundings()));
    };
    y += 25;
    text(this, z, "Vytápění:", l1, y, 250);
    VytapeniSelection = detailSelection(this, z, "VytapeniSelection", "Vytapeni", f1, y, 220, TKaSelection::itDWord);
    VytapeniSelection->OnSetParams = [this](TObject*) {
        VytapeniSelection->SetParams(const_cast<SelItem*>(ComparableHeating()));
    };
    y += 25;
    text(this, z, "Přípojky:", l1, y, 250);
    const char* const* connections = ComparableConnectionBits(count);
    // The names start at KaCheckBox23 and the risks use KaCheckBox29 onwards, so six connections
    // fit. The variable count now holds the number of connections, which the next step of y needs.
    addBitBoxes(connections, count, "Pripojky", 23, f1, y, 3, 170, z);
    y += static_cast<int>((count + 2) / 3) * 22 + 8;
    Add2DBButton = Make<TKaButton>(this, z, "Add2DBButton", l1, y, 520, 26);
    Add2DBButton->SetCaption("Přidat tuto nemovitost do databáce porovnatelných nemovitostí");
    // Without a database in ProvDB or a data object the click does nothing and shows no message.
    // The message follows Add, so an exception from Add skips it.
    Add2DBButton->OnClick = [this](TObject*) {
        if (!ProvDB || !DataObject())
            return;
        ProvDB->Add(DataObject());
        KaMessageBox("Nemovitost byla přidána do databáze porovnatelných nemovitostí.", "Informace.",
                     KaBox::Ok | KaBox::IconInformation);
    };

    // The main photo beside the location, heating and connections.
    KaImage8 = Make<TKaImage>(this, z, "KaImage8", f2, PolohaSelection->Top(), 180, 135);
    KaImage8->SetReference("Main foto");
}

// "Další informace": other structures, risks and the date of the record.
void TFPorovTrhDetail::buildMoreInformationTab()
{
    TWinControl* d = TabDalsi;
    int y = 8;
    std::size_t count = 0;
    text(this, d, "Ostatní stavby:", l1, y, 250);
    const char* const* structures = ComparableOtherStructureBits(count);
    // A single column here, so each structure takes a whole row of 22 and y can move by count * 22
    // without rounding.
    addBitBoxes(structures, count, "Ostatni stavby", 12, f1, y, 1, 720, d);
    y += static_cast<int>(count) * 22 + 12;
    text(this, d, "Rizika:", l1, y, 250);
    const char* const* risks = ComparableRiskBits(count);
    // KaCheckBox17 to KaCheckBox22, then KaCheckBox29 to KaCheckBox33.
    for (std::size_t i = 0; i < count; ++i) {
        // The numbering jumps over 23 to 28, which the connections may use: i = 5 gives 22 and i =
        // 6 gives 29 + 6 - 6 = 29. The bit still follows i, so KaCheckBox29 is bit 6. addBitBoxes
        // numbers without a gap and cannot do this.
        const int number = i < 6 ? 17 + static_cast<int>(i) : 29 + static_cast<int>(i) - 6;
        const std::string name = "KaCheckBox" + std::to_string(number);
        auto* box = Make<TKaCheckBox>(this, d, name.c_str(), f1, y + static_cast<int>(i) * 22, 716, 20);
        box->SetCaption(risks[i]);
        box->SetReference("Rizika");
        box->IntType = TKaCheckBox::itDword;
        box->BitNr = static_cast<int>(i);
        BitBoxes.push_back(box);
    }
    y += static_cast<int>(count) * 22 + 12;
    text(this, d, "Datum pořízení záznamu:", l1, y, 250);
    KaStringEdit2 = stringEdit(this, d, "KaStringEdit2", "Datum zaznamu", f1, y, 160);
}

// "Fotografie": six photos and the main one.
void TFPorovTrhDetail::buildPhotosTab()
{
    TWinControl* f = TabFotografie;
    for (int i = 0; i < 6; ++i) {
        const std::string name = "KaImage" + std::to_string(i + 1);
        // Three pictures in a row: i = 4 stands at x = 8 + 210 = 218 and y = 8 + 170 = 178.
        auto* photo = Make<TKaImage>(this, f, name.c_str(), 8 + (i % 3) * 210, 8 + (i / 3) * 170, 200, 160);
        photo->SetReference(kPhotoItems[i]);
        photo->OnConvert = [](TImage* image, AnsiString& n, TObject*) { porovtrh::ConvertPhoto(image, n); };
        photo->OnGetPictureMatrix = [](TObject*, TPictureMatrix& m) { m.Resolution = porovtrh::PhotoDpi(); };
        // The position is captured by value, so each picture keeps its own; 1 is added because
        // TakeMainPhoto counts from 1.
        photo->OnDblClick = [this, i](TObject*) { TakeMainPhoto(i + 1); };
        Photos[i] = photo;
    }
    text(this, f, "Hlavní fotografie", 8, 350, 200);
    KaImage7 = Make<TKaImage>(this, f, "KaImage7", 8, 372, 300, 226);
    KaImage7->SetReference("Main foto");
}

// The lexicon's lists: region, district, municipality and cadastral area
// narrow each other down.
void TFPorovTrhDetail::connectLexicon()
{
    // The OnSetParams handlers fill a list from the codes stored in the record, while the
    // OnChangeData handlers further down use the value just chosen. Without a record the parent
    // code is passed as 0.
    KrajSelection->OnSetParams = [this](TObject*) { KrajSelection->SetParams(RegionTable()); };
    OkresSelection->OnSetParams = [this](TObject*) {
        TKaDataObject* data = DataObject();
        OkresSelection->SetParams(DistrictTable(data ? data->GetByte("Region") : 0));
    };
    ObecSelection->OnSetParams = [this](TObject*) {
        TKaDataObject* data = DataObject();
        ObecSelection->SetParams(
            MunicipalityTable(data ? data->GetByte("Region") : 0, data ? data->GetByte("Okres") : 0));
    };
    KUSelection->OnSetParams = [this](TObject*) {
        TKaDataObject* data = DataObject();
        // "Nezařazeno" is offered when the list is filled from the record, so a card without a
        // cadastral area has an entry to show.
        KUSelection->SetParams(CadastralTable(data ? data->GetDword("Obec") : 0, true));
    };
    KrajSelection->OnChangeData = [this](TObject*, std::int32_t value, bool loading) {
        // Loading must keep the stored district; without this return TakeFirst would replace it by
        // the first one of the region. The handlers of the district and the municipality return
        // for the same reason.
        if (loading)
            return;
        OkresSelection->SetParams(DistrictTable(static_cast<std::uint8_t>(value)));
        TakeFirst(OkresSelection);
    };
    OkresSelection->OnChangeData = [this](TObject*, std::int32_t value, bool loading) {
        if (loading)
            return;
        TKaDataObject* data = DataObject();
        // The region is read from the record, but the district is the value passed in, so this
        // does not depend on the new district being stored already.
        ObecSelection->SetParams(
            MunicipalityTable(data ? data->GetByte("Region") : 0, static_cast<std::uint8_t>(value)));
        TakeFirst(ObecSelection);
    };
    ObecSelection->OnChangeData = [this](TObject*, std::int32_t value, bool loading) {
        if (loading)
            return;
        // Filled without "Nezařazeno", because TakeFirst takes the first entry: with it, a new
        // municipality would land on -1 instead of a real area.
        KUSelection->SetParams(CadastralTable(static_cast<std::uint32_t>(value), false));
        TakeFirst(KUSelection);
    };
    KUSelection->OnChangeData = [this](TObject*, std::int32_t value, bool loading) {
        if (loading || value == -1)
            return;
        SelectCadastralArea(value, true);
    };
    KaIntEdit7->OnChangeData = [this](TObject*, int value, bool loading) {
        if (value == 0 || value == -1)
            return;
        // While loading, the lexicon is only moved to the stored code: the record is not changed,
        // and a failure stays silent so that opening a card shows no message. A code typed by the
        // valuer goes on to SelectCadastralArea, which fills in the address.
        if (loading) {
            if (FLexikon && FLexikon->IsBound()) {
                try {
                    FLexikon->SelectCode(static_cast<std::uint32_t>(value));
                } catch (const Exception&) {
                }
            }
            return;
        }
        SelectCadastralArea(value, false);
    };
}

TFPorovTrhDetail::~TFPorovTrhDetail() = default;

SelItem* TFPorovTrhDetail::RegionTable()
{
    // An unbound lexicon is treated as none, and the call then reports 0 entries, so the list is
    // empty and nothing is called on the lexicon. The other three tables work the same way.
    TCOMILexikonT* lex = FLexikon && FLexikon->IsBound() ? FLexikon : nullptr;
    return lexiconTable([lex](TStrCode* b, int c) { return lex ? lex->GetRegions(b, c) : 0; }, false);
}

SelItem* TFPorovTrhDetail::DistrictTable(std::uint8_t region)
{
    TCOMILexikonT* lex = FLexikon && FLexikon->IsBound() ? FLexikon : nullptr;
    return lexiconTable([lex, region](TStrCode* b, int c) { return lex ? lex->GetDistricts(region, b, c) : 0; },
                        false);
}

SelItem* TFPorovTrhDetail::MunicipalityTable(std::uint8_t region, std::uint8_t district)
{
    TCOMILexikonT* lex = FLexikon && FLexikon->IsBound() ? FLexikon : nullptr;
    return lexiconTable(
        [lex, region, district](TStrCode* b, int c) { return lex ? lex->GetMunicipalities(region, district, b, c) : 0; },
        false);
}

// With withUnclassified the list starts with "Nezařazeno", even when the lexicon is not bound or
// knows no area of the municipality.
SelItem* TFPorovTrhDetail::CadastralTable(std::uint32_t municipality, bool withUnclassified)
{
    TCOMILexikonT* lex = FLexikon && FLexikon->IsBound() ? FLexikon : nullptr;
    return lexiconTable(
        [lex, municipality](TStrCode* b, int c) { return lex ? lex->GetCadastralAreas(municipality, b, c) : 0; },
        withUnclassified);
}

void TFPorovTrhDetail::TakeFirst(TKaSelection* detailSelection)
{
    const SelItem* table = detailSelection->Params();
    // An empty table starts with the closing entry; returning here keeps SEL_END from being stored
    // as a code.
    if (!table || table[0].key == SEL_END)
        return;
    // Keys are unsigned in the table, while the selection takes a signed value; the conversion
    // turns the key of "Nezařazeno" into -1.
    std::int32_t value = static_cast<std::int32_t>(table[0].key);
    detailSelection->SetData(&value, sopWrite);
}

// Reads the boxes rather than the record, so one method serves both handlers. Disabling clears
// nothing: a year entered before the tick was removed stays in its field.
void TFPorovTrhDetail::EnableReconstruction()
{
    KaIntEdit2->SetEnabled(KaCheckBox1->GetChecked());
    const bool partial = KaCheckBox2->GetChecked();
    KaIntEdit3->SetEnabled(partial);
    for (TKaCheckBox* box : PartialBoxes)
        box->SetEnabled(partial);
}

// Moves the lexicon to a cadastral area and takes the data from there. For an area picked from the
// list only "Kód KU" is written, since the levels above are already chosen; for a typed code the
// region, district, municipality, town, post code and area are filled in too.
void TFPorovTrhDetail::SelectCadastralArea(std::int32_t code, bool fromList)
{
    TKaDataObject* data = DataObject();
    if (code == -1 || !data || !FLexikon || !FLexikon->IsBound())
        return;
    try {
        FLexikon->SelectCode(static_cast<std::uint32_t>(code));
        // A code the lexicon does not know leaves the record as it was. A typed one brings a
        // message, one from the list is passed over in silence.
        if (!FLexikon->get_ValidData()) {
            if (!fromList)
                KaMessageBox(TKaString(FLexikon->get_ErrorMessage()), "Upozornění",
                             KaBox::Ok | KaBox::IconInformation);
            return;
        }
        if (!fromList) {
            // All three codes are read before the first write, so an exception from one of these
            // calls leaves the record untouched.
            const std::uint8_t region = FLexikon->get_KodKraje();
            const std::uint8_t district = FLexikon->get_KodOkresu();
            const std::uint32_t municipality = FLexikon->get_KodObce();
            data->SetByte("Region", region);
            KrajSelection->GetData();
            // Each level goes from top to bottom: the list is filled for its new parent before
            // GetData shows the stored code, which would otherwise be looked up among the entries
            // of the old parent. The regions depend on nothing, so their list needs no refill.
            OkresSelection->SetParams(DistrictTable(region));
            data->SetByte("Okres", district);
            OkresSelection->GetData();
            ObecSelection->SetParams(MunicipalityTable(region, district));
            data->SetDword("Obec", municipality);
            // A record without the "Nemovitost" part still gets the codes; only the town and the
            // post code are left out.
            if (TKaDataObject* address = data->GetDataObject("Nemovitost")) {
                address->SetString("Mesto", TKaString(FLexikon->get_NazevObce().c_str()));
                TKaString post(std::to_string(FLexikon->get_PSC()).c_str());
                // Changes the text in place, so it has to come before the post code is stored.
                FormatPostCode(post);
                address->SetString("PSC", post);
            }
            ObecSelection->GetData();
            KUSelection->SetParams(CadastralTable(municipality, false));
            data->SetDword("KU", static_cast<std::uint32_t>(code));
            KUSelection->GetData();
        }
        // Done for both sources. The field's handler only moves the lexicon while loading, so this
        // reload does not start another search.
        data->SetDword("Kód KU", FLexikon->get_KodKU());
        KaIntEdit7->GetData();
    } catch (const Exception& e) {
        // What was written before the exception stays in the record; nothing is rolled back.
        KaMessageBox(TKaString(e.Message), "Upozornění", KaBox::Ok | KaBox::IconInformation);
    }
}

void TFPorovTrhDetail::TakeMainPhoto(int position)
{
    TKaDataObject* data = DataObject();
    if (!data || position < 1 || position > 6)
        return;
    const char* item = kPhotoItems[position - 1];
    // The slot must hold a picture, otherwise a double click on an empty one would wipe the main
    // photo. The record must also have "Main foto" as a file item.
    if (!hasContents(data, item) || data->TestData("Main foto") != DT_FILE)
        return;
    TKaFile*& clicked = data->GetFile(item);
    // A reference to the record's own pointer, so the file created below for an empty main photo
    // is put into the record, not just into a local variable.
    TKaFile*& main = data->GetFile("Main foto");
    const bool hadMain = main && main->GetSize() > 0;
    // Contents are exchanged through a copy, and each item keeps its own file object. With A as
    // the main photo and B in the slot, previous takes A, the main photo becomes B and the slot
    // gets A. Without a main photo the slot keeps B, and both items then hold it.
    TKaFile previous;
    if (hadMain)
        previous = *main;
    if (!main)
        main = new TKaFile();
    *main = *clicked;
    if (hadMain)
        *clicked = previous;
    // The slot and both views of "Main foto" are reloaded, since the exchange changed the files
    // behind the controls' backs.
    Photos[position - 1]->GetData();
    KaImage7->GetData();
    KaImage8->GetData();
}
