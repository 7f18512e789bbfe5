#include "common/ref_obj.h"

ULONG RefObj::Release() noexcept {
    const ULONG count = --count_;
    if (count == 0) delete this;
    return count;
}
