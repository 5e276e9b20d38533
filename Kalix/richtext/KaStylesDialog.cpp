/*
 * Runs the modal style list and the property form it opens, each working on its own copy of the
 * styles. Execute copies the caller's collection into the list form, and creating or changing a
 * style copies that again into a property form, whose OK writes one style back. The list's OK then
 * carries its copy into the caller's collection and refreshes the open editors, so cancelling at
 * either level drops what was done there. Each form shows the style on a sample paragraph; the
 * property form's format dialogs change that sample, and the style is read back from it.
 */
#include "Kalix/richtext/KaStylesDialog.h"

#include <algorithm>
#include <memory>
#include <set>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaComboBox.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaMemo.h"
#include "Kalix/controls/KaRadioGroup.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/lists/KaListBox.h"
#include "Kalix/richtext/KaBordersDialog.h"
#include "Kalix/richtext/KaParagraphDialog.h"
#include "Kalix/richtext/KaRichText.h"
#include "Kalix/richtext/KaTabsDialog.h"
#include "platform/richedit/WPDialogs.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

using kadlg::Button;
using kadlg::ClearCombo;
using kadlg::Combo;
using kadlg::Group;
using kadlg::Label;
using kadlg::SetComboIndex;
using richedit::TParStyle;

namespace {

const char* const kPar1 = "Odstavec odstavec odstavec odstavec odstavec odstavec odstavec";
const char* const kPar2 = " odstavec odstavec odstavec odstavec odstavec odstavec odstavec";

// The preview is tied to the form's own working copy of the styles instead of the global
// collection, so unconfirmed changes can be shown. It is disabled because it is there to be looked
// at, not typed in. The form owns it and frees it.
TKaRichText* MakePreview(TKaDlgForm* form, TKaStyleCollection* styles, int x, int y, int w, int h)
{
    auto* p = new TKaRichText(form);
    p->SetName("KaRichText1");
    p->SetParent(form);
    p->SetBounds(x, y, w, h);
    p->SetUseGlobalStyCol(false);
    p->SetWPStyleCollection(styles);
    p->Editor()->SetDefaultFont("Arial", 9);
    p->Editor()->SetScrollBars(ssNone);
    p->SetZooming(31);
    p->SetEnabled(false);
    return p;
}

TLabel* FontLabel(TKaDlgForm* form, int x, int y, int w, int h)
{
    auto* l = new TLabel(form);
    l->SetParent(form);
    l->SetBounds(x, y, w, h);
    l->SetAlignment(taCenter);
    return l;
}

TKaMemo* Memo(TKaDlgForm* form, const AnsiString& name, int x, int y, int w, int h)
{
    auto* m = new TKaMemo(form);
    m->SetName(name);
    m->SetParent(form);
    m->SetBounds(x, y, w, h);
    m->SetColor(clBtnFace);
    return m;
}

// The preview text carries the hidden attribute, so this view option decides whether it is seen at
// all. Switching it off blanks the preview without deleting the text, which can then be reused for
// the next style.
void ShowInvisible(TKaRichText* p, bool on)
{
    auto v = p->ViewOptions();
    if (on) v << richedit::wpShowInvisibleText;
    else v >> richedit::wpShowInvisibleText;
    p->SetViewOptions(v);
}

}  // namespace

// Fills the preview with two grey paragraphs around the sample and returns the sample's index.
// That index is the constant 1, so the preview must start out empty and be filled once.
size_t BuildStylePreview(TKaRichText* Preview)
{
    auto* ed = Preview->Editor();
    auto& doc = Preview->DocumentMutable();
    richedit::TAttr a = ed->CurrAttr();
    a.color = static_cast<uint16_t>(doc.ColorToNr(0xC0C0C0, true));
    a.Set(richedit::afsHidden, true);
    // Copied after the hidden flag is set, so the sample is hidden and shown together with its
    // neighbours and differs from them in colour.
    richedit::TAttr sample = a;
    sample.color = static_cast<uint16_t>(doc.ColorToNr(0x000080, true));
    for (int i = 0; i < 3; ++i) {
        const richedit::TAttr& at = i == 1 ? sample : a;
        Preview->InsertTextAtCP(kPar1, at);
        Preview->InsertTextAtCP(kPar2, at);
        Preview->InsertTextAtCP(kPar2, at);
        // Breaks go between paragraphs; one after the last would leave an empty fourth paragraph.
        if (i < 2) ed->InputParagraph();
    }
    ed->SetCPPosition(Preview->GetParStart(1));
    ed->ReformatAll();
    return 1;
}

