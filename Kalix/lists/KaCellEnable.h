// The answer of the cell-enabling events of the grid (OnEnableCell) and the
// sheet (OnEditControlEnable), shared by both so that a form can hold a grid
// and a sheet side by side.
#pragma once

#include "platform/vcl/System.h"

// 0 the cell is editable, 1 it is shown read-only (disabled), 2 it is hidden;
// the grid reads any other non-zero value as read-only.
typedef Byte eEnableCell;
constexpr eEnableCell ecEditable = 0;
constexpr eEnableCell ecReadOnly = 1;
constexpr eEnableCell ecHidden = 2;
