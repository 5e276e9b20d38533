// The text store window of a rich text.
#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/FZasobnik.h"
#include "platform/lexicon/LexikonCollation.h"
#include "Kalix/controls/KaControlMake.h"

#include <memory>
#include <string>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/lists/KaListBox.h"
#include "Kalix/richtext/KaRichText.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Streams.h"
#include "shell/FMainWindow.h"
#include "shell/ZasobnikTextu.h"

// Lets the user insert a stored text into the active rich text or store its selection under a name
// and an optional shortcut. A command finds the rich text, then creates the window, sets its mode,
// binds the rich text and runs it modally, in that order. Each list item carries the index of its
// entry in ZasobnikTextu, and this index links the sorted lists to the store. Choosing an item
// inserts its text and ends the window, while adding an entry leaves the window open.
std::function<int(TFZasobnik*)> TFZasobnik::ModalRunner;

namespace {

using kacontrols::Make;

void warn(const char* text) { ShowMessageBox(text, "", MB_OK | MB_ICONWARNING); }

// Copies the text into a std::string of its own, so the result does not depend on the temporary
// AnsiString.
std::string textOf(TKaStringEdit* edit)
{
    const AnsiString t = edit->Text();
    return std::string(t.c_str());
}

// The store keeps names and shortcuts of at most 255 bytes.
constexpr std::size_t kMaxText = 255;

}  // namespace

TFZasobnik::TFZasobnik(TComponent* AOwner) : TKaForm(AOwner)
{
    SetCaption("Zásobník textů");
    SetBorderStyle(bsDialog);
    Position = poMainFormCenter;
    SetBounds(0, 0, 440, 420);
    KaLabel1 = kacontrols::MakeLabel(this, this, "KaLabel1", "Globální:", 8, 8, 200, 17);
    KaListBox1 = Make<TKaListBox>(this, this, "KaListBox1", 8, 28, 424, 120);
    KaLabel2 = kacontrols::MakeLabel(this, this, "KaLabel2", "Lokální:", 8, 156, 200, 17);
    KaListBox2 = Make<TKaListBox>(this, this, "KaListBox2", 8, 176, 424, 120);
    // Both lists share one handler, which needs the list as well as the index because each list
    // counts its items from 0.
    KaListBox1->OnSelected = [this](TObject*, int index) { KaListBoxSelected(KaListBox1, index); };
    KaListBox2->OnSelected = [this](TObject*, int index) { KaListBoxSelected(KaListBox2, index); };
    Panel3 = Make<TPanel>(this, this, "Panel3", 0, 304, 440, 100);
    kacontrols::MakeLabel(this, Panel3, "KaLabel3", "Popis:", 8, 10, 70, 17);
    KaStringEdit1 = Make<TKaStringEdit>(this, Panel3, "KaStringEdit1", 80, 8, 352, 21);
    kacontrols::MakeLabel(this, Panel3, "KaLabel4", "Zkratka:", 8, 38, 70, 17);
    KaStringEdit2 = Make<TKaStringEdit>(this, Panel3, "KaStringEdit2", 80, 36, 120, 21);
    KaButton1 = Make<TKaButton>(this, Panel3, "KaButton1", 8, 66, 208, 26);
    KaButton1->SetCaption("Přidat do globálního zásobníku");
    KaButton1->OnClick = [this](TObject* s) { KaButton1Click(s); };
    KaButton2 = Make<TKaButton>(this, Panel3, "KaButton2", 224, 66, 208, 26);
    KaButton2->SetCaption("Přidat do lokálního zásobníku");
    KaButton2->OnClick = [this](TObject* s) { KaButton2Click(s); };
    // The client area ends right below the panel: 304 + 100 gives a height of 404.
    SetClientWidth(440);
    SetClientHeight(Panel3->Top() + Panel3->Height());
}

// The panel lies at the bottom, so hiding it only takes cutting the window off at the panel's top:
// the client height is 404 in mode 0 and 304 in mode 1.
void TFZasobnik::SetMode(int mode)
{
    if (mode == 0) {
        Panel3->SetVisible(true);
        SetClientHeight(Panel3->Top() + Panel3->Height());
    } else if (mode == 1) {
        Panel3->SetVisible(false);
        SetClientHeight(Panel3->Top());
    }
}

