/*
 * Builds two windows in their constructors, both without a control box: a splash with no buttons,
 * which goes only when other code takes it away, and an about box that its own button hides. The
 * about box fills in its version text when it loads, from the global gVersioPvm.
 */
#include "shell/frmTietoja.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "foundation/frmPulma.h"
#include "shell/Kaynnistys.h"

frmAloitus::frmAloitus() : forms::Form(QStringLiteral("frmAloitus")) {
    setCaption(QString::fromUtf8(Aloitus::kOhjelmanOtsikko));
    setBorderStyle(forms::vbFixedSingle);
    setControlBox(false);
    setMinButton(false);
    setMaxButton(false);
    setStartUpPosition(2);
    Move(0, 0, 7000, 3600);
    for (forms::Panel3D* p : {&pnlUlko, &pnlKeski, &pnlSisa}) {
        p->setBevelOuter(2);
        p->setBevelInner(1);
    }
    // One Font value serves all three labels with only Size changed between them, so each setFont
    // has to follow its own size: 20.25, then 15.75, then 12.
    forms::Font f;
    f.Name = QStringLiteral("Times New Roman");
    f.Bold = true;
    f.Size = 20.25;
    lblOtsikko.setFont(f);
    lblOtsikko.setAlignment(forms::vbCenter);
    lblOtsikko.setCaption(QString::fromUtf8(Aloitus::kOhjelmanOtsikko));
    f.Size = 15.75;
    lblAlaotsikko.setFont(f);
    lblAlaotsikko.setAlignment(forms::vbCenter);
    lblAlaotsikko.setCaption(QStringLiteral("Windows-ympäristöön"));
    f.Size = 12;
    // The constructor gives this label no caption, whereas the about box fills its label of the
    // same name in Form_Load.
    lblVersioPvm.setFont(f);
    lblVersioPvm.setAlignment(forms::vbCenter);
}

frmTietoja::frmTietoja() : forms::Form(QStringLiteral("frmTietoja")) {
    setCaption(QStringLiteral("Tietoja Korvio Tilaustenkäsittelystä"));
    setBorderStyle(forms::vbFixedDialog);
    setControlBox(false);
    setStartUpPosition(1);
    Move(0, 0, 5760, 2500);
    forms::Font f;
    f.Name = QStringLiteral("Times New Roman");
    f.Bold = true;
    f.Size = 14.25;
    lblOtsikko.setFont(f);
    lblOtsikko.setCaption(QString::fromUtf8(Aloitus::kOhjelmanOtsikko));
    f.Size = 12;
    lblVersioPvm.setFont(f);
    lblVersioPvm.setAlignment(forms::vbCenter);
    cmdOK.setCaption(QStringLiteral("&Sulje"));
    cmdOK.setDefault(true);
    cmdEtatuki.setCaption(QStringLiteral("&etäKorvio"));
    // Hide, not Unload: the form object and its controls stay loaded after closing.
    cmdOK.Click = [this] {
        EuroBasYht2::suojattu(59, QStringLiteral("frmTietoja"), QStringLiteral("cmdOK_Click"),
                              [this] { Hide(); });
    };
    // Starts the remote support without hiding the about box itself.
    cmdEtatuki.Click = [] { kaukotuki::skauko_KaynnistaAsenna(); };
}

void frmTietoja::Form_Load() {
    EuroBasYht2::suojattu(60, QStringLiteral("frmTietoja"), QStringLiteral("Form_Load"),
                          [this] { lblVersioPvm.setCaption(QStringLiteral("Versio ") + gVersioPvm); });
}
