// The editor control driven by real key and mouse events: typing, caret
// movement, selection, hidden text, protection, undo, clipboard hooks and
// the message routing a derived control relies on.
#include "EditorTestUtil.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QTemporaryDir>

#include "platform/vcl/QtBridge.h"
#include "platform/win/Codepage.h"

using richedit::afsAutomatic;
using richedit::afsBold;
using richedit::afsHidden;
using richedit::afsItalic;
using richedit::afsProtected;
using richedit::paprKeepN;
using richedit::ppProtectAutomaticText;
using richedit::ppProtectHiddenText;
using richedit::ppProtectProtectedText;
using richedit::TAttr;
using richedit::tkRight;
using richedit::TObjectKind;
using richedit::TParagraph;
using richedit::TPictureFormat;
using richedit::TProtectProp;
using richedit::TProtectProps;
using richedit::TRichDocument;
using richedit::TRichLayout;
using richedit::TRichObject;
using richedit::TWPRichText;
using richedit::TWPUndoStack;
using richedit::TWPViewOptions;
using richedit::wpAutoZoomFullPage;
using richedit::wplayFullLayout;
using richedit::wpShowGridlines;
using richedit::wpShowInvisibleText;
using edtest::EditorFixture;

namespace {

// Copies the attribute at position 0 and adds only the hidden flag, so text inserted with it
// differs from its surroundings in nothing else.
TAttr HiddenAttr(const TRichDocument& d) {
  TAttr a = d.GetAttr(0);
  a.Set(afsHidden, true);
  return a;
}

class WPRichTextTest : public EditorFixture {};

TEST_F(WPRichTextTest, TypingInsertsCharactersAtTheCaretAndFiresOnChange) {
  int changes = 0;
  editor->OnChange = [&](TObject*) { ++changes; };
  Show();
  VclTest::TypeText("Dobry den");
  EXPECT_EQ(Text(), "Dobry den");
  EXPECT_EQ(editor->GetCPPosition(), 9u);
  // Nine characters give at least nine events; the bound is a minimum, so further notifications do
  // not fail the test.
  EXPECT_GE(changes, 9);
  EXPECT_TRUE(editor->Modified());
  // Home and Right put the caret at 1, so X becomes the second character. Backspace then takes the
  // X before the caret and Delete the o behind it, which turns "DXobry den" into "Dbry den".
  VclTest::PressKey(VK_HOME);
  VclTest::PressKey(VK_RIGHT);
  VclTest::TypeText("X");
  EXPECT_EQ(Text(), "DXobry den");
  VclTest::PressKey(VK_BACK);
  VclTest::PressKey(VK_DELETE);
  EXPECT_EQ(Text(), "Dbry den");
  VclTest::PressKey(VK_END);
  VclTest::PressKey(VK_RETURN);
  VclTest::TypeText("dalsi");
  EXPECT_EQ(editor->Document().ParCount(), 2u);
  // Text() writes a paragraph end as \r\n, although the document itself counts it as one position.
  EXPECT_EQ(Text(), "Dbry den\r\ndalsi");
  // Czech characters arrive as code page 1250 bytes.
  VclTest::TypeText("\xe8\xf8");   // čř
  EXPECT_EQ(editor->Document().Par(1).Text(), "dalsi\xe8\xf8");
}

// Keys typed faster than the editor handles them wait in the event queue,
// as they do when an X server delivers them: every one arrives, the accented
// letters (keys whose symbol is not on the keyboard's own key) included.
TEST_F(WPRichTextTest, KeysQueuedFasterThanTheEditorHandlesThemAllArrive) {
  Show();
  const QString typed = QStringFromAnsi("Příliš žluťoučký kůň úpěl ďábelské ódy, ýůé ěščřžýáíé ");
  QString all;
  for (int round = 0; round < 8; ++round) all += typed;
  // The events go straight to the widget that has the focus, so Show() must have run before;
  // without a focused widget there is nothing to post to.
  QWidget* target = QApplication::focusWidget();
  ASSERT_NE(target, nullptr);
  for (QChar ch : all) {
    // A plain letter gets its key code by its distance from A: d gives Key_A + 3. Accented letters
    // and punctuation get Key_unknown, so the editor can tell them only by the event's text.
    const int key = ch == QLatin1Char(' ') ? int(Qt::Key_Space)
                    : ch.isLetter() && ch.unicode() < 0x80 ? int(Qt::Key_A) + (ch.toUpper().unicode() - 'A')
                                                           : int(Qt::Key_unknown);
    // postEvent takes ownership of the event, which is why each one is made with new and not
    // deleted here. Nothing is handled until ProcessMessages runs, so the whole text is queued
    // first.
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, QString(ch)));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch)));
  }
  VclTest::ProcessMessages();
  EXPECT_EQ(QStringFromAnsi(AnsiString(Text())), all);
}

TEST_F(WPRichTextTest, ShiftArrowsAndMouseDragSelect) {
  TRichDocument d;
  d.InsertText(0, "alfa beta gama", d.GetAttr(0));
  editor->SetDocument(d);
  int selChanges = 0;
  editor->OnSelectionChange = [&](TObject*) { ++selChanges; };
  Show();
  VclTest::PressKey(VK_HOME, TShiftState{ssCtrl});
  VclTest::PressKey(VK_RIGHT, TShiftState{ssShift});
  VclTest::PressKey(VK_RIGHT, TShiftState{ssShift});
  EXPECT_EQ(editor->GetSelAsStr(), "al");
  // Ctrl with Shift extends the selection from its present end, 2, to the start of the next word,
  // 5. The space after the word is therefore selected too.
  VclTest::PressKey(VK_RIGHT, TShiftState{ssShift, ssCtrl});
  EXPECT_EQ(editor->GetSelAsStr(), "alfa ");
  EXPECT_GE(selChanges, 3);
  // Typing replaces the selection.
  VclTest::TypeText("A");
  EXPECT_EQ(Text(), "Abeta gama");
  // A drag from the caret rectangle of one position to another's.
  editor->SetCPPosition(1);
  TRect a;
  ASSERT_TRUE(editor->CaretClientRect(a));
  editor->SetCPPosition(5);
  TRect b;
  ASSERT_TRUE(editor->CaretClientRect(b));
  EXPECT_GT(b.left, a.left);
  int y = (a.top + a.bottom) / 2;
  // In "Abeta gama" positions 1 and 5 enclose "beta". One pixel to the right of each caret and
  // halfway down the line keeps both mouse points clear of the edges.
  VclTest::Drag(editor, a.left + 1, y, editor, b.left + 1, y);
  EXPECT_EQ(editor->GetSelAsStr(), "beta");
  // A double click selects the word.
  editor->SetCPPosition(8);
  TRect c;
  ASSERT_TRUE(editor->CaretClientRect(c));
  // Position 8 lies inside "gama", which covers 6 to 9, so the click hits the word itself and not
  // the space before it.
  VclTest::DoubleClick(editor, c.left + 1, (c.top + c.bottom) / 2);
  EXPECT_EQ(editor->GetSelAsStr(), "gama");
}

