/*
 * Describes the option dialogs of nine formats as constant tables. An option row joins a stored
 * name and its variant type to a control and an initial value, and a list item pairs the stored
 * number with its label. Enabling rules name a control and then those it depends on. The
 * OptionTable objects at the end tie the rows and rules to a dialog resource.
 */
#include "convert/format_options.h"

#include "resources/convert_options_ids.h"

namespace {

// Shared by ACIS, STL and VRML, so a changed number alters what the stored unit means in all
// three.
constexpr ListItem kUnits[] = {{0, {28, L"Millimeters"}},
                               {1, {29, L"Centimeters"}},
                               {2, {30, L"Meters"}},
                               {3, {31, L"Inches"}},
                               {4, {32, L"Feets"}}};

// There is no 9.0.
constexpr ListItem kAcisVersions[] = {{18, {0, L"18.0"}}, {17, {0, L"17.0"}}, {16, {0, L"16.0"}}, {15, {0, L"15.0"}},
                                      {14, {0, L"14.0"}}, {13, {0, L"13.0"}}, {12, {0, L"12.0"}}, {11, {0, L"11.0"}},
                                      {10, {0, L"10.0"}}, {9, {0, L"8.0"}},   {8, {0, L"7.0"}},   {7, {0, L"6.0"}},
                                      {6, {0, L"5.0"}},   {5, {0, L"4.0"}},   {4, {0, L"3.0"}},   {3, {0, L"2.1"}},
                                      {2, {0, L"2.0"}},   {1, {0, L"1.7"}},   {0, {0, L"1.6"}}};

// AcisVersion holds a list number, not a version. From 10 up the two agree, but as 9.0 is absent,
// 9 means 8.0, 8 means 7.0 and so on down to 4 for 3.0. The sketches control has no row of its
// own; it is handed to the radio buttons of AcisGeometry.
constexpr Option kAcis[] = {
    {L"AcisGeometry", VT_I4, Radios(IDC_ACIS_SOLIDS, 0, IDC_ACIS_CURVES, 1, IDC_ACIS_SKETCHES), 0},
    {L"AcisVersion", VT_I4, DropList(IDC_ACIS_VERSION, kAcisVersions), 18},
    {L"AcisOutputAsUnit", VT_I4, DropList(IDC_ACIS_UNIT, kUnits), 0},
};
constexpr EnablingRule kAcisRules[] = {{IDC_ACIS_SKETCHES, IDC_ACIS_CURVES}};

// The second entry stores 3, so a stored number must be matched to an item's value and not to its
// position.
constexpr ListItem kIgesSurfaces[] = {{0, {33, L"Trimmed Surface (type 144)"}},
                                      {3, {34, L"Manifold Solid B-rep Objectsurface (type 186)"}}};
constexpr ListItem kIgesCurves[] = {{0, {35, L"B-Splines (Entity type 126)"}},
                                    {1, {36, L"Parametric Splines (Entity type 112)"}}};
// Display order and stored numbers differ: ALIAS is third in the list but stores 10, while ANSYS
// is fifth and stores 2. Reordering the items is harmless to stored tasks, renumbering them is
// not.
constexpr ListItem kIgesSystems[] = {{0, {37, L"STANDARD"}}, {1, {38, L"NURBS"}},    {10, {47, L"ALIAS"}},
                                     {8, {45, L"ALPHACAM"}}, {2, {39, L"ANSYS"}},    {3, {40, L"MERTAL"}},
                                     {4, {41, L"MASCAM"}},   {9, {46, L"MULTICAM"}}, {5, {42, L"SURFCAM"}},
                                     {6, {43, L"SMARTCAM"}}, {7, {44, L"TEKSOFT"}}};

constexpr Option kIges[] = {
    {L"IgesExportSolidSurface", VT_BOOL, CheckBox(IDC_IGES_SOLIDS), 1},
    {L"IgesRepresentation", VT_I4, DropList(IDC_IGES_SURFACE_KIND, kIgesSurfaces), 0},
    {L"IgesExportWireframe", VT_BOOL, CheckBox(IDC_IGES_WIREFRAME), 0},
    {L"IgesCurveRepresentation", VT_I4, DropList(IDC_IGES_CURVE_KIND, kIgesCurves), 0},
    {L"IgesSystem", VT_I4, DropList(IDC_IGES_SYSTEM, kIgesSystems), 0},
    {L"IgesExportFreeCurves", VT_BOOL, CheckBox(IDC_IGES_FREE_CURVES), 1},
    {L"IgesExportSketchEntities", VT_BOOL, CheckBox(IDC_IGES_SKETCHES), 0},
    {L"IgesHighCurveAccuracy", VT_BOOL, CheckBox(IDC_IGES_ACCURACY), 1},
    {L"IgesComponentsIntoOneFile", VT_BOOL, CheckBox(IDC_IGES_ONE_FILE), 1},
    {L"IgesFlattenAssemblyHierarchy", VT_BOOL, CheckBox(IDC_IGES_FLATTEN), 1},
};
// Each kind list depends on the check box that turns on the export it describes.
constexpr EnablingRule kIgesRules[] = {{IDC_IGES_SURFACE_KIND, IDC_IGES_SOLIDS},
                                       {IDC_IGES_CURVE_KIND, IDC_IGES_WIREFRAME}};

// Two radio buttons share the one Boolean MdrwSaveMotionStudiesToAllConfs; its initial 0 picks the
// last-configuration button.
constexpr Option kLumeview[] = {
    {L"MdrwOkayToMeasure", VT_BOOL, CheckBox(IDC_LUMEVIEW_MEASURE), 0},
    {L"MdrwAllowExportOfSTL", VT_BOOL, CheckBox(IDC_LUMEVIEW_STL), 0},
    {L"MdrwSaveShadedData", VT_BOOL, CheckBox(IDC_LUMEVIEW_SHADED), 1},
    {L"MdrwSaveBOM", VT_BOOL, CheckBox(IDC_LUMEVIEW_BOM), 1},
    {L"MdrwSaveMotionStudies", VT_BOOL, CheckBox(IDC_LUMEVIEW_MOTION), 1},
    {L"MdrwSaveMotionStudiesToAllConfs", VT_BOOL, Radios(IDC_LUMEVIEW_EVERY_CONF, 1, IDC_LUMEVIEW_LAST_CONF, 0), 0},
    {L"MdrwRecalcMotionStudies", VT_BOOL, CheckBox(IDC_LUMEVIEW_RECALCULATE), 1},
};
// Recalculation names two controls, motion studies and the last-configuration button. The initial
// values, 1 and 0, leave both of them checked.
constexpr EnablingRule kLumeviewRules[] = {
    {IDC_LUMEVIEW_EVERY_CONF, IDC_LUMEVIEW_MOTION},
    {IDC_LUMEVIEW_LAST_CONF, IDC_LUMEVIEW_MOTION},
    {IDC_LUMEVIEW_RECALCULATE, IDC_LUMEVIEW_MOTION, IDC_LUMEVIEW_LAST_CONF},
};

// The numbers count the entries from 1 and are not versions: 17 means 19.1, while version 17.1 is
// stored as 15.
constexpr ListItem kParasolidVersions[] = {
    {17, {0, L"19.1"}}, {16, {0, L"18.1"}}, {15, {0, L"17.1"}}, {14, {0, L"16.1"}}, {13, {0, L"16.0"}},
    {12, {0, L"15.1"}}, {11, {0, L"15.0"}}, {10, {0, L"14.0"}}, {9, {0, L"13.0"}},  {8, {0, L"12.1"}},
    {7, {0, L"12.0"}},  {6, {0, L"11.1"}},  {5, {0, L"11.0"}},  {4, {0, L"10.0"}},  {3, {0, L"9.1"}},
    {2, {0, L"9.0"}},   {1, {0, L"8.0"}}};

constexpr Option kParasolid[] = {
    {L"ParasolidVersion", VT_I4, DropList(IDC_PARASOLID_VERSION, kParasolidVersions), 17},
    {L"ParasolidFlattenHierarchy", VT_BOOL, CheckBox(IDC_PARASOLID_FLATTEN), 0},
};

constexpr Option kPdf[] = {
    {L"PdfInColor", VT_BOOL, CheckBox(IDC_PDF_COLOR), 1},
    {L"PdfEmbedFonts", VT_BOOL, CheckBox(IDC_PDF_FONTS), 1},
    {L"PdfHighQuality", VT_BOOL, CheckBox(IDC_PDF_QUALITY), 0},
    {L"PdfPrintHeaderFooter", VT_BOOL, CheckBox(IDC_PDF_HEADER), 0},
    {L"PdfUsePrinterLineWeights", VT_BOOL, CheckBox(IDC_PDF_WEIGHTS), 1},
};

// Here the stored number is the protocol's own, so the initial value is 203 and not a list
// position.
constexpr ListItem kStepVersions[] = {{203, {0, L"AP203"}}, {214, {0, L"AP214"}}};

// StepGeometry takes the sketches control along with its radio buttons, as AcisGeometry does.
constexpr Option kStep[] = {
    {L"StepGeometry", VT_I4, Radios(IDC_STEP_SOLIDS, 0, IDC_STEP_CURVES, 1, IDC_STEP_SKETCHES), 0},
    {L"StepVersion", VT_I4, DropList(IDC_STEP_VERSION, kStepVersions), 203},
};
constexpr EnablingRule kStepRules[] = {{IDC_STEP_SKETCHES, IDC_STEP_CURVES}};

// StlQuality knows only 1 for coarse and 2 for fine; a 0 would match neither button. StlOutputAs
// is a Boolean in which 1 means binary.
constexpr Option kStl[] = {
    {L"StlOutputAs", VT_BOOL, Radios(IDC_STL_BINARY, 1, IDC_STL_ASCII, 0), 1},
    {L"StlOutputAsUnit", VT_I4, DropList(IDC_STL_UNIT, kUnits), 0},
    {L"StlQuality", VT_I4, Radios(IDC_STL_COARSE, 1, IDC_STL_FINE, 2), 1},
    {L"StlDontTranslatePositive", VT_BOOL, CheckBox(IDC_STL_KEEP_POSITION), 0},
    {L"StlComponentsIntoOneFile", VT_BOOL, CheckBox(IDC_STL_ONE_FILE), 0},
    {L"StlCheckForInterferences", VT_BOOL, CheckBox(IDC_STL_INTERFERENCES), 0},
};
// The interference check depends on the components going into one file.
constexpr EnablingRule kStlRules[] = {{IDC_STL_INTERFERENCES, IDC_STL_ONE_FILE}};

constexpr ListItem kImageTypes[] = {
    {0, {48, L"Black & white (bilevel)"}}, {1, {49, L"RGB full color"}}, {2, {50, L"Gray scale"}}};
constexpr ListItem kCompressions[] = {{0, {51, L"Uncompressed"}}, {1, {52, L"Packbits"}}, {2, {53, L"Group 4 Fax"}}};

// The initial values select RGB full color and no compression.
constexpr Option kTifPsd[] = {
    {L"TifImageType", VT_I4, DropList(IDC_TIF_IMAGE_TYPE, kImageTypes), 1},
    {L"TifCompressionScheme", VT_I4, DropList(IDC_TIF_COMPRESSION, kCompressions), 0},
};

// These rows give a fifth number, which the options of the other formats leave at its default. The
// numbers, 2 and then 1, run against the order of the rows.
constexpr Option kVrml[] = {
    {L"VrmlOutputAsUnit", VT_I4, DropList(IDC_VRML_UNIT, kUnits), 0, 2},
    {L"VrmlSaveAssemblyAsOneFile", VT_BOOL, CheckBox(IDC_VRML_ONE_FILE), 0, 1},
};

}  // namespace

