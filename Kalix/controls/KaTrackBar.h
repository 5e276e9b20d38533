// TKaTrackBar: the library's slider over the system track bar. Its position
// can be bound to an integer item; every move is reported through
// OnChangeData.
#pragma once

#include <functional>

#include "Kalix/controls/KaWinControl.h"

enum eTBOrientation { tboHorizontal = 0, tboVertical = 1 };
enum eTBStyle { tbsBoth = 0, tbsBottom = 1, tbsTop = 2, tbsRight = 3, tbsLeft = 4 };

typedef std::function<void(TObject* Sender, std::int32_t Value, bool FromLoaded)> TKaTrackChangeDataEvent;

class TKaTrackBar : public TKaWinControl {
public:
    explicit TKaTrackBar(TComponent* AOwner);

    eTBOrientation Orientation() const { return FOrientation; }
    void SetOrientation(eTBOrientation v);
    eTBStyle Style() const { return FStyle; }
    void SetStyle(eTBStyle v);
    bool SelEnabled() const { return FSelEnabled; }
    void SetSelEnabled(bool v);
    bool SliderVisible() const { return FSliderVisible; }
    void SetSliderVisible(bool v);
    // The thumb's length as the window accepted it.
    int ThumbLength() const { return FThumbLength; }
    void SetThumbLength(int v);
    int RangeMax() const { return FRangeMax; }
    void SetRangeMax(int v);
    int RangeMin() const { return FRangeMin; }
    void SetRangeMin(int v);
    int Position() const { return FPosition; }
    void SetPosition(int v);
    int SelStart() const { return FSelStart; }
    void SetSelStart(int v);
    int SelEnd() const { return FSelEnd; }
    void SetSelEnd(int v);
    int TickFreq() const { return FTickFreq; }
    void SetTickFreq(int v);
    int LineSize() const { return FLineSize; }
    void SetLineSize(int v);
    int PageSize() const { return FPageSize; }
    void SetPageSize(int v);

    TKaTrackChangeDataEvent OnChangeData;

    void GetData() override;
    // Value points to a 32-bit position; none: Position.
    bool SetData(void* Value, eSetOperation Operation) override;
    void ChangeData(bool FromLoaded) override;
    void WndProc(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWindowHandle(const TCreateParams& Params) override;
    void CreateWnd() override;

private:
    LRESULT Send(UINT msg, WPARAM w, LPARAM l);
    // The item's value, or none when it is no integer item.
    bool ReadItem(TKaDataObject* data, std::int32_t& value);
    // Stores the position, clamped to the item's range; answers what was
    // stored (the position when the item is no integer item).
    std::int32_t WriteItem(TKaDataObject* data, std::int32_t position, bool& written);

    eTBOrientation FOrientation = tboHorizontal;
    eTBStyle FStyle = tbsBoth;
    bool FSelEnabled = false;
    bool FSliderVisible = true;
    int FThumbLength = 20;
    int FRangeMax = 100;
    int FRangeMin = 0;
    int FPosition = 0;
    int FSelStart = 0;
    int FSelEnd = 0;
    int FTickFreq = 10;
    int FLineSize = 1;
    int FPageSize = 2;
};