TEST_F(WPRichTextTest, UpAndDownKeepTheColumnAcrossLines) {
  TRichDocument d;
  d.InsertText(0, "prvni radek\rdruhy radek\rtreti", d.GetAttr(0));
  editor->SetDocument(d);
  Show();
  editor->SetCPPosition(4);
  TRect start;
  ASSERT_TRUE(editor->CaretClientRect(start));
  VclTest::PressKey(VK_DOWN);
  EXPECT_EQ(editor->GetCPPar(), 1);
  VclTest::PressKey(VK_DOWN);
  EXPECT_EQ(editor->GetCPPar(), 2);
  TRect third;
  ASSERT_TRUE(editor->CaretClientRect(third));
  EXPECT_GT(third.top, start.top);
  // The caret can stand only between characters, so it comes as near to the old column as the
  // letters of the line allow; hence the few pixels of tolerance.
  EXPECT_LE(std::abs(third.left - start.left), 6) << "the column is kept";
  VclTest::PressKey(VK_UP);
  VclTest::PressKey(VK_UP);
  // The way back must use the column remembered from the first key, not the place where the caret
  // landed in between, or rounding could end beside position 4.
  EXPECT_EQ(editor->GetCPPosition(), 4u) << "the remembered column leads back";
  VclTest::PressKey(VK_END, TShiftState{ssCtrl});
  // GetCharCount(true) includes the closing paragraph mark, and Ctrl+End stops in front of that
  // mark.
  EXPECT_EQ(editor->GetCPPosition(), editor->GetCharCount(true) - 1);
  EXPECT_TRUE(editor->CaretOnLastLine());
  EXPECT_FALSE(editor->CaretOnFirstLine());
  editor->SetCPPosition(3);
  EXPECT_TRUE(editor->CaretOnFirstLine());
  EXPECT_FALSE(editor->CaretOnLastLine());
}

TEST_F(WPRichTextTest, HiddenTextTakesNoRoomWhenNotShownAndCanBeProtected) {
  TRichDocument d;
  TAttr plain = d.GetAttr(0);
  d.InsertText(0, "ab", plain);
  d.InsertText(1, "SKRYTE", HiddenAttr(d));   // aSKRYTEb
  editor->SetDocument(d);
  Show();
  editor->SetCPPosition(1);
  TRect before;
  ASSERT_TRUE(editor->CaretClientRect(before));
  // The hidden run fills positions 1 to 6, so 7 is the place just behind it. The distance between
  // the carets at 1 and 7 is the width of the run.
  editor->SetCPPosition(7);
  TRect after;
  ASSERT_TRUE(editor->CaretClientRect(after));
  EXPECT_GT(after.left, before.left + 20) << "shown hidden text is laid out";
  editor->SetShowInvisibleText(false);
  // The caret still stands at 7 here, so this measures the place behind the run again before the
  // caret goes back to 1.
  ASSERT_TRUE(editor->CaretClientRect(after));
  editor->SetCPPosition(1);
  ASSERT_TRUE(editor->CaretClientRect(before));
  EXPECT_EQ(after.left, before.left) << "hidden text takes no room";
  // The text is still there.
  EXPECT_EQ(Text(), "aSKRYTEb");
  // Backspace behind invisible hidden text deletes the visible character before it.
  editor->SetCPPosition(8);
  // Position 8 is the end of "aSKRYTEb", so the key takes the b and leaves the hidden run whole.
  VclTest::PressKey(VK_BACK);
  EXPECT_EQ(Text(), "aSKRYTE");
  // Protected hidden text refuses typing inside it and deleting it.
  editor->ProtectedProp << ppProtectHiddenText;
  editor->SetShowInvisibleText(true);
  editor->SetCPPosition(3);
  VclTest::TypeText("x");
  EXPECT_EQ(Text(), "aSKRYTE");
  // The selection holds one plain and two protected characters. The deletion is refused as a
  // whole: the plain a stays as well.
  editor->SetSelection(0, 3);
  VclTest::PressKey(VK_DELETE);
  EXPECT_EQ(Text(), "aSKRYTE");
  // At its edge typing goes on.
  editor->SetCPPosition(0);
  VclTest::TypeText("z");
  EXPECT_EQ(Text(), "zaSKRYTE");
}

TEST_F(WPRichTextTest, EachKindOfSpecialTextIsProtectedByItsOwnSwitch) {
  struct Case {
    uint32_t bit;
    TProtectProp prop;
  } cases[] = {{afsHidden, ppProtectHiddenText}, {afsAutomatic, ppProtectAutomaticText},
               {afsProtected, ppProtectProtectedText}};
  Show();
  // Each round gives the middle of the text one flag and turns on only the switch that belongs to
  // it, so no other switch can account for the refusal.
  for (const Case& c : cases) {
    TRichDocument d;
    TAttr a = d.GetAttr(0);
    d.InsertText(0, "xx", a);
    a.Set(c.bit, true);
    d.InsertText(1, "AUTO", a);   // xAUTOx
    editor->SetDocument(d);
    editor->ProtectedProp = TProtectProps{c.prop};
    // Position 3 of "xAUTOx" lies between U and T, with protected characters on both sides.
    editor->SetCPPosition(3);
    VclTest::TypeText("q");
    VclTest::PressKey(VK_BACK);
    EXPECT_EQ(Text(), "xAUTOx") << c.bit;
    // With the switches off the same key works. The q lands between U and T, which also shows that
    // the refused keys left the caret at 3.
    editor->ProtectedProp = TProtectProps{};
    VclTest::TypeText("q");
    EXPECT_EQ(Text(), "xAUqTOx") << c.bit;
  }
}

