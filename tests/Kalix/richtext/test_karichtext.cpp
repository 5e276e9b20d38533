// The data-bound rich text driven as a user drives it: reading and writing
// the bound item, one undo step per edit, typing rules (superscript units,
// quotes), the Ctrl-key table, closing a library form, reverting outside
// one, and merge fields.
#include "RichTextFixture.h"

#include <QMenu>

#include <cstdio>

#include "Kalix/controls/KaPageControl.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"

using richedit::afsBold;
using richedit::afsHidden;
using richedit::afsItalic;
using richedit::afsSub;
using richedit::afsSuper;
using richedit::afsUnderline;
using richedit::atfFont;
using richedit::atfSize;
using richedit::paJustify;
using richedit::PlainTextToDocument;
using richedit::TAttr;
using richedit::TMergeContents;
using richedit::TObjectKind;
using richedit::TPlainTextOptions;
using richedit::TRichDocument;
using richedit::TRtfReader;
using richedit::wpGrayTables;
using richedit::wplayNormal;
using richedit::wplayPageGap;
using richedit::wpShowCR;
using richedit::wpShowTAB;

namespace {

// Two rich text items serve the two controls, and the string item serves the case of a binding to
// the wrong type. The entry with a null name ends the table.
DataItem rtItems[] = {
    {"Popis", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},
    {"Druhy", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},
    {"Jmeno", DT_STRING, 0, 0, 0, 1, nullptr},
    {nullptr},
};

// Looks at the attributes of the single character at pos, not at a selection or at the typing
// style.
bool HasStyle(const TKaRichText* r, uint32_t pos, uint32_t bits) { return r->Document().GetAttr(pos).Has(bits); }

}  // namespace

TKaDataClass DC_RT_TEST("DC_RT_TEST", 0, rtItems);

TEST_F(RichTextFixture, TheItemIsReadOnLoadAndWrittenOnFocusLossAsOneUndoStep)
{
    Show();
    EXPECT_EQ(rt->Document().PlainText(), "Původní text");
    EXPECT_EQ(rt->Tag, 0x30100);
    Focus(rt);
    EXPECT_EQ(rt->Status(), msEdited);
    // The count with true includes the closing paragraph break, so one less is the place after the
    // last letter: "Původní text" counts 13, and the caret goes to 12.
    rt->Editor()->SetCPPosition(rt->GetCharCount(true) - 1);
    Type(" a doplněk");
    EXPECT_EQ(Item("Popis"), "Původní text");  // not yet written
    Focus(field);
    EXPECT_EQ(Item("Popis"), "Původní text a doplněk");
    EXPECT_EQ(rt->Status(), msInactive);
    // The ten typed characters make one step, because the item is written once, when the focus
    // leaves, and not per key.
    ASSERT_EQ(stack->UndoList().size(), 1u);
    EXPECT_STREQ(stack->UndoList()[0].Description, "Změna textového editoru");
    // Undo changes the item; the messages are processed before the control is compared, so that it
    // has had the chance to read the item again.
    stack->Undo();
    VclTest::ProcessMessages();
    EXPECT_EQ(Item("Popis"), "Původní text");
    EXPECT_EQ(rt->Document().PlainText(), "Původní text");
    stack->Redo();
    VclTest::ProcessMessages();
    EXPECT_EQ(Item("Popis"), "Původní text a doplněk");
    // Visiting the text without changing it records nothing.
    size_t steps = stack->UndoList().size();
    Focus(rt);
    Focus(field);
    EXPECT_EQ(stack->UndoList().size(), steps);
}

TEST_F(RichTextFixture, SetDataOnAPathWithoutARichTextItemWritesNothing)
{
    Show();
    // The string gets a value first, so that a wrongly accepted write would show as a changed name
    // and not just as a return value.
    data->SetString("Jmeno", TKaString("Novák"));
    rt->SetReference("Jmeno");
    EXPECT_FALSE(rt->SetData(nullptr, sopWrite));
    EXPECT_STREQ(data->GetString("Jmeno").c_str(), "Novák");
    rt->SetReference("Neni");
    EXPECT_FALSE(rt->SetData(nullptr, sopWrite));
    rt->SetReference("");
    EXPECT_FALSE(rt->SetData(nullptr, sopWrite));
    // Back on the rich text item the same call succeeds, which shows that the refusals came from
    // the path and not from the state of the control.
    rt->SetReference("Popis");
    EXPECT_TRUE(rt->SetData(nullptr, sopWrite));
}

