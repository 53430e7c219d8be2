// The product photo: the picture file named in a product's card, shown in its own child
// window with the product's name and shelf place.
#pragma once
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QString>

namespace KoTiedosto {
// Shows the photo of the product; a message when the product, its photo setting or the
// file is missing. Other failures go to the error logger (5071, "KoTiedosto",
// "NaytaValokuva").
void NaytaValokuva(const QString& tuotenumero);
// The picture file of a card's path: as stored, else with "\" read as "/", else the file
// of that name in its folder compared without regard to case; "" when none exists.
QString valokuvatiedosto(const QString& polku);
} // namespace KoTiedosto

class frmValokuva : public forms::Form {
  public:
    frmValokuva();
    forms::Image imag{this, "imag", {0, 0, 4800, 3600}};
};
