#pragma once

// Clear of the add-in's, since a test program carries both.
#define IDD_HOST 9000
#define IDC_HOST_PAGES 9001

#define IDD_PICKER 9010
#define IDC_PICKER_LIST 9011
