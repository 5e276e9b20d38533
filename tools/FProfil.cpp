/*
 * Edits the output templates of the reporter's profile store: profiles, templates, the variants of
 * each template, and the rich text body of each variant. A profile picks one variant per template;
 * the choice at the top sets the current profile, and the tree marks its picks. Tree nodes point
 * at store records and the records point back through ViewLink, so both sides have to be updated
 * together. Selecting another node writes the editor's text into the variant being left and loads
 * the new one. Changes stay in memory until they are saved or the store is read again, and the
 * enabled save button is the mark of unsaved work.
 */
#include "tools/FProfil.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaBars.h"
#include "Kalix/controls/KaRadioGroup.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kaappstatut.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/lists/KaListView.h"
#include "Kalix/lists/KaTreeView.h"
#include "Kalix/richtext/KaProfile.h"
#include "Kalix/richtext/KaReporter.h"
#include "Kalix/richtext/KaRichText.h"
#include "platform/richedit/RichObject.h"
#include "platform/richedit/StyleCollection.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Pictures.h"
#include "platform/vcl/Streams.h"
#include "platform/vcl/TreeView.h"
#include "shell/FJournal.h"
#include "shell/FMainWindow.h"
#include "shell/ToolCommands.h"
#include "tools/ToolControls.h"

TFProfil* WProfil = nullptr;

