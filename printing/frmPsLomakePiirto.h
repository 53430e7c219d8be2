// The drawings of the frames that stand in for pre-printed forms (the invoice head and the
// domestic giro slip) and their primitives: a line with its pen width in millimetres and
// a text that ends at a given x.
#pragma once
#include <QImage>
#include <QString>

class frmPsLomakePiirto {
  public:
    // A line from (x1 + dx, y1 + dy) to (x2 + dx, y2 + dy) in the page unit, w mm wide; a
    // width below one device pixel is drawn one pixel wide.
    static void se_prViiva(double x1, double y1, double x2, double y2, double w, double dx, double dy);
    // The printer's pen width in device pixels for a pen w mm wide: the whole part of
    // 567 x w / 10 twips over the twips per pixel, at least one pixel.
    static int fe_KynanLeveys(double w);
    // Prints the text so that it ends at x, then ends the line.
    static void se_proi(const QString& teksti, double x);

    // A frame request of a layout: kind "3" or "4" the invoice head, any other the giro
    // slip; "4" and "2" fill it from the sales document, and a purchase layout gets the
    // frame empty. The printer is left as it was, on every way out; the head frame moves
    // the print position down by its own offset.
    static void piirra(const QString& tapa, bool myynti, int sivunumero);
    static void tulostaYlaRaamit(const QString& tapa, bool myynti, int sivunumero);
    static void tulostaTslomake(const QString& tapa, bool myynti);

    // The currency marks of the giro slip: the banks' giro emblem over "EURO" and 2, or
    // over "MK" and 1.
    static QImage picEuro();
    static QImage picMk();
};
