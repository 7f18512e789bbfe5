/*
 * Sorts files by name alone, without opening them. HasExtension makes the comparison, and the
 * other tests run it over one or two fixed lists through HasAnyExtension. MacroBuilder relies on
 * IsNativeFileType to decide whether a missing list of configurations is a failure.
 */
#include "engine/file_types.h"

#include <algorithm>
#include <span>

#include "platform/base/text.h"

namespace {

constexpr std::wstring_view kNativeExtensions[] = {kPartExtension, kAssemblyExtension, kDrawingExtension};

// A foreign drawing type has to stand both here and in kDrawingExtensions: without its entry here,
// Convert and Print tasks refuse the file although IsDrawingFile accepts it.
constexpr std::wstring_view kImportedExtensions[] = {
    L"prt",    L"drw",    L"asm", L"dxf", L"dwg",     L"psd",     L"ai",  L"lfp",  L"kvplfp", L"prtdot",
    L"asmdot", L"drwdot", L"x_t", L"x_b", L"xmt_txt", L"xmt_bin", L"igs", L"iges", L"step",   L"stp",
    L"sat",    L"vda",    L"wrl", L"stl", L"cgr",     L"xpr",     L"xas", L"ipt",  L"iam",    L"par",
    L"psm",    L"ckd",    L"emn", L"brd", L"bdf",     L"idb",     L"3dm"};

// The application's own and its predecessor's, and the foreign files that it imports as drawings.
constexpr std::wstring_view kDrawingExtensions[] = {
    kDrawingExtension, L"drw", L"drwdot", L"dwg", L"dxf", L"ai", L"psd"};

bool HasAnyExtension(std::wstring_view path, std::span<const std::wstring_view> extensions) {
    return std::ranges::any_of(extensions, [&](std::wstring_view extension) { return HasExtension(path, extension); });
}

}  // namespace

bool HasExtension(std::wstring_view path, std::wstring_view extension) {
    // Without a point rfind gives npos, and npos + 1 wraps to 0, so substr returns the whole path.
    return base::EqualsNoCase(path.substr(path.rfind(L'.') + 1), extension);
}

bool IsDrawingFile(std::wstring_view path) {
    return HasAnyExtension(path, kDrawingExtensions);
}

bool IsNativeFileType(std::wstring_view path) {
    return HasAnyExtension(path, kNativeExtensions);
}

bool IsKnownFileType(std::wstring_view path, TaskType task_type) {
    if (task_type != TaskType::Convert && task_type != TaskType::Print) return true;
    return IsNativeFileType(path) || HasAnyExtension(path, kImportedExtensions);
}
