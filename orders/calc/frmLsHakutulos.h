// The search-result window "Haun tulos" of the order windows: lists the hits of a party or
// product search; a double-click or Ctrl with a letter picks a hit into the order window
// through the picker of the search kind (gHakuKohde), and the window hides.
#pragma once
#include "platform/forms/Controls.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Form.h"

class frmLsHakutulos : public forms::Form {
  public:
    frmLsHakutulos();

    forms::CommandButton cmdNaytaKaikkiSarat{this, "cmdNaytaKaikkiSarat", {0, 60, 2400, 375}};
    forms::DataControl datHakutulos{this, "datHakutulos", {2520, 60, 2400, 375}};
    forms::Panel3D SSPanel1{this, "SSPanel1", {0, 500, 9000, 3600}};
    forms::DBGrid grdHakutulos{&SSPanel1, "grdHakutulos", {0, 0, 9000, 3600}};

    // Picks the current hit (double-click, or Ctrl with a letter once the hit is current).
    void Poimi();
    // The column-width file of the current search kind in the company folder.
    static QString leveystiedosto();

  protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_Resize() override;
    void Form_Unload(int& Cancel) override;

  private:
    void grdHakutulos_KeyUp(int& KeyCode, int Shift);
};
