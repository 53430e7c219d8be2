/*
 * Draws lines and right-ended texts on the current printer; a pen width given in millimetres is
 * turned into device pixels just before its line is drawn.
 */
#include "printing/frmPsLomakePiirto.h"

#include "platform/print/Printer.h"

#include <algorithm>

void frmPsLomakePiirto::se_prViiva(double x1, double y1, double x2, double y2, double w, double dx,
                                   double dy) {
    print::Printer& p = print::printer();
    p.setDrawWidth(fe_KynanLeveys(w));
    p.Line({x1 + dx, y1 + dy}, {x2 + dx, y2 + dy});
}

int frmPsLomakePiirto::fe_KynanLeveys(double w) {
    // At 15 twips per pixel, w = 1 gives 56.7 / 15 = 3.78, cut to 3 pixels.
    return std::max(1, int((567.0 * w / 10.0) / print::printer().TwipsPerPixelX()));
}

void frmPsLomakePiirto::se_proi(const QString& teksti, double x) {
    print::Printer& p = print::printer();
    p.setCurrentX(x - p.TextWidth(teksti));
    p.Print(teksti);
}
