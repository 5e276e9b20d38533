// The menu bar over QMenuBar.
#include "platform/vcl/MenuBar.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "platform/vcl/Menus.h"
#include "platform/vcl/QtBridge.h"

namespace {

QKeySequence keyOf(TShortCut s) {
  if (!s) return QKeySequence();
  const int vk = s & 0xFF;
  int key = 0;
  if (vk >= 0x70 && vk <= 0x7B)
    key = Qt::Key_F1 + (vk - 0x70);
  else if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
    key = vk;
  else if (vk == 0x2E)
    key = Qt::Key_Delete;
  else if (vk == 0x2D)
    key = Qt::Key_Insert;
  else
    return QKeySequence();
  int mods = 0;
  if (s & 0x2000) mods |= Qt::SHIFT;
  if (s & 0x4000) mods |= Qt::CTRL;
  if (s & 0x8000) mods |= Qt::ALT;
  return QKeySequence(key | mods);
}

void fillMenu(QMenu* menu, TMenuItem* parent) {
  menu->clear();
  for (int i = 0; i < parent->Count(); ++i) {
    TMenuItem* item = parent->Items(i);
    if (!item->Visible) continue;
    if (item->IsLine()) {
      menu->addSeparator();
      continue;
    }
    if (item->Count() > 0) {
      QMenu* sub = menu->addMenu(QStringFromAnsi(item->Caption));
      sub->setEnabled(item->Enabled);
      fillMenu(sub, item);
      continue;
    }
    QAction* a = menu->addAction(QStringFromAnsi(item->Caption));
    a->setEnabled(item->Enabled);
    a->setCheckable(item->Checked);
    a->setChecked(item->Checked);
    a->setShortcut(keyOf(item->ShortCut));
    a->setShortcutContext(Qt::WindowShortcut);
    // The actions are rebuilt whenever the items change, so the item
    // outlives its action.
    QObject::connect(a, &QAction::triggered, a, [item] { RunGuarded([&] { item->Click(); }); });
  }
}

bool registered = false;
void registerClass() {
  if (registered) return;
  registered = true;
  TPeerClass cls;
  cls.Native = true;
  cls.Create = [](TWinControl*, const TCreateParams&, QWidget* parent) -> QWidget* {
    auto* bar = new QMenuBar(parent);
    bar->setNativeMenuBar(false);
    return bar;
  };
  RegisterPeerClass("MENUBAR", cls);
}

}  // namespace

TMenuBar::TMenuBar(TComponent* AOwner) : TWinControl(AOwner) {
  registerClass();
  SetBounds(0, 0, 300, 22);
  SetAlign(alTop);
}

void TMenuBar::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  Params.WinClassName = "MENUBAR";
  Params.Style &= ~WS_TABSTOP;
}

void TMenuBar::SetMenu(TMainMenu* menu) {
  if (FMenu) FMenu->RemoveFreeNotification(this);
  FMenu = menu;
  if (FMenu) FMenu->FreeNotification(this);
  Rebuild();
}

void TMenuBar::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FMenu) {
    FMenu = nullptr;
    Rebuild();
  }
}

void TMenuBar::InitializePeer() {
  TWinControl::InitializePeer();
  Rebuild();
}

void TMenuBar::Rebuild() {
  auto* bar = qobject_cast<QMenuBar*>(Peer());
  if (!bar) return;
  bar->clear();
  if (!FMenu) return;
  TMenuItem* root = FMenu->Items();
  for (int i = 0; i < root->Count(); ++i) {
    TMenuItem* top = root->Items(i);
    if (!top->Visible) continue;
    QMenu* menu = bar->addMenu(QStringFromAnsi(top->Caption));
    menu->setEnabled(top->Enabled);
    fillMenu(menu, top);
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, top] {
      RunGuarded([&] {
        if (top->OnClick) top->OnClick(top);
        fillMenu(menu, top);
      });
    });
  }
  const int h = bar->sizeHint().height();
  if (h > 0 && h != Height()) SetHeight(h);
}

void TMenuBar::OpenMenu(TMenuItem* topItem) {
  if (!topItem) return;
  if (topItem->OnClick) topItem->OnClick(topItem);
  Rebuild();
}