// The lists are cleared before the store is checked, so without a store they end up empty instead
// of showing old entries. A null rich text gives context 0.
void TFZasobnik::SetRichText(TKaRichText* richText)
{
    FRichText = richText;
    FContext = richText ? richText->GetContext() : 0;
    KaListBox1->Clear();
    KaListBox2->Clear();
    if (!ZasobnikTextu)
        return;
    // Both lists are in Czech alphabetical order of the names; entries of
    // one name keep the store's order.
    std::vector<int> global, local;
    for (int i = 0; i < ZasobnikTextu->Count(); ++i) {
        const ZasobnikItem& item = ZasobnikTextu->ItemAt(i);
        // Kind 0 marks a global entry, and other kinds are compared with the rich text's context.
        // Entries of a different context appear in neither list.
        if (item.Kind == 0)
            global.push_back(i);
        else if (item.Kind == FContext)
            local.push_back(i);
    }
    const auto byName = [](int a, int b) {
        const TKaString& x = ZasobnikTextu->ItemAt(a).Name;
        const TKaString& y = ZasobnikTextu->ItemAt(b).Name;
        return lexikon::CompareCzech(std::string_view(x.c_str(), x.Length()),
                                     std::string_view(y.c_str(), y.Length())) < 0;
    };
    for (auto [entries, list] : {std::pair{&global, KaListBox1}, std::pair{&local, KaListBox2}}) {
        std::stable_sort(entries->begin(), entries->end(), byName);
        for (int i : *entries) {
            // The item data keeps the store index, as sorting breaks the link between row and
            // entry. If the store holds "Dopis" at 0 and "Adresa" at 1, the first row is "Adresa"
            // with data 1.
            const int at = list->AddString(AnsiString(ZasobnikTextu->ItemAt(i).Name.c_str()));
            list->ChangeItemData(at, static_cast<unsigned long>(i));
        }
    }
}

// The row is turned back into a store index through the item data. An invalid row or index, or a
// body that cannot be loaded, leaves the text unchanged and the window open.
void TFZasobnik::KaListBoxSelected(TKaListBox* list, int index)
{
    if (!ZasobnikTextu || !FRichText || index < 0 || index >= list->GetCount())
        return;
    const long entry = list->GetItemData(index);
    if (entry < 0 || entry >= ZasobnikTextu->Count() || !ZasobnikTextu->LoadBody(static_cast<int>(entry)))
        return;
    TMemoryStream* body = ZasobnikTextu->ItemAt(static_cast<int>(entry)).Body.get();
    // The stream is shared with the store and may stand anywhere, so it is rewound before reading
    // and again afterwards for the next reader.
    body->Seek(0, soFromBeginning);
    std::string rtf(static_cast<std::size_t>(body->Size()), '\0');
    if (!rtf.empty())
        body->ReadBuffer(rtf.data(), static_cast<int>(rtf.size()));
    body->Seek(0, soFromBeginning);
    FRichText->Editor()->InsertRtfAtCP(rtf);
    FRichText->Invalidate();
    // Setting the modal result is what ends ShowModal; it is set only after the text has been
    // inserted.
    SetModalResult(mrOk);
}

void TFZasobnik::KaButton1Click(TObject*) { AddToStore(true); }

void TFZasobnik::KaButton2Click(TObject*) { AddToStore(false); }

