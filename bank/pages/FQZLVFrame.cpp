#include "bank/pages/FQZLVFrame.h"
#include "Kalix/controls/KaControlMake.h"

#include <cstring>
#include <string>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/core/Validate.h"
#include "Kalix/lists/KaCellEnable.h"
#include "Kalix/lists/KaSheet.h"
#include "bank/model/QZLVRules.h"
#include "bank/model/QZTitleDeeds.h"
#include "model/Posudek.h"
#include "model/ReviewTypeQuorvia.h"
#include "platform/vcl/Component.h"
#include "Kalix/core/Kaexception.h"
#include "shell/ShellUtils.h"

using namespace KaValidate;

namespace {

using kacontrols::Make;

TKaLabel* label(TComponent* owner, TWinControl* parent, const char* name, const char* text, int x, int y, int w)
{
    auto* l = Make<TKaLabel>(owner, parent, name, x, y, w, 18);
    l->SetCaption(text);
    return l;
}

struct Column {
    const char* Caption;
    const char* Item;
    TGridColumnType Type;
    int Width;
    TAlignment Align;
};

TKaSheet* sheet(TComponent* owner, TWinControl* parent, const char* name, const char* list, const char* extra,
                const Column* columns, int count, int y, int height)
{
    auto* s = Make<TKaSheet>(owner, parent, name, 8, y, 920, height);
    s->SetReference(list);
    s->ExtraLineText = extra;
    for (int i = 0; i < count; ++i) {
        TGridColumn* c = s->Columns()->Add();
        c->SetCaption(columns[i].Caption);
        c->SetReference(columns[i].Item);
        c->SetColumnType(columns[i].Type);
        c->SetWidth(columns[i].Width);
        c->SetContentAlignment(columns[i].Align);
    }
    return s;
}

TKaDataObject* row(TKaSheet* s, int r)
{
    return r >= 0 && r <= 0xFFFF ? s->GetRowDataObject(static_cast<unsigned short>(r)) : nullptr;
}

// The caption of a line's verification button.
AnsiString verifyCaption(TKaDataObject* line, const char* verified)
{
    if (!line || line->GetBool("IsManual"))
        return "";
    return line->GetBool("IsValidated") ? verified : "Ověřit v KN";
}

void clear(TKaDataObject* line, std::initializer_list<const char*> items)
{
    line->SetBool("IsValidated", false);
    for (const char* item : items)
        line->SetString(item, "");
}

}  // namespace

