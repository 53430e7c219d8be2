// The account typed into a register's "Tili" field (the card view's box, the row view's
// cell): the question asked when it fails the domestic account check. Promises checked: an
// empty text or a valid domestic account is accepted without a box; anything else asks
// exactly one box, whose text is the IBAN pointer for a text the IBAN check passes and the
// typing-error question otherwise, and the default answer (No) refuses it.
#include "tests/fuzz/FuzzYritys.h"

#include "platform/forms/Forms.h"
#include "registers/Tilikysymys.h"
#include "shell/EuroBasYhteinenTilit.h"
#include "shell/SEPA.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::alusta();
    fuzz::taustaosa();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString tili = fuzz::teksti(data, size);
    fuzz::Taustaosa& t = fuzz::taustaosa();
    t.nollaa();
    const QString kysymys = Tilikysymys::kysymys(tili);
    const bool iban = !SEPA::fe_IBAN(tili.trimmed(), 2).isEmpty();
    VAATII(kysymys.endsWith(QStringLiteral("Hyväksytäänkö silti?")), kysymys);
    VAATII(kysymys.contains(QStringLiteral("IBAN-kenttään")) == iban, "\"" + tili + "\": " + kysymys);
    const bool kelpaa = tili.trimmed().isEmpty() || EuroBasYhteinen::fe_TarkistaTili(tili.trimmed());
    const bool hyvaksytty = Tilikysymys::hyvaksytaanko(tili);
    VAATII(hyvaksytty == kelpaa, "\"" + tili + "\" accepted on the default answer");
    VAATII(t.laatikot().size() == (kelpaa ? 0 : 1), QStringLiteral("%1 boxes").arg(t.laatikot().size()));
    if (!kelpaa) VAATII(t.laatikot().first().contains(kysymys), t.laatikot().first());
    return 0;
}
