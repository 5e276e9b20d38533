// Cut, copy and paste of a line on every list of a bank estimate that offers
// "Vyjmout objekt", "Kopírovat objekt" and "Vložit objekt", as the valuer
// reaches them: the line clicked, the list's own menu or the keys and the
// menu "Úpravy" of the main window. Each list gets an item with values
// written here (an attachment with thirty pictures on four sheets, a floor
// with its rooms, an other structure with its price and wear ...). The item
// is cut (the removal asks first, naming it) and pasted back, then copied and
// pasted elsewhere; each time every item it held is compared with what was
// there, and again after the estimate was saved and opened anew.
#include <gtest/gtest.h>
#include <malloc.h>

#include "BankWalkFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kafile.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaDataSeq.h"
#include "Kalix/lists/KaSheet.h"
#include "bank/model/QZDataClasses.h"
#include "bank/pages/FMistnostiForm.h"
#include "bank/pages/FMistnostiFrame.h"
#include "bank/pages/FPodlaziFrameVecna.h"
#include "bank/pages/FQZJednotky.h"
#include "bank/pages/FOceneniVecnaFrame.h"
#include "bank/pages/FQZLVFrame.h"
#include "bank/pages/FQZLVMultiFrame.h"
#include "bank/pages/FQZOceneni3.h"
#include "bank/pages/FQZOceneniPozemku.h"
#include "bank/pages/FQZPrilohy.h"
#include "bank/pages/FQZProtokoly.h"
#include "bank/pages/FQZVynos.h"
#include "bank/pages/FVecnaTrh.h"
#include "bank/pages/MQZVecnaFrame.h"
#include "bank/model/PorovnavaciHodnota.h"
#include "bank/model/QZVazby.h"
#include "bank/model/QZLVReferences.h"
#include "bank/model/QZTitleDeeds.h"
#include "frames/buildings/FPorovTrh.h"
#include "frames/buildings/FPorovTrhFrame.h"
#include "model/Posudek.h"
#include "platform/imaging/Imaging.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Testing.h"
#include "shell/FMainWindow.h"
#include "support/ScopedHook.h"
#include "support/TestStrings.h"

namespace {

using vestora_test::Utf8;

// ---------------------------------------------------------------------------
// What an item holds, item by item, as text: every stored item of its class
// (numbers, texts, embedded files with their bytes, nested objects and
// lists), read through the typed accessors. Items named in `skip` (an
// identity a copy takes anew) are left out at every level.

std::string ItemText(TKaDataObject* o, const std::vector<std::string>& skip, const std::string& indent = "");

std::string Scalar(TKaDataObject* o, const char* path, unsigned char type)
{
    char buf[64];
    switch (type) {
    case DT_BOOL: return o->GetBool(path) ? "true" : "false";
    case DT_BYTE: return std::to_string(o->GetByte(path));
    case DT_WORD: return std::to_string(o->GetWord(path));
    case DT_DWORD: return std::to_string(o->GetDword(path));
    case DT_QWORD: return std::to_string(o->GetQword(path));
    case DT_INT8: return std::to_string(o->GetInt8(path));
    case DT_INT16: return std::to_string(o->GetInt16(path));
    case DT_INT32: return std::to_string(o->GetInt32(path));
    case DT_INT64: return std::to_string(o->GetInt64(path));
    case DT_DOUBLE: {
        const double v = o->GetDouble(path);
        if (std::isnan(v))
            return "NaN";
        std::snprintf(buf, sizeof buf, "%.10g", v);
        return buf;
    }
    case DT_STRING: return Utf8(o->GetString(path));
    case DT_BOOK_CODE: return Utf8(o->GetBookCode(path));
    case DT_EXPRESSION: return Utf8(o->GetExpression(path));
    case DT_RICH_STRING:
    case DT_RICH_TEXT:
    case DT_TEMPLATE: {
        TKaRichTextStorage* t = type == DT_RICH_STRING ? o->GetRichString(path)
                                : type == DT_RICH_TEXT ? o->GetRichText(path)
                                                       : o->GetTemplate(path);
        return t ? Utf8(t->GetPlainText()) : "";
    }
    case DT_FILE: {
        TKaFile* f = o->GetFile(path);
        if (!f)
            return "(žádný soubor)";
        std::string bytes(f->GetSize(), '\0');
        f->GetFile()->SetPosition(0);
        if (!bytes.empty())
            f->GetFile()->ReadBuffer(bytes.data(), static_cast<int>(bytes.size()));
        std::uint32_t sum = 2166136261u;
        for (unsigned char c : bytes)
            sum = (sum ^ c) * 16777619u;
        std::snprintf(buf, sizeof buf, " %zu B #%08x", bytes.size(), sum);
        return Utf8(TKaString(f->GetFileName().c_str())) + buf;
    }
    default: return "?";
    }
}

std::string ItemText(TKaDataObject* o, const std::vector<std::string>& skip, const std::string& indent)
{
    auto* d = dynamic_cast<TKaDataClassObject*>(o);
    TKaDataClass* cls = d ? d->GetDataClass() : nullptr;
    if (!cls)
        return indent + "(žádný objekt)\n";
    std::string text;
    for (unsigned long i = 0; i < cls->GetCount(); ++i) {
        DataItem* item = cls->GetItem(i);
        if (!item || !item->name || !item->stored)
            continue;
        const std::string name = item->name;
        if (std::find(skip.begin(), skip.end(), name) != skip.end())
            continue;
        const unsigned char type = o->TestData(item->name);
        if (type == DT_LIST || type == DT_BUNDLE) {
            TKaList* list = type == DT_LIST ? o->GetList(item->name) : o->GetBundle(item->name);
            const unsigned short n = list ? list->GetSize() : 0;
            text += indent + name + ": " + std::to_string(n) + " prvků\n";
            for (unsigned short e = 0; e < n; ++e) {
                text += indent + "  [" + std::to_string(e) + "]\n";
                TKaBasic* element = list->GetItem(e);
                text += ItemText(element ? element->GetInternalData() : nullptr, skip, indent + "    ");
            }
        } else if (type == DT_DATA_OBJECT) {
            text += indent + name + ":\n" + ItemText(o->GetDataObject(item->name), skip, indent + "  ");
        } else if (type == DT_ARRAY) {
            for (std::uint32_t e = 0; e < item->count; ++e) {
                const std::string path = name + ".#" + std::to_string(e);
                text += indent + path + " = " + Scalar(o, path.c_str(), o->TestData(path.c_str())) + "\n";
            }
        } else if (type != DT_NONE && type != DT_POINTER && type != DT_DATA_OBJECT_REF && type != DT_BASIC) {
            text += indent + name + " = " + Scalar(o, item->name, type) + "\n";
        }
    }
    return text;
}

// A valued object: its data and each method's entries.
std::string DescribeItem(TKaBasic* b, const std::vector<std::string>& skip)
{
    if (!b)
        return "(nic)\n";
    if (auto* object = dynamic_cast<TKaObject*>(b)) {
        std::string text = ItemText(object->GetData(), skip);
        for (unsigned short m = 0; m < object->GetMethodCount(); ++m)
            text += "metoda " + std::to_string(m) + ":\n" + ItemText(object->GetMethod(m)->GetInputData(), skip, "  ");
        return text;
    }
    return ItemText(b->GetInternalData(), skip);
}

// A value written into an item of an element by the item's type.
struct Value {
    const char* path;
    const char* text;  // as the item reads back (numbers in C notation)
};

void Put(TKaDataObject* o, const Value& v)
{
    const unsigned char type = o->TestData(v.path);
    const double number = std::atof(v.text);
    switch (type) {
    case DT_BOOL: o->SetBool(v.path, std::string(v.text) == "true"); break;
    case DT_BYTE: o->SetByte(v.path, static_cast<unsigned char>(number)); break;
    case DT_WORD: o->SetWord(v.path, static_cast<unsigned short>(number)); break;
    case DT_DWORD: o->SetDword(v.path, static_cast<std::uint32_t>(number)); break;
    case DT_INT32: o->SetInt32(v.path, static_cast<std::int32_t>(number)); break;
    case DT_DOUBLE: o->SetDouble(v.path, number); break;
    case DT_STRING: o->SetString(v.path, TKaString(v.text)); break;
    case DT_EXPRESSION: o->SetExpression(v.path, TKaExpression(TKaString(v.text))); break;
    default: ADD_FAILURE() << Utf8(v.path) << ": no item of a type the table writes (" << int(type) << ")";
    }
}

void ExpectValues(TKaDataObject* o, const std::vector<Value>& values, const std::string& where)
{
    ASSERT_NE(o, nullptr) << where;
    for (const Value& v : values)
        EXPECT_EQ(Scalar(o, v.path, o->TestData(v.path)), Utf8(v.text)) << where << ": " << Utf8(v.path);
}

// The pictures of the documentation: picture n (1..30) is a JPEG of
// 100 + n by 80 pixels named "fotoNN.jpg", eight on a sheet.
std::string Picture(int n) { return imaging::WriteJpeg(imaging::TRaster(100 + n, 80, 0xFF000000u | (0x0A1420u * n)), 80); }
std::string PictureName(int n) { return (n < 10 ? "foto0" : "foto") + std::to_string(n) + ".jpg"; }

void SetPicture(TKaDataObject* sheet, int field, int n)
{
    const std::string item = "Soubor" + std::to_string(field);
    TKaFile*& f = sheet->GetFile(item.c_str());
    if (!f)
        f = new TKaFile();
    f->ChangeName(PictureName(n).c_str());
    const std::string bytes = Picture(n);
    f->GetFile()->SetSize(0);
    f->GetFile()->WriteBuffer(bytes.data(), static_cast<int>(bytes.size()));
    f->GetFile()->SetPosition(0);
    sheet->SetString(("Popis" + std::to_string(field)).c_str(), ("Pohled " + std::to_string(n)).c_str());
}

TKaDataObject* Documentation()
{
    auto* entry = new TKaDataClassObject(&DC_QZ_PODKLAD);
    entry->SetString("Text", "Fotodokumentace nemovitosti.");
    entry->SetBool("Příloha", true);
    entry->SetBool("Podatelna", true);
    entry->SetDword("Počet stran", 4);
    entry->SetDword("Počet stran foto", 4);
    entry->SetDword("Počet souboru", 30);
    TKaList* sheets = entry->GetList("Soubory");
    int n = 0;
    for (int s = 0; s < 4; ++s) {
        auto* sheet = new TKaDataClassObject(&DC_QZ_SOUBOR);
        sheet->SetString("Titulek", "Fotodokumentace");
        sheet->SetByte("Druh podkladu", 9);
        sheet->SetDword("Počet stran", 1);
        sheet->SetDword("Počet stran foto", 1);
        const int count = s < 3 ? 8 : 6;
        sheet->SetDword("Počet souboru", static_cast<std::uint32_t>(count));
        for (int field = 1; field <= count; ++field)
            SetPicture(sheet, field, ++n);
        sheets->Insert(sheet, 0xFFFF);
    }
    return entry;
}

// The documentation as it must come back: its text, four sheets of eight,
// eight, eight and six pictures, each picture's name, width and caption.
void ExpectDocumentation(TKaBasic* item, const std::string& where)
{
    TKaDataObject* entry = item ? item->GetInternalData() : nullptr;
    ASSERT_NE(entry, nullptr) << where;
    EXPECT_EQ(Utf8(entry->GetString("Text")), "Fotodokumentace nemovitosti.") << where;
    EXPECT_TRUE(entry->GetBool("Příloha")) << where;
    EXPECT_EQ(entry->GetDword("Počet stran"), 4u) << where;
    EXPECT_EQ(entry->GetDword("Počet souboru"), 30u) << where;
    TKaList* sheets = entry->GetList("Soubory");
    ASSERT_NE(sheets, nullptr) << where;
    ASSERT_EQ(sheets->GetSize(), 4u) << where << ": the sheets";
    int n = 0;
    for (unsigned short s = 0; s < 4; ++s) {
        TKaDataObject* sheet = sheets->GetItem(s)->GetInternalData();
        EXPECT_EQ(sheet->GetByte("Druh podkladu"), 9) << where << " sheet " << s;
        const int count = s < 3 ? 8 : 6;
        for (int field = 1; field <= 8; ++field) {
            TKaFile* f = sheet->GetFile(("Soubor" + std::to_string(field)).c_str());
            if (field > count) {
                EXPECT_TRUE(!f || f->GetSize() == 0) << where << " sheet " << s << " field " << field;
                continue;
            }
            ++n;
            ASSERT_TRUE(f && f->GetSize() > 0) << where << ": picture " << n << " is gone";
            EXPECT_EQ(Utf8(TKaString(f->GetFileName().c_str())), PictureName(n)) << where;
            std::string bytes(f->GetSize(), '\0');
            f->GetFile()->SetPosition(0);
            f->GetFile()->ReadBuffer(bytes.data(), static_cast<int>(bytes.size()));
            EXPECT_EQ(imaging::ReadImage(bytes).Pages.at(0).Width, 100 + n) << where << ": picture " << n;
            EXPECT_EQ(Utf8(sheet->GetString(("Popis" + std::to_string(field)).c_str())), "Pohled " + std::to_string(n))
                << where;
        }
    }
    EXPECT_EQ(n, 30) << where;
}

// ---------------------------------------------------------------------------
// The lists

class ListClipboardWalk : public bankwalk::MainWindowWalk, public ::testing::WithParamInterface<int> {
protected:
    ListClipboardWalk() : MainWindowWalk("vestora_list_clipboard", 1200, 900) {}
    void SetUp() override
    {
        MainWindowWalk::SetUp();
        InstallBankPages();
        InstallMainWindowHooks();
        main->DisableEditCommandsAtStart();
        Clipboard()->Clear();
    }

public:
    // The control shown inside the window, or none.
    template <class T>
    static T* Shown(TControl* window)
    {
        return bankwalk::ShownIn<T>(window);
    }
    static TFPorovTrhFrame* ComparisonFrame(TControl* page)
    {
        auto* p = dynamic_cast<TFPorovTrh*>(page);
        return p ? dynamic_cast<TFPorovTrhFrame*>(p->MethodFrame()) : nullptr;
    }
    static TFQZVecnaFrame* CostFrame(TControl* page)
    {
        auto* cost = dynamic_cast<TFVecnaTrh*>(page);
        return cost ? dynamic_cast<TFQZVecnaFrame*>(cost->MethodFrame()) : nullptr;
    }