namespace {

// Marks the pictures that the reference and size tools act on. CreatePictureClick sets it on new
// pictures and KaButton11Click on the selected object; objects with another tag are ignored by
// those tools.
constexpr std::uint32_t kPictureTag = 999;

// A node's Data is filled with a template or variant pointer and read back here as their common
// base, so the base has to start at the same address in both.
TPredekSablonyAVarianty* Record(TTreeNode* node)
{
    return node ? static_cast<TPredekSablonyAVarianty*>(node->Data) : nullptr;
}
bool IsTemplate(TTreeNode* node) { return node && Record(node) && Record(node)->jeSablona == 1; }
bool IsVariant(TTreeNode* node) { return node && Record(node) && Record(node)->jeSablona == 0; }
// Position of a top-level node among the top-level nodes; -1 when none.
int RootIndex(TTreeNodes* items, TTreeNode* node)
{
    for (int i = 0; i < items->RootCount(); ++i)
        if (items->Root(i) == node)
            return i;
    return -1;
}

// Null for a template or for no node, so callers test the kind of the node and get its record in
// one step.
TVariantaSablony* Variant(TTreeNode* node)
{
    return IsVariant(node) ? static_cast<TVariantaSablony*>(Record(node)) : nullptr;
}

TKaButton* Button(TComponent* owner, TWinControl* parent, const char* caption, int x, int y, int w,
                  std::function<void()> click)
{
    auto* b = new TKaButton(owner);
    b->SetParent(parent);
    b->SetCaption(caption);
    b->SetBounds(x, y, w, 24);
    b->OnClick = [click = std::move(click)](TObject*) { click(); };
    return b;
}

TKaLabel* Label(TComponent* owner, TWinControl* parent, const char* text, int x, int y, int w)
{
    auto* l = new TKaLabel(owner);
    l->SetParent(parent);
    l->SetText(text);
    l->SetBounds(x, y, w, 20);
    return l;
}

// The profile choice shows the picture of the chosen profile before its
// text, as the rows of its list do.
class TProfileChoice : public TKaSelection {
public:
    using TKaSelection::TKaSelection;
    void SetShownImage(int index)
    {
        if (FShownImage == index)
            return;
        FShownImage = index;
        Invalidate();
    }
    int ShownImage() const { return FShownImage; }

protected:
    void Paint() override
    {
        TCustomImageList* images = Images();
        // Without a valid picture index the base class paints the whole control, text included.
        if (FShownImage < 0 || !images || FShownImage >= images->Count()) {
            TKaSelection::Paint();
            return;
        }
        TCanvas* c = Canvas();
        const TRect client = ClientRect();
        const int cw = client.Width(), ch = client.Height();
        c->Brush()->SetColor(Color());
        c->FillRect(client);
        TBitmap picture;
        images->GetBitmap(FShownImage, &picture);
        // With a client area of 290 by 22 and a 16 by 16 picture, the picture lands at 2, 3 and
        // the text runs from 20 to 267. The max in the text rectangle keeps its right edge from
        // passing left of its start when the control is very narrow.
        const int left = 2, top = std::max(0, (ch - picture.Height()) / 2);
        DrawImageState(c, left, top, &picture, Enabled());
        c->SetFont(Font());
        // A clear brush lets the text be drawn without a background box; the solid style is put
        // back afterwards.
        c->Brush()->SetStyle(bsClear);
        // The text follows the picture and keeps clear of the arrow.
        TRect text(left + picture.Width() + 2, 0, std::max(left + picture.Width() + 2, cw - (ch + 1)), ch);
        c->DrawText(Text(), text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        c->Brush()->SetStyle(bsSolid);
        TRect arrow(cw - ch - 2, 0, cw, ch);
        DrawFrameControl(c->Handle(), &arrow, DFC_SCROLL, DFCS_SCROLLCOMBOBOX);
    }

private:
    int FShownImage = -1;
};

// The picture of a profile in the choice: a sheet with a turned corner and
// lines of text.
void DrawProfilePicture(TCanvas* c)
{
    c->Pen()->SetColor(TColor(0x00805000));
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(TColor(0x00FFF4E0));
    c->Polygon({TPoint(2, 0), TPoint(10, 0), TPoint(14, 4), TPoint(14, 15), TPoint(2, 15)});
    c->Brush()->SetColor(TColor(0x00E0B070));
    c->Polygon({TPoint(10, 0), TPoint(10, 4), TPoint(14, 4)});
    c->Pen()->SetColor(TColor(0x00A06020));
    for (int y = 6; y <= 12; y += 3) {
        c->MoveTo(4, y);
        c->LineTo(12, y);
    }
}

// The picture of a system profile: a computer's screen on its stand.
void DrawSystemProfilePicture(TCanvas* c)
{
    c->Pen()->SetColor(TColor(0x00404040));
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(TColor(0x00606060));
    c->Rectangle(1, 2, 19, 15);
    c->Brush()->SetColor(TColor(0x00F0C060));
    c->Rectangle(3, 4, 17, 13);
    c->Pen()->SetColor(TColor(0x00FFF0D0));
    c->MoveTo(5, 6);
    c->LineTo(10, 6);
    c->Pen()->SetColor(TColor(0x00404040));
    c->Brush()->SetColor(TColor(0x00909090));
    c->Rectangle(8, 15, 12, 17);
    c->Rectangle(5, 17, 15, 19);
}

// The picture of a user profile: a person's head and shoulders.
void DrawUserProfilePicture(TCanvas* c)
{
    c->Pen()->SetColor(TColor(0x00205080));
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(TColor(0x00308000));
    // The ellipse reaches down to 28 on a picture 20 high, so its lower part is cut off and what
    // remains looks like shoulders.
    c->Ellipse(2, 11, 18, 28);
    c->Pen()->SetColor(TColor(0x00306090));
    c->Brush()->SetColor(TColor(0x0080B0F0));
    c->Ellipse(6, 1, 14, 10);
}

// The choice shows the picture of the table's row (none for no row or a row
// without a picture).
void ShowChoicePicture(TKaSelection* choice, const SelItem* table, int row)
{
    auto* c = dynamic_cast<TProfileChoice*>(choice);
    if (!c)
        return;
    // The low 16 bits of a row's value are its picture index and 0xFFFF there means no picture: a
    // value of 0x00010000 gives picture 0. The row must lie inside the table, as no end check is
    // made here.
    const std::uint32_t image = table && row >= 0 ? table[row].value & 0xFFFF : 0xFFFF;
    c->SetShownImage(image == 0xFFFF ? -1 : static_cast<int>(image));
}

TImage* Picture(TComponent* owner, TWinControl* parent, const char* hint, int x, int y,
                const std::function<void(TCanvas*)>& draw)
{
    auto* image = new TImage(owner);
    image->SetParent(parent);
    image->SetBounds(x, y, 20, 20);
    TBitmap picture;
    MakeToolPicture(picture, 20, 20, draw);
    image->Picture()->Assign(&picture);
    image->Hint = hint;
    image->ShowHint = true;
    return image;
}

// The size is a height for panels docked to the top or bottom and a width for the others; the
// docking decides the other dimension.
TPanel* Panel(TComponent* owner, TWinControl* parent, TAlign align, int size)
{
    auto* p = new TPanel(owner);
    p->SetParent(parent);
    p->SetBevelOuter(bvNone);
    p->SetAlign(align);
    if (align == alTop || align == alBottom)
        p->SetHeight(size);
    else
        p->SetWidth(size);
    return p;
}

}  // namespace

// The controls are built first because each later step fills or reads them. Without a reporter
// there is no store, and the tree and the profile choice stay empty.
TFProfil::TFProfil(TComponent* AOwner, TKaReporter* reporter)
    : TKaForm(AOwner), FReporter(reporter), FStore(reporter ? reporter->Profiles() : nullptr)
{
    SetCaption("Správa profilů - ADMIN MODE");
    SetFormStyle(fsMDIChild);
    Position = poDefault;
    SetBounds(0, 0, 1180, 720);
    BuildControls();
    // Lends the search text of this window through a global pointer; the destructor takes it back
    // if it still points here.
    ProfileEditorSearchText = &FSearchText;
    KaCheckBox1->SetChecked(true);
    KaCheckBox2->SetChecked(true);
    // The editor shows what the two ticked boxes say.
    KaRichText1->Editor()->SetShowInvisibleText(true);
    richedit::TWPViewOptions view = KaRichText1->ViewOptions();
    view << richedit::wpShowGridlines;
    KaRichText1->SetViewOptions(view);
    BuildProfileChoices();
    BuildProfileTree();
    if (FStore && FStore->Profily.Count() > 0)
        ChooseFirstProfile();
    else
        FCurrentProfile = -1;
    // From here on, a change in the editor enables the save buttons through RichTextChange.
    FEditorEventsActive = true;
    if (richedit::TStyleCollection* styles = TKaRichText::GlobalStyleCollection)
        for (size_t i = 0; i < styles->Count(); ++i)
            KaListView1->Items()->Add()->Caption = styles->At(i).Name().c_str();
    // The create handler: the profile commands wait for a chosen profile.
    KaButton1->SetEnabled(true);
    const bool chosen = FCurrentProfile >= 0;
    KaButton2->SetEnabled(chosen);
    KaButton3->SetEnabled(chosen);
    KaButton4->SetEnabled(chosen);
    // Nothing has been edited yet, whatever the filling above may have set off.
    DisableSaveButtons();
    // No variant is selected at the start; TreeChanging enables the editor when one is.
    KaRichText1->SetEnabled(false);
    // The program ended from outside: the edits are saved, as Yes to the
    // question below would save them (a failure goes to the error output
    // and the edits stay here).
    FKeptAtEnd = std::make_unique<TKeptAtEnd>([this] {
        if (Unsaved())
            KaButton5Click();
    });
    OnClose = [this](TObject*, TCloseAction& action) {
        if (Unsaved() &&
            KaMessageBox("Data Editoru profilů nejsou uloženy - Uložit?", "Upozornění - dotaz",
                         KaBox::YesNo | KaBox::IconQuestion) == KaBox::IdYes)
            KaButton5Click();
        action = caFree;
    };
    SetVisible(true);
}

TFProfil::~TFProfil()
{
    // Goes first, because its callback uses the controls and the store of this window.
    FKeptAtEnd.reset();
    if (ProfileEditorSearchText == &FSearchText)
        ProfileEditorSearchText = nullptr;
    if (KalixBasedApplication)
        KalixBasedApplication->DeletePopupWnd(this);
    if (WProfil == this)
        WProfil = nullptr;
    // The store keeps no pointer into the tree that goes with the window.
    if (FStore) {
        for (size_t i = 0; i < FStore->Sablony.Count(); ++i)
            FStore->Sablony.At(i)->ViewLink = nullptr;
        for (size_t i = 0; i < FStore->Varianty.Count(); ++i)
            FStore->Varianty.At(i)->ViewLink = nullptr;
    }
    // The choice still refers to the table, so it lets go before the table is freed.
    if (KaSelection1)
        KaSelection1->SetParams(nullptr);
    TKaReporter::DestroyProfilesSelItem(FProfiles);
}

void TFProfil::BuildControls()
{
    // Above: the profile group and the editing commands.
    TPanel* top = Panel(this, this, alTop, 96);
    KaGroupBox1 = new TKaGroupBox(this);
    KaGroupBox1->SetParent(top);
    KaGroupBox1->SetText("Profily");
    KaGroupBox1->SetBounds(6, 4, 420, 86);
    KaSelection1 = new TProfileChoice(this);
    KaSelection1->SetParent(KaGroupBox1);
    KaSelection1->SetAutoWidth(false);
    KaSelection1->SetBounds(10, 20, 290, 22);
    KaSelection1->OnChange = [this](TObject*, DWORD key) { KaSelection1Change(static_cast<std::int32_t>(key)); };
    ImageList2 = new TImageList(this);
    ImageList2->SetWidth(16);
    ImageList2->SetHeight(16);
    {
        TBitmap picture;
        MakeToolPicture(picture, 16, 16, DrawProfilePicture);
        ImageList2->Add(&picture, nullptr);
    }
    KaSelection1->SetImages(ImageList2);
    // Both pictures share one spot; KaSelection1Change shows the one that fits the chosen profile
    // and ChooseFirstProfile hides both when there is none.
    Image1 = Picture(this, KaGroupBox1, "Systémový profil", 310, 21, DrawSystemProfilePicture);
    Image2 = Picture(this, KaGroupBox1, "Uživatelský profil", 310, 21, DrawUserProfilePicture);
    Image1->SetVisible(false);
    Image2->SetVisible(false);
    KaButton1 = Button(this, KaGroupBox1, "Nový", 10, 52, 90, [this] { KaButton1Click(); });
    KaButton3 = Button(this, KaGroupBox1, "Odstranit", 108, 52, 90, [this] { KaButton3Click(); });
    KaButton2 = Button(this, KaGroupBox1, "Přejmenovat", 206, 52, 100, [this] { KaButton2Click(); });
    KaButton4 = Button(this, KaGroupBox1, "Kopírovat", 314, 52, 96, [this] { KaButton4Click(); });

    HideButton = Button(this, top, "Označit příkaz", 436, 8, 120, [this] { HideButtonClick(true); });
    UnHideButton = Button(this, top, "Zrušit příkaz", 436, 36, 120, [this] { HideButtonClick(false); });
    KaCheckBox1 = new TKaCheckBox(this);
    KaCheckBox1->SetParent(top);
    KaCheckBox1->SetCaption("Show commands");
    KaCheckBox1->SetBounds(566, 8, 140, 22);
    KaCheckBox1->OnClick = [this](TObject*) {
        KaRichText1->Editor()->SetShowInvisibleText(KaCheckBox1->GetChecked());
        KaRichText1->Editor()->ReformatAll();
    };
    KaCheckBox2 = new TKaCheckBox(this);
    KaCheckBox2->SetParent(top);
    KaCheckBox2->SetCaption("Show gridlines");
    KaCheckBox2->SetBounds(566, 36, 140, 22);
    // The options are read, changed in one flag and set again, so the other view options survive.
    KaCheckBox2->OnClick = [this](TObject*) {
        richedit::TWPViewOptions v = KaRichText1->ViewOptions();
        if (KaCheckBox2->GetChecked())
            v << richedit::wpShowGridlines;
        else
            v >> richedit::wpShowGridlines;
        KaRichText1->SetViewOptions(v);
    };
    StyleButton = Button(this, top, "Ostylovat", 436, 64, 120, [this] {
        if (!EditorUsable())
            return;
        KaRichText1->ApplyCurParStyle2UnstyledPars();
        KaMessageBox("Hotovo", "Zpráva", KaBox::IconInformation);
        EnableSaveButtons();
    });
    KaButton8 = Button(this, top, "Kopíruj variantu", 716, 8, 140, [this] { KaButton8Click(); });
    Button1 = Button(this, top, "Button1", 716, 36, 140, [this] {
        KaRichText1->Editor()->CombineCells();
        EnableSaveButtons();
    });
    PageBreakButton = Button(this, top, "Nastavit page break", 866, 8, 150, [this] {
        KaRichText1->Editor()->SetParNewPage(true);
        EnableSaveButtons();
    });
    KaButton12 = Button(this, top, "Zrušit page break", 866, 36, 150, [this] {
        KaRichText1->Editor()->SetParNewPage(false);
        EnableSaveButtons();
    });
    FindButton = Button(this, top, "Najít...", 1026, 8, 130, [this] { FindButtonClick(); });
    FindNextButton = Button(this, top, "Najít další", 1026, 36, 130, [this] { FindNextButtonClick(); });

    // Below: save, discard, close and the picture and field tools.
    TPanel* bottom = Panel(this, this, alBottom, 98);
    KaButton5 = Button(this, bottom, "Zapsat změny", 6, 6, 120, [this] { KaButton5Click(); });
    KaButton6 = Button(this, bottom, "Zrušit změny", 132, 6, 120, [this] { KaButton6Click(); });
    KaButton7 = Button(this, bottom, "Zavřít", 258, 6, 90, [this] { CloseForm(); });
    KaLabel1 = Label(this, bottom, "Reference u obrázku:", 370, 9, 140);
    KaStringEdit1 = new TKaStringEdit(this);
    KaStringEdit1->SetParent(bottom);
    KaStringEdit1->SetBounds(512, 7, 240, 22);
    GetPictureReference = Button(this, bottom, "Zjisti", 758, 6, 70, [this] { GetPictureReferenceClick(); });
    SetPictureReference = Button(this, bottom, "Ulož", 834, 6, 70, [this] { SetPictureReferenceClick(); });
    CreatePicture = Button(this, bottom, "Vytvoř obrázek", 370, 38, 130, [this] { CreatePictureClick(); });
    KaButton9 = Button(this, bottom, "Vložit počet stránek", 506, 38, 160, [this] { InsertPageField("NP"); });
    KaButton10 = Button(this, bottom, "Vložit číslo stránky", 672, 38, 160, [this] { InsertPageField("NPM2"); });
    KaButton11 = Button(this, bottom, "Oprav ObjTag", 838, 38, 120, [this] { KaButton11Click(); });
    KaLabel3 = Label(this, bottom, "Rozměry obrázku:", 370, 71, 140);
    KaDoubleEdit1 = new TKaStringEdit(this);
    KaDoubleEdit1->SetParent(bottom);
    KaDoubleEdit1->SetBounds(512, 69, 80, 22);
    KaDoubleEdit1->SetText("1.0");
    KaDoubleEdit2 = new TKaStringEdit(this);
    KaDoubleEdit2->SetParent(bottom);
    KaDoubleEdit2->SetBounds(598, 69, 80, 22);
    KaDoubleEdit2->SetText("1.0");
    KaButton13 = Button(this, bottom, "Zjisti", 684, 68, 70, [this] { GetPictureSizeClick(); });
    KaButton14 = Button(this, bottom, "Ulož", 760, 68, 70, [this] { SetPictureSizeClick(); });

    // Left the tree, right the styles, between them the editor.
    KaTreeView1 = new TKaTreeView(this);
    KaTreeView1->SetParent(this);
    KaTreeView1->SetAlign(alLeft);
    KaTreeView1->SetWidth(280);
    // The order matters, since nodes use the positions: 0 is a template or a variant without a
    // current profile, 1 a variant, 2 the chosen variant, 3 a user variant, 4 the chosen user
    // variant. ShowProfileInTree computes these numbers and Nastavitvariantu1Click writes them
    // directly.
    ImageList1 = MakeToolImages(this, {{TColor(0x00707070), "T"},
                                       {TColor(0x00B0B0B0), "v"},
                                       {TColor(0x00008000), "V"},
                                       {TColor(0x00C0A060), "u"},
                                       {TColor(0x00C06000), "U"}});
    KaTreeView1->SetImages(ImageList1);
    // A template node may show its chosen variant in brackets, and editing that text would put the
    // brackets into the name. So a template can be edited only after a command has set the flag,
    // and the flag serves for one edit. Variants show their bare names and can be edited at any
    // time.
    KaTreeView1->OnEditing = [this](TObject*, TTreeNode* node, bool& allow) {
        if (IsTemplate(node)) {
            allow = FTemplateRenameAllowed;
            FTemplateRenameAllowed = false;
        } else {
            allow = true;
        }
    };
    KaTreeView1->OnEdited = [this](TObject*, TTreeNode* node, AnsiString& text) { KaTreeView1Edited(node, text); };
    KaTreeView1->OnChanging = [this](TObject*, TTreeNode* node, bool&) { TreeChanging(node); };
    KaTreeView1->OnContextPopup = [this](TObject*, TPoint pos, bool& handled) {
        TTreeNode* node = KaTreeView1->Tree()->GetNodeAt(pos.X, pos.Y - 1);
        PrepareContextMenu(node);
        TPoint screen = KaTreeView1->Tree()->ClientToScreen(pos);
        KaPopupMenu1->Popup(screen.X, screen.Y);
        handled = true;
    };
    KaPopupMenu1 = new TKaPopupMenu(this);
    // PrepareContextMenu shows and hides the items by these positions, and the handlers below are
    // matched to them by the same index.
    static const char* const kItems[6] = {"Nastavit variantu", "Přejmenovat", "Nová šablona",
                                          "Nová varianta", "Odebrat šablonu", "Odebrat variantu"};
    const std::function<void()> clicks[6] = {
        [this] { Nastavitvariantu1Click(); }, [this] { Pejmenovat1Click(); },   [this] { Novablona1Click(); },
        [this] { Novvarianta1Click(); },      [this] { Odebratablonu1Click(); }, [this] { Odebratvariantu1Click(); }};
    for (int i = 0; i < 6; ++i) {
        MenuItems[i] = new TMenuItem(this);
        MenuItems[i]->Caption = kItems[i];
        // Each item keeps its own copy of the handler, as the array of handlers ends with this
        // method.
        MenuItems[i]->OnClick = [c = clicks[i]](TObject*) { c(); };
        KaPopupMenu1->Items()->Add(MenuItems[i]);
    }

    KaListView1 = new TKaListView(this);
    KaListView1->SetParent(this);
    KaListView1->SetAlign(alRight);
    KaListView1->SetWidth(170);
    // One column: the lines of a list in report style are drawn in columns.
    TListColumn* styleColumn = KaListView1->AddColumn();
    styleColumn->Caption = "Styly";
    styleColumn->Width = 164;
    KaListView1->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int x, int y) {
        TListItem* item = KaListView1->GetItemAt(x, y);
        if (!item || !EditorUsable())
            return;
        KaRichText1->ApplyStyleToCurPar(item->Caption.c_str());
        richedit::TWPRichText* ed = KaRichText1->Editor();
        const int par = ed->GetCPPar();
        // The caret moves on to the next paragraph, so repeated clicks style one paragraph after
        // another; on the last paragraph it stays.
        if (par + 1 < static_cast<int>(ed->Document().ParCount()))
            ed->SetCPLocation(richedit::TLocation{par + 1, 0});
        EnableSaveButtons();
    };

