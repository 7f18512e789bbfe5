#pragma once

namespace sandbox {

// The list view inside the tree control's window.
inline constexpr int kTreeListId = 1000;

}  // namespace sandbox