    // One list: where it is, how its item is made and checked.
    struct Case {
        const char* what;
        const char* document;  // the stored estimate (tests/data/pos)
        const char* page;      // the side bar's page that shows the list
        // The list on the page shown: a data sequence or a sheet.
        std::function<TWinControl*(ListClipboardWalk&, TControl* page)> list;
        // Puts the item at its place of the list (data sequences: the last
        // line; sheets: the first, with another line after it) and answers
        // its index; the page is shown anew afterwards.
        std::function<int(ListClipboardWalk&, TKaReview*, TWinControl* list)> make;
        // What the item must hold (the values written by make).
        std::function<void(TKaBasic*, const std::string&)> check;
        // The question before its removal begins with this.
        const char* question;
        // Items a copy takes anew (its own identity).
        std::vector<std::string> identity;
        // What the estimate is made first (its kind, several deeds), as the
        // valuer sets it before the page is shown; none.
        std::function<void(TKaReview*)> prepare = nullptr;
    };
    static const std::vector<Case>& Cases();

    // The list on the page, the page shown as the user clicks it.
    TWinControl* ShowList(TKaReview* review, const Case& c)
    {
        TControl* page = ShowPage(review, c.page);
        return page ? c.list(*this, page) : nullptr;
    }
    static TKaBasic* ItemAt(TWinControl* list, int index)
    {
        if (auto* seq = dynamic_cast<TKaDataSeq*>(list))
            return index < seq->Items()->Count() ? TKaDataSeq::ObjectOf(seq->Items()->Item(index)) : nullptr;
        if (auto* sheet = dynamic_cast<TKaSheet*>(list)) {
            TKaList* elements = sheet->BoundList();
            return elements && index < elements->GetSize() ? elements->GetItem(static_cast<unsigned short>(index))
                                                           : nullptr;
        }
        return nullptr;
    }
    static int Count(TWinControl* list)
    {
        if (auto* seq = dynamic_cast<TKaDataSeq*>(list))
            return seq->Items()->Count() - 1;
        if (auto* sheet = dynamic_cast<TKaSheet*>(list))
            return sheet->BoundList() ? sheet->BoundList()->GetSize() : 0;
        return 0;
    }

    // A line clicked as the user clicks it (a sheet's line in a cell whose
    // editor takes the focus): true when the line is the current one.
    bool ClickLine(TWinControl* list, int index)
    {
        if (auto* seq = dynamic_cast<TKaDataSeq*>(list)) {
            const TRect r = seq->ItemRect(index);
            VclTest::Click(seq, r.left + 12, (r.top + r.bottom) / 2);
            VclTest::ProcessMessages();
            return seq->ItemFocused() == seq->Items()->Item(index);
        }
        auto* sheet = dynamic_cast<TKaSheet*>(list);
        TGridLine* line = sheet ? sheet->GetLine(index) : nullptr;
        if (!line)
            return false;
        sheet->BringIntoView(line->Top(), line->Top() + line->Height());
        VclTest::ProcessMessages();
        for (int col = 0; col < sheet->GetColCnt(); ++col) {
            TGridColumn* column = sheet->Columns()->GetItem(col);
            if (!column->Visible() || column->Width() < 10 ||
                (column->ColumnType() != gctEdit && column->ColumnType() != gctExpression))
                continue;
            VclTest::Click(sheet, column->Left() + 5, line->Top() + line->Height() / 2);
            VclTest::ProcessMessages();
            if (sheet->CurrentLineIndex() == index && sheet->FocusedEditor() && sheet->FocusedEditor()->Focused())
                return true;
        }
        return false;
    }
    // An entry of the list's own menu (a data sequence's, or the menu of
    // the editor of a sheet's current cell) chosen as the user chooses it:
    // false when the menu does not offer it enabled.
    bool ListMenu(TWinControl* list, const char* caption)
    {
        TWinControl* target = list;
        if (auto* sheet = dynamic_cast<TKaSheet*>(list))
            target = sheet->FocusedEditor();
        if (!target)
            return false;
        bool offered = false;
        vestora_test::ScopedHook popups(SetPopupTracker, [&](TPopupMenu* menu, int, int) -> TMenuItem* {
            for (int i = 0; i < menu->Items()->Count(); ++i)
                if (TMenuItem* item = menu->Items()->Items(i); item->Caption == AnsiString(caption)) {
                    offered = item->Enabled;
                    return offered ? item : nullptr;
                }
            return nullptr;
        });
        VclTest::ContextMenu(target, 5, 5);
        popups.Restore();
        VclTest::ProcessMessages();
        return offered;
    }
    // "Úpravy → <command>" chosen (enabled there).
    void EditMenu(TMenuItem* command)
    {
        main->MenuBar1->OpenMenu(main->pravy1);
        ASSERT_TRUE(command->Enabled) << Utf8(command->Caption);
        command->Click();
        VclTest::ProcessMessages();
    }

    // "Úpravy → <command>" chosen when the menu offers it.
    void EditMenuIfOffered(TMenuItem* command)
    {
        main->MenuBar1->OpenMenu(main->pravy1);
        if (command->Enabled)
            command->Click();
        VclTest::ProcessMessages();
    }