    KaRichText1 = new TKaRichText(this);
    // A template is laid out with tab stops: Tab types a tab.
    KaRichText1->TabsInText = true;
    KaRichText1->SetParent(this);
    KaRichText1->SetAlign(alClient);
    KaRichText1->OnChange = [this](TObject*) { RichTextChange(); };
}

// ---- profiles ---------------------------------------------------------------

void TFProfil::BuildProfileChoices()
{
    // The old table is freed only after the choice has been given the new one, so the control
    // never points at freed rows. Row positions may differ afterwards, which is why callers then
    // choose a profile again by id or text.
    SelItem* old = FProfiles;
    FProfiles = FReporter ? FReporter->CreateProfilesSelItem() : nullptr;
    KaSelection1->SetParams(FProfiles);
    TKaReporter::DestroyProfilesSelItem(old);
}

// Makes the profile with this id the current one, both here and in the reporter. The reporter is
// told first because ShowProfileInTree asks it for the current id. The method is called from the
// choice itself and also from code, so it puts the id back into the control as well.
void TFProfil::KaSelection1Change(std::int32_t key)
{
    if (key == -1 || !FStore || FStore->Profily.Count() == 0 || !FStore->Profily[key]) {
        KaSelection1->SetText("");
        ShowChoicePicture(KaSelection1, nullptr, -1);
        return;
    }
    FReporter->SetIdProfilu(key);
    std::int32_t shown = key;
    KaSelection1->SetData(&shown, sopRestore);
    ShowProfileInTree();
    // FCurrentProfile is a row of FProfiles, not a profile id; the row is searched for by key up
    // to the SEL_END entry. With ids 7, 3 and 9 in the table, choosing id 9 gives row 2. An id
    // missing from the table leaves -1.
    FCurrentProfile = -1;
    for (int i = 0; FProfiles && FProfiles[i].key != SEL_END; ++i)
        if (static_cast<std::int32_t>(FProfiles[i].key) == key)
            FCurrentProfile = i;
    ShowChoicePicture(KaSelection1, FProfiles, FCurrentProfile);
    KaButton2->SetEnabled(true);
    KaButton3->SetEnabled(true);
    KaButton4->SetEnabled(true);
    const bool user = FStore->Profily[key]->Uzivatelsky != 0;
    Image1->SetVisible(!user);
    Image2->SetVisible(user);
}