const OptionTable kAcisOptions{IDD_ACIS_OPTIONS, L"ConvOpACISDlg", kAcis, kAcisRules};
const OptionTable kIgesOptions{IDD_IGES_OPTIONS, L"ConvOpIGESDlg", kIges, kIgesRules};
const OptionTable kLumeviewOptions{IDD_LUMEVIEW_OPTIONS, L"ConvOpLumeviewDlg", kLumeview, kLumeviewRules};
// No rules are passed, as no control in this dialog depends on another; PDF, TIF and VRML do the
// same.
const OptionTable kParasolidOptions{IDD_PARASOLID_OPTIONS, L"ConvOpParasolidDlg", kParasolid};
const OptionTable kPdfOptions{IDD_PDF_OPTIONS, L"ConvOpPDFDlg", kPdf};
const OptionTable kStepOptions{IDD_STEP_OPTIONS, L"ConvOpSTEPDlg", kStep, kStepRules};
const OptionTable kStlOptions{IDD_STL_OPTIONS, L"ConvOpSTLDlg", kStl, kStlRules};
const OptionTable kTifPsdOptions{IDD_TIF_OPTIONS, L"ConvOpTifPsdDlg", kTifPsd};
const OptionTable kVrmlOptions{IDD_VRML_OPTIONS, L"ConvOpVRMLDlg", kVrml};
