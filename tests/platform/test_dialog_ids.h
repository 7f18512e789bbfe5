// The dialogs of the dialog layer's tests. Their ids keep clear of the add-in's.
#pragma once

#define IDD_TEST_PAGE 9001
#define IDD_TEST_NESTED 9002
#define IDD_TEST_FORM 9003
#define IDD_TEST_UNSOUND 9004

#define IDC_NAME 1001
#define IDC_COPIES 1002
#define IDC_COPIES_SPIN 1003
#define IDC_MARGIN 1004
#define IDC_COLLATE 1005
#define IDC_RED 1006
#define IDC_GREEN 1007
#define IDC_BLUE 1008
#define IDC_OTHER_GROUP 1009
#define IDC_COMBO 1010
#define IDC_COMBO_EX 1011
#define IDC_LIST 1012
#define IDC_SCRIPT 1013
#define IDC_MORE 1014
#define IDC_TABS 1015
#define IDC_NESTED_EDIT 1016
#define IDC_ANSWER 1017