    // The item cut: a data sequence's line by Ctrl+X, a sheet's by
    // "Vyjmout objekt" of its menu; the question answered Ano.
    void Cut(TWinControl* list, int index, const Case& c)
    {
        ASSERT_TRUE(ClickLine(list, index)) << Utf8(c.what) << ": the line is not reached";
        boxes.boxes.clear();
        boxes.answers = {KaBox::IdYes};
        if (dynamic_cast<TKaDataSeq*>(list)) {
            VclTest::PressKey('X', TShiftState() << ssCtrl);
            VclTest::ProcessMessages();
        } else {
            ASSERT_TRUE(ListMenu(list, "Vyjmout objekt")) << Utf8(c.what);
        }
        ASSERT_EQ(boxes.boxes.size(), 1u) << Utf8(c.what) << ": the cut asks first";
        // Asked as a cut, not as a deletion: the line goes to the clipboard
        // and can be pasted back.
        const std::string removal = Utf8(c.question), asked = Utf8(boxes.boxes[0].Text);
        const std::string cut = "Vyjmout" + removal.substr(std::string("Odstranit").size());
        EXPECT_EQ(removal.rfind("Odstranit", 0), 0u);
        EXPECT_EQ(asked.rfind(cut, 0), 0u) << Utf8(c.what) << ": " << asked;
        EXPECT_NE(asked.find(Utf8("přejde do schránky a lze ho vložit zpět (Vložit objekt)")), std::string::npos)
            << Utf8(c.what) << ": " << asked;
    }
    // The clipboard's item pasted: on a data sequence below the line (the
    // add line: at the end) by "Úpravy → Vložit" or Ctrl+V, on a sheet at
    // the line by "Vložit objekt" of its menu.
    void Paste(TWinControl* list, int line, bool keys, const Case& c)
    {
        ASSERT_TRUE(ClickLine(list, line)) << Utf8(c.what) << ": line " << line << " is not reached";
        if (dynamic_cast<TKaDataSeq*>(list)) {
            if (keys) {
                VclTest::PressKey('V', TShiftState() << ssCtrl);
                VclTest::ProcessMessages();
            } else {
                EditMenu(main->MPaste);
            }
        } else {
            ASSERT_TRUE(ListMenu(list, "Vložit objekt")) << Utf8(c.what);
        }
    }
    void Copy(TWinControl* list, int index, const Case& c)
    {
        ASSERT_TRUE(ClickLine(list, index)) << Utf8(c.what);
        ASSERT_TRUE(ListMenu(list, "Kopírovat objekt")) << Utf8(c.what);
    }
};

// The first data line of a sheet holds the item; another line follows it.
int FirstOfTwo(TKaList* list, TKaDataClass* cls, const std::vector<Value>& values, const std::vector<Value>& second)
{
    EXPECT_NE(cls, nullptr);
    if (!list || !cls)
        return -1;
    auto* item = new TKaDataClassObject(cls);
    for (const Value& v : values)
        Put(item, v);
    list->Insert(item, 0);
    if (list->GetSize() < 2) {
        auto* other = new TKaDataClassObject(cls);
        for (const Value& v : second)
            Put(other, v);
        list->Insert(other, 0xFFFF);
    }
    return 0;
}

int FirstOfTwo(TKaSheet* sheet, const std::vector<Value>& values, const std::vector<Value>& second = {})
{
    TKaDataObject* data = sheet->SheetData();
    return FirstOfTwo(sheet->BoundList(), data ? data->GetListClass(sheet->Reference().c_str()) : nullptr, values,
                      second);
}

// The list of a page that shows it as one of its sheets.
template <class Page>
std::function<TWinControl*(ListClipboardWalk&, TControl*)> SheetOf(TKaSheet* Page::*sheet)
{
    return [sheet](ListClipboardWalk&, TControl* page) -> TWinControl* {
        auto* p = ListClipboardWalk::Shown<Page>(page);
        return p ? p->*sheet : nullptr;
    };
}

// The item made on a sheet's first line (another line after it).
std::function<int(ListClipboardWalk&, TKaReview*, TWinControl*)> FirstLine(const std::vector<Value>* values,
                                                                          std::vector<Value> second = {})
{
    return [values, second](ListClipboardWalk&, TKaReview*, TWinControl* list) {
        return FirstOfTwo(static_cast<TKaSheet*>(list), *values, second);
    };
}

// An estimate of the property type with another valued object, a copy of
// the first, at the end of its objects.
std::function<void(TKaReview*)> OfTypeWithAnotherObject(unsigned short type)
{
    return [type](TKaReview* review) {
        review->GetReviewData()->SetWord("Typ nemovitosti", type);
        review->ComputeDerived();
        TKaList* objects = review->GetReviewData()->GetBundle("Objects");
        TKaObject* first = review->FindObjectBySection("SG_OBJEKTY", false);
        ASSERT_NE(first, nullptr);
        auto* second = new TKaObject(*first);
        second->AttachToReview(review);
        objects->Insert(second, 0xFFFF);
    };
}

// The valued object at the end of the list: its name and the first number
// of its first method's entries.
TKaDataObject* FirstMethodInput(TKaBasic* item)
{
    auto* object = dynamic_cast<TKaObject*>(item);
    return object && object->GetMethodCount() ? object->GetMethod(0)->GetInputData() : nullptr;
}

const char* FirstNumberItem(TKaDataObject* in)
{
    auto* d = dynamic_cast<TKaDataClassObject*>(in);
    TKaDataClass* cls = d ? d->GetDataClass() : nullptr;
    for (unsigned long i = 0; cls && i < cls->GetCount(); ++i)
        if (DataItem* item = cls->GetItem(i); item && item->name && item->stored && item->type == DT_DOUBLE)
            return item->name;
    return nullptr;
}

int MakeValuedObject(ListClipboardWalk&, TKaReview* review, TWinControl* list)
{
    TKaList* objects = review->GetReviewData()->GetBundle("Objects");
    auto* object = dynamic_cast<TKaObject*>(objects->GetItem(static_cast<unsigned short>(objects->GetSize() - 1)));
    EXPECT_NE(object, nullptr);
    if (!object)
        return -1;
    object->GetData()->SetString("Name", "Sklad B");
    TKaDataObject* in = FirstMethodInput(object);
    const char* number = FirstNumberItem(in);
    EXPECT_NE(number, nullptr);
    if (number)
        in->SetDouble(number, 1234.5);
    return ListClipboardWalk::Count(list) - 1;
}

void CheckValuedObject(TKaBasic* item, const std::string& where)
{
    auto* object = dynamic_cast<TKaObject*>(item);
    ASSERT_NE(object, nullptr) << where;
    EXPECT_EQ(Utf8(object->GetData()->GetString("Name")), "Sklad B") << where;
    TKaDataObject* in = FirstMethodInput(object);
    const char* number = FirstNumberItem(in);
    ASSERT_NE(number, nullptr) << where;
    EXPECT_EQ(in->GetDouble(number), 1234.5) << where << ": " << number;
}

const std::vector<ListClipboardWalk::Case>& ListClipboardWalk::Cases()
{
    static const std::vector<Value> garage = {{"Nazev", "Garáž"}, {"PC", "st. 215"}, {"Popis", "zděná, sedlová střecha"},
                                              {"Mnozstvi", "1"},    {"Jednotka", "ks"}, {"JC", "150000"},
                                              {"Opotrebeni", "20"}};
    static const std::vector<Value> floor = {{"Typ", "0"}, {"Idx", "9"}, {"Nazev", "1. NP"}, {"Vyska", "2.8"},
                                             {"Plocha", "12*10"}};
    static const std::vector<Value> unit = {{"Číslo", "215/7"},          {"Typ", "byt 3+1"},
                                            {"Podlaží", "3. NP"},          {"Zapocitatelna plocha", "74.25"},
                                            {"JC jednotka", "48500"},      {"Cena jednotky", "3601125"}};
    static const std::vector<Value> accessory = {{"Identifikace", "garáž u domu"}, {"Název", "Garáž"},
                                                 {"Popis", "dřevěná"},           {"Parcelní číslo", "st. 216"},
                                                 {"Reprodukční cena", "150000"},  {"Opotřebení", "20"}};
    static const std::vector<Value> owner = {{"Nazev", "Jan Novák"}, {"Vlastnik.ICO", "7001011234"},
                                             {"Adresa", "Krátká 3, Tábor"}, {"Podil 1", "1"}, {"Podil 2", "2"}};
    static const std::vector<Value> building = {{"CastObce", "Běchovice"}, {"CastObceCode", "1520"},
                                                {"CPAll", "č. p. 215"}, {"IsUsed", "true"}};
    static const std::vector<Value> parcel = {{"PCKmen", "215"}, {"PCPoddeleni", "3"}, {"Vymera", "612"}, {"IsUsed", "true"}};
    static const std::vector<Value> coefficient = {{"Nazev", "Poloha v obci"},
                                                   {"Popis", "blíže centru než srovnávané"},
                                                   {"Hodnota", "1.15"}};
    static const std::vector<Value> income = {{"Název", "byt 2+1"}, {"Podlaží", "2. NP"}, {"Plocha", "54.3"},
                                              {"Měsíční nájem", "9800"}};

    const auto sheetCheck = [](const std::vector<Value>* values) {
        return [values](TKaBasic* item, const std::string& where) {
            ExpectValues(item ? item->GetInternalData() : nullptr, *values, where);
        };
    };
    static const std::vector<Case> cases = {
        {"Podklady a přílohy: fotodokumentace (30 obrázků na 4 listech)", "qz_dum.pos", "Podklady a přílohy",
         [](ListClipboardWalk&, TControl* page) -> TWinControl* {
             auto* p = Shown<TFQZPrilohy>(page);
             return p ? p->KaDataSeq1 : nullptr;
         },
         [](ListClipboardWalk&, TKaReview* review, TWinControl*) {
             TKaList* list = review->GetReviewData()->GetDataObject("Podklady")->GetList("Podklady");
             list->Insert(Documentation(), 0xFFFF);
             return static_cast<int>(list->GetSize()) - 1;
         },
         ExpectDocumentation, "Odstranit", {}},
        {"Protokoly o stavu stavby: protokol", "qz_protokol.pos", "Protokoly o stavu stavby",
         [](ListClipboardWalk&, TControl* page) -> TWinControl* {
             auto* p = Shown<TFQZProtokoly>(page);
             return p ? p->KaDataSeq1 : nullptr;
         },
         [](ListClipboardWalk&, TKaReview* review, TWinControl*) {
             TKaList* list = review->GetReviewData()->GetList("Protokoly");
             EXPECT_GT(list->GetSize(), 0u);
             TKaDataObject* p = list->GetItem(list->GetSize() - 1)->GetInternalData();
             for (const Value& v : std::vector<Value>{{"Datum prohlídky", "12.03.2024"},
                                                      {"Poznámka", "po výměně oken"},
                                                      {"Obvyklá cena", "2450000"},
                                                      {"PPopis1", "průčelí od ulice"}})
                 Put(p, v);
             return static_cast<int>(list->GetSize()) - 1;
         },
         [](TKaBasic* item, const std::string& where) {
             ExpectValues(item ? item->GetInternalData() : nullptr,
                          {{"Datum prohlídky", "12.03.2024"}, {"Poznámka", "po výměně oken"},
                           {"Obvyklá cena", "2450000"}, {"PPopis1", "průčelí od ulice"}},
                          where);
         },
         "Odstranit", {}},
        {"Stavba: ostatní stavby", "qz_bytovy_dum.pos", "Stavba",
         [](ListClipboardWalk&, TControl* page) -> TWinControl* {
             TFQZVecnaFrame* f = CostFrame(page);
             return f ? f->OstatniSheet : nullptr;
         },
         [](ListClipboardWalk&, TKaReview*, TWinControl* list) {
             auto* sheet = static_cast<TKaSheet*>(list);
             sheet->SheetData()->SetBool("Is ostatni", true);
             return FirstOfTwo(sheet, garage, {{"Nazev", "Kůlna"}});
         },
         sheetCheck(&garage), "Odstranit 1. ostatní stavbu „Garáž“", {}},
        {"Stavba: seznam podlaží", "qz_bytovy_dum.pos", "Stavba",
         [](ListClipboardWalk&, TControl* page) -> TWinControl* {
             TFQZVecnaFrame* f = CostFrame(page);
             return f ? f->FPodlaziFrameVecna1->KaSheet1 : nullptr;
         },
         [](ListClipboardWalk&, TKaReview*, TWinControl* list) {
             auto* sheet = static_cast<TKaSheet*>(list);
             const int at = FirstOfTwo(sheet, floor);
             // The floor's rooms.
             TKaDataObject* f = sheet->BoundList()->GetItem(0)->GetInternalData();
             TKaList* rooms = f->GetList("Jednotky");
             rooms->Clear(true);
             for (const char* name : {"kuchyň", "obývací pokoj", "koupelna"}) {
                 auto* room = new TKaDataClassObject(f->GetListClass("Jednotky"));
                 room->SetString("Nazev", name);
                 room->SetExpression("Plocha", TKaExpression(TKaString(std::string(name) == "koupelna" ? "6.4" : "18.25")));
                 rooms->Insert(room, 0xFFFF);
             }
             return at;
         },
         [](TKaBasic* item, const std::string& where) {
             TKaDataObject* f = item ? item->GetInternalData() : nullptr;
             ExpectValues(f, floor, where);
             ASSERT_NE(f, nullptr);
             TKaList* rooms = f->GetList("Jednotky");
             ASSERT_EQ(rooms ? rooms->GetSize() : 0, 3u) << where << ": the rooms";
             EXPECT_EQ(Utf8(rooms->GetItem(1)->GetInternalData()->GetString("Nazev")), Utf8("obývací pokoj")) << where;
             EXPECT_EQ(Utf8(rooms->GetItem(2)->GetInternalData()->GetExpression("Plocha")), "6.4") << where;
         },
         "Odstranit 1. podlaží „1. NP“", {}},
        {"Přehled jednotek: jednotka", "qz_bytovy_dum.pos", "Přehled jednotek",
         SheetOf(&TFQZJednotky::KaSheet1), FirstLine(&unit),
         sheetCheck(&unit), "Odstranit 1. jednotku „215/7“", {}},
        {"Pozemky, příslušenství: ostatní stavby", "qz_dum.pos", "Pozemky, příslušenství",
         [](ListClipboardWalk&, TControl* page) -> TWinControl* {
             auto* p = Shown<TFQZOceneniPozemku>(page);
             if (!p)
                 return nullptr;
             return p->KaSheet3->Visible() && p->KaSheet3->Parent()->Visible() ? p->KaSheet3 : p->KaSheet1;
         },
         [](ListClipboardWalk&, TKaReview*, TWinControl* list) {
             return FirstOfTwo(static_cast<TKaSheet*>(list), accessory, {{"Název", "Kůlna"}});
         },
         sheetCheck(&accessory), "Odstranit 1. ostatní stavbu „garáž u domu“", {}},
        {"Identifikace nemovitosti: vlastníci", "qz_dum.pos", "Identifikace nemovitosti",
         SheetOf(&TFQZLVFrame::KaSheet1), FirstLine(&owner, {{"Nazev", "Marie Nováková"}}),
         sheetCheck(&owner), "Odstranit 1. vlastníka „Jan Novák“", {"Index"}},
        {"Identifikace nemovitosti: stavby", "qz_dum.pos", "Identifikace nemovitosti",
         SheetOf(&TFQZLVFrame::KaSheet2), FirstLine(&building, {{"CPAll", "č. p. 216"}}),
         sheetCheck(&building), "Odstranit 1. stavbu „č. p. 215“", {"Index"}},
        {"Identifikace nemovitosti: pozemky", "qz_dum.pos", "Identifikace nemovitosti",
         SheetOf(&TFQZLVFrame::KaSheet3), FirstLine(&parcel),
         sheetCheck(&parcel), "Odstranit 1. pozemek „215“", {"Index"}},
        {"Výnosová metoda: výnosy", "qz_bytovy_dum.pos", "Výnosová metoda",
         SheetOf(&TFQZVynos::KaSheet1), FirstLine(&income),
         sheetCheck(&income), "Odstranit 1. řádek „byt 2+1“", {}},
        {"Porovnávací metoda: koeficienty", "qz_dum.pos", "Porovnávací metoda",
         [](ListClipboardWalk&, TControl* page) -> TWinControl* {
             TFPorovTrhFrame* f = ComparisonFrame(page);
             return f ? f->KaSheet1 : nullptr;
         },
         FirstLine(&coefficient, {{"Nazev", "Stáří"}}), sheetCheck(&coefficient),
         "Odstranit 1. koeficient „Poloha v obci“", {"Id"}},
        {"Stavba (areál): objekty", "qz_dum.pos", "Stavba -\nstávající stav",
         [](ListClipboardWalk&, TControl* page) -> TWinControl* {
             auto* p = Shown<TFQZOceneni3>(page);
             return p ? p->KaDataSeq1 : nullptr;
         },
         MakeValuedObject, CheckValuedObject, "Odstranit 3. objekt „Sklad B“", {}, OfTypeWithAnotherObject(61)},
        {"Stavba (soubor staveb): stavby", "qz_dum.pos", "Stavba -\nstávající stav",
         [](ListClipboardWalk&, TControl* page) -> TWinControl* {
             auto* p = Shown<TFOceneniVecnaFrame>(page);
             return p ? p->KaDataSeq2 : nullptr;
         },
         MakeValuedObject, CheckValuedObject, "Odstranit 2. stavbu „Sklad B“", {}, OfTypeWithAnotherObject(151)},
        {"Identifikace nemovitosti (více LV): listy vlastnictví", "qz_dum.pos", "Identifikace nemovitosti",
         [](ListClipboardWalk&, TControl* page) -> TWinControl* {
             auto* p = Shown<TFQZLVMultiFrame>(page);
             return p ? p->KaDataSeq2 : nullptr;
         },
         [](ListClipboardWalk&, TKaReview* review, TWinControl* list) {
             auto* deed = new TKaPart(*review->GetPart(0));
             deed->GetData()->SetString("Název", "1234");
             deed->GetData()->SetString("LVStavba", "1234");
             review->Parts.Insert(deed, 0xFFFF);
             return Count(list);
         },
         [](TKaBasic* item, const std::string& where) {
             auto* deed = dynamic_cast<TKaPart*>(item);
             ASSERT_NE(deed, nullptr) << where;
             EXPECT_EQ(Utf8(deed->GetData()->GetString("Název")), "1234") << where;
             EXPECT_EQ(Utf8(deed->GetData()->GetString("LVStavba")), "1234") << where;
         },
         "Odstranit 2. list vlastnictví", {"Id"},
         [](TKaReview* review) { review->GetReviewData()->SetByte("Multi LV", 1); }},
    };
    return cases;
}

TEST_P(ListClipboardWalk, CutCopyAndPasteGiveTheWholeItemBack)
{
    const Case& c = Cases()[static_cast<size_t>(GetParam())];
    const std::string what = Utf8(c.what);
    SCOPED_TRACE(what);
    TKaReview* review = OpenCopy(std::filesystem::path(VESTORA_TEST_DATA_DIR "/pos") / c.document);
    ASSERT_NE(review, nullptr);
    const std::string file = Cp1250ToUtf8(review->FileName.c_str());
    if (c.prepare) {
        c.prepare(review);
        Edit();
    }

    TWinControl* list = ShowList(review, c);
    ASSERT_NE(list, nullptr) << what << ": the list is not on its page";
    const int at = c.make(*this, review, list);
    ASSERT_GE(at, 0);
    // What follows from the item computed, as after the valuer's edit; the
    // page shown anew, with the item.
    Edit();
    ShowPage(review, "Titulní strana");
    list = ShowList(review, c);
    ASSERT_NE(list, nullptr);
    c.check(ItemAt(list, at), what + ", zadaná");
    const std::string before = DescribeItem(ItemAt(list, at), c.identity);
    const int count = Count(list);

    // Cut, then pasted back where it was.
    Cut(list, at, c);
    ASSERT_EQ(Count(list), count - 1) << what << ": Ano cuts it";
    const bool seq = dynamic_cast<TKaDataSeq*>(list) != nullptr;
    Paste(list, seq ? Count(list) : at, true, c);
    ASSERT_EQ(Count(list), count) << what << ": the paste puts it back";
    c.check(ItemAt(list, at), what + ", vyjmutá a vložená");
    EXPECT_EQ(DescribeItem(ItemAt(list, at), c.identity), before) << what << ": cut and pasted";

    // Copied, then pasted elsewhere: the first line's place (a data
    // sequence puts it below the line, a sheet at it).
    // (As saved before: the paste alone is an edit the estimate keeps.)
    review->Saved = true;
    Copy(list, at, c);
    const int elsewhere = seq ? 1 : Count(list) - 1;
    Paste(list, seq ? 0 : elsewhere, false, c);
    ASSERT_EQ(Count(list), count + 1) << what << ": the copy is pasted";
    EXPECT_FALSE(review->Saved) << what << ": the paste counts as a change";
    const int original = seq ? at + 1 : at;
    c.check(ItemAt(list, original), what + ", kopírovaná");
    c.check(ItemAt(list, elsewhere), what + ", kopie");
    EXPECT_EQ(DescribeItem(ItemAt(list, elsewhere), c.identity), before) << what << ": the copy";
    EXPECT_EQ(DescribeItem(ItemAt(list, original), c.identity), before) << what << ": the copied";
    shelltest::Screenshot(main, ("list_clipboard_" + std::to_string(GetParam())).c_str());

    // Saved, closed and opened again.
    ASSERT_TRUE(SaveWithTheMenu(review)) << what;
    review->Window->CloseForm();
    VclTest::ProcessMessages();
    review = Open(file);
    ASSERT_NE(review, nullptr);
    list = ShowList(review, c);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(Count(list), count + 1) << what << ": reopened";
    c.check(ItemAt(list, original), what + ", znovu otevřená");
    c.check(ItemAt(list, elsewhere), what + ", kopie znovu otevřená");
    EXPECT_EQ(DescribeItem(ItemAt(list, elsewhere), c.identity), before) << what << ": the copy reopened";
    EXPECT_EQ(DescribeItem(ItemAt(list, original), c.identity), before) << what << ": reopened";
}

// Ctrl+V and "Vložit objekt" on a list's line for a new item add nothing
// when the clipboard holds nothing, a text, or an item of another list; the
// list's menu does not offer "Vložit objekt" then.
TEST_F(ListClipboardWalk, APasteOfNothingOrOfAnotherListsItemAddsNothing)
{
    TKaReview* review = OpenCopy(std::filesystem::path(VESTORA_TEST_DATA_DIR "/pos") / "qz_protokol.pos");
    ASSERT_NE(review, nullptr);
    auto* protocols = Shown<TFQZProtokoly>(ShowPage(review, "Protokoly o stavu stavby"));
    ASSERT_NE(protocols, nullptr);
    // A protocol on the clipboard, as "Kopírovat objekt" puts it there.
    ASSERT_TRUE(ClickLine(protocols->KaDataSeq1, 0));
    ASSERT_TRUE(ListMenu(protocols->KaDataSeq1, "Kopírovat objekt"));
    ASSERT_TRUE(Clipboard()->HasFormat(DataSeqClipboardFormat()));

    auto* documents = Shown<TFQZPrilohy>(ShowPage(review, "Podklady a přílohy"));
    ASSERT_NE(documents, nullptr);
    TKaDataSeq* seq = documents->KaDataSeq1;
    TKaList* entries = review->GetReviewData()->GetDataObject("Podklady")->GetList("Podklady");
    const unsigned short count = entries->GetSize();
    const std::function<void()> clipboards[] = {
        [] {},  // the protocol
        [] { Clipboard()->SetAsText("Fotodokumentace"); },
        [] { Clipboard()->Clear(); },
    };
    // The protocol refused says why: what the clipboard holds and where it
    // can go; nothing of the lists' is said nothing.
    const std::string why = Utf8(
        "Objekt ze schránky sem vložit nelze: schránka obsahuje protokol o stavu stavby, sem lze vložit jen položku.\n\n"
        "Objekt ze schránky lze vložit jen do seznamu, ze kterého byl vyjmut nebo zkopírován, nebo do seznamu téhož "
        "druhu (i v jiném posudku).");
    bool protocol = true;
    const auto told = [&](const char* how) {
        if (protocol) {
            ASSERT_EQ(boxes.boxes.size(), 1u) << how;
            EXPECT_EQ(Utf8(boxes.boxes[0].Text), why) << how;
        } else {
            EXPECT_TRUE(boxes.boxes.empty()) << how << ": " << (boxes.boxes.empty() ? "" : Utf8(boxes.boxes[0].Text));
        }
        boxes.boxes.clear();
    };
    for (const auto& put : clipboards) {
        put();
        const int add = seq->Items()->Count() - 1;
        ASSERT_TRUE(ClickLine(seq, add));
        boxes.boxes.clear();
        VclTest::PressKey('V', TShiftState() << ssCtrl);
        VclTest::ProcessMessages();
        told("Ctrl+V");
        EXPECT_EQ(entries->GetSize(), count);
        EXPECT_EQ(seq->Items()->Count(), count + 1);
        ASSERT_TRUE(ClickLine(seq, add));
        EditMenuIfOffered(main->MPaste);
        if (protocol)
            told("Úpravy, Vložit");
        protocol = false;
        EXPECT_EQ(entries->GetSize(), count);
        if (!Clipboard()->HasFormat(DataSeqClipboardFormat()))
            EXPECT_FALSE(ListMenu(seq, "Vložit objekt")) << "offered with nothing to paste";
        EXPECT_EQ(entries->GetSize(), count);
    }
    EXPECT_TRUE(review->Saved);
}

// A floor added on the cost page ("Přidat ..." of the floors) and left as it
// came, nothing typed into it, goes without a question, by "Odstranit
// objekt" and by a cut; a floor with its name typed is asked about.
TEST_F(ListClipboardWalk, AnEmptyFloorGoesWithoutAQuestion)
{
    TKaReview* review = OpenCopy(std::filesystem::path(VESTORA_TEST_DATA_DIR "/pos") / "qz_bytovy_dum.pos");
    ASSERT_NE(review, nullptr);
    TFQZVecnaFrame* cost = CostFrame(ShowPage(review, "Stavba"));
    ASSERT_NE(cost, nullptr);
    TKaSheet* floors = cost->FPodlaziFrameVecna1->KaSheet1;
    const auto addFloor = [&] {
        const int before = Count(floors);
        TGridLine* extra = floors->GetLine(floors->GetLineCnt() - 1);
        ASSERT_TRUE(extra && extra->IsExtraLine());
        floors->BringIntoView(extra->Top(), extra->Top() + extra->Height());
        VclTest::ProcessMessages();
        VclTest::Click(floors, 40, extra->Top() + extra->Height() / 2);
        VclTest::ProcessMessages();
        ASSERT_EQ(Count(floors), before + 1) << "the click adds a floor";
        // What follows from the edit computed, as after any.
        Edit();
        VclTest::ProcessMessages();
    };
    for (const char* command : {"Odstranit objekt", "Vyjmout objekt"}) {
        SCOPED_TRACE(command);
        const int count = Count(floors);
        addFloor();
        boxes.boxes.clear();
        ASSERT_TRUE(ClickLine(floors, count));
        ASSERT_TRUE(ListMenu(floors, command));
        EXPECT_TRUE(boxes.boxes.empty()) << (boxes.boxes.empty() ? "" : Utf8(boxes.boxes[0].Text));
        EXPECT_EQ(Count(floors), count);
    }
    // Typed into, it is asked about.
    const int count = Count(floors);
    addFloor();
    TypeCell(floors, 1, count, "podkroví");
    Edit();
    boxes.boxes.clear();
    boxes.answers = {KaBox::IdNo};
    ASSERT_TRUE(ClickLine(floors, count));
    ASSERT_TRUE(ListMenu(floors, "Odstranit objekt"));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(Utf8(boxes.boxes[0].Text).rfind(Utf8(TKaString(("Odstranit " + std::to_string(count + 1) + ". podlaží „podkroví“").c_str())), 0), 0u)
        << Utf8(boxes.boxes[0].Text);
    EXPECT_EQ(Count(floors), count + 1);
}

// "Výčet místností" of a floor: a room cut from its line (the question
// names it) and pasted back, copied and pasted elsewhere, each whole, and so
// after the estimate was saved and opened again.
TEST_F(ListClipboardWalk, ARoomOfAFloorIsCutCopiedAndPastedWhole)
{
    TKaReview* review = OpenCopy(std::filesystem::path(VESTORA_TEST_DATA_DIR "/pos") / "qz_bytovy_dum.pos");
    ASSERT_NE(review, nullptr);
    const std::string file = Cp1250ToUtf8(review->FileName.c_str());
    TFQZVecnaFrame* frame = CostFrame(ShowPage(review, "Stavba"));
    ASSERT_NE(frame, nullptr);
    TKaList* floors = frame->FPodlaziFrameVecna1->KaSheet1->BoundList();
    ASSERT_TRUE(floors && floors->GetSize() > 0);
    TKaList* rooms = floors->GetItem(0)->GetInternalData()->GetList("Jednotky");
    TKaDataClass* roomClass = floors->GetItem(0)->GetInternalData()->GetListClass("Jednotky");
    const std::vector<Value> kitchen = {{"Nazev", "kuchyň s jídelnou"}, {"Plocha", "4.2*3.5"}, {"Koeficient", "1"}};
    ASSERT_EQ(FirstOfTwo(rooms, roomClass, kitchen, {{"Nazev", "pokoj"}}), 0);
    Edit();
    const unsigned short count = rooms->GetSize();
    const std::string before = ItemText(rooms->GetItem(0)->GetInternalData(), {});

    bool ran = false;
    vestora_test::ScopedHook runner(TFPodlaziFrameVecna::RunRoomsDialog(), [&](TFMistnostiForm* d) {
        ran = true;
        VclTest::ShowAndActivate(d);
        VclTest::ProcessMessages();
        TKaSheet* sheet = d->FMistnostiFrame1->JednotkySheet;
        Case c{"Výčet místností", "", "", nullptr, nullptr, nullptr, "Odstranit 1. místnost „kuchyň s jídelnou“", {}};
        Cut(sheet, 0, c);
        EXPECT_EQ(rooms->GetSize(), count - 1);
        Paste(sheet, 0, false, c);
        EXPECT_EQ(rooms->GetSize(), count);
        ExpectValues(rooms->GetItem(0)->GetInternalData(), kitchen, "vyjmutá a vložená");
        EXPECT_EQ(ItemText(rooms->GetItem(0)->GetInternalData(), {}), before);
        Copy(sheet, 0, c);
        Paste(sheet, count - 1, false, c);
        EXPECT_EQ(rooms->GetSize(), count + 1);
        EXPECT_EQ(ItemText(rooms->GetItem(count - 1)->GetInternalData(), {}), before);
        shelltest::Screenshot(d, "list_clipboard_rooms");
        VclTest::Click(d->KaButton1, 5, 5);
        VclTest::ProcessMessages();
        return d->ModalResult();
    });
    ClickRoomsOfFloor(review, 0);
    VclTest::ProcessMessages();
    ASSERT_TRUE(ran) << "the rooms did not open";

    ASSERT_TRUE(SaveWithTheMenu(review));
    review->Window->CloseForm();
    VclTest::ProcessMessages();
    review = Open(file);
    ASSERT_NE(review, nullptr);
    frame = CostFrame(ShowPage(review, "Stavba"));
    ASSERT_NE(frame, nullptr);
    rooms = frame->FPodlaziFrameVecna1->KaSheet1->BoundList()->GetItem(0)->GetInternalData()->GetList("Jednotky");
    ASSERT_EQ(rooms->GetSize(), count + 1);
    ExpectValues(rooms->GetItem(0)->GetInternalData(), kitchen, "znovu otevřená");
    EXPECT_EQ(ItemText(rooms->GetItem(0)->GetInternalData(), {}), before);
    EXPECT_EQ(ItemText(rooms->GetItem(count - 1)->GetInternalData(), {}), before);
}

// What names a title-deed building by its number: the cost object that
// values it, its parcel's link and the estimate's row of another building
// among the other structures (with the price typed there). Cut from
// "Identifikace nemovitosti" (the question names them) and pasted back, the
// building takes them back; a copy pasted elsewhere is a building of its own
// that nothing names. So again after the estimate was saved and opened.
// The deed page's sheets ask for the choice tables of their first columns
// at every painting, for each cell's text (the cell frees the table) and for
// the column's editor, which frees no table of a number item: the editor's
// is the page's own, given again, not a new one left behind each time.
TEST_F(ListClipboardWalk, TheDeedPagesSheetPaintedAgainAndAgainHoldsNoMoreMemory)
{
    TKaReview* review = OpenCopy(std::filesystem::path(VESTORA_TEST_DATA_DIR "/pos") / "qz_dum.pos");
    ASSERT_NE(review, nullptr);
    auto* frame = Shown<TFQZLVFrame>(ShowPage(review, "Identifikace nemovitosti"));
    ASSERT_NE(frame, nullptr);
    TKaSheet* sheet = frame->KaSheet2;
    ASSERT_EQ(Count(sheet), 1);
    ASSERT_TRUE(ClickLine(sheet, 0));
    const auto paint = [sheet] {
        sheet->RepaintRect(TRect(0, 0, sheet->Width(), sheet->Height()));
    };
    for (int i = 0; i < 50; ++i)
        paint();
    const std::size_t before = mallinfo2().uordblks;
    for (int i = 0; i < 500; ++i)
        paint();
    const std::size_t after = mallinfo2().uordblks;
    EXPECT_LT(after > before ? after - before : 0, std::size_t{16} * 1024)
        << "500 paintings of the buildings' sheet held " << (after - before) << " bytes more";
}

TEST_F(ListClipboardWalk, ACutDeedBuildingPastedBackKeepsWhatNamedIt)
{
    TKaReview* review = OpenCopy(std::filesystem::path(VESTORA_TEST_DATA_DIR "/pos") / "qz_dum.pos");
    ASSERT_NE(review, nullptr);
    const std::string file = Cp1250ToUtf8(review->FileName.c_str());
    TKaDataObject* estimate = review->GetReviewData();
    TKaDataObject* deed = review->GetPart(0)->GetData();
    // The house 215 (valued), the garage 216 (an other structure), the
    // parcel 215 under the house.
    const std::uint32_t house = estimate->GetDword("Last LV ID") + 1, garage = house + 1, parcel = house + 2;
    estimate->SetDword("Last LV ID", parcel);
    TKaList* buildings = deed->GetList("Stavby");
    buildings->Clear(true);
    for (const auto& [index, number] : {std::pair{house, "215"}, std::pair{garage, "216"}}) {
        auto* b = new TKaDataClassObject(deed->GetListClass("Stavby"));
        b->SetDword("Index", index);
        b->SetString("CastObce", "Běchovice");
        b->SetDword("TypStavbyCode", 2);
        b->SetString("CP", number);
        b->SetString("CPAll", (std::string("č. p. ") + number).c_str());
        b->SetBool("IsUsed", true);
        b->SetBool("IsManual", true);
        buildings->Insert(b, 0xFFFF);
    }
    TKaList* parcels = deed->GetList("Pozemky");
    parcels->Clear(true);
    auto* p = new TKaDataClassObject(deed->GetListClass("Pozemky"));
    p->SetDword("Index", parcel);
    p->SetString("PCKmen", "215");
    p->SetDword("Vymera", 612);
    p->SetBool("IsUsed", true);
    p->SetBool("IsManual", true);
    parcels->Insert(p, 0xFFFF);
    estimate->GetList("Vazby")->Clear(true);
    LinkParcelToBuilding(review, house, parcel, false);
    TKaDataObject* valuer = review->FindObjectMethodData("SG_OBJEKTY", false);
    ASSERT_NE(valuer, nullptr);
    valuer->SetDword("IdStavbaLV", house);
    Edit();
    // The garage's row among the other structures, with the valuer's price.
    const auto garageRow = [&]() -> TKaDataObject* {
        TKaList* rows = review->GetReviewData()->GetList("Ocenění pozemku.Příslušenství");
        for (unsigned short i = 0; rows && i < rows->GetSize(); ++i)
            if (TKaDataObject* r = rows->GetItem(i)->GetInternalData(); r->GetDword("Index") == garage)
                return r;
        return nullptr;
    };
    ASSERT_NE(garageRow(), nullptr) << "the garage is an other structure";
    garageRow()->SetDouble("Reprodukční cena", 150000);
    garageRow()->SetDouble("Opotřebení", 20);
    Edit();

    // What names the house, as the estimate holds it.
    const auto expectNamed = [&](TKaReview* r, const std::string& where) {
        TKaDataObject* in = r->FindObjectMethodData("SG_OBJEKTY", false);
        ASSERT_NE(in, nullptr) << where;
        EXPECT_EQ(in->GetDword("IdStavbaLV"), house) << where << ": the cost object values the house";
        EXPECT_EQ(BuildingOfParcel(r, parcel), static_cast<int>(house)) << where << ": the parcel's link";
        TKaList* rows = r->GetReviewData()->GetList("Ocenění pozemku.Příslušenství");
        TKaDataObject* row = nullptr;
        for (unsigned short i = 0; rows && i < rows->GetSize(); ++i)
            if (TKaDataObject* e = rows->GetItem(i)->GetInternalData(); e->GetDword("Index") == garage)
                row = e;
        ASSERT_NE(row, nullptr) << where << ": the garage's row";
        EXPECT_EQ(row->GetDouble("Reprodukční cena"), 150000) << where;
        EXPECT_EQ(row->GetDouble("Opotřebení"), 20) << where;
    };
    expectNamed(review, "zadaná");

    auto* frame = Shown<TFQZLVFrame>(ShowPage(review, "Identifikace nemovitosti"));
    ASSERT_NE(frame, nullptr);
    TKaSheet* sheet = frame->KaSheet2;
    ASSERT_EQ(Count(sheet), 2);
    Case c{"Identifikace nemovitosti: stavba oceňovaná objektem", "", "", nullptr, nullptr, nullptr,
           "Odstranit 1. stavbu „č. p. 215“ se vším, co obsahuje?", {}};
    Cut(sheet, 0, c);
    ASSERT_EQ(Count(sheet), 1);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    const std::string question = Utf8(boxes.boxes[0].Text);
    EXPECT_NE(question.find(Utf8("oceňovaný objekt")), std::string::npos) << question;
    EXPECT_NE(question.find("vazba na pozemek 215"), std::string::npos) << question;
    EXPECT_NE(question.find(Utf8("vložena zpět")), std::string::npos) << question;
    // The page shown anew between the cut and the paste, as the valuer
    // looks elsewhere.
    ShowPage(review, "Titulní strana");
    frame = Shown<TFQZLVFrame>(ShowPage(review, "Identifikace nemovitosti"));
    ASSERT_NE(frame, nullptr);
    sheet = frame->KaSheet2;
    Paste(sheet, 0, false, c);
    ASSERT_EQ(Count(sheet), 2);
    EXPECT_EQ(ItemAt(sheet, 0)->GetInternalData()->GetDword("Index"), house) << "its own number";
    expectNamed(review, "vyjmutá a vložená");

    // A copy pasted elsewhere: a number of its own, nothing names it.
    Copy(sheet, 0, c);
    Paste(sheet, 1, false, c);
    ASSERT_EQ(Count(sheet), 3);
    const std::uint32_t copy = ItemAt(sheet, 1)->GetInternalData()->GetDword("Index");
    EXPECT_GT(copy, parcel) << "the copy's number is new";
    EXPECT_EQ(Utf8(ItemAt(sheet, 1)->GetInternalData()->GetString("CPAll")), Utf8("č. p. 215"));
    EXPECT_EQ(ParcelOfBuilding(review, copy), -1);
    expectNamed(review, "kopírovaná");
    shelltest::Screenshot(main, "list_clipboard_deed_building");

    ASSERT_TRUE(SaveWithTheMenu(review));
    review->Window->CloseForm();
    VclTest::ProcessMessages();
    review = Open(file);
    ASSERT_NE(review, nullptr);
    expectNamed(review, "znovu otevřená");
    frame = Shown<TFQZLVFrame>(ShowPage(review, "Identifikace nemovitosti"));
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(Count(frame->KaSheet2), 3);
    EXPECT_EQ(ItemAt(frame->KaSheet2, 0)->GetInternalData()->GetDword("Index"), house);
    EXPECT_EQ(ItemAt(frame->KaSheet2, 1)->GetInternalData()->GetDword("Index"), copy);
    EXPECT_GE(review->GetReviewData()->GetDword("Last LV ID"), copy);
}

// What names a deed building in the estimate as stored: its identity, its
// part of the municipality, the cost objects that value it (current and
// future state), the parcels linked to it and the land page's rows of other
// structures.
struct DeedBuildingNames {
    std::uint32_t Index = 0xFFFFFFFFu;
    std::string Part;
    std::uint32_t PartCode = 0;
    std::vector<std::uint32_t> Valuers;  // IdStavbaLV of each cost object, current state first
    std::vector<std::uint32_t> Parcels;  // parcels linked to it
    std::vector<std::string> OtherStructures;  // "Index" and name of every row
    bool operator==(const DeedBuildingNames&) const = default;
};

std::ostream& operator<<(std::ostream& out, const DeedBuildingNames& n)
{
    out << "Index " << n.Index << ", část „" << n.Part << "“ (" << n.PartCode << "), oceňuje:";
    for (std::uint32_t v : n.Valuers)
        out << ' ' << static_cast<std::int32_t>(v);
    out << ", pozemky:";
    for (std::uint32_t p : n.Parcels)
        out << ' ' << p;
    out << ", ostatní stavby:";
    for (const std::string& r : n.OtherStructures)
        out << " [" << r << ']';
    return out;
}

DeedBuildingNames NamesOf(TKaReview* review, TKaDataObject* building)
{
    DeedBuildingNames n;
    n.Index = building->GetDword("Index");
    n.Part = Utf8(building->GetString("CastObce"));
    n.PartCode = building->GetDword("CastObceCode");
    EachLVValuer(review, [&](bool, unsigned short, unsigned short, TKaObject*, TKaDataObject* in) {
        n.Valuers.push_back(in->GetDword("IdStavbaLV"));
    });
    TKaList* links = review->GetReviewData()->GetList("Vazby");
    for (unsigned short i = 0; links && i < links->GetSize(); ++i)
        if (TKaDataObject* l = links->GetItem(i)->GetInternalData(); l->GetDword("IdxStavba") == n.Index)
            n.Parcels.push_back(l->GetDword("IdxParcela"));
    TKaList* rows = review->GetReviewData()->GetList("Ocenění pozemku.Příslušenství");
    for (unsigned short i = 0; rows && i < rows->GetSize(); ++i) {
        TKaDataObject* r = rows->GetItem(i)->GetInternalData();
        n.OtherStructures.push_back(std::to_string(r->GetDword("Index")) + " " + Utf8(r->GetString("Identifikace")));
    }
    return n;
}

// The deed building with the number, or none.
TKaDataObject* DeedBuilding(TKaReview* review, const char* number)
{
    TKaDataObject* found = nullptr;
    EachLVItem(review->GetPart(0)->GetData(), "Stavby", [&](TKaDataObject* b) {
        if (!found && Utf8(b->GetString("CP")) == number)
            found = b;
    });
    return found;
}

// "Evidovaná na LV jako" of every cost page (the side bar's pages named
// "Stavba ..."), as each shows it.
std::vector<std::string> ValuedAs(TFPosudekBar* window, const std::function<TControl*(const AnsiString&)>& show)
{
    std::vector<AnsiString> captions;
    std::vector<std::string> shown;
    TSideBarGroup* g = window ? window->dxSideBar1->Groups(0) : nullptr;
    for (int i = 0; g && i < g->ItemCount(); ++i)
        if (Utf8(g->Items(i)->Caption).rfind("Stavba", 0) == 0)
            captions.push_back(g->Items(i)->Caption);
    EXPECT_FALSE(captions.empty()) << "no cost page";
    for (const AnsiString& caption : captions) {
        TFQZVecnaFrame* frame = ListClipboardWalk::CostFrame(show(caption));
        EXPECT_NE(frame, nullptr) << Utf8(caption);
        if (!frame)
            continue;
        TKaString text;
        frame->KaSelection11->GetText(text);
        shown.push_back(Utf8(caption) + ": " + Utf8(text));
    }
    return shown;
}

// qz_dum.pos: the deed's only building, č.p. 15, is valued by the cost
// pages and linked to its parcel. Cut from "Identifikace nemovitosti" as
// the valuer does it (its line's menu "Vyjmout objekt", "Ano"), the list is
// empty; pasted back on the insertion line (its menu's "Vložit objekt", or
// "Vložit" while the list has the focus), or on a line the valuer added
// first, it is named again as it was: by the cost pages, its parcel's link,
// its part of the municipality, and it is no other structure of the land
// page; so after the estimate was saved and opened again.
TEST_F(ListClipboardWalk, TheOnlyDeedBuildingCutAndPastedBackIsNamedAsBefore)
{
    enum Route { InsertionLineMenu, PasteKey, AddedLine };
    for (const Route route : {InsertionLineMenu, PasteKey, AddedLine}) {
        const std::string name = route == InsertionLineMenu ? "menu řádku pro vložení"
                                 : route == PasteKey        ? "Vložit (Ctrl+V)"
                                                            : "na přidaném řádku";
        SCOPED_TRACE(name);
        Clipboard()->Clear();
        const std::filesystem::path stored = std::filesystem::path(VESTORA_TEST_DATA_DIR "/pos") / "qz_dum.pos";
        const std::filesystem::path copy = dir / ("dum_" + std::to_string(route) + ".pos");
        std::filesystem::copy_file(stored, copy, std::filesystem::copy_options::overwrite_existing);
        TKaReview* review = Open(copy.string());
        ASSERT_NE(review, nullptr);
        const auto show = [&](const AnsiString& caption) { return ShowPage(review, caption.c_str()); };
        TKaDataObject* building = DeedBuilding(review, "15");
        ASSERT_NE(building, nullptr);
        const DeedBuildingNames before = NamesOf(review, building);
        const std::vector<std::string> valuedAs = ValuedAs(Window(review), show);

        auto* frame = Shown<TFQZLVFrame>(ShowPage(review, "Identifikace nemovitosti"));
        ASSERT_NE(frame, nullptr);
        TKaSheet* sheet = frame->KaSheet2;
        ASSERT_EQ(Count(sheet), 1);
        Case c{"Identifikace nemovitosti: jediná stavba", "", "", nullptr, nullptr, nullptr,
               "Odstranit 1. stavbu „č.p. 15“ se vším, co obsahuje?", {}};
        Cut(sheet, 0, c);
        ASSERT_EQ(Count(sheet), 0);
        const std::string question = Utf8(boxes.boxes[0].Text);
        EXPECT_NE(question.find(Utf8("To se obnoví, bude-li stavba vložena zpět (Vložit objekt)")), std::string::npos)
            << question;
        boxes.boxes.clear();

        if (route == InsertionLineMenu) {
            TGridLine* extra = sheet->GetLine(sheet->GetLineCnt() - 1);
            ASSERT_TRUE(extra && extra->IsExtraLine());
            bool offered = false;
            vestora_test::ScopedHook popups(SetPopupTracker, [&](TPopupMenu* menu, int, int) -> TMenuItem* {
                for (int i = 0; i < menu->Items()->Count(); ++i)
                    if (TMenuItem* item = menu->Items()->Items(i); item->Caption == AnsiString("Vložit objekt")) {
                        offered = item->Enabled;
                        return offered ? item : nullptr;
                    }
                return nullptr;
            });
            VclTest::ContextMenu(sheet, 40, extra->Top() + extra->Height() / 2);
            popups.Restore();
            VclTest::ProcessMessages();
            EXPECT_TRUE(offered) << "the insertion line offers the paste";
        } else if (route == PasteKey) {
            // The list reached by the keyboard: its insertion line active.
            sheet->SetFocus();
            VclTest::ProcessMessages();
            VclTest::PressKey('V', TShiftState() << ssCtrl);
            VclTest::ProcessMessages();
        } else {
            // "Přidat další stavbu ..." clicked, then the paste on the new
            // line, which stays below it.
            TGridLine* extra = sheet->GetLine(sheet->GetLineCnt() - 1);
            ASSERT_TRUE(extra && extra->IsExtraLine());
            VclTest::Click(sheet, 40, extra->Top() + extra->Height() / 2);
            VclTest::ProcessMessages();
            ASSERT_EQ(Count(sheet), 1) << "the click adds a line";
            EXPECT_NE(ItemAt(sheet, 0)->GetInternalData()->GetDword("Index"), before.Index)
                << "a new line takes an identity of its own, not the cut one's";
            Paste(sheet, 0, false, c);
        }
        EXPECT_TRUE(boxes.boxes.empty()) << (boxes.boxes.empty() ? "" : Utf8(boxes.boxes[0].Text));
        ASSERT_EQ(Count(sheet), route == AddedLine ? 2 : 1);
        EXPECT_EQ(Utf8(ItemAt(sheet, 0)->GetInternalData()->GetString("CP")), "15") << "pasted above";
        if (route == AddedLine) {
            // The added line holds nothing the valuer typed, and the cost
            // pages do not value it: it goes without a question.
            TKaDataObject* added = ItemAt(sheet, 1)->GetInternalData();
            for (std::uint32_t valuer : NamesOf(review, added).Valuers)
                EXPECT_NE(valuer, added->GetDword("Index"));
            ASSERT_TRUE(ClickLine(sheet, 1));
            ASSERT_TRUE(ListMenu(sheet, "Odstranit objekt"));
            EXPECT_TRUE(boxes.boxes.empty()) << (boxes.boxes.empty() ? "" : Utf8(boxes.boxes[0].Text));
            ASSERT_EQ(Count(sheet), 1);
        }
        building = DeedBuilding(review, "15");
        ASSERT_NE(building, nullptr);
        EXPECT_EQ(NamesOf(review, building), before) << "pasted back";
        EXPECT_EQ(ValuedAs(Window(review), show), valuedAs);

        ASSERT_TRUE(SaveWithTheMenu(review));
        review->Window->CloseForm();
        VclTest::ProcessMessages();
        review = Open(copy.string());
        ASSERT_NE(review, nullptr);
        building = DeedBuilding(review, "15");
        ASSERT_NE(building, nullptr);
        EXPECT_EQ(NamesOf(review, building), before) << "reopened";
        EXPECT_EQ(ValuedAs(Window(review), show), valuedAs) << "reopened";
        review->Window->CloseForm();
        VclTest::ProcessMessages();
    }
}

// qz_dum.pos with a second building, č.p. 99, an other structure of the
// land page: č.p. 15 cut and pasted on č.p. 99's line is named as before
// (the cost pages value č.p. 15, not č.p. 99; č.p. 15 is no other structure),
// and č.p. 99 keeps its row; so after the estimate was saved and opened.
TEST_F(ListClipboardWalk, ADeedBuildingCutAndPastedOnAnotherBuildingsLineIsNamedAsBefore)
{
    TKaReview* review = OpenCopy(std::filesystem::path(VESTORA_TEST_DATA_DIR "/pos") / "qz_dum.pos");
    ASSERT_NE(review, nullptr);
    const auto show = [&](const AnsiString& caption) { return ShowPage(review, caption.c_str()); };
    const std::string file = Cp1250ToUtf8(review->FileName.c_str());
    TKaDataObject* deed = review->GetPart(0)->GetData();
    TKaDataObject* house = DeedBuilding(review, "15");
    ASSERT_NE(house, nullptr);
    // č.p. 99 as the valuer enters it by hand, a copy of the house's line
    // with its own number.
    TKaDataObject* estimate = review->GetReviewData();
    auto* other = new TKaDataClassObject(deed->GetListClass("Stavby"));
    other->Assign(house);
    other->SetDword("Index", estimate->GetDword("Last LV ID") + 1000);
    estimate->SetDword("Last LV ID", other->GetDword("Index"));
    other->SetString("CP", "99");
    other->SetString("CPAll", "č.p. 99");
    other->SetString("Id", "");
    other->SetBool("IsManual", true);
    deed->GetList("Stavby")->Insert(other, 0xFFFF);
    Edit();
    house = DeedBuilding(review, "15");
    const DeedBuildingNames before = NamesOf(review, house);
    const std::vector<std::string> valuedAs = ValuedAs(Window(review), show);

    auto* frame = Shown<TFQZLVFrame>(ShowPage(review, "Identifikace nemovitosti"));
    ASSERT_NE(frame, nullptr);
    TKaSheet* sheet = frame->KaSheet2;
    ASSERT_EQ(Count(sheet), 2);
    Case c{"Identifikace nemovitosti: stavba vedle druhé", "", "", nullptr, nullptr, nullptr,
           "Odstranit 1. stavbu „č.p. 15“ se vším, co obsahuje?", {}};
    Cut(sheet, 0, c);
    ASSERT_EQ(Count(sheet), 1);
    boxes.boxes.clear();
    Paste(sheet, 0, false, c);
    EXPECT_TRUE(boxes.boxes.empty()) << (boxes.boxes.empty() ? "" : Utf8(boxes.boxes[0].Text));
    ASSERT_EQ(Count(sheet), 2);
    EXPECT_EQ(Utf8(ItemAt(sheet, 0)->GetInternalData()->GetString("CP")), "15");
    EXPECT_EQ(Utf8(ItemAt(sheet, 1)->GetInternalData()->GetString("CP")), "99");
    house = DeedBuilding(review, "15");
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(NamesOf(review, house), before) << "pasted back";
    EXPECT_EQ(ValuedAs(Window(review), show), valuedAs);

    ASSERT_TRUE(SaveWithTheMenu(review));
    review->Window->CloseForm();
    VclTest::ProcessMessages();
    review = Open(file);
    ASSERT_NE(review, nullptr);
    house = DeedBuilding(review, "15");
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(NamesOf(review, house), before) << "reopened";
    EXPECT_EQ(ValuedAs(Window(review), show), valuedAs) << "reopened";
}

// A coefficient of the comparison holds a value in each comparable: cut and
// pasted back it has them again, a copy pasted elsewhere takes those of the
// coefficient copied; so after the estimate was saved and opened again.
TEST_F(ListClipboardWalk, AComparisonCoefficientKeepsItsValuesInTheComparables)
{
    TKaReview* review = OpenCopy(std::filesystem::path(VESTORA_TEST_DATA_DIR "/pos") / "qz_dum.pos");
    ASSERT_NE(review, nullptr);
    const std::string file = Cp1250ToUtf8(review->FileName.c_str());
    TFPorovTrhFrame* frame = ComparisonFrame(ShowPage(review, "Porovnávací metoda"));
    ASSERT_NE(frame, nullptr);
    TKaDataObject* in = frame->DataObject();
    ASSERT_NE(in, nullptr);
    // Two coefficients, two comparables with their values of each.
    in->GetList("Koeficienty")->Clear(true);
    in->GetList("Seznam")->Clear(true);
    ASSERT_TRUE(AddComparisonCoefficient(in, "Poloha v obci"));
    ASSERT_TRUE(AddComparisonCoefficient(in, "Stáří"));
    const double values[2][2] = {{1.15, 0.9}, {0.85, 1.05}};
    for (int r = 0; r < 2; ++r) {
        auto* comparable = new TKaDataClassObject(in->GetListClass("Seznam"));
        comparable->SetString("Nazev", r == 0 ? "byt Na Výsluní" : "byt U Parku");
        comparable->SetDouble("Cena", r == 0 ? 2400000 : 2650000);
        in->GetList("Seznam")->Insert(comparable, 0xFFFF);
        SyncComparableCoefficients(in, comparable);
        for (int k = 0; k < 2; ++k)
            comparable->GetList("Koeficienty")->GetItem(k)->GetInternalData()->SetDouble("Hodnota", values[r][k]);
    }
    Edit();
    ShowPage(review, "Titulní strana");
    frame = ComparisonFrame(ShowPage(review, "Porovnávací metoda"));
    ASSERT_NE(frame, nullptr);
    // Each comparable's values of the coefficients, in order, with their names.
    const auto valuesOf = [](TKaDataObject* input) {
        std::vector<std::string> out;
        TKaList* rows = input->GetList("Seznam");
        for (unsigned short r = 0; r < rows->GetSize(); ++r) {
            TKaList* list = rows->GetItem(r)->GetInternalData()->GetList("Koeficienty");
            for (unsigned short k = 0; k < list->GetSize(); ++k) {
                TKaDataObject* v = list->GetItem(k)->GetInternalData();
                char buf[32];
                std::snprintf(buf, sizeof buf, "%.2f", v->GetDouble("Hodnota"));
                out.push_back(Utf8(v->GetString("Id") + " " + v->GetString("Nazev") + " " + buf));
            }
        }
        return out;
    };
    const std::vector<std::string> given = {"K1 Poloha v obci 1.15", Utf8("K2 Stáří 0.90"), "K1 Poloha v obci 0.85",
                                            Utf8("K2 Stáří 1.05")};
    ASSERT_EQ(valuesOf(frame->DataObject()), given);

    Case c{"Porovnávací metoda: koeficient", "", "", nullptr, nullptr, nullptr,
           "Odstranit 1. koeficient „Poloha v obci“", {}};
    Cut(frame->KaSheet1, 0, c);
    EXPECT_EQ(valuesOf(frame->DataObject()), (std::vector<std::string>{Utf8("K1 Stáří 0.90"), Utf8("K1 Stáří 1.05")}));
    ShowPage(review, "Titulní strana");
    frame = ComparisonFrame(ShowPage(review, "Porovnávací metoda"));
    ASSERT_NE(frame, nullptr);
    Paste(frame->KaSheet1, 0, false, c);
    EXPECT_EQ(valuesOf(frame->DataObject()), given) << "cut and pasted back";

    Copy(frame->KaSheet1, 0, c);
    Paste(frame->KaSheet1, 1, false, c);
    const std::vector<std::string> copied = {"K1 Poloha v obci 1.15", "K2 Poloha v obci 1.15", Utf8("K3 Stáří 0.90"),
                                             "K1 Poloha v obci 0.85", "K2 Poloha v obci 0.85", Utf8("K3 Stáří 1.05")};
    EXPECT_EQ(valuesOf(frame->DataObject()), copied) << "copied and pasted";

    ASSERT_TRUE(SaveWithTheMenu(review));
    review->Window->CloseForm();
    VclTest::ProcessMessages();
    review = Open(file);
    ASSERT_NE(review, nullptr);
    frame = ComparisonFrame(ShowPage(review, "Porovnávací metoda"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(valuesOf(frame->DataObject()), copied) << "reopened";
}

INSTANTIATE_TEST_SUITE_P(EveryList, ListClipboardWalk,
                         ::testing::Range(0, static_cast<int>(ListClipboardWalk::Cases().size())));

}  // namespace