// ---------------------------------------------------------------------------
// The list form

TFStylesDlg::TFStylesDlg(TComponent* AOwner) : TKaDlgForm(AOwner)
{
    SetCaption("Styly");
    SetClientSize(560, 380);
    // Created before the preview, which is handed this collection further down.
    KaStyleCollection1 = new TKaStyleCollection(this);
    Group(this, 8, 10, 200, 320, " Seznam stylů ");
    KaListBox1 = new TKaListBox(this);
    KaListBox1->SetName("KaListBox1");
    KaListBox1->SetParent(this);
    KaListBox1->SetBounds(16, 30, 184, 220);
    KaListBox1->SetVScroll(true);
    KaListBox1->OnSelected = [this](TObject*, int) { ListSelect(); };
    KaListBox1->OnClear = [this](TObject*) { ListClear(); };
    Label(this, 16, 258, "Zobrazit:");
    KaSimpleComboBox1 = Combo(this, "KaSimpleComboBox1", 80, 258, 120);
    // Stays disabled until Execute finds a rich text, because listing the styles in use needs a
    // document to search.
    KaSimpleComboBox1->SetEnabled(false);
    KaSimpleComboBox1->OnChange = [this](TObject*) { ViewChange(); };
    KaButton4 = Button(this, "KaButton4", 16, 290, 58, "Nový");
    KaButton3 = Button(this, "KaButton3", 78, 290, 58, "Upravit");
    KaButton5 = Button(this, "KaButton5", 140, 290, 62, "Odstranit");
    KaButton4->OnClick = [this](TObject*) { NewStyle(); };
    KaButton3->OnClick = [this](TObject*) { EditStyle(); };
    KaButton5->OnClick = [this](TObject*) { DeleteStyle(); };
    Group(this, 216, 10, 336, 130, " Náhled odstavce ");
    KaRichText1 = MakePreview(this, KaStyleCollection1, 224, 28, 320, 104);
    Label(this, 224, 150, " Náhled písma ");
    KaLabel2 = FontLabel(this, 224, 170, 320, 30);
    Group(this, 216, 216, 336, 114, " Popis ");
    KaMemo1 = Memo(this, "KaMemo1", 224, 236, 320, 86);
    Label1 = Label(this, 8, 346, "");
    KaButton1 = Button(this, "KaButton1", 384, 344, 80, "OK");
    KaButton2 = Button(this, "KaButton2", 472, 344, 80, "Zrušit");
    KaButton1->OnClick = [this](TObject*) { Ok(); };
    KaButton2->OnClick = [this](TObject*) { SetModalResult(mrCancel); };
}

int TFStylesDlg::IndexOf(const std::string& name) const
{
    for (int i = 0; i < KaListBox1->GetCount(); ++i)
        if (std::string(KaListBox1->GetItemText(i).c_str()) == name) return i;
    return -1;
}

// An index outside the list is ignored, so callers may pass the -1 that an empty list yields.
// ListSelect is called here directly to bring the preview and description in step with the new
// row.
void TFStylesDlg::Select(int index)
{
    if (index < 0 || index >= KaListBox1->GetCount()) return;
    KaListBox1->SetCurSel(index, false);
    ListSelect();
}

// Rebuilds the list for the chosen view. The first view, which also stands in when nothing is
// chosen, lists the whole working copy in its own order and returns to the style selected before,
// or to the first row if that name is gone. The other view lists the styles the document's
// paragraphs use and starts at its first row.
void TFStylesDlg::ViewChange()
{
    // Must be read before Clear, which takes the selection with it.
    std::string remembered = KaListBox1->GetCurSel() >= 0 ? KaListBox1->GetCurSelText().c_str() : "";
    KaListBox1->Clear();
    ListClear();
    int select = 0;
    if (KaSimpleComboBox1->ItemIndex() <= 0) {
        for (size_t i = 0; i < KaStyleCollection1->Count(); ++i)
            KaListBox1->AddString(KaStyleCollection1->At(i).Name().c_str());
        int found = IndexOf(remembered);
        if (found >= 0) select = found;
    } else {
        if (!RichText) return;
        // The set folds repeated names into one and sorts them, so this view is in byte order of
        // the names, not in collection order.
        std::set<std::string> used;
        const auto& doc = RichText->Document();
        for (size_t i = 0; i < doc.ParCount(); ++i) {
            std::string name = RichText->GetStyleNameForNr(doc.Par(i).fmt.style);
            // A name in the document that the working copy lacks, such as a style just deleted
            // here, is left out, since there would be nothing to show or edit.
            if (!name.empty() && KaStyleCollection1->Find(name)) used.insert(name);
        }
        for (const std::string& n : used) KaListBox1->AddString(n.c_str());
    }
    bool any = KaListBox1->GetCount() > 0;
    KaButton3->SetEnabled(any);
    KaButton5->SetEnabled(any);
    if (any) Select(select);
}

