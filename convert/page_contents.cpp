/*
 * Decides which parts of the settings page appear, from the format and the given sets of flags
 * alone. 3D PDF has the assembly and part tabs, and the other formats have the configurations and
 * sheets tabs instead. At launch, a part also needs its setting to be open to the user.
 */
#include "convert/page_contents.h"

bool CanJoinConfigurations(ConvFormatId format) {
    return format == ConvFormatId::Prompt || format == ConvFormatId::Lumeview;
}

bool CanJoinSheets(ConvFormatId format) {
    return CanJoinConfigurations(format) || format == ConvFormatId::Pdf;
}

PageContents SetUpContents(ConvFormatId format) {
    const bool is_3d = format == ConvFormatId::Pdf3d;
    return {.format = true,
            .configurations_tab = !is_3d,
            .sheets_tab = !is_3d,
            .assembly_tab = is_3d,
            .part_tab = is_3d,
            .references = true};
}

PageContents LaunchContents(ConvFormatId format, unsigned open, unsigned kinds) {
    const auto is_open = [open](ConversionSetting setting) { return (open & setting) != 0; };
    PageContents contents{
        .format = is_open(kFormatSetting), .path = is_open(kPathSetting), .references = is_open(kReferencesSetting)};
    if (format == ConvFormatId::Pdf3d) {
        contents.assembly_tab = is_open(kAssemblyViewsSetting) && (kinds & kAssemblySelected);
        contents.part_tab = is_open(kPartViewsSetting) && (kinds & kPartSelected);
    } else {
        // The file choice alone keeps the tab only where the format has one. With just
        // kConfigurationFilesSetting open, Lumeview shows the tab and Dxf does not.
        contents.configurations_tab =
            is_open(kConfigurationsSetting) || (is_open(kConfigurationFilesSetting) && CanJoinConfigurations(format));
        contents.sheets_tab = is_open(kSheetsSetting) || (is_open(kSheetFilesSetting) && CanJoinSheets(format));
    }
    return contents;
}

bool LaunchNeedsPrompt(ConvFormatId format, unsigned open, unsigned kinds) {
    if (open & (kFormatSetting | kPathSetting | kReferencesSetting)) return true;
    // The choice between one file and several is no reason by itself.
    if (format != ConvFormatId::Pdf3d) return open & (kConfigurationsSetting | kSheetsSetting);
    const PageContents contents = LaunchContents(format, open, kinds);
    // Both view settings open are reason enough whatever is selected; with only one open, files of
    // its kind must be selected.
    return contents.assembly_tab || contents.part_tab || ((open & kAssemblyViewsSetting) && (open & kPartViewsSetting));
}
