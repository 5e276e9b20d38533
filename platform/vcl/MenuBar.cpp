// The menu bar over QMenuBar.
#include "platform/vcl/MenuBar.h"

#include <algorithm>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QShortcut>
#include <QTimer>

#include "platform/vcl/Menus.h"
#include "platform/vcl/QtBridge.h"

namespace {

// The widget that had the keys when F10 opened the menus.
QPointer<QWidget> g_focusBeforeMenuKey;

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
    // The key is only shown here; the bar's own shortcuts carry it out.
    QString text = QStringFromAnsi(item->Caption);
    const QKeySequence key = keyOf(item->ShortCut);
    if (!key.isEmpty()) text += QLatin1Char('\t') + key.toString(QKeySequence::NativeText);
    QAction* a = menu->addAction(text);
    a->setEnabled(item->Enabled);
    a->setCheckable(item->Checked);
    a->setChecked(item->Checked);
    // The actions are rebuilt whenever the items change, so the item
    // outlives its action.
    QObject::connect(a, &QAction::triggered, a, [item] { RunGuarded([&] { item->Click(); }); });
  }
}

// The first item with the shortcut, in menu order (an item before its
// sub-items), hidden ones included.
TMenuItem* findShortCut(TMenuItem* parent, TShortCut s) {
  for (int i = 0; i < parent->Count(); ++i) {
    TMenuItem* item = parent->Items(i);
    if (item->ShortCut == s) return item;
    if (TMenuItem* found = findShortCut(item, s)) return found;
  }
  return nullptr;
}

// Clicks the menus above the item (their "menu opens" event) and then the
// item, each only while enabled; false when one of them was disabled.
bool clickPath(TMenuItem* item) {
  if (item->Parent() && !clickPath(item->Parent())) return false;
  if (!item->Enabled) return false;
  item->Click();
  return true;
}

// A shortcut pressed: the item that has it now, as its menus and it are
// now. Opening a menu may hand the shortcut to another item; that one is
// then looked up again.
void runShortCut(TMainMenu* menu, TShortCut s) {
  for (int tries = 0; menu && tries < 4; ++tries) {
    TMenuItem* item = findShortCut(menu->Items(), s);
    if (!item) return;
    if (item->Parent() && !clickPath(item->Parent())) return;
    if (item->ShortCut == s) {
      if (item->Enabled) item->Click();
      return;
    }
  }
}

void collectShortCuts(TMenuItem* parent, std::vector<TShortCut>& keys) {
  for (int i = 0; i < parent->Count(); ++i) {
    TMenuItem* item = parent->Items(i);
    if (item->ShortCut && !keyOf(item->ShortCut).isEmpty() &&
        std::find(keys.begin(), keys.end(), item->ShortCut) == keys.end())
      keys.push_back(item->ShortCut);
    collectShortCuts(item, keys);
  }
}

bool menuBarRegistered = false;
void registerMenuBarClass() {
  if (menuBarRegistered) return;
  menuBarRegistered = true;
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
  registerMenuBarClass();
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

void TMenuBar::WndProc(TMessage& Message) {
  // The arrows are the bar's own while it has the keys (a menu opened by
  // its Alt letter or by F10): they go from menu to menu. Taken as the
  // window's dialog keys instead, they moved the focus among the form's
  // controls and never reached the bar.
  if (Message.Msg == WM_GETDLGCODE) {
    Message.Result = DLGC_WANTARROWS;
    return;
  }
  TWinControl::WndProc(Message);
}

void TMenuBar::InitializePeer() {
  TWinControl::InitializePeer();
  Rebuild();
}

void TMenuBar::Rebuild() {
  auto* bar = qobject_cast<QMenuBar*>(Peer());
  if (!bar) return;
  bar->clear();
  // One shortcut of the form's window per key of any item, shown or not.
  // What it runs is decided when the key is pressed, so an item enabled,
  // disabled or given another key since the bar was built is served as it
  // is then, and two items with one key do not block each other. A rebuild
  // may run from a command started by one of them: those kept stay, those
  // no longer wanted are switched off at once and go later.
  std::vector<TShortCut> keys;
  if (FMenu) collectShortCuts(FMenu->Items(), keys);
  // F10 takes the keyboard to the menus, as in other programs: the first
  // menu that can open opens, the arrows go on from there. An item that has
  // F10 as its own key keeps it.
  constexpr TShortCut kMenuKey = 0x79;  // F10, no modifier
  const bool menuKeyTaken = std::find(keys.begin(), keys.end(), kMenuKey) != keys.end();
  QShortcut* menuKey = nullptr;
  for (QShortcut* old : bar->findChildren<QShortcut*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (old->property("vclMenuKey").toBool()) {
      menuKey = old;
      continue;
    }
    const auto key = static_cast<TShortCut>(old->property("vclShortCut").toUInt());
    const auto kept = std::find(keys.begin(), keys.end(), key);
    if (old->isEnabled() && kept != keys.end()) {
      keys.erase(kept);
      continue;
    }
    old->setEnabled(false);
    old->deleteLater();
  }
  for (TShortCut s : keys) {
    auto* shortcut = new QShortcut(keyOf(s), bar);
    shortcut->setProperty("vclShortCut", static_cast<uint>(s));
    shortcut->setContext(Qt::WindowShortcut);
    shortcut->setAutoRepeat(false);
    QObject::connect(shortcut, &QShortcut::activated, bar, [this, s] {
      if (FMenu) {
        TMainMenu* menu = FMenu;
        RunGuarded([&] { runShortCut(menu, s); });
      }
    });
  }
  if (!menuKey) {
    menuKey = new QShortcut(QKeySequence(Qt::Key_F10), bar);
    menuKey->setProperty("vclMenuKey", true);
    menuKey->setContext(Qt::WindowShortcut);
    menuKey->setAutoRepeat(false);
    QObject::connect(menuKey, &QShortcut::activated, bar, [bar] {
      for (QAction* a : bar->actions())
        if (a->isVisible() && a->isEnabled() && a->menu()) {
          g_focusBeforeMenuKey = QApplication::focusWidget();
          bar->setActiveAction(a);
          return;
        }
    });
  }
  menuKey->setEnabled(!menuKeyTaken);
  if (!FMenu) return;
  TMenuItem* root = FMenu->Items();
  for (int i = 0; i < root->Count(); ++i) {
    TMenuItem* top = root->Items(i);
    if (!top->Visible) continue;
    QMenu* menu = bar->addMenu(QStringFromAnsi(top->Caption));
    menu->setEnabled(top->Enabled);
    fillMenu(menu, top);
    // Once the last menu opened from F10 has closed (Escape, a command
    // chosen), the keys go back to the field that had them.
    QObject::connect(menu, &QMenu::aboutToHide, bar, [bar] {
      QTimer::singleShot(0, bar, [bar] {
        // Menus opened by their Alt letter are the toolkit's own: it
        // gives the keys back itself.
        if (!g_focusBeforeMenuKey || QApplication::activePopupWidget() || !bar->hasFocus()) return;
        QPointer<QWidget> before = g_focusBeforeMenuKey;
        g_focusBeforeMenuKey = nullptr;
        if (before->isVisible() && before->isEnabled())
          before->setFocus(Qt::OtherFocusReason);
      });
    });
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