TEST_F(RichTextFixture, SuperscriptUnitsRaiseOnlyTheDigitAfterM)
{
    Show();
    struct Case {
        const char* typed;
        int raised;  // position of the raised digit, -1 none
    } cases[] = {{"m2 ", 1}, {"m3,", 1}, {"m22 ", -1}, {"m2x", -1}, {"5 m2.", 3}};
    // The digit is raised only when a space or punctuation follows. In "m22 " a second digit
    // follows and in "m2x" a letter, so nothing is raised. In "5 m2." the digit stands at position
    // 3, behind "5", the space and "m".
    for (const Case& c : cases) {
        rt->Editor()->Clear();
        Focus(rt);
        // UnitState is static and survives Clear, so a half-recognised unit from the case before
        // would otherwise influence this one.
        TKaRichText::UnitState = 0;
        Type(c.typed);
        std::string text = rt->Document().PlainText();
        EXPECT_EQ(text, c.typed);
        // Each position is checked, so a raised "m" or a raised closing character fails as well as
        // a digit left on the line.
        for (uint32_t i = 0; i < text.size(); ++i)
            EXPECT_EQ(HasStyle(rt, i, afsSuper), static_cast<int>(i) == c.raised) << c.typed << " at " << i;
    }
}

TEST_F(RichTextFixture, StraightQuotesAlternateAcrossControls)
{
    Show();
    rt->Editor()->Clear();
    rt2->Editor()->Clear();
    Focus(rt);
    Type("\"a\"");
    Focus(rt2);
    Type("\"b");
    // The quotes are the Windows-1250 codes for the low opening and the high closing mark. The
    // literal is split because "a" and "b" are hex digits and would otherwise be read as part of
    // the escape. After a complete pair in the first control, the second one starts with an
    // opening mark again.
    EXPECT_EQ(rt->Document().PlainText(), "\x84" "a\x94");
    EXPECT_EQ(rt2->Document().PlainText(), "\x84" "b");
}

TEST_F(RichTextFixture, TheCtrlKeyTableHolds)
{
    Show();
    rt->Editor()->Clear();
    Focus(rt);
    Type("abcd");
    Press('A', Ctrl());
    // Select all includes the closing paragraph break: 5 for "abcd".
    EXPECT_EQ(rt->Editor()->SelLength(), rt->GetCharCount(true));
    struct Case {
        Word key;
        uint32_t bit;
    } toggles[] = {{'B', afsBold}, {'I', afsItalic}, {'U', afsUnderline}, {'Q', afsHidden},
                   {'D', afsSub},  {'H', afsSuper},  {'S', afsSuper}};
    // Each key is pressed twice and compared with the state before, so the text is back to its old
    // style for the next key. H and S both switch superscript, which works only because each
    // restores it.
    for (const Case& c : toggles) {
        bool before = HasStyle(rt, 1, c.bit);
        Press(c.key, Ctrl());
        EXPECT_NE(HasStyle(rt, 1, c.bit), before) << static_cast<char>(c.key);
        Press(c.key, Ctrl());
        EXPECT_EQ(HasStyle(rt, 1, c.bit), before) << static_cast<char>(c.key);
    }
    // No control character came into the text.
    EXPECT_EQ(rt->Document().PlainText(), "abcd");
    // Ctrl+T: a tab at the caret.
    rt->Editor()->SetCPPosition(2);
    Press('T', Ctrl());
    EXPECT_EQ(rt->Document().PlainText(), "ab\tcd");
    // Ctrl+W: all formatting marks on, then all off.
    Press('W', Ctrl());
    EXPECT_TRUE(rt->ViewOptions().Contains(wpShowCR));
    EXPECT_TRUE(rt->ViewOptions().Contains(wpShowTAB));
    Press('W', Ctrl());
    EXPECT_FALSE(rt->ViewOptions().Contains(wpShowCR));
    EXPECT_FALSE(rt->ViewOptions().Contains(wpGrayTables));
    // Ctrl+M: the default font on the whole text, the caret kept.
    rt->Editor()->SetCPPosition(3);
    TAttr big;
    // Font and size are set directly in the document, bypassing the editor's keys. The size counts
    // half points, so 40 is 20 pt, and positions 0 to 5 cover the whole of "ab\tcd".
    big.font = static_cast<uint16_t>(rt->DocumentMutable().GetFontNr("Courier New"));
    big.size = 40;
    rt->DocumentMutable().SetAttr(0, 5, big, atfFont | atfSize);
    Press('M', Ctrl());
    EXPECT_EQ(rt->Document().GetAttr(1).font, rt->Document().DefaultFont());
    EXPECT_EQ(rt->GetCPPosition(), 3u);
}

