/*
 * Keeps the contents or colours of a window's controls in a file and puts them back. Each saving
 * or loading function describes what it wants in a LomaketilanTapa: the key, the control kinds or
 * names, and how values are treated. It then passes that to kirjoitaLomake or lueLomake, which
 * leave the work to the foundation routines. A file has to be read with the same kind of key it
 * was saved with, name or Tag. Trimming text boxes and choosing a colour work on the controls
 * directly, without a file.
 */
#include "family/reports/helpers/Lomaketilat.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Helpers.h"
#include "foundation/LayoutFiles.h"
#include "foundation/Lomaketila.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/CodePages.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TextFile.h"

namespace {

using foundation::LomaketilanTapa;
using K = forms::ControlKind;

// Sets just the key and the kinds; other fields keep the defaults of LomaketilanTapa until a
// caller changes them, as the month-list and colour functions do.
LomaketilanTapa lomaketapa(LomaketilanTapa::Avain avain, QList<K> lajit) {
    LomaketilanTapa t;
    t.avain = avain;
    t.lajit = std::move(lajit);
    return t;
}

// Shared by saving and loading, so both always deal with the same two controls.
const QStringList kKuukausilistat{QStringLiteral("listKuusta"), QStringLiteral("listKuuhun")};

// Windows-1252 as the classic files, unless the text has a character that code page lacks
// ("₺") or its bytes would read back as UTF-8 ("Ã¤" read as "ä"): such a file is written in
// UTF-8, which the reader recognises, so that every value reads back as it was.
void kirjoitaLomake(const QString& polku, forms::Form& ikkuna, const LomaketilanTapa& t) {
    // The lines are gathered completely before the writer is called, so a failure while reading
    // the controls leaves an existing file untouched.
    foundation::writeFormStateLines(polku, foundation::lomaketilanRivit(ikkuna, t));
}

// Reads the file into the window; a missing file is not read at all.
void lueLomake(const QString& polku, forms::Form& ikkuna, const LomaketilanTapa& t) {
    foundation::sovitaLomaketila(ikkuna, foundation::readFormState(polku), t);
}

// Takes no error as an argument but asks fe_NykyinenVirhe for the current one, so it is to be
// called from inside a catch block.
void lomakkeenVirheviesti() {
    forms::MsgBox(EuroBasYht2::fe_NykyinenVirhe().second);
}

const QString kTallennusPulma = QStringLiteral("Pulma lomakkeen oletustekstien tallennuksessa");
const QString kLukuPulma = QStringLiteral("Pulma lomakkeen oletusarvoja luettaessa");

} // namespace