void TFStylesDlg::ListClear()
{
    KaMemo1->SetText("");
    ShowInvisible(KaRichText1, false);
    KaLabel2->SetCaption("");
    KaButton3->SetEnabled(false);
    KaButton5->SetEnabled(false);
}

// Blanks the preview, description and font sample first, so that leaving early for want of a
// selection or a style does not show the previous style's data.
void TFStylesDlg::ListSelect()
{
    ShowInvisible(KaRichText1, false);
    KaMemo1->SetText("");
    KaLabel2->SetCaption("");
    if (KaListBox1->GetCurSel() < 0) return;
    TParStyle* s = KaStyleCollection1->Find(KaListBox1->GetCurSelText().c_str());
    if (!s) return;
    // The style is put on the sample while the text is still hidden, then the text is shown and
    // laid out again.
    KaRichText1->AssignAttrFromStyle(s, SamplePar);
    ShowInvisible(KaRichText1, true);
    KaRichText1->Editor()->ReformatAll();
    KaRichText1->StyleFontPreviewToLabel(s, KaLabel2);
    KaMemo1->SetText(KaRichText1->GetStyleDescription(s, true));
    Label1->SetCaption(AnsiString::Format("%d", static_cast<int>(TKaStyleCollection::GetStyleType(*s))));
    KaButton3->SetEnabled(true);
    KaButton5->SetEnabled(true);
}

// Moves the selection to the style of the paragraph the user is in. It searches the list rows, so
// it must run after ViewChange has filled them. When there is no active paragraph, no style name
// or no matching row, the selection made by ViewChange stays.
void TFStylesDlg::FormShowSelect()
{
    if (!RichText || RichText->GetActivePar() < 0) return;
    const auto& p = RichText->Document().Par(static_cast<size_t>(RichText->GetActivePar()));
    std::string name = RichText->GetStyleNameForNr(p.fmt.style);
    if (name.empty() || !RichText->GetStyleCollection() || !RichText->GetStyleCollection()->Find(name)) return;
    int i = IndexOf(name);
    if (i >= 0) Select(i);
}

// SetStyle must have been called on f before, because FillControls reads the edited style without
// a null check. PropForm points to the form just while it is open; the caller keeps ownership.
int TFStylesDlg::RunProp(TFStylePropDlg* f)
{
    PropForm = f;
    f->SystemStyles = SystemStyles;
    f->FillControls();
    int r = TKaCustomDlg::RunModal(f);
    PropForm = nullptr;
    return r;
}

void TFStylesDlg::NewStyle()
{
    std::unique_ptr<TFStylePropDlg> f(CreateComponent<TFStylePropDlg>(nullptr));
    f->ListCopy = KaStyleCollection1;
    f->SetCaption("Nový styl");
    // The copy must be made before SetStyle, which looks in it for a free name and adds the new
    // style to it. The list's own collection is reached through ListCopy and changes when the form
    // is confirmed.
    f->KaStyleCollection1->richedit::TStyleCollection::Assign(*KaStyleCollection1);
    f->NewMode = true;
    f->SetStyle(nullptr);
    if (RunProp(f.get()) == mrOk) {
        ViewChange();
        Select(KaListBox1->GetCount() - 1);
    }
}