TFQZLVFrame::TFQZLVFrame(TComponent* AOwner) : TKaMainFrame(AOwner)
{
    SetName("FQZLVFrame");
    SetBounds(0, 0, 940, 760);
    FOwnerTypes.reset(SelItemsFromCodeTable(OwnerTypeTable));
    FBuildingTypes.reset(SelItemsFromCodeTable(LVBuildingKindTable()));

    KaScrollBox1 = Make<TKaScrollBox>(this, this, "KaScrollBox1", 0, 0, 940, 760);
    KaScrollBox1->SetAlign(alClient);
    TWinControl* const box = KaScrollBox1;

    KaPanel9 = Make<TKaPanel>(this, box, "KaPanel9", 0, 0, 920, 36);
    label(this, KaPanel9, "KaLabel1", "Číslo LV:", 8, 9, 70);
    KaStringEdit1 = Make<TKaStringEdit>(this, KaPanel9, "KaStringEdit1", 80, 7, 100, 20);
    KaStringEdit1->SetReference("Název");
    KaButton2 = Make<TKaButton>(this, KaPanel9, "KaButton2", 560, 5, 340, 26);
    KaButton2->SetCaption("Ověřit v katastru nemovitostí");

    KaPanel7 = Make<TKaPanel>(this, box, "KaPanel7", 0, 36, 460, 32);
    label(this, KaPanel7, "KaLabel7", "STAVBY", 8, 8, 70);
    label(this, KaPanel7, "KaLabel8", "Číslo LV:", 80, 8, 70);
    KaStringEdit4 = Make<TKaStringEdit>(this, KaPanel7, "KaStringEdit4", 150, 6, 100, 20);
    KaStringEdit4->SetReference("LVStavba");
    KaPanel8 = Make<TKaPanel>(this, box, "KaPanel8", 460, 36, 460, 32);
    label(this, KaPanel8, "KaLabel9", "POZEMKY", 8, 8, 70);
    label(this, KaPanel8, "KaLabel10", "Číslo LV:", 80, 8, 70);
    KaStringEdit5 = Make<TKaStringEdit>(this, KaPanel8, "KaStringEdit5", 150, 6, 100, 20);
    KaStringEdit5->SetReference("LVPozemek");
    KaCheckBox1 = Make<TKaCheckBox>(this, KaPanel8, "KaCheckBox1", 262, 7, 120, 20);
    KaCheckBox1->SetCaption("dtto stavba");
    KaCheckBox1->SetReference("DttoLV");

    const auto validateNumber = [](TObject*, const TKaString& value, TKaString& message, bool& result) {
        result = ValidateLVNumber(value, message);
    };
    for (TKaStringEdit* e : {KaStringEdit1, KaStringEdit4, KaStringEdit5})
        e->OnValidate = validateNumber;
    const auto edited = [this](TObject*, const TKaString&, bool loading) {
        if (!loading)
            SetValidated(false);
    };
    KaStringEdit1->OnChangeData = edited;
    KaStringEdit5->OnChangeData = edited;
    KaStringEdit4->OnChangeData = [this](TObject*, const TKaString& value, bool loading) {
        TKaDataObject* deed = Deed();
        if (deed && deed->GetBool("DttoLV")) {
            deed->SetString("LVPozemek", value);
            KaStringEdit5->GetData();
        }
        if (!loading)
            SetValidated(false);
    };
    KaCheckBox1->OnChangeData = [this](TObject*, bool dtto, bool) {
        KaStringEdit5->SetEnabled(!dtto);
        TKaDataObject* deed = Deed();
        if (dtto && deed) {
            deed->SetString("LVPozemek", deed->GetString("LVStavba"));
            KaStringEdit5->GetData();
        }
    };
    BuildSheets(box, 72);
}

TFQZLVFrame::~TFQZLVFrame() = default;