namespace EuroBasYht2 {

void se_TallennaFormiVB4(const QString& polku, forms::Form& ikkuna) {
    suojattu(2009, QStringLiteral("euro"), QStringLiteral("se_TallennaFormiVB4"), [&] {
        kirjoitaLomake(polku, ikkuna,
                       lomaketapa(LomaketilanTapa::Avain::Nimi, foundation::lomakkeenTallennettavatLajit()));
    });
}

void se_TallennaFormiTagilla(const QString& polku, forms::Form& ikkuna) {
    try {
        kirjoitaLomake(polku, ikkuna, lomaketapa(LomaketilanTapa::Avain::Tagi, {K::TextBox}));
    } catch (...) {
        lomakkeenVirheviesti();
    }
}

void se_LueFormiTagilla(const QString& polku, forms::Form& ikkuna) {
    try {
        // Key and kind match se_TallennaFormiTagilla; change them together, or saved texts no
        // longer find their boxes.
        lueLomake(polku, ikkuna, lomaketapa(LomaketilanTapa::Avain::Tagi, {K::TextBox}));
    } catch (...) {
        lomakkeenVirheviesti();
    }
}

void se_TallennaOletustekstit(const QString& polku, forms::Form& ikkuna) {
    suojattu(112, QString(), kTallennusPulma, [&] {
        kirjoitaLomake(polku, ikkuna,
                       lomaketapa(LomaketilanTapa::Avain::Tagi, foundation::lomakkeenTallennettavatLajit()));
    });
}

void se_TallennaValintaruudut(const QString& polku, forms::Form& ikkuna) {
    try {
        kirjoitaLomake(polku, ikkuna, lomaketapa(LomaketilanTapa::Avain::Nimi, {K::CheckBox}));
    } catch (...) {
        se_NaytaVirhe(kTallennusPulma);
    }
}

void se_TallennaKuukausilistat(const QString& polku, forms::Form& ikkuna) {
    try {
        LomaketilanTapa t = lomaketapa(LomaketilanTapa::Avain::Nimi, {});
        // The controls are picked by name here, so no kinds are given.
        t.nimet = kKuukausilistat;
        kirjoitaLomake(polku, ikkuna, t);
    } catch (...) {
        se_NaytaVirhe(kTallennusPulma);
    }
}

void se_LueKuukausilistat(const QString& polku, forms::Form& ikkuna) {
    try {
        LomaketilanTapa t = lomaketapa(LomaketilanTapa::Avain::Nimi, {});
        t.nimet = kKuukausilistat;
        // Matters when a month occurs twice in the lists. With entries 1, 2, 1 a saved "1" selects
        // the first entry in "listKuusta" and the third in "listKuuhun", so the restored range is
        // the widest one.
        t.yhdistelma = LomaketilanTapa::Yhdistelma::Kuukausilista;
        lueLomake(polku, ikkuna, t);
    } catch (...) {
        se_NaytaVirhe(kLukuPulma);
    }
}

void se_TrimmaaTekstikentat(forms::Form& ikkuna) {
    for (forms::Control* c : ikkuna.Controls()) {
        // This test is what makes the static_cast below valid; other kinds are passed over.
        if (c->kind() != K::TextBox) continue;
        auto& t = static_cast<forms::TextBox&>(*c);
        t.setText(foundation::trimBlanks(t.Text()));
    }
}

} // namespace EuroBasYht2

namespace EuroBasYhteinen {

void se_TallennaVarit(const QString& polku, forms::Form& ikkuna) {
    try {
        LomaketilanTapa t =
            lomaketapa(LomaketilanTapa::Avain::Nimi, foundation::lomakkeenTallennettavatLajit());
        // Switches the saved content from values to background colours; option buttons still go by
        // value.
        t.sisalto = LomaketilanTapa::Sisalto::Vari;
        kirjoitaLomake(polku, ikkuna, t);
    } catch (...) {
        EuroBasYht2::se_NaytaVirhe(kTallennusPulma);
    }
}

void se_LueVarit(const QString& polku, forms::Form& ikkuna) {
    try {
        LomaketilanTapa t = lomaketapa(LomaketilanTapa::Avain::Nimi, {});
        t.muutVarina = true;
        lueLomake(polku, ikkuna, t);
    } catch (...) {
        EuroBasYht2::se_NaytaVirhe(kLukuPulma + QString::number(EuroBasYht2::fe_NykyinenVirhe().first));
    }
}

void se_ValitseVari(forms::CommonDialog& dialogi, forms::TextBox& ruutu) {
    try {
        // Cancel then arrives as an exception from ShowColor, before setBackColor is reached,
        // which is how the box keeps its colour.
        dialogi.CancelError = true;
        dialogi.Color = ruutu.BackColor();
        dialogi.Flags = forms::cdl::CCRGBInit | 4; // start from the colour; no custom-colour part
        dialogi.ShowColor();
        ruutu.setBackColor(dialogi.Color);
    } catch (const korvio::RuntimeError& e) {
        // Cancelling is a normal outcome and ends quietly; any other error resets the pointer and
        // is reported.
        if (e.number == korvio::err::DialogCancelled) return;
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(9568, QStringLiteral("EuroBasYhteinen"), QStringLiteral("se_ValitseVari"));
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(9568, QStringLiteral("EuroBasYhteinen"), QStringLiteral("se_ValitseVari"));
    }
}

} // namespace EuroBasYhteinen
