// The receivables-ledger tests' company: the family report fixture (company, headless
// windows, recording printer, caught error reports) with the invoice database of the
// invoicing program as gdbkvx, its Reskontra filled row by row.
#pragma once
#include "tests/family/reports/ReskontraFixture.h"
#include "tests/family/reports/printing/PerhetulosteFixture.h"

#include "foundation/Globaalit.h"

namespace reskontra {

class ReskontraTest : public perhetuloste::PerhetulosteTest {
  protected:
    void SetUp() override {
        PerhetulosteTest::SetUp();
        laskut = company + "laskut.kvx";
        reskontratesti::luoLaskukanta(laskut);
        Globaalit::gdbkvx = laskut;
    }

    // Types into a text box as a user replacing what it holds: click, select all, type.
    void korvaa(forms::TextBox& t, const QString& teksti) {
        h->click(t);
        t.setSelStart(0);
        t.setSelLength(int(t.Text().size()));
        if (teksti.isEmpty())
            h->keys("{DEL}");
        else
            h->type(t, teksti);
    }

    // One ledger item with the given columns.
    void rivi(const QVariantMap& kentat) const { reskontratesti::lisaa(laskut, "Reskontra", kentat); }

    // The rows of a table of a database as texts, "<Null>" for Null, in stored order.
    static QList<QStringList> taulunRivit(const QString& polku, const QString& taulu) {
        QList<QStringList> out;
        db::Database d = db::OpenDatabase(polku, false, true);
        db::Recordset rs = d.OpenRecordset(taulu, db::dbOpenSnapshot);
        while (!rs.Eof()) {
            QStringList r;
            for (int i = 0; i < rs.FieldCount(); ++i)
                r << (rs.Fields(i).isNull() ? QStringLiteral("<Null>") : rs.Fields(i).text());
            out << r;
            rs.MoveNext();
        }
        rs.Close();
        d.Close();
        return out;
    }

    QString laskut; // the invoice database with Reskontra
};

} // namespace reskontra
