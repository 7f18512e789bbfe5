#include "common/api/lingrel.h"

const wchar_t* TranslateString(int, const wchar_t*, const wchar_t*, const wchar_t* default_text) {
    return default_text;
}

void PushStringFile(const wchar_t*) {}

void PopStringFile() {}
