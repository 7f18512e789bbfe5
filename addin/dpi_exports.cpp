// exports.def names five inline members of the client's DPI helper. Taking their addresses has them compiled.
#include "common/api/tessel.h"

namespace {

[[gnu::used]] constexpr auto kAssignment = &CDPIHelper::operator=;
[[gnu::used]] constexpr int (CDPIHelper::*kAccessors[])() const = {
    &CDPIHelper::getDPI_OS,
    &CDPIHelper::getSystemDPI,
    &CDPIHelper::getToolbarButtonSizeKV,
    &CDPIHelper::getToolbarButtonSizeExp,
};

}  // namespace
