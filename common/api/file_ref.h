// The vault client's reference tree control: what file_ref.idl declares, and its numbers.
#pragma once

#include <windows.h>

#include <ole2.h>

#include "common/api/file_ref_idl.h"

enum FileRefColumn : long {
    kRefColumnType = 0,
    kRefColumnName = 1,
    kRefColumnStatus = 2,
    kRefColumnFolder = 4,
    kRefColumnAttachedVersion = 8,  // Only for GetNumber: the version column shows it beside the latest.
    kRefColumnVersion = 19,
    kRefColumnCheck = 27,
    kRefColumnConfiguration = 29,
};

enum FileRefProperty : long { kRefConfiguration = 0, kRefQuantity = 2, kRefStamp = 4 };

enum FileRefStatusKind : UINT { kRefNoStatus = 1, kRefStatusText = 36 };

// From SetCheckState: other rows may have changed too.
inline constexpr HRESULT kRefRedrawAll = 0x00040201;