TEST_F(WPRichTextTest, UndoTakesTypingBackAsOneStepAndRedoRestoresIt) {
  Show();
  VclTest::TypeText("slovo");
  VclTest::PressKey(VK_RETURN);
  VclTest::TypeText("dalsi");
  EXPECT_TRUE(editor->CanUndo());
  VclTest::PressKey('Z', TShiftState{ssCtrl});
  // Return is a step of its own: the first undo takes back "dalsi", the second the paragraph end,
  // the third "slovo".
  EXPECT_EQ(Text(), "slovo\r\n");
  VclTest::PressKey('Z', TShiftState{ssCtrl});
  EXPECT_EQ(Text(), "slovo");
  VclTest::PressKey('Z', TShiftState{ssCtrl});
  EXPECT_EQ(Text(), "");
  EXPECT_FALSE(editor->CanUndo());
  EXPECT_TRUE(editor->CanRedo());
  VclTest::PressKey('Y', TShiftState{ssCtrl});
  EXPECT_EQ(Text(), "slovo");
  // Redo also puts the caret behind the text it restores, so typing can go on from there.
  EXPECT_EQ(editor->GetCPPosition(), 5u);
  // Moving the caret closes the typing group.
  VclTest::TypeText("ab");
  VclTest::PressKey(VK_LEFT);
  VclTest::TypeText("c");
  // The text is now "slovoacb". Because Left closed the group, this undo removes only the c and
  // leaves "slovoab" for the next one.
  editor->Undo();
  EXPECT_EQ(Text(), "slovoab");
  // EM_UNDO and EM_CANUNDO answer as an edit's.
  EXPECT_EQ(editor->Perform(EM_CANUNDO, 0, 0), 1);
  // The message takes back a and b together, which shows that they were one group, and returns 1
  // for success.
  EXPECT_EQ(editor->Perform(EM_UNDO, 0, 0), 1);
  EXPECT_EQ(Text(), "slovo");
}

TEST_F(WPRichTextTest, AnAttachedUndoStackRecordsUntilDetached) {
  Show();
  TWPUndoStack other;
  // The editor records into the test's own object, so that object has to live until
  // DetachUndoStack.
  editor->AttachUndoStack(&other);
  VclTest::TypeText("ab");
  // Two letters typed in a row make one entry, as they do on the editor's own stack.
  EXPECT_EQ(other.UndoCount(), 1);
  editor->DetachUndoStack();
  EXPECT_FALSE(editor->CanUndo()) << "the own stack saw nothing";
  VclTest::TypeText("c");
  // Typing after the detach goes to the editor's stack again, and the count of the other one stays
  // at 1.
  EXPECT_EQ(other.UndoCount(), 1);
  EXPECT_TRUE(editor->CanUndo());
}

TEST_F(WPRichTextTest, StreamsFilesAndAssignCarryTheText) {
  TRichDocument d;
  TAttr b = d.GetAttr(0);
  b.Set(afsBold, true);
  d.InsertText(0, "tu\xe8n\xfd text", b);
  editor->SetDocument(d);
  TMemoryStream m;
  editor->SaveToStream(&m);
  auto* other = new TWPRichText(form);
  // Saving leaves the stream position behind the written data, so it is set back to the start
  // before loading.
  m.SetPosition(0);
  ASSERT_TRUE(other->LoadFromStream(&m));
  EXPECT_EQ(other->PlainText(), "tu\xe8n\xfd text");
  EXPECT_TRUE(other->Document().GetAttr(0).Has(afsBold));
  auto* third = new TWPRichText(form);
  third->Assign(editor);
  EXPECT_EQ(third->PlainText(), editor->PlainText());
  QTemporaryDir dir;
  AnsiString file = AnsiFromQString(dir.filePath(QStringLiteral("t.rtf")));
  ASSERT_TRUE(editor->SaveToFile(file));
  third->Clear();
  ASSERT_TRUE(third->LoadFromFile(file));
  EXPECT_EQ(third->PlainText(), "tu\xe8n\xfd text");
  // The two load calls differ when the file is missing: LoadFromFile returns false and keeps the
  // old text, while LoadFromFileWithClear, tested below, returns false with the text already
  // emptied.
  EXPECT_FALSE(third->LoadFromFile(AnsiFromQString(dir.filePath(QStringLiteral("missing.rtf")))));
  EXPECT_EQ(third->PlainText(), "tu\xe8n\xfd text") << "a failed load keeps the text";
  third->SetCPPosition(0);
  // InsertFile adds to the text at the caret instead of replacing it, so the same file at position
  // 0 doubles the content.
  ASSERT_TRUE(third->InsertFile(file));
  EXPECT_EQ(third->PlainText(), "tu\xe8n\xfd texttu\xe8n\xfd text");
  EXPECT_FALSE(third->LoadFromFileWithClear(AnsiFromQString(dir.filePath(QStringLiteral("missing.rtf")))));
  EXPECT_EQ(third->PlainText(), "");
}

TEST_F(WPRichTextTest, PicturesAreInsertedSelectedByAClickAndResized) {
  QTemporaryDir dir;
  QString png = dir.filePath(QStringLiteral("foto.png"));
  QImage img(120, 80, QImage::Format_RGB32);
  img.fill(QColor(40, 120, 200));
  ASSERT_TRUE(img.save(png));
  Show();
  VclTest::TypeText("pred ");
  uint32_t ref = editor->InsertPictureFile(AnsiFromQString(png));
  ASSERT_NE(ref, 0u);
  EXPECT_EQ(editor->Document().Object(ref)->name, "foto.png");
  VclTest::TypeText(" za");
  // The picture counts as a single character: five for "pred ", one for the picture and three for
  // " za" make nine.
  EXPECT_EQ(editor->GetCharCount(false), 9u);
  // A file that cannot be found gives reference 0 instead of an object number.
  EXPECT_EQ(editor->InsertPictureFile(AnsiFromQString(dir.filePath(QStringLiteral("chybi.png")))), 0u);
  // A click in the middle of the picture selects it.
  editor->SetCPPosition(5);
  TRect r0;
  ASSERT_TRUE(editor->CaretClientRect(r0));
  // The picture is character 5, so the carets at 5 and 6 stand at its left and right edges and
  // their distance is its width on the screen.
  editor->SetCPPosition(6);
  TRect r1;
  ASSERT_TRUE(editor->CaretClientRect(r1));
  EXPECT_GT(r1.left - r0.left, 60) << "the picture takes its width";
  EXPECT_GT(r0.Height(), 60) << "and its height";
  // The caret is moved away first, so the selection found afterwards can only come from the click.
  editor->SetCPPosition(0);
  VclTest::Click(editor, (r0.left + r1.left) / 2, (r0.top + r0.bottom) / 2);
  ASSERT_NE(editor->SelectedObject(), nullptr);
  // 720 by 480 keeps the 3 to 2 proportion of the 120 by 80 image.
  EXPECT_TRUE(editor->ResizeSelectedObject(720, 480));
  EXPECT_EQ(editor->Document().Object(ref)->widthTw, 720);
  EXPECT_TRUE(edtest::SaveScreen(editor->Peer(), "richedit_picture"));
  editor->Undo();
  // The object is looked up again by its number after the undo, since a pointer taken earlier
  // might no longer be the current one.
  EXPECT_NE(editor->Document().Object(ref)->widthTw, 720);
}