void TFStylesDlg::EditStyle()
{
    int sel = KaListBox1->GetCurSel();
    if (sel < 0) return;
    TParStyle* s = KaStyleCollection1->Find(KaListBox1->GetCurSelText().c_str());
    if (!s) return;
    std::unique_ptr<TFStylePropDlg> f(CreateComponent<TFStylePropDlg>(nullptr));
    f->ListCopy = KaStyleCollection1;
    f->SetCaption("Úprava stylu");
    f->KaStyleCollection1->richedit::TStyleCollection::Assign(*KaStyleCollection1);
    f->NewMode = false;
    // s points into the list's working copy. The form edits the style of the same name in its own
    // copy and writes the result back through this pointer, so s must stay valid while the form is
    // open.
    f->SetStyle(s);
    RunProp(f.get());
    ViewChange();
    // Selects by row, because after a rename ViewChange no longer finds the remembered name and
    // falls back to the first row.
    Select(sel);
}

void TFStylesDlg::DeleteStyle()
{
    int sel = KaListBox1->GetCurSel();
    if (sel < 0) return;
    std::string name = KaListBox1->GetCurSelText().c_str();
    TParStyle* s = KaStyleCollection1->Find(name);
    if (!s) return;
    // The styles based on it are based on its own base from now on, so that
    // no style names a style that no longer exists.
    std::string base = s->BasedOnStyle();
    // A style that names itself as its base has no base to pass on.
    if (base == name) base.clear();
    for (size_t i = 0; i < KaStyleCollection1->Count(); ++i) {
        TParStyle& o = KaStyleCollection1->At(i);
        // With C based on B and B based on A, deleting B leaves C based on A; if B had no base, C
        // ends up with none. This has to come before the delete, while s still points to a style.
        if (&o == s || o.BasedOnStyle() != name) continue;
        if (base.empty()) o.RemoveValue("StyleBaseOn");
        else o.SetValue("StyleBaseOn", base);
    }
    KaStyleCollection1->Delete(name);
    KaListBox1->DeleteItem(sel);
    // Moves to the row above the deleted one, or stays at row 0 when the first was deleted.
    if (KaListBox1->GetCount() > 0) Select(std::max(0, sel - 1));
    else ListClear();
}

// Brings the caller's collection in line with the working copy in two passes: styles gone from the
// copy are deleted, then the copy's styles are written over. A renamed style is thus a deletion of
// the old name and an addition of the new one. Without an edited collection the form just closes.
void TFStylesDlg::Ok()
{
    if (Edited) {
        // Counts down, so that a deletion does not shift the entries still to be visited.
        for (size_t i = Edited->Count(); i-- > 0;) {
            std::string n = Edited->At(i).Name();
            if (!KaStyleCollection1->Find(n)) Edited->Delete(n);
        }
        for (size_t i = 0; i < KaStyleCollection1->Count(); ++i) {
            const TParStyle& w = KaStyleCollection1->At(i);
            TParStyle& t = Edited->Add(w.Name());
            t = w;
        }
        // Every open editor takes the changed styles.
        for (TKaRichText* r : TKaRichText::ExistingRichTexts) {
            r->SyncStylesWithGlobalStyCol();
            // Compares addresses, not contents: a document is updated when its editor uses this
            // very collection. The layout is redone after the update, since changed styles can
            // move the text.
            if (r->GetStyleCollection() == Edited) {
                Edited->UpdateAll(r->DocumentMutable());
                r->Editor()->ReformatAll();
            }
        }
    }
    SetModalResult(mrOk);
}

// Returns true when the list was confirmed with OK, and false at once without a collection. The
// form lives for this call, and Form() gives it out just while it is open.
bool TKaStylesDlg::Execute()
{
    if (!StyleCollection) return false;
    std::unique_ptr<TFStylesDlg> form(CreateComponent<TFStylesDlg>(nullptr));
    FForm = form.get();
    form->Edited = StyleCollection;
    form->RichText = RichText;
    form->KaStyleCollection1->richedit::TStyleCollection::Assign(*StyleCollection);
    ClearCombo(form->KaSimpleComboBox1);
    form->KaSimpleComboBox1->AddItem("Všechny styly");
    if (RichText) {
        form->KaSimpleComboBox1->AddItem("Použité styly");
        form->KaSimpleComboBox1->SetEnabled(true);
    }
    // The sample's index must be known before ViewChange, which selects a row and so already
    // applies a style to that paragraph.
    form->SamplePar = BuildStylePreview(form->KaRichText1);
    SetComboIndex(form->KaSimpleComboBox1, 0);
    form->ViewChange();
    form->SystemStyles = SystemStyles;
    form->FormShowSelect();
    bool ok = RunModal(form.get()) == mrOk;
    FForm = nullptr;
    return ok;
}

