/*
 * Runs Qt's colour dialog modally, starting from Color, and changes Color only on acceptance.
 */
#include "platform/vcl/ColorDialog.h"

#include <QColorDialog>

std::function<void(QDialog*)> TColorDialog::ShowHook;

bool TColorDialog::Execute()
{
  QColorDialog dlg;
  dlg.setObjectName(QStringLiteral("colorDialog"));
  dlg.setWindowTitle(QStringLiteral("Barva"));
  // System colours must be resolved to plain RGB before their components are read.
  TColor rgb = ColorToRGB(Color);
  dlg.setCurrentColor(QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)));
  if (ShowHook) ShowHook(&dlg);
  if (dlg.exec() != QDialog::Accepted) return false;
  QColor c = dlg.selectedColor();
  if (!c.isValid()) c = dlg.currentColor();
  Color = RGB(c.red(), c.green(), c.blue());
  return true;
}
