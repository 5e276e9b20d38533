/*
 * Draws each mark in bold white on its coloured 16 x 16 square and collects the squares into one
 * image list.
 */
#include "tools/ToolImages.h"

#include "platform/vcl/ImgList.h"

TImageList* MakeToolImages(TComponent* owner, std::initializer_list<TToolPicture> pictures)
{
    auto* list = new TImageList(owner);
    list->SetWidth(16);
    list->SetHeight(16);
    for (const TToolPicture& p : pictures) {
        TBitmap bmp;
        bmp.SetSize(16, 16);
        TCanvas* c = bmp.Canvas();
        const bool empty = !p.Mark || !*p.Mark;
        c->Brush()->SetColor(empty ? clWhite : p.Color);
        c->FillRect(Rect(0, 0, 16, 16));
        if (!empty) {
            c->Font()->SetColor(clWhite);
            c->Font()->SetSize(8);
            c->Font()->SetStyle(TFontStyles() << fsBold);
            // "A" starts at x = 4, a longer mark such as "AB" at x = 1.
            c->TextOut(p.Mark[1] ? 1 : 4, 1, p.Mark);
        }
        // Empty marks add a white square too, so later indexes do not shift.
        list->Add(&bmp, nullptr);
    }
    return list;
}