// ---------------------------------------------------------------------------
// The style property form

TFStylePropDlg::TFStylePropDlg(TComponent* AOwner) : TKaDlgForm(AOwner)
{
    SetClientSize(540, 360);
    KaStyleCollection1 = new TKaStyleCollection(this);
    Label(this, 12, 12, "Název:");
    KaStringEdit1 = new TKaStringEdit(this);
    KaStringEdit1->SetName("KaStringEdit1");
    KaStringEdit1->SetParent(this);
    KaStringEdit1->SetBounds(140, 12, 200, 21);
    KaStringEdit1->SetColor(clWhite);
    KaStringEdit1->OnChange = [this](TObject*) { NameChange(); };
    Label(this, 12, 40, "Založit na stylu:");
    KaSimpleComboBox1 = Combo(this, "KaSimpleComboBox1", 140, 40, 200);
    KaSimpleComboBox1->OnChange = [this](TObject*) { BaseChange(); };
    Label(this, 12, 68, "Styl následujícího:");
    KaSimpleComboBox2 = Combo(this, "KaSimpleComboBox2", 140, 68, 200);
    Group(this, 8, 100, 524, 120, " Náhled odstavce ");
    KaRichText1 = MakePreview(this, KaStyleCollection1, 16, 118, 508, 96);
    KaRichText1->SetColor(clWhite);
    // Left on for good here, as this form has a style to show from start to finish, unlike the
    // list form.
    ShowInvisible(KaRichText1, true);
    Group(this, 8, 228, 330, 84, " Popis ");
    KaMemo1 = Memo(this, "KaMemo1", 16, 246, 314, 60);
    Label(this, 354, 228, " Náhled písma ");
    KaLabel4 = FontLabel(this, 354, 250, 170, 50);
    KaButton3 = Button(this, "KaButton3", 8, 324, 90, "Formát...");
    KaPopupMenu1 = new TPopupMenu(this);
    // m refers to the member that receives the menu item. run is captured by value in the handler,
    // because the handler outlives this constructor.
    auto item = [this](TMenuItem*& m, const char* name, const char* caption, std::function<void()> run) {
        m = new TMenuItem(KaPopupMenu1);
        m->SetName(name);
        m->Caption = caption;
        m->OnClick = [run](TObject*) { run(); };
        KaPopupMenu1->Items()->Add(m);
    };
    item(Psmo1, "Psmo1", "Písmo", [this] { FontCommand(); });
    item(Odstavec1, "Odstavec1", "Odstavec", [this] { ParCommand(); });
    item(Tabultory1, "Tabultory1", "Tabulátory", [this] { TabsCommand(); });
    item(Ohranien1, "Ohranien1", "Ohraničení", [this] { BorderCommand(); });
    KaButton3->OnClick = [this](TObject*) {
        // Opens the menu at the button's lower edge, 3 pixels in from its left; Popup takes screen
        // coordinates, hence the conversion.
        TPoint p = ClientToScreen(TPoint(KaButton3->Left() + 3, KaButton3->Top() + KaButton3->Height()));
        KaPopupMenu1->Popup(p.x, p.y);
    };
    KaParDlg1 = new TKaParDlg(this);
    KaTabsDlg1 = new TKaTabsDlg(this);
    KaBorderDlg1 = new TKaBorderDlg(this);
    KaButton1 = Button(this, "KaButton1", 364, 324, 80, "OK");
    KaButton2 = Button(this, "KaButton2", 452, 324, 80, "Zrušit");
    KaButton1->OnClick = [this](TObject*) { Ok(); };
    KaButton2->OnClick = [this](TObject*) { SetModalResult(mrCancel); };
    SamplePar = BuildStylePreview(KaRichText1);
}

// Picks the style to edit from this form's own copy, so the copy must be filled first. A null
// style, or one whose name the copy lacks, leads to a new style under the lowest free number: with
// Styl1 and Styl2 present it becomes Styl3. TargetStyle keeps the caller's pointer for writing
// back in Ok.
void TFStylePropDlg::SetStyle(TParStyle* Style)
{
    TargetStyle = Style;
    if (Style) {
        EditedStyle = KaStyleCollection1->Find(Style->Name());
        if (EditedStyle) return;
    }
    std::string name;
    for (int n = 1;; ++n) {
        name = "Styl" + std::to_string(n);
        if (!KaStyleCollection1->Find(name)) break;
    }
    EditedStyle = &KaStyleCollection1->Add(name);
}

