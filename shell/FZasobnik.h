// "Zásobník textů": stores the selection of a rich text as a new entry of
// the text store (globally or for the rich text's context), or inserts a
// stored entry at the rich text's cursor. The main window opens it from its
// commands "Vyjmout do zásobníku", "Kopírovat do zásobníku" (mode 0) and
// "Vložit ze zásobníku" (mode 1).
#pragma once

#include <cstdint>
#include <functional>

#include "Kalix/controls/KaForm.h"
#include "platform/vcl/ComponentLink.h"

class TFMainWindow;
class TKaButton;
class TKaLabel;
class TKaListBox;
class TKaRichText;
class TKaStringEdit;
class TPanel;

class TFZasobnik : public TKaForm {
public:
    explicit TFZasobnik(TComponent* AOwner);

    TKaLabel* KaLabel1 = nullptr;  // "Globální:"
    TKaListBox* KaListBox1 = nullptr;
    TKaLabel* KaLabel2 = nullptr;  // "Lokální:"
    TKaListBox* KaListBox2 = nullptr;
    TPanel* Panel3 = nullptr;
    TKaStringEdit* KaStringEdit1 = nullptr;  // "Popis:"
    TKaStringEdit* KaStringEdit2 = nullptr;  // "Zkratka:"
    TKaButton* KaButton1 = nullptr;          // global
    TKaButton* KaButton2 = nullptr;          // local

    // 0 shows the storing panel, 1 hides it; other values change nothing.
    void SetMode(int mode);
    // Binds the rich text, reads its context and fills both lists.
    void SetRichText(TKaRichText* richText);

    // Inserts the entry of the chosen item; the window closes.
    void KaListBoxSelected(TKaListBox* list, int index);
    void KaButton1Click(TObject* Sender);
    void KaButton2Click(TObject* Sender);

    TKaRichText* RichText() const { return FRichText; }
    std::uint16_t Context() const { return FContext; }

    // Shows the window modally; tests install a runner that plays the
    // user's part instead (it answers the modal result).
    int Execute();
    static std::function<int(TFZasobnik* window)> ModalRunner;

private:
    void AddToStore(bool global);
    // The bound rich text; none once it went with its window.
    TComponentPtr<TKaRichText> FRichText;
    std::uint16_t FContext = 0;
};

// Installs the main window's commands that store into and insert from the
// text store for the active rich text.
void InstallTextStoreCommands(TFMainWindow* main);