void TFProfil::ChooseFirstProfile()
{
    if (FProfiles && FProfiles[0].key != SEL_END)
        KaSelection1Change(static_cast<std::int32_t>(FProfiles[0].key));
    else {
        // With no profiles left, the commands that need one are switched off and the tree is drawn
        // again without any picks.
        FCurrentProfile = -1;
        KaSelection1->SetText("");
        ShowChoicePicture(KaSelection1, nullptr, -1);
        KaButton2->SetEnabled(false);
        KaButton3->SetEnabled(false);
        KaButton4->SetEnabled(false);
        Image1->SetVisible(false);
        Image2->SetVisible(false);
        ShowProfileInTree();
    }
}

void TFProfil::ChooseProfileByText(const std::string& text)
{
    // The whole text must match; when no row does, the current profile stays as it was.
    for (int i = 0; FProfiles && FProfiles[i].key != SEL_END; ++i)
        if (text == FProfiles[i].text) {
            KaSelection1Change(static_cast<std::int32_t>(FProfiles[i].key));
            return;
        }
}

// Asks for a name with a dialog that is created once and reused, so its old text is cleared each
// time. False means cancelled or left empty, and callers then change nothing.
bool TFProfil::AskName(const std::string& prompt, AnsiString& name)
{
    if (!FProfilDotaz)
        Application->CreateForm(FProfilDotaz);
    FProfilDotaz->KaLabel1->SetCaption(prompt.c_str());
    FProfilDotaz->KaStringEdit1->SetText("");
    name = "";
    return FProfilDotaz->Execute(&name) == mrOk && !name.IsEmpty();
}

void TFProfil::KaButton1Click()
{
    AnsiString name;
    if (!FStore || !AskName("Zadejte jméno nového profilu:", name))
        return;
    if (!FStore->pridejProfil(TKaString(name.c_str()), false))
        return;
    BuildProfileChoices();
    // The new profile is looked up under its text in the table, which carries a leading blank: the
    // name "Test" is searched for as " Test".
    ChooseProfileByText(std::string(" ") + name.c_str());
    EnableSaveButtons();
}

void TFProfil::KaButton2Click()
{
    if (FCurrentProfile < 0 || !FStore)
        return;
    const std::int32_t id = static_cast<std::int32_t>(FProfiles[FCurrentProfile].key);
    AnsiString name;
    if (!AskName(std::string("Zadejte nové jméno pro profil '") + FProfiles[FCurrentProfile].text + "':", name))
        return;
    if (!FStore->prejmenujProfil(id, TKaString(name.c_str())))
        return;
    BuildProfileChoices();
    // The id survives the renaming while the row may not, so the profile is chosen again by id.
    KaSelection1Change(id);
    EnableSaveButtons();
}

void TFProfil::KaButton4Click()
{
    if (FCurrentProfile < 0 || !FStore)
        return;
    const std::int32_t id = static_cast<std::int32_t>(FProfiles[FCurrentProfile].key);
    AnsiString name;
    if (!AskName(std::string("Zadejte jméno pro kopii profilu '") + FProfiles[FCurrentProfile].text + "':", name))
        return;
    const TKaString copyName(name.c_str());
    // A name already in use is refused before copying; this also makes the lookup by name below
    // find the copy and not another profile.
    if (FStore->Profily.getProfilByName(copyName) || !FStore->kopirujProfil(id, copyName, false))
        return;
    BuildProfileChoices();
    if (TProfil* copy = FStore->Profily.getProfilByName(copyName))
        KaSelection1Change(copy->Id);
    EnableSaveButtons();
}

void TFProfil::KaButton3Click()
{
    if (FCurrentProfile < 0 || !FStore)
        return;
    const std::int32_t id = static_cast<std::int32_t>(FProfiles[FCurrentProfile].key);
    TProfil* p = FStore->Profily[id];
    if (!p)
        return;
    const std::string question = std::string("Chcete skutečně odstranit profil '") + p->Nazev.c_str() + "'?";
    if (KaMessageBox(question.c_str(), "Dotaz", KaBox::OkCancel) != KaBox::IdOk)
        return;
    if (!FStore->smazProfil(id))
        return;
    BuildProfileChoices();
    // The removed profile was the current one, so another has to take its place.
    ChooseFirstProfile();
    EnableSaveButtons();
}

// ---- the tree ---------------------------------------------------------------

