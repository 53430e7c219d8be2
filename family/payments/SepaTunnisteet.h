// Identifiers of payment files that never repeat: the message identifier of a file, the
// payment-information identifier of a block (and the end-to-end identifiers drawn from the
// same series), and the message identifier of the invoicing programs' e-invoice transfers.
// Each series keeps its numbers in a small database shared by the workstations of the
// company folder (or of the data root), drawn under a write lock so that two workstations
// never get the same number.
#pragma once
#include "platform/runtime/TextFile.h"

#include <QString>
#include <memory>

namespace SEPA {

// The next message identifier of the company: "1-" / "2-" and the business-identifier
// digits under XE / XD, then "-", today's yyyymmdd, "-" and the number. "" when the number
// could not be drawn (reported to the error logger).
QString SEPA_Tilisiirto_VapaaMsgId();
// The next payment-information identifier of the company, in the same form.
QString SEPA_Tilisiirto_VapaaPmtInfId();
// The next identifier of the installation-wide series of the data root: "KorvioI-" under
// XF, "KorvioL-" under XC, then today's yyyymmdd, "-" and the number.
QString svmigr_VapaaMessageId();

// While one lives, every series drawn from keeps its write lock from its first draw until
// lopeta() (or the end of its life): the identifiers of one payment file are drawn in one
// transaction per series instead of one each, and stay unique across workstations, which
// wait for the file to be done. A session made inside another one leaves it to the outer.
class Tunnisteistunto {
  public:
    Tunnisteistunto();
    ~Tunnisteistunto();
    Tunnisteistunto(const Tunnisteistunto&) = delete;
    Tunnisteistunto& operator=(const Tunnisteistunto&) = delete;
    // Commits the numbers drawn; throws when a series cannot be committed.
    void lopeta();

  private:
    bool m_oma = false;
    // The company's settings (the business identifier of every identifier) read once.
    std::unique_ptr<rt::FileReadScope> m_luku;
};

} // namespace SEPA