TEST_F(WPRichTextTest, TabTypesATabOrMovesTheFocus) {
  auto* next = new TWPRichText(form);
  next->SetParent(form);
  next->SetBounds(0, 300, 200, 100);
  editor->SetBounds(0, 0, 200, 200);
  Show();
  VclTest::PressKey(VK_TAB);
  EXPECT_EQ(Text(), "\t");
  // With WantTabs off the key adds nothing to the text, which keeps its single tab, and the focus
  // goes on to the next control of the form.
  editor->WantTabs = false;
  VclTest::PressKey(VK_TAB);
  EXPECT_EQ(Text(), "\t");
  EXPECT_TRUE(next->Focused());
}

TEST_F(WPRichTextTest, TabWalksTheCellsOfATable) {
  Show();
  // The first argument is the number of columns, the second the number of rows: two cells side by
  // side, with the caret in the first.
  editor->AddTable(2, 1);
  VclTest::TypeText("a");
  VclTest::PressKey(VK_TAB);
  EXPECT_EQ(editor->GetColNumberInRow(), 1);
  VclTest::TypeText("b");
  VclTest::PressKey(VK_TAB);
  EXPECT_EQ(editor->GetTableRowCount(), 2) << "a new row after the last cell";
  // Rows and columns are numbered from 0, so the caret is now in the first cell of the second row.
  EXPECT_EQ(editor->GetRowNumberInTable(), 1);
  EXPECT_EQ(editor->GetColNumberInRow(), 0);
  VclTest::PressKey(VK_TAB, TShiftState{ssShift});
  EXPECT_EQ(editor->GetRowNumberInTable(), 0);
  // Going back into a cell selects its content, so typing there would replace the b.
  EXPECT_EQ(editor->GetSelAsStr(), "b");
  EXPECT_EQ(editor->Document().Par(0).Text(), "a");
}

TEST_F(WPRichTextTest, ModifiedFlagAndRightClickReachTheirEvents) {
  int modified = 0;
  editor->OnChangeModified = [&](TObject*) { ++modified; };
  // The start value lies outside the four characters of text, so a handler that is not called
  // cannot pass for position 2.
  uint32_t rightPos = 999;
  editor->OnMouseDownRight = [&](TObject*, TMouseButton b, TShiftState, int, int, uint32_t pos) {
    if (b == mbRight) rightPos = pos;
  };
  Show();
  VclTest::TypeText("abc");
  EXPECT_EQ(modified, 1) << "only the first change of the flag";
  editor->SetModified(false);
  // Clearing the flag is a change too and fires the event; the next typed character sets the flag
  // again and makes it three.
  EXPECT_EQ(modified, 2);
  VclTest::TypeText("d");
  EXPECT_EQ(modified, 3);
  editor->SetCPPosition(2);
  TRect r;
  ASSERT_TRUE(editor->CaretClientRect(r));
  VclTest::Click(editor, r.left + 1, (r.top + r.bottom) / 2, mbRight);
  EXPECT_EQ(rightPos, 2u);
}

TEST_F(WPRichTextTest, ReadOnlyAndOverwriteModes) {
  TRichDocument d;
  d.InsertText(0, "abcd", d.GetAttr(0));
  editor->SetDocument(d);
  Show();
  editor->SetReadOnly(true);
  VclTest::TypeText("x");
  VclTest::PressKey(VK_DELETE);
  EXPECT_EQ(Text(), "abcd");
  editor->SetReadOnly(false);
  editor->SetCPPosition(1);
  VclTest::PressKey(VK_INSERT);
  EXPECT_FALSE(editor->Inserting());
  // From position 1 the X and Y replace b and c, and the caret stops at 3 in front of the d.
  VclTest::TypeText("XY");
  EXPECT_EQ(Text(), "aXYd");
  // Z replaces the d. For W there is no character left before the paragraph end, so it is added.
  VclTest::TypeText("ZW");
  EXPECT_EQ(Text(), "aXYZW") << "at the paragraph end overwrite appends";
}

TEST_F(WPRichTextTest, ADerivedControlSeesAndMayConsumeKeyMessages) {
  struct TProbeEditor : public TWPRichText {
    using TWPRichText::TWPRichText;
    std::vector<UINT> seen;
    void WndProc(TMessage& m) override {
      // The message is noted before it is passed on, so swallowed characters are recorded as well.
      if (m.Msg == WM_KEYDOWN || m.Msg == WM_CHAR || m.Msg == WM_SETFOCUS || m.Msg == WM_KILLFOCUS)
        seen.push_back(m.Msg);
      // Returning without the base class call keeps the character out of the text. Its WM_KEYDOWN
      // has gone through before, so consuming one message does not consume the other.
      if (m.Msg == WM_CHAR && m.WParam == 'q') return;   // swallowed
      TWPRichText::WndProc(m);
    }
  };
  auto* probe = new TProbeEditor(form);
  probe->SetParent(form);
  probe->SetBounds(0, 0, 300, 200);
  // The fixture's editor moves below the probe so that the two do not overlap; it is needed later
  // as the control that takes the focus away.
  editor->SetBounds(0, 210, 300, 200);
  VclTest::ShowAndActivate(form);
  probe->SetFocus();
  VclTest::ProcessMessages();
  VclTest::TypeText("aqb");
  EXPECT_EQ(probe->Document().PlainText(), "ab");
  EXPECT_NE(std::find(probe->seen.begin(), probe->seen.end(), WM_SETFOCUS), probe->seen.end());
  EXPECT_NE(std::find(probe->seen.begin(), probe->seen.end(), WM_KEYDOWN), probe->seen.end());
  editor->SetFocus();
  VclTest::ProcessMessages();
  // The loss of the focus has to be the last message recorded, after the keys typed before it.
  EXPECT_EQ(probe->seen.back(), static_cast<UINT>(WM_KILLFOCUS));
}

