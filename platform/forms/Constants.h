// The classic named constants that window code compares against and passes around:
// key codes, shift masks, message-box buttons and answers, window states, unload modes.
#pragma once

namespace forms {

// Key codes (KeyDown/KeyUp KeyCode).
constexpr int vbKeyLButton = 1;
constexpr int vbKeyRButton = 2;
constexpr int vbKeyCancel = 3;
constexpr int vbKeyBack = 8;
constexpr int vbKeyTab = 9;
constexpr int vbKeyClear = 12;
constexpr int vbKeyReturn = 13;
constexpr int vbKeyShift = 16;
constexpr int vbKeyControl = 17;
constexpr int vbKeyMenu = 18;
constexpr int vbKeyPause = 19;
constexpr int vbKeyCapital = 20;
constexpr int vbKeyEscape = 27;
constexpr int vbKeySpace = 32;
constexpr int vbKeyPageUp = 33;
constexpr int vbKeyPageDown = 34;
constexpr int vbKeyEnd = 35;
constexpr int vbKeyHome = 36;
constexpr int vbKeyLeft = 37;
constexpr int vbKeyUp = 38;
constexpr int vbKeyRight = 39;
constexpr int vbKeyDown = 40;
constexpr int vbKeySelect = 41;
constexpr int vbKeyPrint = 42;
constexpr int vbKeyExecute = 43;
constexpr int vbKeySnapshot = 44;
constexpr int vbKeyInsert = 45;
constexpr int vbKeyDelete = 46;
constexpr int vbKeyHelp = 47;
constexpr int vbKey0 = 48; // .. vbKey9 = 57
constexpr int vbKey1 = 49;
constexpr int vbKey2 = 50;
constexpr int vbKey3 = 51;
constexpr int vbKey4 = 52;
constexpr int vbKey5 = 53;
constexpr int vbKey6 = 54;
constexpr int vbKey7 = 55;
constexpr int vbKey8 = 56;
constexpr int vbKey9 = 57;
constexpr int vbKeyA = 65; // .. vbKeyZ = 90
constexpr int vbKeyB = 66;
constexpr int vbKeyC = 67;
constexpr int vbKeyD = 68;
constexpr int vbKeyE = 69;
constexpr int vbKeyF = 70;
constexpr int vbKeyG = 71;
constexpr int vbKeyH = 72;
constexpr int vbKeyI = 73;
constexpr int vbKeyJ = 74;
constexpr int vbKeyK = 75;
constexpr int vbKeyL = 76;
constexpr int vbKeyM = 77;
constexpr int vbKeyN = 78;
constexpr int vbKeyO = 79;
constexpr int vbKeyP = 80;
constexpr int vbKeyQ = 81;
constexpr int vbKeyR = 82;
constexpr int vbKeyS = 83;
constexpr int vbKeyT = 84;
constexpr int vbKeyU = 85;
constexpr int vbKeyV = 86;
constexpr int vbKeyW = 87;
constexpr int vbKeyX = 88;
constexpr int vbKeyY = 89;
constexpr int vbKeyZ = 90;
constexpr int vbKeyNumpad0 = 96; // .. vbKeyNumpad9 = 105
constexpr int vbKeyMultiply = 106;
constexpr int vbKeyAdd = 107;
constexpr int vbKeySeparator = 108;
constexpr int vbKeySubtract = 109;
constexpr int vbKeyDecimal = 110;
constexpr int vbKeyDivide = 111;
constexpr int vbKeyF1 = 112;
constexpr int vbKeyF2 = 113;
constexpr int vbKeyF3 = 114;
constexpr int vbKeyF4 = 115;
constexpr int vbKeyF5 = 116;
constexpr int vbKeyF6 = 117;
constexpr int vbKeyF7 = 118;
constexpr int vbKeyF8 = 119;
constexpr int vbKeyF9 = 120;
constexpr int vbKeyF10 = 121;
constexpr int vbKeyF11 = 122;
constexpr int vbKeyF12 = 123;
constexpr int vbKeyF13 = 124;
constexpr int vbKeyF14 = 125;
constexpr int vbKeyF15 = 126;
constexpr int vbKeyF16 = 127;
constexpr int vbKeyNumlock = 144;
constexpr int vbKeyScrollLock = 145;

// Shift argument of key and mouse events.
constexpr int vbShiftMask = 1;
constexpr int vbCtrlMask = 2;
constexpr int vbAltMask = 4;

// Mouse buttons.
constexpr int vbLeftButton = 1;
constexpr int vbRightButton = 2;
constexpr int vbMiddleButton = 4;

// Drag action of Control::Drag. Cancelling is 0, which the classic runtime also called
// vbCancel; that name is the message-box answer here.
constexpr int vbCancelDrag = 0;
constexpr int vbBeginDrag = 1;
constexpr int vbEndDrag = 2;
// State argument of DragOver: the pointer came over the target, left it, or moved on it.
constexpr int vbEnter = 0;
constexpr int vbLeave = 1;
constexpr int vbOver = 2;

// MsgBox buttons, icons and default button; they are added together.
constexpr int vbOKOnly = 0;
constexpr int vbOKCancel = 1;
constexpr int vbAbortRetryIgnore = 2;
constexpr int vbYesNoCancel = 3;
constexpr int vbYesNo = 4;
constexpr int vbRetryCancel = 5;
constexpr int vbCritical = 16;
constexpr int vbQuestion = 32;
constexpr int vbExclamation = 48;
constexpr int vbInformation = 64;
constexpr int vbDefaultButton1 = 0;
constexpr int vbDefaultButton2 = 256;
constexpr int vbDefaultButton3 = 512;
constexpr int vbDefaultButton4 = 768;
constexpr int vbApplicationModal = 0;
constexpr int vbSystemModal = 4096;
constexpr int vbMsgBoxSetForeground = 65536;

// MsgBox answers.
constexpr int vbOK = 1;
constexpr int vbCancel = 2;
constexpr int vbAbort = 3;
constexpr int vbRetry = 4;
constexpr int vbIgnore = 5;
constexpr int vbYes = 6;
constexpr int vbNo = 7;

// Form.Show style.
constexpr int vbModeless = 0;
constexpr int vbModal = 1;

// WindowState.
constexpr int vbNormal = 0;
constexpr int vbMinimized = 1;
constexpr int vbMaximized = 2;

// QueryUnload UnloadMode.
constexpr int vbFormControlMenu = 0; // the user closed the window
constexpr int vbFormCode = 1;        // Unload called from code
constexpr int vbAppWindows = 2;      // the desktop session ends
constexpr int vbAppTaskManager = 3;
constexpr int vbFormMDIForm = 4; // a child closes because its main window closes
constexpr int vbFormOwner = 5;

// MDIForm.Arrange.
constexpr int vbCascade = 0;
constexpr int vbTileHorizontal = 1;
constexpr int vbTileVertical = 2;
constexpr int vbArrangeIcons = 3;

// MousePointer.
constexpr int vbDefault = 0;
constexpr int vbArrow = 1;
constexpr int vbCrosshair = 2;
constexpr int vbIbeam = 3;
constexpr int vbSizePointer = 5;
constexpr int vbSizeNESW = 6;
constexpr int vbSizeNS = 7;
constexpr int vbSizeNWSE = 8;
constexpr int vbSizeWE = 9;
constexpr int vbUpArrow = 10;
constexpr int vbHourglass = 11;
constexpr int vbNoDrop = 12;
constexpr int vbArrowHourglass = 13;
constexpr int vbArrowQuestion = 14;
constexpr int vbSizeAll = 15;

// CheckBox.Value.
constexpr int vbUnchecked = 0;
constexpr int vbChecked = 1;
constexpr int vbGrayed = 2;

// ComboBox.Style.
constexpr int vbComboDropdown = 0;
constexpr int vbComboSimple = 1;
constexpr int vbComboDropdownList = 2;

// ListBox.MultiSelect.
constexpr int vbMultiSelectNone = 0;
constexpr int vbMultiSelectSimple = 1;
constexpr int vbMultiSelectExtended = 2;

// Alignment of labels, text boxes and panels.
constexpr int vbLeftJustify = 0;
constexpr int vbRightJustify = 1;
constexpr int vbCenter = 2;

// BorderStyle of a form.
constexpr int vbBSNone = 0;
constexpr int vbFixedSingle = 1;
constexpr int vbSizable = 2;
constexpr int vbFixedDialog = 3;
constexpr int vbFixedToolWindow = 4;
constexpr int vbSizableToolWindow = 5;

// Colours as the classic runtime keeps them: 0x00BBGGRR, or a system colour 0x800000nn.
constexpr int vbBlack = 0x000000;
constexpr int vbRed = 0x0000FF;
constexpr int vbGreen = 0x00FF00;
constexpr int vbYellow = 0x00FFFF;
constexpr int vbBlue = 0xFF0000;
constexpr int vbMagenta = 0xFF00FF;
constexpr int vbCyan = 0xFFFF00;
constexpr int vbWhite = 0xFFFFFF;
constexpr int vbWindowBackground = static_cast<int>(0x80000005u);
constexpr int vbWindowText = static_cast<int>(0x80000008u);
constexpr int vbButtonFace = static_cast<int>(0x8000000Fu);
constexpr int vbButtonText = static_cast<int>(0x80000012u);
constexpr int vbApplicationWorkspace = static_cast<int>(0x8000000Cu);
constexpr int vbHighlight = static_cast<int>(0x8000000Du);
constexpr int vbHighlightText = static_cast<int>(0x8000000Eu);
constexpr int vbGrayText = static_cast<int>(0x80000011u);
constexpr int vbInfoBackground = static_cast<int>(0x80000018u);
constexpr int vbInfoText = static_cast<int>(0x80000017u);

// Colour from its parts, kept as 0x00BBGGRR.
constexpr int RGB(int r, int g, int b) {
    return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
}

// Common dialog Flags (the ones the system's routines pass).
namespace cdl {
constexpr int OFNReadOnly = 0x1;
constexpr int OFNOverwritePrompt = 0x2;
constexpr int OFNHideReadOnly = 0x4;
constexpr int OFNNoChangeDir = 0x8;
constexpr int OFNAllowMultiselect = 0x200;
constexpr int OFNPathMustExist = 0x800;
constexpr int OFNFileMustExist = 0x1000;
constexpr int OFNCreatePrompt = 0x2000;
constexpr int OFNExplorer = 0x80000;
constexpr int CFScreenFonts = 0x1;
constexpr int CFPrinterFonts = 0x2;
constexpr int CFBoth = 0x3;
constexpr int CFEffects = 0x100;
constexpr int CCRGBInit = 0x1;
constexpr int CCFullOpen = 0x2;
constexpr int PDAllPages = 0x0;
constexpr int PDSelection = 0x1;
constexpr int PDPageNums = 0x2;
constexpr int PDNoSelection = 0x4;
constexpr int PDNoPageNums = 0x8;
constexpr int PDPrintSetup = 0x40;
} // namespace cdl

} // namespace forms
