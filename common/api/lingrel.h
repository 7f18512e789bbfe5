// Lingrel.dll, the vault client's string manager. It is loaded at the first call, which throws when it is missing.
#pragma once

extern "C" {

// The localised text of a numbered string, or the default. A null file is the one that was pushed last.
const wchar_t* TranslateString(int id, const wchar_t* section, const wchar_t* string_file, const wchar_t* default_text);

void PushStringFile(const wchar_t* string_file);
void PopStringFile();
}
