// The window side of form-state files: which controls a file covers, by which key, what
// it stores of them and how a stored value goes back into a control. The main writer and
// reader of EuroBasYht2 and the narrower variants of the product family are this one line
// writer and reader with their own options.
#pragma once
#include "foundation/LayoutFiles.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace forms {
class Form;
class Control;
enum class ControlKind;
struct Geometry;
} // namespace forms

namespace foundation {

struct LomaketilanTapa {
    // The key of a line: the control's Name or its Tag, with "(" index ")" for a member
    // of a control array.
    enum class Avain { Nimi, Tagi } avain = Avain::Nimi;
    // What the writer stores: the control's value (text, check value, option True/False,
    // combo text, selected list text) or, for every kind but option buttons, its
    // background colour as the BGR integer.
    enum class Sisalto { Arvo, Vari } sisalto = Sisalto::Arvo;
    // The kinds covered (written, and matched when read); empty: every control.
    QList<forms::ControlKind> lajit;
    // Only controls of these names; empty: any name.
    QStringList nimet;
    // Line breaks written as "¿": the CR LF of a multi-line text box only (the main
    // writer), or every break (CR LF, lone CR or LF) of every value, so that no value can
    // spread over lines and read back as a line of its own.
    enum class Rivinvaihdot { Monirivisessa, Kaikissa } rivinvaihdot = Rivinvaihdot::Kaikissa;
    // Reading a combo box: the first equal entry from the top (else its text, unless it is a
    // drop-down list), or the month lists' rule: "listKuuhun" takes the last equal entry,
    // any other the first, and nothing changes when there is none.
    enum class Yhdistelma {
        EnsimmainenTaiTeksti,
        Kuukausilista
    } yhdistelma = Yhdistelma::EnsimmainenTaiTeksti;
    // Reading a control that is no combo box, option button or check box: its value, or its
    // background colour.
    bool muutVarina = false;
};

// The writer's kinds: text boxes, check boxes, combo boxes, list boxes and option buttons.
QList<forms::ControlKind> lomakkeenTallennettavatLajit();

// The key of a control for the options, "" when the control is not covered.
QString lomakeAvain(const forms::Control& control, const LomaketilanTapa& tapa);

// One line per covered control in the window's control order, line breaks as the options
// say.
QStringList lomaketilanRivit(forms::Form& form, const LomaketilanTapa& tapa);

// A settings or form-state file the program reads back, replaced whole with the lines and
// CR LF: in Windows-1252 as the classic program wrote it, or in UTF-8 when Windows-1252
// cannot hold a text ("?" would replace a letter) or its bytes would be taken for UTF-8 on
// reading ("Ã¤" would read as "ä").
void writeFormStateLines(const QString& path, const QStringList& lines);

// Each entry goes to the first covered control whose key matches; a multi-line text box
// then has every "¿" of its text turned back into CR LF. An entry that matches nothing is
// skipped. A failure stops at that entry: the controls already set keep their values.
void sovitaLomaketila(forms::Form& form, const QList<FormStateEntry>& rivit, const LomaketilanTapa& tapa);

// The free area a window's place is fitted into, in the terms of its Left and Top: for a
// child window the main window's inner area (what the user sees inside the main window),
// for a top-level window, or a child window without a loaded main window, the desktop's
// work area.
forms::Geometry ikkunanVapaaAlue(const forms::Form& form);

// A place fitted into an area: a window wider or taller than the area is made as wide or
// as tall as the area, then moved so that its right and bottom edges lie inside; its left
// and top edges never lie before the area's. An area without size fits nothing.
forms::Geometry sovitaAlueeseen(const forms::Geometry& paikka, const forms::Geometry& alue);

// The places of one stage's windows fitted into an area as one layout: in a direction in
// which the layout (from the area's first edge, or from a window's edge before it) reaches
// further than the area, the stretches between the windows' edges are shrunk, so that
// windows that stood side by side or one above the other still do and none comes to cover
// another. They shrink by one factor, except where a window would come out smaller than the
// least size it needs (tarpeet, by index; Width and Height, 0 for none): that window keeps
// what it needs, never more than it had, and the other stretches shrink the more, as far as
// the room allows. Each place is then fitted as above. A layout that fits keeps its places;
// a place further out than four times the area's size takes no part and is only fitted.
QList<forms::Geometry> sovitaAsetelmaAlueeseen(const QList<forms::Geometry>& paikat,
                                               const forms::Geometry& alue,
                                               const QList<forms::Geometry>& tarpeet = {});

} // namespace foundation
