// Classic constants of the printer object: scale modes, paper sizes, orientation,
// line and fill styles, draw modes, and the error numbers its verbs raise.
#pragma once
#include "platform/runtime/RuntimeError.h"

namespace print {

// ScaleMode
enum : int {
    vbUser = 0,
    vbTwips = 1,
    vbPoints = 2,
    vbPixels = 3,
    vbCharacters = 4,
    vbInches = 5,
    vbMillimeters = 6,
    vbCentimeters = 7,
};

// Orientation
enum : int {
    vbPRORPortrait = 1,
    vbPRORLandscape = 2,
};

// PaperSize (the classic printer's numbers)
enum : int {
    vbPRPSLetter = 1,
    vbPRPSLetterSmall = 2,
    vbPRPSTabloid = 3,
    vbPRPSLedger = 4,
    vbPRPSLegal = 5,
    vbPRPSStatement = 6,
    vbPRPSExecutive = 7,
    vbPRPSA3 = 8,
    vbPRPSA4 = 9,
    vbPRPSA4Small = 10,
    vbPRPSA5 = 11,
    vbPRPSB4 = 12,
    vbPRPSB5 = 13,
    vbPRPSFolio = 14,
    vbPRPSQuarto = 15,
    vbPRPS10x14 = 16,
    vbPRPS11x17 = 17,
    vbPRPSNote = 18,
    vbPRPSEnv9 = 19,
    vbPRPSEnv10 = 20,
    vbPRPSEnv11 = 21,
    vbPRPSEnv12 = 22,
    vbPRPSEnv14 = 23,
    vbPRPSCSheet = 24,
    vbPRPSDSheet = 25,
    vbPRPSESheet = 26,
    vbPRPSEnvDL = 27,
    vbPRPSEnvC5 = 28,
    vbPRPSEnvC3 = 29,
    vbPRPSEnvC4 = 30,
    vbPRPSEnvC6 = 31,
    vbPRPSEnvC65 = 32,
    vbPRPSEnvB4 = 33,
    vbPRPSEnvB5 = 34,
    vbPRPSEnvB6 = 35,
    vbPRPSEnvItaly = 36,
    vbPRPSEnvMonarch = 37,
    vbPRPSEnvPersonal = 38,
    vbPRPSFanfoldUS = 39,
    vbPRPSFanfoldStdGerman = 40,
    vbPRPSFanfoldLglGerman = 41,
    vbPRPSUser = 256,
};

// DrawStyle
enum : int {
    vbSolid = 0,
    vbDash = 1,
    vbDot = 2,
    vbDashDot = 3,
    vbDashDotDot = 4,
    vbInvisible = 5,
    vbInsideSolid = 6,
};

// FillStyle
enum : int {
    vbFSSolid = 0,
    vbFSTransparent = 1,
    vbHorizontalLine = 2,
    vbVerticalLine = 3,
    vbUpwardDiagonal = 4,
    vbDownwardDiagonal = 5,
    vbCross = 6,
    vbDiagonalCross = 7,
};

// DrawMode: only blackness and whiteness change what lands on paper; every other
// mode draws with the pen colour as on a printer.
enum : int {
    vbBlackness = 1,
    vbCopyPen = 13,
    vbWhiteness = 16,
};

// ColorMode
enum : int {
    vbPRCMMonochrome = 1,
    vbPRCMColor = 2,
};

// Classic colours are &H00BBGGRR.
constexpr int vbBlack = 0x000000;
constexpr int vbWhite = 0xFFFFFF;
constexpr int vbRed = 0x0000FF;
constexpr int vbGreen = 0x00FF00;
constexpr int vbBlue = 0xFF0000;
constexpr int RGB(int r, int g, int b) {
    return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
}

// Twips in an inch; the unit every position is kept in.
constexpr double kTwipsPerInch = 1440.0;

// Error numbers raised by the printer object (korvio::RuntimeError):
//  - 380 (invalid property value): an unknown font name, a font size, draw width,
//    copy count, scale mode, paper size or orientation out of range;
//  - 396 (property cannot be set within a page): orientation or paper size changed
//    while the current page already holds output;
//  - 482 (printer error): no printer is installed or chosen, or the device refuses
//    the job;
//  - 53 / 481: a picture file that is missing or cannot be read.
constexpr int kErrPropertyWithinPage = korvio::err::PropertyCannotBeSetWithinPage;

} // namespace print
