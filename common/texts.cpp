#include "common/texts.h"

#include "common/api/lingrel.h"
#include "platform/com/error.h"

std::wstring Translate(const TextId& text) {
    const wchar_t* translated = nullptr;
    com::Attempt([&] { translated = TranslateString(text.id, text.section, text.string_file, text.english); });
    return translated ? translated : text.english;
}

StringFileScope::StringFileScope() {
    PushStringFile(kStringFile);
}

StringFileScope::~StringFileScope() {
    PopStringFile();
}