TEST_F(RichTextFixture, CtrlEnterAndEscapeCloseALibraryFormThroughItsCloseQuery)
{
    for (Word key : {Word(VK_RETURN), Word(VK_ESCAPE)}) {
        // A successful close destroys the form, so each key needs a fixture of its own, set up and
        // torn down by hand within the loop.
        SetUp();
        int asked = 0;
        form->OnCloseQuery = [&](TObject*, bool& canClose) {
            ++asked;
            // The counter is raised before the comparison: 1 > 1 refuses the first query, 2 > 1
            // allows the second.
            canClose = asked > 1;  // the first query refuses
        };
        Show();
        Focus(rt);
        Type("x");
        // Enter closes only together with Ctrl, while Escape is pressed alone.
        TShiftState sh = key == VK_RETURN ? Ctrl() : TShiftState();
        Press(key, sh);
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(form->Visible());
        // Taken while the form still exists. The weak pointer can later tell that the form is gone
        // without touching freed memory.
        std::weak_ptr<int> alive = form->AliveToken();
        Press(key, sh);
        EXPECT_EQ(asked, 2);
        VclTest::ProcessMessages();
        EXPECT_TRUE(alive.expired());  // closed and released
        // The pointer is cleared only if the form is really gone; if closing failed, TearDown
        // still has a form to clean up.
        if (alive.expired()) form = nullptr;
        TearDown();
    }
    SetUp();  // for the fixture's own TearDown
}

namespace {

// Derived directly from TForm and not from TKaForm, so Escape has no library form to close and has
// to revert the text instead.
class TPlainHost : public TForm {
public:
    explicit TPlainHost(TComponent* owner) : TForm(owner) { SetBounds(80, 80, 500, 300); }
};

}  // namespace

TEST_F(RichTextFixture, OutsideALibraryFormEscapeRevertsTheEdit)
{
    auto* host = CreateComponent<TPlainHost>(nullptr);
    auto* frame = new TKaFrame(host);
    frame->SetParent(host);
    frame->SetBounds(0, 0, 480, 280);
    // The frame supplies the data here, since the plain host has none to offer; the rich text
    // finds "Popis" through its frame.
    frame->SetDataObjects(data.get(), nullptr);
    auto* r = new TKaRichText(frame);
    r->SetParent(frame);
    r->SetBounds(10, 10, 300, 100);
    r->SetReference("Popis");
    VclTest::ShowAndActivate(host);
    // The item is read explicitly before typing, so the text that Escape must bring back is known.
    r->GetData();
    Focus(r);
    r->Editor()->SetCPPosition(0);
    Type("XYZ");
    EXPECT_EQ(r->Document().PlainText(), "XYZPůvodní text");
    Press(VK_ESCAPE);
    EXPECT_EQ(r->Document().PlainText(), "Původní text");
    EXPECT_TRUE(host->Visible());
    delete host;
    VclTest::ProcessMessages();
}