TEST_F(WPRichTextTest, WordCompletionAndNewParagraphHooks) {
  int newPars = 0;
  std::string lastWord;
  editor->NewParCreatedEvent = [&](TObject*) { ++newPars; };
  // The hook runs before the ending character is inserted and gets it by reference. That lets it
  // change the character, and GetCPWord still returns the finished word.
  editor->AfterCompleteWordEvent = [&](TObject* s, char& key) {
    auto* e = static_cast<TWPRichText*>(s);
    lastWord = e->GetCPWord();
    if (lastWord == "m2" && key == ' ') {
      // Expands a shortcut and swallows nothing.
      uint32_t start;
      e->GetCPWord(&start);
      // The start and the two characters of "m2" are selected so that the insertion replaces them.
      // The space in key is left alone and follows, which gives "metr ".
      e->SetSelection(start, 2);
      e->InsertTextAtCP("metr");
    }
    if (key == '!') key = '?';
  };
  Show();
  VclTest::TypeText("m2 ");
  EXPECT_EQ(Text(), "metr ");
  VclTest::TypeText("ano!");
  EXPECT_EQ(Text(), "metr ano?");
  // The word is taken when its ending character arrives, so "ano" comes without the exclamation
  // mark that the hook has turned into a question mark.
  EXPECT_EQ(lastWord, "ano");
  VclTest::PressKey(VK_RETURN);
  EXPECT_EQ(newPars, 1);
}

TEST_F(WPRichTextTest, ClipboardHooksSeeWhatIsCopiedAndPasted) {
  TRichDocument d;
  d.InsertText(0, "jedna\rdva", d.GetAttr(0));
  editor->SetDocument(d);
  Show();
  bool refuseCopy = true;
  editor->OnBeforeCopyEvent = [&](TObject*, bool& doIt) { doIt = !refuseCopy; };
  // A known text goes onto the clipboard first; finding it there after Ctrl+C proves that the
  // refused copy wrote nothing.
  QApplication::clipboard()->setText(QStringLiteral("puvodni"));
  editor->SelectAll();
  VclTest::PressKey('C', TShiftState{ssCtrl});
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("puvodni"));
  refuseCopy = false;
  VclTest::PressKey('C', TShiftState{ssCtrl});
  EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("text/rtf")));
  size_t pastedPars = 0;
  // The hook receives the pasted content as a parsed document before it enters the text, so it can
  // inspect it and still refuse it.
  editor->OnBeforePasteEvent = [&](TObject*, bool& doIt, TRichDocument& pasted) {
    pastedPars = pasted.ParCount();
    doIt = true;
  };
  // Ctrl+End drops the selection; with everything still selected, the paste would replace the text
  // instead of adding to it.
  VclTest::PressKey(VK_END, TShiftState{ssCtrl});
  VclTest::PressKey('V', TShiftState{ssCtrl});
  EXPECT_EQ(pastedPars, 2u);
  // The first pasted paragraph continues the one the caret stands in, so "dva" and "jedna" join on
  // one line.
  EXPECT_EQ(Text(), "jedna\r\ndvajedna\r\ndva");
  // Cut asks its own hook; a refused cut leaves the text.
  editor->OnBeforeCutEvent = [&](TObject*, bool& doIt) { doIt = false; };
  editor->SetSelection(0, 5);
  editor->Perform(WM_CUT, 0, 0);
  EXPECT_EQ(Text(), "jedna\r\ndvajedna\r\ndva");
  // An empty hook counts as consent. The selection has outlived the refused cut, so the same
  // message now removes "jedna" and leaves its paragraph empty.
  editor->OnBeforeCutEvent = nullptr;
  editor->Perform(WM_CUT, 0, 0);
  EXPECT_EQ(Text(), "\r\ndvajedna\r\ndva");
  // Plain text pastes with the caret's attribute, line ends as paragraphs.
  QApplication::clipboard()->setText(QStringLiteral("x\ny"));
  // The caret stands in the emptied first paragraph, so nothing that was there before joins the y.
  editor->SetCPPosition(0);
  editor->Perform(WM_PASTE, 0, 0);
  EXPECT_EQ(editor->Document().Par(0).Text(), "x");
  EXPECT_EQ(editor->Document().Par(1).Text(), "y");
}

TEST_F(WPRichTextTest, FindAndReplaceFollowCaseAndWholeWords) {
  TRichDocument d;
  d.InsertText(0, "Dům a dům\rdomek DŮM", d.GetAttr(0));
  editor->SetDocument(d);
  // The flags after the start position are case, whole words and backwards. The word stands at 0,
  // 6 and 16, the paragraph end counting as one position. Matching case skips the capital at 0 and
  // finds 6, a search from 7 goes on to 16, and backwards from 16 it returns to 6. "dom" as a
  // whole word fails because it occurs only within "domek".
  EXPECT_EQ(editor->FindText("dům", 0), 0);
  EXPECT_EQ(editor->FindText("dům", 0, true), 6);
  EXPECT_EQ(editor->FindText("dům", 7), 16);
  EXPECT_EQ(editor->FindText("dom", 0, false, true), -1);
  EXPECT_EQ(editor->FindText("dům", 16, false, false, true), 6);
  EXPECT_EQ(editor->ReplaceAll("dům", "byt"), 3);
  EXPECT_EQ(Text(), "byt a byt\r\ndomek byt");
  // The three replacements form one undo step.
  editor->Undo();
  EXPECT_EQ(Text(), "Dům a dům\r\ndomek DŮM");
}

