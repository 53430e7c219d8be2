// The common frame of the order windows' small option dialogs: a fixed modal window whose
// controls are kept in a form-state file of the company folder, read back on load and
// written anew only by "&OK".
#pragma once
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QString>

// Error-logger codes of a dialog's own traps; 0 leaves that step untrapped (the
// form-state routines then report a file they cannot read or write themselves).
struct OptioVirhekoodit {
    int lataus = 0;
    int ok = 0;
    int peruuta = 0;
};

class OptioDialogi : public forms::Form {
  public:
    using Virhekoodit = OptioVirhekoodit;

    // The file's name is relative to the company folder.
    OptioDialogi(const QString& nimi, const QString& otsikko, const QString& tiedostonimi,
                 Virhekoodit koodit = {});

    // The form-state file of the dialog in the current company folder.
    QString tiedosto() const;
    const QString& tiedostonimi() const { return m_tiedostonimi; }

    // "&OK": every control into the file, then the dialog unloads.
    void cmdOK_Click();
    // "&Peruuta": the dialog unloads, the file is not touched.
    void cmdPeruuta_Click();

  protected:
    // Makes the pair the dialog's default and cancel buttons; the derived class declares
    // them last so they come last in the tab order.
    void asetaPainikkeet(forms::CommandButton& ok, forms::CommandButton& peruuta);
    void Form_Load() override;

  private:
    QString m_tiedostonimi;
    Virhekoodit m_koodit;
};