TEST_F(RichTextFixture, MergeFieldsShowNamesOrValuesAndStoreValues)
{
    // Returning true means that the handler supplied the contents; for another name it returns
    // false and gives none.
    rt->OnMailMergeGetText = [](TObject*, const std::string& name, TMergeContents& c) {
        if (name != "Jmeno") return false;
        c.text = "Novák";
        return true;
    };
    Show();
    rt->Editor()->Clear();
    Focus(rt);
    Type("Pan ");
    rt->InsertFieldAtCP("Jmeno");
    Type(" souhlasí.");
    TPlainTextOptions visible;
    // Plain text includes hidden characters by default. The two forms together show what is in the
    // document and what the user sees: the field's opening bracket is hidden, its closing one is
    // not.
    visible.includeHidden = false;
    EXPECT_EQ(rt->Document().PlainText(), "Pan [Jmeno] souhlasí.");
    EXPECT_EQ(rt->Document().PlainText(visible), "Pan Jmeno] souhlasí.");
    rt->SetFieldViewMode(vmValues);
    // The value replaces the visible part "Jmeno]" together with its closing bracket, while the
    // hidden "[" stays in the document. That is why the item stored below reads "Pan [Novák
    // souhlasí.".
    EXPECT_EQ(rt->Document().PlainText(visible), "Pan Novák souhlasí.");
    EXPECT_FALSE(rt->Editor()->ShowInvisibleText());
    rt->SetFieldViewMode(vmNames);
    EXPECT_EQ(rt->Document().PlainText(visible), "Pan Jmeno] souhlasí.");
    // The item takes the values while the view shows the names.
    Focus(field);
    // Leaving the control stores the value and not the field name, although the view is on names;
    // afterwards the view must show the names again, as the next line checks.
    EXPECT_EQ(Item("Popis"), "Pan [Novák souhlasí.");
    EXPECT_EQ(rt->Document().PlainText(visible), "Pan Jmeno] souhlasí.");
}

TEST_F(RichTextFixture, APasteResetsTheWholeTextToTheDefaultFontAndJustifies)
{
    Show();
    rt->Editor()->SetDefaultFont("Arial", 10);
    TAttr a;
    a.font = static_cast<uint16_t>(rt->DocumentMutable().GetFontNr("Times New Roman"));
    a.size = 40;
    rt->DocumentMutable().SetAttr(0, 5, a, atfFont | atfSize);
    rt->Editor()->ReformatAll();
    Focus(rt);
    TRichDocument pasted = PlainTextToDocument("vloženo");
    // The tag is put on the pasted text so that its removal can be seen below; without it a parID
    // of 0 would prove nothing.
    pasted.ParMutable(0).fmt.parID = 7;
    rt->Editor()->SetCPPosition(0);
    rt->Editor()->PasteDocument(pasted);
    // The test calls the reset itself after the paste. It works on the whole text, so the old
    // words that were set to 20 pt Times New Roman change too, not only the pasted ones.
    rt->ResetToDefaultFont();
    // Adding 1 on the left leaves out the closing paragraph break and avoids the wrap-around that
    // subtracting from an unsigned count of 0 would give.
    for (uint32_t i = 0; i + 1 < rt->GetCharCount(true); ++i) {
        EXPECT_EQ(rt->Document().FontName(rt->Document().GetAttr(i).font), "Arial");
        EXPECT_EQ(rt->Document().GetAttr(i).size, 20);
    }
    for (size_t p = 0; p < rt->Document().ParCount(); ++p) {
        EXPECT_EQ(rt->Document().Par(p).fmt.align, paJustify);
        EXPECT_EQ(rt->Document().Par(p).fmt.parID, 0u);  // pasted tags are dropped
    }
    // With rfNever the same call must leave the text alone, so the size of 40 half points stays.
    rt->ResetFontInRTFMode = rfNever;
    rt->DocumentMutable().SetAttr(0, 3, a, atfFont | atfSize);
    rt->ResetToDefaultFont();
    EXPECT_EQ(rt->Document().GetAttr(0).size, 40);
}

// What the valuer types into an empty field is stored in the report's body
// font (Arial 10 pt), so that it prints as the text around it.
TEST_F(RichTextFixture, TextTypedIntoAnEmptyFieldTakesTheReportsBodyFont)
{
    Show();
    // The item has to be empty at the start, since otherwise the font could come from text already
    // stored there.
    ASSERT_EQ(rttest::PlainOf(data->GetRichText("Druhy")), "");
    Focus(rt2);
    Type("Nový text");
    Focus(field);
    TKaRichTextStorage* stored = data->GetRichText("Druhy");
    ASSERT_EQ(rttest::PlainOf(stored), "Nový text");
    TRichDocument d;
    // The stored form is parsed into a fresh document, so the checks below see what was saved and
    // not what the control happens to display.
    TRtfReader::ReadStored(stored->GetStoredForm(), d);
    // Nine positions, one for each character of "Nový text".
    for (uint32_t i = 0; i < 9; ++i) {
        EXPECT_EQ(d.FontName(d.GetAttr(i).font), "Arial") << i;
        EXPECT_EQ(d.GetAttr(i).size, 20) << i;   // half points
    }
}