void TFProfil::BuildProfileTree()
{
    TTreeNodes* items = KaTreeView1->Items();
    items->BeginUpdate();
    items->Clear();
    if (FStore) {
        // Templates go in before variants, because a variant finds its parent node through the
        // ViewLink its template gets here. A variant whose template is not in the store gets no
        // node and a null link, so NodeOf answers null for it.
        for (size_t i = 0; i < FStore->Sablony.Count(); ++i) {
            TSablona* s = FStore->Sablony.At(i);
            TTreeNode* n = items->AddChildObject(nullptr, s->Nazev.c_str(), s);
            n->ImageIndex = n->SelectedIndex = 0;
            s->ViewLink = n;
        }
        for (size_t i = 0; i < FStore->Varianty.Count(); ++i) {
            TVariantaSablony* v = FStore->Varianty.At(i);
            TSablona* s = FStore->Sablony[v->IdSablony];
            TTreeNode* parent = s ? static_cast<TTreeNode*>(s->ViewLink) : nullptr;
            if (!parent) {
                v->ViewLink = nullptr;
                continue;
            }
            TTreeNode* n = items->AddChildObject(parent, v->Nazev.c_str(), v);
            n->ImageIndex = n->SelectedIndex = 0;
            v->ViewLink = n;
        }
    }
    items->EndUpdate();
}

// The name of the template, followed by the variant the current profile picks: "Faktura" with the
// pick "Krátká" reads "Faktura (Krátká)". Without a profile or a known pick it is the bare name.
// The node must be a template.
AnsiString TFProfil::DisplayText(TTreeNode* templateNode) const
{
    auto* s = static_cast<TSablona*>(Record(templateNode));
    TProfil* p = FStore ? FStore->Profily[FReporter->IdAktualnihoProfilu()] : nullptr;
    if (p && FCurrentProfile >= 0) {
        if (TVariantaSablony* v = FStore->Varianty[p->Volba(s->Id)])
            return AnsiString((std::string(s->Nazev.c_str()) + " (" + v->Nazev.c_str() + ")").c_str());
    }
    return AnsiString(s->Nazev.c_str());
}

// Redraws the texts and pictures of the tree for the reporter's current profile. The nodes
// themselves stay, so the selection and the open branches are not disturbed.
void TFProfil::ShowProfileInTree()
{
    TTreeNodes* items = KaTreeView1->Items();
    TProfil* p = FStore ? FStore->Profily[FReporter->IdAktualnihoProfilu()] : nullptr;
    items->BeginUpdate();
    for (int i = 0; i < items->RootCount(); ++i) {
        TTreeNode* t = items->Root(i);
        auto* s = static_cast<TSablona*>(Record(t));
        const std::int32_t chosen = p ? p->Volba(s->Id) : -1;
        AnsiString text = s->Nazev.c_str();
        for (int c = 0; c < t->Count(); ++c) {
            TTreeNode* child = t->Item(c);
            TVariantaSablony* v = Variant(child);
            const bool isChosen = p && v && v->Id == chosen;
            // The chosen variant starts from 2 and the others from 1, and a user variant adds 2: a
            // chosen user variant gets 4 and an unchosen one 3. Without a profile every variant
            // gets 0.
            const int image = (isChosen ? 2 : 1) + (v && v->Uzivatelska ? 2 : 0);
            child->ImageIndex = child->SelectedIndex = p ? image : 0;
            if (isChosen)
                text = AnsiString((std::string(s->Nazev.c_str()) + " (" + v->Nazev.c_str() + ")").c_str());
        }
        t->Text = text;
    }
    items->EndUpdate();
}

// A variant id of 0 or more asks for the node of that variant; a negative one asks for the node of
// the template. Null when the record or its node does not exist.
TTreeNode* TFProfil::NodeOf(std::int32_t templateId, std::int32_t variantId) const
{
    if (!FStore)
        return nullptr;
    if (variantId >= 0) {
        TVariantaSablony* v = FStore->Varianty[variantId];
        return v ? static_cast<TTreeNode*>(v->ViewLink) : nullptr;
    }
    TSablona* s = FStore->Sablony[templateId];
    return s ? static_cast<TTreeNode*>(s->ViewLink) : nullptr;
}

// Remembers the clicked node for the menu handlers and leaves visible only the commands that make
// sense for it. A click beside the nodes offers just a new template. The clicked node is also
// selected, which stores the text of the variant being left.
void TFProfil::PrepareContextMenu(TTreeNode* node)
{
    FContextNode = node;
    for (TMenuItem* m : MenuItems)
        m->Visible = false;
    if (!node || !FStore) {
        MenuItems[2]->Visible = true;
        return;
    }
    KaTreeView1->SetSelected(node);
    if (IsTemplate(node)) {
        FContextTemplate = Record(node)->Id;
        MenuItems[1]->Visible = true;
        MenuItems[2]->Visible = true;
        MenuItems[3]->Visible = true;
        // The last template cannot be removed; Odebratablonu1Click checks the same again.
        MenuItems[4]->Visible = FStore->Sablony.Count() > 1;
        return;
    }
    TVariantaSablony* v = Variant(node);
    FContextTemplate = v->IdSablony;
    FContextVariant = v->Id;
    TProfil* p = FCurrentProfile >= 0 ? FStore->Profily[FReporter->IdAktualnihoProfilu()] : nullptr;
    // Offered only when a profile is current and it picks a different variant of this template.
    MenuItems[0]->Visible = p && p->Volba(v->IdSablony) != v->Id;
    MenuItems[1]->Visible = true;
    MenuItems[3]->Visible = true;
    // A variant used by a profile cannot be removed, nor can the only variant in the store.
    MenuItems[5]->Visible = FStore->Varianty.Count() != 1 && !FStore->jeVariantaPouzita(v->Id);
}

void TFProfil::Pejmenovat1Click()
{
    if (!FContextNode)
        return;
    if (IsTemplate(FContextNode)) {
        // The bare name replaces a text such as "Faktura (Krátká)" so that only the name is
        // edited; KaTreeView1Edited puts the longer text back.
        FContextNode->Text = Record(FContextNode)->Nazev.c_str();
        FTemplateRenameAllowed = true;
    }
    FContextNode->EditText();
}

// Takes over a name typed into the tree. The text goes in as typed and comes out as the node
// should show it, so each way out sets it for a template: the unchanged, the refused and the
// accepted name.
void TFProfil::KaTreeView1Edited(TTreeNode* node, AnsiString& text)
{
    TPredekSablonyAVarianty* r = Record(node);
    if (!r || !FStore)
        return;
    const TKaString name(text.c_str());
    if (name == r->Nazev) {
        if (IsTemplate(node))
            text = DisplayText(node);
        return;
    }
    // Template names must be unique in the whole store, variant names only within their template.
    // A name already taken is dropped and the old one shown again.
    if (IsTemplate(node) ? FStore->Sablony.Existuje(name)
                         : FStore->Varianty.existuje(static_cast<TVariantaSablony*>(r)->IdSablony, name)) {
        text = IsTemplate(node) ? DisplayText(node) : AnsiString(r->Nazev.c_str());
        return;
    }
    if (IsTemplate(node)) {
        // Templates are kept in name order: out and in again under the new name.
        std::unique_ptr<TSablona> s = FStore->Sablony.Remove(r->Id);
        s->Nazev = name;
        FStore->Sablony.Insert(std::move(s), true);
        text = DisplayText(node);
    } else {
        r->Nazev = name;
        text = name.c_str();
        // The template's text may contain this variant's name, so it is composed again.
        if (TTreeNode* parent = node->Parent())
            parent->Text = DisplayText(parent);
    }
    EnableSaveButtons();
}

