#include "platform/vcl/FormIcon.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QWidget>

#include "platform/vcl/Forms.h"
#include "platform/vcl/MDI.h"
#include "platform/vcl/QtBridge.h"
#include "platform/win/Codepage.h"

void SetFormIcon(TCustomForm* form, const TBitmap& picture)
{
    if (!form) return;
    form->HandleNeeded();
    QWidget* w = PeerWidget(form);
    if (!w) return;
    const QImage& image = picture.Image();
    const QIcon icon = image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
    w->setWindowIcon(icon);
    // The frame of an MDI child window draws its own title bar.
    if (QWidget* frame = MDIFrameOf(w)) frame->setWindowIcon(icon);
}

bool GetFormIcon(const TCustomForm* form, TBitmap* picture)
{
    QWidget* w = form ? PeerWidget(form) : nullptr;
    if (!w || !picture || !w->testAttribute(Qt::WA_SetWindowIcon)) return false;
    const QIcon icon = w->windowIcon();
    if (icon.isNull()) return false;
    const QList<QSize> sizes = icon.availableSizes();
    const QSize size = sizes.isEmpty() ? QSize(16, 16) : sizes.first();
    picture->Image() = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
    picture->Transparent = false;
    return !picture->Image().isNull();
}

bool SetProgramIcon(const AnsiString& fileName)
{
    EnsureQtApplication();
    const QIcon icon(QString::fromStdString(Cp1250ToUtf8(fileName.str())));
    if (icon.isNull() || icon.availableSizes().isEmpty()) return false;
    QApplication::setWindowIcon(icon);
    // Frames made before take it too, unless their window has its own.
    for (QWidget* w : QApplication::allWidgets()) {
        auto* frame = qobject_cast<QMdiSubWindow*>(w);
        if (!frame) continue;
        QWidget* inner = frame->widget();
        if (!inner || !inner->testAttribute(Qt::WA_SetWindowIcon)) frame->setWindowIcon(icon);
    }
    return true;
}
