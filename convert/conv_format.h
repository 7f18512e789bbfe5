// The output formats of a Convert task.
#pragma once

#include <string>
#include <string_view>

#include "common/texts.h"

// The settings page keeps these values as list item data and falls back to 0 when nothing is
// selected, so Prompt has to stay first. A task stores the label instead of the number.
enum class ConvFormatId {
    Prompt,
    Pdf3d,
    VexaXml,
    Acis,
    Illustrator,
    Pdf,
    Photoshop,
    Brevane,
    Dxf,
    Dwg,
    Lumeview,
    Zyvo,
    Hsf,
    Iges,
    Jpeg,
    Xaml,
    Parasolid,
    ParasolidBinary,
    Step,
    Stl,
    Tif,
    Vdafs,
    Vrml
};

// A task stores the label, and the Convert macro takes the extension from between its parentheses.
struct ConvFormat {
    ConvFormatId id;
    TextId label;
};

// The settings page adds its list entries in this order and selects the first one when a stored
// label is not found. Each id has a row here, and a new id needs one to be offered.
inline constexpr ConvFormat kConvFormats[] = {
    {ConvFormatId::Prompt, {57, L"<Prompt the user>"}},
    {ConvFormatId::Pdf3d, texts::k3dPdfFormat},
    {ConvFormatId::VexaXml, {58, L"Vexa XML (*.vexaxml)"}},
    {ConvFormatId::Acis, {59, L"ACIS (*.sat)"}},
    {ConvFormatId::Illustrator, {60, L"Adobe Illustrator (*.ai)"}},
    {ConvFormatId::Pdf, {61, L"Adobe PDF (*.pdf)"}},
    {ConvFormatId::Photoshop, {62, L"Adobe Photoshop (*.psd)"}},
    {ConvFormatId::Brevane, {63, L"Brevane Graphics (*.cgr)"}},
    {ConvFormatId::Dxf, texts::kDxfFormat},
    {ConvFormatId::Dwg, texts::kDwgFormat},
    {ConvFormatId::Lumeview, {66, L"Lumeview (*.mprt; *.masm; *.mdrw)"}},
    {ConvFormatId::Zyvo, {67, L"Zyvo-File (*.zyv)"}},
    {ConvFormatId::Hsf, {68, L"HOOPS HSF (*.hsf)"}},
    {ConvFormatId::Iges, {69, L"IGES (*.igs)"}},
    {ConvFormatId::Jpeg, {70, L"JPEG (*.jpg)"}},
    {ConvFormatId::Xaml, {71, L"Microsoft XAML (*.xaml)"}},
    {ConvFormatId::Parasolid, {72, L"Parasolid (*.x_t)"}},
    {ConvFormatId::ParasolidBinary, {73, L"Parasolid Binary (*.x_b)"}},
    {ConvFormatId::Step, {142, L"STEP (*.step)"}},
    {ConvFormatId::Stl, {74, L"STL (*.stl)"}},
    {ConvFormatId::Tif, {75, L"TIF (*.tif)"}},
    {ConvFormatId::Vdafs, {77, L"VDAFS (*.vda)"}},
    {ConvFormatId::Vrml, {78, L"VRML (*.wrl)"}},
};

// The first extension that a label names, with its point; empty when it names none.
inline std::wstring LabelExtension(std::wstring_view label) {
    // "<Prompt the user>" has no "(*" and so yields an empty extension.
    const size_t star = label.find(L"(*");
    if (star == label.npos) return {};
    label.remove_prefix(star + 2);
    // "Lumeview (*.mprt; *.masm; *.mdrw)" has been cut to ".mprt; *.masm; *.mdrw)" by now and ends
    // at the first semicolon, giving ".mprt". Without a closing character the rest of the label is
    // taken.
    return std::wstring(label.substr(0, label.find_first_of(L";)")));
}
