// PDF files that tests print and read back with poppler's tools: where they are written,
// and their pages' text. The files go into the test's own scratch folder, or, when the
// environment variable KORVIO_PDF_KANSIO names a folder, there, to be kept and looked at.
#pragma once
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace testsupport {

// The path of a new PDF file of that name: in KORVIO_PDF_KANSIO when it is set, else in the
// scratch folder. A file left there under the name by an earlier run is removed first, so
// that what the test reads is what it printed.
inline QString uusiPdf(const ScratchDir& scratch, const QString& nimi) {
    QString kansio = qEnvironmentVariable("KORVIO_PDF_KANSIO");
    if (kansio.isEmpty()) kansio = scratch.path();
    QDir().mkpath(kansio);
    const QString polku = QDir(kansio).filePath(nimi);
    QFile::remove(polku);
    return polku;
}

// The text of each page of a PDF file as pdftotext lays it out; a missing file fails the test.
inline QStringList pdfSivut(const QString& pdf) {
    if (!QFileInfo::exists(pdf)) {
        ADD_FAILURE() << "no PDF file " << pdf.toStdString();
        return {};
    }
    QStringList sivut =
        ajaOhjelma(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
            .split(QLatin1Char('\f'));
    if (!sivut.isEmpty() && sivut.last().trimmed().isEmpty()) sivut.removeLast();
    return sivut;
}

// Every text of `teksti` that `kaava` matches, in order.
inline QStringList osumat(const QString& teksti, const QString& kaava) {
    QStringList l;
    for (auto it = QRegularExpression(kaava).globalMatch(teksti); it.hasNext();)
        l << it.next().captured(0);
    return l;
}

} // namespace testsupport
