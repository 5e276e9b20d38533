// The main window's document, window and closing commands.
#include "shell/FMainWindow.h"

void TFMainWindow::New(TObject*) {}
void TFMainWindow::BNewQZClick(TObject*) {}
void TFMainWindow::BNewDocClick(TObject*) {}
void TFMainWindow::FotoEditor1Click(TObject*) {}
void TFMainWindow::Open(TObject*) {}
void TFMainWindow::Save(TObject*) {}
void TFMainWindow::SaveAs(TObject*) {}
bool TFMainWindow::SaveDocument(TKaDocument*) { return false; }
bool TFMainWindow::SaveDocumentAs(TKaDocument*) { return false; }
void TFMainWindow::BSouborClick(TObject*) {}
void TFMainWindow::MRUItemClick(TObject*) {}
void TFMainWindow::EndClick(TObject*) {}
void TFMainWindow::Kaskada(TObject*) {}
void TFMainWindow::Dlazdice(TObject*) {}
void TFMainWindow::Usporadat(TObject*) {}
void TFMainWindow::Okno1Click(TObject*) {}
void TFMainWindow::InstallConfigHooks() {}
void TFMainWindow::EnableRichTextTools(TFMainWindow*, TWinControl*) {}
void TFMainWindow::DisableRichTextTools(TFMainWindow*, TWinControl*) {}
void TFMainWindow::UpdateStatusBar(TFMainWindow*, TStatusRecord&) {}
void TFMainWindow::KaStatusBar1DrawPanel(TStatusBar*, TStatusPanel*, const TRect&) {}
void TFMainWindow::KaStatusBar1MouseDown(TObject*, TMouseButton, TShiftState, int, int) {}
void TFMainWindow::KaUndoStack1Change(TObject*) {}
void TFMainWindow::FormCloseQuery(TObject*, bool& CanClose) { CanClose = true; }
void TFMainWindow::FormClose(TObject*, TCloseAction& Action) { Action = caFree; }
void TFMainWindow::AutoSave(TObject*) {}