void TFProfil::Novablona1Click()
{
    // A new template starts unnamed, and names are unique, so a second one has to wait until the
    // first has got its name.
    if (!FStore || FStore->Sablony.Existuje(TKaString("")))
        return;
    const std::int32_t id = FStore->pridejSablonu(TKaString(""));
    TSablona* s = FStore->Sablony[id];
    if (!s)
        return;
    TTreeNode* n = KaTreeView1->Items()->AddChildObject(nullptr, "", s);
    n->ImageIndex = n->SelectedIndex = 0;
    s->ViewLink = n;
    // The tree refuses to edit a template unless this flag is set.
    FTemplateRenameAllowed = true;
    KaTreeView1->SetSelected(n);
    n->EditText();
    EnableSaveButtons();
}

void TFProfil::Novvarianta1Click()
{
    TTreeNode* t = FContextNode;
    // The command is offered on a template and on its variants; on a variant it adds a sibling.
    if (IsVariant(t))
        t = t->Parent();
    if (!IsTemplate(t) || !FStore)
        return;
    t->Expand(false);
    const std::int32_t id = FStore->pridejVariantu(TKaString(""), Record(t)->Id, false);
    TVariantaSablony* v = FStore->Varianty[id];
    if (!v)
        return;
    // The body has to exist before the node is selected, because LoadVariantBody loads nothing for
    // a variant without one.
    if (!v->Body)
        v->Body = std::make_unique<TMemoryStream>();
    FReporter->UpdateStyles(v->Body.get());
    TTreeNode* n = KaTreeView1->Items()->AddChildObject(t, "", v);
    n->ImageIndex = n->SelectedIndex = 1;
    v->ViewLink = n;
    KaTreeView1->SetSelected(n);
    n->EditText();
    // The page is set after the selection, which has cleared the editor and loaded the new body.
    // The measures are in twips, 1440 to an inch: 11906 by 16838 is an A4 sheet of 21 by 29.7 cm,
    // with a right margin of 2 cm and the others of 2.5 cm.
    richedit::TTextHeader& page = KaRichText1->Header();
    page.pageSize = richedit::wp_DinA4;
    page.pageWidth = 11906;
    page.pageHeight = 16838;
    page.marginRight = 1134;
    page.marginLeft = page.marginTop = page.marginBottom = 1417;
    KaRichText1->Editor()->ReformatAll();
    EnableSaveButtons();
}

void TFProfil::KaButton8Click()
{
    TTreeNode* sel = KaTreeView1->Selected();
    TVariantaSablony* src = Variant(sel);
    if (!src || !FStore)
        return;
    // The latest edits exist only in the editor until they are stored, and the copy below is taken
    // from the stored body.
    StoreEditorInto(sel);
    const std::int32_t id = FStore->pridejVariantu(TKaString(""), src->IdSablony, false);
    TVariantaSablony* v = FStore->Varianty[id];
    if (!v)
        return;
    v->Body = std::make_unique<TMemoryStream>();
    if (src->Body)
        v->Body->Write(src->Body->Memory(), static_cast<int>(src->Body->Size()));
    // The copy becomes a sibling of its source; selecting it stores the source once more and loads
    // the copied body into the editor.
    TTreeNode* n = KaTreeView1->Items()->AddChildObject(sel->Parent(), "", v);
    n->ImageIndex = n->SelectedIndex = 1;
    v->ViewLink = n;
    KaTreeView1->SetSelected(n);
    n->EditText();
    EnableSaveButtons();
}

void TFProfil::Odebratablonu1Click()
{
    TTreeNode* node = FContextNode;
    if (!IsTemplate(node) || !FStore || FStore->Sablony.Count() <= 1)
        return;
    // Leave the template first, so that no body is stored into a removed variant.
    TTreeNode* sel = KaTreeView1->Selected();
    TTreeNode* next = nullptr;
    TTreeNodes* items = KaTreeView1->Items();
    // The node to select afterwards is the next template, or the previous one when the last is
    // removed: of three templates, removing the one at 2 leads to the one at 1.
    const int idx = RootIndex(items, node);
    if (idx + 1 < items->RootCount())
        next = items->Root(idx + 1);
    else if (idx > 0)
        next = items->Root(idx - 1);
    if (sel == node || (sel && sel->HasAsParent(node)))
        KaTreeView1->SetSelected(next);
    // The store goes first: if it refuses, the node stays and still has its record.
    if (!FStore->odeberSablonu(Record(node)->Id))
        return;
    // The search may stand on this template or on one of its variants; those nodes are about to
    // go.
    if (FSearchNode == node || (FSearchNode && FSearchNode->HasAsParent(node)))
        FSearchNode = nullptr;
    FContextNode = nullptr;
    node->Delete();
    KaTreeView1->SetSelected(next);
    EnableSaveButtons();
}

void TFProfil::Odebratvariantu1Click()
{
    TTreeNode* node = FContextNode;
    TVariantaSablony* v = Variant(node);
    if (!v || !FStore || FStore->jeVariantaPouzita(v->Id))
        return;
    TTreeNode* parent = node->Parent();
    // Selecting the parent makes TreeChanging store the editor's text while the variant still
    // exists. After the removal there would be no record to store it into.
    KaTreeView1->SetSelected(parent);
    if (!FStore->odeberVariantu(v->Id))
        return;
    if (FSearchNode == node)
        FSearchNode = nullptr;
    FContextNode = nullptr;
    node->Delete();
    EnableSaveButtons();
}

void TFProfil::Nastavitvariantu1Click()
{
    TVariantaSablony* v = Variant(FContextNode);
    TProfil* p = FStore && FCurrentProfile >= 0 ? FStore->Profily[FReporter->IdAktualnihoProfilu()] : nullptr;
    if (!v || !p)
        return;
    // The old pick must be found before Volby is overwritten below, since Volba then answers the
    // new one.
    if (TTreeNode* old = NodeOf(v->IdSablony, p->Volba(v->IdSablony))) {
        TVariantaSablony* ov = Variant(old);
        old->ImageIndex = old->SelectedIndex = ov && ov->Uzivatelska ? 3 : 1;
    }
    FContextNode->ImageIndex = FContextNode->SelectedIndex = v->Uzivatelska ? 4 : 2;
    // Written before DisplayText is called, which reads the pick back to compose the template's
    // text.
    p->Volby[v->IdSablony] = v->Id;
    if (TTreeNode* t = FContextNode->Parent())
        t->Text = DisplayText(t);
    EnableSaveButtons();
}

// ---- the editor ---------------------------------------------------------------

bool TFProfil::EditorUsable() const { return KaRichText1->Enabled() && !KaRichText1->ReadOnly() && Variant(KaTreeView1->Selected()); }

void TFProfil::StoreEditorInto(TTreeNode* node)
{
    TVariantaSablony* v = Variant(node);
    if (!v)
        return;
    // A fresh stream takes the text, so nothing of a longer earlier body can remain behind it.
    // Nodes that are not variants are left alone, which lets callers pass the current selection as
    // it is.
    v->Body = std::make_unique<TMemoryStream>();
    KaRichText1->SaveToStream(v->Body.get());
}

void TFProfil::LoadVariantBody(TTreeNode* node)
{
    TVariantaSablony* v = Variant(node);
    if (!v)
        return;
    // The flag is put back as it was found, because TreeChanging has already switched the events
    // off and must not have them switched on halfway.
    const bool active = FEditorEventsActive;
    FEditorEventsActive = false;
    if (v->Body) {
        FReporter->UpdateStyles(v->Body.get());
        // The style update works on the same stream, so reading has to start again from its
        // beginning.
        v->Body->Seek(0, soFromBeginning);
        KaRichText1->LoadFromStream(v->Body.get());
    }
    FEditorEventsActive = active;
}