TEST_F(WPRichTextTest, AttributesGoToTheSelectionOrTheTypingAttribute) {
  TRichDocument d;
  d.InsertText(0, "tucne", d.GetAttr(0));
  editor->SetDocument(d);
  Show();
  editor->SetSelection(0, 3);
  // With a selection only its characters change: positions 0 to 2 become bold and 3 does not.
  editor->ToggleStyle(afsBold);
  EXPECT_TRUE(editor->Document().GetAttr(0).Has(afsBold));
  EXPECT_FALSE(editor->Document().GetAttr(3).Has(afsBold));
  editor->SetCPPosition(5);
  // Without a selection the style is kept for the next typed character. The k at 5 gets it, and
  // the text already there stays as it was.
  editor->ToggleStyle(afsItalic);
  VclTest::TypeText("k");
  EXPECT_TRUE(editor->Document().GetAttr(5).Has(afsItalic));
  EXPECT_FALSE(editor->Document().GetAttr(4).Has(afsItalic));
  editor->SetSelection(0, 6);
  editor->SetFontName("Times New Roman");
  EXPECT_EQ(editor->Document().FontName(editor->Document().GetAttr(2).font), "Times New Roman");
}

TEST_F(WPRichTextTest, TablesGrowShrinkAndJoinCells) {
  Show();
  int32_t t = editor->AddTable(2, 2);
  EXPECT_GT(t, 0);
  EXPECT_TRUE(editor->InTable());
  EXPECT_EQ(editor->GetTableColCount(), 2);
  EXPECT_EQ(editor->GetTableRowCount(), 2);
  VclTest::TypeText("A");
  EXPECT_TRUE(editor->InsertColumn(true));
  EXPECT_EQ(editor->GetTableColCount(), 3);
  EXPECT_TRUE(editor->InsertRow(true));
  EXPECT_EQ(editor->GetTableRowCount(), 3);
  // The new row goes below the current one and takes the caret along, so DeleteRow removes just
  // that row again.
  EXPECT_EQ(editor->GetRowNumberInTable(), 1);
  EXPECT_TRUE(editor->DeleteRow());
  EXPECT_EQ(editor->GetTableRowCount(), 2);
  editor->SetCPPosition(0);
  // The caret is in the first cell, which is joined with its neighbour, so the row counts one
  // column less until SplitCell divides it again.
  EXPECT_TRUE(editor->CombineCells());
  EXPECT_EQ(editor->GetTableColCount(), 2);
  EXPECT_TRUE(editor->SplitCell());
  EXPECT_EQ(editor->GetTableColCount(), 3);
  // Each of these cells holds one paragraph, so paragraph 1 begins the second cell.
  editor->SetCPPosition(editor->Document().ParStart(1));
  EXPECT_EQ(editor->GetColNumberInRow(), 1);
  EXPECT_TRUE(editor->DeleteColumn());
  EXPECT_EQ(editor->GetTableColCount(), 2);
  EXPECT_EQ(editor->Document().Par(0).Text(), "A");
  // The layout places the cells of a row side by side.
  const TRichLayout& l = editor->Layout();
  // Two rows of two columns give at least four cells; the check must stop the test before cells 0
  // and 1 are read.
  ASSERT_GE(l.Page(0).cells.size(), 4u);
  EXPECT_LT(l.Page(0).cells[0].x, l.Page(0).cells[1].x);
  EXPECT_EQ(l.Page(0).cells[0].y, l.Page(0).cells[1].y);
}

TEST_F(WPRichTextTest, TabStopsAndParagraphFormatGoToTheSelectedParagraphs) {
  TRichDocument d;
  d.InsertText(0, "a\tb\rc", d.GetAttr(0));
  editor->SetDocument(d);
  editor->SelectAll();
  // The selection reaches into both paragraphs, so each gets the tab stop. The same call with true
  // as its last argument removes it again.
  EXPECT_TRUE(editor->SetTabPos(2835, tkRight));
  EXPECT_EQ(editor->Document().ParTabs(0).size(), 1u);
  EXPECT_EQ(editor->Document().ParTabs(1).size(), 1u);
  EXPECT_TRUE(editor->SetTabPos(2835, tkRight, true));
  EXPECT_TRUE(editor->Document().ParTabs(0).empty());
  // Setting the caret drops the selection, so the paragraph settings that follow reach paragraph 0
  // only.
  editor->SetCPPosition(0);
  editor->SetParKeepNext(true);
  editor->Set_ParSpacing(120, 360, 240, true);
  EXPECT_TRUE(editor->Document().Par(0).fmt.Has(paprKeepN));
  EXPECT_EQ(editor->Document().Par(0).fmt.lineSpacing, 360);
  EXPECT_FALSE(editor->Document().Par(1).fmt.Has(paprKeepN));
}

TEST_F(WPRichTextTest, SpellCheckMarksTheWordsTheHookRejects) {
  std::vector<std::string> asked;
  // A result of 1 marks the word as wrong and 0 accepts it. The list shows which words were asked
  // about, and in what order.
  editor->OnSpellCheckWord = [&](TObject*, const std::string& w, int& res) {
    asked.push_back(w);
    res = w == "chiba" ? 1 : 0;
  };
  Show();
  // A word is checked once a separator ends it; the space at the end is needed for "chiba" to be
  // asked about.
  VclTest::TypeText("dobra chiba ");
  EXPECT_EQ(asked, (std::vector<std::string>{"dobra", "chiba"}));
  EXPECT_TRUE(editor->IsMisspelled("chiba"));
  EXPECT_FALSE(editor->IsMisspelled("dobra"));
  EXPECT_TRUE(edtest::SaveScreen(editor->Peer(), "richedit_spelling"));
  editor->ClearSpellMarks();
  EXPECT_FALSE(editor->IsMisspelled("chiba"));
  // The list is emptied so that the count below covers only the words SpellCheckAll asks for. They
  // are asked about again although both were checked while typing.
  asked.clear();
  editor->SpellCheckAll();
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_TRUE(editor->IsMisspelled("chiba"));
}

TEST_F(WPRichTextTest, ReplacingEverythingLeavesOneParagraph) {
  TRichDocument d;
  d.InsertText(0, "a\rb\rc", d.GetAttr(0));
  // The table goes in at paragraph index 1, so the selection to be replaced runs across cells as
  // well as plain paragraphs.
  d.AddTable(1, 2, 2);
  editor->SetDocument(d);
  Show();
  VclTest::PressKey('A', TShiftState{ssCtrl});
  VclTest::TypeText("x");
  EXPECT_EQ(Text(), "x");
  VclTest::PressKey('A', TShiftState{ssCtrl});
  VclTest::PressKey(VK_DELETE);
  EXPECT_EQ(Text(), "");
  // An empty text still has its closing paragraph mark, which cannot be deleted, so the count
  // including marks is 1 and not 0.
  EXPECT_EQ(editor->GetCharCount(true), 1u);
  // There is nothing to delete and nowhere to go, so these keys must leave the caret at 0 and must
  // not add undo steps.
  VclTest::PressKey(VK_BACK);
  VclTest::PressKey(VK_DELETE);
  VclTest::PressKey(VK_LEFT);
  VclTest::PressKey(VK_UP);
  VclTest::PressKey(VK_NEXT);
  EXPECT_EQ(editor->GetCPPosition(), 0u);
  // Two steps lead back: the deletion of the x and the typing that replaced everything. A step
  // recorded by the idle keys in between would leave the old paragraphs missing.
  editor->Undo();
  editor->Undo();
  EXPECT_EQ(editor->Document().ParCount(), d.ParCount());
}