void TFQZLVFrame::BuildSheets(TWinControl* box, int top)
{
    static const Column owners[] = {
        {"Typ", "TypVlastnictviCode", gctSelection, 130, taCenter},
        {"RČ / IČO", "Vlastnik.ICO", gctEdit, 90, taLeftJustify},
        {"  Jméno a příjmení / SJM / Společnost", "Nazev", gctEdit, 170, taLeftJustify},
        {"Adresa", "Adresa", gctEdit, 150, taLeftJustify},
        {"Vlastnický podíl", "Podil 1", gctEdit, 100, taCenter},
        {"/", "", gctStatic, 12, taCenter},
        {"VP jmenovatel", "Podil 2", gctEdit, 90, taCenter},
        {"Ověřeno", "IsValidated", gctCheck, 50, taCenter},
        {"Detail", "", gctButton, 45, taCenter},
        {"", "", gctButton, 70, taCenter},
    };
    static const Column buildings[] = {
        {"  Část obce", "CastObceCode", gctSelection, 200, taLeftJustify},
        {"Typ stavby", "TypStavbyCode", gctSelection, 230, taCenter},
        {"Číslo budovy", "CPAll", gctEdit, 150, taLeftJustify},
        {"Použít", "IsUsed", gctCheck, 50, taCenter},
        {"Ověřeno", "IsValidated", gctCheck, 55, taCenter},
        {"Detail", "", gctButton, 45, taCenter},
        {"", "", gctButton, 100, taCenter},
    };
    static const Column parcels[] = {
        {"PČ kmen", "PCKmen", gctEdit, 60, taLeftJustify},
        {" ", "", gctStatic, 12, taCenter},
        {"PČ poddělení", "PCPoddeleni", gctEdit, 80, taLeftJustify},
        {"PČ díl", "PCDil", gctEdit, 45, taLeftJustify},
        {"Druh číslování", "Cislovani", gctEdit, 100, taLeftJustify},
        {"Původ pozemku", "TypParcely", gctEdit, 100, taLeftJustify},
        {"Výměra", "Vymera", gctEdit, 60, taRightJustify},
        {"Druh pozemku", "DruhPozemku", gctEdit, 130, taLeftJustify},
        {"Použít", "IsUsed", gctCheck, 50, taCenter},
        {"Ověřeno", "IsValidated", gctCheck, 55, taCenter},
        {"Detail", "", gctButton, 45, taCenter},
        {"", "", gctButton, 100, taCenter},
    };
    static const Column units[] = {
        {"  Jednotka v budově", "StavbaIdx", gctSelection, 170, taLeftJustify},
        {"Č. p.", "CisloStavby", gctEdit, 50, taLeftJustify},
        {"Číslo jednotky", "CisloJednotky", gctEdit, 90, taLeftJustify},
        {"Spoluvlastnický podíl", "SPodil 1", gctEdit, 130, taCenter},
        {"/", "", gctStatic, 12, taCenter},
        {"SP jmenovatel", "SPodil 2", gctEdit, 95, taCenter},
        {"Způsob využití", "ZpusobVyuziti", gctEdit, 100, taLeftJustify},
        {"Použít", "IsUsed", gctCheck, 50, taCenter},
        {"Ověřeno", "IsValidated", gctCheck, 55, taCenter},
        {"Detail", "", gctButton, 45, taCenter},
        {"", "", gctButton, 100, taCenter},
    };
    const int h = 130;
    int y = top;
    label(this, box, "KaLabel11", "Vlastníci", 8, y, 200);
    KaSheet1 = sheet(this, box, "KaSheet1", "Vlastnici", "Přidat dalšího vlastníka ...", owners, 10, y + 18, h);
    y += h + 24;
    label(this, box, "KaLabel12", "Stavby", 8, y, 200);
    KaSheet2 = sheet(this, box, "KaSheet2", "Stavby", "Přidat další stavbu ...", buildings, 7, y + 18, h);
    y += h + 24;
    label(this, box, "KaLabel13", "Pozemky", 8, y, 200);
    KaSheet3 = sheet(this, box, "KaSheet3", "Pozemky", "Přidat další pozemek ...", parcels, 12, y + 18, h);
    y += h + 24;
    label(this, box, "KaLabel14", "Jednotky", 8, y, 200);
    KaSheet4 = sheet(this, box, "KaSheet4", "Jednotky", "Přidat další jednotku ...", units, 11, y + 18, h);

    KaSheet1->OnSelectionSetParams = [this](TObject*, int, int col, const AnsiString&, SelItem*& table) {
        if (col == 0)
            table = FOwnerTypes.get();
    };
    KaSheet2->OnSelectionSetParams = [this](TObject*, int, int col, const AnsiString&, SelItem*& table) {
        if (col == 1)
            table = FBuildingTypes.get();
    };

    // Which cells can be edited.
    KaSheet1->OnEditControlEnable = [this](TObject*, int r, int col, const AnsiString&, int& enabled) {
        TKaDataObject* line = row(KaSheet1, r);
        if (!line)
            return;
        if (line->GetBool("IsManual"))
            enabled = col == 8 ? 0 : ecReadOnly;
        else if (line->GetDword("TypVlastnictviCode") == 2)
            enabled = col == 0 || col == 8 || col == 9 ? 0 : ecReadOnly;
        else
            enabled = col == 2 || col == 3 || col == 5 || col == 7 ? ecReadOnly : 0;
    };
    KaSheet2->OnEditControlEnable = [this](TObject*, int r, int col, const AnsiString&, int& enabled) {
        TKaDataObject* line = row(KaSheet2, r);
        if (!line)
            return;
        const std::uint32_t type = line->GetDword("TypStavbyCode");
        if (line->GetBool("IsManual"))
            enabled = col == 5 ? 0 : ecReadOnly;
        else if (col == 4 || (col == 2 && type != 1 && type != 2))
            enabled = ecReadOnly;
    };
    KaSheet3->OnEditControlEnable = [this](TObject*, int r, int col, const AnsiString&, int& enabled) {
        TKaDataObject* line = row(KaSheet3, r);
        if (!line)
            return;
        if (line->GetBool("IsManual"))
            enabled = col == 10 ? 0 : ecReadOnly;
        else
            enabled = col == 0 || col == 2 || col == 8 || col == 10 || col == 11 ? 0 : ecReadOnly;
    };
    KaSheet4->OnEditControlEnable = [this](TObject*, int r, int col, const AnsiString&, int& enabled) {
        TKaDataObject* line = row(KaSheet4, r);
        if (!line)
            return;
        if (line->GetBool("IsManual") || line->GetBool("IsStavbaRozestav"))
            enabled = col == 9 ? 0 : ecReadOnly;
        else if (col == 4 || col == 6 || col == 8)
            enabled = ecReadOnly;
    };

    // Checks of typed values.
    KaSheet1->OnValidateField = [](TObject*, int col, int, void* value, const AnsiString&, TKaString& message,
                                   bool& result) {
        if (col == 1)
            result = ValidateOwnerIdNumber(*static_cast<const char**>(value), message);
        else if (col == 4 || col == 6)
            result = ValidateNonZeroInt(*static_cast<int*>(value), message);
    };
    KaSheet2->OnValidateField = [](TObject*, int col, int, void* value, const AnsiString&, TKaString& message,
                                   bool& result) {
        const char* text = col == 2 ? *static_cast<const char**>(value) : nullptr;
        if (text && !std::strchr(text, ',') && !std::strchr(text, '-'))
            result = ValidateStringPNUM5(text, message);
    };
    KaSheet3->OnValidateField = [](TObject*, int col, int, void* value, const AnsiString&, TKaString& message,
                                   bool& result) {
        if (col == 0)
            result = ValidateStringPNUM5(*static_cast<const char**>(value), message);
        else if (col == 2)
            result = ValidateStringPNUM3(*static_cast<const char**>(value), message);
        else if (col == 3)
            result = ValidateStringPNUM1(*static_cast<const char**>(value), message);
    };
    KaSheet4->OnValidateField = [](TObject*, int col, int, void* value, const AnsiString&, TKaString& message,
                                   bool& result) {
        if (col == 2) {
            const char* text = *static_cast<const char**>(value);
            if (!std::strchr(text, ',') && !std::strchr(text, '-'))
                result = ValidateStringPNUM5(text, message);
        } else if (col == 3 || col == 5) {
            result = ValidateNonZeroInt(*static_cast<int*>(value), message);
        }
    };

    // What a changed cell resets.
    KaSheet1->OnDataChanged = [this](TObject*, int r, int col, const AnsiString&) {
        TKaDataObject* line = row(KaSheet1, r);
        if (!line)
            return;
        if (col == 0) {
            clear(line, {"Id", "Vlastnik.ICO"});
            line->SetDword("Podil 1", 1);
            line->SetDword("Podil 2", 1);
        }
        if (col == 0 || col == 1)
            clear(line, {"Id", "Nazev", "Adresa", "Vlastnik 2.ICO", "Vlastnik.Spolecnost"});
        SetValidated(false);
        KaSheet1->Refresh();
    };
    KaSheet2->OnDataChanged = [this](TObject*, int r, int col, const AnsiString&) {
        TKaDataObject* line = row(KaSheet2, r);
        if (!line || col > 2)
            return;
        clear(line, {"Id", "IdLV", "IdParcela"});
        const std::uint32_t type = line->GetDword("TypStavbyCode");
        if (col == 1 && type != 1 && type != 2)
            clear(line, {"CP", "CPAll"});
        if (col == 2) {
            const LVNumberListResult r2 = ExpandBuildingNumbers(line);
            if (r2.Box == LVNumberListResult::Error)
                KaMessageBox(r2.Text, "Chyba", KaBox::Ok | KaBox::IconError);
            else if (r2.Box == LVNumberListResult::Warning)
                KaMessageBox(r2.Text, "Upozornění", KaBox::Ok | KaBox::IconWarning);
        }
        SetValidated(false);
        KaSheet2->Refresh();
    };
    KaSheet3->OnDataChanged = [this](TObject*, int r, int col, const AnsiString&) {
        TKaDataObject* line = row(KaSheet3, r);
        if (!line || (col != 0 && col != 2))
            return;
        clear(line, {"Id", "IdLV", "IdStavba"});
        SetValidated(false);
        KaSheet3->Refresh();
    };
    KaSheet4->OnDataChanged = [this](TObject*, int r, int col, const AnsiString&) {
        TKaDataObject* line = row(KaSheet4, r);
        if (!line || !(col <= 3 || col == 5))
            return;
        clear(line, {"Id", "IdLV", "IdStavba", "IdParcela"});
        if (col == 3)
            line->SetDword("SPodil P1", line->GetDword("SPodil 1"));
        if (col == 5)
            line->SetDword("SPodil P2", line->GetDword("SPodil 2"));
        SetValidated(false);
        KaSheet4->Refresh();
    };

    // Captions of the verification column.
    KaSheet1->OnButtonTextChanged = [this](TObject*, int col, int r, AnsiString& text) {
        text = col == 8 ? AnsiString("Detail") : verifyCaption(row(KaSheet1, r), "Ověřeno");
    };
    for (TKaSheet* s : {KaSheet2, KaSheet3, KaSheet4}) {
        const int detail = s->GetColCnt() - 2;
        s->OnButtonTextChanged = [s, detail](TObject*, int col, int r, AnsiString& text) {
            text = col == detail ? AnsiString("Detail") : verifyCaption(row(s, r), "Nahlížení do KN");
        };
    }

    for (TKaSheet* s : {KaSheet1, KaSheet2, KaSheet3, KaSheet4}) {
        s->OnLineInserted = [this](TObject*, TKaDataObject* line, TKaDataObject*, int) { NewLine(line); };
        s->OnLineDeleted = [this](TObject*, int, TKaDataObject*) { SetValidated(false); };
    }
}