TEST_F(RichTextFixture, EnterAtTheEndOfATaggedParagraphLeavesTheTagBehind)
{
    Show();
    rt->Editor()->Clear();
    Focus(rt);
    Type("Nadpis");
    // The tag is set after the typing and directly in the document, so that Enter is the only step
    // that can carry it over or leave it behind.
    rt->DocumentMutable().ParMutable(0).fmt.parID = 4;
    Press(VK_RETURN);
    Type("text");
    ASSERT_EQ(rt->Document().ParCount(), 2u);
    EXPECT_EQ(rt->Document().Par(0).fmt.parID, 4u);
    EXPECT_EQ(rt->Document().Par(1).fmt.parID, 0u);
}

TEST_F(RichTextFixture, TheFormWithItsRichTextsRendersToAPicture)
{
    Show();
    SetItem("Druhy", "Druhý text: m2 a „uvozovky”.");
    // Setting the item does not by itself fill the control here, so it is told to read the item
    // before the picture is taken.
    rt2->GetData();
    rt->SetLayoutMode(wplayNormal);
    VclTest::ProcessMessages();
    EXPECT_TRUE(rttest::SaveScreen(form->Peer(), "karichtext_form"));
}

TEST_F(RichTextFixture, AltArrowsTurnThePagesOfThePageControlAround)
{
    auto* pages = new TKaPageControl(form);
    pages->SetParent(form);
    pages->SetBounds(420, 10, 200, 200);
    TTabSheet* sheets[3];
    // The loop variable is a reference to the pointer, so that the new sheets are stored in the
    // array and sheets[1] can be used as a parent below.
    for (auto*& s : sheets) {
        s = new TTabSheet(form);
        s->SetPageControl(pages);
    }
    auto* r = new TKaRichText(form);
    r->SetParent(sheets[1]);
    r->SetBounds(5, 5, 150, 100);
    // Starting on the middle sheet leaves exactly one step to the right; the second press then
    // shows that the last page does not wrap to the first.
    pages->SetActivePageIndex(1);
    Show();
    Focus(r);
    Press(VK_RIGHT, TShiftState() << ssAlt);
    EXPECT_EQ(pages->ActivePageIndex(), 2);
    Press(VK_RIGHT, TShiftState() << ssAlt);  // already the last: nothing
    EXPECT_EQ(pages->ActivePageIndex(), 2);
}

TEST_F(RichTextFixture, MouseEventsOfTheControl)
{
    int clicks = 0, downs = 0;
    rt->OnClick = [&](TObject*) { ++clicks; };
    rt->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++downs; };
    Show();
    // The click goes to the inner editor, yet the handlers sit on the outer control. Each must be
    // called exactly once, and the focus belongs to the editor.
    VclTest::Click(rt->Editor(), 30, 10);
    VclTest::ProcessMessages();
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(VclTest::FocusedControl(), rt->Editor());
}

TEST_F(RichTextFixture, PastedRtfNeverActsOnFieldsOrObjects)
{
    Show();
    rt->Editor()->Clear();
    Focus(rt);
    const char* rtf =
        "{\\rtf1\\ansi {\\field{\\*\\fldinst INCLUDETEXT \"/etc/hostname\"}{\\fldrslt text}} "
        "{\\field{\\*\\fldinst INCLUDEPICTURE \"http://127.0.0.1:9/a.png\" \\\\d}{\\fldrslt obr}} "
        "{\\field{\\*\\fldinst HYPERLINK \"http://127.0.0.1:9/\"}{\\fldrslt odkaz}} "
        "{\\object\\objemb{\\*\\objclass Package}{\\*\\objdata 0105000002}{\\result OLE}}}";
    // The three fields and the object carry both an instruction or data and a ready-made result.
    // Only the results may become text; the targets named in the instructions are not loaded.
    ASSERT_TRUE(rt->Editor()->InsertRtfAtCP(rtf));
    EXPECT_EQ(rt->Document().PlainText(), "text obr odkaz OLE");
    // Nothing but the kept field instructions: no picture, no object.
    for (uint32_t pos = 0; pos + 1 < rt->GetCharCount(true); ++pos)
        if (uint32_t ref = rt->Document().GetAttr(pos).object)
            EXPECT_EQ(rt->Document().Object(ref)->kind, TObjectKind::RtfGroup);
}

