// The field map of an import of the other card-register program: one list per field of the
// open register, item 0 "(ei tuoda)" and item i the source field i. OK clears
// Perusasetukset::gPeruttu and hides the window, Peruuta sets it and hides it.
#pragma once
#include "platform/db/Recordset.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QList>
#include <QStringList>

class frmRekKentat : public forms::Form {
  public:
    frmRekKentat();

    forms::ControlArray<forms::Label> lblKentta{this, "lblKentta"};
    forms::ControlArray<forms::ListBox> lstRekKentat{this, "lstRekKentat"};
    forms::CommandButton cmdOK{this, "cmdOK", {0, 0, 1200, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {0, 0, 1200, 375}};

    // One list per field of rs, each holding "(ei tuoda)" and the source names, item 0 chosen.
    void Tayta(const db::Recordset& rs, const QStringList& lahdekentat);
    // The chosen item of each list: 0 not imported, i source field i.
    QList<int> Valinnat() const;

    void cmdOK_Click();
    void cmdPeruuta_Click();

  private:
    int m_kenttia = 0;
};
