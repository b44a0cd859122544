#pragma once

#include <string>

#include "ui/DialogTemplate.h"
#include "ui/Image.h"

namespace res {

constexpr int IDD_ABOUTBOX = 100;
constexpr int IDS_ABOUTBOX = 101;
constexpr int IDD_CARDCLEAN_DIALOG = 102;
constexpr int IDR_MAINFRAME = 128;
constexpr int IDD_HELP_MSG = 129;
constexpr int IDD_PROCESSING = 132;
constexpr int IDD_LOGON = 133;
constexpr int IDR_CLIP = 138;

// Controls of the main dialog.
constexpr int IDC_STATUS = 1000;
constexpr int IDC_FILES_FOUND_LIST = 1003;
constexpr int IDC_FILES_FOUND = 1004;
constexpr int IDC_SEARCH = 1005;
constexpr int IDC_INCLUDE_BATCHES = 1006;
constexpr int IDC_TO_PROCESS_LIST = 1007;
constexpr int IDC_MOVE_TO_PROCESS = 1008;
constexpr int IDC_MOVE_TO_FOUND = 1009;
constexpr int IDC_ADD_ALL = 1010;
constexpr int IDC_REMOVE_ALL = 1011;
constexpr int IDC_FOLDERS_SEARCHED = 1012;
constexpr int IDC_PROCESS_FILES = 1013;
constexpr int IDC_FIND_DRIVES = 1014;
constexpr int IDC_DRIVE_LIST = 1015;
constexpr int IDC_REMOVE_DRIVE = 1016;
constexpr int IDC_VERSION = 1020;
constexpr int IDC_HELP_BUTTON = 1021;
constexpr int IDC_FILES_REMAINING = 1023;
constexpr int IDC_PROCESS_DDRIVE = 1025;
constexpr int IDC_PROCESS_ZBACK = 1026;
constexpr int IDC_PROCESS_QUES = 1027;
constexpr int IDC_PROCESS_BATCHES = 1028;
constexpr int IDC_AUTO_RUN = 1032;

// Controls of the other dialogs.
constexpr int IDC_LOGON_USER = 1000;
constexpr int IDC_LOGON_PASSWORD = 1004;
constexpr int IDC_ABOUT_TEXT = 1018;
constexpr int IDC_ABOUT_VERSION = 1019;
constexpr int IDC_HELP_TEXT = 1021;
constexpr int IDC_ANIMATE = 1029;
constexpr int IDC_PROGRESS_LIST = 1031;

// The About item of the main dialog's system menu.
constexpr int IDM_ABOUTBOX = 0x0010;

const ui::DialogTemplate& MainDialogTemplate();
const ui::DialogTemplate& AboutDialogTemplate();
const ui::DialogTemplate& HelpDialogTemplate();
const ui::DialogTemplate& ProcessingDialogTemplate();
const ui::DialogTemplate& LogonDialogTemplate();

// The string table; empty for an unknown id.
std::string LoadResourceString(int id);
// "KOV_PCI_UTIL release 1.0": the release this program was built as.
std::string ReleaseLine();
// The icons (32 or 16 pixels square) and the clip; null for an unknown id.
const ui::Image* LoadIconImage(int id, bool bigIcon);
const ui::Clip* LoadClip(int id);

}  // namespace res