TEST_F(RichTextFixture, LayoutModeAndSelectionEventsFireOnlyOnChanges)
{
    int layouts = 0, selects = 0, unselects = 0;
    rt->OnSetLayoutMode = [&](TObject*) { ++layouts; };
    rt->OnSelect = [&](TObject*) { ++selects; };
    rt->OnUnselect = [&](TObject*) { ++unselects; };
    Show();
    // Setting the mode it already has must not raise the event; only the real change after it
    // counts.
    rt->SetLayoutMode(rt->LayoutMode());
    EXPECT_EQ(layouts, 0);
    rt->SetLayoutMode(wplayPageGap);
    EXPECT_EQ(layouts, 1);
    rt->SetLayoutMode(wplayNormal);
    Focus(rt);
    rt->Editor()->SetCPPosition(0);
    // The first press creates the selection and the second only extends it from one character to
    // two, so OnSelect is called once. The plain arrow key afterwards drops the selection and
    // causes the single OnUnselect.
    Press(VK_RIGHT, TShiftState() << ssShift);
    Press(VK_RIGHT, TShiftState() << ssShift);
    EXPECT_EQ(selects, 1);
    EXPECT_EQ(unselects, 0);
    Press(VK_RIGHT);
    EXPECT_EQ(unselects, 1);
    // The field view set to the mode it has merges nothing.
    int merges = 0;
    // The handler only counts. A field is inserted next, so an unnecessary merge would have
    // something to ask for and would show in the counter.
    rt->OnMailMergeGetText = [&](TObject*, const std::string&, TMergeContents&) {
        ++merges;
        return false;
    };
    rt->InsertFieldAtCP("X");
    rt->SetFieldViewMode(vmNames);
    EXPECT_EQ(merges, 0);
}

TEST_F(RichTextFixture, KeptFootnotesAndCommentsTakeNoRoomInTheView)
{
    Show();
    const char* rtf =
        "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\plain\\f0 Úvod"
        "{\\super \\chftn{\\*\\footnote \\chftn\\pard\\plain Poznámka}} dál"
        "{\\*\\atnid Z}{\\*\\atnauthor Znalec}\\chatn{\\*\\annotation\\pard\\plain Komentář}.\\par}";
    ASSERT_TRUE(rt->SetRtfText(rtf));
    TRichDocument plain = PlainTextToDocument("Úvod dál.");
    // The same font is copied over, because the carets can stand equally far right only if the
    // visible letters have the same widths.
    plain.SetFont(0, rt->Document().Font(0));
    rt2->Editor()->SetDocument(plain);
    VclTest::ProcessMessages();
    // The caret after the last letter stands where it stands in the same text without them.
    TRect a, b;
    // Position counts differ between the two texts, as the kept notes take up positions, so each
    // caret is placed from the end of its own text.
    rt->Editor()->SetCPPosition(rt->GetCharCount(true) - 1);
    rt2->Editor()->SetCPPosition(rt2->GetCharCount(true) - 1);
    ASSERT_TRUE(rt->Editor()->CaretClientRect(a));
    ASSERT_TRUE(rt2->Editor()->CaretClientRect(b));
    EXPECT_EQ(a.left, b.left);
    EXPECT_TRUE(rttest::SaveScreen(form->Peer(), "karichtext_kept_rtf"));
    // Written back with them.
    std::string out = rt->RtfText();
    // The notes take no room on the screen but are still part of the document, so saving must not
    // lose them.
    EXPECT_NE(out.find("\\footnote"), std::string::npos);
    EXPECT_NE(out.find("\\annotation"), std::string::npos);
}

