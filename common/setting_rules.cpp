#include "common/setting_rules.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

#include "platform/base/text.h"

namespace {

constexpr double kUnbounded = std::numeric_limits<double>::infinity();

// A choice of the page, and whether the user may change it at launch.
constexpr long kOutputChoices[] = {2, 3, 4, 5, 8, 9};
constexpr long kFileChoices[] = {2, 3, 4, 5};
constexpr long kReferenceChoices[] = {1, 2, 5, 6};
constexpr long kGeometries[] = {0, 1, 2};
constexpr long kIgesSurfaces[] = {0, 3};
constexpr long kStlQualities[] = {1, 2};
constexpr long kStepVersions[] = {203, 214};
// Any of the nine views, or none.
constexpr long kViewBits = 0x7FC;
constexpr long kSheetMetalBits = 0xFFF;
// What the option dialog derives from its defaults, and what the macro exports without the setting.
constexpr long kDefaultSheetMetalEntities = 0x87F;
constexpr long kLastAcisVersion = 18;
constexpr long kLastParasolidVersion = 17;
constexpr long kLastDxfVersion = 8;
constexpr long kLastUnit = 4;
constexpr long kLastIgesSystem = 10;

// The fallbacks are the defaults of the pages, so that a value that is refused shows as a new task has it.
constexpr SettingRule kRules[] = {
    // Every task
    {vars::kType, L"Task user interface type", VT_I4, {}, -kUnbounded, kUnbounded},
    {vars::kKorvaneVersion, L"Korvane version to use", VT_I4, {}, -kUnbounded, kUnbounded},
    // Its page proposes a value of its own for each type of task.
    {vars::kMenuCommandDisplay, L"Display a menu command in the explorer for this task", VT_BOOL, {}, 0, 1},

    // Print
    {vars::kPrinterSelectionType, L"Printer", VT_I4, 0, 0, 2},
    {vars::kCopyCount, L"Copies", VT_I4, 1, 1, kUnbounded},
    {vars::kUseDrawingInfo, L"Use paper size, scale and orientation stored in drawing if available", VT_BOOL, 1, 0, 1},
    // Every paper id that the macro knows, also those that the pages do not offer.
    {vars::kDefaultPaperSize, L"Default size", VT_I4, 10, -1, 12},
    {vars::kUserSizeChange, L"Allow the user to change the size", VT_BOOL, 1, 0, 1},
    {vars::kDefaultOrientation, L"Default orientation", VT_I4, 1, 0, 1},
    {vars::kUserOrientationChange, L"Allow the user to change the orientation", VT_BOOL, 1, 0, 1},
    {vars::kScaleToFit, L"Scale to fit", VT_BOOL, 1, 0, 1},
    {vars::kScaleValue, L"Scale", VT_I4, 100, kSmallestScale, kLargestScale},
    {vars::kUserScaleChange, L"Allow the user to change the scale", VT_BOOL, 1, 0, 1},
    {vars::kMarginType, L"Paper margins", VT_I4, 1, 0, 2},
    {vars::kMarginTop, L"Top margin", VT_R4, 0, 0, kLargestMargin},
    {vars::kMarginBottom, L"Bottom margin", VT_R4, 0, 0, kLargestMargin},
    {vars::kMarginLeft, L"Left margin", VT_R4, 0, 0, kLargestMargin},
    {vars::kMarginRight, L"Right margin", VT_R4, 0, 0, kLargestMargin},
    {vars::kHeaderType, L"Custom header", VT_I4, 1, 0, 2},
    {vars::kFooterType, L"Custom footer", VT_I4, 1, 0, 2},
    {vars::kShowPrintDialog, L"Show print dialog box", VT_BOOL, 1, 0, 1},
    {vars::kAutoSelectReferences, L"Auto-select references to print", VT_I4, 1, 0, 3},
    {vars::kReferenceVersionType, L"Version of referenced files", VT_I4, 2, 0, 2},

    // Convert
    {vars::kSourceRefs, L"Source file references", VT_I4, 6, 1, 6, kReferenceChoices},
    {vars::kPromptOutput, L"Allow the user to change the output path", VT_BOOL, 1, 0, 1},
    // A new task replaces, but a run without the setting makes new versions, and one that cannot be read removes no
    // file from the vault either.
    {vars::kReplaceOutput, L"Duplicate File Name Handling", VT_BOOL, 0, 0, 1},
    {vars::kRefToSource, L"Create a reference from the destination file to the source file", VT_BOOL, 0, 0, 1},
    {vars::kOutputConfs, L"Configurations to output", VT_I4, 3, 2, 9, kOutputChoices},
    {vars::kFileConfs, L"Multi-configuration output", VT_I4, 5, 2, 5, kFileChoices},
    {vars::kOutputSheets, L"Sheets to output", VT_I4, 3, 2, 9, kOutputChoices},
    {vars::kFileSheets, L"Multi-sheet output", VT_I4, 5, 2, 5, kFileChoices},
    {vars::kAsmThemeAndViewsChecks, L"Assembly: Select Views to include", VT_I4, 13, 0, 15},
    {vars::kAsmPrimaryViews, L"Assembly: Primary Views", VT_I4, 0, 0, kViewBits, {}, kViewBits},
    {vars::kPartThemeAndViewsChecks, L"Part: Select Views to include", VT_I4, 13, 0, 15},
    {vars::kPartPrimaryViews, L"Part: Primary Views", VT_I4, 0, 0, kViewBits, {}, kViewBits},

    // The options of the formats
    {L"AcisGeometry", L"ACIS: Output as", VT_I4, 0, 0, 2, kGeometries},
    {L"AcisVersion", L"ACIS: Version", VT_I4, 18, 0, kLastAcisVersion},
    {L"AcisOutputAsUnit", L"ACIS: Unit", VT_I4, 0, 0, kLastUnit},
    {L"SheetMetalGeometry", L"DXF/DWG: Geometry", VT_I4, 1, 0, 1},
    {L"SheetMetalHiddenEdges", L"DXF/DWG: Hidden edges", VT_I4, 1, 0, 1},
    {L"SheetMetalBendLines", L"DXF/DWG: Bend lines", VT_I4, 1, 0, 1},
    {L"SheetMetalSketches", L"DXF/DWG: Sketches", VT_I4, 1, 0, 1},
    {L"SheetMetalLibraryFeatures", L"DXF/DWG: Library features", VT_I4, 1, 0, 1},
    {L"SheetMetalFormingTools", L"DXF/DWG: Forming tools", VT_I4, 1, 0, 1},
    {L"SheetMetalBoundingBox", L"DXF/DWG: Bounding box", VT_I4, 1, 0, 1},
    {L"SheetMetalMergeCoplanar", L"DXF/DWG: merge coplanar faces", VT_I4, 0, 0, 1},
    {L"SheetMetalOptions", L"DXF/DWG: flat-pattern entities", VT_I4, kDefaultSheetMetalEntities, 0, kSheetMetalBits},
    {vars::kSheetMetalExportAs, L"DXF/DWG: Multi body export options", VT_I4, 0, 0, 1},
    {L"EnableMapFile", L"DXF/DWG: Enable Map file", VT_I4, 0, 0, 1},
    {L"Dxf_Version", L"DXF/DWG: Version", VT_I4, 3, 0, kLastDxfVersion},
    {L"Dxf_Font", L"DXF/DWG: Fonts", VT_I4, 0, 0, 1},
    {L"Dxf_Line_Style", L"DXF/DWG: Line Styles", VT_I4, 0, 0, 1},
    {L"Dxf_Enable_Endpoint_Merging", L"DXF/DWG: Enable Merging", VT_BOOL, 0, 0, 1},
    {L"Dxf_High_Quality", L"DXF/DWG: High quality DXF export", VT_BOOL, 0, 0, 1},
    {L"Dxf_Splines_Export", L"DXF/DWG: Spline export options", VT_I4, 0, 0, 1},
    {L"IgesExportSolidSurface", L"IGES: IGES solid/surface entities", VT_BOOL, 1, 0, 1},
    {L"IgesRepresentation", L"IGES: surface entity type", VT_I4, 0, 0, 3, kIgesSurfaces},
    {L"IgesExportWireframe", L"IGES: IGES wireframe (3D curves)", VT_BOOL, 0, 0, 1},
    {L"IgesCurveRepresentation", L"IGES: curve entity type", VT_I4, 0, 0, 1},
    {L"IgesSystem", L"IGES: Surface representation/System preferences", VT_I4, 0, 0, kLastIgesSystem},
    {L"IgesExportFreeCurves", L"IGES: Export 3D curve features", VT_BOOL, 1, 0, 1},
    {L"IgesExportSketchEntities", L"IGES: Export sketch entities", VT_BOOL, 0, 0, 1},
    {L"IgesHighCurveAccuracy", L"IGES: Use high trim curve accuracy", VT_BOOL, 1, 0, 1},
    {L"IgesComponentsIntoOneFile", L"IGES: Save all components of an assembly in one file", VT_BOOL, 1, 0, 1},
    {L"IgesFlattenAssemblyHierarchy", L"IGES: Flatten assembly hierarchy", VT_BOOL, 1, 0, 1},
    {L"MdrwOkayToMeasure", L"Lumeview: Okay to measure this Lumeview file", VT_BOOL, 0, 0, 1},
    {L"MdrwAllowExportOfSTL", L"Lumeview: Allow export to STL for parts & assemblies", VT_BOOL, 0, 0, 1},
    {L"MdrwSaveShadedData", L"Lumeview: Save shaded data in drawings", VT_BOOL, 1, 0, 1},
    {L"MdrwSaveBOM", L"Lumeview: Save Bill of Materials features to Lumeview file", VT_BOOL, 1, 0, 1},
    {L"MdrwSaveMotionStudies", L"Lumeview: Save Motion Studies to Lumeview file", VT_BOOL, 1, 0, 1},
    {L"MdrwSaveMotionStudiesToAllConfs", L"Lumeview: Save each motion study in every configuration", VT_BOOL, 0, 0, 1},
    {L"MdrwRecalcMotionStudies", L"Lumeview: Recalculate the motion study if the results are out of date", VT_BOOL, 1,
     0, 1},
    {L"ParasolidVersion", L"Parasolid: Version", VT_I4, 17, 1, kLastParasolidVersion},
    {L"ParasolidFlattenHierarchy", L"Parasolid: Flatten assembly hierarchy", VT_BOOL, 0, 0, 1},
    {L"PdfInColor", L"PDF: Export PDF in color", VT_BOOL, 1, 0, 1},
    {L"PdfEmbedFonts", L"PDF: Embed fonts", VT_BOOL, 1, 0, 1},
    {L"PdfHighQuality", L"PDF: High quality", VT_BOOL, 0, 0, 1},
    {L"PdfPrintHeaderFooter", L"PDF: Print header/footer", VT_BOOL, 0, 0, 1},
    {L"PdfUsePrinterLineWeights", L"PDF: Use specified printer line weights", VT_BOOL, 1, 0, 1},
    {L"StepGeometry", L"STEP: Output as", VT_I4, 0, 0, 2, kGeometries},
    {L"StepVersion", L"STEP: Version", VT_I4, 203, 203, 214, kStepVersions},
    {L"StlOutputAs", L"STL: Output as", VT_BOOL, 1, 0, 1},
    {L"StlOutputAsUnit", L"STL: Unit", VT_I4, 0, 0, kLastUnit},
    {L"StlQuality", L"STL: Resolution", VT_I4, 1, 1, 2, kStlQualities},
    {L"StlDontTranslatePositive", L"STL: Do not translate STL output data to positive space", VT_BOOL, 0, 0, 1},
    {L"StlComponentsIntoOneFile", L"STL: Save all components of an assembly in a single file", VT_BOOL, 0, 0, 1},
    {L"StlCheckForInterferences", L"STL: Check for interferences", VT_BOOL, 0, 0, 1},
    {L"TifImageType", L"TIF/PSD: Image type", VT_I4, 1, 0, 2},
    {L"TifCompressionScheme", L"TIF/PSD: Compression scheme", VT_I4, 0, 0, 2},
    {L"VrmlOutputAsUnit", L"VRML: Unit", VT_I4, 0, 0, kLastUnit},
    {L"VrmlSaveAssemblyAsOneFile", L"VRML: Save all components of the assembly in a single file", VT_BOOL, 0, 0, 1},
};

}  // namespace

