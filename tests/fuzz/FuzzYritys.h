// The company and the window backend of the harnesses that need them.
#pragma once
#include "platform/forms/Headless.h"
#include "tests/fuzz/FuzzSupport.h"

namespace fuzz {

// A fresh company for one input: the data root found through ainehake.oma, a company
// folder of its own with the company database and default basic settings, the main user's
// role, the error logger's reports caught (raportit()). The company of the previous input
// and its windows are gone. The company is copied from one made on the first call, so an
// input costs a file copy, not a database creation.
void uusiYritys();

// Closes the input's windows (and the databases they hold) when the input is done, so that
// nothing of it is left for the process's exit to destroy in an order of its own. Declared
// right after uusiYritys().
struct Siivous {
    Siivous() = default;
    Siivous(const Siivous&) = delete;
    Siivous& operator=(const Siivous&) = delete;
    ~Siivous();
};

// The window backend of the harnesses: a headless backend where every message box takes its
// default button (a box that keeps coming back, as a retry loop would, gets its last button
// instead), an input box the answer queued with annaVastaus() or else its default text, and a file dialog the
// path queued with annaTiedosto() or, when none is queued, Cancel, a folder dialog likewise the folder queued
// with annaKansio(). Other dialogs are cancelled.
class Taustaosa : public forms::HeadlessBackend {
  public:
    void annaTiedosto(const QString& polku) { m_tiedostot << polku; }
    void annaKansio(const QString& polku) { m_kansiot << polku; }
    void annaVastaus(const QString& teksti) { m_vastaukset << teksti; }
    void nollaa();
    const QStringList& laatikot() const { return m_laatikot; }

    int msgBox(const forms::MsgBoxRequest& request) override;
    std::optional<QString> inputBox(const forms::InputBoxRequest& request) override;
    std::optional<forms::FileDialogResult> fileDialog(const forms::FileDialogRequest& request) override;
    bool fontDialog(forms::FontDialogRequest&) override { return false; }
    bool colorDialog(int&, int) override { return false; }
    bool printerDialog(forms::PrinterDialogRequest&) override { return false; }
    std::optional<QString> folderDialog(const QString&, const QString&) override;

  private:
    QStringList m_tiedostot;
    QStringList m_kansiot;
    QStringList m_vastaukset;
    QStringList m_laatikot;
};

// The backend, installed on first use (uusiYritys() uses it).
Taustaosa& taustaosa();

} // namespace fuzz