TEST_F(WPRichTextTest, EditorRendersToAScreenshot) {
  TRichDocument d;
  TAttr a = d.GetAttr(0);
  d.InsertText(0, "Znalecký posudek\rTento text je obyčejný, ", a);
  TAttr b = a;
  b.Set(afsBold, true);
  // CharCount(true) - 1 is the position in front of the last paragraph mark, so each of these
  // insertions adds to the end of the text.
  d.InsertText(d.CharCount(true) - 1, "tento tučný", b);
  TAttr h = a;
  h.Set(afsHidden, true);
  d.InsertText(d.CharCount(true) - 1, " [skrytý příkaz]", h);
  TAttr w = a;
  w.font = static_cast<uint16_t>(d.GetFontNr("Wingdings", 2));
  // The paragraph end is inserted with the plain attribute, apart from the symbol font used by the
  // characters after it.
  d.InsertText(d.CharCount(true) - 1, "\r", a);
  d.InsertText(d.CharCount(true) - 1, "\xfd", w);
  d.InsertText(d.CharCount(true) - 1, " ano ", a);
  d.InsertText(d.CharCount(true) - 1, "\xa8", w);
  d.InsertText(d.CharCount(true) - 1, " ne", a);
  d.AddTable(d.ParCount(), 3, 2);
  editor->SetDocument(d);
  editor->SetViewOptions(TWPViewOptions{wpShowInvisibleText, wpShowGridlines});
  Show();
  editor->SetSelection(0, 8);
  EXPECT_TRUE(edtest::SaveScreen(form->Peer(), "richedit_normal"));
  editor->SetLayoutMode(wplayFullLayout);
  editor->SetAutoZoom(wpAutoZoomFullPage);
  EXPECT_TRUE(edtest::SaveScreen(form->Peer(), "richedit_fulllayout"));
}

}  // namespace

namespace {

// Random editing through the editor's keys and operations: the incremental
// layout always equals a layout made from scratch, and nothing breaks.
TEST_F(WPRichTextTest, RandomEditingKeepsTheIncrementalLayoutExact) {
  TRichDocument d;
  std::string text;
  for (int i = 0; i < 30; ++i) text += "Odstavec " + std::to_string(i) + " s nejakym textem, ktery se zalomi.\r";
  d.InsertText(0, text, d.GetAttr(0));
  d.AddTable(10, 3, 2);
  editor->SetDocument(d);
  Show();
  // The seed is fixed, so every run draws the same numbers and the step named in a failure can be
  // reached again.
  uint32_t seed = 12345;
  auto rnd = [&](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    // The unsigned product wraps at 32 bits as intended. The low eight bits are dropped because in
    // such a generator they repeat after short periods; the lowest one simply alternates, which
    // would make rnd(2) predictable.
    return (seed >> 8) % n;
  };
  for (int step = 0; step < 600; ++step) {
    // Read anew in each step because the edits change it. It includes the closing paragraph mark,
    // so it is at least 1 and rnd never divides by zero.
    uint32_t count = editor->GetCharCount(true);
    switch (rnd(14)) {
      case 0: editor->SetCPPosition(rnd(count)); break;
      // The length is drawn without regard to the start, so a selection may be asked for that runs
      // past the end of the text.
      case 1: editor->SetSelection(rnd(count), rnd(40)); break;
      case 2: VclTest::TypeText("ab c"); break;
      case 3: VclTest::PressKey(VK_RETURN); break;
      case 4: VclTest::PressKey(VK_BACK); break;
      case 5: VclTest::PressKey(VK_DELETE); break;
      case 6: VclTest::PressKey(VK_DOWN, rnd(2) ? TShiftState{ssShift} : TShiftState()); break;
      case 7: editor->Undo(); break;
      case 8: editor->Redo(); break;
      case 9: editor->ToggleStyle(afsBold); break;
      case 10:
        // Numbers are drawn only inside a table, so the rest of the sequence depends on where the
        // caret is: a change in the editor's behaviour can alter all later steps.
        if (editor->InTable()) {
          if (rnd(2)) editor->InsertRow(true);
          else editor->InsertColumn(rnd(2) != 0);
        }
        break;
      case 11:
        if (editor->InTable()) {
          if (rnd(2)) editor->SplitCell();
          else editor->CombineCells();
        }
        break;
      case 12: editor->SetParNewPage(rnd(2) != 0); break;
      case 13:
        editor->CopyToClipboard();
        VclTest::PressKey('V', TShiftState{ssCtrl});
        break;
    }
    ASSERT_LT(editor->GetCPPosition(), editor->GetCharCount(true) + 1);
    // A full layout of the whole document is costly, so it is compared in every twentieth step
    // only, 30 times in 600 steps.
    if (step % 20 == 0) {
      const TRichLayout& inc = editor->Layout();
      TRichLayout fresh(&editor->Document());
      fresh.Update();
      // The page counts come first: the loop over the pages below uses the count of the fresh
      // layout as an index into the other one.
      ASSERT_EQ(fresh.PageCount(), inc.PageCount()) << "step " << step;
      for (size_t p = 0; p < editor->Document().ParCount(); ++p) {
        ASSERT_EQ(fresh.ParLayout(p).lines.size(), inc.ParLayout(p).lines.size()) << "step " << step << " par " << p;
        // Heights are floating point sums, so they are compared with the tiny tolerance of
        // ASSERT_DOUBLE_EQ and not bit by bit.
        ASSERT_DOUBLE_EQ(fresh.ParLayout(p).height, inc.ParLayout(p).height) << "step " << step << " par " << p;
      }
      for (int pg = 0; pg < fresh.PageCount(); ++pg) ASSERT_EQ(fresh.PageStart(pg), inc.PageStart(pg));
    }
  }
}

}  // namespace

