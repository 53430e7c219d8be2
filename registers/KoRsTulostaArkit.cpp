// Label sheets and the search result's printouts (list, rows side by side, cards).
#include "registers/KoRsTulosta.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/forms/Forms.h"
#include "platform/print/Printer.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/RuntimeError.h"
#include "output/RsLeikepoyta.h"
#include "output/RsPaperille.h"

namespace KoRsTulosta {

namespace {

// The text without the characters from its end that do not fit the width.
QString mahtuva(print::Printer& p, QString teksti, double leveys) {
    // The width is measured in the printer's current font, so callers set name, size and weight
    // first. The test for empty text ends the loop even when the width is zero or negative.
    while (!teksti.isEmpty() && p.TextWidth(teksti) > leveys)
        teksti.chop(1);
    return teksti;
}

QString tarranTeksti(db::Recordset& rs, const TarraArkki& a, const TarraRivi& r) {
    // The sheet's own callback goes first, then the record's field, then the typed text.
    QString arvo = a.arvo ? a.arvo(rs, r) : r.kentta >= 0 ? rs.Fields(r.kentta).text() : r.teksti;
    // Formats 0 and 1 leave the text as it is; right alignment is done by the caller, which knows
    // the label's position. The money formats turn the text into a number and back, so typed texts
    // and fields come out in the same form.
    if (r.muoto >= 2 && r.muoto <= 5) {
        arvo = EuroBasYht2::fe_RahamaaraLuvusta(EuroBasYht2::fe_yleisval(arvo));
        if (r.muoto == 3) arvo += QLatin1Char(' ') + gRahayksikko;
        if (r.muoto == 4) arvo += QStringLiteral(" euroa");
        if (r.muoto == 5) arvo += QStringLiteral(" €");
    }
    return arvo;
}

bool onLahde(const TarraRivi& r) {
    // A line without a source is skipped and takes no height, so the following lines move up. A
    // field that happens to be empty still counts as a source and keeps its line.
    return r.kentta >= 0 || !r.teksti.isEmpty();
}

// Prints the current record without moving rs and ends the document itself, so each call yields a
// separate print job.
void tulostaKortti(print::Printer& p, db::Recordset& rs, const QString& otsikko) {
    p.Print(QString());
    // A fixed-width font is needed for the padded names to line the values up in one column.
    p.setFontName(QStringLiteral("Courier New"));
    p.setFontSize(12);
    p.setFontBold(true);
    p.Print(otsikko);
    p.setFontBold(false);
    p.Print(QString());
    // The longest name sets the padding. With names of 4 and 7 characters pisin is 7, and both
    // values start at the ninth character, after the blank.
    int pisin = 0;
    for (int i = 0; i < rs.FieldCount(); ++i)
        pisin = qMax(pisin, int(rs.Fields(i).Name().size()));
    for (int i = 0; i < rs.FieldCount(); ++i)
        p.Print(EuroBasYhteinen::pi(rs.Fields(i).Name(), pisin) + QLatin1Char(' ') + rs.Fields(i).text());
    p.EndDoc();
}

} // namespace

void TarratPaperille(db::Recordset& rs, const TarraArkki& a, bool testi) {
    print::Printer& p = print::printer();
    try {
        // No recordset at all (a window that has none) is a failure, not an empty sheet.
        if (rs.isNothing()) korvio::raise(korvio::err::ObjectVariableNotSet);
        if (!EuroBasYht2::fe_RsOnkoTietueita(rs)) {
            forms::MsgBox(QStringLiteral("Ei tulostettavaa."));
            return;
        }
        forms::setMousePointer(forms::vbHourglass);
        p.setScaleMode(print::vbMillimeters);
        p.setFontName(QStringLiteral("Times New Roman"));
        p.setFontSize(10);
        p.setFontTransparent(false);
        // Same-label mode stays on the current record and moves to the first only if there is
        // none; the other mode starts from the first record.
        if (!a.samaa || rs.Eof() || rs.Bof()) rs.MoveFirst();

        // The lower limit of 1 keeps the division and remainder below from dividing by zero. The
        // default 3 across and 6 down gives 18 labels a sheet.
        const int arkilla = qMax(1, a.rinnan) * qMax(1, a.alekkain);
        const int rinnan = qMax(1, a.rinnan);
        int i = 0;
        int c = 0;
        int arkkeja = 0;
        for (;;) {
            // i is the label's place on the sheet, c the number of labels for the current record.
            // Only i restarts on a new sheet, so a record's labels can continue from one sheet to
            // the next.
            ++i;
            ++c;
            if (i > arkilla) {
                ++arkkeja;
                // Tested before NewPage, so stopping leaves no blank sheet behind. With 18 labels
                // a sheet, i = 19 completes the first one; if arkkia is 1, printing ends there.
                if (testi || (a.samaa && arkkeja >= a.arkkia)) break;
                p.NewPage();
                i = 1;
            }
            // Integer division gives the row and the remainder the column. With 3 across, i = 5
            // gives row 1, column 1: one label height down and one label width to the right of the
            // margins.
            const double y = a.ylaReuna + ((i - 1) / rinnan) * a.korkeus;
            const double x = a.vasenReunus + ((i - 1) % rinnan) * a.leveys;
            p.setCurrentY(y);
            bool viivakoodirivi = false;
            for (const TarraRivi& r : a.rivit) {
                // Printing leaves the position at the end of the text, so each line returns to the
                // label's left edge.
                p.setCurrentX(x);
                if (r.viivakoodi) {
                    viivakoodirivi = true;
                    if (a.viivakoodi) a.viivakoodi(rs, x);
                    continue;
                }
                if (!onLahde(r)) continue;
                p.setFontName(r.fontti.isEmpty() ? QStringLiteral("Arial") : r.fontti);
                p.setFontSize(r.koko > 0 ? r.koko : 10);
                p.setFontBold(r.lihava);
                p.setFontItalic(r.kursiivi);
                // Cut only after the font is set, because the width depends on it.
                const QString t = mahtuva(p, tarranTeksti(rs, a, r), a.alueenLeveys);
                // In an area 70 mm wide, a text of 25 mm starts 45 mm from the label's left edge.
                if (r.muoto == 1) p.setCurrentX(x + a.alueenLeveys - p.TextWidth(t));
                const double rivinY = p.CurrentY();
                p.Print(t, print::End::Continue);
                // The print call stays on the same line, so the step down is made here. The height
                // of "dq" covers ascenders and descenders, which makes the step depend on the font
                // and not on the text.
                p.setCurrentY(rivinY + p.TextHeight(QStringLiteral("dq")));
            }
            // With no line marked for the barcode it is drawn below the last printed line, where
            // the print position now stands.
            if (a.viivakoodi && !viivakoodirivi) {
                p.setCurrentX(x);
                a.viivakoodi(rs, x);
            }
            // The label count is asked while rs is still on the record it concerns. A count of
            // zero or less still gives one label, since c is already 1 here.
            if (!a.samaa && c >= qMax(1, a.tarroja ? a.tarroja(rs) : a.tarraa)) {
                rs.MoveNext();
                if (rs.Eof()) break;
                c = 0;
            }
        }
        p.EndDoc();
        forms::setMousePointer(forms::vbDefault);
    } catch (...) {
        // An open job is closed and the pointer restored before the failure is reported.
        if (p.jobOpen()) p.EndDoc();
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(281, QStringLiteral("KoRsTulosta"), QStringLiteral("TarratPaperille"));
    }
}

void HakutulosListana(db::Recordset& rs, const QString& otsikko) {
    // The list is printed from a clone, so the search window keeps its current row.
    db::Recordset kopio = rs.Clone();
    QString otsikot, leveydet, muodot;
    EuroBasYht2::se_RsPaperilleLyhyt(kopio, otsikko, QString(), QString(), otsikot, leveydet, muodot,
                                     QString(), 8, QString());
    kopio.Close();
}

void se_RivitVierekkain(db::Recordset& rs, int n) {
    if (n < 1) return;
    print::Printer& p = print::printer();
    EuroBasYht2::suojattu(4047, QStringLiteral("KoRsTulosta"), QStringLiteral("RivitVierekkain"), [&] {
        db::Recordset kopio = rs.Clone();
        if (!EuroBasYht2::fe_RsOnkoTietueita(kopio)) {
            forms::MsgBox(QStringLiteral("Ei tulostettavia rivejä."), forms::vbInformation,
                          QStringLiteral("Tulostus ruudulle"));
            return;
        }
        kopio.MoveFirst();
        const int kenttia = kopio.FieldCount();
        while (!kopio.Eof()) {
            p.setOrientation(print::vbPRORLandscape);
            p.setFontName(QStringLiteral("Times New Roman"));
            p.setFontSize(10);
            p.setScaleMode(print::vbCentimeters);
            // The width is read after the scale mode is set, so it is in centimetres. One column
            // is for the names and n for rows: with n = 4 and 25 cm each column is 5 cm, and texts
            // are cut to 4.9 cm to leave a gap.
            const double jako = p.ScaleWidth() / (n + 1);
            const double korkeus = p.TextHeight(QStringLiteral("dq"));
            // The field names are repeated at the left of every sheet, and field k has the same
            // height on the page in all columns.
            for (int k = 0; k < kenttia; ++k) {
                p.setCurrentX(0);
                p.setCurrentY(k * korkeus);
                p.Print(mahtuva(p, kopio.Fields(k).Name(), jako - 0.1), print::End::Continue);
            }
            // The rows are advanced here, and the outer loop only starts new sheets. Ten rows with
            // n = 4 give sheets of 4, 4 and 2.
            for (int j = 1; j <= n && !kopio.Eof(); ++j) {
                for (int k = 0; k < kenttia; ++k) {
                    p.setCurrentX(j * jako);
                    p.setCurrentY(k * korkeus);
                    p.Print(mahtuva(p, kopio.Fields(k).text(), jako - 0.1), print::End::Continue);
                }
                kopio.MoveNext();
            }
            if (!kopio.Eof()) p.NewPage();
        }
        p.EndDoc();
        kopio.Close();
    });
    // A failure inside the guarded block can leave the job open; a normal run has already ended
    // it.
    if (p.jobOpen()) p.EndDoc();
}

void RivitVierekkain(db::Recordset& rs) {
    const QString vastaus =
        forms::InputBox(QStringLiteral("Montako riviä paperille"), QString(), QStringLiteral("4"));
    // Text that does not begin with a number counts as 0 and prints nothing. Decimals are cut off,
    // so 2.7 means two rows.
    const double n = rt::Val(vastaus);
    if (n >= 1) se_RivitVierekkain(rs, static_cast<int>(n));
}

void KorttiPaperille(db::Recordset& rs, const QString& otsikko) {
    print::Printer& p = print::printer();
    EuroBasYht2::suojattu(4048, QStringLiteral("KoRsTulosta"), QStringLiteral("KorttiPaperille"), [&] {
        // The test for a missing recordset must come first, because Eof and Bof need an existing
        // one.
        if (rs.isNothing() || rs.Eof() || rs.Bof()) {
            forms::MsgBox(QStringLiteral("Ei tulostettavia rivejä."), forms::vbInformation, otsikko);
            return;
        }
        forms::setMousePointer(forms::vbHourglass);
        // Only the current record is read and rs is not moved, so no clone is needed here.
        tulostaKortti(p, rs, otsikko);
    });
    if (p.jobOpen()) p.EndDoc();
    forms::setMousePointer(forms::vbDefault);
}

void KaikkiKortteina(db::Recordset& rs, const QString& otsikko) {
    if (forms::MsgBox(QStringLiteral("Tulostetaan kaikki rivit paperille, yksi rivi per A4"), forms::vbYesNo,
                      QStringLiteral("KORTTEINA PAPERILLE")) != forms::vbYes)
        return;
    print::Printer& p = print::printer();
    EuroBasYht2::suojattu(4048, QStringLiteral("KoRsTulosta"), QStringLiteral("KaikkiKortteina"), [&] {
        // The walk through all rows uses a clone, leaving the caller's current row alone.
        db::Recordset kopio = rs.Clone();
        if (!EuroBasYht2::fe_RsOnkoTietueita(kopio)) {
            forms::MsgBox(QStringLiteral("Ei tulostettavia rivejä."), forms::vbInformation, otsikko);
            return;
        }
        forms::setMousePointer(forms::vbHourglass);
        kopio.MoveFirst();
        while (!kopio.Eof()) {
            tulostaKortti(p, kopio, otsikko);
            kopio.MoveNext();
        }
        kopio.Close();
    });
    // Placed after the guarded block so that it also runs when the block returned early or failed,
    // and the hourglass does not stay on.
    if (p.jobOpen()) p.EndDoc();
    forms::setMousePointer(forms::vbDefault);
}

} // namespace KoRsTulosta