// Runs while the old node is still the selected one, which is why Selected gives the variant being
// left. The order is store, clear, load: clearing first would store an empty body. The events are
// off meanwhile, so changing variants does not count as an edit.
void TFProfil::TreeChanging(TTreeNode* newNode)
{
    FEditorEventsActive = false;
    StoreEditorInto(KaTreeView1->Selected());
    KaRichText1->Editor()->Clear();
    if (!IsVariant(newNode)) {
        KaRichText1->SetEnabled(false);
    } else {
        KaRichText1->SetEnabled(true);
        LoadVariantBody(newNode);
        KaRichText1->SetReadOnly(false);
    }
    FEditorEventsActive = true;
}

void TFProfil::RichTextChange()
{
    if (!FEditorEventsActive)
        return;
    richedit::TWPRichText* ed = KaRichText1->Editor();
    const std::uint32_t caret = ed->GetCPPosition();
    // Extends hidden text to a character typed right behind it. With the caret at 10, character 8
    // hidden and character 9 not, character 9 becomes hidden too. The caret must be at least 2, as
    // the unsigned positions caret - 2 and caret - 1 would otherwise wrap around.
    if (caret >= 2) {
        const richedit::TRichDocument& doc = ed->Document();
        if ((doc.GetAttr(caret - 2).style & richedit::afsHidden) &&
            !(doc.GetAttr(caret - 1).style & richedit::afsHidden)) {
            richedit::TAttr hidden;
            hidden.style = richedit::afsHidden;
            ed->DocumentMutable().SetAttr(caret - 1, caret, hidden, richedit::atfStyle, richedit::afsHidden);
            ed->ReformatAll();
        }
    }
    EnableSaveButtons();
}

void TFProfil::HideButtonClick(bool hide)
{
    richedit::TWPRichText* ed = KaRichText1->Editor();
    richedit::TAttr a;
    a.style = hide ? richedit::afsHidden : 0;
    // The mask limits the change to the hidden bit, so bold, italic and the other styles of the
    // selection stay.
    ed->SetSelAttr(a, richedit::atfStyle, richedit::afsHidden);
    ed->ReformatAll();
    EnableSaveButtons();
}

// ---- save and discard ---------------------------------------------------------------

void TFProfil::EnableSaveButtons()
{
    KaButton5->SetEnabled(true);
    KaButton6->SetEnabled(true);
}

void TFProfil::DisableSaveButtons()
{
    KaButton5->SetEnabled(false);
    KaButton6->SetEnabled(false);
}

// No separate flag exists: the state of the save button is what the closing question and the save
// at the end of the program go by. Any new editing command therefore has to call
// EnableSaveButtons.
bool TFProfil::Unsaved() const { return KaButton5->Enabled(); }

void TFProfil::KaButton5Click()
{
    // The text on the screen is not in the store until now. Both refusals below return before the
    // buttons are disabled, so the changes still count as unsaved.
    StoreEditorInto(KaTreeView1->Selected());
    if (FReporter && !FReporter->ProfilesReadWhole(true)) {
        // Saving would write the pair back without what could not be read.
        KaMessageBox("Soubory s výstupními šablonami se při načtení nepodařilo přečíst celé, proto je nelze "
                     "uložit; uložením by se část šablon ztratila.\r\nObnovte soubory sysprof.dat a sysvar.rtf "
                     "(např. ze záložních souborů .bak) a spusťte program znovu.",
                     "Chyba", KaBox::IconError);
        return;
    }
    if (!FReporter || !FReporter->SaveProfiles(true)) {
        // The old pair stays as it was; the changes stay here to be saved again.
        KaMessageBox("Profily se nepodařilo uložit.", "Chyba", KaBox::IconError);
        return;
    }
    DisableSaveButtons();
    FReporter->Clear();
}

// Throws the edits away by reading the store again. The tree is emptied before the store is
// deleted because its nodes point at the records, and the choice, the tree and the current profile
// are then built from the new store.
void TFProfil::KaButton6Click()
{
    if (!FReporter)
        return;
    FEditorEventsActive = false;
    KaTreeView1->Items()->BeginUpdate();
    // No body goes back into the store that is about to be read again.
    KaTreeView1->OnChanging = nullptr;
    KaTreeView1->SetSelected(nullptr);
    KaRichText1->Editor()->Clear();
    KaRichText1->SetEnabled(false);
    FSearchNode = nullptr;
    FContextNode = nullptr;
    KaTreeView1->Items()->Clear();
    FReporter->DeleteProfiles();
    FReporter->InitProfiles(true, false);
    // The reading may have made a new store, so the pointer is fetched again before anything uses
    // it.
    FStore = FReporter->Profiles();
    KaTreeView1->Items()->EndUpdate();
    KaTreeView1->OnChanging = [this](TObject*, TTreeNode* node, bool&) { TreeChanging(node); };
    BuildProfileChoices();
    BuildProfileTree();
    ChooseFirstProfile();
    // Comes after the rebuilding, so that nothing done there leaves the buttons enabled.
    DisableSaveButtons();
    FEditorEventsActive = true;
}

// ---- search -----------------------------------------------------------------------

void TFProfil::FindButtonClick()
{
    if (!FVyhledat)
        Application->CreateForm(FVyhledat);
    ProfileEditorSearchText = &FSearchText;
    if (RunToolModal(FVyhledat) != mrOk || FSearchText.IsEmpty())
        return;
    // The search starts at the caret of the selected variant; with a template or nothing selected
    // it starts at the first variant of the first template.
    TTreeNode* sel = KaTreeView1->Selected();
    if (IsVariant(sel)) {
        FSearchNode = sel;
        FSearchPos = KaRichText1->Editor()->GetCPPosition();
    } else {
        TTreeNodes* items = KaTreeView1->Items();
        if (items->RootCount() == 0 || items->Root(0)->Count() == 0)
            return;
        FSearchNode = items->Root(0)->Item(0);
        FSearchPos = 0;
    }
    SearchVariants();
}

void TFProfil::FindNextButtonClick()
{
    // Goes on from the node and position the last search left. Both removal commands and the
    // discarding clear the node when it goes, so it is not used after that.
    if (FSearchNode && !FSearchText.IsEmpty())
        SearchVariants();
}

// Looks for the text from FSearchPos in the current variant, then in the variants after it in tree
// order, without returning to the beginning. True when a hit was found and selected.
bool TFProfil::SearchVariants()
{
    if (!IsVariant(FSearchNode))
        return false;
    // The editor's own text is current for the selected variant.
    StoreEditorInto(KaTreeView1->Selected());
    const std::string text = FSearchText.c_str();
    while (FSearchNode) {
        TVariantaSablony* v = Variant(FSearchNode);
        // Each body is loaded into an editor without a parent, so variants without a hit never
        // disturb the selection or the visible editor.
        auto hidden = std::make_unique<TKaRichText>(nullptr);
        if (v && v->Body) {
            v->Body->Seek(0, soFromBeginning);
            hidden->LoadFromStreamNoStyleSync(v->Body.get());
        }
        const std::int64_t at = hidden->Editor()->FindText(text, FSearchPos);
        if (at >= 0) {
            // Selecting the node loads its body into the visible editor, so it must come before
            // the selection of the hit; the positions match because both editors read the same
            // body.
            if (KaTreeView1->Selected() != FSearchNode)
                KaTreeView1->SetSelected(FSearchNode);
            KaRichText1->Editor()->SetSelection(static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(text.size()));
            // The next search begins behind the hit: a text of 5 characters found at 40 continues
            // at 45.
            FSearchPos = static_cast<std::uint32_t>(at + static_cast<std::int64_t>(text.size()));
            return true;
        }
        // The next variant of the template, or the first of the next template.
        TTreeNode* parent = FSearchNode->Parent();
        const int idx = FSearchNode->Index();
        // The starting position belongs to the first variant only; the following ones are searched
        // from their beginning.
        FSearchPos = 0;
        if (idx + 1 < parent->Count()) {
            FSearchNode = parent->Item(idx + 1);
            continue;
        }
        TTreeNodes* items = KaTreeView1->Items();
        const int t = RootIndex(items, parent);
        if (t + 1 < items->RootCount() && items->Root(t + 1)->Count() > 0) {
            FSearchNode = items->Root(t + 1)->Item(0);
            continue;
        }
        return false;
    }
    return false;
}

