/*
 * Builds small interface parts for the tool windows: image lists drawn at run time, buttons, menu
 * items, a text limit and window icons. Pictures are painted in code on a white ground, and
 * MakeToolPicture turns that white into transparency. Controls get the owner passed in, which
 * frees them.
 */
#include "tools/ToolControls.h"

#include "Kalix/controls/KaBars.h"
#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaControlMake.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaStringEdit.h"
#include "platform/vcl/FormIcon.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Icons.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "shell/ShellIcons.h"

TImageList* MakeToolImages(TComponent* owner, std::initializer_list<TToolPicture> pictures)
{
    auto* list = new TImageList(owner);
    list->SetWidth(16);
    list->SetHeight(16);
    // Each entry adds exactly one image, so an image's index equals its position in the list.
    for (const TToolPicture& p : pictures) {
        TBitmap bmp;
        bmp.SetSize(16, 16);
        TCanvas* c = bmp.Canvas();
        // A null or empty mark still yields a plain white tile, which keeps the later indexes in
        // place.
        const bool empty = !p.Mark || !*p.Mark;
        c->Brush()->SetColor(empty ? clWhite : p.Color);
        c->FillRect(Rect(0, 0, 16, 16));
        if (!empty) {
            c->Font()->SetColor(clWhite);
            c->Font()->SetSize(8);
            c->Font()->SetStyle(TFontStyles() << fsBold);
            // A mark of one byte starts at x = 4 to look centred; a longer one starts at x = 1 to
            // fit.
            c->TextOut(p.Mark[1] ? 1 : 4, 1, p.Mark);
        }
        list->Add(&bmp, nullptr);
    }
    return list;
}

TKaButton* MakeToolButton(TComponent* owner, TWinControl* parent, const char* name, const char* caption,
                          const char* hint, int x, int y, int w, std::function<void()> click)
{
    TKaButton* b = kacontrols::Make<TKaButton>(owner, parent, name, x, y, w, 26);
    b->SetCaption(caption);
    b->Hint = hint;
    // An empty hint turns the tooltip off; the hint must not be null.
    b->ShowHint = *hint != 0;
    b->OnClick = [click = std::move(click)](TObject*) { click(); };
    return b;
}

TMenuItem* AddToolMenuItem(TComponent* owner, TKaPopupMenu* menu, const char* caption, std::function<void()> click)
{
    auto* item = new TMenuItem(owner);
    item->Caption = caption;
    item->OnClick = [click = std::move(click)](TObject*) { click(); };
    menu->Items()->Add(item);
    return item;
}

void LimitToolText(TKaStringEdit* edit)
{
    edit->OnValidate = [](TObject*, const TKaString& value, TKaString& message, bool& ok) {
        // 255 characters pass, 256 are refused with the message.
        if (value.Length() > 255) {
            message = "Text může mít nejvýše 255 znaků.";
            ok = false;
        }
    };
}

void MakeToolPicture(TBitmap& picture, int width, int height, const std::function<void(TCanvas*)>& draw)
{
    TBitmap drawn;
    drawn.SetSize(width, height);
    drawn.Canvas()->Brush()->SetColor(clWhite);
    drawn.Canvas()->FillRect(Rect(0, 0, width, height));
    draw(drawn.Canvas());
    drawn.TransparentColor = clWhite;
    drawn.Transparent = true;
    // An icon made of it carries the see-through pixels in its alpha channel.
    HICON icon = CreateIconFromBitmap(&drawn);
    // If the icon cannot be made or read back, the drawn bitmap is used with white as its
    // transparent colour.
    if (!icon || !GetIconBitmap(icon, &picture))
        picture.Assign(&drawn);
    DestroyIcon(icon);
}

void SetToolWindowIcon(TCustomForm* form, const char* shellIcon)
{
    TBitmap picture;
    MakeToolPicture(picture, 16, 16, [shellIcon](TCanvas* c) { DrawShellIcon(c, shellIcon, 0, 0, true); });
    SetFormIcon(form, picture);
}