void TFQZLVFrame::NewLine(TKaDataObject* line)
{
    TKaReview* review = Review();
    if (line && review) {
        TKaDataObject* estimate = review->GetReviewData();
        const std::uint32_t next = estimate->GetDword("Last LV ID") + 1;
        estimate->SetDword("Last LV ID", next);
        line->SetDword("Index", next);
    }
    SetValidated(false);
}

TKaReview* TFQZLVFrame::Review() const
{
    return FReview ? FReview : FindOwnerReview(const_cast<TFQZLVFrame*>(this));
}

TKaDataObject* TFQZLVFrame::Deed() const { return DataObject(); }

void TFQZLVFrame::UpdateFrame(Byte)
{
    TKaDataObject* deed = Deed();
    if (deed)
        KaStringEdit5->SetEnabled(!deed->GetBool("DttoLV"));
    KaButton2->SetCaption(deed && deed->GetBool("IsValidated") ? "Úspěšně ověřeno v katastru nemovitostí"
                                                               : "Ověřit v katastru nemovitostí");
}

void TFQZLVFrame::SetValidated(bool validated)
{
    if (TKaDataObject* deed = Deed())
        deed->SetBool("IsValidated", validated);
    if (!validated)
        if (TKaReview* review = Review())
            review->GetReviewData()->SetBool("IsValidated", false);
    KaButton2->SetCaption(validated ? "Úspěšně ověřeno v katastru nemovitostí" : "Ověřit v katastru nemovitostí");
    KaButton2->Repaint();
}

TFrame* CreateQZLVPage(TComponent* owner, TWinControl* parent)
{
    // The page edits the review's first title deed; a review without one gets
    // one, which later openings reuse.
    TKaReview* review = FindOwnerReview(parent);
    auto* form = dynamic_cast<TKaForm*>(owner);
    if (review && form) {
        TKaPart* part = review->GetPartCount() ? review->GetPart(0) : review->AddPart();
        TKaForm::PrepareFrame(form, form, part->GetData(), nullptr);
    }
    auto* frame = CreateComponent<TFQZLVFrame>(owner);
    frame->SetReview(review);
    if (!frame->Parent())
        frame->SetParent(parent);
    return frame;
}

void InstallQZLVPage() { QuorviaServices().CreateQZLVPage = &CreateQZLVPage; }