// ---- pictures and fields --------------------------------------------------------------

std::string TFProfil::MakePictureRefPrefix()
{
    // Seeded once, at the first call, and kept between calls, so successive prefixes continue one
    // random sequence.
    static std::mt19937 gen(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    // The codes 33 to 125 are printable characters without the space. The length of ten is relied
    // on by PictureReference.
    std::uniform_int_distribution<int> dist(33, 125);
    std::string s;
    for (int i = 0; i < 10; ++i)
        s += static_cast<char>(dist(gen));
    return s;
}

std::string TFProfil::PictureReference(const std::string& objectName)
{
    // Cuts off the ten characters of the prefix: "abcdefghijlogo" gives "logo". A name of ten
    // characters or fewer comes back whole.
    return objectName.size() > 10 ? objectName.substr(10) : objectName;
}

void TFProfil::CreatePictureClick()
{
    if (!EditorUsable())
        return;
    TMemoryStream file;
    const AnsiString path = (ToolProgramFolder() + "GRAPHICS\\emptyimg.bmp").c_str();
    // When the file with the empty picture cannot be read, the command ends without a message and
    // the text stays as it is.
    try {
        file.LoadFromFile(path);
    } catch (...) {
        return;
    }
    const char* bytes = static_cast<const char*>(file.Memory());
    richedit::TRichObject pic = richedit::MakePicture(std::string(bytes, bytes + file.Size()), "bmp");
    pic.tag = kPictureTag;
    pic.writeMode = 2;
    pic.name = MakePictureRefPrefix();
    if (KaRichText1->Editor()->InsertPictureAtCP(pic))
        EnableSaveButtons();
}

void TFProfil::GetPictureReferenceClick()
{
    richedit::TRichObject* o = KaRichText1->Editor()->SelectedObject();
    if (o && o->tag == static_cast<std::int32_t>(kPictureTag))
        KaStringEdit1->SetText(PictureReference(o->name).c_str());
}

void TFProfil::SetPictureReferenceClick()
{
    richedit::TRichObject* o = KaRichText1->Editor()->SelectedObject();
    if (!o || o->tag != static_cast<std::int32_t>(kPictureTag))
        return;
    // A new prefix is made each time, so two pictures with the same reference still get different
    // names in practice.
    o->name = MakePictureRefPrefix() + KaStringEdit1->Text().c_str();
    // The name is written straight into the object, past the editor, so the editor has to be told
    // of the change.
    KaRichText1->Editor()->SetModified(true);
    EnableSaveButtons();
}

namespace {

// An inch is 1440 twips or 2.54 cm, so a centimetre is about 566.93 twips.
constexpr double kTwipsPerCm = 1440.0 / 2.54;

// Two decimals, rounded: 1134 twips become "2,00" and 1440 become "2,54".
std::string Centimetres(std::int32_t twips)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", twips / kTwipsPerCm);
    // Shown in Czech notation, with a decimal comma.
    for (char* c = buf; *c; ++c)
        if (*c == '.')
            *c = ',';
    return buf;
}

// A size in centimetres as typed (a decimal comma allowed); false when it is
// not a positive number.
bool ReadCentimetres(const AnsiString& text, double& cm)
{
    std::string s = text.c_str();
    for (char& c : s)
        if (c == ',')
            c = '.';
    char* end = nullptr;
    cm = std::strtod(s.c_str(), &end);
    while (end && *end == ' ')
        ++end;
    // The number must fill the text except for trailing spaces: "2,5 " is read as 2.5, while "2,5
    // cm", an empty text, zero and anything from 1000 up are refused.
    return !s.empty() && end && *end == 0 && cm > 0 && cm < 1000;
}

}  // namespace

void TFProfil::GetPictureSizeClick()
{
    richedit::TRichObject* o = KaRichText1->Editor()->SelectedObject();
    if (!o || o->tag != static_cast<std::int32_t>(kPictureTag))
        return;
    KaDoubleEdit1->SetText(Centimetres(o->heightTw).c_str());
    KaDoubleEdit2->SetText(Centimetres(o->widthTw).c_str());
}

void TFProfil::SetPictureSizeClick()
{
    richedit::TWPRichText* ed = KaRichText1->Editor();
    richedit::TRichObject* o = ed->SelectedObject();
    if (!o || o->tag != static_cast<std::int32_t>(kPictureTag))
        return;
    double h = 0, w = 0;
    // Both fields are checked before the picture is touched, so one bad value leaves its size
    // unchanged. The first field is the height and the second the width.
    if (!ReadCentimetres(KaDoubleEdit1->Text(), h) || !ReadCentimetres(KaDoubleEdit2->Text(), w)) {
        KaMessageBox("Chybně zadané rozměry obrázku", "Chyba", KaBox::IconError);
        return;
    }
    // The width goes first here, unlike in the fields. Adding 0.5 before the cast rounds to the
    // nearest twip: 2.5 cm is 1417.3 and becomes 1417.
    if (ed->ResizeSelectedObject(static_cast<std::int32_t>(w * kTwipsPerCm + 0.5),
                                 static_cast<std::int32_t>(h * kTwipsPerCm + 0.5)))
        EnableSaveButtons();
}

void TFProfil::KaButton11Click()
{
    // Accepts any selected object whatever its tag, which is what opens it to the reference and
    // size tools.
    if (richedit::TRichObject* o = KaRichText1->Editor()->SelectedObject()) {
        o->tag = kPictureTag;
        EnableSaveButtons();
    }
}

void TFProfil::InsertPageField(const char* name)
{
    if (!EditorUsable())
        return;
    richedit::TWPRichText* ed = KaRichText1->Editor();
    // The field goes in at the caret with the attributes current there. It is inserted into the
    // document directly, so the layout has to be renewed afterwards.
    ed->DocumentMutable().InsertTextField(ed->GetCPPosition(), name, ed->CurrAttr());
    ed->ReformatAll();
    EnableSaveButtons();
}

// ---- the command -------------------------------------------------------------------

TFProfil* ShowProfileEditor()
{
    // One window at a time: an open one is brought forward, and the destructor clears WProfil so
    // that the next call makes a new one. Without the main window's reporter the answer is null
    // and no window is created.
    if (!WProfil) {
        TKaReporter* reporter = FMainWindow ? FMainWindow->KaReporter1 : nullptr;
        if (!reporter)
            return nullptr;
        WProfil = CreateComponent<TFProfil>(Application, reporter);
        if (KalixBasedApplication)
            KalixBasedApplication->InsertPopupWnd(WProfil);
    }
    WProfil->Show();
    WProfil->BringToFront();
    return WProfil;
}