const SettingRule* FindSettingRule(std::wstring_view name) {
    const auto found =
        std::ranges::find_if(kRules, [&](const SettingRule& rule) { return base::EqualsNoCase(rule.name, name); });
    return found != std::end(kRules) ? found : nullptr;
}

bool IsAllowed(const SettingRule& rule, const VARIANT& value) {
    if (rule.type == VT_BOOL) return true;
    const double number = rule.type == VT_I4 ? value.lVal : value.fltVal;
    if (number < rule.lowest || number > rule.highest) return false;
    if (rule.bits && (value.lVal & ~rule.bits)) return false;
    return rule.choices.empty() || std::ranges::find(rule.choices, value.lVal) != rule.choices.end();
}

std::wstring DescribeAllowed(const SettingRule& rule) {
    if (rule.type == VT_BOOL) return DescribeType(VT_BOOL);
    const wchar_t* const kind = rule.type == VT_I4 ? L"a whole number" : L"a number";
    const auto lowest = static_cast<long>(rule.lowest);
    if (std::isinf(rule.lowest)) return kind;
    if (std::isinf(rule.highest)) return base::Format(L"%s of at least %d", kind, lowest);
    std::vector<std::wstring> choices;
    for (const long choice : rule.choices) choices.push_back(std::to_wstring(choice));
    if (!choices.empty()) return L"one of " + base::Join(choices, L", ");
    for (long bit = 1; bit <= rule.bits; bit <<= 1) {
        if (rule.bits & bit) choices.push_back(std::to_wstring(bit));
    }
    if (!choices.empty()) return L"a sum of some of " + base::Join(choices, L", ");
    return base::Format(L"%s from %d to %d", kind, lowest, static_cast<long>(rule.highest));
}

std::wstring DescribeType(VARTYPE type) {
    switch (type) {
        case VT_BOOL:
            return L"True or False";
        case VT_I4:
            return L"a whole number";
        case VT_R4:
            return L"a number";
        default:
            return L"a text";
    }
}