void TFStylePropDlg::ApplySample()
{
    KaRichText1->AssignAttrFromStyle(EditedStyle, SamplePar);
    KaRichText1->Editor()->ReformatAll();
    UpdateDescription();
}

// Fills both lists from the form's copy and leaves out the edited style, so it cannot be chosen as
// its own base. In the second list it stands first instead, as the default successor.
void TFStylePropDlg::FillControls()
{
    KaStringEdit1->SetText(EditedStyle->Name().c_str());
    ClearCombo(KaSimpleComboBox1);
    ClearCombo(KaSimpleComboBox2);
    KaSimpleComboBox1->AddItem("(žádný styl)");
    KaSimpleComboBox2->AddItem(EditedStyle->Name().c_str());
    // The counters start at 1 because row 0 is taken in both lists. With styles A, B and C, B
    // being edited and based on C, A gets row 1 and C row 2, so base becomes 2. A name that is not
    // found leaves row 0 selected.
    int base = 0, next = 0, nb = 1, nn = 1;
    for (size_t i = 0; i < KaStyleCollection1->Count(); ++i) {
        const TParStyle& s = KaStyleCollection1->At(i);
        if (&s == EditedStyle) continue;
        KaSimpleComboBox1->AddItem(s.Name().c_str());
        KaSimpleComboBox2->AddItem(s.Name().c_str());
        if (s.Name() == EditedStyle->BasedOnStyle()) base = nb;
        if (s.Name() == EditedStyle->NextStyle()) next = nn;
        ++nb;
        ++nn;
    }
    SetComboIndex(KaSimpleComboBox1, base);
    SetComboIndex(KaSimpleComboBox2, next);
    ApplySample();
}

void TFStylePropDlg::UpdateDescription()
{
    KaRichText1->StyleFontPreviewToLabel(EditedStyle, KaLabel4);
    KaMemo1->SetText(KaRichText1->GetStyleDescription(EditedStyle, true));
}

void TFStylePropDlg::NameChange()
{
    // The list is still empty when FillControls first sets the name, so there is no own entry to
    // replace yet.
    if (KaSimpleComboBox2->Count() == 0) return;
    int sel = KaSimpleComboBox2->ItemIndex();
    // The first entry is the style itself: it follows the typed name.
    HWND h = KaSimpleComboBox2->Handle();
    SendMessage(h, CB_DELETESTRING, 0, 0);
    SendMessage(h, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(KaStringEdit1->Text().c_str()));
    // Deleting the selected entry drops the selection, so it is restored when the style was its
    // own successor. The style itself keeps its old name until Ok.
    if (sel == 0) SetComboIndex(KaSimpleComboBox2, 0);
}