// Checks the input first and touches the store only when all checks have passed. Each failed check
// warns and returns with the window still open, so the user can correct the fields.
void TFZasobnik::AddToStore(bool global)
{
    if (!ZasobnikTextu || !FRichText)
        return;
    const std::string name = textOf(KaStringEdit1);
    const std::string shortcut = textOf(KaStringEdit2);
    if (name.empty()) {
        warn("Nelze zadat prázdný název");
        return;
    }
    // Only a length of exactly 1 is refused; an empty shortcut passes, because an entry need not
    // have one.
    if (shortcut.size() == 1) {
        warn("Zkratka musí mít alespoň dva znaky");
        return;
    }
    if (name.size() > kMaxText || shortcut.size() > kMaxText) {
        warn("Název ani zkratka nesmí být delší než 255 znaků");
        return;
    }
    const std::uint16_t kind = global ? 0 : FContext;
    // Names are unique within one kind only, so a global and a local entry may share a name. The
    // comparison is exact: "Dopis" and "dopis" count as different.
    for (int i = 0; i < ZasobnikTextu->Count(); ++i) {
        const ZasobnikItem& other = ZasobnikTextu->ItemAt(i);
        if (other.Kind == kind && name == other.Name.c_str()) {
            warn("Nelze zadat již použitý název");
            return;
        }
    }
    // An empty shortcut skips the loop, otherwise a second entry without a shortcut would be
    // refused as a duplicate.
    for (int i = 0; !shortcut.empty() && i < ZasobnikTextu->Count(); ++i) {
        const ZasobnikItem& other = ZasobnikTextu->ItemAt(i);
        // A global shortcut is unique in the whole store, a local one in its kind.
        if ((global || other.Kind == kind) && shortcut == other.Shortcut.c_str()) {
            warn("Nelze zadat již použitou zkratku");
            return;
        }
    }
    auto item = std::make_unique<ZasobnikItem>();
    item->Name = TKaString(name.c_str());
    item->Shortcut = TKaString(shortcut.c_str());
    item->Kind = kind;
    item->Body = std::make_unique<TMemoryStream>();
    // The selection is stored as an RTF document, the form that KaListBoxSelected later hands to
    // InsertRtfAtCP. Size therefore counts the bytes of the RTF, not the characters selected.
    const std::string rtf = FRichText->Editor()->GetSelAsDocument().ToRtf();
    item->Body->Write(rtf.data(), static_cast<int>(rtf.size()));
    item->Body->Seek(0, soFromBeginning);
    item->Size = static_cast<std::uint32_t>(rtf.size());
    item->Position = 0;
    item->Dirty = true;
    // The store takes over the entry here, and item must not be used after the move. The list
    // below is therefore filled from the local name.
    ZasobnikTextu->AddItem(std::move(item));
    TKaListBox* list = global ? KaListBox1 : KaListBox2;
    const int at = list->AddString(AnsiString(name.c_str()));
    // The new entry is expected at the end of the store, hence Count() - 1. The existing rows keep
    // their data, since their entries do not move.
    list->ChangeItemData(at, static_cast<unsigned long>(ZasobnikTextu->Count() - 1));
}

// An installed runner replaces ShowModal completely, and its result is passed on unchanged.
int TFZasobnik::Execute()
{
    if (ModalRunner)
        return ModalRunner(this);
    return ShowModal();
}

namespace {

// The control being edited may be a child inside the rich text, so the search climbs through the
// parents until it meets a TKaRichText. It gives null when there is none on the way or no control
// is active.
TKaRichText* activeRichText()
{
    for (TWinControl* c = TFMainWindow::ActiveEditControl; c; c = c->Parent())
        if (auto* r = dynamic_cast<TKaRichText*>(c))
            return r;
    return nullptr;
}

// Without an active rich text the command does nothing. The window has no owner, so the unique_ptr
// frees it once Execute returns.
void openStore(int mode)
{
    TKaRichText* richText = activeRichText();
    if (!richText)
        return;
    std::unique_ptr<TFZasobnik> window(new TFZasobnik(nullptr));
    window->SetMode(mode);
    window->SetRichText(richText);
    window->Execute();
}

}  // namespace

// Connects each command's menu item and button to one handler. The two storing commands open the
// window in mode 0 and the inserting one in mode 1. The handlers capture nothing, as the rich text
// is looked up anew each time a command runs.
void InstallTextStoreCommands(TFMainWindow* main)
{
    if (!main)
        return;
    main->InstallCommand(main->MCutz, main->BCutz, [](TObject*) { openStore(0); });
    main->InstallCommand(main->MCopyz, main->BCopyz, [](TObject*) { openStore(0); });
    main->InstallCommand(main->MPastez, main->BPastez, [](TObject*) { openStore(1); });
}
