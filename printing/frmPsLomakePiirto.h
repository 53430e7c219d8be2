// The drawing primitives of the frames that stand in for pre-printed forms: a line with
// its pen width in millimetres and a text that ends at a given x.
#pragma once
#include <QString>

class frmPsLomakePiirto {
  public:
    // A line from (x1 + dx, y1 + dy) to (x2 + dx, y2 + dy) in the page unit, w mm wide; a
    // width below one device pixel is drawn one pixel wide.
    static void se_prViiva(double x1, double y1, double x2, double y2, double w, double dx, double dy);
    // Prints the text so that it ends at x, then ends the line.
    static void se_proi(const QString& teksti, double x);
};