// Choosing a base overwrites the style's values with those of the base, so earlier formatting of
// its own is lost. Choosing no style just removes the link and keeps the values.
void TFStylePropDlg::BaseChange()
{
    int i = KaSimpleComboBox1->ItemIndex();
    if (i > 0) {
        char buf[256] = {};
        SendMessage(KaSimpleComboBox1->Handle(), CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
        std::string baseName = buf;
        TParStyle* base = KaStyleCollection1->Find(baseName);
        if (!base) return;
        // Saved before the assignment below, which replaces the whole style, and put back after
        // it.
        std::string keep = EditedStyle->Name();
        *EditedStyle = *base;
        EditedStyle->SetName(keep);
        EditedStyle->SetValue("StyleBaseOn", baseName);
        // The successor came over with the base's values and belongs to the base, not to this
        // style.
        EditedStyle->RemoveValue("StyleNextName");
    } else {
        EditedStyle->RemoveValue("StyleBaseOn");
    }
    ApplySample();
}

// Reads just the elements named by the two masks into a temporary style, then merges its values
// into the edited one. A value that was not read stays as it was, so each format dialog affects
// its own group of settings.
void TFStylePropDlg::TakeFromSample(uint32_t parElements, uint32_t charElements)
{
    std::string name = EditedStyle->Name();
    TParStyle read(name);
    read.ReadFromPar(KaRichText1->Document(), SamplePar, parElements, charElements);
    for (const auto& [k, v] : read.Values()) EditedStyle->SetValue(k, v);
    UpdateDescription();
}

void TFStylePropDlg::FontCommand()
{
    auto* ed = KaRichText1->Editor();
    uint32_t start = KaRichText1->GetParStart(SamplePar);
    // Selects the whole sample paragraph, so the font dialog has all of its characters to work on.
    // Cancelling returns before anything reaches the style.
    ed->SetSelection(start, KaRichText1->Document().Par(SamplePar).Length());
    if (!richedit::WPFontDialog(ed)) return;
    using namespace richedit;
    TakeFromSample(0, wpseFontBold | wpseFontItalic | wpseFontUnderline | wpseFontFont | wpseFontSize |
                          wpseFontColor);
}

void TFStylePropDlg::ParCommand()
{
    // Puts the cursor in the sample paragraph, the one TakeFromSample reads afterwards. The tab
    // and border commands do the same.
    KaRichText1->Editor()->SetCPPosition(KaRichText1->GetParStart(SamplePar));
    KaParDlg1->RichText = KaRichText1;
    if (!KaParDlg1->Execute()) return;
    using namespace richedit;
    TakeFromSample(wpseIndentLeft | wpseIndentRight | wpseIndentFirst | wpseSpaceBefore | wpseMultSpaceBetween |
                       wpseSpaceBetween | wpseSpaceAfter | wpseAlign | wpseKeepTogether | wpseKeepNext,
                   0);
}

void TFStylePropDlg::TabsCommand()
{
    KaRichText1->Editor()->SetCPPosition(KaRichText1->GetParStart(SamplePar));
    KaTabsDlg1->RichText = KaRichText1;
    if (!KaTabsDlg1->Execute()) return;
    TakeFromSample(richedit::wpseTabs, 0);
}

void TFStylePropDlg::BorderCommand()
{
    KaRichText1->Editor()->SetCPPosition(KaRichText1->GetParStart(SamplePar));
    KaBorderDlg1->RichText = KaRichText1;
    if (!KaBorderDlg1->Execute()) return;
    using namespace richedit;
    TakeFromSample(wpseBrdLines | wpseBrdWidth | wpseBrdColor | wpseBrdType | wpseColor | wpseShading |
                       wpseShadingColor | wpseBorderSpacing,
                   0);
}

// Completes the style in the form's copy, with name, successor and type, and copies it to the list
// form last, so that the copy carries them all.
void TFStylePropDlg::Ok()
{
    auto trim = [](std::string s) {
        size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
        return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
    };
    EditedStyle->SetName(trim(KaStringEdit1->Text().c_str()));
    int ni = KaSimpleComboBox2->ItemIndex();
    std::string next;
    if (ni >= 0) {
        char buf[256] = {};
        SendMessage(KaSimpleComboBox2->Handle(), CB_GETLBTEXT, static_cast<WPARAM>(ni), reinterpret_cast<LPARAM>(buf));
        // Row 0 holds the name as typed, blanks included. Trimmed the same way as the name above,
        // it still matches when the style is its own successor: " Nadpis " becomes "Nadpis" in
        // both.
        next = trim(buf);
    }
    if (next.empty()) EditedStyle->RemoveValue("StyleNextName");
    else EditedStyle->SetValue("StyleNextName", next);
    if (NewMode) {
        TKaStyleCollection::SetStyleType(*EditedStyle,
                                         SystemStyles ? TKaStyleCollection::stSystem : TKaStyleCollection::stUser);
        if (ListCopy) {
            TParStyle& t = ListCopy->Add(EditedStyle->Name());
            t = *EditedStyle;
        }
    } else {
        // Confirming a system style outside system mode marks it as modified; user styles and
        // those already modified keep their type.
        if (SystemStyles) TKaStyleCollection::SetStyleType(*EditedStyle, TKaStyleCollection::stSystem);
        else if (TKaStyleCollection::GetStyleType(*EditedStyle) == TKaStyleCollection::stSystem)
            TKaStyleCollection::SetStyleType(*EditedStyle, TKaStyleCollection::stModified);
        // Overwrites the style in the list's working copy, name included, which is how a rename
        // reaches the list.
        if (TargetStyle) *TargetStyle = *EditedStyle;
    }
    SetModalResult(mrOk);
}
