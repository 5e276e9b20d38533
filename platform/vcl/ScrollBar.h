// A scroll bar control: a range (Min .. Max), a page (PageSize) and a
// position; as with Windows, the position runs from Min to Max - PageSize + 1
// when a page is set. A user's move arrives as OnScroll (which may change
// the new position) and then OnChange when the position changed.
#pragma once

#include <functional>

#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"

enum TScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll };
typedef std::function<void(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos)> TScrollEvent;

class TScrollBar : public TWinControl {
 public:
  explicit TScrollBar(TComponent* AOwner);

  TScrollBarKind Kind() const { return FKind; }
  void SetKind(TScrollBarKind v);
  int Min() const { return FMin; }
  int Max() const { return FMax; }
  int PageSize() const { return FPageSize; }
  int Position() const { return FPosition; }
  void SetParams(int position, int min, int max);
  void SetMin(int v) { SetParams(FPosition, v, FMax); }
  void SetMax(int v) { SetParams(FPosition, FMin, v); }
  void SetPosition(int v) { SetParams(v, FMin, FMax); }
  void SetPageSize(int v);
  // The highest position the range and page allow.
  int MaxPosition() const;
  int SmallChange = 1;
  int LargeChange = 1;

  TScrollEvent OnScroll;
  TNotifyEvent OnChange;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void WndProc(TMessage& Message) override;

 private:
  void UpdatePeer();
  TScrollBarKind FKind = sbHorizontal;
  int FMin = 0;
  int FMax = 100;
  int FPageSize = 0;
  int FPosition = 0;
};
