// The full card of a comparable property of the bank's market comparison:
// classification, address with the town lexicon's pickers, areas and
// counts, state, reconstruction, transport, connections, other structures,
// risks and photographs. Modal; it edits the comparable in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "Kalix/controls/KaForm.h"

class TCOMILexikonT;
class TKaButton;
class TKaCheckBox;
class TKaDoubleEdit;
class TKaImage;
class TKaIntEdit;
class TKaLabel;
class TKaPageControl;
class TKaSelection;
class TKaStringEdit;
class TTabSheet;
struct SelItem;

class TFPorovTrhDetail : public TKaForm, public TKaComputedFields {
public:
    // Takes the comparable handed over by SetPendingFormData and the lexicon
    // set by SetPendingLexikon (none: the pickers offer nothing).
    explicit TFPorovTrhDetail(TComponent* AOwner);
    ~TFPorovTrhDetail() override;

    // The town lexicon the next card reads its lists from.
    static void SetPendingLexikon(TCOMILexikonT* lexikon);
    // Runs the card modally (tests put their own runner in).
    static int RunModal(TFPorovTrhDetail* detail);
    static std::function<int(TFPorovTrhDetail*)>& ModalRunner();

    // A cadastral area chosen from the list or typed as its code.
    void SelectCadastralArea(std::int32_t code, bool fromList);
    // Makes the photo at position 1 to 6 the main photo (double click).
    void TakeMainPhoto(int position);

    TKaPageControl* PageControl1 = nullptr;
    TTabSheet* TabZatrideni = nullptr;
    TTabSheet* TabDalsi = nullptr;
    TTabSheet* TabFotografie = nullptr;
    TTabSheet* TabPopis = nullptr;
    TTabSheet* TabPoznamky = nullptr;

    TKaSelection* TypNemovitostiSelection = nullptr;
    TKaStringEdit* KaStringEdit1 = nullptr;
    TKaSelection* TypObchoduSelection = nullptr;
    TKaSelection* ZdrojCenySelection = nullptr;
    TKaStringEdit* KaStringEdit6 = nullptr;
    TKaSelection* KrajSelection = nullptr;
    TKaSelection* OkresSelection = nullptr;
    TKaSelection* ObecSelection = nullptr;
    TKaSelection* KUSelection = nullptr;
    TKaIntEdit* KaIntEdit7 = nullptr;
    TKaStringEdit* KaStringEdit3 = nullptr;
    TKaStringEdit* KaStringEdit4 = nullptr;
    TKaStringEdit* KaStringEdit7 = nullptr;
    TKaImage* KaImage8 = nullptr;
    TKaDoubleEdit* KaDoubleEdit1 = nullptr;
    TKaDoubleEdit* KaDoubleEdit2 = nullptr;
    TKaDoubleEdit* KaDoubleEdit4 = nullptr;
    TKaIntEdit* KaIntEdit1 = nullptr;
    TKaIntEdit* KaIntEdit2 = nullptr;
    TKaCheckBox* KaCheckBox1 = nullptr;
    TKaCheckBox* KaCheckBox2 = nullptr;
    TKaCheckBox* PartialBoxes[4] = {};  // KaCheckBox3 to KaCheckBox6
    TKaIntEdit* KaIntEdit3 = nullptr;
    TKaIntEdit* KaIntEdit4 = nullptr;
    TKaIntEdit* KaIntEdit5 = nullptr;
    TKaDoubleEdit* KaDoubleEdit5 = nullptr;
    TKaDoubleEdit* KaDoubleEdit6 = nullptr;
    TKaDoubleEdit* KaDoubleEdit7 = nullptr;
    TKaIntEdit* KaIntEdit6 = nullptr;
    TKaIntEdit* KaIntEdit8 = nullptr;
    TKaIntEdit* KaIntEdit9 = nullptr;
    TKaDoubleEdit* KaDoubleEdit8 = nullptr;
    TKaStringEdit* KaStringEdit5 = nullptr;
    TKaSelection* StavStavbySelection = nullptr;
    TKaSelection* PolohaSelection = nullptr;
    TKaSelection* VytapeniSelection = nullptr;
    TKaSelection* OkoliSelection = nullptr;
    TKaButton* Add2DBButton = nullptr;
    TKaStringEdit* KaStringEdit2 = nullptr;
    TKaImage* Photos[6] = {};  // KaImage1 to KaImage6
    TKaImage* KaImage7 = nullptr;
    // Every bit box of the card (transport, connections, structures, risks).
    std::vector<TKaCheckBox*> BitBoxes;

private:
    // A lexicon list as a choice table (copied texts).
    SelItem* RegionTable();
    SelItem* DistrictTable(std::uint8_t region);
    SelItem* MunicipalityTable(std::uint8_t region, std::uint8_t district);
    SelItem* CadastralTable(std::uint32_t municipality, bool withUnclassified);
    // Stores the first key of the table into the selection's item and fires
    // its change (as a user's choice).
    void TakeFirst(TKaSelection* selection);
    void EnableReconstruction();

    // The constructor's parts, one tab or block each, called in the order
    // the controls are made; the first ones give back the line below them.
    int buildIdentification(TWinControl* z);
    void buildPricesAndReconstruction(TWinControl* z, int y);
    int buildBuildingSizes(TWinControl* z, int y);
    void buildLocation(TWinControl* z, int y);
    void buildMoreInformationTab();
    void buildPhotosTab();
    void connectLexicon();
    // Check boxes named KaCheckBox<first>... for the bits of item, in rows of
    // columns from (x0, y0).
    void addBitBoxes(const char* const* bits, std::size_t count, const char* item, int first, int x0, int y0,
                     int columns, int width, TWinControl* parent);

    TCOMILexikonT* FLexikon = nullptr;
};
