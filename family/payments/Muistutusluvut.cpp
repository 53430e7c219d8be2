/*
 * Reads a layout template twice to learn how many rows its first and following pages hold, then
 * searches for the smallest page count that takes the rows of a recordset. The two public
 * functions only choose the marker words, the reserved rows and the error identity; laskeLuvut
 * does the work. Results go into shared globals, and gLomakeRivit has to be set before either
 * call. Failures are logged here and not passed on.
 */
#include "family/payments/Muistutusluvut.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TextFile.h"

namespace KoRsTulosta {

int gRivejaEnsimmaisella = 0;
int gRivejaSeuraavilla = 0;
int gLisarivit = 0;
int gSivujaYhteensa = 0;
db::Recordset gLomakeRivit;

namespace {

// Initialised at start-up for its side effect: it registers a reset that zeroes the four figures
// and lets go of the recordset together.
const bool kMuistutuslukujenNollaus = [] {
    Globaalit::addSharedStateReset([] {
        gRivejaEnsimmaisella = gRivejaSeuraavilla = gLisarivit = gSivujaYhteensa = 0;
        gLomakeRivit = db::Recordset();
    });
    return true;
}();

struct Rivilaji {
    const char* rivi;
    const char* lohko;
    int lisarivit;
    int koodi;
    const char* rutiini;
};

// Reads the template line by line, handing each line to `rivi`; the file is closed on every
// way out.
template <class F> void lueRivit(const QString& pohja, F&& rivi) {
    const rt::FileNum n = rt::FreeFile();
    // Opened before the try, so a failed open does not reach the Close below.
    rt::Open(pohja, rt::OpenMode::Input, n);
    try {
        while (!rt::Eof(n))
            rivi(rt::LineInput(n));
    } catch (...) {
        rt::Close(n);
        throw;
    }
    rt::Close(n);
}

void laskeLuvut(const QString& pohja, const Rivilaji& laji) {
    try {
        const QString riviSana = QString::fromUtf8(laji.rivi);
        const QString lohkoSana = QString::fromUtf8(laji.lohko);
        gRivejaEnsimmaisella = 0;
        lueRivit(pohja, [&](const QString& r) {
            if (r.contains(riviSana)) ++gRivejaEnsimmaisella;
        });
        // Following pages start from the first page's count, and each line inside a block adds
        // one: 20 row lines and 5 lines between markers give 25. The marker has 000 after the @,
        // so a marker line does not match the row word.
        gRivejaSeuraavilla = gRivejaEnsimmaisella;
        bool lohkossa = false;
        lueRivit(pohja, [&](const QString& r) {
            if (r.contains(lohkoSana))
                lohkossa = !lohkossa;
            else if (lohkossa)
                ++gRivejaSeuraavilla;
        });
        if (gLomakeRivit.isNothing()) korvio::raise(korvio::err::ObjectVariableNotSet);
        if (gLomakeRivit.RecordCount() == 0 || (gLomakeRivit.Bof() && gLomakeRivit.Eof())) {
            gSivujaYhteensa = 1;
            return;
        }
        gLomakeRivit.MoveLast();
        gLomakeRivit.MoveFirst();
        const int n = gLomakeRivit.RecordCount();
        gLisarivit = laji.lisarivit;
        // With 20 rows on the first page, 25 on the next ones, 60 items and 4 reserved rows, two
        // pages give 45 against 67 and three give 70 against 69, so p becomes 3.
        const auto riittaa = [&](int p) {
            return gRivejaEnsimmaisella + (p - 1) * gRivejaSeuraavilla >= n + gLisarivit + 2 * p - 1;
        };
        if (!riittaa(1) && gRivejaSeuraavilla <= 2) {
            // Each further page adds no more room than it takes: no page count ever suffices.
            korvio::raise(korvio::err::InvalidProcedureCall,
                          QStringLiteral("Lomakepohjan seuraaville sivuille mahtuu %1 riviä, ensimmäiselle %2; "
                                         "rivejä %3")
                              .arg(gRivejaSeuraavilla)
                              .arg(gRivejaEnsimmaisella)
                              .arg(n));
        }
        int p = 1;
        while (!riittaa(p))
            ++p;
        gSivujaYhteensa = p;
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(laji.koodi, QStringLiteral("KoRsTulosta"), QString::fromUtf8(laji.rutiini));
    }
}

} // namespace

void AlustaMuistutusLuvut(const QString& pohja) {
    laskeLuvut(pohja, {"@MUISTUTUSRIVI", "@000MUISTUTUSRIVI", 4, 288, "AlustaMuistutusLuvut"});
}

void AlustaTilioteLuvut(const QString& pohja) {
    laskeLuvut(pohja, {"@TILIOTERIVI", "@000TILIOTERIVI", 2, 286, "AlustaTilioteLuvut"});
}

} // namespace KoRsTulosta