namespace {

// A PNG of the given size in pixels.
QImage Picture(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  // A new QImage has undefined pixels until it is filled.
  image.fill(Qt::darkGreen);
  return image;
}

}  // namespace

// A picture on the clipboard is pasted as a picture: the hook may refuse it,
// rename it or keep its size; otherwise one wider than the text is scaled
// to the text's width, its proportions kept.
TEST_F(WPRichTextTest, PastedPicturesPassTheirHookAndFitTheText) {
  Show();
  // The width between the margins, in the same unit as a picture's widthTw, so the two can be
  // compared directly.
  const int32_t textWidth =
      editor->Header().pageWidth - editor->Header().marginLeft - editor->Header().marginRight;
  // Three outcomes: the hook refuses the picture, accepts it under a new name and lets it be
  // scaled, or accepts it and keeps its size.
  struct Case {
    bool abort, keepSize;
    const char* name;
    bool inserted;
  } cases[] = {{true, false, "", false}, {false, false, "foto", true}, {false, true, "", true}};
  for (const Case& c : cases) {
    editor->Clear();
    int calls = 0;
    // The hook refers to this round's calls and c, which end with the round, so it has to be
    // replaced before the next paste.
    editor->OnBeforePasteImage = [&](TObject* sender, TRichObject& picture, std::string& name, bool& noAdjust,
                                     bool& abort) {
      ++calls;
      EXPECT_EQ(sender, editor);
      EXPECT_EQ(picture.format, TPictureFormat::Png);
      name = c.name;
      noAdjust = c.keepSize;
      abort = c.abort;
    };
    QApplication::clipboard()->setImage(Picture(2000, 1000));
    editor->Perform(WM_PASTE, 0, 0);
    EXPECT_EQ(calls, 1);
    const TRichObject* pic = nullptr;
    const TParagraph& par = editor->Document().Par(0);
    // A picture hangs on a character through the object number in its attribute. The paragraph is
    // searched until one of them leads to an object of the picture kind; in the refused case none
    // does.
    for (uint32_t i = 0; i < par.Length() && !pic; ++i)
      if (const TRichObject* o = editor->Document().Object(par.AttrAt(i).object))
        pic = o->kind == TObjectKind::Picture ? o : nullptr;
    ASSERT_EQ(pic != nullptr, c.inserted) << c.abort;
    if (!pic) continue;
    EXPECT_EQ(pic->name, c.name);
    if (c.keepSize) {
      EXPECT_GT(pic->widthTw, textWidth);
    } else {
      // The image is 2000 by 1000 pixels, so at the full text width its height must be half of
      // that width.
      EXPECT_EQ(pic->widthTw, textWidth);
      EXPECT_EQ(pic->heightTw, textWidth / 2);
    }
  }
  // Read-only text takes no picture and asks nobody.
  int calls = 0;
  // The clipboard still holds the picture of the last round, so only the read-only state can keep
  // the hook from being called.
  editor->OnBeforePasteImage = [&](TObject*, TRichObject&, std::string&, bool&, bool&) { ++calls; };
  editor->Clear();
  editor->SetReadOnly(true);
  editor->Perform(WM_PASTE, 0, 0);
  EXPECT_EQ(calls, 0);
  editor->SetReadOnly(false);
}

// Scrolling reports each direction by its own event, once per change; a
// spell check of the whole text announces itself before the first word.
TEST_F(WPRichTextTest, ScrollingAndTheSpellCheckReachTheirEvents) {
  TRichDocument d;
  std::string text;
  // Two hundred lines make the text far taller than the control, so there is room to scroll to
  // 120.
  for (int i = 0; i < 200; ++i) text += "radek textu posudku " + std::to_string(i) + "\r";
  d.InsertText(0, text, d.GetAttr(0));
  editor->SetDocument(d);
  Show();
  int x = 0, y = 0;
  editor->OnXPosChanged = [&](TObject*) { ++x; };
  editor->OnYPosChanged = [&](TObject*) { ++y; };
  editor->SetYOffset(120);
  // The same offset a second time is no change and must not fire the event again, so y stays at 1.
  editor->SetYOffset(120);
  editor->SetXOffset(15);
  EXPECT_EQ(y, 1);
  EXPECT_EQ(x, 1);
  std::vector<std::string> order;
  editor->OnStartSpellCheck = [&](TObject*, int mode) { order.push_back("start " + std::to_string(mode)); };
  editor->OnSpellCheckWord = [&](TObject*, const std::string& word, int& res) {
    // Only the first two entries matter, the start event and the first word; the many words after
    // them are not recorded.
    if (order.size() < 2) order.push_back(word);
    res = 0;
  };
  editor->SpellCheckAll();
  EXPECT_EQ(order, (std::vector<std::string>{"start 0", "radek"}));
}

TEST_F(WPRichTextTest, SavingDoesNotFollowALinkPlantedBesideTheFile) {
  // This local control hides the fixture's member of the same name, so the test works on an editor
  // of its own that is not shown.
  auto* editor = new TWPRichText(form);
  TRichDocument d;
  d.InsertText(0, "text", d.GetAttr(0));
  editor->SetDocument(d);
  QTemporaryDir dir;
  QString victim = dir.filePath(QStringLiteral("cizi.txt"));
  {
    // The inner block closes the file at its end, so its content is on the disk before the save
    // begins.
    QFile v(victim);
    ASSERT_TRUE(v.open(QIODevice::WriteOnly));
    v.write("keep");
  }
  QString rtf = dir.filePath(QStringLiteral("t.rtf"));
  // The link stands at the target's name with .tmp added and points to the other file. Writing
  // through it would overwrite "keep".
  ASSERT_TRUE(QFile::link(victim, rtf + QStringLiteral(".tmp")));
  ASSERT_TRUE(editor->SaveToFile(AnsiFromQString(rtf)));
  QFile v(victim);
  ASSERT_TRUE(v.open(QIODevice::ReadOnly));
  EXPECT_EQ(v.readAll(), QByteArray("keep"));
  auto* back = new TWPRichText(form);
  // The text must also be readable under the requested name, so a save that merely left the other
  // file alone would not be enough.
  ASSERT_TRUE(back->LoadFromFile(AnsiFromQString(rtf)));
  EXPECT_EQ(back->PlainText(), "text");
}