namespace {

// Global because the events fire while the form is being created, before the test holds a pointer
// through which it could install a handler of its own.
int gDefaultTexts = 0;

// Both controls are bound and given their handlers in the constructor, so they are complete before
// the form's loading reads the items. No width or height is set, which lets the test see the
// control's default size.
class TDescForm : public TKaForm {
public:
    explicit TDescForm(TComponent* owner) : TKaForm(owner)
    {
        SetBounds(60, 60, 400, 300);
        Popis = new TKaRichText(this);
        Popis->SetParent(this);
        Popis->SetReference("Popis");
        Druhy = new TKaRichText(this);
        Druhy->SetParent(this);
        Druhy->SetTop(150);
        Druhy->SetReference("Druhy");
        for (TKaRichText* r : {Popis, Druhy})
            r->OnSetDefaultText = [](TObject*) { ++gDefaultTexts; };
    }
    TKaRichText* Popis;
    TKaRichText* Druhy;
};

}  // namespace

TEST_F(RichTextFixture, LoadingReadsTheItemAndAnnouncesAnItemStillAtItsDefault)
{
    // The counter outlives a test, so it starts again from zero.
    gDefaultTexts = 0;
    // Must come before the creation: the form takes the pending data while it is being made, and
    // its rich texts read their items then.
    SetPendingFormData(data.get(), nullptr);
    auto* f = CreateComponent<TDescForm>(nullptr);
    EXPECT_EQ(f->Popis->Document().PlainText(), "Původní text");
    EXPECT_EQ(gDefaultTexts, 1);  // "Druhy" was never written
    EXPECT_EQ(f->Popis->Width(), 121);
    EXPECT_EQ(f->Popis->Height(), 161);
    delete f;
}

// The pack's properties and events the control republishes reach its inner
// editor: what is set on the control is the editor's, and the editor's
// events call the handlers set on the control.
TEST_F(RichTextFixture, ForwardedPropertiesAndEventsAreTheInnerEditors)
{
    int x = 0, y = 0, spell = 0, picture = 0;
    rt->SetOnXPosChanged([&](TObject*) { ++x; });
    rt->SetOnYPosChanged([&](TObject*) { ++y; });
    rt->SetOnStartSpellCheck([&](TObject*, int) { ++spell; });
    // Setting abort stops the paste after the handler has been called, so the counter rises while
    // no picture goes into the text.
    rt->SetOnBeforePasteImage([&](TObject*, richedit::TRichObject&, std::string&, bool&, bool& abort) {
        ++picture;
        abort = true;
    });
    rt->SetPrintHeader([](TObject*, TCanvas*, int, int, int, int, int, int) {});
    EXPECT_TRUE(static_cast<bool>(rt->Editor()->PrintHeader));
    // Only the header was set; the empty footer shows that the two are forwarded separately.
    EXPECT_FALSE(static_cast<bool>(rt->Editor()->PrintFooter));
    rt->SetXOffset(7);
    rt->SetYOffset(9);
    // One offset is read from the editor and the other from the control, so both directions of the
    // forwarding are covered. The two values differ so that mixing up X and Y would be noticed.
    EXPECT_EQ(rt->Editor()->XOffset(), 7);
    EXPECT_EQ(rt->YOffset(), 9);
    rt->Editor()->SpellCheckAll();
    // The length is given explicitly, so the string has exactly eight bytes. They hold no image,
    // which is enough because the handler aborts the paste.
    richedit::TRichObject png = richedit::MakePicture(std::string("\x89PNG\r\n\x1a\n", 8), "png");
    png.format = richedit::TPictureFormat::Png;
    rt->Editor()->PastePicture(png);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 1);
    EXPECT_EQ(spell, 1);
    EXPECT_EQ(picture, 1);
    rt->SetInserting(false);
    EXPECT_FALSE(rt->Editor()->Inserting());
    // A null handler takes the old one away. The offset still changes, to 3, but the counter stays
    // at 1.
    rt->SetOnXPosChanged(nullptr);
    rt->SetXOffset(3);
    EXPECT_EQ(x, 1);
}
