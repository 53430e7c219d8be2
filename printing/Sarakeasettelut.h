// The paper column dialogs of the order windows (titles, widths in cm and order of the
// printed row columns, with a sample grid in proportion to a 15,8 cm paper) and the
// carried-sum option.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/UnboundGrid.h"

#include <memory>

class frmMyyntitilaus;
class frmOstotilaus;

// One dialog of n paper columns; the three forms below differ only in their table.
class Sarakedialogi : public forms::Form {
  public:
    struct Maaritys {
        QString lomake;
        QString otsikko;
        int sarakkeita;
        bool lahete; // saratla2.oma
        QStringList kentat;
        bool rahaotsikot; // the money rows name the currency at Load
    };
    explicit Sarakedialogi(const Maaritys& m);
    ~Sarakedialogi() override;

    forms::Label lblOtsKentta{this, "lblOtsKentta", {240, 120, 2055, 255}};
    forms::Label lblOtsTeksti{this, "lblOtsTeksti", {2400, 120, 2535, 255}};
    forms::Label lblOtsLeveys{this, "lblOtsLeveys", {5040, 120, 855, 255}};
    forms::Label lblOtsJarjestys{this, "lblOtsJarjestys", {6000, 120, 975, 255}};
    forms::ControlArray<forms::Label> lblKentta;
    forms::ControlArray<forms::TextBox> txtOtsikko;
    forms::ControlArray<forms::TextBox> txtLeveys;
    forms::ControlArray<forms::TextBox> txtJarjestys;
    forms::Label lblUlkoasu{this, "lblUlkoasu"};
    forms::UnboundGrid grdMaaritaTuoterivit{this, "grdMaaritaTuoterivit"};
    forms::Label lblVihje{this, "lblVihje"};
    forms::CommandButton cmdOletusarvot{this, "cmdOletusarvot"};
    forms::CommandButton cmdPaivitaJarjestys{this, "cmdPaivitaJarjestys"};
    forms::CommandButton cmdOK{this, "cmdOK"};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta"};

    void AsetaSaratiedotLuukkuihin();
    void PaivitaEsimerkkiGridi();
    bool JarjestysViallinen();
    void TallennaSaratiedot();

  protected:
    void Form_Load() override;

  private:
    int sarake(int rivi) const; // the sample column of the row's position, -1 when none
    void leveysMuuttui(int rivi);
    void suojattu(int koodi, const QString& rutiini, const std::function<void()>& teko);

    Maaritys m_m;
    bool LatausValmis = false;
    QStringList EdellinenJarjestys;
    double Skaala = 0;
    struct Rivit;
    std::unique_ptr<Rivit> m_rivit;
};

class frmMaaritaTuoterivit : public Sarakedialogi {
  public:
    frmMaaritaTuoterivit();
};
class frmMaaritaTuoterivitOsTi : public Sarakedialogi {
  public:
    frmMaaritaTuoterivitOsTi();
};
class frmMaaritaLaheterivit : public Sarakedialogi {
  public:
    frmMaaritaLaheterivit();
};

// "Siirtosummien tulostus": carried sums are not printed when the box is ticked
// (siirsumm.oma of the company folder).
class frmSiirtosummat : public forms::Form {
  public:
    frmSiirtosummat();

    forms::CheckBox chkSiirtosummiaEiTulosteta{this, "chkSiirtosummiaEiTulosteta", {240, 240, 4200, 315}};
    forms::CommandButton cmdOK{this, "cmdOK", {1560, 780, 1335, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {3060, 780, 1335, 375}};

    static QString tiedosto();

  protected:
    void Form_Load() override;
};

namespace Sarakeasettelut {
// The Määritä items of the window: its paper column dialogs and "Siirtosummat...".
void kytke(frmMyyntitilaus& w);
void kytke(frmOstotilaus& w);
} // namespace Sarakeasettelut
