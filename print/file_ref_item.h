// The file tree as the vault client's tree control sees it.
#pragma once

#include "common/api/file_ref.h"
#include "print/file_tree.h"

// It must outlive the control, which holds the items.
class CheckObserver {
public:
    virtual void UpdateTotal() = 0;

protected:
    ~CheckObserver() = default;
};

// A cursor over the nodes as they are now.
HRESULT NewPosition(const FileNodes& nodes, IUnknown** position) noexcept;

// A new item for the node at a cursor of NewPosition, which moves on. S_FALSE at its end.
HRESULT NextItem(CheckObserver& owner, IUnknown* position, IFileRefItem** item) noexcept;
