// What the Conversion Settings page shows. At set-up that is everything but the output path; at launch it is what the
// set-up has left to the user.
#pragma once

#include "convert/conv_format.h"

enum class PageMode { SetUp, Launch };

enum SelectionKinds : unsigned { kAssemblySelected = 4, kPartSelected = 8, kOtherFileSelected = 0x10 };

// A set of the page's settings.
enum ConversionSetting : unsigned {
    kFormatSetting = 1 << 0,
    kPathSetting = 1 << 1,
    kReferencesSetting = 1 << 2,
    kConfigurationsSetting = 1 << 3,
    kConfigurationFilesSetting = 1 << 4,
    kSheetsSetting = 1 << 5,
    kSheetFilesSetting = 1 << 6,
    kAssemblyViewsSetting = 1 << 7,
    kPartViewsSetting = 1 << 8,
};

struct PageContents {
    bool format = false;
    bool path = false;
    bool configurations_tab = false;
    bool sheets_tab = false;
    bool assembly_tab = false;
    bool part_tab = false;
    bool references = false;

    bool operator==(const PageContents&) const = default;
};

// Whether one output file can hold several configurations, or sheets. A format still to be chosen may.
bool CanJoinConfigurations(ConvFormatId format);
bool CanJoinSheets(ConvFormatId format);

PageContents SetUpContents(ConvFormatId format);

// `open` holds the ConversionSettings that the user may change, `kinds` the SelectionKinds.
PageContents LaunchContents(ConvFormatId format, unsigned open, unsigned kinds);
bool LaunchNeedsPrompt(ConvFormatId format, unsigned open, unsigned kinds);
